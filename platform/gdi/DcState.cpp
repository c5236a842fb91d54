// Device contexts: creation and deletion, selection, attributes, coordinates (mapping modes, origins and
// extents), clipping, SaveDC/RestoreDC, device capabilities, and the call recorder's formatting.
#include "platform/gdi/GdiApi.h"
#include "platform/gdi/GdiImpl.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Printer.h"
#include "platform/gdi/RepaintSupport.h"
#include "platform/gdi/Screen.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace platform::gdi {

DcObj::~DcObj() = default;

// Picks the surface that drawing lands on from the DC type: the selected bitmap of a memory DC,
// the DC's own surface for a window DC, and the job's current page for a printer. An info DC, a
// memory DC without a bitmap and a printer DC without a job give null.
Surface* DcObj::Target() const {
    switch (type) {
        case DcType::Memory:
            return st.bitmap ? st.bitmap->surface.get() : nullptr;
        case DcType::Window:
            return surface.get();
        case DcType::Printer:
            return job ? PrintJobPage(*job) : nullptr;
        case DcType::Info:
            return nullptr;
    }
    // Reached only if type holds a value outside the four handled enumerators.
    return nullptr;
}

// Differs from Target only for a printer DC with a job, where the page comes from
// PrintJobPageShared instead of PrintJobPage. Canvas notices through the deferred page's Made()
// when a page has been produced after its canvas was built.
Surface* DcObj::Pixels() {
    if (type == DcType::Printer && job)
        return PrintJobPageShared(*job).get();
    return Target();
}

// Order of sources: the print job's caps, then caps copied from a model DC at creation
// (CreateCompatibleDC, CreateDirectPaintDC), then live screen metrics. In the screen case the
// physical size equals the resolution, one dpi value serves both axes, and the physical offsets
// keep their defaults.
DeviceCaps DcObj::Caps() const {
    if (type == DcType::Printer && job)
        return PrintJobCaps(*job);
    if (modelCaps)
        return *modelCaps;
    ScreenMetrics m = GetScreenMetrics();
    DeviceCaps c;
    c.horzRes = c.physWidth = m.width;
    c.vertRes = c.physHeight = m.height;
    c.dpiX = c.dpiY = m.dpi;
    c.technology = DT_RASDISPLAY;
    return c;
}

// Returns a cached canvas and rebuilds it only when m_canvasValid is false. Calls that change what
// the canvas depends on (the selected bitmap, the clip, RestoreDC, the device origin) call
// Invalidate afterwards. The rebuilt clip is in surface pixels: the base clip, or the whole
// surface when there is none, intersected with the DC's own clip shifted by the device origin.
const raster::Canvas& DcObj::Canvas() {
    // A printed page drawn since the canvas was made (its pixels were read): drawn on directly from now on.
    if (m_canvasValid && m_canvas.deferred && m_canvas.deferred->Made())
        m_canvasValid = false;
    if (!m_canvasValid) {
        // A shared resource bitmap is only ever a source: drawing into it does nothing.
        Surface* s = type == DcType::Memory && st.bitmap && st.bitmap->shared ? nullptr : Target();
        // When a printer DC has no surface to draw on directly, drawing goes to the job's deferred
        // page instead.
        raster::DeferredSurface* deferred =
            !s && type == DcType::Printer && job ? PrintJobDeferredPage(*job) : nullptr;
        m_canvas.surface = s;
        m_canvas.deferred = deferred;
        m_canvas.ox = origin.x;
        m_canvas.oy = origin.y;
        // With neither a surface nor a deferred page both sizes are 0. Unless there is a base
        // clip, the default clip is then empty and nothing is drawn.
        const int w = s ? s->Width() : deferred ? deferred->Width() : 0;
        const int h = s ? s->Height() : deferred ? deferred->Height() : 0;
        // baseClip is already in surface pixels, so unlike st.clip it is not offset.
        PixelRegion clip = baseClip ? *baseClip : PixelRegion::FromRect(0, 0, w, h);
        if (st.clip) {
            // st.clip is kept in device coordinates. Shifting it by the origin moves it into
            // surface pixels: with origin (100,50), a clip of (0,0,10,10) becomes (100,50,110,60).
            PixelRegion c = *st.clip;
            c.Offset(origin.x, origin.y);
            clip = clip.Intersect(c);
        }
        m_canvas.SetClip(clip);
        m_canvasValid = true;
    }
    return m_canvas;
}

namespace {
// Bound for all 64-bit mapped coordinates: results from the 128-bit arithmetic are saturated to
// plus or minus 2^62 rather than wrapping.
constexpr long long kFar64 = 1LL << 62;

long long Clamp64(__int128 v) {
    return v < -kFar64 ? -kFar64 : v > kFar64 ? kFar64 : static_cast<long long>(v);
}

// (v - from) * num / den + to, rounded half away from zero; within +-2^62.
long long Map(long long v, long long from, long long num, long long den, long long to) {
    if (den == 0)
        return to;
    const __int128 p = static_cast<__int128>(v - from) * num;
    __int128 q = p / den, r = p % den;
    if (2 * (r < 0 ? -r : r) >= (den < 0 ? -den : den))
        q += ((p < 0) != (den < 0)) ? -1 : 1;
    return Clamp64(q + to);
}

// Uses the magnitude of the scale, so a flipped axis (a negative viewport extent) does not flip a
// length's sign. Logical 10 at scale -0.5 gives 5.
int DeviceLength(int logical, double scale) {
    return raster::ClampToInt(std::round(logical * std::abs(scale)), INT_MIN, INT_MAX);
}
} // namespace

// In MM_TEXT the extents are 1:1, so the mapping is a pure translation and skips the division. In
// the other modes each axis goes through Map. Example in MM_LOMETRIC at 96 dpi: the window extent
// is 254 and the viewport extent (96,-96), so logical y=254 maps to device y=-96, with y growing
// upwards.
DcObj::Point64 DcObj::ToDevice64(long long x, long long y) const {
    if (st.mapMode == MM_TEXT)
        return {Clamp64(static_cast<__int128>(x) - st.windowOrg.x + st.viewportOrg.x),
                Clamp64(static_cast<__int128>(y) - st.windowOrg.y + st.viewportOrg.y)};
    return {Map(x, st.windowOrg.x, st.viewportExt.cx, st.windowExt.cx, st.viewportOrg.x),
            Map(y, st.windowOrg.y, st.viewportExt.cy, st.windowExt.cy, st.viewportOrg.y)};
}

