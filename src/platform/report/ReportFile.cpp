#include "platform/report/ReportFile.h"

#include "platform/report/ReportTemplate.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/MsgBox.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QRegularExpression>
#include <utility>

namespace report {

namespace {

// A folder as compared: links resolved where it exists, else its clean absolute path.
QString FolderKey(const QString& folder)
{
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool IsDataFileName(const QString& name)
{
    static const QRegularExpression data(QStringLiteral("\\.(mdb|sdb|tpl)(-.*)?$"),
                                         QRegularExpression::CaseInsensitiveOption);
    return data.match(name).hasMatch() || name.compare(QLatin1String("Tarvelo.ini"), Qt::CaseInsensitive) == 0;
}

FileNotice& Notice()
{
    static FileNotice notice;
    return notice;
}

QString& LastNotice()
{
    static QString last;
    return last;
}

void Announce(const QString& text)
{
    LastNotice() = text;
    if (Notice())
        Notice()(text);
}

} // namespace

QString ReportOutputFolder()
{
    return sys::InProgramFolder(QStringLiteral("reports/output"));
}

QString PlacedReportPath(const QString& fileName)
{
    const QString name = fileName.trimmed();
    return QDir::cleanPath(QDir::isAbsolutePath(name) ? name : QDir(ReportOutputFolder()).filePath(name));
}

ReportFile ResolveReportFile(const QString& fileName)
{
    ReportFile out;
    const QString name = fileName.trimmed();
    if (name.isEmpty()) {
        out.refusal = QStringLiteral("No file name was given for the report.");
        return out;
    }
    out.path = PlacedReportPath(name);
    // An existing file is judged by what it is (a link by the file it leads to).
    const QString existing = QFileInfo(out.path).canonicalFilePath();
    const QFileInfo file(existing.isEmpty() ? out.path : existing);
    const QString folder = FolderKey(file.absolutePath());
    if (IsDataFileName(file.fileName()) || IsDataFileName(QFileInfo(out.path).fileName()))
        out.refusal = QStringLiteral("The report is not written to \"%1\": that is the name of a data file of the "
                                     "program. Please enter another file name.")
                          .arg(name);
    else if (folder == FolderKey(sys::ProgramFolder()) || folder == FolderKey(DefaultTemplateFolder()))
        out.refusal = QStringLiteral("The report is not written to \"%1\": that is a file of the program's "
                                     "folder. Please enter another file name.")
                          .arg(name);
    return out;
}

QString FileNoticeText(const QString& path)
{
    return QStringLiteral("Report written to ") + QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

void AnnounceReportFile(const QString& path)
{
    Announce(FileNoticeText(path));
}

void AnnouncePrintedFile(const QString& path, const QString& printer)
{
    Announce(FileNoticeText(path) + QStringLiteral(" and sent to the printer ") + printer);
}

void AnnouncePrinterFile(const QPrinter& printer)
{
    if (!printer.outputFileName().isEmpty())
        AnnounceReportFile(printer.outputFileName());
}

QString LastFileNotice()
{
    return LastNotice();
}

FileNotice SetFileNotice(FileNotice notice)
{
    return std::exchange(Notice(), std::move(notice));
}

FileNotice FileBoxNotice()
{
    return [](const QString& text) {
        ui::MsgBox(text, ui::vbInformation, QString::fromLatin1(kFileNoticeTitle));
    };
}

QString SaveDialogStart(const QString& suggestedName)
{
    const QString name = suggestedName.trimmed();
    if (QDir::isAbsolutePath(name))
        return name;
    QDir().mkpath(ReportOutputFolder());
    return name.isEmpty() ? ReportOutputFolder() : QDir(ReportOutputFolder()).filePath(name);
}

void MakeReportFolder(const ReportFile& file)
{
    if (!file.Refused() && file.path.startsWith(QDir::cleanPath(ReportOutputFolder()) + QLatin1Char('/')))
        QDir().mkpath(QFileInfo(file.path).absolutePath());
}

} // namespace report
