/*
 * Computes the batch-wise stock summary and the batch ledger from the year file, writes either one
 * as a run of a work table, and prepares the report request that reads that run. A build function
 * chooses the batches, takes each one's stored balance and works backwards through the dated
 * movements to an opening balance. The matching write function returns the run's key, which the
 * request needs as its filter and the delete function needs to remove the rows. Opening balances,
 * ledger lines and rates share one condition on which movements count, so a change there shifts
 * them all together.
 */
#include "reports/stockledger/BatchRuns.h"

#include "lib/DocIds.h"
#include "lib/DocType.h"
#include "lib/ReportHeading.h"
#include "lib/RunKeys.h"
#include "lib/UnitCnv.h"
#include "platform/db/Value.h"
#include "platform/report/ShippedTemplates.h"

#include <map>

// The batch and expiry reports' shipped templates are compiled into the reports library.
static void InitBatchReportResources()
{
    // The macro declares a function of its own and so has to expand outside any namespace, which
    // is why this wrapper stands before stockledger opens.
    Q_INIT_RESOURCE(batch_reports);
}

namespace stockledger {

using namespace lib::doc;

namespace {

// Whether the movement d counts in its batch's stock (dated inward and outward rows of a
// document that moves stock, the shortage and excess always). The headers that move stock are
// listed once per statement and each movement's header sought in that list: a lookup of the
// header in SP for each movement reads SP's pages at random, page by page, across a year's
// movements (a movement without a header, or whose header is gone, counts in neither form).
QString Counts()
{
    // The outer brackets keep the Or together when callers join the text with And. It holds no
    // placeholder, so it can stand anywhere in a statement without shifting the bound values, but
    // the statement must name PrdEntDet as d.
    return QStringLiteral("(d.DocId In (%1,%2) Or d.SPId In (Select SPId from SP where UpStk = '1'))")
        .arg(kShortage)
        .arg(kExcess);
}

// The batches of a choice as a condition on d.PrdEntId (the expiry is checked on the rows read).
QString ChoiceFilter(const BatchChoice& c, db::Params& params)
{
    // Each condition appends its value to params as it appends its question mark. The caller must
    // therefore have added the values of all earlier placeholders already, and must place this
    // text after them.
    QString where;
    if (c.prdId != 0) {
        where += Latin(" And PrdId = ?");
        params.emplace_back(c.prdId);
    }
    // A batch number of blanks alone counts as no choice. Otherwise both sides are trimmed and put
    // in upper case, so " ab12 " finds a batch stored as "AB12".
    if (!c.batchNo.trimmed().isEmpty()) {
        where += Latin(" And Upper(Trim(RgEntNo)) = ?");
        params.emplace_back(c.batchNo.trimmed().toUpper());
    }
    // Without a product or batch number the statement gets no sub-select at all, and movements of
    // every batch are read.
    if (where.isEmpty())
        return QString();
    return Latin(" And d.PrdEntId In (Select PrdEntId from PrdEnt where 1 = 1") + where + Latin(")");
}

// The units of a product a report may show: [0] base (0), [1] second, [2] third.
struct ProductUnits {
    std::int16_t ids[3] = {0, 0, 0};
};

// Converts base quantities to one chosen unit for a whole report, asking the product master once
// per product. It keeps a reference to the connection, which must outlive it.
class UnitCache {
public:
    UnitCache(db::Connection& master, std::int16_t newId, int unitNo) : master_(master), newId_(newId), unitNo_(unitNo) {}
    // The base quantity in the chosen unit of the product.
    double Convert(std::int32_t prdId, double baseQty)
    {
        // Unit 0 is the base unit, and a zero quantity is zero in any unit, so neither needs a
        // lookup.
        if (unitNo_ <= 0 || baseQty == 0)
            return baseQty;
        auto it = units_.find(prdId);
        if (it == units_.end()) {
            auto rs = master_.OpenRecordset(Latin("Select PrdUnit1Id2, PrdUnit1Id3 from PrdMst where PrdId = ?"), {prdId});
            std::int16_t id = 0;
            // The chosen unit picks the column: 1 reads PrdUnit1Id2 and 2 reads PrdUnit1Id3. The
            // query has just these two columns, so unitNo must not exceed 2.
            if (!rs.EOF_())
                id = std::int16_t(rs[unitNo_ - 1].toInt());
            // An id of 0, from a missing product or an unset unit, is cached too, so that product
            // is not looked up again.
            it = units_.emplace(prdId, id).first;
        }
        // A product without the chosen unit is shown in its base quantity.
        if (it->second == 0)
            return baseQty;
        return lib::GetCnvQtyOrThrow(newId_, prdId, 0, it->second, baseQty);
    }

private:
    db::Connection& master_;
    std::int16_t newId_;
    int unitNo_;
    std::unordered_map<std::int32_t, std::int16_t> units_;
};

// The current rates of the batches (GetPrdCurRate): the BasRate of each batch's latest counted
// movement of the types on or before the date (the last row of the latest day): a bill that
// moved no stock sets no rate.
std::unordered_map<std::int32_t, double> GetPrdCurRate(db::Connection& year, const BatchScope& scope,
                                                       const BatchChoice& choice, const char* docIds, const QDate& date)
{
    // Bound in the order of the question marks, with the filter's values following. The day after
    // the date with a "less than" takes in the whole last day, even if DocDate carries a time. A
    // chosen godown does not narrow the rate.
    db::Params params{scope.newId, scope.oldId, date.addDays(1)};
    const QString filter = ChoiceFilter(choice, params);
    std::unordered_map<std::int32_t, double> rates;
    auto rs = year.OpenRecordset(
        Latin("Select PrdEntId, BasRate from (Select d.PrdEntId, d.BasRate, row_number() over (partition by d.PrdEntId "
          "order by d.DocDate desc, d.PrdEntDetId desc) as n from PrdEntDet d where d.NewId = ? And d.OldId = ? "
          "And d.DocDate < ? And d.DocId In (") +
            Latin(docIds) + Latin(") And ") + Counts() + filter + Latin(") where n = 1"),
        params);
    for (; !rs.EOF_(); rs.MoveNext())
        rates[std::int32_t(rs[0].toInt())] = rs[1].toDouble();
    return rates;
}

// A missing key reads as 0: a batch without a balance row has no stock, and one without a rate has
// no value. Unlike operator[], the lookup adds nothing to the map.
template <class Map>
double Find(const Map& map, std::int32_t key)
{
    const auto it = map.find(key);
    return it == map.end() ? 0.0 : it->second;
}

} // namespace

// The expiry is stored as text; a blank one gives a null date, which means no expiry.
QDate ExpiryDate(const QString& stored)
{
    if (stored.trimmed().isEmpty())
        return {};
    return db::Value(stored).toDate();
}

// Lists the batches by PrdEntId, and the summary rows and ledger lines keep that order. Product
// and batch number are tested in the statement, the expiry afterwards on the converted date.
std::vector<BatchInfo> ChooseBatches(db::Connection& year, const BatchChoice& choice)
{
    db::Params params;
    QString sql = Latin("Select d.PrdEntId, d.PrdId, d.RgEntNo, d.RgPgNo from PrdEnt d where 1 = 1");
    if (choice.prdId != 0) {
        sql += Latin(" And d.PrdId = ?");
        params.emplace_back(choice.prdId);
    }
    if (!choice.batchNo.trimmed().isEmpty()) {
        sql += Latin(" And Upper(Trim(d.RgEntNo)) = ?");
        params.emplace_back(choice.batchNo.trimmed().toUpper());
    }
    std::vector<BatchInfo> out;
    for (auto rs = year.OpenRecordset(sql + Latin(" order by d.PrdEntId"), params); !rs.EOF_(); rs.MoveNext()) {
        BatchInfo b{std::int32_t(rs[0].toInt()), std::int32_t(rs[1].toInt()), rs[2].toString(),
                    ExpiryDate(rs[3].toString())};
        // With an expiry chosen, a batch without one is left out as well, since a null date
        // differs from every valid date.
        if (choice.expiry.isValid() && b.expiry != choice.expiry)
            continue;
        out.push_back(std::move(b));
    }
    return out;
}

// Sums the counted movements per batch from the from-date on, in base quantities. Inward and
// outward stop at the end of the to-date, while net has no end date, because it is subtracted from
// a stored balance that includes everything later too. A batch without such movements is absent
// from the result.
std::unordered_map<std::int32_t, LaterMoves> MovesFrom(db::Connection& year, const BatchScope& scope,
                                                       std::int32_t gdnId, const QDate& from, const QDate& to)
{
    // The first two values belong to the sums in the select list and so come before the from-date
    // of the where clause.
    db::Params params{to.addDays(1), to.addDays(1), from, scope.newId, scope.oldId};
    QString sql = Latin("Select d.PrdEntId, Sum(case when d.DocDate < ? And d.DocId In (%1) then ifnull(d.BasQty, 0) else 0 end), "
                    "Sum(case when d.DocDate < ? And d.DocId In (%2) then ifnull(d.BasQty, 0) else 0 end), "
                    "Sum(case when d.DocId In (%1) then ifnull(d.BasQty, 0) else -ifnull(d.BasQty, 0) end) "
                    "from PrdEntDet d where d.DocId In (%1,%2) And d.DocDate >= ? And d.NewId = ? And d.OldId = ?")
                      .arg(Latin(kBatchInDocIds), Latin(kBatchOutDocIds));
    // A godown or location of 0 sets no condition and takes them all together.
    if (gdnId > 0) {
        sql += Latin(" And d.GdnId = ?");
        params.emplace_back(gdnId);
    }
    if (scope.locId > 0) {
        sql += Latin(" And d.LocId = ?");
        params.emplace_back(scope.locId);
    }
    std::unordered_map<std::int32_t, LaterMoves> out;
    for (auto rs = year.OpenRecordset(sql + Latin(" And ") + Counts() + Latin(" group by d.PrdEntId"), params); !rs.EOF_();
         rs.MoveNext())
        out[std::int32_t(rs[0].toInt())] = {rs[1].toDouble(), rs[2].toDouble(), rs[3].toDouble()};
    return out;
}

// The balances as BatchBal holds them, added up over godowns and locations unless one is chosen.
// Callers treat them as the stock after all dated movements and subtract backwards from there.
std::unordered_map<std::int32_t, double> StoredBalances(db::Connection& year, const BatchScope& scope,
                                                        std::int32_t gdnId)
{
    db::Params params{scope.newId, scope.oldId};
    QString sql = Latin("Select PrdEntId, Sum(Qty) from BatchBal where NewId = ? And OldId = ?");
    if (gdnId > 0) {
        sql += Latin(" And GdnId = ?");
        params.emplace_back(gdnId);
    }
    if (scope.locId > 0) {
        sql += Latin(" And LocId = ?");
        params.emplace_back(scope.locId);
    }
    std::unordered_map<std::int32_t, double> out;
    for (auto rs = year.OpenRecordset(sql + Latin(" group by PrdEntId"), params); !rs.EOF_(); rs.MoveNext())
        out[std::int32_t(rs[0].toInt())] = rs[1].toDouble();
    return out;
}

// The balance at the end of the day: the stored balance less the net of everything dated later.
std::unordered_map<std::int32_t, double> BalancesAt(db::Connection& year, const BatchScope& scope, std::int32_t gdnId,
                                                    const QDate& day)
{
    auto balances = StoredBalances(year, scope, gdnId);
    const QDate after = day.addDays(1);
    // Just the net is used here, so the to-date has no effect. A batch that has movements but no
    // stored balance starts from 0 through operator[].
    for (const auto& [id, m] : MovesFrom(year, scope, gdnId, after, after))
        balances[id] -= m.net;
    return balances;
}

// ---- summary

std::vector<SummaryRow> BuildBatchSummary(db::Connection& year, db::Connection& master, const BatchScope& scope,
                                          const SummaryChoice& c)
{
    const std::vector<BatchInfo> batches = ChooseBatches(year, c.batches);
    // With no batch chosen, the heavier balance, movement and rate queries are not run.
    if (batches.empty())
        return {};
    const auto stored = StoredBalances(year, scope, c.gdnId);
    const auto moves = MovesFrom(year, scope, c.gdnId, c.from, c.asOn);
    // Rates are sought up to the as-on date, not from the start of the period, so an older bill
    // still gives a rate to a batch without a recent one.
    const auto purRates = GetPrdCurRate(year, scope, c.batches, "92", c.asOn);
    const auto salRates = GetPrdCurRate(year, scope, c.batches, "93,210", c.asOn);
    UnitCache units(master, scope.newId, c.unitNo);
    std::vector<SummaryRow> rows;
    rows.reserve(batches.size());
    for (const BatchInfo& b : batches) {
        const auto m = moves.find(b.prdEntId);
        const LaterMoves later = m == moves.end() ? LaterMoves{} : m->second;
        // Stored 100, with 30 in and 10 out during the period and 5 in after it, gives a net of
        // 25, an opening of 75 and a balance of 95. The later 5 stay out of the report.
        const double opening = Find(stored, b.prdEntId) - later.net;
        const double balance = opening + later.inward - later.outward;
        // The closing balance alone decides: a batch that opened with 10 and issued 10 is dropped
        // too unless zero stock is asked for.
        if (balance == 0 && !c.zeroStock)
            continue;
        // Values are of the base balance at the rate per base unit, whatever unit is shown.
        rows.push_back({b.prdEntId, units.Convert(b.prdId, opening), units.Convert(b.prdId, later.inward),
                        units.Convert(b.prdId, later.outward), units.Convert(b.prdId, balance),
                        balance * Find(purRates, b.prdEntId), balance * Find(salRates, b.prdEntId)});
    }
    return rows;
}

// Writes the rows as a run that replaces oldKey and returns the new key. The PurRate and SalRate
// columns receive values, that is balance times rate, not the rates themselves.
std::int64_t WriteBatchSummary(db::Connection& dataWork, std::int64_t oldKey, const std::vector<SummaryRow>& rows,
                               const QString& gdnName)
{
    return lib::ReplaceWorkRun(dataWork, Latin("TempTbl"), Latin("TempTblId"), oldKey, [&](std::int64_t key) {
        // TempId restarts at 1 in each run and records the order of the rows, so it identifies a
        // row only together with the run's key.
        std::int64_t id = 0;
        for (const SummaryRow& r : rows)
            dataWork.Execute(Latin("Insert into TempTbl (TempTblId, TempId, PrdEntId, Opening, Received, Issued, BalQty, "
                               "GdnName, PurRate, SalRate) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                             {key, ++id, r.prdEntId, r.opening, r.received, r.issued, r.balQty, gdnName, r.purValue,
                              r.salValue});
    });
}

// The godown's name is used only with a godown id above 0; otherwise the title speaks of all
// godowns, whatever gdnName holds.
QString SummaryTitle(const SummaryChoice& c)
{
    const QString period = Latin(" From ") + c.from.toString(Latin("dd-MMM-yyyy")) + Latin(" to ") +
                           c.asOn.toString(Latin("dd-MMM-yyyy")) + Latin(" for ") + c.unitText;
    if (c.gdnId > 0)
        return Latin("Batch Number Wise Stock Summary of Godown ") + c.gdnName + period;
    return Latin("Batch Number Wise Stock Summary of All Godowns") + period;
}

// Detail takes precedence: withValue makes no difference once detail is asked for.
QString SummaryTemplate(bool detail, bool withValue)
{
    if (detail)
        return Latin("RptPhrmStkDet");
    return withValue ? Latin("RptPhrmStkVal") : Latin("RptPhrmStk");
}

report::Request BatchReportRequest(const QString& templateName)
{
    // The templates are registered before one of them is requested by name.
    InitBatchReportResources();
    report::Request rq = report::ShippedRequest(Latin(kBatchTemplateFolder), templateName);
    // This assignment replaces the whole set of formulas, so callers add their own only after this
    // function returns.
    rq.formulas = lib::CompanyHeading();
    return rq;
}

// The FrDate formula carries the complete title here, not just a date as it does for the ledger.
report::Request BatchSummaryRequest(const QString& templateName, std::int64_t runKey, const QString& title)
{
    report::Request rq = BatchReportRequest(templateName);
    rq.formulas.Set(Latin("FrDate"), title);
    // The key filter keeps other runs in TempTbl out of the report.
    rq.filter.Where(Latin("TempTblId"), report::Op::Equal, runKey);
    return rq;
}

// Removes a run without writing another. WriteBatchSummary already replaces the old run and needs
// no call to this first.
void DeleteSummaryRun(db::Connection& dataWork, std::int64_t key)
{
    lib::DeleteWorkRun(dataWork, Latin("TempTbl"), Latin("TempTblId"), key);
}

// ---- ledger

std::vector<LedgerLine> BuildBatchLedger(db::Connection& year, db::Connection& master, const BatchScope& scope,
                                         const LedgerChoice& c, const QDate& yearFrom)
{
    // Ledger quantities stay in the base unit; the master connection serves only to find names.
    const std::vector<BatchInfo> batches = ChooseBatches(year, c.batches);
    if (batches.empty())
        return {};
    // Opening balances: the stored balance less the movements from the from-date on.
    std::unordered_map<std::int32_t, double> opening = StoredBalances(year, scope, 0);
    for (const auto& [id, m] : MovesFrom(year, scope, 0, c.from, c.from))
        opening[id] -= m.net;

    // One movement as read, its quantity still unsigned; the sign comes later from the document
    // type.
    struct Move {
        QDate date;
        QString docNo;
        int docId;
        double basQty;
        std::int32_t gdnId;
        std::int32_t actId;
    };
    std::map<std::int32_t, std::vector<Move>> moves;
    // The dates run from the start of c.from up to, but not including, the day after c.to. The
    // filter's values follow these four because its text stands after their placeholders.
    db::Params params{c.from, c.to.addDays(1), scope.newId, scope.oldId};
    const QString filter = ChoiceFilter(c.batches, params);
    auto rs = year.OpenRecordset(
        Latin("Select d.PrdEntId, d.DocDate, Trim(ifnull(d.DocPref, '')) || ifnull(d.DocNo, ''), d.DocId, ifnull(d.BasQty, 0), "
          "ifnull(d.GdnId, 0), ifnull((Select SP.Act1Id from SP where SP.SPId = d.SPId), 0) from PrdEntDet d "
          "where d.DocId In (%1,%2) And d.DocDate >= ? And d.DocDate < ? And d.NewId = ? And d.OldId = ?")
                .arg(Latin(kBatchInDocIds), Latin(kBatchOutDocIds)) +
            filter + Latin(" And ") + Counts() + Latin(" order by d.PrdEntId, d.DocDate, d.PrdEntDetId"),
        params);
    for (; !rs.EOF_(); rs.MoveNext())
        moves[std::int32_t(rs[0].toInt())].push_back({rs[1].toDate(), rs[2].toString(), int(rs[3].toInt()),
                                                      rs[4].toDouble(), std::int32_t(rs[5].toInt()),
                                                      std::int32_t(rs[6].toInt())});
    rs.Close();

    // Two caches, because a party and a godown may have the same id.
    std::unordered_map<std::int32_t, QString> parties, godowns;
    // Looks a name up once per id. An id without a master row gives an empty name, which is cached
    // as well.
    const auto name = [&](std::unordered_map<std::int32_t, QString>& cache, const char* sql, std::int32_t id) {
        auto it = cache.find(id);
        if (it == cache.end()) {
            auto r = master.OpenRecordset(Latin(sql), {id});
            it = cache.emplace(id, r.EOF_() ? QString() : r[0].toString()).first;
        }
        return it->second;
    };
    std::vector<LedgerLine> lines;
    for (const BatchInfo& b : batches) {
        const auto m = moves.find(b.prdEntId);
        double balance = Find(opening, b.prdEntId);
        // Here a batch with movements is kept even if it opens at zero, unlike in the summary,
        // where the closing balance decides.
        if (!c.zeroStock && balance == 0 && m == moves.end())
            continue;
        // Each listed batch starts with this line. It is dated yearFrom, though its balance is the
        // one just before c.from, and its movement is 0 so that the opening is not taken for a
        // receipt.
        lines.push_back({b.prdEntId, yearFrom, QString(), kOpeningStock, Latin("OPST"), Latin("Opening Stock"), 0, balance});
        if (m == moves.end())
            continue;
        for (const Move& mv : m->second) {
            // The running balance relies on the query's order by date and then PrdEntDetId. From
            // an opening of 40, an inward 10 gives +10 and 50, then an outward 15 gives -15 and
            // 35.
            const bool inward = IsBatchInward(mv.docId);
            const double reIs = inward ? mv.basQty : -mv.basQty;
            balance += reIs;
            QString particular;
            // A transfer names the godown of its own movement row; any other document names the
            // account of its SP header.
            if (mv.docId == kTransferOut || mv.docId == kTransferIn)
                particular = (mv.docId == kTransferOut ? Latin("Transfer out ") : Latin("Transfer in ")) +
                             name(godowns, "Select GdnName from GdnMst where GdnId = ?", mv.gdnId);
            else
                particular = name(parties, "Select ActName from ActMst where ActId = ?", mv.actId);
            lines.push_back({b.prdEntId, mv.date, mv.docNo, mv.docId, lib::GetDocType(mv.docId), particular, reIs, balance});
        }
    }
    return lines;
}

// Writes the lines as a run that replaces oldKey. TempLedgId numbers them from 1 in the order
// built, which the running balances depend on to read correctly.
std::int64_t WriteBatchLedger(db::Connection& dataWork, std::int64_t oldKey, const std::vector<LedgerLine>& lines)
{
    return lib::ReplaceWorkRun(dataWork, Latin("TempTblLedg"), Latin("TempTblLedgId"), oldKey, [&](std::int64_t key) {
        std::int64_t id = 0;
        for (const LedgerLine& l : lines)
            dataWork.Execute(Latin("Insert into TempTblLedg (TempTblLedgId, TempLedgId, PrdEntId, DocDate, DocNo, DocId, "
                               "DocType, Particular, ReIs, BalQty) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                             {key, ++id, l.prdEntId, l.docDate, l.docNo, l.docId, l.docType, l.particular, l.reIs,
                              l.balQty});
    });
}

// The dates only label the report; the run's key selects the lines, so they should be the dates
// the run was built with.
report::Request BatchLedgerRequest(std::int64_t runKey, const QDate& from, const QDate& to)
{
    report::Request rq = BatchReportRequest(Latin("RptPhrmStkLedg"));
    rq.formulas.Set(Latin("FrDate"), from.toString(Latin("dd/MM/yyyy")));
    rq.formulas.Set(Latin("ToDate"), to.toString(Latin("dd/MM/yyyy")));
    rq.filter.Where(Latin("TempTblLedgId"), report::Op::Equal, runKey);
    return rq;
}

void DeleteLedgerRun(db::Connection& dataWork, std::int64_t key)
{
    lib::DeleteWorkRun(dataWork, Latin("TempTblLedg"), Latin("TempTblLedgId"), key);
}

} // namespace stockledger
