// Stock position (GetPos), account balance (QAActBal) and batch balance (GetBatchQty) on year
// files of 10,000, 100,000 and 1,000,000 stock-voucher lines, as many trade-document lines
// with a batch movement each and as many accounting-voucher lines, beside the same queries on
// raw SQLite prepared once, in CPU time; and the closing stock value of every product at the
// year's end (GetStkVal, on the report connection, as "C&alculate Stock Values" asks it) on
// the 100,000- and 1,000,000-line files beside raw SQLite making the same reads the plainest
// way, into arrays by product and by voucher key (grouping the year's lines by product in SQL
// sorts them all, and joining each voucher's lines makes a search of each line): the opening
// rows as stored; the vouchers once, each with what its lines add to the closing stock; every
// line once, its voucher found in the array; the purchase lines read latest first through SP's
// (NewId, OldId, DocDate, DocId) index backwards, each day's documents ordered among themselves
// (sorting the year's purchase lines first cost as much as the scan), until every stocked
// product has its rate; the fallbacks for those still without one. Both on a read connection
// with the report connection's cache.
// The products (2,000), their batches (20,000) and the parties (1,000) are the same at every
// size, so their lines and movements grow with the year; each call asks of another product,
// batch or party, walking over all of them, so the keys asked differ from call to call and
// from run to run on both sides alike.
//
// Each year file is generated in a temporary folder from the year-file template (one
// transaction, prepared inserts), so it carries the template's indexes. The program then
// opens it, reads, and closes it once, as a day of work would, so the file has the statistics
// the program's connections gather at close.
#include "BenchFolder.h"
#include "RawSqlite.h"
#include "SideBySide.h"

#include "lib/ActBal.h"
#include "lib/BatchQty.h"
#include "lib/AppState.h"
#include "lib/CollectDocIds.h"
#include "lib/MdlStock.h"
#include "lib/ReportConnections.h"
#include "lib/StkVal.h"
#include "platform/db/Connection.h"
#include "platform/sys/Allocator.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

using namespace bench;

constexpr int kLinesPerDoc = 10;
constexpr int kProducts = 2000;         // at every size: a product's lines grow with the year
constexpr int kParties = 1000;          // the same for a party's vouchers (70 % of lines go to parties)
constexpr int kBatchesPerProduct = 10;  // 20,000 batches, whose movements grow with the year
const QDate kMidYear(2010, 10, 1);
constexpr int kFirstParty = 31;
constexpr std::int32_t kCash = 1;       // in 40 % of the voucher headers
const QDate kYearFrom(2010, 4, 1);
const QDate kDay(2011, 1, 15);
const QDate kYearEnd(2011, 3, 31);   // the closing stock value of the year

// Call k asks of the k-th key of a fixed walk over every product (party, batch): each call
// another key, spread over the file, so no key's rows stay hot in the page cache.
int Walk(int k, int keys)
{
    return int((std::int64_t(k) * 7919) % keys);
}

struct Size {
    int lines;
    const char* label;
    int products() const { return kProducts; }
    int parties() const { return kParties; }
    std::int32_t product(int k) const { return Walk(k, kProducts) + 1; }
    std::int32_t party(int k) const { return kFirstParty + Walk(k, kParties); }
    std::int32_t batch(int k) const { return (product(k) - 1) * kBatchesPerProduct + k % kBatchesPerProduct + 1; }
};
constexpr Size kSizes[] = {{10000, "10k"}, {100000, "100k"}, {1000000, "1M"}};

