// The relay's LCD as both editors' panels keep it: a long buffer of glyph ids, 16 cells a line, of which a
// window of four lines is shown, and the small rules every panel routine uses on it (glyph of a character and
// back, hex digits, fixed-point text, the day limit of a month, the cursor's snap onto a digit). Nothing here
// needs a window: the painter (LcdPainter.h) draws the cells, the editors' panels write them.
#pragma once

#include <array>
#include <string>

namespace panel {

inline constexpr int kLcdColumns = 16;
inline constexpr int kLcdLines = 4;
inline constexpr int kLcdWindowCells = kLcdColumns * kLcdLines; // 64

// Glyph ids with a fixed role (the number of an 8 x 18 character bitmap of the resource library).
inline constexpr int kGlyphBlank = 279;
inline constexpr int kGlyphPlaceholder = 282; // a value that is not live
inline constexpr int kGlyphMasked = 289;      // a masked password digit
inline constexpr int kGlyphPlus = 290;
inline constexpr int kGlyphMinus = 292;
inline constexpr int kGlyphPoint = 293;
inline constexpr int kGlyphDigit0 = 295; // digits 0-9 are 295-304
inline constexpr bool IsDigitGlyph(int glyph) { return glyph >= kGlyphDigit0 && glyph <= kGlyphDigit0 + 9; }
inline constexpr int kGlyphColon = 305;
inline constexpr int kGlyphLabelSep = 308;
inline constexpr int kGlyphMenuMark = 309;
inline constexpr int kGlyphLetterA = 312; // 'A'-'Z' 312-337, 'a'-'z' 344-369
inline constexpr int kGlyphNoMark = 367;
inline constexpr int kGlyphSetMark = 482;
inline constexpr int kGlyphArrowUp = 496, kGlyphArrowDown = 497;
inline constexpr int kGlyphRefusal = 498;
inline constexpr int kGlyphBlockCursor = 506;
inline constexpr int kGlyphUnderline = 514; // 8 x 2, drawn 10 x 2 under the edited digit
inline constexpr int kGlyphKeyInputOff = 860;
inline constexpr int kGlyphInvertOffsetDigit = 619;  // inverted 0-9: digit glyph + 619 (914-923)
inline constexpr int kGlyphInvertOffsetLetter = 612; // inverted A-F: letter glyph + 612 (924-929)
inline constexpr int kGlyphExpansionModule = 3019;
inline constexpr int kGlyphDegree = 3020;
inline constexpr int kGlyphWord16 = 1216; // two cells: 1216, then an index 0-95 of the built-in words
inline constexpr int kGlyphUser16 = 1210; // two cells: 1210, then an index 0-59 of the user characters
inline constexpr int kBuiltinWordGlyphs = 96;
inline constexpr int kUserWordGlyphs = 60;

// '-' 292, '.' 293, ':' 305, '0'-'9', 'A'-'Z', 'a'-'z' their code + 247; every other character the blank.
int GlyphFromChar(char c);
// The inverse for the minus, the point, the digits and the letters; every other glyph ' '.
char CharFromGlyph(int glyph);
// CharFromGlyph with the line glyph 942 of QuarnLAD's program page also read as '-'.
char GlyphToChar(int glyph);
// "%f" of |v| + 0.001 split at the point: the integer part padded in front with "0" to nInt characters (a
// longer one stays whole), for nFrac 0 the integer part alone, else the fraction cut or padded with "0" to nFrac
// characters after a "."; "-" in front of a negative value. (-3.14159, 3, 2) is "-003.14", (12.5, 1, 0) "12".
// Unlike FormatFixedValue it keeps the sign.
std::string FloatToDigits(float v, int nInt, int nFrac);
// 10-15 the glyphs of 'A'-'F'; any other value the glyph of the character value + '0' (8-bit), so 0-9 give the
// digits and anything else mostly the blank.
int GlyphFromHexDigit(int value);
// Glyph between '0' and '9': its digit; otherwise glyph - glyph('A') + 10 (above 15 beyond 'F', negative
// below '0').
int HexValueFromGlyph(int glyph);
// 0-9 '0'-'9', 10 and above value + 55; a negative value returned as its low byte.
char HexDigitChar(int value);
// The hex label of element k (1-15) as its glyph, in its inverted form when on.
int HexLabelGlyph(int k, bool bOn);

// Fixed-point text: value + 0.001 formatted "%f", the integer part padded with "0" to nIntDigits characters,
// the fraction cut (no rounding) or padded with "0" to nDecimals characters; nDecimals 0 gives the integer
// part alone. (9.999, 1, 2) is "10.00"; (77.0, 4, 1) is "0077.0".
std::string FormatFixedValue(float value, int nIntDigits, int nDecimals);

// The day limited to the month's length; year is the two-digit year 0-99 (divisible by 4: leap year).
// February 28 or 29, January, March, May, July, August, October, December 31, every other month (a month
// outside 1-12 too) 30.
int WrapDayOfMonth(int year, int month, int day);

// The LCD buffer: nCells glyph ids (a multiple of 16), all blank at the start.
template <int nCells>
class LcdBuffer {
public:
    static_assert(nCells % kLcdColumns == 0 && nCells >= kLcdWindowCells);
    static constexpr int kCells = nCells;

    LcdBuffer() { m_cells.fill(kGlyphBlank); }

    int& operator[](int cell) { return m_cells[static_cast<size_t>(cell)]; }
    int operator[](int cell) const { return m_cells[static_cast<size_t>(cell)]; }
    // The cell's glyph, or the blank outside the buffer.
    int At(int cell) const { return InRange(cell) ? m_cells[static_cast<size_t>(cell)] : kGlyphBlank; }
    static bool InRange(int cell) { return cell >= 0 && cell < nCells; }
    // Writes a glyph; a cell outside the buffer is left alone.
    void Put(int cell, int glyph) {
        if (InRange(cell))
            m_cells[static_cast<size_t>(cell)] = glyph;
    }
    // The first nCount cells become blank.
    void Clear(int nCount) {
        for (int i = 0; i < nCount && i < nCells; ++i)
            m_cells[static_cast<size_t>(i)] = kGlyphBlank;
    }
    // Characters through GlyphFromChar from a cell on (a line may run into the next).
    void PutText(int cell, const std::string& text) {
        for (size_t i = 0; i < text.size(); ++i)
            Put(cell + static_cast<int>(i), GlyphFromChar(text[i]));
    }
    // Digits of a value, most significant first, nDigits wide (leading zeros); a negative value shows its
    // magnitude.
    void PutDigits(int cell, int value, int nDigits) {
        if (value < 0)
            value = -value;
        for (int i = nDigits - 1; i >= 0; --i) {
            Put(cell + i, kGlyphDigit0 + value % 10);
            value /= 10;
        }
    }
    const int* Data() const { return m_cells.data(); }
    int* Data() { return m_cells.data(); }

private:
    std::array<int, nCells> m_cells;
};

// The window of four lines from nStart as text, one string a line: characters through CharFromGlyph, where a
// glyph without a character shows as '{id}' ("{482}"). For tests and the diagnostics of a screen.
std::array<std::string, kLcdLines> WindowText(const int* pCells, int nCellCount, int nStart);

// Moves the cursor sideways onto the nearest value cell of its line: it stays at position 13 of its four-line
// block (the clock page's weekday); otherwise, while its cell holds the blank, the point or a glyph of 305 or
// above, it moves right in columns 0-7 and left in columns 8-15. The walk stays on the cursor's line: a line
// without a digit leaves the cursor at the line's edge.
int SnapCursorToField(const int* pCells, int nCellCount, int nCursor);

} // namespace panel
