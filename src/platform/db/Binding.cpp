/*
 * Checks that the number of values fits the statement, then binds each by its type, encoding texts
 * as UTF-8 either into the caller's buffers or into a temporary the engine copies.
 */
#include "platform/db/Binding.h"

#include "platform/db/DbError.h"

#include <sqlite3.h>

namespace db::binding {

namespace {

bool IsAscii(const QString& s)
{
    for (const QChar c : s)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

} // namespace

void BindAll(sqlite3* db, sqlite3_stmt* st, const Params& params, BoundTexts* keep)
{
    const int count = sqlite3_bind_parameter_count(st);
    // A statement from the connection's cache still has its previous values bound, so a missing
    // one would run with a leftover instead of failing.
    if (count != int(params.size()))
        throw DbError(ErrNo::Command,
                      QStringLiteral("The statement takes %1 values but %2 were given.")
                          .arg(count)
                          .arg(params.size()));
    if (keep) {
        std::size_t chars = 0;
        for (const Value& v : params)
            if (v.type() == Value::Type::Text)
                chars += std::size_t(v.toString().size());
        // An upper bound, as texts that are not ASCII are counted too: "AB" and "é1" reserve 4
        // bytes and use 2. It suffices only if the buffer comes in empty.
        keep->ascii.reserve(chars);
    }
    for (int i = 0; i < count; ++i) {
        const Value& v = params[size_t(i)];
        int rc = SQLITE_OK;
        switch (v.type()) {
        case Value::Type::Null: rc = sqlite3_bind_null(st, i + 1); break;
        case Value::Type::Integer: rc = sqlite3_bind_int64(st, i + 1, v.toInt()); break;
        case Value::Type::Real: rc = sqlite3_bind_double(st, i + 1, v.toDouble()); break;
        case Value::Type::Text: {
            const QString text = v.toString();
            if (!keep) {
                const QByteArray u = text.toUtf8();
                // The encoded bytes die with this block, so the engine has to copy them during the
                // call.
                rc = sqlite3_bind_text(st, i + 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
            } else if (text.isEmpty()) {
                rc = sqlite3_bind_text(st, i + 1, "", 0, SQLITE_STATIC);
            } else if (IsAscii(text)) {
                const std::size_t at = keep->ascii.size();
                for (const QChar c : text)
                    keep->ascii.push_back(char(c.unicode()));
                rc = sqlite3_bind_text(st, i + 1, keep->ascii.data() + at, int(text.size()), SQLITE_STATIC);
            } else {
                // The vector may move its arrays as it grows, but their bytes stay where they are
                // on the heap, so pointers bound earlier still hold.
                keep->other.push_back(text.toUtf8());
                const QByteArray& u = keep->other.back();
                rc = sqlite3_bind_text(st, i + 1, u.constData(), int(u.size()), SQLITE_STATIC);
            }
            break;
        }
        }
        if (rc != SQLITE_OK)
            throw DbError::FromEngine(db, rc);
    }
}

} // namespace db::binding
