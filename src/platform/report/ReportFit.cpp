#include "platform/report/ReportFit.h"

#include "platform/report/ReportLayout.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPageSize>
#include <QTextLayout>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace report {

namespace {

// What numbers, dates and document numbers are written with besides their digits: signs and
// capitals ("S-1234", "PARTY 17").
const QString kNumberSigns = QStringLiteral(" .,-/:()+ABCDEFGHIJKLMNOPQRSTUVWXYZ");

bool numberChar(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || kNumberSigns.contains(c);
}

// True when every digit of the font has the advance of 0, and the same spacing as 0 beside each
// digit, sign and capital: a text of those is then as wide as the same text with each digit
// made 0 (the font spaces pairs of glyphs, no more). Measured once per font.
bool digitsAlike(const QFont& font)
{
    static QHash<QString, bool> known;
    const QString key = font.key();
    if (auto it = known.constFind(key); it != known.constEnd())
        return *it;
    const QFontMetricsF fm(font);
    const QString neighbours = QStringLiteral("0123456789") + kNumberSigns;
    const QChar zero(QLatin1Char('0'));
    bool alike = true;
    for (QChar d = QLatin1Char('1'); alike && d <= QLatin1Char('9'); d = QChar(d.unicode() + 1)) {
        alike = fm.horizontalAdvance(QString(d)) == fm.horizontalAdvance(QString(zero));
        for (const QChar x : neighbours) {
            if (!alike)
                break;
            alike = fm.horizontalAdvance(QString(d) + x) == fm.horizontalAdvance(QString(zero) + x) &&
                    fm.horizontalAdvance(QString(x) + d) == fm.horizontalAdvance(QString(x) + zero);
        }
    }
    known.insert(key, alike);
    return alike;
}

// The width a column needs to show its caption, every cell and its total whole (a wrapped
// column its caption), with its padding.
double neededWidth(const FitColumn& c, const ReportRows& rows, FitMeasures::Need& need, TextWidths& plain,
                   TextWidths& bold, std::vector<QString>* texts)
{
    double widest = bold.Width(c.def.caption);
    if (c.index >= 0 && !c.def.wrap) {
        if (need.rows < rows.rows.size()) {
            // A cell of the same value as the cell above it (a day's date, a party's name, a
            // zero) has the same text and width: formatted and measured once for the run of them.
            const db::Value* above = nullptr;
            QString aboveText;
            for (std::size_t r = need.rows; r < rows.rows.size(); ++r) {
                const auto& row = rows.rows[r];
                const db::Value& value = ValueAt(row, c.index);
                if (texts && r < texts->size()) {
                    aboveText = (*texts)[r];
                    need.widest = std::max(need.widest, plain.Width(aboveText));
                } else if (above && SameCell(*above, value)) {
                    if (texts && r == texts->size() && r < FitMeasures::kTextsKept)
                        texts->push_back(aboveText);
                } else {
                    aboveText = FormatValue(value, c.def);
                    if (texts && r == texts->size() && r < FitMeasures::kTextsKept)
                        texts->push_back(aboveText);
                    need.widest = std::max(need.widest, plain.Width(aboveText));
                }
                above = &value;
                if (c.def.total)
                    need.absSum += std::fabs(ValueAt(row, c.sumIndex).toDouble());
            }
            need.rows = rows.rows.size();
        }
        widest = std::max(widest, need.widest);
        if (c.def.total) {
            Column def = c.def;
            def.blankWhenZero = false;
            widest = std::max(widest, bold.Width(FormatValue(db::Value(-need.absSum), def)));
        }
    }
    return widest * 1.04 + 2 * kCellPadMm * kUnitsPerMm + 1;
}

// Width weight of a column of a plain report: its longest text in the first rows.
double contentChars(const FitColumn& c, const ReportRows& rows)
{
    qsizetype chars = c.def.caption.size();
    const int n = std::min<int>(int(rows.rows.size()), 200);
    for (int r = 0; r < n && c.index >= 0; ++r)
        chars = std::max(chars, FormatValue(ValueAt(rows.rows[r], c.index), c.def).size());
    return double(std::clamp<qsizetype>(chars, 4, 40));
}

double bodyWidth(const PageSetup& page)
{
    return PaperUnits(page).width() - (page.margins.left() + page.margins.right()) * kUnitsPerMm;
}

// Lays the columns out on the page as it stands; when they need more than its width, the font
// shrinks until they fit (three tries, each by the share that is missing). False when they did
// not fit at the first try and the page may still turn.
bool fitColumns(PageSetup& page, bool mayTurn, const std::function<bool(double*)>& place, double& needed)
{
    if (place(&needed))
        return true;
    const double width = bodyWidth(page);
    if (mayTurn && !page.landscape && needed > width * 1.15)
        return false;
    for (int tries = 0; tries < 3; ++tries) {
        page.fontSize *= width / needed * 0.99;
        if (place(&needed))
            break;
    }
    return true;
}

} // namespace

