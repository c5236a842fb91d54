// The character palette of the HMI screen editors and the codes of the built-in two-cell glyphs, one rule for
// both editors. A screen cell holds a relay character code; the palette lists the 215 codes a single cell may
// hold with the LCD glyph id the editor paints for each. The newer firmware draws codes 161-216 with glyphs
// of their own, whose ids differ between the editors' resource libraries (the offset is the caller's); its
// second character set moves codes 179-216 further by 38. Whether the newer glyphs apply is each editor's
// own rule.
#pragma once

#include "platform/core/WinTypes.h"

namespace panel {

inline constexpr int kHmiPaletteEntries = 215;
inline constexpr int kHmiTableEntries = 85; // built-in glyphs offered: codes 0, 1 and 4-86

// The newer glyph offsets of the two resource libraries (glyph id = code + offset).
inline constexpr int kFbdNewGlyphOffset = 1252;
inline constexpr int kLadNewGlyphOffset = 485;

struct HmiCharPalette {
    int glyphs[kHmiPaletteEntries];
    BYTE codes[kHmiPaletteEntries];
    // The entry of a code; -1 for a code that is no character.
    int Find(BYTE code) const;
};

// The palette in its order: codes 32-228, 232-238, 16, 17, 248-252, 244, 245, 253, 246. With bNewGlyphs the
// codes 161-216 take code + nNewGlyphOffset (and nCharset 1 another 38 from code 179).
HmiCharPalette BuildHmiCharPalette(bool bNewGlyphs, int nCharset, int nNewGlyphOffset);

// The built-in glyph pattern of palette entry j: j below 2, else j + 2.
int HmiTablePattern(int nEntry);
// The codes stored after 0xFF for the 85 entries: the pattern, except that with bBrandCodes (the Pellam
// brand) entries 62-65 store 0x57-0x5A.
void BuildHmiTableCodes(BYTE codes[kHmiTableEntries], bool bBrandCodes);

} // namespace panel
