// The line commits, balance checks, unit change and bill totals of the older sales invoice
// windows, on the document alone (the company of oldsales_fixture.h for the unit conversions
// and the rounding).

#include "entries/oldsales/OldSalesRules.h"
#include "lib/PrnSettings.h"
#include "oldsales_fixture.h"

using namespace entries;

namespace {

OldSalesOpts Phrm(int taxPos, int taxBase)
{
    OldSalesOpts o;
    o.intTaxPos = taxPos;
    o.intTaxBase = taxBase;
    return o;
}

OldSalesOpts DG()
{
    OldSalesOpts o;
    o.form = OldForm::LineGodown;
    return o;
}

SalesLine Cotton(double qty, double rate, double mrp)
{
    SalesLine l;
    l.prdId = 1;
    l.unitId = 1;
    l.noCtrl = QStringLiteral("0");
    l.qty = qty;
    l.rate = rate;
    l.mrp = mrp;
    return l;
}

// A step on a line: the commit of a cell with its typed number, or the tax type chosen.
struct Step {
    SalCol col;
    const char* typed;
};

QString Amt(double v)
{
    return QString::number(v, 'f', 2);
}

} // namespace

class OldSalesRules : public OldSalesDb {};

// The line's cells after each commit, FrmSalesPhrm by the tax position and base, and its twin.
TEST_F(OldSalesRules, EachCommitWorksOutTheLineByTheFormsTaxPositionAndBase)
{
    struct Case {
        const char* name;
        OldSalesOpts o;
        SalesLine start;
        std::vector<Step> steps;
        const char *rate, *amount, *discRate, *discVal, *taxRate, *taxVal, *total;
    };
    SalesLine vatI = Cotton(4, 18, 18);
    vatI.taxCode = kTaxVATI;
    SalesLine vatE = Cotton(4, 18, 18);
    vatE.taxCode = kTaxVATE;
    SalesLine partLine = Cotton(10, 0, 15);
    partLine.taxCode = kTaxVATE;
    const Case cases[] = {
        {"qty 4 at 18", Phrm(2, 2), Cotton(1, 18, 18), {{SalCol::Qty, "4"}}, "18.00", "72.00", "0.00", "0.00", "0.00",
         "0.00", "72.00"},
        {"discount 5 %", Phrm(2, 2), Cotton(1, 18, 18), {{SalCol::Qty, "4"}, {SalCol::DiscRate, "5"}}, "18.00", "72.00",
         "5.00", "3.60", "0.00", "0.00", "68.40"},
        {"VATE 12.5 on the rate", Phrm(2, 2), vatE,
         {{SalCol::Rate, "18"}, {SalCol::DiscRate, "5"}, {SalCol::STaxRate, "12.5"}}, "18.00", "72.00", "5.00", "3.60",
         "12.50", "8.55", "76.95"},
        {"VATI 12.5 on the rate", Phrm(2, 2), vatI,
         {{SalCol::Rate, "18"}, {SalCol::DiscRate, "5"}, {SalCol::STaxRate, "12.5"}}, "18.00", "72.00", "5.00", "3.60",
         "12.50", "7.60", "76.00"},
        {"VATE 12.5 on the MRP", Phrm(2, 1), vatE,
         {{SalCol::Rate, "18"}, {SalCol::DiscRate, "5"}, {SalCol::STaxRate, "12.5"}}, "18.00", "72.00", "5.00", "3.60",
         "12.50", "9.00", "77.40"},
        {"amount 50 on 3", Phrm(2, 2), Cotton(3, 18, 18), {{SalCol::Amount, "50"}}, "16.67", "50.00", "0.00", "0.00",
         "0.00", "0.00", "50.00"},
        {"10 at 12.50, 10 %, VATE 4 % on the rate", Phrm(2, 2), partLine,
         {{SalCol::Rate, "12.5"}, {SalCol::DiscRate, "10"}, {SalCol::STaxRate, "4"}}, "12.50", "125.00", "10.00",
         "12.50", "4.00", "4.50", "117.00"},
        {"the same on an MRP of 15", Phrm(2, 1), partLine,
         {{SalCol::Rate, "12.5"}, {SalCol::DiscRate, "10"}, {SalCol::STaxRate, "4"}}, "12.50", "125.00", "10.00",
         "12.50", "4.00", "6.00", "118.50"},
        // With the tax in the footer a rate leaves the tax out of the total, a tax cell puts it in.
        {"tax in the footer: rate", Phrm(1, 2), vatE, {{SalCol::STaxRate, "10"}, {SalCol::Rate, "20"}}, "20.00", "80.00",
         "0.00", "0.00", "10.00", "8.00", "80.00"},
        {"tax in the footer: tax rate", Phrm(1, 2), vatE, {{SalCol::Rate, "20"}, {SalCol::STaxRate, "10"}}, "20.00",
         "80.00", "0.00", "0.00", "10.00", "8.00", "88.00"},
        {"tax value on the rate: VATE", Phrm(2, 2), vatE, {{SalCol::Rate, "26.25"}, {SalCol::STaxVal, "5"}}, "26.25",
         "105.00", "0.00", "0.00", "4.76", "5.00", "110.00"},
        {"tax value on the rate: VATI", Phrm(2, 2), vatI, {{SalCol::Rate, "26.25"}, {SalCol::STaxVal, "5"}}, "26.25",
         "105.00", "0.00", "0.00", "5.00", "5.00", "110.00"},
        // A value on a taxable base of 0 leaves the rate as it was.
        {"tax value on no base", Phrm(2, 2), vatE,
         {{SalCol::Rate, "18"}, {SalCol::STaxRate, "3"}, {SalCol::DiscVal, "72"}, {SalCol::STaxVal, "2"}}, "18.00",
         "72.00", "100.00",
         "72.00", "3.00", "2.00", "2.00"},
        {"godown per line", DG(), Cotton(4, 10, 0),
         {{SalCol::DiscRate, "10"}, {SalCol::STaxRate, "5"}, {SalCol::Rate, "20"}}, "20.00", "80.00", "10.00", "8.00",
         "5.00", "3.60", "75.60"},
        {"godown per line: tax value", DG(), Cotton(4, 10, 0), {{SalCol::Rate, "10"}, {SalCol::STaxVal, "2"}}, "10.00",
         "40.00", "0.00", "0.00", "5.00", "2.00", "42.00"},
        {"godown per line: tax value on no base", DG(), Cotton(4, 10, 0),
         {{SalCol::STaxRate, "5"}, {SalCol::DiscVal, "40"}, {SalCol::STaxVal, "2"}}, "10.00", "40.00", "100.00", "40.00",
         "5.00", "2.00", "2.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SalesLine l = c.start;
        if (c.o.GodownPerLine())
            LineFromQty(l, c.o);
        for (const Step& s : c.steps)
            ASSERT_TRUE(CommitCell(s.col, l, QString::fromLatin1(s.typed), c.o).ok());
        EXPECT_EQ(Amt(l.rate), QString::fromLatin1(c.rate));
        EXPECT_EQ(Amt(l.amount), QString::fromLatin1(c.amount));
        EXPECT_EQ(Amt(l.discRate), QString::fromLatin1(c.discRate));
        EXPECT_EQ(Amt(l.discVal), QString::fromLatin1(c.discVal));
        EXPECT_EQ(Amt(l.sTaxRate), QString::fromLatin1(c.taxRate));
        EXPECT_EQ(Amt(l.sTaxVal), QString::fromLatin1(c.taxVal));
        EXPECT_EQ(Amt(l.totAmt), QString::fromLatin1(c.total));
    }
}

// Rate and amount of 0 or below are refused without a box and leave the line as it was.
TEST_F(OldSalesRules, ARateOrAmountOfNothingIsRefusedSilently)
{
    for (SalCol col : {SalCol::Rate, SalCol::Amount})
        for (const char* typed : {"0", "", "-3"}) {
            SalesLine l = Cotton(2, 5, 5);
            LineFromQty(l, Phrm(2, 2));
            const lib::Result<> r = CommitCell(col, l, QString::fromLatin1(typed), Phrm(2, 2));
            EXPECT_FALSE(r.ok());
            EXPECT_TRUE(r.refusal().text.isEmpty());
            EXPECT_EQ(l.amount, 10);
        }
}

// The quantities against a batch balance of 30 tablets (10 to the strip): quantity and free
// quantity together in the first unit; the free quantity's refusal names the balance.
TEST_F(OldSalesRules, QuantitiesBeyondTheBatchBalanceAreRefused)
{
    const auto strips = [](const SalesLine& l, double q) { return l.unitId == kStrip ? q * 10 : q; };
    struct Case {
        const char* name;
        OldForm form;
        std::int32_t unitId;
        double qty, free;
        SalCol col;
        double typed;
        const char* box;   // nullptr: accepted
    };
    const Case cases[] = {
        {"all 30", OldForm::HeaderGodown, kTab, 0, 0, SalCol::Qty, 30, nullptr},
        {"30 with 1 free", OldForm::HeaderGodown, kTab, 0, 1, SalCol::Qty, 30, "This is more than balance quantity!"},
        {"3 strips", OldForm::HeaderGodown, kStrip, 0, 0, SalCol::Qty, 3, nullptr},
        {"4 strips", OldForm::HeaderGodown, kStrip, 0, 0, SalCol::Qty, 4, "This is more than balance quantity!"},
        {"1 strip free on 3", OldForm::HeaderGodown, kStrip, 3, 0, SalCol::FreeQty, 1,
         "This is more than balance quantity! 30"},
        {"none free on 3", OldForm::HeaderGodown, kStrip, 3, 0, SalCol::FreeQty, 0, nullptr},
        {"godown per line counts no free", OldForm::LineGodown, kTab, 0, 5, SalCol::Qty, 30, nullptr},
        {"godown per line 31", OldForm::LineGodown, kTab, 0, 0, SalCol::Qty, 31, "This is more than balance quantity!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OldSalesOpts o = Phrm(2, 2);
        o.form = c.form;
        SalesLine l;
        l.prdId = kAmoxy;
        l.noCtrl = QStringLiteral("1");
        l.unitId = c.unitId;
        l.batchBal = 30;
        l.qty = c.qty;
        l.freeQty = c.free;
        l.rate = 2;
        const lib::Result<> r = c.col == SalCol::Qty ? ChkQtyBal(l, c.typed, o, strips) : ChkFreeBal(l, c.typed, o, strips);
        if (!c.box) {
            EXPECT_TRUE(r.ok());
            EXPECT_EQ(c.col == SalCol::Qty ? l.qty : l.freeQty, c.typed);
            continue;
        }
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.refusal().text, QString::fromLatin1(c.box));
        EXPECT_EQ(r.refusal().title, QStringLiteral("Validation message"));
        EXPECT_EQ(l.qty, c.qty);
        EXPECT_EQ(l.freeQty, c.free);
    }
    // A product without batches takes any quantity; a quantity of 0 is refused without a box.
    SalesLine cotton = Cotton(1, 18, 18);
    EXPECT_TRUE(ChkQtyBal(cotton, 500, Phrm(2, 2)).ok());
    EXPECT_EQ(cotton.amount, 9000);
    const lib::Result<> none = ChkQtyBal(cotton, 0, Phrm(2, 2));
    EXPECT_FALSE(none.ok());
    EXPECT_TRUE(none.refusal().text.isEmpty());
}

// A unit chosen takes the batch's whole balance, rate and MRP into that unit (the company's
// conversion: 10 TAB to the STRIP).
TEST_F(OldSalesRules, AUnitChosenConvertsTheBatchBalanceAndRates)
{
    SalesLine l;
    l.prdId = kAmoxy;
    l.noCtrl = QStringLiteral("1");
    l.unitId = kTab;
    l.unit = QStringLiteral("TAB");
    l.batchBal = 30;
    l.batchRate = 2;
    l.mrpBase = 2.5;
    l.qty = 30;
    l.freeQty = 2;
    l.rate = 2;
    const std::vector<UnitItem> units{{kTab, QStringLiteral("TAB")}, {kStrip, QStringLiteral("STRIP")}};
    ASSERT_TRUE(UnitChosen(l, QStringLiteral(" strip "), units, Phrm(2, 2)).ok());
    EXPECT_EQ(l.unit, QStringLiteral("STRIP"));
    EXPECT_EQ(l.unitId, kStrip);
    EXPECT_EQ(l.qty, 3);
    EXPECT_EQ(Amt(l.rate), QStringLiteral("20.00"));
    EXPECT_EQ(Amt(l.mrp), QStringLiteral("25.00"));
    EXPECT_EQ(l.freeQty, 0);
    EXPECT_EQ(Amt(l.totAmt), QStringLiteral("60.00"));

    const lib::Result<> r = UnitChosen(l, QStringLiteral("BOX"), units, Phrm(2, 2));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.refusal().text, QStringLiteral("The following Unit not found in master.\nBOX"));
    EXPECT_EQ(l.unitId, kStrip);
}

