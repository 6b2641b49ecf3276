// The batch-wise stock summary and the batch ledger: what a batch holds and moved in a
// period, which movements count, the values, the checks of the windows, and runs kept apart.

#include "batch_reports_fixture.h"

#include "lib/ReportConnections.h"
#include "platform/db/Transaction.h"
#include "platform/report/ReportTemplate.h"
#include "reports/stockledger/BatchRuns.h"
#include "reports/stockledger/BatchWindows.h"
#include "reports/stockledger/ExpiryRuns.h"

#include <QComboBox>
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <map>

using namespace stockledger;

namespace {

QString Txt(const char* text)
{
    return QString::fromUtf8(text);
}

const BatchScope kScope{1, 1, 0};

// The choice most summary tests start from: April 2025, in the base unit because unitNo keeps its
// default. A gdnId of 0 takes all godowns. The id and the name are passed separately, so a test
// that picks a godown must give both for the figures and the title to agree. The number is in
// lower case while the ledger tests write B1, so these lookups also need the case-blind match.
SummaryChoice B1April(std::int32_t gdnId = 0, const char* gdnName = "All Godowns")
{
    SummaryChoice c;
    c.batches.batchNo = Txt("b1");
    c.from = QDate(2025, 4, 1);
    c.asOn = QDate(2025, 4, 30);
    c.gdnId = gdnId;
    c.gdnName = Txt(gdnName);
    c.unitText = Txt("Base Unit");
    return c;
}

} // namespace

class BatchReports : public BatchReportDb {};

// Checks the four quantities per godown and the title built from the same choice. In each row the
// balance is opening + received - issued, for example 10 + 25 - 12 = 23.
TEST_F(BatchReports, SummaryOfTheBatchByGodown)
{
    struct Case {
        std::int32_t gdnId;
        const char* gdnName;
        double opening, received, issued, balance;
    };
    // The transfer of 5 counts on both sides even when all godowns are taken: received is 20
    // bought + 5 transferred in, issued is 7 sold + 5 transferred out. The rows of MAIN and STORE2
    // therefore add up to the first row, column by column.
    const Case cases[] = {
        {0, "All Godowns", 10, 25, 12, 23},
        {kMain, "MAIN", 10, 20, 12, 18},
        {kStore2, "STORE2", 0, 5, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gdnName);
        const auto rows = BuildBatchSummary(year(), master(), kScope, B1April(c.gdnId, c.gdnName));
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].prdEntId, kB1);
        EXPECT_DOUBLE_EQ(rows[0].opening, c.opening);
        EXPECT_DOUBLE_EQ(rows[0].received, c.received);
        EXPECT_DOUBLE_EQ(rows[0].issued, c.issued);
        EXPECT_DOUBLE_EQ(rows[0].balQty, c.balance);
    }
    EXPECT_EQ(SummaryTitle(B1April()),
              Txt("Batch Number Wise Stock Summary of All Godowns From 01-Apr-2025 to 30-Apr-2025 for Base Unit"));
    SummaryChoice main = B1April(kMain, "MAIN");
    main.unitText = Txt("Second Unit");
    EXPECT_EQ(SummaryTitle(main),
              Txt("Batch Number Wise Stock Summary of Godown MAIN From 01-Apr-2025 to 30-Apr-2025 for Second Unit"));
}

// The chosen unit divides the quantities only. In BOX of 10 the opening 10 becomes 1 and the
// balance 23 becomes 2.3, while the purchase value is still worked from 23 base units, so it must
// not change with the unit.
TEST_F(BatchReports, ValuesAreOfTheBaseBalanceWhateverTheUnitShown)
{
    SummaryChoice c = B1April();
    auto rows = BuildBatchSummary(year(), master(), kScope, c);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_DOUBLE_EQ(rows[0].purValue, 115);   // 23 x BasRate 5 of P/1, not 23 x 50 a BOX
    EXPECT_DOUBLE_EQ(rows[0].salValue, 161);   // 23 x 7 of R/1

    c.unitNo = 1;   // BOX of 10
    rows = BuildBatchSummary(year(), master(), kScope, c);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_DOUBLE_EQ(rows[0].opening, 1);
    EXPECT_DOUBLE_EQ(rows[0].balQty, 2.3);
    EXPECT_DOUBLE_EQ(rows[0].purValue, 115);
    // A product without a third unit stays in its base unit.
    c.unitNo = 2;
    rows = BuildBatchSummary(year(), master(), kScope, c);
    EXPECT_DOUBLE_EQ(rows[0].balQty, 23);
}

