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
// - the same lists against raw SQLite that makes what the lists make beside the balances (the
//   same work as the lists): the product's name, unit and place label and the party's and the
//   company's types (kHeadAndLater, one statement with the master and the system file attached,
//   which also tells whether a movement is dated after the day), each batch's number and expiry
//   texts kept, the expiry read as a day, the rates of its latest (frmPhrmQtyNew) or first
//   (frmPhrmQtyDG) inward line to the paisa with the party's rate picked by the types, the rows
//   in stored order and frmPhrmQtyNew's by expiry, and the quantity expiring after the
//   document's month; with no movement dated after the day, in one statement over the kept rows
//   (kKeptLatest, kKeptFirst: PrdEnt, BatchBal, and the line whose id BatchInward keeps, read by
//   its key), else from the movements (INWARD_LINES). The place, year and day are bound, as a
//   statement kept for every call binds them.
//
// The results compared: the sum of the balances listed; with the rates, each row's balance and
// rates and a figure of its place in the list, and the quantity expiring after the month.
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
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <sqlite3.h>
#include <string>
#include <string_view>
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
// party's rate by the party's and the company's types: read in the same statement as the test
// of a later movement, with the master (Mst) and the program's system file (Sys) attached. The
// party (?1), the product (?2), the day after (?3) and the year (?4) are bound, as a statement
// kept for every call binds them.
const char* const kHeadAndLater =
    "Select Exists (Select 1 from (values (92), (94), (96), (99), (101), (117), (119), (192), (93), (95), (97), "
    "(100), (118), (120), (191), (210)) v where Exists (Select 1 from PrdEntDet x where x.DocId = v.column1 and "
    "x.DocDate >= ?3)), (Select MWLL from Mst.ActDet where ActId = ?1), p.PrdName, p.PrdUnit1Id, (Select "
    "UnitSName from Mst.UnitMst where UnitId = ifnull(p.PrdUnit1Id, 0)), (Select PrdFldVal from Mst.PrdDetFld where "
    "PrdId = p.PrdId And PrdFldId = 1), (Select NewRes1 from Sys.NewMst where NewId = ?4) from Mst.PrdMst p where "
    "p.PrdId = ?2";
// ... else in one grouped query over the movements.
const char* const kBalances =
    "Select d.PrdEntId, Sum(case when d.DocId = 99 then d.BasQty when d.DocId in (92,94,96,101,117,119,192) and "
    "SP.UpStk = '1' then d.BasQty when d.DocId in (93,95,97,100,118,120,191,210) and SP.UpStk = '1' then -d.BasQty "
    "else 0 end), e.RgEntNo, e.RgPgNo from PrdEnt e join PrdEntDet d on d.PrdEntId = e.PrdEntId left join SP on SP.SPId = d.SPId where "
    "e.PrdId = ? and d.NewId = 1 and d.OldId = 1 and d.GdnId = 1 and d.LocId = 1 and d.DocDate < '2011-04-01' group by "
    "d.PrdEntId";

// What the list shows of every batch of a product at the year's end, from the kept rows when no
// movement is dated after the year's end: the batches in stock with their number and expiry
// (PrdEnt), running balance (BatchBal) and the rates of their latest (frmPhrmQtyNew) or first
// (frmPhrmQtyDG) inward line, whose id the year file's triggers keep (BatchInward), read by its
// key. The product (?1), the year (?2, ?3), the godown (?4) and the location (?5) are bound, as
// the list binds them for whichever place its line names. One statement each, the product's
// batches found on the index by product: the rows come by batch number and are put in stored
// order (by PrdEntId) where they are not in it, which costs less than the statement's walk of
// the running balances in key order for a list of the product's batches made at every run; and
// frmPhrmQtyNew's then by expiry, which costs less than SQLite ordering them by their expiry
// text made as a day number.
#define LINE_COLUMNS                                                                                             \
    "Select e.PrdEntId, e.RgEntNo, e.RgPgNo, b.Qty, d.PrdEntDetId, d.BasQty, d.Qty1, d.BasRate, d.Rate1, "         \
    "d.Rate2, d.MRPRate, d.UnitId from "
#define PLACE(T) T ".NewId = ?2 and " T ".OldId = ?3 and " T ".GdnId = ?4 and " T ".LocId = ?5"
#define LINE_JOIN(LINE)                                                                                          \
    " left join BatchInward k on k.PrdEntId = e.PrdEntId and " PLACE("k") " left join PrdEntDet d on "           \
    "d.PrdEntDetId = k." LINE
