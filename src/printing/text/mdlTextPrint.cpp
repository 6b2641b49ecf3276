#include "printing/text/mdlTextPrint.h"

#include <algorithm>
#include <cmath>

namespace printing {

namespace {

bool IsTensPlace(int place)
{
    return place == 2 || place == 5 || place == 7 || place == 9 || place == 11 || place == 13;
}

// The group word that follows a place ("" for other places).
QString GroupWord(int place)
{
    switch (place) {
    case 3: return QStringLiteral(" Hundred ");
    case 4: return QStringLiteral(" Thousand ");
    case 6: return QStringLiteral(" Lakh ");
    case 8: return QStringLiteral(" Crore ");
    case 10: return QStringLiteral(" Arab ");
    case 12: return QStringLiteral(" Kharab ");
    default: return QString();
    }
}

// One word: a tens or teens word at a tens place, a units word elsewhere.
QString ToWd(int value, int place)
{
    static const char* const units[] = {"", "One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine"};
    static const char* const teens[] = {"Ten", "Eleven", "Twelve", "Thirteen", "Fourteen",
                                        "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen"};
    static const char* const tens[] = {"", "", "Twenty-", "Thirty-", "Fourty-", "Fifty-",
                                       "Sixty-", "Seventy-", "Eighty-", "Ninety-"};
    if (IsTensPlace(place)) {
        if (value >= 10 && value <= 19)
            return QString::fromLatin1(teens[value - 10]);
        if (value >= 2 && value <= 9)
            return QString::fromLatin1(tens[value]);
        return QString();
    }
    return value >= 1 && value <= 9 ? QString::fromLatin1(units[value]) : QString();
}

// International numbering: groups of three digits from the right, each read by ToText.
QString TowMillion(const QString& digits)
{
    static const char* const groups[] = {"", " Thousand ", " Million ", " Billion ",
                                         " Trillion ", " Quadrillion ", " Quintillion ", " Sixtillion "};
    QString result;
    int end = int(digits.size());
    for (int group = 0; end > 0 && group < 8; ++group) {
        const int start = std::max(0, end - 3);
        const QString words = ToText(digits.mid(start, end - start));
        if (!words.isEmpty())
            result = words + QString::fromLatin1(groups[group]) + result;
        end = start;
    }
    return result;
}

} // namespace

QString ToText(const QString& digits)
{
    QString result;
    int place = int(digits.size());
    for (int i = 0; i < digits.size(); ++i, --place) {
        const int d = digits.at(i).digitValue();
        if (d > 0) {
            QString word;
            if (d == 1 && IsTensPlace(place) && i + 1 < digits.size()) {
                word = ToWd(10 + digits.at(i + 1).digitValue(), place);
                ++i;
                --place;
            } else {
                word = ToWd(d, place);
            }
            result += QLatin1Char(' ') + word + GroupWord(place);
        } else if ((place == 4 || place == 6 || place == 8 || place == 10 || place == 12) && i > 0
                   && digits.at(i - 1).digitValue() > 0) {
            result += GroupWord(place);
        }
    }
    return result;
}

QString QnToWords(double amount, int mode)
{
    if (amount == 0)
        return QStringLiteral("Zero Ruppes");
    if (mode != 0 && mode != 1)
        return QStringLiteral("Conversion Value is incorrect");
    double whole = std::floor(std::fabs(amount));
    // The paise: the fraction rounded to two decimals, half to even; paise that round to a
    // whole rupee carry into the rupees (0.995 is "Rupees One").
    double paise = std::nearbyint((std::fabs(amount) - whole) * 100.0);
    if (paise >= 100) {
        whole += 1;
        paise = 0;
    }
    if (whole == 0 && paise == 0)
        return QStringLiteral("Zero Ruppes");   // an amount that rounds to nothing
    const QString wholeDigits = QString::number(whole, 'f', 0);
    QString paiseDigits;
    if (paise > 0 && paise < 100)
        paiseDigits = QStringLiteral("%1").arg(int(paise), 2, 10, QLatin1Char('0'));
    QString rupees = whole > 0 ? (mode == 0 ? ToText(wholeDigits) : TowMillion(wholeDigits)) : QString();
    QString paiseWords = paiseDigits.isEmpty() ? QString() : ToText(paiseDigits);
    QString result;
    if (mode == 0) {
        rupees = rupees.trimmed();
        paiseWords = paiseWords.trimmed();
        if (!rupees.isEmpty() && !paiseWords.isEmpty())
            result = QStringLiteral("Rupees ") + rupees + QStringLiteral(" And Paise ") + paiseWords;
        else if (paiseWords.isEmpty())
            result = QStringLiteral("Rupees ") + rupees;
        else
            result = QStringLiteral("Paise ") + paiseWords;
    } else {
        if (!rupees.isEmpty() && !paiseWords.isEmpty())
            result = rupees + QStringLiteral(" and ") + paiseWords;
        else
            result = rupees.isEmpty() ? paiseWords : rupees;
    }
    return amount < 0 ? QStringLiteral("Negative ") + result : result;
}

QString QnSpcmnge(int width, const QString& text, int alignment)
{
    const QString cut = text.left(std::max(width, 0));
    const int pad = std::max(width, 0) - int(cut.size());
    switch (alignment) {
    case 0: return cut + QString(pad, QLatin1Char(' '));
    case 1: return QString(pad, QLatin1Char(' ')) + cut;
    case 2: return QString(pad / 2, QLatin1Char(' ')) + cut + QString(pad / 2, QLatin1Char(' '));
    default: return QString();
    }
}

} // namespace printing
