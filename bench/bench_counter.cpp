// The counter window's two heavy steps against raw SQLite doing the same work:
//  - the near-expiry ticker's build on a year of 1,000,000 batch movements over 20,000
//    batches (2,000 expiring within the ticker's months), against one statement reading the
//    same balances as the program does: each batch's kept running balance (BatchBal) less its
//    movements after today (RawTicker);
//  - the save of a counter bill of 10 lines (the guard's read of each batch's balance on the
//    bill's day and at the year's end, the document writer's rows, the patient row and the
//    ticket's mark in one transaction with DataWork attached), against the same balance read
//    (one statement a batch for both days) and raw inserts and updates of the same rows with
//    the same key reads.
// Both sides of a pair give the same result (the entries listed; the rows written).

#include "BenchFolder.h"
#include "RawSqlite.h"
#include "SalesRows.h"
#include "SideBySide.h"
#include "entries/counter/CounterBill.h"
#include "entries/counter/ExpiryTicker.h"
#include "lib/AppState.h"
#include "platform/db/Connection.h"
#include "platform/sys/Allocator.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

namespace {

using bench::Exec;
using bench::Fail;
using bench::Prepare;

constexpr int kProducts = 2000;
// Batch numbers run on across products: batches 1 to 10 belong to product 1, 11 to 20 to product
// 2. WriteFiles and MakeBill both work out the product from the batch with this constant, so they
// must keep the same formula.
constexpr int kBatchesPerProduct = 10;
constexpr int kBatches = kProducts * kBatchesPerProduct;
const int kMovements = bench::CheckRun() ? 100000 : 1000000;   // a check run: a tenth
constexpr int kLinesPerBill = 10;
// Each saved bill uses up one ticket, on either side. main compares both counters with this number
// after the timing, so a longer timing needs more tickets here.
constexpr int kTickets = 60000;
const QDate kYearFrom(2010, 4, 1);
const QDate kYearTo(2011, 3, 31);
// Lies inside the year on purpose of the balance reads: bills dated from 16 January to 31 March,
// about a fifth of them, have to be taken off the kept balance again.
const QDate kToday(2011, 1, 15);
const QDate kFirstExpiry(2010, 10, 1);   // batch i expires in month (i % 40) from here: 2,000 in the window

std::string Text(const QString& s)
{
    return s.toStdString();
}

// Gives the last day of the batch's month as dd/Mon/yyyy. Batch 3 is three months after October
// 2010, so "31/Jan/2011"; batch 40 wraps round to "31/Oct/2010". The day has two digits in any
// month and the month names are fixed English ones, which RawTicker needs because it cuts month
// and year out by position.
QString Expiry(int batch)
{
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate m = kFirstExpiry.addMonths(batch % 40);
    return QStringLiteral("%1/%2/%3").arg(m.daysInMonth()).arg(QLatin1String(kMonths[m.month() - 1])).arg(m.year());
}

// For statements that give no rows: a returned row counts as a failure just as an error does. The
// reset makes the statement ready for new values, but the old bindings stay until they are bound
// again.
void Step(sqlite3_stmt* st)
{
    if (sqlite3_step(st) != SQLITE_DONE)
        Fail("step", sqlite3_db_handle(st));
    sqlite3_reset(st);
}

// The year: batches with an opening row (none for every seventh batch) and bills of 10 lines
// moving one tablet each over the year; PatInfo rows for the tickets. The master: products.
void WriteFiles(const QString& year, const QString& master)
{
    sqlite3* db = bench::Open(master);
    // Without a journal or syncs the load is fast but cannot be rolled back, which is acceptable
    // only because the file is made afresh for each run.
    Exec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN");
    Exec(db, "insert into UnitMst (UnitId, UnitName, UnitSName) values (1, 'TAB', 'TAB')");
    sqlite3_stmt* p = Prepare(db, "insert into PrdMst (PrdId, NewId, PrdName, PrdCode, PrdUnit1Id, PrdNoCtrl) values (?, 1, ?, ?, 1, '1')");
    for (int i = 1; i <= kProducts; ++i) {
        const std::string name = "PRODUCT " + std::to_string(i);
        sqlite3_bind_int(p, 1, i);
        sqlite3_bind_text(p, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        // The string is a temporary that is gone at the end of this line, before Step runs, so
        // SQLite has to take its own copy (SQLITE_TRANSIENT).
        sqlite3_bind_text(p, 3, std::to_string(i).c_str(), -1, SQLITE_TRANSIENT);
        Step(p);
    }
    sqlite3_finalize(p);
    Exec(db, "COMMIT; ANALYZE");
    sqlite3_close(db);

    db = bench::Open(year);
    // A negative cache_size is counted in KiB, so this allows about 500 MB of pages for the load.
    Exec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA cache_size = -500000; BEGIN");
    // Rows go in without these indexes being kept up one by one. The result has to be handed to
    // CreateIndexes once the last row is written, or the balance reads would be timed on tables
    // without their indexes.
    const auto indexes = bench::DropIndexes(db, "'PrdEntDet', 'PrdEnt', 'SP'");
    sqlite3_stmt* b = Prepare(db, "insert into PrdEnt (PrdEntId, NewId, PrdId, RgEntNo, RgPgNo) values (?, 1, ?, ?, ?)");
    sqlite3_stmt* d = Prepare(db, "insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, SPId, "
                                  "DocDate, PrdQty, UnitId, BasQty) values (?, ?, 1, 1, 1, 1, ?, ?, ?, ?, 1, ?)");
    int row = 0;
    const std::string opening = Text(kYearFrom.toString(Qt::ISODate));
    for (int i = 1; i <= kBatches; ++i) {
        const std::string no = "B" + std::to_string(i), exp = Text(Expiry(i));
        sqlite3_bind_int(b, 1, i);
        // Batch 10 gives 9 / 10 + 1 = 1 and batch 11 gives 10 / 10 + 1 = 2.
        sqlite3_bind_int(b, 2, (i - 1) / kBatchesPerProduct + 1);
        sqlite3_bind_text(b, 3, no.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(b, 4, exp.c_str(), -1, SQLITE_TRANSIENT);
        Step(b);
        // Batches 7, 14, 21 and so on open at 0 and only go down from there, so the ticker leaves
        // them out and MakeBill steps past them. The others get at most 50 tablets of bills
        // against their 1000 and stay well in stock.
        const double qty = i % 7 == 0 ? 0 : 1000;
        // The opening rows take keys 1 to 20,000; the bill lines below carry on with the same
        // counter, so the keys stay unique.
        sqlite3_bind_int(d, 1, ++row);
        sqlite3_bind_int(d, 2, i);
        sqlite3_bind_int(d, 3, 99);
        // An opening row belongs to no bill, so it names no SP row.
        sqlite3_bind_int(d, 4, 0);
        sqlite3_bind_text(d, 5, opening.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(d, 6, qty);
        sqlite3_bind_double(d, 7, qty);
        Step(d);
    }
    // UpStk must be '1': the raw balance reads count a later movement of type 93 only when its SP
    // row says so.
    sqlite3_stmt* sp = Prepare(db, "insert into SP (SPId, DocPref, DocNo, NewId, OldId, DocId, DocDate, UpStk) values "
                                   "(?, 'A', ?, 1, 1, 93, ?, '1')");
    // The opening rows count towards the total: (1,000,000 - 20,000) / 10 = 98,000 bills, or 8,000
    // in a check run.
    const int bills = (kMovements - kBatches) / kLinesPerBill;
    // daysTo leaves out the first day: 364 + 1 = 365.
    const int days = int(kYearFrom.daysTo(kYearTo)) + 1;
    for (int bill = 1; bill <= bills; ++bill) {
        // Multiplying before dividing spreads the bills evenly in date order, about 268 a day.
        // Bill 1 falls on day 0, 1 April, and bill 98,000 on 97,999 * 365 / 98,000 = 364, which is
        // 31 March, so no bill is dated outside the year.
        const std::string date = Text(kYearFrom.addDays(std::int64_t(bill - 1) * days / bills).toString(Qt::ISODate));
        sqlite3_bind_int(sp, 1, bill);
        sqlite3_bind_int(sp, 2, bill);
        sqlite3_bind_text(sp, 3, date.c_str(), -1, SQLITE_TRANSIENT);
        Step(sp);
        for (int l = 0; l < kLinesPerBill; ++l) {
            sqlite3_bind_int(d, 1, ++row);
            // Scatters neighbouring bills over far-apart batches in a repeatable way: bill 1 takes
            // batch 7920 on its first line and 12649 on its second. The largest sum, about 777
            // million, still fits an int. The + 1 is there because batch ids start at 1.
            sqlite3_bind_int(d, 2, (bill * 7919 + l * 104729) % kBatches + 1);
            sqlite3_bind_int(d, 3, 93);
            sqlite3_bind_int(d, 4, bill);
            sqlite3_bind_text(d, 5, date.c_str(), -1, SQLITE_TRANSIENT);
            // The quantity is positive for an issue too; the balance reads get the direction from
            // the DocId, and 93 is in their list of issues.
            sqlite3_bind_double(d, 6, 1);
            sqlite3_bind_double(d, 7, 1);
            Step(d);
        }
    }
    sqlite3_finalize(b);
    sqlite3_finalize(d);
    sqlite3_finalize(sp);
    sqlite3_stmt* pi = Prepare(db, "insert into PatInfo (PatInfoId, SPId, CustNo, PatName) values (?, 0, 1, 'Ravi ')");
    for (int t = 1; t <= kTickets; ++t) {
        sqlite3_bind_int(pi, 1, t);
        Step(pi);
    }
    sqlite3_finalize(pi);
    // Built before the ANALYZE below, so that the planner's statistics cover these indexes as
    // well.
    bench::CreateIndexes(db, indexes);
    Exec(db, "COMMIT; ANALYZE");
    sqlite3_close(db);
}

// The work file: kTickets open tickets of the counter date, ticket t with patient row t.
void WriteTickets(const QString& work)
{
    sqlite3* db = bench::Open(work);
    Exec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN");
    // Billed '2' is what makes a ticket open here: RawSave's mark changes only rows with that
    // value, and sets it to '1'.
    sqlite3_stmt* t = Prepare(db, "insert into SalCnt (SalCntId, DocDate, DayNo, SrNo, CustName, PatName, DrName, DrActId, "
                                  "PatAge, PatInfoId, Billed, BillAmt, NewId, OldId) values (?, ?, ?, ?, '', 'Ravi', "
                                  "'Dr Rao', 0, 0, ?, '2', 0, 1, 1)");
    const std::string day = Text(kToday.toString(Qt::ISODate));
    for (int i = 1; i <= kTickets; ++i) {
        sqlite3_bind_int(t, 1, i);
        sqlite3_bind_text(t, 2, day.c_str(), -1, SQLITE_TRANSIENT);
        // One number serves as ticket key, day number, serial number and patient row, so a ticket
        // finds the PatInfo row that WriteFiles made with the same id.
        sqlite3_bind_int(t, 3, i);
        sqlite3_bind_int(t, 4, i);
        sqlite3_bind_int(t, 5, i);
        Step(t);
    }
    sqlite3_finalize(t);
    Exec(db, "COMMIT");
    sqlite3_close(db);
}

// --- the ticker --------------------------------------------------------------------------

double ProgramTicker()
{
    // The 3 is the number of months ahead and must agree with the addMonths(3) in RawTicker::Run,
    // or the two sides would list different batches.
    return double(entries::counter::ExpiryEntries(kToday, 3, 1, 1, 1).size());
}

// Holds its own connection and one statement prepared in the constructor, so that Run times only
// the binding and the reading of rows. Run can be called again and again, because it resets the
// statement at its end.
class RawTicker {
public:
    // The best plain read of the same balances: the batches of the months from PrdEnt, each
    // batch's kept running balance in godown 1 (BatchBal, kept by the year file's triggers),
    // less its movements dated after today found by the batch's index of types and dates (as
    // the program reads a batch's balance), with the product and unit from the master; one
    // statement.
    RawTicker(const QString& year, const QString& master)
    {
        // The file is the one the program saves its bills into, so this connection is opened for
        // reading only.
        db_ = bench::Open(year, SQLITE_OPEN_READONLY);
        bench::ProgramPageCache(db_);
        Exec(db_, "ATTACH '" + Text(master) + "' AS Mst");
        // The expiry month as a number (year * 12 + month - 1) of 'dd/Mon/yyyy'.
        const std::string month = "(cast(substr(e.RgPgNo, 8, 4) as integer) * 12 + "
                                  "(instr('JanFebMarAprMayJunJulAugSepOctNovDec', substr(e.RgPgNo, 4, 3)) - 1) / 3)";
        // Receipts and issues by DocId. The sum of later movements is signed and then subtracted,
        // so an issue after today is added back: a kept balance of 950 with 10 tablets issued
        // after today gives 950 - (-10) = 960.
        const std::string in = "92, 94, 96, 101, 117, 119, 192", out = "93, 95, 97, 100, 118, 120, 191, 210";
        // The left join on SP keeps movements of types 100 and 101 that have no bill row; the
        // other types count only with UpStk '1'. Each ifnull turns a missing sum into 0, as
        // otherwise a batch without later movements would get a null balance. A product whose unit
        // is missing still stays in the list.
        st_ = Prepare(db_, "select p.PrdName, u.UnitSName, e.RgEntNo, "
                           "ifnull((select sum(b.Qty) from BatchBal b where b.PrdEntId = e.PrdEntId and b.NewId = 1 and "
                           "b.OldId = 1 and b.GdnId = 1 and b.LocId = 1), 0) - "
                           "ifnull((select sum(case when d.DocId in (" + in + ") then d.BasQty else -d.BasQty end) "
                           "from PrdEntDet d left join SP on SP.SPId = d.SPId where d.PrdEntId = e.PrdEntId and "
                           "d.DocId in (" + in + ", " + out + ") and d.DocDate >= ?1 and d.NewId = 1 and d.OldId = 1 "
                           "and d.GdnId = 1 and d.LocId = 1 and (SP.UpStk = '1' or d.DocId in (100, 101))), 0) "
                           "from PrdEnt e join Mst.PrdMst p on p.PrdId = e.PrdId left join Mst.UnitMst u on "
                           "u.UnitId = p.PrdUnit1Id where e.NewId = 1 and " + month + " between ?2 and ?3 order by " +
                           month + ", e.PrdEntId");
    }
    ~RawTicker()
    {
        // The statement has to go first: sqlite3_close refuses to close a connection that still
        // has unfinalized statements.
        sqlite3_finalize(st_);
        sqlite3_close(db_);
    }
    double Run()
    {
        // The statement compares with >=, so it needs the day after, 2011-01-16. ISO dates sort as
        // text in date order, and a DocDate of today with a time behind it would still sort below
        // this bound.
        const std::string after = Text(kToday.addDays(1).toString(Qt::ISODate));
        sqlite3_bind_text(st_, 1, after.c_str(), -1, SQLITE_TRANSIENT);
        // January 2011 becomes 2011 * 12 + 0 = 24132 and the last month, April, 24135. Both ends
        // are included, so the window covers four months: 4 of the 40 expiry months, or 2,000 of
        // the 20,000 batches.
        sqlite3_bind_int(st_, 2, kToday.year() * 12 + kToday.month() - 1);
        const QDate last = kToday.addMonths(3);
        sqlite3_bind_int(st_, 3, last.year() * 12 + last.month() - 1);
        int listed = 0;
        // Only batches with something left at two decimals are counted: 0.004 rounds to 0 and is
        // left out, and so are the batches below zero.
        while (sqlite3_step(st_) == SQLITE_ROW)
            if (std::round(sqlite3_column_double(st_, 3) * 100) > 0)
                ++listed;
        sqlite3_reset(st_);
        return listed;
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* st_ = nullptr;
};

// --- the bill ----------------------------------------------------------------------------

entries::counter::CounterBill MakeBill(int ticket)
{
    // The bill depends on nothing but the ticket number, so both sides write the same rows when
    // each counts its own tickets up from 1. The ten batches of a bill lie about 1999 apart and
    // are all different, so testing each line's stock by itself is enough.
    entries::counter::CounterBill bill;
    bill.day = {1, 1, kToday};
    bill.salCntId = ticket;
    for (int l = 0; l < kLinesPerBill; ++l) {
        entries::counter::TicketLine line;
        // A batch the year holds stock of (every seventh opens at 0 and is sold below it).
        int batch = (ticket * 31 + l * 1999) % kBatches + 1;
        // Ticket 1 shows the case: its seventh line gets 31 + 6 * 1999 + 1 = 12026, a multiple of
        // seven, and moves on to 12027. One step is enough, and the largest multiple, 19,999,
        // moves to 20,000, which still exists.
        if (batch % 7 == 0)
            batch = batch % kBatches + 1;
        line.salCntId = ticket;
        line.prdId = (batch - 1) / kBatchesPerProduct + 1;
        line.batchNo = QStringLiteral("B%1").arg(batch);
        line.expDate = Expiry(batch);
        line.unitId = 1;
        line.qty = 1;
        line.rate = line.mrpRate = 30;
        line.taxType = 1;
        line.taxRate = 5;
        // 5% of the rate of 30, so a line comes to 31.50 and the bill to 315.00.
        line.taxVal = 1.5;
        // WriteFiles used the batch number itself as PrdEntId.
        line.prdEntId = batch;
        line.noCtrl = QStringLiteral("1");
        bill.lines.push_back(line);
    }
    return bill;
}

// The last ticket the program has billed. The comparison in main takes 1 to 3 and the timed runs
// go on from there, because a ticket can be billed only once.
int programTicket = 0;

double ProgramSave()
{
    const auto saved = entries::counter::SaveCounterBill(MakeBill(++programTicket));
    if (!saved)
        Fail("program save: " + saved.refusal().text.toStdString(), nullptr);
    return saved->net;
}

// Keeps one connection with the master and work files attached and all its statements prepared
// once, so Save pays only for binding and stepping. Within a bill the keys come from max_, which
// asks a table for its next key, and taken_, which counts on from that answer.
class RawSave {
public:
    RawSave(const QString& year, const QString& master, const QString& work)
    {
        db_ = bench::Open(year);
        bench::ProgramPageCache(db_);
        Exec(db_, "ATTACH '" + Text(master) + "' AS Mst");
        // With the work file attached, the ticket's mark belongs to the same transaction as the
        // year's rows.
        Exec(db_, "ATTACH '" + Text(work) + "' AS Wrk");
        for (const char* t : {"SP:SPId", "SF1:SF1Id", "SPDet:SPDetId", "SF2:SF2Id", "PrdEntDet:PrdEntDetId",
                              "File1:File1Id", "File2:File2Id", "MdlsDefM:MdlDefMId"}) {
            // Each entry is the table and its key column, split at the colon: "SP:SPId" gives SP
            // and SPId.
            const std::string s(t);
            const auto colon = s.find(':');
            // Above the keys other rows name too, as the program takes them.
            const std::string table = s.substr(0, colon);
            // The query already adds 1, so its result is the next key to use, not the last one
            // used; on an empty table ifnull makes that 1.
            max_[table] = Prepare(db_, "select ifnull(max(k), 0) + 1 from (select max(" + s.substr(colon + 1) + ") as k from " +
                                           table + bench::NamedKeysSql(table) + ")");
        }
        ticket_ = Prepare(db_, "select PatName, DrName, DrActId, PatInfoId, Billed from Wrk.SalCnt where SalCntId = ?");
        docNo_ = Prepare(db_, "select ifnull(max(DocNo), 0) + 1 from SP where NewId = 1 and OldId = 1 and DocId = 93 and "
                              "upper(trim(DocPref)) = ''");
        unit_ = Prepare(db_, "select PrdUnit1Id from Mst.PrdMst where PrdId = ?");
        // The stored number is trimmed and put in capitals for the comparison, so the caller must
        // bind it in the same form, as Save does.
        batch_ = Prepare(db_, "select PrdEntId, RgPgNo from PrdEnt where PrdId = ? and NewId = 1 and trim(upper(RgEntNo)) = ?");
        // The guard inside the save: the batch's stored balance (BatchBal) less its movements
        // dated from the day after the bill's (?1), and less those dated after the year's end
        // (?3), in one read: its balance on the bill's day and at the year's end.
        const std::string in = "92,94,96,101,117,119,192", out = "93,95,97,100,118,120,191,210";
        // The first part gives the kept balance, the same for both days; the second adds each
        // later movement with its sign turned. With 1000 opening and 49 issued, 9 of them after
        // the bill's day, the day has 1000 - (49 - 9) = 960 and the year's end 951. Rows are
        // sought from ?1 only, so ?1 must not be later than ?3, which holds for a bill dated
        // within the year.
        balance_ = Prepare(db_, "select sum(o), sum(i), sum(u), sum(iy), sum(uy) from (select OpQty as o, InQty as i, "
                                "OutQty as u, InQty as iy, OutQty as uy from BatchBal where PrdEntId = ?2 and NewId = 1 "
                                "and OldId = 1 and GdnId = 1 and LocId = 1 union all select 0, i, u, case when DocDate >= "
                                "?3 then i else 0 end, case when DocDate >= ?3 then u else 0 end from (select d.DocDate, "
                                "case when d.DocId in (" + in + ") then -d.BasQty else 0 end as i, case when d.DocId in (" +
                                out + ") then -d.BasQty else 0 end as u from PrdEntDet d left join SP on SP.SPId = d.SPId "
                                "where d.PrdEntId = ?2 and d.NewId = 1 and d.OldId = 1 and d.GdnId = 1 and d.LocId = 1 and "
                                "(d.DocId in (" + in + ") or d.DocId in (" + out + ")) and d.DocDate >= ?1 and "
                                "(SP.UpStk = '1' or d.DocId in (100, 101))))");
        // The save's writes: every column the program writes, with its values.
        sp_ = Prepare(db_, "insert into SP (SPId, DocPref, DocNo, NewId, OldId, SttsId, LocId, GdnId, SManId, DocId, DocDate, "
                           "Grp1Id, Act1Id, Grp2Id, Act2Id, CNTId, DueDays, DcNo, DcDate, PONo, PODate, DispThrough, "
                           "DispDocNo, DispDocDate, Destination, TermsDelevary, BillNo, BillDate, DiscRate, DiscVal, "
                           "STaxRate, STaxVal, SurRate, SurVal, TOTRate, TOTVal, AddOthRate, AddOthVal, LessOthRate, "
                           "LessOthVal, AmtRct, LinkId, RoundUp, IssDate, IssTime, RemvDate, RemvTime, DocRmk, File1Id, VehNo, "
                           "LRNo, LRDate, FreightVal, TPTName, UpStk, DCGRN, UserId, CostId, SpExt) values (?1, '', ?2, 1, 1, "
                           "'1', 1, 1, 0, 93, ?3, 2, 1, 6, 2, 1, 0, '', ?3, '', ?3, '', '', ?3, '', '', '', ?3, 0, 0, 0, 0, 0, "
                           "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ?3, ?4, ?3, '00:00', '', 0, ?5, '', ?3, 0, ?6, '1', 0, -1, 1, '')");
        sf1_ = Prepare(db_, "insert into SF1 (SF1Id, DocPrefix, DocNo, NewId, OldId, SManId, LocId, UserId, GdnId, CostId, "
                            "DocId, DocDate, PartyId, LinkId, SttsId, SF1Ext) values (?, '', ?, 1, 1, 0, 1, -1, 1, 1, 93, ?, 1, "
                            "0, '1', '')");
        det_ = Prepare(db_, "insert into SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate, BasQty, BasRate, MRPRate, "
                            "RetlCode, Disc1Rate, Disc1Val, Disc2Rate, Disc2Val, ExRate, ExPUnit, RgEntNo, RgPgNo, PrdExt3, "
                            "PrdExt4, PrdExt5, Qty1, Qty2, Qty3, Qty4, SpDetExt, PGdnId, ExumRate, SalRate, LnkDocNo, LnkTrnId, "
                            "AddOnFG, AddOth, LessOth, Disc3Rate, Disc3Val, ExVal) values (?, ?, ?, ?, ?, 1, ?, ?, ?, ?, '', 0, "
                            "0, 0, 0, ?, ?, ?, ?, '', '', '1', 0, 0, 0, 0, '', 1, 0, 0, '', 0, 0, 0, 0, 0, 0, 0)");
        sf2_ = Prepare(db_, "insert into SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty, UnitId, Rate, SF2Ext, BasQty, BasRate, PGdnId, "
                            "Qty1, Qty2, Qty3, Qty4, Qty5) values (?, ?, ?, ?, ?, 1, ?, '', ?, ?, 1, 0, 0, 0, 0, 0)");
        // SF2Id stands before SF1Id in this column list, so Save has to bind the two keys in that
        // order.
        pd_ = Prepare(db_, "insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, SPId, SPDetId, SF2Id, "
                           "SF1Id, DocId, DocDate, DocPref, DocNo, PrdQty, PrdRate, UnitId, BasQty, BasRate, Qty1, Qty2, Qty3, "
                           "Rate1, Rate2, MRPRate, CostId, UserId, Ext, ExumRate, SalRate) values (?, ?, 1, 1, 1, 1, ?, ?, ?, "
                           "?, 93, ?, '', ?, ?, ?, 1, ?, ?, 0, 0, 0, 0, 0, ?, 1, -1, '', 0, 0)");
        f1_ = Prepare(db_, "insert into File1 (File1Id, DocPref, DocNo, NewId, OldId, SttsId, SManId, LocId, UserId, DocDate, "
                           "DocTime, DocId, GrpId, ActId, ActEffect, DocAmt, DocRmk, ChqNo, ChqDate, DrawnBank, LnId, LinkId, "
                           "CostId, File1Ext) values (?, '', ?, 1, 1, '1', 0, 1, -1, ?, '00:00', '93', 2, 1, '1', ?, '', '', "
                           "NULL, 0, 0, 0, 1, '')");
        // The SP row is written first with File1Id 0, as the File1 key is not taken yet; this
        // fills it in.
        updSP_ = Prepare(db_, "update SP set File1Id = ? where SPId = ?");
        f2_ = Prepare(db_, "insert into File2 (File2Id, File1Id, GrpId, ActId, ActEffect, Amt, ChqNo, ChqDate, DrawnBank, "
                           "DocRmk, File2Ext, ACostId) values (?, ?, 6, 2, '2', ?, '', NULL, 0, '', '', 1)");
        // Used twice a bill, with EngnId as a parameter: 1 for the link to the File1 row and 2 for
        // the link to the SF1 row.
        lk_ = Prepare(db_, "insert into MdlsDefM (MdlDefMId, MdlId, MdlEntType, MdlFrDate, MdlToDate, MdlFrTrnId, MdlToTrnId, "
                           "EngnId, EngnDat, EngnEntType, EngnFrTrnId, EngnToTrnId) values (?, 20, '1', ?, ?, ?, ?, ?, "
                           "'FY042003.MDB', '1', ?, ?)");
        pat_ = Prepare(db_, "update PatInfo set SPId = ?, BillAmt = ? where PatInfoId = ?");
        // The test on Billed makes a second save of the same ticket change no row, which Save then
        // notices by the count.
        mark_ = Prepare(db_, "update Wrk.SalCnt set BillAmt = ?, Billed = '1' where SalCntId = ? and Billed = '2' and "
                             "NewId = 1 and OldId = 1");
    }
    ~RawSave()
    {
        for (auto& [name, st] : max_)
            sqlite3_finalize(st);
        // A statement added to the class must be added to this list too: one left unfinalized
        // keeps the connection from closing.
        for (sqlite3_stmt* st : {ticket_, docNo_, unit_, batch_, balance_, sp_, sf1_, det_, sf2_, pd_, f1_, updSP_, f2_, lk_, pat_, mark_})
            sqlite3_finalize(st);
        sqlite3_close(db_);
    }

    // Tests the stock of all lines first, then writes SP and SF1, the rows of each line, the File1
    // and File2 rows, the two links and the updates of patient and ticket. Later rows name the
    // keys of earlier ones, so the order matters. Returns the bill's net, as ProgramSave does.
    double Save(const entries::counter::CounterBill& bill)
    {
        // IMMEDIATE takes the write lock at once, so the maxima and the bill number read below
        // stay true until the COMMIT.
        Exec(db_, "BEGIN IMMEDIATE");
        // Keys counted for the last bill are dropped, so the first Next for each table reads its
        // maximum afresh.
        taken_.clear();
        sqlite3_bind_int(ticket_, 1, bill.salCntId);
        if (sqlite3_step(ticket_) != SQLITE_ROW)
            Fail("ticket", db_);
        // The texts are copied before the reset, after which SQLite's pointers to them are no
        // longer valid.
        const std::string pat = reinterpret_cast<const char*>(sqlite3_column_text(ticket_, 0));
        const std::string dr = reinterpret_cast<const char*>(sqlite3_column_text(ticket_, 1));
        const int drActId = sqlite3_column_int(ticket_, 2);
        const int patInfo = sqlite3_column_int(ticket_, 3);
        sqlite3_reset(ticket_);
        const std::string day = Text(bill.day.date.toString(Qt::ISODate));
        // The guard: each batch line's balance on the day and at the year's end covers its issue.
        const std::string dayAfter = Text(bill.day.date.addDays(1).toString(Qt::ISODate));
        const std::string yearEndAfter = Text(kYearTo.addDays(1).toString(Qt::ISODate));
        // Runs for all lines before the first insert, so each balance is the one without this
        // bill.
        for (const entries::counter::TicketLine& l : bill.lines) {
            sqlite3_bind_int(unit_, 1, l.prdId);
            // The value is not needed; the read is part of the work being measured, and a product
            // missing from the master ends the run here.
            Scalar(unit_);
            Bind(balance_, dayAfter, int(l.prdEntId), yearEndAfter);
            // Sums without a GROUP BY give one row even for a batch with no rows at all. Such a
            // batch reads as 0 and is caught as short below, so failing here means the read itself
            // failed.
            if (sqlite3_step(balance_) != SQLITE_ROW)
                Fail("balance", db_);
            const double opening = sqlite3_column_double(balance_, 0);
            const double onDay = opening + sqlite3_column_double(balance_, 1) - sqlite3_column_double(balance_, 2);
            const double atYearEnd = opening + sqlite3_column_double(balance_, 3) - sqlite3_column_double(balance_, 4);
            sqlite3_reset(balance_);
            if (onDay < l.qty + l.qty1 || atYearEnd < l.qty + l.qty1)
                Fail("the batch is short", db_);
        }
        const int spId = Next("SP"), docNo = Scalar(docNo_);
        // Three texts go into columns whose names do not suggest them: the doctor's id into
        // IssTime, the doctor's name into VehNo and the patient's name into TPTName. The date is
        // bound once and fills each place that says ?3.
        Bind(sp_, spId, docNo, day, std::to_string(drActId), dr, pat);
        Step(sp_);
        const int sf1 = Next("SF1");
        Bind(sf1_, sf1, docNo, day);
        Step(sf1_);
        double net = 0;
        int sr = 0;
        for (const entries::counter::TicketLine& l : bill.lines) {
            ++sr;
            const std::string no = Text(l.batchNo.trimmed().toUpper()), exp = Text(l.expDate);
            sqlite3_bind_int(batch_, 1, l.prdId);
            sqlite3_bind_text(batch_, 2, no.c_str(), -1, SQLITE_TRANSIENT);
            // The first match is taken without looking at the expiry, which is enough here because
            // WriteFiles gives each batch its own number.
            if (sqlite3_step(batch_) != SQLITE_ROW)
                Fail("batch", db_);
            const int prdEntId = sqlite3_column_int(batch_, 0);
            sqlite3_reset(batch_);
            // Stock moves by qty and qty1 together, while the amount below is charged on qty
            // alone.
            const double moved = l.qty + l.qty1;
            const int det = Next("SPDet");
            Bind(det_, det, spId, sr, l.prdId, l.qty, l.rate, moved, l.rate, l.mrpRate, l.taxRate, l.taxVal,
                 Text(l.batchNo), exp);
            Step(det_);
            const int sf2 = Next("SF2");
            Bind(sf2_, sf2, sf1, sr, l.prdId, moved, l.rate, moved, l.rate);
            Step(sf2_);
            Bind(pd_, Next("PrdEntDet"), prdEntId, spId, det, sf2, sf1, day, docNo, moved, l.rate, moved, l.rate, l.mrpRate);
            Step(pd_);
            net += l.qty * l.rate + l.taxVal;
        }
        // Clears what adding binary fractions leaves behind, so that the same two-decimal amount
        // goes to File1, File2, the patient row and the ticket.
        net = std::round(net * 100) / 100;
        const int f1 = Next("File1");
        Bind(f1_, f1, docNo, day, net);
        Step(f1_);
        Bind(updSP_, f1, spId);
        Step(updSP_);
        Bind(f2_, Next("File2"), f1, net);
        Step(f2_);
        Bind(lk_, Next("MdlsDefM"), day, day, spId, spId, 1, f1, f1);
        Step(lk_);
        Bind(lk_, Next("MdlsDefM"), day, day, spId, spId, 2, sf1, sf1);
        Step(lk_);
        Bind(pat_, spId, net, patInfo);
        Step(pat_);
        Bind(mark_, net, bill.salCntId);
        Step(mark_);
        // Anything but one changed row means that the ticket was missing or no longer open, and
        // the bill must not be committed.
        if (sqlite3_changes(db_) != 1)
            Fail("mark", db_);
        Exec(db_, "COMMIT");
        return net;
    }

private:
    // For reads that must give a row; none at all ends the run. The reset also ends the read, so
    // the statement can be used for the next line.
    int Scalar(sqlite3_stmt* st)
    {
        if (sqlite3_step(st) != SQLITE_ROW)
            Fail("scalar", db_);
        const int v = sqlite3_column_int(st, 0);
        sqlite3_reset(st);
        return v;
    }
    // Each table's next key: its Max read once a bill, the keys after it counted on.
    int Next(const std::string& table)
    {
        // try_emplace reports true only on a table's first key of the bill. If the query answers
        // 501, the next calls give 502 and 503 without another read; this holds because no other
        // connection can write during the transaction.
        const auto [it, first] = taken_.try_emplace(table, 0);
        it->second = first ? Scalar(max_.at(table)) : it->second + 1;
        return it->second;
    }
    static void BindOne(sqlite3_stmt* st, int i, int v) { sqlite3_bind_int(st, i, v); }
    static void BindOne(sqlite3_stmt* st, int i, double v) { sqlite3_bind_double(st, i, v); }
    static void BindOne(sqlite3_stmt* st, int i, const std::string& v)
    {
        // Callers pass temporaries such as Text(l.batchNo), which are gone before Step runs, so
        // the text must be copied.
        sqlite3_bind_text(st, i, v.c_str(), -1, SQLITE_TRANSIENT);
    }
    template <class... A>
    static void Bind(sqlite3_stmt* st, const A&... a)
    {
        // SQLite counts parameters from 1, and the comma fold runs from left to right, so the
        // arguments must stand in the order of the statement's parameters.
        int i = 0;
        (BindOne(st, ++i, a), ...);
    }

    sqlite3* db_ = nullptr;
    // By table, the statement that reads its next free key.
    std::map<std::string, sqlite3_stmt*> max_;
    std::map<std::string, int> taken_;   // the keys the bill took so far
    sqlite3_stmt *ticket_, *docNo_, *unit_, *batch_, *balance_, *sp_, *sf1_, *det_, *sf2_, *pd_, *f1_, *updSP_, *f2_, *lk_, *pat_, *mark_;
};

} // namespace

int main(int argc, char** argv)
{
    sys::KeepFreedMemory();
    QCoreApplication app(argc, argv);
    // Declared before the objects that hold connections to files in it, so it is destroyed after
    // them and the files are closed by the time the folder is removed.
    QTemporaryDir dir;
    const QString folder = bench::StartBenchYear(dir, kYearFrom, kYearTo);
    lib::AppState& s = App::state();
    // The raw inserts write the same '1' as a literal SttsId.
    s.strSttsId = QStringLiteral("1");

    std::printf("making a year of %d batch movements over %d batches ...\n", kMovements, kBatches);
    // Shows the message before the long load begins, even when the output is buffered.
    std::fflush(stdout);
    const QString year = folder + QStringLiteral("/Y.sdb"), master = folder + QStringLiteral("/M.sdb");
    bench::CopyTemplate(folder, QStringLiteral("QNDATF.MDB"), year);
    bench::CopyTemplate(folder, QStringLiteral("QNDATM1.MDB"), master);
    // The files are filled once and then copied, so both sides start from the same rows.
    // WriteFiles has closed its connections by the time the copies are made.
    WriteFiles(year, master);
    // Each side saves into its own copy, with its own work file of open tickets.
    const QString progYear = folder + QStringLiteral("/YP.sdb"), progMaster = folder + QStringLiteral("/MP.sdb");
    const QString rawYear = folder + QStringLiteral("/YR.sdb"), rawMaster = folder + QStringLiteral("/MR.sdb");
    const QString progWork = folder + QStringLiteral("/WP.mdb"), rawWork = folder + QStringLiteral("/WR.mdb");
    for (const auto& [from, to] : {std::pair{year, progYear}, std::pair{master, progMaster}, std::pair{year, rawYear},
                                   std::pair{master, rawMaster}})
        QFile::copy(from, to);
    // The work files cannot be shared, since a ticket marked by one side would no longer be open
    // for the other.
    for (const QString& work : {progWork, rawWork}) {
        bench::CopyTemplate(folder, QStringLiteral("DataWork.mdb"), work);
        WriteTickets(work);
    }

    // The program reads and saves on its copy; the raw ticker reads the same copy (the bills
    // saved there leave every listed batch in stock), the raw saves go to their own.
    s.strYearPath = progYear;
    s.strMasterPath = progMaster;
    s.strDataWorkPath = progWork;
    s.cnYear.Open(progYear);
    s.cnMaster.Open(progMaster);
    RawTicker rawTicker(progYear, progMaster);
    RawSave rawSave(rawYear, rawMaster, rawWork);
    // Counted apart from programTicket, so one side can save more bills than the other during the
    // timing.
    int rawTicket = 0;

    // Before the timing both sides save the same three bills, and every row they wrote is
    // compared column by column.
    {
        using namespace bench::sales;
        const std::vector<Written> written = {{"SP", "SPId"},          {"SPDet", "SPDetId"},   {"SF1", "SF1Id"},
                                              {"SF2", "SF2Id"},        {"PrdEntDet", "PrdEntDetId"}, {"File1", "File1Id"},
                                              {"File2", "File2Id"},    {"MdlsDefM", "MdlDefMId"}};
        const YearFiles program{progYear, progMaster}, raw{rawYear, rawMaster};
        // Must be read before the first save: CompareRows is given these keys as the state both
        // copies started from.
        const auto programKeys = Keys(program, written), rawKeys = Keys(raw, written);
        for (int i = 0; i < 3; ++i) {
            ProgramSave();
            rawSave.Save(MakeBill(++rawTicket));
        }
        const size_t rows = CompareRows("1M", program, raw, written, programKeys, rawKeys);
        std::printf("both sides wrote the same %zu rows for 3 bills\n", rows);
    }

    bench::SideBySide table(bench::Clock::Cpu);
    table.SetMinTime(1.0);
    table.Add("ticker build, 1M movements, 2,000 batches in the months", [] { return ProgramTicker(); },
              [&] { return rawTicker.Run(); });
    // Each run writes a new bill with a new ticket, so both years grow while the timing goes on.
    table.Add("counter bill of 10 lines, 1M year", [] { return ProgramSave(); },
              [&] { return rawSave.Save(MakeBill(++rawTicket)); }, 0.001);
    table.Run(argc, argv);
    if (programTicket >= kTickets || rawTicket >= kTickets)
        Fail("the tickets ran out", nullptr);
    s.CloseAll();
    return 0;
}
