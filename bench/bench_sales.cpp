// The sales bill as a shop saves it, through the program and on raw SQLite, in CPU time per
// bill of 10 batch lines:
// - a cash bill: the checks (BillValid), the next number, the save (SaveBill) in one
//   transaction over the year file, the master file and StockLog.mdb;
// - a credit bill to a party that keeps bill-wise items, with the party and general rate
//   update on: besides the cash bill's work, the party's open items listed before the save
//   (the bill-wise window, not shown), and inside the save the bill's own item and the rates
//   of its lines written to the party's and the general rate list;
// on an empty year and on years of 10,000, 1,000,000 and (with TARVELO_BENCH_5M=1) 5,000,000
// lines (SalesYear.h: a fixed catalogue, so the lines of a product and of its busy batches
// grow with the year).
//
// Raw SQLite does the same reads and writes with statements prepared once, one connection
// with the master file and StockLog.mdb attached for good, and one BEGIN IMMEDIATE ... COMMIT
// per bill, writing the same columns with the same values. Each side works on its own copy
// of the year; before the timing both save the same bills and every row they wrote is read
// back and compared, column by column: a difference ends the benchmark. The empty and the
// 10k year are put back before each run, so they stay as small as they are named.
// BENCH_SALES_SIZE=10k (or empty, 1M, 5M) takes that year alone, e.g. for a run under callgrind.
// BENCH_SALES_USAGE=1 adds each side's user and system CPU apart, with its page faults and
// waits, per bill of each kind and year (getrusage of the thread around each bill).
#include "BenchFolder.h"
#include "RawSqlite.h"
#include "BillSaveTable.h"
#include "SalesRows.h"
#include "SalesYear.h"
#include "SideBySide.h"

#include "accounts/billwise/BillWise.h"
#include "entries/document/BillChecks.h"
#include "entries/document/BillTotals.h"
#include "entries/document/SalesBillWise.h"
#include "entries/document/SalesSave.h"
#include "lib/AppState.h"
#include "platform/db/Connection.h"
#include "platform/sys/Allocator.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sqlite3.h>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

using namespace bench;
using namespace bench::sales;

const QDate kBillDate(2011, 3, 25);   // after the year's bills
constexpr double kBillRate = 10.5;    // not the year's rate: the rate lists take it

enum class Kind { Cash, Credit };

// What a bill is made of: the party (1 for cash) and its lines' products and batches.
struct BillInput {
    Kind kind = Kind::Cash;
    int party = 1;
    std::vector<std::pair<int, int>> lines;   // product, batch of the product (0 newest)
};

BillInput DrawBill(std::mt19937& rnd, Kind kind)
{
    BillInput in;
    in.kind = kind;
    if (kind == Kind::Credit)
        in.party = std::uniform_int_distribution<int>(kFirstParty, kFirstParty + kParties - 1)(rnd);
    for (int prd : DrawProducts(rnd, kLinesPerBill))
        in.lines.emplace_back(prd, DrawBatch(rnd));
    return in;
}

entries::SalesOptions Options(Kind kind)
{
    entries::SalesOptions o;
    o.iTaxPos = 2;
    if (kind == Kind::Credit) {
        o.intPrtyRateUpd = 1;
        o.intGenRateUpd = 1;
    }
    return o;
}

// What each side's bills cost the thread, by side, kind and year file ("credit Y1MP.sdb").
struct Usage {
    double user = 0, system = 0;   // seconds
    long minorFaults = 0, majorFaults = 0, waits = 0, calls = 0;
};
std::map<std::string, Usage>& Usages()
{
    static std::map<std::string, Usage> usages;
    return usages;
}

