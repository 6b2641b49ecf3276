/*
 * Rebuilds a stored sales bill from its database rows into the document the window edits or a
 * rebuild saves again. LoadBill drives the work: it reads the header row, sets the keys, then lets
 * FillBillGrid turn each stored line into a SalesLine. The order matters, because a line is read
 * by the bill's kind, date, godown and keys, which must be in place first. A window load goes on
 * to fetch balances, rates and totals through further queries, while a load of the rows alone
 * stops early. Connections, company and year come from the shared application state.
 */
#include "entries/document/SalesLoad.h"

#include "entries/document/SalesSave.h"

#include "lib/AccountLookup.h"
#include "lib/DocIds.h"
#include "entries/document/BillChecks.h"
#include "entries/document/BillTotals.h"
#include "entries/document/HeaderLookups.h"
#include "lib/AppState.h"
#include "lib/LibFun01.h"
#include "lib/PrdDocVal.h"
#include "lib/StkVal.h"
#include "lib/UnitCnv.h"

namespace entries {

namespace {

// A list of ids for an SQL "in (...)", which one bound parameter cannot stand for; LinePurRate
// therefore joins it into the query text and binds the other values.
const QString kInwardDocIds = QLatin1String(lib::doc::kPurRateInDocIds);

QString Scalar(db::Connection& cn, const QString& sql, const db::Params& params)
{
    return lib::GetScalarOrThrow(cn, sql, params).toString();
}


// The positions of the SPDet columns a stored line is read from, found once a recordset.
struct LineColumns {
    int prdId, unitId, qty, basQty, qty1, rate, qty4, disc1Rate, disc1Val, disc2Rate, disc2Val, disc3Rate, disc3Val,
        addOnFG, exPUnit, exRate, prdExt5, rgEntNo, rgPgNo, basRate, mrpRate, lnkDocNo, lnkTrnId;
    // Finds each column by name once, so that the loop over the lines reads by position. The
    // positions hold only for the recordset given here, or one with the same columns in the same
    // order.
    explicit LineColumns(const db::Recordset& rs)
    {
        const auto at = [&rs](const char* name) { return rs.FieldIndex(QLatin1String(name)); };
        prdId = at("PrdId");
        unitId = at("UnitId");
        qty = at("Qty");
        basQty = at("BasQty");
        qty1 = at("Qty1");
        rate = at("Rate");
        qty4 = at("Qty4");
        disc1Rate = at("Disc1Rate");
        disc1Val = at("Disc1Val");
        disc2Rate = at("Disc2Rate");
        disc2Val = at("Disc2Val");
        disc3Rate = at("Disc3Rate");
        disc3Val = at("Disc3Val");
        addOnFG = at("AddOnFG");
        exPUnit = at("ExPUnit");
        exRate = at("ExRate");
        prdExt5 = at("PrdExt5");
        rgEntNo = at("RgEntNo");
        rgPgNo = at("RgPgNo");
        basRate = at("BasRate");
        mrpRate = at("MRPRate");
        lnkDocNo = at("LnkDocNo");
        lnkTrnId = at("LnkTrnId");
    }
};

// One stored line, with what the window shows beside it; for the rows alone (BillLoad::Rows)
// only what the save's rows are made of, the purchase rate the line was saved with included.
// Its cells are read by their positions (c), without the row's Values.
SalesLine ReadLine(const db::Recordset& rs, const LineColumns& c, const SalesBill& bill, const SalesBillKeys& keys,
                   const SalesOptions& o, bool& otherSettings, BillLoad load)
{
    lib::AppState& s = App::state();
    const SalesHeader& h = bill.header;
    const bool window = load == BillLoad::Window;
    SalesLine l;
    l.prdId = std::int32_t(rs.FieldInt(c.prdId));
    if (window)
        l.prdCode = Scalar(s.cnMaster, QStringLiteral("Select PrdCode from PrdMst where PrdId = ?"), {l.prdId});
    // The product's name and control in one read (none: both empty). For the rows alone (a
    // rebuild, inside its transaction on the year) through the year's connection, which has the
    // master attached: the master's own connection would check its file again at every read.
    {
        auto prd = window ? s.cnMaster.OpenRecordset(QStringLiteral("Select PrdName, PrdNoCtrl from PrdMst where PrdId = ?"),
                                                     {l.prdId})
                          : s.cnYear.OpenRecordset(
                                QStringLiteral("Select PrdName, PrdNoCtrl from Mst.PrdMst where PrdId = ?"), {l.prdId});
        if (!prd.EOF_()) {
            l.prdName = prd.FieldText(0);
            l.noCtrl = prd.FieldText(1).trimmed();
        }
    }
    l.unitId = std::int32_t(rs.FieldInt(c.unitId));
    l.qty = rs.FieldDouble(c.qty);
    l.savedQty = rs.FieldDouble(c.basQty);
    l.freeQty = rs.FieldDouble(c.qty1);
    // Two rates are stored: Rate, which gives actRate and the amount, and Qty4, which gives the
    // rate the line shows. A Qty4 of 0 means none was kept, and Rate is shown instead. With Qty 2,
    // Rate 100 and Qty4 112, actRate is 100, the amount 200 and the shown rate 112.
    const double rate = rs.FieldDouble(c.rate);
    l.actRate = R2(rate);
    const double typed = rs.FieldDouble(c.qty4);
    l.rate = R2(typed != 0 ? typed : rate);
    l.amount = R2(l.qty * rate);
    l.discRate = R2(rs.FieldDouble(c.disc1Rate));
    l.discVal = R2(rs.FieldDouble(c.disc1Val));
    // The line's second discount is stored in the Disc3 columns, not in the Disc2 ones: Disc2Rate
    // carries the purchase rate and Disc2Val the retlRate, both read further down. Only a retail
    // bill takes it over.
    if (h.docId == kDocRetail) {
        l.disc2Rate = rs.FieldDouble(c.disc3Rate);
        l.disc2Val = R2(rs.FieldDouble(c.disc3Val));
    }
    const bool addOnNull = rs.FieldIsNull(c.addOnFG);
    // With the tax in the footer the line's tax fields are not filled, so the total below leaves a
    // stored line tax out. One line with such a tax is enough to set the flag, and no later line
    // clears it.
    if (o.TaxInFooter()) {
        if (rs.FieldDouble(c.exPUnit) > 0 || rs.FieldDouble(c.addOnFG) > 0)
            otherSettings = true;
    } else {
        // The first character left after trimming is the tax type's code; whatever follows it in
        // the column is ignored.
        const QString code = rs.FieldText(c.prdExt5).trimmed().left(1);
        l.taxCode = int(db::Val(code));
        l.taxType = TaxTypeName(l.taxCode);
        l.sTaxRate = R2(rs.FieldDouble(c.exRate));
        l.sTaxVal = R2(rs.FieldDouble(c.exPUnit));
        l.addOnFG = R2(rs.FieldDouble(c.addOnFG));
    }
    // The total is worked out again from the shown rate and the rounded parts, not from the amount
    // above. Qty 2 at 112 with a discount of 10 and a tax of 5 gives 224 - 10 + 5 = 219.
    l.totAmt = R2((addOnNull ? 0 : l.addOnFG) + l.qty * l.rate - (l.discVal + l.disc2Val) + l.sTaxVal);
    l.batch = rs.FieldText(c.rgEntNo);
    // RgPgNo is a text column: its cell is a text or Null, which FieldText gives as its Value would.
    l.expiry = StoredExpiry(rs.FieldIsNull(c.rgPgNo) ? db::Value() : db::Value(rs.FieldText(c.rgPgNo)));
    l.batchRate = rs.FieldDouble(c.basRate);
    l.mrp = R2(rs.FieldDouble(c.mrpRate));
    l.dcNo = rs.FieldText(c.lnkDocNo).trimmed();
    l.dcId = std::int32_t(rs.FieldInt(c.lnkTrnId));
    l.retlRate = rs.FieldDouble(c.disc2Val);
    // The rows alone end here, before the look-ups of unit, batch and current rate. The purchase
    // rate is the stored one, so a rebuild keeps the cost the line was saved with.
    if (!window) {
        l.purRate = rs.FieldDouble(c.disc2Rate);
        return l;
    }
    const int firstUnit =
        int(lib::GetScalarOrThrow(s.cnMaster, QStringLiteral("Select PrdUnit1Id from PrdMst where PrdId = ?"), {l.prdId})
                .toInt());
    l.unit = Scalar(s.cnMaster, QStringLiteral("Select UnitSName from UnitMst where UnitId = ?"), {l.unitId});
    if (l.BatchControlled()) {
        // The same batch look-up as the save and the delete: batch number and expiry day.
        l.prdEntId = l.expiry.isEmpty() ? 0 : lib::GetPrdEntIdOrThrow(l.prdId, s.intNewId, l.batch, l.expiry, s.cnYear);
        // Without a batch id there is no balance to ask for, and LinePurRate gives 0 for such a
        // line.
        if (l.prdEntId > 0)
            l.batchBal = BillBatchBalance(bill, keys, l.prdEntId, s.dtYrToDt);
    }
    // Must follow the batch look-up, since the rate of a batch-controlled line is found by its
    // prdEntId.
    l.purRate = LinePurRate(l, h.docDate, h.gdnId);
    // A conversion is made only when both units are known and differ; otherwise the rates are
    // taken as they are.
    const bool otherUnit = l.unitId != 0 && firstUnit != 0 && l.unitId != firstUnit;
    // The two conversions run in opposite directions: the MRP from the line's unit to the first
    // unit, the purchase rate from the first unit to the line's. For a box of 10 pieces, an MRP of
    // 50 a box gives 5 a piece, and a purchase rate of 3 a piece gives 30 a box.
    l.mrpBase = R2(otherUnit ? lib::GetCnvRateOrThrow(s.intNewId, l.prdId, int(l.unitId), firstUnit, 1, l.mrp) : l.mrp);
    const double purInUnit =
        otherUnit ? lib::GetCnvRateOrThrow(s.intNewId, l.prdId, firstUnit, int(l.unitId), 1, l.purRate) : l.purRate;
    // Taken on the shown rate, before discounts and tax: 2 boxes sold at 45 that cost 30 each give
    // 30.
    l.profit = R2((l.rate - purInUnit) * l.qty);
    return l;
}

// The doctor and patient of the bill's patient row, when it has one.
void ReadPatient(db::Connection& cn, std::int32_t spId, LoadedBill& out)
{
    // Should a bill have several patient rows, the one with the lowest PatInfoId is used. Without
    // a row the bill is left untouched and hasPatInfo stays false.
    auto pat = cn.OpenRecordset(QStringLiteral("Select DrName, PatName from PatInfo where SPId = ? order by PatInfoId"),
                                {spId});
    if (pat.EOF_())
        return;
    out.hasPatInfo = true;
    out.doctor = pat[0].toString().trimmed();
    out.patient = pat[1].toString().trimmed();
    out.bill.header.doctorName = out.doctor;
    out.bill.header.patientName = out.patient;
}

} // namespace

// Copies the row's columns by name, so the query must deliver them all. The kind of document is
// not set here; LoadBill does that itself before the call.
void ReadSalesHeader(const db::Recordset& rs, SalesHeader& h, SalesFooter& f)
{
    lib::AppState& s = App::state();
    h.docPref = rs["DocPref"].toString();
    h.docNo = std::int32_t(rs["DocNo"].toInt());
    h.docNoEmpty = false;
    h.docDate = rs["DocDate"].toDate();
    h.dueDays = int(rs["DueDays"].toInt());
    // The due date is derived, not read: 28 March with 10 due days gives 7 April.
    h.dueDate = h.docDate.addDays(h.dueDays);
    h.cash = rs["Act1Id"].toInt() == kCashActId;
    // A row without a CNTId has its party in Act1Id. The id must be settled before the name is
    // looked up by it.
    h.partyId = std::int32_t(rs["CNTId"].toInt());
    if (h.partyId == 0)
        h.partyId = std::int32_t(rs["Act1Id"].toInt());
    h.partyName = lib::AccountName(s.cnMaster, h.partyId);
    h.gdnId = std::int32_t(rs["GdnId"].toDouble());
    h.costId = std::int32_t(rs["CostId"].toInt());
    h.sManId = std::int32_t(rs["SManId"].toInt());
    h.salCode = h.sManId > 0 ? lib::AccountCode(s.cnMaster, h.sManId) : QString();
    // The area's id is kept as text in RemvTime, hence the reading by Val.
    h.areaId = std::int32_t(db::Val(rs["RemvTime"].toString()));
    // Only the text "2" holds the stock back; any other content, an empty one included, lets it be
    // updated.
    h.dontUpdateStock = rs["UpStk"].toString().trimmed() == QLatin1String("2");
    h.dcNo = rs["DcNo"].toString();
    h.dcgrn = std::int32_t(rs["DCGRN"].toInt());
    h.dcDate = rs["DcDate"].toDate();
    h.orderNo = rs["PONo"].toString();
    h.orderDate = rs["PODate"].toDate();
    h.dispThrough = rs["DispThrough"].toString();
    h.dispDocNo = rs["DispDocNo"].toString();
    h.dispDocDate = rs["DispDocDate"].toDate();
    h.destination = rs["Destination"].toString();
    h.termsDelivery = rs["TermsDelevary"].toString();
    h.remark = rs["DocRmk"].toString();

    f.Box(kChgDiscRate) = rs["DiscRate"].toDouble();
    f.Box(kChgDiscVal) = rs["DiscVal"].toDouble();
    f.Box(kChgSTaxRate) = rs["STaxRate"].toDouble();
    f.Box(kChgSTaxVal) = rs["STaxVal"].toDouble();
    f.Box(kChgAORate) = rs["AddOthRate"].toDouble();
    f.Box(kChgAOVal) = rs["AddOthVal"].toDouble();
    f.Box(kChgLORate) = rs["LessOthRate"].toDouble();
    f.Box(kChgLOVal) = rs["LessOthVal"].toDouble();
    f.Box(kChgFGRate) = rs["TOTRate"].toDouble();
    f.Box(kChgFGVal) = rs["TOTVal"].toDouble();
    // Keeps a second copy of the boxes as loaded, so it must come after all of them are filled.
    for (int code = 0; code < kChgBoxCount; ++code)
        f.stored[code] = f.Box(code);
    f.chgBox = kChgLines;
    const auto freight = rs["FreightType"].toInt();
    // Any freight type other than 1 or 2 is taken as 0.
    f.freightType = freight == 1 || freight == 2 ? int(freight) : 0;
    f.freightVal = rs["FreightVal"].toDouble();
    f.round = rs["RoundUp"].toDouble();
    // The footer tax type as saved; a row without one (or of a type no list holds) shows the first.
    const int taxType = int(db::Val(rs["STaxType"].toString()));
    f.taxType = taxType > 0 && !TaxTypeName(taxType).isEmpty() ? taxType : kTaxVATE;
}

QString StoredExpiry(const db::Value& stored)
{
    // A day written as a save writes it ("05/Jan/2027") is its own text: no parse and format.
    if (stored.type() == db::Value::Type::Text) {
        const QString text = stored.toString();
        int y = 0, m = 0, d = 0;
        bool asWritten = false;
        // The validity check keeps an impossible day such as 31/Feb/2027 from being returned as a
        // date already in order; it goes on to the general reading below.
        if (db::DayMonthNameYearParts(text, y, m, d, &asWritten) && asWritten && QDate::isValid(y, m, d))
            return text;
    }
    const QDate expiry = stored.toDate();
    return expiry.isValid() ? expiry.toString(QStringLiteral("dd/MMM/yyyy")) : stored.toString().trimmed();
}

// For a batch the first inward row by PrdEntDetId counts, not the latest by date. With rows
// entered in turn for 1 April at 50 and 1 June at 55, a bill of 10 June still gets 50. Other
// products get their current rate in the godown as of the date.
double LinePurRate(const SalesLine& l, const QDate& date, std::int32_t gdnId)
{
    lib::AppState& s = App::state();
    if (l.BatchControlled())
        return l.prdEntId > 0
                   ? R2(lib::GetScalarOrThrow(s.cnYear,
                                              QStringLiteral("Select BasRate from PrdEntDet where DocId in (") +
                                                  kInwardDocIds +
                                                  QStringLiteral(") And PrdEntId = ? And DocDate <= ? "
                                                                 "order by PrdEntDetId"),
                                              {l.prdEntId, date})
                            .toDouble())
                   : 0;
    return R2(lib::PrdCurRateNo(s.cnYear, std::int16_t(s.intNewId), std::int16_t(s.intOldId), date, l.prdId,
                                kInwardDocIds, QStringLiteral("Tns"), QStringLiteral("Pur"), std::int16_t(gdnId),
                                std::int16_t(s.intLocId), 0));
}

void FillBillGrid(db::Recordset& lines, LoadedBill& out, const SalesOptions& o, BillLoad load,
                  StoredRowsReader* stored)
{
    const LineColumns columns(lines);
    for (; !lines.EOF_(); lines.MoveNext()) {
        // The reader gets the raw row before it is turned into a line, while the recordset still
        // stands on it.
        if (stored)
            stored->Line(lines);
        out.bill.lines.push_back(ReadLine(lines, columns, out.bill, out.keys, o, out.otherSettings, load));
    }
}

std::optional<LoadedBill> LoadBill(std::int32_t spId, const SalesOptions& o, BillLoad load, StoredRowsReader* rows)
{
    lib::AppState& s = App::state();
    db::Connection& cn = s.cnYear;
    // The company and year ids are part of the condition, so an SPId belonging to another one is
    // answered as no bill.
    auto head = cn.OpenRecordset(QStringLiteral("Select * from SP where SPId = ? And NewId = ? And OldId = ?"),
                                 {spId, s.intNewId, s.intOldId});
    if (head.EOF_())
        return std::nullopt;
    // SPDetId settles the order of lines that share a SrNo, so that repeated loads give the same
    // sequence.
    auto lines = cn.OpenRecordset(QStringLiteral("Select * from SPDet where SPId = ? order by SrNo, SPDetId"), {spId});
    if (lines.EOF_())
        return std::nullopt;

    LoadedBill out;
    SalesBill& bill = out.bill;
    SalesBillKeys& keys = out.keys;
    bill.header.docId = int(head["DocId"].toInt());
    ReadSalesHeader(head, bill.header, bill.footer);
    // These keys must be set before the lines are read, because the batch balance of each line is
    // asked for with them.
    keys.newBill = false;
    keys.spId = spId;
    keys.billActId = std::int32_t(head["Act1Id"].toInt());
    keys.billDate = bill.header.docDate;
    if (load == BillLoad::Rows) {
        // The header row is handed over before any line, and only in this kind of load; a window
        // load never calls the reader.
        if (rows)
            rows->Head(head);
        FillBillGrid(lines, out, o, load, rows);
        ReadPatient(cn, spId, out);
        return out;
    }
    const TradeDocKeys stored = ReadTradeDocKeys(cn, BillKind(), spId);
    keys.acctLinkId = stored.acctLinkId;
    keys.file1Id = stored.file1Id;
    keys.stkLinkId = stored.stkLinkId;
    keys.sf1Id = stored.sf1Id;
    keys.mark = stored.mark;

    FillBillGrid(lines, out, o, load);

    // The figures beside the boxes come from the lines; the boxes and the net stay as stored.
    SalesBill figures = bill;
    // Runs on a copy, from which only the fields below are taken over. The function passed in
    // returns the net unchanged.
    entries::CalBillTot(figures, o, [](double net) { return net; });
    SalesFooter& f = bill.footer;
    f.gross = figures.footer.gross;
    f.grossExTax = figures.footer.grossExTax;
    f.totFG = figures.footer.totFG;
    f.totMRP = figures.footer.totMRP;
    f.netPrft = figures.footer.netPrft;
    f.hasLines = figures.footer.hasLines;
    // With a File1 row the posted amount is the rounded net; without one the figure just computed
    // stands in.
    f.rndNet = keys.file1Id > 0 ? R2(lib::GetScalarOrThrow(cn, QStringLiteral("Select DocAmt from File1 where File1Id = ?"),
                                                           {keys.file1Id})
                                         .toDouble())
                                : figures.footer.rndNet;
    // Takes the stored rounding back out: a posted 500 with a RoundUp of 0.40 gives a net of
    // 499.60, and with -0.30 it gives 500.30.
    f.net = R2(f.rndNet - f.round);
    ReadPatient(cn, spId, out);
    return out;
}

} // namespace entries
