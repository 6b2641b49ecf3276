/*
 * Reads reports back from PDF, from their layout in memory and from text page files, and lists
 * what is wrong on the page, one sentence a fault. For a PDF, words and their boxes come from
 * pdftotext, are grouped into lines, and each line of amounts is matched by its edges to a heading
 * above it. The layout check compares rectangles and font widths; the text check counts characters
 * under the printer's pitch codes, and both look for placeholders. A missing tool, failed run or
 * unreadable file fails the running test and gives an empty result, so the caller carries on.
 */
#include "support/Reports.h"

#include "platform/report/Report.h"

#include <QFile>
#include <QFontMetricsF>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <vector>

namespace testsupport {

QString PdfText(const QString& pdf)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) {
        // ADD_FAILURE marks the test failed without leaving the function. The ASSERT macros return
        // without a value, so they cannot stand in a function that returns one.
        ADD_FAILURE() << "pdftotext is missing: scripts/setup installs poppler-utils";
        return QString();
    }
    QProcess p;
    // The closing "-" sends the text to standard output, where it is read below, so no output file
    // is left behind.
    p.start(tool, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // waitForFinished is false when the tool cannot start or runs over 60 seconds, so the exit
    // code is looked at only after a finished run.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed on " << pdf.toStdString();
        return QString();
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

namespace {

// y grows down the page: yMin is a word's top edge, and yMax - yMin its height, the scale for the
// gaps allowed between words and lines.
struct PdfWord {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    QString text;
};
struct PdfPage {
    double width = 0;
    std::vector<std::vector<PdfWord>> lines;   // top to bottom, each left to right
};

// The words of a PDF's pages with their boxes (pdftotext -bbox), in lines.
std::vector<PdfPage> PdfPages(const QString& pdf)
{
    std::vector<PdfPage> pages;
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) {
        ADD_FAILURE() << "pdftotext is missing: scripts/setup installs poppler-utils";
        return pages;
    }
    QProcess p;
    p.start(tool, {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext -bbox failed on " << pdf.toStdString();
        return pages;
    }
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // One pattern takes both tags so that matches come in document order: capture 1 is filled for
    // a page, captures 2 to 6 for a word. A word can then go to the page seen last.
    static const QRegularExpression tag(
        QStringLiteral("<page width=\"([0-9.]+)\"|<word xMin=\"([0-9.-]+)\" yMin=\"([0-9.-]+)\" xMax=\"([0-9.-]+)\" "
                       "yMax=\"([0-9.-]+)\">([^<]*)</word>"));
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!m.captured(1).isEmpty()) {
            pages.push_back(PdfPage{m.captured(1).toDouble(), {}});
            continue;
        }
        if (pages.empty())
            continue;
        PdfWord w{m.captured(2).toDouble(), m.captured(3).toDouble(), m.captured(4).toDouble(), m.captured(5).toDouble(),
                  m.captured(6)};
        w.text.replace(QStringLiteral("&amp;"), QStringLiteral("&")).replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">")).replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        // For now each word is a line of its own; the loop below flattens these and builds the
        // real lines.
        pages.back().lines.push_back({w});
    }
    // Words whose middles stand at one height make a line.
    for (PdfPage& page : pages) {
        std::vector<PdfWord> words;
        for (const auto& l : page.lines)
            words.push_back(l.front());
        // With the words sorted by their middles, one pass is enough: a word either joins the line
        // opened last or opens a new one.
        std::sort(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) {
            return (a.yMin + a.yMax) / 2 < (b.yMin + b.yMax) / 2;
        });
        page.lines.clear();
        for (const PdfWord& w : words) {
            const double mid = (w.yMin + w.yMax) / 2;
            if (!page.lines.empty()) {
                const PdfWord& last = page.lines.back().front();
                // The measure is the word that opened the line, not the latest one, so a line
                // cannot drift down word by word. If that word runs from 100 to 110, its middle is
                // 105 and the reach 4: a middle of 108 joins, one of 110 opens a new line.
                if (std::fabs(mid - (last.yMin + last.yMax) / 2) < (last.yMax - last.yMin) * 0.4) {
                    page.lines.back().push_back(w);
                    continue;
                }
            }
            page.lines.push_back({w});
        }
        // Sorting left to right waits until the lines are complete, because the grouping above
        // needs front() to be the word that opened the line. Amounts() relies on this order to
        // find a word's neighbours.
        for (auto& l : page.lines)
            std::sort(l.begin(), l.end(), [](const PdfWord& a, const PdfWord& b) { return a.xMin < b.xMin; });
    }
    return pages;
}

