/*
 * Holds dates to a financial year and works out month lengths. InYear is the inclusive test that
 * IsToDate, GoToDate, IsValidDate and DefaultDocDate share. Callers either pass the year's bounds
 * in or let IsToDate, GoToDate, IsValidDate and GetDefWorkDt read them from App::state() on each
 * call, so a changed year counts from the next call. The state is only read here, and corrected
 * dates go back as return values.
 */
#include "lib/LibDates.h"

#include "lib/AppState.h"
#include "lib/LibErrors.h"
#include "platform/sys/Clock.h"
#include "platform/ui/MsgBox.h"

#include <QString>
#include <algorithm>

namespace lib {

namespace {

LibError DateTypeMismatch()
{
    return LibError{kErrTypeMismatch, QStringLiteral("Type mismatch"), QString::fromUtf8(kLibErrSource)};
}

LibError InvalidCall()
{
    return LibError{kErrInvalidCall, QStringLiteral("Invalid procedure call or argument"),
                    QString::fromUtf8(kLibErrSource)};
}

QDate FitIntoYear(const QDate& yrFrom, const QDate& yrTo, const QDate& date)
{
    // The bounds are tested before the date because yrFrom is itself the answer for an invalid
    // date.
    if (!yrFrom.isValid() || !yrTo.isValid()) {
        ShowCodedInfoBox(QStringLiteral("(01/9) "), DateTypeMismatch());
        return date;
    }
    // An invalid QDate sorts before every valid one, so without this test it would be reported
    // below as a date before the year.
    if (!date.isValid()) {
        ShowCodedInfoBox(QStringLiteral("(01/9) "), DateTypeMismatch());
        return yrFrom;
    }
    const QString title = QStringLiteral("Validation message");
    if (date < yrFrom) {
        ui::MsgBox(QStringLiteral("Date is ealier than the selected financial year. ")
                       + yrFrom.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(" will be assigned."),
                   ui::vbInformation, title);
        return yrFrom;
    }
    if (date > yrTo) {
        ui::MsgBox(QStringLiteral("Date is after the selected financial year. ")
                       + yrTo.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(" will be assigned."),
                   ui::vbInformation, title);
        return yrTo;
    }
    return date;
}

} // namespace

bool InYear(const QDate& date, const QDate& yrFrom, const QDate& yrTo)
{
    // The bounds need their own validity test: an unset yrFrom sorts before every date, and the
    // comparison with it would pass.
    return date.isValid() && yrFrom.isValid() && yrTo.isValid() && date >= yrFrom && date <= yrTo;
}

QDate FitDtInYear(const QDate& yrFrom, const QDate& yrTo, const QDate& date)
{
    return FitIntoYear(yrFrom, yrTo, date);
}

QDate FitDtInYear2(const QDate& yrFrom, const QDate& yrTo, const QDate& date)
{
    return FitIntoYear(yrFrom, yrTo, date);
}

QDate NearestInYear(const QDate& yrFrom, const QDate& yrTo, const QDate& date)
{
    if (!yrFrom.isValid() || !yrTo.isValid())
        return date;
    if (!date.isValid())
        return yrTo;
    // std::clamp requires yrFrom not to be after yrTo; the order is the caller's duty, as only
    // validity is tested here.
    return std::clamp(date, yrFrom, yrTo);
}

bool IsToDate(const QDate& date)
{
    if (!date.isValid()) {
        ShowNamedInfoBox(QStringLiteral("IsToDate"), DateTypeMismatch());
        return false;
    }
    const AppState& s = App::state();
    return InYear(date, s.dtYrFrDt, s.dtYrToDt);
}

QDate GoToDate(const QDate& date)
{
    const AppState& s = App::state();
    if (!date.isValid()) {
        ShowNamedInfoBox(QStringLiteral("GoToDate"), DateTypeMismatch());
        return s.dtYrToDt;
    }
    return InYear(date, s.dtYrFrDt, s.dtYrToDt) ? date : s.dtYrToDt;
}

bool IsValidDate(const QDate& date)
{
    if (!date.isValid()) {
        ShowNamedInfoBox(QStringLiteral("IsValidDate"), DateTypeMismatch());
        return false;
    }
    const AppState& s = App::state();
    // With no year open InYear is false, so a valid date then ends in the out-of-year box too.
    if (InYear(date, s.dtYrFrDt, s.dtYrToDt))
        return true;
    ui::MsgBox(QStringLiteral("Date is out of financial year"), ui::vbInformation,
               QStringLiteral("Validation Message"));
    return false;
}

int GetMonthDays(int month, int year)
{
    switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
        return 31;
    case 4: case 6: case 9: case 11:
        return 30;
    case 2:
        break;
    default:
        return 0;
    }
    // Only February gets this far, so the other months ignore the year. The range is tested before
    // the century is added, as -1 would otherwise turn into 1999.
    if (year < 0 || year > 9999) {
        ShowNamedInfoBox(QStringLiteral("GetMonthDays"), InvalidCall());
        return 0;
    }
    // 24 becomes 2024 and gives 29 days, 99 becomes 1999 and gives 28; 100 and above are taken as
    // they stand.
    if (year < 30)
        year += 2000;
    else if (year < 100)
        year += 1900;
    return QDate::isLeapYear(year) ? 29 : 28;
}

QDate DefaultDocDate(const QDate& workDate, const QDate& today, const QDate& yrFrom, const QDate& yrTo)
{
    if (!yrFrom.isValid() || !yrTo.isValid())
        return QDate();
    if (InYear(workDate, yrFrom, yrTo))
        return workDate;
    if (InYear(today, yrFrom, yrTo))
        return today;
    // For a year of 1 April 2024 to 31 March 2025 and a work date outside it, a today of 10 May
    // 2025 gives 31 March 2025.
    return today < yrFrom ? yrFrom : yrTo;
}

QDate GetDefWorkDt()
{
    const AppState& s = App::state();
    const QDate today = sys::Today();
    const QDate d = DefaultDocDate(s.dtWorkDate, today, s.dtYrFrDt, s.dtYrToDt);
    // DefaultDocDate gives an invalid date only when a year bound is invalid, so the box below
    // always means that no year is set.
    if (d.isValid())
        return d;
    ShowCodedInfoBox(QStringLiteral("(01/10) "), DateTypeMismatch());
    return today;
}

} // namespace lib
