/*
 * Works out the figures of a purchase: first a line's amount, discounts, tax and total, then the
 * footer's gross and net from the line totals. ApplyLineRule must therefore have run on changed
 * lines before PurchaseTotals. Results are rounded at each step, so later steps build on rounded
 * values.
 */
#include "entries/purchase/PurchaseDoc.h"

#include "lib/LibFun01.h"
#include "settings/FormOpt.h"

namespace entries {

PurchaseOptions ReadPurchaseOptions()
{
    const settings::FormOpts form = settings::ReadFormOpts(QStringLiteral("FrmPurPhrmI"));
    PurchaseOptions o;
    o.iTaxPos = form.Digit(settings::formopt::kTaxPos);
    o.iMRPRate = form.Digit(settings::formopt::kTaxWhat);
    return o;
}

// With 10 at 20 the amount is 200; 10 per cent off leaves 180, a further 5 per cent leaves 171,
// and 12 per cent tax of 20.52 gives a total of 191.52.
void ApplyLineRule(PurchaseLine& l, const PurchaseOptions& o, bool amountTyped, bool taxValTyped)
{
    using lib::R2;
    if (amountTyped && l.qty != 0)
        l.rate = R2(l.amount / l.qty);
    // Recomputed even from a typed amount: 100 for 3 pieces gives a rate of 33.33 and an amount of
    // 99.99.
    l.amount = R2(l.qty * l.rate);
    if (l.discRate != 0)
        l.discVal = R2(l.amount * l.discRate / 100);
    const double afterFirst = l.amount - l.discVal;
    if (l.disc2Rate != 0)
        l.disc2Val = R2(afterFirst * l.disc2Rate / 100);
    const double taxable = afterFirst - l.disc2Val;
    if (o.TaxInProducts()) {
        const double base = o.TaxOnMrp() ? R2(l.qty * l.mrp) : taxable;
        if (taxValTyped)
            l.taxRate = base != 0 ? R2(l.taxVal * 100 / base) : 0;
        else
            l.taxVal = R2(base * l.taxRate / 100);
    } else {
        l.taxVal = 0;
    }
    l.total = R2(taxable + l.taxVal);
}

namespace {

// A per cent box: its rate gives the value over the base; a base of 0 leaves the value.
void PurPerCent(double rate, double& value, double base)
{
    if (rate != 0 && base != 0)
        value = lib::R2(base * rate / 100);
}

} // namespace

std::array<double*, kFooterPairBoxes> PurchaseFooter::Figures()
{
    return {&discRate, &discVal, &taxRate, &taxVal, &addOthRate, &addOthVal, &lessOthRate, &lessOthVal};
}

void PurchaseTotals(PurchaseDoc& doc, const PurchaseOptions& o)
{
    PurchaseFooter& f = doc.footer;
    double gross = 0;
    for (const PurchaseLine& l : doc.lines)
        gross += l.total;
    f.gross = lib::R2(gross);
    if (doc.godownPerLine) {
        const std::array<double*, kFooterPairBoxes> fields = f.Figures();
        // DriveFooter works on this copy, which is then written back to the fields in the same
        // order.
        double boxes[kFooterPairBoxes];
        for (std::size_t i = 0; i < fields.size(); ++i)
            boxes[i] = *fields[i];
        f.net = DriveFooter(f.gross, boxes, f.driver, f.remembered);
        for (std::size_t i = 0; i < fields.size(); ++i)
            *fields[i] = boxes[i];
        return;
    }
    PurPerCent(f.discRate, f.discVal, f.gross);
    const double afterDisc = f.gross - f.discVal;
    if (o.TaxInFooter())
        PurPerCent(f.taxRate, f.taxVal, afterDisc);
    else
        f.taxRate = f.taxVal = 0;
    PurPerCent(f.addOthRate, f.addOthVal, afterDisc);
    PurPerCent(f.lessOthRate, f.lessOthVal, afterDisc);
    // The tax and both other charges are taken on the gross less discount, not on one another.
    f.net = lib::R2(afterDisc + f.taxVal + f.addOthVal - f.lessOthVal);
}

} // namespace entries
