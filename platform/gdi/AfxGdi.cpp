// The MFC drawing classes over the handle calls, the handle maps behind FromHandle, and bitmap loading from
// resource modules and files. The maps hold the owning C++ object of a handle (set by Attach) and wrappers
// made on demand for handles nobody owns; a wrapper lives until its handle is deleted or DeleteTempMap.
#include "platform/gdi/Dc.h"

#include "platform/core/File.h"
#include "platform/core/SafeFile.h"
#include "platform/gdi/GdiImpl.h"
#include "platform/gdi/Screen.h"
#include "platform/os/Resource.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <unordered_map>

IMPLEMENT_DYNCREATE(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)
IMPLEMENT_DYNAMIC(CPalette, CGdiObject)
IMPLEMENT_DYNCREATE(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)

namespace {

struct HandleMaps {
    std::recursive_mutex mutex;
    std::unordered_map<const void*, CGdiObject*> permanentObjects;
    std::unordered_map<const void*, std::unique_ptr<CGdiObject>> tempObjects;
    std::unordered_map<const void*, CDC*> permanentDCs;
    std::unordered_map<const void*, std::unique_ptr<CDC>> tempDCs;
};

HandleMaps& Maps() {
    static HandleMaps* maps = new HandleMaps; // outlives every static object that may still release handles
    return *maps;
}

std::unique_ptr<CGdiObject> NewWrapper(HGDIOBJ h) {
    switch (::GetObjectType(h)) {
        case OBJ_PEN:
            return std::make_unique<CPen>();
        case OBJ_BRUSH:
            return std::make_unique<CBrush>();
        case OBJ_FONT:
            return std::make_unique<CFont>();
        case OBJ_BITMAP:
            return std::make_unique<CBitmap>();
        case OBJ_REGION:
            return std::make_unique<CRgn>();
        case OBJ_PAL:
            return std::make_unique<CPalette>();
        default:
            return std::make_unique<CGdiObject>();
    }
}

bool IsPrinterDC(HDC hdc) {
    return ::GetDeviceCaps(hdc, TECHNOLOGY) == DT_RASPRINTER;
}

} // namespace

namespace platform::gdi {

void ForgetTemporaryWrappers(const void* handle) {
    HandleMaps& m = Maps();
    std::unique_ptr<CGdiObject> object;
    std::unique_ptr<CDC> dc;
    {
        std::lock_guard<std::recursive_mutex> lock(m.mutex);
        if (auto it = m.tempObjects.find(handle); it != m.tempObjects.end()) {
            object = std::move(it->second);
            m.tempObjects.erase(it);
        }
        if (auto it = m.tempDCs.find(handle); it != m.tempDCs.end()) {
            dc = std::move(it->second);
            m.tempDCs.erase(it);
        }
    }
    if (object)
        object->m_hObject = nullptr;
    if (dc) {
        dc->m_hDC = nullptr;
        dc->m_hAttribDC = nullptr;
    }
}

} // namespace platform::gdi

// ---------------------------------------------------------------------------------------------------------------
// CGdiObject and its kinds

CGdiObject::~CGdiObject() {
    DeleteObject();
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ h) {
    if (!h)
        return nullptr;
    HandleMaps& m = Maps();
    std::lock_guard<std::recursive_mutex> lock(m.mutex);
    if (auto it = m.permanentObjects.find(h); it != m.permanentObjects.end())
        return it->second;
    if (auto it = m.tempObjects.find(h); it != m.tempObjects.end())
        return it->second.get();
    if (!platform::gdi::FindObject(h))
        return nullptr;
    std::unique_ptr<CGdiObject> w = NewWrapper(h);
    w->m_hObject = h;
    CGdiObject* p = w.get();
    m.tempObjects.emplace(h, std::move(w));
    return p;
}

void CGdiObject::DeleteTempMap() {
    HandleMaps& m = Maps();
    std::unordered_map<const void*, std::unique_ptr<CGdiObject>> doomed;
    {
        std::lock_guard<std::recursive_mutex> lock(m.mutex);
        doomed.swap(m.tempObjects);
    }
    for (auto& [h, w] : doomed)
        w->m_hObject = nullptr;
}

