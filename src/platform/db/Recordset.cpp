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
        index_ = std::move(o.index_);
        row_ = std::move(o.row_);
        fetched_ = o.fetched_;
        o.fetched_ = false;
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
    fetched_ = false;
}

void Recordset::step()
{
    if (!stmt_) {
        eof_ = true;
        return;
    }
    stepped(sqlite3_step(stmt_));
}

void Recordset::stepped(int rc)
{
    if (rc == SQLITE_ROW) {
        // The row's Values are made when first asked for.
        eof_ = false;
        fetched_ = false;
        return;
    }
    eof_ = true;
    row_.clear();
    fetched_ = false;
    if (rc != SQLITE_DONE) {
        DbError e = DbError::FromEngine(sqlite3_db_handle(stmt_), rc);
        release();
        throw e;
    }
    // Done: hand the statement back at once so the file's read lock is dropped.
    release();
}

namespace {

// A text cell as a QString: the short texts most cells hold (codes, batch numbers, dates)
// widened byte by byte while they are plain ASCII, the rest decoded from UTF-8.
QString TextOf(sqlite3_value* v)
{
    const auto* t = reinterpret_cast<const unsigned char*>(sqlite3_value_text(v));
    const int n = sqlite3_value_bytes(v);
    constexpr int kShort = 32;
    if (n > 0 && n <= kShort) {
        QString s(n, Qt::Uninitialized);
        char16_t* out = reinterpret_cast<char16_t*>(s.data());
        unsigned char high = 0;
        for (int i = 0; i < n; ++i) {
            high |= t[i];
            out[i] = char16_t(t[i]);
        }
        if (!(high & 0x80))
            return s;
    }
    return QString::fromUtf8(reinterpret_cast<const char*>(t), n);
}

// Whether a text cell holds the text `s`, compared as plain ASCII (a byte of UTF-8 beyond it is
// no character of its own): false for any other cell, whose text is then made anew, which is
// right whether it is equal or not.
bool HoldsPlainText(sqlite3_value* v, const QString& s)
{
    const auto* t = sqlite3_value_text(v);
    const int n = sqlite3_value_bytes(v);
    if (n != s.size())
        return false;
    const auto* c = reinterpret_cast<const char16_t*>(s.constData());
    unsigned differ = 0, high = 0;
    for (int i = 0; i < n; ++i) {
        differ |= unsigned(t[i]) ^ unsigned(c[i]);
        high |= t[i];
    }
    return differ == 0 && high < 0x80;
}

// The Value of a cell as fetch stores it.
Value ValueOf(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return Value(static_cast<long long>(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return Value(sqlite3_value_double(v));
    case SQLITE_NULL: return Value();
    default: return Value(TextOf(v));
    }
}

const QString kAtEnd = QStringLiteral("Either BOF or EOF is True, or the current record has been deleted.");
const QString kNoItem =
    QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal.");

} // namespace

void Recordset::fetch() const
{
    // One call into the engine per cell: the value it hands back is read without further calls,
    // and set into the row's cell in place (a number over a number of the last row is a store,
    // a text equal to the last row's is left as it is).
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
            const QString* last = std::get_if<QString>(&cell);
            if (!last || last->isEmpty() || !HoldsPlainText(v, *last))
                cell = TextOf(v);
            break;
        }
        }
    }
    fetched_ = true;
}

const std::vector<Value>& Recordset::Row() const
{
    if (!eof_ && !fetched_)
        fetch();
    return row_;
}

namespace {

// What Field throws for a cell it cannot give: at EOF, or one the row does not have.
[[noreturn]] void ThrowNoCell(bool atEnd)
{
    if (atEnd)
        throw DbError(ErrNo::Busy, kAtEnd);
    throw DbError(ErrNo::Command, kNoItem);
}

} // namespace

// Taken into each typed read: a row of a hot read asks for many cells.
[[gnu::always_inline]] inline sqlite3_value* Recordset::cell(int index) const
{
    if (eof_ || index < 0 || index >= int(names_.size())) [[unlikely]]
        ThrowNoCell(eof_);
    return sqlite3_column_value(stmt_, index);
}

// The typed reads take a cell of its own type straight from the engine, and convert any
// other through its Value, so that each gives what the Value would.
std::int64_t Recordset::FieldInt(int index) const
{
    sqlite3_value* v = cell(index);
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return sqlite3_value_int64(v);
    case SQLITE_NULL: return 0;
    default: return ValueOf(v).toInt();
    }
}

double Recordset::FieldDouble(int index) const
{
    sqlite3_value* v = cell(index);
    switch (sqlite3_value_type(v)) {
    case SQLITE_FLOAT: return sqlite3_value_double(v);
    case SQLITE_INTEGER: return double(sqlite3_value_int64(v));
    case SQLITE_NULL: return 0;
    default: return ValueOf(v).toDouble();
    }
}

QString Recordset::FieldText(int index) const
{
    sqlite3_value* v = cell(index);
    // A row whose Values were made gives its text, shared rather than made again.
    if (fetched_)
        return row_[size_t(index)].toString();
    switch (sqlite3_value_type(v)) {
    case SQLITE_TEXT: return TextOf(v);
    case SQLITE_NULL: return QString();
    default: return ValueOf(v).toString();
    }
}

QString Recordset::FieldText(int index, const QString& same) const
{
    sqlite3_value* v = cell(index);
    if (sqlite3_value_type(v) != SQLITE_TEXT || same.isEmpty())
        return FieldText(index);
    return HoldsPlainText(v, same) ? same : TextOf(v);
}

