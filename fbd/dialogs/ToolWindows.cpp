// The view's modeless tool windows: each keeps its own copy of what it shows, refreshes its controls only
// while it has a window, and hands every change to the view through IToolWindowOwner.
#include "fbd/dialogs/ToolWindows.h"

#include <algorithm>

namespace fbd {

CSwitchStateTable::CSwitchStateTable() {
    std::fill(std::begin(m_bState), std::end(m_bState), 0);
    std::fill(std::begin(m_nAux), std::end(m_nAux), -1);
}

// ---------------------------------------------------------------------------------------------------------------
// Analog slider panel

CSimAnalogDlg::CSimAnalogDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

BOOL CSimAnalogDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    for (int c = 0; c < 4; ++c)
        ShowChannel(c);
    return TRUE;
}

void CSimAnalogDlg::SetChannelValue(int nChannel, float fValue) {
    if (nChannel < 0 || nChannel >= 4)
        return;
    m_fValue[nChannel] = fValue;
    ShowChannel(nChannel);
}

void CSimAnalogDlg::UpdateDigitalState(int nChannel, int nValue) {
    if (nChannel < 0 || nChannel >= 4)
        return;
    m_bOn[nChannel] = nValue ? 1 : 0;
    ShowChannel(nChannel);
}

void CSimAnalogDlg::ShowChannel(int c) {
    if (!GetSafeHwnd())
        return;
    CString strValue;
    strValue.Format("%.2f", (double)m_fValue[c]);
    SetDlgItemText(kFirstEdit + c, strValue);
    CheckDlgButton(kFirstIndicator + 2 * c, m_bOn[c] ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kFirstIndicator + 1 + 2 * c, m_bOn[c] ? BST_UNCHECKED : BST_CHECKED);
}

// The on and off indicators of a channel set it to 9.80 V or 4.99 V; the digital state follows the value
// with the relay's hysteresis.
BOOL CSimAnalogDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int nId = LOWORD(wParam);
    if (nId >= kFirstIndicator && nId < kFirstIndicator + 8) {
        const int c = (nId - kFirstIndicator) / 2;
        const bool bOnButton = (nId - kFirstIndicator) % 2 == 0;
        m_fValue[c] = bOnButton ? kOnValue : kOffValue;
        if (m_fValue[c] >= kOnThreshold)
            m_bOn[c] = 1;
        else if (m_fValue[c] < kOffThreshold)
            m_bOn[c] = 0;
        ShowChannel(c);
        if (m_pView)
            m_pView->OnAnalogChannelChanged(c, m_fValue[c], m_bOn[c]);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

// ---------------------------------------------------------------------------------------------------------------
// Analog input panel

CAnalogInputPanelDlg::CAnalogInputPanelDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

// ---------------------------------------------------------------------------------------------------------------
// I/O status panel

BEGIN_MESSAGE_MAP(CInputStatusDlg, CDialog)
ON_CBN_SELCHANGE(CInputStatusDlg::kMPageCombo, OnSelChangeMPage)
ON_CBN_SELCHANGE(CInputStatusDlg::kNPageCombo, OnSelChangeNPage)
END_MESSAGE_MAP()

CInputStatusDlg::CInputStatusDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

BOOL CInputStatusDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_nMPage = 0;
    m_nNPage = 0;
    for (int nCombo : {kMPageCombo, kNPageCombo})
        if (CComboBox* pCombo = static_cast<CComboBox*>(GetDlgItem(nCombo)))
            pCombo->SetCurSel(0);
    RefreshButtons();
    return TRUE;
}

void CInputStatusDlg::RefreshButtons() {
    if (!GetSafeHwnd() || m_pView == nullptr)
        return;
    const IoStateTables& s = m_pView->IoStates();
    auto show = [this](int nFirst, const int* states, int nCount) {
        for (int i = 0; i < nCount; ++i)
            CheckDlgButton(nFirst + i, states[i] ? BST_CHECKED : BST_UNCHECKED);
    };
    show(kFirstI, s.I, 12);
    show(kFirstX, s.X, 12);
    show(kFirstZ, s.Z, 4);
    show(kFirstQ, s.Q, 8);
    show(kFirstY, s.Y, 12);
    // A page shows markers page * 16 to page * 16 + 15; marker 00 does not exist.
    auto showPage = [this](int nFirst, const int* states, int nPage, char cKind) {
        for (int i = 0; i < 16; ++i) {
            const int n = nPage * 16 + i;
            CWnd* pButton = GetDlgItem(nFirst + i);
            if (pButton == nullptr)
                continue;
            pButton->ShowWindow(n == 0 ? SW_HIDE : SW_SHOW);
            CString strName;
            strName.Format("%c%02X", cKind, n);
            pButton->SetWindowText(strName);
            CheckDlgButton(nFirst + i, n > 0 && states[n - 1] ? BST_CHECKED : BST_UNCHECKED);
        }
    };
    showPage(kFirstM, s.M, m_nMPage, 'M');
    showPage(kFirstN, s.N, m_nNPage, 'N');
}

void CInputStatusDlg::OnSelChangeMPage() {
    if (CComboBox* pCombo = static_cast<CComboBox*>(GetDlgItem(kMPageCombo)))
        m_nMPage = std::clamp(pCombo->GetCurSel(), 0, 3);
    RefreshButtons();
}

void CInputStatusDlg::OnSelChangeNPage() {
    if (CComboBox* pCombo = static_cast<CComboBox*>(GetDlgItem(kNPageCombo)))
        m_nNPage = std::clamp(pCombo->GetCurSel(), 0, 3);
    RefreshButtons();
}

// ---------------------------------------------------------------------------------------------------------------
// High-speed input window

BEGIN_MESSAGE_MAP(CHsiModeDlg, CDialog)
ON_BN_CLICKED(CHsiModeDlg::kApplyButton, OnApply)
END_MESSAGE_MAP()

CHsiModeDlg::CHsiModeDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CHsiModeDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kMode1Edit, m_nMode1);
    DDV_MinMaxInt(pDX, m_nMode1, 1, 1000);
    DDX_Text(pDX, kMode2Edit, m_nMode2);
    DDV_MinMaxInt(pDX, m_nMode2, 1, 1000);
}

// A refused field leaves the view's modes as they were.
void CHsiModeDlg::OnApply() {
    if (!UpdateData(TRUE))
        return;
    if (m_pView)
        m_pView->SetHsiModes(m_nMode1, m_nMode2);
}

// ---------------------------------------------------------------------------------------------------------------
// Switch panel

CSwitchPanelDlg::CSwitchPanelDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CSwitchPanelDlg::UpdateButtons() {
    if (m_pView == nullptr)
        return;
    const CSwitchStateTable& table = m_pView->LinkBits();
    for (int k = 0; k < kButtons; ++k) {
        m_bState[k] = table.m_bState[k];
        if (GetSafeHwnd())
            SetDlgItemText(kFirstButton + k, m_bState[k] ? "1" : "0");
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

BOOL CSwitchPanelDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int nId = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && nId >= kFirstButton && nId < kFirstButton + kButtons) {
        ToggleSwitch(nId);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

} // namespace fbd
