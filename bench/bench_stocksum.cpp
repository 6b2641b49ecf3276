// The stock summaries beside raw SQLite doing the same work, on a year of 100,000 and one of
// 1,000,000 stock-voucher lines:
//  - the valuation of every product at the year's end ("Last Purchase Rate"), its rows
//    committed;
//  - the year's stock movement of every product ("Last Purchase Rate", "Sales Quantity"), its
//    rows committed;
//  - the year's godown-wise stock (every product in every godown, 50,000 rows), the stock
//    position at the year's end against the godown levels, and the year's bank stock statement
//    ("Last Purchase Rate" raised by 10 %), their rows committed;
//  - the year's product-wise profit, "All Transactions", of every product, its rows committed.
//
// The shop: 10,000 products in 50 sub groups under 10 main groups, 5 godowns, 300 suppliers as
// the products' sources; an opening stock of every product; documents of 10 lines: wholesale
// bills (45 %), retail bills (20 %), purchases (15 %), challans (8 %), sales returns (5 %) and
// transfers between godowns (7 %). A product's lines grow with the year (more documents late
// than early) and the busiest 1 % of the products (100) carry a fifth of the lines.
//
// Raw SQLite reads with the best plan it has: the positions and movements by GROUP BY sums per
// product, each product's latest purchase (and sales) line by a grouped max, the opening rates
// by a grouped min, the names by joins, and inserts the same rows into a work file of its own
// in one transaction; the godown-wise sums grouped by product and godown; the profit's sale
// and purchase lines joined to DocIdDef by INSERT ... SELECT. CPU time, both sides warm; the
// year read on the page cache of the program's report connection, as the program reads it (a
// larger cache sorts the grouped reads slower), the work file and the masters on the
// program's. The result compared is the sum of the quantities and values written (of the
// profit, the value of its sale and purchase rows).
#include "BenchFolder.h"
#include "RawSqlite.h"
#include "SideBySide.h"

#include "lib/AppState.h"
#include "lib/CollectDocIds.h"
#include "lib/DocIdLists.h"
#include "lib/ReportConnections.h"
#include "lib/StockSums.h"
#include "platform/sys/Allocator.h"
#include "reports/stock/ProductProfit.h"
#include "reports/stock/StockPosition.h"
#include "reports/stock/StockRuns.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <sqlite3.h>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using namespace bench;

constexpr int kProducts = 10000, kBusyProducts = 100, kSubGroups = 50, kMainGroups = 10, kGodowns = 5,
              kSuppliers = 300, kFirstParty = 31, kLines = 10;
const QDate kFrom(2010, 4, 1), kTo(2011, 3, 31);

