// Number texts the panel's pages write into LCD cells, and the hex characters of HMI records.
#pragma once

#include <cstdio>
#include <string>

namespace fbd::paneltext {

// One int through a printf format (the texts are a few cells long).
inline std::string Format(const char* format, int value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, format, value);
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

// The number an HMI record's hex character stands for: '1'-'9' and 'A'-'F'; anything else (and '0') is 0.
inline int HexCharValue(unsigned char c) {
    if (c >= '1' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

} // namespace fbd::paneltext
