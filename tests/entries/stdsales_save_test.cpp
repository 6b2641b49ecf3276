// The standard sales bill and delivery challan without a window: line and footer rules, the
// checks before a save, the save with its rows, load, edit and delete, and the challan a bill
// is made from.

#include "entries/document/BillWiseStep.h"
#include "entries/stdsales/StdPull.h"
#include "platform/db/Transaction.h"
#include "stdsales_fixture.h"
#include "support/Atomicity.h"
#include "support/OtherComputerSave.h"
#include "support/Windows.h"

#include <QDialog>
#include <QPushButton>

#include <memory>

#include <gtest/gtest.h>

using namespace entries;

namespace {

// Calls the rules, saves, loads, pulls and deletes of the standard bill and challan directly and
// reads the written rows back as text. Documents are built by applying cell values to a line and
// then totalling; a credit bill can also carry the rows of the bill-wise window, which a test
// closes by clicking its button. The keys that a save returns go back in for a later edit or
// delete. A challan's id travels in the header of the bill made from it and locks the challan
// until that bill is deleted. The last fixture repeats saves and a delete with a failure or a kill
// at successive statements.
StdOptions Options(StdForm form, int taxPlace = kTaxOnLines)
{
    StdOptions o;
    o.form = form;
    o.taxPlace = taxPlace;
    return o;
}

} // namespace

// Builders for unsaved documents with their totals worked out. Several tests count whole tables or
// read the first row without a condition, so they depend on a year file that starts without
// documents.
class StdSalesSave : public StdSalesDb {
protected:
    // Bill SB/no: five gauze rolls, 10 % off, VAT 5 % on the line, 2 % off the bill.
    SalesBill Bill(std::int32_t no = 1, bool cash = false)
    {
        const StdOptions o = Options(StdForm::Bill);
        SalesLine l = Gauze();
        // The tax type is set before the rate is typed, because StdApplyCell refuses a tax rate on
        // a line whose taxCode is 0.
        l.taxCode = 1;
        l.taxType = QStringLiteral("VAT");
        EXPECT_TRUE(StdApplyCell(l, StdCell::Qty, 5, o));
        EXPECT_TRUE(StdApplyCell(l, StdCell::DiscRate, 10, o));
        EXPECT_TRUE(StdApplyCell(l, StdCell::TaxRate, 5, o));
        SalesBill b = Doc(QStringLiteral("SB"), no, {l});
        b.header.cash = cash;
        b.footer.Box(kChgDiscRate) = 2;
        // chgBox names the box that was typed, so the totals work out its partner: here the rate 2
        // gives the value 3.78, in Challan the value 12 gives the rate 10.
        b.footer.chgBox = kChgDiscRate;
        StdCalcTotals(b, o, CompanyRounding());
        return b;
    }

    // The party's side settled in the bill-wise window, closed with "&Save && Close".
    std::optional<BillWiseRows> SettleParty(const SalesBill& b)
    {
        // The window is modal and GatherBillWise does not return until it closes, so the click has
        // to be arranged before the call.
        testsupport::WhenModalShows([](QDialog* adj) {
            ASSERT_TRUE(adj);
            QPushButton* close = adj->findChild<QPushButton*>(QStringLiteral("CmdSaveClose"));
            ASSERT_TRUE(close);
            close->click();
        });
        // A new bill has no voucher, so the key takes 0 as its file1Id. The edit test passes the
        // saved file1Id, false and the earlier party instead.
        return GatherBillWise({StdBillWiseKey(b, kParty, 0), true, 0});
    }

    lib::Result<SalesBillKeys> SaveCredit(SalesBill& b, const SalesBillKeys& keys = {})
    {
        const std::optional<BillWiseRows> rows = SettleParty(b);
        EXPECT_TRUE(rows);
        // If the window gave no rows, the EXPECT above has recorded the failure and a null pointer
        // is passed, so the empty optional is not dereferenced.
        return SaveSalesBill(b, keys, Options(StdForm::Bill), rows ? &*rows : nullptr);
    }

    // Challan DC/no: three gauze rolls at 40.00 with 12.00 off.
    SalesBill Challan(std::int32_t no = 4)
    {
        const StdOptions o = Options(StdForm::Challan);
        SalesLine l = Gauze();
        EXPECT_TRUE(StdApplyCell(l, StdCell::Qty, 3, o));
        SalesBill dc = Doc(QStringLiteral("DC"), no, {l});
        // 12.00 off a gross of 120.00, which the totals turn into a rate of 10 % and a net of
        // 108.00.
        dc.footer.Box(kChgDiscVal) = 12;
        dc.footer.chgBox = kChgDiscVal;
        StdCalcTotals(dc, o, CompanyRounding());
        return dc;
    }

    // A bill SB/no made from the challan: its line, the challan held, no stock moved.
    SalesBill BillOfChallan(std::int32_t challanId, std::int32_t no = 2)
    {
        SalesLine l = Gauze();
        StdApplyCell(l, StdCell::Qty, 3, Options(StdForm::Bill));
        SalesBill b = Doc(QStringLiteral("SB"), no, {l});
        b.header.cash = true;
        b.header.dcNo = QStringLiteral(" dc4 ");
        b.header.dcgrn = challanId;
        // The goods left with the challan. With this flag the save stores UpStk 2 instead of 1 and
        // writes no SF1 row, so the stock is not moved twice.
        b.header.dontUpdateStock = true;
        StdCalcTotals(b, Options(StdForm::Bill), CompanyRounding());
        return b;
    }
};

