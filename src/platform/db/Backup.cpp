/*
 * Copies a SQLite database through the backup interface to a side file next to the target, checks
 * the copy, flushes it to disk and renames it over the target. Until that rename the target is not
 * touched, so a failure in an earlier step leaves it as it was. Failures are thrown as DbError.
 */
#include "platform/db/Backup.h"

#include "platform/db/DbError.h"

#include <QFile>
#include <QSaveFile>
#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

namespace db {

namespace {

// Closes the connection on leaving the scope, also when Fail throws. SQLite can hand out a handle
// even when opening fails, and closing a null one does nothing.
struct Handle {
    sqlite3* db = nullptr;
    ~Handle() { sqlite3_close_v2(db); }
};

// The message is copied before the throw, because unwinding closes the handle that owns it. With a
// null db the general text for rc is used.
[[noreturn]] void Fail(sqlite3* db, int rc, const QString& path)
{
    const QString text = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    throw DbError(DbError::MapSqliteCode(rc), QStringLiteral("%1 (%2)").arg(text, path), rc);
}

void SyncFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

void CopyDataFile(const QString& from, const QString& to)
{
    const QString copy = to + QStringLiteral(".copy");
    // A side file left by an interrupted run must not be opened as the start of the new copy.
    QFile::remove(copy);
    {
        Handle src, dst;
        int rc = sqlite3_open_v2(QFile::encodeName(from).constData(), &src.db, SQLITE_OPEN_READONLY, nullptr);
        if (rc != SQLITE_OK)
            Fail(src.db, rc, from);
        // Waits up to 30 seconds for a lock held by another connection.
        sqlite3_busy_timeout(src.db, 30000);
        rc = sqlite3_open_v2(QFile::encodeName(copy).constData(), &dst.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
        if (rc != SQLITE_OK)
            Fail(dst.db, rc, copy);
        sqlite3_backup* backup = sqlite3_backup_init(dst.db, "main", src.db, "main");
        if (!backup)
            Fail(dst.db, sqlite3_errcode(dst.db), copy);
        // -1 copies all remaining pages in one call, so SQLITE_DONE is the only good result.
        rc = sqlite3_backup_step(backup, -1);
        sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE) {
            const int code = rc;
            QFile::remove(copy);
            // A source held or unreadable names the source; a copy that cannot be written (a
            // full disk) names the target, whose folder is the disk that failed.
            const int primary = code & 0xff;
            // The low byte of an extended code is its primary code: 517 (SQLITE_BUSY_SNAPSHOT)
            // gives 5, SQLITE_BUSY.
            if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_CORRUPT ||
                primary == SQLITE_NOTADB)
                Fail(src.db, code, from);
            Fail(nullptr, code, to);
        }
        // The copy must read back whole before it replaces anything.
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(dst.db, "PRAGMA quick_check", -1, &st, nullptr);
        // quick_check answers with the single row "ok" when it finds nothing wrong.
        const bool sound = rc == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW &&
                           QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == QLatin1String("ok");
        sqlite3_finalize(st);
        if (!sound) {
            QFile::remove(copy);
            throw DbError(ErrNo::Busy, QStringLiteral("the copy did not read back whole (%1)").arg(from));
        }
    }
    // Both connections are closed by now. The flush comes before the rename so that the target's
    // name does not come to stand for data not yet written out.
    SyncFile(copy);
    // Both names are in one folder, so rename replaces an existing target in a single step.
    if (::rename(QFile::encodeName(copy).constData(), QFile::encodeName(to).constData()) != 0) {
        QFile::remove(copy);
        throw DbError(ErrNo::Busy, QStringLiteral("the copy could not replace %1").arg(to));
    }
}

} // namespace db
