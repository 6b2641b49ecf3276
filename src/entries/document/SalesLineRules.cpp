/*
 * Keeps the figures of a bill line consistent while its cells are edited, and decides which grid
 * cells may open and where Enter goes. DispatchCell turns a typed text into a number and passes it
 * to the handler of its column, which stores it and recomputes the dependent values in SalesLine.
 * The recurring order is actual rate, amount and discount, reverse discount, tax, total, then
 * profit where the handler touches it. LineCtx carries the tax position, tax base and footer tax
 * that select the formulas. A handler returns a refusal for an entry it rejects, while a division
 * by zero goes into the error list and the calculation carries on where it can.
 */
#include "entries/document/SalesLineRules.h"

#include "entries/document/BillTotals.h"
#include "lib/AppState.h"
#include "lib/LibFun01.h"
#include "lib/LineAmount.h"
#include "lib/TaxCalc.h"
#include "lib/UnitCnv.h"
#include "platform/db/Value.h"
#include "platform/ui/MsgBox.h"

#include <algorithm>
#include <cmath>

namespace entries {

namespace {

// Unit conversion works in doubles, so a quantity equal to the balance may come out a hair above
// it. With a balance of 10, a converted 10.0000000001 still passes.
constexpr double kRuleQtyTolerance = 1e-9;

// A refusal without a box: the entry stays in the editor for correction.
lib::Result<> RuleRefused()
{
    return lib::Refusal{};
}

lib::Result<> RuleAccepted()
{
    return {};
}

std::int16_t RuleNewId()
{
    return App::state().intNewId;
}

// The actual rate by the tax base: net of the tax included in the rate, or the rate itself.
double NetRate(const SalesLine& l, double taxRate, int taxType)
{
    // Here the tax is given as a rate and the tax value is 0; SetLineTaxVal makes the same call
    // the other way round.
    return R2(lib::GetNetOfTaxRate(l.rate, l.qty, taxRate, 0, taxType));
}

// The actual rate of the line and its tax by the form's tax position and base (the rate, the
// tax rate cell and the unit change share it): with the tax in the footer the line carries no
// tax of its own and its actual rate is the rate net of the footer's tax.
void ActualRateAndTax(SalesLine& l, const LineCtx& c)
{
    // SetLineRate calls this after the reverse discount, since CalLineTax deducts disc2Val.
    // SetLineTaxRate and SetLineUnit spell out the actual rate themselves, so a change to how it
    // is derived has to be carried there.
    if (c.TaxInFooter()) {
        l.actRate = c.TaxOnRate() ? NetRate(l, c.footerTaxRate, c.footerTaxType) : l.rate;
        l.sTaxRate = 0;
        l.sTaxVal = 0;
        return;
    }
    l.actRate = c.TaxOnRate() ? NetRate(l, l.sTaxRate, l.taxCode) : l.rate;
    CalLineTax(l, c, TaxForm::Plain);
}

// G: the tax on the free quantity, at the line's rate of tax.
void AddOnTax(SalesLine& l, const LineCtx& c)
{
    // Without this option addOnFG is left alone rather than cleared.
    if (!c.AddOnFreeGoods())
        return;
    // The base follows the tax base of the bill: 2 free pieces at an actual rate of 50 give 100,
    // or 120 on an MRP of 60.
    const double base = c.TaxOnRate() ? l.freeQty * l.actRate : l.freeQty * l.mrp;
    l.addOnFG = R2(lib::CalcTax(base, l.sTaxRate, 0, 0));
}

// The balance of the line's batch (first unit) against quantity + free quantity in its unit.
bool OverBalance(const SalesLine& l, double total)
{
    if (!l.BatchControlled())
        return false;
    // Unit 0 stands for the first unit, in which batchBal is kept. With 12 pieces to a box, 3
    // boxes become 36 and exceed a balance of 30. Products not kept by batch are never held to a
    // balance here.
    const double q = lib::GetCnvQty(RuleNewId(), l.prdId, int(l.unitId), 0, total);
    return l.batchBal < q - kRuleQtyTolerance;
}

lib::Refusal OverBalanceBox(const QString& text)
{
    return lib::Refuse(text, lib::kValidationTitle, ui::vbInformation);
}

// Guards the divisions below, where a computed zero may carry a tiny remainder.
bool RuleIsZero(double v)
{
    return std::abs(v) < 1e-12;
}

} // namespace

bool LineCtx::TaxIncluded(const SalesLine& l) const
{
    // With the tax in the footer the line's own tax code plays no part.
    return TaxInFooter() ? footerTaxType == kTaxVATI : l.taxCode == kTaxVATI;
}

// The footer's tax is copied as it stands now, so a change in the footer needs a new context
// before lines are computed again.
LineCtx MakeLineCtx(const SalesBill& bill, const SalesOptions& o)
{
    LineCtx c;
    c.docId = bill.header.docId;
    c.iTaxPos = o.iTaxPos;
    c.iMRPRate = o.iMRPRate;
    c.intAddOthOpt = o.intAddOthOpt;
    c.footerTaxType = bill.footer.taxType;
    c.footerTaxRate = bill.footer.Box(kChgSTaxRate);
    c.footerTaxVal = bill.footer.Box(kChgSTaxVal);
    return c;
}

double R3(double value)
{
    return lib::RoundAmt(value, 3);
}

// Handed back as a value, not thrown: callers append it to their list and keep the earlier figure
// they could not replace.
lib::LibError DivisionByZero()
{
    return lib::LibError{11, QStringLiteral("Division by zero"), QString::fromUtf8(lib::kLibErrSource)};
}

// --- the line rules -----------------------------------------------------------------------------

void ClrInclDisc(SalesLine& l, const LineCtx& c)
{
    // A rate that includes the tax allows no line discount. CalLine calls this before CalLineAmt,
    // which would otherwise rebuild discVal from the old discRate.
    if (!c.TaxIncluded(l))
        return;
    l.discRate = 0;
    l.discVal = 0;
}

void CalLineAmt(SalesLine& l)
{
    // The discount is taken on the rounded amount: 3 at 40 make 120, and 10 percent of that is 12.
    l.amount = R2(l.qty * l.actRate);
    l.discVal = R2(l.amount * l.discRate / 100.0);
}

void CalTaxRevDisc(SalesLine& l, const LineCtx& c, LineErrors& e)
{
    // On bills other than retail the second discount is left untouched.
    if (!c.Retail())
        return;
    if (l.sTaxRate <= 0 || l.qty <= 0) {
        // Nothing of the tax is in the price any more: no stale reverse discount stays.
        l.disc2Rate = 0;
        l.disc2Val = 0;
        return;
    }
    const double n = l.rate - l.discVal / l.qty;   // the net price of one unit
    // A discount that eats the whole price leaves nothing to divide by, so the error is noted and
    // the earlier reverse discount stays.
    if (RuleIsZero(n)) {
        e.push_back(DivisionByZero());
        return;
    }
    // Takes the tax out of the net price and expresses it as a discount. At a rate of 118,
    // quantity 2, no discount and 18 percent tax, n is 118 and base 100, so disc2Rate is 15.254
    // and disc2Val, 15.254 percent of 236, is 36.
    const double base = n / (1 + l.sTaxRate / 100.0);
    const double share = base * 100.0 / n;
    l.disc2Rate = R3(100.0 - share);
    l.disc2Val = R2(l.disc2Rate * (l.rate * l.qty - l.discVal) / 100.0);
}

void CalLineTax(SalesLine& l, const LineCtx& c, TaxForm form)
{
    // Only the Footer form clears the tax when it sits in the footer; Plain computes it whatever
    // the position. Returning here also skips AddOnTax, so addOnFG keeps its value.
    if (form == TaxForm::Footer && c.TaxInFooter()) {
        l.sTaxRate = 0;
        l.sTaxVal = 0;
        return;
    }
    // On the rate, both discounts lower the base: 2 at 50 with discounts of 10 are taxed on 90.
    // Tax type 0 is passed because actRate is already net. On the MRP the discounts do not count
    // and the line's own type is passed.
    if (c.TaxOnRate())
        l.sTaxVal = R2(lib::CalcTax(l.qty * l.actRate - (l.discVal + l.disc2Val), l.sTaxRate, 0, 0));
    else
        l.sTaxVal = R2(lib::CalcTax(l.qty * l.mrp, l.sTaxRate, 0, l.taxCode));
    AddOnTax(l, c);
}

// Reads the discounts, the tax and addOnFG, so it has to run after whatever changes them. The tax
// enters the total only when iTaxPos is 2.
void CalLineTotal(SalesLine& l, const LineCtx& c)
{
    // The line as the bill stores it: Rate the actual rate, Disc1Val the discount, Disc3Val
    // the walk-in bill's second discount, ExPUnit the tax while it is in the products.
    lib::LineValues v;
    v.qty = l.qty;
    v.rate = l.actRate;
    v.disc1Val = l.discVal;
    v.disc3Val = l.disc2Val;
    v.exPUnit = c.iTaxPos == 2 ? l.sTaxVal : 0;
    v.taxType = l.taxCode;
    v.addOnFG = l.addOnFG;
    l.totAmt = lib::LineAmount(c.docId, v, c.iMRPRate == 1);
}

// Recomputes the line from its quantity, actRate and rates. It does not derive actRate, so a
// caller that changes the rate or the tax must set actRate itself first.
void CalLine(SalesLine& l, const LineCtx& c, LineErrors& e)
{
    ClrInclDisc(l, c);
    CalLineAmt(l);
    CalTaxRevDisc(l, c, e);
    CalLineTax(l, c, TaxForm::Footer);
    CalLineTotal(l, c);
    CalLineProfit(l);
}

double GetLineProfit(std::int32_t prdId, double purRate, double rate, double qty, std::int32_t unitId)
{
    // The purchase rate is per first unit and is converted to the line's unit before it is
    // compared. Bought at 10 a piece and sold at 150 a box of 12, two boxes earn (150 - 120) * 2 =
    // 60. Discounts and tax do not enter.
    return (rate - lib::GetCnvRate(RuleNewId(), prdId, 0, int(unitId), 1, purRate)) * qty;
}

void CalLineProfit(SalesLine& l)
{
    l.profit = R2(GetLineProfit(l.prdId, l.purRate, l.rate, l.qty, l.unitId));
}

// --- the cell handlers ----------------------------------------------------------------------------

lib::Result<> SetLineQty(SalesLine& l, double v, const LineCtx& c, LineErrors& e)
{
    if (v < 0)
        return RuleRefused();
    // Checked before anything is stored, so a refusal leaves the line as it was. Free goods draw
    // on the same batch: with a balance of 10 and 2 free, a quantity of 9 is refused.
    if (OverBalance(l, v + l.freeQty))
        return OverBalanceBox(QStringLiteral("This is more than balance quantity!"));
    l.qty = v;
    CalLine(l, c, e);
    return RuleAccepted();
}

lib::Result<> SetLineFreeQty(SalesLine& l, double v, const LineCtx& c, LineErrors& e)
{
    if (v < 0)
        return RuleRefused();
    if (OverBalance(l, l.qty + v))
        return OverBalanceBox(QStringLiteral("This is more than balance quantity! ") + lib::NumText(l.batchBal));
    l.freeQty = R2(v);
    // The free quantity feeds the tax on free goods and through it the total, hence the full
    // recalculation.
    CalLine(l, c, e);
    return RuleAccepted();
}

lib::Result<> SetLineRate(SalesLine& l, double v, const LineCtx& c, LineErrors& e)
{
    if (v <= 0)
        return RuleRefused();
    // CalLine would not do here, because it would go on using the actual rate of the previous
    // rate. The steps below derive actRate anew and only then the amount.
    l.rate = v;
    if (c.TaxIncluded(l)) {
        l.discRate = 0;
        l.discVal = 0;
    } else {
        l.discVal = R2(l.discRate * l.rate * l.qty / 100.0);
    }
    // Has to precede ActualRateAndTax, whose tax deducts the reverse discount.
    CalTaxRevDisc(l, c, e);
    ActualRateAndTax(l, c);
    l.amount = R2(l.qty * l.actRate);
    CalLineTotal(l, c);
    CalLineProfit(l);
    return RuleAccepted();
}

lib::Result<> SetLineAmt(SalesLine& l, double v, const LineCtx& c, LineErrors& e)
{
    if (v <= 0)
        return RuleRefused();
    l.amount = v;
    // The amount typed leads and the actual rate is worked back from it. At quantity 0 the error
    // is noted, actRate stays and the remaining steps still run.
    if (RuleIsZero(l.qty))
        e.push_back(DivisionByZero());
    else
        l.actRate = R2(v / l.qty);
    // A challan keeps what its stored lines give back: quantity times the rounded rate.
    if (c.docId == kDocChallan && !RuleIsZero(l.qty))
        l.amount = R2(l.qty * l.actRate);
    // Clearing comes first, so that discVal on the next line turns out 0 when the tax is included.
    ClrInclDisc(l, c);
    l.discVal = R2(l.amount * l.discRate / 100.0);
    if (c.TaxInFooter()) {
        l.sTaxRate = 0;
        l.sTaxVal = 0;
        // The rate that includes the footer's tax, from this line's own actual rate.
        if (c.footerTaxType == kTaxVATI && c.TaxOnRate())
            l.rate = R2(l.actRate * (1 + c.footerTaxRate / 100.0));
        else
            l.rate = l.actRate;
    } else {
        CalLineTax(l, c, TaxForm::Plain);
        // The included tax goes back into the rate: an amount of 200 with a tax of 36 on quantity
        // 2 gives 118. The discount was cleared above, so it cannot distort this.
        if (l.taxCode == kTaxVATI && c.TaxOnRate()) {
            if (RuleIsZero(l.qty))
                e.push_back(DivisionByZero());
            else
                l.rate = R2((l.amount + l.sTaxVal) / l.qty);
        } else {
            l.rate = l.actRate;
        }
    }
    // Starts from l.rate, which has only now been worked out from the amount.
    CalTaxRevDisc(l, c, e);
    CalLineTotal(l, c);
    CalLineProfit(l);
    return RuleAccepted();
}

namespace {

// A discount typed: the reverse discount, the tax and the total follow it (not the profit).
lib::Result<> DiscountTaken(SalesLine& l, const LineCtx& c, LineErrors& e)
{
    // The reverse discount is worked out on the price after discount, and the tax then deducts
    // both. Rate, quantity and purchase rate are unchanged, so the profit is too.
    CalTaxRevDisc(l, c, e);
    CalLineTax(l, c, TaxForm::Plain);
    CalLineTotal(l, c);
    return RuleAccepted();
}

} // namespace

lib::Result<> SetLineDiscRate(SalesLine& l, double v, const LineCtx& c, LineErrors& e)
{
    l.discRate = v;
    l.discVal = R2(v * l.rate * l.qty / 100.0);
    return DiscountTaken(l, c, e);
}

lib::Result<> SetLineDiscVal(SalesLine& l, double v, const LineCtx& c, LineErrors& e)
{
    l.discVal = v;
    // A value of 15 on an amount of 120 becomes 12.5 percent. With no amount the value is kept,
    // the old percentage stays and the error is noted.
    if (RuleIsZero(l.amount))
        e.push_back(DivisionByZero());
    else
        l.discRate = R2(v * 100.0 / l.amount);
    return DiscountTaken(l, c, e);
}

lib::Result<> SetLineTaxRate(SalesLine& l, double v, const LineCtx& c, LineErrors& e)
{
    // Stored first because every step below reads it. The profit is not recomputed, as it depends
    // on neither the tax nor actRate.
    l.sTaxRate = v;
    ClrInclDisc(l, c);
    CalTaxRevDisc(l, c, e);
    l.actRate = c.TaxOnRate() ? NetRate(l, l.sTaxRate, l.taxCode) : l.rate;
    CalLineTax(l, c, TaxForm::Plain);
    l.amount = R2(l.qty * l.actRate);
    CalLineTotal(l, c);
    return RuleAccepted();
}

lib::Result<> SetLineTaxVal(SalesLine& l, double v, const LineCtx& c, LineErrors& e)
{
    if (v < 0)
        return RuleRefused();
    l.sTaxVal = v;
    if (c.TaxOnRate()) {
        l.actRate = R2(lib::GetNetOfTaxRate(l.rate, l.qty, 0, v, l.taxCode));
        // Given a rate of 0 and a tax value, CalcTax returns the rate: 36 on a base of 200 is 18
        // percent. CalLineTax is not called afterwards, because it would replace the value typed
        // with one computed from the rounded rate.
        l.sTaxRate = R2(lib::CalcTax(l.actRate * l.qty, 0, v, 0));
    } else {
        l.actRate = l.rate;
        l.sTaxRate = R2(lib::CalcTax(l.mrp * l.qty, 0, v, l.taxCode));
    }
    l.amount = R2(l.qty * l.actRate);
    // The new tax rate at once in the reverse discount and the tax on the free quantity.
    CalTaxRevDisc(l, c, e);
    AddOnTax(l, c);
    CalLineTotal(l, c);
    return RuleAccepted();
}

lib::Result<> SetLineAddOn(SalesLine& l, double v, const LineCtx& c, LineErrors& e)
{
    if (v < 0)
        return RuleRefused();
    CalTaxRevDisc(l, c, e);
    // The typed value is stored without a call to CalLineTax, which would run AddOnTax and
    // overwrite it. A later recalculation of the tax does so while AddOnFreeGoods() holds.
    l.addOnFG = v;
    CalLineTotal(l, c);
    return RuleAccepted();
}

lib::Result<> DispatchCell(SalCol col, SalesLine& l, const QString& text, const LineCtx& c, LineErrors& e)
{
    const double v = db::Val(text);
    switch (col) {
    case SalCol::Qty: return SetLineQty(l, v, c, e);
    case SalCol::FreeQty: return SetLineFreeQty(l, v, c, e);
    case SalCol::Rate: return SetLineRate(l, v, c, e);
    case SalCol::Amount: return SetLineAmt(l, v, c, e);
    case SalCol::DiscRate: return SetLineDiscRate(l, v, c, e);
    case SalCol::DiscVal: return SetLineDiscVal(l, v, c, e);
    case SalCol::STaxRate: return SetLineTaxRate(l, v, c, e);
    case SalCol::STaxVal: return SetLineTaxVal(l, v, c, e);
    case SalCol::AddOnFG: return SetLineAddOn(l, v, c, e);
    // The remaining columns are accepted without touching the line. Unit and tax type need the
    // text itself and have their own handlers, SetLineUnit and SetLineTaxType.
    default: return RuleAccepted();
    }
}

QString CellEntryText(SalCol col, const QString& typed)
{
    // Tested before CellKind, which also returns 1 for the quantity and would have it formatted to
    // two decimals: 1.125 must stay 1.125.
    if (col == SalCol::Qty)
        return lib::NumText(db::Val(typed));
    if (CellKind(col, nullptr) == 1)
        return lib::FmtAmt(db::Val(typed), 2);
    return typed;
}

lib::Result<> SetLineUnit(SalesLine& l, const QString& typed, const std::vector<UnitItem>& units, const LineCtx& c,
                          LineErrors& e)
{
    const QString name = typed.trimmed();
    // A blank entry only removes the unit; quantity and rates stay.
    if (name.isEmpty()) {
        l.unitId = 0;
        l.unit.clear();
        return RuleAccepted();
    }
    const auto it = std::find_if(units.begin(), units.end(), [&](const UnitItem& u) {
        return u.name.trimmed().compare(name, Qt::CaseInsensitive) == 0;
    });
    if (it == units.end())
        return lib::Refuse(QStringLiteral("The following Unit not found in master.\n") + typed,
                           QStringLiteral("Informative message"), ui::vbInformation);
    l.unit = it->name;
    l.unitId = it->unitId;
    const int unit = int(it->unitId);
    // Quantity, rate and MRP are converted from their first-unit bases, not from the line's
    // present values, so repeated changes add up no rounding. With 12 pieces to a box, a balance
    // of 24 pieces at 10 becomes 2 boxes at 120.
    l.qty = lib::GetCnvQty(RuleNewId(), l.prdId, 0, unit, l.batchBal);
    // The quantity now takes the whole balance, so free goods on top of it would exceed the batch.
    l.freeQty = 0;
    l.rate = R2(lib::GetCnvRate(RuleNewId(), l.prdId, 0, unit, 1, l.batchRate));
    l.mrp = R2(lib::GetCnvRate(RuleNewId(), l.prdId, 0, unit, 1, l.mrpBase));
    // The actual rate of the new unit first, so the amount and discount follow from it.
    if (c.TaxInFooter()) {
        l.actRate = c.TaxOnRate() ? NetRate(l, c.footerTaxRate, c.footerTaxType) : l.rate;
        l.sTaxRate = 0;
        l.sTaxVal = 0;
    } else {
        l.actRate = c.TaxOnRate() ? NetRate(l, l.sTaxRate, l.taxCode) : l.rate;
    }
    CalLineAmt(l);
    CalTaxRevDisc(l, c, e);
    if (!c.TaxInFooter()) {
        if (c.TaxOnRate())
            l.sTaxVal = R2(lib::CalcTax(l.qty * l.actRate - (l.discVal + l.disc2Val), l.sTaxRate, 0, 0));
        else
            l.sTaxVal = R2(lib::CalcTax(l.qty * l.mrp, l.sTaxRate, 0, l.taxCode));
    }
    CalLineTotal(l, c);
    return RuleAccepted();
}

lib::Result<> SetLineTaxType(SalesLine& l, const QString& typed, const LineCtx& c)
{
    const QString name = typed.trimmed();
    if (name.isEmpty()) {
        l.taxCode = 0;
        l.taxType.clear();
        return RuleAccepted();
    }
    const TaxTypeItem* found = nullptr;
    for (const TaxTypeItem& t : kTaxTypes)
        if (name.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0)
            found = &t;
    if (!found)
        return RuleRefused();
    // The list's own spelling is stored, whatever case was typed.
    l.taxType = QString::fromLatin1(found->name);
    l.taxCode = found->code;
    if (l.taxCode == kTaxVATI) {
        l.discRate = 0;
        l.discVal = 0;
    }
    if (c.TaxOnRate()) {
        // Needs the new taxCode, which decides how the tax is taken out of the rate.
        l.actRate = NetRate(l, l.sTaxRate, l.taxCode);
        l.sTaxVal = R2(lib::CalcTax(l.qty * l.actRate - (l.discVal + l.disc2Val), l.sTaxRate, 0, 0));
    } else {
        l.actRate = l.rate;
        l.sTaxVal = R2(lib::CalcTax(l.qty * l.mrp, l.sTaxRate, 0, l.taxCode));
    }
    l.amount = R2(l.qty * l.actRate);
    CalLineTotal(l, c);
    return RuleAccepted();
}

lib::Result<> IsRowValid(const SalesLine* l)
{
    // The empty entry row at the end of the grid passes, and so does a missing line.
    if (!l || !l->HasProduct())
        return RuleAccepted();
    if (l->qty == 0 && l->freeQty == 0)
        return lib::Refuse(QStringLiteral("Qty and Free Qty both can not zero."), QStringLiteral("Message"),
                           ui::vbInformation);
    // Checked only with a quantity, because a row of free goods alone may total 0.
    if (l->qty > 0 && l->totAmt <= 0)
        return lib::Refuse(QStringLiteral("Amount should not be less than or zero."), lib::kValidationTitle,
                           ui::vbInformation);
    return RuleAccepted();
}

// --- keys on the grid ---------------------------------------------------------------------------------

int CellKind(SalCol col, const SalesLine* line)
{
    // The kinds, as CheckCellKey and OpenCell read them: 0 text, 1 number, 2 list, 3 closed to
    // keys, 4 date; -1 marks columns that are none of these.
    switch (col) {
    case SalCol::PrdCode:
        return 0;
    case SalCol::Batch:
    case SalCol::Expiry:
        // Batch and expiry of a product kept by batch are not typed in the grid, so both cells are
        // closed.
        if (line && line->BatchControlled())
            return 3;
        return col == SalCol::Batch ? 0 : 4;
    case SalCol::Qty:
    case SalCol::FreeQty:
    case SalCol::Rate:
    case SalCol::Amount:
    case SalCol::DiscRate:
    case SalCol::DiscVal:
    case SalCol::Disc2Rate:
    case SalCol::Disc2Val:
    case SalCol::STaxRate:
    case SalCol::STaxVal:
    case SalCol::AddOnFG:
    case SalCol::MRP:
        return 1;
    case SalCol::PrdName:
    case SalCol::Unit:
    case SalCol::TaxType:
        return 2;
    case SalCol::Sr:
    case SalCol::AddOth:
    case SalCol::LessOth:
    case SalCol::SavedQty:
        return -1;
    default:
        return 3;
    }
}

lib::Refusal ChallanLineRefusal(const QString& dcNo)
{
    return lib::Refuse(QStringLiteral("Can't Edit or Delete product.\nThis product is imported from DC: '") + dcNo +
                           QLatin1Char('\''),
                       QStringLiteral("Information Message"), ui::vbInformation);
}

KeyVerdict RefuseKey(lib::Refusal box, bool godown)
{
    KeyVerdict v;
    v.action = KeyVerdict::Refuse;
    v.box = std::move(box);
    v.focusGodown = godown;
    return v;
}

KeyVerdict OpenCell(int kind)
{
    KeyVerdict v;
    switch (kind) {
    case 2: v.action = KeyVerdict::OpenList; break;
    case 4: v.action = KeyVerdict::OpenDate; break;
    // Text and number cells share the plain text editor.
    default: v.action = KeyVerdict::OpenText; break;
    }
    return v;
}

// The first rule that applies decides, so the order sets which message the user sees: a line from
// a challan is refused as such before a missing godown or product is mentioned. An empty verdict
// refuses the key without a box.
KeyVerdict CheckCellKey(const SalesLine* line, SalCol col, int keyAscii, const LineCtx& c, const SalesHeader& header)
{
    const int n = int(col);
    const int kind = CellKind(col, line);
    const bool product = line && line->HasProduct();
    const auto refuse = [](lib::Refusal box, bool godown = false) { return RefuseKey(std::move(box), godown); };
    if (line && line->BatchControlled() && (col == SalCol::Batch || col == SalCol::Expiry))
        return {};
    if (kind == 3)
        return {};
    if (line && line->dcId > 0 && n >= 1 && n <= 7)
        return refuse(ChallanLineRefusal(line->dcNo));
    // A challan reference on the header locks the same columns on every line, including lines with
    // no dcId.
    if (header.dcgrn > 0 && n >= 1 && n <= 7)
        return refuse(ChallanLineRefusal(header.dcNo));
    if (header.gdnId <= 0)
        return refuse(lib::Refuse(QStringLiteral("Please select Godown."), QStringLiteral("Message"), ui::vbInformation),
                      true);
    if (n >= 3 && !product)
        return refuse(lib::Refuse(QStringLiteral("Please select the product first."), lib::kValidationTitle,
                                  ui::vbInformation));
    if (col == SalCol::Disc2Rate || col == SalCol::Disc2Val)
        return refuse(lib::Refuse(QStringLiteral("This is Tax reverse calculated discount. You can not change it."),
                                  QStringLiteral("Informative message..."), ui::vbInformation));
    // With an amount of 100 and a discount of 100 nothing is left, so the columns from 13 on are
    // refused until the discount is lowered.
    if (n >= 13 && product && line->amount > 0 && line->amount - line->discVal <= 0)
        return refuse(lib::Refuse(QStringLiteral("Discount can not be greater or same as Amount."),
                                  QStringLiteral("Validation Message"), ui::vbExclamation));
    if (n >= 9 && (!line || line->qty == 0))
        return {};
    // While the tax is included in the rate, the amount follows from the rate and its cell does
    // not open.
    if (col == SalCol::Amount && c.TaxOnRate() && line && c.TaxIncluded(*line))
        return {};
    // 39 is the apostrophe.
    if (keyAscii == 39 && !CellTakesApostrophe(col))
        return {};
    return OpenCell(kind);
}

bool CellTakesApostrophe(SalCol col)
{
    return col == SalCol::Batch;
}

bool IsLastCol(const std::vector<bool>& shown, int col)
{
    // Hidden columns do not count: with only columns 1 and 2 of four shown, column 2 is the last.
    for (int n = col + 1; n < int(shown.size()); ++n)
        if (shown[size_t(n)])
            return false;
    return true;
}

CellMove EnterOnGrid(int docId, int row, int col, int rows, bool rowHasProduct, bool rowHasNoRate,
                     const std::vector<bool>& shown)
{
    // Held at the last row, so Enter at the bottom stays there; rows must be at least 1.
    const int below = std::min(row + 1, rows - 1);
    // Retail bills skip the cells after the quantity and go to the next product name. A product
    // without a rate stops at the rate first, provided that column is shown.
    if (docId == kDocRetail && col == int(SalCol::Qty)) {
        if (rowHasProduct && rowHasNoRate && shown[size_t(SalCol::Rate)])
            return {row, int(SalCol::Rate), false};
        return {below, int(SalCol::PrdName), false};
    }
    CellMove m{row, col, false};
    for (int n = col + 1; n < int(shown.size()); ++n)
        if (shown[size_t(n)]) {
            m.col = n;
            break;
        }
    // The empty name of the entry row leaves the grid, on a bill without lines as well: Enter
    // walks on to the footer instead of round the empty row.
    if (col == int(SalCol::PrdName) && !rowHasProduct)
        m.leaveGrid = true;
    // After the last shown column, Enter wraps to the first shown one of the row below. The search
    // starts at 1, so column 0 is never a target.
    if (IsLastCol(shown, col)) {
        for (int n = 1; n < int(shown.size()); ++n)
            if (shown[size_t(n)]) {
                m.col = n;
                break;
            }
        m.row = below;
    }
    return m;
}

} // namespace entries
