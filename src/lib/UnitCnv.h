#pragma once
// Unit conversion. A product is counted in up to three units (PrdMst.PrdUnit1Id, the base
// unit, and PrdUnit1Id2, PrdUnit1Id3). The company's conversion rows UnitCnv say that one
// FrUnitId equals Factor ToUnitIds; a product may have rows in either direction and chains
// of rows (box -> strip -> tablet). All three procedures read cnMaster of the program state.

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace lib {

// The quantity expressed in the to-unit. A unit id of 0 stands for the product's base unit
// and is replaced by it in the caller's variable. Equal units give the quantity unchanged;
// otherwise the direct row (quantity x Factor), else the reverse row (quantity / Factor),
// else the shortest chain of rows that leads from one unit to the other. When no chain
// connects the two units the quantity comes back unchanged (no conversion exists).
// A failing read shows the named box "GetCnvQty" and counts as a missing row.
double GetCnvQty(std::int16_t newId, std::int32_t prdId, std::int16_t& frUnitId, std::int16_t& toUnitId, double qty);
// The same for unit ids the caller does not need back.
double GetCnvQty(std::int16_t newId, std::int32_t prdId, int frUnitId, int toUnitId, double qty);
// The same inside a save: a failing read shows no box and throws db::DbError.
double GetCnvQtyOrThrow(std::int16_t newId, std::int32_t prdId, int frUnitId, int toUnitId, double qty);

// A rate per one from-unit as a rate per one to-unit. Units equal as passed: the rate
// rounded to 2 decimals. Otherwise rate / GetCnvQty(qty) (callers pass qty 1), or the rate
// unchanged when that conversion gives 0. The unit variables may be rewritten as by
// GetCnvQty.
double GetCnvRate(std::int16_t newId, std::int32_t prdId, std::int16_t& frUnitId, std::int16_t& toUnitId, double qty,
                  double rate);
double GetCnvRate(std::int16_t newId, std::int32_t prdId, int frUnitId, int toUnitId, double qty, double rate);
// The same inside a save: a failing read shows no box and throws db::DbError.
double GetCnvRateOrThrow(std::int16_t newId, std::int32_t prdId, int frUnitId, int toUnitId, double qty, double rate);
// A rate in another unit by the quantity factor between the units (what GetCnvQty gives for
// the quantity the rate is of): the rate divided by it, the rate as it stands when it is 0.
inline double RateByFactor(double rate, double factor)
{
    return factor != 0 ? rate / factor : rate;
}

// The same inside a company save (lib::BeginCompanySave), read through the save's connection
// with the master file attached ("Mst."), so the save sees its own writes and needs no
// second connection. Throws db::DbError.
double GetCnvQtyInSave(db::Connection& save, std::int16_t newId, std::int32_t prdId, int frUnitId, int toUnitId,
                       double qty);
double GetCnvRateInSave(db::Connection& save, std::int16_t newId, std::int32_t prdId, int frUnitId, int toUnitId,
                        double qty, double rate);

// Short name (UnitMst.UnitSName) of the product's unit number 1, 2 or 3; "" for another
// number, a product without a row or a unit without a row.
QString GetUnit(std::int32_t prdId, int unitNo);

// One conversion row: one `from` equals `factor` `to`.
struct UnitCnvRow {
    int from = 0;
    int to = 0;
    double factor = 0;
};

// The factor that turns a quantity in unit `from` into unit `to` through the rows, as
// GetCnvQty uses it; nullopt when no row or chain of rows connects them. The search visits
// each unit once, so rows that form loops cannot keep it going, and a row with a factor of
// 0 is never divided by.
std::optional<double> UnitCnvFactor(const std::vector<UnitCnvRow>& rows, int from, int to);

} // namespace lib
