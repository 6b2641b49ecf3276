// The sales with a sales account in the header (120) beside raw SQLite, in CPU time:
// - the save of a 10-line bill of a party that keeps no bill-wise items (SaveSalesAcct: the
//   number, each line's batch by number and expiry, its dated availability and batch rates,
//   SP, SF1, SPDet, SF2, PrdEntDet, File1, File2 and the two links in one BEGIN IMMEDIATE
//   across the year and master files) on a year holding 10,000 such bills, against raw SQLite
//   doing the same reads (each batch's availability from its kept balance less the movements
//   from the day after the bill's on, as the program asks it: AvailableSql of BatchDocs.h) and
//   inserting the same rows on prepared statements;
// - the batch list of "Quantity of Selected Product" (ListBatches) for a product with 200
//   batches on a year of 1,000,000 batch rows, against the batches' kept balances read
//   (kBalances).
//
// Each side saves into its own copy of the year. The results compared: the lines written, and
// the sum of the balances listed.
#include "BatchDocs.h"
#include "BenchFolder.h"
#include "RawSqlite.h"
#include "SideBySide.h"

#include "entries/document/BatchChoice.h"
#include "entries/salesacct/SalesAcctSave.h"
#include "lib/AppState.h"
#include "platform/sys/Allocator.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <string>

