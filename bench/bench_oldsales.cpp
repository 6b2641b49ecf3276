// The older sales invoice windows beside raw SQLite, in CPU time:
// - the batch lists of their two pickers ("Quantity of Selected Product"): frmPhrmQtyNew's
//   (FrmSalesPhrm, caller 93: balances at the year's end, rates of the latest receipt) and
//   frmPhrmQtyDG's (FrmSalesPhrmDG: the batches as stored, rates of the first receipt), for a
//   product of 200 batches, the product rotated over 50 such products so that no call reads the
//   pages of the last; on years of 10,000 and 1,000,000 batch movements, most of them on each
//   product's newest batches; against raw SQLite's best read of the same balances: the kept
//   running balances (BatchBal) of the product's batches, after one seek per movement type on
//   the index of types and dates finds no movement dated after the day (with one, the grouped
//   sum of the batches' movements);
// - the same lists against raw SQLite that also reads what the lists show beside the balances
//   (the same work as the lists): the product's name, unit and place label and the party's and
//   the company's types (kHeadAndLater, one statement with the master and the system file
//   attached, which also tells whether a movement is dated after the day), each batch's number,
//   expiry and the rates of its latest (frmPhrmQtyNew) or first (frmPhrmQtyDG) inward line;
//   with no movement dated after the day,
//   in one statement over the kept rows (kKeptLatest, kKeptFirst: PrdEnt, BatchBal, and the
//   line whose id BatchInward keeps, read by its key), else from the movements (INWARD_LINES).
//
// The results compared: the sum of the balances listed (with the rates: and of their MRPs).
#include "BatchDocs.h"
#include "BenchFolder.h"
#include "RawSqlite.h"
#include "SideBySide.h"

#include "entries/document/BatchChoice.h"
#include "entries/document/frmPhrmQtyNew.h"
#include "lib/AppState.h"
#include "platform/sys/Allocator.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <sqlite3.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace bench;

constexpr int kProducts = 50;       // each with 200 batches
constexpr int kBatches = 200;
constexpr int kParty = 41;

int BatchOf(int prdId, int k)
{
    return 1000 + (prdId - 1) * kBatches + k + 1;
}

// Row r of document d: a product in turn, and within it mostly its newest batches.
OtherMove Move(int d, int r, int docId)
{
    const unsigned h = unsigned(d) * 100u + unsigned(r);
    const int prdId = int(h % kProducts) + 1;
    const double u = double((h * 2654435761u) % 1000u) / 1000.0;
    const int k = kBatches - 1 - int(kBatches * u * u * u);
    return {BatchOf(prdId, k), docId == 92 ? 5.0 : 1.0};
}

void Masters(const QString& master)
{
    WriteBatchMasters(master, {"TAB", kParty, "CITY CLINIC", 4, kProducts});
}

void Batches(const QString& year, int rows)
{
    std::vector<std::pair<int, int>> batches;
    for (int p = 1; p <= kProducts; ++p)
        for (int k = 0; k < kBatches; ++k)
            batches.emplace_back(BatchOf(p, k), p);
    WriteBatchYear(year, 0, batches, rows, Move, 12);
}

// The closing balance of every batch of a product at the year's end: the kept running
// balances, when no movement is dated after the year's end (kLater finds none) ...
const char* const kKept = "Select b.PrdEntId, b.Qty from BatchBal b where b.PrdEntId In (Select PrdEntId from PrdEnt "
                          "where PrdId = ?) and b.NewId = 1 and b.OldId = 1 and b.GdnId = 1 and b.LocId = 1 "
                          "order by b.PrdEntId";
#define LATER_EXISTS                                                                                             \
    "Exists (Select 1 from (values (92), (94), (96), (99), (101), (117), (119), (192), (93), (95), (97), (100), "  \
    "(118), (120), (191), (210)) v where Exists (Select 1 from PrdEntDet x where x.DocId = v.column1 and "         \
    "x.DocDate >= '2011-04-01'))"