POINT DcObj::ToDevice(long long x, long long y) const {
    const Point64 p = ToDevice64(x, y);
    return {raster::SaturateInt(p.x), raster::SaturateInt(p.y)};
}

// The inverse of ToDevice64, with the roles of viewport and window swapped in Map. Both directions
// round, so a round trip can differ by one unit in scaled modes.
POINT DcObj::ToLogical(long long x, long long y) const {
    if (st.mapMode == MM_TEXT)
        return {raster::SaturateInt(x - st.viewportOrg.x + st.windowOrg.x),
                raster::SaturateInt(y - st.viewportOrg.y + st.windowOrg.y)};
    return {
        raster::SaturateInt(Map(x, st.viewportOrg.x, st.windowExt.cx, st.viewportExt.cx, st.windowOrg.x)),
        raster::SaturateInt(Map(y, st.viewportOrg.y, st.windowExt.cy, st.viewportExt.cy, st.windowOrg.y))};
}

// Normalises the corners after mapping, because a negative viewport extent (every metric mode)
// puts the logical top below the logical bottom.
RECT DcObj::ToDeviceRect(long long l, long long t, long long r, long long b) const {
    POINT a = ToDevice(l, t), e = ToDevice(r, b);
    return {std::min(a.x, e.x), std::min(a.y, e.y), std::max(a.x, e.x), std::max(a.y, e.y)};
}

// MM_TEXT lengths pass through unchanged; other modes multiply by ScaleX() and round.
int DcObj::DeviceLengthX(int logical) const {
    if (st.mapMode == MM_TEXT)
        return logical;
    return DeviceLength(logical, ScaleX());
}

int DcObj::DeviceLengthY(int logical) const {
    if (st.mapMode == MM_TEXT)
        return logical;
    return DeviceLength(logical, ScaleY());
}

// Never less than 1, so a pen width of 0, or one that scales to 0, still draws one device pixel
// wide.
int DcObj::DeviceWidth(int logical) const {
    return std::max(1, DeviceLengthX(logical));
}

// A DC pen (dcPen) takes its colour from the value set by SetDCPenColor, not from the pen object.
raster::Ink DcObj::PenInk() const {
    raster::Ink ink;
    if (!PenVisible()) {
        ink.kind = raster::Ink::Kind::None;
        return ink;
    }
    ink.kind = raster::Ink::Kind::Solid;
    ink.color = PixelFromColor(st.pen->dcPen ? st.dcPenColor : st.pen->color);
    ink.rop2 = st.rop2;
    return ink;
}

// The raster op and brush origin are filled in before the null check, so even a None ink carries
// them. A hatch paints its background only in OPAQUE mode. Pattern brushes also receive the text
// colour as monoText, alongside the background colour from st.bkColor. Styles not listed draw
// solid.
raster::Ink DcObj::BrushInk(const BrushObj* brush) const {
    raster::Ink ink;
    ink.rop2 = st.rop2;
    ink.originX = st.brushOrg.x;
    ink.originY = st.brushOrg.y;
    if (!brush || brush->style == BS_NULL) {
        ink.kind = raster::Ink::Kind::None;
        return ink;
    }
    ink.color = PixelFromColor(brush->dcBrush ? st.dcBrushColor : brush->color);
    ink.background = PixelFromColor(st.bkColor);
    switch (brush->style) {
        case BS_HATCHED:
            ink.kind = raster::Ink::Kind::Hatch;
            ink.hatch = brush->hatch;
            ink.opaqueBackground = st.bkMode == OPAQUE;
            break;
        case BS_PATTERN:
        case BS_DIBPATTERN:
        case BS_DIBPATTERNPT:
            ink.kind = raster::Ink::Kind::Pattern;
            ink.pattern = brush->pattern;
            ink.patternMono = brush->patternMono;
            ink.monoText = PixelFromColor(st.textColor);
            break;
        default:
            ink.kind = raster::Ink::Kind::Solid;
            break;
    }
    return ink;
}

// With no font selected, the stock system font is stored into the state and used from then on.
std::shared_ptr<text::RealizedFont> DcObj::Font() {
    if (!st.font)
        st.font = std::static_pointer_cast<FontObj>(Stock(SYSTEM_FONT));
    // The realised font is kept while the same font object stays selected at the same scale.
    const double scale = ScaleY() * 1000 + ScaleX();
    if (!m_font || m_fontPin != st.font || m_fontScale != scale) {
        m_font = text::Realize(st.font->lf, ScaleY(), ScaleX(), Caps().dpiY);
        m_fontPin = st.font;
        m_fontScale = scale;
    }
    return m_font;
}

// Snapshot sent to observers with each recorded call. DC pens and brushes report the colours
// currently set on the DC. The face name is read only up to LF_FACESIZE, since lfFaceName need not
// end in a terminator.
DcAttributes DcObj::Attributes() const {
    DcAttributes a;
    if (st.pen) {
        a.penStyle = st.pen->style;
        a.penWidth = st.pen->width;
        a.penColor = st.pen->dcPen ? st.dcPenColor : st.pen->color;
    }
    if (st.brush) {
        a.brushStyle = st.brush->style;
        a.brushColor = st.brush->dcBrush ? st.dcBrushColor : st.brush->color;
        a.brushHatch = st.brush->hatch;
    }
    if (st.font) {
        a.fontFace.assign(st.font->lf.lfFaceName, strnlen(st.font->lf.lfFaceName, LF_FACESIZE));
        a.fontHeight = st.font->lf.lfHeight;
        a.fontWidth = st.font->lf.lfWidth;
        a.fontWeight = st.font->lf.lfWeight;
    }
    a.textColor = st.textColor;
    a.bkColor = st.bkColor;
    a.bkMode = st.bkMode;
    a.rop2 = st.rop2;
    a.mapMode = st.mapMode;
    return a;
}

// Every new DC starts with the stock black pen, white brush, system font and default palette. A
// memory DC also starts with stock object 9 as its bitmap.
std::shared_ptr<DcObj> NewDC(DcType type) {
    auto dc = std::make_shared<DcObj>();
    dc->type = type;
    dc->st.pen = std::static_pointer_cast<PenObj>(Stock(BLACK_PEN));
    dc->st.brush = std::static_pointer_cast<BrushObj>(Stock(WHITE_BRUSH));
    dc->st.font = std::static_pointer_cast<FontObj>(Stock(SYSTEM_FONT));
    dc->st.palette = std::static_pointer_cast<PaletteObj>(Stock(DEFAULT_PALETTE));
    if (type == DcType::Memory)
        dc->st.bitmap = std::static_pointer_cast<BitmapObj>(Stock(9));
    return dc;
}

