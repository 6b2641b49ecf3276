// The sales bill save: a bill of 10 batch lines checked (BillValid) and saved (SaveBill) in its
// one transaction over the year file, the master file and StockLog.mdb, beside raw SQLite doing
// the same reads and inserts with one BEGIN IMMEDIATE ... COMMIT per bill; on an empty year and
// on a year of 100,000 bills with 1,000,000 SPDet (and PrdEntDet) lines over 20,000 batches.
//
// Each call saves one more bill; the result compared is the quantity the bill moved.
#include "BenchFolder.h"
#include "RawSqlite.h"
#include "SideBySide.h"

#include "entries/sales/BillChecks.h"
#include "entries/sales/BillTotals.h"
#include "entries/sales/SalesSave.h"
#include "lib/AppState.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <random>
#include <sqlite3.h>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace bench;

constexpr int kProducts = 2000;
constexpr int kBatches = 20000;      // batch b belongs to product (b - 1) % kProducts + 1
constexpr int kBigBills = 100000;
constexpr int kLines = 10;
const QDate kBillDate(2010, 10, 1);
const char* const kExpiry = "31/Dec/2013";

void Bind(sqlite3_stmt* st, int i, const db::Value& v)
{
    switch (v.type()) {
    case db::Value::Type::Null: sqlite3_bind_null(st, i); break;
    case db::Value::Type::Integer: sqlite3_bind_int64(st, i, v.toInt()); break;
    case db::Value::Type::Real: sqlite3_bind_double(st, i, v.toDouble()); break;
    case db::Value::Type::Text: {
        const QByteArray t = v.toString().toUtf8();
        sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

// Runs a prepared statement with the values; the first column of its first row (0 for none).
double Run(sqlite3_stmt* st, const db::Params& values)
{
    for (size_t i = 0; i < values.size(); ++i)
        Bind(st, int(i) + 1, values[i]);
    double first = 0;
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW)
        first = sqlite3_column_double(st, 0);
    else if (rc != SQLITE_DONE)
        Fail(sqlite3_sql(st), sqlite3_db_handle(st));
    sqlite3_reset(st);
    return first;
}

// The masters (products in tablets, batch-controlled) and the batches with their opening stock.
void Masters(const QString& master, const QString& year)
{
    sqlite3* m = Open(master);
    Exec(m, "BEGIN; insert into UnitMst (UnitId, UnitName, UnitSName) values (1, 'TAB', 'TAB')");
    sqlite3_stmt* p = Prepare(m, "insert into PrdMst (PrdId, NewId, PrdName, PrdUnit1Id, PrdNoCtrl) values (?, 1, ?, 1, '1')");
    for (int i = 1; i <= kProducts; ++i)
        Run(p, {i, QStringLiteral("PRODUCT %1").arg(i)});
    sqlite3_finalize(p);
    Exec(m, "COMMIT");
    sqlite3_close(m);

    sqlite3* y = Open(year);
    Exec(y, "BEGIN");
    sqlite3_stmt* b = Prepare(y, "insert into PrdEnt (PrdEntId, NewId, PrdId, RgEntNo, RgPgNo) values (?, 1, ?, ?, ?)");
    sqlite3_stmt* o = Prepare(y, "insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, SPId, "
                                 "DocDate, PrdQty, UnitId, BasQty, Rate1, Rate2) values (?, ?, 1, 1, 1, 1, 99, 0, "
                                 "'2010-04-01', 1000000, 1, 1000000, 8, 9)");
    for (int i = 1; i <= kBatches; ++i) {
        Run(b, {i, (i - 1) % kProducts + 1, QStringLiteral("B%1").arg(i), QString::fromLatin1(kExpiry)});
        Run(o, {i, i});
    }
    sqlite3_finalize(b);
    sqlite3_finalize(o);
    Exec(y, "COMMIT");
    sqlite3_close(y);
}

// 100,000 bills of 10 batch lines each, with their stock vouchers, vouchers and links.
void BigYear(const QString& year)
{
    sqlite3* db = Open(year);
    Exec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA cache_size = -400000; BEGIN");
    const auto indexes = DropIndexes(db, "'SP', 'SPDet', 'SF1', 'SF2', 'PrdEntDet', 'File1', 'File2', 'MdlsDefM'");
    sqlite3_stmt* sp = Prepare(db, "insert into SP (SPId, DocPref, DocNo, NewId, OldId, DocId, DocDate, UpStk, File1Id) "
                                   "values (?, 'G', ?, 1, 1, 93, ?, '1', ?)");
    sqlite3_stmt* det = Prepare(db, "insert into SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate, BasQty, BasRate, "
                                    "RgEntNo, RgPgNo, PGdnId) values (?, ?, ?, ?, 1, 1, 10, 1, 10, ?, ?, 1)");
    sqlite3_stmt* s1 = Prepare(db, "insert into SF1 (SF1Id, DocPrefix, DocNo, NewId, OldId, DocId, DocDate, GdnId) "
                                   "values (?, 'G', ?, 1, 1, 93, ?, 1)");
    sqlite3_stmt* s2 = Prepare(db, "insert into SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty, UnitId, BasQty, PGdnId) "
                                   "values (?, ?, ?, ?, 1, 1, 1, 1)");
    sqlite3_stmt* pd = Prepare(db, "insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, SPId, "
                                   "SPDetId, SF1Id, SF2Id, DocDate, PrdQty, UnitId, BasQty) values (?, ?, 1, 1, 1, 1, 93, ?, "
                                   "?, ?, ?, ?, 1, 1, 1)");
    sqlite3_stmt* f1 = Prepare(db, "insert into File1 (File1Id, DocId, DocPref, DocNo, NewId, OldId, DocDate, ActId, "
                                   "ActEffect, DocAmt) values (?, '93', 'G', ?, 1, 1, ?, 1, '1', 100)");
    sqlite3_stmt* f2 = Prepare(db, "insert into File2 (File2Id, File1Id, ActId, ActEffect, Amt) values (?, ?, 2, '2', 100)");
    sqlite3_stmt* lk = Prepare(db, "insert into MdlsDefM (MdlDefMId, MdlId, MdlFrTrnId, MdlToTrnId, EngnId, EngnFrTrnId, "
                                   "EngnToTrnId) values (?, 20, ?, ?, ?, ?, ?)");
    std::mt19937 rnd(20100401);
    std::uniform_int_distribution<int> day(0, 364), batch(1, kBatches);
    int line = 0, pdId = kBatches, link = 0;
    for (int d = 1; d <= kBigBills; ++d) {
        const QString date = QDate(2010, 4, 1).addDays(day(rnd)).toString(Qt::ISODate);
        Run(sp, {d, d, date, d});
        Run(s1, {d, d, date});
        for (int l = 1; l <= kLines; ++l) {
            const int b = batch(rnd);
            ++line;
            Run(det, {line, d, l, (b - 1) % kProducts + 1, QStringLiteral("B%1").arg(b), QString::fromLatin1(kExpiry)});
            Run(s2, {line, d, l, (b - 1) % kProducts + 1});
            Run(pd, {++pdId, b, d, line, d, line, date});
        }
        Run(f1, {d, d, date});
        Run(f2, {d, d});
        Run(lk, {++link, d, d, 1, d, d});
        Run(lk, {++link, d, d, 2, d, d});
    }
    for (sqlite3_stmt* st : {sp, det, s1, s2, pd, f1, f2, lk})
        sqlite3_finalize(st);
    CreateIndexes(db, indexes);
    Exec(db, "COMMIT");
    sqlite3_close(db);
}

// The bill: 10 lines of distinct random batches, one tablet each at 10.
entries::SalesBill MakeBill(std::mt19937& rnd)
{
    entries::SalesBill bill;
    entries::SalesHeader& h = bill.header;
    h.docId = entries::kDocWholesale;
    h.docPref = QStringLiteral("A");
    h.docNo = 1;
    h.docDate = kBillDate;
    h.dueDate = kBillDate;
    h.cash = true;
    h.partyId = 1;
    h.partyName = QStringLiteral("Cash Account");
    h.gdnId = 1;
    h.costId = 1;
    std::uniform_int_distribution<int> batch(1, kBatches);
    for (int l = 0; l < kLines; ++l) {
        const int b = batch(rnd);
        entries::SalesLine line;
        line.prdId = (b - 1) % kProducts + 1;
        line.prdName = QStringLiteral("PRODUCT %1").arg(line.prdId);
        line.noCtrl = QStringLiteral("1");
        line.batch = QStringLiteral("B%1").arg(b);
        line.expiry = QString::fromLatin1(kExpiry);
        line.prdEntId = b;
        line.unitId = 1;
        line.qty = 1;
        line.rate = 10;
        line.actRate = 10;
        line.totAmt = 10;
        bill.lines.push_back(line);
    }
    entries::SalesOptions o;
    o.iTaxPos = 2;
    entries::CalBillTot(bill, o, {});
    return bill;
}

// Raw SQLite: the reads of the checks, then one transaction of the reads and inserts of the save.
class Raw {
public:
    Raw(const QString& year, const QString& master, const QString& stockLog)
    {
        db_ = Open(year);
        Exec(db_, "PRAGMA cache_size = -65536");
        Exec(db_, "ATTACH '" + master.toStdString() + "' AS Mst");
        Exec(db_, "ATTACH '" + stockLog.toStdString() + "' AS SLog");
        const std::string batchFrom =
            " from PrdEntDet left join SP on SP.SPId = PrdEntDet.SPId where PrdEntDet.PrdEntId = ? And PrdEntDet.NewId = 1 "
            "And PrdEntDet.OldId = 1 And PrdEntDet.GdnId = 1 And PrdEntDet.LocId = 1";
        const std::string counts = "(SP.UpStk = '1' Or PrdEntDet.DocId In (100,101))";
        balance_ = Prepare(db_, "Select Sum(case when PrdEntDet.DocId = 99 then PrdEntDet.BasQty end), Sum(case when "
                                "PrdEntDet.DocId In (92,94,96,101,117,119,192) And PrdEntDet.DocDate < ?1 And " + counts +
                                " then PrdEntDet.BasQty end), Sum(case when PrdEntDet.DocId In (93,95,97,100,118,120,191,210) "
                                "And PrdEntDet.DocDate < ?1 And " + counts + " then PrdEntDet.BasQty end)" +
                                std::string(batchFrom).replace(batchFrom.find("= ?"), 3, "= ?2"));
        own_ = Prepare(db_, "Select sum(BasQty) from PrdEntDet where DocId = 93 And PrdEntId = ? And GdnId = 1 And LocId = 1 "
                            "And DocDate < ? And SPId = 0");
        unit_ = Prepare(db_, "Select PrdUnit1Id from Mst.PrdMst where PrdId = ?");
        taken_ = Prepare(db_, "Select SPId from SP where NewId = 1 and OldId = 1 and DocId = 93 and UPPER(TRIM(DocPref)) = 'A' "
                              "and DocNo = ?");
        nextNo_ = Prepare(db_, "Select Max(DocNo) from SP where NewId = 1 and OldId = 1 and DocId = 93 and "
                               "UPPER(TRIM(DocPref)) = 'A'");
        batchId_ = Prepare(db_, "Select PrdEntId, RgPgNo from PrdEnt where PrdId = ? And NewId = 1 And Trim(Upper(RgEntNo)) = ? "
                                "Order By PrdEntId");
        rate_ = Prepare(db_, "Select Rate1, UnitId from PrdEntDet where NewId = 1 And OldId = 1 And PrdEntId = ? And GdnId = 1 "
                             "And LocId = 1 And DocId In (92,94,96,99,101,117,119,192) And DocDate < ? order by "
                             "substr(DocDate, 1, 10) desc, Rate1 desc, Rate2 desc limit 1");
        for (const char* t : {"SP:SPId", "SF1:SF1Id", "SPDet:SPDetId", "SF2:SF2Id", "PrdEntDet:PrdEntDetId", "File1:File1Id",
                              "File2:File2Id", "MdlsDefM:MdlDefMId"}) {
            const std::string s(t);
            const auto colon = s.find(':');
            max_[s.substr(0, colon)] = Prepare(db_, "Select Max(" + s.substr(colon + 1) + ") from " + s.substr(0, colon));
        }
        insSP_ = Prepare(db_, "insert into SP (SPId, DocPref, DocNo, NewId, OldId, SttsId, LocId, GdnId, SManId, DocId, DocDate, "
                              "Grp1Id, Act1Id, Grp2Id, Act2Id, CNTId, DueDays, BillDate, IssDate, IssTime, RemvDate, RemvTime, "
                              "LRDate, FreightVal, UpStk, DCGRN, UserId, CostId, File1Id) values (?, 'A', ?, 1, 1, '1', 1, 1, 0, "
                              "93, ?, 2, 1, 6, 2, 1, 0, ?, ?, '0', ?, '0', ?, 0, '1', 0, -1, 1, 0)");
        insSF1_ = Prepare(db_, "insert into SF1 (SF1Id, DocPrefix, DocNo, NewId, OldId, SManId, LocId, UserId, GdnId, CostId, "
                               "DocId, DocDate, PartyId, LinkId, SttsId) values (?, 'A', ?, 1, 1, 0, 1, -1, 1, 1, 93, ?, 1, 0, '1')");
        insDet_ = Prepare(db_, "insert into SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate, BasQty, BasRate, RgEntNo, "
                               "RgPgNo, PrdExt5, Qty4, PGdnId, LnkDocNo, LnkTrnId) values (?, ?, ?, ?, 1, 1, 10, 1, 10, ?, ?, '', "
                               "10, 1, ' ', 0)");
        insSF2_ = Prepare(db_, "insert into SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty, UnitId, Rate, BasQty, BasRate, PGdnId, Qty1) "
                               "values (?, ?, ?, ?, 1, 1, 10, 1, 10, 1, 0)");
        insPD_ = Prepare(db_, "insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, DocDate, DocPref, "
                              "DocNo, PrdQty, UnitId, PrdRate, BasQty, BasRate, Rate1, Rate2, CostId, UserId, SPId, SPDetId, "
                              "SF1Id, SF2Id) values (?, ?, 1, 1, 1, 1, 93, ?, 'A', ?, 1, 1, 10, 1, 10, ?, ?, 1, -1, ?, ?, ?, ?)");
        insF1_ = Prepare(db_, "insert into File1 (File1Id, DocPref, DocNo, NewId, OldId, SttsId, SManId, LocId, DocDate, DocTime, "
                              "DocId, GrpId, ActId, ActEffect, DocAmt, ChqDate, UserId, CostId) values (?, 'A', ?, 1, 1, '1', 0, 1, "
                              "?, '00:00', '93', 2, 1, '1', ?, ?, -1, 1)");
        updSP_ = Prepare(db_, "Update SP set File1Id = ? where SPId = ?");
        file2_ = Prepare(db_, "Select File2Id from File2 where File1Id = ? order by File2Id");
        insF2_ = Prepare(db_, "insert into File2 (File2Id, File1Id, GrpId, ActId, ActEffect, Amt, ChqDate, ACostId) values "
                              "(?, ?, 6, 2, '2', ?, ?, 1)");
        insLk_ = Prepare(db_, "insert into MdlsDefM (MdlDefMId, MdlId, MdlEntType, MdlFrDate, MdlToDate, MdlFrTrnId, MdlToTrnId, "
                              "EngnId, EngnDat, EngnEntType, EngnFrTrnId, EngnToTrnId) values (?, 20, '1', ?, ?, ?, ?, ?, "
                              "'FY042003.MDB', '1', ?, ?)");
    }

    // The checks' and the save's reads of one line's batch on a day (end of the day).
    double Balance(int prdEntId, const QString& dayAfter)
    {
        for (int i = 1; i <= 2; ++i)
            Bind(balance_, i, i == 1 ? db::Value(dayAfter) : db::Value(prdEntId));
        double q = 0;
        if (sqlite3_step(balance_) == SQLITE_ROW)
            q = sqlite3_column_double(balance_, 0) + sqlite3_column_double(balance_, 1) - sqlite3_column_double(balance_, 2);
        sqlite3_reset(balance_);
        return q + Run(own_, {prdEntId, dayAfter});
    }

    double Save(const entries::SalesBill& bill)
    {
        const QString date = kBillDate.toString(Qt::ISODate);
        const QString yearEnd = QStringLiteral("2011-04-01");
        const QString dayAfter = kBillDate.addDays(1).toString(Qt::ISODate);
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        for (const entries::SalesLine& l : bill.lines) {
            Run(unit_, {l.prdId});
            if (Balance(l.prdEntId, yearEnd) < 1 || Balance(l.prdEntId, dayAfter) < 1)
                Fail("balance", db_);
        }
        int docNo = int(Run(nextNo_, {})) + 1;   // the number the bill asks for, as the window's New gives it
        Exec(db_, "BEGIN IMMEDIATE");
        if (Run(taken_, {docNo}) > 0)
            docNo = int(Run(nextNo_, {})) + 1;
        for (const entries::SalesLine& l : bill.lines) {
            Run(unit_, {l.prdId});
            Balance(l.prdEntId, dayAfter);
        }
        const int spId = int(Run(max_["SP"], {})) + 1;
        Run(insSP_, {spId, docNo, date, today, today, today, today});
        const int sf1 = int(Run(max_["SF1"], {})) + 1;
        Run(insSF1_, {sf1, docNo, date});
        int sr = 0;
        double moved = 0;
        for (const entries::SalesLine& l : bill.lines) {
            Run(unit_, {l.prdId});
            Bind(batchId_, 1, l.prdId);
            Bind(batchId_, 2, l.batch.toUpper());
            int prdEntId = 0;
            while (sqlite3_step(batchId_) == SQLITE_ROW)
                if (!prdEntId && QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(batchId_, 1))) ==
                                     l.expiry)
                    prdEntId = sqlite3_column_int(batchId_, 0);
            sqlite3_reset(batchId_);
            const double rate1 = Run(rate_, {prdEntId, dayAfter});
            const double rate2 = Run(rate_, {prdEntId, dayAfter});
            const int det = int(Run(max_["SPDet"], {})) + 1;
            Run(insDet_, {det, spId, ++sr, l.prdId, l.batch, l.expiry});
            const int sf2 = int(Run(max_["SF2"], {})) + 1;
            Run(insSF2_, {sf2, sf1, sr, l.prdId});
            const int pd = int(Run(max_["PrdEntDet"], {})) + 1;
            Run(insPD_, {pd, prdEntId, date, docNo, rate1, rate2, spId, det, sf1, sf2});
            moved += 1;
        }
        const int f1 = int(Run(max_["File1"], {})) + 1;
        Run(insF1_, {f1, docNo, date, bill.footer.rndNet, today});
        Run(updSP_, {f1, spId});
        Run(file2_, {f1});
        Run(insF2_, {int(Run(max_["File2"], {})) + 1, f1, bill.footer.rndNet, today});
        Run(insLk_, {int(Run(max_["MdlsDefM"], {})) + 1, date, date, spId, spId, 1, f1, f1});
        Run(insLk_, {int(Run(max_["MdlsDefM"], {})) + 1, date, date, spId, spId, 2, sf1, sf1});
        Exec(db_, "COMMIT");
        return moved;
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt *balance_, *own_, *unit_, *taken_, *nextNo_, *batchId_, *rate_, *insSP_, *insSF1_, *insDet_, *insSF2_,
        *insPD_, *insF1_, *updSP_, *file2_, *insF2_, *insLk_;
    std::map<std::string, sqlite3_stmt*> max_;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString folder = bench::StartProgramFolder(dir);
    lib::AppState& s = App::state();
    s.intLocId = 1;
    s.intUserId = -1;
    s.dtYrFrDt = QDate(2010, 4, 1);
    s.dtYrToDt = QDate(2011, 3, 31);
    s.strMasterPath = folder + QStringLiteral("/M1.sdb");
    s.strStkLogPath = folder + QStringLiteral("/StockLog.mdb");
    const QString empty = folder + QStringLiteral("/T11.sdb");
    const QString big = folder + QStringLiteral("/T12.sdb");
    for (const auto& [from, to] : {std::pair{QStringLiteral("QNDATM1.MDB"), s.strMasterPath},
                                   std::pair{QStringLiteral("QNDATF.MDB"), empty}})
        bench::CopyTemplate(folder, from, to);
    Masters(s.strMasterPath, empty);
    QFile::copy(empty, big);
    BigYear(big);
    std::printf("year of %d bills: %.1f MB\n", kBigBills, QFile(big).size() / 1048576.0);

    s.cnSystem.Open(folder + QStringLiteral("/QNSYSDB.MDB"));
    s.cnMaster.Open(s.strMasterPath);
    s.cnStkLog.Open(s.strStkLogPath);
    QString open;
    auto layer = [&](const QString& year) {
        if (open != year) {
            s.strYearPath = year;
            s.cnYear.Open(year);
            open = year;
        }
        static std::mt19937 rnd(7);
        entries::SalesBill bill = MakeBill(rnd);
        entries::SalesBillKeys keys;
        keys.billDate = bill.header.docDate;
        const lib::Result<entries::BillCheck> check =
            entries::BillValid(bill, keys, [](const QString&, const QString&) { return true; });
        if (!check)
            Fail(check.refusal().text.toStdString(), nullptr);
        bill.header.docNo = entries::NextDocNo(s.cnYear, 1, 1, entries::kDocWholesale, QStringLiteral("A"));
        const auto saved = entries::SaveBill(bill, keys, entries::SalesOptions(), check.value());
        if (!saved)
            Fail(saved.refusal().text.toStdString(), nullptr);
        double moved = 0;
        for (const entries::SalesLine& l : bill.lines)
            moved += l.qty + l.freeQty;
        return moved;
    };
    Raw rawEmpty(empty, s.strMasterPath, s.strStkLogPath);
    Raw rawBig(big, s.strMasterPath, s.strStkLogPath);
    std::mt19937 rawRnd(7);

    bench::SideBySide table;
    table.Add("SaveBill, 10 lines, empty year", [&] { return layer(empty); },
              [&] { return rawEmpty.Save(MakeBill(rawRnd)); });
    table.Add("SaveBill, 10 lines, 1M-line year", [&] { return layer(big); }, [&] { return rawBig.Save(MakeBill(rawRnd)); });
    const auto medians = table.Run(argc, argv);
    const bench::Medians e = medians.at("SaveBill, 10 lines, empty year");
    const bench::Medians b = medians.at("SaveBill, 10 lines, 1M-line year");
    std::printf("layer per bill, 1M-line year / empty year: %.2f\n", b.layer / e.layer);
    s.CloseAll();
    return 0;
}
