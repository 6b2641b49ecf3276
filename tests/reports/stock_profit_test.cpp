// The product-wise profit: its rows in PrdPrft in both modes, the list window "Ledger" with its
// totals and colours, its check of the dates and its runs' keys.

#include "stock_fixture.h"

#include "lib/ReportConnections.h"
#include "platform/report/Report.h"
#include "platform/sys/ProgramFolder.h"
#include "reports/stock/ProductProfit.h"
#include "reports/stockledger/StockTree.h"
#include "support/ScriptedDialogs.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using namespace stocksum;

// Checks the product-wise profit from the stored rows up to the list window and the report file.
// Mode 1 values opening stock, purchases and sales; mode 2 sets each sale against a cost rate.
// Tests of the form go through Open and RunScreen, which captures the list while its window is up,
// whereas tests of the rows use RunRows, which plans, writes and reads back a run without a form.
// Several tests enter extra vouchers first, because the order of rows and the running balance
// depend on dates and entry order.
QString Ft(const char* text)
{
    return QString::fromUtf8(text);
}

class ProductProfit : public StockSumDb {
protected:
    // Returns a form set to May 2025 with every group ticked. The caller owns it and has to delete
    // it.
    RptPrdWsePrft* Open()
    {
        auto* w = new RptPrdWsePrft;
        w->dtpStartDate->setDate(QDate(2025, 5, 1));
        w->dtpEndDate->setDate(QDate(2025, 5, 31));
        w->chSel->setChecked(true);
        return w;
    }
    // The rows of the list "Type|Particulars|Rec Qty|Rec Rate|Isu Qty|Isu Rate|Bal Qty|Profit".
    static QStringList Rows(const QTreeWidget* list)
    {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QStringList cells;
            // Columns 2 to 9 are the eight shown in the expected rows. An empty cell holds a
            // single blank, not an empty string, which is why the expected texts read "| |".
            for (int c = 2; c < 10; ++c)
                cells << list->topLevelItem(i)->text(c);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    // Runs "Screen" and takes the list's rows, heading and total's colour while it is up.
    struct Shown {
        // Values copied out of the list window, since the checks run after that window has closed
        // and its items can no longer be read.
        QStringList rows;
        QString heading, recRateHeader;
        QColor total;
        bool recQtyHidden = false;
    };
    // Drives one screen run from start to end. The form must already carry its dates and groups,
    // and the result can be checked at leisure once the window is gone.
    Shown RunScreen(RptPrdWsePrft* w)
    {
        Shown shown;
        ScriptedDialogs dialogs;
        // The handler is registered before cmdOk_Click, as the window comes up and is answered
        // within that call.
        dialogs.On<LVWPrdPrft>(Ft("LVWPrdPrft"), [&](LVWPrdPrft& list) {
            EXPECT_EQ(list.windowTitle(), Ft("Ledger"));
            shown.rows = Rows(list.lvwLedger);
            shown.heading = list.lblHdng->text();
            // Header 5 changes its wording with the mode, and column 4 is hidden in one of them,
            // so both are taken along with the rows.
            shown.recRateHeader = list.lvwLedger->headerItem()->text(5);
            shown.recQtyHidden = list.lvwLedger->isColumnHidden(4);
            // The last item is the total. For an empty list the index is -1 and the colour stays
            // invalid, so nothing is read from a missing item.
            const int last = list.lvwLedger->topLevelItemCount() - 1;
            if (last >= 0)
                shown.total = list.lvwLedger->topLevelItem(last)->foreground(9).color();
            // Closing the list from inside the handler ends the window and lets cmdOk_Click
            // return.
            list.cmdClose->click();
        });
        w->optScreen->setChecked(true);
        EXPECT_TRUE(w->cmdOk_Click());
        // Exactly one window may have been shown, so a second list or an unplanned dialog fails
        // here.
        EXPECT_EQ(dialogs.Shown(), QStringList{Ft("LVWPrdPrft")});
        return shown;
    }
    // The rows of a run of the choice, as written.
    std::vector<PrftRow> RunRows(const PrftChoice& choice)
    {
        // The plan is made from the year and master databases, and only the write that follows
        // touches the work database.
        const PrftPlan plan = PlanPrftRun(year(), master(), {1, 1, 0, 0}, choice);
        // The 0 says that no earlier run is to be replaced. The write returns the new key, which
        // the read takes straight away, so each call looks at its own rows only.
        return ReadPrftRun(work(), WritePrftRun(work(), year().Path(), master().Path(), 0, plan));
    }
};

TEST_F(ProductProfit, AllTransactionsValueTheOpeningPurchasesAndSales)
{
    QPointer<RptPrdWsePrft> w = Open();
    EXPECT_EQ(w->windowTitle(), Ft("Product Wise Profit"));
    EXPECT_TRUE(w->OptAll->isChecked());
    EXPECT_FALSE(w->FrRate->isEnabled());
    const Shown shown = RunScreen(w);
    EXPECT_EQ(shown.heading, Ft(" Product wise profit  From : 01/05/2025 To : 31/05/2025  "));
    // The last column accumulates within a product: opening 100 x 5 gives -500, the purchase 50 x
    // 5 brings -750, the sales 30 x 8 and 20 x 9 lift it to -510 and -330. With the syrup's 10 x
    // 20 = -200 the total is -530. The received totals leave out the opening, so the syrup shows
    // 0.00 and PARACETAMOL 50.00. The balance ends at 100, since purchases and sales alone move it
    // here.
    const QStringList want{
        Ft(" |SYRUPS| | | | | | "),
        Ft(" |COUGH| | | | | | "),
        Ft(" |COUGH SYRUP| | | | | | "),
        Ft("OPST|Opening Stock|10.00|20.00| | |10.00|-200.00"),
        Ft(" |Product Total|0.00| |0.00| | |-200.00"),
        Ft(" |Sub Group Total|0.00| |0.00| | |-200.00"),
        Ft(" |Main Group Total|0.00| |0.00| | |-200.00"),
        Ft(" | | | | | | | "),
        Ft(" |TABLETS| | | | | | "),
        Ft(" |ANALGESIC| | | | | | "),
        Ft(" |PARACETAMOL| | | | | | "),
        Ft("OPST|Opening Stock|100.00|5.00| | |100.00|-500.00"),
        Ft("PURC|ABC PHARMA|50.00|5.00| | |150.00|-750.00"),
        Ft("SALE|Cash Account| | |30.00|8.00|120.00|-510.00"),
        Ft("SALE|XYZ CHEMIST| | |20.00|9.00|100.00|-330.00"),
        Ft(" |Product Total|50.00| |50.00| | |-330.00"),
        Ft(" |Sub Group Total|50.00| |50.00| | |-330.00"),
        Ft(" |Main Group Total|50.00| |50.00| | |-330.00"),
        Ft(" | | | | | | | "),
        Ft(" | Total Profit| | | | | |-530.00"),
    };
    EXPECT_EQ(shown.rows, want);
    // A total below zero is red; the other tests show that zero and above are green.
    EXPECT_EQ(shown.total, QColor(Qt::red));
    EXPECT_EQ(shown.recRateHeader, Ft("Rec Rate"));
    EXPECT_FALSE(shown.recQtyHidden);

    // The rows' keys follow the order written; closing removes the run.
    const std::int64_t key = w->RunKey();
    // Five rows are stored, two for openings, one for the purchase and two for sales. The
    // headings, totals and blank rows of the list are made when it is filled and not kept in the
    // table.
    EXPECT_EQ(Count(work(), QStringLiteral("Select count(*) from PrdPrft where PrdPrftId = ?"), {qlonglong(key)}), 5);
    // Joins the run to itself and looks for two rows of one product where the lower TempId has the
    // later date. None may exist, so reading by TempId gives the dates in order.
    EXPECT_EQ(Count(work(), QStringLiteral("Select count(*) from PrdPrft a, PrdPrft b where a.PrdPrftId = ? And "
                                           "b.PrdPrftId = a.PrdPrftId And a.PrdId = b.PrdId And a.TempId < b.TempId "
                                           "And a.DocDate > b.DocDate"),
                    {qlonglong(key)}),
              0);
    w->close();
    EXPECT_EQ(Count(work(), QStringLiteral("Select count(*) from PrdPrft")), 0);
    delete w;
}

TEST_F(ProductProfit, ProfitAsPerSalesSetsEachSaleAgainstItsCost)
{
    QPointer<RptPrdWsePrft> w = Open();
    w->OptSale->setChecked(true);
    EXPECT_TRUE(w->FrRate->isEnabled());
    EXPECT_TRUE(w->OptPurRate->isChecked());
    const Shown shown = RunScreen(w);
    // Each sale earns its quantity times the margin: 30 x (8 - 5) = 90 and 20 x (9 - 5) = 80,
    // together 170. The balance starts from the opening 100 and falls by the sales alone, to 70
    // and 50, with the purchase of 50 not counted. COUGH SYRUP had no sale and is missing.
    const QStringList want{
        Ft(" |TABLETS| | | | | | "),
        Ft(" |ANALGESIC| | | | | | "),
        Ft(" |PARACETAMOL| | | | | | "),
        Ft("SALE|Cash Account|30.00|5.00|30.00|8.00|70.00|90.00"),
        Ft("SALE|XYZ CHEMIST|20.00|5.00|20.00|9.00|50.00|80.00"),
        Ft(" |Product Total|50.00| |50.00| | |170.00"),
        Ft(" |Sub Group Total|50.00| |50.00| | |170.00"),
        Ft(" |Main Group Total|50.00| |50.00| | |170.00"),
        Ft(" | | | | | | | "),
        Ft(" | Total Profit| | | | | |170.00"),
    };
    EXPECT_EQ(shown.rows, want);
    EXPECT_EQ(shown.total, QColor(0, 128, 0));
    // In this mode the column holds the cost of each sale, so its header changes. The received
    // quantity only repeats the issued one and its column is hidden, though the cells stay filled.
    EXPECT_EQ(shown.recRateHeader, Ft("Pur Rate"));
    EXPECT_TRUE(shown.recQtyHidden);
    delete w;
}

TEST_F(ProductProfit, CostRatesOfProfitAsPerSales)
{
    // The purchase line keeps the stockist and retail rates in Disc2, its second discount in Disc3.
    year().Execute(QStringLiteral("update SPDet set Disc2Rate = 4.50, Disc2Val = 6.00, Disc3Rate = 10, Disc3Val = 25 "
                                  "where SPId In (Select SPId from SP where DocId = 92)"));
    struct Case {
        const char* what;
        int option;
        double cost;
    };
    // The purchase of 50 strips was worth 250, so the revised rate is (250 - 25) / 50 = 4.50. The
    // master case shows the fallback: without a purchase rate in the master, the opening rate of
    // 4.00 is used.
    const Case cases[] = {
        {"last purchase", kPrftLastPurchase, 5.00},
        {"revised: 250 less the second discount 25, per strip", kPrftRevisedPurchase, 4.50},
        {"master: none, so the opening rate", kPrftMasterPurchase, 4.00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PrftChoice choice;
        choice.from = QDate(2025, 5, 1);
        choice.to = QDate(2025, 5, 31);
        choice.subGroups = {kAnalgesic};
        // Mode 2 is the profit as per sales; the rate option picks which cost each sale is set
        // against.
        choice.mode = 2;
        choice.rateOption = c.option;
        const std::vector<PrftRow> rows = RunRows(choice);
        // Two rows, one for each sale. The opening and the purchase get no row of their own in
        // this mode.
        ASSERT_EQ(rows.size(), 2u);
        // In mode 2 the stored profit field carries the cost rate, not an amount. The list works
        // out the profit from it, so the cost can be compared directly here.
        for (const PrftRow& r : rows)
            EXPECT_DOUBLE_EQ(r.profit, c.cost);
    }
}

TEST_F(ProductProfit, OpeningRateAtTheYearsFirstDayIsTheOpeningStocksOwn)
{
    PrftChoice choice;
    // The year's first day. From here the opening keeps its own rate of 4.00, whereas a run from 1
    // May values the same 100 strips at 5.00.
    choice.from = QDate(2025, 4, 1);
    choice.to = QDate(2025, 5, 31);
    choice.subGroups = {kAnalgesic};
    const std::vector<PrftRow> rows = RunRows(choice);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].docType, Ft("OPST"));
    EXPECT_DOUBLE_EQ(rows[0].rate, 4.00);
    // Opening stock counts as a cost, so its profit is negative: 100 x 4.00 gives -400.00.
    EXPECT_DOUBLE_EQ(rows[0].profit, -400.00);
    EXPECT_EQ(rows[0].docId, 84);
    EXPECT_EQ(rows[0].docUnitId, kStrip);
    // The opening row does not come from a numbered voucher, so -1 takes the place of the voucher
    // id that the other rows carry in trnId.
    EXPECT_EQ(rows[0].trnId, -1);
}

