// The opening stock save is whole or nothing across the year and settings files: failed at
// any statement, killed after any statement or inside the commit.

#include "openstock_fixture.h"

#include "support/Atomicity.h"

#include <gtest/gtest.h>

class OpStkReliability : public OpStkDb {
protected:
    // A save that rewrites a stored line, removes another and adds a third.
    testsupport::AtomicSave SaveOverStored()
    {
        entries::OpStkLine second = Ax1(5);
        second.batch = QStringLiteral("AX2");
        Save(In(kMain, {Ax1(), second}));
        const auto shown = entries::LoadOpStkPage(kMain, kGeneral, 0, 15);
        EXPECT_EQ(shown.size(), 2u);
        testsupport::AtomicSave save;
        const lib::AppState& s = App::state();
        save.files = {s.strYearPath, s.strSettingPath};
        save.titles = {QStringLiteral("Help message - Save bill after some time"), QStringLiteral("Informative message")};
        save.document = [shown] {
            entries::OpStkLine kept = shown.at(0);
            kept.qty = 30;
            entries::OpStkLine added = Ax1(4);
            added.batch = QStringLiteral("AX3");
            auto in = std::make_shared<entries::OpStkSaveInput>(
                In(kMain, {kept, added}, {{shown.at(1).opStkId, shown.at(1).moveId}}));
            return [in] {
                const auto r = entries::SaveOpStk(*in);
                return testsupport::SaveOutcome::Of(r, r ? r.value().at(1) : 0);
            };
        };
        return save;
    }
};

TEST_F(OpStkReliability, FailureAtAnyStatementWritesNothing)
{
    testsupport::Atomicity atomic(SaveOverStored());
    EXPECT_GT(atomic.FailEachStatement(), 10);
}

TEST_F(OpStkReliability, ProcessKilledAfterAnyStatementOrInsideTheCommitLeavesAllOrNone)
{
    {
        testsupport::Atomicity atomic(SaveOverStored());
        const testsupport::KillCounts killed = atomic.KillAfterEachStatement();
        EXPECT_GT(killed.none, 10);
        EXPECT_GE(killed.whole, 1);
    }
    testsupport::Atomicity atomic(SaveOverStored());
    const testsupport::CommitKills killed = atomic.KillInsideCommit();
    EXPECT_GE(killed.syncs.none, 1);
    EXPECT_EQ(killed.journals.none, 0);
}
