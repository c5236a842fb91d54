// The HMI screen record: 4 rows of 16 cells, each a relay character code (what the relay receives and every
// reader parses) and a preview glyph id (what the editor paints). Codes 0xF0/0xF1 open a whole-row item, 0xF2
// an in-row field, 0xF3 in cell 0 marks a special screen, 0xFF and 0xFE a double-width character of the
// built-in table or a user-defined one. Here: the editor's working record, the character palette, the
// built-in table's codes, the glyphs of characters and the copy between a screen and its HMI block.
#pragma once

#include "common/panel/HmiPalette.h"

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

namespace fbd {

class CHMI;

inline constexpr int kScreenCells = 64;
inline constexpr int kScreenColumns = 16;
inline constexpr int kHmiScreenCount = 31;
inline constexpr int kPaletteEntries = panel::kHmiPaletteEntries;
inline constexpr int kTableEntries = panel::kHmiTableEntries;
inline constexpr int kUserChars = 60;

inline constexpr BYTE kCodeSettingRow = 0xF0;
inline constexpr BYTE kCodeValueRow = 0xF1;
inline constexpr BYTE kCodeField = 0xF2;
inline constexpr BYTE kCodeSpecial = 0xF3;
inline constexpr BYTE kCodeUserChar = 0xFE;
inline constexpr BYTE kCodeTableChar = 0xFF;

inline constexpr int kGlyphSpace = 279;
inline constexpr int kGlyphPlaceholder = 282; // '#': a digit the relay fills in
inline constexpr int kGlyphDash = 292;
inline constexpr int kGlyphPoint = 293;
inline constexpr int kGlyphDigit0 = 295;
inline constexpr int kGlyphColon = 305;
inline constexpr int kGlyphEquals = 308;
inline constexpr int kGlyphUserChar = 1210;
inline constexpr int kGlyphTableChar = 1216;

// The editor's working copy of one screen; also the record of one entry of its block list (type and mode).
struct HmiEditScreen {
    HmiEditScreen();
    int m_nType = 0;
    int m_nModePlus1 = 0;
    int m_glyphs[kScreenCells];
    BYTE m_codes[kScreenCells];
    int m_bStepOver = 0;

    bool operator==(const HmiEditScreen&) const = default;
};

// The 215 single-cell characters a screen may hold: relay code and preview glyph of each entry (the palette
// both editors share, common/panel/HmiPalette.h).
using CharPalette = panel::HmiCharPalette;

// The palette with QuarnFBD's glyph ids; bNewGlyphs selects the newer firmware's glyphs of the codes
// 0xA1-0xD8 (nCharset 1 has its own for 0xB3-0xD8).
CharPalette BuildCharPalette(bool bNewGlyphs, int nCharset);
// Whether the newer glyphs apply: linked, the relay's firmware above 3.099; unlinked, the version after the
// first ':' of the project's header above 3.4.
bool UsesNewFirmwareGlyphs(bool bLinked, float fFirmware, const CString& strHeader);
// The codes of the 85 built-in table entries: the pattern number (j below 2, else j + 2), except under the
// brand word "Pellam", whose entries 62-65 carry 0x57-0x5A.
void BuildTableCodes(BYTE codes[kTableEntries], const CString& strBrandWord);
int TablePattern(int nEntry);

// '-' 292, '.' 293, digits and letters code + 247, anything else the blank.
int CharToGlyph(char c);
// '0'-'9' and 'A'-'F' give 0-15, anything else 1.
int HmiHexValue(char c);
char HexDigitChar(int v);
// "H" and the number in two upper-case hexadecimal digits.
CString HmiBlockName(int n);

// The working record of a block's screen: its codes and step-over flag, and the 64 glyphs given (the front
// panel's picture of the screen); the glyphs the block keeps are not read.
HmiEditScreen LoadScreen(const CHMI& block, const int* glyphs);
// The working record back into the block (codes, glyphs, step-over flag).
void StoreScreen(const HmiEditScreen& screen, CHMI& block);

} // namespace fbd
