// The two hex digit rules: the strict one (-1 for a non-digit) and the operand digit rule (0 for '0',
// lower-case letters and every other character).
#include "common/HexDigits.h"

#include <gtest/gtest.h>

TEST(HexDigits, BothRules) {
    struct Case {
        char c;
        int strict;  // HexDigitValue
        int operand; // HexCharToValue
    };
    const Case cases[] = {
        {'0', 0, 0},  {'1', 1, 1},  {'9', 9, 9},   {'A', 10, 10},   {'F', 15, 15}, {'a', 10, 0},
        {'f', 15, 0}, {'G', -1, 0}, {'g', -1, 0},  {' ', -1, 0},    {'/', -1, 0},  {':', -1, 0},
        {'@', -1, 0}, {'`', -1, 0}, {'\0', -1, 0}, {'\xA1', -1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HexDigitValue(c.c), c.strict) << int(c.c);
        EXPECT_EQ(HexCharToValue(c.c), c.operand) << int(c.c);
    }
}
