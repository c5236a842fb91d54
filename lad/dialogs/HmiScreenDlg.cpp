// The HMI screen editor's window: controls, what a click and a key do to the screens, OK and the close
// question.
#include "lad/dialogs/HmiScreenDlg.h"

#include "common/controls/GlyphDlg.h"
#include "common/dialogs/MessageDlg.h"
#include "common/dialogs/TextEntryDlg.h"

#include "platform/gdi/Dc.h"
#include "platform/os/Resource.h"
#include "platform/ui/MessageBox.h"

#include <algorithm>
#include <cstring>

namespace lad {

BEGIN_MESSAGE_MAP(CHmiScreenDlg, CHmiEditorBase)
ON_WM_CLOSE()
ON_NOTIFY(TCN_SELCHANGE, CHmiScreenDlg::kTab, OnSelchangeScreenTab)
ON_BN_CLICKED(CHmiScreenDlg::kScreenFlag, OnScreenFlag)
ON_CBN_SELCHANGE(1126, OnSelchangeTimerList)
ON_CBN_SELCHANGE(1127, OnSelchangeCounterList)
ON_CBN_SELCHANGE(1128, OnSelchangeClockList)
ON_CBN_SELCHANGE(1129, OnSelchangeCompareList)
ON_CBN_SELCHANGE(1130, OnSelchangeInputList)
ON_CBN_SELCHANGE(1131, OnSelchangeMarkerList)
ON_CBN_SELCHANGE(1132, OnSelchangeExtInputList)
ON_CBN_SELCHANGE(1133, OnSelchangeKeyList)
ON_CBN_SELCHANGE(CHmiScreenDlg::kRegisterItem, OnSelchangeRegisterItem)
ON_CBN_SELCHANGE(CHmiScreenDlg::kAnalogKind, OnSelchangeAnalogKind)
ON_CBN_SELCHANGE(CHmiScreenDlg::kAnalogList, OnSelchangeAnalogList)
ON_BN_CLICKED(CHmiScreenDlg::kAnalogGain, OnAnalogGain)
ON_EN_CHANGE(CHmiScreenDlg::kTitleEdit, OnChangeTitleText)
ON_BN_CLICKED(CHmiScreenDlg::kTitleRow, OnTitleRow)
ON_BN_CLICKED(CHmiScreenDlg::kClear, OnClearScreen)
ON_BN_CLICKED(CHmiScreenDlg::kRadioChars, OnCharPalette)
ON_BN_CLICKED(CHmiScreenDlg::kRadioBuiltin, OnBuiltinPalette)
ON_BN_CLICKED(CHmiScreenDlg::kRadioUser, OnUserPalette)
ON_BN_CLICKED(CHmiScreenDlg::kEditUserGlyphs, OnEditUserGlyphs)
END_MESSAGE_MAP()

namespace {

// The combo of each insert list; the three analog lists share 1305.
constexpr int kListCombo[kListCount] = {1126, 1127, 1128, 1129, 1130, 1131,
                                        1132, 1133, 1290, 1305, 1305, 1305};

CString HmiDlgText(UINT nId) {
    CString s;
    s.LoadString(nId);
    return s;
}

// A refusal is told in the program's message dialog (template 158), as every message of the ladder editor
// that asks nothing.
void ShowHmiMessage(CWnd* pOwner, const CString& strText) {
    CMessageDlg dlg(158, "System", pOwner);
    dlg.m_strText = strText;
    dlg.DoModal();
}

} // namespace

CHmiScreenDlg::CHmiScreenDlg(CLadProgram& program, CWnd* pParent)
    : CHmiEditorBase(IDD, pParent,
                     HmiEditorControls{kTitleEdit, kHiddenButton, kEditUserGlyphs, kRadioUser, kEditCursor}),
      m_program(program) {
    m_nUnderlineOn = kUnderlineOn;
    m_nUnderlineOff = kUnderlineOff;
}

void CHmiScreenDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kTab, m_tab);
    for (int l = kListTimer; l <= kListKey; ++l)
        DDX_Control(pDX, kListCombo[l], m_lists[l]);
    DDX_Control(pDX, kRegisterItem, m_lists[kListRegister]);
    DDX_Control(pDX, kAnalogList, m_lists[kListAnalogA]);
    DDX_Control(pDX, kRegisterNumber, m_registerNumber);
    DDX_Control(pDX, kAnalogKind, m_analogKind);
    DDX_Check(pDX, kScreenFlag, m_bScreenFlag);
    DDX_Text(pDX, kTitleEdit, m_strTitle);
    DDX_Radio(pDX, kRadioChars, m_nPalette);
}

