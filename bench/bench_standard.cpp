// The standard sales bill (type 7, no batches) as its window saves it, through the program and
// on raw SQLite, in CPU time per bill of 10 lines with their tax on the lines:
// - a cash bill: the checks (ValidateSalesBill), the next number, whether the cash account
//   keeps bill-wise items, then the save (SaveSalesBill) in one transaction: the number taken,
//   the party's group, each line's first unit, SP, SPDet, SF1, SF2, File1, File2 and the two
//   posting links;
// - a credit bill to a party that keeps bill-wise items: besides, the party's open items
//   listed before the save (the bill-wise window, not shown) and the bill's own item written
//   inside it;
// on an empty year and on years of 10,000 and 1,000,000 standard lines (SalesYear.h,
// LineKind::Standard: the sales benchmark's bills written as standard bills).
//
// Raw SQLite does the same reads and writes with statements prepared once, on one connection
// with the master file attached, and one BEGIN IMMEDIATE ... COMMIT per bill, writing the same
// columns with the same values. Each side works on its own copy of the year; before the timing
// both save the same bills and every row they wrote is read back and compared, column by
// column: a difference ends the benchmark. The empty and the 10k year are put back before each
// run, so they stay as small as they are named.
#include "BenchFolder.h"
#include "RawSqlite.h"
#include "BillSaveTable.h"
#include "SalesRows.h"
#include "SalesYear.h"
#include "SideBySide.h"

#include "accounts/billwise/BillWise.h"
#include "entries/document/TradeDocWriter.h"
#include "entries/stdsales/StdBill.h"
#include "entries/stdsales/StdSave.h"
#include "lib/AppState.h"
#include "platform/db/Connection.h"
#include "platform/sys/Allocator.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

using namespace bench;
using namespace bench::sales;

const QDate kBillDate(2011, 3, 25);   // after the year's bills
constexpr double kBillRate = 10.5;
constexpr double kTaxRate = 5;        // VAT on every line

enum class Kind { Cash, Credit };

// What a bill is made of: the party (1 for cash) and its lines' products.
struct BillInput {
    Kind kind = Kind::Cash;
    int party = 1;
    std::vector<int> products;
};

BillInput DrawBill(std::mt19937& rnd, Kind kind)
{
    BillInput in;
    in.kind = kind;
    if (kind == Kind::Credit)
        in.party = std::uniform_int_distribution<int>(kFirstParty, kFirstParty + kParties - 1)(rnd);
    in.products = DrawProducts(rnd, kLinesPerBill);
    return in;
}

// The bill window with the godown in the header and the tax on the lines.
entries::StdOptions Options()
{
    entries::StdOptions o;
    o.form = entries::StdForm::Bill;
    o.taxPlace = entries::kTaxOnLines;
    return o;
}

// The bill as the window hands it to the checks: one tablet per line at kBillRate with VAT,
// the lines and totals computed by the bill's own rules (no rounding).
entries::SalesBill MakeBill(const BillInput& in)
{
    const entries::StdOptions o = Options();
    entries::SalesBill bill;
    entries::SalesHeader& h = bill.header;
    h.docId = entries::kDocStdBill;
    h.docPref = QString::fromLatin1(kStdPrefix);
    h.docNo = 1;
    h.docDate = kBillDate;
    h.dueDate = in.kind == Kind::Credit ? kBillDate.addDays(30) : kBillDate;
    h.cash = in.kind == Kind::Cash;
    h.partyId = in.kind == Kind::Cash ? kFirstParty : in.party;   // a cash bill keeps its customer
    h.partyName = PartyName(h.partyId);
    h.gdnId = 1;
    h.costId = 1;
    for (int prd : in.products) {
        entries::SalesLine l;
        l.prdId = prd;
        l.prdName = QStringLiteral("PRODUCT %1").arg(prd);
        l.unitId = 1;
        l.unit = QStringLiteral("TAB");
        l.qty = 1;
        l.rate = kBillRate;
        l.taxCode = 1;
        l.taxType = entries::StdTaxTypeName(1);
        l.sTaxRate = kTaxRate;
        entries::StdLineAmounts(l, o);
        bill.lines.push_back(l);
    }
    entries::StdCalcTotals(bill, o, {});
    return bill;
}

// The lines a bill saved: what both sides give back for the comparison of every run.
double Saved(const BillInput& in)
{
    return double(in.products.size());
}

// --- the program -----------------------------------------------------------------------

