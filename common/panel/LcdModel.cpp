// The LCD buffer's rules: characters and glyphs, hex digits, the fixed-point text, the month's day limit and
// the cursor's snap onto a value cell.
#include "common/panel/LcdModel.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace panel {

int GlyphFromChar(char c) {
    // The cast to unsigned char keeps bytes above 127 from going negative. They fall through to
    // the blank.
    const unsigned char u = static_cast<unsigned char>(c);
    if (u == '-')
        return kGlyphMinus;
    if (u == '.')
        return kGlyphPoint;
    if (u == ':')
        return kGlyphColon;
    if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z'))
        return u + 247;
    return kGlyphBlank;
}

char CharFromGlyph(int glyph) {
    if (glyph == kGlyphMinus)
        return '-';
    if (glyph == kGlyphPoint)
        return '.';
    // These ranges are exactly what GlyphFromChar produces for digits and letters. The colon 305
    // is not mapped back and reads as ' '.
    if ((glyph >= 295 && glyph <= 304) || (glyph >= 312 && glyph <= 337) || (glyph >= 344 && glyph <= 369))
        return static_cast<char>(glyph - 247);
    return ' ';
}

char GlyphToChar(int glyph) {
    return glyph == 942 ? '-' : CharFromGlyph(glyph);
}

std::string FloatToDigits(float v, int nInt, int nFrac) {
    char buf[64];
    // The nudge keeps a float stored just below its decimal from losing a digit when it is cut:
    // 0.1f prints "0.101000", so one decimal gives "0.1" rather than "0.0".
    std::snprintf(buf, sizeof buf, "%f", static_cast<double>(std::fabs(v)) + 0.001);
    std::string text = buf;
    const size_t point = text.find('.');
    std::string whole = text.substr(0, point), fraction = point == std::string::npos ? "" : text.substr(point + 1);
    if (static_cast<int>(whole.size()) < nInt)
        whole.insert(0, static_cast<size_t>(nInt) - whole.size(), '0');
    std::string out = whole;
    if (nFrac > 0) {
        fraction.resize(static_cast<size_t>(nFrac), '0');
        out += "." + fraction;
    }
    // The sign is added after padding, so it does not count toward nInt.
    return v < 0 ? "-" + out : out;
}

int GlyphFromHexDigit(int value) {
    if (value >= 10 && value <= 15)
        return GlyphFromChar(static_cast<char>('A' + value - 10));
    // A value outside 0-15 still becomes a character: 16 gives '@', whose glyph is the blank.
    return GlyphFromChar(static_cast<char>(static_cast<unsigned char>(value + '0')));
}

int HexValueFromGlyph(int glyph) {
    if (glyph >= GlyphFromChar('0') && glyph <= GlyphFromChar('9'))
        return glyph - GlyphFromChar('0');
    // For example, glyph 317 ('F') gives 317 - 312 + 10 = 15.
    return glyph - GlyphFromChar('A') + 10;
}

char HexDigitChar(int value) {
    if (value >= 0 && value <= 9)
        return static_cast<char>('0' + value);
    // 10 gives 'A' (65), 15 gives 'F'.
    if (value >= 10)
        return static_cast<char>(value + 55);
    return static_cast<char>(value & 0xFF);
}

int HexLabelGlyph(int k, bool bOn) {
    const int glyph = GlyphFromHexDigit(k);
    if (!bOn)
        return glyph;
    return k <= 9 ? glyph + kGlyphInvertOffsetDigit : glyph + kGlyphInvertOffsetLetter;
}

std::string FormatFixedValue(float value, int nIntDigits, int nDecimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%f", static_cast<double>(value) + 0.001);
    std::string text(buf);
    const size_t dot = text.find('.');
    std::string intPart = dot == std::string::npos ? text : text.substr(0, dot);
    std::string frac = dot == std::string::npos ? std::string() : text.substr(dot + 1);
    // A negative value keeps its sign in front of the padded digits.
    std::string sign;
    if (!intPart.empty() && intPart[0] == '-') {
        sign = "-";
        intPart.erase(0, 1);
    }
    // Here the sign counts toward the width: (-5.0, 3, 1) pads "5" only to "05" and gives "-05.0".
    while (static_cast<int>(intPart.size() + sign.size()) < nIntDigits)
        intPart.insert(0, "0");
    intPart.insert(0, sign);
    if (nDecimals <= 0)
        return intPart;
    // The fraction is cut, not rounded. The only rounding is the six-decimal "%f" above.
    if (static_cast<int>(frac.size()) > nDecimals)
        frac.resize(static_cast<size_t>(nDecimals));
    while (static_cast<int>(frac.size()) < nDecimals)
        frac += '0';
    return intPart + "." + frac;
}

int WrapDayOfMonth(int year, int month, int day) {
    int limit = 30;
    if (month == 2)
        limit = year % 4 == 0 ? 29 : 28;
    else if (month == 1 || month == 3 || month == 5 || month == 7 || month == 8 || month == 10 || month == 12)
        limit = 31;
    // Only an upper limit: day 31 in month 4 gives 30, while 0 or a negative day passes through
    // unchanged.
    return day > limit ? limit : day;
}

std::array<std::string, kLcdLines> WindowText(const int* pCells, int nCellCount, int nStart) {
    std::array<std::string, kLcdLines> lines;
    for (int line = 0; line < kLcdLines; ++line) {
        for (int col = 0; col < kLcdColumns; ++col) {
            const int cell = nStart + line * kLcdColumns + col;
            // Cells before or past the buffer read as blank, so a window near the end shows blank
            // columns.
            const int glyph = cell >= 0 && cell < nCellCount ? pCells[cell] : kGlyphBlank;
            const char c = CharFromGlyph(glyph);
            // CharFromGlyph returns ' ' both for the blank and for any glyph it cannot name. The
            // blank test keeps real spaces as spaces and marks the others with their id.
            if (c != ' ' || glyph == kGlyphBlank)
                lines[static_cast<size_t>(line)] += c;
            else
                lines[static_cast<size_t>(line)] += "{" + std::to_string(glyph) + "}";
        }
    }
    return lines;
}

int SnapCursorToField(const int* pCells, int nCellCount, int nCursor) {
    // Position 13 is taken modulo 64 from cell 0, not from the window start. A cursor outside the
    // buffer comes back unchanged.
    if (nCursor < 0 || nCursor >= nCellCount || nCursor % kLcdWindowCells == 13)
        return nCursor;
    const int lineStart = nCursor - nCursor % kLcdColumns;
    // At most one pass over the line: a line without a value cell would otherwise send the cursor back and
    // forth between columns 7 and 8 for ever.
    for (int steps = 0; steps < kLcdColumns; ++steps) {
        const int glyph = pCells[nCursor];
        // A value cell is any glyph below 305 except the blank and the point, so the minus, the
        // plus and the placeholder stop the walk as well as digits. Letters (312 and above) do
        // not.
        if (glyph != kGlyphBlank && glyph != kGlyphPoint && glyph < kGlyphColon)
            break;
        const int col = nCursor - lineStart;
        // Example: a cursor in blank column 3 with a digit in column 5 moves 3, 4, 5 and stops.
        const int next = col <= 7 ? nCursor + 1 : nCursor - 1;
        // The walk stops at its line's edge and at the buffer's end.
        if (next < lineStart || next >= lineStart + kLcdColumns || next >= nCellCount)
            break;
        nCursor = next;
    }
    return nCursor;
}

} // namespace panel
