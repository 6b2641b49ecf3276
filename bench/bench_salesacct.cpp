// The sales with a sales account in the header (120) beside raw SQLite, in CPU time:
// - the save of a 10-line bill of a party that keeps no bill-wise items (SaveSalesAcct: the
//   number, each line's batch by number and expiry, its dated availability and batch rates,
//   SP, SF1, SPDet, SF2, PrdEntDet, File1, File2 and the two links in one BEGIN IMMEDIATE
//   across the year and master files) on a year holding 10,000 such bills, against raw SQLite
//   doing the same reads and inserting the same rows on prepared statements;
// - the batch list of "Quantity of Selected Product" (ListBatches) for a product with 200
//   batches on a year of 1,000,000 batch rows, against one grouped balance query.
//
// Each side saves into its own copy of the year. The results compared: the lines written, and
// the sum of the balances listed.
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
    sqlite3* db = Open(master);
    Exec(db, "BEGIN");
    Exec(db, "insert into UnitMst (UnitId, UnitName, UnitSName) values (1, 'STRIP', 'STRIP')");
    Exec(db, "insert into ActMst (ActId, NewId, ActName, ActGrpId) values (41, 1, 'WALK IN', 2)");
    for (int p = 1; p <= kListed; ++p)
        Exec(db, "insert into PrdMst (PrdId, NewId, PrdName, PrdCode, PrdUnit1Id, PrdNoCtrl) values (" +
                     std::to_string(p) + ", 1, 'PRODUCT " + std::to_string(p) + "', 'P" + std::to_string(p) +
                     "', 1, '1')");
    Exec(db, "COMMIT");
    sqlite3_close(db);
}

// The batches with their openings; `rows` more batch rows, 100 to a document, 4 of each on the
// listed product's batches and the rest over 1,000 batches of no product listed.
void Batches(const QString& year, int rows)
{
    sqlite3* db = Open(year);
    const auto indexes = DropIndexes(db, "'PrdEntDet', 'SP'");
    Exec(db, "BEGIN");
    sqlite3_stmt* batch = Prepare(db, "insert into PrdEnt (PrdEntId, NewId, PrdId, RgEntNo, RgPgNo) values (?, 1, ?, "
                                      "?, '31/Dec/2013')");
    sqlite3_stmt* det = Prepare(db, "insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, "
                                    "SPId, DocDate, PrdQty, UnitId, BasQty, BasRate, MRPRate) values (?, ?, 1, 1, 1, 1, ?, "
                                    "?, ?, ?, 1, ?, 6, 12)");
    int detId = 0;
    const auto move = [&](int prdEntId, int docId, int spId, const std::string& day, double qty) {
        sqlite3_bind_int(det, 1, ++detId);
        sqlite3_bind_int(det, 2, prdEntId);
        sqlite3_bind_int(det, 3, docId);
        sqlite3_bind_int(det, 4, spId);
        sqlite3_bind_text(det, 5, day.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(det, 6, qty);
        sqlite3_bind_double(det, 7, qty);
        if (sqlite3_step(det) != SQLITE_DONE)
            Fail("PrdEntDet", db);
        sqlite3_reset(det);
    };
    const auto addBatch = [&](int id, int prdId) {
        const std::string no = "B" + std::to_string(id);
        sqlite3_bind_int(batch, 1, id);
        sqlite3_bind_int(batch, 2, prdId);
        sqlite3_bind_text(batch, 3, no.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(batch) != SQLITE_DONE)
            Fail("PrdEnt", db);
        sqlite3_reset(batch);
        move(id, 99, 0, "2010-04-01", 1000000);
    };
    for (int p = 1; p <= kProducts; ++p)
        addBatch(p, p);
    for (int b = 1; b <= kListedBatches; ++b)
        addBatch(1000 + b, kListed);
    sqlite3_stmt* sp = Prepare(db, "insert into SP (SPId, DocPref, DocNo, NewId, OldId, DocId, DocDate, UpStk) values "
                                   "(?, 'X', ?, 1, 1, ?, ?, '1')");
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
            const int prdEntId = r < 4 ? 1001 + (d * 4 + r) % kListedBatches : 5000 + (d * 100 + r) % 1000;
            move(prdEntId, docId, 100000 + d, day, docId == 92 ? 5 : 1);
        }
    }
    sqlite3_finalize(sp);
    sqlite3_finalize(det);
    sqlite3_finalize(batch);
    Exec(db, "COMMIT");
    CreateIndexes(db, indexes);
    sqlite3_close(db);
}

