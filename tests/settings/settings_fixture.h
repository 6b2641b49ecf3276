#pragma once
// A company with one open year, its connections open the way company selection opens them,
// and a fixed printer list: Qt's list is replaced for the whole test.

#include "lib/AppState.h"
#include "platform/db/Connection.h"
#include "settings/Printers.h"
#include "shell/QNConnect.h"
#include "shell/SubMainPharma.h"
#include "support/CompanyFixture.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedBoxes.h"

class SettingsTest : public ProgramFolderTest {
protected:
    // The printers of the test computer; "Billing" is the default.
    static settings::PrinterList Printers()
    {
        return {{QStringLiteral("Counter-Printer"), QStringLiteral("Office Laser"), QStringLiteral("Billing")}, QStringLiteral("Billing")};
    }

    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        previousPrinters_ = settings::SetPrinterSource([] { return Printers(); });
        testsupport::CompanyParams params;
        params.res1 = companyRes1();
        testsupport::MakeCompany(folder(), params);
        lib::AppState& s = App::state();
        s.intNewId = 1;
        s.intOldId = 1;
        shell::InitConstants();
        s.cnSystem.Open(path(QStringLiteral("QNSYSDB.MDB")));
        ASSERT_EQ(shell::OpenCompanyYearJet(), QString());
        s.cnDatSet.Open(s.strDatSetPath);
    }

    void TearDown() override
    {
        settings::SetPrinterSource(std::move(previousPrinters_));
        ProgramFolderTest::TearDown();
    }

    // The preference string the company is created with (a retail shop).
    virtual QString companyRes1() const { return QStringLiteral("0000000003"); }

    // Statements on a data file through a connection of the test's own.
    void execute(const QString& file, const QString& sql, const db::Params& params = {})
    {
        db::Connection cn;
        cn.Open(path(file));
        cn.Execute(sql, params);
    }
    db::Value scalar(const QString& file, const QString& sql, const db::Params& params = {})
    {
        db::Connection cn;
        cn.Open(path(file));
        auto rs = cn.OpenRecordset(sql, params);
        return rs.EOF_() ? db::Value() : rs[0];
    }

    QString storedRes1() { return scalar(QStringLiteral("QNSYSDB.MDB"), QStringLiteral("select NewRes1 from NewMst where NewId = 1")).toString(); }
    void setRes1(const QString& res1)
    {
        execute(QStringLiteral("QNSYSDB.MDB"), QStringLiteral("update NewMst set NewRes1 = ? where NewId = 1"), {res1});
    }
    void setPrintSet(const QString& printName, const QString& folderText)
    {
        execute(QStringLiteral("X1.sdb"),
                QStringLiteral("insert into PrintSet (PrintSetId, NewId, PrintName, LocFldr, PrintExt1) values (1, 1, ?, ?, '')"),
                {printName, folderText});
    }

private:
    settings::PrinterSource previousPrinters_;
};
