#include "platform/report/ReportLayout.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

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

} // namespace

QString FormatNumber(double value, const QString& format)
{
    const int point = int(format.indexOf(QLatin1Char('.')));
    int decimals = 0;
    if (point >= 0) {
        for (int i = point + 1; i < format.size() && (format[i] == QLatin1Char('0') || format[i] == QLatin1Char('#'));
             ++i)
            ++decimals;
    }
    const QString whole = point >= 0 ? format.left(point) : format;
    const bool grouped = whole.contains(QLatin1Char(','));
    const bool lakhs = whole.count(QLatin1Char(',')) >= 2;

    const double scale = std::pow(10.0, decimals);
    double scaled = std::fabs(value) * scale;
    // Half away from zero, with room for the binary error of values like 2.675 (a few units
    // of the last place of the scaled value, never a paisa of a large amount).
    scaled = std::floor(scaled + 0.5 + 8 * std::numeric_limits<double>::epsilon() * std::max(1.0, scaled));
    const bool negative = value < 0 && scaled > 0;
    QString text = QString::number(scaled / scale, 'f', decimals);
    QString intPart = text;
    QString frac;
    const int dot = int(text.indexOf(QLatin1Char('.')));
    if (dot >= 0) {
        intPart = text.left(dot);
        frac = text.mid(dot);
    }
    if (grouped)
        intPart = groupedDigits(intPart, lakhs);
    return (negative ? QStringLiteral("-") : QString()) + intPart + frac;
}

QString FormatValue(const db::Value& value, const Column& column)
{
    if (value.isNull())
        return QString();
    if (!column.dateFormat.isEmpty()) {
        const QDate d = value.toDate();
        if (d.isValid())
            return QLocale::c().toString(d, column.dateFormat);
        return value.toString();
    }
    if (!column.format.isEmpty()) {
        bool numeric = value.isNumber();
        if (!numeric) {
            bool ok = false;
            value.toString().trimmed().toDouble(&ok);
            numeric = ok;
        }
        if (numeric) {
            const double d = value.isNumber() ? value.toDouble() : value.toString().trimmed().toDouble();
            if (column.blankWhenZero && FormatNumber(d, column.format) == FormatNumber(0, column.format))
                return QString();
            return FormatNumber(d, column.format);
        }
    }
    if (column.blankWhenZero && value.isNumber() && value.toDouble() == 0)
        return QString();
    QString text = value.toString();
    text.replace(QLatin1Char('\n'), QLatin1Char(' ')).remove(QLatin1Char('\r'));
    return text;
}

QString Substitute(const QString& text, const std::function<std::optional<QString>(const QString&)>& lookup)
{
    static const QRegularExpression re(QStringLiteral("\\{([A-Za-z_][A-Za-z0-9_ .]*)\\}"));
    QString out;
    qsizetype last = 0;
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        out += lookup(m.captured(1)).value_or(QString());
        last = m.capturedEnd();
    }
    out += text.mid(last);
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
