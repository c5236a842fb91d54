// The temperature input panel: the edit of a channel is the master (a slider or spin writes its text, and its
// change checks, stores and applies the value).
#include "common/dialogs/TempPanelBase.h"

#include "platform/ui/SliderCtrl.h"
#include "platform/ui/SpinButtonCtrl.h"

#include <cstdlib>

BEGIN_MESSAGE_MAP(CTempPanelDlgBase, CDialog)
ON_WM_HSCROLL()
ON_WM_VSCROLL()
END_MESSAGE_MAP()

CTempPanelDlgBase::CTempPanelDlgBase(EditorBuild build, CWnd* pParent) : CDialog(IDD, pParent) {
    for (auto& pEdit : m_edit)
        pEdit = std::make_unique<CMultiMaskEdit>(build);
}

int CTempPanelDlgBase::ChannelOf(const int (&ids)[kChannels], int nId) {
    for (int c = 0; c < kChannels; ++c)
        if (ids[c] == nId)
            return c;
    return -1;
}

int CTempPanelDlgBase::CelsiusTenths(float fValue) {
    const double v = (double)fValue * 10.0;
    return (int)(fValue >= 0 ? v + 0.1 : v - 0.1);
}

int CTempPanelDlgBase::FahrenheitTenths(float fValue, bool bSigned) {
    const double f = (double)fValue * 18.0 + 320.0;
    const int n = (int)(f >= 0 ? f + 0.5 : f - 0.5);
    return n < 0 && !bSigned ? 0 : n;
}

BOOL CTempPanelDlgBase::OnInitDialog() {
    CDialog::OnInitDialog();
    m_bReady = 0;
    for (int c = 0; c < kChannels; ++c) {
        m_edit[3 - c]->SubclassDlgItem(kEdit[c], this);
        SetDlgItemText(kEdit[c], "000.0");
        m_edit[3 - c]->SetMask("###.#");
        ::SendDlgItemMessage(m_hWnd, kSlider[c], TBM_SETRANGE, TRUE, MAKELPARAM(0, kMaxPosition));
        ::SendDlgItemMessage(m_hWnd, kSpin[c], UDM_SETRANGE32, 0, kMaxPosition);
        SetPositions(c, kZeroPosition);
    }
    m_bReady = 1;
    return TRUE;
}

void CTempPanelDlgBase::SetPositions(int c, int n) {
    ::SendDlgItemMessage(m_hWnd, kSpin[c], UDM_SETPOS32, 0, n & 0xFFFF);
    ::SendDlgItemMessage(m_hWnd, kSlider[c], TBM_SETPOS, TRUE, n);
}

BOOL CTempPanelDlgBase::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == EN_CHANGE) {
        if (const int c = ChannelOf(kEdit, LOWORD(wParam)); c >= 0) {
            if (m_bReady)
                OnChangeValue(c);
            return TRUE;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

// A value outside -100.0 to 600.0 gives way to the previous one, which the edit shows again.
void CTempPanelDlgBase::OnChangeValue(int c) {
    const float fPrevious = m_fValue[c];
    CString strText;
    GetDlgItemText(kEdit[c], strText);
    m_fValue[c] = (float)atof(strText);
    if (m_fValue[c] < -100.001f || m_fValue[c] > 600.001f) {
        m_fValue[c] = fPrevious;
        CString strPrevious;
        strPrevious.Format("%4.1f", (double)fPrevious);
        SetDlgItemText(kEdit[c], strPrevious);
    }
    SetPositions(c, Position(m_fValue[c]));
    ApplyChannel(c, m_fValue[c]);
}

// The edit's text raises its change, which applies the value. The slider and spin take the position by the
// change's own rounding, so a negative value lands on its step as a typed one does.
void CTempPanelDlgBase::ShowChannelValue(int nChannel, float fValue) {
    if (nChannel < 0 || nChannel >= kChannels || !GetSafeHwnd())
        return;
    CString strText;
    strText.Format("%4.1f", (double)fValue);
    SetDlgItemText(kEdit[nChannel], strText);
    SetPositions(nChannel, Position(fValue));
}

void CTempPanelDlgBase::EnableInputs(BOOL bEnable) {
    for (int c = 0; c < kChannels; ++c)
        for (int nId : {kEdit[c], kSpin[c], kSlider[c]})
            if (CWnd* p = GetDlgItem(nId))
                p->EnableWindow(bEnable);
}

// A page step moves one degree within -100.0 to 600.0, dragging follows the thumb.
void CTempPanelDlgBase::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    const int c = pScrollBar ? ChannelOf(kSlider, ::GetDlgCtrlID(pScrollBar->m_hWnd)) : -1;
    if (c >= 0) {
        float v = m_fValue[c];
        switch (nSBCode) {
            case TB_PAGEUP:
                v -= 1.0f;
                if (v < kMin)
                    v = kMin;
                break;
            case TB_PAGEDOWN:
                v += 1.0f;
                if (v > kMax)
                    v = kMax;
                break;
            case TB_THUMBTRACK:
                v = (float)(::SendMessage(pScrollBar->m_hWnd, TBM_GETPOS, 0, 0) - kZeroPosition) * 0.1f;
                break;
            default:
                break;
        }
        ShowChannelValue(c, v);
    }
    CDialog::OnHScroll(nSBCode, nPos, pScrollBar);
}

// Every spin step writes the spin's temperature into the edit; the edit's change does the rest.
void CTempPanelDlgBase::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    const int c = pScrollBar ? ChannelOf(kSpin, ::GetDlgCtrlID(pScrollBar->m_hWnd)) : -1;
    if (c >= 0) {
        const int n = (int)::SendMessage(pScrollBar->m_hWnd, UDM_GETPOS32, 0, 0);
        CString strText;
        strText.Format("%4.1f", (double)(n - kZeroPosition) * 0.1);
        SetDlgItemText(kEdit[c], strText);
    }
    CDialog::OnVScroll(nSBCode, nPos, pScrollBar);
}
