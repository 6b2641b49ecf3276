#pragma once
// The backup offered when the program ends: every data file of the program folder copied
// into a folder of the day, and the unloading of the windows before it.

#include <QDate>
#include "lib/Result.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace shell {

// What an exit backup copied.
struct ExitBackup {
    QString folder;          // the backup folder
    QStringList copied;      // file names copied
    QStringList failed;      // "name: reason" of every file not copied
    QStringList damaged;     // "name: finding" of every file found damaged (copied as name.damaged)
};

// programFolder + "/AutoBack-" + the date as dd-mmm-yyyy ("05-Jan-2011", English months).
QString ExitBackupFolder(const QString& programFolder, const QDate& date);

// Copies every *.mdb and then every *.sdb file of the program folder (extensions in any
// letter case) into the day's backup folder, replacing files of the same name there. The data
// files must be closed first. Each file is checked (PRAGMA quick_check) before it is copied: a
// damaged file never replaces its backup, which stays as it was; it is copied beside it as
// "<name>.damaged", and stays in the program folder. Failures and damaged files are collected,
// never skipped silently: a backup that could not copy every file, or found one damaged, is
// refused with the box that lists them ("Backup not complete").
lib::Result<ExitBackup> TakeExitBackup(const QString& programFolder, const QDate& date);

// Asks, in turn, every window of the program that asks before it closes while it holds typed
// work (the entry windows), as its own close asks. False at the first No: then no window
// closes, and those that said Yes ask again at their next close.
bool WindowsMayClose(QWidget* mainWindow);

// Closes every window of the program other than the main window: its MDI children and the
// top-level windows and dialogs, hidden ones included.
void UnloadAllForms(QWidget* mainWindow);

} // namespace shell