TEST_F(ProductProfit, ChecksAndTheEmptyRun)
{
    QPointer<RptPrdWsePrft> w = Open();
    w->dtpStartDate->setDate(QDate(2025, 5, 31));
    w->dtpEndDate->setDate(QDate(2025, 5, 1));
    boxes.Expect(Ft("Start Date should not be greater than end date"));
    EXPECT_FALSE(w->cmdOk_Click());
    // A key of 0 shows that the check stopped the form before it stored anything.
    EXPECT_EQ(w->RunKey(), 0);

    // No sub group ticked: a blank row and the total, 0.00 in green.
    w->dtpStartDate->setDate(QDate(2025, 5, 1));
    w->dtpEndDate->setDate(QDate(2025, 5, 31));
    w->chSel->setChecked(false);
    const Shown shown = RunScreen(w);
    EXPECT_EQ(shown.rows, (QStringList{Ft(" | | | | | | | "), Ft(" | Total Profit| | | | | |0.00")}));
    EXPECT_EQ(shown.total, QColor(0, 128, 0));

    // "File" writes the template's pages into PrdWsePrft.doc of the program folder.
    w->chSel->setChecked(true);
    w->optFile->setChecked(true);
    ASSERT_TRUE(w->cmdOk_Click());
    // The file is opened only after cmdOk_Click has returned, so the report has to be complete on
    // disk by then.
    QFile f(sys::InProgramFolder(Ft("PrdWsePrft.doc")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains(Ft("From date : 01/05/2025    To Date : 31/05/2025"))) << text.toStdString();
    // The same total as on the screen for the same month, which ties the file's figures to those
    // of the list.
    EXPECT_TRUE(text.contains(Ft("-530.00"))) << text.toStdString();
    delete w;
}

TEST_F(ProductProfit, SubGroupsEndWithTheirMainGroup)
{
    // One sub-group name under two main groups.
    work().Execute(QStringLiteral(
        "insert into PrdPrft (PrdPrftId, PrdId, PrdName, PrdSubGrp, PrdMnGrp, DocDate, DocNo, DocType, PartyName, OpQty, "
        "ClStk, RctQty, IsuQty, Rate, Profit, TrnId, DocId, MdlId) values "
        "(77, 1, 'A', 'GENERAL', 'ONE', '2025-05-02', 'S 1', 'SALE', 'X', 0, -2, 0, 2, 10, 20, 1, 93, 0), "
        "(77, 2, 'B', 'GENERAL', 'TWO', '2025-05-03', 'S 2', 'SALE', 'X', 0, -1, 0, 1, 5, 5, 2, 93, 0)"));
    QStringList totals;
    // Keeps only the total rows, with the text from cell 3 and the amount from cell 9. "Total
    // Profit" is caught as well and keeps its leading blank.
    for (const PrftListRow& r : PrftListRows(work(), 77, 1))
        if (r.cells[3].contains(Ft("Total")))
            totals << r.cells[3] + QLatin1Char('|') + r.cells[9];
    // A change of main group has to close the sub group too, even though its name stays the same.
    // If only the name were compared, GENERAL would run on and total 20 + 5 = 25 instead of 20 and
    // 5 apart.
    const QStringList want{Ft("Product Total|20.00"),    Ft("Sub Group Total|20.00"), Ft("Main Group Total|20.00"),
                           Ft("Product Total|5.00"),     Ft("Sub Group Total|5.00"),  Ft("Main Group Total|5.00"),
                           Ft(" Total Profit|25.00")};
    EXPECT_EQ(totals, want);
}

} // namespace

