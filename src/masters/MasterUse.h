#pragma once
// Whether a master row is still named by the company's documents. A row may only go when no
// year file of the company (every OldMst row of it, not only the open year) and no other
// master table names it; the checks run one query per table and column, in the order given.

#include "platform/db/Value.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace db {
class Connection;
}

namespace masters {

// One place a master id is kept: "SP" + "GdnId", "SPDet" + "PGdnId", or an expression such
// as "VAL(RemvTime)".
struct UseColumn {
    QString table;
    QString column;
};

// Where a look-up found the id.
struct MasterUse {
    enum class State { Free, Used, FileMissing };
    State state = State::Free;
    QString file;    // the data file that holds the row, or the year file that is missing
    QString table;   // the table that names the id
    bool free() const { return state == State::Free; }
};

struct UseScope {
    db::Connection* system = nullptr;   // OldMst: the company's years
    db::Connection* master = nullptr;   // the company master file
    db::Connection* openYear = nullptr; // the open year file, reused instead of a second connection
    QString openYearPath;
    QString folder;                     // the program folder, where year files lie
    std::int16_t newId = 0;
};

// The scope of the open company from the program state.
UseScope CurrentUseScope();

// Looks for the id in every year file of the company (yearColumns) and in the master file
// (masterColumns). A table or column that a file does not have is passed over; a year file
// that is recorded but cannot be opened gives FileMissing, since the id might be used there.
// Throws db::DbError when a query fails.
MasterUse FindMasterUse(const UseScope& scope, const db::Value& id, const std::vector<UseColumn>& yearColumns,
                        const std::vector<UseColumn>& masterColumns = {});

} // namespace masters
