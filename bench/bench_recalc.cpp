// "Recalculate Data" and "Delete Data" beside raw SQLite doing the same work, in CPU time
// (both sides with SQLite's default synchronous):
// - "&Sales" on sales years of 10,000 and of 100,000 bills of 10 lines drawn as the sales
//   benchmark draws them (skewed products, 70 % cash bills, 30 % credit bills with their
//   bill-wise item), every line given a first discount of 10 % and VAT 5 %, with a posting
//   definition for 93 (discount and VAT accounts). A call recalculates one bill, each call
//   another, spread over the year, in a transaction of its own: the program through its unit
//   of the class run; raw SQLite reads the lines and updates them, reads and updates the
//   header, finds the voucher through its link, sets its amount, replaces its lines (keys
//   Max + 1) and, for a party that keeps bill-wise items, reads the party's group, the bill's
//   own item with what others applied to it and the party's open items, and rewrites the
//   item. The result compared is the bill's voucher amount and line count.
// - "Transactions" of Delete Data on the larger year: the program's one transaction over the
//   year and master files (one DELETE a table; the year's kept batch tables, whose triggers
//   are all on emptied tables, emptied with them, their triggers set aside meanwhile) beside
//   raw SQLite reaching the same end in one transaction (RawDeleteTransactions): the
//   movements' triggers dropped, each table and the kept tables emptied by one DELETE, the
//   triggers made again:
//     DROP TRIGGER ...; DELETE FROM main.<each table of the list>; DELETE FROM main.BatchBal;
//     DELETE FROM main.BatchInward; CREATE TRIGGER ...
//   The result compared is the rows left in SP, in BatchInward and the quantities left in
//   BatchBal.
#include "BenchFolder.h"
#include "RawSqlite.h"
#include "SalesYear.h"
#include "SideBySide.h"

#include "accounts/billwise/PostingDefinitions.h"
#include "lib/AppState.h"
#include "maintenance/deldata/DelData.h"
#include "maintenance/recalc/Recalc.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Allocator.h"
#include "platform/ui/MsgBox.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <array>
#include <cmath>
#include <memory>
#include <cstdio>
#include <sqlite3.h>
#include <span>
#include <string>
#include <vector>

