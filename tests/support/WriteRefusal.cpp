#include "support/WriteRefusal.h"

#include <sqlite3.h>

WriteRefusal::WriteRefusal(const QString& folder) : VfsShim(folder) {}

int WriteRefusal::onOpen(const char*, int openFlags)
{
    if (!IsJournal(openFlags))
        return SQLITE_OK;
    ++refused_;
    // What the platform's VFS says when the folder does not let it make the journal.
    return SQLITE_READONLY_DIRECTORY;
}

int WriteRefusal::onLock(const char*, int openFlags, int level)
{
    if (!(openFlags & SQLITE_OPEN_MAIN_DB) || level < SQLITE_LOCK_RESERVED)
        return SQLITE_OK;
    ++refused_;
    return SQLITE_READONLY;
}
