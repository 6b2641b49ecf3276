/*
 * Holds the steps the sales documents share when saving: filling the SP columns, starting line
 * rows, carrying keys between load and save, and running the save itself. RunTradeSave drives the
 * sequence, calling back for the document's rows once the number is settled, then writing them
 * and, when asked, the bill-wise rows.
 */
#include "entries/document/SalesDocSave.h"


#include "lib/AppState.h"

namespace entries {

lib::SaveErrorBoxes SalesDocErrorBoxes(int reason, bool namesId)
{
    lib::SaveErrorBoxes b = lib::BillSaveBoxes(reason);
    b.busyText = QStringLiteral("Someone else on network is working on same bill OR same data. Please save this bill "
                                "after some time.");
    // The text ends in a line break because the id is to follow it.
    if (namesId)
        b.busyText += QStringLiteral(" Id:\r\n");
    b.busyNamesId = namesId;
    return b;
}

void HeaderSPColumns(SPRow& sp, const SalesHeader& h)
{
    sp.dueDays = h.dueDays;
    sp.dcNo = h.dcNo;
    sp.dcDate = h.dcDate;
    sp.poNo = h.orderNo;
    sp.poDate = h.orderDate;
    sp.dispThrough = h.dispThrough;
    sp.dispDocNo = h.dispDocNo;
    sp.dispDocDate = h.dispDocDate;
    sp.destination = h.destination;
    sp.termsDelevary = h.termsDelivery;
    sp.docRmk = h.remark;
}

// The choice flags leave the sales tax, free goods and freight columns of sp untouched when off;
// discount, add-other and less-other are always written.
void FooterSPColumns(SPRow& sp, const SalesFooter& f, const FooterSPChoice& choice)
{
    sp.discRate = f.Box(kChgDiscRate);
    sp.discVal = f.Box(kChgDiscVal);
    if (choice.salesTax) {
        sp.sTaxRate = f.Box(kChgSTaxRate);
        sp.sTaxVal = f.Box(kChgSTaxVal);
        sp.sTaxType = f.taxType > 0 ? QString::number(f.taxType) : QString();
    }
    if (choice.freeGoods) {
        sp.totRate = f.Box(kChgFGRate);
        sp.totVal = f.Box(kChgFGVal);
    }
    sp.addOthRate = f.Box(kChgAORate);
    sp.addOthVal = f.Box(kChgAOVal);
    sp.lessOthRate = f.Box(kChgLORate);
    sp.lessOthVal = f.Box(kChgLOVal);
    if (choice.freight) {
        // Type 0, none shown, leaves the column as it was, though the freight value is still
        // written.
        if (f.freightType == 1 || f.freightType == 2)
            sp.freightType = f.freightType;
        sp.freightVal = f.freightVal;
    }
}

// An SF1 row is attached only when stock moves; otherwise doc.sf1 is left alone and upStk is "2".
void StockSide(TradeDoc& doc, std::int32_t partyId, bool stock)
{
    doc.sp.upStk = stock ? QStringLiteral("1") : QStringLiteral("2");
    if (stock) {
        SF1Row sf1;
        sf1.partyId = partyId;
        doc.sf1 = sf1;
    }
}

SalesLineRows StartSalesLine(const DocStamp& stamp, std::int32_t headerGdnId, int srNo, const SalesLine& l,
                             const FirstUnit& first)
{
    SalesLineRows out{{}, stamp};
    out.line.det = LineDetRow(srNo, l.prdId, l.qty, l.unitId, l.actRate, first, l.mrp, l.discRate, l.discVal);
    // The stamp is this line's own copy, so its godown does not leak into other lines. With header
    // godown 3, a line without its own is stamped 3 and pGdnId is not set; a line with godown 5
    // gets 5 in both.
    out.stamp.gdnId = l.GodownOr(headerGdnId);
    if (l.gdnId > 0)
        out.line.det.pGdnId = l.gdnId;
    return out;
}

DocTotals BillRowsTotals(int docId, const SalesOptions& o, const QString& title)
{
    // Any tax position other than 2 counts as tax outside the products, including an undefined 0.
    return BillRowsTotals(docId, o.iMRPRate == 1, !o.TaxInProducts(), title);
}

TradeDocKeys LoadedWriterKeys(const SalesBillKeys& loaded)
{
    // A new bill starts from blank keys, whatever ids loaded still carries.
    return loaded.newBill ? TradeDocKeys{} : WriterKeysOf(loaded);
}

SalesBillKeys SavedBillKeys(const SalesBillKeys& loaded, const TradeDocKeys& keys, std::int32_t billActId,
                            const QDate& billDate)
{
    // Starting from a copy keeps the loaded values that the steps below do not replace.
    SalesBillKeys saved = loaded;
    saved.newBill = false;
    PutWriterKeys(saved, keys);
    saved.billActId = billActId;
    saved.billDate = billDate;
    return saved;
}

std::optional<lib::Refusal> RunTradeSave(const TradeSaveRun& run, TradeDocKeys& keys)
{
    const lib::AppState& s = App::state();
    SalesHeader& h = *run.header;
    const std::int32_t typedNo = h.docNo;
    keys = run.loaded;
    lib::CompanySaveRun save;
    save.writes = [&](db::Connection& cn) -> std::optional<lib::Refusal> {
        // Each run of the writes starts again from the loaded keys and the typed number, so
        // nothing from an earlier attempt carries over.
        keys = run.loaded;
        // The number must be set before run.rows is called, so that rows built from the header
        // carry it. A bill that is not new keeps its typed number.
        h.docNo = run.isNew ? FreeDocNo(cn, s.intNewId, s.intOldId, h.docId, h.docPref, typedNo) : typedNo;
        lib::Result<TradeDoc> rows = run.rows(cn);
        if (!rows)
            return rows.refusal();
        if (auto refused = WriteTradeDoc(cn, rows.value(), keys)) {
            // A batch shortage keeps its own reason; other refusals take the document's
            // deletedReason, which selects the box.
            if (!refused->is(LaterIssuesRefused::BatchShort))
                refused->reason = run.deletedReason;
            return refused;
        }
        // This has to follow WriteTradeDoc, because the key uses file1Id as the writer left it,
        // and a new bill has none beforehand.
        if (run.billWise)
            if (auto refused = SaveBillWise(cn, *run.billWise, run.billWiseKey(keys.file1Id))) {
                refused->reason = run.billWiseReason;
                return refused;
            }
        return std::nullopt;
    };
    save.boxes = run.boxes;
    // keys is captured by reference, so the id is the one held when the box asks for it, not when
    // this is set up.
    save.busyId = [&] { return std::int64_t(keys.spId); };
    if (auto refused = lib::RunCompanySave(save)) {
        // The header may already hold a number from the failed attempt, so the typed one is put
        // back; after success the header keeps the number it was saved under.
        h.docNo = typedNo;
        return refused;
    }
    return std::nullopt;
}

} // namespace entries
