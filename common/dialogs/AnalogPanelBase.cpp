// The analog input panel: the volts edit of a channel is the master (a slider, spin or scaled value writes
// its text, and its change stores and applies the value); the scaled edits take over in scaled mode.
#include "common/dialogs/AnalogPanelBase.h"
#include "common/dialogs/VoltSlider.h"

#include "platform/ui/SliderCtrl.h"
#include "platform/ui/SpinButtonCtrl.h"

#include <cstdlib>

BEGIN_MESSAGE_MAP(CAnalogPanelDlgBase, CDialog)
ON_BN_CLICKED(CAnalogPanelDlgBase::kModeButton, OnToggleScaled)
ON_WM_HSCROLL()
ON_WM_VSCROLL()
END_MESSAGE_MAP()

CAnalogPanelDlgBase::CAnalogPanelDlgBase(EditorBuild build, CWnd* pParent) : CDialog(IDD, pParent) {
    for (auto& pEdit : m_edit)
        pEdit = std::make_unique<CMaskedEdit>(build);
}

int CAnalogPanelDlgBase::ChannelOf(const int (&ids)[kChannels], int nId) {
    for (int c = 0; c < kChannels; ++c)
        if (ids[c] == nId)
            return c;
    return -1;
}

CString CAnalogPanelDlgBase::ScaledText(float fValue) {
    CString strText;
    strText.Format("%4.2f", (double)(fValue * 4.0f));
    if (strText.GetLength() < 5)
        strText = "0" + strText;
    return strText;
}

BOOL CAnalogPanelDlgBase::OnInitDialog() {
    CDialog::OnInitDialog();
    m_bReady = false;
    if (const int* pMode = ScaledModeSetting())
        m_bScaledMode = *pMode;
    else
        m_bScaledMode = 0;
    for (int c = 0; c < kChannels; ++c) {
        m_edit[3 - c]->SubclassDlgItem(kVoltsEdit[c], this);
        m_edit[4 + c]->SubclassDlgItem(kScaledEdit[c], this);
        SetDlgItemText(kScaledEdit[c], "00.00");
        m_edit[3 - c]->m_behavior.SetMask("#.##");
        m_edit[4 + c]->m_behavior.SetMask("##.##");
        ::SendDlgItemMessage(m_hWnd, kSlider[c], TBM_SETRANGE, TRUE, MAKELPARAM(0, kMaxHundredths));
        ::SendDlgItemMessage(m_hWnd, kSpin[c], UDM_SETRANGE32, 0, kMaxHundredths);
    }
    GetWindowRect(&m_rcFull);
    m_rcSmall = m_rcFull;
    if (CWnd* pEdge = GetDlgItem(kNarrowEdge)) {
        CRect rcEdge;
        pEdge->GetWindowRect(&rcEdge);
        m_rcSmall.right = rcEdge.left;
    }
    SetWindowPos(nullptr, 0, 0, m_rcSmall.Width(), m_rcSmall.Height(), SWP_NOMOVE | SWP_NOZORDER);
    ApplyMode();
    UpdateData(FALSE);
    // The edits' changes while the window was made applied nothing: the view's values are shown now.
    m_bReady = true;
    for (int c = 0; c < kChannels; ++c) {
        m_fValue[c] = StartValue(c);
        ShowChannelValue(c, m_fValue[c]);
        // In scaled mode the volts change leaves the scaled edits alone: they show the values too.
        if (m_bScaledMode && Hundredths(m_fValue[c]) != 0)
            SetDlgItemText(kScaledEdit[c], ScaledText(m_fValue[c]));
    }
    return TRUE;
}

void CAnalogPanelDlgBase::SetPositions(int c, int n) {
    ::SendDlgItemMessage(m_hWnd, kSlider[c], TBM_SETPOS, TRUE, n);
    ::SendDlgItemMessage(m_hWnd, kSpin[c], UDM_SETPOS32, 0, n);
}

void CAnalogPanelDlgBase::ShowChannelValue(int nChannel, float fValue) {
    if (nChannel < 0 || nChannel >= kChannels || !GetSafeHwnd())
        return;
    CString strText;
    strText.Format("%4.2f", (double)fValue);
    SetDlgItemText(kVoltsEdit[nChannel], strText);
    SetPositions(nChannel, Hundredths(fValue));
}

void CAnalogPanelDlgBase::OnChangeVolts(int c) {
    CString strText;
    GetDlgItemText(kVoltsEdit[c], strText);
    m_fValue[c] = (float)atof(strText);
    SetPositions(c, Hundredths(m_fValue[c]));
    const CString strScaled = ScaledText(m_fValue[c]);
    if (atof(strScaled) != 0.0 && !m_bScaledMode)
        SetDlgItemText(kScaledEdit[c], strScaled);
    ApplyChannel(c, m_fValue[c]);
}

