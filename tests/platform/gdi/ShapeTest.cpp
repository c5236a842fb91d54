// Lines, shapes, fills, regions, pixels, clipping and the DC state (selection, SaveDC, coordinates).
#include "GdiTestSupport.h"

#include <gtest/gtest.h>

using gditest::MemoryDC;

namespace {
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);
} // namespace

// Each case draws on a fresh 16x16 surface, so ink from an earlier case can't land on the end
// point. The cases run left and right, down, and along two diagonals. In every one the start pixel
// must be black, the end pixel must stay white, and the current position must move to the end
// point.
TEST(Lines, EndPointIsNotDrawn) {
    struct Case {
        int x0, y0, x1, y1;
    };
    for (Case c :
         {Case{2, 5, 12, 5}, Case{12, 5, 2, 5}, Case{4, 1, 4, 9}, Case{1, 1, 9, 9}, Case{9, 2, 3, 7}}) {
        MemoryDC dc(16, 16);
        CDC* pDC = CDC::FromHandle(dc);
        pDC->MoveTo(c.x0, c.y0);
        pDC->LineTo(c.x1, c.y1);
        EXPECT_EQ(dc.At(c.x0, c.y0), kBlack);
        EXPECT_EQ(dc.At(c.x1, c.y1), kWhite) << c.x1 << "," << c.y1;
        EXPECT_EQ(pDC->GetCurrentPosition(), CPoint(c.x1, c.y1));
    }
    // A horizontal line of length 10 paints exactly 10 pixels.
    MemoryDC dc(20, 3);
    ::MoveToEx(dc, 3, 1, nullptr);
    ::LineTo(dc, 13, 1);
    // Pixels x = 3 to 12 of row 1 are painted and x = 13 is not, which gives 10. Counting over the
    // whole surface also shows that no other pixel was touched.
    EXPECT_EQ(platform::CountColor(dc.Surface(), kBlack), 10);
}

TEST(Lines, DottedPenAlternatesPixelsAndNullPenDrawsNothing) {
    MemoryDC dc(20, 3);
    CPen dot(PS_DOT, 1, kBlue);
    CDC* pDC = CDC::FromHandle(dc);
    CPen* old = pDC->SelectObject(&dot);
    pDC->SetBkMode(TRANSPARENT);
    pDC->MoveTo(0, 1);
    pDC->LineTo(20, 1);
    // With a 1-pixel PS_DOT pen in transparent mode, even x must be blue and odd x must stay
    // white. So the pattern is one pixel on, one off, starting with ink at the first point.
    for (int x = 0; x < 20; ++x)
        EXPECT_EQ(dc.At(x, 1), x % 2 == 0 ? kBlue : kWhite) << x;
    // With an opaque background the gaps take the background colour.
    pDC->SetBkMode(OPAQUE);
    pDC->SetBkColor(kRed);
    pDC->MoveTo(0, 2);
    pDC->LineTo(4, 2);
    // x = 1 is a gap in the dot pattern, so in OPAQUE mode it takes the red background colour.
    EXPECT_EQ(dc.At(1, 2), kRed);
    pDC->SelectStockObject(NULL_PEN);
    pDC->MoveTo(0, 0);
    pDC->LineTo(20, 0);
    // Row 0 keeps all 20 white pixels, because NULL_PEN draws nothing. Row 1 keeps its 10 odd-x
    // gaps. Row 2 keeps x = 4 to 19 (16 pixels), since the line from 0 to 4 paints only x = 0 to
    // 3.
    EXPECT_EQ(platform::CountColor(dc.Surface(), kWhite), 20 + 10 + 16);
    // Puts the previous pen back so that the DC no longer holds `dot` when it goes out of scope.
    pDC->SelectObject(old);
}