TEST_F(StdSalesSave, TheLineAndFooterRulesGiveTheBillsFigures)
{
    const SalesBill b = Bill();
    const SalesLine& l = b.lines.at(0);
    // The tax is taken after the discount: 5 x 40.00 = 200.00, 10 % off is 20.00, 5 % of the
    // remaining 180.00 is 9.00, and the line comes to 189.00.
    EXPECT_DOUBLE_EQ(l.amount, 200.00);
    EXPECT_DOUBLE_EQ(l.discVal, 20.00);
    EXPECT_DOUBLE_EQ(l.sTaxVal, 9.00);
    EXPECT_DOUBLE_EQ(l.totAmt, 189.00);
    EXPECT_DOUBLE_EQ(b.footer.gross, 189.00);
    // 2 % of 189.00 is 3.78, which leaves 185.22. The company rounds up to the next 0.10 and not
    // to the nearest, so the net is 185.30 and the round-off 0.08.
    EXPECT_DOUBLE_EQ(b.footer.Box(kChgDiscVal), 3.78);
    EXPECT_DOUBLE_EQ(b.footer.net, 185.22);
    EXPECT_DOUBLE_EQ(b.footer.rndNet, 185.30);
    EXPECT_DOUBLE_EQ(b.footer.round, 0.08);
}

TEST_F(StdSalesSave, TheWindowsOptionsComeFromItsFormDefRow)
{
    // Position 4 of Ext1 places the tax, with 2 for the lines and 1 for the footer; position 5 is
    // the free quantity option. The row of zeros counts as not set and gives the footer and option
    // 1.
    struct Case {
        const char* ext1;
        bool set;
        int taxPlace;
        int freeQty;
    } cases[] = {{"00021", true, kTaxOnLines, 1}, {"00012", true, kTaxInFooter, 2}, {"00000", false, kTaxInFooter, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ext1);
        App::state().cnSetting.Execute(QStringLiteral("update FormDef set Ext1 = ? where FormDefId = 300"),
                                       {QString::fromLatin1(c.ext1)});
        // Starts as the opposite of what is expected, so a call that leaves the flag untouched
        // fails.
        bool set = !c.set;
        const StdOptions o = ReadStdOptions(StdForm::Bill, &set);
        EXPECT_EQ(set, c.set);
        EXPECT_EQ(o.taxPlace, c.taxPlace);
        EXPECT_EQ(o.freeQtyOpt, c.freeQty);
    }
}

TEST(StdSalesRules, ACellRefusesOrRecomputesTheLine)
{
    // Each row applies one cell to the same starting line. Typing an amount of 250 gives the rate
    // 250 / 5 = 50, then 25.00 off and 5 % of 225.00 = 11.25, so the total is 236.25.
    struct Case {
        const char* name;
        StdForm form;
        int taxPlace;
        StdCell cell;
        double value;
        // When this is false, the figures that follow are those of the starting line: a refused
        // value must leave the line as it was.
        bool accepted;
        // A challan at rate 0 gets amount, discount and total 0 but keeps its old tax value of 9,
        // since its lines do not work out a tax. With the tax in the footer or a godown per line,
        // the tax value becomes 0 while the rate stays 5.
        double rate, amount, discRate, discVal, taxRate, taxVal, total;
    } cases[] = {
        // A line of 5 at 40.00, 10 % off, VAT 5 %: 200.00 - 20.00 + 9.00.
        {"quantity 0 refused", StdForm::Bill, kTaxOnLines, StdCell::Qty, 0, false, 40, 200, 10, 20, 5, 9, 189},
        {"rate below 0 refused", StdForm::Bill, kTaxOnLines, StdCell::Rate, -1, false, 40, 200, 10, 20, 5, 9, 189},
        {"amount gives the rate", StdForm::Bill, kTaxOnLines, StdCell::Amount, 250, true, 50, 250, 10, 25, 5, 11.25, 236.25},
        {"discount value gives its rate", StdForm::Bill, kTaxOnLines, StdCell::DiscVal, 50, true, 40, 200, 25, 50, 5, 7.5,
         157.5},
        {"tax value gives its rate", StdForm::Bill, kTaxOnLines, StdCell::TaxVal, 18, true, 40, 200, 10, 20, 10, 18, 198},
        {"tax in the footer: no line tax", StdForm::Bill, kTaxInFooter, StdCell::Qty, 5, true, 40, 200, 10, 20, 5, 0, 180},
        {"godown per line: no line tax", StdForm::BillDG, kTaxOnLines, StdCell::Rate, 40, true, 40, 200, 10, 20, 5, 0, 180},
        {"challan: any rate, no discount", StdForm::Challan, kTaxOnLines, StdCell::Rate, 0, true, 0, 0, 10, 0, 5, 9, 0},
        {"challan: no discount column", StdForm::Challan, kTaxOnLines, StdCell::DiscRate, 5, false, 40, 200, 10, 20, 5, 9,
         189},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SalesLine l;
        l.prdId = 1;
        // The starting figures are set by hand, not calculated, so that each row tests the one
        // call alone.
        l.qty = 5;
        l.rate = 40;
        l.amount = 200;
        l.discRate = 10;
        l.discVal = 20;
        l.taxCode = 1;
        l.sTaxRate = 5;
        l.sTaxVal = 9;
        l.totAmt = 189;
        StdOptions o;
        o.form = c.form;
        o.taxPlace = c.taxPlace;
        EXPECT_EQ(StdApplyCell(l, c.cell, c.value, o), c.accepted);
        EXPECT_DOUBLE_EQ(l.rate, c.rate);
        EXPECT_DOUBLE_EQ(l.amount, c.amount);
        EXPECT_DOUBLE_EQ(l.discRate, c.discRate);
        EXPECT_DOUBLE_EQ(l.discVal, c.discVal);
        EXPECT_DOUBLE_EQ(l.sTaxRate, c.taxRate);
        EXPECT_DOUBLE_EQ(l.sTaxVal, c.taxVal);
        EXPECT_DOUBLE_EQ(l.totAmt, c.total);
    }
}

