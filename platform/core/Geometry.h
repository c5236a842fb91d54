// CPoint, CSize and CRect over the Win32 POINT, SIZE and RECT, plus the Win32 rectangle functions. Rectangles
// are half-open: a point on the right or bottom edge is outside, and a rectangle with right <= left is empty.
#pragma once

#include "platform/core/WinTypes.h"

// Declared ahead because CSize's operators return CPoint and CRect. Those bodies are defined
// inline further down, once the classes are complete.
class CPoint;
class CRect;

// CSize and CPoint are also used as views of a RECT's corners (TopLeft, BottomRight), so they may alias other
// types.
class __attribute__((__may_alias__)) CSize : public SIZE {
public:
    CSize() {
        cx = 0;
        cy = 0;
    }
    CSize(int initCX, int initCY) {
        cx = initCX;
        cy = initCY;
    }
    CSize(SIZE initSize) : SIZE(initSize) {}
    CSize(POINT initPt) {
        cx = initPt.x;
        cy = initPt.y;
    }
    // Low word is cx, high word cy, as signed 16-bit values.
    explicit CSize(DWORD dwSize) {
        // The casts to short sign-extend each 16-bit half: 0xFFFF gives -1, so a DWORD 0x0002FFFF
        // becomes cx -1, cy 2.
        cx = (short)LOWORD(dwSize);
        cy = (short)HIWORD(dwSize);
    }

    void SetSize(int CX, int CY) {
        cx = CX;
        cy = CY;
    }
    friend bool operator==(const CSize& a, const CSize& b) { return a.cx == b.cx && a.cy == b.cy; }
    friend bool operator==(const CSize& a, const SIZE& b) { return a.cx == b.cx && a.cy == b.cy; }
    void operator+=(SIZE s) {
        cx += s.cx;
        cy += s.cy;
    }
    void operator-=(SIZE s) {
        cx -= s.cx;
        cy -= s.cy;
    }
    CSize operator+(SIZE s) const { return CSize(cx + s.cx, cy + s.cy); }
    CSize operator-(SIZE s) const { return CSize(cx - s.cx, cy - s.cy); }
    CSize operator-() const { return CSize(-cx, -cy); }
    CPoint operator+(POINT p) const;
    CPoint operator-(POINT p) const;
    CRect operator+(const RECT* r) const;
    CRect operator-(const RECT* r) const;
};

class __attribute__((__may_alias__)) CPoint : public POINT {
public:
    CPoint() {
        x = 0;
        y = 0;
    }
    CPoint(int initX, int initY) {
        x = initX;
        y = initY;
    }
    CPoint(POINT initPt) : POINT(initPt) {}
    CPoint(SIZE initSize) {
        x = initSize.cx;
        y = initSize.cy;
    }
    // From a mouse message's LPARAM: low word x, high word y, as signed 16-bit values.
    explicit CPoint(LPARAM dwPoint) {
        // Same split as CSize's DWORD constructor. Going through ULONG_PTR first takes the words
        // of the unsigned value, and the short casts keep negative screen coordinates such as -3.
        x = (short)LOWORD((ULONG_PTR)dwPoint);
        y = (short)HIWORD((ULONG_PTR)dwPoint);
    }

    void Offset(int xOffset, int yOffset) {
        x += xOffset;
        y += yOffset;
    }
    void Offset(POINT p) { Offset(p.x, p.y); }
    void Offset(SIZE s) { Offset(s.cx, s.cy); }
    void SetPoint(int X, int Y) {
        x = X;
        y = Y;
    }
    friend bool operator==(const CPoint& a, const CPoint& b) { return a.x == b.x && a.y == b.y; }
    friend bool operator==(const CPoint& a, const POINT& b) { return a.x == b.x && a.y == b.y; }
    void operator+=(SIZE s) { Offset(s); }
    void operator-=(SIZE s) { Offset(-s.cx, -s.cy); }
    void operator+=(POINT p) { Offset(p); }
    void operator-=(POINT p) { Offset(-p.x, -p.y); }
    CPoint operator+(SIZE s) const { return CPoint(x + s.cx, y + s.cy); }
    CPoint operator-(SIZE s) const { return CPoint(x - s.cx, y - s.cy); }
    CPoint operator-() const { return CPoint(-x, -y); }
    CPoint operator+(POINT p) const { return CPoint(x + p.x, y + p.y); }
    // Point minus point is a distance, so it yields a CSize. Point plus point still yields a
    // CPoint.
    CSize operator-(POINT p) const { return CSize(x - p.x, y - p.y); }
    CRect operator+(const RECT* r) const;
    CRect operator-(const RECT* r) const;
};

