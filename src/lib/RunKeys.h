#pragma once
// The run keys of the report work tables of DataWork.mdb (TmpBW and the like), which every
// window, company and computer sharing the folder writes into: a run writes its rows under
// its own key and deletes them when its window closes, so a key must never go to two runs.

#include <QString>
#include <QStringList>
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
//
// A table the connection holds as a temp table of its own (ScratchRunTables) takes its key
// from this program's own count instead: nothing else reads or writes it, and its runs never
// write the file.
std::int64_t NewRunKey(db::Connection& dataWork, const QString& table = {});

// The work tables whose runs only the program's own connection to the work file reads, each
// report of them through it (never a connection of its own with other files attached, nor
// another computer), and which no run needs past the program's end: the account books, the
// voucher registers and day book, the stock ledgers.
const QStringList& ScratchRunTables();
// The connection to the work file holds them as temp tables of its own, made from the file's
// definition when it opens (schema::CreateScratchTables), so that their runs are written and
// committed in the temp store and never journal or sync the file, which also holds the
// counter's queue, kept as written.

// A window's run replaced by a new one: a new key (NewRunKey), then in one transaction on
// dataWork the window's previous run (oldKey) and any leftovers under the new key deleted
// from the work table, the rows written by write(new key), and the commit. Returns the new
// key. Throws db::DbError (nothing changed; the key taken is not handed out again).
std::int64_t ReplaceWorkRun(db::Connection& dataWork, const QString& table, const QString& keyColumn,
                            std::int64_t oldKey, const std::function<void(std::int64_t key)>& write);
// Deletes a run's rows in a transaction of its own (nothing for key 0). Throws db::DbError.
void DeleteWorkRun(db::Connection& dataWork, const QString& table, const QString& keyColumn, std::int64_t key);

} // namespace lib
