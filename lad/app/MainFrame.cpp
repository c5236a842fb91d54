// The MDI main window of QuarnLAD and its toolbar class.
#include "lad/app/MainFrame.h"

#include "common/app/Brands.h"
#include "lad/program/LadBrand.h"
#include "lad/app/AppRules.h"
#include "lad/app/ShellIds.h"
#include "lad/app/ZephLADDERDoc.h"
#include "lad/view/LadGlobals.h"
#include "lad/view/ZephLADDERView.h"

#include "common/app/PostedText.h"
#include "common/dialogs/MessageDlg.h"
#include "common/link/SerialLink.h"

#include "platform/os/Help.h"
#include "platform/ui/DockSite.h"
#include "platform/ui/MessageBox.h"

namespace lad {

// ---- CToolBarEx

IMPLEMENT_DYNCREATE(CToolBarEx, CToolBar)

BEGIN_MESSAGE_MAP(CToolBarEx, CToolBar)
ON_WM_WINDOWPOSCHANGED()
END_MESSAGE_MAP()

void CToolBarEx::OnWindowPosChanged(WINDOWPOS* lpwndpos) {
    CToolBar::OnWindowPosChanged(lpwndpos);
    if (!IsFloating()) {
        // Docked again: the next floating window loses its close box too.
        m_bMenuRemoved = 0;
        return;
    }
    if (m_bMenuRemoved || !m_pDockBar)
        return;
    CWnd* pMini = reinterpret_cast<CWnd*>(m_pDockBar)->GetParent();
    if (pMini && pMini->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd))) {
        pMini->ModifyStyle(WS_SYSMENU, 0);
        m_bMenuRemoved = 1;
    }
}

// ---- CMainFrame

IMPLEMENT_DYNCREATE(CMainFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_CLOSE()
ON_COMMAND(ID_ELEMENT_HELP, OnElementHelp)
ON_UPDATE_COMMAND_UI(ID_ELEMENT_HELP, OnUpdateElementHelp)
ON_MESSAGE(WM_USER_STOP_MONITOR, OnUserStopMonitor)
ON_MESSAGE(WM_USER_LINK_STATE, OnUserLinkState)
ON_MESSAGE(WM_USER_SHOW_MESSAGE, OnUserShowMessage)
END_MESSAGE_MAP()

CMainFrame* GetMainFrame() {
    return dynamic_cast<CMainFrame*>(AfxGetMainWnd());
}

CMainFrame::CMainFrame() = default;
CMainFrame::~CMainFrame() = default;

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    const DWORD dwCommon = WS_CHILD | WS_VISIBLE | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
    if (!m_wndToolBar128.CreateEx(this, TBSTYLE_FLAT, dwCommon | CBRS_TOP | CBRS_GRIPPER) ||
        !m_wndToolBar128.LoadToolBar(IDR_MAINFRAME))
        return -1;
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM) ||
        !m_wndStatusBar.SetIndicators(kStatusIndicators, 6))
        return -1;
    for (auto [pBar, nId] : {std::pair{&m_wndToolBar130, IDR_TOOLBAR_ELEMENTS},
                             std::pair{&m_wndToolBar154, IDR_TOOLBAR_LINES},
                             std::pair{&m_wndToolBar156, IDR_TOOLBAR_BLOCKS}})
        if (!pBar->CreateEx(this, TBSTYLE_FLAT, dwCommon | CBRS_BOTTOM) || !pBar->LoadToolBar(nId))
            return -1;

    m_wndToolBar128.EnableDocking(CBRS_ALIGN_ANY);
    m_wndToolBar130.EnableDocking(CBRS_ALIGN_BOTTOM);
    m_wndToolBar154.EnableDocking(CBRS_ALIGN_BOTTOM);
    m_wndToolBar156.EnableDocking(CBRS_ALIGN_BOTTOM);
    platform::EnableFrameDocking(this, CBRS_ALIGN_ANY);
    platform::DockControlBar(this, &m_wndToolBar128, AFX_IDW_DOCKBAR_TOP);
    platform::DockControlBar(this, &m_wndToolBar130, AFX_IDW_DOCKBAR_BOTTOM);
    DockControlBarLeftOf(&m_wndToolBar154, &m_wndToolBar130);
    DockControlBarLeftOf(&m_wndToolBar156, &m_wndToolBar154);

    // Pane 0 a sixth of the screen; the others ten pixels per character of their indicator.
    CClientDC dc(this);
    const int nScreen = dc.GetDeviceCaps(HORZRES);
    for (int i = 0; i < 6; ++i) {
        CString strIndicator;
        strIndicator.LoadString(kStatusIndicators[i]);
        m_wndStatusBar.SetPaneInfo(i, kStatusIndicators[i], 0,
                                   i == 0 ? nScreen / 6 : 10 * strIndicator.GetLength());
    }
    return 0;
}

void CMainFrame::DockControlBarLeftOf(CToolBar* pBar, CToolBar* pNeighbour) {
    RecalcLayout(TRUE);
    CRect rc;
    pNeighbour->GetWindowRect(&rc);
    rc.OffsetRect(1, 0);
    const DWORD dw = pNeighbour->GetBarStyle();
    UINT nDockBar = AFX_IDW_DOCKBAR_TOP;
    if (dw & CBRS_ALIGN_TOP)
        nDockBar = AFX_IDW_DOCKBAR_TOP;
    else if (dw & CBRS_ALIGN_BOTTOM)
        nDockBar = AFX_IDW_DOCKBAR_BOTTOM;
    else if (dw & CBRS_ALIGN_LEFT)
        nDockBar = AFX_IDW_DOCKBAR_LEFT;
    else if (dw & CBRS_ALIGN_RIGHT)
        nDockBar = AFX_IDW_DOCKBAR_RIGHT;
    platform::DockControlBar(this, pBar, nDockBar, &rc);
}

