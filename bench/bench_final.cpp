// The trial balance and the drill-down's months beside raw SQLite doing the same work, on a
// year of 100,000 and one of 1,000,000 voucher lines (File2).
//
// The chart: 2,000 accounts in 30 groups, each with an opening balance; the vouchers' header
// accounts are the cash account (40 %) or an account of the chart, and each voucher has one or
// two lines on accounts of the chart, four picks in five going to a tenth of the accounts, so
// those carry most lines. Two cost centres take the vouchers in turn.
//
// The layer: Ok of the trial balance for all cost centres as on the year's last day: the
// grouped balances on the report connection (finals::BuildTBStd), the run written under a new
// key (finals::WriteTBRun) and frmTotBal filled from it offscreen. Raw SQLite: the same
// balances by GROUP BY over OpBal, File1 and File2 joined to File1, with the accounts and
// groups of the master, inserted into TBStd under the next key in one transaction (the
// previous run deleted), then read back by group with the names as the window reads them.
// The month level of the busiest account: finals::AccountMonths beside one grouped query by
// month with the opening and the month-end balances summed on. CPU time, both sides warm,
// with the page caches the program's connections have.
//
// Results compared: the trial balance's row count (x 1e6) plus the sum of its amounts; the
// months' debits, credits and balances summed.
#include "BenchFolder.h"
#include "RawSqlite.h"
#include "SideBySide.h"

#include "reports/final/FinalSums.h"
#include "reports/final/frmTotBal.h"
#include "lib/AppState.h"
#include "lib/LibFun01.h"
#include "lib/ReportConnections.h"
#include "platform/db/Connection.h"
#include "platform/sys/Allocator.h"

#include <QApplication>
#include <QDate>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <cmath>
#include <cstdio>
#include <map>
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

// Raw SQLite on DataWork with the year and the master attached.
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
        const std::string net = "sum(case %e when '1' then %a when '2' then -%a end)";
        const auto sum = [&](const std::string& e, const std::string& a) {
            std::string s = net;
            for (std::size_t at; (at = s.find("%e")) != std::string::npos;)
                s.replace(at, 2, e);
            for (std::size_t at; (at = s.find("%a")) != std::string::npos;)
                s.replace(at, 2, a);
            return s;
        };
        insert_ = Prepare(db_,
            "insert into TBStd (TBStdId, SrNo, ActId, ActGrpId, Amt) "
            "with b as (select ActId, sum(OpAmt) op, 0 h, 0 l from y.OpBal where NewId = 1 and OldId = 1 group by ActId "
            "  union all select ActId, 0, " + sum("ActEffect", "DocAmt") + ", 0 from y.File1 "
            "    where NewId = 1 and OldId = 1 and DocDate < ?2 group by ActId "
            "  union all select f2.ActId, 0, 0, " + sum("f2.ActEffect", "f2.Amt") + " from y.File2 f2 "
            "    join y.File1 f1 on f1.File1Id = f2.File1Id where f1.NewId = 1 and f1.OldId = 1 and f1.DocDate < ?2 "
            "    group by f2.ActId), "
            "bal as (select ActId, round(sum(op) + sum(h) + sum(l), 2) amt from b group by ActId), "
            "a as (select ActId, ActGrpId, row_number() over (order by ActGrpId = 0, case when ActGrpId = 0 then 0 "
            "  else ActGrpId end, ActName) - 1 sr from m.ActMst where NewId = 1 and ActGrpId is not null) "
            "select ?1, a.sr, a.ActId, a.ActGrpId, bal.amt from a join bal on bal.ActId = a.ActId where bal.amt <> 0");
        del_ = Prepare(db_, "delete from TBStd where TBStdId = ?");
        key_ = Prepare(db_, "select ifnull(max(TBStdId), 0) + 1 from TBStd");
        read_ = Prepare(db_,
            "select t.Amt, a.ActName, g.ActGrpName from TBStd t left join m.ActMst a on a.ActId = t.ActId "
            "left join m.ActGrpMst g on g.ActGrpId = t.ActGrpId where t.TBStdId = ? order by t.ActGrpId, t.SrNo");
        opening_ = Prepare(db_, "select sum(case when OpAmt >= 0 then OpAmt end), sum(case when OpAmt < 0 then OpAmt end), "
                                "sum(OpAmt) from y.OpBal where ActId = ?1 and NewId = 1 and OldId = 1");
        months_ = Prepare(db_,
            "select ym, sum(dr), sum(cr), sum(hn), sum(ln) from ("
            "  select substr(DocDate, 1, 7) ym, sum(case ActEffect when '1' then DocAmt end) dr, "
            "    sum(case ActEffect when '2' then DocAmt end) cr, " + sum("ActEffect", "DocAmt") + " hn, 0 ln "
            "  from y.File1 where ActId = ?1 and NewId = 1 and OldId = 1 group by ym "
            "  union all select substr(f1.DocDate, 1, 7), sum(case f2.ActEffect when '1' then f2.Amt end), "
            "    sum(case f2.ActEffect when '2' then f2.Amt end), 0, " + sum("f2.ActEffect", "f2.Amt") +
            "  from y.File2 f2 cross join y.File1 f1 on f1.File1Id = f2.File1Id "
            "  where f2.ActId = ?1 and f1.NewId = 1 and f1.OldId = 1 group by 1) group by ym order by ym");
    }

    double TrialBalance()
    {
        const std::string to = Iso(kTo.addDays(1));
        Exec(db_, "BEGIN IMMEDIATE");
        sqlite3_bind_int64(del_, 1, key_v_);
        StepDone(del_);
        sqlite3_step(key_);
        key_v_ = sqlite3_column_int64(key_, 0);
        sqlite3_reset(key_);
        sqlite3_bind_int64(insert_, 1, key_v_);
        sqlite3_bind_text(insert_, 2, to.c_str(), -1, SQLITE_TRANSIENT);
        StepDone(insert_);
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
            double dr = 0, cr = 0, hn = 0, ln = 0;
        };
        std::map<std::string, Month> byYm;
        Month byNo[13];
        sqlite3_bind_int(months_, 1, actId);
        while (sqlite3_step(months_) == SQLITE_ROW) {
            const std::string ym = reinterpret_cast<const char*>(sqlite3_column_text(months_, 0));
            Month m{sqlite3_column_double(months_, 1), sqlite3_column_double(months_, 2),
                    sqlite3_column_double(months_, 3), sqlite3_column_double(months_, 4)};
            byYm[ym] = m;
            const int no = std::stoi(ym.substr(5, 2));
            byNo[no].dr += m.dr;
            byNo[no].cr += m.cr;
        }
        sqlite3_reset(months_);
        double sum = 0, hn = 0, ln = 0;
        auto at = byYm.begin();
        for (int i = 0; i < 12; ++i) {
            const QDate d = kFrom.addMonths(i);
            const std::string ym = d.toString(QStringLiteral("yyyy-MM")).toStdString();
            for (; at != byYm.end() && at->first <= ym; ++at) {
                hn += at->second.hn;
                ln += at->second.ln;
            }
            const bool first = i == 0;
            sum += std::round(((first ? openDr : 0) + byNo[d.month()].dr) * 100) / 100 +
                   std::round(((first ? openCr : 0) + byNo[d.month()].cr) * 100) / 100 +
                   lib::RoundAmt(open + hn + ln);
        }
        return sum;
    }

