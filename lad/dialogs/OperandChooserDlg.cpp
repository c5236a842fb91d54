// The operand chooser's window: tabs, the number list and its two-key entry, the forms, the comment.
#include "lad/dialogs/OperandChooserDlg.h"

#include "lad/program/LadBrand.h"
#include "lad/program/OperandText.h"

#include "common/dialogs/TwoKeyEntry.h"

#include <cctype>
#include <cstring>

namespace lad {

BEGIN_MESSAGE_MAP(COperandChooserDlg, CDialog)
ON_NOTIFY(TCN_SELCHANGE, COperandChooserDlg::kTab, OnSelchangeKindTab)
ON_CBN_SELCHANGE(COperandChooserDlg::kNumber, OnSelchangeNumber)
ON_CBN_CLOSEUP(COperandChooserDlg::kNumber, OnCloseupNumber)
ON_BN_CLICKED(COperandChooserDlg::kNote, OnNoteButton)
END_MESSAGE_MAP()

COperandChooserDlg::COperandChooserDlg(IOperandChooserHost& host, CWnd* pParent)
    : CDialog(IDD, pParent), m_host(host) {}

void COperandChooserDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kTab, m_tabKinds);
    DDX_Control(pDX, kNumber, m_number);
    DDX_Check(pDX, kZOption, m_nZOption);
}

int COperandChooserDlg::CurrentTab() const {
    const int t = m_tabKinds.GetCurSel();
    return t >= 0 && t < (int)m_tabs.size() ? t : (int)m_tabs.size() - 1;
}

void COperandChooserDlg::SetHint(const ChooserTab& tab) {
    // Under the Dravik brand the hint keeps the template's text.
    if (IsBrandWord(m_host.BrandText(), "Dravik"))
        return;
    CString hint;
    hint.LoadString(tab.nHint);
    SetDlgItemText(kHint, hint);
}

void COperandChooserDlg::ShowTab(int nTab, int nEntry) {
    const ChooserTab& tab = m_tabs[(size_t)nTab];
    const bool bList = tab.nLastNumber > 0;
    const bool bZ = tab.letter == 'Z';
    m_number.ResetContent();
    for (int n = 1; n <= tab.nLastNumber; ++n) {
        CString s;
        s.Format("%.2X", n);
        m_number.AddString(s);
    }
    m_number.SetCurSel(bList ? nEntry : -1);
    m_number.EnableWindow(bList);
    GetDlgItem(kNote)->EnableWindow(bList);
    SetDlgItemText(kLetter, tab.letter == 'D' ? "D" : bList ? tab.label : CString(" "));
    SetDlgItemText(kRange, bList ? tab.range : CString(" "));
    GetDlgItem(kRange)->EnableWindow(tab.letter != 'D');
    GetDlgItem(kRange)->ShowWindow(bZ ? SW_HIDE : SW_SHOW);
    GetDlgItem(kZRange)->ShowWindow(bZ ? SW_SHOW : SW_HIDE);
    GetDlgItem(kZOption)->ShowWindow(bZ ? SW_SHOW : SW_HIDE);
    SetHint(tab);
}

BOOL COperandChooserDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const bool bBasic = m_host.IsBasicModel();
    m_tabs = ChooserTabs(bBasic);
    for (size_t i = 0; i < m_tabs.size(); ++i)
        m_tabKinds.InsertItem((int)i, m_tabs[i].label);
    const int tab = ChooserTabOfCell(m_szCell[0], bBasic);
    m_tabKinds.SetCurSel(tab);
    m_nPresetTab = tab;
    m_nPresetEntry = ChooserPresetEntry(m_szCell, m_tabs[(size_t)tab]);
    ShowTab(tab, m_nPresetEntry);
    // The form: the case of the preset's letter, with both buttons enabled, also for a letter that has no tab
    // (a tool's H, P or L opens the empty-cell tab); a cell without a letter fixes the normally open form.
    const char c = m_szCell[0];
    const bool bLetter = std::isalpha((unsigned char)c);
    const bool bClosed = bLetter && std::islower((unsigned char)c);
    CheckRadioButton(kOpen, kClosed, bClosed ? kClosed : kOpen);
    GetDlgItem(kOpen)->EnableWindow(bLetter);
    GetDlgItem(kClosed)->EnableWindow(bLetter);
    if (m_host.IsShiftHeld())
        CheckRadioButton(kOpen, kClosed, kClosed);
    const char bytes[4] = {' ', m_szCell[0], m_szCell[1], m_szCell[2]};
    m_strNote = GetCellNoteFromBytes(m_host.ChooserProgram(), bytes);
    if (m_toolTip.GetSafeHwnd() == nullptr)
        m_toolTip.Create(this);
    m_toolTip.Activate(TRUE);
    m_toolTip.AddTool(GetDlgItem(kNote), m_strNote);
    UpdateData(FALSE);
    // The number is what the user types first: a tab with numbers opens with the focus in their list, where the
    // keys choose one; the other tabs keep the first control's focus.
    if (m_number.IsWindowEnabled()) {
        m_number.SetFocus();
        return FALSE;
    }
    return TRUE;
}

