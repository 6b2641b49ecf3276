// The expiry reports, the date-wise stock movement and the stock log.

#include "batch_reports_fixture.h"

#include "platform/report/ReportTemplate.h"
#include "reports/stockledger/ExpiryRuns.h"
#include "reports/stockledger/ExpiryWindows.h"
#include "reports/stockledger/StkMntDtPrd.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace stockledger;

namespace {

QString Tx(const char* text)
{
    return QString::fromUtf8(text);
}

const BatchScope kExpiryScope{1, 1, 0};

} // namespace

// The tests start from the fixture's April, with batch B1 in stock. Added batches take ids from 2
// up, since kB1 is 1.
class ExpiryReports : public BatchReportDb {
protected:
    // A batch of the product with an opening of qty in MAIN.
    void Stocked(std::int32_t id, const char* expiry, double qty)
    {
        Batch(id, kPara, ("E" + std::to_string(id)).c_str(), expiry);
        Move({id, 99, QDate(2025, 4, 1), kMain, qty, 3});
    }
    static QString Text(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return QString::fromUtf8(f.readAll());
    }
};

// Buckets go by calendar months, whatever the day. From March 2026 with limits 3, 6 and 9, an
// expiry on 30 June is 3 months ahead and in bucket 1, 10 July is 4 ahead and in bucket 2, and 5
// January 2027 is 10 ahead, past the last limit, in bucket 4.
TEST_F(ExpiryReports, BucketsByMonthsFromTheAsOnMonth)
{
    struct Case {
        bool expired;
        QDate expiry;
        int bucket;
    };
    // Bucket 0 means outside the report. Expired batches count backwards, so 30 November 2025 is 4
    // months back and in bucket 2. The as-on month belongs to both sides: 20 March counts as
    // expiring and 31 March as expired, though the as-on day is the 15th.
    const Case cases[] = {
        {false, QDate(2026, 3, 20), 1}, {false, QDate(2026, 6, 30), 1}, {false, QDate(2026, 7, 10), 2},
        {false, QDate(2026, 10, 10), 3}, {false, QDate(2027, 1, 5), 4}, {false, QDate(2026, 2, 28), 0},
        {true, QDate(2026, 3, 31), 1},  {true, QDate(2026, 2, 28), 1},  {true, QDate(2025, 12, 1), 1},
        {true, QDate(2025, 11, 30), 2}, {true, QDate(2025, 7, 15), 3},  {true, QDate(2025, 5, 31), 4},
        {true, QDate(2026, 4, 1), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expiry.toString().toStdString() + (c.expired ? " expired" : " expiry"));
        AgeingChoice choice{c.expired, QDate(2026, 3, 15), {3, 6, 9}};
        EXPECT_EQ(AgeingBucket(choice, c.expiry), c.bucket);
    }
    // A first limit of 0 keeps the as-on month alone in bucket 1.
    AgeingChoice zero{false, QDate(2026, 3, 15), {0, 2, 4}};
    EXPECT_EQ(AgeingBucket(zero, QDate(2026, 3, 31)), 1);
    EXPECT_EQ(AgeingBucket(zero, QDate(2026, 4, 1)), 2);
}

TEST_F(ExpiryReports, LimitsMustRise)
{
    struct Case {
        int limits[3];
        const char* fault;
    };
    // One fault is reported at a time, and the all-zero test comes first: 0, 0, 0 also fails to
    // rise from first to second but gets the general message. A single 0 in front is allowed.
    const Case cases[] = {
        {{0, 0, 0}, "Enter aging month conditions properly."},
        {{3, 3, 6}, "Second aging month should be more than first."},
        {{3, 6, 6}, "Third aging month should be more than second."},
        {{0, 1, 2}, nullptr},
        {{3, 6, 9}, nullptr},
    };
    for (const Case& c : cases) {
        const auto fault = AgeingLimitsFault(c.limits);
        EXPECT_EQ(fault ? Tx(fault->text) : QString(), c.fault ? Tx(c.fault) : QString());
    }
}

