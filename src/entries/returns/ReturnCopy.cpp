/*
 * Turns a wholesale bill into the starting content of a sales return and sets the expiry deduction
 * on lines typed by hand. FindReturnedBill gives the bill's id, ReadReturnedBill reads it into a
 * CopiedBill without touching the return, and ApplyCopy then puts that onto the document and
 * recalculates. Reading and applying are separate steps, so the caller holds the list of expired
 * products before anything is replaced. Both the copy and the typed expiry take their basic
 * percentage from ExpiryDiscRate.
 */
#include "entries/returns/ReturnCopy.h"

#include "entries/document/BatchChoice.h"
#include "entries/document/SalesLoad.h"
#include "lib/AppState.h"
#include "lib/LibFun01.h"
#include "lib/PrdDocVal.h"
#include "platform/db/Value.h"
#include "platform/ui/MsgBox.h"

namespace entries {

double ExpiryDiscRate(const QDate& expiry, const QDate& returnDate)
{
    if (!expiry.isValid())
        return 30;
    // Only the late side is tested: 4 months left gives 0, 3 gives 30, and -5 gives 30 as well.
    // Goods expired for longer than three months are therefore handled by the callers, which leave
    // the line out or set 100.
    return ExpMonths(returnDate, expiry) > 3 ? 0 : 30;
}

void ApplyExpiryDeduction(SalesLine& l, const QDate& returnDate, const LineCtx& ctx, LineErrors& errors)
{
    const QDate expiry = db::Value(l.expiry).toDate();
    if (!expiry.isValid())
        return;
    double rate = ExpiryDiscRate(expiry, returnDate);
    // From -4 on the line is worth nothing; -3 still gets the 30 per cent.
    if (ExpMonths(returnDate, expiry) < -3) {
        l.rate = l.actRate = 0;
        l.amount = 0;
        rate = 100;
    }
    // The percentage replaces the one on the line, where the bill copy adds to it. Rate and amount
    // must be cleared before this call, because the rest of the line is worked out from them here.
    DispatchCell(SalCol::DiscRate, l, QString::number(rate), ctx, errors);
}

std::int32_t FindReturnedBill(const QString& typed)
{
    lib::AppState& s = App::state();
    return std::int32_t(lib::GetScalarOrThrow(s.cnYear,
                                              QStringLiteral("Select SPId from SP where DocId = ? And NewId = ? And "
                                                             "OldId = ? And upper(trim(DocPref)) || DocNo = ?"),
                                              {kDocWholesale, s.intNewId, s.intOldId, typed.trimmed().toUpper()})
                            .toInt());
}

lib::Refusal ExpiredRefusal(const QString& product)
{
    return lib::Refuse(QStringLiteral("Can't return. Following Medicine is expired before 3 months.\n'%1'").arg(product),
                       QStringLiteral("Message"), ui::vbInformation);
}

CopiedBill ReadReturnedBill(std::int32_t spId, const QDate& returnDate)
{
    lib::AppState& s = App::state();
    CopiedBill out;
    out.spId = spId;
    auto h = s.cnYear.OpenRecordset(QStringLiteral("Select CNTId, GdnId, CostId, DocDate, DiscRate, DiscVal, STaxRate, "
                                                   "STaxVal, AddOthRate, AddOthVal, LessOthRate, LessOthVal from SP "
                                                   "where SPId = ?"),
                                    {spId});
    // With no such bill the result has its spId set but no party and no lines.
    if (h.EOF_())
        return out;
    out.partyId = std::int32_t(h[0].toInt());
    out.gdnId = std::int32_t(h[1].toInt());
    out.costId = std::int32_t(h[2].toInt());
    out.billDate = h[3].toDate();
    // The order must match the query's columns from index 4 (DiscRate) to 11 (LessOthVal); boxes
    // not listed stay 0.
    const int boxes[] = {kChgDiscRate, kChgDiscVal, kChgSTaxRate, kChgSTaxVal, kChgAORate, kChgAOVal, kChgLORate, kChgLOVal};
    for (int i = 0; i < 8; ++i)
        out.box[boxes[i]] = R2(h[4 + i].toDouble());

    // The left join keeps bill lines that have no PrdEntDet row of their own; their columns 12 to
    // 14 are then null.
    for (auto rs = s.cnYear.OpenRecordset(
             QStringLiteral("Select SPDet.SPDetId, SPDet.PrdId, SPDet.UnitId, SPDet.Qty, SPDet.Qty1, SPDet.Rate, "
                            "SPDet.MRPRate, SPDet.Disc1Rate, SPDet.ExRate, SPDet.PrdExt5, SPDet.RgEntNo, SPDet.RgPgNo, "
                            "PrdEntDet.PrdEntId, PrdEntDet.Rate1, PrdEntDet.Rate2 from SPDet left join PrdEntDet on PrdEntDet.SPId = SPDet.SPId And PrdEntDet.SPDetId = SPDet.SPDetId where "
                            "SPDet.SPId = ? order by SPDet.SrNo"),
             {spId});
         !rs.EOF_(); rs.MoveNext()) {
        SalesLine l;
        l.prdId = std::int32_t(rs[1].toInt());
        auto prd = s.cnMaster.OpenRecordset(
            QStringLiteral("Select PrdCode, PrdName, PrdNoCtrl from PrdMst where PrdId = ?"), {l.prdId});
        if (!prd.EOF_()) {
            l.prdCode = prd[0].toString();
            l.prdName = prd[1].toString();
            l.noCtrl = prd[2].toString();
        }
        l.unitId = std::int32_t(rs[2].toInt());
        l.unit = lib::GetScalarOrThrow(s.cnMaster, QStringLiteral("Select UnitSName from UnitMst where UnitId = ?"),
                                       {l.unitId})
                     .toString();
        l.batch = rs[10].toString();
        l.expiry = StoredExpiry(rs[11]);
        const QDate expiry = db::Value(l.expiry).toDate();
        // The arguments are the other way round from ExpiryDiscRate, so a positive count means
        // already expired. A line without a valid expiry is kept and gets the 30 per cent.
        if (expiry.isValid() && ExpMonths(expiry, returnDate) > 3) {
            out.expired << l.prdName;
            continue;
        }
        l.qty = R2(rs[3].toDouble());
        l.freeQty = rs[4].toDouble();
        l.rate = l.actRate = R2(rs[5].toDouble());
        l.mrp = R2(rs[6].toDouble());
        // Only the first character of the stored text carries the code.
        l.taxCode = int(db::Val(rs[9].toString().left(1)));
        l.taxType = TaxTypeName(l.taxCode);
        // The deduction comes on top of the bill's own discount: 5 per cent sold and 30 for the
        // expiry make 35.
        l.discRate = R2(rs[7].toDouble() + ExpiryDiscRate(expiry, returnDate));
        l.sTaxRate = R2(rs[8].toDouble());
        // A batch row tied to the bill line gives the id and both rates. Otherwise the batch is
        // looked up by number and expiry, and only its id is filled.
        if (!rs[12].isNull()) {
            l.prdEntId = std::int32_t(rs[12].toInt());
            l.batchRate = R2(rs[13].toDouble());
            l.retlRate = R2(rs[14].toDouble());
        } else if (!l.expiry.isEmpty()) {
            l.prdEntId = lib::GetPrdEntIdOrThrow(l.prdId, std::int16_t(s.intNewId), l.batch, l.expiry, s.cnYear);
        }
        // Amounts, discount value and tax value are not read from the bill; CalcTotals works them
        // out in ApplyCopy.
        out.lines.push_back(l);
    }
    return out;
}

void ApplyCopy(ReturnDoc& doc, const CopiedBill& bill, const SalesOptions& options)
{
    SalesHeader& h = doc.bill.header;
    h.partyId = bill.partyId;
    h.gdnId = bill.gdnId;
    h.costId = bill.costId;
    doc.oldBillDate = bill.billDate;
    for (int i = 0; i < kChgBoxCount; ++i)
        doc.bill.footer.box[i] = bill.box[i];
    // Names the lines, not one of the footer boxes, as the last change before the totals are
    // driven.
    doc.bill.footer.chgBox = kChgLines;
    doc.bill.lines = bill.lines;
    CalcTotals(doc, options);
}

} // namespace entries