private:
    sqlite3* db_;
    sqlite3_stmt *insert_, *del_, *key_, *read_, *opening_, *months_;
    long long key_v_ = 0;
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
    QTemporaryDir dir;
    const QString folder = bench::StartBenchYear(dir, kFrom, kTo);
    lib::AppState& s = App::state();
    s.strSttsId = QStringLiteral("1");
    const auto [small, big] = bench::TemplateMasterAndTwoYears(folder);
    const QString dataWork = folder + QStringLiteral("/DataWork.mdb");
    Masters(s.strMasterPath);
    Year(small, 100000);
    Year(big, 1000000);
    std::printf("years of 100,000 and 1,000,000 voucher lines, 2,000 accounts in 30 groups\n");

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

    bench::SideBySide table(bench::Clock::Cpu);
    for (const auto& [label, year, raw] : {std::tuple{"100k", small, &rawSmall}, std::tuple{"1M", big, &rawBig}}) {
        const QString y = year;
        Raw* r = raw;
        const int busiest = Busiest(y);
        table.Add(std::string("trial balance, ") + label, [&trialBalance, y] { return trialBalance(y); },
                  [r] { return r->TrialBalance(); }, 0.05);
        table.Add(std::string("months of the busiest account, ") + label, [&months, y, busiest] { return months(y, busiest); },
                  [r, busiest] { return r->Months(busiest); }, 0.05);
    }
    const auto medians = table.Run(argc, argv);
    for (const char* what : {"trial balance, ", "months of the busiest account, "}) {
        const bench::Medians a = medians.at(std::string(what) + "100k"), b = medians.at(std::string(what) + "1M");
        std::printf("%sgrowth 100k -> 1M: layer %.2f, raw %.2f; layer/raw at 1M %.2f\n", what, b.layer / a.layer,
                    b.raw / a.raw, b.ratio);
    }
    lib::CloseReportYear();
    s.CloseAll();
    return 0;
}
