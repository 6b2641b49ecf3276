#pragma once
// The date pickers of a report's criteria that hold dates of the open year (its period, its
// as-on date). A picker kept in the year takes its date fitted into the year when the focus
// leaves it and again when the window runs its report, both with FitDtInYear's box, so a
// report never runs for a day outside the year; the dates a window proposes at opening are
// the nearest days of the year, without a box.

class QDate;
class QDateEdit;
class QWidget;

namespace lib {

// Marks the picker as holding a date of the open year and fits it into the year (with
// FitDtInYear's box) when the focus leaves it for another control of its window.
void KeepInYear(QDateEdit* picker);
// Fits the picker's date into the year at once, with FitDtInYear's box for a date outside it
// (a command that takes the date while the picker was not left).
void FitInYear(QDateEdit* picker);
// Whether the picker was marked by KeepInYear.
bool KeptInYear(const QDateEdit* picker);
// Fits the date of every shown picker of the window marked by KeepInYear into the year, with
// FitDtInYear's box for a date outside it. The report windows call it before every run.
void FitYearPickers(QWidget* window);
// Puts a proposed date into the picker: the date when it lies in the open year, else the
// year's nearer end; no box.
void ProposeInYear(QDateEdit* picker, const QDate& date);

} // namespace lib
