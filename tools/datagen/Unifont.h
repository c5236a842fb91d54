// The glyphs of a GNU Unifont ".hex" file: one line per code point, "XXXX:" and the bitmap as hex digits,
// 32 digits for an 8x16 glyph and 64 for a 16x16 one. Reading is strict: a line of any other shape is an
// error naming its line number, never skipped, so a damaged font cannot slip into a generated file.
#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <string>
#include <unordered_map>

namespace datagen {

// A glyph as 16 rows of two bytes, top row first, most significant bit leftmost, set bit = dark. An 8-dot
// wide glyph sits in the left byte and leaves the right one 0.
using Glyph16 = std::array<std::uint8_t, 32>;

struct UnifontGlyph {
    Glyph16 bits{};
    bool halfWidth = false;
};

using UnifontGlyphs = std::unordered_map<char32_t, UnifontGlyph>;

// Throws std::runtime_error("<source>:<line>: ...") at the first malformed line.
UnifontGlyphs ParseUnifontHex(std::istream& in, const std::string& source);

UnifontGlyphs LoadUnifontHex(const std::string& path);

} // namespace datagen
