// The HMI screen record, the character palette and the copy between screens and blocks.
#include "fbd/view/hmi/HmiScreen.h"

#include "common/app/Brands.h"
#include "fbd/blocks/SimpleBlocks.h"

#include <algorithm>
#include <cstdlib>

namespace fbd {

HmiEditScreen::HmiEditScreen() {
    std::fill(std::begin(m_glyphs), std::end(m_glyphs), kGlyphSpace);
    std::fill(std::begin(m_codes), std::end(m_codes), (BYTE)0x20);
}

CharPalette BuildCharPalette(bool bNewGlyphs, int nCharset) {
    return panel::BuildHmiCharPalette(bNewGlyphs, nCharset, panel::kFbdNewGlyphOffset);
}

bool UsesNewFirmwareGlyphs(bool bLinked, float fFirmware, const CString& strHeader) {
    if (bLinked)
        return fFirmware > 3.099f;
    const int nColon = strHeader.Find(':');
    if (nColon < 0)
        return false;
    return std::atof((const char*)strHeader + nColon + 1) > 3.4;
}

int TablePattern(int nEntry) {
    return panel::HmiTablePattern(nEntry);
}

void BuildTableCodes(BYTE codes[kTableEntries], const CString& strBrandWord) {
    panel::BuildHmiTableCodes(codes, IsBrand(strBrandWord, "Pellam"));
}

int CharToGlyph(char c) {
    if (c == '-')
        return kGlyphDash;
    if (c == '.')
        return kGlyphPoint;
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
        return (unsigned char)c + 247;
    return kGlyphSpace;
}

int HmiHexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 1;
}

char HexDigitChar(int v) {
    return "0123456789ABCDEF"[v & 15];
}

CString HmiBlockName(int n) {
    CString s;
    s.Format("H%.2X", n);
    return s;
}

namespace {

// In-row field widths by letter for the preview (a counter field is taken at its full width).
int PreviewWidth(char letter) {
    switch (letter) {
        case 'T':
        case 'A':
            return 5;
        case 'C':
        case 'D':
        case 'O':
            return 6;
        case 'W':
            return 7;
        case 'I':
        case 'X':
        case 'M':
        case 'N':
        case 'Z':
            return 4;
        default:
            return 1;
    }
}

} // namespace

HmiEditScreen LoadScreen(const CHMI& block, const CharPalette& palette,
                         const std::function<bool(int)>& isCompareCounter) {
    HmiEditScreen s;
    std::copy(std::begin(block.m_screen), std::end(block.m_screen), s.m_codes);
    s.m_bStepOver = block.m_nParam;
    const int* stored = block.m_nCellGlyph;
    for (int r = 0; r < 4; ++r) {
        const int row = r * kScreenColumns;
        const BYTE first = s.m_codes[row];
        if (first == kCodeSettingRow || first == kCodeValueRow) {
            // A whole-row item: the block's own picture when it carries one, else its name and placeholders.
            const bool bPicture = stored[row + 1] != kGlyphSpace;
            for (int k = 0; k < kScreenColumns; ++k)
                s.m_glyphs[row + k] = bPicture ? stored[row + k] : kGlyphSpace;
            if (!bPicture) {
                for (int k = 1; k <= 3; ++k)
                    s.m_glyphs[row + k] = CharToGlyph((char)s.m_codes[row + k]);
                s.m_glyphs[row + 4] = kGlyphEquals;
                for (int k = 5; k <= 12; ++k)
                    s.m_glyphs[row + k] = kGlyphPlaceholder;
            }
            continue;
        }
        int k = 0;
        if (r == 0 && first == kCodeSpecial) {
            s.m_glyphs[row] = kGlyphSpace;
            k = 1;
        }
        while (k < kScreenColumns) {
            const int c = row + k;
            const BYTE code = s.m_codes[c];
            if (code == kCodeField) {
                const char letter = c + 1 < kScreenCells ? (char)s.m_codes[c + 1] : ' ';
                int width = PreviewWidth(letter);
                if (letter == 'C' && c + 3 < kScreenCells && isCompareCounter &&
                    isCompareCounter(HmiHexValue((char)s.m_codes[c + 2]) * 16 + HmiHexValue((char)s.m_codes[c + 3])))
                    width = 4;
                const int w = std::min(width, kScreenColumns - k);
                const bool bPicture = stored[c] == kGlyphPlaceholder;
                // Without a picture (a screen read from the relay keeps only codes) the field is drawn as its
                // writer draws it: a data register, AQ or AT shows its two letters ("DR", "AQ", "AT") before
                // the number's two digits; the other kinds their letter (or operand name) and number as coded.
                const char* pair = letter == 'D' ? "DR" : letter == 'O' ? "AQ" : letter == 'W' ? "AT" : nullptr;
                for (int j = 0; j < w; ++j) {
                    if (bPicture)
                        s.m_glyphs[c + j] = stored[c + j];
                    else if (pair != nullptr && j >= 1 && j <= 4)
                        s.m_glyphs[c + j] = CharToGlyph(j <= 2 ? pair[j - 1] : (char)s.m_codes[c + j - 1]);
                    else if (j == 0 || j > 3)
                        s.m_glyphs[c + j] = kGlyphPlaceholder;
                    else
                        s.m_glyphs[c + j] = CharToGlyph((char)s.m_codes[c + j]);
                }
                k += w;
            } else if ((code == kCodeTableChar || code == kCodeUserChar) && k + 1 < kScreenColumns) {
                const BYTE next = s.m_codes[c + 1];
                s.m_glyphs[c] = code == kCodeTableChar ? kGlyphTableChar : kGlyphUserChar;
                s.m_glyphs[c + 1] = code == kCodeTableChar ? (int)next : std::max(0, (int)next - 5);
                k += 2;
            } else {
                const int e = palette.Find(code);
                s.m_glyphs[c] = e >= 0 ? palette.glyphs[e] : kGlyphSpace;
                ++k;
            }
        }
    }
    return s;
}

void StoreScreen(const HmiEditScreen& screen, CHMI& block) {
    std::copy(std::begin(screen.m_codes), std::end(screen.m_codes), block.m_screen);
    std::copy(std::begin(screen.m_glyphs), std::end(screen.m_glyphs), block.m_nCellGlyph);
    block.m_nParam = screen.m_bStepOver;
}

} // namespace fbd