void Generate(const QString& path, const Size& size)
{
    sqlite3* db = Open(path);
    Exec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA cache_size = -200000");
    Exec(db, "BEGIN IMMEDIATE");
    // The template's indexes are built again once the rows are in: one sorted build each is
    // quicker than keeping them up to date row by row.
    const auto indexes = DropIndexes(db, "'SF1', 'SF2', 'File1', 'File2', 'OpStk', 'OpBal', 'SP', 'SPDet', 'PrdEnt', "
                                         "'PrdEntDet'");
    std::mt19937 rnd(20100401);
    std::vector<std::string> days;
    for (int d = 0; d < 365; ++d)
        days.push_back(kYearFrom.addDays(d).toString(Qt::ISODate).toStdString());
    const int docs = size.lines / kLinesPerDoc;

    // Opening stock: every product in both godowns.
    sqlite3_stmt* op = Prepare(db, "insert into OpStk (OpStkId, NewId, OldId, GdnId, LocId, DocId, PrdId, Qty, UnitId,"
                                   " BasQty, CostId, Rate, BasRate) values (?, 1, 1, ?, 1, 99, ?, ?, 1, ?, ?, 5, 5)");
    int opId = 0;
    for (int p = 1; p <= size.products(); ++p)
        for (int g = 1; g <= 2; ++g) {
            sqlite3_bind_int(op, 1, ++opId);
            sqlite3_bind_int(op, 2, g);
            sqlite3_bind_int(op, 3, p);
            sqlite3_bind_double(op, 4, 100);
            sqlite3_bind_double(op, 5, 100);
            sqlite3_bind_int(op, 6, g);
            StepDone(op);
        }
    sqlite3_finalize(op);

    // Batches: each product's, with an opening movement of 10 each.
    sqlite3_stmt* ent = Prepare(db, "insert into PrdEnt (PrdEntId, NewId, PrdId, RgEntNo, RgPgNo) values (?, 1, ?, ?, "
                                    "'31/Dec/2012')");
    sqlite3_stmt* move = Prepare(db, "insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, "
                                     "SPId, SPDetId, DocDate, UnitId, PrdQty, BasQty) values (?, ?, 1, 1, ?, 1, ?, ?, ?, "
                                     "?, 1, ?, ?)");
    int moveId = 0;
    auto addMove = [&](int batch, int gdn, int docId, int spId, int spDetId, const std::string& date, double q) {
        sqlite3_bind_int(move, 1, ++moveId);
        sqlite3_bind_int(move, 2, batch);
        sqlite3_bind_int(move, 3, gdn);
        sqlite3_bind_int(move, 4, docId);
        sqlite3_bind_int(move, 5, spId);
        sqlite3_bind_int(move, 6, spDetId);
        sqlite3_bind_text(move, 7, date.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(move, 8, q);
        sqlite3_bind_double(move, 9, q);
        StepDone(move);
    };
    for (int p = 1; p <= size.products(); ++p)
        for (int k = 0; k < kBatchesPerProduct; ++k) {
            const int batch = (p - 1) * kBatchesPerProduct + k + 1;
            const std::string no = "B" + std::to_string(batch);
            sqlite3_bind_int(ent, 1, batch);
            sqlite3_bind_int(ent, 2, p);
            sqlite3_bind_text(ent, 3, no.c_str(), -1, SQLITE_TRANSIENT);
            StepDone(ent);
            addMove(batch, 1, 99, batch, 0, days[0], 10);
        }
    sqlite3_finalize(ent);

    // Every stock voucher is also a trade document (SP + SPDet) whose lines move a batch of
    // their product each.
    sqlite3_stmt* sp = Prepare(db, "insert into SP (SPId, DocPref, DocNo, NewId, OldId, SttsId, LocId, DocId, DocDate, "
                                   "UpStk, DiscRate, STaxRate, AddOthRate, LessOthRate) values (?, '', ?, 1, 1, '1', 1, "
                                   "?, ?, '1', 0, 0, 0, 0)");
    sqlite3_stmt* spDet = Prepare(db, "insert into SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate, BasQty, BasRate, "
                                      "PGdnId) values (?, ?, ?, ?, ?, 1, ?, ?, ?, ?)");
    std::uniform_int_distribution<int> rate(40, 240), batchOf(0, kBatchesPerProduct - 1);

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
        const std::string& date = days[std::size_t(day(rnd))];
        sqlite3_bind_text(sf1, 6, date.c_str(), -1, SQLITE_TRANSIENT);
        StepDone(sf1);
        sqlite3_bind_int(sp, 1, d);
        sqlite3_bind_int(sp, 2, d);
        sqlite3_bind_int(sp, 3, docId);
        sqlite3_bind_text(sp, 4, date.c_str(), -1, SQLITE_TRANSIENT);
        StepDone(sp);
        for (int l = 1; l <= kLinesPerDoc; ++l) {
            const double q = qty(rnd);
            const int p = prd(rnd);
            sqlite3_bind_int(sf2, 1, ++sf2Id);
            sqlite3_bind_int(sf2, 2, d);
            sqlite3_bind_int(sf2, 3, l);
            sqlite3_bind_int(sf2, 4, p);
            sqlite3_bind_double(sf2, 5, q);
            sqlite3_bind_double(sf2, 6, q);
            sqlite3_bind_int(sf2, 7, gdn);
            StepDone(sf2);
            const double r = rate(rnd) / 4.0;
            StepLine(spDet, {sf2Id, d, l, p}, q, r, gdn);
            addMove((p - 1) * kBatchesPerProduct + batchOf(rnd) + 1, gdn, docId, d, sf2Id, date, q);
        }
    }
    sqlite3_finalize(sf1);
    sqlite3_finalize(sf2);
    sqlite3_finalize(sp);
    sqlite3_finalize(spDet);
    sqlite3_finalize(move);

    // Opening balances: every account.
    const int lastParty = kFirstParty + size.parties() - 1;
    sqlite3_stmt* ob = Prepare(db, "insert into OpBal (OpBalId, NewId, OldId, LocId, CostId, ActId, OpAmt) "
                                   "values (?, 1, 1, 1, 0, ?, ?)");
    for (int a = 1; a <= lastParty; ++a) {
        sqlite3_bind_int(ob, 1, a);
        sqlite3_bind_int(ob, 2, a);
        sqlite3_bind_double(ob, 3, a % 2 ? 1000.0 : -500.0);
        StepDone(ob);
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
        StepDone(f1);
        for (const auto& [act, a] : lines) {
            sqlite3_bind_int(f2, 1, ++f2Id);
            sqlite3_bind_int(f2, 2, v);
            sqlite3_bind_int(f2, 3, act);
            sqlite3_bind_text(f2, 4, lineEffect, -1, SQLITE_STATIC);
            sqlite3_bind_double(f2, 5, a);
            StepDone(f2);
        }
    }
    sqlite3_finalize(f1);
    sqlite3_finalize(f2);
    CreateIndexes(db, indexes);
    Exec(db, "COMMIT");
    sqlite3_close(db);
}

