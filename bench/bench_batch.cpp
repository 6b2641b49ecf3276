// The batch and expiry reports on years of 100,000 and 1,000,000 batch movement lines, beside
// raw SQLite doing the same work, in CPU time:
//   - the batch-wise stock summary of every batch, all godowns, from the year's first day to
//     the middle of the year, with values, its rows committed into the work file; raw computes
//     the same opening, received, issued and latest purchase and sale rates with grouped
//     queries over the movements and inserts the rows;
//   - the expiry ageing of every batch as on the middle of the year; raw reads each batch's
//     kept running balance (BatchBal) less its movements after the day (sought by type and
//     date), each summed by batch in a statement of its own and put together in a hash map,
//     as the program does, and takes the batches in stock by their expiry month;
//   - the date-wise movement of 100 products over the year; raw groups each product's
//     stock-voucher lines by day, one sort a product (grouped by product and day, then
//     ordered by day, it sorted twice).
// Raw SQLite tells the movements that count (a shortage or excess, or a header that moves
// stock) by the list of the headers that move stock, read once per statement (SPId In (Select
// SPId from SP where UpStk = '1')), as the program does.
// The catalogue: 2,000 products of 10 batches each, expiries spread over 36 months (a tenth
// without), the newest batches moving most, 2 godowns; bills of 10 lines (30 % purchases,
// 60 % wholesale and 10 % retail sales) over the year, each line also a stock-voucher line.
#include "BenchFolder.h"
#include "RawSqlite.h"
#include "SideBySide.h"

#include "lib/AppState.h"
#include "lib/CollectDocIds.h"
#include "lib/DocIds.h"
#include "lib/ReportConnections.h"
#include "platform/db/Connection.h"
#include "platform/sys/Allocator.h"
#include "reports/stockledger/BatchRuns.h"
#include "reports/stockledger/ExpiryRuns.h"
#include "reports/stockledger/StkMntRuns.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <random>
#include <sqlite3.h>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using namespace bench;

constexpr int kProducts = 2000;
constexpr int kBatches = 10;
constexpr int kLinesPerDoc = 10;
constexpr int kTicked = 100;
constexpr int kShare[kBatches] = {30, 20, 14, 10, 8, 6, 5, 3, 2, 2};   // newest first, per cent
const QDate kYearFrom(2025, 4, 1);
const QDate kYearTo(2026, 3, 31);
const QDate kMidYear(2025, 9, 30);
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

int BatchId(int prd, int k)
{
    return (prd - 1) * kBatches + k + 1;
}

std::string Expiry(int prd, int k)
{
    if ((prd + k) % 10 == 0)
        return std::string();
    const QDate month = QDate(2025, 1, 1).addMonths((prd * 7 + k * 3) % 36);
    return std::to_string(month.daysInMonth()) + "/" + kMonths[month.month() - 1] + "/" + std::to_string(month.year());
}

// What both sides of the ageing sum up: each row's stock, rate and the bucket holding the stock.
double AgeingSum(double stock, double purRate, const double months[4])
{
    double sum = stock + purRate;
    for (int b = 0; b < 4; ++b)
        sum += (b + 1) * months[b];
    return sum;
}

void Bind(sqlite3_stmt* st, int i, int v) { sqlite3_bind_int(st, i, v); }
void Bind(sqlite3_stmt* st, int i, double v) { sqlite3_bind_double(st, i, v); }
void Bind(sqlite3_stmt* st, int i, const std::string& v) { sqlite3_bind_text(st, i, v.c_str(), -1, SQLITE_TRANSIENT); }
template <typename... V>
void Row(sqlite3_stmt* st, const V&... values)
{
    int i = 0;
    (Bind(st, ++i, values), ...);
    StepDone(st);
}

