// The dark dots of the LCD's 8 x 18 character pictures, as both editors put them on paper: a picture's ink
// (and the background of an inverted character) without the LCD's own light background, read once per page,
// and drawn as a white picture with those dots combined by AND, so that only the dots mark the page.
#pragma once

#include "platform/gdi/Gdi.h"

#include <array>
#include <map>
#include <utility>

namespace panel {

inline constexpr int kGlyphPictureWidth = 8;
inline constexpr int kGlyphPictureHeight = 18;
using GlyphDots = std::array<bool, kGlyphPictureWidth * kGlyphPictureHeight>; // row-major

// The dark dots of the picture of a glyph id in the resource library; false when the library has none.
bool LoadGlyphDots(int nGlyph, GlyphDots& dots);

// The pictures of one page: each id read once; an id without a picture is kept as absent (null).
class GlyphDotsCache {
public:
    const GlyphDots* Dots(int nGlyph);

private:
    std::map<int, std::pair<bool, GlyphDots>> m_dots;
};

// The dots as a white 8 x 18 picture with black dots, stretched to (x, y) by the scale (device units per
// picture pixel) and combined with the page by AND.
void DrawGlyphDotsAnd(CDC* pDC, int x, int y, const GlyphDots& dots, float fScale);

} // namespace panel
