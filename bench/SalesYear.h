#pragma once
// The year files of the sales benchmark: a company master and a year file of a shop with a
// fixed catalogue of 2,000 products, 8 batches each, and 200 credit parties, holding a year
// of bills of 10 lines each (70 % cash, 30 % on credit with their bill-wise item and party
// rates). A product's lines grow with the year; within a product the newest batches sell
// most (40 %, 25 %, 15 % ... of its lines), so the batches the bills take are the busy ones.
//
// A year of standard lines (LineKind::Standard) holds the same bills as standard sales bills
// (type 7, series "SB"): the products kept without batches, the lines with no batch movement
// (the stock voucher's lines are the movement), the postings linked under module 2, and no
// rate list.
//
// The files are written by raw inserts in one transaction per file and kept in a folder of
// the build (bench-years), under a name that carries the kind, the size and a digest of the
// template schema, so a later run with the same program reuses them and a schema change makes
// them again.

#include "BenchFolder.h"
#include "RawSqlite.h"
#include "lib/AppState.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <sqlite3.h>
#include <string>
#include <vector>

// The build's folder of the years kept between runs (set by the bench targets).
#ifndef TARVELO_BENCH_YEARS
#define TARVELO_BENCH_YEARS "bench-years"
#endif

namespace bench::sales {

constexpr int kProducts = 2000;
constexpr int kBatchesPerProduct = 8;
constexpr int kParties = 200;
constexpr int kFirstParty = 31;             // accounts 31 .. 230, group 4 (Sundry Debtors)
constexpr int kDebtorsGrpId = 4;
constexpr int kLinesPerBill = 10;
constexpr double kYearRate = 10;            // the rate of the year's bills
constexpr double kOpeningQty = 1000000;     // opening stock of every batch
constexpr double kRate1 = 8, kRate2 = 9;    // the batch rates of the opening rows
constexpr int kCashPercent = 70;
// Share of a product's lines that each of its batches takes, newest first (per cent).
constexpr int kBatchShare[kBatchesPerProduct] = {40, 25, 15, 8, 5, 3, 2, 2};
constexpr int kGeneratorVersion = 2;        // changes when the files below change

// The lines of the year's bills: pharma bills of batch lines, or standard bills without batches.
enum class LineKind { Batch, Standard };
constexpr int kStdDocId = 7;                // the standard sales bill
constexpr const char* kStdPrefix = "SB";    // its series in the standard year
constexpr int kStdMdlId = 2;                // the module its posting links name

inline const QDate kYearFrom(2010, 4, 1);
inline const QDate kYearTo(2011, 3, 31);
inline const QDate kLastBillDay(2011, 3, 20);   // the year's bills run up to this day

inline std::int32_t BatchId(int prdId, int k)
{
    return (prdId - 1) * kBatchesPerProduct + k + 1;
}
inline QString BatchNo(int prdId, int k)
{
    return QStringLiteral("B%1-%2").arg(prdId).arg(k);
}
// The expiry as the program stores it (dd/MMM/yyyy): the newer the batch, the later.
inline QString Expiry(int k)
{
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate last = QDate(2014, 12, 1).addMonths(-3 * k);
    return QStringLiteral("%1/%2/%3").arg(last.daysInMonth()).arg(QLatin1String(kMonths[last.month() - 1])).arg(last.year());
}
inline QString PartyName(int actId)
{
    return QStringLiteral("PARTY %1").arg(actId);
}

// A batch of the product, drawn by the shares.
inline int DrawBatch(std::mt19937& rnd)
{
    const int pick = std::uniform_int_distribution<int>(0, 99)(rnd);
    int sum = 0;
    for (int k = 0; k < kBatchesPerProduct; ++k) {
        sum += kBatchShare[k];
        if (pick < sum)
            return k;
    }
    return kBatchesPerProduct - 1;
}

// n distinct products, drawn evenly from the catalogue.
inline std::vector<int> DrawProducts(std::mt19937& rnd, int n)
{
    std::uniform_int_distribution<int> product(1, kProducts);
    std::vector<int> out;
    while (int(out.size()) < n) {
        const int p = product(rnd);
        if (std::find(out.begin(), out.end(), p) == out.end())
            out.push_back(p);
    }
    return out;
}

struct YearFiles {
    QString year;     // the year file
    QString master;   // the company master file
};

// A writable copy of a year's two files over whatever was there.
inline void CopyYear(const YearFiles& from, const YearFiles& to)
{
    for (const auto& [a, b] : {std::pair{from.year, to.year}, std::pair{from.master, to.master}}) {
        QFile::remove(b);
        CopyTemplate(QFileInfo(a).absolutePath(), QFileInfo(a).fileName(), b);
    }
}

// The open company's year and master files of the program state.
inline void UseProgramYear(const YearFiles& files)
{
    lib::AppState& s = App::state();
    if (s.cnYear.IsOpen() && s.strYearPath == files.year)
        return;
    s.strYearPath = files.year;
    s.strMasterPath = files.master;
    s.cnYear.Open(files.year);
    s.cnMaster.Open(files.master);
}

inline void CloseProgramYear()
{
    lib::AppState& s = App::state();
    s.cnYear.Close();
    s.cnMaster.Close();
    s.strYearPath.clear();
}

// Both sides' working copies put back from the cached year: the program's year is closed and
// the raw side's connection closed over the copy and opened again (made on first use).
template <class RawSide>
void PutBackYear(const YearFiles& cached, const YearFiles& program, const YearFiles& raw,
                 std::unique_ptr<RawSide>& rawSide)
{
    if (rawSide)
        rawSide->Close();
    if (App::state().strYearPath == program.year)
        CloseProgramYear();
    CopyYear(cached, program);
    CopyYear(cached, raw);
    if (rawSide)
        rawSide->Open();
    else
        rawSide = std::make_unique<RawSide>(raw);
}

// The twins' read of a batch's balances in godown 1 at the end of the days before ?2 and ?3
// (the day after each), in one read: its kept balance (BatchBal) less the movements dated from
// each limit on, found from the earlier limit ?4 by one seek per movement type and the day on
// the batch's index of types and dates. ?1 is the batch.
inline const char* TwoDaysBatchBalanceSql()
{
    return "Select b.q - ifnull(Sum(case when d.DocDate >= ?2 then d.m end), 0), b.q - ifnull(Sum(case "
           "when d.DocDate >= ?3 then d.m end), 0) from (Select ifnull((Select Qty from BatchBal where "
           "PrdEntId = ?1 And NewId = 1 And OldId = 1 And GdnId = 1 And LocId = 1), 0) as q) b left join "
           "(Select PrdEntDet.DocDate, case when PrdEntDet.DocId In (92,94,96,101,117,119,192) then "
           "PrdEntDet.BasQty else -PrdEntDet.BasQty end as m from PrdEntDet left join SP on SP.SPId = "
           "PrdEntDet.SPId where PrdEntDet.PrdEntId = ?1 And PrdEntDet.NewId = 1 And PrdEntDet.OldId = 1 "
           "And PrdEntDet.GdnId = 1 And PrdEntDet.LocId = 1 And PrdEntDet.DocId In (92,94,96,101,117,119,"
           "192,93,95,97,100,118,120,191,210) And PrdEntDet.DocDate >= ?4 And (SP.UpStk = '1' Or "
           "PrdEntDet.DocId In (100,101))) d on 1";
}

namespace detail {

// Binds the values in order (int, double, std::string or nullptr) and runs the insert.
inline void BindOne(sqlite3_stmt* st, int i, int v) { sqlite3_bind_int(st, i, v); }
inline void BindOne(sqlite3_stmt* st, int i, double v) { sqlite3_bind_double(st, i, v); }
inline void BindOne(sqlite3_stmt* st, int i, const std::string& v)
{
    sqlite3_bind_text(st, i, v.c_str(), int(v.size()), SQLITE_TRANSIENT);
}
inline void BindOne(sqlite3_stmt* st, int i, const char* v) { sqlite3_bind_text(st, i, v, -1, SQLITE_TRANSIENT); }
template <typename... V>
void Insert(sqlite3_stmt* st, const V&... values)
{
    if (sqlite3_bind_parameter_count(st) != int(sizeof...(V)))
        Fail(std::string("values for ") + sqlite3_sql(st), nullptr);
    int i = 0;
    (BindOne(st, ++i, values), ...);
    StepDone(st);
}

inline std::string Text(const QString& s)
{
    return s.toStdString();
}

// The digest of the schema of the template files, so the cache follows the program.
inline QString SchemaDigest(const QString& yearTemplate, const QString& masterTemplate)
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (const QString& path : {yearTemplate, masterTemplate}) {
        sqlite3* db = Open(path, SQLITE_OPEN_READONLY);
        sqlite3_stmt* st = Prepare(db, "select type, name, ifnull(sql, '') from sqlite_master order by type, name");
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < 3; ++c)
                h.addData(QByteArrayView(reinterpret_cast<const char*>(sqlite3_column_text(st, c))));
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    h.addData(QByteArray::number(kGeneratorVersion));
    return QString::fromLatin1(h.result().toHex().left(12));
}

// Products, parties and the rate list of the year's credit bills (one general and one party
// row at the first sale of a product, and of a product to a party).
inline void WriteMaster(const QString& path, const std::vector<std::pair<int, int>>& partyRates,
                        const std::vector<int>& generalRates, LineKind kind = LineKind::Batch)
{
    sqlite3* db = Open(path);
    Exec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN");
    Exec(db, "insert into UnitMst (UnitId, UnitName, UnitSName) values (1, 'TAB', 'TAB')");
    sqlite3_stmt* p = Prepare(db, "insert into PrdMst (PrdId, NewId, PrdName, PrdUnit1Id, PrdNoCtrl) values (?, 1, ?, 1, ?)");
    for (int i = 1; i <= kProducts; ++i)
        Insert(p, i, "PRODUCT " + std::to_string(i), kind == LineKind::Batch ? "1" : "0");
    sqlite3_finalize(p);
    sqlite3_stmt* a = Prepare(db, "insert into ActMst (ActId, NewId, OldId, LocId, ActName, ActType, ActGrpId) "
                                  "values (?, 1, 1, 1, ?, 'ASST', ?)");
    for (int id = kFirstParty; id < kFirstParty + kParties; ++id)
        Insert(a, id, Text(PartyName(id)), kDebtorsGrpId);
    sqlite3_finalize(a);
    sqlite3_stmt* r = Prepare(db, "insert into PrtyWRate (PrtyWRateId, NewId, PrdId, RateType, RateDate, ActId, SalRate) "
                                  "values (?, 1, ?, ?, ?, ?, ?)");
    int id = 0;
    const std::string day = Text(kYearFrom.toString(Qt::ISODate));
    for (int prd : generalRates)
        Insert(r, ++id, prd, "1", day, 0, kYearRate);
    for (const auto& [prd, party] : partyRates)
        Insert(r, ++id, prd, "2", day, party, kYearRate);
    sqlite3_finalize(r);
    Exec(db, "COMMIT; ANALYZE");
    sqlite3_close(db);
}

// The batches with their opening stock, and `lines` lines of bills over the year.
inline void WriteYear(const QString& path, int lines, std::vector<std::pair<int, int>>& partyRates,
                      std::vector<int>& generalRates)
{
    sqlite3* db = Open(path);
    Exec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA cache_size = -1000000; BEGIN");
    const auto indexes = DropIndexes(db, "'SP', 'SPDet', 'SF1', 'SF2', 'PrdEnt', 'PrdEntDet', 'File1', 'File2', "
                                         "'MdlsDefM', 'AgA1'");
    const std::string yearFrom = Text(kYearFrom.toString(Qt::ISODate));
    sqlite3_stmt* b = Prepare(db, "insert into PrdEnt (PrdEntId, NewId, PrdId, RgEntNo, RgPgNo) values (?, 1, ?, ?, ?)");
    // Opening rows keep the opening entry's own id in SPId.
    sqlite3_stmt* o = Prepare(db, "insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, SPId, "
                                  "SPDetId, SF1Id, SF2Id, DocDate, DocPref, DocNo, PrdQty, UnitId, PrdRate, BasQty, BasRate, "
                                  "Rate1, Rate2, MRPRate, CostId, UserId) values (?, ?, 1, 1, 1, 1, 99, ?, 0, 0, 0, ?, '', 0, "
                                  "?, 1, 0, ?, 0, ?, ?, 0, 1, -1)");
    int pdId = 0;
    for (int prd = 1; prd <= kProducts; ++prd)
        for (int k = 0; k < kBatchesPerProduct; ++k) {
            const int batch = BatchId(prd, k);
            Insert(b, batch, prd, Text(BatchNo(prd, k)), Text(Expiry(k)));
            Insert(o, ++pdId, batch, batch, yearFrom, kOpeningQty, kOpeningQty, kRate1, kRate2);
        }
    sqlite3_finalize(b);
    sqlite3_finalize(o);

    // The bills, as the program writes them (the columns its reads and sums use, and its
    // fixed texts).
    sqlite3_stmt* sp = Prepare(db, "insert into SP (SPId, DocPref, DocNo, NewId, OldId, SttsId, LocId, GdnId, SManId, DocId, "
                                   "DocDate, Grp1Id, Act1Id, Grp2Id, Act2Id, CNTId, DueDays, BillDate, DiscRate, DiscVal, "
                                   "STaxRate, STaxVal, TOTRate, TOTVal, AddOthRate, AddOthVal, LessOthRate, LessOthVal, "
                                   "LinkId, RoundUp, IssDate, IssTime, RemvDate, RemvTime, File1Id, LRDate, FreightType, "
                                   "FreightVal, UpStk, DCGRN, UserId, CostId) values (?, 'A', ?, 1, 1, '1', 1, 1, 0, 93, ?, ?, "
                                   "?, 6, 2, ?, 0, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ?, '0', ?, '0', ?, ?, 1, 0, '1', 0, "
                                   "-1, 1)");
    sqlite3_stmt* det = Prepare(db, "insert into SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate, BasQty, BasRate, "
                                    "MRPRate, Disc1Rate, Disc1Val, Disc2Rate, Disc2Val, ExRate, ExPUnit, RgEntNo, RgPgNo, "
                                    "PrdExt5, Qty1, Qty4, PGdnId, LnkDocNo, LnkTrnId, AddOnFG) values (?, ?, ?, ?, 1, 1, ?, 1, "
                                    "?, 0, 0, 0, 0, 0, 0, 0, ?, ?, '', 0, ?, 1, ' ', 0, 0)");
    sqlite3_stmt* s1 = Prepare(db, "insert into SF1 (SF1Id, DocPrefix, DocNo, NewId, OldId, SManId, LocId, UserId, GdnId, "
                                   "CostId, DocId, DocDate, PartyId, LinkId, SttsId) values (?, 'A', ?, 1, 1, 0, 1, -1, 1, 1, "
                                   "93, ?, ?, 0, '1')");
    sqlite3_stmt* s2 = Prepare(db, "insert into SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty, UnitId, Rate, BasQty, BasRate, PGdnId, "
                                   "Qty1) values (?, ?, ?, ?, 1, 1, ?, 1, ?, 1, 0)");
    sqlite3_stmt* pd = Prepare(db, "insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, SPId, "
                                   "SPDetId, SF1Id, SF2Id, DocDate, DocPref, DocNo, PrdQty, UnitId, PrdRate, BasQty, BasRate, "
                                   "Qty1, Qty2, Qty3, Rate1, Rate2, MRPRate, CostId, UserId) values (?, ?, 1, 1, 1, 1, 93, ?, "
                                   "?, ?, ?, ?, 'A', ?, 1, 1, ?, 1, ?, 0, 0, 0, ?, ?, 0, 1, -1)");
    sqlite3_stmt* f1 = Prepare(db, "insert into File1 (File1Id, DocPref, DocNo, NewId, OldId, SttsId, SManId, LocId, DocDate, "
                                   "DocTime, DocId, GrpId, ActId, ActEffect, DocAmt, ChqDate, LinkId, UserId, CostId) values "
                                   "(?, 'A', ?, 1, 1, '1', 0, 1, ?, '00:00', '93', ?, ?, '1', ?, ?, 0, -1, 1)");
    sqlite3_stmt* f2 = Prepare(db, "insert into File2 (File2Id, File1Id, GrpId, ActId, ActEffect, Amt, ChqDate, ACostId) "
                                   "values (?, ?, 6, 2, '2', ?, ?, 1)");
    sqlite3_stmt* lk = Prepare(db, "insert into MdlsDefM (MdlDefMId, MdlId, MdlEntType, MdlFrDate, MdlToDate, MdlFrTrnId, "
                                   "MdlToTrnId, EngnId, EngnDat, EngnEntType, EngnFrTrnId, EngnToTrnId) values (?, 20, '1', "
                                   "?, ?, ?, ?, ?, 'FY042003.MDB', '1', ?, ?)");
    sqlite3_stmt* ag = Prepare(db, "insert into AgA1 (AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, DocDate, DueDate, "
                                   "File1Id, ActId, GrpId, ActEffect, DocAmt, DocRmk, AgA1Ext) values (?, 1, 1, 1, 93, 'A', ?, "
                                   "?, ?, ?, ?, ?, '1', ?, '', '')");

    std::mt19937 rnd(20100401);
    std::uniform_int_distribution<int> percent(0, 99), party(kFirstParty, kFirstParty + kParties - 1);
    std::vector<char> soldTo(size_t(kProducts + 1) * kParties, 0), sold(size_t(kProducts + 1), 0);
    const int bills = lines / kLinesPerBill;
    const int days = int(kYearFrom.daysTo(kLastBillDay)) + 1;
    int line = 0, link = 0, item = 0;
    const double amount = kYearRate * kLinesPerBill;
    for (int d = 1; d <= bills; ++d) {
        const QDate day = kYearFrom.addDays(std::int64_t(d - 1) * days / bills);
        const std::string date = Text(day.toString(Qt::ISODate));
        const std::string due = Text(day.addDays(30).toString(Qt::ISODate));
        const bool credit = percent(rnd) >= kCashPercent;
        const int actId = credit ? party(rnd) : 1;
        Insert(sp, d, d, date, credit ? kDebtorsGrpId : 2, actId, actId, date, date, date, d, date);
        Insert(s1, d, d, date, actId);
        int sr = 0;
        for (int prd : DrawProducts(rnd, kLinesPerBill)) {
            const int k = DrawBatch(rnd);
            ++line;
            ++sr;
            Insert(det, line, d, sr, prd, kYearRate, kYearRate, Text(BatchNo(prd, k)), Text(Expiry(k)), kYearRate);
            Insert(s2, line, d, sr, prd, kYearRate, kYearRate);
            Insert(pd, ++pdId, BatchId(prd, k), d, line, d, line, date, d, kYearRate, kYearRate, kRate1, kRate2);
            if (credit) {
                if (!sold[size_t(prd)]) {
                    sold[size_t(prd)] = 1;
                    generalRates.push_back(prd);
                }
                char& pair = soldTo[size_t(prd) * kParties + size_t(actId - kFirstParty)];
                if (!pair) {
                    pair = 1;
                    partyRates.emplace_back(prd, actId);
                }
            }
        }
        Insert(f1, d, d, date, credit ? kDebtorsGrpId : 2, actId, amount, date);
        Insert(f2, d, d, amount, date);
        Insert(lk, ++link, date, date, d, d, 1, d, d);
        Insert(lk, ++link, date, date, d, d, 2, d, d);
        if (credit)
            Insert(ag, ++item, d, date, due, d, actId, kDebtorsGrpId, amount);
    }
    for (sqlite3_stmt* st : {sp, det, s1, s2, pd, f1, f2, lk, ag})
        sqlite3_finalize(st);
    CreateIndexes(db, indexes);
    Exec(db, "COMMIT; ANALYZE");
    sqlite3_close(db);
}

// The same bills as WriteYear draws (the same random draws, so the same parties, days and
// products), written as standard sales bills: no batches or batch movements, the stock voucher's
// lines the movement, the links of module 2, and no rate list.
inline void WriteStdYear(const QString& path, int lines)
{
    sqlite3* db = Open(path);
    Exec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA cache_size = -1000000; BEGIN");
    const auto indexes = DropIndexes(db, "'SP', 'SPDet', 'SF1', 'SF2', 'File1', 'File2', 'MdlsDefM', 'AgA1'");
    const std::string doc = std::to_string(kStdDocId), pref = kStdPrefix;
    sqlite3_stmt* sp = Prepare(db, "insert into SP (SPId, DocPref, DocNo, NewId, OldId, SttsId, LocId, GdnId, SManId, DocId, "
                                   "DocDate, Grp1Id, Act1Id, Grp2Id, Act2Id, CNTId, DueDays, BillNo, BillDate, DiscRate, "
                                   "DiscVal, STaxRate, STaxVal, TOTRate, TOTVal, AddOthRate, AddOthVal, LessOthRate, "
                                   "LessOthVal, LinkId, RoundUp, IssDate, IssTime, RemvDate, RemvTime, File1Id, LRDate, "
                                   "FreightType, FreightVal, UpStk, DCGRN, UserId, CostId) values (?, '" + pref + "', ?, 1, "
                                   "1, '1', 1, 1, 0, " + doc + ", ?, ?, ?, 6, 2, ?, 0, '', ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
                                   "0, 0, ?, '00:00', ?, '00:00', ?, ?, 2, 0, '1', 0, -1, 1)");
    sqlite3_stmt* det = Prepare(db, "insert into SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate, BasQty, BasRate, "
                                    "MRPRate, Disc1Rate, Disc1Val, Disc2Rate, Disc2Val, RgEntNo, RgPgNo, PrdExt5, Qty1, Qty3, "
                                    "Qty4, PGdnId, LnkDocNo, LnkTrnId, AddOnFG) values (?, ?, ?, ?, 1, 1, ?, 1, ?, 0, 0, 0, "
                                    "0, 0, '', '', '0', 0, 0, 0, 1, ' ', 0, 0)");
    sqlite3_stmt* s1 = Prepare(db, "insert into SF1 (SF1Id, DocPrefix, DocNo, NewId, OldId, SManId, LocId, UserId, GdnId, "
                                   "CostId, DocId, DocDate, PartyId, LinkId, SttsId) values (?, '" + pref + "', ?, 1, 1, 0, "
                                   "1, -1, 1, 1, " + doc + ", ?, ?, 0, '1')");
    sqlite3_stmt* s2 = Prepare(db, "insert into SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty, UnitId, Rate, BasQty, BasRate, PGdnId, "
                                   "Qty1) values (?, ?, ?, ?, 1, 1, ?, 1, ?, 1, 0)");
    sqlite3_stmt* f1 = Prepare(db, "insert into File1 (File1Id, DocPref, DocNo, NewId, OldId, SttsId, SManId, LocId, DocDate, "
                                   "DocTime, DocId, GrpId, ActId, ActEffect, DocAmt, ChqDate, LinkId, UserId, CostId) values "
                                   "(?, '" + pref + "', ?, 1, 1, '1', 0, 1, ?, '00:00', '" + doc + "', ?, ?, '1', ?, ?, 0, "
                                   "-1, 1)");
    sqlite3_stmt* f2 = Prepare(db, "insert into File2 (File2Id, File1Id, GrpId, ActId, ActEffect, Amt, ChqDate, ACostId) "
                                   "values (?, ?, 6, 2, '2', ?, ?, 1)");
    sqlite3_stmt* lk = Prepare(db, "insert into MdlsDefM (MdlDefMId, MdlId, MdlEntType, MdlFrDate, MdlToDate, MdlFrTrnId, "
                                   "MdlToTrnId, EngnId, EngnDat, EngnEntType, EngnFrTrnId, EngnToTrnId) values (?, " +
                                   std::to_string(kStdMdlId) + ", '1', ?, ?, ?, ?, ?, 'FY042003.MDB', '1', ?, ?)");
    sqlite3_stmt* ag = Prepare(db, "insert into AgA1 (AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, DocDate, DueDate, "
                                   "File1Id, ActId, GrpId, ActEffect, DocAmt, DocRmk, AgA1Ext) values (?, 1, 1, 1, " + doc +
                                   ", '" + pref + "', ?, ?, ?, ?, ?, ?, '1', ?, '', '')");

    std::mt19937 rnd(20100401);
    std::uniform_int_distribution<int> percent(0, 99), party(kFirstParty, kFirstParty + kParties - 1);
    const int bills = lines / kLinesPerBill;
    const int days = int(kYearFrom.daysTo(kLastBillDay)) + 1;
    int line = 0, link = 0, item = 0;
    const double amount = kYearRate * kLinesPerBill;
    for (int d = 1; d <= bills; ++d) {
        const QDate day = kYearFrom.addDays(std::int64_t(d - 1) * days / bills);
        const std::string date = Text(day.toString(Qt::ISODate));
        const std::string due = Text(day.addDays(30).toString(Qt::ISODate));
        const bool credit = percent(rnd) >= kCashPercent;
        const int actId = credit ? party(rnd) : 1;
        Insert(sp, d, d, date, credit ? kDebtorsGrpId : 2, actId, actId, date, date, date, d, date);
        Insert(s1, d, d, date, actId);
        int sr = 0;
        for (int prd : DrawProducts(rnd, kLinesPerBill)) {
            DrawBatch(rnd);   // the draws of the batch year, so both years hold the same bills
            ++line;
            ++sr;
            Insert(det, line, d, sr, prd, kYearRate, kYearRate);
            Insert(s2, line, d, sr, prd, kYearRate, kYearRate);
        }
        Insert(f1, d, d, date, credit ? kDebtorsGrpId : 2, actId, amount, date);
        Insert(f2, d, d, amount, date);
        Insert(lk, ++link, date, date, d, d, 1, d, d);
        Insert(lk, ++link, date, date, d, d, 2, d, d);
        if (credit)
            Insert(ag, ++item, d, date, due, d, actId, kDebtorsGrpId, amount);
    }
    for (sqlite3_stmt* st : {sp, det, s1, s2, f1, f2, lk, ag})
        sqlite3_finalize(st);
    CreateIndexes(db, indexes);
    Exec(db, "COMMIT; ANALYZE");
    sqlite3_close(db);
}

} // namespace detail