BOOL CGdiObject::Attach(HGDIOBJ h) {
    if (!h)
        return FALSE;
    DeleteObject();
    m_hObject = h;
    HandleMaps& m = Maps();
    std::lock_guard<std::recursive_mutex> lock(m.mutex);
    m.permanentObjects[h] = this;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ h = m_hObject;
    if (h) {
        HandleMaps& m = Maps();
        std::lock_guard<std::recursive_mutex> lock(m.mutex);
        auto it = m.permanentObjects.find(h);
        if (it != m.permanentObjects.end() && it->second == this)
            m.permanentObjects.erase(it);
    }
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject() {
    if (!m_hObject)
        return FALSE;
    HGDIOBJ h = Detach();
    platform::gdi::ForgetTemporaryWrappers(h);
    return ::DeleteObject(h);
}

BOOL CGdiObject::CreateStockObject(int nIndex) {
    HGDIOBJ h = ::GetStockObject(nIndex);
    if (!h)
        return FALSE;
    return Attach(h);
}

CPen* CPen::FromHandle(HPEN h) {
    return static_cast<CPen*>(CGdiObject::FromHandle(h));
}
CBrush* CBrush::FromHandle(HBRUSH h) {
    return static_cast<CBrush*>(CGdiObject::FromHandle(h));
}
CFont* CFont::FromHandle(HFONT h) {
    return static_cast<CFont*>(CGdiObject::FromHandle(h));
}
CBitmap* CBitmap::FromHandle(HBITMAP h) {
    return static_cast<CBitmap*>(CGdiObject::FromHandle(h));
}
CRgn* CRgn::FromHandle(HRGN h) {
    return static_cast<CRgn*>(CGdiObject::FromHandle(h));
}
CPalette* CPalette::FromHandle(HPALETTE h) {
    return static_cast<CPalette*>(CGdiObject::FromHandle(h));
}

CBrush::CBrush(CBitmap* pBitmap) {
    CreatePatternBrush(pBitmap);
}

BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap) {
    if (!pBitmap)
        return FALSE;
    return Attach(::CreatePatternBrush(static_cast<HBITMAP>(pBitmap->m_hObject)));
}

BOOL CFont::CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC) {
    LOGFONT lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfHeight = nPointSize;
    if (lpszFaceName)
        std::strncpy(lf.lfFaceName, lpszFaceName, LF_FACESIZE - 1);
    return CreatePointFontIndirect(&lf, pDC);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC* pDC) {
    if (!lpLogFont)
        return FALSE;
    LOGFONT lf = *lpLogFont;
    HDC hdc = pDC ? pDC->m_hAttribDC : nullptr;
    if (hdc) {
        // Tenths of a point to device pixels by the DC's resolution, then to its logical units.
        POINT pt{0, MulDiv(::GetDeviceCaps(hdc, LOGPIXELSY), lf.lfHeight, 720)};
        POINT org{0, 0};
        ::DPtoLP(hdc, &pt, 1);
        ::DPtoLP(hdc, &org, 1);
        lf.lfHeight = -std::abs(pt.y - org.y);
    } else {
        lf.lfHeight = -std::abs(MulDiv(platform::GetScreenMetrics().dpi, lf.lfHeight, 720));
    }
    return CreateFontIndirect(&lf);
}

BOOL CBitmap::LoadBitmap(UINT nIDResource) {
    return LoadBitmap(MAKEINTRESOURCE(nIDResource));
}

BOOL CBitmap::LoadBitmap(LPCTSTR lpszResourceName) {
    HINSTANCE h = AfxFindResourceHandle(lpszResourceName, RT_BITMAP);
    return Attach(::LoadBitmap(h, lpszResourceName));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight) {
    if (!pDC)
        return FALSE;
    return Attach(::CreateCompatibleBitmap(pDC->m_hDC, nWidth, nHeight));
}

BOOL CPalette::CreateHalftonePalette(CDC* pDC) {
    return Attach(::CreateHalftonePalette(pDC ? pDC->m_hDC : nullptr));
}

// ---------------------------------------------------------------------------------------------------------------
// Bitmap loading

namespace {
std::mutex g_loaderMutex;
platform::IconCursorLoader g_iconCursorLoader;

HBITMAP AddBitmap(std::shared_ptr<platform::gdi::BitmapObj> bmp) {
    return bmp ? static_cast<HBITMAP>(platform::gdi::AddObject(bmp)) : nullptr;
}

std::shared_ptr<platform::gdi::BitmapObj> Stretched(std::shared_ptr<platform::gdi::BitmapObj> bmp, int cx,
                                                    int cy) {
    if (!bmp || cx <= 0 || cy <= 0 || (cx == bmp->surface->Width() && cy == bmp->surface->Height()))
        return bmp;
    auto out = platform::gdi::NewBitmap(cx, cy, bmp->mono);
    platform::raster::Canvas c;
    c.surface = out->surface.get();
    c.SetClip(platform::PixelRegion::FromRect(0, 0, cx, cy));
    platform::raster::BlitSource src;
    src.surface = bmp->surface.get();
    src.w = bmp->surface->Width();
    src.h = bmp->surface->Height();
    platform::raster::Blit(c, 0, 0, cx, cy, &src, nullptr, SRCCOPY, COLORONCOLOR);
    return out;
}
} // namespace

