// Reader of GNU Unifont ".hex" files into 16x16 two-bytes-a-row glyphs.
#include "tools/datagen/Unifont.h"

#include <fstream>
#include <stdexcept>

namespace datagen {

namespace {

// Returns -1 for any character that is not a hex digit, and callers check for a negative value.
int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Prefixes the message with the source and line number, so every parse error points to its line.
[[noreturn]] void Fail(const std::string& source, long line, const std::string& what) {
    throw std::runtime_error(source + ":" + std::to_string(line) + ": " + what);
}

} // namespace

// Reads "codepoint:bitmap" lines into a map keyed by code point. Blank lines are skipped and a
// trailing CR is dropped, so CR LF files read the same. Every glyph is stored as 16 rows of two
// bytes. A 32-digit bitmap is 8 dots wide and fills only the left byte of each row. Any malformed
// or duplicate line throws with its line number.
UnifontGlyphs ParseUnifontHex(std::istream& in, const std::string& source) {
    UnifontGlyphs glyphs;
    std::string text;
    long lineNo = 0;
    while (std::getline(in, text)) {
        ++lineNo;
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        if (text.empty())
            continue;
        const auto colon = text.find(':');
        // A colon at 0 means no digits, and a colon beyond 6 means more than six digits.
        if (colon == std::string::npos || colon == 0 || colon > 6)
            Fail(source, lineNo, "expected a code point of 1-6 hex digits and ':'");
        std::uint32_t cp = 0;
        for (std::size_t i = 0; i < colon; ++i) {
            const int v = HexValue(text[i]);
            if (v < 0)
                Fail(source, lineNo, "code point is not hexadecimal");
            // With at most six digits cp stays at or below 0xFFFFFF, so it cannot overflow before
            // the range check.
            cp = cp * 16 + static_cast<std::uint32_t>(v);
        }
        if (cp > 0x10FFFF)
            Fail(source, lineNo, "code point beyond U+10FFFF");
        const std::string digits = text.substr(colon + 1);
        // 32 digits are 16 bytes, one per row of an 8-dot glyph. 64 digits are 32 bytes, two per
        // row of a 16-dot glyph.
        if (digits.size() != 32 && digits.size() != 64)
            Fail(source, lineNo,
                 "bitmap must have 32 or 64 hex digits, has " + std::to_string(digits.size()));
        std::uint8_t bytes[32] = {};
        // The digit count is even, so digits[i + 1] always exists.
        for (std::size_t i = 0; i < digits.size(); i += 2) {
            const int hi = HexValue(digits[i]);
            const int lo = HexValue(digits[i + 1]);
            if (hi < 0 || lo < 0)
                Fail(source, lineNo, "bitmap is not hexadecimal");
            bytes[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
        }
        UnifontGlyph glyph;
        glyph.halfWidth = digits.size() == 32;
        for (int row = 0; row < 16; ++row) {
            if (glyph.halfWidth) {
                // The single row byte goes to the left column. For example, row 3 of a half-width
                // glyph is stored at bits[6].
                glyph.bits[row * 2] = bytes[row];
            } else {
                glyph.bits[row * 2] = bytes[row * 2];
                glyph.bits[row * 2 + 1] = bytes[row * 2 + 1];
            }
        }
        // emplace reports false when the code point is already in the map, and that duplicate is
        // an error.
        if (!glyphs.emplace(static_cast<char32_t>(cp), glyph).second)
            Fail(source, lineNo, "code point listed twice");
    }
    // bad() catches real read errors only. The end of input that stops getline is not one.
    if (in.bad())
        throw std::runtime_error(source + ": read error");
    return glyphs;
}

// The file is opened in binary mode, so line ends reach the parser unchanged and it strips the CR
// itself.
UnifontGlyphs LoadUnifontHex(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error(path + ": cannot open the Unifont file");
    return ParseUnifontHex(in, path);
}

} // namespace datagen
