// The MDI child window of an FBD project.
#include "fbd/app/shell/ChildFrame.h"

#include "fbd/app/shell/LorvoPCApp.h"
#include "fbd/app/shell/LorvoPCDoc.h"
#include "fbd/app/shell/LorvoPCView.h"
#include "fbd/app/shell/MainFrame.h"
#include "fbd/app/shell/ShellIds.h"

#include "common/dialogs/QuestionDlg.h"

#include "platform/core/Clock.h"

namespace fbd {

IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CChildFrame, CMDIChildWnd)
ON_WM_SYSCOMMAND()
ON_WM_CLOSE()
ON_WM_SETFOCUS()
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// Accepts a null pointer or a window whose HWND does not exist yet and does nothing for either, so
// callers can pass whatever GetToolWindow returns without checking it.
void ShowToolWindow(CWnd* pWnd, bool bShow) {
    if (pWnd && pWnd->GetSafeHwnd())
        pWnd->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

// The windows the focus change hides and shows, in the order of the view's hidden-by-focus flags.
constexpr ToolWindow kFocusWindows[kFocusHiddenWindows] = {ToolWindow::SliderPanel, ToolWindow::SwitchPanel,
                                                           ToolWindow::HsInput,     ToolWindow::IoStatus,
                                                           ToolWindow::AnalogIn,    ToolWindow::TempPanel};

} // namespace

CChildFrame::CChildFrame() = default;
CChildFrame::~CChildFrame() = default;

// Gives nullptr when the frame has no active view or when that view is not a CLorvoPCView.
CLorvoPCView* CChildFrame::ActiveFbdView() {
    return dynamic_cast<CLorvoPCView*>(GetActiveView());
}

// The requested nCmdShow is ignored: every activation maximises the child, and then the main frame
// refreshes its bars for it.
void CChildFrame::ActivateFrame(int nCmdShow) {
    CMDIChildWnd::ActivateFrame(SW_SHOWMAXIMIZED);
    if (CMainFrame* pMain = GetMainFrame())
        pMain->UpdateBarSet();
}

// Before the base handler runs, pane 4 is given the active model's name and the tool windows are
// set: keypad mode hides three of them, minimising hides six, and any other system command shows
// four.
void CChildFrame::OnSysCommand(UINT nID, LPARAM lParam) {
    CLorvoPCView* pView = ActiveFbdView();
    if (pView) {
        CLorvoPCDoc* pDoc = pView->GetDocument();
        if (CMainFrame* pMain = GetMainFrame(); pMain && pDoc && pDoc->m_pModel)
            pMain->SetStatusPane(4, pDoc->m_pModel->m_strName);
        if (pView->m_panel.m_bKeyPad) {
            ShowToolWindow(pView->GetToolWindow(ToolWindow::ValueDlg), false);
            ShowToolWindow(pView->GetToolWindow(ToolWindow::SwitchPanel), false);
            ShowToolWindow(pView->GetToolWindow(ToolWindow::IoStatus), false);
        } else if ((nID & 0xFFF0) == SC_MINIMIZE) {
            for (ToolWindow w : {ToolWindow::ValueDlg, ToolWindow::SwitchPanel, ToolWindow::IoStatus,
                                 ToolWindow::HsInput, ToolWindow::AnalogIn, ToolWindow::TempPanel})
                ShowToolWindow(pView->GetToolWindow(w), false);
        } else {
            for (ToolWindow w :
                 {ToolWindow::ValueDlg, ToolWindow::SwitchPanel, ToolWindow::IoStatus, ToolWindow::HsInput})
                ShowToolWindow(pView->GetToolWindow(w), true);
        }
    }
    CMDIChildWnd::OnSysCommand(nID, lParam);
}