const char* const kLater = "Select " LATER_EXISTS;
// With the rates, the list also shows the product's name, unit and place label, and picks the
// party's rate by the party's and the company's types: read in the same statement as kLater,
// with the master (Mst) and the program's system file (Sys) attached.
const char* const kHeadAndLater =
    "Select " LATER_EXISTS ", (Select MWLL from Mst.ActDet where ActId = ?1), p.PrdName, p.PrdUnit1Id, (Select "
    "UnitSName from Mst.UnitMst where UnitId = ifnull(p.PrdUnit1Id, 0)), (Select PrdFldVal from Mst.PrdDetFld where "
    "PrdId = p.PrdId And PrdFldId = 1), (Select NewRes1 from Sys.NewMst where NewId = 1) from Mst.PrdMst p where "
    "p.PrdId = ?2";
// ... else in one grouped query over the movements.
const char* const kBalances =
    "Select d.PrdEntId, Sum(case when d.DocId = 99 then d.BasQty when d.DocId in (92,94,96,101,117,119,192) and "
    "SP.UpStk = '1' then d.BasQty when d.DocId in (93,95,97,100,118,120,191,210) and SP.UpStk = '1' then -d.BasQty "
    "else 0 end) from PrdEnt e join PrdEntDet d on d.PrdEntId = e.PrdEntId left join SP on SP.SPId = d.SPId where "
    "e.PrdId = ? and d.NewId = 1 and d.OldId = 1 and d.GdnId = 1 and d.LocId = 1 and d.DocDate < '2011-04-01' group by "
    "d.PrdEntId";

// What the list shows of every batch of a product at the year's end, from the kept rows when no
// movement is dated after the year's end (kLater finds none): the batches in stock with their
// number and expiry (PrdEnt), running balance (BatchBal) and the rates of their latest
// (frmPhrmQtyNew) or first (frmPhrmQtyDG) inward line, whose id the year file's triggers keep
// (BatchInward), read by its key. One statement each:
// - frmPhrmQtyNew's in no order: the list orders by expiry, and SQLite ordering the batches by
//   their expiry text made as a day number ('dd/Mon/yyyy', as the ticker's twin reads it) took
//   longer than the whole program's list (no floor), so the floor is the reads alone;
// - frmPhrmQtyDG's as stored, as the list shows them: the running balances walked in key order
//   for the product's batches (as kKept), each batch's row and line by their keys, no sort.
#define LINE_COLUMNS                                                                                             \
    "Select e.PrdEntId, e.RgEntNo, e.RgPgNo, b.Qty, d.BasQty, d.Qty1, d.BasRate, d.Rate1, d.Rate2, d.MRPRate, "    \
    "d.UnitId from "
#define LINE_JOIN(LINE)                                                                                          \
    " left join BatchInward k on k.PrdEntId = e.PrdEntId and k.NewId = 1 and k.OldId = 1 and k.GdnId = 1 and "   \
    "k.LocId = 1 left join PrdEntDet d on d.PrdEntDetId = k." LINE
const char* const kKeptLatest =
    LINE_COLUMNS "PrdEnt e join BatchBal b on b.PrdEntId = e.PrdEntId and b.NewId = 1 and b.OldId = 1 and "
    "b.GdnId = 1 and b.LocId = 1 and b.Qty > 0" LINE_JOIN("LastId") " where e.PrdId = ?";
const char* const kKeptFirst =
    LINE_COLUMNS "BatchBal b join PrdEnt e on e.PrdEntId = b.PrdEntId" LINE_JOIN("FirstId")
    " where b.PrdEntId In (Select PrdEntId from PrdEnt where PrdId = ?) and b.NewId = 1 and b.OldId = 1 and "
    "b.GdnId = 1 and b.LocId = 1 and b.Qty > 0 order by b.PrdEntId";

