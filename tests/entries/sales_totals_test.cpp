// Line totals, bill totals, charge boxes and the rounded net of the sales bill document.

#include "entries/document/BillTotals.h"
#include "lib/PrnSettings.h"
#include "sales_fixture.h"

#include <gtest/gtest.h>

using namespace entries;

namespace salestotals {

// Builds sales bills in memory, runs the totals calculation on them and checks what it writes back
// into the lines, the charge boxes and the net. A test fills lines and boxes, names the edited box
// in chgBox and calls CalBillTot, mostly through Recalc. The bill is changed in place, so later
// steps in a test start from the figures that earlier ones left. Only the rounding test needs the
// database and passes a rounding function; the others pass an empty one.
SalesLine Line(double qty, double rate, double mrp = 0)
{
    SalesLine l;
    l.prdId = 2;
    l.qty = qty;
    l.rate = rate;
    l.actRate = rate;
    l.mrp = mrp;
    return l;
}

// Store the new value in its box before calling this, as code only says which box leads the
// calculation. A bill expected to fail must call CalBillTot directly, because any returned error
// fails the test here.
double Recalc(SalesBill& b, const SalesOptions& o, int code)
{
    b.footer.chgBox = code;
    EXPECT_TRUE(CalBillTot(b, o, {}).empty());
    return b.footer.net;
}

} // namespace salestotals

using namespace salestotals;

