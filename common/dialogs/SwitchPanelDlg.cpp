// The switch panel: the buttons show the panel's copy of the link bits; a click flips one in both.
#include "common/dialogs/SwitchPanelDlg.h"

CSwitchPanelDlg::CSwitchPanelDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CSwitchPanelDlg::UpdateButtons() {
    if (m_pView == nullptr)
        return;
    // A caption is set only when it changes: setting one repaints the button, and the panel is refreshed after
    // every scan and every monitor poll.
    const CSwitchStateTable& table = m_pView->LinkBits();
    for (int k = 0; k < kButtons; ++k) {
        m_bState[k] = table.m_bState[k];
        if (!GetSafeHwnd())
            continue;
        const char* pszShown = m_bState[k] ? "1" : "0";
        CString strNow;
        GetDlgItemText(kFirstButton + k, strNow);
        if (strNow != pszShown)
            SetDlgItemText(kFirstButton + k, pszShown);
    }
}

void CSwitchPanelDlg::ToggleSwitch(int nId) {
    const int k = nId - kFirstButton;
    if (k < 0 || k >= kButtons)
        return;
    m_bState[k] = m_bState[k] ? 0 : 1;
    if (m_pView)
        m_pView->LinkBits().m_bState[k] = m_bState[k];
    if (GetSafeHwnd())
        SetDlgItemText(nId, m_bState[k] ? "1" : "0");
}

// While the view monitors a relay the bits are the relay's: a click changes nothing.
BOOL CSwitchPanelDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int nId = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && nId >= kFirstButton && nId < kFirstButton + kButtons) {
        if (m_pView == nullptr || !m_pView->ToolMonitoring())
            ToggleSwitch(nId);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

// Enter and Escape would close the modeless panel as a dialog's OK and Cancel: they are swallowed.
BOOL CSwitchPanelDlg::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE))
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}
