#pragma once
// Lists that go into the IN (...) of a query. Numbers the program holds itself (the stock
// document types) may be written into the SQL once they are known to be digits and commas;
// codes that came as text are bound one parameter each.

#include "platform/db/Value.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace lib {

// True when text is whole numbers joined by single commas, e.g. "92,94,99" (blanks
// around a number allowed). "" is not a list.
bool IsIdList(const QString& text);

// The list written the way a query takes it ("92,94,99"). Throws db::DbError
// (db::ErrNo::Command) when the text is empty or not such a list; what names what the
// list stands for in the message.
QString IdListForSql(const QString& text, const QString& what);

// The ids joined by commas ("" for none).
QString JoinIds(const std::vector<std::int64_t>& ids);

// The ids as one bound value: a JSON array ("[92,94,99]") for "In (Select value from json_each(?))".
QString JsonIdArray(const std::vector<std::int32_t>& ids);

// The codes of a list written as SQL text of quoted codes ("'CASH', 'BANK'"): each item
// trimmed, its quotes removed, upper-cased; empty items dropped.
QStringList QuotedCodes(const QString& list);

// "?, ?, ?" for n parameters.
QString Placeholders(qsizetype n);

// The codes as parameters.
db::Params CodeParams(const QStringList& codes);

} // namespace lib