namespace {

// Documents entered out of their dates' order (a purchase keyed in after the sales it came
// before, two on one day) and a second product: each product's rows follow its own dates, the
// documents of a day in the order entered, the products in the run's order, each row's
// balance the opening plus every row before it.
TEST_F(ProductProfit, RowsFollowTheirDatesWhateverTheOrderEnteredAndCarryTheBalance)
{
    // Entered on purpose in a different order from the dates: the vouchers of 2 and 3 May come
    // after those of 12 May. On 12 May the purchase is entered before the sale and must stay ahead
    // of it.
    Trade(92, "P", 2, QDate(2025, 5, 12), kAbc, kMain, {{kPara, 15, kStrip, 5, 0, 15, 5}});
    Trade(93, "W", 2, QDate(2025, 5, 12), kXyz, kMain, {{kPara, 4, kStrip, 9, 0, 4, 9}});
    Trade(93, "W", 3, QDate(2025, 5, 2), kXyz, kMain, {{kSyrup, 3, kBtl, 30, 0, 3, 30}});
    Trade(92, "P", 3, QDate(2025, 5, 3), kAbc, kMain, {{kPara, 7, kStrip, 5, 0, 7, 5}, {kSyrup, 2, kBtl, 20, 0, 2, 20}});
    PrftChoice choice;
    choice.from = QDate(2025, 5, 1);
    choice.to = QDate(2025, 5, 31);
    choice.subGroups = {kAnalgesic, kCough};
    const std::vector<PrftRow> rows = RunRows(choice);
    struct Want {
        std::int32_t prdId;
        const char* type;
        const char* date;
        double clStk;
    };
    // PARACETAMOL runs 100 + 50 + 7 - 30 + 15 - 4 - 20 = 118, and the syrup starts afresh at its
    // own opening: 10 - 3 + 2 = 9. If the balance followed the entry order, the rows between would
    // differ although the last figure stayed the same.
    const Want want[] = {
        {kPara, "OPST", "2025-05-01", 100},  {kPara, "PURC", "2025-05-01", 150}, {kPara, "PURC", "2025-05-03", 157},
        {kPara, "SALE", "2025-05-10", 127},  {kPara, "PURC", "2025-05-12", 142}, {kPara, "SALE", "2025-05-12", 138},
        {kPara, "SALE", "2025-05-15", 118},  {kSyrup, "OPST", "2025-05-01", 10}, {kSyrup, "SALE", "2025-05-02", 7},
        {kSyrup, "PURC", "2025-05-03", 9},
    };
    // An ASSERT, since the loop indexes want by the position in rows and must not start when the
    // lengths differ.
    ASSERT_EQ(rows.size(), std::size(want));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "row " << i);
        EXPECT_EQ(rows[i].prdId, want[i].prdId);
        EXPECT_EQ(rows[i].docType, Ft(want[i].type));
        EXPECT_EQ(rows[i].docDate, QDate::fromString(Ft(want[i].date), Qt::ISODate));
        EXPECT_DOUBLE_EQ(rows[i].clStk, want[i].clStk);
    }
}

} // namespace

