// The view's modeless tool windows: each keeps its own copy of what it shows, refreshes its controls only
// while it has a window, and hands every change to the view through IToolWindowOwner.
#include "fbd/dialogs/ToolWindows.h"
#include "common/dialogs/VoltSlider.h"

#include "platform/ui/SliderCtrl.h"
#include "platform/ui/SpinButtonCtrl.h"

#include <algorithm>
#include <cstdlib>

namespace fbd {

// ---------------------------------------------------------------------------------------------------------------
// Analog slider panel

BEGIN_MESSAGE_MAP(CSimAnalogDlg, CDialog)
ON_EN_CHANGE(CSimAnalogDlg::kFirstEdit, OnChangeValue1)
ON_EN_CHANGE(CSimAnalogDlg::kFirstEdit + 1, OnChangeValue2)
ON_EN_CHANGE(CSimAnalogDlg::kFirstEdit + 2, OnChangeValue3)
ON_EN_CHANGE(CSimAnalogDlg::kFirstEdit + 3, OnChangeValue4)
ON_WM_VSCROLL()
ON_WM_HSCROLL()
END_MESSAGE_MAP()

CSimAnalogDlg::CSimAnalogDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CSimAnalogDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    static constexpr int kIndicatorIds[8] = {2019, 2020, 2017, 2018, 2015, 2016, 2013, 2014};
    for (int i = 0; i < 8; ++i)
        DDX_Control(pDX, kIndicatorIds[i], m_btnIndicator[i]);
}

BOOL CSimAnalogDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The indicators show a state: no hover look.
    for (CHoverButton& button : m_btnIndicator)
        button.SetHoverMode(0, 1);
    for (int c = 0; c < 4; ++c) {
        m_edit[c].SubclassDlgItem(kFirstEdit + c, this);
        m_edit[c].m_behavior.SetMask("#.##");
        if (auto* pSlider = static_cast<CSliderCtrl*>(GetDlgItem(kFirstSlider + c)))
            ::SendMessage(pSlider->m_hWnd, TBM_SETRANGE, TRUE, MAKELPARAM(0, kMaxHundredths));
        ::SendDlgItemMessage(m_hWnd, kFirstSpin + c, UDM_SETRANGE32, 0, kMaxHundredths);
        ShowIndicators(c);
    }
    // A model with two analog inputs shows the upper half only (Ai01 and Ai02).
    const int nModelCode = m_pView ? m_pView->ToolModelCode() : 0;
    if ((nModelCode & 0x10) == 0) {
        CRect rcWindow, rcClient;
        GetWindowRect(&rcWindow);
        GetClientRect(&rcClient);
        SetWindowPos(nullptr, 0, 0, rcWindow.Width(), rcWindow.Height() - rcClient.Height() / 2,
                     SWP_NOMOVE | SWP_NOZORDER);
    }
    for (int c = 0; c < 4; ++c)
        SetChannelValue(c, m_fValue[c]);
    return TRUE;
}

void CSimAnalogDlg::SetControlPositions(int c, int n) {
    ::SendDlgItemMessage(m_hWnd, kFirstSpin + c, UDM_SETPOS32, 0, n & 0xFFFF);
    ::SendDlgItemMessage(m_hWnd, kFirstSlider + c, TBM_SETPOS, TRUE, n);
}

// The edit's text is the master: writing it raises its change, which stores and applies the value.
void CSimAnalogDlg::SetChannelValue(int nChannel, float fValue) {
    if (nChannel < 0 || nChannel >= 4)
        return;
    m_fValue[nChannel] = fValue;
    if (!GetSafeHwnd())
        return;
    CString strValue;
    strValue.Format("%.2f", (double)fValue);
    SetDlgItemText(kFirstEdit + nChannel, strValue);
    SetControlPositions(nChannel, Hundredths(fValue));
}

