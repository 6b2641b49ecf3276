// A save over the open company's year file, master file and StockLog.mdb: one transaction on
// the year connection, the other two attached under their schema names; the master file
// stays attached for the next save, StockLog.mdb only while a save that asks for it runs.

#include "core_fixture.h"
#include "lib/CompanySave.h"
#include "platform/db/Transaction.h"
#include "support/Atomicity.h"

#include <gtest/gtest-spi.h>

namespace company_save {

class CompanySave : public CoreDb {
protected:
    void SetUp() override
    {
        CoreDb::SetUp();
        lib::AppState& s = App::state();
        s.strMasterPath = path(QStringLiteral("M1.sdb"));
        s.strStkLogPath = path(QStringLiteral("StockLog.mdb"));
    }

    // Counts read through connections of their own: what is committed.
    static std::int64_t Rows(const QString& file, const char* sql)
    {
        db::Connection cn;
        cn.Open(file);
        return cn.OpenRecordset(QLatin1String(sql))[0].toInt();
    }
    std::int64_t YearRows() { return Rows(year().Path(), "select count(*) from ActMst where ActId = 500"); }
    std::int64_t MasterRows() { return Rows(path(QStringLiteral("M1.sdb")), "select count(*) from ActMst where ActId = 500"); }
    std::int64_t LogRows() { return Rows(path(QStringLiteral("StockLog.mdb")), "select count(*) from StkLog"); }

    // One row into each file; the year file's own ActMst takes one too.
    void WriteAll()
    {
        db::Connection& cn = year();
        cn.Execute(QStringLiteral("insert into Mst.ActMst (ActId, NewId, ActName, ActGrpId) values (500, 1, 'BANK', 4)"));
        cn.Execute(QStringLiteral("insert into ActMst (ActId, NewId, ActName, ActGrpId) values (500, 1, 'BANK', 4)"));
        cn.Execute(QStringLiteral("insert into SLog.StkLog (StkLogId, NewId, IssQty) values (1, 1, 5)"));
    }
};

TEST_F(CompanySave, AllThreeFilesOrNone)
{
    const std::int64_t logBefore = LogRows();
    try {
        auto tr = lib::BeginCompanySave({.stockLog = true});
        WriteAll();
        year().Execute(QStringLiteral("insert into SLog.StkLog (StkLogId, NewId) values (1, 1)"));   // same key
        tr.Commit();
        ADD_FAILURE() << "no error";
    } catch (const db::DbError&) {
    }
    EXPECT_EQ(YearRows(), 0);
    EXPECT_EQ(MasterRows(), 0);
    EXPECT_EQ(LogRows(), logBefore);

    {
        auto tr = lib::BeginCompanySave({.stockLog = true});
        WriteAll();
        tr.Commit();
    }
    EXPECT_EQ(YearRows(), 1);
    EXPECT_EQ(MasterRows(), 1);
    EXPECT_EQ(LogRows(), logBefore + 1);
    // The master file stays attached; StockLog.mdb, one file of every company, does not, and
    // no transaction is left open.
    EXPECT_FALSE(year().AttachedPath(QLatin1String(db::schema::Master)).isEmpty());
    EXPECT_TRUE(year().AttachedPath(QLatin1String(db::schema::StockLog)).isEmpty());
    EXPECT_FALSE(year().InTransaction());
}

TEST_F(CompanySave, AStockLogHeldByAnotherCompanysSaveStopsOnlyTheSavesThatLog)
{
    // Another company's over-issue is being logged: StockLog.mdb is held.
    db::Connection other;
    other.Open(path(QStringLiteral("StockLog.mdb")));
    db::Transaction hold(other);
    year().SetBusyTimeout(50);
    {
        auto tr = lib::BeginCompanySave();
        year().Execute(QStringLiteral("insert into Mst.ActMst (ActId, NewId, ActName, ActGrpId) values (500, 1, 'BANK', 4)"));
        tr.Commit();
    }
    EXPECT_EQ(MasterRows(), 1);
    EXPECT_THROW(
        {
            auto tr = lib::BeginCompanySave({.stockLog = true});
            year().Execute(QStringLiteral("insert into SLog.StkLog (StkLogId, NewId, IssQty) values (1, 1, 5)"));
            tr.Commit();
        },
        db::DbError);
    EXPECT_FALSE(year().InTransaction());
}

TEST_F(CompanySave, TheRunnerRetriesADuplicateKeyOnceAndMapsFailuresToTheDocumentsBoxes)
{
    lib::SaveErrorBoxes boxes;
    boxes.busyText = QStringLiteral("Busy, id ");
    boxes.busyTitle = QStringLiteral("Busy");
    boxes.errorTail = QStringLiteral(" Try later.");
    boxes.errorTitle = QStringLiteral("Failed");
    boxes.reason = 7;

    // A duplicate at the first run: the box between the runs, then the second run commits.
    int runs = 0, retried = 0;
    lib::CompanySaveRun run;
    run.boxes = boxes;
    run.beforeRetry = [&] {
        EXPECT_FALSE(year().InTransaction());
        ++retried;
    };
    run.writes = [&](db::Connection& cn) -> std::optional<lib::Refusal> {
        cn.Execute(QStringLiteral("insert into Mst.ActMst (ActId, NewId, ActName, ActGrpId) values (?, 1, 'BANK', 4)"),
                   {++runs == 1 ? 1 : 500});   // account 1 exists: a duplicate key
        return std::nullopt;
    };
    EXPECT_FALSE(lib::RunCompanySave(run));
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(retried, 1);
    EXPECT_EQ(MasterRows(), 1);

    // A duplicate at both runs: the error box, nothing written.
    runs = 0;
    run.writes = [&](db::Connection& cn) -> std::optional<lib::Refusal> {
        ++runs;
        cn.Execute(QStringLiteral("insert into Mst.ActMst (ActId, NewId, ActName, ActGrpId) values (501, 1, 'B', 4)"));
        cn.Execute(QStringLiteral("insert into Mst.ActMst (ActId, NewId, ActName, ActGrpId) values (1, 1, 'C', 4)"));
        return std::nullopt;
    };
    std::optional<lib::Refusal> failed = lib::RunCompanySave(run);
    ASSERT_TRUE(failed);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(failed->title, QStringLiteral("Failed"));
    EXPECT_TRUE(failed->text.startsWith(QStringLiteral("(Saving): "))) << failed->text.toStdString();
    EXPECT_TRUE(failed->text.endsWith(QStringLiteral(" Try later.")));
    EXPECT_EQ(failed->reason, 7);
    EXPECT_EQ(Rows(path(QStringLiteral("M1.sdb")), "select count(*) from ActMst where ActId = 501"), 0);

    // The year file held by another computer: the busy box with the id so far.
    db::Connection other;
    other.Open(year().Path());
    db::Transaction hold(other);
    year().SetBusyTimeout(50);
    run.busyId = [] { return std::int64_t(42); };
    failed = lib::RunCompanySave(run);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->text, QStringLiteral("Busy, id 42"));
    EXPECT_EQ(failed->title, QStringLiteral("Busy"));

