#include "platform/ui/NumberRange.h"

#include <QRegularExpression>
#include <cmath>

namespace ui {

bool InNumberRange(double value)
{
    return std::isfinite(value) && std::fabs(value) <= kMaxNumber;
}

QString BeyondRangeText()
{
    return QStringLiteral("is beyond the largest quantity, rate or amount taken (%1).").arg(QString::number(kMaxNumber, 'f', 0));
}

QString LineColumnText(int line, const QString& caption)
{
    const QString col = caption.simplified();
    return col.isEmpty() ? QStringLiteral("Line %1: ").arg(line) : QStringLiteral("Line %1, %2: ").arg(line).arg(col);
}

QString NumberTextRefusal(const QString& text)
{
    const QString t = text.trimmed();
    // Nothing typed yet, or a number begun (a sign, a point): the editor waits for the rest.
    static const QRegularExpression begun(QStringLiteral("^[-+]?\\.?$"));
    if (begun.match(t).hasMatch())
        return QString();
    // Digits with one point, a sign and an exponent: a number, in range or not (a text of
    // 400 digits, "1e400" and "1e13" are numbers too large, not words).
    static const QRegularExpression number(QStringLiteral("^[-+]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][-+]?[0-9]+)?$"));
    if (number.match(t).hasMatch()) {
        bool ok = false;
        const double v = t.toDouble(&ok);
        // An overflow reads as not ok: its digits still say how large it is.
        if (!ok || !InNumberRange(v))
            return t + QLatin1Char(' ') + BeyondRangeText();
        return QString();
    }
    return QStringLiteral("\"%1\" is not a number. Type the number in digits.").arg(t);
}

} // namespace ui
