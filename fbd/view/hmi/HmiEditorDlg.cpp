// The HMI/Text editor dialog: controls, what a click and a key do to the screen, OK and the close question.
#include "fbd/view/hmi/HmiEditorDlg.h"

#include "fbd/app/Globals.h"
#include "fbd/blocks/BlockKinds.h"
#include "fbd/blocks/BlockText.h"

#include "common/dialogs/QuestionDlg.h"
#include "common/dialogs/TextEntryDlg.h"

#include "platform/gdi/Dc.h"
#include "platform/os/Resource.h"
#include "platform/ui/MessageBox.h"

#include <algorithm>

namespace fbd {

BEGIN_MESSAGE_MAP(CHmiEditorDlg, CHmiEditorBase)
ON_WM_CLOSE()
ON_CBN_SELCHANGE(CHmiEditorDlg::kScreenCombo, OnScreenSelChange)
ON_BN_CLICKED(CHmiEditorDlg::kClear, OnClearScreen)
ON_NOTIFY(LVN_ITEMCHANGED, CHmiEditorDlg::kBlockList, OnBlockItemChanged)
ON_NOTIFY(NM_CLICK, CHmiEditorDlg::kFieldList, OnFieldClick)
ON_BN_CLICKED(CHmiEditorDlg::kShowOnPanel, OnScreenFlagCheck)
ON_BN_CLICKED(CHmiEditorDlg::kSpecial, OnSpecialScreenCheck)
ON_BN_CLICKED(CHmiEditorDlg::kEditGlyphs, OnEditUserGlyphs)
ON_BN_CLICKED(CHmiEditorDlg::kClearGlyph, OnClearUserGlyph)
ON_BN_CLICKED(CHmiEditorDlg::kPaletteChars, OnPaletteCharacters)
ON_BN_CLICKED(CHmiEditorDlg::kPaletteTable, OnPaletteTable)
ON_BN_CLICKED(CHmiEditorDlg::kPaletteUser, OnPaletteUserGlyphs)
ON_BN_CLICKED(CHmiEditorDlg::kCloseButton, OnCloseButton)
ON_EN_CHANGE(CHmiEditorDlg::kTextEdit, OnTextChange)
ON_BN_CLICKED(CHmiEditorDlg::kTextButton, OnSpecialText)
ON_BN_CLICKED(CHmiEditorDlg::kAnalogButton, OnAnalogSettings)
END_MESSAGE_MAP()

CHmiEditorDlg::CHmiEditorDlg(const HmiProgramAccess& access, CWnd* pParent)
    : CHmiEditorBase(IDD, pParent, HmiEditorControls{kTextEdit, kClearGlyph, kEditGlyphs, kPaletteUser, kEditCursor}),
      m_model(access) {
    m_bBlink = 1;
    // The cursor bar: bitmap 513 in the on phase, 514 in the off phase, as wide as the layout's bar.
    m_nUnderlineOn = 513;
    m_nUnderlineOff = 514;
    m_bStretchUnderline = true;
}

void CHmiEditorDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kScreenCombo, m_combo);
    DDX_Control(pDX, kBlockList, m_blockList);
    DDX_Control(pDX, kFieldList, m_fieldList);
    DDX_Check(pDX, kShowOnPanel, m_bShowOnPanel);
    DDX_Check(pDX, kSpecial, m_bSpecialScreen);
    DDX_Radio(pDX, kPaletteChars, m_nPalette);
    DDX_Text(pDX, kTextEdit, m_strTitle);
}

BOOL CHmiEditorDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    InitEditorControls();
    m_model.Open(BuildCharPalette(m_bNewGlyphs, m_nCharset), m_strBrandWord, m_pUserGlyphs);
    m_images.Create(570, 48, 0, RGB(255, 255, 255));
    m_blockList.SetImageList(&m_images, LVSIL_SMALL);
    m_bFilling = true;
    for (int i = 0; i < (int)m_model.m_blockIndexes.size(); ++i)
        m_blockList.InsertItem(i, m_model.BlockItemText(i), m_model.BlockItemImage(i));
    m_bFilling = false;
    // Filled, the block list shows its items as small icons with their texts.
    m_blockList.ModifyStyle(LVS_TYPEMASK, LVS_SMALLICON);
    m_combo.ResetContent();
    if (m_model.m_hmiBlocks.empty())
        m_combo.AddString("NO Hxx");
    for (int b : m_model.m_hmiBlocks)
        m_combo.AddString(m_model.m_access.pBlocks->m_blocks[(size_t)b]->m_strSymbol);
    m_combo.SetCurSel(0);
    SyncScreenControls();
    return TRUE;
}