void AtApplicationEnd(void (*done)())
{
    qAddPostRoutine(done);
}

TextWidths::TextWidths(const QFont& font) : key_(font.key()), fm_(font), uniformDigits_(digitsAlike(font)) {}

std::shared_ptr<TextWidths> TextWidths::Of(const QFont& font)
{
    // Two or three fonts fit a report (plain and bold, at the size it was fitted to).
    constexpr std::size_t kFontsKept = 6;
    return KeptForFont<TextWidths>(font, kFontsKept);
}

QString TextWidths::Shape(const QString& text) const
{
    QString shape;
    if (uniformDigits_ && std::all_of(text.begin(), text.end(), numberChar)) {
        shape = text;
        for (QChar& c : shape)
            if (c.isDigit())
                c = QLatin1Char('0');
    }
    return shape;
}

bool TextWidths::HasShape(const QString& text, const QString& shape)
{
    if (shape.isEmpty() || text.size() != shape.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if ((digit ? QLatin1Char('0') : c) != shape[i])
            return false;
    }
    return true;
}

qreal TextWidths::Width(const QString& text)
{
    // A column's cells come one after another, most of them numbers or dates of the shape of
    // a cell shortly before: that one's width is taken without making the shape.
    if (uniformDigits_) {
        for (std::size_t i = 0; i < recent_.size(); ++i) {
            if (HasShape(text, recent_[i].shape)) {
                if (i > 0)
                    std::rotate(recent_.begin(), recent_.begin() + std::ptrdiff_t(i), recent_.begin() + std::ptrdiff_t(i) + 1);
                return recent_[0].width;
            }
        }
    }
    // A report of many rows keeps the widths of its first texts, not of all.
    constexpr qsizetype kMostKept = 50000;
    const QString shape = Shape(text);
    const QString& key = shape.isNull() ? text : shape;
    auto it = known_.constFind(key);
    const qreal w = it != known_.constEnd() ? *it : fm_.horizontalAdvance(key);
    if (it == known_.constEnd() && known_.size() < kMostKept)
        known_.insert(key, w);
    if (!shape.isNull()) {
        std::rotate(recent_.begin(), recent_.end() - 1, recent_.end());
        recent_[0] = Recent{shape, w};
    }
    return w;
}

TextWidths& FitMeasures::Widths(TextStyle style, bool bold, double fontSize)
{
    std::shared_ptr<TextWidths>& w = widths_[{int(style), bold, fontSize}];
    if (!w)
        w = TextWidths::Of(LayoutFont(style, bold, fontSize));
    return *w;
}

bool SameCell(const db::Value& a, const db::Value& b)
{
    if (a.type() != b.type())
        return false;
    // A number the same to the bit: 0 and -0 are equal, and their texts need not be.
    if (a.type() == db::Value::Type::Real)
        return std::bit_cast<std::uint64_t>(a.toDouble()) == std::bit_cast<std::uint64_t>(b.toDouble());
    return a == b;
}

const db::Value& ValueAt(const std::vector<db::Value>& row, int index)
{
    static const db::Value null;
    return index >= 0 && index < int(row.size()) ? row[index] : null;
}

QSizeF PaperUnits(const PageSetup& page)
{
    QPageSize::PageSizeId id = QPageSize::A4;
    if (page.paper == QLatin1String("A3"))
        id = QPageSize::A3;
    else if (page.paper == QLatin1String("A5"))
        id = QPageSize::A5;
    else if (page.paper == QLatin1String("Letter"))
        id = QPageSize::Letter;
    else if (page.paper == QLatin1String("Legal"))
        id = QPageSize::Legal;
    QSizeF mm = QPageSize(id).size(QPageSize::Millimeter);
    if (page.landscape)
        mm.transpose();
    return mm * kUnitsPerMm;
}

Align AutoAlign(const FitColumn& c, const ReportRows& rows)
{
    if (!c.def.dateFormat.isEmpty())
        return Align::Left;
    if (!c.def.format.isEmpty() || c.def.total)
        return Align::Right;
    if (c.index < 0)
        return Align::Left;
    bool any = false;
    for (const auto& row : rows.rows) {
        const db::Value& v = ValueAt(row, c.index);
        if (v.isNull())
            continue;
        if (!v.isNumber())
            return Align::Left;
        any = true;
    }
    return any ? Align::Right : Align::Left;
}

