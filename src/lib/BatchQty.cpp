#include "lib/BatchQty.h"

#include "lib/AppState.h"
#include "lib/BatchSql.h"
#include "lib/DocIds.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "lib/SqlLists.h"
#include "lib/StockSums.h"
#include "lib/UnitCnv.h"
#include "platform/db/CrossFileTransaction.h"
#include "platform/ui/MsgBox.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace lib {

namespace {

using batchsql::kBatchFrom;
using batchsql::kCounts;
using batchsql::kOpeningRow;
using batchsql::InList;
using batchsql::TextsByFilters;
using batchsql::BatchParams;
using batchsql::BatchWhereText;
using batchsql::BatchWhere;

// The first day not counted by the mode at the date; Null for an unknown mode.
std::optional<db::Value> ModeLimit(const QString& mode, const QDate& date)
{
    const QString m = mode.trimmed().toUpper();
    if (m == QLatin1String("OP"))
        return stock::DayOf(date);
    if (m == QLatin1String("CL"))
        return stock::DayAfter(date);
    return std::nullopt;
}

// Whether the file keeps its batches' running balance (BatchBal, kept by its triggers). A year
// that could not be brought up to date at its opening (a read-only share) has none: there the
// quantities are summed from the movements.
bool KeepsColumn(db::Connection& cn, const char* table, const char* column)
{
    return cn.IsOpen() && sqlite3_table_column_metadata(cn.handle(), nullptr, table, column, nullptr, nullptr, nullptr,
                                                        nullptr, nullptr) == SQLITE_OK;
}


// How the quantities of BalanceSql are grouped: one sum, one per batch (column k), or one per
// batch and godown (columns k and gd).
// RowsByBatchAndGodown: the rows of each batch and godown unsummed, summed by the caller as
// they are read (the engine's grouping sorts them all first).
enum class Grouping { None, ByBatch, RowsByBatchAndGodown };

// The batch's (or, for a product, each batch's) opening, inward and outward quantities before a
// limit: the stored balance less the movements dated from the limit on, so a date at the end of
// the year reads the stored rows alone. `batch` is the condition on the batch column ("= ?" or
// a list); the values go in as BalanceParams puts them. An empty `batch` takes every batch of
// the company and year, the later movements found by their type and date. Without `later` the
// stored rows alone are read (the file holds no movement from the limit on; the values: the
// first half of BalanceParams').
QString BalanceSql(const QString& batch, unsigned filters, Grouping grouping, bool later = true)
{
    const QString in = InList(kBatchInDocIds), out = InList(kBatchOutDocIds);
    QString keys;
    if (grouping != Grouping::None)
        keys = grouping == Grouping::ByBatch ? QStringLiteral(", k") : QStringLiteral(", k, gd");
    const QString ofBatch = batch.isEmpty() ? QString() : QStringLiteral("PrdEntId ") + batch + QStringLiteral(" And ");
    // The later movements are read through one list of types: of every batch by the
    // type-and-date index, of a batch or a set of batches by seeks on each batch's type and
    // date (the two lists joined by Or would walk each batch's rows of the whole year).
    const QString moves = QStringLiteral("PrdEntDet.DocId In (%1,%2)")
                              .arg(QLatin1String(kBatchInDocIds), QLatin1String(kBatchOutDocIds));
    const bool rows = grouping == Grouping::RowsByBatchAndGodown;
    const QString stored =
        (rows ? QStringLiteral("Select o, i, u") : QStringLiteral("Select Sum(o), Sum(i), Sum(u)")) + keys +
        QStringLiteral(" from (Select PrdEntId as k, GdnId as gd, OpQty as o, InQty as i, OutQty as u from BatchBal "
                       "where ") +
        ofBatch + QStringLiteral("NewId = ? And OldId = ?") + stock::IdFilterText(filters, {"GdnId", "LocId"});
    const QString grouped = keys.isEmpty() || rows ? QString() : QStringLiteral(" group by ") + keys.mid(2);
    if (!later)
        return stored + QStringLiteral(")") + grouped;
    return stored + QStringLiteral(" union all Select PrdEntDet.PrdEntId, PrdEntDet.GdnId, 0, case when ") + in +
           QStringLiteral(" then -PrdEntDet.BasQty else 0 end, case when ") + out +
           QStringLiteral(" then -PrdEntDet.BasQty else 0 end from PrdEntDet left join SP on SP.SPId = PrdEntDet.SPId "
                          "where ") +
           (ofBatch.isEmpty() ? QString() : QStringLiteral("PrdEntDet.") + ofBatch) +
           QStringLiteral("PrdEntDet.NewId = ? And PrdEntDet.OldId = ?") +
           stock::IdFilterText(filters, {"PrdEntDet.GdnId", "PrdEntDet.LocId"}) + QStringLiteral(" And ") + moves +
           QStringLiteral(" And PrdEntDet.DocDate >= ? And ") + kCounts + QStringLiteral(")") + grouped;
}

// Whether the file holds a movement of a type the balances count dated on or after the limit.
// Without one the stored balances are those at the limit (the year's last day, as the pickers
// read): one seek per type on the index of types and dates, where the later movements of every
// batch read cost a seek per batch and type.
bool MovesFrom(db::Connection& cn, const db::Value& limit)
{
    static const QString kSql = QStringLiteral("Select ") + MovesFromSql();
    return GetScalarOrThrow(cn, kSql, {limit}).toInt() != 0;
}

db::Params BalanceParams(std::int32_t batch, std::int16_t newId, std::int16_t oldId, std::int16_t gdnId,
                         std::int16_t locId, const db::Value& limit, unsigned& filters)
{
    db::Params params;
    filters = BatchParams(params, batch, newId, oldId, gdnId, locId);
    BatchParams(params, batch, newId, oldId, gdnId, locId);
    params.push_back(limit);
    return params;
}

// One text per combination of the godown and location filters, made once (every line of a
// save reads them).
const QString& BatchBalanceSql(unsigned filters)
{
    static const std::array<QString, 4> kSql =
        TextsByFilters([](unsigned f) { return BalanceSql(QStringLiteral("= ?"), f, Grouping::None); });
    return kSql[filters];
}

// One component's sum from the running balances: the opening is the stored rows alone (it
// does not depend on the date); the inward or outward quantity the stored rows less that
// component's own movements dated from the limit on, so a read never walks the other
// component's movements. The values: BalanceParams' (the opening: their first half).
QString ComponentBalanceSql(int component, unsigned filters)
{
    const QString stored = QStringLiteral(" from BatchBal where PrdEntId = ? And NewId = ? And OldId = ?") +
                           stock::IdFilterText(filters, {"GdnId", "LocId"});
    if (component == 1)
        return QStringLiteral("Select Sum(OpQty)") + stored;
    return QStringLiteral("Select Sum(q) from (Select ") +
           (component == 2 ? QStringLiteral("InQty") : QStringLiteral("OutQty")) + QStringLiteral(" as q") + stored +
           QStringLiteral(" union all Select -PrdEntDet.BasQty from PrdEntDet left join SP on SP.SPId = "
                          "PrdEntDet.SPId where PrdEntDet.PrdEntId = ? And PrdEntDet.NewId = ? And PrdEntDet.OldId = ?") +
           stock::IdFilterText(filters, {"PrdEntDet.GdnId", "PrdEntDet.LocId"}) + QStringLiteral(" And ") +
           InList(component == 2 ? kBatchInDocIds : kBatchOutDocIds) +
           QStringLiteral(" And PrdEntDet.DocDate >= ? And ") + kCounts + QStringLiteral(")");
}

// The sum of a component's rows dated before `limit` (opening rows: undated).
double ComponentSum(OnFail mode, db::Connection& cn, int component, std::int16_t newId, std::int16_t oldId,
                    std::int32_t prdEntId, const db::Value& limit, std::int16_t gdnId, std::int16_t locId)
{
    db::Params params;
    QString sql = QStringLiteral("Select Sum(PrdEntDet.BasQty)") + BatchWhere(params, prdEntId, newId, oldId, gdnId, locId);
    if (component == 1) {
        // Opening rows need no document header.
        sql.replace(QStringLiteral(" left join SP on SP.SPId = PrdEntDet.SPId"), QString());
        sql += QStringLiteral(" And ") + kOpeningRow;
    } else {
        sql += QStringLiteral(" And ") + InList(component == 2 ? kBatchInDocIds : kBatchOutDocIds) +
               QStringLiteral(" And PrdEntDet.DocDate < ? And ") + kCounts;
        params.push_back(limit);
    }
    return GetScalar(mode, cn, sql, params).toDouble();
}

// The sum in the unit asked for (0: base unit).
double InUnit(OnFail mode, db::Connection& cn, std::int16_t newId, std::int32_t prdEntId, std::int16_t unitId,
              double sum)
{
    if (unitId <= 0)
        return sum;
    const auto prdId = std::int32_t(
        GetScalar(mode, cn, QStringLiteral("Select PrdId from PrdEnt where PrdEntId = ?"), {prdEntId}).toInt());
    return stock::ConvertedQty(mode, newId, prdId, 0, unitId, sum);
}

double BatchQty(OnFail mode, db::Connection& cn, int component, std::int16_t newId, std::int16_t oldId,
                std::int32_t prdEntId, const QDate& date, std::int16_t gdnId, std::int16_t locId, std::int16_t unitId,
                const QString& balanceMode)
{
    const std::optional<db::Value> limit = ModeLimit(balanceMode, date);
    if (!limit || component < 1 || component > 3)
        return 0;
    double sum = 0;
    if (KeepsBatchBal(cn)) {
        // [component - 1][filters], made once: every line of a save may read them.
        static const std::array<std::array<QString, 4>, 3> kSql = [] {
            std::array<std::array<QString, 4>, 3> texts;
            for (int c = 1; c <= 3; ++c)
                texts[std::size_t(c - 1)] = TextsByFilters([c](unsigned f) { return ComponentBalanceSql(c, f); });
            return texts;
        }();
        unsigned filters = 0;
        db::Params params = BalanceParams(prdEntId, newId, oldId, gdnId, locId, *limit, filters);
        if (component == 1)
            params.resize(params.size() / 2);
        sum = GetScalar(mode, cn, kSql[std::size_t(component - 1)][filters], params).toDouble();
    } else {
        sum = ComponentSum(mode, cn, component, newId, oldId, prdEntId, *limit, gdnId, locId);
    }
    return InUnit(mode, cn, newId, prdEntId, unitId, sum);
}

// The opening, inward and outward sums of a batch's rows dated before the two limits bound
// first.
QString QtysColumns()
{
    return QStringLiteral("Select Sum(case when ") + kOpeningRow +
           QStringLiteral(" then PrdEntDet.BasQty end), Sum(case when ") + InList(kBatchInDocIds) +
           QStringLiteral(" And PrdEntDet.DocDate < ? And ") + kCounts +
           QStringLiteral(" then PrdEntDet.BasQty end), Sum(case when ") + InList(kBatchOutDocIds) +
           QStringLiteral(" And PrdEntDet.DocDate < ? And ") + kCounts + QStringLiteral(" then PrdEntDet.BasQty end)");
}

// The opening, inward and outward quantities in the first three columns of the current row.
BatchQtys QtysOfRow(const db::Recordset& rs)
{
    BatchQtys q;
    q.opening = rs.FieldDouble(0);
    q.inward = rs.FieldDouble(1);
    q.outward = rs.FieldDouble(2);
    return q;
}

BatchQtys QtysFromRows(db::Recordset rs)
{
    return rs.EOF_() ? BatchQtys{} : QtysOfRow(rs);
}

// The quantities summed from the movements alone (a year without the running balance).
BatchQtys MovementQtysBefore(db::Connection& cn, std::int16_t newId, std::int16_t oldId, std::int32_t prdEntId,
                             const db::Value& limit, std::int16_t gdnId, std::int16_t locId)
{
    // Every line of a save reads it: one text per combination of the filters, made once.
    static const std::array<QString, 4> kSql =
        TextsByFilters([](unsigned filters) { return QtysColumns() + BatchWhereText(filters); });
    db::Params params{limit, limit};
    const unsigned filters = BatchParams(params, prdEntId, newId, oldId, gdnId, locId);
    return QtysFromRows(cn.OpenRecordset(kSql[filters], params));
}

BatchQtys QtysBefore(db::Connection& cn, std::int16_t newId, std::int16_t oldId, std::int32_t prdEntId,
                     const db::Value& limit, std::int16_t gdnId, std::int16_t locId)
{
    if (!KeepsBatchBal(cn))
        return MovementQtysBefore(cn, newId, oldId, prdEntId, limit, gdnId, locId);
    unsigned filters = 0;
    const db::Params params = BalanceParams(prdEntId, newId, oldId, gdnId, locId, limit, filters);
    return QtysFromRows(cn.OpenRecordset(BatchBalanceSql(filters), params));
}

// Base-unit quantity of the document's line of the batch (its first row); 0 when none.
double DocumentQty(db::Connection& cn, std::int16_t newId, std::int16_t oldId, std::int32_t prdEntId,
                   const QString& spIds, std::int16_t gdnId, std::int16_t locId)
{
    const QString ids = IdListForSql(spIds, QStringLiteral("the document's lines"));
    db::Params params;
    const QString sql = QStringLiteral("Select PrdEntDet.BasQty") + BatchWhere(params, prdEntId, newId, oldId, gdnId, locId) +
                        QStringLiteral(" And Not (") + kOpeningRow + QStringLiteral(") And ") + kCounts +
                        QStringLiteral(" And PrdEntDet.SPId In (") + ids +
                        QStringLiteral(") order by PrdEntDet.PrdEntDetId limit 1");
    return GetScalarOrThrow(cn, sql, params).toDouble();
}

// The days of the batch's outward movements from `from` on, ascending.
std::vector<QDate> OutwardDays(db::Connection& cn, std::int16_t newId, std::int16_t oldId, std::int32_t prdEntId,
                               const QDate& from, std::int16_t gdnId, std::int16_t locId)
{
    db::Params params;
    const QString sql = QStringLiteral("Select Distinct substr(PrdEntDet.DocDate, 1, 10) as Day") +
                        BatchWhere(params, prdEntId, newId, oldId, gdnId, locId) + QStringLiteral(" And ") +
                        InList(kBatchOutDocIds) + QStringLiteral(" And PrdEntDet.DocDate >= ? order by Day");
    params.push_back(stock::DayOf(from));
    std::vector<QDate> days;
    auto rs = cn.OpenRecordset(sql, params);
    for (; !rs.EOF_(); rs.MoveNext())
        days.push_back(rs[0].toDate());
    return days;
}

double ClosingBalance(db::Connection& cn, std::int16_t newId, std::int16_t oldId, std::int32_t prdEntId,
                      const QDate& day, std::int16_t gdnId, std::int16_t locId)
{
    return QtysBefore(cn, newId, oldId, prdEntId, stock::DayAfter(day), gdnId, locId).balance();
}

constexpr double kQtyEpsilon = 0.0000001;

// The open year's end added to the days a batch's balance is tested on (ascending), unless
// the last of them is on or after it.
void AddYearEnd(std::vector<QDate>& days)
{
    const QDate end = App::state().dtYrToDt;
    if (end.isValid() && (days.empty() || days.back() < end))
        days.push_back(end);
}

} // namespace

