// The panel's state, character map, layout, painting, contact glyphs and timers.
#include "lad/view/panel/LadPanel.h"

#include "common/controls/BuiltinGlyphs.h"
#include "common/panel/LcdPainter.h"
#include "common/panel/PanelTables.h"

#include "platform/gdi/Gdi.h"

#include <algorithm>
#include <cstring>

namespace lad {

using namespace panel;

// The cast to BYTE turns a negative char into 128-255 before `HmiHexValue` sees it, so characters
// above 127 are never passed on as negative values.
int HexCharValue(char c) {
    return HmiHexValue((BYTE)c);
}

// The members set here are exactly the ones a new view starts with; `m_bPanelOpt`,
// `m_nLayoutCalls` and the layout keep their values. The glyph map is built last, from the
// program's header and the run state.
void CLadPanel::Reset(int nScreenWidth, int nScreenHeight) {
    m_bRunScreen = 0;
    m_nPanelLevel = 1;
    m_nMenuItem = 0;
    m_nPanelMenu = 0;
    m_nPanelEditMode = -1;
    m_nLcdCursor = 0;
    m_nLcdCursorGlyph = kGlyphBlank;
    m_nLcdTopRow = m_nListTopRow = m_nDrTopRow = 0;
    m_nPanelHotKey = -1;
    m_bPanelKeyDown = 0;
    m_bPanelBlink = 0;
    m_bKeyHold = 0;
    m_nPanelMarkKey = -1;
    m_nKeypadKey = -1;
    m_bHmiShown = m_bHmiEditing = m_bHmiValueEdit = 0;
    m_nHmiStoredRow = -1;
    m_nHmiCount = 0;
    m_nCurHmiPage = 1;
    m_bPanelPasswordPage = m_bPasswordPrompt = m_bQuickClock = 0;
    m_bReturnPending = m_nReturnTicks = 0;
    m_bLcdSavedByTimer = 0;
    m_nSavedCursor = 0;
    m_bBlockPageAbs = 0;
    m_nProgCursor = 0;
    m_bBlockValueBack = 0;
    m_bPanelRun = 0;
    m_nSetupPage = 1;
    m_bMenuChoice14 = 1;
    m_bAnalogPage2 = m_bAnalogPage3 = m_bAnalogPage4 = 0;
    std::fill(std::begin(m_editDigits), std::end(m_editDigits), 0);
    // Only cells 0-63 of the 80-cell backup are cleared; cells 64-79 keep what they held.
    std::fill(std::begin(m_lcdBackup), std::begin(m_lcdBackup) + 64, 0);
    std::fill(std::begin(m_lcdCells), std::end(m_lcdCells), kGlyphBlank);
    std::fill(std::begin(m_simZ), std::end(m_simZ), 0);
    m_bZLatch = 0;
    m_nAnalogCtlHit = -1;
    // Only these two exact widths get the fixed panel sizes; any other screen, say 1280 x 1024,
    // gets an area the size of the whole screen.
    if (nScreenWidth == 1024)
        m_sizePanel = CSize(1020, 612);
    else if (nScreenWidth == 800)
        m_sizePanel = CSize(795, 445);
    else
        m_sizePanel = CSize(nScreenWidth, nScreenHeight);
    BuildGlyphMap();
}

void CLadPanel::BuildGlyphMap() {
    const LadRunState& run = m_host.RunState();
    // Header bytes 12 and 13 read as two decimal digits: "28" gives 28. While the link polls, the
    // relay's firmware decides instead, so 3.1 and above counts as newer.
    const int v = (m_program.m_header[12] - '0') * 10 + (m_program.m_header[13] - '0');
    const bool bNewer = run.bCommPoll ? run.fFirmwareVersion > 3.099f : v >= 28;
    // Codes 0-15, 229-231, 240, 242, 243, 254 and 255 stay blank. For example 'A' (65) maps to
    // 312, and 125 maps to 509.
    for (int i = 0; i < 256; ++i) {
        int g = kGlyphBlank;
        if ((i >= 16 && i <= 122) || (i >= 128 && i <= 159))
            g = i + 247;
        else if (i >= 123 && i <= 127)
            g = i + 384;
        else if (i == 160)
            g = 423;
        else if (i >= 161 && i <= 178)
            g = bNewer ? i + 485 : i + 253;
        else if (i >= 179 && i <= 216)
            g = bNewer ? (m_program.m_nPanelLanguage2 == 1 ? i + 523 : i + 485) : i + 253;
        else if (i >= 217 && i <= 228)
            g = i + 270;
        else if (i >= 232 && i <= 239)
            g = i + 267;
        else if (i == 241)
            g = 937;
        else if (i == 244)
            g = 471;
        else if (i == 245)
            g = 470;
        else if (i == 246)
            g = 475;
        else if (i == 247)
            g = 483;
        else if (i >= 248 && i <= 252)
            g = i + 552;
        else if (i == 253)
            g = 473;
        m_glyphMap[i] = g;
    }
}

bool CLadPanel::Live() const {
    const LadRunState& run = m_host.RunState();
    return run.bSimulation || run.bMonitor;
}

// This is the index into `m_lcdCells` of the window's first cell. For example, on menu page 0 or 1
// with `m_nLcdTopRow` 3 the window starts at cell 48. Page 9 scrolls only while the panel runs.
// The display level and the password page always start at 0.
int CLadPanel::WindowBase() const {
    if (m_nPanelLevel != 2 || m_bPanelPasswordPage)
        return 0;
    switch (m_nPanelMenu) {
        case 0:
        case 1:
            return 16 * m_nLcdTopRow;
        case 2:
            return ValuePageTop();
        case 5:
            return 16 * m_nDrTopRow;
        case 9:
            return m_bPanelRun ? 16 * m_nListTopRow : 0;
        case 13:
            return 16 * m_nListTopRow;
        default:
            return 0;
    }
}

// A window cell past the buffer reads as blank. A glyph with no character (it converts to ' ' but
// is not the blank glyph) is written as "{id}", so line i / 16 can be longer than 16 characters.
std::array<std::string, 4> CLadPanel::WindowText() const {
    std::array<std::string, 4> lines;
    const int base = WindowBase();
    for (int i = 0; i < kLcdWindowCells; ++i) {
        const int cell = base + i;
        const int glyph = cell < kLcdBufferCells ? m_lcdCells[cell] : kGlyphBlank;
        const char c = GlyphToChar(glyph);
        std::string& line = lines[static_cast<size_t>(i / 16)];
        if (c != ' ' || glyph == kGlyphBlank)
            line += c;
        else
            line += "{" + std::to_string(glyph) + "}";
    }
    return lines;
}

// ---- layout

void CLadPanel::LayoutPanel(int, int, int) {
    // The count grows on each call and is not reset by `Reset`.
    ++m_nLayoutCalls;
    PanelLayoutInput in;
    in.nModelCode = m_host.PanelModelCode();
    in.bLive = Live();
    in.szArea = m_sizePanel;
    in.bNarrowScreen = m_host.IsNarrowScreen() != FALSE;
    in.pLcdCorner = kLadLcdCorner;
    m_layout.Layout(in);
    // Last, while the run screen shows, the view scrolls over the ladder area's size.
    if (m_bRunScreen)
        m_host.SetRunScreenScrollSizes();
}

// A key number outside 0-7 gives (-1, -1). Otherwise the target point comes from the current
// layout's row of the table, offset by the layout origin. For example, key 4 reads slot 7.
CPoint CLadPanel::KeypadPoint(int nKey) const {
    // Key numbers to the slot order of the target points: Delete, Select, Back, OK, Left, Right, Down, Up.
    static const int kSlot[kPanelKeys] = {0, 1, 2, 3, 7, 6, 4, 5};
    if (nKey < 0 || nKey >= kPanelKeys)
        return CPoint(-1, -1);
    const PanelPoint p = kLadKeyTargets[m_layout.m_nLayout][kSlot[nKey]];
    return CPoint(m_layout.m_ptOrigin.x + p.x, m_layout.m_ptOrigin.y + p.y);
}

// ---- painting

void CLadPanel::PaintRunScreen(CDC* pDC, const CRect& rc) {
    CBrush white(RGB(255, 255, 255));
    // The white fill covers at least the panel's size even when the clip rectangle is smaller, so
    // nothing of an earlier picture is left under the relay.
    CRect rcArea(rc.left, rc.top, rc.left + std::max<int>(m_sizePanel.cx, rc.Width()),
                 rc.top + std::max<int>(m_sizePanel.cy, rc.Height()));
    pDC->FillRect(&rcArea, &white);
    const int code = m_host.PanelModelCode() & 0xFF;
    const bool bLive = m_layout.m_bLive;
    const CPoint o = m_layout.m_ptOrigin;
    DrawResourceBitmap(pDC, LadModelPictureId(code, bLive), o.x, o.y);
    DrawModelName(pDC, o, m_host.PanelModelName());
    if (m_layout.m_bAddOn) {
        // The live picture sits 9 pixels lower (95 against 86, 161 against 152). The lamp shows
        // lit only while live and in the blink's on phase.
        DrawResourceBitmap(pDC, kLadAddOnPicture, o.x - 136, o.y + (bLive ? 95 : 86));
        DrawResourceBitmap(pDC, bLive && m_bPanelBlink ? kLadLampOn : kLadLampOff, o.x + 177,
                           o.y + (bLive ? 161 : 152));
    }
    if (bLive) {
        m_host.DrawPanelIo(pDC, m_layout.m_ptExpansion.x, m_layout.m_ptExpansion.y);
        // The analog control held down (step, minus or plus of input I09 + k / 3).
        if (m_nAnalogCtlHit >= 0 && m_nAnalogCtlHit < 3 * m_layout.m_nAnalogInputs) {
            const RECT& rc = m_layout.m_analogCtlRects[m_nAnalogCtlHit / 3][m_nAnalogCtlHit % 3];
            DrawResourceBitmap(pDC, kLadKeyMarkers[m_nAnalogCtlHit % 3], rc.left, rc.top);
        }
        // The analog displays: one integer digit, the point and two decimals, each glyph shrunk into its box,
        // and the point's mark (514) under the point's place, the second of the four.
        for (int g = 0; g < m_layout.m_nAnalogInputs; ++g) {
            const std::string text = FloatToDigits(m_analogValues[g], 1, 2);
            // At most four characters of the text are drawn. Each 10 x 16 glyph is squeezed into
            // its 10 x 10 box, and the 8 x 2 mark is stretched to 10 x 2 one pixel under box 1.
            for (int k = 0; k < 4 && k < static_cast<int>(text.size()); ++k) {
                const RECT& box = m_layout.m_analogDigitRects[g][k];
                StretchResourceBitmap(pDC, static_cast<UINT>(GlyphFromChar(text[static_cast<size_t>(k)])), 10, 16,
                                      box.left, box.top, 10, 10);
            }
            const RECT& point = m_layout.m_analogDigitRects[g][1];
            StretchResourceBitmap(pDC, kGlyphUnderline, 8, 2, point.left, point.bottom + 1, 10, 2);
        }
    }
    // The display screen is rebuilt only on the display level when no HMI page is shown or
    // counted, the menu item is 0-8 and no password page or prompt is open.
    if (m_nPanelLevel == 1 && !m_bHmiShown && m_nHmiCount == 0 && m_nMenuItem >= 0 && m_nMenuItem <= 8 &&
        !m_bPanelPasswordPage && !m_bPasswordPrompt)
        BuildLcdScreen();
    if (m_bPanelKeyDown)
        DrawPanelIndicators(pDC);
    // The live values of a block value page, and of a parameter page browsed, follow the program on every
    // paint.
    RefreshBlockValuePage();
    // These refreshes come before `DrawPanelLcd`, so the cells painted already hold this paint's
    // live values.
    RefreshBlockParamPage();
    DrawPanelLcd(pDC);
}

void CLadPanel::DrawPanelIndicators(CDC* pDC) {
    // The bound check keeps -1 (no key) and stray values out of the position and bitmap tables.
    if (m_nPanelHotKey < 0 || m_nPanelHotKey >= kPanelKeys)
        return;
    const POINT pt = m_layout.m_ptKeyBitmaps[m_nPanelHotKey];
    DrawResourceBitmap(pDC, kLadKeyBitmapId[m_nPanelHotKey], pt.x, pt.y);
}

void CLadPanel::DrawPanelLcd(CDC* pDC) {
    int w = 0;
    if (m_nPanelLevel == 1) {
        if (!m_bPanelPasswordPage) {
            // The pages follow the program at the start of each simulation tick (`BeforeScan`), which draws the
            // page shown with its live values; the paint draws the cells as they stand. While monitoring the link
            // poll chooses the page and the paint draws it again with the values polled.
            const LadRunState& run = m_host.RunState();
            if (run.bMonitor && !run.bSimulation)
                RedrawShownHmiPage();
            // The display screen is built when no HMI pages exist, or when they exist but the page
            // number has stepped to the display screens from 32 on. Menu item 0 then blinks a
            // colon in cell 60.
            if (((m_nHmiCount == 0 && !m_bHmiShown) || (m_nHmiCount > 0 && m_nCurHmiPage >= 32)) &&
                !m_bPasswordPrompt) {
                BuildLcdScreen();
                if (m_nMenuItem == 0)
                    m_lcdCells[60] = m_bPanelBlink ? kGlyphColon : kGlyphBlank;
            }
            // While an HMI field is selected but not value-edited, the cursor cell alternates
            // between the block cursor and the glyph it covers.
            if (m_bHmiEditing && !m_bHmiValueEdit)
                m_lcdCells[m_nLcdCursor] = m_bPanelBlink ? kGlyphBlockCursor : m_nLcdCursorGlyph;
        }
    } else if (m_nPanelLevel == 2) {
        w = WindowBase();
        if (m_nPanelMenu == 5) {
            // The covered glyph is put back before the register values are written, and taken
            // again afterwards. Otherwise the blink would restore a stale value over the fresh
            // one.
            PutCursorGlyphBack();
            ShowDrListValues();
            TakeCursorGlyph();
        }
        // Menu page 10, or page 7 while running, is the clock page. Outside edit mode 10 it is
        // rebuilt from the clock on each paint, with the colon in cell 41 blinking and the cursor
        // glyph retaken from the new cells.
        const bool bClockPage = m_nPanelMenu == 10 || (m_nPanelMenu == 7 && m_bPanelRun);
        if (bClockPage) {
            if (m_nPanelEditMode == 10) {
                // The clock page's colon; the summer-time page keeps a digit in cell 41.
                if (m_lcdCells[0] == kGlyphClockMark)
                    m_lcdCells[41] = kGlyphColon;
            } else if (m_lcdCells[0] == kGlyphClockMark) {
                BuildLcdClockPage();
                m_nLcdCursorGlyph = m_lcdCells[m_nLcdCursor];
                m_lcdCells[41] = m_bPanelBlink ? kGlyphColon : kGlyphBlank;
                m_lcdCells[m_nLcdCursor] = m_bPanelBlink ? kGlyphBlockCursor : m_nLcdCursorGlyph;
            }
        }
    }
    LcdWordTables words;
    words.pBuiltin = g_builtinGlyphs;
    words.nBuiltin = kBuiltinWordGlyphs;
    words.pUser = m_program.m_tbl60x32;
    words.nUser = kUserGlyphs;
    words.bFontOpen = m_host.FontFileOpen() != FALSE;
    // Only the window from cell w is painted; the cursor changes below alter `m_lcdCells` after
    // this call.
    PaintLcdCells(pDC, m_lcdCells, kLcdBufferCells, w, m_layout.m_lcdCellRects, words);

    // The cursor for the next paint.
    const int cursorInWindow = m_nLcdCursor - w;
    auto underline = [&] {
        if (cursorInWindow >= 0 && cursorInWindow < kLcdWindowCells &&
            cursorInWindow < static_cast<int>(m_layout.m_lcdCellRects.size()))
            DrawUnderline(pDC, m_layout.m_lcdCellRects[static_cast<size_t>(cursorInWindow)]);
    };
    if (m_nLcdCursor < 0 || m_nLcdCursor >= kLcdBufferCells)
        return;
    if (m_nPanelLevel == 2 || m_bPanelPasswordPage) {
        // While the return to the main menu is pending, the cursor cell is left as it stands.
        if (m_bReturnPending)
            return;
        if (!m_bPanelBlink) {
            m_lcdCells[m_nLcdCursor] = m_nLcdCursorGlyph;
            return;
        }
        switch (m_nPanelEditMode) {
            case 0:
            case 3:
                // Menu page 8, and the register list while live, keep the covered glyph in the
                // blink's on phase; other pages show the block cursor.
                m_lcdCells[m_nLcdCursor] =
                    m_nPanelMenu == 8 || (m_nPanelMenu == 5 && Live()) ? m_nLcdCursorGlyph : kGlyphBlockCursor;
                break;
            // In edit modes 88 and 89 (the delete-line and clear-block questions) the cursor cell
            // is not touched.
            case 88:
            case 89:
                break;
            case 1111:
                if (m_nPanelMenu == 2)
                    m_lcdCells[m_nLcdCursor] = kGlyphBlank;
                break;
            default:
                underline();
                break;
        }
        return;
    }
    if (m_bHmiValueEdit) {
        if (m_bPanelBlink)
            underline();
        else
            m_lcdCells[m_nLcdCursor] = m_nLcdCursorGlyph;
    }
    // The password prompt underlines in edit mode 10 and shows a block cursor otherwise; an HMI
    // value edit always underlines.
    if (m_bPasswordPrompt) {
        if (!m_bPanelBlink)
            m_lcdCells[m_nLcdCursor] = m_nLcdCursorGlyph;
        else if (m_nPanelEditMode == 10)
            underline();
        else
            m_lcdCells[m_nLcdCursor] = kGlyphBlockCursor;
    }
}

void CLadPanel::UpdateLcdContactGlyphs() {
    static const int kOff[4] = {kGlyphLine, kGlyphLinkBoth, kGlyphLinkDown, kGlyphLinkUp};
    static const int kOn[4] = {kGlyphMinus, 943, 944, 945};
    // A block opened on the program page covers the ladder's cells: its minus signs are no contacts.
    if (m_nPanelMenu == 1 && OnValuePage())
        return;
    const LadRunState& run = m_host.RunState();
    const bool bLive = run.bSimulation || run.bMonitor;
    for (int line = 0; line < kLadderLines; ++line)
        for (int j = 0; j < 3; ++j) {
            // Offline, bOn is false for every column, so every contact glyph returns to its off
            // form.
            const bool bOn = bLive && run.lineStates[line][j] == 1;
            for (int k = 0; k < 4; ++k) {
                int& cell = m_lcdCells[16 * line + 4 * j + k];
                for (int f = 0; f < 4; ++f)
                    if (cell == kOff[f] || cell == kOn[f]) {
                        cell = bOn ? kOn[f] : kOff[f];
                        break;
                    }
            }
        }
}

// ---- timers

void CLadPanel::OnTimer(UINT nId) {
    switch (nId) {
        case kTimerBlink:
            // Each blink tick flips the phase and repaints; the paint draws the cursor and colons
            // from that phase.
            m_bPanelBlink = !m_bPanelBlink;
            m_host.RepaintView();
            break;
        case kTimerSelectHold:
            // Select held at the display level: the HMI pages are shown by hand.
            m_host.KillPanelTimer(kTimerSelectHold);
            m_bHmiShown = 1;
            m_bHmiShownByHold = 1;
            m_nCurHmiPage = 1;
            m_host.SetPanelTimer(kTimerPanelLinkPoll, 400);
            m_nPanelEditMode = 0;
            StepHmiPage(1, 1);
            m_host.RepaintView();
            break;
        case kTimerReturn:
            // `m_nReturnTicks` starts at 0, so the first tick already reaches 1 and the main menu
            // comes back after a single timer period.
            if (++m_nReturnTicks >= 1) {
                m_host.KillPanelTimer(kTimerReturn);
                m_nPanelEditMode = 0;
                m_bReturnPending = 0;
                m_nReturnTicks = 0;
                BuildLcdMainMenu();
            }
            break;
        case kTimerProgramMessage:
            m_host.KillPanelTimer(kTimerProgramMessage);
            PutCursorGlyphBack();
            // The saved cells return whole, and edit mode 0 with the cursor on cell 0 puts the
            // program page back in browse mode.
            std::memcpy(m_lcdCells, m_lcdSaved, sizeof m_lcdCells);
            m_nPanelEditMode = 0;
            m_nLcdCursor = 0;
            // The cursor on cell 0 carries cell 0's glyph, whatever cell it stood on while the line showed.
            TakeCursorGlyph();
            m_host.RepaintView();
            break;
        case kTimerProgramRestore: {
            // The double-use notice ends: the page again, the refused coil cell as it was typed.
            m_host.KillPanelTimer(kTimerProgramRestore);
            BuildLcdProgramPage(2);
            // The cursor is rounded down to the first of its coil's four cells. For example,
            // cursor 38 restores cells 36-39 from the saved glyphs.
            const int b = 4 * (m_nLcdCursor / 4);
            for (int i = 0; i < 4 && b + i < kLcdBufferCells; ++i)
                m_lcdCells[b + i] = m_savedCellGlyphs[i];
            TakeCursorGlyph();
            m_host.RepaintView();
            break;
        }
        case kTimerSavedScreen:
            m_host.KillPanelTimer(kTimerSavedScreen);
            m_bLcdSavedByTimer = 0;
            // The saved screen comes back and the blink restarts in its off phase, so the cursor
            // first shows its covered glyph.
            std::memcpy(m_lcdCells, m_lcdSaved, sizeof m_lcdCells);
            TakeCursorGlyph();
            m_bPanelBlink = 0;
            m_host.SetPanelTimer(kTimerBlink, 400);
            m_host.RepaintView();
            break;
        default:
            break;
    }
}

void CLadPanel::PutCursorGlyphBack() {
    // A cursor outside the buffer writes nothing, so a stray cursor value cannot write past
    // `m_lcdCells`.
    if (m_nLcdCursor >= 0 && m_nLcdCursor < kLcdBufferCells)
        m_lcdCells[m_nLcdCursor] = m_nLcdCursorGlyph;
}

} // namespace lad