TEST(Lines, WidePensAreCentredOnTheLine) {
    struct Case {
        int width;
        int top, bottom; // rows covered by a horizontal line at y = 10
    };
    // Bottoms are exclusive. Odd widths spread (w-1)/2 rows each side of y = 10: width 5 covers
    // rows 8 to 12. Width 2 puts its extra row above the line, covering rows 9 and 10.
    for (Case c : {Case{1, 10, 11}, Case{2, 9, 11}, Case{3, 9, 12}, Case{5, 8, 13}, Case{7, 7, 14}}) {
        MemoryDC dc(40, 24);
        HPEN pen = ::CreatePen(PS_SOLID, c.width, kBlack);
        HGDIOBJ old = ::SelectObject(dc, pen);
        ::MoveToEx(dc, 10, 10, nullptr);
        ::LineTo(dc, 30, 10);
        // InkBounds, given kWhite as the background, returns the box of non-white pixels with
        // exclusive right and bottom. The width-1 case {10, 11} shows this.
        RECT ink = platform::InkBounds(dc.Surface(), kWhite);
        EXPECT_EQ(ink.top, c.top) << "width " << c.width;
        EXPECT_EQ(ink.bottom, c.bottom) << "width " << c.width;
        if (c.width > 1) { // round ends reach past both points
            EXPECT_LT(ink.left, 10);
        }
        ::SelectObject(dc, old);
        ::DeleteObject(pen);
    }
}

TEST(Shapes, RectangleCoversLeftToRightMinusOne) {
    MemoryDC dc(30, 30);
    CDC* pDC = CDC::FromHandle(dc);
    CBrush red(kRed);
    CBrush* oldBrush = pDC->SelectObject(&red);
    // With the default black pen, the outline runs over x = 5 to 14 and y = 6 to 19, and the red
    // brush fills the inside.
    pDC->Rectangle(5, 6, 15, 20);
    EXPECT_TRUE(gditest::SameRect(platform::InkBounds(dc.Surface(), kWhite), RECT{5, 6, 15, 20}));
    EXPECT_EQ(dc.At(5, 6), kBlack);
    EXPECT_EQ(dc.At(14, 19), kBlack);
    EXPECT_EQ(dc.At(6, 7), kRed);
    EXPECT_EQ(dc.At(13, 18), kRed);
    // Without a pen the filled area is one pixel smaller at the right and bottom.
    dc.Fill(kWhite);
    pDC->SelectStockObject(NULL_PEN);
    pDC->Rectangle(5, 6, 15, 20);
    // With no pen, the fill covers x = 5 to 13 and y = 6 to 18, so the bounds shrink to {5, 6, 14,
    // 19}.
    EXPECT_TRUE(gditest::SameRect(platform::InkBounds(dc.Surface(), kWhite), RECT{5, 6, 14, 19}));
    // With the null brush only the outline.
    dc.Fill(kWhite);
    pDC->SelectStockObject(BLACK_PEN);
    pDC->SelectStockObject(NULL_BRUSH);
    pDC->Rectangle(5, 6, 15, 20);
    EXPECT_EQ(dc.At(10, 10), kWhite);
    // The top and bottom rows have 10 pixels each (x = 5 to 14). The left and right columns have
    // 12 each (y = 7 to 18), leaving out the corners already counted: 20 + 24 = 44.
    EXPECT_EQ(platform::CountColor(dc.Surface(), kBlack), 2 * 10 + 2 * 12);
    // Only the brush is restored here; the pen is the stock BLACK_PEN selected above.
    pDC->SelectObject(oldBrush);
}

