// The account carry of the year-end beside raw SQLite doing the same work, in CPU time:
// - into an empty next year: the closing balance of every account and cost centre written as
//   the next year's opening rows, with account 13 balancing each cost centre;
// - a second, unchanged run;
// on years of 100,000 and of 1,000,000 postings skewed over 5,000 parties and 2 cost centres.
// The raw side does the carry's own work on the C API with std containers (RawAccountCarry):
// at both sizes it beats the grouped INSERT ... SELECT of the balances, the engine's grouping
// of every posting costing more than summing them into a table by account and cost centre. It
// reads the carried accounts and the cost centres from the master, the opening rows once, each
// voucher of the year once (SELECT File1Id, ActId, CostId, ActEffect, DocAmt FROM File1: its
// own posting summed, its cost centre kept by its key) and every voucher line once in the order
// stored (SELECT File1Id, ActId, ActEffect, Amt FROM File2) summed under its voucher's cost
// centre; then in one transaction of the next year alone (a deferred BEGIN, so the commit is
// one file's as the program's is) it reads the next year's rows once and writes each account
// and cost centre: new rows by a multi-row INSERT Or Fail prepared once (RowsInserter), others
// by one prepared UPDATE (DELETE), a row that holds its amount left as it is (the second run
// writes nothing), and each cost centre's balancing row.
// The result compared is the sum of the absolute amounts of the next year's rows.
// The unadjusted bills the same way: 100,000 bill-wise items of the year's receipts, a third
// of them partly adjusted by another receipt, carried into an empty next year (raw SQLite:
// INSERT ... SELECT of the pending amounts, every pending item one new row) and again
// unchanged (raw SQLite: the open year's adjustments and items read once as stored, each item's
// document checked in the same read to be there still, by an EXISTS on its type-and-number
// index, then the next year's items and adjustments read once, their documents found among
// those answers, and each pending amount compared in memory with what the next year holds:
// RawBillsCompare).
// The stock of products without batches and the stock of batches the same way: as many stock
// lines as postings, in purchases and sales of 10 lines each over 20,000 products without
// batches and 4,000 with 5 batches each (20,000 batches, spread expiries, the newest busy), 3
// godowns, carried into an empty next year and again unchanged. Here too the raw side does the
// carry's own algorithm on the C API with std containers, which at both sizes beats the best
// grouped INSERT ... SELECT (measured: the in-memory look-ups over some 60,000 product, batch
// and godown cells cost less than the engine's grouping, and the second run compares in
// memory what a grouped statement compares by joining the next year's rows):
// - products without batches (RawStockCarry): the godowns and products read from the master in
//   their order; the opening rows once (each product's first opening rate kept as they pass);
//   each voucher of the year once (what it adds of its lines: 1, -1 or 0); every stock line
//   once in the order stored (SELECT SF1Id, PGdnId, PrdId, BasQty FROM SF2) summed into a table
//   by godown and product; the year's purchase lines once through SP's (NewId, OldId, DocId,
//   DocNo) index, each product and godown's latest line kept as they pass (nothing sorted);
// - batches (RawBatchCarry): the godowns, the products with batches and the year's batches in
//   their order; each batch and godown's closing balance read where the program reads it, from
//   the year's kept running balances (BatchBal, less any movement after the year's end); the
//   purchase lines once as above, each product's latest type-92 line (its tax) kept in the same
//   pass; each batch and godown's first inward movement kept as the year's inward movements are
//   read once, and for a batch without one in a godown the rates it carries from any godown (its
//   latest inward movement up to the year's end, else its first) kept as the inward movements of
//   every godown are read once, each rate per base unit;
// then, in one transaction of the next year alone (a deferred BEGIN), the next year's rows (and
// batches) read once into tables and hash maps, and each product (batch) and godown written as
// the program writes it: a new row by a multi-row INSERT prepared once (RowsInserter), a row
// holding other figures by a prepared UPDATE, a row whose stock is nil by a prepared DELETE, a
// row that holds its figures left as it is (the second run writes nothing).
// The raw side's connection to each year stays open from run to run as the program's does
// (OpenRawCarry), with the program's page cache for the year, the master, the next year and
// its temporary tables.
// The batch rows the carry completes first (FillBatchRows) on one supplier's 20,000 purchases
// of a product without batch control, all on account (OneSupplier.h), beside the 100,000-line
// year whose own rows are complete: each line's movement written with its batch, stock line
// and rates (raw SQLite, RawFillBatchRows: the lines without a movement read once, each batch
// found or made from its product's batches read once, each line's rates worked out in memory
// from its batch's inward movements read once and those the pass writes, the movements
// written many to a statement, in one transaction on the year alone).
#include "BenchFolder.h"
#include "CpuSplit.h"
#include "OneSupplier.h"
#include "RawSqlite.h"
#include "SideBySide.h"

#include "accounts/billwise/BillWise.h"
#include "lib/AppState.h"
#include "lib/CollectDocIds.h"
#include "lib/DocIds.h"
#include "platform/db/Connection.h"
#include "platform/sys/Allocator.h"
#include "yearend/YearEnd.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <algorithm>
#include <cstdint>
#include <cctype>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <sqlite3.h>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <variant>
#include <vector>

