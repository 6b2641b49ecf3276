// The bank stock statement: its rows in StkMnt, its rates raised by the margin, the landing
// rate's discounts, its checks and its fixed file.

#include "stock_fixture.h"

#include "lib/ReportConnections.h"
#include "platform/report/Report.h"
#include "platform/sys/ProgramFolder.h"
#include "reports/stock/StockPosition.h"
#include "reports/stockledger/StockTree.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

using namespace stocksum;

// Exercises the bank stock statement at two levels against the seeded May 2025 data. Some tests
// drive the window rptBnkStkSt through its controls; others hand a BnkChoice straight to
// BuildBnkRows or BnkRequest and check the result without a window. The expected figures follow
// from the fixture's few documents, so changing a quantity or rate there shifts the numbers here.
QString Bt(const char* text)
{
    return QString::fromUtf8(text);
}

// The chemist's May, its purchase line carrying the stockist and retail rates in Disc2.
class BankStock : public StockSumDb {
protected:
    void SetUp() override
    {
        StockSumDb::SetUp();
        // Non-zero values make a misreading visible: taken as a 4.50 % discount, 5.00 would drop
        // to 4.775 and a 10 % margin would give 5.2525 instead of 5.50. The base SetUp has to come
        // first, because it writes the purchase (DocId 92) updated here.
        year().Execute(QStringLiteral("update SPDet set Disc2Rate = 4.50, Disc2Val = 6.00 where SPId In (Select SPId "
                                      "from SP where DocId = 92)"));
    }

    BnkChoice Choice() const
    {
        BnkChoice c;
        c.from = QDate(2025, 5, 1);
        c.to = QDate(2025, 5, 31);
        // Both sub groups together cover the three products, so a test that counts fewer rows has
        // lost them to its own filter.
        c.subGroups = {kCough, kAnalgesic};
        return c;
    }

    std::map<std::int32_t, MovRow> Rows(const BnkChoice& c)
    {
        std::map<std::int32_t, MovRow> out;
        // A second row for the same product would replace the first, so the sizes compared in the
        // tests count distinct products.
        for (const MovRow& r : BuildBnkRows(year(), master(), {1, 1, c.gdnId, 1}, c))
            out[r.prdId] = r;
        return out;
    }
};

