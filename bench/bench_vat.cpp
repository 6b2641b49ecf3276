// The VAT computation beside raw SQLite doing the same work, on a year of 100,000 and one of
// 1,000,000 trade-document lines in 20,000 and 200,000 documents of 5 lines: the standard
// computation of the year's "Sales All" (every document's buckets, party and cells, as the
// standard window lists them) and the standard workbook of the same written to a file.
//
// The shop: 2,000 products and 200 parties; wholesale bills (45 %), retail bills (20 %),
// purchases (30 %) and sales returns (5 %), with their footers. Lines are taxed as a chemist's
// are: VAT 5 % and 12.5 % most, some 4 %, 0 % and 13.5 %, a few CST 2 % lines, footer-tax bills
// (type "0") and a few untaxed lines.
//
// Raw SQLite sums the same buckets with GROUP BY SPId over the same join, the parties joined
// from the attached master, and reads every row; for the workbook it also writes the same
// cells through libxlsxwriter. CPU time, both sides warm, the program's page cache on both.
// The result compared is the number of documents (the workbook: whether it was written).
#include "BenchFolder.h"
#include "RawSqlite.h"
#include "SideBySide.h"

#include "lib/AppState.h"
#include "lib/LibFun01.h"
#include "platform/report/PrintDialogs.h"
#include "platform/sys/Allocator.h"
#include "reports/vat/VatComputation.h"
#include "reports/vat/VatWindows.h"
#include "reports/vat/VatWorkbooks.h"

#include <QApplication>
#include <QDate>
#include <QDateEdit>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <cstdio>
#include <random>
#include <sqlite3.h>
#include <string>
#include <xlsxwriter.h>

