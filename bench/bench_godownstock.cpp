// The godown list of a purchase line with a godown per line (GodownStockList): the company's
// 20 godowns, each with the product's closing stock in it, on a year of 1,000,000 stock-voucher
// lines (2,000 products not kept by batch, 500 lines each, spread over the 20 godowns), beside raw SQLite running
// the same queries prepared once: the godowns of the company and location, then per godown the
// product's opening rows and its stock-voucher lines (type 147, in-lines and out-lines up to the
// day), and the short name of its first unit. Both sides return the sum of the stocks listed.
#include "BenchFolder.h"
#include "RawSqlite.h"
#include "SideBySide.h"

#include "entries/document/GodownStock.h"
#include "lib/AppState.h"
#include "lib/CollectDocIds.h"
#include "platform/db/Connection.h"
#include "platform/sys/Allocator.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>
#include <cstdio>
#include <random>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

using namespace bench;

// The other sizes follow from this one: 1,000,000 lines make 2,000 products and 100,000 documents,
// a check run 200 products and 10,000 documents.
const int kLines = bench::CheckRun() ? 100000 : 1000000;   // a check run: a tenth
constexpr int kLinesPerDoc = 10;
// An average, not an exact count: MakeYear draws the product of each line at random.
constexpr int kLinesPerProduct = 500;
const int kProducts = kLines / kLinesPerProduct;
constexpr int kGodowns = 20;
const int kProduct = kProducts / 2;
const QDate kYearFrom(2010, 4, 1);
const QDate kDay(2011, 1, 15);

// Runs one prepared insert and readies it for the next row. Reset keeps the bound values, so a
// caller must rebind each parameter that changes from row to row.
void Step(sqlite3_stmt* st)
{
    if (sqlite3_step(st) != SQLITE_DONE)
        Fail("insert", sqlite3_db_handle(st));
    sqlite3_reset(st);
}