namespace {

using namespace bench;

constexpr int kParties = 5000;   // accounts 31 .. 5030, group 4
constexpr int kFirstParty = 31;
constexpr int kItems = 100000;   // bill-wise items: the first receipts of the year
constexpr int kPlainProducts = 20000;   // products 1 .. 20,000 without batches
constexpr int kBatchProducts = 4000;    // products 20,001 .. 24,000 with batches
constexpr int kBatchesEach = 5;
constexpr int kBatchShare[kBatchesEach] = {40, 25, 15, 12, 8};   // newest first, per cent
constexpr int kGodowns = 3;
constexpr int kLinesPerDoc = 10;

// The parties and a second cost centre in the master.
void Masters(const QString& master)
{
    sqlite3* db = Open(master);
    Exec(db, "BEGIN");
    sqlite3_stmt* ins = Prepare(db, "insert into ActMst (ActId, NewId, OldId, LocId, ActName, ActGrpId) values (?, 1, 1, "
                                    "1, ?, 4)");
    for (int id = kFirstParty; id < kFirstParty + kParties; ++id) {
        const std::string name = "PARTY " + std::to_string(id);
        sqlite3_bind_int(ins, 1, id);
        sqlite3_bind_text(ins, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        StepDone(ins);
    }
    sqlite3_finalize(ins);
    sqlite3_stmt* prd = Prepare(db, "insert into PrdMst (PrdId, NewId, PrdName, PrdType, PrdUnit1Id, PrdNoCtrl) values "
                                    "(?, 1, ?, '1', 1, ?)");
    for (int id = 1; id <= kPlainProducts + kBatchProducts; ++id) {
        const std::string name = "PRODUCT " + std::to_string(id);
        sqlite3_bind_int(prd, 1, id);
        sqlite3_bind_text(prd, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(prd, 3, id > kPlainProducts ? "1" : "0", -1, SQLITE_STATIC);
        StepDone(prd);
    }
    sqlite3_finalize(prd);
    Exec(db, "delete from GdnMst");
    Exec(db, "insert into GdnMst (GdnId, NewId, GdnName, LocId) values (1, 1, 'MAIN', 1), (2, 1, 'STORE', 1), "
             "(3, 1, 'SHOP', 1)");
    Exec(db, "delete from CostMst");
    Exec(db, "insert into CostMst (CostId, NewId, CostName, LocId) values (1, 1, 'MAIN', 1), (2, 1, 'BRANCH', 1)");
    Exec(db, "COMMIT");
    sqlite3_close(db);
}

// `postings` vouchers of the year: cash against a party drawn with a skew (a few parties
// take most), either side, in either cost centre; and an opening row for every tenth party.
void Year(const QString& year, int postings)
{
    sqlite3* db = Open(year);
    Exec(db, "BEGIN");
    std::mt19937 rnd(7);
    std::uniform_real_distribution<double> u(0, 1);
    sqlite3_stmt* head = Prepare(db, "insert into File1 (File1Id, DocId, DocPref, DocNo, NewId, OldId, SttsId, LocId, "
                                     "DocDate, ActId, ActEffect, DocAmt, CostId) values (?, '67', '', ?, 1, 1, '1', 1, "
                                     "?, 1, ?, ?, ?)");
    sqlite3_stmt* line = Prepare(db, "insert into File2 (File2Id, File1Id, ActId, ActEffect, Amt) values (?, ?, ?, ?, ?)");
    for (int i = 1; i <= postings; ++i) {
        const int party = kFirstParty + int(kParties * std::pow(u(rnd), 3));
        const double amount = std::round(u(rnd) * 100000) / 100;
        const bool receipt = u(rnd) < 0.5;
        const std::string day = QDate(2010, 4, 1).addDays(i % 360).toString(Qt::ISODate).toStdString();
        sqlite3_bind_int(head, 1, i);
        sqlite3_bind_int(head, 2, i);
        sqlite3_bind_text(head, 3, day.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(head, 4, receipt ? "1" : "2", -1, SQLITE_STATIC);
        sqlite3_bind_double(head, 5, amount);
        sqlite3_bind_int(head, 6, 1 + i % 2);
        StepDone(head);
        sqlite3_bind_int(line, 1, i);
        sqlite3_bind_int(line, 2, i);
        sqlite3_bind_int(line, 3, party);
        sqlite3_bind_text(line, 4, receipt ? "2" : "1", -1, SQLITE_STATIC);
        sqlite3_bind_double(line, 5, amount);
        StepDone(line);
    }
    sqlite3_finalize(head);
    sqlite3_finalize(line);
    // Each of the first receipts leaves an item of its party; every third is partly adjusted
    // by the receipt before it.
    Exec(db, "insert into AgA1 (AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, DocDate, DueDate, File1Id, ActId, "
             "GrpId, ActEffect, DocAmt, DocRmk, AgA1Ext) select f.File1Id, 1, 1, 1, 67, '', f.DocNo, f.DocDate, "
             "f.DocDate, f.File1Id, l.ActId, 4, l.ActEffect, l.Amt, '', '' from File1 f join File2 l on l.File1Id = "
             "f.File1Id where f.File1Id <= " + std::to_string(kItems));
    Exec(db, "insert into AgA2 (AgA2Id, AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, DocDate, DueDate, File1Id, "
             "ActId, GrpId, ActEffect, DocAmt, AdjAmt, AgA2Ext) select f.File1Id, f.File1Id, 1, 1, 1, 67, '', f.DocNo - "
             "1, f.DocDate, f.DocDate, f.File1Id - 1, l.ActId, 4, case l.ActEffect when '1' then '2' else '1' end, "
             "l.Amt, round(l.Amt / 2, 2), '' from File1 f join File2 l on l.File1Id = f.File1Id where f.File1Id <= " +
                 std::to_string(kItems) + " and f.File1Id % 3 = 0");
    Exec(db, "with recursive p(id) as (select 31 union all select id + 10 from p where id + 10 < 5031) "
             "insert into OpBal (OpBalId, NewId, OldId, LocId, CostId, ActId, OpAmt, DocDate) select id, 1, 1, 1, "
             "1 + id % 2, id, (id % 97) * 10.5 - 400, '2010-04-01' from p");
    Exec(db, "COMMIT");
    sqlite3_close(db);
}

// The batch of a batch product's line: the newest batches take most lines.
int DrawBatch(std::mt19937& rnd)
{
    const int pick = std::uniform_int_distribution<int>(0, 99)(rnd);
    int sum = 0;
    for (int k = 0; k < kBatchesEach; ++k) {
        sum += kBatchShare[k];
        if (pick < sum)
            return k;
    }
    return kBatchesEach - 1;
}

int BatchId(int prdId, int k) { return (prdId - kPlainProducts - 1) * kBatchesEach + k + 1; }

// `lines` stock lines of the year: purchases (30 %) and sales of 10 lines each, every line of
// another product drawn evenly from the catalogue, in a godown of its own; the lines of batch
// products move their batch. Every product without batches opens with 500 in MAIN, every batch
// with 1,000 there.
void StockYear(const QString& year, int lines)
{
    sqlite3* db = Open(year);
    Exec(db, "PRAGMA cache_size = -400000; BEGIN");
    const auto indexes = DropIndexes(db, "'SP', 'SPDet', 'SF1', 'SF2', 'PrdEnt', 'PrdEntDet', 'OpStk'");
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    sqlite3_stmt* opening = Prepare(db, "insert into OpStk (OpStkId, NewId, OldId, DocId, SrNo, PrdId, LocId, GdnId, "
                                        "UnitId, Qty, Rate, BasQty, BasRate, CostId) values (?, 1, 1, 99, ?, ?, 1, 1, 1, "
                                        "500, 5, 500, 5, 0)");
    for (int p = 1; p <= kPlainProducts; ++p) {
        BindInts(opening, {p, p, p});
        StepDone(opening);
    }
    sqlite3_finalize(opening);
    sqlite3_stmt* batch = Prepare(db, "insert into PrdEnt (PrdEntId, NewId, PrdId, RgEntNo, RgPgNo) values (?, 1, ?, ?, ?)");
    sqlite3_stmt* move = Prepare(db, "insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, "
                                     "SPId, SPDetId, SF1Id, SF2Id, DocDate, DocPref, DocNo, PrdQty, UnitId, PrdRate, BasQty, "
                                     "BasRate, Qty1, Qty2, Qty3, Rate1, Rate2, MRPRate, CostId, UserId, Ext) values (?, ?, 1, "
                                     "1, ?, 1, ?, ?, ?, ?, ?, ?, '', ?, ?, 1, ?, ?, ?, 0, 0, 0, ?, ?, ?, 1, -1, '')");
    int moveId = 0;
    const auto addMove = [&](int prdEntId, int gdn, int docId, int spId, int spDetId, int sf1, int sf2,
                             const std::string& date, int docNo, double qty, double rate, double rate1) {
        sqlite3_bind_int(move, 1, ++moveId);
        BindInts(move, {prdEntId, gdn, docId, spId, spDetId, sf1, sf2}, 2);
        sqlite3_bind_text(move, 9, date.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(move, 10, docNo);
        sqlite3_bind_double(move, 11, qty);
        sqlite3_bind_double(move, 12, rate);
        sqlite3_bind_double(move, 13, qty);
        sqlite3_bind_double(move, 14, rate);
        sqlite3_bind_double(move, 15, rate1);
        sqlite3_bind_double(move, 16, rate1 + 1);
        sqlite3_bind_double(move, 17, rate1 + 4);
        StepDone(move);
    };
    for (int p = kPlainProducts + 1; p <= kPlainProducts + kBatchProducts; ++p)
        for (int k = 0; k < kBatchesEach; ++k) {
            // Expiries spread over four years, a batch's own month.
            const QDate last = QDate(2011, 1, 1).addMonths((p * 7 + k * 5) % 48);
            const std::string number = "B" + std::to_string(p) + "-" + std::to_string(k);
            const std::string expiry = std::to_string(last.daysInMonth()) + "/" + kMonths[last.month() - 1] + "/" +
                                       std::to_string(last.year());
            const int id = BatchId(p, k);
            sqlite3_bind_int(batch, 1, id);
            sqlite3_bind_int(batch, 2, p);
            sqlite3_bind_text(batch, 3, number.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(batch, 4, expiry.c_str(), -1, SQLITE_TRANSIENT);
            StepDone(batch);
            addMove(id, 1, 99, id, 0, 0, 0, "2010-04-01", 0, 1000, 6, 6);
        }
    sqlite3_finalize(batch);

    sqlite3_stmt* sp = Prepare(db, "insert into SP (SPId, DocPref, DocNo, NewId, OldId, SttsId, LocId, GdnId, DocId, DocDate, "
                                   "DiscRate, STaxRate, AddOthRate, LessOthRate, UpStk, UserId, CostId) values (?, '', ?, "
                                   "1, 1, '1', 1, 1, ?, ?, 0, 0, 0, 0, '1', -1, 1)");
    sqlite3_stmt* det = Prepare(db, "insert into SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate, BasQty, BasRate, "
                                    "MRPRate, Disc1Rate, Disc2Rate, Disc3Rate, ExRate, PrdExt5, RgEntNo, RgPgNo, Qty1, "
                                    "PGdnId) values (?, ?, ?, ?, ?, 1, ?, ?, ?, 0, 0, 0, 0, 5, '1', ?, '', 0, ?)");
    sqlite3_stmt* sf1 = Prepare(db, "insert into SF1 (SF1Id, DocPrefix, DocNo, NewId, OldId, LocId, GdnId, CostId, DocId, "
                                    "DocDate, SttsId) values (?, '', ?, 1, 1, 1, 1, 1, ?, ?, '1')");
    sqlite3_stmt* sf2 = Prepare(db, "insert into SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty, UnitId, Rate, BasQty, BasRate, PGdnId) "
                                    "values (?, ?, ?, ?, ?, 1, ?, ?, ?, ?)");
    std::mt19937 rnd(20100401);
    std::uniform_int_distribution<int> percent(0, 99), product(1, kPlainProducts + kBatchProducts),
        godown(1, kGodowns), day(0, 359);
    int lineId = 0;
    for (int d = 1; d <= lines / kLinesPerDoc; ++d) {
        const bool purchase = percent(rnd) < 30;
        const int docId = purchase ? 92 : 93;
        const std::string date = QDate(2010, 4, 1).addDays(day(rnd)).toString(Qt::ISODate).toStdString();
        BindInts(sp, {d, d, docId});
        sqlite3_bind_text(sp, 4, date.c_str(), -1, SQLITE_TRANSIENT);
        StepDone(sp);
        BindInts(sf1, {d, d, docId});
        sqlite3_bind_text(sf1, 4, date.c_str(), -1, SQLITE_TRANSIENT);
        StepDone(sf1);
        std::vector<int> drawn;
        while (int(drawn.size()) < kLinesPerDoc) {
            const int p = product(rnd);
            if (std::find(drawn.begin(), drawn.end(), p) == drawn.end())
                drawn.push_back(p);
        }
        for (int l = 0; l < kLinesPerDoc; ++l) {
            const int p = drawn[size_t(l)], gdn = godown(rnd);
            const double qty = purchase ? 20 : 2;
            const double rate = purchase ? 10 + (d % 40) * 0.25 : 15;
            std::string number;
            int prdEntId = 0;
            if (p > kPlainProducts) {
                const int k = DrawBatch(rnd);
                prdEntId = BatchId(p, k);
                number = "B" + std::to_string(p) + "-" + std::to_string(k);
            }
            ++lineId;
            BindInts(det, {lineId, d, l + 1, p});
            sqlite3_bind_double(det, 5, qty);
            sqlite3_bind_double(det, 6, rate);
            sqlite3_bind_double(det, 7, qty);
            sqlite3_bind_double(det, 8, rate);
            sqlite3_bind_text(det, 9, number.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(det, 10, gdn);
            StepDone(det);
            StepLine(sf2, {lineId, d, l + 1, p}, qty, rate, gdn);
            if (prdEntId != 0)
                addMove(prdEntId, gdn, docId, d, lineId, d, lineId, date, d, qty, rate, 6 + d % 5);
        }
    }
    for (sqlite3_stmt* st : {move, sp, det, sf1, sf2})
        sqlite3_finalize(st);
    CreateIndexes(db, indexes);
    Exec(db, "COMMIT");
    sqlite3_close(db);
}

// The value of a statement over a file, to the paisa.
double ValueIn(const QString& file, const char* sql)
{
    sqlite3* db = Open(file);
    sqlite3_stmt* st = Prepare(db, sql);
    const double v = StepDouble(st);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return std::round(v * 100) / 100;
}

double SumOfNext(const QString& next)
{
    return ValueIn(next, "select coalesce(sum(abs(OpAmt)), 0) from OpBal");
}

// The raw side's connection to a year, opened on its first call and kept open from call to
// call as the program keeps its own (the page cache as warm on both sides), with the master
// attached as Mst; the next year is attached as Nx for a call (OpenRawCarry) and detached after
// it (CloseRawCarry): the benchmark puts a fresh copy in its place between runs.
sqlite3* OpenRawCarry(const QString& year, const QString& master, const QString& next)
{
    static std::map<QString, sqlite3*> open;
    sqlite3*& db = open[year];
    if (!db) {
        db = OpenRawYear(year, master);
        // The temporary tables hold what the program holds in its memory: the same room.
        ProgramPageCache(db, "temp");
    }
    Exec(db, "ATTACH '" + next.toStdString() + "' AS Nx");
    ProgramPageCache(db, "Nx");
    return db;
}

void CloseRawCarry(sqlite3* db)
{
    Exec(db, "DETACH Nx");
}

// The next key of a column whose largest value `sql` reads: read once into `key` (below 0
// until then), then counted on.
sqlite3_int64 NextKey(sqlite3* db, sqlite3_int64& key, const char* sql)
{
    if (key < 0) {
        sqlite3_stmt* max = Prepare(db, sql);
        key = sqlite3_step(max) == SQLITE_ROW ? sqlite3_column_int64(max, 0) : 0;
        sqlite3_finalize(max);
    }
    return ++key;
}

// New rows written by a multi-row INSERT of kChunk rows prepared once (the last few by one
// prepared for them): within one statement the engine keeps its cursors on the table and its
// indexes where the last row went, where a statement per row seeks each of them from the root
// again. Rows are written in the order added; Finish writes what is left.
class RowsInserter {
public:
    static constexpr std::size_t kChunk = 64;
    using Value = std::variant<sqlite3_int64, double, std::string>;

    // head: "insert into T (A, B, C) values "; row: one row's values with a ? for each value
    // given to Add ("(?, 1, ?, '')").
    RowsInserter(sqlite3* db, std::string head, std::string row)
        : db_(db), head_(std::move(head)), row_(std::move(row)),
          width_(std::size_t(std::count(row_.begin(), row_.end(), '?')))
    {
    }
    ~RowsInserter()
    {
        if (full_)
            sqlite3_finalize(full_);
    }
    RowsInserter(const RowsInserter&) = delete;
    RowsInserter& operator=(const RowsInserter&) = delete;

    void Add(std::initializer_list<Value> values)
    {
        values_.insert(values_.end(), values.begin(), values.end());
        if (values_.size() == width_ * kChunk)
            Flush();
    }
    void Finish() { Flush(); }

private:
    sqlite3_stmt* Statement(std::size_t rows)
    {
        std::string sql = head_;
        for (std::size_t r = 0; r < rows; ++r)
            sql += (r ? ", " : "") + row_;
        return Prepare(db_, sql);
    }
    void Flush()
    {
        const std::size_t rows = values_.size() / width_;
        if (rows == 0)
            return;
        if (rows == kChunk && !full_)
            full_ = Statement(kChunk);
        sqlite3_stmt* st = rows == kChunk ? full_ : Statement(rows);
        for (std::size_t i = 0; i < values_.size(); ++i) {
            const int at = int(i) + 1;
            if (const auto* n = std::get_if<sqlite3_int64>(&values_[i]))
                sqlite3_bind_int64(st, at, *n);
            else if (const auto* d = std::get_if<double>(&values_[i]))
                sqlite3_bind_double(st, at, *d);
            else
                sqlite3_bind_text(st, at, std::get<std::string>(values_[i]).c_str(), -1, SQLITE_STATIC);
        }
        StepDone(st);
        if (st != full_)
            sqlite3_finalize(st);
        values_.clear();
    }

    sqlite3* db_;
    std::string head_, row_;
    std::size_t width_;
    std::vector<Value> values_;
    sqlite3_stmt* full_ = nullptr;
};

// The account carry done as the program does it, on the C API with std containers and none of
// the program's layers: the carried accounts and the cost centres read from the master; each
// voucher of the year read once (its own posting summed, its cost centre kept by its key), then
// every voucher line read once in the order stored and summed by its voucher's cost centre,
// with the opening rows, into a table by account and cost centre (nothing grouped or sorted by
// the engine); then in one transaction the next year's rows read once into the same table and
// each account and cost centre written by statements prepared once: inserted when new, many
// rows a statement (RowsInserter), updated when it holds another figure, deleted when its
// balance is nil, left when it holds what it would be given; then each cost centre's balancing
// row on account 13.
double RawAccountCarry(const QString& year, const QString& master, const QString& next)
{
    sqlite3* db = OpenRawCarry(year, master, next);
    std::vector<int> accounts;
    sqlite3_stmt* st = Prepare(db, "select m.ActId from Mst.ActMst m join Mst.ActGrpMst g on g.ActGrpId = m.ActGrpId "
                                   "where m.NewId = 1 and ifnull(g.ActGrpType, '') not in ('INCO', 'EXPN', 'SALE', "
                                   "'PURC') and m.ActId <> 13 and m.ActId <> 14 order by m.ActId");
    int maxAct = 13;
    while (sqlite3_step(st) == SQLITE_ROW) {
        accounts.push_back(sqlite3_column_int(st, 0));
        maxAct = std::max(maxAct, accounts.back());
    }
    sqlite3_finalize(st);
    std::vector<int> centres;
    st = Prepare(db, "select CostId from Mst.CostMst where NewId = 1 and LocId = 1 order by CostId");
    int maxCost = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        centres.push_back(sqlite3_column_int(st, 0));
        maxCost = std::max(maxCost, centres.back());
    }
    sqlite3_finalize(st);
    // Cost centres 0 .. maxCost side by side for each account up to maxAct.
    const std::size_t width = std::size_t(maxCost) + 1;
    const auto cell = [&](sqlite3_int64 act, sqlite3_int64 cost) -> std::ptrdiff_t {
        if (act < 0 || act > maxAct || cost < 0 || cost > maxCost)
            return -1;
        return std::ptrdiff_t(std::size_t(act) * width + std::size_t(cost));
    };
    std::vector<double> balance((std::size_t(maxAct) + 1) * width, 0.0);
    const auto add = [&](sqlite3_stmt* row, int act, int cost, int effect, int amount) {
        const unsigned char* e = sqlite3_column_text(row, effect);
        if (!e || e[1] != 0 || (e[0] != '1' && e[0] != '2'))
            return;
        const std::ptrdiff_t c = cell(sqlite3_column_int64(row, act), sqlite3_column_int64(row, cost));
        if (c >= 0)
            balance[std::size_t(c)] += e[0] == '1' ? sqlite3_column_double(row, amount) : -sqlite3_column_double(row, amount);
    };
    st = Prepare(db, "select ActId, CostId, OpAmt from OpBal where NewId = 1 and OldId = 1");
    while (sqlite3_step(st) == SQLITE_ROW) {
        const std::ptrdiff_t c = cell(sqlite3_column_int64(st, 0), sqlite3_column_int64(st, 1));
        if (c >= 0)
            balance[std::size_t(c)] += sqlite3_column_double(st, 2);
    }
    sqlite3_finalize(st);
    // Each voucher's cost centre + 1 by its key (0: not of the year).
    ByKey<std::int16_t> centreOf(0);   // File1Id -> its cost centre + 1
    st = Prepare(db, "select File1Id, ActId, CostId, ActEffect, DocAmt from File1 where NewId = 1 and OldId = 1 and "
                     "DocDate < '2011-04-01'");
    while (sqlite3_step(st) == SQLITE_ROW) {
        add(st, 1, 2, 3, 4);
        const sqlite3_int64 id = sqlite3_column_int64(st, 0);
        const sqlite3_int64 cost = sqlite3_column_int64(st, 2);
        if (cost < 0 || cost > maxCost)
            continue;
        centreOf.Set(id, std::int16_t(cost + 1));
    }
    sqlite3_finalize(st);
    st = Prepare(db, "select File1Id, ActId, ActEffect, Amt from File2");
    while (sqlite3_step(st) == SQLITE_ROW) {
        const sqlite3_int64 voucher = sqlite3_column_int64(st, 0);
        const int centre = centreOf.At(voucher);
        if (centre == 0)
            continue;
        const unsigned char* e = sqlite3_column_text(st, 2);
        if (!e || e[1] != 0 || (e[0] != '1' && e[0] != '2'))
            continue;
        const std::ptrdiff_t c = cell(sqlite3_column_int64(st, 1), centre - 1);
        if (c >= 0)
            balance[std::size_t(c)] += e[0] == '1' ? sqlite3_column_double(st, 3) : -sqlite3_column_double(st, 3);
    }
    sqlite3_finalize(st);

    // A deferred BEGIN: only the next year takes a write transaction, so its commit is one
    // file's, as the program's on its own connection to that file is. BEGIN IMMEDIATE would
    // start one on the year and the master as well, and the commit would write and sync a
    // super-journal over the three.
    Exec(db, "BEGIN");
    // The first row of each account and cost centre in the next year (all of account 13's),
    // with whether it holds what the carry writes.
    struct Found {
        sqlite3_int64 id = 0;
        bool fixed = false;   // holds what the carry writes but for OpAmt
        double amount = 0;
    };
    std::vector<Found> found(balance.size());
    std::vector<std::vector<sqlite3_int64>> balancing(width);
    st = Prepare(db, "select OpBalId, ActId, ifnull(CostId, 0), OpAmt, LocId = 1 and DocDate = '2011-04-01' and OpRmk = "
                     "'' and UserId = -1 and OpExt = '' from Nx.OpBal where NewId = 1 and OldId = 2 order by OpBalId");
    while (sqlite3_step(st) == SQLITE_ROW) {
        const sqlite3_int64 act = sqlite3_column_int64(st, 1), cost = sqlite3_column_int64(st, 2);
        const std::ptrdiff_t c = cell(act, cost);
        if (c < 0)
            continue;
        if (act == 13)
            balancing[std::size_t(cost)].push_back(sqlite3_column_int64(st, 0));
        if (found[std::size_t(c)].id != 0)
            continue;
        found[std::size_t(c)] = {sqlite3_column_int64(st, 0),
                                 sqlite3_column_type(st, 3) != SQLITE_NULL && sqlite3_column_int(st, 4) != 0,
                                 sqlite3_column_double(st, 3)};
    }
    sqlite3_finalize(st);
    // New rows many at a time (RowsInserter), Or Fail: no statement journal; a failure ends the
    // transaction.
    RowsInserter insert(db, "insert or fail into Nx.OpBal (OpBalId, NewId, OldId, SttsId, DocPref, DocNo, LocId, "
                            "DocDate, ActId, OpRmk, OpAmt, UserId, CostId, OpExt) values ",
                        "(?, 1, 2, '1', 'Auto', ?, 1, '2011-04-01', ?, '', ?, -1, ?, '')");
    sqlite3_stmt* update = Prepare(db, "update Nx.OpBal set LocId = 1, DocDate = '2011-04-01', ActId = ?1, OpRmk = '', "
                                       "OpAmt = ?2, UserId = -1, CostId = ?3, OpExt = '' where OpBalId = ?4");
    sqlite3_stmt* remove = Prepare(db, "delete from Nx.OpBal where OpBalId = ?");
    sqlite3_int64 nextId = -1, nextDocNo = -1;
    const auto take = [db](sqlite3_int64& key, const char* sql) { return NextKey(db, key, sql); };
    const auto write = [&](int act, int cost, double amount, const Found& f) {
        if (f.id == 0) {
            const sqlite3_int64 id = take(nextId, "select ifnull(max(OpBalId), 0) from Nx.OpBal");
            insert.Add({id,
                        take(nextDocNo, "select ifnull(max(DocNo), 0) from Nx.OpBal where NewId = 1 and OldId = 2 and "
                                        "upper(trim(DocPref)) = 'AUTO'"),
                        sqlite3_int64(act), amount, sqlite3_int64(cost)});
        } else if (!f.fixed || f.amount != amount) {
            sqlite3_bind_int(update, 1, act);
            sqlite3_bind_double(update, 2, amount);
            sqlite3_bind_int(update, 3, cost);
            sqlite3_bind_int64(update, 4, f.id);
            StepDone(update);
        }
    };
    for (const int act : accounts)
        for (const int cost : centres) {
            const std::size_t c = std::size_t(cell(act, cost));
            const double amount = std::round(balance[c] * 100) / 100;
            if (amount != 0)
                write(act, cost, amount, found[c]);
            else if (found[c].id != 0) {
                sqlite3_bind_int64(remove, 1, found[c].id);
                StepDone(remove);
            }
        }
    // The balancing row of each cost centre.
    sqlite3_stmt* sum = Prepare(db, "select total(OpAmt) from Nx.OpBal where NewId = 1 and OldId = 2 and ifnull(CostId, "
                                    "0) = ? and ActId <> 13");
    for (const int cost : centres) {
        insert.Finish();   // each balancing sum reads the rows written
        sqlite3_bind_int(sum, 1, cost);
        const double diff = -std::round(StepDouble(sum) * 100) / 100;
        const std::vector<sqlite3_int64>& rows = balancing[std::size_t(cost)];
        for (std::size_t i = diff != 0 ? 1 : 0; i < rows.size(); ++i) {
            sqlite3_bind_int64(remove, 1, rows[i]);
            StepDone(remove);
        }
        if (diff != 0)
            write(13, cost, diff, found[std::size_t(cell(13, cost))]);
    }
    insert.Finish();
    for (sqlite3_stmt* done : {update, remove, sum})
        sqlite3_finalize(done);
    Exec(db, "COMMIT");
    CloseRawCarry(db);
    return SumOfNext(next);
}

// The pending amount of every item of the year, in paise, with its identity.
const std::string kPending =
    "select g.*, cast(round((g.DocAmt - ifnull((select sum(a.AdjAmt) from AgA2 a where a.AgA1Id = g.AgA1Id and "
    "a.NewId = g.NewId), 0)) * 100) as integer) as Paise from AgA1 g where g.NewId = 1";

double ItemsOfNext(const QString& next)
{
    return ValueIn(next, "select coalesce(sum(abs(DocAmt)), 0) + count(*) from AgA1");
}

// Raw SQLite's carry of the pending items into an empty next year.
double RawBills(const QString& year, const QString& master, const QString& next)
{
    sqlite3* db = OpenRawCarry(year, master, next);
    // A deferred BEGIN, as the account twin's: only the next year is written, so the commit
    // syncs that file alone, as the program's own connection to it does, not a super-journal
    // over the year, the master and the next year.
    Exec(db, "BEGIN");
    Exec(db, "insert into Nx.AgA1 (AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, DocDate, DueDate, File1Id, "
             "ActId, GrpId, ActEffect, DocAmt, DocRmk, AgA1Ext) select row_number() over (order by AgA1Id), NewId, "
             "OldId, LocId, DocId, DocPref, DocNo, DocDate, DueDate, File1Id, ActId, GrpId, ActEffect, Paise / 100.0, "
             "DocRmk, AgA1Ext from (" + kPending + ") where Paise > 0");
    Exec(db, "COMMIT");
    CloseRawCarry(db);
    return ItemsOfNext(next);
}

// Raw SQLite's second run of the bills, the plainest way of the carry's work with std
// containers, each document looked up once:
// - the accounts that keep bill-wise items (master) and the accounts of the open year's opening
//   rows, read once into tables;
// - the open year's adjustments read once as stored, summed by their item's key into an array;
// - its items once as stored, each with its identity (company, year, location, type, prefix
//   trimmed in upper case, number, account, side) and pending amount, and, for an item of the
//   open year's own documents, whether its document is still there: File1 or SP by type,
//   prefix and number on their index of those, an empty prefix also stored missing, a CASE
//   that stops at the first search that finds it; each document's answer kept in a table
//   sorted by document;
// - the next year's items and adjustments once each with their identity and amount in paise,
//   sorted by identity and summed; each of the open year's documents there on an account that
//   keeps bill-wise items found in the table of answers (one the open year keeps no item of
//   asked of the indexes the same way; an opening item by its account's opening rows);
// then each pending amount compared with what the next year holds of it (a settled item must
// be held no more, an open one held in full). Both counts, of gone documents and of items to
// change, are 0 on an unchanged year.
double RawBillsCompare(const QString& year, const QString& master, const QString& next)
{
    sqlite3* db = OpenRawCarry(year, master, next);
    // An identity's prefix key and side as numbers given to their texts once, so that
    // identities compare and hash as numbers.
    struct Identity {
        sqlite3_int64 docNo, actId, docId, oldId, locId;
        int pref, side;
        auto operator<=>(const Identity&) const = default;
    };
    // The key texts as numbers: a prefix trimmed of blanks in upper case (as SQLite's
    // upper(trim()) makes it), a side trimmed. Each column's texts as stored are kept beside the
    // number of their key, found again by their bytes: a year holds few prefixes and sides, so
    // each row's text is found among a few, and made a key only the first time.
    std::unordered_map<std::string, int> keys;
    struct Stored {
        std::vector<std::pair<std::string, int>> seen;   // as stored, its key's number
        bool upper;
    };
    Stored stored[2] = {{{}, true}, {{}, false}};
    const auto text = [&](sqlite3_stmt* st, int col, Stored& column) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
        const std::string_view v(t ? t : "", std::size_t(sqlite3_column_bytes(st, col)));
        for (const auto& [as, id] : column.seen)
            if (as == v)
                return id;
        std::string key(v);
        key.erase(0, key.find_first_not_of(' '));
        key.erase(key.find_last_not_of(' ') + 1);
        if (column.upper)
            for (char& c : key)
                if (c >= 'a' && c <= 'z')
                    c = char(c - 'a' + 'A');
        const int id = keys.try_emplace(key, int(keys.size())).first->second;
        if (column.seen.size() < 16)   // a text past those made a key at each row
            column.seen.emplace_back(std::string(v), id);
        return id;
    };
    // The identity of a row from its columns: OldId, LocId, DocId, DocPref, DocNo, ActId,
    // ActEffect.
    const auto identity = [&](sqlite3_stmt* st) {
        return Identity{sqlite3_column_int64(st, 4), sqlite3_column_int64(st, 5), sqlite3_column_int64(st, 2),
                        sqlite3_column_int64(st, 0), sqlite3_column_int64(st, 1), text(st, 3, stored[0]),
                        text(st, 6, stored[1])};
    };
    const std::string columns = "OldId, LocId, DocId, DocPref, DocNo, ActId, ActEffect";
    std::vector<char> listed, opening;   // by account
    const auto mark = [&](std::vector<char>& table, const std::string& sql) {
        sqlite3_stmt* st = Prepare(db, sql);
        while (sqlite3_step(st) == SQLITE_ROW)
            if (const sqlite3_int64 id = sqlite3_column_int64(st, 0); id >= 0) {
                if (std::uint64_t(id) >= table.size())
                    table.resize(std::size_t(id) + 1, 0);
                table[std::size_t(id)] = 1;
            }
        sqlite3_finalize(st);
    };
    mark(listed, "select m.ActId from Mst.ActMst m join Mst.ActGrpMst g on g.ActGrpId = m.ActGrpId where m.NewId = 1 "
                 "and ifnull(g.ActGrpType, '') <> '' and g.ActGrpType not in (" +
                     billwise::kNoBillWiseTypes.toStdString() + ")");
    mark(opening, "select ActId from OpBal where NewId = 1 and OldId = 1");
    const auto in = [](const std::vector<char>& table, sqlite3_int64 id) {
        return id >= 0 && std::uint64_t(id) < table.size() && table[std::size_t(id)] != 0;
    };
    // Whether a document of the open year (its type ?1, the prefix as the row holds it ?2,
    // number ?3) is there: each search made only when the one before it found nothing (a CASE
    // stops at its first true branch).
    const auto search = [](const char* in, const char* type, const char* prefix, const char* number) {
        return std::string(" when exists (select 1 from ") + in + " d where d.NewId = 1 and d.OldId = 1 and d.DocId = " +
               type + " and " + prefix + " and d.DocNo = " + number + ") then 1";
    };
    const auto documentThere = [&](const char* type, const char* pref, const char* number) {
        const std::string key = std::string("upper(trim(d.DocPref)) = upper(trim(ifnull(") + pref + ", '')))";
        const std::string text = std::string("cast(") + type + " as text)";
        return "case" + search("File1", text.c_str(), key.c_str(), number) + search("SP", type, key.c_str(), number) +
               " when trim(ifnull(" + pref + ", '')) <> '' then 0" +
               search("File1", text.c_str(), "d.DocPref is null", number) +
               search("SP", type, "d.DocPref is null", number) + " else 0 end";
    };
    // The open year's adjustments by their item's key, as stored.
    ByKey<double> adjusted(0.0);
    sqlite3_stmt* st = Prepare(db, "select AgA1Id, AdjAmt from AgA2 where NewId = 1");
    while (sqlite3_step(st) == SQLITE_ROW) {
        const sqlite3_int64 item = sqlite3_column_int64(st, 0);
        adjusted.Set(item, adjusted.At(item) + sqlite3_column_double(st, 1));
    }
    sqlite3_finalize(st);
    // The open year's items with their pending amounts in paise, and the answers for their
    // documents.
    struct Document {
        sqlite3_int64 docId, docNo;
        int pref;
        auto operator<=>(const Document&) const = default;
    };
    std::vector<std::pair<Identity, std::int64_t>> pending;
    std::vector<std::pair<Document, bool>> documents;
    st = Prepare(db, "select " + columns + ", DocAmt, AgA1Id, case when OldId = 1 and DocId <> -1 then " +
                         documentThere("g.DocId", "g.DocPref", "g.DocNo") + " end from AgA1 g where NewId = 1");
    while (sqlite3_step(st) == SQLITE_ROW) {
        const Identity k = identity(st);
        pending.emplace_back(
            k, std::llround((sqlite3_column_double(st, 7) - adjusted.At(sqlite3_column_int64(st, 8))) * 100));
        if (sqlite3_column_type(st, 9) != SQLITE_NULL)
            documents.push_back({Document{k.docId, k.docNo, k.pref}, sqlite3_column_int(st, 9) != 0});
    }
    sqlite3_finalize(st);
    std::sort(documents.begin(), documents.end());
    documents.erase(std::unique(documents.begin(), documents.end(),
                                [](const auto& a, const auto& b) { return a.first == b.first; }),
                    documents.end());
    // A document the open year keeps no item of, asked on its own.
    sqlite3_stmt* ask = Prepare(db, "select " + documentThere("?1", "?2", "?3"));
    // What the next year holds of each identity, in paise, and the identities it holds without
    // their side: sorted once, each searched by halves (a hash map of as many rows costs more
    // here in its memory than the sort).
    std::vector<std::pair<Identity, std::int64_t>> held;
    std::vector<Identity> present;
    double gone = 0;
    for (const char* table : {"AgA1", "AgA2"}) {
        st = Prepare(db, "select " + columns + ", cast(round(" + (std::string(table) == "AgA1" ? "DocAmt" : "AdjAmt") +
                             " * 100) as integer) from Nx." + table + " where NewId = 1");
        while (sqlite3_step(st) == SQLITE_ROW) {
            Identity k = identity(st);
            held.emplace_back(k, sqlite3_column_int64(st, 7));
            if (k.oldId == 1 && in(listed, k.actId)) {
                bool there = false;
                if (k.docId == -1)
                    there = in(opening, k.actId);
                else if (const auto d = std::lower_bound(
                             documents.begin(), documents.end(), Document{k.docId, k.docNo, k.pref},
                             [](const auto& row, const Document& doc) { return row.first < doc; });
                         d != documents.end() && d->first == Document{k.docId, k.docNo, k.pref})
                    there = d->second;
                else {
                    sqlite3_bind_int64(ask, 1, k.docId);
                    sqlite3_bind_value(ask, 2, sqlite3_column_value(st, 3));
                    sqlite3_bind_int64(ask, 3, k.docNo);
                    there = sqlite3_step(ask) == SQLITE_ROW && sqlite3_column_int(ask, 0) != 0;
                    sqlite3_reset(ask);
                }
                gone += !there;
            }
            k.side = 0;
            present.push_back(k);
        }
        sqlite3_finalize(st);
    }
    sqlite3_finalize(ask);
    std::sort(held.begin(), held.end());
    std::size_t kept = 0;
    for (std::size_t i = 0; i < held.size(); ++i)
        if (kept > 0 && held[kept - 1].first == held[i].first)
            held[kept - 1].second += held[i].second;
        else
            held[kept++] = held[i];
    held.resize(kept);
    std::sort(present.begin(), present.end());
    present.erase(std::unique(present.begin(), present.end()), present.end());
    double changed = 0;
    for (auto& [k, amount] : pending)
        if (amount > 0) {
            const auto h = std::lower_bound(held.begin(), held.end(), k,
                                            [](const auto& row, const Identity& id) { return row.first < id; });
            changed += (h == held.end() || h->first != k ? 0 : h->second) != amount;
        } else if (amount == 0) {
            k.side = 0;
            changed += std::binary_search(present.begin(), present.end(), k);
        }
    CloseRawCarry(db);
    return ItemsOfNext(next) + gone + changed;
}

double StockOfNext(const QString& next)
{
    return ValueIn(next, "select count(*) + total(Qty) + round(total(Qty * Rate), 2) from OpStk");
}

// The ids of a list of document types ("1,6,8") as a table by id.
std::vector<char> TypeTable(const QString& ids)
{
    std::vector<char> table;
    for (const QString& id : ids.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const int n = id.trimmed().toInt();
        if (n < 0)
            continue;
        if (std::size_t(n) >= table.size())
            table.resize(std::size_t(n) + 1, 0);
        table[std::size_t(n)] = 1;
    }
    return table;
}

bool InTable(const std::vector<char>& table, sqlite3_int64 id)
{
    return id >= 0 && std::uint64_t(id) < table.size() && table[std::size_t(id)] != 0;
}

// An ISO date's text as one number (yyyymmdd), ordered as the texts are.
int DayNumber(sqlite3_stmt* st, int column)
{
    const unsigned char* t = sqlite3_column_text(st, column);
    if (!t || sqlite3_column_bytes(st, column) < 10)
        return 0;
    const auto d = [&](int i) { return t[i] - '0'; };
    return ((((((d(0) * 10 + d(1)) * 10 + d(2)) * 10 + d(3)) * 10 + d(5)) * 10 + d(6)) * 10 + d(8)) * 10 + d(9);
}

// The stock carry of the products without batches done as the program does it, on the C API
// with std containers and none of the program's layers: the godowns and products read from the
// master in their order; the opening rows read once (each product's first opening rate kept
// with them); each of the year's vouchers told once what it adds of a line's quantity (1, -1, 0),
// then every stock line read once in the order stored and summed into a table by godown and
// product; the latest purchase line of each product and godown kept as the purchase lines are
// read through SP's (NewId, OldId, DocId, DocNo) index (nothing sorted); then in one
// transaction the next year's rows read once into the same table (in stored order, a scan of
// the table: its rows are the next year's), and each product and godown written: inserted when new (RowsInserter, Or Fail: no statement journal; a failure ends the
// transaction), updated when it holds another figure, deleted when its stock is nil, left when it
// holds what it would be given.
double RawStockCarry(const QString& year, const QString& master, const QString& next)
{
    sqlite3* db = OpenRawCarry(year, master, next);
    const lib::AppState& s = App::state();
    std::vector<int> godowns;
    sqlite3_stmt* st = Prepare(db, "select GdnId from Mst.GdnMst where NewId = 1 and LocId = 1 order by GdnName, GdnId");
    while (sqlite3_step(st) == SQLITE_ROW)
        godowns.push_back(sqlite3_column_int(st, 0));
    sqlite3_finalize(st);
    struct Product {
        int id, unitId;
    };
    std::vector<Product> products;
    st = Prepare(db, "select PrdId, PrdUnit1Id from Mst.PrdMst where NewId = 1 and ifnull(PrdType, '') <> '4' and "
                     "ifnull(PrdNoCtrl, '') <> '1' order by PrdName, PrdId");
    int maxPrd = 0, maxGdn = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        products.push_back({sqlite3_column_int(st, 0), sqlite3_column_int(st, 1)});
        maxPrd = std::max(maxPrd, products.back().id);
    }
    sqlite3_finalize(st);
    for (const int g : godowns)
        maxGdn = std::max(maxGdn, g);
    std::vector<int> slotOf(std::size_t(maxGdn) + 1, -1);
    for (std::size_t i = 0; i < godowns.size(); ++i)
        slotOf[std::size_t(godowns[i])] = int(i);
    const std::size_t width = std::size_t(maxPrd) + 1;
    // The cell of a godown and product carried, or -1.
    const auto cell = [&](sqlite3_int64 gdn, sqlite3_int64 prd) -> std::ptrdiff_t {
        if (gdn < 0 || gdn > maxGdn || prd < 0 || prd > maxPrd || slotOf[std::size_t(gdn)] < 0)
            return -1;
        return std::ptrdiff_t(std::size_t(slotOf[std::size_t(gdn)]) * width + std::size_t(prd));
    };
    std::vector<double> qty(godowns.size() * width, 0.0);
    std::vector<double> openRate(width, std::nan(""));
    const std::vector<char> opening = TypeTable(QString::fromLatin1(lib::doc::kOpeningRateDocIds));
    st = Prepare(db, "select GdnId, PrdId, BasQty, BasRate, DocId, LocId from OpStk where NewId = 1 and OldId = 1 order "
                     "by OpStkId");
    while (sqlite3_step(st) == SQLITE_ROW) {
        const sqlite3_int64 prd = sqlite3_column_int64(st, 1);
        if (InTable(opening, sqlite3_column_int64(st, 4)) && prd >= 0 && prd <= maxPrd &&
            std::isnan(openRate[std::size_t(prd)]))
            openRate[std::size_t(prd)] = sqlite3_column_double(st, 3);
        if (sqlite3_column_int(st, 5) != 1)
            continue;
        if (const std::ptrdiff_t c = cell(sqlite3_column_int64(st, 0), prd); c >= 0)
            qty[std::size_t(c)] += sqlite3_column_double(st, 2);
    }
    sqlite3_finalize(st);
    // What each voucher of the year adds of its lines' quantities.
    const std::vector<char> in = TypeTable(s.strInDocIds), out = TypeTable(s.strOutDocIds);
    ByKey<signed char> sign(0);
    st = Prepare(db, "select SF1Id, DocId, DocDate < '2011-04-01' from SF1 where NewId = 1 and OldId = 1 and LocId = 1");
    while (sqlite3_step(st) == SQLITE_ROW) {
        const sqlite3_int64 id = sqlite3_column_int64(st, 0), docId = sqlite3_column_int64(st, 1);
        const int f = (docId == lib::doc::kStockAtAllDates) +
                      (sqlite3_column_int(st, 2) != 0 ? InTable(in, docId) - InTable(out, docId) : 0);
        if (f == 0)
            continue;
        sign.Set(id, static_cast<signed char>(f));
    }
    sqlite3_finalize(st);
    st = Prepare(db, "select SF1Id, PGdnId, PrdId, BasQty from SF2");
    while (sqlite3_step(st) == SQLITE_ROW) {
        const sqlite3_int64 voucher = sqlite3_column_int64(st, 0);
        const int by = sign.At(voucher);
        if (by == 0)
            continue;
        if (const std::ptrdiff_t c = cell(sqlite3_column_int64(st, 1), sqlite3_column_int64(st, 2)); c >= 0)
            qty[std::size_t(c)] += by * sqlite3_column_double(st, 3);
    }
    sqlite3_finalize(st);
    // The latest purchase line of each product and godown: its date, voucher and line, and rate.
    struct Latest {
        int day = 0;
        sqlite3_int64 spId = 0, spDetId = 0;
        double rate = 0;
    };
    std::vector<Latest> latest(qty.size());
    st = Prepare(db, std::string("select SPDet.PGdnId, SPDet.PrdId, case when SPDet.UnitId = 0 then SPDet.Rate else "
                                 "SPDet.BasRate end, SP.DocDate, SP.SPId, SPDet.SPDetId from SP indexed by "
                                 "IX_SP_NewId_OldId_DocId_DocNo cross join SPDet on SPDet.SPId = SP.SPId where SP.NewId = "
                                 "1 and SP.OldId = 1 and SP.DocId in (") +
                         lib::doc::kPurDocIds + ") and SP.DocDate < '2011-04-01' and SP.LocId = 1");
    while (sqlite3_step(st) == SQLITE_ROW) {
        const std::ptrdiff_t c = cell(sqlite3_column_int64(st, 0), sqlite3_column_int64(st, 1));
        if (c < 0)
            continue;
        Latest& l = latest[std::size_t(c)];
        const Latest line{DayNumber(st, 3), sqlite3_column_int64(st, 4), sqlite3_column_int64(st, 5),
                          sqlite3_column_double(st, 2)};
        if (std::tie(line.day, line.spId, line.spDetId) > std::tie(l.day, l.spId, l.spDetId))
            l = line;
    }
    sqlite3_finalize(st);

    // A deferred BEGIN, as the account twin's: only the next year takes a write transaction and
    // its commit syncs that file alone, as the program's own connection to it does.
    Exec(db, "BEGIN");
    // The first row of each product and godown in the next year, with whether it holds what
    // the carry writes but for UnitId, Qty and Rate.
    struct Found {
        sqlite3_int64 id = 0;
        bool same = false;
        sqlite3_int64 unitId = 0;
        double qty = 0, rate = 0;
    };
    std::vector<Found> found(qty.size());
    st = Prepare(db, "select OpStkId, GdnId, PrdId, DocId = 99 and LocId = 1 and Qty = BasQty and Rate = BasRate and "
                     "RefId = '1' and Rmk = '' and PrdExt1 = '' and PrdExt2 = '' and PrdExt3 = '' and PrdExt4 = '' and "
                     "PrdExt5 = '' and UserId = -1 and CostId = 0, UnitId, Qty, Rate from Nx.OpStk not indexed where "
                     "NewId = 1 and OldId = 2 order by OpStkId");
    while (sqlite3_step(st) == SQLITE_ROW) {
        const std::ptrdiff_t c = cell(sqlite3_column_int64(st, 1), sqlite3_column_int64(st, 2));
        if (c >= 0 && found[std::size_t(c)].id == 0)
            found[std::size_t(c)] = {sqlite3_column_int64(st, 0), sqlite3_column_int(st, 3) != 0,
                                     sqlite3_column_int64(st, 4), sqlite3_column_double(st, 5),
                                     sqlite3_column_double(st, 6)};
    }
    sqlite3_finalize(st);
    RowsInserter insert(db, "insert or fail into Nx.OpStk (OpStkId, NewId, OldId, SrNo, PrdId, DocId, LocId, GdnId, UnitId, "
                            "Qty, Rate, BasQty, BasRate, RefId, Rmk, PrdExt1, PrdExt2, PrdExt3, PrdExt4, PrdExt5, "
                            "UserId, CostId) values ",
                        "(?, 1, 2, ?, ?, 99, 1, ?, ?, ?, ?, ?, ?, '1', '', '', '', '', '', '', -1, 0)");
    sqlite3_stmt* update = Prepare(db, "update Nx.OpStk set DocId = 99, LocId = 1, GdnId = ?1, UnitId = ?2, Qty = ?3, "
                                       "Rate = ?4, BasQty = ?3, BasRate = ?4, RefId = '1', Rmk = '', PrdExt1 = '', "
                                       "PrdExt2 = '', PrdExt3 = '', PrdExt4 = '', PrdExt5 = '', UserId = -1, CostId = 0 "
                                       "where OpStkId = ?5");
    sqlite3_stmt* remove = Prepare(db, "delete from Nx.OpStk where OpStkId = ?");
    sqlite3_int64 nextId = -1, nextSrNo = -1;
    const auto take = [db](sqlite3_int64& key, const char* sql) { return NextKey(db, key, sql); };
    for (const Product& p : products)
        for (const int g : godowns) {
            const std::size_t c = std::size_t(cell(g, p.id));
            const double q = qty[c];
            const Found& f = found[c];
            if (q == 0) {
                if (f.id != 0) {
                    sqlite3_bind_int64(remove, 1, f.id);
                    StepDone(remove);
                }
                continue;
            }
            double rate = latest[c].day != 0 ? latest[c].rate : 0;
            if (rate == 0 && !std::isnan(openRate[std::size_t(p.id)]))
                rate = openRate[std::size_t(p.id)];
            if (f.id == 0) {
                insert.Add({take(nextId, "select ifnull(max(OpStkId), 0) from Nx.OpStk"),
                            take(nextSrNo, "select ifnull(max(SrNo), 0) from Nx.OpStk where NewId = 1 and OldId = 2"),
                            sqlite3_int64(p.id), sqlite3_int64(g), sqlite3_int64(p.unitId), q, rate, q, rate});
            } else if (!f.same || f.unitId != p.unitId || f.qty != q || f.rate != rate) {
                BindInts(update, {g, p.unitId});
                sqlite3_bind_double(update, 3, q);
                sqlite3_bind_double(update, 4, rate);
                sqlite3_bind_int64(update, 5, f.id);
                StepDone(update);
            }
        }
    insert.Finish();
    for (sqlite3_stmt* done : {update, remove})
        sqlite3_finalize(done);
    Exec(db, "COMMIT");
    CloseRawCarry(db);
    return StockOfNext(next);
}

double BatchesOfNext(const QString& next)
{
    return ValueIn(next, "select (select count(*) from PrdEnt) + (select count(*) + total(Qty) + round(total(Qty * "
                         "Rate), 2) + round(total(Rate1 + Rate2 + Rate3), 2) from OpStk) + (select count(*) + "
                         "total(BasQty) + round(total(Rate1 + Rate2 + MRPRate), 2) from PrdEntDet) + (select "
                         "total(Qty) from BatchBal)");
}

// A stored value as the carry compares it with what it writes: a number with a number (Held),
// a text with a text (HeldText), Null with nothing.
struct Held {
    bool number = false;
    double value = 0;
    static Held Of(sqlite3_stmt* st, int column)
    {
        const int type = sqlite3_column_type(st, column);
        if (type != SQLITE_INTEGER && type != SQLITE_FLOAT)
            return {};
        return {true, sqlite3_column_double(st, column)};
    }
    bool Holds(double v) const { return number && value == v; }
};

struct HeldText {
    bool text = false;
    std::string value;
    static HeldText Of(sqlite3_stmt* st, int column)
    {
        if (sqlite3_column_type(st, column) != SQLITE_TEXT)
            return {};
        return {true, reinterpret_cast<const char*>(sqlite3_column_text(st, column))};
    }
    bool Holds(const std::string& v) const { return text && value == v; }
};

std::string TextOf(sqlite3_stmt* st, int column)
{
    const unsigned char* t = sqlite3_column_text(st, column);
    return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
}

// A batch number or expiry as the carry matches it: blanks trimmed, in upper case.
std::string MatchText(const std::string& text)
{
    const std::size_t from = text.find_first_not_of(' ');
    if (from == std::string::npos)
        return std::string();
    std::string out = text.substr(from, text.find_last_not_of(' ') - from + 1);
    for (char& c : out)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The batch carry done as the program does it, on the C API with std containers and none of
// the program's layers: the godowns, the products with batches and the year's batches read in
// their order; each batch and godown's closing balance read from the year's kept running
// balances (BatchBal, less any movement after the year's end); the year's purchase lines of the
// products with batches (the engine passes over the others' lines without making their row)
// read once through SP's (NewId, OldId, DocId, DocNo) index, each product and godown's latest rate
// and each product's latest tax kept as they pass; each product's first opening rate; each
// batch and godown's first inward movement kept as the year's inward movements are read once,
// and each batch's latest (else first) inward movement in any godown, for the godowns where it
// has none of its own, their rates per base unit (a unit other than the product's own divided
// by its size, read once);
// then in one transaction the next year's lines (in stored order, a scan of the table: its
// rows are the next year's), opening movements (by the type index, unsorted: of two of one
// batch and godown the first stored is kept) and batches read once into hash maps, and each
// batch in each godown written: its batch found or made, its line and
// movement inserted when new (RowsInserter), updated when they hold other figures, deleted when
// its stock is nil, left when they hold what they would be given.
double RawBatchCarry(const QString& year, const QString& master, const QString& next)
{
    sqlite3* db = OpenRawCarry(year, master, next);
    std::vector<int> godowns;
    sqlite3_stmt* st = Prepare(db, "select GdnId from Mst.GdnMst where NewId = 1 and LocId = 1 order by GdnName, GdnId");
    int maxGdn = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        godowns.push_back(sqlite3_column_int(st, 0));
        maxGdn = std::max(maxGdn, godowns.back());
    }
    sqlite3_finalize(st);
    std::vector<int> slotOf(std::size_t(maxGdn) + 1, -1);
    for (std::size_t i = 0; i < godowns.size(); ++i)
        slotOf[std::size_t(godowns[i])] = int(i);
    const std::size_t places = godowns.size();
    const auto slot = [&](sqlite3_int64 gdn) {
        return gdn < 0 || gdn > maxGdn ? -1 : slotOf[std::size_t(gdn)];
    };
    struct Product {
        int id, unitId;
        std::vector<int> batches;   // indexes into `batches`, in PrdEntId order
    };
    std::vector<Product> products;
    std::vector<int> productOf;   // PrdId -> index into products, -1
    st = Prepare(db, "select PrdId, PrdUnit1Id from Mst.PrdMst where NewId = 1 and ifnull(PrdType, '') <> '4' and "
                     "PrdNoCtrl = '1' order by PrdName, PrdId");
    while (sqlite3_step(st) == SQLITE_ROW) {
        const int id = sqlite3_column_int(st, 0);
        if (id < 0)
            continue;
        if (std::size_t(id) >= productOf.size())
            productOf.resize(std::size_t(id) + 1, -1);
        productOf[std::size_t(id)] = int(products.size());
        products.push_back({id, sqlite3_column_int(st, 1), {}});
    }
    sqlite3_finalize(st);
    const auto productIndex = [&](sqlite3_int64 prd) {
        return prd < 0 || std::uint64_t(prd) >= productOf.size() ? -1 : productOf[std::size_t(prd)];
    };
    struct Batch {
        int id, product;
        std::string number, expiry, numberKey, expiryKey;
    };
    std::vector<Batch> batches;
    ByKey<int> batchOf(-1);   // PrdEntId -> index into batches, -1
    st = Prepare(db, "select PrdId, PrdEntId, RgEntNo, RgPgNo from PrdEnt where NewId = 1 order by PrdEntId");
    while (sqlite3_step(st) == SQLITE_ROW) {
        const int p = productIndex(sqlite3_column_int64(st, 0));
        const int id = sqlite3_column_int(st, 1);
        if (p < 0 || id < 0)
            continue;
        batchOf.Set(id, int(batches.size()));
        products[std::size_t(p)].batches.push_back(int(batches.size()));
        Batch b{id, p, TextOf(st, 2), TextOf(st, 3), {}, {}};
        b.numberKey = MatchText(b.number);
        b.expiryKey = MatchText(b.expiry);
        batches.push_back(std::move(b));
    }
    sqlite3_finalize(st);
    // The cell of a batch (by PrdEntId) in a godown, or -1.
    const auto batchCell = [&](sqlite3_int64 prdEntId, sqlite3_int64 gdn) -> std::ptrdiff_t {
        const int b = batchOf.At(prdEntId);
        const int g = b < 0 ? -1 : slot(gdn);
        return g < 0 ? -1 : std::ptrdiff_t(std::size_t(b) * places + std::size_t(g));
    };
    std::vector<double> qty(batches.size() * places, 0.0);
    st = Prepare(db, "select PrdEntId, GdnId, OpQty + InQty - OutQty from BatchBal where NewId = 1 and OldId = 1 and "
                     "LocId = 1");
    while (sqlite3_step(st) == SQLITE_ROW)
        if (const std::ptrdiff_t c = batchCell(sqlite3_column_int64(st, 0), sqlite3_column_int64(st, 1)); c >= 0)
            qty[std::size_t(c)] += sqlite3_column_double(st, 2);
    sqlite3_finalize(st);
    // The kept balances count every movement: those dated after the year's end taken back.
    const std::vector<char> batchIn = TypeTable(QString::fromLatin1(lib::doc::kBatchInDocIds));
    st = Prepare(db, std::string("select d.PrdEntId, d.GdnId, d.DocId, d.BasQty from PrdEntDet d left join SP on SP.SPId "
                                 "= d.SPId where d.NewId = 1 and d.OldId = 1 and d.LocId = 1 and d.DocId in (") +
                         lib::doc::kBatchInDocIds + "," + lib::doc::kBatchOutDocIds + ") and d.DocDate >= '2011-04-01' "
                         "and (SP.UpStk = '1' or d.DocId in (" + std::to_string(lib::doc::kShortage) + ", " +
                         std::to_string(lib::doc::kExcess) + "))");
    while (sqlite3_step(st) == SQLITE_ROW)
        if (const std::ptrdiff_t c = batchCell(sqlite3_column_int64(st, 0), sqlite3_column_int64(st, 1)); c >= 0)
            qty[std::size_t(c)] += (InTable(batchIn, sqlite3_column_int64(st, 2)) ? -1 : 1) * sqlite3_column_double(st, 3);
    sqlite3_finalize(st);
    // The latest purchase line of each product and godown (its rate) and of each product among
    // the type-92 lines of any location (its tax).
    struct Latest {
        int day = 0;
        sqlite3_int64 spId = 0, spDetId = 0;
        double rate = 0;
        std::string taxType;
        bool Before(int d, sqlite3_int64 sp, sqlite3_int64 det) const
        {
            return std::tie(day, spId, spDetId) < std::tie(d, sp, det);
        }
    };
    std::vector<Latest> rateOf(products.size() * places), taxOf(products.size());
    st = Prepare(db, std::string("select SPDet.PrdId, SPDet.PGdnId, case when ifnull(SPDet.UnitId, 0) = 0 then "
                                 "SPDet.Rate else SPDet.BasRate end, SP.DocDate, SP.SPId, SPDet.SPDetId, SP.LocId = 1, SP.DocId = 92, "
                                 "SPDet.PrdExt5, SPDet.ExRate from SP indexed by IX_SP_NewId_OldId_DocId_DocNo cross join "
                                 "SPDet on SPDet.SPId = SP.SPId where SP.NewId = 1 and SP.OldId = 1 and SP.DocId in (") +
                         lib::doc::kPurDocIds + ") and SP.DocDate < '2011-04-01' and +SPDet.PrdId in (select PrdId "
                         "from Mst.PrdMst where NewId = 1 and ifnull(PrdType, '') <> '4' and PrdNoCtrl = '1')");
    while (sqlite3_step(st) == SQLITE_ROW) {
        const int p = productIndex(sqlite3_column_int64(st, 0));
        if (p < 0)
            continue;
        const int day = DayNumber(st, 3);
        const sqlite3_int64 sp = sqlite3_column_int64(st, 4), det = sqlite3_column_int64(st, 5);
        if (const int g = slot(sqlite3_column_int64(st, 1)); g >= 0 && sqlite3_column_int(st, 6) != 0) {
            Latest& l = rateOf[std::size_t(p) * places + std::size_t(g)];
            if (l.Before(day, sp, det))
                l = {day, sp, det, sqlite3_column_double(st, 2), {}};
        }
        if (sqlite3_column_int(st, 7) != 0) {
            Latest& t = taxOf[std::size_t(p)];
            if (t.Before(day, sp, det)) {
                const unsigned char* e = sqlite3_column_text(st, 8);
                t = {day, sp, det, sqlite3_column_double(st, 9),
                     std::string(" ") + (e && std::isdigit(e[0]) ? char(e[0]) : '0')};
            }
        }
    }
    sqlite3_finalize(st);
    std::vector<double> openRate(products.size(), std::nan(""));
    st = Prepare(db, std::string("select PrdId, BasRate from OpStk where NewId = 1 and OldId = 1 and DocId in (") +
                         lib::doc::kOpeningRateDocIds + ") order by OpStkId");
    while (sqlite3_step(st) == SQLITE_ROW)
        if (const int p = productIndex(sqlite3_column_int64(st, 0)); p >= 0 && std::isnan(openRate[std::size_t(p)]))
            openRate[std::size_t(p)] = sqlite3_column_double(st, 1);
    sqlite3_finalize(st);
    // A movement's rates are carried per base unit, as the program converts them: in unit 0
    // rounded to the paisa, in another unit than the product's own divided by its size (its
    // conversion row read once), a rate of 0 or less as it is.
    std::map<std::pair<sqlite3_int64, sqlite3_int64>, double> sizes;
    sqlite3_stmt* factor = Prepare(db, "select Factor from Mst.UnitCnv where NewId = 1 and PrdId = ? and FrUnitId = ? "
                                       "and ToUnitId = ? order by UnitCnvId limit 1");
    const auto perBase = [&](int b, sqlite3_int64 unit, double rate) {
        if (rate <= 0)
            return rate;
        if (unit == 0)
            return std::round(rate * 100) / 100;
        const Product& p = products[std::size_t(batches[std::size_t(b)].product)];
        if (unit == p.unitId)
            return rate;
        auto [at, added] = sizes.try_emplace({p.id, unit}, 1.0);
        if (added) {
            BindInts(factor, {p.id, int(unit), p.unitId});
            if (sqlite3_step(factor) == SQLITE_ROW && sqlite3_column_double(factor, 0) != 0)
                at->second = sqlite3_column_double(factor, 0);
            sqlite3_reset(factor);
        }
        return rate / at->second;
    };
    // Each batch and godown's first inward movement: its key and rates.
    struct FirstIn {
        sqlite3_int64 id = 0;
        double rate1 = 0, rate2 = 0, mrp = 0;
    };
    std::vector<FirstIn> firstIn(qty.size());
    st = Prepare(db, std::string("select PrdEntId, GdnId, PrdEntDetId, Rate1, Rate2, MRPRate, UnitId from PrdEntDet "
                                 "where NewId = 1 and OldId = 1 and LocId = 1 and DocDate < '2011-04-01' and DocId in (") +
                         lib::doc::kPurRateInDocIds + ")");
    while (sqlite3_step(st) == SQLITE_ROW)
        if (const std::ptrdiff_t c = batchCell(sqlite3_column_int64(st, 0), sqlite3_column_int64(st, 1)); c >= 0) {
            FirstIn& f = firstIn[std::size_t(c)];
            const sqlite3_int64 id = sqlite3_column_int64(st, 2);
            if (f.id == 0 || id < f.id) {
                const int b = batchOf.At(sqlite3_column_int64(st, 0));
                const sqlite3_int64 unit = sqlite3_column_int64(st, 6);
                f = {id, perBase(b, unit, sqlite3_column_double(st, 3)), perBase(b, unit, sqlite3_column_double(st, 4)),
                     perBase(b, unit, sqlite3_column_double(st, 5))};
            }
        }
    sqlite3_finalize(st);
    // Each batch's rates where it has no inward movement of its own in a godown: its latest
    // inward movement on or before the year's end in any godown and location (its latest day,
    // then the highest Rate1, then Rate2, then the first stored), the opening and a transfer in
    // included, else its first (its first day, then the first stored); the inward movements
    // read once.
    struct AnyIn {
        int day = 0;
        double rate1 = 0, rate2 = 0, mrp = 0;
        sqlite3_int64 id = 0;
    };
    std::vector<AnyIn> latestIn(batches.size()), firstEver(batches.size());
    std::vector<sqlite3_int64> unitOf(batches.size() * 2, 0);   // the unit of each batch's latest, then first line
    st = Prepare(db, std::string("select PrdEntId, DocDate, DocDate < '2011-04-01', Rate1, Rate2, MRPRate, PrdEntDetId, "
                                 "UnitId from PrdEntDet where NewId = 1 and OldId = 1 and DocDate is not null and DocId "
                                 "in (") +
                         lib::doc::kBatchInWithOpeningDocIds + ")");
    while (sqlite3_step(st) == SQLITE_ROW) {
        const int b = batchOf.At(sqlite3_column_int64(st, 0));
        if (b < 0)
            continue;
        const AnyIn line{DayNumber(st, 1), sqlite3_column_double(st, 3), sqlite3_column_double(st, 4),
                         sqlite3_column_double(st, 5), sqlite3_column_int64(st, 6)};
        const sqlite3_int64 unit = sqlite3_column_int64(st, 7);
        AnyIn& first = firstEver[std::size_t(b)];
        if (first.id == 0 || std::tie(line.day, line.id) < std::tie(first.day, first.id)) {
            first = line;
            unitOf[std::size_t(b) * 2 + 1] = unit;
        }
        AnyIn& latest = latestIn[std::size_t(b)];
        if (sqlite3_column_int(st, 2) != 0 &&
            (latest.id == 0 || std::make_tuple(line.day, line.rate1, line.rate2, -line.id) >
                                   std::make_tuple(latest.day, latest.rate1, latest.rate2, -latest.id))) {
            latest = line;
            unitOf[std::size_t(b) * 2] = unit;
        }
    }
    sqlite3_finalize(st);
    const auto ratesOf = [&](std::size_t c, int b) {
        if (firstIn[c].id != 0)
            return firstIn[c];
        const bool latest = latestIn[std::size_t(b)].id != 0;
        const AnyIn& any = latest ? latestIn[std::size_t(b)] : firstEver[std::size_t(b)];
        const sqlite3_int64 unit = unitOf[std::size_t(b) * 2 + (latest ? 0 : 1)];
        return FirstIn{any.id, perBase(b, unit, any.rate1), perBase(b, unit, any.rate2), perBase(b, unit, any.mrp)};
    };

    // A deferred BEGIN: the commit is the next year's alone (see the stock twin).
    Exec(db, "BEGIN");
    // The next year's lines by product, godown, location, batch number and expiry: in a table by
    // carried batch and godown, a batch standing for the batches of its product with its number
    // and expiry in key form (the first of them); a line of another location or of no carried
    // batch is never asked for. Its opening movements by batch and godown; its batches by
    // product.
    struct Line {
        bool held = false;   // the next year holds it
        sqlite3_int64 id = 0;
        bool fixed = false;
        Held gdnId, qty, unitId, rate, rate1, rate2, mrp, taxRate;
        HeldText number, expiry, taxType;
    };
    std::vector<int> keyBatch(batches.size());
    for (const Product& p : products)
        for (std::size_t i = 0; i < p.batches.size(); ++i) {
            const Batch& b = batches[std::size_t(p.batches[i])];
            std::size_t first = 0;
            while (batches[std::size_t(p.batches[first])].numberKey != b.numberKey ||
                   batches[std::size_t(p.batches[first])].expiryKey != b.expiryKey)
                ++first;
            keyBatch[std::size_t(p.batches[i])] = p.batches[first];
        }
    const auto keyBatchOf = [&](int product, const std::string& number, const std::string& expiry) {
        for (const int b : products[std::size_t(product)].batches)
            if (batches[std::size_t(b)].numberKey == number && batches[std::size_t(b)].expiryKey == expiry)
                return b;
        return -1;
    };
    std::vector<Line> lineAt(qty.size());
    st = Prepare(db, "select OpStkId, PrdId, GdnId, LocId, PrdExt1, PrdExt2, Qty, UnitId, Rate, Rate1, Rate2, Rate3, "
                     "TaxType, TaxRate, LocId = 1 and BasQty = Qty and BasRate = Rate and RefId = '1' and Rmk = '' and "
                     "PrdExt3 = '' and PrdExt4 = '' and PrdExt5 = '' and UserId = -1 and CostId = 1 and Rate4 = 0 and "
                     "Rate5 = 0 and TaxVal = 0 from Nx.OpStk not indexed where NewId = 1 and OldId = 2 order by OpStkId");
    while (sqlite3_step(st) == SQLITE_ROW) {
        const int p = productIndex(sqlite3_column_int64(st, 1));
        const int g = slot(sqlite3_column_int64(st, 2));
        if (p < 0 || g < 0 || sqlite3_column_int64(st, 3) != 1)
            continue;
        const int b = keyBatchOf(p, MatchText(TextOf(st, 4)), MatchText(TextOf(st, 5)));
        if (b < 0)
            continue;
        Line& l = lineAt[std::size_t(b) * places + std::size_t(g)];
        if (!l.held)
            l = {true, sqlite3_column_int64(st, 0), sqlite3_column_int(st, 14) != 0, Held::Of(st, 2),
                 Held::Of(st, 6), Held::Of(st, 7), Held::Of(st, 8), Held::Of(st, 9), Held::Of(st, 10),
                 Held::Of(st, 11), Held::Of(st, 13), HeldText::Of(st, 4), HeldText::Of(st, 5), HeldText::Of(st, 12)};
    }
    sqlite3_finalize(st);
    struct Move {
        sqlite3_int64 id = 0;
        bool fixed = false;
        Held spId, qty, unitId, rate, rate1, rate2, mrp;
    };
    const auto moveKey = [](sqlite3_int64 prdEntId, sqlite3_int64 gdn) { return (prdEntId << 16) ^ (gdn & 0xffff); };
    std::unordered_map<sqlite3_int64, Move> moveOf;
    st = Prepare(db, "select PrdEntDetId, PrdEntId, GdnId, SPId, PrdQty, UnitId, PrdRate, Rate1, Rate2, MRPRate, "
                     "SPDetId = 0 and SF1Id = 0 and SF2Id = 0 and DocDate = '2011-04-01' and DocPref = '' and DocNo = 0 "
                     "and BasQty = PrdQty and BasRate = PrdRate and Qty1 = 0 and Qty2 = 0 and Qty3 = 0 and CostId = 1 "
                     "and UserId = -1 and Ext = '' from Nx.PrdEntDet where NewId = 1 and OldId = 2 and LocId = 1 and "
                     "DocId = 99");
    while (sqlite3_step(st) == SQLITE_ROW) {
        Move m{sqlite3_column_int64(st, 0), sqlite3_column_int(st, 10) != 0, Held::Of(st, 3), Held::Of(st, 4),
               Held::Of(st, 5), Held::Of(st, 6), Held::Of(st, 7), Held::Of(st, 8), Held::Of(st, 9)};
        // Of two movements of one batch and godown, the first stored.
        const auto [at, added] = moveOf.try_emplace(moveKey(sqlite3_column_int64(st, 1), sqlite3_column_int64(st, 2)), m);
        if (!added && m.id < at->second.id)
            at->second = std::move(m);
    }
    sqlite3_finalize(st);
    struct Kept {
        sqlite3_int64 id;
        std::string number, expiry;
    };
    std::unordered_map<sqlite3_int64, std::vector<Kept>> keptOf;
    st = Prepare(db, "select PrdId, PrdEntId, RgEntNo, RgPgNo from Nx.PrdEnt where NewId = 1 order by PrdEntId");
    while (sqlite3_step(st) == SQLITE_ROW)
        keptOf[sqlite3_column_int64(st, 0)].push_back(
            {sqlite3_column_int64(st, 1), MatchText(TextOf(st, 2)), MatchText(TextOf(st, 3))});
    sqlite3_finalize(st);

    RowsInserter addBatch(db, "insert into Nx.PrdEnt (PrdEntId, NewId, PrdId, RgEntNo, RgPgNo, PrdExt3, PrdExt4, "
                              "PrdExt5) values ", "(?, 1, ?, ?, ?, '', '', '')");
    RowsInserter addLine(db, "insert into Nx.OpStk (OpStkId, NewId, OldId, DocId, SrNo, PrdId, LocId, GdnId, Qty, "
                             "UnitId, Rate, BasQty, BasRate, RefId, Rmk, PrdExt1, PrdExt2, PrdExt3, PrdExt4, PrdExt5, "
                             "UserId, CostId, Rate1, Rate2, Rate3, Rate4, Rate5, TaxType, TaxRate, TaxVal) values ",
                         "(?, 1, 2, 99, ?, ?, 1, ?, ?, ?, ?, ?, ?, '1', '', ?, ?, '', '', '', -1, 1, ?, ?, ?, 0, 0, ?, "
                         "?, 0)");
    sqlite3_stmt* setLine = Prepare(db, "update Nx.OpStk set LocId = 1, GdnId = ?1, Qty = ?2, UnitId = ?3, Rate = ?4, "
                                        "BasQty = ?2, BasRate = ?4, RefId = '1', Rmk = '', PrdExt1 = ?5, PrdExt2 = ?6, "
                                        "PrdExt3 = '', PrdExt4 = '', PrdExt5 = '', UserId = -1, CostId = 1, Rate1 = ?7, "
                                        "Rate2 = ?8, Rate3 = ?9, Rate4 = 0, Rate5 = 0, TaxType = ?10, TaxRate = ?11, "
                                        "TaxVal = 0 where OpStkId = ?12");
    sqlite3_stmt* dropLine = Prepare(db, "delete from Nx.OpStk where OpStkId = ?");
    RowsInserter addMove(db, "insert into Nx.PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, DocId, GdnId, LocId, "
                             "SPId, SPDetId, SF1Id, SF2Id, DocDate, DocPref, DocNo, PrdQty, UnitId, PrdRate, BasQty, "
                             "BasRate, Qty1, Qty2, Qty3, Rate1, Rate2, MRPRate, CostId, UserId, Ext) values ",
                         "(?, ?, 1, 2, 99, ?, 1, ?, 0, 0, 0, '2011-04-01', '', 0, ?, ?, ?, ?, ?, 0, 0, 0, ?, ?, ?, 1, "
                         "-1, '')");
    sqlite3_stmt* setMove = Prepare(db, "update Nx.PrdEntDet set SPId = ?1, SPDetId = 0, SF1Id = 0, SF2Id = 0, DocDate = "
                                        "'2011-04-01', DocPref = '', DocNo = 0, PrdQty = ?2, UnitId = ?3, PrdRate = ?4, "
                                        "BasQty = ?2, BasRate = ?4, Qty1 = 0, Qty2 = 0, Qty3 = 0, Rate1 = ?5, Rate2 = "
                                        "?6, MRPRate = ?7, CostId = 1, UserId = -1, Ext = '' where PrdEntDetId = ?8");
    sqlite3_stmt* dropMove = Prepare(db, "delete from Nx.PrdEntDet where PrdEntDetId = ?");
    sqlite3_int64 lastLine = -1, lastSrNo = -1, lastMove = -1, lastBatch = -1;
    const auto take = [db](sqlite3_int64& key, const char* sql) { return NextKey(db, key, sql); };
    // A row changed or deleted may be one of the rows still waiting to be written.
    const auto written = [&] {
        for (RowsInserter* rows : {&addBatch, &addLine, &addMove})
            rows->Finish();
    };
    const auto drop = [&](sqlite3_stmt* statement, sqlite3_int64 id) {
        written();
        sqlite3_bind_int64(statement, 1, id);
        StepDone(statement);
    };
    std::vector<sqlite3_int64> nextOf(batches.size(), 0);   // each batch's batch in the next year once found or made
    const auto find = [&](const Batch& b) -> sqlite3_int64 {
        const auto kept = keptOf.find(products[std::size_t(b.product)].id);
        if (kept != keptOf.end())
            for (const Kept& k : kept->second)
                if (k.number == b.numberKey && k.expiry == b.expiryKey)
                    return k.id;
        return 0;
    };
    for (const Product& p : products)
        for (std::size_t g = 0; g < places; ++g) {
            const int gdn = godowns[g];
            for (const int bi : p.batches) {
                const Batch& b = batches[std::size_t(bi)];
                const std::size_t c = std::size_t(bi) * places + g;
                const double q = qty[c];
                sqlite3_int64& batch = nextOf[std::size_t(bi)];
                Line& line = lineAt[std::size_t(keyBatch[std::size_t(bi)]) * places + g];
                if (q == 0) {
                    if (batch == 0)
                        batch = find(b);
                    if (batch != 0)
                        if (const auto m = moveOf.find(moveKey(batch, gdn)); m != moveOf.end()) {
                            drop(dropMove, m->second.id);
                            moveOf.erase(m);
                        }
                    if (line.held) {
                        drop(dropLine, line.id);
                        line = {};
                    }
                    continue;
                }
                if (batch == 0)
                    batch = find(b);
                if (batch == 0) {
                    batch = take(lastBatch, "select ifnull(max(PrdEntId), 0) from Nx.PrdEnt");
                    const std::size_t from = b.number.find_first_not_of(' ');
                    addBatch.Add({batch, sqlite3_int64(p.id),
                                  from == std::string::npos
                                      ? std::string()
                                      : b.number.substr(from, b.number.find_last_not_of(' ') - from + 1),
                                  b.expiry});
                    keptOf[p.id].push_back({batch, b.numberKey, b.expiryKey});
                }
                const Latest& bought = rateOf[std::size_t(b.product) * places + g];
                double rate = bought.day != 0 ? bought.rate : 0;
                if (rate == 0 && !std::isnan(openRate[std::size_t(b.product)]))
                    rate = openRate[std::size_t(b.product)];
                const Latest& tax = taxOf[std::size_t(b.product)];
                const std::string taxType = tax.day != 0 ? tax.taxType : std::string(" 0");
                const double taxRate = tax.day != 0 ? tax.rate : 0;
                const FirstIn in = ratesOf(c, bi);
                sqlite3_int64 stkId = 0;
                if (line.held) {
                    const Line& o = line;
                    stkId = o.id;
                    const bool holds = o.fixed && o.gdnId.Holds(gdn) && o.qty.Holds(q) && o.unitId.Holds(p.unitId) &&
                                       o.rate.Holds(rate) && o.number.Holds(b.number) && o.expiry.Holds(b.expiry) &&
                                       o.rate1.Holds(in.rate1) && o.rate2.Holds(in.rate2) && o.mrp.Holds(in.mrp) &&
                                       o.taxType.Holds(taxType) && o.taxRate.Holds(taxRate);
                    if (!holds) {
                        written();
                        sqlite3_bind_int(setLine, 1, gdn);
                        sqlite3_bind_double(setLine, 2, q);
                        sqlite3_bind_int(setLine, 3, p.unitId);
                        sqlite3_bind_double(setLine, 4, rate);
                        sqlite3_bind_text(setLine, 5, b.number.c_str(), -1, SQLITE_TRANSIENT);
                        sqlite3_bind_text(setLine, 6, b.expiry.c_str(), -1, SQLITE_TRANSIENT);
                        sqlite3_bind_double(setLine, 7, in.rate1);
                        sqlite3_bind_double(setLine, 8, in.rate2);
                        sqlite3_bind_double(setLine, 9, in.mrp);
                        sqlite3_bind_text(setLine, 10, taxType.c_str(), -1, SQLITE_TRANSIENT);
                        sqlite3_bind_double(setLine, 11, taxRate);
                        sqlite3_bind_int64(setLine, 12, stkId);
                        StepDone(setLine);
                    }
                } else {
                    stkId = take(lastLine, "select ifnull(max(OpStkId), 0) from Nx.OpStk");
                    addLine.Add({stkId,
                                 take(lastSrNo, "select ifnull(max(SrNo), 0) from Nx.OpStk where NewId = 1 and OldId = 2"),
                                 sqlite3_int64(p.id), sqlite3_int64(gdn), q, sqlite3_int64(p.unitId), rate, q, rate,
                                 b.number, b.expiry, in.rate1, in.rate2, in.mrp, taxType, taxRate});
                    line = {};
                    line.held = true;
                    line.id = stkId;
                }
                if (const auto m = moveOf.find(moveKey(batch, gdn)); m != moveOf.end()) {
                    const Move& o = m->second;
                    const bool holds = o.fixed && o.spId.Holds(double(stkId)) && o.qty.Holds(q) &&
                                       o.unitId.Holds(p.unitId) && o.rate.Holds(rate) && o.rate1.Holds(in.rate1) &&
                                       o.rate2.Holds(in.rate2) && o.mrp.Holds(in.mrp);
                    if (!holds) {
                        written();
                        sqlite3_bind_int64(setMove, 1, stkId);
                        sqlite3_bind_double(setMove, 2, q);
                        sqlite3_bind_int(setMove, 3, p.unitId);
                        sqlite3_bind_double(setMove, 4, rate);
                        sqlite3_bind_double(setMove, 5, in.rate1);
                        sqlite3_bind_double(setMove, 6, in.rate2);
                        sqlite3_bind_double(setMove, 7, in.mrp);
                        sqlite3_bind_int64(setMove, 8, o.id);
                        StepDone(setMove);
                    }
                } else {
                    const sqlite3_int64 moveId = take(lastMove, "select ifnull(max(PrdEntDetId), 0) from Nx.PrdEntDet");
                    addMove.Add({moveId, batch, sqlite3_int64(gdn), stkId, q, sqlite3_int64(p.unitId), rate, q, rate,
                                 in.rate1, in.rate2, in.mrp});
                    moveOf.emplace(moveKey(batch, gdn), Move{moveId});
                }
            }
        }
    written();
    for (sqlite3_stmt* done : {setLine, dropLine, setMove, dropMove, factor})
        sqlite3_finalize(done);
    Exec(db, "COMMIT");
    CloseRawCarry(db);
    return BatchesOfNext(next);
}

// What the batch rows of the year hold, both sides read alike.
double BatchRowsOf(const QString& year)
{
    return ValueIn(year, "select (select count(*) * 7 from PrdEnt) + (select count(*) + total(BasQty) + total(PrdQty) + "
                         "total(Rate1 + Rate2) + total(SF1Id + SF2Id) + total(PrdEntId) from PrdEntDet)");
}

// Raw SQLite's completion of the batch rows, the program's work the plainest way, in one
// transaction on a connection of the year alone: the lines of the batch documents without a
// movement read once (SELECT of SP and SPDet, NOT EXISTS on the movements' (SPId, SPDetId)
// index, each line's stock voucher by a correlated subquery, its stock line by a prepared
// look-up as the line is read), then each
// line's movement with its batch found or made (a product's batches read once, by PrdId,
// matched by the number trimmed in upper case and the expiry as stored, trimmed; a line
// without one takes the number's batch without expiry, else its first) and its rates (the
// batch's latest inward movement in the godown and location dated up to the line's day: the
// latest day, then the highest Rate1 and Rate2, then the last stored; else the latest in any
// godown, else the first ever) worked out in memory from the batch's inward movements, read
// once by PrdEntId and added to as the pass writes them; the movements written 64 to a
// statement (RowsInserter). The opening-stock rows without a movement the same way. The
// lines' rates here are in their movement's unit, so none is converted.
double RawFillBatchRows(const QString& year)
{
    sqlite3* db = Open(year, SQLITE_OPEN_READWRITE);
    sqlite3_busy_timeout(db, db::Connection::kBusyTimeoutMs);
    ProgramPageCache(db);
    const std::string docs = "92, 93, 94, 95, 96, 97, 210";
    const std::vector<char> inward = TypeTable(QString::fromLatin1(lib::doc::kBatchInWithOpeningDocIds));
    Exec(db, "BEGIN IMMEDIATE");
    struct Line {
        sqlite3_int64 spId, docId, docNo, costId, userId, spDetId, prdId, unitId, gdnId, sf1, sf2;
        std::string day, pref, number, expiry;
        double qty, rate, basQty, basRate, mrp;
    };
    std::vector<Line> lines;
    sqlite3_stmt* st = Prepare(
        db, "select SP.SPId, SP.DocId, SP.DocDate, ifnull(SP.DocPref, ''), SP.DocNo, SP.CostId, SP.UserId, d.SPDetId, "
            "d.PrdId, d.Qty + d.Qty1, d.UnitId, d.Rate, d.BasQty, d.BasRate, d.MRPRate, d.PGdnId, d.RgEntNo, d.RgPgNo, "
            "coalesce((select k.EngnFrTrnId from MdlsDefM k where k.MdlFrTrnId = SP.SPId and k.MdlId = 20 and "
            "k.EngnId = 2 order by k.MdlDefMId limit 1), 0), d.SrNo from SP cross join SPDet d on d.SPId = SP.SPId "
            "where SP.NewId = 1 and SP.OldId = 1 and SP.DocId in (" + docs + ") and not exists (select 1 from PrdEntDet e where e.SPId = SP.SPId and "
            "e.SPDetId = d.SPDetId and e.DocId in (" + docs + ")) order by SP.SPId, d.SPDetId");
    // Each line's stock line: the first of its voucher with its serial number and product.
    sqlite3_stmt* stockLine = Prepare(db, "select SF2Id from SF2 where SF1Id = ? and SrNo = ? and PrdId = ? order by "
                                          "SF2Id limit 1");
    const auto stockLineOf = [&](sqlite3_int64 sf1, sqlite3_int64 srNo, sqlite3_int64 prdId) {
        sqlite3_bind_int64(stockLine, 1, sf1);
        sqlite3_bind_int64(stockLine, 2, srNo);
        sqlite3_bind_int64(stockLine, 3, prdId);
        const sqlite3_int64 sf2 = sqlite3_step(stockLine) == SQLITE_ROW ? sqlite3_column_int64(stockLine, 0) : 0;
        sqlite3_reset(stockLine);
        return sf2;
    };
    while (sqlite3_step(st) == SQLITE_ROW)
        lines.push_back({sqlite3_column_int64(st, 0), sqlite3_column_int64(st, 1), sqlite3_column_int64(st, 4),
                         sqlite3_column_int64(st, 5), sqlite3_column_int64(st, 6), sqlite3_column_int64(st, 7),
                         sqlite3_column_int64(st, 8), sqlite3_column_int64(st, 10), sqlite3_column_int64(st, 15),
                         sqlite3_column_int64(st, 18),
                         stockLineOf(sqlite3_column_int64(st, 18), sqlite3_column_int64(st, 19), sqlite3_column_int64(st, 8)),
                         TextOf(st, 2), TextOf(st, 3),
                         TextOf(st, 16), TextOf(st, 17), sqlite3_column_double(st, 9), sqlite3_column_double(st, 11),
                         sqlite3_column_double(st, 12), sqlite3_column_double(st, 13), sqlite3_column_double(st, 14)});
    sqlite3_finalize(st);
    // Opening-stock rows without a movement: dated on the year's first day.
    struct Opening {
        sqlite3_int64 id, prdId, gdnId, unitId, costId, userId;
        std::string number, expiry;
        double qty, rate, basQty, basRate, mrp;
    };
    std::vector<Opening> openings;
    st = Prepare(db, "select o.OpStkId, o.PrdId, o.PrdExt1, o.PrdExt2, o.GdnId, o.Qty, o.Rate, o.UnitId, o.BasQty, "
                     "o.BasRate, o.Rate3, o.CostId, o.UserId from OpStk o where o.DocId = 99 and o.NewId = 1 and o.OldId "
                     "= 1 and not exists (select 1 from PrdEntDet d where d.DocId = o.DocId and d.SPId = o.OpStkId) "
                     "order by o.OpStkId");
    while (sqlite3_step(st) == SQLITE_ROW)
        openings.push_back({sqlite3_column_int64(st, 0), sqlite3_column_int64(st, 1), sqlite3_column_int64(st, 4),
                            sqlite3_column_int64(st, 7), sqlite3_column_int64(st, 11), sqlite3_column_int64(st, 12),
                            TextOf(st, 2), TextOf(st, 3), sqlite3_column_double(st, 5), sqlite3_column_double(st, 6),
                            sqlite3_column_double(st, 8), sqlite3_column_double(st, 9), sqlite3_column_double(st, 10)});
    sqlite3_finalize(st);

    // Each product's batches: key, number trimmed in upper case, expiry trimmed.
    struct Kept {
        sqlite3_int64 id;
        std::string number, expiry;
    };
    const auto trimmed = [](const std::string& text) {
        const std::size_t from = text.find_first_not_of(' ');
        return from == std::string::npos ? std::string() : text.substr(from, text.find_last_not_of(' ') - from + 1);
    };
    std::unordered_map<sqlite3_int64, std::vector<Kept>> keptOf;
    sqlite3_stmt* batchesOf = Prepare(db, "select PrdEntId, RgEntNo, RgPgNo from PrdEnt where PrdId = ? and NewId = 1 "
                                          "order by PrdEntId");
    sqlite3_stmt* addBatch = Prepare(db, "insert into PrdEnt (PrdEntId, NewId, PrdId, RgEntNo, RgPgNo, PrdExt3, PrdExt4, "
                                         "PrdExt5) values (?, 1, ?, ?, ?, '', '', '')");
    sqlite3_int64 lastBatch = -1, lastMove = -1;
    const auto batchOf = [&](sqlite3_int64 prdId, const std::string& number, const std::string& expiry) {
        auto [at, added] = keptOf.try_emplace(prdId);
        std::vector<Kept>& kept = at->second;
        if (added) {
            sqlite3_bind_int64(batchesOf, 1, prdId);
            while (sqlite3_step(batchesOf) == SQLITE_ROW)
                kept.push_back({sqlite3_column_int64(batchesOf, 0), MatchText(TextOf(batchesOf, 1)),
                                trimmed(TextOf(batchesOf, 2))});
            sqlite3_reset(batchesOf);
        }
        const std::string key = MatchText(number), day = trimmed(expiry);
        const Kept* first = nullptr;
        for (const Kept& k : kept) {
            if (k.number != key)
                continue;
            if (k.expiry == day)
                return k.id;
            if (!first)
                first = &k;
        }
        if (day.empty() && first)
            return first->id;
        const sqlite3_int64 id = NextKey(db, lastBatch, "select ifnull(max(PrdEntId), 0) from PrdEnt");
        sqlite3_bind_int64(addBatch, 1, id);
        sqlite3_bind_int64(addBatch, 2, prdId);
        sqlite3_bind_text(addBatch, 3, trimmed(number).c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(addBatch, 4, day.c_str(), -1, SQLITE_TRANSIENT);
        StepDone(addBatch);
        kept.push_back({id, key, day});
        return id;
    };

    // Each batch's inward movements, read once, and those the pass writes: by godown and
    // location and in all, the best of each day (the highest Rate1, then Rate2, then the last
    // stored), and the first ever (its first day, then the first stored).
    struct In {
        std::string day;   // the first ten characters of DocDate
        sqlite3_int64 id;
        double rate1, rate2;
    };
    struct Days {
        std::map<std::string, In> best;
        void Add(const In& in)
        {
            auto [at, added] = best.try_emplace(in.day, in);
            if (!added && std::make_tuple(in.rate1, in.rate2, in.id) >
                              std::make_tuple(at->second.rate1, at->second.rate2, at->second.id))
                at->second = in;
        }
        // The best of the latest day up to `day`, or none.
        const In* UpTo(const std::string& day) const
        {
            const auto after = best.upper_bound(day);
            return after == best.begin() ? nullptr : &std::prev(after)->second;
        }
    };
    struct Inwards {
        std::map<std::pair<sqlite3_int64, sqlite3_int64>, Days> here;   // by godown and location
        Days any;
        std::optional<In> first;
        void Add(sqlite3_int64 gdnId, sqlite3_int64 locId, const In& in)
        {
            here[{gdnId, locId}].Add(in);
            any.Add(in);
            if (!first || std::tie(in.day, in.id) < std::tie(first->day, first->id))
                first = in;
        }
    };
    std::unordered_map<sqlite3_int64, Inwards> inOf;
    sqlite3_stmt* inwards = Prepare(db, std::string("select substr(DocDate, 1, 10), GdnId, LocId, PrdEntDetId, Rate1, "
                                                    "Rate2 from PrdEntDet where PrdEntId = ? and DocId in (") +
                                            lib::doc::kBatchInWithOpeningDocIds +
                                            ") and NewId = 1 and OldId = 1 and DocDate is not null");
    const auto inwardOf = [&](sqlite3_int64 batch) -> Inwards& {
        auto [at, added] = inOf.try_emplace(batch);
        if (added) {
            sqlite3_bind_int64(inwards, 1, batch);
            while (sqlite3_step(inwards) == SQLITE_ROW)
                at->second.Add(sqlite3_column_int64(inwards, 1), sqlite3_column_int64(inwards, 2),
                               {TextOf(inwards, 0), sqlite3_column_int64(inwards, 3),
                                sqlite3_column_double(inwards, 4), sqlite3_column_double(inwards, 5)});
            sqlite3_reset(inwards);
        }
        return at->second;
    };
    const auto round = [](double v) { return std::round(v * 100) / 100; };
    const auto ratesOf = [&](sqlite3_int64 batch, sqlite3_int64 gdnId, const std::string& day) {
        const Inwards& ins = inwardOf(batch);
        const auto here = ins.here.find({gdnId, 1});
        const In* from = here == ins.here.end() ? nullptr : here->second.UpTo(day.substr(0, 10));
        if (!from)
            from = ins.any.UpTo(day.substr(0, 10));
        if (!from && ins.first)
            from = &*ins.first;
        return from ? std::make_pair(round(from->rate1), round(from->rate2)) : std::make_pair(0.0, 0.0);
    };
    RowsInserter addMove(db, "insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, SPId, "
                             "SPDetId, SF1Id, SF2Id, DocDate, DocPref, DocNo, PrdQty, UnitId, PrdRate, BasQty, BasRate, "
                             "Qty1, Qty2, Qty3, Rate1, Rate2, MRPRate, CostId, UserId, Ext, ExumRate, SalRate) values ",
                         "(?, ?, 1, 1, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, ?, ?, ?, ?, ?, '', 0, 0)");
    const auto move = [&](sqlite3_int64 batch, sqlite3_int64 gdnId, sqlite3_int64 docId, const std::string& day,
                          const std::pair<double, double>& rates) {
        const sqlite3_int64 id = NextKey(db, lastMove, "select ifnull(max(PrdEntDetId), 0) from PrdEntDet");
        if (InTable(inward, docId) && !day.empty())
            inwardOf(batch).Add(gdnId, 1, {day.substr(0, 10), id, rates.first, rates.second});
        return id;
    };
    for (const Line& l : lines) {
        const sqlite3_int64 batch = batchOf(l.prdId, l.number, l.expiry);
        const auto rates = ratesOf(batch, l.gdnId, l.day);
        addMove.Add({move(batch, l.gdnId, l.docId, l.day, rates), batch, l.gdnId, l.docId, l.spId, l.spDetId, l.sf1,
                     l.sf2, l.day, l.pref, l.docNo, l.qty, l.unitId, l.rate, l.basQty, l.basRate, rates.first,
                     rates.second, l.mrp, l.costId, l.userId});
    }
    for (const Opening& o : openings) {
        const sqlite3_int64 batch = batchOf(o.prdId, o.number, o.expiry);
        const auto rates = ratesOf(batch, o.gdnId, "2010-04-01");
        addMove.Add({move(batch, o.gdnId, 99, "2010-04-01", rates), batch, o.gdnId, sqlite3_int64(99), o.id,
                     sqlite3_int64(0), sqlite3_int64(0), sqlite3_int64(0), std::string("2010-04-01"), std::string(),
                     sqlite3_int64(0), o.qty, o.unitId, o.rate, o.basQty, o.basRate, rates.first, rates.second, o.mrp,
                     o.costId, o.userId});
    }
    addMove.Finish();
    for (sqlite3_stmt* done : {stockLine, batchesOf, addBatch, inwards})
        sqlite3_finalize(done);
    Exec(db, "COMMIT");
    sqlite3_close(db);
    return BatchRowsOf(year);
}

struct Sizes {
    const char* name;
    int postings;
    QString year;
};

} // namespace

int main(int argc, char** argv)
{
    sys::KeepFreedMemory();
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString folder = bench::StartBenchYear(dir, QDate(2010, 4, 1), QDate(2011, 3, 31));
    lib::AppState& s = App::state();
    s.strMasterPath = folder + QStringLiteral("/M1.sdb");
    bench::CopyTemplate(folder, QStringLiteral("QNDATM1.MDB"), s.strMasterPath);
    Masters(s.strMasterPath);
    s.cnMaster.Open(s.strMasterPath);
    s.cnDatSet.Open(folder + QStringLiteral("/QNDATSet1.mdb"));
    lib::CollectDocIds();

    // BENCH_YEAREND_SIZE=<name> builds and measures only the year of that size ("100,000").
    const QString size = qEnvironmentVariable("BENCH_YEAREND_SIZE");
    std::vector<Sizes> sizes;
    for (const Sizes& z : {Sizes{"100,000", 100000, folder + QStringLiteral("/T11.sdb")},
                           Sizes{"1,000,000", 1000000, folder + QStringLiteral("/T13.sdb")}})
        if ((size.isEmpty() || size == QLatin1String(z.name)) && !(bench::CheckRun() && !sizes.empty()))
            sizes.push_back(z);
    for (Sizes& z : sizes) {
        bench::CopyTemplate(folder, QStringLiteral("QNDATF.MDB"), z.year);
        Year(z.year, z.postings);
        StockYear(z.year, z.postings);
    }
    const QString emptyNext = folder + QStringLiteral("/Empty.sdb");
    bench::CopyTemplate(folder, QStringLiteral("QNDATF.MDB"), emptyNext);
    const QString programNext = folder + QStringLiteral("/T12.sdb"), rawNext = folder + QStringLiteral("/R12.sdb");
    const auto empty = [&](const QString& to) {
        QFile::remove(to);
        QFile::copy(emptyNext, to);
        QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
    };

    yearend::NextYear next;
    next.file = programNext;
    next.oldId = 2;
    next.from = QDate(2011, 4, 1);
    QString open;
    const auto useYear = [&](const QString& year) {
        if (open != year) {
            s.cnYear.Open(year);
            open = year;
        }
    };
    const auto programCarry = [&] {
        if (!yearend::CarryActBal(next).ok()) {
            std::fprintf(stderr, "the account carry was refused\n");
            std::exit(1);
        }
        return SumOfNext(programNext);
    };

    bench::SideBySide table(bench::Clock::Cpu);
    // BENCH_YEAREND_ONLY=<text> measures only the carries whose lines name it ("stock").
    const QString only = qEnvironmentVariable("BENCH_YEAREND_ONLY");
    const auto wanted = [&](const char* what) { return only.isEmpty() || QString::fromLatin1(what).contains(only); };
    for (const Sizes& z : sizes) {
        if (!wanted("carry into empty, second run"))
            break;
        const QString year = z.year;
        table.Add(std::string("carry into empty, ") + z.name,
                  [&, year] {
                      useYear(year);
                      return programCarry();
                  },
                  [&, year] { return RawAccountCarry(year, s.strMasterPath, rawNext); }, 0.005,
                  [&] {
                      empty(programNext);
                      empty(rawNext);
                  });
        table.OneCallPerRun();
        table.Add(std::string("second run, ") + z.name,
                  [&, year] {
                      useYear(year);
                      return programCarry();
                  },
                  [&, year] { return RawAccountCarry(year, s.strMasterPath, rawNext); }, 0.005,
                  [&, year] {
                      empty(programNext);
                      empty(rawNext);
                      useYear(year);
                      programCarry();
                      RawAccountCarry(year, s.strMasterPath, rawNext);
                  });
        table.OneCallPerRun();
    }
    const auto programBills = [&] {
        if (!yearend::CarryUnadjBills(next).ok()) {
            std::fprintf(stderr, "the bills carry was refused\n");
            std::exit(1);
        }
        return ItemsOfNext(programNext);
    };
    for (const Sizes& z : sizes) {
        if (!wanted("bills into empty, bills second run"))
            break;
        const QString year = z.year;
        table.Add(std::string("bills into empty, ") + z.name,
                  [&, year] {
                      useYear(year);
                      return programBills();
                  },
                  [&, year] { return RawBills(year, s.strMasterPath, rawNext); }, 0.005,
                  [&] {
                      empty(programNext);
                      empty(rawNext);
                  });
        table.OneCallPerRun();
        table.Add(std::string("bills second run, ") + z.name,
                  [&, year] {
                      useYear(year);
                      return programBills();
                  },
                  [&, year] { return RawBillsCompare(year, s.strMasterPath, rawNext); }, 0.005,
                  [&, year] {
                      empty(programNext);
                      empty(rawNext);
                      useYear(year);
                      programBills();
                      RawBills(year, s.strMasterPath, rawNext);
                  });
        table.OneCallPerRun();
            }
    const auto carried = [&](const char* what, const lib::Result<>& r, double (*of)(const QString&)) {
        if (!r.ok()) {
            std::fprintf(stderr, "the %s carry was refused: %s\n", what, r.refusal().text.toStdString().c_str());
            std::exit(1);
        }
        return of(programNext);
    };
    const auto programStock = [&] {
        return carried("stock", yearend::CarryPrdStk(next, yearend::RateBy::LastPurchase), StockOfNext);
    };
    const auto programBatches = [&] {
        return carried("batch", yearend::CarryBatchStk(next, yearend::RateBy::LastPurchase), BatchesOfNext);
    };
    struct Carry {
        const char* into;
        const char* again;
        std::function<double()> program;
        double (*raw)(const QString&, const QString&, const QString&);
        double (*rawAgain)(const QString&, const QString&, const QString&);
    };
    const Carry carries[] = {{"stock into empty, ", "stock second run, ", programStock, RawStockCarry, RawStockCarry},
                             {"batches into empty, ", "batches second run, ", programBatches, RawBatchCarry,
                              RawBatchCarry}};
    for (const Carry& c : carries)
        for (const Sizes& z : sizes) {
            if (!wanted(c.into) && !wanted(c.again))
                break;
            const QString year = z.year;
            if (wanted(c.into)) {
                table.Add(std::string(c.into) + z.name,
                          [&, year] {
                              useYear(year);
                              return c.program();
                          },
                          [&, year] { return c.raw(year, s.strMasterPath, rawNext); }, 0.01,
                          [&] {
                              empty(programNext);
                              empty(rawNext);
                          });
                table.OneCallPerRun();
            }
            if (!wanted(c.again))
                continue;
            const std::function<double()> program = [&, year] {
                useYear(year);
                return c.program();
            };
            const std::function<double()> raw = [&, year] { return c.rawAgain(year, s.strMasterPath, rawNext); };
            const std::function<void()> prepare = [&, year] {
                empty(programNext);
                empty(rawNext);
                useYear(year);
                c.program();
                c.raw(year, s.strMasterPath, rawNext);
            };
            // BENCH_YEAREND_SPLIT=<n>: each side called n times, its user and system CPU apart.
            if (const int calls = qEnvironmentVariableIntValue("BENCH_YEAREND_SPLIT"); calls > 0) {
                bench::CpuSplit(calls).Run(std::string(c.again) + z.name, program, raw, prepare);
                continue;
            }
            table.Add(std::string(c.again) + z.name, program, raw, 0.01, prepare);
            table.OneCallPerRun();
        }
    // The batch rows of one supplier's 20,000 purchases of a product without batch control,
    // all on account (OneSupplier.h), completed before the batch carry (FillBatchRows): beside
    // the first year, whose own lines' rows the program completed first.
    const QString supplierBase = folder + QStringLiteral("/S11.sdb"), supplierProgram = folder + QStringLiteral("/S11P.sdb"),
                  supplierRaw = folder + QStringLiteral("/S11R.sdb");
    const auto putBack = [&](const QString& from, const QString& to) {
        if (open == to) {
            s.cnYear.Close();
            open.clear();
        }
        QFile::remove(to);
        QFile::copy(from, to);
        QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
    };
    if (wanted("supplier batch rows") && !sizes.empty()) {
        putBack(sizes.front().year, supplierBase);
        useYear(supplierBase);
        if (!yearend::FillBatchRows().ok()) {
            std::fprintf(stderr, "the batch rows were refused\n");
            std::exit(1);
        }
        s.cnYear.Close();
        open.clear();
        bench::AddOneSupplier({supplierBase, s.strMasterPath}, bench::OneSupplier{.prdId = 30001, .firstAgA1Id = 5000000});
        table.Add("supplier batch rows, 20,000 purchases",
                  [&] {
                      useYear(supplierProgram);
                      if (!yearend::FillBatchRows().ok()) {
                          std::fprintf(stderr, "the batch rows were refused\n");
                          std::exit(1);
                      }
                      return BatchRowsOf(supplierProgram);
                  },
                  [&] { return RawFillBatchRows(supplierRaw); }, 0.005,
                  [&] {
                      putBack(supplierBase, supplierProgram);
                      putBack(supplierBase, supplierRaw);
                  });
        table.OneCallPerRun();
    }
    const auto medians = table.Run(argc, argv);
    const auto growth = [&](const char* what) {
        if (!medians.count(std::string(what) + ", 100,000") || !medians.count(std::string(what) + ", 1,000,000"))
            return;
        const bench::Medians& a = medians.at(std::string(what) + ", 100,000");
        const bench::Medians& b = medians.at(std::string(what) + ", 1,000,000");
        std::printf("%s growth 100,000 -> 1,000,000: program %.2fx, raw SQLite %.2fx, ratio %.2f\n", what,
                    b.layer / a.layer, b.raw / a.raw, (b.layer / a.layer) / (b.raw / a.raw));
    };
    growth("carry into empty");
    growth("second run");
    growth("bills into empty");
    growth("bills second run");
    growth("stock into empty");
    growth("stock second run");
    growth("batches into empty");
    growth("batches second run");
    return 0;
}
