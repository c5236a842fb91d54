// The HMI/Text editor's model: block list, field choices, editing operations and field row writers.
#include "fbd/view/hmi/HmiEditModel.h"

#include "fbd/program/ModelTypeRec.h"
#include "fbd/program/OperandPool.h"
#include "fbd/program/ProgramData.h"
#include "fbd/blocks/BlockKinds.h"
#include "fbd/blocks/Blocks.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace fbd {

namespace {

constexpr int kRows = 4;

int RowOf(int nCell) {
    return nCell / kScreenColumns;
}
int ColumnOf(int nCell) {
    return nCell % kScreenColumns;
}

int TimerCaption(int nMode) {
    static const UINT ids[] = {61566, 61447, 61448, 61449, 61450, 61451, 61452, 62324};
    return nMode >= 0 && nMode < 8 ? (int)ids[nMode] : 0;
}
int CounterCaption(int nMode) {
    static const UINT ids[] = {61453, 61454, 61455, 61456, 62100, 62101, 61553, 61552, 62324};
    return nMode >= 0 && nMode < 9 ? (int)ids[nMode] : 0;
}
int RtcCaption(int nMode) {
    static const UINT ids[] = {61999, 61458, 62001, 62317, 62325};
    return nMode >= 0 && nMode < 5 ? (int)ids[nMode] : 0;
}
int CompareCaption(int nMode) {
    static const UINT ids[] = {61459, 61460, 61461, 61462, 61463, 61464, 61465, 62358};
    return nMode >= 0 && nMode < 8 ? (int)ids[nMode] : 0;
}

int ModeOf(const CItemBase& b) {
    switch (static_cast<BlockType>(b.m_nType)) {
        case BlockType::Timer:
            return static_cast<const CTimer&>(b).m_nMode;
        case BlockType::Counter:
            return static_cast<const CCounter&>(b).m_nMode;
        case BlockType::Rtc:
            return static_cast<const CRTC&>(b).m_nMode;
        case BlockType::Comparator:
            return static_cast<const CAnalogCompare&>(b).m_nMode;
        default:
            return -1;
    }
}

int HexGlyph(int v) {
    return CharToGlyph(HexDigitChar(v));
}

// The number of an AT or AQ: the last character of its symbol, a decimal digit.
int SymbolDigit(const CItemBase& block) {
    const CString& s = block.m_strSymbol;
    const int n = s.GetLength();
    return n > 0 && s[n - 1] >= '0' && s[n - 1] <= '9' ? s[n - 1] - '0' : 0;
}

} // namespace

CHmiEditModel::CHmiEditModel(const HmiProgramAccess& access) : m_access(access) {
    m_screens.assign(kHmiScreenCount, HmiEditScreen());
}

// ---------------------------------------------------------------------------------------------------------------
// Block list

int CHmiEditModel::FindBlockByName(const CString& strName) const {
    if (m_access.pBlocks == nullptr)
        return -1;
    const auto& blocks = m_access.pBlocks->m_blocks;
    for (int b = 0; b < (int)blocks.size(); ++b)
        if (blocks[(size_t)b] != nullptr && blocks[(size_t)b]->m_strSymbol == strName)
            return b;
    return -1;
}

const CItemBase* CHmiEditModel::BlockOfItem(int nItem) const {
    if (nItem < 0 || nItem >= (int)m_blockIndexes.size() || m_access.pBlocks == nullptr)
        return nullptr;
    const int b = m_blockIndexes[(size_t)nItem];
    if (b < 0 || b >= (int)m_access.pBlocks->m_blocks.size())
        return nullptr;
    return m_access.pBlocks->m_blocks[(size_t)b];
}

void CHmiEditModel::CollectDisplayableBlocks() {
    auto take = [&](const CString& name, bool bFunctionBlock) {
        const int b = FindBlockByName(name);
        if (b < 0)
            return;
        if (bFunctionBlock) {
            const int t = m_access.pBlocks->m_blocks[(size_t)b]->m_nType;
            if (t != 20 && t != 21 && t != 22 && t != 23 && t != 39)
                return;
        }
        m_blockIndexes.push_back(b);
    };
    CString name;
    const CModelTypeRec* m = m_access.pModel;
    // Inputs and X inputs have one-digit names up to F, Z keys up to 4.
    const int nInputs = m ? std::min(m->m_nInput, 15) : 0;
    const int nX = m ? std::min(m->m_nX, 15) : 0;
    const int nZ = m ? std::min(m->m_nZ, 4) : 0;
    // The inputs are looked up by their terminals' names in the model's pool as well: an 8-input model with
    // analog inputs calls its seventh and eighth I09 and I0A, which "I07" and "I08" never find.
    const std::optional<COperandPool> pool = m ? std::optional<COperandPool>(std::in_place, *m) : std::nullopt;
    for (int i = 1; i <= nInputs; ++i) {
        name.Format("I0%X", i), take(name, false);
        if (pool && pool->Name(OperandKind::Input, i - 1) != name)
            take(pool->Name(OperandKind::Input, i - 1), false);
    }
    for (int i = 1; i <= nX; ++i)
        name.Format("X0%X", i), take(name, false);
    for (int i = 1; i <= nZ; ++i)
        name.Format("Z0%d", i), take(name, false);
    for (int i = 1; m && i <= m->m_nMarker; ++i)
        name.Format("M%.2X", i), take(name, false);
    for (int i = 1; m && i <= m->m_nNMarker; ++i)
        name.Format("N%.2X", i), take(name, false);
    for (int i = 1; i < m_access.nBlockNumberLimit; ++i)
        name.Format("B%03d", i), take(name, true);
    for (int i = 1; m && i <= m->m_nAQ; ++i)
        name.Format("AQ%.2X", i), take(name, false);
    for (int i = 1; m && i <= m->m_nAT; ++i)
        name.Format("AT%.2X", i), take(name, false);
}

void CHmiEditModel::FillBlockItems() {
    m_blockItems.clear();
    for (int b : m_blockIndexes) {
        const CItemBase& block = *m_access.pBlocks->m_blocks[(size_t)b];
        HmiEditScreen item;
        item.m_nType = block.m_nType;
        const int mode = ModeOf(block);
        item.m_nModePlus1 = mode >= 0 ? mode + 1 : 0;
        m_blockItems.push_back(item);
    }
}

CString CHmiEditModel::BlockItemText(int nItem) const {
    const CItemBase* p = BlockOfItem(nItem);
    if (p == nullptr)
        return CString();
    int caption = 0;
    switch (static_cast<BlockType>(p->m_nType)) {
        case BlockType::Timer:
            caption = TimerCaption(ModeOf(*p));
            break;
        case BlockType::Counter:
            caption = CounterCaption(ModeOf(*p));
            break;
        case BlockType::Rtc:
            caption = RtcCaption(ModeOf(*p));
            break;
        case BlockType::Comparator:
            caption = CompareCaption(ModeOf(*p));
            break;
        default:
            return p->m_strSymbol;
    }
    return p->m_strSymbol + " " + (caption ? ResourceText((UINT)caption) : CString());
}

