#pragma once
// A company with one open year (CompanyYearTest, a retail shop) and a fixed printer list:
// Qt's list is replaced for the whole test. SettingsWindowTest adds one settings window.

#include "lib/AppState.h"
#include "settings/Printers.h"
#include "support/CompanyYearTest.h"

#include <memory>

class SettingsTest : public CompanyYearTest {
protected:
    // The printers of the test computer; "Billing" is the default.
    static settings::PrinterList Printers()
    {
        return {{QStringLiteral("Counter-Printer"), QStringLiteral("Office Laser"), QStringLiteral("Billing")}, QStringLiteral("Billing")};
    }

    void SetUp() override
    {
        previousPrinters_ = settings::SetPrinterSource([] { return Printers(); });
        CompanyYearTest::SetUp();
        App::state().cnDatSet.Open(App::state().strDatSetPath);
    }

    void TearDown() override
    {
        settings::SetPrinterSource(std::move(previousPrinters_));
        CompanyYearTest::TearDown();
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

// A settings window of the company: open() makes, loads and shows it; it closes before the
// company does.
template <class Window>
class SettingsWindowTest : public SettingsTest {
protected:
    void TearDown() override
    {
        form.reset();
        SettingsTest::TearDown();
    }

    Window& open()
    {
        form = std::make_unique<Window>();
        form->Form_Load();
        form->show();
        return *form;
    }

    std::unique_ptr<Window> form;
};