TEST(Shapes, EllipseAndRoundRectStayInTheirBox) {
    for (int shape = 0; shape < 2; ++shape) {
        MemoryDC dc(40, 40);
        ::SelectObject(dc, ::GetStockObject(GRAY_BRUSH));
        if (shape == 0)
            ::Ellipse(dc, 4, 6, 30, 20);
        else
            ::RoundRect(dc, 4, 6, 30, 20, 10, 8);
        // The ink fills exactly the box, so these shapes also stop one pixel short of right and
        // bottom: the last ink is at x = 29 and y = 19.
        EXPECT_TRUE(gditest::SameRect(platform::InkBounds(dc.Surface(), kWhite), RECT{4, 6, 30, 20}))
            << shape;
        // (17, 13) is the middle of the box, ((4+30)/2, (6+20)/2), where the grey brush must show.
        EXPECT_EQ(dc.At(17, 13), RGB(128, 128, 128));
        EXPECT_EQ(dc.At(4, 6), kWhite) << "corners are cut";
        // The outline is closed: the grey inside does not touch the white outside.
        for (int y = 6; y < 20; ++y)
            for (int x = 4; x < 30; ++x)
                if (dc.At(x, y) == RGB(128, 128, 128)) {
                    // The loops cover x = 4 to 29 and y = 6 to 19, so the neighbours read (x from
                    // 3 to 30, y from 5 to 20) always lie inside the 40x40 surface.
                    ASSERT_NE(dc.At(x - 1, y), kWhite);
                    ASSERT_NE(dc.At(x + 1, y), kWhite);
                    ASSERT_NE(dc.At(x, y - 1), kWhite);
                    ASSERT_NE(dc.At(x, y + 1), kWhite);
                }
    }
}

TEST(Shapes, ArcWithEqualEndsIsTheWholeCircle) {
    // The coil symbol: an arc whose start and end are both the top point.
    MemoryDC arc(40, 40), ellipse(40, 40);
    ::Arc(arc, 5, 5, 32, 32, 18, 5, 18, 5);
    ::SelectObject(ellipse, ::GetStockObject(NULL_BRUSH));
    ::Ellipse(ellipse, 5, 5, 32, 32);
    // When the start and end points are equal, Arc must give the full outline, pixel for pixel the
    // same as a hollow Ellipse on the same box.
    EXPECT_TRUE(platform::CompareSurfaces(arc.Surface(), ellipse.Surface()).Matches());
    // A quarter from the right ray to the top ray, counter-clockwise: only the upper right quadrant.
    MemoryDC quarter(40, 40);
    ::Arc(quarter, 5, 5, 35, 35, 35, 20, 20, 5);
    // The box is 5 to 35, with its centre at (20, 20). The start ray through (35, 20) points right
    // and the end ray through (20, 5) points up. Going counter-clockwise (the default), the arc
    // stays at x >= 19 and above row 21. The count of more than 15 pixels shows that it drew at
    // all.
    RECT ink = platform::InkBounds(quarter.Surface(), kWhite);
    EXPECT_GE(ink.left, 19);
    EXPECT_LE(ink.bottom, 21);
    EXPECT_GT(platform::CountColor(quarter.Surface(), kBlack), 15);
    // Clockwise swaps the sweep: the other three quarters.
    MemoryDC rest(40, 40);
    ::SetArcDirection(rest, AD_CLOCKWISE);
    ::Arc(rest, 5, 5, 35, 35, 35, 20, 20, 5);
    // Clockwise, the same rays sweep the other 270 degrees, which reach the left side of the
    // circle near x = 5.
    EXPECT_LT(platform::InkBounds(rest.Surface(), kWhite).left, 10);
}

TEST(Shapes, PieAndChordFillTheirPart) {
    MemoryDC pie(40, 40);
    ::SelectObject(pie, ::GetStockObject(BLACK_BRUSH));
    ::Pie(pie, 0, 0, 40, 40, 40, 20, 20, 0); // upper right quarter
    // The centre is (20, 20). (28, 12) lies in the upper right quarter. (12, 28) and (12, 12) lie
    // in the other quarters and must stay white.
    EXPECT_EQ(pie.At(28, 12), kBlack);
    EXPECT_EQ(pie.At(12, 28), kWhite);
    EXPECT_EQ(pie.At(12, 12), kWhite);
    MemoryDC chord(40, 40);
    ::SelectObject(chord, ::GetStockObject(BLACK_BRUSH));
    ::Chord(chord, 0, 0, 40, 40, 40, 20, 20, 0);
    EXPECT_EQ(chord.At(32, 8), kBlack);
    // The chord's straight edge runs from (40, 20) to (20, 0), the line x - y = 20. (32, 8) has x
    // - y = 24 and lies within radius 20 of the centre, so it is filled. (22, 18) has x - y = 4
    // and lies on the centre's side of that edge.
    EXPECT_EQ(chord.At(22, 18), kWhite) << "the triangle inside the chord is not part of it";
}