entries::SalesAcctDoc Bill()
{
    entries::SalesAcctDoc d;
    d.docId = entries::kDocSalesAcctHeader;
    entries::SalesHeader& h = d.header;
    h.docId = d.docId;
    h.docPref = QStringLiteral("SA");
    h.docNo = 1;
    h.docDate = h.dueDate = kBillDate;
    h.cash = false;
    h.partyId = kParty;
    h.gdnId = 1;
    h.costId = 1;
    d.salesActId = 2;
    for (int p = 1; p <= kLines; ++p) {
        entries::SalesAcctLine l;
        l.prdId = p;
        l.prdName = QStringLiteral("PRODUCT %1").arg(p);
        l.noCtrl = QStringLiteral("1");
        l.unitId = 1;
        l.qty = 1;
        l.rate = 6;
        l.batch = QStringLiteral("B%1").arg(p);
        l.expiry = QStringLiteral("31/Dec/2013");
        entries::RecalcLine(l);
        d.lines.push_back(l);
    }
    entries::CalcTotal(d);
    return d;
}

const char* const kAvailable =
    "With Moves as (Select case when d.DocId = 99 then '' else substr(d.DocDate, 1, 10) end as Day, Sum(case when "
    "d.DocId = 99 then d.BasQty when d.DocId in (92,94,96,101,117,119,192) and (SP.UpStk = '1' or d.DocId in "
    "(100,101)) then d.BasQty when d.DocId in (93,95,97,100,118,120,191,210) and (SP.UpStk = '1' or d.DocId in "
    "(100,101)) then -d.BasQty else 0 end) as Net, Max(case when d.DocId in (93,95,97,100,118,120,191,210) and "
    "(SP.UpStk = '1' or d.DocId in (100,101)) then 1 else 0 end) as Issued from PrdEntDet d left join SP on SP.SPId "
    "= d.SPId where d.PrdEntId = ? and d.NewId = 1 and d.OldId = 1 and d.GdnId = 1 and d.LocId = 1 and not "
    "(d.SPId = ? and d.DocId = 120) group by 1), Closing as (Select Day, Issued, Sum(Net) over (order by Day rows "
    "unbounded preceding) as Bal from Moves) Select Min(Bal) from (Select coalesce((Select Bal from Closing where "
    "Day < ? order by Day desc limit 1), 0) as Bal union all Select Bal from Closing where Day >= ? and Issued = 1)";

// The closing balance of every batch of a product at the year's end, in one grouped query.
const char* const kBalances =
    "Select d.PrdEntId, Sum(case when d.DocId = 99 then d.BasQty when d.DocId in (92,94,96,101,117,119,192) and "
    "(SP.UpStk = '1' or d.DocId in (100,101)) then d.BasQty when d.DocId in (93,95,97,100,118,120,191,210) and "
    "(SP.UpStk = '1' or d.DocId in (100,101)) then -d.BasQty else 0 end) from PrdEnt e join PrdEntDet d on "
    "d.PrdEntId = e.PrdEntId left join SP on SP.SPId = d.SPId where e.PrdId = ? and d.NewId = 1 and d.OldId = 1 and "
    "d.GdnId = 1 and d.LocId = 1 and d.DocDate < '2011-04-01' group by d.PrdEntId";

