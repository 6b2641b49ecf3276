#pragma once
// A company with an open year for the small masters' tests (CompanyYearTest) with a user and
// the company's details loaded, and a helper that puts rows of a small master into the
// company's files.

#include "lib/AppState.h"
#include "masters/SmallMst.h"
#include "shell/SubMainPharma.h"
#include "support/CompanyYearTest.h"
#include "support/Windows.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QWidget>

class SmallMstTest : public CompanyYearTest {
protected:
    void SetUp() override
    {
        CompanyYearTest::SetUp();
        lib::AppState& s = App::state();
        s.intUserId = 7;
        shell::LoadCompanyInfo(1, s.cnSystem);
    }

    lib::AppState& state() { return App::state(); }

    // Adds a row of a small master straight into the master file.
    void addRow(masters::SmallMstKind kind, int id, const QString& code, const QString& name, int newId = 1)
    {
        const masters::SmallMstDef& d = masters::SmallMstDefOf(kind);
        if (d.codeColumn.isEmpty())
            execute(QStringLiteral("M1.sdb"),
                    QStringLiteral("insert into %1 (%2, NewId, %3) values (?, ?, ?)").arg(d.table, d.idColumn, d.nameColumn),
                    {id, newId, name});
        else
            execute(QStringLiteral("M1.sdb"),
                    QStringLiteral("insert into %1 (%2, NewId, %3, %4) values (?, ?, ?, ?)")
                        .arg(d.table, d.idColumn, d.codeColumn, d.nameColumn),
                    {id, newId, code, name});
    }
};