TEST(Shapes, PolygonFillsEvenOddAndRegionMatchesIt) {
    // A five-pointed star: its middle is outside by the even-odd rule and inside by winding.
    const POINT star[5] = {{20, 2}, {32, 38}, {2, 14}, {38, 14}, {8, 38}};
    MemoryDC alt(40, 40), wind(40, 40);
    for (MemoryDC* dc : {&alt, &wind}) {
        ::SelectObject(*dc, ::GetStockObject(NULL_PEN));
        ::SelectObject(*dc, ::GetStockObject(BLACK_BRUSH));
    }
    ::Polygon(alt, star, 5);
    ::SetPolyFillMode(wind, WINDING);
    ::Polygon(wind, star, 5);
    // (20, 20) lies in the inner pentagon. Every ray from it crosses two edges, so the even-odd
    // rule leaves it empty while WINDING fills it.
    EXPECT_EQ(alt.At(20, 20), kWhite);
    EXPECT_EQ(wind.At(20, 20), kBlack);
    // The region of the same polygon holds exactly the filled pixels.
    CRgn rgn;
    ASSERT_TRUE(rgn.CreatePolygonRgn(star, 5, ALTERNATE));
    // Every pixel is compared, so the region and Polygon must share both the ALTERNATE rule and
    // the rule for which edge pixels count as inside.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(rgn.PtInRegion(x, y) != FALSE, alt.At(x, y) == kBlack) << x << "," << y;
}

TEST(Regions, PolygonRegionEdges) {
    // Left and top edges belong to the region, right and bottom edges do not.
    const POINT square[4] = {{10, 10}, {20, 10}, {20, 20}, {10, 20}};
    CRgn rgn;
    rgn.CreatePolygonRgn(square, 4, ALTERNATE);
    struct Case {
        int x, y;
        bool in;
    };
    for (Case c : {Case{10, 10, true}, Case{19, 19, true}, Case{20, 15, false}, Case{15, 20, false},
                   Case{9, 15, false}, Case{15, 9, false}}) {
        // For the square 10 to 20, x or y = 10 and 19 are inside, 20 is outside on the right and
        // bottom, and 9 is outside on the left and top.
        EXPECT_EQ(rgn.PtInRegion(c.x, c.y) != FALSE, c.in) << c.x << "," << c.y;
    }
    // A key-shaped triangle like the panel's keys.
    const POINT key[3] = {{155, 134}, {183, 134}, {155, 162}};
    CRgn tri;
    tri.CreatePolygonRgn(key, 3, ALTERNATE);
    // The hypotenuse runs from (183, 134) to (155, 162), the line x + y = 317. (156, 135) sums to
    // 291 and lies inside; (182, 161) sums to 343 and lies outside.
    EXPECT_TRUE(tri.PtInRegion(156, 135));
    EXPECT_FALSE(tri.PtInRegion(182, 161));
    RECT box;
    // A triangle can't be one rectangle, so GetRgnBox reports COMPLEXREGION.
    EXPECT_EQ(tri.GetRgnBox(&box), COMPLEXREGION);
    // Pixels whose centres lie on the hypotenuse are outside: the box stops short of the far corners.
    EXPECT_TRUE(gditest::SameRect(box, RECT{155, 134, 182, 161})) << gditest::RectText(box);
}

