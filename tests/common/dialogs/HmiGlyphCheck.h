// Whether an HMI screen editor painted a cell from the LCD's character picture: the editor paints into a
// memory bitmap, and each dot of the picture's 8 x 16 or 8 x 18 rows (read from the resource library on its
// own) is compared with the pixel at the centre of where that dot lands in the cell. Ink is near black; the
// pictures' lime ground, the LCD's green and the palette's white are light.
#pragma once

#include "common/dialogs/HmiEditorBase.h"
#include "common/panel/GlyphDots.h"

#include "platform/gdi/Dc.h"

#include <string>

namespace hmi_test {

// Characters of the palette, one of each kind, for the editors' picture tests.
struct PictureCase {
    BYTE code;
    const char* what;
};
inline constexpr PictureCase kPictureCases[] = {
    {'A', "a letter"}, {0x81, "u with diaeresis"}, {0x7B, "an arrow"},     {0xFC, "the lamp"},
    {0xE8, "a bar"},   {0xA1, "an extended code"}, {0xF4, "n with tilde"}, {0xA0, "a with acute"}};

// The dots that differ between the picture of nGlyph (its upper nRows rows) and the painted cell rc; -1 when
// the library has no picture of nGlyph. A dark pixel is ink, a light one ground.
inline int GlyphCellMismatches(CHmiEditorBase& dlg, const CRect& rc, int nGlyph, int nRows) {
    panel::GlyphDots dots;
    if (!panel::LoadGlyphDots(nGlyph, dots))
        return -1;
    CRect all = dlg.LcdArea();
    all.UnionRect(&all, dlg.PaletteArea());
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, all.right + 4, all.bottom + 4);
    CBitmap* pOld = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, all.right + 4, all.bottom + 4, RGB(255, 255, 255));
    dlg.PaintEditor(dc);
    int bad = 0;
    for (int y = 0; y < nRows; ++y)
        for (int x = 0; x < panel::kGlyphPictureWidth; ++x) {
            const int px = rc.left + (2 * x + 1) * rc.Width() / (2 * panel::kGlyphPictureWidth);
            const int py = rc.top + (2 * y + 1) * rc.Height() / (2 * nRows);
            const COLORREF c = dc.GetPixel(px, py);
            const bool dark = GetRValue(c) + GetGValue(c) + GetBValue(c) < 200; // lime ground is light
            if (dark != dots[(size_t)(y * panel::kGlyphPictureWidth + x)])
                ++bad;
        }
    dc.SelectObject(pOld);
    return bad;
}

} // namespace hmi_test