TEST(StdSalesRules, AValueOverABaseOfZeroLeavesItsRateAndATaxNeedsItsType)
{
    const StdOptions o = Options(StdForm::Bill);
    SalesLine l;
    l.prdId = 1;
    l.qty = 5;
    l.rate = 40;
    l.taxCode = 1;
    // The amount has to be worked out first, here 200.00, because the discount rate is found by
    // dividing by it.
    StdLineAmounts(l, o);
    ASSERT_TRUE(StdApplyCell(l, StdCell::DiscVal, 200, o));   // the whole amount off
    EXPECT_DOUBLE_EQ(l.discRate, 100);
    // With the whole amount off, the base for the tax is 0 and no rate can be derived from it. The
    // rate stays 0, but the 3.00 typed still counts, so the total is 200 - 200 + 3.
    ASSERT_TRUE(StdApplyCell(l, StdCell::TaxVal, 3, o));
    EXPECT_DOUBLE_EQ(l.sTaxRate, 0);
    EXPECT_DOUBLE_EQ(l.totAmt, 3);

    l.taxCode = 0;
    std::optional<lib::Refusal> box;
    // The reason comes back through the last argument, which earlier calls leave out.
    EXPECT_FALSE(StdApplyCell(l, StdCell::TaxRate, 5, o, &box));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, "Please select the tax type.");
}

TEST(StdSalesRules, TheFooterTaxCountsInTheNetWhereTheTaxIsNotOnTheLines)
{
    // 100.00 less 10 % is 90.00, and 10 % tax on that is 9.00. The tax box is worked out in all
    // three cases, but with the tax on the lines the net stays at 90.00 instead of 99.00.
    struct Case {
        StdForm form;
        int taxPlace;
        double net;
    } cases[] = {{StdForm::Bill, kTaxOnLines, 90}, {StdForm::Bill, kTaxInFooter, 99}, {StdForm::BillDG, kTaxOnLines, 99}};
    for (const Case& c : cases) {
        // Form and tax place are packed into one number, so the trace identifies the case.
        SCOPED_TRACE(int(c.form) * 10 + c.taxPlace);
        SalesBill b;
        SalesLine l;
        l.prdId = 1;
        l.totAmt = 100;
        b.lines = {l};
        b.footer.Box(kChgDiscRate) = 10;
        b.footer.Box(kChgSTaxRate) = 10;
        // An empty rounding rule leaves the net as it is, so the round-off expected below is 0.
        StdCalcTotals(b, Options(c.form, c.taxPlace), {});
        EXPECT_DOUBLE_EQ(b.footer.Box(kChgSTaxVal), 9);
        EXPECT_DOUBLE_EQ(b.footer.rndNet, c.net);
        EXPECT_DOUBLE_EQ(b.footer.round, 0);
    }
}

