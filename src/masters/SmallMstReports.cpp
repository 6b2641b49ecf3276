#include "masters/SmallMstReports.h"

#include "lib/AppState.h"
#include "platform/report/ReportError.h"

#include <QFile>
#include <QFileInfo>

// The shipped templates are compiled into the masters library.
static void InitSmallMstReportResources()
{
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
    const QString base = report::BaseReportName(name);
    QFile f(QStringLiteral(":/masters/reports/%1.rpt.json").arg(base));
    if (!f.open(QIODevice::ReadOnly))
        throw report::ReportError(QStringLiteral("The template of the report %1 is missing from the program.").arg(base));
    return report::TemplateFromJson(f.readAll(), base, QStringLiteral("the program's own %1 template").arg(base));
}

QString EnsureShippedReportTemplate(const QString& name, const QString& folder)
{
    const QString dir = folder.isEmpty() ? report::DefaultTemplateFolder() : folder;
    const QString base = report::BaseReportName(name);
    const QString existing = report::TemplatePath(base, dir);
    if (QFileInfo::exists(existing))
        return existing;
    return report::SaveTemplate(ShippedReportTemplate(base), dir);
}

report::FormulaValues SmallMstReportHeading()
{
    const lib::AppState& s = App::state();
    report::FormulaValues f;
    f.Set(QStringLiteral("CompName"), s.strCompName);
    f.Set(QStringLiteral("CompAdd1"), s.strCompAdd1);
    f.Set(QStringLiteral("CompAdd2"), s.strCompAdd2);
    f.Set(QStringLiteral("CompCity"), s.strCompCity);
    f.Set(QStringLiteral("CompPin"), s.strCompPin);
    return f;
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
    rq.fallback = ShippedReportTemplate(base);
    return rq;
}

} // namespace masters
