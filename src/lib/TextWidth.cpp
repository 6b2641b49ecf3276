/*
 * Checks a text's length in UTF-16 units, so some characters count as two.
 */
#include "lib/TextWidth.h"

namespace lib {

QString TooLongText(const QString& what, const QString& text, int width)
{
    if (width <= 0 || text.size() <= width)
        return QString();
    return QStringLiteral("%1 can have at most %2 characters.").arg(what).arg(width);
}

} // namespace lib
