// The Win32 drawing calls on handles. The MFC classes (Dc.h, GdiObject.h) are thin wrappers over these, so
// code that mixes CDC methods with ::Win32 calls on the same handle sees one state. Every call on a stale or
// foreign handle fails the Win32 way (FALSE, NULL, CLR_INVALID, GDI_ERROR) and touches nothing.
#pragma once

#include "platform/core/WinTypes.h"
#include "platform/gdi/GdiTypes.h"

// Device contexts
// --------------------------------------------------------------------------------------------- "DISPLAY"
// gives a screen information context; the PDF printer's driver or device name gives a printer DC (NULL while
// printing is switched off, see Printer.h).
HDC CreateDC(LPCTSTR lpszDriver, LPCTSTR lpszDevice, LPCTSTR lpszOutput, const DEVMODE* lpInitData);
HDC CreateIC(LPCTSTR lpszDriver, LPCTSTR lpszDevice, LPCTSTR lpszOutput, const DEVMODE* lpInitData);
inline HDC CreateDCA(LPCTSTR a, LPCTSTR b, LPCTSTR c, const DEVMODE* d) {
    return CreateDC(a, b, c, d);
}
// A memory DC with a 1x1 bitmap selected; NULL or any DC as model.
HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
int SaveDC(HDC hdc);
BOOL RestoreDC(HDC hdc, int nSavedDC); // a negative number counts back from the latest save
int GetDeviceCaps(HDC hdc, int index);
HGDIOBJ GetCurrentObject(HDC hdc, UINT type);

// Objects
// -------------------------------------------------------------------------------------------------------
HGDIOBJ GetStockObject(int fnObject);
// The previous object of the same kind; for a region the clip result (SIMPLEREGION...) as a handle value.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h);
// Deleting a stock object does nothing and succeeds; an object still selected into a DC stays usable there.
BOOL DeleteObject(HGDIOBJ h);
int GetObject(HGDIOBJ h, int cbBuffer, LPVOID lpvObject);
inline int GetObjectA(HGDIOBJ h, int cb, LPVOID p) {
    return GetObject(h, cb, p);
}
DWORD GetObjectType(HGDIOBJ h);
BOOL UnrealizeObject(HGDIOBJ h);

HPEN CreatePen(int fnPenStyle, int nWidth, COLORREF crColor);
HPEN CreatePenIndirect(const LOGPEN* lplgpn);
HPEN ExtCreatePen(DWORD dwPenStyle, DWORD dwWidth, const LOGBRUSH* lplb, DWORD dwStyleCount,
                  const DWORD* lpStyle);
HBRUSH CreateSolidBrush(COLORREF crColor);
HBRUSH CreateHatchBrush(int fnStyle, COLORREF clrref);
HBRUSH CreatePatternBrush(HBITMAP hbmp);
HBRUSH CreateBrushIndirect(const LOGBRUSH* lplb);
HFONT CreateFontIndirect(const LOGFONT* lplf);
inline HFONT CreateFontIndirectA(const LOGFONT* lplf) {
    return CreateFontIndirect(lplf);
}
HFONT CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int fnWeight, DWORD fdwItalic,
                 DWORD fdwUnderline, DWORD fdwStrikeOut, DWORD fdwCharSet, DWORD fdwOutputPrecision,
                 DWORD fdwClipPrecision, DWORD fdwQuality, DWORD fdwPitchAndFamily, LPCTSTR lpszFace);
inline HFONT CreateFontA(int h, int w, int e, int o, int wt, DWORD it, DWORD ul, DWORD so, DWORD cs, DWORD op,
                         DWORD cp, DWORD q, DWORD pf, LPCTSTR face) {
    return CreateFont(h, w, e, o, wt, it, ul, so, cs, op, cp, q, pf, face);
}

