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

// File name of the list a backup folder carries: written before the first file is copied,
// marked unfinished, with the name of every file the backup is to hold, and written again
// (whole, then renamed into place) once every file is copied, marked complete with each
// file's size. A folder whose list is unfinished is a backup that stopped half-way.
QString BackupListName();

// Copies every data file of the program folder into the folder, replacing files of the same
// name there, each through a temporary name (db::CopyDataFile), and marks the folder complete
// last. Refused (a box listing each file not copied and why) unless every file was copied;
// the program folder itself is refused as the target. stop(k) is asked after the kth file
// (1 ...); when it answers true the backup stops there as a crash would (tests).
lib::Result<QStringList> TakeBackup(const QString& target, const std::function<bool(int)>& stop = {});

// The safety copy before a restore: every data file into today's safety folder, marked
// complete as a backup is. Returns it.
lib::Result<QString> BackupBeforeRestore();

// Restores the data files of the folder into the program folder: checks them first (a folder
// marked complete, or one without a list written before backups carried it and showing no
// file left half-copied; every file its list names, the system database, each company's
// files and each year file the system database names present and whole), takes the safety
// copy, closes every connection (the open company is closed, as at log-out), then moves the
// copies in as one set (shell/RestoreFiles.h) and opens the system database and the catalogue
// again. Returns the safety folder. stop is the placing's test seam. A refusal names the file
// at fault and has changed nothing in the program folder.
lib::Result<QString> RestoreData(const QString& source, const std::function<bool(int)>& stop = {});

} // namespace datatransfer
