#include "lib/MdlStock.h"

#include "lib/AppState.h"
#include "lib/DocIds.h"
#include "lib/LibErrors.h"
#include "lib/SqlLists.h"
#include "lib/StkVal.h"
#include "lib/StockSums.h"
#include "lib/UnitCnv.h"
#include "platform/ui/MsgBox.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <unordered_map>

namespace lib {

namespace stock {

db::Value DayAfter(const QDate& date)
{
    return date.isValid() ? db::Value(date.addDays(1)) : db::Value();
}

db::Value DayOf(const QDate& date)
{
    return date.isValid() ? db::Value(date) : db::Value();
}

double SumPart(OnFail mode, db::Connection& cn, const QString& fromWhere, const db::Params& params,
               const QString& qtyCol, const QString& basCol, const QString& unitCol, std::int16_t unitId,
               std::int16_t newId, std::int32_t prdId)
{
    if (unitId == 0) {
        auto rs = cn.OpenRecordset(QStringLiteral("Select Sum(") + basCol + QStringLiteral(") ") + fromWhere, params);
        return rs.EOF_() ? 0.0 : rs[0].toDouble();
    }
    // Conversion is proportional, so each unit's total converts as its rows would one by one.
    auto rs = cn.OpenRecordset(QStringLiteral("Select ") + unitCol + QStringLiteral(", Sum(") + qtyCol +
                                   QStringLiteral(") ") + fromWhere + QStringLiteral(" Group By ") + unitCol,
                               params);
    const auto rows = rs.ReadAll();
    rs.Close();
    double total = 0;
    for (const auto& row : rows) {
        const std::int16_t rowUnit = std::int16_t(row[0].toInt());
        const double qty = row[1].toDouble();
        total += rowUnit == unitId ? qty : ConvertedQty(mode, newId, prdId, rowUnit, unitId, qty);
    }
    return total;
}

void AddIdFilter(QString& sql, db::Params& params, const char* column, std::int64_t id)
{
    if (id > 0) {
        sql += QStringLiteral(" And ") + QString::fromLatin1(column) + QStringLiteral(" = ?");
        params.emplace_back(id);
    }
}

unsigned AddIdParams(db::Params& params, std::initializer_list<std::int64_t> ids)
{
    unsigned filters = 0, bit = 1;
    for (const std::int64_t id : ids) {
        if (id > 0) {
            params.emplace_back(id);
            filters |= bit;
        }
        bit <<= 1;
    }
    return filters;
}

QString IdFilterText(unsigned filters, std::initializer_list<const char*> columns)
{
    QString sql;
    unsigned bit = 1;
    for (const char* column : columns) {
        if (filters & bit)
            sql += QStringLiteral(" And ") + QString::fromLatin1(column) + QStringLiteral(" = ?");
        bit <<= 1;
    }
    return sql;
}

double ConvertedQty(OnFail mode, std::int16_t newId, std::int32_t prdId, std::int16_t fromUnit, std::int16_t toUnit,
                    double qty)
{
    return mode == OnFail::Throw ? GetCnvQtyOrThrow(newId, prdId, fromUnit, toUnit, qty)
                                 : GetCnvQty(newId, prdId, int(fromUnit), int(toUnit), qty);
}

} // namespace stock

namespace {

// The product's lines lead (a cross join keeps that order): they are a few hundred in a year
// however large the year, where the vouchers of the year grow with it.
const QString kLineFrom = QStringLiteral(
    "from SF2 cross join SF1 on SF1.SF1Id = SF2.SF1Id where SF2.PrdId = ? And SF1.NewId = ? And SF1.OldId = ?");

// Godown, location and cost-centre conditions of stock-voucher lines.
void AddLineFilters(QString& sql, db::Params& params, std::int16_t gdnId, std::int16_t locId, std::int16_t costId)
{
    stock::AddIdFilter(sql, params, "SF2.PGdnId", gdnId);
    stock::AddIdFilter(sql, params, "SF1.LocId", locId);
    stock::AddIdFilter(sql, params, "SF1.CostId", costId);
}

// Godown, location and cost-centre conditions of opening rows.
void AddOpeningFilters(QString& sql, db::Params& params, std::int16_t gdnId, std::int16_t locId, std::int16_t costId)
{
    stock::AddIdFilter(sql, params, "GdnId", gdnId);
    stock::AddIdFilter(sql, params, "LocId", locId);
    stock::AddIdFilter(sql, params, "CostId", costId);
}

double LineSum(OnFail mode, db::Connection& cn, const QString& sql, const db::Params& params, std::int16_t unitId,
               std::int16_t newId, std::int32_t prdId)
{
    return stock::SumPart(mode, cn, sql, params, QStringLiteral("SF2.Qty"), QStringLiteral("SF2.BasQty"),
                          QStringLiteral("SF2.UnitId"), unitId, newId, prdId);
}

db::DbError NoTypeCondition(const QString& what)
{
    return db::DbError(db::ErrNo::Command, what, 0, QString::fromUtf8(kLibErrSource));
}

// DocIds of the catalogue rows whose trimmed, upper-cased DocType is one of the codes.
QString CatalogueIds(const QStringList& codes)
{
    if (codes.isEmpty())
        return QString();
    auto rs = App::state().cnDatSet.OpenRecordset(
        QStringLiteral("Select DocId from DocIdDef where Trim(Ucase(DocType)) IN (") + Placeholders(codes.size()) +
            QStringLiteral(") order by DocId"),
        CodeParams(codes));
    std::vector<std::int64_t> ids;
    for (; !rs.EOF_(); rs.MoveNext())
        ids.push_back(rs[0].toInt());
    return JoinIds(ids);
}

// Lines of a period over a list of document types (digits and commas).
double PeriodSum(OnFail mode, db::Connection& cn, const QDate& from, const QDate& to, std::int32_t prdId, std::int16_t newId,
                 std::int16_t oldId, const QString& idList, std::int16_t gdnId, std::int16_t locId,
                 std::int16_t unitId)
{
    QString sql = kLineFrom + QStringLiteral(" And SF1.DocDate >= ? And SF1.DocDate < ? And SF1.DocId IN (") +
                  idList + QStringLiteral(")");
    db::Params params{prdId, newId, oldId, stock::DayOf(from), stock::DayAfter(to)};
    AddLineFilters(sql, params, gdnId, locId, 0);
    return LineSum(mode, cn, sql, params, unitId, newId, prdId);
}

// The select list that sums qty over the undated type-147 lines and the in- and out-lines
// dated before `before` (one column each; NULL for a list that is empty).
QString LineColumns(const QString& qty, const QString& inIds, const QString& outIds, const db::Value& before,
                    db::Params& params)
{
    auto dated = [&](const QString& ids) {
        if (ids.isEmpty())
            return QStringLiteral("NULL");
        params.push_back(before);
        return QStringLiteral("Sum(case when SF1.DocDate < ? And SF1.DocId IN (") + ids + QStringLiteral(") then ") +
               qty + QStringLiteral(" end)");
    };
    QString cols = QStringLiteral("Sum(case when SF1.DocId = ") + QString::number(doc::kStockAtAllDates) +
                   QStringLiteral(" then ") + qty + QStringLiteral(" end), ");
    cols += dated(inIds) + QStringLiteral(", ");
    cols += dated(outIds);
    return cols;
}

double Position(OnFail mode, const QDate& opDate, const QDate& clDate, std::int32_t prdId, db::Connection& cn,
                const QString& posCode, std::int16_t newId, std::int16_t oldId, std::int16_t gdnId, std::int16_t locId,
                std::int16_t unitId, std::int16_t costId)
{
    const QString label = QStringLiteral("GetPos");
    const AppState& s = App::state();

    const double opening = ReadPart(mode, label, 0.0, [&] {
        QString sql = QStringLiteral("from OpStk where PrdId = ? And NewId = ? And OldId = ?");
        db::Params params{prdId, newId, oldId};
        AddOpeningFilters(sql, params, gdnId, locId, costId);
        return stock::SumPart(mode, cn, sql, params, QStringLiteral("Qty"), QStringLiteral("BasQty"),
                              QStringLiteral("UnitId"), unitId, newId, prdId);
    });

    // The in and out parts need a date condition and their lists; a part that has neither is
    // reported and left out, as a query that cannot run would be.
    const QString code = posCode.toUpper();
    db::Value before;
    if (code == QLatin1String("OP"))
        before = stock::DayOf(opDate);
    else if (code == QLatin1String("CL"))
        before = stock::DayAfter(clDate);
    auto listOf = [&](const QString& list, const QString& what) {
        return ReadPart(mode, label, QString(), [&] {
            if (code != QLatin1String("OP") && code != QLatin1String("CL"))
                throw NoTypeCondition(QStringLiteral("Position code '") + posCode +
                                      QStringLiteral("' is neither OP nor CL."));
            return IdListForSql(list, what);
        });
    };
    const QString inIds = listOf(s.strInDocIds, QStringLiteral("stock received"));
    const QString outIds = listOf(s.strOutDocIds, QStringLiteral("stock issued"));

    // The undated type-147 lines and the dated in- and out-lines, summed in one pass over the
    // product's lines.
    const QString qty = unitId == 0 ? QStringLiteral("SF2.BasQty") : QStringLiteral("SF2.Qty");
    db::Params params;
    QString sql = QStringLiteral("Select ") + (unitId == 0 ? QString() : QStringLiteral("SF2.UnitId, ")) +
                  LineColumns(qty, inIds, outIds, before, params) + QLatin1Char(' ') + kLineFrom;
    params.insert(params.end(), {prdId, newId, oldId});
    AddLineFilters(sql, params, gdnId, locId, costId);
    if (!before.isNull()) {
        // A line dated from `before` on counts only as an undated type: the others are passed
        // over before their sums (a busy product's opening early in the year skips most).
        sql += QStringLiteral(" And (SF1.DocId = ") + QString::number(doc::kStockAtAllDates) +
               QStringLiteral(" Or SF1.DocDate < ?)");
        params.push_back(before);
    }
    if (unitId != 0)
        sql += QStringLiteral(" Group By SF2.UnitId");

    const double lines = ReadPart(mode, label, 0.0, [&] {
        auto rs = cn.OpenRecordset(sql, params);
        const auto rows = rs.ReadAll();
        rs.Close();
        double total = 0;
        const int first = unitId == 0 ? 0 : 1;
        for (const auto& row : rows) {
            const double net = row[first].toDouble() + row[first + 1].toDouble() - row[first + 2].toDouble();
            const std::int16_t rowUnit = std::int16_t(first ? row[0].toInt() : 0);
            total += unitId == 0 || rowUnit == unitId ? net : stock::ConvertedQty(mode, newId, prdId, rowUnit, unitId, net);
        }
        return total;
    });
    return opening + lines;
}

double ReclssQty(OnFail mode, const QDate& from, const QDate& to, std::int32_t prdId, db::Connection& cn,
                 const QString& cls, std::int16_t newId, std::int16_t oldId, std::int16_t gdnId, std::int16_t locId,
                 std::int16_t unitId)
{
    return ReadPart(mode, QStringLiteral("P_ReclssQty"), 0.0, [&] {
        const AppState& s = App::state();
        const QString c = cls.trimmed().toUpper();
        QString list;
        if (c == QLatin1String("REC") || c == QLatin1String("STKIN"))
            list = s.strInDocIds;
        else if (c == QLatin1String("ISS") || c == QLatin1String("STKOUT"))
            list = s.strOutDocIds;
        else {
            static const std::pair<const char*, const char*> kClasses[] = {
                {"PUR", "PURC"}, {"GRN", "MRNS"}, {"SRET", "SLRT"}, {"SAL", "SALE"}, {"DC", "DLCH"}, {"PRET", "PRRT"}};
            bool known = false;
            for (const auto& [name, type] : kClasses) {
                if (c == QLatin1String(name)) {
                    list = CatalogueIds({QString::fromLatin1(type)});
                    known = true;
                }
            }
            if (!known)
                throw NoTypeCondition(QStringLiteral("Unknown movement class '") + cls + QStringLiteral("'."));
        }
        const QString ids = IdListForSql(list, QStringLiteral("the movement class ") + c);
        return PeriodSum(mode, cn, from, to, prdId, newId, oldId, ids, gdnId, locId, unitId);
    });
}

double ReclssType(OnFail mode, const QDate& from, const QDate& to, std::int32_t prdId, db::Connection& cn,
                  std::int16_t newId, std::int16_t oldId, const QString& typeList, std::int16_t gdnId,
                  std::int16_t locId, std::int16_t unitId)
{
    return ReadPart(mode, QStringLiteral("P_ReclssType"), 0.0, [&] {
        const AppState& s = App::state();
        QString ids;
        if (typeList == QLatin1String("IN"))
            ids = IdListForSql(s.strInDocIds, QStringLiteral("stock received"));
        else if (typeList == QLatin1String("OUT"))
            ids = IdListForSql(s.strOutDocIds, QStringLiteral("stock issued"));
        else {
            ids = CatalogueIds(QuotedCodes(typeList));
            if (ids.isEmpty())
                return 0.0;   // no catalogue row carries these codes
        }
        return PeriodSum(mode, cn, from, to, prdId, newId, oldId, ids, gdnId, locId, unitId);
    });
}

} // namespace

double GetPos(const QDate& opDate, const QDate& clDate, std::int32_t prdId, db::Connection& cn, const QString& posCode,
              std::int16_t newId, std::int16_t oldId, std::int16_t gdnId, std::int16_t locId, std::int16_t unitId,
              std::int16_t costId, std::int16_t)
{
    return Position(OnFail::ShowBox, opDate, clDate, prdId, cn, posCode, newId, oldId, gdnId, locId, unitId, costId);
}

double GetPosOrThrow(const QDate& opDate, const QDate& clDate, std::int32_t prdId, db::Connection& cn,
                     const QString& posCode, std::int16_t newId, std::int16_t oldId, std::int16_t gdnId,
                     std::int16_t locId, std::int16_t unitId, std::int16_t costId)
{
    return Position(OnFail::Throw, opDate, clDate, prdId, cn, posCode, newId, oldId, gdnId, locId, unitId, costId);
}

double P_ReclssQty(const QDate& from, const QDate& to, std::int32_t prdId, db::Connection& cn, const QString& cls,
                   std::int16_t newId, std::int16_t oldId, std::int16_t gdnId, std::int16_t locId,
                   std::int16_t unitId)
{
    return ReclssQty(OnFail::ShowBox, from, to, prdId, cn, cls, newId, oldId, gdnId, locId, unitId);
}

double P_ReclssQtyOrThrow(const QDate& from, const QDate& to, std::int32_t prdId, db::Connection& cn,
                          const QString& cls, std::int16_t newId, std::int16_t oldId, std::int16_t gdnId,
                          std::int16_t locId, std::int16_t unitId)
{
    return ReclssQty(OnFail::Throw, from, to, prdId, cn, cls, newId, oldId, gdnId, locId, unitId);
}

double P_ReclssType(const QDate& from, const QDate& to, std::int32_t prdId, db::Connection& cn, std::int16_t newId,
                    std::int16_t oldId, const QString& typeList, std::int16_t gdnId, std::int16_t locId,
                    std::int16_t unitId)
{
    return ReclssType(OnFail::ShowBox, from, to, prdId, cn, newId, oldId, typeList, gdnId, locId, unitId);
}

double P_ReclssTypeOrThrow(const QDate& from, const QDate& to, std::int32_t prdId, db::Connection& cn,
                           std::int16_t newId, std::int16_t oldId, const QString& typeList, std::int16_t gdnId,
                           std::int16_t locId, std::int16_t unitId)
{
    return ReclssType(OnFail::Throw, from, to, prdId, cn, newId, oldId, typeList, gdnId, locId, unitId);
}

void UpdStkBal(std::int32_t, const QDate&, std::int16_t, std::int16_t, std::int16_t, std::int16_t, std::int16_t,
               const QString&, db::Connection&, double, const QString&)
{
}

bool AllowNegStk(db::Connection& cnSystem, std::int16_t newId, double stock, double qtyIn, double qtyOut)
{
    QString option;
    try {
        auto rs = cnSystem.OpenRecordset(QStringLiteral("Select NewRes1 from NewMst where NewId = ?"), {newId});
        if (!rs.EOF_())
            option = rs[0].toString().mid(7, 1);
    } catch (const std::exception& e) {
        ShowNamedInfoBox(QStringLiteral("Allow Negative PrdStock"), LibError::From(e));
    }
    if (stock + qtyIn - qtyOut >= 0)
        return true;
    if (option == QLatin1String("1") || option == QLatin1String("0")) {
        ui::MsgBox(QStringLiteral("Product Stock is going negative."), ui::vbExclamation, QStringLiteral("Message"));
        return option == QLatin1String("0");
    }
    return false;
}

namespace stock {

namespace {

// The types of a list ("92,94,99", known to be one) as a set indexed by type.
std::vector<bool> TypeSet(const QString& ids)
{
    std::vector<bool> set;
    for (const QString& id : ids.split(QLatin1Char(','))) {
        const int n = id.trimmed().toInt();
        if (n < 0)
            continue;
        if (std::size_t(n) >= set.size())
            set.resize(std::size_t(n) + 1);
        set[std::size_t(n)] = true;
    }
    return set;
}

} // namespace

namespace {

// What one pass over the year's lines sums: for each bound, the three parts of a position
// before it (type 147 at every date; the in-lines and the out-lines dated before it); for each
// type set, the lines of that type dated in the period. Without bounds the lines outside the
// period are left out by the query.
struct LinePass {
    std::vector<db::Value> bounds;
    std::vector<std::vector<bool>> sets;
    db::Value from, after;   // the period: from its first day to before `after`
    // One bound early in the year (an opening position): only the lines dated before it and
    // those of type 147 are read, by the date and type indexes, not every line of the year.
    bool early = false;
};

// The sums of a product's unit (in a godown): 3 per bound, then one per set, in base units
// and, when the pass reads units, in the unit itself, kept side by side in one array.
struct KeySums {
    std::int32_t prdId = 0;
    std::int16_t unitId = 0, gdnId = 0;
    std::int32_t next = 0;      // the product's next key + 1 in the same godown (another unit), 0 none
};
struct LineSums {
    std::vector<KeySums> keys;   // in the order first met
    std::vector<double> data;    // each key's `width` sums in base units, then with inUnits `width` in its unit
    std::size_t width = 0;
    bool inUnits = true;
    // The sums of each key take the same room: key i's first is at i * Room().
    std::size_t Room() const { return (inUnits ? 2 : 1) * width; }
    // Sum i of key `key`, in base units and in the key's unit.
    double Bas(std::size_t key, std::size_t i) const { return data[key * Room() + i]; }
    double Qty(std::size_t key, std::size_t i) const { return inUnits ? data[key * Room() + width + i] : 0.0; }

