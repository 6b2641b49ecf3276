/*
 * Tests membership in a comma-separated SQL list by comparing whole entries, so 14 does not match
 * 141.
 */
#include "lib/DocIdLists.h"

#include <QStringList>

namespace lib {

bool InDocIdList(const char* list, int docId)
{
    const QString id = QString::number(docId);
    for (const QString& member : QString::fromLatin1(list).split(QLatin1Char(',')))
        if (member.trimmed() == id)
            return true;
    return false;
}

} // namespace lib