#define KEPT_ROWS(LINE)                                                                                          \
    LINE_COLUMNS "PrdEnt e join BatchBal b on b.PrdEntId = e.PrdEntId and " PLACE("b")                            \
    " and b.Qty > 0" LINE_JOIN(LINE) " where e.PrdId = ?1"
const char* const kKeptLatest = KEPT_ROWS("LastId");
const char* const kKeptFirst = KEPT_ROWS("FirstId");

// The inward document types the file holds rows of, for "DocId In (...)".
#define HELD_INWARD_TYPES                                                                                        \
    "Select v.column1 from (values (92), (94), (96), (99), (101), (117), (119), (192)) As v where Exists ("       \
    "Select 1 from PrdEntDet As x where x.DocId = v.column1)"
// Each batch's latest inward line of the product up to the year's end (its last day, the highest
// Rate1, then Rate2, then the last stored), or with "Min" and the order by PrdEntDetId its first:
// the batch and the line's figures as kKeptLatest's, the first row of each batch the one.
#define INWARD_LINES(DAY, ORDER)                                                                                 \
    "Select d.PrdEntId, d.BasQty, d.Qty1, d.BasRate, d.Rate1, d.Rate2, d.MRPRate, d.UnitId from (Select x.PrdEntId As Id, " DAY "(x.DocDate) As Day from PrdEntDet x "      \
    "where x.PrdEntId In (Select PrdEntId from PrdEnt where PrdId = ?) and x.NewId = 1 and x.OldId = 1 and "      \
    "x.GdnId = 1 and x.LocId = 1 and x.DocId In (" HELD_INWARD_TYPES ") and x.DocDate < '2011-04-01' group by "   \
    "x.PrdEntId) As L join PrdEntDet d on d.PrdEntId = L.Id and d.DocDate = L.Day where d.NewId = 1 and "         \
    "d.OldId = 1 and d.GdnId = 1 and d.LocId = 1 and d.DocId In (" HELD_INWARD_TYPES ") order by d.PrdEntId, " ORDER
const char* const kLatestLines = INWARD_LINES("Max", "d.Rate1 Desc, d.Rate2 Desc, d.PrdEntDetId Desc");
const char* const kFirstLines = INWARD_LINES("Min", "d.PrdEntDetId");

// The list's day: the day after the year's end (the balances are at the year's end), and the
// month of the older invoice's date, the year's last day (year * 12 + month).
const char* const kDayAfter = "2011-04-01";
constexpr int kDocMonth = 2011 * 12 + 3;

// A row of the list as the raw side makes it.
struct ListedRow {
    int id = 0;
    std::string batch, expiry;
    int day = 0;   // the expiry as a day (0: none)
    double balance = 0, freePct = 0, purRate = 0, partyRate = 0, mrp = 0, retail = 0;
};

double Paisa(double v)
{
    return std::round(v * 100) / 100;
}

// An expiry stored as "dd/Mon/yyyy" as a day that orders as the dates do, and its month (year *
// 12 + month); none for an empty text. The bench stores no other form.
std::pair<int, int> ExpiryDay(std::string_view t)
{
    if (t.empty())
        return {0, 0};
    static const char kMonths[] = "janfebmaraprmayjunjulaugsepoctnovdec";
    const auto digits = [&](std::size_t at, std::size_t n) {
        int v = 0;
        for (std::size_t i = at; i < at + n; ++i) {
            if (t[i] < '0' || t[i] > '9')
                Fail("the bench stores its expiries as dd/Mon/yyyy", nullptr);
            v = v * 10 + (t[i] - '0');
        }
        return v;
    };
    if (t.size() != 11 || t[2] != '/' || t[6] != '/')
        Fail("the bench stores its expiries as dd/Mon/yyyy", nullptr);
    int month = 0;
    for (int m = 0; m < 12 && month == 0; ++m)
        if (std::tolower(t[3]) == kMonths[3 * m] && std::tolower(t[4]) == kMonths[3 * m + 1] &&
            std::tolower(t[5]) == kMonths[3 * m + 2])
            month = m + 1;
    if (month == 0)
        Fail("the bench stores its expiries as dd/Mon/yyyy", nullptr);
    const int year = digits(7, 4), months = year * 12 + month;
    return {months * 31 + digits(0, 2), months};
}