namespace {

using namespace bench;

constexpr int kProducts = 2000, kParties = 200, kFirstParty = 31, kLines = 5;
const QDate kFrom(2010, 4, 1), kTo(2011, 3, 31);

// Binds and steps one insert (int, double or text values in order).
void Bind(sqlite3_stmt* st, int i, int v) { sqlite3_bind_int(st, i, v); }
void Bind(sqlite3_stmt* st, int i, double v) { sqlite3_bind_double(st, i, v); }
void Bind(sqlite3_stmt* st, int i, const std::string& v)
{
    sqlite3_bind_text(st, i, v.c_str(), int(v.size()), SQLITE_TRANSIENT);
}

template <typename... V>
void Insert(sqlite3_stmt* st, const V&... values)
{
    int i = 0;
    (Bind(st, ++i, values), ...);
    StepDone(st);
}

void Masters(const QString& master)
{
    sqlite3* db = Open(master);
    Exec(db, "BEGIN");
    sqlite3_stmt* act = Prepare(db, "insert into ActMst (ActId, NewId, ActName, ActGrpId) values (?, 1, ?, 4)");
    sqlite3_stmt* det = Prepare(db, "insert into ActDet (ActId, BSTNo, CSTNo) values (?, ?, ?)");
    for (int id = kFirstParty; id < kFirstParty + kParties; ++id) {
        sqlite3_bind_int(act, 1, id);
        sqlite3_bind_text(act, 2, ("PARTY " + std::to_string(id)).c_str(), -1, SQLITE_TRANSIENT);
        StepDone(act);
        if (id % 2 == 0) {
            sqlite3_bind_int(det, 1, id);
            sqlite3_bind_text(det, 2, ("L-" + std::to_string(id)).c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(det, 3, ("C-" + std::to_string(id)).c_str(), -1, SQLITE_TRANSIENT);
            StepDone(det);
        }
    }
    sqlite3_finalize(act);
    sqlite3_finalize(det);
    Exec(db, "COMMIT");
    sqlite3_close(db);
}

void Year(const QString& year, int lines)
{
    sqlite3* db = Open(year);
    Exec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN");
    const auto indexes = DropIndexes(db, "'SP', 'SPDet'");
    sqlite3_stmt* sp = Prepare(db, "insert into SP (SPId, DocPref, DocNo, NewId, OldId, LocId, DocId, DocDate, Act1Id, "
                                   "DiscVal, AddOthVal, LessOthVal, TOTVal, RoundUp, STaxRate, UpStk) values "
                                   "(?, ?, ?, 1, 1, 1, ?, ?, ?, ?, ?, ?, 0, ?, 0, '1')");
    sqlite3_stmt* det = Prepare(db, "insert into SPDet (SPDetId, SPId, SrNo, PrdId, Qty, Rate, Disc1Val, Disc3Val, "
                                    "Disc2Rate, Disc2Val, ExRate, ExPUnit, PrdExt5) values (?, ?, ?, ?, ?, ?, ?, ?, 4.5, ?, ?, ?, ?)");
    std::mt19937 rnd(20100401);
    std::uniform_int_distribution<int> percent(0, 99), product(1, kProducts),
        party(kFirstParty, kFirstParty + kParties - 1), qty(1, 20), rate(5, 500);
    const int docs = lines / kLines;
    const int days = int(kFrom.daysTo(kTo)) + 1;
    int line = 0;
    for (int d = 1; d <= docs; ++d) {
        const std::string date = kFrom.addDays(std::int64_t(d - 1) * days / docs).toString(Qt::ISODate).toStdString();
        const int kind = percent(rnd);
        const int docId = kind < 45 ? 93 : kind < 65 ? 210 : kind < 95 ? 92 : 96;
        const bool footerTax = percent(rnd) < 3;
        Insert(sp, d, std::string(docId == 93 ? "S" : docId == 210 ? "R" : docId == 92 ? "P" : "SR"), d, docId, date,
               party(rnd), 2.5, 1.5, 0.75, 0.25);
        for (int sr = 1; sr <= kLines; ++sr) {
            const int p = percent(rnd);
            const char* type = footerTax ? "0" : p < 2 ? "" : p < 6 ? "2" : "1";
            const double r = *type == '2' ? 2 : p < 46 ? 5 : p < 81 ? 12.5 : p < 89 ? 4 : p < 94 ? 0 : 13.5;
            const double q = qty(rnd), price = rate(rnd);
            const double basis = q * price - q * price * 0.02;
            Insert(det, ++line, d, sr, product(rnd), q, price, q * price * 0.02, 0.0, price * 0.8, r,
                   basis * r / 100, std::string(type));
        }
    }
    sqlite3_finalize(sp);
    sqlite3_finalize(det);
    CreateIndexes(db, indexes);
    Exec(db, "COMMIT; ANALYZE");
    sqlite3_close(db);
}

// The standard buckets of every document with GROUP BY SPId, the party from the master.
class Raw {
public:
    Raw(const QString& year, const QString& master)
    {
        db_ = Open(year, SQLITE_OPEN_READWRITE);
        ProgramPageCache(db_);
        Exec(db_, "ATTACH '" + master.toStdString() + "' AS m");
        ProgramPageCache(db_, "m");
        st_ = Prepare(
            db_,
            "SELECT g.DocDate, TRIM(COALESCE(g.DocPref, '') || g.DocNo), COALESCE(a.ActName, ''),"
            " COALESCE(ad.BSTNo, ''), COALESCE(ad.CSTNo, ''), g.v0, g.b4, g.t4, g.b5, g.t5, g.b12, g.t12, g.bo, g.tob,"
            " g.bc, g.tc, g.ad, g.le, g.ro,"
            " g.ad + g.ro + g.v0 + g.b4 + g.t4 + g.b5 + g.t5 + g.b12 + g.t12 + g.bo + g.tob + g.bc + g.tc - g.le"
            " FROM (SELECT SPId, DocDate, DocPref, DocNo, Act, ad, le, ro,"
            "  SUM(CASE WHEN t = '1' AND r = 0 THEN b WHEN t NOT IN ('1', '2') THEN b ELSE 0 END) v0,"
            "  SUM(CASE WHEN t = '1' AND r = 4 THEN b ELSE 0 END) b4, SUM(CASE WHEN t = '1' AND r = 4 THEN v ELSE 0 END) t4,"
            "  SUM(CASE WHEN t = '1' AND r = 5 THEN b ELSE 0 END) b5, SUM(CASE WHEN t = '1' AND r = 5 THEN v ELSE 0 END) t5,"
            "  SUM(CASE WHEN t = '1' AND r = 12.5 THEN b ELSE 0 END) b12,"
            "  SUM(CASE WHEN t = '1' AND r = 12.5 THEN v ELSE 0 END) t12,"
            "  SUM(CASE WHEN t = '1' AND r NOT IN (0, 4, 5, 12.5) THEN b ELSE 0 END) bo,"
            "  SUM(CASE WHEN t = '1' AND r NOT IN (0, 4, 5, 12.5) THEN v ELSE 0 END) tob,"
            "  SUM(CASE WHEN t = '2' THEN b ELSE 0 END) bc, SUM(CASE WHEN t = '2' AND r <> 0 THEN v ELSE 0 END) tc"
            "  FROM (SELECT s.SPId, s.DocDate, s.DocPref, s.DocNo, CASE WHEN s.DocId = 1 THEN s.Act2Id ELSE s.Act1Id END Act,"
            "   COALESCE(s.TOTVal, 0) + COALESCE(s.AddOthVal, 0) ad, COALESCE(s.DiscVal, 0) + COALESCE(s.LessOthVal, 0) le,"
            "   COALESCE(s.RoundUp, 0) ro, SUBSTR(COALESCE(d.PrdExt5, ''), 1, 1) t,"
            "   COALESCE(CASE WHEN s.DocId = 7 THEN d.Disc2Rate ELSE d.ExRate END, 0) r,"
            "   COALESCE(CASE WHEN s.DocId = 7 THEN d.Disc2Val ELSE d.ExPUnit END, 0) v,"
            "   COALESCE(d.Qty, 0) * COALESCE(d.Rate, 0) - COALESCE(d.Disc1Val, 0) - COALESCE(d.Disc3Val, 0) b"
            "   FROM SP s JOIN SPDet d ON d.SPId = s.SPId WHERE s.DocDate >= ? AND s.DocDate <= ? AND s.DocId IN ("
            "2,5,7,14,87,93,108,110,112,114,116,118,120,122,124,135,141,146,148,162,163,165,186,210,224)"
            "   AND s.NewId = 1 AND s.OldId = 1)"
            "  GROUP BY SPId) g LEFT JOIN m.ActMst a ON a.ActId = g.Act LEFT JOIN m.ActDet ad ON ad.ActId = g.Act"
            " ORDER BY g.DocDate, g.SPId");
    }
    ~Raw()
    {
        sqlite3_finalize(st_);
        sqlite3_close(db_);
    }

    // Every row read; with a sheet, its cells written there as the workbook's rows.
    double Rows(lxw_worksheet* sheet = nullptr)
    {
        sqlite3_bind_text(st_, 1, "2010-04-01", -1, SQLITE_STATIC);
        sqlite3_bind_text(st_, 2, "2011-03-31", -1, SQLITE_STATIC);
        double rows = 0;
        volatile double sink = 0;
        char buf[64];
        while (sqlite3_step(st_) == SQLITE_ROW) {
            const int n = sqlite3_column_count(st_);
            for (int c = 0; c < n; ++c) {
                if (sqlite3_column_type(st_, c) == SQLITE_TEXT || c < 5) {
                    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st_, c));
                    sink = sink + double(sqlite3_column_bytes(st_, c));
                    if (sheet)
                        worksheet_write_string(sheet, lxw_row_t(9 + rows), lxw_col_t(c), text ? text : "", nullptr);
                } else {
                    std::snprintf(buf, sizeof buf, "%.2f", sqlite3_column_double(st_, c));
                    sink = sink + double(buf[0]);
                    if (sheet)
                        worksheet_write_string(sheet, lxw_row_t(9 + rows), lxw_col_t(c), buf, nullptr);
                }
            }
            ++rows;
        }
        sqlite3_reset(st_);
        return rows;
    }

