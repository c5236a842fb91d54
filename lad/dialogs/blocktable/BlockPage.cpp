// The page pattern of the block-table dialog and the output and marker pages.
#include "lad/dialogs/blocktable/BlockPage.h"

#include "lad/dialogs/blocktable/OperandNoteDlg.h"
#include "lad/program/ElementKinds.h"

#include "common/dialogs/TwoKeyEntry.h"

namespace lad {

CString ElementNoteKey(int nKind, int nNumber) {
    const ElementKind* kind = FindElementKind(nKind);
    if (kind == nullptr || kind->pszLetters == nullptr || kind->cCoilKey == 0)
        return CString();
    CString key;
    const CString letters = kind->pszLetters;
    if (nKind == kKindShift)
        key = "SH";
    else if (letters.GetLength() >= 2)
        key = letters.Left(2);
    else
        key = letters + letters;
    CString digits;
    digits.Format("%.2X", nNumber & 0xFF);
    return key + digits;
}

// ---- CBlockPage

BEGIN_MESSAGE_MAP(CBlockPage, CDialog)
ON_CBN_SELCHANGE(CBlockPage::kNumberCombo, OnSelChangeNumber)
ON_BN_CLICKED(CBlockPage::kNoteButton, OnNoteButton)
END_MESSAGE_MAP()

CBlockPage::CBlockPage(UINT nIDTemplate, int nKind) : CDialog(nIDTemplate), m_nTemplate(nIDTemplate), m_nKind(nKind) {}

void CBlockPage::Attach(const CLadProgram& program, IBlockTableHost& host) {
    m_pProgram = &program;
    m_pHost = &host;
}

void CBlockPage::SetTables(const std::vector<BYTE>& table) {
    m_table = table;
    m_tableSaved = table;
}

bool CBlockPage::IsReadOnly() const {
    return m_pHost != nullptr && m_pHost->ProgramRunning();
}

int CBlockPage::NumberCount() const {
    return (int)::SendDlgItemMessage(GetSafeHwnd(), kNumberCombo, CB_GETCOUNT, 0, 0);
}

void CBlockPage::FillNumbers(int nCount) {
    CComboBox* combo = (CComboBox*)GetDlgItem(kNumberCombo);
    if (combo == nullptr)
        return;
    combo->ResetContent();
    for (int n = 1; n <= nCount; ++n) {
        CString s;
        s.Format("%.2X", n);
        combo->AddString(s);
    }
    CString range;
    range.Format("(01-%.2X)", nCount);
    SetDlgItemText(kRangeText, range);
}

BOOL CBlockPage::OnInitDialog() {
    CDialog::OnInitDialog();
    // The picture's corner marks only place the timing picture: hidden, they do not paint over it.
    for (int id : {1214, 1218})
        ShowControl(id, false);
    if (m_tip.GetSafeHwnd() == nullptr)
        m_tip.Create(this);
    m_tip.Activate(TRUE);
    if (CWnd* button = GetDlgItem(kNoteButton)) {
        m_tip.AddTool(button, m_strNote);
        m_tip.UpdateTipText(m_strNote, button);
    }
    return TRUE;
}

void CBlockPage::ShowControl(int nId, bool bShow) {
    if (CWnd* w = GetDlgItem(nId))
        w->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CBlockPage::EnableControl(int nId, bool bEnable) {
    if (CWnd* w = GetDlgItem(nId))
        w->EnableWindow(bEnable ? TRUE : FALSE);
}

int CBlockPage::ComboSelection(int nId) { return (int)SendDlgItemMessage(nId, CB_GETCURSEL); }

CString CBlockPage::LoadText(UINT nId) {
    CString s;
    s.LoadString(nId);
    return s;
}

void CBlockPage::PaintPicture(CDC& dc, UINT nBitmap) {
    CWnd* picture = GetDlgItem(1218);
    CWnd* frame = GetDlgItem(1212);
    CWnd* top = GetDlgItem(1214);
    if (picture == nullptr || frame == nullptr || top == nullptr)
        return;
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(nBitmap))
        return; // the library holds no picture: the area stays empty
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* old = memory.SelectObject(&bitmap);
    CRect rp, rf, rt;
    picture->GetWindowRect(&rp);
    frame->GetWindowRect(&rf);
    top->GetWindowRect(&rt);
    ScreenToClient(&rp);
    ScreenToClient(&rf);
    ScreenToClient(&rt);
    dc.StretchBlt(rp.left, rp.top, rf.Width() - 30, rf.bottom - rt.top - 15, &memory, 0, 0, 302, 115, SRCAND);
    memory.SelectObject(old);
}

void CBlockPage::InvalidatePicture() {
    // The whole frame, ground erased: the picture is ANDed in, so the previous one must not stay under it.
    if (CWnd* frame = GetDlgItem(1212)) {
        CRect rc;
        frame->GetWindowRect(&rc);
        ScreenToClient(&rc);
        InvalidateRect(&rc, TRUE);
    }
}

void CBlockPage::EnableEditing(bool bEnable) {
    if (CWnd* combo = GetDlgItem(kNumberCombo))
        combo->EnableWindow(bEnable ? TRUE : FALSE);
}

void CBlockPage::ShowEntry(int nIndex) {
    m_nIndex = nIndex;
    SendDlgItemMessage(kNumberCombo, CB_SETCURSEL, (WPARAM)nIndex);
    EnableEditing(!IsReadOnly());
    TakeNote(nIndex);
    UpdateData(FALSE);
}

void CBlockPage::TakeNote(int nIndex) {
    // The comment of the entry shown stays as typed while the entry's fields change and the page is shown
    // again; another entry shows its own comment from the program.
    if (nIndex == m_nNoteIndex)
        return;
    m_nNoteIndex = nIndex;
    m_strNote = m_pProgram != nullptr ? m_pProgram->m_notes.GetNote(ElementNoteKey(m_nKind, nIndex + 1)) : CString();
}

void CBlockPage::OnSelChangeNumber() {
    // A number change drops whatever was edited on the entry left. The entry is shown again even when the
    // number chosen is the one shown (typed again, or picked again in the list): its edits are dropped too,
    // and the fields must not go on showing values that OK no longer writes.
    m_table = m_tableSaved;
    const int sel = (int)SendDlgItemMessage(kNumberCombo, CB_GETCURSEL);
    if (sel >= 0)
        ShowEntry(sel);
}

void CBlockPage::OnNoteButton() {
    COperandNoteDlg dlg;
    dlg.m_strText = m_strNote;
    if (dlg.DoModal() == IDOK)
        m_strNote = dlg.m_strText;
}

BOOL CBlockPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Enter in a page is the dialog's OK.
    if (wParam == IDOK) {
        CWnd* tab = GetParent();
        CWnd* dialog = tab != nullptr ? tab->GetParent() : nullptr;
        if (dialog != nullptr)
            dialog->PostMessage(WM_COMMAND, IDOK, 0);
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CBlockPage::OnCancel() {
    CWnd* tab = GetParent();
    CWnd* dialog = tab != nullptr ? tab->GetParent() : nullptr;
    if (dialog != nullptr)
        dialog->PostMessage(WM_CLOSE, 0, 0);
}

BOOL CBlockPage::PreTranslateMessage(MSG* pMsg) {
    RelayTip(pMsg);
    return NumberKeys(pMsg);
}

void CBlockPage::RelayTip(MSG* pMsg) {
    if (CWnd* button = GetDlgItem(kNoteButton); button != nullptr && m_tip.GetSafeHwnd() != nullptr) {
        m_tip.UpdateTipText(m_strNote, button);
        m_tip.RelayEvent(pMsg);
    }
}

BOOL CBlockPage::NumberKeys(MSG* pMsg) {
    switch (TwoKeyEntry(pMsg, kNumberCombo)) {
    case TwoKey::Selected: OnSelChangeNumber(); return TRUE;
    case TwoKey::Consumed: return TRUE;
    default: return CDialog::PreTranslateMessage(pMsg);
    }
}

CBlockPage::TwoKey CBlockPage::TwoKeyEntry(MSG* pMsg, int nCombo) {
    if (pMsg->message == WM_LBUTTONDOWN)
        m_hTypedList = nullptr; // a list opened or closed by the mouse is the user's own
    if (pMsg->message != WM_KEYDOWN)
        return TwoKey::NotMine;
    CComboBox* combo = (CComboBox*)GetDlgItem(nCombo);
    const HWND focus = ::GetFocus();
    const HWND hCombo = combo != nullptr ? combo->GetSafeHwnd() : nullptr;
    if (hCombo == nullptr || focus == nullptr || (focus != hCombo && ::GetParent(focus) != hCombo))
        return TwoKey::NotMine;
    const UINT key = (UINT)pMsg->wParam;
    const bool open = combo->GetDroppedState() != FALSE;
    if (HexKeyValue(key) < 0) {
        // The list that a typed first key opened already shows the number chosen: Enter closes it and goes
        // on as Enter in a page, the dialog's OK (the list itself would take Enter only to close).
        const bool typed = m_hTypedList == hCombo;
        m_hTypedList = nullptr;
        if (key == VK_RETURN && typed && open)
            combo->ShowDropDown(FALSE);
        return TwoKey::NotMine;
    }
    m_hTypedList = nullptr;
    const int count = (int)combo->GetCount();
    const std::optional<int> index = TypeAheadIndex(count, open, (UINT)m_cFirstKey, key, TypeAheadBeyond::Ignore);
    if (!open) {
        m_cFirstKey = (int)key;
        if (key == '0')
            return TwoKey::PassOn;
    }
    if (index) {
        combo->SetCurSel(*index);
        combo->ShowDropDown(open ? FALSE : TRUE);
        if (!open)
            m_hTypedList = hCombo;
        return TwoKey::Selected;
    }
    if (open)
        combo->ShowDropDown(FALSE);
    return TwoKey::Consumed;
}

// ---- the output and marker pages

BEGIN_MESSAGE_MAP(CBlockPageCoil, CBlockPage)
ON_BN_CLICKED(1015, OnCoilMode0)
ON_BN_CLICKED(1017, OnCoilMode1)
ON_BN_CLICKED(1016, OnCoilMode2)
ON_BN_CLICKED(1018, OnCoilMode3)
END_MESSAGE_MAP()

BOOL CBlockPageCoil::OnInitDialog() {
    if (Kind() == kKindM || Kind() == kKindN)
        FillNumbers(m_pProgram != nullptr && m_pProgram->m_bBasicModel == 1 ? 15 : 63);
    return CBlockPage::OnInitDialog();
}

void CBlockPageCoil::DoDataExchange(CDataExchange* pDX) {
    CBlockPage::DoDataExchange(pDX);
    DDX_Radio(pDX, kFirstModeRadio, m_nCoilMode);
}

void CBlockPageCoil::EnableEditing(bool bEnable) {
    CBlockPage::EnableEditing(bEnable);
    for (int id : {1015, 1016, 1017, 1018})
        if (CWnd* radio = GetDlgItem(id))
            radio->EnableWindow(bEnable ? TRUE : FALSE);
}

void CBlockPageCoil::ShowEntry(int nIndex) {
    CBlockPage::ShowEntry(nIndex);
    if (Kind() == kKindQ)
        GotoDlgCtrl(GetDlgItem(kNumberCombo));
}

void CBlockPageCoil::OnSelChangeNumber() {
    UpdateData(TRUE);
    const int sel = (int)SendDlgItemMessage(kNumberCombo, CB_GETCURSEL);
    ShowEntry(sel >= 0 ? sel : 0);
}

} // namespace lad
