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
// Raw SQLite is the floor of the same work: one statement,
//   SELECT S.SPId, S.DocId, S.DocDate, S.DocPref, S.DocNo, S.Act1Id, S.Act2Id, S.TOTVal,
//   S.AddOthVal, S.DiscVal, S.LessOthVal, S.RoundUp, D.PrdExt5, D.Qty, D.Rate, D.Disc1Val,
//   D.Disc3Val, D.Disc2Rate, D.Disc2Val, D.ExRate, D.ExPUnit FROM SP S JOIN SPDet D ON
//   D.SPId = S.SPId WHERE S.DocDate >= ? AND S.DocDate <= ? AND S.DocId IN (<the class>)
//   AND S.NewId = 1 AND S.OldId = 1 ORDER BY S.DocDate, S.SPId, D.SPDetId
// (SP along its DocDate index, each document's lines along SPDet's SPId index: nothing sorted,
// each header read with its lines), each document's buckets summed in C as its lines go by,
// each party read once from the attached master, and the row's 28 cells formatted; for the
// workbook the same cells written through libxlsxwriter as they come (amounts number cells of
// two decimals, dates date cells, the titles, headings and widths). GROUP BY SPId with a CASE
// sum per bucket took twice as long (a CASE per bucket per line, the groups sorted by date).
// The workbook's time is mostly the writer's own (compressing the sheet, printing each
// number), the same on both sides. Both sides read the year on the program's page cache: the
// VAT report reads on the year connection. CPU time, both sides warm. The result compared is
// the number of documents (the workbook: whether it was written).
#include "BenchFolder.h"
#include "RawSqlite.h"
#include "SideBySide.h"

#include "lib/AppState.h"
#include "lib/DocIdLists.h"
#include "lib/LibFun01.h"
#include "platform/report/PrintDialogs.h"
#include "platform/sys/Allocator.h"
#include "reports/vat/VatComputation.h"
#include "reports/vat/VatWindows.h"
#include "reports/vat/VatWorkbooks.h"
#include "platform/ui/PaintThreads.h"

#include <QApplication>
#include <QDate>
#include <QDateEdit>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sqlite3.h>
#include <string>
#include <unordered_map>
#include <vector>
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

// Two decimals of an amount, rounded half away from zero, into `out`; its length.
int Amount(double v, char* out)
{
    const long long units = std::llround(std::fabs(v) * 100);
    char digits[24];
    const int n = int(std::to_chars(digits, digits + sizeof digits, units).ptr - digits);
    int o = 0;
    if (v < 0 && units != 0)
        out[o++] = '-';
    for (int i = 0; i < n - 2; ++i)
        out[o++] = digits[i];
    if (n <= 2)
        out[o++] = '0';
    out[o++] = '.';
    for (int i = n - 2; i < n; ++i)
        out[o++] = i < 0 ? '0' : digits[i];
    out[o] = 0;
    return o;
}

// The standard computation on raw SQLite (the statement above): each document's row of 28
// cells (date, number, party, LST and CST numbers, 23 amounts) kept as texts for the list, or
// written to the sheet as the program's workbook holds them.
class Raw {
public:
    static constexpr int kAmounts = 23, kCells = 5 + kAmounts;

    Raw(const QString& year, const QString& master)
    {
        db_ = Open(year, SQLITE_OPEN_READWRITE);
        ProgramPageCache(db_);
        Exec(db_, "ATTACH '" + master.toStdString() + "' AS m");
        ProgramPageCache(db_, "m");
        st_ = Prepare(db_, std::string("SELECT S.SPId, S.DocId, S.DocDate, S.DocPref, S.DocNo, S.Act1Id, S.Act2Id, "
                                       "S.TOTVal, S.AddOthVal, S.DiscVal, S.LessOthVal, S.RoundUp, D.PrdExt5, D.Qty, "
                                       "D.Rate, D.Disc1Val, D.Disc3Val, D.Disc2Rate, D.Disc2Val, D.ExRate, D.ExPUnit "
                                       "FROM SP S JOIN SPDet D ON D.SPId = S.SPId WHERE S.DocDate >= ? AND "
                                       "S.DocDate <= ? AND S.DocId IN (") +
                               lib::kVatSalDocIds +
                               ") AND S.NewId = 1 AND S.OldId = 1 ORDER BY S.DocDate, S.SPId, D.SPDetId");
        party_ = Prepare(db_, "SELECT a.ActName, d.BSTNo, d.CSTNo FROM m.ActMst a LEFT JOIN m.ActDet d ON "
                              "d.ActId = a.ActId WHERE a.ActId = ?");
    }
    ~Raw()
    {
        sqlite3_finalize(st_);
        sqlite3_finalize(party_);
        sqlite3_close(db_);
    }