// Adds the thread's usage over its lifetime to its side's sums, when BENCH_SALES_USAGE=1.
class Measured {
public:
    Measured(Kind kind, const QString& yearFile)
    {
        if (!on())
            return;
        key_ = std::string(kind == Kind::Cash ? "cash " : "credit ") + QFileInfo(yearFile).fileName().toStdString();
        getrusage(RUSAGE_THREAD, &start_);
    }
    ~Measured()
    {
        if (key_.empty())
            return;
        rusage end{};
        getrusage(RUSAGE_THREAD, &end);
        auto seconds = [](const timeval& a, const timeval& b) {
            return double(b.tv_sec - a.tv_sec) + double(b.tv_usec - a.tv_usec) / 1e6;
        };
        Usage& u = Usages()[key_];
        u.user += seconds(start_.ru_utime, end.ru_utime);
        u.system += seconds(start_.ru_stime, end.ru_stime);
        u.minorFaults += end.ru_minflt - start_.ru_minflt;
        u.majorFaults += end.ru_majflt - start_.ru_majflt;
        u.waits += end.ru_nvcsw - start_.ru_nvcsw;
        ++u.calls;
    }
    static bool on()
    {
        static const bool usage = qEnvironmentVariableIntValue("BENCH_SALES_USAGE") == 1;
        return usage;
    }

private:
    std::string key_;
    rusage start_{};
};

void PrintUsages()
{
    if (!Measured::on())
        return;
    std::printf("\nper bill, each side apart (P program, R raw SQLite): user us, system us, minor/major faults, "
                "waits\n");
    for (const auto& [key, u] : Usages())
        std::printf("  %-22s %8.1f %8.1f %8.2f %6.3f %6.2f  (%ld bills)\n", key.c_str(), u.user * 1e6 / double(u.calls),
                    u.system * 1e6 / double(u.calls), double(u.minorFaults) / double(u.calls),
                    double(u.majorFaults) / double(u.calls), double(u.waits) / double(u.calls), u.calls);
}

// The bill as the window hands it to the checks: one tablet per line at kBillRate.
entries::SalesBill MakeBill(const BillInput& in)
{
    entries::SalesBill bill;
    entries::SalesHeader& h = bill.header;
    h.docId = entries::kDocWholesale;
    h.docPref = QStringLiteral("A");
    h.docNo = 1;
    h.docDate = kBillDate;
    h.dueDate = in.kind == Kind::Credit ? kBillDate.addDays(30) : kBillDate;
    h.cash = in.kind == Kind::Cash;
    h.partyId = in.party;
    h.partyName = in.kind == Kind::Cash ? QStringLiteral("Cash Account") : PartyName(in.party);
    h.gdnId = 1;
    h.costId = 1;
    for (const auto& [prd, k] : in.lines) {
        entries::SalesLine line;
        line.prdId = prd;
        line.prdName = QStringLiteral("PRODUCT %1").arg(prd);
        line.noCtrl = QStringLiteral("1");
        line.batch = BatchNo(prd, k);
        line.expiry = Expiry(k);
        line.prdEntId = BatchId(prd, k);
        line.unitId = 1;
        line.qty = 1;
        line.rate = kBillRate;
        line.actRate = kBillRate;
        line.totAmt = kBillRate;
        bill.lines.push_back(line);
    }
    entries::CalBillTot(bill, Options(in.kind), {});
    return bill;
}

// The quantity a bill moved: what both sides give back for the comparison of every run.
double Moved(const BillInput& in)
{
    return double(in.lines.size());
}

// --- the program -----------------------------------------------------------------------

// The steps of the window's save: the checks, the next number as New gives it, the bill-wise
// listing of a credit bill (the window's allocation as listed), the save.
double ProgramSave(const YearFiles& files, const BillInput& in)
{
    lib::AppState& s = App::state();
    const Measured measured(in.kind, files.year);
    UseProgramYear(files);
    entries::SalesBill bill = MakeBill(in);
    entries::SalesBillKeys keys;
    keys.billDate = bill.header.docDate;
    const lib::Result<entries::BillCheck> check =
        entries::BillValid(bill, keys, [](const QString&, const QString&) { return true; });
    if (!check)
        Fail("checks: " + check.refusal().text.toStdString(), nullptr);
    bill.header.docNo = entries::NextDocNo(s.cnYear, 1, 1, entries::kDocWholesale, QStringLiteral("A"));
    entries::SalesBillWise billWise;
    if (in.kind == Kind::Credit) {
        if (!billwise::KeepsBillWise(s.cnMaster, in.party))
            Fail("the party keeps no bill-wise items", nullptr);
        billWise.doc = billwise::ListOpenItems(
            s.cnYear, s.cnMaster, entries::BillWiseKey(bill.header, in.party, 0, bill.footer.rndNet));
    }
    const auto saved = entries::SaveBill(bill, keys, Options(in.kind), check.value(),
                                         in.kind == Kind::Credit ? &billWise : nullptr);
    if (!saved)
        Fail("save: " + saved.refusal().text.toStdString(), nullptr);
    return Moved(in);
}

