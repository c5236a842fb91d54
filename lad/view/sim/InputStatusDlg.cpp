// The input status tool's window.
#include "lad/view/sim/InputStatusDlg.h"

namespace lad {

BOOL CInputStatusDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Both marker pages start at page 0, matching the combos set to their first entry just below.
    m_model.nMPage = m_model.nNPage = 0;
    const int nCode = m_host.InputModelCode();
    for (int k = 0; k < 12; ++k)
        if (CWnd* pButton = GetDlgItem(kStatusIFirst + k))
            pButton->EnableWindow(InputStatusModel::InputEnabled(nCode, k));
    for (UINT nCombo : {kStatusMPageCombo, kStatusNPageCombo})
        if (CComboBox* pCombo = (CComboBox*)GetDlgItem(nCombo))
            pCombo->SetCurSel(0);
    // M00 and N00 do not exist.
    for (UINT nFirst : {kStatusMFirst, kStatusNFirst})
        if (CWnd* pButton = GetDlgItem(nFirst))
            pButton->ShowWindow(SW_HIDE);
    // The buttons are named before RefreshButtons reads their states, which it maps through the
    // same pages.
    NameMarkerButtons(true);
    NameMarkerButtons(false);
    RefreshButtons();
    return TRUE;
}

void CInputStatusDlg::NameMarkerButtons(bool bM) {
    const int nPage = bM ? m_model.nMPage : m_model.nNPage;
    for (int j = 0; j < 16; ++j) {
        CString name;
        // The page and the button index are hex digits: page 2, button 10 gives "M2A".
        name.Format("%c%X%X", bM ? 'M' : 'N', nPage, j);
        SetDlgItemText((bM ? kStatusMFirst : kStatusNFirst) + j, name);
    }
}

void CInputStatusDlg::SetButton(UINT nId, int nState) {
    if (CButton* pButton = (CButton*)GetDlgItem(nId))
        pButton->SetCheck(nState ? BST_CHECKED : BST_UNCHECKED);
}

void CInputStatusDlg::RefreshButtons() {
    // The host may call this before the window exists or after it is gone; it then does nothing.
    if (!GetSafeHwnd())
        return;
    const CLadRunState& s = m_host.InputRunState();
    for (int k = 0; k < 12; ++k) {
        SetButton(kStatusIFirst + k, s.m_simI[k]);
        SetButton(kStatusXFirst + k, s.m_simX[k]);
    }
    for (int k = 0; k < 4; ++k)
        SetButton(kStatusZFirst + k, s.m_simZ[k]);
    for (int j = 0; j < 16; ++j) {
        const int m = m_model.MarkerOfButton(kStatusMFirst + j), n = m_model.NMarkerOfButton(kStatusNFirst + j);
        // A marker index outside 0-62 shows the button unchecked instead of reading m_simM or
        // m_simN.
        SetButton(kStatusMFirst + j, m >= 0 && m < 63 ? s.m_simM[m] : 0);
        SetButton(kStatusNFirst + j, n >= 0 && n < 63 ? s.m_simN[n] : 0);
    }
}

BOOL CInputStatusDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT nId = LOWORD(wParam);
    const UINT nCode = HIWORD(wParam);
    if (nId == kStatusMPageCombo || nId == kStatusNPageCombo) {
        if (nCode == CBN_SELCHANGE) {
            CComboBox* pCombo = (CComboBox*)GetDlgItem(nId);
            // The selection is clamped to pages 0-3, so no selection (CB_ERR, -1) counts as page
            // 0.
            const int nPage = pCombo ? std::max(0, std::min(3, pCombo->GetCurSel())) : 0;
            const bool bM = nId == kStatusMPageCombo;
            (bM ? m_model.nMPage : m_model.nNPage) = nPage;
            // Only page 0 hides its first button, because M00 and N00 do not exist; M10, M20 and
            // M30 are shown.
            if (CWnd* pFirst = GetDlgItem(bM ? kStatusMFirst : kStatusNFirst))
                pFirst->ShowWindow(nPage == 0 ? SW_HIDE : SW_SHOW);
            NameMarkerButtons(bM);
            RefreshButtons();
        }
        // Combo notifications return here, so they never reach the click handling below.
        return CDialog::OnCommand(wParam, lParam);
    }
    if (nCode == BN_CLICKED) {
        const InputStatusClick click = m_model.Click(nId, m_host.InputModelCode(), m_host.InputSimulating(),
                                                     m_host.InputMonitoring(), m_host.InputRunState());
        // The force, the refresh and the host's notice follow only when the model reports a
        // change.
        if (click.bChanged) {
            if (!click.strForce.IsEmpty())
                m_host.ForceInput(click.strForce, click.nForceValue);
            RefreshButtons();
            m_host.InputClicked(click.nAnalogChannel);
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

BOOL CInputStatusDlg::PreTranslateMessage(MSG* pMsg) {
    // Swallowing these keys keeps the dialog's default Enter and Escape handling from closing the
    // modeless tool.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE))
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

} // namespace lad