void CMainFrame::ShowEditToolbars(bool bShow) {
    m_bBottomBarsShown = bShow ? 1 : 0;
    for (CToolBar* pBar : {&m_wndToolBar130, &m_wndToolBar154, &m_wndToolBar156})
        if (pBar->GetSafeHwnd())
            platform::ShowControlBar(this, pBar, bShow ? TRUE : FALSE, TRUE);
}

void CMainFrame::SetStatusPane(int nPane, const CString& strValue) {
    if (nPane < 0 || nPane > 5 || !m_wndStatusBar.GetSafeHwnd())
        return;
    CString strIndicator;
    strIndicator.LoadString(kStatusIndicators[nPane]);
    m_wndStatusBar.SetPaneText(nPane, LadStatusPaneText(nPane, strIndicator, strValue), TRUE);
}

void CMainFrame::ShowLinkState() {
    CZephLADDERView* pView = GetActiveLadView();
    if (!pView)
        return;
    CString strState;
    strState.LoadString(pView->m_session.LinkStateText());
    SetStatusPane(3, strState);
}

void CMainFrame::OnPaint() {
    CPaintDC dc(this);
}

CString CMainFrame::HelpFile() const {
    CString strBase;
    strBase.LoadString(IDS_PROGRAM_NAME);
    return g_strExeDir + "\\" + strBase + ".chm";
}

void CMainFrame::OpenHelpFile() {
    if ((INT_PTR)ShellExecute(GetSafeHwnd(), "open", HelpFile(), nullptr, nullptr, SW_SHOWNORMAL) <= 32) {
        CMessageDlg dlg(IDD_LAD_MESSAGE, "System");
        dlg.m_strText.LoadString(IDS_MISSING_FILES);
        dlg.DoModal();
    }
}

void CMainFrame::OnElementHelp() {
    CZephLADDERView* pView = GetActiveLadView();
    if (!pView) {
        OpenHelpFile();
        return;
    }
    // The first marked cell, column by column.
    for (int col = 0; col < kSelColumns; ++col)
        for (int row = 0; row < kDisplayRows; ++row) {
            if (pView->m_editor.m_cellSel[col][row] != 1)
                continue;
            const char* pszTopic = ElementHelpTopic(ElementHelpKey(pView->m_program, col, row));
            if (!pszTopic) {
                OpenHelpFile();
                return;
            }
            if (!HtmlHelp(nullptr, HelpFile() + pszTopic, HH_DISPLAY_TOPIC, 0)) {
                CMessageDlg dlg(IDD_LAD_MESSAGE, "System");
                dlg.m_strText.LoadString(IDS_MISSING_FILES);
                dlg.DoModal();
            }
            return;
        }
    OpenHelpFile();
}

void CMainFrame::OnUpdateElementHelp(CCmdUI* pCmdUI) {
    CString strBrand;
    strBrand.LoadString(IDS_BRAND_WORD);
    pCmdUI->Enable(!IsBrandWord(strBrand, "QZR"));
}

BOOL CMainFrame::PreTranslateMessage(MSG* pMsg) {
    // F1 is the element help in every brand; the key goes no further.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F1) {
        OnElementHelp();
        return TRUE;
    }
    return CMDIFrameWnd::PreTranslateMessage(pMsg);
}

void CMainFrame::OnClose() {
    CZephLADDERView* pView = GetActiveLadView();
    auto* pDoc = pView ? dynamic_cast<CZephLADDERDoc*>(pView->GetDocument()) : nullptr;
    if (pDoc && !m_bPrinting && pDoc->IsModified()) {
        CString strText, strCaption;
        strText.LoadString(IDS_SAVE_QUESTION);
        strCaption.LoadString(IDS_MESSAGE_CAPTION);
        const int nAnswer = MessageBox(strText, strCaption, MB_YESNOCANCEL | MB_ICONINFORMATION);
        if (nAnswer == IDCANCEL)
            return;
        if (nAnswer == IDYES) {
            if (!pView->CheckProgram())
                return;
            // The window closes only once the project is written: a cancelled save dialog or a failed
            // write keeps it open with its changes.
            if (!pDoc->FileSave())
                return;
        }
        pDoc->SetModifiedFlag(FALSE);
    }
    if (pView && pView->m_session.m_bMonitor)
        pView->OnMonitor();
    CMDIFrameWnd::OnClose();
}

LRESULT CMainFrame::OnUserStopMonitor(WPARAM, LPARAM) {
    CZephLADDERView* pView = GetActiveLadView();
    if (!pView || !pView->m_session.m_bMonitor)
        return 0;
    pView->OnMonitor();
    ShowLinkState();
    RecalcLayout(TRUE);
    pView->LayoutPanel(1, 0, 0);
    pView->Invalidate(TRUE);
    return 0;
}

LRESULT CMainFrame::OnUserLinkState(WPARAM, LPARAM) {
    if (!GetActiveLadView())
        return 0;
    ShowLinkState();
    RecalcLayout(TRUE);
    return 0;
}

// The poster hands the text over with the message: it is freed here on every path. The program's message
// dialog may be on screen already (the text can come while it is up), so the text gets one of its own.
LRESULT CMainFrame::OnUserShowMessage(WPARAM wParam, LPARAM) {
    posted::ShowPostedText(wParam, m_bShowingMessage, [](const CString& strText) {
        CMessageDlg dlg(IDD_LAD_MESSAGE, "System");
        dlg.m_strText = strText;
        dlg.DoModal();
    });
    return 0;
}

} // namespace lad
