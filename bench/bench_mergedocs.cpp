// The document phase of a merge, side by side with raw SQLite doing the same work: a source
// year of sales drawn as SalesYear.h draws its bills (skewed products, hot batches, 70 % cash
// and 30 % credit bills over 1,000 parties, 10 batch lines a bill, each with its voucher and
// links) and as many receipts (cash against a party), merged into an empty year of a company
// with the same masters under the same names.
//
// The raw side inserts the same rows document by document with prepared statements in one
// transaction, a savepoint per document (SAVEPOINT and RELEASE prepared once too, their journal
// in memory as the program keeps it for a run), translating
// every master by name through maps read once and finding each line's batch by an indexed
// query, with the same presence test per document (the open year's identities of the kinds
// read once into a set, a copied document added), and each receipt line's splits over
// personal accounts looked for as the program looks for them; each table's next key is its
// largest read once and counted on. The program side runs with the document settings' file
// open, as the program holds it from its start. A rerun copies nothing: both sides run the
// presence tests alone. Both check the source files first as the program does. Each run gives its SP and File1 rows; once
// a size, before the timing, both sides' merged years are compared on a digest of the rows,
// keys, masters, quantities and amounts of every table a copied document writes, and then
// row by row, every column of them.
// BENCH_MERGEDOCS_SIZE=5000 takes one size alone (500 for a run under callgrind).

#include "BenchFolder.h"
#include "RawSqlite.h"
#include "SalesYear.h"
#include "SideBySide.h"

#include "datatransfer/TransferDocs.h"
#include "datatransfer/TransferRun.h"
#include "datatransfer/TransferTables.h"
#include "lib/AppState.h"
#include "platform/sys/Allocator.h"

#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <random>
#include <sys/resource.h>
#include <sqlite3.h>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <cctype>

using namespace bench;
using namespace bench::sales;
using bench::sales::detail::Insert;
using bench::sales::detail::Text;

