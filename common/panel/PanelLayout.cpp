// The panel's geometry from the model code and the mode.
#include "common/panel/PanelLayout.h"

namespace panel {

namespace {

// Fills a RECT from its four edges; RectListHitTest treats right and bottom as exclusive, so a
// rect built as (l, t, l + w, t + h) covers exactly w by h pixels.
RECT MakeRect(int l, int t, int r, int b) {
    RECT rc;
    rc.left = l;
    rc.top = t;
    rc.right = r;
    rc.bottom = b;
    return rc;
}

} // namespace

// Even-odd crossing count: each edge that straddles the horizontal line through y flips the result
// when it crosses that line to the right of x. For example, key 0's triangle (155,134), (183,134),
// (155,162) and the point (160,140): the vertical edge crosses at 155, not right of 160; the top
// edge is horizontal and skipped; the slanted edge crosses at 183 + 6 * -28 / 28 = 177, so the
// point is inside.
bool PointInPolygon(const std::vector<POINT>& poly, int x, int y) {
    bool inside = false;
    const size_t n = poly.size();
    // j starts at the last point, so the closing edge is tested too; an empty polygon runs no pass
    // and gives false.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const double xi = poly[i].x, yi = poly[i].y, xj = poly[j].x, yj = poly[j].y;
        // Only straddling edges reach the division, so yi != yj there and a horizontal edge never
        // divides by zero.
        if ((yi > y) != (yj > y)) {
            const double xCross = xj + (y - yj) * (xi - xj) / (yi - yj);
            if (x < xCross)
                inside = !inside;
        }
    }
    return inside;
}

