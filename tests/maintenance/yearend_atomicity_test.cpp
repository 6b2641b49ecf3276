// Each carry step writes the next year whole or not at all: a failure at any statement, or the
// process killed after any statement, leaves the next year's file as it was before the step.
#include "yearend_fixture.h"

#include "lib/DocIds.h"
#include "support/Atomicity.h"

#include <gtest/gtest.h>

namespace {

class YearEndAtomicity : public YearEndTest {
protected:
    void SetUp() override
    {
        YearEndTest::SetUp();
        const std::int32_t hospital = AddAccount(QStringLiteral("CITY HOSPITAL"), 4);
        const std::int32_t zen = AddAccount(QStringLiteral("ZEN PHARMA"), 5);
        AddOpBal(hospital, 1500);
        AddOpBal(zen, -700);
        const std::int32_t gauze = AddProduct(QStringLiteral("GAUZE"), false);
        amoxy = AddProduct(QStringLiteral("AMOXY"), true);
        Line plain{gauze, 12, 30.00};
        plain.moved = false;
        AddDoc({lib::doc::kPurchase, QDate(2025, 5, 1),
                {plain, Line{amoxy, 22, 10.00, kMain, "B7", "30/Jun/2027"},
                 Line{amoxy, 5, 10.00, kStore, "B7", "30/Jun/2027"}}});
        AddDoc({lib::doc::kWholesale, QDate(2025, 6, 1), {}, 0, 0, QStringLiteral("WS"), 1});
        const std::int64_t bill = AddItem(year(), {hospital, lib::doc::kWholesale, 1, QStringLiteral("1"), 2500, 1,
                                                   QStringLiteral("WS")});
        Adjust(year(), bill, {hospital, lib::doc::kReceipt, 5, QStringLiteral("2"), 1000}, 1000);
        MakeNextYear();
        next = yearend::FindNextYear().value();
        // The next year holds an earlier run's rows, so a step both rewrites and adds.
        ASSERT_OK(yearend::CarryActBal(next));
        ASSERT_OK(yearend::CarryUnadjBills(next));
        AddOpBal(hospital, 200);
        Adjust(year(), bill, {hospital, lib::doc::kReceipt, 6, QStringLiteral("2"), 300}, 300);
        nx.Close();
    }
    void TearDown() override
    {
        yearend::SetNextYearConnection(nullptr);
        YearEndTest::TearDown();
    }

    // The step as the harness drives it, on a connection of the run's own next-year file.
    testsupport::AtomicSave Step(std::function<lib::Result<>(const yearend::NextYear&)> step)
    {
        testsupport::AtomicSave save;
        save.files = {NextFile()};
        save.titles = {QStringLiteral("Information message")};
        save.connection = [this]() -> db::Connection& { return run; };
        save.document = [this, step] {
            Run();
            return [this, step] {
                yearend::NextYear n = next;
                n.file = NextFile();
                return testsupport::SaveOutcome::Of(step(n));
            };
        };
        return save;
    }
    // Opened anew for every run: a run's folder is a fresh copy, under the same name as the
    // worker's run before it.
    void Run()
    {
        run.Close();
        run.Open(NextFile());
        yearend::SetNextYearConnection(&run);
    }

    yearend::NextYear next;
    db::Connection run;
    std::int32_t amoxy = 0;
};

// The four carry steps, each on its own.
struct CarryStep {
    const char* name;
    std::function<lib::Result<>(const yearend::NextYear&)> step;
};
const CarryStep steps[] = {
    {"accounts", [](const yearend::NextYear& n) { return yearend::CarryActBal(n); }},
    {"stock", [](const yearend::NextYear& n) { return yearend::CarryPrdStk(n, yearend::RateBy::LastPurchase); }},
    {"bills", [](const yearend::NextYear& n) { return yearend::CarryUnadjBills(n); }},
    {"batches", [](const yearend::NextYear& n) { return yearend::CarryBatchStk(n, yearend::RateBy::LastPurchase); }},
};

} // namespace

TEST_F(YearEndAtomicity, AFailureAtAnyStatementOfAStepLeavesTheNextYearAsItWas)
{
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        testsupport::Atomicity atomic(Step(s.step));
        EXPECT_GT(atomic.FailEachStatement(), 3);
    }
}

TEST_F(YearEndAtomicity, AKilledCarryStepLeavesTheNextYearWholeOrAsItWas)
{
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        testsupport::Atomicity atomic(Step(s.step));
        const testsupport::KillCounts killed = atomic.KillAfterEachStatement();
        EXPECT_GE(killed.none, 3);
        EXPECT_GE(killed.whole, 1);
    }
}

// The completion of the open year's batch rows, the batch step's first half, writes the open
// year whole or not at all: a line saved without its movement and an opening row without one
// get theirs together.
TEST_F(YearEndAtomicity, FillingTheOpenYearsBatchRowsLeavesTheOpenYearWholeOrAsItWas)
{
    Line unmoved{amoxy, 6, 11.00, kStore, "B8", "31/Dec/2027"};
    unmoved.moved = false;
    AddDoc({lib::doc::kPurchase, QDate(2025, 7, 1), {unmoved, Line{amoxy, 3, 11.00, kMain, "B7", "30/Jun/2027"}}});
    year().Execute(QStringLiteral("Insert into OpStk (OpStkId, NewId, OldId, DocId, SrNo, PrdId, LocId, GdnId, UnitId, "
                                  "Qty, Rate, BasQty, BasRate, PrdExt1, PrdExt2, CostId) values (?, 1, 1, 99, 1, ?, 1, ?, "
                                  "1, 4, 9, 4, 9, 'B9', '31/Jan/2028', 1)"),
                   {Next(year(), QStringLiteral("OpStk"), QStringLiteral("OpStkId")), amoxy, kMain});
    testsupport::AtomicSave save;
    save.files = {App::state().strYearPath};
    save.titles = {QStringLiteral("Information message")};
    save.document = [] { return [] { return testsupport::SaveOutcome::Of(yearend::FillBatchRows()); }; };
    testsupport::Atomicity atomic(save);
    EXPECT_GT(atomic.FailEachStatement(), 3);
    const testsupport::KillCounts killed = atomic.KillAfterEachStatement();
    EXPECT_GE(killed.none, 3);
    EXPECT_GE(killed.whole, 1);
}
