// Stock position and account balance on a year file of 1,000,000 stock-voucher lines and
// 1,000,000 accounting-voucher lines, beside the same queries run on raw SQLite. The file
// is generated in a temporary folder from the year-file template (one transaction,
// prepared inserts), so it carries the template's indexes.
#include "lib/ActBal.h"
#include "lib/AppState.h"
#include "lib/CollectDocIds.h"
#include "lib/MdlStock.h"
#include "platform/db/Connection.h"
#include "schema/Schema.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

constexpr int kDocs = 100000;        // stock vouchers and accounting vouchers each
constexpr int kLinesPerDoc = 10;     // -> 1,000,000 lines of each
constexpr int kProducts = 2000;
constexpr int kParties = 1000;       // accounts 31 .. 1030
constexpr std::int32_t kProduct = 777;
constexpr std::int32_t kParty = 500;
constexpr std::int32_t kCash = 1;    // in 40 % of the voucher headers
const QDate kYearFrom(2010, 4, 1);
const QDate kDay(2011, 1, 15);

struct YearFile {
    QTemporaryDir dir;
    QString year, master;
    double buildSeconds = 0;
};

void Exec(sqlite3* db, const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, err ? err : "?");
        sqlite3_free(err);
        std::exit(1);
    }
}

sqlite3_stmt* Prepare(sqlite3* db, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
        std::exit(1);
    }
    return st;
}

void Step(sqlite3_stmt* st)
{
    if (sqlite3_step(st) != SQLITE_DONE) {
        std::fprintf(stderr, "insert failed: %s\n", sqlite3_errmsg(sqlite3_db_handle(st)));
        std::exit(1);
    }
    sqlite3_reset(st);
}