bool SizeColumns(QList<FitColumn>& cols, bool plain, const ReportRows& rows, const QRectF& body, double fontSize,
                 double* needed, FitMeasures* measures)
{
    const double width = body.width();
    double fixed = 0;
    double flexWeight = 0;
    QList<double> weight;
    for (const FitColumn& c : std::as_const(cols)) {
        double wgt = 0;
        if (c.def.width <= 0)
            wgt = plain ? contentChars(c, rows) : 1.0;
        weight << wgt;
        fixed += c.def.width * kUnitsPerMm;
        flexWeight += wgt;
    }
    const double rest = width - fixed;
    int flexCount = 0;
    for (const FitColumn& c : std::as_const(cols))
        flexCount += c.def.width <= 0 ? 1 : 0;
    const bool roomForFlex = flexCount > 0 && rest >= 12 * kUnitsPerMm * flexCount;
    std::vector<double> need;
    double total = 0;
    *needed = 0;
    // The captions and totals in bold, the cells in the rows' face.
    FitMeasures own;
    FitMeasures& texts = measures ? *measures : own;
    TextWidths& widths = texts.Widths(TextStyle::Normal, false, fontSize);
    TextWidths& boldWidths = texts.Widths(TextStyle::Normal, true, fontSize);
    for (int i = 0; i < cols.size(); ++i) {
        FitColumn& c = cols[i];
        if (c.def.width > 0)
            c.w = c.def.width * kUnitsPerMm;
        else if (roomForFlex)
            c.w = rest * weight[i] / flexWeight;
        else
            c.w = 25 * kUnitsPerMm;
        FitMeasures::Need measured;
        need.push_back(neededWidth(c, rows, measures ? measures->needs[{i, fontSize}] : measured, widths, boldWidths,
                                   measures ? &measures->texts[i] : nullptr));
        c.w = std::max(c.w, need.back());
        total += c.w;
        *needed += need.back();
    }
    // Wider than the band: columns wider than they need give up their spare room first.
    if (total > width) {
        double spare = 0;
        for (int i = 0; i < cols.size(); ++i)
            spare += cols[i].w - need[i];
        const double cut = std::min(total - width, spare);
        for (int i = 0; i < cols.size() && spare > 0; ++i)
            cols[i].w -= (cols[i].w - need[i]) * cut / spare;
        total -= cut;
    }
    // Still too wide: every column gives up the same share.
    const double scale = total > width * 1.0001 ? width / total : 1.0;
    double x = body.left();
    for (FitColumn& c : cols) {
        c.w *= scale;
        c.x = x;
        x += c.w;
    }
    return scale == 1.0;
}

void FitPage(PageSetup& page, bool mayTurn, const std::function<bool(double* needed)>& place)
{
    double needed = 0;
    if (fitColumns(page, mayTurn, place, needed))
        return;
    if (mayTurn && !page.landscape && needed > bodyWidth(page) * 1.15) {
        page.landscape = true;
        fitColumns(page, false, place, needed);
    }
}

QStringList WrapWords(const QString& text, const std::function<bool(const QString&)>& fits, const QString& indent)
{
    QStringList lines;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString joined = line.isEmpty() ? (lines.isEmpty() ? indent : QString()) + word : line + QLatin1Char(' ') + word;
        if (fits(joined)) {
            line = joined;
            continue;
        }
        if (!line.isEmpty())
            lines << line;
        line = word;
        while (!fits(line) && line.size() > 1) {
            qsizetype n = line.size() - 1;
            while (n > 1 && !fits(line.left(n)))
                --n;
            lines << line.left(n);
            line = line.mid(n);
        }
    }
    if (!line.isEmpty() || lines.isEmpty())
        lines << line;
    return lines;
}

QStringList WrapLines(const QString& text, double width, double fontSize, TextWidths* widths)
{
    // The line's room, as the layout below takes it (room for the rounding of the device the
    // page is drawn on).
    const double room = width * 0.97;
    // A text of plain signs that stands within the room with a unit to spare is its one line,
    // as the layout gives it; a longer one, or one of other signs, goes through the layout.
    const bool plain = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7f; });
    if (widths && plain && widths->Width(text) + 1 < room)
        return {text.trimmed()};
    QStringList lines;
    QTextLayout layout(text, LayoutFont(TextStyle::Normal, false, fontSize));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(room);
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    if (lines.isEmpty())
        lines << QString();
    return lines;
}

} // namespace report
