// Print preview. The view's print loop runs on a printer DC made a preview DC, whose job is never finished:
// each page is drawn once, in order, as a picture when it is first shown (no vector page), and read back from
// the printer's page surfaces; closing the preview aborts the job, so nothing is written.
#include "platform/ui/PrintPreview.h"

#include "platform/gdi/GdiApi.h"
#include "platform/gdi/Printer.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/WinApp.h"

#include <algorithm>

namespace {

// Function-local static holding the one preview registered as open. Start sets it, and Close and
// the destructor clear it only while it still points at that window, so an older preview never
// unregisters a newer one.
platform::PrintPreviewWnd*& ActivePreview() {
    static platform::PrintPreviewWnd* active = nullptr;
    return active;
}

// One toolbar button: the command id its clicks send in WM_COMMAND, its caption, and its width in
// pixels.
struct PreviewButton {
    UINT id;
    const char* text;
    int width;
};
// Start lays these out left to right in this order, 4 pixels apart. Paint places the page label by
// adding up these same widths by hand, so changing a width or adding a button means changing that
// offset too.
constexpr PreviewButton kButtons[] = {
    {AFX_ID_PREVIEW_PRINT, "&Print...", 70},
    {AFX_ID_PREVIEW_NEXT, "&Next Page", 80},
    {AFX_ID_PREVIEW_PREV, "Pre&v Page", 80},
    {AFX_ID_PREVIEW_CLOSE, "&Close", 70},
};

// Box-filter scaling of a page into a top-down 32-bit image of w x h.
std::vector<std::uint32_t> ScalePage(const platform::Surface& page, int w, int h) {
    // Every pixel starts opaque white, so an empty page, or a target pixel that gathers no
    // samples, stays white.
    std::vector<std::uint32_t> out(static_cast<size_t>(w) * h, 0xFFFFFFFFu);
    const int sw = page.Width(), sh = page.Height();
    if (sw <= 0 || sh <= 0)
        return out;
    for (int y = 0; y < h; ++y) {
        // Destination row y averages source rows [y*sh/h, (y+1)*sh/h), with at least one row when
        // enlarging; 64-bit products keep large pages from overflowing. For example, sh=3300 and
        // h=600 give rows 0..4 for y=0 and rows 5..10 for y=1.
        int y0 = static_cast<int>(static_cast<long long>(y) * sh / h);
        int y1 = std::max(y0 + 1, static_cast<int>(static_cast<long long>(y + 1) * sh / h));
        for (int x = 0; x < w; ++x) {
            int x0 = static_cast<int>(static_cast<long long>(x) * sw / w);
            // The same span rule for columns; the max with x0+1 keeps an enlarged pixel from
            // getting an empty span.
            int x1 = std::max(x0 + 1, static_cast<int>(static_cast<long long>(x + 1) * sw / w));
            unsigned long long r = 0, g = 0, b = 0, n = 0;
            for (int sy = y0; sy < y1 && sy < sh; ++sy) {
                const std::uint32_t* row = page.Row(sy);
                for (int sx = x0; sx < x1 && sx < sw; ++sx) {
                    std::uint32_t p = row[sx];
                    // Red, green and blue are summed separately from the 0x00RRGGBB layout. The
                    // source's top byte is ignored, and the result is written fully opaque.
                    r += (p >> 16) & 0xFF;
                    g += (p >> 8) & 0xFF;
                    b += p & 0xFF;
                    ++n;
                }
            }
            if (n)
                out[static_cast<size_t>(y) * w + x] =
                    0xFF000000u | static_cast<std::uint32_t>((r / n) << 16 | (g / n) << 8 | (b / n));
        }
    }
    return out;
}

} // namespace