void CAnalogPanelDlgBase::OnChangeScaled(int c) {
    if (!m_bScaledMode)
        return;
    CString strText;
    GetDlgItemText(kScaledEdit[c], strText);
    float x = (float)atof(strText);
    if (x > kMaxScaled) {
        x = kMaxScaled;
        CString strMax;
        strMax.Format("%4.2f", (double)kMaxScaled);
        SetDlgItemText(kScaledEdit[c], strMax);
    }
    // The volts edit shows the quarter in hundredths, and its change applies that shown text; the quarter
    // itself is then applied, so a scaled step finer than four hundredths is not lost to the edit's rounding.
    const float fValue = x * 0.25f;
    m_fValue[c] = fValue;
    CString strVolts;
    strVolts.Format("%4.2f", (double)fValue);
    SetDlgItemText(kVoltsEdit[c], strVolts);
    SetPositions(c, Hundredths(fValue));
    ApplyChannel(c, fValue);
}

BOOL CAnalogPanelDlgBase::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == EN_CHANGE && m_bReady) {
        const int nId = LOWORD(wParam);
        if (const int c = ChannelOf(kVoltsEdit, nId); c >= 0) {
            OnChangeVolts(c);
            return TRUE;
        }
        if (const int c = ChannelOf(kScaledEdit, nId); c >= 0) {
            OnChangeScaled(c);
            return TRUE;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CAnalogPanelDlgBase::OnToggleScaled() {
    if (int* pMode = ScaledModeSetting()) {
        *pMode = *pMode ? 0 : 1;
        m_bScaledMode = *pMode;
    } else {
        m_bScaledMode = m_bScaledMode ? 0 : 1;
    }
    ApplyMode();
    UpdateData(FALSE);
}

// Scaled mode: the full window, the scaled-only controls shown and the volts column disabled; volts mode the
// other way round. The window keeps its place and z-order.
void CAnalogPanelDlgBase::ApplyMode() {
    const bool bScaled = m_bScaledMode != 0;
    for (int k = 0; k < 4; ++k)
        if (CWnd* p = GetDlgItem(kFirstScaledOnly + k))
            p->ShowWindow(bScaled ? SW_SHOW : SW_HIDE);
    for (int c = 0; c < kChannels; ++c)
        for (int nId : {kVoltsEdit[c], kSpin[c], kSlider[c]})
            if (CWnd* p = GetDlgItem(nId))
                p->EnableWindow(!bScaled);
    CString strCaption;
    strCaption.LoadString(ModeCaption(bScaled));
    SetDlgItemText(kModeButton, strCaption);
    const CRect& rc = bScaled ? m_rcFull : m_rcSmall;
    SetWindowPos(nullptr, 0, 0, rc.Width(), rc.Height(), SWP_NOMOVE | SWP_NOZORDER);
    AfterModeApplied();
}

void CAnalogPanelDlgBase::EnableInputs(BOOL bEnable) {
    for (int k = 0; k < 4; ++k)
        if (CWnd* p = GetDlgItem(kFirstScaledOnly + k))
            p->EnableWindow(bEnable);
    for (int c = 0; c < kChannels; ++c)
        for (int nId : {kVoltsEdit[c], kScaledEdit[c], kSpin[c], kSlider[c]})
            if (CWnd* p = GetDlgItem(nId))
                p->EnableWindow(bEnable);
}

// A page step moves one volt within 0-9.99, dragging follows the thumb.
void CAnalogPanelDlgBase::OnHScroll(UINT nSBCode, UINT, CScrollBar* pScrollBar) {
    if (pScrollBar == nullptr)
        return;
    const int c = ChannelOf(kSlider, ::GetDlgCtrlID(pScrollBar->m_hWnd));
    if (c < 0)
        return;
    const float v = StepVoltSlider(nSBCode, m_fValue[c], pScrollBar->m_hWnd);
    ShowChannelValue(c, v);
}

// Every spin step writes the spin's value into the volts edit; the edit's change does the rest.
void CAnalogPanelDlgBase::OnVScroll(UINT, UINT, CScrollBar* pScrollBar) {
    if (pScrollBar == nullptr)
        return;
    const int c = ChannelOf(kSpin, ::GetDlgCtrlID(pScrollBar->m_hWnd));
    if (c < 0)
        return;
    const int n = (int)::SendMessage(pScrollBar->m_hWnd, UDM_GETPOS32, 0, 0);
    CString strText;
    strText.Format("%4.2f", (double)n * 0.01);
    SetDlgItemText(kVoltsEdit[c], strText);
}
