/*
 * Counts the bytes written through the shim and refuses a write that would pass the limit.
 */
#include "support/DiskFull.h"

#include <sqlite3.h>

DiskFull::DiskFull(const QString& folder, std::int64_t room) : VfsShim(folder), room_(room) {}

int DiskFull::onWrite(const char*, int, int amount)
{
    // With room for 100 and 60 written, a write of 50 is refused whole and not counted, yet one of
    // 40 still fits.
    if (written_ + amount > room_) {
        ++refused_;
        return SQLITE_FULL;
    }
    written_ += amount;
    return SQLITE_OK;
}