// The company master file of a year file: its products, all counted in unit 1.
void GenerateMaster(const QString& path, const Size& size)
{
    sqlite3* db = Open(path);
    Exec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN IMMEDIATE");
    sqlite3_stmt* prd = Prepare(db, "insert into PrdMst (PrdId, NewId, PrdName, PrdGrpId, PrdUnit1Id, PrdUnit1Id2, "
                                    "PrdUnit1Id3, PrdNoCtrl) values (?, 1, ?, 1, 1, 0, 0, '1')");
    for (int p = 1; p <= size.products(); ++p) {
        const std::string name = "PRODUCT " + std::to_string(100000 + p);
        sqlite3_bind_int(prd, 1, p);
        sqlite3_bind_text(prd, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        StepDone(prd);
    }
    sqlite3_finalize(prd);
    Exec(db, "COMMIT");
    sqlite3_close(db);
}

// --- the program's procedures ------------------------------------------------------------

double LayerGetPos(db::Connection& cn, const Size& size, int k)
{
    return lib::GetPos(kDay, kDay, size.product(k), cn, QStringLiteral("CL"), 1, 1, 0, 0, 0, 0);
}

double LayerQAActBal(db::Connection& cn, const Size& size, int k)
{
    return lib::QAActBal(size.party(k), kDay, QStringLiteral("CL"), cn, cn, 1, 1, QStringLiteral("1"), 0);
}

// The balance of a batch as its callers ask it: opening + inward - outward.
double LayerBatchBalance(db::Connection& cn, const Size& size, int k)
{
    const QString cl = QStringLiteral("CL");
    return lib::GetBatchQty(cn, 1, 1, 1, size.batch(k), kMidYear, 0, 0, 0, cl) +
           lib::GetBatchQty(cn, 2, 1, 1, size.batch(k), kMidYear, 0, 0, 0, cl) -
           lib::GetBatchQty(cn, 3, 1, 1, size.batch(k), kMidYear, 0, 0, 0, cl);
}

// The value of every product's stock at the year's end by the latest purchase rate.
double LayerStkVal(db::Connection& master, db::Connection& year)
{
    return lib::GetStkVal(master, year, kYearEnd, 1, 0, 0, 0, 0, 0, QStringLiteral("CL"));
}

// --- the same queries on raw SQLite, each prepared once ------------------------------------

// The statements the layer runs for GetPos (position code CL, no godown, unit or cost
// centre) and QAActBal (CL, no cost centre), with the same parameters.
std::string OpStkSql()
{
    return "Select Sum(BasQty) from OpStk where PrdId = ? And NewId = ? And OldId = ?";
}
// The three sums of stock lines: type-147 lines, in-lines and out-lines before the day bound
// as `day`.
std::string StockLineSums(const std::string& day)
{
    const lib::AppState& s = App::state();
    return "Sum(case when SF1.DocId = 147 then SF2.BasQty end), Sum(case when SF1.DocDate < " + day +
           " And SF1.DocId IN (" + s.strInDocIds.toStdString() + ") then SF2.BasQty end), Sum(case when SF1.DocDate < " +
           day + " And SF1.DocId IN (" + s.strOutDocIds.toStdString() + ") then SF2.BasQty end)";
}
// A line dated from the day on counts only as a type-147 line: the others are passed over
// before their sums, as the layer's statement passes them.
std::string StockLinesSql()
{
    return "Select " + StockLineSums("?1") + " from SF2 cross join SF1 on SF1.SF1Id = SF2.SF1Id where SF2.PrdId = ?2 And "
           "SF1.NewId = ?3 And SF1.OldId = ?4 And (SF1.DocId = 147 Or SF1.DocDate < ?1)";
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

// A batch's movements of the types dated before the day (?1 the batch, ?2 and ?3 the company
// and year, ?4 the day).
std::string BatchMovesSql(const char* docIds)
{
    return std::string("Select Sum(d.BasQty) from PrdEntDet d left join SP on SP.SPId = d.SPId where d.PrdEntId = ?1 "
                       "And d.NewId = ?2 And d.OldId = ?3 And d.DocId In (") +
           docIds + ") And d.DocDate < ?4 And (SP.UpStk = '1' Or d.DocId In (100,101))";
}
// The balance as the callers of GetBatchQty ask it (opening + inward - outward) in one
// statement: the opening rows plus the inward less the outward movements dated before the day,
// each sum one search of the index of batches, types and dates.
std::string BatchBalanceSql()
{
    return "Select ifnull((Select Sum(BasQty) from PrdEntDet where PrdEntId = ?1 And NewId = ?2 And OldId = ?3 And "
           "DocId = 99), 0) + ifnull((" +
           BatchMovesSql(lib::kBatchInDocIds) + "), 0) - ifnull((" + BatchMovesSql(lib::kBatchOutDocIds) + "), 0)";
}

// The stock value's reads, the way the program makes them, on raw SQLite: the opening rows'
// quantities as stored (a Group By would go through an index and find each row in the table);
// the vouchers once, each with its type and whether it is dated before the day after the year;
// the lines in their stored order, each line's voucher found in an array by its key; every
// line of the purchase types latest first (SP's index of the year's documents by date and
// type read backwards, each day's documents ordered among themselves), a product's first line
// its latest, the read stopped once every stocked product has one, its rate in the base unit
// (Rate when the line is in the base unit, else BasRate); the first opening row of a product
// and the latest type-147 line only for those still without a rate.
std::string OpeningRowsSql()
{
    return "Select PrdId, BasQty from OpStk not indexed where NewId = 1 And OldId = 1";
}
std::string VouchersSql()
{
    return "Select SF1Id, DocId, DocDate < ?1 from SF1 where NewId = 1 And OldId = 1";
}
std::string LinesAsStoredSql()
{
    return "Select SF1Id, PrdId, BasQty from SF2";
}
// The types of a list as a set indexed by type.
std::vector<bool> TypeSet(const QString& ids)
{
    std::vector<bool> set(1000);
    for (const QString& id : ids.split(QLatin1Char(',')))
        set[std::size_t(id.toInt())] = true;
    return set;
}
std::string LatestFirstSql(const char* docIds)
{
    return std::string("Select SPDet.PrdId, case when ifnull(SPDet.UnitId, 0) = 0 then SPDet.Rate else SPDet.BasRate "
                       "end from SP cross join SPDet on SPDet.SPId = SP.SPId where SP.NewId = 1 And SP.OldId = 1 And "
                       "SP.DocDate < ?1 And SP.DocId In (") +
           docIds + ") order by SP.DocDate desc, SP.SPId desc, SPDet.SPDetId desc";
}
std::string FirstOpeningRowsSql()
{
    return "Select PrdId, BasRate from OpStk not indexed where NewId = 1 And OldId = 1 And DocId In (84,85,98,99) "
           "order by OpStkId";
}

class Raw {
public:
    Raw(const QString& path, const Size& size) : size_(size)
    {
        db_ = Open(path, SQLITE_OPEN_READONLY);
        // The same page cache as the program's connections.
        ProgramPageCache(db_);
        opStk_ = Prepare(db_, OpStkSql());
        stkLines_ = Prepare(db_, StockLinesSql());
        opBal_ = Prepare(db_, OpBalSql());
        heads_ = Prepare(db_, HeadersSql());
        lines_ = Prepare(db_, AccountLinesSql());
        batchBalance_ = Prepare(db_, BatchBalanceSql());
    }
    ~Raw()
    {
        for (sqlite3_stmt* st : {opStk_, stkLines_, opBal_, heads_, lines_, batchBalance_})
            sqlite3_finalize(st);
        for (sqlite3_stmt* st : scan_)
            sqlite3_finalize(st);
        sqlite3_finalize(products_);
        if (master_)
            sqlite3_close(master_);
        if (report_)
            sqlite3_close(report_);
        sqlite3_close(db_);
    }
    Raw(const Raw&) = delete;
    Raw& operator=(const Raw&) = delete;

    double GetPos(int k)
    {
        Bind(opStk_, {size_.product(k), 1, 1});
        const double opening = Row(opStk_, 1);
        sqlite3_bind_text(stkLines_, 1, dayAfter_.c_str(), -1, SQLITE_STATIC);
        Bind(stkLines_, {size_.product(k), 1, 1}, 2);
        double parts[3];
        Row(stkLines_, 3, parts);
        return opening + parts[0] + parts[1] - parts[2];
    }

    double QAActBal(int k)
    {
        Bind(opBal_, {size_.party(k), 1, 1});
        double bal = Row(opBal_, 1);
        for (sqlite3_stmt* st : {heads_, lines_}) {
            Bind(st, {size_.party(k), 1, 1});
            sqlite3_bind_text(st, 4, dayAfter_.c_str(), -1, SQLITE_STATIC);
            bal += Row(st, 1);
        }
        return bal;
    }

    double BatchBalance(int k)
    {
        Bind(batchBalance_, {size_.batch(k), 1, 1});
        sqlite3_bind_text(batchBalance_, 4, midYearAfter_.c_str(), -1, SQLITE_STATIC);
        return Row(batchBalance_, 1);
    }

    // The statements of the stock value on a read connection of its own with the report
    // connection's page cache; the product list comes from the master file.
    void PrepareValue(const QString& path, const QString& masterPath)
    {
        master_ = Open(masterPath, SQLITE_OPEN_READONLY);
        report_ = Open(path, SQLITE_OPEN_READONLY);
        Exec(report_, "PRAGMA cache_size = -" + std::to_string(lib::kReportPageCacheKiB));
        products_ = Prepare(master_, "Select PrdId from PrdMst where NewId = 1 order by PrdName");
        scan_ = {Prepare(report_, OpeningRowsSql()),
                 Prepare(report_, VouchersSql()),
                 Prepare(report_, LinesAsStoredSql()),
                 Prepare(report_, LatestFirstSql(lib::kPurDocIds)),
                 Prepare(report_, FirstOpeningRowsSql()),
                 Prepare(report_, LatestFirstSql(lib::kValSpecialDocIds))};
    }

    // The value by the reads the program makes, into arrays by product and by voucher key
    // (both dense): the opening rows as stored, the vouchers once, the lines as stored, the
    // latest lines read latest first until every stocked product has one, and the fallbacks
    // read only for the products still without a rate.
    double StkValScan()
    {
        std::vector<double> qty;
        const auto of = [&qty](int p) -> double& {
            if (std::size_t(p) >= qty.size())
                qty.resize(std::size_t(p) + 1, 0.0);
            return qty[std::size_t(p)];
        };
        sqlite3_stmt* st = scan_[0];
        while (sqlite3_step(st) == SQLITE_ROW)
            of(sqlite3_column_int(st, 0)) += sqlite3_column_double(st, 1);
        sqlite3_reset(st);
        // What a voucher's lines add to their products' closing stock: type 147 at every date,
        // in-lines less out-lines dated before the day after the year; 0 for a key that is no
        // voucher of the year.
        ByKey<std::int8_t> sign(0);
        st = scan_[1];
        sqlite3_bind_text(st, 1, yearEndAfter_.c_str(), -1, SQLITE_STATIC);
        while (sqlite3_step(st) == SQLITE_ROW) {
            const auto docId = std::size_t(sqlite3_column_int(st, 1));
            const bool dated = sqlite3_column_int(st, 2) != 0;
            if (docId < in_.size())
                sign.Set(sqlite3_column_int64(st, 0),
                         std::int8_t((docId == 147) + (dated && in_[docId]) - (dated && out_[docId])));
        }
        sqlite3_reset(st);
        st = scan_[2];
        while (sqlite3_step(st) == SQLITE_ROW)
            if (const std::int8_t by = sign.At(sqlite3_column_int64(st, 0)); by != 0)
                of(sqlite3_column_int(st, 1)) += by * sqlite3_column_double(st, 2);
        sqlite3_reset(st);
        std::vector<char> wanted(qty.size(), 0);
        std::size_t stocked = 0;
        for (std::size_t p = 0; p < qty.size(); ++p)
            if (qty[p] > 0) {
                wanted[p] = 1;
                ++stocked;
            }
        std::vector<double> rates(qty.size(), 0.0);
        // The first line of each product still wanted gives its rate; the read stops once none
        // is left.
        const auto latest = [&](sqlite3_stmt* st, std::size_t left) {
            sqlite3_bind_text(st, 1, yearEndAfter_.c_str(), -1, SQLITE_STATIC);
            while (left > 0 && sqlite3_step(st) == SQLITE_ROW) {
                const auto p = std::size_t(sqlite3_column_int(st, 0));
                if (p >= wanted.size() || wanted[p] != 1)
                    continue;
                wanted[p] = 2;
                rates[p] = sqlite3_column_double(st, 1);
                --left;
            }
            sqlite3_reset(st);
        };
        latest(scan_[3], stocked);
        std::vector<std::size_t> unrated;
        for (std::size_t p = 0; p < qty.size(); ++p)
            if (qty[p] > 0 && rates[p] == 0)
                unrated.push_back(p);
        if (!unrated.empty()) {
            std::vector<double> opening(qty.size(), 0.0);
            std::vector<char> seen(qty.size(), 0);
            st = scan_[4];
            while (sqlite3_step(st) == SQLITE_ROW) {
                const auto p = std::size_t(sqlite3_column_int(st, 0));
                if (p < seen.size() && !seen[p]) {
                    seen[p] = 1;
                    opening[p] = sqlite3_column_double(st, 1);
                }
            }
            sqlite3_reset(st);
            std::size_t still = 0;
            for (std::size_t p = 0; p < wanted.size(); ++p)
                wanted[p] = 0;
            for (const std::size_t p : unrated)
                if ((rates[p] = opening[p]) == 0) {
                    wanted[p] = 1;
                    ++still;
                }
            if (still > 0)
                latest(scan_[5], still);
        }
        return ValueInNameOrder(qty, rates);
    }

    sqlite3* handle() const { return db_; }

private:
    // The sum of quantity x rate over the stocked products in the products' name order.
    double ValueInNameOrder(const std::vector<double>& qty, const std::vector<double>& rates)
    {
        double value = 0;
        while (sqlite3_step(products_) == SQLITE_ROW) {
            const auto p = std::size_t(sqlite3_column_int(products_, 0));
            if (p < qty.size() && qty[p] > 0)
                value += rates[p] * qty[p];
        }
        sqlite3_reset(products_);
        return value;
    }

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
    std::string yearEndAfter_ = kYearEnd.addDays(1).toString(Qt::ISODate).toStdString();
    std::string midYearAfter_ = kMidYear.addDays(1).toString(Qt::ISODate).toStdString();
    sqlite3_stmt *opStk_ = nullptr, *stkLines_ = nullptr, *opBal_ = nullptr, *heads_ = nullptr, *lines_ = nullptr;
    sqlite3_stmt* batchBalance_ = nullptr;
    sqlite3* master_ = nullptr;
    sqlite3* report_ = nullptr;
    sqlite3_stmt* products_ = nullptr;
    std::vector<sqlite3_stmt*> scan_;
    std::vector<bool> in_ = TypeSet(App::state().strInDocIds), out_ = TypeSet(App::state().strOutDocIds);
};

struct YearFile {
    Size size;
    QString path;
    double buildSeconds = 0;
    db::Connection cn;
    db::Connection master;   // the company master file, made for the largest year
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
    sys::KeepFreedMemory();
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString folder = bench::StartProgramFolder(dir);
    lib::AppState& s = App::state();
    s.dtYrFrDt = kYearFrom;
    s.dtYrToDt = kYearFrom.addYears(1).addDays(-1);
    s.cnDatSet.Open(folder + QStringLiteral("/QNDATSet1.mdb"));
    lib::CollectDocIds();

    // BENCH_STOCK_SIZE=100k (or 10k, 1M) builds and measures only the year of that size.
    const QString only = qEnvironmentVariable("BENCH_STOCK_SIZE");
    std::vector<std::unique_ptr<YearFile>> files;
    for (const Size& size : kSizes) {
        if (bench::CheckRun() && !files.empty())
            break;
        if (!only.isEmpty() && only != QLatin1String(size.label))
            continue;
        auto f = std::make_unique<YearFile>();
        f->size = size;
        f->path = folder + QStringLiteral("/T1_%1.sdb").arg(QString::fromLatin1(size.label));
        bench::CopyTemplate(folder, QStringLiteral("QNDATF.MDB"), f->path);
        const auto t0 = std::chrono::steady_clock::now();
        Generate(f->path, size);
        f->buildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // A first opening: the reads, then the statistics gathered at close.
        f->cn.Open(f->path);
        LayerGetPos(f->cn, size, 0);
        LayerQAActBal(f->cn, size, 0);
        LayerBatchBalance(f->cn, size, 0);
        f->cn.Close();
        f->cn.Open(f->path);
        f->raw = std::make_unique<Raw>(f->path, size);
        if (size.lines >= 100000) {
            // The catalogue is the same at every size: one master file serves both years.
            const QString masterPath = folder + QStringLiteral("/M1.sdb");
            if (!QFile::exists(masterPath)) {
                bench::CopyTemplate(folder, QStringLiteral("QNDATM1.MDB"), masterPath);
                GenerateMaster(masterPath, size);
            }
            f->master.Open(masterPath);
            f->raw->PrepareValue(f->path, masterPath);
        }
        std::printf("%s lines: %d products, %d parties, file of %.1f MB generated in %.1f s\n", size.label,
                    size.products(), size.parties(), QFile(f->path).size() / 1048576.0, f->buildSeconds);
        files.push_back(std::move(f));
    }

    bench::SideBySide table(bench::Clock::Cpu);
    for (auto& f : files) {
        YearFile* y = f.get();
        table.AddRotating(std::string("GetPos, ") + y->size.label + " lines",
                          [y](int k) { return LayerGetPos(y->cn, y->size, k); }, [y](int k) { return y->raw->GetPos(k); });
    }
    for (auto& f : files) {
        YearFile* y = f.get();
        // The layer rounds the balance to the paisa.
        table.AddRotating(std::string("QAActBal, ") + y->size.label + " lines",
                          [y](int k) { return LayerQAActBal(y->cn, y->size, k); },
                          [y](int k) { return y->raw->QAActBal(k); }, 0.005);
    }
    for (auto& f : files) {
        YearFile* y = f.get();
        if (y->size.lines == 100000)
            continue;
        table.AddRotating(std::string("GetBatchQty, ") + y->size.label + " lines",
                          [y](int k) { return LayerBatchBalance(y->cn, y->size, k); },
                          [y](int k) { return y->raw->BatchBalance(k); });
    }
    for (auto& f : files) {
        YearFile* y = f.get();
        if (y->size.lines < 100000)
            continue;
        // Each product's value is the same; their sum may differ in the last places by order.
        // Beside raw SQLite making the same reads, on a connection with the report
        // connection's cache. The program reads through the report connection of the year
        // measured.
        const auto layer = [y] {
            App::state().strYearPath = y->path;
            return LayerStkVal(y->master, lib::ReportYear());
        };
        table.Add(std::string("GetStkVal, ") + y->size.label + " lines", layer, [y] { return y->raw->StkValScan(); },
                  1e-6);
    }
    auto medians = table.Run(argc, argv);

    std::printf("\nGrowth from 10k to 1M lines, each key with 100 times the lines (median per call):\n");
    for (const char* what : {"GetPos", "QAActBal", "GetBatchQty"}) {
        const bench::Medians& small = medians[std::string(what) + ", 10k lines"];
        const bench::Medians& large = medians[std::string(what) + ", 1M lines"];
        std::printf("  %-9s layer x%.2f, raw SQLite x%.2f\n", what, large.layer / small.layer, large.raw / small.raw);
    }
    for (const char* what : {"GetStkVal, %s lines"}) {
        char small[64], large[64];
        std::snprintf(small, sizeof small, what, "100k");
        std::snprintf(large, sizeof large, what, "1M");
        const bench::Medians& a = medians[small];
        const bench::Medians& b = medians[large];
        std::printf("  %s: growth 100k -> 1M layer x%.2f, raw x%.2f; layer/raw at 1M %.2f\n", large, b.layer / a.layer,
                    b.raw / a.raw, b.ratio);
    }
    std::printf("\nQuery plans of these statements on the 1M-line file:\n");
    sqlite3* db = files.back()->raw->handle();
    PrintPlan(db, "opening stock of a product", OpStkSql());
    PrintPlan(db, "stock lines of a product", StockLinesSql());
    PrintPlan(db, "opening balance of an account", OpBalSql());
    PrintPlan(db, "voucher headers of an account", HeadersSql());
    PrintPlan(db, "voucher lines of an account", AccountLinesSql());
    PrintPlan(db, "balance of a batch", BatchBalanceSql());
    PrintPlan(db, "the stock value's opening rows", OpeningRowsSql());
    PrintPlan(db, "the stock value's vouchers", VouchersSql());
    PrintPlan(db, "the stock value's lines", LinesAsStoredSql());
    PrintPlan(db, "the stock value's latest purchase lines", LatestFirstSql(lib::kPurDocIds));
    lib::CloseReportYear();
    files.clear();
    s.CloseAll();
    return 0;
}
