// The simulation analog tool's window.
#include "lad/view/sim/SimAnalogDlg.h"

#include "platform/ui/DataExchange.h"

#include <cstdio>

namespace lad {

BEGIN_MESSAGE_MAP(CSimAnalogDlg, CDialog)
ON_WM_HSCROLL()
ON_WM_VSCROLL()
END_MESSAGE_MAP()

void CSimAnalogDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    // Edits 2001-2004 and lamps 2013-2020 are bound in control-ID order, so lamp 2c is channel c's
    // ON and 2c + 1 its OFF.
    for (int c = 0; c < 4; ++c)
        DDX_Control(pDX, (int)kAnalogEditFirst + c, m_edits[c]);
    for (int i = 0; i < 8; ++i)
        DDX_Control(pDX, (int)kAnalogOnFirst + i, m_lamps[i]);
}

BOOL CSimAnalogDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    for (CHoverButton& lamp : m_lamps)
        lamp.SetHoverMode(0, 1);
    for (int c = 0; c < 4; ++c) {
        // The slider and the spin count hundredths, so 0-999 matches the 0.00-9.99 V the edit
        // fields take.
        if (CSliderCtrl* pSlider = (CSliderCtrl*)GetDlgItem(kAnalogSliderFirst + c))
            pSlider->SetRange(0, 999);
        if (CSpinButtonCtrl* pSpin = (CSpinButtonCtrl*)GetDlgItem(kAnalogSpinFirst + c))
            pSpin->SetRange32(0, 999);
        ShowChannel(c);
    }
    // Without bit 0x10 the model has two analog inputs: the lower two channels are cut off.
    CRect rc;
    GetWindowRect(&rc);
    CRect client;
    GetClientRect(&client);
    // Without bit 0x10 the window loses half its client height, e.g. a 400-pixel window with a
    // 360-pixel client becomes 220 high; the default model code 8 lacks the bit, so a host that
    // does not override it gets the short window.
    const int nHeight = (m_host.AnalogModelCode() & 0x10) ? rc.Height() : rc.Height() - client.Height() / 2;
    // The host's remembered place is used when it has one; otherwise the window stays where the
    // template put it, resized only.
    if (const CRect* pPlace = m_host.AnalogPlace())
        MoveWindow(pPlace->left, pPlace->top, rc.Width(), nHeight);
    else
        MoveWindow(rc.left, rc.top, rc.Width(), nHeight);
    return TRUE;
}

void CSimAnalogDlg::ShowChannel(int c) {
    // Without a window there are no controls to fill; SetChannelValue still updates the channels
    // before calling this, so the value is kept and shown once the window exists.
    if (!GetSafeHwnd() || c < 0 || c > 3)
        return;
    // SetDlgItemText raises EN_CHANGE at once; while this flag is set OnCommand ignores it, so a
    // value being shown is not parsed back and written to the view a second time.
    m_bShowing = true;
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", (double)m_channels.value[c]);
    SetDlgItemText(kAnalogEditFirst + c, text);
    // Hundredths adds 0.1 before truncating so that 4.99f, stored just under 4.99, still gives 499
    // and not 498.
    ShowPositionAndLamps(c, SimAnalogChannels::Hundredths(m_channels.value[c]));
    m_bShowing = false;
}

void CSimAnalogDlg::ShowPositionAndLamps(int c, int h) {
    if (CSliderCtrl* pSlider = (CSliderCtrl*)GetDlgItem(kAnalogSliderFirst + c))
        pSlider->SetPos(h);
    if (CSpinButtonCtrl* pSpin = (CSpinButtonCtrl*)GetDlgItem(kAnalogSpinFirst + c))
        pSpin->SetPos32(h);
    CHoverButton& on = m_lamps[2 * c];
    CHoverButton& off = m_lamps[2 * c + 1];
    // Exactly one lamp of the pair is held down: ON when the digital state is 1, OFF otherwise.
    on.m_bPushed = m_channels.state[c] ? 1 : 0;
    off.m_bPushed = m_channels.state[c] ? 0 : 1;
    if (on.GetSafeHwnd())
        on.Invalidate(TRUE);
    if (off.GetSafeHwnd())
        off.Invalidate(TRUE);
}