// ---------------------------------------------------------------------------------------------------------------
// Recording

std::string FormatArg(int v) {
    return std::to_string(v);
}
std::string FormatArg(unsigned v) {
    return std::to_string(v);
}
std::string FormatArg(long v) {
    return std::to_string(v);
}
std::string FormatArg(unsigned long v) {
    return std::to_string(v);
}
// %g keeps six significant digits, so 0.1234567 is recorded as 0.123457.
std::string FormatArg(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}
// A rectangle is recorded as "(left,top,right,bottom)"; a null pointer is recorded as NULL.
std::string FormatArg(const RECT* r) {
    if (!r)
        return "NULL";
    return "(" + std::to_string(r->left) + "," + std::to_string(r->top) + "," + std::to_string(r->right) +
           "," + std::to_string(r->bottom) + ")";
}
std::string FormatArg(const POINT& p) {
    return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
}
// Only whether a handle is null is recorded, so the recorded text never depends on handle values.
std::string FormatArg(const void* handle) {
    return handle ? "handle" : "NULL";
}
// Lowercase "#rrggbb"; RGB(255,0,16) becomes "#ff0010". Any flag byte above the colour is ignored.
std::string FormatColor(COLORREF c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
    return buf;
}
// A negative count means the text ends at its NUL. The text is converted to UTF-8 first and then
// escaped, so a"b followed by a newline is recorded as "a\"b\n" inside quotes.
std::string FormatText(const char* s, int count) {
    if (!s)
        return "NULL";
    std::size_t n = count < 0 ? std::strlen(s) : static_cast<std::size_t>(count);
    std::string utf8 = text::ToUtf8(s, n);
    std::string out = "\"";
    for (char ch : utf8) {
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (ch == '\n') {
            out += "\\n";
        } else if (ch == '\r') {
            out += "\\r";
        } else if (ch == '\t') {
            out += "\\t";
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

// Text form of an object for the SelectObject record. Brush styles other than null, hatched and
// BS_PATTERN, including the DIB patterns, fall through to the plain colour form.
std::string DescribeObject(const Object& o) {
    switch (o.kind) {
        case Kind::Pen: {
            const auto& p = static_cast<const PenObj&>(o);
            return "pen(" + std::to_string(p.style) + "," + std::to_string(p.width) + "," +
                   FormatColor(p.color) + ")";
        }
        case Kind::Brush: {
            const auto& b = static_cast<const BrushObj&>(o);
            if (b.style == BS_NULL)
                return "brush(null)";
            if (b.style == BS_HATCHED)
                return "brush(hatch " + std::to_string(b.hatch) + "," + FormatColor(b.color) + ")";
            if (b.style == BS_PATTERN)
                return "brush(pattern)";
            return "brush(" + FormatColor(b.color) + ")";
        }
        case Kind::Font: {
            const auto& f = static_cast<const FontObj&>(o);
            return "font(" +
                   FormatText(f.lf.lfFaceName, static_cast<int>(strnlen(f.lf.lfFaceName, LF_FACESIZE))) +
                   "," + std::to_string(f.lf.lfHeight) + "," + std::to_string(f.lf.lfWidth) + "," +
                   std::to_string(f.lf.lfWeight) + ")";
        }
        case Kind::Bitmap: {
            const auto& b = static_cast<const BitmapObj&>(o);
            return "bitmap(" + std::to_string(b.surface->Width()) + "x" +
                   std::to_string(b.surface->Height()) + ")";
        }
        case Kind::Region:
            return "region";
        case Kind::Palette:
            return "palette";
        case Kind::DC:
            return "dc";
        case Kind::Icon:
            return "icon";
    }
    return "object";
}

} // namespace platform::gdi

using namespace platform;
using namespace platform::gdi;

namespace platform {
// Unknown handles fail. Only the raw pointer is stored: the DC does not own the observer.
bool SetDcObserver(HDC hdc, IDcObserver* observer) {
    auto dc = FindDC(hdc);
    if (!dc)
        return false;
    dc->observer = observer;
    return true;
}

IDcObserver* GetDcObserver(HDC hdc) {
    auto dc = FindDC(hdc);
    return dc ? dc->observer : nullptr;
}

// Follows the same choice as DcObj::Target but hands out shared ownership of the surface. area
// receives the base clip's bounds, or the whole surface when there is no base clip. area is left
// untouched when the result is null.
std::shared_ptr<Surface> GetDcSurface(HDC hdc, RECT* area) {
    auto dc = FindDC(hdc);
    if (!dc)
        return nullptr;
    std::shared_ptr<Surface> s;
    switch (dc->type) {
        case DcType::Memory:
            s = dc->st.bitmap ? dc->st.bitmap->surface : nullptr;
            break;
        case DcType::Window:
            s = dc->surface;
            break;
        case DcType::Printer:
            if (dc->job)
                s = PrintJobPageShared(*dc->job);
            break;
        case DcType::Info:
            break;
    }
    if (s && area) {
        *area = dc->baseClip ? dc->baseClip->Bounds() : RECT{0, 0, s->Width(), s->Height()};
    }
    return s;
}
} // namespace platform

// ---------------------------------------------------------------------------------------------------------------
// Creation and deletion

HDC CreateCompatibleDC(HDC hdc) {
    // A null hdc is allowed and models the screen, but a non-null unknown handle fails. Caps are
    // copied only from a printer DC, or from a DC that already carries copied caps. A memory DC
    // made from a printer DC therefore reports printer caps, and so does any DC made from it.
    // Screen-modelled DCs keep following live screen metrics.
    std::shared_ptr<DcObj> model;
    if (hdc) {
        model = FindDC(hdc);
        if (!model)
            return nullptr;
    }
    auto dc = NewDC(DcType::Memory);
    if (model && (model->type == DcType::Printer || model->modelCaps))
        dc->modelCaps = model->Caps();
    return static_cast<HDC>(AddObject(dc));
}

// Only the current bitmap of a memory DC is counted as selected, so only it is released. Saved
// states just drop their references. A job attached to the DC is reported dropped before the
// handle is removed.
BOOL DeleteDC(HDC hdc) {
    auto dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    QUARN_RECORD(*dc, "DeleteDC");
    if (dc->type == DcType::Memory)
        ReleaseSelectedBitmap(dc->st.bitmap);
    for (DcState& s : dc->saved)
        s.bitmap.reset();
    if (dc->job)
        PrintJobDropped(*dc->job);
    ForgetTemporaryWrappers(hdc);
    RemoveObject(hdc);
    return TRUE;
}

// Stores a copy of the whole state and returns the new depth, 1 after the first save.
int SaveDC(HDC hdc) {
    auto dc = FindDC(hdc);
    if (!dc)
        return 0;
    QUARN_RECORD(*dc, "SaveDC");
    dc->saved.push_back(dc->st);
    return static_cast<int>(dc->saved.size());
}

// Negative numbers count back from the newest save: with 3 saves, -1 selects 3 and -3 selects 1.
// The chosen state and every later one are removed. When a memory DC gets a different bitmap back,
// the current one is released and the restored one counted, keeping selectedIn equal to the number
// of DCs that really hold it.
BOOL RestoreDC(HDC hdc, int nSavedDC) {
    auto dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    QUARN_RECORD(*dc, "RestoreDC", nSavedDC);
    int n = static_cast<int>(dc->saved.size());
    int target = nSavedDC < 0 ? n + nSavedDC + 1 : nSavedDC;
    if (target < 1 || target > n)
        return FALSE;
    DcState restored = dc->saved[static_cast<std::size_t>(target - 1)];
    dc->saved.resize(static_cast<std::size_t>(target - 1));
    if (dc->type == DcType::Memory && restored.bitmap != dc->st.bitmap) {
        ReleaseSelectedBitmap(dc->st.bitmap);
        if (restored.bitmap && !restored.bitmap->stock)
            ++restored.bitmap->selectedIn;
    }
    dc->st = std::move(restored);
    dc->Invalidate();
    return TRUE;
}

// The DC counts as a printer by its caps' technology, not its type, so a memory DC carrying
// printer caps reports printer values. Sizes in millimetres derive from pixels and dpi: 1920
// pixels at 96 dpi gives lround(508.0) = 508.
int GetDeviceCaps(HDC hdc, int index) {
    auto dc = FindDC(hdc);
    if (!dc)
        return 0;
    const DeviceCaps c = dc->Caps();
    const bool printer = c.technology == DT_RASPRINTER;
    switch (index) {
        case DRIVERVERSION:
            return 0x4000;
        case TECHNOLOGY:
            return c.technology;
        case HORZSIZE:
            return static_cast<int>(std::lround(c.horzRes * 25.4 / c.dpiX));
        case VERTSIZE:
            return static_cast<int>(std::lround(c.vertRes * 25.4 / c.dpiY));
        case HORZRES:
            return c.horzRes;
        case VERTRES:
            return c.vertRes;
        case BITSPIXEL:
            return printer ? 24 : 32;
        case PLANES:
            return 1;
        case NUMBRUSHES:
        case NUMPENS:
        case NUMCOLORS:
            return -1;
        case NUMFONTS:
            return 0;
        case CURVECAPS:
            return 0xFF;
        case LINECAPS:
            return 0xFE;
        case POLYGONALCAPS:
            return 0xFF;
        case TEXTCAPS:
            return 0x7800;
        case CLIPCAPS:
            return 1;
        case RASTERCAPS:
            return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB |
                   (printer ? RC_BANDING : 0);
        case ASPECTX:
        case ASPECTY:
            return 36;
        case ASPECTXY:
            return 51;
        case LOGPIXELSX:
            return c.dpiX;
        case LOGPIXELSY:
            return c.dpiY;
        case SIZEPALETTE:
        case NUMRESERVED:
            return 0;
        case COLORRES:
            return 24;
        case PHYSICALWIDTH:
            return printer ? c.physWidth : 0;
        case PHYSICALHEIGHT:
            return printer ? c.physHeight : 0;
        case PHYSICALOFFSETX:
            return printer ? c.offsetX : 0;
        case PHYSICALOFFSETY:
            return printer ? c.offsetY : 0;
        case SCALINGFACTORX:
        case SCALINGFACTORY:
            return 0;
        case VREFRESH:
            return printer ? 0 : 60;
        case DESKTOPHORZRES:
            return printer ? 0 : c.horzRes;
        case DESKTOPVERTRES:
            return printer ? 0 : c.vertRes;
        case BLTALIGNMENT:
            return 0;
        default:
            return 0;
    }
}

// Returns the handle of the object currently selected for the given type; other types give null.
HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
    auto dc = FindDC(hdc);
    if (!dc)
        return nullptr;
    switch (type) {
        case OBJ_PEN:
            return dc->st.pen ? dc->st.pen->handle : nullptr;
        case OBJ_BRUSH:
            return dc->st.brush ? dc->st.brush->handle : nullptr;
        case OBJ_FONT:
            return dc->st.font ? dc->st.font->handle : nullptr;
        case OBJ_PAL:
            return dc->st.palette ? dc->st.palette->handle : nullptr;
        case OBJ_BITMAP:
            return dc->st.bitmap ? dc->st.bitmap->handle : nullptr;
        default:
            return nullptr;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Selection

namespace {
// Goes through Canvas(), so the answer reflects the base clip and the surface bounds as well as
// the DC clip.
int ClipComplexity(DcObj& dc) {
    const PixelRegion& r = dc.Canvas().Clip();
    if (r.IsEmpty())
        return NULLREGION;
    return r.IsRect() ? SIMPLEREGION : COMPLEXREGION;
}

// The device area of the DC: where a missing clip region lets drawing go, in device coordinates.
PixelRegion DeviceArea(DcObj& dc) {
    PixelRegion area;
    if (dc.baseClip) {
        area = *dc.baseClip;
    } else if (Surface* s = dc.Target()) {
        area = PixelRegion::FromRect(0, 0, s->Width(), s->Height());
    } else {
        DeviceCaps c = dc.Caps();
        area = PixelRegion::FromRect(0, 0, c.horzRes, c.vertRes);
        return area;
    }
    area.Offset(-dc.origin.x, -dc.origin.y);
    return area;
}
} // namespace

// The record is made only with an observer attached, so DescribeObject is not computed otherwise.
// Pens, brushes and fonts just swap and return the previous handle. A bitmap is accepted only by a
// memory DC. A region becomes the clip, and its complexity comes back as the handle value.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h) {
    auto dc = FindDC(hdc);
    std::shared_ptr<Object> o = FindObject(h);
    if (!dc || !o)
        return nullptr;
    if (dc->observer)
        QUARN_RECORD(*dc, "SelectObject", DescribeObject(*o));
    switch (o->kind) {
        case Kind::Pen: {
            HGDIOBJ prev = dc->st.pen ? dc->st.pen->handle : nullptr;
            dc->st.pen = std::static_pointer_cast<PenObj>(o);
            return prev;
        }
        case Kind::Brush: {
            HGDIOBJ prev = dc->st.brush ? dc->st.brush->handle : nullptr;
            dc->st.brush = std::static_pointer_cast<BrushObj>(o);
            return prev;
        }
        case Kind::Font: {
            HGDIOBJ prev = dc->st.font ? dc->st.font->handle : nullptr;
            dc->st.font = std::static_pointer_cast<FontObj>(o);
            return prev;
        }
        case Kind::Bitmap: {
            if (dc->type != DcType::Memory)
                return nullptr;
            auto b = std::static_pointer_cast<BitmapObj>(o);
            // Reselecting the current bitmap returns its handle and leaves its selection count
            // alone.
            if (b == dc->st.bitmap)
                return b->handle;
            // A bitmap is selected into one memory DC at a time.
            if (!b->stock && b->selectedIn > 0)
                return nullptr;
            HGDIOBJ prev = dc->st.bitmap ? dc->st.bitmap->handle : nullptr;
            // The old bitmap is released before the new one is stored and counted. Stock bitmaps
            // are never counted, so they can sit in many DCs at once.
            ReleaseSelectedBitmap(dc->st.bitmap);
            dc->st.bitmap = b;
            if (!b->stock)
                ++b->selectedIn;
            dc->Invalidate();
            return prev;
        }
        case Kind::Region: {
            dc->st.clip = std::static_pointer_cast<RegionObj>(o)->region;
            dc->Invalidate();
            return reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(ClipComplexity(*dc)));
        }
        default:
            return nullptr;
    }
}

// The BOOL argument is ignored.
HPALETTE SelectPalette(HDC hdc, HPALETTE hpal, BOOL) {
    auto dc = FindDC(hdc);
    auto p = FindPalette(hpal);
    if (!dc || !p)
        return nullptr;
    QUARN_RECORD(*dc, "SelectPalette");
    HPALETTE prev = dc->st.palette ? static_cast<HPALETTE>(dc->st.palette->handle) : nullptr;
    dc->st.palette = p;
    return prev;
}

// Reports the palette's entry count, or 0 when no palette is selected.
UINT RealizePalette(HDC hdc) {
    auto dc = FindDC(hdc);
    if (!dc)
        return GDI_ERROR;
    QUARN_RECORD(*dc, "RealizePalette");
    return dc->st.palette ? static_cast<UINT>(dc->st.palette->entries.size()) : 0;
}

// Any colour counts as available: only the byte above the RGB value is cleared.
COLORREF GetNearestColor(HDC hdc, COLORREF crColor) {
    if (!FindDC(hdc))
        return CLR_INVALID;
    return crColor & 0x00FFFFFF;
}

// ---------------------------------------------------------------------------------------------------------------
// Attributes

#define QUARN_DC_OR(fail)                                                                                    \
    auto dc = FindDC(hdc);                                                                                   \
    if (!dc)                                                                                                 \
        return fail;

// Colour setters keep only the low 24 bits, so 0x02FF0000 is stored as 0x00FF0000. They return the
// previously stored value.
COLORREF SetTextColor(HDC hdc, COLORREF c) {
    QUARN_DC_OR(CLR_INVALID)
    QUARN_RECORD(*dc, "SetTextColor", FormatColor(c));
    COLORREF prev = dc->st.textColor;
    dc->st.textColor = c & 0x00FFFFFF;
    return prev;
}
COLORREF GetTextColor(HDC hdc) {
    QUARN_DC_OR(CLR_INVALID)
    return dc->st.textColor;
}
COLORREF SetBkColor(HDC hdc, COLORREF c) {
    QUARN_DC_OR(CLR_INVALID)
    QUARN_RECORD(*dc, "SetBkColor", FormatColor(c));
    COLORREF prev = dc->st.bkColor;
    dc->st.bkColor = c & 0x00FFFFFF;
    return prev;
}
COLORREF GetBkColor(HDC hdc) {
    QUARN_DC_OR(CLR_INVALID)
    return dc->st.bkColor;
}
// Invalid modes return 0 before the record is made, so rejected calls never reach an observer; the
// same holds for the other checked setters below.
int SetBkMode(HDC hdc, int mode) {
    QUARN_DC_OR(0)
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    QUARN_RECORD(*dc, "SetBkMode", mode);
    int prev = dc->st.bkMode;
    dc->st.bkMode = mode;
    return prev;
}
int GetBkMode(HDC hdc) {
    QUARN_DC_OR(0)
    return dc->st.bkMode;
}
// Accepts only the range R2_BLACK to R2_WHITE.
int SetROP2(HDC hdc, int mode) {
    QUARN_DC_OR(0)
    if (mode < R2_BLACK || mode > R2_WHITE)
        return 0;
    QUARN_RECORD(*dc, "SetROP2", mode);
    int prev = dc->st.rop2;
    dc->st.rop2 = mode;
    return prev;
}
int GetROP2(HDC hdc) {
    QUARN_DC_OR(0)
    return dc->st.rop2;
}
int SetPolyFillMode(HDC hdc, int mode) {
    QUARN_DC_OR(0)
    if (mode != ALTERNATE && mode != WINDING)
        return 0;
    QUARN_RECORD(*dc, "SetPolyFillMode", mode);
    int prev = dc->st.polyFillMode;
    dc->st.polyFillMode = mode;
    return prev;
}
int GetPolyFillMode(HDC hdc) {
    QUARN_DC_OR(0)
    return dc->st.polyFillMode;
}
int SetStretchBltMode(HDC hdc, int mode) {
    QUARN_DC_OR(0)
    if (mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    QUARN_RECORD(*dc, "SetStretchBltMode", mode);
    int prev = dc->st.stretchMode;
    dc->st.stretchMode = mode;
    return prev;
}
int GetStretchBltMode(HDC hdc) {
    QUARN_DC_OR(0)
    return dc->st.stretchMode;
}
UINT SetTextAlign(HDC hdc, UINT mode) {
    QUARN_DC_OR(GDI_ERROR)
    QUARN_RECORD(*dc, "SetTextAlign", mode);
    UINT prev = dc->st.textAlign;
    dc->st.textAlign = mode;
    return prev;
}
UINT GetTextAlign(HDC hdc) {
    QUARN_DC_OR(GDI_ERROR)
    return dc->st.textAlign;
}
int SetTextCharacterExtra(HDC hdc, int extra) {
    QUARN_DC_OR(static_cast<int>(0x80000000))
    QUARN_RECORD(*dc, "SetTextCharacterExtra", extra);
    int prev = dc->st.charExtra;
    dc->st.charExtra = extra;
    return prev;
}
int GetTextCharacterExtra(HDC hdc) {
    QUARN_DC_OR(static_cast<int>(0x80000000))
    return dc->st.charExtra;
}
int SetArcDirection(HDC hdc, int dir) {
    QUARN_DC_OR(0)
    if (dir != AD_CLOCKWISE && dir != AD_COUNTERCLOCKWISE)
        return 0;
    int prev = dc->st.arcDirection;
    dc->st.arcDirection = dir;
    return prev;
}
int GetArcDirection(HDC hdc) {
    QUARN_DC_OR(0)
    return dc->st.arcDirection;
}
// The brush origin is read by BrushInk each time an ink is made, so the canvas needs no rebuild.
BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT prev) {
    QUARN_DC_OR(FALSE)
    if (prev)
        *prev = dc->st.brushOrg;
    dc->st.brushOrg = {x, y};
    return TRUE;
}
BOOL GetBrushOrgEx(HDC hdc, LPPOINT p) {
    QUARN_DC_OR(FALSE)
    if (!p)
        return FALSE;
    *p = dc->st.brushOrg;
    return TRUE;
}
// Used only while the selected brush is the DC brush (dcBrush). The same applies to SetDCPenColor
// for the DC pen.
COLORREF SetDCBrushColor(HDC hdc, COLORREF c) {
    QUARN_DC_OR(CLR_INVALID)
    COLORREF prev = dc->st.dcBrushColor;
    dc->st.dcBrushColor = c & 0x00FFFFFF;
    return prev;
}
COLORREF SetDCPenColor(HDC hdc, COLORREF c) {
    QUARN_DC_OR(CLR_INVALID)
    COLORREF prev = dc->st.dcPenColor;
    dc->st.dcPenColor = c & 0x00FFFFFF;
    return prev;
}

// ---------------------------------------------------------------------------------------------------------------
// Coordinates

namespace {
// Makes both axes scale by the same magnitude by shrinking the viewport extent of the axis with
// the larger scale, keeping its sign. With window (100,100) and viewport (400,-200), sx=4 and
// sy=2, so cx becomes round(100*2)=200, giving (200,-200).
void FixIsotropic(DcState& st) {
    if (st.mapMode != MM_ISOTROPIC || st.windowExt.cx == 0 || st.windowExt.cy == 0)
        return;
    double sx = std::abs(double(st.viewportExt.cx) / st.windowExt.cx);
    double sy = std::abs(double(st.viewportExt.cy) / st.windowExt.cy);
    if (sx > sy)
        st.viewportExt.cx = raster::ClampToInt((st.viewportExt.cx < 0 ? -1 : 1) *
                                                   std::round(std::abs(double(st.windowExt.cx)) * sy),
                                               INT_MIN, INT_MAX);
    else if (sy > sx)
        st.viewportExt.cy = raster::ClampToInt((st.viewportExt.cy < 0 ? -1 : 1) *
                                                   std::round(std::abs(double(st.windowExt.cy)) * sx),
                                               INT_MIN, INT_MAX);
}
} // namespace

// Metric modes set the window extent to the units per inch and the viewport extent to
// (dpiX,-dpiY), so y grows upwards. In MM_LOMETRIC, 254 units of 0.1 mm make one inch.
// MM_ISOTROPIC starts from the same extents unless it was already selected, in which case its
// extents are kept. MM_ANISOTROPIC keeps whatever extents the DC had. MM_TEXT resets both extents
// to 1.
int SetMapMode(HDC hdc, int mode) {
    QUARN_DC_OR(0)
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC)
        return 0;
    QUARN_RECORD(*dc, "SetMapMode", mode);
    int prev = dc->st.mapMode;
    const DeviceCaps c = dc->Caps();
    auto metric = [&](LONG unitsPerInchTimes) {
        dc->st.windowExt = {unitsPerInchTimes, unitsPerInchTimes};
        dc->st.viewportExt = {c.dpiX, -c.dpiY};
    };
    switch (mode) {
        case MM_TEXT:
            dc->st.windowExt = {1, 1};
            dc->st.viewportExt = {1, 1};
            break;
        case MM_LOMETRIC:
        case MM_ISOTROPIC:
            if (mode == MM_ISOTROPIC && prev == MM_ISOTROPIC)
                break;
            metric(254);
            break;
        case MM_HIMETRIC:
            metric(2540);
            break;
        case MM_LOENGLISH:
            metric(100);
            break;
        case MM_HIENGLISH:
            metric(1000);
            break;
        case MM_TWIPS:
            metric(1440);
            break;
        case MM_ANISOTROPIC:
            break;
    }
    dc->st.mapMode = mode;
    return prev;
}