// Fills the company file in one transaction. The rows already in GdnMst are deleted first, so the
// list holds exactly the 20 godowns added here.
void MakeMaster(const QString& path)
{
    sqlite3* db = Open(path);
    Exec(db, "BEGIN IMMEDIATE");
    Exec(db, "delete from GdnMst");
    Exec(db, "insert into UnitMst (UnitId, UnitName, UnitSName) values (1, 'STRIP', 'STRIP')");
    sqlite3_stmt* gdn = Prepare(db, "insert into GdnMst (GdnId, NewId, GdnName, LocId) values (?, 1, ?, 1)");
    for (int g = 1; g <= kGodowns; ++g) {
        // Starting at 101 gives all names the same length, so ordering by name is also ordering by
        // number: GODOWN 101 to GODOWN 120.
        const std::string name = "GODOWN " + std::to_string(100 + g);
        sqlite3_bind_int(gdn, 1, g);
        sqlite3_bind_text(gdn, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        Step(gdn);
    }
    sqlite3_finalize(gdn);
    // Each product points to unit 1, the STRIP row inserted above, which the unit query joins to.
    sqlite3_stmt* prd = Prepare(db, "insert into PrdMst (PrdId, NewId, PrdName, PrdCode, PrdUnit1Id, PrdNoCtrl) "
                                    "values (?, 1, ?, ?, 1, '0')");
    for (int p = 1; p <= kProducts; ++p) {
        const std::string name = "PRODUCT " + std::to_string(p);
        sqlite3_bind_int(prd, 1, p);
        sqlite3_bind_text(prd, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        // SQLITE_TRANSIENT makes SQLite take its own copy. It is needed here because the temporary
        // string is gone before Step runs.
        sqlite3_bind_text(prd, 3, std::to_string(p).c_str(), -1, SQLITE_TRANSIENT);
        Step(prd);
    }
    sqlite3_finalize(prd);
    Exec(db, "COMMIT");
    sqlite3_close(db);
}

// Fills the year file: opening stock first, then the documents with their lines, then the indexes
// and the planner's statistics.
void MakeYear(const QString& path)
{
    sqlite3* db = Open(path);
    Exec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA cache_size = -200000");
    Exec(db, "BEGIN IMMEDIATE");
    // The indexes are dropped for the bulk load and built once at the end; the returned list is
    // what CreateIndexes needs to restore them.
    const auto indexes = DropIndexes(db, "'SF1', 'SF2', 'OpStk'");
    // A fixed seed repeats the same data on each run. Adding or moving a draw changes all the rows
    // after it.
    std::mt19937 rnd(20100401);
    sqlite3_stmt* op = Prepare(db, "insert into OpStk (OpStkId, NewId, OldId, GdnId, LocId, DocId, PrdId, Qty, UnitId,"
                                   " BasQty, CostId, Rate, BasRate) values (?, 1, 1, ?, 1, 99, ?, 100, 1, 100, 0, 5, 5)");
    int opId = 0;
    // One opening row of 100 for each product in each godown: 2,000 x 20 = 40,000 rows at full
    // size.
    for (int p = 1; p <= kProducts; ++p)
        for (int g = 1; g <= kGodowns; ++g) {
            sqlite3_bind_int(op, 1, ++opId);
            sqlite3_bind_int(op, 2, g);
            sqlite3_bind_int(op, 3, p);
            Step(op);
        }
    sqlite3_finalize(op);
    sqlite3_stmt* sf1 = Prepare(db, "insert into SF1 (SF1Id, DocPrefix, DocNo, NewId, OldId, LocId, GdnId, CostId, "
                                    "DocId, DocDate, SttsId) values (?, '', ?, 1, 1, 1, ?, 0, ?, ?, '1')");
    sqlite3_stmt* sf2 = Prepare(db, "insert into SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty, UnitId, BasQty, PGdnId) "
                                    "values (?, ?, ?, ?, ?, 1, ?, ?)");
    // Day offsets 0 to 364 cover 2010-04-01 to 2011-03-31, the whole year and nothing outside it.
    std::uniform_int_distribution<int> day(0, 364), prd(1, kProducts), pct(0, 99), qty(1, 20), gdnOf(1, kGodowns);
    int sf2Id = 0;
    for (int d = 1; d <= kLines / kLinesPerDoc; ++d) {
        const int r = pct(rnd);
        // Shares by document type: 30% are 92, 50% are 93, 10% are 95, 9% are 94 and 1% are 147.
        // For example r = 85 gives 95.
        const int docId = r < 30 ? 92 : r < 80 ? 93 : r < 90 ? 95 : r < 99 ? 94 : 147;
        // One godown is drawn per document and written to the header and to each of its lines; the
        // stock query filters on the line's PGdnId.
        const int gdn = gdnOf(rnd);
        // ISO text sorts in date order, which the query's plain text comparison on DocDate relies
        // on.
        const std::string date = kYearFrom.addDays(day(rnd)).toString(Qt::ISODate).toStdString();
        sqlite3_bind_int(sf1, 1, d);
        sqlite3_bind_int(sf1, 2, d);
        sqlite3_bind_int(sf1, 3, gdn);
        sqlite3_bind_int(sf1, 4, docId);
        sqlite3_bind_text(sf1, 5, date.c_str(), -1, SQLITE_TRANSIENT);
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
    CreateIndexes(db, indexes);
    Exec(db, "COMMIT");
    // Runs after the indexes are back, so that the statistics cover them.
    Exec(db, "ANALYZE");
    sqlite3_close(db);
}

// The same reads on raw SQLite.
class Raw {
public:
    // Prepares all four statements once, so List only binds and steps. The document type lists are
    // pasted into the SQL from the application state, so lib::CollectDocIds must have run before
    // this.
    Raw(const QString& yearPath, const QString& masterPath)
    {
        const lib::AppState& s = App::state();
        year_ = Open(yearPath, SQLITE_OPEN_READONLY);
        master_ = Open(masterPath, SQLITE_OPEN_READONLY);
        ProgramPageCache(year_);
        ProgramPageCache(master_);
        godowns_ = Prepare(master_, "Select GdnId, GdnName from GdnMst where NewId = 1 And LocId = 1 Order by GdnName");
        unit_ = Prepare(master_, "Select UnitMst.UnitSName from PrdMst, UnitMst where PrdMst.PrdId = ? And "
                                 "UnitMst.UnitId = PrdMst.PrdUnit1Id");
        opening_ = Prepare(year_, "Select Sum(BasQty) from OpStk where PrdId = ? And NewId = 1 And OldId = 1 And "
                                  "GdnId = ? And LocId = 1");
        // In SQLite a cross join fixes the order: the product's lines in SF2 come first, then each
        // one's header by SF1Id. Three conditional sums need just one pass. Type 147 is summed
        // without a date limit, while the in and out lists stop before ?1.
        lines_ = Prepare(year_, "Select Sum(case when SF1.DocId = 147 then SF2.BasQty end), Sum(case when SF1.DocDate "
                                "< ?1 And SF1.DocId IN (" + s.strInDocIds.toStdString() + ") then SF2.BasQty end), "
                                "Sum(case when SF1.DocDate < ?1 And SF1.DocId IN (" + s.strOutDocIds.toStdString() +
                                ") then SF2.BasQty end) from SF2 cross join SF1 on SF1.SF1Id = SF2.SF1Id where "
                                "SF2.PrdId = ?2 And SF1.NewId = 1 And SF1.OldId = 1 And SF2.PGdnId = ?3 And "
                                "SF1.LocId = 1");
    }
    ~Raw()
    {
        // Statements go before their connections, because sqlite3_close refuses to close while one
        // is still open.
        for (sqlite3_stmt* st : {godowns_, unit_, opening_, lines_})
            sqlite3_finalize(st);
        sqlite3_close(year_);
        sqlite3_close(master_);
    }
    // A copy would finalize the same statements and close the same connections twice.
    Raw(const Raw&) = delete;
    Raw& operator=(const Raw&) = delete;

    // Reads the godowns into memory, looks up the unit name once, then runs two queries per
    // godown: 40 for the 20 godowns. The sum of the stocks is the result to set against Layer.
    double List(int prdId)
    {
        std::vector<std::pair<int, std::string>> gdns;
        while (sqlite3_step(godowns_) == SQLITE_ROW)
            gdns.emplace_back(sqlite3_column_int(godowns_, 0),
                              reinterpret_cast<const char*>(sqlite3_column_text(godowns_, 1)));
        sqlite3_reset(godowns_);
        sqlite3_bind_int(unit_, 1, prdId);
        std::string unit;
        if (sqlite3_step(unit_) == SQLITE_ROW)
            unit = reinterpret_cast<const char*>(sqlite3_column_text(unit_, 0));
        sqlite3_reset(unit_);
        double total = 0;
        std::vector<std::string> texts;
        for (const auto& [gdn, name] : gdns) {
            sqlite3_bind_int(opening_, 1, prdId);
            sqlite3_bind_int(opening_, 2, gdn);
            // A sum without GROUP BY gives one row even when nothing matches; its NULL then reads
            // as 0.
            sqlite3_step(opening_);
            double stock = sqlite3_column_double(opening_, 0);
            sqlite3_reset(opening_);
            // SQLITE_STATIC avoids a copy, which works because dayAfter_ is a member and outlives
            // the statement's use of it.
            sqlite3_bind_text(lines_, 1, dayAfter_.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_int(lines_, 2, prdId);
            sqlite3_bind_int(lines_, 3, gdn);
            sqlite3_step(lines_);
            // With 100 opening, 7 from type 147, 40 in and 25 out, the stock is 100 + 7 + 40 - 25
            // = 122.
            stock += sqlite3_column_double(lines_, 0) + sqlite3_column_double(lines_, 1) -
                     sqlite3_column_double(lines_, 2);
            sqlite3_reset(lines_);
            char amount[32];
            std::snprintf(amount, sizeof amount, "%.2f", stock);
            texts.push_back(name + " " + amount + " " + unit);
            total += stock;
        }
        return total;
    }

private:
    sqlite3 *year_ = nullptr, *master_ = nullptr;
    sqlite3_stmt *godowns_ = nullptr, *unit_ = nullptr, *opening_ = nullptr, *lines_ = nullptr;
    // 2011-01-16, compared with "less than", so the whole of 15 January counts even if a stored
    // date carries a time.
    std::string dayAfter_ = kDay.addDays(1).toString(Qt::ISODate).toStdString();
};

// The same list through the program's own code, which takes only product, day and error list; the
// company files come from the connections main opens in the application state.
double Layer(int prdId)
{
    entries::LineErrors errors;
    double total = 0;
    for (const entries::GodownStockItem& g : entries::GodownStockList(prdId, kDay, errors))
        total += g.stock;
    // A failed look-up ends the run, so a partial list is never returned as a result.
    if (!errors.empty())
        std::fprintf(stderr, "godown list: a look-up failed\n"), std::exit(1);
    return total;
}

} // namespace

int main(int argc, char** argv)
{
    sys::KeepFreedMemory();
    QCoreApplication app(argc, argv);
    // Declared before raw and so destroyed after it: Raw closes its files before the folder is
    // removed.
    QTemporaryDir dir;
    const QString folder = bench::StartProgramFolder(dir);
    lib::AppState& s = App::state();
    s.intLocId = 1;
    s.dtYrFrDt = kYearFrom;
    // Gives 2011-03-31, the last date MakeYear can draw.
    s.dtYrToDt = kYearFrom.addYears(1).addDays(-1);
    s.cnDatSet.Open(folder + QStringLiteral("/QNDATSet1.mdb"));
    lib::CollectDocIds();

    const QString masterPath = folder + QStringLiteral("/M1_godowns.sdb");
    const QString yearPath = folder + QStringLiteral("/T1_godowns.sdb");
    bench::CopyTemplate(folder, QStringLiteral("QNDATM1.MDB"), masterPath);
    bench::CopyTemplate(folder, QStringLiteral("QNDATF.MDB"), yearPath);
    MakeMaster(masterPath);
    MakeYear(yearPath);
    // Opened only after both files are filled and their writing connections closed.
    s.cnMaster.Open(masterPath);
    s.cnYear.Open(yearPath);
    Raw raw(yearPath, masterPath);

    bench::SideBySide table;
    table.Add("Godown list with stock, 20 godowns, 1M lines", [] { return Layer(kProduct); },
              [&raw] { return raw.List(kProduct); }, 1e-6);
    // The second lambda holds raw by reference, so raw must still exist while the table runs.
    table.Run(argc, argv);
    return 0;
}