TEST_F(BankStock, StatesThePeriodAndValuesAtTheLandingRateWithTheMargin)
{
    QPointer<rptBnkStkSt> w = new rptBnkStkSt;
    EXPECT_EQ(w->windowTitle(), Bt("Bank Stock Statement"));
    EXPECT_FALSE(w->chSel->isChecked()) << "no group ticked at load";
    EXPECT_FALSE(w->FrVal->isEnabled());
    EXPECT_FALSE(w->txtRate->isEnabled());
    w->dtpStartDate->setDate(QDate(2025, 5, 1));
    w->dtpEndDate->setDate(QDate(2025, 5, 31));
    w->chSel->setChecked(true);
    w->chRate->setChecked(true);
    EXPECT_TRUE(w->txtRate->isEnabled());
    w->OptVal[4]->setChecked(true);
    EXPECT_EQ(w->OptVal[4]->text(), Bt("Last Revised Purchase Rate"));
    w->txtRate->setText(Bt("10"));
    w->optFile->setChecked(true);
    ASSERT_TRUE(w->cmdOk_Click());
    const std::int64_t key = w->property("lngBnkStkId").toLongLong();
    std::map<std::int32_t, std::vector<double>> rows;
    for (auto rs = work().OpenRecordset(QStringLiteral("Select PrdId, OpQty, RctQty, IsuQty, ClStk, Rate from StkMnt "
                                                       "where StkId = ?"),
                                        {qlonglong(key)});
         !rs.EOF_(); rs.MoveNext())
        rows[std::int32_t(rs[0].toInt())] = {rs[1].toDouble(), rs[2].toDouble(), rs[3].toDouble(), rs[4].toDouble(),
                                             rs[5].toDouble()};
    ASSERT_EQ(rows.size(), 3u);
    // Disc2 holds the line's other rates, never a discount: 5.00 raised by 10 %.
    EXPECT_EQ(rows[kPara][0], 100);
    // Purchase P/1 brings 50 in; 30 retail, 20 wholesale and 5 on challan go out, 55 together,
    // which leaves 100 + 50 - 55 = 95.
    EXPECT_EQ(rows[kPara][1], 50);
    EXPECT_EQ(rows[kPara][2], 55);
    EXPECT_EQ(rows[kPara][3], 95);
    EXPECT_NEAR(rows[kPara][4], 5.50, 1e-9);
    EXPECT_NEAR(rows[kSyrup][4], 22, 1e-9) << "no purchase: the opening rate, raised";
    EXPECT_NEAR(rows[kAspirin][4], 0, 1e-9);
    QFile file(sys::InProgramFolder(Bt("StockMVRpt.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // simplified() turns each run of white space into one space, so the checks don't depend on
    // column padding or line breaks. The expected texts must hold single spaces for the same
    // reason.
    const QString text = QString::fromUtf8(file.readAll()).simplified();
    EXPECT_TRUE(text.contains(Bt("Bank Stock Statement"))) << text.toStdString();
    EXPECT_TRUE(text.contains(Bt("Source of the Product/Supplier : All For All Godowns"))) << text.toStdString();
    EXPECT_TRUE(text.contains(Bt("522.50"))) << "95 x 5.50";
    w->close();
    EXPECT_EQ(Count(work(), QStringLiteral("Select count(*) from StkMnt")), 0);
    delete w;
}

TEST_F(BankStock, RatesAndMargins)
{
    struct Case {
        const char* what;
        int option;
        double margin;
        const char* disc3;   // an update of the purchase line, or nullptr
        double para, syrup;
    };
    // The margin is a percentage on the rate found: 5.00 less 5 % is 4.75, and 20 less 5 % is 19.
    // With Disc3 the discount comes off first: 5.00 - 0.50 = 4.50, then 10 % on top gives 4.95.
    // Under the purchase options a product without a purchase falls back on its opening rate, but
    // under last sales the unsold COUGH SYRUP gets 0.
    const std::vector<Case> cases{
        {"revised, margin 10", kLastRevisedPurchase, 10, nullptr, 5.50, 22},
        {"revised, margin -5", kLastRevisedPurchase, -5, nullptr, 4.75, 19},
        {"revised, no margin", kLastRevisedPurchase, 0, nullptr, 5.00, 20},
        {"revised, second discount 10 %", kLastRevisedPurchase, 10, "Disc3Rate = 10, Disc3Val = 25.00", 4.95, 22},
        {"revised, a line without quantity: the opening rate", kLastRevisedPurchase, 0,
         "Qty = 0, BasQty = 0", 4.00, 20},
        {"last purchase, margin 10", kLastPurchase, 10, nullptr, 5.50, 22},
        // The wholesale bill of 9.00; the retail bill (210) is not a sale here.
        {"last sales", kLastSales, 0, nullptr, 9.00, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.disc3)
            year().Execute(QStringLiteral("update SPDet set ") + Bt(c.disc3) +
                           QStringLiteral(" where SPId In (Select SPId from SP where DocId = 92)"));
        BnkChoice choice = Choice();
        choice.withRate = true;
        choice.rateOption = c.option;
        choice.margin = c.margin;
        auto rows = Rows(choice);
        EXPECT_NEAR(rows[kPara].rate, c.para, 1e-9);
        EXPECT_NEAR(rows[kSyrup].rate, c.syrup, 1e-9);
        // Restores each column that a case above alters, because the cases share one database. A
        // new case that changes another column needs it added here. The rate checks are EXPECT, so
        // a mismatch doesn't skip this step.
        if (c.disc3)
            year().Execute(QStringLiteral("update SPDet set Disc3Rate = 0, Disc3Val = 0, Qty = 50, BasQty = 50 where "
                                          "SPId In (Select SPId from SP where DocId = 92)"));
    }
}

TEST_F(BankStock, FiltersOnClosingStockAndCountsEveryProductForASource)
{
    // Only COUGH SYRUP is linked to the source, so the three rows counted below show that the
    // source doesn't choose the rows.
    master().Execute(QStringLiteral("insert into PrdSource (PrdId, ActId) values (?, ?)"), {kSyrup, kAbc});
    BnkChoice c = Choice();
    c.stockFilter = 0;
    EXPECT_EQ(Rows(c).size(), 1u) << "zero closing stock: ASPIRIN";
    c.stockFilter = 1;
    EXPECT_EQ(Rows(c).size(), 2u);
    c.stockFilter = 2;
    c.sourceActId = kAbc;
    c.sourceName = Bt("ABC PHARMA");
    EXPECT_EQ(Rows(c).size(), 3u) << "a source narrows the report, not the rows";
    EXPECT_EQ(BnkRequest(master(), 5, c).formulas.Value(Bt("PrdSource")),
              Bt("Source of the Product/Supplier : ABC PHARMA  For All Godowns"));
    EXPECT_EQ(BnkRequest(master(), 5, c).filter.conditions.size(), 2u);
}

TEST_F(BankStock, ChecksComeGodownFirst)
{
    struct Case {
        const char* what;
        std::function<void(rptBnkStkSt*)> set;
        const char* box;
        const char* fitted = nullptr;   // the box of a date fitted into the year before the checks
    };
    const std::vector<Case> cases{
        {"Selected godown left empty, dates reversed too",
         [](rptBnkStkSt* w) {
             // Two faults at once: only the godown message is expected, so that check has to come
             // before the date check and end the run.
             w->OptGdnSel->setChecked(true);
             w->dtpStartDate->setDate(QDate(2025, 5, 20));
             w->dtpEndDate->setDate(QDate(2025, 5, 10));
         },
         "Please select Godown"},
        {"dates reversed",
         [](rptBnkStkSt* w) {
             w->dtpStartDate->setDate(QDate(2025, 5, 20));
             w->dtpEndDate->setDate(QDate(2025, 5, 10));
         },
         "Start Date can not be greater than End Date"},
        {"end before the year, fitted into it first",
         [](rptBnkStkSt* w) {
             w->dtpStartDate->setDate(QDate(2025, 5, 20));
             // 01/03/2025 becomes 01/04/2025, which still lies before 20/05/2025, so the message
             // about reversed dates follows the one about fitting.
             w->dtpEndDate->setDate(QDate(2025, 3, 1));
         },
         "Start Date can not be greater than End Date",
         "Date is ealier than the selected financial year. 01-04-2025 will be assigned."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* w = new rptBnkStkSt;
        c.set(w);
        if (c.fitted)
            boxes.Expect(Bt(c.fitted));
        boxes.Expect(Bt(c.box));
        EXPECT_FALSE(w->cmdOk_Click());
        EXPECT_EQ(w->RunKey(), 0);
        delete w;
    }
}

TEST_F(BankStock, TheMarginIsTheNumberTheTextBeginsWith)
{
    rptBnkStkSt w;
    // Reading stops at the first character that can't belong to the number: "7/2" gives 7, not
    // 3.5, and an empty box counts as 0.
    const std::pair<const char*, double> cases[] = {{"", 0}, {"10", 10}, {"-5", -5}, {"+2.5", 2.5}, {"7/2", 7}, {".5", 0.5}};
    for (const auto& [text, margin] : cases) {
        w.txtRate->setText(Bt(text));
        EXPECT_DOUBLE_EQ(w.Choice().margin, margin) << text;
    }
}

} // namespace