void CHmiEditorDlg::SyncScreenControls() {
    m_bSpecialScreen = m_model.m_bSpecialScreen;
    m_bShowOnPanel = m_model.Cur().m_bStepOver ? 0 : 1;
    GetDlgItem(kTextButton)->EnableWindow(m_bSpecialScreen);
    GetDlgItem(kSpecial)->EnableWindow(m_model.CanBeSpecial(m_model.m_nCurScreen));
    UpdateData(FALSE);
}

// ---------------------------------------------------------------------------------------------------------------
// Geometry

CRect CHmiEditorDlg::LcdCell(int nCell) const {
    const int r = nCell / kScreenColumns, c = nCell % kScreenColumns;
    if (m_bLargeLayout)
        return CRect(20 + 16 * c, 70 + 27 * r, 20 + 16 * c + 14, 70 + 27 * r + 23);
    return CRect(12 + 12 * c, 60 + 20 * r, 12 + 12 * c + 10, 60 + 20 * r + 18);
}

int CHmiEditorDlg::PaletteSize() const {
    return m_nPalette == 0 ? kPaletteEntries : m_nPalette == 1 ? kTableEntries : kUserChars;
}

CRect CHmiEditorDlg::PaletteDraw(int k) const {
    if (m_nPalette == 0) {
        const int row = k / 36, col = k % 36;
        if (m_bLargeLayout)
            return CRect(20 + 16 * col, 355 + 23 * row, 20 + 16 * col + 13, 355 + 23 * row + 20);
        return CRect(10 + 12 * col, 305 + 19 * row, 10 + 12 * col + 11, 305 + 19 * row + 16);
    }
    const int row = k / 20, col = k % 20;
    if (m_bLargeLayout)
        return CRect(50 + 24 * col, 355 + 24 * row, 50 + 24 * col + 20, 355 + 24 * row + 20);
    return CRect(15 + 22 * col, 305 + 22 * row, 15 + 22 * col + 20, 305 + 22 * row + 18);
}

CRect CHmiEditorDlg::LcdArea() const {
    return m_bLargeLayout ? CRect(20, 70, 276, 178) : CRect(12, 60, 208, 140);
}

CRect CHmiEditorDlg::PaletteArea() const {
    return m_bLargeLayout ? CRect(20, 355, 596, 493) : CRect(10, 305, 475, 425);
}

// ---------------------------------------------------------------------------------------------------------------
// What the common window paints

int CHmiEditorDlg::CellGlyph(int nCell) const {
    return m_model.Cur().m_glyphs[nCell];
}

int CHmiEditorDlg::PaletteGlyph(int nEntry) const {
    return m_model.m_palette.glyphs[nEntry];
}

const BYTE* CHmiEditorDlg::PairPattern(bool bUser, int nIndex) const {
    if (bUser)
        return nIndex >= 0 && nIndex < kUserChars ? m_model.m_userGlyphs + 32 * nIndex : nullptr;
    return nIndex >= 0 && nIndex < kBuiltinGlyphs ? g_builtinGlyphs[nIndex] : nullptr;
}

int CHmiEditorDlg::CursorCell() const {
    return m_model.m_nCursor;
}

// ---------------------------------------------------------------------------------------------------------------
// Mouse and keys

void CHmiEditorDlg::OnCellClicked(int nCell) {
    m_model.m_nCursor = nCell;
    SelectItemAtCursor();
}

void CHmiEditorDlg::OnPaletteClicked(int k) {
    if (m_model.m_bSpecialScreen && (m_nPalette != 0 || k > 90))
        return;
    const BYTE first = m_model.Cur().m_codes[(m_model.m_nCursor / kScreenColumns) * kScreenColumns];
    m_model.m_nPalette = m_nPalette;
    m_model.WriteEntry(k, true);
    if (first == kCodeSettingRow || first == kCodeValueRow) {
        m_fieldList.DeleteAllItems();
        if (m_nCurBlockItem >= 0)
            m_blockList.SetItemState(m_nCurBlockItem, 0, LVIS_SELECTED);
    }
    SyncScreenControls();
}

// A key typed while the character palette shows writes the entry of its character.
void CHmiEditorDlg::OnCharTyped(int nCode) {
    m_model.m_nPalette = m_nPalette;
    m_model.TypeChar(nCode);
    m_bBlink = 1;
    SyncScreenControls();
    Repaint();
}

void CHmiEditorDlg::OnPaletteShown(int nPalette) {
    m_model.m_nPalette = nPalette;
}