namespace platform {

PrintPreviewWnd* GetActivePrintPreview() {
    return ActivePreview();
}

// The view's HWND is kept beside the pointer so ViewAlive can tell when the view has been
// destroyed. m_bPreview tells the view's print handlers that this run is a preview.
PrintPreviewWnd::PrintPreviewWnd(CView* pView) : m_pView(pView), m_hViewWnd(pView ? pView->m_hWnd : nullptr) {
    m_info.m_bPreview = TRUE;
}

PrintPreviewWnd::~PrintPreviewWnd() {
    if (ActivePreview() == this)
        ActivePreview() = nullptr;
}

// True only while the handle still names a window and the permanent handle map still maps it to
// this same CView. Every call into m_pView is guarded by this check, because the view can be
// closed while the preview is open.
bool PrintPreviewWnd::ViewAlive() const {
    return m_hViewWnd && ::IsWindow(m_hViewWnd) && CWnd::FromHandlePermanent(m_hViewWnd) == m_pView;
}

bool PrintPreviewWnd::Start() {
    if (!ViewAlive())
        return false;
    // OnPreparePrinting leaves the printer DC in m_info.m_pPD. If the view declines, any DC it
    // made is deleted and the handle is cleared, so the dialog data keeps no dead handle.
    if (!m_pView->OnPreparePrinting(&m_info)) {
        if (HDC hdc = m_info.m_pPD->m_pd.hDC)
            ::DeleteDC(hdc);
        m_info.m_pPD->m_pd.hDC = nullptr;
        return false;
    }
    HDC hdc = m_info.m_pPD->m_pd.hDC;
    if (!hdc)
        return false;
    // The pages shown are pictures; nothing goes to paper.
    MakePreviewDC(hdc);
    // m_dc owns the handle from here on, and m_bPrinting marks it as a printing DC for the view's
    // drawing code.
    m_dc.Attach(hdc);
    m_dc.m_bPrinting = TRUE;
    m_pView->OnBeginPrinting(&m_dc, &m_info);
    CString title = "Print Preview";
    if (CDocument* doc = m_pView->GetDocument())
        title = doc->GetTitle();
    DOCINFO docInfo{};
    docInfo.cbSize = sizeof(docInfo);
    docInfo.lpszDocName = title;
    // If the job cannot start, OnBeginPrinting is undone with OnEndPrinting. The handle is
    // detached before DeleteDC so m_dc does not keep a deleted handle.
    if (m_dc.StartDoc(&docInfo) == SP_ERROR) {
        m_pView->OnEndPrinting(&m_dc, &m_info);
        m_dc.Detach();
        ::DeleteDC(hdc);
        m_info.m_pPD->m_pd.hDC = nullptr;
        return false;
    }
    // m_started must be set before RenderThrough, which does nothing until it is true. The first
    // page (the minimum page, at least 1) is drawn before the window exists, so the first Paint
    // has a page to show.
    m_started = true;
    m_info.m_nCurPage = std::max(1u, m_info.GetMinPage());
    RenderThrough(m_info.m_nCurPage);

    // The window covers its owner (the view's frame), like the frame's preview mode.
    CWnd* owner = m_pView->GetTopLevelParent();
    // Default placement, used when the view has no top-level parent.
    CRect rc(0, 0, 800, 600);
    if (owner && owner->m_hWnd)
        owner->GetWindowRect(&rc);
    if (!CreateEx(0, AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW), "Print Preview",
                  WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, rc.left, rc.top, rc.Width(), rc.Height(),
                  owner ? owner->m_hWnd : nullptr, nullptr)) {
        // EndPreview calls OnEndPrintPreview and aborts the job that StartDoc opened.
        EndPreview();
        return false;
    }
    HFONT font = (HFONT)::GetStockObject(DEFAULT_GUI_FONT);
    int x = 4;
    // Each button's command id is passed as its child id, so its clicks reach WindowProc as
    // WM_COMMAND carrying that id.
    for (const PreviewButton& b : kButtons) {
        HWND h = ::CreateWindowEx(0, "Button", b.text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, x, 3, b.width,
                                  kBarHeight - 6, m_hWnd, (HMENU)(UINT_PTR)b.id, nullptr, nullptr);
        ::SendMessage(h, WM_SETFONT, (WPARAM)font, FALSE);
        x += b.width + 4;
    }
    // Only one preview is open at a time. An older one is closed, which also deletes it, before
    // this one takes its place.
    if (ActivePreview() && ActivePreview() != this)
        ActivePreview()->Close();
    ActivePreview() = this;
    // UpdateButtons asks the view about page 2 before Next is first offered.
    UpdateButtons();
    ShowWindow(SW_SHOW);
    return true;
}

