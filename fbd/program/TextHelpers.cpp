// Hex texts of block numbers and the character-to-glyph rule of the relay's LCD.
#include "fbd/program/TextHelpers.h"

#include <cstdlib>

namespace fbd {

CString FormatHex2(int nValue) {
    CString s;
    s.Format("%.2X", nValue);
    return s;
}

unsigned long ParseHexText(CString strText) {
    return std::strtoul(strText, nullptr, 16);
}

int GlyphFromChar(char c) {
    signed char s = (signed char)c;
    bool bShown = s == '-' || s == '.' || s == ':' || (s >= '0' && s <= '9') || (s >= 'A' && s <= 'Z') ||
                  (s >= 'a' && s <= 'z');
    return bShown ? s + 247 : kGlyphBlank;
}

} // namespace fbd