void MakeMaster(const QString& path)
{
    sqlite3* db = Open(path);
    Exec(db, "BEGIN IMMEDIATE; delete from GdnMst; delete from ActMst where ActId > 30");
    Exec(db, "insert into GdnMst (GdnId, NewId, GdnName, LocId) values (1, 1, 'MAIN', 1), (2, 1, 'STORE2', 1)");
    Exec(db, "insert into ActMst (ActId, NewId, ActName, ActGrpId) values (41, 1, 'SUPPLIER', 5)");
    sqlite3_stmt* prd = Prepare(db, "insert into PrdMst (PrdId, NewId, PrdName, PrdCode, PrdUnit1Id, PrdNoCtrl) values "
                                    "(?, 1, ?, ?, 1, '1')");
    for (int p = 1; p <= kProducts; ++p)
        Row(prd, p, "PRODUCT " + std::to_string(p), std::to_string(p));
    sqlite3_finalize(prd);
    Exec(db, "COMMIT");
    sqlite3_close(db);
}

void MakeYear(const QString& path, int lines)
{
    sqlite3* db = Open(path);
    Exec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA cache_size = -400000; BEGIN IMMEDIATE");
    const auto indexes = DropIndexes(db, "'SP', 'SF1', 'SF2', 'PrdEnt', 'PrdEntDet', 'OpStk'");
    sqlite3_stmt* ent = Prepare(db, "insert into PrdEnt (PrdEntId, NewId, PrdId, RgEntNo, RgPgNo) values (?, 1, ?, ?, ?)");
    sqlite3_stmt* det = Prepare(db, "insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, SPId, "
                                    "DocDate, DocPref, DocNo, PrdQty, UnitId, PrdRate, BasQty, BasRate, CostId) values "
                                    "(?, ?, 1, 1, ?, 1, ?, ?, ?, 'A', ?, ?, 1, ?, ?, ?, 1)");
    sqlite3_stmt* op = Prepare(db, "insert into OpStk (OpStkId, NewId, OldId, GdnId, LocId, DocId, PrdId, Qty, UnitId, "
                                   "BasQty, CostId) values (?, 1, 1, 1, 1, 99, ?, ?, 1, ?, 1)");
    const std::string first = kYearFrom.toString(Qt::ISODate).toStdString();
    int detId = 0;
    for (int p = 1; p <= kProducts; ++p) {
        for (int k = 0; k < kBatches; ++k) {
            Row(ent, BatchId(p, k), p, "B" + std::to_string(p) + "-" + std::to_string(k), Expiry(p, k));
            Row(det, ++detId, BatchId(p, k), 1, 99, 0, first, 0, 500.0, 4.0, 500.0, 4.0);
        }
        Row(op, p, p, 500.0 * kBatches, 500.0 * kBatches);
    }
    sqlite3_stmt* sp = Prepare(db, "insert into SP (SPId, DocPref, DocNo, NewId, OldId, LocId, GdnId, DocId, DocDate, Act1Id, "
                                   "UpStk) values (?, 'A', ?, 1, 1, 1, ?, ?, ?, ?, '1')");
    sqlite3_stmt* sf1 = Prepare(db, "insert into SF1 (SF1Id, DocPrefix, DocNo, NewId, OldId, LocId, GdnId, CostId, DocId, "
                                    "DocDate) values (?, 'A', ?, 1, 1, 1, ?, 1, ?, ?)");
    sqlite3_stmt* sf2 = Prepare(db, "insert into SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty, UnitId, BasQty, PGdnId) values "
                                    "(?, ?, ?, ?, ?, 1, ?, ?)");
    std::mt19937 rnd(20250401);
    std::uniform_int_distribution<int> pct(0, 99), prd(1, kProducts), gdn(1, 2), inQty(10, 50), outQty(1, 5);
    const int docs = lines / kLinesPerDoc;
    const int days = int(kYearFrom.daysTo(kYearTo)) + 1;
    int line = 0;
    for (int d = 1; d <= docs; ++d) {
        const std::string date = kYearFrom.addDays(std::int64_t(d - 1) * days / docs).toString(Qt::ISODate).toStdString();
        const int r = pct(rnd);
        const int docId = r < 30 ? 92 : r < 90 ? 93 : 210;
        const int g = gdn(rnd);
        Row(sp, d, d, g, docId, date, docId == 92 ? 41 : 1);
        Row(sf1, d, d, g, docId, date);
        for (int l = 1; l <= kLinesPerDoc; ++l) {
            const int p = prd(rnd);
            int k = kBatches - 1;
            for (int pick = pct(rnd), sum = 0, i = 0; i < kBatches; ++i) {
                sum += kShare[i];
                if (pick < sum) {
                    k = kBatches - 1 - i;   // the newest batch is the last made
                    break;
                }
            }
            const double q = docId == 92 ? inQty(rnd) : outQty(rnd);
            const double rate = docId == 92 ? 5.0 + p % 7 : 8.0 + p % 5;
            ++line;
            Row(det, ++detId, BatchId(p, k), g, docId, d, date, d, q, rate, q, rate);
            Row(sf2, line, d, l, p, q, q, g);
        }
    }
    for (sqlite3_stmt* st : {ent, det, op, sp, sf1, sf2})
        sqlite3_finalize(st);
    CreateIndexes(db, indexes);
    Exec(db, "COMMIT; ANALYZE");
    sqlite3_close(db);
}