BOOL CHmiScreenDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!m_bFontOpen) {
        GetDlgItem(kRadioBuiltin)->EnableWindow(FALSE);
        GetDlgItem(kRadioUser)->EnableWindow(FALSE);
    }
    m_model.m_nCursor = 0;
    for (int s = 0; s < kHmiScreens; ++s) {
        CString name;
        name.Format("H%.2X", s + 1);
        m_tab.InsertItem(s, name);
    }
    InitEditorControls();
    m_model.Open(m_program, m_settings);
    if (m_presetModeOne)
        for (int s = 0; s < kHmiScreens; ++s)
            m_model.m_screenFlag[s] = (*m_presetModeOne)[(size_t)s] ? 1 : 0;
    m_model.SelectScreen(std::clamp(m_nPresetScreen, 0, kHmiScreens - 1));
    m_bScreenFlag = m_model.m_screenFlag[m_model.m_nScreen];
    HmiListTexts texts{HmiDlgText(61526), HmiDlgText(61527), HmiDlgText(61528), HmiDlgText(61529), HmiDlgText(61530), HmiDlgText(61531)};
    m_model.BuildLists(texts);
    for (int l = kListTimer; l <= kListKey; ++l)
        FillCombo(kListCombo[l], (HmiList)l);
    FillCombo(kRegisterItem, kListRegister);
    if (m_registerNumber.GetCount() == 0)
        for (int n = 1; n <= 240; ++n) {
            CString s;
            s.Format("DR%.2X", n);
            m_registerNumber.AddString(s);
        }
    if (m_analogKind.GetCount() == 0)
        for (const char* kind : {"A", "AT", "AQ"})
            m_analogKind.AddString(kind);
    m_analogKind.SetCurSel(0);
    FillCombo(kAnalogList, kListAnalogA);
    m_lists[kListAnalogA].SetCurSel(16);
    GetDlgItem(kTitleRow)->EnableWindow(m_model.m_nScreen < 20);
    m_tab.SetCurSel(m_model.m_nScreen);
    UpdateData(FALSE);
    return TRUE;
}

void CHmiScreenDlg::FillCombo(int nCombo, HmiList list) {
    CComboBox* pCombo = static_cast<CComboBox*>(GetDlgItem(nCombo));
    if (pCombo == nullptr)
        return;
    pCombo->ResetContent();
    for (const HmiInsertItem& item : m_model.m_lists[list])
        pCombo->AddString(item.text);
}

// ---------------------------------------------------------------------------------------------------------------
// Geometry

CRect CHmiScreenDlg::LcdCell(int nCell) const {
    const int r = nCell / kHmiColumns, c = nCell % kHmiColumns;
    if (m_bLargeLayout)
        return CRect(30 + 16 * c, 55 + 27 * r, 30 + 16 * c + 13, 55 + 27 * r + 23);
    return CRect(25 + 12 * c, 55 + 20 * r, 25 + 12 * c + 10, 55 + 20 * r + 18);
}

CRect CHmiScreenDlg::PaletteDraw(int k) const {
    if (m_nPalette == kPaletteChars) {
        const int r = k / 36, c = k % 36;
        if (m_bLargeLayout)
            return CRect(30 + 16 * c, 345 + 23 * r, 30 + 16 * c + 13, 345 + 23 * r + 20);
        return CRect(30 + 12 * c, 310 + 19 * r, 30 + 12 * c + 10, 310 + 19 * r + 16);
    }
    const int r = k / 20, c = k % 20;
    if (m_bLargeLayout)
        return CRect(50 + 24 * c, 355 + 24 * r, 50 + 24 * c + 20, 355 + 24 * r + 20);
    return CRect(30 + 22 * c, 310 + 22 * r, 30 + 22 * c + 20, 310 + 22 * r + 18);
}

CRect CHmiScreenDlg::PaletteHit(int k) const {
    CRect rc = PaletteDraw(k);
    if (!m_bLargeLayout)
        rc.right = rc.left + (m_nPalette == kPaletteChars ? 11 : 25);
    return rc;
}

