// Stock position (GetPos) and account balance (QAActBal) on year files of 10,000, 100,000
// and 1,000,000 stock-voucher lines and as many accounting-voucher lines, beside the same
// queries on raw SQLite prepared once. Every product has about the same number of lines at
// every size, and so has every party, so a read that stays with its product or party costs
// the same at every size.
//
// Each year file is generated in a temporary folder from the year-file template (one
// transaction, prepared inserts), so it carries the template's indexes. The program then
// opens it, reads, and closes it once, as a day of work would, so the file has the statistics
// the program's connections gather at close.
#include "RawSqlite.h"
#include "SideBySide.h"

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
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

using bench::CreateIndexes;
using bench::DropIndexes;
using bench::Exec;
using bench::Fail;
using bench::Prepare;

constexpr int kLinesPerDoc = 10;
constexpr int kLinesPerProduct = 500;   // stock lines per product at every size
constexpr int kLinesPerParty = 1000;    // accounting lines per party (70 % of them go to parties)
constexpr int kFirstParty = 31;
constexpr std::int32_t kCash = 1;       // in 40 % of the voucher headers
const QDate kYearFrom(2010, 4, 1);
const QDate kDay(2011, 1, 15);

struct Size {
    int lines;
    const char* label;
    int products() const { return lines / kLinesPerProduct; }
    int parties() const { return lines / kLinesPerParty; }
    std::int32_t product() const { return products() / 2; }
    std::int32_t party() const { return kFirstParty + parties() / 2; }
};
constexpr Size kSizes[] = {{10000, "10k"}, {100000, "100k"}, {1000000, "1M"}};

void Step(sqlite3_stmt* st)
{
    if (sqlite3_step(st) != SQLITE_DONE)
        Fail("insert", sqlite3_db_handle(st));
    sqlite3_reset(st);
}