// --- raw SQLite --------------------------------------------------------------------------


class Raw : public RawStatements {
public:
    explicit Raw(const YearFiles& files) : files_(files) { Open(); }

    void Close()
    {
        CloseStatements();
        rateRow_.clear();
        max_.clear();
    }

    void Open()
    {
        lib::AppState& s = App::state();
        db_ = OpenRawYear(files_.year, files_.master, db::Connection::kBusyTimeoutMs);
        Exec(db_, "ATTACH '" + s.strStkLogPath.toStdString() + "' AS SLog");

        // The checks' and the save's reads. The batch's balances at the end of the bill's day and
        // of the year, found from the bill's day on.
        balance_ = Add(TwoDaysBatchBalanceSql());
        unit_ = Add("Select PrdUnit1Id from Mst.PrdMst where PrdId = ?");
        grpType_ = Add("Select IFNULL(ActGrpType, '') from Mst.ActMst, Mst.ActGrpMst where Mst.ActMst.ActGrpId = "
                       "Mst.ActGrpMst.ActGrpId and ActId = ?");
        actName_ = Add("Select ActName from Mst.ActMst where ActId = ?");
        actGrp_ = Add("Select ActGrpId from Mst.ActMst where ActId = ?");
        openItems_ = Add("Select AgA1Id, DocDate, DocAmt, (Select Sum(AdjAmt) from AgA2 where AgA2.NewId = 1 And "
                         "AgA2.OldId = 1 And AgA2.AgA1Id = AgA1.AgA1Id) from AgA1 where ActId = ? And ActEffect = '2' And "
                         "NewId = 1 And OldId = 1 order by DocDate, AgA1Id");
        numberTaken_ = Add("Select SPId from SP where NewId = 1 and OldId = 1 and DocId = 93 and UPPER(TRIM(DocPref)) = 'A' "
                     "and DocNo = ?");
        nextNo_ = Add("Select Max(DocNo) from SP where NewId = 1 and OldId = 1 and DocId = 93 and "
                      "UPPER(TRIM(DocPref)) = 'A'");
        batchId_ = Add("Select PrdEntId, RgPgNo from PrdEnt where PrdId = ? And NewId = 1 And Trim(Upper(RgEntNo)) = ? "
                       "Order By PrdEntId");
        // A line's two rates, from the batch's latest inward row up to the day: the one the year
        // keeps for its place (BatchInward) when dated before the day, else its latest day's row
        // of the highest rates.
        keptRates_ = Add("Select d.Rate1, d.Rate2 from BatchInward b join PrdEntDet d on d.PrdEntDetId = b.LastId where "
                         "b.PrdEntId = ? And b.NewId = 1 And b.OldId = 1 And b.GdnId = 1 And b.LocId = 1 And "
                         "d.DocDate < ?");
        rates_ = Add("Select Rate1, Rate2, UnitId from PrdEntDet where NewId = 1 And OldId = 1 And PrdEntId = ? And "
                     "GdnId = 1 And LocId = 1 And DocId In (92,94,96,99,101,117,119,192) And DocDate < ? order by "
                     "substr(DocDate, 1, 10) desc, Rate1 desc, Rate2 desc limit 1");
        for (const char* t : {"SP:SPId", "SF1:SF1Id", "SPDet:SPDetId", "SF2:SF2Id", "PrdEntDet:PrdEntDetId", "File1:File1Id",
                              "File2:File2Id", "MdlsDefM:MdlDefMId", "AgA1:AgA1Id", "Mst.PrtyWRate:PrtyWRateId"}) {
            const std::string s(t);
            const auto colon = s.find(':');
            const std::string table = s.substr(0, colon);
            // Above the keys other rows name too, as the program takes them.
            max_[table] = Add("Select Max(k) from (Select Max(" + s.substr(colon + 1) + ") as k from " + table +
                              NamedKeysSql(table) + ")");
        }
        ownItem_ = Add("Select AgA1Id from AgA1 where NewId = 1 And OldId = 1 And LocId = 1 And DocId = 93 And "
                       "UPPER(TRIM(IFNULL(DocPref, ''))) = 'A' And DocNo = ? And ActId = ? And ActEffect = '1' "
                       "order by AgA1Id");
        file2_ = Add("Select File2Id from File2 where File1Id = ? order by File2Id");
        for (const char* type : {"1", "2"})
            rateRow_.push_back(Add(std::string("Select PrtyWRateId, RateDate, SalRate from Mst.PrtyWRate where NewId = 1 "
                                               "And PrdId = ? And RateDate < ?") +
                                   (type[0] == '2' ? " And ActId = ?3 And RateType = '2'" : " And RateType = '1'") +
                                   " order by substr(RateDate, 1, 10) desc, PrtyWRateId desc limit 1"));

        // The save's writes: every column the program writes.
        insSP_ = Add("insert into SP (SPId, DocPref, DocNo, NewId, OldId, SttsId, LocId, GdnId, SManId, DocId, DocDate, "
                     "Grp1Id, Act1Id, Grp2Id, Act2Id, CNTId, DueDays, DcNo, DcDate, PONo, PODate, DispThrough, DispDocNo, "
                     "DispDocDate, Destination, TermsDelevary, BillNo, BillDate, DiscRate, DiscVal, STaxRate, STaxVal, "
                     "SurRate, SurVal, TOTRate, TOTVal, AddOthRate, AddOthVal, LessOthRate, LessOthVal, AmtRct, LinkId, "
                     "RoundUp, IssDate, IssTime, RemvDate, RemvTime, DocRmk, VehNo, LRNo, LRDate, FreightType, FreightVal, "
                     "TPTName, UpStk, DCGRN, UserId, CostId, SpExt, File1Id) values (?, 'A', ?, 1, 1, '1', 1, 1, 0, 93, "
                     "?, ?, ?, 6, 2, ?, ?, '', NULL, '', NULL, '', '', NULL, '', '', '', ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
                     "0, 0, 0, 0, ?, ?, '0', ?, '0', '', '', '', ?, 1, 0, '', '1', 0, -1, 1, '', 0)");
        insSF1_ = Add("insert into SF1 (SF1Id, DocPrefix, DocNo, NewId, OldId, SManId, LocId, UserId, GdnId, CostId, "
                      "DocId, DocDate, PartyId, LinkId, SttsId, SF1Ext) values (?, 'A', ?, 1, 1, 0, 1, -1, 1, 1, 93, ?, ?, 0, "
                      "'1', '')");
        insDet_ = Add("insert into SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate, BasQty, BasRate, MRPRate, RetlCode, "
                      "Disc1Rate, Disc1Val, Disc2Rate, Disc2Val, ExRate, ExPUnit, RgEntNo, RgPgNo, PrdExt3, PrdExt4, PrdExt5, "
                      "Qty1, Qty2, Qty3, Qty4, SpDetExt, PGdnId, ExumRate, SalRate, LnkDocNo, LnkTrnId, AddOnFG, AddOth, "
                      "LessOth, Disc3Rate, Disc3Val) values (?, ?, ?, ?, ?, 1, ?, ?, ?, 0, '', 0, 0, 0, 0, 0, 0, ?, ?, '', "
                      "'', '', 0, 0, 0, ?, '', 1, 0, 0, ' ', 0, 0, 0, 0, 0, 0)");
        insSF2_ = Add("insert into SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty, UnitId, Rate, SF2Ext, BasQty, BasRate, PGdnId, Qty1) "
                      "values (?, ?, ?, ?, ?, 1, ?, '', ?, ?, 1, 0)");
        insPD_ = Add("insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, DocDate, DocPref, "
                     "DocNo, PrdQty, UnitId, PrdRate, BasQty, BasRate, Qty1, Qty2, Qty3, Rate1, Rate2, MRPRate, CostId, "
                     "UserId, Ext, ExumRate, SalRate, SPId, SPDetId, SF1Id, SF2Id) values (?, ?, 1, 1, 1, 1, 93, ?, 'A', "
                     "?, ?, 1, ?, ?, ?, 0, 0, 0, ?, ?, 0, 1, -1, '', 0, 0, ?, ?, ?, ?)");
        insF1_ = Add("insert into File1 (File1Id, DocPref, DocNo, NewId, OldId, SttsId, SManId, LocId, DocDate, DocTime, "
                     "DocId, GrpId, ActId, ActEffect, DocAmt, DocRmk, ChqNo, ChqDate, DrawnBank, LnId, LinkId, UserId, "
                     "CostId, File1Ext) values (?, 'A', ?, 1, 1, '1', 0, 1, ?, '00:00', '93', ?, ?, '1', ?, '', '', NULL, 0, 0, "
                     "0, -1, 1, '')");
        updSP_ = Add("Update SP set File1Id = ? where SPId = ?");
        insF2_ = Add("insert into File2 (File2Id, File1Id, GrpId, ActId, ActEffect, Amt, ChqNo, ChqDate, DrawnBank, DocRmk, "
                     "File2Ext, ACostId) values (?, ?, 6, 2, '2', ?, '', NULL, 0, '', '', 1)");
        insLk_ = Add("insert into MdlsDefM (MdlDefMId, MdlId, MdlEntType, MdlFrDate, MdlToDate, MdlFrTrnId, MdlToTrnId, "
                     "EngnId, EngnDat, EngnEntType, EngnFrTrnId, EngnToTrnId) values (?, 20, '1', ?, ?, ?, ?, ?, "
                     "'FY042003.MDB', '1', ?, ?)");
        insRate_ = Add("insert into Mst.PrtyWRate (PrtyWRateId, NewId, PrdId, RateType, RateDate, ActId, SalRate) values "
                       "(?, 1, ?, ?, ?, ?, ?)");
        updRate_ = Add("update Mst.PrtyWRate set PrdId = ?, RateType = ?, RateDate = ?, ActId = ?, SalRate = ? where "
                       "PrtyWRateId = ?");
        insItem_ = Add("Insert into AgA1 (AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, DocDate, DueDate, File1Id, "
                       "ActId, GrpId, ActEffect, DocAmt, DocRmk, AgA1Ext) values (?, 1, 1, 1, 93, 'A', ?, ?, ?, ?, ?, ?, "
                       "'1', ?, '', '')");
    }

