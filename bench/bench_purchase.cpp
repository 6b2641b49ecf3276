// The purchase as the window saves it, through the program (SavePurchase) and on raw SQLite,
// in CPU time per purchase of 10 batch lines (no bill-wise): on the sales benchmark's empty
// year (its catalogue of products and batches), each line receiving an existing batch, and
// on a year holding 10,000 purchases saved before the timing.
//
// Raw SQLite writes the same rows with the same columns (SP, SF1, and per line SPDet, SF2,
// the batch looked up and its PrdEntDet movement, then File1, File2 and the two MdlsDefM
// links), keys as Max + 1 read inside one BEGIN IMMEDIATE ... COMMIT per purchase, with
// statements prepared once and the master file attached for good. Both sides return the
// quantity received, which the table compares.
#include "BenchFolder.h"
#include "RawSqlite.h"
#include "SalesYear.h"
#include "SideBySide.h"

#include "entries/purchase/PurchaseSave.h"
#include "lib/AppState.h"
#include "platform/db/Connection.h"
#include "platform/sys/Allocator.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <random>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

using namespace bench;
using namespace bench::sales;

// Both sides date their purchases with this one day; the raw side also writes it as the from and
// to date of its MdlsDefM links.
const QDate kDate(2011, 3, 25);
constexpr double kRate = 7.5;
constexpr int kSupplier = kFirstParty;

// One purchase as drawn, before either side gives it a number. Both sides take their lines from
// this form, so equal inputs lead to the same products and batches on each.
struct Input {
    std::vector<std::pair<int, int>> lines;   // product, batch of the product
};

// Takes all products from the generator first and then one batch for each, so two generators with
// the same seed give the same purchases as long as each is called equally often.
Input Draw(std::mt19937& rnd)
{
    Input in;
    for (int prd : DrawProducts(rnd, kLinesPerBill))
        in.lines.emplace_back(prd, DrawBatch(rnd));
    return in;
}

// Builds the document the program saves. The constants here (quantity 10, MRP 12, unit, godown and
// cost 1) are repeated in the raw side's SQL and binds, so a change here has to be made there too.
entries::PurchaseDoc MakeDoc(const Input& in, std::int32_t docNo)
{
    entries::PurchaseDoc d;
    entries::PurchaseHeader& h = d.header;
    h.docId = entries::kDocPurchase;
    h.docPref = QStringLiteral("P");
    h.docNo = docNo;
    h.docDate = h.dueDate = kDate;
    h.partyId = kSupplier;
    h.gdnId = 1;
    h.costId = 1;
    for (const auto& [prd, k] : in.lines) {
        entries::PurchaseLine l;
        l.prdId = prd;
        l.noCtrl = QStringLiteral("1");
        l.batch = BatchNo(prd, k);
        l.expiry = Expiry(k);
        l.unitId = 1;
        l.qty = 10;
        l.rate = l.typedRate = kRate;
        l.mrp = 12;
        l.stockistRate = kRate1;
        l.retailRate = kRate2;
        // Runs after the line's quantity and rates are set, and before the line is copied into the
        // document; the totals below then work on finished lines.
        entries::ApplyLineRule(l, {});
        d.lines.push_back(l);
    }
    entries::PurchaseTotals(d, {});
    return d;
}

// Worked out from the input and not read back from the year: 10 lines of 10 give 100. The 10 has
// to match the quantity both sides write.
double Received(const Input& in)
{
    return 10.0 * double(in.lines.size());
}

// The last document number used on the program's side. It runs on from the filling into the
// timing, so after 10,000 filled purchases the first timed one is 10,001.
std::int32_t programNo = 0;

// Choosing the year and building the document are part of each call, so their time counts in the
// program's figure.
double ProgramSave(const YearFiles& files, const Input& in)
{
    UseProgramYear(files);
    entries::PurchaseDoc d = MakeDoc(in, ++programNo);
    const auto saved = entries::SavePurchase(d, {});
    if (!saved)
        Fail("save: " + saved.refusal().text.toStdString(), nullptr);
    return Received(in);
}

