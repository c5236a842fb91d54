// The relay's text of one user glyph. A glyph is 32 bytes, 16 rows of two bytes (bit 7 leftmost); the relay
// keeps it as four groups of eight column bytes (rows 0-7 left half, rows 0-7 right half, rows 8-15 left
// half, rows 8-15 right half), each column byte holding the group's eight rows with row 0 in bit 0, written
// as 64 upper-case hex characters.
#pragma once

#include "platform/core/WinTypes.h"

namespace relayglyph {

inline constexpr int kGlyphBytes = 32;
inline constexpr int kGlyphHexChars = 64;

// '0'-'9' for 0-9, 'A'-'F' for 10-15, the byte 0 for anything else.
char GlyphHexDigit(int nValue);
// 10-15 for 'A'-'F', the distance from '0' for a character up to '9' (as a byte: characters below '0' wrap),
// 0 for anything else.
BYTE GlyphHexValue(char c);
// 32 glyph bytes in row order to 64 characters (no terminator).
void EncodeGlyphHex(const BYTE* pGlyph, char* pOut);
// 64 characters to 32 glyph bytes in row order (cleared first).
void DecodeGlyphHex(const char* pIn, BYTE* pGlyph);
// Whether all 64 characters are upper-case hex digits: a read glyph text is taken only then.
bool IsGlyphHex(const char* pIn);

} // namespace relayglyph
