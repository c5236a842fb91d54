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

HmiEditScreen LoadScreen(const CHMI& block, const int* glyphs) {
    HmiEditScreen s;
    std::copy(std::begin(block.m_screen), std::end(block.m_screen), s.m_codes);
    s.m_bStepOver = block.m_nParam;
    if (glyphs != nullptr)
        std::copy(glyphs, glyphs + kScreenCells, s.m_glyphs);
    return s;
}

void StoreScreen(const HmiEditScreen& screen, CHMI& block) {
    std::copy(std::begin(screen.m_codes), std::end(screen.m_codes), block.m_screen);
    std::copy(std::begin(screen.m_glyphs), std::end(screen.m_glyphs), block.m_nCellGlyph);
    block.m_nParam = screen.m_bStepOver;
}

} // namespace fbd
