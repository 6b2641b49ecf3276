#pragma once
// The builder's steps, for callers that hold a definition of their own (tests, tools).

#include "schema/SchemaDef.h"

#include <QString>

namespace db {
class Connection;
}

namespace schema {

// Writes the file at path from def (tables, indexes, seed rows), overwriting it. The file is
// built under a temporary name beside it and renamed when complete; on failure the temporary
// file is removed and path is left as it was. Throws db::DbError or std::runtime_error.
void BuildDataFile(const QString& path, const DataFileDef& def);

// Creates the tables and indexes of def and inserts its seed rows on an open connection,
// inside the caller's transaction.
void CreateTables(db::Connection& cn, const DataFileDef& def);

// Name of the settings file written beside the data files, and its text.
QString IniFileName();
QByteArray IniText();

} // namespace schema
