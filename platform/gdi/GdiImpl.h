// Internals of the gdi module: the objects behind the handles, the handle table, the device context with its
// state, and the call recorder. Handles are numbers from a counter, never addresses, so a stale handle finds
// nothing instead of a new object. A DC holds shared references to what is selected into it, so deleting a
// selected object leaves the DC drawing with it until something else is selected.
#pragma once

#include "platform/gdi/DcObserver.h"
#include "platform/gdi/DrawTarget.h"
#include "platform/gdi/FontEngine.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/PixelRegion.h"
#include "platform/gdi/Raster.h"
#include "platform/gdi/Surface.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace platform {
struct PrintJob;
}
namespace platform::gdi {
struct DeviceCaps;
}
namespace platform {
// The page being drawn of a print job (none between pages), and the job's device capabilities. A page whose
// picture no one has asked for is not drawn: PrintJobPage answers null and PrintJobDeferredPage the page that
// keeps the drawing calls; PrintJobPageShared draws it then (what reads the pixels calls it).
Surface* PrintJobPage(PrintJob& job);
raster::DeferredSurface* PrintJobDeferredPage(PrintJob& job);
std::shared_ptr<Surface> PrintJobPageShared(PrintJob& job);
gdi::DeviceCaps PrintJobCaps(const PrintJob& job);
// Ends a job whose DC is deleted before EndDoc: nothing is written.
void PrintJobDropped(PrintJob& job);
} // namespace platform

namespace platform::gdi {

enum class Kind { Pen, Brush, Font, Bitmap, Region, Palette, DC, Icon };

struct Object {
    explicit Object(Kind k) : kind(k) {}
    // A copy is a new object, in no table yet.
    Object(const Object& o) : kind(o.kind), stock(o.stock), handle(o.handle) {}
    Object& operator=(const Object& o) {
        kind = o.kind;
        stock = o.stock;
        handle = o.handle;
        return *this;
    }
    virtual ~Object() = default;
    Kind kind;
    bool stock = false;
    void* handle = nullptr;
    // The handle the object is in the table under, 0 while it is in none (written under the table's lock). A
    // thread's lookup cache serves a handle only while its object still answers to it, so a deleted handle
    // finds nothing, even when its object was added again under a new one (section "Handle table" in
    // GdiObjects.cpp).
    std::atomic<std::uintptr_t> tableHandle{0};
};

struct PenObj : Object {
    PenObj() : Object(Kind::Pen) {}
    int style = PS_SOLID; // PS_* without the type, cap and join bits
    int width = 0;        // logical units; 0 and 1 are cosmetic one-pixel pens
    COLORREF color = 0;
    DWORD fullStyle = 0;
    bool dcPen = false; // DC_PEN: colour from the DC
};

struct BrushObj : Object {
    BrushObj() : Object(Kind::Brush) {}
    UINT style = BS_SOLID;
    COLORREF color = 0;
    int hatch = 0;
    std::shared_ptr<const Surface> pattern;
    bool patternMono = false;
    HBITMAP patternBitmap = nullptr;
    bool dcBrush = false; // DC_BRUSH: colour from the DC
};

struct FontObj : Object {
    FontObj() : Object(Kind::Font) {}
    LOGFONT lf{};
};

struct BitmapObj : Object {
    BitmapObj() : Object(Kind::Bitmap) {}
    std::shared_ptr<Surface> surface;
    int bitsPixel = 32;
    bool mono = false;
    SIZE dimension{0, 0};
    bool dibSection = false;
    BITMAPINFOHEADER dibHeader{};
    int selectedIn = 0; // memory DCs that have it selected
    // A resource bitmap handed out by platform::SharedResourceBitmap: read only (a DC it is selected into
    // draws nothing on it, SetDIBits and SetBitmapBits change nothing, DeleteObject leaves it), so the scaled
    // pictures StretchBlt makes of it stay right and are kept (ScaledPicture in Blit.cpp).
    bool shared = false;
    struct Scaled {
        long long x, y, w, h; // source rectangle in surface pixels
        long long dw, dh;     // destination size in device pixels
        int stretchMode;
        std::shared_ptr<const Surface> picture;
    };
    std::mutex scaledMutex;
    std::vector<Scaled> scaled;
};

struct RegionObj : Object {
    RegionObj() : Object(Kind::Region) {}
    PixelRegion region;
};

struct PaletteObj : Object {
    PaletteObj() : Object(Kind::Palette) {}
    std::vector<PALETTEENTRY> entries;
};

struct IconObj : Object {
    IconObj() : Object(Kind::Icon) {}
    std::shared_ptr<Surface> color; // may be empty (mask-only icon)
    std::shared_ptr<Surface> mask;  // white = transparent; may be empty (opaque)
    bool isIcon = true;
    POINT hotspot{0, 0};
};

enum class DcType { Memory, Window, Printer, Info };

struct DcState {
    std::shared_ptr<PenObj> pen;
    std::shared_ptr<BrushObj> brush;
    std::shared_ptr<FontObj> font;
    std::shared_ptr<PaletteObj> palette;
    std::shared_ptr<BitmapObj> bitmap; // memory DCs
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int polyFillMode = ALTERNATE;
    int stretchMode = BLACKONWHITE;
    UINT textAlign = TA_LEFT | TA_TOP | TA_NOUPDATECP;
    int charExtra = 0;
    int arcDirection = AD_COUNTERCLOCKWISE;
    int mapMode = MM_TEXT;
    POINT windowOrg{0, 0};
    SIZE windowExt{1, 1};
    POINT viewportOrg{0, 0};
    SIZE viewportExt{1, 1};
    POINT current{0, 0};
    POINT brushOrg{0, 0};
    COLORREF dcBrushColor = RGB(255, 255, 255);
    COLORREF dcPenColor = RGB(0, 0, 0);
    std::optional<PixelRegion> clip; // device coordinates
};

struct DeviceCaps {
    int horzRes = 1024;
    int vertRes = 768;
    int dpiX = 96;
    int dpiY = 96;
    int physWidth = 1024;
    int physHeight = 768;
    int offsetX = 0;
    int offsetY = 0;
    int technology = DT_RASDISPLAY;
};

struct DcObj : Object {
    DcObj() : Object(Kind::DC) {}
    ~DcObj() override;
    DcType type = DcType::Memory;
    DcState st;
    std::vector<DcState> saved;
    // Window DCs: the surface and where device (0, 0) and the drawable area lie on it. Printer DCs: the page.
    std::shared_ptr<Surface> surface;
    POINT origin{0, 0};
    std::optional<PixelRegion> baseClip; // surface coordinates; none = the whole surface
    IDrawTarget* target = nullptr;
    std::shared_ptr<PrintJob> job;
    std::optional<DeviceCaps> modelCaps; // a memory DC made compatible with a printer answers for the printer
    IDcObserver* observer = nullptr;

