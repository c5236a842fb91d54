// The HMI screen editor's model: the screens, the rules that keep fields and glyphs whole, the insert lists,
// the previews and the rebuilding of the glyphs from the codes.
#include "lad/dialogs/HmiScreenModel.h"

#include "lad/program/HmiFieldSpan.h"

#include "common/HexDigits.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace lad {

namespace {

// Short names for the placeholder and separator glyphs, used in the glyph sequences that
// RenderFieldGlyphs lays out after a field's name.
constexpr int kP = kHmiGlyphPlaceholder;
constexpr int kS = kHmiGlyphSeparator;
// Each table entry is 10 bytes and follows one leading byte, so byte k of 1-based entry n sits at
// 1 + 10*(n-1) + k. For example, byte 1 of entry 3 is at index 22.
constexpr int kEntryBytes = 10;

// The operand names of the reference codes (data registers, analog outputs, comparators).
const char* const kOperandFormats[12] = {" V%.2X", " A%.2X", " T%.2X", " C%.2X", "AT%.2X", "AQ%.2X",
                                         "DR%.2X", "AS%.2X", "MD%.2X", "PI%.2X", "MX%.2X", "AR%.2X"};
// Indexed by a kind byte of 1-8 when a reference byte is 160. Entries 1-8 repeat
// kOperandFormats[4..11], and entry 0 is never formatted because the caller checks the range
// first.
const char* const kKindByteFormats[9] = {"",       "AT%.2X", "AQ%.2X", "DR%.2X", "AS%.2X",
                                         "MD%.2X", "PI%.2X", "MX%.2X", "AR%.2X"};
// Two-glyph day names by the day byte modulo 7.
const char* const kDayNames[7] = {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};

// Reads a packed BCD byte as two decimal digits: 0x47 gives 47. A nibble above 9 is not rejected,
// so 0x1A gives 20.
int HmiBcd(int b) {
    return ((b >> 4) & 15) * 10 + (b & 15);
}

// The two row markers that make a whole row one field. Text rows are tested separately wherever it
// matters.
bool IsWholeRow(BYTE b) {
    return b == kHmiValueRow || b == kHmiPlaceholderRow;
}

// Formats one int through a printf format, so the format must take exactly one integer argument.
CString Name(const char* format, int n) {
    CString s;
    s.Format(format, n);
    return s;
}

} // namespace

// Only '-', '.', ':', digits and letters have glyphs of their own, at code + 247: '0' (48) gives
// 295 and 'A' (65) gives 312. Every other character shows as blank.
int LadGlyphFromChar(char c) {
    if (c == '-' || c == '.' || c == ':' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
        (c >= 'a' && c <= 'z'))
        return (unsigned char)c + 247;
    return kHmiGlyphBlank;
}

int LadHexCharValue(char c) {
    return HmiHexValue((BYTE)c);
}

// A linked panel decides by firmware, above 3.099. Otherwise header bytes 12-13 must be two
// decimal digits whose value is 28 or more: "31" gives true, "27" false, and any non-digit gives
// false.
bool HmiUsesNewGlyphs(bool bLinked, float fFirmware, const char header[kHeaderBytes]) {
    if (bLinked)
        return fFirmware > 3.099f;
    const char a = header[12], b = header[13];
    if (a < '0' || a > '9' || b < '0' || b > '9')
        return false;
    return (a - '0') * 10 + (b - '0') >= 28;
}

// Starts every cell as a space and every glyph as blank. The element lists start filled with -1,
// the end marker their readers stop at.
CHmiScreenModel::CHmiScreenModel() {
    std::memset(m_char, 0x20, sizeof m_char);
    for (auto& screen : m_glyph)
        std::fill(std::begin(screen), std::end(screen), kHmiGlyphBlank);
    std::fill(std::begin(m_timerList), std::end(m_timerList), -1);
    std::fill(std::begin(m_clockList), std::end(m_clockList), -1);
    std::fill(std::begin(m_compareList), std::end(m_compareList), -1);
    for (auto& c : m_counterList)
        c[0] = c[1] = -1;
    // Default palette and built-in codes; Open rebuilds both from the editor settings.
    m_palette = panel::BuildHmiCharPalette(false, 0, panel::kLadNewGlyphOffset);
    panel::BuildHmiTableCodes(m_builtinCode, false);
}

// Returns byte k of 1-based entry nEntry, or 0 when the entry number is below 1 or the index falls
// outside the table. With nTableBytes 0 the table is never read, which lets callers pass a null
// table when there is no program. For example, entry 2, byte 1 is index 12.
int CHmiScreenModel::TableByte(const BYTE* table, int nTableBytes, int nEntry, int k) const {
    const int at = 1 + kEntryBytes * (nEntry - 1) + k;
    if (nEntry < 1 || at < 0 || at >= nTableBytes)
        return 0;
    return table[at];
}

// The program pointer is stored first because CollectCoilElements, RebuildGlyphs and the
// counter-mode lookups all read it. Program pages are 1-based, so screen 0 comes from page 1.
void CHmiScreenModel::Open(const CLadProgram& program, const HmiEditorSettings& settings) {
    m_pProgram = &program;
    m_palette = panel::BuildHmiCharPalette(settings.bNewGlyphs, settings.nCharset, panel::kLadNewGlyphOffset);
    panel::BuildHmiTableCodes(m_builtinCode, settings.bBrandCodes);
    for (int s = 0; s < kHmiScreens; ++s) {
        std::memcpy(m_char[s], program.m_hmiPages[s + 1], kHmiCells);
        // The flag is set only when byte 1 of the screen's H entry is exactly 0x10; any other
        // value reads as clear. WriteBack writes 0x10 or 0x20.
        m_screenFlag[s] = TableByte(program.m_tblH, kSmallTableBytes, s + 1, 1) == 0x10 ? 1 : 0;
    }
    std::memcpy(m_userGlyphs, program.m_tbl60x32, sizeof m_userGlyphs);
    // Fills the timer, counter, clock and compare insert lists from the ladder's coil cells.
    CollectCoilElements('T');
    CollectCoilElements('C');
    CollectCoilElements('R');
    CollectCoilElements('G');
    // Only the codes come from the program, so every screen's glyphs are derived here before
    // anything is drawn.
    RebuildGlyphs();
}

// Returns the first of screens 0-19 whose cell 0 marks a text row and whose rows 1-3 (cells 16-63)
// hold a byte other than 0x20-0x7A or the three field markers. Returns -1 when there is none. Row
// 0 is not checked.
int CHmiScreenModel::RefusedScreen() const {
    for (int s = 0; s < 20; ++s) {
        if (m_char[s][0] != kHmiTextRow)
            continue;
        for (int c = kHmiColumns; c < kHmiCells; ++c) {
            const BYTE b = m_char[s][c];
            if (!((b >= 0x20 && b <= 0x7A) || b == kHmiValueRow || b == kHmiPlaceholderRow || b == kHmiInRow))
                return s;
        }
    }
    return -1;
}

// Mirrors Open: codes go back to pages s+1, and only byte 1 of each H entry is touched. A set flag
// is written as 0x10 and a clear one as 0x20.
void CHmiScreenModel::WriteBack(CLadProgram& program) const {
    for (int s = 0; s < kHmiScreens; ++s) {
        std::memcpy(program.m_hmiPages[s + 1], m_char[s], kHmiCells);
        program.m_tblH[1 + kEntryBytes * s + 1] = m_screenFlag[s] ? 0x10 : 0x20;
    }
    std::memcpy(program.m_tbl60x32, m_userGlyphs, sizeof m_userGlyphs);
}

