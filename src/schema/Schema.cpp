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
#include <filesystem>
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

} // namespace

void CreateTables(db::Connection& cn, const DataFileDef& def)
{
    for (const TableDef& table : def.tables) {
        cn.Execute(CreateTableSql(table));
        for (const QString& sql : CreateIndexSql(table))
            cn.Execute(sql);
        insertSeedRows(cn, def, table);
        // The built-in user's password is only ever stored as a salted hash; a new system
        // database holds the hash of the empty password.
        if (table.name.compare(QLatin1String("QNCompSettings"), Qt::CaseInsensitive) == 0)
            cn.Execute(QStringLiteral("UPDATE QNCompSettings SET usPass = ?"), {sys::HashPassword(QString())});
    }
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

int UpdateIndexes(db::Connection& cn, const QString& templateName)
{
    const DataFileDef* def = FindDataFile(templateName);
    if (!def)
        throw db::DbError(db::ErrNo::Command,
                          QStringLiteral("No data file is defined under the name %1.").arg(templateName));
    // The file's tables and the indexes of each, upper-cased.
    QMap<QString, QStringList> held;
    {
        auto rs = cn.OpenRecordset(QStringLiteral(
            "select type, upper(name), upper(tbl_name) from sqlite_master where type in ('table', 'index')"));
        for (; !rs.EOF_(); rs.MoveNext()) {
            QStringList& indexes = held[rs[2].toString()];
            if (rs[0].toString() == QLatin1String("index"))
                indexes << rs[1].toString();
        }
    }
    int changed = 0;
    for (const TableDef& table : def->tables) {
        const auto found = held.constFind(table.name.toUpper());
        if (found == held.constEnd())
            continue;
        QStringList wanted;
        for (const IndexDef& index : table.indexes) {
            wanted << IndexName(table, index.columns).toUpper();
            if (found->contains(wanted.back()))
                continue;
            try {
                cn.Execute(CreateIndexSql(table, index));
                ++changed;
            } catch (const db::DbError& e) {
                // A file of an earlier version whose rows already repeat what a unique index
                // refuses keeps working without that index.
                if (!index.unique || e.number() != db::ErrNo::Duplicate)
                    throw;
            }
        }
        // The program's own indexes that the definition no longer has.
        const QString own = IndexName(table, {}).toUpper();
        for (const QString& index : *found)
            if (index.startsWith(own) && !wanted.contains(index)) {
                cn.Execute(QStringLiteral("DROP INDEX \"%1\"").arg(QString(index).replace(QLatin1Char('"'),
                                                                                          QStringLiteral("\"\""))));
                ++changed;
            }
    }
    return changed;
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

QStringList TableNames(const QString& templateName)
{
    QStringList names;
    if (const DataFileDef* def = FindDataFile(templateName))
        for (const TableDef& t : def->tables)
            names << t.name;
    return names;
}

} // namespace schema
