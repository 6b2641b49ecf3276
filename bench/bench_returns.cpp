// The purchase return beside raw SQLite, in CPU time:
// - the save of a 10-line return (SaveReturn: the number, the dated balance of each batch,
//   SP, SF1, SPDet, SF2, PrdEntDet, File1, File2 and the two links in one BEGIN IMMEDIATE
//   across the year and master files) on a year holding 10,000 such returns, against raw
//   SQLite doing the same reads and inserting the same rows on prepared statements;
// - what one batch may give on a date (lib::BatchAvailableOrThrow) for a batch that goes out
//   on 300 days of a year of 1,000,000 batch rows, against one hand-written running-sum query.
//
// Each side saves into its own copy of the year. The results compared: the lines written, and
// the quantity the batch may give.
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
    sqlite3* db = Open(master);
    Exec(db, "BEGIN");
    Exec(db, "insert into UnitMst (UnitId, UnitName, UnitSName) values (1, 'TAB', 'TAB')");
    Exec(db, "insert into ActMst (ActId, NewId, ActName, ActGrpId) values (41, 1, 'SUPPLIER', 5)");
    for (int p = 1; p <= kProducts; ++p)
        Exec(db, "insert into PrdMst (PrdId, NewId, PrdName, PrdCode, PrdUnit1Id, PrdNoCtrl) values (" +
                     std::to_string(p) + ", 1, 'PRODUCT " + std::to_string(p) + "', 'P" + std::to_string(p) +
                     "', 1, '1')");
    Exec(db, "COMMIT");
    sqlite3_close(db);
}

// The batches with their openings; `rows` more batch rows spread over 1,000 other batches,
// 100 to a document, and batch 1 going out on 300 days.
void Batches(const QString& year, int rows)
{
    sqlite3* db = Open(year);
    Exec(db, "BEGIN");
    for (int p = 1; p <= kProducts; ++p) {
        const std::string id = std::to_string(p);
        Exec(db, "insert into PrdEnt (PrdEntId, NewId, PrdId, RgEntNo, RgPgNo) values (" + id + ", 1, " + id + ", 'B" +
                     id + "', '31/Dec/2013')");
        Exec(db, "insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, SPId, DocDate, "
                 "PrdQty, UnitId, BasQty, BasRate) values (" + id + ", " + id + ", 1, 1, 1, 1, 99, 0, '2010-04-01', "
                 "1000000, 1, 1000000, 6)");
    }
    sqlite3_stmt* sp = Prepare(db, "insert into SP (SPId, DocPref, DocNo, NewId, OldId, DocId, DocDate, UpStk) values "
                                   "(?, 'X', ?, 1, 1, ?, ?, '1')");
    sqlite3_stmt* det = Prepare(db, "insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, "
                                    "SPId, DocDate, PrdQty, UnitId, BasQty, BasRate) values (?, ?, 1, 1, 1, 1, ?, ?, ?, "
                                    "1, 1, 1, 6)");
    int detId = kProducts;
    const int docs = rows / 100;
    for (int d = 1; d <= docs; ++d) {
        const int docId = d % 2 ? 92 : 93;
        const std::string day = QDate(2010, 4, 2).addDays(d % 360).toString(Qt::ISODate).toStdString();
        sqlite3_bind_int(sp, 1, 100000 + d);
        sqlite3_bind_int(sp, 2, d);
        sqlite3_bind_int(sp, 3, docId);
        sqlite3_bind_text(sp, 4, day.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(sp) != SQLITE_DONE)
            Fail("SP", db);
        sqlite3_reset(sp);
        for (int r = 0; r < 100; ++r) {
            // Batch 1 goes out on the first 300 days of issues; the rest fill 1,000 other batches.
            const int batch = (r == 0 && docId == 93 && d <= 600) ? 1 : 1000 + (d * 100 + r) % 1000;
            sqlite3_bind_int(det, 1, ++detId);
            sqlite3_bind_int(det, 2, batch);
            sqlite3_bind_int(det, 3, docId);
            sqlite3_bind_int(det, 4, 100000 + d);
            sqlite3_bind_text(det, 5, day.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(det) != SQLITE_DONE)
                Fail("PrdEntDet", db);
            sqlite3_reset(det);
        }
    }
    sqlite3_finalize(sp);
    sqlite3_finalize(det);
    Exec(db, "COMMIT");
    sqlite3_close(db);
}

