// Views and printing. A view paints through CPaintDC, OnPrepareDC and OnDraw, and routes commands to itself
// and then its document. The print loop runs on the PDF printer: OnPreparePrinting (the dialog),
// OnBeginPrinting, then per page OnPrepareDC and OnPrint between StartPage and EndPage, and OnEndPrinting
// whatever happened.
#include "platform/ui/View.h"

#include "platform/gdi/Dc.h"
#include "platform/gdi/GdiApi.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Printer.h"
#include "platform/os/MemoryMap.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PrintPreview.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/WindowTable.h"

#include <algorithm>
#include <cstring>

namespace {
// The hook lives in an object made on first use and never deleted, so it can still be reached
// while other statics are being destroyed.
platform::PrintDialogHook& PrintHook() {
    static platform::PrintDialogHook* h = new platform::PrintDialogHook;
    return *h;
}
} // namespace

// Replaces any earlier hook. An empty function makes DoModal skip the hook and go straight to the
// layer's own dialog window.
void platform::SetPrintDialogHook(PrintDialogHook hook) {
    PrintHook() = std::move(hook);
}

// ---------------------------------------------------------------------------------------------------------------
// CPrintDialog

IMPLEMENT_DYNAMIC(CPrintDialog, CDialog)

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd)
    : CDialog((UINT)0, pParentWnd), m_bPrintSetupOnly(bPrintSetupOnly) {
    // By default the whole range from 1 to 0xFFFF is selected, with one copy. Set-up mode asks for
    // PD_PRINTSETUP. Print mode asks for PD_RETURNDC, so DoModal creates the printer DC once the
    // user accepts.
    m_pd.lStructSize = sizeof(PRINTDLG);
    m_pd.Flags = dwFlags | (bPrintSetupOnly ? PD_PRINTSETUP : PD_RETURNDC);
    m_pd.nFromPage = 1;
    m_pd.nToPage = 0xFFFF;
    m_pd.nMinPage = 1;
    m_pd.nMaxPage = 0xFFFF;
    m_pd.nCopies = 1;
}

CPrintDialog::~CPrintDialog() {
    // The DC belongs to the print job; the handles of the settings to the application.
}

// Gives the locked settings block, or nullptr when the dialog holds none.
DEVMODE* CPrintDialog::GetDevMode() const {
    return m_pd.hDevMode ? (DEVMODE*)GlobalLock(m_pd.hDevMode) : nullptr;
}

// The dialog's own page getters give -1 unless PD_PAGENUMS is set. For example, Flags of
// PD_ALLPAGES yields -1. CPrintInfo's getters fall back to the min and max pages instead.
int CPrintDialog::GetFromPage() const {
    return PrintRange() ? m_pd.nFromPage : -1;
}
int CPrintDialog::GetToPage() const {
    return PrintRange() ? m_pd.nToPage : -1;
}

// The settings are layered in order: the application's printer settings, then the DEVMODE block,
// then the chosen output file, printer and copy count. Each later layer wins. The resulting DC is
// also kept in m_pd.hDC for the print loop.
HDC CPrintDialog::CreatePrinterDC() {
    if (!platform::IsPrintingEnabled())
        return nullptr;
    platform::PrinterSettings s = platform::GetPrinterSettings();
    if (m_pd.hDevMode) {
        if (auto* dm = (DEVMODE*)GlobalLock(m_pd.hDevMode)) {
            s = platform::ApplyDevMode(s, dm);
            GlobalUnlock(m_pd.hDevMode);
        }
    }
    if (!m_strOutputPath.IsEmpty())
        s.outputPath = (const char*)m_strOutputPath;
    if (!m_strPrinter.IsEmpty())
        s.printer = m_strPrinter == platform::kPdfPrinterDevice ? "" : (const char*)m_strPrinter;
    // A copy count is taken only when printing, and a count of 0 keeps the settings' own count.
    if (!m_bPrintSetupOnly && m_pd.nCopies > 0)
        s.copies = m_pd.nCopies;
    m_pd.hDC = platform::CreatePrinterDC(s, false);
    return m_pd.hDC;
}