// The raw side: a read-only year with the report connection's page cache, its own work file.
class Raw {
public:
    Raw(const QString& year, const QString& work)
    {
        year_ = Open(year, SQLITE_OPEN_READONLY);
        Exec(year_, "PRAGMA cache_size = -" + std::to_string(lib::kReportPageCacheKiB));
        work_ = Open(work, SQLITE_OPEN_READWRITE);
        ProgramPageCache(work_);
        const std::string in = lib::doc::kBatchInDocIds, out = lib::doc::kBatchOutDocIds;
        // Whether a movement counts: a shortage or excess, or its header moves stock. The headers
        // that move stock are read once into a list (SQLite's index of the subquery's rows) and
        // each movement's header looked up there, rather than in SP for each movement (a
        // correlated Exists cost four times as much over half a year of a million movements).
        const std::string counts = "(d.DocId In (100,101) Or d.SPId In (Select SPId from SP where UpStk = '1'))";
        summary_ = Prepare(year_,
            "Select d.PrdEntId, Sum(case when d.DocId = 99 then d.BasQty when d.DocDate < ?1 And d.DocId In (" + in +
            ") then d.BasQty when d.DocDate < ?1 And d.DocId In (" + out + ") then -d.BasQty else 0 end), "
            "Sum(case when d.DocDate >= ?1 And d.DocDate < ?2 And d.DocId In (" + in + ") then d.BasQty else 0 end), "
            "Sum(case when d.DocDate >= ?1 And d.DocDate < ?2 And d.DocId In (" + out + ") then d.BasQty else 0 end) "
            "from PrdEntDet d where d.NewId = 1 And d.OldId = 1 And (d.DocId = 99 Or (d.DocDate Is Not Null And " +
            counts + ")) group by d.PrdEntId");
        const auto rate = [&](const char* ids) {
            return Prepare(year_, std::string("Select PrdEntId, BasRate from (Select d.PrdEntId, d.BasRate, row_number() "
                                              "over (partition by d.PrdEntId order by d.DocDate desc, d.PrdEntDetId desc) "
                                              "as n from PrdEntDet d where d.NewId = 1 And d.OldId = 1 And d.DocDate < ?1 "
                                              "And d.DocId In (") + ids + ") And " + counts + ") where n = 1");
        };
        purRate_ = rate("92");
        salRate_ = rate("93,210");
        insert_ = Prepare(work_, "Insert into TempTbl (TempTblId, TempId, PrdEntId, Opening, Received, Issued, BalQty, "
                                 "GdnName, PurRate, SalRate) values (?, ?, ?, ?, ?, ?, ?, 'All Godowns', ?, ?)");
        // A batch's stock as on the day: its kept running balances (BatchBal) less its movements
        // after the day, those found by type and date on the index of types and dates, each
        // summed by batch in one statement and the two put together in a hash map (as the
        // program does; one statement grouping the union of both sorts them all); then the
        // batches with an expiry, by the month of it (year * 12 + month - 1).
        stored_ = Prepare(year_, "Select PrdEntId, Sum(Qty) from BatchBal where NewId = 1 And OldId = 1 group by PrdEntId");
        later_ = Prepare(year_, "Select d.PrdEntId, Sum(case when d.DocId In (" + in +
                                    ") then ifnull(d.BasQty, 0) else -ifnull(d.BasQty, 0) end) from PrdEntDet d where "
                                    "d.DocId In (" + in + "," + out + ") And d.DocDate >= ?1 And d.NewId = 1 And "
                                    "d.OldId = 1 And " + counts + " group by d.PrdEntId");
        expiries_ = Prepare(year_,
            "Select PrdEntId, cast(substr(RgPgNo, 8, 4) as integer) * 12 + case substr(RgPgNo, 4, 3) when 'Jan' then 0 "
            "when 'Feb' then 1 when 'Mar' then 2 when 'Apr' then 3 when 'May' then 4 when 'Jun' then 5 when 'Jul' then 6 "
            "when 'Aug' then 7 when 'Sep' then 8 when 'Oct' then 9 when 'Nov' then 10 else 11 end from PrdEnt where "
            "RgPgNo <> ''");
        // The rate of each batch's first purchase-side line up to the as-on day.
        firstPurRate_ = Prepare(year_, std::string("Select d.PrdEntId, d.BasRate, Min(d.PrdEntDetId) from PrdEntDet d "
                                                   "where d.NewId = 1 And d.OldId = 1 And d.DocDate < ?1 And d.DocId In (") +
                                           lib::doc::kBatchPurRateDocIds + ") group by d.PrdEntId");
        expiryInsert_ = Prepare(work_, "Insert into TmpMedExp (MedExpId, PrdEntId, GdnId, Stock, PurRate, SalRate, "
                                       "Mnth1Stk, Mnth2Stk, Mnth3Stk, Mnth4Stk, PurActId) values (1, ?, 0, ?, ?, 0, ?, ?, "
                                       "?, ?, 0)");
        opening_ = Prepare(year_, "Select Sum(BasQty) from OpStk where PrdId = ?1 And NewId = 1 And OldId = 1");
        moves_ = Prepare(year_,
            "Select SF2.PrdId, substr(SF1.DocDate, 1, 10), Sum(case when SF1.DocId In (" + in + ") then SF2.BasQty "
            "else 0 end), Sum(case when SF1.DocId In (" + out + ") then SF2.BasQty else 0 end) from SF2 cross join SF1 "
            "on SF1.SF1Id = SF2.SF1Id where SF2.PrdId = ?1 And SF1.NewId = 1 And SF1.OldId = 1 And SF1.DocDate >= ?2 "
            "And SF1.DocDate < ?3 group by 2 order by 2");
    }
    ~Raw()
    {
        for (sqlite3_stmt* st : {summary_, purRate_, salRate_, insert_, stored_, later_, expiries_, firstPurRate_, expiryInsert_, opening_,
                                 moves_})
            sqlite3_finalize(st);
        sqlite3_close(year_);
        sqlite3_close(work_);
    }
    Raw(const Raw&) = delete;
    Raw& operator=(const Raw&) = delete;

