#pragma once
// What the sales benchmarks' raw sides share: statements run with the program's values, and
// the rows both sides wrote, read back as text to be compared column by column.
#include "RawSqlite.h"
#include "SalesYear.h"

#include "lib/AppState.h"
#include "platform/db/Value.h"

#include <QDate>
#include <QString>
#include <cstdio>
#include <map>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace bench::sales {

inline void Bind(sqlite3_stmt* st, int i, const db::Value& v)
{
    switch (v.type()) {
    case db::Value::Type::Null: sqlite3_bind_null(st, i); break;
    case db::Value::Type::Integer: sqlite3_bind_int64(st, i, v.toInt()); break;
    case db::Value::Type::Real: sqlite3_bind_double(st, i, v.toDouble()); break;
    case db::Value::Type::Text: {
        const QByteArray t = v.toString().toUtf8();
        sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

inline void BindAll(sqlite3_stmt* st, const db::Params& values)
{
    if (sqlite3_bind_parameter_count(st) != int(values.size()))
        Fail(std::string("values for ") + (st ? sqlite3_sql(st) : "no statement"), nullptr);
    for (size_t i = 0; i < values.size(); ++i)
        Bind(st, int(i) + 1, values[i]);
}

// Runs a prepared statement with the values; the first column of its first row (0 for none).
inline double Run(sqlite3_stmt* st, const db::Params& values)
{
    BindAll(st, values);
    double first = 0;
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW)
        first = sqlite3_column_double(st, 0);
    else if (rc != SQLITE_DONE)
        Fail(sqlite3_sql(st), sqlite3_db_handle(st));
    sqlite3_reset(st);
    return first;
}

inline QString Text(sqlite3_stmt* st, int col)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, col)));
}

// "dd/MMM/yyyy" as a day, for the batch's expiry compared as a day.
inline QDate ExpiryDay(const QString& text)
{
    return QDate::fromString(text.trimmed(), QStringLiteral("d/MMM/yyyy"));
}

// A table a bill writes, with its key, in the year file, the master file (Mst.) or
// StockLog.mdb (SLog.).
struct Written {
    const char* table;
    const char* key;
};

// The year file with the master file and StockLog.mdb attached, for reading.
inline sqlite3* OpenWritten(const YearFiles& files)
{
    sqlite3* db = bench::Open(files.year, SQLITE_OPEN_READONLY);
    Exec(db, "ATTACH '" + files.master.toStdString() + "' AS Mst");
    Exec(db, "ATTACH '" + App::state().strStkLogPath.toStdString() + "' AS SLog");
    return db;
}

// Every row of the tables above a key, as text: "table key: column=value ...".
inline std::vector<std::string> RowsAbove(const YearFiles& files, const std::vector<Written>& written,
                                          const std::map<std::string, long long>& above)
{
    sqlite3* db = OpenWritten(files);
    std::vector<std::string> rows;
    for (const Written& w : written) {
        sqlite3_stmt* st = Prepare(db, std::string("select * from ") + w.table + " where " + w.key + " > ? order by " + w.key);
        sqlite3_bind_int64(st, 1, above.count(w.table) ? above.at(w.table) : 0);
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::string row = w.table;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                row += std::string(c ? " " : ": ") + sqlite3_column_name(st, c) + "=";
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_NULL: row += "NULL"; break;
                case SQLITE_INTEGER: row += std::to_string(sqlite3_column_int64(st, c)); break;
                case SQLITE_FLOAT: {
                    char buf[40];
                    std::snprintf(buf, sizeof buf, "%.17g", sqlite3_column_double(st, c));
                    row += std::string(buf) + "r";
                    break;
                }
                default: row += "'" + std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, c))) + "'";
                }
            }
            rows.push_back(row);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return rows;
}

// The largest key of every table the bills write.
inline std::map<std::string, long long> Keys(const YearFiles& files, const std::vector<Written>& written)
{
    sqlite3* db = OpenWritten(files);
    std::map<std::string, long long> keys;
    for (const Written& w : written) {
        sqlite3_stmt* st = Prepare(db, std::string("select ifnull(max(") + w.key + "), 0) from " + w.table);
        sqlite3_step(st);
        keys[w.table] = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return keys;
}

// The rows both sides wrote above the keys they had before, compared one by one: a difference
// ends the benchmark naming the first one; else the number of rows.
inline size_t CompareRows(const std::string& label, const YearFiles& program, const YearFiles& raw,
                          const std::vector<Written>& written, const std::map<std::string, long long>& programKeys,
                          const std::map<std::string, long long>& rawKeys)
{
    const std::vector<std::string> mine = RowsAbove(program, written, programKeys),
                                   theirs = RowsAbove(raw, written, rawKeys);
    for (size_t i = 0; i < std::max(mine.size(), theirs.size()); ++i) {
        const std::string p = i < mine.size() ? mine[i] : "(none)", r = i < theirs.size() ? theirs[i] : "(none)";
        if (p != r) {
            std::fprintf(stderr, "%s year: the sides wrote different rows\n  program: %s\n  raw:     %s\n",
                         label.c_str(), p.c_str(), r.c_str());
            std::exit(EXIT_FAILURE);
        }
    }
    return mine.size();
}

} // namespace bench::sales
