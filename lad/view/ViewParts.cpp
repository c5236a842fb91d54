// The seats of the LAD view's parts.
#include "lad/view/ViewParts.h"

#include "lad/view/LadGlobals.h"

#include "platform/ui/Ui.h"

#include <cstring>

namespace lad {

// ---- ladder editor

void CLadderEditor::Reset() {
    m_nTool = 0;
    m_bMoveMode = 1;
    m_bSelStartSet = m_bSelEndSet = 0;
    m_nSelStart = m_nSelEnd = -1;
    m_nCurLine = 0;
    m_bLinesCopied = m_bLinesCut = 0;
    m_nUndoLevels = -1;
    m_nRedoLevels = 0;
    m_nUndoSlot = -1;
    std::memset(m_cellSel, 0, sizeof m_cellSel);
    m_cellSel[0][0] = 1;
    std::memset(m_blockHover, 0, sizeof m_blockHover);
    m_bViewOpt1 = m_bViewOpt2 = m_bViewOpt3 = 1;
    m_bShiftDown = 0;
    m_nFreeCells = m_program.CellsPerLine() * m_program.m_nGridLines;
}

void CLadderEditor::TakeUndoSnapshot() {
    // The ring holds four slots: three steps back at most.
    m_nUndoSlot = (m_nUndoSlot + 1) % 4;
    m_nUndoLevels = std::min(m_nUndoLevels + 1, 3);
    m_nRedoLevels = 0;
}

void CLadderEditor::SetDocModel(int nModelIndex, int nStationId) {
    m_nModelIndex = nModelIndex;
    m_host.WriteDocModel(nModelIndex, nStationId);
}

int CLadderEditor::GridLeft(int left, int right) const {
    const int width = right - left;
    if (width < 800 && m_program.m_bWideLines)
        return left + width / 3;
    return left + width / 3 - (width * m_program.m_bWideLines) / 12;
}

void CLadderEditor::PaintLadder(CDC* pDC, int nFirstRow, int nRows) {
    const int x0 = GridLeft(m_rcLadder.left, m_rcLadder.right);
    const int nCells = m_program.CellsPerLine();
    const int xRight = x0 + nCells * kRowPixels;
    const int nLast = std::min(kDisplayRows, std::min(m_program.m_nLineCount, nFirstRow + nRows));
    CPen rail(PS_SOLID, 2, RGB(0, 0, 128));
    CPen* pOld = pDC->SelectObject(&rail);
    const int yTop = kGridTop + nFirstRow * kRowPixels;
    const int yBottom = kGridTop + nLast * kRowPixels;
    pDC->MoveTo(x0 - 18, yTop);
    pDC->LineTo(x0 - 18, yBottom);
    pDC->MoveTo(xRight, yTop);
    pDC->LineTo(xRight, yBottom);
    pDC->SelectObject(pOld);
    pDC->SetBkMode(TRANSPARENT);
    for (int row = nFirstRow; row < nLast; ++row) {
        CString strNo;
        strNo.Format("%03d", row + 1);
        pDC->TextOut(x0 - 60, kGridTop + row * kRowPixels + kRowPixels / 2 - 8, strNo);
    }
}

// ---- simulation

void CLadSimulator::OnSimulation() {
    if (m_bSimulation) {
        m_bSimulation = 0;
        m_bSimPaused = 0;
    }
}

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

} // namespace lad
