// The MDI main window of QuarnFBD.
#include "fbd/app/shell/MainFrame.h"

#include "fbd/app/AppShell.h"
#include "fbd/app/Globals.h"
#include "fbd/app/shell/ChildFrame.h"
#include "fbd/app/shell/LorvoPCApp.h"
#include "fbd/app/shell/LorvoPCDoc.h"
#include "fbd/app/shell/LorvoPCView.h"
#include "fbd/app/shell/ShellIds.h"

#include "common/app/PostedText.h"
#include "common/app/Brands.h"
#include "common/dialogs/MessageDlg.h"
#include "common/dialogs/QuestionDlg.h"

#include <initializer_list>
#include "common/link/SerialLink.h"

#include "platform/core/Clock.h"
#include "platform/os/Help.h"
#include "platform/ui/DockSite.h"

#include <memory>
#include <vector>

namespace fbd {

// The main MDI frame builds its toolbars, palettes and seven-pane status bar when created, then
// swaps between a "no project" bar set and a project bar set. The swap depends on whether the
// active child is a CChildFrame, and it is checked again on every paint. m_bPrintPreview and
// m_bDestroying are shared flags that stop these swaps during preview and teardown. Closing walks
// every open project, ending simulation or monitoring and asking about unsaved changes before the
// framework close runs. F1 and the help command open help, and two posted user messages stop
// monitoring or show text.
IMPLEMENT_DYNCREATE(CMainFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_COMMAND(ID_HELP_TOPICS, OnHelp)
ON_UPDATE_COMMAND_UI(ID_HELP_TOPICS, OnUpdateHelp)
ON_MESSAGE(WM_USER_STOP_MONITOR, OnUserStopMonitor)
ON_MESSAGE(WM_USER_SHOW_MESSAGE, OnUserShowMessage)
END_MESSAGE_MAP()

CMainFrame* GetMainFrame() {
    // Null when there is no main window or it is some other class.
    return dynamic_cast<CMainFrame*>(AfxGetMainWnd());
}

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() {
    // Closes the shared link if still open, so the connection does not outlive the frame.
    if (g_link.IsOpen())
        g_link.Close();
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    // Any bar that fails to create or load makes this return -1, which aborts creation of the
    // whole window.
    if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    CString strTitle;
    if (strTitle.LoadString(IDR_MAINFRAME))
        SetTitle(strTitle);

    const DWORD dwCommon = WS_CHILD | WS_VISIBLE | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
    const DWORD dwTop = dwCommon | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
    const DWORD dwBottom = dwCommon | CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;
    // Pairs each bar with its resource id and style, so the top set and the bottom set share one
    // creation loop.
    struct Bar {
        CToolBar* pBar;
        UINT nId;
        DWORD dwStyle;
    };
    const Bar topBars[] = {{&m_wndToolBar128, IDR_TOOLBAR_MAIN, dwTop},
                           {&m_wndToolBar634, IDR_TOOLBAR_FILE, dwTop},
                           {&m_wndToolBar131, IDR_TOOLBAR_ONLINE, dwTop}};
    for (const Bar& b : topBars)
        if (!b.pBar->CreateEx(this, TBSTYLE_FLAT, b.dwStyle) || !b.pBar->LoadToolBar(b.nId))
            return -1;
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM) ||
        !m_wndStatusBar.SetIndicators(kStatusIndicators, 7))
        return -1;
    const Bar bottomBars[] = {{&m_wndToolBar133, IDR_TOOLBAR_TOOLS, dwBottom},
                              {&m_wndConstPalette, IDR_PALETTE_CONST, dwBottom},
                              {&m_wndLogicPalette, IDR_PALETTE_LOGIC, dwBottom},
                              {&m_wndFuncPalette, IDR_PALETTE_FUNC, dwBottom}};
    for (const Bar& b : bottomBars)
        if (!b.pBar->CreateEx(this, TBSTYLE_FLAT, b.dwStyle) || !b.pBar->LoadToolBar(b.nId))
            return -1;
    // The palettes' commands are bare block names ("Input", "Timer"): each names its button's tip.
    for (CToolBar* pPalette :
         std::initializer_list<CToolBar*>{&m_wndConstPalette, &m_wndLogicPalette, &m_wndFuncPalette})
        pPalette->SetWholeTextTips(TRUE);
    // The palettes start hidden; UpdateBarSet shows them later according to m_bConstPalette,
    // m_bLogicPalette and m_bFuncPalette.
    platform::ShowControlBar(this, &m_wndConstPalette, FALSE, TRUE);
    platform::ShowControlBar(this, &m_wndLogicPalette, FALSE, TRUE);
    platform::ShowControlBar(this, &m_wndFuncPalette, FALSE, TRUE);