// The footer of FrmSalesPhrm with the tax in the footer on the rate: each charge from its rate,
// the free goods valued at the rate, the net rounded half way to the rupee.
TEST_F(OldSalesRules, TheFooterFollowsItsRatesAndTheNetIsRounded)
{
    SalesBill bill;
    SalesLine l = Cotton(10, 25, 30);
    l.freeQty = 2;
    LineFromQty(l, Phrm(1, 2));
    bill.lines = {l};
    SalesFooter& f = bill.footer;
    f.Box(kChgDiscRate) = 4;
    f.Box(kChgSTaxRate) = 5;
    f.Box(kChgAORate) = 2;
    f.Box(kChgLORate) = 1;
    f.Box(kChgFGRate) = 10;
    const NetRounding rounding = [](double net) {
        lib::AppState& s = App::state();
        return lib::RoundNetAmt(s.cnSystem, s.intNewId, net);
    };
    CalcTotals(bill, Phrm(1, 2), rounding);
    EXPECT_EQ(Amt(f.gross), QStringLiteral("250.00"));
    EXPECT_EQ(Amt(f.Box(kChgDiscVal)), QStringLiteral("10.00"));
    EXPECT_EQ(Amt(f.Box(kChgSTaxVal)), QStringLiteral("12.00"));
    EXPECT_EQ(Amt(f.Box(kChgAOVal)), QStringLiteral("4.80"));
    EXPECT_EQ(Amt(f.Box(kChgLOVal)), QStringLiteral("2.40"));
    EXPECT_EQ(Amt(f.Box(kChgFGVal)), QStringLiteral("5.00"));
    EXPECT_EQ(Amt(f.totFG), QStringLiteral("50.00"));
    EXPECT_EQ(Amt(f.net), QStringLiteral("259.40"));
    EXPECT_EQ(Amt(f.rndNet), QStringLiteral("259.00"));
    EXPECT_EQ(Amt(f.round), QStringLiteral("-0.40"));

    // On the MRP the free goods count at the MRP.
    CalcTotals(bill, Phrm(1, 1), rounding);
    EXPECT_EQ(Amt(f.totFG), QStringLiteral("60.00"));
    // With the tax in the products the footer tax is worked out but not added.
    CalcTotals(bill, Phrm(2, 2), rounding);
    EXPECT_EQ(Amt(f.Box(kChgSTaxVal)), QStringLiteral("12.00"));
    EXPECT_EQ(Amt(f.net), QStringLiteral("247.40"));
}

