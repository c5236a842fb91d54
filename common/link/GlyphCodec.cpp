/*
 * Converts one 32-byte glyph between its row-order bytes and the relay's 64-character column text.
 * EncodeGlyphHex transposes each 8x8 block into column bytes and writes each byte as two hex
 * digits; DecodeGlyphHex parses the digits and transposes back. Decoding does no validation of its
 * own, so IsGlyphHex is the check for a text.
 */
#include "common/link/GlyphCodec.h"

#include <cstring>

namespace relayglyph {

char GlyphHexDigit(int nValue) {
    if (nValue >= 0 && nValue <= 9)
        return char('0' + nValue);
    if (nValue >= 10 && nValue <= 15)
        return char('A' + nValue - 10);
    return 0;
}

BYTE GlyphHexValue(char c) {
    if (c >= 'A' && c <= 'F')
        return BYTE(c - 'A' + 10);
    if ((unsigned char)c <= '9')
        return BYTE((unsigned char)c - '0');
    return 0;
}

void EncodeGlyphHex(const BYTE* pGlyph, char* pOut) {
    BYTE work[kGlyphBytes] = {};
    for (int b = 0; b < 2; ++b)
        for (int h = 0; h < 2; ++h)
            for (int c = 0; c < 8; ++c) {
                const BYTE mask = BYTE(0x80 >> c);
                BYTE v = 0;
                for (int r = 0; r < 8; ++r) {
                    // Each row shifts the earlier bits down, so row 0 ends in bit 0. A glyph whose
                    // only pixel is row 0's leftmost (pGlyph[0] = 0x80) encodes as "01" followed
                    // by 62 zeros.
                    v = BYTE(v >> 1);
                    if (pGlyph[(8 * b + r) * 2 + h] & mask)
                        v |= 0x80;
                }
                work[16 * b + 8 * h + c] = v;
            }
    for (int i = 0; i < kGlyphBytes; ++i) {
        pOut[2 * i] = GlyphHexDigit(work[i] >> 4);
        pOut[2 * i + 1] = GlyphHexDigit(work[i] & 0x0F);
    }
}

void DecodeGlyphHex(const char* pIn, BYTE* pGlyph) {
    // The clear is needed because the loop below adds bits instead of assigning bytes; each bit is
    // added at most once, so nothing carries.
    std::memset(pGlyph, 0, kGlyphBytes);
    BYTE work[kGlyphBytes];
    for (int i = 0; i < kGlyphBytes; ++i)
        work[i] = BYTE(GlyphHexValue(pIn[2 * i]) * 16 + GlyphHexValue(pIn[2 * i + 1]));
    for (int i = 0; i <= 16; i += 16)
        for (int j = 0; j < 2; ++j)
            for (int r = 0; r < 8; ++r)
                for (int l = 7; l >= 0; --l)
                    if (work[i + 8 * j + l] & (1 << r))
                        pGlyph[i + 2 * r + j] = BYTE(pGlyph[i + 2 * r + j] + (1 << (7 - l)));
}

bool IsGlyphHex(const char* pIn) {
    for (int i = 0; i < kGlyphHexChars; ++i) {
        const char c = pIn[i];
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

} // namespace relayglyph
