#include "schema/Schema.h"

#include "platform/sys/PasswordHash.h"

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "schema/SchemaBuild.h"
#include "schema/SchemaDef.h"
#include "schema/SeedRows.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sqlite3.h>
#include <stdexcept>
#include <system_error>

namespace schema {

namespace {

std::filesystem::path fsPath(const QString& p)
{
    return std::filesystem::path(p.toStdString());
}

// A name beside the target that no other builder run uses at the same time.
QString temporaryName(const QString& path)
{
    const QFileInfo fi(path);
    return fi.absoluteDir().filePath(QStringLiteral(".%1.building-%2")
                                         .arg(fi.fileName())
                                         .arg(QCoreApplication::applicationPid()));
}

void removeQuietly(const QString& path)
{
    std::error_code ec;
    std::filesystem::remove(fsPath(path), ec);
}

// Moves the finished temporary file over the target in one step.
void moveInPlace(const QString& temp, const QString& path)
{
    std::error_code ec;
    std::filesystem::rename(fsPath(temp), fsPath(path), ec);
    if (ec) {
        removeQuietly(temp);
        throw std::runtime_error(QStringLiteral("Cannot write %1: %2")
                                     .arg(path, QString::fromStdString(ec.message()))
                                     .toStdString());
    }
}

void requireFolder(const QString& folder)
{
    if (!QDir().mkpath(folder))
        throw std::runtime_error(QStringLiteral("Cannot create the folder %1.").arg(folder).toStdString());
}

void insertSeedRows(db::Connection& cn, const DataFileDef& def, const TableDef& table)
{
    const SeedRows seed = LoadSeedRows(def, table);
    if (seed.rows.empty())
        return;
    QStringList marks;
    for (int i = 0; i < seed.columns.size(); ++i)
        marks << QStringLiteral("?");
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table.name, seed.columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    for (const db::Params& row : seed.rows)
        cn.Execute(sql, row);
}

void writeIni(const QString& path)
{
    const QString temp = temporaryName(path);
    QFile f(temp);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(IniText()) < 0 || !f.flush()) {
        f.close();
        removeQuietly(temp);
        throw std::runtime_error(QStringLiteral("Cannot write %1.").arg(path).toStdString());
    }
    f.close();
    moveInPlace(temp, path);
}

// One table of def with its indexes, and its seed rows when withRows.
void createTable(db::Connection& cn, const DataFileDef& def, const TableDef& table, bool withRows)
{
    // Named in the file itself: a connection may hold temp tables of the same names.
    cn.Execute(CreateTableSql(table, QStringLiteral("main")));
    for (const QString& sql : CreateIndexSql(table, QStringLiteral("main")))
        cn.Execute(sql);
    if (!withRows)
        return;
    insertSeedRows(cn, def, table);
    // The built-in user's password is only ever stored as a salted hash; a new system
    // database holds the hash of the empty password.
    if (table.name.compare(QLatin1String("QNCompSettings"), Qt::CaseInsensitive) == 0)
        cn.Execute(QStringLiteral("UPDATE QNCompSettings SET usPass = ?"), {sys::HashPassword(QString())});
}

// The names of a kept table's triggers begin so.
QString keptTriggerPrefix(const KeptTableDef& kept)
{
    return QStringLiteral("TR_") + kept.name + QLatin1Char('_');
}

// Fills the kept table from the file's rows, in steps of the source's keys.
void fillKeptTable(db::Connection& cn, const KeptTableDef& kept, const Progress& progress)
{
    std::int64_t first = 0, last = -1;
    {
        auto rs = cn.OpenRecordset(kept.rangeSql);
        if (!rs.EOF_() && !rs[0].isNull()) {
            first = rs[0].toInt();
            last = rs[1].toInt();
        }
    }
    if (last < first)
        return;
    // About a hundred steps, so a bar moves evenly over a big year.
    constexpr int kSteps = 100;
    const std::int64_t step = std::max<std::int64_t>(1, (last - first + kSteps) / kSteps);
    const int total = int((last - first) / step + 1);
    const QString sql = QStringLiteral("INSERT INTO ") + kept.name + QStringLiteral(" (") +
                        (kept.keyColumns + kept.valueColumns).join(QStringLiteral(", ")) + QStringLiteral(") ") +
                        kept.sumSql;
    if (progress)
        progress(0, total);
    int done = 0;
    for (std::int64_t from = first; from <= last; from += step) {
        cn.Execute(sql, {from, from + step});
        if (progress)
            progress(++done, total);
    }
}

// The kept table made anew: its triggers dropped, the table made again, its triggers made,
// and filled.
void makeKeptTable(db::Connection& cn, const KeptTableDef& kept, const Progress& progress)
{
    QStringList own;
    for (auto rs = cn.OpenRecordset(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' AND name LIKE ?"),
                                    {keptTriggerPrefix(kept) + QLatin1Char('%')});
         !rs.EOF_(); rs.MoveNext())
        own << rs[0].toString();
    for (const QString& trigger : own)
        cn.Execute(QStringLiteral("DROP TRIGGER \"") + trigger + QLatin1Char('"'));
    cn.Execute(QStringLiteral("DROP TABLE IF EXISTS ") + kept.name);
    cn.Execute(kept.createSql);
    for (const TriggerDef& trigger : kept.triggers)
        cn.Execute(trigger.sql);
    fillKeptTable(cn, kept, progress);
}

} // namespace

