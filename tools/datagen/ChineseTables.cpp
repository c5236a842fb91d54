// Builds CHS16.FON from Unifont through the C library's GB2312 table, and b2g.dat through its Big5 and GB2312
// tables (Big5 -> Unicode -> GB2312).
#include "tools/datagen/ChineseTables.h"

#include "tools/datagen/Iconv.h"

#include <algorithm>

namespace datagen {

// Walks all 94 x 94 GB2312 row-cell pairs, decodes each through iconv to one code point, and
// copies that code point's 32-byte Unifont glyph to FontOffset(b1, b2). A position with no
// character or no glyph is skipped and stays zero. Example: A1 A1 lands at offset 0, and B0 A1 at
// ((0xB0 - 0xA1) * 94 + 0) * 32 = 15 * 94 * 32 = 45,120.
std::vector<std::uint8_t> BuildGb2312Font(const UnifontGlyphs& unifont, FontStats* stats) {
    Iconv gbToUnicode("UTF-32LE", "GB2312");
    // Zero-filled up front, so every skipped position is already an empty glyph.
    std::vector<std::uint8_t> font(kFontFileSize, 0);
    FontStats local;
    for (int b1 = 0xA1; b1 <= 0xFE; ++b1) {
        for (int b2 = 0xA1; b2 <= 0xFE; ++b2) {
            const std::uint8_t code[2] = {static_cast<std::uint8_t>(b1), static_cast<std::uint8_t>(b2)};
            const auto cp = DecodeOne(gbToUnicode, code, 2);
            if (!cp) {
                ++local.unassigned;
                continue;
            }
            const auto it = unifont.find(*cp);
            if (it == unifont.end()) {
                ++local.missing;
                continue;
            }
            std::copy(it->second.bits.begin(), it->second.bits.end(), font.begin() + FontOffset(b1, b2));
            ++local.glyphs;
            if (it->second.halfWidth)
                ++local.halfWidth;
        }
    }
    // Counts go to a local first and are copied out only at the end, and only when the caller
    // passed a place for them.
    if (stats)
        *stats = local;
    return font;
}

// Each of the 65,536 byte pairs gets a two-byte entry at b1 * 512 + b2 * 2. The entry starts as
// the pair itself. It is replaced only when the lead byte is 0x81 or above and iconv decodes the
// pair as one Big5 character. Example: (0x41, 0x42) sits at 65 * 512 + 66 * 2 = 33,412 and keeps
// 41 42.
std::vector<std::uint8_t> BuildBig5ToGbTable(Big5Stats* stats) {
    Iconv big5ToUnicode("UTF-32LE", "BIG5");
    Iconv unicodeToGb("GB2312", "UTF-32LE");
    std::vector<std::uint8_t> table(kBig5TableSize);
    Big5Stats local;
    for (int b1 = 0; b1 < 256; ++b1) {
        for (int b2 = 0; b2 < 256; ++b2) {
            std::uint8_t* entry =
                &table[static_cast<std::size_t>(b1) * 512 + static_cast<std::size_t>(b2) * 2];
            entry[0] = static_cast<std::uint8_t>(b1);
            entry[1] = static_cast<std::uint8_t>(b2);
            // A Big5 character is a lead byte above ASCII followed by a trail byte, decoding as one unit.
            if (b1 < 0x81)
                continue;
            const std::uint8_t code[2] = {static_cast<std::uint8_t>(b1), static_cast<std::uint8_t>(b2)};
            const auto cp = DecodeOne(big5ToUnicode, code, 2);
            // A pair that is not one Big5 character keeps its own bytes and is counted in neither
            // stat.
            if (!cp)
                continue;
            const auto gb = EncodeOne(unicodeToGb, *cp);
            // Only a two-byte result with both bytes at 0xA1 or above counts as a GB2312
            // character. A one-byte result or a failed encode gets A1 A1 instead.
            if (gb && gb->size() == 2 && (*gb)[0] >= 0xA1 && (*gb)[1] >= 0xA1) {
                entry[0] = (*gb)[0];
                entry[1] = (*gb)[1];
                ++local.mapped;
            } else {
                entry[0] = 0xA1;
                entry[1] = 0xA1;
                ++local.unmapped;
            }
        }
    }
    if (stats)
        *stats = local;
    return table;
}

} // namespace datagen
