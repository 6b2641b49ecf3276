/*
 * Builds the rows a document's save needs from one entered line: the SPDet row, the SF2 stock row
 * and the batch movement, plus the two-line voucher and the rule that totals a bill. ToFirstUnit
 * comes first, because its result goes into both LineDetRow and the batch movements. LineSF2Row
 * copies from the SPDet row, so qty1 and pGdnId must be filled there before it is called. No state
 * is kept here between calls.
 */
#include "entries/document/DocLines.h"

#include "lib/BatchRates.h"
#include "lib/LibFun01.h"
#include "lib/LineAmount.h"
#include "lib/UnitCnv.h"

namespace entries {

std::int32_t AccountGroupInSave(db::Connection& save, std::int32_t actId)
{
    return std::int32_t(
        lib::GetScalarOrThrow(save, QStringLiteral("Select ActGrpId from Mst.ActMst where ActId = ?"), {actId}).toInt());
}

FirstUnit ToFirstUnit(db::Connection& save, std::int16_t newId, std::int32_t prdId, std::int32_t unitId, double qty,
                      double rate)
{
    static const QString sql = QStringLiteral("Select PrdUnit1Id from Mst.PrdMst where PrdId = ?");
    FirstUnit f;
    f.unitId = std::int32_t(lib::GetScalarOrThrow(save, sql, {prdId}).toInt());
    f.qty = qty;
    f.rate = rate;
    // Unit 0 or the first unit itself needs no conversion, so 5 at 12.50 comes back as 5 at 12.50.
    // For another unit, quantity and rate must both be converted, or they would no longer describe
    // the same line.
    if (unitId != 0 && unitId != f.unitId) {
        f.qty = lib::GetCnvQtyInSave(save, newId, prdId, int(unitId), int(f.unitId), qty);
        f.rate = lib::GetCnvRateInSave(save, newId, prdId, int(unitId), int(f.unitId), 1, rate);
    }
    return f;
}

PrdEntDetRow OutwardBatchMove(const DocStamp& t, std::int32_t prdEntId, std::int32_t unitId, double qty, double rate,
                              const FirstUnit& first, double mrp, bool withRates)
{
    PrdEntDetRow b;
    b.prdEntId = prdEntId;
    b.prdQty = qty;
    b.prdRate = rate;
    b.unitId = unitId;
    // The first-unit figures go in unrounded here, while LineDetRow rounds them: 3.3333 stays
    // 3.3333 in the movement and is 3.33 in SPDet.
    b.basQty = first.qty;
    b.basRate = first.rate;
    if (withRates) {
        // Both rates come from the batch's one latest inward row: read together.
        const lib::LineBatchRates rates =
            lib::GetBatchLineRatesOrThrow(std::int16_t(t.newId), std::int16_t(t.oldId), prdEntId, t.docDate,
                                          std::int16_t(unitId), std::int16_t(t.gdnId), std::int16_t(t.locId));
        b.rate1 = lib::R2(rates.rate1);
        b.rate2 = lib::R2(rates.rate2);
    }
    b.mrpRate = mrp;
    return b;
}

PrdEntDetRow InwardBatchMove(db::Connection& save, const DocStamp& t, const lib::ReceiptBatch& batch,
                             std::int32_t unitId, double qty, double rate, const FirstUnit& first,
                             const ReceiptRates& rates, QString* batchExpiry)
{
    PrdEntDetRow b;
    // The batch must be found or created before anything else, since its id keys the movement and
    // the rate reads below.
    const lib::MadeBatch made = lib::MakeBatch(save, std::int16_t(t.newId), batch);
    b.prdEntId = made.prdEntId;
    if (batchExpiry)
        *batchExpiry = made.expiry;
    b.prdQty = qty;
    b.prdRate = rate;
    b.unitId = unitId;
    b.basQty = first.qty;
    b.basRate = first.rate;
    b.mrpRate = rates.mrp;
    b.rate1 = rates.rate1;
    b.rate2 = rates.rate2;
    // A batch the product has is never brought in at 0.00: a rate the line leaves at 0 is the
    // batch's own at the date (a sales return typed without the stockist and retail rates).
    if (!made.created) {
        // A rate given wins unchanged; only a 0 is replaced, and the replacement is rounded. With
        // mrp 50 and rate1 0, a batch whose own rate1 is 45.678 gives 50 and 45.68. It reads
        // b.prdEntId, so that must be set already. A batch just created skips this and keeps its
        // zeros.
        const auto own = [&](double given, lib::BatchRateField which) {
            return given != 0 ? given
                              : lib::R2(lib::GetBatchRateOrThrow(std::int16_t(t.newId), std::int16_t(t.oldId),
                                                                 b.prdEntId, t.docDate, std::int16_t(unitId),
                                                                 std::int16_t(t.gdnId), std::int16_t(t.locId), which));
        };
        b.mrpRate = own(b.mrpRate, lib::kBatchMRPRate);
        b.rate1 = own(b.rate1, lib::kBatchRate1);
        b.rate2 = own(b.rate2, lib::kBatchRate2);
    }
    return b;
}

SPDetRow LineDetRow(int srNo, std::int32_t prdId, double qty, std::int32_t unitId, double rate, const FirstUnit& first,
                    double mrp, double disc1Rate, double disc1Val)
{
    SPDetRow d;
    d.srNo = srNo;
    d.prdId = prdId;
    d.qty = qty;
    d.unitId = unitId;
    d.rate = rate;
    d.basQty = lib::R2(first.qty);
    d.basRate = lib::R2(first.rate);
    d.mrpRate = mrp;
    d.disc1Rate = disc1Rate;
    d.disc1Val = disc1Val;
    return d;
}

SF2Row LineSF2Row(const SPDetRow& d, double moved)
{
    SF2Row m;
    m.srNo = d.srNo;
    m.prdId = d.prdId;
    // Only the quantity differs from the SPDet row: 10 sold with 2 free is passed in as moved 12,
    // while basQty stays the figure SPDet has.
    m.qty = moved;
    m.unitId = d.unitId;
    m.rate = d.rate;
    m.basQty = d.basQty;
    m.basRate = d.basRate;
    m.qty1 = d.qty1;
    m.pGdnId = d.pGdnId;
    return m;
}

std::int32_t FindLineBatch(db::Connection& save, std::int16_t newId, std::int32_t prdId, const QString& batch,
                           const QString& expiry)
{
    // A blank expiry ends here without a read, so callers get the same 0 for a line with no batch.
    if (expiry.trimmed().isEmpty())
        return 0;
    return lib::GetPrdEntIdOrThrow(prdId, newId, batch, expiry.trimmed(), save);
}

lib::Refusal BatchNotListed(int reason, const QString& batch, const QString& expiry, const QString& prdName)
{
    // The product part brings its own leading words, so an empty name leaves no dangling "of". The
    // three values go through one arg() call, which keeps a "%2" typed inside a batch number from
    // being replaced.
    const QString of = prdName.isEmpty() ? QString() : QStringLiteral(" of ") + prdName;
    lib::Refusal r = lib::Refuse(
        QStringLiteral("The batch \"%1\" %2%3 is not in the batch list. The bill is not saved.")
            .arg(batch.trimmed(), expiry.trimmed(), of),
        QStringLiteral("Informative message"), ui::vbExclamation);
    r.reason = reason;
    return r;
}

void PostPair(TradeDoc& doc, std::int32_t partyGrpId, std::int32_t partyActId, const QString& partyEffect,
              std::int32_t otherGrpId, std::int32_t otherActId, double amount)
{
    File1Row v;
    v.grpId = partyGrpId;
    v.actId = partyActId;
    v.actEffect = partyEffect;
    v.docAmt = amount;
    // The party's row replaces what file1 held, while the other account's row is appended to
    // file2, so this is meant to be called once per document.
    doc.file1 = v;
    File2Row w;
    w.grpId = otherGrpId;
    w.actId = otherActId;
    // Any effect other than "1" puts the other account on "1", so partyEffect has to be "1" or "2"
    // for the pair to balance.
    w.actEffect = partyEffect == QLatin1String("1") ? QStringLiteral("2") : QStringLiteral("1");
    w.amt = amount;
    doc.file2.push_back(w);
}

DocTotals BillRowsTotals(int docId, bool taxOnMrp, bool footerTaxCounted, const QString& title)
{
    DocTotals t;
    t.title = title;
    // The rule runs later, on the document handed to it, so the settings are captured by value and
    // outlive this call.
    t.rule = [docId, taxOnMrp, footerTaxCounted](const TradeDoc& doc) {
        std::vector<lib::LineValues> lines;
        lines.reserve(doc.lines.size());
        for (const TradeDocLine& line : doc.lines) {
            const SPDetRow& d = line.det;
            lib::LineValues v;
            v.qty = d.qty;
            v.rate = d.rate;
            v.disc1Val = d.disc1Val;
            v.disc2Val = d.disc2Val;
            v.disc3Val = d.disc3Val;
            v.exPUnit = d.exPUnit.value_or(0);
            v.addOnFG = d.addOnFG;
            // The tax type is the first character of prdExt5; an empty or non-numeric one gives 0.
            v.taxType = d.prdExt5.left(1).toInt();
            lines.push_back(v);
        }
        const SPRow& sp = doc.sp;
        lib::BillCharges charges;
        charges.discVal = sp.discVal;
        charges.addOthVal = sp.addOthVal;
        charges.lessOthVal = sp.lessOthVal;
        charges.taxVal = sp.sTaxVal;
        charges.fgVal = sp.totVal;
        charges.footerTaxCounted = footerTaxCounted;
        // The round-off is added last, outside BillNet: a net of 1049.60 with roundUp 0.40 totals
        // 1050.00.
        return lib::BillNet(lib::BillGross(docId, lines, taxOnMrp), charges) + sp.roundUp;
    };
    return t;
}

} // namespace entries
