#pragma once
// Deleting a company or one of its financial years, without a window. The rows go first, in
// one transaction of the system database; the year files are removed afterwards, once the
// caller has closed whatever connection may still hold them. A company's other files
// (M, F, X, S and P) stay; a later company with the same id replaces them.
//
//   lib::Result<shell::YearDeletion> del = shell::DeleteYearRows(cnSystem, newId, oldId);
//   if (del) { shell::CloseConnections(); notRemoved = shell::RemoveYearFiles(cnSystem, folder, del->yearFiles); }

#include "lib/Result.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace db {
class Connection;
}

namespace shell {

// What a deletion removed.
struct YearDeletion {
    int yearRows = 0;          // OldMst rows deleted
    int companyRows = 0;       // NewMst rows deleted
    QStringList yearFiles;     // DbName of every year deleted
};

// Deletes every year row of the company and its company row. A database error rolls the
// deletion back and refuses it with "(Deleting) <description> <number>".
lib::Result<YearDeletion> DeleteCompanyRows(db::Connection& cnSystem, std::int16_t newId);

// Deletes one year row of the company; refused as above.
lib::Result<YearDeletion> DeleteYearRows(db::Connection& cnSystem, std::int16_t newId, std::int16_t oldId);

// Removes the year files of the folder named in the list and returns those that could not be
// removed. A file that no longer exists is passed over; a name that is not a bare file name is
// never removed and is returned; a file that a remaining year row still names is kept.
QStringList RemoveYearFiles(db::Connection& cnSystem, const QString& folder, const QStringList& yearFiles);

} // namespace shell
