#pragma once
// A query whose rows are read straight from the engine, cell by cell as the caller asks: for a
// pass over a year's lines, where making a row of values (Recordset) for each of a million
// lines costs more than reading it. Prepared for the one pass, its values bound, finalized
// when it goes; it runs on the connection's file as a Recordset would.
//
//   for (db::EngineRows rows(cn, sql, params); rows.Next();)
//       sum[rows.Int(0)] += rows.Real(1);

#include "platform/db/Binding.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QString>
#include <cstdint>
#include <sqlite3.h>
#include <string_view>

namespace db {

class EngineRows {
public:
    // Throws DbError (a closed connection, a statement the engine refuses, values not bound),
    // prepared as Connection::PrepareKept prepares one.
    EngineRows(Connection& cn, const QString& sql, const Params& params = {}) : db_(cn.handle()), st_(cn.PrepareKept(sql))
    {
        try {
            binding::BindAll(db_, st_, params);
        } catch (...) {
            sqlite3_finalize(st_);
            throw;
        }
    }
    ~EngineRows() { sqlite3_finalize(st_); }
    EngineRows(const EngineRows&) = delete;
    EngineRows& operator=(const EngineRows&) = delete;

    // Moves to the next row (the first at the first call); false after the last. Throws
    // DbError.
    bool Next()
    {
        const int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            throw DbError::FromEngine(db_, rc);
        return false;
    }

    // The cells of the row, as the engine converts them.
    bool IsNull(int column) const { return sqlite3_column_type(st_, column) == SQLITE_NULL; }
    bool IsInteger(int column) const { return sqlite3_column_type(st_, column) == SQLITE_INTEGER; }
    // The cell's kind as stored (SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or
    // SQLITE_NULL), asked before the cell is read as another kind.
    int Kind(int column) const { return sqlite3_column_type(st_, column); }
    // Whether the cell holds a whole number, and which.
    bool WholeNumber(int column, std::int64_t& value) const
    {
        sqlite3_value* v = sqlite3_column_value(st_, column);
        if (sqlite3_value_type(v) != SQLITE_INTEGER)
            return false;
        value = sqlite3_value_int64(v);
        return true;
    }
    // Null as 0.
    std::int64_t Int(int column) const { return sqlite3_column_int64(st_, column); }
    double Real(int column) const { return sqlite3_column_double(st_, column); }
    // The text's UTF-8 bytes, valid until the next call on the row; empty for Null.
    std::string_view Text(int column) const
    {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st_, column));
        return text ? std::string_view(text, std::size_t(sqlite3_column_bytes(st_, column))) : std::string_view();
    }
    // The same up to the NUL the engine ends every text with (its length not asked for): for
    // a cell told by its first characters; null for Null.
    const char* CText(int column) const { return reinterpret_cast<const char*>(sqlite3_column_text(st_, column)); }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* st_ = nullptr;
};

} // namespace db