bool Recordset::FieldUtf8(int index, std::string_view& text) const
{
    sqlite3_value* v = cell(index);
    if (sqlite3_value_type(v) != SQLITE_TEXT)
        return false;
    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
    text = t ? std::string_view(t, std::size_t(sqlite3_value_bytes(v))) : std::string_view();
    return true;
}

bool Recordset::FieldHolds(int index, const Value& value) const
{
    sqlite3_value* v = cell(index);
    const int type = sqlite3_value_type(v);
    switch (value.type()) {
    case Value::Type::Null: return type == SQLITE_NULL;
    case Value::Type::Integer:
        if (type == SQLITE_INTEGER)
            return sqlite3_value_int64(v) == value.toInt();
        return type == SQLITE_FLOAT && sqlite3_value_double(v) == double(value.toInt());
    case Value::Type::Real:
        if (type == SQLITE_FLOAT)
            return sqlite3_value_double(v) == value.toDouble();
        return type == SQLITE_INTEGER && double(sqlite3_value_int64(v)) == value.toDouble();
    case Value::Type::Text: break;
    }
    if (type != SQLITE_TEXT && type != SQLITE_BLOB)
        return false;
    // Plain ASCII is compared byte by byte with the text's characters; any other is decoded.
    const QString& text = *std::get_if<QString>(&value.v_);
    const auto* t = sqlite3_value_text(v);
    const int n = sqlite3_value_bytes(v);
    unsigned high = 0;
    for (int i = 0; i < n; ++i)
        high |= t[i];
    if (high >= 0x80)
        return TextOf(v) == text;
    if (n != text.size())
        return false;
    const auto* s = reinterpret_cast<const char16_t*>(text.constData());
    for (int i = 0; i < n; ++i)
        if (char16_t(t[i]) != s[i])
            return false;
    return true;
}

bool Recordset::FieldIsNull(int index) const
{
    return sqlite3_value_type(cell(index)) == SQLITE_NULL;
}

Value::Type Recordset::FieldType(int index) const
{
    switch (sqlite3_value_type(cell(index))) {
    case SQLITE_INTEGER: return Value::Type::Integer;
    case SQLITE_FLOAT: return Value::Type::Real;
    case SQLITE_NULL: return Value::Type::Null;
    default: return Value::Type::Text;
    }
}

void Recordset::MoveNext()
{
    if (eof_)
        throw DbError(ErrNo::Busy, kAtEnd);
    ++rowNo_;
    step();
}

namespace {

// A hash of a plain ASCII name as the case-blind compare sees it; false for any other name.
bool CaseBlindHash(const QString& name, std::size_t& hash)
{
    std::size_t h = 1469598103934665603ull;
    for (const QChar c : name) {
        char16_t u = c.unicode();
        if (u >= 0x80)
            return false;
        if (u >= 'A' && u <= 'Z')
            u = char16_t(u + ('a' - 'A'));
        h = (h ^ u) * 1099511628211ull;
    }
    hash = h;
    return true;
}

} // namespace

ColumnIndex::ColumnIndex(const QStringList& names) : names_(names)
{
    std::size_t size = 8;
    while (size < std::size_t(names.size()) * 2)
        size *= 2;
    slots_.assign(size, -1);
    for (int k = 0; k < names.size() && plain_; ++k) {
        std::size_t h = 0;
        plain_ = CaseBlindHash(names[k], h);
        std::size_t i = h & (size - 1);
        // The first column of a name is the one found.
        bool seen = false;
        for (; plain_ && slots_[i] >= 0 && !seen; i = (i + 1) & (size - 1))
            seen = names_[slots_[i]].size() == names[k].size() &&
                   names_[slots_[i]].compare(names[k], Qt::CaseInsensitive) == 0;
        if (plain_ && !seen)
            slots_[i] = k;
    }
}

int ColumnIndex::Find(const QString& name) const
{
    std::size_t h = 0;
    if (!plain_ || !CaseBlindHash(name, h))
        return -2;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = h & mask; slots_[i] >= 0; i = (i + 1) & mask) {
        const QString& column = names_[slots_[i]];
        if (column.size() == name.size() && column.compare(name, Qt::CaseInsensitive) == 0)
            return slots_[i];
    }
    return -1;
}

int Recordset::FieldIndex(const QString& name) const
{
    const int found = index_ ? index_->Find(name) : -2;
    if (found >= 0)
        return found;
    // Names of other lengths are passed over without a case-blind compare: a row of sixty
    // columns read by name costs a length test a column, not sixty compares.
    for (int i = 0; found == -2 && i < names_.size(); ++i)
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
        throw DbError(ErrNo::Busy, kAtEnd);
    if (index < 0 || index >= int(names_.size()))
        throw DbError(ErrNo::Command, kNoItem);
    if (!fetched_)
        fetch();
    return row_[size_t(index)];
}

const Value& Recordset::Field(const QString& name) const
{
    const int i = FieldIndex(name);
    if (i < 0)
        throw DbError(ErrNo::Command, kNoItem + QStringLiteral(" (%1)").arg(name));
    return Field(i);
}

std::vector<std::vector<Value>> Recordset::ReadAll()
{
    std::vector<std::vector<Value>> rows;
    while (!eof_) {
        rows.push_back(Row());
        MoveNext();
    }
    return rows;
}

} // namespace db
