/*
 * Copies a standard challan into a bill held in memory, reading the challan from the year's
 * database and names, units and missing rates from the master. PullStdChallan finds the typed
 * challan, turns down one that another bill holds, and asks about a different party before it
 * overwrites the header, lines and footer. The link is kept twice, in header.dcgrn and in each
 * pulled line's dcId, and DropPulled needs both to agree to take the lines out again. Nothing is
 * written to the database here.
 */
#include "entries/stdsales/StdPull.h"

#include "entries/document/ChallanPull.h"
#include "entries/stdsales/StdSave.h"
#include "lib/AccountLookup.h"
#include "lib/AppState.h"
#include "lib/LibFun01.h"
#include "lib/PrdRate.h"
#include "platform/db/Value.h"

#include <algorithm>

namespace entries {

namespace {

// The lines the pull brought (they carry the challan's SPId) taken out, with the link.
void DropPulled(SalesBill& bill)
{
    SalesHeader& h = bill.header;
    // Without this test a bill with no link would look for dcId 0 and lose the lines that came
    // from no challan.
    if (h.dcgrn > 0) {
        const std::int32_t dc = h.dcgrn;
        std::erase_if(bill.lines, [dc](const SalesLine& l) { return l.dcId == dc; });
    }
    h.dcgrn = 0;
}

} // namespace

std::int32_t FindStdChallan(const QString& typed)
{
    lib::AppState& s = App::state();
    // Different splits can join to the same text, as prefix A1 with number 2 and prefix A with
    // number 12 both read A12; the order makes the lowest SPId win.
    return std::int32_t(lib::GetScalarOrThrow(s.cnYear,
                                              QStringLiteral("Select SPId from SP where NewId = ? And OldId = ? And DocId "
                                                             "= ? And Upper(Trim(DocPref) || DocNo) = ? order by SPId"),
                                              {s.intNewId, s.intOldId, kDocStdChallan, typed.trimmed().toUpper()})
                            .toInt());
}

PullResult PullStdChallan(SalesBill& bill, const StdOptions& o, std::int32_t billSpId, const AskOtherParty& ask,
                          const StdRounding& rounding)
{
    lib::AppState& s = App::state();
    SalesHeader& h = bill.header;
    if (h.dcNo.trimmed().isEmpty()) {
        // Read before DropPulled, which sets dcgrn to 0. Without a link no line goes and the
        // totals can stay.
        const bool held = h.dcgrn > 0;
        DropPulled(bill);
        if (held)
            StdCalcTotals(bill, o, rounding);
        return {PullOutcome::Emptied, std::nullopt};
    }
    const std::int32_t dcId = FindStdChallan(h.dcNo);
    if (dcId <= 0) {
        DropPulled(bill);
        StdCalcTotals(bill, o, rounding);
        return {PullOutcome::NotFound, std::nullopt};
    }
    // billSpId is excepted so that a saved bill can pull its own challan again.
    if (StdChallanBillId(s.cnYear, dcId, billSpId) > 0)
        return {PullOutcome::Refused, ChallanTakenBox(ChallanRefused::HeldByLines)};

    auto head = s.cnYear.OpenRecordset(QStringLiteral("Select * from SP where SPId = ?"), {dcId});
    auto lines = s.cnYear.OpenRecordset(QStringLiteral("Select * from SPDet where SPId = ? order by SrNo, SPDetId"), {dcId});
    if (head.EOF_() || lines.EOF_()) {
        DropPulled(bill);
        return {PullOutcome::NoLines, std::nullopt};
    }
    const std::int32_t partyId = std::int32_t(head["Act1Id"].toInt());
    // A bill without a party takes the challan's unasked, and an empty ask counts as No. This has
    // to stay ahead of the assignments below, as a refusal promises an unchanged bill.
    if (h.partyId > 0 && h.partyId != partyId &&
        !(ask && ask(QStringLiteral("This DC No. is not of selected party. Do you want to copy & change."))))
        return {PullOutcome::Refused, std::nullopt};

    if (head["Grp1Id"].toInt() == kCashGrpId)
        h.cash = true;
    h.partyId = partyId;
    h.partyName = lib::AccountName(s.cnMaster, partyId);
    h.destination = head["Destination"].toString();
    h.dcDate = head["DocDate"].toDate();
    h.dispDocNo = head["DispDocNo"].toString();
    h.dispThrough = head["DispThrough"].toString();
    h.dispDocDate = head["DispDocDate"].toDate();
    h.orderNo = head["PONo"].toString();
    h.orderDate = head["PODate"].toDate();
    h.termsDelivery = head["TermsDelevary"].toString();
    h.costId = std::int32_t(head["CostId"].toInt());
    if (!HasLineGodown(o.form))
        h.gdnId = std::int32_t(head["GdnId"].toDouble());
    bill.footer.freightVal = head["FreightVal"].toDouble();
    // Any other stored type leaves the bill's own freight type as it is.
    const auto freight = head["FreightType"].toInt();
    if (freight == 1 || freight == 2)
        bill.footer.freightType = int(freight);

    // All lines go, including those typed by hand; the challan's lines replace them.
    bill.lines.clear();
    for (; !lines.EOF_(); lines.MoveNext()) {
        SalesLine l;
        l.prdId = std::int32_t(lines["PrdId"].toInt());
        auto prd = s.cnMaster.OpenRecordset(QStringLiteral("Select PrdCode, PrdName, PrdUnit1Id from PrdMst where PrdId = ?"),
                                            {l.prdId});
        if (!prd.EOF_()) {
            l.prdCode = prd[0].toString();
            l.prdName = prd[1].toString();
        }
        l.unitId = std::int32_t(lines["UnitId"].toInt());
        // Settled before the unit name and the rate are looked up, since both depend on the unit.
        if (l.unitId == 0 && !prd.EOF_())
            l.unitId = std::int32_t(prd[2].toInt());
        l.unit = lib::GetScalarOrThrow(s.cnMaster, QStringLiteral("Select UnitSName from UnitMst where UnitId = ?"),
                                       {l.unitId})
                     .toString();
        l.qty = lines["Qty"].toDouble();
        l.rate = R2(lines["Rate"].toDouble());
        if (l.rate == 0)
            l.rate = R2(lib::GetPrdRate(s.cnMaster, h.docDate, l.prdId, int(l.unitId), h.partyId,
                                        HasLineGodown(o.form) ? 0 : int(h.gdnId), lib::kSalRate, std::int16_t(s.intNewId)));
        // The last resort when neither the challan nor the rate list has a rate; a line of 5 then
        // totals 5.00 instead of failing ValidateSalesBill with a zero total.
        if (l.rate == 0)
            l.rate = 1;
        l.actRate = l.rate;
        l.amount = l.totAmt = R2(l.rate * l.qty);
        l.dcId = dcId;
        bill.lines.push_back(l);
    }
    h.dcgrn = dcId;
    // This also lets StdLineGodowns pass the pulled lines, which get no godown of their own here.
    h.dontUpdateStock = true;
    // Must be set before StdCalcTotals, which hands it to DriveFooter as the last thing changed.
    bill.footer.chgBox = kChgLines;
    StdCalcTotals(bill, o, rounding);
    return {PullOutcome::Pulled, std::nullopt};
}

} // namespace entries
