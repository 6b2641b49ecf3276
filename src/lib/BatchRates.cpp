#include "lib/BatchRates.h"

#include "lib/DocIds.h"

#include "lib/AppState.h"
#include "lib/BatchQty.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "lib/PrdRate.h"
#include "lib/RepeatedTexts.h"
#include "lib/SqlLists.h"
#include "lib/StockSums.h"
#include "lib/UnitCnv.h"
#include "platform/db/Value.h"
#include "platform/ui/MsgBox.h"

#include <QStringList>
#include <map>
#include <optional>
#include <array>
#include <iterator>
#include <vector>

namespace lib {

namespace {

// The godown and location conditions of batch rows.
QString BatchFilter(db::Params& params, std::int16_t gdnId, std::int16_t locId)
{
    QString sql;
    stock::AddIdFilter(sql, params, "GdnId", gdnId);
    stock::AddIdFilter(sql, params, "LocId", locId);
    return sql;
}

// Columns of the batch's first row (in key order) of the document types dated on or before
// the date, with its unit; nullopt when none.
std::optional<std::pair<std::vector<double>, std::int16_t>> FirstBatchRowOf(db::Connection& cn, const QStringList& columns,
                                                                          std::int16_t newId, std::int16_t oldId,
                                                                          std::int32_t prdEntId, const QDate& date,
                                                                          std::int16_t gdnId, std::int16_t locId,
                                                                          const char* docIds)
{
    db::Params params{prdEntId, newId, oldId};
    const QString filter = BatchFilter(params, gdnId, locId);
    params.push_back(stock::DayAfter(date));
    auto rs = cn.OpenRecordset(QStringLiteral("Select ") + columns.join(QStringLiteral(", ")) +
                                   QStringLiteral(", UnitId from PrdEntDet where PrdEntId = ? And NewId = ? And OldId = ?") +
                                   filter + QStringLiteral(" And DocDate < ? And DocId In (") +
                                   QString::fromLatin1(docIds) + QStringLiteral(") order by PrdEntDetId limit 1"),
                               params);
    if (rs.EOF_())
        return std::nullopt;
    std::vector<double> values;
    for (int i = 0; i < int(columns.size()); ++i)
        values.push_back(rs[i].toDouble());
    return std::make_pair(std::move(values), std::int16_t(rs[int(columns.size())].toInt()));
}

// A column of the batch's first such row, with its unit.
std::optional<std::pair<double, std::int16_t>> FirstBatchRow(db::Connection& cn, const QString& column,
                                                             std::int16_t newId, std::int16_t oldId,
                                                             std::int32_t prdEntId, const QDate& date,
                                                             std::int16_t gdnId, std::int16_t locId,
                                                             const char* docIds)
{
    const auto row = FirstBatchRowOf(cn, {column}, newId, oldId, prdEntId, date, gdnId, locId, docIds);
    if (!row)
        return std::nullopt;
    return std::make_pair(row->first.front(), row->second);
}

// The rates of the batch's inward line (the types with the opening stock and the transfer in)
// in any godown and location: the latest on or before the date (its latest day, then the
// highest Rate1 and Rate2), else its first (its first day, the first stored). Where a batch
// has no inward line in the godown or up to the date it is asked for (an excess in another
// godown or before its purchase, a batch moved by a transfer), its rates are still its own.
// Each day is found by one seek per inward type on the index of batch, type and date.
struct AnyInward {
    double prdRate = 0, mrp = 0, rate1 = 0, rate2 = 0;
    std::int16_t unitId = 0;
};

std::optional<AnyInward> AnyGodownInward(db::Connection& cn, std::int16_t newId, std::int16_t oldId,
                                         std::int32_t prdEntId, const QDate& date)
{
    static const std::array<QString, 2> kSql = [] {
        QStringList types;
        for (const QString& t : QString::fromLatin1(doc::kBatchInWithOpeningDocIds).split(QLatin1Char(',')))
            types << QStringLiteral("(%1)").arg(t.trimmed());
        const QString head = QStringLiteral("Select PrdRate, MRPRate, Rate1, Rate2, UnitId from PrdEntDet where NewId = ? "
                                            "And OldId = ? And PrdEntId = ? And DocId In (") +
                             QLatin1String(doc::kBatchInWithOpeningDocIds) + QStringLiteral(")");
        const auto dayOf = [&](const char* pick, const QString& upTo) {
            return QStringLiteral("(Select substr(") + QLatin1String(pick) +
                   QStringLiteral("(m), 1, 10) from (Select (Select ") + QLatin1String(pick) +
                   QStringLiteral("(x.DocDate) from PrdEntDet x where x.NewId = ? And x.OldId = ? And x.PrdEntId = ? "
                                  "And x.DocId = v.column1") +
                   upTo + QStringLiteral(") as m from (values ") + types.join(QStringLiteral(", ")) +
                   QStringLiteral(") as v))");
        };
        return std::array<QString, 2>{
            head + QStringLiteral(" And DocDate < ? And DocDate >= ") + dayOf("Max", QStringLiteral(" And x.DocDate < ?")) +
                QStringLiteral(" order by Rate1 desc, Rate2 desc limit 1"),
            QStringLiteral("With First(Day) as (Select ") + dayOf("Min", QString()) + QStringLiteral(") ") + head +
                QStringLiteral(" And DocDate >= (Select Day from First) And DocDate < (Select date(Day, '+1 day') "
                               "from First) order by PrdEntDetId limit 1")};
    }();
    const db::Value dayAfter = stock::DayAfter(date);
    const std::array<db::Params, 2> params{
        db::Params{newId, oldId, prdEntId, dayAfter, newId, oldId, prdEntId, dayAfter},
        db::Params{newId, oldId, prdEntId, newId, oldId, prdEntId}};
    for (size_t i = 0; i < kSql.size(); ++i) {
        auto rs = cn.OpenRecordset(kSql[i], params[i]);
        if (!rs.EOF_())
            return AnyInward{rs[0].toDouble(), rs[1].toDouble(), rs[2].toDouble(), rs[3].toDouble(),
                             std::int16_t(rs[4].toInt())};
    }
    return std::nullopt;
}

// The trade level in the first character of a text (its numeric value).
int LevelOf(const QString& text)
{
    return int(db::Val(text.left(1)));
}

} // namespace

namespace {

// The rates GetBatchRateOrThrow reads, one column or the two a line takes (Rate1 and Rate2, in
// one read of the same row).
const char* const kLatestRateColumns[] = {"PrdRate", "MRPRate", "Rate1", "Rate2", "Rate1, Rate2"};
constexpr std::size_t kRate1AndRate2 = 4;

// The rates of kLatestRateColumns[c] (`count` of them) as GetBatchRateOrThrow reads each.
std::array<double, 2> LatestBatchRatesOrThrow(std::size_t c, int count, std::int16_t newId, std::int16_t oldId,
                                              std::int32_t prdEntId, const QDate& date, std::int16_t unitId,
                                              std::int16_t gdnId, std::int16_t locId)
{
    // A save reads two rates of every line: one text per rate and combination of the filters,
    // made once. The rate is the batch's latest inward row up to the day (the latest day, then
    // the highest Rate1 and Rate2): the latest day is found by one seek per inward type on the
    // index of batch, type and date, and only that day's rows are read, so a batch of many
    // receipts (a product without batch control has one batch) costs no more than a new one.
    static const auto kSql = [] {
        QStringList types;
        for (const QString& t : QString::fromLatin1(doc::kBatchInWithOpeningDocIds).split(QLatin1Char(',')))
            types << QStringLiteral("(%1)").arg(t.trimmed());
        std::array<std::array<QString, 4>, std::size(kLatestRateColumns)> texts;
        for (size_t c = 0; c < texts.size(); ++c)
            for (unsigned filters = 0; filters < texts[c].size(); ++filters)
                texts[c][filters] =
                    QStringLiteral("Select ") + QString::fromLatin1(kLatestRateColumns[c]) +
                    QStringLiteral(", UnitId from PrdEntDet where NewId = ? And OldId = ? And PrdEntId = ?") +
                    stock::IdFilterText(filters, {"GdnId", "LocId"}) + QStringLiteral(" And DocId In (") +
                    QLatin1String(doc::kBatchInWithOpeningDocIds) +
                    QStringLiteral(") And DocDate < ? And DocDate >= (Select substr(Max(m), 1, 10) from (Select (Select "
                                   "Max(x.DocDate) from PrdEntDet x where x.NewId = ? And x.OldId = ? And x.PrdEntId "
                                   "= ?") +
                    stock::IdFilterText(filters, {"x.GdnId", "x.LocId"}) +
                    QStringLiteral(" And x.DocId = v.column1 And x.DocDate < ?) as m from (values ") +
                    types.join(QStringLiteral(", ")) +
                    QStringLiteral(") as v)) order by Rate1 desc, Rate2 desc, PrdEntDetId desc limit 1");
        return texts;
    }();
    // The latest inward line the year keeps for a godown and location (BatchInward, in the same
    // order) is that row when it is dated up to the day as a plain day (a row of its day with a
    // time would have been kept after it): one seek in place of two per inward type.
    static const auto kKeptSql = [] {
        std::array<QString, std::size(kLatestRateColumns)> texts;
        for (size_t c = 0; c < texts.size(); ++c)
            texts[c] = QStringLiteral("Select ") + QString::fromLatin1(kLatestRateColumns[c]) +
                       QStringLiteral(", UnitId from BatchInward b join PrdEntDet d on d.PrdEntDetId = b.LastId where "
                                      "b.PrdEntId = ? And b.NewId = ? And b.OldId = ? And b.GdnId = ? And b.LocId = ? "
                                      "And d.DocDate < ? And length(d.DocDate) = 10");
        return texts;
    }();
    db::Connection& cn = App::state().cnYear;
    db::Params params{newId, oldId, prdEntId};
    const unsigned filters = stock::AddIdParams(params, {gdnId, locId});
    params.push_back(stock::DayAfter(date));
    const bool kept = gdnId > 0 && locId > 0 && KeepsBatchInward(cn);
    std::array<double, 2> rates{};
    std::int16_t rowUnit = 0;
    std::optional<db::Recordset> latest;
    if (kept)
        latest.emplace(cn.OpenRecordset(kKeptSql[c], {prdEntId, newId, oldId, gdnId, locId, params.back()}));
    if (!latest || latest->EOF_()) {
        const db::Params once = params;   // the day's search takes the same values
        params.insert(params.end(), once.begin(), once.end());
        latest.reset();
        latest.emplace(cn.OpenRecordset(kSql[c][filters], params));
    }
    if (db::Recordset& rs = *latest; !rs.EOF_()) {
        for (int i = 0; i < count; ++i)
            rates[std::size_t(i)] = rs[i].toDouble();
        rowUnit = std::int16_t(rs[count].toInt());
    } else if (const auto any = AnyGodownInward(cn, newId, oldId, prdEntId, date)) {
        // No inward line in the godown up to the date: the batch's own rates all the same.
        const double of[] = {any->prdRate, any->mrp, any->rate1, any->rate2};
        rates = c == kRate1AndRate2 ? std::array<double, 2>{any->rate1, any->rate2} : std::array<double, 2>{of[c], 0};
        rowUnit = any->unitId;
    } else {
        return {};
    }
    std::optional<std::int32_t> prdId;
    for (int i = 0; i < count; ++i) {
        double& rate = rates[std::size_t(i)];
        if (rate > 0 && unitId != rowUnit) {
            if (!prdId)
                prdId = std::int32_t(
                    GetScalarOrThrow(cn, QStringLiteral("Select PrdId from PrdEnt where PrdEntId = ?"), {prdEntId})
                        .toInt());
            rate = GetCnvRateOrThrow(newId, *prdId, int(rowUnit), int(unitId), 1, rate);
        }
    }
    return rates;
}

} // namespace

double GetBatchRateOrThrow(std::int16_t newId, std::int16_t oldId, std::int32_t prdEntId, const QDate& date,
                           std::int16_t unitId, std::int16_t gdnId, std::int16_t locId, std::int32_t which)
{
    if (which < kBatchPrdRate || which > kBatchRate2)
        return 0;
    return LatestBatchRatesOrThrow(std::size_t(which - 1), 1, newId, oldId, prdEntId, date, unitId, gdnId, locId)[0];
}

LineBatchRates GetBatchLineRatesOrThrow(std::int16_t newId, std::int16_t oldId, std::int32_t prdEntId,
                                        const QDate& date, std::int16_t unitId, std::int16_t gdnId, std::int16_t locId)
{
    const auto rates =
        LatestBatchRatesOrThrow(kRate1AndRate2, 2, newId, oldId, prdEntId, date, unitId, gdnId, locId);
    return {rates[0], rates[1]};
}

double GetBatchRate(db::Connection&, std::int16_t newId, std::int16_t oldId, std::int32_t prdEntId,
                    const QDate& date, std::int16_t unitId, std::int16_t gdnId, std::int16_t locId, std::int32_t which)
{
    double rate = 0;
    if (const auto err = Attempt([&] { rate = GetBatchRateOrThrow(newId, oldId, prdEntId, date, unitId, gdnId, locId, which); })) {
        ShowCodedInfoBox(QStringLiteral("(Reading batch rate) "), *err);
        return 0;
    }
    return rate;
}

double GetBatchInRate(db::Connection& cn, std::int16_t newId, std::int16_t oldId, std::int32_t prdId,
                      std::int32_t prdEntId, const QDate& date, std::int16_t gdnId, std::int16_t locId, int which)
{
    static const char* const kColumns[] = {"MRPRate", "Rate1", "Rate2"};
    if (which < 1 || which > 3)
        return 0;
    auto row = FirstBatchRow(cn, QString::fromLatin1(kColumns[which - 1]), newId, oldId, prdEntId, date, gdnId,
                             locId, doc::kPurRateInDocIds);
    if (!row) {
        const auto any = AnyGodownInward(cn, newId, oldId, prdEntId, date);
        if (!any)
            return 0;
        const double rates[] = {any->mrp, any->rate1, any->rate2};
        row = std::make_pair(rates[which - 1], any->unitId);
    }
    return row->first > 0 ? GetCnvRate(newId, prdId, int(row->second), 0, 1, row->first) : row->first;
}

namespace {

// The three inward rates of a line per base unit as GetBatchInRate converts each: a rate above 0
// from the line's unit (rounded when the line has none); `factor` gives the size of the line's
// unit in base units and is asked at most once.
template <class Factor>
BatchInRates InRatesPerBase(double mrp, double rate1, double rate2, std::int16_t unitId, Factor&& factor)
{
    std::optional<double> size;
    const auto perBase = [&](double rate) {
        if (rate <= 0)
            return rate;
        if (unitId == 0)
            return RoundAmt(rate);
        if (!size)
            size = factor();
        return *size != 0 ? rate / *size : rate;
    };
    BatchInRates rates;
    rates.mrp = perBase(mrp);
    rates.rate1 = perBase(rate1);
    rates.rate2 = perBase(rate2);
    return rates;
}

} // namespace

BatchInRates GetBatchInRates(db::Connection& cn, std::int16_t newId, std::int16_t oldId, std::int32_t prdId,
                             std::int32_t prdEntId, const QDate& date, std::int16_t gdnId, std::int16_t locId)
{
    auto row = FirstBatchRowOf(cn, {QStringLiteral("MRPRate"), QStringLiteral("Rate1"), QStringLiteral("Rate2")},
                               newId, oldId, prdEntId, date, gdnId, locId, doc::kPurRateInDocIds);
    if (!row) {
        const auto any = AnyGodownInward(cn, newId, oldId, prdEntId, date);
        if (!any)
            return {};
        row = std::make_pair(std::vector<double>{any->mrp, any->rate1, any->rate2}, any->unitId);
    }
    return InRatesPerBase(row->first[0], row->first[1], row->first[2], row->second,
                          [&] { return GetCnvQty(newId, prdId, int(row->second), 0, 1); });
}

double UnitSizes::Of(std::int32_t prdId, std::int16_t unitId)
{
    if (const auto base = baseUnits_.find(prdId); base != baseUnits_.end() && base->second == unitId)
        return 1;
    const auto known = sizes_.find({prdId, unitId});
    if (known != sizes_.end())
        return known->second;
    return sizes_.emplace(std::pair{prdId, unitId}, GetCnvQty(newId_, prdId, int(unitId), 0, 1)).first->second;
}

std::int32_t UnitSizes::ProductOfBatch(db::Connection& cn, std::int32_t prdEntId)
{
    if (const auto known = batchProducts_.find(prdEntId); known != batchProducts_.end())
        return known->second;
    const auto prdId = std::int32_t(
        GetScalarOrThrow(cn, QStringLiteral("Select PrdId from PrdEnt where PrdEntId = ?"), {prdEntId}).toInt());
    batchProducts_.emplace(prdEntId, prdId);
    return prdId;
}

BatchInRates BatchInRatesElsewhere::Of(std::int32_t prdId, std::int32_t prdEntId)
{
    if (const auto known = rates_.find(prdEntId); known != rates_.end())
        return known->second;
    if (!read_)
        ReadInwards();
    BatchInRates rates;
    if (const auto any = inwards_.find(prdEntId); any != inwards_.end()) {
        const Inward& line = any->second.OfRates();
        rates = InRatesPerBase(line.mrp, line.rate1, line.rate2, line.unitId, [&] { return sizes_.Of(prdId, line.unitId); });
    }
    return rates_.emplace(prdEntId, rates).first->second;
}

// AnyGodownInward of every batch in one read of the inward lines: each batch's latest line on
// or before the date (its latest day, then the highest Rate1 and Rate2, then the first stored),
// else its first (its first day, then the first stored).
void BatchInRatesElsewhere::ReadInwards()
{
    // Read into the kept lines themselves (a read that failed part way is begun again).
    std::pmr::unordered_map<std::int32_t, Lines>& found = inwards_;
    found.clear();
    found.reserve(sizes_.BatchCount());
    RepeatedTexts days;   // each day's text made once
    for (db::Recordset rs = cn_.OpenRecordset(
             QStringLiteral("Select PrdEntId, substr(DocDate, 1, 10), DocDate < ?, MRPRate, Rate1, Rate2, UnitId, "
                            "PrdEntDetId from PrdEntDet where NewId = ? And OldId = ? And DocDate is not null And "
                            "DocId In (") +
                 QLatin1String(doc::kBatchInWithOpeningDocIds) + QStringLiteral(")"),
             {stock::DayAfter(date_), newId_, oldId_});
         !rs.EOF_(); rs.MoveNext()) {
        const Inward line{days.Of(rs, 1), rs.FieldDouble(3), rs.FieldDouble(4), rs.FieldDouble(5),
                          std::int16_t(rs.FieldInt(6)), rs.FieldInt(7)};
        const auto [at, added] = found.try_emplace(std::int32_t(rs.FieldInt(0)));
        Lines& f = at->second;
        if (added || line.day < f.first.day || (line.day == f.first.day && line.id < f.first.id))
            f.first = line;
        if (rs.FieldInt(2) == 0)
            continue;
        const Inward& l = f.latest;
        const auto later = [&] {
            if (line.day != l.day)
                return line.day > l.day;
            if (line.rate1 != l.rate1)
                return line.rate1 > l.rate1;
            if (line.rate2 != l.rate2)
                return line.rate2 > l.rate2;
            return line.id < l.id;
        };
        if (!f.anyLatest || later()) {
            f.latest = line;
            f.anyLatest = true;
        }
    }
    read_ = true;
}

std::pmr::unordered_map<std::int64_t, BatchInRates> GetBatchInRatesByGodownOrThrow(db::Connection& cn, std::int16_t newId,
                                                                                  std::int16_t oldId, const QDate& date,
                                                                                  std::int16_t locId, UnitSizes* sizes,
                                                                                  std::pmr::memory_resource* room)
{
    // A batch's first row in a godown is the one of its lowest key, kept as the rows are read
    // (grouped by the engine they would all be sorted first).
    // With `sizes`, which knows the batches' products, no batch row is read for each line.
    static const std::array<QString, 4> kSql = [] {
        std::array<QString, 4> texts;
        for (unsigned filters = 0; filters < 2; ++filters)
            for (const bool joined : {true, false})
                texts[filters + (joined ? 0 : 2)] =
                    QStringLiteral("Select d.PrdEntId, d.GdnId, d.MRPRate, d.Rate1, d.Rate2, d.UnitId, ") +
                    (joined ? QStringLiteral("e.PrdId") : QStringLiteral("0")) +
                    QStringLiteral(", d.PrdEntDetId from PrdEntDet d ") +
                    (joined ? QStringLiteral("left join PrdEnt e on e.PrdEntId = d.PrdEntId ") : QString()) +
                    QStringLiteral("where d.NewId = ? And d.OldId = ?") + stock::IdFilterText(filters, {"d.LocId"}) +
                    QStringLiteral(" And d.DocDate < ? And d.DocId In (") + QLatin1String(doc::kPurRateInDocIds) +
                    QStringLiteral(")");
        return texts;
    }();
    db::Params params{newId, oldId};
    const unsigned filters = stock::AddIdParams(params, {locId});
    params.push_back(stock::DayAfter(date));
    // The rows are read whole before any conversion, which may show a box: no read of the
    // year stays open behind it.
    struct Line {
        std::int64_t id;
        double mrp, rate1, rate2;
        std::int16_t unitId;
        std::int32_t prdId, prdEntId;
    };
    std::pmr::monotonic_buffer_resource arena;                // the table's entries, given back at once
    std::pmr::unordered_map<std::int64_t, Line> lines(&arena);   // batch and godown -> its first row
    for (db::Recordset rs = cn.OpenRecordset(kSql[filters + (sizes ? 2 : 0)], params); !rs.EOF_(); rs.MoveNext()) {
        const Line line{rs.FieldInt(7), rs.FieldDouble(2), rs.FieldDouble(3), rs.FieldDouble(4),
                        std::int16_t(rs.FieldInt(5)), std::int32_t(rs.FieldInt(6)), std::int32_t(rs.FieldInt(0))};
        const auto [at, added] = lines.try_emplace(BatchGodownKey(line.prdEntId, std::int16_t(rs.FieldInt(1))), line);
        if (!added && line.id < at->second.id)
            at->second = line;
    }
    UnitSizes own(newId);
    UnitSizes& size = sizes ? *sizes : own;
    std::pmr::unordered_map<std::int64_t, BatchInRates> out(room);
    out.reserve(lines.size());
    for (const auto& [key, l] : lines)
        out.emplace(key, InRatesPerBase(l.mrp, l.rate1, l.rate2, l.unitId, [&] {
                        return size.Of(sizes ? size.ProductOfBatch(cn, l.prdEntId) : l.prdId, l.unitId);
                    }));
    return out;
}

double GetBatchSalRate(db::Connection& cn, std::int16_t newId, std::int16_t oldId, std::int32_t,
                       std::int32_t prdEntId, const QDate& date, std::int16_t gdnId, std::int16_t locId)
{
    const auto row =
        FirstBatchRow(cn, QStringLiteral("BasRate"), newId, oldId, prdEntId, date, gdnId, locId, doc::kBatchSalRateDocIds);
    return row ? row->first : 0;
}

double GetBatchPurRate(db::Connection& cn, std::int16_t newId, std::int16_t oldId, std::int32_t prdId,
                       std::int32_t prdEntId, const QDate& date, std::int16_t gdnId, std::int16_t locId)
{
    if (prdEntId > 0) {
        const auto row =
            FirstBatchRow(cn, QStringLiteral("BasRate"), newId, oldId, prdEntId, date, gdnId, locId, doc::kBatchPurRateDocIds);
        return row ? row->first : 0;
    }
    auto rs = stock::LatestDocLine(cn, QStringLiteral("SPDet.BasRate"), prdId, newId, oldId, date,
                                   QLatin1String(doc::kBatchPurRateDocIds), gdnId, locId);
    return rs.EOF_() ? 0.0 : rs[0].toDouble();
}

double GetLastPrdRate(db::Connection& cnSystem, db::Connection& cnMaster, db::Connection& cnYear, std::int16_t newId,
                      std::int16_t oldId, const QDate& date, std::int32_t prdId, const QString& docIds,
                      std::int32_t partyId, std::int16_t gdnId, std::int16_t locId, std::int16_t unitId, int which)
{
    const QString options =
        GetScalarOrThrow(cnSystem, QStringLiteral("Select NewRes1 from NewMst where NewId = ?"), {newId}).toString();
    if (int(db::Val(options.mid(10, 1))) == 2)
        return GetPrdRate(cnMaster, date, prdId, int(unitId), partyId, int(gdnId), kSalRate, newId, 0);

    const int party = GetPartyType(cnMaster, partyId);
    const int company = GetCompPartyType(cnSystem);

    auto rs = stock::LatestDocLine(cnYear,
                                   QStringLiteral("SPDet.UnitId, SPDet.Rate, SPDet.BasRate, SPDet.MRPRate, "
                                                  "SPDet.Disc2Rate, SPDet.Disc2Val"),
                                   prdId, newId, oldId, date, docIds, gdnId, locId);
    if (rs.EOF_())
        return 0;
    const auto lineUnit = std::int16_t(rs[0].toInt());
    const double rate = rs[1].toDouble(), basRate = rs[2].toDouble(), mrp = rs[3].toDouble(),
                 stockist = rs[4].toDouble(), retail = rs[5].toDouble();
    rs.Close();

    double value = 0;
    if (which == 2 || (which == 1 && party == 0))
        value = mrp;
    else if (which == 1 && party == company)
        return unitId == lineUnit ? rate : GetCnvRate(newId, prdId, 0, int(unitId), 1, basRate);
    else if (which == 1 && party == 2)
        value = stockist;
    else if (which == 1 && party == 3)
        value = retail;
    else
        return 0;
    if (unitId != lineUnit) {
        value = GetCnvRate(newId, prdId, int(lineUnit), 0, 1, value);
        value = GetCnvRate(newId, prdId, 0, int(unitId), 1, value);
    }
    return value;
}

int GetPartyType(db::Connection& cnMaster, std::int32_t actId)
{
    int level = 0;
    if (const auto err = Attempt([&] {
            level = LevelOf(
                GetScalarOrThrow(cnMaster, QStringLiteral("Select MWLL from ActDet where ActId = ?"), {actId}).toString());
        }))
        ShowCodedInfoBox(QStringLiteral("(Party Type) "), *err);
    return level;
}

int PartyTypeOf(const QString& mwll)
{
    return LevelOf(mwll);
}

int GetCompPartyType(db::Connection& cnSystem, int)
{
    int level = 0;
    if (const auto err = Attempt([&] {
            const QString options = GetScalarOrThrow(cnSystem, QStringLiteral("Select NewRes1 from NewMst where NewId = ?"),
                                                     {App::state().intNewId})
                                        .toString();
            level = LevelOf(options.mid(9, 1));
        }))
        ShowCodedInfoBox(QStringLiteral("(Party Type) "), *err);
    return level;
}

QString ShowLstSal(std::int32_t prdId, std::int32_t customerId, db::Connection& cnYear, const QDate& date)
{
    const QString notFound = QStringLiteral("Not found last sales of this product to this party.");
    AppState& s = App::state();
    QString text = notFound;
    const auto err = Attempt([&] {
        auto rs = cnYear.OpenRecordset(
            QStringLiteral("Select SPDet.Qty, SPDet.Rate, SP.DocPref, SP.DocNo, SP.DocDate from SP cross join SPDet on "
                           "SPDet.SPId = SP.SPId where SP.CNTId = ? And SPDet.PrdId = ? And SP.DocId = ? And "
                           "SP.NewId = ? And SP.OldId = ? And SP.DocDate < ? "
                           "order by SP.DocDate desc, SP.SPId desc, SPDet.SPDetId limit 1"),
            {customerId, prdId, doc::kWholesale, s.intNewId, s.intOldId, stock::DayAfter(date)});
        if (rs.EOF_())
            return;
        const db::Value qty = rs[0], rate = rs[1], pref = rs[2], no = rs[3], day = rs[4];
        rs.Close();
        const QString name =
            GetScalarOrThrow(s.cnMaster, QStringLiteral("Select PrdName from PrdMst where PrdId = ?"), {prdId}).toString();
        text = QStringLiteral("Last sales of ") + name + QStringLiteral(" Qty: ") + qty.toString() +
               QStringLiteral(", Rate: ") + rate.toString() + QStringLiteral(", Doc.No.") + pref.toString().trimmed() +
               no.toString() + QStringLiteral(", Date: ") + day.toDate().toString(QStringLiteral("dd-MMM-yyyy"));
    });
    if (err)
        ui::MsgBox(QStringLiteral("ShowLstSal ") + QString::number(err->number) + QLatin1Char(' ') + err->description,
                   ui::vbInformation, QStringLiteral("Informatin Message"));
    return text;
}

} // namespace lib