namespace {

using namespace bench;

constexpr int kDiscountAct = 7;
constexpr int kVatAct = 27;

class Enter : public ui::BoxHandler {
public:
    int Show(const ui::BoxRequest& box) override { return ui::DefaultAnswer(box); }
    QString Input(const ui::InputRequest&, bool* ok) override
    {
        *ok = false;
        return QString();
    }
};

double R2(double v)
{
    return std::round(v * 100) / 100;
}

// The bill a call asks: spread over the year.
int BillOf(int key, int bills)
{
    return 1 + int((std::int64_t(key) * 7919) % bills);
}

// The bills' lines with a discount and VAT to recalculate (the generator writes plain lines).
void GiveLinesDiscountAndVat(const sales::YearFiles& f)
{
    sqlite3* db = Open(f.year);
    Exec(db, "update SPDet set Disc1Rate = 10, ExRate = 5, PrdExt5 = '1', Disc3Rate = 0");
    sqlite3_close(db);
}

// Raw SQLite recalculating one bill as the program does.
class RawRecalc : public RawStatements {
public:
    explicit RawRecalc(const sales::YearFiles& f)
    {
        db_ = OpenRawYear(f.year, f.master);
        begin_ = Add("BEGIN IMMEDIATE");
        commit_ = Add("COMMIT");
        lines_ = Add("Select SPDetId, Qty, Rate, Disc1Rate, Disc3Rate, ExRate, PrdExt5, AddOnFG, ExPUnit from SPDet "
                     "where SPId = ? order by SPDetId");
        setLine_ = Add("Update SPDet set Disc1Val = ?, ExPUnit = ?, Disc3Val = ? where SPDetId = ?");
        head_ = Add("Select DiscRate, Act1Id, Act2Id, DocNo, DocDate, DueDays from SP where SPId = ?");
        setHead_ = Add("Update SP set DiscVal = ?, STaxVal = ?, AddOthVal = ?, LessOthVal = ?, RoundUp = ? where SPId = ?");
        link_ = Add("Select EngnFrTrnId from MdlsDefM where MdlId = 20 And EngnId = 1 And MdlFrTrnId = ?");
        setAmt_ = Add("Update File1 set DocAmt = ? where File1Id = ?");
        dropLines_ = Add("Delete from File2 where File1Id = ?");
        maxLine_ = Add("Select ifnull(Max(File2Id), 0) from File2");
        addLine_ = Add("Insert into File2 (File2Id, File1Id, GrpId, ActId, ActEffect, Amt, ChqNo, ChqDate, DrawnBank, "
                       "DocRmk, File2Ext) values (?, ?, ?, ?, ?, ?, ?, '2011-03-31', 0, '', '')");
        grpType_ = Add("Select ActGrpType from Mst.ActMst a, Mst.ActGrpMst g where a.ActGrpId = g.ActGrpId and a.ActId = ?");
        item_ = Add("Select AgA1Id from AgA1 where NewId = 1 And OldId = 1 And LocId = 1 And DocId = 93 And DocPref = 'A' "
                    "And DocNo = ? And ActId = ? And ActEffect = '1'");
        adjBy_ = Add("Select ifnull(Sum(AdjAmt), 0) from AgA2 where AgA1Id = ?");
        open_ = Add("Select a.AgA1Id, a.DocAmt - ifnull((select Sum(AdjAmt) from AgA2 where AgA1Id = a.AgA1Id), 0) from "
                    "AgA1 a where a.ActId = ? And a.ActEffect = '2' order by a.DocDate");
        setItem_ = Add("Update AgA1 set DocAmt = ?, File1Id = ? where AgA1Id = ?");
        result_ = Add("Select DocAmt, (select count(*) from File2 where File1Id = ?) from File1 where File1Id = ?");
    }

