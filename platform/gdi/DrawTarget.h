// The seam between windows and drawing: a window hands its surface, client area and update area to the DCs
// drawn on it through IDrawTarget, which the ui module implements for CWnd. The gdi module never sees a
// window; SurfaceDrawTarget stands in for one in tests and wherever a bare surface is painted like a window.
#pragma once

#include "platform/core/WinTypes.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/PixelRegion.h"
#include "platform/gdi/Surface.h"

#include <functional>
#include <memory>

class CWnd;

namespace platform {

class IDrawTarget {
public:
    virtual ~IDrawTarget() = default;
    // The whole window's surface, non-client area included. A DC keeps the surface it started with.
    virtual std::shared_ptr<Surface> GetDrawSurface() = 0;
    // The client area in surface pixels: its top-left is the client DC's device (0, 0).
    virtual RECT GetClientArea() = 0;
    // For BeginPaint: the area to paint in client coordinates, which becomes valid; *erase tells whether the
    // invalidation asked for the background to be erased. The default paints the whole client area.
    virtual PixelRegion TakeUpdateRegion(bool* erase);
    // Erases the background through hdc before painting (WM_ERASEBKGND); true when erased.
    virtual bool EraseBackground(HDC hdc) { return false; }
    // Called when a DC on the window is made: the ui module checks the window-thread rule here.
    virtual void CheckDrawingThread(const char* call) {}
    // Called when a window DC is released: what was drawn can be presented.
    virtual void OnDrawingDone() {}
    virtual HWND GetWindowHandle() { return nullptr; }
};

// The DCs of a window: the client DC draws on the client area, the window DC on the whole surface, and
// BeginPaintOn makes the paint DC (clipped to the update area, background erased first when asked).
// EndPaintOn and ReleaseTargetDC delete what they made.
HDC GetTargetDC(IDrawTarget* target);
HDC GetTargetWindowDC(IDrawTarget* target);
HDC BeginPaintOn(IDrawTarget* target, PAINTSTRUCT* ps);
void EndPaintOn(IDrawTarget* target, const PAINTSTRUCT* ps);
void ReleaseTargetDC(IDrawTarget* target, HDC hdc);

// How CPaintDC, CClientDC and CWindowDC find the target of a CWnd; the ui module installs it.
using DrawTargetResolver = std::function<IDrawTarget*(CWnd*)>;
void SetDrawTargetResolver(DrawTargetResolver resolver);
IDrawTarget* ResolveDrawTarget(CWnd* wnd);

// A bare surface painted like a window: the client area is the whole surface (or a given rectangle), and an
// update area collects invalidations until the next paint.
class SurfaceDrawTarget : public IDrawTarget {
public:
    explicit SurfaceDrawTarget(std::shared_ptr<Surface> surface);
    SurfaceDrawTarget(int width, int height, std::uint32_t fill = 0xFFFFFFFFu);
    SurfaceDrawTarget(std::shared_ptr<Surface> surface, const RECT& clientArea);

    std::shared_ptr<Surface> GetDrawSurface() override { return m_surface; }
    RECT GetClientArea() override { return m_client; }
    PixelRegion TakeUpdateRegion(bool* erase) override;
    bool EraseBackground(HDC hdc) override;

    // Marks client rectangle (or, with NULL, the whole client area) for the next paint.
    void Invalidate(const RECT* rect = nullptr, bool erase = true);
    // The colour erasing paints with; CLR_INVALID leaves erasing to the painter (fErase set).
    void SetEraseColor(COLORREF color) { m_eraseColor = color; }
    Surface& GetSurface() { return *m_surface; }
    int DrawingDoneCount() const { return m_done; }
    void OnDrawingDone() override { ++m_done; }

private:
    std::shared_ptr<Surface> m_surface;
    RECT m_client{};
    PixelRegion m_update;
    bool m_updateSet = false;
    bool m_erase = true;
    COLORREF m_eraseColor = RGB(255, 255, 255);
    int m_done = 0;
};

} // namespace platform