TEST(Regions, CombineAndCompare) {
    CRgn a, b, c;
    a.CreateRectRgn(0, 0, 10, 10);
    b.CreateRectRgn(5, 5, 15, 15);
    // CombineRgn and CopyRgn write into a region that already exists, which is why c and d are
    // first created as 1x1 rectangles.
    c.CreateRectRgn(0, 0, 1, 1);
    struct Case {
        int mode;
        int area;
    };
    // a and b each cover 100 pixels and overlap in {5, 5, 10, 10}, which is 25. So AND gives 25,
    // OR 200 - 25 = 175, XOR 175 - 25 = 150, and DIFF (a minus b) 100 - 25 = 75.
    for (Case k : {Case{RGN_AND, 25}, Case{RGN_OR, 175}, Case{RGN_XOR, 150}, Case{RGN_DIFF, 75}}) {
        ASSERT_NE(c.CombineRgn(&a, &b, k.mode), ERROR);
        int n = 0;
        // Scanning 20x20 covers both rectangles, which reach at most 15.
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                n += c.PtInRegion(x, y) ? 1 : 0;
        EXPECT_EQ(n, k.area) << k.mode;
    }
    CRgn d;
    d.CreateRectRgn(0, 0, 1, 1);
    // c still holds the last result, the RGN_DIFF one. Shifting the copy by one pixel must make
    // the two unequal.
    d.CopyRgn(&c);
    EXPECT_TRUE(d.EqualRgn(&c));
    d.OffsetRgn(1, 0);
    EXPECT_FALSE(d.EqualRgn(&c));
}

TEST(Fills, FillRectFrameRectAndSolidRect) {
    MemoryDC dc(20, 20);
    CDC* pDC = CDC::FromHandle(dc);
    CBrush blue(kBlue);
    RECT r{2, 3, 8, 9};
    pDC->FillRect(&r, &blue);
    EXPECT_TRUE(gditest::SameRect(platform::InkBounds(dc.Surface(), kWhite), r));
    dc.Fill(kWhite);
    pDC->FrameRect(&r, &blue);
    // r is 6x6. The one-pixel frame is two rows of 6 plus two columns of 4 without the corners,
    // which makes 20.
    EXPECT_EQ(platform::CountColor(dc.Surface(), kBlue), 2 * 6 + 2 * 4);
    EXPECT_EQ(dc.At(4, 5), kWhite);
    // FillSolidRect leaves its colour as the background colour, like MFC's.
    pDC->FillSolidRect(10, 10, 4, 4, kRed);
    EXPECT_EQ(dc.At(13, 13), kRed);
    EXPECT_EQ(pDC->GetBkColor(), kRed);
    // A system colour index + 1 stands for its brush.
    pDC->FillRect(&r, reinterpret_cast<CBrush*>(0)); // no brush: nothing
    ::FillRect(dc, &r, reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_BTNFACE + 1)));
    // The whole of r is now filled with the button-face colour, so the interior pixel that
    // FrameRect left white changes too.
    EXPECT_EQ(dc.At(4, 5), RGB(192, 192, 192));
}

TEST(Fills, Draw3dRectEdges) {
    MemoryDC dc(10, 10);
    // The rectangle spans x = 1 to 6 and y = 1 to 5. The top and left edges take the first colour
    // and the bottom and right edges the second, and the assertions below fix which edge owns each
    // corner.
    CDC::FromHandle(dc)->Draw3dRect(1, 1, 6, 5, kRed, kBlue);
    EXPECT_EQ(dc.At(1, 1), kRed);
    EXPECT_EQ(dc.At(5, 1), kRed);
    EXPECT_EQ(dc.At(6, 1), kBlue) << "the top-right corner belongs to the right edge";
    EXPECT_EQ(dc.At(1, 4), kRed);
    EXPECT_EQ(dc.At(1, 5), kBlue) << "the bottom-left corner belongs to the bottom edge";
    EXPECT_EQ(dc.At(6, 5), kBlue);
    EXPECT_EQ(dc.At(3, 3), kWhite);
    // The right edge ends at x = 6, so the exclusive bound is 7.
    EXPECT_EQ(platform::InkBounds(dc.Surface(), kWhite).right, 7);
}

