#include "platform/db/DbError.h"

#include <sqlite3.h>

namespace db {

DbError::DbError(std::int32_t number, const QString& description, int sqliteCode, const QString& source)
    : std::runtime_error(description.toStdString()),
      number_(number),
      description_(description),
      source_(source),
      sqliteCode_(sqliteCode)
{
}

std::int32_t DbError::MapSqliteCode(int extendedCode)
{
    switch (extendedCode) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_ROWID:
        return ErrNo::Duplicate;
    default:
        break;
    }
    switch (extendedCode & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return ErrNo::Busy;
    case SQLITE_CONSTRAINT:
    case SQLITE_MISMATCH:
    case SQLITE_TOOBIG:
    case SQLITE_RANGE:
        return ErrNo::Conversion;
    case SQLITE_ERROR:
        return ErrNo::Command;
    default:
        // Files that cannot be opened, read or written: the generic failure.
        return ErrNo::Busy;
    }
}

} // namespace db