namespace {

// The accounts WriteMasters makes and the parties WriteSourceYear draws share this count, from
// kFirstParty up to kFirstParty + 999. Raising it in one place alone would draw parties with no
// account, which translate to key 0.
constexpr int kMergeParties = 1000;
// Both days belong to the year. The queries of the raw side turn this into a half-open range by
// adding a day to kTo.
const QDate kFrom(2025, 4, 1), kTo(2026, 3, 31);

std::string Iso(const QDate& d)
{
    return Text(d.toString(Qt::ISODate));
}

// Columns a copied row takes from its source row as the program reads them: a text ('t') as ''
// and a number ('n') as 0 where the source holds Null, a date or an optional number ('d') as it
// stands. `select` goes into the source query, `names` and `marks` into the insert.
struct Carried {
    // Each of the three strings starts with a comma when it holds a column, so it can only be put
    // after a list that already has an entry. Their columns stand in the same order, which is what
    // lets BindCarried go by position.
    std::string select, names, marks;
    int count = 0;
};
// Builds the three lists in one pass so that they cannot get out of step. For {"DiscRate", 'n'} it
// adds ", ifnull(DiscRate, 0.0)" to select, ", DiscRate" to names and ", ?" to marks; for a 'd'
// column select gets the bare name, so a Null stays Null.
Carried CarriedColumns(std::initializer_list<std::pair<const char*, char>> columns)
{
    Carried c;
    for (const auto& [name, kind] : columns) {
        const std::string n = name;
        c.select += kind == 't' ? ", ifnull(" + n + ", '')" : kind == 'n' ? ", ifnull(" + n + ", 0.0)" : ", " + n;
        c.names += ", " + n;
        c.marks += ", ?";
        ++c.count;
    }
    return c;
}
// The carried columns of the source row `from` (from its column `first`) bound to `to` (from
// its parameter `at`) as the source gives them.
void BindCarried(sqlite3_stmt* to, int at, sqlite3_stmt* from, int first, int count)
{
    // Result columns count from 0 and parameters from 1, so `first` and `at` are on different
    // bases. Binding the value itself keeps its storage type, Null included, where a read through
    // a C++ type would turn a Null number into 0.
    for (int i = 0; i < count; ++i)
        sqlite3_bind_value(to, at + i, sqlite3_column_value(from, first + i));
}

// Products and parties of a company's master file, under the names both sides share.
void WriteMasters(const QString& path)
{
    // Run for the source's master and for the target's, so the names on both sides match and every
    // account and product finds its translation. The keys match too, though the merge still has to
    // go through the names.
    sqlite3* db = Open(path);
    // With the journal off nothing can be rolled back, so a failure here leaves a file to throw
    // away. That is acceptable only because the file is a fresh copy of a template.
    Exec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN");
    Exec(db, "insert into UnitMst (UnitId, UnitName, UnitSName) values (1, 'TAB', 'TAB')");
    // Unit 1 is the one row put into UnitMst just above; the source's lines name the same unit.
    sqlite3_stmt* p = Prepare(db, "insert into PrdMst (PrdId, NewId, PrdName, PrdUnit1Id, PrdNoCtrl) values (?, 1, ?, 1, '1')");
    for (int i = 1; i <= kProducts; ++i)
        Insert(p, i, "PRODUCT " + std::to_string(i));
    sqlite3_finalize(p);
    sqlite3_stmt* a = Prepare(db, "insert into ActMst (ActId, NewId, OldId, LocId, ActName, ActType, ActGrpId) "
                                  "values (?, 1, 1, 1, ?, 'ASST', 4)");
    for (int id = kFirstParty; id < kFirstParty + kMergeParties; ++id)
        Insert(a, id, Text(PartyName(id)));
    sqlite3_finalize(a);
    // ANALYZE gathers the statistics the query planner uses, and so has to come after the rows are
    // in.
    Exec(db, "COMMIT; ANALYZE");
    sqlite3_close(db);
}

// The source year: `sales` bills and as many receipts.
void WriteSourceYear(const QString& path, int sales)
{
    // A negative cache_size is a size in KiB, so this allows about 1 GB of pages and keeps the
    // tables in memory while they are filled.
    sqlite3* db = Open(path);
    Exec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA cache_size = -1000000; BEGIN");
    // The rows go in without index upkeep. What is dropped here must be kept for CreateIndexes
    // below, which puts the indexes back before the commit; without them the merge would be
    // measured on a source with a different access cost.
    const auto indexes = DropIndexes(db, "'SP', 'SPDet', 'File1', 'File2', 'MdlsDefM'");
    sqlite3_stmt* sp = Prepare(db, "insert into SP (SPId, DocPref, DocNo, NewId, OldId, SttsId, LocId, GdnId, SManId, DocId, "
                                   "DocDate, Grp1Id, Act1Id, Grp2Id, Act2Id, CNTId, DueDays, DiscVal, RoundUp, UpStk, LinkId, "
                                   "DCGRN, File1Id, CostId) values (?, 'A', ?, 1, 1, '1', 1, 1, 0, 93, ?, ?, ?, 6, 2, 0, 30, "
                                   "0, 0, '1', 0, 0, ?, 1)");
    sqlite3_stmt* det = Prepare(db, "insert into SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate, BasQty, BasRate, "
                                    "Disc1Val, Disc2Val, RgEntNo, RgPgNo, PGdnId) values (?, ?, ?, ?, 1, 1, ?, 1, ?, 0, 0, ?, "
                                    "?, 1)");
    sqlite3_stmt* f1 = Prepare(db, "insert into File1 (File1Id, DocPref, DocNo, NewId, OldId, SttsId, LocId, DocDate, DocTime, "
                                   "DocId, ActId, ActEffect, DocAmt, CostId) values (?, ?, ?, 1, 1, '1', 1, ?, '00:00', ?, ?, "
                                   "?, ?, 1)");
    sqlite3_stmt* f2 = Prepare(db, "insert into File2 (File2Id, File1Id, ActId, ActEffect, Amt, ACostId) values (?, ?, ?, ?, "
                                   "?, 1)");
    sqlite3_stmt* lk = Prepare(db, "insert into MdlsDefM (MdlDefMId, MdlId, MdlFrTrnId, EngnId, EngnFrTrnId) values (?, 20, "
                                   "?, ?, ?)");
    // The fixed seed gives the same year on each run of a build, which is what makes timings
    // comparable. The draws of one bill happen in a set order (cash or credit, party if credit,
    // products, batches, payer), so moving or adding a draw changes all the data after it.
    std::mt19937 rnd(20250401);
    std::uniform_int_distribution<int> percent(0, 99), party(kFirstParty, kFirstParty + kMergeParties - 1);
    // daysTo gives the distance between the days, 364 here, and the 1 counts the last day too:
    // 365.
    const int days = int(kFrom.daysTo(kTo)) + 1;
    int line = 0, link = 0, file1 = 0;
    // Each line has a quantity of 1 at kYearRate and no discount, so this product is the sum of
    // the bill's lines and the voucher agrees with them.
    const double amount = kYearRate * kLinesPerBill;
    for (int d = 1; d <= sales; ++d) {
        // Spreads the bills evenly and in key order over the year. With 5,000 bills, bills 1 to 14
        // fall on the first day, since 13 * 365 / 5000 is 0, bill 15 on the second, and bill 5000
        // at offset 364, the last day. The 64-bit product keeps a large size from overflowing int.
        const std::string date = Iso(kFrom.addDays(std::int64_t(d - 1) * days / sales));
        // percent gives 0 to 99, so the values below kCashPercent are cash: at 70 these are 0 to
        // 69. The draw for a party in the next line is made for credit bills alone.
        const bool credit = percent(rnd) >= kCashPercent;
        const int actId = credit ? party(rnd) : 1;
        // Bills and receipts take their File1 keys from one counter: bill 1 gets 1 and its receipt
        // 2, bill 3 gets 5 and its receipt 6.
        const int voucher = ++file1;
        Insert(sp, d, d, date, credit ? kDebtorsGrpId : 2, actId, voucher);
        int sr = 0;
        for (int prd : DrawProducts(rnd, kLinesPerBill)) {
            const int k = DrawBatch(rnd);
            Insert(det, ++line, d, ++sr, prd, kYearRate, kYearRate, Text(BatchNo(prd, k)), Text(Expiry(k)));
        }
        Insert(f1, voucher, "A", d, date, "93", actId, "1", amount);
        // The voucher has a single line, so its File1 key can serve as the File2 key as well. The
        // line takes the side "2" against the header's "1", for the same amount.
        Insert(f2, voucher, voucher, 2, "2", amount);
        // The link with EngnId 1 leads from a bill to its voucher. The raw side follows it to take
        // the bill's amount from the voucher instead of summing the lines.
        Insert(lk, ++link, d, 1, voucher);
        // This link carries key 0: the source has no SF1 rows. The merge writes its own link of
        // this kind, with the key of the SF1 row it makes.
        Insert(lk, ++link, d, 2, 0);
        // A receipt of the same day from a party.
        const int receipt = ++file1;
        const int payer = party(rnd);
        // A receipt gets no row in MdlsDefM. That absence marks it as a voucher in its own right,
        // to be copied by the receipts' loop and not through a bill.
        Insert(f1, receipt, "RC", d, date, "67", 1, "1", amount);
        Insert(f2, receipt, receipt, payer, "2", amount);
    }
    // sqlite3_close refuses to close a connection that still has open statements, so each one is
    // finalized first.
    for (sqlite3_stmt* st : {sp, det, f1, f2, lk})
        sqlite3_finalize(st);
    CreateIndexes(db, indexes);
    Exec(db, "COMMIT; ANALYZE");
    sqlite3_close(db);
}

// The source folder: its system database naming company 1 and its year, the master and year.
struct SourceFolder {
    QString folder, year;
};
SourceFolder MakeSource(const QString& programFolder, const QString& folder, int sales)
{
    QDir().mkpath(folder);
    CopyTemplate(programFolder, QStringLiteral("QNSYSDB.MDB"), folder + QStringLiteral("/QNSYSDB.MDB"));
    CopyTemplate(programFolder, QStringLiteral("QNDATM1.MDB"), folder + QStringLiteral("/M1.sdb"));
    CopyTemplate(programFolder, QStringLiteral("QNDATF.MDB"), folder + QStringLiteral("/T11.sdb"));
    sqlite3* sys = Open(folder + QStringLiteral("/QNSYSDB.MDB"));
    Exec(sys, "insert into NewMst (NewId, NewName) values (1, 'Source')");
    // The dates and the file name in this row describe the year file made below: DbName has to
    // stay the name the year template was copied under.
    Exec(sys, "insert into OldMst (NewId, OldId, OldFrDt, OldToDt, DbName) values (1, 1, '" + Iso(kFrom) + "', '" + Iso(kTo) +
                  "', 'T11.sdb')");
    sqlite3_close(sys);
    WriteMasters(folder + QStringLiteral("/M1.sdb"));
    WriteSourceYear(folder + QStringLiteral("/T11.sdb"), sales);
    return {folder, folder + QStringLiteral("/T11.sdb")};
}

// The source checked as the program checks it before a run: the system database and the master
// file read whole (quick_check), and the tables and columns the run reads present in the
// system database, the master file and the year file.
void CheckSourceFiles(const QString& folder, const QString& year)
{
    using Columns = std::vector<std::pair<QString, QStringList>>;
    const Columns system = {{QStringLiteral("NewMst"), {QStringLiteral("NewId"), QStringLiteral("NewName")}},
                            {QStringLiteral("OldMst"),
                             {QStringLiteral("NewId"), QStringLiteral("OldId"), QStringLiteral("OldFrDt"),
                              QStringLiteral("OldToDt"), QStringLiteral("DbName")}}};
    // Each file is opened read-only and checked on a connection of its own. Any fault ends the run
    // through Fail, so a caller that gets past this check has all the listed columns.
    const auto check = [](const QString& path, const Columns& tables, bool whole) {
        sqlite3* db = Open(path, SQLITE_OPEN_READONLY);
        if (whole) {
            sqlite3_stmt* q = Prepare(db, "PRAGMA quick_check(1)");
            // quick_check gives the single row "ok" for a sound file and a description otherwise;
            // the argument 1 stops it at the first fault.
            if (sqlite3_step(q) != SQLITE_ROW || std::string(reinterpret_cast<const char*>(sqlite3_column_text(q, 0))) != "ok")
                Fail("the source file is damaged", db);
            sqlite3_finalize(q);
        }
        sqlite3_stmt* info = Prepare(db, "select lower(name) from pragma_table_info(?)");
        for (const auto& [table, columns] : tables) {
            const std::string t = table.toStdString();
            sqlite3_bind_text(info, 1, t.c_str(), -1, SQLITE_TRANSIENT);
            // Names are compared in lower case, as SQLite ignores their case. A table that is
            // absent gives no rows, so the set stays empty and its first column already fails.
            std::unordered_set<std::string> held;
            while (sqlite3_step(info) == SQLITE_ROW)
                held.insert(reinterpret_cast<const char*>(sqlite3_column_text(info, 0)));
            // The statement has to be reset before the next table's name can be bound to it.
            sqlite3_reset(info);
            for (const QString& c : columns)
                if (!held.count(c.toLower().toStdString()))
                    Fail("the source lacks a column", db);
        }
        sqlite3_finalize(info);
        sqlite3_close(db);
    };
    check(folder + QStringLiteral("/QNSYSDB.MDB"), system, true);
    check(folder + QStringLiteral("/M1.sdb"), datatransfer::SourceMasterColumns(), true);
    // The year file is not read whole: false leaves out quick_check, and only its tables and
    // columns are looked at.
    check(year, datatransfer::SourceYearColumns(), false);
}

// The raw side: the same merge on a connection of its own.
class RawMerge : public RawStatements {
public:
    RawMerge(QString year, QString master, QString source, QString sourceMaster)
        : year_(std::move(year)), master_(std::move(master)), source_(std::move(source)),
          sourceMaster_(std::move(sourceMaster))
    {
    }

