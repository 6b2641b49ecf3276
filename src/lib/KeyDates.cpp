#include "lib/KeyDates.h"

#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QSignalBlocker>
#include <algorithm>

#include "lib/KeyControls.h"

namespace lib::keys {

std::optional<DateMask> MaskOf(const QString& format)
{
    DateMask mask;
    QString seen;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        qsizetype run = 1;
        while (i + run < format.size() && format[i + run] == c)
            ++run;
        i += run;
        if (c == QLatin1Char('\'') || (c.isLetter() && c != QLatin1Char('d') && c != QLatin1Char('M') && c != QLatin1Char('y')))
            return std::nullopt;   // quoted text, times, names
        if (!c.isLetter())
            continue;
        const bool fits = c == QLatin1Char('y') ? (run == 2 || run == 4)
                        : c == QLatin1Char('M')  ? (run == 2 || run == 3)
                                                 : run == 2;
        if (!fits || seen.contains(c))
            return std::nullopt;
        seen += c;
        const int digits = c == QLatin1Char('y') ? int(run) : 2;   // a month's name takes two digits
        mask.sections.append({char(c.toLatin1()), digits});
        mask.digits += digits;
    }
    // A day, month and year, or a month and year (a month box: "MMM/yyyy").
    if (!seen.contains(QLatin1Char('M')) || !seen.contains(QLatin1Char('y')))
        return std::nullopt;
    return mask;
}

// The digits typed for each section (a section not reached has none).
QStringList SectionDigits(const DateRun& run)
{
    QStringList parts;
    int at = 0;
    for (const DateSection& s : run.mask.sections) {
        parts << run.digits.mid(at, s.width);
        at += s.width;
    }
    return parts;
}

// The box's text while the run goes on: the sections typed (a month shown by name as its
// digits), a section begun with blanks for the digits to come, the sections not reached as
// the box had them. `cursor` is set after the
// last digit typed, or at the next section once the one typed is full.
QString RunText(const DateRun& run, int& cursor)
{
    const QString format = run.edit->displayFormat();
    const QStringList parts = SectionDigits(run);
    QString text;
    QList<int> starts;   // where each section begins in the text
    int section = 0;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        qsizetype width = 1;
        while (i + width < format.size() && format[i + width] == c)
            ++width;
        if (c == QLatin1Char('d') || c == QLatin1Char('M') || c == QLatin1Char('y')) {
            starts << int(text.size());
            const QString& typed = parts[section++];
            text += typed.isEmpty() ? run.edit->locale().toString(run.before, format.mid(i, width))
                                    : typed + QString(std::max<qsizetype>(width - typed.size(), 0), QLatin1Char(' '));
        } else {
            text += format.mid(i, width);
        }
        i += width;
    }
    cursor = 0;
    for (int k = 0; k < parts.size(); ++k) {
        if (parts[k].isEmpty())
            break;
        const bool full = parts[k].size() == run.mask.sections[k].width;
        cursor = full && k + 1 < starts.size() ? starts[k + 1] : starts[k] + int(parts[k].size());
    }
    return text;
}

// The date the digits typed so far give: a section typed in part counts as the number typed
// ("3" is the 3rd), a year of one or two digits is of this century, one of three is no year;
// sections not reached keep the box's date. Invalid when no such day exists.
QDate RunDate(const DateRun& run)
{
    const QStringList parts = SectionDigits(run);
    int day = run.before.day(), month = run.before.month(), year = run.before.year();
    bool dayShown = false;
    for (int i = 0; i < parts.size(); ++i) {
        const QString& typed = parts[i];
        if (typed.isEmpty())
            continue;
        const int n = typed.toInt();
        switch (run.mask.sections[i].kind) {
        case 'd':
            day = n;
            dayShown = true;
            break;
        case 'M':
            month = n;
            break;
        default:
            if (typed.size() == 3)
                return QDate();
            year = typed.size() <= 2 ? 2000 + n : n;
            break;
        }
    }
    // A box that shows no day keeps its day where the month typed has it, else the month's last.
    for (const DateSection& s : run.mask.sections)
        dayShown = dayShown || s.kind == 'd';
    if (!dayShown && month >= 1 && month <= 12)
        day = std::min(day, QDate(year, month, 1).daysInMonth());
    return QDate(year, month, day);
}

bool IsDigitKey(const QKeyEvent* ke)
{
    const QString text = ke->text();
    return text.size() == 1 && text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('9')
        && !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

// Shows the date in the box (setting the date it holds already leaves a typed text standing).
void ShowDate(QDateTimeEdit* edit, const QDate& date)
{
    edit->setDate(date);
    const QString text = edit->locale().toString(edit->date(), edit->displayFormat());
    if (QLineEdit* le = LineEditOf(edit); le && le->text() != text) {
        const QSignalBlocker block(le);
        le->setText(text);
    }
}

} // namespace lib::keys