    double Summary()
    {
        const std::string from = kYearFrom.toString(Qt::ISODate).toStdString();
        const std::string after = kMidYear.addDays(1).toString(Qt::ISODate).toStdString();
        std::unordered_map<int, double> pur, sal;
        for (auto [st, map] : {std::pair{purRate_, &pur}, std::pair{salRate_, &sal}}) {
            sqlite3_bind_text(st, 1, after.c_str(), -1, SQLITE_TRANSIENT);
            while (sqlite3_step(st) == SQLITE_ROW)
                (*map)[sqlite3_column_int(st, 0)] = sqlite3_column_double(st, 1);
            sqlite3_reset(st);
        }
        sqlite3_bind_text(summary_, 1, from.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(summary_, 2, after.c_str(), -1, SQLITE_TRANSIENT);
        Exec(work_, "BEGIN IMMEDIATE");
        Exec(work_, "Delete from TempTbl where TempTblId = 1");
        double total = 0;
        int id = 0;
        while (sqlite3_step(summary_) == SQLITE_ROW) {
            const int batch = sqlite3_column_int(summary_, 0);
            const double op = sqlite3_column_double(summary_, 1), rc = sqlite3_column_double(summary_, 2),
                         is = sqlite3_column_double(summary_, 3), bal = op + rc - is;
            if (bal == 0)
                continue;
            const double pv = bal * pur[batch], sv = bal * sal[batch];
            Row(insert_, 1, ++id, batch, op, rc, is, bal, pv, sv);
            total += bal + pv + sv;
        }
        sqlite3_reset(summary_);
        Exec(work_, "COMMIT");
        return total;
    }

    // The ageing rows of the batches in stock, with their first purchase rate and their stock in
    // the bucket of their expiry (limits 3, 6, 9 months), written into the work file.
    double Ageing()
    {
        const std::string after = kMidYear.addDays(1).toString(Qt::ISODate).toStdString();
        const int month = kMidYear.year() * 12 + kMidYear.month() - 1;
        std::unordered_map<int, double> rates;
        sqlite3_bind_text(firstPurRate_, 1, after.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(firstPurRate_) == SQLITE_ROW)
            rates[sqlite3_column_int(firstPurRate_, 0)] = sqlite3_column_double(firstPurRate_, 1);
        sqlite3_reset(firstPurRate_);
        std::unordered_map<int, double> stock;
        while (sqlite3_step(stored_) == SQLITE_ROW)
            stock[sqlite3_column_int(stored_, 0)] = sqlite3_column_double(stored_, 1);
        sqlite3_reset(stored_);
        sqlite3_bind_text(later_, 1, after.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(later_) == SQLITE_ROW)
            stock[sqlite3_column_int(later_, 0)] -= sqlite3_column_double(later_, 1);
        sqlite3_reset(later_);
        Exec(work_, "BEGIN IMMEDIATE");
        Exec(work_, "Delete from TmpMedExp where MedExpId = 1");
        double total = 0;
        while (sqlite3_step(expiries_) == SQLITE_ROW) {
            const int batch = sqlite3_column_int(expiries_, 0), away = sqlite3_column_int(expiries_, 1) - month;
            const auto held = stock.find(batch);
            if (away < 0 || held == stock.end() || !(held->second > 0))
                continue;
            const double batchStock = held->second;
            const auto rate = rates.find(batch);
            const double purRate = rate == rates.end() ? 0 : rate->second;
            const int bucket = away <= 3 ? 0 : away <= 6 ? 1 : away <= 9 ? 2 : 3;
            double months[4] = {0, 0, 0, 0};
            months[bucket] = batchStock;
            Row(expiryInsert_, batch, batchStock, purRate, months[0], months[1], months[2], months[3]);
            total += AgeingSum(batchStock, purRate, months);
        }
        sqlite3_reset(expiries_);
        Exec(work_, "COMMIT");
        return total;
    }

    double Moves(const std::vector<int>& products)
    {
        const std::string from = kYearFrom.toString(Qt::ISODate).toStdString();
        const std::string after = kYearTo.addDays(1).toString(Qt::ISODate).toStdString();
        double total = 0;
        for (int p : products) {
            sqlite3_bind_int(opening_, 1, p);
            double position = sqlite3_step(opening_) == SQLITE_ROW ? sqlite3_column_double(opening_, 0) : 0;
            sqlite3_reset(opening_);
            sqlite3_bind_int(moves_, 1, p);
            sqlite3_bind_text(moves_, 2, from.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(moves_, 3, after.c_str(), -1, SQLITE_TRANSIENT);
            bool moved = false;
            while (sqlite3_step(moves_) == SQLITE_ROW) {
                const double rct = sqlite3_column_double(moves_, 2), isu = sqlite3_column_double(moves_, 3);
                if (rct == 0 && isu == 0)
                    continue;
                moved = true;
                position += rct - isu;
                total += rct + isu + position;
            }
            sqlite3_reset(moves_);
            if (!moved)
                total += position;   // the one row of its opening
        }
        return total;
    }

private:
    sqlite3 *year_ = nullptr, *work_ = nullptr;
    sqlite3_stmt *summary_ = nullptr, *purRate_ = nullptr, *salRate_ = nullptr, *insert_ = nullptr, *stored_ = nullptr,
                 *later_ = nullptr, *expiries_ = nullptr,
                 *firstPurRate_ = nullptr, *expiryInsert_ = nullptr, *opening_ = nullptr, *moves_ = nullptr;
};

// The program's side of one year: its report connection (read-only, the report page cache).
struct Layer {
    db::Connection year;
    std::int64_t summaryKey = 0, ageingKey = 0;
    const stockledger::BatchScope scope{1, 1, 0};

    double Summary()
    {
        stockledger::SummaryChoice c;
        c.from = kYearFrom;
        c.asOn = kMidYear;
        c.gdnName = QStringLiteral("All Godowns");
        c.unitText = QStringLiteral("Base Unit");
        const auto rows = stockledger::BuildBatchSummary(year, App::state().cnMaster, scope, c);
        summaryKey = stockledger::WriteBatchSummary(App::state().cnDataWork, summaryKey, rows, c.gdnName);
        double total = 0;
        for (const auto& r : rows)
            total += r.balQty + r.purValue + r.salValue;
        return total;
    }
    double Ageing()
    {
        const auto rows = stockledger::BuildExpiryAgeing(year, scope, {false, kMidYear, {3, 6, 9}});
        ageingKey = stockledger::WriteExpiryRun(App::state().cnDataWork, ageingKey, rows);
        double total = 0;
        for (const auto& r : rows)
            total += AgeingSum(r.stock, r.purRate, r.months.data());
        return total;
    }
    double Moves(const std::vector<int>& products)
    {
        stockledger::MovementChoice c;
        for (int p : products)
            c.products.push_back({p, QStringLiteral("PRODUCT %1").arg(p)});
        c.start = kYearFrom;
        c.end = kYearTo;
        double total = 0;
        for (const auto& r : stockledger::BuildStkMnt(year, App::state().cnMaster, scope, c))
            total += r.rctQty + r.isuQty + r.clStk;
        return total;
    }
};

} // namespace

int main(int argc, char** argv)
{
    sys::KeepFreedMemory();
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString folder = bench::StartBenchYear(dir, kYearFrom, kYearTo);
    lib::AppState& s = App::state();
    s.intLocId = 0;
    s.cnDatSet.Open(folder + QStringLiteral("/QNDATSet1.mdb"));
    lib::CollectDocIds();
    const QString master = folder + QStringLiteral("/M1_batch.sdb");
    bench::CopyTemplate(folder, QStringLiteral("QNDATM1.MDB"), master);
    MakeMaster(master);
    s.cnMaster.Open(master);
    bench::CopyTemplate(folder, QStringLiteral("DataWork.mdb"), folder + QStringLiteral("/DataWorkP.mdb"));
    bench::CopyTemplate(folder, QStringLiteral("DataWork.mdb"), folder + QStringLiteral("/DataWorkR.mdb"));
    s.cnDataWork.Open(folder + QStringLiteral("/DataWorkP.mdb"));

    std::mt19937 rnd(7);
    std::vector<int> ticked;
    for (int i = 0; i < kTicked; ++i)
        ticked.push_back(1 + int(rnd() % kProducts));

    struct Year {
        const char* label;
        int lines;
        Layer layer;
        std::unique_ptr<Raw> raw;
    };
    Year years[] = {{"100k", 100000, {}, nullptr}, {"1M", 1000000, {}, nullptr}};
    bench::SideBySide table(bench::Clock::Cpu);
    for (Year& y : years) {
        if (bench::CheckRun() && &y != &years[0])
            break;
        const QString path = folder + QStringLiteral("/T1_batch_%1.sdb").arg(y.lines);
        bench::CopyTemplate(folder, QStringLiteral("QNDATF.MDB"), path);
        std::printf("making the year of %d lines ...\n", y.lines);
        std::fflush(stdout);
        MakeYear(path, y.lines);
        y.layer.year.OpenReadOnly(path);
        y.layer.year.Execute(QStringLiteral("PRAGMA cache_size = -%1").arg(lib::kReportPageCacheKiB));
        y.raw = std::make_unique<Raw>(path, folder + QStringLiteral("/DataWorkR.mdb"));
        const std::string label = y.label;
        table.Add("Batch stock summary with values, every batch, " + label, [&y] { return y.layer.Summary(); },
                  [&y] { return y.raw->Summary(); }, 1e-3);
        table.Add("Expiry ageing, every batch, " + label, [&y] { return y.layer.Ageing(); },
                  [&y] { return y.raw->Ageing(); }, 1e-6);
        table.Add("Date-wise movement, 100 products, " + label, [&y, &ticked] { return y.layer.Moves(ticked); },
                  [&y, &ticked] { return y.raw->Moves(ticked); }, 1e-6);
    }
    table.Run(argc, argv);
    return 0;
}
