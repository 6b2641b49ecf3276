#include "platform/report/ShippedTemplates.h"

#include "platform/report/ReportError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace report {

ReportTemplate ShippedTemplate(const QString& resourceFolder, const QString& name)
{
    const QString base = BaseReportName(name);
    QString file = base + QStringLiteral(".rpt.json");
    // Callers spell some names with another case than the shipped file has: one file serves them.
    if (!QFileInfo::exists(resourceFolder + QLatin1Char('/') + file)) {
        const QStringList entries = QDir(resourceFolder).entryList({QStringLiteral("*.rpt.json")}, QDir::Files);
        for (const QString& e : entries)
            if (e.compare(file, Qt::CaseInsensitive) == 0)
                file = e;
    }
    QFile f(resourceFolder + QLatin1Char('/') + file);
    if (!f.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("The template of the report %1 is missing from the program.").arg(base));
    return TemplateFromJson(f.readAll(), base, QStringLiteral("the program's own %1 template").arg(base));
}

QString EnsureShippedTemplate(const QString& resourceFolder, const QString& name, const QString& folder)
{
    const QString dir = folder.isEmpty() ? DefaultTemplateFolder() : folder;
    const QString base = BaseReportName(name);
    const QString existing = TemplatePath(base, dir);
    if (QFileInfo::exists(existing))
        return existing;
    return SaveTemplate(ShippedTemplate(resourceFolder, base), dir);
}

Request ShippedRequest(const QString& resourceFolder, const QString& name)
{
    const QString base = BaseReportName(name);
    Request rq(base + QStringLiteral(".rpt"));
    rq.fallback = ShippedTemplate(resourceFolder, base);
    try {
        EnsureShippedTemplate(resourceFolder, base);
    } catch (const ReportError&) {
        // A report folder that cannot be written to: the shipped template is used as it is.
    }
    return rq;
}

} // namespace report
