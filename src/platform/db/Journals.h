#pragma once
// Rollback journals and super-journals that a process killed in the middle of a save leaves
// beside the data files, and their safe removal.
//
// A save writes "<file>-journal" beside each file it changes; a save across files (one
// connection with other files attached) also writes a super-journal "<first file>-mj..."
// naming the journals, and its deletion is the moment the save counts as committed. SQLite
// itself rolls back a journal that holds a transaction (a "hot" journal, recognisable by its
// header) the first time the file is read, and then deletes it. Two kinds of file outlive a
// kill all the same and pile up:
//   - a journal whose header was never written (the process died before the commit had
//     synced it): the data file was never touched, and SQLite ignores such a journal;
//   - a super-journal that no journal still needs, or that one such ignored journal names.

#include <QString>

namespace db {

// Removes the leftovers of killed saves among the data files of folder, the way SQLite's own
// rules allow, and returns how many files it removed:
//   - every file with a journal is first opened and read, so SQLite rolls back (and deletes)
//     a hot journal;
//   - a journal left after that is removed only under the file's write lock (so no save of
//     another process or computer is writing it now) and only when its header is blank (so
//     it holds nothing to roll back);
//   - a super-journal is removed only under the write lock of its first file and of every
//     file whose journal it lists (no commit of another computer is using it now), and only
//     when no journal it lists still names it.
// A file whose lock is not free at once (another computer is saving), or that cannot be
// opened or written, keeps its leftovers for a later opening. Never throws.
int RemoveLeftoverJournals(const QString& folder);

} // namespace db
