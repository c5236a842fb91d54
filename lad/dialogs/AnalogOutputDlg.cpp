// The analog output dialog: its controls over the channels' rules.
#include "lad/dialogs/AnalogOutputDlg.h"

#include "common/dialogs/EditPutBack.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"

namespace lad {

BEGIN_MESSAGE_MAP(CAnalogOutputDlg, CDialog)
ON_CONTROL_RANGE(CBN_SELCHANGE, 1282, 1285, OnSourceChange)
ON_CONTROL_RANGE(CBN_SELCHANGE, 1292, 1295, OnModeChange)
ON_CONTROL_RANGE(EN_CHANGE, 1003, 1003, OnValueChange)
ON_CONTROL_RANGE(EN_CHANGE, 1007, 1007, OnValueChange)
ON_CONTROL_RANGE(EN_CHANGE, 1230, 1230, OnValueChange)
ON_CONTROL_RANGE(EN_CHANGE, 1286, 1286, OnValueChange)
ON_CONTROL_RANGE(EN_CHANGE, 1246, 1249, OnNumberChange)
ON_CONTROL_RANGE(EN_SETFOCUS, 1003, 1003, OnChannelFocus)
ON_CONTROL_RANGE(EN_SETFOCUS, 1007, 1007, OnChannelFocus)
ON_CONTROL_RANGE(EN_SETFOCUS, 1230, 1230, OnChannelFocus)
ON_CONTROL_RANGE(EN_SETFOCUS, 1286, 1286, OnChannelFocus)
ON_CONTROL_RANGE(EN_SETFOCUS, 1246, 1249, OnChannelFocus)
ON_CONTROL_RANGE(CBN_SETFOCUS, 1282, 1285, OnChannelFocus)
ON_CONTROL_RANGE(CBN_SETFOCUS, 1292, 1295, OnChannelFocus)
END_MESSAGE_MAP()

CAnalogOutputDlg::CAnalogOutputDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

int CAnalogOutputDlg::ChannelOfControl(int nId) {
    for (int n = 0; n < kAnalogOutputs; ++n)
        if (nId == kValueEdits[n] || nId == kNumberEdits[n] || nId == kSourceCombos[n] || nId == kModeCombos[n])
            return n;
    return -1;
}

void CAnalogOutputDlg::SetText(int nId, const CString& text) {
    if (CWnd* p = GetDlgItem(nId)) {
        CString now;
        p->GetWindowText(now);
        if (now != text)
            p->SetWindowText(text);
    }
}

CString CAnalogOutputDlg::GetText(int nId) {
    CString text;
    if (CWnd* p = GetDlgItem(nId))
        p->GetWindowText(text);
    return text;
}

BOOL CAnalogOutputDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    for (int n = 0; n < kAnalogOutputs; ++n) {
        PrepareAnalogOutput(m_channels[n]);
        if (CEdit* p = static_cast<CEdit*>(GetDlgItem(kValueEdits[n])))
            p->LimitText(4);
        if (CEdit* p = static_cast<CEdit*>(GetDlgItem(kNumberEdits[n])))
            p->LimitText(2);
    }
    RefreshChannels();
    return TRUE;
}

void CAnalogOutputDlg::ShowDescription(int n) {
    SetText(kDescriptions[n], AnalogOutModeText(m_channels[n].nMode) + AnalogOutLabel(n, m_channels[n]));
}

