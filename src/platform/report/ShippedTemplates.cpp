#include "platform/report/ShippedTemplates.h"

#include "platform/report/ReportError.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <optional>
#include <sys/stat.h>

namespace report {

namespace {

// Files judged in this run, by path, with what they looked like then (their times and size,
// as the file system keeps them): a report opened again does not read its template file twice
// to decide.
struct Judged {
    timespec modified{};
    timespec changed{};
    off_t size = -1;
    bool operator==(const Judged& o) const
    {
        return modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
               changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec && size == o.size;
    }
};

QHash<QString, Judged>& JudgedFiles()
{
    static QHash<QString, Judged> judged;
    return judged;
}

Judged JudgedOf(const TemplateLook& look)
{
    return Judged{look.mtime, look.ctime, look.size};
}

// Whether the file at `path` is to be replaced by `shipped`: it reads as an earlier shipped
// version of the template, not as this one nor as anything the shop made of it. A file that
// cannot be read or parsed is the shop's business and stays.
bool EarlierShippedVersion(const QString& path, const QString& base, const ReportTemplate& shipped)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    if (bytes == TemplateToJson(shipped))
        return false;
    QByteArray digest;
    try {
        digest = TemplateDigest(TemplateFromJson(bytes, base, path));
    } catch (const ReportError&) {
        return false;
    }
    return digest != TemplateDigest(shipped) && IsShippedVersion(base, digest);
}

// The shipped templates read in this run, by folder and base name. A template compiled into
// the program (a folder under ":/") cannot change while it runs: it is read once.
QHash<QString, ReportTemplate>& ReadShipped()
{
    static QHash<QString, ReportTemplate> read;
    return read;
}

ReportTemplate ReadShippedTemplate(const QString& resourceFolder, const QString& base)
{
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
    return TemplateFromText(f.readAll(), base, QStringLiteral("the program's own %1 template").arg(base));
}

} // namespace

ReportTemplate ShippedTemplate(const QString& resourceFolder, const QString& name)
{
    const QString base = BaseReportName(name);
    if (!resourceFolder.startsWith(QLatin1String(":/")))
        return ReadShippedTemplate(resourceFolder, base);
    const QString key = resourceFolder + QLatin1Char('/') + base;
    if (const auto known = ReadShipped().constFind(key); known != ReadShipped().cend())
        return *known;
    return *ReadShipped().insert(key, ReadShippedTemplate(resourceFolder, base));
}

QString EnsureShippedTemplate(const QString& resourceFolder, const QString& name, const QString& folder,
                              std::optional<TemplateLook>* look)
{
    const QString dir = folder.isEmpty() ? DefaultTemplateFolder() : folder;
    const QString base = BaseReportName(name);
    // The file of the name as spelt, else one of the name in another case (TemplatePath); the
    // look that finds it tells its time and size as well.
    QString existing = QDir(dir).filePath(base + QStringLiteral(".rpt.json"));
    std::optional<TemplateLook> now = LookAtTemplate(existing);
    if (!now) {
        existing = TemplatePath(base, dir);
        now = LookAtTemplate(existing);
        if (!now)
            return SaveTemplate(ShippedTemplate(resourceFolder, base), dir);
    }

    const auto seen = JudgedFiles().constFind(existing);
    if (seen != JudgedFiles().cend() && *seen == JudgedOf(*now)) {
        if (look)
            *look = std::move(now);
        return existing;
    }
    const ReportTemplate shipped = ShippedTemplate(resourceFolder, base);
    if (EarlierShippedVersion(existing, base, shipped))
        WriteTemplateFile(shipped, existing);
    if (const std::optional<TemplateLook> after = LookAtTemplate(existing))
        JudgedFiles().insert(existing, JudgedOf(*after));
    return existing;
}

Request ShippedRequest(const QString& resourceFolder, const QString& name)
{
    const QString base = BaseReportName(name);
    Request rq(base + QStringLiteral(".rpt"));
    rq.fallback = ShippedTemplate(resourceFolder, base);
    try {
        // The look that judged the file serves the reading of the first Prepare of the request.
        rq.templateLook = std::make_shared<std::optional<TemplateLook>>();
        EnsureShippedTemplate(resourceFolder, base, QString(), rq.templateLook.get());
    } catch (const ReportError&) {
        // A report folder that cannot be written to: the shipped template is used as it is.
    }
    return rq;
}

QByteArray TemplateDigest(ReportTemplate tpl)
{
    tpl.name.clear();
    return QCryptographicHash::hash(TemplateToJson(tpl), QCryptographicHash::Sha256).toHex().left(32);
}

bool IsShippedVersion(const QString& name, const QByteArray& digest)
{
    const QString base = BaseReportName(name);
    for (const ShippedVersion& v : ShippedVersions())
        if (digest == v.digest && base.compare(QLatin1String(v.name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace report