    // Every document's row of cells; with a sheet, written there from row 10 on.
    double Rows(lxw_worksheet* sheet = nullptr, lxw_format* amount = nullptr, lxw_format* date = nullptr)
    {
        cells_.clear();
        ended_.clear();
        widths_.fill(0);
        sqlite3_bind_text(st_, 1, "2010-04-01", -1, SQLITE_STATIC);
        sqlite3_bind_text(st_, 2, "2011-03-31", -1, SQLITE_STATIC);
        std::int64_t spId = 0;
        double docs = 0;
        Doc d;
        while (sqlite3_step(st_) == SQLITE_ROW) {
            if (sqlite3_column_int64(st_, 0) != spId) {
                if (spId)
                    Ended(d, docs++, sheet);
                spId = sqlite3_column_int64(st_, 0);
                d = Doc();
                const int docId = sqlite3_column_int(st_, 1);
                d.stdSales = docId == 7;
                std::memcpy(d.date, sqlite3_column_text(st_, 2), 10);
                const char* pref = reinterpret_cast<const char*>(sqlite3_column_text(st_, 3));
                d.no = std::string(pref ? pref : "") + reinterpret_cast<const char*>(sqlite3_column_text(st_, 4));
                d.party = sqlite3_column_int(st_, docId == 1 ? 6 : 5);
                d.a[19] = sqlite3_column_double(st_, 7) + sqlite3_column_double(st_, 8);
                d.a[20] = sqlite3_column_double(st_, 9) + sqlite3_column_double(st_, 10);
                d.a[21] = sqlite3_column_double(st_, 11);
            }
            const unsigned char* type = sqlite3_column_text(st_, 12);
            const double basis = sqlite3_column_double(st_, 13) * sqlite3_column_double(st_, 14) -
                                 sqlite3_column_double(st_, 15) - sqlite3_column_double(st_, 16);
            const double rate = sqlite3_column_double(st_, d.stdSales ? 17 : 19);
            const double tax = sqlite3_column_double(st_, d.stdSales ? 18 : 20);
            double* a = d.a.data();
            if (type && *type == '1') {
                if (rate == 0) {
                    a[8] += basis;
                } else {
                    const int b = rate == 4 ? 9 : rate == 5 ? 11 : rate == 12.5 ? 13 : 15;
                    a[b] += basis;
                    a[b + 1] += tax;
                }
            } else if (type && *type == '2') {
                a[17] += basis;
                if (rate != 0)
                    a[18] += tax;
            } else {
                a[8] += basis;
            }
        }
        if (spId)
            Ended(d, docs++, sheet);
        sqlite3_reset(st_);
        // The sheet's rows go in after the read: writing them between the engine's steps
        // takes longer (the two work on memory far apart).
        for (size_t i = 0; i < ended_.size(); ++i)
            Row(ended_[i], std::uint32_t(9 + i), sheet, amount, date);
        return docs;
    }

