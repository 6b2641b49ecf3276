// The purchase return beside raw SQLite, in CPU time:
// - the save of a 10-line return (SaveReturn: the number, the dated balance of each batch,
//   SP, SF1, SPDet, SF2, PrdEntDet, File1, File2 and the two links in one BEGIN IMMEDIATE
//   across the year and master files) on a year holding 10,000 such returns, against raw
//   SQLite doing the same reads and inserting the same rows on prepared statements;
// - what one batch may give on a date (lib::BatchAvailableOrThrow) for a batch that goes out
//   on 300 days of a year of 1,000,000 batch rows, against one hand-written query on the
//   batch's kept balance (AvailableSql of BatchDocs.h: BatchBal's Qty less the later days'
//   movements, then the running sum over the later days with an issue), as the save's reads.
//
// Each side saves into its own copy of the year. The results compared: the lines written, and
// the quantity the batch may give.
#include "BatchDocs.h"
#include "BenchFolder.h"
#include "RawSqlite.h"
#include "SideBySide.h"

#include "entries/returns/ReturnSave.h"
#include "lib/AppState.h"
#include "lib/BatchQty.h"
#include "platform/sys/Allocator.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <sqlite3.h>
#include <string>

namespace {

using namespace bench;

constexpr int kProducts = 10;     // product p has batch p, stocked by a big opening
constexpr int kSupplier = 41;
constexpr int kLines = 10;
const QDate kReturnDate(2010, 10, 1);

void Masters(const QString& master)
{
    WriteBatchMasters(master, {"TAB", kSupplier, "SUPPLIER", 5, kProducts});
}

// The batches with their openings; `rows` more batch rows spread over 1,000 other batches,
// 100 to a document, and batch 1 going out on 300 days.
void Batches(const QString& year, int rows)
{
    WriteBatchYear(
        year, kProducts, {}, rows,
        [](int d, int r, int docId) {
            // Batch 1 goes out on the first 300 days of issues; the rest fill 1,000 other batches.
            return OtherMove{(r == 0 && docId == 93 && d <= 600) ? 1 : 1000 + (d * 100 + r) % 1000, 1};
        },
        std::nullopt);
}

entries::ReturnDoc Return()
{
    entries::ReturnDoc d;
    d.kind = &entries::PurchaseReturnKind();
    BatchDocHeader(d.bill.header, d.kind->docId, "PR", kReturnDate, kSupplier);
    for (int p = 1; p <= kLines; ++p) {
        auto l = BatchDocLine<entries::SalesLine>(p);
        l.rate = l.actRate = 6;
        l.amount = l.totAmt = 6;
        l.prdEntId = p;
        d.bill.lines.push_back(l);
    }
    d.bill.footer.gross = d.bill.footer.net = d.bill.footer.rndNet = 6.0 * kLines;
    return d;
}

entries::SalesOptions Options()
{
    entries::SalesOptions o;
    o.iTaxPos = 2;
    o.iMRPRate = 2;
    return o;
}

// Raw SQLite: the save's reads and writes on prepared statements.
class Raw : public RawBatchDoc {
public:
    Raw(const QString& year, const QString& master) : RawBatchDoc(year, master, 97, "PR", kSupplier)
    {
        sp_ = Add("insert into SP (SPId, DocPref, DocNo, NewId, OldId, SttsId, LocId, GdnId, SManId, DocId, DocDate, "
                  "Grp1Id, Act1Id, Grp2Id, Act2Id, CNTId, DueDays, BillDate, DiscRate, DiscVal, STaxRate, STaxVal, "
                  "RoundUp, IssDate, IssTime, RemvDate, RemvTime, DocRmk, UpStk, UserId, CostId, LinkId, DCGRN, "
                  "File1Id) values (?, 'PR', ?, 1, 1, '1', 1, 1, 0, 97, '2010-10-01', ?, 41, 7, 3, 41, 0, "
                  "'2010-10-01', 0, 0, 0, 0, 0, '2010-10-01', '00:00', '2010-10-01', '00:00', '', '1', -1, 1, 0, 0, "
                  "0)");
        det_ = Add("insert into SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate, BasQty, BasRate, MRPRate, "
                   "Disc1Rate, Disc1Val, ExRate, ExPUnit, RgEntNo, RgPgNo, PrdExt5, Qty1, Qty4, PGdnId) values (?, ?, "
                   "?, ?, 1, 1, 6, 1, 6, 0, 0, 0, 0, 0, ?, '31/Dec/2013', '', 0, 6, 1)");
        spF1_ = Add("update SP set File1Id = ? where SPId = ?");
        f2_ = Add("insert into File2 (File2Id, File1Id, GrpId, ActId, ActEffect, Amt, ChqNo, ChqDate, DrawnBank, "
                  "DocRmk, File2Ext, ACostId) values (?, ?, 7, 3, '2', 60, '', '2010-10-01', 0, '', '', 1)");
    }