// A value typed in the footer sets its own rate; over a base of 0 the rate stays as it was.
TEST_F(OldSalesRules, AFooterValueTypedSetsItsRateUnlessItsBaseIsNothing)
{
    struct Case {
        const char* name;
        OldSalesOpts o;
        double gross;
        int box;
        double value;
        int rateBox;
        const char* rate;
        const char* net;
    };
    const Case cases[] = {
        {"discount 20 of 200", Phrm(1, 2), 200, kChgDiscVal, 20, kChgDiscRate, "10.00", "180.00"},
        {"discount on nothing", Phrm(1, 2), 0, kChgDiscVal, 20, kChgDiscRate, "7.00", "-20.00"},
        {"add other 9 of 180", Phrm(1, 2), 200, kChgAOVal, 9, kChgAORate, "5.00", "189.00"},
        {"godown per line: tax 18 of 180", DG(), 200, kChgSTaxVal, 18, kChgSTaxRate, "10.00", "198.00"},
        {"godown per line: tax on nothing", DG(), 0, kChgSTaxVal, 18, kChgSTaxRate, "7.00", "18.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SalesBill bill;
        if (c.gross > 0) {
            SalesLine l = Cotton(1, c.gross, c.gross);
            LineFromQty(l, c.o);
            bill.lines = {l};
        }
        SalesFooter& f = bill.footer;
        if (c.box != kChgDiscVal && c.gross > 0)
            f.Box(kChgDiscVal) = 20;   // the discount's value the other charges are a share of
        f.Box(c.rateBox) = 7;
        f.Box(c.box) = c.value;
        f.chgBox = c.box;
        CalcTotals(bill, c.o, {});
        EXPECT_EQ(Amt(f.Box(c.rateBox)), QString::fromLatin1(c.rate));
        EXPECT_EQ(Amt(f.net), QString::fromLatin1(c.net));
    }
}

// The form's options: the stored positions, and without a row the tax in the footer after the
// form's box.
TEST_F(OldSalesRules, TheFormsOptionsComeFromItsOptionString)
{
    bool notDefined = true;
    OldSalesOpts o = ReadFormOpts(OldForm::HeaderGodown, &notDefined);
    EXPECT_FALSE(notDefined);
    EXPECT_EQ(o.intTaxPos, 2);
    EXPECT_EQ(o.intTaxBase, 2);
    SetFormOptions(QString());
    o = ReadFormOpts(OldForm::HeaderGodown, &notDefined);
    EXPECT_TRUE(notDefined);
    EXPECT_TRUE(o.TaxInFooter());
    EXPECT_TRUE(ReadFormOpts(OldForm::LineGodown).GodownPerLine());
}
