// Window DCs over an IDrawTarget, the CWnd resolver, and the bare-surface target used by tests.
#include "platform/gdi/DrawTarget.h"

#include "platform/gdi/GdiApi.h"
#include "platform/gdi/GdiImpl.h"

#include <mutex>

namespace platform {

// The default has no update bookkeeping: each paint covers the whole client area in client
// coordinates and never asks for an erase. A client area of {10,20,110,70} gives the region
// (0,0)-(100,50).
PixelRegion IDrawTarget::TakeUpdateRegion(bool* erase) {
    if (erase)
        *erase = false;
    RECT c = GetClientArea();
    return PixelRegion::FromRect(0, 0, c.right - c.left, c.bottom - c.top);
}

namespace gdi {

// Without clientOnly, no origin or base clip is set here, so the DC draws on the whole surface,
// non-client area included. With it, the origin moves to the client's top-left and the clip
// becomes the client area, narrowed by the update region when one is given.
std::shared_ptr<DcObj> MakeWindowDC(IDrawTarget* target, bool clientOnly, const PixelRegion* updateClient) {
    auto dc = NewDC(DcType::Window);
    dc->target = target;
    dc->surface = target->GetDrawSurface();
    // A target without a surface still gets an empty Surface, so every DC made here has one.
    if (!dc->surface)
        dc->surface = std::make_shared<Surface>();
    if (clientOnly) {
        RECT c = target->GetClientArea();
        dc->origin = {c.left, c.top};
        PixelRegion area = PixelRegion::FromRect(c);
        if (updateClient) {
            PixelRegion upd = *updateClient;
            // The update region is in client coordinates and the clip is in surface pixels. With
            // the client at (4,30), an update of (0,0)-(10,10) becomes (4,30)-(14,40).
            upd.Offset(c.left, c.top);
            area = area.Intersect(upd);
        }
        dc->baseClip = area;
    }
    AddObject(dc);
    return dc;
}

} // namespace gdi

HDC GetTargetDC(IDrawTarget* target) {
    if (!target)
        return nullptr;
    target->CheckDrawingThread("GetDC");
    return static_cast<HDC>(gdi::MakeWindowDC(target, true, nullptr)->handle);
}

HDC GetTargetWindowDC(IDrawTarget* target) {
    if (!target)
        return nullptr;
    target->CheckDrawingThread("GetWindowDC");
    return static_cast<HDC>(gdi::MakeWindowDC(target, false, nullptr)->handle);
}

HDC BeginPaintOn(IDrawTarget* target, PAINTSTRUCT* ps) {
    if (!target || !ps)
        return nullptr;
    target->CheckDrawingThread("BeginPaint");
    *ps = PAINTSTRUCT{};
    bool erase = false;
    // Taking the region marks it valid. It must come before the DC is made, because the DC is
    // clipped to it.
    PixelRegion update = target->TakeUpdateRegion(&erase);
    auto dc = gdi::MakeWindowDC(target, true, &update);
    ps->hdc = static_cast<HDC>(dc->handle);
    ps->rcPaint = update.Bounds();
    // fErase is left for the painter only when an erase was asked, something is to be painted, and
    // EraseBackground did not erase.
    ps->fErase = erase && !update.IsEmpty() ? !target->EraseBackground(ps->hdc) : FALSE;
    return ps->hdc;
}

void EndPaintOn(IDrawTarget* target, const PAINTSTRUCT* ps) {
    if (ps && ps->hdc)
        DeleteDC(ps->hdc);
    if (target)
        target->OnDrawingDone();
}

void ReleaseTargetDC(IDrawTarget* target, HDC hdc) {
    if (hdc)
        DeleteDC(hdc);
    if (target)
        target->OnDrawingDone();
}

namespace {
std::mutex g_resolverMutex;
DrawTargetResolver g_resolver;
} // namespace

void SetDrawTargetResolver(DrawTargetResolver resolver) {
    std::lock_guard<std::mutex> lock(g_resolverMutex);
    g_resolver = std::move(resolver);
}

IDrawTarget* ResolveDrawTarget(CWnd* wnd) {
    // The resolver is copied under the lock and called outside it. A resolver that calls
    // SetDrawTargetResolver then cannot deadlock, and a replacement does not disturb a call
    // already running.
    DrawTargetResolver r;
    {
        std::lock_guard<std::mutex> lock(g_resolverMutex);
        r = g_resolver;
    }
    return r && wnd ? r(wnd) : nullptr;
}

// ---------------------------------------------------------------------------------------------------------------

SurfaceDrawTarget::SurfaceDrawTarget(std::shared_ptr<Surface> surface) : m_surface(std::move(surface)) {
    if (!m_surface)
        m_surface = std::make_shared<Surface>();
    m_client = {0, 0, m_surface->Width(), m_surface->Height()};
}

SurfaceDrawTarget::SurfaceDrawTarget(int width, int height, std::uint32_t fill)
    : SurfaceDrawTarget(std::make_shared<Surface>(width, height, fill)) {}

// The given rectangle may lie inside a larger surface, leaving a non-client border around it.
SurfaceDrawTarget::SurfaceDrawTarget(std::shared_ptr<Surface> surface, const RECT& clientArea)
    : m_surface(std::move(surface)), m_client(clientArea) {
    if (!m_surface)
        m_surface = std::make_shared<Surface>();
}

PixelRegion SurfaceDrawTarget::TakeUpdateRegion(bool* erase) {
    // Until the first take, the whole client area is due. After it, only what Invalidate adds is
    // returned. m_erase starts true, so the first paint asks for an erase.
    PixelRegion update = m_updateSet ? m_update
                                     : PixelRegion::FromRect(0, 0, m_client.right - m_client.left,
                                                             m_client.bottom - m_client.top);
    if (erase)
        *erase = m_erase;
    m_update = PixelRegion();
    m_updateSet = true;
    m_erase = false;
    return update;
}

bool SurfaceDrawTarget::EraseBackground(HDC hdc) {
    if (m_eraseColor == CLR_INVALID)
        return false;
    HBRUSH brush = CreateSolidBrush(m_eraseColor);
    // hdc is a client DC whose device origin is the client's top-left, so the fill starts at
    // (0,0).
    RECT r{0, 0, m_client.right - m_client.left, m_client.bottom - m_client.top};
    ::FillRect(hdc, &r, brush);
    DeleteObject(brush);
    return true;
}

void SurfaceDrawTarget::Invalidate(const RECT* rect, bool erase) {
    RECT all{0, 0, m_client.right - m_client.left, m_client.bottom - m_client.top};
    // The rectangle is clipped to the client area. {-5,-5,20,20} on a 100x50 client adds
    // (0,0)-(20,20).
    PixelRegion add = PixelRegion::FromRect(rect ? *rect : all).Intersect(PixelRegion::FromRect(all));
    m_update = m_update.Union(add);
    m_updateSet = true;
    // An erase request stays set until the next take.
    m_erase = m_erase || erase;
}

} // namespace platform