    // Current drawing surface: the selected bitmap's for a memory DC; null for a printed page not drawn yet.
    Surface* Target() const;
    // The surface for reading its pixels (a blit's source, GetPixel): a printed page not drawn yet is drawn
    // now.
    Surface* Pixels();
    DeviceCaps Caps() const;

    // The canvas with origin and the effective clip, rebuilt when the clip or surface changed.
    const raster::Canvas& Canvas();
    void Invalidate() { m_canvasValid = false; }

    // Coordinates.
    // Device coordinates of a logical point. The 64-bit form takes sums such as x + width exactly and keeps
    // its result within +-2^62; the int forms saturate to the int range.
    struct Point64 {
        long long x;
        long long y;
    };
    Point64 ToDevice64(long long x, long long y) const;
    POINT ToDevice(long long x, long long y) const;
    POINT ToLogical(long long x, long long y) const;
    RECT ToDeviceRect(long long l, long long t, long long r, long long b) const; // normalised
    double ScaleX() const { return double(st.viewportExt.cx) / st.windowExt.cx; }
    double ScaleY() const { return double(st.viewportExt.cy) / st.windowExt.cy; }
    int DeviceWidth(int logical) const; // a pen width or x length, at least 1
    int DeviceLengthX(int logical) const;
    int DeviceLengthY(int logical) const;