    double Recalc(int sp)
    {
        StepDone(begin_);
        double l = 0, ld = 0, lv = 0;
        struct Line {
            int id;
            double d1, d3, tax;
        };
        std::vector<Line> out;
        sqlite3_bind_int(lines_, 1, sp);
        while (sqlite3_step(lines_) == SQLITE_ROW) {
            const double g = sqlite3_column_double(lines_, 1) * sqlite3_column_double(lines_, 2);
            const double d1 = R2(g * sqlite3_column_double(lines_, 3) / 100);
            const double d3 = R2((g - d1) * sqlite3_column_double(lines_, 4) / 100);
            const bool vat = std::string(reinterpret_cast<const char*>(sqlite3_column_text(lines_, 6))).substr(0, 1) == "1";
            const double tax = vat ? R2((g - d1 - d3) * sqlite3_column_double(lines_, 5) / 100)
                                   : sqlite3_column_double(lines_, 8);
            l += R2(g - d1 - d3 + tax + sqlite3_column_double(lines_, 7));
            ld += d1 + d3;
            if (vat)
                lv += tax;
            out.push_back({sqlite3_column_int(lines_, 0), d1, d3, tax});
        }
        sqlite3_reset(lines_);
        for (const Line& x : out) {
            sqlite3_bind_double(setLine_, 1, x.d1);
            sqlite3_bind_double(setLine_, 2, x.tax);
            sqlite3_bind_double(setLine_, 3, x.d3);
            sqlite3_bind_int(setLine_, 4, x.id);
            StepDone(setLine_);
        }
        sqlite3_bind_int(head_, 1, sp);
        sqlite3_step(head_);
        const double discRate = sqlite3_column_double(head_, 0);
        const int act1 = sqlite3_column_int(head_, 1);
        const int act2 = sqlite3_column_int(head_, 2);
        const int docNo = sqlite3_column_int(head_, 3);
        sqlite3_reset(head_);
        const double fd = R2(l * discRate / 100);
        const double r = l - fd;
        sqlite3_bind_double(setHead_, 1, fd);
        sqlite3_bind_double(setHead_, 2, 0);
        sqlite3_bind_double(setHead_, 3, 0);
        sqlite3_bind_double(setHead_, 4, 0);
        sqlite3_bind_double(setHead_, 5, 0);
        sqlite3_bind_int(setHead_, 6, sp);
        StepDone(setHead_);

        sqlite3_bind_int(link_, 1, sp);
        const int file1 = StepInt(link_);
        sqlite3_bind_double(setAmt_, 1, R2(r));
        sqlite3_bind_int(setAmt_, 2, file1);
        StepDone(setAmt_);
        sqlite3_bind_int(dropLines_, 1, file1);
        StepDone(dropLines_);
        const double m = r + (fd + ld) - lv;
        struct VLine {
            int grp, act;
            const char* eff;
            double amt;
            const char* tag;
        } vlines[] = {{6, act2, "2", m, ""}, {9, kDiscountAct, "1", fd + ld, "6"}, {24, kVatAct, "2", lv, "7"}};
        for (const VLine& v : vlines) {
            const int id = StepInt(maxLine_) + 1;
            sqlite3_bind_int(addLine_, 1, id);
            sqlite3_bind_int(addLine_, 2, file1);
            sqlite3_bind_int(addLine_, 3, v.grp);
            sqlite3_bind_int(addLine_, 4, v.act);
            sqlite3_bind_text(addLine_, 5, v.eff, -1, SQLITE_STATIC);
            sqlite3_bind_double(addLine_, 6, R2(v.amt));
            sqlite3_bind_text(addLine_, 7, v.tag, -1, SQLITE_STATIC);
            StepDone(addLine_);
        }

        sqlite3_bind_int(grpType_, 1, act1);
        std::string type;
        if (sqlite3_step(grpType_) == SQLITE_ROW && sqlite3_column_text(grpType_, 0))
            type = reinterpret_cast<const char*>(sqlite3_column_text(grpType_, 0));
        sqlite3_reset(grpType_);
        if (!type.empty() && type != "CASH" && type != "BANK" && type != "INCO" && type != "EXPN" && type != "SALE" &&
            type != "PURC") {
            sqlite3_bind_int(item_, 1, docNo);
            sqlite3_bind_int(item_, 2, act1);
            const int item = StepInt(item_);
            sqlite3_bind_int(adjBy_, 1, item);
            StepDouble(adjBy_);
            sqlite3_bind_int(open_, 1, act1);
            while (sqlite3_step(open_) == SQLITE_ROW) {
            }
            sqlite3_reset(open_);
            sqlite3_bind_double(setItem_, 1, R2(r));
            sqlite3_bind_int(setItem_, 2, file1);
            sqlite3_bind_int(setItem_, 3, item);
            StepDone(setItem_);
        }
        StepDone(commit_);
        return Result(file1);
    }

