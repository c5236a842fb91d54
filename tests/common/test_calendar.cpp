// The relay clock's date rules, checked against the examples of the rules and against the standard
// library's calendar for every day of 2000-2099.
#include "common/Calendar.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace relaycal;

namespace {

// Year 0 stands for 2000 here: the first check expects 6, Saturday, for 2000-01-01, and 26 and
// 2026 give the same weekday. IsLeapYear applies the century rule to the number as given, so 0
// counts as divisible by 400 and 100 does not.
TEST(Calendar, Examples) {
    EXPECT_EQ(DayOfWeek(0, 1, 1), 6);
    EXPECT_EQ(DayOfWeek(26, 12, 11), 5);
    EXPECT_EQ(DayOfWeek(2026, 12, 11), 5);
    EXPECT_TRUE(IsLeapYear(0));
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(100));
    EXPECT_TRUE(IsLeapYear(24));
    EXPECT_EQ(ClampDayOfMonth(25, 4, 31), 30);
    EXPECT_EQ(ClampDayOfMonth(25, 1, 32), 30);
    EXPECT_EQ(ClampDayOfMonth(25, 1, 31), 31);
    // February is clamped by the year: in 2025 day 29 becomes 28, and in 2024 day 31 becomes 29.
    EXPECT_EQ(ClampDayOfMonth(25, 2, 29), 28);
    EXPECT_EQ(ClampDayOfMonth(24, 2, 29), 29);
    EXPECT_EQ(ClampDayOfMonth(24, 2, 31), 29);
    EXPECT_EQ(ClampDayOfMonth(24, 2, 12), 12);
}

TEST(Calendar, WeekdaysOfTheRelayCentury) {
    using namespace std::chrono;
    for (int y = 2000; y <= 2099; ++y)
        for (unsigned m = 1; m <= 12; ++m)
            for (unsigned d = 1; d <= 31; ++d) {
                const year_month_day ymd{year{y}, month{m}, day{d}};
                // Dates such as February 30 or April 31 are skipped, so only real dates are
                // compared.
                if (!ymd.ok())
                    continue;
                // c_encoding runs from 0 for Sunday to 6 for Saturday, which is the scale
                // DayOfWeek must return.
                const unsigned expected = weekday{sys_days{ymd}}.c_encoding(); // 0 Sunday
                ASSERT_EQ(DayOfWeek(y, (int)m, (int)d), (int)expected) << y << "-" << m << "-" << d;
                // The same date with a two-digit year must give the same weekday.
                ASSERT_EQ(DayOfWeek(y - 2000, (int)m, (int)d), (int)expected) << y << "-" << m << "-" << d;
            }
}

// Months 0 and 13 leave the day unclamped, and DayOfWeek still stays within 0..6.
TEST(Calendar, MonthOutsideTheYearIsHarmless) {
    EXPECT_EQ(ClampDayOfMonth(25, 0, 40), 40);
    EXPECT_EQ(ClampDayOfMonth(25, 13, 40), 40);
    const int w = DayOfWeek(25, 13, 1);
    EXPECT_GE(w, 0);
    EXPECT_LE(w, 6);
}

} // namespace