HBITMAP CreateBitmap(int nWidth, int nHeight, UINT cPlanes, UINT cBitsPerPel, const void* lpvBits);
HBITMAP CreateBitmapIndirect(const BITMAP* lpbm);
// Always a colour bitmap (32 bits a pixel), whatever the DC.
HBITMAP CreateCompatibleBitmap(HDC hdc, int nWidth, int nHeight);
HBITMAP CreateDiscardableBitmap(HDC hdc, int nWidth, int nHeight);
// 32-bit DIB sections share their bits with the bitmap (top-down or bottom-up); other depths are refused.
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT iUsage, void** ppvBits, HANDLE hSection,
                         DWORD dwOffset);
// A device bitmap made from a DIB (CBM_INIT: with its bits).
constexpr DWORD CBM_INIT = 0x04;
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* lpbmih, DWORD fdwInit, const void* lpbInit,
                       const BITMAPINFO* lpbmi, UINT fuUsage);
LONG GetBitmapBits(HBITMAP hbmp, LONG cbBuffer, LPVOID lpvBits);
LONG SetBitmapBits(HBITMAP hbmp, DWORD cBytes, const void* lpBits);
// DIB rows of a bitmap (8, 24 or 32 bits) in the layout the header asks for; with lpvBits NULL fills the
// header.
int GetDIBits(HDC hdc, HBITMAP hbmp, UINT uStartScan, UINT cScanLines, LPVOID lpvBits, BITMAPINFO* lpbi,
              UINT uUsage);
int SetDIBits(HDC hdc, HBITMAP hbmp, UINT uStartScan, UINT cScanLines, const void* lpvBits,
              const BITMAPINFO* lpbmi, UINT fuColorUse);
BOOL SetBitmapDimensionEx(HBITMAP hBitmap, int nWidth, int nHeight, LPSIZE lpSize);
BOOL GetBitmapDimensionEx(HBITMAP hBitmap, LPSIZE lpDimension);

HRGN CreateRectRgn(int nLeftRect, int nTopRect, int nRightRect, int nBottomRect);
HRGN CreateRectRgnIndirect(const RECT* lprc);
HRGN CreateEllipticRgn(int nLeftRect, int nTopRect, int nRightRect, int nBottomRect);
HRGN CreateEllipticRgnIndirect(const RECT* lprc);
HRGN CreateRoundRectRgn(int x1, int y1, int x2, int y2, int w, int h);
HRGN CreatePolygonRgn(const POINT* lppt, int cPoints, int fnPolyFillMode);
HRGN CreatePolyPolygonRgn(const POINT* lppt, const INT* lpPolyCounts, int nCount, int fnPolyFillMode);
int CombineRgn(HRGN hrgnDest, HRGN hrgnSrc1, HRGN hrgnSrc2, int fnCombineMode);
BOOL EqualRgn(HRGN hSrcRgn1, HRGN hSrcRgn2);
int OffsetRgn(HRGN hrgn, int nXOffset, int nYOffset);
BOOL PtInRegion(HRGN hrgn, int X, int Y);
BOOL RectInRegion(HRGN hrgn, const RECT* lprc);
int GetRgnBox(HRGN hrgn, LPRECT lprc);
BOOL SetRectRgn(HRGN hrgn, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect);

HPALETTE CreatePalette(const LOGPALETTE* lplgpl);
HPALETTE CreateHalftonePalette(HDC hdc);
UINT GetPaletteEntries(HPALETTE hpal, UINT iStartIndex, UINT nEntries, LPPALETTEENTRY lppe);
UINT SetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, const PALETTEENTRY* lppe);
BOOL ResizePalette(HPALETTE hpal, UINT nEntries);
BOOL AnimatePalette(HPALETTE hpal, UINT iStartIndex, UINT cEntries, const PALETTEENTRY* ppe);
UINT GetNearestPaletteIndex(HPALETTE hpal, COLORREF crColor);
HPALETTE SelectPalette(HDC hdc, HPALETTE hpal, BOOL bForceBackground);
UINT RealizePalette(HDC hdc);
COLORREF GetNearestColor(HDC hdc, COLORREF crColor);

