// Number texts both editors' panels write into LCD cells: a printf form of one int, the two-digit fields of
// dates and times, the length of a month.
#pragma once

#include <cstdio>
#include <string>

namespace panel {

// One int through a printf format (the texts are a few cells long).
inline std::string Format(const char* format, int value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, format, value);
    return buf;
}

// Two or three ints through one printf format ("%.2X%.2X", "%.2d.%.2d", a date of three fields).
inline std::string Format(const char* format, int a, int b, int c = 0) {
    char buf[32];
    std::snprintf(buf, sizeof buf, format, a, b, c);
    return buf;
}

// A two-digit field: "%d" with a leading 0 for one digit.
inline std::string TwoDigits(int value) {
    std::string text = Format("%d", value);
    return text.size() == 1 ? "0" + text : text;
}

// The days of a month of a two-digit year (2000-2099): February has 29 in the years divisible by 4.
inline int MonthLength(int year, int month) {
    if (month == 2)
        return year % 4 == 0 ? 29 : 28;
    return month == 4 || month == 6 || month == 9 || month == 11 ? 30 : 31;
}

} // namespace panel
