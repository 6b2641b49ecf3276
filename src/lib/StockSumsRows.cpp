/*
 * Inserts rows in batches through two prepared statements, one taking kBatch rows and one taking a
 * single row. Values gather in held_ until EndRow finds a full batch and writes it in one step;
 * Flush writes the remainder row by row. Flush must come last, since destruction drops whatever is
 * still held.
 */
#include "lib/StockSumsRows.h"

#include "lib/RowBatch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <sqlite3.h>

namespace lib::stock {

SharedTextRows::SharedTextRows(db::Connection& cn, const QString& head, const QString& row, int values)
    : cn_(cn), values_(std::size_t(values))
{
    one_ = cn_.PrepareKept(InsertOfRows(head, row, 1));
    try {
        many_ = cn_.PrepareKept(InsertOfRows(head, row, kBatch));
    } catch (...) {
        // The destructor does not run when the constructor throws, so the first statement is
        // released here.
        sqlite3_finalize(one_);
        throw;
    }
    held_.reserve(values_ * kBatch);
}

SharedTextRows::~SharedTextRows()
{
    sqlite3_finalize(one_);
    sqlite3_finalize(many_);
}

void SharedTextRows::EndRow()
{
    if (held_.size() == values_ * kBatch) {
        Write(many_, 0, kBatch);
        held_.clear();
    }
}

void SharedTextRows::Flush()
{
    for (std::size_t row = 0; row * values_ < held_.size(); ++row)
        Write(one_, row * values_, 1);
    held_.clear();
}

void SharedTextRows::Write(sqlite3_stmt* st, std::size_t from, std::size_t rows)
{
    try {
        cn_.RequireWritable();
    } catch (...) {
        held_.clear();
        throw;
    }
    int rc = SQLITE_OK;
    const std::size_t count = rows * values_;
    for (std::size_t i = 0; i < count && rc == SQLITE_OK; ++i) {
        const Held& h = held_[from + i];
        const int at = int(i) + 1;
        switch (h.kind) {
        case Kind::Int: rc = sqlite3_bind_int64(st, at, h.i); break;
        case Kind::Real: rc = sqlite3_bind_double(st, at, h.r); break;
        // SQLite keeps this pointer without copying, so the text must stay alive and unchanged
        // until its batch is stepped, possibly many rows later.
        case Kind::Text: rc = sqlite3_bind_text(st, at, h.text->constData(), int(h.text->size()), SQLITE_STATIC); break;
        }
    }
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_DONE)
            rc = SQLITE_OK;
    }
    // Reset after failure too, because a statement cannot be rebound until it is reset.
    sqlite3_reset(st);
    if (rc != SQLITE_OK) {
        held_.clear();
        throw db::DbError::FromEngine(cn_.handle(), rc);
    }
}

} // namespace lib::stock
