#pragma once
// The definition behind the builder: data files, their tables, columns and indexes.
// Other code may read it (for example to know which columns hold dates); the tables
// themselves are listed once, in SchemaTables.cpp.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

struct sqlite3_stmt;
namespace db {
class Connection;
}

namespace schema {

// How a column is stored:
//   Key      INTEGER PRIMARY KEY (the program always supplies it as Max(key) + 1)
//   Integer  INTEGER             ids, counters, flags kept as numbers
//   Real     REAL                money, quantities, rates
//   Text     TEXT COLLATE NOCASE (text compares case-blind, as the program expects)
//   Date     TEXT                ISO "yyyy-MM-dd" (text order is date order)
enum class ColumnKind { Key, Integer, Real, Text, Date };

struct ColumnDef {
    QString name;
    ColumnKind kind;
    QString defaultSql;   // the column's DEFAULT as an SQL literal; empty for none
};

// An index: its columns in order; a part may be an expression of one column, such as
// "UPPER(TRIM(DocPref))" (queries that want the index write the expression alike). A unique
// index refuses a second row with the same values.
struct IndexDef {
    QStringList columns;
    bool unique = false;
    QString where;   // a partial index: only the rows of this condition (empty: every row)
};

struct TableDef {
    QString name;
    std::vector<ColumnDef> columns;
    std::vector<IndexDef> indexes;

    const ColumnDef* column(const QString& name) const;   // case-blind; nullptr when absent
    QStringList columnNames() const;
};

// A table that the file keeps itself, by triggers on its other tables (a running sum, say),
// so that every writer keeps it: the program's saves, its maintenance, and any other SQLite
// client. Its rows are a function of the other tables: `sumSql` gives them afresh for the
// source keys in a range (two parameters: the first key and the key after the last) with
// the table's columns in order, the key columns first; `rangeSql` gives the smallest and
// largest source key. A file whose kept table, or one of its triggers, is missing or written
// otherwise than the definition gets it made anew and filled from what the file holds.
struct TriggerDef {
    QString name;
    QString sql;   // the whole CREATE TRIGGER text
};
struct KeptTableDef {
    QString name;
    QString createSql;
    QStringList keyColumns;
    QStringList valueColumns;
    std::vector<TriggerDef> triggers;
    QString sumSql;
    QString rangeSql;
    // The same sums over the whole file for a comparison with the table ("" to use sumSql): it
    // may give a row of zeros for a key whose rows count nothing, which compares equal to no row.
    QString compareSql;
    // In place of compareSql: the source rows one by one, their key columns first, in the order
    // of the first key column alone (an index's order, so that nothing is sorted). What a row
    // adds to each value column is worked out by the function compareRowValues makes (once a
    // comparison, reading what it needs of the file first), and the comparison sums the rows
    // of each key itself.
    QString compareRowsSql;
    using RowValues = std::function<void(sqlite3_stmt* row, double* values)>;
    std::function<RowValues(db::Connection&)> compareRowValues;
};

enum class FileRole {
    WorkingFile,       // written only when missing: it may hold a user's data
    CompanyTemplate,   // always rewritten; copied at company creation
};

struct DataFileDef {
    QString fileName;                // as the program names it, e.g. "QNDATM1.MDB"
    FileRole role;
    QString startUpTemplate;         // pristine copy kept for the start-up list ("" when none)
    std::vector<TableDef> tables;
    std::vector<KeptTableDef> keptTables;

    const TableDef* table(const QString& name) const;      // case-blind; nullptr when absent
    // Name of the seed folder of this file's rows: the file name without its extension.
    QString seedFolder() const;
};

// Every data file, in the order the builder writes them.
const std::vector<DataFileDef>& Definition();

// The file of that name (case-blind), also found by the name of its start-up template;
// nullptr when unknown.
const DataFileDef* FindDataFile(const QString& name);

// The SQL the builder runs for a table; `in` names the database of the connection it goes
// into ("main", "temp"), none for the connection's own order of search.
QString CreateTableSql(const TableDef& table, const QString& in = {});
QStringList CreateIndexSql(const TableDef& table, const QString& in = {});
QString CreateIndexSql(const TableDef& table, const IndexDef& index, const QString& in = {});
// "in." for a statement's names, nothing for none.
QString Within(const QString& in);
// "IX_<table>_<columns joined by _>": the name every index of the program carries; an
// expression part keeps its letters and digits ("UPPERTRIMDocPref"); a partial index adds
// "_Where" and its condition's ("IX_SP_DocPref_WhereDocPrefIsNull").
QString IndexName(const TableDef& table, const QStringList& columns, const QString& where = {});
// The column an index part names: the part itself, or the column inside its expression.
QString IndexColumn(const QString& part);
QString SqlType(ColumnKind kind);

} // namespace schema
