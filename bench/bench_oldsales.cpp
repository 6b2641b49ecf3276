// The older sales invoice windows beside raw SQLite, in CPU time:
// - the batch lists of their two pickers ("Quantity of Selected Product"): frmPhrmQtyNew's
//   (FrmSalesPhrm, caller 93: balances at the year's end, rates of the latest receipt) and
//   frmPhrmQtyDG's (FrmSalesPhrmDG: the batches as stored, rates of the first receipt), for a
//   product of 200 batches, the product rotated over 50 such products so that no call reads the
//   pages of the last; on years of 10,000 and 1,000,000 batch movements, most of them on each
//   product's newest batches; against one grouped balance query of the same product.
//
// The results compared: the sum of the balances listed.
#include "BatchDocs.h"
#include "BenchFolder.h"
#include "RawSqlite.h"
#include "SideBySide.h"

#include "entries/document/BatchChoice.h"
#include "entries/document/frmPhrmQtyNew.h"
#include "lib/AppState.h"
#include "platform/sys/Allocator.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>
#include <string>

namespace {

using namespace bench;

constexpr int kProducts = 50;       // each with 200 batches
constexpr int kBatches = 200;
constexpr int kParty = 41;

int BatchOf(int prdId, int k)
{
    return 1000 + (prdId - 1) * kBatches + k + 1;
}

// Row r of document d: a product in turn, and within it mostly its newest batches.
OtherMove Move(int d, int r, int docId)
{
    const unsigned h = unsigned(d) * 100u + unsigned(r);
    const int prdId = int(h % kProducts) + 1;
    const double u = double((h * 2654435761u) % 1000u) / 1000.0;
    const int k = kBatches - 1 - int(kBatches * u * u * u);
    return {BatchOf(prdId, k), docId == 92 ? 5.0 : 1.0};
}

void Masters(const QString& master)
{
    WriteBatchMasters(master, {"TAB", kParty, "CITY CLINIC", 4, kProducts});
}

void Batches(const QString& year, int rows)
{
    std::vector<std::pair<int, int>> batches;
    for (int p = 1; p <= kProducts; ++p)
        for (int k = 0; k < kBatches; ++k)
            batches.emplace_back(BatchOf(p, k), p);
    WriteBatchYear(year, 0, batches, rows, Move, 12);
}

// The closing balance of every batch of a product at the year's end, in one grouped query.
const char* const kBalances =
    "Select d.PrdEntId, Sum(case when d.DocId = 99 then d.BasQty when d.DocId in (92,94,96,101,117,119,192) and "
    "SP.UpStk = '1' then d.BasQty when d.DocId in (93,95,97,100,118,120,191,210) and SP.UpStk = '1' then -d.BasQty "
    "else 0 end) from PrdEnt e join PrdEntDet d on d.PrdEntId = e.PrdEntId left join SP on SP.SPId = d.SPId where "
    "e.PrdId = ? and d.NewId = 1 and d.OldId = 1 and d.GdnId = 1 and d.LocId = 1 and d.DocDate < '2011-04-01' group by "
    "d.PrdEntId";

class Raw {
public:
    explicit Raw(const QString& year) : db_(Open(year)), st_(Prepare(db_, kBalances)) {}
    ~Raw()
    {
        sqlite3_finalize(st_);
        sqlite3_close(db_);
    }
    double Listed(int prdId)
    {
        sqlite3_bind_int(st_, 1, prdId);
        double sum = 0;
        while (sqlite3_step(st_) == SQLITE_ROW) {
            const double b = sqlite3_column_double(st_, 1);
            if (b > 0)
                sum += b;
        }
        sqlite3_reset(st_);
        return sum;
    }

private:
    sqlite3* db_;
    sqlite3_stmt* st_;
};

} // namespace

