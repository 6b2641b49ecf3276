// The delivery challan as a shop saves it, through the program and on raw SQLite, in CPU
// time per challan of 10 batch lines, into the sales benchmark's year of 1,000,000 lines
// (SalesYear.h; every line a batch movement in PrdEntDet):
// - the program: the checks (BillValid: each batch's balance at the year end), the next
//   number, the save (SaveChallan: the balances on the challan's date again, the batch of
//   each line by number and expiry, SP, SF1, SPDet, SF2, PrdEntDet and the stock link in
//   one transaction);
// - raw SQLite: the same reads and rows with statements prepared once, on one connection
//   with the master file attached, one BEGIN IMMEDIATE ... COMMIT per challan; a batch's
//   balance its kept row (BatchBal) less its movements from the day on, sought by type and
//   day on the batch's index (PrdEntId, DocId, DocDate).
// Each side saves into its own copy of the year; the runs go on until each side has saved
// at least 10,000 challans (TARVELO_BENCH_CHALLANS sets another count).
#include "BenchFolder.h"
#include "RawSqlite.h"
#include "SalesYear.h"
#include "SideBySide.h"

#include "entries/challan/ChallanSave.h"
#include "entries/document/BillTotals.h"
#include "lib/AppState.h"
#include "platform/sys/Allocator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <ctime>
#include <map>
#include <random>
#include <sqlite3.h>