void Generate(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    Exec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA cache_size = -200000");
    Exec(db, "BEGIN IMMEDIATE");
    // The template's indexes are built again once the rows are in: one sorted build each is
    // quicker than keeping them up to date row by row.
    std::vector<std::pair<std::string, std::string>> indexes;
    {
        sqlite3_stmt* st = Prepare(db, "select name, sql from sqlite_master where type = 'index' and sql is not null "
                                       "and tbl_name in ('SF1', 'SF2', 'File1', 'File2', 'OpStk', 'OpBal')");
        while (sqlite3_step(st) == SQLITE_ROW)
            indexes.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                                 reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        sqlite3_finalize(st);
    }
    for (const auto& ix : indexes)
        Exec(db, ("drop index " + ix.first).c_str());
    std::mt19937 rnd(20100401);
    std::vector<std::string> days;
    for (int d = 0; d < 365; ++d)
        days.push_back(kYearFrom.addDays(d).toString(Qt::ISODate).toStdString());

    sqlite3_stmt* op = Prepare(db, "insert into OpStk (OpStkId, NewId, OldId, GdnId, LocId, DocId, PrdId, Qty, UnitId,"
                                   " BasQty, CostId) values (?, 1, 1, ?, 1, 99, ?, ?, 1, ?, ?)");
    int opId = 0;
    for (int p = 1; p <= kProducts; ++p)
        for (int g = 1; g <= 2; ++g) {
            sqlite3_bind_int(op, 1, ++opId);
            sqlite3_bind_int(op, 2, g);
            sqlite3_bind_int(op, 3, p);
            sqlite3_bind_double(op, 4, 100);
            sqlite3_bind_double(op, 5, 100);
            sqlite3_bind_int(op, 6, g);
            Step(op);
        }
    sqlite3_finalize(op);

    sqlite3_stmt* sf1 = Prepare(db, "insert into SF1 (SF1Id, DocPrefix, DocNo, NewId, OldId, LocId, GdnId, CostId, "
                                    "DocId, DocDate, SttsId) values (?, '', ?, 1, 1, 1, ?, ?, ?, ?, '1')");
    sqlite3_stmt* sf2 = Prepare(db, "insert into SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty, UnitId, BasQty, PGdnId) "
                                    "values (?, ?, ?, ?, ?, 1, ?, ?)");
    std::uniform_int_distribution<int> day(0, 364), prd(1, kProducts), pct(0, 99), qty(1, 20);
    int sf2Id = 0;
    for (int d = 1; d <= kDocs; ++d) {
        const int r = pct(rnd);
        const int docId = r < 30 ? 92 : r < 80 ? 93 : r < 90 ? 95 : r < 99 ? 94 : 147;
        const int gdn = 1 + d % 2;
        sqlite3_bind_int(sf1, 1, d);
        sqlite3_bind_int(sf1, 2, d);
        sqlite3_bind_int(sf1, 3, gdn);
        sqlite3_bind_int(sf1, 4, gdn);
        sqlite3_bind_int(sf1, 5, docId);
        sqlite3_bind_text(sf1, 6, days[std::size_t(day(rnd))].c_str(), -1, SQLITE_TRANSIENT);
        Step(sf1);
        for (int l = 1; l <= kLinesPerDoc; ++l) {
            const double q = qty(rnd);
            sqlite3_bind_int(sf2, 1, ++sf2Id);
            sqlite3_bind_int(sf2, 2, d);
            sqlite3_bind_int(sf2, 3, l);
            sqlite3_bind_int(sf2, 4, prd(rnd));
            sqlite3_bind_double(sf2, 5, q);
            sqlite3_bind_double(sf2, 6, q);
            sqlite3_bind_int(sf2, 7, gdn);
            Step(sf2);
        }
    }
    sqlite3_finalize(sf1);
    sqlite3_finalize(sf2);

    sqlite3_stmt* ob = Prepare(db, "insert into OpBal (OpBalId, NewId, OldId, LocId, CostId, ActId, OpAmt) "
                                   "values (?, 1, 1, 1, 0, ?, ?)");
    for (int a = 1; a <= 30 + kParties; ++a) {
        sqlite3_bind_int(ob, 1, a);
        sqlite3_bind_int(ob, 2, a);
        sqlite3_bind_double(ob, 3, a % 2 ? 1000.0 : -500.0);
        Step(ob);
    }
    sqlite3_finalize(ob);

    sqlite3_stmt* f1 = Prepare(db, "insert into File1 (File1Id, DocId, DocPref, DocNo, NewId, OldId, SttsId, LocId, "
                                   "DocDate, ActId, ActEffect, DocAmt, CostId) "
                                   "values (?, ?, '', ?, 1, 1, '1', 1, ?, ?, ?, ?, 0)");
    sqlite3_stmt* f2 = Prepare(db, "insert into File2 (File2Id, File1Id, ActId, ActEffect, Amt) values (?, ?, ?, ?, ?)");
    std::uniform_int_distribution<int> party(31, 30 + kParties), amt(1, 5000);
    int f2Id = 0;
    for (int v = 1; v <= kDocs; ++v) {
        const bool cash = pct(rnd) < 40;
        const bool debit = pct(rnd) < 50;
        const char* headEffect = debit ? "1" : "2";
        const char* lineEffect = debit ? "2" : "1";
        sqlite3_bind_int(f1, 1, v);
        sqlite3_bind_text(f1, 2, debit ? "93" : "68", -1, SQLITE_STATIC);
        sqlite3_bind_int(f1, 3, v);
        sqlite3_bind_text(f1, 4, days[std::size_t(day(rnd))].c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(f1, 5, cash ? kCash : party(rnd));
        sqlite3_bind_text(f1, 6, headEffect, -1, SQLITE_STATIC);
        double total = 0;
        std::vector<std::pair<int, double>> lines;
        for (int l = 0; l < kLinesPerDoc; ++l) {
            const double a = amt(rnd) / 4.0;
            lines.emplace_back(pct(rnd) < 30 ? 2 : party(rnd), a);
            total += a;
        }
        sqlite3_bind_double(f1, 7, total);
        Step(f1);
        for (const auto& [act, a] : lines) {
            sqlite3_bind_int(f2, 1, ++f2Id);
            sqlite3_bind_int(f2, 2, v);
            sqlite3_bind_int(f2, 3, act);
            sqlite3_bind_text(f2, 4, lineEffect, -1, SQLITE_STATIC);
            sqlite3_bind_double(f2, 5, a);
            Step(f2);
        }
    }
    sqlite3_finalize(f1);
    sqlite3_finalize(f2);
    for (const auto& ix : indexes)
        Exec(db, ix.second.c_str());
    Exec(db, "COMMIT");
    sqlite3_close(db);
}

YearFile& File()
{
    static std::unique_ptr<YearFile> file = [] {
        auto f = std::make_unique<YearFile>();
        const QString dir = f->dir.path();
        schema::BuildProgramFolder(dir, true);
        f->year = dir + QStringLiteral("/T11.sdb");
        f->master = dir + QStringLiteral("/M1.sdb");
        QFile::copy(dir + QStringLiteral("/QNDATF.MDB"), f->year);
        QFile::copy(dir + QStringLiteral("/QNDATM1.MDB"), f->master);
        QFile::setPermissions(f->year, QFile::ReadOwner | QFile::WriteOwner);
        QFile::setPermissions(f->master, QFile::ReadOwner | QFile::WriteOwner);
        const auto t0 = std::chrono::steady_clock::now();
        Generate(f->year);
        f->buildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

        lib::AppState& s = App::state();
        s.strAppPath = dir;
        s.intNewId = 1;
        s.intOldId = 1;
        s.dtYrFrDt = kYearFrom;
        s.dtYrToDt = kYearFrom.addYears(1).addDays(-1);
        s.cnDatSet.Open(dir + QStringLiteral("/QNDATSet1.mdb"));
        s.cnMaster.Open(f->master);
        s.cnYear.Open(f->year);
        lib::CollectDocIds();
        return f;
    }();
    return *file;
}

// --- the program's procedures ------------------------------------------------------------

void BM_GetPos_Layer(benchmark::State& state)
{
    File();
    lib::AppState& s = App::state();
    double pos = 0;
    for (auto _ : state) {
        pos = lib::GetPos(kDay, kDay, kProduct, s.cnYear, QStringLiteral("CL"), 1, 1, std::int16_t(state.range(0)), 0,
                          0, std::int16_t(state.range(0)));
        benchmark::DoNotOptimize(pos);
    }
    state.counters["position"] = pos;
}

void BM_QAActBal_Layer(benchmark::State& state)
{
    File();
    lib::AppState& s = App::state();
    double bal = 0;
    for (auto _ : state) {
        bal = lib::QAActBal(std::int32_t(state.range(0)), kDay, QStringLiteral("CL"), s.cnYear, s.cnMaster, 1, 1,
                            QStringLiteral("1"), 0);
        benchmark::DoNotOptimize(bal);
    }
    state.counters["balance"] = bal;
}

// --- the same queries on raw SQLite --------------------------------------------------------

double RawScalar(sqlite3* db, const std::string& sql, const std::vector<std::string>& texts, const std::vector<int>& ints)
{
    sqlite3_stmt* st = Prepare(db, sql.c_str());
    int i = 1;
    for (int v : ints)
        sqlite3_bind_int(st, i++, v);
    for (const std::string& t : texts)
        sqlite3_bind_text(st, i++, t.c_str(), -1, SQLITE_TRANSIENT);
    double v = 0;
    if (sqlite3_step(st) == SQLITE_ROW)
        v = sqlite3_column_double(st, 0);
    sqlite3_finalize(st);
    return v;
}

double RawGetPos(sqlite3* db, int gdn)
{
    const std::string day = kDay.addDays(1).toString(Qt::ISODate).toStdString();
    const std::string in = App::state().strInDocIds.toStdString(), out = App::state().strOutDocIds.toStdString();
    const std::string g = gdn > 0 ? " And SF2.PGdnId = " + std::to_string(gdn) + " And SF1.CostId = " + std::to_string(gdn) : "";
    const std::string og = gdn > 0 ? " And GdnId = " + std::to_string(gdn) + " And CostId = " + std::to_string(gdn) : "";
    const double opening = RawScalar(db, "Select Sum(BasQty) from OpStk where PrdId = ? And NewId = ? And OldId = ?" + og,
                                     {}, {kProduct, 1, 1});
    const std::string sql =
        "Select Total(case when SF1.DocId = 147 then SF2.BasQty end) + "
        "Total(case when SF1.DocDate < ?4 And SF1.DocId IN (" + in + ") then SF2.BasQty end) - "
        "Total(case when SF1.DocDate < ?4 And SF1.DocId IN (" + out + ") then SF2.BasQty end) "
        "from SF2 inner join SF1 on SF1.SF1Id = SF2.SF1Id where SF2.PrdId = ?1 And SF1.NewId = ?2 And "
        "SF1.OldId = ?3" + g;
    return opening + RawScalar(db, sql, {day}, {kProduct, 1, 1});
}

double RawQAActBal(sqlite3* db, int act)
{
    const std::string day = kDay.addDays(1).toString(Qt::ISODate).toStdString();
    const double opening =
        RawScalar(db, "Select Sum(OpAmt) from OpBal where ActId = ? And NewId = ? And OldId = ?", {}, {act, 1, 1});
    const double heads = RawScalar(db,
                                   "Select Sum(case when ActEffect = '1' then DocAmt when ActEffect = '2' then "
                                   "-DocAmt end) from File1 where ActId = ? And NewId = ? And OldId = ? And DocDate < ?",
                                   {day}, {act, 1, 1});
    const double lines = RawScalar(db,
                                   "Select Sum(case when File2.ActEffect = '1' then File2.Amt when File2.ActEffect = "
                                   "'2' then -File2.Amt end) from File2 inner join File1 on File1.File1Id = "
                                   "File2.File1Id where File2.ActId = ? And File1.NewId = ? And File1.OldId = ? And "
                                   "File1.DocDate < ?",
                                   {day}, {act, 1, 1});
    return opening + heads + lines;
}

sqlite3* RawOpen()
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(File().year.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    return db;
}

void BM_GetPos_RawSqlite(benchmark::State& state)
{
    sqlite3* db = RawOpen();
    double pos = 0;
    for (auto _ : state) {
        pos = RawGetPos(db, int(state.range(0)));
        benchmark::DoNotOptimize(pos);
    }
    state.counters["position"] = pos;
    sqlite3_close(db);
}

void BM_QAActBal_RawSqlite(benchmark::State& state)
{
    sqlite3* db = RawOpen();
    double bal = 0;
    for (auto _ : state) {
        bal = RawQAActBal(db, int(state.range(0)));
        benchmark::DoNotOptimize(bal);
    }
    state.counters["balance"] = bal;
    sqlite3_close(db);
}

// Arguments: godown and cost centre (0 = all) / account.
BENCHMARK(BM_GetPos_Layer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetPos_RawSqlite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QAActBal_Layer)->Arg(kParty)->Arg(kCash)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QAActBal_RawSqlite)->Arg(kParty)->Arg(kCash)->Unit(benchmark::kMillisecond);

