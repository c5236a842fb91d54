// The vector side of the printer DC (PdfPages.h): cairo's PDF surface, drawn in the printable area's device
// pixels. Every shape follows the rasteriser's pixel rules, so a reader rendering the page at the printer's
// resolution puts the ink where the raster page has it: a pixel (x, y) is the square [x, x + 1) x [y, y + 1),
// fills take the pixels whose centres lie inside, a one-pixel outline is the ring half a pixel inside the
// shape's box, a wide pen is centred on the pixel centres with round ends.
#include "platform/gdi/PdfPages.h"

#include "platform/gdi/Gb18030.h"
#include "platform/os/SystemLibrary.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <numbers>
#include <optional>
#include <vector>

namespace platform::gdi {

namespace {

// The cairo functions the PDF pages call, looked up when the first document is made: libcairo and the
// libraries it brings (pixman, fontconfig, the X rendering extension) are not loaded at start.
// clang-format off
#define QUARN_CAIRO_CALLS(X)                                                                             \
    X(arc) X(arc_negative) X(clip) X(close_path) X(create) X(destroy) X(fill) X(font_face_destroy)       \
    X(font_face_set_user_data) X(font_options_create) X(font_options_destroy)                            \
    X(font_options_set_hint_metrics) X(font_options_set_hint_style) X(ft_font_face_create_for_ft_face)   \
    X(get_source) X(image_surface_create) X(image_surface_get_data) X(image_surface_get_stride)          \
    X(line_to) X(matrix_init_scale) X(move_to) X(new_path) X(new_sub_path) X(paint)                      \
    X(pattern_set_filter) X(pdf_surface_create_for_stream) X(pdf_surface_restrict_to_version)            \
    X(pdf_surface_set_metadata) X(rectangle) X(reset_clip) X(restore) X(save) X(scale) X(set_antialias)  \
    X(set_dash) X(set_fill_rule) X(set_font_face) X(set_font_matrix) X(set_font_options) X(set_line_cap) \
    X(set_line_join) X(set_line_width) X(set_source_rgb) X(set_source_surface) X(show_page)              \
    X(show_text_glyphs) X(status_to_string) X(stroke) X(surface_destroy) X(surface_finish)               \
    X(surface_flush) X(surface_mark_dirty) X(surface_set_fallback_resolution) X(surface_status)          \
    X(translate)
// clang-format on

class CairoLibrary : public SystemLibrary {
public:
    CairoLibrary() : SystemLibrary("libcairo.so.2", "printing") {}
#define QUARN_CAIRO_POINTER(name) decltype(&::cairo_##name) name = nullptr;
    QUARN_CAIRO_CALLS(QUARN_CAIRO_POINTER)
#undef QUARN_CAIRO_POINTER

private:
    void FindFunctions() override {
#define QUARN_CAIRO_FIND(name) Find(name, "cairo_" #name);
        QUARN_CAIRO_CALLS(QUARN_CAIRO_FIND)
#undef QUARN_CAIRO_FIND
    }
};
#undef QUARN_CAIRO_CALLS

// Never destroyed: cairo's font faces outlive every document.
CairoLibrary& cairo = *new CairoLibrary;

// One FreeType library for the outline faces cairo draws from; never destroyed, since cairo keeps font
// faces in its own cache beyond any document.
std::mutex& g_faceMutex = *new std::mutex;
FT_Library g_ftLibrary = nullptr;
std::map<std::string, cairo_font_face_t*>& g_faces = *new std::map<std::string, cairo_font_face_t*>;
const cairo_user_data_key_t kFaceKey{};

void DoneFace(void* face) {
    std::lock_guard lock(g_faceMutex);
    FT_Done_Face(static_cast<FT_Face>(face));
}

// The cairo font face of a font file, made once per file; null when FreeType cannot open it.
cairo_font_face_t* FaceFor(const std::string& file) {
    std::lock_guard lock(g_faceMutex);
    if (auto it = g_faces.find(file); it != g_faces.end())
        return it->second;
    cairo_font_face_t* cf = nullptr;
    if (g_ftLibrary || FT_Init_FreeType(&g_ftLibrary) == 0) {
        FT_Face face = nullptr;
        if (FT_New_Face(g_ftLibrary, file.c_str(), 0, &face) == 0) {
            cf = cairo.ft_font_face_create_for_ft_face(face, FT_LOAD_NO_HINTING);
            if (cairo.font_face_set_user_data(cf, &kFaceKey, face, DoneFace) != CAIRO_STATUS_SUCCESS) {
                cairo.font_face_destroy(cf);
                FT_Done_Face(face);
                cf = nullptr;
            }
        }
    }
    g_faces[file] = cf;
    return cf;
}

void SetColor(cairo_t* cr, std::uint32_t px) {
    cairo.set_source_rgb(cr, ((px >> 16) & 0xFF) / 255.0, ((px >> 8) & 0xFF) / 255.0, (px & 0xFF) / 255.0);
}

// The colour a solid ink paints on paper; false when the ink has no vector form (a hatch, a pattern, an
// operation that reads what is under it). *none: nothing is painted.
bool SolidColor(const raster::Ink& ink, std::uint32_t& color, bool& none) {
    none = !ink.IsVisible();
    if (none)
        return true;
    if (ink.kind != raster::Ink::Kind::Solid)
        return false;
    switch (ink.rop2) {
        case R2_COPYPEN:
            color = ink.color;
            return true;
        case R2_BLACK:
            color = 0;
            return true;
        case R2_WHITE:
            color = 0xFFFFFF;
            return true;
        default:
            return false;
    }
}

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// The path of a convex shape with its box moved inwards by inset on every side.
void ShapePath(cairo_t* cr, const raster::ConvexShape& s, double inset) {
    const double l = s.l + inset, t = s.t + inset, r = s.r - inset, b = s.b - inset;
    if (r <= l || b <= t)
        return;
    switch (s.kind) {
        case raster::ConvexShape::Kind::Rect:
            cairo.rectangle(cr, l, t, r - l, b - t);
            break;
        case raster::ConvexShape::Kind::Ellipse:
            cairo.save(cr);
            cairo.translate(cr, (l + r) / 2, (t + b) / 2);
            cairo.scale(cr, (r - l) / 2, (b - t) / 2);
            cairo.new_sub_path(cr);
            cairo.arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
            cairo.close_path(cr);
            cairo.restore(cr);
            break;
        case raster::ConvexShape::Kind::RoundRect: {
            const double rx = std::min(std::max(0.0, s.rx - inset), (r - l) / 2);
            const double ry = std::min(std::max(0.0, s.ry - inset), (b - t) / 2);
            if (rx <= 0 || ry <= 0) {
                cairo.rectangle(cr, l, t, r - l, b - t);
                break;
            }
            const double pi = std::numbers::pi;
            auto corner = [&](double cx, double cy, double from, double to) {
                cairo.save(cr);
                cairo.translate(cr, cx, cy);
                cairo.scale(cr, rx, ry);
                cairo.arc(cr, 0, 0, 1, from, to);
                cairo.restore(cr);
            };
            cairo.new_sub_path(cr);
            corner(r - rx, t + ry, -pi / 2, 0);
            corner(r - rx, b - ry, 0, pi / 2);
            corner(l + rx, b - ry, pi / 2, pi);
            corner(l + rx, t + ry, pi, 3 * pi / 2);
            cairo.close_path(cr);
            break;
        }
    }
}

// Dash runs of the styled cosmetic pens, in pixels (the rasteriser's patterns).
std::vector<double> DashRuns(int style) {
    switch (style) {
        case PS_DASH:
            return {18, 6};
        case PS_DOT:
            return {1, 1};
        case PS_DASHDOT:
            return {9, 6, 3, 6};
        case PS_DASHDOTDOT:
            return {9, 3, 3, 3, 3, 3};
        default:
            return {};
    }
}

} // namespace

struct PdfPages::Impl {
    DeviceCaps caps;
    std::string bytes;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    bool inPage = false;
    bool finished = false;
    std::string loadError; // why cairo could not be loaded
    // The clip in force on the cairo context (surface pixels), so consecutive calls through one clip set it
    // once.
    bool clipSet = false;
    PixelRegion clip;
    // A fallback picture to take once the rasteriser has drawn its call, from the raster page under the
    // call's canvas (drawn then when it was deferred).
    struct Pending {
        raster::Canvas canvas;
        RECT area;
    };
    std::optional<Pending> pending;
    // The text run being collected.
    struct PendingText {
        std::string file;
        double ppemX = 0, ppemY = 0;
        std::uint32_t color = 0;
        std::vector<cairo_glyph_t> glyphs;
        std::vector<cairo_text_cluster_t> clusters;
        std::string utf8;
        // The caller's canvas, to tell the calls of one run (it may be gone at the flush), and a copy of it:
        // the page, origin and clip the run is shown through.
        const raster::Canvas* canvas = nullptr;
        raster::Canvas area;
    } text;

