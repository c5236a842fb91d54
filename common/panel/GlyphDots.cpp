/*
 * Reads a glyph's bitmap from the resource library into a fixed 8 x 18 row-major array of dark-dot
 * flags, keeps one such array per glyph id for a page, and draws an array onto a device context
 * with an AND raster operation. LoadGlyphDots does the reading. GlyphDotsCache::Dots calls it at
 * most once per id and remembers failures too. DrawGlyphDotsAnd turns the flags back into a small
 * monochrome picture and stretches it onto the target.
 */
#include "common/panel/GlyphDots.h"

namespace panel {

bool LoadGlyphDots(int nGlyph, GlyphDots& dots) {
    // Cleared first, so a failed load returns all false and pixels beyond a smaller bitmap stay
    // false.
    dots.fill(false);
    CBitmap bmp;
    if (nGlyph <= 0 || !bmp.LoadBitmap((UINT)nGlyph))
        return false;
    BITMAP info{};
    bmp.GetBitmap(&info);
    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    CBitmap* pOld = mem.SelectObject(&bmp);
    // The picture is clipped to 8 x 18. The index below still uses the full width as its stride,
    // so a 6-pixel-wide bitmap fills columns 0-5 of each 8-cell row.
    const int w = info.bmWidth < kGlyphPictureWidth ? info.bmWidth : kGlyphPictureWidth;
    const int h = info.bmHeight < kGlyphPictureHeight ? info.bmHeight : kGlyphPictureHeight;
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            const COLORREF c = mem.GetPixel(col, row);
            // Dark dots: the ink of a character, the background of an inverted one (the LCD's own light
            // background is not ink).
            const int luma = (299 * GetRValue(c) + 587 * GetGValue(c) + 114 * GetBValue(c)) / 1000;
            // Worked example: pure red (255, 0, 0) gives 299 * 255 / 1000 = 76, which counts as a
            // dot. Mid grey (128, 128, 128) gives 128, which does not.
            dots[(size_t)(row * kGlyphPictureWidth + col)] = luma < 100;
        }
    // The original bitmap is selected back before the DC is deleted, so bmp is no longer selected
    // into it when both go out of scope.
    mem.SelectObject(pOld);
    mem.DeleteDC();
    return true;
}

const GlyphDots* GlyphDotsCache::Dots(int nGlyph) {
    auto it = m_dots.find(nGlyph);
    if (it == m_dots.end()) {
        // A failed load is stored with first = false, so an id without a picture is not searched
        // for again on every call.
        std::pair<bool, GlyphDots> entry;
        entry.first = LoadGlyphDots(nGlyph, entry.second);
        it = m_dots.emplace(nGlyph, entry).first;
    }
    // The pointer refers to the map's own node, and std::map nodes do not move on insertion, so it
    // stays usable while the cache lives.
    return it->second.first ? &it->second.second : nullptr;
}

void DrawGlyphDotsAnd(CDC* pDC, int x, int y, const GlyphDots& dots, float s) {
    CDC mem;
    mem.CreateCompatibleDC(pDC);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(pDC, kGlyphPictureWidth, kGlyphPictureHeight);
    CBitmap* pOldBitmap = mem.SelectObject(&bitmap);
    // The background is white because white ANDed with the page leaves the page unchanged. Only
    // the black dots darken it.
    mem.FillSolidRect(0, 0, kGlyphPictureWidth, kGlyphPictureHeight, RGB(255, 255, 255));
    for (int row = 0; row < kGlyphPictureHeight; ++row)
        for (int col = 0; col < kGlyphPictureWidth; ++col)
            if (dots[(size_t)(row * kGlyphPictureWidth + col)])
                mem.SetPixel(col, row, RGB(0, 0, 0));
    // The target size is truncated: a scale of 2.5 draws 20 x 45 device units.
    pDC->StretchBlt(x, y, (int)(kGlyphPictureWidth * s), (int)(kGlyphPictureHeight * s), &mem, 0, 0,
                    kGlyphPictureWidth, kGlyphPictureHeight, SRCAND);
    mem.SelectObject(pOldBitmap);
    bitmap.DeleteObject();
    mem.DeleteDC();
}

} // namespace panel