int GetMapMode(HDC hdc) {
    QUARN_DC_OR(0)
    return dc->st.mapMode;
}

// Clips are stored in device coordinates, so changing the mapping does not move an existing clip
// and the canvas needs no rebuild.
BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT prev) {
    QUARN_DC_OR(FALSE)
    QUARN_RECORD(*dc, "SetWindowOrg", x, y);
    if (prev)
        *prev = dc->st.windowOrg;
    dc->st.windowOrg = {x, y};
    return TRUE;
}
BOOL GetWindowOrgEx(HDC hdc, LPPOINT p) {
    QUARN_DC_OR(FALSE)
    if (!p)
        return FALSE;
    *p = dc->st.windowOrg;
    return TRUE;
}
BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT prev) {
    QUARN_DC_OR(FALSE)
    if (prev)
        *prev = dc->st.windowOrg;
    // Saturates at the int range instead of wrapping: an origin of INT_MAX offset by 1 stays
    // INT_MAX.
    dc->st.windowOrg.x = raster::SaturateInt(static_cast<long long>(dc->st.windowOrg.x) + dx);
    dc->st.windowOrg.y = raster::SaturateInt(static_cast<long long>(dc->st.windowOrg.y) + dy);
    return TRUE;
}
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT prev) {
    QUARN_DC_OR(FALSE)
    QUARN_RECORD(*dc, "SetViewportOrg", x, y);
    if (prev)
        *prev = dc->st.viewportOrg;
    dc->st.viewportOrg = {x, y};
    return TRUE;
}
BOOL GetViewportOrgEx(HDC hdc, LPPOINT p) {
    QUARN_DC_OR(FALSE)
    if (!p)
        return FALSE;
    *p = dc->st.viewportOrg;
    return TRUE;
}
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT prev) {
    QUARN_DC_OR(FALSE)
    if (prev)
        *prev = dc->st.viewportOrg;
    dc->st.viewportOrg.x = raster::SaturateInt(static_cast<long long>(dc->st.viewportOrg.x) + dx);
    dc->st.viewportOrg.y = raster::SaturateInt(static_cast<long long>(dc->st.viewportOrg.y) + dy);
    return TRUE;
}
// Outside the two scalable modes the call reports the old extent and succeeds without changing it.
// A zero extent is refused. In MM_ISOTROPIC the viewport is then adjusted to keep the axes equal.
BOOL SetWindowExtEx(HDC hdc, int cx, int cy, LPSIZE prev) {
    QUARN_DC_OR(FALSE)
    if (prev)
        *prev = dc->st.windowExt;
    if (dc->st.mapMode != MM_ISOTROPIC && dc->st.mapMode != MM_ANISOTROPIC)
        return TRUE;
    if (cx == 0 || cy == 0)
        return FALSE;
    dc->st.windowExt = {cx, cy};
    FixIsotropic(dc->st);
    return TRUE;
}
BOOL GetWindowExtEx(HDC hdc, LPSIZE s) {
    QUARN_DC_OR(FALSE)
    if (!s)
        return FALSE;
    *s = dc->st.windowExt;
    return TRUE;
}
BOOL SetViewportExtEx(HDC hdc, int cx, int cy, LPSIZE prev) {
    QUARN_DC_OR(FALSE)
    if (prev)
        *prev = dc->st.viewportExt;
    if (dc->st.mapMode != MM_ISOTROPIC && dc->st.mapMode != MM_ANISOTROPIC)
        return TRUE;
    if (cx == 0 || cy == 0)
        return FALSE;
    dc->st.viewportExt = {cx, cy};
    FixIsotropic(dc->st);
    return TRUE;
}
BOOL GetViewportExtEx(HDC hdc, LPSIZE s) {
    QUARN_DC_OR(FALSE)
    if (!s)
        return FALSE;
    *s = dc->st.viewportExt;
    return TRUE;
}
// The new extent is old * num / den in 64-bit arithmetic, truncated: cx=300 with 1/2 gives 150.
// Going through SetViewportExtEx applies its mode rules, its zero refusal and the isotropic
// adjustment.
BOOL ScaleViewportExtEx(HDC hdc, int xn, int xd, int yn, int yd, LPSIZE prev) {
    QUARN_DC_OR(FALSE)
    if (xd == 0 || yd == 0)
        return FALSE;
    SIZE e = dc->st.viewportExt;
    return SetViewportExtEx(hdc, raster::SaturateInt(static_cast<long long>(e.cx) * xn / xd),
                            raster::SaturateInt(static_cast<long long>(e.cy) * yn / yd), prev);
}
BOOL ScaleWindowExtEx(HDC hdc, int xn, int xd, int yn, int yd, LPSIZE prev) {
    QUARN_DC_OR(FALSE)
    if (xd == 0 || yd == 0)
        return FALSE;
    SIZE e = dc->st.windowExt;
    return SetWindowExtEx(hdc, raster::SaturateInt(static_cast<long long>(e.cx) * xn / xd),
                          raster::SaturateInt(static_cast<long long>(e.cy) * yn / yd), prev);
}
// Converts the points in place; n of 0 succeeds without touching anything.
BOOL DPtoLP(HDC hdc, LPPOINT pts, int n) {
    QUARN_DC_OR(FALSE)
    if (!pts || n < 0)
        return FALSE;
    for (int i = 0; i < n; ++i)
        pts[i] = dc->ToLogical(pts[i].x, pts[i].y);
    return TRUE;
}
BOOL LPtoDP(HDC hdc, LPPOINT pts, int n) {
    QUARN_DC_OR(FALSE)
    if (!pts || n < 0)
        return FALSE;
    for (int i = 0; i < n; ++i)
        pts[i] = dc->ToDevice(pts[i].x, pts[i].y);
    return TRUE;
}

