// The view's side of the simulator switch and scan: the floating tool windows of simulation over a switch
// (recorded, put away, brought back) and the windows a scan refreshes. The run itself is the simulator part's
// (ViewParts.cpp, fbd/view/simulator); the relay panel's steps are the panel part's.
#include "fbd/app/shell/LorvoPCView.h"

#include "fbd/app/shell/LorvoPCDoc.h"
#include "fbd/dialogs/HsiDlgs.h"
#include "fbd/dialogs/ToolWindows.h"

namespace fbd {

namespace {

constexpr int kSimModelNoHighSpeed = 0x08; // models without the high-speed input: no slider panel

bool SimHasWindow(const CWnd* p) {
    return p != nullptr && p->GetSafeHwnd() != nullptr;
}

bool SimIsShown(const CWnd* p) {
    return SimHasWindow(p) && p->IsWindowVisible();
}

// Keeps a window's screen rectangle, then hides or destroys it (the object stays).
void PutAway(CWnd* p, CRect* pPlace, bool bHideOnly) {
    if (!SimHasWindow(p))
        return;
    if (pPlace != nullptr)
        p->GetWindowRect(pPlace);
    if (bHideOnly)
        p->ShowWindow(SW_HIDE);
    else
        p->DestroyWindow();
}

} // namespace

void CLorvoPCView::RecordToolWindows() {
    m_bTempPanelShown = SimIsShown(m_pWnd34002) ? 1 : 0;
    m_bAnalogInDlgShown = SimIsShown(m_pAnalogInDlg) ? 1 : 0;
    m_bSliderPanelShown = SimIsShown(m_pSliderPanel) ? 1 : 0;
    m_bHsInputDlgShown = SimIsShown(m_pHsInputDlg) ? 1 : 0;
    m_bIoPanelShown = SimIsShown(m_pIoStatusPanel) ? 1 : 0;
}

// Simulator off: the slider panel and the temperature panel are hidden, the others destroyed; each one's
// place is kept for its next showing.
void CLorvoPCView::PutAwayToolWindows() {
    PutAway(m_pSliderPanel, &m_rcSliderPanel, true);
    PutAway(m_pValueDlg, nullptr, false);
    PutAway(m_pToolWnd569, &m_rcToolWnd, false);
    PutAway(m_pIoStatusPanel, &m_rcIoStatusPanel, false);
    PutAway(m_pHsInputDlg, &m_rcHsInputDlg, false);
    PutAway(m_pAnalogInDlg, &m_rcAnalogInDlg, false);
    PutAway(m_pWnd34002, nullptr, true);
    ResetTempPanel();
}

// Simulator on: the windows recorded as shown come back. In Key Pad mode the relay picture takes the place of
// the I/O status panel, and the high-speed input window is toggled; else the slider panel comes back on the
// models that have analog inputs on it.
//
// The flags start at 1, so a view's first run opens every one of them (the analog input panel and the
// temperature panel too); from then on the windows come back as the user left them.
void CLorvoPCView::BringBackToolWindows() {
    if (m_bIoPanelShown && !SimIsShown(m_pIoStatusPanel))
        OnIoStatusPanel();
    if (m_panel.m_bKeyPad) {
        if (SimHasWindow(m_pIoStatusPanel))
            m_pIoStatusPanel->ShowWindow(SW_HIDE);
        OnHsInputPanel();
    } else if ((ModelCodeOfDoc() & kSimModelNoHighSpeed) == 0 && m_bSliderPanelShown &&
               !SimIsShown(m_pSliderPanel)) {
        OnAnalogInputPanel2022();
    }
    if (m_bAnalogInDlgShown && !SimIsShown(m_pAnalogInDlg))
        OnAnalogInputPanel();
    if (m_bTempPanelShown && SimHasWindow(m_pWnd34002))
        m_pWnd34002->ShowWindow(SW_SHOW);
}

void CLorvoPCView::ShowScanPanelScreen() {
    m_panel.OnLiveStep(); // with Key Pad off it only follows which HMI screen is active
}

// While monitoring the simulator's helpers run on the monitored values: the split items and the data links.
void CLorvoPCView::UpdateMonitorSplitItems() {
    m_simulator.m_engine.UpdateSplitBlockPairs();
}

void CLorvoPCView::UpdateMonitorLinkBlocks() {
    CSimEngine& engine = m_simulator.m_engine;
    engine.m_pSwitchStates = m_pLinkValueWnd ? m_pLinkValueWnd->m_bState : nullptr;
    engine.m_bMonitoring = 1;
    engine.UpdateLinkBlocks();
    engine.m_bMonitoring = 0;
}

// After each scan the switch panel and the I/O status panel show the new states.
void CLorvoPCView::RefreshScanToolWindows() {
    if (SimHasWindow(m_pToolWnd569))
        m_pToolWnd569->UpdateButtons();
    if (SimHasWindow(m_pIoStatusPanel))
        m_pIoStatusPanel->RefreshButtons();
}

} // namespace fbd