double ProgramSave(const YearFiles& files, const BillInput& in)
{
    lib::AppState& s = App::state();
    UseProgramYear(files);
    entries::SalesBill bill = MakeBill(in);
    if (const auto refused = entries::ValidateSalesBill(bill, 0))
        Fail("checks: " + refused->text.toStdString(), nullptr);
    bill.header.docNo = entries::NextDocNo(s.cnYear, 1, 1, entries::kDocStdBill, bill.header.docPref);
    // The bill-wise step: the account posted to, and a party's open items listed.
    const std::int32_t actId = bill.header.cash ? 1 : in.party;
    billwise::BillWiseRows billWise;
    if (billwise::KeepsBillWise(s.cnMaster, actId))
        billWise.doc = billwise::ListOpenItems(s.cnYear, s.cnMaster, entries::StdBillWiseKey(bill, actId, 0));
    else if (in.kind == Kind::Credit)
        Fail("the party keeps no bill-wise items", nullptr);
    entries::SalesBillKeys keys;
    keys.billDate = bill.header.docDate;
    const auto saved = entries::SaveSalesBill(bill, keys, Options(), &billWise);
    if (!saved)
        Fail("save: " + saved.refusal().text.toStdString(), nullptr);
    return Saved(in);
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
        db_ = OpenRawYear(files_.year, files_.master, db::Connection::kBusyTimeoutMs);
        const std::string series = "NewId = 1 and OldId = 1 and DocId = 7 and UPPER(TRIM(DocPref)) = 'SB'";
        nextNo_ = Add("Select Max(DocNo) from SP where " + series);
        taken_ = Add("Select DocNo from SP where " + series + " and DocNo = ?");
        keeps_ = Add("Select Mst.ActGrpMst.ActGrpId from Mst.ActMst, Mst.ActGrpMst where Mst.ActMst.ActGrpId = "
                     "Mst.ActGrpMst.ActGrpId and ActId = ? and Trim(ActGrpType) <> '' and UPPER(Trim(ActGrpType)) not in "
                     "('CASH', 'BANK', 'INCO', 'EXPN', 'SALE', 'PURC')");
        actName_ = Add("Select ActName from Mst.ActMst where ActId = ?");
        actGrp_ = Add("Select ActGrpId from Mst.ActMst where ActId = ?");
        openItems_ = Add("Select AgA1Id, DocDate, DocPref, DocNo, DocId, ActEffect, DocAmt, (Select Sum(AdjAmt) from AgA2 "
                         "where AgA2.NewId = 1 And AgA2.OldId = 1 And AgA2.AgA1Id = AgA1.AgA1Id) as Adj from AgA1 where "
                         "ActId = ?1 And ActEffect = '2' And NewId = 1 And OldId = 1 And AgA1Id not in (Select AgA1Id from "
                         "AgA1 where NewId = 1 And OldId = 1 And LocId = 1 And DocId = 7 And UPPER(TRIM(IFNULL(DocPref, "
                         "''))) = 'SB' And DocNo = ?2 And ActId = ?1) order by DocDate, AgA1Id");
        unit_ = Add("Select PrdUnit1Id from Mst.PrdMst where PrdId = ?");
        for (const auto& [table, sql] : std::vector<std::pair<std::string, std::string>>{
                 {"SP", "Select Max(k) from (Select Max(SPId) as k from SP union all Select Max(DCGRN) from SP union all "
                        "Select Max(LinkId) from SP union all Select Max(LnkTrnId) from SPDet)"},
                 {"SF1", "Select Max(k) from (Select Max(SF1Id) as k from SF1 union all Select Max(EngnFrTrnId) from "
                         "MdlsDefM where EngnId = 2)"},
                 {"File1", "Select Max(k) from (Select Max(File1Id) as k from File1 union all Select Max(EngnFrTrnId) "
                           "from MdlsDefM where EngnId = 1)"},
                 {"SPDet", "Select Max(SPDetId) from SPDet"},
                 {"SF2", "Select Max(SF2Id) from SF2"},
                 {"File2", "Select Max(File2Id) from File2"},
                 {"MdlsDefM", "Select Max(MdlDefMId) from MdlsDefM"},
                 {"AgA1", "Select Max(AgA1Id) from AgA1"}})
            max_[table] = Add(sql);
        file2_ = Add("Select File2Id from File2 where File1Id = ? order by File2Id");
        markSP_ = Add("Select * from SP where SPId = ?");
        markDet_ = Add("Select * from SPDet where SPId = ? order by SrNo, SPDetId");
        ownItem_ = Add("Select AgA1Id from AgA1 where NewId = 1 And OldId = 1 And LocId = 1 And DocId = 7 And "
                       "UPPER(TRIM(IFNULL(DocPref, ''))) = 'SB' And DocNo = ? And ActId = ? And ActEffect = '1' "
                       "order by AgA1Id");

        // The save's writes: every column the program writes.
        insSP_ = Add("insert into SP (SPId, DocPref, DocNo, NewId, OldId, SttsId, LocId, GdnId, SManId, DocId, DocDate, "
                     "Grp1Id, Act1Id, Grp2Id, Act2Id, CNTId, DueDays, DcNo, DcDate, PONo, PODate, DispThrough, DispDocNo, "
                     "DispDocDate, Destination, TermsDelevary, BillNo, BillDate, DiscRate, DiscVal, STaxRate, STaxVal, "
                     "SurRate, SurVal, TOTRate, TOTVal, AddOthRate, AddOthVal, LessOthRate, LessOthVal, AmtRct, RoundUp, "
                     "IssDate, IssTime, RemvDate, RemvTime, DocRmk, VehNo, LRNo, LRDate, FreightType, STaxType, FreightVal, "
                     "TPTName, UpStk, UserId, CostId, SpExt, LinkId, DCGRN, File1Id) values (?1, 'SB', ?2, 1, 1, '1', 1, "
                     "1, 0, 7, ?3, ?4, ?5, 6, 2, ?6, 0, '', NULL, '', NULL, '', '', NULL, '', '', '', ?3, 0.0, 0.0, 0.0, "
                     "0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, ?3, '00:00', ?3, '00:00', '', '', '', ?3, 1, "
                     "'1', 0.0, '', '1', -1, 1, '', 0, 0, 0)");
        insSF1_ = Add("insert into SF1 (SF1Id, DocPrefix, DocNo, NewId, OldId, SManId, LocId, UserId, GdnId, CostId, DocId, "
                      "DocDate, PartyId, LinkId, SttsId, SF1Ext) values (?, 'SB', ?, 1, 1, 0, 1, -1, 1, 1, 7, ?, ?, 0, "
                      "'1', '')");
        insDet_ = Add("insert into SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate, BasQty, BasRate, MRPRate, RetlCode, "
                      "Disc1Rate, Disc1Val, Disc2Rate, Disc2Val, ExRate, ExPUnit, RgEntNo, RgPgNo, PrdExt3, PrdExt4, PrdExt5, "
                      "Qty1, Qty2, Qty3, Qty4, SpDetExt, PGdnId, ExumRate, SalRate, LnkDocNo, LnkTrnId, AddOnFG, AddOth, "
                      "LessOth, Disc3Rate, Disc3Val) values (?1, ?2, ?3, ?4, ?5, 1, ?6, ?5, ?6, 0.0, '', 0.0, 0.0, ?7, ?8, "
                      "0.0, 0.0, '', '', '', '', '1', 0.0, 0.0, 0.0, 0.0, '', 1, 0.0, 0.0, '', 0, 0.0, 0.0, 0.0, 0.0, 0.0)");
        insSF2_ = Add("insert into SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty, UnitId, Rate, SF2Ext, BasQty, BasRate, PGdnId, Qty1) "
                      "values (?1, ?2, ?3, ?4, ?5, 1, ?6, '', ?5, ?6, 1, 0.0)");
        insF1_ = Add("insert into File1 (File1Id, DocPref, DocNo, NewId, OldId, SttsId, SManId, LocId, DocDate, DocTime, "
                     "DocId, GrpId, ActId, ActEffect, DocAmt, DocRmk, ChqNo, ChqDate, DrawnBank, LnId, LinkId, UserId, "
                     "CostId, File1Ext) values (?, 'SB', ?, 1, 1, '1', 0, 1, ?, '00:00', '7', ?, ?, '1', ?, '', '', NULL, "
                     "0, 0, 0, -1, 1, '')");
        updSP_ = Add("Update SP set File1Id = ? where SPId = ?");
        insF2_ = Add("insert into File2 (File2Id, File1Id, GrpId, ActId, ActEffect, Amt, ChqNo, ChqDate, DrawnBank, DocRmk, "
                     "File2Ext, ACostId) values (?, ?, 6, 2, '2', ?, '', NULL, 0, '', '', 1)");
        insLk_ = Add("insert into MdlsDefM (MdlDefMId, MdlId, MdlEntType, MdlFrDate, MdlToDate, MdlFrTrnId, MdlToTrnId, "
                     "EngnId, EngnDat, EngnEntType, EngnFrTrnId, EngnToTrnId) values (?1, 2, '1', ?2, ?2, ?3, ?3, ?4, "
                     "'FY042003.MDB', '1', ?5, ?5)");
        insItem_ = Add("Insert into AgA1 (AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, DocDate, DueDate, File1Id, "
                       "ActId, GrpId, ActEffect, DocAmt, DocRmk, AgA1Ext) values (?1, 1, 1, 1, 7, 'SB', ?2, ?3, ?3, ?4, ?5, "
                       "?6, '1', ?7, '', '')");
    }

    double Save(const BillInput& in)
    {
        const entries::SalesBill bill = MakeBill(in);
        const bool credit = in.kind == Kind::Credit;
        const QString date = kBillDate.toString(Qt::ISODate);
        const double net = bill.footer.rndNet;
        const int actId = credit ? in.party : 1;
        const int customer = bill.header.partyId;

        int docNo = int(Run(nextNo_, {})) + 1;
        // The bill-wise step: whether the account keeps items, and a party's open items listed.
        if (Run(keeps_, {actId}) == 0 && credit)
            Fail("the party keeps no bill-wise items", db_);
        int grpId = 2;
        if (credit) {
            Run(actName_, {actId});
            Run(actGrp_, {actId});
            BindAll(openItems_, {actId, docNo});
            while (sqlite3_step(openItems_) == SQLITE_ROW)
                if (sqlite3_column_double(openItems_, 6) - sqlite3_column_double(openItems_, 7) > 0)
                    Fail("the raw side writes no adjustments", db_);
            sqlite3_reset(openItems_);
        }

        Exec(db_, "BEGIN IMMEDIATE");
        if (Run(taken_, {docNo}) > 0)
            docNo = int(Run(nextNo_, {})) + 1;
        if (credit)
            grpId = int(Run(actGrp_, {actId}));
        for (const entries::SalesLine& l : bill.lines)
            Run(unit_, {l.prdId});
        const int spId = NextKey("SP");
        Run(insSP_, {spId, docNo, date, grpId, actId, customer});
        const int sf1 = NextKey("SF1");
        Run(insSF1_, {sf1, docNo, date, customer});
        int sr = 0;
        for (const entries::SalesLine& l : bill.lines) {
            ++sr;
            Run(insDet_, {NextKey("SPDet"), spId, sr, l.prdId, l.qty, l.rate, l.sTaxRate, l.sTaxVal});
            Run(insSF2_, {NextKey("SF2"), sf1, sr, l.prdId, l.qty, l.rate});
        }
        const int f1 = NextKey("File1");
        Run(insF1_, {f1, docNo, date, grpId, actId, net});
        Run(updSP_, {f1, spId});
        Run(file2_, {f1});
        Run(insF2_, {NextKey("File2"), f1, net});
        Run(insLk_, {NextKey("MdlsDefM"), date, spId, 1, f1});
        Run(insLk_, {NextKey("MdlsDefM"), date, spId, 2, sf1});
        // The document as saved, read back (the program's mark of it).
        ReadAll(markSP_, spId);
        ReadAll(markDet_, spId);
        if (credit) {
            Run(ownItem_, {docNo, actId});
            Run(insItem_, {NextKey("AgA1"), docNo, date, f1, actId, grpId, net});
        }
        Exec(db_, "COMMIT");
        return Saved(in);
    }

