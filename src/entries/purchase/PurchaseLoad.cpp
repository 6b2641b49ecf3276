/*
 * Finds a saved purchase and rebuilds the document from its rows. FindPurchase turns a prefix and
 * number into an SPId, which LoadPurchase takes to read the header, the footer and then the lines,
 * adding names from the masters. Amounts, line totals, gross and net are worked out here from the
 * figures stored. A load for the rows alone stops there; a full load goes on to read the keys of
 * the linked records and the document's amount. Both functions look only within the company and
 * year ids held in the application state.
 */
#include "entries/purchase/PurchaseLoad.h"

#include "entries/document/TradeDocWriter.h"
#include "entries/purchase/PurchaseSave.h"
#include "lib/AppState.h"
#include "lib/LibFun01.h"
#include "platform/db/Connection.h"

namespace entries {

namespace {

QDate PurDateOf(const db::Value& v)
{
    return v.toDate();
}

} // namespace

std::int32_t FindPurchase(db::Connection& cn, int docId, const QString& prefix, std::int32_t docNo)
{
    const lib::AppState& s = App::state();
    // Prefixes are compared trimmed and in upper case, and a null one counts as empty, so " ab"
    // finds "AB". The result is 0 when no document matches.
    auto rs = cn.OpenRecordset(QStringLiteral("Select SPId from SP where NewId = ? and OldId = ? and DocId = ? and "
                                              "upper(trim(coalesce(DocPref, ''))) = upper(trim(?)) and DocNo = ?"),
                               {s.intNewId, s.intOldId, docId, prefix, docNo});
    return rs.EOF_() ? 0 : std::int32_t(rs[0].toInt());
}

std::optional<LoadedPurchase> LoadPurchase(db::Connection& cn, std::int32_t spId, int docId, PurchaseLoad load)
{
    const lib::AppState& s = App::state();
    auto sp = cn.OpenRecordset(
        QStringLiteral("Select DocPref, DocNo, DocDate, DueDays, Act1Id, GdnId, CostId, BillNo, BillDate, DcNo, DcDate, "
                       "PONo, PODate, UpStk, DocRmk, DiscRate, DiscVal, STaxRate, STaxVal, AddOthRate, AddOthVal, "
                       "LessOthRate, LessOthVal from SP where SPId = ? and DocId = ? and NewId = ? and OldId = ?"),
        {spId, docId, s.intNewId, s.intOldId});
    if (sp.EOF_())
        return std::nullopt;
    LoadedPurchase out;
    PurchaseHeader& h = out.doc.header;
    // The fields are read by position, so the select list and the indexes below have to change
    // together.
    h.docId = docId;
    h.docPref = sp[0].toString();
    h.docNo = std::int32_t(sp[1].toInt());
    h.docDate = PurDateOf(sp[2]);
    // Only the days are stored: 10 March with 30 due days gives 9 April.
    h.dueDate = h.docDate.addDays(sp[3].toInt());
    h.partyId = std::int32_t(sp[4].toInt());
    h.gdnId = std::int32_t(sp[5].toInt());
    h.costId = std::int32_t(sp[6].toInt());
    h.billNo = sp[7].toString();
    h.billDate = PurDateOf(sp[8]);
    h.grnNo = sp[9].toString();
    h.grnDate = PurDateOf(sp[10]);
    h.orderNo = sp[11].toString();
    h.orderDate = PurDateOf(sp[12]);
    // Only the stored text "2" holds the stock back; any other value, null included, lets it be
    // updated.
    h.dontUpdateStock = sp[13].toString().trimmed() == QLatin1String("2");
    h.remark = sp[14].toString();
    PurchaseFooter& f = out.doc.footer;
    f.discRate = sp[15].toDouble();
    f.discVal = sp[16].toDouble();
    f.taxRate = sp[17].toDouble();
    f.taxVal = sp[18].toDouble();
    f.addOthRate = sp[19].toDouble();
    f.addOthVal = sp[20].toDouble();
    f.lessOthRate = sp[21].toDouble();
    f.lessOthVal = sp[22].toDouble();
    // The masters' names: for the rows alone (a rebuild, inside its transaction on the year)
    // through the year's connection, which has the master attached, as the save reads them; the
    // master's own connection would check its file again at every read.
    const bool rows = load == PurchaseLoad::Rows;
    db::Connection& master = rows ? cn : App::state().cnMaster;
    static const QString kParty = QStringLiteral("Select ActName from ActMst where ActId = ?");
    static const QString kProduct = QStringLiteral("Select PrdCode, PrdName, PrdNoCtrl from PrdMst where PrdId = ?");
    static const QString kUnit = QStringLiteral("Select UnitSName from UnitMst where UnitId = ?");
    static const QString kPartyRows = QStringLiteral("Select ActName from Mst.ActMst where ActId = ?");
    static const QString kProductRows =
        QStringLiteral("Select PrdCode, PrdName, PrdNoCtrl from Mst.PrdMst where PrdId = ?");
    static const QString kUnitRows = QStringLiteral("Select UnitSName from Mst.UnitMst where UnitId = ?");
    // A party not found in the master leaves the name empty and the load goes on.
    auto party = master.OpenRecordset(rows ? kPartyRows : kParty, {h.partyId});
    if (!party.EOF_())
        h.partyName = party[0].toString();

    // The batch of a line is the one its own movement names.
    for (auto rs = cn.OpenRecordset(
             QStringLiteral("Select d.PrdId, '', '', '', d.RgEntNo, d.RgPgNo, d.UnitId, "
                            "'', d.Qty, d.Qty1, d.Rate, d.Qty4, "
                            "d.Disc1Rate, d.Disc1Val, d.Disc3Rate, d.Disc3Val, d.PrdExt5, d.ExRate, d.ExPUnit, d.MRPRate, "
                            "d.Disc2Rate, d.Disc2Val, d.PGdnId, (Select e.PrdEntId from PrdEntDet e where e.SPDetId = "
                            "d.SPDetId and e.SPId = d.SPId and e.DocId = ?) from SPDet d "
                            "where d.SPId = ? order by d.SrNo, d.SPDetId"),
             {docId, spId});
         !rs.EOF_(); rs.MoveNext()) {
        // Positions 1 to 3 and 7 are literals in the query that keep places for the code, name,
        // batch control and unit name; the masters supply these further down.
        PurchaseLine l;
        l.prdId = std::int32_t(rs[0].toInt());
        l.prdCode = rs[1].toString();
        l.prdName = rs[2].toString();
        l.noCtrl = rs[3].toString().trimmed();
        l.batch = rs[4].toString();
        l.expiry = rs[5].toString().trimmed();
        l.unitId = std::int32_t(rs[6].toInt());
        l.unit = rs[7].toString();
        l.qty = rs[8].toDouble();
        l.freeQty = rs[9].toDouble();
        l.rate = rs[10].toDouble();
        l.typedRate = rs[11].toDouble();
        // The amount is worked out from quantity and rate, free goods not counted: 12 at 2.50 with
        // 1 free is 30.00.
        l.amount = lib::R2(l.qty * l.rate);
        l.discRate = rs[12].toDouble();
        l.discVal = rs[13].toDouble();
        l.disc2Rate = rs[14].toDouble();
        l.disc2Val = rs[15].toDouble();
        // Only the first character counts, and text that does not begin with a digit gives 0.
        l.taxCode = rs[16].toString().left(1).toInt();
        l.taxRate = rs[17].toDouble();
        l.taxVal = rs[18].toDouble();
        l.mrp = rs[19].toDouble();
        l.stockistRate = rs[20].toDouble();
        l.retailRate = rs[21].toDouble();
        l.gdnId = std::int32_t(rs[22].toInt());
        // A line without a PrdEntDet row reads null here and gets 0, which the grid takes as a
        // line with no saved stock entry to check.
        l.prdEntId = std::int32_t(rs[23].toInt());
        // With an amount of 30, discounts of 3 and 1 and a tax of 2, the total is 28.
        l.total = lib::R2(l.amount - l.discVal - l.disc2Val + l.taxVal);
        // The product and unit from the company's masters.
        auto prd = master.OpenRecordset(rows ? kProductRows : kProduct, {l.prdId});
        if (!prd.EOF_()) {
            l.prdCode = prd[0].toString();
            l.prdName = prd[1].toString();
            l.noCtrl = prd[2].toString().trimmed();
        }
        auto unit = master.OpenRecordset(rows ? kUnitRows : kUnit, {l.unitId});
        if (!unit.EOF_())
            l.unit = unit[0].toString();
        out.doc.lines.push_back(l);
    }
    double gross = 0;
    for (const PurchaseLine& l : out.doc.lines)
        gross += l.total;
    f.gross = lib::R2(gross);
    // Discount and less-other are taken off, tax and add-other put on: 200 - 10 + 8 + 5 - 2 = 201.
    f.net = lib::R2(f.gross - f.discVal + f.taxVal + f.addOthVal - f.lessOthVal);
    // A load for the rows alone ends with the keys unset and with the net as worked out above.
    if (load == PurchaseLoad::Rows)
        return out;

    const TradeDocKeys k = ReadTradeDocKeys(cn, PurchaseKind(docId), spId);
    out.keys.spId = spId;
    out.keys.sf1Id = k.sf1Id;
    out.keys.file1Id = k.file1Id;
    out.keys.acctLinkId = k.acctLinkId;
    out.keys.stkLinkId = k.stkLinkId;
    out.keys.mark = k.mark;
    out.keys.partyActId = h.partyId;
    out.keys.docDateShown = h.docDate;
    if (k.file1Id > 0) {
        auto v = cn.OpenRecordset(QStringLiteral("Select DocAmt from File1 where File1Id = ?"), {k.file1Id});
        // The amount stored in File1 takes the place of the net worked out above, so a full load
        // shows the document's recorded figure. Without a File1 row the worked-out net stays.
        if (!v.EOF_())
            f.net = v[0].toDouble();
    }
    return out;
}

} // namespace entries
