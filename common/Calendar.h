// The date rules of the relay clock: weekday of a date, leap years and the day a typed date is held to. The
// relay keeps two-digit years (0-99 read as 2000-2099); the rules give the same weekdays for four-digit
// years.
#pragma once

namespace relaycal {

// Leap years from year 0 up to the given one (for 0 and below, of the years before it).
int CountLeapYears(int nYear);
bool IsLeapYear(int nYear);
// 0 Sunday .. 6 Saturday; month 1-12.
int DayOfWeek(int nYear, int nMonth, int nDay);
// A day beyond its month: outside February a day above the month's length becomes 30; in February above 28
// becomes 28 in a common year, 30 and above 29 in a leap year. Other days are returned as they are.
int ClampDayOfMonth(int nYear, int nMonth, int nDay);

} // namespace relaycal
