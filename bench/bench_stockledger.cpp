// The stock ledgers beside raw SQLite doing the same work, on a year of 100,000 and one of
// 1,000,000 stock-voucher lines:
//  - the ledger of one product from "Ok" to its rows committed (the opening, the lines of the
//    period, the rows written in one transaction of the work file), the five busiest in turn;
//  - the tree over one main group (250 products), every product's ledger written, as a
//    print or a file writes it (the whole run at once);
//  - the free-quantity ledger over the same main group, whole;
//  - the FIFO ledger of the busiest product, its rows and the lots after each.
//
// The shop: 2,000 products in 40 sub groups under 8 main groups, 200 parties, 2 godowns; an
// opening stock of every product; vouchers of 10 lines: sales (60 %), retail bills (20 %),
// purchases (15 %) and sales returns (5 %), nine lines in ten in the first godown; each voucher
// is also a trade document (SP, SPDet) of the same lines, a quarter of the purchase and sale
// lines carrying a free quantity (SPDet.Qty1). A product's
// lines grow with the year (more vouchers late than early) and the busiest 1 % of the products
// (20) carry a fifth of the lines. The period is the year's second half, so every opening sums
// the first half.
//
// Raw SQLite sums the opening (opening rows, in-lines less out-lines before the start, and the
// lines of type 147, which count at every date, as the program's position counts them; the
// year's types of stock in and out named):
//   SELECT (SELECT COALESCE(SUM(BasQty), 0) FROM OpStk WHERE PrdId = ?1 AND NewId = 1 AND
//   OldId = 1 AND LocId = 1) + (SELECT COALESCE(SUM(CASE WHEN f.DocId IN (92, 96, 147) THEN
//   s.BasQty WHEN f.DocId IN (93, 210) THEN -s.BasQty ELSE 0 END), 0) FROM SF2 s JOIN SF1 f ON
//   f.SF1Id = s.SF1Id WHERE s.PrdId = ?1 AND f.NewId = 1 AND f.OldId = 1 AND f.LocId = 1 AND
//   (f.DocId = 147 OR f.DocDate < ?2))
// reads the lines with their party's key (the names read once a run into a map, as the
// program's run reads them), and inserts the same rows (and lots) into temp tables of its connection, made
// from the work file's definition as the program's work connection holds them, in one
// transaction, the run written before deleted in it; before each run of a pair the twin's last run (another pair's whole
// run, where the program's is a first screen's short one) is deleted untimed (DropLastRun).
// CPU time, both sides warm, the page caches of the program's connections on both: the
// report connection's for the year, the others' for the master and the work file.
// The result compared is the number of rows (and lots) written.
//
// The first screen of the busiest product's ledger, as Ok to "Screen" shows it: the product
// and the run's names read (the parties' as its rows name them), the run's opening and first
// part written under a new key, the report RptStkLdgr of the run prepared and its preview
// made, the report reading the run on as its first page needs rows. Raw SQLite, the floor: the opening sum (the statement above),
// the opening's rate and the product's names (its sub and main group) when the first row and
// the heading show them, and the product's first 40 lines of the period with their party names, the best plain SQL
// for them: the vouchers by their date index from the start date, each seeking the product's
// lines through SF2's (PrdId, SF1Id, ...) index, stopping at the 40th line (the product's
// lines through that index alone would all be looked up and sorted first), on the report
// connection's page cache, nothing written:
//   SELECT f.SF1Id, f.DocDate, ..., a.ActName, s.BasQty, s.BasRate FROM SF1 f CROSS JOIN SF2 s
//   ON s.SF1Id = f.SF1Id AND s.PrdId = ? LEFT JOIN m.ActMst a ON a.ActId = f.PartyId WHERE
//   f.NewId = 1 AND f.OldId = 1 AND f.DocDate >= ? AND f.DocDate < ? AND f.LocId = 1
//   ORDER BY f.DocDate, f.SF1Id, s.SF2Id LIMIT 40
// Compared: the first page's lines (the opening among them), at most 40.
//
// The same first screen through its criteria window (RptStockLedger on the product's code and
// the period), as the clerk's Ok to "Screen" gives it: the window's checks, its run and report,
// the preview laid out and painted at a maximised window's size (1200 by 700 pixels). The
// painted floor: the opening sum and the first lines above, drawn once as a bare page, each
// cell's glyphs put by their advances and the page drawn by one glyph run (bench::GlyphPage).
//
// The first screen of the tree and of the free-quantity ledger over one main group, as Ok to
// "Screen" shows it: the products of the ticked sub groups and the run's names read, the run's
// first part written under a new key (its products in the list's order), the list window made
// and its first page read into it. Raw SQLite, the floor: the products of the sub groups in the
// list's order
//   SELECT p.PrdId FROM m.PrdMst p LEFT JOIN m.PrdGrpMst g ON g.PrdGrpId = p.PrdGrpId
//   LEFT JOIN m.PrdGrpMn n ON n.PrdGrpMnId = g.PrdGrpMnId WHERE p.NewId = 1 AND
//   p.PrdGrpId IN (1, 2, 3, 4, 5) ORDER BY UPPER(TRIM(n.PrdGrpMnName)),
//   UPPER(TRIM(g.PrdGrpName)), UPPER(TRIM(p.PrdName)), p.PrdId
// then, product by product until 40 lines: for the tree the opening sum (as above) and the
// product's next lines by the vouchers' date index (the statement above, LIMIT the lines
// still wanted); for the free quantity the product's free lines of the period
//   SELECT f.SPId, f.DocDate, ..., a.ActName, s.Qty1, s.Rate FROM SPDet s JOIN SP f ON
//   f.SPId = s.SPId LEFT JOIN m.ActMst a ON a.ActId = f.Act1Id WHERE s.PrdId = ? AND
//   f.NewId = 1 AND f.OldId = 1 AND f.DocDate >= ? AND f.DocDate < ? AND f.LocId = 1 AND
//   s.Qty1 > 0 ORDER BY f.DocDate, f.SPId, s.SPDetId LIMIT ?
// (the product's lines through SPDet's PrdId index, sorted: the program's own way), nothing
// written. Compared: the lines of the first screen, at most 40. The free-quantity whole run's
// raw side reads each product's free lines by the last statement (no limit) and inserts them.
#include "BenchFolder.h"
#include "FirstScreen.h"
#include "PaintedFloor.h"
#include "RawSqlite.h"
#include "SideBySide.h"

