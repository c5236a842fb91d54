// Construction, reset, destruction and the window entries of the LAD view, and the hosts it implements for
// its parts.
#include "lad/view/ZephLADDERView.h"

#include "lad/view/FrameHost.h"
#include "lad/view/LadGlobals.h"

#include "common/dialogs/MessageDlg.h"
#include "common/dialogs/QuestionDlg.h"
#include "common/link/SerialLink.h"

#include "lad/LadCommandIds.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace lad {

CString g_strExeDir;
CString g_strBrand;
CFile* g_pFontFile = nullptr;
CZephLADDERView* g_pCurrentView = nullptr;

CMessageDlg& ProgramMessageDlg() {
    static CMessageDlg s_dlg(158, "System");
    return s_dlg;
}

CQuestionDlg& ProgramQuestionDlg() {
    static CQuestionDlg s_dlg(nullptr, EditorBuild::Lad);
    return s_dlg;
}

void LoadHzGlyphs() {
    CString strBrand;
    strBrand.LoadString(IDS_LAD_BRAND_WORD);
    LoadBuiltinGlyphs(g_pFontFile, strBrand);
}

UINT RowButtonMessage(UINT nCommand) {
    switch (nCommand) {
        case ID_ROW_M:
            return 0x41E;
        case ID_ROW_D:
        case ID_ROW_ELEMENTS:
            return 0x41F;
        case ID_ROW_T:
            return 0x420;
        case ID_ROW_C:
            return 0x421;
        case ID_ROW_R:
            return 0x422;
        case ID_ROW_G:
            return 0x423;
        case ID_ROW_H:
            return 0x424;
        default:
            return 0;
    }
}

IMPLEMENT_DYNCREATE(CZephLADDERView, CScrollView)

BEGIN_MESSAGE_MAP(CZephLADDERView, CScrollView)
ON_COMMAND(ID_VIEW_RUN_SCREEN, OnPanelView)
ON_UPDATE_COMMAND_UI(ID_VIEW_RUN_SCREEN, OnUpdatePanelView)
ON_COMMAND(ID_VIEW_LADDER, OnLadderView)
ON_UPDATE_COMMAND_UI(ID_VIEW_LADDER, OnUpdateLadderView)
ON_WM_VSCROLL()
ON_WM_MOUSEWHEEL()
ON_WM_TIMER()
ON_MESSAGE(0x41E, OnRowButton)
ON_MESSAGE(0x41F, OnRowButton)
ON_MESSAGE(0x420, OnRowButton)
ON_MESSAGE(0x421, OnRowButton)
ON_MESSAGE(0x422, OnRowButton)
ON_MESSAGE(0x423, OnRowButton)
ON_MESSAGE(0x424, OnRowButton)
ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_DIRECT, CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
ON_UPDATE_COMMAND_UI(ID_FILE_PRINT, OnUpdatePrint)
ON_UPDATE_COMMAND_UI(ID_FILE_PRINT_PREVIEW, OnUpdatePrint)
END_MESSAGE_MAP()

CZephLADDERView* GetActiveLadView() {
    CFrameWnd* pMain = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    if (!pMain)
        return nullptr;
    CFrameWnd* pFrame = pMain->GetActiveFrame();
    if (!pFrame || pFrame == pMain)
        return nullptr;
    return dynamic_cast<CZephLADDERView*>(pFrame->GetActiveView());
}

ILadFrame* GetLadFrame() {
    return dynamic_cast<ILadFrame*>(AfxGetMainWnd());
}

namespace {

CSize ScreenSize() {
    CDC screen;
    screen.CreateCompatibleDC(nullptr);
    return CSize(screen.GetDeviceCaps(HORZRES), screen.GetDeviceCaps(VERTRES));
}

bool BrandIs(const char* pszWord) {
    CString strBrand;
    strBrand.LoadString(IDS_LAD_BRAND_WORD);
    return strBrand == pszWord;
}

} // namespace