void CreateTables(db::Connection& cn, const DataFileDef& def)
{
    for (const TableDef& table : def.tables)
        createTable(cn, def, table, true);
    for (const KeptTableDef& kept : def.keptTables)
        makeKeptTable(cn, kept, {});
}

void BuildDataFile(const QString& path, const DataFileDef& def)
{
    const QString temp = temporaryName(path);
    removeQuietly(temp);
    removeQuietly(temp + QStringLiteral("-journal"));
    try {
        db::Connection cn;
        cn.Open(temp, true);
        {
            db::Transaction tr(cn);
            CreateTables(cn, def);
            tr.Commit();
        }
        cn.Close();
    } catch (...) {
        removeQuietly(temp);
        removeQuietly(temp + QStringLiteral("-journal"));
        throw;
    }
    moveInPlace(temp, path);
}

QString IniFileName()
{
    return QStringLiteral("Tarvelo.ini");
}

QByteArray IniText()
{
    QFile f(QStringLiteral(":/schema/seed/Tarvelo.ini"));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("The program's settings text is missing from the build.");
    return f.readAll();
}

void CreateDataFile(const QString& path, const QString& templateName)
{
    const DataFileDef* def = FindDataFile(templateName);
    if (!def)
        throw std::runtime_error(QStringLiteral("No data file is defined under the name %1.")
                                     .arg(templateName)
                                     .toStdString());
    BuildDataFile(path, *def);
}

void BuildProgramFolder(const QString& folder, bool refreshAll)
{
    requireFolder(folder);
    const QDir dir(folder);
    for (const DataFileDef& def : Definition()) {
        if (!def.startUpTemplate.isEmpty())
            BuildDataFile(dir.filePath(def.startUpTemplate), def);
        const QString path = dir.filePath(def.fileName);
        if (def.role == FileRole::CompanyTemplate || refreshAll || !QFileInfo::exists(path))
            BuildDataFile(path, def);
    }
    const QString ini = dir.filePath(IniFileName());
    if (refreshAll || !QFileInfo::exists(ini))
        writeIni(ini);
}

