#pragma once
// The master tables a transfer matches by name: their keys, name columns and company columns,
// and what a row added from the source receives. Private to the transfer's routines.

#include "datatransfer/TransferRun.h"

#include <QSet>
#include <vector>

namespace datatransfer {

// A table whose rows are found by name.
struct NamedTable {
    QString table;
    QString key;
    QString name;
    QString company;   // the company column ("": the name is compared over the whole table)
};
// Throws std::out_of_range for a table that is not one of them.
const NamedTable& NamedTableOf(const QString& table);

// A reference to another master, carried by the referenced row's name.
struct MasterRef {
    QString column;
    QString table;
};

// A table one routine copies row by row: a source row whose name the open company has is left
// alone, any other is added under the table's largest key plus 1 (at least keyFloor).
struct MasterTable {
    QString routine;
    QString table;
    bool sourceByCompany = false;   // only the source company's rows
    QStringList copied;             // the source value as text (Null: "")
    QStringList unchanged;          // the source value as it stands
    std::vector<MasterRef> refs;
    QStringList emptyText;
    QStringList zero;
    bool oldId = false;             // OldId: the open year
    bool user = false;              // UserId: the user at work
    std::int64_t keyFloor = 0;
    QString status;                 // the status box's text ("": none)
    QString logLabel;
};
const MasterTable& MasterTableOf(const QString& routine);

// Inserts a row into a table of the open company's master file ("Mst." on the year connection).
void InsertMasterRow(db::Connection& cn, const QString& table, const QStringList& columns, const db::Params& values);
// The table's largest key plus 1 (1 for an empty table), at least floor.
std::int64_t NextMasterKey(db::Connection& cn, const QString& table, const QString& key, std::int64_t floor = 0);

// The place of a column among a row's columns, case-blind; -1 when absent.
int ColumnIndex(const QStringList& columns, const QString& name);

// The columns of the source files a run reads, by table: what the check of a source asks for.
const std::vector<std::pair<QString, QStringList>>& SourceMasterColumns();

struct TransferRun::Impl {
    QHash<QString, QHash<std::int64_t, QString>> sourceNames;
    QSet<QString> sourceLoaded;
    std::map<QString, QHash<QString, std::int64_t>> targetKeys;

    QHash<QString, std::int64_t>& targetIndex(TransferRun& run, const NamedTable& t);
    void added(TransferRun& run, const NamedTable& t, const QString& name, std::int64_t key);
    std::int64_t nextKey(TransferRun& run, const QString& table, const QString& key, std::int64_t floor = 0)
    {
        return NextMasterKey(run.cnTarget, table, key, floor);
    }
};

} // namespace datatransfer