HBITMAP LoadBitmap(HINSTANCE hInstance, LPCTSTR lpBitmapName) {
    HRSRC res = FindResource(hInstance, lpBitmapName, RT_BITMAP);
    if (!res)
        return nullptr;
    HGLOBAL data = LoadResource(hInstance, res);
    const void* bytes = data ? LockResource(data) : nullptr;
    DWORD size = SizeofResource(hInstance, res);
    if (!bytes || size == 0)
        return nullptr;
    return AddBitmap(platform::gdi::BitmapFromPackedDib(bytes, size));
}

HANDLE LoadImage(HINSTANCE hInst, LPCTSTR name, UINT type, int cx, int cy, UINT fuLoad) {
    if (type != IMAGE_BITMAP) {
        platform::IconCursorLoader loader;
        {
            std::lock_guard<std::mutex> lock(g_loaderMutex);
            loader = g_iconCursorLoader;
        }
        return loader ? loader(hInst, name, type, cx, cy, fuLoad) : nullptr;
    }
    std::shared_ptr<platform::gdi::BitmapObj> bmp;
    if (fuLoad & LR_LOADFROMFILE) {
        if (!name || IS_INTRESOURCE(name))
            return nullptr;
        std::vector<std::uint8_t> bytes;
        if (!platform::ReadRegularFile(platform::NativePath(name), platform::kMaxImageFileBytes, bytes))
            return nullptr;
        if (bytes.size() < sizeof(BITMAPFILEHEADER) || bytes[0] != 'B' || bytes[1] != 'M')
            return nullptr;
        bmp = platform::gdi::BitmapFromPackedDib(bytes.data() + sizeof(BITMAPFILEHEADER),
                                                 bytes.size() - sizeof(BITMAPFILEHEADER));
    } else {
        HBITMAP h = ::LoadBitmap(hInst, name);
        if (!h)
            return nullptr;
        bmp = platform::gdi::FindBitmap(h);
        ::DeleteObject(h);
    }
    if (!bmp)
        return nullptr;
    if (fuLoad & LR_MONOCHROME) {
        for (int y = 0; y < bmp->surface->Height(); ++y)
            for (int x = 0; x < bmp->surface->Width(); ++x)
                bmp->surface->SetPixel(x, y, platform::raster::ToMono(bmp->surface->Pixel(x, y)));
        bmp->surface->SetMonochrome(true);
        bmp->mono = true;
        bmp->bitsPixel = 1;
    }
    return AddBitmap(Stretched(bmp, cx, cy));
}

namespace platform {

void SetIconCursorLoader(IconCursorLoader loader) {
    std::lock_guard<std::mutex> lock(g_loaderMutex);
    g_iconCursorLoader = std::move(loader);
}

HBITMAP CreateBitmapFromPackedDib(const void* data, std::size_t size) {
    return AddBitmap(gdi::BitmapFromPackedDib(data, size));
}

HBITMAP CreateBitmapFromSurface(const Surface& surface) {
    auto bmp = gdi::NewBitmap(surface.Width(), surface.Height(), surface.IsMonochrome());
    *bmp->surface = surface;
    return AddBitmap(bmp);
}

std::shared_ptr<Surface> GetBitmapSurface(HBITMAP hBitmap) {
    auto bmp = gdi::FindBitmap(hBitmap);
    return bmp ? bmp->surface : nullptr;
}

} // namespace platform

// ---------------------------------------------------------------------------------------------------------------
// CDC

CDC::~CDC() {
    if (m_hDC)
        ::DeleteDC(Detach());
}

CDC* CDC::FromHandle(HDC h) {
    if (!h)
        return nullptr;
    HandleMaps& m = Maps();
    std::lock_guard<std::recursive_mutex> lock(m.mutex);
    if (auto it = m.permanentDCs.find(h); it != m.permanentDCs.end())
        return it->second;
    if (auto it = m.tempDCs.find(h); it != m.tempDCs.end())
        return it->second.get();
    if (!platform::gdi::FindDC(h))
        return nullptr;
    auto w = std::make_unique<CDC>();
    w->m_hDC = w->m_hAttribDC = h;
    w->m_bPrinting = IsPrinterDC(h);
    CDC* p = w.get();
    m.tempDCs.emplace(h, std::move(w));
    return p;
}

