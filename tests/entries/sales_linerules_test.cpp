// The rules of a sales line on the document: each cell handler by a table of lines, entries
// and the cells they leave; the unit and tax type cells; the check of a line left; the checks
// of a key on a cell in their order; where Enter moves.

#include "entries/document/SalesLineRules.h"
#include "lib/LibFun01.h"
#include "sales_fixture.h"

#include <gtest/gtest.h>

using namespace entries;

namespace linerules {

// Fields not passed here keep LineCtx's own defaults, so a case that needs a footer tax sets it on
// the returned copy, as footerVati does. In the tables below a taxPos of 2 goes with tax kept on
// the line and 1 with tax kept in the footer. An mrpRate of 1 goes with tax worked on the MRP and
// 2 with tax on the rate.
LineCtx RulesCtx(int docId, int taxPos, int mrpRate, int addOth = 0)
{
    LineCtx c;
    c.docId = docId;
    c.iTaxPos = taxPos;
    c.iMRPRate = mrpRate;
    c.intAddOthOpt = addOth;
    return c;
}

// Starts a line as if its tax were not included in the rate: actRate equals rate and amount is qty
// times rate, rounded by R2. The total, the tax value and both discounts are left at SalesLine's
// defaults, so a case that depends on one of them must set it itself.
SalesLine RulesLine(double qty, double rate, int taxCode = 0, double taxRate = 0, double mrp = 0)
{
    SalesLine l;
    l.prdId = 2;
    l.noCtrl = QStringLiteral("0");
    l.unitId = 1;
    l.qty = qty;
    l.rate = rate;
    l.actRate = rate;
    l.amount = R2(qty * rate);
    l.taxCode = taxCode;
    l.sTaxRate = taxRate;
    l.mrp = mrp;
    return l;
}

// The cells a case looks at; NaN: not looked at.
struct RulesExpect {
    // The tables fill these by designated initializers, which must follow the order of
    // declaration. A new cell needs a place here, a pair in cells and a label in names.
    double rate = NAN, actRate = NAN, amount = NAN, discRate = NAN, discVal = NAN, disc2Rate = NAN, disc2Val = NAN,
           taxRate = NAN, taxVal = NAN, addOn = NAN, total = NAN;
};

// Compares only the cells that a case has named, so a handler may change another cell without
// failing the case. A value that matters must therefore be written into the table.
void RulesCheck(const SalesLine& l, const RulesExpect& e)
{
    // Each pair holds the expected value first and the line's value second. The order must match
    // names below, because the two arrays are joined by index alone.
    const std::pair<double, double> cells[] = {
        {e.rate, l.rate},         {e.actRate, l.actRate},   {e.amount, l.amount},     {e.discRate, l.discRate},
        {e.discVal, l.discVal},   {e.disc2Rate, l.disc2Rate}, {e.disc2Val, l.disc2Val}, {e.taxRate, l.sTaxRate},
        {e.taxVal, l.sTaxVal},    {e.addOn, l.addOnFG},     {e.total, l.totAmt},
    };
    // These labels are printed on a failure. An entry out of step with cells would blame the wrong
    // cell while the comparison itself stayed right.
    const char* names[] = {"rate", "actRate", "amount", "discRate", "discVal", "disc2Rate", "disc2Val",
                           "taxRate", "taxVal", "addOn", "total"};
    // NaN never compares equal, even to itself, so the unset marker has to be found with isnan and
    // not with ==.
    for (size_t i = 0; i < std::size(cells); ++i)
        if (!std::isnan(cells[i].first)) {
            // Allows a few units in the last place, no more, so the figures in the tables must
            // already be rounded the way the handler rounds them.
            EXPECT_DOUBLE_EQ(cells[i].second, cells[i].first) << names[i];
        }
}

} // namespace linerules

using namespace linerules;

class SalesLineRules : public SalesDb {};

