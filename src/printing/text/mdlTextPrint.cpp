/*
 * Puts amounts into words and fits texts into the columns of a printed line, counted in characters
 * for text pages and measured in twips for a painter. QnToWords splits an amount into rupees and
 * paise and words them through ToText or, in its other mode, through TowMillion, which hands
 * ToText three digits at a time. AppendSpcmnge builds the character columns, and QnSpcmnge gives
 * one such column as a text of its own. QNSpcMngW draws nothing: it leaves the position in the
 * PagePrinter and returns the text for its caller to draw. A refused width or alignment shows a
 * box and adds no text.
 */
#include "printing/text/mdlTextPrint.h"

#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "platform/ui/MsgBox.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace printing {

namespace {

// The refusal of an alignment other than 0, 1 or 2.
QString RefuseAlignment()
{
    ui::MsgBox(QStringLiteral("Alignment value is wrong 0=Left , 1=Right , 2=Center"), ui::vbCritical,
               QStringLiteral("Error"));
    return QString();
}

// The box of a failure inside one of the procedures: "(<name>) <number> <description>".
void ReportFailure(const char* name, std::int32_t number, const char* description)
{
    lib::ShowNamedInfoBox(QStringLiteral("(%1)").arg(QLatin1String(name)),
                          lib::LibError{number, QString::fromLatin1(description), QString::fromLatin1(lib::kLibErrSource)});
}

// A negative width cannot cut a text: reported as the runtime's invalid call.
bool RefuseNegativeWidth(const char* name, int width)
{
    if (width >= 0)
        return false;
    ReportFailure(name, lib::kErrInvalidCall, "Invalid procedure call or argument");
    return true;
}

// Places count from the right, 1 being the ones. After the hundreds the groups have two digits
// each, so the tens of thousands are place 5 and the tens of lakhs place 7. GroupWord has no word
// for a tens place: the word comes with the place after it.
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

} // namespace

// Gives the word of one digit at its place. A tens place also takes 10 to 19, which ToText forms
// from two digits; a lone 1 there gives an empty text. The range checks keep each index inside its
// table.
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

// Words the digits in groups of three from the right, putting each group before the result so far.
// "1234567" is worked as "567", then "234" with Thousand, then "1" with Million. Digits beyond the
// eighth group are not read.
QString TowMillion(const QString& digits)
{
    static const char* const groups[] = {"", " Thousand ", " Million ", " Billion ",
                                         " Trillion ", " Quadrillion ", " Quintillion ", " Sixtillion "};
    QString result;
    int end = int(digits.size());
    for (int group = 0; end > 0 && group < 8; ++group) {
        const int start = std::max(0, end - 3);
        // A group of three zeros has no words and so drops its group word too: "1000567" has no
        // Thousand.
        const QString words = ToText(digits.mid(start, end - start));
        if (!words.isEmpty())
            result = words + QString::fromLatin1(groups[group]) + result;
        end = start;
    }
    return result;
}