// ---------------------------------------------------------------------------------------------------------------
// Clipping

int SelectClipRgn(HDC hdc, HRGN hrgn) {
    return ExtSelectClipRgn(hdc, hrgn, RGN_COPY);
}

// A null region is accepted only with RGN_COPY and removes the clip, so drawing may cover the
// whole device area again. The other modes combine the region with the current clip, or with the
// device area when there is none. The region is taken as already in device coordinates.
int ExtSelectClipRgn(HDC hdc, HRGN hrgn, int mode) {
    QUARN_DC_OR(ERROR)
    QUARN_RECORD(*dc, "SelectClipRgn", mode);
    if (!hrgn) {
        if (mode != RGN_COPY)
            return ERROR;
        dc->st.clip.reset();
        dc->Invalidate();
        return ClipComplexity(*dc);
    }
    auto r = FindRegion(hrgn);
    if (!r)
        return ERROR;
    if (mode == RGN_COPY) {
        dc->st.clip = r->region;
    } else {
        PixelRegion current = dc->st.clip ? *dc->st.clip : DeviceArea(*dc);
        PixelRegion::Op op;
        switch (mode) {
            case RGN_AND:
                op = PixelRegion::Op::And;
                break;
            case RGN_OR:
                op = PixelRegion::Op::Or;
                break;
            case RGN_XOR:
                op = PixelRegion::Op::Xor;
                break;
            case RGN_DIFF:
                op = PixelRegion::Op::Diff;
                break;
            default:
                return ERROR;
        }
        dc->st.clip = PixelRegion::Combine(current, r->region, op);
    }
    dc->Invalidate();
    return ClipComplexity(*dc);
}

