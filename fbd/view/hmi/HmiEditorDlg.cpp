// The HMI/Text editor dialog: controls, painting, blink, mouse, keys, OK and the close question.
#include "fbd/view/hmi/HmiEditorDlg.h"

#include "fbd/app/Globals.h"
#include "fbd/blocks/BlockKinds.h"
#include "fbd/blocks/BlockText.h"

#include "common/dialogs/QuestionDlg.h"
#include "common/dialogs/TextEntryDlg.h"

#include "platform/gdi/Dc.h"
#include "platform/os/Locale.h"
#include "platform/os/Resource.h"
#include "platform/ui/Input.h"
#include "platform/ui/MessageBox.h"

#include <algorithm>

namespace fbd {

BEGIN_MESSAGE_MAP(CHmiEditorDlg, CDialog)
ON_WM_PAINT()
ON_WM_TIMER()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_SETCURSOR()
ON_WM_CLOSE()
ON_CBN_SELCHANGE(CHmiEditorDlg::kScreenCombo, OnScreenSelChange)
ON_BN_CLICKED(CHmiEditorDlg::kClear, OnClearScreen)
ON_NOTIFY(LVN_ITEMCHANGED, CHmiEditorDlg::kBlockList, OnBlockItemChanged)
ON_NOTIFY(NM_CLICK, CHmiEditorDlg::kFieldList, OnFieldClick)
ON_BN_CLICKED(CHmiEditorDlg::kShowOnPanel, OnScreenFlagCheck)
ON_BN_CLICKED(CHmiEditorDlg::kSpecial, OnSpecialScreenCheck)
ON_BN_CLICKED(CHmiEditorDlg::kEditGlyphs, OnEditUserGlyphs)
ON_BN_CLICKED(CHmiEditorDlg::kPaletteChars, OnPaletteCharacters)
ON_BN_CLICKED(CHmiEditorDlg::kPaletteTable, OnPaletteTable)
ON_BN_CLICKED(CHmiEditorDlg::kPaletteUser, OnPaletteUserGlyphs)
ON_BN_CLICKED(CHmiEditorDlg::kCloseButton, OnCloseButton)
ON_EN_CHANGE(CHmiEditorDlg::kTextEdit, OnTextChange)
ON_BN_CLICKED(CHmiEditorDlg::kTextButton, OnSpecialText)
ON_BN_CLICKED(CHmiEditorDlg::kAnalogButton, OnAnalogSettings)
END_MESSAGE_MAP()

namespace {
constexpr COLORREF kLcdGround = RGB(150, 190, 120);
constexpr COLORREF kInk = RGB(20, 30, 20);
} // namespace

CHmiEditorDlg::CHmiEditorDlg(const HmiProgramAccess& access, CWnd* pParent) : CDialog(IDD, pParent), m_model(access) {}

void CHmiEditorDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kScreenCombo, m_combo);
    DDX_Control(pDX, kBlockList, m_blockList);
    DDX_Control(pDX, kFieldList, m_fieldList);
    DDX_Check(pDX, kShowOnPanel, m_bShowOnPanel);
    DDX_Check(pDX, kSpecial, m_bSpecialScreen);
    DDX_Radio(pDX, kPaletteChars, m_nPalette);
    DDX_Text(pDX, kTextEdit, m_strText);
}

BOOL CHmiEditorDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const int offer = m_nOfferUserGlyphs >= 0 ? m_nOfferUserGlyphs
                                              : (GetSystemDefaultLangID() == 1028 || GetSystemDefaultLangID() == 2052);
    if (!offer)
        GetDlgItem(kPaletteUser)->ShowWindow(SW_HIDE);
    GetDlgItem(kClearGlyph)->ShowWindow(SW_HIDE);
    GetDlgItem(kEditGlyphs)->ShowWindow(SW_HIDE);
    SetTimer(kBlinkTimer, 400, nullptr);
    m_model.Open(BuildCharPalette(m_bNewGlyphs, m_nCharset), m_strBrandWord, m_pUserGlyphs);
    m_images.Create(570, 48, 0, RGB(255, 255, 255));
    m_blockList.SetImageList(&m_images, LVSIL_SMALL);
    m_bFilling = true;
    for (int i = 0; i < (int)m_model.m_blockIndexes.size(); ++i)
        m_blockList.InsertItem(i, m_model.BlockItemText(i), m_model.BlockItemImage(i));
    m_bFilling = false;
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

