#include "common/Calendar.h"

namespace relaycal {

namespace {

// Days before each month, the year's total as entry 13.
constexpr int kDaysBefore[14] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

int Mod(int a, int m) {
    const int r = a % m;
    return r < 0 ? r + m : r;
}

} // namespace

int CountLeapYears(int nYear) {
    if (nYear > 0)
        return 1 + (nYear - 1) / 400 + (nYear - 1) / 4 - (nYear - 1) / 100;
    const int b = -nYear;
    return b / 400 + b / 4 - b / 100;
}

bool IsLeapYear(int nYear) {
    if (nYear % 400 == 0)
        return true;
    if (nYear % 100 == 0)
        return false;
    return nYear % 4 == 0;
}

int DayOfWeek(int nYear, int nMonth, int nDay) {
    if (nMonth < 1 || nMonth > 12)
        nMonth = 1;
    int w = Mod(CountLeapYears(nYear), 7) + kDaysBefore[nMonth] + Mod(nYear, 7) + 20;
    if (nMonth >= 3 && IsLeapYear(nYear))
        ++w;
    return Mod(w + nDay - 1, 7);
}

int ClampDayOfMonth(int nYear, int nMonth, int nDay) {
    if (nMonth < 1 || nMonth > 12)
        return nDay;
    if (nMonth != 2) {
        const int length = kDaysBefore[nMonth + 1] - kDaysBefore[nMonth];
        return nDay > length ? 30 : nDay;
    }
    if (!IsLeapYear(nYear))
        return nDay > 28 ? 28 : nDay;
    return nDay >= 30 ? 29 : nDay;
}

} // namespace relaycal