    // Only the bar of "no project" docks.
    m_wndToolBar128.EnableDocking(CBRS_ALIGN_ANY);
    // The frame must accept docking before a bar can be docked into it, so this comes before
    // DockControlBar.
    platform::EnableFrameDocking(this, CBRS_ALIGN_ANY);
    platform::DockControlBar(this, &m_wndToolBar128);
    // No child is active yet, so this settles the initial set with the project bars hidden.
    UpdateBarSet();
    return 0;
}

// Returns true only when the visibility actually changed. An uncreated bar, or one already in the
// wanted state, gives false, so callers recalculate the layout only when needed.
bool CMainFrame::ShowBar(CControlBar& bar, bool bShow) {
    if (!bar.GetSafeHwnd())
        return false;
    const bool bVisible = (bar.GetStyle() & WS_VISIBLE) != 0;
    if (bVisible == bShow)
        return false;
    platform::ShowControlBar(this, &bar, bShow ? TRUE : FALSE, TRUE);
    return true;
}

// Runs from OnPaint, so each repaint brings the bars back in line with the active child. During
// print preview nothing is shown or hidden here.
void CMainFrame::UpdateBarSet() {
    if (!GetSafeHwnd() || m_bDestroying)
        return;
    CMDIChildWnd* pChild = MDIGetActive();
    bool bChanged = false;
    // With no project child active, the palettes are not hidden here.
    if (pChild == nullptr || !pChild->IsKindOf(RUNTIME_CLASS(CChildFrame))) {
        bChanged |= ShowBar(m_wndToolBar131, false);
        bChanged |= ShowBar(m_wndToolBar634, false);
        bChanged |= ShowBar(m_wndToolBar133, false);
        bChanged |= ShowBar(m_wndStatusBar, false);
    } else if (!m_bPrintPreview) {
        bChanged |= ShowBar(m_wndToolBar128, false);
        bChanged |= ShowBar(m_wndToolBar131, true);
        bChanged |= ShowBar(m_wndToolBar634, true);
        bChanged |= ShowBar(m_wndStatusBar, true);
        // The tool bar and the palettes follow the stored flags rather than always showing.
        bChanged |= ShowBar(m_wndToolBar133, m_bShowToolBar133 != 0);
        bChanged |= ShowBar(m_wndConstPalette, m_bConstPalette != 0);
        bChanged |= ShowBar(m_wndLogicPalette, m_bLogicPalette != 0);
        bChanged |= ShowBar(m_wndFuncPalette, m_bFuncPalette != 0);
        SizeStatusPanes();
    }
    if (bChanged)
        RecalcLayout();
}

// Hides all seven project bars and reports whether any of them had been visible.
bool CMainFrame::HideProjectBars() {
    bool bChanged = false;
    for (CControlBar* pBar :
         {static_cast<CControlBar*>(&m_wndToolBar131), static_cast<CControlBar*>(&m_wndToolBar634),
          static_cast<CControlBar*>(&m_wndToolBar133), static_cast<CControlBar*>(&m_wndConstPalette),
          static_cast<CControlBar*>(&m_wndLogicPalette), static_cast<CControlBar*>(&m_wndFuncPalette),
          static_cast<CControlBar*>(&m_wndStatusBar)})
        bChanged |= ShowBar(*pBar, false);
    return bChanged;
}