// The rectangle is mapped to device coordinates and normalised first. In MM_TEXT with window
// origin (10,0), logical (0,0,50,50) becomes (-10,0,40,50). It is then intersected with the
// current clip, or with the device area when there is none.
int IntersectClipRect(HDC hdc, int l, int t, int r, int b) {
    QUARN_DC_OR(ERROR)
    QUARN_RECORD(*dc, "IntersectClipRect", l, t, r, b);
    RECT d = dc->ToDeviceRect(l, t, r, b);
    PixelRegion current = dc->st.clip ? *dc->st.clip : DeviceArea(*dc);
    dc->st.clip = current.Intersect(PixelRegion::FromRect(d));
    dc->Invalidate();
    return ClipComplexity(*dc);
}

int ExcludeClipRect(HDC hdc, int l, int t, int r, int b) {
    QUARN_DC_OR(ERROR)
    QUARN_RECORD(*dc, "ExcludeClipRect", l, t, r, b);
    RECT d = dc->ToDeviceRect(l, t, r, b);
    PixelRegion current = dc->st.clip ? *dc->st.clip : DeviceArea(*dc);
    dc->st.clip = current.Subtract(PixelRegion::FromRect(d));
    dc->Invalidate();
    return ClipComplexity(*dc);
}

// The offset is given in logical units and scaled to device lengths; the sign of each offset is
// kept. Without a clip nothing changes, and the complexity of the current visible area is
// returned.
int OffsetClipRgn(HDC hdc, int dx, int dy) {
    QUARN_DC_OR(ERROR)
    if (dc->st.clip) {
        dc->st.clip->Offset(dc->DeviceLengthX(dx), dc->DeviceLengthY(dy));
        dc->Invalidate();
    }
    return ClipComplexity(*dc);
}

