// The FBD panel's model, layout, painting, timers and keys (the screens are in PanelScreens.cpp).
#include "fbd/view/panel/PanelEmulator.h"
#include "fbd/view/panel/PanelWords.h"

#include "common/link/RelayProtocol.h"
#include "common/panel/LcdPainter.h"

#include "fbd/app/Globals.h"
#include "fbd/blocks/Blocks.h"
#include "fbd/view/hmi/HmiScreen.h"

#include "platform/gdi/Gdi.h"
#include "platform/ui/Messages.h"

#include <algorithm>
#include <cstdlib>

namespace fbd {

using namespace panel;

namespace {

// The keypad input (index into the Z states) of an arrow key: Up Z01, Down Z03, Left Z02, Right Z04.
int ZInputOfKey(int nKey) {
    static const int zOfKey[4] = {0, 2, 1, 3};
    return zOfKey[nKey - kKeyUp];
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// LCD model

void CPanelEmulator::BuildGlyphMap() {
    const PanelModes modes = m_host.GetPanelModes();
    float fileVersion = 0.0f;
    const int colon = modes.strHeader.Find(':');
    if (colon >= 0)
        fileVersion = static_cast<float>(std::atof(modes.strHeader.Mid(colon + 1).GetString()));
    const bool newer = modes.bLinked ? modes.fFirmwareVersion > 3.099f : fileVersion > 3.4f;
    const CharPalette palette = BuildCharPalette(newer, m_prog.m_nPanelCharset);
    for (int c = 0; c < 256; ++c) {
        int g = kGlyphBlank;
        if (c >= 16 && c <= 122)
            g = c + 247;
        else if (c >= 123 && c <= 127)
            g = c + 384;
        else if (c >= 128 && c <= 159)
            g = c + 247;
        else if (c >= 160 && c <= 216)
            g = palette.glyphs[palette.Find(static_cast<BYTE>(c))]; // the HMI editor's glyphs for these codes
        else if (c >= 217 && c <= 228)
            g = c + 270;
        else if (c >= 232 && c <= 239)
            g = c + 267;
        else if (c == 241)
            g = 860;
        else if (c == 244)
            g = 471;
        else if (c == 245)
            g = 470;
        else if (c == 246)
            g = 475;
        else if (c == 247)
            g = 483;
        else if (c >= 248 && c <= 252)
            g = c + 552;
        else if (c == 253)
            g = 473;
        m_glyphMap[c] = g;
    }
}

int CPanelEmulator::WindowStart() const {
    if (m_nPanelLevel != 2)
        return 0;
    if (m_nPanelMenu == 0)
        return 16 * m_nLcdTopLine;
    if (m_nPanelMenu == 4)
        return 16 * m_nDrListTopLine;
    if (m_nPanelMenu == (Live() ? 8 : 12))
        return 16 * m_nBlockListTopLine;
    return 0;
}

void CPanelEmulator::MoveCursor(int nCell, bool bSaveGlyph) {
    m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
    m_nPanelCursor = nCell;
    if (bSaveGlyph)
        m_nPanelCursorGlyph = m_lcd.At(nCell);
}

// ---------------------------------------------------------------------------------------------------------------
// Modes and timers

void CPanelEmulator::LayoutPanel() {
    const PanelModes modes = m_host.GetPanelModes();
    PanelLayoutInput in;
    in.nModelCode = modes.nModelCode;
    in.bLive = modes.bSimulation || modes.bMonitoring;
    in.szArea = m_szPanelArea;
    in.bNarrowScreen = modes.bNarrowScreen;
    m_layout.Layout(in);
    m_nLayoutCode = modes.nModelCode & 0xFF;
}

void CPanelEmulator::GoDisplayLevel() {
    m_nPanelLevel = 1;
    m_nPanelMenu = 0;
    m_nPanelEditMode = -1;
    m_bHmiShown = m_bHmiEditing = m_bHmiValueEdit = 0;
    ShowStatusScreen();
}

// The panel is live (shows running values) while the simulation or the monitor runs.
void CPanelEmulator::TakeLiveMode() {
    const PanelModes modes = m_host.GetPanelModes();
    m_bPanelLive = modes.bSimulation || modes.bMonitoring ? 1 : 0;
}

void CPanelEmulator::EnterKeyPad() {
    const PanelModes modes = m_host.GetPanelModes();
    TakeLiveMode();
    BuildGlyphMap();
    m_bKeypadEdited = 0;
    m_bKeyPad = 1;
    LayoutPanel();
    GoDisplayLevel();
    m_host.SetPartTimer(kTimerPanelBlink, modes.bMonitoring ? 700 : 400);
    m_host.RepaintView();
}

void CPanelEmulator::LeaveKeyPad() {
    EndProgramEditing();
    ForgetPanelBlocks();
    m_bPasswordPrompt = m_bPanelPasswordPage = 0;
    for (int k = 4; k < 8; ++k)
        m_editDigits[k] = 0; // password digits typed and not confirmed are not kept
    m_host.KillPartTimer(kTimerPanelBlink);
    m_host.KillPartTimer(kTimerPanelSelectHold);
    m_host.KillPartTimer(kTimerPanelReturn);
    m_bReturnPending = 0;
    m_nReturnTicks = 0;
    m_bKeyPad = 0;
    m_bHmiValueEdit = m_bHmiEditing = m_bHmiShown = 0;
    m_nPanelLevel = 1;
    m_nPanelPage = 0;
    m_nHmiCount = 0;
    m_nPanelEditMode = -1;
    m_bPanelKeyDown = 0;
    m_nPanelHotKey = -1;
    m_host.RepaintView();
}

void CPanelEmulator::ResetForMode() {
    EndProgramEditing();
    ForgetPanelBlocks();
    const PanelModes modes = m_host.GetPanelModes();
    TakeLiveMode();
    m_nPanelLevel = 1;
    m_nPanelMenu = 0;
    m_nPanelPage = 0;
    m_nPanelCursor = 0;
    m_nLcdTopLine = m_nDrListTopLine = m_nBlockListTopLine = 0;
    m_nPanelEditMode = -1;
    m_bHmiShown = m_bHmiEditing = m_bHmiValueEdit = m_bPasswordPrompt = m_bPanelPasswordPage = 0;
    m_bQuickClock = m_bReturnPending = m_nReturnTicks = 0;
    m_nAnalogCtlHit = -1;
    LayoutPanel();
    if (m_bKeyPad) {
        BuildGlyphMap();
        ShowStatusScreen();
        m_host.SetPartTimer(kTimerPanelBlink, modes.bMonitoring ? 700 : 400);
    }
}

void CPanelEmulator::MonitorSwitchedOn() {
    ResetForMode();
    if (m_bKeyPad)
        GoMainMenu();
}

void CPanelEmulator::SimulationSwitched(bool bOn) {
    TakeLiveMode();
    m_bHmiManual = 0; // the user's own choice of HMI screen belongs to the run that ends or to none
    LayoutPanel();
    if (m_nPanelLevel == 2 && !((m_nPanelMenu == 1 || m_nPanelMenu == 2) && m_nPanelEditMode != -1)) {
        // The main menu of the new mode (its entries differ), on its first line.
        m_host.KillPartTimer(kTimerPanelReturn);
        m_bReturnPending = m_nReturnTicks = 0;
        m_bQuickClock = 0;
        GoMainMenu();
    }
    if (bOn) {
        if (m_bKeyPad && (m_nPanelEditMode == 1 || m_nPanelEditMode == 2))
            OnPanelBackKey(); // a keypad edit ends: its value is not taken
        m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
    } else {
        ClearLiveScreens();
        if (m_lcd.At(m_nPanelCursor) != kGlyphBlockCursor && m_nPanelMenu != 0)
            m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
    }
    m_host.RepaintView();
}

void CPanelEmulator::MonitorCommandStarts() {
    if (m_nPanelLevel != 2)
        return;
    if (m_bQuickClock) {
        m_bQuickClock = 0;
        GoDisplayLevel();
    } else if (!((m_nPanelMenu == 1 || m_nPanelMenu == 2) && m_nPanelEditMode != -1)) {
        GoMainMenu();
    }
}

void CPanelEmulator::MonitorQuit() {
    TakeLiveMode();
    m_nPanelEditMode = 0;
    m_bHmiManual = 0;
    ClearLiveScreens();
    m_host.RepaintView();
}

// The end of a run (simulation or monitor): no HMI screen is shown or edited, the password prompt is closed;
// the display level shows the status screen, a block page open on the menus is drawn again with its stored
// values and the link poll's timer goes on.
void CPanelEmulator::ClearLiveScreens() {
    m_nHmiCount = 0;
    m_bHmiShown = m_bHmiEditing = m_bHmiValueEdit = 0;
    if (m_bPasswordPrompt) {
        // The display-level prompt guards the menus while the run's HMI screens show: it ends with the run, the
        // digits typed into it too. Left open it stood hidden behind the status screen and took the keys.
        m_bPasswordPrompt = 0;
        for (int k = 4; k < 8; ++k)
            m_editDigits[k] = 0;
        if (m_nPanelLevel == 1)
            m_nPanelEditMode = -1;
    }
    if (m_nPanelLevel == 1) {
        ShowStatusScreen();
    } else if (m_nPanelLevel == 2 && m_nPanelMenu == 2 && m_pPanelBlock != nullptr) {
        ShowBlockParamScreen(m_pPanelBlock, -1, -1);
        // The cursor's cell shows the stored value's digit again, not the live one it was opened on.
        m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
        m_host.SetPartTimer(kTimerPanelLinkPoll, 400);
    }
}

void CPanelEmulator::OnLiveStep() {
    const PanelModes modes = m_host.GetPanelModes();
    if (!m_bKeyPad) {
        // The simulation's scan goes on choosing the active HMI screen while the sheet is shown, so the enables
        // that come on or go off meanwhile count for a screen chosen by hand; nothing is drawn.
        if (modes.bSimulation && m_nPanelLevel == 1 && !m_bPasswordPrompt)
            PickActiveHmiScreen();
        return;
    }
    if (m_nPanelLevel == 1 && !m_bPasswordPrompt && !(modes.bMonitoring && m_bHmiManual)) {
        PickActiveHmiScreen();
        if (m_nHmiCount > 0) {
            if (m_nCurHmi < 32) {
                ShowHmiScreen(m_nCurHmi);
            } else {
                const int saved = m_nPanelPage, count = m_nHmiCount;
                m_nPanelPage = 40 - m_nCurHmi;
                m_nHmiCount = 0;
                ShowStatusScreen();
                m_nHmiCount = count;
                m_nPanelPage = saved;
            }
        } else if (m_bHmiShown) {
            ShowHmiScreen(m_nCurHmi);
        } else {
            ShowStatusScreen();
        }
    } else if (m_nPanelLevel == 2 && m_nPanelMenu == (Live() ? 6 : 9) && m_lcd[12] == 333 && m_nPanelEditMode != 10) {
        ShowClockPage();
    }
    m_host.RepaintView();
}

void CPanelEmulator::OnTimer(UINT nId) {
    switch (nId) {
        case kTimerPanelSelectHold:
            m_host.KillPartTimer(kTimerPanelSelectHold);
            m_bHmiShown = 1;
            StepHmiScreen(1, 1);
            m_nPanelEditMode = 0;
            m_host.SetPartTimer(kTimerPanelLinkPoll, 400);
            m_host.RepaintView();
            break;
        case kTimerPanelReturn:
            ++m_nReturnTicks;
            m_nPanelEditMode = 0;
            EndRefusalNotice();
            break;
        case kTimerPanelBlink:
            m_bPanelBlink = m_bPanelBlink ? 0 : 1;
            m_host.RepaintView();
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Painting

void CPanelEmulator::DrawPanel(CDC* pDC) {
    if (!pDC)
        return;
    const PanelModes modes = m_host.GetPanelModes();
    const bool live = modes.bSimulation || modes.bMonitoring;
    // A mode or model change since the last layout (Select Model, Simulator, Monitor) lays the picture out again.
    if (m_layout.m_bLive != live || m_layout.m_lcdCellRects.empty() || m_nLayoutCode != (modes.nModelCode & 0xFF))
        LayoutPanel();
    const int cx = m_szPanelArea.cx, cy = m_szPanelArea.cy;
    CDC mem;
    mem.CreateCompatibleDC(pDC);
    CBitmap back;
    back.CreateCompatibleBitmap(pDC, cx + 1, cy + 38);
    CBitmap* pOld = mem.SelectObject(&back);
    mem.FillSolidRect(-5, -5, cx + 7, cy + 44, RGB(255, 255, 255));

    const CPoint o = m_layout.m_ptOrigin;
    DrawResourceBitmap(&mem, ModelPictureId(modes.nModelCode & 0xFF, live), o.x, o.y);
    DrawModelName(&mem, modes.strModelName);
    if (m_layout.m_bAddOn) {
        DrawResourceBitmap(&mem, kAddOnPicture, o.x - 136, o.y + (live ? 95 : 86));
        DrawResourceBitmap(&mem, live && m_bPanelBlink ? kLampOn : kLampOff, o.x + 177, o.y + (live ? 161 : 152));
    }
    if (live) {
        const IoStateTables& io = m_prog.m_ioState;
        const int groups = m_prog.m_sysSettings[5];
        if (groups >= 1 && groups <= 3) {
            const CPoint e = m_layout.m_ptExpansion;
            DrawResourceBitmap(&mem, kExpansionStrip[groups - 1], e.x, e.y);
            for (int g = 0; g < groups; ++g)
                DrawResourceBitmap(&mem, kExpansionModule[g], e.x + 282 + 114 * g, e.y);
        }
        const int code = modes.nModelCode & 0xFF;
        for (size_t i = 0; i < m_layout.m_inputTermRects.size() && i < 12; ++i) {
            size_t n = i;
            if ((code == 72 || code == 74) && (i == 6 || i == 7))
                n = i + 2; // the seventh and eighth terminals are I09 and I0A
            const RECT& rc = m_layout.m_inputTermRects[i];
            DrawResourceBitmap(&mem, io.I[n] ? kInputOn : kInputOff, rc.left, rc.top);
        }
        for (size_t i = 0; i < m_layout.m_outputLedRects.size() && i < 8; ++i) {
            const RECT& rc = m_layout.m_outputLedRects[i];
            DrawResourceBitmap(&mem, io.Q[i] ? kOutputOn : kOutputOff, rc.left, rc.top);
        }
        for (int i = 0; i < 4 * groups && i < 12; ++i) {
            const RECT& in = m_layout.m_xInputTermRects[static_cast<size_t>(i)];
            DrawResourceBitmap(&mem, io.X[i] ? kInputOn : kInputOff, in.left, in.top);
            const RECT& out = m_layout.m_xOutputLedRects[static_cast<size_t>(i)];
            DrawResourceBitmap(&mem, io.Y[i] ? kOutputOn : kOutputOff, out.left, out.top);
        }
        if (m_nAnalogCtlHit >= 0 && m_nAnalogCtlHit < 12) {
            const RECT& rc = m_layout.m_analogCtlRects[m_nAnalogCtlHit / 3][m_nAnalogCtlHit % 3];
            DrawResourceBitmap(&mem, kAnalogCtlPressed[m_nAnalogCtlHit % 3], rc.left, rc.top);
        }
        for (int g = 0; g < m_layout.m_nAnalogInputs && g < 4; ++g) {
            const std::string text = FormatFixedValue(m_prog.m_analogValues[g + 1], 1, 2);
            for (int k = 0; k < 4 && k < static_cast<int>(text.size()); ++k) {
                const RECT& rc = m_layout.m_analogDigitRects[g][k];
                m_analogValueGlyphs[g][k] = GlyphFromChar(text[static_cast<size_t>(k)]);
                StretchResourceBitmap(&mem, static_cast<UINT>(m_analogValueGlyphs[g][k]), 10, 16, rc.left, rc.top,
                                      10, 10);
            }
            // The step mark just below the digit the minus and plus buttons change: the units for a step of 1,
            // the tenths for 0.1, the hundredths for 0.01 (cells 0, 2 and 3; the step modes bear those numbers).
            const int mode = m_analogStepMode[g];
            const RECT& under = m_layout.m_analogDigitRects[g][mode == 2 || mode == 3 ? mode : 0];
            StretchResourceBitmap(&mem, kGlyphUnderline, 8, 2, under.left, under.bottom, 10, 2);
        }
    }
    if (m_bPanelKeyDown)
        DrawPanelKeys(&mem);
    PaintLcd(&mem);
    pDC->BitBlt(0, 0, cx + 1, cy + 38, &mem, 0, 0, SRCCOPY);
    mem.SelectObject(pOld);
    mem.DeleteDC();
}

// The model's name under the brand on the housing: one picture serves several models.
void CPanelEmulator::DrawModelName(CDC* pDC, const CString& strName) {
    panel::DrawModelName(pDC, m_layout.m_ptOrigin, strName);
}

void CPanelEmulator::DrawPanelKeys(CDC* pDC) {
    if (m_nPanelHotKey < 0 || m_nPanelHotKey >= kPanelKeys)
        return;
    const POINT pt = m_layout.m_ptKeyBitmaps[m_nPanelHotKey];
    DrawResourceBitmap(pDC, kKeyBitmapId[m_nPanelHotKey], pt.x, pt.y);
}

void CPanelEmulator::PaintLcd(CDC* pDC) {
    const PanelModes modes = m_host.GetPanelModes();
    const bool live = modes.bSimulation || modes.bMonitoring;
    if (m_nPanelLevel == 1) {
        if (!m_bPanelPasswordPage) {
            if (!m_bHmiShown && m_nHmiCount == 0) {
                ShowStatusScreen();
                if (m_nPanelPage == 0 && !m_bPasswordPrompt)
                    m_lcd.Put(60, m_bPanelBlink ? kGlyphColon : kGlyphBlank);
            }
            if (m_bHmiEditing && !m_bHmiValueEdit)
                m_lcd.Put(m_nPanelCursor, m_bPanelBlink ? kGlyphBlockCursor : m_nPanelCursorGlyph);
        }
    } else {
        if (m_nPanelMenu == 4 && live)
            ShowDataRegisterLiveValues(); // the line being typed keeps its digits
        if (m_nPanelMenu == 2 && live && m_nPanelEditMode == 0) {
            // The block's current values; a block the program no longer holds is not shown.
            if (!BlockHeld(m_pPanelBlock))
                ForgetPanelBlocks();
            ShowBlockParamScreen(m_pPanelBlock, -1, -1);
            // The blink puts back the cursor's cell as it is now: a live value that changed under the cursor
            // is shown, not the digit the page was opened on.
            m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
        }
        const int clockMenu = m_bPanelLive ? 6 : 9;
        if (m_nPanelMenu == clockMenu && m_lcd[12] == 333) {
            if (m_nPanelEditMode == 10) {
                m_lcd.Put(41, kGlyphColon);
            } else {
                ShowClockPage();
                m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
                m_lcd.Put(41, m_bPanelBlink ? kGlyphColon : kGlyphBlank);
            }
        } else if (Live() && m_nPanelMenu == 6 && m_lcd[28] == GlyphFromChar('D') && m_lcd[29] == kGlyphColon) {
            // The live summer-time page follows the stored rule at every paint (a Read may have changed it).
            ShowSummerTimePage();
        }
    }
    const int start = WindowStart();
    LcdWordTables words;
    words.pBuiltin = g_builtinGlyphs;
    words.nBuiltin = kBuiltinWordGlyphs;
    words.pUser = reinterpret_cast<const BYTE(*)[32]>(m_prog.m_userGlyphs);
    words.nUser = kUserWordGlyphs;
    words.bFontOpen = g_pFontFile != nullptr;
    PaintLcdCells(pDC, m_lcd.Data(), kPanelCells, start, m_layout.m_lcdCellRects, words);

    // The cursor for the next paint.
    const int windowCell = m_nPanelCursor - start;
    const bool cursorShown = windowCell >= 0 && windowCell < kLcdWindowCells &&
                             static_cast<size_t>(windowCell) < m_layout.m_lcdCellRects.size();
    if (m_nPanelLevel == 2 || m_bPanelPasswordPage || m_bPasswordPrompt) {
        if (m_bReturnPending)
            return;
        // The display-level prompt shows the typing underline only while its digits are typed; waiting for
        // Select (also after a wrong password) it shows the block cursor.
        const bool browsing = m_nPanelEditMode == 0 || (m_nPanelLevel == 1 && m_nPanelEditMode != 10);
        if (!m_bPanelBlink) {
            m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
        } else if (browsing) {
            const bool steady = m_nPanelMenu == 9 || (live && m_nPanelMenu == 5);
            m_lcd.Put(m_nPanelCursor, steady ? m_nPanelCursorGlyph : kGlyphBlockCursor);
        } else if (cursorShown) {
            DrawUnderline(pDC, m_layout.m_lcdCellRects[static_cast<size_t>(windowCell)]);
        }
        return;
    }
    if (m_bHmiValueEdit) {
        if (m_bPanelBlink && cursorShown)
            DrawUnderline(pDC, m_layout.m_lcdCellRects[static_cast<size_t>(windowCell)]);
        else
            m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Mouse

void CPanelEmulator::OnPanelLButtonDown(UINT nFlags, CPoint point) {
    m_nPanelHotKey = PanelKeyHitTest(point.x, point.y);
    const PanelModes modes = m_host.GetPanelModes();
    // The arrow keys as the keypad inputs Z01-Z04 (Up, Left, Down, Right).
    // They follow the keys on every display-level screen, the password prompt's too.
    if (!m_bKeyHold && m_nPanelLevel == 1 && m_prog.m_sysSettings[6] == 1 && !modes.bMonitoring &&
        m_nPanelHotKey >= kKeyUp) {
        const int z = ZInputOfKey(m_nPanelHotKey);
        SetSwitchedInput("Z%02d", z, m_prog.m_ioState.Z, m_prog.m_ioState.Z[z] ? 0 : 1);
    }
    if (m_nPanelHotKey >= 0) {
        m_bPanelKeyDown = 1;
        m_host.SetPanelCursor(kPanelCursorHand);
    } else if (modes.bSimulation && OverLiveControl(point)) {
        m_host.SetPanelCursor(kPanelCursorHand);
    }
    if (m_bKeyHold)
        m_host.SetPanelCursor(kPanelCursorKeyHold);
    if (modes.bSimulation) {
        for (int g = 0; g < 4; ++g)
            for (int c = 0; c < 3; ++c) {
                const RECT& rc = m_layout.m_analogCtlRects[g][c];
                if (point.x >= rc.left && point.x < rc.right && point.y >= rc.top && point.y < rc.bottom) {
                    m_nAnalogCtlHit = 3 * g + c;
                    break;
                }
            }
    }
    if (m_nPanelHotKey == kKeySelect && m_nPanelLevel == 1 && !m_bPasswordPrompt) {
        if (m_nHmiCount > 0) {
            if (!m_bHmiEditing && !m_bHmiValueEdit)
                SelectHmiField();
            else if (m_bHmiEditing && !m_bHmiValueEdit && !modes.bMonitoring)
                OpenHmiValueEdit();
            else if (m_bHmiValueEdit && !modes.bMonitoring && !m_bBrandWordMatch)
                CycleHmiFieldSource(); // a constant, V01, A01, AT01, AQ01, a function block's output
        } else if (!m_bHmiShown) {
            if (nFlags == MK_LBUTTON) {
                if (modes.bMonitoring) {
                    m_host.KillPartTimer(kTimerPanelLinkPoll);
                    m_host.SetPartTimer(kTimerPanelSelectHold, 20);
                    m_nPanelEditMode = 9999;
                } else {
                    m_host.SetPartTimer(kTimerPanelSelectHold, 25);
                }
            }
        } else if (!m_bHmiEditing) {
            SelectHmiField();
        } else if (!m_bHmiValueEdit) {
            OpenHmiValueEdit();
        } else if (!m_bBrandWordMatch) {
            CycleHmiFieldSource();
        }
    }
    m_host.RepaintView();
}

void CPanelEmulator::OnPanelLButtonUp(UINT nFlags, CPoint point) {
    (void)nFlags;
    if (m_nPanelLevel == 1 && !m_bHmiShown) {
        m_host.KillPartTimer(kTimerPanelSelectHold);
        if (m_host.GetPanelModes().bMonitoring && m_nPanelEditMode == 9999) {
            m_host.SetPartTimer(kTimerPanelLinkPoll, 400);
            m_nPanelEditMode = 0;
        }
    }
    m_bPanelKeyDown = 0;
    // The key acts first, then the keypad inputs and the terminals under the point.
    const int key = PanelKeyHitTest(point.x, point.y);
    if (key >= 0) {
        m_host.SetPanelCursor(kPanelCursorHand);
        if (m_bReturnPending) {
            EndRefusalNotice(); // the key itself does nothing
        } else {
            switch (key) {
                case kKeySelect: OnPanelSelectKey(); break;
                case kKeyBack: OnPanelBackKey(); break;
                case kKeyOk: OnPanelOkKey(); break;
                case kKeyUp: OnPanelUpKey(); break;
                case kKeyDown: OnPanelDownKey(); break;
                case kKeyLeft: OnPanelLeftKey(); break;
                case kKeyRight: OnPanelRightKey(); break;
                default: break;
            }
        }
    }
    const PanelModes modes = m_host.GetPanelModes();
    // The arrow keys as Z01-Z04: releasing the key releases its input. While Ctrl is held the inputs stay as
    // they are and the release does nothing more (the next blink repaints).
    if (m_nPanelLevel == 1 && m_prog.m_sysSettings[6] == 1 && !modes.bMonitoring) {
        if (modes.bZLatch)
            return;
        if (key >= kKeyUp) {
            SetSwitchedInput("Z%02d", ZInputOfKey(key), m_prog.m_ioState.Z, 0);
        }
    }
    if (!modes.bMonitoring) {
        // A click on an input terminal or an expansion input switches the input.
        const int code = modes.nModelCode & 0xFF;
        int i = panel::CPanelLayout::RectListHitTest(m_layout.m_inputTermRects,
                                                      static_cast<int>(m_layout.m_inputTermRects.size()), point);
        if (i >= 0) {
            if ((code == 72 || code == 74) && (i == 6 || i == 7))
                i += 2; // the seventh and eighth terminals are I09 and I0A
            if (i < 12)
                SetSwitchedInput("I%02X", i, m_prog.m_ioState.I, m_prog.m_ioState.I[i] ? 0 : 1);
        }
        const int groups = m_prog.m_sysSettings[5];
        const int counted = groups >= 1 && groups <= 3 ? 4 * groups : 0;
        const int x = panel::CPanelLayout::RectListHitTest(m_layout.m_xInputTermRects, counted, point);
        if (x >= 0)
            SetSwitchedInput("X%02X", x, m_prog.m_ioState.X, m_prog.m_ioState.X[x] ? 0 : 1);
        StepAnalogControls(point);
    }
    // Key-hold's cursor while the mode is on after the key; a key that ended it (OK's quick clock) leaves the
    // hand over it.
    if (m_bKeyHold)
        m_host.SetPanelCursor(kPanelCursorKeyHold);
    m_host.RepaintView();
}

void CPanelEmulator::SetSwitchedInput(const char* format, int index, int* states, int value) {
    states[index] = value;
    CString strSymbol;
    strSymbol.Format(format, index + 1);
    for (CItemBase* pBlock : m_prog.m_blockList.m_blocks)
        if (pBlock && pBlock->m_strSymbol == strSymbol) {
            CSwitchedElement* pMarks = SwitchMarksOf(pBlock);
            if (pMarks && pMarks->m_bForced)
                continue; // held from outside: the click leaves it alone
            if (pMarks)
                pMarks->m_bJustSet = 1;
            pBlock->m_nPrevValue = pBlock->m_nValue;
            pBlock->m_nValue = value;
        }
}

// The analog steppers of I09-I0C: the step button walks the step (1, 0.1, 0.01); minus and plus change the
// value by it within 0-9.99 V; the input's digital state goes off below 5 V and on from 9.8 V.
void CPanelEmulator::StepAnalogControls(CPoint point) {
    m_nAnalogCtlHit = -1;
    for (int g = 0; g < m_layout.m_nAnalogInputs && g < 4; ++g)
        for (int c = 0; c < 3; ++c) {
            const RECT& rc = m_layout.m_analogCtlRects[g][c];
            if (point.x < rc.left || point.x >= rc.right || point.y < rc.top || point.y >= rc.bottom)
                continue;
            float& value = m_prog.m_analogValues[g + 1];
            int& mode = m_analogStepMode[g];
            if (c == 0) {
                mode = mode == 0 ? 2 : mode == 2 ? 3 : 0;
            } else if (c == 1) {
                m_host.SetPanelDocModified();
                if (mode == 0 && value >= 1.0f)
                    value -= 1.0f;
                else if (mode == 2 && value >= 0.1f)
                    value = static_cast<float>(static_cast<int>(value * 100.0f - 10.0f + 0.1f)) * 0.01f;
                else if (mode == 3 && value >= 0.01f)
                    value = static_cast<float>(static_cast<int>(value * 100.0f - 1.0f + 0.1f)) * 0.01f;
                if (value + 0.001f < 5.0f)
                    m_prog.m_ioState.I[8 + g] = 0;
            } else {
                m_host.SetPanelDocModified();
                if (mode == 0 && value < 9.0f)
                    value += 1.0f;
                else if (mode == 2 && value < 9.9f)
                    value = static_cast<float>(static_cast<int>(value * 100.0f + 10.0f + 0.1f)) * 0.01f;
                else if (mode == 3 && value < 9.99f)
                    value = static_cast<float>(static_cast<int>(value * 100.0f + 1.0f + 0.1f)) * 0.01f;
                if (value + 0.001f >= 9.8f)
                    m_prog.m_ioState.I[8 + g] = 1;
            }
            SetSwitchedInput("I%02X", 8 + g, m_prog.m_ioState.I, m_prog.m_ioState.I[8 + g]);
            CString strAi;
            strAi.Format("Ai0%d", g + 1);
            for (CItemBase* pBlock : m_prog.m_blockList.m_blocks)
                if (pBlock && pBlock->m_strSymbol == strAi && pBlock->m_nType == static_cast<int>(BlockType::AnalogInput))
                    static_cast<CAinput*>(pBlock)->m_fValue = value;
        }
}

bool CPanelEmulator::OverLiveControl(CPoint point) const {
    if (panel::CPanelLayout::RectListHitTest(m_layout.m_inputTermRects,
                                             static_cast<int>(m_layout.m_inputTermRects.size()), point) >= 0)
        return true;
    const int groups = m_prog.m_sysSettings[5];
    if (panel::CPanelLayout::RectListHitTest(m_layout.m_xInputTermRects, groups >= 1 && groups <= 3 ? 4 * groups : 0,
                                             point) >= 0)
        return true;
    for (int g = 0; g < m_layout.m_nAnalogInputs && g < 4; ++g)
        for (const RECT& rc : m_layout.m_analogCtlRects[g])
            if (point.x >= rc.left && point.x < rc.right && point.y >= rc.top && point.y < rc.bottom)
                return true;
    return false;
}

void CPanelEmulator::OnPanelMouseMove(UINT nFlags, CPoint point) {
    m_bPanelKeyDown = 0;
    if (m_bKeyHold) {
        m_host.SetPanelCursor(kPanelCursorKeyHold);
        return;
    }
    m_nPanelHotKey = PanelKeyHitTest(point.x, point.y);
    if (m_nPanelHotKey >= 0) {
        m_host.SetPanelCursor(kPanelCursorHand);
        if (nFlags == MK_LBUTTON)
            m_bPanelKeyDown = 1; // the key stays drawn pressed while the button is held on it
        return;
    }
    const PanelModes modes = m_host.GetPanelModes();
    m_host.SetPanelCursor(modes.bSimulation && OverLiveControl(point) ? kPanelCursorHand : kPanelCursorArrow);
}

void CPanelEmulator::OnPanelRButtonDown() {
    // Key-hold only where keys have an alternative action: the parameter menu's block list or a two-page
    // parameter screen, the data-register list in browsing, and the display level while the arrow keys are
    // inputs or no HMI screen is shown.
    bool allowed = false;
    if (m_nPanelLevel == 2) {
        const int last = m_lcd.At(63);
        if (m_nPanelMenu == 2 && ((m_nPanelCursor == 0 && !m_bHmiShown && last == kGlyphBlank) ||
                                  (m_nPanelEditMode == 0 && (last == kGlyphPageFirst || last == kGlyphPageSecond))))
            allowed = true;
        if (m_nPanelMenu == 4 && m_nPanelEditMode == 0)
            allowed = true;
    } else if (m_prog.m_sysSettings[6] == 1 || !m_bHmiShown) {
        allowed = true;
    }
    if (!allowed)
        return;
    m_bKeyHold = m_bKeyHold ? 0 : 1;
    if (m_bKeyHold)
        m_host.SetPanelCursor(kPanelCursorKeyHold);
    m_host.RepaintView();
}

CPoint CPanelEmulator::KeyCentre(int nKey) const {
    if (nKey < 0 || nKey >= kPanelKeys || m_layout.m_keyRegions[nKey].empty())
        return CPoint(-1, -1);
    // The mean of a key region's corners lies inside every key shape.
    long sx = 0, sy = 0;
    for (const POINT& p : m_layout.m_keyRegions[nKey])
        sx += p.x, sy += p.y;
    const long n = static_cast<long>(m_layout.m_keyRegions[nKey].size());
    return CPoint(static_cast<int>(sx / n), static_cast<int>(sy / n));
}

void CPanelEmulator::PressKey(int nKey) {
    const CPoint pt = KeyCentre(nKey);
    if (pt.x < 0)
        return;
    OnPanelLButtonDown(MK_LBUTTON, pt);
    OnPanelLButtonUp(0, pt);
}

// ---------------------------------------------------------------------------------------------------------------
// Keys

void CPanelEmulator::ForgetPanelBlocks() {
    m_paramBlocks.clear();
    m_nParamBlockIndex = 0;
    m_pPanelBlock = nullptr;
}

bool CPanelEmulator::BlockInProgram(const CItemBase* pBlock) const {
    const auto& blocks = m_prog.m_blockList.m_blocks;
    return pBlock && std::find(blocks.begin(), blocks.end(), pBlock) != blocks.end();
}

// A block of the program, or one program editing made and holds until it enters the program (a new coil whose
// parameter page is open): its parameters may be edited.
bool CPanelEmulator::BlockHeld(const CItemBase* pBlock) const {
    if (BlockInProgram(pBlock))
        return true;
    for (const auto& owned : m_panelOwned)
        if (pBlock && owned.get() == pBlock)
            return true;
    return false;
}

void CPanelEmulator::ProgramRead() {
    m_nSetupPage = 1;
    if (m_nPanelLevel == 2)
        GoMainMenu();
}

void CPanelEmulator::GoMainMenu() {
    EndProgramEditing();
    ForgetPanelBlocks();
    m_nPanelLevel = 2;
    m_nPanelMenu = 0;
    m_nPanelCursor = 0;
    m_nLcdTopLine = 0;
    m_nPanelEditMode = 0;
    m_nPanelCursorGlyph = kGlyphMenuMark;
    ShowMainMenu();
}

void CPanelEmulator::RefuseEntry(int nLine) {
    // The refusal notice: the program entry's blanks the screen and uses line 0; the others blank every line
    // down to the window's last and use the window's first. The password word stands at column 0 of that
    // line and the mark at column 11. Timer 8 brings the main menu back, and the first key released meanwhile
    // only returns.
    m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
    const int line = nLine == 0 ? 0 : m_nLcdTopLine;
    m_lcd.Clear(nLine == 0 ? 64 : (m_nLcdTopLine + 4) * 16);
    PutLanguageWord(line * 16, kPasswordWord);
    m_lcd.Put(line * 16 + 11, kGlyphRefusal);
    m_bReturnPending = 1;
    m_nReturnTicks = 0;
    m_host.SetPartTimer(kTimerPanelReturn, 1000);
}

// The notice ends (its timer, or the first key released meanwhile): the main menu is drawn again as it stood
// when OK was refused, the cursor on the refused entry and the window where it was.
void CPanelEmulator::EndRefusalNotice() {
    m_host.KillPartTimer(kTimerPanelReturn);
    m_nReturnTicks = 0;
    m_bReturnPending = 0;
    ShowMainMenu();
}

void CPanelEmulator::OnPanelSelectKey() {
    if (m_nPanelLevel == 2 && m_nPanelEditMode == 10 && m_nPanelMenu == (Live() ? 6 : 9) && m_lcd[12] != 333 &&
        m_nPanelCursor == 16 && m_lcd[0] != 329) {
        StepDstRule();
        return;
    }
    if (m_nPanelLevel == 1 && m_bPasswordPrompt) {
        // Select starts the typing, in key-hold mode too; while typing it does nothing (the digits typed
        // stay).
        if (m_nPanelEditMode != 10)
            BeginPasswordEdit(true);
        return;
    }
    if (m_nPanelLevel == 2 && m_nPanelMenu == 2 && m_nPanelEditMode == 2 && !m_bKeyHold && !Live() && HasMoreParamFields()) {
        if (!BeginMoreParamEdit() && !CyclePwmFieldSource()) // the field's other form, where it has one
            CycleParamSource(); // else its source: a constant, V, A, AT, AQ, a function block's output
        return;
    }
    if (m_nPanelLevel == 2 && m_nPanelMenu == 2 && m_nPanelEditMode == 2 && !m_bKeyHold && !Live() && m_nPanelCursor != 0) {
        CycleParamSource(); // a constant, V, A, AT, AQ, the function blocks' outputs, a constant again
        return;
    }
    if (m_nPanelLevel == 2 && m_nPanelMenu == 4 && !m_bKeyHold) {
        DrListSelect(); // the data-register list: open the register's value, then cycle its source
        return;
    }
    if (m_nPanelLevel != 2 || m_nPanelEditMode != 0 || m_bKeyHold)
        return;
    if (m_nPanelMenu == 2) {
        // The name (cell 0) opens nothing: the browsing keys reach the fields.
        if (!Live() && m_nPanelCursor != 0 && BlockHeld(m_pPanelBlock))
            BeginParamEdit();
        return;
    }
    if (m_nPanelMenu == 11 || (Live() && m_nPanelMenu == 7)) {
        BeginPasswordEdit(m_nPanelMenu == 7);
        return;
    }
    if (m_nPanelMenu == (Live() ? 6 : 9) && m_lcd[12] != 333) {
        if (!Live() || !m_host.GetPanelModes().bLinked)
            BeginSummerTimeEdit();
        return;
    }
    if (!Live() && m_nPanelMenu == 8) {
        const int* sys = m_prog.m_sysSettings;
        switch (m_nSetupPage) {
            case 1: {
                const int station = m_host.GetPanelModes().nStationId % 100;
                m_editDigits[13] = station / 10, m_editDigits[14] = station % 10;
                m_editDigits[30] = sys[0], m_editDigits[46] = sys[1], m_editDigits[62] = sys[2];
                break;
            }
            case 2:
                m_editDigits[14] = sys[5], m_editDigits[30] = sys[4], m_editDigits[46] = sys[3];
                m_editDigits[62] = sys[6];
                break;
            default:
                // Setting 8 too: the page shows its edit digit and OK stores it, so an entry left by another
                // page's edit would overwrite it.
                m_editDigits[13] = m_prog.m_relaySettings[0], m_editDigits[14] = m_prog.m_relaySettings[1];
                m_editDigits[30] = m_prog.m_bSignedValues, m_editDigits[46] = sys[8];
                break;
        }
        m_nPanelEditMode = 10;
        m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
        ShowSetupPage();
        m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
        return;
    }
    if (!Live() && m_nPanelMenu == 10) {
        const int first = AnalogPairFirst();
        for (int k = 0; k < 2; ++k) {
            const int input = first + k, base = 32 * k;
            const int gain = m_prog.m_analogGain[input - 1] % 1000;
            const int offset = std::abs(m_prog.m_analogOffset[input - 1]) % 100;
            m_editDigits[base + 11] = gain / 100, m_editDigits[base + 12] = gain / 10 % 10;
            m_editDigits[base + 13] = gain % 10;
            m_editDigits[base + 27] = m_prog.m_analogOffsetPos[input - 1] ? 1 : 0;
            m_editDigits[base + 28] = offset / 10, m_editDigits[base + 29] = offset % 10;
        }
        m_nPanelEditMode = 10;
        m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
        ShowAnalogGainPage();
        m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
        return;
    }
    // Digit edit of the set-up, clock and analog pages: the stored values become the edit digits.
    if (m_nPanelMenu == (Live() ? 6 : 9) && m_lcd[12] == 333) {
        const PanelModes modes = m_host.GetPanelModes();
        if (!modes.bLinked)
            return; // the PC clock is not the panel's to set
        const int year = 2000 + g_relayClock.nYear;
        m_editDigits[19] = year / 100 % 10;
        m_editDigits[20] = year / 10 % 10;
        m_editDigits[21] = year % 10;
        m_nEditMonth = g_relayClock.nMonth;
        m_nEditDay = g_relayClock.nDay;
        m_nEditHour = g_relayClock.nHour;
        m_nEditMinute = g_relayClock.nMinute;
        m_nEditWeekday = g_relayClock.nWeekday;
        m_nPanelEditMode = 10;
        // The clock as read, whatever field the cursor stands on (a commit leaves it on one): nothing steps.
        HoldClockEdit();
        m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
        ShowClockPage();
        // The Key Pad's page starts the edit on the year's units; the running relay's page on the field the
        // cursor stands on (the quick clock opens it on the version, no field: there too the year's units).
        const int c = m_nPanelCursor;
        const bool onField = c == 20 || c == 21 || c == 24 || c == 27 || c == 40 || c == 43;
        if (!Live() || !onField)
            m_nPanelCursor = 21;
        m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
    }
}

void CPanelEmulator::OnPanelBackKey() {
    if (m_bKeyHold)
        return;
    const PanelModes modes = m_host.GetPanelModes();
    if (m_bQuickClock && m_nPanelEditMode != 10) {
        m_bQuickClock = 0;
        GoDisplayLevel();
        return;
    }
    if (m_nPanelLevel == 1) {
        if (m_bHmiShown) {
            if (m_bHmiValueEdit) {
                m_bHmiValueEdit = 0;
                ShowHmiScreen(m_nCurHmi);
                m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
            } else if (m_bHmiEditing) {
                m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
                m_bHmiEditing = 0;
            } else {
                m_bHmiShown = 0;
                if (m_nHmiCount != 0)
                    OpenMenusFromDisplay(); // the password still guards the menus
                else
                    ShowStatusScreen();
            }
            return;
        }
        if (m_bPasswordPrompt) {
            if (m_nPanelEditMode == 10) {
                m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
                m_nPanelEditMode = 0;
                for (int k = 4; k < 8; ++k)
                    m_editDigits[k] = 0;
                ShowPasswordPage();
                m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
            } else {
                m_bPasswordPrompt = 0;
                m_nPanelEditMode = -1;
                ShowStatusScreen();
            }
            return;
        }
        OpenMenusFromDisplay();
        return;
    }
    // The password page: Back leaves the digit edit, then the page (the menu lock's page to the display level).
    // The running program's page (menu 7) only ends the edit: its cells stay as typed until Select starts the
    // next one from zeros; the Key Pad's page (menu 11) drops the typed digits and shows the page again.
    if (m_nPanelMenu == 11 || (Live() && m_nPanelMenu == 7)) {
        m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
        if (m_nPanelEditMode == 10 && m_nPanelMenu == 7) {
            m_nPanelEditMode = 0;
            m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
            return;
        }
        if (m_nPanelEditMode == 10) {
            m_nPanelEditMode = 0;
            for (int k = 4; k < 8; ++k)
                m_editDigits[k] = 0;
            ShowPasswordPage();
            m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
            return;
        }
        if (m_bPanelPasswordPage) {
            m_bPanelPasswordPage = 0;
            GoDisplayLevel();
            return;
        }
    }
    // Menu level.
    if (m_nPanelMenu == 0) {
        GoDisplayLevel();
        return;
    }
    if (m_nPanelMenu == 1) {
        ProgramEditBack();
        return;
    }
    if (m_nPanelMenu == 2 && m_nPanelEditMode == 0 && m_bPanelSubPage) {
        ReturnFromSubPage();
        return;
    }
    if (m_nPanelMenu == 4 && m_nPanelEditMode == 1) {
        DrListBack();
        return;
    }
    if (m_nPanelMenu == 2 && m_nPanelEditMode == 2) {
        // The typed digits are dropped: the block's screen shows its stored parameters again.
        m_nPanelEditMode = 0;
        m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
        if (!BlockHeld(m_pPanelBlock))
            ForgetPanelBlocks();
        ShowBlockParamScreen(m_pPanelBlock, -1, -1);
        m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
        return;
    }
    if (m_nPanelEditMode == 10) {
        // The unconfirmed digits are dropped: the page shows the stored values again.
        m_nPanelEditMode = 0;
        m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
        if (m_nPanelMenu == (Live() ? 6 : 9) && m_lcd[12] == 333)
            ShowClockPage();
        else if (m_nPanelMenu == (Live() ? 6 : 9))
            ShowSummerTimePage();
        else if (!Live() && m_nPanelMenu == 8)
            ShowSetupPage();
        else if (!Live() && m_nPanelMenu == 10)
            ShowAnalogGainPage();
        // The Key Pad's clock and summer-time page: the cursor goes below the window, so none shows until
        // Select starts the next edit.
        if (!Live() && m_nPanelMenu == 9)
            m_nPanelCursor = 64;
        m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
        return;
    }
    const int line = m_nPanelMenu - 1;
    // Back from the run/stop, clear-program, clock and password pages and the last entry starts the
    // data-register list at its first line again; the list itself and the other pages keep its window.
    const int menu = m_nPanelMenu;
    if (menu == 3 || menu == 5 || menu == 6 || menu == 7 || menu == 13)
        m_nDrListTopLine = 0;
    if (menu == 8)
        m_nSetupPage = 1; // the set-up entry opens on its first page again
    MainMenuOnLine(line);
    m_lcd.Put(m_nPanelCursor, kGlyphMenuMark);
    // Leaving the parameter pages restarts the link poll, as leaving a block's sub-page does: opening a
    // block's page while the program runs stops it.
    if (menu == 2)
        m_host.SetPartTimer(kTimerPanelLinkPoll, 400);
}

// The run/stop page's OK: on the confirming line the run mode changes (Stop while live, else Run).
void CPanelEmulator::CommitRunStop() {
    if (m_nPanelCursor == 32)
        m_host.PanelRunStop(Live());
    ReturnToMenuLine(3);
}

void CPanelEmulator::CommitOptionPage() {
    m_bPanelOption13 = m_nPanelCursor == 32 ? 1 : 0;
    ReturnToMenuLine(13);
}

// The clear-program page's OK: on the confirming line the program (and its password) goes.
void CPanelEmulator::CommitClearProgram() {
    if (m_nPanelCursor == 32) {
        m_host.PanelClearProgram();
        m_prog.m_nPassword = 0;
        m_bKeypadEdited = 1;
        m_host.SetPanelDocModified();
    }
    ReturnToMenuLine(5);
}

// The main menu again (also after the run mode changed), on the line of the entry left.
void CPanelEmulator::ReturnToMenuLine(int menu) {
    TakeLiveMode();
    MainMenuOnLine(menu == 3 ? 2 : menu - 1);
}

// The main menu with the cursor on `line`, in the window it showed when OK opened the entry (the line is in
// it; a run that started meanwhile has put the window on the first line, which holds the run/stop entry). A
// window that no longer holds the line shows it as its last, so the cursor is always seen.
void CPanelEmulator::MainMenuOnLine(int line) {
    const int top = m_nLcdTopLine;
    GoMainMenu();
    m_nLcdTopLine = line >= top && line <= top + 3 ? top : line > 3 ? line - 3 : 0;
    m_nPanelCursor = line * 16;
    m_nPanelCursorGlyph = kGlyphMenuMark;
}

void CPanelEmulator::OnPanelOkKey() {
    if (m_bKeyHold && m_nHmiCount == 0 && m_nPanelLevel == 1) {
        OpenQuickClock(); // the shortcut to the clock page
        return;
    }
    if (m_bQuickClock) {
        CommitQuickClock();
        return;
    }
    if (m_nPanelLevel == 1 && m_bHmiValueEdit) {
        // Every OK on an open HMI field marks the project modified, the marker's switch included.
        CommitHmiField();
        m_host.SetPanelDocModified();
        return;
    }
    if (m_nPanelLevel == 2 && m_nPanelMenu == 4 && m_nPanelEditMode == 1) {
        DrListCommit(); // the data-register list: the open line into the register's block
        return;
    }
    if (m_nPanelLevel == 1 && m_bPasswordPrompt && m_nPanelEditMode == 10) {
        ConfirmPasswordPrompt();
        return;
    }
    if (m_nPanelLevel == 2 && m_nPanelEditMode == 10 && (m_nPanelMenu == 11 || (Live() && m_nPanelMenu == 7))) {
        CommitPanelPassword();
        return;
    }
    if (m_nPanelLevel == 2 && m_nPanelEditMode == 10 && m_nPanelMenu == (Live() ? 6 : 9)) {
        if (m_lcd[12] == 333)
            CommitPanelClock();
        else
            CommitSummerTime();
        return;
    }
    if (m_nPanelLevel == 2 && m_nPanelEditMode == 0 && (m_nPanelMenu == 3 || (!Live() && m_nPanelMenu == 5))) {
        if (m_nPanelMenu == 3)
            CommitRunStop();
        else
            CommitClearProgram();
        return;
    }
    if (m_nPanelLevel == 2 && m_nPanelMenu == 13 && !Live()) {
        CommitOptionPage();
        return;
    }
    if (m_nPanelLevel == 2 && m_nPanelEditMode == 2 && m_nPanelMenu == 2) {
        CommitParamField();
        return;
    }
    if (m_nPanelLevel == 2 && m_nPanelEditMode == 0 && m_nPanelMenu == LanguageMenu()) {
        CommitPanelLanguage(); // the panel stays on the page
        return;
    }
    if (m_nPanelLevel == 2 && m_nPanelMenu == 1) {
        ProgramEditOk();
        return;
    }
    if (m_nPanelLevel == 2 && m_nPanelEditMode == 10 && !Live() && m_nPanelMenu == 8) {
        CommitSetupPage();
        return;
    }
    if (m_nPanelLevel == 2 && m_nPanelEditMode == 10 && !Live() && m_nPanelMenu == 10) {
        CommitAnalogGains();
        return;
    }
    if (m_nPanelLevel != 2 || m_nPanelMenu != 0 || m_nPanelEditMode != 0)
        return;
    const int line = m_nPanelCursor / 16;
    const int menu = line + 1;
    const bool live = Live();
    m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
    if (menu == 1 && m_prog.m_nPassword == 0) {
        OpenProgramEditing();
        return;
    }
    if (menu == 2) {
        OpenParameterList();
        return;
    }
    if (menu == 3 || (!live && menu == 5)) {
        if (menu == 5 && m_prog.m_nPassword != 0) {
            RefuseEntry(line); // a protected program is not cleared from the keys
            return;
        }
        m_nPanelMenu = menu;
        if (menu == 3)
            ShowRunStopPage();
        else
            ShowClearProgramPage();
        m_nPanelCursor = 32;
        m_nPanelCursorGlyph = kGlyphMenuMark;
        return;
    }
    if (menu == 4) {
        // A relay of the second capacity file has no such list: the menu stays as it is.
        if (!m_host.GetPanelModes().bUseTyp2)
            OpenDataRegisterList(); // on the window last shown, the cursor on its first register's name
        return;
    }
    if (!live && menu == 13) {
        if (m_prog.m_nPassword != 0) {
            RefuseEntry(line);
            return;
        }
        m_nPanelMenu = 13;
        ShowOptionPage();
        return;
    }
    if ((live && (menu == 5 || menu == 6 || menu == 7)) && m_prog.m_nPassword != 0) {
        RefuseEntry(line); // the relay's own settings stay closed to the keys while a password is set
        return;
    }
    if (menu == (live ? 7 : 11)) {
        OpenPasswordPage(false);
        return;
    }
    if ((!live && (menu == 6 || menu == 7)) || (live && menu == 5)) {
        if (m_prog.m_nPassword != 0) {
            RefuseEntry(line); // a protected program is neither written nor read from the keys
            return;
        }
        if (!live && menu == 7)
            PanelRead(menu);
        else
            PanelWrite(menu);
        return;
    }
    if (menu == (live ? 6 : 9)) {
        // The clock page opens on the weekday from the Key Pad's menu and on the year's last digit from the
        // running relay's menu.
        m_nPanelMenu = menu;
        ShowClockPage();
        m_nPanelCursor = live ? 21 : 13;
        m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
        return;
    }
    if (!live && menu == 8) {
        ReadModuleSettings(); // a linked relay's own settings
        m_nPanelMenu = 8; // on the page last shown (Back from the entry starts it on page 1 again)
        ShowSetupPage();
        m_nPanelCursor = 14; // the station number's units
        m_nPanelCursorGlyph = m_lcd.At(14);
        return;
    }
    if (menu == LanguageMenu()) {
        OpenLanguagePage();
        return;
    }
    if (!live && menu == 10) {
        ReadAnalogSettings();
        m_nPanelMenu = 10; // the page opens on the pair last shown
        ShowAnalogGainPage();
        m_nPanelCursor = 11;
        m_nPanelCursorGlyph = m_lcd.At(11);
        return;
    }
    RefuseEntry(line);
}

bool CPanelEmulator::IsStatusPageHidden(int nPage) const {
    // The project's menu mask (Options > Panel Menu Entries): pages 0-5 are bits 0-5, pages 6-9 bits 10-13.
    const int bit = nPage <= 5 ? nPage : nPage + 4;
    return nPage >= 0 && nPage <= 9 && ((m_prog.m_nMenuHideMask >> bit) & 1) != 0;
}

void CPanelEmulator::StepStatusPage(int nStep) {
    // Up goes to the next page, past 9 back to 0; Down to the previous one, below 0 to 9. Hidden pages are
    // passed over; page 0 ends the walk either way.
    int page = m_nPanelPage;
    if (nStep > 0) {
        do
            ++page;
        while (page <= 9 && IsStatusPageHidden(page));
        if (page > 9)
            page = 0;
    } else {
        page = page <= 0 ? 9 : page - 1;
        while (page > 0 && IsStatusPageHidden(page))
            --page;
    }
    m_nPanelPage = page;
    ShowStatusScreen();
}

void CPanelEmulator::DisplayLevelStep(int nStep) {
    const bool up = nStep > 0;
    const bool keysAreInputs = m_prog.m_sysSettings[6] == 1 && !m_bKeyHold;
    // While the arrow keys are the relay's inputs only status page 0 takes them.
    if (keysAreInputs && m_nPanelPage != 0)
        return;
    if (m_bPasswordPrompt) {
        if (!m_bKeyHold)
            StepPasswordDigit(nStep);
        return;
    }
    // The status pages, while no HMI block is active: Up also in key-hold mode over a shown HMI screen (the
    // page under it steps), Down only while no HMI screen is shown and the keys are no inputs. With the keys
    // as inputs Up shows page 0 again.
    if (m_nHmiCount == 0 && (up ? m_bKeyHold || !m_bHmiShown : !keysAreInputs && !m_bHmiShown)) {
        if (keysAreInputs)
            ShowStatusScreen();
        else
            StepStatusPage(nStep);
    }
    if (m_bHmiValueEdit) {
        StepHmiDigit(nStep);
        return;
    }
    if (m_bHmiEditing) {
        // The nearest editable field above (Up) or below (Down) the cursor's line.
        m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
        const int line = m_nPanelCursor / 16;
        for (int l = line - nStep; l >= 0 && l < 4; l -= nStep) {
            int found = -1;
            for (int c = 0; c < 16 && found < 0; ++c)
                if (m_hmiEditable[l * 16 + c])
                    found = l * 16 + c;
            if (found >= 0) {
                m_nPanelCursor = found;
                break;
            }
        }
        m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
        return;
    }
    // The HMI screens: outside a run Up always and Down while the keys are no inputs; while the program runs
    // both keys only while the keys are no inputs.
    if (m_nHmiCount == 0 && !m_bHmiShown)
        return;
    if ((!up || Live()) && keysAreInputs)
        return;
    if (m_nHmiCount > 0) {
        if (up && m_nHmiCount > 1)
            m_bHmiManual = 1;
        if (!up)
            m_bHmiManual = 1;
        m_nCurHmi -= nStep;
        if (m_nCurHmi < 1)
            m_nCurHmi = 40;
        if (m_nCurHmi > 40)
            m_nCurHmi = 1;
    } else {
        m_nCurHmi -= nStep;
        m_nCurHmi = m_nCurHmi < 1 ? 1 : m_nCurHmi > 31 ? 31 : m_nCurHmi;
    }
    StepHmiScreen(m_nCurHmi, up ? 0 : 1);
}

void CPanelEmulator::OnPanelUpKey() {
    if (m_nPanelLevel == 1) {
        DisplayLevelStep(1);
        return;
    }
    switch (m_nPanelMenu) {
        case 0: {
            const int line = m_nPanelCursor / 16;
            if (line == 0)
                return;
            ShowMainMenu();
            m_nPanelCursor = (line - 1) * 16;
            m_nPanelCursorGlyph = kGlyphMenuMark;
            if (line - 1 < m_nLcdTopLine)
                m_nLcdTopLine = line - 1;
            break;
        }
        case 1:
            ProgramEditUpDown(1);
            break;
        case 4:
            DrListUpDown(1);
            break;
        case 2:
            if (m_bKeyHold)
                KeyHoldStepBlock(1);
            else if (m_nPanelEditMode == 2)
                StepParamDigit(1);
            else if (m_nPanelEditMode == 0 && !Live())
                BrowseParamPage(1);
            break;
        case 3:
        case 5:
        case 13:
            if (m_nPanelMenu == 3 || !Live())
                MoveChoiceCursor(32);
            break;
        case 8:
            if (!Live())
                StepSetupPage(1);
            else
                StepLanguageCursor(1);
            break;
        case 12:
            if (!Live())
                StepLanguageCursor(1);
            break;
        case 6:
        case 7:
        case 9:
        case 11:
            if (m_bKeyHold)
                break;
            if (m_nPanelMenu == 11 || (Live() && m_nPanelMenu == 7))
                StepPasswordDigit(1);
            else if (m_nPanelMenu == (Live() ? 6 : 9))
                StepClockOrDstPage(1);
            break;
        case 10:
            if (!Live() && !m_bKeyHold)
                StepAnalogPage(1);
            break;
        default:
            break;
    }
}

void CPanelEmulator::OnPanelDownKey() {
    if (m_nPanelLevel == 1) {
        DisplayLevelStep(-1);
        return;
    }
    switch (m_nPanelMenu) {
        case 0: {
            const int line = m_nPanelCursor / 16;
            if (line + 1 >= MenuLineCount())
                return;
            ShowMainMenu();
            m_nPanelCursor = (line + 1) * 16;
            m_nPanelCursorGlyph = kGlyphMenuMark;
            if (line + 1 > m_nLcdTopLine + 3)
                m_nLcdTopLine = line + 1 - 3;
            break;
        }
        case 1:
            ProgramEditUpDown(0);
            break;
        case 4:
            DrListUpDown(0);
            break;
        case 2:
            if (m_bKeyHold)
                KeyHoldStepBlock(-1);
            else if (m_nPanelEditMode == 2)
                StepParamDigit(-1);
            else if (m_nPanelEditMode == 0 && !Live())
                BrowseParamPage(0);
            break;
        case 3:
        case 5:
        case 13:
            if (m_nPanelMenu == 3 || !Live())
                MoveChoiceCursor(48);
            break;
        case 8:
            if (!Live())
                StepSetupPage(-1);
            else
                StepLanguageCursor(0);
            break;
        case 12:
            if (!Live())
                StepLanguageCursor(0);
            break;
        case 6:
        case 7:
        case 9:
        case 11:
            if (m_bKeyHold)
                break;
            if (m_nPanelMenu == 11 || (Live() && m_nPanelMenu == 7))
                StepPasswordDigit(-1);
            else if (m_nPanelMenu == (Live() ? 6 : 9))
                StepClockOrDstPage(0);
            break;
        case 10:
            if (!Live() && !m_bKeyHold)
                StepAnalogPage(-1);
            break;
        default:
            break;
    }
}

void CPanelEmulator::MoveChoiceCursor(int nCell) {
    m_lcd.Put(m_nPanelCursor, kGlyphBlank);
    m_nPanelCursor = nCell;
    m_nPanelCursorGlyph = kGlyphMenuMark;
    m_lcd.Put(m_nPanelCursor, kGlyphMenuMark);
}

int CPanelEmulator::AnalogPairFirst() const {
    return m_bAnalogPage2 ? 3 : m_bAnalogPage3 ? 5 : m_bAnalogPage4 ? 7 : 1;
}

// Up (+1) and Down (-1) on a set-up page: in digit edit the value under the cursor steps through its range;
// browsing, the cursor moves a line and leaves the page at its ends.
void CPanelEmulator::StepSetupPage(int nStep) {
    const int c = m_nPanelCursor;
    if (m_nPanelEditMode == 10) {
        int& d = m_editDigits[c];
        auto ring = [&](int lo, int hi) { d = d + nStep > hi ? lo : d + nStep < lo ? hi : d + nStep; };
        auto flip = [&]() { d = d == 1 ? 0 : 1; };
        switch (m_nSetupPage) {
            case 1:
                if (c == 13 || c == 14)
                    ring(0, 9);
                else if (c == 30)
                    ring(1, 3);
                else if (c == 46 || c == 62)
                    d = nStep > 0 ? (c == 46 ? (d == 1 ? 0 : 1) : (d == 0 ? 1 : 0)) : (d == 0 ? 1 : 0);
                break;
            case 2:
                if (c == 14)
                    ring(0, 3);
                else if (c == 30 || c == 46 || c == 62)
                    flip();
                break;
            default:
                if (c == 13)
                    ring(0, 2);
                else if (c == 14)
                    ring(0, 5);
                else if (c == 30)
                    flip();
                else if (c == 46)
                    ring(0, 8);
                break;
        }
        ShowSetupPage();
        m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
        return;
    }
    m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
    int cursor = c;
    if (nStep > 0) {
        cursor -= 16;
        if (cursor < 0) {
            if (m_nSetupPage == 1)
                cursor = 13;
            else
                --m_nSetupPage, cursor = 14;
        }
    } else {
        cursor = m_nSetupPage == 1 && c == 13 ? 30 : c + 16;
        if (m_nSetupPage == 1 && cursor >= 64)
            m_nSetupPage = 2, cursor = 14;
        else if (m_nSetupPage == 2 && cursor > 63)
            m_nSetupPage = 3, cursor = 14;
        else if (m_nSetupPage >= 3 && cursor > 48)
            cursor = 46;
    }
    m_nPanelCursor = cursor;
    ShowSetupPage();
    m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
}

void CPanelEmulator::StepAnalogPage(int nStep) {
    const int c = m_nPanelCursor;
    if (m_nPanelEditMode == 10) {
        int& d = m_editDigits[c];
        const int col = c % 32;
        if (col >= 11 && col <= 13) {
            d = (d + nStep + 10) % 10;
        } else if (col == 27) {
            d = d == 0 ? 1 : 0;
        } else if (col == 28) {
            // The offset runs 0-50.
            const int units = m_editDigits[c + 1];
            if (nStep > 0)
                d = d + 1 > (units > 0 ? 4 : 5) ? 0 : d + 1;
            else
                d = d - 1 < 0 ? (units == 0 ? 5 : 4) : d - 1;
        } else if (col == 29) {
            const int tens = m_editDigits[c - 1];
            if (nStep > 0)
                d = tens == 5 || d + 1 > 9 ? 0 : d + 1;
            else
                d = tens == 5 ? 0 : d - 1 < 0 ? 9 : d - 1;
        }
        ShowAnalogGainPage();
        m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
        return;
    }
    m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
    int cursor = c - 16 * nStep;
    if ((cursor < 0 || cursor > 63) && m_host.GetPanelModes().nAnalogInputs == 2) {
        // A model with two analog inputs has only the first pair: the cursor stays on its line.
        m_bAnalogPage2 = m_bAnalogPage3 = m_bAnalogPage4 = 0;
        cursor = c;
    } else if (cursor < 0 || cursor > 63) {
        const int pair = m_bAnalogPage4 ? 3 : m_bAnalogPage3 ? 2 : m_bAnalogPage2 ? 1 : 0;
        const int next = (pair - nStep + 4) % 4;
        m_bAnalogPage2 = next == 1, m_bAnalogPage3 = next == 2, m_bAnalogPage4 = next == 3;
        // A step to the neighbouring pair starts on the first gain digit; the wraps (Up from the first pair,
        // Down from the fourth) keep the cursor's column on line 0.
        const bool wrap = (nStep > 0 && pair == 0) || (nStep < 0 && pair == 3);
        cursor = wrap ? c % 16 : 11;
    }
    m_nPanelCursor = cursor;
    ShowAnalogGainPage();
    m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
}

void CPanelEmulator::CommitSetupPage() {
    int* sys = m_prog.m_sysSettings;
    const int* e = m_editDigits;
    switch (m_nSetupPage) {
        case 1:
            m_host.SetPanelStationId(e[13] * 10 + e[14]);
            sys[0] = e[30], sys[1] = e[46], sys[2] = e[62];
            break;
        case 2:
            sys[5] = e[14], sys[4] = e[30], sys[3] = e[46], sys[6] = e[62];
            break;
        default:
            m_prog.m_relaySettings[0] = e[13], m_prog.m_relaySettings[1] = e[14];
            m_prog.m_bSignedValues = e[30], sys[8] = e[46];
            break;
    }
    m_host.SetPanelDocModified();
    m_nPanelEditMode = 0;
    ShowSetupPage();
    m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
    WriteSetupToRelay(m_nSetupPage, m_nPanelCursor);
}

void CPanelEmulator::CommitAnalogGains() {
    const int first = AnalogPairFirst();
    for (int k = 0; k < 2; ++k) {
        const int base = 32 * k;
        const int* e = m_editDigits;
        const int magnitude = e[base + 28] * 10 + e[base + 29];
        const bool positive = e[base + 27] != 0;
        m_prog.SetAnalogSettings(first + k, e[base + 11] * 100 + e[base + 12] * 10 + e[base + 13],
                                 positive ? magnitude : -magnitude, positive);
    }
    m_host.SetPanelDocModified();
    m_nPanelEditMode = 0;
    ShowAnalogGainPage();
    m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
    WriteAnalogGainsToRelay();
}

// Left and Right on the set-up pages (pages 1 and 3: between the two digits of line 0) and on the analog page
// (along a line's three gain digits, or its offset sign and two digits), browsing or editing alike.
void CPanelEmulator::SetupOrAnalogLeftRight(int right) {
    const int c = m_nPanelCursor;
    int next = c;
    if (m_nPanelMenu == 8) {
        if (m_nSetupPage == 1 || m_nSetupPage == 3)
            next = right ? (c == 13 ? 14 : c) : (c == 14 ? 13 : c);
    } else {
        // Every line holds its three cells in columns 11-13: a gain's digits, or an offset's sign and digits.
        const int col = c % 16;
        if (c >= 0 && c < 64 && col >= 11 && col <= 13)
            next = right ? (col < 13 ? c + 1 : c) : (col > 11 ? c - 1 : c);
    }
    if (next != c)
        MoveCursor(next);
}

void CPanelEmulator::OnPanelLeftKey() { LeftRight(0); }

void CPanelEmulator::OnPanelRightKey() { LeftRight(1); }

// Key-hold Up (+1) and Down (-1) on the block's name of a parameter page in browsing: the next or previous block
// of the parameter list (from the last to the first and back); anywhere else, and in a value edit, nothing.
void CPanelEmulator::KeyHoldStepBlock(int nStep) {
    if (m_nPanelEditMode != 0 || m_nPanelCursor != 0 || m_pPanelBlock == nullptr)
        return;
    StepParameterBlock(nStep);
}

// Key-hold Left or Right on a two-page parameter screen in browsing: the other page. Going to the second page a
// PID or multiplexer cursor on the name line goes to the first value; coming back, Left on the name line
// returns to the name and Right goes to the first value; the cursor then rests on the nearest field.
bool CPanelEmulator::KeyHoldTurnParamPage(int right) {
    const int mark = m_lcd.At(63);
    if (m_nPanelLevel != 2 || m_nPanelMenu != 2 || m_nPanelEditMode != 0 || m_pPanelBlock == nullptr ||
        (mark != kGlyphPageFirst && mark != kGlyphPageSecond))
        return false;
    m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
    const bool toSecond = mark == kGlyphPageFirst;
    m_lcd.Put(63, toSecond ? kGlyphPageSecond : kGlyphPageFirst);
    ShowBlockParamScreen(m_pPanelBlock, -1, -1);
    const bool nameLine = m_nPanelCursor < 16;
    if (toSecond) {
        if (nameLine && IsTypeIn(m_pPanelBlock->m_nType, {BlockType::Pid, BlockType::Mx}))
            m_nPanelCursor = 21;
        SnapCursorToField();
    } else if (nameLine && !right) {
        m_nPanelCursor = 0;
    } else {
        if (nameLine)
            m_nPanelCursor = 21;
        SnapCursorToField();
    }
    m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
    return true;
}

void CPanelEmulator::LeftRight(int right) {
    // Status page 7 between volts and milliamperes, page 8 between Celsius and Fahrenheit. Only the unit turns
    // here: the status screen shows it when it is next drawn, which it never is over an HMI screen or the
    // password prompt (drawing it here put the active HMI screen over an open prompt).
    auto turnStatusUnit = [this] {
        if (m_nPanelLevel != 1)
            return;
        if (m_nPanelPage == 7 && m_nPanelMenu == 0)
            m_bAnalogShowMa = m_bAnalogShowMa ? 0 : 1;
        else if (m_nPanelPage == 8)
            m_bTempShowF = m_bTempShowF ? 0 : 1;
    };
    if (m_bKeyHold) {
        // Key-hold: the keys' second actions only (the other page of a two-page screen; the units of status
        // pages 7 and 8 while the arrow keys are inputs). The key asks for no repaint: the blink timer draws
        // the turned page with its next tick.
        if (KeyHoldTurnParamPage(right))
            return;
        if (m_prog.m_sysSettings[6] == 1)
            turnStatusUnit();
        return;
    }
    // Without key-hold the units turn first, unless the arrow keys are the relay's inputs (then only in
    // key-hold mode); the key's other work at the display level follows.
    if (m_prog.m_sysSettings[6] != 1)
        turnStatusUnit();
    if (m_nPanelLevel == 2 && m_nPanelMenu == 4 && !m_bKeyHold) {
        DrListLeftRight(right);
        return;
    }
    if (m_nPanelLevel == 2 && m_nPanelMenu == 1) {
        ProgramEditLeftRight(right);
        return;
    }
    if (m_nPanelLevel == 2 && !Live() && (m_nPanelMenu == 8 || m_nPanelMenu == 10)) {
        SetupOrAnalogLeftRight(right);
        return;
    }
    // The password pages and the display-level prompt: the cursor walks the four digits while browsing too, so
    // Select starts typing on the digit it was left on.
    if (m_bPasswordPrompt || (m_nPanelLevel == 2 && (m_nPanelMenu == 11 || (Live() && m_nPanelMenu == 7)))) {
        MovePasswordCursor(right);
        return;
    }
    // The running relay's clock entry (menu 6) walks its fields only while a relay is monitored: while the
    // program is simulated its summer/winter-time rule keeps the cursor on the rule number.
    if (m_nPanelLevel == 2 && m_nPanelEditMode == 10 &&
        (Live() ? m_nPanelMenu == 6 && m_host.GetPanelModes().bMonitoring : m_nPanelMenu == 9)) {
        MoveClockCursor(right);
        return;
    }
    // Also while the program runs: a page opened from program editing walks its fields (only the value steps
    // wait for the run to stop).
    if (m_nPanelLevel == 2 && m_nPanelMenu == 2 && m_nPanelEditMode == 0 &&
        (MoveCompareCursor(right) || MoveClockSwitchCursor(right) || ParamPageLeftRight(right)))
        return; // along the fields of the page by its rows (the name steps the blocks)
    if (m_nPanelLevel == 2 && m_nPanelMenu == 2 && m_nPanelEditMode == 0 && !m_bPanelSubPage) {
        // Right opens the next block on its first page; Left keeps the page the screen showed.
        if (right)
            m_lcd.Put(63, kGlyphBlank);
        StepParameterBlock(right ? 1 : -1);
        return;
    }
    if (m_nPanelLevel == 2 && m_nPanelMenu == 2 && m_nPanelEditMode == 2) {
        MoveParamCursor(right);
        return;
    }
    if (m_nPanelLevel == 1 && (m_bHmiEditing || m_bHmiValueEdit))
        MoveHmiFieldCursor(right);
}

} // namespace fbd