// Construction, in the order a new project's view is set up: brand variant, scalar defaults and the current
// view, the parts' state, the program (blank grid, default tables, header), glyphs, panel size.
CZephLADDERView::CZephLADDERView()
    : m_editor(m_program, *this), m_session(*this), m_panel(*this), m_printJob(m_program, *this) {
    m_bBrandVariant = (BrandIs("DRAVIK") || BrandIs("PELLAM")) ? 1 : 0;
    g_pCurrentView = this;
    m_program.SetGridGeometry();
    m_program.m_nLineCount = m_program.m_nGridLines;
    m_program.BlankGrid();
    m_program.InitBlockTables();
    m_editor.Reset();
    LoadHzGlyphs();
    CDC screen;
    screen.CreateCompatibleDC(nullptr);
    m_bLargeFonts = screen.GetDeviceCaps(LOGPIXELSX) > 96 ? 1 : 0;
    const CSize screenSize = ScreenSize();
    m_panel.Reset(screenSize.cx, screenSize.cy);
    m_printJob.Reset(m_program.m_nGridLines);
}

CZephLADDERView::~CZephLADDERView() {
    // No worker may outlive the view: a running one is joined.
    m_session.m_worker.Stop();
    if (m_session.m_bCommPoll && g_link.IsOpen())
        g_link.Close();
    if (g_pCurrentView == this)
        g_pCurrentView = nullptr;
}

CLadDocModel* CZephLADDERView::DocModel() const {
    return dynamic_cast<CLadDocModel*>(m_pDocument);
}

void CZephLADDERView::ResetView() {
    // What File New keeps: the parts' own kept words, the basic flag and the timed stimuli.
    const int bBasic = m_program.m_bBasicModel;
    CLadProgram fresh;
    fresh.m_bBasicModel = bBasic;
    fresh.m_timedStimuli = m_program.m_timedStimuli;
    fresh.m_bWideLines = 0;
    fresh.SetGridGeometry();
    fresh.m_nLineCount = fresh.m_nGridLines;
    fresh.InitBlockTables();
    m_program = fresh;
    g_pCurrentView = this;
    m_session.m_fFirmwareVersion = 3.0f;
    m_session.m_bMonitor = 0;
    m_session.m_bPollEnabled = 1;
    m_simulator.Reset();
    m_editor.Reset();
    const CSize screenSize = ScreenSize();
    const int bPanelOpt = m_panel.m_bPanelOpt;
    m_panel.Reset(screenSize.cx, screenSize.cy);
    m_panel.m_bPanelOpt = bPanelOpt;
    m_printJob.Reset(m_program.m_nGridLines);
    LoadHzGlyphs();
    ++m_nResets;
    if (GetSafeHwnd())
        OnInitialUpdate();
}

void CZephLADDERView::SetBasicModel(int bBasic) {
    m_program.m_bBasicModel = bBasic ? 1 : 0;
    const int nOldGrid = m_program.m_nGridLines;
    m_program.SetGridGeometry();
    m_program.m_nLineCount =
        std::max(0, std::min(kDisplayRows, m_program.m_nLineCount + m_program.m_nGridLines - nOldGrid));
    m_editor.m_nFreeCells = 4 * m_program.m_nGridLines;
    if (GetSafeHwnd())
        OnInitialUpdate();
}

void CZephLADDERView::OnInitialUpdate() {
    CRect rc;
    GetClientRect(&rc);
    if (rc.Width() > 0)
        m_editor.m_rcLadder = rc;
    const int nHeight = kGridTop + std::max(1, m_program.m_nLineCount) * kRowPixels;
    SetScrollSizes(MM_TEXT, CSize(std::max(1, (int)m_editor.m_rcLadder.Width()), nHeight), sizeDefault,
                   CSize(kRowPixels, kRowPixels));
}

int CZephLADDERView::GridLeft() const {
    return m_editor.GridLeft(m_editor.m_rcLadder.left, m_editor.m_rcLadder.right);
}