// Out-of-range screen numbers are ignored, leaving the current screen in place.
void CHmiScreenModel::SelectScreen(int nScreen) {
    if (nScreen >= 0 && nScreen < kHmiScreens)
        m_nScreen = nScreen;
}

void CHmiScreenModel::SetScreenFlag(int bFlag) {
    // The flag is no change of the screens: it leaves the modified mark alone, so closing after the check box
    // alone asks nothing and drops it; OK writes it.
    m_screenFlag[m_nScreen] = bFlag ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------------------------
// Cells, rows and the cursor

void CHmiScreenModel::BlankCells(int nFrom, int nCount) {
    // The range is clamped to cells 0-63, so a count of 2 from cell 63 blanks only cell 63. Both
    // the code and the glyph are reset.
    for (int c = std::max(0, nFrom); c < nFrom + nCount && c < kHmiCells; ++c) {
        Cells()[c] = 0x20;
        Glyphs()[c] = kHmiGlyphBlank;
    }
}

void CHmiScreenModel::BlankRow(int nRow) {
    BlankCells(nRow * kHmiColumns, kHmiColumns);
}

// There is no partial wrap: moving past cell 63 restarts at 0, so a cursor at 62 advanced by 5
// lands on 0, not 3.
void CHmiScreenModel::Advance(int nBy) {
    m_nCursor += nBy;
    if (m_nCursor > 63)
        m_nCursor = 0;
}

// Moves to the start of the next row, and from row 3 back to cell 0. For example, cursor 20 (row
// 1) goes to 32.
void CHmiScreenModel::NextRow() {
    const int row = m_nCursor / kHmiColumns + 1;
    m_nCursor = row > 3 ? 0 : row * kHmiColumns;
}

// Reverse lookup from a stored code to the pattern of the table item that stores it. If no item's
// code matches, the code itself is taken as the pattern.
int CHmiScreenModel::BuiltinPattern(BYTE code) const {
    // The brand's own codes name the pattern of the item that stores them.
    for (int j = 0; j < panel::kHmiTableEntries; ++j)
        if (m_builtinCode[j] == code)
            return panel::HmiTablePattern(j);
    return code;
}

// A code not in the palette shows as blank.
int CHmiScreenModel::CharToGlyph(BYTE code) const {
    const int e = m_palette.Find(code);
    return e >= 0 ? m_palette.glyphs[e] : kHmiGlyphBlank;
}

// Returns the counter's mode from the counter insert list, or -1 when the counter is not listed.
// The scan stops at the first -1 end marker.
int CHmiScreenModel::CounterMode(int nNumber) const {
    for (int i = 0; i < kHmiListMax && m_counterList[i][0] >= 0; ++i)
        if (m_counterList[i][0] == nNumber)
            return m_counterList[i][1];
    return -1;
}

// Returns -1 when the digits would cross into the next row (column above 12) or when either digit
// is not hex. For example, cells 'C','0','A' at 18-20 after a marker at 17 give 10.
int CHmiScreenModel::FieldNumber(int nScreen, int nCell) const {
    // The two digits after the letter, when both lie in the field's row.
    if (nCell < 0 || nCell % kHmiColumns > kHmiColumns - 4)
        return -1;
    const BYTE* cells = m_char[nScreen];
    const int hi = HexDigitValue((char)cells[nCell + 2]), lo = HexDigitValue((char)cells[nCell + 3]);
    return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}

// Returns mode 0 when no program is open.
int CHmiScreenModel::TableCounterMode(int nNumber) const {
    return m_pProgram != nullptr ? HmiCounterMode(*m_pProgram, nNumber) : 0;
}

// The span is 0 unless the cell holds an in-row marker that is not in the last column; the field's
// letter is read from the next cell.
int CHmiScreenModel::InRowSpan(int nScreen, int nCell) const {
    const BYTE* cells = m_char[nScreen];
    if (nCell < 0 || nCell >= kHmiCells || cells[nCell] != kHmiInRow)
        return 0;
    const int col = nCell % kHmiColumns;
    if (col == kHmiColumns - 1)
        return 0;
    // A counter's span follows its mode in the program, listed in the insert lists or not (the print and the
    // panel read the same).
    const char letter = (char)cells[nCell + 1];
    // A counter's span comes from its mode in the program. An unreadable number passes -1 to the
    // mode lookup. The span is cut at the row's end: a span of 6 at column 12 gives 4.
    const int span =
        HmiInRowSpanOfMode(letter, letter == 'C' ? TableCounterMode(FieldNumber(nScreen, nCell)) : 0);
    // A field never reaches into the next row.
    return std::min(span, kHmiColumns - col);
}

// ---------------------------------------------------------------------------------------------------------------
// Keeping fields and glyphs whole

void CHmiScreenModel::ClearRowField(int nMode) {
    // Clears the whole-row field that the cursor's row belongs to. Mode 3 also removes every clock
    // block on the screen.
    BYTE* cells = Cells();
    const int rowStart = m_nCursor / kHmiColumns * kHmiColumns;
    // A clock block is the three rows InsertClock writes, each starting with the value-row marker
    // and 'R'; the 16 here is the row width.
    auto isClock = [&](int r) { return cells[r * 16] == kHmiValueRow && cells[r * 16 + 1] == 'R'; };
    // A clock row cannot stand alone, so when the cursor's row is one, every clock row on the
    // screen is blanked.
    if (isClock(rowStart / 16)) {
        for (int r = 0; r < 4; ++r)
            if (isClock(r))
                BlankRow(r);
    } else if (IsWholeRow(cells[rowStart]) || cells[rowStart] == kHmiTextRow) {
        BlankRow(rowStart / 16);
    }
    // Used by InsertClock, so a screen keeps at most one clock block.
    if (nMode == 3)
        for (int r = 0; r < 4; ++r)
            if (isClock(r))
                BlankRow(r);
}

// Makes room in a free row for an in-row field nWidth cells wide, starting at the cursor.
void CHmiScreenModel::PrepareInRowField(int nWidth) {
    BYTE* cells = Cells();
    const int col = m_nCursor % kHmiColumns;
    const int rowStart = m_nCursor - col;
    auto isPair = [&](int c) { return cells[c] == kHmiBuiltinGlyph || cells[c] == kHmiUserGlyph; };
    // A pair starting one cell before the cursor would lose its second half to the field.
    if (col > 0 && isPair(m_nCursor - 1))
        BlankCells(m_nCursor - 1, 2);
    // A pair starting on the field's last cell would be cut; the column test keeps that pair's
    // second cell within the row.
    if (col + nWidth - 1 < 15 && isPair(m_nCursor + nWidth - 1))
        BlankCells(m_nCursor + nWidth - 1, 2);
    // Removes a text row or clock that the row may belong to before the in-row scan.
    ClearRowField(1);
    // Blanks every in-row field that starts in columns 0-13 of the row, not only those the new
    // field overlaps. A counter missing from the counter list is left in place.
    for (int k = 0; k <= 13; ++k) {
        const int c = rowStart + k;
        if (cells[c] != kHmiInRow)
            continue;
        const char letter = (char)cells[c + 1];
        // A counter that is not listed stays.
        if (letter == 'C' && CounterMode(FieldNumber(m_nScreen, c)) < 0)
            continue;
        const int span = InRowSpan(m_nScreen, c);
        if (span > 0)
            BlankCells(c, span);
    }
}

// Walks back at most 6 cells, never past the row start, to the nearest in-row marker and blanks
// that field if its span reaches the cursor. For example, a field at column 3 with span 6 covers
// 3-8; with the cursor at 7 it is found at back 4 and blanked. The walk stops at the first marker
// either way.
void CHmiScreenModel::ClearFieldsAtCursor(int nWidth) {
    BYTE* cells = Cells();
    const int col = m_nCursor % kHmiColumns;
    for (int back = 0; back <= 6 && back <= col; ++back) {
        const int c = m_nCursor - back;
        if (cells[c] == kHmiInRow) {
            const int span = InRowSpan(m_nScreen, c);
            if (c + span > m_nCursor)
                BlankCells(c, span);
            break;
        }
    }
    // Also blanks any field whose marker lies within the cells about to be written.
    for (int k = 0; k < nWidth && col + k < kHmiColumns; ++k) {
        const int c = m_nCursor + k;
        const int span = InRowSpan(m_nScreen, c);
        if (span > 0)
            BlankCells(c, span);
    }
}

// Removes the pair that starts at the cursor and the pair whose second half is at the cursor. For
// glyph palettes, which write two cells, it also removes a pair starting at cursor + 1.
void CHmiScreenModel::RemoveGlyphPairsAtCursor() {
    BYTE* cells = Cells();
    const int col = m_nCursor % kHmiColumns;
    auto isPair = [&](int c) { return cells[c] == kHmiBuiltinGlyph || cells[c] == kHmiUserGlyph; };
    if (col < 15 && isPair(m_nCursor))
        BlankCells(m_nCursor, 2);
    if (col > 0 && isPair(m_nCursor - 1))
        BlankCells(m_nCursor - 1, 2);
    if (m_nPalette != kPaletteChars && col < 14 && isPair(m_nCursor + 1))
        BlankCells(m_nCursor + 1, 2);
}

// Does nothing for an item outside the current palette. The two glyph palettes refuse column 15,
// where the pair's second cell would wrap into the next row.
void CHmiScreenModel::PlacePaletteItem(int nItem) {
    BYTE* cells = Cells();
    int* glyphs = Glyphs();
    const int col = m_nCursor % kHmiColumns;
    if (nItem < 0 || nItem >= kPaletteItems[m_nPalette])
        return;
    switch (m_nPalette) {
        case kPaletteChars:
            // A character takes one cell: the glyph from the palette and the code from the
            // palette's code table.
            glyphs[m_nCursor] = m_palette.glyphs[nItem];
            cells[m_nCursor] = m_palette.codes[nItem];
            break;
        case kPaletteBuiltin:
            if (col > 14)
                return;
            glyphs[m_nCursor] = kHmiGlyphBuiltinPair;
            cells[m_nCursor] = kHmiBuiltinGlyph;
            // The marker cell is followed by the item's pattern as its glyph and by the code from
            // m_builtinCode, which RebuildGlyphs maps back through BuiltinPattern.
            glyphs[m_nCursor + 1] = panel::HmiTablePattern(nItem);
            cells[m_nCursor + 1] = m_builtinCode[nItem];
            // Steps over the pair's first cell, so the caller's Advance(1) lands after the pair.
            ++m_nCursor;
            break;
        default:
            if (col > 14)
                return;
            glyphs[m_nCursor] = kHmiGlyphUserPair;
            cells[m_nCursor] = kHmiUserGlyph;
            glyphs[m_nCursor + 1] = nItem;
            // A user glyph is stored as its item plus 5, so item 0 is code 5; RebuildGlyphs
            // subtracts the 5 again.
            cells[m_nCursor + 1] = (BYTE)(nItem + 5);
            ++m_nCursor;
            break;
    }
}

// Steps, in order: refuse, clear the fields the item touches, remove cut pairs, place, advance,
// mark modified.
void CHmiScreenModel::ClickPaletteItem(int nItem) {
    if (nItem < 0 || nItem >= kPaletteItems[m_nPalette])
        return;
    const bool bGlyph = m_nPalette != kPaletteChars;
    // A text-row screen takes the palette's first 91 characters only (codes 0x20-0x7A): the later items,
    // codes 16 and 17 among them, are what OK refuses in such a screen.
    if (Cells()[0] == kHmiTextRow && (bGlyph || nItem > 90))
        return;
    // In a whole-row or text row, the row's field goes first. Elsewhere, only the fields
    // overlapping the one cell, or two for a glyph pair, are cleared.
    const int rowStart = m_nCursor / kHmiColumns * kHmiColumns;
    if (IsWholeRow(Cells()[rowStart]) || Cells()[rowStart] == kHmiTextRow)
        ClearRowField(1);
    else
        ClearFieldsAtCursor(bGlyph ? 2 : 1);
    RemoveGlyphPairsAtCursor();
    PlacePaletteItem(nItem);
    Advance(1);
    m_bModified = 1;
}

// Typing works only with the character palette and codes 32-228, which map to palette items by
// subtracting 32: 'A' (65) is item 33. FALSE tells the caller the key was not taken.
BOOL CHmiScreenModel::TypeChar(int nCode) {
    if (m_nPalette != kPaletteChars || nCode < 32 || nCode > 228)
        return FALSE;
    const int rowStart = m_nCursor / kHmiColumns * kHmiColumns;
    if (IsWholeRow(Cells()[rowStart]) || Cells()[rowStart] == kHmiTextRow)
        ClearRowField(1);
    else
        ClearFieldsAtCursor(1);
    RemoveGlyphPairsAtCursor();
    PlacePaletteItem(nCode - 32);
    Advance(1);
    m_bModified = 1;
    return TRUE;
}

// Text rows exist only on screens 0-19. A clock block starting in row 0 is removed whole (rows
// 0-2) before row 0 is rewritten. Up to 15 characters fill cells 1-15 after the marker, and the
// cursor moves to cell 16, the start of row 1.
BOOL CHmiScreenModel::WriteTextRow(const CString& strText) {
    if (m_nScreen >= 20)
        return FALSE;
    BYTE* cells = Cells();
    if (cells[0] == kHmiValueRow && cells[1] == 'R')
        for (int r = 0; r < 3; ++r)
            BlankRow(r);
    BlankRow(0);
    cells[0] = kHmiTextRow;
    for (int k = 0; k < strText.GetLength() && k < 15; ++k) {
        const BYTE code = (BYTE)strText[k];
        // Only characters of the palette are stored; anything else is a blank. The text's glyphs are its
        // codes + 247 (codes 0x7B-0x7F too, whose palette glyphs differ; reopening rebuilds those).
        const bool bChar = m_palette.Find(code) >= 0;
        cells[1 + k] = bChar ? code : 0x20;
        Glyphs()[1 + k] = bChar ? code + 247 : kHmiGlyphBlank;
    }
    m_nCursor = 16;
    m_bModified = 1;
    return TRUE;
}

// Blanks all 64 cells of the current screen; its flag and the user glyphs stay.
void CHmiScreenModel::ClearScreen() {
    BlankCells(0, kHmiCells);
    m_bModified = 1;
}

// The glyphs are always taken, but the screens count as changed only when bChanged is set.
void CHmiScreenModel::SetUserGlyphs(const BYTE glyphs[kUserGlyphs][kGlyphBytes], bool bChanged) {
    std::memcpy(m_userGlyphs, glyphs, sizeof m_userGlyphs);
    if (bChanged)
        m_bModified = 1;
}

// ---------------------------------------------------------------------------------------------------------------
// Element lists and insert lists

void CHmiScreenModel::CollectCoilElements(char letter) {
    // Without a program the list keeps its -1 end markers.
    if (m_pProgram == nullptr)
        return;
    const CLadProgram& p = *m_pProgram;
    int count = 0;
    auto append = [&](int n, int mode) {
        if (count >= kHmiListMax)
            return;
        switch (letter) {
            case 'T':
                m_timerList[count] = n;
                break;
            case 'C':
                m_counterList[count][0] = n;
                m_counterList[count][1] = mode;
                break;
            case 'R':
                m_clockList[count] = n;
                break;
            default:
                m_compareList[count] = n;
                break;
        }
        ++count;
    };
    const BYTE* table = letter == 'T'   ? p.m_tblT
                        : letter == 'C' ? p.m_tblC
                        : letter == 'R' ? p.m_tblR
                                        : p.m_tblG;
    // Only lines that fit in the cell plane are read. The max(1, ...) keeps a line length of 0
    // from dividing by zero.
    const int lines = std::min(p.m_nGridLines, kCellPlaneBytes / std::max(1, p.m_nLineBytes));
    for (int line = 0; line < lines; ++line) {
        // The coil cell is the last kCellBytes of each line: function character, letter, then two
        // hex digits.
        const char* cell = p.m_cells + line * p.m_nLineBytes + p.m_nLineBytes - kCellBytes;
        if (cell[1] != letter)
            continue;
        const int hi = HexDigitValue(cell[2]), lo = HexDigitValue(cell[3]);
        if (hi < 0 || lo < 0)
            continue;
        const int n = hi * 16 + lo;
        // Numbers outside 1..kHmiListMax are skipped, as are cells whose digits are not hex.
        if (n < 1 || n > kHmiListMax)
            continue;
        // The element's mode is the high nibble of byte 1 of its table entry. Mode 0 is skipped,
        // as are timers with function 'A' and clocks with function 'A' or 'D'.
        const int nibble = TableByte(table, kSmallTableBytes, n, 1) >> 4;
        const char fn = cell[0];
        if (nibble == 0 || (letter == 'T' && fn == 'A') || (letter == 'R' && (fn == 'A' || fn == 'D')))
            continue;
        // There is no duplicate check: an element coiled on several lines is appended once per
        // line, up to kHmiListMax entries.
        append(n, nibble);
        // A timer with function 'P' also lists the next timer number, with mode 0.
        if (letter == 'T' && fn == 'P' && n + 1 <= kHmiListMax)
            append(n + 1, 0);
    }
}

// Builds the items of one insert list from the collected elements. Every list, even kListCount,
// ends with a blank item.
std::vector<HmiInsertItem> CHmiScreenModel::BuildList(HmiList list, const HmiListTexts& t) const {
    std::vector<HmiInsertItem> items;
    auto add = [&](const CString& text, HmiInsertItem::Op op, char letter, int n, BYTE marker = kHmiValueRow,
                   char sel = '1') {
        HmiInsertItem it;
        it.text = text;
        it.op = op;
        it.letter = letter;
        it.number = n;
        it.marker = marker;
        it.selector = sel;
        items.push_back(it);
    };
    using Op = HmiInsertItem::Op;
    switch (list) {
        case kListTimer:
            for (int i = 0; i < kHmiListMax && m_timerList[i] >= 0; ++i) {
                const int n = m_timerList[i];
                const CString name = Name("T%.2X ", n);
                add(name + t.preset, Op::WholeRow, 'T', n, kHmiValueRow);
                add(name + t.current, Op::WholeRow, 'T', n, kHmiPlaceholderRow);
                add(name + t.value, Op::InRow, 'T', n);
            }
            break;
        case kListCounter:
            for (int i = 0; i < kHmiListMax && m_counterList[i][0] >= 0; ++i) {
                const int n = m_counterList[i][0];
                const CString name = Name("C%.2X ", n);
                // A mode-8 counter gets three setting rows with selectors '1'-'3' in place of the
                // single preset row.
                if (m_counterList[i][1] == 8) {
                    for (int k = 1; k <= 3; ++k)
                        add(name + t.setting + Name(" %d", k) + t.line, Op::WholeRow, 'C', n, kHmiValueRow,
                            char('0' + k));
                } else {
                    add(name + t.preset, Op::WholeRow, 'C', n, kHmiValueRow);
                }
                add(name + t.current, Op::WholeRow, 'C', n, kHmiPlaceholderRow);
                add(name + t.value, Op::InRow, 'C', n);
            }
            break;
        case kListClock:
            for (int i = 0; i < kHmiListMax && m_clockList[i] >= 0; ++i) {
                const int n = m_clockList[i];
                const CString name = Name("R%.2X ", n);
                add(name + t.setting, Op::Clock, 'R', n);
                add(name + t.value, Op::WholeRow, 'R', n, kHmiPlaceholderRow);
            }
            break;
        case kListCompare:
            for (int i = 0; i < kHmiListMax && m_compareList[i] >= 0; ++i) {
                const int n = m_compareList[i];
                const CString name = Name("G%.2X ", n);
                add(name + t.settings + t.line, Op::WholeRow, 'G', n, kHmiValueRow, '3');
                add(name + "Ax", Op::WholeRow, 'G', n, kHmiValueRow, '1');
                add(name + "Ay", Op::WholeRow, 'G', n, kHmiValueRow, '2');
            }
            break;
        case kListInput:
        case kListMarker:
        case kListExtInput:
        case kListKey: {
            // Relies on the input, marker, ext-input and key lists being consecutive in that
            // order. Markers run 1-0x3F, keys 1-4, inputs and ext inputs 1-12. Their rows carry
            // selector ' '.
            const char letter = "IMXZ"[list - kListInput];
            const int last = list == kListMarker ? 0x3F : list == kListKey ? 4 : 12;
            for (int n = 1; n <= last; ++n) {
                const CString name = Name((CString(letter) + "%.2X").GetString(), n);
                add(name + t.line, Op::WholeRow, letter, n, kHmiPlaceholderRow, ' ');
                add(name, Op::InRow, letter, n);
            }
            break;
        }
        // The register's three items use m_nRegister, so the blank item is index 3.
        case kListRegister:
            add(t.preset, Op::WholeRow, 'D', m_nRegister, kHmiValueRow);
            add(t.current, Op::WholeRow, 'D', m_nRegister, kHmiPlaceholderRow);
            add(t.value, Op::InRow, 'D', m_nRegister);
            break;
        case kListAnalogA:
            for (int n = 1; n <= 8; ++n) {
                add(Name("A%.2X", n) + t.line, Op::WholeRow, 'A', n, kHmiPlaceholderRow, ' ');
                add(Name("A%.2X", n), Op::InRow, 'A', n);
            }
            break;
        case kListAnalogAT:
            for (int n = 1; n <= 4; ++n) {
                // AT fields are stored with letter 'W', AQ with 'O' and registers with 'D';
                // RenderFieldGlyphs shows those names as "AT", "AQ" and "DR".
                add(Name("AT%.2X", n) + t.line, Op::WholeRow, 'W', n, kHmiPlaceholderRow, ' ');
                add(Name("AT%.2X", n), Op::InRow, 'W', n);
            }
            break;
        case kListAnalogAQ:
            for (int n = 1; n <= 4; ++n) {
                add(Name("AQ%.2X", n) + t.preset, Op::WholeRow, 'O', n, kHmiValueRow);
                add(Name("AQ%.2X", n) + t.line, Op::WholeRow, 'O', n, kHmiPlaceholderRow);
                add(Name("AQ%.2X", n), Op::InRow, 'O', n);
            }
            break;
        case kListCount:
            break;
    }
    add(" ", Op::Blank, ' ', 0);
    return items;
}

void CHmiScreenModel::BuildLists(const HmiListTexts& texts) {
    for (int l = 0; l < kListCount; ++l)
        m_lists[l] = BuildList((HmiList)l, texts);
}

// The register list is rebuilt from the current m_nRegister with empty texts, since applying an
// item uses only its op, letter, number, marker and selector. An unknown list or an item out of
// range is ignored.
void CHmiScreenModel::ChooseListItem(HmiList list, int nItem) {
    if (list == kListRegister) {
        // The register's number comes from list 1289: the items follow it.
        m_lists[list] = BuildList(list, HmiListTexts{});
        if (m_nRegister < 1)
            nItem = 3; // no register chosen: the blank item
    }
    if (list < 0 || list >= kListCount || nItem < 0 || nItem >= (int)m_lists[list].size())
        return;
    Apply(m_lists[list][(size_t)nItem]);
}

// ---------------------------------------------------------------------------------------------------------------
// Inserting fields

void CHmiScreenModel::Apply(const HmiInsertItem& item) {
    // Blank clears the row's field and the cursor's row, then moves to the next row.
    switch (item.op) {
        case HmiInsertItem::WholeRow:
            InsertWholeRow(item);
            break;
        case HmiInsertItem::InRow:
            InsertInRow(item);
            break;
        case HmiInsertItem::Clock:
            InsertClock(item);
            break;
        case HmiInsertItem::Blank:
            m_bModified = 1;
            ClearRowField(1);
            BlankRow(m_nCursor / kHmiColumns);
            NextRow();
            break;
    }
}

namespace {

// Whole-row fields with a selector (bytes 4-5 " n"); the others keep bytes 4-15 blank.
bool HasSelector(char letter) {
    return letter == 'T' || letter == 'C' || letter == 'R' || letter == 'G' || letter == 'D' || letter == 'O';
}

// Row layout: marker, letter, two hex digits of the low byte, then the selector at byte 5 for
// letters that have one; the rest are spaces. For example, n = 10 gives "0A".
void WriteWholeRow(BYTE* row, BYTE marker, char letter, int n, char selector) {
    std::memset(row, 0x20, kHmiColumns);
    char digits[3];
    std::snprintf(digits, sizeof digits, "%.2X", n & 0xFF);
    row[0] = marker;
    row[1] = (BYTE)letter;
    row[2] = (BYTE)digits[0];
    row[3] = (BYTE)digits[1];
    if (HasSelector(letter))
        row[5] = (BYTE)selector;
}

} // namespace

// The selector character is turned back into a number for the preview: '3' gives selector 3.
void CHmiScreenModel::InsertWholeRow(const HmiInsertItem& item) {
    m_bModified = 1;
    ClearRowField(1);
    const int row = m_nCursor / kHmiColumns;
    BlankRow(row);
    WriteWholeRow(Cells() + row * kHmiColumns, item.marker, item.letter, item.number, item.selector);
    RenderFieldGlyphs(item.marker, item.letter, item.number, LadHexCharValue(item.selector),
                      row * kHmiColumns);
    NextRow();
}

// A clock takes three rows, so it starts only in row 0 or 1. Rows row..row+2 get selectors
// '1'-'3'.
void CHmiScreenModel::InsertClock(const HmiInsertItem& item) {
    const int row = m_nCursor / kHmiColumns;
    if (row > 1)
        return;
    m_bModified = 1;
    ClearRowField(3);
    for (int k = 0; k < 3; ++k) {
        BlankRow(row + k);
        WriteWholeRow(Cells() + (row + k) * kHmiColumns, kHmiValueRow, 'R', item.number, char('1' + k));
    }
    // One render from the first row draws all three rows, since whole-row rendering may write into
    // the rows below.
    RenderFieldGlyphs(kHmiValueRow, 'R', item.number, 1, row * kHmiColumns);
    // After the block, row 0 leads to cell 48 (row 3) and row 1 wraps to 0.
    m_nCursor = row + 3 > 3 ? 0 : (row + 3) * kHmiColumns;
}

// Per letter: span is the cells the field claims, latest is the last start column, width is the
// cells cleared in a free row, and tail is the count of '#' bytes. Letters without a case (I, M,
// X, Z) keep span 4, latest 12, width 3 and no tail.
void CHmiScreenModel::InsertInRow(const HmiInsertItem& item) {
    const char letter = item.letter;
    const bool bCounter8 = letter == 'C' && CounterMode(item.number) == 8;
    int span = 4, latest = 12, width = 3, tail = 0;
    switch (letter) {
        case 'T':
            span = 5, latest = 11, width = 5, tail = 1;
            break;
        case 'C':
            span = bCounter8 ? 4 : 6, latest = bCounter8 ? 12 : 10, width = bCounter8 ? 4 : 6,
            tail = bCounter8 ? 0 : 2;
            break;
        case 'D':
            span = 6, latest = 10, width = 5, tail = 2;
            break;
        case 'O':
            span = 6, latest = 10, width = 5, tail = 1;
            break;
        case 'A':
            span = 5, latest = 11, width = 6, tail = 1;
            break;
        case 'W':
            span = 7, latest = 9, width = 7, tail = 1;
            break;
        default:
            break;
    }
    const int col = m_nCursor % kHmiColumns;
    // If the field does not fit, for example a timer at column 12 (latest 11), the cursor moves to
    // the next row. A counter leaves the cursor where it is.
    if (col > latest) {
        if (letter != 'C')
            NextRow();
        return;
    }
    m_bModified = 1;
    const int rowStart = m_nCursor - col;
    // An in-row field replaces a whole-row field in the cursor's row; in a free row only the
    // affected fields and pairs go.
    if (IsWholeRow(Cells()[rowStart]))
        ClearRowField(1);
    else
        PrepareInRowField(width);
    BYTE* cells = Cells();
    // A two-cell glyph the field's span would cut goes whole.
    for (int k = 0; k < span && col + k < 15; ++k)
        if (cells[m_nCursor + k] == kHmiBuiltinGlyph || cells[m_nCursor + k] == kHmiUserGlyph)
            BlankCells(m_nCursor + k, 2);
    // For timer 0x0A at column 2, cells 2-6 become marker, 'T', '0', 'A', '#'.
    char digits[3];
    std::snprintf(digits, sizeof digits, "%.2X", item.number & 0xFF);
    cells[m_nCursor] = kHmiInRow;
    cells[m_nCursor + 1] = (BYTE)letter;
    cells[m_nCursor + 2] = (BYTE)digits[0];
    cells[m_nCursor + 3] = (BYTE)digits[1];
    // The field's bytes end with its '#' tail; the cells of its span after them keep their codes (the LCD
    // shows the field over them, and clearing the field blanks its whole span).
    for (int k = 0; k < tail; ++k)
        cells[m_nCursor + 4 + k] = '#';
    RenderFieldGlyphs(kHmiInRow, letter, item.number, 0, m_nCursor);
    // Advance wraps to cell 0 when the field ends the screen.
    Advance(span);
}

// ---------------------------------------------------------------------------------------------------------------
// Previews

int CHmiScreenModel::FormatSetValueGlyphs(char letter, int n, int nSelector, int out[16]) const {
    // Fills out[16] with the preview glyphs of a field's set value and returns how many cells that
    // value takes; without a program it returns 0.
    if (m_pProgram == nullptr)
        return 0;
    const CLadProgram& p = *m_pProgram;
    char text[32] = "";
    int cells = 0;
    auto entry = [&](const BYTE* table, int bytes, int k) { return TableByte(table, bytes, n, k); };
    // Prints each nibble as a decimal number: 0x12 gives "12", but 0x1A gives "110".
    auto digits = [&](std::initializer_list<int> bytes) {
        int at = 0;
        for (int b : bytes) {
            // Each nibble as a decimal number: one above 9 prints two characters and the value moves on
            // by one cell; the cells show the text's first characters.
            at += std::snprintf(text + at, sizeof text - (size_t)at, "%d%d", (b >> 4) & 15, b & 15);
        }
    };
    // A reference byte above 159: the operand it names.
    auto reference = [&](int r, int kindByte, int numberByte) {
        // Reference byte 160 uses the kind byte's format (1-8) with the number byte. Otherwise the
        // high nibble A-F picks the format and the low nibble is the number: 0xB3 gives " T03".
        if (r == 160) {
            if (kindByte >= 1 && kindByte <= 8)
                std::snprintf(text, sizeof text, kKindByteFormats[kindByte], numberByte);
        } else {
            static const char* const kNibble[6] = {" A%.2X", " T%.2X",  " C%.2X",
                                                   " V%.2X", " T1%.1X", " C1%.1X"};
            const int hi = r >> 4;
            if (hi >= 0xA && hi <= 0xF)
                std::snprintf(text, sizeof text, kNibble[hi - 0xA], r & 15);
        }
    };
    // Codes 0-11 index kOperandFormats; any other code leaves the text empty.
    auto operand = [&](int code, int number) {
        if (code >= 0 && code < 12)
            std::snprintf(text, sizeof text, kOperandFormats[code], number);
    };
    switch (letter) {
        case 'T': {
            cells = 4;
            // Byte 2 at most 159 means literal digits in bytes 2-3; above that it is a reference,
            // with bytes 3 and 6.
            const int b2 = entry(p.m_tblT, kSmallTableBytes, 2);
            if (b2 <= 159)
                digits({b2, entry(p.m_tblT, kSmallTableBytes, 3)});
            else
                reference(b2, entry(p.m_tblT, kSmallTableBytes, 3), entry(p.m_tblT, kSmallTableBytes, 6));
            break;
        }
        case 'C': {
            const int mode = entry(p.m_tblC, kSmallTableBytes, 1) >> 4;
            auto e = [&](int k) { return entry(p.m_tblC, kSmallTableBytes, k); };
            // Below mode 8, bytes 2, 3 and 8 give six cells. Mode 8 uses bytes 8-9 for selector 1
            // (four cells, with the extra byte stored at kCounterExtraBase + n), bytes 2, 3 and 6
            // for selector 2, and bytes 4, 5 and 7 for selector 3.
            if (mode < 8) {
                cells = 6;
                if (e(2) <= 159)
                    digits({e(2), e(3), e(8)});
                else
                    reference(e(2), e(3), e(8));
            } else if (nSelector == 1) {
                cells = 4;
                const int extra = n >= 1 && n <= kHmiListMax ? p.m_tblC[kCounterExtraBase + n] : 0;
                if (e(8) <= 159)
                    digits({e(8), e(9)});
                else
                    reference(e(8), e(9), extra);
            } else {
                cells = 6;
                const int v = nSelector == 2 ? 2 : 4, k = nSelector == 2 ? 3 : 5, m = nSelector == 2 ? 6 : 7;
                if (e(v) <= 159)
                    digits({e(v), e(k), e(m)});
                else
                    reference(e(v), e(k), e(m));
            }
            break;
        }
        case 'G': {
            cells = 4;
            auto e = [&](int k) { return entry(p.m_tblG, kSmallTableBytes, k); };
            if (nSelector == 3) {
                if (e(2) <= 159)
                    digits({e(2), e(3)});
                else
                    reference(e(2), e(3), e(8));
            } else {
                // Selector 1 reads code byte 6 and value byte 4, and selector 2 reads bytes 7 and
                // 5. Codes 242-253 name operands 0-11; other codes above 159 leave the text empty.
                const int code = e(nSelector == 1 ? 6 : 7), value = e(nSelector == 1 ? 4 : 5);
                if (code <= 159)
                    digits({code, value});
                else if (code >= 242 && code <= 253)
                    operand(code - 242, value);
            }
            break;
        }
        case 'D': {
            cells = 6;
            if (n < 1 || n > 240)
                break;
            auto e = [&](int k) { return entry(p.m_tblDR, kDrTableBytes, k); };
            const int b1 = e(1);
            // A low nibble of 0 with byte 1 in 0x20-0xD0 names an operand (high nibble minus 2).
            // Otherwise the value is the low nibble times 10000 plus BCD bytes 2-3. High nibble 1
            // makes it negative: 0x11, 0x23, 0x45 print "-12345", and a positive value prints "
            // 12345", both six characters.
            if ((b1 & 15) == 0 && b1 >= 0x20 && b1 <= 0xD0) {
                operand((b1 >> 4) - 2, e(2));
            } else {
                const int v = (b1 & 15) * 10000 + HmiBcd(e(2)) * 100 + HmiBcd(e(3));
                std::snprintf(text, sizeof text, (b1 >> 4) == 1 ? "%.5d" : " %.5d", (b1 >> 4) == 1 ? -v : v);
            }
            break;
        }
        case 'O': {
            cells = 6;
            if (n < 1 || n > 4)
                break;
            const BYTE* rec = p.m_tblAQ + 1 + kEntryBytes * (n - 1);
            const int b0 = rec[0];
            // A current output reads four times the stored value. For example, 0x01, 0x23, 0x45
            // give 12345, which becomes 49380 and shows "4938" followed by "mA". A voltage output
            // shows 'V' and a blank.
            const bool bCurrent = p.IsCurrentOutput(n);
            if ((b0 & 15) == 0 && b0 >= 0x20 && b0 <= 0xD0) {
                operand((b0 >> 4) - 2, rec[1]);
            } else {
                int v = (b0 & 15) * 10000 + HmiBcd(rec[1]) * 100 + HmiBcd(rec[2]);
                if (bCurrent)
                    v *= 4;
                std::snprintf(text, sizeof text, "%.4d", v); // its first four characters are shown
            }
            for (int k = 0; k < 16; ++k)
                out[k] = kHmiGlyphBlank;
            for (int k = 0; k < 4 && text[k]; ++k)
                out[k] = LadGlyphFromChar(text[k]);
            out[4] = bCurrent ? LadGlyphFromChar('m') : LadGlyphFromChar('V');
            out[5] = bCurrent ? LadGlyphFromChar('A') : kHmiGlyphBlank;
            return cells;
        }
        case 'R': {
            // Modes 1-2 show two day names from bytes 2-3 and four BCD pairs from bytes 4-7 (12
            // cells). Mode 3 shows six BCD pairs from bytes 2-7. Mode 4 shows the day from byte 3
            // and bytes 4, 5 and 7 (8 cells). Any other mode gives 0 cells.
            const int mode = entry(p.m_tblR, kSmallTableBytes, 1) >> 4;
            auto e = [&](int k) { return entry(p.m_tblR, kSmallTableBytes, k); };
            auto two = [&](int at, int v) {
                // Writes the tens and units of v as digit glyphs: 47 gives 4 then 7.
                out[at] = kHmiGlyphDigit0 + (v / 10) % 10;
                out[at + 1] = kHmiGlyphDigit0 + v % 10;
            };
            auto day = [&](int at, int b) {
                // The day byte is taken modulo 7, so 8 shows "Mo".
                out[at] = LadGlyphFromChar(kDayNames[b % 7][0]);
                out[at + 1] = LadGlyphFromChar(kDayNames[b % 7][1]);
            };
            for (int k = 0; k < 16; ++k)
                out[k] = kHmiGlyphBlank;
            if (mode == 1 || mode == 2) {
                day(0, e(2));
                day(2, e(3));
                for (int k = 0; k < 4; ++k)
                    two(4 + 2 * k, HmiBcd(e(4 + k)));
                return 12;
            }
            if (mode == 3) {
                for (int k = 0; k < 6; ++k)
                    two(2 * k, HmiBcd(e(2 + k)));
                return 12;
            }
            if (mode == 4) {
                day(0, e(3));
                two(2, HmiBcd(e(4)));
                two(4, HmiBcd(e(5)));
                two(6, HmiBcd(e(7)));
                return 8;
            }
            return 0;
        }
        default:
            return 0;
    }
    // Shared ending: blanks the rest and maps up to cells characters, stopping at the text's end.
    for (int k = 0; k < 16; ++k)
        out[k] = kHmiGlyphBlank;
    for (int k = 0; k < cells && text[k]; ++k)
        out[k] = LadGlyphFromChar(text[k]);
    return cells;
}

// c is the field's first cell. In-row fields get placeholders; placeholder rows get a separator
// and a layout of placeholders; value rows get a separator and the set value's preview from
// FormatSetValueGlyphs.
void CHmiScreenModel::RenderFieldGlyphs(BYTE marker, char letter, int n, int nSelector, int c) {
    int* g = Glyphs();
    const int rowEnd = c / kHmiColumns * kHmiColumns + kHmiColumns;
    // In-row fields stay in their row; whole-row fields may span the rows below (the clock field).
    const int limit = marker == kHmiInRow ? rowEnd : kHmiCells;
    // Writes outside 0..limit are dropped, so nothing spills past the row or the screen.
    auto put = [&](int cell, int glyph) {
        if (cell >= 0 && cell < limit)
            g[cell] = glyph;
    };
    auto putText = [&](int cell, const char* text) {
        for (int k = 0; text[k]; ++k)
            put(cell + k, LadGlyphFromChar(text[k]));
    };
    char hex[3];
    std::snprintf(hex, sizeof hex, "%.2X", n & 0xFF);
    // A one-letter name such as T0A fills c+1..c+3. D, O and W show two-letter names (DR0A, AQ0A,
    // AT0A) that fill c+1..c+4, so what follows starts one cell later.
    int next = c + 4; // the cell after the name
    put(c + 1, LadGlyphFromChar(letter));
    if (letter == 'D' || letter == 'O' || letter == 'W') {
        putText(c + 1, letter == 'D' ? "DR" : letter == 'O' ? "AQ" : "AT");
        putText(c + 3, hex);
        next = c + 5;
    } else {
        putText(c + 2, hex);
    }
    // The low nibble of the timer entry's byte 1 is read for every field but used only for timers.
    // A null program passes size 0, so TableByte returns 0.
    const int timerBase =
        TableByte(m_pProgram ? m_pProgram->m_tblT : nullptr, m_pProgram ? kSmallTableBytes : 0, n, 1) & 15;
    const int counterMode = letter == 'C' ? TableCounterMode(n) : -1;
    // An in-row field shows a placeholder in its marker cell and extra placeholders after its
    // name: a timer at c gets c, then T0A, then c+4.
    if (marker == kHmiInRow) {
        put(c, kP);
        int extra = 0;
        switch (letter) {
            case 'T':
            case 'A':
            case 'D':
            case 'O':
                extra = 1;
                break;
            case 'C':
                extra = counterMode == 8 ? 0 : 2;
                break;
            case 'W':
                extra = 2;
                break;
            default:
                break;
        }
        for (int k = 0; k < extra; ++k)
            put(next + k, kP);
        return;
    }
    put(next, kS);
    int at = next + 1;
    auto seq = [&](std::initializer_list<int> glyphs) {
        for (int x : glyphs)
            put(at++, x);
    };
    const bool bOutputCurrent = letter == 'O' && m_pProgram && m_pProgram->IsCurrentOutput(n);
    if (marker == kHmiPlaceholderRow) {
        switch (letter) {
            case 'T':
                // Time base 1 shows two digits, a point and two digits; base 2 shows three digits,
                // a point and one digit; bases 3 and 4 show four digits and a blank. Base 4 reads
                // "Min" and the others "Sec". Any other base stops after the separator.
                if (timerBase == 1)
                    seq({kP, kP, kHmiGlyphPoint, kP, kP});
                else if (timerBase == 2)
                    seq({kP, kP, kP, kHmiGlyphPoint, kP});
                else if (timerBase == 3 || timerBase == 4)
                    seq({kP, kP, kP, kP, kHmiGlyphBlank});
                else
                    break;
                putText(at, timerBase == 4 ? "Min" : "Sec");
                break;
            case 'C':
            case 'D':
                seq({kP, kP, kP, kP, kP, kP});
                break;
            case 'R': {
                const int mode = TableByte(m_pProgram ? m_pProgram->m_tblR : nullptr,
                                           m_pProgram ? kSmallTableBytes : 0, n, 1) >>
                                 4;
                // Clock mode 3 uses points as separators; other modes use a blank, then a colon.
                const int x = mode == 3 ? kHmiGlyphPoint : kHmiGlyphBlank;
                const int y = mode == 3 ? kHmiGlyphPoint : kHmiGlyphColon;
                seq({kP, kP, x, kP, kP, y, kP, kP});
                break;
            }
            case 'A':
                seq({kP, kP, kHmiGlyphPoint, kP, kP, LadGlyphFromChar('V')});
                break;
            case 'I':
            case 'M':
            case 'X':
            case 'Z':
                seq({kP, kP, kP});
                break;
            case 'O':
                seq({kP, kP, kHmiGlyphPoint, kP, kP});
                putText(at, bOutputCurrent ? "mA" : "V ");
                break;
            case 'W':
                seq({kP, kP, kP, kP, kP, kHmiGlyphPoint, kP});
                put(at++, CharToGlyph(0xDF)); // the degree sign
                put(at++, LadGlyphFromChar('C'));
                break;
            default:
                break;
        }
        return;
    }
    // 0xF0: the set value.
    int v[16];
    // A clock goes on even with 0 cells, because its rows 2-3 still need their name cells blanked.
    const int count = FormatSetValueGlyphs(letter, n, nSelector, v);
    if (count == 0 && letter != 'R')
        return;
    if (m_pProgram == nullptr)
        return;
    // Digit glyphs are 295-304 under LadGlyphFromChar and 'A' is 312, so a reference starting with
    // a blank or a letter gets no decimal point.
    const bool bDigits = v[0] <= 311 && v[0] != kHmiGlyphBlank;
    // With nBefore 2, the glyphs "1234" show as 12.34; nBefore 4 never matches, so no point is
    // placed.
    auto pointed = [&](int nBefore) {
        // V0-V3 with a decimal point after nBefore digits, or the four characters of a reference.
        for (int k = 0; k < 4; ++k) {
            if (bDigits && k == nBefore)
                put(at++, kHmiGlyphPoint);
            put(at++, v[k]);
        }
    };
    switch (letter) {
        case 'T':
            if (timerBase == 1)
                pointed(2);
            else if (timerBase == 2)
                pointed(3);
            else if (timerBase == 3 || timerBase == 4) {
                pointed(4);
                put(at++, kHmiGlyphBlank);
            } else
                break;
            putText(at, timerBase == 4 ? "Min" : "Sec");
            break;
        case 'C': {
            // Mode 9 and above show nothing. Mode 8 selector 1 shows four glyphs with a point
            // after two; every other case shows six glyphs. Mode 8 then adds one fixed glyph
            // chosen by the selector.
            const int mode = TableByte(m_pProgram->m_tblC, kSmallTableBytes, n, 1) >> 4;
            if (mode >= 9)
                break;
            if (mode == 8 && nSelector == 1) {
                pointed(2);
            } else {
                for (int k = 0; k < 6; ++k)
                    put(at++, v[k]);
                if (mode == 8)
                    put(at++, nSelector == 2 ? 496 : 497);
            }
            break;
        }
        // For c = 0, the separator is at 4 and the value at 5-9, so 'V' lands at c+10. Selectors 1
        // and 2 add a fixed glyph at c+12.
        case 'G':
            pointed(2);
            put(c + 10, LadGlyphFromChar('V'));
            if (nSelector == 1 || nSelector == 2)
                put(c + 12, nSelector == 1 ? 367 : 368);
            break;
        case 'D':
            for (int k = 0; k < 6; ++k)
                put(at++, v[k]);
            break;
        case 'O':
            pointed(2);
            // With the name ending at c+4, the value fills c+6..c+10, and the unit from v[4], v[5]
            // follows at c+11..c+12.
            put(c + 11, v[4]);
            put(c + 12, v[5]);
            break;
        case 'R': {
            const int mode = TableByte(m_pProgram ? m_pProgram->m_tblR : nullptr,
                                       m_pProgram ? kSmallTableBytes : 0, n, 1) >>
                             4;
            // The clock's second and third rows hide their repeated name.
            if (nSelector == 2 || nSelector == 3)
                for (int k = 1; k <= 3; ++k)
                    put(c + k, kHmiGlyphBlank);
            // Modes 1-3 lay the three rows out at c+5, c+21 and c+37, one row apart, with "On" and
            // "Off" labels at c+26 and c+42. Mode 4 fills only some of those cells.
            if (mode >= 1 && mode <= 3) {
                const int y = mode == 3 ? kHmiGlyphPoint : kHmiGlyphColon;
                const int row1[5] = {v[0], v[1], kHmiGlyphDash, v[2], v[3]};
                const int row2[5] = {v[4], v[5], y, v[6], v[7]};
                const int row3[5] = {v[8], v[9], y, v[10], v[11]};
                for (int k = 0; k < 5; ++k) {
                    put(c + 5 + k, row1[k]);
                    put(c + 21 + k, row2[k]);
                    put(c + 37 + k, row3[k]);
                }
                putText(c + 26, "On");
                putText(c + 42, "Off");
            } else if (mode == 4) {
                put(c + 8, v[0]);
                put(c + 9, v[1]);
                const int row2[5] = {v[2], v[3], kHmiGlyphColon, v[4], v[5]};
                for (int k = 0; k < 5; ++k)
                    put(c + 21 + k, row2[k]);
                put(c + 39, kHmiGlyphColon);
                put(c + 40, v[6]);
                put(c + 41, v[7]);
            }
            break;
        }
        default:
            break;
    }
}

// The current screen is switched to each screen in turn, since the helpers act on it, and restored
// at the end.
void CHmiScreenModel::RebuildGlyphs() {
    const int current = m_nScreen;
    for (int s = 0; s < kHmiScreens; ++s) {
        m_nScreen = s;
        const BYTE* cells = m_char[s];
        int* glyphs = m_glyph[s];
        for (int r = 0; r < 4; ++r) {
            const int c0 = r * kHmiColumns;
            const BYTE first = cells[c0];
            // A whole row is redrawn from its stored marker, number and selector. A value row 'R'
            // with selector 1 heads a clock: its two following rows are blanked, drawn by the same
            // render, and then skipped.
            if (IsWholeRow(first)) {
                for (int k = 0; k < kHmiColumns; ++k)
                    glyphs[c0 + k] = kHmiGlyphBlank;
                const int n =
                    LadHexCharValue((char)cells[c0 + 2]) * 16 + LadHexCharValue((char)cells[c0 + 3]);
                const int sel = LadHexCharValue((char)cells[c0 + 5]);
                const bool bClock = first == kHmiValueRow && cells[c0 + 1] == 'R' && sel == 1;
                if (bClock)
                    for (int k = kHmiColumns; k < 3 * kHmiColumns && c0 + k < kHmiCells; ++k)
                        glyphs[c0 + k] = kHmiGlyphBlank;
                RenderFieldGlyphs(first, (char)cells[c0 + 1], n, sel, c0);
                if (bClock)
                    r += 2;
                continue;
            }
            int k = 0;
            // Text-row glyphs come from the palette here, so codes 0x7B-0x7F may differ from what
            // WriteTextRow showed.
            if (first == kHmiTextRow) {
                glyphs[c0] = kHmiGlyphBlank;
                k = 1;
                for (; k < kHmiColumns; ++k)
                    glyphs[c0 + k] = CharToGlyph(cells[c0 + k]);
                continue;
            }
            while (k < kHmiColumns) {
                const int c = c0 + k;
                const BYTE code = cells[c];
                const int span = InRowSpan(s, c);
                // The field's cells first take their own character glyphs, then the field overlay
                // is drawn on top and the walk jumps past the span.
                if (span > 0) {
                    for (int j = 0; j < span; ++j)
                        glyphs[c + j] = CharToGlyph(cells[c + j]);
                    const int n =
                        LadHexCharValue((char)cells[c + 2]) * 16 + LadHexCharValue((char)cells[c + 3]);
                    RenderFieldGlyphs(kHmiInRow, (char)cells[c + 1], n, 0, c);
                    k += span;
                } else if ((code == kHmiBuiltinGlyph || code == kHmiUserGlyph) && k < 15) {
                    glyphs[c] = code == kHmiBuiltinGlyph ? kHmiGlyphBuiltinPair : kHmiGlyphUserPair;
                    glyphs[c + 1] =
                        code == kHmiBuiltinGlyph ? BuiltinPattern(cells[c + 1]) : cells[c + 1] - 5;
                    k += 2;
                } else {
                    glyphs[c] = CharToGlyph(code);
                    ++k;
                }
            }
        }
    }
    m_nScreen = current;
}

} // namespace lad
