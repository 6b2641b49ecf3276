// The trial balance and the drill-down's months beside raw SQLite doing the same work, on a
// year of 100,000 and one of 1,000,000 voucher lines (File2).
//
// The chart: 2,000 accounts in 30 groups, each with an opening balance; the vouchers' header
// accounts are the cash account (40 %) or an account of the chart, and each voucher has one or
// two lines on accounts of the chart, four picks in five going to a tenth of the accounts, so
// those carry most lines. Two cost centres take the vouchers in turn.
//
// The layer: Ok of the trial balance for all cost centres as on the year's last day: the
// balances on the report connection (finals::BuildTBStd: the opening and the headers grouped
// by account in SQL, the lines summed by account as File2 is read in its stored order, as the
// raw side reads them), the run written under a new key (finals::WriteTBRun) and frmTotBal
// filled from it offscreen. Raw SQLite, the best plain
// way to it (SumParts): each account's opening (OpBal grouped by account) and headers' net
// (File1 grouped by account through its account index, which holds the columns summed) by
// GROUP BY, and its lines' net summed by account in a hash map as File2 is read in its stored
// order with each line's header by key (a voucher's lines follow each other, so the header is
// on the page read before; grouped in SQL, every line is sorted by account first, which costs
// twice the read); the master's accounts read in the list's order and numbered, the non-zero
// ones inserted into TBStd under the next key on one prepared statement in one transaction
// (the previous run deleted), then read back by group with the names as the window reads
// them; on the report connection's cache size.
// The month level of the busiest account: finals::AccountMonths beside the account's opening,
// its headers' debits and credits grouped by the stored date (in the account index's order, no
// sort) and its lines' grouped by their headers' dates, the days added by month in a map, with
// the opening and the month-end balances summed on. CPU time, both sides warm, with the page
// caches the program's connections have.
//
// The profit and loss account of the year and the balance sheet as on its last day, all cost
// centres, stock values given: the rows built from the grouped balances (finals::BuildPLStd,
// finals::YearProfit and finals::BuildBSRows), written under a new key with their section
// differences (finals::WritePLRun) and shown in FrmPNL / FrmBS offscreen; the balance sheet
// reads the year's closing balances once (finals::BuildBalanceSheet) for the profit, the
// sheet and the opening balance difference. Raw SQLite: the balances by SumParts; for the
// profit and loss account those of the trading accounts alone (the accounts of the master's
// trading groups, their opening and headers read through the account indexes, their lines
// from File2 in its stored order with the account among them), rounded by account and summed
// by group; for the balance sheet every account's closing balance, with the master's accounts
// read with their group, type and partner's share, from which the profit, the capital, the
// groups and the difference are worked out; the statement's rows laid out and inserted into
// PLStd and PLStdDiff under the next key in one transaction (the previous run deleted), then
// read back in their order.
//
// Results compared: the trial balance's row count (x 1e6) plus the sum of its amounts; the
// months' debits, credits and balances summed; a statement's row count (x 1e6) plus the sum
// of its amounts.
#include "BenchFolder.h"
#include "RawSqlite.h"
#include "SideBySide.h"

#include "reports/final/FinalSums.h"
#include "reports/final/FrmStatement.h"
#include "reports/final/Statements.h"
#include "reports/final/frmTotBal.h"
#include "lib/AppState.h"
#include "lib/BalText.h"
#include "lib/LibFun01.h"
#include "lib/ReportConnections.h"
#include "platform/db/Connection.h"
#include "platform/sys/Allocator.h"
#include "platform/ui/PaintThreads.h"

#include <QApplication>
#include <QDate>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <cmath>
#include <cstdio>
#include <array>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <random>
#include <sqlite3.h>
#include <string>

