#pragma once
// The box of a data file found damaged during the session (see platform/db/Damage.h).

#include <QString>

namespace shell {

// "The data file ... is damaged ...": the file and what the engine found.
QString DamagedFileText(const QString& path, const QString& finding);
inline const QString kDamagedFileTitle = QStringLiteral("Damaged data file");

// From now on, each file the engine finds damaged is named in a box once, shown as soon as
// the program is back in its event loop (the finding may come inside a save's transaction).
void ShowDamagedFiles();

} // namespace shell