namespace {

// What a file holds of its schema: its tables with their columns, and the indexes of each,
// all upper-cased.
struct HeldSchema {
    QMap<QString, QStringList> columns;
    QMap<QString, QStringList> indexes;
    QMap<QString, QString> sql;   // of each table and trigger, by its upper-cased name
};

HeldSchema readHeldSchema(db::Connection& cn)
{
    HeldSchema held;
    auto rs = cn.OpenRecordset(QStringLiteral(
        "select 'table', upper(m.name), upper(c.name) from sqlite_master m, pragma_table_info(m.name, 'main') c "
        "where m.type = 'table' "
        "union all select 'index', upper(tbl_name), upper(name) from sqlite_master where type = 'index'"));
    for (; !rs.EOF_(); rs.MoveNext())
        (rs[0].toString() == QLatin1String("table") ? held.columns : held.indexes)[rs[1].toString()]
            << rs[2].toString();
    for (auto texts = cn.OpenRecordset(
             QStringLiteral("select upper(name), sql from sqlite_master where type in ('table', 'trigger')"));
         !texts.EOF_(); texts.MoveNext())
        held.sql.insert(texts[0].toString(), texts[1].toString());
    return held;
}

// The steps that bring a file to the definition, in order: missing tables (with their
// indexes), missing columns, missing indexes, then the program's own indexes that the
// definition no longer has.
struct Step {
    enum Kind { Table, Column, Index, DropIndex, Kept } kind;
    const TableDef* table;
    const ColumnDef* column = nullptr;
    const IndexDef* index = nullptr;
    QString dropped;   // the index to drop
    const KeptTableDef* kept = nullptr;
};

// Whether the file holds the kept table and its triggers as the definition writes them.
bool keptIsCurrent(const HeldSchema& held, const KeptTableDef& kept)
{
    const auto same = [&](const QString& name, const QString& sql) {
        const auto it = held.sql.constFind(name.toUpper());
        return it != held.sql.constEnd() && it->simplified() == sql.simplified();
    };
    if (!same(kept.name, kept.createSql))
        return false;
    for (const TriggerDef& trigger : kept.triggers)
        if (!same(trigger.name, trigger.sql))
            return false;
    // No trigger of its own that the definition no longer has.
    const QString prefix = keptTriggerPrefix(kept).toUpper();
    const auto held_ = held.sql.keys();
    return std::count_if(held_.begin(), held_.end(), [&](const QString& n) { return n.startsWith(prefix); }) ==
           qsizetype(kept.triggers.size());
}

std::vector<Step> stepsFor(db::Connection& cn, const DataFileDef& def)
{
    const HeldSchema held = readHeldSchema(cn);
    std::vector<Step> steps;
    for (const TableDef& table : def.tables) {
        const QString name = table.name.toUpper();
        const auto columns = held.columns.constFind(name);
        if (columns == held.columns.constEnd()) {
            steps.push_back({Step::Table, &table, nullptr, nullptr, {}});
            continue;
        }
        for (const ColumnDef& column : table.columns)
            if (!columns->contains(column.name.toUpper()))
                steps.push_back({Step::Column, &table, &column, nullptr, {}});
        const QStringList indexes = held.indexes.value(name);
        QStringList wanted;
        for (const IndexDef& index : table.indexes) {
            wanted << IndexName(table, index.columns, index.where).toUpper();
            if (!indexes.contains(wanted.back()))
                steps.push_back({Step::Index, &table, nullptr, &index, {}});
        }
        const QString own = IndexName(table, {}).toUpper();
        for (const QString& index : indexes)
            if (index.startsWith(own) && !wanted.contains(index))
                steps.push_back({Step::DropIndex, &table, nullptr, nullptr, index});
    }
    // Kept tables last: they are filled from the tables above.
    for (const KeptTableDef& kept : def.keptTables)
        if (!keptIsCurrent(held, kept))
            steps.push_back({Step::Kept, nullptr, nullptr, nullptr, {}, &kept});
    return steps;
}

// A column added to a table that has rows: its kind's type and collation, no default (the
// rows read Null). A key column cannot be added as the table's key afterwards; it becomes a
// plain whole number, which the program fills as it fills every key (Max + 1).
QString addColumnSql(const TableDef& table, const ColumnDef& column)
{
    const QString type = column.kind == ColumnKind::Key ? SqlType(ColumnKind::Integer) : SqlType(column.kind);
    return QStringLiteral("ALTER TABLE main.%1 ADD COLUMN %2 %3").arg(table.name, column.name, type);
}

// The program's own index named in upper case, quoted for a statement.
QString quotedName(QString name)
{
    return QLatin1Char('"') + name.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// Runs the steps; returns how many changed the file. A unique index that the file's rows
// already break is passed over (a file of an earlier version keeps working without it).
int runSteps(db::Connection& cn, const DataFileDef& def, const std::vector<Step>& steps, const Progress& progress)
{
    // Seed rows go only into the program's working files: a company file's rows carry the
    // company's and the year's ids, which only the company's creation gives them.
    const bool withRows = def.role == FileRole::WorkingFile;
    int changed = 0;
    for (const Step& step : steps) {
        switch (step.kind) {
        case Step::Table: createTable(cn, def, *step.table, withRows); break;
        case Step::Column: cn.Execute(addColumnSql(*step.table, *step.column)); break;
        case Step::Index:
            try {
                cn.Execute(CreateIndexSql(*step.table, *step.index, QStringLiteral("main")));
            } catch (const db::DbError& e) {
                if (!step.index->unique || e.number() != db::ErrNo::Duplicate)
                    throw;
                continue;
            }
            break;
        case Step::DropIndex: cn.Execute(QStringLiteral("DROP INDEX main.") + quotedName(step.dropped)); break;
        case Step::Kept: makeKeptTable(cn, *step.kept, progress); break;
        }
        ++changed;
    }
    return changed;
}

const DataFileDef& requireDefinition(const QString& templateName)
{
    const DataFileDef* def = FindDataFile(templateName);
    if (!def)
        throw db::DbError(db::ErrNo::Command,
                          QStringLiteral("No data file is defined under the name %1.").arg(templateName));
    return *def;
}

// The text of a file's schema: each table, index, view and trigger with its table and its
// statement, in the file's order. Whatever the held schema holds (a table's columns, the
// indexes of each, the statements of tables and triggers) follows from it. Empty when it cannot
// be read.
QByteArray schemaText(db::Connection& cn)
{
    QByteArray text;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(cn.handle(), "select type, name, tbl_name, sql from sqlite_master", -1, &st, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(st);
        return {};
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        for (int c = 0; c < 4; ++c) {
            if (sqlite3_column_type(st, c) == SQLITE_NULL)
                text += '\x01';
            else
                text.append(reinterpret_cast<const char*>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c));
            text += '\x1f';
        }
        text += '\x1e';
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? text : QByteArray();
}

// The schema texts found to need no step of a definition in this session, by definition: a file
// whose schema reads the same needs none either (the steps follow from the schema alone), so
// it is not compared again. A few texts a definition (the years of a company share theirs).
class CurrentSchemas {
public:
    bool Holds(const DataFileDef& def, const QByteArray& text)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto it = texts_.find(&def);
        return it != texts_.end() && std::find(it->second.begin(), it->second.end(), text) != it->second.end();
    }
    void Add(const DataFileDef& def, const QByteArray& text)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        std::vector<QByteArray>& held = texts_[&def];
        if (std::find(held.begin(), held.end(), text) != held.end())
            return;
        if (held.size() >= kPerDefinition)
            held.erase(held.begin());
        held.push_back(text);
    }

private:
    static constexpr std::size_t kPerDefinition = 4;
    std::mutex mutex_;
    std::map<const DataFileDef*, std::vector<QByteArray>> texts_;
};

