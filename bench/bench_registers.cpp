// The trade registers beside raw SQLite doing the same work, on a year of 100,000 and one of
// 1,000,000 trade-document lines: the year's sales general register (report::Report::Prepare
// of RptPhDtwse's report: rows and layout) and the product-wise sales register of one
// product, the five busiest in turn; the purchase-rate history of the year (every purchase line
// with the document's net rate, TmpPurRate written under a run key and committed) and the short
// area-wise register's fill of the year's sales documents (TmpArea).
//
// The shop: 2,000 products and 200 parties; documents of 10 lines: sales invoices (47 %),
// retail bills (15 %), purchases (a third) and sales returns (5 %), with their footers (tax,
// discount, add and less other, round-off). A product's lines grow with the year; the busiest
// 1 % of the products (20) carry a fifth of the lines. Sales invoices lie in 20 areas, a tenth
// of them without one; purchases carry their batch and expiry.
//
// Raw SQLite runs the same filtered select with the same sums on the year with the master
// attached, and reads every row; it writes the same work rows (the net rate included) with one
// INSERT ... SELECT on a copy of the work file with the year and the master attached, the
// previous run's rows deleted in the same transaction. The purchase-rate history's statement
// reads the headers first and their lines by the header index (CROSS JOIN: left to itself
// SQLite walks every line of the year by the product index and looks up each header), takes
// each document's first line of the product by a window (FIRST_VALUE over the document and
// product) and inserts in the report's order; a look-up of an earlier line of the same
// product per line instead of the window measured no faster. CPU time, both sides warm, the program's page cache on both.
// The result compared is the number of rows.
//
// The first screen of the sales general register, as Ok to "Screen" shows it: the report
// prepared on the report connection, its preview made and its first page drawn; the preview is
// closed after the timing, as the user closes it later, not as part of the screen. Raw SQLite,
// the floor: the register's first 40 documents by one SELECT with the year's page cache of
// the report connection, the documents taken in date order through SP's DocDate index
// (sorted by number within a day, LIMIT 40) and only their lines summed through SPDet's SPId
// index, the party names joined:
//   SELECT s.SPId, s.DocDate, s.DocNum, a.ActName, SUM(...) ... FROM (SELECT ... FROM SP
//   WHERE DocDate BETWEEN ? AND ? AND +NewId = 1 AND OldId = 1 AND DocId = 93
//   ORDER BY DocDate, DocNum, SPId LIMIT 40) s JOIN SPDet d ON d.SPId = s.SPId
//   LEFT JOIN m.ActMst a ON a.ActId = s.Act1Id GROUP BY s.SPId ORDER BY s.DocDate, s.DocNum, s.SPId
// Compared: the first page's lines, at most 40. The same first screen beside a floor that
// paints as well: the floor's statement and a bare page of its 40 rows painted once on a
// window's area of 1200 by 700 pixels: each cell's characters taken as the font's glyphs with
// their advances (QRawFont::glyphIndexesForString, advancesForGlyphIndexes; no shaping),
// right-aligned in its column, and the page's glyphs drawn by one QPainter::drawGlyphRun (the
// report draws its cells from glyphs as well; drawText per cell would shape each text anew).
// The same first screen through its criteria window (RptPhDtwse of document type 93 on the
// year), as the clerk's Ok to "Screen" gives it: the window's checks, its report, the preview
// laid out and painted at a maximised window's size, beside the same painted floor. The
// preview lays its first page out only as deep as the window shows it (the rest in idle
// slices), so this pair compares the lines laid out, nothing more laid out to count them (38
// at 1200 by 700 pixels), and its floor draws as many bills as that first screen shows.
#include "BenchFolder.h"
#include "FirstScreen.h"
#include "PaintedFloor.h"
#include "RawSqlite.h"
#include "SideBySide.h"