// The files of a year of `lines` lines of the kind: from the cache folder, or made there first.
// The templates are the program folder's QNDATF.MDB and QNDATM1.MDB.
inline YearFiles CachedYear(const QString& cacheDir, const QString& programFolder, int lines,
                            LineKind kind = LineKind::Batch)
{
    const QString yearTemplate = programFolder + QStringLiteral("/QNDATF.MDB");
    const QString masterTemplate = programFolder + QStringLiteral("/QNDATM1.MDB");
    const QString name = QStringLiteral("%1-%2-%3")
                             .arg(kind == LineKind::Batch ? QStringLiteral("sales") : QStringLiteral("stdsales"))
                             .arg(lines)
                             .arg(detail::SchemaDigest(yearTemplate, masterTemplate));
    const QString dir = cacheDir + QLatin1Char('/') + name;
    const YearFiles files{dir + QStringLiteral("/year.sdb"), dir + QStringLiteral("/master.sdb")};
    if (QFileInfo::exists(files.year) && QFileInfo::exists(files.master))
        return files;

    std::printf("making the year of %d lines in %s ...\n", lines, qPrintable(dir));
    std::fflush(stdout);
    const auto started = std::chrono::steady_clock::now();
    const QString work = dir + QStringLiteral(".part");
    QDir(work).removeRecursively();
    QDir().mkpath(work);
    const YearFiles made{work + QStringLiteral("/year.sdb"), work + QStringLiteral("/master.sdb")};
    for (const auto& [from, to] : {std::pair{yearTemplate, made.year}, std::pair{masterTemplate, made.master}}) {
        if (!QFile::copy(from, to))
            Fail("copy " + from.toStdString(), nullptr);
        QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
    }
    std::vector<std::pair<int, int>> partyRates;
    std::vector<int> generalRates;
    if (kind == LineKind::Batch)
        detail::WriteYear(made.year, lines, partyRates, generalRates);
    else
        detail::WriteStdYear(made.year, lines);
    detail::WriteMaster(made.master, partyRates, generalRates, kind);
    QDir(dir).removeRecursively();
    if (!QDir().rename(work, dir))
        Fail("rename " + work.toStdString(), nullptr);
    std::printf("  done in %.0f s, %.1f MB\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(),
                double(QFileInfo(files.year).size()) / 1048576.0);
    return files;
}