void CDC::DeleteTempMap() {
    HandleMaps& m = Maps();
    std::unordered_map<const void*, std::unique_ptr<CDC>> doomed;
    {
        std::lock_guard<std::recursive_mutex> lock(m.mutex);
        doomed.swap(m.tempDCs);
    }
    for (auto& [h, w] : doomed)
        w->m_hDC = w->m_hAttribDC = nullptr;
}

BOOL CDC::Attach(HDC hDC) {
    if (!hDC)
        return FALSE;
    m_hDC = m_hAttribDC = hDC;
    m_bPrinting = IsPrinterDC(hDC);
    HandleMaps& m = Maps();
    std::lock_guard<std::recursive_mutex> lock(m.mutex);
    m.permanentDCs[hDC] = this;
    return TRUE;
}

HDC CDC::Detach() {
    HDC h = m_hDC;
    if (h) {
        HandleMaps& m = Maps();
        std::lock_guard<std::recursive_mutex> lock(m.mutex);
        auto it = m.permanentDCs.find(h);
        if (it != m.permanentDCs.end() && it->second == this)
            m.permanentDCs.erase(it);
    }
    m_hDC = m_hAttribDC = nullptr;
    return h;
}

BOOL CDC::CreateDC(LPCTSTR driver, LPCTSTR device, LPCTSTR output, const void* init) {
    return Attach(::CreateDC(driver, device, output, static_cast<const DEVMODE*>(init)));
}

BOOL CDC::CreateIC(LPCTSTR driver, LPCTSTR device, LPCTSTR output, const void* init) {
    return Attach(::CreateIC(driver, device, output, static_cast<const DEVMODE*>(init)));
}

BOOL CDC::CreateCompatibleDC(CDC* pDC) {
    HDC h = ::CreateCompatibleDC(pDC ? pDC->m_hDC : nullptr);
    if (!Attach(h))
        return FALSE;
    m_bPrinting = FALSE;
    return TRUE;
}

BOOL CDC::DeleteDC() {
    if (!m_hDC)
        return FALSE;
    return ::DeleteDC(Detach());
}

int CDC::SaveDC() {
    int n = 0;
    if (m_hAttribDC)
        n = ::SaveDC(m_hAttribDC);
    if (m_hDC && m_hDC != m_hAttribDC && ::SaveDC(m_hDC) != 0)
        n = -1; // both DCs saved: restore with -1
    return n;
}

BOOL CDC::RestoreDC(int nSavedDC) {
    BOOL ok = TRUE;
    if (m_hDC && m_hDC != m_hAttribDC)
        ok = ::RestoreDC(m_hDC, nSavedDC);
    if (m_hAttribDC)
        ok = ::RestoreDC(m_hAttribDC, nSavedDC) && ok;
    return ok;
}

CPoint CDC::GetBrushOrg() const {
    POINT p{0, 0};
    ::GetBrushOrgEx(m_hDC, &p);
    return p;
}

CPoint CDC::SetBrushOrg(int x, int y) {
    POINT p{0, 0};
    ::SetBrushOrgEx(m_hDC, x, y, &p);
    return p;
}

HGDIOBJ CDC::SelectObject(HGDIOBJ h) {
    HGDIOBJ old = nullptr;
    if (m_hDC && m_hDC != m_hAttribDC)
        old = ::SelectObject(m_hDC, h);
    if (m_hAttribDC)
        old = ::SelectObject(m_hAttribDC, h);
    return old;
}

CGdiObject* CDC::SelectStockObject(int nIndex) {
    return CGdiObject::FromHandle(SelectObject(::GetStockObject(nIndex)));
}
CPen* CDC::SelectObject(CPen* p) {
    return CPen::FromHandle(static_cast<HPEN>(SelectObject(p ? p->m_hObject : nullptr)));
}
CBrush* CDC::SelectObject(CBrush* p) {
    return CBrush::FromHandle(static_cast<HBRUSH>(SelectObject(p ? p->m_hObject : nullptr)));
}
CFont* CDC::SelectObject(CFont* p) {
    return CFont::FromHandle(static_cast<HFONT>(SelectObject(p ? p->m_hObject : nullptr)));
}
CBitmap* CDC::SelectObject(CBitmap* p) {
    return CBitmap::FromHandle(static_cast<HBITMAP>(::SelectObject(m_hDC, p ? p->m_hObject : nullptr)));
}
int CDC::SelectObject(CRgn* p) {
    return static_cast<int>(reinterpret_cast<std::uintptr_t>(SelectObject(p ? p->m_hObject : nullptr)));
}
CGdiObject* CDC::SelectObject(CGdiObject* p) {
    return CGdiObject::FromHandle(SelectObject(p ? p->m_hObject : nullptr));
}