// Defined after CPoint because returning a CPoint by value needs the complete class.
inline CPoint CSize::operator+(POINT p) const {
    return CPoint(cx + p.x, cy + p.y);
}
inline CPoint CSize::operator-(POINT p) const {
    return CPoint(cx - p.x, cy - p.y);
}

class CRect : public RECT {
public:
    // A default CRect is all zero: both empty and null.
    CRect() { SetRectEmpty(); }
    CRect(int l, int t, int r, int b) { SetRect(l, t, r, b); }
    CRect(const RECT& src) : RECT(src) {}
    CRect(LPCRECT lpSrc) { CopyRect(lpSrc); }
    CRect(POINT point, SIZE size) { SetRect(point.x, point.y, point.x + size.cx, point.y + size.cy); }
    CRect(POINT topLeft, POINT bottomRight) { SetRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y); }

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    // Views left and top as a CPoint in place. This relies on RECT's members lying in the order
    // left, top, right, bottom. A write through the returned reference moves that corner of the
    // rectangle itself.
    CPoint& TopLeft() { return *reinterpret_cast<CPoint*>(&left); }
    CPoint& BottomRight() { return *reinterpret_cast<CPoint*>(&right); }
    const CPoint& TopLeft() const { return *reinterpret_cast<const CPoint*>(&left); }
    const CPoint& BottomRight() const { return *reinterpret_cast<const CPoint*>(&right); }
    // Integer division truncates toward zero: (0, 0, 5, 5) has centre (2, 2), and (-5, 0, 0, 0)
    // has x -2.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

    // These conversions let a CRect be passed wherever the Win32 functions take LPRECT or LPCRECT.
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }

    // Empty: no area (right <= left or bottom <= top). Null: all four coordinates zero.
    BOOL IsRectEmpty() const { return right <= left || bottom <= top; }
    // (5, 5, 5, 5) is empty but not null. Only (0, 0, 0, 0) is null.
    BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // Inside when left <= x < right and top <= y < bottom.
    BOOL PtInRect(POINT pt) const { return pt.x >= left && pt.x < right && pt.y >= top && pt.y < bottom; }

    void SetRect(int x1, int y1, int x2, int y2) {
        left = x1;
        top = y1;
        right = x2;
        bottom = y2;
    }
    void SetRect(POINT topLeft, POINT bottomRight) {
        SetRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
    }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    // A null source leaves the rectangle as it was.
    void CopyRect(LPCRECT lpSrc) {
        if (lpSrc)
            *static_cast<RECT*>(this) = *lpSrc;
    }
    BOOL EqualRect(LPCRECT r) const {
        return r && left == r->left && top == r->top && right == r->right && bottom == r->bottom;
    }

    void InflateRect(int x, int y) {
        left -= x;
        top -= y;
        right += x;
        bottom += y;
    }
    void InflateRect(SIZE s) { InflateRect(s.cx, s.cy); }
    // Each member of r is an amount for its own side, not a rectangle. r = (1, 2, 3, 4) moves left
    // out by 1, top by 2, right by 3 and bottom by 4.
    void InflateRect(LPCRECT r) {
        left -= r->left;
        top -= r->top;
        right += r->right;
        bottom += r->bottom;
    }
    void InflateRect(int l, int t, int r, int b) {
        left -= l;
        top -= t;
        right += r;
        bottom += b;
    }
    // Deflating is inflating by the negated amounts: DeflateRect(1, 1) on (0, 0, 10, 10) gives (1,
    // 1, 9, 9).
    void DeflateRect(int x, int y) { InflateRect(-x, -y); }
    void DeflateRect(SIZE s) { InflateRect(-s.cx, -s.cy); }
    void DeflateRect(LPCRECT r) {
        left += r->left;
        top += r->top;
        right -= r->right;
        bottom -= r->bottom;
    }
    void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }

    void OffsetRect(int x, int y) {
        left += x;
        top += y;
        right += x;
        bottom += y;
    }
    void OffsetRect(POINT p) { OffsetRect(p.x, p.y); }
    void OffsetRect(SIZE s) { OffsetRect(s.cx, s.cy); }
    // Keeps the width. right is shifted by the same distance before left changes: (2, 0, 7, 0)
    // after MoveToX(10) is (10, 0, 15, 0).
    void MoveToX(int x) {
        right += x - left;
        left = x;
    }
    void MoveToY(int y) {
        bottom += y - top;
        top = y;
    }
    void MoveToXY(int x, int y) {
        MoveToX(x);
        MoveToY(y);
    }
    void MoveToXY(POINT p) { MoveToXY(p.x, p.y); }

    // Swaps coordinates so that left <= right and top <= bottom.
    void NormalizeRect();
    // Intersection and union as the Win32 calls: FALSE and an empty (all zero) rectangle when the result is
    // empty.
    BOOL IntersectRect(LPCRECT r1, LPCRECT r2);
    BOOL UnionRect(LPCRECT r1, LPCRECT r2);
    BOOL SubtractRect(LPCRECT r1, LPCRECT r2);

    CRect& operator=(const RECT& src) {
        *static_cast<RECT*>(this) = src;
        return *this;
    }
    friend bool operator==(const CRect& a, const CRect& b) { return a.EqualRect(&b); }
    friend bool operator==(const CRect& a, const RECT& b) { return a.EqualRect(&b); }
    void operator+=(POINT p) { OffsetRect(p); }
    void operator+=(SIZE s) { OffsetRect(s); }
    void operator+=(LPCRECT r) { InflateRect(r); }
    void operator-=(POINT p) { OffsetRect(-p.x, -p.y); }
    void operator-=(SIZE s) { OffsetRect(-s.cx, -s.cy); }
    void operator-=(LPCRECT r) { DeflateRect(r); }
    // The rectangle is both destination and first source. This works because the global function
    // builds its result before storing it. When the rectangles do not overlap, this becomes all
    // zero.
    void operator&=(const RECT& r) { IntersectRect(this, &r); }
    // As with &=, an empty side is skipped: unioning with an empty rect leaves this unchanged, and
    // two empty rects give all zero.
    void operator|=(const RECT& r) { UnionRect(this, &r); }
    CRect operator+(POINT p) const {
        CRect r(*this);
        r.OffsetRect(p);
        return r;
    }
    CRect operator-(POINT p) const {
        CRect r(*this);
        r.OffsetRect(-p.x, -p.y);
        return r;
    }
    CRect operator+(SIZE s) const {
        CRect r(*this);
        r.OffsetRect(s);
        return r;
    }
    CRect operator-(SIZE s) const {
        CRect r(*this);
        r.OffsetRect(-s.cx, -s.cy);
        return r;
    }
    CRect operator+(LPCRECT lp) const {
        CRect r(*this);
        r.InflateRect(lp);
        return r;
    }
    CRect operator-(LPCRECT lp) const {
        CRect r(*this);
        r.DeflateRect(lp);
        return r;
    }
    // r starts all zero and, when nothing overlaps, stays that way, matching the global function's
    // empty result.
    CRect operator&(const RECT& r2) const {
        CRect r;
        r.IntersectRect(this, &r2);
        return r;
    }
    CRect operator|(const RECT& r2) const {
        CRect r;
        r.UnionRect(this, &r2);
        return r;
    }
};

