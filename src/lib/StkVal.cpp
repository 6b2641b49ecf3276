#include "lib/StkVal.h"

#include "lib/AppState.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "lib/MdlStock.h"
#include "lib/PrdRate.h"
#include "lib/SqlLists.h"
#include "lib/StockSums.h"
#include "lib/UnitCnv.h"
#include "platform/db/EngineRows.h"
#include "platform/ui/MsgBox.h"

#include <QProgressBar>
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_set>
#include <unordered_map>

namespace lib {

namespace stock {

QString DocLinesWhere(db::Params& params, std::int16_t newId, std::int16_t oldId, const QDate& date,
                      const QString& docIds, std::int16_t gdnId, std::int16_t locId)
{
    QString where = QStringLiteral(" where SP.NewId = ? And SP.OldId = ? And SP.DocDate < ? And SP.DocId In (") +
                    IdListForSql(docIds, QStringLiteral("the rate")) + QLatin1Char(')');
    params.insert(params.end(), {newId, oldId, DayAfter(date)});
    AddIdFilter(where, params, "SP.LocId", locId);
    AddIdFilter(where, params, "SPDet.PGdnId", gdnId);
    return where;
}

db::Recordset LatestDocLine(db::Connection& cn, const QString& columns, std::int32_t prdId, std::int16_t newId,
                            std::int16_t oldId, const QDate& date, const QString& docIds, std::int16_t gdnId,
                            std::int16_t locId)
{
    db::Params params;
    const QString where = DocLinesWhere(params, newId, oldId, date, docIds, gdnId, locId);
    params.emplace_back(prdId);
    return cn.OpenRecordset(QStringLiteral("Select ") + columns +
                                QStringLiteral(" from SPDet cross join SP on SP.SPId = SPDet.SPId") + where +
                                QStringLiteral(" And SPDet.PrdId = ? order by ") +
                                QString::fromLatin1(kLatestLineFirst) + QStringLiteral(" limit 1"),
                            params);
}

std::unordered_map<std::int32_t, std::vector<db::Value>> LatestDocLines(db::Connection& cn, const QString& columns,
                                                                         const std::unordered_set<std::int32_t>& wanted,
                                                                         std::int16_t newId, std::int16_t oldId,
                                                                         const QDate& date, const QString& docIds,
                                                                         std::int16_t gdnId, std::int16_t locId)
{
    std::unordered_map<std::int32_t, std::vector<db::Value>> lines;
    if (wanted.empty())
        return lines;
    db::Params params;
    const QString where = DocLinesWhere(params, newId, oldId, date, docIds, gdnId, locId);
    auto rs = cn.OpenRecordset(QStringLiteral("Select SPDet.PrdId, ") + columns +
                                   QStringLiteral(" from SP cross join SPDet on SPDet.SPId = SP.SPId") + where +
                                   QStringLiteral(" order by ") + QString::fromLatin1(kLatestLineFirst),
                               params);
    for (; !rs.EOF_() && lines.size() < wanted.size(); rs.MoveNext()) {
        const auto prdId = std::int32_t(rs[0].toInt());
        if (wanted.count(prdId) == 0)
            continue;
        const auto [it, first] = lines.try_emplace(prdId);
        if (!first)
            continue;
        const std::vector<db::Value>& cells = rs.Row();
        it->second.assign(cells.begin() + 1, cells.end());
    }
    return lines;
}

} // namespace stock

namespace {

// The rates of a document line that the valuation reads.
struct LineRates {
    std::int16_t unitId = 0;
    double rate = 0;
    double basRate = 0;
};

using Lines = std::unordered_map<std::int32_t, LineRates>;

// The latest line (by DocDate, SPId, then line) of the document types on or before the date
// of one product.
Lines LatestLine(db::Connection& cn, std::int16_t newId, std::int16_t oldId, const QDate& date, const QString& docIds,
                 std::int16_t gdnId, std::int16_t locId, std::int32_t prdId)
{
    Lines lines;
    auto rs = stock::LatestDocLine(cn, QStringLiteral("SPDet.PrdId, SPDet.UnitId, SPDet.Rate, SPDet.BasRate"), prdId,
                                   newId, oldId, date, docIds, gdnId, locId);
    if (!rs.EOF_())
        lines[prdId] = {std::int16_t(rs[1].toInt()), rs[2].toDouble(), rs[3].toDouble()};
    return lines;
}

// The same of each product of `wanted` at once: the lines are read latest first (the index of
// the year's documents by date and type read backwards, each day's documents ordered among
// themselves, not the year's lines sorted first; no document row read for its type), the first
// line of a product is its latest, and the read stops once every product wanted has its line,
// which in a shop that buys every month is within the last weeks of the year. For rates in the
// base unit alone (baseUnit) a line's rate is read as RateInUnit takes it for the base unit, its
// Rate when the line is in that unit, else its BasRate: one column for each day's ordering to
// carry rather than three.
Lines LatestLines(db::Connection& cn, std::int16_t newId, std::int16_t oldId, const QDate& date, const QString& docIds,
                  std::int16_t gdnId, std::int16_t locId, const std::unordered_set<std::int32_t>& wanted,
                  bool baseUnit)
{
    Lines lines;
    const QString columns =
        baseUnit ? QStringLiteral("case when ifnull(SPDet.UnitId, 0) = 0 then SPDet.Rate else SPDet.BasRate end")
                 : QStringLiteral("SPDet.UnitId, SPDet.Rate, SPDet.BasRate");
    for (const auto& [prdId, row] :
         stock::LatestDocLines(cn, columns, wanted, newId, oldId, date, docIds, gdnId, locId))
        lines.emplace(prdId, baseUnit ? LineRates{0, row[0].toDouble(), row[0].toDouble()}
                                      : LineRates{std::int16_t(row[0].toInt()), row[1].toDouble(), row[2].toDouble()});
    return lines;
}

// The first opening-stock row of each product (GetOpStkRate's row), by product: the rows read
// in their stored order, which is the order asked (by the company and year's index they would
// be found in the table one by one and sorted).
Lines FirstOpeningRows(db::Connection& cn, std::int16_t newId, std::int16_t oldId)
{
    Lines rows;
    auto rs = cn.OpenRecordset(QStringLiteral("Select PrdId, UnitId, Rate, BasRate from OpStk not indexed where NewId = ? And "
                                              "OldId = ? And DocId In (%1) order by OpStkId")
                                   .arg(QLatin1String(doc::kOpeningRateDocIds)),
                               {newId, oldId});
    for (; !rs.EOF_(); rs.MoveNext())
        rows.try_emplace(std::int32_t(rs[0].toInt()),
                         LineRates{std::int16_t(rs[1].toInt()), rs[2].toDouble(), rs[3].toDouble()});
    return rows;
}

// A line's rate per the unit asked for: its Rate in its own unit, converted to another unit,
// or its BasRate for the base unit.
double RateInUnit(const LineRates& line, std::int16_t newId, std::int32_t prdId, std::int16_t unitId)
{
    if (line.unitId == unitId)
        return line.rate;
    if (unitId != 0)
        return GetCnvRate(newId, prdId, int(line.unitId), int(unitId), 1, line.rate);
    return line.basRate;
}

double TnsRate(db::Connection& cn, std::int16_t newId, std::int16_t oldId, const QDate& date, std::int32_t prdId,
               const QString& docIds, std::int16_t gdnId, std::int16_t locId, std::int16_t unitId)
{
    return ReadPart(OnFail::ShowBox, QStringLiteral("PrdCurRateNo"), 0.0, [&] {
        const auto lines = LatestLine(cn, newId, oldId, date, docIds, gdnId, locId, prdId);
        const auto it = lines.find(prdId);
        return it == lines.end() ? 0.0 : RateInUnit(it->second, newId, prdId, unitId);
    });
}

// The fallbacks of methods 1, 3 and 5: the opening-stock rate, then the latest type-147 rate.
double FallbackRate(db::Connection& cnYear, std::int16_t newId, std::int16_t oldId, const QDate& date,
                    std::int32_t prdId, std::int16_t gdnId, std::int16_t locId, std::int16_t unitId)
{
    double rate = GetOpStkRate(newId, oldId, prdId, unitId);
    if (rate == 0)
        rate = TnsRate(cnYear, newId, oldId, date, prdId, QString::fromLatin1(kValSpecialDocIds), gdnId, locId, unitId);
    return rate;
}

struct Product {
    std::int32_t id = 0;
    std::int16_t unit2 = 0;
    std::int16_t unit3 = 0;
};

} // namespace

double PrdCurRateNo(db::Connection& cn, std::int16_t newId, std::int16_t oldId, const QDate& date, std::int32_t prdId,
                    const QString& docIds, const QString& source, const QString& kind, std::int16_t gdnId,
                    std::int16_t locId, std::int16_t unitId)
{
    const QString src = source.trimmed().toUpper();
    if (src == QLatin1String("TNS"))
        return TnsRate(cn, newId, oldId, date, prdId, docIds, gdnId, locId, unitId);
    if (src == QLatin1String("MST")) {
        const QString k = kind.trimmed().toUpper();
        const std::int32_t rateKind = k == QLatin1String("PUR") ? kPurRate : k == QLatin1String("SAL") ? kSalRate : 0;
        return GetGenRate(cn, date, prdId, unitId, rateKind, newId, QStringLiteral("PrdCurRateNo"));
    }
    ui::MsgBox(QStringLiteral("Enter parameters properly."), ui::vbInformation, QStringLiteral("Validation Message"));
    return 0;
}

std::unordered_map<std::int64_t, double> TnsBaseRatesByGodownOrThrow(db::Connection& cn, std::int16_t newId,
                                                                    std::int16_t oldId, const QDate& date,
                                                                    const QString& docIds, std::int16_t locId)
{
    // The lines are read as they come, each key keeping its latest line as they pass (latest
    // day, latest document, last line: kLatestLineFirst's order); sorting them all first costs
    // more than the read. The documents come by the type index, each type's in the order they
    // were written (their date is not matched on its index), so each document's lines follow
    // the last document's in the lines' index and table, and documents of other types are not
    // passed over: in date order every document and its lines are a look-up somewhere in the
    // whole year, which costs more once the year is larger than the page cache. A line's rate
    // is read in the base unit as RateInUnit takes it (its Rate when the line is in the base
    // unit, else its BasRate), and the lines are read straight from the engine, the day
    // compared as its stored text: a year's purchase lines are half its lines.
    struct Latest {
        std::string day;
        std::int64_t spId = 0, spDetId = 0;
        double rate = 0;
        std::int64_t key = 0;   // GodownProductKey
    };
    std::vector<Latest> latest;
    // Each godown and product's place in `latest` + 1, by a table over the product ids, one a
    // godown (a hash look-up per line costs as much as the line's read); other ids by a map.
    constexpr std::int32_t kTable = 1 << 22;
    std::vector<std::pair<std::int16_t, std::vector<std::int32_t>>> godowns;
    std::size_t lastGodown = 0;
    std::unordered_map<std::int64_t, std::int32_t> far;
    const auto placeOf = [&](std::int16_t gdnId, std::int32_t prdId) -> std::int32_t& {
        if (prdId < 0 || prdId >= kTable)
            return far[GodownProductKey(gdnId, prdId)];
        if (lastGodown >= godowns.size() || godowns[lastGodown].first != gdnId) {
            lastGodown = 0;
            while (lastGodown < godowns.size() && godowns[lastGodown].first != gdnId)
                ++lastGodown;
            if (lastGodown == godowns.size())
                godowns.emplace_back(gdnId, std::vector<std::int32_t>());
        }
        std::vector<std::int32_t>& table = godowns[lastGodown].second;
        if (std::size_t(prdId) >= table.size())
            table.resize(std::max<std::size_t>(std::size_t(prdId) + 1, table.size() * 2), 0);
        return table[std::size_t(prdId)];
    };
    db::Params params{newId, oldId, stock::DayAfter(date)};
    QString where = QStringLiteral(" where SP.NewId = ? And SP.OldId = ? And +SP.DocDate < ? And SP.DocId In (") +
                    IdListForSql(docIds, QStringLiteral("the rate")) + QLatin1Char(')');
    stock::AddIdFilter(where, params, "SP.LocId", locId);
    for (db::EngineRows rows(cn,
                             QStringLiteral("Select SPDet.PrdId, SPDet.PGdnId, case when ifnull(SPDet.UnitId, 0) = 0 "
                                            "then SPDet.Rate else SPDet.BasRate end, SP.DocDate, SP.SPId, SPDet.SPDetId "
                                            "from SP cross join SPDet on SPDet.SPId = SP.SPId") +
                                 where,
                             params);
         rows.Next();) {
        const std::int16_t gdnId = std::int16_t(rows.Int(1));
        const std::int32_t prdId = std::int32_t(rows.Int(0));
        std::int32_t& place = placeOf(gdnId, prdId);
        const std::string_view day = rows.Text(3);
        const std::int64_t spId = rows.Int(4), spDetId = rows.Int(5);
        if (place == 0) {
            latest.push_back({std::string(), 0, 0, 0, GodownProductKey(gdnId, prdId)});
            place = std::int32_t(latest.size());
        } else {
            const Latest& l = latest[std::size_t(place - 1)];
            const int byDay = day.compare(l.day);
            if (byDay < 0 || (byDay == 0 && std::tie(spId, spDetId) <= std::tie(l.spId, l.spDetId)))
                continue;
        }
        Latest& l = latest[std::size_t(place - 1)];
        l.day.assign(day);
        l.spId = spId;
        l.spDetId = spDetId;
        l.rate = rows.Real(2);
    }
    std::unordered_map<std::int64_t, double> rates;
    rates.reserve(latest.size());
    for (const Latest& l : latest)
        rates.emplace(l.key, l.rate);
    return rates;
}

std::unordered_map<std::int32_t, double> OpeningBaseRatesOrThrow(db::Connection& cn, std::int16_t newId,
                                                                 std::int16_t oldId)
{
    // FirstOpeningRows' rows, the base rate alone, read straight from the engine.
    std::unordered_map<std::int32_t, double> rates;
    for (db::EngineRows rows(cn,
                             QStringLiteral("Select PrdId, BasRate from OpStk not indexed where NewId = ? And OldId = ? "
                                            "And DocId In (%1) order by OpStkId")
                                 .arg(QLatin1String(doc::kOpeningRateDocIds)),
                             {newId, oldId});
         rows.Next();)
        rates.try_emplace(std::int32_t(rows.Int(0)), rows.Real(1));
    return rates;
}

double LstRvsRate(const QDate& date, std::int32_t prdId, const QString& docIds, std::int16_t gdnId,
                  std::int16_t locId, std::int16_t unitId)
{
    AppState& s = App::state();
    double rate = 0;   // the line's rate per unit before the footer, the answer when q is 0
    double answer = 0;
    const auto err = Attempt([&] {
        auto rs = stock::LatestDocLine(s.cnYear,
                                       QStringLiteral("SPDet.Qty, SPDet.UnitId, SPDet.Rate, SPDet.BasQty, SPDet.BasRate, "
                                                      "SPDet.Disc1Rate, SPDet.Disc1Val, SPDet.Disc3Rate, SPDet.Disc3Val, "
                                                      "SP.DiscRate, SP.STaxRate, SP.AddOthRate, SP.LessOthRate"),
                                       prdId, s.intNewId, s.intOldId, date, docIds, gdnId, locId);
        if (rs.EOF_())
            return;
        const auto row = rs.ReadAll().front();
        const double lineQty = row[0].toDouble(), lineRate = row[2].toDouble();
        const auto lineUnit = std::int16_t(row[1].toInt());
        double q = 0, v = 0;
        if (lineUnit == unitId) {
            q = lineQty;
            rate = lineRate;
            v = lineQty * lineRate - row[6].toDouble() - row[8].toDouble();
        } else {
            if (unitId != 0) {
                q = GetCnvQty(s.intNewId, prdId, int(lineUnit), int(unitId), lineQty);
                rate = GetCnvRate(s.intNewId, prdId, int(lineUnit), int(unitId), 1, lineRate);
            } else {
                q = row[3].toDouble();
                rate = row[4].toDouble();
            }
            const double g = q * rate;
            v = g - g * row[5].toDouble() / 100 - g * row[7].toDouble() / 100;
        }
        answer = rate;
        if (q == 0)
            throw db::DbError(11, QStringLiteral("Division by zero"), 0, QString::fromUtf8(kLibErrSource));
        answer = (v - v * row[9].toDouble() / 100 + v * row[10].toDouble() / 100 + v * row[11].toDouble() / 100 -
                  v * row[12].toDouble() / 100) /
                 q;
    });
    if (err)
        ShowNamedInfoBox(QStringLiteral("LstRvsRate"), *err);
    return answer;
}

double GetOpStkRate(std::int16_t newId, std::int16_t oldId, std::int32_t prdId, std::int16_t unitId)
{
    return ReadPart(OnFail::ShowBox, QStringLiteral("GetOpStkRate"), 0.0, [&] {
        static const QString sql =
            QStringLiteral("Select UnitId, Rate, BasRate from OpStk where NewId = ? And OldId = ? And PrdId = ? And "
                           "DocId In (%1) order by OpStkId limit 1")
                .arg(QLatin1String(doc::kOpeningRateDocIds));
        auto rs = App::state().cnYear.OpenRecordset(sql, {newId, oldId, prdId});
        if (rs.EOF_())
            return 0.0;
        if (unitId == 0)
            return rs[2].toDouble();
        const int rowUnit = int(rs[0].toInt());
        const double rate = rs[1].toDouble();
        rs.Close();
        return GetCnvRate(newId, prdId, rowUnit, int(unitId), 1, rate);
    });
}

double GetLandingRate(const QDate& date, std::int32_t prdId, const QString& docIds, std::int16_t gdnId,
                      std::int16_t locId, std::int16_t unitId)
{
    AppState& s = App::state();
    double result = 0;
    const auto err = Attempt([&] {
        auto rs = stock::LatestDocLine(s.cnYear,
                                       QStringLiteral("SPDet.UnitId, SPDet.Rate, SPDet.BasRate, SPDet.Disc1Rate, "
                                                      "SP.DiscRate, SP.STaxRate, SP.AddOthRate, SP.LessOthRate"),
                                       prdId, s.intNewId, s.intOldId, date, docIds, gdnId, locId);
        if (rs.EOF_())
            return;
        const auto row = rs.ReadAll().front();
        const auto lineUnit = std::int16_t(row[0].toInt());
        double r = lineUnit == unitId ? row[1].toDouble()
                   : unitId == 0      ? row[2].toDouble()
                                      : GetCnvRate(s.intNewId, prdId, int(lineUnit), int(unitId), 1, row[1].toDouble());
        r -= r * row[3].toDouble() / 100;
        r -= r * row[4].toDouble() / 100;
        r += r * row[5].toDouble() / 100;
        r += r * row[6].toDouble() / 100;
        r -= r * row[7].toDouble() / 100;
        result = r;
    });
    if (err) {
        ShowCodedInfoBox(QStringLiteral("(Calculating landing rate) "), *err, ui::vbInformation,
                         QStringLiteral("Informative message"));
        return 0;
    }
    return result;
}

namespace {

// The rate of a product by the method, read for that product alone, before any fallback.
double MethodRate(db::Connection& cnMaster, db::Connection& cnYear, std::int16_t newId, std::int16_t oldId,
                  const QDate& date, int method, std::int32_t prdId, std::int16_t gdnId, std::int16_t locId,
                  std::int16_t unit)
{
    switch (method) {
    case 1:
        return TnsRate(cnYear, newId, oldId, date, prdId, QString::fromLatin1(kPurDocIds), gdnId, locId, unit);
    case 2:
        return TnsRate(cnYear, newId, oldId, date, prdId, QString::fromLatin1(kValSalDocIds), gdnId, locId, unit);
    case 3:
        return GetGenRate(cnMaster, date, prdId, unit, kPurRate, newId, QStringLiteral("PrdCurRateNo"));
    case 4:
        return GetGenRate(cnMaster, date, prdId, unit, kSalRate, newId, QStringLiteral("PrdCurRateNo"));
    case 5:
        return LstRvsRate(date, prdId, QString::fromLatin1(kPurDocIds), gdnId, locId, unit);
    default:
        return 0;
    }
}

bool FallsBack(int method)
{
    return method == 1 || method == 3 || method == 5;
}

// The same with the fallbacks of methods 1, 3 and 5.
double OneProductRate(db::Connection& cnMaster, db::Connection& cnYear, std::int16_t newId, std::int16_t oldId,
                      const QDate& date, int method, std::int32_t prdId, std::int16_t gdnId, std::int16_t locId,
                      std::int16_t unit)
{
    const double rate = MethodRate(cnMaster, cnYear, newId, oldId, date, method, prdId, gdnId, locId, unit);
    if (rate == 0 && FallsBack(method))
        return FallbackRate(cnYear, newId, oldId, date, prdId, gdnId, locId, unit);
    return rate;
}

std::int16_t UnitOf(const Product& p, int unitChoice)
{
    return unitChoice == 1 ? p.unit2 : unitChoice == 2 ? p.unit3 : std::int16_t(0);
}

} // namespace

PrdStkVal GetPrdStkVal(db::Connection& cnMaster, db::Connection& cnYear, const QDate& date, int method,
                       std::int32_t prdId, std::int16_t gdnId, std::int16_t locId, int unitChoice, std::int16_t costId,
                       const QString& posCode)
{
    AppState& s = App::state();
    const std::int16_t newId = s.intNewId, oldId = s.intOldId;
    PrdStkVal out;
    out.prdId = prdId;
    const auto product = ReadPart(OnFail::ShowBox, QStringLiteral("GetStkVal"), std::optional<Product>(), [&] {
        auto rs = cnMaster.OpenRecordset(
            QStringLiteral("Select PrdUnit1Id2, PrdUnit1Id3 from PrdMst where NewId = ? And PrdId = ?"), {newId, prdId});
        return rs.EOF_() ? std::optional<Product>()
                         : std::optional<Product>(Product{prdId, std::int16_t(rs[0].toInt()), std::int16_t(rs[1].toInt())});
    });
    if (!product)
        return out;
    const std::int16_t unit = UnitOf(*product, unitChoice);
    out.qty = GetPos(date, date, prdId, cnYear, posCode.trimmed().toUpper(), newId, oldId, gdnId, locId, unit, costId);
    if (out.qty > 0)
        out.rate = OneProductRate(cnMaster, cnYear, newId, oldId, date, method, prdId, gdnId, locId, unit);
    return out;
}

std::vector<PrdStkVal> GetStkVals(db::Connection& cnMaster, db::Connection& cnYear, const QDate& date, int method,
                                  std::int32_t grpId, std::int16_t gdnId, std::int16_t locId, int unitChoice,
                                  std::int16_t costId, const QString& posCode, QProgressBar* progress)
{
    const QString label = QStringLiteral("GetStkVal");
    AppState& s = App::state();
    const std::int16_t newId = s.intNewId, oldId = s.intOldId;
    const QString code = posCode.trimmed().toUpper();
    // Each product valued in its base unit (UnitOf 0) but for the second and third units: then
    // the products' units are not read, and the index of their names alone lists them.
    const bool baseUnit = unitChoice != 1 && unitChoice != 2;

    const std::vector<Product> products = ReadPart(OnFail::ShowBox, label, std::vector<Product>(), [&] {
        QString sql = baseUnit ? QStringLiteral("Select PrdId from PrdMst where NewId = ?")
                               : QStringLiteral("Select PrdId, PrdUnit1Id2, PrdUnit1Id3 from PrdMst where NewId = ?");
        db::Params params{newId};
        if (grpId != 0) {
            sql += QStringLiteral(" And PrdGrpId = ?");
            params.emplace_back(grpId);
        }
        std::vector<Product> read;
        auto rs = cnMaster.OpenRecordset(sql + QStringLiteral(" order by PrdName"), params);
        for (; !rs.EOF_(); rs.MoveNext())
            read.push_back(baseUnit ? Product{std::int32_t(rs[0].toInt())}
                                    : Product{std::int32_t(rs[0].toInt()), std::int16_t(rs[1].toInt()),
                                              std::int16_t(rs[2].toInt())});
        return read;
    });
    std::vector<PrdStkVal> out(products.size());
    if (products.empty())
        return out;
    if (progress) {
        progress->setMinimum(0);
        progress->setMaximum(int(products.size()));
        progress->setValue(0);
    }

    // The quantities of every product are read at once; a read that fails leaves each product
    // to its own reads.
    std::optional<stock::ProductNets> nets;
    if (code == QLatin1String("OP") || code == QLatin1String("CL"))
        nets = ReadPart(OnFail::ShowBox, label, std::optional<stock::ProductNets>(), [&] {
            return std::optional<stock::ProductNets>(
                stock::PositionsOrThrow(date, cnYear, code, newId, oldId, gdnId, locId, costId, unitChoice != 0));
        });
    const std::vector<stock::UnitNet> none;
    auto step = [&] {
        if (progress)
            progress->setValue(progress->value() + 1);
    };

    std::unordered_set<std::int32_t> stocked;
    for (std::size_t i = 0; i < products.size(); ++i) {
        const Product& p = products[i];
        out[i].prdId = p.id;
        if (nets) {
            const auto it = nets->find(p.id);
            out[i].qty = stock::NetIn(OnFail::ShowBox, it == nets->end() ? none : it->second, UnitOf(p, unitChoice),
                                      newId, p.id);
            if (out[i].qty > 0)
                stocked.insert(p.id);
        }
    }

    // Without the grouped quantities every product is read on its own.
    if (!nets) {
        for (std::size_t i = 0; i < products.size(); ++i) {
            const Product& p = products[i];
            step();
            const std::int16_t unit = UnitOf(p, unitChoice);
            out[i].qty = GetPos(date, date, p.id, cnYear, code, newId, oldId, gdnId, locId, unit, costId);
            if (out[i].qty > 0)
                out[i].rate = OneProductRate(cnMaster, cnYear, newId, oldId, date, method, p.id, gdnId, locId, unit);
        }
        return out;
    }

    // The latest document lines of the stocked products at once.
    std::optional<Lines> latest;
    if (method == 1 || method == 2) {
        const QString ids = QString::fromLatin1(method == 1 ? kPurDocIds : kValSalDocIds);
        latest = ReadPart(OnFail::ShowBox, label, std::optional<Lines>(), [&] {
            return std::optional<Lines>(
                LatestLines(cnYear, newId, oldId, date, ids, gdnId, locId, stocked, baseUnit));
        });
    }
    auto lineRate = [&](const std::optional<Lines>& lines, const Product& p, const char* ids) {
        if (lines) {
            const auto it = lines->find(p.id);
            return it == lines->end() ? 0.0 : RateInUnit(it->second, newId, p.id, UnitOf(p, unitChoice));
        }
        return TnsRate(cnYear, newId, oldId, date, p.id, QString::fromLatin1(ids), gdnId, locId, UnitOf(p, unitChoice));
    };

    for (std::size_t i = 0; i < products.size(); ++i) {
        const Product& p = products[i];
        step();
        const std::int16_t unit = UnitOf(p, unitChoice);
        if (out[i].qty <= 0)
            continue;
        // Methods 1 and 2 from the latest lines read at once, the others product by product.
        out[i].rate = method == 1   ? lineRate(latest, p, kPurDocIds)
                      : method == 2 ? lineRate(latest, p, kValSalDocIds)
                                    : MethodRate(cnMaster, cnYear, newId, oldId, date, method, p.id, gdnId, locId, unit);
    }

    // The fallbacks of the stocked products without a rate: their first opening rows read at
    // once, then the latest type-147 lines of those still without one.
    if (FallsBack(method)) {
        std::vector<std::size_t> unrated;
        for (std::size_t i = 0; i < products.size(); ++i)
            if (out[i].qty > 0 && out[i].rate == 0)
                unrated.push_back(i);
        if (!unrated.empty()) {
            const auto opening = ReadPart(OnFail::ShowBox, label, std::optional<Lines>(), [&] {
                return std::optional<Lines>(FirstOpeningRows(cnYear, newId, oldId));
            });
            std::unordered_set<std::int32_t> still;
            for (const std::size_t i : unrated) {
                const Product& p = products[i];
                const std::int16_t unit = UnitOf(p, unitChoice);
                double& rate = out[i].rate;
                if (!opening) {
                    rate = GetOpStkRate(newId, oldId, p.id, unit);
                } else if (const auto it = opening->find(p.id); it != opening->end()) {
                    const LineRates& row = it->second;
                    rate = unit == 0 ? row.basRate : GetCnvRate(newId, p.id, int(row.unitId), int(unit), 1, row.rate);
                }
                if (rate == 0)
                    still.insert(p.id);
            }
            const QString special = QString::fromLatin1(kValSpecialDocIds);
            const auto lines = still.empty() ? std::optional<Lines>(Lines())
                                             : ReadPart(OnFail::ShowBox, label, std::optional<Lines>(), [&] {
                                                   return std::optional<Lines>(
                                                       LatestLines(cnYear, newId, oldId, date, special, gdnId, locId,
                                                                   still, baseUnit));
                                               });
            for (const std::size_t i : unrated)
                if (out[i].rate == 0)
                    out[i].rate = lineRate(lines, products[i], kValSpecialDocIds);
        }
    }
    return out;
}

double GetStkVal(db::Connection& cnMaster, db::Connection& cnYear, const QDate& date, int method, std::int32_t grpId,
                 std::int16_t gdnId, std::int16_t locId, int unitChoice, std::int16_t costId, const QString& posCode,
                 QProgressBar* progress)
{
    AppState& s = App::state();
    const std::int16_t newId = s.intNewId, oldId = s.intOldId;
    if (posCode.trimmed().toUpper() == QLatin1String("OP") && date == s.dtYrFrDt && grpId == 0) {
        return ReadPart(OnFail::ShowBox, QStringLiteral("GetStkVal"), 0.0, [&] {
            QString sql = QStringLiteral("Select Sum(Qty * Rate) from OpStk where NewId = ? And OldId = ?");
            db::Params params{newId, oldId};
            if (gdnId != 0) {
                sql += QStringLiteral(" And GdnId = ?");
                params.emplace_back(gdnId);
            }
            if (costId != 0) {
                sql += QStringLiteral(" And CostId = ?");
                params.emplace_back(costId);
            }
            return GetScalarOrThrow(cnYear, sql, params).toDouble();
        });
    }
    double value = 0;
    for (const PrdStkVal& p :
         GetStkVals(cnMaster, cnYear, date, method, grpId, gdnId, locId, unitChoice, costId, posCode, progress))
        value += p.Value();
    return value;
}

} // namespace lib