TEST_F(StdSalesSave, TheChecksStopAtTheFirstFault)
{
    // This challan is posted to account 1, not to the bill's party 31, which is the mismatch the
    // third case needs.
    const std::int32_t cashChallan = 77;
    year().Execute(QStringLiteral("insert into SP (SPId, DocId, NewId, OldId, DocPref, DocNo, DocDate, Act1Id) values "
                                  "(?, 10, 1, 1, 'DC', 9, '2025-06-01', 1)"),
                   {cashChallan});
    struct Case {
        const char* text;
        // The first fault also removes the lines, yet the party's message is expected: the order
        // of the checks is tested along with their texts.
        std::function<void(SalesBill&)> fault;
    } cases[] = {
        {"Please select the party.", [](SalesBill& b) { b.header.partyId = 0; b.lines.clear(); }},
        {"Please enter the document number.", [](SalesBill& b) { b.header.docNo = 0; }},
        {"Party Name is not matching with party of DC.", [&](SalesBill& b) { b.header.dcgrn = cashChallan; }},
        {"Please select at least one product.", [](SalesBill& b) { b.lines.clear(); }},
        {"Total Amount can not be zero.", [](SalesBill& b) { b.lines.at(0).totAmt = 0; }},
        {"The gross value of voucher is zero.", [](SalesBill& b) { b.footer.gross = 0; }},
        {"The net value is zero.", [](SalesBill& b) { b.footer.rndNet = -1; }},
        {"The due date should be greather than or equal to document date", [](SalesBill& b) { b.header.dueDays = -1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh bill for each case, so one fault cannot carry over into the next.
        SalesBill b = Bill();
        c.fault(b);
        // ValidateSalesBill is handed the challan's account, so the test looks it up as a caller
        // has to; 0 stands for no challan.
        const std::int32_t challanActId =
            b.header.dcgrn > 0 ? std::int32_t(Row(QStringLiteral("select Act1Id from SP where SPId = ?"), {b.header.dcgrn}).toInt())
                               : 0;
        const std::optional<lib::Refusal> r = ValidateSalesBill(b, challanActId);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->text, c.text);
    }
    SalesBill b = Bill();
    // The check also fills in the due date from the days: 12 June plus 15 days is 27 June.
    b.header.dueDays = 15;
    EXPECT_FALSE(ValidateSalesBill(b, 0));
    EXPECT_EQ(b.header.dueDate, QDate(2025, 6, 27));
}

TEST_F(StdSalesSave, ACreditBillWritesItsRowsVoucherLinksAndBillWiseItem)
{
    SalesBill b = Bill();
    const lib::Result<SalesBillKeys> saved = SaveCredit(b);
    ASSERT_TRUE(saved) << saved.refusal().text.toStdString();
    // Grp1Id 4 is the debtors' group, and UpStk 1 marks a bill that moves stock itself. Values
    // joined inside the SQL show a real with its decimals, as in 5.0, while a single column read
    // through Row gives plain 6 or 3 further down.
    EXPECT_EQ(Row(QStringLiteral("select DocId || '|' || DocPref || DocNo || '|' || Act1Id || '|' || Grp1Id || '|' || "
                                 "Act2Id || '|' || CNTId || '|' || DiscVal || '|' || RoundUp || '|' || UpStk || '|' || "
                                 "DCGRN || '|' || File1Id from SP")),
              QStringLiteral("7|SB1|31|4|2|31|3.78|0.08|1|0|%1").arg(saved->file1Id));
    // The line's tax goes into the second discount pair, Disc2Rate 5.0 and Disc2Val 9.0, beside
    // the real discount of 20.0 in Disc1Val.
    EXPECT_EQ(Row(QStringLiteral("select Qty || '|' || Disc1Val || '|' || Disc2Rate || '|' || Disc2Val || '|' || Qty3 || "
                                 "'|' || PrdExt5 || '|' || BasQty || '|' || PGdnId from SPDet")),
              QStringLiteral("5.0|20.0|5.0|9.0|0.0|1|5.0|1"));
    EXPECT_EQ(Row(QStringLiteral("select DocId || '|' || PartyId || '|' || GdnId from SF1")), QStringLiteral("7|31|1"));
    EXPECT_EQ(Row(QStringLiteral("select Qty || '|' || PGdnId from SF2")), QStringLiteral("5.0|1"));
    // The party's side has ActEffect 1 and the other account's row in File2 has 2. Both carry the
    // rounded net of 185.30, so the voucher balances.
    EXPECT_EQ(Row(QStringLiteral("select ActId || '|' || ActEffect || '|' || DocAmt from File1")), QStringLiteral("31|1|185.3"));
    EXPECT_EQ(Count(QStringLiteral("File2")), 1);
    EXPECT_EQ(Row(QStringLiteral("select ActId || '|' || GrpId || '|' || ActEffect || '|' || Amt from File2")),
              QStringLiteral("2|6|2|185.3"));
    // The inner select puts the links in EngnId order before they are joined: 1 leads to the
    // voucher and 2 to the stock document.
    EXPECT_EQ(Row(QStringLiteral("select group_concat(EngnId || ':' || EngnFrTrnId, ',') from (select * from MdlsDefM "
                                 "where MdlId = 2 order by EngnId)")),
              QStringLiteral("1:%1,2:%2").arg(saved->file1Id).arg(saved->sf1Id));
    EXPECT_EQ(Row(QStringLiteral("select DocAmt || '|' || ActId || '|' || DocId from AgA1")), QStringLiteral("185.3|31|7"));
}

TEST_F(StdSalesSave, ACashBillPostsToCashAndKeepsThePartyAsCustomer)
{
    SalesBill b = Bill(1, true);
    const lib::Result<SalesBillKeys> saved = SaveSalesBill(b, {}, Options(StdForm::Bill));
    ASSERT_TRUE(saved) << saved.refusal().text.toStdString();
    // Act1Id holds the cash account 1 in its group 2, and the party survives in CNTId, so the bill
    // still tells who bought.
    EXPECT_EQ(Row(QStringLiteral("select Act1Id || '|' || Grp1Id || '|' || CNTId from SP")), QStringLiteral("1|2|31"));
    EXPECT_EQ(Row(QStringLiteral("select PartyId from SF1")), QStringLiteral("31"));
    EXPECT_EQ(Row(QStringLiteral("select ActId || '|' || GrpId from File1")), QStringLiteral("1|2"));
    // A cash bill leaves nothing to settle later, so no bill-wise item is written and no rows are
    // passed to the save.
    EXPECT_EQ(Count(QStringLiteral("AgA1")), 0);
}

TEST_F(StdSalesSave, ANumberTakenMeanwhileBecomesTheNextOfItsSeries)
{
    SalesBill first = Bill(1, true);
    ASSERT_TRUE(SaveSalesBill(first, {}, Options(StdForm::Bill)));
    SalesBill second = Bill(1, true);
    // The blank and the small letters do not start a new series: " sb" is numbered along with
    // "SB". The prefix is still stored as it was typed.
    second.header.docPref = QStringLiteral(" sb");
    const lib::Result<SalesBillKeys> saved = SaveSalesBill(second, {}, Options(StdForm::Bill));
    ASSERT_TRUE(saved);
    // The save writes the new number into the caller's document, so a window can show what was
    // really saved.
    EXPECT_EQ(second.header.docNo, 2);
    EXPECT_EQ(Row(QStringLiteral("select DocPref || '|' || DocNo from SP where SPId = ?"), {saved->spId}),
              QStringLiteral(" sb|2"));
}

TEST_F(StdSalesSave, AnotherComputerHoldingTheFileGetsTheBusyBoxAndTheBillIsKept)
{
    SalesBill b = Bill(1, true);
    {
        testsupport::OtherComputerSave other(year().Path());
        // The short wait makes the blocked save give up quickly.
        year().SetBusyTimeout(50);
        const lib::Result<SalesBillKeys> refused = SaveSalesBill(b, {}, Options(StdForm::Bill));
        // The file is released before the first ASSERT, which could leave the test early.
        other.Release();
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.refusal().text,
                  "Someone else on network is working on same bill OR same data. Please save this bill after some time.");
        EXPECT_EQ(refused.refusal().title, "Help message - Save bill after some time");
    }
    EXPECT_EQ(Count(QStringLiteral("SP")), 0);
    // The number and the lines in memory must survive the refusal, because the same document is
    // saved again below without being entered anew.
    EXPECT_EQ(b.header.docNo, 1);
    EXPECT_EQ(b.lines.size(), 1u);
    ASSERT_TRUE(SaveSalesBill(b, {}, Options(StdForm::Bill)));
    EXPECT_EQ(Count(QStringLiteral("SP")), 1);
}

