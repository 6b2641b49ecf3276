#pragma once
// The run keys of the report work tables of DataWork.mdb (TmpBW and the like), which every
// window, company and computer sharing the folder writes into: a run writes its rows under
// its own key and deletes them when its window closes, so a key must never go to two runs.

#include <QString>
#include <cstdint>
#include <functional>

namespace db {
class Connection;
}

namespace lib {

// Takes the next run key from the one counter of the work file (WorkRunKey), under the file's
// write lock, and commits it at once, so no other window or computer ever gets the same key,
// whether or not the run writes any row under it. Called inside a transaction on dataWork it
// is a part of that transaction, and a rollback gives the key back (with every row written
// under it). Rows a work table still holds under a key just taken are leftovers of an
// earlier version's run or of one that never reached its close; the run deletes them before
// it writes. Throws db::DbError.
std::int64_t NewRunKey(db::Connection& dataWork);

// A window's run replaced by a new one: a new key (NewRunKey), then in one transaction on
// dataWork the window's previous run (oldKey) and any leftovers under the new key deleted
// from the work table, the rows written by write(new key), and the commit. Returns the new
// key. Throws db::DbError (nothing changed; the key taken is not handed out again).
std::int64_t ReplaceWorkRun(db::Connection& dataWork, const QString& table, const QString& keyColumn,
                            std::int64_t oldKey, const std::function<void(std::int64_t key)>& write);
// Deletes a run's rows in a transaction of its own (nothing for key 0). Throws db::DbError.
void DeleteWorkRun(db::Connection& dataWork, const QString& table, const QString& keyColumn, std::int64_t key);

} // namespace lib