TEST_F(ExpiryReports, AgeingListsBatchesInStockInTheirBuckets)
{
    Stocked(2, "20/Mar/2026", 4);
    Stocked(3, "10/Jul/2026", 5);
    Stocked(4, "10/Oct/2026", 6);
    Stocked(5, "05/Jan/2027", 7);
    Stocked(6, "28/Feb/2026", 8);
    Stocked(7, "15/Jul/2025", 9);
    Stocked(8, "", 10);
    Stocked(9, "20/Mar/2026", 0);
    // Gives the bucket from 1 to 4 that holds the batch's stock, 0 for a row with no bucket filled
    // and -1 for no row. On the way it checks that the bucket holds the whole stock of the batch.
    const auto bucketOf = [](const std::vector<ExpiryRow>& rows, std::int32_t id) {
        for (const ExpiryRow& r : rows)
            if (r.prdEntId == id) {
                for (int b = 0; b < 4; ++b)
                    if (r.months[size_t(b)] != 0) {
                        EXPECT_DOUBLE_EQ(r.months[size_t(b)], r.stock);
                        return b + 1;
                    }
                return 0;
            }
        return -1;   // no row
    };
    // With the as-on month March 2026, batch 6 expired in February and is left out, while B1,
    // expiring in December, is 9 months ahead and just falls in bucket 3.
    const auto expiry = BuildExpiryAgeing(year(), kExpiryScope, {false, QDate(2026, 3, 15), {3, 6, 9}});
    EXPECT_EQ(bucketOf(expiry, 2), 1);
    EXPECT_EQ(bucketOf(expiry, 3), 2);
    EXPECT_EQ(bucketOf(expiry, 4), 3);
    EXPECT_EQ(bucketOf(expiry, 5), 4);
    EXPECT_EQ(bucketOf(expiry, 6), -1);
    EXPECT_EQ(bucketOf(expiry, 8), -1);   // no expiry: in no expiry report
    EXPECT_EQ(bucketOf(expiry, 9), -1);   // no stock
    EXPECT_EQ(bucketOf(expiry, kB1), 3);
    // Batch 2 expires in the as-on month and so is in both reports. Batch 7, of July 2025, is 8
    // months back and in bucket 3.
    const auto expired = BuildExpiryAgeing(year(), kExpiryScope, {true, QDate(2026, 3, 15), {3, 6, 9}});
    EXPECT_EQ(bucketOf(expired, 2), 1);
    EXPECT_EQ(bucketOf(expired, 6), 1);
    EXPECT_EQ(bucketOf(expired, 7), 3);
    EXPECT_EQ(bucketOf(expired, 8), -1);
    EXPECT_EQ(bucketOf(expired, kB1), -1);
    for (const ExpiryRow& r : expiry)
        if (r.prdEntId == kB1) {
            // Opening 10 plus purchase 20 less sale 7 is 23; the transfer of 5 only moves stock
            // between godowns, and bill W/1 of 2 has UpStk 0 and does not count. The rate 5 is the
            // purchase's, not the opening's 4.
            EXPECT_DOUBLE_EQ(r.stock, 23);
            EXPECT_DOUBLE_EQ(r.purRate, 5);
        }
    EXPECT_EQ(AgeingHeading(false), Tx("Medicine Expiry Report"));
    EXPECT_EQ(AgeingHeading(true), Tx("Medicine Expired Report"));
}

TEST_F(ExpiryReports, RangeListsStockRatesAndSupplier)
{
    Stocked(2, "10/Nov/2026", 4);
    // Both bounds are 1 December, yet B1 expiring on the 31st is found: the bounds count by month,
    // not by day.
    RangeChoice c{true, QDate(2025, 4, 30), QDate(2026, 12, 1), QDate(2026, 12, 1)};
    auto rows = BuildExpiryRange(year(), kExpiryScope, c);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].prdEntId, kB1);
    EXPECT_DOUBLE_EQ(rows[0].stock, 23);
    EXPECT_DOUBLE_EQ(rows[0].purRate, 5);
    // 7 is the rate of cash bill R/1; the 9 of W/1, which did not update stock, is not used.
    EXPECT_DOUBLE_EQ(rows[0].salRate, 7);
    EXPECT_EQ(rows[0].purActId, kAbc);
    // One bound alone is open at the other end; rows go by expiry.
    c.first = QDate();
    rows = BuildExpiryRange(year(), kExpiryScope, c);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].prdEntId, 2);
    EXPECT_EQ(rows[0].purActId, 0);   // only opening stock: no supplier
    // The as-on month alone.
    c = {false, QDate(2026, 11, 15), {}, {}};
    // With the flag false the two bounds stay empty and the as-on date picks the month: batch 2 of
    // 10 November is listed though it lies before the 15th.
    rows = BuildExpiryRange(year(), kExpiryScope, c);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].prdEntId, 2);
}