void CMainFrame::BeginPrintPreview() {
    // The flag is set before the window check, so later UpdateBarSet calls leave the bars alone
    // even if hiding was skipped now. Nothing in this code clears it.
    m_bPrintPreview = 1;
    if (!GetSafeHwnd() || m_bDestroying)
        return;
    HideProjectBars();
    RecalcLayout();
}

void CMainFrame::ShowNoProjectBars() {
    if (!GetSafeHwnd() || m_bDestroying)
        return;
    bool bChanged = HideProjectBars();
    bChanged |= ShowBar(m_wndToolBar128, true);
    if (bChanged)
        RecalcLayout();
    // The next paint shows the project bars again while another project remains active.
    Invalidate(FALSE);
}

// Pane 0 a sixth of the screen; panes 1-5 ten pixels per character of their indicator string; pane 6 as wide
// as pane 5's string asks.
void CMainFrame::SizeStatusPanes() {
    // Example: on a 1920-pixel screen pane 0 gets 320; an indicator string of length 3 gives 30
    // pixels.
    if (!m_wndStatusBar.GetSafeHwnd())
        return;
    CClientDC dc(this);
    const int nScreen = dc.GetDeviceCaps(HORZRES);
    for (int i = 0; i < 7; ++i) {
        UINT nId, nStyle;
        int cx;
        m_wndStatusBar.GetPaneInfo(i, nId, nStyle, cx);
        CString strIndicator;
        strIndicator.LoadString(kStatusIndicators[i == 6 ? 5 : i]);
        const int nWidth = i == 0 ? nScreen / 6 : 10 * strIndicator.GetLength();
        // SetPaneInfo is called only when the width or style differs, and every pane's style is
        // reset to 0.
        if (cx != nWidth || nStyle != 0)
            m_wndStatusBar.SetPaneInfo(i, nId, 0, nWidth);
    }
}

void CMainFrame::SetStatusPane(int nPane, CString strValue) {
    // Pane 1 is labelled with the version string, pane 3 gets no label, and panes 2, 4, 5 and 6
    // use their indicator string. Pane 0 and any other number are ignored.
    UINT nLabel = 0;
    switch (nPane) {
        case 1:
            nLabel = IDS_VERSION_LABEL;
            break;
        case 2:
        case 4:
        case 5:
        case 6:
            nLabel = kStatusIndicators[nPane];
            break;
        case 3:
            break;
        default:
            return;
    }
    CString strLabel;
    if (nLabel)
        strLabel.LoadString(nLabel);
    if (m_wndStatusBar.GetSafeHwnd())
        m_wndStatusBar.SetPaneText(nPane, StatusPaneText(kFbdStatusPanes, nPane, strLabel, strValue), TRUE);
}

void CMainFrame::OnPaint() {
    // The paint DC must be built to validate the region even though nothing is drawn, or WM_PAINT
    // would keep arriving.
    CPaintDC dc(this);
    UpdateBarSet();
}

void CMainFrame::OnClose() {
    // In print preview the close goes straight to the framework without any questions.
    if (m_bPrintPreview) {
        CMDIFrameWnd::OnClose();
        return;
    }
    // The documents are gathered first so that closing them cannot disturb the walk over the
    // template's list.
    std::vector<CLorvoPCDoc*> docs;
    if (g_pDocTemplate) {
        POSITION pos = g_pDocTemplate->GetFirstDocPosition();
        while (pos)
            if (auto* pDoc = dynamic_cast<CLorvoPCDoc*>(g_pDocTemplate->GetNextDoc(pos)))
                docs.push_back(pDoc);
    }
    BYTE bCancel = 0;
    for (CLorvoPCDoc* pDoc : docs) {
        if (CLorvoPCView* pView = pDoc->FirstView(); pView && pView->GetSafeHwnd()) {
            // Answering No to stopping a simulation aborts the whole close, leaving this and later
            // projects untouched.
            if (pView->m_simulator.m_bSimulation) {
                CQuestionDlg question;
                question.m_strText.LoadString(IDS_STOP_SIMULATION);
                if (question.DoModal() != IDOK)
                    return;
                pView->OnSimulator();
            } else if (pView->m_session.m_bMonitoring) {
                // The link-poll timer is stopped and the code waits 400 ms before asking, so no
                // poll runs while the question is open. On No the timer is restarted with a 400 ms
                // period.
                pView->KillTimer(kTimerLinkPoll);
                Sleep(400);
                CQuestionDlg question;
                question.m_strText.LoadString(IDS_STOP_MONITOR);
                if (question.DoModal() != IDOK) {
                    pView->SetTimer(kTimerLinkPoll, 400);
                    return;
                }
                pView->OnMonitor();
            }
        }
        // A Cancel at one project's save question keeps that project open and is forgotten for the next one;
        // only the last project's answer decides whether the program stays open.
        bCancel = 0;
        if (pDoc->IsModified())
            pDoc->CloseWithPrompt(&bCancel);
    }
    if (bCancel)
        return;
    // The framework's close asks every project still modified its own question ("Save changes to ...?"),
    // whose Cancel keeps the program open, and then closes the rest and ends the program.
    CMDIFrameWnd::OnClose();
}