    double Workbook(const std::string& file)
    {
        lxw_workbook* book = workbook_new(file.c_str());
        lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
        for (int r = 0; r < 6; ++r)
            worksheet_write_string(sheet, lxw_row_t(r), 2, "title", nullptr);
        Rows(sheet);
        return workbook_close(book) == LXW_NO_ERROR ? 1 : 0;
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* st_ = nullptr;
};

// The save choice of the program's workbook: a file of the temporary folder.
class SaveTo : public report::PrintDialogs {
public:
    explicit SaveTo(QString file) : file_(std::move(file)) { report::SetPrintDialogs(this); }
    bool ChoosePrinter(QPrinter&, QWidget*) override { return false; }
    QString ChoosePdfFile(const QString&, QWidget*) override { return {}; }
    QString ChooseSaveFile(const QString&, const QString&, const QString&, QWidget*) override { return file_; }

private:
    QString file_;
};

} // namespace

int main(int argc, char** argv)
{
    sys::KeepFreedMemory();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString folder = bench::StartBenchYear(dir, kFrom, kTo);
    lib::AppState& s = App::state();
    const auto [small, big] =
        bench::MakeTwoYears(folder, Masters, Year, "trade-document lines in 20,000 and 200,000 documents");
    s.cnMaster.Open(s.strMasterPath);
    vat::TaxFlags all;
    all.v.fill(1);
    for (const QString& y : {small, big}) {
        bench::UseYear(y);
        vat::SaveTaxDetails(s.cnYear, all);
    }

    const vat::Criteria sales{vat::kSalesAll, kFrom, kTo, -1};
    auto standard = [&](const QString& file) {
        bench::UseYear(file);
        return double(vat::RunStd(s.cnYear, s.cnMaster, sales, all).rows.size());
    };
    SaveTo saveTo(dir.filePath(QStringLiteral("program.xlsx")));
    vat::rptTaxReportNew form;
    form.Form_Load();
    form.DTPFrDt->setDate(kFrom);
    form.DTPToDt->setDate(kTo);
    form.intTaxOpt = vat::kSalesAll;
    auto workbook = [&](const QString& file) {
        bench::UseYear(file);
        return vat::ExlPrint(form).isEmpty() ? 0.0 : 1.0;
    };
    Raw rawSmall(small, s.strMasterPath), rawBig(big, s.strMasterPath);
    const std::string rawBook = dir.filePath(QStringLiteral("raw.xlsx")).toStdString();

    bench::SideBySide table(bench::Clock::Cpu);
    for (const auto& [label, file, raw] : {std::tuple{"100k", small, &rawSmall}, std::tuple{"1M", big, &rawBig}}) {
        if (bench::CheckRun() && std::string(label) == "1M")
            continue;
        const QString y = file;
        Raw* r = raw;
        table.Add(std::string("standard Sales All, ") + label, [&standard, y] { return standard(y); },
                  [r] { return r->Rows(); });
        table.Add(std::string("standard workbook, ") + label, [&workbook, y] { return workbook(y); },
                  [r, rawBook] { return r->Workbook(rawBook); });
    }
    const auto medians = table.Run(argc, argv);
    if (bench::CheckRun())
        return 0;
    for (const char* what : {"standard Sales All, ", "standard workbook, "}) {
        const bench::Medians a = medians.at(std::string(what) + "100k"), b = medians.at(std::string(what) + "1M");
        std::printf("%sgrowth 100k -> 1M: layer %.2f, raw %.2f; layer/raw at 1M %.2f\n", what, b.layer / a.layer,
                    b.raw / a.raw, b.ratio);
    }
    s.CloseAll();
    return 0;
}