// With printing off, the dialog cancels without asking anyone. On acceptance, a set-up dialog
// writes its paper choices back to the application's settings, while a print dialog saves the
// printer and makes the DC.
INT_PTR CPrintDialog::DoModal() {
    if (!platform::IsPrintingEnabled())
        return IDCANCEL;
    // The hook answers first; without an answer the layer's own dialog asks.
    std::optional<bool> answer;
    if (PrintHook())
        answer = PrintHook()(*this);
    // An empty optional from the hook means no answer, so the window is shown. A false answer
    // cancels without showing anything.
    if (!answer)
        answer = platform::RunPrintDialogWindow(*this) == IDOK;
    if (!*answer)
        return IDCANCEL;
    if (m_bPrintSetupOnly) {
        // Without a DEVMODE block, or when it cannot be locked, an accepted set-up changes no
        // application settings.
        if (m_pd.hDevMode) {
            if (auto* dm = (DEVMODE*)GlobalLock(m_pd.hDevMode)) {
                platform::PrinterSettings s = platform::ApplyDevMode(platform::GetPrinterSettings(), dm);
                if (!m_strOutputPath.IsEmpty())
                    s.outputPath = (const char*)m_strOutputPath;
                if (!m_strPrinter.IsEmpty())
                    s.printer = (const char*)m_strPrinter;
                platform::SetPrinterSettings(s);
                GlobalUnlock(m_pd.hDevMode);
            }
        }
    } else {
        // The printer chosen is the application's printer from now on, as the set-up's is.
        if (!m_strPrinter.IsEmpty()) {
            platform::PrinterSettings s = platform::GetPrinterSettings();
            s.printer = (const char*)m_strPrinter;
            platform::SetPrinterSettings(s);
        }
        // The constructor sets PD_RETURNDC for print dialogs. That is what gives CPrintInfo's
        // dialog a DC after DoModal.
        if (m_pd.Flags & PD_RETURNDC)
            CreatePrinterDC();
    }
    return IDOK;
}

// ---------------------------------------------------------------------------------------------------------------
// CPrintInfo

CPrintInfo::CPrintInfo()
    : m_pPD(new CPrintDialog(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION)) {
    // The page limits and the chosen range are kept in the dialog's PRINTDLG, so the dialog and
    // the print loop read one copy. A max of 0xFFFF means the page count is unknown, which
    // CView::OnPrepareDC treats as one page.
    SetMinPage(1);
    SetMaxPage(0xFFFF);
    m_pPD->m_pd.nFromPage = 1;
    m_pPD->m_pd.nToPage = 0xFFFF;
}

CPrintInfo::~CPrintInfo() {
    delete m_pPD;
}

// Page numbers are cut to 16 bits. For example, SetMinPage(70000) stores 4464.
void CPrintInfo::SetMinPage(UINT nMinPage) {
    m_pPD->m_pd.nMinPage = (WORD)nMinPage;
}
void CPrintInfo::SetMaxPage(UINT nMaxPage) {
    m_pPD->m_pd.nMaxPage = (WORD)nMaxPage;
}
UINT CPrintInfo::GetMinPage() const {
    return m_pPD->m_pd.nMinPage;
}
UINT CPrintInfo::GetMaxPage() const {
    return m_pPD->m_pd.nMaxPage;
}

// Without PD_PAGENUMS the range is the whole document: min page to max page.
UINT CPrintInfo::GetFromPage() const {
    if (m_pPD->PrintRange())
        return m_pPD->m_pd.nFromPage;
    return GetMinPage();
}

UINT CPrintInfo::GetToPage() const {
    if (m_pPD->PrintRange())
        return m_pPD->m_pd.nToPage;
    return GetMaxPage();
}

// ---------------------------------------------------------------------------------------------------------------
// CView

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_MOUSEACTIVATE()
ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMessage)
END_MESSAGE_MAP()

