// The two hex digit rules of the relay's texts, shared by both editors: the strict one that tells a digit
// from anything else, and the operand digit rule that reads every other character as 0.
#pragma once

// 0-9 for '0'-'9', 10-15 for 'a'-'f' and 'A'-'F', -1 for any other character.
constexpr int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// 1-9 for '1'-'9', 10-15 for 'A'-'F', 0 for everything else ('0' and lower-case letters included).
constexpr int HexCharToValue(char c) {
    if (c >= '1' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}
