/*
 * Turns the choices of the tax register windows into report requests and carries out the reverse
 * tax calculation. TaxRequest lays down the template, period, company and year; BillWiseRegister
 * and ProductWiseRegister add document ids, further filters and the heading. CalRevTax lists the
 * products billed in the period, asks for consent, finds one tax definition for each product that
 * has one and writes them to TempTax under a run key. ProductWiseRegister passes that key on as
 * the TempId parameter.
 */
#include "reports/taxreg/TaxRegisters.h"

#include "lib/AppState.h"
#include "lib/DocIds.h"
#include "lib/ReportHeading.h"
#include "platform/db/Connection.h"
#include "platform/db/CrossFileTransaction.h"
#include "platform/report/ReportQuery.h"
#include "platform/report/ShippedTemplates.h"

#include <QRegularExpression>

// Q_INIT_RESOURCE declares a function named after the resource, so it has to be used outside any
// namespace; inside taxreg the name would not link.
static void InitTaxRegResources()
{
    Q_INIT_RESOURCE(taxreg_reports);
}

namespace taxreg {

namespace {

QString T(const char* text)
{
    return QString::fromLatin1(text);
}

QString Day(const QDate& d)
{
    return d.toString(T("dd-MMM-yyyy"));
}

// The shipped template's request over the period of the open company and year, with the
// company heading.
report::Request TaxRequest(const QString& templateName, const trade::Period& period)
{
    // The resource is registered before the template in it is asked for.
    InitTaxRegResources();
    const lib::AppState& s = App::state();
    report::Request rq = report::ShippedRequest(T(kTemplateFolder), templateName);
    rq.filter.Dates(T("DocDate"), period.from, period.to);
    rq.filter.Where(T("NewId"), report::Op::Equal, s.intNewId);
    rq.filter.Where(T("OldId"), report::Op::Equal, s.intOldId);
    // This replaces the whole set of formulas, so callers set RptHead and the others only after
    // TaxRequest has returned.
    rq.formulas = lib::CompanyHeading();
    return rq;
}

} // namespace

// Sales from 1 to 30 April 2024 reads "Tax Register Sales From 01-Apr-2024 To 30-Apr-2024".
QString BillWiseHeading(int regType, const trade::Period& period)
{
    return (IsSalesRegister(regType) ? T("Tax Register Sales From ") : T("Tax Register Purchase From ")) +
           Day(period.from) + T(" To ") + Day(period.to);
}

QString BillWiseTemplate(int regType)
{
    return IsBillRegister(regType) ? T("RptTaxReg.rpt") : T("RptTaxRegDt.rpt");
}

report::Request BillWiseRegister(const BillWiseChoice& c)
{
    report::Request rq = TaxRequest(BillWiseTemplate(c.regType), c.period);
    rq.filter.WhereIn(T("DocId"), trade::DocIdValues(IsSalesRegister(c.regType) ? lib::doc::kTaxRegSalDocIds
                                                                              : lib::doc::kPurDocIds));
    // Cost centre 0 means all, so no CostId condition is added.
    if (c.costId != 0)
        rq.filter.Where(T("CostId"), report::Op::Equal, c.costId);
    rq.formulas.Set(T("RptHead"), BillWiseHeading(c.regType, c.period));
    return rq;
}

QList<db::Value> ClassDocIds(int regType, TaxClass taxClass)
{
    using namespace lib::doc;
    if (IsSalesRegister(regType)) {
        switch (taxClass) {
        case TaxClass::Sales: return trade::DocIdValues(kTaxPrdSalDocIds);
        case TaxClass::SalesAndCashMemo: return trade::DocIdValues(kTaxPrdSalCashDocIds);
        case TaxClass::CashMemo: return trade::DocIdValues(kTaxCashMemoDocIds);
        case TaxClass::Returns: return trade::DocIdValues(kTaxSalRetDocIds);
        }
    }
    // Purchases have no cash memo class: SalesAndCashMemo falls back to the plain purchase
    // documents, and CashMemo alone gives an empty list.
    switch (taxClass) {
    case TaxClass::Sales:
    case TaxClass::SalesAndCashMemo: return trade::DocIdValues(kPurDocIds);
    case TaxClass::CashMemo: return {};
    case TaxClass::Returns: return trade::DocIdValues(kTaxPurRetDocIds);
    }
    return {};
}

// The order of the tests sets which choice wins: bill register, then without products, then
// reverse, then short or detail. With products and reverse both on, for instance, detail has no
// effect.
QString ProductWiseTemplate(const ProductWiseChoice& c)
{
    if (IsBillRegister(c.regType))
        return T("RptTaxReg.rpt");
    // Only sales lines have a reverse summary of their own; purchases without products get
    // RptTaxRegDt.rpt with or without reverse.
    if (!c.withProducts)
        return c.regType == kSalesLines && c.reverse ? T("RptTaxRegRGrpSum.rpt") : T("RptTaxRegDt.rpt");
    if (c.reverse)
        return T("RptTaxRegDtPrdRGrp.rpt");
    if (!c.detail)
        return T("RptTaxRegDtPrdSalTin.rpt");
    return c.regType == kSalesLines ? T("RptTaxRegDtPrdSal.rpt") : T("RptTaxRegDtPrd.rpt");
}

// Gives no heading for the two cash memo classes, and the caller then leaves RptHead unset. For
// sales of "All Account" in April 2024 at rate 5, the tax type text is followed by " Tax Register
// Sales of All Account for the period from 01-Apr-2024 To 30-Apr-2024 @ 5 %".
std::optional<QString> ProductWiseHeading(const ProductWiseChoice& c)
{
    const bool sales = IsSalesRegister(c.regType);
    const bool rated = !c.rateText.isEmpty();
    QString words;
    switch (c.taxClass) {
    case TaxClass::Sales: words = sales ? T(" Tax Register Sales of ") : T(" Tax Register Purchase of "); break;
    case TaxClass::Returns:
        words = sales ? (rated ? T(" Tax Register Sales return of ") : T(" Tax Register Sales Return of "))
                      : T(" Tax Register Purchase return of ");
        break;
    case TaxClass::SalesAndCashMemo:
    case TaxClass::CashMemo: return std::nullopt;
    }
    const QString period = sales ? T(" for the period from ") : T(" From ");
    return c.taxText + words + c.actName + period + Day(c.period.from) + T(" To ") + Day(c.period.to) +
           (rated ? T(" @ ") + c.rateText + T(" %") : QString());
}

// Reads the number at the start of the text and ignores what follows: "12.5%" gives 12.5, ".5"
// gives 0.5, and a text that starts with no number gives 0.
double RateValue(const QString& text)
{
    static const QRegularExpression number(T("^\\s*([-+]?(\\d+\\.?\\d*|\\.\\d+))"));
    const QRegularExpressionMatch m = number.match(text);
    return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}

report::Request ProductWiseRegister(const ProductWiseChoice& c)
{
    // Bill registers and line registers keep rate and tax type in differently named columns, so
    // the filters below choose the name by this flag.
    const bool bills = IsBillRegister(c.regType);
    report::Request rq = TaxRequest(ProductWiseTemplate(c), c.period);
    rq.filter.WhereIn(T("DocId"), ClassDocIds(c.regType, c.taxClass));
    if (c.actId != 0)
        rq.filter.Where(T("Act2Id"), report::Op::Equal, c.actId);
    // The text decides whether to filter, not its value: "0" selects rate 0, while an empty box
    // adds no condition.
    if (!c.rateText.isEmpty())
        rq.filter.Where(bills ? T("STaxRate") : T("TaxRate"), report::Op::Equal, RateValue(c.rateText));
    // The type is compared as text, so id 2 becomes "2" and kNoTax looks for an empty type.
    if (c.taxId != kAllTaxes)
        rq.filter.Where(bills ? T("STaxType") : T("TaxCode"), report::Op::Equal,
                        c.taxId == kNoTax ? QString() : QString::number(c.taxId));
    if (const std::optional<QString> head = ProductWiseHeading(c))
        rq.formulas.Set(T("RptHead"), *head);
    rq.formulas.Set(T("Commdt"), T("Medc & Surg"));
    // Set for each template, whether or not a reverse calculation was asked for.
    rq.params.insert(T("TempId"), qlonglong(c.tempId));
    return rq;
}

// Each product appears once, however many lines carry it, and both end dates count. No document
// type is tested, so the list does not depend on the class chosen in the window.
std::vector<std::int32_t> RevTaxProducts(db::Connection& year, const RevTaxScope& scope)
{
    std::vector<std::int32_t> products;
    for (auto rs = year.OpenRecordset(T("SELECT DISTINCT d.PrdId FROM SP s JOIN SPDet d ON d.SPId = s.SPId "
                                        "WHERE s.NewId = ? AND s.OldId = ? AND s.DocDate >= ? AND s.DocDate <= ? "
                                        "ORDER BY d.PrdId"),
                                      {scope.newId, scope.oldId, scope.from, scope.to});
         !rs.EOF_(); rs.MoveNext())
        products.push_back(std::int32_t(rs[0].toInt()));
    return products;
}

int CountRevTaxProducts(db::Connection& year, const RevTaxScope& scope)
{
    return int(RevTaxProducts(year, scope).size());
}

// For callers without a product list; CalRevTax passes the one it has already counted.
std::vector<RevTaxRow> FindTaxDefinitions(db::Connection& year, const RevTaxScope& scope)
{
    return FindTaxDefinitions(year, scope, RevTaxProducts(year, scope));
}

// Finds the definition for each product at three levels: its own, then its group's, then its main
// group's. A product's own definition of January wins over its group's of March, as the date only
// decides within a level. Only definitions dated up to the first day of the period count, so one
// rate serves the whole period.
std::vector<RevTaxRow> FindTaxDefinitions(db::Connection& year, const RevTaxScope& scope,
                                          const std::vector<std::int32_t>& products)
{
    // The products go in as one bound JSON array, so the period's lines are read once, by
    // RevTaxProducts.
    QString ids = QStringLiteral("[");
    for (const std::int32_t id : products) {
        // A size above 1 means an id already follows the bracket. Products 7 and 12 give "[7,12]",
        // and an empty list gives "[]", which yields no rows.
        if (ids.size() > 1)
            ids += QLatin1Char(',');
        ids += QString::number(id);
    }
    ids += QLatin1Char(']');
    const QString m = QLatin1String(db::schema::Master);
    // The latest qualifying definition of one level: its row id.
    const auto level = [&](const char* defType, const char* idColumn) {
        // PrtyWRate.PrdId holds a product, group or main group id depending on DefType. The test
        // against 0 keeps a product without a group from matching rows stored under id 0. On equal
        // dates the higher row id wins.
        return T("(SELECT w.PrtyWRateId FROM %1.PrtyWRate w WHERE prd.%2 <> 0 AND w.PrdId = prd.%2 AND w.DefType = '%3' "
                 "AND w.NewId = :NewId AND w.RateDate <= :FromDate AND w.TaxRate > 0 "
                 "ORDER BY w.RateDate DESC, w.PrtyWRateId DESC LIMIT 1)")
            .arg(m, QLatin1String(idColumn), QLatin1String(defType));
    };
    // The left joins keep a product that is missing from the master, with group ids 0, so its own
    // definition can still be found. The inner join on DefId then drops products with no
    // definition at any level, so there may be fewer rows than products.
    const QString sql =
        T("WITH run AS (SELECT value AS PrdId FROM json_each(:Products)), "
          "prd AS (SELECT run.PrdId AS PrdId, COALESCE(p.PrdGrpId, 0) AS GrpId, COALESCE(g.PrdGrpMnId, 0) AS MnId "
          "FROM run LEFT JOIN %1.PrdMst p ON p.PrdId = run.PrdId LEFT JOIN %1.PrdGrpMst g ON g.PrdGrpId = p.PrdGrpId), "
          "pick AS (SELECT prd.PrdId AS PrdId, prd.GrpId AS GrpId, COALESCE(%2, %3, %4) AS DefId FROM prd) "
          "SELECT pick.PrdId, COALESCE(w.TaxType, ''), w.TaxRate, pick.GrpId FROM pick "
          "JOIN %1.PrtyWRate w ON w.PrtyWRateId = pick.DefId ORDER BY pick.PrdId")
            .arg(m, level("1", "PrdId"), level("2", "GrpId"), level("3", "MnId"));
    // Named parameters let the three level queries share one value each for NewId and FromDate.
    const report::QueryText q = report::BindNamedParams(
        sql,
        {{T("NewId"), scope.newId}, {T("FromDate"), scope.from}, {T("Products"), ids}},
        T("CalRevTax"));
    std::vector<RevTaxRow> rows;
    for (auto rs = year.OpenRecordset(q.sql, q.params); !rs.EOF_(); rs.MoveNext())
        rows.push_back({std::int32_t(rs[0].toInt()), rs[1].toString(), rs[2].toDouble(), std::int32_t(rs[3].toInt())});
    return rows;
}

void WriteTempTax(db::Connection& dataWork, std::int64_t key, const std::vector<RevTaxRow>& rows,
                  const std::function<void(int done)>& progress)
{
    // Opens no transaction of its own; that is left to whoever supplies the key. The count passed
    // to progress starts at 1, and an empty progress function is allowed.
    int done = 0;
    for (const RevTaxRow& r : rows) {
        dataWork.Execute(T("INSERT INTO TempTax (TempId, PrdId, TaxType, TaxRate, PrdGrpId) VALUES (?, ?, ?, ?, ?)"),
                         {qlonglong(key), r.prdId, r.taxType, r.taxRate, r.prdGrpId});
        if (progress)
            progress(++done);
    }
}

QString RevTaxQuestion(int products)
{
    return T("You have asked to calculate in reverse fashion. \r\r"
             "This is used when you had not given tax type and tax rate in bills, and, you want software to "
             "calculate tax as per definition in product master.\r"
             "Now it will start searching tax definition for ") +
           QString::number(products) +
           T(" products, and time taken will depend of the speed of computer.\rDo you want to continue?");
}

std::optional<std::int64_t> CalRevTax(db::Connection& year, db::Connection& dataWork, const RevTaxScope& scope,
                                      const std::function<bool(int products)>& confirm, const ReplaceRunFn& replaceRun,
                                      const std::function<void(int done, int total)>& progress)
{
    const std::vector<std::int32_t> products = RevTaxProducts(year, scope);
    // Declining, or having no products, ends here before replaceRun is called, so the earlier run
    // stays as it was.
    if (products.empty() || !confirm(int(products.size())))
        return std::nullopt;
    const std::vector<RevTaxRow> rows = FindTaxDefinitions(year, scope, products);
    // Progress counts the definitions found, not the products asked about: 40 products with 25
    // definitions run from 1 to 25 of 25.
    const int total = int(rows.size());
    // Called even when no definition was found, so a confirmed calculation still replaces the
    // earlier run, then with an empty one.
    return replaceRun([&](std::int64_t key) {
        WriteTempTax(dataWork, key, rows, [&](int done) {
            if (progress)
                progress(done, total);
        });
    });
}

} // namespace taxreg