    // A refusal of the writes comes back as it is, rolled back.
    hold.Rollback();
    run.writes = [&](db::Connection& cn) -> std::optional<lib::Refusal> {
        cn.Execute(QStringLiteral("insert into Mst.ActMst (ActId, NewId, ActName, ActGrpId) values (502, 1, 'D', 4)"));
        return lib::Refuse(QStringLiteral("No."), QStringLiteral("Refused"));
    };
    failed = lib::RunCompanySave(run);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->text, QStringLiteral("No."));
    EXPECT_EQ(Rows(path(QStringLiteral("M1.sdb")), "select count(*) from ActMst where ActId = 502"), 0);
}

// The atomicity harness on the smallest save across the three files, and on one that commits
// the year file first and the others after: the harness passes the one and catches the other.
class CompanySaveAtomicity : public CompanySave {
protected:
    testsupport::AtomicSave Rows(bool yearFirst)
    {
        testsupport::AtomicSave save;
        save.files = {year().Path(), path(QStringLiteral("M1.sdb")), path(QStringLiteral("StockLog.mdb"))};
        save.skipColumns = {};
        save.titles = {QStringLiteral("Informative message")};
        save.document = [this, yearFirst] {
            return [this, yearFirst] {
                try {
                    if (yearFirst) {
                        db::Transaction tr(year());
                        year().Execute(
                            QStringLiteral("insert into ActMst (ActId, NewId, ActName, ActGrpId) values (500, 1, 'BANK', 4)"));
                        tr.Commit();
                    }
                    auto tr = lib::BeginCompanySave({.stockLog = true});
                    db::Connection& cn = year();
                    cn.Execute(QStringLiteral("insert into Mst.ActMst (ActId, NewId, ActName, ActGrpId) values (500, 1, 'BANK', 4)"));
                    if (!yearFirst)
                        cn.Execute(QStringLiteral("insert into ActMst (ActId, NewId, ActName, ActGrpId) values (500, 1, 'BANK', 4)"));
                    cn.Execute(QStringLiteral("insert into SLog.StkLog (StkLogId, NewId, IssQty) values (1, 1, 5)"));
                    tr.Commit();
                    testsupport::SaveOutcome saved;
                    saved.saved = true;
                    return saved;
                } catch (const db::DbError& e) {
                    return testsupport::SaveOutcome::Of(
                        lib::Result<>(lib::Refuse(e.description(), QStringLiteral("Informative message"))));
                }
            };
        };
        return save;
    }

    // The failures the sweep reports, which would fail the test.
    template <class Sweep>
    static QStringList Caught(Sweep sweep)
    {
        ::testing::TestPartResultArray parts;
        {
            ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &parts);
            sweep();
        }
        QStringList failures;
        for (int i = 0; i < parts.size(); ++i)
            failures << QString::fromUtf8(parts.GetTestPartResult(i).message());
        return failures;
    }
};

TEST_F(CompanySaveAtomicity, OneTransactionOverTheThreeFilesPassesEverySweep)
{
    testsupport::Atomicity atomic(Rows(false));
    // Attaching the two files, beginning, three rows, the commit.
    EXPECT_GE(atomic.FailEachStatement(), 7);
    const testsupport::KillCounts killed = atomic.KillAfterEachStatement();
    EXPECT_GE(killed.none, 5);
    EXPECT_GE(killed.whole, 1);
    EXPECT_EQ(killed.none + killed.whole, killed.runs);
    const testsupport::CommitKills inCommit = atomic.KillInsideCommit();
    EXPECT_EQ(inCommit.syncs.whole, 1);
    EXPECT_EQ(inCommit.superJournal.none, 1);
    EXPECT_EQ(inCommit.journals.none, 0);
}

TEST_F(CompanySaveAtomicity, TheYearFileCommittedOnItsOwnIsCaught)
{
    testsupport::Atomicity atomic(Rows(true));
    const QStringList failed = Caught([&] { atomic.FailEachStatement(); });
    EXPECT_FALSE(failed.filter(QStringLiteral("after the failure: T11.sdb differs")).isEmpty()) << failed.join("\n").toStdString();
    const QStringList killed = Caught([&] { atomic.KillAfterEachStatement(); });
    EXPECT_FALSE(killed.filter(QStringLiteral("neither the whole document nor none")).isEmpty())
        << killed.join("\n").toStdString();
}

} // namespace company_save
