/*
 * Turns lists of ids and codes into SQL text or bound parameters. Id text is checked by IsIdList
 * before IdListForSql lets it into a query; codes go from QuotedCodes to CodeParams, which gives
 * one parameter for each.
 */
#include "lib/SqlLists.h"

#include "platform/db/DbError.h"

namespace lib {

bool IsIdList(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (text.trimmed().isEmpty())
        return false;
    for (const QString& part : parts) {
        const QString p = part.trimmed();
        // A doubled or trailing comma ("92,,94") leaves an empty part; 18 digits at most keeps a
        // number within a signed 64-bit integer.
        if (p.isEmpty() || p.size() > 18)
            return false;
        for (QChar c : p)
            if (c < u'0' || c > u'9')
                return false;
    }
    return true;
}

QString IdListForSql(const QString& text, const QString& what)
{
    // Tested before IsIdList, which also refuses blank text, so that an empty list gets its own
    // message.
    if (text.trimmed().isEmpty())
        throw db::DbError(db::ErrNo::Command, QStringLiteral("No document type is listed for ") + what + u'.', 0,
                          QStringLiteral("Tarvelo Pharma Retail"));
    if (!IsIdList(text))
        throw db::DbError(db::ErrNo::Command,
                          QStringLiteral("The document types for ") + what + QStringLiteral(" are not a list of numbers."),
                          0, QStringLiteral("Tarvelo Pharma Retail"));
    QStringList parts = text.split(QLatin1Char(','));
    for (QString& p : parts)
        p = p.trimmed();
    return parts.join(QLatin1Char(','));
}

QString JoinIds(const std::vector<std::int64_t>& ids)
{
    QString out;
    for (std::int64_t id : ids) {
        if (!out.isEmpty())
            out += QLatin1Char(',');
        out += QString::number(id);
    }
    return out;
}

QString JsonIdArray(const std::vector<std::int32_t>& ids)
{
    QString out = QStringLiteral("[");
    for (const std::int32_t id : ids) {
        // The opening bracket already counts as one character, so the first id gets no comma; no
        // ids give "[]".
        if (out.size() > 1)
            out += QLatin1Char(',');
        out += QString::number(id);
    }
    return out + QLatin1Char(']');
}

QStringList QuotedCodes(const QString& list)
{
    QStringList codes;
    for (const QString& item : list.split(QLatin1Char(','))) {
        QString code = item.trimmed();
        // The size test keeps a lone quote from counting as both ends of a pair; "' cash '"
        // becomes "CASH".
        if (code.size() >= 2 && (code.front() == u'\'' || code.front() == u'"') && code.back() == code.front())
            code = code.mid(1, code.size() - 2).trimmed();
        if (!code.isEmpty())
            codes << code.toUpper();
    }
    return codes;
}

QString Placeholders(qsizetype n)
{
    QString out;
    // Zero gives "", with no question mark.
    for (qsizetype i = 0; i < n; ++i)
        out += i ? QStringLiteral(", ?") : QStringLiteral("?");
    return out;
}

db::Params CodeParams(const QStringList& codes)
{
    db::Params params;
    params.reserve(std::size_t(codes.size()));
    for (const QString& c : codes)
        params.emplace_back(c);
    return params;
}

} // namespace lib