    double Save(const BillInput& in)
    {
        const Measured measured(in.kind, files_.year);
        const entries::SalesBill bill = MakeBill(in);
        const bool credit = in.kind == Kind::Credit;
        const QString date = kBillDate.toString(Qt::ISODate);
        const QString dayAfter = kBillDate.addDays(1).toString(Qt::ISODate);
        const double net = bill.footer.rndNet;

        // The checks: the batch's balance at the year's end and on the bill's day.
        const QString yearEndAfter = kYearTo.addDays(1).toString(Qt::ISODate);
        for (const entries::SalesLine& l : bill.lines) {
            Run(unit_, {l.prdId});
            const auto [day, yearEnd] = Balances(l.prdEntId, dayAfter, yearEndAfter);
            if (yearEnd < l.qty || day < l.qty)
                Fail("balance", db_);
        }
        int docNo = int(Run(nextNo_, {})) + 1;   // the number the bill asks for, as the window's New gives it
        // The bill-wise listing: the party's open credit items, allocated in order.
        struct Open {
            int agA1Id;
            double pending;
        };
        std::vector<Open> open;
        int grpId = 2;
        if (credit) {
            Run(grpType_, {in.party});
            Run(actName_, {in.party});
            grpId = int(Run(actGrp_, {in.party}));
            BindAll(openItems_, {in.party});
            while (sqlite3_step(openItems_) == SQLITE_ROW) {
                const double pending = sqlite3_column_double(openItems_, 2) - sqlite3_column_double(openItems_, 3);
                if (pending > 0)
                    open.push_back({sqlite3_column_int(openItems_, 0), pending});
            }
            sqlite3_reset(openItems_);
        }

        Exec(db_, "BEGIN IMMEDIATE");
        taken_.clear();
        if (Run(numberTaken_, {docNo}) > 0)
            docNo = int(Run(nextNo_, {})) + 1;
        for (const entries::SalesLine& l : bill.lines) {
            Run(unit_, {l.prdId});
            const auto [day, yearEnd] = Balances(l.prdEntId, dayAfter, yearEndAfter);
            if (yearEnd < l.qty || day < l.qty)
                Fail("balance", db_);
        }
        if (credit)
            Run(actGrp_, {in.party});
        struct Line {
            int prdEntId;
            double rate1, rate2;
        };
        std::vector<Line> lines;
        for (const entries::SalesLine& l : bill.lines) {
            Run(unit_, {l.prdId});
            BindAll(batchId_, {l.prdId, l.batch.trimmed().toUpper()});
            const QDate expiry = ExpiryDay(l.expiry);
            int prdEntId = 0;
            while (sqlite3_step(batchId_) == SQLITE_ROW)
                if (!prdEntId && ExpiryDay(Text(batchId_, 1)) == expiry)
                    prdEntId = sqlite3_column_int(batchId_, 0);
            sqlite3_reset(batchId_);
            Line line{prdEntId, 0, 0};
            for (sqlite3_stmt* st : {keptRates_, rates_}) {
                BindAll(st, {prdEntId, dayAfter});
                const bool found = sqlite3_step(st) == SQLITE_ROW;
                if (found) {
                    line.rate1 = sqlite3_column_double(st, 0);
                    line.rate2 = sqlite3_column_double(st, 1);
                }
                sqlite3_reset(st);
                if (found)
                    break;
            }
            lines.push_back(line);
        }
        const int spId = NextKey("SP");
        Run(insSP_, {spId, docNo, date, grpId, in.party, in.party, int(kBillDate.daysTo(bill.header.dueDate)), date, bill.footer.round, date,
                      date, date});
        const int sf1 = NextKey("SF1");
        Run(insSF1_, {sf1, docNo, date, in.party});
        int sr = 0;
        for (size_t i = 0; i < bill.lines.size(); ++i) {
            const entries::SalesLine& l = bill.lines[i];
            ++sr;
            const int det = NextKey("SPDet");
            Run(insDet_, {det, spId, sr, l.prdId, l.qty, l.actRate, l.qty, l.rate, l.batch, l.expiry.trimmed(), l.rate});
            const int sf2 = NextKey("SF2");
            Run(insSF2_, {sf2, sf1, sr, l.prdId, l.qty, l.actRate, l.qty, l.rate});
            Run(insPD_, {NextKey("PrdEntDet"), lines[i].prdEntId, date, docNo, l.qty, l.actRate, l.qty, l.rate,
                         lines[i].rate1, lines[i].rate2, spId, det, sf1, sf2});
        }
        const int f1 = NextKey("File1");
        Run(insF1_, {f1, docNo, date, grpId, in.party, net});
        Run(updSP_, {f1, spId});
        Run(file2_, {f1});
        Run(insF2_, {NextKey("File2"), f1, net});
        Run(insLk_, {NextKey("MdlsDefM"), date, date, spId, spId, 1, f1, f1});
        Run(insLk_, {NextKey("MdlsDefM"), date, date, spId, spId, 2, sf1, sf1});
        if (credit) {
            // The rate lists: the party's rate, then the general one.
            for (const entries::SalesLine& l : bill.lines)
                for (const bool party : {true, false})
                    Rate(party ? rateRow_[1] : rateRow_[0], l.prdId, party ? in.party : 0, l.rate, date, dayAfter);
            // The bill-wise rows: what is open of the party's credit items is taken in order, the
            // rest is the bill's own item.
            if (!open.empty())
                Fail("the raw side writes no adjustments", db_);
            Run(ownItem_, {docNo, in.party});
            Run(insItem_, {NextKey("AgA1"), docNo, date, kBillDate.addDays(30).toString(Qt::ISODate), f1, in.party,
                           grpId, net});
        }
        Exec(db_, "COMMIT");
        return Moved(in);
    }

private:
    // Each table's next key: its Max read once a bill, the keys after it counted on.
    int NextKey(const std::string& table)
    {
        const auto [it, first] = taken_.try_emplace(table, 0);
        it->second = first ? int(Run(max_.at(table), {})) + 1 : it->second + 1;
        return it->second;
    }

