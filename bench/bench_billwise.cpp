// The bill-wise report fills beside raw SQLite writing the same work rows:
// - the pending fill of one party with 200 items (its items as on a date with their balances,
//   into TmpBW under a new run key), on a year of 10,000 bill-wise rows and on a year of
//   1,000,000; the layer's time on the big year against the small one is printed last;
// - the group run (the present group put into the items, then every open item of a group of
//   1,000 parties and 100,000 items into TmpBW);
// - a receipt's bill-wise listing on the 1M-row year: for each of its 10 lines' parties (200
//   items each, half of them half settled) the party's name and group and its open items oldest
//   first with their settled sums, allocated from the oldest (billwise::ListOpenItems), against
//   the same statements stepped on raw SQLite and the same allocation.
//
// The result compared is the sum of the balances written (the listing: of the open amounts
// and the allocations). CPU time.
#include "BenchFolder.h"
#include "RawSqlite.h"
#include "SideBySide.h"

#include "accounts/billwise/BillWise.h"
#include "accounts/billwise/BillWiseRuns.h"
#include "lib/AppState.h"
#include "platform/db/Connection.h"
#include "platform/sys/Allocator.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <sqlite3.h>
#include <string>
#include <algorithm>

namespace {

using namespace bench;

constexpr int kParty = 3001;           // the party of the pending fill
constexpr int kPartyItems = 200;
constexpr int kGroupParties = 1000;    // accounts 1001 .. 2000 in group 4
constexpr int kGroupItems = 100;       // per party
const QDate kAsOn(2011, 3, 31);

sqlite3* OpenRaw(const QString& path)
{
    sqlite3* db = Open(path);
    sqlite3_busy_timeout(db, db::Connection::kBusyTimeoutMs);
    return db;
}

std::string Day(int n)
{
    return QDate(2010, 4, 1).addDays(n % 360).toString(Qt::ISODate).toStdString();
}

// Parties: kParty and 4,999 more in group 5 for the pending years, 1,000 in group 4.
void Masters(const QString& master)
{
    sqlite3* db = OpenRaw(master);
    Exec(db, "BEGIN");
    sqlite3_stmt* ins = Prepare(db, "insert into ActMst (ActId, NewId, OldId, LocId, ActName, ActGrpId, ActUsrCode1) "
                                    "values (?, 1, 1, 1, ?, ?, ?)");
    auto add = [&](int id, int grp) {
        const std::string name = "PARTY " + std::to_string(id);
        sqlite3_bind_int(ins, 1, id);
        sqlite3_bind_text(ins, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(ins, 3, grp);
        sqlite3_bind_text(ins, 4, ("P" + std::to_string(id)).c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(ins) != SQLITE_DONE)
            Fail("party", db);
        sqlite3_reset(ins);
    };
    for (int id = 1001; id < 1001 + kGroupParties; ++id)
        add(id, 4);
    for (int id = kParty; id < kParty + 5000; ++id)
        add(id, 5);
    sqlite3_finalize(ins);
    Exec(db, "COMMIT");
    sqlite3_close(db);
}

// Items of parties (sales bills 93, debit), every second one half settled by a receipt.
void Items(const QString& year, int firstParty, int parties, int perParty, int grpId)
{
    sqlite3* db = OpenRaw(year);
    const auto indexes = DropIndexes(db, "'AgA1', 'AgA2'");
    Exec(db, "BEGIN");
    sqlite3_stmt* a1 = Prepare(db, "insert into AgA1 (AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, DocDate, DueDate, "
                                   "File1Id, ActId, GrpId, ActEffect, DocAmt, DocRmk, AgA1Ext) "
                                   "values (?, 1, 1, 1, 93, 'A', ?, ?, ?, ?, ?, ?, '1', ?, '', '')");
    sqlite3_stmt* a2 = Prepare(db, "insert into AgA2 (AgA2Id, AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, DocDate, "
                                   "DueDate, File1Id, ActId, GrpId, ActEffect, DocAmt, AdjAmt, AgA2Ext) "
                                   "values (?, ?, 1, 1, 1, 67, 'R', ?, ?, ?, ?, ?, ?, '2', ?, ?, '')");
    long long id1 = 0, id2 = 0;
    for (int p = firstParty; p < firstParty + parties; ++p)
        for (int i = 0; i < perParty; ++i) {
            ++id1;
            const std::string date = Day(int(id1)), due = Day(int(id1) + 30);
            const double amount = 100 + double(id1 % 900);
            sqlite3_bind_int64(a1, 1, id1);
            sqlite3_bind_int64(a1, 2, id1);
            sqlite3_bind_text(a1, 3, date.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(a1, 4, due.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(a1, 5, id1);
            sqlite3_bind_int(a1, 6, p);
            sqlite3_bind_int(a1, 7, grpId);
            sqlite3_bind_double(a1, 8, amount);
            if (sqlite3_step(a1) != SQLITE_DONE)
                Fail("AgA1", db);
            sqlite3_reset(a1);
            if (i % 2 == 0) {
                ++id2;
                sqlite3_bind_int64(a2, 1, id2);
                sqlite3_bind_int64(a2, 2, id1);
                sqlite3_bind_int64(a2, 3, id2);
                sqlite3_bind_text(a2, 4, date.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(a2, 5, date.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int64(a2, 6, 500000 + id2);
                sqlite3_bind_int(a2, 7, p);
                sqlite3_bind_int(a2, 8, grpId);
                sqlite3_bind_double(a2, 9, amount / 2);
                sqlite3_bind_double(a2, 10, amount / 2);
                if (sqlite3_step(a2) != SQLITE_DONE)
                    Fail("AgA2", db);
                sqlite3_reset(a2);
            }
        }
    sqlite3_finalize(a1);
    sqlite3_finalize(a2);
    Exec(db, "COMMIT");
    CreateIndexes(db, indexes);
    Exec(db, "ANALYZE");
    sqlite3_close(db);
}

// Raw SQLite: the items as on the date with their balances, written into TmpBW under the next
// key in one transaction (the previous run's rows deleted first); the sum of the balances.
class Raw {
public:
    Raw(const QString& year, const QString& master, const QString& dataWork) : db_(OpenRaw(dataWork))
    {
        Exec(db_, "attach '" + year.toStdString() + "' as y");
        Exec(db_, "attach '" + master.toStdString() + "' as m");
        // Each file with the page cache the program's connection to it has.
        for (const char* schema : {"main", "y", "m"})
            ProgramPageCache(db_, schema);
        const std::string items =
            "select a.DocPref, a.DocNo, a.DocDate, a.DueDate, a.DocAmt, a.ActEffect, a.ActId, "
            "a.DocAmt - ifnull((select sum(g.AdjAmt) from y.AgA2 g where g.AgA1Id = a.AgA1Id and g.DocDate <= ?1), 0) "
            "from y.AgA1 a where a.NewId = 1 and a.OldId = 1 and a.LocId = 1 and a.DocDate <= ?1 and ";
        party_ = Prepare(db_, items + "a.ActId = ?2 order by a.AgA1Id");
        group_ = Prepare(db_, items + "a.GrpId = ?2 order by a.DueDate, a.AgA1Id");
        names_ = Prepare(db_, "select ActName from m.ActMst where ActId = ?");
        del_ = Prepare(db_, "delete from TmpBW where TmpBWId = ?");
        key_ = PrepareNextRunKey(db_);
        ins_ = Prepare(db_, "insert into TmpBW (TmpBWId, Account, DocType, DocPref, DocNo, DocDate, DueDate, DocAmt, "
                            "BalAmt, CurDate, Ext) values (?, ?, 'SALE', ?, ?, ?, ?, ?, ?, ?, '')");
    }
    double Party(int actId) { return Fill(party_, actId, false); }
    double Group(int grpId) { return Fill(group_, grpId, true); }

private:
    double Fill(sqlite3_stmt* items, int id, bool names)
    {
        const std::string asOn = kAsOn.toString(Qt::ISODate).toStdString();
        Exec(db_, "BEGIN IMMEDIATE");
        sqlite3_bind_int64(del_, 1, key);
        sqlite3_step(del_);
        sqlite3_reset(del_);
        sqlite3_step(key_);
        key = sqlite3_column_int64(key_, 0);
        sqlite3_reset(key_);
        sqlite3_bind_text(items, 1, asOn.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(items, 2, id);
        double sum = 0;
        while (sqlite3_step(items) == SQLITE_ROW) {
            const double bal = sqlite3_column_double(items, 7);
            if (std::llround(bal * 100) == 0)
                continue;
            const double sign = std::string(reinterpret_cast<const char*>(sqlite3_column_text(items, 5))) == "2" ? -1 : 1;
            sqlite3_bind_int64(ins_, 1, key);
            if (names) {
                sqlite3_bind_int(names_, 1, sqlite3_column_int(items, 6));
                sqlite3_step(names_);
                sqlite3_bind_text(ins_, 2, reinterpret_cast<const char*>(sqlite3_column_text(names_, 0)), -1,
                                  SQLITE_TRANSIENT);
                sqlite3_reset(names_);
            } else {
                sqlite3_bind_text(ins_, 2, "", -1, SQLITE_STATIC);
            }
            for (int c = 0; c < 4; ++c)
                sqlite3_bind_value(ins_, 3 + c, sqlite3_column_value(items, c));
            sqlite3_bind_double(ins_, 7, sign * sqlite3_column_double(items, 4));
            sqlite3_bind_double(ins_, 8, sign * bal);
            sqlite3_bind_text(ins_, 9, asOn.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(ins_) != SQLITE_DONE)
                Fail("TmpBW", db_);
            sqlite3_reset(ins_);
            sum += sign * bal;
        }
        sqlite3_reset(items);
        Exec(db_, "COMMIT");
        return std::round(sum * 100) / 100;
    }

    sqlite3* db_;
    sqlite3_stmt *party_, *group_, *names_, *del_, *key_, *ins_;
    long long key = 0;
};

// Raw SQLite: the listing's statements, prepared once, on the year and master files.
class RawListing {
public:
    RawListing(const QString& year, const QString& master) : db_(OpenRaw(year))
    {
        Exec(db_, "attach '" + master.toStdString() + "' as m");
        for (const char* schema : {"main", "m"})
            ProgramPageCache(db_, schema);
        name_ = Prepare(db_, "Select ActName from m.ActMst where ActId = ?");
        group_ = Prepare(db_, "Select ActGrpId from m.ActMst where ActId = ?");
        items_ = Prepare(db_, "Select AgA1Id, DocDate, DocPref, DocNo, DocId, ActEffect, DocAmt, "
                              "(Select Sum(AdjAmt) from AgA2 where AgA2.NewId = ? And AgA2.OldId = ? "
                              "And AgA2.AgA1Id = AgA1.AgA1Id) as Adj "
                              "from AgA1 where ActId = ? And ActEffect = ? And NewId = ? And OldId = ? And Not Coalesce(("
                              "NewId = ? And OldId = ? And LocId = ? And DocId = ? And "
                              "upper(trim(ifnull(DocPref, ''))) = ? And DocNo = ? And ActId = ?), 0) "
                              "order by DocDate, AgA1Id");
    }

    // The open amounts and the allocation of `amount` paise over them, in rupees.
    double List(int actId, long long amount)
    {
        for (sqlite3_stmt* st : {name_, group_}) {
            sqlite3_bind_int(st, 1, actId);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        const int params[] = {1, 1, actId, 0, 1, 1, 1, 1, 1, 67, 0, 999999, actId};
        for (int i = 0; i < 13; ++i)
            sqlite3_bind_int(items_, i + 1, params[i]);
        sqlite3_bind_text(items_, 4, "1", -1, SQLITE_STATIC);
        sqlite3_bind_text(items_, 11, "R", -1, SQLITE_STATIC);
        long long open = 0, left = amount, allocated = 0;
        while (sqlite3_step(items_) == SQLITE_ROW) {
            const long long pending = std::llround(sqlite3_column_double(items_, 6) * 100) -
                                      std::llround(sqlite3_column_double(items_, 7) * 100);
            if (pending <= 0)
                continue;
            open += pending;
            const long long take = std::min(left, pending);
            allocated += take;
            left -= take;
        }
        sqlite3_reset(items_);
        return double(open + allocated) / 100;
    }

private:
    sqlite3* db_;
    sqlite3_stmt *name_, *group_, *items_;
};

constexpr int kReceiptLines = 10;
constexpr long long kReceiptLineAmount = 2000000;   // paise a line

billwise::DocKey ReceiptKey(int actId)
{
    billwise::DocKey k;
    k.newId = 1;
    k.oldId = 1;
    k.actId = actId;
    k.svActEff = billwise::kCredit;
    k.qnActEff = billwise::kDebit;
    k.docId = 67;
    k.docPref = QStringLiteral("R");
    k.docNo = 999999;
    k.docDate = kAsOn;
    k.dueDate = kAsOn;
    k.amount = kReceiptLineAmount;
    return k;
}

double Sum(const billwise::WorkFill& f)
{
    double sum = 0;
    for (const billwise::WorkRow& r : f.rows)
        sum += r.balAmt;
    return std::round(sum * 100) / 100;
}

} // namespace

int main(int argc, char** argv)
{
    sys::KeepFreedMemory();
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString folder = bench::StartProgramFolder(dir);
    lib::AppState& s = App::state();
    s.intLocId = 1;
    s.strMasterPath = folder + QStringLiteral("/M1.sdb");
    const QString small = folder + QStringLiteral("/T11.sdb"), big = folder + QStringLiteral("/T12.sdb"),
                  group = folder + QStringLiteral("/T13.sdb"), dataWork = folder + QStringLiteral("/DataWork.mdb");
    for (const auto& [from, to] : {std::pair{QStringLiteral("QNDATM1.MDB"), s.strMasterPath},
                                   std::pair{QStringLiteral("QNDATF.MDB"), small}, std::pair{QStringLiteral("QNDATF.MDB"), big},
                                   std::pair{QStringLiteral("QNDATF.MDB"), group}})
        bench::CopyTemplate(folder, from, to);
    Masters(s.strMasterPath);
    // 10,000 rows: the party's 200 items and 100 adjustments, and 48 more parties alike.
    Items(small, kParty, 1 + 32, kPartyItems, 5);
    // 1,000,000 rows: the same for 3,334 parties (a check run: as the small year).
    Items(big, kParty, bench::CheckRun() ? 1 + 32 : 3334, kPartyItems, 5);
    // The group: 1,000 parties of 100 items, saved under another group.
    Items(group, 1001, kGroupParties, kGroupItems, 9);
    std::printf("years of %s, %s and %s bill-wise rows\n", "~10,000", "~1,000,000", "150,000");

    s.cnMaster.Open(s.strMasterPath);
    s.cnDataWork.Open(dataWork);
    s.cnDatSet.Open(folder + QStringLiteral("/QNDATSet1.mdb"));
    QString open;
    std::int64_t key = 0;
    auto useYear = [&](const QString& year) {
        if (open != year) {
            s.cnYear.Open(year);
            open = year;
        }
    };
    billwise::PartyCriteria pc;
    pc.newId = 1;
    pc.oldId = 1;
    pc.locId = 1;
    pc.actId = kParty;
    pc.asOn = kAsOn;
    pc.today = kAsOn;
    auto pending = [&](const QString& year) {
        useYear(year);
        const billwise::WorkFill f = billwise::PendingBills(s.cnYear, s.cnDatSet, pc);
        key = billwise::WriteWorkRun(s.cnDataWork, key, f.rows);
        return Sum(f);
    };
    billwise::GroupCriteria gc;
    gc.newId = 1;
    gc.oldId = 1;
    gc.locId = 1;
    gc.grpId = 4;
    gc.asOn = kAsOn;
    auto groupRun = [&] {
        useYear(group);
        billwise::UpdAgGrpId(s.cnYear, s.cnMaster, 1);
        const billwise::WorkFill f = billwise::GroupBills(s.cnYear, s.cnMaster, s.cnDatSet, gc);
        key = billwise::WriteWorkRun(s.cnDataWork, key, f.rows);
        return Sum(f);
    };
    // The raw side reads the group as the layer has left it (the present group in the items).
    {
        useYear(group);
        billwise::UpdAgGrpId(s.cnYear, s.cnMaster, 1);
    }
    Raw rawSmall(small, s.strMasterPath, dataWork), rawBig(big, s.strMasterPath, dataWork),
        rawGroup(group, s.strMasterPath, dataWork);

    RawListing rawListing(big, s.strMasterPath);
    auto listing = [&] {
        useYear(big);
        long long sum = 0;
        for (int p = kParty; p < kParty + kReceiptLines; ++p) {
            const billwise::AdjDoc doc = billwise::ListOpenItems(s.cnYear, s.cnMaster, ReceiptKey(p));
            for (const billwise::AdjRow& r : doc.rows)
                sum += r.amount + r.adjusted;
        }
        return double(sum) / 100;
    };
    auto rawListingRun = [&] {
        double sum = 0;
        for (int p = kParty; p < kParty + kReceiptLines; ++p)
            sum += rawListing.List(p, kReceiptLineAmount);
        return sum;
    };

    bench::SideBySide table(bench::Clock::Cpu);
    table.Add("receipt listing, 10 parties, 1M", listing, rawListingRun, 0.001);
    table.Add("pending fill, 10k-row year", [&] { return pending(small); }, [&] { return rawSmall.Party(kParty); }, 0.01);
    table.Add("pending fill, 1M-row year", [&] { return pending(big); }, [&] { return rawBig.Party(kParty); }, 0.01);
    table.Add("group run, 1,000 parties", groupRun, [&] { return rawGroup.Group(4); }, 0.01);
    const auto medians = table.Run(argc, argv);
    const bench::Medians sm = medians.at("pending fill, 10k-row year");
    const bench::Medians bg = medians.at("pending fill, 1M-row year");
    const bench::Medians gr = medians.at("group run, 1,000 parties");
    std::printf("pending fill, layer on the 1M-row year / on the 10k-row year: %.2f\n", bg.layer / sm.layer);
    std::printf("group run, layer / raw SQLite: %.2f\n", gr.ratio);
    std::printf("receipt listing, layer / raw SQLite: %.2f\n", medians.at("receipt listing, 10 parties, 1M").ratio);
    s.CloseAll();
    return 0;
}