TEST_F(BatchReports, SummaryPeriodsAndChoices)
{
    Batch(2, kPara, "B2", "15/Jul/2025");
    Batch(3, kPara, " b1 ", "");
    // An opening entry of quantity 0: B2 has an entry of its own but no stock, so an entry alone
    // must not be enough to list the batch.
    Move({2, 99, QDate(2025, 4, 1), kMain, 0, 4});

    // From-date after the as-on date: the balance before it is the opening, nothing moves.
    SummaryChoice late = B1April();
    late.from = QDate(2025, 4, 15);
    late.asOn = QDate(2025, 4, 11);
    auto rows = BuildBatchSummary(year(), master(), kScope, late);
    ASSERT_EQ(rows.size(), 1u);
    // All of 10 + 20 - 7 lies before 15 April, and the transfer adds nothing over all godowns
    // because its two sides cancel out.
    EXPECT_DOUBLE_EQ(rows[0].opening, 23);
    EXPECT_DOUBLE_EQ(rows[0].received, 0);

    // The batch number is matched trimmed and case-blind; B3 holds nothing.
    SummaryChoice zero = B1April();
    zero.zeroStock = true;
    rows = BuildBatchSummary(year(), master(), kScope, zero);
    // Batch 3 is stored as " b1 ", so it is found only when the stored number is trimmed too. It
    // appears here because the tick lets in batches with a balance of 0.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].prdEntId, 3);
    EXPECT_DOUBLE_EQ(rows[1].balQty, 0);

    // An expiry narrows the number to the batch expiring that very day, read as a date.
    SummaryChoice expiry = B1April();
    expiry.batches.expiry = QDate(2026, 12, 31);
    // The tick stays on, so a zero balance cannot be what drops batch 3. It has no expiry date,
    // and that alone takes the two rows above down to one.
    zero.batches.expiry = QDate(2026, 12, 31);
    EXPECT_EQ(BuildBatchSummary(year(), master(), kScope, zero).size(), 1u);
    expiry.batches.expiry = QDate(2026, 12, 30);
    EXPECT_TRUE(BuildBatchSummary(year(), master(), kScope, expiry).empty());

    // Every batch of every product: B2 has no stock and no row without the tick.
    SummaryChoice all = B1April();
    // An empty number sets no condition, so the three batches are all candidates. The tick then
    // decides between the one with stock and all three.
    all.batches.batchNo.clear();
    EXPECT_EQ(BuildBatchSummary(year(), master(), kScope, all).size(), 1u);
    all.zeroStock = true;
    EXPECT_EQ(BuildBatchSummary(year(), master(), kScope, all).size(), 3u);
}