bool ById(const ListedRow& a, const ListedRow& b)
{
    return a.id < b.id;
}

// The earliest expiry first, undated batches last, in stored order among equals.
void ByExpiry(std::vector<ListedRow>& rows)
{
    const auto earlier = [](const ListedRow& a, const ListedRow& b) {
        if ((a.day > 0) != (b.day > 0))
            return a.day > 0;
        return a.day > 0 && a.day < b.day;
    };
    if (!std::is_sorted(rows.begin(), rows.end(), earlier))
        std::stable_sort(rows.begin(), rows.end(), earlier);
}

// What both sides' lists with rates give to be compared: each row's balance and rates, a figure
// of the row's place in the list (so that the order is compared too), and the quantity expiring
// after the document's month.
double RowFigure(std::size_t at, int id, double balance, double rates)
{
    return balance + rates + double((at % 7) * std::size_t(id % 13));
}
double ListedSum(const std::vector<ListedRow>& rows, double avl)
{
    double sum = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ListedRow& r = rows[i];
        sum += RowFigure(i, r.id, r.balance, r.mrp + r.purRate + r.partyRate + r.retail + r.freePct);
    }
    return sum + Paisa(avl);
}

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
    // The list with its rates, made as the list makes it: the product's head, then each batch in
    // stock with its number and expiry texts kept, its balance and the rates shown to the paisa,
    // the party's rate picked by the types, the expiry read as a day; put in stored order and,
    // for frmPhrmQtyNew, by expiry; the quantity that expires after the document's month summed.
    // Its result: ListedSum. Not inlined: a profile can count its calls.
    [[gnu::noinline]] double ListedWithRates(int prdId, bool firstLines)
    {
        sqlite3_bind_int(head_, 1, kParty);
        sqlite3_bind_int(head_, 2, prdId);
        sqlite3_bind_text(head_, 3, kDayAfter, -1, SQLITE_STATIC);
        sqlite3_bind_int(head_, 4, 1);
        const bool later = sqlite3_step(head_) == SQLITE_ROW && sqlite3_column_int(head_, 0) != 0;
        head_text_.name.assign(Text(head_, 2));
        head_text_.unit.assign(Text(head_, 4));
        head_text_.place.assign(Text(head_, 5));
        const int unit1 = sqlite3_column_int(head_, 3);
        const int partyType = Level(Text(head_, 1), 0);
        const int compType = Level(Text(head_, 6), 9);
        sqlite3_reset(head_);
        rows_.clear();
        const RowMaker make{unit1, partyType, compType, firstLines ? 0 : kDocMonth};
        if (!later)
            KeptRows(prdId, firstLines, make);
        else
            MovedRows(prdId, firstLines, make);
        if (!std::is_sorted(rows_.begin(), rows_.end(), ById))
            std::sort(rows_.begin(), rows_.end(), ById);
        if (!firstLines)
            ByExpiry(rows_);
        return ListedSum(rows_, make.avl);
    }

