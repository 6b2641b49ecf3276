// The replaceable clock: a date set by a test is today until it is reset; the time of day
// stays the machine's.

#include "platform/sys/Clock.h"

#include <gtest/gtest.h>

TEST(Clock, ASetDateIsTodayUntilReset)
{
    const QDate set(2010, 6, 22);
    sys::SetToday(set);
    EXPECT_EQ(sys::Today(), set);
    EXPECT_EQ(sys::Now().date(), set);
    sys::ResetToday();
    EXPECT_EQ(sys::Today(), QDate::currentDate());
    sys::SetToday(set);
    sys::SetToday(QDate());   // an invalid date is the machine's date too
    EXPECT_EQ(sys::Today(), QDate::currentDate());
}
