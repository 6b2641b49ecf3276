// The tax registers beside raw SQLite doing the same work:
//  - the bill-wise sales register of a year written to a text file (the report with its
//    "Summary" subreport), on a year of 10,000 and one of 100,000 documents of 10 lines;
//  - the reverse tax calculation of the year for 10,000 products: each product's latest tax
//    definition (the product's own, else its sub group's, else its main group's) written into
//    TempTax under a new run key in place of the previous run, committed.
//
// The shop: 10,000 products in 200 sub groups under 20 main groups, 200 parties, 3 cost
// centres. Documents spread over the year's days: wholesale bills (93) 60 %, retail bills (210)
// 25 %, purchases (92) 15 %; a bill's lines are drawn with a skew, the busiest 1 % of the
// products taking a fifth of them. Tax definitions: 0-3 dated rows per product, 2-4 per sub
// group and per main group, some dated after the year's first day or with a rate of 0, so each
// level gives the definition of a part of the products.
//
// Raw SQLite runs the register's bills (SP joined to its lines and grouped by the bill, both
// sums from one read of the lines, where the report's two subqueries read each bill's lines
// twice) and its summary's grouped join with the same filter on the year with the master
// attached, and writes a line per row, the summary's group and grand
// totals, into a text file of its own; the lines of both files that carry a document or a
// summary row are compared first (as words, the program's being laid out in columns). For the
// reverse calculation it runs one INSERT ... SELECT choosing each product's latest definition
// at the three levels, the previous run's rows deleted in the same transaction. CPU time, both
// sides warm, the program's page cache on both.
//
// The first screen of the bill-wise sales register, as Ok to "Screen" shows it: the report
// prepared on the report connection, its preview made and its first page drawn (the summary
// subreport is read once the register's own rows are, behind the first screen). Raw SQLite, the floor: the register's first 40 bills by the bills'
// statement above with LIMIT 40, read in date order through SP's DocDate index (+s.NewId keeps
// the document-number index out of the choice; sorted by type and key within a day), their
// sums over their own lines through SPDet's SPId index, nothing written. Compared: the first
// page's lines, at most 40.
#include "BenchFolder.h"
#include "FirstScreen.h"
#include "RawSqlite.h"
#include "SideBySide.h"

#include "lib/AppState.h"
#include "lib/DocIds.h"
#include "lib/ReportConnections.h"
#include "lib/RunKeys.h"
#include "platform/db/CrossFileTransaction.h"
#include "platform/report/Report.h"
#include "platform/sys/Allocator.h"
#include "reports/taxreg/TaxRegisters.h"
#include "platform/ui/PaintThreads.h"

#include <QDate>
#include <QFile>
#include <QApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <random>
#include <sqlite3.h>
#include <string>

