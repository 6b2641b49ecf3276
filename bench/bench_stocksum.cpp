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
// Raw SQLite does the same work the cheapest way it can (the statements at the class Raw):
// the year's vouchers read once into an array by key, each with its type and date flags, then
// the year's lines read once and summed by product in plain arrays, each line's voucher found in
// that array (for the valuation and the position the closing quantity alone), each
// product's latest purchase (and sales) line by the date index read backwards until every
// product has one, the names by joins, and the same rows inserted into a work file of its own
// in one transaction. The profit writes the same rows as the program, each product's opening
// row and its sale and purchase lines with their running balances: the lines read once in
// their order ("SELECT s.PrdId, f.DocId, f.DocDate, f.SF1Id, s.SF2Id, s.BasQty, s.BasRate,
// s.UnitId, f.DocPrefix, f.DocNo, f.PartyId FROM SF1 f CROSS JOIN SF2 s ON s.SF1Id = f.SF1Id
// WHERE ... ORDER BY f.DocDate, f.SF1Id, s.SF2Id", served by the date index, no sort) into
// plain arrays, put by product here, the balances carried here, and the rows inserted 64 a
// statement by one prepared INSERT ... VALUES of 64 rows with the names from arrays (a fifth
// faster than a row a statement; the last few rows one a statement). (One INSERT ... SELECT
// ... ORDER BY with each line's balance looked up through a function cost about a fifth more
// here; a window sum over the rows more again; leaving the other types' lines out in the read, "AND f.DocId IN (the
// sale and purchase types)", saved nothing measurable.) CPU time, both sides warm; the year read
// on the page cache of the program's report connection, as the program reads it, the work file
// and the masters on the program's. The result compared is the sum of the quantities and
// values written (of the profit, the values and running balances of its rows and their count).
#include "BenchFolder.h"
#include "RawSqlite.h"
#include "SideBySide.h"
#include "StockSumYear.h"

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
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <sqlite3.h>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using namespace bench;
using namespace stocksumbench;

// What both sides of the profit give of the rows they wrote: their values, their running
// balances and their count.
constexpr const char* kPrftResult = "Sum(Profit) + Sum(ClStk) + Count(*)";