CRect CHmiScreenDlg::LcdArea() const {
    // The LCD's ground: the editor's area, grown to the cells with a small margin.
    CRect rc = m_bLargeLayout ? CRect(20, 50, 276, 178) : CRect(12, 53, 207, 140);
    const CRect first = LcdCell(0), last = LcdCell(kHmiCells - 1);
    rc.UnionRect(&rc, CRect(first.left - 4, first.top - 3, last.right + 4, last.bottom + 3));
    return rc;
}

CRect CHmiScreenDlg::PaletteArea() const {
    return m_bLargeLayout ? CRect(20, 345, 700, 493) : CRect(10, 305, 475, 425);
}

int CHmiScreenDlg::PaletteSize() const {
    return kPaletteItems[std::clamp(m_nPalette, 0, 2)];
}

// ---------------------------------------------------------------------------------------------------------------
// What the common window paints

int CHmiScreenDlg::CellGlyph(int nCell) const {
    return m_model.m_glyph[m_model.m_nScreen][nCell];
}

int CHmiScreenDlg::PaletteGlyph(int nEntry) const {
    return m_model.m_palette.glyphs[nEntry];
}

// The two-cell glyphs come from the font file: without it they take their cells and draw nothing.
const BYTE* CHmiScreenDlg::PairPattern(bool bUser, int nIndex) const {
    if (!m_bFontOpen)
        return nullptr;
    if (bUser)
        return nIndex >= 0 && nIndex < kUserGlyphs ? m_model.m_userGlyphs[nIndex] : nullptr;
    return m_pBuiltinGlyphs != nullptr && nIndex >= 0 && nIndex < 96 ? m_pBuiltinGlyphs[nIndex] : nullptr;
}

int CHmiScreenDlg::CursorCell() const {
    return m_model.m_nCursor;
}

// ---------------------------------------------------------------------------------------------------------------
// Mouse and keys

void CHmiScreenDlg::OnCellClicked(int nCell) {
    m_model.SetCursor(nCell);
}

void CHmiScreenDlg::OnPaletteClicked(int nEntry) {
    m_model.ClickPaletteItem(nEntry);
}

void CHmiScreenDlg::OnCharTyped(int nCode) {
    if (m_model.TypeChar(nCode)) {
        m_bBlink = 1;
        Repaint();
    }
}

void CHmiScreenDlg::OnPaletteShown(int nPalette) {
    m_model.SetPalette(nPalette);
}

// ---------------------------------------------------------------------------------------------------------------
// Screens and lists

void CHmiScreenDlg::ShowScreen(int nScreen) {
    UpdateData(TRUE);
    m_model.SetScreenFlag(m_bScreenFlag);
    m_model.SelectScreen(nScreen);
    m_bScreenFlag = m_model.m_screenFlag[m_model.m_nScreen];
    m_tab.SetCurSel(m_model.m_nScreen);
    GetDlgItem(kTitleRow)->EnableWindow(m_model.m_nScreen < 20);
    UpdateData(FALSE);
    Invalidate(FALSE);
}

void CHmiScreenDlg::OnSelchangeScreenTab(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    ShowScreen(std::max(0, m_tab.GetCurSel()));
}

void CHmiScreenDlg::OnScreenFlag() {
    UpdateData(TRUE);
    m_model.SetScreenFlag(m_bScreenFlag);
}

void CHmiScreenDlg::ListPicked(int nCombo, HmiList list) {
    CComboBox* pCombo = static_cast<CComboBox*>(GetDlgItem(nCombo));
    if (pCombo == nullptr)
        return;
    const int sel = pCombo->GetCurSel();
    if (sel < 0)
        return;
    if (list == kListRegister)
        m_model.m_nRegister = m_registerNumber.GetCurSel() + 1;
    m_model.ChooseListItem(list, sel);
    m_bBlink = 1;
    Repaint();
}

void CHmiScreenDlg::OnSelchangeTimerList() {
    ListPicked(1126, kListTimer);
}
void CHmiScreenDlg::OnSelchangeCounterList() {
    ListPicked(1127, kListCounter);
}
void CHmiScreenDlg::OnSelchangeClockList() {
    ListPicked(1128, kListClock);
}
void CHmiScreenDlg::OnSelchangeCompareList() {
    ListPicked(1129, kListCompare);
}
void CHmiScreenDlg::OnSelchangeInputList() {
    ListPicked(1130, kListInput);
}
void CHmiScreenDlg::OnSelchangeMarkerList() {
    ListPicked(1131, kListMarker);
}
void CHmiScreenDlg::OnSelchangeExtInputList() {
    ListPicked(1132, kListExtInput);
}
void CHmiScreenDlg::OnSelchangeKeyList() {
    ListPicked(1133, kListKey);
}
void CHmiScreenDlg::OnSelchangeRegisterItem() {
    ListPicked(kRegisterItem, kListRegister);
}