template <typename F>
double MeanMillis(int n, F&& f)
{
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i)
        f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / n;
}

void PrintPlan(sqlite3* db, const std::string& sql)
{
    sqlite3_stmt* st = Prepare(db, ("EXPLAIN QUERY PLAN " + sql).c_str());
    while (sqlite3_step(st) == SQLITE_ROW)
        std::printf("    %s\n", reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
    sqlite3_finalize(st);
}

void PrintSummary()
{
    YearFile& f = File();
    lib::AppState& s = App::state();
    sqlite3* db = RawOpen();
    std::printf("\nYear file: %d stock-voucher lines, %d accounting-voucher lines, generated in %.1f s\n",
                kDocs * kLinesPerDoc, kDocs * kLinesPerDoc, f.buildSeconds);
    const double posLayer = MeanMillis(200, [&] {
        benchmark::DoNotOptimize(lib::GetPos(kDay, kDay, kProduct, s.cnYear, QStringLiteral("CL"), 1, 1, 0, 0, 0, 0));
    });
    const double posRaw = MeanMillis(200, [&] { benchmark::DoNotOptimize(RawGetPos(db, 0)); });
    const double balLayer = MeanMillis(200, [&] {
        benchmark::DoNotOptimize(
            lib::QAActBal(kParty, kDay, QStringLiteral("CL"), s.cnYear, s.cnMaster, 1, 1, QStringLiteral("1"), 0));
    });
    const double balRaw = MeanMillis(200, [&] { benchmark::DoNotOptimize(RawQAActBal(db, kParty)); });
    const double cashLayer = MeanMillis(20, [&] {
        benchmark::DoNotOptimize(
            lib::QAActBal(kCash, kDay, QStringLiteral("CL"), s.cnYear, s.cnMaster, 1, 1, QStringLiteral("1"), 0));
    });
    const double cashRaw = MeanMillis(20, [&] { benchmark::DoNotOptimize(RawQAActBal(db, kCash)); });
    std::printf("GetPos (one product, CL):          layer %.3f ms, raw SQLite %.3f ms\n", posLayer, posRaw);
    std::printf("QAActBal (one party account, CL):  layer %.3f ms, raw SQLite %.3f ms\n", balLayer, balRaw);
    std::printf("QAActBal (cash, 40%% of headers):  layer %.3f ms, raw SQLite %.3f ms\n", cashLayer, cashRaw);
    std::printf("Query plans:\n  stock lines of a product:\n");
    PrintPlan(db, "Select Sum(SF2.BasQty) from SF2 inner join SF1 on SF1.SF1Id = SF2.SF1Id where SF2.PrdId = 1 And "
                  "SF1.NewId = 1 And SF1.OldId = 1 And SF1.DocDate < '2011-01-16' And SF1.DocId IN (" +
                      s.strOutDocIds.toStdString() + ")");
    std::printf("  voucher headers of an account:\n");
    PrintPlan(db, "Select Sum(DocAmt) from File1 where ActId = 1 And NewId = 1 And OldId = 1 And DocDate < "
                  "'2011-01-16'");
    std::printf("  voucher lines of an account:\n");
    PrintPlan(db, "Select Sum(File2.Amt) from File2 inner join File1 on File1.File1Id = File2.File1Id where "
                  "File2.ActId = 1 And File1.NewId = 1 And File1.OldId = 1 And File1.DocDate < '2011-01-16'");
    sqlite3_close(db);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    File();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintSummary();
    App::state().CloseAll();
    return 0;
}