// The same rows on raw SQLite.
class RawSide {
public:
    // The master is attached before anything is prepared, because the group and unit queries name
    // Mst tables and would not compile without it.
    explicit RawSide(const YearFiles& files)
    {
        db_ = Open(files.year);
        ProgramPageCache(db_);
        Exec(db_, "ATTACH '" + files.master.toStdString() + "' AS Mst");
        ProgramPageCache(db_, "Mst");
        auto p = [this](const char* sql) { return Prepare(db_, sql); };
        // On an empty table max is null, so coalesce makes the first key 1; with 40 as the highest
        // key the next is 41. Keys starting at 1 leave 0 free to mean "no row" in Row.
        maxSp_ = p("select coalesce(max(SPId), 0) + 1 from SP");
        maxSf1_ = p("select coalesce(max(SF1Id), 0) + 1 from SF1");
        maxDet_ = p("select coalesce(max(SPDetId), 0) + 1 from SPDet");
        maxSf2_ = p("select coalesce(max(SF2Id), 0) + 1 from SF2");
        maxMove_ = p("select coalesce(max(PrdEntDetId), 0) + 1 from PrdEntDet");
        maxF1_ = p("select coalesce(max(File1Id), 0) + 1 from File1");
        maxF2_ = p("select coalesce(max(File2Id), 0) + 1 from File2");
        maxLink_ = p("select coalesce(max(MdlDefMId), 0) + 1 from MdlsDefM");
        taken_ = p("select SPId from SP where NewId = 1 and OldId = 1 and DocId = 92 and upper(trim(DocPref)) = 'P' "
                   "and DocNo = ?");
        group_ = p("select ActGrpId from Mst.ActMst where ActId = ?");
        unit_ = p("select PrdUnit1Id from Mst.PrdMst where PrdId = ?");
        // Only the stored batch number is trimmed and put in capitals, so the bound text must
        // already be in that form. RgPgNo is matched against the expiry text.
        batch_ = p("select PrdEntId from PrdEnt where PrdId = ? and NewId = 1 and upper(trim(RgEntNo)) = ? and RgPgNo = ?");
        // File1Id goes in as 0 here and is filled by spF1_ once the File1 row has its key.
        sp_ = p("insert into SP (SPId, DocPref, DocNo, NewId, OldId, SttsId, LocId, GdnId, SManId, DocId, DocDate, Grp1Id, "
                "Act1Id, Grp2Id, Act2Id, CNTId, DueDays, DcNo, PONo, BillNo, DiscRate, DiscVal, STaxRate, STaxVal, "
                "AddOthRate, AddOthVal, LessOthRate, LessOthVal, IssTime, RemvTime, UpStk, UserId, CostId, LinkId, DCGRN, "
                "File1Id) values (?, 'P', ?, 1, 1, '1', 1, 1, 0, 92, ?, ?, ?, 7, 3, 0, 0, '', '', '', 0, 0, 0, 0, 0, 0, "
                "0, 0, '00:00', '00:00', '1', -1, 1, 0, 0, 0)");
        sf1_ = p("insert into SF1 (SF1Id, DocPrefix, DocNo, NewId, OldId, SManId, LocId, UserId, GdnId, CostId, DocId, "
                 "DocDate, PartyId, LinkId, SttsId, SF1Ext) values (?, 'P', ?, 1, 1, 0, 1, -1, 1, 1, 92, ?, ?, 0, '1', '')");
        // The column names mislead: Disc2Rate and Disc2Val receive kRate1 and kRate2, which the
        // program's side sets as stockist and retail rate, and Qty4 receives the purchase rate.
        det_ = p("insert into SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate, BasQty, BasRate, MRPRate, Disc2Rate, "
                 "Disc2Val, ExRate, ExPUnit, RgEntNo, RgPgNo, Qty1, Qty4, PGdnId) values (?, ?, ?, ?, ?, ?, ?, ?, ?, 12, "
                 "?, ?, 0, 0, ?, ?, 0, ?, 1)");
        sf2_ = p("insert into SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty, UnitId, Rate, SF2Ext, BasQty, BasRate, PGdnId, Qty1) "
                 "values (?, ?, ?, ?, ?, ?, ?, '', ?, ?, 1, 0)");
        move_ = p("insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, DocDate, DocPref, "
                  "DocNo, PrdQty, UnitId, PrdRate, BasQty, BasRate, Rate1, Rate2, MRPRate, CostId, UserId, SPId, SPDetId, "
                  "SF1Id, SF2Id) values (?, ?, 1, 1, 1, 1, 92, ?, 'P', ?, ?, ?, ?, ?, ?, ?, ?, 12, 1, -1, ?, ?, ?, ?)");
        f1_ = p("insert into File1 (File1Id, DocPref, DocNo, NewId, OldId, SttsId, SManId, LocId, DocDate, DocTime, DocId, "
                "GrpId, ActId, ActEffect, DocAmt, LinkId, UserId, CostId) values (?, 'P', ?, 1, 1, '1', 0, 1, ?, '00:00', "
                "'92', ?, ?, '2', ?, 0, -1, 1)");
        spF1_ = p("update SP set File1Id = ? where SPId = ?");
        f2_ = p("insert into File2 (File2Id, File1Id, GrpId, ActId, ActEffect, Amt, ACostId) values (?, ?, 7, 3, '1', ?, 1)");
        link_ = p("insert into MdlsDefM (MdlDefMId, MdlId, MdlEntType, MdlFrDate, MdlToDate, MdlFrTrnId, MdlToTrnId, EngnId, "
                  "EngnDat, EngnEntType, EngnFrTrnId, EngnToTrnId) values (?, 20, '1', ?, ?, ?, ?, ?, 'FY042003.MDB', '1', "
                  "?, ?)");
    }