// Draws the undrawn pages in order, from first+m_rendered up to page, and stops early when the end
// becomes known. Each page is drawn once, because m_rendered only grows. Returns whether page is
// now drawn. For example, with first=1, m_rendered=2 and page=4, it draws pages 3 and 4; if the
// view stops before page 4, the result is false.
bool PrintPreviewWnd::RenderThrough(UINT page) {
    if (!m_started || m_ended || !ViewAlive())
        return false;
    const UINT first = std::max(1u, m_info.GetMinPage());
    const UINT shown = m_info.m_nCurPage;
    while (!m_lastKnown && first + m_rendered <= page) {
        UINT next = first + m_rendered;
        // A page past the view's maximum means the document has ended.
        if (next > m_info.GetMaxPage()) {
            m_lastKnown = true;
            break;
        }
        m_info.m_nCurPage = next;
        // The flag is reset before each OnPrepareDC, because the view stops the loop by clearing
        // it.
        m_info.m_bContinuePrinting = TRUE;
        m_pView->OnPrepareDC(&m_dc, &m_info);
        if (!m_info.m_bContinuePrinting) {
            m_lastKnown = true;
            break;
        }
        // The drawing rectangle is the whole printable area in device pixels, converted to the
        // logical units that OnPrepareDC just set on the DC.
        m_info.m_rectDraw.SetRect(0, 0, m_dc.GetDeviceCaps(HORZRES), m_dc.GetDeviceCaps(VERTRES));
        m_dc.DPtoLP(&m_info.m_rectDraw);
        // A failed StartPage or EndPage ends the page sequence; that page is not counted as drawn.
        if (m_dc.StartPage() < 0) {
            m_lastKnown = true;
            break;
        }
        m_pView->OnPrint(&m_dc, &m_info);
        if (m_dc.EndPage() < 0) {
            m_lastKnown = true;
            break;
        }
        ++m_rendered;
        // Page 0xFFFF is treated as the last page, so the loop never counts past it.
        if (next == 0xFFFF)
            m_lastKnown = true;
    }
    // OnPrepareDC and OnPrint read m_nCurPage, so the page being shown is put back after drawing.
    m_info.m_nCurPage = shown;
    return page < first + m_rendered;
}

// With an open page count (the view sets no maximum, so CView::OnPrepareDC stops the loop after page 1) the
// page after the one shown is asked about before Next is offered: OnPrepareDC for it, as the print loop would
// call it, tells whether the loop goes on. Next is then never offered for a page that does not come (it
// used to grey itself on the click while the page stayed the same).
void PrintPreviewWnd::ProbeNext() {
    const UINT first = std::max(1u, m_info.GetMinPage());
    const UINT next = m_info.m_nCurPage + 1;
    // Asks only when the next page is the first undrawn one and the end is not yet known. m_probed
    // keeps each UpdateButtons call from asking the view about the same page again.
    if (!m_started || m_ended || m_lastKnown || next != first + m_rendered || next > m_info.GetMaxPage() ||
        m_probed == next || !ViewAlive())
        return;
    m_probed = next;
    const UINT shown = m_info.m_nCurPage;
    m_info.m_nCurPage = next;
    m_info.m_bContinuePrinting = TRUE;
    // Nothing is drawn here, so m_rendered is unchanged. RenderThrough calls OnPrepareDC again for
    // this page when it draws it.
    m_pView->OnPrepareDC(&m_dc, &m_info);
    if (!m_info.m_bContinuePrinting)
        m_lastKnown = true;
    m_info.m_nCurPage = shown;
    m_info.m_bContinuePrinting = TRUE;
}

