#pragma once
// The start-up checks of the main window's load, without the window.

#include <QString>
#include <cstdint>

namespace shell {

enum class LoadCheck { Ok, EndProgram };

// On the first start in a program folder (no Settings.mdb in it, or no folder at all) writes
// the start-up and template files there with the builder of the data files, then reads the
// database password from the settings file written. When they cannot be written, shows a
// box that names the folder and what failed, and ends the program.
LoadCheck WriteStartUpFiles();

// Copies the files of the start-up list of Settings.mdb (MdlId 16) that are missing from
// the program folder. An empty list, or no readable Settings.mdb, shows the settings box
// (naming the file and what is wrong with it) and ends the program.
LoadCheck CopyMissingFiles();

// The text of the settings box: the program cannot know its data files. reason says which
// file and what is wrong with it.
QString SettingsErrorText(const QString& reason);

// Reads the server information row of QNiDatDet.MDB into the program state. Returns false
// (after its box) when there is no row.
bool ReadServerInfo();

// Opens the system database and the catalogue.
void OpenSystemDatabases();

// The text of the box shown for any failing step of the load.
QString MainLoadErrorText(const QString& description, std::int32_t number, const QString& source);

} // namespace shell