// The amounts of a line, each with the "Dr" or "Cr" that follows it.
std::vector<PdfWord> Amounts(const std::vector<PdfWord>& line)
{
    // Matches "1,234.50", "-75.5", "26200.00Cr" and "125", but not "12" or "1,234": without
    // decimals a figure needs at least three digits and no comma.
    static const QRegularExpression figure(QStringLiteral("^-?([0-9][0-9,]*\\.[0-9]{1,3}|[0-9]{3,})(Dr|Cr)?$"));
    std::vector<PdfWord> out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (!figure.match(line[i].text).hasMatch())
            continue;
        // A figure a blank after a word is part of a text ("Balance = 26200.00 Cr").
        const double blank = (line[i].yMax - line[i].yMin) * 0.45;
        if (i > 0 && line[i].xMin - line[i - 1].xMax < blank)
            continue;
        PdfWord a = line[i];
        if (i + 1 < line.size() && (line[i + 1].text == QLatin1String("Dr") || line[i + 1].text == QLatin1String("Cr")) &&
            line[i + 1].xMin - a.xMax < (a.yMax - a.yMin)) {
            // The box grows over the suffix, so the amount's right edge is where "Dr" or "Cr"
            // ends. The suffix is no figure itself, and the next turn skips it.
            a.xMax = line[i + 1].xMax;
            a.text += QLatin1Char(' ') + line[i + 1].text;
        }
        out.push_back(a);
    }
    return out;
}

// The edges of a heading line's words, left and right: a caption over figures ends where its
// column does, a caption over a left-aligned column (a cheque's number) starts where it does.
struct Edges {
    std::vector<double> left, right;
};
Edges CaptionEdges(const std::vector<PdfWord>& line)
{
    Edges e;
    for (const PdfWord& w : line) {
        e.left.push_back(w.xMin);
        e.right.push_back(w.xMax);
    }
    return e;
}

bool HasPlaceholder(const QString& text)
{
    // The first character must be a letter or an underscore: "{Name}" matches, "{}" and "{0}" do
    // not.
    static const QRegularExpression re(QStringLiteral("\\{[A-Za-z_][A-Za-z0-9_ .]*\\}"));
    return re.match(text).hasMatch();
}

// Kinds whose text LayoutFaults measures in bold even when the item's own flag is off.
bool IsBoldKind(report::ItemKind k)
{
    using report::ItemKind;
    return k == ItemKind::ColumnHeader || k == ItemKind::GroupHeader || k == ItemKind::GroupFooter ||
           k == ItemKind::Total;
}

} // namespace

QStringList PdfColumnFaults(const QString& pdf)
{
    QStringList faults;
    const std::vector<PdfPage> pages = PdfPages(pdf);
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const PdfPage& page = pages[p];
        // Runs parallel to page.lines by index; an empty entry marks a line that may serve as a
        // heading.
        std::vector<std::vector<PdfWord>> amounts(page.lines.size());
        bool any = false;
        for (std::size_t l = 0; l < page.lines.size(); ++l) {
            amounts[l] = Amounts(page.lines[l]);
            any = any || !amounts[l].empty();
        }
        if (!any)
            continue;
        const double tolerance = 1.5;   // points
        const auto under = [&](const Edges& edges, const PdfWord& a) {
            const auto near = [&](const std::vector<double>& at, double x) {
                return std::any_of(at.begin(), at.end(), [&](double e) { return std::fabs(e - x) <= tolerance; });
            };
            // A heading word ending at 200 takes an amount ending anywhere from 198.5 to 201.5.
            // One matching edge is enough, right or left.
            return near(edges.right, a.xMax) || near(edges.left, a.xMin);
        };
        // Each line of amounts stands under the nearest line above it without amounts that all of
        // them stand under: its heading (a page may hold two tables, each with its own). With
        // none, the line above that most of them stand under shows which stand outside.
        std::set<std::size_t> headings;
        int outside = 0;
        const auto fault = [&](const QString& text) {
            // Counts every such fault but lists only the first three of a page, so one shifted
            // column does not flood the result.
            if (++outside <= 3)
                faults << text;
        };
        for (std::size_t k = 0; k < page.lines.size(); ++k) {
            if (amounts[k].empty())
                continue;
            std::optional<std::size_t> heading;
            std::size_t bestCount = 0;
            // Walks up from the line just above. Testing before the decrement keeps the unsigned
            // index from wrapping, and the top line of the page gets no turn.
            for (std::size_t l = k; l-- > 0;) {
                if (!amounts[l].empty())
                    continue;
                const Edges edges = CaptionEdges(page.lines[l]);
                const auto n = std::size_t(
                    std::count_if(amounts[k].begin(), amounts[k].end(), [&](const PdfWord& a) { return under(edges, a); }));
                // Strictly more, so of two equally good lines the nearer one stays, and a line
                // over none of the amounts is never chosen.
                if (n > bestCount) {
                    bestCount = n;
                    heading = l;
                }
                // With three amounts, a line over two of them is held only until one further up
                // covers all three, which ends the search.
                if (n == amounts[k].size())
                    break;
            }
            // One fault stands for the whole line, named by its leftmost amount.
            if (!heading) {
                fault(QStringLiteral("page %1: no column heading over the amount \"%2\"").arg(p + 1).arg(amounts[k].front().text));
                continue;
            }
            headings.insert(*heading);
            const Edges edges = CaptionEdges(page.lines[*heading]);
            for (const PdfWord& a : amounts[k])
                if (!under(edges, a))
                    fault(QStringLiteral("page %1: the amount \"%2\" stands outside its heading's column").arg(p + 1).arg(a.text));
        }
        // The set holds a heading once however many lines stand under it, so a word off the page
        // is not reported again for each of them.
        for (const std::size_t h : headings)
            for (const PdfWord& w : page.lines[h])
                if (w.xMin < 0 || w.xMax > page.width)
                    faults << QStringLiteral("page %1: the heading \"%2\" is not whole on the page").arg(p + 1).arg(w.text);
    }
    return faults;
}