    // The key of the product's unit in the godown, added when new: the first key of each
    // product in each godown found by a table over the product ids, one table a godown, and
    // its other units chained from it (a hash look-up per line costs more than the read of the
    // line, and a chain over the godowns a miss of the cache at each step); ids beyond the
    // table by a map.
    std::size_t Find(std::int32_t prdId, std::int16_t unitId, std::int16_t gdnId)
    {
        constexpr std::int32_t kTable = 1 << 22;
        if (prdId < 0 || prdId >= kTable) {
            const std::int64_t key = (std::int64_t(std::uint16_t(gdnId)) << 48) ^ (std::int64_t(prdId) << 16) ^
                                     std::uint16_t(unitId);
            const auto [it, added] = far.try_emplace(key, keys.size());
            if (added)
                Add(prdId, unitId, gdnId);
            return it->second;
        }
        std::vector<std::int32_t>& first = FirstOf(gdnId);
        if (std::size_t(prdId) >= first.size())
            first.resize(std::max<std::size_t>(std::size_t(prdId) + 1, first.size() * 2), 0);
        std::int32_t at = first[std::size_t(prdId)];
        // Without units a product has one key in a godown: its key's own row is not read.
        if (at != 0 && !inUnits)
            return std::size_t(at - 1);
        std::size_t last = 0;
        while (at != 0) {
            const KeySums& k = keys[std::size_t(at - 1)];
            if (k.unitId == unitId)
                return std::size_t(at - 1);
            last = std::size_t(at);
            at = k.next;
        }
        const std::size_t added = Add(prdId, unitId, gdnId);
        (last == 0 ? first[std::size_t(prdId)] : keys[last - 1].next) = std::int32_t(added + 1);
        return added;
    }

private:
    std::size_t Add(std::int32_t prdId, std::int16_t unitId, std::int16_t gdnId)
    {
        keys.push_back({prdId, unitId, gdnId, 0});
        data.resize(data.size() + Room(), 0.0);
        return keys.size() - 1;
    }
    // The table of the godown's first keys, by product id.
    std::vector<std::int32_t>& FirstOf(std::int16_t gdnId)
    {
        if (godownSlots.empty())
            godownSlots.assign(std::size_t(1) << 16, -1);
        std::int32_t& slot = godownSlots[std::uint16_t(gdnId)];
        if (slot < 0) {
            slot = std::int32_t(firsts.size());
            firsts.emplace_back();
        }
        return firsts[std::size_t(slot)];
    }
    std::vector<std::int32_t> godownSlots;           // godown id (as unsigned) -> its table in firsts
    std::vector<std::vector<std::int32_t>> firsts;   // by godown: product id -> its first key + 1
    std::unordered_map<std::int64_t, std::size_t> far;
};

// What a line's type counts in, one bit each: kInBit (a stock receipt), kOutBit (an issue)
// and kSetBit << i (set i of the pass); one look-up per line.
constexpr std::uint32_t kInBit = 1, kOutBit = 2, kSetBit = 4;
constexpr std::size_t kMostSets = 30;

std::vector<std::uint32_t> TypeBits(const std::vector<bool>& in, const std::vector<bool>& out,
                                    const std::vector<std::vector<bool>>& sets)
{
    std::size_t size = std::max(in.size(), out.size());
    for (const std::vector<bool>& set : sets)
        size = std::max(size, set.size());
    std::vector<std::uint32_t> bits(size, 0);
    const auto mark = [&](const std::vector<bool>& set, std::uint32_t bit) {
        for (std::size_t id = 0; id < set.size(); ++id)
            if (set[id])
                bits[id] |= bit;
    };
    mark(in, kInBit);
    mark(out, kOutBit);
    for (std::size_t i = 0; i < sets.size(); ++i)
        mark(sets[i], kSetBit << i);
    return bits;
}

// One pass over the stock-voucher lines of the company and year (godown, location and cost
// centre filtered when above 0), summed here by godown (byGodown, else all under 0), product
// and unit: a Group By would sort every line of the year first, which costs several times the
// read. Each line's type and the dates it falls before tell which sums it goes in, looked up
// here rather than by the query's IN lists.
LineSums SumLines(db::Connection& cn, const LinePass& pass, std::int16_t newId, std::int16_t oldId,
                  std::int16_t gdnId, std::int16_t locId, std::int16_t costId, bool inUnits, bool byGodown)
{
    const AppState& s = App::state();
    std::vector<bool> in, out;
    if (!pass.bounds.empty()) {
        in = TypeSet(IdListForSql(s.strInDocIds, QStringLiteral("stock received")));
        out = TypeSet(IdListForSql(s.strOutDocIds, QStringLiteral("stock issued")));
    }
    const std::size_t nBounds = pass.bounds.size(), nSets = pass.sets.size(), width = 3 * nBounds + nSets;
    if (nSets > kMostSets)
        throw std::invalid_argument("a pass over the lines sums at most 30 type sets");
    const std::vector<std::uint32_t> types = TypeBits(in, out, pass.sets);
    // Only the base quantities without inUnits: the lines of a product count as one unit, 0;
    // the godown only byGodown.
    QString sql = QStringLiteral("Select SF2.PrdId, SF1.DocId, SF2.BasQty") +
                  (byGodown ? QStringLiteral(", SF2.PGdnId") : QString()) +
                  (inUnits ? QStringLiteral(", SF2.UnitId, SF2.Qty") : QString());
    const std::size_t unitCol = byGodown ? 4 : 3, firstFlag = unitCol + (inUnits ? 2 : 0);
    db::Params params;
    // Each bound's flag, "the line is dated before it"; the period's first day and the day
    // after it are told by such flags too, those of bounds on the same days (a period from the
    // opening's day to the closing's) or flags of their own.
    std::vector<db::Value> flags = pass.bounds;
    const auto flagOf = [&](const db::Value& day) {
        const auto it = std::find(flags.begin(), flags.end(), day);
        if (it != flags.end())
            return std::size_t(it - flags.begin());
        flags.push_back(day);
        return flags.size() - 1;
    };
    const bool periodFlag = nSets > 0 && nBounds > 0;
    const std::size_t fromFlag = periodFlag ? flagOf(pass.from) : 0, afterFlag = periodFlag ? flagOf(pass.after) : 0;
    LineSums sums;
    sums.width = width;
    sums.inUnits = inUnits;
    const std::size_t room = sums.Room();
    // One line of the pass: its voucher's type (-1 none), product, unit, godown, quantities and
    // whether its voucher is dated before each flag's day.
    const auto sumLine = [&](std::int64_t docId, std::int32_t prdId, std::int16_t unitId, std::int16_t gdn, double bas,
                             double qty, const auto& before) {
        // A line without a type counts in no sum; a position still lists its product.
        if (docId < 0 && nBounds == 0)
            return;
        const std::uint32_t type = docId >= 0 && std::uint64_t(docId) < types.size() ? types[std::size_t(docId)] : 0;
        const std::size_t key = sums.Find(prdId, unitId, gdn);
        double* to = sums.data.data() + key * room;
        auto add = [&](std::size_t i) {
            to[i] += bas;
            if (inUnits)
                to[width + i] += qty;
        };
        for (std::size_t b = 0; b < nBounds; ++b) {
            if (docId == doc::kStockAtAllDates)
                add(3 * b);
            if ((type & (kInBit | kOutBit)) == 0 || !before(b))
                continue;
            if (type & kInBit)
                add(3 * b + 1);
            if (type & kOutBit)
                add(3 * b + 2);
        }
        if (type < kSetBit || (periodFlag && (before(fromFlag) || !before(afterFlag))))
            return;
        for (std::size_t i = 0; i < nSets; ++i)
            if (type & (kSetBit << i))
                add(3 * nBounds + i);
    };
    // A pass that takes every line dated before a bound reads the vouchers once, each with its
    // type and dates' flags, then the lines in their stored order, each line's voucher found in
    // memory: joined by the engine, each line's voucher is a look-up of its own and its dates
    // compared again for every line. A period, or one early bound, reads the vouchers of its
    // dates by their date index and their lines through the lines' voucher index.
    constexpr std::size_t kMostFlags = 32;
    const bool narrowed = nBounds == 0 || (pass.early && nBounds == 1 && nSets == 0) || flags.size() > kMostFlags;
    if (!narrowed) {
        QString vouchers = QStringLiteral("Select SF1Id, DocId");
        db::Params voucherParams;
        for (const db::Value& day : flags) {
            vouchers += QStringLiteral(", DocDate < ?");
            voucherParams.push_back(day);
        }
        vouchers += QStringLiteral(" from SF1 where NewId = ? And OldId = ?");
        voucherParams.insert(voucherParams.end(), {newId, oldId});
        AddIdFilter(vouchers, voucherParams, "LocId", locId);
        AddIdFilter(vouchers, voucherParams, "CostId", costId);
        // Each voucher's type and flags by its key: a table over the keys while they are dense,
        // else a map.
        struct Voucher {
            std::int64_t docId = -1;
            std::uint32_t before = 0;
            bool of = false;   // a voucher of the pass
        };
        std::vector<std::pair<std::int64_t, Voucher>> read;
        std::int64_t high = -1;
        bool dense = true;
        for (auto rs = cn.OpenRecordset(vouchers, voucherParams); !rs.EOF_(); rs.MoveNext()) {
            const std::vector<db::Value>& row = rs.Row();
            Voucher v;
            v.docId = row[1].isNull() ? -1 : row[1].toInt();
            v.of = true;
            for (std::size_t f = 0; f < flags.size(); ++f)
                if (row[2 + f].toInt() != 0)
                    v.before |= std::uint32_t(1) << f;
            const std::int64_t id = row[0].toInt();
            dense = dense && id >= 0;
            high = std::max(high, id);
            read.emplace_back(id, v);
        }
        dense = dense && high < std::int64_t(read.size()) * 4 + 65536;
        std::vector<Voucher> byKey;
        std::unordered_map<std::int64_t, Voucher> far;
        if (dense) {
            byKey.resize(std::size_t(high + 1));
            for (const auto& [id, v] : read)
                byKey[std::size_t(id)] = v;
        } else {
            far.reserve(read.size());
            for (const auto& [id, v] : read)
                far.emplace(id, v);
        }
        read = {};
        QString lines = QStringLiteral("Select SF1Id, PrdId, BasQty") + (byGodown ? QStringLiteral(", PGdnId") : QString()) +
                        (inUnits ? QStringLiteral(", UnitId, Qty") : QString()) + QStringLiteral(" from SF2");
        db::Params lineParams;
        if (gdnId > 0) {
            lines += QStringLiteral(" where PGdnId = ?");
            lineParams.push_back(gdnId);
        }
        const std::size_t lineUnitCol = byGodown ? 4 : 3;
        for (auto rs = cn.OpenRecordset(lines, lineParams); !rs.EOF_(); rs.MoveNext()) {
            const std::vector<db::Value>& row = rs.Row();
            if (row[0].type() != db::Value::Type::Integer)
                continue;
            const std::int64_t id = row[0].toInt();
            const Voucher* v = nullptr;
            if (dense) {
                if (id >= 0 && std::uint64_t(id) < byKey.size() && byKey[std::size_t(id)].of)
                    v = &byKey[std::size_t(id)];
            } else if (const auto it = far.find(id); it != far.end()) {
                v = &it->second;
            }
            if (!v)
                continue;
            const std::uint32_t before = v->before;
            sumLine(v->docId, std::int32_t(row[1].toInt()),
                    inUnits ? std::int16_t(row[lineUnitCol].toInt()) : std::int16_t(0),
                    byGodown ? std::int16_t(row[3].toInt()) : std::int16_t(0), row[2].toDouble(),
                    inUnits ? row[lineUnitCol + 1].toDouble() : 0.0,
                    [before](std::size_t flag) { return ((before >> flag) & 1U) != 0; });
        }
        return sums;
    }
    for (const db::Value& day : flags) {
        sql += QStringLiteral(", SF1.DocDate < ?");
        params.push_back(day);
    }
    sql += QStringLiteral(" from SF1 cross join SF2 on SF2.SF1Id = SF1.SF1Id where SF1.NewId = ? And SF1.OldId = ?");
    params.insert(params.end(), {newId, oldId});
    if (nBounds == 0) {
        sql += QStringLiteral(" And SF1.DocDate >= ? And SF1.DocDate < ?");
        params.insert(params.end(), {pass.from, pass.after});
    } else if (pass.early && nBounds == 1 && nSets == 0) {
        sql += QStringLiteral(" And (SF1.DocDate < ? Or SF1.DocId = ?)");
        params.insert(params.end(), {pass.bounds[0], doc::kStockAtAllDates});
    }
    AddLineFilters(sql, params, gdnId, locId, costId);
    for (auto rs = cn.OpenRecordset(sql, params); !rs.EOF_(); rs.MoveNext()) {
        const std::vector<db::Value>& row = rs.Row();
        sumLine(row[1].isNull() ? -1 : row[1].toInt(), std::int32_t(row[0].toInt()),
                inUnits ? std::int16_t(row[unitCol].toInt()) : std::int16_t(0),
                byGodown ? std::int16_t(row[3].toInt()) : std::int16_t(0), row[2].toDouble(),
                inUnits ? row[unitCol + 1].toDouble() : 0.0,
                [&row, firstFlag](std::size_t flag) { return row[firstFlag + flag].toInt() != 0; });
    }
    return sums;
}

// The opening rows by godown (byGodown, else all under 0), product and unit; without inUnits
// only the base quantities, the rows of a product one unit 0 as SumLines sums the lines. Read
// in their stored order and summed here (a Group By sorts them all first); a product's units
// are few, so each is found along its product's list.
GodownNets OpeningNets(db::Connection& cn, std::int16_t newId, std::int16_t oldId, std::int16_t gdnId,
                       std::int16_t locId, std::int16_t costId, bool inUnits, bool byGodown)
{
    GodownNets nets;
    // Every godown's rows are read in the table itself (the godown index would find each row in
    // it again); one godown's by that index.
    QString sql = QStringLiteral("Select PrdId, UnitId, BasQty, Qty") + (byGodown ? QStringLiteral(", GdnId") : QString()) +
                  (gdnId > 0 ? QStringLiteral(" from OpStk") : QStringLiteral(" from OpStk not indexed")) +
                  QStringLiteral(" where NewId = ? And OldId = ?");
    db::Params params{newId, oldId};
    AddOpeningFilters(sql, params, gdnId, locId, costId);
    for (auto rs = cn.OpenRecordset(sql, params); !rs.EOF_(); rs.MoveNext()) {
        const std::vector<db::Value>& row = rs.Row();
        std::vector<UnitNet>& units =
            nets[byGodown ? std::int16_t(row[4].toInt()) : std::int16_t(0)][std::int32_t(row[0].toInt())];
        const auto unitId = inUnits ? std::int16_t(row[1].toInt()) : std::int16_t(0);
        auto at = std::find_if(units.begin(), units.end(), [&](const UnitNet& u) { return u.unitId == unitId; });
        if (at == units.end()) {
            // Room for the lines' sums of the unit as well (AddPositions).
            if (units.empty())
                units.reserve(2);
            at = units.insert(units.end(), UnitNet{unitId, 0, 0});
        }
        at->bas += row[2].toDouble();
        if (inUnits)
            at->qty += row[3].toDouble();
    }
    return nets;
}

// Adds to `nets` (opening rows or none) the position of each key before bound b of the pass.
void AddPositions(GodownNets& nets, const LineSums& sums, std::size_t b)
{
    for (std::size_t k = 0; k < sums.keys.size(); ++k) {
        const KeySums& u = sums.keys[k];
        nets[u.gdnId][u.prdId].push_back(
            {u.unitId, sums.Bas(k, 3 * b) + sums.Bas(k, 3 * b + 1) - sums.Bas(k, 3 * b + 2),
             sums.Qty(k, 3 * b) + sums.Qty(k, 3 * b + 1) - sums.Qty(k, 3 * b + 2)});
    }
}

// The sums of set i of the pass, by godown, product and unit.
GodownNets SetSums(const LineSums& sums, std::size_t nBounds, std::size_t i)
{
    GodownNets out;
    for (std::size_t k = 0; k < sums.keys.size(); ++k) {
        const KeySums& u = sums.keys[k];
        out[u.gdnId][u.prdId].push_back({u.unitId, sums.Bas(k, 3 * nBounds + i), sums.Qty(k, 3 * nBounds + i)});
    }
    return out;
}

std::vector<std::vector<bool>> TypeSets(const std::vector<QString>& idLists)
{
    std::vector<std::vector<bool>> sets;
    for (const QString& ids : idLists)
        sets.push_back(ids.isEmpty() ? std::vector<bool>() : TypeSet(IdListForSql(ids, QStringLiteral("the movement"))));
    return sets;
}

// The pass of a position: "OP" before the date, "CL" up to it. Throws for another code.
LinePass PositionPass(const QDate& date, const QString& posCode)
{
    const QString code = posCode.toUpper();
    if (code != QLatin1String("OP") && code != QLatin1String("CL"))
        throw NoTypeCondition(QStringLiteral("Position code '") + posCode + QStringLiteral("' is neither OP nor CL."));
    LinePass pass;
    pass.bounds.push_back(code == QLatin1String("OP") ? DayOf(date) : DayAfter(date));
    pass.early = code == QLatin1String("OP") && date <= App::state().dtYrFrDt;
    return pass;
}

// PositionsOrThrow, with byGodown kept apart by godown (the opening rows' GdnId, the lines'
// PGdnId); else every sum under godown 0.
GodownNets Positions(const QDate& date, db::Connection& cn, const QString& posCode, std::int16_t newId,
                     std::int16_t oldId, std::int16_t gdnId, std::int16_t locId, std::int16_t costId, bool inUnits,
                     bool byGodown)
{
    const LinePass pass = PositionPass(date, posCode);
    GodownNets nets = OpeningNets(cn, newId, oldId, gdnId, locId, costId, inUnits, byGodown);
    AddPositions(nets, SumLines(cn, pass, newId, oldId, gdnId, locId, costId, inUnits, byGodown), 0);
    return nets;
}

} // namespace

ProductNets PositionsOrThrow(const QDate& date, db::Connection& cn, const QString& posCode, std::int16_t newId,
                             std::int16_t oldId, std::int16_t gdnId, std::int16_t locId, std::int16_t costId,
                             bool inUnits)
{
    GodownNets nets = Positions(date, cn, posCode, newId, oldId, gdnId, locId, costId, inUnits, false);
    return std::move(nets[0]);
}

GodownNets PositionsByGodownOrThrow(const QDate& date, db::Connection& cn, const QString& posCode,
                                    std::int16_t newId, std::int16_t oldId, std::int16_t locId, bool inUnits)
{
    return Positions(date, cn, posCode, newId, oldId, 0, locId, 0, inUnits, true);
}

std::unordered_map<std::int64_t, double> BasePositionsByGodownOrThrow(const QDate& date, db::Connection& cn,
                                                                      const QString& posCode, std::int16_t newId,
                                                                      std::int16_t oldId, std::int16_t locId)
{
    const LinePass pass = PositionPass(date, posCode);
    std::unordered_map<std::int64_t, double> out;
    QString sql = QStringLiteral("Select GdnId, PrdId, BasQty from OpStk not indexed where NewId = ? And OldId = ?");
    db::Params params{newId, oldId};
    AddOpeningFilters(sql, params, 0, locId, 0);
    for (auto rs = cn.OpenRecordset(sql, params); !rs.EOF_(); rs.MoveNext()) {
        const std::vector<db::Value>& row = rs.Row();
        out[GodownProductKey(std::int16_t(row[0].toInt()), std::int32_t(row[1].toInt()))] += row[2].toDouble();
    }
    const LineSums sums = SumLines(cn, pass, newId, oldId, 0, locId, 0, false, true);
    out.reserve(out.size() + sums.keys.size());
    for (std::size_t k = 0; k < sums.keys.size(); ++k)
        out[GodownProductKey(sums.keys[k].gdnId, sums.keys[k].prdId)] += sums.Bas(k, 0) + sums.Bas(k, 1) - sums.Bas(k, 2);
    return out;
}

QString TypeIdsOrThrow(const QString& typeList)
{
    const AppState& s = App::state();
    if (typeList == QLatin1String("IN"))
        return IdListForSql(s.strInDocIds, QStringLiteral("stock received"));
    if (typeList == QLatin1String("OUT"))
        return IdListForSql(s.strOutDocIds, QStringLiteral("stock issued"));
    return CatalogueIds(QuotedCodes(typeList));
}

namespace {

// PeriodSumsOrThrow, with byGodown kept apart by the lines' godown (PGdnId); else every sum
// under godown 0.
std::vector<GodownNets> PeriodSums(const QDate& from, const QDate& to, db::Connection& cn, std::int16_t newId,
                                   std::int16_t oldId, std::int16_t gdnId, std::int16_t locId,
                                   const std::vector<QString>& idLists, bool inUnits, bool byGodown)
{
    LinePass pass;
    pass.sets = TypeSets(idLists);
    pass.from = DayOf(from);
    pass.after = DayAfter(to);
    const LineSums sums = SumLines(cn, pass, newId, oldId, gdnId, locId, 0, inUnits, byGodown);
    std::vector<GodownNets> out;
    for (std::size_t i = 0; i < pass.sets.size(); ++i)
        out.push_back(SetSums(sums, 0, i));
    return out;
}

// PeriodNetsOrThrow, by godown with byGodown.
GodownPeriodNets SumPeriod(const QDate& from, const QDate& to, db::Connection& cn, std::int16_t newId,
                            std::int16_t oldId, std::int16_t gdnId, std::int16_t locId,
                            const std::vector<QString>& idLists, bool withOpening, bool inUnits, bool byGodown)
{
    GodownPeriodNets nets;
    nets.cl = OpeningNets(cn, newId, oldId, gdnId, locId, 0, inUnits, byGodown);
    if (withOpening)
        nets.op = nets.cl;
    LinePass pass;
    pass.bounds = {DayAfter(to)};
    if (withOpening)
        pass.bounds.push_back(DayOf(from));
    pass.sets = TypeSets(idLists);
    pass.from = DayOf(from);
    pass.after = DayAfter(to);
    const LineSums sums = SumLines(cn, pass, newId, oldId, gdnId, locId, 0, inUnits, byGodown);
    AddPositions(nets.cl, sums, 0);
    if (withOpening)
        AddPositions(nets.op, sums, 1);
    for (std::size_t i = 0; i < pass.sets.size(); ++i)
        nets.moved.push_back(SetSums(sums, pass.bounds.size(), i));
    return nets;
}

} // namespace

std::vector<ProductNets> PeriodSumsOrThrow(const QDate& from, const QDate& to, db::Connection& cn, std::int16_t newId,
                                           std::int16_t oldId, std::int16_t gdnId, std::int16_t locId,
                                           const std::vector<QString>& idLists, bool inUnits)
{
    std::vector<GodownNets> sums = PeriodSums(from, to, cn, newId, oldId, gdnId, locId, idLists, inUnits, false);
    std::vector<ProductNets> out;
    for (GodownNets& s : sums)
        out.push_back(std::move(s[0]));
    return out;
}

std::vector<GodownNets> PeriodSumsByGodownOrThrow(const QDate& from, const QDate& to, db::Connection& cn,
                                                  std::int16_t newId, std::int16_t oldId, std::int16_t locId,
                                                  const std::vector<QString>& idLists, bool inUnits)
{
    return PeriodSums(from, to, cn, newId, oldId, 0, locId, idLists, inUnits, true);
}

PeriodNets PeriodNetsOrThrow(const QDate& from, const QDate& to, db::Connection& cn, std::int16_t newId,
                             std::int16_t oldId, std::int16_t gdnId, std::int16_t locId,
                             const std::vector<QString>& idLists, bool withOpening, bool inUnits)
{
    GodownPeriodNets g = SumPeriod(from, to, cn, newId, oldId, gdnId, locId, idLists, withOpening, inUnits, false);
    PeriodNets out;
    out.op = std::move(g.op[0]);
    out.cl = std::move(g.cl[0]);
    for (GodownNets& m : g.moved)
        out.moved.push_back(std::move(m[0]));
    return out;
}

GodownPeriodNets PeriodNetsByGodownOrThrow(const QDate& from, const QDate& to, db::Connection& cn, std::int16_t newId,
                                           std::int16_t oldId, std::int16_t locId, const std::vector<QString>& idLists,
                                           bool withOpening, bool inUnits)
{
    return SumPeriod(from, to, cn, newId, oldId, 0, locId, idLists, withOpening, inUnits, true);
}

double NetIn(OnFail mode, const std::vector<UnitNet>& nets, std::int16_t unitId, std::int16_t newId,
             std::int32_t prdId)
{
    double total = 0;
    if (unitId == 0) {
        for (const UnitNet& n : nets)
            total += n.bas;
        return total;
    }
    std::map<std::int16_t, double> byUnit;
    for (const UnitNet& n : nets)
        byUnit[n.unitId] += n.qty;
    for (const auto& [unit, qty] : byUnit)
        total += unit == unitId ? qty : ConvertedQty(mode, newId, prdId, unit, unitId, qty);
    return total;
}

} // namespace stock

} // namespace lib
