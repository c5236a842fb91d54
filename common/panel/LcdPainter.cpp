// The panel painter pieces.
#include "common/panel/LcdPainter.h"

#include "common/panel/LcdModel.h"

#include <cstring>

namespace panel {

BOOL DrawResourceBitmap(CDC* pDC, UINT nId, int x, int y) {
    CBitmap bmp;
    // Id 0 is refused before any load is tried.
    if (!pDC || nId == 0 || !bmp.LoadBitmap(nId))
        return FALSE;
    BITMAP info{};
    bmp.GetBitmap(&info);
    CDC mem;
    mem.CreateCompatibleDC(pDC);
    CBitmap* pOld = mem.SelectObject(&bmp);
    // The size comes from the bitmap itself, so each glyph is copied 1:1.
    pDC->BitBlt(x, y, info.bmWidth, info.bmHeight, &mem, 0, 0, SRCCOPY);
    // The original bitmap is selected back before DeleteDC, so bmp is released while no DC holds
    // it.
    mem.SelectObject(pOld);
    mem.DeleteDC();
    return TRUE;
}

BOOL StretchResourceBitmap(CDC* pDC, UINT nId, int srcW, int srcH, int x, int y, int cx, int cy) {
    CBitmap bmp;
    if (!pDC || nId == 0 || !bmp.LoadBitmap(nId))
        return FALSE;
    CDC mem;
    mem.CreateCompatibleDC(pDC);
    CBitmap* pOld = mem.SelectObject(&bmp);
    // The source size is the caller's, not read from the bitmap.
    pDC->StretchBlt(x, y, cx, cy, &mem, 0, 0, srcW, srcH, SRCCOPY);
    mem.SelectObject(pOld);
    mem.DeleteDC();
    return TRUE;
}

void DrawWordGlyph(CDC* pDC, const BYTE* pPattern, int x, int y) {
    // Only set bits are painted, so the square is whitened first to clear what was there before.
    // The pattern sits 2 pixels in from each edge.
    pDC->FillSolidRect(x, y, 20, 20, RGB(255, 255, 255));
    for (int row = 0; row < 16; ++row) {
        // The first byte of a row is its left half. Bytes 0x80, 0x01 give 0x8001: dots in columns
        // 0 and 15.
        const unsigned bits = (static_cast<unsigned>(pPattern[2 * row]) << 8) | pPattern[2 * row + 1];
        for (int col = 0; col < 16; ++col)
            if (bits & (0x8000u >> col))
                pDC->SetPixel(x + 2 + col, y + 2 + row, RGB(0, 0, 0));
    }
}

void PaintLcdCells(CDC* pDC, const int* pCells, int nCellCount, int nStart, const std::vector<RECT>& rects,
                   const LcdWordTables& words) {
    // Fewer than 64 rectangles shows fewer cells. Any beyond 64 are ignored.
    const int nShown = static_cast<int>(rects.size()) < kLcdWindowCells ? static_cast<int>(rects.size())
                                                                        : kLcdWindowCells;
    for (int i = 0; i < nShown; ++i) {
        const int cell = nStart + i;
        // A cell outside the buffer is skipped and leaves its rectangle as it was.
        if (cell < 0 || cell >= nCellCount)
            continue;
        const int glyph = pCells[cell];
        const RECT& rc = rects[static_cast<size_t>(i)];
        if (glyph == kGlyphWord16 || glyph == kGlyphUser16) {
            // The index is the next cell, read even when it lies beyond the window; an index outside the
            // table (a damaged HMI record can hold any byte) draws nothing.
            const int index = cell + 1 < nCellCount ? pCells[cell + 1] : -1;
            const bool builtin = glyph == kGlyphWord16;
            const BYTE(*table)[32] = builtin ? words.pBuiltin : words.pUser;
            const int size = builtin ? words.nBuiltin : words.nUser;
            // bFontOpen only gates the built-in table. User characters draw whenever their table
            // is set.
            if (table && index >= 0 && index < size && (!builtin || words.bFontOpen))
                DrawWordGlyph(pDC, table[index], rc.left, rc.top);
            // The index cell's own rectangle is therefore never painted. A two-cell glyph in the
            // window's last slot ends the loop.
            ++i; // both cells consumed
            continue;
        }
        // The glyph id is used directly as the resource id. A failed load draws nothing.
        DrawResourceBitmap(pDC, static_cast<UINT>(glyph), rc.left, rc.top);
    }
}

void DrawUnderline(CDC* pDC, const RECT& rcCell) {
    // For a cell whose bottom is 100, the line is 10 wide and covers rows 95 and 96.
    StretchResourceBitmap(pDC, kGlyphUnderline, 8, 2, rcCell.left, rcCell.bottom - 3 - 2, 10, 2);
}

void DrawModelName(CDC* pDC, POINT ptPicture, const char* pszName) {
    if (!pDC || !pszName || !*pszName)
        return;
    // The previous font, background mode and colour are restored after the text, so the DC goes
    // back to the caller as it came.
    CFont* pOldFont = static_cast<CFont*>(pDC->SelectStockObject(DEFAULT_GUI_FONT));
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = pDC->SetTextColor(RGB(0, 0, 0));
    pDC->TextOut(ptPicture.x + kModelNameLeft, ptPicture.y + kModelNameTop, pszName, (int)std::strlen(pszName));
    pDC->SetTextColor(oldColour);
    pDC->SetBkMode(oldMode);
    pDC->SelectObject(pOldFont);
}

} // namespace panel
