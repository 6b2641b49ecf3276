#include "platform/report/ReportLayout.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>

namespace report {

namespace {

const QString kFontFamily = QStringLiteral("DejaVu Sans");

QString groupedDigits(const QString& digits, bool lakhs)
{
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        const int left = n - i;   // digits from here to the end
        out += digits[i];
        const int rest = left - 1;
        if (rest <= 0)
            continue;
        if (lakhs ? (rest == 3 || (rest > 3 && (rest - 3) % 2 == 0)) : rest % 3 == 0)
            out += QLatin1Char(',');
    }
    return out;
}

// A pattern's parts: its decimals ('0' or '#' after the point) and how its whole part groups.
struct NumberPattern {
    int decimals = 0;
    bool grouped = false;
    bool lakhs = false;   // two commas or more: groups of two above the thousands
};

NumberPattern numberPattern(const QString& format)
{
    NumberPattern p;
    const qsizetype point = format.indexOf(QLatin1Char('.'));
    const qsizetype whole = point >= 0 ? point : format.size();
    int commas = 0;
    for (qsizetype i = 0; i < whole; ++i)
        commas += format[i] == QLatin1Char(',') ? 1 : 0;
    p.grouped = commas > 0;
    p.lakhs = commas >= 2;
    if (point >= 0) {
        for (qsizetype i = point + 1; i < format.size() && (format[i] == QLatin1Char('0') || format[i] == QLatin1Char('#'));
             ++i)
            ++p.decimals;
    }
    return p;
}

double powerOfTen(int n)
{
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    return n < int(std::size(kPowers)) ? kPowers[n] : std::pow(10.0, n);
}

// The digits of a whole number below 2^53, most significant first, into `out` from its end;
// returns where they start.
char* wholeDigits(std::uint64_t n, char* end)
{
    do {
        *--end = char('0' + n % 10);
        n /= 10;
    } while (n);
    return end;
}

} // namespace

QString FormatNumber(double value, const QString& format)
{
    const NumberPattern p = numberPattern(format);
    const double scale = powerOfTen(p.decimals);
    double scaled = std::fabs(value) * scale;
    // Half away from zero, with room for the binary error of values like 2.675 (a few units
    // of the last place of the scaled value, never a paisa of a large amount).
    scaled = std::floor(scaled + 0.5 + 8 * std::numeric_limits<double>::epsilon() * std::max(1.0, scaled));
    const bool negative = value < 0 && scaled > 0;
    // Below 2^52 the rounded amount is a whole number of the last decimal that a double holds
    // exactly, and its digits are the text: written straight. Larger (or not finite) it is
    // printed as the nearest double says.
    if (scaled < 4503599627370496.0 && p.decimals <= 15) {
        char buf[64];
        char* const end = buf + sizeof buf;
        const auto units = std::uint64_t(scaled);
        char* at = end;
        if (p.decimals > 0) {
            const auto pow = std::uint64_t(scale);
            std::uint64_t frac = units % pow;
            for (int i = 0; i < p.decimals; ++i, frac /= 10)
                *--at = char('0' + frac % 10);
            *--at = '.';
        }
        char digits[24];
        char* const digitsEnd = digits + sizeof digits;
        const char* first = wholeDigits(p.decimals > 0 ? units / std::uint64_t(scale) : units, digitsEnd);
        const int n = int(digitsEnd - first);
        for (int i = n - 1; i >= 0; --i) {
            *--at = first[i];
            const int rest = n - i;   // digits written so far, this one included
            if (!p.grouped || i == 0)
                continue;
            if (p.lakhs ? (rest == 3 || (rest > 3 && (rest - 3) % 2 == 0)) : rest % 3 == 0)
                *--at = ',';
        }
        if (negative)
            *--at = '-';
        return QString::fromLatin1(at, end - at);
    }
    QString text = QString::number(scaled / scale, 'f', p.decimals);
    QString intPart = text;
    QString frac;
    const int dot = int(text.indexOf(QLatin1Char('.')));
    if (dot >= 0) {
        intPart = text.left(dot);
        frac = text.mid(dot);
    }
    if (p.grouped)
        intPart = groupedDigits(intPart, p.lakhs);
    return (negative ? QStringLiteral("-") : QString()) + intPart + frac;
}