void CSimAnalogDlg::SetChannelValue(int c, float v) {
    // The channels are written first, then the controls, then the host, so that the host's refresh
    // reads the new values.
    m_channels.SetChannelValue(c, v, m_host.AnalogRunState());
    ShowChannel(c);
    m_host.AnalogChanged();
}

BOOL CSimAnalogDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT nId = LOWORD(wParam), nCode = HIWORD(wParam);
    if (nId >= kAnalogEditFirst && nId < kAnalogEditFirst + 4 && nCode == EN_CHANGE && !m_bShowing) {
        const int c = (int)(nId - kAnalogEditFirst);
        CString text;
        GetDlgItemText(nId, text);
        m_channels.EditChanged(c, text.GetString(), m_host.AnalogRunState());
        // The spin, the slider and the lamps follow; the edit keeps what was typed.
        ShowPositionAndLamps(c, m_channels.position[c]);
        m_host.AnalogChanged();
    } else if (nId >= kAnalogOnFirst && nId < kAnalogOnFirst + 8 && nCode == BN_CLICKED) {
        // Each channel owns two consecutive IDs, e.g. 2016 gives offset 3, channel 1, and an odd
        // offset means its OFF lamp.
        const int c = (int)(nId - kAnalogOnFirst) / 2;
        const bool bOn = ((nId - kAnalogOnFirst) % 2) == 0;
        SetChannelValue(c, bOn ? kAnalogOnVolts : kAnalogOffVolts);
    }
    // The base handler still runs for every command, so normal command routing is not cut off.
    return CDialog::OnCommand(wParam, lParam);
}

void CSimAnalogDlg::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    // A null bar is the dialog's own scroll bar, not a slider; it maps to -1 and is ignored.
    const int c = pScrollBar ? pScrollBar->GetDlgCtrlID() - (int)kAnalogSliderFirst : -1;
    if (c < 0 || c > 3)
        return;
    switch (nSBCode) {
        case SB_PAGELEFT:
            m_channels.Page(c, false, m_host.AnalogRunState());
            break;
        case SB_PAGERIGHT:
            m_channels.Page(c, true, m_host.AnalogRunState());
            break;
        case SB_THUMBTRACK:
            // While dragging, the value follows each thumb position, read as hundredths (e.g. 512
            // gives 5.12 V).
            m_channels.Thumb(c, (int)nPos, m_host.AnalogRunState());
            break;
        default:
            // A line step, an end of the track, the end of a drag or of a key: the value stays, and the
            // slider, which has moved by itself, goes back to it.
            m_channels.SetChannelValue(c, m_channels.value[c], m_host.AnalogRunState());
            break;
    }
    // The channel calls do not touch the controls, so every case ends by showing the channel and
    // telling the host.
    ShowChannel(c);
    m_host.AnalogChanged();
}

void CSimAnalogDlg::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    const int c = pScrollBar ? pScrollBar->GetDlgCtrlID() - (int)kAnalogSpinFirst : -1;
    // The spins act only on SB_THUMBPOSITION; other codes such as the end-of-scroll notice are
    // ignored.
    if (c < 0 || c > 3 || nSBCode != SB_THUMBPOSITION)
        return;
    m_channels.Thumb(c, (int)nPos, m_host.AnalogRunState());
    ShowChannel(c);
    m_host.AnalogChanged();
}

BOOL CSimAnalogDlg::PreTranslateMessage(MSG* pMsg) {
    // Enter and Escape are swallowed so that the dialog's default handling does not treat them as
    // OK or Cancel and close the modeless tool.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE))
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

} // namespace lad
