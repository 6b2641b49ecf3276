#pragma once
// The five name parts of products (PrdMst1 .. PrdMst5) and their captions (PrdCaption), in
// the company master file, without any window. A product's name (PrdMst.PrdName) is its
// part names joined by "-"; renaming a part renames every product that uses it.

#include "lib/Result.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace masters {

inline constexpr int kPartCount = 5;
inline constexpr int kPartNameLength = 40;

using PartCaptions = std::array<QString, kPartCount>;
// Characters a part's caption takes (the caption window's boxes; SaveCaptions refuses more):
// the caption labels the part's box in the product entry window.
inline constexpr int kPartCaptionLength = 20;

// The captions the part labels of the windows show when the company has no caption row:
// "Unit", "Type", "Min Level", "Record", "Max Level".
const PartCaptions& DesignedPartCaptions();

// The company's captions; nullopt when it has no caption row. Throws db::DbError.
std::optional<PartCaptions> ReadPartCaptions(db::Connection& cn, std::int16_t newId);

// The parts in use: (part number 1 to 5, caption) for every caption that is not empty.
std::vector<std::pair<int, QString>> CaptionedParts(const PartCaptions& captions);

struct PartRow {
    std::int32_t id = 0;
    QString name;
};

// The company's entries of part n (1 to 5) by name. Throws db::DbError.
std::vector<PartRow> ReadPartList(db::Connection& cn, std::int16_t newId, int part);

// The name of entry id of part n; "" when there is none. Throws db::DbError.
QString ReadPartName(db::Connection& cn, int part, std::int32_t id);

// The company's entry of part n whose name, trimmed and case-blind, is the text trimmed;
// nullopt when there is none (or the text is empty). Throws db::DbError.
std::optional<PartRow> FindPart(db::Connection& cn, std::int16_t newId, int part, const QString& name);

// Why an entry was refused.
enum class PartRefused { NameEmpty = 1, NameTooLong, NameTaken, InUse };

// The checks of a save (title "Validation Message"): an empty name (blanks only count as
// empty), a name longer than 40 characters, a name another entry of the list has, compared
// trimmed and case-blind.
// Throws db::DbError.
lib::Result<> ValidPart(db::Connection& cn, std::int16_t newId, int part, std::int32_t id, const QString& name);

// What a save of an entry did.
struct PartSaved {
    std::int32_t id = 0;
    int productsRenamed = 0;
};

// Writes the entry (id 0: a new one, key Max + 1) as typed and
// rebuilds the names of the products that use it when its name changed other than in case
// or surrounding blanks (RebuildPrdNames), all in one transaction. Throws db::DbError after
// rolling back.
lib::Result<PartSaved> SavePart(db::Connection& cn, std::int16_t newId, int part, std::int32_t id, const QString& name);

// Composes PrdMst.PrdName again, from its parts as stored, for every product that uses
// entry id of part n. Returns the number of products. Throws db::DbError; the caller's
// transaction rolls back.
int RebuildPrdNames(db::Connection& cn, int part, std::int32_t id);

// Deletes the entry in one transaction unless a product uses it ("Can't Delete. Products
// found for this category.", checked again under the write lock). Throws db::DbError.
lib::Result<> CheckDeletePart(db::Connection& cn, int part, std::int32_t id);
lib::Result<> DeletePart(db::Connection& cn, int part, std::int32_t id);

// The captions as the captions window shows them: a second row of the company is deleted
// (one transaction), the first row's captions are returned, five empty ones without a row.
// Throws db::DbError.
PartCaptions ReadCaptionsForEdit(db::Connection& cn, std::int16_t newId);

// Whether the company has products (the captions window asks before it saves).
bool CompanyHasProducts(db::Connection& cn, std::int16_t newId);

// Writes the company's one caption row (added with PrdCapId Max + 1 when missing) in one
// transaction. Caption 1 is required ("Enter Caption Name."). Throws db::DbError.
lib::Result<> SaveCaptions(db::Connection& cn, std::int16_t newId, std::int16_t oldId, const PartCaptions& captions);

} // namespace masters