// The inward document types the file holds rows of, for "DocId In (...)".
#define HELD_INWARD_TYPES                                                                                        \
    "Select v.column1 from (values (92), (94), (96), (99), (101), (117), (119), (192)) As v where Exists ("       \
    "Select 1 from PrdEntDet As x where x.DocId = v.column1)"
// Each batch's latest inward line of the product up to the year's end (its last day, the highest
// Rate1, then Rate2, then the last stored), or with "Min" and the order by PrdEntDetId its first:
// the batch and its MRP, the first row of each batch the one.
#define INWARD_LINES(DAY, ORDER)                                                                                 \
    "Select d.PrdEntId, d.MRPRate from (Select x.PrdEntId As Id, " DAY "(x.DocDate) As Day from PrdEntDet x "      \
    "where x.PrdEntId In (Select PrdEntId from PrdEnt where PrdId = ?) and x.NewId = 1 and x.OldId = 1 and "      \
    "x.GdnId = 1 and x.LocId = 1 and x.DocId In (" HELD_INWARD_TYPES ") and x.DocDate < '2011-04-01' group by "   \
    "x.PrdEntId) As L join PrdEntDet d on d.PrdEntId = L.Id and d.DocDate = L.Day where d.NewId = 1 and "         \
    "d.OldId = 1 and d.GdnId = 1 and d.LocId = 1 and d.DocId In (" HELD_INWARD_TYPES ") order by d.PrdEntId, " ORDER
const char* const kLatestLines = INWARD_LINES("Max", "d.Rate1 Desc, d.Rate2 Desc, d.PrdEntDetId Desc");
const char* const kFirstLines = INWARD_LINES("Min", "d.PrdEntDetId");

class Raw {
public:
    Raw(const QString& year, const QString& master, const QString& system)
        : db_(Attached(year, master, system)), grouped_(Prepare(db_, kBalances)), kept_(Prepare(db_, kKept)),
          later_(Prepare(db_, kLater)), head_(Prepare(db_, kHeadAndLater)), latest_(Prepare(db_, kLatestLines)),
          first_(Prepare(db_, kFirstLines)), keptLatest_(Prepare(db_, kKeptLatest)), keptFirst_(Prepare(db_, kKeptFirst))
    {
    }
    ~Raw()
    {
        for (sqlite3_stmt* st : {grouped_, kept_, later_, head_, latest_, first_, keptLatest_, keptFirst_})
            sqlite3_finalize(st);
        sqlite3_close(db_);
    }
    double Listed(int prdId)
    {
        sqlite3_stmt* st = Balances();
        sqlite3_bind_int(st, 1, prdId);
        double sum = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            const double b = sqlite3_column_double(st, 1);
            if (b > 0)
                sum += b;
        }
        sqlite3_reset(st);
        return sum;
    }
    // The balances listed and the MRPs of their batches' inward lines (latest or first), with
    // the batches' numbers and expiries and the lines' other rates read as the list reads them.
    double ListedWithRates(int prdId, bool firstLines)
    {
        sqlite3_bind_int(head_, 1, kParty);
        sqlite3_bind_int(head_, 2, prdId);
        const bool later = sqlite3_step(head_) == SQLITE_ROW && sqlite3_column_int(head_, 0) != 0;
        for (int c = 1; c <= 6; ++c)
            read_ += c == 3 ? sqlite3_column_int(head_, c) : sqlite3_column_bytes(head_, c);
        sqlite3_reset(head_);
        if (!later)
            return KeptWithRates(prdId, firstLines);
        balances_.clear();
        sqlite3_stmt* st = grouped_;
        sqlite3_bind_int(st, 1, prdId);
        while (sqlite3_step(st) == SQLITE_ROW)
            balances_.emplace_back(sqlite3_column_int(st, 0), sqlite3_column_double(st, 1));
        sqlite3_reset(st);
        sqlite3_stmt* lines = firstLines ? first_ : latest_;
        sqlite3_bind_int(lines, 1, prdId);
        mrps_.clear();
        while (sqlite3_step(lines) == SQLITE_ROW) {
            const int id = sqlite3_column_int(lines, 0);
            if (mrps_.empty() || mrps_.back().first != id)
                mrps_.emplace_back(id, sqlite3_column_double(lines, 1));
        }
        sqlite3_reset(lines);
        // Both lists come by batch.
        double sum = 0;
        std::size_t m = 0;
        for (const auto& [id, balance] : balances_) {
            if (balance <= 0)
                continue;
            sum += balance;
            while (m < mrps_.size() && mrps_[m].first < id)
                ++m;
            if (m < mrps_.size() && mrps_[m].first == id)
                sum += std::round(mrps_[m].second * 100) / 100;
        }
        return sum;
    }

