// A counter sale is never lost nor billed twice: the bill, its patient row and the ticket's
// mark are written whole or not at all, whatever statement fails or wherever the process dies,
// and two computers billing the same ticket make one bill. Adding a customer is whole or
// nothing too.

#include "counter_fixture.h"
#include "support/Atomicity.h"

#include <gtest/gtest.h>

using namespace entries::counter;

namespace counterrel {

const QStringList kSaveTitles = {QStringLiteral("Help message - Save bill after some time"),
                                 QStringLiteral("Informative message")};

} // namespace counterrel

class CounterReliability : public CounterDb {
protected:
    void SetUp() override
    {
        CounterDb::SetUp();
        ASSERT_FALSE(HasFailure());
        App::state().strSttsId = QStringLiteral("1");
        one = Customer();
        B1Line(one, 10, 2);
    }

    QStringList Files() const
    {
        const lib::AppState& s = App::state();
        return {s.strYearPath, s.strMasterPath, s.strDataWorkPath};
    }

    // The bill of ticket 1 as Finalise Bill loads it, saved as the harness runs it.
    testsupport::AtomicSave BillSave()
    {
        testsupport::AtomicSave save;
        save.files = Files();
        save.titles = counterrel::kSaveTitles;
        save.document = [this] {
            auto bill = std::make_shared<CounterBill>();
            bill->day = Day();
            bill->salCntId = one;
            bill->lines = OpenLines(Work(), Day(), one);
            return [bill] {
                auto saved = SaveCounterBill(*bill);
                return testsupport::SaveOutcome::Of(saved, saved ? saved->keys.spId : 0);
            };
        };
        return save;
    }

    std::int32_t one = 0;
};

TEST_F(CounterReliability, FailureAtAnyStatementOfTheBillWritesNothingAndLeavesTheTicketOpen)
{
    testsupport::Atomicity atomic(BillSave());
    EXPECT_GT(atomic.FailEachStatement(), 25);
}

TEST_F(CounterReliability, ProcessKilledAfterAnyStatementLeavesTheWholeBillOrNone)
{
    testsupport::Atomicity atomic(BillSave());
    const testsupport::KillCounts killed = atomic.KillAfterEachStatement();
    EXPECT_GT(killed.none, 25);
    EXPECT_GE(killed.whole, 1);
}

TEST_F(CounterReliability, FailureAtAnyStatementOfAddingACustomerWritesNeitherRow)
{
    testsupport::AtomicSave save;
    save.files = Files();
    save.titles = {QStringLiteral("Information Message")};
    save.document = [this] {
        return [this] {
            auto added = AddCustomer(Day(), {QStringLiteral("Asha"), QStringLiteral("Dr Sen"), {}, {}, {}, {}});
            return testsupport::SaveOutcome::Of(added, added ? added->salCntId : 0);
        };
    };
    testsupport::Atomicity atomic(save);
    EXPECT_GT(atomic.FailEachStatement(), 8);
}

TEST_F(CounterReliability, TwoComputersBillingTheSameTicketMakeOneBill)
{
    const auto outcomes = testsupport::ConcurrentWriters(2, 1, [this](int, int) {
        CounterBill bill;
        bill.day = Day();
        bill.salCntId = one;
        bill.lines = OpenLines(Work(), Day(), one);
        auto saved = SaveCounterBill(bill);
        return testsupport::SaveOutcome::Of(saved, saved ? saved->keys.spId : 0);
    });
    int saved = 0;
    for (const auto& writer : outcomes)
        for (const testsupport::SaveOutcome& o : writer)
            saved += o.saved ? 1 : 0;
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 93")), 1);
    EXPECT_EQ(Count(QStringLiteral("PrdEntDet"), QStringLiteral("DocId = 93")), 1);
    EXPECT_EQ(Wrk(QStringLiteral("select Billed || '|' || BillAmt from SalCnt where SalCntId = ?"), {one}).toString(),
              QStringLiteral("1|315.0"));
}

// Every save takes the write lock at its start (BEGIN IMMEDIATE), so a computer waits for
// another's save instead of being refused at once; only a ticket billed elsewhere is refused.
TEST_F(CounterReliability, ThreeComputersAddingAndBillingTheirOwnTicketsBillEveryOne)
{
    constexpr int kRounds = 8;
    const auto outcomes = testsupport::ConcurrentWriters(3, kRounds, [this](int w, int i) {
        // As the counter does: the customer added, a line typed, the ticket finalised and billed.
        auto added = AddCustomer(Day(), {QStringLiteral("P%1-%2").arg(w).arg(i), QStringLiteral("Dr Rao"), {}, {}, {}, {}});
        if (!added)
            return testsupport::SaveOutcome::Of(added);
        B1Line(added->salCntId, 1);
        CounterBill bill;
        bill.day = Day();
        bill.salCntId = added->salCntId;
        bill.lines = OpenLines(Work(), Day(), added->salCntId);
        int row = -1;
        if (auto refused = ValidateCounterBill(bill, row))
            return testsupport::SaveOutcome::Of(lib::Result<>(*refused));
        auto saved = SaveCounterBill(bill);
        return testsupport::SaveOutcome::Of(saved, saved ? saved->keys.spId : 0);
    });
    int saved = 0;
    for (const auto& writer : outcomes)
        for (const testsupport::SaveOutcome& o : writer) {
            EXPECT_TRUE(o.saved) << o.text.toStdString();
            saved += o.saved ? 1 : 0;
        }
    EXPECT_EQ(saved, 3 * kRounds);
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 93")), saved);
}