void CSimAnalogDlg::OnChangeValue(int c) {
    // The edits report a change while the window is made, before they have their mask: nothing to apply.
    if (!m_edit[c].GetSafeHwnd())
        return;
    CString text;
    GetDlgItemText(kFirstEdit + c, text);
    const int n = std::clamp(Hundredths((float)atof(text)), 0, kMaxHundredths);
    m_fValue[c] = (float)n * 0.01f;
    SetControlPositions(c, n);
    UpdateDigitalState(c, n);
    ApplyChannel(c, m_fValue[c]);
}

void CSimAnalogDlg::UpdateDigitalState(int nChannel, int nHundredths) {
    if (nChannel < 0 || nChannel >= 4)
        return;
    if (m_bOn[nChannel] && nHundredths <= kOffHundredths)
        m_bOn[nChannel] = 0;
    else if (!m_bOn[nChannel] && nHundredths >= kOnHundredths)
        m_bOn[nChannel] = 1;
    ShowIndicators(nChannel);
}

void CSimAnalogDlg::ShowIndicators(int c) {
    if (!GetSafeHwnd())
        return;
    OnIndicator(c).m_bPushed = m_bOn[c] ? 1 : 0;
    OffIndicator(c).m_bPushed = m_bOn[c] ? 0 : 1;
    for (CHoverButton* pButton : {&OnIndicator(c), &OffIndicator(c)})
        if (pButton->GetSafeHwnd())
            pButton->Invalidate(TRUE);
}

void CSimAnalogDlg::ApplyChannel(int nChannel, float fValue) {
    if (nChannel < 0 || nChannel >= 4)
        return;
    if (m_pView)
        m_pView->OnAnalogChannelChanged(nChannel, fValue, m_bOn[nChannel]);
}

// The on and off indicators set the channel to 9.80 V or 4.99 V; the edit's change does the rest. Every id,
// these included, then goes on to the dialog, so Enter and Escape hide the panel as its close box does (a
// typed value is applied already).
BOOL CSimAnalogDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int nId = LOWORD(wParam);
    if (nId >= kFirstIndicator && nId < kFirstIndicator + 8 && HIWORD(wParam) == BN_CLICKED) {
        const int c = (nId - kFirstIndicator) / 2;
        const bool bOnButton = (nId - kFirstIndicator) % 2 == 0;
        m_fValue[c] = bOnButton ? kOnValue : kOffValue;
        if (GetSafeHwnd()) {
            SetChannelValue(c, m_fValue[c]);
        } else {
            UpdateDigitalState(c, Hundredths(m_fValue[c]));
        }
        ApplyChannel(c, m_fValue[c]);
    }
    return CDialog::OnCommand(wParam, lParam);
}

// The spins step the value in hundredths.
void CSimAnalogDlg::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    if (nSBCode != SB_THUMBPOSITION || pScrollBar == nullptr)
        return;
    const int nId = ::GetDlgCtrlID(pScrollBar->m_hWnd);
    const int c = nId >= kFirstSpin + 1 && nId <= kFirstSpin + 3 ? nId - kFirstSpin : 0;
    m_fValue[c] = (float)std::clamp((int)(short)nPos, 0, kMaxHundredths) * 0.01f;
    SetChannelValue(c, m_fValue[c]);
    ApplyChannel(c, m_fValue[c]);
}

// The sliders: a page step moves one volt within 0-9.99, dragging follows the thumb; the thumb then snaps
// to the value.
void CSimAnalogDlg::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    if (pScrollBar == nullptr)
        return;
    const int nId = ::GetDlgCtrlID(pScrollBar->m_hWnd);
    const int c = nId >= kFirstSlider && nId <= kFirstSlider + 3 ? nId - kFirstSlider : 0;
    const float v = StepVoltSlider(nSBCode, m_fValue[c], pScrollBar->m_hWnd);
    m_fValue[c] = v;
    SetChannelValue(c, m_fValue[c]);
    ApplyChannel(c, m_fValue[c]);
}

} // namespace fbd
