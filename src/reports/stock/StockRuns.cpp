/*
 * Builds the rows, work tables and report requests behind the stock valuation and moving-items
 * reports, the stock movement and the bank statement. A builder lists the products, reads their
 * quantities and rates in bulk and then makes the rows in product order; a writer stores them
 * under a run key, and the request filters a template by that key. Movement and bank statement
 * share MovRow and the table StkMnt, so they share the writer and the delete as well. The small
 * helpers for progress, templates, filters and godown captions also serve the forms in
 * StockPosition.cpp.
 */
#include "reports/stock/StockRuns.h"

#include "lib/DocIdLists.h"
#include "lib/ReportHeading.h"
#include "lib/RunKeys.h"
#include "platform/report/ShippedTemplates.h"

// The stock summaries' shipped templates are compiled into the reports library.
static void InitStockResources()
{
    // Qt does not allow this macro inside a namespace, which is why the function stands outside
    // stocksum. Resources in a static library may be missing at run time unless they are
    // initialised this way.
    Q_INIT_RESOURCE(stock_reports);
}

namespace stocksum {

namespace {

const QString kDate = QStringLiteral("dd/MM/yyyy");

} // namespace

// Starts with two spaces because callers append it directly to a heading, as in "Stock Valuation
// Report As On Date 31/05/2025  For All Godowns".
QString GodownSuffix(std::int16_t gdnId, const QString& gdnName)
{
    return gdnId > 0 ? QStringLiteral("  For Godown : ") + gdnName : QStringLiteral("  For All Godowns");
}

void Step(const std::function<void(int, int)>& step, int done, int of)
{
    // Progress is optional: calling an empty std::function would throw std::bad_function_call.
    if (step)
        step(done, of);
}

report::Request Shipped(const QString& name)
{
    // Has to come first, so that the resource path below can be found.
    InitStockResources();
    return report::ShippedRequest(QStringLiteral(":/reports/stock"), name);
}

// Serves four reports. A valuation reads no movements and leaves totQty at 0, and the non-moving
// list drops every product that moved. Slow and fast moving list the same rows; they differ in the
// order that ValRequest asks for.
std::vector<ValRow> BuildValRows(db::Connection& year, db::Connection& master, const Scope& scope,
                                 const ValChoice& choice, const std::function<void(int, int)>& step)
{
    const std::vector<Item> products = ProductsByName(master, scope.newId, choice.grpId);
    const int of = int(products.size());
    Step(step, 0, of);
    if (products.empty())
        return {};
    const bool valuation = choice.kind == ValKind::Valuation;
    Quantities rec, iss;
    if (!valuation) {
        auto moved = MovementsOrThrow(year, scope, choice.from, choice.to, {QStringLiteral("IN"), QStringLiteral("OUT")},
                                      products, choice.unitChoice);
        rec = std::move(moved[0]);
        iss = std::move(moved[1]);
    }
    // The products the run lists: every one, or the non-moving ones.
    std::vector<Item> listed;
    // A product counts as non-moving when its receipts and its issues are both zero. Testing their
    // sum would not be the same if one of them were negative.
    for (const Item& p : products)
        if (choice.kind != ValKind::NonMoving || (QtyOf(rec, p.id) == 0 && QtyOf(iss, p.id) == 0))
            listed.push_back(p);
    const bool before = choice.kind == ValKind::NonMoving;
    // The non-moving list shows the balance at the opening of the first day, the others the
    // balance at the close of the last. Just the listed products are asked for, which saves work
    // when many have moved.
    const Quantities bal = PositionsOrThrow(year, scope, before ? choice.from : choice.to,
                                            before ? QStringLiteral("OP") : QStringLiteral("CL"), listed,
                                            choice.unitChoice);
    const RateRule rule{valuation, QString::fromLatin1(lib::kValSalDocIds)};
    const auto rates = RatesOrThrow(year, master, scope, choice.to, choice.rateOption, rule, listed, choice.unitChoice);
    std::vector<ValRow> rows;
    rows.reserve(listed.size());
    int done = 0;
    // The position in listed, which holds a part of products in the same order, so one index is
    // enough to walk both. With products A, B, C and listed A, C, product B makes a progress step
    // and is skipped, then C matches. Sorting either list on its own would break this.
    std::size_t next = 0;
    for (const Item& p : products) {
        Step(step, ++done, of);
        if (next == listed.size() || listed[next].id != p.id)
            continue;
        ++next;
        ValRow r;
        r.grpId = p.grpId;
        r.prdId = p.id;
        r.balQty = QtyOf(bal, p.id);
        // at() throws std::out_of_range for a missing product, so RatesOrThrow has to return an
        // entry for each listed one.
        r.rate = rates.at(p.id);
        r.totQty = valuation ? 0.0 : QtyOf(rec, p.id) + QtyOf(iss, p.id);
        rows.push_back(r);
    }
    return rows;
}

std::int64_t WriteValRun(db::Connection& dataWork, std::int64_t oldKey, const std::vector<ValRow>& rows,
                         const std::function<void(int, int)>& step)
{
    return WriteRows(dataWork, "TempTbl1", "TempTbl1Id", oldKey,
                     QStringLiteral("Insert into TempTbl1 (TempTbl1Id, PrdGrpId, PrdId, BalQty, Rate, TotQty) values "
                                    "(?, ?, ?, ?, ?, ?)"),
                     rows, [](const ValRow& r) { return db::Params{r.grpId, r.prdId, r.balQty, r.rate, r.totQty}; },
                     step);
}

void DeleteValRun(db::Connection& dataWork, std::int64_t key)
{
    lib::DeleteWorkRun(dataWork, QStringLiteral("TempTbl1"), QStringLiteral("TempTbl1Id"), key);
}

// A valuation has one date and returns early. The other kinds set just their opening words and
// share the ending with the period.
QString ValHeading(const ValChoice& choice)
{
    QString h;
    switch (choice.kind) {
    case ValKind::Valuation:
        h = QStringLiteral("Stock Valuation Report As On Date ") + choice.to.toString(kDate);
        return h + GodownSuffix(choice.gdnId, choice.gdnName);
    case ValKind::NonMoving:
        h = QStringLiteral("Non Moving Items Report From ");
        break;
    case ValKind::SlowMoving:
        h = QStringLiteral("Slow Moving Items Report From ");
        break;
    case ValKind::FastMoving:
        h = QStringLiteral("Fast Moving Items Report From ");
        break;
    }
    return h + choice.from.toString(kDate) + QStringLiteral(" To ") + choice.to.toString(kDate) +
           GodownSuffix(choice.gdnId, choice.gdnName);
}

report::Request ValRequest(std::int64_t key, const ValChoice& choice)
{
    report::Request rq = Shipped(QStringLiteral("RptStkVal"));
    rq.filter.Where(QStringLiteral("TempTbl1Id"), report::Op::Equal, qlonglong(key));
    rq.formulas = lib::CompanyHeading();
    rq.formulas.Set(QStringLiteral("RptHdng"), ValHeading(choice));
    // The order by total movement is what makes the list slow or fast moving: quantities 2, 9 and
    // 5 print as 2, 5, 9 or as 9, 5, 2, with equal ones by name. The other kinds set no order
    // here.
    if (choice.kind == ValKind::SlowMoving)
        rq.orderBy = QStringList{QStringLiteral("TotQty"), QStringLiteral("PrdName")};
    else if (choice.kind == ValKind::FastMoving)
        rq.orderBy = QStringList{QStringLiteral("TotQty DESC"), QStringLiteral("PrdName")};
    return rq;
}

// Choice 0 keeps negative stock together with zero. Choice 3 compares strictly, so "more than 10"
// rejects 10 and passes 10.5, and a compare value other than 1 or 2 asks for exact equality. Other
// choices, such as 2 or -1 for no selection, let everything through.
bool StockFilterPasses(const StockFilter& filter, double stock)
{
    switch (filter.stockFilter) {
    case 0:
        return stock <= 0;
    case 1:
        return stock > 0;
    case 3:
        return filter.compare == 1   ? stock < filter.filterQty
               : filter.compare == 2 ? stock > filter.filterQty
                                     : stock == filter.filterQty;
    default:
        return true;
    }
}

bool StockFilterPasses(const MovChoice& choice, double clStk)
{
    return StockFilterPasses(StockFilter{choice.stockFilter, choice.compare, choice.filterQty}, clStk);
}

// The amount is receipts plus issues, not their difference: 5 in and 5 out is a movement of 10 and
// passes choice 0.
bool MovementPasses(const MovChoice& choice, double moved)
{
    return choice.movement == 0 ? moved > 0 : choice.movement == 1 ? moved <= 0 : true;
}

std::vector<MovRow> BuildMovRows(db::Connection& year, db::Connection& master, const Scope& scope,
                                 const MovChoice& choice, const std::function<void(int, int)>& step)
{
    // Here the source narrows the rows themselves, so MovRequest needs no filter for it.
    const std::vector<Item> products =
        ProductsOfSubGroups(master, scope.newId, choice.subGroups, choice.sourceActId);
    const int of = int(products.size());
    Step(step, 0, of);
    if (products.empty())
        return {};
    // The opening is read, not worked back from the closing, because the chosen types may leave
    // movements out. With an opening of 10, 5 received and 3 issued under an unticked type, the
    // closing is 12; working back would give 12 - 5 = 7.
    const PeriodFigures figures = PeriodFiguresOrThrow(
        year, scope, choice.from, choice.to,
        {choice.rctTypes, choice.isuTypes, choice.salesQty ? QStringLiteral("'SALE'") : QString()}, true, products,
        choice.unitChoice);
    const Quantities &op = figures.op, &cl = figures.cl;
    // Index 0 holds the receipts, 1 the issues and 2 the sales. The third is read only when
    // salesQty is set, as its type list is empty otherwise.
    const std::vector<Quantities>& moved = figures.moved;
    // The movement's sales rates include the retail invoices.
    const QString salesIds = QString::fromLatin1(lib::kValSalDocIds) + QStringLiteral(",210");
    std::unordered_map<std::int32_t, double> rates, salRates;
    if (choice.withRate)
        rates = RatesOrThrow(year, master, scope, choice.to, choice.rateOption, RateRule{false, salesIds}, products,
                             choice.unitChoice);
    if (choice.salesQty)
        salRates = LastLineRatesOrThrow(year, scope, choice.to, salesIds, products, choice.unitChoice);
    std::vector<MovRow> rows;
    int done = 0;
    for (const Item& p : products) {
        Step(step, ++done, of);
        MovRow r;
        r.clStk = QtyOf(cl, p.id);
        if (!StockFilterPasses(choice, r.clStk))
            continue;
        r.rctQty = QtyOf(moved[0], p.id);
        r.isuQty = QtyOf(moved[1], p.id);
        if (!MovementPasses(choice, r.rctQty + r.isuQty))
            continue;
        r.prdId = p.id;
        r.prdName = p.name.trimmed().toUpper();
        r.subGroup = p.subGroup;
        r.mainGroup = p.mainGroup;
        // A combo box without a selection gives index -1; the clamp turns that into 0 and keeps
        // the index within the three unit names.
        r.unit = p.unitNames[std::clamp(choice.unitChoice, 0, 2)];
        r.opQty = QtyOf(op, p.id);
        r.rate = choice.withRate ? rates.at(p.id) : 0.0;
        if (choice.salesQty) {
            r.salQty = QtyOf(moved[2], p.id);
            r.salRate = salRates.at(p.id);
        }
        rows.push_back(std::move(r));
    }
    return rows;
}

// Thirteen columns and twelve values, as the key StkId is left to WriteRows. A new column must be
// added to the column list, the placeholders and the lambda at the same position.
std::int64_t WriteMovRun(db::Connection& dataWork, std::int64_t oldKey, const std::vector<MovRow>& rows,
                         const std::function<void(int, int)>& step)
{
    return WriteRows(dataWork, "StkMnt", "StkId", oldKey,
                     QStringLiteral("Insert into StkMnt (StkId, PrdId, PrdName, PrdSubGrp, PrdMnGrp, Unit, OpQty, RctQty, "
                                    "IsuQty, ClStk, Rate, SalQty, SalRate) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     rows,
                     [](const MovRow& r) {
                         return db::Params{r.prdId, r.prdName, r.subGroup, r.mainGroup, r.unit, r.opQty,
                                           r.rctQty,  r.isuQty,  r.clStk,    r.rate,      r.salQty, r.salRate};
                     },
                     step);
}

void DeleteMovRun(db::Connection& dataWork, std::int64_t key)
{
    lib::DeleteWorkRun(dataWork, QStringLiteral("StkMnt"), QStringLiteral("StkId"), key);
}

// Sales quantities win over the rate: with both chosen, a sales template is used. The mixed
// capitals in the names matter, since Qt resource paths are case-sensitive.
QString MovTemplate(const MovChoice& choice)
{
    if (choice.salesQty)
        return choice.spec ? QStringLiteral("rptStkMntSalQtySpec") : QStringLiteral("RptStkMntSalQty");
    if (choice.withRate)
        return choice.spec ? QStringLiteral("rptStkMntSpecVal") : QStringLiteral("rptStkMntValue");
    return choice.spec ? QStringLiteral("rptStkMntSpec") : QStringLiteral("rptStkMnt");
}

report::Request MovRequest(std::int64_t key, const MovChoice& choice)
{
    report::Request rq = Shipped(MovTemplate(choice));
    rq.filter.Where(QStringLiteral("StkId"), report::Op::Equal, qlonglong(key));
    rq.formulas.Set(QStringLiteral("DateValues"), QStringLiteral("From date : ") + choice.from.toString(kDate) +
                                                      QStringLiteral("    To Date : ") + choice.to.toString(kDate));
    const report::FormulaValues company = lib::CompanyHeading();
    // Copied one by one, because assigning the whole set would drop the DateValues set just above.
    for (const auto& [name, value] : company.Items())
        rq.formulas.Set(name, value);
    rq.formulas.Set(QStringLiteral("PrdSource"),
                    QStringLiteral("Source/Supplier of the Product: ") +
                        (choice.sourceActId > 0 ? choice.sourceName : QStringLiteral("All")) +
                        GodownSuffix(choice.gdnId, choice.gdnName));
    return rq;
}

} // namespace stocksum

namespace stocksum {

// Without a source the request stays as it is and covers all products of the run. With one, the
// filter is added even if the list of products comes out empty.
void NarrowToSource(report::Request& rq, db::Connection& master, std::int32_t actId)
{
    if (actId <= 0)
        return;
    QList<db::Value> ids;
    for (auto rs = master.OpenRecordset(QStringLiteral("Select distinct PrdId from PrdSource where ActId = ?"), {actId});
         !rs.EOF_(); rs.MoveNext())
        ids << rs[0];
    rq.filter.WhereIn(QStringLiteral("PrdId"), ids);
}

std::vector<MovRow> BuildBnkRows(db::Connection& year, db::Connection& master, const Scope& scope,
                                 const BnkChoice& choice, const std::function<void(int, int)>& step)
{
    // The 0 asks for the products of every source; BnkRequest narrows the printed ones.
    const std::vector<Item> products = ProductsOfSubGroups(master, scope.newId, choice.subGroups, 0);
    const int of = int(products.size());
    Step(step, 0, of);
    if (products.empty())
        return {};
    const PeriodFigures figures = PeriodFiguresOrThrow(year, scope, choice.from, choice.to,
                                                       {QStringLiteral("IN"), QStringLiteral("OUT")}, false, products,
                                                       choice.unitChoice);
    const Quantities& cl = figures.cl;
    const std::vector<Quantities>& moved = figures.moved;
    std::unordered_map<std::int32_t, double> rates;
    if (choice.withRate)
        rates = RatesOrThrow(year, master, scope, choice.to, choice.rateOption,
                             RateRule{false, QString::fromLatin1(lib::kValSalDocIds), Landing::Bank}, products,
                             choice.unitChoice);
    std::vector<MovRow> rows;
    int done = 0;
    for (const Item& p : products) {
        Step(step, ++done, of);
        MovRow r;
        r.clStk = QtyOf(cl, p.id);
        if (!StockFilterPasses(choice, r.clStk))
            continue;
        r.prdId = p.id;
        r.prdName = p.name.trimmed().toUpper();
        r.subGroup = p.subGroup;
        r.mainGroup = p.mainGroup;
        r.unit = p.unitNames[std::clamp(choice.unitChoice, 0, 2)];
        r.rctQty = QtyOf(moved[0], p.id);
        r.isuQty = QtyOf(moved[1], p.id);
        // Working back is sound here because all stock-in and stock-out types are counted, not a
        // chosen part of them.
        r.opQty = r.clStk - r.rctQty + r.isuQty;
        if (choice.withRate) {
            const double rate = rates.at(p.id);
            // The margin is a percentage on top of the rate: 50 with a margin of 10 becomes 55,
            // and with -10 it becomes 45.
            r.rate = rate + rate * choice.margin / 100;
        }
        rows.push_back(std::move(r));
    }
    return rows;
}

report::Request BnkRequest(db::Connection& master, std::int64_t key, const BnkChoice& choice)
{
    report::Request rq = Shipped(choice.withRate ? QStringLiteral("rptBnStVal") : QStringLiteral("rptBnkStkSt"));
    rq.filter.Where(QStringLiteral("StkId"), report::Op::Equal, qlonglong(key));
    NarrowToSource(rq, master, choice.sourceActId);
    // Takes over just the formulas of the movement request, for the period and the company
    // heading; its template and filter are dropped. PrdSource is then set again with this report's
    // own wording, so that line must stay after this one.
    rq.formulas = MovRequest(key, choice).formulas;
    rq.formulas.Set(QStringLiteral("PrdSource"),
                    QStringLiteral("Source of the Product/Supplier : ") +
                        (choice.sourceActId > 0 ? choice.sourceName : QStringLiteral("All")) +
                        GodownSuffix(choice.gdnId, choice.gdnName));
    return rq;
}

} // namespace stocksum
