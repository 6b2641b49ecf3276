#pragma once
// Backup and restore of the data files (every *.mdb and *.sdb of the program folder), each
// file copied whole through the engine's online backup (db::CopyDataFile).

#include "lib/Result.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace datatransfer {

// The data files of a folder: its *.mdb files, then its *.sdb files, each set in name order
// (the extension in any letter case), as the exit backup takes them.
QStringList DataFiles(const QString& folder);

// The safety folder of a restore on that day: "NewAutoBack-05-Jan-2011" in the program folder,
// or, when that exists, the first of "NewAutoBack-05-Jan-2011-2", "-3" ... that does not.
QString SafetyFolder(const QString& programFolder, const QDate& day);

// Copies every data file of the program folder into the folder, replacing files of the same
// name there. Refused (a box listing each file not copied and why) unless every file was
// copied; the program folder itself is refused as the target.
lib::Result<QStringList> TakeBackup(const QString& target);

// The safety copy before a restore: every data file into today's safety folder. Returns it.
lib::Result<QString> BackupBeforeRestore();

// Restores the data files of the folder into the program folder: checks them first (the
// system database present, every file whole), takes the safety copy, closes every connection
// (the open company is closed, as at log-out), then moves the copies in as one set
// (shell/RestoreFiles.h) and opens the system database and the catalogue again. stop is the
// placing's test seam. A refusal has changed nothing in the program folder.
lib::Result<> RestoreData(const QString& source, const std::function<bool(int)>& stop = {});

} // namespace datatransfer
