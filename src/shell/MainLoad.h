#pragma once
// The start-up checks of the main window's load, without the window.

#include <QString>

namespace shell {

enum class LoadCheck { Ok, EndProgram };

// Copies the files of the start-up list of Settings.mdb (MdlId 16) that are missing from
// the program folder. An empty list, or no readable Settings.mdb, shows the settings box
// and ends the program.
LoadCheck CopyMissingFiles();

// Reads the server information row of QNiDatDet.MDB into the program state. Returns false
// (after its box) when there is no row.
bool ReadServerInfo();

// Opens the system database and the catalogue.
void OpenSystemDatabases();

// The text of the box shown for any failing step of the load.
QString MainLoadErrorText(const QString& description, std::int32_t number, const QString& source);

} // namespace shell