// Icons: a colour image and its mask, drawn AND-mask then XOR-image.
HICON CreateIconIndirect(PICONINFO piconinfo);
BOOL GetIconInfo(HICON hIcon, PICONINFO piconinfo);
BOOL DestroyIcon(HICON hIcon);
HICON CopyIcon(HICON hIcon);
BOOL DrawIcon(HDC hdc, int X, int Y, HICON hIcon);
constexpr UINT DI_MASK = 0x0001;
constexpr UINT DI_IMAGE = 0x0002;
constexpr UINT DI_NORMAL = 0x0003;
BOOL DrawIconEx(HDC hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth, UINT istepIfAniCur,
                HBRUSH hbrFlickerFreeDraw, UINT diFlags);

// Attributes
// ----------------------------------------------------------------------------------------------------
COLORREF SetTextColor(HDC hdc, COLORREF crColor);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF crColor);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int iBkMode);
int GetBkMode(HDC hdc);
int SetROP2(HDC hdc, int fnDrawMode);
int GetROP2(HDC hdc);
int SetPolyFillMode(HDC hdc, int iPolyFillMode);
int GetPolyFillMode(HDC hdc);
int SetStretchBltMode(HDC hdc, int iStretchMode);
int GetStretchBltMode(HDC hdc);
UINT SetTextAlign(HDC hdc, UINT fMode);
UINT GetTextAlign(HDC hdc);
int SetTextCharacterExtra(HDC hdc, int nCharExtra);
int GetTextCharacterExtra(HDC hdc);
int SetArcDirection(HDC hdc, int ArcDirection);
int GetArcDirection(HDC hdc);
BOOL SetBrushOrgEx(HDC hdc, int nXOrg, int nYOrg, LPPOINT lppt);
BOOL GetBrushOrgEx(HDC hdc, LPPOINT lppt);
COLORREF SetDCBrushColor(HDC hdc, COLORREF crColor);
COLORREF SetDCPenColor(HDC hdc, COLORREF crColor);

// Coordinates
// ---------------------------------------------------------------------------------------------------
int SetMapMode(HDC hdc, int fnMapMode);
int GetMapMode(HDC hdc);
BOOL SetWindowOrgEx(HDC hdc, int X, int Y, LPPOINT lpPoint);
BOOL GetWindowOrgEx(HDC hdc, LPPOINT lpPoint);
BOOL OffsetWindowOrgEx(HDC hdc, int nXOffset, int nYOffset, LPPOINT lpPoint);
BOOL SetViewportOrgEx(HDC hdc, int X, int Y, LPPOINT lpPoint);
BOOL GetViewportOrgEx(HDC hdc, LPPOINT lpPoint);
BOOL OffsetViewportOrgEx(HDC hdc, int nXOffset, int nYOffset, LPPOINT lpPoint);
BOOL SetWindowExtEx(HDC hdc, int nXExtent, int nYExtent, LPSIZE lpSize);
BOOL GetWindowExtEx(HDC hdc, LPSIZE lpSize);
BOOL SetViewportExtEx(HDC hdc, int nXExtent, int nYExtent, LPSIZE lpSize);
BOOL GetViewportExtEx(HDC hdc, LPSIZE lpSize);
BOOL ScaleViewportExtEx(HDC hdc, int Xnum, int Xdenom, int Ynum, int Ydenom, LPSIZE lpSize);
BOOL ScaleWindowExtEx(HDC hdc, int Xnum, int Xdenom, int Ynum, int Ydenom, LPSIZE lpSize);
BOOL DPtoLP(HDC hdc, LPPOINT lpPoints, int nCount);
BOOL LPtoDP(HDC hdc, LPPOINT lpPoints, int nCount);

// Clipping
// ------------------------------------------------------------------------------------------------------
// Regions given to and taken from these calls are in device coordinates, as in Win32.
int SelectClipRgn(HDC hdc, HRGN hrgn);
int ExtSelectClipRgn(HDC hdc, HRGN hrgn, int fnMode);
int IntersectClipRect(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect);
int ExcludeClipRect(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect);
int OffsetClipRgn(HDC hdc, int nXOffset, int nYOffset);
// The box of what can be drawn (clip region, paint area, surface), in logical coordinates.
int GetClipBox(HDC hdc, LPRECT lprc);
int GetClipRgn(HDC hdc, HRGN hrgn);
BOOL PtVisible(HDC hdc, int X, int Y);
BOOL RectVisible(HDC hdc, const RECT* lprc);