TEST_F(StdSalesSave, ASavedBillLoadsAsSavedAndAnEditKeepsItsKeys)
{
    SalesBill b = Bill();
    const lib::Result<SalesBillKeys> saved = SaveCredit(b);
    ASSERT_TRUE(saved);
    // A bill of another type under the same key space is not this window's.
    year().Execute(QStringLiteral("insert into SP (SPId, DocId, NewId, OldId, DocPref, DocNo, DocDate) values "
                                  "(50, 93, 1, 1, 'A', 1, '2025-06-12')"));
    // The id exists, but its DocId is 93, so the load checks the type and returns nothing.
    EXPECT_FALSE(ShowBill(50, Options(StdForm::Bill)));

    std::optional<LoadedStdDoc> loaded = ShowBill(saved->spId, Options(StdForm::Bill));
    ASSERT_TRUE(loaded);
    const SalesLine& l = loaded->doc.lines.at(0);
    EXPECT_EQ(l.prdCode, "G10");
    EXPECT_EQ(l.taxType, "VAT");
    EXPECT_DOUBLE_EQ(l.totAmt, 189);
    EXPECT_DOUBLE_EQ(loaded->doc.footer.rndNet, 185.30);
    // The loaded keys have to match the saved ones: the edit passes them back so that the existing
    // voucher is rewritten and no second one is added.
    EXPECT_EQ(loaded->keys.file1Id, saved->file1Id);
    EXPECT_EQ(loaded->keys.billActId, kParty);

    // The edit: six rolls now, the keys kept, the voucher and item follow.
    SalesBill& e = loaded->doc;
    // Six rolls give 240.00, less 24.00, plus 10.80 tax, so the line comes to 226.80 and the
    // voucher and the bill-wise item have to change with it.
    ASSERT_TRUE(StdApplyCell(e.lines.at(0), StdCell::Qty, 6, Options(StdForm::Bill)));
    StdCalcTotals(e, Options(StdForm::Bill), CompanyRounding());
    testsupport::WhenModalShows([](QDialog* adj) {
        ASSERT_TRUE(adj);
        adj->findChild<QPushButton*>(QStringLiteral("CmdSaveClose"))->click();
    });
    // The saved file1Id ties the window to the item already written, and kParty names the account
    // the bill was on before the edit.
    const std::optional<BillWiseRows> rows = GatherBillWise({StdBillWiseKey(e, kParty, loaded->keys.file1Id), false, kParty});
    ASSERT_TRUE(rows);
    const lib::Result<SalesBillKeys> again = SaveSalesBill(e, loaded->keys, Options(StdForm::Bill), &*rows);
    ASSERT_TRUE(again) << again.refusal().text.toStdString();
    EXPECT_EQ(again->spId, saved->spId);
    // Counted by type, because the foreign document 50 is in SP as well.
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 7")), 1);
    EXPECT_EQ(Count(QStringLiteral("File2")), 1);
    // Still the one voucher link and the one stock link; an edit that added links without removing
    // the old ones would show four.
    EXPECT_EQ(Count(QStringLiteral("MdlsDefM")), 2);
    EXPECT_EQ(Row(QStringLiteral("select Qty from SF2")), QStringLiteral("6"));
    // The two amounts are compared with each other: the item to settle must follow the voucher.
    EXPECT_EQ(Row(QStringLiteral("select DocAmt from File1")), Row(QStringLiteral("select DocAmt from AgA1")));
}

