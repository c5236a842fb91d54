// The character encodings the relay's records are written in (both image generations): a BCD digit D, a hex
// digit H, their pairs DD and HH, an entry number NN, a weekday D7 (7 is sent as 0) and an operand O (a letter
// and its number as two hex digits, three blanks for the empty operand "Lo"). Internal to the image library.
#pragma once

#include "platform/core/WinTypes.h"

#include <cstdio>
#include <string>

namespace lad::image::chars {

inline constexpr char kStx = 0x02;
inline constexpr char kEtx = 0x03;

inline char D(int x) {
    return char('0' + (x & 0x0F));
}
inline char H(int x) {
    x &= 0x0F;
    return char(x < 10 ? '0' + x : 'A' + x - 10);
}
inline std::string DD(BYTE b) {
    return {D(b >> 4), D(b)};
}
inline std::string HH(BYTE b) {
    return {H(b >> 4), H(b)};
}
inline std::string NN(int n) {
    char t[8];
    std::snprintf(t, sizeof t, "%02X", n & 0xFF);
    return t;
}
inline char D7(BYTE x) {
    return x == 7 ? '0' : char('0' + x);
}
inline std::string Operand(BYTE l, BYTE b) {
    if (l == 'L' && b == 'o')
        return "   ";
    return std::string(1, char(l)) + HH(b);
}

// The coil function byte of a line frame's coil as its one-character code ('1' 7, '2' 0xE2, '3' 0xE3, '4' 'P',
// ' ' ' '), and back; other gives the result for a byte or code outside the table.
inline char CodeOfCoil(BYTE fn, char other) {
    switch (fn) {
        case 7:
            return '1';
        case 0xE2:
            return '2';
        case 0xE3:
            return '3';
        case 'P':
            return '4';
        case ' ':
            return ' ';
        default:
            return other;
    }
}
inline char CoilOfCode(char code, char other) {
    switch (code) {
        case ' ':
            return ' ';
        case '1':
            return 7;
        case '2':
            return char(0xE2);
        case '3':
            return char(0xE3);
        case '4':
            return 'P';
        default:
            return other;
    }
}

// Reply characters back: a digit, a digit pair as one packed byte (8-bit arithmetic, whatever the
// characters), a hex pair.
inline BYTE Digit(char c) {
    return BYTE(c - '0');
}
inline BYTE DigitPair(char a, char b) {
    return BYTE((a - '0') * 16 + (b - '0'));
}

} // namespace lad::image::chars