TEST_F(ExpiryReports, WindowsCheckAndPrintTheirRuns)
{
    RptMedExp age;
    age.txtAge1->setText(Tx("3"));
    age.txtAge2->setText(Tx("3"));
    age.txtAge3->setText(Tx("6"));
    // The box opens inside cmdOk_Click, so its expectation is queued before the click. The limits
    // 3, 3, 6 are refused and the click returns false.
    boxes.Expect(Tx("Second aging month should be more than first."));
    EXPECT_FALSE(age.cmdOk_Click());
    age.txtAge2->setText(Tx("6"));
    age.txtAge3->setText(Tx("9"));
    age.DTPDate->setDate(QDate(2026, 3, 15));
    age.optFile->setChecked(true);
    age.txtFileName->setText(Tx("ageing.txt"));
    ASSERT_TRUE(age.cmdOk_Click());
    const QString text = Text(report::DefaultTemplateFolder() + Tx("/output/ageing.txt"));
    EXPECT_TRUE(text.contains(Tx("Medicine Expiry Report")));
    EXPECT_TRUE(text.contains(Tx("PARACETAMOL 500")));
    EXPECT_NE(age.RunKey(), 0);

    RptMedExp1 range;
    // The range option with neither date ticked is refused; one ticked date is enough for the run
    // below, where B1 brings in its supplier.
    range.OptInRng->setChecked(true);
    boxes.Expect(Tx("Please enter date range."));
    EXPECT_FALSE(range.cmdOk_Click());
    range.chkEx1->setChecked(true);
    range.dtpEx1->setDate(QDate(2026, 12, 1));
    range.optFile->setChecked(true);
    range.txtFileName->setText(Tx("range.txt"));
    ASSERT_TRUE(range.cmdOk_Click());
    EXPECT_TRUE(Text(report::DefaultTemplateFolder() + Tx("/output/range.txt")).contains(Tx("ABC PHARMA")));
    // The two windows' runs share the table under their own keys.
    EXPECT_NE(range.RunKey(), age.RunKey());
}

TEST_F(ExpiryReports, DateWiseMovementDayByDay)
{
    master().Execute(Tx("insert into PrdMst (PrdId, NewId, PrdName, PrdCode, PrdUnit1Id) values (2, 1, 'ZINC 50', 'Z50', 1), "
                        "(3, 1, 'ASPIRIN 75', 'A75', 1)"));
    year().Execute(Tx("insert into OpStk (OpStkId, NewId, OldId, GdnId, LocId, DocId, PrdId, Qty, UnitId, BasQty, CostId) "
                      "values (5, 1, 1, 1, 1, 99, 2, 4, 1, 4, 1)"));
    MovementChoice c;
    c.products = {{kPara, Tx("PARACETAMOL 500")}, {2, Tx("ZINC 50")}, {3, Tx("ASPIRIN 75")}};
    c.start = QDate(2025, 4, 1);
    c.end = QDate(2025, 4, 30);
    const auto rows = BuildStkMnt(year(), master(), kExpiryScope, c);
    struct Want {
        std::int32_t prdId;
        QDate day;
        double op, rct, isu, cl;
    };
    // A row's closing is opening plus receipts less issues and becomes the product's next opening:
    // 10 + 20 - 0 = 30, then 30 - 7 = 23. Over all godowns the transfer of 20 April is both a
    // receipt and an issue of 5. ZINC, without movements, has one row on the start day with its
    // opening; ASPIRIN, without stock too, has none.
    const Want want[] = {
        {kPara, QDate(2025, 4, 10), 10, 20, 0, 30}, {kPara, QDate(2025, 4, 12), 30, 0, 7, 23},
        {kPara, QDate(2025, 4, 15), 23, 0, 1, 22},  {kPara, QDate(2025, 4, 20), 22, 5, 5, 22},
        {2, QDate(2025, 4, 1), 4, 0, 0, 4},
    };
    ASSERT_EQ(rows.size(), std::size(want));
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].prdId, want[i].prdId);
        EXPECT_EQ(rows[i].docDate, want[i].day);
        EXPECT_DOUBLE_EQ(rows[i].opQty, want[i].op);
        EXPECT_DOUBLE_EQ(rows[i].rctQty, want[i].rct);
        EXPECT_DOUBLE_EQ(rows[i].isuQty, want[i].isu);
        EXPECT_DOUBLE_EQ(rows[i].clStk, want[i].cl);
    }
    // One godown: its lines only, its position.
    c.gdnId = kStore2;
    c.products.resize(1);
    // In STORE2 the only line is the transfer in on 20 April, so the position starts at 0 and ends
    // at 5; the matching issue belongs to MAIN.
    const auto store = BuildStkMnt(year(), master(), kExpiryScope, c);
    ASSERT_EQ(store.size(), 1u);
    EXPECT_DOUBLE_EQ(store[0].opQty, 0);
    EXPECT_DOUBLE_EQ(store[0].clStk, 5);
    c.gdnName = Tx("STORE2");
    EXPECT_EQ(StkMntDateValues(c), Tx("From date : 01/04/2025  To Date : 30/04/2025  For Godown : STORE2"));
    // From a later start the days before it are in the first row's opening.
    c.gdnId = 0;
    c.start = QDate(2025, 4, 13);
    const auto later = BuildStkMnt(year(), master(), kExpiryScope, c);
    ASSERT_EQ(later.size(), 2u);
    EXPECT_EQ(later[0].docDate, QDate(2025, 4, 15));
    EXPECT_DOUBLE_EQ(later[0].opQty, 23);
    // One below the batch stock of 23, because the issue of 1 on 15 April is in the voucher lines
    // but moved no batch.
    EXPECT_DOUBLE_EQ(later[1].clStk, 22);
}

