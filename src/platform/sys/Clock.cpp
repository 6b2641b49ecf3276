/*
 * Gives today's date and the current time from the machine, unless SetToday has stored a Julian
 * day in the one atomic that both readers consult.
 */
#include "platform/sys/Clock.h"

#include <atomic>
#include <limits>

namespace sys {

namespace {

// The Julian day set by SetToday, or kMachine for the machine's date.
constexpr qint64 kMachine = std::numeric_limits<qint64>::min();
std::atomic<qint64> setDay{kMachine};

} // namespace

QDate Today()
{
    // Read once, so the test and the conversion see the same day even while another thread calls
    // SetToday.
    const qint64 day = setDay.load(std::memory_order_relaxed);
    return day == kMachine ? QDate::currentDate() : QDate::fromJulianDay(day);
}

QDateTime Now()
{
    const qint64 day = setDay.load(std::memory_order_relaxed);
    QDateTime now = QDateTime::currentDateTime();
    if (day != kMachine)
        now.setDate(QDate::fromJulianDay(day));
    return now;
}

void SetToday(const QDate& date)
{
    setDay.store(date.isValid() ? date.toJulianDay() : kMachine, std::memory_order_relaxed);
}

void ResetToday()
{
    SetToday(QDate());
}

} // namespace sys