    double Save()
    {
        Exec(db_, "BEGIN IMMEDIATE");
        const int docNo = DocNo();
        for (int p = 1; p <= kLines; ++p)
            if (RawBatchDoc::Available(p, -1, "2010-10-02") < 1)
                Fail("balance", db_);
        const int grp = Group(kSupplier);
        const int spId = Next("SP");
        BindInts(sp_, {spId, docNo, grp});
        StepDone(sp_);
        const int sf1Id = StockVoucher(docNo);
        for (int p = 1; p <= kLines; ++p) {
            const int prdEntId = LineBatch(p);
            LineRows(det_, spId, sf1Id, docNo, p, prdEntId, true);
        }
        const int file1Id = Voucher(docNo, grp);
        BindInts(spF1_, {file1Id, spId});
        StepDone(spF1_);
        BindInts(f2_, {Next("File2"), file1Id});
        StepDone(f2_);
        Links(spId, file1Id, sf1Id);
        Exec(db_, "COMMIT");
        return kLines;
    }

    // What batch 1 may give from 3/Apr/2010 on.
    double Available() { return RawBatchDoc::Available(1, -1, "2010-04-03"); }

private:
    sqlite3_stmt *sp_, *det_, *spF1_, *f2_;
};

} // namespace

int main(int argc, char** argv)
{
    sys::KeepFreedMemory();
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString folder = bench::StartBenchYear(dir, QDate(2010, 4, 1), QDate(2011, 3, 31));
    lib::AppState& s = App::state();

    auto make = [&](const char* label, int rows) {
        const SideFiles f = TemplateSideFiles(folder, folder + QStringLiteral("/R") + QString::fromLatin1(label));
        Masters(f.master);
        Batches(f.year, rows);
        return f;
    };
    const entries::SalesOptions options = Options();
    // The return year: 10,000 returns of 10 lines (a check run: 500), written by the raw side's
    // save without waiting for the disk, then copied for each side.
    const SideFiles returns = make("Ret", 0);
    {
        Raw fill(returns.year, returns.master);
        fill.NoSync();
        for (int i = 0; i < (bench::CheckRun() ? 500 : 10000); ++i)
            fill.Save();
    }
    CopyToRaw(returns);
    s.cnYear.Open(returns.year);
    s.cnMaster.Open(returns.master);
    s.strYearPath = returns.year;
    s.strMasterPath = returns.master;
    const entries::ReturnDoc doc = Return();
    auto layerSave = [&] {
        entries::ReturnDoc d = doc;
        const auto saved = entries::SaveReturn(d, {}, options);
        if (!saved) {
            std::fprintf(stderr, "%s\n", saved.refusal().text.toStdString().c_str());
            std::exit(1);
        }
        return double(kLines);
    };

    // The availability year: 1,000,000 batch rows.
    const SideFiles rows = make("Rows", bench::CheckRun() ? 100000 : 1000000);
    db::Connection rowsYear;
    rowsYear.Open(rows.year);
    auto layerAvailable = [&] {
        return lib::BatchAvailableOrThrow(rowsYear, 1, 1, 1, QDate(2010, 4, 2), 1, 1, 0, entries::kDocPurchaseReturn);
    };
    Raw raw(returns.rawYear, returns.rawMaster);
    Raw rawRows(rows.year, rows.master);

    bench::SideBySide table(bench::Clock::Cpu);
    table.Add("10-line return, 10k-return year", layerSave, [&] { return raw.Save(); });
    table.Add("batch availability, 1M rows", layerAvailable, [&] { return rawRows.Available(); });
    const auto medians = table.Run(argc, argv);
    std::printf("return save, layer / raw SQLite: %.2f\n", medians.at("10-line return, 10k-return year").ratio);
    std::printf("batch availability, layer / raw SQLite: %.2f\n", medians.at("batch availability, 1M rows").ratio);
    s.CloseAll();
    return 0;
}