CPalette* CDC::SelectPalette(CPalette* pPalette, BOOL bForceBackground) {
    return CPalette::FromHandle(::SelectPalette(
        m_hDC, pPalette ? static_cast<HPALETTE>(pPalette->m_hObject) : nullptr, bForceBackground));
}

CPen* CDC::GetCurrentPen() const {
    return CPen::FromHandle(static_cast<HPEN>(::GetCurrentObject(m_hDC, OBJ_PEN)));
}
CBrush* CDC::GetCurrentBrush() const {
    return CBrush::FromHandle(static_cast<HBRUSH>(::GetCurrentObject(m_hDC, OBJ_BRUSH)));
}
CFont* CDC::GetCurrentFont() const {
    return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT)));
}
CBitmap* CDC::GetCurrentBitmap() const {
    return CBitmap::FromHandle(static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP)));
}
CPalette* CDC::GetCurrentPalette() const {
    return CPalette::FromHandle(static_cast<HPALETTE>(::GetCurrentObject(m_hDC, OBJ_PAL)));
}

// Setters reach the output DC and the attribute DC; the answer is the attribute DC's.
#define QUARN_BOTH(call, type, fail)                                                                         \
    type old = fail;                                                                                         \
    if (m_hDC && m_hDC != m_hAttribDC)                                                                       \
        old = ::call(m_hDC, value);                                                                          \
    if (m_hAttribDC)                                                                                         \
        old = ::call(m_hAttribDC, value);                                                                    \
    return old;

COLORREF CDC::SetBkColor(COLORREF value) {
    QUARN_BOTH(SetBkColor, COLORREF, CLR_INVALID)
}
int CDC::SetBkMode(int value) {
    QUARN_BOTH(SetBkMode, int, 0)
}
int CDC::SetPolyFillMode(int value) {
    QUARN_BOTH(SetPolyFillMode, int, 0)
}
int CDC::SetROP2(int value) {
    QUARN_BOTH(SetROP2, int, 0)
}
int CDC::SetStretchBltMode(int value){
    QUARN_BOTH(SetStretchBltMode, int, 0)} COLORREF CDC::SetTextColor(COLORREF value) {
    QUARN_BOTH(SetTextColor, COLORREF, CLR_INVALID)
}
int CDC::SetMapMode(int value){QUARN_BOTH(SetMapMode, int, 0)} UINT CDC::SetTextAlign(UINT value) {
    QUARN_BOTH(SetTextAlign, UINT, GDI_ERROR)
}
int CDC::SetTextCharacterExtra(int value) {
    QUARN_BOTH(SetTextCharacterExtra, int, 0)
}
int CDC::SetArcDirection(int value){QUARN_BOTH(SetArcDirection, int, 0)}
#undef QUARN_BOTH

#define QUARN_BOTH_POINT(call, a, b)                                                                         \
    POINT old{0, 0};                                                                                         \
    if (m_hDC && m_hDC != m_hAttribDC)                                                                       \
        ::call(m_hDC, a, b, &old);                                                                           \
    if (m_hAttribDC)                                                                                         \
        ::call(m_hAttribDC, a, b, &old);                                                                     \
    return old;
#define QUARN_BOTH_SIZE(call, a, b)                                                                          \
    SIZE old{0, 0};                                                                                          \
    if (m_hDC && m_hDC != m_hAttribDC)                                                                       \
        ::call(m_hDC, a, b, &old);                                                                           \
    if (m_hAttribDC)                                                                                         \
        ::call(m_hAttribDC, a, b, &old);                                                                     \
    return old;

CPoint CDC::SetViewportOrg(int x, int y){
    QUARN_BOTH_POINT(SetViewportOrgEx, x, y)} CPoint CDC::OffsetViewportOrg(int x, int y){
    QUARN_BOTH_POINT(OffsetViewportOrgEx, x, y)} CPoint CDC::SetWindowOrg(int x, int y){
    QUARN_BOTH_POINT(SetWindowOrgEx, x, y)} CPoint CDC::OffsetWindowOrg(int x, int y){
    QUARN_BOTH_POINT(OffsetWindowOrgEx, x, y)} CSize CDC::SetViewportExt(int x, int y){
    QUARN_BOTH_SIZE(SetViewportExtEx, x, y)} CSize CDC::SetWindowExt(int x, int y){
    QUARN_BOTH_SIZE(SetWindowExtEx, x, y)}
