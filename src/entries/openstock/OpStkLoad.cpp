#include "entries/openstock/OpeningStock.h"
#include "entries/document/TradeDocWriter.h"

#include "lib/AppState.h"
#include "lib/BatchQty.h"
#include "lib/DocIds.h"
#include "lib/LibFun01.h"

namespace entries {

namespace {

QString MasterText(const QString& sql, std::int64_t id)
{
    return lib::GetScalar(App::state().cnMaster, sql, {id}).toString();
}

} // namespace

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
    return RowsMark(cn, {lib::doc::kOpeningStock, s.intNewId, s.intOldId, costId, gdnId, s.intLocId}, kParts);
}

std::vector<OpStkLine> LoadOpStkPage(std::int32_t gdnId, std::int32_t costId, int from, int count)
{
    const lib::AppState& s = App::state();
    db::Connection& cn = App::state().cnYear;
    std::vector<OpStkLine> lines;
    auto rs = cn.OpenRecordset(
        QStringLiteral("Select o.OpStkId, o.PrdId, o.PrdExt1, o.PrdExt2, o.Qty, o.Qty1, o.UnitId, o.Rate, o.Rate1, "
                       "o.Rate2, o.Rate3, o.TaxType, o.TaxRate, o.TaxVal, "
                       "(Select Min(d.PrdEntDetId) from PrdEntDet d where d.DocId = o.DocId And d.SPId = o.OpStkId "
                       "And d.NewId = o.NewId And d.OldId = o.OldId) as MoveId "
                       "from OpStk o where o.DocId = ? And o.NewId = ? And o.OldId = ? And o.RefId = 1 And "
                       "o.CostId = ? And o.GdnId = ? And o.LocId = ? Order By o.OpStkId Limit ? Offset ?"),
        {lib::doc::kOpeningStock, s.intNewId, s.intOldId, costId, gdnId, s.intLocId, count, from});
    for (; !rs.EOF_(); rs.MoveNext()) {
        OpStkLine l;
        l.opStkId = rs[QStringLiteral("OpStkId")].toInt();
        l.prdId = std::int32_t(rs[QStringLiteral("PrdId")].toInt());
        l.batch = rs[QStringLiteral("PrdExt1")].toString();
        const QDate expiry = rs[QStringLiteral("PrdExt2")].toDate();
        l.expiry = expiry.isValid() ? expiry.toString(QStringLiteral("dd/MMM/yyyy")) : QString();
        l.qty = rs[QStringLiteral("Qty")].toDouble();
        l.freeQty = rs[QStringLiteral("Qty1")].toDouble();
        l.unitId = std::int32_t(rs[QStringLiteral("UnitId")].toInt());
        l.rate = rs[QStringLiteral("Rate")].toDouble();
        l.rate1 = rs[QStringLiteral("Rate1")].toDouble();
        l.rate2 = rs[QStringLiteral("Rate2")].toDouble();
        l.mrp = rs[QStringLiteral("Rate3")].toDouble();
        l.taxType = int(rs[QStringLiteral("TaxType")].toInt());
        l.taxName = OpStkTaxName(l.taxType);
        l.taxRate = rs[QStringLiteral("TaxRate")].toDouble();
        l.taxVal = rs[QStringLiteral("TaxVal")].toDouble();
        l.moveId = rs[QStringLiteral("MoveId")].toInt();
        lines.push_back(l);
    }
    for (OpStkLine& l : lines) {
        l.prdCode = MasterText(QStringLiteral("Select PrdCode from PrdMst where PrdId = ?"), l.prdId);
        l.prdName = MasterText(QStringLiteral("Select PrdName from PrdMst where PrdId = ?"), l.prdId);
        l.unit = MasterText(QStringLiteral("Select UnitSName from UnitMst where UnitId = ?"), l.unitId);
        if (l.moveId > 0)
            l.prdEntId = std::int32_t(
                lib::GetScalar(cn, QStringLiteral("Select PrdEntId from PrdEntDet where PrdEntDetId = ?"), {l.moveId})
                    .toInt());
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
    t.qty = rs[0].toDouble();
    t.amount = rs[1].toDouble();
    t.lines = int(rs[2].toInt());
    return t;
}

bool OpStkBatchAllows(const OpStkLine& line, std::int32_t gdnId, std::int32_t unitId, double newQty)
{
    if (line.prdEntId <= 0)
        return true;
    const lib::AppState& s = App::state();
    return lib::AllowEditDel(App::state().cnYear, s.intNewId, s.intOldId, s.dtYrFrDt, std::int16_t(gdnId), s.intLocId,
                             std::int16_t(unitId), line.prdId, line.prdEntId,
                             line.moveId > 0 ? QString::number(line.moveId) : QString(), lib::doc::kOpeningStock, newQty);
}

} // namespace entries
