// The operand texts of the ladder program's relay image: the small conversions between a parameter table's
// bytes and the four-character operand texts the relay's records, the parameter panels and the front panel
// show. Two byte forms exist:
// - a parameter reference (r0, r1, r2): below 0xA0 a BCD constant; 0xA1-0xAF analog input lo(r0), 0xB1-0xBF
//   timer 1-15, 0xE0-0xEF timer 16 + lo(r0), 0xC1-0xCF counter 1-15, 0xF0-0xFF counter 16 + lo(r0),
//   0xD1-0xDF analog input with gain and offset; 0xA0 a block value, r1 the kind (1 AT, 2 AQ, 3 DR, 4 AS,
//   5 MD, 6 PI, 7 MX, 8 AR) and r2 the number;
// - an operand code (kind, index): kind 2 V, 3 A, 4 T, 5 C, 6 AT, 7 AQ, 8 DR, 9 AS, 10 MD, 11 PI, 12 MX,
//   13 AR. A value slot (x, y, z) holds it as x = kind * 16, y = index; a comparator operand (k, i) as
//   k = 0xF0 + kind.
// None of them needs a window or the program; they never fail: a form outside the tables gives "0000", an
// encode of a text that names no operand -1.
#pragma once

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

namespace lad {

// The text of a parameter reference ("T0F0", "T100", "AT05" ...), "0000" for a constant or a form outside
// the table.
CString DecodeParamRef(BYTE r0, BYTE r1, BYTE r2);
inline CString DecodeParamRef(const BYTE* ref) {
    return DecodeParamRef(ref[0], ref[1], ref[2]);
}

// The parameter reference a four-character text names, as r0 * 65536 + r1 * 256 + r2, or -1. A text that
// begins with a blank is first shifted left by one character in place (characters 2-4 move to 1-3, the
// fourth keeps its character), as the panels' operand edits expect.
int EncodeParamRef(char* text);

// The text of an operand code ("V010", "AQ03" ...), "0000" for a kind outside 2-13.
CString DecodeOperandCode(int nKind, int nIndex);

// kind * 256 + index of a four-character text, or -1; no blank is removed.
int EncodeOperandCode(const char* text);

// kind * 4096 + index of a four-character text, or -1; a leading blank is removed in place first. Split into
// its two bytes it is the value slot form (kind * 16, index).
int EncodeOperandCodeHigh(char* text);

// The operand kinds DecodeImageOperand answers: the element kind codes of the blocks, and four more.
enum ImageOperandKind : int {
    kImageNegative = -1, // a negative constant
    kImageConstant = 0,  // a constant, or no operand
    kImageTimer = 7,
    kImageCounter = 8,
    kImageAS = 20,
    kImageMD = 21,
    kImagePI = 22,
    kImageMX = 23,
    kImageAR = 24,
    kImageAnalogScaled = 27, // V: an analog input with its gain and offset applied
    kImageAnalog = 28,       // A
    kImageAT = 29,
    kImageAQ = 30,
    kImageDR = 31,
};

// Which form DecodeImageOperand reads.
inline constexpr int kFormParamRef = 1;  // a parameter reference
inline constexpr int kFormValueSlot = 2; // a value slot or a comparator operand

// The operand kind of three parameter bytes; *pValue receives the operand's number, or for a constant
// (kImageConstant, kImageNegative) its value. Where the form says nothing is written (an unknown block
// kind, a value slot's selector 14 or 15), *pValue keeps what it held. pValue may be null; a form other than
// kFormParamRef reads as kFormValueSlot.
int DecodeImageOperand(const BYTE* bytes, int* pValue, int nForm);

} // namespace lad