namespace {

using namespace bench;

constexpr int kProducts = 10;      // product p has batch p, stocked by a big opening
constexpr int kListed = 11;        // the product of the batch list: batches 1001 .. 1200
constexpr int kListedBatches = 200;
constexpr int kParty = 41;         // in the cash group: no bill-wise items
constexpr int kLines = 10;
const QDate kBillDate(2010, 10, 1);

void Masters(const QString& master)
{
    WriteBatchMasters(master, {"STRIP", kParty, "WALK IN", 2, kListed});
}

// The batches with their openings; `rows` more batch rows, 100 to a document, 4 of each on the
// listed product's batches and the rest over 1,000 batches of no product listed.
void Batches(const QString& year, int rows)
{
    std::vector<std::pair<int, int>> listed;
    for (int b = 1; b <= kListedBatches; ++b)
        listed.emplace_back(1000 + b, kListed);
    WriteBatchYear(
        year, kProducts, listed, rows,
        [](int d, int r, int docId) {
            return OtherMove{r < 4 ? 1001 + (d * 4 + r) % kListedBatches : 5000 + (d * 100 + r) % 1000,
                             docId == 92 ? 5.0 : 1.0};
        },
        12);
}

entries::SalesAcctDoc Bill()
{
    entries::SalesAcctDoc d;
    d.docId = entries::kDocSalesAcctHeader;
    BatchDocHeader(d.header, d.docId, "SA", kBillDate, kParty);
    d.salesActId = 2;
    for (int p = 1; p <= kLines; ++p) {
        auto l = BatchDocLine<entries::SalesAcctLine>(p);
        l.rate = 6;
        entries::RecalcLine(l);
        d.lines.push_back(l);
    }
    entries::CalcTotal(d);
    return d;
}

// The closing balance of every batch of a product at the year's end, read where the program
// reads it: each batch's kept balance (BatchBal), less its movements dated after the year only
// when the file holds any (asked once for the statement, on the index of type and date, as the
// program asks before it trusts the kept balances):
//   SELECT e.PrdEntId, b.Qty - CASE WHEN EXISTS (SELECT 1 FROM PrdEntDet WHERE DocId IN (<in>,
//   <out>) AND DocDate >= '2011-04-01') THEN <the batch's later net> ELSE 0 END FROM PrdEnt e
//   JOIN BatchBal b ON b.PrdEntId = e.PrdEntId AND <godown 1, location 1> WHERE e.PrdId = ?
const char* const kBalances =
    "Select e.PrdEntId, b.Qty - case when exists (Select 1 from PrdEntDet where DocId in (92,94,96,101,117,119,192,"
    "93,95,97,100,118,120,191,210) and DocDate >= '2011-04-01') then coalesce((Select Sum(case when d.DocId in "
    "(92,94,96,101,117,119,192) then d.BasQty when d.DocId in (93,95,97,100,118,120,191,210) then -d.BasQty else 0 "
    "end) from PrdEntDet d left join SP on SP.SPId = d.SPId where d.PrdEntId = e.PrdEntId and d.NewId = 1 and "
    "d.OldId = 1 and d.GdnId = 1 and d.LocId = 1 and d.DocDate >= '2011-04-01' and d.DocId <> 99 and (SP.UpStk = "
    "'1' or d.DocId in (100,101))), 0) else 0 end from PrdEnt e join BatchBal b on b.PrdEntId = e.PrdEntId and "
    "b.NewId = 1 and b.OldId = 1 and b.GdnId = 1 and b.LocId = 1 where e.PrdId = ?";

// Raw SQLite: the save's reads and writes on prepared statements.
class Raw : public RawBatchDoc {
public:
    Raw(const QString& year, const QString& master) : RawBatchDoc(year, master, 120, "SA", kParty)
    {
        balances_ = Add(kBalances);
        sp_ = Add("insert into SP (SPId, DocPref, DocNo, NewId, OldId, SttsId, LocId, GdnId, SManId, DocId, DocDate, "
                  "Grp1Id, Act1Id, Grp2Id, Act2Id, CNTId, DueDays, BillDate, DiscRate, DiscVal, STaxRate, STaxVal, "
                  "IssDate, IssTime, RemvDate, RemvTime, DocRmk, UpStk, UserId, CostId, LinkId, DCGRN, File1Id) values "
                  "(?, 'SA', ?, 1, 1, '1', 1, 1, 0, 120, '2010-10-01', ?, 41, 6, 2, 0, 0, '2010-10-01', 0, 0, 0, 0, "
                  "'2010-10-01', '00:00', '2010-10-01', '00:00', '', '1', -1, 1, 0, 0, 0)");
        det_ = Add("insert into SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate, BasQty, BasRate, MRPRate, "
                   "Disc1Rate, Disc1Val, ExRate, ExPUnit, RgEntNo, RgPgNo, PrdExt3, PGdnId) values (?, ?, ?, ?, 1, 1, "
                   "6, 1, 6, 0, 0, 0, 0, 0, ?, '31/Dec/2013', '', 1)");
        spF1_ = Add("update SP set File1Id = 0 where SPId = ?");
        f2_ = Add("insert into File2 (File2Id, File1Id, GrpId, ActId, ActEffect, Amt, ChqNo, ChqDate, DrawnBank, "
                  "DocRmk, File2Ext, ACostId) values (?, ?, ?, 2, '2', 60, '', '2010-10-01', 0, '', '', 1)");
    }

    // checks: the reads of the save (its batches' availability and rates); off while a year is
    // filled.
    double Save(bool checks = true)
    {
        Exec(db_, "BEGIN IMMEDIATE");
        const int docNo = DocNo();
        const int grp = Group(kParty);
        std::vector<int> batches;
        for (int p = 1; p <= kLines; ++p)
            batches.push_back(LineBatch(p));
        for (int prdEntId : batches) {
            if (!checks)
                break;
            if (Available(prdEntId, -1, "2010-10-02") < 1)
                Fail("balance", db_);
        }
        const int spId = Next("SP");
        BindInts(sp_, {spId, docNo, grp});
        StepDone(sp_);
        const int sf1Id = StockVoucher(docNo);
        for (int p = 1; p <= kLines; ++p)
            LineRows(det_, spId, sf1Id, docNo, p, batches[size_t(p - 1)], checks);
        const int file1Id = Voucher(docNo, grp);
        BindInts(spF1_, {spId});
        StepDone(spF1_);
        const int salesGrp = Group(2);
        BindInts(f2_, {Next("File2"), file1Id, salesGrp});
        StepDone(f2_);
        Links(spId, file1Id, sf1Id);
        Exec(db_, "COMMIT");
        return kLines;
    }