namespace {

using namespace bench;

constexpr int kProducts = 10000, kSubGroups = 200, kMainGroups = 20, kParties = 200, kFirstParty = 31, kCosts = 3,
              kLines = 10, kBusy = kProducts / 100, kFirstCost = 100;
constexpr int kSalesAct = 2, kPurchaseAct = 3;
const QDate kFrom(2010, 4, 1), kTo(2011, 3, 31);

void Masters(const QString& master)
{
    sqlite3* db = Open(master);
    Exec(db, "BEGIN");
    std::mt19937 rnd(1);
    sqlite3_stmt* mn = Prepare(db, "insert into PrdGrpMn (PrdGrpMnId, NewId, PrdGrpMnName) values (?, 1, ?)");
    for (int g = 1; g <= kMainGroups; ++g) {
        sqlite3_bind_int(mn, 1, g);
        sqlite3_bind_text(mn, 2, ("MAIN " + std::to_string(g)).c_str(), -1, SQLITE_TRANSIENT);
        StepDone(mn);
    }
    sqlite3_stmt* sub = Prepare(db, "insert into PrdGrpMst (PrdGrpId, NewId, PrdGrpMnId, PrdGrpName) values (?, 1, ?, ?)");
    for (int g = 1; g <= kSubGroups; ++g) {
        BindInts(sub, {g, (g - 1) % kMainGroups + 1});
        sqlite3_bind_text(sub, 3, ("SUB " + std::to_string(g)).c_str(), -1, SQLITE_TRANSIENT);
        StepDone(sub);
    }
    sqlite3_stmt* prd =
        Prepare(db, "insert into PrdMst (PrdId, NewId, PrdName, PrdCode, PrdGrpId, PrdUnit1Id) values (?, 1, ?, ?, ?, 1)");
    for (int p = 1; p <= kProducts; ++p) {
        sqlite3_bind_int(prd, 1, p);
        sqlite3_bind_text(prd, 2, ("PRODUCT " + std::to_string(p)).c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(prd, 3, ("P" + std::to_string(p)).c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(prd, 4, (p - 1) % kSubGroups + 1);
        StepDone(prd);
    }
    // Party names without blanks, so a register line splits into its cells by blanks.
    sqlite3_stmt* act = Prepare(db, "insert into ActMst (ActId, NewId, ActName, ActGrpId) values (?, 1, ?, ?)");
    for (int id = kFirstParty; id < kFirstParty + kParties; ++id) {
        BindInts(act, {id});
        sqlite3_bind_text(act, 2, ("PARTY-" + std::to_string(id)).c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(act, 3, id % 5 == 0 ? 5 : 4);
        StepDone(act);
    }
    sqlite3_stmt* cost = Prepare(db, "insert into CostMst (CostId, NewId, CostName) values (?, 1, ?)");
    for (int c = 1; c <= kCosts; ++c) {
        sqlite3_bind_int(cost, 1, kFirstCost + c);
        sqlite3_bind_text(cost, 2, ("COUNTER " + std::to_string(c)).c_str(), -1, SQLITE_TRANSIENT);
        StepDone(cost);
    }
    // The definitions: dated from a year before the year's first day to a month after it; a
    // tenth with a rate of 0.
    sqlite3_stmt* def = Prepare(db, "insert into PrtyWRate (NewId, PrdId, RateType, RateDate, TaxType, TaxRate, DefType) "
                                    "values (1, ?, 'T', ?, ?, ?, ?)");
    std::uniform_int_distribution<int> day(-365, 30), percent(0, 99);
    const auto define = [&](int id, int rows, const char* defType) {
        for (int i = 0; i < rows; ++i) {
            sqlite3_bind_int(def, 1, id);
            const std::string date = kFrom.addDays(day(rnd)).toString(Qt::ISODate).toStdString();
            sqlite3_bind_text(def, 2, date.c_str(), -1, SQLITE_TRANSIENT);
            const int p = percent(rnd);
            sqlite3_bind_text(def, 3, p < 80 ? "1" : "2", -1, SQLITE_STATIC);
            sqlite3_bind_double(def, 4, p < 10 ? 0.0 : p < 55 ? 5.0 : p < 90 ? 12.5 : 4.0);
            sqlite3_bind_text(def, 5, defType, -1, SQLITE_STATIC);
            StepDone(def);
        }
    };
    std::uniform_int_distribution<int> none3(0, 3), two4(2, 4);
    for (int p = 1; p <= kProducts; ++p)
        define(p, none3(rnd), "1");
    for (int g = 1; g <= kSubGroups; ++g)
        define(g, two4(rnd), "2");
    for (int g = 1; g <= kMainGroups; ++g)
        define(g, two4(rnd), "3");
    for (sqlite3_stmt* st : {mn, sub, prd, act, cost, def})
        sqlite3_finalize(st);
    Exec(db, "COMMIT; ANALYZE");
    sqlite3_close(db);
}

// A bill's distinct products: a fifth from the busiest 1 %, the rest from the whole catalogue.
std::vector<int> DrawLines(std::mt19937& rnd)
{
    std::uniform_int_distribution<int> busy(1, kBusy), any(1, kProducts), percent(0, 99);
    std::vector<int> out;
    while (int(out.size()) < kLines) {
        const int p = percent(rnd) < 20 ? busy(rnd) : any(rnd);
        if (std::find(out.begin(), out.end(), p) == out.end())
            out.push_back(p);
    }
    return out;
}

void Year(const QString& year, int docs)
{
    sqlite3* db = Open(year);
    Exec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN");
    const auto indexes = DropIndexes(db, "'SP', 'SPDet'");
    sqlite3_stmt* sp = Prepare(db, "insert into SP (SPId, DocPref, DocNo, NewId, OldId, LocId, DocId, DocDate, Act1Id, "
                                   "Act2Id, CostId, BillNo, DiscVal, RoundUp, STaxRate, STaxType, STaxVal, UpStk) values "
                                   "(?, ?, ?, 1, 1, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '1')");
    sqlite3_stmt* det = Prepare(db, "insert into SPDet (SPDetId, SPId, SrNo, PrdId, Qty, Rate, Disc1Val, Disc3Val, "
                                    "Disc2Rate, Disc2Val, ExRate, ExPUnit, PrdExt5) values (?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?)");
    std::mt19937 rnd(20100401);
    std::uniform_int_distribution<int> percent(0, 99), party(kFirstParty, kFirstParty + kParties - 1), cost(1, kCosts),
        qty(1, 20), rate(5, 500), day(0, int(kFrom.daysTo(kTo)));
    int line = 0;
    for (int d = 1; d <= docs; ++d) {
        const int kind = percent(rnd);
        const int docId = kind < 60 ? 93 : kind < 85 ? 210 : 92;
        const std::string date = kFrom.addDays(day(rnd)).toString(Qt::ISODate).toStdString();
        const std::string pref = docId == 93 ? "W" : docId == 210 ? "R" : "P";
        const bool cst = percent(rnd) < 5;
        sqlite3_bind_int(sp, 1, d);
        sqlite3_bind_text(sp, 2, pref.c_str(), -1, SQLITE_TRANSIENT);
        BindInts(sp, {d, docId}, 3);
        sqlite3_bind_text(sp, 5, date.c_str(), -1, SQLITE_TRANSIENT);
        BindInts(sp, {party(rnd), docId == 92 ? kPurchaseAct : kSalesAct, kFirstCost + cost(rnd)}, 6);
        const std::string billNo = docId == 92 ? "SB/" + std::to_string(d) : "";
        sqlite3_bind_text(sp, 9, billNo.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(sp, 10, percent(rnd) < 30 ? 5.0 : 0.0);
        sqlite3_bind_double(sp, 11, 0.25);
        sqlite3_bind_double(sp, 12, cst ? 2.0 : 0.0);
        sqlite3_bind_text(sp, 13, cst ? "2" : "1", -1, SQLITE_STATIC);
        sqlite3_bind_double(sp, 14, 0.0);
        StepDone(sp);
        int sr = 0;
        for (int prd : DrawLines(rnd)) {
            const int p = percent(rnd);
            const double r = cst ? 2 : p < 45 ? 5 : p < 85 ? 12.5 : p < 93 ? 4 : 0;
            const double q = qty(rnd), price = rate(rnd);
            const double basis = q * price - q * price * 0.02;
            BindInts(det, {++line, d, ++sr, prd});
            const double values[] = {q, price, q * price * 0.02, price * 0.8, 4.5, r, basis * r / 100};
            for (int i = 0; i < 7; ++i)
                sqlite3_bind_double(det, 5 + i, values[i]);
            sqlite3_bind_text(det, 12, cst ? "2" : p < 97 ? "1" : "", -1, SQLITE_STATIC);
            StepDone(det);
        }
    }
    sqlite3_finalize(sp);
    sqlite3_finalize(det);
    CreateIndexes(db, indexes);
    Exec(db, "COMMIT; ANALYZE");
    sqlite3_close(db);
}

// The lines of a register file that carry a document or a summary row (they begin with a
// date), as words: the program lays its cells out in columns, raw SQLite writes them apart.
std::vector<std::string> RowWords(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression date(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}\\b")), blanks(QStringLiteral("\\s+"));
    std::vector<std::string> out;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (date.match(line).hasMatch())
            out.push_back(line.split(blanks, Qt::SkipEmptyParts).join(QLatin1Char(' ')).toStdString());
    }
    std::sort(out.begin(), out.end());
    return out;
}

class Raw {
public:
    Raw(const QString& year, const QString& master, const QString& work, std::string file)
        : file_(std::move(file))
    {
        db_ = Open(year, SQLITE_OPEN_READWRITE);
        ProgramPageCache(db_);
        Exec(db_, "ATTACH '" + master.toStdString() + "' AS m");
        Exec(db_, "ATTACH '" + work.toStdString() + "' AS w");
        ProgramPageCache(db_, "m");
        ProgramPageCache(db_, "w");
        const std::string where = " WHERE s.DocDate >= ?1 AND s.DocDate <= ?2 AND s.NewId = 1 AND s.OldId = 1 AND s.DocId IN (" +
                                  std::string(lib::doc::kTaxRegSalDocIds) + ")";
        const std::string bills =
            "SELECT s.DocDate, TRIM(COALESCE(s.DocPref, '')) || s.DocNo, COALESCE(s.BillNo, ''), COALESCE(a.ActName, ''), "
            "TRIM(COALESCE(s.STaxType, '')), COALESCE(s.STaxRate, 0), "
            "(SELECT ROUND(COALESCE(SUM(ROUND(COALESCE(d.Qty, 0) * COALESCE(d.Rate, 0) - COALESCE(d.Disc1Val, 0) - CASE "
            "WHEN s.DocId = 7 THEN 0 ELSE COALESCE(d.Disc3Val, 0) END, 2)), 0), 2) FROM SPDet d WHERE d.SPId = s.SPId), "
            "ROUND((SELECT COALESCE(SUM(CASE WHEN s.DocId = 7 THEN COALESCE(d.Disc2Val, 0) ELSE COALESCE(d.ExPUnit, 0) END), "
            "0) FROM SPDet d WHERE d.SPId = s.SPId) + COALESCE(s.STaxVal, 0), 2), ROUND(COALESCE(s.DiscVal, 0), 2) "
            "FROM SP s LEFT JOIN m.ActMst a ON a.ActId = s.Act1Id";
        // The whole register's bills with both sums of their lines from one join grouped by the
        // bill (each line read once; the two sums as subqueries read every bill's lines twice).
        bills_ = Prepare(db_,
            "SELECT s.DocDate, TRIM(COALESCE(s.DocPref, '')) || s.DocNo, COALESCE(s.BillNo, ''), COALESCE(a.ActName, ''), "
            "TRIM(COALESCE(s.STaxType, '')), COALESCE(s.STaxRate, 0), "
            "ROUND(COALESCE(SUM(ROUND(COALESCE(d.Qty, 0) * COALESCE(d.Rate, 0) - COALESCE(d.Disc1Val, 0) - CASE "
            "WHEN s.DocId = 7 THEN 0 ELSE COALESCE(d.Disc3Val, 0) END, 2)), 0), 2), "
            "ROUND(COALESCE(SUM(CASE WHEN s.DocId = 7 THEN COALESCE(d.Disc2Val, 0) ELSE COALESCE(d.ExPUnit, 0) END), 0) "
            "+ COALESCE(s.STaxVal, 0), 2), ROUND(COALESCE(s.DiscVal, 0), 2) "
            "FROM SP s LEFT JOIN SPDet d ON d.SPId = s.SPId LEFT JOIN m.ActMst a ON a.ActId = s.Act1Id" + where +
            " GROUP BY s.SPId ORDER BY s.DocDate, s.DocId, s.SPId");
        // The first screen's bills in date order through SP's DocDate index (the other
        // indexes kept out of the choice), sorted within a day, the first 40 alone.
        std::string firstWhere = where;
        firstWhere.replace(firstWhere.find("s.NewId"), 7, "+s.NewId");
        first_ = Prepare(db_, bills + firstWhere + " ORDER BY s.DocDate, s.DocId, s.SPId LIMIT " +
                                  std::to_string(bench::kFirstScreenLines));
        summary_ = Prepare(
            db_,
            "SELECT CASE WHEN s.DocId = 7 THEN COALESCE(d.Disc2Rate, 0) ELSE COALESCE(d.ExRate, 0) END AS TaxRate, "
            "s.DocDate AS DocDate, COUNT(DISTINCT s.SPId), ROUND(SUM(ROUND(COALESCE(d.Qty, 0) * COALESCE(d.Rate, 0) - "
            "COALESCE(d.Disc1Val, 0) - CASE WHEN s.DocId = 7 THEN 0 ELSE COALESCE(d.Disc3Val, 0) END, 2)), 2), "
            "ROUND(SUM(CASE WHEN s.DocId = 7 THEN COALESCE(d.Disc2Val, 0) ELSE COALESCE(d.ExPUnit, 0) END), 2) "
            "FROM SP s JOIN SPDet d ON d.SPId = s.SPId" + where +
            " GROUP BY s.DocDate, s.DocId, s.NewId, s.OldId, COALESCE(s.CostId, 0), COALESCE(s.Act2Id, 0), "
            "COALESCE(s.STaxRate, 0), TRIM(COALESCE(s.STaxType, '')), 1 ORDER BY 1, 2");
        const auto pick = [](const char* defType, const char* id) {
            return "(SELECT r.PrtyWRateId FROM m.PrtyWRate r WHERE p." + std::string(id) + " <> 0 AND r.PrdId = p." + id +
                   " AND r.DefType = '" + defType +
                   "' AND r.NewId = 1 AND r.RateDate <= ?2 AND r.TaxRate > 0 ORDER BY r.RateDate DESC, r.PrtyWRateId "
                   "DESC LIMIT 1)";
        };
        deleteTax_ = Prepare(db_, "DELETE FROM w.TempTax WHERE TempId = ?");
        insertTax_ = Prepare(
            db_, "INSERT INTO w.TempTax (TempId, PrdId, TaxType, TaxRate, PrdGrpId) SELECT ?1, p.PrdId, COALESCE(r.TaxType, ''), "
                 "r.TaxRate, p.GrpId FROM (SELECT p.PrdId, p.GrpId, COALESCE(" +
                     pick("1", "PrdId") + ", " + pick("2", "GrpId") + ", " + pick("3", "MnId") +
                     ") AS DefId FROM (SELECT x.PrdId, COALESCE(pm.PrdGrpId, 0) AS GrpId, COALESCE(g.PrdGrpMnId, 0) AS "
                     "MnId FROM (SELECT DISTINCT d.PrdId FROM SP s JOIN SPDet d ON d.SPId = s.SPId WHERE s.NewId = 1 AND "
                     "s.OldId = 1 AND s.DocDate >= ?2 AND s.DocDate <= ?3) x LEFT JOIN m.PrdMst pm ON pm.PrdId = x.PrdId "
                     "LEFT JOIN m.PrdGrpMst g ON g.PrdGrpId = pm.PrdGrpId) p) p JOIN m.PrtyWRate r ON r.PrtyWRateId = "
                     "p.DefId ORDER BY p.PrdId");
        countTax_ = Prepare(db_, "SELECT COUNT(*) FROM w.TempTax WHERE TempId = ?");
    }
    ~Raw()
    {
        for (sqlite3_stmt* st : {bills_, first_, summary_, deleteTax_, insertTax_, countTax_})
            sqlite3_finalize(st);
        sqlite3_close(db_);
    }
    const std::string& File() const { return file_; }

    // The register's lines and the summary's, with their totals, into the file: the bills.
    double Register()
    {
        std::FILE* out = std::fopen(file_.c_str(), "w");
        const std::string from = kFrom.toString(Qt::ISODate).toStdString(), to = kTo.toString(Qt::ISODate).toStdString();
        for (sqlite3_stmt* st : {bills_, summary_}) {
            sqlite3_bind_text(st, 1, from.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, to.c_str(), -1, SQLITE_TRANSIENT);
        }
        std::fprintf(out, "Tax Register Sales\n");
        double bills = 0, taxable = 0, tax = 0, disc = 0;
        while (sqlite3_step(bills_) == SQLITE_ROW) {
            std::fprintf(out, "%s %-12s %-12s %-30s %-4s", Date(bills_, 0).c_str(), Text(bills_, 1), Text(bills_, 2),
                         Text(bills_, 3), Text(bills_, 4));
            Amount(out, sqlite3_column_double(bills_, 5), true);
            Amount(out, sqlite3_column_double(bills_, 6), false);
            Amount(out, sqlite3_column_double(bills_, 7), false);
            Amount(out, sqlite3_column_double(bills_, 8), true);
            std::fputc('\n', out);
            taxable += sqlite3_column_double(bills_, 6);
            tax += sqlite3_column_double(bills_, 7);
            disc += sqlite3_column_double(bills_, 8);
            ++bills;
        }
        sqlite3_reset(bills_);
        std::fprintf(out, "Total %.2f %.2f %.2f\n\nSummary by tax rate\n", taxable, tax, disc);
        bool first = true;
        double rate = 0, groupBills = 0, groupTaxable = 0, groupTax = 0, allBills = 0, allTaxable = 0, allTax = 0;
        const auto footer = [&] {
            std::fprintf(out, "Total @ %.2f %% %.0f %.2f %.2f\n", rate, groupBills, groupTaxable, groupTax);
            groupBills = groupTaxable = groupTax = 0;
        };
        while (sqlite3_step(summary_) == SQLITE_ROW) {
            const double r = sqlite3_column_double(summary_, 0);
            if (first || r != rate) {
                if (!first)
                    footer();
                rate = r;
                first = false;
                std::fprintf(out, "Tax @ %.2f %%\n", rate);
            }
            const double n = sqlite3_column_double(summary_, 2), b = sqlite3_column_double(summary_, 3),
                         t = sqlite3_column_double(summary_, 4);
            std::fprintf(out, "%s %.0f %.2f %.2f\n", Date(summary_, 1).c_str(), n, b, t);
            groupBills += n;
            groupTaxable += b;
            groupTax += t;
            allBills += n;
            allTaxable += b;
            allTax += t;
        }
        if (!first)
            footer();
        std::fprintf(out, "Total %.0f %.2f %.2f\n", allBills, allTaxable, allTax);
        sqlite3_reset(summary_);
        std::fclose(out);
        return bills;
    }

    // The register's first screen: its first bills read, nothing written. The bills read.
    double FirstScreen()
    {
        const std::string from = kFrom.toString(Qt::ISODate).toStdString(), to = kTo.toString(Qt::ISODate).toStdString();
        sqlite3_bind_text(first_, 1, from.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(first_, 2, to.c_str(), -1, SQLITE_TRANSIENT);
        return ReadAllRows(first_);
    }

    // The reverse calculation's rows under a new key in place of the last run's: their count.
    double Reverse()
    {
        const std::string from = kFrom.toString(Qt::ISODate).toStdString(), to = kTo.toString(Qt::ISODate).toStdString();
        BeginOneFileWrite(db_);
        sqlite3_bind_int64(deleteTax_, 1, key_);
        StepDone(deleteTax_);
        ++key_;
        sqlite3_bind_int64(insertTax_, 1, key_);
        sqlite3_bind_text(insertTax_, 2, from.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insertTax_, 3, to.c_str(), -1, SQLITE_TRANSIENT);
        StepDone(insertTax_);
        Exec(db_, "COMMIT");
        sqlite3_bind_int64(countTax_, 1, key_);
        return StepDouble(countTax_);
    }

private:
    static const char* Text(sqlite3_stmt* st, int c)
    {
        const unsigned char* t = sqlite3_column_text(st, c);
        return t ? reinterpret_cast<const char*>(t) : "";
    }
    // An ISO date as dd/MM/yyyy.
    static std::string Date(sqlite3_stmt* st, int c)
    {
        const std::string iso = Text(st, c);
        return iso.size() >= 10 ? iso.substr(8, 2) + "/" + iso.substr(5, 2) + "/" + iso.substr(0, 4) : iso;
    }
    static void Amount(std::FILE* out, double v, bool blankWhenZero)
    {
        if (blankWhenZero && v == 0)
            std::fprintf(out, " %10s", "");
        else
            std::fprintf(out, " %10.2f", v);
    }

    std::string file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt *bills_ = nullptr, *first_ = nullptr, *summary_ = nullptr, *deleteTax_ = nullptr, *insertTax_ = nullptr, *countTax_ = nullptr;
    std::int64_t key_ = 1000000;
};

} // namespace

int main(int argc, char** argv)
{
    sys::KeepFreedMemory();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);   // the preview of the first screen is a widget
    ui::PaintOnOneThread();   // as the program paints
    QTemporaryDir dir;
    const QString folder = bench::StartBenchYear(dir, kFrom, kTo);
    lib::AppState& s = App::state();
    const auto [small, big] = bench::MakeTwoYears(
        folder, Masters, Year, "documents of 10 lines; 10,000 products with their tax definitions", 10000, 100000);
    s.cnMaster.Open(s.strMasterPath);
    s.intNewId = 1;
    s.intOldId = 1;
    s.strCompName = QStringLiteral("BENCH PHARMA");
    s.cnDataWork.Open(folder + QStringLiteral("/DataWork.mdb"));

    const QString programFile = dir.filePath(QStringLiteral("program.Txt"));
    auto billWise = [&](const QString& year) {
        bench::UseYear(year);
        taxreg::BillWiseChoice c;
        c.regType = taxreg::kSalesBills;
        c.period = {kFrom, kTo};
        const report::Report r = report::Report::Prepare(taxreg::BillWiseRegister(c), lib::ReportConnections());
        r.WriteText(programFile);
        return double(r.RowCount());
    };
    std::int64_t revKey = 0;
    auto reverse = [&](const QString& year) {
        bench::UseYear(year);
        if (!s.cnYear.IsAttached(db::schema::Master))
            s.cnYear.Attach(QLatin1String(db::schema::Master), s.strMasterPath);
        const std::optional<std::int64_t> key = taxreg::CalRevTax(
            s.cnYear, s.cnDataWork, {1, 1, kFrom, kTo}, [](int) { return true; },
            [&](const std::function<void(std::int64_t)>& write) {
                return lib::ReplaceWorkRun(s.cnDataWork, QStringLiteral("TempTax"), QStringLiteral("TempId"), revKey, write);
            });
        revKey = key.value_or(revKey);
        return s.cnDataWork.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM TempTax WHERE TempId = ?"), {qlonglong(revKey)})[0]
            .toDouble();
    };
    const QString rawWork = folder + QStringLiteral("/RawWork.mdb");
    bench::CopyTemplate(folder, QStringLiteral("DataWork.mdb"), rawWork);
    Raw rawSmall(small, s.strMasterPath, rawWork, dir.filePath(QStringLiteral("raw10k.txt")).toStdString());
    Raw rawBig(big, s.strMasterPath, rawWork, dir.filePath(QStringLiteral("raw100k.txt")).toStdString());

    // The two files of each year hold the same documents and summary rows.
    for (const auto& [year, raw] : {std::pair{small, &rawSmall}, std::pair{big, &rawBig}}) {
        if (bench::CheckRun() && year == big)
            continue;
        billWise(year);
        raw->Register();
        const std::vector<std::string> layer = RowWords(programFile), plain = RowWords(QString::fromStdString(raw->File()));
        if (layer.empty() || layer != plain) {
            std::fprintf(stderr, "the register files differ (%zu and %zu rows)\n", layer.size(), plain.size());
            for (size_t i = 0; i < std::min(layer.size(), plain.size()); ++i)
                if (layer[i] != plain[i]) {
                    std::fprintf(stderr, "program: %s\nraw:     %s\n", layer[i].c_str(), plain[i].c_str());
                    break;
                }
            return 1;
        }
    }

    bench::SideBySide table(bench::Clock::Cpu);
    for (const auto& [label, file, raw] : {std::tuple{"10k docs", small, &rawSmall}, std::tuple{"100k docs", big, &rawBig}}) {
        if (bench::CheckRun() && file == big)
            continue;
        const QString y = file;
        Raw* r = raw;
        table.Add(std::string("bill-wise sales to file, ") + label, [&billWise, y] { return billWise(y); },
                  [r] { return r->Register(); });
        table.Add(std::string("first screen, bill-wise sales, ") + label,
                  [y] {
                      bench::UseYear(y);
                      taxreg::BillWiseChoice c;
                      c.regType = taxreg::kSalesBills;
                      c.period = {kFrom, kTo};
                      return bench::PreviewFirstScreen(taxreg::BillWiseRegister(c), lib::ReportConnections());
                  },
                  [r] { return r->FirstScreen(); });
    }
    if (!bench::CheckRun())
        table.Add("reverse calculation, 100k docs", [&reverse, big] { return reverse(big); },
                  [&rawBig] { return rawBig.Reverse(); });
    else
        table.Add("reverse calculation, 10k docs", [&reverse, small] { return reverse(small); },
                  [&rawSmall] { return rawSmall.Reverse(); });
    const auto medians = table.Run(argc, argv);
    if (bench::CheckRun())
        return 0;
    const bench::Medians a = medians.at("bill-wise sales to file, 10k docs"), b = medians.at("bill-wise sales to file, 100k docs");
    std::printf("bill-wise sales to file, growth 10k -> 100k: layer %.2f, raw %.2f; layer/raw at 100k %.2f\n",
                b.layer / a.layer, b.raw / a.raw, b.ratio);
    const bench::Medians f = medians.at("first screen, bill-wise sales, 100k docs");
    std::printf("first screen, bill-wise sales at 100k docs (1M lines): layer %.0f us, floor %.0f us, %.2fx\n", f.layer,
                f.raw, f.ratio);
    s.CloseAll();
    return 0;
}