TEST_F(BatchReports, LedgerListsCountedMovementsWithRunningBalance)
{
    // A shortage without a document counts; the bill that moved no stock does not.
    Move({kB1, 100, QDate(2025, 4, 25), kMain, 1, 5});
    // An opening row without a cost centre stays as it is: a report writes no data.
    year().Execute(Txt("insert into OpStk (OpStkId, NewId, OldId, GdnId, LocId, DocId, PrdId, Qty, BasQty, CostId) "
                     "values (2, 1, 1, 1, 1, 99, 1, 0, 0, 0)"));
    LedgerChoice c{{0, Txt("B1"), {}}, QDate(2025, 4, 1), QDate(2025, 4, 30), false};
    const auto lines = BuildBatchLedger(year(), master(), kScope, c, QDate(2025, 4, 1));
    struct Want {
        const char* particular;
        const char* docType;
        double reIs, balance;
    };
    // Receipts are positive in reIs and issues negative, and each balance is the one before plus
    // reIs: 10, +20 = 30, -7 = 23, -5 = 18, +5 = 23, -1 = 22. The opening line shows its quantity
    // only as the balance. The shortage has no party, so its particular is empty.
    const Want want[] = {
        {"Opening Stock", "OPST", 0, 10},   {"ABC PHARMA", "PURC", 20, 30},      {"CASH", "SALE", -7, 23},
        {"Transfer out MAIN", "TROut", -5, 18}, {"Transfer in STORE2", "TRIn", 5, 23}, {"", "SHSTK", -1, 22},
    };
    // Stops the test on a wrong count, because the loop below indexes both lists by the same i.
    ASSERT_EQ(lines.size(), std::size(want));
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].particular, Txt(want[i].particular));
        EXPECT_EQ(lines[i].docType, Txt(want[i].docType));
        EXPECT_DOUBLE_EQ(lines[i].reIs, want[i].reIs);
        EXPECT_DOUBLE_EQ(lines[i].balQty, want[i].balance);
    }
    EXPECT_EQ(lines[1].docNo, Txt("P1"));
    EXPECT_EQ(lines[1].docDate, QDate(2025, 4, 10));
    // Read back from the table itself, since the returned lines would not show whether the build
    // had changed the row.
    EXPECT_EQ(year().OpenRecordset(Txt("select CostId from OpStk where OpStkId = 2"))[0].toInt(), 0);

    // From a later date the opening line (dated the year's first day) holds the balance before it.
    c.from = QDate(2025, 4, 13);
    const auto later = BuildBatchLedger(year(), master(), kScope, c, QDate(2025, 4, 1));
    // The purchase and the sale now fall before the period and are folded into the opening, 10 +
    // 20 - 7 = 23. What stays is the opening, the two sides of the transfer and the shortage.
    ASSERT_EQ(later.size(), 4u);
    EXPECT_EQ(later[0].docDate, QDate(2025, 4, 1));
    EXPECT_DOUBLE_EQ(later[0].balQty, 23);
    EXPECT_DOUBLE_EQ(later[3].balQty, 22);
}

// A batch with nothing to show gives no lines at all, not even an opening line. With the
// zero-stock tick it gives the opening line alone.
TEST_F(BatchReports, LedgerOfABatchWithoutStockOrMovement)
{
    Batch(2, kPara, "B2", "15/Jul/2025");
    LedgerChoice c{{0, Txt("B2"), {}}, QDate(2025, 4, 1), QDate(2025, 4, 30), false};
    EXPECT_TRUE(BuildBatchLedger(year(), master(), kScope, c, QDate(2025, 4, 1)).empty());
    c.zeroStock = true;
    const auto lines = BuildBatchLedger(year(), master(), kScope, c, QDate(2025, 4, 1));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].particular, Txt("Opening Stock"));
}

// Two connections to the same work file stand for two windows. The second argument of
// WriteBatchSummary is the key of the run to replace, and 0 means there is none.
TEST_F(BatchReports, RunsOfTwoConnectionsStayApart)
{
    db::Connection other;
    other.Open(App::state().cnDataWork.Path());
    const auto rows = BuildBatchSummary(year(), master(), kScope, B1April());
    const std::int64_t mine = WriteBatchSummary(App::state().cnDataWork, 0, rows, Txt("All Godowns"));
    const std::int64_t theirs = WriteBatchSummary(other, 0, rows, Txt("All Godowns"));
    ASSERT_NE(mine, theirs);
    // Counts through the second connection, so the rows written by the first are seen only once
    // they are committed.
    const auto count = [&](std::int64_t key) {
        return other.OpenRecordset(Txt("select count(*) from TempTbl where TempTblId = ?"), {key})[0].toInt();
    };
    EXPECT_EQ(count(mine), 1);
    EXPECT_EQ(count(theirs), 1);
    // A second run replaces only its own window's rows; closing deletes only them.
    const std::int64_t again = WriteBatchSummary(App::state().cnDataWork, mine, rows, Txt("All Godowns"));
    EXPECT_EQ(count(mine), 0);
    EXPECT_EQ(count(theirs), 1);
    DeleteSummaryRun(App::state().cnDataWork, again);
    EXPECT_EQ(count(again), 0);
    EXPECT_EQ(count(theirs), 1);
}

