// CMainFrame, QuarnFBD's MDI main window: seven toolbars and a status bar of seven panes, the switch between
// the bars of "no project" and those of an active project, context help for the selected block, the two
// messages the relay code posts from outside the window's call chain (stop monitoring; show a text whose heap
// string the frame always frees), and the questions before the program closes while a project simulates or
// monitors.
#pragma once

#include "platform/core/String.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/Ui.h"

namespace fbd {

class CMainFrame : public CMDIFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    int m_bShowToolBar133 = 1;  // the editing tools show while a project is active (not in Key Pad mode)
    int m_bShowingMessage = 0;  // a WM_USER+11 text is on screen
    CToolBar m_wndToolBar131;   // online
    CToolBar m_wndToolBar634;   // file and edit
    CToolBar m_wndToolBar133;   // editing tools
    CToolBar m_wndConstPalette; // 135
    CToolBar m_wndToolBar128;   // the bar of "no project"
    CToolBar m_wndLogicPalette; // 137
    CToolBar m_wndFuncPalette;  // 139
    int m_bConstPalette = 0;
    int m_bLogicPalette = 0;
    int m_bFuncPalette = 0;
    int m_bPrintPreview = 0;
    CStatusBar m_wndStatusBar;

    // Pane 1-6: its label and the value; any other pane number does nothing.
    void SetStatusPane(int nPane, CString strValue);
    // Shows the bars of the current MDI state (no project, or an active project) and lays the frame out again
    // when anything changed.
    void UpdateBarSet();
    // Hides the bars of an active project and shows the bar of "no project" (a project window closes).
    void ShowNoProjectBars();
    // Print preview covers the frame: the project's bars and the status bar hide until printing ends.
    void BeginPrintPreview();

    BOOL PreTranslateMessage(MSG* pMsg) override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnPaint();
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnHelp();
    afx_msg void OnUpdateHelp(CCmdUI* pCmdUI);
    afx_msg LRESULT OnUserStopMonitor(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnUserShowMessage(WPARAM wParam, LPARAM lParam);

protected:
    DECLARE_MESSAGE_MAP()

private:
    bool m_bDestroying = false; // the frame goes: its bars are left as they are
    // Shows or hides a bar when its state differs; true when it changed.
    bool ShowBar(CControlBar& bar, bool bShow);
    // Hides the bars and status bar of an active project; true when any changed.
    bool HideProjectBars();
    void SizeStatusPanes();
};

// The application's main frame, or null.
CMainFrame* GetMainFrame();

} // namespace fbd
