#pragma once
// The box of a data file found damaged during the session (see platform/db/Damage.h).

#include <QString>
#include <QStringList>

namespace shell {

// "The data file ... is damaged ...": the file and what the engine found.
QString DamagedFileText(const QString& path, const QString& finding);
inline const QString kDamagedFileTitle = QStringLiteral("Damaged data file");

// From now on, each file the engine finds damaged is named in a box once, shown as soon as
// the program is back in its event loop (the finding may come inside a save's transaction).
void ShowDamagedFiles();

// Checks the data files being opened (db::CheckAtOpening) within the opening's time; files that
// need longer are checked in the background, and the main window's status bar says so
// (BackgroundCheckText) until they are checked. A damaged file is named in the box above.
void CheckDataFiles(const QStringList& paths);
// "Checking M1.sdb, T12026.sdb for damage in the background...", and once checked
// "M1.sdb, T12026.sdb checked for damage."
QString BackgroundCheckText(const QStringList& paths, bool done);
// The time an opening gives its checks, in milliseconds (tests lower it).
int OpeningCheckTime();
void SetOpeningCheckTime(int ms);

} // namespace shell
