#pragma once
// A company with an open year for the small masters' tests: the program state as after
// company and year selection, message boxes answered by a script, and helpers to put rows
// into the company's files and to drive modal dialogs.

#include "lib/AppState.h"
#include "masters/SmallMst.h"
#include "platform/db/Connection.h"
#include "shell/QNConnect.h"
#include "shell/SubMainPharma.h"
#include "support/CompanyFixture.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedBoxes.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

class SmallMstTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        testsupport::MakeCompany(folder());
        shell::InitConstants();
        lib::AppState& s = App::state();
        s.cnSystem.Open(s.strSystemPath);
        s.intNewId = 1;
        s.intOldId = 1;
        s.intUserId = 7;
        ASSERT_EQ(shell::OpenCompanyYearJet(), QString());
        shell::LoadCompanyInfo(1, s.cnSystem);
    }

    lib::AppState& state() { return App::state(); }

    // Runs a statement on a data file of the program folder through a connection of its own.
    void execute(const QString& file, const QString& sql, const db::Params& params = {})
    {
        db::Connection cn;
        cn.Open(path(file));
        cn.Execute(sql, params);
    }

    // The first field of the first row, read through a connection of its own (so it sees
    // only what has been committed).
    db::Value scalar(const QString& file, const QString& sql, const db::Params& params = {})
    {
        db::Connection cn;
        cn.Open(path(file));
        auto rs = cn.OpenRecordset(sql, params);
        return rs.EOF_() ? db::Value() : rs[0];
    }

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

    // Runs `act` on the next modal dialog once it shows (from inside its event loop).
    static void whenModal(std::function<void(QDialog*)> act)
    {
        QTimer::singleShot(0, [act] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog) {
                dialog->activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
            }
            act(dialog);
            if (dialog && dialog->isVisible())
                dialog->reject();
        });
    }

    // Saves a picture of the window into the build folder.
    static void picture(QWidget* w, const QString& name)
    {
        w->grab().save(testsupport::BuildFolder() + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    ScriptedBoxes boxes;
};