bool KeepsBatchBal(db::Connection& cn)
{
    return KeepsColumn(cn, "BatchBal", "Qty");
}

namespace {

// One seek per type on the index of types and dates, the types walked as a list of values
// (an In list of the types is made into a temporary index at every run).
QString MovesOfTypesFromSql(const char* inDocIds)
{
    const QString values = DocIdValues(QLatin1String(inDocIds) + QLatin1Char(',') + QLatin1String(doc::kBatchOutDocIds));
    return QStringLiteral("Exists (Select 1 from (values ") + values +
           QStringLiteral(") As Moved where Exists (Select 1 from PrdEntDet where PrdEntDet.DocId = Moved.column1 And "
                          "PrdEntDet.DocDate >= ?))");
}

} // namespace

QString DocIdValues(const QString& ids)
{
    QString values;
    for (const QString& id : ids.split(QLatin1Char(',')))
        values += (values.isEmpty() ? QStringLiteral("(") : QStringLiteral(", (")) + id.trimmed() + QLatin1Char(')');
    return values;
}

const QString& MovesFromSql()
{
    static const QString kSql = MovesOfTypesFromSql(doc::kBatchInDocIds);
    return kSql;
}

const QString& MovesOrOpeningFromSql()
{
    static const QString kSql = MovesOfTypesFromSql(doc::kBatchInWithOpeningDocIds);
    return kSql;
}