int CHmiEditModel::BlockItemImage(int nItem) const {
    const CItemBase* p = BlockOfItem(nItem);
    if (p == nullptr)
        return 0;
    const int mode = ModeOf(*p);
    switch (static_cast<BlockType>(p->m_nType)) {
        case BlockType::Input:
            return 9;
        case BlockType::XInput:
            return 17;
        case BlockType::Marker:
            return 13;
        case BlockType::NMarker:
            return 14;
        case BlockType::Z:
            return 31;
        case BlockType::Timer:
            return mode == 1 || mode == 2 || mode == 5 ? 1 : 0;
        case BlockType::Counter:
            return mode == 7 || mode == 8 ? 3 : 2;
        case BlockType::Rtc:
            return 4;
        case BlockType::Comparator:
            return mode >= 0 && mode <= 2 ? 6 : 5;
        case BlockType::TempInput:
            return 39;
        case BlockType::AnalogOutput:
            return 40;
        case BlockType::DataRegister:
            return 38;
        default:
            return 0;
    }
}

std::vector<CString> CHmiEditModel::FieldChoices(int nItem) const {
    std::vector<CString> c;
    const CItemBase* p = BlockOfItem(nItem);
    if (p == nullptr)
        return c;
    const CString unit = ResourceText(62302);
    auto add = [&](UINT id, bool bUnit = false) { c.push_back(ResourceText(id) + (bUnit ? unit : CString())); };
    const int m = ModeOf(*p) + 1;
    switch (static_cast<BlockType>(p->m_nType)) {
        case BlockType::Input:
        case BlockType::XInput:
        case BlockType::Marker:
        case BlockType::NMarker:
        case BlockType::Z: {
            const UINT id = IsType(p->m_nType, BlockType::Input)     ? 62227
                            : IsType(p->m_nType, BlockType::XInput)  ? 62228
                            : IsType(p->m_nType, BlockType::Marker)  ? 62230
                            : IsType(p->m_nType, BlockType::NMarker) ? 62229
                                                                     : 62259;
            add(id);
            add(id, true);
            break;
        }
        case BlockType::Timer:
            if (m >= 1 && m <= 6) {
                add(62209);
                add(m <= 2 ? 62220 : m <= 4 ? 62221 : 62222);
                add(62254);
            } else if (m == 7) {
                add(62224);
                add(62225);
                add(62307, true);
                add(62308, true);
                add(62255);
                add(62256);
            }
            break;
        case BlockType::Counter:
            if (m == 8) {
                add(62209);
                add(62212);
                add(62213);
                add(62214);
                add(62254);
            } else if (m != 9) {
                add(62209);
                add(62257);
                add(62254);
            }
            break;
        case BlockType::Rtc:
            if (m != 5) {
                add(62226);
                add(62209);
            }
            break;
        case BlockType::Comparator:
            break; // below
        case BlockType::TempInput:
            add(62209);
            add(62254);
            break;
        case BlockType::AnalogOutput:
        case BlockType::DataRegister:
            add(62209);
            add(62257);
            add(62254);
            break;
        default:
            break;
    }
    if (IsType(p->m_nType, BlockType::Comparator) && m != 6) {
        // "A1" .. "A8", then Ax, (Ay), Ref and "A1" .. "A8" with the unit.
        c.clear();
        CString a;
        for (int i = 1; i <= 8; ++i) {
            if (i <= 4) {
                c.push_back(ResourceText(62215 + (UINT)i - 1));
                continue;
            }
            a.Format("A%d", i);
            c.push_back(a);
        }
        c.push_back("Ax" + unit);
        if (m >= 1 && m <= 3)
            c.push_back("Ay" + unit);
        add(62219, true);
        for (int i = 1; i <= 8; ++i) {
            a.Format("A%d", i);
            c.push_back(a + unit);
        }
    }
    return c;
}

void CHmiEditModel::ListHmiBlocks() {
    m_hmiBlocks.clear();
    for (int n = 1; n <= kHmiScreenCount; ++n) {
        const int b = FindBlockByName(HmiBlockName(n));
        if (b >= 0)
            m_hmiBlocks.push_back(b);
    }
}

void CHmiEditModel::Open(const CharPalette& palette, const CString& strBrandWord, const BYTE* userGlyphs) {
    m_palette = palette;
    BuildTableCodes(m_tableCodes, strBrandWord);
    m_blockIndexes.clear();
    CollectDisplayableBlocks();
    FillBlockItems();
    m_screens.assign(kHmiScreenCount, HmiEditScreen());
    ListHmiBlocks();
    m_bSpecialScreen = 0;
    // Each screen opens as the front panel draws it without live values, from its codes and the blocks as
    // they stand: a preset, time base, linked source or unit shows as the program now holds it, and the
    // picture a block keeps (blank in a copy, stale after a block's change) is never read.
    for (size_t j = 0; j < m_hmiBlocks.size(); ++j) {
        const auto* h = dynamic_cast<const CHMI*>(m_access.pBlocks->m_blocks[(size_t)m_hmiBlocks[j]]);
        if (h == nullptr)
            continue;
        int glyphs[kScreenCells];
        std::fill(std::begin(glyphs), std::end(glyphs), kGlyphSpace);
        if (m_access.drawScreen)
            m_access.drawScreen(ScreenNumber((int)j), glyphs);
        m_screens[j] = LoadScreen(*h, glyphs);
    }
    if (userGlyphs != nullptr)
        std::memcpy(m_userGlyphs, userGlyphs, sizeof m_userGlyphs);
    m_nCurScreen = 0;
    m_nCursor = 0;
    m_bSpecialScreen = m_screens[0].m_codes[0] == kCodeSpecial;
    m_bModified = 0;
}

void CHmiEditModel::SelectScreen(int nScreen) {
    if (nScreen < 0 || nScreen >= (int)m_screens.size())
        return;
    m_nCurScreen = nScreen;
    m_nCursor = 0;
    m_bSpecialScreen = Cur().m_codes[0] == kCodeSpecial;
}

int CHmiEditModel::ScreenNumber(int nScreen) const {
    if (nScreen < 0 || nScreen >= (int)m_hmiBlocks.size())
        return 0;
    const CString& s = m_access.pBlocks->m_blocks[(size_t)m_hmiBlocks[(size_t)nScreen]]->m_strSymbol;
    const int n = s.GetLength();
    if (n < 2)
        return 0;
    return HmiHexValue(s[n - 2]) * 16 + HmiHexValue(s[n - 1]);
}

// ---------------------------------------------------------------------------------------------------------------
// Erasing

void CHmiEditModel::EraseCell(int nCell) {
    if (nCell < 0 || nCell >= kScreenCells)
        return;
    Cur().m_codes[nCell] = 0x20;
    Cur().m_glyphs[nCell] = kGlyphSpace;
}

void CHmiEditModel::BlankRow(int rowStart) {
    for (int k = 0; k < kScreenColumns; ++k)
        EraseCell(rowStart + k);
}

void CHmiEditModel::EraseField(int nCell, int nWidth) {
    // A field is erased within its own row, never into the next.
    const int end = std::min(nCell + nWidth, (RowOf(nCell) + 1) * kScreenColumns);
    for (int c = nCell; c < end; ++c)
        EraseCell(c);
}

