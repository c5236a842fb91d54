// CRect/CPoint/CSize: half-open hit tests, normalisation, set operations and the corner references.

#include "platform/core/Geometry.h"

#include <gtest/gtest.h>

namespace {

TEST(Geometry, PtInRectIsHalfOpen) {
    CRect r(10, 20, 30, 40);
    struct Case {
        CPoint pt;
        bool inside;
    };
    const Case cases[] = {
        {{10, 20}, true}, {{29, 39}, true},  {{30, 20}, false}, {{10, 40}, false},
        {{9, 25}, false}, {{15, 19}, false}, {{30, 40}, false}, {{20, 30}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ((bool)r.PtInRect(c.pt), c.inside) << c.pt.x << "," << c.pt.y;
        EXPECT_EQ((bool)::PtInRect(&r, c.pt), c.inside);
    }
    // A rectangle given in the wrong corner order contains nothing until normalised.
    CRect reversed(30, 40, 10, 20);
    EXPECT_FALSE(reversed.PtInRect(CPoint(20, 30)));
    EXPECT_TRUE(reversed.IsRectEmpty());
    reversed.NormalizeRect();
    EXPECT_EQ(reversed, r);
    EXPECT_TRUE(reversed.PtInRect(CPoint(20, 30)));
}

TEST(Geometry, NormalizeEitherCornerOrder) {
    const CRect cases[] = {CRect(5, 6, 1, 2), CRect(1, 6, 5, 2), CRect(5, 2, 1, 6), CRect(1, 2, 5, 6)};
    for (CRect c : cases) {
        c.NormalizeRect();
        EXPECT_EQ(c, CRect(1, 2, 5, 6));
        EXPECT_EQ(c.Width(), 4);
        EXPECT_EQ(c.Height(), 4);
    }
}

TEST(Geometry, SetOperations) {
    // The expected result is (5,5,10,10) because the two squares overlap only from 5 to 10 on each
    // axis.
    CRect a(0, 0, 10, 10), b(5, 5, 15, 15), c(20, 20, 30, 30);
    CRect r;
    // `a` and `b` intersect in their overlap, (5,5)-(10,10); `a` and `c` share no area at all.
    EXPECT_TRUE(r.IntersectRect(&a, &b));
    EXPECT_EQ(r, CRect(5, 5, 10, 10));
    EXPECT_FALSE(r.IntersectRect(&a, &c));
    // A failed intersection clears `r` to all zeros rather than keeping the previous result of
    // (5,5,10,10).
    EXPECT_TRUE(r.IsRectNull());
    // Touching edges do not intersect.
    CRect d(10, 0, 20, 10);
    // `a` ends at x=10 and `d` starts at x=10. With half-open edges the overlap is 0 wide, so the
    // intersection is empty.
    EXPECT_FALSE(r.IntersectRect(&a, &d));
    EXPECT_TRUE(r.UnionRect(&a, &c));
    EXPECT_EQ(r, CRect(0, 0, 30, 30));
    CRect empty;
    // An empty operand adds nothing to a union, so the result is `b` and not (0,0,15,15).
    EXPECT_TRUE(r.UnionRect(&empty, &b));
    EXPECT_EQ(r, b);
    EXPECT_EQ(a & b, CRect(5, 5, 10, 10));
    EXPECT_EQ(a | b, CRect(0, 0, 15, 15));

    CRect e(0, 0, 10, 10);
    // Inflating by (2,3) moves left and top outwards by 2 and 3, and right and bottom by the same
    // amounts. DeflateRect undoes this, then OffsetRect moves all four edges by (5,-5).
    e.InflateRect(2, 3);
    EXPECT_EQ(e, CRect(-2, -3, 12, 13));
    e.DeflateRect(2, 3);
    e.OffsetRect(5, -5);
    EXPECT_EQ(e, CRect(5, -5, 15, 5));
    // The centre of (5,-5,15,5) is ((5+15)/2, (-5+5)/2) = (10,0).
    EXPECT_EQ(e.CenterPoint(), CPoint(10, 0));
    EXPECT_EQ(e.Size(), CSize(10, 10));
    EXPECT_TRUE(CRect(0, 0, 0, 5).IsRectEmpty());
    // Zero width makes a rectangle empty, but it is null only if all four fields are zero, and
    // here bottom is 5.
    EXPECT_FALSE(CRect(0, 0, 0, 5).IsRectNull());
}

TEST(Geometry, CornerReferencesWriteThrough) {
    CRect r(1, 2, 3, 4);
    r.TopLeft() = CPoint(-1, -2);
    r.BottomRight().Offset(10, 10);
    EXPECT_EQ(r, CRect(-1, -2, 13, 14));
    // Indexing from TopLeft reaches BottomRight as `corners[1]`, so the two corners must lie next
    // to each other as left, top, right, bottom.
    CPoint* corners = &r.TopLeft();
    corners[1].x = 100;
    EXPECT_EQ(r.right, 100);
    const CRect& cr = r;
    EXPECT_EQ(cr.BottomRight(), CPoint(100, 14));
    // The conversion yields a pointer into `r` itself, so `p->left` sees the -1 written above.
    LPRECT p = r;
    EXPECT_EQ(p->left, -1);
}

TEST(Geometry, PointAndSizeArithmetic) {
    CPoint p(3, 4);
    p += CSize(1, 1);
    EXPECT_EQ(p, CPoint(4, 5));
    // Subtracting two points gives a CSize, while adding a CSize to a point gives a CPoint.
    EXPECT_EQ(p - CPoint(1, 2), CSize(3, 3));
    EXPECT_EQ(p + CSize(1, 0), CPoint(5, 5));
    EXPECT_EQ(-p, CPoint(-4, -5));
    EXPECT_TRUE(p != CPoint(0, 0));
    // From a mouse message's LPARAM, coordinates are signed 16-bit.
    CPoint m((LPARAM)MAKELPARAM(-5, 7));
    // MAKELPARAM stores -5 as the low word 0xFFFB. The constructor must sign-extend it to -5 and
    // not read it as 65531.
    EXPECT_EQ(m, CPoint(-5, 7));
    // A rectangle made from a point and a size puts right at 1+2 and bottom at 1+3.
    EXPECT_EQ(CRect(CPoint(1, 1), CSize(2, 3)), CRect(1, 1, 3, 4));
    CRect r(0, 0, 2, 2);
    r += CPoint(1, 1);
    EXPECT_EQ(r, CRect(1, 1, 3, 3));
}

TEST(Geometry, WinTypesHelpers) {
    // RGB puts red in the lowest byte and blue in the third byte, so (1,2,3) packs to 0x030201.
    EXPECT_EQ(RGB(1, 2, 3), 0x030201u);
    EXPECT_EQ(GetRValue(RGB(10, 20, 30)), 10);
    EXPECT_EQ(GetGValue(RGB(10, 20, 30)), 20);
    EXPECT_EQ(GetBValue(RGB(10, 20, 30)), 30);
    EXPECT_EQ(LOWORD(0x12345678), 0x5678);
    EXPECT_EQ(HIWORD(0x12345678), 0x1234);
    EXPECT_EQ(MAKELONG(0x5678, 0x1234), 0x12345678);
    EXPECT_EQ(MAKEWORD(0x34, 0x12), 0x1234);
    EXPECT_EQ(MulDiv(10, 3, 4), 8); // 7.5 rounds away from zero
    // Rounding is away from zero on the negative side too: -7.5 gives -8.
    EXPECT_EQ(MulDiv(-10, 3, 4), -8);
    // A zero divisor returns -1 instead of trapping.
    EXPECT_EQ(MulDiv(1, 1, 0), -1);
    // The message parameters are as wide as a pointer, while LONG and DWORD stay 4 bytes whatever
    // the width of the platform's `long`.
    EXPECT_EQ(sizeof(WPARAM), sizeof(void*));
    EXPECT_EQ(sizeof(LPARAM), sizeof(void*));
    EXPECT_EQ(sizeof(LONG), 4u);
    EXPECT_EQ(sizeof(DWORD), 4u);
    // The header must be packed, with no padding after the 2-byte bfType, so that bfOffBits sits
    // at byte 10 and the whole header is 14 bytes.
    EXPECT_EQ(sizeof(BITMAPFILEHEADER), 14u);
    EXPECT_EQ(offsetof(BITMAPFILEHEADER, bfOffBits), 10u);
    EXPECT_EQ(sizeof(BITMAPINFOHEADER), 40u);
    EXPECT_TRUE(IS_INTRESOURCE(MAKEINTRESOURCE(130)));
}

} // namespace
