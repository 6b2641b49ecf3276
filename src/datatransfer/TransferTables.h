#pragma once
// The master tables a transfer matches by name: their keys, name columns and company columns,
// and what a row added from the source receives. Private to the transfer's routines.

#include "datatransfer/TransferRun.h"

#include <QSet>
#include <algorithm>
#include <map>
#include <string_view>
#include <unordered_map>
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
// The statement InsertMasterRow runs.
QString MasterInsertSql(const QString& table, const QStringList& columns);
// The table's largest key plus 1 (1 for an empty table), at least floor.
std::int64_t NextMasterKey(db::Connection& cn, const QString& table, const QString& key, std::int64_t floor = 0);

// Upper case of the ASCII letters only, as the engine's NOCASE collation folds them.
QString AsciiUpper(QString text);

// The place of a column among a row's columns, case-blind; -1 when absent.
int ColumnIndex(const QStringList& columns, const QString& name);

// The columns of a source table's rows: a column's place is found by its name once and then
// kept by the name's text. The names asked are literals (they stay while the columns do).
class SourceColumns {
public:
    SourceColumns() = default;
    explicit SourceColumns(QStringList names) : names_(std::move(names)) {}
    const QStringList& names() const { return names_; }
    // -1 when the rows have no such column.
    int At(std::string_view column) const
    {
        auto it = at_.find(column);
        if (it == at_.end())
            it = at_.emplace(column, ColumnIndex(names_, QString::fromLatin1(column.data(), qsizetype(column.size()))))
                     .first;
        return it->second;
    }

private:
    QStringList names_;
    mutable std::unordered_map<std::string_view, int> at_;
};

// The columns of the source files a run reads, by table: what the check of a source asks for.
const std::vector<std::pair<QString, QStringList>>& SourceMasterColumns();

struct TransferRun::Impl {
    QHash<QString, QHash<std::int64_t, QString>> sourceNames;
    QSet<QString> sourceLoaded;
    std::map<QString, QHash<QString, std::int64_t>> targetKeys;

    QHash<QString, std::int64_t>& targetIndex(TransferRun& run, const NamedTable& t);
    void added(TransferRun& run, const NamedTable& t, const QString& name, std::int64_t key);

    // While a routine runs (Routine below) nothing but the routine adds rows to the tables it
    // writes (the run holds the write lock), so each table's next key is read once and then
    // counted on in memory, and the source's rows that many added rows share are read once.
    // Outside a routine (a routine called bare) every key is read afresh. Whatever a failed row
    // had taken is forgotten with its write (Forget).
    bool inRoutine = false;
    std::map<QString, std::int64_t> nextKeys;
    struct SourceGroup {
        bool found = false;
        QString name, code, remark;
        std::int64_t main = 0;
    };
    QHash<std::int64_t, SourceGroup> sourceGroups;
    QHash<std::int64_t, std::pair<QString, QString>> sourceMains;   // name, code
    // The source's rows of a product's child table, read at the first added product that
    // wants them, by product: each product's rows follow each other (read in PrdId order),
    // where they start and how many.
    struct ChildRows {
        SourceColumns columns;
        std::vector<std::vector<db::Value>> rows;
        QHash<std::int64_t, std::pair<std::size_t, std::size_t>> byProduct;
    };
    std::map<QString, ChildRows> children;
    // The codes the open company's rows of a table use, by the code upper-cased as the NOCASE
    // collation compares it, each with the name of its first row (the least key).
    std::map<QString, QHash<QString, QString>> usedCodes;
    // The insert statement of each master table, with the columns it was built for.
    std::map<QString, std::pair<QStringList, QString>> inserts;

    std::int64_t nextKey(TransferRun& run, const QString& table, const QString& key, std::int64_t floor = 0)
    {
        if (!inRoutine)
            return NextMasterKey(run.cnTarget, table, key, floor);
        auto it = nextKeys.find(table);
        if (it == nextKeys.end())
            it = nextKeys.emplace(table, NextMasterKey(run.cnTarget, table, key)).first;
        const std::int64_t next = std::max(it->second, floor);
        it->second = next + 1;
        return next;
    }
    // After a write that failed: what was counted on in memory is read again.
    void Forget()
    {
        targetKeys.clear();
        nextKeys.clear();
        usedCodes.clear();
    }

    class Routine {
    public:
        explicit Routine(Impl& d) : d_(d)
        {
            d_.inRoutine = true;
            clear();
        }
        ~Routine()
        {
            d_.inRoutine = false;
            clear();
        }
        Routine(const Routine&) = delete;
        Routine& operator=(const Routine&) = delete;

    private:
        void clear()
        {
            d_.nextKeys.clear();
            d_.usedCodes.clear();
            d_.sourceGroups.clear();
            d_.sourceMains.clear();
            d_.children.clear();
        }
        Impl& d_;
    };
};

} // namespace datatransfer