    double Scale() const { return 72.0 / caps.dpiX; }

    // Sets the canvas's clip, in device pixels, as the cairo clip; false when nothing is visible.
    bool UseClip(const raster::Canvas& c) {
        if (!c.IsUsable())
            return false;
        const PixelRegion& want = c.Clip();
        if (clipSet && want == clip)
            return true;
        cairo.reset_clip(cr);
        const RECT whole{c.ox, c.oy, c.ox + caps.horzRes, c.oy + caps.vertRes};
        const RECT box = want.Bounds();
        const bool full = want.IsRect() && box.left <= whole.left && box.top <= whole.top &&
                          box.right >= whole.right && box.bottom >= whole.bottom;
        if (!full) {
            cairo.new_path(cr);
            for (const PixelRegion::Band& band : want.Bands())
                for (const PixelRegion::Span& s : band.spans)
                    cairo.rectangle(cr, s.x0 - c.ox, band.top - c.oy, s.x1 - s.x0, band.bottom - band.top);
            cairo.clip(cr);
        }
        clip = want;
        clipSet = true;
        return true;
    }
    void DropClip() {
        cairo.reset_clip(cr);
        clipSet = false;
    }
};

PdfPages::PdfPages(const DeviceCaps& caps, const std::string& title) : m_impl(std::make_unique<Impl>()) {
    Impl& d = *m_impl;
    d.caps = caps;
    // Without cairo there is no surface: nothing is drawn and Finish answers the reason.
    if (!cairo.Open(&d.loadError))
        return;
    const double pt = d.Scale();
    d.surface =
        cairo.pdf_surface_create_for_stream(AppendBytes, &d.bytes, caps.physWidth * pt, caps.physHeight * pt);
    cairo.pdf_surface_restrict_to_version(d.surface, CAIRO_PDF_VERSION_1_4);
    cairo.surface_set_fallback_resolution(d.surface, caps.dpiX, caps.dpiY);
    const std::string utf8 = text::ToUtf8(title.data(), title.size());
    cairo.pdf_surface_set_metadata(d.surface, CAIRO_PDF_METADATA_TITLE, utf8.c_str());
    cairo.pdf_surface_set_metadata(d.surface, CAIRO_PDF_METADATA_CREATOR, "Quarn");
}

PdfPages::~PdfPages() {
    Impl& d = *m_impl;
    if (d.cr)
        cairo.destroy(d.cr);
    if (d.surface) {
        if (!d.finished)
            cairo.surface_finish(d.surface);
        cairo.surface_destroy(d.surface);
    }
}

void PdfPages::BeginPage() {
    Impl& d = *m_impl;
    if (d.inPage || !d.surface)
        return;
    d.cr = cairo.create(d.surface);
    // User space is the printable area in device pixels.
    cairo.scale(d.cr, d.Scale(), d.Scale());
    cairo.translate(d.cr, d.caps.offsetX, d.caps.offsetY);
    cairo.set_antialias(d.cr, CAIRO_ANTIALIAS_DEFAULT);
    cairo_font_options_t* fo = cairo.font_options_create();
    cairo.font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
    cairo.font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
    cairo.set_font_options(d.cr, fo);
    cairo.font_options_destroy(fo);
    d.clipSet = false;
    d.inPage = true;
}

void PdfPages::EndPage() {
    Impl& d = *m_impl;
    if (!d.inPage)
        return;
    FlushText();
    cairo.show_page(d.cr);
    cairo.destroy(d.cr);
    d.cr = nullptr;
    d.inPage = false;
}

bool PdfPages::Finish(std::string& bytes, std::string* why) {
    Impl& d = *m_impl;
    EndPage();
    if (!d.surface) {
        if (why)
            *why = d.loadError;
        return false;
    }
    cairo.surface_finish(d.surface);
    d.finished = true;
    const cairo_status_t st = cairo.surface_status(d.surface);
    if (st != CAIRO_STATUS_SUCCESS) {
        if (why)
            *why = std::string("the PDF could not be made: ") + cairo.status_to_string(st);
        return false;
    }
    bytes = std::move(d.bytes);
    d.bytes.clear();
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Paths

void PdfPages::Stroke(DcObj& dc, const raster::Canvas& c, const std::vector<POINT>& pts, bool closed) {
    Impl& d = *m_impl;
    if (!d.inPage || !dc.PenVisible() || pts.empty() || !c.IsUsable())
        return;
    FlushText();
    const raster::Ink ink = dc.PenInk();
    std::uint32_t color = 0;
    bool none = false;
    const std::size_t n = pts.size();
    const std::size_t segments = closed ? n : n - 1;
    const bool cosmetic = dc.DeviceLengthX(dc.st.pen->width) <= 1;
    const double w = cosmetic ? 1 : dc.DeviceWidth(dc.st.pen->width);
    const std::vector<double> dashes = cosmetic ? DashRuns(dc.st.pen->style) : std::vector<double>{};
    std::uint32_t gapColor = 0;
    bool gapNone = true;
    bool vector = SolidColor(ink, color, none);
    if (vector && !dashes.empty() && dc.st.bkMode == OPAQUE) {
        raster::Ink gap;
        gap.color = PixelFromColor(dc.st.bkColor);
        gap.rop2 = dc.st.rop2;
        vector = SolidColor(gap, gapColor, gapNone);
    }
    if (!vector) {
        long long l = pts[0].x, t = pts[0].y, r = l, b = t;
        for (const POINT& p : pts) {
            l = std::min<long long>(l, p.x);
            t = std::min<long long>(t, p.y);
            r = std::max<long long>(r, p.x);
            b = std::max<long long>(b, p.y);
        }
        const long long m = static_cast<long long>(w) + 2;
        Fallback(c, l - m, t - m, r + m, b + m);
        return;
    }
    if (none && gapNone)
        return;
    if (!d.UseClip(c))
        return;
    cairo_t* cr = d.cr;
    cairo.new_path(cr);
    cairo.set_line_width(cr, w);
    if (!cosmetic) {
        // Centred on the pixel centres, round ends: each segment is the rasteriser's capsule.
        cairo.set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo.set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo.move_to(cr, pts[0].x + 0.5, pts[0].y + 0.5);
        if (n == 1)
            cairo.line_to(cr, pts[0].x + 0.5, pts[0].y + 0.5);
        for (std::size_t i = 1; i < n; ++i)
            cairo.line_to(cr, pts[i].x + 0.5, pts[i].y + 0.5);
        if (closed)
            cairo.close_path(cr);
        SetColor(cr, color);
        cairo.stroke(cr);
        ++m_counts.paths;
        return;
    }
    // A one-pixel line steps along its major axis from its first pixel to the one before its end: the path
    // runs through the pixel centres, moved back half a step so that it covers exactly those pixels.
    cairo.set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo.set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    double position = 0; // the dash position along the pixels walked so far
    auto segment = [&](const POINT& a, const POINT& b, double& sx, double& sy, double& ex, double& ey) {
        const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
        const double steps = std::max(std::abs(dx), std::abs(dy));
        const double ux = dx / steps, uy = dy / steps;
        sx = a.x + 0.5 - 0.5 * ux;
        sy = a.y + 0.5 - 0.5 * uy;
        ex = b.x + 0.5 - 0.5 * ux;
        ey = b.y + 0.5 - 0.5 * uy;
        return steps;
    };
    if (dashes.empty()) {
        for (std::size_t i = 0; i < segments; ++i) {
            const POINT& a = pts[i];
            const POINT& b = pts[(i + 1) % n];
            if (a.x == b.x && a.y == b.y)
                continue;
            double sx, sy, ex, ey;
            segment(a, b, sx, sy, ex, ey);
            cairo.move_to(cr, sx, sy);
            cairo.line_to(cr, ex, ey);
        }
        SetColor(cr, color);
        cairo.stroke(cr);
        ++m_counts.paths;
        return;
    }
    // Styled pens: each segment with the dash pattern stretched to its length per pixel step, starting where
    // the previous one stopped; opaque gaps first take the background colour.
    for (std::size_t i = 0; i < segments; ++i) {
        const POINT& a = pts[i];
        const POINT& b = pts[(i + 1) % n];
        if (a.x == b.x && a.y == b.y)
            continue;
        double sx, sy, ex, ey;
        const double steps = segment(a, b, sx, sy, ex, ey);
        const double perStep = std::hypot(ex - sx, ey - sy) / steps;
        if (!gapNone) {
            cairo.set_dash(cr, nullptr, 0, 0);
            cairo.move_to(cr, sx, sy);
            cairo.line_to(cr, ex, ey);
            SetColor(cr, gapColor);
            cairo.stroke(cr);
        }
        if (!none) {
            std::vector<double> runs = dashes;
            for (double& r : runs)
                r *= perStep;
            cairo.set_dash(cr, runs.data(), static_cast<int>(runs.size()),
                           std::fmod(position, double(raster::kDashCycle)) * perStep);
            cairo.move_to(cr, sx, sy);
            cairo.line_to(cr, ex, ey);
            SetColor(cr, color);
            cairo.stroke(cr);
        }
        position += steps;
    }
    cairo.set_dash(cr, nullptr, 0, 0);
    ++m_counts.paths;
}

bool PdfPages::ShapeInks(const raster::Canvas& c, const raster::ConvexShape& s, const raster::Ink& fill,
                         const raster::Ink& pen, int penWidth, bool filled, std::uint32_t& fillColor,
                         bool& fillNone, std::uint32_t& penColor, bool& penNone) {
    Impl& d = *m_impl;
    if (!d.inPage || !c.IsUsable())
        return false;
    FlushText();
    const bool vector = SolidColor(fill, fillColor, fillNone) && SolidColor(pen, penColor, penNone);
    fillNone = fillNone || !filled;
    penNone = penNone || penWidth <= 0;
    if (!vector) {
        const long long m = penWidth + 2;
        Fallback(c, std::floor(s.l) - m, std::floor(s.t) - m, std::ceil(s.r) + m, std::ceil(s.b) + m);
        return false;
    }
    return !(fillNone && penNone) && d.UseClip(c);
}

void PdfPages::Shape(const raster::Canvas& c, const raster::ConvexShape& s, const raster::Ink& fill,
                     const raster::Ink& pen, int penWidth) {
    Impl& d = *m_impl;
    std::uint32_t fillColor = 0, penColor = 0;
    bool fillNone = true, penNone = true;
    if (!ShapeInks(c, s, fill, pen, penWidth, true, fillColor, fillNone, penColor, penNone))
        return;
    cairo_t* cr = d.cr;
    if (!fillNone) {
        cairo.new_path(cr);
        ShapePath(cr, s, 0);
        SetColor(cr, fillColor);
        cairo.fill(cr);
        ++m_counts.paths;
    }
    if (!penNone) {
        // A one-pixel outline is the shape's border pixels: the ring half a pixel inside its box. A wide pen
        // is the ring between the shape grown and shrunk by half its width.
        cairo.new_path(cr);
        ShapePath(cr, s, penWidth == 1 ? 0.5 : 0);
        cairo.set_line_width(cr, penWidth);
        cairo.set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        SetColor(cr, penColor);
        cairo.stroke(cr);
        ++m_counts.paths;
    }
}

void PdfPages::ArcShape(const raster::Canvas& c, const raster::ConvexShape& s, double a0, double a1, int kind,
                        const raster::Ink& fill, const raster::Ink& pen, int penWidth) {
    Impl& d = *m_impl;
    std::uint32_t fillColor = 0, penColor = 0;
    bool fillNone = true, penNone = true;
    if (!ShapeInks(c, s, fill, pen, penWidth, kind != 0, fillColor, fillNone, penColor, penNone))
        return;
    cairo_t* cr = d.cr;
    const bool full = std::abs(a0 - a1) < 1e-9;
    // The rasteriser's angles turn counter-clockwise on the screen; cairo's parameter turns clockwise there.
    auto param = [&](double a, double inset) {
        double x, y;
        raster::EllipsePoint(s, a, x, y);
        const double cx = (s.l + s.r) / 2, cy = (s.t + s.b) / 2;
        const double rx = (s.r - s.l) / 2 - inset, ry = (s.b - s.t) / 2 - inset;
        return std::atan2((y - cy) / std::max(ry, 1e-9), (x - cx) / std::max(rx, 1e-9));
    };
    auto arcPath = [&](double inset, bool startNew) {
        const double cx = (s.l + s.r) / 2, cy = (s.t + s.b) / 2;
        const double rx = (s.r - s.l) / 2 - inset, ry = (s.b - s.t) / 2 - inset;
        if (rx <= 0 || ry <= 0)
            return;
        cairo.save(cr);
        cairo.translate(cr, cx, cy);
        cairo.scale(cr, rx, ry);
        if (startNew)
            cairo.new_sub_path(cr);
        if (full)
            cairo.arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
        else
            cairo.arc_negative(cr, 0, 0, 1, param(a0, inset), param(a1, inset));
        cairo.restore(cr);
    };
    if (!fillNone) {
        cairo.new_path(cr);
        if (kind == 1 && !full)
            cairo.move_to(cr, (s.l + s.r) / 2, (s.t + s.b) / 2);
        arcPath(0, kind != 1 || full);
        cairo.close_path(cr);
        SetColor(cr, fillColor);
        cairo.fill(cr);
        ++m_counts.paths;
    }
    if (!penNone) {
        cairo.new_path(cr);
        arcPath(penWidth == 1 ? 0.5 : 0, true);
        cairo.set_line_width(cr, penWidth);
        cairo.set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        SetColor(cr, penColor);
        cairo.stroke(cr);
        ++m_counts.paths;
    }
}

void PdfPages::Polygon(const raster::Canvas& c, const POINT* pts, const int* counts, int polygons,
                       bool winding, const raster::Ink& ink) {
    Impl& d = *m_impl;
    if (!d.inPage || !c.IsUsable())
        return;
    FlushText();
    std::uint32_t color = 0;
    bool none = false;
    if (!SolidColor(ink, color, none)) {
        const RECT box = c.DeviceBounds();
        long long l = box.right, t = box.bottom, r = box.left, b = box.top;
        std::size_t at = 0;
        for (int i = 0; i < polygons; ++i)
            for (int k = 0; k < counts[i]; ++k, ++at) {
                l = std::min<long long>(l, pts[at].x);
                t = std::min<long long>(t, pts[at].y);
                r = std::max<long long>(r, pts[at].x + 1);
                b = std::max<long long>(b, pts[at].y + 1);
            }
        Fallback(c, l, t, r, b);
        return;
    }
    if (none || !d.UseClip(c))
        return;
    cairo_t* cr = d.cr;
    cairo.new_path(cr);
    std::size_t at = 0;
    for (int i = 0; i < polygons; ++i) {
        for (int k = 0; k < counts[i]; ++k, ++at) {
            if (k == 0)
                cairo.move_to(cr, pts[at].x, pts[at].y);
            else
                cairo.line_to(cr, pts[at].x, pts[at].y);
        }
        cairo.close_path(cr);
    }
    cairo.set_fill_rule(cr, winding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    SetColor(cr, color);
    cairo.fill(cr);
    cairo.set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    ++m_counts.paths;
}

void PdfPages::FillRect(const raster::Canvas& c, const raster::Ink& ink, long long l, long long t,
                        long long r, long long b) {
    Impl& d = *m_impl;
    if (!d.inPage || r <= l || b <= t || !c.IsUsable())
        return;
    FlushText();
    std::uint32_t color = 0;
    bool none = false;
    if (!SolidColor(ink, color, none)) {
        Fallback(c, l, t, r, b);
        return;
    }
    if (none || !d.UseClip(c))
        return;
    // Far rectangles are cut to a little beyond the page first: the reader's arithmetic is not 64 bits.
    const RECT box = c.DeviceBounds();
    l = std::max<long long>(l, box.left - 1);
    t = std::max<long long>(t, box.top - 1);
    r = std::min<long long>(r, box.right + 1);
    b = std::min<long long>(b, box.bottom + 1);
    if (r <= l || b <= t)
        return;
    cairo.new_path(d.cr);
    cairo.rectangle(d.cr, double(l), double(t), double(r - l), double(b - t));
    SetColor(d.cr, color);
    cairo.fill(d.cr);
    ++m_counts.paths;
}

void PdfPages::FillRegion(const raster::Canvas& c, const raster::Ink& ink, const PixelRegion& region) {
    Impl& d = *m_impl;
    if (!d.inPage || region.IsEmpty() || !c.IsUsable())
        return;
    FlushText();
    std::uint32_t color = 0;
    bool none = false;
    if (!SolidColor(ink, color, none)) {
        const RECT r = region.Bounds();
        Fallback(c, r.left, r.top, r.right, r.bottom);
        return;
    }
    if (none || !d.UseClip(c))
        return;
    const RECT box = c.DeviceBounds();
    const PixelRegion visible = region.Intersect(PixelRegion::FromRect(box));
    if (visible.IsEmpty())
        return;
    cairo.new_path(d.cr);
    for (const PixelRegion::Band& band : visible.Bands())
        for (const PixelRegion::Span& s : band.spans)
            cairo.rectangle(d.cr, s.x0, band.top, s.x1 - s.x0, band.bottom - band.top);
    SetColor(d.cr, color);
    cairo.fill(d.cr);
    ++m_counts.paths;
}

// ---------------------------------------------------------------------------------------------------------------
// Text

void PdfPages::Glyph(const raster::Canvas& c, text::RealizedFont& font, const text::Char& ch, long long x,
                     long long baseline, const text::Glyph& g, std::uint32_t color) {
    Impl& d = *m_impl;
    if (!d.inPage || !c.IsUsable())
        return;
    unsigned index = 0;
    if (font.FromGlyphFile(ch, &index)) {
        // A character of the 16x16 glyph file: its dots as the rasteriser scales them.
        FlushText();
        if (g.bits.empty() || !d.UseClip(c))
            return;
        cairo_t* cr = d.cr;
        cairo.new_path(cr);
        for (int yy = 0; yy < g.height; ++yy) {
            int run = -1;
            for (int xx = 0; xx <= g.width; ++xx) {
                const bool on = xx < g.width && (g.bits[static_cast<std::size_t>(yy) * g.pitch + xx / 8] &
                                                 (0x80 >> (xx % 8)));
                if (on && run < 0)
                    run = xx;
                if (!on && run >= 0) {
                    cairo.rectangle(cr, double(x + g.left + run), double(baseline - g.top + yy), xx - run, 1);
                    run = -1;
                }
            }
        }
        SetColor(cr, color);
        cairo.fill(cr);
        ++m_counts.paths;
        return;
    }
    const std::string& file = font.Face().file;
    Impl::PendingText& t = d.text;
    if (!t.glyphs.empty() && (t.file != file || t.ppemX != font.PpemX() || t.ppemY != font.PpemY() ||
                              t.color != color || t.canvas != &c || !(t.area.Clip() == c.Clip())))
        FlushText();
    if (t.glyphs.empty()) {
        t.file = file;
        t.ppemX = font.PpemX();
        t.ppemY = font.PpemY();
        t.color = color;
        t.canvas = &c;
        t.area = c;
    }
    const std::size_t before = t.utf8.size();
    t.utf8 += text::ToUtf8(reinterpret_cast<const char*>(ch.bytes), ch.length);
    t.glyphs.push_back(cairo_glyph_t{index, double(x), double(baseline)});
    t.clusters.push_back(cairo_text_cluster_t{static_cast<int>(t.utf8.size() - before), 1});
}

void PdfPages::FlushText() {
    TakeFallback();
    Impl& d = *m_impl;
    Impl::PendingText& t = d.text;
    if (t.glyphs.empty())
        return;
    cairo_font_face_t* face = FaceFor(t.file);
    // The caller's canvas may be gone (a clipped ExtTextOut's own): the run is shown through its copy.
    if (face && d.inPage && d.UseClip(t.area)) {
        cairo_t* cr = d.cr;
        cairo.set_font_face(cr, face);
        cairo_matrix_t m;
        cairo.matrix_init_scale(&m, t.ppemX, t.ppemY);
        cairo.set_font_matrix(cr, &m);
        SetColor(cr, t.color);
        cairo.show_text_glyphs(cr, t.utf8.data(), static_cast<int>(t.utf8.size()), t.glyphs.data(),
                               static_cast<int>(t.glyphs.size()), t.clusters.data(),
                               static_cast<int>(t.clusters.size()), cairo_text_cluster_flags_t(0));
        m_counts.glyphs += static_cast<int>(t.glyphs.size());
    }
    t.glyphs.clear();
    t.clusters.clear();
    t.utf8.clear();
    t.canvas = nullptr;
    t.area = raster::Canvas();
}

// ---------------------------------------------------------------------------------------------------------------
// Images

void PdfPages::Blit(const raster::Canvas& c, long long x, long long y, long long w, long long h,
                    const raster::BlitSource* src, const raster::Ink* brush, DWORD rop, int stretchMode) {
    Impl& d = *m_impl;
    if (!d.inPage || !c.IsUsable() || w == 0 || h == 0)
        return;
    FlushText();
    const std::uint8_t code = static_cast<std::uint8_t>((rop >> 16) & 0xFF);
    const long long l = std::min(x, x + w), t = std::min(y, y + h), r = std::max(x, x + w),
                    b = std::max(y, y + h);
    if (!raster::RopUsesSource(code)) {
        raster::Ink ink;
        switch (code) {
            case 0xAA: // the destination as it is
                return;
            case 0x00:
                ink.color = 0;
                break;
            case 0xFF:
                ink.color = 0xFFFFFFFF;
                break;
            case 0xF0:
                if (!brush) {
                    Fallback(c, l, t, r, b);
                    return;
                }
                ink = *brush;
                break;
            default:
                Fallback(c, l, t, r, b);
                return;
        }
        FillRect(c, ink, l, t, r, b);
        return;
    }
    // A plain copy puts the source's pixels down; a mask (AND) the source's non-white pixels, which is what
    // it gives on white paper. Anything else, a mirrored or an empty source: the raster page's pixels.
    const bool copy = code == 0xCC, mask = code == 0x88;
    if (!src || !src->surface || (!copy && !mask) || w < 0 || h < 0 || src->w <= 0 || src->h <= 0) {
        Fallback(c, l, t, r, b);
        return;
    }
    const Surface& s = *src->surface;
    // Only the part of the source rectangle inside the surface is drawn, on its share of the destination.
    const long long sx0 = std::max<long long>(src->x, 0), sy0 = std::max<long long>(src->y, 0);
    const long long sx1 = std::min<long long>(src->x + src->w, s.Width()),
                    sy1 = std::min<long long>(src->y + src->h, s.Height());
    if (sx1 <= sx0 || sy1 <= sy0)
        return;
    const double kx = double(w) / double(src->w), ky = double(h) / double(src->h);
    const int iw = static_cast<int>(sx1 - sx0), ih = static_cast<int>(sy1 - sy0);
    cairo_surface_t* img =
        cairo.image_surface_create(mask ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, iw, ih);
    if (cairo.surface_status(img) != CAIRO_STATUS_SUCCESS) {
        cairo.surface_destroy(img);
        Fallback(c, l, t, r, b);
        return;
    }
    cairo.surface_flush(img);
    unsigned char* data = cairo.image_surface_get_data(img);
    const int stride = cairo.image_surface_get_stride(img);
    const bool mono = src->mono || s.IsMonochrome();
    for (int row = 0; row < ih; ++row) {
        const std::uint32_t* in = s.Row(static_cast<int>(sy0) + row) + sx0;
        auto* out = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(row) * stride);
        for (int col = 0; col < iw; ++col) {
            std::uint32_t px = in[col] & 0xFFFFFF;
            if (mono)
                px = (px == 0xFFFFFF ? src->monoBack : src->monoText) & 0xFFFFFF;
            // Premultiplied: a white pixel of a mask is wholly transparent.
            out[col] = mask && px == 0xFFFFFF ? 0u : (0xFF000000u | px);
        }
    }
    cairo.surface_mark_dirty(img);
    if (d.UseClip(c)) {
        cairo_t* cr = d.cr;
        cairo.save(cr);
        cairo.new_path(cr);
        const double dx = x + (sx0 - src->x) * kx, dy = y + (sy0 - src->y) * ky;
        cairo.rectangle(cr, dx, dy, iw * kx, ih * ky);
        cairo.clip(cr);
        cairo.translate(cr, dx, dy);
        cairo.scale(cr, kx, ky);
        cairo.set_source_surface(cr, img, 0, 0);
        cairo.pattern_set_filter(cairo.get_source(cr),
                                 stretchMode == HALFTONE ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
        cairo.paint(cr);
        cairo.restore(cr);
        ++m_counts.images;
    }
    cairo.surface_destroy(img);
}

void PdfPages::Fallback(const raster::Canvas& c, long long l, long long t, long long r, long long b) {
    Impl& d = *m_impl;
    if (!d.inPage || (!c.surface && !c.deferred))
        return;
    FlushText();
    const RECT box = c.DeviceBounds();
    l = std::max<long long>(l, box.left);
    t = std::max<long long>(t, box.top);
    r = std::min<long long>(r, box.right);
    b = std::min<long long>(b, box.bottom);
    if (r <= l || b <= t)
        return;
    // Taken at the next call or the end of the page, when the rasteriser has finished this call whatever
    // order its parts come in (a shape's frame after its hatched inside).
    d.pending = Impl::Pending{
        c, RECT{static_cast<LONG>(l), static_cast<LONG>(t), static_cast<LONG>(r), static_cast<LONG>(b)}};
}

void PdfPages::TakeFallback() {
    Impl& d = *m_impl;
    if (!d.pending || !d.inPage)
        return;
    const Impl::Pending p = *d.pending;
    d.pending.reset();
    const long long l = p.area.left, t = p.area.top, r = p.area.right, b = p.area.bottom;
    raster::Canvas c = p.canvas;
    if (!c.surface && c.deferred)
        c.surface = c.deferred->Pixels().get();
    if (!c.surface)
        return;
    const int iw = static_cast<int>(r - l), ih = static_cast<int>(b - t);
    cairo_surface_t* img = cairo.image_surface_create(CAIRO_FORMAT_RGB24, iw, ih);
    if (cairo.surface_status(img) == CAIRO_STATUS_SUCCESS) {
        cairo.surface_flush(img);
        unsigned char* data = cairo.image_surface_get_data(img);
        const int stride = cairo.image_surface_get_stride(img);
        for (int row = 0; row < ih; ++row) {
            const std::uint32_t* in = c.surface->Row(static_cast<int>(t + c.oy) + row) + (l + c.ox);
            auto* out = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(row) * stride);
            for (int col = 0; col < iw; ++col)
                out[col] = 0xFF000000u | (in[col] & 0xFFFFFF);
        }
        cairo.surface_mark_dirty(img);
        // The pixels are final, clip included: painted whole, without a clip.
        d.DropClip();
        cairo_t* cr = d.cr;
        cairo.save(cr);
        cairo.set_source_surface(cr, img, double(l), double(t));
        cairo.pattern_set_filter(cairo.get_source(cr), CAIRO_FILTER_NEAREST);
        cairo.rectangle(cr, double(l), double(t), iw, ih);
        cairo.fill(cr);
        cairo.restore(cr);
        ++m_counts.fallbacks;
    }
    cairo.surface_destroy(img);
}

} // namespace platform::gdi