void CZephLADDERView::StripsToInvalidate(CRect strips[3]) const {
    const int x0 = GridLeft() - GetScrollPosition().x;
    const bool bWide = m_program.m_bWideLines != 0;
    const int bottom = m_editor.m_rcLadder.bottom;
    strips[0] = CRect(x0 - 18, kGridTop, x0 + (bWide ? 661 : 413), bottom);
    strips[1] = CRect(x0 - 60, kGridTop, x0 - 25, bottom);
    strips[2] = bWide ? CRect(x0 + 664, kGridTop, x0 + 973, bottom) : CRect(x0 + 416, kGridTop, x0 + 726, bottom);
}

void CZephLADDERView::OnDraw(CDC* pDC) {
    if (CLadDocModel* pDoc = DocModel(); pDoc && pDoc->m_bRtcCheckPending) {
        // The relay clock dialog is the online part's; the pending check is cleared here.
        pDoc->m_bRtcCheckPending = 0;
    }
    if (m_panel.m_bRunScreen) {
        m_panel.PaintRunScreen(pDC, m_editor.m_rcLadder);
        return;
    }
    const CPoint scroll = GetScrollPosition();
    CRect rc;
    GetClientRect(&rc);
    const int nFirst = std::max(0, (scroll.y - kGridTop) / kRowPixels);
    m_editor.PaintLadder(pDC, nFirst, rc.Height() / kRowPixels + 2);
}

void CZephLADDERView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    if (m_panel.m_bRunScreen) {
        CScrollView::OnVScroll(nSBCode, nPos, pScrollBar);
        return;
    }
    const CPoint cur = GetScrollPosition();
    int nMapMode;
    SIZE total, page, line;
    GetDeviceScrollSizes(nMapMode, total, page, line);
    long long pos = cur.y;
    switch (nSBCode) {
        case SB_LINEUP:
            pos -= kRowPixels;
            break;
        case SB_LINEDOWN:
            pos += kRowPixels;
            break;
        case SB_PAGEUP:
            pos -= page.cy;
            break;
        case SB_PAGEDOWN:
            pos += page.cy;
            break;
        case SB_THUMBTRACK:
            pos = ((int)nPos / kRowPixels) * kRowPixels;
            break;
        case SB_TOP:
            pos = 0;
            break;
        case SB_BOTTOM:
            pos = INT_MAX;
            break;
        default:
            break;
    }
    CRect client;
    GetClientRect(&client);
    const long long maxPos = std::max<long long>(0, (long long)total.cy - client.Height());
    pos = std::clamp<long long>(pos, 0, maxPos);
    ScrollToPosition(CPoint(cur.x, (int)pos));
    UpdateWindow();
    CRect strips[3];
    StripsToInvalidate(strips);
    for (const CRect& r : strips)
        InvalidateRect(&r, TRUE);
}

BOOL CZephLADDERView::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
    if (m_panel.m_bRunScreen)
        return TRUE;
    if (nFlags & (MK_SHIFT | MK_CONTROL))
        return FALSE;
    SendMessage(WM_VSCROLL, zDelta > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
    std::memset(m_editor.m_blockHover, 0, sizeof m_editor.m_blockHover);
    CPoint client = pt;
    ScreenToClient(&client);
    const CPoint scroll = GetScrollPosition();
    const int x0 = GridLeft();
    const int x = client.x + scroll.x, y = client.y + scroll.y;
    if ((x - x0 + 20) / kRowPixels == 6 && y >= kGridTop) {
        const int row = (y - kGridTop) / kRowPixels;
        if (row >= 0 && row < kDisplayRows && m_program.m_lineFlags[row] != 1)
            m_editor.m_blockHover[row] = 1;
    }
    InvalidateLadderArea();
    return TRUE;
}

BOOL CZephLADDERView::PreTranslateMessage(MSG* pMsg) {
    // Ctrl+F4 would close the project window, which QuarnLAD never does.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F4 && (GetKeyState(VK_CONTROL) & 0x8000))
        return TRUE;
    return CScrollView::PreTranslateMessage(pMsg);
}

