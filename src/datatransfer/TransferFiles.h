#pragma once
// The files of a source folder.

#include "lib/Result.h"
#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace datatransfer {

// The folder's file of that name, its letter case aside ("QNSYSDB.mdb" finds QNSYSDB.MDB); the
// name joined to the folder when there is none.
QString FileInFolder(const QString& folder, const QString& name);

// The refusal of a source file: "The file <path> cannot be <use>: <fault>." under "Validation
// Message".
lib::Refusal FileFault(const QString& path, const QString& use, const QString& fault);

// Whether the file is there, whole, opens read-only and holds the tables with the columns
// given; the refusal naming the file and the fault when not. wholePages: every page of the file
// is checked too (a read of the whole file); without it a file cut short is still refused, as
// the engine compares the size the file records with its length when it opens it. keep: the
// connection the file is checked on, left open on it for the caller (closed after a refusal).
std::optional<lib::Refusal> CheckFile(const QString& path, const std::vector<std::pair<QString, QStringList>>& tables,
                                      const QString& use, bool wholePages = true, db::Connection* keep = nullptr);

// After a commit that changed the company's masters: the shared lists read again and the year
// file's copies of the accounts and products brought up to date.
void FollowMasterChanges();

} // namespace datatransfer
