#include "reports/stockledger/StkMntRuns.h"

#include "lib/AppState.h"
#include "lib/MdlStock.h"
#include "lib/RunKeys.h"
#include "lib/SqlLists.h"
#include "lib/UnitCnv.h"

#include <map>

namespace stockledger {

namespace {

// The unit a product's quantities are shown in: 0 (base) or its second or third unit.
std::int16_t ReportUnit(db::Connection& master, std::int32_t prdId, int unitNo)
{
    if (unitNo <= 0)
        return 0;
    auto rs = master.OpenRecordset(Latin("Select PrdUnit1Id2, PrdUnit1Id3 from PrdMst where PrdId = ?"), {prdId});
    return rs.EOF_() ? 0 : std::int16_t(rs[unitNo - 1].toInt());
}

} // namespace

std::vector<MovementRow> BuildStkMnt(db::Connection& year, db::Connection& master, const BatchScope& scope,
                                     const MovementChoice& c)
{
    const lib::AppState& s = App::state();
    const QString in = lib::IdListForSql(s.strInDocIds, Latin("stock received"));
    const QString out = lib::IdListForSql(s.strOutDocIds, Latin("stock issued"));
    QString sql = Latin("Select substr(SF1.DocDate, 1, 10), SF2.UnitId, "
                        "Sum(case when SF1.DocId In (%1) then %3 else 0 end), "
                        "Sum(case when SF1.DocId In (%2) then %3 else 0 end) "
                        "from SF2 cross join SF1 on SF1.SF1Id = SF2.SF1Id where SF2.PrdId = ? And SF1.NewId = ? "
                        "And SF1.OldId = ? And SF1.DocDate >= ? And SF1.DocDate < ?");
    if (scope.locId > 0)
        sql += Latin(" And SF1.LocId = ") + QString::number(scope.locId);
    if (c.gdnId > 0)
        sql += Latin(" And SF2.PGdnId = ") + QString::number(c.gdnId);
    sql += Latin(" group by 1, 2 order by 1");
    const QString baseSql = sql.arg(in, out, Latin("ifnull(SF2.BasQty, 0)"));
    const QString unitSql = sql.arg(in, out, Latin("ifnull(SF2.Qty, 0)"));

    std::vector<MovementRow> rows;
    for (const MovementProduct& p : c.products) {
        const std::int16_t unit = ReportUnit(master, p.prdId, c.unitNo);
        const double opening = lib::GetPosOrThrow(c.start, c.end, p.prdId, year, Latin("OP"), scope.newId, scope.oldId,
                                                  std::int16_t(c.gdnId), scope.locId, unit, 0);
        // Each day's receipts and issues, per line unit converted as the stock sums convert.
        std::map<QString, std::pair<double, double>> days;
        auto rs = year.OpenRecordset(unit == 0 ? baseSql : unitSql,
                                     {p.prdId, scope.newId, scope.oldId, c.start, c.end.addDays(1)});
        for (; !rs.EOF_(); rs.MoveNext()) {
            const auto lineUnit = std::int16_t(rs[1].toInt());
            double rct = rs[2].toDouble(), isu = rs[3].toDouble();
            if (unit != 0 && lineUnit != unit) {
                rct = lib::GetCnvQtyOrThrow(scope.newId, p.prdId, lineUnit, unit, rct);
                isu = lib::GetCnvQtyOrThrow(scope.newId, p.prdId, lineUnit, unit, isu);
            }
            auto& day = days[rs[0].toString()];
            day.first += rct;
            day.second += isu;
        }
        rs.Close();
        double position = opening;
        bool moved = false;
        for (const auto& [day, sums] : days) {
            if (sums.first == 0 && sums.second == 0)
                continue;
            moved = true;
            const double closing = position + sums.first - sums.second;
            rows.push_back({p.prdId, p.prdName, QDate::fromString(day, Qt::ISODate), position, sums.first, sums.second,
                            closing});
            position = closing;
        }
        if (!moved && opening != 0)
            rows.push_back({p.prdId, p.prdName, c.start, opening, 0, 0, opening});
    }
    return rows;
}

std::int64_t WriteStkMnt(db::Connection& dataWork, std::int64_t oldKey, const std::vector<MovementRow>& rows)
{
    return lib::ReplaceWorkRun(dataWork, Latin("StkMntDtPrd"), Latin("StdId"), oldKey, [&](std::int64_t key) {
        for (const MovementRow& r : rows)
            dataWork.Execute(Latin("Insert into StkMntDtPrd (StdId, PrdId, PrdName, DocDate, OpQty, RctQty, IsuQty, ClStk) "
                                   "values (?, ?, ?, ?, ?, ?, ?, ?)"),
                             {key, r.prdId, r.prdName, r.docDate, r.opQty, r.rctQty, r.isuQty, r.clStk});
    });
}

void DeleteStkMntRun(db::Connection& dataWork, std::int64_t key)
{
    lib::DeleteWorkRun(dataWork, Latin("StkMntDtPrd"), Latin("StdId"), key);
}

QString StkMntDateValues(const MovementChoice& c)
{
    const QString period = Latin("From date : ") + c.start.toString(Latin("dd/MM/yyyy")) + Latin("  To Date : ") +
                           c.end.toString(Latin("dd/MM/yyyy"));
    if (c.gdnId > 0)
        return period + Latin("  For Godown : ") + c.gdnName;
    return period + Latin("  For All Godowns");
}

report::Request StkMntRequest(std::int64_t runKey, const MovementChoice& c)
{
    report::Request rq = BatchReportRequest(Latin("rptStkMntDtPrd"));
    rq.formulas = report::FormulaValues();
    rq.formulas.Set(Latin("DateValues"), StkMntDateValues(c));
    rq.filter.Where(Latin("StdId"), report::Op::Equal, runKey);
    return rq;
}

report::Request StkLogRequest(std::int16_t newId)
{
    const lib::AppState& s = App::state();
    report::Request rq = BatchReportRequest(Latin("RptStkLog"));
    rq.formulas.Set(Latin("CompPhone"), s.strCompPhone);
    rq.filter.Where(Latin("NewId"), report::Op::Equal, newId);
    return rq;
}

} // namespace stockledger