CView::CView() = default;

// The view leaves its document's view list, so the document keeps no pointer to a deleted view.
CView::~CView() {
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

// An unnamed class gets the default frame-or-view class. A requested WS_BORDER is swapped for
// WS_EX_CLIENTEDGE.
BOOL CView::PreCreateWindow(CREATESTRUCT& cs) {
    if (!cs.lpszClass)
        cs.lpszClass = "AfxFrameOrView";
    // Views show a sunken edge rather than a plain border.
    if (cs.style & WS_BORDER) {
        cs.style &= ~WS_BORDER;
        cs.dwExStyle |= WS_EX_CLIENTEDGE;
    }
    return TRUE;
}

// The create parameters are read as a CCreateContext. When it names a document, the view is added
// to that document as the window is created.
int CView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    auto* pContext = (CCreateContext*)lpCreateStruct->lpCreateParams;
    if (pContext && pContext->m_pCurrentDoc)
        pContext->m_pCurrentDoc->AddView(this);
    return 0;
}

// When this view is the frame's active view, the frame's active view is cleared first, so the
// frame is not left pointing at a view that PostNcDestroy deletes.
void CView::OnDestroy() {
    if (CFrameWnd* pFrame = GetParentFrame()) {
        if (pFrame->GetActiveView() == this)
            pFrame->SetActiveView(nullptr, FALSE);
    }
    CWnd::OnDestroy();
}

// Views must be heap-allocated, because the window's final message deletes the object.
void CView::PostNcDestroy() {
    delete this;
}

// Paint order matters: OnPrepareDC sets the DC up before OnDraw, so that CScrollView's origin
// shift applies to the drawing.
void CView::OnPaint() {
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

// A click that activates makes this the frame's active view. The no-activate answers return before
// the frame is touched.
int CView::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
    int nResult = CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
    if (nResult == MA_NOACTIVATE || nResult == MA_NOACTIVATEANDEAT)
        return nResult;
    if (CFrameWnd* pFrame = GetParentFrame()) {
        if (pFrame->GetActiveView() != this)
            pFrame->SetActiveView(this);
    }
    return nResult;
}

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM) {
    OnInitialUpdate();
    return 0;
}

// The default initial update is a full repaint through OnUpdate, with no sender or hint.
void CView::OnInitialUpdate() {
    OnUpdate(nullptr, 0, nullptr);
}
void CView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) {
    Invalidate(TRUE);
}

// The view takes the focus only when its top-level window is the active window and the focus is
// elsewhere. A view in an inactive frame leaves the focus alone.
void CView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {
    if (bActivate && pActivateView == this) {
        // The view takes the focus when its frame is the active one.
        CWnd* top = GetTopLevelParent();
        if (top && ::GetActiveWindow() == top->m_hWnd && ::GetFocus() != m_hWnd)
            SetFocus();
    }
}

void CView::OnActivateFrame(UINT nState, CFrameWnd* pFrameWnd) {}

// m_bContinuePrinting stops the page loop. With max 0xFFFF, page 1 gives TRUE and page 2 gives
// FALSE. With SetMaxPage(3), every page from 1 to 3 gives TRUE.
void CView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
    // Without a known page count, one page is printed.
    if (pInfo)
        pInfo->m_bContinuePrinting = (pInfo->GetMaxPage() != 0xFFFF || pInfo->m_nCurPage == 1);
}

// Commands go to the window's own map first, and only unhandled ones go to the document.
BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CView::OnPreparePrinting(CPrintInfo* pInfo) {
    return DoPreparePrinting(pInfo);
}
void CView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {}
void CView::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
    OnDraw(pDC);
}
void CView::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) {}
void CView::OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView) {
    OnEndPrinting(pDC, pInfo);
}

