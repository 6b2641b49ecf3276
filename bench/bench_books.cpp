// The account books beside raw SQLite doing the same work: Ok of the ledger to the run
// committed in ActLedg and the first 40 lines of the list read back, for the cash account
// and for the five busiest parties in turn, over the whole year, on a year of 100,000 and one
// of 1,000,000 voucher lines (File2); and the first screen of the cash book and of the busiest
// party's ledger over the whole year.
//
// The first screen through the windows, from Ok to the list painted: the real criteria window
// (RptLedgerCash for the cash account, RptLedger for the busiest party) on the account and the
// year, laid out and painted before Ok as the screen shows it, Ok to the screen with no list
// open, and the list window (frmLedgerCash, frmLedger) grabbed at its opening size after the
// layout and column fit that come before its first paint, its first page painted; Ok again
// the same with the list open on the previous run. Each timed first screen here is one call
// after an untimed one, so that the year's connection is warm as the floor's own is.
// The floor: the floor's statement of the first screen (RawFirstScreen, below) and a bare
// QTreeView over a bare model of the same 40 rows' texts, each cell's text laid out once and
// drawn (BareList), made and painted once at the size of the list window's list, with its
// columns; for Ok again the bare view made once and given the new rows. Compared: the lines
// painted, 40. Then, in a process of its own (the benchmark run again with --windows-alone on
// the years made here), a clerk's first screen, Ok again with the list open and the criteria
// window closed with the list open (its run handed to the list), each the median CPU of
// eleven, beside the floor's statement alone and the whole floor (statement and bare list),
// with the peak RSS of that process.
//
// The shop: the sales postings of a year of bills (55 % cash bills, 25 % credit bills on 200
// parties), receipts into cash from the parties (12 %) and payments from cash over two lines
// (8 %); the busiest five parties take 36 % of the party documents, so each carries 2-3 % of
// the lines. Every account's postings grow with the year.
//
// The whole run, as a print or a file takes it. The layer: books::BookRunFill written whole
// (the opening balance, then the voucher lines a window at a time on the report connection,
// the names looked up, the rows streaming into ActLedg under a new run key; the window's
// previous run deleted), and its first 40 rows read back. Raw SQLite, the best plain SQL for
// the same work: the opening sum, then the same ActLedg rows (opening, document and detail
// rows, BalAmt by a window sum, names joined) by one INSERT ... SELECT in one transaction
// (the previous run deleted first), and the first 40 rows read back. For a party
// (RunRows): its vouchers read through File1's (ActId, DocDate) index, its lines on other
// vouchers through File2's (ActId, File1Id) index, the run sorted for the window sum. For
// the cash account, on three vouchers in four (ScanRunRows): the period's vouchers read in
// the run's order along File1's DocDate index, each with its lines through File2's File1Id
// index, those of the account kept, the row numbers and the window sum taken in the order
// read over the rows' keys, amounts and accounts alone, nothing sorted, each voucher's texts
// then read by its key:
//   INSERT INTO ActLedg ... WITH src AS (SELECT <keys, accounts and amounts of a voucher
//   line>, CASE WHEN f1.ActId = ?1 THEN (SELECT File2Id FROM y.File2 c WHERE c.File1Id =
//   f1.File1Id ORDER BY c.File1Id, c.File2Id LIMIT 1 OFFSET 1) END s2 (a voucher's second
//   line, one seek: whether it has several lines and which is its first) FROM y.File1 f1
//   CROSS JOIN y.File2 f2 ON f2.File1Id = f1.File1Id WHERE <period> AND (f1.ActId = ?1 OR
//   f2.ActId = ?1) ORDER BY f1.DocDate, f1.File1Id, f2.File2Id LIMIT -1), lines AS (<document and
//   detail rows> FROM src CROSS JOIN (SELECT 0 sub UNION ALL SELECT 1) ...), run AS (SELECT
//   *, row_number() OVER w, sum(dr - cr) OVER (w ROWS UNBOUNDED PRECEDING) FROM lines WINDOW
//   w AS ()) SELECT ?4, ..., ?5 + bal, ... FROM run CROSS JOIN y.File1 f1 ON f1.File1Id =
//   run.File1Id LEFT JOIN m.ActMst ...
// (the window over the rows' texts and names as well costs about a fifth more; reading along
// the days costs 0.6x the account-index statement there, which sorts the run; a loop of
// single-row INSERTs over the same SELECT with the balance summed in C costs 1.4x.)
// Compared: the number of rows written (x 1e6) plus the sum of the first 40 rows' balances.
//
// The first screen, as Ok to the screen shows it. The layer: a new run key, the opening
// balance and the run's first window written (the previous first screen's run deleted with
// it), the list's first read writing on to a screen of rows, and the first 40 rows read back.
// Raw SQLite, the floor: the opening sum and the same first 40 rows by one SELECT on the year
// file with the report connection's page cache (RawFirstScreen: the account's first vouchers
// through File1's (ActId, DocDate) index, its lines on other vouchers up to that day through
// File2's (ActId, File1Id) index between the lowest and highest keys of those days, each
// day's two found by a seek on File1's DocDate index), nothing written. Compared: the rows (x 1e6) plus the sum of
// their balances.
//
// CPU time, both sides warm, with the page caches the program's connections have.
//
// The first screen of the receipt register of the cash account over the whole year, as Ok to
// "Screen" shows it: the template RptRcptReg's rows of the cash account's receipts prepared on
// the report connection, its preview made and its first page drawn. Raw
// SQLite, the floor: the first 40 receipt lines with their names, the cash account's vouchers
// read in the register's order through File1's (ActId, DocDate, prefix, DocNo) index (only a
// voucher's lines sorted by their key), their lines through File2's File1Id index, nothing
// written:
//   SELECT f1.DocDate, ..., h.ActName, l.ActName, f2.Amt, ... FROM y.File1 f1 JOIN y.File2 f2
//   ON f2.File1Id = f1.File1Id LEFT JOIN m.ActMst h ... l ... WHERE f1.ActId = 1 AND
//   f1.DocId IN ('15', '67') AND f1.DocDate >= ? AND f1.DocDate <= ? AND f1.NewId = 1 AND
//   f1.OldId = 1 AND f1.SttsId = '1' ORDER BY f1.DocDate, DocPref, f1.DocNo, f2.File2Id LIMIT 40
// Compared: the first page's lines, at most 40. Through the criteria window (below), the
// preview lays its first page out only as deep as the window shows it, the rest in idle
// slices: that pair compares the lines laid out, and its floor draws as many lines (LIMIT ?4).
//
// The first screen of the day book over the whole year (its first month in a check run), as
// Ok to "Screen" shows it: the day book's first window written into JVTempReg
// (books::JVRunFill: the year's first kFirstWindow vouchers with their lines; through the
// criteria window, below, it ends at the voucher that gives the report's first 80 rows), the
// template RptDayBook of the run prepared and its preview made, the report writing on through
// the fill (report::GrowingRun) as it reads beyond what is written. Raw SQLite, the floor: the day
// book's first 40 rows (the first 40 vouchers of the year through File1's DocDate index, sorted
// by prefix and number within a day, each its header row and its lines through File2's
// File1Id index, the names joined), nothing written:
//   WITH v AS (SELECT ... FROM y.File1 WHERE DocDate >= ? AND DocDate < ? AND NewId = 1 AND
//   OldId = 1 AND SttsId = '1' ORDER BY DocDate, DocPref, DocNo, File1Id LIMIT 40)
//   SELECT <header row> FROM v ... UNION ALL SELECT <line rows> FROM v CROSS JOIN y.File2 ...
//   ORDER BY DocDate, DocPref, DocNo, File1Id, sub, File2Id LIMIT 40
// Compared: the first 40 lines.
//
// The same two first screens through their criteria windows (frmRcptRegRpt on "Selected", the
// cash account, as its floor reads it; frmDayBookRpt), as the clerk's Ok to "Screen" gives them: the window's checks, its run
// and report, the preview laid out and painted at a maximised window's size (1200 by 700
// pixels). The painted floor: each floor's statement above and its rows drawn once as a bare
// page, each cell's glyphs put by their advances and the page drawn by one glyph run
// (bench::GlyphPage). Compared: the first page's lines, at most 40.
//
// The day books on the same years: Ok of the day book over the whole year to its run
// committed in JVTempReg, as a print takes it (every window of books::JVRunFill, each the next
// vouchers with their lines, headers and lines numbered by SrNo, names looked up once each;
// the previous run deleted behind it), and the traditional day book of the busiest
// day to its run committed in DayBook (the two cash balances, the sales account's summary,
// the other headers and lines). Raw SQLite writes the same rows with INSERT ... SELECT from
// the attached year and master files in one transaction, JVTempReg and ActLedg being temp
// tables of its connection as they are of the program's work connection (keys from a count of
// its own); the day book's:
//   INSERT INTO temp.DayVouchers SELECT NULL, ... FROM y.File1 WHERE <period> ORDER BY DocDate,
//   DocPref, DocNo, File1Id;   (sr, the table's key, numbers them in that order)
//   INSERT INTO JVTempReg ... SELECT ?1, v.sr, ... FROM temp.DayVouchers v CROSS JOIN
//   (SELECT 0 k UNION ALL SELECT 1) s LEFT JOIN y.File2 f2 ON k = 1 AND f2.File1Id = v.File1Id
//   LEFT JOIN m.ActMst a ON a.ActId = <the row's account> WHERE k = 0 OR f2.File2Id IS NOT NULL
// (the vouchers along File1's DocDate index, each with its lines through File2's File1Id
// index, nothing sorted but a day's vouchers). Compared: the rows written, and for
// the traditional day book the closing balance besides.
#include "BenchFolder.h"
#include "BooksYear.h"
#include "FirstScreen.h"
#include "PaintedFloor.h"
#include "RawSqlite.h"
#include "SideBySide.h"