namespace {

using namespace bench;
using namespace bench::sales;

const QDate kDcDate(2011, 3, 25);   // after the year's bills
constexpr double kDcRate = 10.5;

using Lines = std::vector<std::pair<int, int>>;   // product, batch of the product

Lines DrawChallan(std::mt19937& rnd)
{
    Lines lines;
    for (int prd : DrawProducts(rnd, kLinesPerBill))
        lines.emplace_back(prd, DrawBatch(rnd));
    return lines;
}

entries::SalesOptions Options()
{
    entries::SalesOptions o;
    o.iTaxPos = 2;
    return o;
}

// --- the program -------------------------------------------------------------------------

double ProgramSave(const Lines& in)
{
    lib::AppState& s = App::state();
    entries::SalesBill dc;
    entries::SalesHeader& h = dc.header;
    h.docId = entries::kDocChallan;
    h.docPref = QStringLiteral("DC");
    h.docDate = h.dueDate = kDcDate;
    h.cash = false;
    h.partyId = kFirstParty;
    h.partyName = PartyName(kFirstParty);
    h.gdnId = h.costId = 1;
    for (const auto& [prd, k] : in) {
        entries::SalesLine l;
        l.prdId = prd;
        l.prdName = QStringLiteral("PRODUCT %1").arg(prd);
        l.noCtrl = QStringLiteral("1");
        l.batch = BatchNo(prd, k);
        l.expiry = Expiry(k);
        l.prdEntId = BatchId(prd, k);
        l.unitId = 1;
        l.qty = 1;
        l.rate = l.actRate = l.totAmt = kDcRate;
        dc.lines.push_back(l);
    }
    entries::CalBillTot(dc, Options(), {});
    entries::SalesBillKeys keys;
    const auto check = entries::BillValid(dc, keys, [](const QString&, const QString&) { return true; });
    if (!check)
        Fail("checks: " + check.refusal().text.toStdString(), nullptr);
    h.docNo = entries::NextDocNo(s.cnYear, 1, 1, entries::kDocChallan, h.docPref);
    const auto saved = entries::SaveChallan(dc, keys, Options(), check.value());
    if (!saved)
        Fail("save: " + saved.refusal().text.toStdString(), nullptr);
    return double(in.size());
}

// --- raw SQLite --------------------------------------------------------------------------

class Raw : public RawStatements {
public:
    explicit Raw(const YearFiles& files)
    {
        db_ = OpenRawYear(files.year, files.master, 0);
        // A batch's balance before the day ?2 where the program reads it: its kept balance
        // (BatchBal) less the movements dated on and after the day, found by one seek per
        // movement type and the day on the batch's index of types and dates (as the program
        // finds them; "DocId <> 99" walked every movement of the batch).
        balance_ = Add("Select coalesce((Select Qty from BatchBal where PrdEntId = ?1 And NewId = 1 And OldId = 1 And "
                       "GdnId = 1 And LocId = 1), 0) - coalesce((Select Sum(case when d.DocId In "
                       "(92,94,96,101,117,119,192) then d.BasQty when d.DocId In (93,95,97,100,118,120,191,210) then "
                       "-d.BasQty end) from PrdEntDet d left join SP on SP.SPId = d.SPId where d.PrdEntId = ?1 And "
                       "d.NewId = 1 And d.OldId = 1 And d.GdnId = 1 And d.LocId = 1 And d.DocId In (92,94,96,101,117,119,192,93,"
                       "95,97,100,118,120,191,210) And d.DocDate >= ?2 And (SP.UpStk = '1' Or d.DocId In (100,101))), 0)");
        unit_ = Add("Select PrdUnit1Id from Mst.PrdMst where PrdId = ?");
        actGrp_ = Add("Select ActGrpId from Mst.ActMst where ActId = ?");
        nextNo_ = Add("Select ifnull(Max(DocNo), 0) from SP where NewId = 1 and OldId = 1 and DocId = 95 and "
                      "UPPER(TRIM(DocPref)) = 'DC'");
        taken_ = Add("Select count(*) from SP where NewId = 1 and OldId = 1 and DocId = 95 and UPPER(TRIM(DocPref)) = "
                     "'DC' and DocNo = ?");
        batchId_ = Add("Select PrdEntId from PrdEnt where PrdId = ? And NewId = 1 And Trim(Upper(RgEntNo)) = ? And "
                       "RgPgNo = ? Order By PrdEntId");
        for (const char* t : {"SP:SPId", "SF1:SF1Id", "SPDet:SPDetId", "SF2:SF2Id", "PrdEntDet:PrdEntDetId",
                              "MdlsDefM:MdlDefMId"}) {
            const std::string s(t);
            const auto colon = s.find(':');
            max_[s.substr(0, colon)] = Add("Select ifnull(Max(" + s.substr(colon + 1) + "), 0) from " + s.substr(0, colon));
        }
        insSP_ = Add("insert into SP (SPId, DocPref, DocNo, NewId, OldId, SttsId, LocId, GdnId, SManId, DocId, DocDate, "
                     "Grp1Id, Act1Id, Grp2Id, Act2Id, CNTId, DueDays, DcNo, DcDate, BillNo, BillDate, LinkId, RoundUp, "
                     "IssDate, IssTime, RemvDate, RemvTime, UpStk, DCGRN, UserId, CostId, File1Id) values (?, 'DC', ?, 1, "
                     "1, '1', 1, 1, 0, 95, ?, ?, ?, 6, 2, ?, 0, '0', ?, '', ?, 0, 0, ?, '0', ?, '00:00', '1', 0, -1, 1, 0)");
        insSF1_ = Add("insert into SF1 (SF1Id, DocPrefix, DocNo, NewId, OldId, SManId, LocId, UserId, GdnId, CostId, DocId, "
                      "DocDate, PartyId, LinkId, SttsId, SF1Ext) values (?, 'DC', ?, 1, 1, 0, 1, -1, 1, 1, 95, ?, ?, 0, "
                      "'1', '')");
        insDet_ = Add("insert into SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate, BasQty, BasRate, RgEntNo, RgPgNo, "
                      "Qty1, Qty4, PGdnId, ExRate, ExPUnit) values (?, ?, ?, ?, 1, 1, ?, 1, ?, ?, ?, 0, ?, 1, 0, 0)");
        insSF2_ = Add("insert into SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty, UnitId, Rate, SF2Ext, BasQty, BasRate, PGdnId, Qty1) "
                      "values (?, ?, ?, ?, 1, 1, ?, '', 1, ?, 1, 0)");
        insPD_ = Add("insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, DocDate, DocPref, "
                     "DocNo, PrdQty, UnitId, PrdRate, BasQty, BasRate, CostId, UserId, SPId, SPDetId, SF1Id, SF2Id) values "
                     "(?, ?, 1, 1, 1, 1, 95, ?, 'DC', ?, 1, 1, ?, 1, ?, 1, -1, ?, ?, ?, ?)");
        insLk_ = Add("insert into MdlsDefM (MdlDefMId, MdlId, MdlEntType, MdlFrDate, MdlToDate, MdlFrTrnId, MdlToTrnId, "
                     "EngnId, EngnDat, EngnEntType, EngnFrTrnId, EngnToTrnId) values (?, 20, '1', ?, ?, ?, ?, 2, "
                     "'FY042003.MDB', '1', ?, ?)");
    }
    double Save(const Lines& in)
    {
        const std::string date = kDcDate.toString(Qt::ISODate).toStdString();
        const std::string today = QDate::currentDate().toString(Qt::ISODate).toStdString();
        const std::string yearEnd = kYearTo.addDays(1).toString(Qt::ISODate).toStdString();
        const std::string dayAfter = kDcDate.addDays(1).toString(Qt::ISODate).toStdString();
        for (const auto& [prd, k] : in) {
            Read(unit_, prd);
            if (Read(balance_, BatchId(prd, k), yearEnd) < 1)
                Fail("balance", db_);
        }
        int docNo = int(Read(nextNo_)) + 1;

        Exec(db_, "BEGIN IMMEDIATE");
        if (Read(taken_, docNo) > 0)
            docNo = int(Read(nextNo_)) + 1;
        for (const auto& [prd, k] : in)
            if (Read(balance_, BatchId(prd, k), dayAfter) < 1)
                Fail("balance on the day", db_);
        const int grp = int(Read(actGrp_, kFirstParty));
        const int spId = Next("SP");
        detail::Insert(insSP_, spId, docNo, date, grp, kFirstParty, kFirstParty, today, today, today, today);
        const int sf1 = Next("SF1");
        detail::Insert(insSF1_, sf1, docNo, date, kFirstParty);
        int sr = 0;
        for (const auto& [prd, k] : in) {
            Read(unit_, prd);
            const int prdEntId =
                int(Read(batchId_, prd, BatchNo(prd, k).trimmed().toUpper().toStdString(), Expiry(k).toStdString()));
            const int det = Next("SPDet");
            detail::Insert(insDet_, det, spId, ++sr, prd, kDcRate, kDcRate, BatchNo(prd, k).toStdString(),
                           Expiry(k).toStdString(), kDcRate);
            const int sf2 = Next("SF2");
            detail::Insert(insSF2_, sf2, sf1, sr, prd, kDcRate, kDcRate);
            detail::Insert(insPD_, Next("PrdEntDet"), prdEntId, date, docNo, kDcRate, kDcRate, spId, det, sf1, sf2);
        }
        detail::Insert(insLk_, Next("MdlsDefM"), date, date, spId, spId, sf1, sf1);
        Exec(db_, "COMMIT");
        return double(in.size());
    }

private:
    // The first column of the first row of a read (0 for none).
    template <typename... V>
    double Read(sqlite3_stmt* st, const V&... values)
    {
        int i = 0;
        (detail::BindOne(st, ++i, values), ...);
        double v = 0;
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW)
            v = sqlite3_column_double(st, 0);
        else if (rc != SQLITE_DONE)
            Fail(sqlite3_sql(st), db_);
        sqlite3_reset(st);
        return v;
    }
    int Next(const std::string& table) { return int(Read(max_.at(table))) + 1; }