    double Result(int file1)
    {
        sqlite3_bind_int(result_, 1, file1);
        sqlite3_bind_int(result_, 2, file1);
        double v = 0;
        if (sqlite3_step(result_) == SQLITE_ROW)
            v = sqlite3_column_double(result_, 0) * 100 + sqlite3_column_int(result_, 1);
        sqlite3_reset(result_);
        return v;
    }

private:
    sqlite3_stmt *begin_, *commit_, *lines_, *setLine_, *head_, *setHead_, *link_, *setAmt_, *dropLines_, *maxLine_,
        *addLine_, *grpType_, *item_, *adjBy_, *open_, *setItem_, *result_;
};

// The program's unit: one document recalculated in its own transaction.
double ProgramRecalc(int sp, const maintenance::RecalcOptions& options)
{
    db::Connection& cn = App::state().cnYear;
    {
        db::Transaction tr(cn);
        const lib::Result<maintenance::RecalcTotals> r = maintenance::RecalcDocument(cn, sp, maintenance::kRecalcSales, options);
        if (!r.ok()) {
            std::fprintf(stderr, "recalculation refused: %s\n", qPrintable(r.refusal().text));
            std::exit(EXIT_FAILURE);
        }
        tr.Commit();
    }
    auto rs = cn.OpenRecordset(QStringLiteral("Select f.DocAmt, (select count(*) from File2 where File1Id = f.File1Id) from "
                                              "File1 f, MdlsDefM m where m.MdlId = 20 and m.EngnId = 1 and m.MdlFrTrnId = ? "
                                              "and f.File1Id = m.EngnFrTrnId"),
                               {sp});
    return rs.EOF_() ? 0 : rs[0].toDouble() * 100 + double(rs[1].toInt());
}

// What Delete Data leaves of the year: the sales headers left, with the year's kept batch
// tables (the running balances, none or every one at 0, and the first and last inward rows,
// none).
const char* const kLeftOfYear = "select (select count(*) from SP) + 1000 * (select count(*) from BatchInward) + 1e6 * "
                                "(select total(abs(OpQty) + abs(InQty) + abs(OutQty) + abs(Qty)) from BatchBal)";

double LeftOfYear(sqlite3* db)
{
    sqlite3_stmt* left = Prepare(db, kLeftOfYear);
    const double n = StepDouble(left);
    sqlite3_finalize(left);
    return n;
}

// Every movement emptied, the year's kept batch tables (filled from the movements alone by
// their triggers on SP and PrdEntDet) are left empty: the triggers set aside (kept in the
// transaction), each table and each kept table emptied by one DELETE (no trigger left, SQLite
// empties a table whole), and the triggers made again before the commit.
// The raw side's connection of the last Delete Data, closed when the year is put back (outside
// the timing, as the program's year connection is).
sqlite3* g_deleteRaw = nullptr;

double RawDeleteTransactions(const sales::YearFiles& f)
{
    sqlite3* db = g_deleteRaw = OpenRawYear(f.year, f.master);
    Exec(db, "BEGIN IMMEDIATE");
    std::vector<std::pair<std::string, std::string>> triggers;   // name, statement
    sqlite3_stmt* saved = Prepare(db, "select name, sql from main.sqlite_master where type = 'trigger' and tbl_name in "
                                      "('SP', 'PrdEntDet') collate nocase order by rowid");
    while (sqlite3_step(saved) == SQLITE_ROW)
        triggers.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(saved, 0)),
                              reinterpret_cast<const char*>(sqlite3_column_text(saved, 1)));
    sqlite3_finalize(saved);
    for (const auto& t : triggers)
        Exec(db, "drop trigger main.\"" + t.first + "\"");
    std::vector<std::string> tables(maintenance::kDelTransTables.begin(), maintenance::kDelTransTables.end());
    tables.insert(tables.end(), {"BatchBal", "BatchInward"});
    for (const std::string& t : tables) {
        sqlite3_stmt* has = Prepare(db, "select 1 from main.sqlite_master where type = 'table' and name = '" + t +
                                            "' collate nocase");
        const bool exists = sqlite3_step(has) == SQLITE_ROW;
        sqlite3_finalize(has);
        if (exists)
            Exec(db, "Delete from main." + t);
    }
    for (const auto& t : triggers)
        Exec(db, t.second);
    Exec(db, "COMMIT");
    return LeftOfYear(db);
}

} // namespace