    // Writes one purchase in a single transaction: SP and SF1 first, since the line rows carry
    // their keys, then the lines with their movements, then File1, File2 and the links.
    double Save(const Input& in)
    {
        const std::string date = kDate.toString(Qt::ISODate).toStdString();
        // IMMEDIATE takes the write lock at the start, so no other connection can add a row
        // between reading a Max + 1 key and using it.
        Exec(db_, "BEGIN IMMEDIATE");
        const int docNo = ++no_;
        if (Row(taken_, docNo) != 0)
            Fail("number taken", db_);
        const int group = Row(group_, kSupplier);
        const int spId = Row(maxSp_);
        double net = 0;
        // Ten lines at 10 * 7.5 make 750, the amount that goes into both File1 and File2.
        for (std::size_t i = 0; i < in.lines.size(); ++i)
            net += 10 * kRate;
        detail::Insert(sp_, spId, docNo, date, group, kSupplier);
        const int sf1Id = Row(maxSf1_);
        detail::Insert(sf1_, sf1Id, docNo, date, kSupplier);
        int srNo = 0;
        for (const auto& [prd, k] : in.lines) {
            ++srNo;
            const int unit = Row(unit_, prd);
            const std::string batchNo = detail::Text(BatchNo(prd, k));
            const std::string expiry = detail::Text(Expiry(k));
            const int detId = Row(maxDet_);
            detail::Insert(det_, detId, spId, srNo, prd, 10.0, unit, kRate, 10.0, kRate, kRate1, kRate2, batchNo, expiry,
                           kRate);
            const int sf2Id = Row(maxSf2_);
            detail::Insert(sf2_, sf2Id, sf1Id, srNo, prd, 10.0, unit, kRate, 10.0, kRate);
            // Bound by hand because Row binds at most one integer; called without a number it
            // leaves these three values in place.
            sqlite3_bind_int(batch_, 1, prd);
            sqlite3_bind_text(batch_, 2, batchNo.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(batch_, 3, expiry.c_str(), -1, SQLITE_TRANSIENT);
            const int prdEntId = Row(batch_);
            if (prdEntId == 0)
                Fail("batch missing", db_);
            // The movement carries the keys of all four rows written before it, so it must come
            // after the SPDet and SF2 inserts.
            detail::Insert(move_, Row(maxMove_), prdEntId, date, docNo, 10.0, unit, kRate, 10.0, kRate, kRate1, kRate2,
                           spId, detId, sf1Id, sf2Id);
        }
        const int f1 = Row(maxF1_);
        detail::Insert(f1_, f1, docNo, date, group, kSupplier, net);
        detail::Insert(spF1_, f1, spId);
        detail::Insert(f2_, Row(maxF2_), f1, net);
        detail::Insert(link_, Row(maxLink_), date, date, spId, spId, 1, f1, f1);
        // The second link reads its key after the first is inserted, so it gets the next number.
        // The first points at the File1 row, this one at the SF1 row.
        detail::Insert(link_, Row(maxLink_), date, date, spId, spId, 2, sf1Id, sf1Id);
        Exec(db_, "COMMIT");
        return Received(in);
    }

private:
    // The first column of a query's first row (0 none), the statement reset.
    int Row(sqlite3_stmt* st, int bound = -1)
    {
        // The default of -1 means nothing to bind, so a bound number must be zero or more.
        if (bound >= 0)
            sqlite3_bind_int(st, 1, bound);
        const int v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : 0;
        sqlite3_reset(st);
        return v;
    }

    sqlite3* db_ = nullptr;
    int no_ = 0;
    sqlite3_stmt *maxSp_, *maxSf1_, *maxDet_, *maxSf2_, *maxMove_, *maxF1_, *maxF2_, *maxLink_, *taken_, *group_,
        *unit_, *batch_, *sp_, *sf1_, *det_, *sf2_, *move_, *f1_, *spF1_, *f2_, *link_;
};

} // namespace

