// The document data checks (the stock and the voucher pass) on a year of 100,000 trade
// documents, each with a voucher (File1 + 5 File2 lines) and a stock voucher (SF1 + 5 SF2
// lines) linked in MdlsDefM, after 1,000 of the documents were deleted; beside raw SQLite
// deleting the same orphans in one transaction: each engine's orphans found once with NOT
// EXISTS into a keyed temp table, their lines, links and headers then deleted by key.
//
// Both sides run inside a transaction that is rolled back at the end of each call, so every
// call finds the same orphans; the result compared is the number of headers removed.
#include "BenchFolder.h"
#include "RawSqlite.h"
#include "SideBySide.h"

#include "lib/AppState.h"
#include "platform/db/Connection.h"
#include "platform/sys/Allocator.h"
#include "platform/db/Transaction.h"
#include "settings/DocDataChecks.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <random>
#include <sqlite3.h>
#include <algorithm>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

namespace {

using namespace bench;

const int kDocs = bench::CheckRun() ? 10000 : 100000;   // a check run: a tenth
const int kDeleted = kDocs / 100;
constexpr int kLines = 5;
constexpr int kDocTypes[] = {93, 92, 95, 96, 97, 94, 210};
const QDate kYearFrom(2010, 4, 1);

// Binds the values in order (numbers and texts) and runs the statement once.
void Step(sqlite3_stmt* st, std::initializer_list<std::variant<int, std::string>> values)
{
    int i = 1;
    for (const auto& v : values) {
        if (const int* n = std::get_if<int>(&v))
            sqlite3_bind_int(st, i++, *n);
        else
            sqlite3_bind_text(st, i++, std::get<std::string>(v).c_str(), -1, SQLITE_TRANSIENT);
    }
    if (sqlite3_step(st) != SQLITE_DONE)
        Fail("insert", sqlite3_db_handle(st));
    sqlite3_reset(st);
}

void Generate(const QString& path)
{
    sqlite3* db = Open(path);
    Exec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA cache_size = -200000");
    Exec(db, "BEGIN IMMEDIATE");
    const auto indexes = DropIndexes(db, "'SP', 'SF1', 'SF2', 'File1', 'File2', 'MdlsDefM'");

    sqlite3_stmt* sp = Prepare(db, "insert into SP (SPId, NewId, OldId, DocId, DocNo, DocDate) values (?, 1, 1, ?, ?, ?)");
    sqlite3_stmt* f1 = Prepare(db, "insert into File1 (File1Id, NewId, OldId, DocNo, DocId, DocDate) values (?, 1, 1, ?, ?, ?)");
    sqlite3_stmt* f2 = Prepare(db, "insert into File2 (File2Id, File1Id, ActId) values (?, ?, ?)");
    sqlite3_stmt* s1 = Prepare(db, "insert into SF1 (SF1Id, NewId, OldId, DocNo, DocId, DocDate) values (?, 1, 1, ?, ?, ?)");
    sqlite3_stmt* s2 = Prepare(db, "insert into SF2 (SF2Id, SF1Id, PrdId) values (?, ?, ?)");
    sqlite3_stmt* lk = Prepare(db, "insert into MdlsDefM (MdlDefMId, MdlId, MdlFrTrnId, EngnId, EngnFrTrnId) values (?, 20, ?, ?, ?)");
    std::mt19937 rnd(20100401);
    std::uniform_int_distribution<int> day(0, 364), prd(1, 2000);
    int line = 0, link = 0;
    for (int d = 1; d <= kDocs; ++d) {
        const int docId = kDocTypes[d % 7];
        const std::string date = kYearFrom.addDays(day(rnd)).toString(Qt::ISODate).toStdString();
        const std::string docText = std::to_string(docId);
        Step(sp, {d, docId, d, date});
        Step(f1, {d, d, docText, date});
        Step(s1, {d, d, docId, date});
        for (int l = 0; l < kLines; ++l) {
            ++line;
            Step(f2, {line, d, 31 + l});
            Step(s2, {line, d, prd(rnd)});
        }
        Step(lk, {++link, d, 1, d});
        Step(lk, {++link, d, 2, d});
    }
    for (sqlite3_stmt* st : {sp, f1, f2, s1, s2, lk})
        sqlite3_finalize(st);
    // Documents deleted since, spread over the year's ids.
    Exec(db, "delete from SP where SPId % " + std::to_string(kDocs / kDeleted) + " = 0");
    CreateIndexes(db, indexes);
    Exec(db, "COMMIT");
    sqlite3_close(db);
}

std::string quoted(const QStringList& ids)
{
    std::string out;
    for (const QString& id : ids)
        out += (out.empty() ? "'" : ", '") + id.toStdString() + "'";
    return out;
}

// Raw SQLite, one transaction: each engine's orphans (headers of the checked types whose link
// names no document, found with NOT EXISTS) found once into a keyed temp table, then their
// lines, links and headers deleted by key (as the program finds them once and deletes by id).
class Raw {
public:
    explicit Raw(const QString& path)
    {
        db_ = Open(path);
        ProgramPageCache(db_);
        Exec(db_, "create temp table orphan (id integer primary key)");
        std::string stockIds;
        for (int id : settings::StockCheckDocIds(57))
            stockIds += (stockIds.empty() ? "" : ", ") + std::to_string(id);
        const std::string vouchers = quoted(settings::VoucherCheckDocIds());
        for (const auto& [head, lines, key, engine, ids] :
             {std::tuple<std::string, std::string, std::string, int, std::string>{"File1", "File2", "File1Id", 1, vouchers},
              {"SF1", "SF2", "SF1Id", 2, stockIds}}) {
            const std::string e = std::to_string(engine);
            statements_.push_back(Prepare(db_, "insert into temp.orphan (id) select h." + key + " from " + head
                + " h where h.NewId = 1 and h.OldId = 1 and h.DocId in (" + ids
                + ") and not exists (select 1 from MdlsDefM m join SP on SP.SPId = m.MdlFrTrnId where m.EngnFrTrnId = h." + key
                + " and m.EngnId = " + e + ")"));
            statements_.push_back(Prepare(db_, "delete from " + lines + " where " + key + " in (select id from temp.orphan)"));
            statements_.push_back(Prepare(db_, "delete from MdlsDefM where EngnId = " + e
                                                   + " and EngnFrTrnId in (select id from temp.orphan)"));
            statements_.push_back(Prepare(db_, "delete from " + head + " where " + key + " in (select id from temp.orphan)"));
            counted_.push_back(statements_.back());
            statements_.push_back(Prepare(db_, "delete from temp.orphan"));
        }
    }
    ~Raw()
    {
        for (sqlite3_stmt* st : statements_)
            sqlite3_finalize(st);
        sqlite3_close(db_);
    }

