// A batch shortage of 200 lines as the window saves it, through the program and on raw SQLite,
// in CPU time per document: the checks (a line at all, quantities, godown, cost centre, each
// line's unit one of its product's), the next number, and the save (SaveStockAdj): the number
// tested inside the transaction, SF1, for each line its SF2 row, its batch found and its
// PrdEntDet movement, and then the balance of every batch the lines take in the godown at the
// document date. On years of 10,000 and 1,000,000 batch movements (SalesYear.h).
//
// Raw SQLite runs the same reads and inserts with statements prepared once and one BEGIN
// IMMEDIATE ... COMMIT per document, the balances of the document's batches read once, after
// its rows: when no movement is dated on or after the day after the document
//   SELECT EXISTS (SELECT 1 FROM PrdEntDet WHERE DocId IN (<in and out types>) AND DocDate >= ?)
// the kept balances alone, every batch in one statement
//   SELECT PrdEntId, Sum(Qty) FROM BatchBal WHERE PrdEntId IN (SELECT value FROM json_each(?))
//   AND NewId = 1 AND OldId = 1 AND GdnId = 1 GROUP BY PrdEntId
// and otherwise each batch's kept balance less its later movements:
//   SELECT coalesce((SELECT Sum(Qty) FROM BatchBal WHERE PrdEntId = ?2 AND GdnId = 1 ...), 0),
//   0, coalesce((SELECT Sum(<net>) FROM PrdEntDet ... WHERE PrdEntId = ?2 ... AND DocDate >= ?1), 0) Each side works on its own copy of the year;
// the 10k year is put back before each run so it stays as small as it is named.
#include "BenchFolder.h"
#include "RawSqlite.h"
#include "SalesYear.h"
#include "SideBySide.h"

#include "entries/stockadj/StockAdjLoad.h"
#include "entries/stockadj/StockAdjSave.h"
#include "lib/AppState.h"
#include "platform/db/Connection.h"
#include "platform/sys/Allocator.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <random>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

using namespace bench;
using namespace bench::sales;

const QDate kDocDate(2011, 3, 25);   // after the year's bills
constexpr int kLines = 200;
constexpr int kShortage = 100;

// The lines of one document: distinct products, each on one of its batches.
std::vector<std::pair<int, int>> DrawLines(std::mt19937& rnd)
{
    std::vector<std::pair<int, int>> lines;
    for (int prd : DrawProducts(rnd, kLines))
        lines.emplace_back(prd, DrawBatch(rnd));
    return lines;
}

double ProgramSave(const YearFiles& files, const std::vector<std::pair<int, int>>& lines)
{
    UseProgramYear(files);
    entries::stockadj::StockAdjDoc doc;
    doc.docId = kShortage;
    doc.header.docPref = QStringLiteral("S");
    doc.header.docNo = entries::stockadj::NextStockAdjNo(kShortage, QStringLiteral("S"));
    doc.header.docDate = kDocDate;
    doc.header.gdnId = 1;
    doc.header.costId = 1;
    for (const auto& [prd, k] : lines) {
        entries::stockadj::StockAdjLine l;
        l.prdId = prd;
        l.batchNo = BatchNo(prd, k);
        l.expiry = Expiry(k);
        l.qty = 1;
        l.unitId = 1;
        l.rate = 10;
        doc.lines.push_back(l);
    }
    const auto saved = entries::stockadj::SaveStockAdj(doc);
    if (!saved)
        Fail("save: " + saved.refusal().text.toStdString(), nullptr);
    return double(lines.size());
}

class Raw : public RawStatements {
public:
    explicit Raw(const YearFiles& files) : files_(files) { Open(); }

    void Close() { CloseStatements(); }

