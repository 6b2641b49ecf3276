/*
 * Removes stock and voucher headers that no longer lead to a source document, and checks and
 * rebuilds the kept balance tables of a year file. The two pass functions go through runPass,
 * which picks the document types for the engine and calls PurgeOrphans with the company and year
 * from the application state. PurgeOrphans finds the orphans with one query, then deletes lines,
 * headers and links in one transaction. Its errors reach direct callers, while runPass turns them
 * into a message box.
 */
#include "settings/DocDataChecks.h"

#include "lib/AppState.h"
#include "lib/DocIds.h"
#include "lib/LibErrors.h"
#include "lib/SqlLists.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

namespace settings {

namespace {

// Ids per delete statement.
constexpr int kDeleteChunk = 400;

// Both tables of an engine share the key column name, so one id list serves to delete lines and
// headers.
struct EngineTables {
    const char* header;     // SF1 / File1
    const char* lines;      // SF2 / File2
    const char* key;        // SF1Id / File1Id
};

EngineTables tablesOf(PurgeEngine engine)
{
    return engine == PurgeEngine::Stock ? EngineTables{"SF1", "SF2", "SF1Id"} : EngineTables{"File1", "File2", "File1Id"};
}

// Splits long id lists so that no statement gets more than kDeleteChunk placeholders: 900 ids run
// as 400, 400 and 100. An empty list runs nothing. Table and column names are put into the SQL as
// text, so they must be fixed names.
void deleteIn(db::Connection& cn, const QString& table, const QString& column, const std::vector<std::int64_t>& ids)
{
    for (size_t from = 0; from < ids.size(); from += kDeleteChunk) {
        const size_t n = std::min(ids.size() - from, size_t(kDeleteChunk));
        db::Params params;
        params.reserve(n);
        for (size_t i = 0; i < n; ++i)
            params.push_back(ids[from + i]);
        cn.Execute(QStringLiteral("Delete from %1 where %2 in (%3)").arg(table, column, lib::Placeholders(qsizetype(n))),
                   params);
    }
}

// The count of removed headers is not passed on. When the list of document types is empty, as for
// a stock pass with a model code other than 57, PurgeOrphans returns at once.
void runPass(PurgeEngine engine, const PurgeProgress& progress, db::Connection& cn, const QString& context)
{
    const lib::AppState& s = App::state();
    std::vector<QString> ids;
    if (engine == PurgeEngine::Stock) {
        for (int id : StockCheckDocIds(s.intModelCode))
            ids.push_back(QString::number(id));
    } else {
        for (const QString& id : VoucherCheckDocIds())
            ids.push_back(id);
    }
    try {
        PurgeOrphans(engine, cn, s.intNewId, s.intOldId, ids, progress);
    } catch (const std::exception& e) {
        lib::ShowCodedInfoBox(context, lib::LibError::From(e));
    }
}

} // namespace

std::vector<int> StockCheckDocIds(int modelCode)
{
    if (modelCode == 57)
        return {lib::doc::kChallan, lib::doc::kWholesale, lib::doc::kRetail,         lib::doc::kSalesReturn,
                lib::doc::kGrn,     lib::doc::kPurchase,  lib::doc::kPurchaseReturn};
    return {};
}

// The ids are text because File1.DocId is text. A repeated id would do no harm, as the list only
// feeds an IN condition.
QStringList VoucherCheckDocIds()
{
    return QStringList{
        // sales
        "2", "5", "7", "14", "87", "93", "108", "110", "112", "114", "116", "118", "120", "122", "124", "135",
        "141", "142", "146", "148", "162", "163", "165", "186", "210", "224", "228",
        // purchases
        "1", "6", "8", "13", "86", "92", "107", "109", "111", "113", "115", "117", "119", "121", "123", "134",
        "150", "151", "170", "225", "229",
        // sales returns ("142" stands in the sales too)
        "11", "80", "90", "96",
        // purchase returns
        "12", "81", "91", "97"};
}

// A header is an orphan when it has no link row for the engine, or when its link with the lowest
// MdlDefMId points to no SP row with a positive SPId. A link to SPId 0 therefore counts as no
// document.
int PurgeOrphans(PurgeEngine engine, db::Connection& cnYear, std::int32_t newId, std::int32_t oldId,
                 const std::vector<QString>& docIds, const PurgeProgress& progress)
{
    if (docIds.empty())
        return 0;
    const EngineTables t = tablesOf(engine);
    const QString header = QString::fromLatin1(t.header), key = QString::fromLatin1(t.key);
    // The order must follow the placeholders of filter: company, year, then the document types.
    // The count and the orphan query both use this same list, with filter appearing once in each.
    db::Params params{newId, oldId};
    for (const QString& id : docIds) {
        // SF1.DocId is a number, File1.DocId text.
        if (engine == PurgeEngine::Stock)
            params.push_back(id.toInt());
        else
            params.push_back(id);
    }
    const QString filter = QStringLiteral("NewId = ? and OldId = ? and DocId in (%1)").arg(lib::Placeholders(qsizetype(docIds.size())));

    db::Transaction tr(cnYear);
    const int count = int(cnYear.OpenRecordset(QStringLiteral("Select count(%1) from %2 where %3").arg(key, header, filter), params)[0].toInt());
    if (count == 0) {
        tr.Commit();
        return 0;
    }
    if (progress)
        progress(0, count);

    // The headers oldest first, each with its first link row of the engine; those whose link
    // is missing or names no document are the orphans.
    const QString sql = QStringLiteral(
        "select h.HeadId, h.Seq, l.MdlDefMId from ("
        "  select %1 as HeadId, row_number() over (order by DocDate, %1) as Seq,"
        "    (select min(m.MdlDefMId) from MdlsDefM m where m.EngnFrTrnId = %2.%1 and m.EngnId = %4) as FirstLink"
        "  from %2 where %3) h "
        "left join MdlsDefM l on l.MdlDefMId = h.FirstLink "
        "where h.FirstLink is null or not exists (select 1 from SP where SP.SPId = l.MdlFrTrnId and SP.SPId > 0) "
        "order by h.Seq")
                            .arg(key, header, filter)
                            .arg(int(engine));
    // The ids are collected first and deleted after the loop, so the query is not reading tables
    // while they change. Only the first link of an orphan is collected.
    std::vector<std::int64_t> heads, links;
    for (auto rs = cnYear.OpenRecordset(sql, params); !rs.EOF_(); rs.MoveNext()) {
        heads.push_back(rs[0].toInt());
        if (!rs[2].isNull())
            links.push_back(rs[2].toInt());
        // Seq numbers all matching headers, not just orphans, so progress can jump: with 200
        // headers and orphans at 3 and 150 it reports 3, 150 and finally 200.
        if (progress)
            progress(int(rs[1].toInt()), count);
    }
    // Lines go before their headers, so no step leaves lines without a header.
    deleteIn(cnYear, QString::fromLatin1(t.lines), key, heads);
    deleteIn(cnYear, header, key, heads);
    deleteIn(cnYear, QStringLiteral("MdlsDefM"), QStringLiteral("MdlDefMId"), links);
    tr.Commit();
    if (progress)
        progress(count, count);
    return int(heads.size());
}

std::vector<schema::KeptDifference> CheckBatchBalances(db::Connection& cnYear, const PurgeProgress& progress)
{
    const QString year = QStringLiteral("QNDATF.MDB");
    db::Transaction tr(cnYear);
    // The comparison must come before the rebuild, which replaces the stored values it examines.
    // Sharing one transaction keeps both steps together, and an error in the rebuild leaves the
    // tables uncommitted.
    std::vector<schema::KeptDifference> differences = schema::CompareKeptTables(cnYear, year);
    schema::RebuildKeptTables(cnYear, year, progress);
    tr.Commit();
    return differences;
}

void PurgeStockOrphans(const PurgeProgress& progress, db::Connection& cn)
{
    runPass(PurgeEngine::Stock, progress, cn, QStringLiteral("(Checking stock entries) "));
}

void PurgeVoucherOrphans(const PurgeProgress& progress, db::Connection& cn)
{
    runPass(PurgeEngine::Voucher, progress, cn, QStringLiteral("(Checking accounts entries) "));
}

} // namespace settings