CRect CHmiEditorDlg::PaletteCell(int k) const {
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

// ---------------------------------------------------------------------------------------------------------------
// Painting: characters in the LCD's ink, double-width characters dot by dot.

void CHmiEditorDlg::DrawPattern(CDC& dc, const CRect& rc, const BYTE* pattern) {
    if (pattern == nullptr)
        return;
    const int dot = std::max(1, std::min(rc.Width(), rc.Height()) / 16);
    const int x0 = rc.left + (rc.Width() - 16 * dot) / 2, y0 = rc.top + (rc.Height() - 16 * dot) / 2;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (pattern[2 * y + x / 8] & (0x80 >> (x % 8)))
                dc.FillSolidRect(x0 + x * dot, y0 + y * dot, dot, dot, kInk);
}

void CHmiEditorDlg::DrawCell(CDC& dc, const CRect& rc, int nGlyph, int nNext, bool bWide) {
    if (bWide) {
        const BYTE* pattern = nullptr;
        if (nGlyph == kGlyphUserChar && nNext >= 0 && nNext < kUserChars)
            pattern = m_model.m_userGlyphs + 32 * nNext;
        else if (nGlyph == kGlyphTableChar && nNext >= 0 && nNext < kBuiltinGlyphs)
            pattern = g_builtinGlyphs[nNext];
        DrawPattern(dc, rc, pattern);
        return;
    }
    char c = '?';
    if (nGlyph >= 279 && nGlyph <= 369)
        c = (char)(nGlyph - 247);
    else if (nGlyph == kGlyphSpace)
        c = ' ';
    if (c == ' ')
        return;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kInk);
    CString s(c);
    CRect r = rc;
    dc.DrawText(s, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void CHmiEditorDlg::Paint(CDC& dc) {
    const CRect lcd = m_bLargeLayout ? CRect(18, 66, 278, 180) : CRect(8, 56, 208, 140);
    dc.FillSolidRect(&lcd, kLcdGround);
    const HmiEditScreen& s = m_model.Cur();
    for (int c = 0; c < kScreenCells; ++c) {
        const int g = s.m_glyphs[c];
        const bool bWide = (g == kGlyphUserChar || g == kGlyphTableChar) && c % kScreenColumns != 15;
        if (bWide) {
            CRect rc = LcdCell(c);
            rc.right = LcdCell(c + 1).right;
            DrawCell(dc, rc, g, s.m_glyphs[c + 1], true);
            ++c;
            continue;
        }
        DrawCell(dc, LcdCell(c), g, 0, false);
    }
    if (m_bBlinkOn) {
        const int r = m_model.m_nCursor / kScreenColumns, c = m_model.m_nCursor % kScreenColumns;
        if (m_bLargeLayout)
            dc.FillSolidRect(20 + 16 * c, 91 + 27 * r, 13, 2, kInk);
        else
            dc.FillSolidRect(12 + 12 * c, 76 + 20 * r, 8, 2, kInk);
    }
    const CRect pal = m_bLargeLayout ? CRect(20, 355, 596, 493) : CRect(10, 305, 475, 425);
    dc.FillSolidRect(&pal, RGB(255, 255, 255));
    for (int k = 0; k < PaletteSize(); ++k) {
        const CRect rc = PaletteCell(k);
        if (m_nPalette == 0) {
            DrawCell(dc, rc, m_model.m_palette.glyphs[k], 0, false);
        } else {
            dc.Draw3dRect(&rc, RGB(128, 128, 128), RGB(128, 128, 128));
            DrawCell(dc, rc, m_nPalette == 1 ? kGlyphTableChar : kGlyphUserChar,
                     m_nPalette == 1 ? TablePattern(k) : k, true);
        }
    }
}

void CHmiEditorDlg::OnPaint() {
    CPaintDC dc(this);
    Paint(dc);
}

void CHmiEditorDlg::Repaint() {
    Invalidate(FALSE);
}

void CHmiEditorDlg::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kBlinkTimer)
        return CDialog::OnTimer(nIDEvent);
    m_bBlinkOn = !m_bBlinkOn;
    Repaint();
}

// ---------------------------------------------------------------------------------------------------------------
// Mouse and keys

void CHmiEditorDlg::ClickAt(CPoint pt) {
    if (pt.y < 200) {
        for (int c = 0; c < kScreenCells; ++c)
            if (LcdCell(c).PtInRect(pt)) {
                m_model.m_nCursor = c;
                m_bBlinkOn = 1;
                SelectItemAtCursor();
                Repaint();
                SetMouseCursor(kEditCursor);
                return;
            }
        SetMouseCursor(0);
        return;
    }
    for (int k = 0; k < PaletteSize(); ++k) {
        if (!PaletteCell(k).PtInRect(pt))
            continue;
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
        Repaint();
        SetMouseCursor(kEditCursor);
        return;
    }
}

bool CHmiEditorDlg::OverCellOrEntry(CPoint pt) const {
    for (int c = 0; c < kScreenCells; ++c)
        if (LcdCell(c).PtInRect(pt))
            return true;
    for (int k = 0; k < PaletteSize(); ++k)
        if (PaletteCell(k).PtInRect(pt))
            return true;
    return false;
}

