// The HMI/Text editor's model, without a window: the working screens of the diagram's HMI blocks, the cursor,
// the palette page, the block list with its field choices, the editing operations that keep embedded items
// whole (a whole-row item, an in-row field or a double-width character is erased as a whole before any of its
// cells is written), the field row writers of every block kind, and the copy back into the blocks on OK.
// CHmiEditorDlg shows it and feeds it the user's clicks and keys.
#pragma once

#include "fbd/blocks/ItemBase.h"
#include "fbd/view/hmi/HmiScreen.h"

#include "platform/core/String.h"

#include <functional>
#include <vector>

namespace fbd {

class CModelTypeRec;

// What the model reads of the program: its blocks, the model's capacities, the name of the operand linked
// to a block's input pin (" " when none), the AQ unit modes, the block number limit, and the front panel's
// picture of a screen.
struct HmiProgramAccess {
    BlockList* pBlocks = nullptr;
    const CModelTypeRec* pModel = nullptr;
    std::function<CString(const CItemBase*, int)> pinSource;
    const int* pAqModes = nullptr; // kAqModeEntries entries, or none
    int nBlockNumberLimit = 260;
    // The 64 glyphs of HMI screen n (1-31) as the front panel draws it without live values: the picture a
    // screen opens with. Without it the screens open blank.
    std::function<void(int n, int* glyphs)> drawScreen;
};

class CHmiEditModel {
public:
    explicit CHmiEditModel(const HmiProgramAccess& access);

    // Opening: the block list, the palette, the table codes, the screens of the HMI blocks and a copy of the
    // user-defined characters (60 x 32 bytes).
    void Open(const CharPalette& palette, const CString& strBrandWord, const BYTE* userGlyphs);

    // ---- block list and field choices
    int FindBlockByName(const CString& strName) const;
    // m_hmiBlocks rebuilt: the indexes of the diagram's blocks H01-H1F that exist, in number order.
    void ListHmiBlocks();
    const CItemBase* BlockOfItem(int nItem) const;
    // The text of a block-list item: the symbol, and for timers, counters, clock switches and comparators a
    // blank and the caption of the mode.
    CString BlockItemText(int nItem) const;
    int BlockItemImage(int nItem) const;
    // The field choices of a block-list item.
    std::vector<CString> FieldChoices(int nItem) const;

    // ---- the current screen
    HmiEditScreen& Cur() { return m_screens[(size_t)m_nCurScreen]; }
    const HmiEditScreen& Cur() const { return m_screens[(size_t)m_nCurScreen]; }
    void SelectScreen(int nScreen);
    // The HMI number of a screen (its block's), 0 without a block.
    int ScreenNumber(int nScreen) const;
    bool CanBeSpecial(int nScreen) const { return ScreenNumber(nScreen) < 0x14; }

    // ---- editing
    void EraseCell(int nCell);
    void EraseRowItem(int nMode);
    void FreeFieldCells(int n);
    // The first counter of the block list with the number is a 1 kHz compare counter (mode 8).
    bool IsCompareCounter(int nCounter) const;
    void EraseFieldsAtCursor(int n);
    void ClearWideCharsAtCursor();
    // Entry e of the current palette page at the cursor (the cursor is not advanced for page 0, by one for a
    // written double-width character); false when refused.
    bool PutPaletteChar(int e);
    // A character written at the cursor as typing and palette clicks do (erasing what it would cut, then
    // the entry, then the cursor one cell on, 63 to 0); an entry outside the palette writes nothing.
    void WriteEntry(int e, bool bPaletteClick);
    // A typed key: nCode its character (0-255), -1 for a key that gives none (which writes nothing but moves
    // the cursor on, as an entry outside the palette does). Palette page 0 only; false when the editor does
    // not take it. The dialog's keys come here.
    bool TypeChar(int nCode);
    // The field choice nChoice of the block-list item nItem at the cursor's row; false when nothing fits.
    bool InsertBlockRow(int nItem, int nChoice);
    // The block-list item and field choice of the item under the cursor; false when none matches.
    // pBitFieldUnmatched (when given) is set when the cursor is on a bit operand field (I, X, M, N, Z) that
    // matches no block: its operand no block of the list bears, or (a Z key field) the cursor is past its reach.
    bool ItemAtCursor(int& nItem, int& nChoice, bool* pBitFieldUnmatched = nullptr) const;
    void SetSpecialScreen(bool bOn);
    void SetSpecialText(const CString& strText);
    void ClearScreen();

    // ---- the field row writers (rowStart: first cell of the cursor's row)
    void PutTimerField(const CItemBase& block, int rowStart, int choice);
    void PutCounterField(const CItemBase& block, int rowStart, int choice);
    void PutClockSwitchField(const CItemBase& block, int rowStart, int choice);
    void PutComparatorField(const CItemBase& block, int rowStart, int choice);
    void PutAtField(const CItemBase& block, int rowStart, int choice);
    void PutAqField(const CItemBase& block, int rowStart, int choice);
    void PutDataRegisterField(const CItemBase& block, int rowStart, int choice);
    void PutBitOperandField(const CItemBase& block, int rowStart, int choice);

    // ---- OK: the first special screen holding a code it may not hold (-1 none); the write-back.
    int FirstInvalidSpecialScreen() const;
    void WriteBack(BYTE* userGlyphs) const;

    // Value digits as glyphs (kind, unit, value); the count written.
    static int FormatValueDigits(int nKind, int nUnit, int* digits, float fValue);
    // The last three characters of a name as three decimal digits.
    static void ParseThreeDigits(const CString& strName, int digits[3]);
    // In-row field width of a letter when erased (a counter's by its mode); 0 for other letters.
    int FieldWidthAt(int nCell) const;

    HmiProgramAccess m_access;
    std::vector<int> m_blockIndexes;
    std::vector<HmiEditScreen> m_blockItems;
    std::vector<int> m_hmiBlocks;
    std::vector<HmiEditScreen> m_screens;
    CharPalette m_palette{};
    BYTE m_tableCodes[kTableEntries] = {};
    BYTE m_userGlyphs[kUserChars * 32] = {};
    int m_nCursor = 0;
    int m_nCurScreen = 0;
    int m_nPalette = 0;
    int m_bSpecialScreen = 0;
    int m_bModified = 0;
    int m_bRowItemAtCursor = 0;

private:
    void CollectDisplayableBlocks();
    void FillBlockItems();
    void BlankRow(int rowStart);
    void EraseField(int nCell, int nWidth);
    // Common steps of an in-row field of width w at the cursor; false when it does not fit.
    bool BeginField(int w);
    void BeginRow(int rowStart, int nMode = 1);
    void PutHex(int nCell, int nNumber, bool bGlyphs = true);
    void PutName(int nCell, const CString& strName, int nMax = 16);
    CString PinSource(const CItemBase& block, int nPin) const;
};

} // namespace fbd
