// CMainFrame, QuarnLAD's MDI main window: toolbar 128 at the top (dockable at any side), toolbars 130, 154
// and 156 side by side at the bottom, and six status panes; the element help (command 32811 and F1), the
// close question, and the messages the link code posts (WM_USER+1 ends the monitor of the active view,
// WM_USER+2 shows the link state, WM_USER+11 shows a text whose heap string the frame always frees).
// CToolBarEx is a toolbar whose floating window has no close box.
#pragma once

#include "lad/view/FrameHost.h"

#include "platform/core/String.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/Ui.h"

namespace lad {

class CZephLADDERView;

class CToolBarEx : public CToolBar {
    DECLARE_DYNCREATE(CToolBarEx)
public:
    int m_bMenuRemoved = 0;
    afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);

protected:
    DECLARE_MESSAGE_MAP()
};

class CMainFrame : public CMDIFrameWnd, public ILadFrame {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    CStatusBar m_wndStatusBar;
    CToolBarEx m_wndToolBar128; // main, top
    CToolBarEx m_wndToolBar130; // element tools, bottom
    CToolBarEx m_wndToolBar154; // line tools, bottom
    CToolBarEx m_wndToolBar156; // function block tools, bottom
    int m_bPrinting = 0;
    int m_bBottomBarsShown = 1;
    int m_bShowingMessage = 0; // a WM_USER+11 text is on screen

    // ILadFrame
    void SetStatusPane(int nPane, const CString& strValue) override;
    void SetPrinting(bool bPrinting) override { m_bPrinting = bPrinting ? 1 : 0; }
    void ShowEditToolbars(bool bShow) override;
    bool EditToolbarsShown() const override { return m_bBottomBarsShown != 0; }
    void RecalcFrameLayout() override { RecalcLayout(); }

    // Docks pBar in the dock row of pNeighbour, just right of it.
    void DockControlBarLeftOf(CToolBar* pBar, CToolBar* pNeighbour);
    // Pane 3: the link state of the active view (61587 with the link poll on, else 61525).
    void ShowLinkState();
    // The help file: the program folder, a backslash, string 61623 and ".chm".
    CString HelpFile() const;
    // The helper both help commands use: opens the help file's start page; 61502 when that fails.
    void OpenHelpFile();

    BOOL PreTranslateMessage(MSG* pMsg) override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnPaint();
    afx_msg void OnElementHelp();
    afx_msg void OnUpdateElementHelp(CCmdUI* pCmdUI);
    afx_msg void OnClose();
    afx_msg LRESULT OnUserStopMonitor(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnUserLinkState(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnUserShowMessage(WPARAM wParam, LPARAM lParam);

protected:
    DECLARE_MESSAGE_MAP()
};

CMainFrame* GetMainFrame();

} // namespace lad