#include "reports/RegisterForms.h"
#include "reports/books/BookList.h"
#include "reports/books/BookRuns.h"
#include "reports/books/RptLedger.h"
#include "reports/books/RptLedgerCash.h"
#include "reports/books/frmLedger.h"
#include "reports/books/frmLedgerCash.h"
#include "shell/QNConnect.h"
#include "shell/frame/FormRegistry.h"
#include "reports/books/RegisterRuns.h"
#include "reports/books/VoucherRegisters.h"
#include "reports/books/frmDayBookRpt.h"
#include "lib/AppState.h"
#include "lib/ReportConnections.h"
#include "lib/RunKeys.h"
#include "platform/db/Connection.h"
#include "platform/report/ShippedTemplates.h"
#include "platform/sys/Allocator.h"
#include "platform/ui/PaintThreads.h"

#include <QApplication>
#include <QComboBox>
#include <QRadioButton>
#include <QDateEdit>
#include <QHeaderView>
#include <QImage>
#include <QProcess>
#include <QAbstractTableModel>
#include <QTreeView>
#include <QPainter>
#include <QTextLayout>
#include <QStyledItemDelegate>
#include <QDate>
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <string>

namespace {

using namespace bench;
using namespace booksbench;

// An account's balance (?1) before a day (?2) on a connection with the year file attached as y.
// The account's lines are walked only when some voucher is dated before the day: a constant
// condition SQLite tests once, before the loop (a period that starts the year walks none).
sqlite3_stmt* PrepareBalance(sqlite3* db)
{
    return Prepare(db,
        "select ifnull((select sum(OpAmt) from y.OpBal where ActId = ?1 and NewId = 1 and OldId = 1), 0)"
        " + ifnull((select sum(case ActEffect when '1' then DocAmt else -DocAmt end) from y.File1"
        "           where ActId = ?1 and NewId = 1 and OldId = 1 and DocDate < ?2), 0)"
        " + ifnull((select sum(case f2.ActEffect when '1' then f2.Amt else -f2.Amt end) from y.File2 f2"
        "           cross join y.File1 f1 on f1.File1Id = f2.File1Id"
        "           where exists (select 1 from y.File1 where DocDate < ?2)"
        "             and f2.ActId = ?1 and f1.NewId = 1 and f1.OldId = 1 and f1.DocDate < ?2), 0)");
}

// The balance of PrepareBalance's statement for the account before the day, to the paisa.
double BalanceBefore(sqlite3_stmt* balance, int actId, const std::string& day)
{
    sqlite3_bind_int(balance, 1, actId);
    sqlite3_bind_text(balance, 2, day.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(balance);
    const double b = std::round(sqlite3_column_double(balance, 0) * 100) / 100;
    sqlite3_reset(balance);
    return b;
}

// The columns of a voucher line with its header, and the period's condition (?2 to ?3).
const std::string kSourceColumns =
    "select f1.File1Id, f1.DocDate, f1.DocPref, f1.DocNo, cast(f1.DocId as int) DocId, f1.DocAmt, f1.ActEffect e1, "
    "f1.ActId a1, trim(f1.DocRmk) r1, f2.ActId a2, f2.ActEffect e2, f2.Amt, f2.File2Id";
const std::string kPeriod =
    " where f1.NewId = 1 and f1.OldId = 1 and f1.SttsId = '1' and f1.DocDate >= ?2 and f1.DocDate < ?3";

// The ActLedg rows of the account ?1 from `lines` (each document or detail row of the run with
// its date, voucher, sub (0 the document's row, 1 a detail row), line, contra account, amounts
// and detail amount): the texts, names joined, and the running balance from the opening
// `opening` in the order of the window `order` (empty: the order the rows come in); `first`
// the leading columns (the key and RowNo).
std::string RunSelect(const std::string& first, const std::string& opening, const std::string& order)
{
    return "select " + first + ", 1, case sub when 0 then DocDate end, "
           "  case sub when 0 then DocPref || DocNo else '' end, DocPref, DocNo, "
           "  case sub when 0 then case DocId when 93 then 'SALE' when 67 then 'RCPT' when 68 then 'PMNT' else '' end else '' end, "
           "  ind, case when sub = 0 and contra = 0 then '(As per following detail)' else ifnull(a.ActName, '') end, "
           "  narration, '', '', innercol, dr, cr, "
           "  case sub when 0 then " + opening + " + sum(dr - cr) over (w rows unbounded preceding) else 0 end, File1Id, DocId, 14 "
           "from lines left join m.ActMst a on a.ActId = contra window w as (" + order + ")";
}

// The ActLedg rows of the account ?1 from its voucher lines (`src`: kSourceColumns with n
// and k), in the order of the run's window sum; `tail` what ends the statement.
std::string RunRows(const std::string& first, const std::string& opening, const std::string& src,
                    const std::string& tail, const std::string& before = "")
{
    return "with " + before + "src as (" + src + "), "
           "lines as (select DocDate, File1Id, 0 sub, File2Id, DocPref, DocNo, DocId, r1 narration, ' ' ind, "
           "    case when a1 <> ?1 then a1 when n > 1 then 0 else a2 end contra, "
           "    case when a1 = ?1 then (case e1 when '1' then DocAmt else 0 end) else (case e2 when '1' then Amt else 0 end) end dr, "
           "    case when a1 = ?1 then (case e1 when '2' then DocAmt else 0 end) else (case e2 when '2' then Amt else 0 end) end cr, "
           "    0 innercol from src where a1 <> ?1 or k = 1 "
           "  union all select DocDate, File1Id, 1, File2Id, DocPref, DocNo, DocId, '', case k when 1 then ' ' else '1' end, "
           "    a2, 0, 0, case e2 when '1' then -Amt else Amt end from src where a1 = ?1 and n > 1) " +
           RunSelect(first, opening, "order by DocDate, File1Id, sub, File2Id") + tail;
}

// The same rows for an account on most of the year's vouchers (the cash account), read in
// the run's order along File1's date index with each voucher's lines through File2's
// File1Id index: nothing sorted, each line the document's row or a line's detail row (and the
// first line of a voucher of several lines both, joined with the two subs), the row numbers
// and the window sum taken in the order read over the rows' keys, amounts and accounts alone
// (the window keeps every row of its one partition: the narrower they are, the less it
// writes), each voucher's texts then read by its key and the names joined. Cheaper than
// RunRows there: the account's vouchers are most of the period's, and the sort of the whole
// run is what the index reads save. key: the run's key; opening: the opening balance.
std::string ScanRunRows(const std::string& key, const std::string& opening)
{
    // s2: a voucher of the account's own, its second line (none: a voucher of one line), one
    // seek on File2's File1Id index; of several lines when there is one, and a line its first
    // when before it. LIMIT -1 keeps src a co-routine of its own: flattened into `lines`, the
    // seek would be made again for each use of s2 there.
    const std::string several = "s2 is not null", firstLine = "(s2 is null or File2Id < s2)";
    return "with src as (select f1.File1Id, f2.File2Id, f1.ActId a1, f2.ActId a2, f1.ActEffect e1, f1.DocAmt, "
           "    f2.ActEffect e2, f2.Amt, case when f1.ActId = ?1 then (select c.File2Id from y.File2 c "
           "      where c.File1Id = f1.File1Id order by c.File1Id, c.File2Id limit 1 offset 1) end s2"
           "  from y.File1 f1 cross join y.File2 f2 on f2.File1Id = f1.File1Id" + kPeriod +
           "  and (f1.ActId = ?1 or f2.ActId = ?1) order by f1.DocDate, f1.File1Id, f2.File2Id limit -1), "
           "lines as (select File1Id, File2Id, sub, case when sub = 1 and not " + firstLine +
           " then '1' else ' ' end ind, "
           "    case when sub = 1 then a2 when a1 <> ?1 then a1 when " + several + " then 0 else a2 end contra, "
           "    case when sub = 1 then 0 when a1 = ?1 then (case e1 when '1' then DocAmt else 0 end) "
           "      else (case e2 when '1' then Amt else 0 end) end dr, "
           "    case when sub = 1 then 0 when a1 = ?1 then (case e1 when '2' then DocAmt else 0 end) "
           "      else (case e2 when '2' then Amt else 0 end) end cr, "
           "    case when sub = 1 then (case e2 when '1' then -Amt else Amt end) else 0 end innercol"
           "  from src cross join (select 0 sub union all select 1) s"
           "  where case sub when 0 then a1 <> ?1 or " + firstLine + " else a1 = ?1 and " + several + " end), "
           "run as (select *, row_number() over w rn, sum(dr - cr) over (w rows unbounded preceding) bal from lines "
           "  window w as ()) "
           "select " + key + ", 1 + rn, 1, case sub when 0 then f1.DocDate end, "
           "  case sub when 0 then f1.DocPref || f1.DocNo else '' end, f1.DocPref, f1.DocNo, "
           "  case sub when 0 then case cast(f1.DocId as int) when 93 then 'SALE' when 67 then 'RCPT' when 68 then 'PMNT' "
           "    else '' end else '' end, "
           "  ind, case when sub = 0 and contra = 0 then '(As per following detail)' else ifnull(a.ActName, '') end, "
           "  case sub when 0 then trim(f1.DocRmk) else '' end, '', '', innercol, dr, cr, "
           "  case sub when 0 then " + opening + " + bal else 0 end, run.File1Id, cast(f1.DocId as int), 14 "
           "from run cross join y.File1 f1 on f1.File1Id = run.File1Id left join m.ActMst a on a.ActId = contra";
}

// Raw SQLite: the opening sum, the run's rows by one INSERT ... SELECT under the next key (the
// previous run deleted first) in one transaction, and the first 40 rows read back.
class Raw {
public:
    Raw(const QString& year, const QString& master, const QString& dataWork) : db_(Open(dataWork))
    {
        sqlite3_busy_timeout(db_, db::Connection::kBusyTimeoutMs);
        Exec(db_, "attach '" + year.toStdString() + "' as y");
        Exec(db_, "attach '" + master.toStdString() + "' as m");
        ProgramPageCache(db_, "main");
        ProgramPageCache(db_, "m");
        Exec(db_, "PRAGMA y.cache_size = -" + std::to_string(lib::kReportPageCacheKiB));
        HoldScratchRuns(db_);
        opening_ = PrepareBalance(db_);
        const std::string insert =
            "insert into ActLedg (ActLedgId, RowNo, PageNo, DocDate, DocNo, DocPref, DocNoRpt, DocType, DocIND, "
            "Particulars, Narration, ChNo, ChBank, InnerCol, DrAmt, CrAmt, BalAmt, TrnId, DocId, MdlId) ";
        scan_ = Prepare(db_, insert + ScanRunRows("?4", "?5"));
        insert_ = Prepare(db_, insert +
            RunRows("?4, 1 + row_number() over w", "?5",
                    // The account's vouchers through File1's account index, its lines on other
                    // vouchers through File2's.
                    kSourceColumns + ", count(*) over (partition by f1.File1Id) n, "
                    "  row_number() over (partition by f1.File1Id order by f2.File2Id) k"
                    " from y.File1 f1 cross join y.File2 f2 on f2.File1Id = f1.File1Id" + kPeriod + " and f1.ActId = ?1 "
                    "  union all " + kSourceColumns + ", 1, 1 from y.File2 f2 cross join y.File1 f1 on f1.File1Id = f2.File1Id" +
                    kPeriod + " and f2.ActId = ?1 and f1.ActId <> ?1",
                    ""));
        openRow_ = Prepare(db_, "insert into ActLedg (ActLedgId, RowNo, PageNo, DocDate, DocNo, DocPref, DocNoRpt, DocType, "
                                "DocIND, Particulars, Narration, ChNo, ChBank, InnerCol, DrAmt, CrAmt, BalAmt, TrnId, DocId, "
                                "MdlId) values (?1, 1, 1, ?2, '', '', 0, '', '0', 'Opening Balance', '', '', '', 0, "
                                "max(?3, 0), max(-?3, 0), 0, 0, 0, 0)");
        del_ = Prepare(db_, "delete from ActLedg where ActLedgId = ?");
        first_ = Prepare(db_, "select BalAmt from ActLedg where ActLedgId = ? order by RowNo limit 40");
    }

    double Run(int actId)
    {
        const std::string from = Iso(kFrom), to = Iso(kTo.addDays(1));
        Exec(db_, "BEGIN IMMEDIATE");
        sqlite3_bind_int64(del_, 1, key_v_);
        StepDone(del_);
        key_v_ = ++lastKey_;
        const double opening = BalanceBefore(opening_, actId, from);
        sqlite3_bind_int64(openRow_, 1, key_v_);
        sqlite3_bind_text(openRow_, 2, from.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(openRow_, 3, opening);
        StepDone(openRow_);
        sqlite3_stmt* run = actId == kCash ? scan_ : insert_;
        sqlite3_bind_int(run, 1, actId);
        sqlite3_bind_text(run, 2, from.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(run, 3, to.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(run, 4, key_v_);
        sqlite3_bind_double(run, 5, opening);
        StepDone(run);
        const long long rows = 1 + sqlite3_changes(db_);
        Exec(db_, "COMMIT");
        sqlite3_bind_int64(first_, 1, key_v_);
        double sum = 0;
        while (sqlite3_step(first_) == SQLITE_ROW)
            sum += sqlite3_column_double(first_, 0);
        sqlite3_reset(first_);
        return double(rows) * 1e6 + std::round(sum * 100) / 100;
    }

private:
    sqlite3* db_;
    sqlite3_stmt *opening_, *insert_, *scan_, *openRow_, *del_, *first_;
    long long key_v_ = 0, lastKey_ = 0;
};

// Raw SQLite, the floor of a book's first screen: the opening sum and the run's first rows
// (the opening row and 39 more) by one statement on the year file with the report
// connection's page cache (the master attached for the names): the account's first 39
// vouchers through File1's (ActId, DocDate) index, and its lines on other vouchers up to the
// 39th voucher's day through File2's (ActId, File1Id) index over the keys of the vouchers of
// those days (the period's end when the account heads fewer), the balance summed on. Those
// keys are the lowest and highest of each day, two seeks a day on File1's DocDate index, the
// days walked one seek each (days); a min() and max() over the days' range reads every
// voucher of them, 2,537 on the first day at 1M, and costs the statement a third more.
class RawFirstScreen {
public:
    static constexpr int kRows = 40;

    RawFirstScreen(const QString& year, const QString& master) : db_(Open(QStringLiteral(":memory:")))
    {
        Exec(db_, "attach '" + year.toStdString() + "' as y");
        Exec(db_, "attach '" + master.toStdString() + "' as m");
        Exec(db_, "PRAGMA y.cache_size = -" + std::to_string(lib::kReportPageCacheKiB));
        ProgramPageCache(db_, "m");
        opening_ = PrepareBalance(db_);
        const std::string n = std::to_string(kRows - 1);
        first_ = Prepare(db_,
            RunRows("0", "?4",
                    kSourceColumns + ", count(*) over (partition by f1.File1Id) n, "
                    "  row_number() over (partition by f1.File1Id order by f2.File2Id) k"
                    " from h cross join y.File1 f1 on f1.File1Id = h.File1Id cross join y.File2 f2 on f2.File1Id = f1.File1Id"
                    "  union all " + kSourceColumns + ", 1, 1 from y.File2 f2 cross join y.File1 f1 on f1.File1Id = f2.File1Id" +
                    kPeriod + " and f2.ActId = ?1 and f1.ActId <> ?1 and f2.File1Id between (select lo from r) and "
                    "(select hi from r) and f1.DocDate <= (select d from b)",
                    " order by DocDate, File1Id, sub, File2Id limit " + n,
                    "recursive h as (select File1Id, DocDate from y.File1 where ActId = ?1 and NewId = 1 and OldId = 1 "
                    "  and SttsId = '1' and DocDate >= ?2 and DocDate < ?3 order by DocDate, File1Id limit " + n + "), "
                    "b as (select case when count(*) = " + n + " then max(DocDate) else ?3 end d from h), "
                    "days(d) as (select min(DocDate) from y.File1 where DocDate >= ?2 and DocDate < ?3 union all "
                    "  select (select min(DocDate) from y.File1 where DocDate > days.d and DocDate < ?3) from days "
                    "  where days.d < (select d from b)), "
                    "r as (select min((select min(File1Id) from y.File1 where DocDate = days.d)) lo, "
                    "  max((select max(File1Id) from y.File1 where DocDate = days.d)) hi from days "
                    "  where days.d <= (select d from b)), "));
    }

    // texts: when given, each row's cells as the cash book's list columns show them (with the
    // balance after the credit when `balance`, as the ledger's).
    double Run(int actId, std::vector<QStringList>* texts = nullptr, bool balance = false)
    {
        const std::string from = Iso(kFrom), to = Iso(kTo.addDays(1));
        const double opening = BalanceBefore(opening_, actId, from);
        sqlite3_bind_int(first_, 1, actId);
        sqlite3_bind_text(first_, 2, from.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(first_, 3, to.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(first_, 4, opening);
        double sum = 0;
        long long rows = 1;
        if (texts) {
            texts->push_back({QString::fromStdString(from), QString(), QString(), QStringLiteral("Opening Balance"),
                              QString(), QString::number(std::max(opening, 0.0)), QString::number(std::max(-opening, 0.0))});
            if (balance)
                texts->back() << QString::number(opening);
        }
        while (sqlite3_step(first_) == SQLITE_ROW) {
            sum += sqlite3_column_double(first_, 15);
            ++rows;
            if (texts) {
                QStringList cells;
                for (int c : {2, 3, 6, 8, 12, 13, 14, 15, 16, 17, 18})
                    if (c != 15 || balance)
                        cells << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(first_, c)));
                texts->push_back(std::move(cells));
            }
        }
        sqlite3_reset(first_);
        return double(rows) * 1e6 + std::round(sum * 100) / 100;
    }

private:
    sqlite3* db_;
    sqlite3_stmt *opening_, *first_;
};

// Raw SQLite, the floor of the receipt register's first screen (see the top).
class RawReceiptScreen {
public:
    RawReceiptScreen(const QString& year, const QString& master) : db_(Open(QStringLiteral(":memory:")))
    {
        Exec(db_, "attach '" + year.toStdString() + "' as y");
        Exec(db_, "attach '" + master.toStdString() + "' as m");
        Exec(db_, "PRAGMA y.cache_size = -" + std::to_string(lib::kReportPageCacheKiB));
        ProgramPageCache(db_, "m");
        first_ = Prepare(db_,
            "select f1.DocDate, trim(coalesce(f1.DocPref, '')) || f1.DocNo, upper(trim(coalesce(f1.DocPref, ''))) DocPref,"
            " coalesce(h.ActName, ''), coalesce(l.ActName, ''), f2.Amt, coalesce(f1.DocRmk, ''),"
            " coalesce(nullif(trim(coalesce(f2.ChqNo, '')), ''), coalesce(f1.ChqNo, '')), coalesce(b.ActName, '')"
            " from y.File1 f1 join y.File2 f2 on f2.File1Id = f1.File1Id"
            " left join m.ActMst h on h.ActId = f1.ActId left join m.ActMst l on l.ActId = f2.ActId"
            " left join m.ActMst b on b.ActId = coalesce(nullif(f2.DrawnBank, 0), f1.DrawnBank)"
            " where f1.ActId = ?1 and f1.DocId in ('15', '67') and f1.DocDate >= ?2 and f1.DocDate <= ?3"
            " and f1.NewId = 1 and f1.OldId = 1 and f1.SttsId = '1'"
            " order by f1.DocDate, DocPref, f1.DocNo, f2.File2Id limit ?4");
    }
    ~RawReceiptScreen()
    {
        sqlite3_finalize(first_);
        sqlite3_close(db_);
    }
    RawReceiptScreen(const RawReceiptScreen&) = delete;
    RawReceiptScreen& operator=(const RawReceiptScreen&) = delete;

    // The lines read.
    double Run(int actId)
    {
        Bind(actId, bench::kFirstScreenLines);
        return ReadAllRows(first_);
    }
    // The painted floor: the first `lines` lines drawn once as a bare page (bench::GlyphPage),
    // the register's columns (date, number, names, amount, narration, cheque, bank).
    double Page(int actId, int lines)
    {
        Bind(actId, lines);
        return page_.Paint(first_, {0, 1, 3, 4, 5, 6, 7, 8});
    }

private:
    void Bind(int actId, int lines)
    {
        const std::string from = Iso(kFrom), to = Iso(kTo);
        sqlite3_bind_int(first_, 1, actId);
        sqlite3_bind_text(first_, 2, from.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(first_, 3, to.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(first_, 4, lines);
    }

    sqlite3* db_;
    sqlite3_stmt* first_ = nullptr;
    bench::GlyphPage page_;
};

// Raw SQLite: the two day books by INSERT ... SELECT, each run replacing the previous one.
class RawDayBooks {
public:
    RawDayBooks(const QString& year, const QString& master, const QString& dataWork) : db_(Open(dataWork))
    {
        sqlite3_busy_timeout(db_, db::Connection::kBusyTimeoutMs);
        Exec(db_, "attach '" + year.toStdString() + "' as y");
        Exec(db_, "attach '" + master.toStdString() + "' as m");
        ProgramPageCache(db_, "main");
        ProgramPageCache(db_, "m");
        Exec(db_, "PRAGMA y.cache_size = -" + std::to_string(lib::kReportPageCacheKiB));
        HoldScratchRuns(db_);
        const std::string n = std::to_string(bench::kFirstScreenLines);
        firstDay_ = Prepare(db_,
            "with v as (select File1Id, DocDate, DocPref, DocNo, DocId, ActId, ActEffect, DocAmt, DocRmk from y.File1"
            "   where NewId = 1 and OldId = 1 and DocDate >= ?1 and DocDate < ?2 and SttsId = '1'"
            "   order by DocDate, DocPref, DocNo, File1Id limit " + n + ")"
            " select DocDate dt, DocPref pf, DocNo dn, v.File1Id id, trim(DocPref) || DocNo no, cast(DocId as int) di,"
            "   ifnull(a.ActName, '') nm, ifnull(DocRmk, '') rmk,"
            "   case ActEffect when '1' then DocAmt when '2' then 0 end dr, case ActEffect when '2' then DocAmt when '1' then 0 end cr,"
            "   0 sub, 0 f2"
            " from v left join m.ActMst a on a.ActId = v.ActId"
            " union all"
            " select DocDate, DocPref, DocNo, v.File1Id, DocPref || DocNo, cast(DocId as int), ifnull(a.ActName, ''),"
            "   ifnull(v.DocRmk, ''), case v.ActEffect when '2' then f2.Amt when '1' then 0 end,"
            "   case v.ActEffect when '1' then f2.Amt when '2' then 0 end, 1, f2.File2Id"
            " from v cross join y.File2 f2 on f2.File1Id = v.File1Id left join m.ActMst a on a.ActId = f2.ActId"
            " order by dt, pf, dn, id, sub, f2 limit " + n);
        // The period's vouchers numbered in the day book's order (read along File1's DocDate
        // index, sorted by prefix and number within a day only) into a temporary table, then
        // each voucher in that order followed by its lines through File2's File1Id index, the
        // names looked up by key: nothing sorted but a day's vouchers.
        Exec(db_, "create temp table DayVouchers (sr integer primary key, File1Id, DocDate, DocPref, DocNo, DocId, "
                  "ActId, ActEffect, DocAmt, DocRmk)");
        dayVouchers_ = Prepare(db_,
            "insert into temp.DayVouchers select null, File1Id, DocDate, DocPref, DocNo, DocId, ActId, ActEffect, DocAmt,"
            " DocRmk from y.File1 where NewId = 1 and OldId = 1 and DocDate >= ?1 and DocDate < ?2 and SttsId = '1'"
            " order by DocDate, DocPref, DocNo, File1Id");
        dayBook_ = Prepare(db_,
            "insert into JVTempReg (TempId, SrNo, File1Id, DocDate, DocNo, DocId, Particuler, DocRmk, DrAmt, CrAmt, OpAmt) "
            "select ?1, v.sr, v.File1Id, v.DocDate,"
            "  case s.k when 0 then trim(v.DocPref) || v.DocNo else v.DocPref || v.DocNo end, cast(v.DocId as int),"
            "  ifnull(a.ActName, ''), ifnull(v.DocRmk, ''),"
            "  case s.k when 0 then (case v.ActEffect when '1' then v.DocAmt when '2' then 0 end)"
            "    else (case v.ActEffect when '2' then f2.Amt when '1' then 0 end) end,"
            "  case s.k when 0 then (case v.ActEffect when '2' then v.DocAmt when '1' then 0 end)"
            "    else (case v.ActEffect when '1' then f2.Amt when '2' then 0 end) end, 0"
            " from temp.DayVouchers v cross join (select 0 k union all select 1 k) s"
            " left join y.File2 f2 on s.k = 1 and f2.File1Id = v.File1Id"
            " left join m.ActMst a on a.ActId = case s.k when 0 then v.ActId else f2.ActId end"
            " where s.k = 0 or f2.File2Id is not null");
        balance_ = PrepareBalance(db_);
        traditional_ = Prepare(db_,
            "insert into DayBook (DBId, DocNo, DocType, ActId, DbtAmt, CdtAmt, OpBal, ClBal) "
            "with p as (select 0 part, File1Id id, DocPref, DocNo, DocId, ActId act, ActEffect eff, DocAmt amt from y.File1"
            "   where NewId = 1 and OldId = 1 and DocDate >= ?2 and DocDate < ?3"
            " union all select 1, f2.File2Id, f1.DocPref, f1.DocNo, f1.DocId, f2.ActId, f2.ActEffect, f2.Amt"
            "   from y.File1 f1 cross join y.File2 f2 on f2.File1Id = f1.File1Id"
            "   where f1.NewId = 1 and f1.OldId = 1 and f1.DocDate >= ?2 and f1.DocDate < ?3),"
            " s as (select a.ActId from m.ActMst a join m.ActGrpMst g on g.ActGrpId = a.ActGrpId"
            "   where upper(trim(g.ActGrpType)) in ('SALE', 'PURC') and a.NewId = 1)"
            " select ?1, '', '', act, sum(case eff when '1' then amt else 0 end) d, sum(case eff when '2' then amt else 0 end) c,"
            "   ?4, ?5 from p where act in s group by act having d > 0 or c > 0"
            " union all select ?1, ifnull(DocPref, '') || ' ' || DocNo,"
            "   case DocId when '93' then 'SALE' when '67' then 'RCPT' when '68' then 'PMNT' else '' end, act,"
            "   case eff when '1' then amt else 0 end, case eff when '1' then 0 else amt end, ?4, ?5"
            " from p where act not in s");
        delJV_ = Prepare(db_, "delete from JVTempReg where TempId = ?");
        delDay_ = Prepare(db_, "delete from DayBook where DBId = ?");
        keyJV_ = nullptr;   // the temp store's run: a key of the connection's own count
        keyDay_ = PrepareNextRunKey(db_);
    }

    // The day book's first screen: its first rows read, nothing written. The rows read.
    double FirstScreen(const QDate& last)
    {
        const std::string from = Iso(kFrom), to = Iso(last.addDays(1));
        sqlite3_bind_text(firstDay_, 1, from.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(firstDay_, 2, to.c_str(), -1, SQLITE_TRANSIENT);
        return ReadAllRows(firstDay_);
    }
    // The painted floor: the same rows drawn once as a bare page (bench::GlyphPage), the day
    // book's columns (date, number, name, narration, debit, credit).
    double FirstPage(const QDate& last)
    {
        const std::string from = Iso(kFrom), to = Iso(last.addDays(1));
        sqlite3_bind_text(firstDay_, 1, from.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(firstDay_, 2, to.c_str(), -1, SQLITE_TRANSIENT);
        return page_.Paint(firstDay_, {0, 4, 6, 7, 8, 9});
    }

    double DayBook()
    {
        const std::string from = Iso(kFrom), to = Iso(kTo.addDays(1));
        Exec(db_, "BEGIN IMMEDIATE");
        jv_ = Replace(delJV_, keyJV_, jv_);
        Exec(db_, "delete from temp.DayVouchers");
        sqlite3_bind_text(dayVouchers_, 1, from.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(dayVouchers_, 2, to.c_str(), -1, SQLITE_TRANSIENT);
        StepDone(dayVouchers_);
        sqlite3_bind_int64(dayBook_, 1, jv_);
        StepDone(dayBook_);
        const long long rows = sqlite3_changes(db_);
        Exec(db_, "COMMIT");
        return double(rows);
    }

    double Traditional(const QDate& day)
    {
        const std::string from = Iso(day), to = Iso(day.addDays(1));
        Exec(db_, "BEGIN IMMEDIATE");
        day_ = Replace(delDay_, keyDay_, day_);
        const double op = BalanceBefore(balance_, kCash, from), cl = BalanceBefore(balance_, kCash, to);
        sqlite3_bind_int64(traditional_, 1, day_);
        sqlite3_bind_text(traditional_, 2, from.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(traditional_, 3, to.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(traditional_, 4, op);
        sqlite3_bind_double(traditional_, 5, cl);
        StepDone(traditional_);
        const long long rows = sqlite3_changes(db_);
        Exec(db_, "COMMIT");
        return double(rows) * 1e6 + cl;
    }

private:
    long long Replace(sqlite3_stmt* del, sqlite3_stmt* next, long long old)
    {
        sqlite3_bind_int64(del, 1, old);
        StepDone(del);
        if (!next)
            return ++lastKey_;
        sqlite3_step(next);
        const long long key = sqlite3_column_int64(next, 0);
        sqlite3_reset(next);
        return key;
    }

    sqlite3* db_;
    sqlite3_stmt *firstDay_, *dayVouchers_, *dayBook_, *balance_, *traditional_, *delJV_, *delDay_, *keyJV_, *keyDay_;
    long long jv_ = 0, day_ = 0, lastKey_ = 0;
    bench::GlyphPage page_;
};

// The day with the most voucher lines.
QDate BusiestDay(const QString& year)
{
    sqlite3* db = Open(year);
    sqlite3_stmt* st = Prepare(db, "select f1.DocDate from File2 f2 cross join File1 f1 on f1.File1Id = f2.File1Id "
                                   "group by f1.DocDate order by count(*) desc, f1.DocDate limit 1");
    sqlite3_step(st);
    const QDate day = QDate::fromString(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))),
                                        Qt::ISODate);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return day;
}

// The first screen through the windows: the criteria window of the book (the cash book's for
// the cash account, the ledger's for a party) open on the account and the year, Ok to the
// screen, and the list window's first page painted as the window shows it (the window grabbed
// at its opening size). The lines painted, at most 40.
class WindowScreens {
public:
    explicit WindowScreens(lib::AppState& s) : s_(s) {}

    // The criteria window of the account, open and filled (no list window open when `noList`).
    lib::DestinationWindow* Criteria(int actId, bool noList)
    {
        shell::FormRegistry& forms = shell::FormRegistry::global();
        const QString name = Name(actId), list = ListName(actId);
        if (noList)
            forms.Unload(list);
        auto* w = qobject_cast<books::BookWindow*>(forms.Instance(name));
        if (!w) {
            w = qobject_cast<books::BookWindow*>(forms.Open(shell::OpenRequest(name)));
            w->cmbActName->setEditText(actId == kCash ? QStringLiteral("Cash Account")
                                                      : QStringLiteral("PARTY %1").arg(actId));
            w->cmbActName_Validate();
            w->DTPFrDt->setDate(kFrom);
            w->DTPToDt->setDate(kTo);
            // Laid out and painted, as the screen shows it before the clerk's Ok.
            QCoreApplication::sendPostedEvents();
            w->grab();
        }
        return w;
    }

    // Ok to the screen and the list painted.
    double Ok(int actId)
    {
        auto* w = Criteria(actId, false);
        w->optScreen->setChecked(true);
        w->cmdOk_Click();
        // What comes before the list's first paint on a screen: its layout and the fit of its
        // columns to the lines in view.
        QCoreApplication::sendPostedEvents();
        QWidget* list = shell::FormRegistry::global().Instance(ListName(actId));
        const QImage shown = list->grab().toImage();
        auto* view = list->findChild<QTreeView*>(QStringLiteral("lvwLedger"));
        viewSize_ = view->size();
        return std::min(view->model()->rowCount(), kFirstScreenLines) + (shown.isNull() ? 1000 : 0);
    }
    // The size of the list window's list as the last Ok showed it.
    QSize ViewSize() const { return viewSize_; }

    // The criteria window closed, the list open.
    void Close(int actId) { shell::FormRegistry::global().Unload(Name(actId)); }
    void CloseAll(int actId)
    {
        shell::FormRegistry::global().Unload(Name(actId));
        shell::FormRegistry::global().Unload(ListName(actId));
        // The runs the lists kept, deleted behind.
        for (int i = 0; i < 200; ++i)
            QCoreApplication::processEvents();
    }

private:
    static QString Name(int actId) { return actId == kCash ? QStringLiteral("RptLedgerCash") : QStringLiteral("RptLedger"); }
    static QString ListName(int actId)
    {
        return actId == kCash ? QStringLiteral("frmLedgerCash") : QStringLiteral("frmLedger");
    }
    lib::AppState& s_;
    QSize viewSize_;
};

// The list windows' columns as they open: captions and widths in twips (0: hidden); the cash
// book's and the ledger's (with the balance).
struct BareColumn {
    const char* caption;
    int twips;
};
const std::vector<BareColumn> kCashColumns{{"Date", 1100},     {"DocNo", 900},       {"Type", 750}, {"Particulars", 4300},
                                           {"InnerCol", 1300}, {"DebitAmt", 1300},   {"Credit Amt", 1300},
                                           {"TrnId", 0},       {"DocId", 0},         {"MdlId", 0}};
const std::vector<BareColumn> kLedgerColumns{{"Date", 1100},      {"Doc No", 900},      {"Type", 750},
                                             {"Particulars", 2500}, {"Inner Col", 1300}, {"Debit Amt", 1400},
                                             {"Credit Amt", 1400},  {"Balance Amt", 1600}, {"TrnId", 0},
                                             {"DocId", 0},          {"MdlId", 0}};

// A bare model of rows of texts: their cells shown, nothing else.
class BareRows : public QAbstractTableModel {
public:
    BareRows(const std::vector<QStringList>& rows, const std::vector<BareColumn>& columns)
        : rows_(rows), columns_(columns)
    {
    }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(columns_.size()); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        return rows_[std::size_t(index.row())].value(index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        return QString::fromLatin1(columns_[std::size_t(section)].caption);
    }

private:
    const std::vector<QStringList>& rows_;
    const std::vector<BareColumn>& columns_;
};

// A bare list's cells painted as plainly as text can be: each cell's text laid out once and
// drawn at its left, nothing else (no selection, colour, font or cut).
class BareText : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QString text = index.data().toString();
        if (text.isEmpty())
            return;
        QTextLayout layout(text, option.font, painter->device());
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        layout.draw(painter, QPointF(option.rect.left() + 3, option.rect.top() + (option.rect.height() - line.height()) / 2));
    }
};

// A bare QTreeView over the rows with the list's columns (the hidden ones hidden, the others
// at their opening widths) and the bare text painting, at the size of the list window's list.
class BareList {
public:
    BareList(const std::vector<BareColumn>& columns, QSize size) : columns_(columns)
    {
        view_.setRootIsDecorated(false);
        view_.setUniformRowHeights(true);
        view_.setItemDelegate(&text_);
        view_.resize(size.isValid() ? size : QSize(ui::TwipsToPixels(11880), ui::TwipsToPixels(7200)));
    }
    // The rows shown (a new model over them) and painted once; the lines painted.
    double Show(const std::vector<QStringList>& rows)
    {
        model_ = std::make_unique<BareRows>(rows, columns_);
        view_.setModel(model_.get());
        for (int c = 0; c < int(columns_.size()); ++c) {
            if (columns_[std::size_t(c)].twips == 0)
                view_.setColumnHidden(c, true);
            else
                view_.setColumnWidth(c, ui::TwipsToPixels(columns_[std::size_t(c)].twips));
        }
        const QImage shown = view_.grab().toImage();
        return std::min(int(rows.size()), kFirstScreenLines) + (shown.isNull() ? 1000 : 0);
    }

private:
    const std::vector<BareColumn>& columns_;
    BareText text_;
    QTreeView view_;
    std::unique_ptr<BareRows> model_;
};

// The floor of the first screen through the window: the floor's statement (RawFirstScreen)
// and a bare list (BareList) over the same 40 rows, made and painted once at the size of the
// list window's list, with its columns, so that it paints the cells the list paints. With
// `shown`, Ok again's floor: the rows shown in the bare list already made, as the list window
// is open already.
double BareListScreen(RawFirstScreen& raw, int actId, QSize size, BareList* shown = nullptr)
{
    const bool ledger = actId != kCash;
    std::vector<QStringList> rows;
    raw.Run(actId, &rows, ledger);
    if (shown)
        return shown->Show(rows);
    BareList list(ledger ? kLedgerColumns : kCashColumns, size);
    return list.Show(rows);
}

// The process's CPU time now, in milliseconds, and its peak resident size in MB.
double CpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}
// A line of /proc/self/status (VmRSS, VmHWM) in MB.
double StatusMb(const char* field)
{
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return NAN;
    char line[256];
    double kb = NAN;
    const std::size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, n) == 0 && line[n] == ':')
            kb = std::atof(line + n + 1);
    std::fclose(f);
    return kb / 1024;
}
// The process's peak resident size.
double PeakRssMb()
{
    return StatusMb("VmHWM");
}

// The windows' runs in a process of their own (the benchmark run again with kWindowsAlone,
// the program folder and the two years it made): over each year, for the cash account and the
// busiest party, a clerk's first screen (Ok to the list painted, no list open), Ok again with
// the list open, and the criteria window closed with the list open, each the median CPU of
// eleven, beside the floor's statement alone (RawFirstScreen) and the whole floor
// (BareListScreen) taken before each first screen; and the peak resident size of this process,
// which does nothing else.
constexpr const char* kWindowsAlone = "--windows-alone";

int WindowsAlone(const QString& folder, const QString& small, const QString& big)
{
    lib::AppState& s = App::state();
    bench::UseBenchYear(folder, kFrom, kTo);
    s.strSttsId = QStringLiteral("1");
    s.strMasterPath = folder + QStringLiteral("/M1.sdb");
    s.cnMaster.Open(s.strMasterPath);
    s.cnDataWork.Open(folder + QStringLiteral("/DataWork.mdb"));
    shell::HoldScratchRuns(s.cnDataWork);
    reports::RegisterForms(shell::FormRegistry::global());
    WindowScreens screens(s);
    std::printf("\nthe windows' runs in a process of their own (resident %.0f MB at the start)\n", StatusMb("VmRSS"));
    std::printf("%-28s %18s %14s %12s %14s %16s %10s %12s %10s\n", "CPU, median of the calls", "first screen (ms)",
                "Ok again (ms)", "close (ms)", "peak RSS (MB)", "statement (ms)", "screen/st.", "floor (ms)",
                "screen/fl.");
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    for (const auto& [label, year] : {std::pair{"100k", small}, std::pair{"1M", big}}) {
        if (bench::CheckRun() && std::string(label) == "1M")
            continue;
        RawFirstScreen raw(year, s.strMasterPath);
        for (const auto& [who, act] : {std::pair{"cash account", kCash}, std::pair{"busiest party", kFirstParty}}) {
            std::vector<double> first, again, close, statement, floor;
            for (int i = 0; i < (bench::CheckRun() ? 1 : 11); ++i) {
                screens.CloseAll(act);
                bench::UseYear(year);
                screens.Criteria(act, true);
                // The floor's statement alone (RawFirstScreen), taken before each first screen.
                double start = CpuMs();
                raw.Run(act);
                statement.push_back(CpuMs() - start);
                // The floor of the window's first screen (the statement and a bare list painted
                // once, BareListScreen), at the size of the list as the last Ok showed it.
                start = CpuMs();
                BareListScreen(raw, act, screens.ViewSize());
                floor.push_back(CpuMs() - start);
                start = CpuMs();
                screens.Ok(act);
                first.push_back(CpuMs() - start);
                start = CpuMs();
                screens.Ok(act);   // Ok again, the list open
                again.push_back(CpuMs() - start);
                start = CpuMs();
                screens.Close(act);
                close.push_back(CpuMs() - start);
            }
            screens.CloseAll(act);
            std::printf("%-28s %18.2f %14.2f %12.2f %14.0f %16.2f %10.2f %12.2f %10.2f\n",
                        (std::string(who) + ", " + label).c_str(), median(first), median(again), median(close),
                        PeakRssMb(), median(statement), median(first) / median(statement), median(floor),
                        median(first) / median(floor));
        }
    }
    std::printf("peak RSS of the windows' runs: %.0f MB\n", PeakRssMb());
    std::fflush(stdout);
    lib::CloseReportYear();
    s.CloseAll();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    sys::KeepFreedMemory();
    Q_INIT_RESOURCE(books_reports);
    QApplication app(argc, argv);   // the report's layout measures text; the preview is a widget
    ui::PaintOnOneThread();   // as the program paints
    if (argc == 5 && std::strcmp(argv[1], kWindowsAlone) == 0)
        return WindowsAlone(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                            QString::fromLocal8Bit(argv[4]));
    QTemporaryDir dir;
    const QString folder = bench::StartBenchYear(dir, kFrom, kTo);
    lib::AppState& s = App::state();
    s.strSttsId = QStringLiteral("1");
    const auto [small, big] = bench::MakeTwoYears(folder, Masters, Year, "voucher lines");
    const QString dataWork = folder + QStringLiteral("/DataWork.mdb");

    s.cnMaster.Open(s.strMasterPath);
    s.cnDataWork.Open(dataWork);
    shell::HoldScratchRuns(s.cnDataWork);
    // The run of the window's last Ok, replaced by the next (its rows deleted, behind or when
    // it goes).
    std::unique_ptr<books::BookRunFill> fill;
    const auto criteria = [&](int actId, books::Book book) {
        books::BookCriteria c;
        c.book = book;
        c.newId = 1;
        c.oldId = 1;
        c.sttsId = s.strSttsId;
        c.actId = actId;
        c.from = kFrom;
        c.to = kTo;
        return c;
    };
    // The number of the first n rows read back (x 1e6) plus the sum of their balances.
    const auto first = [&](int n) {
        double sum = 0;
        const std::vector<books::BookRow> rows = books::ReadBookRun(s.cnDataWork, fill->Key(), n);
        for (const books::BookRow& r : rows)
            sum += r.balAmt;
        return std::pair{double(rows.size()), std::round(sum * 100) / 100};
    };
    // The window's next Ok: the run before the last one goes (as the window's fill goes, if
    // not yet deleted behind it), the last one is deleted with the first window (a short one)
    // or behind it.
    const auto newFill = [&](int actId, books::Book book) {
        const std::int64_t old = fill ? fill->Key() : 0;
        fill.reset();
        fill = std::make_unique<books::BookRunFill>(lib::ReportYear(), s.cnMaster, s.cnDataWork, criteria(actId, book),
                                                    book == books::Book::Ledger, std::vector<std::int64_t>{old});
    };
    // A fill and its run gone.
    const auto drop = [&](auto& runFill, const char* table, const char* column) {
        if (!runFill)
            return;
        const std::int64_t key = runFill->Key();
        runFill.reset();
        lib::DeleteWorkRun(s.cnDataWork, QString::fromLatin1(table), QString::fromLatin1(column), key);
    };
    // Before a first screen's runs: the last run (a whole one, from the pairs before) gone.
    const auto noRun = [&] { drop(fill, "ActLedg", "ActLedgId"); };
    // The whole run, as a print takes it: every window, then the first 40 rows read back.
    auto layer = [&](const QString& year, int actId) {
        bench::UseYear(year);
        newFill(actId, books::Book::Ledger);
        fill->FillAll();
        return double(fill->Written()) * 1e6 + first(40).second;
    };
    // The first screen, as Ok to the screen shows it: the run's first window, the list's first
    // read writing on to a screen of rows, and the first 40 rows read back.
    auto firstScreen = [&](const QString& year, int actId) {
        bench::UseYear(year);
        newFill(actId, actId == kCash ? books::Book::Cash : books::Book::Ledger);
        fill->Step();
        fill->FillTo(books::BookRunFill::kFirstWindow);
        const auto [rows, sum] = first(RawFirstScreen::kRows);
        return rows * 1e6 + sum;
    };
    Raw rawSmall(small, s.strMasterPath, dataWork), rawBig(big, s.strMasterPath, dataWork);

    bench::SideBySide table(bench::Clock::Cpu);
    for (const auto& [label, year, raw] : {std::tuple{"100k", small, &rawSmall}, std::tuple{"1M", big, &rawBig}}) {
        if (bench::CheckRun() && std::string(label) == "1M")
            continue;
        const QString y = year;
        Raw* r = raw;
        table.Add(std::string("cash account, ") + label, [&layer, y] { return layer(y, kCash); },
                  [r] { return r->Run(kCash); }, 0.05);
        table.Add(std::string("five busiest parties, ") + label,
                  [&layer, y] {
                      double sum = 0;
                      for (int p = 0; p < kBusy; ++p)
                          sum += layer(y, kFirstParty + p);
                      return sum;
                  },
                  [r] {
                      double sum = 0;
                      for (int p = 0; p < kBusy; ++p)
                          sum += r->Run(kFirstParty + p);
                      return sum;
                  },
                  0.05,
                  // Each side's run before the timed ones is a party's, as between the
                  // timed calls: the first party's run then replaces a party's run, not
                  // the whole cash book that the pair before left (the layer's fill
                  // deletes it behind, as behind a first screen, before the timing).
                  [&layer, &fill, y, r] {
                      layer(y, kFirstParty + kBusy - 1);
                      while (fill->DeleteStep()) {
                      }
                      r->Run(kFirstParty + kBusy - 1);
                  });
    }
    RawFirstScreen firstSmall(small, s.strMasterPath), firstBig(big, s.strMasterPath);
    for (const auto& [label, year, raw] :
         {std::tuple{"100k", small, &firstSmall}, std::tuple{"1M", big, &firstBig}}) {
        if (bench::CheckRun() && std::string(label) == "1M")
            continue;
        const QString y = year;
        RawFirstScreen* r = raw;
        table.Add(std::string("first screen, cash account, ") + label, [&firstScreen, y] { return firstScreen(y, kCash); },
                  [r] { return r->Run(kCash); }, 0.05, noRun);
        table.Add(std::string("first screen, busiest party, ") + label,
                  [&firstScreen, y] { return firstScreen(y, kFirstParty); }, [r] { return r->Run(kFirstParty); }, 0.05,
                  noRun);
    }
    // Ok to "Screen" of the receipt register, the cash account's receipts of the year.
    auto receipts = [&](const QString& year) {
        bench::UseYear(year);
        report::Request rq = report::ShippedRequest(QStringLiteral(":/accounts/books"), QStringLiteral("RptRcptReg"));
        rq.filter.Dates(QStringLiteral("DocDate"), kFrom, kTo)
            .WhereIn(QStringLiteral("DocId"), {QStringLiteral("15"), QStringLiteral("67")})
            .Where(QStringLiteral("NewId"), report::Op::Equal, 1)
            .Where(QStringLiteral("OldId"), report::Op::Equal, 1)
            .Where(QStringLiteral("SttsId"), report::Op::Equal, s.strSttsId)
            .Where(QStringLiteral("HeadActId"), report::Op::Equal, kCash);
        rq.formulas.Set(QStringLiteral("RptTitle"), QStringLiteral("Receipt Register for  CASH"));
        return bench::PreviewFirstScreen(rq, lib::ReportConnections());
    };
    RawReceiptScreen receiptsSmall(small, s.strMasterPath), receiptsBig(big, s.strMasterPath);
    for (const auto& [label, year, raw] :
         {std::tuple{"100k", small, &receiptsSmall}, std::tuple{"1M", big, &receiptsBig}}) {
        if (bench::CheckRun() && std::string(label) == "1M")
            continue;
        const QString y = year;
        RawReceiptScreen* r = raw;
        table.Add(std::string("first screen, receipt register, ") + label, [&receipts, y] { return receipts(y); },
                  [r] { return r->Run(kCash); });
    }
    // Each year's runs replace that year's previous run, as the raw side's do: the day book's
    // whole run, as a print takes it, every window of books::JVRunFill with the previous run
    // deleted behind it.
    std::map<QString, std::int64_t> jvKey, dayKey;
    auto dayBook = [&](const QString& year, const QDate& to) {
        bench::UseYear(year);
        const books::VoucherPeriod period{1, 1, s.strSttsId, kFrom, to};
        books::JVRunFill whole(lib::ReportYear(), s.cnMaster, s.cnDataWork, period, std::nullopt, {jvKey[year]});
        whole.FillAll();
        while (whole.DeleteStep()) {
        }
        jvKey[year] = whole.Key();
        return double(whole.Written());
    };
    auto traditional = [&](const QString& year, const QDate& day) {
        bench::UseYear(year);
        const books::DayBookRun run = books::BuildTraditionalDayBook(lib::ReportYear(), s.cnMaster, 1, 1, day);
        dayKey[year] = books::WriteDayBookRun(s.cnDataWork, dayKey[year], run);
        return double(run.rows.size()) * 1e6 + run.clBal;
    };
    // Ok to "Screen" of the day book: the run's first window written (the previous screen's
    // run, of the rows its report read, deleted with it), its report previewed reading on
    // through the fill as it needs rows. Over the year; in a check run over its first month.
    // Before each run of calls, outside the timing, the last run is deleted.
    const QDate kScreenTo = bench::CheckRun() ? kFrom.addMonths(1).addDays(-1) : kTo;
    std::shared_ptr<books::JVRunFill> screenFill;
    const auto noScreenRun = [&] { drop(screenFill, "JVTempReg", "TempId"); };
    auto dayScreen = [&](const QString& year) {
        bench::UseYear(year);
        const books::VoucherPeriod period{1, 1, s.strSttsId, kFrom, kScreenTo};
        const std::int64_t old = screenFill ? screenFill->Key() : 0;
        screenFill = std::make_shared<books::JVRunFill>(lib::ReportYear(), s.cnMaster, s.cnDataWork, period,
                                                        std::nullopt, std::vector<std::int64_t>{old});
        screenFill->Step();
        report::Request rq = report::ShippedRequest(QStringLiteral(":/accounts/books"), QStringLiteral("RptDayBook"));
        rq.filter.Where(QStringLiteral("TempId"), report::Op::Equal, qlonglong(screenFill->Key()));
        rq.formulas.Set(QStringLiteral("RptTitle"), QStringLiteral("Day Book"));
        rq.growing = report::GrowingRun{QStringLiteral("SrNo"), [f = screenFill.get()] {
                                            if (f->Whole())
                                                return false;
                                            f->Step();
                                            return true;
                                        }};
        return bench::PreviewFirstScreen(rq, lib::ReportConnections());
    };
    RawDayBooks rawDaysSmall(small, s.strMasterPath, dataWork), rawDaysBig(big, s.strMasterPath, dataWork);
    for (const auto& [label, year, raw] :
         {std::tuple{"100k", small, &rawDaysSmall}, std::tuple{"1M", big, &rawDaysBig}}) {
        if (bench::CheckRun() && std::string(label) == "1M")
            continue;
        const QString y = year;
        RawDayBooks* r = raw;
        const QDate busiest = BusiestDay(y);
        table.Add(std::string("day book, whole year, ") + label, [&dayBook, y] { return dayBook(y, kTo); },
                  [r] { return r->DayBook(); });
        table.Add(std::string("first screen, day book, ") + label, [&dayScreen, y] { return dayScreen(y); },
                  [r, kScreenTo] { return r->FirstScreen(kScreenTo); }, 0, noScreenRun);
        table.Add(std::string("traditional day book, busiest day, ") + label,
                  [&traditional, y, busiest] { return traditional(y, busiest); },
                  [r, busiest] { return r->Traditional(busiest); }, 0.005);
    }
    // The first screen through the windows (see WindowScreens), Ok again with the list open,
    // each beside its floor: the floor's statement and a bare list view painted once.
    reports::RegisterForms(shell::FormRegistry::global());
    WindowScreens screens(s);
    for (const auto& [label, year, raw] :
         {std::tuple{"100k", small, &firstSmall}, std::tuple{"1M", big, &firstBig}}) {
        if (bench::CheckRun() && std::string(label) == "1M")
            continue;
        const QString y = year;
        RawFirstScreen* r = raw;
        for (const auto& [who, act] : {std::pair{"cash account", kCash}, std::pair{"busiest party", kFirstParty}}) {
            const int a = act;
            // Before each run, a first screen untimed: the year's connection warm, as the raw
            // side's own connection is (the pairs before read other years and other accounts).
            table.Add(std::string("window first screen, ") + who + ", " + label, [&screens, a] { return screens.Ok(a); },
                      [r, a, &screens] { return BareListScreen(*r, a, screens.ViewSize()); }, 0,
                      [&screens, y, a] {
                          screens.CloseAll(a);
                          bench::UseYear(y);
                          screens.Criteria(a, true);
                          screens.Ok(a);
                          screens.CloseAll(a);
                          screens.Criteria(a, true);
                      });
            table.OneCallPerRun();
            auto again = std::make_shared<std::unique_ptr<BareList>>();
            table.Add(std::string("window Ok again, ") + who + ", " + label, [&screens, a] { return screens.Ok(a); },
                      [r, a, &screens, again] {
                          if (!*again)
                              *again = std::make_unique<BareList>(a == kCash ? kCashColumns : kLedgerColumns,
                                                                  screens.ViewSize());
                          return BareListScreen(*r, a, screens.ViewSize(), again->get());
                      },
                      0,
                      [&screens, y, a] {
                          screens.CloseAll(a);
                          bench::UseYear(y);
                          screens.Ok(a);
                      });
        }
    }
    // The receipt register's and the day book's first screens through their criteria windows
    // (opened once, filled as the clerk fills them: the cash account, the year; the day book's
    // first month in a check run), Ok to "Screen" and the preview painted
    // (bench::CriteriaFirstScreen), beside the painted floor: the floor's statement and its
    // rows drawn once (bench::GlyphPage). The preview is closed after each call, untimed.
    shell::FormRegistry& forms = shell::FormRegistry::global();
    auto* receiptWindow = qobject_cast<books::frmRcptRegRpt*>(forms.Open(shell::OpenRequest(QStringLiteral("frmRcptRegRpt"))));
    receiptWindow->optselected->click();   // the one account, as the floor reads it
    receiptWindow->account->code->setText(QString::number(kCash));
    receiptWindow->account->code_Validate();
    receiptWindow->dtpfrom->setDate(kFrom);
    receiptWindow->dtpto->setDate(kTo);
    auto* dayWindow = qobject_cast<books::frmDayBookRpt*>(forms.Open(shell::OpenRequest(QStringLiteral("frmDayBookRpt"))));
    dayWindow->dtpfrom->setDate(kFrom);
    dayWindow->dtpto->setDate(kScreenTo);
    for (const auto& [label, year, receiptsRaw, daysRaw] :
         {std::tuple{"100k", small, &receiptsSmall, &rawDaysSmall}, std::tuple{"1M", big, &receiptsBig, &rawDaysBig}}) {
        if (bench::CheckRun() && std::string(label) == "1M")
            continue;
        const QString y = year;
        RawReceiptScreen* rr = receiptsRaw;
        RawDayBooks* rd = daysRaw;
        // The preview lays its first page out only as deep as the window shows it (the rest in
        // idle slices): the pair compares the lines laid out, and the floor draws as many lines
        // as that first screen shows (learnt from one first screen, untimed, before the pairs run).
        bench::UseYear(y);
        const int shownLines = int(bench::CriteriaFirstScreen(*receiptWindow, bench::LaidLines));
        bench::ClosePreview(*receiptWindow);
        // The year opened before each run, untimed, as the clerk has it open before Ok.
        table.Add(std::string("window first screen and its page, receipt register, ") + label,
                  [receiptWindow] { return bench::CriteriaFirstScreen(*receiptWindow, bench::LaidLines); },
                  [rr, shownLines] { return rr->Page(kCash, shownLines); }, 0, [y] { bench::UseYear(y); });
        table.AfterEachCall([receiptWindow] { bench::ClosePreview(*receiptWindow); });
        table.Add(std::string("window first screen and its page, day book, ") + label,
                  [dayWindow] { return bench::CriteriaFirstScreen(*dayWindow); },
                  [rd, kScreenTo] { return rd->FirstPage(kScreenTo); }, 0, [y] { bench::UseYear(y); });
        table.AfterEachCall([dayWindow] { bench::ClosePreview(*dayWindow); });
    }
    const auto medians = table.Run(argc, argv);
    // The windows' runs again in a process of their own, whose peak resident size is theirs
    // alone (this one holds what the pairs above took).
    screens.CloseAll(kCash);
    screens.CloseAll(kFirstParty);
    std::printf("\nthis process after the pairs: resident %.0f MB, peak %.0f MB\n", StatusMb("VmRSS"), PeakRssMb());
    std::fflush(stdout);
    QProcess alone;
    alone.setProcessChannelMode(QProcess::ForwardedChannels);
    alone.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kWindowsAlone), folder, small, big});
    if (!alone.waitForFinished(-1) || alone.exitStatus() != QProcess::NormalExit || alone.exitCode() != 0) {
        std::fprintf(stderr, "the windows' runs on their own failed\n");
        return 1;
    }
    if (bench::CheckRun())
        return 0;
    for (const char* who : {"cash account, ", "busiest party, "}) {
        const bench::Medians first = medians.at(std::string("window first screen, ") + who + "1M");
        const bench::Medians again = medians.at(std::string("window Ok again, ") + who + "1M");
        const bench::Medians statement = medians.at(std::string("first screen, ") + who + "1M");
        std::printf("window first screen, %s1M: %.2fx its floor (statement + bare list), %.2fx the statement alone; "
                    "Ok again %.2fx the first screen\n",
                    who, first.ratio, first.layer / statement.raw, again.layer / first.layer);
    }
    for (const char* what : {"cash account, ", "five busiest parties, ", "first screen, cash account, ",
                             "first screen, busiest party, ", "first screen, receipt register, ",
                             "window first screen and its page, receipt register, ", "day book, whole year, ",
                             "first screen, day book, ", "window first screen and its page, day book, ",
                             "traditional day book, busiest day, "}) {
        const bench::Medians a = medians.at(std::string(what) + "100k"), b = medians.at(std::string(what) + "1M");
        std::printf("%sgrowth 100k -> 1M: layer %.2f, raw %.2f; layer/raw at 1M %.2f\n", what, b.layer / a.layer,
                    b.raw / a.raw, b.ratio);
    }
    fill.reset();
    noScreenRun();
    lib::CloseReportYear();
    s.CloseAll();
    return 0;
}