// A min above the max is raised first. For example, min 5 and max 3 becomes 5 to 5.
// m_nNumPreviewPages is at least 1.
BOOL CView::DoPreparePrinting(CPrintInfo* pInfo) {
    CWinApp* pApp = AfxGetApp();
    CPrintDialog* pd = pInfo->m_pPD;
    if (pd->m_pd.nMinPage > pd->m_pd.nMaxPage)
        pd->m_pd.nMaxPage = pd->m_pd.nMinPage;
    // Preview and direct printing skip the dialog. They reuse an existing DC, or else build one
    // from the application's default device, and print every page.
    if (pInfo->m_bPreview || pInfo->m_bDirect) {
        if (!pd->m_pd.hDC) {
            if (!pApp || !pApp->GetPrinterDeviceDefaults(&pd->m_pd))
                return FALSE;
            if (!pd->CreatePrinterDC())
                return FALSE;
        }
        pd->m_pd.nFromPage = (WORD)pInfo->GetMinPage();
        pd->m_pd.nToPage = (WORD)pInfo->GetMaxPage();
    } else {
        // The range is set before the dialog so that it opens showing the document's full range.
        pd->m_pd.nFromPage = (WORD)pInfo->GetMinPage();
        pd->m_pd.nToPage = (WORD)pInfo->GetMaxPage();
        if (!pApp || pApp->DoPrintDialog(pd) != IDOK)
            return FALSE;
    }
    // An accepted dialog that produced no DC still fails.
    if (!pd->m_pd.hDC)
        return FALSE;
    pInfo->m_nNumPreviewPages = pApp ? std::max(1u, pApp->m_nNumPreviewPages) : 1;
    return TRUE;
}

BOOL CView::DoPrintPreview(UINT nIDResource, CView* pPrintView, CRuntimeClass* pPreviewViewClass,
                           CPrintPreviewState* pState) {
    // The preview window runs pPrintView's print loop (this view when none is given) and deletes itself when
    // it closes.
    CView* view = pPrintView ? pPrintView : this;
    // On success the preview window owns itself. Only a failed Start leaves deleting it to this
    // method.
    auto* preview = new platform::PrintPreviewWnd(view);
    if (!preview->Start()) {
        delete preview;
        return FALSE;
    }
    return TRUE;
}

