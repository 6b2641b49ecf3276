/*
 * Converts quantities and rates between a product's units by its stored conversion rows. The
 * public variants differ in the connection they read and in whether a failed read shows a box or
 * throws; they meet in CnvQty, which fills in base units, loads the rows and asks UnitCnvFactor
 * for the multiplier. The rate functions convert the quantity first and divide the rate by the
 * result. UnitCnvFactor itself works only on the rows it is handed and reads no table.
 */
#include "lib/UnitCnv.h"

#include "lib/AppState.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"

#include <cmath>
#include <deque>
#include <unordered_map>

namespace lib {

namespace {

// Where the conversion rows are read: the master connection, or a save's connection that has
// the master file attached (its tables named "Mst.").
struct MasterRead {
    db::Connection& cn;
    bool attached = false;
};

MasterRead ProgramMaster()
{
    return {App::state().cnMaster, false};
}

std::int16_t BaseUnit(OnFail mode, const MasterRead& m, std::int32_t prdId)
{
    static const QString plain = QStringLiteral("Select PrdUnit1Id from PrdMst where PrdId = ?");
    static const QString attached = QStringLiteral("Select PrdUnit1Id from Mst.PrdMst where PrdId = ?");
    return std::int16_t(GetScalar(mode, m.cn, m.attached ? attached : plain, {prdId}).toInt());
}

// Zeros are resolved before the ids are compared, so 0 and the base unit's own id count as the
// same unit and need no rows. The ids are references because the resolved values go back to the
// caller.
double CnvQty(OnFail mode, const MasterRead& m, std::int16_t newId, std::int32_t prdId, std::int16_t& frUnitId,
              std::int16_t& toUnitId, double qty)
{
    if (frUnitId == 0)
        frUnitId = BaseUnit(mode, m, prdId);
    if (toUnitId == 0)
        toUnitId = BaseUnit(mode, m, prdId);
    if (frUnitId == toUnitId)
        return qty;

    // A failed read counts as no rows: the quantity stays unconverted.
    const std::vector<UnitCnvRow> rows = ReadPart(mode, QStringLiteral("GetCnvQty"), std::vector<UnitCnvRow>(), [&] {
        // The order matters: UnitCnvFactor takes the first matching row, so the lowest UnitCnvId
        // wins among duplicates.
        static const QString plain = QStringLiteral("Select FrUnitId, ToUnitId, Factor from UnitCnv where NewId = ? "
                                                    "And PrdId = ? order by UnitCnvId");
        static const QString attached = QStringLiteral("Select FrUnitId, ToUnitId, Factor from Mst.UnitCnv where "
                                                       "NewId = ? And PrdId = ? order by UnitCnvId");
        std::vector<UnitCnvRow> read;
        auto rs = m.cn.OpenRecordset(m.attached ? attached : plain, {newId, prdId});
        for (; !rs.EOF_(); rs.MoveNext())
            read.push_back({int(rs[0].toInt()), int(rs[1].toInt()), rs[2].toDouble()});
        return read;
    });
    const std::optional<double> factor = UnitCnvFactor(rows, frUnitId, toUnitId);
    return factor ? qty * *factor : qty;
}

} // namespace

// With box to strip 10 and strip to tablet 15, box to tablet gives 10 x 15 = 150, and tablet to
// box 1 / 15 / 10, about 0.0067. A direct row is returned even when its factor is 0; the reverse
// and chain searches pass over zeros.
std::optional<double> UnitCnvFactor(const std::vector<UnitCnvRow>& rows, int from, int to)
{
    if (from == to)
        return 1.0;
    // A row written for exactly these two units decides, as written.
    for (const UnitCnvRow& r : rows)
        if (r.from == from && r.to == to)
            return r.factor;
    for (const UnitCnvRow& r : rows)
        if (r.from == to && r.to == from && r.factor != 0)
            return 1.0 / r.factor;

    // Otherwise the shortest chain: breadth first over the rows in both directions,
    // forward rows before backward ones, each unit reached once.
    std::unordered_map<int, double> reached{{from, 1.0}};
    std::deque<int> queue{from};
    while (!queue.empty()) {
        const int u = queue.front();
        queue.pop_front();
        const double f = reached[u];
        // A unit is marked as reached when it is queued, not when it is taken out, so the first
        // and shortest path to it keeps its factor and loops come to an end. True means the target
        // was just reached.
        auto step = [&](int next, double factor) -> bool {
            if (reached.count(next))
                return false;
            reached[next] = f * factor;
            if (next == to)
                return true;
            queue.push_back(next);
            return false;
        };
        for (const UnitCnvRow& r : rows)
            if (r.from == u && r.factor != 0 && std::isfinite(r.factor) && step(r.to, r.factor))
                return reached[to];
        for (const UnitCnvRow& r : rows)
            if (r.to == u && r.factor != 0 && std::isfinite(r.factor) && step(r.from, 1.0 / r.factor))
                return reached[to];
    }
    return std::nullopt;
}

double GetCnvQty(std::int16_t newId, std::int32_t prdId, std::int16_t& frUnitId, std::int16_t& toUnitId, double qty)
{
    return CnvQty(OnFail::ShowBox, ProgramMaster(), newId, prdId, frUnitId, toUnitId, qty);
}

double GetCnvQty(std::int16_t newId, std::int32_t prdId, int frUnitId, int toUnitId, double qty)
{
    // The base unit found for a 0 lands in these local copies, and the caller's ids stay as they
    // were.
    std::int16_t fr = std::int16_t(frUnitId), to = std::int16_t(toUnitId);
    return CnvQty(OnFail::ShowBox, ProgramMaster(), newId, prdId, fr, to, qty);
}

double GetCnvQtyOrThrow(std::int16_t newId, std::int32_t prdId, int frUnitId, int toUnitId, double qty)
{
    std::int16_t fr = std::int16_t(frUnitId), to = std::int16_t(toUnitId);
    return CnvQty(OnFail::Throw, ProgramMaster(), newId, prdId, fr, to, qty);
}

double GetCnvRate(std::int16_t newId, std::int32_t prdId, std::int16_t& frUnitId, std::int16_t& toUnitId, double qty,
                  double rate)
{
    // Compares the ids as passed: 0 against the base unit's id goes on to GetCnvQty, which returns
    // qty itself, and the rate is divided by that without rounding.
    if (frUnitId == toUnitId)
        return RoundAmt(rate);
    // At 10 strips a box and qty 1, a box rate of 50 becomes 50 / 10 = 5 a strip.
    return RateByFactor(rate, GetCnvQty(newId, prdId, frUnitId, toUnitId, qty));
}

double GetCnvRate(std::int16_t newId, std::int32_t prdId, int frUnitId, int toUnitId, double qty, double rate)
{
    std::int16_t fr = std::int16_t(frUnitId), to = std::int16_t(toUnitId);
    return GetCnvRate(newId, prdId, fr, to, qty, rate);
}

double GetCnvRateOrThrow(std::int16_t newId, std::int32_t prdId, int frUnitId, int toUnitId, double qty, double rate)
{
    if (frUnitId == toUnitId)
        return RoundAmt(rate);
    return RateByFactor(rate, GetCnvQtyOrThrow(newId, prdId, frUnitId, toUnitId, qty));
}

double GetCnvQtyInSave(db::Connection& save, std::int16_t newId, std::int32_t prdId, int frUnitId, int toUnitId,
                       double qty)
{
    std::int16_t fr = std::int16_t(frUnitId), to = std::int16_t(toUnitId);
    // True selects the queries on Mst., so the master file must already be attached to this
    // connection.
    return CnvQty(OnFail::Throw, {save, true}, newId, prdId, fr, to, qty);
}

double GetCnvRateInSave(db::Connection& save, std::int16_t newId, std::int32_t prdId, int frUnitId, int toUnitId,
                        double qty, double rate)
{
    if (frUnitId == toUnitId)
        return RoundAmt(rate);
    return RateByFactor(rate, GetCnvQtyInSave(save, newId, prdId, frUnitId, toUnitId, qty));
}

QString GetUnit(std::int32_t prdId, int unitNo)
{
    if (unitNo < 1 || unitNo > 3)
        return QString();
    lib::AppState& s = App::state();
    std::int64_t unitId = 0;
    try {
        auto rs = s.cnMaster.OpenRecordset(
            QStringLiteral("Select PrdUnit1Id, PrdUnit1Id2, PrdUnit1Id3 from PrdMst where PrdId = ?"), {prdId});
        if (rs.EOF_())
            return QString();
        // Units 1 to 3 map to columns 0 to 2, so the order of the select list must stay.
        unitId = rs[unitNo - 1].toInt();
    } catch (const std::exception& e) {
        ShowNamedInfoBox(QStringLiteral("GetUnit"), LibError::From(e));
        return QString();
    }
    return GetScalar(s.cnMaster, QStringLiteral("Select UnitSName from UnitMst where UnitId = ?"), {unitId})
        .toString();
}

} // namespace lib
