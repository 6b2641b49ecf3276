#pragma once
// Small helpers of the benchmarks' raw SQLite side and of their data generators: a failure
// ends the benchmark with the engine's message.

#include "lib/ReportConnections.h"
#include "lib/RunKeys.h"
#include "platform/db/Connection.h"
#include "schema/SchemaDef.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <map>
#include <sqlite3.h>
#include <string>
#include <utility>
#include <vector>

namespace bench {

[[noreturn]] inline void Fail(const std::string& what, sqlite3* db)
{
    std::fprintf(stderr, "%s: %s\n", what.c_str(), db ? sqlite3_errmsg(db) : "?");
    std::exit(EXIT_FAILURE);
}

// Opens a file (read and write, or as the flags say); a failure ends the benchmark. The
// connection is used by one thread, as the program opens its own (SQLITE_OPEN_NOMUTEX): no
// mutex is taken on each call.
inline sqlite3* Open(const QString& path, int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
        Fail("open " + path.toStdString(), db);
    return db;
}

inline void Exec(sqlite3* db, const std::string& sql)
{
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        Fail(sql, db);
}

// Begins a transaction that writes one file of a connection with others attached (the work
// file beside the year and the master read): deferred, so that the first write takes that file
// alone and the commit is the one file's, as the program's own connection to it commits. BEGIN
// IMMEDIATE takes every attached file for writing, and the commit then goes through a
// super-journal (some 1.7 times the CPU of a one-file commit).
inline void BeginOneFileWrite(sqlite3* db)
{
    Exec(db, "BEGIN");
}

// The page cache the program's connection to the file has (db::Connection::kPageCacheKiB), for
// the file opened or attached under the schema name.
inline void ProgramPageCache(sqlite3* db, const char* schema = "main")
{
    Exec(db, std::string("PRAGMA ") + schema + ".cache_size = -" + std::to_string(db::Connection::kPageCacheKiB));
}

// The page cache of the program's report connection (lib::kReportPageCacheKiB), for a file
// read whole as the reports read it: SQLite's sorter keeps as much in memory before it sorts
// a run as the cache holds, and small runs sort faster.
inline void ReportPageCache(sqlite3* db, const char* schema = "main")
{
    Exec(db, std::string("PRAGMA ") + schema + ".cache_size = -" + std::to_string(lib::kReportPageCacheKiB));
}

inline sqlite3_stmt* Prepare(sqlite3* db, const std::string& sql)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
        Fail(sql, db);
    return st;
}

// Drops the indexes of the tables (a list for SQL: "'SF1', 'SF2'") and the triggers on them
// (those that keep the year's running batch balance) and returns them, name and CREATE
// statement, so a generator can build each once after its rows are in: quicker than keeping
// them up to date row by row.
inline std::vector<std::pair<std::string, std::string>> DropIndexes(sqlite3* db, const std::string& tables)
{
    std::vector<std::pair<std::string, std::string>> indexes;
    std::vector<std::string> types;
    sqlite3_stmt* st = Prepare(db, "select name, sql, type from sqlite_master where type in ('index', 'trigger') and "
                                   "sql is not null and tbl_name in (" + tables + ")");
    while (sqlite3_step(st) == SQLITE_ROW) {
        indexes.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                             reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        types.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)));
    }
    sqlite3_finalize(st);
    for (std::size_t i = 0; i < indexes.size(); ++i)
        Exec(db, "drop " + types[i] + " " + indexes[i].first);
    return indexes;
}

// Makes the indexes and triggers again; when triggers were among them, the kept tables of the
// year file (its running batch balance) are summed afresh from the rows written meanwhile.
inline void CreateIndexes(sqlite3* db, const std::vector<std::pair<std::string, std::string>>& indexes)
{
    bool triggers = false;
    for (const auto& ix : indexes) {
        Exec(db, ix.second);
        triggers = triggers || ix.second.rfind("CREATE TRIGGER", 0) == 0;
    }
    if (!triggers)
        return;
    for (const schema::KeptTableDef& kept : schema::FindDataFile(QStringLiteral("QNDATF.MDB"))->keptTables) {
        Exec(db, "delete from " + kept.name.toStdString());
        sqlite3_stmt* fill = Prepare(db, ("insert into " + kept.name + " (" +
                                          (kept.keyColumns + kept.valueColumns).join(QStringLiteral(", ")) + ") " +
                                          kept.sumSql)
                                             .toStdString());
        sqlite3_bind_int64(fill, 1, std::numeric_limits<sqlite3_int64>::min());
        sqlite3_bind_int64(fill, 2, std::numeric_limits<sqlite3_int64>::max());
        if (sqlite3_step(fill) != SQLITE_DONE)
            Fail("filling " + kept.name.toStdString(), db);
        sqlite3_finalize(fill);
    }
}

