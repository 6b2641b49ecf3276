/*
 * Opens a path read-only, calls fsync on it and reports whether both worked.
 */
#include "platform/sys/FileSync.h"

#include <fcntl.h>
#include <unistd.h>

namespace sys {

namespace {

bool syncPath(const QString& path, int flags)
{
    const int fd = ::open(path.toLocal8Bit().constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

bool SyncFile(const QString& path)
{
    return syncPath(path, O_RDONLY);
}

bool SyncFolder(const QString& folder)
{
    // O_DIRECTORY makes the open fail when the path names anything but a folder.
    return syncPath(folder, O_RDONLY | O_DIRECTORY);
}

} // namespace sys
