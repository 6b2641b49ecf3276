#pragma once
// What a data file holds, read through a connection of its own: every row of every table in
// key order, then the file's integrity check ("ok" for a whole file). Columns named in skip
// are left out (a time of day a save stamps, say).

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace testsupport {

QString FileContents(const QString& path, const QStringList& skip = {});

// The file's bytes as they are on disk (empty when it cannot be read).
QByteArray FileBytes(const QString& path);

} // namespace testsupport