#undef QUARN_BOTH_POINT
#undef QUARN_BOTH_SIZE

CSize CDC::ScaleViewportExt(int xn, int xd, int yn, int yd) {
    SIZE old{0, 0};
    if (m_hDC && m_hDC != m_hAttribDC)
        ::ScaleViewportExtEx(m_hDC, xn, xd, yn, yd, &old);
    if (m_hAttribDC)
        ::ScaleViewportExtEx(m_hAttribDC, xn, xd, yn, yd, &old);
    return old;
}

CSize CDC::ScaleWindowExt(int xn, int xd, int yn, int yd) {
    SIZE old{0, 0};
    if (m_hDC && m_hDC != m_hAttribDC)
        ::ScaleWindowExtEx(m_hDC, xn, xd, yn, yd, &old);
    if (m_hAttribDC)
        ::ScaleWindowExtEx(m_hAttribDC, xn, xd, yn, yd, &old);
    return old;
}

CPoint CDC::GetViewportOrg() const {
    POINT p{0, 0};
    ::GetViewportOrgEx(m_hAttribDC, &p);
    return p;
}
CPoint CDC::GetWindowOrg() const {
    POINT p{0, 0};
    ::GetWindowOrgEx(m_hAttribDC, &p);
    return p;
}
CSize CDC::GetViewportExt() const {
    SIZE s{0, 0};
    ::GetViewportExtEx(m_hAttribDC, &s);
    return s;
}
CSize CDC::GetWindowExt() const {
    SIZE s{0, 0};
    ::GetWindowExtEx(m_hAttribDC, &s);
    return s;
}

void CDC::DPtoLP(LPSIZE lpSize) const {
    POINT pts[2] = {{0, 0}, {lpSize->cx, lpSize->cy}};
    ::DPtoLP(m_hAttribDC, pts, 2);
    lpSize->cx = platform::raster::SaturateInt(std::llabs(static_cast<long long>(pts[1].x) - pts[0].x));
    lpSize->cy = platform::raster::SaturateInt(std::llabs(static_cast<long long>(pts[1].y) - pts[0].y));
}

void CDC::LPtoDP(LPSIZE lpSize) const {
    POINT pts[2] = {{0, 0}, {lpSize->cx, lpSize->cy}};
    ::LPtoDP(m_hAttribDC, pts, 2);
    lpSize->cx = platform::raster::SaturateInt(std::llabs(static_cast<long long>(pts[1].x) - pts[0].x));
    lpSize->cy = platform::raster::SaturateInt(std::llabs(static_cast<long long>(pts[1].y) - pts[0].y));
}

int CDC::SelectClipRgn(CRgn* pRgn) {
    HRGN h = pRgn ? static_cast<HRGN>(pRgn->m_hObject) : nullptr;
    int r = ERROR;
    if (m_hDC && m_hDC != m_hAttribDC)
        r = ::SelectClipRgn(m_hDC, h);
    if (m_hAttribDC)
        r = ::SelectClipRgn(m_hAttribDC, h);
    return r;
}

int CDC::SelectClipRgn(CRgn* pRgn, int nMode) {
    HRGN h = pRgn ? static_cast<HRGN>(pRgn->m_hObject) : nullptr;
    int r = ERROR;
    if (m_hDC && m_hDC != m_hAttribDC)
        r = ::ExtSelectClipRgn(m_hDC, h, nMode);
    if (m_hAttribDC)
        r = ::ExtSelectClipRgn(m_hAttribDC, h, nMode);
    return r;
}

int CDC::ExcludeClipRect(int x1, int y1, int x2, int y2) {
    int r = ERROR;
    if (m_hDC && m_hDC != m_hAttribDC)
        r = ::ExcludeClipRect(m_hDC, x1, y1, x2, y2);
    if (m_hAttribDC)
        r = ::ExcludeClipRect(m_hAttribDC, x1, y1, x2, y2);
    return r;
}