namespace {

using namespace bench;

constexpr int kCash = 1, kFirst = 31, kAccounts = 2000, kBusy = kAccounts / 10, kGroups = 30;
const QDate kFrom(2010, 4, 1), kTo(2011, 3, 31);

std::string Iso(const QDate& d)
{
    return d.toString(Qt::ISODate).toStdString();
}

// The net of the rows' amounts, debits ('1') less credits ('2'), as SQL.
std::string NetSum(const std::string& effect, const std::string& amount)
{
    return "sum(case " + effect + " when '1' then " + amount + " when '2' then -" + amount + " end)";
}

void Masters(const QString& master)
{
    sqlite3* db = Open(master);
    Exec(db, "BEGIN");
    sqlite3_stmt* ins = Prepare(db, "insert into ActMst (ActId, NewId, OldId, LocId, ActName, ActGrpId, ActUsrCode1) "
                                    "values (?, 1, 1, 1, ?, ?, ?)");
    for (int id = kFirst; id < kFirst + kAccounts; ++id) {
        sqlite3_bind_int(ins, 1, id);
        sqlite3_bind_text(ins, 2, ("ACCOUNT " + std::to_string(id)).c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(ins, 3, 1 + id % kGroups);
        sqlite3_bind_text(ins, 4, ("C" + std::to_string(id)).c_str(), -1, SQLITE_TRANSIENT);
        StepDone(ins);
    }
    sqlite3_finalize(ins);
    Exec(db, "COMMIT");
    sqlite3_close(db);
}

void Year(const QString& year, int lines)
{
    sqlite3* db = Open(year);
    Exec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN");
    const auto indexes = DropIndexes(db, "'File1', 'File2', 'OpBal'");
    sqlite3_stmt* op = Prepare(db, "insert into OpBal (NewId, OldId, LocId, CostId, ActId, OpAmt, SttsId) "
                                   "values (1, 1, 1, ?, ?, ?, '1')");
    for (int act = kFirst - 1; act < kFirst + kAccounts; ++act) {
        sqlite3_bind_int(op, 1, 1 + act % 2);
        sqlite3_bind_int(op, 2, act < kFirst ? kCash : act);
        sqlite3_bind_double(op, 3, act < kFirst ? 50000.25 : (act % 3 == 0 ? -1 : 1) * (1000.10 + act));
        StepDone(op);
    }
    sqlite3_finalize(op);
    sqlite3_stmt* f1 = Prepare(db, "insert into File1 (File1Id, DocPref, DocNo, NewId, OldId, SttsId, LocId, DocDate, DocId, "
                                   "GrpId, ActId, ActEffect, DocAmt, DocRmk, ChqNo, DrawnBank, CostId) "
                                   "values (?, 'J', ?, 1, 1, '1', 1, ?, '69', 0, ?, ?, ?, '', '', 0, ?)");
    sqlite3_stmt* f2 = Prepare(db, "insert into File2 (File2Id, File1Id, GrpId, ActId, ActEffect, Amt, DocRmk, ChqNo, "
                                   "DrawnBank, ACostId) values (?, ?, 0, ?, ?, ?, '', '', 0, 1)");
    std::mt19937 rnd(20100401);
    std::uniform_int_distribution<int> percent(0, 99), busy(0, kBusy - 1), other(kBusy, kAccounts - 1),
        cents(5000, 500000);
    const auto pick = [&] { return kFirst + (percent(rnd) < 80 ? busy(rnd) : other(rnd)); };
    const int days = int(kFrom.daysTo(kTo)) + 1;
    long long doc = 0, line = 0;
    while (line < lines) {
        ++doc;
        const std::string date = Iso(kFrom.addDays(int(line * days / lines)));
        const bool debit = percent(rnd) < 50;
        const int parts = percent(rnd) < 50 ? 1 : 2;
        double amts[2] = {cents(rnd) / 100.0, cents(rnd) / 100.0};
        const double total = parts == 1 ? amts[0] : amts[0] + amts[1];
        sqlite3_bind_int64(f1, 1, doc);
        sqlite3_bind_int64(f1, 2, doc);
        sqlite3_bind_text(f1, 3, date.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(f1, 4, percent(rnd) < 40 ? kCash : pick());
        sqlite3_bind_text(f1, 5, debit ? "1" : "2", -1, SQLITE_STATIC);
        sqlite3_bind_double(f1, 6, total);
        sqlite3_bind_int(f1, 7, 1 + int(doc % 2));
        StepDone(f1);
        for (int i = 0; i < parts; ++i) {
            sqlite3_bind_int64(f2, 1, ++line);
            sqlite3_bind_int64(f2, 2, doc);
            sqlite3_bind_int(f2, 3, pick());
            sqlite3_bind_text(f2, 4, debit ? "2" : "1", -1, SQLITE_STATIC);
            sqlite3_bind_double(f2, 5, amts[i]);
            StepDone(f2);
        }
    }
    sqlite3_finalize(f1);
    sqlite3_finalize(f2);
    CreateIndexes(db, indexes);
    Exec(db, "COMMIT; ANALYZE");
    sqlite3_close(db);
}

// DataWork with the year (y) and the master (m) attached. The year is read with the report
// connection's page cache, and the main file's is as small: SQLite's sorter (the grouped sums'
// GROUP BY) keeps as many bytes before it sorts a run as the main file's cache holds, as on
// the program's report connection; the rows written are few.
sqlite3* OpenAttached(const QString& year, const QString& master, const QString& dataWork)
{
    sqlite3* db = Open(dataWork);
    sqlite3_busy_timeout(db, db::Connection::kBusyTimeoutMs);
    Exec(db, "attach '" + year.toStdString() + "' as y");
    Exec(db, "attach '" + master.toStdString() + "' as m");
    ProgramPageCache(db, "m");
    for (const char* schema : {"main", "y"})
        Exec(db, std::string("PRAGMA ") + schema + ".cache_size = -" + std::to_string(lib::kReportPageCacheKiB));
    return db;
}

// Each account's three parts of a balance: the opening, the headers' net and the lines' net,
// each part summed in the order its rows are read (as SQLite's sum() adds them).
using Parts = std::unordered_map<int, std::array<double, 3>>;

// The statement of the lines' rows (account, effect, amount) for the sums below: File2 read in
// its stored order, each line's header by key (a voucher's lines follow each other, so the
// header is on the page read for the line before), the headers filtered as asked.
std::string LineRows(const std::string& where)
{
    return "select f2.ActId, f2.ActEffect, f2.Amt from y.File2 f2 not indexed cross join y.File1 f1 "
           "on f1.File1Id = f2.File1Id where f1.NewId = 1 and f1.OldId = 1 and " + where;
}

// The parts of every account read: the opening and the headers grouped by account in SQL
// (through the account indexes, in their order), the lines summed by account here as they are
// read. Grouped in SQL, every line is first sorted by account (spilled in runs as large as the
// report connection's page cache), which costs twice the read of the lines itself.
void SumParts(sqlite3_stmt* opening, sqlite3_stmt* headers, sqlite3_stmt* lines, Parts& parts)
{
    parts.clear();
    for (const auto& [st, part] : {std::pair{opening, 0}, std::pair{headers, 1}}) {
        while (sqlite3_step(st) == SQLITE_ROW)
            parts[sqlite3_column_int(st, 0)][std::size_t(part)] = sqlite3_column_double(st, 1);
        sqlite3_reset(st);
    }
    int lastId = 0;
    double* last = nullptr;
    while (sqlite3_step(lines) == SQLITE_ROW) {
        const auto* effect = reinterpret_cast<const char*>(sqlite3_column_text(lines, 1));
        if (!effect || effect[1] != '\0' || (effect[0] != '1' && effect[0] != '2'))
            continue;
        const int id = sqlite3_column_int(lines, 0);
        if (!last || id != lastId) {
            lastId = id;
            last = &parts[id][2];
        }
        const double amt = sqlite3_column_double(lines, 2);
        *last += effect[0] == '1' ? amt : -amt;
    }
    sqlite3_reset(lines);
}

double Round2(double v)
{
    return std::round(v * 100) / 100;
}

// Raw SQLite on DataWork with the year and the master attached.
class Raw {
public:
    Raw(const QString& year, const QString& master, const QString& dataWork) : db_(OpenAttached(year, master, dataWork))
    {
        // The master's accounts in the list's order (groups, then the accounts of no group),
        // each numbered; the balances as on the day by SumParts.
        accounts_ = Prepare(db_, "select ActId, ActGrpId from m.ActMst where NewId = 1 and ActGrpId is not null "
                                 "order by ActGrpId = 0, ActGrpId, ActName");
        opening_all_ = Prepare(db_, "select ActId, sum(OpAmt) from y.OpBal where NewId = 1 and OldId = 1 group by ActId");
        headers_ = Prepare(db_, "select ActId, " + NetSum("ActEffect", "DocAmt") + " from y.File1 "
                                "where NewId = 1 and OldId = 1 and DocDate < ?1 group by ActId");
        lines_ = Prepare(db_, LineRows("f1.DocDate < ?1"));
        insert_ = Prepare(db_, "insert into TBStd (TBStdId, SrNo, ActId, ActGrpId, Amt) values (?, ?, ?, ?, ?)");
        del_ = Prepare(db_, "delete from TBStd where TBStdId = ?");
        key_ = PrepareNextRunKey(db_);
        read_ = Prepare(db_,
            "select t.Amt, a.ActName, g.ActGrpName from TBStd t left join m.ActMst a on a.ActId = t.ActId "
            "left join m.ActGrpMst g on g.ActGrpId = t.ActGrpId where t.TBStdId = ? order by t.ActGrpId, t.SrNo");
        opening_ = Prepare(db_, "select sum(case when OpAmt >= 0 then OpAmt end), sum(case when OpAmt < 0 then OpAmt end), "
                                "sum(OpAmt) from y.OpBal where ActId = ?1 and NewId = 1 and OldId = 1");
        // By day, grouped on the stored date: the headers come in the order of File1's
        // (ActId, DocDate) index and are summed as they come (grouped on the month, an
        // expression, every header is sorted first); the lines through File2's account index,
        // each with its header by key. The days are added by month here.
        dayHeaders_ = Prepare(db_,
            "select DocDate, sum(case ActEffect when '1' then DocAmt end), sum(case ActEffect when '2' then DocAmt end) "
            "from y.File1 where ActId = ?1 and NewId = 1 and OldId = 1 group by DocDate");
        dayLines_ = Prepare(db_,
            "select f1.DocDate, sum(case f2.ActEffect when '1' then f2.Amt end), sum(case f2.ActEffect when '2' then f2.Amt end) "
            "from y.File2 f2 cross join y.File1 f1 on f1.File1Id = f2.File1Id "
            "where f2.ActId = ?1 and f1.NewId = 1 and f1.OldId = 1 group by f1.DocDate");
    }

    double TrialBalance()
    {
        const std::string to = Iso(kTo.addDays(1));
        for (sqlite3_stmt* st : {headers_, lines_})
            sqlite3_bind_text(st, 1, to.c_str(), -1, SQLITE_TRANSIENT);
        SumParts(opening_all_, headers_, lines_, parts_);
        BeginOneFileWrite(db_);
        sqlite3_bind_int64(del_, 1, key_v_);
        StepDone(del_);
        sqlite3_step(key_);
        key_v_ = sqlite3_column_int64(key_, 0);
        sqlite3_reset(key_);
        int sr = 0;
        while (sqlite3_step(accounts_) == SQLITE_ROW) {
            const int id = sqlite3_column_int(accounts_, 0);
            const auto it = parts_.find(id);
            const double amt = it == parts_.end() ? 0 : Round2(it->second[0] + it->second[1] + it->second[2]);
            if (amt != 0) {
                sqlite3_bind_int64(insert_, 1, key_v_);
                BindInts(insert_, {sr, id, sqlite3_column_int(accounts_, 1)}, 2);
                sqlite3_bind_double(insert_, 5, amt);
                StepDone(insert_);
            }
            ++sr;
        }
        sqlite3_reset(accounts_);
        Exec(db_, "COMMIT");
        sqlite3_bind_int64(read_, 1, key_v_);
        double sum = 0;
        long long rows = 0;
        std::size_t names = 0;
        while (sqlite3_step(read_) == SQLITE_ROW) {
            sum += sqlite3_column_double(read_, 0);
            names += std::size_t(sqlite3_column_bytes(read_, 1) + sqlite3_column_bytes(read_, 2));
            ++rows;
        }
        sqlite3_reset(read_);
        return double(rows) * 1e6 + std::round(sum * 100) / 100 + (names > 0 ? 0 : 1);
    }

    double Months(int actId)
    {
        sqlite3_bind_int(opening_, 1, actId);
        sqlite3_step(opening_);
        const double openDr = sqlite3_column_double(opening_, 0), openCr = std::fabs(sqlite3_column_double(opening_, 1)),
                     open = sqlite3_column_double(opening_, 2);
        sqlite3_reset(opening_);
        struct Month {
            double dr = 0, cr = 0;
        };
        std::map<std::string, Month> byYm;
        Month byNo[13];
        for (sqlite3_stmt* st : {dayHeaders_, dayLines_}) {
            sqlite3_bind_int(st, 1, actId);
            std::string ym;
            Month* m = nullptr;
            while (sqlite3_step(st) == SQLITE_ROW) {
                const auto* day = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                if (!day)
                    continue;
                if (!m || ym.compare(0, 7, day, 7) != 0) {
                    ym.assign(day, 7);
                    m = &byYm[ym];
                }
                m->dr += sqlite3_column_double(st, 1);
                m->cr += sqlite3_column_double(st, 2);
            }
            sqlite3_reset(st);
        }
        for (const auto& [ym, m] : byYm) {
            const int no = std::stoi(ym.substr(5, 2));
            byNo[no].dr += m.dr;
            byNo[no].cr += m.cr;
        }
        double sum = 0, net = 0;
        auto at = byYm.begin();
        for (int i = 0; i < 12; ++i) {
            const QDate d = kFrom.addMonths(i);
            const std::string ym = d.toString(QStringLiteral("yyyy-MM")).toStdString();
            for (; at != byYm.end() && at->first <= ym; ++at)
                net += at->second.dr - at->second.cr;
            const bool first = i == 0;
            sum += std::round(((first ? openDr : 0) + byNo[d.month()].dr) * 100) / 100 +
                   std::round(((first ? openCr : 0) + byNo[d.month()].cr) * 100) / 100 + lib::RoundAmt(open + net);
        }
        return sum;
    }

private:
    sqlite3* db_;
    sqlite3_stmt *accounts_, *opening_all_, *headers_, *lines_, *insert_, *del_, *key_, *read_, *opening_, *dayHeaders_, *dayLines_;
    long long key_v_ = 0;
    Parts parts_;
};

// The two statements on raw SQLite, on DataWork with the year and the master attached.
class RawTwoSided {
public:
    RawTwoSided(const QString& year, const QString& master, const QString& dataWork) : db_(OpenAttached(year, master, dataWork))
    {
        // The profit and loss account's accounts: the trading accounts (purchase, sales,
        // expense and income groups and the direct expenses) of the master, with their group;
        // their opening (always: the period starts on the year's first day) and their headers'
        // and lines' nets from ?1 up to before ?2 by SumParts (the lines of those accounts
        // alone, File2 read in its stored order: through File2's account index instead, each
        // line's header is a look-up somewhere in File1, twice as slow on the report
        // connection's cache); each account's balance rounded to the paisa, then summed by group.
        const std::string trading = "from m.ActMst a join m.ActGrpMst g on g.ActGrpId = a.ActGrpId where a.NewId = 1 "
                                    "and (upper(trim(ifnull(g.ActGrpType, ''))) in ('PURC', 'SALE', 'EXPN', 'INCO') "
                                    "or a.ActGrpId = 8)";
        const std::string tradingIds = "(select a.ActId " + trading + ")";
        tradingAccounts_ = Prepare(db_, "select a.ActId, a.ActGrpId, upper(trim(ifnull(g.ActGrpType, ''))), g.ActGrpName " +
                                            trading + " order by a.ActGrpId");
        plOpening_ = Prepare(db_, "select ActId, sum(OpAmt) from y.OpBal where ActId in " + tradingIds +
                                      " and NewId = 1 and OldId = 1 group by ActId");
        plHeaders_ = Prepare(db_, "select ActId, " + NetSum("ActEffect", "DocAmt") + " from y.File1 where ActId in " +
                                      tradingIds + " and NewId = 1 and OldId = 1 and DocDate >= ?1 and DocDate < ?2 "
                                      "group by ActId");
        plLines_ = Prepare(db_, LineRows("f1.DocDate >= ?1 and f1.DocDate < ?2 and f2.ActId in " + tradingIds));
        // The balance sheet's reads: every account's closing balance by SumParts, and every
        // account of the master with its group, group type and partner's share, by group and
        // name; the balance of an account without a group (the opening balance difference)
        // after them.
        bsOpening_ = Prepare(db_, "select ActId, sum(OpAmt) from y.OpBal where NewId = 1 and OldId = 1 group by ActId");
        bsHeaders_ = Prepare(db_, "select ActId, " + NetSum("ActEffect", "DocAmt") + " from y.File1 "
                                      "where NewId = 1 and OldId = 1 and DocDate < ?2 group by ActId");
        bsLines_ = Prepare(db_, LineRows("f1.DocDate < ?2"));
        sheet_ = Prepare(db_,
            "select a.ActId, a.ActGrpId, a.ActName, upper(trim(ifnull(g.ActGrpType, ''))), g.ActGrpName, "
            "  case a.ActGrpId when 1 then (select sum(CapShare) from m.ActExt x where x.ActId = a.ActId) end "
            "from m.ActMst a join m.ActGrpMst g on g.ActGrpId = a.ActGrpId where a.NewId = 1 order by 2, 3");
        del_ = Prepare(db_, "delete from PLStd where PLStdId = ?");
        delDiff_ = Prepare(db_, "delete from PLStdDiff where PLStdId = ?");
        key_ = PrepareNextRunKey(db_);
        insert_ = Prepare(db_, "insert into PLStd (PLStdId, SrNo, Sec, Part1, val1, GrpId1, ActId1, Part2, val2, GrpId2, "
                               "ActId2, Ext) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '')");
        insertDiff_ = Prepare(db_, "insert into PLStdDiff (PLStdId, Sec, PreDiff) values (?, ?, ?)");
        read_ = Prepare(db_, "select Part1, val1, Part2, val2 from PLStd where PLStdId = ? order by SrNo, Sec");
    }

    double ProfitAndLoss(double op, double cl)
    {
        struct Entry {
            std::string part;
            double val;
            int grp;
        };
        std::vector<Entry> left1, right1, left2, right2;
        if (op > 0)
            left1.push_back({"Opening stock", op, 0});
        for (sqlite3_stmt* st : {plHeaders_, plLines_})
            Bind(st, kFrom, kTo);
        SumParts(plOpening_, plHeaders_, plLines_, parts_);
        struct Group {
            std::string type, name;
            double sum = 0;
        };
        std::map<int, Group> groups;
        while (sqlite3_step(tradingAccounts_) == SQLITE_ROW) {
            const auto it = parts_.find(sqlite3_column_int(tradingAccounts_, 0));
            Group& g = groups[sqlite3_column_int(tradingAccounts_, 1)];
            g.type = Text(tradingAccounts_, 2);
            g.name = Text(tradingAccounts_, 3);
            if (it != parts_.end())
                g.sum += Round2(it->second[0] + it->second[1] + it->second[2]);
        }
        sqlite3_reset(tradingAccounts_);
        std::vector<Entry> direct;
        for (const auto& [g, group] : groups) {
            const std::string& t = group.type;
            const double v = Round2(group.sum);
            if (v == 0)
                continue;
            const Entry e{group.name, t == "SALE" || t == "INCO" ? -v : v, g};
            (g == 8 ? direct : t == "PURC" ? left1 : t == "SALE" ? right1 : t == "INCO" ? right2 : left2).push_back(e);
        }
        left1.insert(left1.end(), direct.begin(), direct.end());
        if (cl > 0)
            right1.push_back({"Closing stock", cl, 0});
        Begin();
        const auto section = [&](int sec, const std::vector<Entry>& l, const std::vector<Entry>& r) {
            double lt = 0, rt = 0;
            for (std::size_t i = 0; i < std::max(l.size(), r.size()); ++i) {
                const Entry none{" ", 0, 0};
                const Entry& a = i < l.size() ? l[i] : none;
                const Entry& b = i < r.size() ? r[i] : none;
                Row(sec, a.part, a.val, a.grp, b.part, b.val, b.grp);
                lt += a.val;
                rt += b.val;
            }
            return rt - lt;
        };
        const double gross = section(1, left1, right1);
        section(2, left2, right2);
        if (srNo_ > 0)
            Diff(1, 0);
        if (!left2.empty() || !right2.empty())
            Diff(2, std::round(gross * 100) / 100);
        return Finish();
    }

    double BalanceSheet(double op, double cl)
    {
        struct Entry {
            std::string part;
            double val;
            int grp, act;
        };
        struct Account {
            int act, grp;
            std::string name, type, group;
            double bal, share;
        };
        // The one read; the profit, the capital, the groups and the difference from it.
        std::vector<Account> accounts;
        const std::string to = Iso(kTo.addDays(1));
        for (sqlite3_stmt* st : {bsHeaders_, bsLines_})
            sqlite3_bind_text(st, 2, to.c_str(), -1, SQLITE_TRANSIENT);
        SumParts(bsOpening_, bsHeaders_, bsLines_, parts_);
        const auto balance = [](const std::array<double, 3>& p) { return Round2(p[0] + p[1] + p[2]); };
        std::unordered_set<int> listed;
        while (sqlite3_step(sheet_) == SQLITE_ROW) {
            const int id = sqlite3_column_int(sheet_, 0);
            const auto it = parts_.find(id);
            listed.insert(id);
            accounts.push_back({id, sqlite3_column_int(sheet_, 1), Text(sheet_, 2), Text(sheet_, 3), Text(sheet_, 4),
                                it == parts_.end() ? 0 : balance(it->second), sqlite3_column_double(sheet_, 5)});
        }
        sqlite3_reset(sheet_);
        for (const auto& [id, p] : parts_)
            if (!listed.count(id))
                accounts.push_back({id, -1, "", "", "", balance(p), 0});
        const auto trading = [](const Account& a) {
            return a.type == "PURC" || a.type == "SALE" || a.type == "EXPN" || a.type == "INCO" || a.grp == 8;
        };
        double tradingSum = 0, d = 0;
        for (const Account& a : accounts) {
            if (a.grp >= 0 && trading(a))
                tradingSum += a.bal;
            if (a.act == 13)
                d = a.bal;
        }
        const double n = std::round((cl - op - std::round(tradingSum * 100) / 100) * 100) / 100;
        std::vector<Entry> left, right, partners;
        double total = 0;
        bool any = false;
        // Other groups: liabilities first, then the rest, each by group id.
        std::map<std::pair<bool, int>, std::pair<std::string, double>> groups;
        for (const Account& a : accounts) {
            if (a.grp < 0 || trading(a) || a.act == 13 || a.act == 14)
                continue;
            if (a.grp == 1) {
                any = true;
                total += a.bal;
                if (a.bal == 0)
                    continue;
                const double part = std::round(n * a.share / 100 * 100) / 100 + 0.0;
                partners.push_back({a.name + " 's Capital", -(a.bal - part), 1, a.act});
                partners.push_back({"Balance = " + lib::FmtDrCr(a.bal).toStdString(), 0, 1, a.act});
                partners.push_back({(n >= 0 ? "Add profit " : "Deduct loss ") + lib::NumText(a.share).toStdString() +
                                        (n >= 0 ? "% = " : "% =") + lib::NumText(part).toStdString(),
                                    0, 1, a.act});
                continue;
            }
            auto& g = groups[{a.type != "LIAB", a.grp}];
            g.first = a.group;
            g.second += a.bal;
        }
        if (any) {
            left.push_back({"Capital Account", std::round(-(total - n) * 100) / 100, 1, 0});
            left.insert(left.end(), partners.begin(), partners.end());
        }
        for (const auto& [key, g] : groups) {
            const double v = std::round(g.second * 100) / 100;
            if (v != 0)
                (v < 0 ? left : right).push_back({g.first, std::fabs(v), key.second, 0});
        }
        Begin();
        for (std::size_t i = 0; i < std::max(left.size(), right.size()); ++i) {
            const Entry none{" ", 0, 0, 0};
            const Entry& a = i < left.size() ? left[i] : none;
            const Entry& b = i < right.size() ? right[i] : none;
            Row(1, a.part, a.val, a.grp, b.part, b.val, b.grp, a.act, b.act);
        }
        Row(1, " ", 0, 0, "Closing stock value.", cl, 0);
        if (d != 0)
            Row(1, d < 0 ? "Opening Balance Difference " : " ", d < 0 ? -d : 0, 0,
                d > 0 ? "Opening Balance Difference " : " ", d > 0 ? d : 0, 0);
        Diff(1, 0);
        return Finish();
    }

private:
    static std::string Text(sqlite3_stmt* st, int col)
    {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
        return t ? t : "";
    }
    static void Bind(sqlite3_stmt* st, const QDate& from, const QDate& to)
    {
        const std::string a = Iso(from), b = Iso(to.addDays(1));
        sqlite3_bind_text(st, 1, a.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, b.c_str(), -1, SQLITE_TRANSIENT);
    }
    void Begin()
    {
        BeginOneFileWrite(db_);
        for (sqlite3_stmt* del : {del_, delDiff_}) {
            sqlite3_bind_int64(del, 1, keyV_);
            StepDone(del);
        }
        sqlite3_step(key_);
        keyV_ = sqlite3_column_int64(key_, 0);
        sqlite3_reset(key_);
        srNo_ = 0;
    }
    void Row(int sec, const std::string& p1, double v1, int g1, const std::string& p2, double v2, int g2, int a1 = 0,
             int a2 = 0)
    {
        sqlite3_bind_int64(insert_, 1, keyV_);
        BindInts(insert_, {++srNo_, sec}, 2);
        sqlite3_bind_text(insert_, 4, p1.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(insert_, 5, v1);
        BindInts(insert_, {g1, a1}, 6);
        sqlite3_bind_text(insert_, 8, p2.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(insert_, 9, v2);
        BindInts(insert_, {g2, a2}, 10);
        StepDone(insert_);
    }
    void Diff(int sec, double pre)
    {
        sqlite3_bind_int64(insertDiff_, 1, keyV_);
        sqlite3_bind_int(insertDiff_, 2, sec);
        sqlite3_bind_double(insertDiff_, 3, pre);
        StepDone(insertDiff_);
    }
    double Finish()
    {
        Exec(db_, "COMMIT");
        sqlite3_bind_int64(read_, 1, keyV_);
        double sum = 0;
        long long rows = 0;
        while (sqlite3_step(read_) == SQLITE_ROW) {
            sum += sqlite3_column_double(read_, 1) + sqlite3_column_double(read_, 3);
            ++rows;
        }
        sqlite3_reset(read_);
        return double(rows) * 1e6 + std::round(sum * 100) / 100;
    }

    sqlite3* db_;
    sqlite3_stmt *tradingAccounts_, *plOpening_, *plHeaders_, *plLines_, *bsOpening_, *bsHeaders_, *bsLines_, *sheet_, *del_,
        *delDiff_, *key_, *insert_, *insertDiff_, *read_;
    long long keyV_ = 0;
    Parts parts_;
    int srNo_ = 0;
};

int Busiest(const QString& year)
{
    sqlite3* db = Open(year, SQLITE_OPEN_READONLY);
    sqlite3_stmt* st = Prepare(db, "select ActId from (select ActId from File1 union all select ActId from File2) "
                                   "group by ActId order by count(*) desc limit 1");
    const int id = StepInt(st);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return id;
}

} // namespace

int main(int argc, char** argv)
{
    sys::KeepFreedMemory();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::PaintOnOneThread();   // as the program paints
    QTemporaryDir dir;
    const QString folder = bench::StartBenchYear(dir, kFrom, kTo);
    lib::AppState& s = App::state();
    s.strSttsId = QStringLiteral("1");
    const auto [small, big] = bench::MakeTwoYears(folder, Masters, Year, "voucher lines, 2,000 accounts in 30 groups");
    const QString dataWork = folder + QStringLiteral("/DataWork.mdb");

    s.cnMaster.Open(s.strMasterPath);
    s.cnDataWork.Open(dataWork);
    std::int64_t key = 0;
    finals::frmTotBal window;
    const finals::Scope all{1, 1, 0};
    auto trialBalance = [&](const QString& year) {
        bench::UseYear(year);
        const std::vector<finals::TBRow> rows = finals::BuildTBStd(lib::ReportYear(), s.cnMaster, all, kTo);
        key = finals::WriteTBRun(s.cnDataWork, key, rows);
        window.FillTotBalList(key);
        double sum = 0;
        for (const finals::TBRow& r : rows)
            sum += r.amt;
        return double(rows.size()) * 1e6 + std::round(sum * 100) / 100 +
               (window.lvwTotBal->topLevelItemCount() > int(rows.size()) ? 0 : 1);
    };
    auto months = [&](const QString& year, int actId) {
        bench::UseYear(year);
        double sum = 0;
        for (const finals::DrillLine& m : finals::AccountMonths(lib::ReportYear(), all, actId, kFrom))
            sum += m.dr + m.cr + m.balance;
        return sum;
    };
    Raw rawSmall(small, s.strMasterPath, dataWork), rawBig(big, s.strMasterPath, dataWork);
    constexpr double kOp = 250000, kCl = 310000.5;
    std::int64_t plKey = 0, bsKey = 0;
    finals::FrmStatement pnlWindow(false), bsWindow(true);
    const auto sum = [](const std::vector<finals::PLRow>& rows) {
        double total = 0;
        for (const finals::PLRow& r : rows)
            total += r.left.val + r.right.val;
        return double(rows.size()) * 1e6 + std::round(total * 100) / 100;
    };
    auto profitAndLoss = [&](const QString& year) {
        bench::UseYear(year);
        const std::vector<finals::PLRow> rows =
            finals::BuildPLStd(lib::ReportYear(), s.cnMaster, all, {kFrom, kTo, kFrom, kOp, kCl, false});
        plKey = finals::WritePLRun(s.cnDataWork, plKey, rows, finals::BuildPLStdDiff(rows));
        pnlWindow.FillList(plKey, QStringLiteral("  Profit & Loss Amount"));
        return sum(rows);
    };
    auto balanceSheet = [&](const QString& year) {
        bench::UseYear(year);
        finals::BSCriteria c{kTo, 0, kCl, false};
        const std::vector<finals::PLRow> rows = finals::BuildBalanceSheet(lib::ReportYear(), s.cnMaster, all, c, kOp);
        bsKey = finals::WritePLRun(s.cnDataWork, bsKey, rows, finals::BuildPLStdDiff(rows));
        bsWindow.FillList(bsKey, QStringLiteral("  Balance Sheet"));
        return sum(rows);
    };
    RawTwoSided stSmall(small, s.strMasterPath, dataWork), stBig(big, s.strMasterPath, dataWork);

    bench::SideBySide table(bench::Clock::Cpu);
    for (const auto& [label, year, raw] : {std::tuple{"100k", small, &rawSmall}, std::tuple{"1M", big, &rawBig}}) {
        if (bench::CheckRun() && std::string(label) == "1M")
            continue;
        const QString y = year;
        Raw* r = raw;
        const int busiest = Busiest(y);
        table.Add(std::string("trial balance, ") + label, [&trialBalance, y] { return trialBalance(y); },
                  [r] { return r->TrialBalance(); }, 0.05);
        table.Add(std::string("months of the busiest account, ") + label, [&months, y, busiest] { return months(y, busiest); },
                  [r, busiest] { return r->Months(busiest); }, 0.05);
        RawTwoSided* st = y == small ? &stSmall : &stBig;
        table.Add(std::string("profit and loss, ") + label, [&profitAndLoss, y] { return profitAndLoss(y); },
                  [st, kOp, kCl] { return st->ProfitAndLoss(kOp, kCl); }, 0.05);
        table.Add(std::string("balance sheet, ") + label, [&balanceSheet, y] { return balanceSheet(y); },
                  [st, kOp, kCl] { return st->BalanceSheet(kOp, kCl); }, 0.05);
    }
    const auto medians = table.Run(argc, argv);
    if (bench::CheckRun())
        return 0;
    for (const char* what :
         {"trial balance, ", "months of the busiest account, ", "profit and loss, ", "balance sheet, "}) {
        const bench::Medians a = medians.at(std::string(what) + "100k"), b = medians.at(std::string(what) + "1M");
        std::printf("%sgrowth 100k -> 1M: layer %.2f, raw %.2f; layer/raw at 1M %.2f\n", what, b.layer / a.layer,
                    b.raw / a.raw, b.ratio);
    }
    lib::CloseReportYear();
    s.CloseAll();
    return 0;
}
