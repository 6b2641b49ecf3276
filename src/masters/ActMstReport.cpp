/*
 * Builds the print requests for the account and product master reports out of the current company
 * in App::state(). Both carry the same company heading, pass the company id as NewId and end with
 * the shipped template as fallback. The account request also filters groups and accounts by that
 * id, while the product request first tries to place its template in the report folder.
 */
#include "masters/ActMstReport.h"

#include "lib/AppState.h"
#include "masters/SmallMstReports.h"
#include "platform/report/ReportError.h"

namespace masters {

report::ReportTemplate AccountReportTemplate()
{
    return ShippedReportTemplate(QString::fromLatin1(kAccountReportName));
}

QString EnsureAccountReportTemplate(const QString& folder)
{
    return EnsureShippedReportTemplate(QString::fromLatin1(kAccountReportName), folder);
}

report::FormulaValues MasterReportHeading()
{
    const lib::AppState& s = App::state();
    report::FormulaValues f;
    f.Set(QStringLiteral("CompName"), s.strCompName);
    // A part the company has not filled leaves out its separator too.
    auto join = [](const QString& a, const QString& sep, const QString& b) {
        const QString x = a.trimmed(), y = b.trimmed();
        // With "12 Main Road" and a blank second line, x + y gives "12 Main Road" alone; "Pune"
        // and "411001" give "Pune - 411001".
        return x.isEmpty() || y.isEmpty() ? x + y : x + sep + y;
    };
    f.Set(QStringLiteral("Address"), join(s.strCompAdd1, QStringLiteral(", "), s.strCompAdd2));
    f.Set(QStringLiteral("City"), join(s.strCompCity, QStringLiteral(" - "), s.strCompPin));
    return f;
}

report::Request AccountReportRequest()
{
    const lib::AppState& s = App::state();
    report::Request rq(QStringLiteral("RptActMst.rpt"));
    rq.filter.Where(QStringLiteral("GroupNewId"), report::Op::Equal, int(s.intNewId));
    rq.filter.Where(QStringLiteral("ActNewId"), report::Op::Equal, int(s.intNewId));
    rq.formulas = MasterReportHeading();
    rq.params.insert(QStringLiteral("NewId"), int(s.intNewId));
    rq.fallback = AccountReportTemplate();
    return rq;
}

report::Request ProductReportRequest()
{
    const lib::AppState& s = App::state();
    const QString name = QString::fromLatin1(kProductReportName);
    report::Request rq(name + QStringLiteral(".rpt"));
    rq.formulas = MasterReportHeading();
    rq.params.insert(QStringLiteral("NewId"), int(s.intNewId));
    try {
        // Only a ReportError is swallowed here; another exception leaves the function and no
        // request is returned.
        EnsureShippedReportTemplate(name);
    } catch (const report::ReportError&) {
        // A report folder that cannot be written to: the shipped template is used as it is.
    }
    rq.fallback = ShippedReportTemplate(name);
    return rq;
}

} // namespace masters
