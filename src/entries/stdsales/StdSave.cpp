/*
 * Turns standard bills and challans into SP, SPDet and SF2 rows, saves and deletes them, and reads
 * them back. StdBillRows and StdChallanRows build a TradeDoc, which the save functions supply
 * through a callback to RunTradeSave; the deletes hand their writes to RunCompanySave in the same
 * way. A bill's SP.DCGRN names the challan it was made from, and StdChallanBillId searches that
 * column so that a challan goes into one bill and is not edited or deleted under it. LoadStdDoc
 * rebuilds the document from the stored rows and works out the net itself, without StdCalcTotals.
 */
#include "entries/stdsales/StdSave.h"

#include "entries/document/ChallanPull.h"
#include "entries/document/DocLines.h"
#include "entries/document/SalesBillWise.h"
#include "entries/document/SalesDocSave.h"
#include "entries/document/SalesLoad.h"
#include "lib/AccountLookup.h"
#include "lib/AppState.h"
#include "lib/CompanySave.h"
#include "lib/LibFun01.h"
#include "platform/db/Value.h"
#include "platform/ui/MsgBox.h"

namespace entries {

namespace {

lib::SaveErrorBoxes StdErrorBoxes()
{
    return SalesDocErrorBoxes(int(StdRefused::Database), false);
}

// "<prefix><number> Dated <dd-MM-yyyy>" of a bill.
QString BillText(db::Connection& cn, std::int32_t billId)
{
    auto rs = cn.OpenRecordset(QStringLiteral("Select DocPref, DocNo, DocDate from SP where SPId = ?"), {billId});
    // An id without a row gives an empty text, not an error.
    if (rs.EOF_())
        return QString();
    return rs[0].toString() + rs[1].toString() + QStringLiteral(" Dated ") +
           rs[2].toDate().toString(QStringLiteral("dd-MM-yyyy"));
}


// The SP columns the bill and the challan take alike from their header and footer.
void CommonSPColumns(SPRow& sp, const SalesBill& doc)
{
    const SalesHeader& h = doc.header;
    // Runs first, so that the columns set below stand over whatever it put into them.
    HeaderSPColumns(sp, h);
    sp.billNo.clear();
    sp.billDate = h.docDate;
    sp.issDate = sp.remvDate = sp.lrDate = h.docDate;
    sp.issTime = sp.remvTime = QStringLiteral("00:00");
    sp.tptName = h.dispThrough;
    sp.roundUp = doc.footer.round;
}

// A line's SPDet and SF2 rows: moved is what its stock line moves.
TradeDocLine StdLine(db::Connection& cn, const DocStamp& t, int srNo, const SalesLine& l, double moved,
                     const StdOptions& o)
{
    // The detail row keeps the billed quantity, while the first-unit figures and the stock row
    // follow moved. With 10 billed and 2 free, SPDet.Qty is 10 and the stock row is built for 12.
    const FirstUnit first = ToFirstUnit(cn, std::int16_t(t.newId), l.prdId, l.unitId, moved, l.rate);
    TradeDocLine line;
    SPDetRow& d = line.det;
    d = LineDetRow(srNo, l.prdId, l.qty, l.unitId, l.rate, first, 0, l.discRate, l.discVal);
    // These come after LineDetRow because its result replaces the whole row; set earlier they
    // would be lost.
    d.exRate = 0;
    d.exPUnit = 0;
    if (HasLineGodown(o.form))
        d.pGdnId = l.gdnId;
    // Built last, since it is derived from the finished detail row.
    line.sf2 = LineSF2Row(d, moved);
    return line;
}

} // namespace

std::optional<lib::Refusal> StdLineGodowns(const SalesBill& doc, const StdOptions& o, int* line)
{
    // A document that moves no stock needs no godown, which is the case of a bill pulled from a
    // challan.
    if (!HasLineGodown(o.form) || doc.header.dontUpdateStock)
        return std::nullopt;
    for (size_t i = 0; i < doc.lines.size(); ++i)
        if (doc.lines[i].gdnId <= 0) {
            if (line)
                *line = int(i);
            return lib::Refuse(StdRefused::NoGodown, QStringLiteral("Enter Godown of the product."),
                               QStringLiteral("Message"), ui::vbInformation)
                .Focusing("FG");
        }
    return std::nullopt;
}

// The rows, the key reading in LoadStdDoc and the delete all take the bill's kind from here, so a
// change affects saving, loading and deleting together.
TradeDocKind StdBillKind()
{
    TradeDocKind k;
    k.mdlId = 2;
    k.setsDcgrn = true;
    return k;
}

TradeDocKind StdChallanKind()
{
    TradeDocKind k;
    k.mdlId = 2;
    k.stockLinkOnly = true;
    return k;
}

billwise::DocKey StdBillWiseKey(const SalesBill& bill, std::int32_t actId, std::int32_t file1Id)
{
    // A copy, so that the document id can be set while the caller's bill stays untouched. The
    // amount in the key is the rounded net, the same figure StdBillRows posts.
    SalesHeader h = bill.header;
    h.docId = kDocStdBill;
    return BillWiseKey(h, actId, file1Id, bill.footer.rndNet);
}

TradeDoc StdBillRows(db::Connection& cn, const SalesBill& bill, const StdOptions& o)
{
    const SalesHeader& h = bill.header;
    const SalesFooter& f = bill.footer;
    const bool lineGodown = HasLineGodown(o.form);

    TradeDoc doc;
    doc.kind = StdBillKind();
    // With a godown per line the stamp carries godown 0, and each detail row names its own in
    // pGdnId.
    doc.stamp = DocStamp::Current(kDocStdBill, h.docDate, h.docPref, h.docNo, lineGodown ? 0 : h.gdnId, h.costId);
    SPRow& sp = doc.sp;
    // A cash bill is posted to the cash group and account while cntId still holds the real party.
    // That is why LoadStdDoc reads a bill's party from CNTId and not from Act1Id.
    sp.grp1Id = h.cash ? kCashGrpId : AccountGroupInSave(cn, h.partyId);
    sp.act1Id = h.cash ? kCashActId : h.partyId;
    sp.grp2Id = kSalesGrpId;
    sp.act2Id = kSalesActId;
    sp.cntId = h.partyId;
    CommonSPColumns(sp, bill);
    FooterSPColumns(sp, f, {.salesTax = true, .freeGoods = false, .freight = true});
    // Has to follow FooterSPColumns, which is asked to fill the sales tax columns.
    if (lineGodown)
        sp.sTaxType = QString();
    sp.dcgrn = h.dcgrn;
    StockSide(doc, h.partyId, !h.dontUpdateStock);

    int srNo = 0;
    for (const SalesLine& l : bill.lines) {
        // Free goods leave the stock with the billed ones but are not charged: 10 and 2 free move
        // 12, and the amount stays that of 10.
        const double moved = o.FreeQty() ? l.qty + l.freeQty : l.qty;
        TradeDocLine line = StdLine(cn, doc.stamp, ++srNo, l, moved, o);
        SPDetRow& d = line.det;
        if (o.form == StdForm::Bill) {
            d.disc2Rate = l.sTaxRate;
            d.disc2Val = l.sTaxVal;
            d.qty3 = l.freeQty;
            // "0" marks a line whose tax is in the footer, 1 to 4 a type chosen on the line, and
            // an empty text a line without a type. LoadStdDoc reads the first character back, and
            // 0 has no type name.
            d.prdExt5 = o.taxPlace == kTaxInFooter ? QStringLiteral("0")
                                                   : (l.taxCode > 0 ? QString::number(l.taxCode) : QString());
        }
        doc.lines.push_back(line);
    }
    // The rounded net is posted, so the accounts agree with the total on the bill and not with the
    // net before rounding.
    PostPair(doc, sp.grp1Id, sp.act1Id, QStringLiteral("1"), kSalesGrpId, kSalesActId, f.rndNet);
    // The bill keeps its lines' tax in their rows; the forms with a godown per line do not.
    if (o.form == StdForm::Bill)
        doc.totals = BillRowsTotals(kDocStdBill, false, o.FooterTaxInNet(), lib::kValidationTitle);
    return doc;
}

std::int32_t StdChallanBillId(db::Connection& cn, std::int32_t challanId, std::int32_t exceptBill)
{
    // exceptBill keeps a bill from finding itself when it is saved again. If several bills hold
    // the challan, the lowest SPId is returned.
    return std::int32_t(lib::GetScalarOrThrow(cn,
                                              QStringLiteral("Select SPId from SP where DCGRN = ? And DocId = ? And "
                                                             "SPId <> ? order by SPId"),
                                              {challanId, kDocStdBill, exceptBill})
                            .toInt());
}

lib::Result<SalesBillKeys> SaveSalesBill(SalesBill& bill, const SalesBillKeys& loaded, const StdOptions& o,
                                         const BillWiseRows* billWise)
{
    // Checked before the run is set up, so a missing godown refuses the bill without a save being
    // started.
    if (auto refused = StdLineGodowns(bill, o))
        return *refused;
    SalesHeader& h = bill.header;
    // Written into the caller's bill, and it stays there even if the save is refused.
    h.docId = kDocStdBill;
    TradeSaveRun run;
    run.header = &h;
    run.isNew = loaded.newBill;
    run.loaded = LoadedWriterKeys(loaded);
    run.rows = [&](db::Connection& cn) -> lib::Result<TradeDoc> {
        // A challan another bill took since this one pulled it refuses the bill.
        if (h.dcgrn > 0 && StdChallanBillId(cn, h.dcgrn, loaded.newBill ? 0 : loaded.spId) > 0) {
            // The box is the one the pull shows, but its reason is replaced so that the caller
            // gets a StdRefused value, like the other reasons of this save.
            lib::Refusal taken = ChallanTakenBox(ChallanRefused::HeldByLines);
            taken.reason = int(StdRefused::ChallanBilled);
            return taken;
        }
        return StdBillRows(cn, bill, o);
    };
    run.deletedReason = int(StdRefused::Deleted);
    run.billWise = billWise;
    // The callbacks hold references to bill, loaded, o and h, so they may be called only while
    // this function runs. The account is passed as 0 here, whereas the delete passes the one from
    // the keys.
    run.billWiseKey = [&](std::int32_t file1Id) { return StdBillWiseKey(bill, 0, file1Id); };
    run.billWiseReason = int(StdRefused::BillWise);
    run.boxes = StdErrorBoxes();
    TradeDocKeys keys;
    if (auto refused = RunTradeSave(run, keys))
        return *refused;
    // The account returned matches sp.act1Id, which is the cash account on a cash bill.
    // DeleteSalesBill later uses it to find the bill-wise items.
    return SavedBillKeys(loaded, keys, h.cash ? kCashActId : h.partyId, h.docDate);
}

lib::Result<> DeleteSalesBill(const SalesBill& bill, const SalesBillKeys& keys)
{
    lib::AppState& s = App::state();
    bool billWise = false;
    try {
        // Read before the write lock is taken: the master file is another connection's.
        billWise = billwise::KeepsBillWise(s.cnMaster, keys.billActId);
    } catch (const std::exception& e) {
        // An error from the master file is shown as a refusal box with its description and number,
        // and the delete does not begin.
        const lib::LibError err = lib::LibError::From(e);
        return lib::Refuse(StdRefused::Database,
                           QStringLiteral("(Saving): ") + err.description + QLatin1Char(' ') + QString::number(err.number),
                           QStringLiteral("Informative message"), ui::vbExclamation);
    }
    lib::CompanySaveRun run;
    run.boxes = StdErrorBoxes();
    run.busyId = [&] { return std::int64_t(keys.spId); };
    run.writes = [&](db::Connection& cn) -> std::optional<lib::Refusal> {
        // The bill-wise items are released before the rows go, and a refusal there returns ahead
        // of DeleteTradeDoc. The key uses the account the bill was posted to, which on a cash bill
        // is not the party.
        if (billWise) {
            const lib::Result<> released = billwise::ReleaseDocItems(cn, StdBillWiseKey(bill, keys.billActId, keys.file1Id));
            if (!released)
                return released.refusal();
        }
        return DeleteTradeDoc(cn, StdBillKind(), kDocStdBill, WriterKeysOf(keys));
    };
    if (auto refused = lib::RunCompanySave(run))
        return *refused;
    return {};
}

TradeDoc StdChallanRows(db::Connection& cn, const SalesBill& dc, const StdOptions& o)
{
    const SalesHeader& h = dc.header;
    const bool lineGodown = HasLineGodown(o.form);
    TradeDoc doc;
    doc.kind = StdChallanKind();
    doc.stamp = DocStamp::Current(kDocStdChallan, h.docDate, h.docPref, h.docNo, lineGodown ? 0 : h.gdnId, h.costId);
    SPRow& sp = doc.sp;
    // A challan has no cash side: its party stands in act1Id and cntId is 0, so LoadStdDoc reads
    // the party from Act1Id. No PostPair follows, as a challan moves goods and posts no amount to
    // the accounts.
    sp.act1Id = h.partyId;
    sp.grp1Id = AccountGroupInSave(cn, h.partyId);
    sp.cntId = 0;
    CommonSPColumns(sp, dc);
    FooterSPColumns(sp, dc.footer, {.salesTax = false, .freeGoods = false, .freight = true});
    // Always on for a challan, because the bill made from it leaves the stock alone.
    StockSide(doc, h.partyId, true);
    int srNo = 0;
    for (const SalesLine& l : dc.lines)
        doc.lines.push_back(StdLine(cn, doc.stamp, ++srNo, l, l.qty, o));
    return doc;
}

std::optional<lib::Refusal> StdChallanBilled(db::Connection& cn, std::int32_t challanId, StdChallanCommand command)
{
    // No bill is excepted, so any bill made from the challan blocks the command, and the message
    // names the first one.
    const std::int32_t billId = StdChallanBillId(cn, challanId);
    if (billId <= 0)
        return std::nullopt;
    const QString head = command == StdChallanCommand::Edit ? QStringLiteral("Can't Edit/Update. Sales bill '")
                                                            : QStringLiteral("Can't Delete. Sales bill '");
    return lib::Refuse(StdRefused::ChallanBilled,
                       head + BillText(cn, billId) + QStringLiteral("' is prepared using this challan."), QString(),
                       ui::vbCritical);
}

lib::Result<SalesBillKeys> SaveChallan(SalesBill& dc, const SalesBillKeys& loaded, const StdOptions& o)
{
    if (auto refused = StdLineGodowns(dc, o))
        return *refused;
    SalesHeader& h = dc.header;
    h.docId = kDocStdChallan;
    // Cleared because these belong to a bill: a challan is never cash, moves its stock and is not
    // made from another challan.
    h.cash = false;
    h.dontUpdateStock = false;
    h.dcgrn = 0;
    TradeSaveRun run;
    run.header = &h;
    run.isNew = loaded.newBill;
    run.loaded = LoadedWriterKeys(loaded);
    run.rows = [&](db::Connection& cn) -> lib::Result<TradeDoc> {
        // A new challan has no SPId yet, so no bill can hold it and the check is left out.
        if (!loaded.newBill)
            if (auto billed = StdChallanBilled(cn, loaded.spId, StdChallanCommand::Edit))
                return *billed;   // a bill took it after Edit was pressed
        return StdChallanRows(cn, dc, o);
    };
    run.deletedReason = int(StdRefused::Deleted);
    run.boxes = StdErrorBoxes();
    TradeDocKeys keys;
    if (auto refused = RunTradeSave(run, keys))
        return *refused;
    return SavedBillKeys(loaded, keys, h.partyId, h.docDate);
}

lib::Result<> DeleteStdChallan(const SalesBillKeys& keys)
{
    lib::CompanySaveRun run;
    run.boxes = StdErrorBoxes();
    run.busyId = [&] { return std::int64_t(keys.spId); };
    run.writes = [&](db::Connection& cn) -> std::optional<lib::Refusal> {
        // Asked inside the writes, on the same connection as the delete, so that a bill saved
        // since the window opened is still found.
        if (auto billed = StdChallanBilled(cn, keys.spId, StdChallanCommand::Delete))
            return billed;
        return DeleteTradeDoc(cn, StdChallanKind(), kDocStdChallan, WriterKeysOf(keys));
    };
    if (auto refused = lib::RunCompanySave(run))
        return *refused;
    return {};
}

std::optional<LoadedStdDoc> LoadStdDoc(std::int32_t spId, const StdOptions& o)
{
    lib::AppState& s = App::state();
    const int docId = StdDocId(o.form);
    // The document id, company and year are part of the search, so an SPId of another kind of
    // document or another year gives nullopt and not a wrongly read document.
    auto head = s.cnYear.OpenRecordset(
        QStringLiteral("Select * from SP where SPId = ? And DocId = ? And NewId = ? And OldId = ?"),
        {spId, docId, s.intNewId, s.intOldId});
    if (head.EOF_())
        return std::nullopt;
    LoadedStdDoc out;
    SalesHeader& h = out.doc.header;
    SalesFooter& f = out.doc.footer;
    // Has to come before the assignments below, which replace some header fields by the rules of
    // the form.
    ReadSalesHeader(head, h, f);
    h.docId = docId;
    h.partyId = std::int32_t(head[IsStdBill(o.form) ? "CNTId" : "Act1Id"].toInt());
    h.partyName = lib::AccountName(s.cnMaster, h.partyId);
    h.cash = IsStdBill(o.form) && head["Grp1Id"].toInt() == kCashGrpId;
    h.gdnId = HasLineGodown(o.form) ? 0 : std::int32_t(head["GdnId"].toDouble());
    // The challan has no tax and line tax is kept in the rows, so both the boxes and the stored
    // copies that DriveFooter receives are cleared; a value left there could count a second time.
    if (!IsStdBill(o.form) || o.LineTax()) {
        f.Box(kChgSTaxRate) = f.Box(kChgSTaxVal) = 0;
        f.stored[kChgSTaxRate] = f.stored[kChgSTaxVal] = 0;
    }
    f.taxType = int(db::Val(head["STaxType"].toString()));
    // An unknown or missing type falls back to 1, VAT, so the footer list has a valid choice.
    if (StdTaxTypeName(f.taxType).isEmpty())
        f.taxType = 1;

    const TradeDocKind kind = IsStdBill(o.form) ? StdBillKind() : StdChallanKind();
    const TradeDocKeys keys = ReadTradeDocKeys(s.cnYear, kind, spId);
    out.keys.newBill = false;
    PutWriterKeys(out.keys, keys);
    out.keys.billActId = std::int32_t(head["Act1Id"].toInt());
    out.keys.billDate = h.docDate;

    auto rs = s.cnYear.OpenRecordset(QStringLiteral("Select * from SPDet where SPId = ? order by SrNo, SPDetId"), {spId});
    double gross = 0;
    for (; !rs.EOF_(); rs.MoveNext()) {
        SalesLine l;
        l.prdId = std::int32_t(rs["PrdId"].toInt());
        auto prd = s.cnMaster.OpenRecordset(QStringLiteral("Select PrdCode, PrdName from PrdMst where PrdId = ?"), {l.prdId});
        // A product no longer in the master still loads its line, with code and name left blank.
        if (!prd.EOF_()) {
            l.prdCode = prd[0].toString();
            l.prdName = prd[1].toString();
        }
        l.unitId = std::int32_t(rs["UnitId"].toInt());
        l.unit = lib::GetScalarOrThrow(s.cnMaster, QStringLiteral("Select UnitSName from UnitMst where UnitId = ?"),
                                       {l.unitId})
                     .toString();
        l.qty = rs["Qty"].toDouble();
        l.rate = l.actRate = R2(rs["Rate"].toDouble());
        // Worked out again from quantity and rounded rate, so 3 at 33.33 shows 99.99. The discount
        // and tax values below are taken as stored and not derived from their rates, which keeps a
        // typed value to the paisa.
        l.amount = R2(l.qty * l.rate);
        if (IsStdBill(o.form)) {
            l.discRate = R2(rs["Disc1Rate"].toDouble());
            l.discVal = R2(rs["Disc1Val"].toDouble());
        }
        if (o.form == StdForm::Bill) {
            l.freeQty = R2(rs["Qty3"].toDouble());
            l.taxCode = int(db::Val(rs["PrdExt5"].toString().trimmed().left(1)));
            l.taxType = StdTaxTypeName(l.taxCode);
            l.sTaxRate = R2(rs["Disc2Rate"].toDouble());
            l.sTaxVal = R2(rs["Disc2Val"].toDouble());
        }
        // An amount of 200 less a discount of 20 plus a tax of 9 gives 189. Tax is read only for
        // the bill with the godown in the header.
        l.totAmt = IsStdBill(o.form) ? R2(l.amount - l.discVal + l.sTaxVal) : l.amount;
        if (HasLineGodown(o.form)) {
            l.gdnId = std::int32_t(rs["PGdnId"].toInt());
            l.gdnName = lib::GetScalarOrThrow(s.cnMaster, QStringLiteral("Select GdnName from GdnMst where GdnId = ?"),
                                              {l.gdnId})
                            .toString();
        }
        // DropPulled compares this with header.dcgrn, so emptying the challan box also removes the
        // lines of a reloaded bill.
        l.dcId = h.dcgrn;   // a bill made from a challan holds its lines
        gross += l.totAmt;
        out.doc.lines.push_back(l);
    }
    f.gross = R2(gross);
    f.hasLines = !out.doc.lines.empty();
    const double stax = o.FooterTaxInNet() ? f.Box(kChgSTaxVal) : 0;
    // Built from the stored boxes and not through StdCalcTotals, so opening a bill does not apply
    // today's rounding to it. Gross 1000, discount 50 and tax 47.50 give 997.50, and a stored
    // round-off of 0.50 makes the rounded net 998.
    f.net = R2(f.gross - f.Box(kChgDiscVal) + stax + f.Box(kChgAOVal) - f.Box(kChgLOVal));
    f.rndNet = R2(f.net + f.round);
    return out;
}

} // namespace entries