#include "lib/AppState.h"
#include "lib/CollectDocIds.h"
#include "lib/ReportConnections.h"
#include "platform/sys/Allocator.h"
#include "platform/report/ShippedTemplates.h"
#include "reports/stockledger/StockCommon.h"
#include "reports/stockledger/StockLedgerBuild.h"
#include "reports/stockledger/StockLedgerFill.h"
#include "reports/stockledger/StockTree.h"
#include "reports/RegisterForms.h"
#include "reports/stockledger/RptStockLedger.h"
#include "shell/frame/FormRegistry.h"
#include "platform/ui/PaintThreads.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <random>
#include <sqlite3.h>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace {

using namespace bench;

constexpr int kProducts = 2000, kBusyProducts = 20, kSubGroups = 40, kMainGroups = 8, kParties = 200,
              kFirstParty = 31, kLines = 10;
const QDate kFrom(2010, 4, 1), kTo(2011, 3, 31), kStart(2010, 10, 1);
// The sub groups of main group 1, as its node ticked gives them.
const std::vector<std::int32_t> kMainGroupOne{1, 2, 3, 4, 5};

void Masters(const QString& master)
{
    sqlite3* db = Open(master);
    Exec(db, "BEGIN");
    Accounts(db, kFirstParty, kParties, "PARTY", 4);
    ProductGroups(db, kMainGroups, kSubGroups);
    Exec(db, "insert or replace into GdnMst (GdnId, NewId, GdnName, LocId) values (1, 1, 'MAIN', 1), (2, 1, 'STORE2', 1)");
    Exec(db, "insert or replace into UnitMst (UnitId, UnitName, UnitSName) values (1, 'STRIP', 'STRIP')");
    sqlite3_stmt* prd = Prepare(db, "insert into PrdMst (PrdId, NewId, PrdName, PrdCode, PrdGrpId, PrdUnit1Id) "
                                    "values (?, 1, ?, ?, ?, 1)");
    for (int id = 1; id <= kProducts; ++id) {
        sqlite3_bind_int(prd, 1, id);
        sqlite3_bind_text(prd, 2, ("PRODUCT " + std::to_string(id)).c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(prd, 3, ("P" + std::to_string(id)).c_str(), -1, SQLITE_TRANSIENT);
        // Products are spread over the sub groups in turn, so a main group holds busy ones too.
        sqlite3_bind_int(prd, 4, (id - 1) % kSubGroups + 1);
        StepDone(prd);
    }
    sqlite3_finalize(prd);
    Exec(db, "COMMIT");
    sqlite3_close(db);
}

void Year(const QString& year, int lines)
{
    sqlite3* db = Open(year);
    Exec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN");
    const auto indexes = DropIndexes(db, "'SF1', 'SF2', 'OpStk', 'SP', 'SPDet'");
    sqlite3_stmt* op = Prepare(db, "insert into OpStk (OpStkId, NewId, OldId, GdnId, LocId, DocId, SrNo, PrdId, Qty, UnitId, "
                                   "Rate, BasQty, BasRate, CostId) values (?, 1, 1, 1, 1, 84, 1, ?, 500, 1, 6, 500, 6, 0)");
    for (int p = 1; p <= kProducts; ++p) {
        BindInts(op, {p, p});
        StepDone(op);
    }
    sqlite3_finalize(op);
    sqlite3_stmt* sf1 = Prepare(db, "insert into SF1 (SF1Id, DocPrefix, DocNo, NewId, OldId, LocId, GdnId, CostId, DocId, "
                                    "DocDate, PartyId) values (?, ?, ?, 1, 1, 1, 1, 0, ?, ?, ?)");
    sqlite3_stmt* sf2 = Prepare(db, "insert into SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty, UnitId, Rate, BasQty, BasRate, PGdnId) "
                                    "values (?, ?, ?, ?, ?, 1, ?, ?, ?, ?)");
    sqlite3_stmt* sp = Prepare(db, "insert into SP (SPId, DocPref, DocNo, NewId, OldId, LocId, GdnId, DocId, DocDate, Act1Id) "
                                   "values (?, ?, ?, 1, 1, 1, 1, ?, ?, ?)");
    sqlite3_stmt* spDet = Prepare(db, "insert into SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate, BasQty, BasRate, "
                                      "PGdnId, Qty1) values (?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?)");
    std::mt19937 rnd(20101001);
    std::mt19937 freeRnd(20101002);   // its own, so the stock lines stay as they were
    std::uniform_int_distribution<int> percent(0, 99), busy(1, kBusyProducts), other(kBusyProducts + 1, kProducts),
        party(kFirstParty, kFirstParty + kParties - 1), qty(1, 20), rate(0, 2);
    std::uniform_real_distribution<double> unit(0, 1);
    const int docs = lines / kLines;
    const int days = int(kFrom.daysTo(kTo)) + 1;
    int line = 0;
    for (int d = 1; d <= docs; ++d) {
        const int day = VoucherDay(d, docs, days);
        const std::string date = kFrom.addDays(day).toString(Qt::ISODate).toStdString();
        const int kind = percent(rnd);
        const int docId = kind < 60 ? 93 : kind < 80 ? 210 : kind < 95 ? 92 : 96;
        const bool in = docId == 92 || docId == 96;
        const char* prefix = docId == 93 ? "S" : docId == 210 ? "R" : docId == 92 ? "P" : "SR";
        const int who = party(rnd);
        // The stock voucher and the trade document take the same values.
        for (sqlite3_stmt* st : {sf1, sp}) {
            sqlite3_bind_int(st, 1, d);
            sqlite3_bind_text(st, 2, prefix, -1, SQLITE_STATIC);
            sqlite3_bind_int(st, 3, d);
            sqlite3_bind_int(st, 4, docId);
            sqlite3_bind_text(st, 5, date.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 6, who);
            StepDone(st);
        }
        for (int sr = 1; sr <= kLines; ++sr) {
            const int prd = percent(rnd) < 20 ? busy(rnd) : other(rnd);
            const double q = qty(rnd), r = in ? 5 + rate(rnd) : 9;
            const int gdn = unit(rnd) < 0.9 ? 1 : 2;
            const double free = (docId == 92 || docId == 93) && freeRnd() % 4 == 0 ? 1 + std::floor(q / 10) : 0;
            ++line;
            sqlite3_bind_double(spDet, 10, free);
            for (sqlite3_stmt* st : {sf2, spDet})
                StepLine(st, {line, d, sr, prd}, q, r, gdn);
        }
    }
    for (sqlite3_stmt* st : {sf1, sf2, sp, spDet})
        sqlite3_finalize(st);
    CreateIndexes(db, indexes);
    Exec(db, "COMMIT; ANALYZE");
    sqlite3_close(db);
}

// The same work in plain code over plain SQLite: the year and master read, the rows written
// into a work file of its own.
class Raw {
public:
    Raw(const QString& year, const QString& master, const QString& work)
    {
        db_ = Open(year, SQLITE_OPEN_READWRITE);
        // The year read with the report connection's page cache, as the program reads it.
        Exec(db_, "PRAGMA cache_size = -" + std::to_string(lib::kReportPageCacheKiB));
        Exec(db_, "ATTACH '" + master.toStdString() + "' AS m");
        Exec(db_, "ATTACH '" + work.toStdString() + "' AS w");
        ProgramPageCache(db_, "m");
        ProgramPageCache(db_, "w");
        HoldScratchRuns(db_);   // the run's tables, as the program's work connection holds them
        opening_ = Prepare(db_, "SELECT (SELECT COALESCE(SUM(BasQty), 0) FROM OpStk WHERE PrdId = ?1 AND NewId = 1 AND "
                                "OldId = 1 AND LocId = 1) + (SELECT COALESCE(SUM(CASE WHEN f.DocId IN (92, 96, 147) "
                                "THEN s.BasQty WHEN f.DocId IN (93, 210) THEN -s.BasQty ELSE 0 END), 0) FROM SF2 s "
                                "JOIN SF1 f ON f.SF1Id = s.SF1Id WHERE s.PrdId = ?1 AND f.NewId = 1 AND f.OldId = 1 "
                                "AND f.LocId = 1 AND (f.DocId = 147 OR f.DocDate < ?2))");
        rate_ = Prepare(db_, "SELECT BasRate FROM OpStk WHERE DocId IN (84, 85, 98, 99) AND NewId = 1 AND OldId = 1 AND "
                             "PrdId = ? ORDER BY OpStkId LIMIT 1");
        // A whole run's lines name their party by key, the names read once a run into a map
        // (as the program's run reads them); a first screen's few lines join the names.
        parties_ = Prepare(db_, "SELECT ActId, COALESCE(ActName, '') FROM m.ActMst");
        lines_ = Prepare(db_, "SELECT f.SF1Id, f.DocDate, COALESCE(f.DocPrefix, '') || ' ' || f.DocNo, f.DocId, "
                              "f.PartyId, s.BasQty, s.BasRate FROM SF2 s JOIN SF1 f ON f.SF1Id = s.SF1Id "
                              "WHERE s.PrdId = ? AND f.NewId = 1 AND "
                              "f.OldId = 1 AND f.DocDate >= ? AND f.DocDate < ? AND f.LocId = 1 "
                              "ORDER BY f.DocDate, f.SF1Id, s.SF2Id");
        runFreeLines_ = Prepare(db_, "SELECT f.SPId, f.DocDate, COALESCE(f.DocPref, '') || f.DocNo, f.DocId, "
                                     "f.Act1Id, s.Qty1, s.Rate FROM SPDet s JOIN SP f ON f.SPId = s.SPId "
                                     "WHERE s.PrdId = ? AND f.NewId = 1 AND "
                                     "f.OldId = 1 AND f.DocDate >= ? AND f.DocDate < ? AND f.LocId = 1 AND s.Qty1 > 0 "
                                     "ORDER BY f.DocDate, f.SPId, s.SPDetId");
        firstLines_ = Prepare(db_, "SELECT f.SF1Id, f.DocDate, COALESCE(f.DocPrefix, '') || ' ' || f.DocNo, f.DocId, "
                                   "COALESCE(a.ActName, ''), s.BasQty, s.BasRate FROM SF1 f CROSS JOIN SF2 s ON "
                                   "s.SF1Id = f.SF1Id AND s.PrdId = ? LEFT JOIN m.ActMst a ON a.ActId = f.PartyId "
                                   "WHERE f.NewId = 1 AND f.OldId = 1 AND f.DocDate >= ? AND f.DocDate < ? AND "
                                   "f.LocId = 1 ORDER BY f.DocDate, f.SF1Id, s.SF2Id LIMIT " +
                                       std::to_string(bench::kFirstScreenLines));
        nextLines_ = Prepare(db_, "SELECT f.SF1Id, f.DocDate, COALESCE(f.DocPrefix, '') || ' ' || f.DocNo, f.DocId, "
                                  "COALESCE(a.ActName, ''), s.BasQty, s.BasRate FROM SF1 f CROSS JOIN SF2 s ON "
                                  "s.SF1Id = f.SF1Id AND s.PrdId = ? LEFT JOIN m.ActMst a ON a.ActId = f.PartyId "
                                  "WHERE f.NewId = 1 AND f.OldId = 1 AND f.DocDate >= ? AND f.DocDate < ? AND "
                                  "f.LocId = 1 ORDER BY f.DocDate, f.SF1Id, s.SF2Id LIMIT ?");
        listOrder_ = Prepare(db_, "SELECT p.PrdId FROM m.PrdMst p LEFT JOIN m.PrdGrpMst g ON g.PrdGrpId = p.PrdGrpId "
                                  "LEFT JOIN m.PrdGrpMn n ON n.PrdGrpMnId = g.PrdGrpMnId WHERE p.NewId = 1 AND "
                                  "p.PrdGrpId IN (1, 2, 3, 4, 5) ORDER BY UPPER(TRIM(n.PrdGrpMnName)), "
                                  "UPPER(TRIM(g.PrdGrpName)), UPPER(TRIM(p.PrdName)), p.PrdId");
        freeLines_ = Prepare(db_, "SELECT f.SPId, f.DocDate, COALESCE(f.DocPref, '') || f.DocNo, f.DocId, "
                                  "COALESCE(a.ActName, ''), s.Qty1, s.Rate FROM SPDet s JOIN SP f ON f.SPId = s.SPId "
                                  "LEFT JOIN m.ActMst a ON a.ActId = f.Act1Id WHERE s.PrdId = ? AND f.NewId = 1 AND "
                                  "f.OldId = 1 AND f.DocDate >= ? AND f.DocDate < ? AND f.LocId = 1 AND s.Qty1 > 0 "
                                  "ORDER BY f.DocDate, f.SPId, s.SPDetId LIMIT ?");
        product_ = Prepare(db_, "SELECT p.PrdName, g.PrdGrpName, n.PrdGrpMnName FROM m.PrdMst p LEFT JOIN m.PrdGrpMst g "
                                "ON g.PrdGrpId = p.PrdGrpId LEFT JOIN m.PrdGrpMn n ON n.PrdGrpMnId = g.PrdGrpMnId "
                                "WHERE p.PrdId = ?");
        delete_ = Prepare(db_, "DELETE FROM temp.StkLdgr WHERE SLId = ?");
        deleteLots_ = Prepare(db_, "DELETE FROM temp.TempStkRate WHERE SLId = ?");
        insert_ = Prepare(db_, "INSERT INTO temp.StkLdgr (SLId, TempId, PrdId, PrdName, PrdSubGrp, PrdMnGrp, DocDate, DocNo, "
                               "DocType, PartyName, OpQty, RctQty, IsuQty, ClStk, Rate, TrnId, DocId, MdlId, DocUnitId, Unit) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 1, 'STRIP')");
        lot_ = Prepare(db_, "INSERT INTO temp.TempStkRate (SLId, TempId, SeqNo, BalQty, Rate) VALUES (?, ?, ?, ?, ?)");
    }
    ~Raw()
    {
        for (sqlite3_stmt* st : {parties_, runFreeLines_, opening_, rate_, lines_, firstLines_, nextLines_, listOrder_, freeLines_, product_, delete_,
                                 deleteLots_, insert_, lot_})
            sqlite3_finalize(st);
        sqlite3_close(db_);
    }
    bench::GlyphPage page_;

    // The first screen of a product's ledger: its opening and its first lines, nothing
    // written. The lines read, the opening among them, at most kFirstScreenLines.
    double FirstScreen(int p)
    {
        const double opening = FirstOpening(p);
        return std::min<double>(opening + ReadAllRows(firstLines_), bench::kFirstScreenLines);
    }
    // The painted floor of that first screen: the opening sum, and the first lines drawn once
    // as a bare page (bench::GlyphPage) in the ledger's columns (date, number, party, quantity,
    // rate), the opening's line among them.
    double FirstPage(int p)
    {
        const double opening = FirstOpening(p);
        return std::min<double>(opening + page_.Paint(firstLines_, {1, 2, 4, 5, 6}), bench::kFirstScreenLines);
    }
    // A first screen's opening sum read (1 when the product has an opening line, else 0), with
    // the opening's rate and the product's names, and its first lines' statement bound.
    double FirstOpening(int p)
    {
        sqlite3_bind_int(opening_, 1, p);
        sqlite3_bind_text(opening_, 2, "2010-10-01", -1, SQLITE_STATIC);
        const double opening = StepDouble(opening_) != 0 ? 1 : 0;
        // The opening row's rate, and the product's names for the heading, as the first
        // screen shows them.
        if (opening != 0) {
            sqlite3_bind_int(rate_, 1, p);
            StepDouble(rate_);
        }
        ProductNames(p);
        sqlite3_bind_int(firstLines_, 1, p);
        sqlite3_bind_text(firstLines_, 2, "2010-10-01", -1, SQLITE_STATIC);
        sqlite3_bind_text(firstLines_, 3, "2011-04-01", -1, SQLITE_STATIC);
        return opening;
    }

    // The first screen of the tree (free: of the free quantity) over main group 1: its
    // products in the list's order, each one's opening and next lines (free lines) until a
    // screen's lines are read, nothing written. The lines read, at most kFirstScreenLines.
    double TreeFirstScreen(bool free)
    {
        int lines = 0;
        while (lines < bench::kFirstScreenLines && sqlite3_step(listOrder_) == SQLITE_ROW) {
            const int p = sqlite3_column_int(listOrder_, 0);
            if (!free) {
                sqlite3_bind_int(opening_, 1, p);
                sqlite3_bind_text(opening_, 2, "2010-10-01", -1, SQLITE_STATIC);
                if (StepDouble(opening_) != 0)
                    ++lines;
            }
            sqlite3_stmt* st = free ? freeLines_ : nextLines_;
            sqlite3_bind_int(st, 1, p);
            sqlite3_bind_text(st, 2, "2010-10-01", -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 3, "2011-04-01", -1, SQLITE_STATIC);
            sqlite3_bind_int(st, 4, std::max(0, bench::kFirstScreenLines - lines));
            lines += int(ReadAllRows(st));
        }
        sqlite3_reset(listOrder_);
        return std::min(lines, bench::kFirstScreenLines);
    }

    // Deletes the run written last, untimed before a pair's run: the floor's first screens
    // write nothing, so the twin's run written last is another pair's whole run, where the
    // program's is the first screen's short one (a whole run of a tree, deleted by the next
    // call, is most of the free-quantity ledger's time on the bigger year). Within a pair's
    // run each call still deletes the one before, as the program's call deletes its own.
    void DropLastRun()
    {
        BeginOneFileWrite(db_);
        for (sqlite3_stmt* st : {delete_, deleteLots_}) {
            sqlite3_bind_int64(st, 1, key_);
            StepDone(st);
        }
        Exec(db_, "COMMIT");
    }

    // The free-quantity ledgers of the products in one run, each balance from 0. The rows
    // written.
    double RunFree(const std::vector<int>& products)
    {
        BeginOneFileWrite(db_);
        sqlite3_bind_int64(delete_, 1, key_);
        StepDone(delete_);
        ++key_;
        std::int64_t tempId = 0;
        const auto parties = Parties();
        for (int p : products) {
            const auto [name, sub, mn] = ProductNames(p);
            double balance = 0;
            sqlite3_bind_int(runFreeLines_, 1, p);
            sqlite3_bind_text(runFreeLines_, 2, "2010-10-01", -1, SQLITE_STATIC);
            sqlite3_bind_text(runFreeLines_, 3, "2011-04-01", -1, SQLITE_STATIC);
            while (sqlite3_step(runFreeLines_) == SQLITE_ROW) {
                const int docId = sqlite3_column_int(runFreeLines_, 3);
                const bool in = docId == 92 || docId == 96;
                const double q = sqlite3_column_double(runFreeLines_, 5);
                balance += in ? q : -q;
                BindRow(++tempId, p, name, sub, mn, reinterpret_cast<const char*>(sqlite3_column_text(runFreeLines_, 1)),
                        reinterpret_cast<const char*>(sqlite3_column_text(runFreeLines_, 2)),
                        docId == 92 ? "PURC" : docId == 96 ? "SLRT" : "SALE",
                        Party(parties, runFreeLines_, 4), 0, in ? q : 0, in ? 0 : q,
                        balance, sqlite3_column_double(runFreeLines_, 6), sqlite3_column_int64(runFreeLines_, 0), docId);
                StepDone(insert_);
            }
            sqlite3_reset(runFreeLines_);
        }
        Exec(db_, "COMMIT");
        return double(tempId);
    }

    // The ledgers of the products in one run; fifo: the lots after each row too. The rows
    // (and lots) written.
    double Run(const std::vector<int>& products, bool fifo)
    {
        BeginOneFileWrite(db_);
        for (sqlite3_stmt* st : {delete_, deleteLots_}) {
            sqlite3_bind_int64(st, 1, key_);
            StepDone(st);
        }
        ++key_;
        std::int64_t tempId = 0;
        double written = 0;
        const auto parties = Parties();
        for (int p : products) {
            const auto [name, sub, mn] = ProductNames(p);
            sqlite3_bind_int(opening_, 1, p);
            sqlite3_bind_text(opening_, 2, "2010-10-01", -1, SQLITE_STATIC);
            const double opening = StepDouble(opening_);
            sqlite3_bind_int(rate_, 1, p);
            const double openRate = StepDouble(rate_);
            std::vector<std::pair<double, double>> lots;
            double balance = opening;
            const auto row = [&](std::int64_t trn, const char* date, const char* no, const char* type, const char* party,
                                 double rct, double isu, double rate, int docId) {
                BindRow(++tempId, p, name, sub, mn, date, no, type, party, opening, rct, isu, balance, rate, trn, docId);
                StepDone(insert_);
                ++written;
                if (!fifo)
                    return;
                int seq = 0;
                for (const auto& [q, r] : lots) {
                    sqlite3_bind_int64(lot_, 1, key_);
                    sqlite3_bind_int64(lot_, 2, tempId);
                    sqlite3_bind_int(lot_, 3, ++seq);
                    sqlite3_bind_double(lot_, 4, q);
                    sqlite3_bind_double(lot_, 5, r);
                    StepDone(lot_);
                    ++written;
                }
            };
            if (opening != 0) {
                lots.push_back({opening, openRate});
                row(-1, "2010-10-01", "", "OPST", "Opening Stock", 0, 0, openRate, 0);
            }
            sqlite3_bind_int(lines_, 1, p);
            sqlite3_bind_text(lines_, 2, "2010-10-01", -1, SQLITE_STATIC);
            sqlite3_bind_text(lines_, 3, "2011-04-01", -1, SQLITE_STATIC);
            while (sqlite3_step(lines_) == SQLITE_ROW) {
                const int docId = sqlite3_column_int(lines_, 3);
                const bool in = docId == 92 || docId == 96;
                const double q = sqlite3_column_double(lines_, 5), r = sqlite3_column_double(lines_, 6);
                balance += in ? q : -q;
                if (fifo)
                    in ? Receive(lots, q, r) : Issue(lots, q, r);
                row(sqlite3_column_int64(lines_, 0), reinterpret_cast<const char*>(sqlite3_column_text(lines_, 1)),
                    reinterpret_cast<const char*>(sqlite3_column_text(lines_, 2)),
                    docId == 92 ? "PURC" : docId == 96 ? "SLRT" : "SALE",
                    Party(parties, lines_, 4), in ? q : 0, in ? 0 : q, r, docId);
            }
            sqlite3_reset(lines_);
        }
        Exec(db_, "COMMIT");
        return written;
    }

private:
    // Every account's name by key, as a run reads them once.
    std::unordered_map<int, std::string> Parties()
    {
        std::unordered_map<int, std::string> names;
        while (sqlite3_step(parties_) == SQLITE_ROW)
            names.emplace(sqlite3_column_int(parties_, 0), reinterpret_cast<const char*>(sqlite3_column_text(parties_, 1)));
        sqlite3_reset(parties_);
        return names;
    }
    // The name of the party in the column (empty without one).
    static const char* Party(const std::unordered_map<int, std::string>& names, sqlite3_stmt* st, int col)
    {
        if (sqlite3_column_type(st, col) == SQLITE_NULL)
            return "";
        const auto it = names.find(sqlite3_column_int(st, col));
        return it == names.end() ? "" : it->second.c_str();
    }
    // The product's name, sub group and main group.
    std::tuple<std::string, std::string, std::string> ProductNames(int p)
    {
        sqlite3_bind_int(product_, 1, p);
        sqlite3_step(product_);
        const auto text = [this](int c) { return std::string(reinterpret_cast<const char*>(sqlite3_column_text(product_, c))); };
        std::tuple<std::string, std::string, std::string> names{text(0), text(1), text(2)};
        sqlite3_reset(product_);
        return names;
    }
    static void Receive(std::vector<std::pair<double, double>>& lots, double q, double r)
    {
        for (auto& lot : lots)
            if (std::llround(lot.second * 100) == std::llround(r * 100)) {
                lot.first += q;
                std::erase_if(lots, [](const auto& l) { return l.first == 0; });
                return;
            }
        lots.push_back({q, r});
    }
    static void Issue(std::vector<std::pair<double, double>>& lots, double q, double r)
    {
        for (auto& lot : lots) {
            if (q <= 0)
                break;
            const double take = q > lot.first ? lot.first : q;
            lot.first -= take;
            q -= take;
        }
        std::erase_if(lots, [](const auto& l) { return l.first == 0; });
        if (q > 0)
            lots.push_back({-q, r});
    }
    void BindRow(std::int64_t tempId, int p, const std::string& name, const std::string& sub, const std::string& mn,
                 const char* date, const char* no, const char* type, const char* party, double opening, double rct,
                 double isu, double balance, double rate, std::int64_t trn, int docId)
    {
        sqlite3_bind_int64(insert_, 1, key_);
        sqlite3_bind_int64(insert_, 2, tempId);
        sqlite3_bind_int(insert_, 3, p);
        sqlite3_bind_text(insert_, 4, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert_, 5, sub.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert_, 6, mn.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert_, 7, date, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert_, 8, no, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert_, 9, type, -1, SQLITE_STATIC);
        sqlite3_bind_text(insert_, 10, party, -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(insert_, 11, opening);
        sqlite3_bind_double(insert_, 12, rct);
        sqlite3_bind_double(insert_, 13, isu);
        sqlite3_bind_double(insert_, 14, balance);
        sqlite3_bind_double(insert_, 15, rate);
        sqlite3_bind_int64(insert_, 16, trn);
        sqlite3_bind_int(insert_, 17, docId);
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt *parties_ = nullptr, *runFreeLines_ = nullptr;
    sqlite3_stmt *opening_ = nullptr, *rate_ = nullptr, *lines_ = nullptr, *firstLines_ = nullptr, *nextLines_ = nullptr,
                 *listOrder_ = nullptr, *freeLines_ = nullptr, *product_ = nullptr, *delete_ = nullptr,
                 *deleteLots_ = nullptr, *insert_ = nullptr, *lot_ = nullptr;
    std::int64_t key_ = 1000000;
};

std::vector<int> MainGroupProducts(int mainGroup)
{
    std::vector<int> ids;
    const int perMain = kSubGroups / kMainGroups;
    for (int p = 1; p <= kProducts; ++p)
        if (((p - 1) % kSubGroups) / perMain + 1 == mainGroup)
            ids.push_back(p);
    return ids;
}

} // namespace

int main(int argc, char** argv)
{
    Q_INIT_RESOURCE(stockledger_reports);
    sys::KeepFreedMemory();
    QApplication app(argc, argv);   // the report's layout measures text; the preview is a widget
    ui::PaintOnOneThread();   // as the program paints
    QTemporaryDir dir;
    const QString folder = bench::StartBenchYear(dir, kFrom, kTo);
    lib::AppState& s = App::state();
    const auto [small, big] = bench::MakeTwoYears(folder, Masters, Year, "stock-voucher lines");
    const QString work = bench::OpenStockReportFiles(folder);

    using namespace stockledger;
    std::int64_t key = 0;
    // The program's run as Ok with a printer or a file makes it: the names read once, the
    // rows written under a new key by the run's fill, whole (the tree's over the products of
    // the ticked sub groups, in the list's order; with `fifo` the free-quantity ledger's).
    const StockScope scope = ScopeOf(kStart, kTo, 0, 0);
    auto program = [&](const QString& file, const std::vector<int>& products, bool fifo) {
        bench::UseYear(file);
        if (products.size() == 1) {
            const Product p = *ReadProduct(s.cnMaster, products.front());
            StkLdgrFill fill(s.cnDataWork, RunNames::Read(s.cnDatSet, s.cnMaster, s.intNewId), [&](const RunNames& names) {
                return fifo ? FifoLedgerCursor(lib::ReportYear(), scope, p, names)
                            : ProductLedgerCursor(lib::ReportYear(), scope, p, names, false);
            }, key);
            fill.Start(true);
            key = fill.Key();
            const std::int64_t lots =
                fifo ? s.cnDataWork.OpenRecordset(QStringLiteral("Select count(*) from TempStkRate where SLId = ?"), {key})[0].toInt()
                     : 0;
            return double(fill.Written() + lots);
        }
        StkLdgrFill fill(s.cnDataWork, RunNames::Read(s.cnDatSet, s.cnMaster, s.intNewId), [&](const RunNames& names) {
            std::vector<Product> ps = ProductsOfGroups(s.cnMaster, s.intNewId, kMainGroupOne);
            return fifo ? FreeQtyTreeCursor(lib::ReportYear(), scope, std::move(ps), names)
                        : TreeLedgerCursor(lib::ReportYear(), scope, std::move(ps), names);
        }, key);
        fill.Start(true);
        key = fill.Key();
        return double(fill.Written());
    };
    // Ok to "Screen" of the tree (free: of the free-quantity ledger) over main group 1: the run
    // begun (its first part written under a new key), the list window made and its first page
    // read into it. The lines of the first screen, at most kFirstScreenLines.
    auto treeFirstScreen = [&](const QString& file, bool free) {
        bench::UseYear(file);
        auto fill = std::make_unique<StkLdgrFill>(
            s.cnDataWork, RunNames::Read(s.cnDatSet, s.cnMaster, s.intNewId),
            [&](const RunNames& names) {
                std::vector<Product> ps = ProductsOfGroups(s.cnMaster, s.intNewId, kMainGroupOne);
                return free ? FreeQtyTreeCursor(lib::ReportYear(), scope, std::move(ps), names)
                            : TreeLedgerCursor(lib::ReportYear(), scope, std::move(ps), names);
            },
            key);
        fill->Start(false);
        key = fill->Key();
        LedgerList list("LVWStkLdg", "Ledger", !free);
        list.Feed(LedgerListHeading(kStart, kTo, QStringLiteral("dd/MM/yyyy"), 0, QString()), key,
                  QStringLiteral("dd/MM/yyyy"), QStringLiteral("(InsertStockRecords)"));
        int lines = 0;
        const QAbstractItemModel* m = list.lvwLedger->model();
        for (int i = 0; i < m->rowCount() && lines < bench::kFirstScreenLines; ++i)
            if (!m->index(i, 2).data().toString().trimmed().isEmpty())
                ++lines;
        return double(lines);
    };
    // Ok to "Screen" of the stock ledger: the product's run begun (its opening and first part
    // written under a new key), its report previewed, reading the run on as it needs rows.
    auto firstScreen = [&](const QString& file, int p) {
        bench::UseYear(file);
        const Product prd = *ReadProduct(s.cnMaster, p);
        auto fill = std::make_shared<StkLdgrFill>(s.cnDataWork, RunNames::Read(s.cnDatSet, s.cnMaster, s.intNewId),
                                                  [&](const RunNames& names) {
                                                      return ProductLedgerCursor(lib::ReportYear(), scope, prd, names, false);
                                                  },
                                                  key, StkLdgrFill::kFirstReportPart);
        fill->Start(false);
        key = fill->Key();
        report::Request rq = report::ShippedRequest(QStringLiteral(":/reports/stockledger"), QStringLiteral("RptStkLdgr"));
        rq.filter.Where(QStringLiteral("SLId"), report::Op::Equal, qlonglong(key));
        rq.formulas.Set(QStringLiteral("DateValues"), DateValuesText(kStart, kTo, 0, QStringLiteral("All")));
        rq.growing = report::GrowingRun{QStringLiteral("TempId"), [&fill] {
                                            if (fill->Whole())
                                                return false;
                                            fill->Step();
                                            return true;
                                        }};
        return bench::PreviewFirstScreen(rq, lib::ReportConnections());
    };
    Raw rawSmall(small, s.strMasterPath, folder + QStringLiteral("/RawWork.mdb"));
    Raw rawBig(big, s.strMasterPath, folder + QStringLiteral("/RawWork.mdb"));
    const std::vector<int> busiest{1, 2, 3, 4, 5};
    const std::vector<int> mainGroup = MainGroupProducts(1);

    bench::SideBySide table(bench::Clock::Cpu);
    for (const auto& [label, file, raw] : {std::tuple{"100k", small, &rawSmall}, std::tuple{"1M", big, &rawBig}}) {
        if (bench::CheckRun() && std::string(label) == "1M")
            continue;
        const QString y = file;
        Raw* r = raw;
        table.Add(std::string("one product's ledger, five busiest, ") + label,
                  [&program, y, &busiest] {
                      double rows = 0;
                      for (int p : busiest)
                          rows += program(y, {p}, false);
                      return rows;
                  },
                  [r, &busiest] {
                      double rows = 0;
                      for (int p : busiest)
                          rows += r->Run({p}, false);
                      return rows;
                  },
                  0, [r] { r->DropLastRun(); });
        table.Add(std::string("first screen, busiest product, ") + label,
                  [&firstScreen, y] { return firstScreen(y, 1); }, [r] { return r->FirstScreen(1); });
        table.Add(std::string("tree, one main group, ") + label, [&program, y, &mainGroup] { return program(y, mainGroup, false); },
                  [r, &mainGroup] { return r->Run(mainGroup, false); }, 0, [r] { r->DropLastRun(); });
        table.Add(std::string("tree's first screen, one main group, ") + label,
                  [&treeFirstScreen, y] { return treeFirstScreen(y, false); }, [r] { return r->TreeFirstScreen(false); });
        table.Add(std::string("free quantity, one main group, ") + label,
                  [&program, y, &mainGroup] { return program(y, mainGroup, true); },
                  [r, &mainGroup] { return r->RunFree(mainGroup); }, 0, [r] { r->DropLastRun(); });
        table.Add(std::string("free quantity's first screen, one main group, ") + label,
                  [&treeFirstScreen, y] { return treeFirstScreen(y, true); }, [r] { return r->TreeFirstScreen(true); });
        table.Add(std::string("FIFO, busiest product, ") + label, [&program, y] { return program(y, {1}, true); },
                  [r] { return r->Run({1}, true); }, 0, [r] { r->DropLastRun(); });
    }
    // The busiest product's first screen through the criteria window (RptStockLedger opened
    // once and filled as the clerk fills it: the product by its code, the period), Ok to
    // "Screen" and the preview painted (bench::CriteriaFirstScreen), beside the painted floor:
    // the floor's statements above and the lines drawn once (Raw::FirstPage). The preview is
    // closed after each call, untimed.
    reports::RegisterForms(shell::FormRegistry::global());
    auto* ledgerWindow = qobject_cast<stockledger::RptStockLedger*>(
        shell::FormRegistry::global().Open(shell::OpenRequest(QStringLiteral("RptStockLedger"))));
    for (const auto& [label, file, raw] : {std::tuple{"100k", small, &rawSmall}, std::tuple{"1M", big, &rawBig}}) {
        if (bench::CheckRun() && std::string(label) == "1M")
            continue;
        const QString y = file;
        Raw* r = raw;
        // Before each run, untimed: the year open and the window filled, as the clerk has them
        // before Ok.
        table.Add(std::string("window first screen and its page, busiest product, ") + label,
                  [ledgerWindow] { return bench::CriteriaFirstScreen(*ledgerWindow); }, [r] { return r->FirstPage(1); },
                  0,
                  [ledgerWindow, y] {
                      bench::UseYear(y);
                      ledgerWindow->product->txtPrdId->setText(QStringLiteral("P1"));
                      ledgerWindow->product->txtPrdId_Validate();
                      ledgerWindow->DTPFrDt->setDate(kStart);
                      ledgerWindow->DTPToDt->setDate(kTo);
                  });
        table.AfterEachCall([ledgerWindow] { bench::ClosePreview(*ledgerWindow); });
    }
    const auto medians = table.Run(argc, argv);
    if (bench::CheckRun())
        return 0;
    for (const char* what : {"one product's ledger, five busiest, ", "first screen, busiest product, ", "tree, one main group, ",
                             "tree's first screen, one main group, ", "free quantity, one main group, ",
                             "free quantity's first screen, one main group, ", "FIFO, busiest product, ",
                             "window first screen and its page, busiest product, "}) {
        const bench::Medians a = medians.at(std::string(what) + "100k"), b = medians.at(std::string(what) + "1M");
        std::printf("%sgrowth 100k -> 1M: layer %.2f, raw %.2f; layer/raw at 1M %.2f\n", what, b.layer / a.layer,
                    b.raw / a.raw, b.ratio);
    }
    s.CloseAll();
    return 0;
}