int CHmiScreenDlg::AnalogKind() const {
    const int k = m_analogKind.GetCurSel();
    return k == 1 ? kListAnalogAT : k == 2 ? kListAnalogAQ : kListAnalogA;
}

void CHmiScreenDlg::OnSelchangeAnalogKind() {
    const HmiList list = (HmiList)AnalogKind();
    FillCombo(kAnalogList, list);
    m_lists[kListAnalogA].SetCurSel((int)m_model.m_lists[list].size() - 1);
}

void CHmiScreenDlg::OnSelchangeAnalogList() {
    ListPicked(kAnalogList, (HmiList)AnalogKind());
}

void CHmiScreenDlg::OnAnalogGain() {
    if (m_editAnalogGain)
        m_editAnalogGain(this);
}

void CHmiScreenDlg::OnChangeTitleText() {
    LimitTitleText();
}

void CHmiScreenDlg::OnTitleRow() {
    if (m_model.m_nScreen >= 20) {
        ShowHmiMessage(this, HmiDlgText(61709));
        return;
    }
    UpdateData(TRUE);
    CShortTextDlg dlg(this, EditorBuild::Lad);
    dlg.m_strText = m_strTitle;
    if (dlg.DoModal() == IDOK)
        m_strTitle = dlg.m_strText;
    m_model.WriteTextRow(m_strTitle.Left(CShortTextDlg::kMaxChars));
    UpdateData(FALSE);
    Repaint();
}

void CHmiScreenDlg::OnClearScreen() {
    if (AfxMessageBox(HmiDlgText(61532), MB_YESNO) == IDYES)
        m_model.ClearScreen();
    Repaint();
}

void CHmiScreenDlg::OnCharPalette() {
    SetPalette(kPaletteChars);
}
void CHmiScreenDlg::OnBuiltinPalette() {
    SetPalette(kPaletteBuiltin);
}
void CHmiScreenDlg::OnUserPalette() {
    SetPalette(kPaletteUser);
}

void CHmiScreenDlg::OnEditUserGlyphs() {
    CGlyphDlg dlg(this, EditorBuild::Lad, m_pFontFile);
    std::memcpy(dlg.m_glyphs, m_model.m_userGlyphs, sizeof dlg.m_glyphs);
    dlg.m_nViewLargeFonts = m_bLargeLayout;
    if (dlg.DoModal() == IDOK)
        m_model.SetUserGlyphs(dlg.m_glyphs, dlg.m_bModified != 0);
    Invalidate(FALSE);
}

// ---------------------------------------------------------------------------------------------------------------
// OK and closing

CString CHmiScreenDlg::RefusalText(int nScreen) const {
    // The number takes the place of the text's "%d"; nothing else of the text is read as a format.
    CString number;
    number.Format("%d", nScreen);
    CString text = HmiDlgText(61710);
    text.Replace("%d", number);
    return text;
}

bool CHmiScreenDlg::Apply() {
    UpdateData(TRUE);
    m_model.SetScreenFlag(m_bScreenFlag);
    const int bad = m_model.RefusedScreen();
    if (bad >= 0) {
        ShowScreen(bad);
        ShowHmiMessage(this, RefusalText(bad + 1));
        return false;
    }
    m_model.WriteBack(m_program);
    if (m_onWritten)
        m_onWritten();
    return true;
}

void CHmiScreenDlg::OnOK() {
    if (Apply())
        EndDialog(IDOK);
}

void CHmiScreenDlg::OnCancel() {
    UpdateData(TRUE);
    m_model.SetScreenFlag(m_bScreenFlag);
    if (m_model.m_bModified) {
        const int answer = MessageBox(HmiDlgText(61622), HmiDlgText(61456), MB_YESNOCANCEL | MB_ICONINFORMATION);
        if (answer == IDCANCEL)
            return;
        if (answer == IDYES) {
            // A refused screen keeps the editor open on that screen.
            if (Apply())
                EndDialog(IDOK);
            return;
        }
    }
    EndDialog(IDCANCEL);
}

void CHmiScreenDlg::OnClose() {
    OnCancel();
}

} // namespace lad