bool KeepsBatchInward(db::Connection& cn)
{
    return KeepsColumn(cn, "BatchInward", "LastId");
}

double GetBatchQty(db::Connection& cn, int component, std::int16_t newId, std::int16_t oldId, std::int32_t prdEntId,
                   const QDate& date, std::int16_t gdnId, std::int16_t locId, std::int16_t unitId, const QString& mode)
{
    return BatchQty(OnFail::ShowBox, cn, component, newId, oldId, prdEntId, date, gdnId, locId, unitId, mode);
}

double GetBatchQtyOrThrow(db::Connection& cn, int component, std::int16_t newId, std::int16_t oldId,
                          std::int32_t prdEntId, const QDate& date, std::int16_t gdnId, std::int16_t locId,
                          std::int16_t unitId, const QString& mode)
{
    return BatchQty(OnFail::Throw, cn, component, newId, oldId, prdEntId, date, gdnId, locId, unitId, mode);
}

BatchQtys GetBatchQtysOrThrow(db::Connection& cn, std::int16_t newId, std::int16_t oldId, std::int32_t prdEntId,
                              const QDate& date, std::int16_t gdnId, std::int16_t locId, const QString& mode)
{
    const std::optional<db::Value> limit = ModeLimit(mode, date);
    if (!limit)
        return {};
    return QtysBefore(cn, newId, oldId, prdEntId, *limit, gdnId, locId);
}

