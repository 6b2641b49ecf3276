#include "lib/RunKeys.h"

#include "lib/WorkTransaction.h"

#include <atomic>

namespace lib {

namespace {

bool HeldAsScratch(db::Connection& dataWork, const QString& table)
{
    return !table.isEmpty() &&
           dataWork
               .OpenRecordset(QStringLiteral("Select count(*) from temp.sqlite_master where type = 'table' and "
                                             "name = ? collate nocase"),
                              {table})[0]
                   .toInt() > 0;
}

} // namespace

const QStringList& ScratchRunTables()
{
    static const QStringList tables{QStringLiteral("ActLedg"), QStringLiteral("JVTempReg"), QStringLiteral("StkLdgr"),
                                    QStringLiteral("TempStkRate")};
    return tables;
}

std::int64_t NewRunKey(db::Connection& dataWork, const QString& table)
{
    if (HeldAsScratch(dataWork, table)) {
        // Never the same key twice in this program, whichever connection holds the tables.
        static std::atomic<std::int64_t> last{0};
        return ++last;
    }
    WorkTransaction tr(dataWork);
    if (dataWork.Execute(QStringLiteral("Update WorkRunKey set LastKey = Coalesce(LastKey, 0) + 1")) == 0)
        dataWork.Execute(QStringLiteral("Insert into WorkRunKey (LastKey) values (1)"));
    const std::int64_t key = dataWork.OpenRecordset(QStringLiteral("Select Max(LastKey) from WorkRunKey"))[0].toInt();
    tr.Commit();
    return key;
}

std::int64_t ReplaceWorkRun(db::Connection& dataWork, const QString& table, const QString& keyColumn,
                            std::int64_t oldKey, const std::function<void(std::int64_t key)>& write)
{
    const std::int64_t key = NewRunKey(dataWork, table);
    WorkTransaction tr(dataWork);
    dataWork.Execute(QStringLiteral("Delete from %1 where %2 in (?, ?)").arg(table, keyColumn), {oldKey, key});
    write(key);
    tr.Commit();
    return key;
}

void DeleteWorkRun(db::Connection& dataWork, const QString& table, const QString& keyColumn, std::int64_t key)
{
    if (key == 0)
        return;
    WorkTransaction tr(dataWork);
    dataWork.Execute(QStringLiteral("Delete from %1 where %2 = ?").arg(table, keyColumn), {key});
    tr.Commit();
}

} // namespace lib
