#include "support/Reports.h"

#include "platform/report/Report.h"

#include <QFile>
#include <QFontMetricsF>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace testsupport {

QString PdfText(const QString& pdf)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) {
        ADD_FAILURE() << "pdftotext is missing: scripts/setup installs poppler-utils";
        return QString();
    }
    QProcess p;
    p.start(tool, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed on " << pdf.toStdString();
        return QString();
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

namespace {

bool HasPlaceholder(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("\\{[A-Za-z_][A-Za-z0-9_ .]*\\}"));
    return re.match(text).hasMatch();
}

bool IsBoldKind(report::ItemKind k)
{
    using report::ItemKind;
    return k == ItemKind::ColumnHeader || k == ItemKind::GroupHeader || k == ItemKind::GroupFooter ||
           k == ItemKind::Total;
}

} // namespace

QStringList LayoutFaults(const report::Report& r)
{
    QStringList faults;
    const report::Layout& L = r.LaidOut();
    for (int p = 0; p < L.pages.size(); ++p) {
        for (const report::Item& it : L.pages[p].items) {
            if (it.rect.right() > L.body.right() + 1)
                faults << QStringLiteral("page %1: a band past the printable width").arg(p + 1);
            const QFontMetricsF fm(report::LayoutFont(it.style, it.bold || IsBoldKind(it.kind), L.fontSize));
            for (const report::Cell& c : it.cells) {
                if (HasPlaceholder(c.text))
                    faults << QStringLiteral("page %1: placeholder left in \"%2\"").arg(p + 1).arg(c.text);
                if (c.text.trimmed().isEmpty())
                    continue;
                if (c.rect.right() > L.body.right() + 1)
                    faults << QStringLiteral("page %1: \"%2\" past the printable width").arg(p + 1).arg(c.text);
                if (fm.horizontalAdvance(c.text) > c.rect.width() + 0.5)
                    faults << QStringLiteral("page %1: \"%2\" cut to its place").arg(p + 1).arg(c.text);
            }
        }
    }
    return faults;
}

namespace {

// The width of a printed line in characters of normal pitch.
double PrintedWidth(const QString& line)
{
    bool condensed = false;
    const bool doubled = line.contains(QChar(14));
    double width = 0;
    for (const QChar c : line) {
        if (c == QChar(15))
            condensed = true;
        else if (c == QChar(18))
            condensed = false;
        else if (c.unicode() >= 32)
            width += condensed ? 10.0 / 17.0 : 1.0;
    }
    return doubled ? 2 * width : width;
}

bool IsRule(const QString& line)
{
    QString rest = line;
    rest.remove(QChar(15)).remove(QChar(18)).remove(QChar(14));
    return rest.size() >= 20 && rest.count(QLatin1Char('-')) == rest.size();
}

} // namespace

QStringList TextPageFaults(const QStringList& lines)
{
    // A day, a month and a year cut short: none, one or three of its digits (a layout that
    // prints the year in two, "dd/MM/yy", gives it whole in its own format).
    static const QRegularExpression cutDate(
        QStringLiteral("(?<![0-9])\\d{2}([/-])(\\d{2}|[A-Za-z]{3})\\1(\\d?|\\d{3})(?![0-9])"));
    QStringList faults;
    double rule = 0;
    for (const QString& line : lines) {
        if (IsRule(QString(line).remove(QLatin1Char('\f'))))
            rule = std::max(rule, PrintedWidth(line));
    }
    // A line is measured against the widest rule of the page file: pages repeat their rules.
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (rule > 0 && PrintedWidth(line) > rule + 0.5)
            faults << QStringLiteral("line %1 wider than the rule (%2 > %3): %4")
                          .arg(i + 1)
                          .arg(PrintedWidth(line))
                          .arg(rule)
                          .arg(line.trimmed());
        if (HasPlaceholder(line))
            faults << QStringLiteral("line %1 keeps a placeholder: %2").arg(i + 1).arg(line.trimmed());
        if (line.contains(QStringLiteral("...")))
            faults << QStringLiteral("line %1 ends a text with \"...\": %2").arg(i + 1).arg(line.trimmed());
        if (cutDate.match(line).hasMatch())
            faults << QStringLiteral("line %1 cuts a date: %2").arg(i + 1).arg(line.trimmed());
    }
    return faults;
}

QStringList PageFileLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    QString text = QString::fromLatin1(f.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

} // namespace testsupport