namespace {

// A batch's quantities at the end of two days from its running balance: the stored rows less
// the movements dated after each day, the later ones found by seeks on the batch's types and
// dates from the earlier day on. The values: the batch's (BatchParams), the first day's limit
// twice, the second's twice, the batch's again and the earlier limit.
QString DaysBalanceSql(unsigned filters)
{
    const QString in = InList(kBatchInDocIds), out = InList(kBatchOutDocIds);
    const auto later = [](const QString& kind) {
        return QStringLiteral("case when PrdEntDet.DocDate >= ? And ") + kind +
               QStringLiteral(" then -PrdEntDet.BasQty else 0 end");
    };
    return QStringLiteral("Select Sum(o), Sum(i1), Sum(u1), Sum(i2), Sum(u2) from (Select OpQty as o, InQty as i1, "
                          "OutQty as u1, InQty as i2, OutQty as u2 from BatchBal where PrdEntId = ? And NewId = ? And "
                          "OldId = ?") +
           stock::IdFilterText(filters, {"GdnId", "LocId"}) + QStringLiteral(" union all Select 0, ") + later(in) +
           QStringLiteral(", ") + later(out) + QStringLiteral(", ") + later(in) + QStringLiteral(", ") + later(out) +
           QStringLiteral(" from PrdEntDet left join SP on SP.SPId = PrdEntDet.SPId where PrdEntDet.PrdEntId = ? And "
                          "PrdEntDet.NewId = ? And PrdEntDet.OldId = ?") +
           stock::IdFilterText(filters, {"PrdEntDet.GdnId", "PrdEntDet.LocId"}) +
           QStringLiteral(" And PrdEntDet.DocId In (%1,%2)")
               .arg(QLatin1String(kBatchInDocIds), QLatin1String(kBatchOutDocIds)) +
           QStringLiteral(" And PrdEntDet.DocDate >= ? And ") + kCounts + QStringLiteral(")");
}

} // namespace

