// The delivery challan as a shop saves it, through the program and on raw SQLite, in CPU
// time per challan of 10 batch lines, on an empty year and on the sales benchmark's years of
// 1,000,000 and (with TARVELO_BENCH_5M=1) 5,000,000 lines (SalesYear.h; every line a batch
// movement in PrdEntDet):
// - the program: the checks (BillValid: each batch's balance at the year's end and on the
//   challan's date), the next number, the save (SaveChallan: both balances again, the batch
//   of each line by number and expiry, its latest inward rates, SP, SF1, SPDet, SF2,
//   PrdEntDet and the stock link in one transaction);
// - raw SQLite: the same reads and rows with statements prepared once, on one connection
//   with the master file attached, one BEGIN IMMEDIATE ... COMMIT per challan. A batch's two
//   balances are one read: its kept row (BatchBal) less its movements dated after each day,
//   sought by type and day on the batch's index (PrdEntId, DocId, DocDate); its rates those
//   of the latest inward row the year keeps for its place (BatchInward) when it is dated up
//   to the day.
// Each side saves into its own copy of the year; before the timing both save the same six
// challans and every row they wrote is read back and compared, column by column: a
// difference ends the benchmark. The empty year is put back before each run, so it stays as
// small as it is named; the largest year's time per challan is set against the empty one's.
#include "BenchFolder.h"
#include "RawSqlite.h"
#include "SalesRows.h"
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
#include <functional>
#include <map>
#include <memory>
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

// The challan as the window hands it to the checks: one tablet per line at kDcRate.
entries::SalesBill MakeChallan(const Lines& in)
{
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
    return dc;
}

