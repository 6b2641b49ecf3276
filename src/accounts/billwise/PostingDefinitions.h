#pragma once
// Account posting definitions (settings file): for a document type and from a date on, the
// account each kind of value of the document posts to. One header per company, year, type
// and date (TaxSet1), one line per kind of value (TaxSet2).

#include "lib/Result.h"

#include <QDate>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace billwise {

// A kind of value: its ValType, its STaxType (for ValType 2), the window's combo box and
// caption. The order is the order of the save.
struct PostKind {
    int valType;
    const char* sTaxType;
    const char* combo;
    const char* caption;
};
inline constexpr int kPostKindCount = 21;
extern const std::array<PostKind, kPostKindCount> kPostKinds;
// The first nine kinds (VAT to Less Other) are the ones a search or a missing definition clears.
inline constexpr int kPostKindsCleared = 9;

// The document types offered, in order, with their DocId.
struct PostDocType {
    const char* name;
    int docId;
};
extern const std::array<PostDocType, 21> kPostDocTypes;

// One definition: the account of every kind (0: none).
struct PostDef {
    std::int64_t taxSet1Id = 0;
    int docId = 0;
    QDate taxDt;
    std::array<std::int32_t, kPostKindCount> accounts{};
    std::array<bool, kPostKindCount> stored{};   // the kind has a line
};

// The definition held by its id, or that of the type on exactly the date; nullopt when none.
// Throws db::DbError.
std::optional<PostDef> ReadPostDef(db::Connection& setting, std::int32_t newId, std::int32_t oldId,
                                   std::int64_t heldId, int docId, const QDate& date);

// The definition that applies to a document of the type on the date: the latest on or before
// it. Throws db::DbError.
std::optional<PostDef> PostDefFor(db::Connection& setting, std::int32_t newId, std::int32_t oldId, int docId,
                                  const QDate& date);

// Saves the accounts chosen for the type and date: the header found or added, each kind's
// line added, changed, or deleted for "None". One transaction. Refuses no document ("Please
// select any of the document.").
lib::Result<> SavePostDef(db::Connection& setting, std::int32_t newId, std::int32_t oldId, int docId,
                          const QDate& date, const std::array<std::int32_t, kPostKindCount>& accounts);

// The stored definitions of the year by date, for the search list.
struct PostDefListRow {
    std::int64_t taxSet1Id = 0;
    QDate taxDt;
    int docId = 0;
};
std::vector<PostDefListRow> ListPostDefs(db::Connection& setting, std::int32_t newId, std::int32_t oldId);

inline const QString kNoDocumentText = QStringLiteral("Please select any of the document.");

} // namespace billwise