// Raw SQLite: the save's reads and writes on prepared statements.
class Raw {
public:
    Raw(const QString& year, const QString& master)
    {
        db_ = OpenRawYear(year, master);
        next_ = std::make_unique<NextKeys>(db_);
        taken_ = Prepare(db_, "Select SPId from SP where NewId = 1 and OldId = 1 and DocId = 120 and "
                              "UPPER(TRIM(DocPref)) = 'SA' and DocNo = ?");
        maxNo_ = Prepare(db_, "Select Max(DocNo) from SP where NewId = 1 and OldId = 1 and DocId = 120 and "
                              "UPPER(TRIM(DocPref)) = 'SA'");
        grp_ = Prepare(db_, "Select ActGrpId from Mst.ActMst where ActId = ?");
        unit_ = Prepare(db_, "Select PrdUnit1Id from Mst.PrdMst where PrdId = ?");
        batch_ = Prepare(db_, "Select PrdEntId from PrdEnt where PrdId = ? and NewId = 1 and UPPER(TRIM(RgEntNo)) = ? "
                              "and RgPgNo = ?");
        avail_ = Prepare(db_, kAvailable);
        rate_ = Prepare(db_, "Select Rate1, Rate2 from PrdEntDet where PrdEntId = ? and NewId = 1 and OldId = 1 and "
                             "DocId in (92,94,96,99,101,117,119,192) and DocDate < ? order by DocDate desc limit 1");
        balances_ = Prepare(db_, kBalances);
        sp_ = Prepare(db_, "insert into SP (SPId, DocPref, DocNo, NewId, OldId, SttsId, LocId, GdnId, SManId, DocId, "
                           "DocDate, Grp1Id, Act1Id, Grp2Id, Act2Id, CNTId, DueDays, BillDate, DiscRate, DiscVal, "
                           "STaxRate, STaxVal, IssDate, IssTime, RemvDate, RemvTime, DocRmk, UpStk, UserId, CostId, "
                           "LinkId, DCGRN, File1Id) values (?, 'SA', ?, 1, 1, '1', 1, 1, 0, 120, '2010-10-01', ?, 41, "
                           "6, 2, 0, 0, '2010-10-01', 0, 0, 0, 0, '2010-10-01', '00:00', '2010-10-01', '00:00', '', "
                           "'1', -1, 1, 0, 0, 0)");
        sf1_ = Prepare(db_, "insert into SF1 (SF1Id, DocPrefix, DocNo, NewId, OldId, SManId, LocId, UserId, GdnId, CostId, "
                            "DocId, DocDate, PartyId, LinkId, SttsId, SF1Ext) values (?, 'SA', ?, 1, 1, 0, 1, -1, 1, 1, "
                            "120, '2010-10-01', 41, 0, '1', '')");
        det_ = Prepare(db_, "insert into SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate, BasQty, BasRate, MRPRate, "
                            "Disc1Rate, Disc1Val, ExRate, ExPUnit, RgEntNo, RgPgNo, PrdExt3, PGdnId) values "
                            "(?, ?, ?, ?, 1, 1, 6, 1, 6, 0, 0, 0, 0, 0, ?, '31/Dec/2013', '', 1)");
        sf2_ = Prepare(db_, "insert into SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty, UnitId, Rate, SF2Ext, BasQty, BasRate, "
                            "PGdnId, Qty1) values (?, ?, ?, ?, 1, 1, 6, '', 1, 6, 1, 0)");
        move_ = Prepare(db_, "insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, DocDate, "
                             "DocPref, DocNo, PrdQty, UnitId, PrdRate, BasQty, BasRate, Rate1, Rate2, MRPRate, CostId, "
                             "UserId, Ext, SPId, SPDetId, SF1Id, SF2Id) values (?, ?, 1, 1, 1, 1, 120, '2010-10-01', "
                             "'SA', ?, 1, 1, 6, 1, 6, ?, ?, 0, 1, -1, '', ?, ?, ?, ?)");
        f1_ = Prepare(db_, "insert into File1 (File1Id, DocPref, DocNo, NewId, OldId, SttsId, SManId, LocId, DocDate, "
                           "DocTime, DocId, GrpId, ActId, ActEffect, DocAmt, DocRmk, ChqNo, ChqDate, DrawnBank, LnId, "
                           "LinkId, UserId, CostId, File1Ext) values (?, 'SA', ?, 1, 1, '1', 0, 1, '2010-10-01', '00:00', "
                           "'120', ?, 41, '1', 60, '', '', '2010-10-01', 0, 0, 0, -1, 1, '')");
        spF1_ = Prepare(db_, "update SP set File1Id = 0 where SPId = ?");
        f2_ = Prepare(db_, "insert into File2 (File2Id, File1Id, GrpId, ActId, ActEffect, Amt, ChqNo, ChqDate, DrawnBank, "
                           "DocRmk, File2Ext, ACostId) values (?, ?, ?, 2, '2', 60, '', '2010-10-01', 0, '', '', 1)");
        link_ = Prepare(db_, "insert into MdlsDefM (MdlDefMId, MdlId, MdlEntType, MdlFrDate, MdlToDate, MdlFrTrnId, "
                             "MdlToTrnId, EngnId, EngnDat, EngnEntType, EngnFrTrnId, EngnToTrnId) values (?, 20, '1', "
                             "'2010-10-01', '2010-10-01', ?, ?, ?, 'FY042003.MDB', '1', ?, ?)");
    }
    ~Raw()
    {
        next_.reset();
        for (sqlite3_stmt* s : {taken_, maxNo_, grp_, unit_, batch_, avail_, rate_, balances_, sp_, sf1_, det_, sf2_,
                                move_, f1_, spF1_, f2_, link_})
            sqlite3_finalize(s);
        sqlite3_close(db_);
    }