    // The batch's balance on the bill's day and at the year's end (a new bill has taken
    // nothing of it yet).
    std::pair<double, double> Balances(int prdEntId, const QString& dayAfter, const QString& yearEndAfter)
    {
        BindAll(balance_, {prdEntId, dayAfter, yearEndAfter, dayAfter});
        double day = 0, yearEnd = 0;
        if (sqlite3_step(balance_) == SQLITE_ROW) {
            day = sqlite3_column_double(balance_, 0);
            yearEnd = sqlite3_column_double(balance_, 1);
        }
        sqlite3_reset(balance_);
        return {day, yearEnd};
    }

    // The latest rate row of the kind up to the bill's day: a row of that day is overwritten,
    // an older one of another rate gets a new row beside it.
    void Rate(sqlite3_stmt* read, int prdId, int actId, double rate, const QString& date, const QString& dayAfter)
    {
        BindAll(read, actId > 0 ? db::Params{prdId, dayAfter, actId} : db::Params{prdId, dayAfter});
        int id = 0;
        QString day;
        double salRate = 0;
        bool rateNull = true;
        if (sqlite3_step(read) == SQLITE_ROW) {
            id = sqlite3_column_int(read, 0);
            day = Text(read, 1);
            rateNull = sqlite3_column_type(read, 2) == SQLITE_NULL;
            salRate = sqlite3_column_double(read, 2);
        }
        sqlite3_reset(read);
        const QString type = actId > 0 ? QStringLiteral("2") : QStringLiteral("1");
        if (id > 0 && day.left(10) == date)
            Run(updRate_, {prdId, type, date, actId, rate, id});
        else if (id == 0 || (!rateNull && salRate != rate))
            Run(insRate_, {NextKey("Mst.PrtyWRate"), prdId, type, date, actId, rate});
    }

