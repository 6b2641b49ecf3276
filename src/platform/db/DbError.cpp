#include "platform/db/DbError.h"

#include "platform/db/Damage.h"

#include <QStringList>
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
        // Files that cannot be opened, read or written (a full disk, a read-only file or
        // folder, an I/O error): the generic failure, which LockConflict() tells apart.
        return ErrNo::Busy;
    }
}

bool DbError::IsLockConflict(int sqliteCode)
{
    return (sqliteCode & 0xff) == SQLITE_BUSY || (sqliteCode & 0xff) == SQLITE_LOCKED;
}

bool DbError::LockConflict() const
{
    return IsLockConflict(sqliteCode_);
}

DbError DbError::FromEngine(sqlite3* db, int rc)
{
    int ext = db ? sqlite3_extended_errcode(db) : rc;
    if (ext == 0)
        ext = rc;
    QString text = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    QStringList files;
    for (const QString& f : FilesOf(db))
        files << f;
    // A damaged file found by a statement: no more writes to it in the session, and the
    // program is told once (the engine's text alone does not say which file).
    if (db && IsDamageCode(ext))
        NoteDamage(db, QString::fromUtf8(sqlite3_errmsg(db)));
    if (!files.isEmpty())
        text += QStringLiteral(" (") + files.join(QStringLiteral(", ")) + QLatin1Char(')');
    return DbError(MapSqliteCode(ext), text, ext).WithFiles(files);
}

} // namespace db