CurrentSchemas& currentSchemas()
{
    static auto* held = new CurrentSchemas;   // never destroyed: files close at exit after statics go
    return *held;
}

} // namespace

int UpdateDataFile(db::Connection& cn, const QString& templateName, const Progress& progress)
{
    const DataFileDef& def = requireDefinition(templateName);
    const QByteArray text = schemaText(cn);
    if (!text.isEmpty() && currentSchemas().Holds(def, text))
        return 0;
    if (stepsFor(cn, def).empty()) {
        // Held only when the schema compared is the one read (no other computer changed it
        // between the two reads).
        if (!text.isEmpty() && schemaText(cn) == text)
            currentSchemas().Add(def, text);
        return 0;
    }
    // Another computer may have brought the file up to date since it was read: the steps are
    // read again under the write lock.
    db::Transaction tr(cn);
    const int changed = runSteps(cn, def, stepsFor(cn, def), progress);
    tr.Commit();
    return changed;
}

void OpenDataFile(db::Connection& cn, const QString& path, const QString& templateName, const Progress& progress)
{
    const DataFileDef& def = requireDefinition(templateName);
    cn.Open(path);
    try {
        UpdateDataFile(cn, def.fileName, progress);
    } catch (const db::DbError&) {
        // A folder that cannot be written (a read-only share, a full disk) or a file another
        // computer keeps locked: the file is read with what it has, and follows the
        // definition at an opening that can write it.
    }
}