// ---------------------------------------------------------------------------------------------------------------
// Lists

void CHmiEditorDlg::FillFieldList(int nItem) {
    m_fieldList.DeleteAllItems();
    const std::vector<CString> choices = m_model.FieldChoices(nItem);
    for (int i = 0; i < (int)choices.size(); ++i)
        m_fieldList.InsertItem(i, choices[(size_t)i]);
}

void CHmiEditorDlg::OnBlockItemChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    const auto* pNM = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    *pResult = 0;
    if (m_bFilling || pNM->iItem < 0)
        return;
    if ((pNM->uNewState & LVIS_SELECTED) && !(pNM->uOldState & LVIS_SELECTED)) {
        m_nCurBlockItem = pNM->iItem;
        FillFieldList(pNM->iItem);
    }
    RefreshBlockList();
}

// A line down and back up makes the list show its current entry anew. The way back is taken only when the
// way down moved the list: a list scrolled to its end would otherwise creep up a line at every pick.
void CHmiEditorDlg::RefreshBlockList() {
    if (m_blockList.GetSafeHwnd() == nullptr)
        return;
    // Where the first entry stands tells whether the list moved, in every view of the list.
    auto firstTop = [this] {
        CRect rc;
        return m_blockList.GetItemCount() > 0 && m_blockList.GetItemRect(0, &rc, LVIR_BOUNDS) ? rc.top : 0;
    };
    const int nTop = firstTop();
    m_blockList.Scroll(CSize(0, 1));
    if (firstTop() != nTop)
        m_blockList.Scroll(CSize(0, -1));
    if (m_nCurBlockItem >= 0)
        m_blockList.Update(m_nCurBlockItem);
}

void CHmiEditorDlg::OnFieldClick(NMHDR* pNMHDR, LRESULT* pResult) {
    const auto* pNM = reinterpret_cast<NMITEMACTIVATE*>(pNMHDR);
    *pResult = 0;
    const int nChoice = pNM->iItem;
    if (nChoice < 0)
        return;
    // Row 0 of a special screen holds its marker and number: no field goes there.
    if (m_model.m_bSpecialScreen && m_model.m_nCursor / kScreenColumns == 0) {
        Repaint();
        return;
    }
    if (m_nCurBlockItem >= 0 && (m_fieldList.GetItemState(nChoice, LVIS_SELECTED) & LVIS_SELECTED)) {
        UpdateData(TRUE);
        m_model.InsertBlockRow(m_nCurBlockItem, nChoice);
        SyncScreenControls();
        Repaint();
    }
    RefreshBlockList();
    m_blockList.SetFocus();
    m_fieldList.SetFocus();
}

