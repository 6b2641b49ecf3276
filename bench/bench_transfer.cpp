// Inter-godown transfers, through the program and on raw SQLite:
//  - the report over a year of 5,000 transfers of 10 lines (BuildGdnTransferRows) against one
//    raw joined query of the same rows with their godown, product and unit names;
//  - the save of a 10-line transfer pair (SaveTransfer: the checks, both documents with their
//    stock, batch, voucher and link rows, in one transaction) against raw SQLite inserting the
//    same rows (the pair the program saved first, under new keys read as Max + 1) in one
//    BEGIN IMMEDIATE ... COMMIT, in CPU time.
// On the 10k-line sales year (SalesYear.h): 2,000 products with 8 batches each in godown 1.
#include "BenchFolder.h"
#include "RawSqlite.h"
#include "SalesYear.h"
#include "SideBySide.h"

#include "entries/transfer/TransferSave.h"
#include "lib/AppState.h"
#include "platform/db/Connection.h"
#include "platform/sys/Allocator.h"
#include "printing/transfer/TransferReport.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

using namespace bench;
using namespace bench::sales;

constexpr int kTransfers = 5000;
constexpr int kTransferLines = 10;
// The ids AddTransferMasters gives the two cost-centre accounts, so a change here needs the same
// change in its SQL.
constexpr int kFromAct = 301, kToAct = 302;

// The program on one of the two years the benchmark works on (the report's, the save's).
void SwitchYear(const YearFiles& files)
{
    // The timed runs come through here on each call, so a year is closed only when a different one
    // is open; repeated calls on the same year do not pay for closing it.
    if (App::state().cnYear.IsOpen() && App::state().strYearPath != files.year)
        CloseProgramYear();
    UseProgramYear(files);
}

// The second godown and cost centre and the two cost-centre accounts.
void AddTransferMasters(const QString& master)
{
    sqlite3* db = Open(master);
    // With "or ignore", a row whose id is already in the master stays as it is. The ids 2, 301 and
    // 302 are the ones WriteTransfers and TenLines refer to.
    Exec(db, "insert or ignore into GdnMst (GdnId, NewId, GdnName, LocId) values (2, 1, 'SECOND GODOWN', 1);"
             "insert or ignore into CostMst (CostId, NewId, LocId, CostName) values (2, 1, 1, 'SECOND COST');"
             "insert or ignore into ActMst (ActId, NewId, OldId, LocId, ActName, ActGrpId) values (301, 1, 1, 1, "
             "'FROM SIDE', 14), (302, 1, 1, 1, 'TO SIDE', 14)");
    sqlite3_close(db);
}

// 5,000 transfers over the year, each an out and an in document of 10 lines.
void WriteTransfers(const QString& year)
{
    sqlite3* db = Open(year);
    Exec(db, "BEGIN");
    sqlite3_stmt* sp = Prepare(db, "insert into SP (SPId, DocPref, DocNo, NewId, OldId, DocId, DocDate, GdnId, CostId, "
                                   "Act1Id, UpStk) values (?, 'T', ?, 1, 1, ?, ?, ?, ?, ?, '1')");
    sqlite3_stmt* det = Prepare(db, "insert into SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate, MRPRate, RgEntNo, "
                                    "RgPgNo, PrdExt5, ExRate) values (?, ?, ?, ?, 1, 1, 10, 12, ?, ?, '1', 5)");
    int spId = int(1e6), detId = int(1e7);
    std::mt19937 rnd(11);
    const int days = kYearFrom.daysTo(kLastBillDay);
    for (int t = 1; t <= kTransfers; ++t) {
        // Integer division spreads the transfers evenly and in date order. Over 365 days, for
        // example, t = 13 gives 4745 / 5000 = day 0, t = 14 gives 5110 / 5000 = day 1, and t =
        // 5,000 lands on the last bill day itself.
        const std::string date = detail::Text(kYearFrom.addDays(t * days / kTransfers).toString(Qt::ISODate));
        // Drawn once per transfer, outside the document loop, so the out and the in document carry
        // the same ten products in the same order.
        const std::vector<int> products = DrawProducts(rnd, kTransferLines);
        for (const int docId : {191, 192}) {
            const bool out = docId == 191;
            // Both documents of a pair take t as their number; together with the shared prefix 'T'
            // this is what RawReport's query joins them on. The out document (191) stands in
            // godown 1, the in document (192) in godown 2.
            detail::Insert(sp, ++spId, t, docId, date, out ? 1 : 2, out ? 1 : 2, out ? kFromAct : kToAct);
            int srNo = 0;
            for (const int prd : products)
                detail::Insert(det, ++detId, spId, ++srNo, prd, detail::Text(BatchNo(prd, 0)), detail::Text(Expiry(0)));
        }
    }
    sqlite3_finalize(sp);
    sqlite3_finalize(det);
    // ANALYZE gathers the table statistics SQLite's planner uses to choose its joins. It runs
    // after the commit, when all the rows are in place.
    Exec(db, "COMMIT; ANALYZE");
    sqlite3_close(db);
}