namespace {

// The fresh side of a comparison, a key at a time in key order: the rows of a grouping
// statement as they come, or the source rows of compareRowsSql valued by compareRowValues and
// summed a run of one first key at a time (the keys of a run in order), read straight from the
// engine: the rows are as many as the file's movements. Throws db::DbError.
class FreshSums {
public:
    FreshSums(db::Connection& cn, const KeptTableDef& kept, const QString& byKey, int keys, int values)
        : keys_(keys), values_(values)
    {
        if (kept.compareRowsSql.isEmpty()) {
            rs_.emplace(kept.compareSql.isEmpty()
                            ? cn.OpenRecordset(kept.sumSql + byKey, {std::numeric_limits<std::int64_t>::min(),
                                                                     std::numeric_limits<std::int64_t>::max()})
                            : cn.OpenRecordset(kept.compareSql + byKey));
        } else {
            rowValues_ = kept.compareRowValues(cn);
            db_ = cn.handle();
            sqlite3_stmt* st = nullptr;
            const QByteArray sql = kept.compareRowsSql.toUtf8();
            if (const int rc = sqlite3_prepare_v2(db_, sql.constData(), int(sql.size()), &st, nullptr); rc != SQLITE_OK) {
                sqlite3_finalize(st);
                throw db::DbError::FromEngine(db_, rc);
            }
            st_.reset(st);
            Step();
        }
        MoveNext();
    }
    bool EOF_() const { return eof_; }
    const std::vector<std::int64_t>& key() const { return key_; }
    const std::vector<double>& values() const { return value_; }
    void MoveNext()
    {
        if (rs_) {
            eof_ = rs_->EOF_();
            if (!eof_) {
                key_.resize(std::size_t(keys_));
                value_.resize(std::size_t(values_));
                for (int i = 0; i < keys_; ++i)
                    key_[std::size_t(i)] = (*rs_)[i].toInt();
                for (int i = 0; i < values_; ++i)
                    value_[std::size_t(i)] = (*rs_)[keys_ + i].toDouble();
                rs_->MoveNext();
            }
            return;
        }
        if (++at_ >= run_.size())
            ReadRun();
        eof_ = at_ >= run_.size();
        if (!eof_) {
            key_ = run_[at_].key;
            value_ = run_[at_].sum;
        }
    }

private:
    struct Sum {
        std::vector<std::int64_t> key;
        std::vector<double> sum;
    };
    struct Finalize {
        void operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }
    };

    void Step()
    {
        const int rc = sqlite3_step(st_.get());
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            throw db::DbError::FromEngine(db_, rc);
        row_ = rc == SQLITE_ROW;
    }

    // The rows of the next first key, summed by their whole key, in key order.
    void ReadRun()
    {
        run_.clear();
        at_ = 0;
        std::vector<std::int64_t> key(static_cast<std::size_t>(keys_));
        std::vector<double> add(static_cast<std::size_t>(values_));
        for (bool first = true; row_; Step(), first = false) {
            for (int i = 0; i < keys_; ++i)
                key[std::size_t(i)] = sqlite3_column_int64(st_.get(), i);
            if (!first && key[0] != run_.front().key[0])
                break;
            auto sum = std::find_if(run_.begin(), run_.end(), [&](const Sum& s) { return s.key == key; });
            if (sum == run_.end())
                sum = run_.insert(run_.end(), Sum{key, std::vector<double>(std::size_t(values_), 0.0)});
            rowValues_(st_.get(), add.data());
            for (int i = 0; i < values_; ++i)
                sum->sum[std::size_t(i)] += add[std::size_t(i)];
        }
        std::sort(run_.begin(), run_.end(), [](const Sum& a, const Sum& b) { return a.key < b.key; });
    }

    const int keys_, values_;
    std::optional<db::Recordset> rs_;
    KeptTableDef::RowValues rowValues_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<sqlite3_stmt, Finalize> st_;
    bool row_ = false;
    std::vector<Sum> run_;
    std::size_t at_ = std::size_t(-1);
    bool eof_ = true;
    std::vector<std::int64_t> key_;
    std::vector<double> value_;
};

} // namespace