// Binds whole numbers to the parameters from the first one on.
// A work run's next key, taken as the program takes it from the work file's WorkRunKey counter
// (step it, read column 0, reset it). A raw run keyed by the largest key in its table could take
// the key the program's next run takes, and the program deletes what it finds under a new key
// as leftovers: the raw run's rows, inside the program's timing.
inline sqlite3_stmt* PrepareNextRunKey(sqlite3* db)
{
    Exec(db, "insert into WorkRunKey (LastKey) select 0 where not exists (select 1 from WorkRunKey)");
    return Prepare(db, "update WorkRunKey set LastKey = coalesce(LastKey, 0) + 1 returning LastKey");
}

// The work tables the program holds as temp tables of its work file's connection
// (lib::ScratchRunTables), made so on a raw connection from the same definition: a raw run of
// them is written in the temp store, as the program's is, and its keys need no counter of the
// file (the program takes them from a count of its own).
inline void HoldScratchRuns(sqlite3* db)
{
    const schema::DataFileDef* def = schema::FindDataFile(QStringLiteral("DataWork.mdb"));
    for (const QString& name : lib::ScratchRunTables())
        for (const schema::TableDef& t : def->tables)
            if (t.name.compare(name, Qt::CaseInsensitive) == 0) {
                Exec(db, schema::CreateTableSql(t, QStringLiteral("temp")).toStdString());
                for (const QString& sql : schema::CreateIndexSql(t, QStringLiteral("temp")))
                    Exec(db, sql.toStdString());
            }
}

inline void BindInts(sqlite3_stmt* st, std::initializer_list<int> values, int first = 1)
{
    for (int v : values)
        sqlite3_bind_int(st, first++, v);
}

// Runs a statement that returns no row, and resets it; a failure ends the benchmark.
inline void StepDone(sqlite3_stmt* st)
{
    if (sqlite3_step(st) != SQLITE_DONE)
        Fail(sqlite3_sql(st), sqlite3_db_handle(st));
    sqlite3_reset(st);
}

// Writes a stock or trade line whose insert takes, after its four ids (line, voucher, serial
// number, product), its quantity and rate, the same again in the base unit, and its godown.
inline void StepLine(sqlite3_stmt* st, std::initializer_list<int> ids, double qty, double rate, int godown)
{
    BindInts(st, ids);
    sqlite3_bind_double(st, 5, qty);
    sqlite3_bind_double(st, 6, rate);
    sqlite3_bind_double(st, 7, qty);
    sqlite3_bind_double(st, 8, rate);
    sqlite3_bind_int(st, 9, godown);
    StepDone(st);
}

// The master's accounts first..first + count - 1, named "<name> <id>", in the account group.
inline void Accounts(sqlite3* db, int first, int count, const std::string& name, int group)
{
    sqlite3_stmt* act = Prepare(db, "insert into ActMst (ActId, NewId, ActName, ActGrpId) values (?, 1, ?, ?)");
    for (int id = first; id < first + count; ++id) {
        sqlite3_bind_int(act, 1, id);
        sqlite3_bind_text(act, 2, (name + " " + std::to_string(id)).c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(act, 3, group);
        StepDone(act);
    }
    sqlite3_finalize(act);
}

// The master's product groups: main groups 1..mains ("MAIN m") and sub groups 1..subs ("SUB g"),
// each main group over as many sub groups in turn.
inline void ProductGroups(sqlite3* db, int mains, int subs)
{
    for (int m = 1; m <= mains; ++m)
        Exec(db, "insert or replace into PrdGrpMn (PrdGrpMnId, NewId, PrdGrpMnName) values (" + std::to_string(m) +
                     ", 1, 'MAIN " + std::to_string(m) + "')");
    for (int g = 1; g <= subs; ++g)
        Exec(db, "insert or replace into PrdGrpMst (PrdGrpId, NewId, PrdGrpMnId, PrdGrpName) values (" +
                     std::to_string(g) + ", 1, " + std::to_string((g - 1) / (subs / mains) + 1) + ", 'SUB " +
                     std::to_string(g) + "')");
}

// The day (from the year's first, 0 on) of voucher d of `docs` over `days`: vouchers grow with
// the year, the day going as the square root of d.
inline int VoucherDay(int d, int docs, int days)
{
    return std::min(days - 1, int(std::sqrt(double(d - 1) / docs) * days));
}

// The first column of the statement's first row (0 when there is none), the statement reset.
inline double StepDouble(sqlite3_stmt* st)
{
    const double v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_double(st, 0) : 0;
    sqlite3_reset(st);
    return v;
}

// Steps the statement to its end, each column of each row read as a caller showing it would
// (a text's bytes, a number's value); the rows read, the statement reset.
inline double ReadAllRows(sqlite3_stmt* st)
{
    double rows = 0;
    volatile double sink = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            sink = sink + (sqlite3_column_type(st, c) == SQLITE_TEXT ? double(sqlite3_column_bytes(st, c))
                                                                     : sqlite3_column_double(st, c));
    }
    sqlite3_reset(st);
    return rows;
}