entries::ReturnDoc Return()
{
    entries::ReturnDoc d;
    d.kind = &entries::PurchaseReturnKind();
    entries::SalesHeader& h = d.bill.header;
    h.docId = d.kind->docId;
    h.docPref = QStringLiteral("PR");
    h.docNo = 1;
    h.docDate = kReturnDate;
    h.dueDate = kReturnDate;
    h.cash = false;
    h.partyId = kSupplier;
    h.gdnId = 1;
    h.costId = 1;
    for (int p = 1; p <= kLines; ++p) {
        entries::SalesLine l;
        l.prdId = p;
        l.prdName = QStringLiteral("PRODUCT %1").arg(p);
        l.noCtrl = QStringLiteral("1");
        l.unitId = 1;
        l.qty = 1;
        l.rate = l.actRate = 6;
        l.amount = l.totAmt = 6;
        l.batch = QStringLiteral("B%1").arg(p);
        l.expiry = QStringLiteral("31/Dec/2013");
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

const char* const kAvailable =
    "With Moves as (Select case when d.DocId = 99 then '' else substr(d.DocDate, 1, 10) end as Day, Sum(case when "
    "d.DocId = 99 then d.BasQty when d.DocId in (92,94,96,101,117,119,192) and (SP.UpStk = '1' or d.DocId in "
    "(100,101)) then d.BasQty when d.DocId in (93,95,97,100,118,120,191,210) and (SP.UpStk = '1' or d.DocId in "
    "(100,101)) then -d.BasQty else 0 end) as Net, Max(case when d.DocId in (93,95,97,100,118,120,191,210) and "
    "(SP.UpStk = '1' or d.DocId in (100,101)) then 1 else 0 end) as Issued from PrdEntDet d left join SP on SP.SPId "
    "= d.SPId where d.PrdEntId = ? and d.NewId = 1 and d.OldId = 1 and d.GdnId = 1 and d.LocId = 1 and not "
    "(d.SPId = ? and d.DocId = 97) group by 1), Closing as (Select Day, Issued, Sum(Net) over (order by Day rows "
    "unbounded preceding) as Bal from Moves) Select Min(Bal) from (Select coalesce((Select Bal from Closing where "
    "Day < ? order by Day desc limit 1), 0) as Bal union all Select Bal from Closing where Day >= ? and Issued = 1)";

// Raw SQLite: the save's reads and writes on prepared statements.
class Raw {
public:
    Raw(const QString& year, const QString& master)
    {
        db_ = OpenRawYear(year, master);
        next_ = std::make_unique<NextKeys>(db_);
        taken_ = Prepare(db_, "Select SPId from SP where NewId = 1 and OldId = 1 and DocId = 97 and "
                              "UPPER(TRIM(DocPref)) = 'PR' and DocNo = ?");
        maxNo_ = Prepare(db_, "Select Max(DocNo) from SP where NewId = 1 and OldId = 1 and DocId = 97 and "
                              "UPPER(TRIM(DocPref)) = 'PR'");
        grp_ = Prepare(db_, "Select ActGrpId from Mst.ActMst where ActId = ?");
        unit_ = Prepare(db_, "Select PrdUnit1Id from Mst.PrdMst where PrdId = ?");
        batch_ = Prepare(db_, "Select PrdEntId from PrdEnt where PrdId = ? and NewId = 1 and UPPER(TRIM(RgEntNo)) = ? "
                              "and RgPgNo = ?");
        avail_ = Prepare(db_, kAvailable);
        rate_ = Prepare(db_, "Select Rate1, Rate2 from PrdEntDet where PrdEntId = ? and NewId = 1 and OldId = 1 and "
                             "DocId in (92,94,96,99,101,117,119,192) and DocDate < ? order by DocDate desc limit 1");
        sp_ = Prepare(db_, "insert into SP (SPId, DocPref, DocNo, NewId, OldId, SttsId, LocId, GdnId, SManId, DocId, "
                           "DocDate, Grp1Id, Act1Id, Grp2Id, Act2Id, CNTId, DueDays, BillDate, DiscRate, DiscVal, "
                           "STaxRate, STaxVal, RoundUp, IssDate, IssTime, RemvDate, RemvTime, DocRmk, UpStk, UserId, "
                           "CostId, LinkId, DCGRN, File1Id) values (?, 'PR', ?, 1, 1, '1', 1, 1, 0, 97, '2010-10-01', "
                           "?, 41, 7, 3, 41, 0, '2010-10-01', 0, 0, 0, 0, 0, '2010-10-01', '00:00', '2010-10-01', "
                           "'00:00', '', '1', -1, 1, 0, 0, 0)");
        sf1_ = Prepare(db_, "insert into SF1 (SF1Id, DocPrefix, DocNo, NewId, OldId, SManId, LocId, UserId, GdnId, CostId, "
                            "DocId, DocDate, PartyId, LinkId, SttsId, SF1Ext) values (?, 'PR', ?, 1, 1, 0, 1, -1, 1, 1, "
                            "97, '2010-10-01', 41, 0, '1', '')");
        det_ = Prepare(db_, "insert into SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate, BasQty, BasRate, MRPRate, "
                            "Disc1Rate, Disc1Val, ExRate, ExPUnit, RgEntNo, RgPgNo, PrdExt5, Qty1, Qty4, PGdnId) values "
                            "(?, ?, ?, ?, 1, 1, 6, 1, 6, 0, 0, 0, 0, 0, ?, '31/Dec/2013', '', 0, 6, 1)");
        sf2_ = Prepare(db_, "insert into SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty, UnitId, Rate, SF2Ext, BasQty, BasRate, "
                            "PGdnId, Qty1) values (?, ?, ?, ?, 1, 1, 6, '', 1, 6, 1, 0)");
        move_ = Prepare(db_, "insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, DocDate, "
                             "DocPref, DocNo, PrdQty, UnitId, PrdRate, BasQty, BasRate, Rate1, Rate2, MRPRate, CostId, "
                             "UserId, Ext, SPId, SPDetId, SF1Id, SF2Id) values (?, ?, 1, 1, 1, 1, 97, '2010-10-01', "
                             "'PR', ?, 1, 1, 6, 1, 6, ?, ?, 0, 1, -1, '', ?, ?, ?, ?)");
        f1_ = Prepare(db_, "insert into File1 (File1Id, DocPref, DocNo, NewId, OldId, SttsId, SManId, LocId, DocDate, "
                           "DocTime, DocId, GrpId, ActId, ActEffect, DocAmt, DocRmk, ChqNo, ChqDate, DrawnBank, LnId, "
                           "LinkId, UserId, CostId, File1Ext) values (?, 'PR', ?, 1, 1, '1', 0, 1, '2010-10-01', '00:00', "
                           "'97', ?, 41, '1', 60, '', '', '2010-10-01', 0, 0, 0, -1, 1, '')");
        spF1_ = Prepare(db_, "update SP set File1Id = ? where SPId = ?");
        f2_ = Prepare(db_, "insert into File2 (File2Id, File1Id, GrpId, ActId, ActEffect, Amt, ChqNo, ChqDate, DrawnBank, "
                           "DocRmk, File2Ext, ACostId) values (?, ?, 7, 3, '2', 60, '', '2010-10-01', 0, '', '', 1)");
        link_ = Prepare(db_, "insert into MdlsDefM (MdlDefMId, MdlId, MdlEntType, MdlFrDate, MdlToDate, MdlFrTrnId, "
                             "MdlToTrnId, EngnId, EngnDat, EngnEntType, EngnFrTrnId, EngnToTrnId) values (?, 20, '1', "
                             "'2010-10-01', '2010-10-01', ?, ?, ?, 'FY042003.MDB', '1', ?, ?)");
    }
    ~Raw()
    {
        next_.reset();
        for (sqlite3_stmt* s : {taken_, maxNo_, grp_, unit_, batch_, avail_, rate_, sp_, sf1_, det_, sf2_, move_, f1_,
                                spF1_, f2_, link_})
            sqlite3_finalize(s);
        sqlite3_close(db_);
    }

    double Save()
    {
        Exec(db_, "BEGIN IMMEDIATE");
        sqlite3_bind_int(taken_, 1, 1);
        int docNo = 1;
        if (sqlite3_step(taken_) == SQLITE_ROW)
            docNo = StepInt(maxNo_) + 1;
        sqlite3_reset(taken_);
        for (int p = 1; p <= kLines; ++p) {
            sqlite3_bind_int(avail_, 1, p);
            sqlite3_bind_int(avail_, 2, -1);
            sqlite3_bind_text(avail_, 3, "2010-10-02", -1, SQLITE_STATIC);
            sqlite3_bind_text(avail_, 4, "2010-10-02", -1, SQLITE_STATIC);
            if (StepDouble(avail_) < 1)
                Fail("balance", db_);
        }
        sqlite3_bind_int(grp_, 1, kSupplier);
        const int grp = StepInt(grp_);
        const int spId = Next("SP");
        BindInts(sp_, {spId, docNo, grp});
        StepDone(sp_);
        const int sf1Id = Next("SF1");
        BindInts(sf1_, {sf1Id, docNo});
        StepDone(sf1_);
        for (int p = 1; p <= kLines; ++p) {
            sqlite3_bind_int(unit_, 1, p);
            StepInt(unit_);
            const std::string b = "B" + std::to_string(p);
            sqlite3_bind_int(batch_, 1, p);
            sqlite3_bind_text(batch_, 2, b.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(batch_, 3, "31/Dec/2013", -1, SQLITE_STATIC);
            const int prdEntId = StepInt(batch_);
            const int detId = Next("SPDet");
            BindInts(det_, {detId, spId, p, p});
            sqlite3_bind_text(det_, 5, b.c_str(), -1, SQLITE_TRANSIENT);
            StepDone(det_);
            const int sf2Id = Next("SF2");
            BindInts(sf2_, {sf2Id, sf1Id, p, p});
            StepDone(sf2_);
            double rates[2] = {0, 0};
            for (double& r : rates) {
                sqlite3_bind_int(rate_, 1, prdEntId);
                sqlite3_bind_text(rate_, 2, "2010-10-02", -1, SQLITE_STATIC);
                r = StepDouble(rate_);
            }
            const int moveId = Next("PrdEntDet");
            BindInts(move_, {moveId, prdEntId, docNo});
            sqlite3_bind_double(move_, 4, rates[0]);
            sqlite3_bind_double(move_, 5, rates[1]);
            BindInts(move_, {spId, detId, sf1Id, sf2Id}, 6);
            StepDone(move_);
        }
        const int file1Id = Next("File1");
        BindInts(f1_, {file1Id, docNo, grp});
        StepDone(f1_);
        BindInts(spF1_, {file1Id, spId});
        StepDone(spF1_);
        BindInts(f2_, {Next("File2"), file1Id});
        StepDone(f2_);
        BindInts(link_, {Next("MdlsDefM"), spId, spId, 1, file1Id, file1Id});
        StepDone(link_);
        BindInts(link_, {Next("MdlsDefM"), spId, spId, 2, sf1Id, sf1Id});
        StepDone(link_);
        Exec(db_, "COMMIT");
        return kLines;
    }

    // The fill of a year: no wait for the disk at each commit.
    void NoSync() { Exec(db_, "PRAGMA synchronous = OFF"); }

    double Available()
    {
        sqlite3_bind_int(avail_, 1, 1);
        sqlite3_bind_int(avail_, 2, -1);
        sqlite3_bind_text(avail_, 3, "2010-04-03", -1, SQLITE_STATIC);
        sqlite3_bind_text(avail_, 4, "2010-04-03", -1, SQLITE_STATIC);
        return StepDouble(avail_);
    }

private:
    int Next(const std::string& table) { return (*next_)(table); }

    sqlite3* db_ = nullptr;
    std::unique_ptr<NextKeys> next_;
    sqlite3_stmt *taken_, *maxNo_, *grp_, *unit_, *batch_, *avail_, *rate_, *sp_, *sf1_, *det_, *sf2_, *move_, *f1_,
        *spF1_, *f2_, *link_;
};

} // namespace

int main(int argc, char** argv)
{
    sys::KeepFreedMemory();
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString folder = bench::StartBenchYear(dir, QDate(2010, 4, 1), QDate(2011, 3, 31));
    lib::AppState& s = App::state();

    struct Files {
        QString year, master, rawYear, rawMaster;
    };
    auto make = [&](const char* label, int rows) {
        const QString base = folder + QStringLiteral("/R") + QString::fromLatin1(label);
        Files f{base + QStringLiteral("P.sdb"), base + QStringLiteral("PM.sdb"), base + QStringLiteral("R.sdb"),
                base + QStringLiteral("RM.sdb")};
        CopyTemplate(folder, QStringLiteral("QNDATF.MDB"), f.year);
        CopyTemplate(folder, QStringLiteral("QNDATM1.MDB"), f.master);
        Masters(f.master);
        Batches(f.year, rows);
        return f;
    };
    const entries::SalesOptions options = Options();
    // The return year: 10,000 returns of 10 lines, written by the raw side's save without
    // waiting for the disk, then copied for each side.
    const Files returns = make("Ret", 0);
    {
        Raw fill(returns.year, returns.master);
        fill.NoSync();
        for (int i = 0; i < 10000; ++i)
            fill.Save();
    }
    QFile::copy(returns.year, returns.rawYear);
    QFile::copy(returns.master, returns.rawMaster);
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
    const Files rows = make("Rows", 1000000);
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