    YearFiles files_;
    sqlite3_stmt *balance_, *keptRates_, *unit_, *grpType_, *actName_, *actGrp_, *openItems_, *numberTaken_, *nextNo_, *batchId_,
        *rates_, *ownItem_, *file2_, *insSP_, *insSF1_, *insDet_, *insSF2_, *insPD_, *insF1_, *updSP_, *insF2_, *insLk_, *insRate_,
        *updRate_, *insItem_;
    std::vector<sqlite3_stmt*> rateRow_;
    std::map<std::string, sqlite3_stmt*> max_;
    std::map<std::string, int> taken_;   // the keys the bill took so far
};

// --- the rows compared ------------------------------------------------------------------

// The tables a bill writes, with their keys, in the year file or the master file (Mst.).
const std::vector<Written> kWritten = {{"SP", "SPId"},           {"SPDet", "SPDetId"},       {"SF1", "SF1Id"},
                                       {"SF2", "SF2Id"},         {"PrdEntDet", "PrdEntDetId"}, {"File1", "File1Id"},
                                       {"File2", "File2Id"},     {"MdlsDefM", "MdlDefMId"},  {"AgA1", "AgA1Id"},
                                       {"AgA2", "AgA2Id"},       {"Mst.PrtyWRate", "PrtyWRateId"}, {"SLog.StkLog", "StkLogId"}};

} // namespace