int CDC::IntersectClipRect(int x1, int y1, int x2, int y2) {
    int r = ERROR;
    if (m_hDC && m_hDC != m_hAttribDC)
        r = ::IntersectClipRect(m_hDC, x1, y1, x2, y2);
    if (m_hAttribDC)
        r = ::IntersectClipRect(m_hAttribDC, x1, y1, x2, y2);
    return r;
}

int CDC::OffsetClipRgn(int x, int y) {
    int r = ERROR;
    if (m_hDC && m_hDC != m_hAttribDC)
        r = ::OffsetClipRgn(m_hDC, x, y);
    if (m_hAttribDC)
        r = ::OffsetClipRgn(m_hAttribDC, x, y);
    return r;
}

CPoint CDC::GetCurrentPosition() const {
    POINT p{0, 0};
    ::GetCurrentPositionEx(m_hAttribDC, &p);
    return p;
}

CPoint CDC::MoveTo(int x, int y) {
    POINT old{0, 0};
    if (m_hDC && m_hDC != m_hAttribDC)
        ::MoveToEx(m_hDC, x, y, &old);
    if (m_hAttribDC)
        ::MoveToEx(m_hAttribDC, x, y, &old);
    return old;
}

BOOL CDC::LineTo(int x, int y) {
    if (m_hAttribDC && m_hDC != m_hAttribDC)
        ::MoveToEx(m_hAttribDC, x, y, nullptr);
    return ::LineTo(m_hDC, x, y);
}

BOOL CDC::ArcTo(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    BOOL ok = ::ArcTo(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
    if (m_hAttribDC && m_hDC != m_hAttribDC) {
        POINT p{0, 0};
        if (::GetCurrentPositionEx(m_hDC, &p))
            ::MoveToEx(m_hAttribDC, p.x, p.y, nullptr);
    }
    return ok;
}

BOOL CDC::AngleArc(int x, int y, int nRadius, float fStartAngle, float fSweepAngle) {
    BOOL ok = ::AngleArc(m_hDC, x, y, static_cast<DWORD>(nRadius), fStartAngle, fSweepAngle);
    if (m_hAttribDC && m_hDC != m_hAttribDC) {
        POINT p{0, 0};
        if (::GetCurrentPositionEx(m_hDC, &p))
            ::MoveToEx(m_hAttribDC, p.x, p.y, nullptr);
    }
    return ok;
}

BOOL CDC::PolylineTo(const POINT* lpPoints, int nCount) {
    BOOL ok = ::PolylineTo(m_hDC, lpPoints, static_cast<DWORD>(nCount));
    if (ok && nCount > 0 && m_hAttribDC && m_hDC != m_hAttribDC)
        ::MoveToEx(m_hAttribDC, lpPoints[nCount - 1].x, lpPoints[nCount - 1].y, nullptr);
    return ok;
}

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr) {
    if (!lpRect)
        return;
    platform::gdi::FillSolidRectOn(m_hDC, *lpRect, clr, true);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) {
    RECT r{x, y, platform::raster::SaturateInt(static_cast<long long>(x) + cx),
           platform::raster::SaturateInt(static_cast<long long>(y) + cy)};
    FillSolidRect(&r, clr);
}

void CDC::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight) {
    if (!lpRect)
        return;
    Draw3dRect(lpRect->left, lpRect->top,
               platform::raster::SaturateInt(static_cast<long long>(lpRect->right) - lpRect->left),
               platform::raster::SaturateInt(static_cast<long long>(lpRect->bottom) - lpRect->top),
               clrTopLeft, clrBottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight) {
    platform::gdi::Draw3dRectOn(m_hDC, x, y, cx, cy, clrTopLeft, clrBottomRight);
}

BOOL CDC::FillRgn(CRgn* pRgn, CBrush* pBrush) {
    if (!pRgn || !pBrush)
        return FALSE;
    return ::FillRgn(m_hDC, static_cast<HRGN>(pRgn->m_hObject), static_cast<HBRUSH>(pBrush->m_hObject));
}

BOOL CDC::FrameRgn(CRgn* pRgn, CBrush* pBrush, int nWidth, int nHeight) {
    if (!pRgn || !pBrush)
        return FALSE;
    return ::FrameRgn(m_hDC, static_cast<HRGN>(pRgn->m_hObject), static_cast<HBRUSH>(pBrush->m_hObject),
                      nWidth, nHeight);
}

BOOL CDC::TextOut(int x, int y, LPCTSTR s, int n) {
    BOOL ok = ::TextOut(m_hDC, x, y, s, n);
    if (m_hAttribDC && m_hDC != m_hAttribDC && (::GetTextAlign(m_hDC) & TA_UPDATECP)) {
        POINT p{0, 0};
        if (::GetCurrentPositionEx(m_hDC, &p))
            ::MoveToEx(m_hAttribDC, p.x, p.y, nullptr);
    }
    return ok;
}

BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCTSTR s, UINT n, LPINT lpDx) {
    return ::ExtTextOut(m_hDC, x, y, nOptions, lpRect, s, n, lpDx);
}