    // checks: the reads of the save (its batches' availability and rates); off while a year is
    // filled.
    double Save(bool checks = true)
    {
        Exec(db_, "BEGIN IMMEDIATE");
        sqlite3_bind_int(taken_, 1, 1);
        int docNo = 1;
        if (sqlite3_step(taken_) == SQLITE_ROW)
            docNo = StepInt(maxNo_) + 1;
        sqlite3_reset(taken_);
        sqlite3_bind_int(grp_, 1, kParty);
        const int grp = StepInt(grp_);
        std::vector<int> batches;
        for (int p = 1; p <= kLines; ++p) {
            sqlite3_bind_int(unit_, 1, p);
            StepInt(unit_);
            const std::string b = "B" + std::to_string(p);
            sqlite3_bind_int(batch_, 1, p);
            sqlite3_bind_text(batch_, 2, b.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(batch_, 3, "31/Dec/2013", -1, SQLITE_STATIC);
            batches.push_back(StepInt(batch_));
        }
        for (int prdEntId : batches) {
            if (!checks)
                break;
            sqlite3_bind_int(avail_, 1, prdEntId);
            sqlite3_bind_int(avail_, 2, 0);
            sqlite3_bind_text(avail_, 3, "2010-10-01", -1, SQLITE_STATIC);
            sqlite3_bind_text(avail_, 4, "2010-10-01", -1, SQLITE_STATIC);
            if (StepDouble(avail_) < 1)
                Fail("balance", db_);
        }
        const int spId = Next("SP");
        BindInts(sp_, {spId, docNo, grp});
        StepDone(sp_);
        const int sf1Id = Next("SF1");
        BindInts(sf1_, {sf1Id, docNo});
        StepDone(sf1_);
        for (int p = 1; p <= kLines; ++p) {
            const std::string b = "B" + std::to_string(p);
            const int detId = Next("SPDet");
            BindInts(det_, {detId, spId, p, p});
            sqlite3_bind_text(det_, 5, b.c_str(), -1, SQLITE_TRANSIENT);
            StepDone(det_);
            const int sf2Id = Next("SF2");
            BindInts(sf2_, {sf2Id, sf1Id, p, p});
            StepDone(sf2_);
            double rates[2] = {0, 0};
            for (double& r : rates) {
                if (!checks)
                    break;
                sqlite3_bind_int(rate_, 1, batches[size_t(p - 1)]);
                sqlite3_bind_text(rate_, 2, "2010-10-02", -1, SQLITE_STATIC);
                r = StepDouble(rate_);
            }
            BindInts(move_, {Next("PrdEntDet"), batches[size_t(p - 1)], docNo});
            sqlite3_bind_double(move_, 4, rates[0]);
            sqlite3_bind_double(move_, 5, rates[1]);
            BindInts(move_, {spId, detId, sf1Id, sf2Id}, 6);
            StepDone(move_);
        }
        const int file1Id = Next("File1");
        BindInts(f1_, {file1Id, docNo, grp});
        StepDone(f1_);
        BindInts(spF1_, {spId});
        StepDone(spF1_);
        sqlite3_bind_int(grp_, 1, 2);
        const int salesGrp = StepInt(grp_);
        BindInts(f2_, {Next("File2"), file1Id, salesGrp});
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
    int Next(const std::string& table) { return (*next_)(table); }

    sqlite3* db_ = nullptr;
    std::unique_ptr<NextKeys> next_;
    sqlite3_stmt *taken_, *maxNo_, *grp_, *unit_, *batch_, *avail_, *rate_, *balances_, *sp_, *sf1_, *det_, *sf2_,
        *move_, *f1_, *spF1_, *f2_, *link_;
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

    struct Files {
        QString year, master, rawYear, rawMaster;
    };
    auto make = [&](const char* label, int rows) {
        const QString base = folder + QStringLiteral("/S") + QString::fromLatin1(label);
        Files f{base + QStringLiteral("P.sdb"), base + QStringLiteral("PM.sdb"), base + QStringLiteral("R.sdb"),
                base + QStringLiteral("RM.sdb")};
        CopyTemplate(folder, QStringLiteral("QNDATF.MDB"), f.year);
        CopyTemplate(folder, QStringLiteral("QNDATM1.MDB"), f.master);
        Masters(f.master);
        Batches(f.year, rows);
        return f;
    };
    // The bill year: 10,000 bills of 10 lines, written by the raw side's save without waiting
    // for the disk, then copied for each side.
    const Files bills = make("Bills", 0);
    {
        Raw fill(bills.year, bills.master);
        fill.NoSync();
        for (int i = 0; i < 10000; ++i)
            fill.Save(false);
    }
    QFile::copy(bills.year, bills.rawYear);
    QFile::copy(bills.master, bills.rawMaster);
    // Each pair runs on its own year: the open company's files are switched before its runs.
    const auto openYear = [&](const Files& f) {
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
    const Files rows = make("Rows", 1000000);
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