int main(int argc, char** argv)
{
    sys::KeepFreedMemory();
    QCoreApplication app(argc, argv);
    Enter enter;
    ui::SetBoxHandler(&enter);
    QTemporaryDir dir;
    const QString folder = bench::StartBenchYear(dir, sales::kYearFrom, sales::kYearTo);
    lib::AppState& s = App::state();
    s.intNewId = 1;
    s.intOldId = 1;
    const QString settings = folder + QStringLiteral("/X1.sdb");
    bench::CopyTemplate(folder, QStringLiteral("QNDATS.MDB"), settings);
    s.cnSetting.Open(settings);
    std::array<std::int32_t, billwise::kPostKindCount> accounts{};
    accounts[0] = kVatAct;
    accounts[4] = kDiscountAct;
    if (!billwise::SavePostDef(s.cnSetting, 1, 1, 93, sales::kYearFrom, accounts).ok())
        Fail("posting definition", nullptr);

    struct Size {
        const char* name;
        int bills;
        sales::YearFiles program, raw;
        std::unique_ptr<RawRecalc> rawSide;
    };
    Size sizes[] = {{"10,000 bills", 10000, {}, {}, {}}, {"100,000 bills", 100000, {}, {}, {}}};
    const std::size_t sizeCount = bench::CheckRun() ? 1 : std::size(sizes);
    for (Size& z : std::span(sizes, sizeCount)) {
        const QString base = folder + QStringLiteral("/B%1").arg(z.bills);
        z.program = {base + QStringLiteral("P.sdb"), base + QStringLiteral("PM.sdb")};
        z.raw = {base + QStringLiteral("R.sdb"), base + QStringLiteral("RM.sdb")};
        const sales::YearFiles cached = sales::BenchYear(folder, z.bills * sales::kLinesPerBill);
        sales::CopyYear(cached, z.program);
        sales::CopyYear(cached, z.raw);
        GiveLinesDiscountAndVat(z.program);
        GiveLinesDiscountAndVat(z.raw);
    }
    const maintenance::RecalcOptions options = [] {
        maintenance::RecalcOptions o = maintenance::LoadRecalcOptions();
        // The company rounds nothing: the raw side's net is the program's.
        o.roundValid = false;
        return o;
    }();

    bench::SideBySide table(bench::Clock::Cpu);
    for (Size& z : std::span(sizes, sizeCount)) {
        table.AddRotating(std::string("Recalculate \"&Sales\", a bill, ") + z.name,
                          [&z, &options](int key) {
                              sales::UseProgramYear(z.program);
                              return ProgramRecalc(BillOf(key, z.bills), options);
                          },
                          [&z](int key) {
                              if (!z.rawSide)
                                  z.rawSide = std::make_unique<RawRecalc>(z.raw);
                              return z.rawSide->Recalc(BillOf(key, z.bills));
                          },
                          0.5);
    }

    // Delete Data on the larger year, put back before each run (a check run: the smaller).
    Size& big = sizes[sizeCount - 1];
    const sales::YearFiles bigCached = sales::BenchYear(folder, big.bills * sales::kLinesPerBill);
    const sales::YearFiles delProgram{folder + QStringLiteral("/DP.sdb"), folder + QStringLiteral("/DPM.sdb")};
    const sales::YearFiles delRaw{folder + QStringLiteral("/DR.sdb"), folder + QStringLiteral("/DRM.sdb")};
    table.Add(
        "Delete Data \"Transactions\", 100,000 bills",
        [&] {
            sales::UseProgramYear(delProgram);
            if (!maintenance::DeleteData(maintenance::DelOption::Transactions).ok())
                Fail("delete data", nullptr);
            return App::state().cnYear.OpenRecordset(QString::fromLatin1(kLeftOfYear))[0].toDouble();
        },
        [&] { return RawDeleteTransactions(delRaw); }, 0,
        [&] {
            if (App::state().strYearPath == delProgram.year)
                sales::CloseProgramYear();
            if (g_deleteRaw) {
                sqlite3_close(g_deleteRaw);
                g_deleteRaw = nullptr;
            }
            sales::CopyYear(bigCached, delProgram);
            sales::CopyYear(bigCached, delRaw);
        });
    table.OneCallPerRun();
    table.Run(argc, argv);
    return 0;
}
