#include "platform/db/Recordset.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <sqlite3.h>

namespace db {

Recordset::Recordset() = default;

Recordset::~Recordset()
{
    release();
}

Recordset::Recordset(Recordset&& o) noexcept
{
    *this = std::move(o);
}

Recordset& Recordset::operator=(Recordset&& o) noexcept
{
    if (this != &o) {
        release();
        cn_ = o.cn_;
        stmt_ = o.stmt_;
        sql_ = std::move(o.sql_);
        generation_ = o.generation_;
        cached_ = o.cached_;
        eof_ = o.eof_;
        rowNo_ = o.rowNo_;
        names_ = std::move(o.names_);
        row_ = std::move(o.row_);
        o.cn_ = nullptr;
        o.stmt_ = nullptr;
        o.eof_ = true;
        o.rowNo_ = 0;
    }
    return *this;
}

void Recordset::release()
{
    if (stmt_) {
        if (cn_ && cached_)
            cn_->returnStatement(sql_, stmt_, generation_);
        else
            sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
}

void Recordset::Close()
{
    release();
    cn_ = nullptr;
    eof_ = true;
    row_.clear();
}

void Recordset::step()
{
    if (!stmt_) {
        eof_ = true;
        return;
    }
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) {
        eof_ = false;
        fetch();
        return;
    }
    eof_ = true;
    row_.clear();
    if (rc != SQLITE_DONE) {
        DbError e = DbError::FromEngine(sqlite3_db_handle(stmt_), rc);
        release();
        throw e;
    }
    // Done: hand the statement back at once so the file's read lock is dropped.
    release();
}

void Recordset::fetch()
{
    // One call into the engine per cell: the value it hands back is read without further calls,
    // and set into the row's cell in place (a number over a number of the last row is a store).
    const int n = int(names_.size());
    row_.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        sqlite3_value* v = sqlite3_column_value(stmt_, i);
        auto& cell = row_[size_t(i)].v_;
        switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER: cell = std::int64_t(sqlite3_value_int64(v)); break;
        case SQLITE_FLOAT: cell = sqlite3_value_double(v); break;
        case SQLITE_NULL: cell = Null(); break;
        default: {
            const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
            cell = QString::fromUtf8(t, sqlite3_value_bytes(v));
            break;
        }
        }
    }
}

void Recordset::MoveNext()
{
    if (eof_)
        throw DbError(ErrNo::Busy, QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
    ++rowNo_;
    step();
}

int Recordset::FieldIndex(const QString& name) const
{
    // Names of other lengths are passed over without a case-blind compare: a row of sixty
    // columns read by name costs a length test a column, not sixty compares.
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].size() == name.size() && names_[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    // "Table.Column" finds "Column".
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    if (dot >= 0)
        return FieldIndex(name.mid(dot + 1));
    return -1;
}

const Value& Recordset::Field(int index) const
{
    if (eof_)
        throw DbError(ErrNo::Busy, QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
    if (index < 0 || index >= int(row_.size()))
        throw DbError(ErrNo::Command, QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."));
    return row_[size_t(index)];
}

const Value& Recordset::Field(const QString& name) const
{
    const int i = FieldIndex(name);
    if (i < 0)
        throw DbError(ErrNo::Command,
                      QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal. (%1)").arg(name));
    return Field(i);
}

std::vector<std::vector<Value>> Recordset::ReadAll()
{
    std::vector<std::vector<Value>> rows;
    while (!eof_) {
        rows.push_back(row_);
        MoveNext();
    }
    return rows;
}

} // namespace db
