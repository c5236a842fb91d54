// The HMI character palette and the built-in glyph codes.
#include "common/panel/HmiPalette.h"

namespace panel {

int HmiCharPalette::Find(BYTE code) const {
    for (int e = 0; e < kHmiPaletteEntries; ++e)
        if (codes[e] == code)
            return e;
    return -1;
}

HmiCharPalette BuildHmiCharPalette(bool bNewGlyphs, int nCharset, int nNewGlyphOffset) {
    HmiCharPalette p{};
    // e walks the palette in order. The ranges and singles below add up to exactly 215 entries (91
    // + 5 + 32 + 57 + 12 + 7 + 2 + 5 + 4), so another entry needs kHmiPaletteEntries raised first.
    int e = 0;
    auto range = [&](int from, int to, int offset) {
        for (int c = from; c <= to; ++c, ++e) {
            p.codes[e] = (BYTE)c;
            p.glyphs[e] = c + offset;
        }
    };
    auto one = [&](int code, int glyph) {
        p.codes[e] = (BYTE)code;
        p.glyphs[e] = glyph;
        ++e;
    };
    // For example, 'A' (65) gets 65 + 247 = 312, the same glyph GlyphFromChar gives it.
    range(0x20, 0x7A, 247);
    range(0x7B, 0x7F, 384);
    range(0x80, 0x9F, 247);
    range(0xA0, 0xD8, 253);
    range(0xD9, 0xE4, 270);
    range(0xE8, 0xEE, 267);
    one(0x10, 263);
    one(0x11, 264);
    range(0xF8, 0xFC, 552);
    one(0xF4, 471);
    one(0xF5, 470);
    one(0xFD, 473);
    one(0xF6, 475);
    if (bNewGlyphs) {
        for (int k = 0; k < kHmiPaletteEntries; ++k) {
            const int code = p.codes[k];
            // Code 0xA0 keeps its default glyph 160 + 253 = 413. With the FBD offset and nCharset
            // 1, code 179 gets 179 + 1252 + 38 = 1469.
            if (code >= 0xA1 && code <= 0xD8)
                p.glyphs[k] = code + nNewGlyphOffset + (code >= 0xB3 && nCharset == 1 ? 38 : 0);
        }
    }
    return p;
}

int HmiTablePattern(int nEntry) {
    // Entries 0 and 1 give patterns 0 and 1, entry 2 gives 4, and entry 84 gives 86, so patterns 2
    // and 3 are never offered.
    return nEntry < 2 ? nEntry : nEntry + 2;
}

void BuildHmiTableCodes(BYTE codes[kHmiTableEntries], bool bBrandCodes) {
    for (int j = 0; j < kHmiTableEntries; ++j)
        codes[j] = (BYTE)HmiTablePattern(j);
    // Entries 62-65 would otherwise hold patterns 64-67.
    if (bBrandCodes)
        for (int j = 62; j <= 65; ++j)
            codes[j] = (BYTE)(0x57 + j - 62);
}

} // namespace panel