inline int StepInt(sqlite3_stmt* st)
{
    const int v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : 0;
    sqlite3_reset(st);
    return v;
}

// The raw side's year file opened for reading and writing as the program opens it (busy
// wait, page cache), with the company master attached as Mst.
inline sqlite3* OpenRawYear(const QString& year, const QString& master, int busyTimeoutMs = 5000)
{
    sqlite3* db = Open(year, SQLITE_OPEN_READWRITE);
    sqlite3_busy_timeout(db, busyTimeoutMs);
    ProgramPageCache(db);
    Exec(db, "ATTACH '" + master.toStdString() + "' AS Mst");
    return db;
}

// The raw side's connection (db_) and the statements prepared on it (Add), finalized together.
class RawStatements {
public:
    RawStatements() = default;
    RawStatements(const RawStatements&) = delete;
    RawStatements& operator=(const RawStatements&) = delete;

protected:
    ~RawStatements() { CloseStatements(); }

    sqlite3_stmt* Add(const std::string& sql)
    {
        statements_.push_back(Prepare(db_, sql));
        return statements_.back();
    }
    // The statements finalized and the connection closed.
    void CloseStatements()
    {
        for (sqlite3_stmt* st : statements_)
            sqlite3_finalize(st);
        statements_.clear();
        if (db_)
            sqlite3_close(db_);
        db_ = nullptr;
    }

    sqlite3* db_ = nullptr;

private:
    std::vector<sqlite3_stmt*> statements_;
};

// What the program's writer adds to a table's Max(key) when it takes a new key: the keys
// other rows name of a document or voucher of that table ("" for the others), as union all
// terms after "Select Max(key) as k from table".
inline std::string NamedKeysSql(const std::string& table)
{
    if (table == "SP")
        return " union all Select Max(DCGRN) from SP union all Select Max(LinkId) from SP union all Select "
               "Max(LnkTrnId) from SPDet";
    if (table == "SF1")
        return " union all Select Max(EngnFrTrnId) from MdlsDefM where EngnId = 2";
    if (table == "File1")
        return " union all Select Max(EngnFrTrnId) from MdlsDefM where EngnId = 1";
    return "";
}

// The next key of each document table, Max(key) + 1, read inside the raw side's transaction
// on statements prepared once; tables are named with their key ("SP|SPId"), by default the
// tables every document save writes.
class NextKeys {
public:
    explicit NextKeys(sqlite3* db,
                      const std::vector<const char*>& tableKeys = {"SP|SPId", "SF1|SF1Id", "SPDet|SPDetId", "SF2|SF2Id",
                                                                   "PrdEntDet|PrdEntDetId", "File1|File1Id",
                                                                   "File2|File2Id", "MdlsDefM|MdlDefMId"})
    {
        for (const char* t : tableKeys) {
            const std::string s(t);
            const auto bar = s.find('|');
            max_[s.substr(0, bar)] =
                Prepare(db, "Select ifnull(Max(" + s.substr(bar + 1) + "), 0) from " + s.substr(0, bar));
        }
    }
    ~NextKeys()
    {
        for (auto& [table, st] : max_)
            sqlite3_finalize(st);
    }
    NextKeys(const NextKeys&) = delete;
    NextKeys& operator=(const NextKeys&) = delete;
    int operator()(const std::string& table) { return StepInt(max_.at(table)) + 1; }

private:
    std::map<std::string, sqlite3_stmt*> max_;
};

// A value for each key of a table's integer primary key (a voucher, a batch), held in a
// vector indexed by the key; a key never set gives `none`.
template <class T>
class ByKey {
public:
    explicit ByKey(T none) : none_(none) {}
    void Set(sqlite3_int64 key, T value)
    {
        if (key < 0)
            return;
        if (std::uint64_t(key) >= values_.size())
            values_.resize(std::max<std::size_t>(std::size_t(key) + 1, values_.size() * 2), none_);
        values_[std::size_t(key)] = value;
    }
    T At(sqlite3_int64 key) const
    {
        return key < 0 || std::uint64_t(key) >= values_.size() ? none_ : values_[std::size_t(key)];
    }

private:
    T none_;
    std::vector<T> values_;
};

} // namespace bench
