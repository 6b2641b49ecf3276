// A voucher is saved, or deleted, whole or not at all: a failure at any statement, a process
// killed after any statement or inside the commit, and another writer holding the year file.

#include "accounts/billwise/BillWise.h"
#include "platform/db/Transaction.h"
#include "support/Atomicity.h"
#include "vouchers_fixture.h"

#include <gtest/gtest.h>
#include <memory>

using namespace vouchers;
using namespace vchtest;

// Interrupts the save and the delete of one three-line receipt at each point the harness reaches,
// then checks what is left in the year and master files. ReceiptSave packs the job for
// testsupport::Atomicity: a first stage loads, plans and gathers the bill-wise rows, and the
// function it returns does the writing. The edit and delete tests work on voucher id 1, so they
// have to save a receipt first. The last test does without the harness and blocks the year file
// with a second connection.
class VoucherReliability : public VoucherTest {
protected:
    void SetUp() override
    {
        VoucherTest::SetUp();
        // Apex owes a bill the receipt settles in part, so the save writes adjustments too.
        year().Execute(QStringLiteral("insert into AgA1 (AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, DocDate, ActId, "
                                      "GrpId, ActEffect, DocAmt) values (1, 1, 1, 1, 93, 'S', 1, '2010-04-02', 31, 4, '1', 800)"));
    }

    QStringList Files() const
    {
        const lib::AppState& s = App::state();
        return {s.strYearPath, s.strMasterPath};
    }

    Voucher Receipt() { return Make(VchType::Receipt, kCash, {Line(kApex, 500), Line(kBrio, 250.5), Line(kPerson, 20, kRent)}); }

    // The receipt saved as a new voucher (state: none) or over the loaded one, with its bill-wise
    // rows gathered before, as the harness runs it.
    testsupport::AtomicSave ReceiptSave(bool edit)
    {
        testsupport::AtomicSave save;
        save.files = Files();
        save.titles = {QStringLiteral("Help message - Save bill after some time"), QStringLiteral("Informative message"),
                       QStringLiteral("Validation Message")};
        // Runs in two stages: this outer function reads and gathers, the inner one it returns only
        // saves. What both need sits behind shared_ptr, since the locals here are gone by the time
        // the inner function is called.
        save.document = [this, edit] {
            auto v = std::make_shared<Voucher>(Receipt());
            auto st = std::make_shared<VoucherState>();
            if (edit) {
                auto loaded = LoadVoucher(VchType::Receipt, 1);
                EXPECT_TRUE(loaded);
                *v = loaded->voucher;
                *st = loaded->state;
                v->lines[1].amount = 300;
            }
            auto rows = std::make_shared<std::vector<billwise::BillWiseRows>>();
            // One entry per planned call, in the plan's order, since SaveVoucher gets the rows
            // without the calls. A call of status 3 carries only the key to release; the others
            // carry the listed items.
            for (const BillWiseCall& c : BillWisePlan(*v, *st, edit ? StoredLines(1) : std::vector<StoredLine>{})) {
                billwise::BillWiseRows r;
                if (c.status == QLatin1String("3"))
                    r.release = c.key;
                else
                    r.doc = edit ? billwise::ListEditItems(year(), master(), c.key)
                                 : billwise::ListOpenItems(year(), master(), c.key);
                rows->push_back(r);
            }
            return [v, st, rows] {
                auto saved = SaveVoucher(*v, *st, *rows);
                return testsupport::SaveOutcome::Of(saved, saved ? saved->file1Id : 0);
            };
        };
        return save;
    }
};

TEST_F(VoucherReliability, FailureAtAnyStatementOfANewVoucherWritesNothing)
{
    testsupport::Atomicity atomic(ReceiptSave(false));
    // The count has to pass 15: a run that reached only a few statements must not count as proof.
    EXPECT_GT(atomic.FailEachStatement(), 15);
}

TEST_F(VoucherReliability, FailureAtAnyStatementOfAnEditedVoucherWritesNothing)
{
    SaveNew(Receipt());
    testsupport::Atomicity atomic(ReceiptSave(true));
    EXPECT_GT(atomic.FailEachStatement(), 15);
}

TEST_F(VoucherReliability, ProcessKilledAfterAnyStatementOrInsideTheCommitLeavesTheWholeVoucherOrNone)
{
    {
        // The inner block destroys the first harness before the second is built on the same files.
        testsupport::Atomicity atomic(ReceiptSave(false));
        const testsupport::KillCounts killed = atomic.KillAfterEachStatement();
        // Both endings have to turn up, otherwise the kills covered only one side of the commit.
        EXPECT_GT(killed.none, 15);
        EXPECT_GE(killed.whole, 1);
    }
    testsupport::Atomicity atomic(ReceiptSave(false));
    const testsupport::CommitKills killed = atomic.KillInsideCommit();
    EXPECT_GE(killed.syncs.none, 1);
    EXPECT_EQ(killed.syncs.whole, 1);
    EXPECT_EQ(killed.journals.none, 0);
}

TEST_F(VoucherReliability, ADeleteFailingAtAnyStatementKeepsTheVoucherAndItsBillWiseRows)
{
    SaveNew(Receipt());
    testsupport::AtomicSave del;
    del.files = Files();
    del.titles = {QStringLiteral("Help message - Save bill after some time"), QStringLiteral("Informative message")};
    del.document = [] {
        auto loaded = std::make_shared<LoadedVoucher>(*LoadVoucher(VchType::Receipt, 1));
        return [loaded] { return testsupport::SaveOutcome::Of(DeleteVoucher(loaded->voucher, loaded->state)); };
    };
    testsupport::Atomicity atomic(del);
    EXPECT_GT(atomic.FailEachStatement(), 8);
}

TEST_F(VoucherReliability, AYearFileHeldByAnotherWriterRefusesWithTheBusyBox)
{
    db::Connection other;
    other.Open(App::state().strYearPath);
    db::Transaction hold(other);
    // A short wait: the lock is held until the rollback below, so waiting longer would change
    // nothing but the running time.
    year().SetBusyTimeout(50);
    const Voucher v = Make(VchType::Payment, kCash, {Line(kRent, 10)}, QStringLiteral("P"));
    auto refused = SaveVoucher(v, {});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.refusal().text,
              QStringLiteral("Someone else on network is working on same bill OR same data. Please save this bill after some time."));
    EXPECT_EQ(refused.refusal().title, QStringLiteral("Help message - Save bill after some time"));
    // The receipt's text ends in a space that the payment's does not have, and the comparison is
    // exact.
    const Voucher r = Make(VchType::Receipt, kCash, {Line(kRent, 10)});
    EXPECT_EQ(SaveVoucher(r, {}).refusal().text,
              QStringLiteral("Someone else on network is working on same bill OR same data. Please save this bill after some time. "));
    // Release the lock first, then look: neither refused save may have left a header row.
    hold.Rollback();
    EXPECT_EQ(Count(QStringLiteral("File1")), 0);
}
