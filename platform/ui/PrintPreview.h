// Print preview: a top-level window owned by the view's frame that runs the view's print loop on a printer DC
// one page at a time (pages are drawn in order, on demand, and kept as the printer's page surfaces) and shows
// the current page scaled to fit, with Print, Next Page, Prev Page and Close buttons.
#pragma once

#include "platform/gdi/Dc.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/View.h"

#include <memory>

namespace platform {

class PrintPreviewWnd : public CWnd {
public:
    PrintPreviewWnd(CView* pView);
    ~PrintPreviewWnd() override;

    // Runs OnPreparePrinting and OnBeginPrinting, draws the first page and shows the window; false (and no
    // window) when the view declines or no printer DC can be made.
    bool Start();

    // The page shown (1-based, as CPrintInfo counts), and whether another page lies after or before it.
    UINT GetCurrentPage() const { return m_info.m_nCurPage; }
    bool CanGoNext() const;
    bool CanGoPrev() const;
    bool NextPage();
    bool PrevPage();
    // Ends the preview (OnEndPrintPreview, the printer DC dropped) and destroys the window.
    void Close();
    // Closes the preview and sends ID_FILE_PRINT to the view.
    void Print();
    // The pixels of the page shown, as the printer drew them.
    Surface CurrentPageSurface() const;
    int RenderedPageCount() const { return m_rendered; }
    CPrintInfo& PrintInfo() { return m_info; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

    static constexpr int kBarHeight = 30;

private:
    bool RenderThrough(UINT page);
    void ProbeNext();
    void EndPreview();
    void UpdateButtons();
    void Paint();
    bool ViewAlive() const;

    CView* m_pView;
    HWND m_hViewWnd;
    CPrintInfo m_info;
    CDC m_dc;
    bool m_started = false;
    bool m_ended = false;     // the preview's print job is closed
    bool m_lastKnown = false; // the view stopped the loop: no page after m_rendered
    UINT m_probed = 0;        // the page after the shown one that OnPrepareDC was asked about
    int m_rendered = 0;       // pages drawn so far (from the first page on)
    // The scaled image of the page shown, kept while page and size stay.
    UINT m_cachedPage = 0;
    int m_cachedWidth = 0, m_cachedHeight = 0;
    std::vector<std::uint32_t> m_cached;
};

// The preview open now, if any.
PrintPreviewWnd* GetActivePrintPreview();

} // namespace platform
