#pragma once
// The files of a source folder.

#include <QString>

namespace datatransfer {

// The folder's file of that name, its letter case aside ("QNSYSDB.mdb" finds QNSYSDB.MDB); the
// name joined to the folder when there is none.
QString FileInFolder(const QString& folder, const QString& name);

} // namespace datatransfer