// Lines and shapes
// ----------------------------------------------------------------------------------------------
BOOL MoveToEx(HDC hdc, int X, int Y, LPPOINT lpPoint);
BOOL GetCurrentPositionEx(HDC hdc, LPPOINT lpPoint);
// The end point is not drawn.
BOOL LineTo(HDC hdc, int nXEnd, int nYEnd);
BOOL Polyline(HDC hdc, const POINT* lppt, int cPoints);
BOOL PolylineTo(HDC hdc, const POINT* lppt, DWORD cCount);
BOOL PolyPolyline(HDC hdc, const POINT* lppt, const DWORD* lpdwPolyPoints, DWORD cCount);
BOOL Polygon(HDC hdc, const POINT* lpPoints, int nCount);
BOOL PolyPolygon(HDC hdc, const POINT* lpPoints, const INT* lpPolyCounts, int nCount);
// Outline with the pen, inside with the brush; covers left..right-1 and top..bottom-1.
BOOL Rectangle(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect);
BOOL RoundRect(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect, int nWidth,
               int nHeight);
BOOL Ellipse(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect);
// Counter-clockwise from the start ray to the end ray (SetArcDirection turns it); equal rays: the whole
// ellipse.
BOOL Arc(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect, int nXStartArc,
         int nYStartArc, int nXEndArc, int nYEndArc);
BOOL ArcTo(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect, int nXRadial1,
           int nYRadial1, int nXRadial2, int nYRadial2);
BOOL Pie(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect, int nXRadial1, int nYRadial1,
         int nXRadial2, int nYRadial2);
BOOL Chord(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect, int nXRadial1,
           int nYRadial1, int nXRadial2, int nYRadial2);
BOOL AngleArc(HDC hdc, int X, int Y, DWORD dwRadius, FLOAT eStartAngle, FLOAT eSweepAngle);
int FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr);
int FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr);
BOOL InvertRect(HDC hDC, const RECT* lprc);
// A dotted frame drawn by inversion: drawing it twice restores the pixels.
BOOL DrawFocusRect(HDC hDC, const RECT* lprc);
BOOL FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbr);
BOOL FrameRgn(HDC hdc, HRGN hrgn, HBRUSH hbr, int nWidth, int nHeight);
BOOL InvertRgn(HDC hdc, HRGN hrgn);
BOOL PaintRgn(HDC hdc, HRGN hrgn);
COLORREF SetPixel(HDC hdc, int X, int Y, COLORREF crColor);
BOOL SetPixelV(HDC hdc, int X, int Y, COLORREF crColor);
COLORREF GetPixel(HDC hdc, int nXPos, int nYPos);

// Bitmaps
// -------------------------------------------------------------------------------------------------------
BOOL BitBlt(HDC hdcDest, int nXDest, int nYDest, int nWidth, int nHeight, HDC hdcSrc, int nXSrc, int nYSrc,
            DWORD dwRop);
// Nearest-pixel scaling (BLACKONWHITE and WHITEONBLACK combine pixels when shrinking, HALFTONE averages);
// negative sizes mirror.
BOOL StretchBlt(HDC hdcDest, int nXOriginDest, int nYOriginDest, int nWidthDest, int nHeightDest, HDC hdcSrc,
                int nXOriginSrc, int nYOriginSrc, int nWidthSrc, int nHeightSrc, DWORD dwRop);
BOOL PatBlt(HDC hdc, int nXLeft, int nYLeft, int nWidth, int nHeight, DWORD dwRop);
BOOL MaskBlt(HDC hdcDest, int nXDest, int nYDest, int nWidth, int nHeight, HDC hdcSrc, int nXSrc, int nYSrc,
             HBITMAP hbmMask, int xMask, int yMask, DWORD dwRop);