void Generate(const QString& path, const Size& size)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    Exec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA cache_size = -200000");
    Exec(db, "BEGIN IMMEDIATE");
    // The template's indexes are built again once the rows are in: one sorted build each is
    // quicker than keeping them up to date row by row.
    const auto indexes = DropIndexes(db, "'SF1', 'SF2', 'File1', 'File2', 'OpStk', 'OpBal'");
    std::mt19937 rnd(20100401);
    std::vector<std::string> days;
    for (int d = 0; d < 365; ++d)
        days.push_back(kYearFrom.addDays(d).toString(Qt::ISODate).toStdString());
    const int docs = size.lines / kLinesPerDoc;

    // Opening stock: every product in both godowns.
    sqlite3_stmt* op = Prepare(db, "insert into OpStk (OpStkId, NewId, OldId, GdnId, LocId, DocId, PrdId, Qty, UnitId,"
                                   " BasQty, CostId) values (?, 1, 1, ?, 1, 99, ?, ?, 1, ?, ?)");
    int opId = 0;
    for (int p = 1; p <= size.products(); ++p)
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
    std::uniform_int_distribution<int> day(0, 364), prd(1, size.products()), pct(0, 99), qty(1, 20);
    int sf2Id = 0;
    for (int d = 1; d <= docs; ++d) {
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

    // Opening balances: every account.
    const int lastParty = kFirstParty + size.parties() - 1;
    sqlite3_stmt* ob = Prepare(db, "insert into OpBal (OpBalId, NewId, OldId, LocId, CostId, ActId, OpAmt) "
                                   "values (?, 1, 1, 1, 0, ?, ?)");
    for (int a = 1; a <= lastParty; ++a) {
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
    std::uniform_int_distribution<int> party(kFirstParty, lastParty), amt(1, 5000);
    int f2Id = 0;
    for (int v = 1; v <= docs; ++v) {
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
    CreateIndexes(db, indexes);
    Exec(db, "COMMIT");
    sqlite3_close(db);
}

// --- the program's procedures ------------------------------------------------------------

double LayerGetPos(db::Connection& cn, const Size& size)
{
    return lib::GetPos(kDay, kDay, size.product(), cn, QStringLiteral("CL"), 1, 1, 0, 0, 0, 0);
}

double LayerQAActBal(db::Connection& cn, const Size& size)
{
    return lib::QAActBal(size.party(), kDay, QStringLiteral("CL"), cn, cn, 1, 1, QStringLiteral("1"), 0);
}

// --- the same queries on raw SQLite, each prepared once ------------------------------------

// The statements the layer runs for GetPos (position code CL, no godown, unit or cost
// centre) and QAActBal (CL, no cost centre), with the same parameters.
std::string OpStkSql()
{
    return "Select Sum(BasQty) from OpStk where PrdId = ? And NewId = ? And OldId = ?";
}
std::string StockLinesSql()
{
    const lib::AppState& s = App::state();
    return "Select Sum(case when SF1.DocId = 147 then SF2.BasQty end), Sum(case when SF1.DocDate < ? And SF1.DocId "
           "IN (" + s.strInDocIds.toStdString() + ") then SF2.BasQty end), Sum(case when SF1.DocDate < ? And "
           "SF1.DocId IN (" + s.strOutDocIds.toStdString() + ") then SF2.BasQty end) from SF2 cross join SF1 on "
           "SF1.SF1Id = SF2.SF1Id where SF2.PrdId = ? And SF1.NewId = ? And SF1.OldId = ?";
}
std::string OpBalSql()
{
    return "Select Sum(OpAmt) from OpBal where ActId = ? And NewId = ? And OldId = ?";
}
std::string HeadersSql()
{
    return "Select Sum(case when File1.ActEffect = '1' then File1.DocAmt when File1.ActEffect = '2' then "
           "-File1.DocAmt end) from File1 where File1.ActId = ? And File1.NewId = ? And File1.OldId = ? And "
           "File1.DocDate < ?";
}
std::string AccountLinesSql()
{
    return "Select Sum(case when File2.ActEffect = '1' then File2.Amt when File2.ActEffect = '2' then -File2.Amt "
           "end) from File2 cross join File1 on File1.File1Id = File2.File1Id where File2.ActId = ? And "
           "File1.NewId = ? And File1.OldId = ? And File1.DocDate < ?";
}

class Raw {
public:
    Raw(const QString& path, const Size& size) : size_(size)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            Fail("open " + path.toStdString(), db_);
        // The same page cache as the program's connections.
        Exec(db_, "PRAGMA cache_size = -65536");
        opStk_ = Prepare(db_, OpStkSql());
        stkLines_ = Prepare(db_, StockLinesSql());
        opBal_ = Prepare(db_, OpBalSql());
        heads_ = Prepare(db_, HeadersSql());
        lines_ = Prepare(db_, AccountLinesSql());
    }
    ~Raw()
    {
        for (sqlite3_stmt* st : {opStk_, stkLines_, opBal_, heads_, lines_})
            sqlite3_finalize(st);
        sqlite3_close(db_);
    }
    Raw(const Raw&) = delete;
    Raw& operator=(const Raw&) = delete;

    double GetPos()
    {
        Bind(opStk_, {size_.product(), 1, 1});
        const double opening = Row(opStk_, 1);
        sqlite3_bind_text(stkLines_, 1, dayAfter_.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(stkLines_, 2, dayAfter_.c_str(), -1, SQLITE_STATIC);
        Bind(stkLines_, {size_.product(), 1, 1}, 3);
        double parts[3];
        Row(stkLines_, 3, parts);
        return opening + parts[0] + parts[1] - parts[2];
    }

    double QAActBal()
    {
        Bind(opBal_, {size_.party(), 1, 1});
        double bal = Row(opBal_, 1);
        for (sqlite3_stmt* st : {heads_, lines_}) {
            Bind(st, {size_.party(), 1, 1});
            sqlite3_bind_text(st, 4, dayAfter_.c_str(), -1, SQLITE_STATIC);
            bal += Row(st, 1);
        }
        return bal;
    }

    sqlite3* handle() const { return db_; }

private:
    static void Bind(sqlite3_stmt* st, std::initializer_list<int> values, int first = 1)
    {
        for (int v : values)
            sqlite3_bind_int(st, first++, v);
    }

    // Steps a one-row statement, reads its n columns (Null as 0) and resets it.
    static double Row(sqlite3_stmt* st, int n, double* out = nullptr)
    {
        double first = 0;
        if (sqlite3_step(st) != SQLITE_ROW)
            Fail("query", sqlite3_db_handle(st));
        for (int i = 0; i < n; ++i) {
            const double v = sqlite3_column_double(st, i);
            if (out)
                out[i] = v;
            if (i == 0)
                first = v;
        }
        sqlite3_reset(st);
        return first;
    }

    sqlite3* db_ = nullptr;
    Size size_;
    std::string dayAfter_ = kDay.addDays(1).toString(Qt::ISODate).toStdString();
    sqlite3_stmt *opStk_ = nullptr, *stkLines_ = nullptr, *opBal_ = nullptr, *heads_ = nullptr, *lines_ = nullptr;
};

struct YearFile {
    Size size;
    QString path;
    double buildSeconds = 0;
    db::Connection cn;
    std::unique_ptr<Raw> raw;
};

void PrintPlan(sqlite3* db, const char* what, const std::string& sql)
{
    std::printf("  %s:\n", what);
    sqlite3_stmt* st = Prepare(db, "EXPLAIN QUERY PLAN " + sql);
    while (sqlite3_step(st) == SQLITE_ROW)
        std::printf("    %s\n", reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
    sqlite3_finalize(st);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString folder = dir.path();
    schema::BuildProgramFolder(folder, true);
    lib::AppState& s = App::state();
    s.strAppPath = folder;
    s.intNewId = 1;
    s.intOldId = 1;
    s.dtYrFrDt = kYearFrom;
    s.dtYrToDt = kYearFrom.addYears(1).addDays(-1);
    s.cnDatSet.Open(folder + QStringLiteral("/QNDATSet1.mdb"));
    lib::CollectDocIds();

    std::vector<std::unique_ptr<YearFile>> files;
    for (const Size& size : kSizes) {
        auto f = std::make_unique<YearFile>();
        f->size = size;
        f->path = folder + QStringLiteral("/T1_%1.sdb").arg(QString::fromLatin1(size.label));
        QFile::copy(folder + QStringLiteral("/QNDATF.MDB"), f->path);
        QFile::setPermissions(f->path, QFile::ReadOwner | QFile::WriteOwner);
        const auto t0 = std::chrono::steady_clock::now();
        Generate(f->path, size);
        f->buildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // A first opening: the reads, then the statistics gathered at close.
        f->cn.Open(f->path);
        LayerGetPos(f->cn, size);
        LayerQAActBal(f->cn, size);
        f->cn.Close();
        f->cn.Open(f->path);
        f->raw = std::make_unique<Raw>(f->path, size);
        std::printf("%s lines: %d products, %d parties, file of %.1f MB generated in %.1f s\n", size.label,
                    size.products(), size.parties(), QFile(f->path).size() / 1048576.0, f->buildSeconds);
        files.push_back(std::move(f));
    }

    bench::SideBySide table;
    for (auto& f : files) {
        YearFile* y = f.get();
        table.Add(std::string("GetPos, ") + y->size.label + " lines", [y] { return LayerGetPos(y->cn, y->size); },
                  [y] { return y->raw->GetPos(); });
    }
    for (auto& f : files) {
        YearFile* y = f.get();
        // The layer rounds the balance to the paisa.
        table.Add(std::string("QAActBal, ") + y->size.label + " lines",
                  [y] { return LayerQAActBal(y->cn, y->size); }, [y] { return y->raw->QAActBal(); }, 0.005);
    }
    auto medians = table.Run(argc, argv);

    std::printf("\nGrowth from 10k to 1M lines, same lines per product or party (median per call):\n");
    for (const char* what : {"GetPos", "QAActBal"}) {
        const bench::Medians& small = medians[std::string(what) + ", 10k lines"];
        const bench::Medians& large = medians[std::string(what) + ", 1M lines"];
        std::printf("  %-9s layer x%.2f, raw SQLite x%.2f\n", what, large.layer / small.layer, large.raw / small.raw);
    }
    std::printf("\nQuery plans of these statements on the 1M-line file:\n");
    sqlite3* db = files.back()->raw->handle();
    PrintPlan(db, "opening stock of a product", OpStkSql());
    PrintPlan(db, "stock lines of a product", StockLinesSql());
    PrintPlan(db, "opening balance of an account", OpBalSql());
    PrintPlan(db, "voucher headers of an account", HeadersSql());
    PrintPlan(db, "voucher lines of an account", AccountLinesSql());
    files.clear();
    s.CloseAll();
    return 0;
}