int main(int argc, char** argv)
{
    sys::KeepFreedMemory();
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString folder = bench::StartBenchYear(dir, QDate(2010, 4, 1), QDate(2011, 3, 31));
    lib::AppState& s = App::state();
    s.cnSystem.Open(folder + QStringLiteral("/QNSYSDB.MDB"));   // the list reads the company's party type

    const auto make = [&](const char* label, int rows) {
        const SideFiles f = TemplateSideFiles(folder, folder + QStringLiteral("/S") + QString::fromLatin1(label));
        Masters(f.master);
        Batches(f.year, rows);
        CopyToRaw(f);
        return f;
    };
    const auto openYear = [&](const SideFiles& f) {
        if (s.strYearPath == f.year)
            return;
        s.cnYear.Close();
        s.cnMaster.Close();
        s.cnYear.Open(f.year);
        s.cnMaster.Open(f.master);
        s.strYearPath = f.year;
        s.strMasterPath = f.master;
    };
    const auto sum = [](const entries::BatchListing& listing, const entries::LineErrors& errors) {
        if (!errors.empty() || listing.rows.empty()) {
            std::fprintf(stderr, "the list gave %d batches\n", int(listing.rows.size()));
            std::exit(1);
        }
        double total = 0;
        for (const entries::BatchRow& r : listing.rows)
            total += r.balance;
        return total;
    };
    // frmPhrmQtyNew's list for the older invoice (caller 93), and frmPhrmQtyDG's.
    const auto newList = [&](const SideFiles& f, int key) {
        openYear(f);
        const entries::BatchQuery q{key % kProducts + 1, s.dtYrToDt, 0, 1, 1, 1, 1, 0, kParty, s.dtYrToDt};
        entries::LineErrors errors;
        const entries::BatchListing listing =
            entries::PickerListing(q, *entries::PickerCallerOf(entries::kDocWholesale), q.docDate, errors);
        return sum(listing, errors);
    };
    const auto dgList = [&](const SideFiles& f, int key) {
        openYear(f);
        entries::BatchQuery q{key % kProducts + 1, s.dtYrToDt, 0, 1, 1, 1, 1, 0};
        q.ratesFrom = entries::InwardLine::First;
        q.byExpiry = false;
        entries::LineErrors errors;
        return sum(entries::ListBatches(q, errors), errors);
    };

    const SideFiles small = make("Small", 10000);
    const SideFiles big = make("Big", 1000000);
    Raw rawSmall(small.rawYear), rawBig(big.rawYear);
    bench::SideBySide table(bench::Clock::Cpu);
    const auto add = [&](const std::string& name, const SideFiles& f, Raw& raw, bool dg) {
        table.AddRotating(
            name, [&, dg, f](int key) { return dg ? dgList(f, key) : newList(f, key); },
            [&raw](int key) { return raw.Listed(key % kProducts + 1); }, 0.01);
    };
    add("frmPhrmQtyNew list, 200 batches, 10k rows", small, rawSmall, false);
    add("frmPhrmQtyNew list, 200 batches, 1M rows", big, rawBig, false);
    add("frmPhrmQtyDG list, 200 batches, 10k rows", small, rawSmall, true);
    add("frmPhrmQtyDG list, 200 batches, 1M rows", big, rawBig, true);
    const auto medians = table.Run(argc, argv);
    for (const char* picker : {"frmPhrmQtyNew", "frmPhrmQtyDG"}) {
        const std::string name = std::string(picker) + " list, 200 batches, ";
        const bench::Medians& m10k = medians.at(name + "10k rows");
        const bench::Medians& m1m = medians.at(name + "1M rows");
        std::printf("%s: 10k %.2f ms (raw %.2f), 1M %.2f ms (raw %.2f); layer / raw %.2f and %.2f; growth %.2f (raw "
                    "%.2f)\n",
                    picker, m10k.layer / 1000.0, m10k.raw / 1000.0, m1m.layer / 1000.0, m1m.raw / 1000.0, m10k.ratio,
                    m1m.ratio, m1m.layer / m10k.layer, m1m.raw / m10k.raw);
    }
    s.CloseAll();
    return 0;
}