void CView::OnFilePrint() {
    CPrintInfo printInfo;
    const MSG* m = GetCurrentMessage();
    // Direct printing is told apart only by the command id of the message being handled.
    printInfo.m_bDirect = m && m->message == WM_COMMAND && LOWORD(m->wParam) == ID_FILE_PRINT_DIRECT;
    if (!OnPreparePrinting(&printInfo))
        return;
    HDC hdc = printInfo.m_pPD->m_pd.hDC;
    if (!hdc) {
        AfxMessageBox(AFX_IDP_FAILED_TO_START_PRINT);
        return;
    }
    CDC dcPrint;
    // The handle is only borrowed by dcPrint. Each exit detaches it, deletes it with DeleteDC and
    // clears m_pd.hDC, so the dialog keeps no freed handle.
    dcPrint.Attach(hdc);
    dcPrint.m_bPrinting = TRUE;
    OnBeginPrinting(&dcPrint, &printInfo);
    CString title;
    if (m_pDocument)
        title = m_pDocument->GetTitle();
    DOCINFO docInfo{};
    docInfo.cbSize = sizeof(docInfo);
    // lpszDocName points into title, which lives until the job ends.
    docInfo.lpszDocName = title;
    bool error = false;
    // OnBeginPrinting has already run, so a failed StartDoc still gets its OnEndPrinting.
    if (dcPrint.StartDoc(&docInfo) == SP_ERROR) {
        OnEndPrinting(&dcPrint, &printInfo);
        dcPrint.Detach();
        DeleteDC(hdc);
        printInfo.m_pPD->m_pd.hDC = nullptr;
        AfxMessageBox(AFX_IDP_FAILED_TO_START_PRINT);
        return;
    }
    // The chosen range is clipped to the page limits. Pages 2 to 9 with max 5 print 2 to 5. All
    // pages with an unknown count runs 1 to 0xFFFF, and OnPrepareDC stops that after page 1.
    UINT nStartPage = std::max(printInfo.GetFromPage(), printInfo.GetMinPage());
    UINT nEndPage = std::min(printInfo.GetToPage(), printInfo.GetMaxPage());
    // The copies the job draws itself (the PDF printer's file holds them one after the other, collated).
    const int copies = platform::CopiesToDraw(hdc);
    // Each copy restarts the page loop with m_bContinuePrinting reset. A failed page ends all the
    // copies.
    for (int copy = 0; copy < copies && !error; ++copy) {
        printInfo.m_bContinuePrinting = TRUE;
        for (printInfo.m_nCurPage = nStartPage; printInfo.m_nCurPage <= nEndPage; ++printInfo.m_nCurPage) {
            OnPrepareDC(&dcPrint, &printInfo);
            if (!printInfo.m_bContinuePrinting)
                break;
            // The draw rectangle is the device's printable area, converted after OnPrepareDC so
            // that it uses the mapping the view set.
            printInfo.m_rectDraw.SetRect(0, 0, dcPrint.GetDeviceCaps(HORZRES), dcPrint.GetDeviceCaps(VERTRES));
            dcPrint.DPtoLP(&printInfo.m_rectDraw);
            if (dcPrint.StartPage() < 0) {
                error = true;
                break;
            }
            OnPrint(&dcPrint, &printInfo);
            if (dcPrint.EndPage() < 0) {
                error = true;
                break;
            }
            // 0xFFFF is the highest page number the 16-bit range holds, so the loop stops there.
            if (printInfo.m_nCurPage == 0xFFFF)
                break;
        }
    }
    // A job that cannot be finished (the file not written, the printer refusing it) says why.
    std::string failure;
    // A page error aborts the job without a message. Only an EndDoc failure is reported, with the
    // printer's reason.
    if (error)
        dcPrint.AbortDoc();
    else if (dcPrint.EndDoc() < 0)
        failure = platform::GetPrintError(hdc);
    OnEndPrinting(&dcPrint, &printInfo);
    dcPrint.Detach();
    DeleteDC(hdc);
    printInfo.m_pPD->m_pd.hDC = nullptr;
    if (!failure.empty())
        AfxMessageBox(CString("The document was not printed: ") + failure.c_str() + ".", MB_ICONEXCLAMATION);
}

// Only a preview that fails to start shows the generic failure message.
void CView::OnFilePrintPreview() {
    if (!DoPrintPreview(0, this, nullptr, nullptr))
        AfxMessageBox(AFX_IDP_COMMAND_FAILURE);
}

// ---------------------------------------------------------------------------------------------------------------
// CScrollView

IMPLEMENT_DYNAMIC(CScrollView, CView)

BEGIN_MESSAGE_MAP(CScrollView, CView)
ON_WM_SIZE()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

const SIZE CScrollView::sizeDefault = {0, 0};

CScrollView::CScrollView() = default;

// Zero page and line sizes are derived from the total. For example, a total of 1000x500 gives a
// page of 100x50 and a line of 10x5. A total under 10 gives a page of 0, and then a line of 0.
void CScrollView::SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage, const SIZE& sizeLine) {
    const int nOldMapMode = m_nMapMode;
    const SIZE oldTotal = m_totalDev, oldPage = m_pageDev, oldLine = m_lineDev;
    m_nMapMode = nMapMode;
    m_totalLog = sizeTotal;
    m_totalDev = sizeTotal; // MM_TEXT: one logical unit is one pixel
    m_pageDev = sizePage;
    m_lineDev = sizeLine;
    if (m_pageDev.cx == 0)
        m_pageDev.cx = m_totalDev.cx / 10;
    if (m_pageDev.cy == 0)
        m_pageDev.cy = m_totalDev.cy / 10;
    if (m_lineDev.cx == 0)
        m_lineDev.cx = m_pageDev.cx / 10;
    if (m_lineDev.cy == 0)
        m_lineDev.cy = m_pageDev.cy / 10;
    // Before the window exists the sizes are only stored, and OnSize applies them later.
    if (m_hWnd) {
        UpdateBars();
        // The same sizes again (a view that sets them from OnDraw at each paint) change nothing to redraw: an
        // invalidation here would paint the view twice and its frame with it.
        auto same = [](SIZE a, SIZE b) { return a.cx == b.cx && a.cy == b.cy; };
        if (nOldMapMode != m_nMapMode || !same(oldTotal, m_totalDev) || !same(oldPage, m_pageDev) ||
            !same(oldLine, m_lineDev))
            Invalidate(TRUE);
    }
}