private:
    static sqlite3* Attached(const QString& year, const QString& master, const QString& system)
    {
        sqlite3* db = Open(year);
        ProgramPageCache(db);
        Exec(db, "ATTACH '" + master.toStdString() + "' AS Mst");
        Exec(db, "ATTACH '" + system.toStdString() + "' AS Sys");
        return db;
    }

    double KeptWithRates(int prdId, bool firstLines)
    {
        sqlite3_stmt* st = firstLines ? keptFirst_ : keptLatest_;
        sqlite3_bind_int(st, 1, prdId);
        double sum = 0, rates = 0;
        std::size_t text = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            const double balance = sqlite3_column_double(st, 3);
            text += std::size_t(sqlite3_column_bytes(st, 1) + sqlite3_column_bytes(st, 2));
            for (int c = 4; c <= 8; ++c)
                rates += sqlite3_column_double(st, c);
            sum += balance + (sqlite3_column_type(st, 9) == SQLITE_NULL
                                  ? 0
                                  : std::round(sqlite3_column_double(st, 9) * 100) / 100);
            rates += sqlite3_column_int(st, 10);
        }
        sqlite3_reset(st);
        // Read, not compared: the list's other columns.
        read_ += rates + double(text);
        return sum;
    }

    // The kept balances when no movement is dated after the day, else the grouped sum.
    sqlite3_stmt* Balances() { return StepInt(later_) ? grouped_ : kept_; }

    sqlite3* db_;
    sqlite3_stmt* grouped_;
    sqlite3_stmt* kept_;
    sqlite3_stmt* later_;
    sqlite3_stmt* head_;
    sqlite3_stmt* latest_;
    sqlite3_stmt* first_;
    sqlite3_stmt* keptLatest_;
    sqlite3_stmt* keptFirst_;
    std::vector<std::pair<int, double>> balances_, mrps_;
    double read_ = 0;
};

} // namespace

