#pragma once
// The return windows opened as the menu opens them, in a company stocked for returns: batch B3
// of product 1 (50 TAB in on 1 June, 40 more on 1 July, at 6.00), this computer's godown and
// cost centre, the party by its code DS01, the edit/delete password "Lock 7", and the bill-wise
// window saved as it shows. Cells are typed through the grid's editors; the keyboard helpers
// press keys on the control with the focus, as the user does.

#include "entries/RegisterForms.h"
#include "entries/document/frmPhrmQtyNew.h"
#include "entries/returns/FrmRetPhrm.h"
#include "entries/returns/ReturnColumns.h"
#include "platform/sys/PasswordHash.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Tag.h"
#include "returns_fixture.h"
#include "settings/LocalCostSet.h"
#include "shell/frame/FormRegistry.h"
#include "shell/frmEdtDelPass.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using entries::FrmRetPhrm;
using entries::frmPhrmQtyNew;
using entries::RetField;
using entries::ReturnCol;

class ReturnWindow : public ReturnsDb {
protected:
    void SetUp() override
    {
        ReturnsDb::SetUp();
        // The stock lists the startup reads from the document types, for the types moved here.
        App::state().strInDocIds = QStringLiteral("92,94,96");
        App::state().strOutDocIds = QStringLiteral("93,95,97,210");
        previousName_ = sys::SetComputerNameSource([] { return QStringLiteral("COUNTER-1"); });
        settings::SaveLclCostSet(App::state().cnSetting, 1, QStringLiteral("COUNTER-1"), 1, 1);
        entries::RegisterForms(forms);
        b3 = AddBatch(1, QStringLiteral("B3"), QStringLiteral("31/Dec/2012"));
        Move(b3, 92, QDate(2010, 6, 1), 50, 6);
        Move(b3, 92, QDate(2010, 7, 1), 40, 6);
        dialogs.On(QStringLiteral("FrmBilAdjDoc"), [](QDialog& shown) {
            shown.findChild<QPushButton*>(QStringLiteral("CmdSaveClose"))->click();
        });
        master().Execute(QStringLiteral("update ActMst set ActUsrCode1 = 'DS01' where ActId = ?"), {kParty});
        App::state().cnSystem.Execute(QStringLiteral("update NewMst set EdtDelPass = ? where NewId = 1"),
                                      {sys::HashPassword(QStringLiteral("Lock 7"))});
        App::state().dtWorkDate = QDate(2010, 4, 10);
    }
    void TearDown() override
    {
        delete window_;
        sys::SetComputerNameSource(std::move(previousName_));
        ReturnsDb::TearDown();
    }
    FrmRetPhrm* Open(const QString& name)
    {
        window_ = qobject_cast<FrmRetPhrm*>(forms.Open(shell::OpenRequest(name, shell::OpenMode::New)));
        return window_;
    }
    static void TypeCell(FrmRetPhrm* w, int row, int col, const QString& text)
    {
        w->Fg->CancelEdit();
        w->Fg->SetRowCol(row, col);
        for (const QChar ch : text)
            QTest::keyClick(w->Fg->EditorOpen() ? w->Fg->Editor() : static_cast<QWidget*>(w->Fg), ch.toLatin1());
        QTest::keyClick(w->Fg->EditorOpen() ? w->Fg->Editor() : static_cast<QWidget*>(w->Fg), Qt::Key_Return);
    }

    // A new purchase return of supplier S dated 10-Jun with product 1 typed by its code and
    // batch B3 taken from the picker (its whole balance, 50 TAB at 6.00).
    FrmRetPhrm* PurchaseReturnOfB3()
    {
        FrmRetPhrm* w = Open(QStringLiteral("FrmPurRetPhrm"));
        if (!w)
            return nullptr;
        ExpectNewQuestion(w);
        w->CmdNew->click();
        w->TxtDocPrefix->setText(QStringLiteral("PR"));
        w->TxtDocNo->setText(QStringLiteral("1"));
        w->DTPDate->setDate(QDate(2010, 6, 10));
        w->DTPDueDate->setDate(QDate(2010, 6, 10));
        ui::SetTag(w->TxtParty, QString::number(kSupplier));
        dialogs.On<frmPhrmQtyNew>(QStringLiteral("frmPhrmQtyNew"), [](frmPhrmQtyNew& p) {
            for (int i = 0; i < p.lvwClrQty->topLevelItemCount(); ++i)
                if (p.lvwClrQty->topLevelItem(i)->text(0) == QLatin1String("B3")) {
                    p.lvwClrQty->setCurrentItem(p.lvwClrQty->topLevelItem(i));
                    p.cmdOk->click();
                    return;
                }
            ADD_FAILURE() << "B3 is not in the picker";
            p.reject();
        });
        TypeCell(w, 1, 1, QStringLiteral("0101001"));
        return w;
    }
    static void KeyOn(FrmRetPhrm* w, int row, int col, int key)
    {
        w->Fg->CancelEdit();
        w->Fg->SetRowCol(row, col);
        QTest::keyClick(w->Fg, Qt::Key(key));
    }

    // Shown and active, for the keyboard.
    FrmRetPhrm* OpenShown(const QString& name)
    {
        FrmRetPhrm* w = Open(name);
        if (!w)
            return nullptr;
        w->show();
        w->activateWindow();
        return QTest::qWaitForWindowActive(w) ? w : nullptr;
    }
    // New (and a free number typed) asks before the return begins: Yes.
    void ExpectNewQuestion(FrmRetPhrm* w) { boxes.Expect(QString::fromLatin1(w->Kind().addNewQuestion), ui::vbYes); }
    // The edit/delete password typed for the next gates.
    void Password(const QString& typed)
    {
        dialogs.On<shell::frmEdtDelPass>(QStringLiteral("frmEdtDelPass"), [typed](shell::frmEdtDelPass& box) {
            box.txtPassword->setText(typed);
            box.cmdOK->click();
        });
    }
    // The window active again after a dialog or box has come and gone (the window system's part).
    void Active()
    {
        if (window_ && QApplication::activeWindow() != window_) {
            window_->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
        }
    }
    // A key on the control with the focus (the window when none has it).
    void Press(int key)
    {
        Active();
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        ASSERT_TRUE(target);
        QTest::keyClick(target, Qt::Key(key));
    }
    static void Typed(const QString& text)
    {
        for (const QChar ch : text)
            QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
    }
    // The text typed into a box reached by the focus, then Tab to leave it (its check runs).
    void TypeInto(QWidget* box, const QString& text)
    {
        Active();
        box->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(box))
            edit->selectAll();
        else if (auto* list = qobject_cast<QComboBox*>(box); list && list->lineEdit())
            list->lineEdit()->selectAll();
        Typed(text);
        Press(Qt::Key_Tab);
    }
    static QString Cell(FrmRetPhrm* w, int row, RetField field)
    {
        return w->Fg->TextMatrix(row, ReturnCol(w->Kind(), field));
    }
    static void TypeField(FrmRetPhrm* w, int row, RetField field, const QString& text)
    {
        TypeCell(w, row, ReturnCol(w->Kind(), field), text);
    }

    shell::FormRegistry forms;
    ScriptedDialogs dialogs;
    FrmRetPhrm* window_ = nullptr;
    std::int32_t b3 = 0;

private:
    sys::ComputerNameSource previousName_;
};
