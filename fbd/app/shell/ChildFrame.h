// CChildFrame, the MDI child window of one FBD project: always shown maximised, it asks before its project
// closes while a simulation or the online monitor runs, and it keeps the floating tool windows in step with
// the active project (those of other projects hide while this one has the focus).
#pragma once

#include "platform/ui/Ui.h"

namespace fbd {

class CLorvoPCView;

class CChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CChildFrame)
public:
    CChildFrame();
    ~CChildFrame() override;

    void ActivateFrame(int nCmdShow = -1) override;

    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnClose();
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnDestroy();

protected:
    CLorvoPCView* ActiveFbdView();
    DECLARE_MESSAGE_MAP()
};

} // namespace fbd