void CHmiEditModel::EraseRowItem(int nMode) {
    HmiEditScreen& s = Cur();
    const int row = RowOf(m_nCursor) * kScreenColumns;
    auto eraseClockRows = [&] {
        for (int r = 0; r < kRows; ++r)
            if (s.m_codes[r * kScreenColumns] == kCodeSettingRow && s.m_codes[r * kScreenColumns + 1] == 'R')
                BlankRow(r * kScreenColumns);
    };
    const BYTE first = s.m_codes[row];
    if (first == kCodeSettingRow || first == kCodeValueRow) {
        if (first == kCodeSettingRow && s.m_codes[row + 1] == 'R')
            eraseClockRows();
        else
            BlankRow(row);
    } else if (first == kCodeSpecial) {
        BlankRow(row);
        m_bSpecialScreen = 0;
    }
    if (nMode == 3)
        eraseClockRows();
}

int CHmiEditModel::FieldWidthAt(int nCell) const {
    if (nCell + 1 >= kScreenCells)
        return 0;
    const HmiEditScreen& s = Cur();
    switch ((char)s.m_codes[nCell + 1]) {
        case 'A':
        case 'T':
            return 5;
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
        case 'C': {
            if (nCell + 3 >= kScreenCells)
                return 6;
            const int n = HmiHexValue((char)s.m_codes[nCell + 2]) * 16 + HmiHexValue((char)s.m_codes[nCell + 3]);
            return IsCompareCounter(n) ? 4 : 6;
        }
        default:
            return 0;
    }
}

bool CHmiEditModel::IsCompareCounter(int nCounter) const {
    for (size_t i = 0; i < m_blockItems.size(); ++i) {
        if (!IsType(m_blockItems[i].m_nType, BlockType::Counter))
            continue;
        const auto* c = dynamic_cast<const CCounter*>(BlockOfItem((int)i));
        if (c != nullptr && c->m_nCounterNo == nCounter)
            return c->m_nMode == 7;
    }
    return false;
}

void CHmiEditModel::FreeFieldCells(int n) {
    HmiEditScreen& s = Cur();
    const int c = m_nCursor, k = ColumnOf(c), row = RowOf(c) * kScreenColumns;
    auto wide = [&](int i) { return s.m_codes[i] == kCodeTableChar || s.m_codes[i] == kCodeUserChar; };
    if (k > 0 && wide(c - 1))
        EraseCell(c - 1), EraseCell(c);
    if (k + n - 1 < 15 && wide(c + n - 1))
        EraseCell(c + n - 1), EraseCell(c + n);
    EraseRowItem(1);
    // A field of a letter without a width here (none the editor writes) is left whole, never cut.
    for (int j = 0; j <= 13; ++j)
        if (s.m_codes[row + j] == kCodeField)
            EraseField(row + j, FieldWidthAt(row + j));
}

void CHmiEditModel::EraseFieldsAtCursor(int n) {
    HmiEditScreen& s = Cur();
    const int c = m_nCursor, row = RowOf(c) * kScreenColumns;
    // Six cells back: an AT field is seven cells wide, so a write into its last cell finds it too.
    for (int d = 0; d <= 6 && c - d >= row; ++d) {
        if (s.m_codes[c - d] != kCodeField)
            continue;
        if (d < FieldWidthAt(c - d))
            EraseField(c - d, FieldWidthAt(c - d));
        break;
    }
    for (int i = 0; i < n; ++i) {
        const int cell = c + i;
        if (cell >= row + kScreenColumns)
            break;
        if (s.m_codes[cell] == kCodeField)
            EraseField(cell, FieldWidthAt(cell));
    }
}

void CHmiEditModel::ClearWideCharsAtCursor() {
    HmiEditScreen& s = Cur();
    const int c = m_nCursor, k = ColumnOf(c);
    auto wide = [&](int i) {
        return i >= 0 && i < kScreenCells && (s.m_codes[i] == kCodeTableChar || s.m_codes[i] == kCodeUserChar);
    };
    if (wide(c))
        EraseCell(c), EraseCell(c + 1);
    if (k > 0 && wide(c - 1))
        EraseCell(c - 1), EraseCell(c);
    if (m_nPalette != 0 && k != 15 && wide(c + 1))
        EraseCell(c + 1), EraseCell(c + 2);
}

// ---------------------------------------------------------------------------------------------------------------
// Characters

bool CHmiEditModel::PutPaletteChar(int e) {
    HmiEditScreen& s = Cur();
    if (m_nPalette == 0) {
        // On a special screen cell 0 holds the marker: the cursor leaves it before anything is looked at, so a
        // refused key (a letter in row 0, or one without a palette entry) still ends one cell further on.
        if (m_bSpecialScreen) {
            if (m_nCursor == 0)
                m_nCursor = 1;
            if (m_nCursor < kScreenColumns && !(e >= 16 && e <= 25))
                return false;
        }
        if (e < 0 || e >= kPaletteEntries)
            return false;
        s.m_codes[m_nCursor] = m_palette.codes[e];
        s.m_glyphs[m_nCursor] = m_palette.glyphs[e];
        return true;
    }
    if (ColumnOf(m_nCursor) == 15)
        return false;
    const int c = m_nCursor;
    if (m_nPalette == 1) {
        if (e < 0 || e >= kTableEntries)
            return false;
        s.m_codes[c] = kCodeTableChar;
        s.m_glyphs[c] = kGlyphTableChar;
        s.m_codes[c + 1] = m_tableCodes[e];
        s.m_glyphs[c + 1] = TablePattern(e);
    } else {
        if (e < 0 || e >= kUserChars)
            return false;
        s.m_codes[c] = kCodeUserChar;
        s.m_glyphs[c] = kGlyphUserChar;
        s.m_codes[c + 1] = (BYTE)(e + 5);
        s.m_glyphs[c + 1] = e;
    }
    ++m_nCursor;
    return true;
}

void CHmiEditModel::WriteEntry(int e, bool bPaletteClick) {
    const int n = m_nPalette == 0 ? 1 : 2;
    const BYTE first = Cur().m_codes[RowOf(m_nCursor) * kScreenColumns];
    if (first == kCodeSettingRow || first == kCodeValueRow) {
        EraseRowItem(1);
    } else {
        if (bPaletteClick && first == kCodeSpecial)
            EraseRowItem(1);
        EraseFieldsAtCursor(n);
    }
    ClearWideCharsAtCursor();
    PutPaletteChar(e);
    if (++m_nCursor >= kScreenCells)
        m_nCursor = 0;
    m_bModified = 1;
}

bool CHmiEditModel::TypeChar(int nCode) {
    if (m_nPalette != 0)
        return false;
    // The character palette starts at the blank, 0x20.
    WriteEntry(nCode < 0 ? -1 : (nCode & 0xFF) - 0x20, false);
    return true;
}