    // The sum of the positive balances of the listed product's batches.
    double Listed()
    {
        sqlite3_bind_int(balances_, 1, kListed);
        double sum = 0;
        while (sqlite3_step(balances_) == SQLITE_ROW) {
            const double b = sqlite3_column_double(balances_, 1);
            if (b > 0)
                sum += b;
        }
        sqlite3_reset(balances_);
        return sum;
    }

private:
    sqlite3_stmt *balances_, *sp_, *det_, *spF1_, *f2_;
};

} // namespace

int main(int argc, char** argv)
{
    sys::KeepFreedMemory();
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString folder = bench::StartBenchYear(dir, QDate(2010, 4, 1), QDate(2011, 3, 31));
    lib::AppState& s = App::state();
    s.cnSystem.Open(folder + QStringLiteral("/QNSYSDB.MDB"));   // the list reads the company's party type

    auto make = [&](const char* label, int rows) {
        const SideFiles f = TemplateSideFiles(folder, folder + QStringLiteral("/S") + QString::fromLatin1(label));
        Masters(f.master);
        Batches(f.year, rows);
        return f;
    };
    // The bill year: 10,000 bills of 10 lines (a check run: 1,000), written by the raw side's
    // save without waiting for the disk, then copied for each side.
    const SideFiles bills = make("Bills", 0);
    {
        Raw fill(bills.year, bills.master);
        fill.NoSync();
        for (int i = 0; i < (bench::CheckRun() ? 1000 : 10000); ++i)
            fill.Save(false);
    }
    CopyToRaw(bills);
    // Each pair runs on its own year: the open company's files are switched before its runs.
    const auto openYear = [&](const SideFiles& f) {
        if (s.strYearPath == f.year)
            return;
        s.cnYear.Close();
        s.cnMaster.Close();
        s.cnYear.Open(f.year);
        s.cnMaster.Open(f.master);
        s.strYearPath = f.year;
        s.strMasterPath = f.master;
    };
    const entries::SalesAcctDoc doc = Bill();
    auto layerSave = [&] {
        entries::SalesAcctDoc d = doc;
        const auto saved = entries::SaveSalesAcct(d, {});
        if (!saved) {
            std::fprintf(stderr, "%s\n", saved.refusal().text.toStdString().c_str());
            std::exit(1);
        }
        return double(kLines);
    };
    Raw raw(bills.rawYear, bills.rawMaster);

    // The list year: 1,000,000 batch rows, 40,000 of them on the listed product's batches.
    const SideFiles rows = make("Rows", bench::CheckRun() ? 100000 : 1000000);
    Raw rawRows(rows.year, rows.master);
    auto layerList = [&] {
        entries::LineErrors errors;
        const entries::BatchQuery q{kListed, s.dtYrToDt, 0, 1, 1, 1, 1, 0, 0, s.dtYrToDt};
        const entries::BatchListing listing = entries::ListBatches(q, errors);
        if (!errors.empty() || int(listing.rows.size()) != kListedBatches) {
            std::fprintf(stderr, "the list gave %d batches\n", int(listing.rows.size()));
            std::exit(1);
        }
        double sum = 0;
        for (const entries::BatchRow& r : listing.rows)
            sum += r.balance;
        return sum;
    };
    bench::SideBySide table(bench::Clock::Cpu);
    table.Add("10-line bill 120, 10k-bill year", layerSave, [&] { return raw.Save(); }, 0, [&] { openYear(bills); });
    table.Add("batch list, 200 batches, 1M rows", layerList, [&] { return rawRows.Listed(); }, 0.01,
              [&] { openYear(rows); });
    const auto medians = table.Run(argc, argv);
    std::printf("bill 120 save, layer / raw SQLite: %.2f\n", medians.at("10-line bill 120, 10k-bill year").ratio);
    const bench::Medians& list = medians.at("batch list, 200 batches, 1M rows");
    std::printf("batch list: %.1f ms (raw %.1f ms)\n", list.layer / 1000.0, list.raw / 1000.0);
    s.CloseAll();
    return 0;
}