    double Workbook(const std::string& file)
    {
        lxw_workbook* book = workbook_new(file.c_str());
        lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
        lxw_format* amount = workbook_add_format(book);
        format_set_num_format(amount, "0.00");
        lxw_format* date = workbook_add_format(book);
        format_set_num_format(date, "dd-mmm-yyyy");
        for (int r = 0; r < 6; ++r)
            worksheet_write_string(sheet, lxw_row_t(r), 2, "title", nullptr);
        for (int c = 0; c < kCells; ++c) {
            worksheet_write_string(sheet, 7, lxw_col_t(c), "heading", nullptr);
            worksheet_write_string(sheet, 8, lxw_col_t(c), "sub", nullptr);
        }
        const double docs = Rows(sheet, amount, date);
        for (int c = 0; c < kCells; ++c)
            worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), widths_[size_t(c)] + 2, nullptr);
        return workbook_close(book) == LXW_NO_ERROR && docs > 0 ? 1 : 0;
    }

private:
    struct Doc {
        bool stdSales = false;
        char date[10]{};
        std::string no;
        int party = 0;
        std::array<double, kAmounts> a{};   // the buckets, additions, deductions, round-off, net
    };
    struct Party {
        std::string name, lst, cst;
    };

    const Party& PartyOf(int actId)
    {
        auto it = parties_.find(actId);
        if (it != parties_.end())
            return it->second;
        Party p;
        sqlite3_bind_int(party_, 1, actId);
        if (sqlite3_step(party_) == SQLITE_ROW) {
            const auto text = [this](int c) {
                const unsigned char* t = sqlite3_column_text(party_, c);
                return std::string(t ? reinterpret_cast<const char*>(t) : "");
            };
            p = {text(0), text(1), text(2)};
        }
        sqlite3_reset(party_);
        return parties_.emplace(actId, std::move(p)).first->second;
    }

    // A document read whole: its row kept for the sheet, or made at once for the list.
    void Ended(Doc& d, double docs, lxw_worksheet* sheet)
    {
        if (sheet)
            ended_.push_back(std::move(d));
        else
            Row(d, std::uint32_t(9 + docs), nullptr, nullptr, nullptr);
    }

    void Cell(std::uint32_t row, int c, std::string text, lxw_worksheet* sheet)
    {
        widths_[size_t(c)] = std::max(widths_[size_t(c)], int(text.size()));
        if (sheet)
            worksheet_write_string(sheet, row, lxw_col_t(c), text.c_str(), nullptr);
        else
            cells_.push_back(std::move(text));
    }

    // The document's row: its texts, then its amounts (the net of the buckets and header).
    void Row(Doc& d, std::uint32_t row, lxw_worksheet* sheet, lxw_format* amount, lxw_format* date)
    {
        double* a = d.a.data();
        a[22] = a[19] + a[21] + a[8] + a[9] + a[11] + a[13] + a[15] + a[10] + a[12] + a[14] + a[16] + a[17] + a[18] -
                a[20];
        static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        const int y = std::atoi(d.date), m = std::atoi(d.date + 5), day = std::atoi(d.date + 8);
        char text[32];
        std::snprintf(text, sizeof text, "%02d-%s-%04d", day, months[m - 1], y);
        if (sheet) {
            lxw_datetime dt{y, m, day, 0, 0, 0};
            worksheet_write_datetime(sheet, row, 0, &dt, date);
            widths_[0] = std::max(widths_[0], 11);
        } else {
            Cell(row, 0, text, sheet);
        }
        const Party& p = PartyOf(d.party);
        Cell(row, 1, d.no, sheet);
        Cell(row, 2, p.name, sheet);
        Cell(row, 3, p.lst, sheet);
        Cell(row, 4, p.cst, sheet);
        for (int k = 0; k < kAmounts; ++k) {
            const int n = Amount(a[k], text);
            widths_[size_t(5 + k)] = std::max(widths_[size_t(5 + k)], n);
            if (sheet)
                worksheet_write_number(sheet, row, lxw_col_t(5 + k), double(std::llround(std::fabs(a[k]) * 100)) /
                                                                        (a[k] < 0 ? -100 : 100), amount);
            else
                cells_.emplace_back(text, size_t(n));
        }
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* st_ = nullptr;
    sqlite3_stmt* party_ = nullptr;
    std::unordered_map<int, Party> parties_;
    std::vector<std::string> cells_;
    std::vector<Doc> ended_;
    std::array<int, kCells> widths_{};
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
    ui::PaintOnOneThread();   // as the program paints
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