// Runs every case through DispatchCell, the one entry that takes a column and a typed text, so the
// choice of handler is tested together with its arithmetic.
TEST_F(SalesLineRules, EachCellHandlerRecomputesTheLineByItsTable)
{
    struct Case {
        const char* what;
        LineCtx ctx;
        SalesLine line;
        SalCol col;
        // Text and not a number, because DispatchCell receives what was typed in the cell.
        const char* typed;
        // False means that the handler must refuse the entry. The expected cells then hold the old
        // values, such as a rate still at 50 after a typed 0.
        bool accepted;
        RulesExpect expect;
    };
    // The rate starts at 0 so that the typed 105 is what fills the line: 105 / 1.05 = 100 net, 2 x
    // 100 = 200 amount, 10 tax and 210 total.
    SalesLine vati = RulesLine(2, 0, kTaxVATI, 5);
    SalesLine vatiAt105 = RulesLine(2, 105, kTaxVATI, 5);
    // RulesLine would leave the actual rate at 105. A VATI line already worked out holds the rate
    // net of its 5 %, here 100, so it is set by hand.
    vatiAt105.actRate = 100;
    SalesLine discounted = RulesLine(2, 50);
    // Only the rate of the discount is set, not its value. When the rate 60 is typed, the amount
    // becomes 120 and the handler has to derive 12 from the 10 %, leaving 108.
    discounted.discRate = 10;
    SalesLine withFree = RulesLine(2, 18, kTaxVATE, 0, 20);
    // Three free pieces beside two sold, at an MRP of 20. With 5 % on the MRP the sold goods carry
    // 2 x 20 x 5 % = 2 and the free ones 3 x 20 x 5 % = 3, so the total is 36 + 2 + 3 = 41.
    withFree.freeQty = 3;
    // The tax type and rate sit in the footer and the line has none. An amount of 225 for 2 gives
    // a net rate of 112.50, and 112.50 x 1.125 = 126.5625 gives the rate 126.56, while the line's
    // own tax stays 0.
    LineCtx footerVati = RulesCtx(kDocWholesale, 1, 2);
    footerVati.footerTaxType = kTaxVATI;
    footerVati.footerTaxRate = 12.5;
    SalesLine addOn = RulesLine(2, 100);
    // RulesLine does not fill the total, so it is given here. The typed add-on of 15 must then
    // bring it to 215.
    addOn.totAmt = 200;
    // Figures worth tracing: retail at 105 with 5 % contains 105 x 5 / 105 = 5 of tax, which is
    // 4.762 % of 105 as second discount. A retail tax value of 5 goes the other way through a
    // rounded rate: 5 / 105 gives 4.76 %, then 4.76 / 104.76 gives 4.544 % and 4.77, not 5.00. For
    // VATI on an MRP of 21, a tax of 1 is taken against 21 - 1 = 20 and gives 5 %.
    const Case cases[] = {
        {"retail: a tax rate gives the tax share as second discount", RulesCtx(kDocRetail, 2, 2), RulesLine(1, 105), SalCol::STaxRate,
         "5", true, {.disc2Rate = 4.762, .disc2Val = 5.00, .taxVal = 5.00, .total = 105.00}},
        {"retail: the quantity keeps the share and doubles its value", RulesCtx(kDocRetail, 2, 2), RulesLine(1, 105, 0, 5),
         SalCol::Qty, "2", true, {.disc2Rate = 4.762, .disc2Val = 10.00}},
        {"retail: a tax rate of 0 leaves no second discount", RulesCtx(kDocRetail, 2, 2), RulesLine(1, 105, 0, 5), SalCol::STaxRate,
         "0", true, {.disc2Rate = 0, .disc2Val = 0, .total = 105.00}},
        {"wholesale: the second discount is not touched", RulesCtx(kDocWholesale, 2, 2), RulesLine(1, 105), SalCol::STaxRate, "5",
         true, {.disc2Rate = 0, .disc2Val = 0}},
        {"tax on the rate, VATI: the rate net of tax", RulesCtx(kDocWholesale, 2, 2), vati, SalCol::Rate, "105", true,
         {.rate = 105, .actRate = 100.00, .amount = 200.00, .discRate = 0, .discVal = 0, .taxVal = 10.00, .total = 210.00}},
        {"tax on the rate, VATI: an amount gives the rate with its tax", RulesCtx(kDocWholesale, 2, 2), vatiAt105,
         SalCol::Amount, "200", true, {.rate = 105.00, .actRate = 100.00, .taxVal = 10.00}},
        {"tax on the MRP: a tax rate gives its value on the MRP", RulesCtx(kDocWholesale, 2, 1), RulesLine(2, 18, kTaxVATE, 0, 20),
         SalCol::STaxRate, "5", true, {.actRate = 18, .amount = 36.00, .taxVal = 2.00, .total = 38.00}},
        {"tax on the MRP: a tax value gives the rate back", RulesCtx(kDocWholesale, 2, 1), RulesLine(2, 18, kTaxVATE, 5, 20),
         SalCol::STaxVal, "4", true, {.taxRate = 10.00, .taxVal = 4}},
        {"tax on the MRP, VATI: the rate contained in the MRP", RulesCtx(kDocWholesale, 2, 1), RulesLine(1, 21, kTaxVATI, 0, 21),
         SalCol::STaxVal, "1", true, {.taxRate = 5.00}},
        {"tax on the rate, VATI: a tax value gives the net rate", RulesCtx(kDocWholesale, 2, 2), vatiAt105, SalCol::STaxVal, "10",
         true, {.actRate = 100.00, .taxRate = 5.00}},
        {"tax on the rate, VATI: a tax value of 0", RulesCtx(kDocWholesale, 2, 2), vatiAt105, SalCol::STaxVal, "0", true,
         {.actRate = 105.00, .taxRate = 0}},
        {"tax on the rate, VATE 12.5 %", RulesCtx(kDocWholesale, 2, 2), RulesLine(2, 100, kTaxVATE), SalCol::STaxRate, "12.5", true,
         {.actRate = 100.00, .amount = 200.00, .taxVal = 25.00}},
        {"a discount rate gives its value", RulesCtx(kDocWholesale, 2, 2), RulesLine(2, 50), SalCol::DiscRate, "10", true,
         {.discVal = 10.00, .total = 90.00}},
        {"a discount value gives its rate", RulesCtx(kDocWholesale, 2, 2), RulesLine(1, 100), SalCol::DiscVal, "5", true,
         {.discRate = 5.00, .total = 95.00}},
        {"a rate keeps the discount rate", RulesCtx(kDocWholesale, 2, 2), discounted, SalCol::Rate, "60", true,
         {.amount = 120.00, .discVal = 12.00, .total = 108.00}},
        {"a rate of 0 is refused", RulesCtx(kDocWholesale, 2, 2), RulesLine(2, 50), SalCol::Rate, "0", false, {.rate = 50}},
        {"an amount of 0 is refused", RulesCtx(kDocWholesale, 2, 2), RulesLine(2, 50), SalCol::Amount, "0", false, {.amount = 100}},
        {"a negative tax value is refused", RulesCtx(kDocWholesale, 2, 2), RulesLine(2, 50), SalCol::STaxVal, "-1", false, {}},
        {"a negative quantity is refused", RulesCtx(kDocWholesale, 2, 2), RulesLine(2, 50), SalCol::Qty, "-1", false, {}},
        {"footer tax: a quantity clears the line's tax", RulesCtx(kDocWholesale, 1, 2), RulesLine(1, 50, kTaxVATE, 5),
         SalCol::Qty, "3", true, {.amount = 150.00, .taxRate = 0, .taxVal = 0, .total = 150.00}},
        {"add-on free goods follow a new tax rate", RulesCtx(kDocWholesale, 2, 1, 2), withFree, SalCol::STaxRate, "5", true,
         {.taxVal = 2.00, .addOn = 3.00, .total = 41.00}},
        {"an add-other amount enters the total", RulesCtx(kDocWholesale, 2, 2, 1), addOn, SalCol::AddOnFG, "15", true,
         {.addOn = 15, .total = 215.00}},
        {"footer VATI on the rate: an amount gives the rate with this line's tax", footerVati, Cotton(2, 100),
         SalCol::Amount, "225", true, {.rate = 126.56, .actRate = 112.50, .taxRate = 0, .taxVal = 0}},
        {"retail: a tax value recomputes the reverse discount at once", RulesCtx(kDocRetail, 2, 2), RulesLine(1, 105),
         SalCol::STaxVal, "5", true, {.disc2Rate = 4.544, .disc2Val = 4.77, .taxRate = 4.76}},
        {"a tax value recomputes the add-on free goods at once", RulesCtx(kDocWholesale, 2, 1, 2), withFree,
         SalCol::STaxVal, "2", true, {.taxRate = 5.00, .addOn = 3.00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The handlers change the line in place, and several cases share one starting line, so
        // each case works on its own copy.
        SalesLine l = c.line;
        LineErrors errors;
        const lib::Result<> r = DispatchCell(c.col, l, QString::fromLatin1(c.typed), c.ctx, errors);
        EXPECT_EQ(r.ok(), c.accepted);
        // A refusal of a cell here carries no text. The entry is turned down without words for a
        // box, unlike the batch balance refusals in the next test.
        EXPECT_TRUE(r.ok() || r.refusal().text.isEmpty());
        EXPECT_TRUE(errors.empty());
        // Checked after a refusal too, which is how the table shows that a refused entry left the
        // old value in place.
        RulesCheck(l, c.expect);
    }
}

// The sold and free quantities count together against the balance, after conversion to tablets. 8
// + 2 = 10 just fits and 8 + 3 = 11 does not. One strip is 10 and fits, but one sold strip beside
// one free strip makes 20.
TEST_F(SalesLineRules, QuantitiesOfABatchLineStayWithinItsBalanceInTheFirstUnit)
{
    struct Case {
        const char* what;
        int unitId;
        double qty, free;
        SalCol col;
        double typed;
        // Empty means that the quantity is accepted. The two refusals differ in their text: the
        // one for free goods ends with the balance, the one for the quantity does not.
        QString refusal;
    };
    const Case cases[] = {
        {"free 2 beside 8 of a balance of 10", kTab, 8, 0, SalCol::FreeQty, 2, {}},
        {"free 3 beside 8", kTab, 8, 0, SalCol::FreeQty, 3, QStringLiteral("This is more than balance quantity! 10")},
        {"a strip is 10 tablets", kStrip, 0, 0, SalCol::Qty, 1, {}},
        {"a strip and a free one", kStrip, 0, 1, SalCol::Qty, 1, QStringLiteral("This is more than balance quantity!")},
        {"the whole balance", kTab, 0, 0, SalCol::Qty, 10, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SalesLine l = Tablets(c.qty, 2);
        // Changed after the line is built, so that the same tablet line can be counted in strips
        // while its balance of 10 stays in tablets.
        l.unitId = c.unitId;
        l.freeQty = c.free;
        // The limit is taken from the line itself, so no stock has to be arranged for these cases.
        l.batchBal = 10;
        LineErrors errors;
        const lib::Result<> r = DispatchCell(c.col, l, lib::NumText(c.typed), RulesCtx(kDocWholesale, 1, 2), errors);
        EXPECT_EQ(r.ok(), c.refusal.isEmpty());
        if (!r.ok()) {
            EXPECT_EQ(r.refusal().text, c.refusal);
            EXPECT_EQ(r.refusal().title, QStringLiteral("Validation message"));
        }
    }
    // Without batch control any quantity goes.
    SalesLine cotton = Cotton(1, 5);
    LineErrors errors;
    // Calls the quantity handler directly and not through DispatchCell. The 500 would be far
    // beyond the balance of 10 used above.
    EXPECT_TRUE(SetLineQty(cotton, 500, RulesCtx(kDocWholesale, 1, 2), errors));
    EXPECT_EQ(cotton.qty, 500);
}

TEST_F(SalesLineRules, AUnitChosenConvertsTheBatchBalanceRateAndMrp)
{
    const std::vector<UnitItem> units = {{kTab, QStringLiteral("TAB")}, {kStrip, QStringLiteral("STRIP")}};
    SalesLine l = Tablets(5, 2);
    l.batchBal = 100;
    l.batchRate = 2;
    l.mrpBase = 2.5;
    l.freeQty = 4;
    LineErrors errors;
    const LineCtx c = RulesCtx(kDocWholesale, 2, 2);
    // The leading blank and the small letters must not prevent the match. The line then takes the
    // spelling of the list, not the typed one.
    ASSERT_TRUE(SetLineUnit(l, QStringLiteral(" strip"), units, c, errors));
    EXPECT_EQ(l.unit, QStringLiteral("STRIP"));
    EXPECT_EQ(l.unitId, kStrip);
    EXPECT_EQ(l.qty, 10);
    EXPECT_EQ(l.rate, 20.00);
    EXPECT_EQ(l.mrp, 25.00);
    EXPECT_EQ(l.freeQty, 0);
    EXPECT_EQ(l.actRate, 20.00);
    EXPECT_EQ(l.amount, 200.00);   // from the new unit's actual rate
    EXPECT_EQ(l.totAmt, 200.00);

    // An unknown unit is refused and the line keeps the strip. The refusal names the text that was
    // typed.
    const lib::Result<> missing = SetLineUnit(l, QStringLiteral("xyz"), units, c, errors);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.refusal().text, QStringLiteral("The following Unit not found in master.\nxyz"));
    EXPECT_EQ(missing.refusal().title, QStringLiteral("Informative message"));
    EXPECT_EQ(l.unitId, kStrip);

    // An empty text is not an unknown unit: it is accepted and clears the unit to id 0. The
    // quantity stays at 10, as there is no unit to convert to.
    ASSERT_TRUE(SetLineUnit(l, QString(), units, c, errors));
    EXPECT_EQ(l.unitId, 0);
    EXPECT_TRUE(l.unit.isEmpty());
    EXPECT_EQ(l.qty, 10);
}

// Takes one line through three choices in turn. "vati" is accepted in small letters, clears the
// discount and splits 105 into 100 net and 5 tax a piece, so 2 pieces give 200 and 10. "GST" is
// refused and leaves the code alone. A blank clears the code but keeps the figures already worked
// out.
TEST_F(SalesLineRules, ATaxTypeChosenSetsItsCodeAndRecomputesTheLine)
{
    SalesLine l = RulesLine(2, 105, 0, 5);
    l.discRate = 10;
    l.discVal = 21;
    ASSERT_TRUE(SetLineTaxType(l, QStringLiteral("vati"), RulesCtx(kDocWholesale, 2, 2)));
    EXPECT_EQ(l.taxType, QStringLiteral("VATI"));
    EXPECT_EQ(l.taxCode, kTaxVATI);
    EXPECT_EQ(l.discRate, 0);
    EXPECT_EQ(l.discVal, 0);
    EXPECT_EQ(l.actRate, 100.00);
    EXPECT_EQ(l.sTaxVal, 10.00);
    EXPECT_EQ(l.amount, 200.00);
    EXPECT_FALSE(SetLineTaxType(l, QStringLiteral("GST"), RulesCtx(kDocWholesale, 2, 2)));
    EXPECT_EQ(l.taxCode, kTaxVATI);
    ASSERT_TRUE(SetLineTaxType(l, QStringLiteral(" "), RulesCtx(kDocWholesale, 2, 2)));
    EXPECT_EQ(l.taxCode, 0);
    EXPECT_EQ(l.sTaxVal, 10.00);   // nothing recomputed
}

// The two checks do not weigh the same on each line. Free goods alone pass with a total of 0,
// while a sold quantity needs a total above 0. A line without a product passes whatever else it
// lacks, so the empty last row can be left.
TEST_F(SalesLineRules, ALineMayBeLeftOnlyWithAQuantityAndATotal)
{
    struct Case {
        const char* what;
        double qty, free, total;
        std::int32_t prdId;
        QString refusal;
    };
    const Case cases[] = {
        {"no product", 0, 0, 0, 0, {}},
        {"neither quantity", 0, 0, 0, 2, QStringLiteral("Qty and Free Qty both can not zero.")},
        {"free goods alone", 0, 2, 0, 2, {}},
        {"a quantity without a total", 2, 0, 0, 2, QStringLiteral("Amount should not be less than or zero.")},
        {"a quantity and a total", 2, 0, 10, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SalesLine l;
        l.prdId = c.prdId;
        l.qty = c.qty;
        l.freeQty = c.free;
        l.totAmt = c.total;
        const lib::Result<> r = IsRowValid(&l);
        EXPECT_EQ(r.ok(), c.refusal.isEmpty());
        // The text is compared even for accepted lines, with an empty string standing in, because
        // a refusal can only be asked for when there is one.
        EXPECT_EQ(r.ok() ? QString() : r.refusal().text, c.refusal);
    }
    // No line at all counts as valid, so a caller may pass the pointer of a row that has no line
    // yet.
    EXPECT_TRUE(IsRowValid(nullptr));
}

// One key can fall under several checks, and the first that applies decides both the action and
// the box. Each case holds a line and a header built to reach one particular check, so moving a
// check in CheckCellKey can change the verdicts here.
TEST_F(SalesLineRules, AKeyOnACellMeetsTheChecksInTheirOrder)
{
    SalesHeader header;
    header.gdnId = 1;
    SalesLine batchLine = Tablets(2, 10);
    SalesLine challan = Cotton(2, 10);
    // The challan is recorded on the line itself. Its quantity is then closed to typing while its
    // rate still opens.
    challan.dcId = 5;
    challan.dcNo = QStringLiteral("DC-7");
    SalesLine noQty = Cotton(0, 10);
    SalesLine discounted = Cotton(1, 10);
    discounted.amount = 10;
    // Equal to the amount on purpose: the check refuses a discount that is the same as the amount,
    // not only a larger one.
    discounted.discVal = 10;
    SalesLine vati = Cotton(2, 105);
    vati.taxCode = kTaxVATI;
    // Copied after the godown was set, so the godown check cannot be what refuses the key. What is
    // left is the challan number on the header.
    SalesHeader pulled = header;
    pulled.dcgrn = 9;
    pulled.dcNo = QStringLiteral("DC-9");
    SalesHeader noGodown;

    struct Case {
        const char* what;
        // Null stands for the new row that has no product yet. Only the code and the name can be
        // opened there.
        const SalesLine* line;
        SalCol col;
        int key;
        const SalesHeader* header;
        KeyVerdict::Action action;
        QString box;
    };
    const QString dc7 = QStringLiteral("Can't Edit or Delete product.\nThis product is imported from DC: 'DC-7'");
    // Ignore swallows the key without a box and Refuse brings one with its reason. The line
    // without a quantity shows the difference between columns: its discount rate is ignored, but
    // the rate and the quantity itself still open, or the line could never be filled.
    const Case cases[] = {
        {"batch of a batch line", &batchLine, SalCol::Batch, '1', &header, KeyVerdict::Ignore, {}},
        {"expiry of a batch line", &batchLine, SalCol::Expiry, '1', &header, KeyVerdict::Ignore, {}},
        {"expiry of another line", &vati, SalCol::Expiry, ' ', &header, KeyVerdict::OpenDate, {}},
        {"a locked column", &vati, SalCol::TotAmt, '1', &header, KeyVerdict::Ignore, {}},
        {"a challan's line, quantity", &challan, SalCol::Qty, '1', &header, KeyVerdict::Refuse, dc7},
        {"a challan's line, rate", &challan, SalCol::Rate, '1', &header, KeyVerdict::OpenText, {}},
        {"a challan pulled by number", nullptr, SalCol::PrdCode, '1', &pulled, KeyVerdict::Refuse,
         QStringLiteral("Can't Edit or Delete product.\nThis product is imported from DC: 'DC-9'")},
        {"no godown", nullptr, SalCol::PrdCode, '1', &noGodown, KeyVerdict::Refuse, QStringLiteral("Please select Godown.")},
        {"no product yet", nullptr, SalCol::Qty, '1', &header, KeyVerdict::Refuse,
         QStringLiteral("Please select the product first.")},
        {"the code of the new line", nullptr, SalCol::PrdCode, 'a', &header, KeyVerdict::OpenText, {}},
        {"the name of the new line", nullptr, SalCol::PrdName, 'a', &header, KeyVerdict::OpenList, {}},
        {"the reverse discount", &vati, SalCol::Disc2Rate, '1', &header, KeyVerdict::Refuse,
         QStringLiteral("This is Tax reverse calculated discount. You can not change it.")},
        {"a discount as large as the amount", &discounted, SalCol::STaxRate, '1', &header, KeyVerdict::Refuse,
         QStringLiteral("Discount can not be greater or same as Amount.")},
        {"no quantity yet", &noQty, SalCol::DiscRate, '1', &header, KeyVerdict::Ignore, {}},
        {"the rate before the quantity", &noQty, SalCol::Rate, '1', &header, KeyVerdict::OpenText, {}},
        {"the quantity itself", &noQty, SalCol::Qty, '1', &header, KeyVerdict::OpenText, {}},
        {"the amount of an included tax on the rate", &vati, SalCol::Amount, '1', &header, KeyVerdict::Ignore, {}},
        {"an apostrophe", &vati, SalCol::Rate, '\'', &header, KeyVerdict::Ignore, {}},
        {"the unit", &vati, SalCol::Unit, 's', &header, KeyVerdict::OpenList, {}},
    };
    // Tax on the line and worked on the rate. The amount of the VATI line is closed under these
    // settings, so that case depends on both values.
    const LineCtx c = RulesCtx(kDocWholesale, 2, 2);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const KeyVerdict v = CheckCellKey(k.line, k.col, k.key, c, *k.header);
        EXPECT_EQ(v.action, k.action);
        // Compared for each verdict, so an ignored or opened cell must also leave the box text
        // empty.
        EXPECT_EQ(v.box.text, k.box);
    }
    // The refusal for a missing godown also asks for the focus to go to the godown box, which the
    // table above does not look at.
    EXPECT_TRUE(CheckCellKey(nullptr, SalCol::PrdCode, '1', c, noGodown).focusGodown);
}

// Rows are counted with the heading row, so with 3 rows the lines are 1 and 2, and row 2 is the
// last. Retail jumps from the quantity straight to the next name, column 2, unless the rate in
// column 8 is still missing. Wholesale goes one cell to the right either way.
TEST_F(SalesLineRules, EnterOnTheGridMovesAsTheBillWalksItsCells)
{
    // Columns 1 to 8 shown, the rest hidden.
    std::vector<bool> shown(kSalColCount, false);
    // Column 0 stays hidden, so a wrap lands on column 1. Column 8, the rate, is the last one
    // shown and is where the wrap starts.
    for (int col = 1; col <= 8; ++col)
        shown[size_t(col)] = true;
    struct Case {
        const char* what;
        int docId, row, col, rows;
        // Whether the row has a product decides if Enter on the name leaves the grid. A missing
        // rate changes the move for retail only.
        bool product, noRate;
        CellMove to;
    };
    const Case cases[] = {
        {"retail, from the quantity to the next name", kDocRetail, 1, 6, 3, true, false, {2, 2, false}},
        {"retail, from the quantity to the rate still missing", kDocRetail, 1, 6, 3, true, true, {1, 8, false}},
        {"wholesale, from the quantity one cell right", kDocWholesale, 1, 6, 3, true, false, {1, 7, false}},
        {"wholesale, the same without a rate", kDocWholesale, 1, 6, 3, true, true, {1, 7, false}},
        {"the empty name of a new line leaves the grid", kDocWholesale, 2, 2, 3, false, false, {2, 3, true}},
        {"so does the empty name of a bill without lines", kDocWholesale, 1, 2, 2, false, false, {1, 3, true}},
        {"the last shown column wraps to the next row", kDocWholesale, 1, 8, 3, true, false, {2, 1, false}},
        {"on the last row it stays on that row", kDocWholesale, 2, 8, 3, true, false, {2, 1, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CellMove m = EnterOnGrid(c.docId, c.row, c.col, c.rows, c.product, c.noRate, shown);
        EXPECT_EQ(m.row, c.to.row);
        EXPECT_EQ(m.col, c.to.col);
        // Checked beside the row and column, because a move that leaves the grid still carries a
        // cell: from the name, column 2, it names column 3.
        EXPECT_EQ(m.leaveGrid, c.to.leaveGrid);
    }
    // With the rate hidden there is no rate to go to: the next line's name.
    shown[size_t(SalCol::Rate)] = false;
    const CellMove m = EnterOnGrid(kDocRetail, 1, 6, 3, true, true, shown);
    EXPECT_EQ(std::make_pair(m.row, m.col), std::make_pair(2, 2));
}