// The position lives in the window's scroll bars, not in a member. Device and logical units are
// the same here.
CPoint CScrollView::GetDeviceScrollPosition() const {
    return CPoint(::GetScrollPos(m_hWnd, SB_HORZ), ::GetScrollPos(m_hWnd, SB_VERT));
}

CPoint CScrollView::GetScrollPosition() const {
    return GetDeviceScrollPosition();
}

void CScrollView::GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const {
    nMapMode = m_nMapMode;
    sizeTotal = m_totalDev;
    sizePage = m_pageDev;
    sizeLine = m_lineDev;
}

void CScrollView::ScrollToPosition(POINT pt) {
    ScrollToDevicePosition(pt);
}

// The bar may clamp the request, so the shift is measured after setting. For example, going from
// 100 to 50 scrolls the content 50 pixels right.
void CScrollView::ScrollToDevicePosition(POINT ptDev) {
    int oldX = ::GetScrollPos(m_hWnd, SB_HORZ);
    int oldY = ::GetScrollPos(m_hWnd, SB_VERT);
    SetScrollPos(SB_HORZ, ptDev.x);
    SetScrollPos(SB_VERT, ptDev.y);
    int dx = oldX - ::GetScrollPos(m_hWnd, SB_HORZ);
    int dy = oldY - ::GetScrollPos(m_hWnd, SB_VERT);
    if (dx || dy)
        ScrollWindow(dx, dy);
}

// The flag stops a nested call, such as one from OnSize while the bars are being changed.
void CScrollView::UpdateBars() {
    if (m_bInsideUpdate || !m_hWnd)
        return;
    m_bInsideUpdate = TRUE;
    // The client without bars decides which bars are needed; a bar takes room from the other direction.
    RECT rc;
    GetClientRect(&rc);
    DWORD style = GetStyle();
    // The bars are measured against the client the view would have with no bars. A bar needed in
    // one direction narrows the other, which may then need a bar too.
    int width = rc.right + ((style & WS_VSCROLL) ? platform::kScrollBarSize : 0);
    int height = rc.bottom + ((style & WS_HSCROLL) ? platform::kScrollBarSize : 0);
    bool needH = m_totalDev.cx > width;
    bool needV = m_totalDev.cy > height;
    if (needH && !needV)
        needV = m_totalDev.cy > height - platform::kScrollBarSize;
    if (needV && !needH)
        needH = m_totalDev.cx > width - platform::kScrollBarSize;
    int clientW = width - (needV ? platform::kScrollBarSize : 0);
    int clientH = height - (needH ? platform::kScrollBarSize : 0);
    CPoint pos = GetDeviceScrollPosition();
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_PAGE | SIF_RANGE | SIF_POS, 0, 0, 0, 0, 0};
    // For example, a total of 1000 and a client of 400 give a range of 0 to 999, a page of 400 and
    // a position of at most 600.
    si.nMax = needH ? m_totalDev.cx - 1 : 0;
    si.nPage = needH ? (UINT)std::max(clientW, 0) : 0;
    si.nPos = needH ? std::min((int)pos.x, std::max(0, (int)m_totalDev.cx - clientW)) : 0;
    ::SetScrollInfo(m_hWnd, SB_HORZ, &si, TRUE);
    si.nMax = needV ? m_totalDev.cy - 1 : 0;
    si.nPage = needV ? (UINT)std::max(clientH, 0) : 0;
    si.nPos = needV ? std::min((int)pos.y, std::max(0, (int)m_totalDev.cy - clientH)) : 0;
    ::SetScrollInfo(m_hWnd, SB_VERT, &si, TRUE);
    // If the clamp moved the position, the old drawing is stale and is repainted.
    CPoint now = GetDeviceScrollPosition();
    if (now != pos)
        Invalidate(TRUE);
    m_bInsideUpdate = FALSE;
}

