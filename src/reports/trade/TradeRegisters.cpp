/*
 * Builds report requests from plain choice values. Each register function picks a template by
 * document type or mode, composes the title and passes both to RegisterRequest(), which sets the
 * period, company, year and heading; the function then adds its own conditions to the returned
 * filter. An id of 0 for a party, product or group means no condition. The template functions can
 * be called alone, without building a request. RegisterRequest() registers the compiled-in
 * templates itself, so callers need no setup call.
 */
#include "reports/trade/TradeRegisters.h"

#include "lib/AppState.h"
#include "lib/ReportHeading.h"
#include "platform/report/ReportError.h"
#include "platform/report/ShippedTemplates.h"

// The registers' shipped templates are compiled into the reports library.
static void InitTradeReportResources()
{
    // Resources in a static library have to be registered by this macro before use, and Qt doesn't
    // allow it inside a namespace; hence the function at global scope.
    Q_INIT_RESOURCE(trade_reports);
}

namespace trade {

namespace {

QString L(const char* text)
{
    return QString::fromLatin1(text);
}

bool ChallanType(int docId)
{
    return docId == 94 || docId == 95;
}

// " For the Product : X", " For the Party : Y", or both, as the product-wise titles name
// the choice; empty for all products and parties.
QString Criteria(const ProductWiseChoice& c)
{
    // Both ids have to be tested together first, or the single cases below would take a double
    // choice and name only half of it.
    if (c.productId != 0 && c.partyId != 0)
        return L("For the Product : ") + c.product + L("  Party : ") + c.party;
    if (c.productId != 0)
        return L("For the Product : ") + c.product;
    if (c.partyId != 0)
        return L("For the Party : ") + c.party;
    return QString();
}

void ProductAndParty(report::Filter& f, const ProductWiseChoice& c)
{
    if (c.productId != 0)
        f.Where(L("PrdId"), report::Op::Equal, c.productId);
    if (c.partyId != 0)
        f.Where(L("Act1Id"), report::Op::Equal, c.partyId);
}

} // namespace

QString TypeWord(int docId)
{
    switch (docId) {
    case 92: case 117: case 119: return L("Purchase Voucher");
    case 93: case 118: case 120: return L("Sales Invoice");
    case 94: return L("GRN");
    case 95: return L("Delivery Challan");
    case 96: return L("Sales Return");
    case 97: return L("Purchase Return");
    default: return QString();
    }
}

// "2, 5,7" gives 2, 5 and 7. An entry that isn't a number becomes 0, as toInt() returns 0 on
// failure, so the list has to hold plain ids.
QList<db::Value> DocIdValues(const char* list)
{
    QList<db::Value> out;
    for (const QString& id : L(list).split(QLatin1Char(',')))
        out << db::Value(id.trimmed().toInt());
    return out;
}

QString PeriodText(const Period& period)
{
    return L("from ") + period.from.toString(L("dd/MM/yyyy")) + L(" to ") + period.to.toString(L("dd/MM/yyyy"));
}

report::Request RegisterRequest(const QString& templateName, const Period& period, const QString& title)
{
    // Has to run before ShippedRequest(), which reads the template from the resources.
    InitTradeReportResources();
    const lib::AppState& s = App::state();
    report::Request rq = report::ShippedRequest(L(kTemplateFolder), templateName);
    rq.filter.Dates(L("DocDate"), period.from, period.to);
    rq.filter.Where(L("NewId"), report::Op::Equal, s.intNewId);
    rq.filter.Where(L("OldId"), report::Op::Equal, s.intOldId);
    // Assigns the whole formula set, so the single formulas have to be set after it.
    rq.formulas = lib::CompanyHeading();
    rq.formulas.Set(L("CompPhone1"), lib::CompanyPhones());
    if (!title.isEmpty())
        rq.formulas.Set(L("RptTitle"), title);
    return rq;
}

QString GeneralTemplate(int docId)
{
    return ChallanType(docId) ? L("rptPhDtWseDc.rpt") : L("RptPhDtWse.rpt");
}

report::Request GeneralRegister(int docId, const Period& period)
{
    report::Request rq = RegisterRequest(GeneralTemplate(docId), period,
                                         L("Date Wise ") + TypeWord(docId) + L(" Report - ") + PeriodText(period));
    rq.filter.Where(L("DocId"), report::Op::Equal, docId);
    return rq;
}

report::Request DailyCashCredit(const Period& period)
{
    report::Request rq =
        RegisterRequest(L("RptDailyCashCrd.rpt"), period, L("Daily Cash Credit Report - ") + PeriodText(period));
    rq.filter.WhereIn(L("DocId"), {93, 96, 210});
    return rq;
}

std::optional<QString> PartyWiseTemplate(int docId, bool detail)
{
    // detail makes no difference for 94 and 95. Some types that TypeWord() can name have no
    // template here, 117 among them.
    switch (docId) {
    case 94: case 95: return L("rptPhPrtyWseDc.rpt");
    case 92: case 97: return detail ? L("RptPhDetPrtyWse13.rpt") : L("RptPhPrtyWse13.rpt");
    case 93: case 96: return detail ? L("RptSalPhDetPrtyWse13.rpt") : L("RptSalPhPrtyWse13.rpt");
    default: return std::nullopt;
    }
}

report::Request PartyWiseRegister(const PartyWiseChoice& c)
{
    const std::optional<QString> name = PartyWiseTemplate(c.docId, c.detail);
    // Stops before a request exists. Type 117, say, gives an error naming RptPhPrtyWse117, made up
    // from the type because there is no template name to report.
    if (!name)
        throw report::MissingTemplateError(report::TemplatePath(L("RptPhPrtyWse") + QString::number(c.docId)));
    QString title = L("Party Wise ") + TypeWord(c.docId) + L(" Report - ") + PeriodText(c.period);
    // The groups count only in detail mode, even if their ids are filled. Title and filter use the
    // same two flags, so a group named in the title is also one the rows are narrowed to.
    const bool main = c.detail && c.mainGroupId != 0;
    const bool sub = c.detail && c.subGroupId != 0;
    if (main)
        title += L(" Main Product : ") + c.mainGroup;
    if (sub)
        title += L(" Sub Product : ") + c.subGroup;
    report::Request rq = RegisterRequest(*name, c.period, title);
    rq.filter.Where(L("DocId"), report::Op::Equal, c.docId);
    if (c.partyId != 0)
        rq.filter.Where(L("Act1Id"), report::Op::Equal, c.partyId);
    if (main)
        rq.filter.Where(L("PrdGrpMnId"), report::Op::Equal, c.mainGroupId);
    if (sub)
        rq.filter.Where(L("PrdGrpId"), report::Op::Equal, c.subGroupId);
    return rq;
}

QString ProductWiseTemplate(int docId, ProductStatement statement)
{
    // Tested before the statement, so for 94 and 95 the statement has no say in the template.
    if (ChallanType(docId))
        return L("rptPhPrdWseDc.rpt");
    switch (statement) {
    case ProductStatement::RetailSal: return L("rptProdWiseSalNew.rpt");
    case ProductStatement::SalReturn: return L("RptSalReturn.rpt");
    case ProductStatement::CreditSal: return L("RptCreditSal.rpt");
    case ProductStatement::SalReCrePrdWise: return L("RptCreditSalReturnPrdWis.rpt");
    case ProductStatement::None: break;
    }
    return L("RptPhPrdWse.rpt");
}

report::Request ProductWiseRegister(const ProductWiseChoice& c)
{
    const QString criteria = Criteria(c);
    const QString period = L(" - ") + PeriodText(c.period);
    QString title;
    switch (c.statement) {
    case ProductStatement::RetailSal: title = L("Product Wise Sales Statement Report ") + criteria + period; break;
    case ProductStatement::SalReturn: title = L("Sales Return Report ") + criteria + period; break;
    case ProductStatement::CreditSal: title = L("Product Wise Credit Sales Statement Report") + period; break;
    case ProductStatement::SalReCrePrdWise:
        title = L("Sales Return Credit Product Wise Report ") + criteria + period;
        break;
    case ProductStatement::None:
        // For type 93 and product X this gives "Product Wise Sales Invoice Report For the Product
        // : X - from ... to ...".
        title = L("Product Wise ") + TypeWord(c.docId) + L(" Report ") + criteria + period;
        break;
    }
    report::Request rq = RegisterRequest(ProductWiseTemplate(c.docId, c.statement), c.period, title);
    rq.filter.Where(L("DocId"), report::Op::Equal, c.docId);
    // The credit statements leave out the bills of the cash account.
    if (c.statement == ProductStatement::CreditSal || c.statement == ProductStatement::SalReCrePrdWise)
        rq.filter.Where(L("Act1Id"), report::Op::NotEqual, 1);
    ProductAndParty(rq.filter, c);
    return rq;
}

QString PatientTemplate(int docId)
{
    return ChallanType(docId) ? L("rptPhPrdWseDc.rpt") : L("RptPhPrdWsePnt13.rpt");
}

report::Request PatientRegister(const ProductWiseChoice& c)
{
    const QString criteria = Criteria(c);
    QString title = L("Product Wise ") + TypeWord(c.docId) + L(" Report");
    // Adds the separating blanks only with a criteria text, so that a register for all products
    // and parties reads "... Report - from ...".
    if (!criteria.isEmpty())
        title += L("  ") + criteria;
    title += L(" - ") + PeriodText(c.period);
    report::Request rq = RegisterRequest(PatientTemplate(c.docId), c.period, title);
    rq.filter.Where(L("DocId"), report::Op::Equal, c.docId);
    ProductAndParty(rq.filter, c);
    return rq;
}

QString SummaryTemplate(SummaryMode mode)
{
    switch (mode) {
    case SummaryMode::CashSubmission: return L("rptPhSumNew.rpt");
    case SummaryMode::CashInvoice: return L("RptCashInvoice.rpt");
    case SummaryMode::Register: break;
    }
    return L("rptPhSummary.rpt");
}

report::Request SummaryRegister(const SummaryChoice& c)
{
    QString title;
    switch (c.mode) {
    // This title names the number range instead of the period, but RegisterRequest() still filters
    // by the period: a document has to lie in both.
    case SummaryMode::CashSubmission:
        title = L("  Cash submission Report - from Doc no.  ") + QString::number(c.fromNo) + L(" to ") +
                QString::number(c.toNo);
        break;
    case SummaryMode::CashInvoice: title = L("  Cash Invoice Summary Report - ") + PeriodText(c.period); break;
    case SummaryMode::Register: title = L(" ") + TypeWord(c.docId) + L(" Summary Report - ") + PeriodText(c.period); break;
    }
    report::Request rq = RegisterRequest(SummaryTemplate(c.mode), c.period, title);
    rq.filter.Where(L("DocId"), report::Op::Equal, c.docId);
    if (c.mode == SummaryMode::CashSubmission) {
        const QString prefix = c.prefix.trimmed();
        // Without a prefix the same number matches under every prefix.
        if (!prefix.isEmpty())
            rq.filter.Where(L("DocPref"), report::Op::Equal, prefix);
        // Both ends are included, so 10 to 10 gives number 10 alone. A fromNo above toNo would
        // match no rows; the window's OwnChecks() refuses that beforehand.
        rq.filter.Where(L("DocNo"), report::Op::GreaterOrEqual, qint64(c.fromNo));
        rq.filter.Where(L("DocNo"), report::Op::LessOrEqual, qint64(c.toNo));
    }
    return rq;
}

} // namespace trade