// The same work in plain code over plain SQLite, read the cheapest way SQLite offers, the rows
// written into a work file of its own. Each summary reads:
//  - the vouchers of the year once, "SELECT SF1Id, DocId, DocDate < ?1, DocDate < ?2 FROM SF1
//    WHERE NewId = 1 AND OldId = 1 AND LocId = 1", each kept as one byte (its type's kinds, type
//    147, its two date flags) in an array by key; then every stock-voucher line once, "SELECT
//    SF1Id, PrdId, PGdnId, BasQty FROM SF2" (the engine reads it from the index that holds these
//    columns), its voucher found in the array, summed here into arrays by product (and godown)
//    (joined to the vouchers by the engine each line's voucher is a search of its own; a GROUP
//    BY over the lines sorts every line first, several times the cost of the read);
//  - the opening rows as stored for the closing quantities ("SELECT PrdId, BasQty FROM OpStk
//    NOT INDEXED WHERE ..."), else by "SELECT PrdId, SUM(BasQty) FROM OpStk ... GROUP BY PrdId"
//    (by godown too for the godown-wise stock), the godown levels by product likewise;
//  - each product's latest purchase (and sales) line by "SELECT d.PrdId, d.BasRate FROM SP p
//    CROSS JOIN SPDet d ON d.SPId = p.SPId WHERE ... p.DocDate < ?1 AND p.DocId IN (...)
//    ORDER BY p.DocDate DESC, p.SPId DESC, d.SPDetId DESC": the date index read backwards
//    (no sort), a product's first line its latest, the read stopped once every product has
//    one; the first opening row's rate (GROUP BY PrdId, min(OpStkId)) only when a product is
//    left without a rate;
//  - the products with their names by one join, ordered by name.
class Raw {
public:
    // in, out, sale: the document types of stock received, issued and sold. firstKey: the
    // first of this side's run keys in the work file (the raw sides of the two years share it).
    Raw(const QString& year, const QString& master, const QString& work, const QString& datSet, const std::string& in,
        const std::string& out, const std::string& sale, const std::string& purchase, std::int64_t firstKey)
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
        Kinds(in, kIn);
        Kinds(out, kOut);
        Kinds(sale, kSale);
        Kinds(purchase, kPurchase);
        products_ = Prepare(db_, "SELECT p.PrdId, p.PrdName, p.PrdGrpId, COALESCE(g.PrdGrpName, ''), "
                                 "COALESCE(n.PrdGrpMnName, ''), COALESCE(u.UnitSName, '') FROM m.PrdMst p "
                                 "LEFT JOIN m.PrdGrpMst g ON g.PrdGrpId = p.PrdGrpId LEFT JOIN m.PrdGrpMn n "
                                 "ON n.PrdGrpMnId = g.PrdGrpMnId LEFT JOIN m.UnitMst u ON u.UnitId = p.PrdUnit1Id "
                                 "WHERE p.NewId = 1 ORDER BY p.PrdName, p.PrdId");
        opening_ = Prepare(db_, "SELECT PrdId, 0, SUM(BasQty) FROM OpStk WHERE NewId = 1 AND OldId = 1 AND LocId = 1 "
                                "GROUP BY PrdId");
        openingGdn_ = Prepare(db_, "SELECT PrdId, GdnId, SUM(BasQty) FROM OpStk WHERE NewId = 1 AND OldId = 1 AND "
                                   "LocId = 1 GROUP BY PrdId, GdnId");
        // The vouchers once, each with its type and whether it is dated before the period and
        // before the day after it; then the lines as the engine reads them cheapest (by the
        // index that holds their columns), each line's voucher found in an array by its key.
        vouchers_ = Prepare(db_, "SELECT SF1Id, DocId, DocDate < ?1, DocDate < ?2 FROM SF1 WHERE NewId = 1 AND OldId = 1 "
                                 "AND LocId = 1");
        lines_ = Prepare(db_, "SELECT SF1Id, PrdId, PGdnId, BasQty FROM SF2");
        // The opening rows as stored, summed by product here (the closing quantities alone).
        openingRows_ = Prepare(db_, "SELECT PrdId, BasQty FROM OpStk NOT INDEXED WHERE NewId = 1 AND OldId = 1 AND "
                                    "LocId = 1");
        const auto latest = [this](const std::string& ids) {
            return Prepare(db_, "SELECT d.PrdId, d.BasRate FROM SP p CROSS JOIN SPDet d ON d.SPId = p.SPId "
                                "WHERE p.NewId = 1 AND p.OldId = 1 AND p.DocDate < ?1 AND p.LocId = 1 AND p.DocId IN (" +
                                    ids + ") ORDER BY p.DocDate DESC, p.SPId DESC, d.SPDetId DESC");
        };
        latestPur_ = latest(lib::kPurDocIds);
        latestSal_ = latest(std::string(lib::kValSalDocIds) + ",210");
        openRate_ = Prepare(db_, "SELECT PrdId, BasRate, MIN(OpStkId) FROM OpStk WHERE NewId = 1 AND OldId = 1 AND "
                                 "DocId IN (84, 85, 98, 99) GROUP BY PrdId");
        deleteVal_ = Prepare(db_, "DELETE FROM w.TempTbl1 WHERE TempTbl1Id = ?");
        insertVal_ = Prepare(db_, "INSERT INTO w.TempTbl1 (TempTbl1Id, PrdGrpId, PrdId, BalQty, Rate, TotQty) "
                                  "VALUES (?, ?, ?, ?, ?, 0)");
        godowns_ = Prepare(db_, "SELECT GdnId FROM m.GdnMst WHERE NewId = 1 ORDER BY GdnName, GdnId");
        deleteGdn_ = Prepare(db_, "DELETE FROM w.StkMntGdn WHERE StkGdnId = ?");
        insertGdn_ = Prepare(db_, "INSERT INTO w.StkMntGdn (StkGdnId, PrdId, GdnId, OpQty, RctQty, IsuQty, ClStk, Rate) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, 0)");
        levels_ = Prepare(db_, "SELECT PrdId, SUM(MinLevel), SUM(MaxLevel) FROM m.PrdGdnSet WHERE NewId = 1 GROUP BY PrdId");
        deletePos_ = Prepare(db_, "DELETE FROM w.StkPos WHERE StkPosId = ?");
        insertPos_ = Prepare(db_, "INSERT INTO w.StkPos (StkPosId, PrdId, BalStk, MinLevel, MaxLevel, Dificit, OverStk) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?)");
        deletePrft_ = Prepare(db_, "DELETE FROM w.PrdPrft WHERE PrdPrftId = ?");
        // The profit's rows kPrftRows a statement, the last few one a statement.
        const auto insertPrft = [this](int rows) {
            std::string sql = "INSERT INTO w.PrdPrft (PrdPrftId, PrdId, PrdName, PrdSubGrp, PrdMnGrp, DocDate, DocNo, "
                              "DocType, PartyName, OpQty, ClStk, RctQty, IsuQty, Rate, Profit, TrnId, DocId, MdlId, "
                              "DocUnitId, Unit) VALUES ";
            for (int i = 0; i < rows; ++i)
                sql += std::string(i ? ", " : "") + "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?)";
            return Prepare(db_, sql);
        };
        insertPrft_ = insertPrft(1);
        insertPrftMany_ = insertPrft(kPrftRows);
        linesPrft_ = Prepare(db_, "SELECT s.PrdId, f.DocId, f.DocDate, f.SF1Id, s.SF2Id, s.BasQty, s.BasRate, s.UnitId, "
                                  "f.DocPrefix, f.DocNo, f.PartyId FROM SF1 f CROSS JOIN SF2 s ON s.SF1Id = f.SF1Id "
                                  "WHERE f.NewId = 1 AND f.OldId = 1 AND f.DocDate >= ?1 AND f.DocDate < ?2 "
                                  "ORDER BY f.DocDate, f.SF1Id, s.SF2Id");
        openRows_ = Prepare(db_, "SELECT PrdId, BasRate, DocId, UnitId, MIN(OpStkId) FROM OpStk WHERE NewId = 1 AND "
                                 "OldId = 1 GROUP BY PrdId");
        parties_ = Prepare(db_, "SELECT ActId, ActName FROM m.ActMst WHERE NewId = 1");
        sumPrft_ = Prepare(db_, std::string("SELECT ") + kPrftResult + " FROM w.PrdPrft WHERE PrdPrftId = ?");
        deleteMov_ = Prepare(db_, "DELETE FROM w.StkMnt WHERE StkId = ?");
        insertMov_ = Prepare(db_, "INSERT INTO w.StkMnt (StkId, PrdId, PrdName, PrdSubGrp, PrdMnGrp, Unit, OpQty, RctQty, "
                                  "IsuQty, ClStk, Rate, SalQty, SalRate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    }
    ~Raw()
    {
        for (sqlite3_stmt* st : {products_, opening_, openingGdn_, vouchers_, lines_, openingRows_, latestPur_, latestSal_, openRate_, deleteVal_,
                                 insertVal_, deleteMov_, insertMov_, godowns_, deleteGdn_, insertGdn_, levels_, deletePos_,
                                 insertPos_, deletePrft_, insertPrft_, insertPrftMany_, sumPrft_, linesPrft_, openRows_,
                                 parties_})
            sqlite3_finalize(st);
        sqlite3_close(db_);
    }

    // The valuation at the year's end: the sum of quantity x rate written.
    double Valuation()
    {
        ClosingSums();
        PurchaseRates();
        BeginOneFileWrite(db_);
        sqlite3_bind_int64(deleteVal_, 1, key_);
        StepDone(deleteVal_);
        ++key_;
        double sum = 0;
        for (const Product& p : products_list_) {
            const double bal = figures_[p.id].cl;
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
        Sums(false);
        PurchaseRates();
        Latest(latestSal_, salRates_, salFound_);
        BeginOneFileWrite(db_);
        sqlite3_bind_int64(deleteMov_, 1, key_);
        StepDone(deleteMov_);
        ++key_;
        double sum = 0;
        for (const Product& p : products_list_) {
            const Figures& f = figures_[p.id];
            const double rate = Rate(p.id);
            const double salRate = salRates_[p.id];
            BindMov(p, {f.op, f.rct, f.isu, f.cl, rate, f.sal, salRate});
            sum += f.op + f.rct + f.isu + f.cl + f.cl * rate + f.sal * salRate;
        }
        Exec(db_, "COMMIT");
        return sum;
    }

    // The year's godown-wise stock: every product in every godown.
    double GodownWise()
    {
        std::vector<int> godowns;
        while (sqlite3_step(godowns_) == SQLITE_ROW)
            godowns.push_back(sqlite3_column_int(godowns_, 0));
        sqlite3_reset(godowns_);
        Sums(true);
        BeginOneFileWrite(db_);
        sqlite3_bind_int64(deleteGdn_, 1, key_);
        StepDone(deleteGdn_);
        ++key_;
        double sum = 0;
        for (const Product& p : products_list_)
            for (int g : godowns) {
                const Figures f = g >= 0 && g < stride_ ? figures_[std::size_t(p.id) * stride_ + g] : Figures();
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
        ClosingSums();
        std::vector<std::pair<double, double>> levels(figures_.size());
        while (sqlite3_step(levels_) == SQLITE_ROW) {
            const int id = sqlite3_column_int(levels_, 0);
            if (id > 0 && std::size_t(id) < levels.size())
                levels[std::size_t(id)] = {sqlite3_column_double(levels_, 1), sqlite3_column_double(levels_, 2)};
        }
        sqlite3_reset(levels_);
        BeginOneFileWrite(db_);
        sqlite3_bind_int64(deletePos_, 1, key_);
        StepDone(deletePos_);
        ++key_;
        double sum = 0;
        for (const Product& p : products_list_) {
            const double bal = figures_[p.id].cl;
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
        Sums(false);
        PurchaseRates();
        BeginOneFileWrite(db_);
        sqlite3_bind_int64(deleteMov_, 1, key_);
        StepDone(deleteMov_);
        ++key_;
        double sum = 0;
        for (const Product& p : products_list_) {
            const Figures& f = figures_[p.id];
            const double op = f.cl - f.rct + f.isu;
            const double rate = Rate(p.id) * 1.1;
            BindMov(p, {op, f.rct, f.isu, f.cl, rate, 0, 0});
            sum += op + f.rct + f.isu + f.cl + rate;
        }
        Exec(db_, "COMMIT");
        return sum;
    }

    // The year's product-wise profit into PrdPrft, "All Transactions": each product (by PrdId)
    // with its opening row, then its sale and purchase lines by date, document and line, each
    // with the running balance from the opening quantity.
    double Profit()
    {
        ReadProducts();
        std::vector<const Product*> byId;
        for (const Product& p : products_list_)
            byId.push_back(&p);
        std::sort(byId.begin(), byId.end(), [](const Product* a, const Product* b) { return a->id < b->id; });
        std::vector<int> ord(std::size_t(maxPrd_ + 1), -1);
        for (std::size_t i = 0; i < byId.size(); ++i)
            ord[std::size_t(byId[i]->id)] = int(i);
        struct Opening {
            double qty = 0, rate = 0;
            int docId = 0, unitId = 0;
        };
        std::vector<Opening> openings(byId.size());
        while (sqlite3_step(opening_) == SQLITE_ROW) {
            const int id = sqlite3_column_int(opening_, 0);
            if (id > 0 && id <= maxPrd_ && ord[std::size_t(id)] >= 0)
                openings[std::size_t(ord[std::size_t(id)])].qty = sqlite3_column_double(opening_, 2);
        }
        sqlite3_reset(opening_);
        while (sqlite3_step(openRows_) == SQLITE_ROW) {
            const int id = sqlite3_column_int(openRows_, 0);
            if (id > 0 && id <= maxPrd_ && ord[std::size_t(id)] >= 0) {
                Opening& o = openings[std::size_t(ord[std::size_t(id)])];
                o.rate = sqlite3_column_double(openRows_, 1);
                o.docId = sqlite3_column_int(openRows_, 2);
                o.unitId = sqlite3_column_int(openRows_, 3);
            }
        }
        sqlite3_reset(openRows_);
        std::unordered_map<int, std::string> parties;
        while (sqlite3_step(parties_) == SQLITE_ROW)
            parties[sqlite3_column_int(parties_, 0)] = Text(parties_, 1);
        sqlite3_reset(parties_);

        // The lines of the period read once in their order (the date index, each document's
        // lines by the SF1Id index: no sort), then put by product here, each product's kept in
        // the order read.
        struct Line {
            int ord = 0;
            std::string date;
            std::int64_t doc = 0, line = 0;
            double qty = 0, rate = 0;
            int docId = 0, unitId = 0, partyId = 0;
            std::string docNo;
        };
        std::vector<Line> lines;
        const std::string start = kFrom.toString(Qt::ISODate).toStdString();
        const std::string after = kTo.addDays(1).toString(Qt::ISODate).toStdString();
        sqlite3_bind_text(linesPrft_, 1, start.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(linesPrft_, 2, after.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(linesPrft_) == SQLITE_ROW) {
            const int id = sqlite3_column_int(linesPrft_, 0), doc = sqlite3_column_int(linesPrft_, 1);
            if (id <= 0 || id > maxPrd_ || ord[std::size_t(id)] < 0 || doc < 0 || std::size_t(doc) >= kinds_.size() ||
                !(kinds_[std::size_t(doc)] & (kSale | kPurchase)))
                continue;
            lines.push_back({ord[std::size_t(id)], Text(linesPrft_, 2), sqlite3_column_int64(linesPrft_, 3),
                             sqlite3_column_int64(linesPrft_, 4), sqlite3_column_double(linesPrft_, 5),
                             sqlite3_column_double(linesPrft_, 6), doc, sqlite3_column_int(linesPrft_, 7),
                             sqlite3_column_int(linesPrft_, 10),
                             Text(linesPrft_, 8) + " " + Text(linesPrft_, 9)});
        }
        sqlite3_reset(linesPrft_);
        std::vector<std::uint32_t> first(byId.size() + 1, 0), order(lines.size());
        for (const Line& l : lines)
            ++first[std::size_t(l.ord) + 1];
        for (std::size_t i = 1; i < first.size(); ++i)
            first[i] += first[i - 1];
        for (std::size_t i = 0; i < lines.size(); ++i)
            order[first[std::size_t(lines[i].ord)]++] = std::uint32_t(i);

        BeginOneFileWrite(db_);
        sqlite3_bind_int64(deletePrft_, 1, key_);
        StepDone(deletePrft_);
        ++key_;
        // A row's values, bound when kPrftRows are held (the texts stay where they are till then).
        struct Held {
            const Product* p;
            const Opening* o;
            const std::string *date, *docNo;
            const char* type;
            const std::string* party;
            double bal, rct, isu, rate, profit;
            std::int64_t trn;
            int docId, unitId;
        };
        std::vector<Held> held;
        held.reserve(kPrftRows);
        const auto bind = [this](sqlite3_stmt* st, int at, const Held& h) {
            sqlite3_bind_int64(st, at + 1, key_);
            sqlite3_bind_int(st, at + 2, h.p->id);
            sqlite3_bind_text(st, at + 3, h.p->name.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(st, at + 4, h.p->sub.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(st, at + 5, h.p->main.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(st, at + 6, h.date->c_str(), int(std::min<std::size_t>(h.date->size(), 10)), SQLITE_STATIC);
            sqlite3_bind_text(st, at + 7, h.docNo->c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(st, at + 8, h.type, -1, SQLITE_STATIC);
            sqlite3_bind_text(st, at + 9, h.party->c_str(), -1, SQLITE_STATIC);
            const double v[] = {h.o->qty, h.bal, h.rct, h.isu, h.rate, h.profit};
            for (int i = 0; i < 6; ++i)
                sqlite3_bind_double(st, at + 10 + i, v[i]);
            sqlite3_bind_int64(st, at + 16, h.trn);
            sqlite3_bind_int(st, at + 17, h.docId);
            sqlite3_bind_int(st, at + 18, h.unitId);
            sqlite3_bind_text(st, at + 19, h.p->unit.c_str(), -1, SQLITE_STATIC);
        };
        const auto write = [&] {
            if (held.size() == kPrftRows) {
                for (int i = 0; i < kPrftRows; ++i)
                    bind(insertPrftMany_, 19 * i, held[std::size_t(i)]);
                StepDone(insertPrftMany_);
            } else {
                for (const Held& h : held) {
                    bind(insertPrft_, 0, h);
                    StepDone(insertPrft_);
                }
            }
            held.clear();
        };
        const auto row = [&](const Product& p, const Opening& o, const std::string& date, const std::string& docNo,
                             const char* type, const std::string& party, double bal, double rct, double isu, double rate,
                             double profit, std::int64_t trn, int docId, int unitId) {
            held.push_back({&p, &o, &date, &docNo, type, &party, bal, rct, isu, rate, profit, trn, docId, unitId});
            if (held.size() == kPrftRows)
                write();
        };
        const std::string none, openingParty = "Opening Stock";
        std::size_t next = 0;
        for (std::size_t i = 0; i < byId.size(); ++i) {
            const Product& p = *byId[i];
            const Opening& o = openings[i];
            double bal = o.qty;
            if (o.qty != 0)
                row(p, o, start, none, "OPST", openingParty, bal, 0.0, 0.0, o.rate, -o.qty * o.rate, -1, o.docId,
                    o.unitId);
            for (; next < order.size() && lines[order[next]].ord == int(i); ++next) {
                const Line& l = lines[order[next]];
                const std::uint8_t kind = kinds_[std::size_t(l.docId)];
                const int dir = kind & kIn ? 1 : kind & kOut ? -1 : 0;
                bal += dir == 1 ? l.qty : dir == -1 ? -l.qty : 0.0;
                const auto party = parties.find(l.partyId);
                row(p, o, l.date, l.docNo, kind & kSale ? "SALE" : "PURC", party == parties.end() ? none : party->second,
                    bal, dir == 1 ? l.qty : 0.0, dir == -1 ? l.qty : 0.0, l.rate,
                    dir == 1 ? -l.qty * l.rate : dir == -1 ? l.qty * l.rate : 0.0, l.doc, l.docId, l.unitId);
            }
        }
        write();
        Exec(db_, "COMMIT");
        sqlite3_bind_int64(sumPrft_, 1, key_);
        sqlite3_step(sumPrft_);
        const double sum = sqlite3_column_double(sumPrft_, 0);
        sqlite3_reset(sumPrft_);
        return sum;
    }

private:
    enum : std::uint8_t { kIn = 1, kOut = 2, kSale = 4, kPurchase = 8 };
    // A voucher's further bits beside its type's kinds.
    enum : std::uint8_t { kAllDates = 16, kBeforeStart = 32, kBeforeAfter = 64, kVoucher = 128 };
    static constexpr int kPrftRows = 64;   // the profit's rows a statement
    struct Product {
        int id = 0, grp = 0;
        std::string name, sub, main, unit;
    };
    // A product's (in a godown) stock before the period (op) and at its end (cl), opening rows
    // included, and its receipts, issues and sales in it.
    struct Figures {
        double op = 0, cl = 0, rct = 0, isu = 0, sal = 0;
    };

    static std::string Text(sqlite3_stmt* st, int col)
    {
        const auto* t = sqlite3_column_text(st, col);
        return t ? reinterpret_cast<const char*>(t) : "";
    }

    // Marks the document types of a list (digits and commas) as of the kind.
    void Kinds(const std::string& ids, std::uint8_t kind)
    {
        std::size_t at = 0;
        while (at < ids.size()) {
            const std::size_t comma = std::min(ids.find(',', at), ids.size());
            const int id = std::atoi(ids.substr(at, comma - at).c_str());
            if (id >= 0) {
                if (std::size_t(id) >= kinds_.size())
                    kinds_.resize(std::size_t(id) + 1);
                kinds_[std::size_t(id)] |= kind;
            }
            at = comma + 1;
        }
    }

    void ReadProducts()
    {
        products_list_.clear();
        maxPrd_ = 0;
        while (sqlite3_step(products_) == SQLITE_ROW) {
            products_list_.push_back({sqlite3_column_int(products_, 0), sqlite3_column_int(products_, 2),
                                      Text(products_, 1), Text(products_, 3), Text(products_, 4), Text(products_, 5)});
            maxPrd_ = std::max(maxPrd_, products_list_.back().id);
        }
        sqlite3_reset(products_);
    }

    // The products, then the opening rows and the year's lines summed by product (by product
    // and godown) into figures_, index id * stride_ + godown.
    // The closing quantity of every product: the opening rows and the lines before the day
    // after the year, as Sums counts them.
    void ClosingSums()
    {
        ReadProducts();
        stride_ = 1;
        figures_.assign(std::size_t(maxPrd_ + 1), Figures());
        while (sqlite3_step(openingRows_) == SQLITE_ROW) {
            const int id = sqlite3_column_int(openingRows_, 0);
            if (id > 0 && id <= maxPrd_) {
                const double q = sqlite3_column_double(openingRows_, 1);
                figures_[std::size_t(id)].op += q;
                figures_[std::size_t(id)].cl += q;
            }
        }
        sqlite3_reset(openingRows_);
        ReadVouchers();
        while (sqlite3_step(lines_) == SQLITE_ROW) {
            const std::uint8_t v = VoucherOf(sqlite3_column_int64(lines_, 0));
            const int id = sqlite3_column_int(lines_, 1);
            if (v == 0 || id <= 0 || id > maxPrd_)
                continue;
            const double q = sqlite3_column_double(lines_, 3);
            Figures& f = figures_[std::size_t(id)];
            if ((v & kAllDates) || ((v & kBeforeAfter) && (v & kIn)))
                f.cl += q;
            else if ((v & kBeforeAfter) && (v & kOut))
                f.cl -= q;
        }
        sqlite3_reset(lines_);
    }

    // Each voucher of the year by its key: its type's kinds, kAllDates for type 147, the flags
    // of its date and kVoucher (0: no voucher of the year).
    void ReadVouchers()
    {
        const std::string start = kFrom.toString(Qt::ISODate).toStdString();
        const std::string after = kTo.addDays(1).toString(Qt::ISODate).toStdString();
        sqlite3_bind_text(vouchers_, 1, start.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(vouchers_, 2, after.c_str(), -1, SQLITE_TRANSIENT);
        voucherOf_ = ByKey<std::uint8_t>(0);
        while (sqlite3_step(vouchers_) == SQLITE_ROW) {
            const int doc = sqlite3_column_int(vouchers_, 1);
            std::uint8_t v = kVoucher | (doc >= 0 && std::size_t(doc) < kinds_.size() ? kinds_[std::size_t(doc)] : 0);
            if (doc == 147)
                v |= kAllDates;
            if (sqlite3_column_int(vouchers_, 2) != 0)
                v |= kBeforeStart;
            if (sqlite3_column_int(vouchers_, 3) != 0)
                v |= kBeforeAfter;
            voucherOf_.Set(sqlite3_column_int64(vouchers_, 0), v);
        }
        sqlite3_reset(vouchers_);
    }

    std::uint8_t VoucherOf(sqlite3_int64 key) const { return voucherOf_.At(key); }

    void Sums(bool byGodown)
    {
        ReadProducts();
        int maxGdn = 0;
        if (byGodown) {
            while (sqlite3_step(godowns_) == SQLITE_ROW)
                maxGdn = std::max(maxGdn, sqlite3_column_int(godowns_, 0));
            sqlite3_reset(godowns_);
        }
        stride_ = maxGdn + 1;
        figures_.assign(std::size_t(maxPrd_ + 1) * stride_, Figures());
        const auto at = [&](int prd, int gdn) -> Figures* {
            if (prd <= 0 || prd > maxPrd_ || gdn < 0 || gdn >= stride_)
                return nullptr;
            return &figures_[std::size_t(prd) * stride_ + gdn];
        };
        sqlite3_stmt* opening = byGodown ? openingGdn_ : opening_;
        while (sqlite3_step(opening) == SQLITE_ROW)
            if (Figures* f = at(sqlite3_column_int(opening, 0), byGodown ? sqlite3_column_int(opening, 1) : 0)) {
                const double q = sqlite3_column_double(opening, 2);
                f->op += q;
                f->cl += q;
            }
        sqlite3_reset(opening);
        ReadVouchers();
        while (sqlite3_step(lines_) == SQLITE_ROW) {
            const std::uint8_t v = VoucherOf(sqlite3_column_int64(lines_, 0));
            if (v == 0)
                continue;
            Figures* f = at(sqlite3_column_int(lines_, 1), byGodown ? sqlite3_column_int(lines_, 2) : 0);
            if (!f)
                continue;
            const bool beforeStart = (v & kBeforeStart) != 0, beforeAfter = (v & kBeforeAfter) != 0;
            const double q = sqlite3_column_double(lines_, 3);
            const std::uint8_t kind = v;
            if ((v & kAllDates) || (beforeStart && (kind & kIn)))
                f->op += q;
            else if (beforeStart && (kind & kOut))
                f->op -= q;
            if ((v & kAllDates) || (beforeAfter && (kind & kIn)))
                f->cl += q;
            else if (beforeAfter && (kind & kOut))
                f->cl -= q;
            if (!beforeStart && beforeAfter) {
                if (kind & kIn)
                    f->rct += q;
                if (kind & kOut)
                    f->isu += q;
                if (kind & kSale)
                    f->sal += q;
            }
        }
        sqlite3_reset(lines_);
    }

    // Each product's rate of its latest line of the statement's types up to the year's end.
    void Latest(sqlite3_stmt* latest, std::vector<double>& rates, std::vector<char>& found)
    {
        rates.assign(std::size_t(maxPrd_ + 1), 0);
        found.assign(std::size_t(maxPrd_ + 1), 0);
        std::vector<char> wanted(std::size_t(maxPrd_ + 1), 0);
        for (const Product& p : products_list_)
            wanted[std::size_t(p.id)] = 1;
        std::size_t left = products_list_.size();
        const std::string after = kTo.addDays(1).toString(Qt::ISODate).toStdString();
        sqlite3_bind_text(latest, 1, after.c_str(), -1, SQLITE_TRANSIENT);
        while (left > 0 && sqlite3_step(latest) == SQLITE_ROW) {
            const int id = sqlite3_column_int(latest, 0);
            if (id <= 0 || id > maxPrd_ || !wanted[std::size_t(id)] || found[std::size_t(id)])
                continue;
            found[std::size_t(id)] = 1;
            rates[std::size_t(id)] = sqlite3_column_double(latest, 1);
            --left;
        }
        sqlite3_reset(latest);
    }

    // The latest purchase rates, and the opening rows' rates when a product is left without one.
    void PurchaseRates()
    {
        Latest(latestPur_, purRates_, purFound_);
        openRates_.assign(std::size_t(maxPrd_ + 1), 0);
        if (std::none_of(products_list_.begin(), products_list_.end(), [this](const Product& p) { return purRates_[p.id] == 0; }))
            return;
        while (sqlite3_step(openRate_) == SQLITE_ROW) {
            const int id = sqlite3_column_int(openRate_, 0);
            if (id > 0 && id <= maxPrd_)
                openRates_[std::size_t(id)] = sqlite3_column_double(openRate_, 1);
        }
        sqlite3_reset(openRate_);
    }

    // The latest purchase rate, else the opening-stock rate.
    double Rate(int prdId) const { return purRates_[prdId] != 0 ? purRates_[prdId] : openRates_[prdId]; }

    // A movement row of the product with its seven figures, written.
    void BindMov(const Product& p, std::initializer_list<double> v)
    {
        sqlite3_bind_int64(insertMov_, 1, key_);
        sqlite3_bind_int(insertMov_, 2, p.id);
        sqlite3_bind_text(insertMov_, 3, p.name.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(insertMov_, 4, p.sub.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(insertMov_, 5, p.main.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(insertMov_, 6, p.unit.c_str(), -1, SQLITE_STATIC);
        int col = 7;
        for (double x : v)
            sqlite3_bind_double(insertMov_, col++, x);
        StepDone(insertMov_);
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt *products_ = nullptr, *opening_ = nullptr, *openingGdn_ = nullptr, *vouchers_ = nullptr, *lines_ = nullptr,
                 *openingRows_ = nullptr,
                 *latestPur_ = nullptr, *latestSal_ = nullptr, *openRate_ = nullptr, *deleteVal_ = nullptr,
                 *insertVal_ = nullptr, *deleteMov_ = nullptr, *insertMov_ = nullptr, *godowns_ = nullptr,
                 *deleteGdn_ = nullptr, *insertGdn_ = nullptr, *levels_ = nullptr, *deletePos_ = nullptr,
                 *insertPos_ = nullptr, *deletePrft_ = nullptr, *insertPrft_ = nullptr, *sumPrft_ = nullptr,
                 *linesPrft_ = nullptr, *openRows_ = nullptr, *parties_ = nullptr, *insertPrftMany_ = nullptr;
    std::vector<std::uint8_t> kinds_;   // document type -> kIn | kOut | kSale | kPurchase
    ByKey<std::uint8_t> voucherOf_{0};   // voucher key -> its kinds and flags (ReadVouchers)
    std::vector<Product> products_list_;
    int maxPrd_ = 0, stride_ = 1;
    std::vector<Figures> figures_;
    std::vector<double> purRates_, salRates_, openRates_;
    std::vector<char> purFound_, salFound_;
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
            QStringLiteral("Select %1 from PrdPrft where PrdPrftId = ?").arg(QLatin1String(kPrftResult)),
            {qlonglong(prftKey[file])});
        return rs[0].toDouble();
    };
    const std::string in = s.strInDocIds.toStdString(), out = s.strOutDocIds.toStdString(),
                      sale = lib::stock::TypeIdsOrThrow(QStringLiteral("'SALE'")).toStdString(),
                      purchase = lib::stock::TypeIdsOrThrow(QStringLiteral("'PURC'")).toStdString();
    Raw rawSmall(small, s.strMasterPath, folder + QStringLiteral("/RawWork.mdb"), s.strDatSetPath, in, out, sale,
               purchase, 1000000);
    Raw rawBig(big, s.strMasterPath, folder + QStringLiteral("/RawWork.mdb"), s.strDatSetPath, in, out, sale, purchase, 2000000);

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
