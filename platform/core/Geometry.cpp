// CRect operations that are more than one line, and the Win32 rectangle functions on plain RECTs.

#include "platform/core/Geometry.h"

#include <algorithm>
#include <utility>

// Orders each pair of coordinates by swapping, so (10, 5, 2, 8) becomes (2, 5, 10, 8); a rectangle
// with its corners given in reverse then has a real area.
void CRect::NormalizeRect() {
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
}

// Passes this as the destination to the global function. r1 or r2 may also be this, because each
// global function reads its inputs into locals before it stores the result.
BOOL CRect::IntersectRect(LPCRECT r1, LPCRECT r2) {
    return ::IntersectRect(this, r1, r2);
}
BOOL CRect::UnionRect(LPCRECT r1, LPCRECT r2) {
    return ::UnionRect(this, r1, r2);
}
BOOL CRect::SubtractRect(LPCRECT r1, LPCRECT r2) {
    return ::SubtractRect(this, r1, r2);
}

// A null destination returns FALSE and writes nothing. Every global function here treats null
// arguments the same way.
BOOL SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom) {
    if (!lprc)
        return FALSE;
    *lprc = RECT{xLeft, yTop, xRight, yBottom};
    return TRUE;
}

BOOL SetRectEmpty(LPRECT lprc) {
    return SetRect(lprc, 0, 0, 0, 0);
}

BOOL CopyRect(LPRECT lprcDst, const RECT* lprcSrc) {
    if (!lprcDst || !lprcSrc)
        return FALSE;
    *lprcDst = *lprcSrc;
    return TRUE;
}

BOOL IsRectEmpty(const RECT* lprc) {
    // A null pointer counts as empty. A rectangle with no width or no height is empty: (0, 0, 0,
    // 5) is empty because right <= left.
    return !lprc || lprc->right <= lprc->left || lprc->bottom <= lprc->top;
}

BOOL PtInRect(const RECT* lprc, POINT pt) {
    // Half-open: for (0, 0, 10, 10), the point (9, 9) is inside and (10, 9) is outside.
    return lprc && pt.x >= lprc->left && pt.x < lprc->right && pt.y >= lprc->top && pt.y < lprc->bottom;
}

BOOL OffsetRect(LPRECT lprc, int dx, int dy) {
    if (!lprc)
        return FALSE;
    lprc->left += dx;
    lprc->right += dx;
    lprc->top += dy;
    lprc->bottom += dy;
    return TRUE;
}

BOOL InflateRect(LPRECT lprc, int dx, int dy) {
    if (!lprc)
        return FALSE;
    lprc->left -= dx;
    lprc->right += dx;
    lprc->top -= dy;
    lprc->bottom += dy;
    return TRUE;
}

BOOL IntersectRect(LPRECT lprcDst, const RECT* a, const RECT* b) {
    if (!lprcDst || !a || !b)
        return FALSE;
    // The overlap is the larger left and top with the smaller right and bottom. For a = (0, 0, 10,
    // 10) and b = (5, 5, 20, 20) it is (5, 5, 10, 10). Rectangles that only touch, such as b.left
    // == 10, give an empty result, which is stored as all zero with FALSE.
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&r)) {
        *lprcDst = RECT{0, 0, 0, 0};
        return FALSE;
    }
    *lprcDst = r;
    return TRUE;
}

BOOL UnionRect(LPRECT lprcDst, const RECT* a, const RECT* b) {
    if (!lprcDst || !a || !b)
        return FALSE;
    // An empty side is skipped rather than merged. A zero rectangle at the origin would otherwise
    // stretch the union to (0, 0): (5, 5, 8, 8) joined with (0, 0, 0, 0) stays (5, 5, 8, 8).
    bool ea = IsRectEmpty(a), eb = IsRectEmpty(b);
    if (ea && eb) {
        *lprcDst = RECT{0, 0, 0, 0};
        return FALSE;
    }
    if (ea) {
        *lprcDst = *b;
        return TRUE;
    }
    if (eb) {
        *lprcDst = *a;
        return TRUE;
    }
    *lprcDst = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                    std::max(a->bottom, b->bottom)};
    return TRUE;
}

// What is left of a after taking b away, when that part is a rectangle; else a itself.
BOOL SubtractRect(LPRECT lprcDst, const RECT* a, const RECT* b) {
    if (!lprcDst || !a || !b)
        return FALSE;
    RECT r = *a;
    RECT inter;
    // a shrinks only when the overlap spans its full width or full height and touches one of its
    // edges. For a = (0, 0, 10, 10), b = (0, 0, 10, 4) gives (0, 4, 10, 10). A band through the
    // middle, b = (0, 3, 10, 6), touches neither edge, so the result is a unchanged.
    if (IntersectRect(&inter, a, b)) {
        if (inter.left == r.left && inter.right == r.right) {
            if (inter.top == r.top)
                r.top = inter.bottom;
            else if (inter.bottom == r.bottom)
                r.bottom = inter.top;
        } else if (inter.top == r.top && inter.bottom == r.bottom) {
            if (inter.left == r.left)
                r.left = inter.right;
            else if (inter.right == r.right)
                r.right = inter.left;
        }
    }
    // When b covers all of a, the overlap equals a, so r.top becomes a.bottom. The result is then
    // empty and returns FALSE with all zero.
    if (IsRectEmpty(&r)) {
        *lprcDst = RECT{0, 0, 0, 0};
        return FALSE;
    }
    *lprcDst = r;
    return TRUE;
}

BOOL EqualRect(const RECT* a, const RECT* b) {
    // False when either pointer is null, even when both are null.
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}