    // Does one whole merge in a single transaction and gives the SP and File1 rows the year then
    // holds. With `write` false it runs the presence tests and copies nothing. The caller has to
    // put the wanted year file in place beforehand: the result of the last call is still in it
    // otherwise, and a merge would find its documents present.
    double Run(bool write)
    {
        // The system database and the master lie beside the year file, so the year's folder is
        // enough to find them. The check belongs to the timed work, as the program makes it too.
        CheckSourceFiles(QFileInfo(source_).path(), source_);
        db_ = OpenRawYear(year_, master_);
        sqlite3* src = Open(source_, SQLITE_OPEN_READONLY);
        ProgramPageCache(src);
        // Each document's savepoint journal in memory, as the program keeps it for a run.
        Exec(db_, "PRAGMA temp_store = MEMORY");
        // IMMEDIATE takes the write lock now and not at the first insert. No other connection can
        // then add rows between the reading of a largest key and its use.
        Exec(db_, "BEGIN IMMEDIATE");
        // The masters by name, read once.
        // (A rerun copies nothing and needs none of them, as the program reads none.)
        Names accounts, products, units, godowns, costs;
        std::unordered_map<int, int> groups;
        std::unordered_map<int, bool> billWise;
        if (write) {
            accounts = Translation(src, "ActMst", "ActId", "ActName");
            products = Translation(src, "PrdMst", "PrdId", "PrdName");
            units = Translation(src, "UnitMst", "UnitId", "UnitName");
            godowns = Translation(src, "GdnMst", "GdnId", "GdnName");
            costs = Translation(src, "CostMst", "CostId", "CostName");
            // An account whose group type is one of the listed ones gets no outstanding item. The
            // same holds for an account without a group: the left join gives Null, "Null not in
            // (...)" is Null, and that reads as 0. The group key kept here goes into every row
            // that names the account.
            sqlite3_stmt* g = Prepare(db_, "select a.ActId, a.ActGrpId, g.ActGrpType not in ('CASH', 'BANK', 'INCO', 'EXPN', "
                                           "'SALE', 'PURC') from Mst.ActMst a left join Mst.ActGrpMst g on g.ActGrpId = "
                                           "a.ActGrpId where a.NewId = 1");
            while (sqlite3_step(g) == SQLITE_ROW) {
                groups[sqlite3_column_int(g, 0)] = sqlite3_column_int(g, 1);
                billWise[sqlite3_column_int(g, 0)] = sqlite3_column_int(g, 2) != 0;
            }
            sqlite3_finalize(g);
        }
        // Every column of a header and line the program copies as it stands, read and written.
        const Carried headCols = CarriedColumns(
            {{"DcNo", 't'}, {"DcDate", 'd'}, {"PONo", 't'}, {"PODate", 'd'}, {"DispThrough", 't'}, {"DispDocNo", 't'},
             {"DispDocDate", 'd'}, {"Destination", 't'}, {"TermsDelevary", 't'}, {"BillNo", 't'}, {"BillDate", 'd'},
             {"DiscRate", 'n'}, {"STaxType", 't'}, {"STaxRate", 'n'}, {"STaxVal", 'n'}, {"SurRate", 'n'}, {"SurVal", 'n'},
             {"TOTRate", 'n'}, {"TOTVal", 'n'}, {"AddOthRate", 'n'}, {"AddOthVal", 'n'}, {"LessOthRate", 'n'},
             {"LessOthVal", 'n'}, {"AmtRct", 'n'}, {"IssDate", 'd'}, {"IssTime", 't'}, {"RemvDate", 'd'}, {"RemvTime", 't'},
             {"DocRmk", 't'}, {"VehNo", 't'}, {"LRNo", 't'}, {"LRDate", 'd'}, {"FreightType", 'd'}, {"FreightVal", 'n'},
             {"TPTName", 't'}});
        // The query of the headers has 13 columns before the carried ones, 0 to 12, and DocRmk is
        // the 29th carried column, thus 28 from zero: column 41. A column added before it in
        // either list moves this number.
        const int headRmk = 13 + 28;   // DocRmk among the header's columns
        // These columns start at column 11 of the query of the lines, after its eleven fixed ones.
        // The stock movement below picks some of them by their position in this list, so the order
        // here matters beyond the insert into SPDet.
        const Carried lineCols = CarriedColumns({{"MRPRate", 'n'}, {"RetlCode", 't'}, {"Disc1Rate", 'n'}, {"Disc2Rate", 'n'},
                                                 {"ExRate", 'd'}, {"ExPUnit", 'd'}, {"PrdExt3", 't'}, {"PrdExt4", 't'},
                                                 {"PrdExt5", 't'}, {"Qty1", 'n'}, {"Qty2", 'n'}, {"Qty3", 'n'}, {"Qty4", 'n'}});
        // A rerun reads the documents' identities alone: its presence tests are all it does.
        const std::string headRest = "Act1Id, Act2Id, GdnId, CostId, DueDays, UpStk, DiscVal, RoundUp" + headCols.select;
        // Ordering by SPId makes new keys follow the order of the source's. The row by row
        // comparison of the two years includes the keys, so both sides have to copy in one order.
        sqlite3_stmt* heads = Prepare(src, "select SPId, DocId, DocPref, DocNo, DocDate" + (write ? ", " + headRest : "") +
                                               " from SP where NewId = 1 and OldId = 1 and DocId in (93, 118, 120, 210) and "
                                               "DocDate >= ? and DocDate < ? order by SPId");
        sqlite3_stmt* lines = Prepare(src, "select PrdId, Qty, UnitId, Rate, BasQty, BasRate, RgEntNo, RgPgNo, PGdnId, "
                                           "ifnull(Disc1Val, 0.0), ifnull(Disc2Val, 0.0)" + lineCols.select + " from SPDet where SPId = ? order by SrNo, SPDetId");
        // Finds the amount of a bill's voucher through its link. If a bill had more than one, the
        // first by MdlDefMId would be taken, as only one row is stepped.
        sqlite3_stmt* own = Prepare(src, "select f.DocAmt from MdlsDefM m join File1 f on f.File1Id = m.EngnFrTrnId where "
                                         "m.MdlFrTrnId = ? and m.EngnId = 1 and m.MdlId in (20) order by m.MdlDefMId");
        const std::string voucherRest = "ActId, ActEffect, DocAmt, CostId, ifnull(DocTime, ''), ifnull(SManId, 0), "
                                        "ifnull(DocRmk, ''), ifnull(ChqNo, ''), ChqDate, DrawnBank, ifnull(LnId, 0), "
                                        "ifnull(LinkId, 0)";
        sqlite3_stmt* vouchers = Prepare(src, "select File1Id, DocId, DocPref, DocNo, DocDate" +
                                                  (write ? ", " + voucherRest : "") +
                                                  " from File1 where NewId = 1 and OldId = 1 and DocId in ('15', '67') and "
                                                  "DocDate >= ? and DocDate < ? order by File1Id");
        // Any row here means that the voucher was posted by an SP document, and it is then left
        // out of the receipts' loop.
        sqlite3_stmt* posted = Prepare(src, "select MdlDefMId from MdlsDefM where MdlId in (20) and EngnId = 1 and EngnFrTrnId = ?");
        // File2Id is read only to look for the line's splits; the copied line gets a new key.
        sqlite3_stmt* vlines = Prepare(src, "select ActId, ActEffect, Amt, ACostId, File2Id, ifnull(DocRmk, ''), ifnull(ChqNo, "
                                            "''), ChqDate, DrawnBank from File2 where File1Id = ? order by File2Id");
        // A line's splits over personal accounts (none in this source), looked for as the program does.
        sqlite3_stmt* splits = Prepare(src, "select PersId, ActEffect, Amt from File3 where File1Id = ? and File2Id = ? order by "
                                            "File3Id");
        // The number is compared trimmed and without regard to case, the text in RgPgNo exactly as
        // it stands. Where several batches match, the one with the lowest key is used.
        sqlite3_stmt* batch = Add("select PrdEntId from PrdEnt where PrdId = ? and NewId = 1 and UPPER(TRIM(RgEntNo)) = "
                                  "UPPER(TRIM(?)) and RgPgNo = ? order by PrdEntId");
        sqlite3_stmt* insBatch = Add("insert into PrdEnt (PrdEntId, NewId, PrdId, RgEntNo, RgPgNo, PrdExt3, PrdExt4, PrdExt5) "
                                     "values (?, 1, ?, ?, ?, '', '', '')");
        // Parameters 1 to 16 are the ones named here and the 35 carried columns take 17 to 51. The
        // binding code counts on these places, so a new fixed parameter moves the carried ones.
        sqlite3_stmt* insSP = Add("insert into SP (SPId, DocPref, DocNo, NewId, OldId, SttsId, LocId, GdnId, SManId, DocId, "
                                  "DocDate, Grp1Id, Act1Id, Grp2Id, Act2Id, CNTId, DueDays, DiscVal, RoundUp, UpStk, LinkId, "
                                  "DCGRN, File1Id, UserId, CostId, SpExt" + headCols.names + ") values (?, ?, ?, 1, 1, '1', "
                                  "1, ?, 0, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, 0, 0, ?, -1, ?, ''" + headCols.marks + ")");
        sqlite3_stmt* insSF1 = Add("insert into SF1 (SF1Id, DocPrefix, DocNo, NewId, OldId, SManId, LocId, UserId, GdnId, "
                                   "CostId, DocId, DocDate, PartyId, LinkId, SttsId, SF1Ext) values (?, ?, ?, 1, 1, 0, 1, -1, "
                                   "?, ?, ?, ?, ?, 0, '1', '')");
        // The fixed parameters are 1 to 14 and the 13 carried columns follow as 15 to 27.
        sqlite3_stmt* insDet = Add("insert into SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate, BasQty, BasRate, RgEntNo, "
                                   "RgPgNo, PGdnId, Disc1Val, Disc2Val, SpDetExt, ExumRate, SalRate, LnkDocNo, LnkTrnId" +
                                   lineCols.names + ") values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', 0, 0, '', 0" +
                                   lineCols.marks + ")");
        sqlite3_stmt* insSF2 = Add("insert into SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty, UnitId, Rate, BasQty, BasRate, PGdnId, "
                                   "SF2Ext) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '')");
        sqlite3_stmt* insMove = Add("insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, SPId, "
                                    "SPDetId, SF1Id, SF2Id, DocDate, DocPref, DocNo, PrdQty, UnitId, PrdRate, BasQty, BasRate, "
                                    "CostId, UserId, Ext, ExumRate, SalRate, Qty1, Qty2, Qty3, Rate1, Rate2, MRPRate) values (?, "
                                    "?, 1, 1, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, -1, '', 0, 0, ?, ?, ?, ?, ?, ?)");
        // Bills and receipts share this statement and insF2. A bound value stays until it is bound
        // again, so each of the two loops has to bind every parameter, empty ones included, or a
        // row would take over a value from the row before.
        sqlite3_stmt* insF1 = Add("insert into File1 (File1Id, DocPref, DocNo, NewId, OldId, SttsId, LocId, DocDate, DocId, "
                                  "GrpId, ActId, ActEffect, DocAmt, ChqDate, UserId, CostId, File1Ext, DocTime, SManId, "
                                  "DocRmk, ChqNo, DrawnBank, LnId, LinkId) values (?, ?, ?, 1, 1, '1', 1, ?, ?, ?, ?, ?, ?, ?, "
                                  "-1, ?, '', ?, ?, ?, ?, ?, ?, ?)");
        sqlite3_stmt* insF2 = Add("insert into File2 (File2Id, File1Id, GrpId, ActId, ActEffect, Amt, ChqDate, ACostId, "
                                  "File2Ext, DocRmk, ChqNo, DrawnBank) values (?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?, ?)");
        sqlite3_stmt* insLink = Add("insert into MdlsDefM (MdlDefMId, MdlId, MdlEntType, MdlFrDate, MdlToDate, MdlFrTrnId, "
                                    "MdlToTrnId, EngnId, EngnDat, EngnEntType, EngnFrTrnId, EngnToTrnId) values (?, 20, '1', "
                                    "?, ?, ?, ?, ?, 'FY042003.MDB', '1', ?, ?)");
        // Each document's savepoint, prepared once.
        sqlite3_stmt* savepoint = Add("SAVEPOINT d");
        sqlite3_stmt* release = Add("RELEASE d");
        sqlite3_stmt* insItem = Add("insert into AgA1 (AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, DocDate, DueDate, "
                                    "File1Id, ActId, GrpId, ActEffect, DocAmt, DocRmk, AgA1Ext) values (?, 1, 1, 1, ?, ?, ?, ?, "
                                    "?, ?, ?, ?, ?, ?, '', '')");
        // The next key of a table: its largest read once, then counted on (the run holds the
        // write lock, and nothing it writes is rolled back).
        std::unordered_map<std::string, int> last;
        // Gives the next free key and counts it as used. A table with no rows starts at 1, since
        // max is then Null and reads as 0; one whose largest key is 7 gives 8. Every insert into a
        // table has to take its key here, or the count falls behind what the table holds. A table
        // not in the list throws from at().
        auto next = [&](const std::string& table) {
            auto it = last.find(table);
            if (it == last.end()) {
                static const std::unordered_map<std::string, std::string> keys = {
                    {"SP", "SPId"}, {"SF1", "SF1Id"}, {"SPDet", "SPDetId"}, {"SF2", "SF2Id"}, {"PrdEntDet", "PrdEntDetId"},
                    {"File1", "File1Id"}, {"File2", "File2Id"}, {"MdlsDefM", "MdlDefMId"}, {"PrdEnt", "PrdEntId"},
                    {"AgA1", "AgA1Id"}};
                sqlite3_stmt* m = Prepare(db_, "select ifnull(max(" + keys.at(table) + "), 0) from " + table);
                it = last.emplace(table, StepInt(m)).first;
                sqlite3_finalize(m);
            }
            return ++it->second;
        };
        // The upper limit is the day after the year, 2026-04-01, and the queries use "<". ISO
        // dates compare as text in date order, so a value of the last day that also has a time
        // part is still inside the range.
        const std::string from = Iso(kFrom), to = Iso(kTo.addDays(1));
        // Copies the text at once, because SQLite's pointer is good only until the statement moves
        // on. Null becomes an empty string.
        auto text = [](sqlite3_stmt* st, int c) {
            const unsigned char* t = sqlite3_column_text(st, c);
            return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
        };
        // The presence test: the open year's documents of the kinds by their identity (type,
        // number, prefix trimmed and upper-cased), read once into a set; a copied one joins it.
        auto identity = [](const std::string& docId, int docNo, std::string pref) {
            const auto first = pref.find_first_not_of(' '), last = pref.find_last_not_of(' ');
            pref = first == std::string::npos ? std::string() : pref.substr(first, last - first + 1);
            for (char& c : pref)
                c = char(std::toupper(static_cast<unsigned char>(c)));
            return docId + '|' + std::to_string(docNo) + '|' + pref;
        };
        // The query has to give type, number and prefix in this order, as identity takes them by
        // position.
        auto held = [&](const std::string& sql) {
            std::unordered_set<std::string> ids;
            sqlite3_stmt* st = Prepare(db_, sql);
            while (sqlite3_step(st) == SQLITE_ROW)
                ids.insert(identity(text(st, 0), sqlite3_column_int(st, 1), text(st, 2)));
            sqlite3_finalize(st);
            return ids;
        };
        // DocId is compared as a number in SP and as text in File1, where the queries quote it. A
        // row whose DocNo is not stored as an integer is left out of the set.
        std::unordered_set<std::string> spHeld = held("select DocId, DocNo, DocPref from SP where NewId = 1 and OldId = 1 "
                                                      "and DocId in (93, 118, 120, 210) and typeof(DocNo) = 'integer'");
        std::unordered_set<std::string> file1Held = held("select DocId, DocNo, DocPref from File1 where NewId = 1 and OldId "
                                                         "= 1 and DocId in ('15', '67') and typeof(DocNo) = 'integer'");
        auto present = [&](std::unordered_set<std::string>& ids, const std::string& docId, int docNo,
                           const std::string& pref) {
            // On a merge the test and the entry are one step: insert reports false when the
            // identity was already held, so a document that occurs twice in the source is copied
            // once. On a rerun the set is only asked and stays as it was read.
            return write ? !ids.insert(identity(docId, docNo, pref)).second : ids.count(identity(docId, docNo, pref)) > 0;
        };
        // Writes one outstanding item to AgA1 for an account kept bill by bill; any other account,
        // and an amount of zero or less, gives none and uses up no key. An account missing from
        // the map counts as not bill-wise, since operator[] adds it as false.
        auto item = [&](int actId, const std::string& side, const std::string& docId, const std::string& pref, int docNo,
                        const std::string& date, const std::string& due, int file1Id, double amount) {
            if (amount <= 0 || !billWise[actId])
                return;
            sqlite3_bind_int(insItem, 1, next("AgA1"));
            // The callers pass the type as text, as File1 holds it; this table gets it as a
            // number.
            sqlite3_bind_int(insItem, 2, std::stoi(docId));
            sqlite3_bind_text(insItem, 3, pref.c_str(), -1, SQLITE_TRANSIENT);
            BindInts(insItem, {docNo}, 4);
            sqlite3_bind_text(insItem, 5, date.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insItem, 6, due.c_str(), -1, SQLITE_TRANSIENT);
            BindInts(insItem, {file1Id, actId, groups[actId]}, 7);
            sqlite3_bind_text(insItem, 10, side.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(insItem, 11, amount);
            StepDone(insItem);
        };

        sqlite3_bind_text(heads, 1, from.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(heads, 2, to.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(heads) == SQLITE_ROW) {
            const int srcId = sqlite3_column_int(heads, 0);
            const int docId = sqlite3_column_int(heads, 1);
            const std::string pref = text(heads, 2), date = text(heads, 4), upStk = text(heads, 10);
            const int docNo = sqlite3_column_int(heads, 3);
            // The presence test stands first so that it is also made on a rerun, where !write then
            // skips the copying. Swapping the two would leave a rerun with nothing to measure.
            if (present(spHeld, std::to_string(docId), docNo, pref) || !write)
                continue;
            // Opened only after the presence test, so a document that is skipped costs no
            // savepoint. Each one has to meet its release at the end of the loop: savepoints of
            // one name nest, and a missed release would leave them piling up.
            StepDone(savepoint);
            // A master with no namesake in the target comes out as 0, and the row is then written
            // with that 0.
            const int party = Of(accounts, sqlite3_column_int(heads, 5)), trading = Of(accounts, sqlite3_column_int(heads, 6));
            const int gdn = Of(godowns, sqlite3_column_int(heads, 7)), cost = Of(costs, sqlite3_column_int(heads, 8));
            const int dueDays = sqlite3_column_int(heads, 9);
            const double discVal = sqlite3_column_double(heads, 11), roundUp = sqlite3_column_double(heads, 12);
            sqlite3_bind_int(own, 1, srcId);
            const bool hasOwn = sqlite3_step(own) == SQLITE_ROW;
            const double ownAmount = hasOwn ? sqlite3_column_double(own, 0) : 0;
            // The amount has been copied out by now. The reset ends this read so that the next
            // bill's key can be bound.
            sqlite3_reset(own);
            // All three keys are taken before anything is written, because the SP row names the
            // voucher in File1Id while the voucher itself is written after the lines.
            const int spId = next("SP"), sf1Id = next("SF1"), file1Id = next("File1");
            BindInts(insSP, {spId}, 1);
            sqlite3_bind_text(insSP, 2, pref.c_str(), -1, SQLITE_TRANSIENT);
            BindInts(insSP, {docNo, gdn, docId}, 3);
            sqlite3_bind_text(insSP, 6, date.c_str(), -1, SQLITE_TRANSIENT);
            BindInts(insSP, {groups[party], party, groups[trading], trading, dueDays}, 7);
            sqlite3_bind_double(insSP, 12, discVal);
            sqlite3_bind_double(insSP, 13, roundUp);
            sqlite3_bind_text(insSP, 14, upStk.c_str(), -1, SQLITE_TRANSIENT);
            BindInts(insSP, {file1Id, cost}, 15);
            BindCarried(insSP, 17, heads, 13, headCols.count);
            StepDone(insSP);
            BindInts(insSF1, {sf1Id}, 1);
            sqlite3_bind_text(insSF1, 2, pref.c_str(), -1, SQLITE_TRANSIENT);
            BindInts(insSF1, {docNo, gdn, cost, docId}, 3);
            sqlite3_bind_text(insSF1, 7, date.c_str(), -1, SQLITE_TRANSIENT);
            BindInts(insSF1, {party}, 8);
            StepDone(insSF1);
            double total = 0;
            int sr = 0;
            sqlite3_bind_int(lines, 1, srcId);
            while (sqlite3_step(lines) == SQLITE_ROW) {
                const int prd = Of(products, sqlite3_column_int(lines, 0)), unit = Of(units, sqlite3_column_int(lines, 2));
                const double qty = sqlite3_column_double(lines, 1), rate = sqlite3_column_double(lines, 3);
                const double basQty = sqlite3_column_double(lines, 4), basRate = sqlite3_column_double(lines, 5);
                const std::string number = text(lines, 6), expiry = text(lines, 7);
                const int pgdn = Of(godowns, sqlite3_column_int(lines, 8));
                // Columns 9 and 10 are the line's two discount amounts. Two units at 50 with
                // discounts of 5 and 3 add 92. The sum is used only for a bill that has no voucher
                // of its own.
                total += qty * rate - sqlite3_column_double(lines, 9) - sqlite3_column_double(lines, 10);
                const int detId = next("SPDet"), sf2Id = next("SF2");
                ++sr;
                // Lines are numbered anew from 1 in the order read, so gaps in the source's SrNo
                // do not come over. The SPDet row and its SF2 row get the same number.
                BindInts(insDet, {detId, spId, sr, prd}, 1);
                sqlite3_bind_double(insDet, 5, qty);
                BindInts(insDet, {unit}, 6);
                sqlite3_bind_double(insDet, 7, rate);
                sqlite3_bind_double(insDet, 8, basQty);
                sqlite3_bind_double(insDet, 9, basRate);
                sqlite3_bind_text(insDet, 10, number.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(insDet, 11, expiry.c_str(), -1, SQLITE_TRANSIENT);
                BindInts(insDet, {pgdn}, 12);
                BindCarried(insDet, 13, lines, 9, 2);
                BindCarried(insDet, 15, lines, 11, lineCols.count);
                StepDone(insDet);
                BindInts(insSF2, {sf2Id, sf1Id, sr, prd}, 1);
                sqlite3_bind_double(insSF2, 5, qty);
                BindInts(insSF2, {unit}, 6);
                sqlite3_bind_double(insSF2, 7, rate);
                sqlite3_bind_double(insSF2, 8, basQty);
                sqlite3_bind_double(insSF2, 9, basRate);
                BindInts(insSF2, {pgdn}, 10);
                StepDone(insSF2);
                // The line's batch, found or made.
                BindInts(batch, {prd}, 1);
                sqlite3_bind_text(batch, 2, number.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(batch, 3, expiry.c_str(), -1, SQLITE_TRANSIENT);
                // 0 stands for "no such batch", which works because the keys given by next start
                // at 1. A batch made for one line is found by later lines with the same number, as
                // the query runs on the same connection and sees its uncommitted rows.
                int prdEntId = sqlite3_step(batch) == SQLITE_ROW ? sqlite3_column_int(batch, 0) : 0;
                sqlite3_reset(batch);
                if (prdEntId == 0) {
                    prdEntId = next("PrdEnt");
                    BindInts(insBatch, {prdEntId, prd}, 1);
                    sqlite3_bind_text(insBatch, 3, number.c_str(), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_text(insBatch, 4, expiry.c_str(), -1, SQLITE_TRANSIENT);
                    StepDone(insBatch);
                }
                // The movement takes the line's own godown where it has one and the header's
                // otherwise: a line with 0 under a header with 1 moves stock in 1. It names the SP
                // and SF1 documents and both line rows, so it comes after all their keys are
                // known.
                BindInts(insMove, {next("PrdEntDet"), prdEntId, pgdn > 0 ? pgdn : gdn, docId, spId, detId, sf1Id, sf2Id}, 1);
                sqlite3_bind_text(insMove, 9, date.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(insMove, 10, pref.c_str(), -1, SQLITE_TRANSIENT);
                BindInts(insMove, {docNo}, 11);
                sqlite3_bind_double(insMove, 12, qty);
                BindInts(insMove, {unit}, 13);
                sqlite3_bind_double(insMove, 14, rate);
                sqlite3_bind_double(insMove, 15, basQty);
                sqlite3_bind_double(insMove, 16, basRate);
                BindInts(insMove, {cost}, 17);
                // The query has eleven fixed columns, so entry n of lineCols, from zero, is column
                // 11 + n. Qty1 is entry 9 and thus column 20, and Disc2Rate is entry 3, column 14.
                BindCarried(insMove, 18, lines, 11 + 9, 3);   // Qty1 to Qty3
                BindCarried(insMove, 21, lines, 11 + 3, 1);   // Rate1: the line's Disc2Rate
                BindCarried(insMove, 22, lines, 10, 1);       // Rate2: its Disc2Val
                BindCarried(insMove, 23, lines, 11, 1);       // MRPRate
                StepDone(insMove);
            }
            // Ends the read of this bill's lines; without it the next bill's key could not be
            // bound.
            sqlite3_reset(lines);
            // The amount of the voucher in the source goes first. Without one it is the sum of the
            // lines less the discount of the bill: lines of 92 and 108 with a discount of 10 give
            // 190.
            const double amount = hasOwn ? ownAmount : total - discVal;
            BindInts(insF1, {file1Id}, 1);
            sqlite3_bind_text(insF1, 2, pref.c_str(), -1, SQLITE_TRANSIENT);
            BindInts(insF1, {docNo}, 3);
            sqlite3_bind_text(insF1, 4, date.c_str(), -1, SQLITE_TRANSIENT);
            // SQLITE_TRANSIENT makes SQLite copy the text, which is needed here as the string
            // lives only to the end of this statement.
            sqlite3_bind_text(insF1, 5, std::to_string(docId).c_str(), -1, SQLITE_TRANSIENT);
            BindInts(insF1, {groups[party], party}, 6);
            sqlite3_bind_text(insF1, 8, "1", -1, SQLITE_STATIC);
            sqlite3_bind_double(insF1, 9, amount);
            sqlite3_bind_text(insF1, 10, date.c_str(), -1, SQLITE_TRANSIENT);
            BindInts(insF1, {cost}, 11);
            sqlite3_bind_text(insF1, 12, "00:00", -1, SQLITE_STATIC);
            BindInts(insF1, {0}, 13);
            BindCarried(insF1, 14, heads, headRmk, 1);
            sqlite3_bind_text(insF1, 15, "", -1, SQLITE_STATIC);
            BindInts(insF1, {0, 0, 0}, 16);
            StepDone(insF1);
            // Group 6 and account 2 are written as fixed numbers, the same ones WriteSourceYear
            // gives as Grp2Id and Act2Id of its bills. A source with another second account would
            // need the translated one here.
            BindInts(insF2, {next("File2"), file1Id, 6, 2}, 1);
            sqlite3_bind_text(insF2, 5, "2", -1, SQLITE_STATIC);
            sqlite3_bind_double(insF2, 6, amount);
            sqlite3_bind_text(insF2, 7, date.c_str(), -1, SQLITE_TRANSIENT);
            BindInts(insF2, {cost}, 8);
            BindCarried(insF2, 9, heads, headRmk, 1);
            sqlite3_bind_text(insF2, 10, "", -1, SQLITE_STATIC);
            BindInts(insF2, {0}, 11);
            StepDone(insF2);
            // Writes two links for the bill, engine 1 to its voucher and engine 2 to its SF1 row.
            // The first is the link by which a later merge out of this year would find the
            // voucher.
            for (const auto& [engn, key] : {std::pair{1, file1Id}, std::pair{2, sf1Id}}) {
                BindInts(insLink, {next("MdlsDefM")}, 1);
                sqlite3_bind_text(insLink, 2, date.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(insLink, 3, date.c_str(), -1, SQLITE_TRANSIENT);
                BindInts(insLink, {spId, spId, engn, key, key}, 4);
                StepDone(insLink);
            }
            // The due date is the bill's date plus its due days: 2025-04-01 with 30 days gives
            // 2025-05-01. The item is written only if the party is kept bill by bill.
            item(party, "1", std::to_string(docId), pref, docNo, date, Iso(QDate::fromString(QString::fromStdString(date),
                                                                                           Qt::ISODate)
                                                                               .addDays(dueDays)),
                 file1Id, amount);
            StepDone(release);
        }
        sqlite3_reset(heads);

        // Receipts.
        sqlite3_bind_text(vouchers, 1, from.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(vouchers, 2, to.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(vouchers) == SQLITE_ROW) {
            const int srcId = sqlite3_column_int(vouchers, 0);
            sqlite3_bind_int(posted, 1, srcId);
            const bool trade = sqlite3_step(posted) == SQLITE_ROW;
            sqlite3_reset(posted);
            const std::string docId = text(vouchers, 1), pref = text(vouchers, 2), date = text(vouchers, 4);
            const int docNo = sqlite3_column_int(vouchers, 3);
            // The test for a link comes first, so a voucher that belongs to an SP document is not
            // entered in the set. As with the bills, the presence test precedes !write.
            if (trade || present(file1Held, docId, docNo, pref) || !write)
                continue;
            StepDone(savepoint);
            // Columns 5 and up exist only in the query of a merge; a rerun has left the loop body
            // before this point.
            const int head = Of(accounts, sqlite3_column_int(vouchers, 5)), cost = Of(costs, sqlite3_column_int(vouchers, 8));
            const std::string effect = text(vouchers, 6);
            const double amount = sqlite3_column_double(vouchers, 7);
            const int file1Id = next("File1");
            BindInts(insF1, {file1Id}, 1);
            sqlite3_bind_text(insF1, 2, pref.c_str(), -1, SQLITE_TRANSIENT);
            BindInts(insF1, {docNo}, 3);
            sqlite3_bind_text(insF1, 4, date.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insF1, 5, docId.c_str(), -1, SQLITE_TRANSIENT);
            BindInts(insF1, {groups[head], head}, 6);
            sqlite3_bind_text(insF1, 8, effect.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(insF1, 9, amount);
            BindCarried(insF1, 10, vouchers, 13, 1);   // its cheque's date
            BindInts(insF1, {cost}, 11);
            BindCarried(insF1, 12, vouchers, 9, 4);    // DocTime, SManId, DocRmk, ChqNo
            // DrawnBank holds an account's key, so it is translated like one and cannot be carried
            // over as it stands. Null reads as 0 and stays 0.
            BindInts(insF1, {Of(accounts, sqlite3_column_int(vouchers, 14))}, 16);
            BindCarried(insF1, 17, vouchers, 15, 2);   // LnId, LinkId
            StepDone(insF1);
            // The header's account gets its item from the whole amount, and each line below from
            // its own. Any effect other than "1" is taken as "2". Receipts have no due days, so
            // the document's date is also the due date.
            item(head, effect == "1" ? "1" : "2", docId, pref, docNo, date, date, file1Id, amount);
            sqlite3_bind_int(vlines, 1, srcId);
            while (sqlite3_step(vlines) == SQLITE_ROW) {
                const int act = Of(accounts, sqlite3_column_int(vlines, 0));
                const std::string side = text(vlines, 1);
                const double amt = sqlite3_column_double(vlines, 2);
                BindInts(insF2, {next("File2"), file1Id, groups[act], act}, 1);
                sqlite3_bind_text(insF2, 5, side.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_double(insF2, 6, amt);
                BindCarried(insF2, 7, vlines, 7, 1);   // its cheque's date
                BindInts(insF2, {Of(costs, sqlite3_column_int(vlines, 3))}, 8);
                BindCarried(insF2, 9, vlines, 5, 2);   // DocRmk, ChqNo
                BindInts(insF2, {Of(accounts, sqlite3_column_int(vlines, 8))}, 11);
                StepDone(insF2);
                item(act, side == "1" ? "1" : "2", docId, pref, docNo, date, date, file1Id, amt);
                // The look-up uses the source's keys for voucher and line, not the new ones just
                // given out.
                BindInts(splits, {srcId, sqlite3_column_int(vlines, 4)}, 1);
                // This side has no code to copy a split, so finding one ends the run; skipping it
                // would make the two sides do different work.
                while (sqlite3_step(splits) == SQLITE_ROW)
                    Fail("a split in the source", nullptr);
                sqlite3_reset(splits);
            }
            sqlite3_reset(vlines);
            StepDone(release);
        }
        sqlite3_reset(vouchers);
        // These statements were prepared on the source's connection and are finalized here by
        // hand, before that connection is closed. The ones made through Add belong to the target
        // and are left to CloseStatements.
        for (sqlite3_stmt* st : {heads, lines, own, vouchers, posted, vlines, splits})
            sqlite3_finalize(st);
        sqlite3_close(src);
        Exec(db_, "COMMIT");
        // Counted after the commit and while the connection is still in use, so it has to come
        // before CloseStatements.
        const double rows = Count(db_);
        CloseStatements();
        return rows;
    }

    // SP and File1 rows of the year: what a timed run gives.
    static double Count(sqlite3* db)
    {
        sqlite3_stmt* st = Prepare(db, "select (select count(*) from SP) + (select count(*) from File1)");
        const double n = StepDouble(st);
        sqlite3_finalize(st);
        return n;
    }

    // A digest of what the year holds after the run: the rows of every table a merged sale or
    // receipt writes, and their keys, masters, quantities and amounts. Compared once a size,
    // outside the timing.
    static double Digest(sqlite3* db)
    {
        // total() gives 0.0 for a table without rows, where sum() would give Null and turn the
        // whole digest into Null. The factors differ by table and column, so that values which
        // trade places, or a row missing in one table and extra in another, are unlikely to cancel
        // out. It remains a sum, which is why the comparison row by row follows.
        sqlite3_stmt* st = Prepare(
            db, "select (select count(*) + total(Act1Id * 3 + Act2Id + Grp1Id + DocNo + DueDays + length(DocPref)) from SP) + "
                "(select count(*) * 3 + total(PrdId * SrNo + UnitId + Qty * 7 + Rate + BasQty + BasRate + length(RgEntNo) + "
                "length(RgPgNo)) from SPDet) + (select count(*) * 5 + total(PartyId + DocNo) from SF1) + (select count(*) * "
                "7 + total(PrdId * SrNo + Qty + Rate) from SF2) + (select count(*) * 11 + total(PrdId + length(RgEntNo) + "
                "length(RgPgNo)) from PrdEnt) + (select count(*) * 13 + total(PrdEntId * 3 + GdnId + DocId + BasQty + BasRate "
                "+ DocNo) from PrdEntDet) + (select count(*) * 17 + total(ActId * 3 + GrpId + DocAmt + DocNo + ActEffect) from "
                "File1) + (select count(*) * 19 + total(ActId * 3 + GrpId + Amt + ActEffect) from File2) + (select count(*) * "
                "23 + total(ActId * 3 + GrpId + DocAmt + DocNo + DocId + ActEffect + julianday(DueDate)) from AgA1) + (select "
                "count(*) * 29 + total(MdlFrTrnId + EngnId * 3 + EngnFrTrnId) from MdlsDefM)");
        const double n = StepDouble(st);
        sqlite3_finalize(st);
        return n;
    }

    // The first table a copied document writes whose rows differ between the two years, column
    // by column (empty when none does). Compared once a size, outside the timing.
    static std::string FirstDifferingTable(const QString& year, const QString& other)
    {
        sqlite3* db = Open(year, SQLITE_OPEN_READONLY);
        Exec(db, "ATTACH '" + other.toStdString() + "' AS o");
        std::string differs;
        for (const char* t : {"SP", "SPDet", "SF1", "SF2", "PrdEnt", "PrdEntDet", "File1", "File2", "MdlsDefM", "AgA1"}) {
            const std::string n = t;
            // The difference is taken both ways, as one way alone would miss rows that only the
            // second year has. EXCEPT treats two Nulls as equal, which a comparison with "=" would
            // not. The tables need the same columns in the same order, and have them since both
            // years start from one template.
            sqlite3_stmt* st = Prepare(db, "select (select count(*) from (select * from main." + n + " except select * from o." +
                                               n + ")) + (select count(*) from (select * from o." + n +
                                               " except select * from main." + n + "))");
            const bool same = StepDouble(st) == 0;
            sqlite3_finalize(st);
            if (!same) {
                differs = n;
                break;
            }
        }
        sqlite3_close(db);
        return differs;
    }

private:
    using Names = std::unordered_map<int, int>;
    // Source key -> target key of the rows of the same name (trimmed, upper-cased).
    Names Translation(sqlite3* src, const char* table, const char* key, const char* name)
    {
        std::unordered_map<std::string, int> target;
        // UnitMst is read without a company filter; the other masters are limited to company 1.
        const std::string company = std::string(table) == "UnitMst" ? "" : " where NewId = 1";
        // Reading in key order matters together with emplace below, which keeps the first entry:
        // of two rows with the same name, the lower key is the one used.
        sqlite3_stmt* t = Prepare(db_, std::string("select ") + key + ", upper(trim(" + name + ")) from Mst." + table +
                                           company + " order by " + key);
        while (sqlite3_step(t) == SQLITE_ROW)
            target.emplace(reinterpret_cast<const char*>(sqlite3_column_text(t, 1)), sqlite3_column_int(t, 0));
        sqlite3_finalize(t);
        sqlite3* m = Open(sourceMaster_, SQLITE_OPEN_READONLY);
        Names out;
        sqlite3_stmt* s = Prepare(m, std::string("select ") + key + ", upper(trim(" + name + ")) from " + table);
        while (sqlite3_step(s) == SQLITE_ROW) {
            const unsigned char* n = sqlite3_column_text(s, 1);
            // A source row with no name, or with a name the target does not have, is entered as 0.
            // "Tab " in the source finds "TAB" in the target, as both sides are trimmed and
            // upper-cased by SQL.
            const auto it = n ? target.find(reinterpret_cast<const char*>(n)) : target.end();
            out[sqlite3_column_int(s, 0)] = it == target.end() ? 0 : it->second;
        }
        sqlite3_finalize(s);
        sqlite3_close(m);
        (void)src;
        return out;
    }
    // A key that is absent from the map gives 0, the same as a name without a match, so callers
    // need only one test.
    static int Of(const Names& names, int key)
    {
        const auto it = names.find(key);
        return it == names.end() ? 0 : it->second;
    }

    QString year_, master_, source_, sourceMaster_;
};

// BENCH_MERGEDOCS_USAGE=1: each call of a side prints its user and system CPU apart, its page
// faults, the blocks it wrote and its context switches (getrusage around the call), so that
// time spent in the kernel (journal writes, faults) is told from the work itself.
template <typename Call>
double WithUsage(const char* side, Call&& call)
{
    // The variable is read once, at the first call. With it unset the call is passed straight
    // through and nothing is measured or printed around it.
    static const bool wanted = qEnvironmentVariableIntValue("BENCH_MERGEDOCS_USAGE") != 0;
    if (!wanted)
        return call();
    rusage before{}, after{};
    std::fprintf(stderr, "%s begins\n", side);   // marks the side's calls in a trace of the run
    getrusage(RUSAGE_SELF, &before);
    const double result = call();
    getrusage(RUSAGE_SELF, &after);
    // Seconds and microseconds are subtracted apart, and a negative second part corrects the
    // first: from 1.9 s to 2.1 s gives 1000 - 800 = 200 ms.
    const auto ms = [](const timeval& a, const timeval& b) {
        return double(b.tv_sec - a.tv_sec) * 1e3 + double(b.tv_usec - a.tv_usec) / 1e3;
    };
    // Goes to stderr, which keeps these lines out of the results printed to stdout. The figures
    // cover the whole process, all its threads included.
    std::fprintf(stderr, "%-8s user %9.1f ms  system %8.1f ms  minor faults %7ld  major %4ld  blocks out %7ld  "
                         "switches %5ld/%5ld\n",
                 side, ms(before.ru_utime, after.ru_utime), ms(before.ru_stime, after.ru_stime),
                 after.ru_minflt - before.ru_minflt, after.ru_majflt - before.ru_majflt,
                 after.ru_oublock - before.ru_oublock, after.ru_nvcsw - before.ru_nvcsw,
                 after.ru_nivcsw - before.ru_nivcsw);
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    sys::KeepFreedMemory();
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString folder = StartBenchYear(dir, kFrom, kTo);
    qputenv("TARVELO_HOME", folder.toLocal8Bit());
    lib::AppState& s = App::state();
    s.strCompName = QStringLiteral("Target");
    s.strSttsId = QStringLiteral("1");   // as the program sets it at its start

    // The target: an empty year of a company with the same masters, its copy for each run.
    const QString master = folder + QStringLiteral("/M1.sdb"), emptyYear = folder + QStringLiteral("/empty.sdb");
    CopyTemplate(folder, QStringLiteral("QNDATM1.MDB"), master);
    CopyTemplate(folder, QStringLiteral("QNDATF.MDB"), emptyYear);
    WriteMasters(master);
    const QString rawMaster = folder + QStringLiteral("/RM.sdb");
    // Copied only after the masters are written, so both sides translate against the same names,
    // each from a file of its own.
    QFile::copy(master, rawMaster);
    const QString programYear = folder + QStringLiteral("/T11.sdb"), rawYear = folder + QStringLiteral("/R.sdb");
    s.strMasterPath = master;
    s.strYearPath = programYear;
    // The document settings' file, open as the program holds it from its start (the merge reads
    // the kinds' DocIds from it).
    s.strDatSetPath = folder + QStringLiteral("/QNDATSet1.mdb");
    s.cnDatSet.Open(s.strDatSetPath);

    // Puts a fresh copy of `from` under the program's year. The connection is closed before its
    // file is removed, and the file is removed because QFile::copy does not overwrite. The master
    // is attached each time, since an attachment ends with the connection that held it.
    auto openProgram = [&](const QString& from) {
        s.cnYear.Close();
        QFile::remove(programYear);
        QFile::copy(from, programYear);
        QFile::setPermissions(programYear, QFile::ReadOwner | QFile::WriteOwner);
        s.cnYear.Open(programYear);
        s.cnYear.Attach(QStringLiteral("Mst"), master);
    };
    // The raw side opens its year itself in Run, so here the file is only replaced. QFile::copy
    // takes over the permissions of the original; these are set so that the copy can be written.
    auto putRaw = [&](const QString& from) {
        QFile::remove(rawYear);
        QFile::copy(from, rawYear);
        QFile::setPermissions(rawYear, QFile::ReadOwner | QFile::WriteOwner);
    };

    datatransfer::TransferChoice choice;
    choice.docs[2] = true;    // sales
    choice.docs[13] = true;   // receipts

    SideBySide table(Clock::Cpu);
    // BENCH_MERGEDOCS_ROUNDS=0 calls each side once, untimed rounds left out (a run under
    // callgrind).
    if (const QString rounds = qEnvironmentVariable("BENCH_MERGEDOCS_ROUNDS"); !rounds.isEmpty())
        table.SetRounds(rounds.toInt());
    std::vector<SourceFolder> sources;
    // A check run: a source of 500 sales alone.
    // BENCH_MERGEDOCS_SIZE=5000 (or 50000) runs that size alone.
    std::vector<int> sizes = CheckRun() ? std::vector<int>{500} : std::vector<int>{5000, 50000};
    if (const QString size = qEnvironmentVariable("BENCH_MERGEDOCS_SIZE"); !size.isEmpty() && !CheckRun())
        sizes = {size.toInt()};
    // All sources are made before anything is measured. From here on sizes, sources and merged are
    // read by one index, so they have to stay in the same order.
    for (const int sales : sizes) {
        sources.push_back(MakeSource(folder, folder + QStringLiteral("/src%1").arg(sales), sales));
        std::printf("source year of %d sales and %d receipts made\n", sales, sales);
        std::fflush(stdout);
    }
    // The merged years, for the reruns.
    std::vector<QString> merged;
    // An untimed merge of each source with two uses: its result is checked against the raw side's,
    // and it is kept as the year in which the reruns find everything present.
    for (const SourceFolder& src : sources) {
        openProgram(emptyYear);
        // The two numbers and the name match the rows MakeSource wrote to NewMst and OldMst.
        const datatransfer::TransferSource source{src.folder, 1, 1, QStringLiteral("Source")};
        const auto r = datatransfer::RunTransfer(datatransfer::TransferVariant::Merge, source, choice);
        // A refused document counts as a failure too: every document of the source should be
        // copied, and a smaller merge would be timed as if it were the whole one.
        if (!r.ok() || r.value().refused != 0)
            Fail("the program's merge: " + (r.ok() ? std::string("refusals") : r.refusal().text.toStdString()), nullptr);
        const double programDigest = RawMerge::Digest(s.cnYear.handle());
        // Closed before the file is copied, so that the copy is taken of a year no connection
        // still holds open.
        s.cnYear.Close();
        merged.push_back(src.folder + QStringLiteral("/merged.sdb"));
        QFile::remove(merged.back());
        QFile::copy(programYear, merged.back());
        // The raw side's rows are the program's.
        putRaw(emptyYear);
        // A temporary object is enough here, as it is used for one call. It works on the raw
        // side's own copy of the empty year.
        RawMerge(rawYear, rawMaster, src.year, src.folder + QStringLiteral("/M1.sdb")).Run(true);
        sqlite3* raw = Open(rawYear);
        const double rawDigest = RawMerge::Digest(raw);
        sqlite3_close(raw);
        if (programDigest != rawDigest)
            Fail("the two sides' merged rows differ: " + std::to_string(programDigest) + " against " +
                     std::to_string(rawDigest),
                 nullptr);
        // Runs after the digests agree and names the first table that differs, which tells where
        // to look. It opens both files by path, so both have to be closed by now.
        if (const std::string table = RawMerge::FirstDifferingTable(merged.back(), rawYear); !table.empty())
            Fail("the two sides' merged rows of " + table + " differ", nullptr);
    }

    // BENCH_MERGEDOCS_ONLY=<text> measures only the cases whose names hold it ("rerun").
    const QString only = qEnvironmentVariable("BENCH_MERGEDOCS_ONLY");
    const auto wanted = [&only](const QString& name) { return only.isEmpty() || name.contains(only); };
    // The raw sides live until the table has run: its cases call them.
    std::vector<std::unique_ptr<RawMerge>> raws;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const SourceFolder src = sources[i];
        // The English locale gives 5000 as "5,000". The growth figures at the end look the cases
        // up by these names, so a change of format here has to be made there as well.
        const QString size = QLocale(QLocale::English).toString(sizes[i]);
        const datatransfer::TransferSource source{src.folder, 1, 1, QStringLiteral("Source")};
        // Gives the same count as the raw side's Run, read through the program's open connection.
        // `source` and `choice` are copied into the call; `s` is the program's shared state, and
        // by then its connection has to be open on the year to merge into.
        auto programRun = [&s, source, choice] {
            return WithUsage("program", [&] {
            const auto r = datatransfer::RunTransfer(datatransfer::TransferVariant::Merge, source, choice);
            if (!r.ok())
                Fail("the program's merge: " + r.refusal().text.toStdString(), nullptr);
            sqlite3* db = s.cnYear.handle();
            return RawMerge::Count(db);
            });
        };
        raws.push_back(std::make_unique<RawMerge>(rawYear, rawMaster, src.year, src.folder + QStringLiteral("/M1.sdb")));
        RawMerge& raw = *raws.back();
        const QString mergeName = QStringLiteral("merge ") + size + QStringLiteral(" sales + receipts, empty year");
        if (wanted(mergeName)) {
            // The last argument puts the empty year back for both sides. Without it the first
            // merge would fill the year and the next would find all documents present, and so
            // measure a rerun.
            table.Add(mergeName.toStdString(), programRun, [&raw] { return WithUsage("twin", [&] { return raw.Run(true); }); }, 0, [&, i] {
                openProgram(emptyYear);
                putRaw(emptyYear);
                (void)i;
            });
            // A merge uses up the empty year it was given, so a second call without a new copy
            // would do other work than the first.
            table.OneCallPerRun();
        }
        const QString done = merged[i];
        const QString rerunName = QStringLiteral("rerun ") + size + QStringLiteral(" sales + receipts, all present");
        if (wanted(rerunName)) {
            // The raw side is called with false and works from the merged year, which already
            // holds each document of this source. The program makes its ordinary call and has to
            // find that out by itself.
            table.Add(rerunName.toStdString(), programRun, [&raw] { return WithUsage("twin", [&] { return raw.Run(false); }); }, 0, [&, done] {
                openProgram(done);
                putRaw(done);
            });
            table.OneCallPerRun();
        }
    }
    const auto medians = table.Run(argc, argv);
    // A check run has one size of its own, so there is no growth to print.
    if (CheckRun())
        return 0;
    const auto& m = medians;
    const auto growth = [&](const char* what) {
        // A filter that `what` contains is contained in both full names too, so the cases looked
        // up below were measured. Any other filter, or a single size, leaves nothing to compare
        // and returns here, before at() could throw on a missing name.
        if (!wanted(QString::fromLatin1(what)) || sizes.size() < 2)
            return;
        const Medians small = m.at(std::string(what) + " 5,000 sales + receipts" +
                                   (std::string(what) == "merge" ? ", empty year" : ", all present"));
        const Medians big = m.at(std::string(what) + " 50,000 sales + receipts" +
                                 (std::string(what) == "merge" ? ", empty year" : ", all present"));
        // The larger size is ten times the smaller, so work in step with the size shows about 10x.
        // If the layer goes from 100 to 1200 and raw from 50 to 500, this prints 12.00x, 10.00x
        // and 1.20: the layer then grows a fifth faster than SQLite does.
        std::printf("%s: growth 5,000 -> 50,000: layer %.2fx, raw %.2fx, layer/raw %.2f\n", what, big.layer / small.layer,
                    big.raw / small.raw, (big.layer / small.layer) / (big.raw / small.raw));
    };
    growth("merge");
    growth("rerun");
    return 0;
}