std::array<BatchQtys, 2> GetBatchQtysOnDaysOrThrow(db::Connection& cn, std::int16_t newId, std::int16_t oldId,
                                                   std::int32_t prdEntId, const std::array<QDate, 2>& days,
                                                   std::int16_t gdnId, std::int16_t locId)
{
    const db::Value first = stock::DayAfter(days[0]), second = stock::DayAfter(days[1]);
    if (!KeepsBatchBal(cn))
        return {MovementQtysBefore(cn, newId, oldId, prdEntId, first, gdnId, locId),
                MovementQtysBefore(cn, newId, oldId, prdEntId, second, gdnId, locId)};
    static const std::array<QString, 4> kSql = TextsByFilters([](unsigned f) { return DaysBalanceSql(f); });
    db::Params params;
    const unsigned filters = BatchParams(params, prdEntId, newId, oldId, gdnId, locId);
    params.insert(params.end(), {first, first, second, second});
    BatchParams(params, prdEntId, newId, oldId, gdnId, locId);
    params.push_back(stock::DayAfter(std::min(days[0], days[1])));
    auto rs = cn.OpenRecordset(kSql[filters], params);
    std::array<BatchQtys, 2> out{};
    if (!rs.EOF_()) {
        out[0] = {rs[0].toDouble(), rs[1].toDouble(), rs[2].toDouble()};
        out[1] = {rs[0].toDouble(), rs[3].toDouble(), rs[4].toDouble()};
    }
    return out;
}

