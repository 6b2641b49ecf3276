#pragma once
// Units (UnitMst, one list for the whole company master file) and the conversions of each
// product between its units (UnitCnv), without any window. A conversion row says that one
// FrUnitId equals Factor ToUnitIds; the library's GetCnvQty reads them.

#include "lib/Result.h"
#include "masters/MasterUse.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace masters {

// Characters a unit's name and short name take (the unit dialog's boxes; the store refuses
// more).
inline constexpr int kUnitNameLength = 50;
inline constexpr int kUnitShortNameLength = 20;

struct UnitRow {
    std::int32_t id = 0;      // 0: not saved yet
    QString name;
    QString shortName;
};

// Every unit of the file by key. Throws db::DbError.
std::vector<UnitRow> ReadUnits(db::Connection& cn);
std::optional<UnitRow> ReadUnit(db::Connection& cn, std::int32_t id);

// A box left with a name another unit has (trimmed, case-blind; the unit itself, id, left
// out): "Unit Name already exist" / "Unit's Short Name already exist", the box emptied.
// An empty text passes. Throws db::DbError.
lib::Result<> CheckUnitName(db::Connection& cn, std::int32_t id, const QString& name);
lib::Result<> CheckUnitShortName(db::Connection& cn, std::int32_t id, const QString& shortName);

// SaveUnit: the checks in order (name required and at most kUnitNameLength characters, name
// free, short name required and at most kUnitShortNameLength, short name free) and the write, in one transaction; a new unit takes Max(UnitId) + 1.
// Throws db::DbError after rolling back.
lib::Result<std::int32_t> SaveUnit(db::Connection& cn, const UnitRow& unit);

// Whether the unit may be deleted: no document line, stock line, opening stock or batch
// movement of any year file names it, and no product, conversion, rate or godown rate of
// the master file. Throws db::DbError.
lib::Result<> CheckUnitInUse(const UseScope& scope, std::int32_t id);

// Deletes the unit in one transaction; the master file's uses are looked at again under the
// write lock. Throws db::DbError after rolling back.
lib::Result<> DeleteUnit(const UseScope& scope, std::int32_t id);

// --- conversions of one product ----------------------------------------------------------

// The product's own units in the order base, second, third (those set), with their names.
// Throws db::DbError.
std::vector<UnitRow> ProductUnits(db::Connection& cn, std::int32_t prdId);

struct ConversionLine {
    std::int32_t id = 0;
    std::int32_t from = 0;
    std::int32_t to = 0;
    double factor = 0;
    QString text;             // "Box = 10 X Strip"
};

// The company's conversion rows of the product, in the order stored. Throws db::DbError.
std::vector<ConversionLine> LoadConversionList(db::Connection& cn, std::int16_t newId, std::int32_t prdId);

// The factor box's text as a number (its leading digits).
double FactorValue(const QString& text);

// CheckConversion: both units chosen (0: none), a factor other than 0, two different units,
// and the reverse of the pair not stored yet. Throws db::DbError.
lib::Result<> CheckConversion(db::Connection& cn, std::int16_t newId, std::int32_t prdId, std::int32_t from,
                             std::int32_t to, const QString& factorText);

// SetConversion: the product's row of the pair is added (key Max + 1) or found, and its
// factor set, in one transaction (a savepoint inside a caller's). Throws db::DbError.
void SetConversion(db::Connection& cn, std::int16_t newId, std::int32_t prdId, std::int32_t from, std::int32_t to,
                   double factor);

// The save of the product's conversion window: CheckConversion under the write lock, then
// SetConversion; saving a pair that is there replaces its factor. Throws db::DbError.
lib::Result<> SaveConversion(db::Connection& cn, std::int16_t newId, std::int32_t prdId, std::int32_t from,
                            std::int32_t to, const QString& factorText);

// Deletes one conversion row in one transaction. Throws db::DbError.
void DeleteConversion(db::Connection& cn, std::int32_t unitCnvId);

// --- conversions of a sub group ------------------------------------------------------------

struct SubGroupConversion {
    std::int32_t base = 0, second = 0, third = 0;   // 0: no unit chosen
    QString factor1, factor2;                       // base to second, second to third
    bool all = false;                               // "A&pply to all"; else only products without conversions
};

// The input of the sub-group apply checked before anything is written: a factor box that is
// not blank but 0, no complete pair, the same unit on both sides of a pair or a third unit
// equal to the base.
lib::Result<> CheckSubGroupConversion(const SubGroupConversion& input);

// ApplySubGroupConversion: works through the company's products of the sub group, each in
// one transaction; progress(done, total) after each. With `all` every conversion of a
// product is replaced by the complete pairs and its units set; otherwise a product that has
// no conversion row gets the first pair (and the second) and its units. Returns the number
// of products worked through. Throws db::DbError (the product being written is rolled back;
// those before it stay written).
int ApplySubGroupConversion(db::Connection& cn, std::int16_t newId, std::int32_t subGroupId,
                            const SubGroupConversion& input, const std::function<void(int, int)>& progress = {});

} // namespace masters