private:
    int NextKey(const std::string& table) { return int(Run(max_.at(table), {})) + 1; }

    // Every column of every row of the statement, read.
    void ReadAll(sqlite3_stmt* st, int key)
    {
        BindAll(st, {key});
        double sum = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                if (sqlite3_column_type(st, c) == SQLITE_TEXT)
                    sum += sqlite3_column_bytes(st, c);
                else
                    sum += sqlite3_column_double(st, c);
        benchmark::DoNotOptimize(sum);
        sqlite3_reset(st);
    }

    YearFiles files_;
    sqlite3_stmt *nextNo_, *taken_, *keeps_, *actName_, *actGrp_, *openItems_, *unit_, *file2_, *markSP_, *markDet_,
        *ownItem_, *insSP_, *insSF1_, *insDet_, *insSF2_, *insF1_, *updSP_, *insF2_, *insLk_, *insItem_;
    std::map<std::string, sqlite3_stmt*> max_;
};

// --- the rows compared ------------------------------------------------------------------

// The tables a bill could write: a standard bill moves no batch and keeps no rate list, so both
// sides must leave those as they were.
const std::vector<Written> kWritten = {{"SP", "SPId"},     {"SPDet", "SPDetId"},         {"SF1", "SF1Id"},
                                       {"SF2", "SF2Id"},   {"PrdEntDet", "PrdEntDetId"}, {"File1", "File1Id"},
                                       {"File2", "File2Id"}, {"MdlsDefM", "MdlDefMId"},  {"AgA1", "AgA1Id"},
                                       {"AgA2", "AgA2Id"}, {"Mst.PrtyWRate", "PrtyWRateId"}};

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
    auto years = SaveYears<Kind, Raw>(
        sizes, [&folder](int lines) { return BenchYear(folder, lines, LineKind::Standard); }, folder + QStringLiteral("/S"), kWritten, DrawBill,
        ProgramSave);
    TimeSaves<Kind>(argc, argv, years, "standard ", DrawBill, ProgramSave);
    years.clear();
    s.CloseAll();
    return 0;
}
