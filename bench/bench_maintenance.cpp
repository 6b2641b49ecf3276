// "Update Database" beside raw SQLite doing the same work, in CPU time:
// - a sound year where the update finds nothing (raw SQLite: each check the update makes as one
//   counting statement: the three files' schemas read, the first values and seed rows, rows of
//   gone headers (NOT IN the headers' key), empty documents, orphan batches, missing batch rows,
//   document types, repeated opening movements, reserved accounts, postings of deleted documents,
//   repeated links, the bill-wise steps, the sales returns' party lines, godowns and cost
//   centres, line tax types, the running batch balances (the movements summed in the order
//   of the batches' index, walked beside the kept rows) and the first and latest inward lines
//   (grouped and joined whole with the kept rows), items dated outside the year), on years of 100,000 and of 1,000,000 bill lines drawn as the
//   sales benchmark draws them, with vouchers, stock vouchers, links and batch movements, and
//   200,000 bill-wise rows over 5,000 parties (skewed): opening items and the receipts that
//   settle them; beside them one supplier with 20,000 purchases of one product without batch
//   control, all left on account (20,000 open items of one party, as a shop buying from one
//   distributor has them; the first update, untimed, completes their batch rows);
// - 1,000 planted faults of a kind, fixed one transaction a fault on both sides, as the update
//   commits them (a fault repaired stays repaired if a later one fails). Raw SQLite finds the
//   faults with one statement and repairs each by its keys on statements prepared once, on a
//   connection of the year alone with the program's page cache:
//   - vouchers of deleted bills: the stock and accounting vouchers of the trade types whose
//     link names no SP row, found with their link (a join of the vouchers and MdlsDefM, NOT
//     EXISTS in SP); the lines, the voucher and the link deleted by key;
//   - receipts' adjustments whose voucher lost the party: the bill-wise steps' statements
//     above; each finding deleted by key;
//   - items dated before the year: the items of the trade types outside the year's dates; the
//     item's adjustments (by AgA1Id) and the item deleted;
//   - repeated posting links: the links with an earlier link of the same module, document and
//     engine, each found with the voucher it names (and whether an earlier link names it too);
//     that voucher's lines and the voucher by its key, and the link, deleted.
// The result compared is the number of findings (a sound year) or the rows left in the tables
// the repair touches.
#include "BenchFolder.h"
#include "OneSupplier.h"
#include "RawSqlite.h"
#include "SalesYear.h"
#include "SideBySide.h"

#include "lib/AppState.h"
#include "maintenance/UpdateDatabase.h"
#include "platform/sys/Allocator.h"
#include "platform/ui/MsgBox.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <span>
#include <sqlite3.h>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace bench;

constexpr int kParties = 5000;         // accounts 1001 .. 6000, group 4
constexpr int kFirstParty = 1001;
constexpr int kItems = 100000;         // opening items, and as many receipts settling them
constexpr int kFirstItem = 1000000;    // AgA1Id of the first opening item
constexpr int kFirstReceipt = 5000000; // File1Id of the first receipt
const int kFaults = bench::CheckRun() ? 100 : 1000;   // of each kind; a check run: a tenth

// The update's closing box, answered as the user does.
class Enter : public ui::BoxHandler {
public:
    int Show(const ui::BoxRequest& box) override { return ui::DefaultAnswer(box); }
    QString Input(const ui::InputRequest&, bool* ok) override
    {
        *ok = false;
        return QString();
    }
};

