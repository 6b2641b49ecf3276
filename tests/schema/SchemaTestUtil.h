#pragma once
// Small helpers of the schema tests: read rows and the stored schema of a data file.

#include "platform/db/Connection.h"

#include <QDir>
#include <QString>
#include <QStringList>
#include <vector>

namespace schematest {

using Rows = std::vector<std::vector<db::Value>>;

inline Rows Query(db::Connection& cn, const QString& sql, const db::Params& params = {})
{
    return cn.OpenRecordset(sql, params).ReadAll();
}

inline Rows Query(const QString& file, const QString& sql, const db::Params& params = {})
{
    db::Connection cn;
    cn.Open(file);
    Rows rows = Query(cn, sql, params);
    cn.Close();
    return rows;
}

// The stored schema of a file as comparable text: one line per table and index.
inline QStringList StoredSchema(const QString& file)
{
    QStringList lines;
    for (const auto& r : Query(file, QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master "
                                                    "ORDER BY type, name")))
        lines << r[0].toString() + QLatin1Char('|') + r[1].toString() + QLatin1Char('|') + r[2].toString()
                     + QLatin1Char('|') + r[3].toString();
    return lines;
}

inline QStringList StoredTables(const QString& file)
{
    QStringList names;
    for (const auto& r : Query(file, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")))
        names << r[0].toString();
    names.sort(Qt::CaseInsensitive);
    return names;
}

inline QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace schematest
