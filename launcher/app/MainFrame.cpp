// The launcher's frame.
#include "launcher/app/MainFrame.h"

#include "launcher/app/LauncherIds.h"
#include "launcher/app/ZephClientApp.h"

#include "platform/os/Help.h"
#include "platform/ui/MessageBox.h"

namespace launcher {

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
ON_WM_CREATE()
ON_COMMAND(ID_HELP_HOWTO, OnHelpHowTo)
END_MESSAGE_MAP()

namespace {
constexpr int kFrameWidth = 400;
constexpr int kFrameHeight = 300;
} // namespace

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() = default;

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
    if (!CFrameWnd::PreCreateWindow(cs))
        return FALSE;
    // A caption with the system menu alone: no minimise or maximise box and no sizing border; without
    // FWS_ADDTOTITLE the caption stays the template's title.
    cs.style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    cs.cx = kFrameWidth;
    cs.cy = kFrameHeight;
    cs.x = (::GetSystemMetrics(SM_CXSCREEN) - kFrameWidth) / 2;
    cs.y = (::GetSystemMetrics(SM_CYSCREEN) - kFrameHeight) / 2;
    return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    const DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_BORDER_BOTTOM | CBRS_TOOLTIPS | CBRS_FLYBY |
                          CBRS_SIZE_DYNAMIC;
    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, dwStyle) || !m_wndToolBar.LoadToolBar(IDR_MAINFRAME))
        return -1;
    // The view goes below the toolbar before the view sizes the frame to its picture.
    RecalcLayout();
    return 0;
}

void CMainFrame::OnHelpHowTo() {
    // The help is looked for in the launcher's own folder, never in the current folder.
    CString strHelpFile = LauncherApp().m_strAppDir + "\\QuarnEdit.chm";
    if ((INT_PTR)::ShellExecute(GetSafeHwnd(), "open", strHelpFile, nullptr, nullptr, SW_SHOWNORMAL) <= 32)
        AfxMessageBox("The help file was not found!", MB_OK);
}

} // namespace launcher
