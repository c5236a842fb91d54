// The view's hover boxes over the sheet and its small toggles: Grid Dot and the commands that wait while the
// relay is monitored.
#include "fbd/app/shell/LorvoPCView.h"

#include "fbd/view/editor/HoverBox.h"

namespace fbd {

void CLorvoPCView::DrawHoverLabel(CDC* pDC, int nItem, int x, int y, int offX, int offY, float zoom) {
    fbd::DrawHoverLabel(pDC, m_program.m_blockList, nItem, x, y, offX, offY, zoom);
}

void CLorvoPCView::DrawParamHoverBox(CDC* pDC, int nPin, int px, int py, int x, int y, int offX, int offY,
                                     float zoom) {
    fbd::DrawPinHoverBox(pDC, m_program.m_blockList, m_program.m_pinTable, nPin, px, py, x, y, offX, offY,
                         zoom);
}

// Grid Dot: a setting of the view shown as the command's check mark; the sheet is drawn the same either way.
void CLorvoPCView::OnGridDot() {
    m_bGridDot = m_bGridDot == 0 ? 1 : 0;
}

void CLorvoPCView::OnUpdateGridDot(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(m_bGridDot != 0 ? 1 : 0);
}

void CLorvoPCView::OnUpdateMonitorOff(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_session.m_bMonitoring == 0);
}

} // namespace fbd