// The year of `lines` lines (CachedYear) from the build's folder of kept years.
inline YearFiles BenchYear(const QString& programFolder, int lines, LineKind kind = LineKind::Batch)
{
    const QString cacheDir = QStringLiteral(TARVELO_BENCH_YEARS);
    QDir().mkpath(cacheDir);
    return CachedYear(cacheDir, programFolder, lines, kind);
}

// The program folder's system file open in the program state, and its StockLog.mdb when asked.
inline void OpenSystemFiles(const QString& folder, bool stockLog)
{
    lib::AppState& s = App::state();
    if (stockLog)
        s.strStkLogPath = folder + QStringLiteral("/StockLog.mdb");
    s.cnSystem.Open(folder + QStringLiteral("/QNSYSDB.MDB"));
    if (stockLog)
        s.cnStkLog.Open(s.strStkLogPath);
}

// Both sides' working copies of a year: <base>P.sdb and <base>PM.sdb for the program,
// <base>R.sdb and <base>RM.sdb for the raw side.
struct SideCopies {
    YearFiles program, raw;
};
inline SideCopies SideCopyNames(const QString& base)
{
    return {{base + QStringLiteral("P.sdb"), base + QStringLiteral("PM.sdb")},
            {base + QStringLiteral("R.sdb"), base + QStringLiteral("RM.sdb")}};
}

// A year a benchmark runs on, with both sides' copies (named from base) and the raw side made
// on the first copy.
template <class RawSide>
struct SideYear {
    SideYear(std::string name, const YearFiles& from, const QString& base) : label(std::move(name)), cached(from)
    {
        const SideCopies copies = SideCopyNames(base);
        program = copies.program;
        raw = copies.raw;
    }

    std::string label;
    bool putBack = false;   // the copies are put back before each run
    YearFiles cached, program, raw;
    std::unique_ptr<RawSide> rawSide;

    void Copy() { PutBackYear(cached, program, raw, rawSide); }
    // Before each run: the copies put back when asked, and the program's year opened, so that
    // neither side's timing holds the opening of the year or the switch from another one.
    void Prepare()
    {
        if (putBack)
            Copy();
        UseProgramYear(program);
    }
};

} // namespace bench::sales
