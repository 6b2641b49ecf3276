// The whole-year pass over the stock lines: the positions and period sums of every product
// (and godown) at once, the opening rows summed beside them.
#include "lib/MdlStock.h"

#include "lib/AppState.h"
#include "lib/DocIds.h"
#include "lib/LibErrors.h"
#include "lib/SqlLists.h"
#include "lib/StkVal.h"
#include "lib/StockSums.h"
#include "lib/UnitCnv.h"
#include "platform/db/EngineRows.h"

#include <algorithm>
#include <map>
#include <sqlite3.h>
#include <stdexcept>
#include <unordered_map>

namespace lib {

namespace stock {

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
    // product in each godown found by a table over the product ids, one table a godown (the
    // godown's table found by a map when the godown changes from the last line's), and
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
        // The lines of a godown come one after another: its table is kept at hand.
        std::vector<std::int32_t>& first = lastFirst != nullptr && lastGdnId == gdnId ? *lastFirst : FirstOf(gdnId);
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
        const auto [slot, added] = godownSlots.try_emplace(gdnId, firsts.size());
        if (added)
            firsts.emplace_back();
        lastGdnId = gdnId;
        lastFirst = &firsts[slot->second];
        return *lastFirst;
    }
    std::unordered_map<std::int16_t, std::size_t> godownSlots;   // godown id -> its table in firsts
    std::vector<std::vector<std::int32_t>> firsts;   // by godown: product id -> its first key + 1
    std::unordered_map<std::int64_t, std::size_t> far;
    std::int16_t lastGdnId = 0;                     // the godown whose table FirstOf gave last
    std::vector<std::int32_t>* lastFirst = nullptr;   // that table (firsts moves only in FirstOf)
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
    // The sums a line goes in, by its voucher's type (-1 none) and whether its voucher is dated
    // before each flag's day: the same for every line of a kind of voucher.
    const auto placesOf = [&](std::int64_t docId, const auto& before, std::vector<std::uint32_t>& places) {
        places.clear();
        const std::uint32_t type = docId >= 0 && std::uint64_t(docId) < types.size() ? types[std::size_t(docId)] : 0;
        for (std::size_t b = 0; b < nBounds; ++b) {
            if (docId == doc::kStockAtAllDates)
                places.push_back(std::uint32_t(3 * b));
            if ((type & (kInBit | kOutBit)) == 0 || !before(b))
                continue;
            if (type & kInBit)
                places.push_back(std::uint32_t(3 * b + 1));
            if (type & kOutBit)
                places.push_back(std::uint32_t(3 * b + 2));
        }
        if (type < kSetBit || (periodFlag && (before(fromFlag) || !before(afterFlag))))
            return;
        for (std::size_t i = 0; i < nSets; ++i)
            if (type & (kSetBit << i))
                places.push_back(std::uint32_t(3 * nBounds + i));
    };
    // One line of the pass, in the sums of its product's unit in its godown: its base quantity
    // and its quantity in its unit.
    const auto sumLine = [&](const std::vector<std::uint32_t>& places, std::int32_t prdId, std::int16_t unitId,
                             std::int16_t gdn, double bas, double qty) {
        const std::size_t key = sums.Find(prdId, unitId, gdn);   // may add room to the sums
        double* to = sums.data.data() + key * room;
        for (const std::uint32_t i : places) {
            to[i] += bas;
            if (inUnits)
                to[width + i] += qty;
        }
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
        // Each voucher's type and flags by its key. A year's vouchers are of few kinds (a type
        // with the bounds its date falls before): each voucher keeps the number of its kind, in
        // a table over the keys while the keys are dense, one byte a key while the kinds are
        // fewer than 255, else two; in a map when the keys are spread. The lines come in the
        // order of the index that holds their columns, by product, so each line's voucher is
        // anywhere in the table: small, it stays in the processor's cache.
        struct Voucher {
            std::int64_t docId = -1;
            std::uint32_t before = 0;
        };
        std::vector<Voucher> kinds;
        std::map<std::pair<std::int64_t, std::uint32_t>, std::uint32_t> kindOf;
        std::vector<std::pair<std::int64_t, std::uint32_t>> read;   // key, kind
        std::int64_t high = -1;
        bool dense = true;
        for (db::EngineRows row(cn, vouchers, voucherParams); row.Next();) {
            Voucher v;
            v.docId = row.IsNull(1) ? -1 : row.Int(1);
            for (std::size_t f = 0; f < flags.size(); ++f)
                if (row.Int(int(2 + f)) != 0)
                    v.before |= std::uint32_t(1) << f;
            const auto [kind, added] = kindOf.try_emplace({v.docId, v.before}, std::uint32_t(kinds.size()));
            if (added)
                kinds.push_back(v);
            const std::int64_t id = row.Int(0);
            dense = dense && id >= 0;
            high = std::max(high, id);
            read.emplace_back(id, kind->second);
        }
        constexpr std::size_t kMostDenseKinds = 0xffff;
        dense = dense && high < std::int64_t(read.size()) * 4 + 65536 && kinds.size() < kMostDenseKinds;
        const bool narrow = kinds.size() < 0xff;
        std::vector<std::uint8_t> narrowByKey;   // kind + 1; 0: no voucher of the pass
        std::vector<std::uint16_t> byKey;        // the same for more kinds
        const std::size_t tableSize = dense ? std::size_t(high + 1) : 0;
        std::unordered_map<std::int64_t, std::uint32_t> far;
        if (dense && narrow) {
            narrowByKey.resize(tableSize, 0);
            for (const auto& [id, kind] : read)
                narrowByKey[std::size_t(id)] = std::uint8_t(kind + 1);
        } else if (dense) {
            byKey.resize(tableSize, 0);
            for (const auto& [id, kind] : read)
                byKey[std::size_t(id)] = std::uint16_t(kind + 1);
        } else {
            far.reserve(read.size());
            for (const auto& [id, kind] : read)
                far.emplace(id, kind);
        }
        read = {};
        std::vector<std::vector<std::uint32_t>> kindPlaces(kinds.size());
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            const std::uint32_t before = kinds[k].before;
            placesOf(kinds[k].docId, [before](std::size_t flag) { return ((before >> flag) & 1U) != 0; }, kindPlaces[k]);
        }
        QString lines = QStringLiteral("Select SF1Id, PrdId, BasQty") + (byGodown ? QStringLiteral(", PGdnId") : QString()) +
                        (inUnits ? QStringLiteral(", UnitId, Qty") : QString()) + QStringLiteral(" from SF2");
        db::Params lineParams;
        if (gdnId > 0) {
            lines += QStringLiteral(" where PGdnId = ?");
            lineParams.push_back(gdnId);
        }
        const int lineUnitCol = byGodown ? 4 : 3;
        for (db::EngineRows row(cn, lines, lineParams); row.Next();) {
            std::int64_t id = 0;
            if (!row.WholeNumber(0, id))
                continue;
            const std::vector<std::uint32_t>* of = nullptr;
            if (dense) {
                if (id >= 0 && std::uint64_t(id) < tableSize) {
                    const unsigned kind = narrow ? narrowByKey[std::size_t(id)] : byKey[std::size_t(id)];
                    if (kind != 0)
                        of = &kindPlaces[kind - 1];
                }
            } else if (const auto it = far.find(id); it != far.end()) {
                of = &kindPlaces[it->second];
            }
            if (!of)
                continue;
            sumLine(*of, std::int32_t(row.Int(1)), inUnits ? std::int16_t(row.Int(lineUnitCol)) : std::int16_t(0),
                    byGodown ? std::int16_t(row.Int(3)) : std::int16_t(0), row.Real(2),
                    inUnits ? row.Real(lineUnitCol + 1) : 0.0);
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
    std::vector<std::uint32_t> linePlaces;
    for (auto rs = cn.OpenRecordset(sql, params); !rs.EOF_(); rs.MoveNext()) {
        const std::vector<db::Value>& row = rs.Row();
        const std::int64_t docId = row[1].isNull() ? -1 : row[1].toInt();
        // A line without a type counts in no sum; a position still lists its product.
        if (docId < 0 && nBounds == 0)
            continue;
        placesOf(docId, [&row, firstFlag](std::size_t flag) { return row[firstFlag + flag].toInt() != 0; }, linePlaces);
        sumLine(linePlaces, std::int32_t(row[0].toInt()), inUnits ? std::int16_t(row[unitCol].toInt()) : std::int16_t(0),
                byGodown ? std::int16_t(row[3].toInt()) : std::int16_t(0), row[2].toDouble(),
                inUnits ? row[unitCol + 1].toDouble() : 0.0);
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

void AddBasePositionsByGodownOrThrow(const QDate& date, db::Connection& cn, const QString& posCode,
                                     std::int16_t newId, std::int16_t oldId, std::int16_t locId,
                                     const std::function<void(std::int16_t gdnId, std::int32_t prdId, double qty)>& add)
{
    const LinePass pass = PositionPass(date, posCode);
    QString sql = QStringLiteral("Select GdnId, PrdId, BasQty from OpStk not indexed where NewId = ? And OldId = ?");
    db::Params params{newId, oldId};
    AddOpeningFilters(sql, params, 0, locId, 0);
    for (auto rs = cn.OpenRecordset(sql, params); !rs.EOF_(); rs.MoveNext())
        add(std::int16_t(rs.FieldInt(0)), std::int32_t(rs.FieldInt(1)), rs.FieldDouble(2));
    const LineSums sums = SumLines(cn, pass, newId, oldId, 0, locId, 0, false, true);
    for (std::size_t k = 0; k < sums.keys.size(); ++k)
        add(sums.keys[k].gdnId, sums.keys[k].prdId, sums.Bas(k, 0) + sums.Bas(k, 1) - sums.Bas(k, 2));
}

std::unordered_map<std::int64_t, double> BasePositionsByGodownOrThrow(const QDate& date, db::Connection& cn,
                                                                      const QString& posCode, std::int16_t newId,
                                                                      std::int16_t oldId, std::int16_t locId)
{
    std::unordered_map<std::int64_t, double> out;
    AddBasePositionsByGodownOrThrow(date, cn, posCode, newId, oldId, locId,
                                    [&](std::int16_t gdnId, std::int32_t prdId, double qty) {
                                        out[GodownProductKey(gdnId, prdId)] += qty;
                                    });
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
