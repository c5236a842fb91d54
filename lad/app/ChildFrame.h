// CChildFrame, the window of the QuarnLAD project: always maximised, with caption and thick frame only (no
// system menu, no minimise, maximise or close box), so the user cannot close the one project window.
#pragma once

#include "platform/ui/Ui.h"

namespace lad {

class CChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CChildFrame)
public:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void ActivateFrame(int nCmdShow = -1) override;
    // The project's name as the window's caption, which the main frame shows as "Zeph LAD - [name]".
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
};

} // namespace lad
