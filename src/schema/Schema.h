#pragma once
// One definition of every data file's tables, indexes and seed rows, and the builder that
// writes the start-up and template files into a program folder.
//
// Files written by BuildProgramFolder:
//   company templates  QNDATM1.MDB, QNDATF.MDB, QNDATFR.MDB, QNDATS.MDB, QNDATSEC.MDB, QNDATP.MDB
//   start-up templates QNSYSDB.tpl, QNDATSet1.tpl, QNiDatDet.tpl, DataWork.tpl, StockLog.tpl
//                      (the start-up list of Settings.mdb copies them to the working files when
//                      those are missing)
//     -> always rewritten, so they follow the definition of the running program;
//   working files      Settings.mdb, QNSYSDB.MDB, QNDATSet1.mdb, QNiDatDet.MDB, DataWork.mdb,
//                      StockLog.mdb, and Tarvelo.ini
//     -> written only when missing (they may hold a user's data), unless refreshAll.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

namespace db {
class Connection;
}

namespace schema {

// Writes the data files into folder (see above). Every file is built under a temporary name
// and renamed when complete, so a failure leaves no half file behind.
// Throws db::DbError or std::runtime_error on failure.
void BuildProgramFolder(const QString& folder, bool refreshAll = false);

// Creates one data file from its definition (file name as above, case-blind), overwriting.
void CreateDataFile(const QString& path, const QString& templateName);

// Brings a data file made from templateName (as the file is named above) to the definition
// of the running program: adds the tables, columns and indexes it lacks and drops the
// program's own indexes (named IX_<table>_...) that the definition no longer has, in one
// transaction. A new table of a working file gets its seed rows; one of a company file comes
// empty. A column comes with its kind's type and collation, Null in the rows already there.
// Tables the definition does not know are left as they are. A file that is up to date is not
// written at all (not even locked), so it opens read-only or while another computer saves.
// A kept table (SchemaDef.h) that is missing or made otherwise than the definition is made
// anew with its triggers and filled from the file's rows, which on a big year takes a while:
// `progress` hears of it (done of total steps, first 0, last total; not called otherwise).
// Returns the number of changes made. Throws db::DbError.
using Progress = std::function<void(int done, int total)>;
int UpdateDataFile(db::Connection& cn, const QString& templateName, const Progress& progress = {});

// Opens the data file at path and brings it to the definition of templateName. Where the
// file cannot be brought up to date (a folder that cannot be written, another computer
// holding the write lock), it is opened with what it has. Throws db::DbError when it cannot
// be opened, and when templateName is not a data file of the definition.
void OpenDataFile(db::Connection& cn, const QString& path, const QString& templateName,
                  const Progress& progress = {});

// A row of a kept table that differs from a fresh sum of the file's rows (a row missing on
// one side reads zeros there). Values differ when apart by more than a millionth.
struct KeptDifference {
    QString table;
    std::vector<std::int64_t> key;   // the key columns, in order
    std::vector<double> stored;      // the value columns as the table holds them
    std::vector<double> fresh;       // and as the file's rows give them
};
// Every difference of the kept tables of the file made from templateName. Throws db::DbError.
std::vector<KeptDifference> CompareKeptTables(db::Connection& cn, const QString& templateName);
// Empties the kept tables of the file and fills them afresh, inside the caller's transaction
// (or in one of its own). Throws db::DbError.
void RebuildKeptTables(db::Connection& cn, const QString& templateName, const Progress& progress = {});

// Makes these tables of the definition of templateName, with their columns and indexes, as
// temp tables of cn: on that connection their unqualified names then read and write them,
// never the file's tables of the same names, and their rows go when it closes (the temp store
// is a file of its own, never synced). Throws db::DbError.
void CreateScratchTables(db::Connection& cn, const QString& templateName, const QStringList& tables);

// The names of all data files the builder writes, and the tables of one (in definition order).
QStringList DataFileNames();
QStringList TableNames(const QString& templateName);

} // namespace schema
