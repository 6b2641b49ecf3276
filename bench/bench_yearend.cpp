// The account carry of the year-end beside raw SQLite doing the same work, in CPU time:
// - into an empty next year: the closing balance of every account and cost centre written as
//   the next year's opening rows, with account 13 balancing each cost centre (raw SQLite:
//   INSERT ... SELECT of the grouped balances);
// - a second, unchanged run (raw SQLite: the same grouped comparison, writing nothing);
// on years of 100,000 and of 1,000,000 postings skewed over 5,000 parties and 2 cost centres.
// The result compared is the sum of the absolute amounts of the next year's rows.
// The unadjusted bills the same way: 100,000 bill-wise items of the year's receipts, a third
// of them partly adjusted by another receipt, carried into an empty next year (raw SQLite:
// INSERT ... SELECT of the pending amounts, every pending item one new row) and again
// unchanged (raw SQLite: the same pending amounts compared with the next year's items).
#include "BenchFolder.h"
#include "RawSqlite.h"
#include "SideBySide.h"

#include "lib/AppState.h"
#include "platform/db/Connection.h"
#include "platform/sys/Allocator.h"
#include "yearend/YearEnd.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <random>
#include <sqlite3.h>
#include <string>

namespace {

using namespace bench;

constexpr int kParties = 5000;   // accounts 31 .. 5030, group 4
constexpr int kFirstParty = 31;
constexpr int kItems = 100000;   // bill-wise items: the first receipts of the year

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

// The closing balances of the carried accounts per cost centre, rounded once, as raw SQL.
const std::string kBalances =
    "select b.ActId, b.CostId, round(sum(b.a), 2) as Amt from ("
    " select ActId, ifnull(CostId, 0) as CostId, OpAmt as a from OpBal where NewId = 1 and OldId = 1"
    " union all select ActId, ifnull(CostId, 0), case when ActEffect = '1' then DocAmt when ActEffect = '2' then "
    "-DocAmt end from File1 where NewId = 1 and OldId = 1 and DocDate < '2011-04-01'"
    " union all select File2.ActId, ifnull(File1.CostId, 0), case when File2.ActEffect = '1' then File2.Amt when "
    "File2.ActEffect = '2' then -File2.Amt end from File2 cross join File1 on File1.File1Id = File2.File1Id where "
    "File1.NewId = 1 and File1.OldId = 1 and File1.DocDate < '2011-04-01') b"
    " join Mst.ActMst m on m.ActId = b.ActId join Mst.ActGrpMst g on g.ActGrpId = m.ActGrpId"
    " where ifnull(g.ActGrpType, '') not in ('INCO', 'EXPN', 'SALE', 'PURC') and b.ActId not in (13, 14)"
    " and b.CostId in (1, 2) group by b.ActId, b.CostId";

double SumOfNext(const QString& next)
{
    sqlite3* db = Open(next);
    sqlite3_stmt* st = Prepare(db, "select coalesce(sum(abs(OpAmt)), 0) from OpBal");
    const double sum = StepDouble(st);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return std::round(sum * 100) / 100;
}

sqlite3* OpenRawCarry(const QString& year, const QString& master, const QString& next)
{
    sqlite3* db = OpenRawYear(year, master);
    Exec(db, "ATTACH '" + next.toStdString() + "' AS Nx");
    ProgramPageCache(db, "Nx");
    return db;
}

// Raw SQLite's carry into an empty next year.
double RawCarry(const QString& year, const QString& master, const QString& next)
{
    sqlite3* db = OpenRawCarry(year, master, next);
    Exec(db, "BEGIN IMMEDIATE");
    Exec(db, "insert into Nx.OpBal (OpBalId, NewId, OldId, SttsId, DocPref, DocNo, LocId, DocDate, ActId, OpRmk, "
             "OpAmt, UserId, CostId, OpExt) select row_number() over (order by ActId, CostId), 1, 2, '1', 'Auto', "
             "row_number() over (order by ActId, CostId), 1, '2011-04-01', ActId, '', Amt, -1, CostId, '' from (" +
                 kBalances + ") where Amt <> 0");
    Exec(db, "insert into Nx.OpBal (OpBalId, NewId, OldId, SttsId, DocPref, DocNo, LocId, DocDate, ActId, OpRmk, "
             "OpAmt, UserId, CostId, OpExt) select (select max(OpBalId) from Nx.OpBal) + CostId, 1, 2, '1', 'Auto', "
             "(select max(DocNo) from Nx.OpBal) + CostId, 1, '2011-04-01', 13, '', -round(sum(OpAmt), 2), -1, CostId, "
             "'' from Nx.OpBal where ActId <> 13 group by CostId having round(sum(OpAmt), 2) <> 0");
    Exec(db, "COMMIT");
    sqlite3_close(db);
    return SumOfNext(next);
}

// Raw SQLite's second run: the rows that would change, found and none written.
double RawCompare(const QString& year, const QString& master, const QString& next)
{
    sqlite3* db = OpenRawCarry(year, master, next);
    sqlite3_stmt* st = Prepare(db, "select count(*) from (" + kBalances +
                                       ") c left join Nx.OpBal o on o.ActId = c.ActId and o.CostId = c.CostId "
                                       "where round(ifnull(o.OpAmt, 0), 2) <> c.Amt");
    StepInt(st);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return SumOfNext(next);
}

// The pending amount of every item of the year, in paise, with its identity.
const std::string kPending =
    "select g.*, cast(round((g.DocAmt - ifnull((select sum(a.AdjAmt) from AgA2 a where a.AgA1Id = g.AgA1Id and "
    "a.NewId = g.NewId), 0)) * 100) as integer) as Paise from AgA1 g where g.NewId = 1";

double ItemsOfNext(const QString& next)
{
    sqlite3* db = Open(next);
    sqlite3_stmt* st = Prepare(db, "select coalesce(sum(abs(DocAmt)), 0) + count(*) from AgA1");
    const double sum = StepDouble(st);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return std::round(sum * 100) / 100;
}

// Raw SQLite's carry of the pending items into an empty next year.
double RawBills(const QString& year, const QString& master, const QString& next)
{
    sqlite3* db = OpenRawCarry(year, master, next);
    Exec(db, "BEGIN IMMEDIATE");
    Exec(db, "insert into Nx.AgA1 (AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, DocDate, DueDate, File1Id, "
             "ActId, GrpId, ActEffect, DocAmt, DocRmk, AgA1Ext) select row_number() over (order by AgA1Id), NewId, "
             "OldId, LocId, DocId, DocPref, DocNo, DocDate, DueDate, File1Id, ActId, GrpId, ActEffect, Paise / 100.0, "
             "DocRmk, AgA1Ext from (" + kPending + ") where Paise > 0");
    Exec(db, "COMMIT");
    sqlite3_close(db);
    return ItemsOfNext(next);
}

// Raw SQLite's second run of the bills: the items whose next-year holding differs from their
// pending amount, found and none written.
double RawBillsCompare(const QString& year, const QString& master, const QString& next)
{
    sqlite3* db = OpenRawCarry(year, master, next);
    sqlite3_stmt* st = Prepare(db, "select count(*) from (" + kPending + ") p left join Nx.AgA1 n on n.NewId = p.NewId "
                                   "and n.OldId = p.OldId and n.LocId = p.LocId and n.DocId = p.DocId and "
                                   "upper(trim(n.DocPref)) = upper(trim(p.DocPref)) and n.DocNo = p.DocNo and n.ActId = "
                                   "p.ActId and n.ActEffect = p.ActEffect where p.Paise > 0 and "
                                   "cast(round(ifnull(n.DocAmt, 0) * 100) as integer) <> p.Paise");
    StepInt(st);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return ItemsOfNext(next);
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

    Sizes sizes[] = {{"100,000", 100000, folder + QStringLiteral("/T11.sdb")},
                     {"1,000,000", 1000000, folder + QStringLiteral("/T13.sdb")}};
    for (Sizes& z : sizes) {
        bench::CopyTemplate(folder, QStringLiteral("QNDATF.MDB"), z.year);
        Year(z.year, z.postings);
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
    for (const Sizes& z : sizes) {
        const QString year = z.year;
        table.Add(std::string("carry into empty, ") + z.name,
                  [&, year] {
                      useYear(year);
                      return programCarry();
                  },
                  [&, year] { return RawCarry(year, s.strMasterPath, rawNext); }, 0.005,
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
                  [&, year] { return RawCompare(year, s.strMasterPath, rawNext); }, 0.005,
                  [&, year] {
                      empty(programNext);
                      empty(rawNext);
                      useYear(year);
                      programCarry();
                      RawCarry(year, s.strMasterPath, rawNext);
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
    const auto medians = table.Run(argc, argv);
    const auto growth = [&](const char* what) {
        const bench::Medians& a = medians.at(std::string(what) + ", 100,000");
        const bench::Medians& b = medians.at(std::string(what) + ", 1,000,000");
        std::printf("%s growth 100,000 -> 1,000,000: program %.2fx, raw SQLite %.2fx, ratio %.2f\n", what,
                    b.layer / a.layer, b.raw / a.raw, (b.layer / a.layer) / (b.raw / a.raw));
    };
    growth("carry into empty");
    growth("second run");
    growth("bills into empty");
    growth("bills second run");
    return 0;
}
