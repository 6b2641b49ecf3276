#pragma once
// Folders of data files that tests start from (the program folder, a company made by the
// program's own creation), built once and copied into each test's folder.
//
// A test executable runs each test in a process of its own under ctest, so the folders are
// kept on disk, in the build folder, for every process of the same build of the executable:
// an entry is built by the first process that asks for it (others wait for it) and is kept
// until the executable is built again. Entries of earlier builds are removed.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace testsupport {

// The folder of the entry named `key` (letters, digits and '-'), built by `build` into an
// empty folder the first time any process of this build of the executable asks for it.
// Throws std::runtime_error when it cannot be built or kept.
QString CachedFolder(const QString& key, const std::function<void(const QString& folder)>& build);

// The files directly in the folder, by name.
QStringList FilesIn(const QString& folder);

// Copies the named files of `from` into `to`, replacing files of the same name; the copies
// can be written by their owner. Throws std::runtime_error on failure.
void CopyFiles(const QString& from, const QString& to, const QStringList& names);

// A digest of the names and contents of the files directly in the folder.
QByteArray DigestOfFiles(const QString& folder);

} // namespace testsupport