void CHmiEditModel::SetSpecialScreen(bool bOn) {
    HmiEditScreen& s = Cur();
    m_bSpecialScreen = bOn ? 1 : 0;
    if (bOn && s.m_codes[0] != kCodeSpecial) {
        for (int k = 0; k < kScreenColumns; ++k)
            EraseCell(k);
        s.m_codes[0] = kCodeSpecial;
    } else if (s.m_codes[0] == kCodeSpecial) {
        EraseCell(0); // code and glyph together, so the preview never shows what the relay does not get
    } else {
        // Cell 0 of a plain screen: whatever item holds it goes as a whole before the space is written.
        const int cursor = m_nCursor, page = m_nPalette;
        m_nCursor = 0;
        m_nPalette = 0;
        if (s.m_codes[0] == kCodeSettingRow || s.m_codes[0] == kCodeValueRow)
            EraseRowItem(1);
        EraseFieldsAtCursor(1);
        ClearWideCharsAtCursor();
        EraseCell(0);
        m_nCursor = cursor;
        m_nPalette = page;
    }
}

void CHmiEditModel::SetSpecialText(const CString& strText) {
    HmiEditScreen& s = Cur();
    for (int k = 1; k < kScreenColumns; ++k)
        EraseCell(k);
    for (int i = 0; i < strText.GetLength() && i < 15; ++i) {
        s.m_codes[i + 1] = (BYTE)strText[i];
        s.m_glyphs[i + 1] = (unsigned char)strText[i] + 247;
    }
    m_bModified = 1;
}

void CHmiEditModel::ClearScreen() {
    for (int c = 0; c < kScreenCells; ++c)
        EraseCell(c);
    m_bModified = 1;
}

// ---------------------------------------------------------------------------------------------------------------
// Field rows

CString CHmiEditModel::PinSource(const CItemBase& block, int nPin) const {
    return m_access.pinSource ? m_access.pinSource(&block, nPin) : CString(" ");
}

bool CHmiEditModel::BeginField(int w) {
    if (ColumnOf(m_nCursor) > kScreenColumns - w)
        return false;
    m_bModified = 1;
    const BYTE first = Cur().m_codes[RowOf(m_nCursor) * kScreenColumns];
    if (first == kCodeSettingRow || first == kCodeValueRow)
        EraseRowItem(1);
    else
        FreeFieldCells(w);
    return true;
}

void CHmiEditModel::BeginRow(int rowStart, int nMode) {
    m_bModified = 1;
    EraseRowItem(nMode);
    BlankRow(rowStart);
}

void CHmiEditModel::PutHex(int nCell, int nNumber, bool bGlyphs) {
    HmiEditScreen& s = Cur();
    s.m_codes[nCell] = (BYTE)HexDigitChar(nNumber >> 4);
    s.m_codes[nCell + 1] = (BYTE)HexDigitChar(nNumber);
    if (bGlyphs) {
        s.m_glyphs[nCell] = HexGlyph(nNumber >> 4);
        s.m_glyphs[nCell + 1] = HexGlyph(nNumber);
    }
}

// A block output's name, "B" and the block number in three decimal digits, shows its letter and then the
// digits of the number; any other operand's name shows its characters.
void CHmiEditModel::PutName(int nCell, const CString& strName, int nMax) {
    int digits[3] = {0, 0, 0};
    const bool bBlockOutput = strName.GetLength() == 4 && strName[0] == 'B' &&
                              std::isdigit((unsigned char)strName[1]) && std::isdigit((unsigned char)strName[2]) &&
                              std::isdigit((unsigned char)strName[3]);
    if (bBlockOutput)
        ParseThreeDigits(strName, digits);
    const int end = (RowOf(nCell) + 1) * kScreenColumns;
    for (int i = 0; i < strName.GetLength() && i < nMax && nCell + i < end; ++i)
        Cur().m_glyphs[nCell + i] = bBlockOutput && i > 0 ? kGlyphDigit0 + digits[i - 1] : CharToGlyph(strName[i]);
}

int CHmiEditModel::FormatValueDigits(int nKind, int nUnit, int* digits, float fValue) {
    // A damaged file's value far outside any field is held to what a long carries.
    const double v = std::clamp((double)fValue, -1.0e7, 1.0e7);
    long n = 0;
    switch (nKind) {
        case 20:
            n = nUnit == 1 ? (long)(v * 100 + 0.1) : nUnit == 2 ? (long)(v * 10 + 0.1) : nUnit >= 3 ? (long)(v + 0.1) : 0;
            break;
        case 21:
            n = nUnit == 1 ? (long)(v * 100 + 0.1) : (long)(v + 0.1);
            break;
        case 23:
            n = (long)(v * 100 + 0.1);
            break;
        case 38: // the AQ preset as its stored number, two decimals shown
        case 39:
            n = v >= 0 ? (long)(v + 0.1) : (long)(v - 0.1);
            break;
        default:
            n = 0;
            break;
    }
    int count = 4;
    int at = 0;
    if (nKind == 21)
        count = nUnit == 1 ? 4 : 6;
    if (nKind == 37 || nKind == 39) {
        digits[at++] = n < 0 ? kGlyphDash : kGlyphSpace;
        count = 5;
    }
    long a = std::labs(n);
    for (int i = count - 1; i >= 0; --i) {
        digits[at + i] = kGlyphDigit0 + (int)(a % 10);
        a /= 10;
    }
    return at + count;
}

void CHmiEditModel::ParseThreeDigits(const CString& strName, int digits[3]) {
    const int n = strName.GetLength();
    const int v = std::atoi(n >= 3 ? (const char*)strName.Right(3) : (const char*)strName);
    digits[0] = v / 100;
    digits[1] = (v % 100) / 10;
    digits[2] = v % 10;
}

void CHmiEditModel::PutTimerField(const CItemBase& block, int rowStart, int choice) {
    const auto& t = static_cast<const CTimer&>(block);
    const int m = t.m_nMode + 1;
    if (m < 1 || m > 7)
        return;
    bool bField = false, bSecond = false, bSetting = false;
    if (m <= 6) {
        bField = choice == 0;
        bSetting = choice == 1;
        if (choice > 2)
            return;
    } else {
        if (choice < 0 || choice > 5)
            return;
        bField = choice <= 1;
        bSecond = choice == 1 || choice == 3 || choice == 5;
        bSetting = choice == 2 || choice == 3;
    }
    const int number = bSecond ? t.m_nTimerNo2 : t.m_nTimerNo;
    HmiEditScreen& s = Cur();
    if (bField) {
        if (!BeginField(5))
            return;
        const int c = m_nCursor;
        s.m_codes[c] = kCodeField, s.m_glyphs[c] = kGlyphPlaceholder;
        s.m_codes[c + 1] = 'T', s.m_glyphs[c + 1] = 331;
        PutHex(c + 2, number);
        s.m_codes[c + 4] = '#', s.m_glyphs[c + 4] = kGlyphPlaceholder;
        m_bRowItemAtCursor = 0;
        return;
    }
    BeginRow(rowStart);
    const int r = rowStart;
    s.m_codes[r] = bSetting ? kCodeSettingRow : kCodeValueRow;
    s.m_codes[r + 1] = 'T', s.m_glyphs[r + 1] = 331;
    PutHex(r + 2, number);
    s.m_codes[r + 5] = '1';
    s.m_glyphs[r + 4] = kGlyphEquals;
    const int base = bSecond ? t.m_nTimeBase2 : t.m_nTimeBase1;
    const int u = std::clamp(base + 1, 1, 4);
    const int pointAt = u == 1 ? 7 : u == 2 ? 8 : -1;
    if (bSetting) {
        const int pin = m == 7 ? (bSecond ? 3 : 2) : (m == 1 || m == 5 ? 2 : 3);
        const CString src = PinSource(block, pin);
        if (src == " ") {
            int d[8];
            FormatValueDigits(20, u, d, bSecond ? t.m_fPreset2 : t.m_fPreset1);
            int at = 5;
            for (int i = 0; i < 4; ++i) {
                if (pointAt > 0 && at == pointAt)
                    s.m_glyphs[r + at++] = kGlyphPoint;
                s.m_glyphs[r + at++] = d[i];
            }
        } else if (m == 7) {
            PutName(r + 6, src, 3);
        } else {
            PutName(r + 5, src);
        }
    } else {
        const int end = pointAt > 0 ? 9 : 8;
        for (int k = 5; k <= end; ++k)
            s.m_glyphs[r + k] = k == pointAt ? kGlyphPoint : kGlyphPlaceholder;
    }
    const int units[2][3] = {{330, 348, 346}, {324, 352, 357}};
    for (int k = 0; k < 3; ++k)
        s.m_glyphs[r + 10 + k] = units[u == 4 ? 1 : 0][k];
    m_bRowItemAtCursor = 1;
}

