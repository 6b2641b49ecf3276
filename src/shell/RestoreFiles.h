#pragma once
// The data files a restore brings in, placed as one set: a restore ended at any point (a
// failure, a crash, a power cut) leaves every old file or every restored one.
//
// The restored copies are first written beside their targets ("M1.sdb.restore"). A record
// (Restore.pending in the program folder, written whole and synced) then names them; each
// target is moved aside ("M1.sdb.restore-old") and its copy moved into place; the record is
// marked placed, and only then are the old files and the record removed. RecoverRestore, run
// at start-up before any data file is opened, settles a record left behind: a placed set is
// finished, any other is undone.

#include <QString>
#include <QStringList>
#include <functional>

namespace shell {

// File name of the record in the program folder.
QString RestoreRecordName();
// The name a restored copy is written under beside its target.
QString RestoreCopyName(const QString& name);

// Moves each copy (RestoreCopyName(name), already written) over its file. stop(k) is asked
// after the kth move (1 ...) and after the set was marked placed (k = names.size() + 1); when
// it answers true the placing stops there as a crash would (tests). Returns false (after
// undoing what it did) when a move failed.
bool PlaceRestoredFiles(const QString& folder, const QStringList& names, const std::function<bool(int)>& stop = {});

// Finishes or undoes a placing the record shows was under way, and removes copies no placing
// owns.
void RecoverRestore(const QString& folder);

} // namespace shell
