// The HMI screen editor of QuarnLAD without its window: the 31 screens H01-H1F of the relay's 4 x 16 LCD as
// the program stores them (one character code a cell), the glyph each cell shows, the per-screen flags and
// the user glyph table, all as a private copy of the program that goes back only on OK. It keeps fields and
// two-cell glyphs whole when something is written over them, builds the insert lists of the elements the
// ladder uses, renders each field's preview from the element's settings and rebuilds every glyph from the
// stored codes. CHmiScreenDlg (HmiScreenDlg.h) is the window over it.
//
// Stored cell codes: 0x20-0x7A and the other palette codes are characters; 0xFF c a built-in glyph of code c
// and 0xFE n+5 user glyph n, both two cells; 0xF0/0xF1 in column 0 a whole-row field (F0 previews the
// element's value, F1 placeholders); 0xF2 an in-row field; 0xF3 in column 0 of row 0 a text row.
#pragma once

#include "lad/program/LadProgram.h"

#include "common/panel/HmiPalette.h"

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

#include <vector>

namespace lad {

inline constexpr int kHmiCells = 64;
inline constexpr int kHmiColumns = 16;
inline constexpr int kHmiListMax = 31;

inline constexpr BYTE kHmiValueRow = 0xF0;
inline constexpr BYTE kHmiPlaceholderRow = 0xF1;
inline constexpr BYTE kHmiInRow = 0xF2;
inline constexpr BYTE kHmiTextRow = 0xF3;
inline constexpr BYTE kHmiUserGlyph = 0xFE;
inline constexpr BYTE kHmiBuiltinGlyph = 0xFF;

// Glyph ids of the LAD library with a fixed role in the editor (the blank cell's, kHmiGlyphBlank, is the
// program's).
inline constexpr int kHmiGlyphPlaceholder = 282; // '#'
inline constexpr int kHmiGlyphDash = 292;
inline constexpr int kHmiGlyphPoint = 293;
inline constexpr int kHmiGlyphDigit0 = 295;
inline constexpr int kHmiGlyphColon = 305;
inline constexpr int kHmiGlyphSeparator = 308; // '='
inline constexpr int kHmiGlyphBuiltinPair = 1216;
inline constexpr int kHmiGlyphUserPair = 1210;

// The palettes of the editor (radio group 1155).
enum HmiPalettePage { kPaletteChars = 0, kPaletteBuiltin = 1, kPaletteUser = 2 };
inline constexpr int kPaletteItems[3] = {panel::kHmiPaletteEntries, panel::kHmiTableEntries, kUserGlyphs};

// '-', '.', '0'-'9', ':', 'A'-'Z', 'a'-'z' give code + 247, every other character the blank.
int LadGlyphFromChar(char c);
// '0'-'9' give 0-9, 'A'-'Z' code - 55, any other character 0.
int LadHexCharValue(char c);

// What the opener tells the editor beside the program.
struct HmiEditorSettings {
    bool bNewGlyphs = false;  // the newer firmware's character glyphs (HmiUsesNewGlyphs)
    int nCharset = 0;         // the panel's second language setting
    bool bBrandCodes = false; // the brand text is "PELLAM": built-in items 62-65 store 0x57-0x5A
};
// Whether the newer glyphs apply: linked, firmware above 3.099; unlinked, header bytes 12-13 read as a
// two-digit decimal number of 28 or more.
bool HmiUsesNewGlyphs(bool bLinked, float fFirmware, const char header[kHeaderBytes]);

// The texts the insert lists append to element names (resource strings 61526-61531, in this order).
struct HmiListTexts {
    CString preset, current, value, line, settings, setting;
};

// One item of an insert list and what choosing it writes.
struct HmiInsertItem {
    enum Op { WholeRow, InRow, Clock, Blank };
    CString text;
    Op op = Blank;
    char letter = ' ';
    int number = 0;
    BYTE marker = kHmiValueRow;
    char selector = '1';
};

// The insert lists of the combo boxes (ids of template 211).
enum HmiList {
    kListTimer,
    kListCounter,
    kListClock,
    kListCompare,
    kListInput,
    kListMarker,
    kListExtInput,
    kListKey,
    kListRegister,
    kListAnalogA,
    kListAnalogAT,
    kListAnalogAQ,
    kListCount
};

class CHmiScreenModel {
public:
    CHmiScreenModel();

    // Copies the screens, flags and user glyphs of the program, fills the element lists from its coils and
    // rebuilds every glyph (the program is read again by the previews; it must outlive the model).
    void Open(const CLadProgram& program, const HmiEditorSettings& settings);
    // The first of screens 1-20 (as index 0-19) whose text row holds in rows 1-3 a code other than 0x20-0x7A,
    // F0, F1, F2; -1 when every screen passes.
    int RefusedScreen() const;
    // Writes the screens, the per-screen flags and the user glyphs into the program.
    void WriteBack(CLadProgram& program) const;