// Walks the digits from the left while place counts down to 1, adding the word of each digit above
// zero and the group word of its place. The result keeps its leading space and the spaces around
// group words; QnToWords trims them in mode 0.
QString ToText(const QString& digits)
{
    // A character that is no digit is reported once where it stands and reads as nothing.
    const auto digitAt = [&digits](qsizetype i) {
        const int d = digits.at(i).digitValue();
        if (d < 0 || d > 9) {
            ReportFailure("ToText", lib::kErrTypeMismatch, "Type mismatch");
            return 0;
        }
        return d;
    };
    QString result;
    int place = int(digits.size());
    for (qsizetype i = 0; i < digits.size(); ++i, --place) {
        const int d = digitAt(i);
        if (d > 0) {
            QString word;
            // A 1 in a tens place is read together with the digit after it. For "12000" this gives
            // Twelve at place 5, then steps on to place 4, so that GroupWord below adds Thousand.
            if (d == 1 && IsTensPlace(place) && i + 1 < digits.size()) {
                word = ToWd(10 + digitAt(i + 1), place);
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

// Mode 0 words the rupees by lakh and crore, with Rupees and Paise before the parts; mode 1 words
// them by thousand and million, without those names. The sign is dropped for the work and put back
// as Negative at the end.
QString QnToWords(double amount, int mode)
{
    if (amount == 0)
        return QStringLiteral("Zero Ruppes");
    if (mode != 0 && mode != 1)
        return QStringLiteral("Conversion Value is incorrect");
    // Money is kept to four decimals: the amount as ten-thousandths, so the rounding of the
    // paise works on the decimal digits and not on the nearest binary fraction.
    constexpr double kMoneyLimit = 922337203685477.0;
    // Below this limit the amount times 10000 still fits 64 bits. The test is a negated "less
    // than" so that a NaN, which fails every comparison, is refused as well.
    if (!(std::fabs(amount) < kMoneyLimit)) {
        ReportFailure("QnToWords", 6, "Overflow");
        return QString();
    }
    const std::int64_t units = std::llabs(std::llround(amount * 10000.0));
    std::int64_t whole = units / 10000;
    const std::int64_t fraction = units % 10000;
    // The paise: the fraction rounded to two decimals, half to even; paise that round to a
    // whole rupee carry into the rupees (0.995 is "Rupees One").
    std::int64_t paise = fraction / 100;
    const std::int64_t rest = fraction % 100;
    // For 0.125 the paise are 12 and the rest 50, so the even 12 stays; for 0.135 the odd 13 goes
    // up to 14.
    if (rest > 50 || (rest == 50 && paise % 2 == 1))
        ++paise;
    if (paise == 100) {
        whole += 1;
        paise = 0;
    }
    if (whole == 0 && paise == 0)
        return QStringLiteral("Zero Ruppes");   // an amount that rounds to nothing
    const QString wholeDigits = QString::number(whole);
    const QString paiseDigits = paise > 0 ? QStringLiteral("%1").arg(paise, 2, 10, QLatin1Char('0')) : QString();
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

// Fills after the text up to the width; a text that is too long keeps its first characters.
QString RhtPad(int width, const QString& text, const QString& fill)
{
    if (RefuseNegativeWidth("RhtPad", width))
        return QString();
    if (text.size() > width)
        return text.left(width);
    return text + lib::RepeatStr(fill, width - int(text.size()));
}

// Fills before the text, so "42" in a width of 6 gets 4 repeats of the fill in front. A text that
// is too long is cut at its end here too, not at its start.
QString LftPad(int width, const QString& text, const QString& fill)
{
    if (RefuseNegativeWidth("LftPad", width))
        return QString();
    if (text.size() > width)
        return text.left(width);
    return lib::RepeatStr(fill, width - int(text.size())) + text;
}

QString QnSpcmnge(int width, const QString& text, int alignment)
{
    QString column;
    AppendSpcmnge(column, width, text, alignment);
    return column;
}

// True for digits with at most one point, one sign in front and one percent sign at the end,
// blanks around them ignored. "-12.5%" passes; "1,234" and a text without a digit do not.
// AppendSpcmnge uses it to tell which texts must not be cut.
bool IsFigure(QStringView text)
{
    text = text.trimmed();
    if (text.endsWith(u'%'))
        text.chop(1);
    if (text.startsWith(u'-') || text.startsWith(u'+'))
        text = text.mid(1);
    bool digit = false, point = false;
    for (const QChar c : text) {
        if (c.isDigit() && c.unicode() < 128)
            digit = true;
        else if (c == u'.' && !point)
            point = true;
        else
            return false;
    }
    return digit;
}

// Adds to the caller's line directly, so a row of many columns is built in one string. A refused
// width or alignment leaves the line as it was.
void AppendSpcmnge(QString& line, int width, const QString& text, int alignment)
{
    if (RefuseNegativeWidth("QnSpcmnge", width))
        return;
    if (alignment < 0 || alignment > 2) {
        line += RefuseAlignment();
        return;
    }
    // A figure keeps every digit: wider than its column, it takes the room it needs.
    if (text.size() > width && IsFigure(text)) {
        const QStringView figure = QStringView(text).trimmed();
        // Measured again without its blanks: "1234567.89" in a column of 8 is added with all 10
        // characters, and what follows on the line moves right by 2.
        if (figure.size() > width) {
            line.append(figure);
            return;
        }
    }
    const QStringView cut = QStringView(text).left(width);
    const qsizetype pad = width - cut.size();
    // A text of 4 in a width of 10 leaves a pad of 6: all before it when right-aligned, 3 on each
    // side when centred.
    const qsizetype before = alignment == 1 ? pad : alignment == 2 ? pad / 2 : 0;
    const qsizetype after = alignment == 0 ? pad : alignment == 2 ? pad / 2 : 0;
    line.reserve(line.size() + before + cut.size() + after);
    if (before > 0)
        line.resize(line.size() + before, u' ');
    line.append(cut);
    if (after > 0)
        line.resize(line.size() + after, u' ');
}

// Gives one line for each width, empty ones once the text has run out. The last line takes all
// that is left, however long, and no character is dropped, so the lines joined give the text
// again.
QStringList WordLines(const QString& text, std::initializer_list<int> widths)
{
    QStringList lines;
    QString rest = text;
    qsizetype left = qsizetype(widths.size());
    for (const int width : widths) {
        if (--left == 0 || rest.size() <= width) {
            lines << rest;
            rest.clear();
            continue;
        }
        // This must come before the indexing below, which needs a width of at least 1.
        if (width < 1) {
            lines << QString();
            continue;
        }
        qsizetype cut = width;
        // The cut falls inside a word only when neither character beside it is a space; it then
        // moves back to just after the last space. "Main Street North" at width 8 gives "Main "
        // and leaves "Street North". A word with no space to go back to is cut at the width.
        if (rest[width - 1] != u' ' && rest[width] != u' ') {
            const qsizetype blank = rest.lastIndexOf(u' ', width - 1);
            if (blank > 0)
                cut = blank + 1;
        }
        lines << rest.left(cut);
        rest = rest.mid(cut);
    }
    return lines;
}

// The spaces go after the text, and a longer text is returned whole.
QString LeftFill(int width, const QString& text)
{
    return text.size() >= width ? text : text + QString(width - text.size(), u' ');
}

// The width counts pairs of characters: the text is made even in length, and half that length is
// taken from the width. "ABC" at width 10 and alignment 0 becomes 4 characters with a spare of 8,
// so 16 spaces follow and the line has 20 characters.
QString QncndSpcMng(int width, const QString& text, int alignment)
{
    QString even = text;
    if (even.size() % 2 == 1)
        even = alignment == 0 ? even + QLatin1Char(' ') : QLatin1Char(' ') + even;
    const int spare = width - int(even.size() / 2);
    switch (alignment) {
    case 0: return even + lib::GetSpaces(2 * spare);
    case 1: return lib::GetSpaces(2 * spare) + even;
    case 2: return lib::GetSpaces(spare) + even + lib::GetSpaces(spare);
    default: return RefuseAlignment();
    }
}

// Measures with the painter's current font on its own device and turns device units into twips,
// 1440 to the inch. Set the font before measuring. The -1 tells QNSpcMngW that there is nothing to
// measure on.
double PagePrinter::TextWidth(const QString& text) const
{
    QPaintDevice* device = painter ? painter->device() : nullptr;
    if (!device || device->logicalDpiX() <= 0)
        return -1;
    return QFontMetricsF(painter->font(), device).horizontalAdvance(text) * 1440.0 / device->logicalDpiX();
}

QString QNSpcMngW(PagePrinter& printer, int x, int width, const QString& text, int alignment, int y)
{
    const double textWidth = printer.TextWidth(text);
    if (textWidth < 0) {
        ReportFailure("QNSpcMngW", 482, "Printer error");
        return QString();
    }
    if (textWidth < width) {
        // With x 360, width 1000 and a text of 400 twips, the text starts at 360, 960 or 660 for
        // alignments 0, 1 and 2.
        double left = 0;
        switch (alignment) {
        case 0: left = x; break;
        case 1: left = x + width - textWidth; break;
        case 2: left = x + (width - textWidth) / 2; break;
        default: return RefuseAlignment();
        }
        printer.CurrentX = left;
        printer.CurrentY = y;
        return text;
    }
    // Cut: the first start whose measure, rounded to a whole twip, reaches the width ends it;
    // a start that fills the column exactly is kept, one that passes it loses its last character.
    printer.CurrentX = x;
    printer.CurrentY = y;
    for (qsizetype i = 1; i <= text.size(); ++i) {
        const double measure = std::nearbyint(printer.TextWidth(text.left(i)));
        if (measure >= width)
            return text.left(measure > width ? i - 1 : i);
    }
    // Only an empty text in a column without width comes here, as the loop had nothing to measure.
    return text;
}

// Puts a text of several lines on one: each carriage return and line feed pair becomes a single
// space.
QString QnRemSpc(const QString& text)
{
    QString line = text;
    for (qsizetype at = line.indexOf(QLatin1Char('\r')); at >= 0; at = line.indexOf(QLatin1Char('\r'), at))
        line.replace(at, std::min<qsizetype>(2, line.size() - at), QStringLiteral(" "));
    return line;
}

} // namespace printing
