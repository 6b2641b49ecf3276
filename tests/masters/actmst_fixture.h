#pragma once
// A company with one open year, its files opened the way the program opens them, and
// message boxes answered by a script: the account and group windows and stores run on it.
#include "masters/RegisterForms.h"
#include "shell/frame/FormRegistry.h"
#include "lib/AppState.h"
#include "platform/db/Connection.h"
#include "shell/QNConnect.h"
#include "shell/SubMainPharma.h"
#include "shell/frmEdtDelPass.h"
#include "support/CompanyFixture.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedBoxes.h"

#include <QApplication>
#include <QPushButton>
#include <QWidget>

class MastersTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        // The windows open one another by name, as in the program.
        masters::RegisterForms(shell::FormRegistry::global());
        testsupport::MakeCompany(folder());
        lib::AppState& s = App::state();
        s.intNewId = 1;
        s.intOldId = 1;
        shell::InitConstants();
        s.cnSystem.Open(path(QStringLiteral("QNSYSDB.MDB")));
        const QString err = shell::OpenCompanyYearJet();
        ASSERT_TRUE(err.isEmpty()) << err.toStdString();
    }
    void TearDown() override
    {
        shell::frmEdtDelPass::SetShownHook(nullptr);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName().startsWith(QLatin1String("frmAct")) || w->objectName().startsWith(QLatin1String("frmSrch")))
                delete w;
        ProgramFolderTest::TearDown();
    }

    static db::Connection& master() { return App::state().cnMaster; }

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
    static void passGate()
    {
        shell::frmEdtDelPass::SetShownHook([](shell::frmEdtDelPass& box) { box.cmdOK->click(); });
    }

    ScriptedBoxes boxes;
};