// On screen the origin moves to minus the scroll position. Printing keeps the origin, so pages
// start at the document's origin.
void CScrollView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
    if (pDC && !pDC->IsPrinting()) {
        CPoint pos = GetDeviceScrollPosition();
        pDC->SetViewportOrg(-pos.x, -pos.y);
    }
    CView::OnPrepareDC(pDC, pInfo);
}

void CScrollView::OnSize(UINT nType, int cx, int cy) {
    CView::OnSize(nType, cx, cy);
    UpdateBars();
}

// Each direction is stepped from the current bar position and clamped to 0 through the limit, nMax
// minus (nPage minus 1). For example, nMax 999 and nPage 400 give a limit of 600. A track position
// of 0 falls back to nPos.
BOOL CScrollView::OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll) {
    // Low byte: horizontal code (0xFF none), high byte: vertical code.
    int x = ::GetScrollPos(m_hWnd, SB_HORZ);
    int xOrig = x;
    int y = ::GetScrollPos(m_hWnd, SB_VERT);
    int yOrig = y;
    auto step = [&](BYTE code, int& v, int line, int page, int bar) {
        SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
        ::GetScrollInfo(m_hWnd, bar, &si);
        int limit = std::max(si.nMin, si.nMax - std::max((int)si.nPage - 1, 0));
        switch (code) {
            case SB_TOP:
                v = 0;
                break;
            case SB_BOTTOM:
                v = limit;
                break;
            case SB_LINEUP:
                v -= line;
                break;
            case SB_LINEDOWN:
                v += line;
                break;
            case SB_PAGEUP:
                v -= page;
                break;
            case SB_PAGEDOWN:
                v += page;
                break;
            case SB_THUMBTRACK:
            case SB_THUMBPOSITION:
                v = si.nTrackPos ? si.nTrackPos : (int)nPos;
                break;
        }
        v = std::clamp(v, 0, std::max(limit, 0));
    };
    BYTE hCode = LOBYTE(nScrollCode), vCode = HIBYTE(nScrollCode);
    if (hCode != 0xFF)
        step(hCode, x, m_lineDev.cx, m_pageDev.cx, SB_HORZ);
    if (vCode != 0xFF)
        step(vCode, y, m_lineDev.cy, m_pageDev.cy, SB_VERT);
    return OnScrollBy(CSize(x - xOrig, y - yOrig), bDoScroll);
}

// A direction whose bar style is absent does not move. FALSE means there was nothing to scroll.
// With bDoScroll FALSE the method only reports whether a scroll would happen.
BOOL CScrollView::OnScrollBy(CSize sizeScroll, BOOL bDoScroll) {
    if (!(GetStyle() & WS_VSCROLL))
        sizeScroll.cy = 0;
    if (!(GetStyle() & WS_HSCROLL))
        sizeScroll.cx = 0;
    if (sizeScroll.cx == 0 && sizeScroll.cy == 0)
        return FALSE;
    if (bDoScroll) {
        int x = ::GetScrollPos(m_hWnd, SB_HORZ) + sizeScroll.cx;
        int y = ::GetScrollPos(m_hWnd, SB_VERT) + sizeScroll.cy;
        SetScrollPos(SB_HORZ, x);
        SetScrollPos(SB_VERT, y);
        // The content moves opposite to the position, and UpdateWindow paints the uncovered strip
        // at once.
        ScrollWindow(-sizeScroll.cx, -sizeScroll.cy);
        UpdateWindow();
    }
    return TRUE;
}

