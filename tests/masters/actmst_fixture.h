#pragma once
// A company with one open year, its files opened the way the program opens them, and
// message boxes answered by a script: the account and group windows and stores run on it.
#include "lib/AppState.h"
#include "masters/RegisterForms.h"
#include "platform/db/Connection.h"
#include "shell/frame/FormRegistry.h"
#include "shell/frmEdtDelPass.h"
#include "support/CompanyYearTest.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QTreeWidget>
#include <QPushButton>
#include <QWidget>

class MastersTest : public CompanyYearTest {
protected:
    void SetUp() override
    {
        // The windows open one another by name, as in the program.
        masters::RegisterForms(shell::FormRegistry::global());
        CompanyYearTest::SetUp();
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName().startsWith(QLatin1String("frmAct")) || w->objectName().startsWith(QLatin1String("frmSrch")))
                delete w;
        CompanyYearTest::TearDown();
    }

    static db::Connection& master() { return App::state().cnMaster; }

    // Reads through the given connection; scalar(file, sql) reads through one of the test's own.
    using CompanyYearTest::scalar;
    static db::Value scalar(db::Connection& cn, const QString& sql, const db::Params& params = {})
    {
        auto rs = cn.OpenRecordset(sql, params);
        return rs.EOF_() ? db::Value() : rs[0];
    }
    static int count(db::Connection& cn, const QString& sql, const db::Params& params = {})
    {
        return int(scalar(cn, sql, params).toInt());
    }

    // The edit/delete gate answered with the company's password (none: the empty text).
    void passGate()
    {
        dialogs.On<shell::frmEdtDelPass>(QStringLiteral("frmEdtDelPass"),
                                         [](shell::frmEdtDelPass& box) { box.cmdOK->click(); });
    }

    ScriptedDialogs dialogs;
};

// The account group or account window (Form) made and shown over the open company, with its
// search list (SearchList) driven from the window's Search button.
template <class Form, class SearchList>
class MasterWindowTest : public MastersTest {
protected:
    void SetUp() override
    {
        MastersTest::SetUp();
        form = new Form;
        form->show();
    }
    void TearDown() override
    {
        delete form;
        MastersTest::TearDown();
    }

    struct Buttons {
        bool newOn, editOn, delOn, searchOn, saveOn, cancelOn;
    };
    void expectButtons(const Buttons& b)
    {
        EXPECT_EQ(form->cmdNew->isEnabled(), b.newOn);
        EXPECT_EQ(form->cmdEdit->isEnabled(), b.editOn);
        EXPECT_EQ(form->cmdDel->isEnabled(), b.delOn);
        EXPECT_EQ(form->cmdSearch->isEnabled(), b.searchOn);
        EXPECT_EQ(form->cmdSave->isEnabled(), b.saveOn);
        EXPECT_EQ(form->cmdCancel->isEnabled(), b.cancelOn);
        EXPECT_TRUE(form->cmdClose->isEnabled());
    }
    // Search, choosing the row of that id in the list (0: closing the list instead).
    void search(int id)
    {
        // The list's object name is its class name.
        const QString name =
            QString::fromLatin1(SearchList::staticMetaObject.className()).section(QStringLiteral("::"), -1);
        dialogs.On<SearchList>(name, [id](SearchList& dlg) {
            if (id == 0) {
                dlg.cmdClose->click();
                return;
            }
            for (int i = 0; i < dlg.lvS->topLevelItemCount(); ++i)
                if (dlg.lvS->topLevelItem(i)->text(2) == QString::number(id))
                    dlg.lvS->setCurrentItem(dlg.lvS->topLevelItem(i));
            dlg.cmdSelect->click();
        });
        form->cmdSearch->click();
    }

    Form* form = nullptr;
};