    double Purge()
    {
        Exec(db_, "BEGIN IMMEDIATE");
        double headers = 0;
        for (sqlite3_stmt* st : statements_) {
            if (sqlite3_step(st) != SQLITE_DONE)
                Fail("delete", db_);
            if (std::find(counted_.begin(), counted_.end(), st) != counted_.end())
                headers += sqlite3_changes(db_);
            sqlite3_reset(st);
        }
        Exec(db_, "ROLLBACK");
        return headers;
    }

private:
    sqlite3* db_ = nullptr;
    std::vector<sqlite3_stmt*> statements_, counted_;
};

} // namespace

int main(int argc, char** argv)
{
    sys::KeepFreedMemory();
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString folder = bench::StartProgramFolder(dir);
    lib::AppState& s = App::state();
    s.intModelCode = 57;

    const QString path = folder + QStringLiteral("/T11.sdb");
    bench::CopyTemplate(folder, QStringLiteral("QNDATF.MDB"), path);
    Generate(path);
    std::printf("year file of %d documents (%d deleted): %.1f MB\n", kDocs, kDeleted, QFile(path).size() / 1048576.0);

    db::Connection cn;
    cn.Open(path);
    std::vector<QString> stockIds, voucherIds;
    for (int id : settings::StockCheckDocIds(57))
        stockIds.push_back(QString::number(id));
    for (const QString& id : settings::VoucherCheckDocIds())
        voucherIds.push_back(id);
    Raw raw(path);

    bench::SideBySide table;
    table.Add(kDocs == 100000 ? "both data checks, 100k documents" : "both data checks, 10k documents",
              [&] {
                  db::Transaction outer(cn);   // rolled back: every call finds the same orphans
                  return double(settings::PurgeOrphans(settings::PurgeEngine::Voucher, cn, 1, 1, voucherIds)
                                + settings::PurgeOrphans(settings::PurgeEngine::Stock, cn, 1, 1, stockIds));
              },
              [&] { return raw.Purge(); });
    table.Run(argc, argv);
    cn.Close();
    s.CloseAll();
    return 0;
}