// The order is the rectangle's, not the size's: size - rect is the rectangle offset by minus the
// size. For r = (10, 10, 20, 20) and size (2, 3) it gives (8, 7, 18, 17).
inline CRect CSize::operator+(const RECT* r) const {
    return CRect(r) + *this;
}
inline CRect CSize::operator-(const RECT* r) const {
    return CRect(r) - *this;
}
// As for CSize: the point offsets the rectangle, and point - rect offsets it by minus the point.
inline CRect CPoint::operator+(const RECT* r) const {
    return CRect(r) + *this;
}
inline CRect CPoint::operator-(const RECT* r) const {
    return CRect(r) - *this;
}

// The Win32 rectangle and point functions, with the same half-open and emptiness rules.
BOOL SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom);
BOOL SetRectEmpty(LPRECT lprc);
BOOL CopyRect(LPRECT lprcDst, const RECT* lprcSrc);
BOOL IsRectEmpty(const RECT* lprc);
BOOL PtInRect(const RECT* lprc, POINT pt);
BOOL OffsetRect(LPRECT lprc, int dx, int dy);
BOOL InflateRect(LPRECT lprc, int dx, int dy);
BOOL IntersectRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2);
BOOL UnionRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2);
BOOL SubtractRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2);
BOOL EqualRect(const RECT* lprc1, const RECT* lprc2);