int main(int argc, char** argv)
{
    sys::KeepFreedMemory();
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString folder = bench::StartBenchYear(dir, kYearFrom, kYearTo);
    OpenSystemFiles(folder, false);

    const YearFiles empty = BenchYear(folder, 0);
    const auto [program, raw] = SideCopyNames(folder + QStringLiteral("/Y"));
    CopyYear(empty, program);
    CopyYear(empty, raw);
    RawSide rawSide(raw);

    // 10,000 purchases on each side first: the year the timed purchases go into (100 in a
    // check run, where only the two sides' agreement counts).
    std::mt19937 fillProgram(3), fillRaw(3);
    // The environment variable wins over the check run's 100; a value that is not a number reads
    // as 0, and nothing is filled.
    const int fill = qEnvironmentVariableIsSet("TARVELO_BENCH_PURCHASES")
                         ? qEnvironmentVariableIntValue("TARVELO_BENCH_PURCHASES")
                         : bench::CheckRun() ? 100 : 10000;
    // Both generators start from seed 3 and are drawn once a turn, so the two years receive the
    // same purchases under the same numbers.
    for (int i = 0; i < fill; ++i) {
        ProgramSave(program, Draw(fillProgram));
        rawSide.Save(Draw(fillRaw));
    }
    std::printf("%d purchases of %d lines saved on each side before the timing\n", fill, kLinesPerBill);

    bench::SideBySide table(bench::Clock::Cpu);
    table.SetMinTime(1.5);
    // Each side has its own generator, so how often one side is run does not shift the purchases
    // the other draws.
    std::mt19937 programRnd(7), rawRnd(7);
    table.Add("purchase of 10 lines", [&] { return ProgramSave(program, Draw(programRnd)); },
              [&] { return rawSide.Save(Draw(rawRnd)); });
    table.Run(argc, argv);
    return 0;
}
