#pragma once
// Writing file-system changes through to the disk: a file's contents, and a folder's names
// (a file made, removed or renamed in it), so a crash or a power cut cannot undo them.

#include <QString>

namespace sys {

// False when the file or folder cannot be opened or synced.
bool SyncFile(const QString& path);
bool SyncFolder(const QString& folder);

} // namespace sys