void COperandChooserDlg::OnSelchangeKindTab(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    const int t = CurrentTab();
    ShowTab(t, 0);
    const ChooserTab& tab = m_tabs[(size_t)t];
    const bool bLetter = tab.letter != '-' && tab.letter != ' ';
    CheckRadioButton(kOpen, kClosed, kOpen);
    GetDlgItem(kOpen)->EnableWindow(bLetter);
    GetDlgItem(kClosed)->EnableWindow(bLetter);
    m_strNote = tab.nKindCode > 0 ? GetOperandNote(m_host.ChooserProgram(), tab.nKindCode, 0) : CString();
}

void COperandChooserDlg::NoteOfSelection() {
    const ChooserTab& tab = m_tabs[(size_t)CurrentTab()];
    const int sel = m_number.GetCurSel();
    if (tab.nKindCode <= 0 || sel < 0) {
        m_strNote.Empty();
        return;
    }
    m_strNote = sel < tab.nLastNumber ? GetOperandNote(m_host.ChooserProgram(), tab.nKindCode, sel) : CString();
}

void COperandChooserDlg::OnSelchangeNumber() {
    UpdateData(FALSE);
    NoteOfSelection();
}

void COperandChooserDlg::OnCloseupNumber() {
    NoteOfSelection();
}

BOOL COperandChooserDlg::PreTranslateMessage(MSG* pMsg) {
    if (m_toolTip.GetSafeHwnd()) {
        m_toolTip.UpdateTipText(m_strNote, GetDlgItem(kNote));
        m_toolTip.RelayEvent(pMsg);
    }
    if (pMsg->message == WM_KEYDOWN && m_number.GetSafeHwnd() && GetFocus() == &m_number) {
        const ChooserTab& tab = m_tabs[(size_t)CurrentTab()];
        const UINT key = (UINT)pMsg->wParam;
        const bool bOpen = m_number.GetDroppedState() != FALSE;
        // Any key on the closed list is the first of two: one that names no digit (an arrow key, F4) counts as
        // none, so the second key then makes the number alone.
        if (tab.nLastNumber > 0 && !bOpen)
            m_nFirstKey = (int)key;
        if (tab.nLastNumber > 0 && HexKeyValue(key) >= 0) {
            // The keys name a number: its entry in the list 01..last.
            const std::optional<int> entry = TypeAheadIndex(tab.nLastNumber, bOpen, (UINT)(m_nFirstKey & 0xFF), key,
                                                            TypeAheadBeyond::Ignore);
            if (!bOpen) {
                // The key is the first of two; '0' opens no list (the list's own keys take it), but a list the
                // user then opens takes the second key after it: 0 then C is 0C.
                if (key == '0')
                    return CDialog::PreTranslateMessage(pMsg);
                m_number.SetCurSel(entry ? *entry : -1);
                m_number.ShowDropDown(TRUE);
            } else {
                m_number.ShowDropDown(FALSE);
                m_number.SetCurSel(entry ? *entry : -1);
            }
            OnSelchangeNumber();
            return TRUE;
        }
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void COperandChooserDlg::OnNoteButton() {
    CString note = m_strNote;
    if (m_host.EditOperandNote(this, note) == IDOK)
        m_strNote = note;
}

void COperandChooserDlg::OnOK() {
    m_bNormallyOpen = IsDlgButtonChecked(kOpen) == BST_CHECKED ? 1 : 0;
    const ChooserTab& tab = m_tabs[(size_t)CurrentTab()];
    int entry = m_number.GetCurSel();
    // No number chosen on the preset's tab (keys that named no number of the list): the cell keeps its own.
    if (entry < 0 && CurrentTab() == m_nPresetTab)
        entry = m_nPresetEntry;
    ComposeChooserCell(tab, entry, m_bNormallyOpen != 0, m_szCell);
    CDialog::OnOK();
}

INT_PTR RunOperandChooser(IOperandChooserHost& host, CWnd* pParent, char cell[4], int& nZOption,
                          CString& strNote) {
    COperandChooserDlg dlg(host, pParent);
    std::memcpy(dlg.m_szCell, cell, 4);
    dlg.m_nZOption = nZOption;
    const INT_PTR result = dlg.DoModal();
    if (result == IDOK) {
        std::memcpy(cell, dlg.m_szCell, 4);
        nZOption = dlg.m_nZOption;
        strNote = dlg.m_strNote;
    }
    return result;
}

} // namespace lad
