#pragma once
// One save that writes several data files: the other files are attached to the connection
// of the first under fixed schema names, and one transaction on that connection writes them
// all, so SQLite commits every file or none (a super-journal ties their rollback journals).
//
//   db::CrossFileTransaction tr(cnYear, {{db::schema::Master, cnMaster.Path()},
//                                        {db::schema::StockLog, cnStkLog.Path()}});
//   cnYear.Execute("insert into SP ...");                 // the year file's own table
//   cnYear.Execute("update Mst.PrdMst set ...");          // the master file's table
//   cnYear.Execute("insert into SLog.StkLog ...");        // StockLog.mdb
//   tr.Commit();
//
// In the SQL of such a save every table of an attached file carries its schema name: a year
// file keeps its own copies of some master tables (ActMst, PrdMst), and an unqualified name
// reaches the connection's own file first. Reads a save relies on go through the same
// connection, so they see the save's own writes.

#include "platform/db/Transaction.h"

#include <QString>
#include <initializer_list>
#include <optional>
#include <vector>

namespace db {

// The schema names under which a save attaches the company's other data files.
namespace schema {
constexpr char Master[] = "Mst";      // the company's master file, M<company>.sdb
constexpr char StockLog[] = "SLog";   // StockLog.mdb, the log of over-issues of every company
constexpr char Setting[] = "Stg";     // the company's settings file, X<company>.sdb
constexpr char DataWork[] = "Wrk";    // DataWork.mdb, the work tables of reports and runs
constexpr char Year[] = "Yr";         // the open year file, T<company><year>.sdb, read by a report's run
} // namespace schema

// "<schema>.<table>", for SQL text built around a table of an attached file.
QString Qualified(const char* schema, const char* table);

struct AttachedFile {
    const char* schema;   // one of db::schema
    QString path;
    // Left attached after the transaction, for the next save on the connection (a DETACH
    // expires every prepared statement of the connection).
    bool keep = false;
};

class CrossFileTransaction {
public:
    // Attaches the files (those already attached under their names stay; one attached under
    // the name to another file is replaced) and begins the transaction. Throws DbError naming
    // the file that could not be attached, or when the write lock cannot be had; nothing the
    // constructor attached stays attached then.
    CrossFileTransaction(Connection& cn, std::initializer_list<AttachedFile> files);
    CrossFileTransaction(Connection& cn, const std::vector<AttachedFile>& files);
    // Rolls back unless committed, then detaches what the constructor attached, but for the
    // files it keeps. Never throws.
    ~CrossFileTransaction();
    CrossFileTransaction(const CrossFileTransaction&) = delete;
    CrossFileTransaction& operator=(const CrossFileTransaction&) = delete;

    // As db::Transaction: Commit() commits every file at once; Rollback() ends early.
    void Commit() { tr_->Commit(); }
    void Rollback() { tr_->Rollback(); }
    bool Active() const { return tr_->Active(); }
    Connection& connection() const { return cn_; }

private:
    void detachAll() noexcept;
    Connection& cn_;
    std::vector<QString> attached_;   // the schema names this guard attached
    std::optional<Transaction> tr_;
};

// Other data files attached to a connection for reading only, while the guard lives: a run
// that writes its rows on the connection reads them in the same statements, no statement can
// write them, and a transaction on the connection never takes their write lock (so saves on
// other computers go on). Each file is attached under its schema name and detached when the
// guard goes; a name that already holds the same file is left as it is.
//
//   db::ReadOnlyFiles read(cnDataWork, {{db::schema::Year, yearPath}});
//   db::Transaction tr(cnDataWork);
//   cnDataWork.Execute("insert into PrdPrft (...) select ... from Yr.SF1 ...");
//   tr.Commit();
class ReadOnlyFiles {
public:
    struct File {
        const char* schema;   // one of db::schema
        QString path;
    };
    // Throws DbError naming a file that is missing or cannot be attached, or a name that
    // holds another file; nothing the constructor attached stays attached then. Not inside a
    // transaction on the connection.
    ReadOnlyFiles(Connection& cn, std::initializer_list<File> files);
    ~ReadOnlyFiles();
    ReadOnlyFiles(const ReadOnlyFiles&) = delete;
    ReadOnlyFiles& operator=(const ReadOnlyFiles&) = delete;

private:
    void detachAll() noexcept;
    Connection& cn_;
    std::vector<QString> attached_;
};

} // namespace db