void CAnalogOutputDlg::RefreshChannels() {
    m_bRefreshing = true;
    for (int n = 0; n < kAnalogOutputs; ++n) {
        const AnalogOutChannel& ch = m_channels[n];
        CString text;
        if (auto* p = static_cast<CComboBox*>(GetDlgItem(kSourceCombos[n])))
            p->SetCurSel(ch.kind != 0 ? (ch.kind >> 4) - 1 : 0);
        if (auto* p = static_cast<CComboBox*>(GetDlgItem(kModeCombos[n])))
            p->SetCurSel(ch.nMode);
        if (ch.kind != 0) {
            text.Format("%.2x", ch.a);
            m_strShown[1][n] = text;
            SetText(kNumberEdits[n], text);
        } else {
            text.Format("%.4d", ch.nRaw);
            m_strShown[0][n] = text;
            SetText(kValueEdits[n], text);
        }
        GetDlgItem(kValueEdits[n])->ShowWindow(ch.kind != 0 ? SW_HIDE : SW_SHOW);
        GetDlgItem(kNumberEdits[n])->ShowWindow(ch.kind != 0 ? SW_SHOW : SW_HIDE);
        ShowDescription(n);
    }
    CWnd* pFocus = CWnd::GetFocus();
    const int focused = pFocus ? ChannelOfControl(pFocus->GetDlgCtrlID()) : -1;
    m_strInfo = focused >= 0 ? AnalogOutModeText(m_channels[focused].nMode) +
                                   AnalogOutLabel(focused, m_channels[focused])
                             : AnalogOutModeText(0);
    SetText(kInfo, m_strInfo);
    m_bRefreshing = false;
}

void CAnalogOutputDlg::OnSourceChange(UINT nId) {
    const int n = ChannelOfControl((int)nId);
    auto* p = static_cast<CComboBox*>(GetDlgItem((int)nId));
    if (n < 0 || p == nullptr)
        return;
    const int index = p->GetCurSel();
    const int before = m_channels[n].kind != 0 ? (m_channels[n].kind >> 4) - 1 : 0;
    if (index < 0 || index == before)
        return;
    ChooseAnalogOutSource(m_channels[n], index);
    RefreshChannels();
}

void CAnalogOutputDlg::OnModeChange(UINT nId) {
    const int n = ChannelOfControl((int)nId);
    auto* p = static_cast<CComboBox*>(GetDlgItem((int)nId));
    if (n < 0 || p == nullptr || p->GetCurSel() < 0)
        return;
    ChooseAnalogOutMode(m_channels[n], p->GetCurSel());
    RefreshChannels();
}

// A refused keystroke puts the text from before it back, the caret where the key went in; nothing is said.
void CAnalogOutputDlg::OnValueChange(UINT nId) {
    const int n = ChannelOfControl((int)nId);
    if (m_bRefreshing || n < 0)
        return;
    const CString text = GetText((int)nId);
    if (!TypeAnalogOutValue(m_channels[n], text)) {
        m_bRefreshing = true;
        PutBackRefusedKey(static_cast<CEdit*>(GetDlgItem((int)nId)), text, m_strShown[0][n]);
        m_bRefreshing = false;
        return;
    }
    m_strShown[0][n] = text;
    ShowDescription(n);
    m_strInfo = AnalogOutModeText(m_channels[n].nMode) + AnalogOutLabel(n, m_channels[n]);
    SetText(kInfo, m_strInfo);
}

void CAnalogOutputDlg::OnNumberChange(UINT nId) {
    const int n = ChannelOfControl((int)nId);
    if (m_bRefreshing || n < 0)
        return;
    const CString text = GetText((int)nId);
    if (!TypeAnalogOutNumber(m_channels[n], text)) {
        m_bRefreshing = true;
        PutBackRefusedKey(static_cast<CEdit*>(GetDlgItem((int)nId)), text, m_strShown[1][n]);
        m_bRefreshing = false;
        return;
    }
    m_strShown[1][n] = text;
}

void CAnalogOutputDlg::OnChannelFocus(UINT) {
    if (!m_bRefreshing)
        RefreshChannels();
}

INT_PTR RunAnalogOutputDialog(CWnd* pParent, CLadProgram& program) {
    CAnalogOutputDlg dlg(pParent);
    ReadAnalogOutputs(program, dlg.m_channels);
    const INT_PTR result = dlg.DoModal();
    if (result == IDOK)
        WriteAnalogOutputs(program, dlg.m_channels);
    return result;
}

} // namespace lad
