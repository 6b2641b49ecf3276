#pragma once
// Binding a statement's values.

#include "platform/db/Value.h"

#include <QByteArray>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace db::binding {

// The UTF-8 of a statement's text values, kept by the caller until the statement is reset, so
// that the engine binds them without a copy of its own: ASCII texts side by side in one
// buffer, reserved before the first is added so that none moves, the others each in its own.
struct BoundTexts {
    std::string ascii;
    std::vector<QByteArray> other;
};

// Binds every value of the statement. With `keep`, texts are bound from it (SQLITE_STATIC);
// without, the engine copies them (a recordset's statement outlives the values). Throws
// DbError for a count of values other than the statement's, or an engine refusal.
void BindAll(sqlite3* db, sqlite3_stmt* st, const Params& params, BoundTexts* keep = nullptr);

} // namespace db::binding