TEST(Fills, FocusRectTwiceRestoresAndInvertRectInverts) {
    MemoryDC dc(30, 20);
    ::SelectObject(dc, ::GetStockObject(GRAY_BRUSH));
    ::Ellipse(dc, 0, 0, 30, 20);
    platform::Surface before = dc.Surface();
    RECT r{3, 2, 25, 17};
    CDC::FromHandle(dc)->DrawFocusRect(&r);
    EXPECT_FALSE(platform::CompareSurfaces(dc.Surface(), before).Matches());
    // Dotted: along an edge every other pixel is inverted, and nothing inside the frame changes.
    for (int x = 3; x < 24; ++x) {
        bool changed = dc.At(x, 2) != before.GetColor(x, 2);
        bool nextChanged = dc.At(x + 1, 2) != before.GetColor(x + 1, 2);
        EXPECT_NE(changed, nextChanged) << x;
    }
    EXPECT_EQ(dc.At(10, 8), before.GetColor(10, 8));
    CDC::FromHandle(dc)->DrawFocusRect(&r);
    // The focus rectangle is an XOR, so drawing it a second time restores every pixel.
    EXPECT_TRUE(platform::CompareSurfaces(dc.Surface(), before).Matches());
    ::InvertRect(dc, &r);
    // (15, 9) lies inside the grey ellipse, and inverting 128 gives 127 in each channel.
    EXPECT_EQ(dc.At(15, 9), RGB(127, 127, 127));
}

TEST(Fills, HatchAndPatternBrushes) {
    MemoryDC dc(16, 16);
    CBrush hatch(HS_CROSS, kRed);
    CDC* pDC = CDC::FromHandle(dc);
    pDC->SetBkMode(TRANSPARENT);
    RECT all{0, 0, 16, 16};
    pDC->FillRect(&all, &hatch);
    long lines = platform::CountColor(dc.Surface(), kRed);
    // On 16x16, HS_CROSS gives two full rows and two full columns, 64 pixels. The four crossings
    // are counted twice, so 60 are red.
    EXPECT_EQ(lines, 2 * (16 + 16) - 4);
    EXPECT_EQ(platform::CountColor(dc.Surface(), kWhite), 256 - lines) << "transparent gaps";
    pDC->SetBkMode(OPAQUE);
    pDC->SetBkColor(kBlue);
    pDC->FillRect(&all, &hatch);
    // In OPAQUE mode every gap takes the blue background, so blue must fill exactly what red does
    // not.
    EXPECT_EQ(platform::CountColor(dc.Surface(), kBlue), 256 - lines);
    // A 2x2 pattern tiles from the brush origin.
    MemoryDC tile(2, 2, kBlack);
    ::SetPixel(tile, 0, 0, kRed);
    CBitmap* bmp = CBitmap::FromHandle(tile.bitmap);
    CBrush pattern(bmp);
    pDC->FillRect(&all, &pattern);
    // Only (0, 0) of the 2x2 tile is red. Tiled from the origin, every pixel with both coordinates
    // even is red, like (4, 6), and (5, 6) is black.
    EXPECT_EQ(dc.At(4, 6), kRed);
    EXPECT_EQ(dc.At(5, 6), kBlack);
}

