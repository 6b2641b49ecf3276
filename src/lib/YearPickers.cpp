/*
 * Keeps date pickers inside the open year by a mark stored on the picker itself, which the check
 * on leaving it and the sweep before a run both rely on.
 */
#include "lib/YearPickers.h"

#include "lib/AppState.h"
#include "lib/LeaveChecks.h"
#include "lib/LibDates.h"

#include <QDateEdit>

namespace lib {

namespace {

constexpr const char* kKeptInYearProperty = "KeptInYear";

} // namespace

void FitInYear(QDateEdit* picker)
{
    const AppState& s = App::state();
    const QDate fitted = FitDtInYear(s.dtYrFrDt, s.dtYrToDt, picker->date());
    if (fitted != picker->date())
        picker->setDate(fitted);
}

void KeepInYear(QDateEdit* picker)
{
    // A picker already marked stops here, so repeated calls hand it to ValidateOnLeave only once.
    if (!picker || KeptInYear(picker))
        return;
    picker->setProperty(kKeptInYearProperty, true);
    ValidateOnLeave(picker, [picker] {
        FitInYear(picker);
        return true;
    });
}

bool KeptInYear(const QDateEdit* picker)
{
    return picker && picker->property(kKeptInYearProperty).toBool();
}

void FitYearPickers(QWidget* window)
{
    if (!window)
        return;
    // A hidden picker keeps its date, even one outside the year; isVisibleTo counts a picker as
    // shown although the window itself is not yet open.
    for (QDateEdit* picker : window->findChildren<QDateEdit*>())
        if (KeptInYear(picker) && picker->isVisibleTo(window))
            FitInYear(picker);
}

void ProposeInYear(QDateEdit* picker, const QDate& date)
{
    const AppState& s = App::state();
    picker->setDate(NearestInYear(s.dtYrFrDt, s.dtYrToDt, date));
}

} // namespace lib
