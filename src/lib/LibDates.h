#pragma once
// Dates and the financial year. Documents and reports work inside the open year
// (dtYrFrDt .. dtYrToDt of the program state, both days included); these procedures keep
// dates inside it. Dates are compared by their day alone, so a QDate carries all that counts.
//
// Failures (an invalid date handed in, no year set where one is needed) are reported in the
// library's boxes: FitDtInYear/FitDtInYear2 the coded box "(01/9) ", GetDefWorkDt "(01/10) ",
// IsToDate, GoToDate, IsValidDate and GetMonthDays the named box with their own name.

#include <QDate>

namespace lib {

// True when date lies from yrFrom to yrTo, both days included. An invalid date or year
// bound is never inside.
bool InYear(const QDate& date, const QDate& yrFrom, const QDate& yrTo);

// The date pulled back into the year. A date before the year shows
//   "Date is ealier than the selected financial year. dd-MM-yyyy will be assigned."
// (information icon, title "Validation message") naming yrFrom and gives yrFrom; a date
// after the year shows "Date is after the selected financial year. dd-MM-yyyy will be
// assigned." naming yrTo and gives yrTo; a date inside comes back unchanged, without a box.
// An invalid date gives the coded box and yrFrom (a picker must end up holding a date);
// invalid year bounds give the coded box and the date unchanged.
QDate FitDtInYear(const QDate& yrFrom, const QDate& yrTo, const QDate& date);
// The same procedure under the name the reprocessing window calls.
QDate FitDtInYear2(const QDate& yrFrom, const QDate& yrTo, const QDate& date);

// The date when it lies from yrFrom to yrTo, else the nearer of the two; no box (the date a
// window proposes). An invalid date gives yrTo; invalid year bounds give the date unchanged.
QDate NearestInYear(const QDate& yrFrom, const QDate& yrTo, const QDate& date);

// Whether the date lies inside the open year; no box (an invalid date gives the named box).
bool IsToDate(const QDate& date);
// The date when it lies inside the open year, else the year's last day (also for a date
// before the year).
QDate GoToDate(const QDate& date);
// True inside the open year; otherwise shows "Date is out of financial year"
// (information icon, title "Validation Message") and gives false.
bool IsValidDate(const QDate& date);

// Days of a month: 31, 30, or 28/29 for February; 0 for a month outside 1..12. A year
// below 100 is read as the date constructor reads it (0-29 as 2000-2029, 30-99 as
// 1930-1999). A February of a year outside 0..9999 gives the named box and 0.
int GetMonthDays(int month, int year);

// The date a new document starts with: workDate when it lies inside the year, else today
// when today does, else yrFrom when today is before the year and yrTo when it is after.
// Invalid when the year bounds are not set.
QDate DefaultDocDate(const QDate& workDate, const QDate& today, const QDate& yrFrom, const QDate& yrTo);
// DefaultDocDate for dtWorkDate, today and the open year; with no year open it shows the
// coded box "(01/10) " and gives today.
QDate GetDefWorkDt();

} // namespace lib
