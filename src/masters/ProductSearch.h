#pragma once
// Finding products of the company, without any window: the pattern rule of the code and name
// boxes of the search windows, the searches by name parts, extra-field values and sources,
// and the look-ups of the product picker of the entry forms. Every typed text is bound as a
// value; none becomes part of the SQL.

#include "lib/Result.h"
#include "masters/ProductPartStore.h"
#include "masters/ProductStore.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace db {
class Connection;
}

namespace masters {

// A line of a search window's result list.
struct FoundProduct {
    std::int32_t id = 0;
    QString code;
    QString name;
};

enum class PatternColumn { Name, Code };

// The pattern rule. With T the text as typed, the company's products are listed, in order of
// the column searched, whose name (or code), trimmed and case-blind:
//   - T holds "*": contains T without its first character;
//   - T begins with k "?": holds the rest of T at the position after k characters (a "?"
//     after the rest is refused: "Selection Criteria string is not correct.");
//   - otherwise: begins with T, over T's untrimmed length.
// An empty T searches nothing: the caller keeps its list. Throws db::DbError.
lib::Result<std::vector<FoundProduct>> SearchByPattern(db::Connection& cn, std::int16_t newId, PatternColumn column,
                                                       const QString& text);

// The products that have any of the chosen parts (ids above 0, by part position), by name;
// every product of the company when none is chosen. Throws db::DbError.
std::vector<FoundProduct> SearchByParts(db::Connection& cn, std::int16_t newId,
                                        const std::array<std::int32_t, kPartCount>& parts);

// The products that have any of the (field, value) pairs, once per matching value row, by
// name; with no pair every product with a value row, once per row. Values compare as typed
// (case-blind). Throws db::DbError.
std::vector<FoundProduct> SearchByFields(db::Connection& cn, std::int16_t newId,
                                         const std::vector<std::pair<std::int32_t, QString>>& values);

// The products recorded with the account as a source, once per source line, by name.
// Throws db::DbError.
std::vector<FoundProduct> SearchBySource(db::Connection& cn, std::int16_t newId, std::int32_t actId);

// --- the product picker ------------------------------------------------------------------

// Every main group, sub group of a main group, or product of the file, in the order stored.
// Throws db::DbError.
std::vector<TreeNodeRow> PickerMainGroups(db::Connection& cn);
std::vector<TreeNodeRow> PickerSubGroups(db::Connection& cn, std::int32_t mainId);
std::vector<TreeNodeRow> PickerProducts(db::Connection& cn);
// The products of every sub group of the main group of that name (trimmed, case-blind), or
// of one sub group. Throws db::DbError.
std::vector<TreeNodeRow> PickerProductsOfMain(db::Connection& cn, const QString& mainName);
std::vector<TreeNodeRow> PickerProductsOfSub(db::Connection& cn, std::int32_t subId);
// The main or sub group of that name (trimmed, case-blind); 0 when none. Throws db::DbError.
std::int32_t FindMainGroupId(db::Connection& cn, const QString& name);
std::int32_t FindSubGroupId(db::Connection& cn, const QString& name);

// The company's product of that name (trimmed, case-blind; the first by id when two share
// it); 0 when none. Throws db::DbError.
std::int32_t FindProductId(db::Connection& cn, std::int16_t newId, const QString& name);
// The product a name typed in full or in part stands for, as the picker's search box takes it:
// the product of that name, else the first in name order whose name begins with the text
// (trimmed, case-blind); 0 when none. Throws db::DbError.
std::int32_t FindProductByNameStart(db::Connection& cn, std::int16_t newId, const QString& text);

// What the picker hands back of a chosen product.
struct PickedProduct {
    std::int32_t id = 0;
    QString code;
    std::int32_t unit1 = 0;
    QString noCtrl;
    std::array<std::int32_t, kPartCount> parts{};
};
std::optional<PickedProduct> ReadPickedProduct(db::Connection& cn, std::int32_t prdId);

} // namespace masters
