// Painter pieces of the relay's front panel, shared by both editors' panels: a resource bitmap copied at a
// point, the 64 cells of the LCD window (8 x 18 glyph bitmaps by glyph id, two-cell 16 x 16 word and user
// characters), the underline cursor and the pressed key. Bitmaps are loaded from the resource library at each
// paint; an id the library lacks draws nothing.
#pragma once

#include "platform/core/Geometry.h"
#include "platform/core/WinTypes.h"
#include "platform/gdi/Gdi.h"

#include <vector>

namespace panel {

// Copies resource bitmap nId with its top-left corner at (x, y); FALSE when the library lacks it.
BOOL DrawResourceBitmap(CDC* pDC, UINT nId, int x, int y);
// Stretches resource bitmap nId from (srcW x srcH) into the rectangle (x, y, cx, cy).
BOOL StretchResourceBitmap(CDC* pDC, UINT nId, int srcW, int srcH, int x, int y, int cx, int cy);

// The 16 x 16 dot patterns the two-cell glyphs draw from (32 bytes each, 16 rows of two bytes, most significant
// bit leftmost); a null table, or fonts not open, draws no pattern (the cells are still consumed).
struct LcdWordTables {
    const BYTE (*pBuiltin)[32] = nullptr; // 96 entries (glyph 1216)
    int nBuiltin = 0;
    const BYTE (*pUser)[32] = nullptr; // 60 entries (glyph 1210)
    int nUser = 0;
    bool bFontOpen = true; // the built-in words come from the font file
};

// Draws the 64 cells of the window that starts at nStart into the first 64 rectangles. A cell of 1216 or 1210
// takes the next cell (also beyond the window) as its index and draws a 20 x 20 white square with a dot for
// each set bit at the first cell's corner; both cells are consumed. An index outside its table draws nothing.
void PaintLcdCells(CDC* pDC, const int* pCells, int nCellCount, int nStart, const std::vector<RECT>& rects,
                   const LcdWordTables& words);
// The 16 x 16 pattern at (x, y): a 20 x 20 white square with one black dot per set bit at (2 + column, 2 + row).
void DrawWordGlyph(CDC* pDC, const BYTE* pPattern, int x, int y);
// The underline cursor under a cell: bitmap 514 (8 x 2) stretched to 10 x 2, 3 pixels above the cell's bottom.
void DrawUnderline(CDC* pDC, const RECT& rcCell);

// The model's name under the brand on the housing, one picture serving several models: black text in the
// default GUI font at (12, 72) from the picture's corner. An empty name draws nothing.
inline constexpr int kModelNameLeft = 12, kModelNameTop = 72;
void DrawModelName(CDC* pDC, POINT ptPicture, const char* pszName);

} // namespace panel
