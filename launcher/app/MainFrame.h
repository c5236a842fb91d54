// CMainFrame: the launcher's fixed frame: a caption with the system menu only, the menu and toolbar of
// resource 128, no status bar and no docking. The view sizes it to the window picture. How to (F1) opens the
// launcher's own help page from the launcher's folder.
#pragma once

#include "platform/ui/FrameWnd.h"
#include "platform/ui/ToolBar.h"

namespace launcher {

class CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    CToolBar m_wndToolBar;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnHelpHowTo();
    DECLARE_MESSAGE_MAP()
};

} // namespace launcher
