// The HMI display page.
#include "lad/dialogs/blocktable/HmiPage.h"

#include "lad/program/LadBrand.h"

#include <algorithm>

namespace lad {

namespace {
constexpr UINT kStrDisplay = 61499, kStrNoDisplay = 61500, kStrHint = 61647;
} // namespace

BEGIN_MESSAGE_MAP(CBlockPageH, CBlockPage)
ON_WM_PAINT()
END_MESSAGE_MAP()

CBlockPageH::CBlockPageH() : CBlockPage(IDD, kKindH) { m_bHasTable = true; }

BOOL CBlockPageH::OnInitDialog() {
    FillNumbers(IsBasic() ? 15 : 31);
    return CBlockPage::OnInitDialog();
}

void CBlockPageH::ShowEntry(int nIndex) {
    nIndex = std::clamp(nIndex, 0, std::max(0, NumberCount() - 1));
    m_nIndex = nIndex;
    m_nDispMode = Entry().Get(1) >> 4;
    // A mode other than 1 or 2 (a damaged entry) shows no selection and no caption.
    const bool known = m_nDispMode == 1 || m_nDispMode == 2;
    SendDlgItemMessage(kMode, CB_SETCURSEL, (WPARAM)(known ? m_nDispMode - 1 : -1));
    SendDlgItemMessage(kNumberCombo, CB_SETCURSEL, (WPARAM)nIndex);
    SetDlgItemText(1043, "(1~2)");
    SetDlgItemText(kModeText, m_nDispMode == 1 ? LoadText(kStrDisplay) : m_nDispMode == 2 ? LoadText(kStrNoDisplay) : CString());
    if (!LadBrandIs("Dravik"))
        SetDlgItemText(kHint, LoadText(kStrHint));
    EnableEditing(!IsReadOnly());
    TakeNote(nIndex);
}

void CBlockPageH::EnableEditing(bool bEnable) {
    CBlockPage::EnableEditing(bEnable);
    EnableControl(kMode, bEnable);
}

void CBlockPageH::ModeChosen() {
    const int item = ComboSelection(kMode);
    if (item < 0 || item > 1)
        return;
    EntryBytes e = Entry();
    e.Set(1, (BYTE)(((item + 1) << 4) | (e.Get(1) & 0x0F)));
    ShowEntry(m_nIndex);
    GotoDlgCtrl(GetDlgItem(kMode));
}

void CBlockPageH::RunEditor() {
    if (m_pHost == nullptr)
        return;
    std::array<bool, 31> modeOne{};
    for (int s = 0; s < 31; ++s)
        modeOne[(size_t)s] = EntryBytes(m_table.data(), (int)m_table.size(), kEntryBytes, s).Get(1) == 0x10;
    if (!m_pHost->EditHmiScreens(this, m_nIndex, modeOne) || m_pProgram == nullptr)
        return;
    // The editor wrote the screens and every display mode into the program: both copies take them, so the
    // dialog's OK writes the editor's modes back rather than the ones shown before.
    SetTables(std::vector<BYTE>(m_pProgram->m_tblH, m_pProgram->m_tblH + kSmallTableBytes));
    if (m_onEditorWrote)
        m_onEditorWrote();
    ShowEntry(m_nIndex);
}

BOOL CBlockPageH::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == kMode && code == CBN_SELCHANGE) {
        ModeChosen();
        return TRUE;
    }
    if (id == kEditorButton && code == BN_CLICKED) {
        RunEditor();
        return TRUE;
    }
    return CBlockPage::OnCommand(wParam, lParam);
}

void CBlockPageH::OnPaint() {
    CPaintDC dc(this);
    PaintPicture(dc, kPicture);
}

} // namespace lad
