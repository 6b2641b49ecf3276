#pragma once
// Where the program's data files live, the computer's name, and file copies.

#include <QString>
#include <QStringList>
#include <functional>

namespace sys {

// The program folder without a trailing separator: TARVELO_HOME when set, else the folder
// of the executable.
QString ProgramFolder();

// Joins the program folder and a file name with one separator.
QString InProgramFolder(const QString& fileName);

// Whether a file name read from a data file (OldMst.DbName, a start-up list, a record) names
// a file of the folder itself: not empty, no folder part (no "/" or "\"), no drive (":"),
// and neither "." nor "..". Only such a name is joined to a folder.
bool IsBareFileName(const QString& name);

// The name of this computer (key of the per-computer settings).
QString ComputerName();

// Replaces where ComputerName() comes from (tests name the computer); an empty source
// restores the machine's host name. Returns the source it replaced.
using ComputerNameSource = std::function<QString()>;
ComputerNameSource SetComputerNameSource(ComputerNameSource source);

// Copies a file, replacing the target. Returns false (and leaves the target as it was)
// when the copy fails; the copy is written beside the target first and then renamed.
bool CopyFileReplacing(const QString& from, const QString& to, QString* error = nullptr);

} // namespace sys