namespace {

// The lines' ids far apart (a year whose lines were renumbered or merged in): each row keeps
// its balance, in both modes.
TEST_F(ProductProfit, BalancesHoldWhenTheLinesIdsLieFarApart)
{
    // Two vouchers with a line for each product, so the lines of one voucher belong to different
    // balances, and both modes have rows for both products.
    Trade(92, "P", 3, QDate(2025, 5, 3), kAbc, kMain, {{kPara, 7, kStrip, 5, 0, 7, 5}, {kSyrup, 2, kBtl, 20, 0, 2, 20}});
    Trade(93, "W", 3, QDate(2025, 5, 2), kXyz, kMain, {{kSyrup, 3, kBtl, 30, 0, 3, 30}, {kPara, 4, kStrip, 9, 0, 4, 9}});
    for (const int mode : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        PrftChoice choice;
        choice.from = QDate(2025, 5, 1);
        choice.to = QDate(2025, 5, 31);
        choice.subGroups = {kAnalgesic, kCough};
        choice.mode = mode;
        // Makes a fresh run at each call, so calling it before and after the change of ids
        // compares two complete calculations. The pairs carry the voucher's id with the balance,
        // so a swap of rows shows too.
        const auto balances = [&] {
            std::vector<std::pair<std::int64_t, double>> out;
            for (const PrftRow& r : RunRows(choice))
                out.emplace_back(r.trnId, r.clStk);
            return out;
        };
        const auto before = balances();
        // Guards against comparing two empty or nearly empty lists. Mode 2 gives the fewest rows,
        // the four sale lines: three of PARACETAMOL and one of the syrup.
        ASSERT_GE(before.size(), 4u);
        // Lifts the two lowest line ids by four thousand million, past the range of a signed
        // 32-bit number and past the other lines. Ids cut to 32 bits, or balances that relied on
        // ids lying close together, would change the result.
        year().Execute(QStringLiteral("Update SF2 Set SF2Id = SF2Id + 4000000000 Where SF2Id In (Select SF2Id From SF2 "
                                      "Order By SF2Id Limit 2)"));
        EXPECT_EQ(balances(), before);
        // Puts the two ids back, so that mode 2 starts from the same data as mode 1 did.
        year().Execute(QStringLiteral("Update SF2 Set SF2Id = SF2Id - 4000000000 Where SF2Id > 4000000000"));
    }
}

} // namespace