int main(int argc, char** argv)
{
    sys::KeepFreedMemory();
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString folder = bench::StartBenchYear(dir, QDate(2010, 4, 1), QDate(2011, 3, 31));
    lib::AppState& s = App::state();
    s.cnSystem.Open(folder + QStringLiteral("/QNSYSDB.MDB"));   // the list reads the company's party type

    const auto make = [&](const char* label, int rows) {
        const SideFiles f = TemplateSideFiles(folder, folder + QStringLiteral("/S") + QString::fromLatin1(label));
        Masters(f.master);
        Batches(f.year, rows);
        CopyToRaw(f);
        return f;
    };
    const auto openYear = [&](const SideFiles& f) {
        if (s.strYearPath == f.year)
            return;
        s.cnYear.Close();
        s.cnMaster.Close();
        s.cnYear.Open(f.year);
        s.cnMaster.Open(f.master);
        s.strYearPath = f.year;
        s.strMasterPath = f.master;
    };
    bool withRates = false;   // set while the pairs are added: each lambda keeps its own copy
    const auto sum = [](const entries::BatchListing& listing, const entries::LineErrors& errors, bool rates) {
        if (!errors.empty() || listing.rows.empty()) {
            std::fprintf(stderr, "the list gave %d batches\n", int(listing.rows.size()));
            std::exit(1);
        }
        double total = 0;
        for (const entries::BatchRow& r : listing.rows)
            total += r.balance + (rates ? r.mrp : 0);
        return total;
    };
    // frmPhrmQtyNew's list for the older invoice (caller 93), and frmPhrmQtyDG's.
    const auto newList = [&](const SideFiles& f, int key, bool rates) {
        openYear(f);
        const entries::BatchQuery q{key % kProducts + 1, s.dtYrToDt, 0, 1, 1, 1, 1, 0, kParty, s.dtYrToDt};
        entries::LineErrors errors;
        const entries::BatchListing listing =
            entries::PickerListing(q, *entries::PickerCallerOf(entries::kDocWholesale), q.docDate, errors);
        return sum(listing, errors, rates);
    };
    const auto dgList = [&](const SideFiles& f, int key, bool rates) {
        openYear(f);
        entries::BatchQuery q{key % kProducts + 1, s.dtYrToDt, 0, 1, 1, 1, 1, 0};
        q.ratesFrom = entries::InwardLine::First;
        q.byExpiry = false;
        entries::LineErrors errors;
        return sum(entries::ListBatches(q, errors), errors, rates);
    };

    // BENCH_OLDSALES_SIZE=10k (or 1M) builds and measures only the year of that size.
    const QString size = qEnvironmentVariable("BENCH_OLDSALES_SIZE");
    const bool withSmall = size.isEmpty() || size == QLatin1String("10k");
    const bool withBig = (size.isEmpty() || size == QLatin1String("1M")) && !bench::CheckRun();
    const SideFiles small = make("Small", withSmall ? 10000 : 0);
    const SideFiles big = make("Big", withBig ? 1000000 : 0);
    const QString system = folder + QStringLiteral("/QNSYSDB.MDB");
    Raw rawSmall(small.rawYear, small.rawMaster, system), rawBig(big.rawYear, big.rawMaster, system);
    bench::SideBySide table(bench::Clock::Cpu);
    const auto add = [&](const std::string& name, const SideFiles& f, Raw& raw, bool dg) {
        const bool rates = withRates;
        table.AddRotating(
            name, [&, dg, f, rates](int key) { return dg ? dgList(f, key, rates) : newList(f, key, rates); },
            [&raw, dg, rates](int key) {
                return rates ? raw.ListedWithRates(key % kProducts + 1, dg) : raw.Listed(key % kProducts + 1);
            },
            0.01);
    };
    const char* const kWithRates = ", raw with rates";
    for (const bool rates : {false, true}) {
        withRates = rates;
        const std::string tail = rates ? kWithRates : "";
        for (const bool dg : {false, true}) {
            const std::string picker = dg ? "frmPhrmQtyDG" : "frmPhrmQtyNew";
            if (withSmall)
                add(picker + " list, 200 batches, 10k rows" + tail, small, rawSmall, dg);
            if (withBig)
                add(picker + " list, 200 batches, 1M rows" + tail, big, rawBig, dg);
        }
    }
    const auto medians = table.Run(argc, argv);
    for (const char* tail : {"", kWithRates})
        for (const char* picker : {"frmPhrmQtyNew", "frmPhrmQtyDG"}) {
            const std::string name = std::string(picker) + " list, 200 batches, ";
            const auto m10k = medians.find(name + "10k rows" + tail);
            const auto m1m = medians.find(name + "1M rows" + tail);
            if (m10k == medians.end() || m1m == medians.end())
                continue;
            std::printf("%s%s: 10k %.2f ms (raw %.2f), 1M %.2f ms (raw %.2f); layer / raw %.2f and %.2f; growth %.2f "
                        "(raw %.2f)\n",
                        picker, tail, m10k->second.layer / 1000.0, m10k->second.raw / 1000.0,
                        m1m->second.layer / 1000.0, m1m->second.raw / 1000.0, m10k->second.ratio, m1m->second.ratio,
                        m1m->second.layer / m10k->second.layer, m1m->second.raw / m10k->second.raw);
        }
    s.CloseAll();
    return 0;
}
