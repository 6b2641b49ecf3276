/*
 * Works out the options, line figures and totals of a return according to its kind. CalcTotals
 * recalculates each product line and then calls ReturnTotals; ReturnTotals alone takes the lines
 * as they stand and redoes only the footer. The godown-per-line kind has fixed options and its own
 * footer sum, while the others use the form's settings and CalBillTot.
 */
#include "entries/returns/ReturnDoc.h"

#include "entries/document/FooterDriver.h"
#include "entries/document/SalesLineRules.h"
#include "lib/AppState.h"
#include "lib/UnitCnv.h"
#include "platform/ui/MsgBox.h"
#include "lib/PrnSettings.h"
#include "settings/FormOpt.h"

namespace entries {

SalesOptions ReadReturnOptions(const ReturnKind& kind)
{
    SalesOptions o;
    if (kind.godownPerLine) {
        // Each line's tax on its amount less its discount, and a footer tax beside it.
        o.iTaxPos = 2;
        o.iMRPRate = 2;
        o.footerTaxToo = true;
        return o;
    }
    const settings::FormOpts form = settings::ReadFormOpts(QString::fromLatin1(kind.formName));
    o.iTaxPos = form.Digit(settings::formopt::kTaxPos);
    o.iMRPRate = form.Digit(settings::formopt::kTaxWhat);
    return o;
}

std::vector<lib::LibError> ReturnTotals(ReturnDoc& doc, const SalesOptions& options)
{
    doc.bill.header.docId = doc.kind->docId;
    doc.bill.header.cash = false;
    if (doc.kind->godownPerLine) {
        // The gross of the lines' totals and the footer pairs by the box typed last.
        SalesFooter& f = doc.bill.footer;
        double gross = 0;
        // Lines of 100.50 and 49.50 give a gross of 150; a row without a product adds nothing.
        for (const SalesLine& l : doc.bill.lines)
            if (l.HasProduct())
                gross += l.totAmt;
        f.gross = R2(gross);
        f.hasLines = !doc.bill.lines.empty();
        // Both nets get the same value, as this kind has no rounding, so PostedNet gives one
        // result whichever it picks.
        f.net = f.rndNet = DriveFooter(f.gross, f.box, f.chgBox);
        f.round = 0;
        return {};
    }
    if (doc.kind->roundedNet) {
        const lib::AppState& s = App::state();
        return CalBillTot(doc.bill, options, [&s](double net) {
            return lib::RoundNetAmt(App::state().cnSystem, s.intNewId, net);
        });
    }
    return CalBillTot(doc.bill, options, [](double net) { return net; });
}

std::vector<lib::LibError> CalcTotals(ReturnDoc& doc, const SalesOptions& options)
{
    // Set before MakeLineCtx, which is built from the bill; ReturnTotals sets it again because it
    // can be called alone.
    doc.bill.header.docId = doc.kind->docId;
    const LineCtx ctx = MakeLineCtx(doc.bill, options);
    LineErrors errors;
    for (SalesLine& l : doc.bill.lines)
        if (l.HasProduct())
            CalLine(l, ctx, errors);
    for (lib::LibError& e : ReturnTotals(doc, options))
        errors.push_back(std::move(e));
    return errors;
}

std::optional<lib::Refusal> ReturnQtyRefusal(const ReturnDoc& doc, const SalesLine& l, double typed)
{
    if (doc.kind->inward || !l.BatchControlled())
        return std::nullopt;
    // The typed quantity is converted before the comparison, as batchBal is held in the product's
    // first unit. With a balance of 20, a converted 20 passes and 21 is refused.
    const double firstUnit = lib::GetCnvQty(std::int16_t(App::state().intNewId), l.prdId, int(l.unitId), 0, typed);
    if (l.batchBal < firstUnit)
        return lib::Refuse(QStringLiteral("This is more than balance quantity!"), QStringLiteral("Validation message"),
                           ui::vbInformation);
    return std::nullopt;
}

// Must follow the same roundedNet flag as ReturnTotals, so that the amount posted is the net that
// was worked out for the kind.
double PostedNet(const ReturnDoc& doc)
{
    return doc.kind->roundedNet ? doc.bill.footer.rndNet : doc.bill.footer.net;
}

} // namespace entries
