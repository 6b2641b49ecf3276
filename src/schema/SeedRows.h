#pragma once
// Seed rows of the data files, kept as tab-separated text under seed/<file>/<Table>.tsv and
// compiled in as resources (":/schema/seed/...").
//
// Format: lines beginning with '#' are comments and blank lines are skipped; the first other
// line names the columns; every further line is one row with one cell per column. A cell
// reading \N is Null, a cell reading "" is the empty text; in text cells \t, \n and \\ stand
// for a tab, a line break and a backslash. Numbers and dates ("yyyy-MM-dd") must be valid
// for their column: a bad cell is an error, not a silent zero.

#include "platform/db/Value.h"
#include "schema/SchemaDef.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace schema {

struct SeedRows {
    QStringList columns;
    std::vector<db::Params> rows;
};

// Reads rows for table from TSV text; source names the text in error messages.
// Throws std::runtime_error on any fault of the text.
SeedRows ParseSeedRows(const QString& text, const TableDef& table, const QString& source);

// Resource path of a table's seed rows.
QString SeedResourcePath(const DataFileDef& file, const TableDef& table);

// The seed rows of a table of a file; no rows when it has no seed file.
SeedRows LoadSeedRows(const DataFileDef& file, const TableDef& table);

// Every seed resource present, as paths (for checks that each belongs to a defined table).
QStringList SeedResourcePaths();

} // namespace schema
