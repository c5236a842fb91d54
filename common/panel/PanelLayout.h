// Where the relay picture and its parts lie in the panel area, for a model code and a mode (Key Pad or live):
// the picture's origin, the LCD cell rectangles, the key regions, the input terminals and output marks, the
// simulated analog controls and the expansion strip. Computed, not drawn: the painter and the mouse handlers of
// both editors read it.
#pragma once

#include "common/panel/PanelTables.h"

#include "platform/core/Geometry.h"
#include "platform/core/WinTypes.h"

#include <vector>

namespace panel {

struct PanelLayoutInput {
    int nModelCode = 0;    // low byte used
    bool bLive = false;    // simulation or monitoring
    CSize szArea{1020, 612}; // the panel area the picture is centred in
    bool bNarrowScreen = false; // an 800-pixel-wide screen
    const PanelPoint* pLcdCorner = kLcdCorner; // the first LCD cell's corner per layout (QuarnLAD: kLadLcdCorner)
};

class CPanelLayout {
public:
    // Rebuilds everything for the input (every list emptied first).
    void Layout(const PanelLayoutInput& in);

    // The key (0-7) whose region holds the point, tested in the order 0, 1, 2, 3, Up, Down, Left, Right; -1
    // for none. The regions are filled in alternate mode.
    int KeyHitTest(int x, int y) const;
    // The index of the first rectangle that holds the point, or -1; at most nCount rectangles count.
    static int RectListHitTest(const std::vector<RECT>& rects, int nCount, POINT pt);

    int m_nLayout = 0;
    bool m_bLive = false;
    bool m_bLarge = false; // model bit 0x10
    bool m_bAddOn = false; // model bit 0x02
    bool m_bNoAnalog = false; // model bit 0x08
    CSize m_szPicture;
    CPoint m_ptOrigin;
    CPoint m_ptExpansion;             // where the expansion strip goes (live)
    std::vector<RECT> m_lcdCellRects; // 112, 7 rows of 16
    std::vector<POINT> m_keyRegions[kPanelKeys];
    POINT m_ptKeyBitmaps[kPanelKeys] = {};
    std::vector<RECT> m_inputTermRects, m_xInputTermRects, m_outputLedRects, m_xOutputLedRects;
    RECT m_analogCtlRects[4][3] = {};
    RECT m_analogDigitRects[4][4] = {};
    int m_nAnalogInputs = 0; // 2 or 4 analog controls shown (0 without)
};

// Even-odd point-in-polygon test, the rule of a region filled in alternate mode.
bool PointInPolygon(const std::vector<POINT>& poly, int x, int y);

} // namespace panel
