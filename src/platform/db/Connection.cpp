#include "platform/db/Connection.h"

#include "platform/db/AccessFunctions.h"
#include "platform/db/Binding.h"
#include "platform/db/Damage.h"
#include "platform/db/Journals.h"
#include "platform/db/LingeringFiles.h"
#include "platform/db/TransactionControl.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <list>
#include <mutex>
#include <type_traits>
#include <sqlite3.h>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace db {

namespace {

DbError errorOf(sqlite3* db, int rc)
{
    int ext = db ? sqlite3_extended_errcode(db) : rc;
    if (ext == 0)
        ext = rc;
    QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    return DbError(DbError::MapSqliteCode(ext), msg, ext);
}

// The error with the file's path after its text, as the boxes that report it name the file.
DbError withPath(const DbError& e, const QString& path)
{
    if (e.description().contains(path))
        return e;
    return DbError(e.number(), QStringLiteral("%1 (%2)").arg(e.description(), path), e.sqliteCode());
}

// Sets the file's journal to the rollback journal (not a write-ahead log, which neither
// several computers on a shared folder nor a commit across files can use) and checks that
// the engine took it.
void requireRollbackJournal(sqlite3* db, const QString& schema, const QString& path)
{
    const QByteArray sql = QStringLiteral("PRAGMA \"%1\".journal_mode = DELETE").arg(schema).toUtf8();
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    QString mode;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW)
            mode = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))).toLower();
    }
    if (rc != SQLITE_ROW && rc != SQLITE_OK && rc != SQLITE_DONE) {
        DbError e = errorOf(db, rc);
        sqlite3_finalize(st);
        throw withPath(e, path);
    }
    sqlite3_finalize(st);
    if (mode != QLatin1String("delete"))
        throw DbError(ErrNo::Busy,
                      QStringLiteral("The file keeps a %1 journal, which another program may be using; it must keep "
                                     "the rollback journal. (%2)")
                          .arg(mode, path),
                      SQLITE_BUSY);
}

bool isSchemaName(const QString& schema)
{
    if (schema.isEmpty() || schema.at(0).isDigit())
        return false;
    for (QChar c : schema)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_')) || c.unicode() > 127)
            return false;
    return schema.compare(QLatin1String("main"), Qt::CaseInsensitive) != 0 &&
           schema.compare(QLatin1String("temp"), Qt::CaseInsensitive) != 0;
}