    sqlite3_stmt *balance_, *unit_, *actGrp_, *nextNo_, *taken_, *batchId_, *insSP_, *insSF1_, *insDet_, *insSF2_, *insPD_,
        *insLk_;
    std::map<std::string, sqlite3_stmt*> max_;
};

} // namespace

int main(int argc, char** argv)
{
    sys::KeepFreedMemory();
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString folder = bench::StartBenchYear(dir, kYearFrom, kYearTo);
    lib::AppState& s = App::state();
    OpenSystemFiles(folder, true);

    const YearFiles cached = BenchYear(folder, bench::CheckRun() ? 10000 : 1000000);
    const auto [program, raw] = SideCopyNames(folder + QStringLiteral("/Y"));
    CopyYear(cached, program);
    CopyYear(cached, raw);
    UseProgramYear(program);
    Raw rawSide(raw);

    const int challans = qEnvironmentVariableIsSet("TARVELO_BENCH_CHALLANS")
                             ? qEnvironmentVariableIntValue("TARVELO_BENCH_CHALLANS")
                             : 10000;
    bench::SideBySide table(bench::Clock::Cpu);
    std::mt19937 programRnd(7), rawRnd(7);
    int programSaved = 0, rawSaved = 0;
    table.Add("challan of 10 batch lines, 1M year",
              [&] { ++programSaved; return ProgramSave(DrawChallan(programRnd)); },
              [&] { ++rawSaved; return rawSide.Save(DrawChallan(rawRnd)); });
    // Rounds long enough that each side saves the count over them, by the CPU time of a
    // few saves of the program (the slower side) measured first.
    std::mt19937 probeRnd(3);
    const std::clock_t started = std::clock();
    for (int i = 0; i < 20; ++i)
        ProgramSave(DrawChallan(probeRnd));
    const double perSave = double(std::clock() - started) / CLOCKS_PER_SEC / 20;
    table.SetMinTime(std::max(0.5, challans * perSave / bench::SideBySide::kRounds));
    table.Run(argc, argv);
    std::printf("\nchallans saved: program %d, raw SQLite %d\n", programSaved, rawSaved);
    s.CloseAll();
    return 0;
}