// The movements that count around a report's day, in both godowns: beside April's, a purchase,
// an excess, a cancelled sale and a transfer of B2 on the 30th (the as-on day), a sale and a
// shortage on 1 May (the day after), and a bill of the 25th whose header has been deleted.
class BatchCounting : public BatchReportDb {
protected:
    static constexpr std::int32_t kB2 = 2;

    // The base set-up comes first because Batch and Move write into the year it prepares. The
    // values given to Move start with batch, document kind, day, godown, quantity and rate; most
    // go on with party, prefix and number. For B1 this adds 8 + 2 on 30 April and takes off 3 + 1
    // on 1 May.
    void SetUp() override
    {
        BatchReportDb::SetUp();
        Batch(kB2, kPara, "B2", "15/Jul/2025");
        Move({kB1, 92, QDate(2025, 4, 30), kStore2, 8, 6, kAbc, "P", 2});
        Move({kB1, 101, QDate(2025, 4, 30), kMain, 2, 5});
        // The closing "0" makes this a bill that moves no stock, so neither its quantity 1 nor its
        // rate 11 may reach a figure.
        Move({kB1, 210, QDate(2025, 4, 30), kStore2, 1, 11, kCash, "R", 3, 0, 0, 0, "0"});
        Move({kB1, 210, QDate(2025, 5, 1), kMain, 3, 8, kCash, "R", 2});
        Move({kB1, 100, QDate(2025, 5, 1), kStore2, 1, 5});
        const std::int64_t orphan = Move({kB1, 93, QDate(2025, 4, 25), kMain, 4, 9, kCash, "W", 2});
        Move({kB2, 92, QDate(2025, 4, 28), kMain, 6, 4, kAbc, "P", 3});
        Move({kB2, 191, QDate(2025, 4, 30), kMain, 2, 4, 0, "T", 2});
        Move({kB2, 192, QDate(2025, 4, 30), kStore2, 2, 4, 0, "T", 2});
        // Only the header goes; its movement row stays behind. The header is found through the row
        // id that Move returned. A count that looked at the movement rows alone would take off 4
        // too many.
        year().Execute(Txt("delete from SP where SPId = (select SPId from PrdEntDet where PrdEntDetId = ?)"), {orphan});
    }

    // The movements of each batch as counted by a lookup of each movement's own header.
    std::map<std::int32_t, LaterMoves> HeaderLookupMoves(std::int32_t gdnId, const QDate& from, const QDate& to)
    {
        const QString in = Txt(lib::doc::kBatchInDocIds), out = Txt(lib::doc::kBatchOutDocIds);
        // %1 and %2 become the lists of receiving and issuing document kinds. ?1 is the day after
        // "to", so "<" takes in the whole last day, and a ?3 of 0 lifts the godown condition.
        // Kinds 100 and 101, shortage and excess, count without a header; the others need one with
        // UpStk '1', which rules out both R/3 and the orphaned bill.
        auto rs = year().OpenRecordset(
            Txt("Select d.PrdEntId, Sum(case when d.DocDate < ?1 And d.DocId In (%1) then d.BasQty else 0 end), "
                "Sum(case when d.DocDate < ?1 And d.DocId In (%2) then d.BasQty else 0 end), "
                "Sum(case when d.DocId In (%1) then d.BasQty else -d.BasQty end) from PrdEntDet d "
                "where d.DocId In (%1,%2) And d.DocDate >= ?2 And (?3 = 0 Or d.GdnId = ?3) And "
                "(d.DocId In (100,101) Or Exists (Select 1 from SP where SP.SPId = d.SPId And SP.UpStk = '1')) "
                "group by d.PrdEntId")
                .arg(in, out),
            {to.addDays(1), from, gdnId});
        std::map<std::int32_t, LaterMoves> moves;
        for (; !rs.EOF_(); rs.MoveNext())
            moves[std::int32_t(rs[0].toInt())] = {rs[1].toDouble(), rs[2].toDouble(), rs[3].toDouble()};
        return moves;
    }
};

