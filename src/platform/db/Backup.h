#pragma once
// A whole copy of a data file through the engine's online backup: the copy is a snapshot
// taken under a read lock, so a file another computer writes meanwhile is copied as one of its
// committed states, never torn.

#include <QString>

namespace db {

// Copies the database file `from` into `to`, replacing it: the copy is written beside the
// target first ("<to>.copy"), checked, synced and renamed over it, so the target is the old
// file or the whole new one. Throws DbError naming the source when it cannot be read, the
// target when the copy cannot be written ("database or disk is full (<to>)"); the target is
// then left as it was.
void CopyDataFile(const QString& from, const QString& to);

} // namespace db