void CChildFrame::OnClose() {
    CQuestionDlg question;
    CLorvoPCView* pView = ActiveFbdView();
    // A running simulation is checked before monitoring, so only one stop question is asked.
    if (pView && pView->m_simulator.m_bSimulation) {
        // The run's clocks stop during the question, and No gives back exactly the clocks it stopped: a
        // paused run has none running and stays paused.
        const bool bClocksRun = !pView->m_simulator.m_bRefresh;
        if (bClocksRun) {
            pView->KillTimer(kTimerSimScan);
            pView->KillTimer(kTimerSimTimers);
        }
        question.m_strText.LoadString(IDS_STOP_SIMULATION);
        if (question.DoModal() != IDOK) {
            if (bClocksRun) {
                // Both simulation clocks restart at 400 ms only if this handler stopped them.
                pView->SetTimer(kTimerSimScan, 400);
                pView->SetTimer(kTimerSimTimers, 400);
            }
            return;
        }
        pView->OnSimulator();
    } else if (pView && pView->m_session.m_bMonitoring) {
        // The link poll always stops for the question, and the wait of one 400 ms poll period
        // comes before the dialog opens; No restarts the poll.
        pView->KillTimer(kTimerLinkPoll);
        Sleep(400);
        question.m_strText.LoadString(IDS_STOP_MONITOR);
        if (question.DoModal() != IDOK) {
            pView->SetTimer(kTimerLinkPoll, 400);
            return;
        }
        pView->OnMonitor();
    }
    // CloseWithPrompt sets bCancel when the save prompt is cancelled, but the flag is not read
    // here: the frame simply stays open. A frame without a document closes through the base
    // handler.
    BYTE bCancel = 0;
    if (CLorvoPCDoc* pDoc = pView ? pView->GetDocument() : nullptr)
        pDoc->CloseWithPrompt(&bCancel);
    else
        CMDIChildWnd::OnClose();
}

void CChildFrame::OnSetFocus(CWnd* pOldWnd) {
    // The base handler runs first, so the frame holds the focus before any tool window is hidden
    // or shown.
    CMDIChildWnd::OnSetFocus(pOldWnd);
    CLorvoPCView* pActive = ActiveFbdView();
    // Tool windows of other projects hide while this one has the focus, and remember that they did.
    if (g_pDocTemplate) {
        POSITION pos = g_pDocTemplate->GetFirstDocPosition();
        while (pos) {
            auto* pDoc = dynamic_cast<CLorvoPCDoc*>(g_pDocTemplate->GetNextDoc(pos));
            CLorvoPCView* pView = pDoc ? pDoc->FirstView() : nullptr;
            if (!pView || !pView->GetSafeHwnd() || pView == pActive)
                continue;
            // Index i ties kFocusWindows[i] to m_hiddenByFocus[i], so both must keep the same
            // order.
            for (int i = 0; i < kFocusHiddenWindows; ++i) {
                CWnd* pWnd = pView->GetToolWindow(kFocusWindows[i]);
                if (pWnd && pWnd->GetSafeHwnd() && pWnd->IsWindowVisible()) {
                    pWnd->ShowWindow(SW_HIDE);
                    // The flag is set only for windows that were visible, so a window the user had
                    // closed stays closed when its project gets the focus back.
                    pView->m_hiddenByFocus[i] = 1;
                }
            }
        }
    }
    if (!pActive)
        return;
    for (int i = 0; i < kFocusHiddenWindows; ++i) {
        CWnd* pWnd = pActive->GetToolWindow(kFocusWindows[i]);
        // A window is shown again only if the focus change hid it, it still exists and it is not
        // already visible.
        if (!pActive->m_hiddenByFocus[i] || !pWnd || !pWnd->GetSafeHwnd() || pWnd->IsWindowVisible())
            continue;
        // The slider panel is attached to the active view before it is shown.
        if (kFocusWindows[i] == ToolWindow::SliderPanel)
            pActive->AttachSliderPanel();
        pWnd->ShowWindow(SW_SHOW);
        pActive->m_hiddenByFocus[i] = 0;
    }
}

// The main frame switches to the no-project bars before the child window is destroyed.
void CChildFrame::OnDestroy() {
    if (CMainFrame* pMain = GetMainFrame())
        pMain->ShowNoProjectBars();
    CMDIChildWnd::OnDestroy();
}

} // namespace fbd
