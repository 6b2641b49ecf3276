/*
 * Reads single-character options by one-based position; OptDigit goes through OptChar, so both
 * share its range check.
 */
#include "settings/OptString.h"

namespace settings {

QString OptChar(const QString& options, int position)
{
    if (position < 1 || position > options.size())
        return QString();
    return options.mid(position - 1, 1);
}

int OptDigit(const QString& options, int position)
{
    const QString c = OptChar(options, position);
    if (c.isEmpty())
        return 0;
    const QChar ch = c.at(0);
    // Just ASCII digits count; a digit of another script gives 0.
    return (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) ? ch.unicode() - '0' : 0;
}

} // namespace settings
