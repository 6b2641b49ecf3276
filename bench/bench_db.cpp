// The database layer against raw SQLite on the same rows: a 1,000-row insert transaction
// and the next-key query. Prints each pair and the layer's cost as a ratio.
#include "lib/LibFun01.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <sqlite3.h>

namespace {

constexpr int kRows = 1000;
const char* const kSchema =
    "CREATE TABLE SPDet (SPDetId INTEGER PRIMARY KEY, SPId INTEGER, PrdId INTEGER, Qty REAL, Rate REAL,"
    " BatchNo TEXT COLLATE NOCASE);"
    "CREATE INDEX SPDetPrd ON SPDet (PrdId);";
const char* const kInsert = "INSERT INTO SPDet (SPDetId, SPId, PrdId, Qty, Rate, BatchNo) VALUES (?, ?, ?, ?, ?, ?)";

struct Files {
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

void rawInsert(sqlite3* db, int base)
{
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, kInsert, -1, &st, nullptr);
    for (int i = 0; i < kRows; ++i) {
        sqlite3_bind_int64(st, 1, base + i);
        sqlite3_bind_int64(st, 2, (base + i) / 10);
        sqlite3_bind_int64(st, 3, i % 97);
        sqlite3_bind_double(st, 4, 1.5 * i);
        sqlite3_bind_double(st, 5, 10.25);
        sqlite3_bind_text(st, 6, "B123", -1, SQLITE_STATIC);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

void layerInsert(db::Connection& cn, int base)
{
    const QString sql = QString::fromLatin1(kInsert);
    const QString batch = QStringLiteral("B123");
    db::Transaction tr(cn);
    for (int i = 0; i < kRows; ++i)
        cn.Execute(sql, {base + i, (base + i) / 10, i % 97, 1.5 * i, 10.25, batch});
    tr.Commit();
}

void BM_Insert1000_RawSqlite(benchmark::State& state)
{
    Files f;
    sqlite3* db = nullptr;
    sqlite3_open(f.path("raw.sdb").toUtf8().constData(), &db);
    sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
    int base = 0;
    for (auto _ : state) {
        rawInsert(db, base);
        base += kRows;
    }
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_Insert1000_Layer(benchmark::State& state)
{
    Files f;
    db::Connection cn;
    cn.Open(f.path("layer.sdb"), true);
    cn.Execute(QString::fromLatin1(kSchema));
    int base = 0;
    for (auto _ : state) {
        layerInsert(cn, base);
        base += kRows;
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// A year file with 100,000 lines for the next-key query.
void fill(db::Connection& cn)
{
    cn.Execute(QString::fromLatin1(kSchema));
    for (int b = 0; b < 100; ++b)
        layerInsert(cn, b * kRows + 1);
}

void BM_NextId_RawSqlite(benchmark::State& state)
{
    Files f;
    {
        db::Connection cn;
        cn.Open(f.path("raw.sdb"), true);
        fill(cn);
    }
    sqlite3* db = nullptr;
    sqlite3_open(f.path("raw.sdb").toUtf8().constData(), &db);
    long long next = 0;
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "Select Max(SPDetId) from SPDet", -1, &st, nullptr);
        if (sqlite3_step(st) == SQLITE_ROW)
            next = sqlite3_column_type(st, 0) == SQLITE_NULL ? 1 : sqlite3_column_int64(st, 0) + 1;
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(next);
    }
    sqlite3_close(db);
}

void BM_NextId_Layer(benchmark::State& state)
{
    Files f;
    db::Connection cn;
    cn.Open(f.path("layer.sdb"), true);
    fill(cn);
    const QString sql = QStringLiteral("Select Max(SPDetId) from SPDet");
    for (auto _ : state) {
        auto next = lib::GetNextId(cn, sql);
        benchmark::DoNotOptimize(next);
    }
}

BENCHMARK(BM_Insert1000_RawSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Insert1000_Layer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NextId_RawSqlite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NextId_Layer)->Unit(benchmark::kMicrosecond);

// Times n runs of f and gives the mean in microseconds.
template <typename F>
double meanMicros(int n, F&& f)
{
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i)
        f(i);
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(t1 - t0).count() / n;
}

void printRatios()
{
    Files f;
    sqlite3* raw = nullptr;
    sqlite3_open(f.path("r.sdb").toUtf8().constData(), &raw);
    sqlite3_exec(raw, kSchema, nullptr, nullptr, nullptr);
    db::Connection cn;
    cn.Open(f.path("l.sdb"), true);
    cn.Execute(QString::fromLatin1(kSchema));
    const double rawIns = meanMicros(20, [&](int i) { rawInsert(raw, i * kRows); });
    const double layerIns = meanMicros(20, [&](int i) { layerInsert(cn, i * kRows); });
    const QString sql = QStringLiteral("Select Max(SPDetId) from SPDet");
    const double rawNext = meanMicros(2000, [&](int) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw, "Select Max(SPDetId) from SPDet", -1, &st, nullptr);
        sqlite3_step(st);
        benchmark::DoNotOptimize(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
    });
    const double layerNext = meanMicros(2000, [&](int) { benchmark::DoNotOptimize(lib::GetNextId(cn, sql)); });
    sqlite3_close(raw);
    std::printf("\n1,000-row insert transaction: raw %.0f us, layer %.0f us, ratio %.2f\n", rawIns, layerIns,
                layerIns / rawIns);
    std::printf("GetNextId: raw %.2f us, layer %.2f us, ratio %.2f\n", rawNext, layerNext, layerNext / rawNext);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printRatios();
    return 0;
}