CSize CDC::TabbedTextOut(int x, int y, LPCTSTR s, int n, int nTabs, LPINT tabs, int origin) {
    LONG r = ::TabbedTextOut(m_hDC, x, y, s, n, nTabs, tabs, origin);
    return CSize(LOWORD(static_cast<DWORD>(r)), HIWORD(static_cast<DWORD>(r)));
}

int CDC::DrawText(LPCTSTR s, int n, LPRECT lpRect, UINT nFormat) {
    return ::DrawText(m_hDC, s, n, lpRect, nFormat);
}

CSize CDC::GetTextExtent(LPCTSTR s, int n) const {
    SIZE size{0, 0};
    ::GetTextExtentPoint32(m_hAttribDC, s, n, &size);
    return size;
}

CSize CDC::GetOutputTextExtent(LPCTSTR s, int n) const {
    SIZE size{0, 0};
    ::GetTextExtentPoint32(m_hDC, s, n, &size);
    return size;
}

CSize CDC::GetTabbedTextExtent(LPCTSTR s, int n, int nTabs, LPINT tabs) const {
    DWORD r = ::GetTabbedTextExtent(m_hAttribDC, s, n, nTabs, tabs);
    return CSize(LOWORD(r), HIWORD(r));
}

int CDC::GetTextFace(CString& rString) const {
    char buf[LF_FACESIZE + 1] = {};
    int n = ::GetTextFace(m_hAttribDC, sizeof buf, buf);
    rString = buf;
    return n;
}

int CDC::StartDoc(LPCTSTR lpszDocName) {
    DOCINFO di{};
    di.cbSize = sizeof di;
    di.lpszDocName = lpszDocName;
    return ::StartDoc(m_hDC, &di);
}

// ---------------------------------------------------------------------------------------------------------------
// Window DCs

CPaintDC::CPaintDC(CWnd* pWnd) : m_pTarget(platform::ResolveDrawTarget(pWnd)) {
    if (!m_pTarget)
        return;
    m_hWnd = m_pTarget->GetWindowHandle();
    Attach(platform::BeginPaintOn(m_pTarget, &m_ps));
}

CPaintDC::CPaintDC(platform::IDrawTarget& target) : m_pTarget(&target) {
    m_hWnd = target.GetWindowHandle();
    Attach(platform::BeginPaintOn(&target, &m_ps));
}

CPaintDC::~CPaintDC() {
    if (m_pTarget) {
        Detach();
        platform::EndPaintOn(m_pTarget, &m_ps);
    }
}

CClientDC::CClientDC(CWnd* pWnd) {
    if (!pWnd) {
        Attach(::CreateDC("DISPLAY", nullptr, nullptr, nullptr));
        return;
    }
    m_pTarget = platform::ResolveDrawTarget(pWnd);
    if (m_pTarget) {
        m_hWnd = m_pTarget->GetWindowHandle();
        Attach(platform::GetTargetDC(m_pTarget));
    }
}

CClientDC::CClientDC(platform::IDrawTarget& target) : m_pTarget(&target) {
    m_hWnd = target.GetWindowHandle();
    Attach(platform::GetTargetDC(&target));
}

CClientDC::~CClientDC() {
    if (m_pTarget)
        platform::ReleaseTargetDC(m_pTarget, Detach());
}

CWindowDC::CWindowDC(CWnd* pWnd) {
    if (!pWnd) {
        Attach(::CreateDC("DISPLAY", nullptr, nullptr, nullptr));
        return;
    }
    m_pTarget = platform::ResolveDrawTarget(pWnd);
    if (m_pTarget) {
        m_hWnd = m_pTarget->GetWindowHandle();
        Attach(platform::GetTargetWindowDC(m_pTarget));
    }
}

CWindowDC::CWindowDC(platform::IDrawTarget& target) : m_pTarget(&target) {
    m_hWnd = target.GetWindowHandle();
    Attach(platform::GetTargetWindowDC(&target));
}

CWindowDC::~CWindowDC() {
    if (m_pTarget)
        platform::ReleaseTargetDC(m_pTarget, Detach());
}