#include "lib/AppState.h"
#include "lib/ReportConnections.h"
#include "platform/report/Report.h"
#include "platform/sys/Allocator.h"
#include "reports/trade/AreaRegisters.h"
#include "reports/trade/PurRateHistory.h"
#include "reports/trade/TradeRegisters.h"
#include "reports/RegisterForms.h"
#include "reports/trade/RptPhDtwse.h"
#include "shell/frame/FormRegistry.h"
#include "platform/ui/PaintThreads.h"

#include <QApplication>
#include <QDate>
#include <QDateEdit>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <random>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

using namespace bench;

constexpr int kProducts = 2000, kBusyProducts = 20, kParties = 200, kFirstParty = 31, kLines = 10, kAreas = 20;
const QDate kFrom(2010, 4, 1), kTo(2011, 3, 31);

void Masters(const QString& master)
{
    sqlite3* db = Open(master);
    Exec(db, "BEGIN");
    Accounts(db, kFirstParty, kParties, "PARTY", 4);
    sqlite3_stmt* prd = Prepare(db, "insert into PrdMst (PrdId, NewId, PrdName, PrdCode, PrdGrpId, PrdUnit1Id) "
                                    "values (?, 1, ?, ?, 1, 1)");
    for (int id = 1; id <= kProducts; ++id) {
        sqlite3_bind_int(prd, 1, id);
        sqlite3_bind_text(prd, 2, ("PRODUCT " + std::to_string(id)).c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(prd, 3, ("P" + std::to_string(id)).c_str(), -1, SQLITE_TRANSIENT);
        StepDone(prd);
    }
    sqlite3_finalize(prd);
    Exec(db, "INSERT OR IGNORE INTO PrdGrpMst (PrdGrpId, NewId, PrdGrpMnId, PrdGrpName) VALUES (1, 1, 1, 'ALL')");
    Exec(db, "COMMIT");
    sqlite3_close(db);
}

void Year(const QString& year, int lines)
{
    sqlite3* db = Open(year);
    Exec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN");
    const auto indexes = DropIndexes(db, "'SP', 'SPDet'");
    sqlite3_stmt* sp = Prepare(db, "insert into SP (SPId, DocPref, DocNo, NewId, OldId, LocId, DocId, DocDate, Act1Id, "
                                   "CNTId, STaxVal, DiscVal, AddOthVal, LessOthVal, TOTVal, RoundUp, BillNo, UpStk, RemvTime, "
                                   "DiscRate, STaxRate) values (?, ?, ?, 1, 1, 1, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, '1', ?, ?, ?)");
    sqlite3_stmt* det = Prepare(db, "insert into SPDet (SPDetId, SPId, SrNo, PrdId, Qty, Qty1, Rate, UnitId, BasQty, "
                                    "BasRate, Disc1Val, Disc3Val, ExPUnit, RgEntNo, RgPgNo) values (?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, 0, ?, ?, ?)");
    std::mt19937 rnd(20100401);
    std::uniform_int_distribution<int> percent(0, 99), busy(1, kBusyProducts), other(kBusyProducts + 1, kProducts),
        party(kFirstParty, kFirstParty + kParties - 1), qty(1, 20), rate(5, 500), area(1, kAreas);
    const int docs = lines / kLines;
    const int days = int(kFrom.daysTo(kTo)) + 1;
    int line = 0;
    for (int d = 1; d <= docs; ++d) {
        const std::string date = kFrom.addDays(std::int64_t(d - 1) * days / docs).toString(Qt::ISODate).toStdString();
        const int kind = percent(rnd);
        const int docId = kind < 47 ? 93 : kind < 62 ? 210 : kind < 95 ? 92 : 96;
        const int act = docId == 210 && percent(rnd) < 80 ? 1 : party(rnd);
        const char* pref = docId == 93 ? "S" : docId == 210 ? "R" : docId == 92 ? "P" : "SR";
        sqlite3_bind_int(sp, 1, d);
        sqlite3_bind_text(sp, 2, pref, -1, SQLITE_STATIC);
        sqlite3_bind_int(sp, 3, d);
        sqlite3_bind_int(sp, 4, docId);
        sqlite3_bind_text(sp, 5, date.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(sp, 6, act);
        sqlite3_bind_int(sp, 7, docId == 96 ? 0 : act);
        sqlite3_bind_double(sp, 8, 12.5);
        sqlite3_bind_double(sp, 9, 7.25);
        sqlite3_bind_double(sp, 10, 3);
        sqlite3_bind_double(sp, 11, 1.5);
        sqlite3_bind_double(sp, 12, 0.25);
        sqlite3_bind_text(sp, 13, docId == 92 ? ("INV-" + std::to_string(d)).c_str() : "", -1, SQLITE_TRANSIENT);
        const std::string remv = docId == 93 && percent(rnd) >= 10 ? std::to_string(area(rnd)) : "";
        sqlite3_bind_text(sp, 14, remv.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(sp, 15, docId == 92 ? 2.5 : 0);
        sqlite3_bind_double(sp, 16, docId == 92 ? 5 : 0);
        StepDone(sp);
        for (int sr = 1; sr <= kLines; ++sr) {
            const int prd = percent(rnd) < 20 ? busy(rnd) : other(rnd);
            const double q = qty(rnd), r = rate(rnd);
            sqlite3_bind_int(det, 1, ++line);
            sqlite3_bind_int(det, 2, d);
            sqlite3_bind_int(det, 3, sr);
            sqlite3_bind_int(det, 4, prd);
            sqlite3_bind_double(det, 5, q);
            sqlite3_bind_double(det, 6, sr == 1 ? 1 : 0);
            sqlite3_bind_double(det, 7, r);
            sqlite3_bind_double(det, 8, q);
            sqlite3_bind_double(det, 9, r);
            sqlite3_bind_double(det, 10, q * r * 0.02);
            sqlite3_bind_double(det, 11, q * r * 0.05);
            const std::string batch = docId == 92 ? "B" + std::to_string(line % 997) : "";
            sqlite3_bind_text(det, 12, batch.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(det, 13, docId == 92 ? "31/Dec/2012" : "", -1, SQLITE_STATIC);
            StepDone(det);
        }
    }
    sqlite3_finalize(sp);
    sqlite3_finalize(det);
    CreateIndexes(db, indexes);
    Exec(db, "COMMIT; ANALYZE");
    sqlite3_close(db);
}

// The same selects on plain SQLite, every row read.
// A sales bill's amounts as the general register shows them (gross, discount, excise, goods,
// taxes and add-ons, less-others, net), over its lines d and header s.
const std::string kBillAmounts =
    " SUM(COALESCE(d.Qty, 0) * COALESCE(d.Rate, 0)), SUM(COALESCE(d.Disc1Val, 0) + COALESCE(d.Disc3Val, 0)),"
    " SUM(COALESCE(d.ExPUnit, 0)),"
    " SUM(COALESCE(d.Qty, 0) * COALESCE(d.Rate, 0) - COALESCE(d.Disc1Val, 0) - COALESCE(d.Disc3Val, 0)"
    "     + COALESCE(d.ExPUnit, 0)),"
    " COALESCE(s.STaxVal, 0) + COALESCE(s.TOTVal, 0) + COALESCE(s.AddOthVal, 0),"
    " COALESCE(s.DiscVal, 0) + COALESCE(s.LessOthVal, 0),"
    " SUM(COALESCE(d.Qty, 0) * COALESCE(d.Rate, 0) - COALESCE(d.Disc1Val, 0) - COALESCE(d.Disc3Val, 0)"
    "     + COALESCE(d.ExPUnit, 0)) + COALESCE(s.STaxVal, 0) + COALESCE(s.TOTVal, 0) + COALESCE(s.AddOthVal, 0)"
    "     - COALESCE(s.DiscVal, 0) - COALESCE(s.LessOthVal, 0) + COALESCE(s.RoundUp, 0)";

class Raw {
public:
    Raw(const QString& year, const QString& master)
    {
        db_ = Open(year, SQLITE_OPEN_READWRITE);
        ProgramPageCache(db_);
        Exec(db_, "ATTACH '" + master.toStdString() + "' AS m");
        ProgramPageCache(db_, "m");
        general_ = Prepare(
            db_,
            "SELECT s.SPId, s.DocDate, TRIM(COALESCE(s.DocPref, '')) || s.DocNo AS DocNum, COALESCE(a.ActName, ''),"
            + kBillAmounts +
            " FROM SP s JOIN SPDet d ON d.SPId = s.SPId LEFT JOIN m.ActMst a ON a.ActId = s.Act1Id"
            " WHERE s.DocDate >= ? AND s.DocDate <= ? AND s.NewId = 1 AND s.OldId = 1 AND s.DocId = 93"
            " GROUP BY s.SPId ORDER BY s.DocDate, DocNum, s.SPId");
        product_ = Prepare(
            db_,
            "SELECT s.SPId, s.DocDate, TRIM(COALESCE(s.DocPref, '')) || s.DocNo AS DocNum, COALESCE(a.ActName, ''),"
            " d.SrNo, COALESCE(p.PrdName, '') AS Product, COALESCE(d.Qty, 0), COALESCE(d.Qty1, 0), COALESCE(d.Rate, 0),"
            " COALESCE(d.Qty, 0) * COALESCE(d.Rate, 0)"
            " FROM SP s JOIN SPDet d ON d.SPId = s.SPId LEFT JOIN m.ActMst a ON a.ActId = s.Act1Id"
            " LEFT JOIN m.PrdMst p ON p.PrdId = d.PrdId"
            " WHERE s.DocDate >= ? AND s.DocDate <= ? AND s.NewId = 1 AND s.OldId = 1 AND s.DocId = 93 AND d.PrdId = ?"
            " ORDER BY Product, d.PrdId, s.DocDate, DocNum, s.SPId, d.SrNo");
        first_ = Prepare(
            db_,
            "SELECT s.SPId, s.DocDate, s.DocNum, COALESCE(a.ActName, ''),"
            + kBillAmounts +
            " FROM (SELECT SPId, DocDate, TRIM(COALESCE(DocPref, '')) || DocNo AS DocNum, Act1Id, STaxVal, TOTVal,"
            "   AddOthVal, DiscVal, LessOthVal, RoundUp FROM SP"
            "   WHERE DocDate >= ? AND DocDate <= ? AND +NewId = 1 AND OldId = 1 AND DocId = 93"
            "   ORDER BY DocDate, DocNum, SPId LIMIT ?3) s"
            " JOIN SPDet d ON d.SPId = s.SPId LEFT JOIN m.ActMst a ON a.ActId = s.Act1Id"
            " GROUP BY s.SPId ORDER BY s.DocDate, s.DocNum, s.SPId");
    }
    ~Raw()
    {
        sqlite3_finalize(general_);
        sqlite3_finalize(product_);
        sqlite3_finalize(first_);
        sqlite3_close(db_);
    }

    double General() { return Read(general_, 0); }
    double Product(int prdId) { return Read(product_, prdId); }
    double FirstScreen()
    {
        sqlite3_bind_int(first_, 3, bench::kFirstScreenLines);
        return Read(first_, 0);
    }
    // The floor's statement and a bare page of its rows painted once (bench::GlyphPage), the
    // cells after the document's key: the first `lines` bills.
    double FirstPage(int lines = bench::kFirstScreenLines)
    {
        sqlite3_bind_text(first_, 1, "2010-04-01", -1, SQLITE_STATIC);
        sqlite3_bind_text(first_, 2, "2011-03-31", -1, SQLITE_STATIC);
        sqlite3_bind_int(first_, 3, lines);
        return page_.Paint(first_, 1);
    }

private:
    double Read(sqlite3_stmt* st, int prdId)
    {
        sqlite3_bind_text(st, 1, "2010-04-01", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, "2011-03-31", -1, SQLITE_STATIC);
        if (prdId)
            sqlite3_bind_int(st, 3, prdId);
        return ReadAllRows(st);
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* general_ = nullptr;
    sqlite3_stmt* product_ = nullptr;
    sqlite3_stmt* first_ = nullptr;
    bench::GlyphPage page_;
};

// The work rows written by plain SQLite: on its own copy of the work file, the year and the
// master attached, each run under the next key with the previous run's rows deleted in the
// same transaction, committed.
class RawWork {
public:
    RawWork(const QString& work, const QString& year, const QString& master, std::int64_t firstKey) : key_(firstKey)
    {
        db_ = Open(work, SQLITE_OPEN_READWRITE);
        ProgramPageCache(db_);
        Exec(db_, "ATTACH '" + year.toStdString() + "' AS y; ATTACH '" + master.toStdString() + "' AS m");
        ProgramPageCache(db_, "y");
        ProgramPageCache(db_, "m");
        rates_ = Prepare(
            db_,
            "INSERT INTO TmpPurRate (DocDate, DocNo, PrdId, Product, PurRate, FinalRate, RunKey)"
            " SELECT DocDate, DocNo, PrdId, Product, Rate, FIRST_VALUE(Net) OVER"
            "   (PARTITION BY SPId, PrdId ORDER BY SPDetId), ?1 FROM ("
            "  SELECT s.SPId, d.SPDetId, s.DocDate, COALESCE(s.DocPref, '') || ' ' || s.DocNo AS DocNo, d.PrdId, d.Rate,"
            "   CASE WHEN COALESCE(p.PrdSpec, '') = '' THEN p.PrdName ELSE p.PrdName || '   ( ' || p.PrdSpec || ' )' END"
            "   || CASE WHEN s.DocId IN (13, 113, 115) THEN ' Color : ' || COALESCE(d.RgEntNo, '')"
            "      WHEN s.DocId IN (92, 117, 119) THEN ' Batch No.      : ' || COALESCE(d.RgEntNo, '')"
            "       || ' Expiry Date    : ' || COALESCE(d.RgPgNo, '') ELSE '' END AS Product,"
            "   (COALESCE(d.Qty, 0) * COALESCE(d.Rate, 0) - COALESCE(d.Disc1Val, 0) - COALESCE(d.Disc3Val, 0))"
            "   * (1 - COALESCE(s.DiscRate, 0) / 100 + COALESCE(s.STaxRate, 0) / 100 + COALESCE(s.AddOthRate, 0) / 100"
            "      - COALESCE(s.LessOthRate, 0) / 100) / CASE WHEN d.Qty > 0 THEN d.Qty ELSE 1 END AS Net,"
            "   g.rowid AS GrpRow, p.rowid AS PrdRow, d.SrNo"
            "  FROM y.SP s CROSS JOIN y.SPDet d ON d.SPId = s.SPId JOIN m.PrdMst p ON p.PrdId = d.PrdId AND p.NewId = 1"
            "  JOIN m.PrdGrpMst g ON g.PrdGrpId = p.PrdGrpId AND g.NewId = 1"
            "  WHERE s.NewId = 1 AND s.OldId = 1 AND s.DocId IN (1,6,8,13,86,92,107,109,111,113,115,117,119,121,123,"
            "134,150,151,170))"
            " ORDER BY GrpRow, PrdRow, DocDate, SrNo, SPDetId");
        areas_ = Prepare(db_,
                         "INSERT INTO TmpArea (TAreaId, SpId, TmpAreaID) SELECT ?1, SPId, CASE WHEN TRIM(COALESCE(RemvTime, ''))"
                         " <> '' AND TRIM(RemvTime) NOT GLOB '*[^0-9]*' THEN CAST(TRIM(RemvTime) AS INTEGER) ELSE 0 END"
                         " FROM y.SP WHERE NewId = 1 AND OldId = 1 AND DocId = 93");
        dropRates_ = Prepare(db_, "DELETE FROM TmpPurRate WHERE RunKey = ?1");
        dropAreas_ = Prepare(db_, "DELETE FROM TmpArea WHERE TAreaId = ?1");
    }
    ~RawWork()
    {
        for (sqlite3_stmt* st : {rates_, areas_, dropRates_, dropAreas_})
            sqlite3_finalize(st);
        sqlite3_close(db_);
    }
    double Rates() { return Run(rates_, dropRates_); }
    double Areas() { return Run(areas_, dropAreas_); }

private:
    double Run(sqlite3_stmt* fill, sqlite3_stmt* drop)
    {
        Exec(db_, "BEGIN IMMEDIATE");
        sqlite3_bind_int64(drop, 1, key_);
        StepDone(drop);
        ++key_;
        sqlite3_bind_int64(fill, 1, key_);
        StepDone(fill);
        const double rows = double(sqlite3_changes(db_));
        Exec(db_, "COMMIT");
        return rows;
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* rates_ = nullptr;
    sqlite3_stmt* areas_ = nullptr;
    sqlite3_stmt* dropRates_ = nullptr;
    sqlite3_stmt* dropAreas_ = nullptr;
    std::int64_t key_;
};

} // namespace

int main(int argc, char** argv)
{
    sys::KeepFreedMemory();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);   // the layout measures text with the fonts; the preview is a widget
    ui::PaintOnOneThread();   // as the program paints
    QTemporaryDir dir;
    const QString folder = bench::StartBenchYear(dir, kFrom, kTo);
    lib::AppState& s = App::state();
    s.intNewId = 1;
    s.intOldId = 1;
    const auto [small, big] = bench::MakeTwoYears(folder, Masters, Year, "trade-document lines");
    s.cnMaster.Open(s.strMasterPath);

    const trade::Period year{kFrom, kTo};
    auto general = [&](const QString& file) {
        bench::UseYear(file);
        return double(report::Report::Prepare(trade::GeneralRegister(93, year), lib::ReportConnections()).RowCount());
    };
    auto products = [&](const QString& file) {
        bench::UseYear(file);
        double rows = 0;
        for (int p = 1; p <= 5; ++p) {
            trade::ProductWiseChoice c;
            c.docId = 93;
            c.period = year;
            c.productId = p;
            c.product = QStringLiteral("PRODUCT %1").arg(p);
            rows += report::Report::Prepare(trade::ProductWiseRegister(c), lib::ReportConnections()).RowCount();
        }
        return rows;
    };
    Raw rawSmall(small, s.strMasterPath), rawBig(big, s.strMasterPath);
    bench::CopyTemplate(folder, QStringLiteral("DataWork.mdb"), folder + QStringLiteral("/DataWorkP.mdb"));
    bench::CopyTemplate(folder, QStringLiteral("DataWork.mdb"), folder + QStringLiteral("/DataWorkR.mdb"));
    s.cnDataWork.Open(folder + QStringLiteral("/DataWorkP.mdb"));
    RawWork rawWorkSmall(folder + QStringLiteral("/DataWorkR.mdb"), small, s.strMasterPath, 0);
    RawWork rawWorkBig(folder + QStringLiteral("/DataWorkR.mdb"), big, s.strMasterPath, 1000000);
    s.strBatchCap = QStringLiteral("Batch No.     ");
    s.strExpCap = QStringLiteral("Expiry Date   ");
    std::int64_t rateKey = 0, areaKey = 0;
    auto rates = [&](const QString& file) {
        bench::UseYear(file);
        const std::vector<trade::PurRateRow> rows = trade::PurRateRows();
        rateKey = trade::WritePurRateRun(s.cnDataWork, rateKey, rows);
        return double(rows.size());
    };
    auto areas = [&](const QString& file) {
        bench::UseYear(file);
        areaKey = trade::WriteAreaRun(s.cnDataWork, 93, areaKey);
        return s.cnDataWork.OpenRecordset(QStringLiteral("select count(*) from TmpArea where TAreaId = ?"),
                                          {qint64(areaKey)})[0]
            .toDouble();
    };

    // The criteria window of the sales general register, opened once as the menu opens it
    // (document type 93) and filled as the clerk fills it (the year).
    reports::RegisterForms(shell::FormRegistry::global());
    auto* registerWindow = qobject_cast<trade::RptPhDtwse*>(shell::FormRegistry::global().Open(
        shell::OpenRequest(QStringLiteral("RptPhDtwse")).member("intDocId", 93)));
    registerWindow->DTPFrDt->setDate(kFrom);
    registerWindow->DTPToDt->setDate(kTo);
    bench::SideBySide table(bench::Clock::Cpu);
    bench::ShownPreview shown;   // the first screen's preview, closed after the timing
    for (const auto& [label, file, raw] : {std::tuple{"100k", small, &rawSmall}, std::tuple{"1M", big, &rawBig}}) {
        if (bench::CheckRun() && std::string(label) == "1M")
            continue;
        const QString y = file;
        Raw* r = raw;
        table.Add(std::string("sales general register, ") + label, [&general, y] { return general(y); },
                  [r] { return r->General(); });
        table.Add(std::string("first screen, sales general register, ") + label,
                  [y, &year, &shown] {
                      bench::UseYear(y);
                      return bench::PreviewFirstScreen(trade::GeneralRegister(93, year),
                                                       lib::ReportConnections(), &shown);
                  },
                  [r] { return r->FirstScreen(); });
        table.AfterEachCall([&shown] { shown.Close(); });
        table.Add(std::string("first screen and its page, sales general register, ") + label,
                  [y, &year, &shown] {
                      bench::UseYear(y);
                      return bench::PreviewFirstScreen(trade::GeneralRegister(93, year),
                                                       lib::ReportConnections(), &shown);
                  },
                  [r] { return r->FirstPage(); });
        table.AfterEachCall([&shown] { shown.Close(); });
        // The floor draws as many bills as the window's first screen shows (learnt from one
        // first screen, untimed, before the pairs run).
        bench::UseYear(y);
        const int shownLines = int(bench::CriteriaFirstScreen(*registerWindow, bench::LaidLines));
        bench::ClosePreview(*registerWindow);
        // The year opened before each run, untimed, as the clerk has it open before Ok.
        table.Add(std::string("window first screen and its page, sales general register, ") + label,
                  [registerWindow] { return bench::CriteriaFirstScreen(*registerWindow, bench::LaidLines); },
                  [r, shownLines] { return r->FirstPage(shownLines); }, 0, [y] { bench::UseYear(y); });
        table.AfterEachCall([registerWindow] { bench::ClosePreview(*registerWindow); });
        table.Add(std::string("product-wise, five busiest, ") + label, [&products, y] { return products(y); },
                  [r] {
                      double rows = 0;
                      for (int p = 1; p <= 5; ++p)
                          rows += r->Product(p);
                      return rows;
                  });
    }
    for (const auto& [label, file, raw] :
         {std::tuple{"100k", small, &rawWorkSmall}, std::tuple{"1M", big, &rawWorkBig}}) {
        if (bench::CheckRun() && std::string(label) == "1M")
            continue;
        const QString y = file;
        RawWork* r = raw;
        table.Add(std::string("purchase-rate history, ") + label, [&rates, y] { return rates(y); },
                  [r] { return r->Rates(); });
        table.Add(std::string("short area-wise fill, ") + label, [&areas, y] { return areas(y); },
                  [r] { return r->Areas(); });
    }
    const auto medians = table.Run(argc, argv);
    if (bench::CheckRun())
        return 0;
    for (const char* what : {"sales general register, ", "first screen, sales general register, ",
                             "first screen and its page, sales general register, ",
                             "window first screen and its page, sales general register, ",
                             "product-wise, five busiest, ", "purchase-rate history, ", "short area-wise fill, "}) {
        const bench::Medians a = medians.at(std::string(what) + "100k"), b = medians.at(std::string(what) + "1M");
        std::printf("%sgrowth 100k -> 1M: layer %.2f, raw %.2f; layer/raw at 1M %.2f\n", what, b.layer / a.layer,
                    b.raw / a.raw, b.ratio);
    }
    s.CloseAll();
    return 0;
}