TEST(Pixels, SetAndGetRespectTheClip) {
    MemoryDC dc(10, 10);
    EXPECT_EQ(::SetPixel(dc, 3, 4, RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(::GetPixel(dc, 3, 4), RGB(1, 2, 3));
    // x = 10 is one past the width of 10. Reads and writes off the surface return CLR_INVALID.
    EXPECT_EQ(::GetPixel(dc, 10, 0), CLR_INVALID);
    EXPECT_EQ(::SetPixel(dc, -1, 0, kRed), CLR_INVALID);
    ::IntersectClipRect(dc, 0, 0, 5, 5);
    // Once clipped to {0, 0, 5, 5}, a write at (7, 7) is refused and leaves the pixel white.
    EXPECT_EQ(::SetPixel(dc, 7, 7, kRed), CLR_INVALID);
    EXPECT_EQ(dc.At(7, 7), kWhite);
}

TEST(DcState, SelectObjectAnswersThePreviousObject) {
    MemoryDC dc(4, 4);
    CDC* pDC = CDC::FromHandle(dc);
    CPen a(PS_SOLID, 1, kRed), b(PS_SOLID, 2, kBlue);
    CPen* stock = pDC->SelectObject(&a);
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(stock->m_hObject, ::GetStockObject(BLACK_PEN));
    // SelectObject returns the same CPen object that was selected before, not just one with the
    // same handle.
    EXPECT_EQ(pDC->SelectObject(&b), &a);
    // The stock pen goes back before a and b are destroyed.
    EXPECT_EQ(pDC->SelectObject(stock), &b);
    CFont f;
    f.CreatePointFont(100, "Arial");
    CFont* oldFont = pDC->SelectObject(&f);
    EXPECT_EQ(oldFont->m_hObject, ::GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(pDC->GetCurrentFont(), &f);
    pDC->SelectObject(oldFont);
    // Deleting a stock object is harmless.
    EXPECT_TRUE(::DeleteObject(::GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(::GetObjectType(::GetStockObject(WHITE_BRUSH)), OBJ_BRUSH);
    // A stale handle is refused.
    HPEN gone = ::CreatePen(PS_SOLID, 1, kRed);
    ::DeleteObject(gone);
    // A deleted handle is refused: SelectObject returns null and GetObjectType returns 0.
    EXPECT_EQ(::SelectObject(dc, gone), nullptr);
    EXPECT_EQ(::GetObjectType(gone), 0u);
}

TEST(DcState, DeletingASelectedObjectKeepsTheDcDrawing) {
    MemoryDC dc(10, 3);
    HPEN pen = ::CreatePen(PS_SOLID, 1, kRed);
    HGDIOBJ old = ::SelectObject(dc, pen);
    ::DeleteObject(pen);
    ::MoveToEx(dc, 0, 1, nullptr);
    ::LineTo(dc, 5, 1);
    // The pen was deleted while selected, yet the DC still draws with it.
    EXPECT_EQ(dc.At(2, 1), kRed);
    ::SelectObject(dc, old);
}

TEST(DcState, SaveAndRestore) {
    MemoryDC dc(4, 4);
    CDC* pDC = CDC::FromHandle(dc);
    pDC->SetTextColor(kRed);
    CPen pen(PS_SOLID, 3, kBlue);
    int saved = pDC->SaveDC();
    pDC->SetTextColor(kBlue);
    pDC->SelectObject(&pen);
    pDC->SetViewportOrg(5, 5);
    pDC->IntersectClipRect(0, 0, 1, 1);
    // RestoreDC undoes every change made after SaveDC: the text colour, the pen, the viewport
    // origin and the clip.
    ASSERT_TRUE(pDC->RestoreDC(saved));
    EXPECT_EQ(pDC->GetTextColor(), kRed);
    EXPECT_EQ(pDC->GetCurrentPen()->m_hObject, ::GetStockObject(BLACK_PEN));
    EXPECT_EQ(pDC->GetViewportOrg(), CPoint(0, 0));
    RECT box;
    pDC->GetClipBox(&box);
    EXPECT_TRUE(gditest::SameRect(box, RECT{0, 0, 4, 4}));
    // Restoring consumed the only saved state, so level 1 no longer exists.
    EXPECT_FALSE(pDC->RestoreDC(1)) << "nothing saved any more";
}

TEST(Coordinates, OriginsAndConversions) {
    MemoryDC dc(100, 100);
    CDC* pDC = CDC::FromHandle(dc);
    // device = logical - window origin + viewport origin
    pDC->SetViewportOrg(0, -40); // a scroll view scrolled down by 40
    pDC->SetWindowOrg(10, 0);
    CPoint p(30, 50);
    pDC->LPtoDP(&p);
    // Using device = logical - window origin + viewport origin: x = 30 - 10 + 0 = 20 and y = 50 -
    // 0 - 40 = 10.
    EXPECT_EQ(p, CPoint(20, 10));
    pDC->DPtoLP(&p);
    EXPECT_EQ(p, CPoint(30, 50));
    CRect r(0, 40, 20, 60);
    pDC->LPtoDP(&r);
    // x: 0 - 10 = -10 and 20 - 10 = 10. y: 40 - 40 = 0 and 60 - 40 = 20.
    EXPECT_EQ(r, CRect(-10, 0, 10, 20));
    pDC->OffsetViewportOrg(5, 5);
    EXPECT_EQ(pDC->GetViewportOrg(), CPoint(5, -35));
    // Drawing lands where the mapping says.
    ::SetPixel(dc, 15, 40, kRed);
    // Now the viewport origin is (5, -35). Logical (15, 40) maps to device (15 - 10 + 5, 40 + 35 -
    // 35) = (10, 5).
    EXPECT_EQ(dc.At(10, 5), kRed);
    RECT box;
    pDC->GetClipBox(&box);
    // The clip box is in logical units. Device 0 to 100 maps to x = d + 10 - 5 (5 to 105) and y =
    // d + 35 (35 to 135).
    EXPECT_TRUE(gditest::SameRect(box, RECT{5, 35, 105, 135})) << gditest::RectText(box);
}

TEST(Coordinates, MetricAndAnisotropicModes) {
    MemoryDC dc(200, 200);
    CDC* pDC = CDC::FromHandle(dc);
    EXPECT_EQ(pDC->SetMapMode(MM_LOENGLISH), MM_TEXT);
    // Hundredths of an inch at 96 dpi, y pointing up.
    CPoint p(100, -100);
    pDC->LPtoDP(&p);
    // 100 hundredths of an inch is one inch, which is 96 pixels. y is flipped, so -100 maps to
    // +96.
    EXPECT_EQ(p, CPoint(96, 96));
    pDC->SetMapMode(MM_ANISOTROPIC);
    pDC->SetWindowExt(10, 10);
    pDC->SetViewportExt(20, 40);
    CPoint q(3, 2);
    pDC->LPtoDP(&q);
    // The viewport extent over the window extent gives scales of 2 and 4: (3, 2) maps to (6, 8).
    EXPECT_EQ(q, CPoint(6, 8));
    pDC->SetMapMode(MM_ISOTROPIC);
    pDC->SetWindowExt(10, 10);
    pDC->SetViewportExt(20, 40);
    CSize vp = pDC->GetViewportExt();
    EXPECT_EQ(vp.cx, vp.cy) << "isotropic keeps both axes alike";
    pDC->SetMapMode(MM_TEXT);
    CPoint t(7, 7);
    pDC->LPtoDP(&t);
    // MM_TEXT maps one to one; both origins are still at zero here.
    EXPECT_EQ(t, CPoint(7, 7));
}

TEST(Clipping, ClipRegionsAndClipBox) {
    MemoryDC dc(20, 20);
    CRgn rgn;
    rgn.CreateRectRgn(5, 5, 10, 10);
    CDC* pDC = CDC::FromHandle(dc);
    // A single rectangle selected as the clip gives SIMPLEREGION.
    EXPECT_EQ(pDC->SelectClipRgn(&rgn), SIMPLEREGION);
    RECT all{0, 0, 20, 20};
    ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    EXPECT_TRUE(gditest::SameRect(platform::InkBounds(dc.Surface(), kWhite), RECT{5, 5, 10, 10}));
    pDC->ExcludeClipRect(5, 5, 7, 7);
    RECT box;
    EXPECT_EQ(pDC->GetClipBox(&box), COMPLEXREGION);
    // Cutting out the 2x2 corner makes the clip an L shape, COMPLEXREGION, but its bounding box
    // stays {5, 5, 10, 10}.
    EXPECT_TRUE(gditest::SameRect(box, RECT{5, 5, 10, 10}));
    EXPECT_FALSE(pDC->PtVisible(6, 6));
    EXPECT_TRUE(pDC->PtVisible(8, 6));
    // A null region removes the clip, so the whole surface is visible again.
    pDC->SelectClipRgn(nullptr);
    EXPECT_TRUE(pDC->PtVisible(0, 0));
}
