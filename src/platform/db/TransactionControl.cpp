#include "platform/db/TransactionControl.h"

#include "platform/db/DbError.h"

#include <algorithm>

namespace db {

namespace {

// True when the statement from p to end begins a transaction control (BEGIN, COMMIT, END,
// ROLLBACK, SAVEPOINT, RELEASE), after any white space and comments. Ch is the text's code
// unit (UTF-8 of a script, UTF-16 of a QString).
template <class Ch>
bool controlsTransaction(const Ch* p, const Ch* end)
{
    auto at = [&](const Ch* q, char c) { return q < end && *q == Ch(c); };
    for (;;) {
        while (p < end && (*p == Ch(' ') || *p == Ch('\t') || *p == Ch('\n') || *p == Ch('\r') || *p == Ch('\f')))
            ++p;
        if (at(p, '-') && at(p + 1, '-')) {
            while (p < end && *p != Ch('\n'))
                ++p;
        } else if (at(p, '/') && at(p + 1, '*')) {
            p += 2;
            while (p < end && !(at(p, '*') && at(p + 1, '/')))
                ++p;
            p = p < end ? p + 2 : end;
        } else {
            break;
        }
    }
    static constexpr const char* kWords[] = {"BEGIN", "COMMIT", "END", "ROLLBACK", "SAVEPOINT", "RELEASE"};
    for (const char* word : kWords) {
        const Ch* q = p;
        const char* w = word;
        while (*w && q < end && (*q == Ch(*w) || *q == Ch(*w - 'A' + 'a'))) {
            ++q;
            ++w;
        }
        if (*w)
            continue;
        // The whole word, not the start of a longer name ("ENDING").
        const bool more = q < end && ((*q >= Ch('0') && *q <= Ch('9')) || (*q >= Ch('A') && *q <= Ch('Z')) ||
                                      (*q >= Ch('a') && *q <= Ch('z')) || *q == Ch('_') ||
                                      static_cast<std::make_unsigned_t<Ch>>(*q) >= 0x80);
        if (!more)
            return true;
    }
    return false;
}

QString statementText(const char* p, const char* end)
{
    return QString::fromUtf8(p, std::min<qsizetype>(end - p, 200));
}

QString statementText(const char16_t* p, const char16_t* end)
{
    return QString(reinterpret_cast<const QChar*>(p), std::min<qsizetype>(end - p, 200));
}

template <class Ch>
void refuseControl(const Ch* p, const Ch* end)
{
    if (controlsTransaction(p, end))
        throw DbError(ErrNo::Command, QStringLiteral("Transactions are begun and ended only through db::Transaction: %1")
                                          .arg(statementText(p, end).simplified().left(60)));
}
} // namespace

void refuseTransactionControl(const char* p, const char* end)
{
    refuseControl(p, end);
}

void refuseTransactionControl(const QString& sql)
{
    const auto* p = reinterpret_cast<const char16_t*>(sql.utf16());
    refuseControl(p, p + sql.size());
}

} // namespace db