namespace {

// A date by a pattern of day, month and year fields (d, dd, M, MM, MMM, yy, yyyy) between
// separators, as QLocale::c() writes it; nullopt for any other pattern, or a year it would
// write otherwise (outside 1000-9999), which QLocale then writes.
std::optional<QString> simpleDate(const QDate& d, const QString& pattern)
{
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const int year = d.year();
    if (year < 1000 || year > 9999 || pattern.size() > 32)
        return std::nullopt;
    char buf[96];
    int at = 0;
    auto two = [&](int v) {
        buf[at++] = char('0' + v / 10);
        buf[at++] = char('0' + v % 10);
    };
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n;) {
        const char16_t c = pattern[i].unicode();
        qsizetype run = 1;
        while (i + run < n && pattern[i + run].unicode() == c)
            ++run;
        if (c == u'd' && run <= 2) {
            if (run == 2 || d.day() >= 10)
                two(d.day());
            else
                buf[at++] = char('0' + d.day());
        } else if (c == u'M' && run <= 3) {
            if (run == 3) {
                for (const char* m = kMonths[d.month() - 1]; *m; ++m)
                    buf[at++] = *m;
            } else if (run == 2 || d.month() >= 10) {
                two(d.month());
            } else {
                buf[at++] = char('0' + d.month());
            }
        } else if (c == u'y' && (run == 2 || run == 4)) {
            if (run == 4)
                two(year / 100);
            two(year % 100);
        } else if (c == u'-' || c == u'/' || c == u'.' || c == u' ' || c == u',') {
            for (qsizetype k = 0; k < run; ++k)
                buf[at++] = char(c);
        } else {
            return std::nullopt;
        }
        i += run;
    }
    return QString::fromLatin1(buf, at);
}

} // namespace

QString FormatValue(const db::Value& value, const Column& column)
{
    if (value.isNull())
        return QString();
    if (!column.dateFormat.isEmpty()) {
        const QDate d = value.toDate();
        if (d.isValid()) {
            if (std::optional<QString> text = simpleDate(d, column.dateFormat))
                return *std::move(text);
            return QLocale::c().toString(d, column.dateFormat);
        }
        return value.toString();
    }
    if (!column.format.isEmpty()) {
        bool numeric = value.isNumber();
        double number = numeric ? value.toDouble() : 0;
        if (!numeric)
            number = value.toString().trimmed().toDouble(&numeric);
        if (numeric) {
            QString text = FormatNumber(number, column.format);
            if (column.blankWhenZero && text == FormatNumber(0, column.format))
                return QString();
            return text;
        }
    }
    if (column.blankWhenZero && value.isNumber() && value.toDouble() == 0)
        return QString();
    QString text = value.toString();
    text.replace(QLatin1Char('\n'), QLatin1Char(' ')).remove(QLatin1Char('\r'));
    return text;
}

namespace {

bool placeholderStart(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           c == QLatin1Char('_');
}

bool placeholderChar(QChar c)
{
    return placeholderStart(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(' ') ||
           c == QLatin1Char('.');
}

} // namespace

QString Substitute(const QString& text, const std::function<std::optional<QString>(const QString&)>& lookup)
{
    // {Name}: a letter or '_', then letters, digits, '_', ' ' and '.', each placeholder the
    // leftmost one after the one before.
    const qsizetype n = text.size();
    qsizetype open = text.indexOf(QLatin1Char('{'));
    if (open < 0)
        return text;
    QString out;
    qsizetype last = 0;
    for (; open >= 0 && open + 1 < n; open = text.indexOf(QLatin1Char('{'), open + 1)) {
        if (!placeholderStart(text[open + 1]))
            continue;
        qsizetype close = open + 2;
        while (close < n && placeholderChar(text[close]))
            ++close;
        if (close >= n || text[close] != QLatin1Char('}'))
            continue;
        out += QStringView(text).mid(last, open - last);
        out += lookup(text.mid(open + 1, close - open - 1)).value_or(QString());
        last = close + 1;
        open = close;
    }
    out += QStringView(text).mid(last);
    return out;
}

QFont LayoutFont(TextStyle style, bool bold, double fontSize)
{
    QFont f(kFontFamily);
    f.setStyleHint(QFont::SansSerif);
    double pt = fontSize;
    switch (style) {
    case TextStyle::Title:
        pt = fontSize * 1.6;
        bold = true;
        break;
    case TextStyle::Bold:
        pt = fontSize * 1.1;
        bold = true;
        break;
    case TextStyle::Small:
        pt = fontSize * 0.85;
        break;
    case TextStyle::Normal:
        break;
    }
    // Layout units are 1/720 inch, ten to a point.
    f.setPixelSize(std::max(1, int(std::lround(pt * 10))));
    f.setBold(bold);
    return f;
}

} // namespace report