namespace {

// The batches a grouped read takes: a product's (its id), or those listed (a JSON array of
// their ids, one parameter either way).
enum class BatchSet { OfProduct, Listed };

std::unordered_map<std::int32_t, BatchQtys> BatchSetQtysOrThrow(db::Connection& cn, BatchSet set, const db::Value& of,
                                                                std::int16_t newId, std::int16_t oldId,
                                                                const QDate& date, std::int16_t gdnId,
                                                                std::int16_t locId, const QString& mode)
{
    std::unordered_map<std::int32_t, BatchQtys> out;
    const std::optional<db::Value> limit = ModeLimit(mode, date);
    if (!limit)
        return out;
    const auto take = [&out](db::Recordset rs) {
        for (; !rs.EOF_(); rs.MoveNext()) {
            out[std::int32_t(rs[3].toInt())] = QtysOfRow(rs);
        }
    };
    static const QString kBatchesOf[2] = {QStringLiteral("In (Select PrdEntId from PrdEnt where PrdId = ?)"),
                                          QStringLiteral("In (Select value from json_each(?))")};
    const unsigned which = set == BatchSet::Listed;
    if (KeepsBatchBal(cn)) {
        // [set][later][filters]
        static const std::array<std::array<std::array<QString, 4>, 2>, 2> kBalanceSql = [] {
            std::array<std::array<std::array<QString, 4>, 2>, 2> texts;
            for (unsigned s = 0; s < 2; ++s)
                for (const bool later : {false, true})
                    texts[s][later] = TextsByFilters([s, later](unsigned f) {
                        return BalanceSql(kBatchesOf[s], f, Grouping::ByBatch, later);
                    });
            return texts;
        }();
        unsigned filters = 0;
        db::Params params = BalanceParams(0, newId, oldId, gdnId, locId, *limit, filters);
        params[0] = of;
        params[params.size() / 2] = of;
        const bool later = MovesFrom(cn, *limit);
        if (!later)
            params.resize(params.size() / 2);
        take(cn.OpenRecordset(kBalanceSql[which][later][filters], params));
        return out;
    }
    // The rows of the batches, each batch by the index on its rows.
    static const std::array<std::array<QString, 4>, 2> kSql = [] {
        std::array<std::array<QString, 4>, 2> texts;
        for (unsigned s = 0; s < 2; ++s)
            texts[s] = TextsByFilters([s](unsigned filters) {
                return QtysColumns() +
                       QStringLiteral(", PrdEntDet.PrdEntId from PrdEntDet left join SP on SP.SPId = PrdEntDet.SPId "
                                      "where PrdEntDet.PrdEntId ") +
                       kBatchesOf[s] + QStringLiteral(" And PrdEntDet.NewId = ? And PrdEntDet.OldId = ?") +
                       stock::IdFilterText(filters, {"PrdEntDet.GdnId", "PrdEntDet.LocId"}) +
                       QStringLiteral(" group by PrdEntDet.PrdEntId");
            });
        return texts;
    }();
    db::Params params{*limit, *limit, of, newId, oldId};
    const unsigned filters = stock::AddIdParams(params, {gdnId, locId});
    take(cn.OpenRecordset(kSql[which][filters], params));
    return out;
}

} // namespace

std::unordered_map<std::int32_t, BatchQtys> GetProductBatchQtysOrThrow(db::Connection& cn, std::int16_t newId,
                                                                       std::int16_t oldId, std::int32_t prdId,
                                                                       const QDate& date, std::int16_t gdnId,
                                                                       std::int16_t locId, const QString& mode)
{
    return BatchSetQtysOrThrow(cn, BatchSet::OfProduct, prdId, newId, oldId, date, gdnId, locId, mode);
}

std::unordered_map<std::int32_t, BatchQtys> GetListedBatchQtysOrThrow(db::Connection& cn, std::int16_t newId,
                                                                      std::int16_t oldId,
                                                                      const std::vector<std::int32_t>& prdEntIds,
                                                                      const QDate& date, std::int16_t gdnId,
                                                                      std::int16_t locId, const QString& mode)
{
    if (prdEntIds.empty())
        return {};
    return BatchSetQtysOrThrow(cn, BatchSet::Listed, JsonIdArray(prdEntIds), newId, oldId, date, gdnId, locId, mode);
}

