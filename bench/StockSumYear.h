/*
 * Fills two existing database files with repeatable test data through plain SQLite calls: one
 * function writes the masters, the other the opening stock and vouchers. They share no state, only
 * the constants, and the year's rows name products, godowns and parties by the same number ranges
 * the masters use. Each function opens its file, inserts in one transaction and closes it. A
 * change to a count or a first id therefore moves both files together.
 */
#pragma once
// The stock summaries' benchmark year: 10,000 products in groups, 5 godowns, 300 suppliers in the
// masters, and a year of stock vouchers of 10 lines as bench_stocksum describes.

#include "RawSqlite.h"

#include <QDate>
#include <QString>
#include <algorithm>
#include <cmath>
#include <random>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace stocksumbench {

using namespace bench;

constexpr int kProducts = 10000, kBusyProducts = 100, kSubGroups = 50, kMainGroups = 10, kGodowns = 5,
              kSuppliers = 300, kFirstParty = 31, kLines = 10;
const QDate kFrom(2010, 4, 1), kTo(2011, 3, 31);

// Products are dealt out in turn: product 51 is back in subgroup 1, and product 301 has supplier
// 31 again, as product 1 has.
inline void Masters(const QString& master)
{
    sqlite3* db = Open(master);
    Exec(db, "BEGIN");
    Accounts(db, kFirstParty, kSuppliers, "SUPPLIER", 5);
    ProductGroups(db, kMainGroups, kSubGroups);
    // Frees ids 1 to 5 for the godowns inserted next, whatever rows the file came with.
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
        // SQLITE_TRANSIENT makes SQLite copy the text; the temporary string is gone before the
        // statement is stepped.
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
            // Levels grow with the godown number: godown 3 gets a minimum of 60 and a maximum of
            // 180.
            BindInts(lvl, {id, g, 20 * g, 60 * g});
            StepDone(lvl);
        }
    sqlite3_finalize(lvl);
    Exec(db, "COMMIT");
    sqlite3_close(db);
}

// The lines asked for set the number of documents, not the exact rows: 100,000 gives 10,000
// documents, but a transfer writes its lines twice to SF2 and none to SPDet.
inline void Year(const QString& year, int lines)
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
    // The fixed seed repeats the same year on each run. All the draws share this generator, so
    // adding or reordering one changes everything drawn after it.
    std::mt19937 rnd(20101001);
    std::uniform_int_distribution<int> percent(0, 99), busy(1, kBusyProducts), other(kBusyProducts + 1, kProducts),
        supplier(kFirstParty, kFirstParty + kSuppliers - 1), qty(1, 20), rate(0, 4), godown(1, kGodowns);
    const int docs = lines / kLines;
    // Both end days count, which makes 365.
    const int days = int(kFrom.daysTo(kTo)) + 1;
    int line = 0, sf1Id = 0;
    for (int d = 1; d <= docs; ++d) {
        const int day = VoucherDay(d, docs, days);
        const std::string date = kFrom.addDays(day).toString(Qt::ISODate).toStdString();
        const int kind = percent(rnd);
        // Cumulative cuts of 0 to 99, giving shares of 45, 20, 15, 8, 5 and 7 per cent; a draw of
        // 70 gives 92.
        const int docId = kind < 45 ? 93 : kind < 65 ? 210 : kind < 80 ? 92 : kind < 88 ? 95 : kind < 93 ? 96 : 191;
        const bool in = docId == 92 || docId == 96;
        const int gdn = godown(rnd), party = supplier(rnd);
        const bool transfer = docId == 191;
        // A transfer is two vouchers: out of one godown, into another.
        const int vouchers = transfer ? 2 : 1;
        // Drawn once per document, so both vouchers of a transfer, or SF2 and SPDet, carry the
        // same products and quantities.
        std::vector<std::pair<int, double>> picked;
        // A fifth of the lines fall on the 100 busy products: in 100,000 picks about 200 each,
        // against about 8 for each other product.
        for (int sr = 1; sr <= kLines; ++sr)
            picked.push_back({percent(rnd) < 20 ? busy(rnd) : other(rnd), double(qty(rnd))});
        const double r = in ? 5 + rate(rnd) : 9 + rate(rnd);
        for (int v = 0; v < vouchers; ++v) {
            const int thisDoc = transfer ? (v == 0 ? 191 : 192) : docId;
            // The next godown, wrapping from 5 to 1, so a transfer does not return to where it
            // left.
            const int thisGdn = transfer && v == 1 ? gdn % kGodowns + 1 : gdn;
            // Counted apart from d, since a transfer takes two ids under one document number.
            ++sf1Id;
            BindInts(sf1, {sf1Id, d, thisGdn, thisDoc});
            sqlite3_bind_text(sf1, 5, date.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(sf1, 6, party);
            StepDone(sf1);
            int sr = 0;
            for (const auto& [prd, q] : picked)
                StepLine(sf2, {++line, sf1Id, ++sr, prd}, q, r, thisGdn);
        }
        // Transfers stay out of SP and SPDet, which leaves gaps in SPId.
        if (transfer)
            continue;
        BindInts(sp, {d, d, gdn, docId});
        sqlite3_bind_text(sp, 5, date.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(sp, 6, party);
        StepDone(sp);
        int sr = 0;
        for (const auto& [prd, q] : picked) {
            // Ids stay unique while sr is below kLines: document 1 takes 10 to 19, document 2
            // takes 20 to 29.
            StepLine(det, {d * kLines + sr, d, sr + 1, prd}, q, r, gdn);
            ++sr;
        }
    }
    for (sqlite3_stmt* st : {sf1, sf2, sp, det})
        sqlite3_finalize(st);
    // Indexes return after the bulk insert and before ANALYZE, so that its statistics cover them.
    CreateIndexes(db, indexes);
    Exec(db, "COMMIT; ANALYZE");
    sqlite3_close(db);
}

} // namespace stocksumbench