TEST(SalesLineTotal, TaxIsAddedOnlyWhenInProductsAndOutsideTheMRP)
{
    // The last two arguments of the call, 7 and 9, appear in no expected sum, so a total that
    // picked them up would fail. The line tax is the 4: 97 with it, 93 without.
    struct Case {
        int taxPos, mrpRate, taxId;
        double expected;
    } cases[] = {
        {2, 2, kTaxVATE, 2 * 50 - 10 + 4 + 3},   // tax in products on the rate: tax added
        {2, 1, kTaxVATE, 2 * 50 - 10 + 4 + 3},   // on MRP, exclusive type: added
        {2, 1, kTaxVATI, 2 * 50 - 10 + 3},       // on MRP, inclusive type: inside the MRP
        {1, 2, kTaxVATE, 2 * 50 - 10 + 3},       // tax in the footer
        {0, 0, kTaxVATE, 2 * 50 - 10 + 3},       // tax position not defined
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(CalTotAmt(50, 2, 10, 4, c.taxId, c.taxPos, c.mrpRate, 3, 7, 9), c.expected)
            << c.taxPos << "/" << c.mrpRate << "/" << c.taxId;
}

TEST(SalesBillTotals, FooterTaxOnTheRateGivesTheActualRate)
{
    // The inclusive type takes the tax out of the rate, 112.50 / 1.125 = 100, while the other type
    // leaves 112.50 alone. The line total equals the amount in both, since a footer tax is not
    // added to the line.
    struct Case {
        int taxType;
        double actRate, amount;
    } cases[] = {{kTaxVATI, 100.00, 200.00}, {kTaxCST, 112.50, 225.00}};
    for (const Case& c : cases) {
        SalesBill b;
        b.lines = {Line(2, 112.50)};
        b.footer.taxType = c.taxType;
        b.footer.Box(kChgSTaxRate) = 12.5;
        CalBillTot(b, salesfx::Wholesale(), {});
        EXPECT_DOUBLE_EQ(b.lines[0].actRate, c.actRate);
        EXPECT_DOUBLE_EQ(b.lines[0].amount, c.amount);
        EXPECT_DOUBLE_EQ(b.lines[0].totAmt, c.amount);
    }
}

TEST(SalesBillTotals, InclusiveFooterTaxAllowsNoDiscountNorAddOnFreeGoods)
{
    SalesBill b;
    b.lines = {Line(1, 100)};
    b.lines[0].discRate = 5;
    b.lines[0].addOnFG = 3;
    b.footer.taxType = kTaxVATI;
    b.footer.Box(kChgDiscRate) = 10;
    b.footer.Box(kChgDiscVal) = 10;
    CalBillTot(b, salesfx::Wholesale(), {});
    EXPECT_EQ(b.lines[0].discRate, 0);
    EXPECT_EQ(b.lines[0].discVal, 0);
    EXPECT_EQ(b.lines[0].addOnFG, 0);
    EXPECT_EQ(b.footer.Box(kChgDiscRate), 0);
    EXPECT_EQ(b.footer.Box(kChgDiscVal), 0);
}

// Each charge works on what the one before it left: 10 % of 1000 is 100, 5 % of 900 is 45, 2 % of
// 945 is 18.90, and 1000 - 100 + 45 - 18.90 = 926.10.
TEST(SalesBillTotals, ChargeBoxesFollowTheBoxEdited)
{
    SalesBill b;
    b.lines = {Line(10, 100)};
    b.footer.Box(kChgDiscRate) = 10;
    Recalc(b, salesfx::Wholesale(), kChgDiscRate);
    EXPECT_DOUBLE_EQ(b.footer.gross, 1000.00);
    EXPECT_DOUBLE_EQ(b.footer.Box(kChgDiscVal), 100.00);
    b.footer.Box(kChgAORate) = 5;
    Recalc(b, salesfx::Wholesale(), kChgAORate);
    EXPECT_DOUBLE_EQ(b.footer.Box(kChgAOVal), 45.00);
    b.footer.Box(kChgLORate) = 2;
    EXPECT_DOUBLE_EQ(Recalc(b, salesfx::Wholesale(), kChgLORate), 926.10);
    EXPECT_DOUBLE_EQ(b.footer.Box(kChgLOVal), 18.90);

    // A less-other value typed gives its rate over the base without the add other; the next
    // change of a line takes the value from that rate again over the base with it.
    b.footer.Box(kChgLOVal) = 9;
    // 9 over 900 gives 1 %; the recalculation by lines then takes 1 % of 945, which is 9.45.
    Recalc(b, salesfx::Wholesale(), kChgLOVal);
    EXPECT_DOUBLE_EQ(b.footer.Box(kChgLORate), 1.00);
    Recalc(b, salesfx::Wholesale(), kChgLines);
    EXPECT_DOUBLE_EQ(b.footer.Box(kChgLOVal), 9.45);
}

TEST(SalesBillTotals, FooterTaxValueFollowsItsRateWhenLinesChange)
{
    SalesBill b;
    b.lines = {Line(1, 100)};
    b.footer.taxType = kTaxVATE;
    b.footer.Box(kChgSTaxRate) = 5;
    Recalc(b, salesfx::Wholesale(), kChgSTaxRate);
    EXPECT_DOUBLE_EQ(b.footer.Box(kChgSTaxVal), 5.00);
    b.lines.push_back(Line(1, 100));
    // The rate of 5 % is kept and the value is taken again over both lines: 10 on 200.
    EXPECT_DOUBLE_EQ(Recalc(b, salesfx::Wholesale(), kChgLines), 210.00);
    EXPECT_DOUBLE_EQ(b.footer.Box(kChgSTaxVal), 10.00);
}

TEST(SalesBillTotals, FooterTaxOnTheMRPBothWays)
{
    SalesBill b;
    b.lines = {Line(1, 1000, 1125)};
    b.footer.taxType = kTaxVATI;
    b.footer.Box(kChgSTaxRate) = 12.5;
    const SalesOptions onMrp = salesfx::Wholesale(1, 1);
    // The MRP contains the tax, so the value is 1125 * 12.5 / 112.5 = 125.
    Recalc(b, onMrp, kChgSTaxRate);
    EXPECT_DOUBLE_EQ(b.footer.totMRP, 1125);
    EXPECT_DOUBLE_EQ(b.footer.Box(kChgSTaxVal), 125.00);
    // The rate is cleared so that 12.50 can only come from the value: 125 / (1125 - 125).
    b.footer.Box(kChgSTaxRate) = 0;
    b.footer.Box(kChgSTaxVal) = 125;
    Recalc(b, onMrp, kChgSTaxVal);
    EXPECT_DOUBLE_EQ(b.footer.Box(kChgSTaxRate), 12.50);
}

TEST(SalesBillTotals, OneDiscountBaseAndAZeroBaseGivesZero)
{
    // Tax in products on MRP: the discount is taken on the gross net of the line tax, by every
    // code; without lines the base is 0 and so is the rate computed back.
    const SalesOptions o = salesfx::Wholesale(2, 1);
    SalesBill b;
    SalesLine l = Line(1, 100, 110);
    l.sTaxVal = 10;
    // The total holds the line tax, so the discount base is 110 - 10 = 100, and a value of 20
    // gives back 20 %.
    l.totAmt = 110;
    b.lines = {l};
    b.footer.Box(kChgDiscRate) = 10;
    Recalc(b, o, kChgDiscRate);
    EXPECT_DOUBLE_EQ(b.footer.Box(kChgDiscVal), 10.00);
    Recalc(b, o, kChgLines);
    EXPECT_DOUBLE_EQ(b.footer.Box(kChgDiscVal), 10.00);
    b.footer.Box(kChgDiscVal) = 20;
    Recalc(b, o, kChgDiscVal);
    EXPECT_DOUBLE_EQ(b.footer.Box(kChgDiscRate), 20.00);

    SalesBill empty;
    // The 5 is a leftover that the calculation must overwrite with 0, without reporting an error.
    empty.footer.Box(kChgDiscVal) = 5;
    Recalc(empty, o, kChgDiscRate);
    EXPECT_EQ(empty.footer.Box(kChgDiscVal), 0);
    EXPECT_FALSE(empty.footer.hasLines);
    EXPECT_EQ(empty.footer.gross, 0);
}

TEST(SalesBillTotals, RateFromAValueOverAZeroBaseIsAFailureThatKeepsTheBox)
{
    SalesBill b;
    b.lines = {Line(1, 100)};
    // A full discount brings the base of the next charge down to 0, so the 3 typed below has
    // nothing to be a rate of.
    b.footer.Box(kChgDiscRate) = 100;
    Recalc(b, salesfx::Wholesale(), kChgDiscRate);
    b.footer.Box(kChgAORate) = 7;
    b.footer.Box(kChgAOVal) = 3;
    b.footer.chgBox = kChgAOVal;
    const std::vector<lib::LibError> errors = CalBillTot(b, salesfx::Wholesale(), {});
    // This must stop the test on a wrong count, because the next line indexes the list.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].number, 11);
    EXPECT_EQ(b.footer.Box(kChgAORate), 7);
}

TEST(SalesBillTotals, WalkInResetClearsWhatAWalkInBillDoesNotCarry)
{
    SalesBill b;
    SalesLine l = Line(2, 50, 60);
    l.freeQty = 1;
    l.addOth = 4;
    b.lines = {l};
    b.header.dueDays = 30;
    b.header.sManId = 40;
    b.header.dontUpdateStock = true;
    b.footer.taxType = kTaxVATE;
    b.footer.Box(kChgSTaxRate) = 5;
    b.footer.Box(kChgFGVal) = 8;
    CalBillTot(b, salesfx::WalkIn(), {});
    EXPECT_EQ(b.lines[0].freeQty, 0);
    EXPECT_EQ(b.lines[0].addOth, 0);
    EXPECT_EQ(b.lines[0].mrp, 0);
    EXPECT_EQ(b.header.dueDays, 0);
    EXPECT_EQ(b.header.sManId, 0);
    EXPECT_FALSE(b.header.dontUpdateStock);
    EXPECT_EQ(b.footer.taxType, 0);
    EXPECT_EQ(b.footer.Box(kChgSTaxRate), 0);
    // Only 2 * 50 remains: the tax, the 8 in its box and the 4 on the line add nothing.
    EXPECT_DOUBLE_EQ(b.footer.net, 100.00);
}

// The empty subclass gives the test its own suite name on top of the SalesDb setup.
class SalesRounding : public SalesDb {};

TEST_F(SalesRounding, NetIsRoundedByTheCompanyPreference)
{
    struct Case {
        const char* res1;
        double rndNet, round;
    } cases[] = {{"000610", 927.00, 0.90}, {"000620", 926.00, -0.10}, {"000000", 926.10, 0.00}};
    for (const Case& c : cases) {
        // The preference must be stored before CalBillTot runs, since the rounding function passed
        // to it works on this connection.
        App::state().cnSystem.Execute(QStringLiteral("update NewMst set NewRes1 = ? where NewId = 1"),
                                      {QString::fromLatin1(c.res1)});
        SalesBill b;
        b.lines = {Line(10, 100)};
        b.footer.Box(kChgDiscRate) = 10;
        b.footer.Box(kChgAORate) = 5;
        b.footer.Box(kChgLORate) = 2;
        // With the lines as the change, one pass derives all three values from their rates.
        b.footer.chgBox = kChgLines;
        CalBillTot(b, salesfx::Wholesale(), [](double net) { return lib::RoundNetAmt(App::state().cnSystem, 1, net); });
        EXPECT_DOUBLE_EQ(b.footer.net, 926.10) << c.res1;
        EXPECT_DOUBLE_EQ(b.footer.rndNet, c.rndNet) << c.res1;
        // The difference must itself be rounded: a bare 927 - 926.10 in doubles misses 0.90 by
        // more than EXPECT_DOUBLE_EQ allows.
        EXPECT_DOUBLE_EQ(b.footer.round, c.round) << c.res1;
    }
}
