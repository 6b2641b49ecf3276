#pragma once
// Main groups (PrdGrpMn) and sub groups (PrdGrpMst) of products, in the company master file:
// code proposals, checks, saves and deletes without any window. A main group has a two-digit
// code; a sub group the code of its main group followed by two digits; product codes start
// with the sub group's four characters.

#include "lib/Result.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace masters {

enum class GroupLevel { Main, Sub };

// The widths of the group dialogs' boxes: a longer name or code is refused, never cut.
inline constexpr int kPrdGroupNameLength = 100;
inline constexpr int kPrdSubGroupCodeLength = 4;

struct ProductGroup {
    std::int32_t id = 0;       // 0: not saved yet
    std::int32_t mainId = 0;   // a sub group's main group (0: none chosen)
    QString code;
    QString name;
    QString remark;
};

// The code offered to a new group: the first free serial above the smallest serial in use
// (01 when the scope has none), two digits, of a larger number its last two. Sub groups
// count the serials of the codes that begin with the main group's code and get that code
// in front. Throws db::DbError.
QString GenPrdCode(db::Connection& cn, std::int16_t newId, GroupLevel level, const QString& mainCode = QString());

// A group by id; nullopt when it is gone. Throws db::DbError.
std::optional<ProductGroup> ReadProductGroup(db::Connection& cn, GroupLevel level, std::int32_t id);

// The company's main groups by name. Throws db::DbError.
std::vector<ProductGroup> ReadMainGroups(db::Connection& cn, std::int16_t newId);
// The company's sub groups of a main group by name. Throws db::DbError.
std::vector<ProductGroup> ReadSubGroups(db::Connection& cn, std::int16_t newId, std::int32_t mainId);

// The checks of a save, in order (title "Validation message"): an empty name, a name or code
// longer than its box (names 100, main group codes 2, sub group codes 4), a name another
// group of the company has (trimmed, case-blind; sub groups across all main groups), a
// non-empty code another group has, and for a sub group no main group. Throws db::DbError.
lib::Result<> ValidMainGrp(db::Connection& cn, std::int16_t newId, const ProductGroup& group);
lib::Result<> ValidSubGrp(db::Connection& cn, std::int16_t newId, const ProductGroup& group);

// Writes the group in one transaction: the checks run again under the write lock, a new row
// takes Max(key) + 1. Editing a group another computer deleted is refused. On a database
// failure the transaction is rolled back and db::DbError thrown. Returns the row's key.
lib::Result<std::int32_t> SaveMnGrp(db::Connection& cn, const ProductGroup& group, std::int16_t newId,
                                    std::int16_t locId, std::int16_t userId);
lib::Result<std::int32_t> SaveSubGrp(db::Connection& cn, const ProductGroup& group, std::int16_t newId,
                                     std::int16_t locId, std::int16_t userId);

// Why the group may not be deleted: gone already ("Select Group For Delete"), a main group
// with sub groups or a sub group with products (critical box, title "Message").
// Throws db::DbError.
lib::Result<> CheckDeleteGroup(db::Connection& cn, GroupLevel level, std::int32_t id);

// Deletes the group in one transaction after the checks above, run again under the write
// lock; a refusal deletes nothing. Throws db::DbError after rolling back.
lib::Result<> DeleteGroup(db::Connection& cn, GroupLevel level, std::int32_t id);

} // namespace masters