TEST_F(StdSalesSave, DeletingACreditBillRemovesEveryRowItWrote)
{
    SalesBill b = Bill();
    const lib::Result<SalesBillKeys> saved = SaveCredit(b);
    ASSERT_TRUE(saved);
    ASSERT_TRUE(DeleteSalesBill(b, saved.value()));
    // These are the tables in which the credit bill test finds its rows, so anything left behind
    // by the delete shows up here by name.
    for (const char* table : {"SP", "SPDet", "SF1", "SF2", "File1", "File2", "MdlsDefM", "AgA1"})
        EXPECT_EQ(Count(QString::fromLatin1(table)), 0) << table;
}

TEST_F(StdSalesSave, ABillWithAGodownPerLineRefusesALineWithoutOne)
{
    SalesBill b = Bill(1, true);
    // The header still names the main godown, but this form wants one on the line and does not
    // fall back to the header.
    b.lines.at(0).gdnId = 0;
    const lib::Result<SalesBillKeys> refused = SaveSalesBill(b, {}, Options(StdForm::BillDG));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.refusal().text, "Enter Godown of the product.");
    EXPECT_EQ(Count(QStringLiteral("SP")), 0);

    b.lines.at(0).gdnId = kSide;
    const lib::Result<SalesBillKeys> saved = SaveSalesBill(b, {}, Options(StdForm::BillDG));
    ASSERT_TRUE(saved);
    // The header's own godown is stored as 0, because the godowns now stand on the lines, and no
    // tax type is written.
    EXPECT_EQ(Row(QStringLiteral("select GdnId || '|' || STaxType from SP")), QStringLiteral("0|"));
    // The line came in with 9.00 of tax from Bill, but this form has no tax on its lines, so it is
    // stored as 0.0 with an empty PrdExt5.
    EXPECT_EQ(Row(QStringLiteral("select PGdnId || '|' || Disc2Val || '|' || PrdExt5 from SPDet")), QStringLiteral("2|0.0|"));
    EXPECT_EQ(Row(QStringLiteral("select PGdnId from SF2")), QStringLiteral("2"));
}

TEST_F(StdSalesSave, AChallanMovesStockPostsNothingAndIsLockedOnceBilled)
{
    SalesBill dc = Challan();
    EXPECT_DOUBLE_EQ(dc.lines.at(0).amount, 120.00);
    EXPECT_DOUBLE_EQ(dc.footer.Box(kChgDiscRate), 10.00);
    EXPECT_DOUBLE_EQ(dc.footer.rndNet, 108.00);
    // CheckChallan returns a refusal, so an empty result means the challan may be saved.
    ASSERT_FALSE(CheckChallan(dc));
    const lib::Result<SalesBillKeys> saved = SaveChallan(dc, {}, Options(StdForm::Challan));
    ASSERT_TRUE(saved) << saved.refusal().text.toStdString();
    EXPECT_EQ(Row(QStringLiteral("select DocId || '|' || Act1Id || '|' || CNTId || '|' || DiscVal from SP")),
              QStringLiteral("10|31|0|12.0"));
    EXPECT_EQ(Row(QStringLiteral("select Qty from SF2")), QStringLiteral("3"));
    // A single link with EngnId 2, the stock document; the voucher link 1 is missing because a
    // challan posts nothing to the accounts.
    EXPECT_EQ(Row(QStringLiteral("select count(*) || '|' || min(EngnId) from MdlsDefM")), QStringLiteral("1|2"));
    EXPECT_EQ(Count(QStringLiteral("File1")), 0);

    SalesBill b = BillOfChallan(saved->spId);
    // On credit the bill is posted to the party itself, the same account that the challan carries.
    b.header.cash = false;
    ASSERT_FALSE(ValidateSalesBill(b, kParty));
    const lib::Result<SalesBillKeys> billed = SaveSalesBill(b, {}, Options(StdForm::Bill));
    ASSERT_TRUE(billed) << billed.refusal().text.toStdString();
    // The challan's id is kept in DCGRN. The lock on the challan rests on this link, and UpStk 2
    // records that the bill moved no stock.
    EXPECT_EQ(Row(QStringLiteral("select DCGRN || '|' || UpStk from SP where SPId = ?"), {billed->spId}),
              QStringLiteral("%1|2").arg(saved->spId));
    EXPECT_EQ(Count(QStringLiteral("SF1")), 1);   // the challan's alone

    // A billed challan can still be opened; the refusal comes when it is saved or deleted, and
    // names the bill that holds it.
    std::optional<LoadedStdDoc> shown = ShowChallan(saved->spId, Options(StdForm::Challan));
    ASSERT_TRUE(shown);
    const lib::Result<SalesBillKeys> edited = SaveChallan(shown->doc, shown->keys, Options(StdForm::Challan));
    ASSERT_FALSE(edited);
    EXPECT_EQ(edited.refusal().text, "Can't Edit/Update. Sales bill 'SB2 Dated 12-06-2025' is prepared using this challan.");
    const lib::Result<> deleted = DeleteStdChallan(shown->keys);
    ASSERT_FALSE(deleted);
    EXPECT_EQ(deleted.refusal().text, "Can't Delete. Sales bill 'SB2 Dated 12-06-2025' is prepared using this challan.");
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 10")), 1);

    // A second window that pulled the same challan before the first saved.
    SalesBill later = BillOfChallan(saved->spId, 3);
    later.header.cash = false;
    // The validation is not called here, so the refusal comes from the save itself. Without that
    // check, a window opened earlier could bill the same challan twice.
    const lib::Result<SalesBillKeys> twice = SaveSalesBill(later, {}, Options(StdForm::Bill));
    ASSERT_FALSE(twice);
    EXPECT_EQ(twice.refusal().text, "Invoice is already prepared from this DC.");
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 7")), 1);

    // Once the bill is deleted the challan is free again.
    ASSERT_TRUE(DeleteSalesBill(b, billed.value()));
    ASSERT_TRUE(DeleteStdChallan(shown->keys));
    EXPECT_EQ(Count(QStringLiteral("SP")), 0);
}

