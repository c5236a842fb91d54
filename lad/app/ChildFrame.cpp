// The QuarnLAD project window.
#include "lad/app/ChildFrame.h"

namespace lad {

IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)

BOOL CChildFrame::PreCreateWindow(CREATESTRUCT& cs) {
    if (!CMDIChildWnd::PreCreateWindow(cs))
        return FALSE;
    cs.style = WS_CHILD | WS_CAPTION | WS_THICKFRAME;
    return TRUE;
}

void CChildFrame::ActivateFrame(int) {
    CMDIChildWnd::ActivateFrame(SW_SHOWMAXIMIZED);
}

void CChildFrame::OnUpdateFrameTitle(BOOL bAddToTitle) {
    // The style is exactly child, caption and thick frame, so the framework leaves the caption alone; the
    // main frame adds the project's name to its title from it, so the caption is set to the name here.
    CDocument* pDocument = GetActiveDocument();
    if (bAddToTitle && pDocument) {
        CString now;
        GetWindowText(now);
        if (now != pDocument->GetTitle())
            SetWindowText(pDocument->GetTitle());
    }
    CMDIChildWnd::OnUpdateFrameTitle(bAddToTitle);
}

} // namespace lad