TEST_F(BatchCounting, SummaryAroundTheAsOnDayByGodown)
{
    struct Case {
        const char* name;
        QDate from, asOn;
        std::int32_t gdnId;
        std::int32_t batch;
        double opening, received, issued, balance, purValue, salValue;
    };
    const QDate first(2025, 4, 1), asOn(2025, 4, 30), after(2025, 5, 1);
    // B1's latest counted purchase is P/2 at 6 on the as-on day; its latest counted sale R/1 at
    // 7 (W/2 at 9 lost its header, R/3 at 11 moved no stock), then R/2 at 8 the day after.
    const Case cases[] = {
        {"April, all godowns", first, asOn, 0, kB1, 10, 35, 12, 33, 198, 231},
        {"April, MAIN", first, asOn, kMain, kB1, 10, 22, 12, 20, 120, 140},
        {"April, STORE2", first, asOn, kStore2, kB1, 0, 13, 0, 13, 78, 91},
        {"April, all godowns, B2", first, asOn, 0, kB2, 0, 8, 2, 6, 24, 0},
        {"April, MAIN, B2", first, asOn, kMain, kB2, 0, 6, 2, 4, 16, 0},
        {"April, STORE2, B2", first, asOn, kStore2, kB2, 0, 2, 0, 2, 8, 0},
        {"the as-on day alone", asOn, asOn, 0, kB1, 23, 10, 0, 33, 198, 231},
        {"the as-on day alone, STORE2", asOn, asOn, kStore2, kB1, 5, 8, 0, 13, 78, 91},
        {"the day after", after, after, 0, kB1, 33, 0, 4, 29, 174, 232},
        {"the day after, MAIN", after, after, kMain, kB1, 20, 0, 3, 17, 102, 136},
        {"the day after, STORE2", after, after, kStore2, kB1, 13, 0, 1, 12, 72, 96},
        {"the day after, B2", after, after, 0, kB2, 6, 0, 0, 6, 24, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SummaryChoice choice;
        choice.from = c.from;
        choice.asOn = c.asOn;
        choice.gdnId = c.gdnId;
        // Keeps both batches listed whatever a case's balance, so the row can be picked by its
        // place below.
        choice.zeroStock = true;
        const auto rows = BuildBatchSummary(year(), master(), kScope, choice);
        ASSERT_EQ(rows.size(), 2u);
        const SummaryRow& r = rows[c.batch == kB1 ? 0 : 1];
        EXPECT_EQ(r.prdEntId, c.batch);
        EXPECT_DOUBLE_EQ(r.opening, c.opening);
        EXPECT_DOUBLE_EQ(r.received, c.received);
        EXPECT_DOUBLE_EQ(r.issued, c.issued);
        EXPECT_DOUBLE_EQ(r.balQty, c.balance);
        EXPECT_DOUBLE_EQ(r.purValue, c.purValue);
        EXPECT_DOUBLE_EQ(r.salValue, c.salValue);
    }
}

// The day asked for counts in full. B1 goes from 23 on the 29th to 33 on the 30th with that day's
// purchase of 8 and excess of 2, then to 29 after the 3 sold and 1 short on 1 May.
TEST_F(BatchCounting, BalancesAndAgeingAtTheEndOfTheDay)
{
    struct Case {
        QDate day;
        std::int32_t gdnId;
        double b1, b2;
    };
    const Case cases[] = {
        {QDate(2025, 4, 29), 0, 23, 6},     {QDate(2025, 4, 30), 0, 33, 6},     {QDate(2025, 5, 1), 0, 29, 6},
        {QDate(2025, 4, 30), kMain, 20, 4}, {QDate(2025, 5, 1), kMain, 17, 4},  {QDate(2025, 4, 30), kStore2, 13, 2},
        {QDate(2025, 5, 1), kStore2, 12, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString() + " godown " + std::to_string(c.gdnId));
        // Looked up with at() below, which throws for a batch that is not there, so a missing
        // batch fails the test and is not read as 0.
        const auto balances = BalancesAt(year(), kScope, c.gdnId, c.day);
        EXPECT_DOUBLE_EQ(balances.at(kB1), c.b1);
        EXPECT_DOUBLE_EQ(balances.at(kB2), c.b2);
        // The ageing is built without a godown, so its stock can be compared only with the
        // balances of all godowns.
        if (c.gdnId != 0)
            continue;
        // The ageing lists both batches (B2 expires in July, three months on) with the same stock.
        const auto rows = BuildExpiryAgeing(year(), kScope, {false, c.day, {3, 6, 9}});
        ASSERT_EQ(rows.size(), 2u);
        for (const ExpiryRow& r : rows)
            EXPECT_DOUBLE_EQ(r.stock, r.prdEntId == kB1 ? c.b1 : c.b2) << r.prdEntId;
    }
}

// Runs 3 godowns x 5 first days x 5 last days. Pairs whose last day comes before the first are
// wanted too: nothing is inward or outward then, while net still holds all that follows the first
// day.
TEST_F(BatchCounting, MovementsFromADayAgreeWithEachHeaderLookedUp)
{
    const QDate days[] = {QDate(2025, 4, 1), QDate(2025, 4, 25), QDate(2025, 4, 30), QDate(2025, 5, 1),
                          QDate(2025, 5, 2)};
    for (const std::int32_t gdnId : {0, int(kMain), int(kStore2)})
        for (const QDate& from : days)
            for (const QDate& to : days) {
                SCOPED_TRACE(from.toString(Qt::ISODate).toStdString() + " to " + to.toString(Qt::ISODate).toStdString() +
                             ", godown " + std::to_string(gdnId));
                const auto moves = MovesFrom(year(), kScope, gdnId, from, to);
                const auto want = HeaderLookupMoves(gdnId, from, to);
                // Equal sizes, with every wanted batch found below, prove that both maps hold the
                // same batches. From 1 May, for example, B2 has no movement and must be absent
                // from both.
                ASSERT_EQ(moves.size(), want.size());
                for (const auto& [batch, m] : want) {
                    ASSERT_TRUE(moves.count(batch)) << batch;
                    EXPECT_DOUBLE_EQ(moves.at(batch).inward, m.inward) << batch;
                    EXPECT_DOUBLE_EQ(moves.at(batch).outward, m.outward) << batch;
                    EXPECT_DOUBLE_EQ(moves.at(batch).net, m.net) << batch;
                }
            }
    // From the as-on day: the purchase and the excess came in, nothing went out that day (R/3
    // moved no stock), and the sale and the shortage of 1 May are in the net.
    const auto onTheDay = MovesFrom(year(), kScope, 0, QDate(2025, 4, 30), QDate(2025, 4, 30));
    EXPECT_DOUBLE_EQ(onTheDay.at(kB1).inward, 10);
    EXPECT_DOUBLE_EQ(onTheDay.at(kB1).outward, 0);
    EXPECT_DOUBLE_EQ(onTheDay.at(kB1).net, 6);
}

class BatchReportWindows : public BatchReportDb {
protected:
    // Runs a window's report into a text file and returns the page. The name is given without a
    // folder, and the file is looked for in the output folder beside the templates. A failed step
    // is recorded without stopping the test; if the file cannot be opened, the text comes back
    // empty.
    QString ToFile(trade::RegisterWindow& w, const char* name)
    {
        w.optFile->setChecked(true);
        w.txtFileName->setText(Txt(name));
        EXPECT_TRUE(w.cmdOk_Click());
        QFile f(report::DefaultTemplateFolder() + Txt("/output/") + Txt(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        return QString::fromUtf8(f.readAll());
    }
};

// Each refusal has its own box, announced before the call because the box comes up inside it.
// Every choice is put right before the next is spoiled, so that only the check meant can answer.
TEST_F(BatchReportWindows, SummaryChecksItsChoices)
{
    RptPhrmStk w;
    w.criteria->chkExpiry->setChecked(true);
    boxes.Expect(Txt("Enter Batch No.      of the Product."));
    EXPECT_FALSE(w.cmdOk_Click());
    w.criteria->chkExpiry->setChecked(false);
    w.criteria->OptSelected->setChecked(true);
    boxes.Expect(Txt("Please select the product name."));
    EXPECT_FALSE(w.cmdOk_Click());
    w.criteria->CmbSelected->setEditText(Txt("xyz"));
    boxes.Expect(Txt("Product Name does not found"));
    EXPECT_FALSE(w.criteria->CmbSelected_Validate());
    // "File" without a name is refused before anything is built.
    w.criteria->OptAll->setChecked(true);
    w.optFile->setChecked(true);
    w.txtFileName->clear();
    boxes.Expect(Txt("Please enter correct file name."));
    EXPECT_FALSE(w.cmdOk_Click());
    EXPECT_EQ(w.RunKey(), 0);
}

TEST_F(BatchReportWindows, SummaryPrintsItsRunAndDeletesItOnClosing)
{
    // Created on the heap so that the window can be closed and still exist while the work table is
    // looked at.
    auto* w = new RptPhrmStk;
    w->DTPFrDt->setDate(QDate(2025, 4, 1));
    w->DTPToDt->setDate(QDate(2025, 4, 30));
    w->criteria->txtSrNo->setText(Txt("b1"));
    w->OptValue->setChecked(true);
    // With values chosen, the page must carry the figures BuildBatchSummary gives for this batch:
    // 23 x 5 = 115.00 and 23 x 7 = 161.00.
    const QString text = ToFile(*w, "batch.txt");
    EXPECT_TRUE(text.contains(Txt("Batch Number Wise Stock Summary of All Godowns From 01-Apr-2025 to 30-Apr-2025 for Base Unit")));
    EXPECT_TRUE(text.contains(Txt("PARACETAMOL 500")));
    EXPECT_TRUE(text.contains(Txt("115.00")));
    EXPECT_TRUE(text.contains(Txt("161.00")));
    const std::int64_t key = w->RunKey();
    // 0 is the key of a window that has written no run, so the counts below would prove nothing
    // with it.
    ASSERT_NE(key, 0);
    auto& work = App::state().cnDataWork;
    EXPECT_EQ(work.OpenRecordset(Txt("select count(*) from TempTbl where TempTblId = ?"), {key})[0].toInt(), 1);
    w->close();
    // Counted before the delete, which shows that closing removes the run and not the destructor.
    EXPECT_EQ(work.OpenRecordset(Txt("select count(*) from TempTbl where TempTblId = ?"), {key})[0].toInt(), 0);
    delete w;
}

// A report only reads the year and writes its run to the work file, so it must print while another
// connection is writing to the year.
TEST_F(BatchReportWindows, SummaryRunsWhileAnotherHoldsTheYearsWriteLock)
{
    db::Connection writer;
    writer.Open(year().Path());
    db::Transaction lock(writer);
    // The update makes the transaction really hold the write lock, even if beginning it took none.
    // It is left uncommitted while the report runs.
    writer.Execute(Txt("update PrdEnt set PrdExt3 = 'x' where PrdEntId = 1"));
    RptPhrmStk w;
    w.criteria->txtSrNo->setText(Txt("B1"));
    w.DTPToDt->setDate(QDate(2025, 4, 30));
    const QString text = ToFile(w, "locked.txt");
    EXPECT_TRUE(text.contains(Txt("23.00")));
}

// The ledger's window refuses a period that runs backwards, whereas BuildBatchSummary accepts one
// and treats it as a period without movement.
TEST_F(BatchReportWindows, LedgerChecksItsPeriodAndPrints)
{
    RptPhrmStkLedg w;
    w.DTPFrDt->setDate(QDate(2025, 4, 20));
    w.DTPToDt->setDate(QDate(2025, 4, 10));
    boxes.Expect(Txt("To Date should not be smaller than from date"));
    EXPECT_FALSE(w.cmdOk_Click());
    w.DTPFrDt->setDate(QDate(2025, 4, 1));
    w.DTPToDt->setDate(QDate(2025, 4, 30));
    w.criteria->txtSrNo->setText(Txt("B1"));
    const QString text = ToFile(w, "ledger.txt");
    EXPECT_TRUE(text.contains(Txt("Transfer in STORE2")));
    EXPECT_TRUE(text.contains(Txt("ABC PHARMA")));
    // The ledger's page gives its period as day/month/year in figures, unlike the summary's title
    // with its month names.
    EXPECT_TRUE(text.contains(Txt("01/04/2025 to 30/04/2025")));
}