    // ---- the screen shown
    void SelectScreen(int nScreen);
    void SetScreenFlag(int bFlag);
    void SetCursor(int nCell) { m_nCursor = nCell & 63; }
    void SetPalette(int nPalette) { m_nPalette = nPalette >= 0 && nPalette <= 2 ? nPalette : 0; }

    // ---- editing (each sets the modified mark where it changes something or the cursor as the editor does)
    // A click on item n of the palette shown.
    void ClickPaletteItem(int nItem);
    // A typed character (its code); FALSE when the palette shown is not the characters' or the code is no
    // palette character (nothing happens then).
    BOOL TypeChar(int nCode);
    // Item nItem of an insert list.
    void ChooseListItem(HmiList list, int nItem);
    void Apply(const HmiInsertItem& item);
    // The text row on the current screen (screens 1-20); FALSE for screens 21-31.
    BOOL WriteTextRow(const CString& strText);
    void ClearScreen();
    // Takes back the user glyph dialog's table.
    void SetUserGlyphs(const BYTE glyphs[kUserGlyphs][kGlyphBytes], bool bChanged);

    // ---- lists
    std::vector<HmiInsertItem> BuildList(HmiList list, const HmiListTexts& texts) const;
    // The insert lists once built for the dialog's combo boxes (BuildLists fills them).
    void BuildLists(const HmiListTexts& texts);
    std::vector<HmiInsertItem> m_lists[kListCount];
    // The data register list's number (list 1289's selection + 1; 0 none).
    int m_nRegister = 0;

    // ---- glyphs
    void RebuildGlyphs();
    // The glyph id a character code shows: its palette item's glyph, or the blank.
    int CharToGlyph(BYTE code) const;
    // The pattern a built-in glyph code shows (the brand's own codes map back to their item's pattern).
    int BuiltinPattern(BYTE code) const;

    // ---- state (screen s is m_char[s], index 0-30 for H01-H1F)
    BYTE m_char[kHmiScreens][kHmiCells];
    int m_glyph[kHmiScreens][kHmiCells];
    int m_screenFlag[kHmiScreens] = {};
    int m_nScreen = 0;
    int m_nCursor = 0;
    int m_bModified = 0;
    int m_nPalette = kPaletteChars;
    BYTE m_userGlyphs[kUserGlyphs][kGlyphBytes] = {};
    panel::HmiCharPalette m_palette{};
    BYTE m_builtinCode[panel::kHmiTableEntries] = {};
    int m_timerList[kHmiListMax + 1];
    int m_counterList[kHmiListMax + 1][2]; // number, mode
    int m_clockList[kHmiListMax + 1];
    int m_compareList[kHmiListMax + 1];

    // ---- the rules that keep fields and glyphs whole (public for the tests)
    void ClearRowField(int nMode);
    void PrepareInRowField(int nWidth);
    void ClearFieldsAtCursor(int nWidth);
    void RemoveGlyphPairsAtCursor();
    void PlacePaletteItem(int nItem);
    void RenderFieldGlyphs(BYTE marker, char letter, int nNumber, int nSelector, int nFirst);
    // Up to 16 glyphs of an element's set value; the count of cells the value takes (0: none).
    int FormatSetValueGlyphs(char letter, int nNumber, int nSelector, int out[16]) const;
    // The in-row span of the field at cell c (a counter's by its mode in the program); 0 for no field.
    int InRowSpan(int nScreen, int nCell) const;

private:
    BYTE* Cells() { return m_char[m_nScreen]; }
    int* Glyphs() { return m_glyph[m_nScreen]; }
    void BlankCells(int nFrom, int nCount);
    void BlankRow(int nRow);
    void Advance(int nBy);
    void NextRow();
    void InsertWholeRow(const HmiInsertItem& item);
    void InsertInRow(const HmiInsertItem& item);
    void InsertClock(const HmiInsertItem& item);
    void CollectCoilElements(char letter);
    int CounterMode(int nNumber) const; // the listed mode, -1 when the counter is not listed
    int TableCounterMode(int nNumber) const; // the mode in the program's counter table
    // The element number of the in-row field at nCell (its two digits in the same row); -1 without one.
    int FieldNumber(int nScreen, int nCell) const;
    int TableByte(const BYTE* table, int nTableBytes, int nEntry, int k) const;

    const CLadProgram* m_pProgram = nullptr;
};

} // namespace lad
