// The seats of the LAD view's parts.
#include "lad/view/ViewParts.h"

#include "lad/view/LadGlobals.h"

#include "platform/ui/Ui.h"

#include <cstring>

namespace lad {

// ---- relay session

void CLadRelaySession::OnMonitor() {
    if (!m_bMonitor)
        return;
    // Monitor off joins the running worker and drops what it read.
    m_worker.Stop();
    m_bMonitor = 0;
    m_bMonitorStarting = 0;
    m_host.RepaintView();
}

MonitorPlan CLadRelaySession::MakePlan() const {
    MonitorPlan plan;
    plan.fFirmwareVersion = m_fFirmwareVersion;
    plan.nStationId = m_nStationId;
    plan.bFailureReported = m_bMonitorFailed != 0;
    plan.hMainWnd = AfxGetMainWnd() ? AfxGetMainWnd()->GetSafeHwnd() : nullptr;
    return plan;
}

void CLadRelaySession::ApplyResult(const MonitorResult& result) {
    m_lastResult = result;
    ++m_nResultsApplied;
    if (result.bFailed)
        m_bMonitorFailed = 1;
    m_host.RepaintView();
}

BOOL CLadRelaySession::MonitorTick() {
    if (!m_bMonitor || m_bReading || m_bWriting)
        return FALSE;
    if (m_bMonitorStarting) {
        m_bMonitorStarting = 0;
        return FALSE;
    }
    // A worker still polling: this tick starts nothing.
    if (m_worker.IsRunning())
        return FALSE;
    MonitorResult result;
    if (m_worker.TakeFinished(result))
        ApplyResult(result);
    if (!m_bMonitor)
        return FALSE;
    return m_worker.Start(MakePlan());
}

// ---- panel

void CLadPanel::Reset(int nScreenWidth, int nScreenHeight) {
    m_bRunScreen = 0;
    m_nPanelLevel = 1;
    m_nPanelHotKey = -1;
    m_nPanelEditMode = -1;
    m_nPanelMarkKey = -1;
    if (nScreenWidth == 1024)
        m_sizePanel = CSize(1020, 612);
    else if (nScreenWidth == 800)
        m_sizePanel = CSize(795, 445);
    else
        m_sizePanel = CSize(nScreenWidth, nScreenHeight);
    BuildGlyphMap();
}

void CLadPanel::LayoutPanel(int, int, int) {
    ++m_nLayoutCalls;
}

void CLadPanel::BuildGlyphMap() {
    for (int c = 0; c < 256; ++c) {
        if (c >= 16 && c <= 122)
            m_glyphMap[c] = c + 247;
        else if (c >= 123 && c <= 127)
            m_glyphMap[c] = c + 384;
        else
            m_glyphMap[c] = 279;
    }
}

void CLadPanel::PaintRunScreen(CDC* pDC, const CRect& rc) {
    // The seat shows the picture's place: a grey panel of the picture's size.
    CRect rcPanel(rc.left, rc.top, rc.left + m_sizePanel.cx, rc.top + m_sizePanel.cy);
    CBrush grey(RGB(160, 160, 160));
    pDC->FillRect(&rcPanel, &grey);
}

} // namespace lad