// The parties, their opening balances, opening items and the receipts that settle them.
void AddBillWise(const sales::YearFiles& f)
{
    sqlite3* m = Open(f.master);
    Exec(m, "BEGIN");
    sqlite3_stmt* act = Prepare(m, "insert into ActMst (ActId, NewId, OldId, LocId, ActName, ActType, ActGrpId) values (?, "
                                   "1, 1, 1, ?, 'ASST', 4)");
    for (int id = kFirstParty; id < kFirstParty + kParties; ++id) {
        sqlite3_bind_int(act, 1, id);
        const std::string name = "CLIENT " + std::to_string(id);
        sqlite3_bind_text(act, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        StepDone(act);
    }
    sqlite3_finalize(act);
    Exec(m, "COMMIT");
    sqlite3_close(m);

    sqlite3* y = Open(f.year);
    Exec(y, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN");
    Exec(y, "with recursive p(id) as (select 1001 union all select id + 1 from p where id < 6000) insert into OpBal "
            "(OpBalId, NewId, OldId, LocId, CostId, ActId, OpAmt, DocDate) select id, 1, 1, 1, 1, id, 1000, '2010-04-01' "
            "from p");
    sqlite3_stmt* item = Prepare(y, "insert into AgA1 (AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, DocDate, DueDate, "
                                    "File1Id, ActId, GrpId, ActEffect, DocAmt, DocRmk, AgA1Ext) values (?, 1, 1, 1, -1, '', "
                                    "?, '2010-04-01', '2010-04-01', 0, ?, 4, '1', 1000, '', '')");
    sqlite3_stmt* head = Prepare(y, "insert into File1 (File1Id, DocPref, DocNo, NewId, OldId, SttsId, LocId, DocDate, DocId, "
                                    "ActId, ActEffect, DocAmt, CostId) values (?, '', ?, 1, 1, '1', 1, ?, '67', 1, '1', 400, "
                                    "1)");
    sqlite3_stmt* line = Prepare(y, "insert into File2 (File2Id, File1Id, GrpId, ActId, ActEffect, Amt, ACostId) values (?, ?, "
                                    "4, ?, '2', 400, 1)");
    sqlite3_stmt* adj = Prepare(y, "insert into AgA2 (AgA2Id, AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, DocDate, "
                                   "DueDate, File1Id, ActId, GrpId, ActEffect, DocAmt, AdjAmt, AgA2Ext) values (?, ?, 1, 1, 1, "
                                   "67, '', ?, ?, ?, ?, ?, 4, '2', 400, 400, '')");
    std::mt19937 rnd(24101);
    std::uniform_real_distribution<double> u(0, 1);
    for (int i = 1; i <= kItems; ++i) {
        const int party = kFirstParty + int(kParties * std::pow(u(rnd), 3));
        const std::string day = sales::kYearFrom.addDays(i % 350).toString(Qt::ISODate).toStdString();
        BindInts(item, {kFirstItem + i, i, party});
        StepDone(item);
        BindInts(head, {kFirstReceipt + i, i});
        sqlite3_bind_text(head, 3, day.c_str(), -1, SQLITE_TRANSIENT);
        StepDone(head);
        BindInts(line, {kFirstReceipt + i, kFirstReceipt + i, party});
        StepDone(line);
        BindInts(adj, {i, kFirstItem + i, i});
        sqlite3_bind_text(adj, 4, day.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(adj, 5, day.c_str(), -1, SQLITE_TRANSIENT);
        BindInts(adj, {kFirstReceipt + i, party}, 6);
        StepDone(adj);
    }
    for (sqlite3_stmt* st : {item, head, line, adj})
        sqlite3_finalize(st);

    Exec(y, "COMMIT");
    sqlite3_close(y);
    AddOneSupplier(f, OneSupplier{.purchases = bench::CheckRun() ? 2000 : 20000, .firstAgA1Id = kFirstItem + kItems});
}

int Count(sqlite3* db, const std::string& sql)
{
    sqlite3_stmt* st = Prepare(db, sql);
    const int n = StepInt(st);
    sqlite3_finalize(st);
    return n;
}

std::vector<int> Ids(sqlite3* db, const std::string& sql)
{
    std::vector<int> ids;
    sqlite3_stmt* st = Prepare(db, sql);
    while (sqlite3_step(st) == SQLITE_ROW)
        ids.push_back(sqlite3_column_int(st, 0));
    sqlite3_finalize(st);
    return ids;
}

std::string Pref(const char* a)
{
    return std::string("upper(trim(coalesce(") + a + ".DocPref, '')))";
}

const std::string kTrade = "2, 5, 7, 14, 87, 93, 108, 110, 112, 114, 116, 118, 120, 122, 124, 135, 141, 146, 148, 186, 1, 6, "
                           "8, 13, 86, 92, 107, 109, 111, 113, 115, 117, 119, 121, 123, 134, 150, 151, 170, 11, 80, 90, 96, "
                           "142, 12, 81, 91, 97";

// The trade documents that own an accounting voucher (File1.DocId is text).
const char* const kVoucherTypes = "'2', '5', '7', '14', '87', '93', '108', '110', '112', '114', '116', '118', '120', '122', "
                                  "'124', '135', '141', '142', '146', '148', '162', '163', '165', '186', '210', '224', "
                                  "'228', '1', '6', '8', '13', '86', '92', '107', '109', '111', '113', '115', '117', "
                                  "'119', '121', '123', '134', '150', '151', '170', '225', '229', '11', '80', '90', '96', "
                                  "'12', '81', '91', '97'";

// The bill-wise findings of a step: ids of AgA1 (items) or AgA2 rows.
std::string BillWiseStep(bool items, const std::string& docs, const std::string& test)
{
    const std::string t = items ? "AgA1" : "AgA2";
    return "select g." + t + "Id from " + t + " g where g.NewId = 1 and g.OldId = 1 and g.LocId = 1" +
           (docs.empty() ? std::string() : " and g.DocId in (" + docs + ")") + " and (" + test + ")";
}

std::vector<std::string> BillWiseSteps()
{
    const std::string same = "s.NewId = g.NewId and s.OldId = g.OldId and s.DocId = g.DocId and " + Pref("s") + " = " +
                             Pref("g") + " and s.DocNo = g.DocNo";
    const std::string lacks = "not exists (select 1 from File1 f join File2 l on l.File1Id = f.File1Id where f.File1Id = "
                              "g.File1Id and (l.ActId = g.ActId or (g.DocId in (69, 70, 71) and f.ActId = g.ActId)))";
    const std::string ident = Pref("a") + " = " + Pref("g") + " and a.DocNo = g.DocNo and a.ActId = g.ActId and a.DocId = g.DocId";
    const std::string noOpBal = "not exists (select 1 from OpBal o where o.ActId = g.ActId and o.OpBalId > 0)";
    return {
        BillWiseStep(false, kTrade, "not exists (select 1 from SP s where " + same + ") or exists (select 1 from SP s where " +
                                        same + " and s.Act1Id <> g.ActId)"),
        BillWiseStep(true, kTrade, "exists (select 1 from SP s where " + same + " and s.Act1Id <> g.ActId)"),
        BillWiseStep(false, "67, 68, 69, 70, 71", lacks),
        BillWiseStep(true, "67, 68, 69, 70, 71", lacks),
        BillWiseStep(true, "67, 68, 69, 70, 71",
                     "exists (select 1 from File1 f where f.NewId = g.NewId and f.OldId = g.OldId and f.DocId = "
                     "cast(g.DocId as text) and " + Pref("f") + " = " +
                         Pref("g") + " and f.DocNo = g.DocNo and f.ActId = g.ActId and f.ActEffect <> g.ActEffect)"),
        BillWiseStep(true, "",
                     "(select round(a.DocAmt * 100) from AgA2 a where " + ident + " order by a.AgA2Id limit 1) > 0 and "
                     "round(g.DocAmt * 100) + (select sum(round(a.AdjAmt * 100)) from AgA2 a where " + ident +
                         ") > (select round(a.DocAmt * 100) from AgA2 a where " + ident + " order by a.AgA2Id limit 1)"),
        BillWiseStep(true, kTrade, "exists (select 1 from AgA2 a where a.AgA1Id = g.AgA1Id and a.ActId <> g.ActId)"),
        BillWiseStep(false, "-1", noOpBal),
        BillWiseStep(true, "-1", noOpBal),
    };
}

// The schema of a file (Mst., Stg. or the year's own) read whole, as the program reads a
// file's schema to compare it with the one it last found current.
void ReadSchema(sqlite3* db, const std::string& schema)
{
    sqlite3_stmt* st = Prepare(db, "select type, name, tbl_name, sql from " + schema + "sqlite_master");
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < 4; ++c)
            sqlite3_column_text(st, c);
    sqlite3_finalize(st);
}

// The sales returns' party lines (accounts whose group keeps bill-wise items) that hold more
// adjusted than their amount, items and adjustments above nothing but below it, or neither, in
// whole paise, by the line's document (type, prefix trimmed in capitals, number, party).
const char* const kReturnLines =
    "select count(*) from File1 f cross join File2 l on l.File1Id = f.File1Id where f.NewId = 1 and f.OldId = 1 and "
    "f.DocId = '90' and l.ActId in (select a.ActId from Mst.ActMst a join Mst.ActGrpMst g on g.ActGrpId = a.ActGrpId "
    "where trim(g.ActGrpType) <> '' and upper(trim(g.ActGrpType)) not in ('CASH', 'BANK', 'INCO', 'EXPN', 'SALE', "
    "'PURC')) and (ifnull((select round(sum(a.AdjAmt) * 100) from AgA2 a where a.DocId = 90 and "
    "upper(trim(ifnull(a.DocPref, ''))) = upper(trim(ifnull(f.DocPref, ''))) and a.DocNo = f.DocNo and a.ActId = "
    "l.ActId and a.NewId = 1), 0) > round(l.Amt * 100) or (select t > 0 and t < round(l.Amt * 100) from (select "
    "ifnull((select round(sum(i.DocAmt) * 100) from AgA1 i where i.DocId = 90 and upper(trim(ifnull(i.DocPref, ''))) "
    "= upper(trim(ifnull(f.DocPref, ''))) and i.DocNo = f.DocNo and i.ActId = l.ActId and i.NewId = 1), 0) + "
    "ifnull((select round(sum(a.AdjAmt) * 100) from AgA2 a where a.DocId = 90 and upper(trim(ifnull(a.DocPref, ''))) "
    "= upper(trim(ifnull(f.DocPref, ''))) and a.DocNo = f.DocNo and a.ActId = l.ActId and a.NewId = 1), 0) t)) or "
    "(not exists (select 1 from AgA1 i where i.DocId = 90 and upper(trim(ifnull(i.DocPref, ''))) = "
    "upper(trim(ifnull(f.DocPref, ''))) and i.DocNo = f.DocNo and i.ActId = l.ActId and i.NewId = 1 and i.AgA1Id > "
    "0) and not exists (select 1 from AgA2 a where a.DocId = 90 and upper(trim(ifnull(a.DocPref, ''))) = "
    "upper(trim(ifnull(f.DocPref, ''))) and a.DocNo = f.DocNo and a.ActId = l.ActId and a.NewId = 1 and a.AgA2Id > "
    "0)))";

// The running batch balances that differ from the sums of the movements, either way (a
// balance without movements, movements without a balance): the movements read in the order of
// the batches' index, which holds every column read, each counted by its type (the opening
// always, the inward and outward types when dated and their document moves stock, the shortage
// and excess always; the headers that move stock read once into a bitmap), summed by batch and
// place a batch at a time, and walked beside the stored rows in key order.
int RawBatchBalances(sqlite3* db)
{
    std::vector<bool> moving;
    sqlite3_stmt* st = Prepare(db, "select SPId from SP where UpStk = '1'");
    while (sqlite3_step(st) == SQLITE_ROW) {
        const sqlite3_int64 id = sqlite3_column_int64(st, 0);
        if (id >= std::int64_t(moving.size()))
            moving.resize(std::size_t(id) + 1);
        moving[std::size_t(id)] = true;
    }
    sqlite3_finalize(st);
    std::array<bool, 256> in{}, out{};
    for (const int t : {92, 94, 96, 101, 117, 119, 192})
        in[t] = true;
    for (const int t : {93, 95, 97, 100, 118, 120, 191, 210})
        out[t] = true;

    using Key = std::array<sqlite3_int64, 5>;
    struct Sum {
        Key key;
        std::array<double, 4> v;
    };
    sqlite3_stmt* stored = Prepare(db, "select PrdEntId, NewId, OldId, GdnId, LocId, OpQty, InQty, OutQty, Qty from "
                                       "BatchBal order by 1, 2, 3, 4, 5");
    bool storedRow = sqlite3_step(stored) == SQLITE_ROW;
    const auto keyOf = [](sqlite3_stmt* s) {
        Key k;
        for (int i = 0; i < 5; ++i)
            k[std::size_t(i)] = sqlite3_column_int64(s, i);
        return k;
    };
    int differing = 0;
    const auto compare = [&](const std::array<double, 4>& a, const std::array<double, 4>& b) {
        for (std::size_t i = 0; i < 4; ++i)
            if (std::fabs(a[i] - b[i]) > 1e-6) {
                ++differing;
                return;
            }
    };
    // Compares the stored rows up to the key (and the key's own, when given) with the sums.
    const auto walkTo = [&](const Sum* sum) {
        while (storedRow) {
            const Key k = keyOf(stored);
            if (sum && k > sum->key)
                break;
            std::array<double, 4> v;
            for (int i = 0; i < 4; ++i)
                v[std::size_t(i)] = sqlite3_column_double(stored, 5 + i);
            const bool same = sum && k == sum->key;
            compare(v, same ? sum->v : std::array<double, 4>{});
            storedRow = sqlite3_step(stored) == SQLITE_ROW;
            if (same)
                return;
        }
        if (sum)
            compare(sum->v, {});
    };
    std::vector<Sum> run;
    const auto endRun = [&] {
        std::sort(run.begin(), run.end(), [](const Sum& a, const Sum& b) { return a.key < b.key; });
        for (const Sum& s : run)
            walkTo(&s);
        run.clear();
    };
    st = Prepare(db, "select PrdEntId, NewId, OldId, ifnull(GdnId, -1), ifnull(LocId, -1), DocId, DocDate is not null, "
                     "ifnull(BasQty, 0), SPId from PrdEntDet where PrdEntId is not null and NewId is not null and OldId "
                     "is not null order by PrdEntId");
    while (sqlite3_step(st) == SQLITE_ROW) {
        const Key key = keyOf(st);
        if (!run.empty() && run.front().key[0] != key[0])
            endRun();
        const bool typed = sqlite3_column_type(st, 5) == SQLITE_INTEGER;
        const sqlite3_int64 type = typed ? sqlite3_column_int64(st, 5) : -1;
        const bool inType = type >= 0 && type < 256 && in[std::size_t(type)];
        const bool outType = type >= 0 && type < 256 && out[std::size_t(type)];
        const double qty = sqlite3_column_double(st, 7);
        double o = type == 99 ? qty : 0, i = 0, u = 0;
        if ((inType || outType) && sqlite3_column_int(st, 6) != 0) {
            const sqlite3_int64 sp = sqlite3_column_type(st, 8) == SQLITE_INTEGER ? sqlite3_column_int64(st, 8) : -1;
            if (type == 100 || type == 101 || (sp >= 0 && sp < std::int64_t(moving.size()) && moving[std::size_t(sp)])) {
                i = inType ? qty : 0;
                u = outType ? qty : 0;
            }
        }
        auto at = std::find_if(run.begin(), run.end(), [&](const Sum& s) { return s.key == key; });
        if (at == run.end())
            at = run.insert(run.end(), Sum{key, {}});
        at->v[0] += o;
        at->v[1] += i;
        at->v[2] += u;
        at->v[3] += o + i - u;
    }
    sqlite3_finalize(st);
    endRun();
    walkTo(nullptr);
    sqlite3_finalize(stored);
    return differing;
}

// The first and latest inward lines kept that differ from those the movements give, either
// way: of each batch and place, its dated inward movements (the opening included), the first
// by day and as stored, the latest by day, Rate1, Rate2, then as stored, highest first.
const char* const kBatchInward =
    "select count(*) from (select k1, k2, k3, k4, k5, f, l from (select d.PrdEntId k1, d.NewId k2, d.OldId k3, "
    "ifnull(d.GdnId, -1) k4, ifnull(d.LocId, -1) k5, first_value(d.PrdEntDetId) over (p order by d.DocDate, "
    "d.PrdEntDetId) f, first_value(d.PrdEntDetId) over (p order by d.DocDate desc, d.Rate1 desc, d.Rate2 desc, "
    "d.PrdEntDetId desc) l, row_number() over p n from PrdEntDet d where +d.DocId in (92, 94, 96, 99, 101, 117, 119, "
    "192) and d.DocDate is not null and d.PrdEntId is not null and d.NewId is not null and d.OldId is not null window "
    "p as (partition by d.PrdEntId, d.NewId, d.OldId, ifnull(d.GdnId, -1), ifnull(d.LocId, -1))) where n = 1) w full "
    "join BatchInward b on b.PrdEntId = w.k1 and b.NewId = w.k2 and b.OldId = w.k3 and b.GdnId = w.k4 and b.LocId = "
    "w.k5 where ifnull(b.FirstId, 0) <> ifnull(w.f, 0) or ifnull(b.LastId, 0) <> ifnull(w.l, 0)";

// Raw SQLite's checks of a sound year, each as the update makes it: every finding counted,
// none written.
double RawFindNothing(sqlite3* db)
{
    int found = 0;
    // The schemas of the three files.
    for (const char* schema : {"Mst.", "", "Stg."})
        ReadSchema(db, schema);
    // The master's rows of another company, its first values and seed rows.
    for (const char* table : {"ActMst", "ActGrpMst", "ActGrpMn", "PrdCaption", "PrdFld", "PrdMst", "PrdGrpMst", "PrdGrpMn",
                              "PrdMst1", "PrdMst2", "PrdMst3", "PrdMst4", "PrdMst5", "PrtyWRate", "MsgMst"})
        found += Count(db, std::string("select count(*) from Mst.") + table + " where NewId is null or NewId <> 1");
    const char* checks[] = {
        "select count(*) from Mst.ActDet where DLNo is null",
        "select 1 - count(*) from Mst.PrdUpd where PrdUpdId = 1",
        // The year's and the settings' first values and seed rows.
        "select count(*) from pragma_table_info('SPDet') where name = 'DiscRate'",
        "select count(*) from SPDet where AddOnFG is null or AddOnFG < 0 or AddOth is null or AddOth < 0 or LessOth is "
        "null or LessOth < 0 or Disc3Rate is null or Disc3Rate < 0 or Disc3Val is null or Disc3Val < 0 or ExVal is null",
        "select count(*) from OpStk where TaxRate is null or TaxRate < 0 or TaxVal is null or TaxVal < 0 or TaxType is null",
        "select count(*) from TempTbl where Opening is null or Received is null or Issued is null or GdnName is null",
        "select count(*) from SF2 where Qty1 is null or Qty2 is null or Qty3 is null or Qty4 is null or Qty5 is null",
        "select (select count(DocDate) = 0 from TaxDetails) + (select count(*) from TaxDetails where Vat5Bas is null or "
        "Vat5Val is null or LSTNo is null or CSTNo is null or BillDate is null)",
        "select count(*) from Stg.FormDef2 where CtrlValidation is null or CtrlCompulsory is null or CtrlCompulsory = ''",
        // Rows of documents whose header is gone.
        "select count(*) from SPDet d where d.SPId not in (select SPId from SP)",
        "select count(*) from PrdEntDet d where d.SPId > 0 and d.NewId = 1 and d.OldId = 1 and d.DocId not in (84, 85, "
        "98, 99) and d.SPId not in (select SPId from SP)",
        "select count(*) from MdlsDefM m where m.MdlId in (20, 2, 3) and m.MdlFrTrnId > 0 and m.MdlFrTrnId not in "
        "(select SPId from SP)",
        "select count(*) from PatInfo p where p.SPId not in (select SPId from SP)",
        "select count(*) from SPTerm t where t.SPId not in (select SPId from SP)",
        "select count(*) from PrdEntDet d where d.SPId = 0 and d.SF1Id > 0 and d.NewId = 1 and d.OldId = 1 and d.DocId "
        "not in (84, 85, 98, 99) and d.SF1Id not in (select SF1Id from SF1)",
        "select count(*) from SF2 l where l.SF1Id is null or l.SF1Id not in (select SF1Id from SF1)",
        "select count(*) from File2 l where l.File1Id is null or l.File1Id not in (select File1Id from File1)",
        // Empty documents, batches no movement names, batch rows missing.
        "select count(*) from SP where not exists (select 1 from SPDet d where d.SPId = SP.SPId)",
        "select count(*) from PrdEnt p where not exists (select 1 from PrdEntDet d where d.PrdEntId = p.PrdEntId)",
        "select count(*) from SP s cross join SPDet d on d.SPId = s.SPId where s.NewId = 1 and s.OldId = 1 and s.DocId in "
        "(92, 93, 94, 95, 96, 97, 210) and not exists (select 1 from PrdEntDet e where e.SPId = s.SPId and e.SPDetId = "
        "d.SPDetId and e.DocId in (92, 93, 94, 95, 96, 97, 210))",
        "select count(*) from OpStk o where o.DocId = 99 and o.NewId = 1 and o.OldId = 1 and not exists (select 1 from "
        "PrdEntDet e where e.DocId = 99 and e.SPId = o.OpStkId)",
        // Document types, repeated opening movements, the reserved accounts.
        "select count(*) from File1 where cast(trim(DocId) as integer) = 92 and DocId <> trim(upper(DocId))",
        "select (select count(*) from SP where DocId = 0) + (select count(*) from SF1 where DocId = 0) + (select count(*) "
        "from File1 where DocId = '0')",
        "select count(*) - count(distinct SPId) from PrdEntDet where DocId = 99 and NewId = 1 and OldId = 1",
        "select 2 - count(*) from Mst.ActGrpMst where ActGrpId between 23 and 24",
        "select 7 - count(*) from Mst.ActMst where ActId between 24 and 30",
        // Postings of deleted documents, repeated links.
        "select count(*) from SF1 v join MdlsDefM m on m.EngnFrTrnId = v.SF1Id and m.EngnId = 2 where v.NewId = 1 and "
        "v.OldId = 1 and v.DocId in (95, 93, 210, 96, 94, 92, 97) and m.MdlFrTrnId not in (select SPId from SP)",
        "select count(*) from (select 1 from MdlsDefM where EngnId in (1, 2) group by MdlId, MdlFrTrnId, EngnId having "
        "count(*) > 1)",
        kReturnLines,
        // Godowns and cost centres, line tax types.
        "select (select count(*) from SP where GdnId <= 0 or CostId <= 0) + (select count(*) from File1 where CostId <= 0) "
        "+ (select count(*) from File2 where ACostId <= 0) + (select count(*) from SF1 where GdnId <= 0 or CostId <= 0) + "
        "(select count(*) from SF2 where PGdnId <= 0) + (select count(*) from SPDet where PGdnId <= 0) + (select count(*) "
        "from OpBal where CostId <= 0) + (select count(*) from OpStk where GdnId <= 0 or CostId <= 0) + (select count(*) "
        "from SPDet where PrdExt5 = '' and ExRate > 0)",
        // The first and latest inward lines.
        kBatchInward,
        // Items of the open year dated outside it.
        "select count(*) from AgA1 where NewId = 1 and OldId = 1 and LocId = 1 and DocId in (2, 5, 7, 14, 87, 93, 108, 110, "
        "112, 114, 116, 118, 120, 122, 124, 135, 141, 146, 148, 186, 1, 6, 8, 13, 86, 92, 107, 109, 111, 113, 115, 117, "
        "119, 121, 123, 134, 150, 151, 170, 11, 80, 90, 96, 142, 12, 81, 91, 97) and (DocDate < '2010-04-01' or DocDate > "
        "'2011-03-31')",
    };
    for (const char* sql : checks)
        found += Count(db, sql);
    found += Count(db, std::string("select count(*) from File1 v join MdlsDefM m on m.EngnFrTrnId = v.File1Id and m.EngnId "
                                   "= 1 where v.NewId = 1 and v.OldId = 1 and v.DocId in (") +
                           kVoucherTypes + ") and m.MdlFrTrnId not in (select SPId from SP)");
    for (const std::string& step : BillWiseSteps())
        found += Count(db, "select count(*) from (" + step + ")");
    found += RawBatchBalances(db);
    return found;
}

// The raw side's statements, each prepared once on its connection (a repair runs a few a
// fault, a thousand faults a run) and finalized when the connection closes.
std::map<std::pair<sqlite3*, std::string>, sqlite3_stmt*> prepared;

sqlite3_stmt* Once(sqlite3* db, const std::string& sql)
{
    sqlite3_stmt*& st = prepared[{db, sql}];
    if (!st)
        st = Prepare(db, sql);
    return st;
}

void CloseRaw(sqlite3* db)
{
    for (auto it = prepared.begin(); it != prepared.end();)
        if (it->first.first == db) {
            sqlite3_finalize(it->second);
            it = prepared.erase(it);
        } else {
            ++it;
        }
    sqlite3_close(db);
}

// Runs a statement prepared once with the keys bound in order.
void ExecIds(sqlite3* db, const std::string& sql, std::initializer_list<int> ids)
{
    sqlite3_stmt* st = Once(db, sql);
    BindInts(st, ids);
    StepDone(st);
}

// Raw SQLite's repair of findings, one transaction each, as the program commits them.
template <class Finding, class Fix>
void EachInATransaction(sqlite3* db, const std::vector<Finding>& found, Fix fix)
{
    for (const Finding& f : found) {
        StepDone(Once(db, "BEGIN IMMEDIATE"));
        fix(f);
        StepDone(Once(db, "COMMIT"));
    }
}

void ExecId(sqlite3* db, const std::string& sql, int id)
{
    ExecIds(db, sql, {id});
}

double Rows(sqlite3* db, const char* sql)
{
    sqlite3_stmt* st = Prepare(db, sql);
    const double n = StepDouble(st);
    sqlite3_finalize(st);
    return n;
}

struct Fault {
    const char* name;
    const char* plant;                       // run once on the faulted copy
    std::function<int()> program;            // the program's repair
    std::function<void(sqlite3*)> raw;       // raw SQLite's finding and repair
    const char* left;                        // the rows left, compared
};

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
    const QString settings = folder + QStringLiteral("/X1.sdb");
    bench::CopyTemplate(folder, QStringLiteral("QNDATS.MDB"), settings);
    s.cnSetting.Open(settings);

    // A sound year of each size: the cached sales year with the bill-wise rows added, brought
    // up once by the program so that a run finds nothing.
    struct Size {
        const char* name;
        int lines;
        sales::YearFiles sound, program, raw;
    };
    Size sizes[] = {{"100,000", 100000, {}, {}, {}}, {"1,000,000", 1000000, {}, {}, {}}};
    const std::size_t sizeCount = bench::CheckRun() ? 1 : std::size(sizes);
    for (Size& z : std::span(sizes, sizeCount)) {
        const QString base = folder + QStringLiteral("/L%1").arg(z.lines);
        z.sound = {base + QStringLiteral("S.sdb"), base + QStringLiteral("SM.sdb")};
        z.program = {base + QStringLiteral("P.sdb"), base + QStringLiteral("PM.sdb")};
        z.raw = {base + QStringLiteral("R.sdb"), base + QStringLiteral("RM.sdb")};
        sales::CopyYear(sales::BenchYear(folder, z.lines), z.sound);
        AddBillWise(z.sound);
        sales::UseProgramYear(z.sound);
        maintenance::RunUpdate();
        sales::CloseProgramYear();
        sales::CopyYear(z.sound, z.program);
        sales::CopyYear(z.sound, z.raw);
    }

    sqlite3* raw = nullptr;
    QString rawOpen;
    // The checks read the master attached, as the program's comparison reads both files. The
    // repairs write the year alone on a connection of the year alone, as the update's own: a
    // transaction begun IMMEDIATE takes every attached file too, and its commit then goes
    // through a super-journal, a dearer commit than the program's.
    const auto useRaw = [&](const sales::YearFiles& f, bool master) {
        if (raw)
            CloseRaw(raw);
        if (master) {
            raw = OpenRawYear(f.year, f.master);
            Exec(raw, "ATTACH '" + settings.toStdString() + "' AS Stg");
        } else {
            raw = Open(f.year, SQLITE_OPEN_READWRITE);
            sqlite3_busy_timeout(raw, db::Connection::kBusyTimeoutMs);
            ProgramPageCache(raw);
        }
        rawOpen = f.year;
    };

    bench::SideBySide table(bench::Clock::Cpu);
    for (Size& z : std::span(sizes, sizeCount)) {
        table.Add(std::string("update finds nothing, ") + z.name,
                  [&] {
                      sales::UseProgramYear(z.program);
                      return double(maintenance::RunUpdate());
                  },
                  [&] {
                      if (!raw || rawOpen != z.raw.year)
                          useRaw(z.raw, true);
                      return RawFindNothing(raw);
                  });
    }

    // The faults, planted in the 100,000-line year.
    const Size& small = sizes[0];
    const std::string trade = kTrade;
    const Fault faults[] = {
        {"vouchers of deleted bills",
         "delete from SPDet where SPId in (select SPId from SP where SPId % 10 = 3 limit 1000); delete from SP where SPId "
         "% 10 = 3 and SPId in (select SPId from SP where SPId % 10 = 3 limit 1000)",
         [] { return maintenance::ChkStockEntries() + maintenance::ChkAccountEntries(); },
         // The program's finding in one statement (each voucher of a trade type whose link names
         // no bill, with the link), then each voucher's lines, the voucher and the link deleted
         // by their keys in a transaction of its own.
         [](sqlite3* db) {
             for (const auto& [header, lines, key, engn, docs] :
                  {std::tuple{"SF1", "SF2", "SF1Id", 2, "95, 93, 210, 96, 94, 92, 97"},
                   std::tuple{"File1", "File2", "File1Id", 1, kVoucherTypes}}) {
                 const std::string k = key;
                 std::vector<std::pair<int, int>> found;
                 sqlite3_stmt* st = Prepare(db, std::string("select v.") + k + ", m.MdlDefMId from " + header +
                                                    " v join MdlsDefM m on m.EngnFrTrnId = v." + k + " and m.EngnId = " +
                                                    std::to_string(engn) + " where v.NewId = 1 and v.OldId = 1 and v.DocId "
                                                    "in (" + std::string(docs) + ") and m.MdlFrTrnId is not null and not exists "
                                                    "(select 1 from SP where SP.SPId = m.MdlFrTrnId)");
                 while (sqlite3_step(st) == SQLITE_ROW)
                     found.emplace_back(sqlite3_column_int(st, 0), sqlite3_column_int(st, 1));
                 sqlite3_finalize(st);
                 EachInATransaction(db, found, [&](const std::pair<int, int>& f) {
                     ExecId(db, std::string("delete from ") + lines + " where " + k + " = ?", f.first);
                     ExecId(db, std::string("delete from ") + header + " where " + k + " = ?", f.first);
                     ExecId(db, "delete from MdlsDefM where MdlDefMId = ?", f.second);
                 });
             }
         },
         "select (select count(*) from File1) * 1000000 + (select count(*) from SF1)"},
        {"receipts that lost the party",
         "update File2 set ActId = 1001 + (ActId - 1000) % 4999 where File1Id in (select File1Id from File1 where DocId = "
         "'67' and File1Id % 97 = 0 limit 1000)",
         [] { return maintenance::ChkBillWiseAdj(); },
         [](sqlite3* db) {
             // The adjustments' steps (1, 3, 8) delete the adjustment; the items' steps find
             // none in this year.
             const std::vector<std::string> steps = BillWiseSteps();
             for (std::size_t i = 0; i < steps.size(); ++i) {
                 const bool adjustments = i == 0 || i == 2 || i == 7;
                 const std::vector<int> ids = Ids(db, steps[i]);
                 EachInATransaction(db, ids, [&](int id) {
                     ExecId(db, adjustments ? "delete from AgA2 where AgA2Id = ?" : "delete from AgA1 where AgA1Id = ?", id);
                 });
             }
         },
         "select count(*) from AgA2"},
        {"items dated before the year",
         "update AgA1 set DocDate = '2010-03-31' where AgA1Id in (select AgA1Id from AgA1 where DocId = 93 limit 1000)",
         [] { return maintenance::RemLastYrAdj(); },
         [trade](sqlite3* db) {
             const std::vector<int> ids = Ids(db, "select AgA1Id from AgA1 where NewId = 1 and OldId = 1 and LocId = 1 and "
                                                  "DocId in (" + trade + ") and (DocDate < '2010-04-01' or DocDate > "
                                                                         "'2011-03-31')");
             EachInATransaction(db, ids, [&](int id) {
                 ExecId(db, "delete from AgA2 where AgA1Id = ?", id);
                 ExecId(db, "delete from AgA1 where AgA1Id = ?", id);
             });
         },
         "select count(*) from AgA1"},
        {"repeated posting links",
         "insert into File1 (File1Id, DocPref, DocNo, NewId, OldId, SttsId, LocId, DocDate, DocId, ActId, ActEffect, "
         "DocAmt, CostId) select 9000000 + SPId, 'A', DocNo, 1, 1, '1', 1, DocDate, '93', Act1Id, '1', 100, 1 from SP "
         "where SPId <= 1000; insert into File2 (File2Id, File1Id, GrpId, ActId, ActEffect, Amt, ACostId) select File1Id, "
         "File1Id, 6, 2, '2', 100, 1 from File1 where File1Id > 9000000; insert into MdlsDefM (MdlDefMId, MdlId, EngnId, "
         "MdlFrTrnId, EngnFrTrnId) select 9000000 + SPId, 20, 1, SPId, 9000000 + SPId from SP where SPId <= 1000",
         [] { return maintenance::ChkDuplicateLinks(); },
         [](sqlite3* db) {
             // Each repeat with the voucher it names, its engine and whether an earlier link of
             // the pair names the same voucher (then the voucher stays), read in the finding.
             struct Repeat {
                 int link, voucher, engine;
                 bool own;
             };
             std::vector<Repeat> repeats;
             sqlite3_stmt* st = Once(db, "select m.MdlDefMId, m.EngnFrTrnId, m.EngnId, not exists (select 1 from MdlsDefM k "
                                         "where k.MdlId = m.MdlId and k.MdlFrTrnId = m.MdlFrTrnId and k.EngnId = m.EngnId "
                                         "and k.MdlDefMId < m.MdlDefMId and k.EngnFrTrnId = m.EngnFrTrnId) from MdlsDefM m "
                                         "where m.EngnId in (1, 2) and exists (select 1 from MdlsDefM f where f.MdlId = "
                                         "m.MdlId and f.MdlFrTrnId = m.MdlFrTrnId and f.EngnId = m.EngnId and f.MdlDefMId "
                                         "< m.MdlDefMId) order by m.MdlDefMId");
             while (sqlite3_step(st) == SQLITE_ROW)
                 repeats.push_back({sqlite3_column_int(st, 0), sqlite3_column_int(st, 1), sqlite3_column_int(st, 2),
                                    sqlite3_column_int(st, 3) != 0});
             sqlite3_reset(st);
             EachInATransaction(db, repeats, [&](const Repeat& r) {
                 if (r.own) {
                     const bool accounts = r.engine == 1;
                     ExecId(db, accounts ? "delete from File2 where File1Id = ?" : "delete from SF2 where SF1Id = ?", r.voucher);
                     ExecId(db, accounts ? "delete from File1 where File1Id = ?" : "delete from SF1 where SF1Id = ?", r.voucher);
                 }
                 ExecId(db, "delete from MdlsDefM where MdlDefMId = ?", r.link);
             });
         },
         "select (select count(*) from MdlsDefM) * 1000000 + (select count(*) from File1)"},
    };
    std::vector<sales::YearFiles> planted;
    for (std::size_t i = 0; i < std::size(faults); ++i) {
        const QString base = folder + QStringLiteral("/F%1").arg(i);
        planted.push_back({base + QStringLiteral("S.sdb"), base + QStringLiteral("SM.sdb")});
        sales::CopyYear(small.sound, planted.back());
        // The plants name 1000 faults ("limit 1000", "SPId <= 1000"): kFaults of them.
        std::string plant = faults[i].plant;
        for (const std::string count : {"limit ", "SPId <= "})
            for (std::size_t at = 0; (at = plant.find(count + "1000", at)) != std::string::npos; at += count.size())
                plant.replace(at + count.size(), 4, std::to_string(kFaults));
        sqlite3* db = Open(planted.back().year);
        Exec(db, plant);
        sqlite3_close(db);
    }
    const sales::YearFiles program{folder + QStringLiteral("/FP.sdb"), folder + QStringLiteral("/FPM.sdb")};
    const sales::YearFiles rawCopy{folder + QStringLiteral("/FR.sdb"), folder + QStringLiteral("/FRM.sdb")};
    for (std::size_t i = 0; i < std::size(faults); ++i) {
        const Fault& f = faults[i];
        const sales::YearFiles from = planted[i];
        const std::string left = f.left;
        table.Add(std::to_string(kFaults) + " " + f.name,
                  [&, left] {
                      sales::UseProgramYear(program);
                      f.program();
                      sqlite3* db = Open(program.year);
                      const double n = Rows(db, left.c_str());
                      sqlite3_close(db);
                      return n;
                  },
                  [&, left] {
                      useRaw(rawCopy, false);
                      f.raw(raw);
                      return Rows(raw, left.c_str());
                  },
                  0,
                  [&, from] {
                      if (raw) {
                          CloseRaw(raw);
                          raw = nullptr;
                      }
                      sales::CloseProgramYear();
                      sales::CopyYear(from, program);
                      sales::CopyYear(from, rawCopy);
                  });
        table.OneCallPerRun();
    }

    const auto medians = table.Run(argc, argv);
    if (bench::CheckRun())
        return 0;
    const bench::Medians& a = medians.at("update finds nothing, 100,000");
    const bench::Medians& b = medians.at("update finds nothing, 1,000,000");
    std::printf("update finds nothing, growth 100,000 -> 1,000,000: program %.2fx, raw SQLite %.2fx, ratio %.2f\n",
                b.layer / a.layer, b.raw / a.raw, (b.layer / a.layer) / (b.raw / a.raw));
    if (raw)
        CloseRaw(raw);
    return 0;
}
