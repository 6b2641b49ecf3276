// The database layer against raw SQLite on the same rows: a 1,000-row insert transaction and
// the next-key query on a table of 100,000 rows. Raw SQLite prepares each statement once, as
// the layer's statement cache does.
#include "RawSqlite.h"
#include "SideBySide.h"

#include "lib/LibFun01.h"
#include "platform/db/Connection.h"
#include "platform/sys/Allocator.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

namespace {

using namespace bench;

constexpr int kRows = 1000;
constexpr int kTableRows = 100000;
const char* const kSchema =
    "CREATE TABLE SPDet (SPDetId INTEGER PRIMARY KEY, SPId INTEGER, PrdId INTEGER, Qty REAL, Rate REAL,"
    " BatchNo TEXT COLLATE NOCASE);"
    "CREATE INDEX SPDetPrd ON SPDet (PrdId);";
const char* const kInsert = "INSERT INTO SPDet (SPDetId, SPId, PrdId, Qty, Rate, BatchNo) VALUES (?, ?, ?, ?, ?, ?)";
const char* const kNextId = "Select Max(SPDetId) from SPDet";

// One file on raw SQLite, with its statements prepared once.
class Raw {
public:
    explicit Raw(const QString& path)
    {
        db_ = Open(path);
        Exec(db_, kSchema);
        if (sqlite3_prepare_v2(db_, kInsert, -1, &insert_, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db_, kNextId, -1, &next_, nullptr) != SQLITE_OK)
            Fail("prepare", db_);
    }
    ~Raw()
    {
        sqlite3_finalize(insert_);
        sqlite3_finalize(next_);
        sqlite3_close(db_);
    }
    Raw(const Raw&) = delete;
    Raw& operator=(const Raw&) = delete;

    // Inserts kRows rows from key base in one transaction; gives the rows inserted.
    double Insert(int base)
    {
        Exec(db_, "BEGIN IMMEDIATE");
        int inserted = 0;
        for (int i = 0; i < kRows; ++i) {
            sqlite3_bind_int64(insert_, 1, base + i);
            sqlite3_bind_int64(insert_, 2, (base + i) / 10);
            sqlite3_bind_int64(insert_, 3, i % 97);
            sqlite3_bind_double(insert_, 4, 1.5 * i);
            sqlite3_bind_double(insert_, 5, 10.25);
            sqlite3_bind_text(insert_, 6, "B123", -1, SQLITE_STATIC);
            if (sqlite3_step(insert_) != SQLITE_DONE)
                Fail("insert", db_);
            inserted += sqlite3_changes(db_);
            sqlite3_reset(insert_);
        }
        Exec(db_, "COMMIT");
        return inserted;
    }

    double NextId()
    {
        if (sqlite3_step(next_) != SQLITE_ROW)
            Fail("next key", db_);
        const double next = sqlite3_column_type(next_, 0) == SQLITE_NULL ? 1 : double(sqlite3_column_int64(next_, 0) + 1);
        sqlite3_reset(next_);
        return next;
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* next_ = nullptr;
};

double LayerInsert(db::Connection& cn, int base)
{
    const QString sql = QString::fromLatin1(kInsert);
    const QString batch = QStringLiteral("B123");
    int inserted = 0;
    db::Transaction tr(cn);
    for (int i = 0; i < kRows; ++i)
        inserted += cn.Execute(sql, {base + i, (base + i) / 10, i % 97, 1.5 * i, 10.25, batch});
    tr.Commit();
    return inserted;
}

} // namespace

int main(int argc, char** argv)
{
    sys::KeepFreedMemory();
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;

    // Inserts: each side into a table of its own, from the next free key on.
    Raw rawInserts(dir.filePath(QStringLiteral("raw-insert.sdb")));
    db::Connection layerInserts;
    layerInserts.Open(dir.filePath(QStringLiteral("layer-insert.sdb")), true);
    layerInserts.Execute(QString::fromLatin1(kSchema));
    int rawBase = 1, layerBase = 1;

    // The next key: both sides on the same 100,000 rows.
    Raw rawKeys(dir.filePath(QStringLiteral("keys.sdb")));
    for (int base = 1; base <= kTableRows; base += kRows)
        rawKeys.Insert(base);
    db::Connection layerKeys;
    layerKeys.Open(dir.filePath(QStringLiteral("keys.sdb")));
    const QString nextSql = QString::fromLatin1(kNextId);

    bench::SideBySide table;
    table.Add(
        "1,000-row insert transaction",
        [&] {
            const double n = LayerInsert(layerInserts, layerBase);
            layerBase += kRows;
            return n;
        },
        [&] {
            const double n = rawInserts.Insert(rawBase);
            rawBase += kRows;
            return n;
        });
    table.Add("GetNextId, 100,000 rows", [&] { return double(lib::GetNextId(layerKeys, nextSql).value()); },
              [&] { return rawKeys.NextId(); });
    table.Run(argc, argv);
    return 0;
}
