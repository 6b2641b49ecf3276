#pragma once
// Opening and closing the files of a company and year.

#include <QString>

namespace db {
class Connection;
}

namespace shell {

// Sets the company and year paths from intNewId and intOldId, opens every company and year
// file and the work and stock-log files (bringing each to the schema definition), and gives
// empty prefixes to year rows whose prefix is Null. It writes to a file only when something
// there must change, so a company opens while another computer saves and a read-only year
// can be viewed. On failure every connection it opened is closed again, the ids are left to the
// caller, and the reason is returned (empty on success).
QString OpenCompanyYearJet();

// Makes the work tables whose runs only this program's connection to the work file reads
// (lib::ScratchRunTables) temp tables of that connection, just opened. Throws db::DbError.
void HoldScratchRuns(db::Connection& dataWork);

// Closes the company and year connections and the catalogue; a transaction left open is
// rolled back first. The system database stays open.
void CloseConnections();

// The file name of a company file: "M" + NewId + ".sdb" and the like.
QString CompanyFileName(QChar kind, int newId);

} // namespace shell