void CHmiEditModel::PutCounterField(const CItemBase& block, int rowStart, int choice) {
    const auto& c = static_cast<const CCounter&>(block);
    const int m = c.m_nMode + 1;
    if (m == 9 || m < 1 || m > 9)
        return;
    HmiEditScreen& s = Cur();
    const int number = c.m_nCounterNo;
    if (choice == 0) {
        const int w = m == 8 ? 4 : 6;
        if (!BeginField(w))
            return;
        const int at = m_nCursor;
        s.m_codes[at] = kCodeField, s.m_glyphs[at] = kGlyphPlaceholder;
        s.m_codes[at + 1] = 'C', s.m_glyphs[at + 1] = 314;
        PutHex(at + 2, number);
        if (m != 8)
            for (int k = 4; k < 6; ++k)
                s.m_codes[at + k] = '#', s.m_glyphs[at + k] = kGlyphPlaceholder;
        m_bRowItemAtCursor = 0;
        return;
    }
    const int last = m == 8 ? 4 : 2;
    if (choice < 0 || choice > last)
        return;
    const bool bValue = choice == last;
    BeginRow(rowStart);
    const int r = rowStart;
    s.m_codes[r] = bValue ? kCodeValueRow : kCodeSettingRow;
    s.m_codes[r + 1] = 'C', s.m_glyphs[r + 1] = 314;
    PutHex(r + 2, number);
    s.m_codes[r + 5] = (BYTE)(bValue || m != 8 ? '1' : '0' + choice);
    s.m_glyphs[r + 4] = kGlyphEquals;
    m_bRowItemAtCursor = 1;
    if (bValue) {
        const int end = m == 8 ? 7 : 10;
        for (int k = 5; k <= end; ++k)
            s.m_glyphs[r + k] = kGlyphPlaceholder;
        return;
    }
    int d[8];
    if (m != 8) {
        const CString src = PinSource(block, 4);
        if (src != " ")
            return PutName(r + 5, src);
        FormatValueDigits(21, 7, d, (float)c.m_nPreset);
        for (int k = 0; k < 6; ++k)
            s.m_glyphs[r + 5 + k] = d[k];
        return;
    }
    const int pin = choice == 1 ? 3 : choice == 2 ? 4 : 5;
    const CString src = PinSource(block, pin);
    if (choice == 1) {
        if (src != " ")
            return PutName(r + 5, src);
        FormatValueDigits(21, 1, d, c.m_fFixedTime);
        const int cells[4] = {5, 6, 8, 9};
        for (int k = 0; k < 4; ++k)
            s.m_glyphs[r + cells[k]] = d[k];
        s.m_glyphs[r + 7] = kGlyphPoint;
        s.m_glyphs[r + 10] = 330, s.m_glyphs[r + 11] = 348, s.m_glyphs[r + 12] = 346;
        return;
    }
    if (src != " ") {
        PutName(r + 5, src);
    } else {
        FormatValueDigits(21, choice, d, (float)(choice == 2 ? c.m_nUpper : c.m_nLower));
        for (int k = 0; k < 6; ++k)
            s.m_glyphs[r + 5 + k] = d[k];
    }
    s.m_glyphs[r + 12] = choice == 2 ? 496 : 497;
}

void CHmiEditModel::PutClockSwitchField(const CItemBase& block, int rowStart, int choice) {
    const auto& t = static_cast<const CRTC&>(block);
    const int m = t.m_nMode + 1;
    if (m < 1 || m > 4 || choice < 0 || choice > 1)
        return;
    HmiEditScreen& s = Cur();
    const int r = rowStart;
    auto two = [&](int cell, int v) {
        v = std::clamp(v, 0, 99);
        s.m_glyphs[cell] = kGlyphDigit0 + v / 10;
        s.m_glyphs[cell + 1] = kGlyphDigit0 + v % 10;
    };
    static const int days[7][2] = {{330, 332}, {324, 326}, {331, 332}, {334, 316},
                                   {331, 319}, {317, 329}, {330, 312}};
    auto day = [&](int cell, int d) {
        if (d < 0 || d > 6)
            return;
        s.m_glyphs[cell] = days[d][0];
        s.m_glyphs[cell + 1] = days[d][1];
    };
    if (choice == 1) {
        BeginRow(r);
        s.m_codes[r] = kCodeValueRow;
        s.m_codes[r + 1] = 'R', s.m_glyphs[r + 1] = 329;
        PutHex(r + 2, t.m_nRtcNo);
        s.m_codes[r + 5] = '1';
        s.m_glyphs[r + 4] = kGlyphEquals;
        for (int k = 5; k <= 12; ++k)
            s.m_glyphs[r + k] = kGlyphPlaceholder;
        if (m == 3) {
            s.m_glyphs[r + 7] = kGlyphPoint;
        } else {
            s.m_glyphs[r + 7] = kGlyphSpace;
            s.m_glyphs[r + 10] = kGlyphColon;
        }
        m_bRowItemAtCursor = 1;
        return;
    }
    if (RowOf(r) >= 2)
        return;
    m_bModified = 1;
    EraseRowItem(3);
    for (int k = 0; k < 3; ++k) {
        const int row = r + 16 * k;
        BlankRow(row);
        s.m_codes[row] = kCodeSettingRow;
        s.m_codes[row + 1] = 'R';
        PutHex(row + 2, t.m_nRtcNo, false);
        s.m_codes[row + 5] = (BYTE)('1' + k);
    }
    s.m_glyphs[r + 1] = 329;
    PutHex(r + 2, t.m_nRtcNo);
    s.m_glyphs[r + 4] = kGlyphEquals;
    const int r1 = r + 16, r2 = r + 32;
    if (m == 3) {
        two(r + 5, std::atoi(t.m_strOnYear)), s.m_glyphs[r + 7] = kGlyphDash, two(r + 8, std::atoi(t.m_strOffYear));
        two(r1 + 5, t.m_nOnMonth), s.m_glyphs[r1 + 7] = kGlyphPoint, two(r1 + 8, t.m_nOnDay);
        two(r2 + 5, t.m_nOffMonth), s.m_glyphs[r2 + 7] = kGlyphPoint, two(r2 + 8, t.m_nOffDay);
    } else if (m == 4) {
        day(r + 8, t.m_nOnWeekday);
        two(r1 + 5, t.m_nOnHour), s.m_glyphs[r1 + 7] = kGlyphColon, two(r1 + 8, t.m_nOnMinute);
        s.m_glyphs[r2 + 7] = kGlyphColon, two(r2 + 8, t.m_nOffMinute);
    } else {
        day(r + 5, t.m_nOnWeekday), s.m_glyphs[r + 7] = kGlyphDash, day(r + 8, t.m_nOffWeekday);
        two(r1 + 5, t.m_nOnHour), s.m_glyphs[r1 + 7] = kGlyphColon, two(r1 + 8, t.m_nOnMinute);
        two(r2 + 5, t.m_nOffHour), s.m_glyphs[r2 + 7] = kGlyphColon, two(r2 + 8, t.m_nOffMinute);
    }
    if (m != 4) {
        s.m_glyphs[r1 + 10] = 326, s.m_glyphs[r1 + 11] = 325;
        s.m_glyphs[r2 + 10] = 326, s.m_glyphs[r2 + 11] = 317, s.m_glyphs[r2 + 12] = 317;
    }
    m_bRowItemAtCursor = 1;
}