printing::GdnTransferFilter WholeYear()
{
    printing::GdnTransferFilter f;
    f.fromDate = kYearFrom;
    f.toDate = kYearTo;
    return f;
}

double ProgramReport(const YearFiles& files)
{
    SwitchYear(files);
    double lines = 0;
    // The result holds other kinds of row besides the transfer lines; only the lines are counted,
    // so that the figure means the same as RawReport::Run's row count.
    for (const printing::GdnTransferRow& r : printing::BuildGdnTransferRows(WholeYear()))
        if (r.kind == printing::GdnTransferRow::Kind::Line)
            ++lines;
    return lines;
}

class RawReport {
public:
    explicit RawReport(const YearFiles& files)
    {
        // This connection is the class's own, apart from the program's, and stays open with its
        // prepared statement through all the runs.
        db_ = Open(files.year, SQLITE_OPEN_READWRITE);
        ProgramPageCache(db_);
        Exec(db_, "ATTACH '" + files.master.toStdString() + "' AS Mst");
        // Prepared after the ATTACH, since the Mst names must resolve at that point. SP is joined
        // to itself, o being the out and i the in document, and the lines come from the in side
        // alone, so a pair of 10 lines gives 10 rows and not 20. The left joins keep a line even
        // when its godown, product or unit has no master row.
        query_ = Prepare(db_, "Select g1.GdnName, g2.GdnName, o.DocDate, o.DocPref, o.DocNo, p.PrdName, d.RgEntNo, "
                              "d.RgPgNo, d.Qty, u.UnitName, d.Rate, d.MRPRate, d.PrdExt5, d.ExRate from SP o inner join "
                              "SP i on i.NewId = o.NewId And i.DocId = 192 And i.DocNo = o.DocNo And "
                              "upper(trim(i.DocPref)) = upper(trim(o.DocPref)) inner join SPDet d on d.SPId = i.SPId "
                              "left join Mst.GdnMst g1 on g1.GdnId = o.GdnId left join Mst.GdnMst g2 on g2.GdnId = "
                              "i.GdnId left join Mst.PrdMst p on p.PrdId = d.PrdId left join Mst.UnitMst u on u.UnitId "
                              "= d.UnitId where o.NewId = 1 And o.DocId = 191 And o.DocDate >= ? And o.DocDate <= ? "
                              "order by o.SPId, o.DocDate, i.SPId, d.SrNo, d.SPDetId");
    }
    ~RawReport()
    {
        // The statement goes first: sqlite3_close refuses to close a connection that still has
        // unfinalized statements.
        sqlite3_finalize(query_);
        sqlite3_close(db_);
    }
    double Run()
    {
        // ISO dates compare as text in the same order as the days they name, so the range test in
        // the query works on plain strings.
        const std::string from = detail::Text(kYearFrom.toString(Qt::ISODate));
        const std::string to = detail::Text(kYearTo.toString(Qt::ISODate));
        sqlite3_bind_text(query_, 1, from.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(query_, 2, to.c_str(), -1, SQLITE_TRANSIENT);
        double lines = 0;
        std::size_t bytes = 0;
        while (sqlite3_step(query_) == SQLITE_ROW) {
            // Each column is fetched as text and measured, so the raw side also pays for reading
            // its values and not just for stepping. A NULL column gives a null pointer and is
            // passed over.
            for (int c = 0; c < sqlite3_column_count(query_); ++c)
                if (const unsigned char* text = sqlite3_column_text(query_, c))
                    bytes += std::char_traits<char>::length(reinterpret_cast<const char*>(text));
            ++lines;
        }
        // Ends the read and makes the statement ready for the next run; SQLite does not accept new
        // bindings on a statement that is still being stepped.
        sqlite3_reset(query_);
        benchmark::DoNotOptimize(bytes);
        return lines;
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* query_ = nullptr;
};

// The products depend only on the generator's state, so two generators with equal seeds give equal
// documents call after call. The batch number, expiry and batch id of a line are all taken for
// batch 0 of its product, and must stay in step.
entries::TransferDoc TenLines(std::mt19937& rnd)
{
    entries::TransferDoc d;
    d.docPref = QStringLiteral("S");
    d.docNo = 1;
    d.docDate = QDate(2011, 3, 25);
    d.from = {1, 1, kFromAct};
    d.to = {2, 2, kToAct};
    for (const int prd : DrawProducts(rnd, kTransferLines)) {
        entries::TransferLine l;
        l.prdId = prd;
        l.prdName = QString::number(prd);
        l.batch = BatchNo(prd, 0);
        l.expiry = Expiry(0);
        l.qty = 1;
        l.unitId = 1;
        l.rate = 10;
        l.total = 10;
        l.batchControlled = true;
        l.prdEntId = BatchId(prd, 0);
        d.lines.push_back(l);
    }
    return d;
}

double ProgramSave(const YearFiles& files, std::mt19937& rnd)
{
    SwitchYear(files);
    entries::TransferDoc doc = TenLines(rnd);
    const auto saved = entries::SaveTransfer(doc);
    if (!saved)
        Fail("save: " + saved.refusal().text.toStdString(), nullptr);
    // Ten lines in each of the two documents, the same count RawSave::Save returns, so the two
    // sides are compared per line written.
    return 2.0 * kTransferLines;
}

// The rows of one saved pair, to be written again under new keys: each row's columns, and for
// each key column the family of keys it belongs to.
struct TemplateRow {
    std::string table;
    std::vector<std::string> columns;
    // Index for index with columns. These are copies made by sqlite3_value_dup that RawSave frees
    // in its destructor; copying a TemplateRow copies only the pointers.
    std::vector<sqlite3_value*> values;
};

class RawSave {
public:
    RawSave(const YearFiles& raw, const YearFiles& program) : program_(program)
    {
        db_ = Open(raw.year, SQLITE_OPEN_READWRITE);
        sqlite3_busy_timeout(db_, db::Connection::kBusyTimeoutMs);
        ProgramPageCache(db_);
        Exec(db_, "ATTACH '" + raw.master.toStdString() + "' AS Mst");
        // Lowest id first, so that when several batches match, FindBatch takes the oldest key. The
        // bound number must already be trimmed and in upper case, as the column side is.
        batch_ = Prepare(db_, "Select PrdEntId from PrdEnt where PrdId = ? And NewId = 1 And upper(trim(RgEntNo)) = ? "
                              "And RgPgNo = ? order by PrdEntId");
        nextNo_ = Prepare(db_, "Select Max(DocNo) from SP where NewId = 1 And OldId = 1 And DocId = 191 And "
                               "upper(trim(DocPref)) = 'S'");
    }
    ~RawSave()
    {
        for (TemplateRow& r : rows_)
            for (sqlite3_value* v : r.values)
                sqlite3_value_free(v);
        for (auto& [sql, st] : inserts_)
            sqlite3_finalize(st);
        sqlite3_finalize(batch_);
        sqlite3_finalize(nextNo_);
        sqlite3_close(db_);
    }

    double Save(std::mt19937& rnd)
    {
        // The template is read once, on the first save, and kept in memory; later saves only write
        // it again under new keys.
        if (rows_.empty())
            ReadTemplate();
        const entries::TransferDoc doc = TenLines(rnd);
        // Takes the write lock before the Max reads below, so no other connection can use the same
        // new keys between the reading and the inserts.
        Exec(db_, "BEGIN IMMEDIATE");
        std::map<std::string, std::int64_t> next;   // key family -> the first new key
        for (const auto& [family, table] : kFamilies)
            next[family] = Max(table, family) + 1;
        const int docNo = int(MaxOf(nextNo_)) + 1;
        std::map<std::string, std::int64_t> shift;
        // One distance per family moves each key and each reference to it alike, which keeps the
        // links within the pair. If the template's SPIds are 500 and 501 and the table's Max is
        // 900, the first new key is 901, the shift 401, and the rows become 901 and 902.
        for (const auto& [family, first] : next)
            shift[family] = first - templateFirst_[family];
        int line = 0;
        for (const TemplateRow& r : rows_) {
            sqlite3_stmt* st = Insert(r);
            for (int i = 0; i < int(r.columns.size()); ++i) {
                const std::string& c = r.columns[size_t(i)];
                const std::string family = FamilyOf(r, c);
                // A key column holding NULL or 0 points at no row, so it is not shifted and falls
                // through to be bound as it was.
                if (!family.empty() && sqlite3_value_int64(r.values[size_t(i)]) > 0)
                    sqlite3_bind_int64(st, i + 1, sqlite3_value_int64(r.values[size_t(i)]) + shift[family]);
                else if (c == "DocNo" && (r.table == "SP" || r.table == "SF1" || r.table == "File1"))
                    sqlite3_bind_int(st, i + 1, docNo);
                else if (c == "PrdEntId" && r.table == "PrdEntDet")
                    sqlite3_bind_int(st, i + 1, FindBatch(doc.lines[size_t(line++ % kTransferLines)]));
                else
                    sqlite3_bind_value(st, i + 1, r.values[size_t(i)]);
            }
            if (sqlite3_step(st) != SQLITE_DONE)
                Fail(sqlite3_sql(st), db_);
            // Rows of the same table share one cached statement, which must be reset before the
            // next row binds to it. All its parameters are bound anew for each row, so nothing
            // carries over.
            sqlite3_reset(st);
        }
        Exec(db_, "COMMIT");
        return 2.0 * kTransferLines;
    }

private:
    // Key column first, then the table that owns it. Max reads the owner for the highest key,
    // ReadTemplate for the template's lowest. A new table with its own key needs an entry here, or
    // its rows would be inserted under their old keys.
    static inline const std::vector<std::pair<std::string, std::string>> kFamilies = {
        {"SPId", "SP"},         {"SPDetId", "SPDet"},   {"SF1Id", "SF1"},         {"SF2Id", "SF2"},
        {"PrdEntDetId", "PrdEntDet"}, {"File1Id", "File1"}, {"File2Id", "File2"}, {"MdlDefMId", "MdlsDefM"},
    };

    // Matches on the column name whatever the table, so SPId in SPDet is moved along with SPId in
    // SP. The link columns have names of their own: the Mdl pair holds SPIds, while the Engn pair
    // depends on the row's EngnId, 1 meaning File1 and otherwise SF1. An empty result means the
    // column is not a key.
    static std::string FamilyOf(const TemplateRow& r, const std::string& column)
    {
        for (const auto& [family, table] : kFamilies)
            if (column == family)
                return family;
        if (column == "MdlFrTrnId" || column == "MdlToTrnId")
            return "SPId";
        if (column == "EngnFrTrnId" || column == "EngnToTrnId") {
            for (size_t i = 0; i < r.columns.size(); ++i)
                if (r.columns[i] == "EngnId")
                    return sqlite3_value_int(r.values[i]) == 1 ? "File1Id" : "SF1Id";
        }
        return {};
    }

    std::int64_t Max(const std::string& table, const std::string& key)
    {
        // Cached by table name alone, which is enough because each table in kFamilies has a single
        // key column.
        sqlite3_stmt*& st = maxes_[table];
        if (!st)
            st = Prepare(db_, "Select Max(" + key + ") from " + table);
        return MaxOf(st);
    }
    static std::int64_t MaxOf(sqlite3_stmt* st)
    {
        // Max over an empty table yields one row holding NULL, which reads as 0, so the first new
        // key is then 1.
        const std::int64_t v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
        sqlite3_reset(st);
        return v;
    }
    int FindBatch(const entries::TransferLine& l)
    {
        const std::string no = detail::Text(l.batch.trimmed().toUpper()), expiry = detail::Text(l.expiry);
        sqlite3_bind_int(batch_, 1, l.prdId);
        sqlite3_bind_text(batch_, 2, no.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(batch_, 3, expiry.c_str(), -1, SQLITE_TRANSIENT);
        // Returns 0 when no batch matches.
        const int id = sqlite3_step(batch_) == SQLITE_ROW ? sqlite3_column_int(batch_, 0) : 0;
        sqlite3_reset(batch_);
        return id;
    }
    sqlite3_stmt* Insert(const TemplateRow& r)
    {
        std::string sql = "insert into " + r.table + " (";
        std::string marks;
        for (size_t i = 0; i < r.columns.size(); ++i) {
            sql += (i ? ", " : "") + r.columns[i];
            marks += i ? ", ?" : "?";
        }
        sql += ") values (" + marks + ")";
        // A reference into the map, so the statement prepared below is stored there and found
        // again by the same SQL text. The destructor finalizes it.
        sqlite3_stmt*& st = inserts_[sql];
        if (!st)
            st = Prepare(db_, sql);
        return st;
    }

    // The first pair the program saved, row by row, as it is in the program's year.
    void ReadTemplate()
    {
        sqlite3* p = Open(program_.year, SQLITE_OPEN_READONLY);
        const std::string pair = "(Select SPId from SP where DocId in (191, 192) And DocPref = 'S' And DocNo = 1)";
        // Save inserts in this order, headers before their lines and the MdlsDefM links last. The
        // SF and File rows are reached through those links, with the same EngnId values FamilyOf
        // tells apart.
        const std::vector<std::pair<std::string, std::string>> reads = {
            {"SP", "SPId in " + pair},
            {"SPDet", "SPId in " + pair},
            {"SF1", "SF1Id in (Select EngnFrTrnId from MdlsDefM where EngnId = 2 And MdlFrTrnId in " + pair + ")"},
            {"SF2", "SF1Id in (Select EngnFrTrnId from MdlsDefM where EngnId = 2 And MdlFrTrnId in " + pair + ")"},
            {"PrdEntDet", "SPId in " + pair},
            {"File1", "File1Id in (Select EngnFrTrnId from MdlsDefM where EngnId = 1 And MdlFrTrnId in " + pair + ")"},
            {"File2", "File1Id in (Select EngnFrTrnId from MdlsDefM where EngnId = 1 And MdlFrTrnId in " + pair + ")"},
            {"MdlsDefM", "MdlFrTrnId in " + pair},
        };
        for (const auto& [table, where] : reads) {
            sqlite3_stmt* st = Prepare(p, "Select * from " + table + " where " + where);
            while (sqlite3_step(st) == SQLITE_ROW) {
                TemplateRow r;
                r.table = table;
                for (int c = 0; c < sqlite3_column_count(st); ++c) {
                    r.columns.push_back(sqlite3_column_name(st, c));
                    // The value SQLite hands out is valid only until the next step or the
                    // finalize, hence the copy.
                    r.values.push_back(sqlite3_value_dup(sqlite3_column_value(st, c)));
                }
                rows_.push_back(std::move(r));
            }
            sqlite3_finalize(st);
        }
        for (const auto& [family, table] : kFamilies) {
            // Zero stands for "none found yet", and remains for a family without rows in the
            // template.
            std::int64_t least = 0;
            for (const TemplateRow& r : rows_)
                if (r.table == table)
                    for (size_t i = 0; i < r.columns.size(); ++i)
                        if (r.columns[i] == family && (least == 0 || sqlite3_value_int64(r.values[i]) < least))
                            least = sqlite3_value_int64(r.values[i]);
            templateFirst_[family] = least;
        }
        sqlite3_close(p);
        if (rows_.empty())
            Fail("no saved pair to copy", nullptr);
    }

    YearFiles program_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* batch_ = nullptr;
    sqlite3_stmt* nextNo_ = nullptr;
    std::map<std::string, sqlite3_stmt*> maxes_;
    std::map<std::string, sqlite3_stmt*> inserts_;
    std::vector<TemplateRow> rows_;
    std::map<std::string, std::int64_t> templateFirst_;
};

YearFiles CopyOf(const YearFiles& from, const QString& base)
{
    const YearFiles to{base + QStringLiteral(".sdb"), base + QStringLiteral("M.sdb")};
    for (const auto& [f, t] : {std::pair{from.year, to.year}, std::pair{from.master, to.master}}) {
        // Clears a copy left at the same path before the new one is written.
        QFile::remove(t);
        CopyTemplate(QFileInfo(f).absolutePath(), QFileInfo(f).fileName(), t);
    }
    AddTransferMasters(to.master);
    // The products' opening stock in godown 1 and cost centre 1, which their position counts.
    sqlite3* db = Open(to.year);
    // One row per product although each has several batches, hence the distinct. A save moves one
    // unit per line, so a million units outlast the repeated runs.
    Exec(db, "insert into OpStk (OpStkId, NewId, OldId, GdnId, LocId, DocId, SrNo, PrdId, Qty, UnitId, BasQty, CostId) "
             "select PrdId, 1, 1, 1, 1, 99, 1, PrdId, 1000000, 1, 1000000, 1 from (select distinct PrdId from PrdEnt)");
    sqlite3_close(db);
    return to;
}

} // namespace

int main(int argc, char** argv)
{
    sys::KeepFreedMemory();
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString folder = bench::StartProgramFolder(dir);
    lib::AppState& s = App::state();
    s.intLocId = 1;
    s.intUserId = -1;
    s.dtYrFrDt = kYearFrom;
    s.dtYrToDt = kYearTo;
    // The two transfer documents sit on opposite sides: 192 among the documents that bring stock
    // in, 191 among those that take it out.
    s.strInDocIds = QStringLiteral("92,94,96,99,101,117,119,192");
    s.strOutDocIds = QStringLiteral("93,95,97,100,118,120,191,210");
    OpenSystemFiles(folder, false);

    const YearFiles cached = BenchYear(folder, 10000);
    const YearFiles reportYear = CopyOf(cached, folder + QStringLiteral("/Report"));
    WriteTransfers(reportYear.year);
    // Each side saves into its own copy, so the rows one side adds do not enlarge the tables the
    // other works on.
    const YearFiles programYear = CopyOf(cached, folder + QStringLiteral("/SaveP"));
    const YearFiles rawYear = CopyOf(cached, folder + QStringLiteral("/SaveR"));

    // Declared after the temporary folder and so destroyed before it, which closes this connection
    // before the folder is removed.
    RawReport rawReport(reportYear);
    // Equal seeds, so the n-th save on either side draws the same ten products.
    std::mt19937 programRnd(5), rawRnd(5);
    std::unique_ptr<RawSave> rawSave;

    // The pair the raw side writes again: the program's first save, before the timing.
    std::mt19937 warmRnd(3);
    ProgramSave(programYear, warmRnd);

    bench::SideBySide table(bench::Clock::Cpu);
    table.SetMinTime(1.0);
    table.Add("report, 5,000 transfers of 10 lines", [&] { return ProgramReport(reportYear); },
              [&] { return rawReport.Run(); });
    table.Add("save of a 10-line transfer pair", [&] { return ProgramSave(programYear, programRnd); },
              [&] {
                  // Built on the first raw run, by which time the warm-up save above has put the
                  // pair that ReadTemplate looks for into the program's year.
                  if (!rawSave)
                      rawSave = std::make_unique<RawSave>(rawYear, programYear);
                  return rawSave->Save(rawRnd);
              });
    table.Run(argc, argv);
    rawSave.reset();
    s.CloseAll();
    return 0;
}