QStringList LayoutFaults(const report::Report& r)
{
    QStringList faults;
    const report::Layout& L = r.LaidOut();
    for (int p = 0; p < L.pages.size(); ++p) {
        for (const report::Item& it : L.pages[p].items) {
            // One unit of slack here, and half a unit for the text width below, absorb small
            // rounding differences.
            if (it.rect.right() > L.body.right() + 1)
                faults << QStringLiteral("page %1: a band past the printable width").arg(p + 1);
            const QFontMetricsF fm(report::LayoutFont(it.style, it.bold || IsBoldKind(it.kind), L.fontSize));
            for (const report::Cell& c : it.cells) {
                if (HasPlaceholder(c.text))
                    faults << QStringLiteral("page %1: placeholder left in \"%2\"").arg(p + 1).arg(c.text);
                // A blank cell shows nothing that could be cut, so its place is not checked.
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
    // Each line starts at normal pitch, and codes 15 and 18 change only what follows them. After a
    // leading 15, 34 characters measure 34 * 10 / 17 = 20.
    bool condensed = false;
    // Code 14 counts for the whole line wherever it stands, so those 20 would become 40.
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

// Pitch codes come out first, so a condensed rule still counts. A form feed does not, which is why
// the caller strips it.
bool IsRule(const QString& line)
{
    QString rest = line;
    rest.remove(QChar(15)).remove(QChar(18)).remove(QChar(14));
    return rest.size() >= 20 && rest.count(QLatin1Char('-')) == rest.size();
}

} // namespace

// In "01/04/2" one digit ends the date, and in "11-04-201" three do, so both match; "01/04/24" and
// "01/04/2024" do not, as a further digit follows wherever the pattern could stop. Both separators
// must be the same.
QStringList TextPageFaults(const QStringList& lines)
{
    // A day, a month and a year cut short: none, one or three of its digits (a layout that
    // prints the year in two, "dd/MM/yy", gives it whole in its own format).
    static const QRegularExpression cutDate(
        QStringLiteral("(?<![0-9])\\d{2}([/-])(\\d{2}|[A-Za-z]{3})\\1(\\d?|\\d{3})(?![0-9])"));
    QStringList faults;
    double rule = 0;
    // A pass of its own, because a line may come before the widest rule.
    for (const QString& line : lines) {
        if (IsRule(QString(line).remove(QLatin1Char('\f'))))
            rule = std::max(rule, PrintedWidth(line));
    }
    // A line is measured against the widest rule of the page file: pages repeat their rules.
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        // Without a rule there is no measure and the check is off. Under a rule of 80, 136
        // condensed characters measure 80 and pass, while 137 measure about 80.6 and are reported.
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
    // Each byte becomes one character, so the pitch codes survive and a line's length is its count
    // of bytes.
    QString text = QString::fromLatin1(f.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Only the last line end goes, or split would add an empty line: "a\nb\n" gives "a" and "b".
    // An empty file still gives one empty line.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

} // namespace testsupport