QString samePathForm(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

// PRAGMA optimize, as SQLite advises at close, with two mends. ANALYZE writes no statistics for
// an index without rows, and optimize takes an index without statistics for a reason to
// analyse its table again, whole, at every close: a partial index left empty (the rows without
// a document prefix, which every opening looks for) had the year's largest tables analysed at
// each close of the year, and a table without rows (a new year's documents, opening balances)
// had its file written at every close for no statistics at all. So the analyses optimize asks
// for are run here: a table without rows is passed over (it keeps the engine's own estimates,
// which take an index for selective, until a close finds rows in it), and a partial index of a
// table just analysed that got no statistics, being empty, is given those of an empty index.
void optimizeAtClose(sqlite3* db)
{
    std::vector<std::string> analyses;
    sqlite3_stmt* st = nullptr;
    // 0xfffe is optimize's own choice; the low bit lists the work in place of doing it.
    if (sqlite3_prepare_v2(db, "PRAGMA optimize(0xffff)", -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            if (const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0)))
                analyses.emplace_back(text);
    sqlite3_finalize(st);
    if (analyses.empty())
        return;
    // ANALYZE "schema"."table", as the engine quotes names.
    // Never destroyed: a connection held by a static object closes at exit, after a static
    // pattern would be gone.
    static const QRegularExpression& analyse =
        *new QRegularExpression(QStringLiteral("^ANALYZE (\"(?:[^\"]|\"\")*\")\\.(\"(?:[^\"]|\"\")*\")$"));
    struct Analysis {
        std::string sql;
        QString schema;   // quoted, as in the statement
        QByteArray schemaName, table;
    };
    std::vector<Analysis> run;
    for (std::string& sql : analyses) {
        const QRegularExpressionMatch m = analyse.match(QString::fromStdString(sql));
        if (!m.hasMatch())
            continue;
        const QString schema = m.captured(1), quotedTable = m.captured(2);
        sqlite3_stmt* any = nullptr;
        const QByteArray probe = (QStringLiteral("SELECT 1 FROM ") + schema + QLatin1Char('.') + quotedTable +
                                  QStringLiteral(" LIMIT 1"))
                                     .toUtf8();
        const bool hasRows = sqlite3_prepare_v2(db, probe.constData(), -1, &any, nullptr) == SQLITE_OK &&
                             sqlite3_step(any) == SQLITE_ROW;
        sqlite3_finalize(any);
        if (!hasRows)
            continue;
        const auto unquote = [](const QString& quoted) {
            return quoted.mid(1, quoted.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\"")).toUtf8();
        };
        run.push_back({std::move(sql), schema, unquote(schema), unquote(quotedTable)});
    }
    if (run.empty())
        return;
    // One transaction for them all: the engine reports no rows of the statistics it writes, so
    // each file analysed is counted as written by the session (NoteOwnWrite) for its commit.
    if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        return;
    for (const Analysis& a : run) {
        if (sqlite3_exec(db, a.sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            continue;
        NoteOwnWrite(db, a.schemaName.constData());
        const QByteArray mend = (QStringLiteral("INSERT INTO %1.sqlite_stat1 (tbl, idx, stat) SELECT ?1, il.name, '0' "
                                                "FROM pragma_index_list(?1, ?2) il WHERE il.partial = 1 AND NOT EXISTS "
                                                "(SELECT 1 FROM %1.sqlite_stat1 s WHERE s.tbl = ?1 AND s.idx = il.name)")
                                     .arg(a.schema))
                                    .toUtf8();
        sqlite3_stmt* ins = nullptr;
        if (sqlite3_prepare_v2(db, mend.constData(), -1, &ins, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(ins, 1, a.table.constData(), int(a.table.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(ins, 2, a.schemaName.constData(), int(a.schemaName.size()), SQLITE_TRANSIENT);
            sqlite3_step(ins);
        }
        sqlite3_finalize(ins);
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK && !sqlite3_get_autocommit(db))
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

std::atomic<int> g_openTransactions{0};

// What a statement or a savepoint rolls back to (the original of each page it changes) stays in
// memory up to Connection::kStatementJournalInMemory before the engine moves it to a temporary
// file. Saves write each document, and transfers each row, in a savepoint of its own, and many
// statements keep such a journal too; at the engine's default of 64 KiB more of them went to
// disk. A larger size cannot be had: a statement whose journal outgrew it (a run rewriting
// pages its own transaction had freed, such as a report replacing its rows) failed with a full
// disk when the journal moved. These journals are never read after a crash (the file's own
// journal is). Set once for the process, before the engine starts.
[[maybe_unused]] const bool g_statementJournalsInMemory = [] {
    sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, Connection::kStatementJournalInMemory);
    return true;
}();

} // namespace

int OpenTransactions()
{
    return g_openTransactions.load();
}

namespace {

QStringList columnNames(sqlite3_stmt* st)
{
    QStringList names;
    const int n = sqlite3_column_count(st);
    names.reserve(n);
    for (int i = 0; i < n; ++i)
        names << QString::fromUtf8(sqlite3_column_name(st, i));
    return names;
}

} // namespace

// Prepared statements kept for reuse, keyed by their SQL text. A statement is taken out
// while a recordset or an Execute uses it and put back when done, so one text may be
// running twice (nested loops) without sharing a statement.
struct Connection::StmtCache {
    static constexpr size_t kMax = 64;
    std::list<std::pair<QString, sqlite3_stmt*>> idle;   // most recent first
    // The names of the columns of a kept statement's rows, with the engine's count of its
    // prepares again when they were read: the engine prepares a statement again when the
    // schema changed under it (a column added by Update Database, here or on another computer),
    // and a "Select *" then has other columns. An entry goes when its statement is finalized.
    struct Names {
        QStringList list;
        std::shared_ptr<const ColumnIndex> index;
        int prepared = -1;
    };
    std::unordered_map<sqlite3_stmt*, Names> names;

    // The statement's column names as they stand after its first step (when the engine has
    // prepared it again if it had to).
    const Names& namesOf(sqlite3_stmt* st)
    {
        Names& n = names[st];
        const int prepared = sqlite3_stmt_status(st, SQLITE_STMTSTATUS_REPREPARE, 0);
        if (prepared != n.prepared || n.list.size() != sqlite3_column_count(st)) {
            n.list = columnNames(st);
            n.index = std::make_shared<const ColumnIndex>(n.list);
            n.prepared = prepared;
        }
        return n;
    }

    sqlite3_stmt* take(const QString& sql)
    {
        for (auto it = idle.begin(); it != idle.end(); ++it)
            if (it->first == sql) {
                sqlite3_stmt* st = it->second;
                idle.erase(it);
                return st;
            }
        return nullptr;
    }
    void give(const QString& sql, sqlite3_stmt* st)
    {
        // Its values are left bound: every use binds each of them again (binding::BindAll) before a step.
        sqlite3_reset(st);
        idle.emplace_front(sql, st);
        while (idle.size() > kMax) {
            names.erase(idle.back().second);
            sqlite3_finalize(idle.back().second);
            idle.pop_back();
        }
    }
    void clear()
    {
        for (auto& p : idle)
            sqlite3_finalize(p.second);
        idle.clear();
        names.clear();
    }
};

Connection::Connection() : cache_(std::make_unique<StmtCache>()) {}

Connection::~Connection()
{
    try {
        Close();
    } catch (...) {
    }
}

// A Connection is used on the thread that opened it (the program's: the main thread) and on
// no other: the only work on threads of their own, the damage checks, opens its own handles.
// So its handle takes no mutex of its own on every call (a read of a long list made as many
// lock and unlock pairs as rows); the engine stays thread-safe between handles.
constexpr int kOneThread = SQLITE_OPEN_NOMUTEX;

void Connection::Open(const QString& path, bool create, int busyTimeoutMs)
{
    openWith(path, SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | kOneThread, busyTimeoutMs);
}

void Connection::OpenReadOnly(const QString& path)
{
    openWith(path, SQLITE_OPEN_READONLY | kOneThread, kBusyTimeoutMs);
}

void Connection::openWith(const QString& pathIn, int flags, int busyTimeoutMs)
{
    const QString path = pathIn;   // may be this connection's own path_, which Close() empties
    Close();
    const bool create = flags & SQLITE_OPEN_CREATE;
    const bool readOnly = flags & SQLITE_OPEN_READONLY;
    if (!create && !QFileInfo::exists(path))
        throw DbError(ErrNo::Busy, QStringLiteral("Could not find file '%1'.").arg(path), SQLITE_CANTOPEN);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        DbError e = errorOf(db, rc);
        sqlite3_close_v2(db);
        throw withPath(e, path);
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busyTimeoutMs);
    busyTimeoutMs_ = busyTimeoutMs;
    // Reading the schema proves the file is a database.
    rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        DbError e = errorOf(db, rc);
        sqlite3_close_v2(db);
        throw withPath(e, path);
    }
    try {
        // A file opened read-only is never written, so its journal does not matter.
        if (!readOnly)
            requireRollbackJournal(db, QStringLiteral("main"), path);
    } catch (...) {
        sqlite3_close_v2(db);
        throw;
    }
    // A year of data (a million lines) reads a few thousand pages per product or account;
    // the cache keeps them between reads. Pages are taken only as the file is read.
    sqlite3_exec(db, ("PRAGMA cache_size = -" + std::to_string(kPageCacheKiB)).c_str(), nullptr, nullptr, nullptr);
    RegisterAccessFunctions(db);
    // The session's own commits are told from another program's changes when the files are
    // recorded as checked (NoteCleanClose).
    if (!readOnly)
        WatchOwnWrites(db);
    db_ = db;
    path_ = path;
    ++generation_;
    transLevel_ = 0;
    analyseAtClose_ = true;
}

static std::unordered_set<const Connection*>& CommitsFailed();

void Connection::Close()
{
    if (!db_)
        return;
    cache_->clear();
    // A close that leaves the files as the last commit left them, without a transaction to roll
    // back or a commit that failed, records the files checked sound as they now stand.
    bool clean = transLevel_ == 0 && sqlite3_get_autocommit(db_) && !CommitsFailed().count(this);
    lingering::Forget(this);
    if (transLevel_ > 0)
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    g_openTransactions -= transLevel_;
    transLevel_ = 0;
    // Statistics for the query planner of the next opening, as SQLite advises at close: only
    // tables this connection searched by an index and whose statistics are missing or old are
    // analysed. They are analysed whole (a year of a million lines in well under a second):
    // a sample would take the company and year columns, which hold one value in a file, for
    // selective ones. A file that cannot be written keeps what it has.
    if (analyseAtClose_ && sqlite3_get_autocommit(db_) && DamagedFileOf(db_).isEmpty())
        optimizeAtClose(db_);
    const std::vector<QString> files = clean && AnyVouched() ? FilesOf(db_) : std::vector<QString>{};
    StopWatchingWrites(db_);
    // A statement still held elsewhere keeps the file open past sqlite3_close_v2.
    if (sqlite3_close(db_) != SQLITE_OK) {
        clean = false;
        sqlite3_close_v2(db_);
    }
    db_ = nullptr;
    path_.clear();
    if (clean && !files.empty())
        NoteCleanClose(files);
}

// The connections whose last COMMIT failed, until their transaction is rolled back. Never
// destroyed: connections held by static objects close at exit and look here.
static std::unordered_set<const Connection*>& CommitsFailed()
{
    static auto* failed = new std::unordered_set<const Connection*>;
    return *failed;
}

static void requireOpen(sqlite3* db)
{
    if (!db)
        throw DbError(ErrNo::Command, QStringLiteral("Operation is not allowed when the object is closed."));
}

// A statement prepared to be kept and run many times; null for a text of no statement. Throws
// DbError.
static sqlite3_stmt* preparePersistent(sqlite3* db, const QByteArray& text)
{
    sqlite3_stmt* st = nullptr;
    const int rc = sqlite3_prepare_v3(db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        throw DbError::FromEngine(db, rc);
    }
    return st;
}

// As preparePersistent, a text of no statement refused. Throws DbError.
static sqlite3_stmt* prepareOne(sqlite3* db, const QString& sql)
{
    sqlite3_stmt* st = preparePersistent(db, sql.toUtf8());
    if (!st)
        throw DbError(ErrNo::Command, QStringLiteral("The query text is empty."));
    return st;
}

void Connection::requireLiveTransaction() const
{
    // The engine ends a transaction by itself after an interrupted statement, an I/O error or a
    // full disk. Statements that came after it would run outside any transaction and be kept
    // at once: they fail instead, and the save rolls back.
    if (transLevel_ > 0 && sqlite3_get_autocommit(db_))
        throw DbError(ErrNo::Busy, QStringLiteral("The transaction was rolled back after an earlier failure (%1).")
                                       .arg(path_));
}

int Connection::Execute(const QString& sql, const Params& params)
{
    return run(sql, params, true);
}

int Connection::run(const QString& sql, const Params& params, bool refuseControl)
{
    requireOpen(db_);
    requireLiveTransaction();
    // The text in UTF-8 where it is needed: to look for a script, and to prepare a statement
    // the cache lacks.
    QByteArray text;
    bool encoded = false;
    if (params.empty()) {
        text = sql.toUtf8();
        encoded = true;
    }
    if (params.empty() && text.count(';') > 0) {
        // Several statements: run them in turn, as a script.
        const char* tail = text.constData();
        int changed = 0;
        while (tail && *tail) {
            if (refuseControl)
                refuseTransactionControl(tail, text.constData() + text.size());
            sqlite3_stmt* st = nullptr;
            const char* next = nullptr;
            int rc = sqlite3_prepare_v2(db_, tail, -1, &st, &next);
            if (rc != SQLITE_OK)
                throw DbError::FromEngine(db_, rc);
            tail = next;
            if (!st)
                continue;
            if (!sqlite3_stmt_readonly(st)) {
                const QString damaged = DamagedFileOf(db_);
                if (!damaged.isEmpty()) {
                    sqlite3_finalize(st);
                    throw DamagedFileError(damaged);
                }
            }
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            }
            if (rc != SQLITE_DONE) {
                DbError e = DbError::FromEngine(db_, rc);
                sqlite3_finalize(st);
                throw e;
            }
            changed += sqlite3_changes(db_);
            sqlite3_finalize(st);
        }
        return changed;
    }

    // Checked before the cache, which holds the guards' own statements.
    if (refuseControl)
        refuseTransactionControl(sql);
    sqlite3_stmt* st = cache_->take(sql);
    if (!st) {
        if (!encoded)
            text = sql.toUtf8();
        st = preparePersistent(db_, text);
        if (!st)
            return 0;
    }
    // Its texts stay here until the statement is put back (reset) below.
    binding::BoundTexts texts;
    try {
        // Nothing more is written to a file found damaged in the session.
        if (!sqlite3_stmt_readonly(st))
            RequireUndamaged(db_);
        binding::BindAll(db_, st, params, &texts);
    } catch (...) {
        cache_->give(sql, st);
        throw;
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        DbError e = DbError::FromEngine(db_, rc);
        cache_->give(sql, st);
        throw e;
    }
    const int changed = sqlite3_changes(db_);
    cache_->give(sql, st);
    return changed;
}

sqlite3_stmt* Connection::takeQuery(const QString& sql)
{
    requireOpen(db_);
    requireLiveTransaction();
    refuseTransactionControl(sql);
    sqlite3_stmt* st = cache_->take(sql);
    if (!st)
        st = prepareOne(db_, sql);
    return st;
}

sqlite3_stmt* Connection::PrepareKept(const QString& sql)
{
    requireOpen(db_);
    requireLiveTransaction();
    refuseTransactionControl(sql);
    return prepareOne(db_, sql);
}

void Connection::RequireWritable() const
{
    requireOpen(db_);
    requireLiveTransaction();
    RequireUndamaged(db_);
}

QStringList Connection::ResultColumns(const QString& sql)
{
    sqlite3_stmt* st = takeQuery(sql);
    // A kept statement names the columns it was prepared with until a step prepares it again
    // after a change of the schema (a column added here or by another computer): a query is
    // stepped once, its rows not read (one made to give none, as a report's is, costs nothing).
    // While another computer holds the file the step waits for no lock: the columns are then
    // named as the schema read before has them.
    if (sqlite3_stmt_readonly(st)) {
        sqlite3_busy_timeout(db_, 0);
        const int rc = sqlite3_step(st);
        sqlite3_busy_timeout(db_, busyTimeoutMs_);
        const int primary = rc & 0xff;
        if (rc != SQLITE_ROW && rc != SQLITE_DONE && primary != SQLITE_BUSY && primary != SQLITE_LOCKED) {
            DbError e = DbError::FromEngine(db_, rc);
            cache_->give(sql, st);
            throw e;
        }
    }
    QStringList names = cache_->namesOf(st).list;
    cache_->give(sql, st);
    return names;
}

Recordset Connection::OpenRecordset(const QString& sql, const Params& params)
{
    sqlite3_stmt* st = takeQuery(sql);
    try {
        binding::BindAll(db_, st, params);
    } catch (...) {
        cache_->give(sql, st);
        throw;
    }
    Recordset rs;
    rs.cn_ = this;
    rs.stmt_ = st;
    rs.sql_ = sql;
    rs.generation_ = generation_;
    rs.cached_ = true;
    // The names are read after the first step, which prepares the statement again when the
    // schema changed since it was kept.
    const int rc = sqlite3_step(st);
    const StmtCache::Names& names = cache_->namesOf(st);
    rs.names_ = names.list;
    rs.index_ = names.index;
    rs.stepped(rc);
    return rs;
}

void Connection::BeginTrans()
{
    requireOpen(db_);
    if (transLevel_ == 0) {
        // A write transaction locks every attached file: files left attached go first.
        lingering::BeforeBegin(*this);
        try {
            // A write transaction takes every file the connection holds: none may be damaged.
            RequireUndamaged(db_);
            run(QStringLiteral("BEGIN IMMEDIATE"), {}, false);
        } catch (...) {
            lingering::AfterRollback(*this);
            throw;
        }
    } else {
        run(QStringLiteral("SAVEPOINT tr%1").arg(transLevel_), {}, false);
    }
    ++transLevel_;
    ++g_openTransactions;
}

void Connection::CommitTrans()
{
    requireOpen(db_);
    if (transLevel_ == 0)
        throw DbError(ErrNo::Command, QStringLiteral("No transaction is active."));
    if (transLevel_ == 1) {
        try {
            run(QStringLiteral("COMMIT"), {}, false);   // on failure the transaction stays open for a rollback
        } catch (const DbError&) {
            CommitsFailed().insert(this);
            throw;
        }
    } else
        run(QStringLiteral("RELEASE tr%1").arg(transLevel_ - 1), {}, false);
    --transLevel_;
    --g_openTransactions;
    if (transLevel_ == 0) {
        lingering::AfterCommit(*this);
    }
}

void Connection::RollbackTrans()
{
    requireOpen(db_);
    if (transLevel_ == 0)
        throw DbError(ErrNo::Command, QStringLiteral("No transaction is active."));
    --transLevel_;
    --g_openTransactions;
    if (transLevel_ == 0) {
        // The engine may already have rolled back after an I/O or full-disk error.
        if (!sqlite3_get_autocommit(db_))
            run(QStringLiteral("ROLLBACK"), {}, false);
        // A commit across files that failed part way (a full disk) may leave its super-journal
        // beside the files, with no journal needing it any more: it goes now, not at the next
        // start of the program.
        if (CommitsFailed().erase(this) > 0)
            RemoveLeftoverJournals(QFileInfo(path_).absolutePath());
        lingering::AfterRollback(*this);
    } else if (!sqlite3_get_autocommit(db_)) {
        run(QStringLiteral("ROLLBACK TO tr%1").arg(transLevel_), {}, false);
        run(QStringLiteral("RELEASE tr%1").arg(transLevel_), {}, false);
    }
}

// Whether the file attached under the name was removed or replaced on disk since it was opened.
static bool FileMoved(sqlite3* db, const QString& schema)
{
    int moved = 0;
    return sqlite3_file_control(db, schema.toUtf8().constData(), SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK &&
           moved != 0;
}

bool Connection::Attach(const QString& schema, const QString& path)
{
    requireOpen(db_);
    if (!isSchemaName(schema))
        throw DbError(ErrNo::Command, QStringLiteral("'%1' cannot name an attached file.").arg(schema));
    if (!QFileInfo(path).isFile())
        throw DbError(ErrNo::Busy, QStringLiteral("Could not find file '%1'.").arg(path), SQLITE_CANTOPEN);
    QString held = AttachedPath(schema);
    if (!held.isEmpty() && held == samePathForm(path) && FileMoved(db_, schema)) {
        // The file left attached was removed or replaced since (a restore, a new work file):
        // writes under the name would go to the old file, which no one reads any more.
        if (transLevel_ > 0)
            throw DbError(ErrNo::Command,
                          QStringLiteral("The file '%1' was replaced while attached; the save cannot go on.").arg(path));
        // Detached without forgetting that it lingers: the attachment anew stays asked for.
        Execute(QStringLiteral("DETACH DATABASE ?"), {schema});
        held.clear();
    }
    if (!held.isEmpty()) {
        if (held == samePathForm(path))
            return false;
        throw DbError(ErrNo::Command,
                      QStringLiteral("The name %1 already holds the file '%2'.").arg(schema, held));
    }
    if (transLevel_ > 0)
        throw DbError(ErrNo::Command, QStringLiteral("A file cannot be attached inside a transaction. (%1)").arg(path));
    try {
        Execute(QStringLiteral("ATTACH DATABASE ? AS ?"), {path, schema});
    } catch (const DbError& e) {
        throw withPath(e, path);
    }
    auto detachQuietly = [&] {
        try {
            Detach(schema);
        } catch (const DbError&) {
        }
    };
    try {
        // Reading the schema proves the file is a database.
        OpenRecordset(QStringLiteral("SELECT count(*) FROM \"%1\".sqlite_master").arg(schema));
    } catch (const DbError& e) {
        detachQuietly();
        throw withPath(e, path);
    }
    try {
        requireRollbackJournal(db_, schema, path);
    } catch (const DbError&) {
        detachQuietly();
        throw;
    }
    return true;
}

void Connection::Detach(const QString& schema)
{
    requireOpen(db_);
    Execute(QStringLiteral("DETACH DATABASE ?"), {schema});
    lingering::Forget(this, &schema);
}

QString Connection::AttachedPath(const QString& schema)
{
    requireOpen(db_);
    auto rs = OpenRecordset(QStringLiteral("SELECT file FROM pragma_database_list WHERE name = ? COLLATE NOCASE"),
                            {schema});
    if (rs.EOF_())
        return QString();
    return samePathForm(rs[0].toString());
}

bool Connection::IsAttached(const char* schema) const
{
    return db_ && isSchemaName(QLatin1String(schema)) && sqlite3_db_filename(db_, schema) != nullptr;
}

void Connection::SetBusyTimeout(int ms)
{
    requireOpen(db_);
    sqlite3_busy_timeout(db_, ms);
    busyTimeoutMs_ = ms;
}

std::int64_t Connection::LastInsertId() const
{
    return db_ ? sqlite3_last_insert_rowid(db_) : 0;
}

bool Connection::TableExists(const QString& table)
{
    auto rs = OpenRecordset(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table','view') AND name = ? COLLATE NOCASE"),
        {table});
    return !rs.EOF_();
}

bool Connection::ColumnExists(const QString& table, const QString& column)
{
    auto rs = OpenRecordset(QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE"),
                            {table, column});
    return !rs.EOF_();
}

void Connection::returnStatement(const QString& sql, sqlite3_stmt* st, unsigned generation)
{
    if (db_ && generation == generation_)
        cache_->give(sql, st);
    else
        sqlite3_finalize(st);
}

} // namespace db