std::unordered_map<std::int64_t, BatchQtys> GetBatchQtysByGodownOrThrow(db::Connection& cn, std::int16_t newId,
                                                                       std::int16_t oldId, const QDate& date,
                                                                       std::int16_t locId, const QString& mode)
{
    std::unordered_map<std::int64_t, BatchQtys> out;
    const std::optional<db::Value> limit = ModeLimit(mode, date);
    if (!limit)
        return out;
    // Each batch and godown's rows added up as they come.
    const auto take = [&out](db::Recordset rs) {
        for (; !rs.EOF_(); rs.MoveNext()) {
            BatchQtys& q = out[BatchGodownKey(std::int32_t(rs.FieldInt(3)), std::int16_t(rs.FieldInt(4)))];
            const BatchQtys row = QtysOfRow(rs);
            q.opening += row.opening;
            q.inward += row.inward;
            q.outward += row.outward;
        }
    };
    db::Params ids{newId, oldId};
    const unsigned filters = stock::AddIdParams(ids, {0, locId});
    if (KeepsBatchBal(cn)) {
        static const std::array<QString, 4> kBalanceSql =
            TextsByFilters([](unsigned f) { return BalanceSql(QString(), f, Grouping::RowsByBatchAndGodown); });
        db::Params params = ids;
        params.insert(params.end(), ids.begin(), ids.end());
        params.push_back(*limit);
        take(cn.OpenRecordset(kBalanceSql[filters], params));
        return out;
    }
    static const std::array<QString, 4> kSql = TextsByFilters([](unsigned filters) {
        return QtysColumns() +
               QStringLiteral(", PrdEntDet.PrdEntId, PrdEntDet.GdnId from PrdEntDet left join SP on SP.SPId = "
                              "PrdEntDet.SPId where PrdEntDet.NewId = ? And PrdEntDet.OldId = ?") +
               stock::IdFilterText(filters, {"PrdEntDet.GdnId", "PrdEntDet.LocId"}) +
               QStringLiteral(" group by PrdEntDet.PrdEntId, PrdEntDet.GdnId");
    });
    db::Params params{*limit, *limit};
    params.insert(params.end(), ids.begin(), ids.end());
    take(cn.OpenRecordset(kSql[filters], params));
    return out;
}

double GetBatchRecIss(db::Connection& cn, std::int16_t newId, std::int16_t oldId, std::int32_t gdnId,
                      std::int32_t locId, std::int32_t, const QDate& from, const QDate& to, std::int32_t prdEntId,
                      int kind, std::int16_t unitId)
{
    if (kind < 1 || kind > 3)
        return 0;
    double result = 0;
    const auto err = Attempt([&] {
        const auto gdn = std::int16_t(gdnId), loc = std::int16_t(locId);
        double sum = 0;
        if (kind == 3) {
            const BatchQtys q = QtysBefore(cn, newId, oldId, prdEntId, stock::DayOf(from), gdn, loc);
            sum = from == App::state().dtYrFrDt ? q.opening : q.balance();
        } else {
            db::Params params;
            const QString sql = QStringLiteral("Select Sum(PrdEntDet.BasQty)") +
                                BatchWhere(params, prdEntId, newId, oldId, gdn, loc) + QStringLiteral(" And ") +
                                InList(kind == 1 ? kBatchInDocIds : kBatchOutDocIds) +
                                QStringLiteral(" And PrdEntDet.DocDate >= ? And PrdEntDet.DocDate < ? And ") + kCounts;
            params.push_back(stock::DayOf(from));
            params.push_back(stock::DayAfter(to));
            sum = GetScalarOrThrow(cn, sql, params).toDouble();
        }
        result = InUnit(OnFail::Throw, cn, newId, prdEntId, unitId, sum);
    });
    if (err) {
        ShowCodedInfoBox(QStringLiteral("(Receive/Issue Qty) "), *err);
        return 0;
    }
    return result;
}

QString BatchControlledSql(db::Connection& cn, const QString& prdEntId)
{
    if (!cn.IsAttached(db::schema::Master))
        return QString();
    return QStringLiteral("Exists (Select 1 from PrdEnt e, Mst.PrdMst p where e.PrdEntId = ") + prdEntId +
           QStringLiteral(" And p.PrdId = e.PrdId And Trim(p.PrdNoCtrl) = '1')");
}

