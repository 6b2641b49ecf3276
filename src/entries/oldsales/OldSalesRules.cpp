/*
 * Holds the arithmetic and checks of the older sales bills, apart from the windows. CommitCell
 * turns typed text into a number and hands it to the rule of its column, which refuses it before
 * changing the line or stores it and reworks the values that depend on it: amount, discount, tax,
 * total, in that order. CalcTotals then sums the lines and reworks the footer from the box last
 * changed. OldSalesOpts steers both, by the window's form and by where and on what tax is charged.
 */
#include "entries/oldsales/OldSalesRules.h"

#include "lib/AppState.h"
#include "entries/document/SalesLineRules.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "lib/TaxCalc.h"
#include "lib/UnitCnv.h"
#include "platform/db/Value.h"
#include "platform/ui/MsgBox.h"
#include "settings/FormOpt.h"

namespace entries {

namespace {

const QString kOldOverBalance = QStringLiteral("This is more than balance quantity!");

// A refusal without text, for values turned down with no message.
lib::Result<> OldSilent()
{
    return lib::Result<>(lib::Refusal{});
}

lib::Result<> OldOverBalance(const QString& text)
{
    return lib::Result<>(lib::Refuse(text, lib::kValidationTitle, ui::vbInformation));
}

// The base the line's tax is a share of.
double OldTaxBase(const SalesLine& l, const OldSalesOpts& o)
{
    // For quantity 10, rate 90, MRP 100 and discount 50 the base is 850 on the rate but 1000 on
    // the MRP, which ignores the discount. The first form uses the stored amount, not quantity
    // times rate, and the two can differ by rounding after CommitAmount.
    if (o.GodownPerLine())
        return l.amount - l.discVal;
    return o.TaxOnRate() ? l.qty * l.rate - l.discVal : l.qty * l.mrp;
}

// Amount and discount value from quantity, rate and discount rate.
void OldAmountAndDisc(SalesLine& l)
{
    l.amount = R2(l.qty * l.rate);
    l.discVal = R2(l.amount * l.discRate / 100);
}

// The total with the tax whatever the tax position (the tax cells' own commits).
void OldTotalWithTax(SalesLine& l)
{
    l.totAmt = R2(l.amount - l.discVal + l.sTaxVal);
}

void OldProfit(SalesLine& l, const OldSalesOpts& o)
{
    // Only the form with one godown for the bill keeps a profit per line; CalcTotals skips it for
    // the other form too.
    if (!o.GodownPerLine())
        l.profit = R2(LineProfit(l.prdId, l.purRate, l.rate, l.qty, l.unitId));
}

} // namespace

OldSalesOpts ReadFormOpts(OldForm form, bool* notDefined)
{
    OldSalesOpts o;
    o.form = form;
    if (notDefined)
        *notDefined = false;
    // This form reads no stored options and runs on the defaults of OldSalesOpts.
    if (form == OldForm::LineGodown)
        return o;
    const settings::FormOpts opts = settings::ReadFormOpts(QStringLiteral("FrmSalesPhrm"));
    o.intTaxPos = opts.Digit(settings::formopt::kTaxPos);
    o.intTaxBase = opts.Digit(settings::formopt::kTaxWhat);
    // Any tax position but 1 or 2 is treated as 1. The caller is told only when it was 0 or less;
    // a 3, for example, becomes 1 without notice.
    if (o.intTaxPos != 1 && o.intTaxPos != 2) {
        if (notDefined)
            *notDefined = o.intTaxPos <= 0;
        o.intTaxPos = 1;
    }
    return o;
}

double FirstUnitQty(const SalesLine& l, double qty)
{
    // Unit 0 stands for the product's first unit, the one batch balances are compared in.
    return lib::GetCnvQty(App::state().intNewId, l.prdId, int(l.unitId), 0, qty);
}

// --- one line -------------------------------------------------------------------------------------

void LineTax(SalesLine& l, const OldSalesOpts& o)
{
    // CalcTax is given the rate and a 0 for the value here; CommitTaxVal makes the reverse call,
    // with 0 for the rate, to get the rate from a value.
    if (o.GodownPerLine())
        l.sTaxVal = R2(OldTaxBase(l, o) * l.sTaxRate / 100);
    else
        l.sTaxVal = R2(lib::CalcTax(OldTaxBase(l, o), l.sTaxRate, 0, l.taxCode));
}

void LineTotal(SalesLine& l, const OldSalesOpts& o)
{
    // With the tax in the footer the line leaves it out, because CalcTotals adds it to the net.
    // For amount 1000, discount 100 and tax 45 the line shows 900, otherwise 945.
    l.totAmt = o.TaxInFooter() ? R2(l.amount - l.discVal) : R2(l.amount - l.discVal + l.sTaxVal);
}

void LineFromQty(SalesLine& l, const OldSalesOpts& o)
{
    // The order matters: the tax may rest on the amount and discount, and the total on all three.
    OldAmountAndDisc(l);
    LineTax(l, o);
    LineTotal(l, o);
    OldProfit(l, o);
}

double LineProfit(std::int32_t prdId, double purRate, double rate, double qty, std::int32_t unitId)
{
    return GetLineProfit(prdId, purRate, rate, qty, unitId);
}

lib::Result<> CommitRate(SalesLine& l, double v, const OldSalesOpts& o)
{
    if (v <= 0)
        return OldSilent();
    l.rate = v;
    LineFromQty(l, o);
    return {};
}

lib::Result<> CommitAmount(SalesLine& l, double v, const OldSalesOpts& o)
{
    if (v <= 0)
        return OldSilent();
    // The typed amount stands and the rate follows: 100 for a quantity of 3 gives a rate of 33.33.
    // LineFromQty is not used here, since it would turn the amount into 99.99. A quantity of 0
    // leaves the rate alone and avoids the division.
    if (l.qty != 0)
        l.rate = R2(v / l.qty);
    l.amount = v;
    l.discVal = R2(v * l.discRate / 100);
    LineTax(l, o);
    LineTotal(l, o);
    return {};
}

lib::Result<> CommitDiscRate(SalesLine& l, double v, const OldSalesOpts& o)
{
    l.discRate = v;
    l.discVal = R2(v * l.amount / 100);
    LineTax(l, o);
    LineTotal(l, o);
    return {};
}

lib::Result<> CommitDiscVal(SalesLine& l, double v, const OldSalesOpts& o)
{
    l.discVal = v;
    // The rate follows the typed value: 100 off an amount of 800 gives 12.5. With an amount of 0
    // there is no share to work out, and the old rate stays.
    if (l.amount != 0)
        l.discRate = R2(v * 100 / l.amount);
    LineTax(l, o);
    LineTotal(l, o);
    return {};
}

lib::Result<> CommitTaxRate(SalesLine& l, double v, const OldSalesOpts& o)
{
    l.sTaxRate = v;
    LineTax(l, o);
    OldTotalWithTax(l);
    return {};
}

lib::Result<> CommitTaxVal(SalesLine& l, double v, const OldSalesOpts& o)
{
    l.sTaxVal = v;
    const double base = OldTaxBase(l, o);
    // On a base of 0 the typed tax is kept, but the rate stays as it was.
    if (base != 0) {
        if (o.GodownPerLine())
            l.sTaxRate = R2(v * 100 / base);
        else
            l.sTaxRate = R2(lib::CalcTax(base, 0, v, l.taxCode));
    }
    OldTotalWithTax(l);
    return {};
}

lib::Result<> ChkQtyBal(SalesLine& l, double q, const OldSalesOpts& o, const FirstUnitConv& toFirst)
{
    if (q <= 0)
        return OldSilent();
    if (l.BatchControlled()) {
        // Where free quantity is used it draws on the same batch. With a balance of 100 and a unit
        // of 10, quantity 9 and 2 free need 110 and are refused, though 9 alone would pass.
        const double needed = toFirst(l, o.GodownPerLine() ? q : q + l.freeQty);
        if (l.batchBal < needed)
            return OldOverBalance(kOldOverBalance);
    }
    // Stored only after the balance check, so a refused quantity leaves the line as it was.
    l.qty = q;
    LineFromQty(l, o);
    return {};
}

lib::Result<> ChkFreeBal(SalesLine& l, double f, const OldSalesOpts& o, const FirstUnitConv& toFirst)
{
    // Zero is accepted, unlike in ChkQtyBal, since a line need not carry free goods.
    if (f < 0)
        return OldSilent();
    // The quantity already on the line counts against the balance along with the free quantity,
    // and the box names the balance.
    if (l.BatchControlled() && l.batchBal < toFirst(l, f + l.qty))
        return OldOverBalance(kOldOverBalance + QLatin1Char(' ') + lib::NumText(l.batchBal));
    OldAmountAndDisc(l);
    LineTax(l, o);
    LineTotal(l, o);
    l.freeQty = f;
    return {};
}

lib::Result<> TaxTypeChosen(SalesLine& l, const QString& name, const OldSalesOpts& o)
{
    const QString typed = name.trimmed();
    if (typed.isEmpty()) {
        l.taxType.clear();
        l.taxCode = 0;
        return {};
    }
    for (const TaxTypeItem& t : kTaxTypes) {
        if (t.code == kTaxSTax || typed.compare(QLatin1String(t.name), Qt::CaseInsensitive) != 0)
            continue;
        // The table's own spelling is stored, whatever the case it was typed in.
        l.taxType = QString::fromLatin1(t.name);
        l.taxCode = t.code;
        LineTax(l, o);
        LineTotal(l, o);
        return {};
    }
    return OldSilent();
}

lib::Result<> UnitChosen(SalesLine& l, const QString& name, const std::vector<UnitItem>& units, const OldSalesOpts& o)
{
    const QString typed = name.trimmed();
    if (typed.isEmpty()) {
        l.unit.clear();
        l.unitId = 0;
        return {};
    }
    // The first unit whose trimmed name matches, ignoring case, is taken; with none the line is
    // left unchanged.
    const UnitItem* unit = nullptr;
    for (const UnitItem& u : units)
        if (!unit && u.name.trimmed().compare(typed, Qt::CaseInsensitive) == 0)
            unit = &u;
    if (!unit)
        return lib::Result<>(lib::Refuse(QStringLiteral("The following Unit not found in master.\n") + name,
                                         QStringLiteral("Informative message"), ui::vbInformation));
    const std::int16_t newId = App::state().intNewId;
    l.unit = unit->name;
    l.unitId = unit->unitId;
    // The quantity becomes the whole batch balance in the chosen unit, replacing what was typed: a
    // balance of 100 with a unit of 10 gives 10.
    l.qty = lib::GetCnvQty(newId, l.prdId, 0, int(l.unitId), l.batchBal);
    // Rate and MRP are converted from batchRate and mrpBase, not from the line's current figures,
    // so changing units back and forth does not pile up rounding.
    l.rate = R2(lib::GetCnvRate(newId, l.prdId, 0, int(l.unitId), 1, l.batchRate));
    if (!o.GodownPerLine()) {
        // The quantity now takes the full balance, which leaves nothing of the batch for free
        // goods.
        l.freeQty = 0;
        l.mrp = R2(lib::GetCnvRate(newId, l.prdId, 0, int(l.unitId), 1, l.mrpBase));
    }
    OldAmountAndDisc(l);
    LineTax(l, o);
    OldTotalWithTax(l);
    return {};
}

lib::Result<> CommitCell(SalCol col, SalesLine& l, const QString& text, const OldSalesOpts& o, const FirstUnitConv& toFirst)
{
    const double v = db::Val(text);
    switch (col) {
    case SalCol::Qty: return ChkQtyBal(l, v, o, toFirst);
    case SalCol::FreeQty: return ChkFreeBal(l, v, o, toFirst);
    case SalCol::Rate: return CommitRate(l, v, o);
    case SalCol::Amount: return CommitAmount(l, v, o);
    case SalCol::DiscRate: return CommitDiscRate(l, v, o);
    case SalCol::DiscVal: return CommitDiscVal(l, v, o);
    case SalCol::STaxRate: return CommitTaxRate(l, v, o);
    case SalCol::STaxVal: return CommitTaxVal(l, v, o);
    default: return {};
    }
}

lib::Result<> ChkGridRow(const SalesLine* l, const OldSalesOpts& o)
{
    // A missing or empty line passes, so the blank row under the last product does not hold the
    // user.
    if (!l || !l->HasProduct())
        return {};
    if (l->totAmt <= 0)
        return lib::Result<>(
            lib::Refuse(QStringLiteral("Amount should not be less than or zero."), lib::kValidationTitle, ui::vbInformation));
    if (o.GodownPerLine() && l->gdnId <= 0)
        return lib::Result<>(
            lib::Refuse(QStringLiteral("Enter Godown of the product."), QStringLiteral("Message"), ui::vbInformation));
    return {};
}

// --- the bill -------------------------------------------------------------------------------------

namespace {

// A rate derived back from a value: its share of the base, or the rate as it was over a base of 0.
void OldRateOf(SalesFooter& f, int rateBox, int valBox, double base)
{
    if (base != 0)
        f.Box(rateBox) = R2(f.Box(valBox) * 100 / base);
}

void OldValueOf(SalesFooter& f, int rateBox, int valBox, double base)
{
    f.Box(valBox) = R2(base * f.Box(rateBox) / 100);
}

} // namespace

void CalcTotals(SalesBill& bill, const OldSalesOpts& o, const NetRounding& rounding)
{
    SalesFooter& f = bill.footer;
    // A bill without a tax type gets this one before any tax is worked out, and keeps it in the
    // footer.
    if (!o.GodownPerLine() && f.taxType == 0)
        f.taxType = kTaxVATE;
    double total = 0, totFG = 0, totMRP = 0, prft = 0;
    for (const SalesLine& l : bill.lines) {
        total += l.totAmt;
        if (o.GodownPerLine())
            continue;
        // Free goods are valued at the rate or at the MRP, following the base the tax is charged
        // on.
        totFG += l.freeQty * (o.TaxOnRate() ? l.rate : l.mrp);
        totMRP += l.qty * l.mrp - l.discVal + l.sTaxVal;
        prft = R2(prft + l.profit);
    }
    f.gross = R2(total);
    f.grossExTax = f.gross;
    f.totFG = R2(totFG);
    // The godown-per-line window has no MRP total: its tax boxes are a share of the gross.
    f.totMRP = o.GodownPerLine() ? f.gross : totMRP;
    f.netPrft = prft;
    f.hasLines = !bill.lines.empty();

    // Read through a function, not copied, because the steps below may change the discount box and
    // the later ones need its new value.
    const auto disc = [&] { return f.Box(kChgDiscVal); };
    const auto taxBase = [&] {
        return o.GodownPerLine() || o.TaxOnRate() ? total - disc() : f.totMRP;
    };
    const auto taxStep = [&] {
        if (o.GodownPerLine())
            f.Box(kChgSTaxVal) = R2(taxBase() * f.Box(kChgSTaxRate) / 100);
        else
            f.Box(kChgSTaxVal) = R2(lib::CalcTax(taxBase(), f.Box(kChgSTaxRate), 0, f.taxType));
    };
    const auto others = [&] {
        OldValueOf(f, kChgAORate, kChgAOVal, total - disc());
        OldValueOf(f, kChgLORate, kChgLOVal, total - disc());
    };
    // chgBox names the box last changed, and only what depends on it is reworked: a typed rate
    // gives its value, a typed value its rate. With lines totalling 1000, a discount rate of 10
    // gives 100 off, and the two charges are then taken on 900.
    switch (f.chgBox) {
    case kChgLines:
    case kChgDiscRate:
        OldValueOf(f, kChgDiscRate, kChgDiscVal, total);
        taxStep();
        others();
        // The charge on free goods rests on their own value, not on the discount, so it is
        // reworked when lines change but not for a new discount rate.
        if (f.chgBox == kChgLines && !o.GodownPerLine())
            OldValueOf(f, kChgFGRate, kChgFGVal, f.totFG);
        break;
    case kChgDiscVal:
        // Typing 50 on a total of 1000 sets the rate to 5. On a bill without a positive total the
        // typed value stays and nothing else moves.
        if (total > 0) {
            OldRateOf(f, kChgDiscRate, kChgDiscVal, total);
            taxStep();
            others();
        }
        break;
    case kChgSTaxRate: taxStep(); break;
    case kChgSTaxVal:
        if (o.GodownPerLine()) {
            // Both tests keep the reverse calculation from running on an empty base; the rate box
            // then stays as it is.
            if (total > 0)
                OldRateOf(f, kChgSTaxRate, kChgSTaxVal, total - disc());
        } else if (f.totMRP > 0 && taxBase() != 0) {
            f.Box(kChgSTaxRate) = R2(lib::CalcTax(taxBase(), 0, f.Box(kChgSTaxVal), f.taxType));
        }
        break;
    case kChgAORate: OldValueOf(f, kChgAORate, kChgAOVal, total - disc()); break;
    case kChgAOVal:
        if (total > 0)
            OldRateOf(f, kChgAORate, kChgAOVal, total - disc());
        break;
    case kChgLORate: OldValueOf(f, kChgLORate, kChgLOVal, total - disc()); break;
    case kChgLOVal:
        if (total > 0)
            OldRateOf(f, kChgLORate, kChgLOVal, total - disc());
        break;
    case kChgFGRate: OldValueOf(f, kChgFGRate, kChgFGVal, f.totFG); break;
    case kChgFGVal:
        if (f.totFG > 0)
            OldRateOf(f, kChgFGRate, kChgFGVal, f.totFG);
        break;
    default: break;
    }
    // Copied only after the steps above, so that the stored figures match the boxes after this
    // calculation.
    for (int code = 0; code < kChgBoxCount; ++code)
        f.stored[code] = f.Box(code);

    double net = f.gross - disc() + f.Box(kChgAOVal) - f.Box(kChgLOVal);
    // In the form with one godown for the bill, tax not placed in the footer is already inside the
    // gross through LineTotal, and adding it here would count it twice.
    if (o.GodownPerLine() || o.TaxInFooter())
        net += f.Box(kChgSTaxVal);
    if (!o.GodownPerLine())
        net += f.Box(kChgFGVal);
    f.net = R2(net);
    // The rounding function may be empty, and the godown-per-line form never uses it; the net then
    // stands as it is. A net of 945.40 rounded to 945 leaves a rounding of -0.40 below.
    f.rndNet = !o.GodownPerLine() && rounding ? R2(rounding(f.net)) : f.net;
    f.round = R2(f.rndNet - f.net);
}

} // namespace entries