    void Open()
    {
        db_ = OpenRawYear(files_.year, files_.master, db::Connection::kBusyTimeoutMs);
        units_ = Add("Select PrdUnit1Id, PrdUnit1Id2, PrdUnit1Id3 from Mst.PrdMst where PrdId = ?");
        unitName_ = Add("Select UnitSName from Mst.UnitMst where UnitId = ?");
        nextNo_ = Add("Select Max(DocNo) from SF1 where NewId = 1 And OldId = 1 And DocId = 100 And "
                      "upper(trim(coalesce(DocPrefix, ''))) = 'S'");
        taken_ = Add("Select SF1Id from SF1 where NewId = 1 And OldId = 1 And DocId = 100 And "
                     "upper(trim(coalesce(DocPrefix, ''))) = 'S' And DocNo = ?");
        maxSF1_ = Add("Select Max(SF1Id) from SF1");
        maxSF2_ = Add("Select Max(SF2Id) from SF2");
        maxPD_ = Add("Select Max(PrdEntDetId) from PrdEntDet");
        batch_ = Add("Select PrdEntId from PrdEnt where PrdId = ? And NewId = 1 And upper(trim(RgEntNo)) = ? And "
                     "RgPgNo = ? order by PrdEntId");
        insSF1_ = Add("insert into SF1 (SF1Id, DocPrefix, DocNo, NewId, OldId, SManId, LocId, UserId, GdnId, CostId, DocId, "
                      "DocDate, PartyId, LinkId, SttsId, SF1Ext) values (?, 'S', ?, 1, 1, 0, 1, -1, 1, 1, 100, ?, 0, 0, "
                      "'1', '')");
        insSF2_ = Add("insert into SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty, UnitId, Rate, SF2Ext, BasQty, BasRate, PGdnId, Qty1) "
                      "values (?, ?, ?, ?, 1, 1, 10, '', 1, 10, 1, 0)");
        insPD_ = Add("insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, DocDate, DocPref, "
                     "DocNo, PrdQty, UnitId, PrdRate, BasQty, BasRate, Qty1, Qty2, Qty3, Rate1, Rate2, MRPRate, CostId, "
                     "UserId, Ext, SPId, SPDetId, SF1Id, SF2Id) values (?, ?, 1, 1, 1, 1, 100, ?, 'S', ?, 1, 1, 0, 1, 10, "
                     "0, 0, 0, 0, 0, 0, 1, -1, '', 0, 0, ?, ?)");
        movesFrom_ = Add("Select Exists (Select 1 from PrdEntDet where DocId In (92,94,96,101,117,119,192,93,95,97,"
                         "100,118,120,191,210) And DocDate >= ?)");
        kept_ = Add("Select PrdEntId, Sum(Qty) from BatchBal where PrdEntId In (Select value from json_each(?)) And "
                    "NewId = 1 And OldId = 1 And GdnId = 1 group by PrdEntId");
        const std::string counts = "(SP.UpStk = '1' Or PrdEntDet.DocId In (100,101))";
        // A batch's balance in godown 1 before the day ?1 where the program reads it: its kept
        // balances (BatchBal, every location of the godown), less the net movements dated on and
        // after the day (the columns: kept, 0, later net).
        balance_ = Add("Select coalesce((Select Sum(Qty) from BatchBal where PrdEntId = ?2 And NewId = 1 And OldId = 1 "
                       "And GdnId = 1), 0), 0, coalesce((Select Sum(case when PrdEntDet.DocId In "
                       "(92,94,96,101,117,119,192) then PrdEntDet.BasQty when PrdEntDet.DocId In "
                       "(93,95,97,100,118,120,191,210) then -PrdEntDet.BasQty end) from PrdEntDet left join SP on "
                       "SP.SPId = PrdEntDet.SPId where PrdEntDet.PrdEntId = ?2 And PrdEntDet.NewId = 1 And "
                       "PrdEntDet.OldId = 1 And PrdEntDet.GdnId = 1 And PrdEntDet.DocDate >= ?1 And PrdEntDet.DocId <> 99 "
                       "And " + counts + "), 0)");
    }