TEST_F(ExpiryReports, DateWiseMovementInTheProductsSecondUnit)
{
    // The lines are in STRIP; the report in BOX of 10 converts each day's sums and positions, and
    // a product without a third unit stays in its base unit.
    MovementChoice c;
    c.products = {{kPara, Tx("PARACETAMOL 500")}};
    c.start = QDate(2025, 4, 1);
    c.end = QDate(2025, 4, 30);
    struct Case {
        int unitNo;
        double op, rct, isu, cl;   // of 10/04, the first day
        double lastCl;             // of 20/04
    };
    // unitNo counts from 0, so 1 is the second unit: 10, 20 and 30 STRIP become 1, 2 and 3 BOX,
    // and the last closing of 22 becomes 2.2. With unitNo 2 the STRIP figures stay.
    const Case cases[] = {{1, 1, 2, 0, 3, 2.2}, {2, 10, 20, 0, 30, 22}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.unitNo);
        c.unitNo = k.unitNo;
        const auto rows = BuildStkMnt(year(), master(), kExpiryScope, c);
        ASSERT_EQ(rows.size(), 4u);
        EXPECT_EQ(rows[0].docDate, QDate(2025, 4, 10));
        EXPECT_DOUBLE_EQ(rows[0].opQty, k.op);
        EXPECT_DOUBLE_EQ(rows[0].rctQty, k.rct);
        EXPECT_DOUBLE_EQ(rows[0].isuQty, k.isu);
        EXPECT_DOUBLE_EQ(rows[0].clStk, k.cl);
        EXPECT_NEAR(rows[3].clStk, k.lastCl, 1e-9);
    }
}

TEST_F(ExpiryReports, DateWiseWindowWritesItsTextFile)
{
    rptStkMntDtPrd w;
    w.DTPFrDt->setDate(QDate(2025, 4, 20));
    w.DTPToDt->setDate(QDate(2025, 4, 10));
    boxes.Expect(Tx("Start Date should be less than end date"));
    EXPECT_FALSE(w.cmdOk_Click());
    w.DTPFrDt->setDate(QDate(2025, 4, 1));
    w.DTPToDt->setDate(QDate(2025, 4, 30));
    w.OptGdnSel->setChecked(true);
    // The dates are in order now, so the godown check comes up next: asking for one godown without
    // naming it is refused.
    boxes.Expect(Tx("Select Godown name."));
    EXPECT_FALSE(w.cmdOk_Click());
    w.OptGdnAll->setChecked(true);
    w.lvwProducts->topLevelItem(0)->setCheckState(0, Qt::Checked);
    w.optFile->setChecked(true);
    ASSERT_TRUE(w.cmdOk_Click());
    const QString text = Text(rptStkMntDtPrd::TextFile());
    EXPECT_TRUE(text.contains(Tx("From date : 01/04/2025  To Date : 30/04/2025  For All Godowns")));
    EXPECT_TRUE(text.contains(Tx("PARACETAMOL 500")));
    // That day has a stock-voucher line but no batch movement, so finding it shows that the report
    // reads the voucher lines.
    EXPECT_TRUE(text.contains(Tx("15/04/2025")));
}

TEST_F(ExpiryReports, StockLogShowsTheCompanysOwnRows)
{
    auto& log = App::state().cnStkLog;
    // The doubled quote is SQL escaping and stores the company name just as the fixture's
    // strCompName holds it. The second row differs in both NewId and CompName, so the test does
    // not tell which of them the window filters by.
    log.Execute(Tx("insert into StkLog (StkLogId, NewId, CompName, DocType, DocPref, DocNo, Party, BalQty, IssQty) values "
                   "(1, 1, 'Sai''s Medicals', 'SALE', 'R', 11, 'OURS LTD', 2, 5), "
                   "(2, 2, 'Other', 'SALE', 'R', 12, 'THEIRS LTD', 1, 3)"));
    RptStkLog w;
    w.optFile->setChecked(true);
    w.txtFileName->setText(Tx("stklog.txt"));
    ASSERT_TRUE(w.cmdOk_Click());
    const QString text = Text(report::DefaultTemplateFolder() + Tx("/output/stklog.txt"));
    EXPECT_TRUE(text.contains(Tx("OURS LTD")));
    EXPECT_FALSE(text.contains(Tx("THEIRS LTD")));
}