void CHmiEditorDlg::SetMouseCursor(UINT nCursor) {
    HCURSOR hCursor = nCursor != 0 ? ::LoadCursor(AfxGetResourceHandle(), nCursor) : ::LoadCursor(nullptr, IDC_ARROW);
    m_nMouseCursor = nCursor;
    if (hCursor != nullptr)
        ::SetCursor(hCursor);
}

void CHmiEditorDlg::OnLButtonDown(UINT nFlags, CPoint point) {
    ClickAt(point);
    CDialog::OnLButtonDown(nFlags, point);
}

void CHmiEditorDlg::OnLButtonUp(UINT nFlags, CPoint point) {
    SetMouseCursor(OverCellOrEntry(point) ? kEditCursor : 0);
    CDialog::OnLButtonUp(nFlags, point);
}

void CHmiEditorDlg::OnMouseMove(UINT nFlags, CPoint point) {
    SetMouseCursor(OverCellOrEntry(point) ? kEditCursor : 0);
    CDialog::OnMouseMove(nFlags, point);
}

// The mouse handlers choose the cursor; the window's own choice would undo theirs at every move.
BOOL CHmiEditorDlg::OnSetCursor(CWnd*, UINT, UINT) {
    return TRUE;
}

BOOL CHmiEditorDlg::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && m_nPalette == 0) {
        const UINT vk = (UINT)pMsg->wParam;
        CWnd* pFocus = GetFocus();
        const bool bInText = pFocus != nullptr && pFocus->GetDlgCtrlID() == kTextEdit;
        const bool bKey = (vk >= 0x30 && vk <= 0x39) || (vk >= 0x41 && vk <= 0x5A) || (vk >= 0x60 && vk <= 0x69) ||
                          vk == 0x20;
        if (bKey && !bInText) {
            int entry = -1;
            if (vk >= 0x60 && vk <= 0x69) {
                entry = (int)vk - 0x50;
            } else {
                BYTE state[256] = {};
                ::GetKeyboardState(state);
                WORD ch = 0;
                if (::ToAscii(vk, 0, state, &ch, 0) == 1)
                    entry = (int)(ch & 0xFF) - 0x20;
            }
            m_model.m_nPalette = 0;
            m_model.WriteEntry(entry, false);
            m_bBlinkOn = 1;
            SyncScreenControls();
            Repaint();
            return TRUE;
        }
    }
    return CDialog::PreTranslateMessage(pMsg);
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
    if (m_nCurBlockItem >= 0)
        m_blockList.SetItemState(m_nCurBlockItem, 0, LVIS_SELECTED | LVIS_FOCUSED);
    int item = -1, choice = -1;
    if (!m_model.ItemAtCursor(item, choice))
        return;
    m_blockList.SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_nCurBlockItem = item;
    FillFieldList(item);
    m_fieldList.SetItemState(choice, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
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
    const CString kept = m_strText;
    UpdateData(TRUE);
    if (m_strText.GetLength() > 11) {
        m_strText = kept;
        UpdateData(FALSE);
    }
}

void CHmiEditorDlg::OnSpecialText() {
    if (m_model.m_nCurScreen >= 20) {
        AfxMessageBox(ResourceText(62427), MB_OK);
        return;
    }
    UpdateData(TRUE);
    CShortTextDlg dlg(this);
    dlg.m_strText = m_strText;
    if (dlg.DoModal() != IDOK)
        return;
    m_strText = dlg.m_strText;
    UpdateData(FALSE);
    m_model.SetSpecialText(m_strText.Left(CShortTextDlg::kMaxChars));
    Repaint();
}

void CHmiEditorDlg::SetPalette(int nPage) {
    m_nPalette = nPage;
    m_model.m_nPalette = nPage;
    GetDlgItem(kClearGlyph)->ShowWindow(SW_HIDE);
    GetDlgItem(kEditGlyphs)->ShowWindow(nPage == 2 ? SW_SHOW : SW_HIDE);
    UpdateData(FALSE);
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
    if (m_editUserGlyphs(copy) == IDOK) {
        std::copy(std::begin(copy), std::end(copy), m_model.m_userGlyphs);
        m_model.m_bModified = 1;
    }
    Repaint();
}

void CHmiEditorDlg::OnAnalogSettings() {
    if (m_editAnalogSettings)
        m_editAnalogSettings();
}

// ---------------------------------------------------------------------------------------------------------------
// OK and closing

bool CHmiEditorDlg::Apply() {
    UpdateData(TRUE);
    const int bad = m_model.FirstInvalidSpecialScreen();
    if (bad >= 0) {
        m_combo.SetCurSel(bad);
        m_model.SelectScreen(bad);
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