    double Save(const std::vector<std::pair<int, int>>& lines)
    {
        for (const auto& [prd, k] : lines) {   // the checks: the product's own units
            BindInts(units_, {prd});
            if (sqlite3_step(units_) != SQLITE_ROW)
                Fail("product", db_);
            for (int i = 0; i < 3; ++i)
                if (const int unit = sqlite3_column_int(units_, i); unit > 0)
                    Scalar(unitName_, {unit});
            sqlite3_reset(units_);
        }
        const std::string date = kDocDate.toString(Qt::ISODate).toStdString();
        const std::string dayAfter = kDocDate.addDays(1).toString(Qt::ISODate).toStdString();
        Exec(db_, "BEGIN IMMEDIATE");
        int docNo = int(Scalar(nextNo_, {})) + 1;
        if (Scalar(taken_, {docNo}) > 0)
            docNo = int(Scalar(nextNo_, {})) + 1;
        const int sf1 = int(Scalar(maxSF1_, {})) + 1;
        Step(insSF1_, {sf1, docNo}, date);
        std::vector<int> batches;
        int srNo = 0;
        for (const auto& [prd, k] : lines) {
            BindInts(units_, {prd});
            sqlite3_step(units_);
            sqlite3_reset(units_);
            const std::string no = Text(BatchNo(prd, k).trimmed().toUpper()), expiry = Text(Expiry(k));
            BindInts(batch_, {prd});
            sqlite3_bind_text(batch_, 2, no.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(batch_, 3, expiry.c_str(), -1, SQLITE_TRANSIENT);
            const int prdEntId = sqlite3_step(batch_) == SQLITE_ROW ? sqlite3_column_int(batch_, 0) : 0;
            sqlite3_reset(batch_);
            if (prdEntId <= 0)
                Fail("batch", db_);
            batches.push_back(prdEntId);
            const int sf2 = int(Scalar(maxSF2_, {})) + 1;
            Step(insSF2_, {sf2, sf1, ++srNo, prd});
            const int pd = int(Scalar(maxPD_, {})) + 1;
            BindInts(insPD_, {pd, prdEntId});
            sqlite3_bind_text(insPD_, 3, date.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(insPD_, 4, docNo);
            sqlite3_bind_int(insPD_, 5, sf1);
            sqlite3_bind_int(insPD_, 6, sf2);
            StepDone(insPD_);
        }
        std::sort(batches.begin(), batches.end());
        batches.erase(std::unique(batches.begin(), batches.end()), batches.end());
        sqlite3_bind_text(movesFrom_, 1, dayAfter.c_str(), -1, SQLITE_TRANSIENT);
        const bool later = StepDouble(movesFrom_) != 0;
        if (!later) {
            std::string ids = "[";
            for (const int b : batches)
                ids += (ids.size() > 1 ? "," : "") + std::to_string(b);
            ids += "]";
            sqlite3_bind_text(kept_, 1, ids.c_str(), -1, SQLITE_TRANSIENT);
            while (sqlite3_step(kept_) == SQLITE_ROW)
                if (sqlite3_column_double(kept_, 1) < 0)
                    Fail("the batch holds less", db_);
            sqlite3_reset(kept_);
        } else {
            for (const int b : batches) {
                sqlite3_bind_text(balance_, 1, dayAfter.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int(balance_, 2, b);
                if (sqlite3_step(balance_) != SQLITE_ROW)
                    Fail("balance", db_);
                const double left = sqlite3_column_double(balance_, 0) + sqlite3_column_double(balance_, 1) -
                                    sqlite3_column_double(balance_, 2);
                sqlite3_reset(balance_);
                if (left < 0)
                    Fail("the batch holds less", db_);
            }
        }
        Exec(db_, "COMMIT");
        return double(lines.size());
    }

private:
    static std::string Text(const QString& s) { return s.toStdString(); }

    double Scalar(sqlite3_stmt* st, std::initializer_list<int> values)
    {
        BindInts(st, values);
        return StepDouble(st);
    }
    void Step(sqlite3_stmt* st, std::initializer_list<int> values, const std::string& text = {})
    {
        BindInts(st, values);
        if (!text.empty())
            sqlite3_bind_text(st, int(values.size()) + 1, text.c_str(), -1, SQLITE_TRANSIENT);
        StepDone(st);
    }

    YearFiles files_;
    sqlite3_stmt *units_ = nullptr, *unitName_ = nullptr, *nextNo_ = nullptr, *taken_ = nullptr, *maxSF1_ = nullptr,
                 *maxSF2_ = nullptr, *maxPD_ = nullptr, *batch_ = nullptr, *insSF1_ = nullptr, *insSF2_ = nullptr,
                 *insPD_ = nullptr, *balance_ = nullptr, *movesFrom_ = nullptr, *kept_ = nullptr;
};

using Year = SideYear<Raw>;

} // namespace

int main(int argc, char** argv)
{
    sys::KeepFreedMemory();
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString folder = bench::StartBenchYear(dir, kYearFrom, kYearTo);
    lib::AppState& s = App::state();
    OpenSystemFiles(folder, false);

    std::vector<std::unique_ptr<Year>> years;
    for (const auto& [lines, label] : {std::pair{10000, "10k"}, std::pair{1000000, "1M"}}) {
        if (bench::CheckRun() && !years.empty())
            break;
        auto y = std::make_unique<Year>(label, BenchYear(folder, lines),
                                        folder + QStringLiteral("/Y") + QString::fromLatin1(label));
        y->putBack = lines <= 10000;
        y->Copy();
        years.push_back(std::move(y));
    }

    bench::SideBySide table(bench::Clock::Cpu);
    table.SetMinTime(1.5);
    std::mt19937 programRnd(7), rawRnd(7);
    auto name = [](const Year& y) { return "200-line batch shortage, " + y.label + " year"; };
    for (auto& y : years) {
        Year* year = y.get();
        table.Add(name(*year), [&, year] { return ProgramSave(year->program, DrawLines(programRnd)); },
                  [&, year] { return year->rawSide->Save(DrawLines(rawRnd)); }, 0, [year] { year->Prepare(); });
    }
    const auto medians = table.Run(argc, argv);
    const bench::Medians small = medians.at(name(*years.front())), large = medians.at(name(*years.back()));
    std::printf("\nper document, the 1M year against the 10k one: program %.2f, raw SQLite %.2f\n",
                large.layer / small.layer, large.raw / small.raw);
    years.clear();
    s.CloseAll();
    return 0;
}