// With a surface, the canvas clip (which includes the base clip and surface bounds) is shifted
// back to device coordinates. Without one, the device area is intersected with the DC clip. The
// bounding box is then converted to logical units and normalised. The box is written even when the
// visible area is empty.
int GetClipBox(HDC hdc, LPRECT lprc) {
    QUARN_DC_OR(ERROR)
    if (!lprc)
        return ERROR;
    PixelRegion visible;
    if (dc->Target()) {
        visible = dc->Canvas().Clip();
        visible.Offset(-dc->origin.x, -dc->origin.y);
    } else {
        visible = DeviceArea(*dc);
        if (dc->st.clip)
            visible = visible.Intersect(*dc->st.clip);
    }
    RECT box = visible.Bounds();
    POINT a = dc->ToLogical(box.left, box.top), e = dc->ToLogical(box.right, box.bottom);
    *lprc = {std::min(a.x, e.x), std::min(a.y, e.y), std::max(a.x, e.x), std::max(a.y, e.y)};
    if (visible.IsEmpty())
        return NULLREGION;
    return visible.IsRect() ? SIMPLEREGION : COMPLEXREGION;
}

// Copies the clip into an existing region object. Returns 0 and leaves the region unchanged when
// the DC has no clip, and -1 for an unknown DC or region.
int GetClipRgn(HDC hdc, HRGN hrgn) {
    QUARN_DC_OR(-1)
    auto r = FindRegion(hrgn);
    if (!r)
        return -1;
    if (!dc->st.clip)
        return 0;
    r->region = *dc->st.clip;
    return 1;
}