void CHmiEditorDlg::SelectItemAtCursor() {
    // The lists first forget the last item; an item under the cursor then selects its entries.
    m_fieldList.DeleteAllItems();
    const int previous = m_nCurBlockItem;
    if (m_nCurBlockItem >= 0)
        m_blockList.SetItemState(m_nCurBlockItem, 0, LVIS_SELECTED | LVIS_FOCUSED);
    int item = -1, choice = -1;
    bool bBitFieldUnmatched = false;
    if (!m_model.ItemAtCursor(item, choice, &bBitFieldUnmatched)) {
        // A bit operand field whose operand is gone: the entry selected before is selected again.
        if (bBitFieldUnmatched && previous >= 0)
            m_blockList.SetItemState(previous, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        return;
    }
    // The block's entry and then the item's field entry are selected and each list takes the focus in turn:
    // the field list keeps it, so its entry shows as the active choice, the arrow keys move in it and the
    // keys of the screen are no longer the text edit's.
    m_blockList.SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_blockList.SetFocus();
    m_nCurBlockItem = item;
    FillFieldList(item);
    if (choice >= 0)
        m_fieldList.SetItemState(choice, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_fieldList.SetFocus();
    if (choice >= 0)
        m_fieldList.Update(choice);
}

// ---------------------------------------------------------------------------------------------------------------
// Screen commands

void CHmiEditorDlg::OnScreenSelChange() {
    m_model.SelectScreen(std::max(0, m_combo.GetCurSel()));
    SyncScreenControls();
    Repaint();
}

void CHmiEditorDlg::OnClearScreen() {
    CQuestionDlg question(this);
    question.m_strText = ResourceText(62253);
    if (question.DoModal() == IDCANCEL)
        return;
    m_model.ClearScreen();
    Repaint();
}

void CHmiEditorDlg::OnScreenFlagCheck() {
    UpdateData(TRUE);
    m_model.Cur().m_bStepOver = m_bShowOnPanel ? 0 : 1;
    m_model.m_bModified = 1; // every change is asked about on closing
}

void CHmiEditorDlg::OnSpecialScreenCheck() {
    UpdateData(TRUE);
    m_model.SetSpecialScreen(m_bSpecialScreen != 0);
    m_model.m_bModified = 1;
    SyncScreenControls();
    Repaint();
}

void CHmiEditorDlg::OnTextChange() {
    LimitTitleText();
}

void CHmiEditorDlg::OnSpecialText() {
    if (m_model.m_nCurScreen >= 20) {
        AfxMessageBox(ResourceText(62427), MB_OK);
        return;
    }
    UpdateData(TRUE);
    CShortTextDlg dlg(this);
    dlg.m_strText = m_strTitle;
    if (dlg.DoModal() != IDOK)
        return;
    m_strTitle = dlg.m_strText;
    UpdateData(FALSE);
    m_model.SetSpecialText(m_strTitle.Left(CShortTextDlg::kMaxChars));
    Repaint();
}

void CHmiEditorDlg::OnPaletteCharacters() {
    SetPalette(0);
}
void CHmiEditorDlg::OnPaletteTable() {
    SetPalette(1);
}
void CHmiEditorDlg::OnPaletteUserGlyphs() {
    SetPalette(2);
}

void CHmiEditorDlg::OnEditUserGlyphs() {
    if (!m_editUserGlyphs)
        return;
    BYTE copy[kUserChars * 32];
    std::copy(std::begin(m_model.m_userGlyphs), std::end(m_model.m_userGlyphs), copy);
    if (m_editUserGlyphs(this, copy) == IDOK) {
        std::copy(std::begin(copy), std::end(copy), m_model.m_userGlyphs);
        m_model.m_bModified = 1;
    }
    Repaint();
}

// The selected user-defined character (the first: nothing selects another) is cleared. A change like the
// glyph dialog's, it is asked about on closing.
void CHmiEditorDlg::OnClearUserGlyph() {
    std::fill_n(m_model.m_userGlyphs + 32 * kSelectedUserChar, 32, BYTE(0));
    m_model.m_bModified = 1;
    Repaint();
}

void CHmiEditorDlg::OnAnalogSettings() {
    if (m_editAnalogSettings)
        m_editAnalogSettings(this);
}

// ---------------------------------------------------------------------------------------------------------------
// OK and closing

bool CHmiEditorDlg::Apply() {
    UpdateData(TRUE);
    const int bad = m_model.FirstInvalidSpecialScreen();
    if (bad >= 0) {
        // The refused screen is shown with the cursor where the user left it, so the cell can be mended
        // at once (choosing a screen in the combo starts at cell 0; this is no such choice).
        const int cursor = m_model.m_nCursor;
        m_combo.SetCurSel(bad);
        m_model.SelectScreen(bad);
        m_model.m_nCursor = cursor;
        SyncScreenControls();
        Repaint();
        CString text, name;
        m_combo.GetLBText(bad, name);
        text.Format(ResourceText(62428), (const char*)name);
        AfxMessageBox(text, MB_OK);
        return false;
    }
    m_model.WriteBack(m_pUserGlyphs);
    return true;
}

void CHmiEditorDlg::OnOK() {
    // Without an HMI block ("NO Hxx") the screen has nowhere to go: the user hears that the typed text is
    // not kept instead of losing it without a word.
    if (m_model.m_hmiBlocks.empty() && m_model.m_bModified)
        AfxMessageBox("The diagram has no HMI block: the text typed here is not kept.\nPlace an HMI block on "
                      "the sheet first.",
                      MB_OK);
    if (Apply())
        EndDialog(IDOK);
}

void CHmiEditorDlg::OnClose() {
    bool bHasHmi = false;
    for (const CItemBase* p : m_model.m_access.pBlocks->m_blocks)
        bHasHmi = bHasHmi || (p != nullptr && IsType(p->m_nType, BlockType::Hmi));
    if (m_model.m_bModified && bHasHmi) {
        CYesNoCancelDlg question(this);
        question.m_strText = ResourceText(62240);
        question.DoModal();
        if (question.m_nChoice == 0)
            return;
        if (question.m_nChoice == 2) {
            // A refused special screen keeps the editor open: the user asked to apply.
            if (Apply())
                EndDialog(IDOK);
            return;
        }
    }
    EndDialog(IDCANCEL);
}

void CHmiEditorDlg::OnCloseButton() {
    OnClose();
}

} // namespace fbd