    // Inks from the selected objects; kind None when nothing is to be drawn.
    raster::Ink PenInk() const;
    raster::Ink BrushInk(const BrushObj* brush) const;
    raster::Ink BrushInk() const { return BrushInk(st.brush.get()); }
    bool PenVisible() const { return st.pen && st.pen->style != PS_NULL; }
    bool BrushVisible() const { return st.brush && st.brush->style != BS_NULL; }
    // The realised font for the current mapping.
    std::shared_ptr<text::RealizedFont> Font();
    // The attributes an observer sees.
    DcAttributes Attributes() const;

private:
    raster::Canvas m_canvas;
    bool m_canvasValid = false;
    std::shared_ptr<text::RealizedFont> m_font;
    std::shared_ptr<FontObj> m_fontPin;
    double m_fontScale = 0;
};

// Handle table
// -------------------------------------------------------------------------------------------------
void* AddObject(std::shared_ptr<Object> obj);
std::shared_ptr<Object> FindObject(const void* handle);
void RemoveObject(const void* handle);
template <class T> std::shared_ptr<T> Find(const void* h, Kind k) {
    std::shared_ptr<Object> o = FindObject(h);
    if (!o || o->kind != k)
        return nullptr;
    return std::static_pointer_cast<T>(std::move(o));
}
inline std::shared_ptr<DcObj> FindDC(HDC h) {
    return Find<DcObj>(h, Kind::DC);
}
inline std::shared_ptr<PenObj> FindPen(const void* h) {
    return Find<PenObj>(h, Kind::Pen);
}
inline std::shared_ptr<BrushObj> FindBrush(const void* h) {
    return Find<BrushObj>(h, Kind::Brush);
}
inline std::shared_ptr<FontObj> FindFont(const void* h) {
    return Find<FontObj>(h, Kind::Font);
}
inline std::shared_ptr<BitmapObj> FindBitmap(const void* h) {
    return Find<BitmapObj>(h, Kind::Bitmap);
}
inline std::shared_ptr<RegionObj> FindRegion(const void* h) {
    return Find<RegionObj>(h, Kind::Region);
}
inline std::shared_ptr<PaletteObj> FindPalette(const void* h) {
    return Find<PaletteObj>(h, Kind::Palette);
}
inline std::shared_ptr<IconObj> FindIcon(const void* h) {
    return Find<IconObj>(h, Kind::Icon);
}

// Stock objects (made on first use).
std::shared_ptr<Object> Stock(int index);
// A new DC of the given type with the default state.
std::shared_ptr<DcObj> NewDC(DcType type);
// A new 1x1 bitmap (what a memory DC starts with).
std::shared_ptr<BitmapObj> NewBitmap(int width, int height, bool mono = false);
// A memory DC lets go of its bitmap (a bitmap deleted while selected goes now).
void ReleaseSelectedBitmap(const std::shared_ptr<BitmapObj>& bmp);
// A bitmap made from a DIB: header, colour table (right after the header) and bits; empty on bad input.
std::shared_ptr<Surface> SurfaceFromDib(const BITMAPINFO* info, const void* bits, std::size_t bitsSize,
                                        std::string* why = nullptr);

// A bitmap object from a packed DIB (header, colour table, bits) of the given size; a 1-bit black-and-white
// DIB gives a monochrome bitmap. Null on a malformed DIB, with the reason in *why.
std::shared_ptr<BitmapObj> BitmapFromPackedDib(const void* data, std::size_t size,
                                               std::string* why = nullptr);

// Recording
// ----------------------------------------------------------------------------------------------------
std::string FormatArg(int v);
std::string FormatArg(unsigned v);
std::string FormatArg(long v);
std::string FormatArg(unsigned long v);
std::string FormatArg(double v);
std::string FormatArg(const RECT* r);
std::string FormatArg(const POINT& p);
std::string FormatArg(const void* handle);
std::string FormatText(const char* text, int count);
std::string FormatColor(COLORREF c);
// A short description of an object for recordings ("pen(0,1,#000000)", "bitmap(48x48)").
std::string DescribeObject(const Object& o);
// The MFC wrappers forget temporary objects made for a handle that is being deleted.
void ForgetTemporaryWrappers(const void* handle);

inline void Collect(std::vector<std::string>&) {}
template <class A, class... R> void Collect(std::vector<std::string>& out, const A& a, const R&... rest) {
    if constexpr (std::is_same_v<A, std::string>)
        out.push_back(a);
    else if constexpr (std::is_enum_v<A>)
        out.push_back(FormatArg(static_cast<int>(a)));
    else if constexpr (std::is_pointer_v<A> && !std::is_same_v<A, const RECT*> && !std::is_same_v<A, RECT*>)
        out.push_back(FormatArg(static_cast<const void*>(a)));
    else if constexpr (std::is_same_v<A, RECT*>)
        out.push_back(FormatArg(static_cast<const RECT*>(a)));
    else
        out.push_back(FormatArg(a));
    Collect(out, rest...);
}

template <class... A> void Record(DcObj& dc, const char* name, const A&... args) {
    if (!dc.observer)
        return;
    DcCall call;
    call.name = name;
    Collect(call.args, args...);
    call.attributes = dc.Attributes();
    dc.observer->OnDcCall(call);
}

// Records a call when the DC has an observer; the arguments are formatted only then.
#define QUARN_RECORD(dc, ...)                                                                                \
    do {                                                                                                     \
        if ((dc).observer)                                                                                   \
            ::platform::gdi::Record((dc), __VA_ARGS__);                                                      \
    } while (0)

// Shared pieces of the drawing calls ------------------------------------------------------------------------
// Fills a device-space rectangle with a brush through the DC's clip.
void FillDeviceRect(DcObj& dc, const RECT& deviceRect, const raster::Ink& ink);
// CDC::FillSolidRect and CDC::Draw3dRect: solid fills that leave the colour as the background colour.
void FillSolidRectOn(HDC hdc, const RECT& rect, COLORREF color, bool record);
void Draw3dRectOn(HDC hdc, int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
// Window DC creation for the draw targets.
std::shared_ptr<DcObj> MakeWindowDC(IDrawTarget* target, bool clientOnly, const PixelRegion* updateClient);

} // namespace platform::gdi