// Picture centred in the area with integer division: Key Pad, small, default area: x0 = (1020 -
// 263) / 2 = 378, y0 = (612 - 377) / 2 = 117.
void CPanelLayout::Layout(const PanelLayoutInput& in) {
    const int code = in.nModelCode & 0xFF;
    m_bLive = in.bLive;
    m_bLarge = (code & 0x10) != 0;
    m_bAddOn = (code & 0x02) != 0;
    m_bNoAnalog = (code & 0x08) != 0;
    m_nLayout = LayoutIndex(m_bLive, m_bAddOn);
    const int live = m_bLive ? 1 : 0, large = m_bLarge ? 1 : 0;
    m_szPicture = CSize(kPictureWidth[live][large], kPictureHeight[live][large]);
    int x0 = (in.szArea.cx - m_szPicture.cx) / 2;
    int y0 = (in.szArea.cy - m_szPicture.cy) / 2;
    if (m_bLive) {
        if (in.bNarrowScreen)
            y0 -= m_bLarge ? 15 : 32;
        if (m_bLarge)
            x0 += 70;
    }
    m_ptOrigin = CPoint(x0, y0);

    m_lcdCellRects.clear();
    // pLcdCorner must hold an entry for each of the four layouts, since it is indexed by
    // m_nLayout.
    const PanelPoint corner = in.pLcdCorner[m_nLayout];
    // Row-major, so cell r * 16 + c; width 10 at pitch 8 makes neighbouring cells share 2 pixels.
    for (int r = 0; r < kLcdCellRows; ++r)
        for (int c = 0; c < 16; ++c) {
            const int l = x0 + corner.x + kLcdCellPitchX * c, t = y0 + corner.y + kLcdCellPitchY * r;
            m_lcdCellRects.push_back(MakeRect(l, t, l + kLcdCellWidth, t + kLcdCellHeight));
        }
    for (int k = 0; k < kPanelKeys; ++k) {
        const KeyPolygon& poly = kKeyRegions[m_nLayout][k];
        m_keyRegions[k].clear();
        // Only nPoints points are copied, so a triangle's repeated fourth point never enters the
        // region.
        for (int i = 0; i < poly.nPoints; ++i)
            m_keyRegions[k].push_back(POINT{x0 + poly.pt[i].x, y0 + poly.pt[i].y});
        m_ptKeyBitmaps[k] = POINT{x0 + kKeyBitmapCorner[m_nLayout][k].x, y0 + kKeyBitmapCorner[m_nLayout][k].y};
    }

    // Every live-only list is emptied and every analog rect zeroed before the Key Pad early
    // return, so nothing from an earlier live layout survives.
    m_inputTermRects.clear();
    m_xInputTermRects.clear();
    m_outputLedRects.clear();
    m_xOutputLedRects.clear();
    for (auto& g : m_analogCtlRects)
        for (auto& rc : g)
            rc = MakeRect(0, 0, 0, 0);
    for (auto& g : m_analogDigitRects)
        for (auto& rc : g)
            rc = MakeRect(0, 0, 0, 0);
    m_nAnalogInputs = 0;
    if (!m_bLive)
        return;

    const int top = 12, bottom = m_bLarge ? 40 : 41;
    auto inputs = [&](int firstR, int count) {
        for (int i = 0; i < count; ++i) {
            // Terminal i is 13 wide and ends at r: inputs(101, 6) gives x0 + 88 to x0 + 101, then
            // x0 + 106 to x0 + 119.
            const int r = x0 + firstR + 18 * i;
            m_inputTermRects.push_back(MakeRect(r - 13, y0 + top, r, y0 + bottom));
        }
    };
    auto outputs = [&](int firstR, int count) {
        for (int i = 0; i < count; ++i) {
            const int r = x0 + firstR + 54 * i;
            m_outputLedRects.push_back(MakeRect(r - 19, y0 + 352, r, y0 + 371));
        }
    };
    if (!m_bLarge) {
        if (!m_bNoAnalog)
            inputs(101, 6);
        else if (!(code & 0x40))
            inputs(137, 6);
        else
            inputs(101, 8);
        outputs(68, 4);
        m_nAnalogInputs = m_bNoAnalog ? 0 : 2;
    } else {
        inputs(120, 4);
        inputs(210, 4);
        if (m_bNoAnalog)
            inputs(300, 4);
        outputs(51, 8);
        // m_nAnalogInputs also bounds the loop below, which indexes ySmall (2 entries) and yLarge
        // (4 entries).
        m_nAnalogInputs = m_bNoAnalog ? 0 : 4;
    }
    static const int ySmall[2] = {72, 182}, wSmall[2] = {108, 220};
    static const int yLarge[4] = {66, 154, 242, 330}, wLarge[4] = {96, 184, 272, 360};
    for (int g = 0; g < m_nAnalogInputs; ++g) {
        // Small group 0: digits x0 + 310 to x0 + 350 in steps of 10 at y0 + 72; controls x0 + 296
        // to 318, 323 to 345, 350 to 372 at y0 + 108.
        const int X = m_bLarge ? 506 : 320, Z = m_bLarge ? 502 : 318;
        const int Y = m_bLarge ? yLarge[g] : ySmall[g], W = m_bLarge ? wLarge[g] : wSmall[g];
        for (int k = 0; k < 4; ++k)
            m_analogDigitRects[g][k] =
                MakeRect(x0 + X - 10 + 10 * k, y0 + Y, x0 + X + 10 * k, y0 + Y + 10);
        for (int c = 0; c < 3; ++c)
            m_analogCtlRects[g][c] = MakeRect(x0 + Z - 22 + 27 * c, y0 + W, x0 + Z + 27 * c, y0 + W + 14);
    }

    // The strip is placed from the area, not from x0: small in the default area gives E = (1020 -
    // 583) / 2 = 218.
    const int E = (in.szArea.cx - 583) / 2 - (m_bLarge ? 80 : 0);
    const int A = y0 + m_szPicture.cy + 10 - (in.bNarrowScreen && m_bLarge ? 33 : 0);
    m_ptExpansion = CPoint(E, A);
    // Both lists end with 12 rects in the order g * 4 + k; group 0's inputs are 16 wide from E,
    // the others 13 wide ending at r.
    for (int g = 0; g < 3; ++g)
        for (int k = 0; k < 4; ++k) {
            if (g == 0)
                m_xInputTermRects.push_back(MakeRect(E + 18 * k, A + 8, E + 18 * k + 16, A + 35));
            else {
                const int r = E + (g == 1 ? 101 : 189) + 18 * k;
                m_xInputTermRects.push_back(MakeRect(r - 13, A + 8, r, A + 35));
            }
            const int r = E + (g == 0 ? 299 : g == 1 ? 413 : 527) + 23 * k;
            m_xOutputLedRects.push_back(MakeRect(r - 16, A + 17, r, A + 47));
        }
}

int CPanelLayout::KeyHitTest(int x, int y) const {
    // Empty regions, as before any Layout call, are skipped, so such a point gives -1.
    for (int k = 0; k < kPanelKeys; ++k)
        if (!m_keyRegions[k].empty() && PointInPolygon(m_keyRegions[k], x, y))
            return k;
    return -1;
}

int CPanelLayout::RectListHitTest(const std::vector<RECT>& rects, int nCount, POINT pt) {
    // nCount is clipped to the list's size; a zero or negative nCount gives -1.
    for (int i = 0; i < nCount && i < static_cast<int>(rects.size()); ++i) {
        const RECT& rc = rects[static_cast<size_t>(i)];
        if (pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom)
            return i;
    }
    return -1;
}

} // namespace panel
