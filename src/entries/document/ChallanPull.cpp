/*
 * Finds, reads and checks delivery challans and turns their lines into sales bill lines.
 * ReadChallan loads a challan with a mark of its state; PullChallanByNo or PullChallans replaces
 * the bill's lines through CopyDcLines and notes each mark in bill.pulled. CheckPulledChallans
 * later reads the marks again on the save's connection and refuses a challan that is gone or
 * differs, while ChallanTaken looks for another document holding it. A pull changes the bill in
 * memory and writes nothing to the database. Look-ups wrapped in LineStep report into the error
 * list, so one failure does not stop the rest of the pull.
 */
#include "entries/document/ChallanPull.h"

#include "entries/document/BillChecks.h"
#include "entries/document/SalesLineEntry.h"
#include "entries/document/HeaderLookups.h"
#include "entries/document/SalesLoad.h"
#include "entries/document/TradeDocWriter.h"
#include "lib/AccountLookup.h"
#include "lib/AppState.h"
#include "lib/LibFun01.h"
#include "lib/PrdDocVal.h"
#include "lib/PrdRate.h"
#include "lib/PrnSettings.h"
#include "lib/TaxCalc.h"
#include "lib/UnitCnv.h"
#include "platform/ui/MsgBox.h"

#include <set>

namespace entries {

namespace {

ChallanLine ReadChallanLine(const db::Recordset& rs)
{
    ChallanLine l;
    l.srNo = int(rs["SrNo"].toInt());
    l.prdId = std::int32_t(rs["PrdId"].toInt());
    l.unitId = std::int32_t(rs["UnitId"].toInt());
    l.qty = rs["Qty"].toDouble();
    l.freeQty = rs["Qty1"].toDouble();
    l.rate = rs["Rate"].toDouble();
    l.typedRate = rs["Qty4"].toDouble();
    l.mrp = rs["MRPRate"].toDouble();
    l.discRate = rs["Disc1Rate"].toDouble();
    l.taxCode = int(db::Val(rs["PrdExt5"].toString().trimmed().left(1)));
    l.taxRate = rs["ExRate"].toDouble();
    l.batch = rs["RgEntNo"].toString();
    l.expiry = StoredExpiry(rs["RgPgNo"]);
    return l;
}

// The line's rate when the challan gave none: the latest purchase for the party, else the
// party's, godown or general sale rate; 0 when there is none, for the user to type.
double RateWithoutChallanRate(const SalesLine& l, const EntryEnv& env, LineErrors& errors)
{
    lib::AppState& s = App::state();
    double rate = LastPurchaseRate(l, env, 1, errors);
    if (rate == 0)
        rate = lib::GetPrdRate(s.cnMaster, env.billDate, l.prdId, int(l.unitId), env.partyId, env.gdnId, lib::kSalRate,
                               s.intNewId);
    return rate;
}

} // namespace

// The stored prefix is trimmed and upper-cased in the query and the typed text here, so "dc12"
// finds prefix "DC " with number 12. The type, company and year limits keep other documents with
// that number out.
ChallanByNo FindChallanByNo(const QString& typed, const QDate& billDate)
{
    lib::AppState& s = App::state();
    ChallanByNo found;
    // Comparing with the day after the bill date keeps a challan whose stored date carries a time
    // on the bill date itself.
    auto rs = s.cnYear.OpenRecordset(
        QStringLiteral("Select SPId from SP where NewId = ? And OldId = ? And DocId = ? And "
                       "upper(trim(coalesce(DocPref, ''))) || DocNo = ? And DocDate < ? order by SPId"),
        {s.intNewId, s.intOldId, kDocChallan, typed.trimmed().toUpper(), billDate.addDays(1)});
    for (; !rs.EOF_(); rs.MoveNext()) {
        // Keeps the lowest SPId but counts on, so the caller can tell a single match from several.
        if (found.count++ == 0)
            found.spId = std::int32_t(rs[0].toInt());
    }
    return found;
}

lib::Refusal ChallanTakenBox(ChallanRefused why)
{
    return lib::Refuse(why, why == ChallanRefused::HeldByNumber ? QStringLiteral("Sales Invoice is already prepared from this DC.")
                                                                : QStringLiteral("Invoice is already prepared from this DC."),
                       QStringLiteral("Validation Message"), ui::vbInformation);
}

// Tests both ways a challan can be held, because a challan held by number keeps LinkId 0 and the
// second test alone would miss it.
std::optional<lib::Refusal> ChallanTaken(db::Connection& cn, std::int32_t challanId, std::int32_t billSpId)
{
    // The bill's own id is left out, so saving a bill again does not clash with its own hold; a
    // new bill passes 0.
    if (lib::RecExistsOrThrow(cn, QStringLiteral("Select SPId from SP where DCGRN = ? And SPId <> ?"),
                              {challanId, billSpId}))
        return ChallanTakenBox(ChallanRefused::HeldByNumber);
    const std::int32_t linkId = std::int32_t(
        lib::GetScalarOrThrow(cn, QStringLiteral("Select LinkId from SP where DocId = ? And SPId = ?"),
                              {kDocChallan, challanId})
            .toInt());
    // With billSpId 40, a LinkId of 0 or 40 passes and 41 is refused.
    if (linkId > 0 && linkId != billSpId)
        return ChallanTakenBox(ChallanRefused::HeldByLines);
    return std::nullopt;
}

Challan ReadChallan(std::int32_t spId)
{
    lib::AppState& s = App::state();
    Challan dc;
    auto head = s.cnYear.OpenRecordset(
        QStringLiteral("Select * from SP where SPId = ? And DocId = ? And NewId = ? And OldId = ?"),
        {spId, kDocChallan, s.intNewId, s.intOldId});
    // The untouched result has spId 0, which is how the caller recognises that there is no such
    // challan.
    if (head.EOF_())
        return dc;
    dc.spId = spId;
    dc.docPref = head["DocPref"].toString();
    dc.docNo = std::int32_t(head["DocNo"].toInt());
    dc.docDate = head["DocDate"].toDate();
    dc.partyId = std::int32_t(head["Act1Id"].toInt());
    dc.destination = head["Destination"].toString();
    dc.dispDocNo = head["DispDocNo"].toString();
    dc.dispThrough = head["DispThrough"].toString();
    dc.dispDocDate = head["DispDocDate"].toDate();
    dc.poNo = head["PONo"].toString();
    dc.poDate = head["PODate"].toDate();
    dc.termsDelivery = head["TermsDelevary"].toString();
    dc.costId = std::int32_t(head["CostId"].toInt());
    dc.gdnId = std::int32_t(head["GdnId"].toInt());
    dc.discRate = head["DiscRate"].toDouble();
    dc.sTaxRate = head["STaxRate"].toDouble();
    dc.addOthRate = head["AddOthRate"].toDouble();
    dc.lessOthRate = head["LessOthRate"].toDouble();
    dc.sTaxType = int(db::Val(head["STaxType"].toString()));
    for (auto rs = s.cnYear.OpenRecordset(QStringLiteral("Select * from SPDet where SPId = ? order by SrNo, SPDetId"),
                                          {spId});
         !rs.EOF_(); rs.MoveNext())
        dc.lines.push_back(ReadChallanLine(rs));
    // The mark is taken with a default TradeDocKind and the SPId alone. CheckPulledChallans builds
    // its keys the same way, and the two must stay alike or an unchanged challan would compare as
    // changed.
    TradeDocKeys keys;
    keys.spId = spId;
    dc.mark = DocMark(s.cnYear, TradeDocKind{}, keys);
    return dc;
}

std::optional<lib::Refusal> CheckPulledChallans(db::Connection& cn, const SalesBill& bill)
{
    // bill.pulled can still list a challan whose lines have been removed from the bill, so the ids
    // in use are gathered first, from the header and the lines, and the others are not checked.
    std::set<std::int32_t> held;
    if (bill.header.dcgrn > 0)
        held.insert(bill.header.dcgrn);
    for (const SalesLine& l : bill.lines)
        if (l.dcId > 0)
            held.insert(l.dcId);
    for (const PulledChallan& dc : bill.pulled) {
        if (!held.contains(dc.spId))
            continue;
        const QString box = QStringLiteral("Delivery challan ") + dc.number;
        TradeDocKeys keys;
        keys.spId = dc.spId;
        // Existence is tested before the mark, so a deleted challan gets its own message and not
        // the one asking to bring it in again.
        if (!lib::RecExistsOrThrow(cn, QStringLiteral("Select SPId from SP where SPId = ? And DocId = ?"),
                                   {dc.spId, kDocChallan}))
            return lib::Refuse(PulledRefused::Deleted,
                               box + QStringLiteral(" was deleted on another computer after it was brought into this "
                                                    "bill. The bill is not saved."),
                               QStringLiteral("Validation Message"), ui::vbExclamation);
        // The mark is computed afresh on the connection passed in, so it reflects what the save
        // itself sees.
        if (DocMark(cn, TradeDocKind{}, keys) != dc.mark)
            return lib::Refuse(PulledRefused::Changed,
                               box + QStringLiteral(" was changed on another computer after it was brought into this "
                                                    "bill. Bring it in again to bill it as it now is."),
                               QStringLiteral("Validation Message"), ui::vbExclamation);
    }
    return std::nullopt;
}

// Builds the line in dependency order: product and unit, rates, amount and tax, batch, then
// purchase rate and profit. The line is appended even when a look-up failed, with the fields of
// that step left as they stood.
void CopyDcLines(SalesBill& bill, const SalesOptions& o, const Challan& dc, const ChallanLine& c, DcPull pull,
                 LineErrors& errors)
{
    lib::AppState& s = App::state();
    // Takes its settings from the bill as it stands, so party, date and godown must be in the
    // header before lines are copied.
    const EntryEnv env = MakeEntryEnv(bill, o, 0);
    SalesLine l;
    l.prdId = c.prdId;
    LineStep(errors, [&] {
        auto rs = s.cnMaster.OpenRecordset(
            QStringLiteral("Select PrdCode, PrdName, PrdNoCtrl from PrdMst where PrdId = ?"), {c.prdId});
        // A product no longer in the master leaves code, name and control mark blank; the line
        // still comes across.
        if (rs.EOF_())
            return;
        l.prdCode = rs[0].toString();
        l.prdName = rs[1].toString();
        l.noCtrl = rs[2].toString().trimmed();
    });
    l.unitId = c.unitId;
    LineStep(errors, [&] {
        l.unit = lib::GetScalarOrThrow(s.cnMaster, QStringLiteral("Select UnitSName from UnitMst where UnitId = ?"),
                                       {c.unitId})
                     .toString();
    });
    l.qty = c.qty;
    l.freeQty = c.freeQty;
    l.taxCode = c.taxCode;
    l.taxType = TaxTypeName(c.taxCode);
    l.sTaxRate = R2(c.taxRate);

    // The challan's rate, or one looked up; the actual rate net of a tax included in it.
    if (c.rate != 0) {
        // The typed rate is shown and the challan's rate is the actual one: typed 112 with rate
        // 100 gives 112 and 100, while typed 0 gives 100 for both.
        l.rate = R2(c.typedRate != 0 ? c.typedRate : c.rate);
        l.actRate = R2(c.rate);
    } else {
        // The look-up needs the product and unit set above. Only this branch takes the included
        // tax out of the rate, since a rate from the challan is already the actual one.
        l.rate = R2(RateWithoutChallanRate(l, env, errors));
        l.actRate = env.ctx.TaxOnRate() ? R2(lib::GetNetOfTaxRate(l.rate, l.qty, c.taxRate, 0, c.taxCode)) : l.rate;
    }
    l.mrp = R2(c.mrp);
    LineStep(errors, [&] {
        // Both conversions share one step, so when the first fails the second is skipped and a
        // single error is added.
        l.mrpBase = R2(lib::GetCnvRateOrThrow(s.intNewId, l.prdId, int(l.unitId), 0, 1, l.mrp));
        l.batchRate = lib::GetCnvRateOrThrow(s.intNewId, l.prdId, int(l.unitId), 0, 1, l.rate);
    });
    l.discRate = R2(c.discRate);
    // Rate, quantity and discount must be set by now; the total comes last because it rests on the
    // discount and the tax.
    CalLineAmt(l);
    CalLineTax(l, env.ctx, TaxForm::Footer);
    CalLineTotal(l, env.ctx);

    l.batch = c.batch;
    l.expiry = c.expiry;
    if (l.BatchControlled()) {
        LineStep(errors, [&] {
            // Without an expiry no batch is looked up: the id stays 0 and the balance is not read.
            l.prdEntId =
                l.expiry.isEmpty() ? 0 : lib::GetPrdEntIdOrThrow(l.prdId, s.intNewId, l.batch, l.expiry, s.cnYear);
            // The bill moves no stock: the batch as it stands, and what the challan took of it.
            if (l.prdEntId > 0)
                l.batchBal = BatchBalanceBeside(l.prdEntId, bill.header.gdnId, s.dtYrToDt, kDocChallan, dc.spId,
                                                dc.docDate);
        });
    }
    // Runs after the batch is known, as the whole line is handed over, and before the profit.
    LineStep(errors, [&] { l.purRate = LinePurRate(l, bill.header.docDate, bill.header.gdnId); });
    CalLineProfit(l);
    // A line pulled by number carries no challan id, because the header's dcgrn holds the challan
    // instead. CheckPulledChallans relies on one of the two being set.
    if (pull == DcPull::Picked) {
        l.dcNo = dc.Number();
        l.dcId = dc.spId;
    }
    bill.lines.push_back(l);
}

// Fills the header before the lines, since CopyDcLines reads party and godown from it for the rate
// and batch look-ups.
void PullChallanByNo(SalesBill& bill, const SalesOptions& o, const Challan& dc, LineErrors& errors)
{
    lib::AppState& s = App::state();
    SalesHeader& h = bill.header;
    SalesFooter& f = bill.footer;
    h.dcDate = dc.docDate;
    // If this look-up fails, the cash setting the bill had before stays.
    LineStep(errors, [&] { h.cash = lib::IsActGrpType(s.cnMaster, dc.partyId, QStringLiteral("'CASH'")); });
    h.partyId = dc.partyId;
    LineStep(errors, [&] { h.partyName = lib::AccountName(s.cnMaster, dc.partyId); });
    h.destination = dc.destination;
    h.dispDocNo = dc.dispDocNo;
    h.dispThrough = dc.dispThrough;
    h.dispDocDate = dc.dispDocDate;
    h.orderNo = dc.poNo;
    h.orderDate = dc.poDate;
    h.termsDelivery = dc.termsDelivery;
    h.costId = dc.costId;
    h.gdnId = dc.gdnId;
    // Just the rates are copied. Setting chgBox to kChgLines below makes the next CalBillTot
    // derive the values from them.
    f.Box(kChgDiscRate) = R2(dc.discRate);
    f.Box(kChgSTaxRate) = R2(dc.sTaxRate);
    f.Box(kChgAORate) = R2(dc.addOthRate);
    f.Box(kChgLORate) = R2(dc.lessOthRate);
    // A challan without a tax type leaves the bill's own in place.
    if (dc.sTaxType > 0)
        f.taxType = dc.sTaxType;
    f.chgBox = kChgLines;

    bill.lines.clear();
    for (const ChallanLine& line : dc.lines)
        CopyDcLines(bill, o, dc, line, DcPull::ByNumber, errors);
    h.dcgrn = dc.spId;
    // Replaces the whole list, so marks from an earlier pull do not linger beside the new challan.
    bill.pulled = {{dc.spId, dc.Number(), dc.mark}};
    h.dontUpdateStock = true;
}

void PullChallans(SalesBill& bill, const SalesOptions& o, const std::vector<Challan>& challans, LineErrors& errors)
{
    SalesHeader& h = bill.header;
    // Left in place, the old number would keep holding a challan whose lines are cleared on the
    // next line.
    h.dcgrn = 0;
    bill.lines.clear();
    bill.pulled.clear();
    // A challan without lines is noted as well, but CheckPulledChallans passes over it because no
    // line holds its id.
    for (const Challan& dc : challans)
        bill.pulled.push_back({dc.spId, dc.Number(), dc.mark});
    for (const Challan& dc : challans)
        for (const ChallanLine& line : dc.lines)
            CopyDcLines(bill, o, dc, line, DcPull::Picked, errors);
    // The header and footer rates stay the bill's own, so the next CalBillTot applies them to the
    // new lines.
    bill.footer.chgBox = kChgLines;
    h.dontUpdateStock = true;
}

} // namespace entries