// Messages from a child scroll-bar control go to the base class. Only the view's own bar scrolls,
// with the vertical code set to 0xFF for none.
void CScrollView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    if (pScrollBar && ((CWnd*)pScrollBar)->GetSafeHwnd()) {
        CView::OnHScroll(nSBCode, nPos, pScrollBar);
        return;
    }
    OnScroll(MAKEWORD(nSBCode, 0xFF), nPos);
}

void CScrollView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    if (pScrollBar && ((CWnd*)pScrollBar)->GetSafeHwnd()) {
        CView::OnVScroll(nSBCode, nPos, pScrollBar);
        return;
    }
    OnScroll(MAKEWORD(0xFF, nSBCode), nPos);
}

// WHEEL_DELTA is 120, so a partial notch does nothing. For example, zDelta 120 with a line of 5
// asks for -15. The target is clamped, and a clamped move of 0 makes OnScrollBy return FALSE.
BOOL CScrollView::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
    // Three lines a notch, vertically when there is a vertical bar, else horizontally.
    int notches = zDelta / WHEEL_DELTA;
    if (notches == 0)
        return FALSE;
    bool vertical = (GetStyle() & WS_VSCROLL) != 0;
    if (!vertical && !(GetStyle() & WS_HSCROLL))
        return FALSE;
    int amount = -notches * 3 * (vertical ? m_lineDev.cy : m_lineDev.cx);
    CSize by = vertical ? CSize(0, amount) : CSize(amount, 0);
    int bar = vertical ? SB_VERT : SB_HORZ;
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
    ::GetScrollInfo(m_hWnd, bar, &si);
    int limit = std::max(0, si.nMax - std::max((int)si.nPage - 1, 0));
    int target = std::clamp(si.nPos + (vertical ? by.cy : by.cx), 0, limit);
    if (vertical)
        by.cy = target - si.nPos;
    else
        by.cx = target - si.nPos;
    return OnScrollBy(by, TRUE);
}

// The DC's origin is shifted, so these rectangles are in document coordinates. For example, a
// total width of 300, a client of 500 and position 0 fill x from 300 to 500.
void CScrollView::FillOutsideRect(CDC* pDC, CBrush* pBrush) {
    RECT rc;
    GetClientRect(&rc);
    CPoint pos = GetDeviceScrollPosition();
    HBRUSH brush = (HBRUSH)pBrush->GetSafeHandle();
    if (m_totalDev.cx - pos.x < rc.right) {
        RECT right{m_totalDev.cx, rc.top + pos.y, rc.right + pos.x, rc.bottom + pos.y};
        ::FillRect(pDC->m_hDC, &right, brush);
    }
    if (m_totalDev.cy - pos.y < rc.bottom) {
        RECT below{rc.left + pos.x, m_totalDev.cy, rc.right + pos.x, rc.bottom + pos.y};
        ::FillRect(pDC->m_hDC, &below, brush);
    }
}

// The frame changes by the gap between the total size and the view's window size. A total of 800
// against a view of 600 grows it by 200, but with bShrinkOnly the growth becomes 0.
void CScrollView::ResizeParentToFit(BOOL bShrinkOnly) {
    CFrameWnd* pFrame = GetParentFrame();
    if (!pFrame)
        return;
    RECT now;
    GetWindowRect(&now);
    int dx = m_totalDev.cx - (now.right - now.left);
    int dy = m_totalDev.cy - (now.bottom - now.top);
    if (bShrinkOnly) {
        dx = std::min(dx, 0);
        dy = std::min(dy, 0);
    }
    RECT fr;
    pFrame->GetWindowRect(&fr);
    pFrame->SetWindowPos(nullptr, 0, 0, fr.right - fr.left + dx, fr.bottom - fr.top + dy,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}
