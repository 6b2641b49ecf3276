#pragma once
// One open data file. Stands where the program expects an ADO connection to an Access file:
// Execute with bound parameters, recordsets, and transactions that take the write lock at
// begin, so Max(key)+1 read inside a transaction is safe against other computers.

#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Value.h"

#include <QString>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

// How many transactions are open in the process: the levels begun through db::Transaction
// guards (savepoints included) on every connection, not yet committed, rolled back or closed
// with their file. No window may wait for the user while one is open (the file stays locked
// for every other computer meanwhile); the tests' box and dialog seams fail a test that shows
// one then.
int OpenTransactions();

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens an existing file (create = false) or creates it. Throws DbError when the file
    // is missing or is not a database, or when another computer's commit keeps it from being
    // read for longer than busyTimeoutMs (which stays the connection's wait for locks).
    // Re-opening closes the file held before.
    void Open(const QString& path, bool create = false, int busyTimeoutMs = kBusyTimeoutMs);
    // Opens an existing file for reading only: every write through it fails. Throws DbError.
    void OpenReadOnly(const QString& path);
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    const QString& Path() const { return path_; }

    // Runs a statement (or, without parameters, several separated by ';') and returns the
    // number of rows it changed. Throws DbError; ErrNo::Command for a statement that begins
    // or ends a transaction or savepoint (BEGIN, COMMIT, END, ROLLBACK, SAVEPOINT, RELEASE),
    // which only a db::Transaction guard may do.
    int Execute(const QString& sql, const Params& params = {});

    // Opens a forward-only recordset on a SELECT. Throws DbError (as Execute, also for a
    // statement that controls a transaction).
    Recordset OpenRecordset(const QString& sql, const Params& params = {});
    // The names of the columns a SELECT returns, as its recordset names them; the statement is
    // prepared (and kept for the recordset that follows) but not run, so nothing is read and
    // no lock is taken. Throws DbError as OpenRecordset.
    QStringList ResultColumns(const QString& sql);

    // A statement for a caller that keeps it and steps it itself (a long run of one insert),
    // prepared as Execute prepares one; the caller finalizes it. Throws DbError as Execute.
    sqlite3_stmt* PrepareKept(const QString& sql);
    // What Execute requires before a statement writes: the guards' transaction not ended by
    // the engine, no damaged file held. A caller stepping a kept statement asks it first.
    // Throws DbError.
    void RequireWritable() const;

    // Depth of the transactions open through db::Transaction guards (0 when none).
    int TransLevel() const { return transLevel_; }
    bool InTransaction() const { return transLevel_ > 0; }

    std::int64_t LastInsertId() const;

    // Another data file attached to this connection under a schema name, so that one
    // transaction writes both files and SQLite commits them together (through a super-journal;
    // both files keep the rollback journal). In SQL text every table of the attached file is
    // named with its schema ("Mst.ActMst"): an unqualified name reaches this connection's own
    // file first. Attach returns false when the file is already attached under that name, and
    // throws DbError when the file is missing, the name holds another file, a transaction is
    // open, or the file cannot keep a rollback journal. Saves attach through
    // db::CrossFileTransaction rather than by hand.
    bool Attach(const QString& schema, const QString& path);
    // Throws DbError, for example while a transaction or a recordset uses the file.
    void Detach(const QString& schema);
    // The file attached under the schema name, empty when none.
    QString AttachedPath(const QString& schema);
    // Whether a file is attached under the schema name: asked of the engine, no query and no
    // file-system look-up, for a read that a save repeats.
    bool IsAttached(const char* schema) const;

    // True when the file holds a table of that name (case-blind).
    bool TableExists(const QString& table);
    // True when the table has a column of that name (case-blind).
    bool ColumnExists(const QString& table, const QString& column);

    sqlite3* handle() const { return db_; }

    // How long a statement waits for another computer's lock before giving up: long enough
    // for another computer's save on a loaded machine or a slow share.
    static constexpr int kBusyTimeoutMs = 30000;
    // The page cache of the connection's own file, in KiB.
    static constexpr int kPageCacheKiB = 65536;
    // What a statement or a savepoint rolls back to stays in memory up to this many bytes,
    // then moves to a temporary file. When it moves, the engine writes all it held in one
    // write, and its file layer writes at most 128 KiB - 1 bytes in one call (more is cut,
    // and the shortfall is reported as a full disk). So it must stay below 128 KiB.
    static constexpr int kStatementJournalInMemory = 128 * 1024 - 1;
    void SetBusyTimeout(int ms);
    // The wait for another computer's lock set at the open or by SetBusyTimeout, in ms.
    int BusyTimeout() const { return busyTimeoutMs_; }
    // Until the next open, the close takes no statistics for the query planner: for a
    // connection that writes rows into another year's file and closes, whose own sessions take
    // them when they close (Close).
    void SkipAnalysisAtClose() { analyseAtClose_ = false; }

private:
    friend class Recordset;
    friend class Transaction;
    // Used only by db::Transaction. BeginTrans takes the write lock at once (BEGIN IMMEDIATE);
    // nested calls become savepoints, so a helper may open its own inside a caller's.
    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    void openWith(const QString& path, int flags, int busyTimeoutMs);
    // Execute, with or without the refusal of transaction control (the guards' own statements).
    int run(const QString& sql, const Params& params, bool refuseControl);
    // Throws when a transaction of the guards is open but the engine has already ended it.
    void requireLiveTransaction() const;
    struct StmtCache;
    void returnStatement(const QString& sql, sqlite3_stmt* st, unsigned generation);
    // A statement of a query from the cache, or prepared. Throws DbError.
    sqlite3_stmt* takeQuery(const QString& sql);
    sqlite3* db_ = nullptr;
    unsigned generation_ = 0;   // changes at every open, so a statement of a closed file is never reused
    QString path_;
    int transLevel_ = 0;
    int busyTimeoutMs_ = kBusyTimeoutMs;
    bool analyseAtClose_ = true;
    std::unique_ptr<StmtCache> cache_;
};

} // namespace db
