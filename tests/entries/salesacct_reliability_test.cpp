// A sales bill with sales accounts is saved and deleted whole or not at all: a process killed
// after any statement of a new bill's save, or at any step of its commit, leaves the whole
// bill or none; a failure at any statement of an edit or of a delete leaves the files as they
// were.

#include "salesacct_fixture.h"
#include "support/Atomicity.h"

#include <gtest/gtest.h>
#include <memory>

using namespace entries;

namespace {

const QStringList kSalesAcctTitles = {QStringLiteral("Message"), QStringLiteral("Informative message"),
                                      QStringLiteral("Information Message")};

} // namespace

class SalesAcctReliability : public SalesAcctDb {
protected:
    testsupport::AtomicSave Files() const
    {
        testsupport::AtomicSave save;
        const lib::AppState& s = App::state();
        save.files = {s.strYearPath, s.strMasterPath};
        save.titles = kSalesAcctTitles;
        return save;
    }
    // The per-line bill of PT1 and the cotton roll saved over `keys` (all 0: a new bill).
    testsupport::AtomicSave Save(const SalesAcctKeys& keys, double pantQty)
    {
        testsupport::AtomicSave save = Files();
        save.document = [this, keys, pantQty] {
            auto doc = std::make_shared<SalesAcctDoc>(
                Bill(kDocSalesAcctLine, {Pant(pantQty, 10, kOtc), Cotton(2, kSalesAct)}));
            return [doc, keys] {
                const auto saved = SaveSalesAcct(*doc, keys);
                return testsupport::SaveOutcome::Of(saved, saved ? saved->spId : 0);
            };
        };
        return save;
    }
};

TEST_F(SalesAcctReliability, ProcessKilledAfterAnyStatementLeavesTheWholeBillOrNone)
{
    testsupport::Atomicity atomic(Save({}, 10));
    const testsupport::KillCounts killed = atomic.KillAfterEachStatement();
    EXPECT_GT(killed.none, 10);
    EXPECT_GE(killed.whole, 1);
}

TEST_F(SalesAcctReliability, ProcessKilledInsideTheCommitLeavesTheWholeBillOrNone)
{
    testsupport::Atomicity atomic(Save({}, 10));
    const testsupport::CommitKills killed = atomic.KillInsideCommit();
    EXPECT_GE(killed.syncs.none, 1);
    EXPECT_GE(killed.syncs.whole + killed.superJournal.whole + killed.journals.whole, 1);
}

TEST_F(SalesAcctReliability, FailureAtAnyStatementOfAnEditWritesNothing)
{
    SalesAcctDoc first = Bill(kDocSalesAcctLine, {Pant(20, 10, kOtc), Cotton(1, kOtc), Cotton(3, kOtc)});
    const SalesAcctKeys keys = SaveOk(first);
    testsupport::Atomicity atomic(Save(keys, 30));
    EXPECT_GT(atomic.FailEachStatement(), 10);
}

TEST_F(SalesAcctReliability, FailureAtAnyStatementOfADeleteDeletesNothing)
{
    SalesAcctDoc first = Bill(kDocSalesAcctHeader, {Pant(20, 10), Cotton(1)});
    const SalesAcctKeys keys = SaveOk(first);
    testsupport::AtomicSave del = Files();
    del.document = [first, keys] {
        return [first, keys] { return testsupport::SaveOutcome::Of(DeleteSalesAcct(first, keys)); };
    };
    testsupport::Atomicity atomic(del);
    EXPECT_GT(atomic.FailEachStatement(), 5);
}