// 1-, 4-, 8-, 16-, 24- and 32-bit DIBs (BI_RGB; BI_BITFIELDS at 16 and 32), rows bottom-up unless the height
// is negative; the source rectangle of a bottom-up DIB is counted from its bottom row, as in Win32. Returns
// the number of scan lines drawn, 0 on failure.
int StretchDIBits(HDC hdc, int XDest, int YDest, int nDestWidth, int nDestHeight, int XSrc, int YSrc,
                  int nSrcWidth, int nSrcHeight, const void* lpBits, const BITMAPINFO* lpBitsInfo,
                  UINT iUsage, DWORD dwRop);
int SetDIBitsToDevice(HDC hdc, int XDest, int YDest, DWORD dwWidth, DWORD dwHeight, int XSrc, int YSrc,
                      UINT uStartScan, UINT cScanLines, const void* lpvBits, const BITMAPINFO* lpbmi,
                      UINT fuColorUse);

// Text
// ----------------------------------------------------------------------------------------------------------
// Texts are GB18030 byte strings; a count of -1 means zero-terminated.
BOOL TextOut(HDC hdc, int nXStart, int nYStart, LPCTSTR lpString, int cbString);
inline BOOL TextOutA(HDC hdc, int x, int y, LPCTSTR s, int n) {
    return TextOut(hdc, x, y, s, n);
}
BOOL ExtTextOut(HDC hdc, int X, int Y, UINT fuOptions, const RECT* lprc, LPCTSTR lpString, UINT cbCount,
                const INT* lpDx);
inline BOOL ExtTextOutA(HDC hdc, int x, int y, UINT o, const RECT* r, LPCTSTR s, UINT n, const INT* dx) {
    return ExtTextOut(hdc, x, y, o, r, s, n, dx);
}
int DrawText(HDC hDC, LPCTSTR lpString, int nCount, LPRECT lpRect, UINT uFormat);
inline int DrawTextA(HDC hDC, LPCTSTR s, int n, LPRECT r, UINT f) {
    return DrawText(hDC, s, n, r, f);
}
int DrawTextEx(HDC hdc, LPTSTR lpchText, int cchText, LPRECT lprc, UINT dwDTFormat,
               LPDRAWTEXTPARAMS lpDTParams);
LONG TabbedTextOut(HDC hDC, int X, int Y, LPCTSTR lpString, int nCount, int nTabPositions,
                   const INT* lpnTabStopPositions, int nTabOrigin);
DWORD GetTabbedTextExtent(HDC hDC, LPCTSTR lpString, int nCount, int nTabPositions,
                          const INT* lpnTabStopPositions);
BOOL GetTextExtentPoint32(HDC hdc, LPCTSTR lpString, int c, LPSIZE lpSize);
inline BOOL GetTextExtentPoint32A(HDC hdc, LPCTSTR s, int c, LPSIZE sz) {
    return GetTextExtentPoint32(hdc, s, c, sz);
}
BOOL GetTextExtentPoint(HDC hdc, LPCTSTR lpString, int c, LPSIZE lpSize);
// Characters that fit in nMaxExtent (lpnFit) and the extent after each character (alpDx, optional).
BOOL GetTextExtentExPoint(HDC hdc, LPCTSTR lpszStr, int cchString, int nMaxExtent, LPINT lpnFit, LPINT alpDx,
                          LPSIZE lpSize);
BOOL GetTextMetrics(HDC hdc, LPTEXTMETRIC lptm);
inline BOOL GetTextMetricsA(HDC hdc, LPTEXTMETRIC tm) {
    return GetTextMetrics(hdc, tm);
}
int GetTextFace(HDC hdc, int nCount, LPTSTR lpFaceName);
BOOL GetCharWidth(HDC hdc, UINT iFirstChar, UINT iLastChar, LPINT lpBuffer);
BOOL GetCharWidth32(HDC hdc, UINT iFirstChar, UINT iLastChar, LPINT lpBuffer);
BOOL GetCharABCWidths(HDC hdc, UINT uFirstChar, UINT uLastChar, LPABC lpabc);

// System colours and flushing
// --------------------------------------------------------------------------------- The classic scheme
// (button face RGB(192, 192, 192) ...), fixed.
DWORD GetSysColor(int nIndex);
// A stock brush of the system colour; deleting it does nothing.
HBRUSH GetSysColorBrush(int nIndex);
BOOL GdiFlush();