void CMainFrame::OnDestroy() {
    // The flag is set before the framework teardown, so paints arriving during destruction make no
    // bar changes.
    m_bDestroying = true;
    CMDIFrameWnd::OnDestroy();
}

void CMainFrame::OnHelp() {
    CString strBase;
    strBase.LoadString(IDS_HELP_BASE);
    // Example: a base name of "fbd" gives the path <app dir>\fbd.chm.
    const CString strHelpFile = g_strAppDir + "\\" + strBase + ".chm";
    CLorvoPCView* pView = GetActiveFbdView();
    // With blocks selected, only the first selected block matters. An index out of range, or a
    // type with no topic, opens nothing and the general help is not tried either.
    if (pView && pView->m_editor.m_nSelBlocks > 0 && !pView->m_editor.m_selBlocks.empty()) {
        const int n = pView->m_editor.m_selBlocks.front();
        CItemBase* pBlock = n >= 0 && n < pView->m_program.m_blockList.Size()
                                ? pView->m_program.m_blockList.m_blocks[(size_t)n]
                                : nullptr;
        if (pBlock)
            if (const char* pszTopic = HelpTopicForType(pBlock->m_nType))
                HtmlHelp(nullptr, strHelpFile + pszTopic, HH_DISPLAY_TOPIC, 0);
        return;
    }
    // ShellExecute reports failure with a value of 32 or less, for example when the help file is
    // missing.
    if ((INT_PTR)ShellExecute(nullptr, "open", strHelpFile, nullptr, nullptr, SW_SHOWNORMAL) <= 32) {
        CMessageDlg dlg;
        dlg.m_strText.LoadString(IDS_MISSING_FILES);
        dlg.DoModal();
    }
}

void CMainFrame::OnUpdateHelp(CCmdUI* pCmdUI) {
    // Only the "QZR" brand disables help; for any other brand the command state is left untouched.
    if (IsBrand(BuildBrandWord(), "QZR"))
        pCmdUI->Enable(FALSE);
}

// F1 opens the help here; the key goes no further, so one press opens it once.
BOOL CMainFrame::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F1) {
        OnHelp();
        return TRUE;
    }
    return CMDIFrameWnd::PreTranslateMessage(pMsg);
}

LRESULT CMainFrame::OnUserStopMonitor(WPARAM wParam, LPARAM lParam) {
    // Acts only on the active view, and only while it is monitoring. Both message parameters are
    // unused.
    CLorvoPCView* pView = GetActiveFbdView();
    if (pView && pView->m_session.m_bMonitoring)
        pView->OnMonitor();
    return 0;
}

// The poster hands the text over with the message: it is freed here on every path.
LRESULT CMainFrame::OnUserShowMessage(WPARAM wParam, LPARAM lParam) {
    // The dialog runs modally inside the callback, so this handler returns only after the user
    // closes it.
    posted::ShowPostedText(wParam, m_bShowingMessage, [](const CString& strText) {
        CMessageDlg dlg;
        dlg.m_strText = strText;
        dlg.DoModal();
    });
    return 0;
}

} // namespace fbd
