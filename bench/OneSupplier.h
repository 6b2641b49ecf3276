#pragma once
// One busy supplier beside a year: a party with many purchases of one line each, of one
// product without batch control, every one left on account, so the party holds as many open
// credit items as it has purchases (a shop buying from one distributor looks like this). The
// purchases are spread evenly over the year's first 360 days and written bare (SP, SPDet and
// the bill-wise item), as a purchase copied into the files; the program's runs complete the
// rest.

#include "RawSqlite.h"
#include "SalesYear.h"

#include <QDate>
#include <sqlite3.h>
#include <string>

namespace bench {

struct OneSupplier {
    int actId = 7001;          // the supplier, group 4
    int prdId = 9001;          // its product, without batch control
    int purchases = 20000;
    int firstSPId = 8000000;   // SPId (and SPDetId) of purchase i is firstSPId + i, i from 1
    int firstAgA1Id = 0;       // its item is firstAgA1Id + i

    // The day of purchase i (1 ..).
    QDate Day(int i) const { return sales::kYearFrom.addDays(i * 360 / purchases); }
};

inline void AddOneSupplier(const sales::YearFiles& f, const OneSupplier& s)
{
    sqlite3* m = Open(f.master);
    Exec(m, "BEGIN; insert into ActMst (ActId, NewId, OldId, LocId, ActName, ActType, ActGrpId) values (" +
                std::to_string(s.actId) + ", 1, 1, 1, 'ONE DISTRIBUTOR', 'ASST', 4); insert into PrdMst (PrdId, NewId, "
                "PrdName, PrdUnit1Id, PrdNoCtrl) values (" + std::to_string(s.prdId) + ", 1, 'ONE PRODUCT', 1, '0'); COMMIT");
    sqlite3_close(m);

    sqlite3* y = Open(f.year);
    Exec(y, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN");
    sqlite3_stmt* sp = Prepare(y, "insert into SP (SPId, DocPref, DocNo, NewId, OldId, SttsId, LocId, GdnId, SManId, DocId, "
                                  "DocDate, Grp1Id, Act1Id, Grp2Id, Act2Id, CNTId, DueDays, DiscVal, STaxVal, AddOthVal, "
                                  "LessOthVal, LinkId, RoundUp, File1Id, UpStk, DCGRN, UserId, CostId) values (?, 'P', ?, 1, "
                                  "1, '1', 1, 1, 0, 92, ?, 4, ?, 0, 0, 0, 30, 0, 0, 0, 0, 0, 0, 0, '1', 0, -1, 1)");
    sqlite3_stmt* det = Prepare(y, "insert into SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate, BasQty, BasRate, "
                                   "MRPRate, Disc1Val, Disc2Val, ExRate, ExPUnit, RgEntNo, RgPgNo, PrdExt5, Qty1, Qty4, "
                                   "PGdnId, AddOnFG) values (?, ?, 1, ?, 10, 1, 50, 10, 50, 60, 0, 0, 0, 0, '', '', '', 0, "
                                   "0, 1, 0)");
    sqlite3_stmt* own = Prepare(y, "insert into AgA1 (AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, DocDate, DueDate, "
                                   "File1Id, ActId, GrpId, ActEffect, DocAmt, DocRmk, AgA1Ext) values (?, 1, 1, 1, 92, 'P', "
                                   "?, ?, ?, 0, ?, 4, '2', 500, '', '')");
    for (int i = 1; i <= s.purchases; ++i) {
        const std::string day = s.Day(i).toString(Qt::ISODate).toStdString();
        BindInts(sp, {s.firstSPId + i, i});
        sqlite3_bind_text(sp, 3, day.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(sp, 4, s.actId);
        StepDone(sp);
        BindInts(det, {s.firstSPId + i, s.firstSPId + i, s.prdId});
        StepDone(det);
        BindInts(own, {s.firstAgA1Id + i, i});
        sqlite3_bind_text(own, 3, day.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(own, 4, day.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(own, 5, s.actId);
        StepDone(own);
    }
    for (sqlite3_stmt* st : {sp, det, own})
        sqlite3_finalize(st);
    Exec(y, "COMMIT; ANALYZE");
    sqlite3_close(y);
}

} // namespace bench
