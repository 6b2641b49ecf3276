/*
 * Turns the ticked products' stock-voucher lines into one row per day with a running balance,
 * stores those rows in a work table and builds the request that prints them. BuildStkMnt only
 * reads, from the year and master files; WriteStkMnt then saves its rows under a run key.
 * StkMntRequest filters the report by that key, so the key the write returns has to reach it, and
 * later DeleteStkMntRun. The stock log request needs no run and is filtered by company alone.
 */
#include "reports/stockledger/StkMntRuns.h"

#include "lib/AppState.h"
#include "lib/DocIds.h"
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
    // unitNo is the column index plus one: 1 reads PrdUnit1Id2 and 2 reads PrdUnit1Id3, so a value
    // above 2 has no column here. A product that is not found is shown in its base unit.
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
    // The product's lines up to the end date by day and line unit: the days before the start
    // make its opening position with its opening rows and its type-147 lines (which count at
    // every date), as lib::GetPos sums them; the days of the period are its rows.
    // In the base unit the lines' units do not matter: the query then reads the product's index
    // of SF2 alone, without its rows.
    QString sql = Latin("Select substr(SF1.DocDate, 1, 10), %5, "
                        "Sum(case when SF1.DocId In (%1) then %4 else 0 end), "
                        "Sum(case when SF1.DocId In (%2) then %4 else 0 end), "
                        "Sum(case when SF1.DocId = %3 then %4 else 0 end) "
                        "from SF2 cross join SF1 on SF1.SF1Id = SF2.SF1Id where SF2.PrdId = ? And SF1.NewId = ? "
                        "And SF1.OldId = ? And (SF1.DocDate < ? Or SF1.DocId = %3)");
    QString opening = Latin("Select UnitId, Sum(%1) from OpStk where PrdId = ? And NewId = ? And OldId = ?");
    // The narrowing is appended while the numbered places are still open and adds no place of its
    // own, so the arg() calls below work with or without it. Both statements need it, or the
    // opening would cover other stock than the movements.
    if (scope.locId > 0) {
        sql += Latin(" And SF1.LocId = ") + QString::number(scope.locId);
        opening += Latin(" And LocId = ") + QString::number(scope.locId);
    }
    if (c.gdnId > 0) {
        sql += Latin(" And SF2.PGdnId = ") + QString::number(c.gdnId);
        opening += Latin(" And GdnId = ") + QString::number(c.gdnId);
    }
    sql += Latin(" group by 1, 2 order by 1");
    opening += Latin(" group by UnitId");
    const QString stockAtAll = QString::number(lib::doc::kStockAtAllDates);
    const QString baseSql = sql.arg(in, out, stockAtAll, Latin("ifnull(SF2.BasQty, 0)"), Latin("0"));
    const QString unitSql = sql.arg(in, out, stockAtAll, Latin("ifnull(SF2.Qty, 0)"), Latin("SF2.UnitId"));
    const QString baseOpening = opening.arg(Latin("ifnull(BasQty, 0)"));
    const QString unitOpening = opening.arg(Latin("ifnull(Qty, 0)"));
    // Days are compared as ISO text, whose order is the calendar's: "2025-03-31" comes before
    // "2025-04-01".
    const QString first = c.start.toString(Qt::ISODate);

    std::vector<MovementRow> rows;
    for (const MovementProduct& p : c.products) {
        const std::int16_t unit = ReportUnit(master, p.prdId, c.unitNo);
        // A quantity of a line unit in the report unit, converted as the stock sums convert.
        const auto inUnit = [&](std::int16_t lineUnit, double qty) {
            // A zero quantity, or one already in the report unit, skips the conversion call; with
            // unit 0 the statement has summed BasQty, so nothing is left to convert.
            return unit == 0 || lineUnit == unit || qty == 0 ? qty
                                                             : lib::GetCnvQtyOrThrow(scope.newId, p.prdId, lineUnit, unit, qty);
        };
        double position = 0;
        auto op = year.OpenRecordset(unit == 0 ? baseOpening : unitOpening, {p.prdId, scope.newId, scope.oldId});
        for (; !op.EOF_(); op.MoveNext())
            position += inUnit(std::int16_t(op[0].toInt()), op[1].toDouble());
        op.Close();
        std::map<QString, std::pair<double, double>> days;
        // The bound is the day after the end with a strict <, so for an end of 30/04/2025 a
        // voucher stored with a time of day on the 30th still counts.
        auto rs = year.OpenRecordset(unit == 0 ? baseSql : unitSql,
                                     {p.prdId, scope.newId, scope.oldId, c.end.addDays(1)});
        for (; !rs.EOF_(); rs.MoveNext()) {
            const auto lineUnit = std::int16_t(rs[1].toInt());
            const QString day = rs[0].toString();
            const double rct = inUnit(lineUnit, rs[2].toDouble()), isu = inUnit(lineUnit, rs[3].toDouble());
            // Added before the date tests, so type-147 quantities reach the opening whatever their
            // day, even one after the end date.
            position += inUnit(lineUnit, rs[4].toDouble());
            if (rs[0].isNull())
                continue;   // an undated line counts only as type 147
            if (day < first) {
                position += rct - isu;
                continue;
            }
            // In a second or third unit a day can arrive in several rows, one per line unit; they
            // meet here already converted. The map hands the days back in date order, which the
            // running balance below depends on.
            auto& sums = days[day];
            sums.first += rct;
            sums.second += isu;
        }
        rs.Close();
        // position is the opening only once every row is read, since a later day may still bring
        // type-147 stock.
        const double start = position;
        bool moved = false;
        for (const auto& [day, sums] : days) {
            if (sums.first == 0 && sums.second == 0)
                continue;
            moved = true;
            // With an opening of 10, a day of 5 in and 3 out closes at 12, and the next row opens
            // with that 12.
            const double closing = position + sums.first - sums.second;
            rows.push_back({p.prdId, p.prdName, QDate::fromString(day, Qt::ISODate), position, sums.first, sums.second,
                            closing});
            position = closing;
        }
        if (!moved && start != 0)
            rows.push_back({p.prdId, p.prdName, c.start, start, 0, 0, start});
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
    // Drops whatever formulas BatchReportRequest set, so this report carries DateValues alone;
    // StkLogRequest below keeps them and sets CompPhone beside them.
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
