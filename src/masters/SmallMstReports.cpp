/*
 * Chooses and prepares the templates of the master lists and builds their print requests. A
 * request names the file in the report folder and also carries the shipped template as a fallback,
 * so it can print without that file.
 */
#include "masters/SmallMstReports.h"

#include "lib/AppState.h"
#include "lib/ReportHeading.h"
#include "platform/report/ReportError.h"
#include "platform/report/ShippedTemplates.h"

// The shipped templates are compiled into the masters library.
static void InitSmallMstReportResources()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, hence the function outside masters. Both
    // template functions call it first, since resources in a static library may otherwise stay
    // unregistered.
    Q_INIT_RESOURCE(SmallMstReports);
}

namespace masters {

QString LocReportName(int docId)
{
    switch (docId) {
    case 1: return QStringLiteral("RptLocMst");
    case 2: return QStringLiteral("RptGdnMst");
    case 3: return QStringLiteral("RptStoreMst");
    case 4: return QStringLiteral("RptCostMst");
    case 5: return QStringLiteral("RptAreaMst");
    default: return QString();
    }
}

report::ReportTemplate ShippedReportTemplate(const QString& name)
{
    InitSmallMstReportResources();
    return report::ShippedTemplate(QStringLiteral(":/masters/reports"), name);
}

QString EnsureShippedReportTemplate(const QString& name, const QString& folder)
{
    InitSmallMstReportResources();
    return report::EnsureShippedTemplate(QStringLiteral(":/masters/reports"), name, folder);
}

report::FormulaValues SmallMstReportHeading()
{
    return lib::CompanyHeading();
}

report::Request SmallMstReportRequest(const QString& name)
{
    const QString base = report::BaseReportName(name);
    report::Request rq(base + QStringLiteral(".rpt"));
    rq.formulas = SmallMstReportHeading();
    const db::Value newId(int(App::state().intNewId));
    rq.params[QStringLiteral("NewId")] = newId;
    try {
        EnsureShippedReportTemplate(base);
    } catch (const report::ReportError&) {
        // A report folder that cannot be written to: the shipped template is used as it is.
    }
    // Set even when the file was written, so the request does not depend on the folder.
    rq.fallback = ShippedReportTemplate(base);
    return rq;
}

} // namespace masters
