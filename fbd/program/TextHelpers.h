// The program's small text helpers: block numbers as two-digit hex texts and back, and the LCD glyph id of a
// character. None of them needs a view; the view's members of the same names call these. The hex digit rules
// (HexCharToValue, HexDigitValue) are both editors' own, in common/HexDigits.h.
#pragma once

#include "common/HexDigits.h"
#include "platform/core/String.h"

namespace fbd {

// "%.2X": upper-case hex with at least two digits ("0A", "12C").
CString FormatHex2(int nValue);
// The value of the text's leading hex digits, as strtoul with base 16 reads them (blanks and a sign accepted,
// both letter cases, 0 without a digit).
unsigned long ParseHexText(CString strText);

// The LCD glyph of the blank, and of a character: '-', '.', ':', digits and ASCII letters map to their code +
// 247, everything else to the blank.
inline constexpr int kGlyphBlank = 279;
int GlyphFromChar(char c);

} // namespace fbd