void Masters(const QString& master)
{
    sqlite3* db = Open(master);
    Exec(db, "BEGIN");
    sqlite3_stmt* act = Prepare(db, "insert into ActMst (ActId, NewId, ActName, ActGrpId) values (?, 1, ?, 5)");
    for (int id = kFirstParty; id < kFirstParty + kSuppliers; ++id) {
        sqlite3_bind_int(act, 1, id);
        sqlite3_bind_text(act, 2, ("SUPPLIER " + std::to_string(id)).c_str(), -1, SQLITE_TRANSIENT);
        StepDone(act);
    }
    sqlite3_finalize(act);
    for (int m = 1; m <= kMainGroups; ++m)
        Exec(db, "insert or replace into PrdGrpMn (PrdGrpMnId, NewId, PrdGrpMnName) values (" + std::to_string(m) +
                     ", 1, 'MAIN " + std::to_string(m) + "')");
    for (int g = 1; g <= kSubGroups; ++g)
        Exec(db, "insert or replace into PrdGrpMst (PrdGrpId, NewId, PrdGrpMnId, PrdGrpName) values (" +
                     std::to_string(g) + ", 1, " + std::to_string((g - 1) / (kSubGroups / kMainGroups) + 1) +
                     ", 'SUB " + std::to_string(g) + "')");
    Exec(db, "delete from GdnMst");
    for (int g = 1; g <= kGodowns; ++g)
        Exec(db, "insert into GdnMst (GdnId, NewId, GdnName, LocId) values (" + std::to_string(g) + ", 1, 'GODOWN " +
                     std::to_string(g) + "', 1)");
    Exec(db, "insert or replace into UnitMst (UnitId, UnitName, UnitSName) values (1, 'STRIP', 'STRIP')");
    sqlite3_stmt* prd = Prepare(db, "insert into PrdMst (PrdId, NewId, PrdName, PrdCode, PrdGrpId, PrdUnit1Id) "
                                    "values (?, 1, ?, ?, ?, 1)");
    sqlite3_stmt* src = Prepare(db, "insert into PrdSource (PrdSourceId, PrdId, ActId) values (?, ?, ?)");
    for (int id = 1; id <= kProducts; ++id) {
        sqlite3_bind_int(prd, 1, id);
        sqlite3_bind_text(prd, 2, ("PRODUCT " + std::to_string(id)).c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(prd, 3, ("P" + std::to_string(id)).c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(prd, 4, (id - 1) % kSubGroups + 1);
        StepDone(prd);
        BindInts(src, {id, id, kFirstParty + (id - 1) % kSuppliers});
        StepDone(src);
    }
    sqlite3_finalize(prd);
    sqlite3_finalize(src);
    // Every product's levels in every godown.
    sqlite3_stmt* lvl = Prepare(db, "insert into PrdGdnSet (NewId, PrdId, GdnId, MinLevel, MaxLevel) values (1, ?, ?, ?, ?)");
    for (int id = 1; id <= kProducts; ++id)
        for (int g = 1; g <= kGodowns; ++g) {
            BindInts(lvl, {id, g, 20 * g, 60 * g});
            StepDone(lvl);
        }
    sqlite3_finalize(lvl);
    Exec(db, "COMMIT");
    sqlite3_close(db);
}

void Year(const QString& year, int lines)
{
    sqlite3* db = Open(year);
    Exec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN");
    const auto indexes = DropIndexes(db, "'SF1', 'SF2', 'OpStk', 'SP', 'SPDet'");
    sqlite3_stmt* op = Prepare(db, "insert into OpStk (OpStkId, NewId, OldId, GdnId, LocId, DocId, SrNo, PrdId, Qty, "
                                   "UnitId, Rate, BasQty, BasRate, CostId) values (?, 1, 1, ?, 1, 84, 1, ?, 500, 1, 6, 500, "
                                   "6, 0)");
    for (int p = 1; p <= kProducts; ++p) {
        BindInts(op, {p, (p - 1) % kGodowns + 1, p});
        StepDone(op);
    }
    sqlite3_finalize(op);
    sqlite3_stmt* sf1 = Prepare(db, "insert into SF1 (SF1Id, DocPrefix, DocNo, NewId, OldId, LocId, GdnId, CostId, DocId, "
                                    "DocDate, PartyId) values (?, 'D', ?, 1, 1, 1, ?, 0, ?, ?, ?)");
    sqlite3_stmt* sf2 = Prepare(db, "insert into SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty, UnitId, Rate, BasQty, BasRate, "
                                    "PGdnId) values (?, ?, ?, ?, ?, 1, ?, ?, ?, ?)");
    sqlite3_stmt* sp = Prepare(db, "insert into SP (SPId, DocPref, DocNo, NewId, OldId, LocId, GdnId, DocId, DocDate, "
                                   "Act1Id, DiscRate, STaxRate, AddOthRate, LessOthRate) values (?, 'D', ?, 1, 1, 1, ?, ?, "
                                   "?, ?, 0, 0, 0, 0)");
    sqlite3_stmt* det = Prepare(db, "insert into SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate, BasQty, BasRate, "
                                    "Disc1Rate, PGdnId) values (?, ?, ?, ?, ?, 1, ?, ?, ?, 0, ?)");
    std::mt19937 rnd(20101001);
    std::uniform_int_distribution<int> percent(0, 99), busy(1, kBusyProducts), other(kBusyProducts + 1, kProducts),
        supplier(kFirstParty, kFirstParty + kSuppliers - 1), qty(1, 20), rate(0, 4), godown(1, kGodowns);
    const int docs = lines / kLines;
    const int days = int(kFrom.daysTo(kTo)) + 1;
    int line = 0, sf1Id = 0;
    for (int d = 1; d <= docs; ++d) {
        const int day = std::min(days - 1, int(std::sqrt(double(d - 1) / docs) * days));
        const std::string date = kFrom.addDays(day).toString(Qt::ISODate).toStdString();
        const int kind = percent(rnd);
        const int docId = kind < 45 ? 93 : kind < 65 ? 210 : kind < 80 ? 92 : kind < 88 ? 95 : kind < 93 ? 96 : 191;
        const bool in = docId == 92 || docId == 96;
        const int gdn = godown(rnd), party = supplier(rnd);
        const bool transfer = docId == 191;
        // A transfer is two vouchers: out of one godown, into another.
        const int vouchers = transfer ? 2 : 1;
        std::vector<std::pair<int, double>> picked;
        for (int sr = 1; sr <= kLines; ++sr)
            picked.push_back({percent(rnd) < 20 ? busy(rnd) : other(rnd), double(qty(rnd))});
        const double r = in ? 5 + rate(rnd) : 9 + rate(rnd);
        for (int v = 0; v < vouchers; ++v) {
            const int thisDoc = transfer ? (v == 0 ? 191 : 192) : docId;
            const int thisGdn = transfer && v == 1 ? gdn % kGodowns + 1 : gdn;
            ++sf1Id;
            BindInts(sf1, {sf1Id, d, thisGdn, thisDoc});
            sqlite3_bind_text(sf1, 5, date.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(sf1, 6, party);
            StepDone(sf1);
            int sr = 0;
            for (const auto& [prd, q] : picked) {
                BindInts(sf2, {++line, sf1Id, ++sr, prd});
                sqlite3_bind_double(sf2, 5, q);
                sqlite3_bind_double(sf2, 6, r);
                sqlite3_bind_double(sf2, 7, q);
                sqlite3_bind_double(sf2, 8, r);
                sqlite3_bind_int(sf2, 9, thisGdn);
                StepDone(sf2);
            }
        }
        if (transfer)
            continue;
        BindInts(sp, {d, d, gdn, docId});
        sqlite3_bind_text(sp, 5, date.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(sp, 6, party);
        StepDone(sp);
        int sr = 0;
        for (const auto& [prd, q] : picked) {
            BindInts(det, {d * kLines + sr, d, sr + 1, prd});
            ++sr;
            sqlite3_bind_double(det, 5, q);
            sqlite3_bind_double(det, 6, r);
            sqlite3_bind_double(det, 7, q);
            sqlite3_bind_double(det, 8, r);
            sqlite3_bind_int(det, 9, gdn);
            StepDone(det);
        }
    }
    for (sqlite3_stmt* st : {sf1, sf2, sp, det})
        sqlite3_finalize(st);
    CreateIndexes(db, indexes);
    Exec(db, "COMMIT; ANALYZE");
    sqlite3_close(db);
}

// The same work in plain code over plain SQLite: the year and master read by grouped queries,
// the rows written into a work file of its own.
class Raw {
public:
    // in, out, sale: the document types of stock received, issued and sold. firstKey: the
    // first of this side's run keys in the work file (the raw sides of the two years share it).
    Raw(const QString& year, const QString& master, const QString& work, const QString& datSet, const std::string& in,
        const std::string& out, const std::string& sale, std::int64_t firstKey)
        : key_(firstKey)
    {
        db_ = Open(year, SQLITE_OPEN_READWRITE);
        ReportPageCache(db_);
        Exec(db_, "ATTACH '" + master.toStdString() + "' AS m");
        Exec(db_, "ATTACH '" + work.toStdString() + "' AS w");
        Exec(db_, "ATTACH '" + datSet.toStdString() + "' AS d");
        ProgramPageCache(db_, "m");
        ProgramPageCache(db_, "w");
        ProgramPageCache(db_, "d");
        products_ = Prepare(db_, "SELECT p.PrdId, p.PrdName, p.PrdGrpId, COALESCE(g.PrdGrpName, ''), "
                                 "COALESCE(n.PrdGrpMnName, ''), COALESCE(u.UnitSName, '') FROM m.PrdMst p "
                                 "LEFT JOIN m.PrdGrpMst g ON g.PrdGrpId = p.PrdGrpId LEFT JOIN m.PrdGrpMn n "
                                 "ON n.PrdGrpMnId = g.PrdGrpMnId LEFT JOIN m.UnitMst u ON u.UnitId = p.PrdUnit1Id "
                                 "WHERE p.NewId = 1 ORDER BY p.PrdName, p.PrdId");
        opening_ = Prepare(db_, "SELECT PrdId, SUM(BasQty) FROM OpStk WHERE NewId = 1 AND OldId = 1 AND LocId = 1 "
                                "GROUP BY PrdId");
        // Sums of the lines by product: before the date, in and out, and in the period.
        lines_ = Prepare(db_, "SELECT s.PrdId, "
                              "SUM(CASE WHEN f.DocId = 147 OR (f.DocDate < ?1 AND f.DocId IN (" + in + ")) THEN s.BasQty "
                              "WHEN f.DocDate < ?1 AND f.DocId IN (" + out + ") THEN -s.BasQty END), "
                              "SUM(CASE WHEN f.DocId = 147 OR (f.DocDate < ?2 AND f.DocId IN (" + in + ")) THEN s.BasQty "
                              "WHEN f.DocDate < ?2 AND f.DocId IN (" + out + ") THEN -s.BasQty END), "
                              "SUM(CASE WHEN f.DocDate >= ?1 AND f.DocDate < ?2 AND f.DocId IN (" + in + ") THEN s.BasQty "
                              "END), "
                              "SUM(CASE WHEN f.DocDate >= ?1 AND f.DocDate < ?2 AND f.DocId IN (" + out + ") THEN s.BasQty "
                              "END), "
                              "SUM(CASE WHEN f.DocDate >= ?1 AND f.DocDate < ?2 AND f.DocId IN (" + sale + ") THEN s.BasQty END) "
                              "FROM SF1 f JOIN SF2 s ON s.SF1Id = f.SF1Id WHERE f.NewId = 1 AND f.OldId = 1 AND "
                              "f.LocId = 1 GROUP BY s.PrdId");
        const auto latest = [this](const std::string& ids) {
            return Prepare(db_, "SELECT d.PrdId, d.BasRate, MAX(p.DocDate || printf('|%012d|%012d', p.SPId, d.SPDetId)) "
                                "FROM SP p JOIN SPDet d ON d.SPId = p.SPId WHERE p.NewId = 1 AND p.OldId = 1 AND "
                                "p.DocDate < ?1 AND p.LocId = 1 AND p.DocId IN (" + ids + ") GROUP BY d.PrdId");
        };
        latestPur_ = latest(lib::kPurDocIds);
        latestSal_ = latest(std::string(lib::kValSalDocIds) + ",210");
        openRate_ = Prepare(db_, "SELECT PrdId, BasRate, MIN(OpStkId) FROM OpStk WHERE NewId = 1 AND OldId = 1 AND "
                                 "DocId IN (84, 85, 98, 99) GROUP BY PrdId");
        deleteVal_ = Prepare(db_, "DELETE FROM w.TempTbl1 WHERE TempTbl1Id = ?");
        insertVal_ = Prepare(db_, "INSERT INTO w.TempTbl1 (TempTbl1Id, PrdGrpId, PrdId, BalQty, Rate, TotQty) "
                                  "VALUES (?, ?, ?, ?, ?, 0)");
        godowns_ = Prepare(db_, "SELECT GdnId FROM m.GdnMst WHERE NewId = 1 ORDER BY GdnName, GdnId");
        openingGdn_ = Prepare(db_, "SELECT PrdId, GdnId, SUM(BasQty) FROM OpStk WHERE NewId = 1 AND OldId = 1 AND "
                                   "LocId = 1 GROUP BY PrdId, GdnId");
        linesGdn_ = Prepare(db_, "SELECT s.PrdId, s.PGdnId, "
                                 "SUM(CASE WHEN f.DocId = 147 OR (f.DocDate < ?2 AND f.DocId IN (" + in + ")) THEN s.BasQty "
                                 "WHEN f.DocDate < ?2 AND f.DocId IN (" + out + ") THEN -s.BasQty END), "
                                 "SUM(CASE WHEN f.DocDate >= ?1 AND f.DocDate < ?2 AND f.DocId IN (" + in + ") THEN "
                                 "s.BasQty END), "
                                 "SUM(CASE WHEN f.DocDate >= ?1 AND f.DocDate < ?2 AND f.DocId IN (" + out + ") THEN "
                                 "s.BasQty END) "
                                 "FROM SF1 f JOIN SF2 s ON s.SF1Id = f.SF1Id WHERE f.NewId = 1 AND f.OldId = 1 AND "
                                 "f.LocId = 1 GROUP BY s.PrdId, s.PGdnId");
        deleteGdn_ = Prepare(db_, "DELETE FROM w.StkMntGdn WHERE StkGdnId = ?");
        insertGdn_ = Prepare(db_, "INSERT INTO w.StkMntGdn (StkGdnId, PrdId, GdnId, OpQty, RctQty, IsuQty, ClStk, Rate) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, 0)");
        levels_ = Prepare(db_, "SELECT PrdId, SUM(MinLevel), SUM(MaxLevel) FROM m.PrdGdnSet WHERE NewId = 1 GROUP BY PrdId");
        deletePos_ = Prepare(db_, "DELETE FROM w.StkPos WHERE StkPosId = ?");
        insertPos_ = Prepare(db_, "INSERT INTO w.StkPos (StkPosId, PrdId, BalStk, MinLevel, MaxLevel, Dificit, OverStk) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?)");
        deletePrft_ = Prepare(db_, "DELETE FROM w.PrdPrft WHERE PrdPrftId = ?");
        insertPrft_ = Prepare(
            db_, "INSERT INTO w.PrdPrft (PrdPrftId, PrdId, PrdName, PrdSubGrp, PrdMnGrp, DocDate, DocNo, DocType, PartyName, "
                 "OpQty, ClStk, RctQty, IsuQty, Rate, Profit, TrnId, DocId, MdlId, DocUnitId, Unit) "
                 "SELECT ?1, s.PrdId, p.PrdName, COALESCE(g.PrdGrpName, ''), COALESCE(n.PrdGrpMnName, ''), f.DocDate, "
                 "f.DocPrefix || ' ' || f.DocNo, t.DocType, COALESCE(a.ActName, ''), 0, 0, "
                 "CASE WHEN t.DocStkType = 'IN' THEN s.BasQty ELSE 0 END, "
                 "CASE WHEN t.DocStkType = 'OUT' THEN s.BasQty ELSE 0 END, s.BasRate, "
                 "CASE WHEN t.DocStkType = 'IN' THEN -s.BasQty * s.BasRate ELSE s.BasQty * s.BasRate END, "
                 "f.SF1Id, f.DocId, 0, s.UnitId, COALESCE(u.UnitSName, '') "
                 "FROM SF1 f JOIN SF2 s ON s.SF1Id = f.SF1Id JOIN d.DocIdDef t ON t.DocId = f.DocId "
                 "JOIN m.PrdMst p ON p.PrdId = s.PrdId LEFT JOIN m.PrdGrpMst g ON g.PrdGrpId = p.PrdGrpId "
                 "LEFT JOIN m.PrdGrpMn n ON n.PrdGrpMnId = g.PrdGrpMnId LEFT JOIN m.UnitMst u ON u.UnitId = p.PrdUnit1Id "
                 "LEFT JOIN m.ActMst a ON a.ActId = f.PartyId "
                 "WHERE f.NewId = 1 AND f.OldId = 1 AND f.DocDate >= ?2 AND f.DocDate < ?3 AND f.DocId <> 147 AND "
                 "t.DocType IN ('SALE', 'PURC') ORDER BY s.PrdId, f.DocDate, f.SF1Id, s.SF2Id");
        sumPrft_ = Prepare(db_, "SELECT SUM(Profit) FROM w.PrdPrft WHERE PrdPrftId = ?");
        deleteMov_ = Prepare(db_, "DELETE FROM w.StkMnt WHERE StkId = ?");
        insertMov_ = Prepare(db_, "INSERT INTO w.StkMnt (StkId, PrdId, PrdName, PrdSubGrp, PrdMnGrp, Unit, OpQty, RctQty, "
                                  "IsuQty, ClStk, Rate, SalQty, SalRate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    }
    ~Raw()
    {
        for (sqlite3_stmt* st : {products_, opening_, lines_, latestPur_, latestSal_, openRate_, deleteVal_, insertVal_, deleteMov_,
                                 insertMov_, godowns_, openingGdn_, linesGdn_, deleteGdn_, insertGdn_, levels_, deletePos_,
                                 insertPos_, deletePrft_, insertPrft_, sumPrft_})
            sqlite3_finalize(st);
        sqlite3_close(db_);
    }

    // The valuation at the year's end: the sum of quantity x rate written.
    double Valuation()
    {
        Read(kFrom, kTo, false);
        Exec(db_, "BEGIN IMMEDIATE");
        sqlite3_bind_int64(deleteVal_, 1, key_);
        StepDone(deleteVal_);
        ++key_;
        double sum = 0;
        for (const Product& p : products_list_) {
            const Figures& f = figures_[p.id];
            const double bal = opening_map_[p.id] + f.cl;
            const double rate = Rate(p.id);
            sqlite3_bind_int64(insertVal_, 1, key_);
            sqlite3_bind_int(insertVal_, 2, p.grp);
            sqlite3_bind_int(insertVal_, 3, p.id);
            sqlite3_bind_double(insertVal_, 4, bal);
            sqlite3_bind_double(insertVal_, 5, rate);
            StepDone(insertVal_);
            sum += bal * rate;
        }
        Exec(db_, "COMMIT");
        return sum;
    }

    // The year's movement with the purchase rate and the sales: the sum of the figures written.
    double Movement()
    {
        Read(kFrom, kTo, true);
        Exec(db_, "BEGIN IMMEDIATE");
        sqlite3_bind_int64(deleteMov_, 1, key_);
        StepDone(deleteMov_);
        ++key_;
        double sum = 0;
        for (const Product& p : products_list_) {
            const Figures& f = figures_[p.id];
            const double op = opening_map_[p.id] + f.op, cl = opening_map_[p.id] + f.cl;
            const double rate = Rate(p.id);
            const auto sr = salRates_.find(p.id);
            const double salRate = sr == salRates_.end() ? 0 : sr->second;
            sqlite3_bind_int64(insertMov_, 1, key_);
            sqlite3_bind_int(insertMov_, 2, p.id);
            sqlite3_bind_text(insertMov_, 3, p.name.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(insertMov_, 4, p.sub.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(insertMov_, 5, p.main.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(insertMov_, 6, p.unit.c_str(), -1, SQLITE_STATIC);
            const double v[] = {op, f.rct, f.isu, cl, rate, f.sal, salRate};
            for (int i = 0; i < 7; ++i)
                sqlite3_bind_double(insertMov_, 7 + i, v[i]);
            StepDone(insertMov_);
            sum += op + f.rct + f.isu + cl + cl * rate + f.sal * salRate;
        }
        Exec(db_, "COMMIT");
        return sum;
    }

    // The year's godown-wise stock: every product in every godown.
    double GodownWise()
    {
        ReadProducts();
        std::vector<int> godowns;
        while (sqlite3_step(godowns_) == SQLITE_ROW)
            godowns.push_back(sqlite3_column_int(godowns_, 0));
        sqlite3_reset(godowns_);
        std::unordered_map<std::int64_t, Figures> figures;
        const auto at = [](int prd, int gdn) { return (std::int64_t(prd) << 16) | gdn; };
        while (sqlite3_step(openingGdn_) == SQLITE_ROW)
            figures[at(sqlite3_column_int(openingGdn_, 0), sqlite3_column_int(openingGdn_, 1))].cl +=
                sqlite3_column_double(openingGdn_, 2);
        sqlite3_reset(openingGdn_);
        const std::string start = kFrom.toString(Qt::ISODate).toStdString();
        const std::string after = kTo.addDays(1).toString(Qt::ISODate).toStdString();
        sqlite3_bind_text(linesGdn_, 1, start.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(linesGdn_, 2, after.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(linesGdn_) == SQLITE_ROW) {
            Figures& f = figures[at(sqlite3_column_int(linesGdn_, 0), sqlite3_column_int(linesGdn_, 1))];
            f.cl += sqlite3_column_double(linesGdn_, 2);
            f.rct += sqlite3_column_double(linesGdn_, 3);
            f.isu += sqlite3_column_double(linesGdn_, 4);
        }
        sqlite3_reset(linesGdn_);
        Exec(db_, "BEGIN IMMEDIATE");
        sqlite3_bind_int64(deleteGdn_, 1, key_);
        StepDone(deleteGdn_);
        ++key_;
        double sum = 0;
        for (const Product& p : products_list_)
            for (int g : godowns) {
                const auto it = figures.find(at(p.id, g));
                const Figures f = it == figures.end() ? Figures() : it->second;
                const double op = f.cl - f.rct + f.isu;
                sqlite3_bind_int64(insertGdn_, 1, key_);
                BindInts(insertGdn_, {p.id, g}, 2);
                const double v[] = {op, f.rct, f.isu, f.cl};
                for (int i = 0; i < 4; ++i)
                    sqlite3_bind_double(insertGdn_, 4 + i, v[i]);
                StepDone(insertGdn_);
                sum += op + f.rct + f.isu + f.cl;
            }
        Exec(db_, "COMMIT");
        return sum;
    }

    // The stock position at the year's end against the levels summed over the godowns.
    double Position()
    {
        Read(kFrom, kTo, false);
        std::unordered_map<int, std::pair<double, double>> levels;
        while (sqlite3_step(levels_) == SQLITE_ROW)
            levels[sqlite3_column_int(levels_, 0)] = {sqlite3_column_double(levels_, 1), sqlite3_column_double(levels_, 2)};
        sqlite3_reset(levels_);
        Exec(db_, "BEGIN IMMEDIATE");
        sqlite3_bind_int64(deletePos_, 1, key_);
        StepDone(deletePos_);
        ++key_;
        double sum = 0;
        for (const Product& p : products_list_) {
            const double bal = opening_map_[p.id] + figures_[p.id].cl;
            const auto [min, max] = levels[p.id];
            const double dif = bal < min ? min - bal : 0, over = bal >= min && bal > max ? bal - max : 0;
            sqlite3_bind_int64(insertPos_, 1, key_);
            sqlite3_bind_int(insertPos_, 2, p.id);
            const double v[] = {bal, min, max, dif, over};
            for (int i = 0; i < 5; ++i)
                sqlite3_bind_double(insertPos_, 3 + i, v[i]);
            StepDone(insertPos_);
            sum += bal + min + max + dif + over;
        }
        Exec(db_, "COMMIT");
        return sum;
    }

    // The year's bank stock statement at the latest purchase rate raised by 10 %.
    double Bank()
    {
        Read(kFrom, kTo, false);
        Exec(db_, "BEGIN IMMEDIATE");
        sqlite3_bind_int64(deleteMov_, 1, key_);
        StepDone(deleteMov_);
        ++key_;
        double sum = 0;
        for (const Product& p : products_list_) {
            const Figures& f = figures_[p.id];
            const double cl = opening_map_[p.id] + f.cl, op = cl - f.rct + f.isu;
            const double rate = Rate(p.id) * 1.1;
            sqlite3_bind_int64(insertMov_, 1, key_);
            sqlite3_bind_int(insertMov_, 2, p.id);
            sqlite3_bind_text(insertMov_, 3, p.name.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(insertMov_, 4, p.sub.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(insertMov_, 5, p.main.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(insertMov_, 6, p.unit.c_str(), -1, SQLITE_STATIC);
            const double v[] = {op, f.rct, f.isu, cl, rate, 0, 0};
            for (int i = 0; i < 7; ++i)
                sqlite3_bind_double(insertMov_, 7 + i, v[i]);
            StepDone(insertMov_);
            sum += op + f.rct + f.isu + cl + rate;
        }
        Exec(db_, "COMMIT");
        return sum;
    }

    // The year's sale and purchase lines of every product into PrdPrft: the sum of their values.
    double Profit()
    {
        const std::string start = kFrom.toString(Qt::ISODate).toStdString();
        const std::string after = kTo.addDays(1).toString(Qt::ISODate).toStdString();
        Exec(db_, "BEGIN IMMEDIATE");
        sqlite3_bind_int64(deletePrft_, 1, key_);
        StepDone(deletePrft_);
        ++key_;
        sqlite3_bind_int64(insertPrft_, 1, key_);
        sqlite3_bind_text(insertPrft_, 2, start.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insertPrft_, 3, after.c_str(), -1, SQLITE_TRANSIENT);
        StepDone(insertPrft_);
        Exec(db_, "COMMIT");
        sqlite3_bind_int64(sumPrft_, 1, key_);
        sqlite3_step(sumPrft_);
        const double sum = sqlite3_column_double(sumPrft_, 0);
        sqlite3_reset(sumPrft_);
        return sum;
    }

private:
    struct Product {
        int id = 0, grp = 0;
        std::string name, sub, main, unit;
    };
    struct Figures {
        double op = 0, cl = 0, rct = 0, isu = 0, sal = 0;
    };

    static std::string Text(sqlite3_stmt* st, int col)
    {
        const auto* t = sqlite3_column_text(st, col);
        return t ? reinterpret_cast<const char*>(t) : "";
    }

    static std::unordered_map<int, double> Rates(sqlite3_stmt* latest, const std::string& before)
    {
        std::unordered_map<int, double> rates;
        sqlite3_bind_text(latest, 1, before.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(latest) == SQLITE_ROW)
            rates[sqlite3_column_int(latest, 0)] = sqlite3_column_double(latest, 1);
        sqlite3_reset(latest);
        return rates;
    }

    void ReadProducts()
    {
        products_list_.clear();
        while (sqlite3_step(products_) == SQLITE_ROW)
            products_list_.push_back({sqlite3_column_int(products_, 0), sqlite3_column_int(products_, 2),
                                      Text(products_, 1), Text(products_, 3), Text(products_, 4), Text(products_, 5)});
        sqlite3_reset(products_);
    }

    void Read(const QDate& from, const QDate& to, bool sales)
    {
        ReadProducts();
        opening_map_.clear();
        while (sqlite3_step(opening_) == SQLITE_ROW)
            opening_map_[sqlite3_column_int(opening_, 0)] = sqlite3_column_double(opening_, 1);
        sqlite3_reset(opening_);
        const std::string start = from.toString(Qt::ISODate).toStdString();
        const std::string after = to.addDays(1).toString(Qt::ISODate).toStdString();
        figures_.clear();
        sqlite3_bind_text(lines_, 1, start.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(lines_, 2, after.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(lines_) == SQLITE_ROW)
            figures_[sqlite3_column_int(lines_, 0)] = {sqlite3_column_double(lines_, 1), sqlite3_column_double(lines_, 2),
                                                       sqlite3_column_double(lines_, 3), sqlite3_column_double(lines_, 4),
                                                       sqlite3_column_double(lines_, 5)};
        sqlite3_reset(lines_);
        purRates_ = Rates(latestPur_, after);
        salRates_ = sales ? Rates(latestSal_, after) : std::unordered_map<int, double>();
        openRates_.clear();
        while (sqlite3_step(openRate_) == SQLITE_ROW)
            openRates_[sqlite3_column_int(openRate_, 0)] = sqlite3_column_double(openRate_, 1);
        sqlite3_reset(openRate_);
    }

    // The latest purchase rate, else the opening-stock rate.
    double Rate(int prdId) const
    {
        const auto it = purRates_.find(prdId);
        if (it != purRates_.end() && it->second != 0)
            return it->second;
        const auto op = openRates_.find(prdId);
        return op == openRates_.end() ? 0 : op->second;
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt *products_ = nullptr, *opening_ = nullptr, *lines_ = nullptr, *latestPur_ = nullptr, *latestSal_ = nullptr,
                 *openRate_ = nullptr,
                 *deleteVal_ = nullptr, *insertVal_ = nullptr, *deleteMov_ = nullptr, *insertMov_ = nullptr,
                 *godowns_ = nullptr, *openingGdn_ = nullptr, *linesGdn_ = nullptr, *deleteGdn_ = nullptr,
                 *insertGdn_ = nullptr, *levels_ = nullptr, *deletePos_ = nullptr, *insertPos_ = nullptr,
                 *deletePrft_ = nullptr, *insertPrft_ = nullptr, *sumPrft_ = nullptr;
    std::vector<Product> products_list_;
    std::unordered_map<int, double> opening_map_, purRates_, salRates_, openRates_;
    std::unordered_map<int, Figures> figures_;
    std::int64_t key_;
};

} // namespace

int main(int argc, char** argv)
{
    sys::KeepFreedMemory();
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString folder = bench::StartBenchYear(dir, kFrom, kTo);
    lib::AppState& s = App::state();
    const auto [small, big] = bench::MakeTwoYears(folder, Masters, Year, "stock-voucher lines");
    const QString work = bench::OpenStockReportFiles(folder);
    s.intLocId = 1;

    using namespace stocksum;
    // Each year keeps its own run keys, as each raw side does, so a run replaces only the rows
    // of the same year's last run.
    std::map<QString, std::int64_t> valKey, movKey;
    const Scope scope{s.intNewId, s.intOldId, 0, 1};
    auto valuation = [&](const QString& file) {
        bench::UseYear(file);
        ValChoice c;
        c.to = kTo;
        const std::vector<ValRow> rows = BuildValRows(lib::ReportYear(), s.cnMaster, scope, c);
        valKey[file] = WriteValRun(s.cnDataWork, valKey[file], rows);
        double sum = 0;
        for (const ValRow& r : rows)
            sum += r.balQty * r.rate;
        return sum;
    };
    auto movement = [&](const QString& file) {
        bench::UseYear(file);
        MovChoice c;
        c.from = kFrom;
        c.to = kTo;
        for (int g = 1; g <= kSubGroups; ++g)
            c.subGroups.push_back(g);
        c.withRate = true;
        c.salesQty = true;
        const std::vector<MovRow> rows = BuildMovRows(lib::ReportYear(), s.cnMaster, scope, c);
        movKey[file] = WriteMovRun(s.cnDataWork, movKey[file], rows);
        double sum = 0;
        for (const MovRow& r : rows)
            sum += r.opQty + r.rctQty + r.isuQty + r.clStk + r.clStk * r.rate + r.salQty * r.salRate;
        return sum;
    };
    std::vector<std::int32_t> allGroups;
    for (int g = 1; g <= kSubGroups; ++g)
        allGroups.push_back(g);
    std::map<QString, std::int64_t> gdnKey, posKey, bnkKey, prftKey;
    auto godownWise = [&](const QString& file) {
        bench::UseYear(file);
        GdnChoice c;
        c.from = kFrom;
        c.to = kTo;
        const std::vector<GdnRow> rows = BuildGdnRows(lib::ReportYear(), s.cnMaster, scope, c);
        gdnKey[file] = FillStkMntGdn(s.cnDataWork, gdnKey[file], rows);
        double sum = 0;
        for (const GdnRow& r : rows)
            sum += r.opQty + r.rctQty + r.isuQty + r.clStk;
        return sum;
    };
    auto position = [&](const QString& file) {
        bench::UseYear(file);
        PosChoice c;
        c.date = kTo;
        c.subGroups = allGroups;
        const std::vector<PosRow> rows = BuildPosRows(lib::ReportYear(), s.cnMaster, scope, c);
        posKey[file] = FillStkPos(s.cnDataWork, posKey[file], rows);
        double sum = 0;
        for (const PosRow& r : rows)
            sum += r.balStk + r.minLevel + r.maxLevel + r.dificit + r.overStk;
        return sum;
    };
    auto bank = [&](const QString& file) {
        bench::UseYear(file);
        BnkChoice c;
        c.from = kFrom;
        c.to = kTo;
        c.subGroups = allGroups;
        c.withRate = true;
        c.margin = 10;
        const std::vector<MovRow> rows = BuildBnkRows(lib::ReportYear(), s.cnMaster, scope, c);
        bnkKey[file] = WriteMovRun(s.cnDataWork, bnkKey[file], rows);
        double sum = 0;
        for (const MovRow& r : rows)
            sum += r.opQty + r.rctQty + r.isuQty + r.clStk + r.rate;
        return sum;
    };
    auto profit = [&](const QString& file) {
        bench::UseYear(file);
        PrftChoice c;
        c.from = kFrom;
        c.to = kTo;
        c.subGroups = allGroups;
        const PrftPlan plan = PlanPrftRun(lib::ReportYear(), s.cnMaster, {s.intNewId, s.intOldId, 0, 0}, c);
        prftKey[file] = WritePrftRun(s.cnDataWork, lib::ReportYear().Path(), s.cnMaster.Path(), prftKey[file], plan);
        auto rs = s.cnDataWork.OpenRecordset(
            QStringLiteral("Select Sum(Profit) from PrdPrft where PrdPrftId = ? And DocType <> 'OPST'"), {qlonglong(prftKey[file])});
        return rs[0].toDouble();
    };
    const std::string in = s.strInDocIds.toStdString(), out = s.strOutDocIds.toStdString(),
                      sale = lib::stock::TypeIdsOrThrow(QStringLiteral("'SALE'")).toStdString();
    Raw rawSmall(small, s.strMasterPath, folder + QStringLiteral("/RawWork.mdb"), s.strDatSetPath, in, out, sale,
               1000000);
    Raw rawBig(big, s.strMasterPath, folder + QStringLiteral("/RawWork.mdb"), s.strDatSetPath, in, out, sale, 2000000);

    bench::SideBySide table(bench::Clock::Cpu);
    for (const auto& [label, file, raw] : {std::tuple{"100k", small, &rawSmall}, std::tuple{"1M", big, &rawBig}}) {
        if (bench::CheckRun() && std::string(label) == "1M")
            continue;
        const QString y = file;
        Raw* r = raw;
        table.Add(std::string("valuation, every product, ") + label, [&valuation, y] { return valuation(y); },
                  [r] { return r->Valuation(); }, 1.0);
        table.Add(std::string("movement, the year, ") + label, [&movement, y] { return movement(y); },
                  [r] { return r->Movement(); }, 1.0);
        table.Add(std::string("godown-wise, the year, ") + label, [&godownWise, y] { return godownWise(y); },
                  [r] { return r->GodownWise(); }, 1.0);
        table.Add(std::string("position, year end, ") + label, [&position, y] { return position(y); },
                  [r] { return r->Position(); }, 1.0);
        table.Add(std::string("bank stock, the year, ") + label, [&bank, y] { return bank(y); },
                  [r] { return r->Bank(); }, 1.0);
        table.Add(std::string("profit, all transactions, ") + label, [&profit, y] { return profit(y); },
                  [r] { return r->Profit(); }, 1.0);
    }
    const auto medians = table.Run(argc, argv);
    if (bench::CheckRun())
        return 0;
    for (const char* what : {"valuation, every product, ", "movement, the year, ", "godown-wise, the year, ",
                             "position, year end, ", "bank stock, the year, ", "profit, all transactions, "}) {
        const bench::Medians a = medians.at(std::string(what) + "100k"), b = medians.at(std::string(what) + "1M");
        std::printf("%sgrowth 100k -> 1M: layer %.2f, raw %.2f; layer/raw at 1M %.2f\n", what, b.layer / a.layer,
                    b.raw / a.raw, b.ratio);
    }
    s.CloseAll();
    return 0;
}