void CHmiEditModel::PutComparatorField(const CItemBase& block, int rowStart, int choice) {
    const auto& g = static_cast<const CAnalogCompare&>(block);
    const int m = g.m_nMode + 1;
    if (m == 6 || m < 1 || m > 8)
        return;
    HmiEditScreen& s = Cur();
    const bool bThree = m <= 3;
    const int r = rowStart;
    if (choice >= 0 && choice <= 7) {
        if (!BeginField(5))
            return;
        const int c = m_nCursor, n = choice + 1;
        s.m_codes[c] = kCodeField, s.m_glyphs[c] = kGlyphPlaceholder;
        s.m_codes[c + 1] = 'A', s.m_glyphs[c + 1] = 312;
        s.m_codes[c + 2] = '0', s.m_glyphs[c + 2] = kGlyphDigit0;
        s.m_codes[c + 3] = (BYTE)HexDigitChar(n), s.m_glyphs[c + 3] = kGlyphDigit0 + n;
        s.m_codes[c + 4] = '#', s.m_glyphs[c + 4] = kGlyphPlaceholder;
        m_bRowItemAtCursor = 0;
        return;
    }
    int analog = 0; // a current value row of analog input n
    int digit = 0;  // a setting row: 1 Ax, 2 Ay, 3 Ref
    if (choice == 8)
        digit = 1;
    else if (choice == 9)
        digit = bThree ? 2 : 3;
    else if (choice == 10 && bThree)
        digit = 3;
    else
        analog = bThree ? choice - 10 : choice - 9;
    if (digit == 0 && (analog < 1 || analog > 8))
        return;
    BeginRow(r);
    m_bRowItemAtCursor = 1;
    if (analog) {
        s.m_codes[r] = kCodeValueRow;
        s.m_codes[r + 1] = 'A', s.m_glyphs[r + 1] = 312;
        s.m_codes[r + 2] = '0', s.m_glyphs[r + 2] = kGlyphDigit0;
        s.m_codes[r + 3] = (BYTE)HexDigitChar(analog), s.m_glyphs[r + 3] = kGlyphDigit0 + analog;
        s.m_glyphs[r + 4] = kGlyphEquals;
        const int cells[5] = {kGlyphPlaceholder, kGlyphPlaceholder, kGlyphPoint, kGlyphPlaceholder, kGlyphPlaceholder};
        for (int k = 0; k < 5; ++k)
            s.m_glyphs[r + 5 + k] = cells[k];
        return;
    }
    s.m_codes[r] = kCodeSettingRow;
    s.m_codes[r + 1] = 'G', s.m_glyphs[r + 1] = 318;
    PutHex(r + 2, g.m_nBlockNo);
    s.m_codes[r + 5] = (BYTE)('0' + digit);
    s.m_glyphs[r + 4] = kGlyphEquals;
    const int pin = digit == 1 ? 2 : digit == 2 ? 3 : bThree ? 4 : 3;
    const CString src = PinSource(block, pin);
    if (src != " ") {
        PutName(r + 5, src);
    } else if (digit == 1 && !bThree) {
        PutName(r + 5, "A01");
    } else {
        const float v = digit == 1 ? g.m_fPreValue1 : digit == 2 ? g.m_fPreValue2 : g.m_fRefValue;
        int d[8];
        FormatValueDigits(23, 0, d, v);
        const int cells[4] = {5, 6, 8, 9};
        for (int k = 0; k < 4; ++k)
            s.m_glyphs[r + cells[k]] = d[k];
        s.m_glyphs[r + 7] = kGlyphPoint;
    }
    s.m_glyphs[r + 10] = 333;
    if (digit == 1)
        s.m_glyphs[r + 12] = 367;
    else if (digit == 2)
        s.m_glyphs[r + 12] = 368;
}

void CHmiEditModel::PutAtField(const CItemBase& block, int rowStart, int choice) {
    HmiEditScreen& s = Cur();
    const int k = SymbolDigit(block);
    if (choice == 0) {
        if (!BeginField(7))
            return;
        const int c = m_nCursor;
        const BYTE codes[6] = {kCodeField, 'W', (BYTE)HexDigitChar(k >> 4), (BYTE)HexDigitChar(k), '#', '#'};
        const int glyphs[7] = {kGlyphPlaceholder, 312, 331, HexGlyph(k >> 4), HexGlyph(k), kGlyphPlaceholder,
                               kGlyphPlaceholder};
        for (int i = 0; i < 7; ++i) {
            if (i < 6)
                s.m_codes[c + i] = codes[i];
            s.m_glyphs[c + i] = glyphs[i];
        }
        m_bRowItemAtCursor = 0;
        return;
    }
    if (choice != 1)
        return;
    const int r = rowStart;
    BeginRow(r);
    s.m_codes[r] = kCodeValueRow;
    s.m_codes[r + 1] = 'W';
    PutHex(r + 2, k, false);
    s.m_codes[r + 5] = '1';
    s.m_glyphs[r + 1] = 312, s.m_glyphs[r + 2] = 331, s.m_glyphs[r + 3] = HexGlyph(k >> 4);
    s.m_glyphs[r + 4] = HexGlyph(k), s.m_glyphs[r + 5] = kGlyphEquals;
    for (int i = 6; i <= 12; ++i)
        s.m_glyphs[r + i] = i == 11 ? kGlyphPoint : kGlyphPlaceholder;
    s.m_glyphs[r + 13] = 3020, s.m_glyphs[r + 14] = 314;
    m_bRowItemAtCursor = 1;
}

