// Splits the programs' byte strings (GB18030: ASCII, two-byte and four-byte sequences) into characters, each
// with its Unicode code point and its own bytes, so the text functions can draw it from a font face or, for
// a GB2312 character the faces lack, from the 16x16 glyph file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::text {

struct Char {
    char32_t code = 0;          // Unicode code point; U+FFFD for a malformed sequence
    std::uint8_t bytes[4] = {}; // the character's GB18030 bytes
    std::uint8_t length = 0;    // 1, 2 or 4
    // True for a GB2312 double-byte character (both bytes 0xA1-0xFE): the glyph file has a place for it.
    bool IsGb2312() const {
        return length == 2 && bytes[0] >= 0xA1 && bytes[0] <= 0xFE && bytes[1] >= 0xA1 && bytes[1] <= 0xFE;
    }
};

// A lead byte without a valid continuation becomes one U+FFFD of length 1, and decoding carries on with the
// next byte, so no ASCII character after it is swallowed.
std::vector<Char> Decode(const char* bytes, std::size_t count);

// UTF-8 of a GB18030 byte string (for PDF titles and the like).
std::string ToUtf8(const char* bytes, std::size_t count);

} // namespace platform::text