private:
    // A cell's text (empty for Null).
    static std::string_view Text(sqlite3_stmt* st, int c)
    {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
        return t ? std::string_view(t, std::size_t(sqlite3_column_bytes(st, c))) : std::string_view();
    }
    // A type held as the digit at `at` of a text (none: 0).
    static int Level(std::string_view text, std::size_t at)
    {
        return text.size() > at && text[at] >= '0' && text[at] <= '9' ? text[at] - '0' : 0;
    }

    // The figures of an inward line: BasQty, Qty1, BasRate, Rate1, Rate2, MRPRate, UnitId.
    struct Line {
        double basQty, free, basRate, rate1, rate2, mrp;
        int unitId;
    };
    static Line LineAt(sqlite3_stmt* st, int c)
    {
        return {sqlite3_column_double(st, c),     sqlite3_column_double(st, c + 1), sqlite3_column_double(st, c + 2),
                sqlite3_column_double(st, c + 3), sqlite3_column_double(st, c + 4), sqlite3_column_double(st, c + 5),
                sqlite3_column_int(st, c + 6)};
    }

    // Makes the list's rows: the product's first unit and the types, and the document's month
    // (0: none) with the quantity expiring after it.
    struct RowMaker {
        int unit1, partyType, compType, docMonth;
        mutable double avl = 0;
        mutable std::string lastExpiry;
        mutable bool read = false;                   // lastExpiry read
        mutable std::pair<int, int> lastDay{0, 0};   // its day and month

        void Add(std::vector<ListedRow>& rows, int id, std::string_view batch, std::string_view expiry, double qty,
                 const Line* line) const
        {
            const double balance = Paisa(qty);
            if (balance <= 0)
                return;
            ListedRow& r = rows.emplace_back();
            r.id = id;
            r.balance = balance;
            r.batch.assign(batch);
            r.expiry.assign(expiry);
            // A product's batches mostly share an expiry: a text as the last is read once.
            if (!read || expiry != lastExpiry) {
                lastDay = ExpiryDay(expiry);
                lastExpiry.assign(expiry);
                read = true;
            }
            r.day = lastDay.first;
            if (line) {
                if (line->unitId != unit1)
                    Fail("the bench's lines are in the product's first unit", nullptr);
                const double paid = line->basQty - line->free;
                r.freePct = paid <= 0 ? 100 : line->free * 100.0 / paid;
                r.purRate = Paisa(line->basRate);
                r.retail = Paisa(line->rate2);
                r.mrp = Paisa(line->mrp);
                const int p = partyType;
                r.partyRate = p == 0 || p == 4           ? r.mrp
                              : p == compType || p == 1 ? r.purRate
                              : p == 2                  ? Paisa(line->rate1)
                              : p == 3                  ? r.retail
                                                        : 0;
            }
            if (docMonth > 0 && r.day > 0 && lastDay.second > docMonth)
                avl += balance;
        }
    };

    // From the kept rows.
    void KeptRows(int prdId, bool firstLines, const RowMaker& make)
    {
        sqlite3_stmt* st = firstLines ? keptFirst_ : keptLatest_;
        sqlite3_bind_int(st, 1, prdId);
        BindInts(st, {1, 1, 1, 1}, 2);
        while (sqlite3_step(st) == SQLITE_ROW) {
            const bool found = sqlite3_column_type(st, 4) != SQLITE_NULL;
            const Line line = found ? LineAt(st, 5) : Line{};
            make.Add(rows_, sqlite3_column_int(st, 0), Text(st, 1), Text(st, 2), sqlite3_column_double(st, 3),
                     found ? &line : nullptr);
        }
        sqlite3_reset(st);
    }

    // From the movements: the grouped balances and each batch's line, both by batch (statements
    // the bench's years never take, with no movement after the day; their place, year and day
    // stay written in).
    void MovedRows(int prdId, bool firstLines, const RowMaker& make)
    {
        sqlite3_stmt* lines = firstLines ? first_ : latest_;
        sqlite3_bind_int(lines, 1, prdId);
        lines_.clear();
        while (sqlite3_step(lines) == SQLITE_ROW) {
            const int id = sqlite3_column_int(lines, 0);
            if (lines_.empty() || lines_.back().first != id)
                lines_.emplace_back(id, LineAt(lines, 1));
        }
        sqlite3_reset(lines);
        sqlite3_stmt* st = grouped_;
        sqlite3_bind_int(st, 1, prdId);
        std::size_t m = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            const int id = sqlite3_column_int(st, 0);
            while (m < lines_.size() && lines_[m].first < id)
                ++m;
            make.Add(rows_, id, Text(st, 2), Text(st, 3), sqlite3_column_double(st, 1),
                     m < lines_.size() && lines_[m].first == id ? &lines_[m].second : nullptr);
        }
        sqlite3_reset(st);
    }

    static sqlite3* Attached(const QString& year, const QString& master, const QString& system)
    {
        sqlite3* db = Open(year);
        ProgramPageCache(db);
        Exec(db, "ATTACH '" + master.toStdString() + "' AS Mst");
        Exec(db, "ATTACH '" + system.toStdString() + "' AS Sys");
        return db;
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
    std::vector<std::pair<int, Line>> lines_;
    std::vector<ListedRow> rows_;
    struct {
        std::string name, unit, place;
    } head_text_;   // the product's texts the list shows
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
        for (std::size_t i = 0; i < listing.rows.size(); ++i) {
            const entries::BatchRow& r = listing.rows[i];
            total += rates ? RowFigure(i, r.prdEntId, r.balance,
                                       r.mrp + r.purRateVal + r.partyRate + r.retailRateVal + r.freePctVal)
                           : r.balance;
        }
        return total + (rates ? listing.avlQty : 0);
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