int main(int argc, char** argv)
{
    sys::KeepFreedMemory();
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString folder = bench::StartBenchYear(dir, kYearFrom, kYearTo);
    lib::AppState& s = App::state();
    OpenSystemFiles(folder, true);

    std::vector<std::pair<int, const char*>> sizes = {{0, "empty"}, {10000, "10k"}, {1000000, "1M"}};
    if (qEnvironmentVariableIntValue("TARVELO_BENCH_5M") == 1)
        sizes.emplace_back(5000000, "5M");
    if (const QString size = qEnvironmentVariable("BENCH_SALES_SIZE"); !size.isEmpty() && !bench::CheckRun()) {
        const std::vector<std::pair<int, const char*>> all = {
            {0, "empty"}, {10000, "10k"}, {1000000, "1M"}, {5000000, "5M"}};
        sizes.clear();
        for (const auto& known : all)
            if (size == QLatin1String(known.second))
                sizes.push_back(known);
        if (sizes.empty()) {
            std::fprintf(stderr, "BENCH_SALES_SIZE: empty, 10k, 1M or 5M\n");
            return 1;
        }
    }
    auto years = SaveYears<Kind, Raw>(
        sizes, [&folder](int lines) { return BenchYear(folder, lines); }, folder + QStringLiteral("/Y"), kWritten, DrawBill,
        ProgramSave);
    TimeSaves<Kind>(argc, argv, years, "", DrawBill, ProgramSave);
    PrintUsages();
    years.clear();
    s.CloseAll();
    return 0;
}