void CHmiEditModel::PutAqField(const CItemBase& block, int rowStart, int choice) {
    HmiEditScreen& s = Cur();
    const int k = SymbolDigit(block);
    if (choice == 0) {
        if (!BeginField(6))
            return;
        const int c = m_nCursor;
        const BYTE codes[6] = {kCodeField, 'O', (BYTE)HexDigitChar(k >> 4), (BYTE)HexDigitChar(k), '#', '#'};
        const int glyphs[6] = {kGlyphPlaceholder, 312, 328, HexGlyph(k >> 4), HexGlyph(k), kGlyphPlaceholder};
        for (int i = 0; i < 6; ++i)
            s.m_codes[c + i] = codes[i], s.m_glyphs[c + i] = glyphs[i];
        m_bRowItemAtCursor = 0;
        return;
    }
    if (choice != 1 && choice != 2)
        return;
    const int r = rowStart;
    BeginRow(r);
    s.m_codes[r] = choice == 1 ? kCodeSettingRow : kCodeValueRow;
    s.m_codes[r + 1] = 'O';
    PutHex(r + 2, k, false);
    s.m_codes[r + 5] = '1';
    s.m_glyphs[r + 1] = 312, s.m_glyphs[r + 2] = 328, s.m_glyphs[r + 3] = HexGlyph(k >> 4);
    s.m_glyphs[r + 4] = HexGlyph(k), s.m_glyphs[r + 5] = kGlyphEquals;
    const int mode = m_access.pAqModes != nullptr && k >= 1 && k <= kAqModeEntries ? m_access.pAqModes[k - 1] : 0;
    if (mode == 1 || mode == 3)
        s.m_glyphs[r + 11] = 356, s.m_glyphs[r + 12] = 312;
    else
        s.m_glyphs[r + 11] = 333;
    if (choice == 1) {
        const CString src = PinSource(block, 1);
        if (src != " ") {
            PutName(r + 6, src);
        } else {
            int d[8];
            FormatValueDigits(38, 0, d, (float)static_cast<const CAQ&>(block).m_nParam);
            const int cells[4] = {6, 7, 9, 10};
            for (int i = 0; i < 4; ++i)
                s.m_glyphs[r + cells[i]] = d[i];
            s.m_glyphs[r + 8] = kGlyphPoint;
        }
    } else {
        const int cells[5] = {kGlyphPlaceholder, kGlyphPlaceholder, kGlyphPoint, kGlyphPlaceholder, kGlyphPlaceholder};
        for (int i = 0; i < 5; ++i)
            s.m_glyphs[r + 6 + i] = cells[i];
    }
    m_bRowItemAtCursor = 1;
}

void CHmiEditModel::PutDataRegisterField(const CItemBase& block, int rowStart, int choice) {
    const auto& d = static_cast<const CDR&>(block);
    HmiEditScreen& s = Cur();
    if (choice == 0) {
        if (!BeginField(6))
            return;
        const int c = m_nCursor;
        s.m_codes[c] = kCodeField, s.m_glyphs[c] = kGlyphPlaceholder;
        s.m_codes[c + 1] = 'D', s.m_glyphs[c + 1] = 315;
        s.m_glyphs[c + 2] = 329;
        s.m_codes[c + 2] = (BYTE)HexDigitChar(d.m_nDrNo >> 4), s.m_codes[c + 3] = (BYTE)HexDigitChar(d.m_nDrNo);
        s.m_glyphs[c + 3] = HexGlyph(d.m_nDrNo >> 4), s.m_glyphs[c + 4] = HexGlyph(d.m_nDrNo);
        s.m_codes[c + 4] = '#', s.m_codes[c + 5] = '#';
        s.m_glyphs[c + 5] = kGlyphPlaceholder;
        m_bRowItemAtCursor = 0;
        return;
    }
    if (choice != 1 && choice != 2)
        return;
    const int r = rowStart;
    BeginRow(r);
    s.m_codes[r] = choice == 1 ? kCodeSettingRow : kCodeValueRow;
    s.m_codes[r + 1] = 'D';
    PutHex(r + 2, d.m_nDrNo, false);
    s.m_codes[r + 5] = '1';
    s.m_glyphs[r + 1] = 315, s.m_glyphs[r + 2] = 329, s.m_glyphs[r + 3] = HexGlyph(d.m_nDrNo >> 4);
    s.m_glyphs[r + 4] = HexGlyph(d.m_nDrNo), s.m_glyphs[r + 5] = kGlyphEquals;
    if (choice == 1) {
        const CString src = PinSource(block, 2);
        if (src != " ") {
            PutName(r + 6, src);
        } else {
            int g[8];
            FormatValueDigits(39, 0, g, (float)d.m_nPreset);
            for (int i = 0; i < 6; ++i)
                s.m_glyphs[r + 6 + i] = g[i];
        }
    } else {
        for (int i = 6; i <= 11; ++i)
            s.m_glyphs[r + i] = kGlyphPlaceholder;
    }
    m_bRowItemAtCursor = 1;
}

void CHmiEditModel::PutBitOperandField(const CItemBase& block, int rowStart, int choice) {
    HmiEditScreen& s = Cur();
    CString name = block.m_strSymbol.Left(3);
    while (name.GetLength() < 3)
        name += " ";
    if (choice == 0) {
        if (ColumnOf(m_nCursor) > 12)
            return;
        FreeFieldCells(4);
        m_bModified = 1;
        const int c = m_nCursor;
        s.m_codes[c] = kCodeField, s.m_glyphs[c] = kGlyphPlaceholder;
        for (int i = 0; i < 3; ++i)
            s.m_codes[c + 1 + i] = (BYTE)name[i], s.m_glyphs[c + 1 + i] = CharToGlyph(name[i]);
        m_bRowItemAtCursor = 0;
        return;
    }
    if (choice != 1)
        return;
    const int r = rowStart;
    BeginRow(r);
    s.m_codes[r] = kCodeValueRow;
    for (int i = 0; i < 3; ++i)
        s.m_codes[r + 1 + i] = (BYTE)name[i], s.m_glyphs[r + 1 + i] = CharToGlyph(name[i]);
    s.m_glyphs[r + 4] = kGlyphEquals;
    for (int i = 5; i <= 7; ++i)
        s.m_glyphs[r + i] = kGlyphPlaceholder;
    m_bRowItemAtCursor = 1;
}

bool CHmiEditModel::InsertBlockRow(int nItem, int nChoice) {
    if (nChoice < 0)
        return false;
    if (m_bSpecialScreen && RowOf(m_nCursor) == 0)
        return false;
    const CItemBase* p = BlockOfItem(nItem);
    if (p == nullptr)
        return false;
    if (m_nCursor >= kScreenCells)
        m_nCursor = ColumnOf(m_nCursor);
    const int rowStart = RowOf(m_nCursor) * kScreenColumns;
    const HmiEditScreen before = Cur();
    switch (static_cast<BlockType>(p->m_nType)) {
        case BlockType::Input:
        case BlockType::XInput:
        case BlockType::Marker:
        case BlockType::NMarker:
        case BlockType::Z:
            PutBitOperandField(*p, rowStart, nChoice);
            break;
        case BlockType::Timer:
            PutTimerField(*p, rowStart, nChoice);
            break;
        case BlockType::Counter:
            PutCounterField(*p, rowStart, nChoice);
            break;
        case BlockType::Rtc:
            PutClockSwitchField(*p, rowStart, nChoice);
            break;
        case BlockType::Comparator:
            PutComparatorField(*p, rowStart, nChoice);
            break;
        case BlockType::TempInput:
            PutAtField(*p, rowStart, nChoice);
            break;
        case BlockType::AnalogOutput:
            PutAqField(*p, rowStart, nChoice);
            break;
        case BlockType::DataRegister:
            PutDataRegisterField(*p, rowStart, nChoice);
            break;
        default:
            return false;
    }
    if (m_nCursor >= kScreenCells)
        m_nCursor = ColumnOf(m_nCursor);
    return !(Cur() == before);
}

