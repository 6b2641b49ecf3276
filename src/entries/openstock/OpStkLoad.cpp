/*
 * Reads the stored opening stock of one godown and cost centre from the year database, for the
 * company, year and location held in the application state. The page, the totals and the mark
 * filter OpStk by the same document, company, year, cost, godown and location values with RefId 1,
 * so they describe the same set of lines; a change to one filter belongs in all three. A loaded
 * line carries its movement and product entry ids, which the batch check later uses to judge a new
 * quantity.
 */
#include "entries/openstock/OpeningStock.h"
#include "entries/document/TradeDocWriter.h"

#include "lib/AppState.h"
#include "lib/BatchQty.h"
#include "lib/DocIds.h"

namespace entries {

QByteArray OpStkMark(db::Connection& cn, std::int32_t gdnId, std::int32_t costId)
{
    // The count heads the digest so that a godown without lines has a mark too.
    static const std::vector<MarkedRows> kParts = {
        {"Select Count(*) from OpStk where DocId = ? And NewId = ? And OldId = ? And RefId = 1 And CostId = ? And "
         "GdnId = ? And LocId = ?",
         {}},
        {"Select * from OpStk where DocId = ? And NewId = ? And OldId = ? And RefId = 1 And CostId = ? And GdnId = ? "
         "And LocId = ? Order By OpStkId",
         {}}};
    const lib::AppState& s = App::state();
    // One value list serves both statements, so their placeholders must keep the same order: cost
    // comes before godown here, though the function takes godown first.
    return RowsMark(cn, {lib::doc::kOpeningStock, s.intNewId, s.intOldId, costId, gdnId, s.intLocId}, kParts);
}

// Here from counts rows to skip, not an id: from 100 with count 50 gives the 101st to the 150th
// line. The left joins keep a line whose movement, product or unit is not found.
std::vector<OpStkLine> LoadOpStkPage(std::int32_t gdnId, std::int32_t costId, int from, int count)
{
    lib::AppState& s = App::state();
    db::Connection& cn = s.cnYear;
    // The product's code and name and the unit's short name come from the master through the
    // year connection, in the page's one statement; the master stays attached once the year
    // is open.
    s.AttachMasterToYear();
    std::vector<OpStkLine> lines;
    // The page's rows are taken first (by the godown's index, in stored order); only they meet
    // their opening movement (the first of the row's) and the master.
    auto rs = cn.OpenRecordset(
        QStringLiteral("Select o.OpStkId, o.PrdId, o.PrdExt1, o.PrdExt2, o.Qty, o.Qty1, o.UnitId, o.Rate, o.Rate1, "
                       "o.Rate2, o.Rate3, o.TaxType, o.TaxRate, o.TaxVal, m.PrdEntDetId, m.PrdEntId, p.PrdCode, "
                       "p.PrdName, u.UnitSName "
                       "from (Select * from OpStk where DocId = ? And NewId = ? And OldId = ? And RefId = 1 And "
                       "CostId = ? And GdnId = ? And LocId = ? Order By OpStkId Limit ? Offset ?) o "
                       "Left Join PrdEntDet m on m.PrdEntDetId = (Select Min(d.PrdEntDetId) from PrdEntDet d where "
                       "d.DocId = o.DocId And d.SPId = o.OpStkId And d.NewId = o.NewId And d.OldId = o.OldId) "
                       "Left Join Mst.PrdMst p on p.PrdId = o.PrdId "
                       "Left Join Mst.UnitMst u on u.UnitId = o.UnitId "
                       "Order By o.OpStkId"),
        {lib::doc::kOpeningStock, s.intNewId, s.intOldId, costId, gdnId, s.intLocId, count, from});
    // Columns are read by position, so a column added inside the Select list shifts every index
    // after it.
    for (; !rs.EOF_(); rs.MoveNext()) {
        OpStkLine l;
        l.opStkId = rs[0].toInt();
        l.prdId = std::int32_t(rs[1].toInt());
        l.batch = rs[2].toString();
        const QDate expiry = rs[3].toDate();
        // 31 March 2025 becomes "31/Mar/2025", the form the import also gives; a value that is no
        // date becomes empty text.
        l.expiry = expiry.isValid() ? expiry.toString(QStringLiteral("dd/MMM/yyyy")) : QString();
        l.qty = rs[4].toDouble();
        l.freeQty = rs[5].toDouble();
        l.unitId = std::int32_t(rs[6].toInt());
        l.rate = rs[7].toDouble();
        l.rate1 = rs[8].toDouble();
        l.rate2 = rs[9].toDouble();
        l.mrp = rs[10].toDouble();
        l.taxType = int(rs[11].toInt());
        l.taxName = OpStkTaxName(l.taxType);
        l.taxRate = rs[12].toDouble();
        l.taxVal = rs[13].toDouble();
        l.moveId = rs[14].toInt();
        // Without a movement the joined entry id is null, so the line keeps its initial value.
        if (l.moveId > 0)
            l.prdEntId = std::int32_t(rs[15].toInt());
        l.prdCode = rs[16].toString();
        l.prdName = rs[17].toString();
        l.unit = rs[18].toString();
        lines.push_back(l);
    }
    return lines;
}

OpStkTotals LoadOpStkTotals(std::int32_t gdnId, std::int32_t costId)
{
    const lib::AppState& s = App::state();
    OpStkTotals t;
    auto rs = App::state().cnYear.OpenRecordset(
        QStringLiteral("Select Coalesce(Sum(Qty), 0), Coalesce(Sum(Qty * Rate), 0), Count(*) from OpStk where "
                       "DocId = ? And NewId = ? And OldId = ? And RefId = 1 And CostId = ? And GdnId = ? And LocId = ?"),
        {lib::doc::kOpeningStock, s.intNewId, s.intOldId, costId, gdnId, s.intLocId});
    // A sum without grouping yields one row even when no line matches, so no end check is needed.
    // Lines of 10 at 2.50 and 4 at 5 give quantity 14 and amount 45.
    t.qty = rs[0].toDouble();
    t.amount = rs[1].toDouble();
    t.lines = int(rs[2].toInt());
    return t;
}

bool OpStkBatchAllows(const OpStkLine& line, std::int32_t gdnId, std::int32_t unitId, double newQty)
{
    // A line with no product entry is allowed without asking the database.
    if (line.prdEntId <= 0)
        return true;
    const lib::AppState& s = App::state();
    return lib::AllowEditDel(App::state().cnYear, s.intNewId, s.intOldId, s.dtYrFrDt, std::int16_t(gdnId), s.intLocId,
                             std::int16_t(unitId), line.prdId, line.prdEntId,
                             line.moveId > 0 ? QString::number(line.moveId) : QString(), lib::doc::kOpeningStock, newQty);
}

} // namespace entries
