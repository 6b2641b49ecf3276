#pragma once
// The key conventions' own: digits typed into a date box fill its day, month and year in turn.

#include <QDate>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <optional>

class QDateTimeEdit;
class QKeyEvent;

namespace lib::keys {

// The digit sections of a date box's display format, in the order it shows them: "dd/MM/yyyy"
// is day 2, month 2, year 4. A month shown by its name ("dd-MMM-yyyy") is typed as two digits
// as well. Only formats of two-digit days, two-digit or named months and two- or four-digit
// years, each once, take typed runs (a month box without a day too: "MMM/yyyy" takes "062028");
// any other leaves the box to Qt.
struct DateSection {
    char kind = 0;   // 'd', 'M' or 'y'
    int width = 0;   // the digits typed for it
};

struct DateMask {
    QList<DateSection> sections;
    int digits = 0;
};

// A run of digits typed into a date box from its start: they fill its sections in order.
struct DateRun {
    QPointer<QDateTimeEdit> edit;
    DateMask mask;
    QString digits;   // typed so far
    QString shown;    // the text the box shows for them
    QDate before;     // the box's date when the run began
};

std::optional<DateMask> MaskOf(const QString& format);
QStringList SectionDigits(const DateRun& run);
QString RunText(const DateRun& run, int& cursor);
QDate RunDate(const DateRun& run);
bool IsDigitKey(const QKeyEvent* ke);
void ShowDate(QDateTimeEdit* edit, const QDate& date);

} // namespace lib::keys
