#include "entries/returns/ReturnSave.h"

#include "entries/document/DocLines.h"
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
    lib::SaveErrorBoxes b = lib::BillSaveBoxes(int(ReturnRefused::Database));
    b.busyText = QStringLiteral("Someone else on network is working on same bill OR same data. Please save this bill "
                                "after some time.");
    b.busyNamesId = false;
    b.endedText = QStringLiteral("Data not saved, try saving later on\r\n");
    return b;
}

// The quantity a line moves: quantity and free quantity on the sales return, the quantity
// alone on the purchase return.
double ReturnMovedQty(const ReturnDoc& doc, const SalesLine& l)
{
    return doc.kind->inward ? l.qty + l.freeQty : l.qty;
}

TradeDocKeys ReturnLoadedKeys(const ReturnKeys& loaded)
{
    return loaded.newBill ? TradeDocKeys{}
                          : TradeDocKeys{loaded.spId, loaded.sf1Id, loaded.file1Id, loaded.acctLinkId, loaded.stkLinkId};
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
    const QDate today = QDate::currentDate();
    const double posted = PostedNet(rd);

    TradeDoc doc;
    doc.kind = ReturnDocKind();
    doc.stamp = DocStamp::Current(kind.docId, h.docDate, h.docPref, h.docNo, h.gdnId, h.costId);
    const DocStamp& t = doc.stamp;
    SPRow& sp = doc.sp;
    sp.grp1Id = std::int32_t(
        lib::GetScalarOrThrow(cn, QStringLiteral("Select ActGrpId from Mst.ActMst where ActId = ?"), {h.partyId}).toInt());
    sp.act1Id = h.partyId;
    sp.grp2Id = kind.otherGrpId;
    sp.act2Id = kind.otherActId;
    sp.cntId = h.partyId;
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
    sp.billNo = rd.oldBillNo;
    sp.billDate = rd.oldBillDate.isValid() ? rd.oldBillDate : today;
    sp.discRate = f.Box(kChgDiscRate);
    sp.discVal = f.Box(kChgDiscVal);
    sp.sTaxRate = o.FooterTax() ? f.Box(kChgSTaxRate) : 0;
    sp.sTaxVal = o.FooterTax() ? f.Box(kChgSTaxVal) : 0;
    sp.totRate = f.Box(kChgFGRate);
    sp.totVal = f.Box(kChgFGVal);
    sp.addOthRate = f.Box(kChgAORate);
    sp.addOthVal = f.Box(kChgAOVal);
    sp.lessOthRate = f.Box(kChgLORate);
    sp.lessOthVal = f.Box(kChgLOVal);
    sp.roundUp = kind.roundedNet ? f.round : 0;
    sp.issDate = sp.remvDate = sp.lrDate = today;
    sp.issTime = sp.remvTime = QStringLiteral("00:00");
    sp.docRmk = h.remark;
    if (!kind.inward && (f.freightType == 1 || f.freightType == 2))
        sp.freightType = f.freightType;
    sp.freightVal = kind.inward ? 0 : f.freightVal;

    SF1Row sf1;
    sf1.partyId = h.partyId;
    doc.sf1 = sf1;

    int srNo = 0;
    for (const SalesLine& l : rd.bill.lines) {
        ++srNo;
        const double moved = ReturnMovedQty(rd, l);
        const FirstUnit first = ToFirstUnit(cn, std::int16_t(t.newId), l.prdId, l.unitId, moved, l.actRate);

        TradeDocLine line;
        line.det = LineDetRow(srNo, l.prdId, l.qty, l.unitId, l.actRate, first, l.mrp, l.discRate, l.discVal);
        SPDetRow& d = line.det;
        // A line with its own godown moves stock there; the others in the header's.
        DocStamp lineStamp = t;
        lineStamp.gdnId = l.GodownOr(h.gdnId);
        if (l.gdnId > 0)
            d.pGdnId = l.gdnId;   // LineSF2Row takes it to the stock line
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
            if (kind.inward) {
                line.batch = InwardBatchMove(cn, t, {l.prdId, l.batch, expiry}, l.unitId, moved, l.actRate, first,
                                             {l.mrp, l.batchRate, l.retlRate});
            } else {
                const std::int32_t prdEntId = FindLineBatch(cn, std::int16_t(t.newId), l.prdId, l.batch, expiry);
                if (prdEntId <= 0)
                    return BatchNotListed(int(ReturnRefused::BatchMissing), l.batch, expiry, l.prdName).Focusing("Fg");
                line.batch = OutwardBatchMove(lineStamp, prdEntId, l.unitId, moved, l.actRate, first, l.mrp);
            }
        }
        if (line.batch && l.gdnId > 0)
            line.batch->gdnId = l.gdnId;
        doc.lines.push_back(line);
    }

    PostPair(doc, sp.grp1Id, sp.act1Id, QString::fromLatin1(kind.partyEffect), kind.otherGrpId, kind.otherActId,
             posted, today);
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
    for (size_t i = 0; i < doc.bill.lines.size(); ++i) {
        const SalesLine& l = doc.bill.lines[i];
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
    lib::AppState& s = App::state();
    SalesHeader& h = doc.bill.header;
    h.docId = doc.kind->docId;
    const std::int32_t typedNo = h.docNo;
    TradeDocKeys keys = ReturnLoadedKeys(loaded);
    lib::CompanySaveRun run;
    run.writes = [&](db::Connection& cn) -> std::optional<lib::Refusal> {
        keys = ReturnLoadedKeys(loaded);
        h.docNo = loaded.newBill ? FreeDocNo(cn, s.intNewId, s.intOldId, h.docId, h.docPref, typedNo) : typedNo;
        if (auto refused = ReturnBalanceRefusal(cn, doc, loaded.newBill ? 0 : loaded.spId))
            return refused;
        lib::Result<TradeDoc> rows = ReturnRows(cn, doc, o);
        if (!rows)
            return rows.refusal();
        if (auto refused = WriteTradeDoc(cn, rows.value(), keys)) {
            refused->reason = int(ReturnRefused::Deleted);
            return refused;
        }
        if (billWise)
            if (auto refused = SaveBillWise(cn, *billWise, ReturnBillWiseKey(doc, 0, keys.file1Id))) {
                refused->reason = int(ReturnRefused::BillWise);
                return refused;
            }
        return std::nullopt;
    };
    run.boxes = ReturnErrorBoxes();
    run.busyId = [&] { return std::int64_t(keys.spId); };
    if (auto refused = lib::RunCompanySave(run)) {
        h.docNo = typedNo;
        return *refused;
    }
    ReturnKeys saved = loaded;
    saved.newBill = false;
    saved.spId = keys.spId;
    saved.sf1Id = keys.sf1Id;
    saved.file1Id = keys.file1Id;
    saved.acctLinkId = keys.acctLinkId;
    saved.stkLinkId = keys.stkLinkId;
    saved.billActId = h.partyId;
    saved.billDate = h.docDate;
    s.dtWorkDate = h.docDate;
    return saved;
}

} // namespace entries