TEST_F(StdSalesSave, TheDcNumberPullsTheChallanOnceAndEmptyingItTakesItsLinesOut)
{
    SalesBill dc = Challan();
    dc.header.destination = QStringLiteral("Ward 3");
    const lib::Result<SalesBillKeys> saved = SaveChallan(dc, {}, Options(StdForm::Challan));
    ASSERT_TRUE(saved);
    const StdOptions o = Options(StdForm::Bill);
    QStringList asked;
    // Stands in for the question box: it notes the text and answers No, so a test can tell whether
    // anything was asked.
    const AskOtherParty no = [&](const QString& q) {
        asked << q;
        return false;
    };

    SalesBill b = Doc(QStringLiteral("SB"), 2, {});
    // Without a party on the bill there is nothing to contradict, so the pull takes the challan's
    // party without asking.
    b.header.partyId = 0;
    // The number is matched without regard to blanks and case, so this finds prefix DC, number 4.
    b.header.dcNo = QStringLiteral(" dc4 ");
    PullResult r = PullStdChallan(b, o, 0, no, CompanyRounding());
    ASSERT_EQ(r.outcome, PullOutcome::Pulled);
    EXPECT_EQ(b.header.dcgrn, saved->spId);
    EXPECT_TRUE(b.header.dontUpdateStock);
    EXPECT_EQ(b.header.partyId, kParty);
    EXPECT_EQ(b.header.destination, "Ward 3");
    ASSERT_EQ(b.lines.size(), 1u);
    EXPECT_EQ(b.lines[0].prdCode, "G10");
    EXPECT_DOUBLE_EQ(b.lines[0].qty, 3);
    EXPECT_DOUBLE_EQ(b.lines[0].totAmt, 120);
    // The challan's own 12.00 off is not carried over: the bill starts from the gross of its
    // lines, 120.00 and not 108.00.
    EXPECT_DOUBLE_EQ(b.footer.rndNet, 120);
    EXPECT_TRUE(asked.isEmpty());

    // A line typed after the pull stays when the number is emptied; the pulled one goes.
    b.lines.push_back(Gauze());
    // Gauze sets no totals, so the line's total is given by hand for the footer to add up.
    b.lines.back().totAmt = 40;
    b.header.dcNo.clear();
    r = PullStdChallan(b, o, 0, no, CompanyRounding());
    EXPECT_EQ(r.outcome, PullOutcome::Emptied);
    // Emptying the number also drops the link, so a later save would not hold the challan.
    EXPECT_EQ(b.header.dcgrn, 0);
    ASSERT_EQ(b.lines.size(), 1u);
    EXPECT_DOUBLE_EQ(b.footer.gross, 40);

    // Another party's bill: asked, and No copies nothing.
    master().Execute(QStringLiteral("insert into ActMst (ActId, NewId, ActName, ActGrpId) values (32, 1, 'RIVER CARE', 4)"));
    b.header.partyId = 32;
    b.header.dcNo = QStringLiteral("DC4");
    // The bill now has party 32 while the challan belongs to 31, which is the one situation in
    // this test where the question comes up.
    r = PullStdChallan(b, o, 0, no, CompanyRounding());
    EXPECT_EQ(r.outcome, PullOutcome::Refused);
    // Exactly one entry, which also shows that the earlier pulls asked nothing.
    EXPECT_EQ(asked, QStringList{"This DC No. is not of selected party. Do you want to copy & change."});
    EXPECT_EQ(b.header.dcgrn, 0);
    EXPECT_EQ(b.header.partyId, 32);

    // Billed once, it is refused to every other bill.
    SalesBill first = BillOfChallan(saved->spId);
    first.header.cash = false;
    ASSERT_TRUE(SaveSalesBill(first, {}, o));
    // The party is set back to the challan's, so the refusal below can only come from the challan
    // being billed already.
    b.header.partyId = kParty;
    r = PullStdChallan(b, o, 0, no, CompanyRounding());
    EXPECT_EQ(r.outcome, PullOutcome::Refused);
    ASSERT_TRUE(r.box);
    EXPECT_EQ(r.box->text, "Invoice is already prepared from this DC.");
    // The line typed before is still there: a refused pull leaves the bill's lines as they were.
    EXPECT_EQ(b.lines.size(), 1u);

    b.header.dcNo = QStringLiteral("DC99");
    EXPECT_EQ(PullStdChallan(b, o, 0, no, CompanyRounding()).outcome, PullOutcome::NotFound);
}

