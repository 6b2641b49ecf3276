#pragma once
// The four small masters of a company: godowns (GdnMst), cost centres (CostMst), sales
// areas (AreaMst) and the terms texts of quotations (TermMst). One description per master
// holds its table, columns and texts; the functions below list, check, save and delete rows
// without any window, and the list windows and entry dialogs call them.

#include "lib/Result.h"
#include "masters/MasterUse.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace masters {

enum class SmallMstKind { Godown, Cost, Area, Term };

// Everything that differs between the four masters.
struct SmallMstDef {
    SmallMstKind kind;
    QString table, idColumn, codeColumn, nameColumn;   // codeColumn empty: no code (terms)
    bool byCompany = true;          // rows and checks are the company's (terms: the whole file)
    bool hasLocation = false;       // LocId and UserId columns, location list in the dialog
    QString listForm, listCaption, listView, idLabel;
    QStringList listHeaders;        // the last one is the hidden id column
    QList<int> listWidths;          // twips
    QString emptyListText;
    QString entryForm, entryCaption, entryIdLabel;
    QString codeBox, codeLabel, nameBox, nameLabel;
    int codeLength = 0, nameLength = 0;   // characters the boxes take and the store keeps (0: any)
    QString codeTakenText, nameEmptyText, nameTakenText, savedText;
    bool clearTakenName = false;    // a taken name empties the box (terms)
    std::vector<UseColumn> yearUse;     // columns of the year files that keep the id
    std::vector<UseColumn> masterUse;   // columns of the master file that keep the id
};

const SmallMstDef& SmallMstDefOf(SmallMstKind kind);

struct SmallMstRow {
    std::int32_t id = 0;
    QString code;
    QString name;
};

// The rows of the list window: the company's rows by name (terms: every term by id).
// Throws db::DbError.
std::vector<SmallMstRow> ReadSmallMstList(SmallMstKind kind, db::Connection& cn, std::int16_t newId);

// One row by id; nullopt when it is gone. Throws db::DbError.
std::optional<SmallMstRow> ReadSmallMst(SmallMstKind kind, db::Connection& cn, std::int32_t id);

// Why an entry is refused; the refusal's focus is the entry dialog's code or name box.
enum class SmallMstRefusal { None, CodeTooLong, CodeTaken, NameEmpty, NameTooLong, NameTaken, RowGone };

// The checks of a save, in order: a code longer than the master keeps, a non-empty code
// another row of the company has, an empty name, a name longer than the master keeps, a name
// another row has. Codes and names compare trimmed and case-blind; the row being edited (id;
// 0 for a new row) is left out. A refusal's box is titled "Validation Message". Throws
// db::DbError.
lib::Result<> CheckSmallMst(SmallMstKind kind, db::Connection& cn, std::int16_t newId, std::int32_t id,
                            const QString& code, const QString& name);

// Only the name-taken check (the term box checks it when the user leaves it).
lib::Result<> CheckSmallMstName(SmallMstKind kind, db::Connection& cn, std::int16_t newId, std::int32_t id,
                                const QString& name);

struct SmallMstEntry {
    std::int32_t id = 0;   // 0: a new row
    QString code;          // cut to 20 characters
    QString name;          // cut to 50 characters (terms: kept whole)
};

// Checks and writes the row in one transaction (the checks run under the write lock, so two
// computers cannot save the same name at once). A new row takes Max(id) + 1. Returns the
// row's id after the commit. Refused with nothing written: the checks' refusals, and RowGone
// (kRowGoneText) when the edited row was deleted meanwhile. On a database failure the
// transaction is rolled back and db::DbError thrown.
lib::Result<std::int32_t> SaveSmallMst(SmallMstKind kind, db::Connection& cn, const SmallMstEntry& entry,
                                       std::int16_t newId, std::int16_t locId, std::int16_t userId);

// Whether any year file of the company or the master file still names the row.
MasterUse FindSmallMstUse(SmallMstKind kind, const UseScope& scope, std::int32_t id);

// Deletes the row from the master file (scope.master) in one transaction, after looking
// again under its write lock whether anything names the row (FindSmallMstUse): a use found
// then, or a year file that cannot be read, deletes nothing and comes back. Free when
// deleted. Throws db::DbError after rolling back.
MasterUse DeleteSmallMst(SmallMstKind kind, const UseScope& scope, std::int32_t id);

// Texts of the windows.
inline constexpr const char* kInUseText = "Can't Delete. Some Tranactions are using this entry.";
inline constexpr const char* kConfirmDeleteText = "Are you sure to delete the entry?";
inline constexpr const char* kRowGoneText = "Some body else has deleted this record.";

} // namespace masters
