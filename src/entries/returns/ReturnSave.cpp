/*
 * Turns a return or challan into the rows of one trade save and guards it against taking more from
 * a batch than it can give. SaveReturn sets up a TradeSaveRun, and RunTradeSave drives it through
 * callbacks: the rows callback runs ReturnBalanceRefusal first, then ReturnRows, on the connection
 * it is handed. The kind decides the direction: incoming batch lines find or create their batch,
 * outgoing ones must name an existing one. The run and its callbacks refer to the caller's
 * document, so a number changed during the save shows in it.
 */
#include "entries/returns/ReturnSave.h"

#include "entries/document/DocLines.h"
#include "entries/document/SalesDocSave.h"
#include "lib/AppState.h"
#include "lib/BatchQty.h"
#include "lib/CompanySave.h"
#include "lib/LibFun01.h"
#include "lib/PrdDocVal.h"
#include "lib/UnitCnv.h"
#include "platform/ui/MsgBox.h"

#include <map>

namespace entries {

namespace {

lib::SaveErrorBoxes ReturnErrorBoxes()
{
    lib::SaveErrorBoxes b = SalesDocErrorBoxes(int(ReturnRefused::Database), false);
    b.endedText = QStringLiteral("Data not saved, try saving later on\r\n");
    return b;
}

// The quantity a line moves: quantity and free quantity on the sales return, the quantity
// alone on the purchase return.
double ReturnMovedQty(const ReturnDoc& doc, const SalesLine& l)
{
    // With quantity 10 and free quantity 2, a sales return moves 12, a purchase return or challan
    // 10.
    return doc.kind->inward ? l.qty + l.freeQty : l.qty;
}

lib::Refusal ReturnBalanceBox()
{
    return lib::Refuse(ReturnRefused::Balance, QStringLiteral("Product Quantity is more than balance quantity"),
                       QStringLiteral("Message"), ui::vbCritical)
        .Focusing("Fg");
}

} // namespace

TradeDocKind ReturnDocKind()
{
    return TradeDocKind{};
}

// Both effects come from the kind: a sales return has "2" as its own side and settles items of
// side "1". The amount is the same posted net that ReturnRows posts, which keeps the bill-wise
// items in step with the voucher.
billwise::DocKey ReturnBillWiseKey(const ReturnDoc& doc, std::int32_t actId, std::int32_t file1Id)
{
    const lib::AppState& s = App::state();
    const SalesHeader& h = doc.bill.header;
    billwise::DocKey k;
    k.newId = s.intNewId;
    k.oldId = s.intOldId;
    k.actId = actId;
    k.svActEff = QString::fromLatin1(doc.kind->partyEffect);
    k.qnActEff = QString::fromLatin1(doc.kind->otherEffect);
    k.locId = s.intLocId;
    k.docId = doc.kind->docId;
    k.docPref = h.docPref;
    k.docNo = h.docNo;
    k.docDate = h.docDate;
    k.dueDate = h.dueDate;
    k.file1Id = file1Id;
    k.amount = billwise::ToPaise(PostedNet(doc));
    return k;
}

lib::Result<TradeDoc> ReturnRows(db::Connection& cn, const ReturnDoc& rd, const SalesOptions& o)
{
    const ReturnKind& kind = *rd.kind;
    const SalesHeader& h = rd.bill.header;
    const SalesFooter& f = rd.bill.footer;
    const double posted = PostedNet(rd);

    TradeDoc doc;
    doc.kind = ReturnDocKind();
    doc.stamp = DocStamp::Current(kind.docId, h.docDate, h.docPref, h.docNo, h.gdnId, h.costId);
    const DocStamp& t = doc.stamp;
    SPRow& sp = doc.sp;
    sp.grp1Id = AccountGroupInSave(cn, h.partyId);
    sp.act1Id = h.partyId;
    sp.grp2Id = kind.otherGrpId;
    sp.act2Id = kind.otherActId;
    sp.cntId = h.partyId;
    HeaderSPColumns(sp, h);
    // A sales return carries no freight.
    FooterSPColumns(sp, f, {.salesTax = o.FooterTax(), .freight = !kind.inward});
    sp.billNo = rd.oldBillNo;
    // A return with no valid old bill date stores its own date here.
    sp.billDate = rd.oldBillDate.isValid() ? rd.oldBillDate : h.docDate;
    sp.roundUp = kind.roundedNet ? f.round : 0;
    sp.issDate = sp.remvDate = sp.lrDate = h.docDate;
    sp.issTime = sp.remvTime = QStringLiteral("00:00");

    StockSide(doc, h.partyId, true);

    int srNo = 0;
    for (const SalesLine& l : rd.bill.lines) {
        ++srNo;
        const double moved = ReturnMovedQty(rd, l);
        const FirstUnit first = ToFirstUnit(cn, std::int16_t(t.newId), l.prdId, l.unitId, moved, l.actRate);

        auto [line, lineStamp] = StartSalesLine(t, h.gdnId, srNo, l, first);
        SPDetRow& d = line.det;
        // Tax is kept in one place. With tax in the footer the line's rate and value are 0 and its
        // code is "0"; otherwise the line carries them, and the code stays empty when none is set.
        if (o.TaxInFooter()) {
            d.exRate = 0;
            d.exPUnit = 0;
            d.prdExt5 = QStringLiteral("0");
        } else {
            d.exRate = l.sTaxRate;
            d.exPUnit = l.sTaxVal;
            d.prdExt5 = l.taxCode > 0 ? QString::number(l.taxCode) : QString();
        }
        d.rgEntNo = l.batch;
        d.rgPgNo = l.expiry.trimmed();
        d.qty1 = kind.inward ? l.freeQty : 0;
        d.qty4 = l.rate;
        if (kind.inward) {
            d.disc2Rate = l.batchRate;   // stockist rate
            d.disc2Val = l.retlRate;
        }

        line.sf2 = LineSF2Row(d, moved);

        if (l.BatchControlled()) {
            const QString expiry = l.expiry.trimmed();
            // InwardBatchMove hands back the expiry of the batch it used, which fills the line
            // only when none was entered.
            if (kind.inward) {
                QString batchExpiry;
                line.batch = InwardBatchMove(cn, t, {l.prdId, l.batch, expiry}, l.unitId, moved, l.actRate, first,
                                             {l.mrp, l.batchRate, l.retlRate}, &batchExpiry);
                if (expiry.isEmpty())
                    d.rgPgNo = batchExpiry;   // the line names the batch it went to
            } else {
                // Looked up by number and expiry on the save's connection, not taken from
                // l.prdEntId, so the batch must exist at this moment. The first line that fails
                // refuses the whole document.
                const std::int32_t prdEntId = FindLineBatch(cn, std::int16_t(t.newId), l.prdId, l.batch, expiry);
                if (prdEntId <= 0)
                    return BatchNotListed(int(ReturnRefused::BatchMissing), l.batch, expiry, l.prdName).Focusing("Fg");
                line.batch = OutwardBatchMove(lineStamp, prdEntId, l.unitId, moved, l.actRate, first, l.mrp);
            }
        }
        // A line's own godown replaces the one on its batch movement; 0 leaves the movement as
        // built.
        if (line.batch && l.gdnId > 0)
            line.batch->gdnId = l.gdnId;
        doc.lines.push_back(line);
    }

    PostPair(doc, sp.grp1Id, sp.act1Id, QString::fromLatin1(kind.partyEffect), kind.otherGrpId, kind.otherActId,
             posted);
    doc.totals = BillRowsTotals(kind.docId, o, QStringLiteral("Informative message"));
    doc.totals->document = QStringLiteral("return");
    return doc;
}

double ReturnBatchAvailable(db::Connection& cn, const ReturnDoc& doc, std::int32_t spId, std::int32_t prdEntId,
                            std::int32_t gdnId)
{
    const lib::AppState& s = App::state();
    const SalesHeader& h = doc.bill.header;
    return lib::BatchAvailableOrThrow(cn, std::int16_t(s.intNewId), std::int16_t(s.intOldId), prdEntId, h.docDate,
                                      std::int16_t(gdnId > 0 ? gdnId : h.gdnId), std::int16_t(s.intLocId), spId,
                                      doc.kind->docId);
}

std::optional<lib::Refusal> ReturnBalanceRefusal(db::Connection& cn, const ReturnDoc& doc, std::int32_t spId, int* line)
{
    if (doc.kind->inward)
        return std::nullopt;
    const lib::AppState& s = App::state();
    // What the lines of each batch take together from each godown, in the first unit.
    std::map<std::pair<std::int32_t, std::int32_t>, double> taken;
    // The sum is tested after each line, so the refusal names the line that crosses the limit. If
    // a batch can give 10 and two lines of one godown take 6 and 5, the first passes and the
    // second fails at 11. In different godowns each is held against its own godown's balance.
    for (size_t i = 0; i < doc.bill.lines.size(); ++i) {
        const SalesLine& l = doc.bill.lines[i];
        // A batch line without a batch id is left to ReturnRows, which looks the batch up and
        // refuses the save if it is not found.
        if (!l.BatchControlled() || l.prdEntId <= 0)
            continue;
        const std::int32_t gdnId = l.GodownOr(doc.bill.header.gdnId);
        double& sum = taken[{l.prdEntId, gdnId}];
        sum += lib::GetCnvQtyOrThrow(std::int16_t(s.intNewId), l.prdId, std::int16_t(l.unitId), 0, ReturnMovedQty(doc, l));
        if (R2(sum) > R2(ReturnBatchAvailable(cn, doc, spId, l.prdEntId, gdnId))) {
            if (line)
                *line = int(i);
            return ReturnBalanceBox();
        }
    }
    return std::nullopt;
}

lib::Result<ReturnKeys> SaveReturn(ReturnDoc& doc, const ReturnKeys& loaded, const SalesOptions& o,
                                   const BillWiseRows* billWise)
{
    if (o.iTaxPos <= 0)
        return lib::Refuse(ReturnRefused::NoTaxPosition,
                           QStringLiteral("You had not defined where you want tax, in footer or in products.Please go the "
                                          "menu 'Utilities\\Entry Form Settings' and select 'Discount options'"),
                           QStringLiteral("Informative message"), ui::vbInformation);
    SalesHeader& h = doc.bill.header;
    h.docId = doc.kind->docId;
    TradeSaveRun run;
    run.header = &h;
    run.isNew = loaded.newBill;
    run.loaded = LoadedWriterKeys(loaded);
    run.rows = [&](db::Connection& cn) -> lib::Result<TradeDoc> {
        // Tested just before the rows are built, so stock taken since the window was filled
        // counts. A new return passes 0, having no stored rows to leave out.
        if (auto refused = ReturnBalanceRefusal(cn, doc, loaded.newBill ? 0 : loaded.spId))
            return *refused;
        return ReturnRows(cn, doc, o);
    };
    run.deletedReason = int(ReturnRefused::Deleted);
    run.billWise = billWise;
    // The key is built when the run calls with a File1Id, so it reads the document number as it
    // stands then.
    run.billWiseKey = [&](std::int32_t file1Id) { return ReturnBillWiseKey(doc, 0, file1Id); };
    run.billWiseReason = int(ReturnRefused::BillWise);
    run.boxes = ReturnErrorBoxes();
    TradeDocKeys keys;
    if (auto refused = RunTradeSave(run, keys))
        return *refused;
    // Reached only after a successful save, so a refused one leaves the work date alone.
    App::state().dtWorkDate = h.docDate;
    return SavedBillKeys(loaded, keys, h.partyId, h.docDate);
}

} // namespace entries