BOOL CZephLADDERView::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The buttons beside the operand rows are first the view's own messages (the element value list's).
    if (const UINT nMessage = RowButtonMessage(LOWORD(wParam)))
        SendMessage(nMessage, 0, 0);
    return CScrollView::OnCommand(wParam, lParam);
}

LRESULT CZephLADDERView::OnRowButton(WPARAM, LPARAM) {
    const MSG* pMsg = GetCurrentMessage();
    m_rowMessages.push_back(pMsg ? pMsg->message : 0);
    return 0;
}

void CZephLADDERView::OnTimer(UINT_PTR nIDEvent) {
    if (m_bBlockDlgOpen)
        return;
    if (nIDEvent == kTimerLinkPoll)
        m_session.MonitorTick();
}

void CZephLADDERView::OnPanelView() {
    if (m_panel.m_bRunScreen || !m_simulator.CheckProgram())
        return;
    if (m_session.m_bMonitor) {
        KillTimer(kTimerLinkPoll);
        SetTimer(kTimerMonitorStart, 1000, nullptr);
    }
    m_panel.m_bRunScreen = 1;
    SetScrollSizes(MM_TEXT, m_editor.m_rcLadder.Size());
    if (ILadFrame* pFrame = GetLadFrame()) {
        pFrame->ShowEditToolbars(false);
        pFrame->RecalcFrameLayout();
    }
    m_panel.LayoutPanel(1, 0, 0);
    m_panel.BuildLcdScreen();
    SetTimer(kTimerPanelBlink, 400, nullptr);
    Invalidate(TRUE);
}

void CZephLADDERView::OnUpdatePanelView(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(m_panel.m_bRunScreen ? 1 : 0);
}

void CZephLADDERView::OnLadderView() {
    if (!m_panel.m_bRunScreen)
        return;
    m_panel.m_bRunScreen = 0;
    KillTimer(kTimerPanelBlink);
    if (ILadFrame* pFrame = GetLadFrame()) {
        pFrame->ShowEditToolbars(true);
        pFrame->RecalcFrameLayout();
    }
    OnInitialUpdate();
    Invalidate(TRUE);
}

void CZephLADDERView::OnUpdateLadderView(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(m_panel.m_bRunScreen ? 0 : 1);
}

void CZephLADDERView::OnBeginPrinting(CDC*, CPrintInfo*) {
    if (ILadFrame* pFrame = GetLadFrame())
        pFrame->SetPrinting(true);
}

void CZephLADDERView::OnEndPrinting(CDC*, CPrintInfo*) {
    if (ILadFrame* pFrame = GetLadFrame())
        pFrame->SetPrinting(false);
}

// ---- hosts

void CZephLADDERView::InvalidateLadderArea() {
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CZephLADDERView::ScrollViewToRow(int nRow) {
    if (GetSafeHwnd())
        ScrollToPosition(CPoint(GetScrollPosition().x, std::max(0, nRow) * kRowPixels));
}

void CZephLADDERView::ShowModelName(int nModelIndex) {
    if (CLadDocModel* pDoc = DocModel())
        SetStatusPane(4, pDoc->ModelName(nModelIndex));
}

void CZephLADDERView::WriteDocModel(int nModelIndex, int nStationId) {
    if (CLadDocModel* pDoc = DocModel()) {
        pDoc->m_nModelIndexDoc = nModelIndex;
        pDoc->m_nStationId = nStationId;
    }
    m_session.m_nStationId = nStationId;
    ShowModelName(nModelIndex);
}

void CZephLADDERView::SetStatusPane(int nPane, const CString& strText) {
    if (ILadFrame* pFrame = GetLadFrame())
        pFrame->SetStatusPane(nPane, strText);
}

void CZephLADDERView::RepaintView() {
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

HWND CZephLADDERView::PollWindow() {
    return GetSafeHwnd();
}

} // namespace lad