namespace {

// Each line's row carries its own voucher: the voucher number after its prefix (a missing
// prefix left blank), the party's name ("" for a party the master lacks or that belongs to
// another company), the voucher's id as TrnId, its type, unit, rate, quantities, profit and
// the balance after it; two lines of one product in one voucher each keep their own row, in
// the voucher's order. In both modes.
TEST_F(ProductProfit, EachLineRowCarriesItsVoucherPartyAndBalance)
{
    // The account exists but belongs to company 2, while the run is made for company 1, so its
    // name must not appear on the voucher that uses it.
    master().Execute(QStringLiteral("insert into ActMst (ActId, NewId, ActName, ActGrpId, ActUsrCode1) values "
                                    "(78, 2, 'OTHER COMPANY', 4, 'C78')"));
    // Two lines of the same product in one voucher, with different quantities and rates, so a run
    // that merged them or swapped them would be noticed.
    Trade(93, "W", 2, QDate(2025, 5, 16), 77, kMain, {{kPara, 4, kStrip, 9, 0, 4, 9}, {kPara, 6, kStrip, 10, 0, 6, 10}});
    Trade(93, "W", 3, QDate(2025, 5, 17), 78, kMain, {{kPara, 1, kStrip, 11, 0, 1, 11}});
    // Without a prefix the number is still joined with its blank, so the expected text is " 3" and
    // not "3".
    year().Execute(QStringLiteral("Update SF1 Set DocPrefix = Null Where DocId = 93 And DocNo = 3"));
    // Count is used here to read a single value: the query selects the id itself. The ids are
    // looked up because the fixture assigns them.
    const auto voucher = [&](int docId, int no) {
        return Count(year(), QStringLiteral("Select SF1Id from SF1 where DocId = ? And DocNo = ?"), {docId, no});
    };
    struct Want {
        const char *type, *docNo, *party;
        std::int64_t trnId;
        std::int32_t docId;
        double rct, isu, rate, profit, clStk;
    };
    for (const int mode : {1, 2}) {
        // In mode 1 profit is the line's own signed value, -(50 x 5) = -250 for the purchase and
        // 30 x 8 = 240 for the first sale; the running sum appears only in the list. In mode 2 the
        // received quantity equals the issued one and profit holds the cost rate. The balances
        // differ by the purchase of 50: 89 at the end of mode 1 and 39 in mode 2.
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        // Mode 2 lists the sales alone, each at the cost rate 5, the balance falling by each.
        const std::vector<Want> want =
            mode == 1 ? std::vector<Want>{{"PURC", "P 1", "ABC PHARMA", voucher(92, 1), 92, 50, 0, 5, -250, 150},
                                          {"SALE", "R 1", "Cash Account", voucher(210, 1), 210, 0, 30, 8, 240, 120},
                                          {"SALE", "W 1", "XYZ CHEMIST", voucher(93, 1), 93, 0, 20, 9, 180, 100},
                                          {"SALE", "W 2", "", voucher(93, 2), 93, 0, 4, 9, 36, 96},
                                          {"SALE", "W 2", "", voucher(93, 2), 93, 0, 6, 10, 60, 90},
                                          {"SALE", " 3", "", voucher(93, 3), 93, 0, 1, 11, 11, 89}}
                      : std::vector<Want>{{"SALE", "R 1", "Cash Account", voucher(210, 1), 210, 30, 30, 8, 5, 70},
                                          {"SALE", "W 1", "XYZ CHEMIST", voucher(93, 1), 93, 20, 20, 9, 5, 50},
                                          {"SALE", "W 2", "", voucher(93, 2), 93, 4, 4, 9, 5, 46},
                                          {"SALE", "W 2", "", voucher(93, 2), 93, 6, 6, 10, 5, 40},
                                          {"SALE", " 3", "", voucher(93, 3), 93, 1, 1, 11, 5, 39}};
        PrftChoice choice;
        choice.from = QDate(2025, 5, 1);
        choice.to = QDate(2025, 5, 31);
        choice.subGroups = {kAnalgesic};
        choice.mode = mode;
        std::vector<PrftRow> rows = RunRows(choice);
        // Only mode 1 starts with an opening row. It belongs to no voucher, so it is checked for
        // its type and taken off, and the rest then lines up with want.
        if (mode == 1) {
            ASSERT_FALSE(rows.empty());
            EXPECT_EQ(rows[0].docType, Ft("OPST"));
            rows.erase(rows.begin());
        }
        ASSERT_EQ(rows.size(), want.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "row " << i);
            const PrftRow& r = rows[i];
            const Want& w = want[i];
            EXPECT_EQ(r.prdId, kPara);
            EXPECT_EQ(r.prdName, Ft("PARACETAMOL"));
            EXPECT_EQ(r.docType, Ft(w.type));
            EXPECT_EQ(r.docNo, Ft(w.docNo));
            EXPECT_EQ(r.partyName, Ft(w.party));
            EXPECT_EQ(r.trnId, w.trnId);
            EXPECT_EQ(r.docId, w.docId);
            EXPECT_EQ(r.docUnitId, kStrip);
            EXPECT_EQ(r.unit, Ft("STRIP"));
            // The opening quantity is the same 100 on every row of the product and does not move
            // along with the balance, which is kept in clStk.
            EXPECT_DOUBLE_EQ(r.opQty, 100);
            EXPECT_DOUBLE_EQ(r.rctQty, w.rct);
            EXPECT_DOUBLE_EQ(r.isuQty, w.isu);
            EXPECT_DOUBLE_EQ(r.rate, w.rate);
            EXPECT_DOUBLE_EQ(r.profit, w.profit);
            EXPECT_DOUBLE_EQ(r.clStk, w.clStk);
        }
    }
}

} // namespace