bool PrintPreviewWnd::CanGoNext() const {
    // Known without drawing: a page already drawn, or one within the page count while the view has not
    // stopped (ProbeNext asks it about the next page first).
    const UINT first = std::max(1u, m_info.GetMinPage());
    const UINT next = m_info.m_nCurPage + 1;
    // A page already drawn is always reachable. For example, with first=1, m_rendered=3 and page 2
    // shown, next=3 < 4.
    if (next < first + m_rendered)
        return true;
    return m_started && !m_ended && !m_lastKnown && next <= m_info.GetMaxPage();
}

// Going back needs no drawing, because every page before the shown one was drawn in order.
bool PrintPreviewWnd::CanGoPrev() const {
    return m_info.m_nCurPage > std::max(1u, m_info.GetMinPage());
}

bool PrintPreviewWnd::NextPage() {
    // If drawing shows that no next page exists, RenderThrough sets m_lastKnown; UpdateButtons
    // then greys Next and the page stays the same.
    if (!CanGoNext() || !RenderThrough(m_info.m_nCurPage + 1)) {
        UpdateButtons();
        return false;
    }
    ++m_info.m_nCurPage;
    UpdateButtons();
    // No erase is needed: Paint fills the whole client area.
    Invalidate(FALSE);
    return true;
}

bool PrintPreviewWnd::PrevPage() {
    if (!CanGoPrev())
        return false;
    --m_info.m_nCurPage;
    UpdateButtons();
    Invalidate(FALSE);
    return true;
}

Surface PrintPreviewWnd::CurrentPageSurface() const {
    const UINT first = std::max(1u, m_info.GetMinPage());
    if (!m_started || m_info.m_nCurPage < first)
        return Surface();
    auto doc = GetPrintedDocument(m_dc.m_hDC);
    // Page surfaces are indexed from 0 at the first page, in the order they were drawn.
    int index = static_cast<int>(m_info.m_nCurPage - first);
    if (!doc || index >= doc->pageCount())
        return Surface();
    return doc->PageSurface(index);
}

void PrintPreviewWnd::UpdateButtons() {
    // Start calls RenderThrough before the window exists, so this may run while there are no
    // buttons yet.
    if (!m_hWnd)
        return;
    ProbeNext();
    if (HWND h = ::GetDlgItem(m_hWnd, AFX_ID_PREVIEW_NEXT))
        ::EnableWindow(h, CanGoNext());
    if (HWND h = ::GetDlgItem(m_hWnd, AFX_ID_PREVIEW_PREV))
        ::EnableWindow(h, CanGoPrev());
}

// Runs once, guarded by m_ended, whether reached from Close, PostNcDestroy or a failed CreateEx.
// AbortDoc discards the job, so nothing is printed.
void PrintPreviewWnd::EndPreview() {
    if (!m_started || m_ended)
        return;
    m_ended = true;
    if (ViewAlive()) {
        POINT pt{0, 0};
        m_pView->OnEndPrintPreview(&m_dc, &m_info, pt, nullptr);
    }
    HDC hdc = m_dc.Detach();
    if (hdc) {
        ::AbortDoc(hdc);
        ::DeleteDC(hdc);
    }
    m_info.m_pPD->m_pd.hDC = nullptr;
}

void PrintPreviewWnd::Close() {
    EndPreview();
    if (ActivePreview() == this)
        ActivePreview() = nullptr;
    // DestroyWindow ends in PostNcDestroy, which deletes this object, so no member may be used
    // after this point.
    if (m_hWnd)
        DestroyWindow(); // deletes this
    else
        delete this;
}

void PrintPreviewWnd::Print() {
    // The view handle is taken before Close deletes this. ID_FILE_PRINT goes out only after the
    // preview's job is aborted and its DC deleted.
    HWND view = ViewAlive() ? m_hViewWnd : nullptr;
    Close();
    if (view)
        ::SendMessage(view, WM_COMMAND, ID_FILE_PRINT, 0);
}

void PrintPreviewWnd::PostNcDestroy() {
    // EndPreview does nothing if Close already ended the job.
    EndPreview();
    delete this;
}