// Wraps the saves for the test support that interrupts them. CashBill and NewChallan hand over a
// call instead of a result, so the support decides when and how often it runs.
class StdSalesReliability : public StdSalesSave {
protected:
    testsupport::AtomicSave Saving(std::function<testsupport::SaveOutcome()> (*make)(StdSalesReliability&))
    {
        const lib::AppState& s = App::state();
        testsupport::AtomicSave save;
        // The year file and the master file are both named, so the checks are not confined to the
        // file with the document rows.
        save.files = {s.strYearPath, s.strMasterPath};
        save.titles = {QStringLiteral("Help message - Save bill after some time"), QStringLiteral("Informative message")};
        // Builds a new document each time it is called. A save may change the document it is
        // given, such as its number, so an attempt should not start from what an earlier one left.
        save.document = [this, make] { return make(*this); };
        return save;
    }
    static std::function<testsupport::SaveOutcome()> CashBill(StdSalesReliability& t)
    {
        // Held through a shared pointer because the save needs a document it can change, and a
        // copy captured by the lambda would be const inside it.
        auto b = std::make_shared<SalesBill>(t.Bill(1, true));
        return [b] {
            auto saved = SaveSalesBill(*b, {}, Options(StdForm::Bill));
            // The id is read only after a successful save; a refusal has no keys, so 0 is passed.
            return testsupport::SaveOutcome::Of(saved, saved ? saved->spId : 0);
        };
    }
    static std::function<testsupport::SaveOutcome()> NewChallan(StdSalesReliability& t)
    {
        auto dc = std::make_shared<SalesBill>(t.Challan());
        return [dc] {
            auto saved = SaveChallan(*dc, {}, Options(StdForm::Challan));
            return testsupport::SaveOutcome::Of(saved, saved ? saved->spId : 0);
        };
    }
};

TEST_F(StdSalesReliability, FailureAtAnyStatementOfASaveWritesNothing)
{
    for (auto make : {&CashBill, &NewChallan}) {
        testsupport::Atomicity atomic(Saving(make));
        // The lower bound guards against an empty run: if no statement had been failed, the test
        // would otherwise pass without having checked anything.
        EXPECT_GT(atomic.FailEachStatement(), 8);
    }
}

TEST_F(StdSalesReliability, ProcessKilledAfterAnyStatementLeavesTheWholeDocumentOrNone)
{
    for (auto make : {&CashBill, &NewChallan}) {
        testsupport::Atomicity atomic(Saving(make));
        const testsupport::KillCounts killed = atomic.KillAfterEachStatement();
        // More than eight kills must leave nothing at all, which shows that the process was
        // stopped at many points before the save was complete.
        EXPECT_GT(killed.none, 8);
        // At least one kill has to come after the save has taken effect and leave the complete
        // document.
        EXPECT_GE(killed.whole, 1);
    }
}

TEST_F(StdSalesReliability, FailureAtAnyStatementOfADeleteKeepsTheBill)
{
    SalesBill b = Bill(1, true);
    // The bill is saved normally first; the failures are applied to the delete alone.
    const lib::Result<SalesBillKeys> saved = SaveSalesBill(b, {}, Options(StdForm::Bill));
    ASSERT_TRUE(saved);
    const SalesBillKeys keys = saved.value();
    const lib::AppState& s = App::state();
    testsupport::AtomicSave del;
    del.files = {s.strYearPath, s.strMasterPath};
    del.titles = {QStringLiteral("Help message - Save bill after some time"), QStringLiteral("Informative message")};
    // Bill and keys are captured by value, so each attempt deletes the same stored bill, which has
    // to be intact again after every failure.
    del.document = [b, keys] {
        return [b, keys] { return testsupport::SaveOutcome::Of(DeleteSalesBill(b, keys)); };
    };
    testsupport::Atomicity atomic(del);
    EXPECT_GT(atomic.FailEachStatement(), 4);
}