bool CHmiEditModel::ItemAtCursor(int& nItem, int& nChoice, bool* pBitFieldUnmatched) const {
    if (pBitFieldUnmatched != nullptr)
        *pBitFieldUnmatched = false;
    const HmiEditScreen& s = Cur();
    const int row = RowOf(m_nCursor) * kScreenColumns;
    const BYTE first = s.m_codes[row];
    auto number = [&](int cell) { return HmiHexValue((char)s.m_codes[cell]) * 16 + HmiHexValue((char)s.m_codes[cell + 1]); };
    auto symbolAt = [&](int cell) {
        CString name;
        for (int i = 0; i < 3; ++i)
            name += (char)s.m_codes[cell + i];
        return name;
    };
    if (first == kCodeSettingRow || first == kCodeValueRow) {
        const char letter = (char)s.m_codes[row + 1];
        const int n = number(row + 2);
        const int sv = first == kCodeValueRow ? 1 : 0;
        const int p = s.m_codes[row + 5] - '0';
        for (int i = 0; i < (int)m_blockItems.size(); ++i) {
            const CItemBase* b = BlockOfItem(i);
            if (b == nullptr)
                continue;
            const int type = b->m_nType;
            // The field entries are those the block's field list offers for the row (its "(unit)" entries).
            // An X input's row is matched by no entry: a click on it leaves both lists without a selection.
            if ((letter == 'I' || letter == 'M' || letter == 'N' || letter == 'Z') &&
                IsTypeIn(type, {BlockType::Input, BlockType::Marker, BlockType::NMarker, BlockType::Z}) &&
                b->m_strSymbol == symbolAt(row + 1)) {
                nItem = i, nChoice = 1;
                return true;
            }
            if (letter == 'T' && IsType(type, BlockType::Timer)) {
                const auto& t = static_cast<const CTimer&>(*b);
                if (t.m_nTimerNo == n) {
                    nItem = i, nChoice = t.m_nMode == 6 ? (sv ? 4 : 2) : (sv ? 2 : 1);
                    return true;
                }
                if (t.m_nMode == 6 && t.m_nTimerNo2 == n) {
                    nItem = i, nChoice = sv ? 5 : 3;
                    return true;
                }
            }
            if (letter == 'C' && IsType(type, BlockType::Counter) &&
                static_cast<const CCounter&>(*b).m_nCounterNo == n) {
                const bool bMode8 = static_cast<const CCounter&>(*b).m_nMode == 7;
                nItem = i;
                nChoice = !bMode8 ? (sv ? 2 : 1) : sv ? 4 : (p >= 1 && p <= 3 ? p : 3);
                return true;
            }
            if (letter == 'R' && IsType(type, BlockType::Rtc) && static_cast<const CRTC&>(*b).m_nRtcNo == n) {
                nItem = i, nChoice = sv;
                return true;
            }
            if (letter == 'G' && IsType(type, BlockType::Comparator) &&
                static_cast<const CAnalogCompare&>(*b).m_nBlockNo == n) {
                const int m = static_cast<const CAnalogCompare&>(*b).m_nMode + 1;
                nItem = i;
                // A comparator in mode 6 offers no field entry: its block entry alone is selected.
                nChoice = m == 6 ? -1 : m <= 3 ? 7 + std::clamp(p, 1, 3) : (p == 3 ? 9 : 8);
                return true;
            }
        }
        return false;
    }
    const int c = m_nCursor;
    for (int d = 0; d <= 5 && c - d >= row; ++d) {
        if (s.m_codes[c - d] != kCodeField)
            continue;
        const int f = c - d;
        if (f + 3 >= kScreenCells)
            return false;
        const char letter = (char)s.m_codes[f + 1];
        const int n = number(f + 2);
        for (int i = 0; i < (int)m_blockItems.size(); ++i) {
            const CItemBase* b = BlockOfItem(i);
            if (b == nullptr)
                continue;
            if (letter == 'T' && IsType(b->m_nType, BlockType::Timer) && d < 5) {
                const auto& t = static_cast<const CTimer&>(*b);
                if (t.m_nTimerNo == n || (t.m_nMode == 6 && t.m_nTimerNo2 == n)) {
                    nItem = i, nChoice = t.m_nTimerNo == n ? 0 : 1;
                    return true;
                }
            }
            if (letter == 'C' && IsType(b->m_nType, BlockType::Counter) &&
                static_cast<const CCounter&>(*b).m_nCounterNo == n) {
                if (d < (static_cast<const CCounter&>(*b).m_nMode == 7 ? 4 : 6)) {
                    nItem = i, nChoice = 0;
                    return true;
                }
                return false;
            }
            if ((letter == 'M' || letter == 'N' || letter == 'I' || letter == 'X' || letter == 'Z') &&
                d <= (letter == 'Z' ? 2 : 5) && b->m_strSymbol == symbolAt(f + 1)) {
                nItem = i, nChoice = 0;
                return true;
            }
        }
        // A bit operand field that matched no block, also a Z key field clicked beyond its reach (its last
        // cell and after), gives the block list back the entry selected before.
        if (pBitFieldUnmatched != nullptr &&
            (letter == 'M' || letter == 'N' || letter == 'I' || letter == 'X' || letter == 'Z'))
            *pBitFieldUnmatched = true;
        return false;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------------------------
// OK

int CHmiEditModel::FirstInvalidSpecialScreen() const {
    for (int j = 0; j < (int)m_screens.size(); ++j) {
        const HmiEditScreen& s = m_screens[(size_t)j];
        if (s.m_codes[0] != kCodeSpecial)
            continue;
        for (int c = 16; c < kScreenCells; ++c) {
            const BYTE code = s.m_codes[c];
            if (!((code >= 0x20 && code <= 0x7A) || code == kCodeSettingRow || code == kCodeValueRow ||
                  code == kCodeField))
                return j;
        }
    }
    return -1;
}

void CHmiEditModel::WriteBack(BYTE* userGlyphs) const {
    for (size_t j = 0; j < m_hmiBlocks.size(); ++j)
        if (auto* h = dynamic_cast<CHMI*>(m_access.pBlocks->m_blocks[(size_t)m_hmiBlocks[j]]))
            StoreScreen(m_screens[j], *h);
    if (userGlyphs != nullptr)
        std::memcpy(userGlyphs, m_userGlyphs, sizeof m_userGlyphs);
}

} // namespace fbd