bool AllowEditDel(db::Connection& cn, std::int16_t newId, std::int16_t oldId, const QDate& docDate,
                  std::int16_t gdnId, std::int16_t locId, std::int16_t unitId, std::int32_t prdId,
                  std::int32_t prdEntId, const QString& spIds, int docId, double newQty)
{
    bool allowed = true;
    QString batch;
    const auto err = Attempt([&] {
        const QString controlled = BatchControlledSql(cn, QStringLiteral("?"));
        if (!controlled.isEmpty() && !GetScalarOrThrow(cn, QStringLiteral("Select ") + controlled, {prdEntId}).toInt())
            return;
        const double newBase = newQty != 0 ? GetCnvQtyOrThrow(newId, prdId, unitId, 0, newQty) : 0.0;
        const double oldBase =
            docId == doc::kOpeningStock && !spIds.trimmed().isEmpty()
                ? GetScalarOrThrow(cn,
                                   QStringLiteral("Select BasQty from PrdEntDet where PrdEntDetId = ? And PrdEntId = ? "
                                                  "And DocId = ?"),
                                   {spIds.trimmed().toLongLong(), prdEntId, doc::kOpeningStock})
                      .toDouble()
            : docId == doc::kOpeningStock
                ? GetScalarOrThrow(cn,
                                   QStringLiteral("Select BasQty from PrdEntDet where NewId = ? And OldId = ? And "
                                                  "PrdEntId = ? And DocId = ? order by PrdEntDetId limit 1"),
                                   {newId, oldId, prdEntId, doc::kOpeningStock})
                      .toDouble()
                : DocumentQty(cn, newId, oldId, prdEntId, spIds, gdnId, locId);
        // A lowered line also may not leave the batch below 0 at the year's end: an issue dated
        // before the line may have been allowed by it alone.
        std::vector<QDate> days = OutwardDays(cn, newId, oldId, prdEntId, docDate, gdnId, locId);
        if (newBase < oldBase - kQtyEpsilon)
            AddYearEnd(days);
        for (const QDate& day : days) {
            if (ClosingBalance(cn, newId, oldId, prdEntId, day, gdnId, locId) - oldBase + newBase < -kQtyEpsilon) {
                allowed = false;
                batch = GetScalarOrThrow(cn, QStringLiteral("Select RgEntNo || ' ' || RgPgNo from PrdEnt where PrdEntId = ?"),
                                         {prdEntId})
                            .toString();
                return;
            }
        }
    });
    if (err) {
        ShowNamedInfoBox(QStringLiteral("(AllowEditDel)"), *err);
        return false;
    }
    if (!allowed)
        ui::MsgBox(QStringLiteral("Stock of batch No. ") + batch + QStringLiteral(" will go negative."),
                   ui::vbInformation, QStringLiteral("Information message"));
    return allowed;
}

bool BatchCoversIssuesOrThrow(db::Connection& cn, std::int16_t newId, std::int16_t oldId, std::int32_t prdEntId,
                              const QDate& from, std::int16_t gdnId, std::int16_t locId)
{
    std::vector<QDate> days = OutwardDays(cn, newId, oldId, prdEntId, from, gdnId, locId);
    AddYearEnd(days);
    for (const QDate& day : days)
        if (ClosingBalance(cn, newId, oldId, prdEntId, day, gdnId, locId) < -kQtyEpsilon)
            return false;
    return true;
}

bool AllowDtChange(db::Connection& cn, std::int16_t newId, std::int16_t oldId, const QDate& oldDate,
                   const QDate& newDate, std::int16_t gdnId, std::int16_t locId, std::int16_t, std::int32_t,
                   std::int32_t prdEntId, const QString& spIds, int)
{
    if (newDate < oldDate)
        return true;
    bool allowed = true;
    const auto err = Attempt([&] {
        const double qty = DocumentQty(cn, newId, oldId, prdEntId, spIds, gdnId, locId);
        for (const QDate& day : OutwardDays(cn, newId, oldId, prdEntId, oldDate, gdnId, locId)) {
            if (day >= newDate)
                return;
            if (ClosingBalance(cn, newId, oldId, prdEntId, day, gdnId, locId) - qty < 0) {
                allowed = false;
                return;
            }
        }
    });
    if (err) {
        ShowNamedInfoBox(QStringLiteral("AllowDtChange"), *err);
        return false;
    }
    return allowed;
}

} // namespace lib