std::vector<KeptDifference> CompareKeptTables(db::Connection& cn, const QString& templateName)
{
    std::vector<KeptDifference> out;
    for (const KeptTableDef& kept : requireDefinition(templateName).keptTables) {
        // A file opened where it could not be brought up to date has none yet.
        if (!cn.TableExists(kept.name))
            continue;
        const int keys = int(kept.keyColumns.size()), values = int(kept.valueColumns.size());
        QStringList order;
        for (int i = 1; i <= keys; ++i)
            order << QString::number(i);
        const QString byKey = QStringLiteral(" order by ") + order.join(QStringLiteral(", "));
        // Both sides come in key order (the stored table's own key, the fresh sum's grouping),
        // so one walk pairs them without holding either in memory.
        db::Recordset stored = cn.OpenRecordset(QStringLiteral("SELECT ") +
                                                (kept.keyColumns + kept.valueColumns).join(QStringLiteral(", ")) +
                                                QStringLiteral(" FROM ") + kept.name + byKey);
        FreshSums fresh(cn, kept, byKey, keys, values);
        const auto keyOf = [&](const db::Recordset& rs) {
            std::vector<std::int64_t> key;
            key.reserve(std::size_t(keys));
            for (int i = 0; i < keys; ++i)
                key.push_back(rs[i].toInt());
            return key;
        };
        const auto valuesOf = [&](const db::Recordset* rs) {
            std::vector<double> v(std::size_t(values), 0.0);
            if (rs)
                for (int i = 0; i < values; ++i)
                    v[std::size_t(i)] = (*rs)[keys + i].toDouble();
            return v;
        };
        while (!stored.EOF_() || !fresh.EOF_()) {
            std::vector<std::int64_t> key;
            const db::Recordset* s = nullptr;
            const FreshSums* f = nullptr;
            if (fresh.EOF_()) {
                key = keyOf(stored), s = &stored;
            } else if (stored.EOF_()) {
                key = fresh.key(), f = &fresh;
            } else {
                std::vector<std::int64_t> ks = keyOf(stored);
                const std::vector<std::int64_t>& kf = fresh.key();
                if (ks <= kf)
                    s = &stored;
                if (kf <= ks)
                    f = &fresh;
                key = ks < kf ? std::move(ks) : kf;
            }
            std::vector<double> sv = valuesOf(s), fv = f ? f->values() : std::vector<double>(std::size_t(values), 0.0);
            bool differs = false;
            for (int i = 0; i < values; ++i)
                differs = differs || std::fabs(sv[std::size_t(i)] - fv[std::size_t(i)]) > 1e-6;
            if (differs)
                out.push_back({kept.name, std::move(key), std::move(sv), std::move(fv)});
            if (s)
                stored.MoveNext();
            if (f)
                fresh.MoveNext();
        }
    }
    return out;
}

void RebuildKeptTables(db::Connection& cn, const QString& templateName, const Progress& progress)
{
    const DataFileDef& def = requireDefinition(templateName);
    db::Transaction tr(cn);
    for (const KeptTableDef& kept : def.keptTables) {
        if (!keptIsCurrent(readHeldSchema(cn), kept)) {
            makeKeptTable(cn, kept, progress);
            continue;
        }
        cn.Execute(QStringLiteral("DELETE FROM ") + kept.name);
        fillKeptTable(cn, kept, progress);
    }
    tr.Commit();
}

QStringList DataFileNames()
{
    QStringList names;
    for (const DataFileDef& def : Definition())
        names << def.fileName;
    for (const DataFileDef& def : Definition())
        if (!def.startUpTemplate.isEmpty())
            names << def.startUpTemplate;
    return names;
}

void CreateScratchTables(db::Connection& cn, const QString& templateName, const QStringList& tables)
{
    const DataFileDef& def = requireDefinition(templateName);
    for (const QString& name : tables) {
        const auto table = std::find_if(def.tables.begin(), def.tables.end(), [&](const TableDef& t) {
            return t.name.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (table == def.tables.end())
            throw db::DbError(db::ErrNo::Command,
                              QStringLiteral("The data file %1 defines no table %2.").arg(templateName, name));
        cn.Execute(CreateTableSql(*table, QStringLiteral("temp")));
        for (const QString& sql : CreateIndexSql(*table, QStringLiteral("temp")))
            cn.Execute(sql);
    }
}

QStringList TableNames(const QString& templateName)
{
    QStringList names;
    const DataFileDef* def = FindDataFile(templateName);
    if (!def)
        return names;
    for (const TableDef& t : def->tables)
        names << t.name;
    for (const KeptTableDef& t : def->keptTables)
        names << t.name;
    return names;
}

} // namespace schema
