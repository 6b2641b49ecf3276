#pragma once
// A company whose open year holds today, logged in, with the keyboard conventions on and the
// main window shown at a working size: the walks over every registered window start here, so
// the windows propose today as it is.

#include "app/Forms.h"
#include "lib/KeyConventions.h"
#include "shell/frame/FormRegistry.h"
#include "support/CompanyFixture.h"
#include "support/ShellTest.h"

#include <QApplication>
#include <QDate>

class TodayYearTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        app::RegisterForms(shell::FormRegistry::global());
        const QDate today = QDate::currentDate();
        testsupport::CompanyParams company;
        company.from = QDate(today.year() - (today.month() < 4 ? 1 : 0), 4, 1);
        company.to = company.from.addYears(1).addDays(-1);
        testsupport::MakeCompany(folder(), company);
        startAndLogIn();
        lib::InstallKeyConventions(*qApp);
        main->resize(1200, 800);
        main->show();
    }

    // A popup a walk left open is closed before the program goes, and the conventions removed.
    void TearDown() override
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        lib::RemoveKeyConventions(*qApp);
        ShellTest::TearDown();
    }
};
