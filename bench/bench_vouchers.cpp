// The save of a 10-line payment (vouchers::SaveVoucher: the number rule, the keys, File1 and its
// File2 lines, the lines' groups from the master file, in one BEGIN IMMEDIATE across the year
// and master files) beside raw SQLite doing the same reads and writes, on a year of 10,000
// File2 lines and on a year of 1,000,000 (100,000 payments of 10 lines, one prefix). The
// layer's time on the big year against the small one is printed last.
//
// Each side saves into its own copy of the year. The result compared is the lines written.
#include "BenchFolder.h"
#include "RawSqlite.h"
#include "SideBySide.h"

#include "entries/vouchers/VoucherSave.h"
#include "lib/AppState.h"
#include "platform/sys/Allocator.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>
#include <string>

namespace {

using namespace bench;

// Accounts 31 to 230: Masters creates them, and both the lines of Year and those of Payment must
// stay inside this range so that each finds its group in ActMst.
constexpr int kFirstAccount = 31;   // 200 expense accounts of group 9
constexpr int kAccounts = 200;
// Lines per payment, shared by the stored payments and the one being saved; Year divides its line
// count by it, so 10,000 lines make 1,000 payments.
constexpr int kLines = 10;

// The remainder keeps the date inside the bench year whatever n is: the largest offset, 359, gives
// 2011-03-26.
std::string Day(int n)
{
    return QDate(2010, 4, 1).addDays(n % 360).toString(Qt::ISODate).toStdString();
}

// Fills the master file with the accounts, all in group 9, in one transaction so that there is one
// commit instead of one for each row.
void Masters(const QString& master)
{
    sqlite3* db = Open(master);
    Exec(db, "BEGIN");
    sqlite3_stmt* ins = Prepare(db, "insert into ActMst (ActId, NewId, OldId, LocId, ActName, ActGrpId, ActUsrCode1) "
                                    "values (?, 1, 1, 1, ?, 9, ?)");
    for (int id = kFirstAccount; id < kFirstAccount + kAccounts; ++id) {
        const std::string name = "EXPENSE " + std::to_string(id);
        sqlite3_bind_int(ins, 1, id);
        // The same text serves as name and user code. SQLITE_TRANSIENT makes SQLite take its own
        // copy, as the string ends with this pass of the loop.
        sqlite3_bind_text(ins, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 3, name.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(ins) != SQLITE_DONE)
            Fail("ActMst", db);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    Exec(db, "COMMIT");
    sqlite3_close(db);
}

// A year of payments of 10 lines each, prefix P, numbered from 1.
void Year(const QString& year, int lines)
{
    // With lines = 0, as in a check run for the big year, the loop below does not run and no
    // payment is added.
    sqlite3* db = Open(year);
    Exec(db, "BEGIN");
    // DocId '68' and prefix 'P' must agree with the conditions of Raw's number queries, or the
    // stored payments would not count as the same series. DocAmt 100 is the sum of the ten lines
    // of 10.
    sqlite3_stmt* f1 = Prepare(db, "insert into File1 (File1Id, DocId, DocPref, DocNo, NewId, OldId, SttsId, SManId, LocId, "
                                   "DocDate, DocTime, GrpId, ActId, ActEffect, DocAmt, DocRmk, ChqNo, ChqDate, DrawnBank, "
                                   "LnId, LinkId, UserId, CostId, File1Ext) values (?, '68', 'P', ?, 1, 1, '1', 0, 1, ?, "
                                   "'00:00', 2, 1, '2', 100, '', '', ?, 0, 0, 0, -1, 1, '')");
    sqlite3_stmt* f2 = Prepare(db, "insert into File2 (File2Id, File1Id, GrpId, ActId, ActEffect, Amt, ChqNo, ChqDate, "
                                   "DrawnBank, DocRmk, File2Ext) values (?, ?, 9, ?, '1', 10, '', ?, 0, '', '')");
    // Runs on across payments, so File2Id is unique in the whole year and its maximum equals the
    // number of lines.
    int file2Id = 0;
    for (int v = 1; v <= lines / kLines; ++v) {
        // The day moves on every 300 payments: payment 100,000 falls on day 333, 2011-02-28, still
        // before the date of the payment being saved.
        const std::string day = Day(v / 300);
        sqlite3_bind_int(f1, 1, v);
        // Key and document number are the same value, so the numbers run from 1 without gaps.
        sqlite3_bind_int(f1, 2, v);
        sqlite3_bind_text(f1, 3, day.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(f1, 4, day.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(f1) != SQLITE_DONE)
            Fail("File1", db);
        sqlite3_reset(f1);
        for (int l = 0; l < kLines; ++l) {
            sqlite3_bind_int(f2, 1, ++file2Id);
            sqlite3_bind_int(f2, 2, v);
            // Each payment starts one account later and wraps at the end of the range: payment 1
            // uses 32 to 41, payment 199 uses 230 and then 31 to 39.
            sqlite3_bind_int(f2, 3, kFirstAccount + (v + l) % kAccounts);
            sqlite3_bind_text(f2, 4, day.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(f2) != SQLITE_DONE)
                Fail("File2", db);
            sqlite3_reset(f2);
        }
    }
    sqlite3_finalize(f1);
    sqlite3_finalize(f2);
    Exec(db, "COMMIT");
    sqlite3_close(db);
}

// The voucher both sides save. Its header values repeat the constants in Raw's File1 insert, so
// the two must be changed together.
vouchers::Voucher Payment()
{
    vouchers::Voucher v;
    v.type = vouchers::VchType::Payment;
    v.h.docPref = QStringLiteral("P");
    v.h.docNo = 1;   // taken: the number rule gives the next of the series
    v.h.docDate = QDate(2011, 3, 25);
    v.h.actId = 1;
    v.h.grpId = 2;
    v.h.costId = 1;
    for (int l = 0; l < kLines; ++l) {
        vouchers::VoucherLine line;
        // Ten different accounts, 31, 38 and so on to 94, with amounts 10 to 19, a total of 145.
        line.actId = kFirstAccount + l * 7;
        line.amount = 10 + l;
        v.lines.push_back(line);
    }
    return v;
}

// Raw SQLite: the same reads and writes on prepared statements.
class Raw {
public:
    // Prepares each statement once, so that a timed save only binds and steps them. The master
    // file is reached through the schema name Mst on the same connection.
    Raw(const QString& year, const QString& master)
    {
        db_ = OpenRawYear(year, master);
        taken_ = Prepare(db_, "Select DocNo from File1 where NewId = 1 and OldId = 1 and DocId = '68' and "
                              "UPPER(TRIM(DocPref)) = 'P' and DocNo = ?");
        maxNo_ = Prepare(db_, "Select Max(DocNo) from File1 where NewId = 1 and OldId = 1 and DocId = '68' and "
                              "UPPER(TRIM(DocPref)) = 'P'");
        max1_ = Prepare(db_, "Select Max(File1Id) from File1");
        max2_ = Prepare(db_, "Select Max(File2Id) from File2");
        grp_ = Prepare(db_, "Select ActGrpId from Mst.ActMst where ActId = ?");
        ins1_ = Prepare(db_, "insert into File1 (File1Id, DocPref, DocNo, NewId, OldId, SttsId, SManId, LocId, DocDate, "
                             "DocTime, DocId, GrpId, ActId, ActEffect, DocAmt, DocRmk, ChqNo, ChqDate, DrawnBank, LnId, "
                             "LinkId, UserId, CostId, File1Ext) values (?, 'P', ?, 1, 1, '1', 0, 1, '2011-03-25', '00:00', "
                             "'68', 2, 1, '2', ?, '', '', '2011-03-25', 0, 0, 0, -1, 1, '')");
        ins2_ = Prepare(db_, "insert into File2 (File2Id, File1Id, GrpId, ActId, ActEffect, Amt, ChqNo, ChqDate, DrawnBank, "
                             "DocRmk, File2Ext) values (?, ?, ?, ?, '1', ?, '', '2011-03-25', 0, '', '')");
    }
    ~Raw()
    {
        // Statements go first: sqlite3_close refuses to close a connection that still has
        // unfinalized ones.
        for (sqlite3_stmt* s : {taken_, maxNo_, max1_, max2_, grp_, ins1_, ins2_})
            sqlite3_finalize(s);
        sqlite3_close(db_);
    }

    double Save(const vouchers::Voucher& v)
    {
        // Takes the write lock before the first read, so no other writer can use the number or
        // keys between their reading and the inserts.
        Exec(db_, "BEGIN IMMEDIATE");
        sqlite3_bind_int(taken_, 1, v.h.docNo);
        int docNo = v.h.docNo;
        // A row means the wanted number is in use, and the highest of the series plus one replaces
        // it: 1001 on the first save into the small year, 1002 on the next. Without a row the
        // voucher's own number stands.
        if (sqlite3_step(taken_) == SQLITE_ROW)
            docNo = Int(maxNo_) + 1;
        // Needed before the next save, since SQLite refuses to bind to a statement that has been
        // stepped and not reset.
        sqlite3_reset(taken_);
        const int file1Id = Int(max1_) + 1;
        sqlite3_bind_int(ins1_, 1, file1Id);
        sqlite3_bind_int(ins1_, 2, docNo);
        sqlite3_bind_double(ins1_, 3, v.Total());
        StepDone(ins1_);
        for (const vouchers::VoucherLine& l : v.lines) {
            // Read again for each line; it sees the line inserted just before in this transaction,
            // so the keys follow on: 10001, 10002 and so on in the small year.
            const int file2Id = Int(max2_) + 1;
            sqlite3_bind_int(grp_, 1, l.actId);
            const int grp = Int(grp_);
            sqlite3_bind_int(ins2_, 1, file2Id);
            sqlite3_bind_int(ins2_, 2, file1Id);
            sqlite3_bind_int(ins2_, 3, grp);
            sqlite3_bind_int(ins2_, 4, l.actId);
            sqlite3_bind_double(ins2_, 5, l.amount);
            StepDone(ins2_);
        }
        Exec(db_, "COMMIT");
        return double(v.lines.size());
    }

private:
    // First column of a one-row query. Max over an empty table yields NULL, which reads as 0, so
    // the first key becomes 1; no row gives 0 too. The reset leaves the statement ready for its
    // next use.
    int Int(sqlite3_stmt* s)
    {
        int v = 0;
        if (sqlite3_step(s) == SQLITE_ROW)
            v = sqlite3_column_int(s, 0);
        sqlite3_reset(s);
        return v;
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt *taken_, *maxNo_, *max1_, *max2_, *grp_, *ins1_, *ins2_;
};

} // namespace

int main(int argc, char** argv)
{
    sys::KeepFreedMemory();
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString folder = bench::StartBenchYear(dir, QDate(2010, 4, 1), QDate(2011, 3, 31));
    lib::AppState& s = App::state();

    // The program's pair of files is filled first and copied afterwards, so both sides start from
    // the same rows.
    auto make = [&](const char* label, int lines) {
        const SideFiles f = TemplateSideFiles(folder, folder + QStringLiteral("/V") + QString::fromLatin1(label));
        Masters(f.master);
        Year(f.year, lines);
        CopyToRaw(f);
        return f;
    };
    const SideFiles small = make("10k", 10000);
    const SideFiles big = make("1M", bench::CheckRun() ? 0 : 1000000);

    QString open;
    // Points the shared state at one year and its master. SaveVoucher is given no year, so this
    // must run before it; when the year is already open it returns at once.
    auto useYear = [&](const SideFiles& f) {
        if (open == f.year)
            return;
        s.cnYear.Open(f.year);
        s.cnMaster.Open(f.master);
        s.strYearPath = f.year;
        s.strMasterPath = f.master;
        open = f.year;
    };
    const vouchers::Voucher payment = Payment();
    // Used for both years: the one last opened by useYear receives the payment. A refusal ends the
    // program, so that a save which wrote nothing is never timed.
    auto layer = [&] {
        const auto saved = vouchers::SaveVoucher(payment, {});
        if (!saved) {
            std::fprintf(stderr, "%s\n", saved.refusal().text.toStdString().c_str());
            std::exit(1);
        }
        return double(payment.lines.size());
    };
    Raw rawSmall(small.rawYear, small.rawMaster), rawBig(big.rawYear, big.rawMaster);

    bench::SideBySide table(bench::Clock::Cpu);
    // The program's year is opened before each run, outside the timing: a day of work saves
    // into the year it has open.
    table.Add("10-line payment, 10k-line year", layer, [&] { return rawSmall.Save(payment); }, 0,
              [&] { useYear(small); });
    if (!bench::CheckRun())
        table.Add("10-line payment, 1M-line year", layer, [&] { return rawBig.Save(payment); }, 0, [&] { useYear(big); });
    const auto medians = table.Run(argc, argv);
    // A check run leaves here because its table has no row for the big year to look up below.
    if (bench::CheckRun())
        return 0;
    // The keys must match the labels given to table.Add letter for letter.
    const bench::Medians sm = medians.at("10-line payment, 10k-line year");
    const bench::Medians bg = medians.at("10-line payment, 1M-line year");
    std::printf("payment save, layer / raw SQLite: 10k-line year %.2f, 1M-line year %.2f\n", sm.ratio, bg.ratio);
    // Near 1.00 means the save costs the same with a hundred times the lines; 2.00 would mean it
    // takes twice as long.
    std::printf("payment save, layer on the 1M-line year / on the 10k-line year: %.2f\n", bg.layer / sm.layer);
    s.CloseAll();
    return 0;
}