BOOL PtVisible(HDC hdc, int x, int y) {
    QUARN_DC_OR(FALSE)
    POINT p = dc->ToDevice(x, y);
    return dc->Canvas().Visible(p.x, p.y);
}

BOOL RectVisible(HDC hdc, const RECT* rc) {
    QUARN_DC_OR(FALSE)
    if (!rc)
        return FALSE;
    // Device coordinates are shifted by the origin into surface pixels, the space the canvas clip
    // is kept in; each sum saturates at the int range.
    RECT d = dc->ToDeviceRect(rc->left, rc->top, rc->right, rc->bottom);
    d.left = raster::SaturateInt(static_cast<long long>(d.left) + dc->origin.x);
    d.right = raster::SaturateInt(static_cast<long long>(d.right) + dc->origin.x);
    d.top = raster::SaturateInt(static_cast<long long>(d.top) + dc->origin.y);
    d.bottom = raster::SaturateInt(static_cast<long long>(d.bottom) + dc->origin.y);
    return dc->Canvas().Clip().Intersects(d);
}

BOOL GdiFlush() {
    return TRUE;
}

// Makes a window-type DC that draws straight onto hdc's surface, restricted to `area`. The model
// is refused when it is observed, not in MM_TEXT, a printer or info DC, or a memory DC whose
// bitmap is stock, shared or monochrome. Empty or monochrome surfaces are refused too. The model's
// canvas must be drawing on that very surface, so its clip can be reused.
HDC platform::CreateDirectPaintDC(HDC hdc, POINT origin, const RECT& area) {
    auto model = FindDC(hdc);
    if (!model || model->observer || model->st.mapMode != MM_TEXT)
        return nullptr;
    std::shared_ptr<Surface> surface;
    if (model->type == DcType::Window) {
        surface = model->surface;
    } else if (model->type == DcType::Memory) {
        const std::shared_ptr<BitmapObj>& b = model->st.bitmap;
        if (!b || b->stock || b->shared || b->mono)
            return nullptr;
        surface = b->surface;
    }
    if (!surface || surface->IsEmpty() || surface->IsMonochrome())
        return nullptr;
    const raster::Canvas& c = model->Canvas();
    if (c.surface != surface.get())
        return nullptr;
    // hdc's device pixels lie at its origin on the surface; the new DC's at the device point of `origin`.
    auto onSurface = [](long long device, long long at) { return raster::SaturateInt(device + at); };
    // The new DC's logical (0,0) lands at the device point of `origin`, plus the model's origin on
    // the surface. With model origin (100,50) and origin (10,20) under a default mapping, the new
    // origin is (110,70).
    const DcObj::Point64 o = model->ToDevice64(origin.x, origin.y);
    const RECT d = model->ToDeviceRect(area.left, area.top, area.right, area.bottom);
    const PixelRegion part =
        PixelRegion::FromRect(onSurface(d.left, model->origin.x), onSurface(d.top, model->origin.y),
                              onSurface(d.right, model->origin.x), onSurface(d.bottom, model->origin.y));
    auto dc = NewDC(DcType::Window);
    dc->surface = std::move(surface);
    dc->origin = POINT{onSurface(o.x, model->origin.x), onSurface(o.y, model->origin.y)};
    // The new DC may draw only where the model may and only inside `area`; this is kept as a base
    // clip that the new DC's own clip calls cannot widen.
    dc->baseClip = c.Clip().Intersect(part);
    dc->modelCaps = model->modelCaps;
    return static_cast<HDC>(AddObject(dc));
}

// Stores the negated offset, so device pixel (30,y) lands on surface column 0: 30 + (-30) = 0.
// Negation saturates, so INT_MIN gives INT_MAX.
BOOL platform::SetMemoryDcDeviceOrigin(HDC hdc, int x, int y) {
    auto dc = FindDC(hdc);
    if (!dc || dc->type != DcType::Memory)
        return FALSE;
    dc->origin = POINT{raster::SaturateInt(-static_cast<long long>(x)),
                       raster::SaturateInt(-static_cast<long long>(y))};
    dc->Invalidate();
    return TRUE;
}