void PrintPreviewWnd::Paint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(0, 0, client.Width(), kBarHeight, ::GetSysColor(COLOR_BTNFACE));
    CRect area(client.left, kBarHeight, client.right, client.bottom);
    dc.FillSolidRect(&area, ::GetSysColor(COLOR_APPWORKSPACE));

    CString pageText;
    pageText.Format("Page %u", m_info.m_nCurPage);
    dc.SetBkMode(TRANSPARENT);
    HGDIOBJ oldFont = ::SelectObject(dc.m_hDC, ::GetStockObject(DEFAULT_GUI_FONT));
    // The x position is the toolbar's button widths and gaps added up by hand, plus a small gap.
    dc.TextOut(4 + 70 + 80 + 80 + 70 + 5 * 4 + 8, 8, pageText);
    ::SelectObject(dc.m_hDC, oldFont);

    Surface page = CurrentPageSurface();
    // With no page surface, only the toolbar and the grey backdrop are painted.
    if (page.Width() <= 0 || page.Height() <= 0)
        return;
    // The page keeps its proportions inside the area less a margin.
    const int margin = 10;
    int availW = area.Width() - 2 * margin, availH = area.Height() - 2 * margin;
    if (availW <= 0 || availH <= 0)
        return;
    // The page first fits the width, with the height following from the page's aspect ratio; if
    // that is too tall, it fits the height instead. For example, a 780x540 space and a 2550x3300
    // page give h=1009, which is more than 540, so h=540 and w=417.
    int w = availW, h = static_cast<int>(static_cast<long long>(availW) * page.Height() / page.Width());
    if (h > availH) {
        h = availH;
        w = std::max(1, static_cast<int>(static_cast<long long>(availH) * page.Width() / page.Height()));
    }
    h = std::max(1, h);
    // ScalePage averages every source pixel, so it runs again only when the page or the target
    // size changes.
    if (m_cachedPage != m_info.m_nCurPage || m_cachedWidth != w || m_cachedHeight != h) {
        m_cached = ScalePage(page, w, h);
        m_cachedPage = m_info.m_nCurPage;
        m_cachedWidth = w;
        m_cachedHeight = h;
    }
    int left = area.left + (area.Width() - w) / 2, top = area.top + (area.Height() - h) / 2;
    // The shadow is drawn first and offset 3 pixels, so the page then covers all of it except a
    // strip on the right and bottom.
    dc.FillSolidRect(left + 3, top + 3, w, h, RGB(64, 64, 64)); // shadow
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    // A negative height makes a top-down DIB, matching ScalePage's row order.
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    ::SetDIBitsToDevice(dc.m_hDC, left, top, w, h, 0, 0, 0, h, m_cached.data(), &bi, DIB_RGB_COLORS);
}

LRESULT PrintPreviewWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            Paint();
            return 0;
        case WM_ERASEBKGND:
            // Paint fills everything itself, so skipping the erase avoids flicker.
            return 1;
        case WM_SIZE:
            // A new size changes the scale; the message still falls through to the default
            // handling.
            Invalidate(FALSE);
            break;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case AFX_ID_PREVIEW_NEXT:
                    NextPage();
                    return 0;
                case AFX_ID_PREVIEW_PREV:
                    PrevPage();
                    return 0;
                case AFX_ID_PREVIEW_CLOSE:
                    // Close and Print delete this window, so each case returns at once without
                    // touching members.
                    Close();
                    return 0;
                case AFX_ID_PREVIEW_PRINT:
                    Print();
                    return 0;
                default:
                    break;
            }
            break;
        case WM_KEYDOWN:
            if (wParam == VK_NEXT) {
                NextPage();
                return 0;
            }
            if (wParam == VK_PRIOR) {
                PrevPage();
                return 0;
            }
            if (wParam == VK_ESCAPE) {
                Close();
                return 0;
            }
            break;
        case WM_CLOSE:
            // The title bar's close box goes through the same path as the Close button.
            Close();
            return 0;
        default:
            break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

} // namespace platform