// The window's steps: the checks, the next number as New gives it, the save.
double ProgramSave(const YearFiles& files, const Lines& in)
{
    lib::AppState& s = App::state();
    UseProgramYear(files);
    entries::SalesBill dc = MakeChallan(in);
    entries::SalesHeader& h = dc.header;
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
    explicit Raw(const YearFiles& files) : files_(files) { Open(); }

    void Close()
    {
        CloseStatements();
        max_.clear();
    }

    void Open()
    {
        db_ = OpenRawYear(files_.year, files_.master, 0);
        balances_ = Add(TwoDaysBatchBalanceSql());
        unit_ = Add("Select PrdUnit1Id from Mst.PrdMst where PrdId = ?");
        actGrp_ = Add("Select ActGrpId from Mst.ActMst where ActId = ?");
        nextNo_ = Add("Select ifnull(Max(DocNo), 0) from SP where NewId = 1 and OldId = 1 and DocId = 95 and "
                      "UPPER(TRIM(DocPref)) = 'DC'");
        taken_ = Add("Select count(*) from SP where NewId = 1 and OldId = 1 and DocId = 95 and UPPER(TRIM(DocPref)) = "
                     "'DC' and DocNo = ?");
        // The product's batches of the number; the expiry is compared as a day.
        batchId_ = Add("Select PrdEntId, RgPgNo from PrdEnt where PrdId = ? And NewId = 1 And Trim(Upper(RgEntNo)) = ? "
                       "Order By PrdEntId");
        // The batch's latest inward row up to the day: the one the year keeps for its place
        // (BatchInward) when dated before the day, else its latest day's row of the highest
        // rates.
        keptRates_ = Add("Select d.Rate1, d.Rate2 from BatchInward b join PrdEntDet d on d.PrdEntDetId = b.LastId where "
                         "b.PrdEntId = ? And b.NewId = 1 And b.OldId = 1 And b.GdnId = 1 And b.LocId = 1 And "
                         "d.DocDate < ?");
        rates_ = Add("Select Rate1, Rate2 from PrdEntDet where PrdEntId = ? And NewId = 1 And OldId = 1 And GdnId = 1 "
                     "And LocId = 1 And DocId In (92,94,96,99,101,117,119,192) And DocDate < ? order by "
                     "substr(DocDate, 1, 10) desc, Rate1 desc, Rate2 desc limit 1");
        for (const char* t : {"SP:SPId", "SF1:SF1Id", "SPDet:SPDetId", "SF2:SF2Id", "PrdEntDet:PrdEntDetId",
                              "MdlsDefM:MdlDefMId"}) {
            const std::string s(t);
            const auto colon = s.find(':');
            max_[s.substr(0, colon)] = Add("Select ifnull(Max(" + s.substr(colon + 1) + "), 0) from " + s.substr(0, colon));
        }
        // The save's writes: every column the program writes.
        insSP_ = Add("insert into SP (SPId, DocPref, DocNo, NewId, OldId, SttsId, LocId, GdnId, SManId, DocId, DocDate, "
                     "Grp1Id, Act1Id, Grp2Id, Act2Id, CNTId, DueDays, DcNo, DcDate, PONo, PODate, DispThrough, DispDocNo, "
                     "DispDocDate, Destination, TermsDelevary, BillNo, BillDate, DiscRate, DiscVal, STaxRate, STaxVal, "
                     "SurRate, SurVal, TOTRate, TOTVal, AddOthRate, AddOthVal, LessOthRate, LessOthVal, AmtRct, LinkId, "
                     "RoundUp, IssDate, IssTime, RemvDate, RemvTime, DocRmk, File1Id, VehNo, LRNo, LRDate, FreightType, "
                     "FreightVal, TPTName, UpStk, DCGRN, UserId, CostId, SpExt) values (?1, 'DC', ?2, 1, 1, '1', 1, 1, "
                     "0, 95, ?3, ?4, ?5, 6, 2, ?5, 0, '0', ?3, '', NULL, '', '', NULL, '', '', '', ?3, 0, 0, 0, 0, 0, 0, "
                     "0, 0, 0, 0, 0, 0, 0, 0, 0, ?3, '0', ?3, '00:00', '', 0, '', '', ?3, 1, 0, '', '1', 0, -1, 1, '')");
        insSF1_ = Add("insert into SF1 (SF1Id, DocPrefix, DocNo, NewId, OldId, SManId, LocId, UserId, GdnId, CostId, DocId, "
                      "DocDate, PartyId, LinkId, SttsId, SF1Ext) values (?, 'DC', ?, 1, 1, 0, 1, -1, 1, 1, 95, ?, ?, 0, "
                      "'1', '')");
        insDet_ = Add("insert into SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate, BasQty, BasRate, MRPRate, RetlCode, "
                      "Disc1Rate, Disc1Val, Disc2Rate, Disc2Val, ExRate, ExPUnit, RgEntNo, RgPgNo, PrdExt3, PrdExt4, PrdExt5, "
                      "Qty1, Qty2, Qty3, Qty4, SpDetExt, PGdnId, ExumRate, SalRate, LnkDocNo, LnkTrnId, AddOnFG, AddOth, "
                      "LessOth, Disc3Rate, Disc3Val, ExVal) values (?, ?, ?, ?, 1, 1, ?, 1, ?, 0, '', 0, 0, 0, 0, 0, 0, ?, "
                      "?, '', '', '', 0, 0, 0, ?, '', 1, 0, 0, '', 0, 0, 0, 0, 0, 0, 0)");
        insSF2_ = Add("insert into SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty, UnitId, Rate, SF2Ext, BasQty, BasRate, PGdnId, Qty1, "
                      "Qty2, Qty3, Qty4, Qty5) values (?, ?, ?, ?, 1, 1, ?, '', 1, ?, 1, 0, 0, 0, 0, 0)");
        insPD_ = Add("insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, SPId, SPDetId, SF1Id, "
                     "SF2Id, DocDate, DocPref, DocNo, PrdQty, UnitId, PrdRate, BasQty, BasRate, Qty1, Qty2, Qty3, Rate1, "
                     "Rate2, MRPRate, CostId, UserId, Ext, ExumRate, SalRate) values (?, ?, 1, 1, 1, 1, 95, ?, ?, ?, ?, ?, "
                     "'DC', ?, 1, 1, ?, 1, ?, 0, 0, 0, ?, ?, 0, 1, -1, '', 0, 0)");
        insLk_ = Add("insert into MdlsDefM (MdlDefMId, MdlId, MdlEntType, MdlFrDate, MdlToDate, MdlFrTrnId, MdlToTrnId, "
                     "EngnId, EngnDat, EngnEntType, EngnFrTrnId, EngnToTrnId) values (?, 20, '1', ?, ?, ?, ?, 2, "
                     "'FY042003.MDB', '1', ?, ?)");
    }

    double Save(const Lines& in)
    {
        const std::string date = kDcDate.toString(Qt::ISODate).toStdString();
        const std::string dayAfter = kDcDate.addDays(1).toString(Qt::ISODate).toStdString();
        const std::string yearEnd = kYearTo.addDays(1).toString(Qt::ISODate).toStdString();
        const std::string from = std::min(dayAfter, yearEnd);
        // The checks: each batch's balance on the challan's day and at the year's end.
        for (const auto& [prd, k] : in) {
            Read(unit_, prd);
            TestBalances(BatchId(prd, k), dayAfter, yearEnd, from);
        }
        int docNo = int(Read(nextNo_)) + 1;

        Exec(db_, "BEGIN IMMEDIATE");
        if (Read(taken_, docNo) > 0)
            docNo = int(Read(nextNo_)) + 1;
        for (const auto& [prd, k] : in)
            TestBalances(BatchId(prd, k), dayAfter, yearEnd, from);
        const int grp = int(Read(actGrp_, kFirstParty));
        const int spId = Next("SP");
        detail::Insert(insSP_, spId, docNo, date, grp, kFirstParty);
        const int sf1 = Next("SF1");
        detail::Insert(insSF1_, sf1, docNo, date, kFirstParty);
        int sr = 0;
        for (const auto& [prd, k] : in) {
            const QString batch = BatchNo(prd, k), expiry = Expiry(k);
            const int prdEntId = FindBatch(prd, batch, expiry);
            double rate1 = 0, rate2 = 0;
            for (sqlite3_stmt* st : {keptRates_, rates_}) {
                detail::BindOne(st, 1, prdEntId);
                detail::BindOne(st, 2, dayAfter);
                const bool found = sqlite3_step(st) == SQLITE_ROW;
                if (found) {
                    rate1 = sqlite3_column_double(st, 0);
                    rate2 = sqlite3_column_double(st, 1);
                }
                sqlite3_reset(st);
                if (found)
                    break;
            }
            const int det = Next("SPDet");
            detail::Insert(insDet_, det, spId, ++sr, prd, kDcRate, kDcRate, batch.toStdString(), expiry.toStdString(),
                           kDcRate);
            const int sf2 = Next("SF2");
            detail::Insert(insSF2_, sf2, sf1, sr, prd, kDcRate, kDcRate);
            detail::Insert(insPD_, Next("PrdEntDet"), prdEntId, spId, det, sf1, sf2, date, docNo, kDcRate, kDcRate, rate1,
                           rate2);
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

    // A batch that holds less than a tablet on either day ends the benchmark.
    void TestBalances(int prdEntId, const std::string& dayAfter, const std::string& yearEnd, const std::string& from)
    {
        detail::BindOne(balances_, 1, prdEntId);
        detail::BindOne(balances_, 2, dayAfter);
        detail::BindOne(balances_, 3, yearEnd);
        detail::BindOne(balances_, 4, from);
        if (sqlite3_step(balances_) != SQLITE_ROW || sqlite3_column_double(balances_, 0) < 1 ||
            sqlite3_column_double(balances_, 1) < 1)
            Fail("balance", db_);
        sqlite3_reset(balances_);
    }

    // The first of the product's batches of the number whose expiry is the line's day.
    int FindBatch(int prd, const QString& batch, const QString& expiry)
    {
        detail::BindOne(batchId_, 1, prd);
        detail::BindOne(batchId_, 2, batch.trimmed().toUpper().toStdString());
        const QDate day = ExpiryDay(expiry);
        int prdEntId = 0;
        while (sqlite3_step(batchId_) == SQLITE_ROW)
            if (!prdEntId && ExpiryDay(Text(batchId_, 1)) == day)
                prdEntId = sqlite3_column_int(batchId_, 0);
        sqlite3_reset(batchId_);
        if (prdEntId <= 0)
            Fail("batch", db_);
        return prdEntId;
    }

    YearFiles files_;
    sqlite3_stmt *balances_, *unit_, *actGrp_, *nextNo_, *taken_, *batchId_, *keptRates_, *rates_, *insSP_, *insSF1_, *insDet_,
        *insSF2_, *insPD_, *insLk_;
    std::map<std::string, sqlite3_stmt*> max_;
};

// --- the rows compared ------------------------------------------------------------------

// The tables a challan writes (and File1 and File2, which it must not), with their keys.
const std::vector<Written> kWritten = {{"SP", "SPId"},         {"SPDet", "SPDetId"},         {"SF1", "SF1Id"},
                                       {"SF2", "SF2Id"},       {"PrdEntDet", "PrdEntDetId"}, {"File1", "File1Id"},
                                       {"File2", "File2Id"},   {"MdlsDefM", "MdlDefMId"},    {"SLog.StkLog", "StkLogId"}};

using Year = SideYear<Raw>;

// Both sides save the same six challans, and every row they wrote is compared.
void CompareSaves(Year& y)
{
    const auto programKeys = Keys(y.program, kWritten), rawKeys = Keys(y.raw, kWritten);
    if (programKeys != rawKeys)
        Fail(y.label + " year: the two copies differ before the comparison", nullptr);
    std::mt19937 a(11), b(11);
    for (int i = 0; i < 6; ++i) {
        ProgramSave(y.program, DrawChallan(a));
        y.rawSide->Save(DrawChallan(b));
    }
    const size_t rows = CompareRows(y.label, y.program, y.raw, kWritten, programKeys, rawKeys);
    std::printf("%s year: both sides wrote the same %zu rows for 6 challans\n", y.label.c_str(), rows);
}

} // namespace

int main(int argc, char** argv)
{
    sys::KeepFreedMemory();
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString folder = bench::StartBenchYear(dir, kYearFrom, kYearTo);
    lib::AppState& s = App::state();
    OpenSystemFiles(folder, true);

    std::vector<std::pair<int, const char*>> sizes = {{0, "empty"}, {1000000, "1M"}};
    if (qEnvironmentVariableIntValue("TARVELO_BENCH_5M") == 1)
        sizes.emplace_back(5000000, "5M");
    std::vector<std::unique_ptr<Year>> years;
    for (const auto& [lines, label] : sizes) {
        if (bench::CheckRun() && !years.empty())
            break;
        auto y = std::make_unique<Year>(label, BenchYear(folder, lines), folder + QStringLiteral("/Y") +
                                                                             QString::fromLatin1(label));
        y->putBack = lines <= 10000;
        y->Copy();
        CompareSaves(*y);
        if (y->putBack)
            y->Copy();
        years.push_back(std::move(y));
    }

    bench::SideBySide table(bench::Clock::Cpu);
    table.SetMinTime(1.5);   // long enough for the page caches to settle, short enough for the empty year
    std::mt19937 programRnd(7), rawRnd(7);
    const auto name = [](const Year& y) { return "challan of 10 batch lines, " + y.label + " year"; };
    for (auto& y : years) {
        Year* year = y.get();
        table.Add(name(*year), [&, year] { return ProgramSave(year->program, DrawChallan(programRnd)); },
                  [&, year] { return year->rawSide->Save(DrawChallan(rawRnd)); }, 0, [year] { year->Prepare(); });
    }
    const auto medians = table.Run(argc, argv);
    if (years.size() > 1) {
        const bench::Medians e = medians.at(name(*years.front())), b = medians.at(name(*years.back()));
        std::printf("\nper challan, the %s year against the empty one: program %.2f, raw SQLite %.2f\n",
                    years.back()->label.c_str(), b.layer / e.layer, b.raw / e.raw);
    }
    years.clear();
    s.CloseAll();
    return 0;
}
