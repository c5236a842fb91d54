// The two Chinese data files the editors read beside the programs: the 16x16 GB2312 font CHS16.FON and the
// Big5-to-GB2312 table b2g.dat. Both are pure functions of their inputs (Unifont and the C library's
// conversion tables), so a build always makes the same bytes.
#pragma once

#include "tools/datagen/Unifont.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace datagen {

constexpr int kGbCells = 94; // 0xA1..0xFE in both bytes
constexpr std::size_t kFontGlyphBytes = 32;
constexpr std::size_t kFontFileSize = kGbCells * kGbCells * kFontGlyphBytes; // 282,752
constexpr std::size_t kBig5TableSize = 65536 * 2;                            // 131,072

// Byte offset of the glyph of GB2312 code (b1, b2), both 0xA1..0xFE.
constexpr std::size_t FontOffset(int b1, int b2) {
    return static_cast<std::size_t>((b1 - 0xA1) * kGbCells + (b2 - 0xA1)) * kFontGlyphBytes;
}

struct FontStats {
    int glyphs = 0;     // positions filled from Unifont
    int halfWidth = 0;  // of which 8 dots wide
    int unassigned = 0; // positions that are no GB2312 character (left blank)
    int missing = 0;    // GB2312 characters Unifont has no glyph for (left blank)
};

// The whole CHS16.FON image: every GB2312 position in row-cell order, 32 bytes each.
std::vector<std::uint8_t> BuildGb2312Font(const UnifontGlyphs& unifont, FontStats* stats = nullptr);

struct Big5Stats {
    int mapped = 0;   // Big5 characters with a GB2312 code
    int unmapped = 0; // Big5 characters without one (entry A1 A1)
};

// The whole b2g.dat image: entry (b1, b2) at b1 * 512 + b2 * 2 holds the GB2312 code, lead byte first, of
// the Big5 character (b1, b2); A1 A1 for a Big5 character GB2312 lacks; the pair itself for a value that is
// no Big5 character, so ASCII text passes a pairwise replacement unchanged.
std::vector<std::uint8_t> BuildBig5ToGbTable(Big5Stats* stats = nullptr);

} // namespace datagen
