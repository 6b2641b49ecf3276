/*
 * Finds a saved transfer by prefix and number and rebuilds it for the window. TransferOfNumber
 * gives the id of the out document, and LoadTransfer starts from that id: its header supplies the
 * from side, the in document of the same prefix and number supplies the to side, and the lines are
 * read from the out document alone. The keys and saved accounts gathered on the way are what a
 * later save or delete works with. Exceptions from the reads are not caught here and reach the
 * caller.
 */
#include "entries/transfer/TransferLoad.h"

#include "entries/document/SalesLoad.h"
#include "entries/transfer/TransferSave.h"
#include "lib/AccountLookup.h"
#include "lib/AppState.h"
#include "lib/BatchQty.h"
#include "lib/LibFun01.h"
#include "lib/PrdDocVal.h"
#include "lib/UnitCnv.h"

namespace entries {

namespace {

// The ids come from the year file while the names are kept in the master file, hence separate
// lookups.
TransferSideNames TrfSideNames(const TransferSide& side)
{
    lib::AppState& s = App::state();
    TransferSideNames n;
    n.actName = lib::AccountName(s.cnMaster, side.actId);
    n.actCode = lib::AccountCode(s.cnMaster, side.actId);
    n.costName =
        lib::GetScalarOrThrow(s.cnMaster, QStringLiteral("Select CostName from CostMst where CostId = ?"), {side.costId})
            .toString();
    n.gdnName =
        lib::GetScalarOrThrow(s.cnMaster, QStringLiteral("Select GdnName from GdnMst where GdnId = ?"), {side.gdnId})
            .toString();
    return n;
}

// Needs the out document's id, the document date and the from godown already in t, because the
// batch balance is taken for that godown at that date.
void TrfReadLines(LoadedTransfer& t)
{
    lib::AppState& s = App::state();
    const auto newId = std::int16_t(s.intNewId);
    TransferDoc& d = t.doc;
    auto rs = s.cnYear.OpenRecordset(
        QStringLiteral("Select PrdId, RgEntNo, RgPgNo, Qty, UnitId, Rate, Disc1Rate, Disc1Val, ExRate, ExPUnit, Disc2Rate, "
                       "Disc2Val, MRPRate, BasRate, PrdExt5 from SPDet where SPId = ? order by SrNo, SPDetId"),
        {t.keys.out.spId});
    for (; !rs.EOF_(); rs.MoveNext()) {
        TransferLine l;
        l.prdId = std::int32_t(rs[0].toInt());
        auto prd = s.cnMaster.OpenRecordset(QStringLiteral("Select PrdCode, PrdName, PrdNoCtrl from PrdMst where PrdId = ?"),
                                            {l.prdId});
        // If the product is no longer in the master, the line keeps its stored figures but has no
        // code or name and is treated as having no batch.
        if (!prd.EOF_()) {
            l.prdCode = prd[0].toString();
            l.prdName = prd[1].toString();
            l.batchControlled = prd[2].toString().trimmed() == QLatin1String("1");
        }
        l.batch = rs[1].toString().trimmed();
        l.expiry = StoredExpiry(rs[2]);
        l.qty = rs[3].toDouble();
        l.unitId = std::int32_t(rs[4].toInt());
        l.unitName = lib::GetScalarOrThrow(s.cnMaster, QStringLiteral("Select UnitSName from UnitMst where UnitId = ?"),
                                           {l.unitId})
                         .toString();
        l.rate = rs[5].toDouble();
        l.discRate = rs[6].toDouble();
        l.discVal = rs[7].toDouble();
        l.sTaxRate = rs[8].toDouble();
        l.sTaxVal = rs[9].toDouble();
        // The two second-discount columns of a transfer line hold the stockist and retail rates,
        // the same columns StockistRates reads from a purchase.
        l.stockistRate = rs[10].toDouble();
        l.retailRate = rs[11].toDouble();
        l.mrp = rs[12].toDouble();
        l.batchRate = rs[13].toDouble();
        l.taxCode = rs[14].toString().trimmed().left(1);
        // Computed, not read. For 2 at 50 with a discount of 5 and a tax of 4.75 it is 99.75;
        // under type 6 the tax is already inside, which leaves 95.
        l.total = R2(R2(l.qty * l.rate) - l.discVal + (int(db::Val(l.taxCode)) == 6 ? 0 : l.sTaxVal));
        // From the line's unit to the first unit, as LineUnit expects it: an MRP of 240 per box of
        // 12 is kept as 20.
        l.mrpBase = R2(lib::GetCnvRateOrThrow(newId, l.prdId, int(l.unitId), 0, 1, l.mrp));
        // The batch's id is looked up again by product, batch and expiry. Without an expiry, or
        // when no batch is found, the balance stays 0.
        if (l.batchControlled && !l.expiry.isEmpty()) {
            l.prdEntId = lib::GetPrdEntIdOrThrow(l.prdId, newId, l.batch, l.expiry, s.cnYear);
            if (l.prdEntId > 0)
                l.balance = R2(lib::BatchAvailableOrThrow(s.cnYear, newId, std::int16_t(s.intOldId), l.prdEntId,
                                                          d.docDate, std::int16_t(d.from.gdnId),
                                                          std::int16_t(s.intLocId), t.keys.out.spId, kTransferOutDoc));
        }
        d.lines.push_back(l);
    }
}

} // namespace

// The prefix is compared trimmed and in upper case, so " tr " finds "TR". Test the result for
// being above 0, as LoadTransfer does for the in document.
std::int32_t TransferOfNumber(const QString& prefix, std::int32_t docNo)
{
    lib::AppState& s = App::state();
    return std::int32_t(lib::GetScalarOrThrow(s.cnYear,
                                              QStringLiteral("Select SPId from SP where NewId = ? And OldId = ? And DocId "
                                                             "= ? And DocNo = ? And upper(trim(DocPref)) = ?"),
                                              {s.intNewId, s.intOldId, kTransferOutDoc, docNo,
                                               prefix.trimmed().toUpper()})
                            .toInt());
}

// Gives nothing when the id is not an out document under the current NewId and OldId. A missing in
// document is no failure: the transfer is returned with inFound unset and an empty to side.
std::optional<LoadedTransfer> LoadTransfer(std::int32_t outSpId)
{
    lib::AppState& s = App::state();
    auto head = s.cnYear.OpenRecordset(QStringLiteral("Select DocPref, DocNo, DocDate, GdnId, CostId, Act1Id from SP "
                                                      "where SPId = ? And DocId = ? And NewId = ? And OldId = ?"),
                                       {outSpId, kTransferOutDoc, s.intNewId, s.intOldId});
    if (head.EOF_())
        return std::nullopt;
    LoadedTransfer t;
    TransferDoc& d = t.doc;
    d.docPref = head[0].toString();
    d.docNo = std::int32_t(head[1].toInt());
    d.docDate = head[2].toDate();
    // The order is godown, cost centre, account, as TransferSide declares its fields.
    d.from = {std::int32_t(head[3].toInt()), std::int32_t(head[4].toInt()), std::int32_t(head[5].toInt())};
    t.keys.newDoc = false;
    t.keys.out = ReadTradeDocKeys(s.cnYear, TransferDocKind(), outSpId);
    t.keys.out.spId = outSpId;
    // Kept apart from d.from, which the window may change: DeleteTransfer needs the account the
    // bill-wise items were saved under.
    t.keys.savedFromActId = d.from.actId;
    // The in document is found by its type together with the prefix and number of the out
    // document, so the two must stay equal on both halves.
    const std::int32_t inSpId = std::int32_t(
        lib::GetScalarOrThrow(s.cnYear,
                              QStringLiteral("Select SPId from SP where NewId = ? And OldId = ? And DocId = ? And DocNo = "
                                             "? And upper(trim(DocPref)) = ?"),
                              {s.intNewId, s.intOldId, kTransferInDoc, d.docNo, d.docPref.trimmed().toUpper()})
            .toInt());
    if (inSpId > 0) {
        auto in = s.cnYear.OpenRecordset(QStringLiteral("Select GdnId, CostId, Act1Id from SP where SPId = ?"), {inSpId});
        if (!in.EOF_()) {
            t.inFound = true;
            d.to = {std::int32_t(in[0].toInt()), std::int32_t(in[1].toInt()), std::int32_t(in[2].toInt())};
            t.keys.in = ReadTradeDocKeys(s.cnYear, TransferDocKind(), inSpId);
            t.keys.in.spId = inSpId;
            t.keys.savedToActId = d.to.actId;
        }
    }
    // Placed after header and keys, which the line reading depends on.
    TrfReadLines(t);
    t.from = TrfSideNames(d.from);
    // Without an in document the to ids are 0, so no names are looked up for them.
    if (t.inFound)
        t.to = TrfSideNames(d.to);
    return t;
}

} // namespace entries
