// The vector side of a printer DC: while a page is drawn, every drawing call is drawn twice, by the
// rasteriser on the page surface (what print preview shows and GetPrintedDocument hands out) and here, into
// cairo's PDF surface, in the same device pixels. Lines, shapes, polygons, regions and fills become paths with
// the DC's pen, brush and clip; text is text in the DC's font (the DejaVu face through cairo's FreeType font
// face, so the PDF embeds the font subset and a reader can search and copy it); bitmaps and DIBs become
// images at their own resolution. A call with no vector form (a raster operation other than a copy or a mask,
// a hatched or pattern brush, an XOR pen) is put on the paper as an image of just its area, copied from the
// raster page after the rasteriser has drawn it. Internal to the gdi module.
#pragma once

#include "platform/gdi/GdiImpl.h"

#include <memory>
#include <string>

namespace platform::gdi {

class PdfPages {
public:
    // A document on pages of the given capabilities (paper = PHYSICALWIDTH x PHYSICALHEIGHT at the
    // resolution, the printable area at PHYSICALOFFSETX/Y).
    PdfPages(const DeviceCaps& caps, const std::string& title);
    ~PdfPages();
    PdfPages(const PdfPages&) = delete;
    PdfPages& operator=(const PdfPages&) = delete;

    void BeginPage();
    void EndPage();
    // Ends the document; the PDF's bytes, or false with the reason.
    bool Finish(std::string& bytes, std::string* why);

    // The drawing calls in device pixels, each clipped by the canvas the rasteriser drew through.
    // A pen stroke along device points (the pen, its style and width, the background mode of the DC).
    void Stroke(DcObj& dc, const raster::Canvas& c, const std::vector<POINT>& pts, bool closed);
    // A rectangle, ellipse or rounded rectangle: the inside with ink (kind None: no inside), the outline with
    // the pen of device width penWidth (0: no outline) as the rasteriser draws it.
    void Shape(const raster::Canvas& c, const raster::ConvexShape& s, const raster::Ink& fill,
               const raster::Ink& pen, int penWidth);
    // An arc, pie or chord of the ellipse in s from angle a0 to a1 (counter-clockwise on the screen, the
    // rasteriser's angles; equal angles: the whole ellipse). kind: 0 arc, 1 pie, 2 chord.
    void ArcShape(const raster::Canvas& c, const raster::ConvexShape& s, double a0, double a1, int kind,
                  const raster::Ink& fill, const raster::Ink& pen, int penWidth);
    void Polygon(const raster::Canvas& c, const POINT* pts, const int* counts, int polygons, bool winding,
                 const raster::Ink& ink);
    void FillRect(const raster::Canvas& c, const raster::Ink& ink, long long l, long long t, long long r,
                  long long b);
    void FillRegion(const raster::Canvas& c, const raster::Ink& ink, const PixelRegion& deviceRegion);
    // One glyph of a text run with its pen position on the baseline; the glyphs of a run go out together
    // at FlushText as one text object.
    void Glyph(const raster::Canvas& c, text::RealizedFont& font, const text::Char& ch, long long x,
               long long baseline, const text::Glyph& g, std::uint32_t color);
    void FlushText();
    // A blit with the rasteriser's arguments.
    void Blit(const raster::Canvas& c, long long x, long long y, long long w, long long h,
              const raster::BlitSource* src, const raster::Ink* brush, DWORD rop, int stretchMode);
    // The raster page's pixels of a device rectangle once the rasteriser has drawn the call: for the calls
    // without a vector form.
    void Fallback(const raster::Canvas& c, long long l, long long t, long long r, long long b);

    // Counts for the tests: paths, glyphs, images and fallback images drawn so far.
    struct Counts {
        int paths = 0, glyphs = 0, images = 0, fallbacks = 0;
    };
    const Counts& Drawn() const { return m_counts; }

private:
    void TakeFallback();
    // The inks of a shape's inside and outline: false when nothing is to be drawn as paths (a picture of the
    // area is then taken instead where the inks have no vector form); else the clip is set.
    bool ShapeInks(const raster::Canvas& c, const raster::ConvexShape& s, const raster::Ink& fill,
                   const raster::Ink& pen, int penWidth, bool filled, std::uint32_t& fillColor, bool& fillNone,
                   std::uint32_t& penColor, bool& penNone);
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    Counts m_counts;
};

// The vector page of a printer DC between StartPage and EndPage (none for preview DCs and between pages).
PdfPages* PageVectors(DcObj& dc);

} // namespace platform::gdi
