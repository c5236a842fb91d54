// The panel's mouse handlers, its eight keys and the numeric keypad.
#include "lad/view/panel/LadPanel.h"
#include "lad/view/panel/LadPanelWords.h"

#include "platform/ui/Ui.h"

#include <algorithm>
#include <cmath>

namespace lad {

using namespace panel;

namespace {

// The keys the arrow keys stand for as the keypad inputs: Up Z01, Left Z02, Down Z03, Right Z04.
int KeypadInputOfKey(int nKey) {
    switch (nKey) {
        case kKeyUp:
            return 0;
        case kKeyLeft:
            return 1;
        case kKeyDown:
            return 2;
        case kKeyRight:
            return 3;
        default:
            return -1;
    }
}

// The expansion inputs that count for clicks: 4, 8 or 12 for one, two or three groups set up, none for any
// other setting.
int CountedExpansionInputs(int nGroups) {
    return nGroups >= 1 && nGroups <= 3 ? 4 * nGroups : 0;
}

bool InRect(const RECT& rc, POINT pt) {
    return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
}

// The summer-time page on show at the menu level: the clock page's (menu page 10) or, while the relay runs, the
// clock entry's of the RUN menu (page 7, the quick clock path), whose keys work as the clock page's.
bool OnDstPage(const CLadPanel& p) {
    return p.m_nPanelLevel == 2 && (p.m_nPanelMenu == 10 || (p.m_nPanelMenu == 7 && p.m_bPanelRun)) &&
           p.m_lcdCells[0] != kGlyphClockMark;
}

} // namespace

// ---- mouse

void CLadPanel::PanelMouseMove(UINT nFlags, int x, int y) {
    // A key the numeric keypad holds down stays pressed under the pointer it put there.
    m_bPanelKeyDown = 0;
    if (m_bKeyHold) {
        m_bPanelKeyDown = m_nKeypadKey >= 0 && m_nPanelHotKey == m_nKeypadKey;
        m_host.SetPanelCursor(kCursorKeyHold);
        return;
    }
    const CPoint scroll = m_host.PanelScrollPosition();
    const POINT pt{x + scroll.x, y + scroll.y};
    m_nPanelHotKey = PanelKeyHitTest(pt.x, pt.y);
    UINT cursor = 0;
    if (m_nPanelHotKey >= 0) {
        cursor = kCursorKey;
        if (nFlags == MK_LBUTTON || m_nPanelHotKey == m_nKeypadKey)
            m_bPanelKeyDown = 1;
    }
    if (m_host.RunState().bSimulation) {
        const int nExp = CountedExpansionInputs(m_program.m_sysSettings[6]);
        if (CPanelLayout::RectListHitTest(m_layout.m_inputTermRects, 12, pt) >= 0 ||
            CPanelLayout::RectListHitTest(m_layout.m_xInputTermRects, nExp, pt) >= 0)
            cursor = kCursorKey;
        for (int g = 0; g < 4; ++g)
            for (int c = 0; c < 3; ++c)
                if (InRect(m_layout.m_analogCtlRects[g][c], pt))
                    cursor = kCursorKey;
    }
    m_host.SetPanelCursor(cursor);
}

void CLadPanel::PanelButtonDown(UINT nFlags, int x, int y) {
    const CPoint scroll = m_host.PanelScrollPosition();
    const POINT pt{x + scroll.x, y + scroll.y};
    m_nPanelHotKey = PanelKeyHitTest(pt.x, pt.y);
    const LadRunState& run = m_host.RunState();
    if (!m_bKeyHold && m_nMenuItem == 0 && m_nPanelLevel == 1 && m_program.m_sysSettings[0] == 1 && !run.bMonitor) {
        const int z = KeypadInputOfKey(m_nPanelHotKey);
        if (z >= 0)
            m_simZ[z] = !m_simZ[z];
    }
    if (m_nPanelHotKey >= 0) {
        m_host.SetPanelCursor(kCursorKey);
        m_bPanelKeyDown = 1;
    }
    if (run.bSimulation) {
        // The input and expansion input terminals under the point toggle on release.
        if (CPanelLayout::RectListHitTest(m_layout.m_inputTermRects, 12, pt) >= 0 ||
            CPanelLayout::RectListHitTest(m_layout.m_xInputTermRects,
                                          CountedExpansionInputs(m_program.m_sysSettings[6]), pt) >= 0)
            m_host.SetPanelCursor(kCursorKey);
        for (int g = 0; g < 4; ++g)
            for (int c = 0; c < 3; ++c)
                if (InRect(m_layout.m_analogCtlRects[g][c], pt)) {
                    m_host.SetPanelCursor(kCursorKey);
                    m_nAnalogCtlHit = 3 * g + c;
                    break;
                }
    }
    if (m_bKeyHold)
        m_host.SetPanelCursor(kCursorKeyHold);
    // Select acts on a shown HMI page as it goes down, with key-hold or without; its release only paints.
    if (m_nPanelHotKey == kKeySelect && HmiPageOnDisplay()) {
        m_bHmiShownByHold = 0;
        HmiSelectOnPage();
    }
    // Select held at the display level shows the HMI pages by hand after a moment (timer 7).
    if (m_nPanelHotKey == kKeySelect && m_nPanelLevel == 1 && !m_bPasswordPrompt && m_nHmiCount == 0 &&
        nFlags == MK_LBUTTON && !m_bHmiShown) {
        if (run.bMonitor) {
            m_host.KillPanelTimer(kTimerPanelLinkPoll);
            m_host.SetPanelTimer(kTimerSelectHold, 20);
            m_nPanelEditMode = 9999;
        } else {
            m_host.SetPanelTimer(kTimerSelectHold, 25);
        }
    }
    m_host.RepaintView();
}

void CLadPanel::OnPanelButtonUp(UINT nFlags, int x, int y) {
    const LadRunState& run = m_host.RunState();
    if (m_nPanelLevel == 1 && !m_bHmiShown) {
        m_host.KillPanelTimer(kTimerSelectHold);
        if (run.bMonitor && m_nPanelEditMode == 9999) {
            m_host.SetPanelTimer(kTimerPanelLinkPoll, 400);
            m_nPanelEditMode = 0;
        }
    }
    const CPoint scroll = m_host.PanelScrollPosition();
    const POINT pt{x + scroll.x, y + scroll.y};
    m_bPanelKeyDown = 0;
    const int nKey = PanelKeyHitTest(pt.x, pt.y);
    if (nKey >= 0) {
        m_host.SetPanelCursor(kCursorKey);
        // Select acted on a shown HMI page as it went down; let go there it only paints.
        if (nKey == kKeySelect && HmiPageOnDisplay()) {
            m_bHmiShownByHold = 0;
            m_host.RepaintView();
        } else {
            ReleaseKey(nKey);
        }
    }
    if (m_nPanelLevel == 1 && m_program.m_sysSettings[0] == 1 && !run.bMonitor) {
        if (m_bZLatch)
            return;
        const int z = KeypadInputOfKey(nKey);
        if (z >= 0)
            m_simZ[z] = 0;
    }
    if (run.bMonitor || !run.bSimulation) {
        m_nAnalogCtlHit = -1;
        if (m_bKeyHold)
            m_host.SetPanelCursor(kCursorKeyHold);
        return;
    }
    LadRunState& live = m_host.RunState();
    const int code = m_host.PanelModelCode() & 0xFF;
    int h = CPanelLayout::RectListHitTest(m_layout.m_inputTermRects, 12, pt);
    if (h >= 0) {
        if ((code == 0x48 || code == 0x4A) && (h == 6 || h == 7))
            h += 2;
        live.simI[h] = !live.simI[h];
        m_host.SetPanelCursor(kCursorKey);
    }
    const int nExp = CountedExpansionInputs(m_program.m_sysSettings[6]);
    const int hx = CPanelLayout::RectListHitTest(m_layout.m_xInputTermRects, nExp, pt);
    if (hx >= 0)
        live.simX[hx] = !live.simX[hx];
    m_nAnalogCtlHit = -1;
    for (int g = 0; g < 4; ++g)
        for (int i = 0; i < 3; ++i) {
            if (!InRect(m_layout.m_analogCtlRects[g][i], pt))
                continue;
            float& v = m_analogValues[g];
            int& s = m_analogStepMode[g];
            if (i == 0) {
                s = s == 0 ? 2 : s == 2 ? 3 : s == 3 ? 0 : s;
            } else if (i == 1) {
                m_host.SetModifiedFlag();
                if (s == 0 && v >= 1.0f)
                    v -= 1.0f;
                else if (s == 2 && v >= 0.1f)
                    v = static_cast<float>(std::trunc(v * 100 - 10 + 0.1) * 0.01);
                else if (s == 3 && v >= 0.01f)
                    v = static_cast<float>(std::trunc(v * 100 - 1 + 0.1) * 0.01);
            } else {
                m_host.SetModifiedFlag();
                if (s == 0 && v < 9.0f)
                    v += 1.0f;
                else if (s == 2 && v < 9.9f)
                    v = static_cast<float>(std::trunc(v * 100 + 10 + 0.1) * 0.01);
                else if (s == 3 && v < 9.99f)
                    v = static_cast<float>(std::trunc(v * 100 + 1 + 0.1) * 0.01);
            }
            const int n = static_cast<int>(std::trunc((v + 0.001) * 100));
            m_analogRaw[g] = n * 4096 / 1000;
            int& state = live.simI[8 + g];
            if (state && n <= 499)
                state = 0;
            else if (!state && n >= 980)
                state = 1;
            m_host.SetPanelCursor(kCursorKey);
        }
    if (m_bKeyHold)
        m_host.SetPanelCursor(kCursorKeyHold);
    m_host.RepaintView();
}

void CLadPanel::ReleaseKey(int nKey) {
    if (m_bReturnPending) {
        // A key only ends the notice.
        m_host.KillPanelTimer(kTimerReturn);
        m_nReturnTicks = 0;
        m_bReturnPending = 0;
        m_nPanelEditMode = 0;
        BuildLcdMainMenu();
    } else {
        RunKey(nKey);
    }
}

void CLadPanel::RunKey(int nKey) {
    if (HmiPageKey(nKey))
        return;
    switch (nKey) {
        case kKeyDel:
            OnPanelDelKey();
            break;
        case kKeySelect:
            OnPanelSelectKey();
            break;
        case kKeyBack:
            OnPanelBackKey();
            break;
        case kKeyOk:
            OnPanelOkKey();
            break;
        case kKeyUp:
            OnPanelUpKey();
            break;
        case kKeyDown:
            OnPanelDownKey();
            break;
        case kKeyLeft:
            OnPanelLeftKey();
            break;
        case kKeyRight:
            OnPanelRightKey();
            break;
        default:
            break;
    }
}

namespace {

// The panel key of a numeric keypad digit (7 Delete, 9 Select, 1 Back, 3 OK, 8 Up, 2 Down, 4 Left, 6 Right),
// -1 for the others.
int PanelKeyOfDigit(int nDigit) {
    switch (nDigit) {
        case 7:
            return kKeyDel;
        case 9:
            return kKeySelect;
        case 1:
            return kKeyBack;
        case 3:
            return kKeyOk;
        case 8:
            return kKeyUp;
        case 2:
            return kKeyDown;
        case 4:
            return kKeyLeft;
        case 6:
            return kKeyRight;
        default:
            return -1;
    }
}

} // namespace

BOOL CLadPanel::MoveCursorToPanelKey(int nDigit) {
    const int nKey = PanelKeyOfDigit(nDigit);
    if (nKey < 0)
        return FALSE;
    const CPoint pt = KeypadPoint(nKey);
    m_nKeypadKey = nKey;
    m_host.MovePanelPointer(pt);
    m_nPanelHotKey = PanelKeyHitTest(pt.x, pt.y);
    if (m_nPanelHotKey >= 0) {
        m_host.SetPanelCursor(kCursorKey);
        m_bPanelKeyDown = 1;
    }
    m_host.RepaintView();
    return TRUE;
}

BOOL CLadPanel::OnNumpadKeyUp(int nDigit) {
    const int nKey = PanelKeyOfDigit(nDigit);
    m_nKeypadKey = -1;
    if (nKey < 0)
        return FALSE;
    const CPoint pt = KeypadPoint(nKey);
    m_host.MovePanelPointer(pt);
    const int k = PanelKeyHitTest(pt.x, pt.y);
    if (k < 0) {
        m_host.RepaintView();
        return TRUE;
    }
    m_host.SetPanelCursor(kCursorKey);
    ReleaseKey(k);
    m_host.RepaintView();
    return TRUE;
}

void CLadPanel::OnPanelRightButton() {
    // The quick clock (opened with key-hold) shows under the clock page's number: the right button takes
    // key-hold off there as on the page it stands for, so that Select can start its edit and OK send it.
    const bool bAllowed = m_nPanelLevel == 1 ||
                          (m_nPanelLevel == 2 && (m_nPanelMenu == 1 || m_nPanelMenu == 2 || m_nPanelMenu == 8 ||
                                                  (m_nPanelMenu == 10 && m_bQuickClock) ||
                                                  (m_nPanelMenu == 5 && m_nPanelEditMode == 0) ||
                                                  (m_nPanelMenu == 3 && m_nPanelEditMode == 3)));
    if (!bAllowed)
        return;
    // A cell being keyed on the program page ends as Back ends it before key-hold turns.
    if (m_nPanelLevel == 2 && m_nPanelMenu == 1 && m_nPanelEditMode == 1)
        OnPanelBackKey();
    m_bKeyHold = !m_bKeyHold;
    m_host.SetPanelCursor(m_bKeyHold ? kCursorKeyHold : kCursorKey);
    m_host.RepaintView();
}

void CLadPanel::OnPanelRightButtonUp() {
    // The key-hold pointer comes back when the button goes up, whatever a key showed meanwhile.
    if (m_bKeyHold)
        m_host.SetPanelCursor(kCursorKeyHold);
}

void CLadPanel::OnCtrlKey(bool bDown) {
    const LadRunState& run = m_host.RunState();
    if (bDown) {
        // Key-hold on or off: a key clicked once it is switched off keeps its input until Ctrl goes up.
        if (m_nPanelLevel == 1 && m_nMenuItem == 0 && m_program.m_sysSettings[0] && !run.bMonitor && !m_simZ[0] &&
            !m_simZ[1] && !m_simZ[2] && !m_simZ[3])
            m_bZLatch = 1;
        return;
    }
    // Ctrl up releases the inputs it latched, on the status screen with the arrow keys as inputs and no
    // monitor; an input a mouse button holds is not latched and stays.
    if (m_nPanelLevel != 1 || m_nMenuItem != 0 || m_program.m_sysSettings[0] != 1 || run.bMonitor)
        return;
    if (m_bZLatch)
        std::fill(std::begin(m_simZ), std::end(m_simZ), 0);
    m_bZLatch = 0;
    m_host.RepaintView();
}

// ---- keys

void CLadPanel::OnPanelDelKey() {
    // The program page takes no Delete while the program runs (a block opened on it neither).
    if (m_nPanelLevel == 2 && m_nPanelMenu == 1 && Live())
        return;
    if (m_nPanelLevel == 2 && (m_nPanelMenu == 1 || m_nPanelMenu == 2) && m_nPanelEditMode == 3 && m_bKeyHold) {
        AskClearBlock();
        m_host.RepaintView();
        return;
    }
    if (m_nPanelLevel == 2 && m_nPanelMenu == 1 && m_nPanelEditMode == 0 && !m_program.m_bWideLines)
        ProgramDelete();
    m_host.RepaintView();
}

void CLadPanel::OnPanelSelectKey() {
    const bool bDstPage = OnDstPage(*this);
    if (m_nPanelEditMode == 10) {
        if (bDstPage && m_nLcdCursor == 16) {
            LoadDstDigits((m_editDigits[16] + 1) % 4);
            BuildLcdDstPage();
            TakeCursorGlyph();
        }
        m_host.RepaintView();
        return;
    }
    if (bDstPage && !m_bKeyHold) {
        PutCursorGlyphBack();
        std::fill(std::begin(m_editDigits), std::end(m_editDigits), 0);
        LoadDstDigits(m_program.m_nDstMode);
        m_nPanelEditMode = 10;
        BuildLcdDstPage();
        m_nLcdCursor = 16;
        TakeCursorGlyph();
        m_host.RepaintView();
        return;
    }
    if (m_nPanelLevel == 1) {
        if (m_bPasswordPrompt) {
            std::fill(std::begin(m_editDigits), std::end(m_editDigits), 0);
            m_nPanelEditMode = 10;
            BuildLcdPasswordPage();
            TakeCursorGlyph();
        }
        m_host.RepaintView();
        return;
    }
    if (OnProgramPageCell() && !m_bKeyHold) {
        // Not while the program runs: neither the ladder's cells nor a block opened on the page.
        if (Live())
            return;
        if (m_nPanelEditMode == 0 || m_nPanelEditMode == 1)
            ProgramSelect();
        else if (OnValuePage())
            BlockSelect();
        m_host.RepaintView();
        return;
    }
    if (m_nPanelLevel == 2 && !m_bKeyHold && m_nPanelMenu == 5) {
        DrListSelect();
        m_host.RepaintView();
        return;
    }
    if (m_nPanelLevel == 2 && !m_bKeyHold && (m_nPanelMenu == 2 || m_nPanelMenu == 3)) {
        BlockSelect();
        m_host.RepaintView();
        return;
    }
    if (m_nPanelLevel == 2 && !m_bKeyHold && !m_bPanelPasswordPage) {
        const bool bClockPage = m_lcdCells[0] == kGlyphClockMark &&
                                (m_nPanelMenu == 10 || (m_nPanelMenu == 7 && m_bPanelRun));
        if (m_nPanelMenu == 9 && !m_bPanelRun) {
            SetupSelect();
            m_host.RepaintView();
            return;
        }
        if (m_nPanelMenu == 11) {
            AnalogSelect();
            m_host.RepaintView();
            return;
        }
        if (bClockPage) {
            // The relay's clock is edited only while it is linked.
            if (m_host.RunState().bCommPoll)
                ClockSelect();
            m_host.RepaintView();
            return;
        }
    }
    if (m_bPanelPasswordPage || (m_nPanelLevel == 2 && !m_bKeyHold && m_nPanelMenu == 12) ||
        (m_nPanelLevel == 2 && !m_bKeyHold && m_nPanelMenu == 8 && m_bPanelRun)) {
        if (m_nPanelMenu == 8)
            std::fill(std::begin(m_editDigits), std::end(m_editDigits), 0);
        PutCursorGlyphBack();
        m_nPanelEditMode = 10;
        BuildLcdPasswordPage();
        TakeCursorGlyph();
    }
    m_host.RepaintView();
}

// Back during a clock or summer-time edit: the digits typed are dropped and the page it was made on shows again.
void CLadPanel::DropClockEdit() {
    m_nPanelEditMode = 0;
    if (m_lcdCells[0] == kGlyphClockMark)
        BuildLcdClockPage();
    else
        BuildLcdDstPage();
    m_nLcdCursor = 64;
    TakeCursorGlyph();
}

void CLadPanel::OnPanelBackKey() {
    const LadRunState& run = m_host.RunState();
    // Key-hold: nothing at the display level (unless the menu page left was the program page) and nothing on
    // the data register list.
    if (m_bKeyHold &&
        ((m_nPanelLevel == 1 && m_nPanelMenu != 1) || (m_nPanelLevel == 2 && m_nPanelMenu == 5)))
        return;
    if (m_bQuickClock && m_nPanelEditMode != 10) {
        m_bQuickClock = 0;
        m_nPanelLevel = 1;
        m_nPanelEditMode = -1;
        BuildLcdScreen();
        m_host.RepaintView();
        return;
    }
    if (m_nPanelLevel == 1) {
        const bool bLive = run.bSimulation || run.bMonitor;
        // Leaving active pages (a field was selected on them, or pages shown by hand got a block on since) goes
        // the way of the active pages' Back: the menu behind the password, never straight to it while a
        // password is set.
        if (m_bHmiShown && !m_bHmiValueEdit && !m_bHmiEditing && m_nHmiCount > 0)
            m_bHmiShown = 0;
        if (m_bHmiShown) {
            // An HMI page's Back: the value edit ends (the page again from the tables, the field still
            // selected), then the selection, then the page.
            if (m_bHmiValueEdit) {
                PutCursorGlyphBack();
                m_bHmiValueEdit = 0;
                BuildHmiPage(m_nCurHmiPage);
                TakeCursorGlyph();
            } else if (m_bHmiEditing) {
                PutCursorGlyphBack();
                m_bHmiEditing = 0;
            } else {
                m_bHmiShown = 0;
                BuildLcdScreen();
            }
        } else if (m_program.m_nPassword >= 0xA000 && (m_nPanelEditMode == -1 || m_nPanelEditMode == 0) &&
                   m_nHmiCount == 0) {
            // The menu lock: the password page first.
            m_bPanelPasswordPage = 1;
            m_nPanelLevel = 2;
            m_nPanelMenu = 12;
            m_nPanelEditMode = 0;
            BuildLcdPasswordPage();
            m_nLcdCursor = 39;
            m_nLcdCursorGlyph = m_program.m_nPassword > 0 ? kGlyphMasked : kGlyphDigit0;
        } else if (!bLive) {
            if (m_bPasswordPrompt) {
                if (m_nPanelEditMode == 10) {
                    m_nPanelEditMode = 0;
                    BuildLcdPasswordPage();
                } else {
                    m_bPasswordPrompt = 0;
                    BuildLcdScreen();
                }
            } else {
                OpenMainMenu();
            }
        } else if (m_nHmiCount > 0) {
            if (m_bPasswordPrompt) {
                if (m_nPanelEditMode == 10) {
                    m_nPanelEditMode = -1;
                    BuildLcdPasswordPage();
                } else {
                    m_bPasswordPrompt = 0;
                }
            } else if (m_program.m_nPassword == 0) {
                OpenMainMenu();
            } else {
                m_bPasswordPrompt = 1;
                std::fill(m_lcdCells, m_lcdCells + 64, kGlyphBlank);
                std::fill(std::begin(m_editDigits), std::end(m_editDigits), 0);
                BuildLcdPasswordPage();
                m_nLcdCursor = 39;
                m_nLcdCursorGlyph = m_program.m_nPassword > 0 ? kGlyphMasked : kGlyphDigit0;
            }
        } else {
            OpenMainMenu();
        }
        m_host.RepaintView();
        return;
    }
    if (m_nPanelLevel != 2) {
        m_host.RepaintView();
        return;
    }
    // Key-hold leaves the block pages of the menu as they are, a clear-block question on them too: the cursor
    // keeps its blink and nothing is painted.
    if (m_bKeyHold && (m_nPanelMenu == 2 || m_nPanelMenu == 3))
        return;
    PutCursorGlyphBack();
    if ((m_nPanelMenu == 1 || m_nPanelMenu == 2) && m_nPanelEditMode == 89) {
        DropClearBlockQuestion();
        m_host.RepaintView();
        return;
    }
    switch (m_nPanelMenu) {
        case 0:
            m_nPanelLevel = 1;
            m_nPanelEditMode = -1;
            BuildLcdScreen();
            break;
        case 1:
            // Key-hold pages up, also over the message a 6-cell ladder shows in place of its lines.
            if (m_nPanelEditMode == 0 && m_bKeyHold) {
                ProgramPageUp();
            } else if (m_nPanelEditMode == 1 || m_nPanelEditMode == 88) {
                BuildLcdProgramLines();
                m_nPanelEditMode = 0;
                m_bLinkToggled = 0;
                TakeCursorGlyph();
            } else if (OnValuePage()) {
                BlockBack();
            } else {
                m_host.KillPanelTimer(kTimerProgramMessage);
                m_nProgTopLine = 0;
                ReturnToMainMenu(0);
            }
            break;
        case 2:
        case 3:
            BlockBack();
            break;
        case 5:
            DrListBack();
            break;
        case 10:
            if (m_nPanelEditMode == 10)
                DropClockEdit();
            else
                ReturnToMainMenu(9);
            break;
        case 12:
            if (m_nPanelEditMode == 10) {
                // Back drops the digits typed; the password stays as it is.
                m_nPanelEditMode = 0;
                std::fill(m_editDigits + 4, m_editDigits + 8, 0);
                BuildLcdPasswordPage();
                TakeCursorGlyph();
            } else {
                if (m_bPanelPasswordPage) {
                    m_bPanelPasswordPage = 0;
                    m_nPanelLevel = 1;
                    m_nPanelMenu = 0;
                    m_nPanelEditMode = -1;
                    BuildLcdScreen();
                    break;
                }
                ReturnToMainMenu(11);
            }
            break;
        case 9:
            if (m_nPanelEditMode == 10 && !m_bPanelRun) {
                m_nPanelEditMode = 0;
                BuildLcdSetupPage();
                TakeCursorGlyph();
            } else {
                m_nSetupPage = 1;
                ReturnToMainMenu(8);
            }
            break;
        case 11:
            if (m_nPanelEditMode == 10) {
                m_nPanelEditMode = 0;
                BuildLcdAnalogPage();
                TakeCursorGlyph();
            } else {
                SetAnalogPair(0);
                ReturnToMainMenu(10);
            }
            break;
        case 7:
            if (m_nPanelEditMode == 10 && m_bPanelRun)
                DropClockEdit();
            else
                ReturnToMainMenu(6);
            break;
        case 8:
            // The RUN form's password page: Back only leaves the edit. The page keeps the digits it showed; OK
            // stores nothing outside the edit and Select starts the next entry from cleared digits.
            if (m_nPanelEditMode == 10 && m_bPanelRun) {
                m_nPanelEditMode = 0;
            } else {
                ReturnToMainMenu(7);
            }
            break;
        default:
            if (m_nPanelEditMode == 10)
                m_nPanelEditMode = 0;
            else
                ReturnToMainMenu(std::clamp(m_nPanelMenu - 1, 0, 13));
            break;
    }
    m_host.RepaintView();
}

void CLadPanel::OnPanelOkKey() {
    if (m_nPanelLevel == 1) {
        if (m_bKeyHold && m_nHmiCount == 0) {
            // Key-hold + OK: the quick clock.
            m_bQuickClock = 1;
            m_nPanelLevel = 2;
            m_nPanelMenu = 10; // the clock page's own number, so that its keys act as on the clock page
            m_nPanelEditMode = 0;
            BuildLcdClockPage();
            m_nLcdCursor = 17;
            TakeCursorGlyph();
            return;
        }
        if (m_bPasswordPrompt && m_nPanelEditMode == 10) {
            const int v = 4096 * m_editDigits[4] + 256 * m_editDigits[5] + 16 * m_editDigits[6] + m_editDigits[7];
            if (v == m_program.m_nPassword) {
                m_bPasswordPrompt = 0;
                OpenMainMenu();
            } else {
                m_nPanelEditMode = -1;
                BuildLcdPasswordPage();
                TakeCursorGlyph();
            }
        }
        m_host.RepaintView();
        return;
    }
    if (m_nPanelLevel != 2) {
        m_host.RepaintView();
        return;
    }
    if (m_bQuickClock) {
        if (m_host.RunState().bCommPoll && m_nPanelEditMode == 10) {
            // The page's own commit, as the clock page's OK: its summer-time page (Up or Down from the clock)
            // stores its rule, never a clock from fields its edit did not load.
            if (m_lcdCells[0] == kGlyphClockMark)
                CommitClock();
            else
                CommitSummerTime();
            m_bQuickClock = 0;
            m_nPanelLevel = 1;
            m_nPanelEditMode = -1;
            BuildLcdScreen();
            return;
        }
        m_host.RepaintView();
        return;
    }
    if ((m_nPanelMenu == 1 || m_nPanelMenu == 2) && m_nPanelEditMode == 89) {
        ClearShownBlock();
        m_host.RepaintView();
        return;
    }
    switch (m_nPanelMenu) {
        case 0:
            OpenMenuLine();
            break;
        case 1:
            if (m_nPanelEditMode == 1) {
                CommitProgramCell();
                break;
            }
            if (m_nPanelEditMode == 88) {
                DeleteProgramLine();
                break;
            }
            if (m_nPanelEditMode == 0 && m_bKeyHold) {
                // Also while the program runs: an edit of the project, as Paste Lines is on the ladder then.
                InsertProgramLine();
                break;
            }
            if (m_nPanelEditMode == 0) {
                // The block of the coil under the cursor; a blank cell: nothing, not even a repaint.
                if (!OpenProgramBlock())
                    return;
                break;
            }
            [[fallthrough]];
        case 2:
        case 3:
            if (m_nPanelEditMode == 4 && m_nPanelMenu == 3) {
                CommitParamField();
            } else if (m_nPanelEditMode == 4) {
                CommitValueField();
            } else if (m_nPanelEditMode == 5) {
                PutCursorGlyphBack();
                m_nPanelEditMode = 3;
                if (m_nPanelMenu != 3)
                    m_nLcdCursor = ValuePageTop() + 45;
                TakeCursorGlyph();
            }
            break;
        case 5:
            DrListOk();
            break;
        case 4:
            // Run/stop: Yes on line 2 starts or stops; back to the menu on line 2.
            if (m_nLcdCursor == 32) {
                if (m_bPanelRun)
                    m_host.PanelStop();
                else
                    m_host.PanelRun();
            }
            m_nLcdCursor = 32;
            m_nPanelMenu = 0;
            m_nPanelEditMode = 0;
            // The window on the menu's first line: opened from a menu scrolled down, the run/stop line is the
            // window's top and line 2 would be off the LCD.
            m_nLcdTopRow = 0;
            BuildLcdMainMenu();
            m_nLcdCursorGlyph = kGlyphMenuMark;
            break;
        case 6:
            if (!m_bPanelRun)
                CommitClearProgram();
            break;
        case 7:
            if (m_bPanelRun) {
                if (m_lcdCells[0] == kGlyphClockMark)
                    CommitClock();
                else
                    CommitSummerTime();
            }
            break;
        case 8:
            if (m_bPanelRun)
                CommitPanelPassword();
            break;
        case 9:
            if (m_bPanelRun)
                CommitLanguage();
            else
                CommitSetupPage();
            break;
        case 10:
            if (m_lcdCells[0] != kGlyphClockMark)
                CommitSummerTime();
            else
                CommitClock();
            break;
        case 11:
            CommitAnalogPage();
            break;
        case 12:
            CommitPanelPassword();
            break;
        case 13:
            CommitLanguage();
            break;
        case 14:
            CommitOption14();
            break;
        default:
            break;
    }
    m_host.RepaintView();
}

void CLadPanel::OpenMenuLine() {
    if (m_bReturnPending) {
        m_nPanelEditMode = 0;
        return;
    }
    const int line = m_nLcdCursor / 16;
    const bool bLocked = m_program.m_nPassword != 0;
    auto refuse = [&](int nCells) {
        std::fill(m_lcdCells, m_lcdCells + nCells, kGlyphBlank);
        // The notice's title is the password entry's word: the password locks the entry.
        PutWord(16 * m_nLcdTopRow, kMenuPasswordWord);
        m_lcdCells[16 * m_nLcdTopRow + 11] = kGlyphRefusal;
        m_host.SetPanelTimer(kTimerReturn, 1000);
        m_bReturnPending = 1;
        m_nPanelMenu = 0;
    };
    m_nPanelMenu = line + 1;
    switch (line) {
        case 3:
            BuildLcdRunStopPage();
            m_nLcdCursor = 48;
            m_nLcdCursorGlyph = kGlyphMenuMark;
            break;
        case 0:
        case 1:
        case 13:
            if (bLocked) {
                refuse(16 * (m_nLcdTopRow + 4));
                break;
            }
            if (line == 0) {
                m_nLcdTopRow = 0;
                m_nProgTopLine = 0;
                BuildLcdProgramPage(0);
                break;
            }
            if (line == 1) {
                OpenBlockValuePages();
                break;
            }
            BuildLcdOptionPage14();
            break;
        case 2:
            OpenBlockParamPages();
            break;
        case 4:
            if (m_program.m_bBasicModel) {
                m_nPanelMenu = 0;
                break;
            }
            OpenDrList();
            break;
        case 5:
        case 6:
        case 7:
            if (bLocked && !(m_bPanelRun && line == 7)) {
                refuse(192);
                break;
            }
            if (m_bPanelRun && line == 5) {
                m_nPanelMenu = 0;
                m_host.ShowPanelMessage(m_host.RunState().bCommPoll ? 61589u : 61572u);
                return;
            }
            if (m_bPanelRun && line == 6) {
                BuildLcdClockPage();
                m_nLcdCursor = 64;
                TakeCursorGlyph();
                break;
            }
            if (m_bPanelRun && line == 7) {
                BuildLcdPasswordPage();
                m_nLcdCursor = 39;
                m_nLcdCursorGlyph = m_program.m_nPassword < 1 ? kGlyphDigit0 : kGlyphMasked;
                break;
            }
            if (line == 5) {
                BuildLcdClearPage();
                m_nLcdCursor = 48;
                m_nLcdCursorGlyph = kGlyphMenuMark;
            } else if (line == 6) {
                RunWriteEntry();
            } else {
                RunReadEntry();
            }
            break;
        case 8:
            if (m_bPanelRun) {
                m_nListTopRow = 0;
                BuildLcdLanguagePage();
                m_nLcdCursor = 0;
                m_nLcdCursorGlyph = kGlyphMenuMark;
                break;
            }
            if (m_host.RunState().bCommPoll)
                ReadModuleSettings();
            m_nLcdCursor = 14;
            BuildLcdSetupPage();
            TakeCursorGlyph();
            break;
        case 10:
            if (m_bPanelRun) {
                m_nPanelMenu = 0;
                break;
            }
            // A failed read leaves the page closed (its message has been shown): back on the menu's line.
            if (m_host.RunState().bCommPoll && !ReadAnalogSettings()) {
                ReturnToMainMenu(10);
                return;
            }
            m_nLcdCursor = 11;
            BuildLcdAnalogPage();
            TakeCursorGlyph();
            break;
        case 12:
            if (m_bPanelRun) {
                m_nPanelMenu = 0;
                break;
            }
            OpenLanguageList();
            break;
        case 9:
            BuildLcdClockPage();
            m_nLcdCursor = 64;
            TakeCursorGlyph();
            break;
        case 11:
            BuildLcdPasswordPage();
            m_nLcdCursor = 39;
            m_nLcdCursorGlyph = m_program.m_nPassword < 1 ? kGlyphDigit0 : kGlyphMasked;
            break;
        default:
            m_nPanelMenu = 0; // the page is not shown here yet
            break;
    }
}

void CLadPanel::CommitPanelPassword() {
    if (m_nPanelEditMode != 10)
        return;
    m_host.SetModifiedFlag();
    const int v = 4096 * m_editDigits[4] + 256 * m_editDigits[5] + 16 * m_editDigits[6] + m_editDigits[7];
    int& password = m_program.m_nPassword;
    if (password == 0) {
        password = v == 0xFFFF ? 0 : v;
        m_nLcdCursorGlyph = password ? kGlyphMasked : kGlyphDigit0;
    } else if (v != password) {
        m_nLcdCursorGlyph = kGlyphMasked;
    } else if (!m_bPanelPasswordPage) {
        password = 0;
        m_nLcdCursorGlyph = kGlyphDigit0;
    }
    std::fill(m_editDigits + 4, m_editDigits + 8, 0);
    m_nPanelEditMode = 0;
    if (m_bPanelPasswordPage && v == password) {
        m_bPanelPasswordPage = 0;
        OpenMainMenu();
        return;
    }
    BuildLcdPasswordPage();
}

int CLadPanel::HiddenDisplayPages() const {
    const CLadRunState* rec = m_host.RunState().pRecords;
    return rec ? RegisterValue(m_program, *rec, kRegPanelMenuMask - 1) : m_program.StoredRegister(kRegPanelMenuMask);
}

void CLadPanel::OnPanelUpKey() {
    StepKey(+1);
}

void CLadPanel::OnPanelDownKey() {
    StepKey(-1);
}

void CLadPanel::StepKey(int d) {
    const bool bUp = d > 0;
    const LadRunState& run = m_host.RunState();
    const bool bKeysAsInputs = m_program.m_sysSettings[0] != 0;
    if (m_nPanelLevel == 1 && !m_bPanelPasswordPage) {
        if (bKeysAsInputs && !m_bKeyHold && m_nMenuItem != 0)
            return;
        if ((m_bKeyHold || !bKeysAsInputs) && m_nHmiCount == 0 && !m_bHmiShown && !m_bPasswordPrompt) {
            // Bit n of the menu entries mask hides display page n; page 0 is never hidden.
            const int hidden = HiddenDisplayPages();
            int page = m_nMenuItem;
            if (bUp) {
                page = page + 1 > 13 ? 0 : page + 1;
                while (page != 0 && (hidden >> page) & 1)
                    page = page + 1 > 13 ? 0 : page + 1;
            } else {
                page = page - 1 < 0 ? 13 : page - 1;
                while (page != 0 && (hidden >> page) & 1)
                    --page;
            }
            m_nMenuItem = page;
            BuildLcdScreen();
        } else if ((m_nHmiCount > 0 || m_bHmiShown) && !m_bHmiEditing && !m_bPasswordPrompt &&
                   (m_bKeyHold || !bKeysAsInputs || (bUp && !run.bSimulation && !run.bMonitor))) {
            // The pages step with key-hold or while the arrow keys are no inputs; while nothing runs Up steps
            // back through the pages shown by hand even with the arrow keys as inputs.
            const bool bLive = run.bSimulation || run.bMonitor;
            if (m_nHmiCount == 0) {
                // The pages shown by holding Select, one by one (Up back, Down forward) from page 1; while
                // the program runs Down stops at the last page there is, 31.
                m_nCurHmiPage = bUp ? std::max(m_nCurHmiPage - 1, 1)
                                    : (bLive ? std::min(m_nCurHmiPage + 1, 31) : m_nCurHmiPage + 1);
                StepHmiPage(m_nCurHmiPage, bUp ? 0 : 1);
            } else {
                // The active pages one by one; past their ends the display level's other screens (32-45),
                // then round again.
                if (bUp) {
                    m_nCurHmiPage = m_nCurHmiPage - 1 < 1 ? 45 : m_nCurHmiPage - 1;
                    StepHmiPage(m_nCurHmiPage, 0);
                } else {
                    m_nCurHmiPage = m_nCurHmiPage >= 45 ? 1 : m_nCurHmiPage + 1;
                    StepHmiPage(m_nCurHmiPage, 1);
                }
            }
        }
        if (m_bPasswordPrompt) {
            if (m_nPanelEditMode != 10) {
                if (!m_bKeyHold)
                    m_host.RepaintView();
                return;
            }
            StepPasswordDigit(d);
            m_host.RepaintView();
            return;
        }
        (void)run;
        m_host.RepaintView();
        return;
    }
    if (m_nPanelLevel != 2) {
        m_host.RepaintView();
        return;
    }
    switch (m_nPanelMenu) {
        case 0: {
            if (m_bKeyHold)
                return;
            const int last = 16 * (MenuLines() - 1);
            if (bUp) {
                m_nLcdCursor = std::max(0, m_nLcdCursor - 16);
                if (m_nLcdCursor / 16 < m_nLcdTopRow)
                    m_nLcdTopRow = m_nLcdCursor / 16;
            } else {
                m_nLcdCursor = std::min(last, m_nLcdCursor + 16);
                const int r = m_nLcdCursor / 16;
                if (r - m_nLcdTopRow > 3)
                    m_nLcdTopRow = r - 3;
            }
            BuildLcdMainMenu();
            break;
        }
        case 1:
            // A block opened on the program page: its fields (key-hold makes no difference there).
            if (OnValuePage()) {
                StepOnBlockPage(bUp);
            } else if (m_program.m_bWideLines) {
                // The page shows no ladder of 6-cell lines: Up writes its one-line message again (cursor 0),
                // with key-hold under the line notice as on a 4-cell ladder; Down does nothing.
                if (!bUp)
                    return;
                StepProgramLine(true);
            }
            else if (m_nPanelEditMode == 1)
                ProgramStep(bUp);
            else if (m_nPanelEditMode == 0)
                StepProgramLine(bUp);
            break;
        case 2:
        case 3:
            if (m_bKeyHold) {
                // Key-hold: the next or the previous block of the kind shown (not over the clear-block
                // question).
                if (m_nPanelEditMode == 3 || m_nPanelEditMode == 4 || m_nPanelEditMode == 5) {
                    PutCursorGlyphBack();
                    StepBlockNumber(bUp);
                }
                break;
            }
            StepOnBlockPage(bUp);
            break;
        case 5:
            StepDrList(bUp);
            break;
        case 6:
            if (m_bPanelRun)
                break;
            [[fallthrough]];
        case 4:
            // The run/stop and clear-program choices take no key-hold step; the option page's (14) does.
            if (m_bKeyHold)
                return;
            [[fallthrough]];
        case 14:
            m_lcdCells[m_nLcdCursor] = kGlyphBlank;
            m_nLcdCursor = bUp ? 32 : 48;
            m_nLcdCursorGlyph = kGlyphMenuMark;
            break;
        case 9:
            if (!m_bPanelRun) {
                StepSetupPage(bUp);
                break;
            }
            if (m_bKeyHold)
                return;
            StepLanguageList(bUp, 6); // the RUN list's cursor goes down to line 6
            break;
        case 13:
            if (m_bKeyHold)
                return;
            StepLanguageList(bUp, 9);
            break;
        case 11:
            if (m_bKeyHold)
                return;
            StepAnalogPage(bUp);
            break;
        case 7:
            if (!m_bPanelRun || !Live())
                break;
            [[fallthrough]];
        case 10:
            // Key-hold: nothing, the quick clock (opened with key-hold) too until the right button takes it off.
            if (m_bKeyHold)
                return;
            if (m_nPanelEditMode != 10) {
                PutCursorGlyphBack();
                if (m_lcdCells[0] == kGlyphClockMark)
                    BuildLcdDstPage();
                else
                    BuildLcdClockPage();
                TakeCursorGlyph();
            } else if (m_lcdCells[0] != kGlyphClockMark) {
                PutCursorGlyphBack();
                StepDstField(bUp);
                BuildLcdDstPage();
                TakeCursorGlyph();
            } else {
                PutCursorGlyphBack();
                StepClockField(bUp);
                BuildLcdClockPage();
                TakeCursorGlyph();
            }
            break;
        case 8:
        case 12:
            if (m_bKeyHold)
                return;
            if (m_nPanelMenu == 8 && !m_bPanelRun)
                break;
            StepPasswordDigit(d);
            break;
        default:
            break;
    }
    m_host.RepaintView();
}

void CLadPanel::StepOnBlockPage(bool bUp) {
    if (m_nPanelEditMode == 5) {
        PutCursorGlyphBack();
        StepBlockChoice(bUp);
    } else if (m_nPanelEditMode == 4 && m_nPanelMenu == 3) {
        StepParamField(bUp);
    } else if (m_nPanelEditMode == 4) {
        StepValueField(bUp);
    } else if (m_nPanelEditMode == 3) {
        PutCursorGlyphBack();
        if (m_nPanelMenu == 3)
            MoveParamField(bUp);
        else
            MoveValueField(bUp);
        TakeCursorGlyph();
    }
}

void CLadPanel::StepProgramLine(bool bUp) {
    if (m_bLcdSavedByTimer) {
        // A line notice still shows: the program comes back first.
        m_host.KillPanelTimer(kTimerSavedScreen);
        std::copy(m_lcdSaved, m_lcdSaved + kLcdBufferCells, m_lcdCells);
        m_bLcdSavedByTimer = 0;
        m_host.SetPanelTimer(kTimerBlink, 400);
    }
    PutCursorGlyphBack();
    // Up writes the page from the program first (a status line or notice on show goes with it); its contacts
    // keep the states of the last scan or poll.
    if (bUp) {
        BuildLcdProgramLines();
        UpdateLcdContactGlyphs();
    }
    const int step = m_bKeyHold ? 64 : 16;
    if (bUp) {
        m_nLcdCursor = std::max(0, m_nLcdCursor - step);
        if (m_bKeyHold || m_nLcdCursor / 16 < m_nLcdTopRow)
            m_nLcdTopRow = m_nLcdCursor / 16;
    } else {
        m_nLcdCursor += step;
        if (m_nLcdCursor > 4799)
            m_nLcdCursor = 4784;
        const int r = m_nLcdCursor / 16;
        if (m_bKeyHold) {
            m_nLcdTopRow = r - m_nLcdTopRow < 4 ? r : m_nLcdTopRow + 4;
            if (m_nLcdTopRow > 296) {
                m_nLcdTopRow = 296;
                m_nLcdCursor = 4784;
            }
        } else if (r > 3 && r - m_nLcdTopRow > 3) {
            m_nLcdTopRow = r - 3;
        }
    }
    TakeCursorGlyph();
    if (!m_bKeyHold)
        return;
    // The line notice: the screen is parked for a second under the line number.
    m_nProgTopLine = m_nLcdCursor / 16;
    std::copy(m_lcdCells, m_lcdCells + kLcdBufferCells, m_lcdSaved);
    m_host.KillPanelTimer(kTimerBlink);
    m_bPanelBlink = 0;
    m_host.SetPanelTimer(kTimerSavedScreen, 1000);
    m_bLcdSavedByTimer = 1;
    WriteProgramStatusLine();
}

void CLadPanel::ProgramPageUp() {
    StepProgramLine(true);
    m_bKeyHold = 0;
    m_host.SetPanelCursor(kCursorKey);
}

void CLadPanel::StepPasswordDigit(int d) {
    if (m_nPanelEditMode != 10 || m_nLcdCursor < 36 || m_nLcdCursor > 39)
        return;
    // Cells 36-39 show the entries 4-7; each steps as a hex digit (A-F can be typed).
    int& digit = m_editDigits[m_nLcdCursor - 32];
    digit = (digit + (d > 0 ? 1 : 15)) % 16;
    BuildLcdPasswordPage();
    TakeCursorGlyph();
}

void CLadPanel::MoveProgramCursor(int d) {
    PutCursorGlyphBack();
    int c = std::clamp(m_nLcdCursor + d, 0, 4799);
    // Column 12 is skipped when blank or showing the first letter of a two-letter coil.
    if (c % 16 == 12) {
        const int g = m_lcdCells[c];
        const bool bFirstLetter = g == GlyphFromChar('A') || g == GlyphFromChar('M') || g == GlyphFromChar('D') ||
                                  (g == GlyphFromChar('P') && m_lcdCells[c + 1] == GlyphFromChar('I'));
        if (g == kGlyphBlank || bFirstLetter)
            c = std::clamp(c + d, 0, 4799);
    }
    m_nLcdCursor = c;
    const int r = c / 16;
    if (r < m_nLcdTopRow)
        m_nLcdTopRow = r;
    else if (r > 3 && r - m_nLcdTopRow > 3)
        m_nLcdTopRow = r - 3;
    TakeCursorGlyph();
}

void CLadPanel::OnPanelLeftKey() {
    if (ShowOtherBlockPart(-1)) {
        m_host.RepaintView();
        return;
    }
    if (!DisplayFormKey())
        return;
    if (m_nPanelLevel == 2 && !m_bKeyHold && m_nPanelMenu == 5) {
        DrListLeftRight(-1);
        m_host.RepaintView();
        return;
    }
    if (BlockPageMovesUnderKeyHold() && OnValuePage() && (m_nPanelEditMode == 3 || m_nPanelEditMode == 4)) {
        ValueLeftRight(-1);
        m_host.RepaintView();
        return;
    }
    if (m_nPanelLevel == 2 && BlockPageMovesUnderKeyHold() &&
        (m_nPanelMenu == 3 || (OnValuePage() && m_nPanelEditMode == 5))) {
        BlockLeftRight(-1);
        m_host.RepaintView();
        return;
    }
    if (OnProgramPageCell() && m_nPanelEditMode == 1 && !m_bKeyHold) {
        ProgramMoveInEdit(-1);
        m_host.RepaintView();
        return;
    }
    if (m_nPanelLevel == 2 && m_nPanelMenu == 1 && m_nPanelEditMode == 0 && !m_bKeyHold) {
        MoveProgramCursor(-1);
        m_host.RepaintView();
        return;
    }
    if (MoveOnSettingsPage(-1)) {
        m_host.RepaintView();
        return;
    }
    MovePasswordCursor(-1);
    if (m_nPanelLevel == 1 && !m_bPasswordPrompt)
        BuildLcdScreen();
    m_host.RepaintView();
}

void CLadPanel::OnPanelRightKey() {
    if (ShowOtherBlockPart(+1)) {
        m_host.RepaintView();
        return;
    }
    if (!DisplayFormKey())
        return;
    if (m_nPanelLevel == 2 && !m_bKeyHold && m_nPanelMenu == 5) {
        DrListLeftRight(+1);
        m_host.RepaintView();
        return;
    }
    if (BlockPageMovesUnderKeyHold() && OnValuePage() && (m_nPanelEditMode == 3 || m_nPanelEditMode == 4)) {
        ValueLeftRight(+1);
        m_host.RepaintView();
        return;
    }
    if (m_nPanelLevel == 2 && BlockPageMovesUnderKeyHold() &&
        (m_nPanelMenu == 3 || (OnValuePage() && m_nPanelEditMode == 5))) {
        BlockLeftRight(+1);
        m_host.RepaintView();
        return;
    }
    if (OnProgramPageCell() && m_nPanelEditMode == 1 && !m_bKeyHold) {
        ProgramMoveInEdit(+1);
        m_host.RepaintView();
        return;
    }
    if (m_nPanelLevel == 2 && m_nPanelMenu == 1 && m_nPanelEditMode == 0 && !m_bKeyHold) {
        if (m_program.m_bWideLines)
            return;
        MoveProgramCursor(+1);
        m_host.RepaintView();
        return;
    }
    if (MoveOnSettingsPage(+1)) {
        m_host.RepaintView();
        return;
    }
    MovePasswordCursor(+1);
    if (m_nPanelLevel == 1 && !m_bPasswordPrompt)
        BuildLcdScreen();
    m_host.RepaintView();
}

// The block pages' moves run without key-hold, and with it while the two-part flag is set (a PI or ramp page
// shown): browsing, the held key has shown the other part before; in an edit or the block choice it moves as
// without key-hold.
bool CLadPanel::BlockPageMovesUnderKeyHold() const {
    return !m_bKeyHold || m_bValueFieldAlt != 0;
}

bool CLadPanel::DisplayFormKey() {
    // The forms of pages 11 and 12 switch on the display level also under an HMI page: the page keeps its form
    // for when it is shown again.
    const bool bDisplayLevel = m_nPanelLevel == 1;
    const bool bKeysAsInputs = m_program.m_sysSettings[0] != 0;
    auto toggle = [&] {
        if (!bDisplayLevel)
            return;
        if (m_nMenuItem == 11)
            m_bAnalogShowMa = !m_bAnalogShowMa;
        else if (m_nMenuItem == 12)
            m_bTempShowF = !m_bTempShowF;
    };
    if (!m_bKeyHold) {
        // The arrow keys as inputs leave the forms alone.
        if (!bKeysAsInputs)
            toggle();
        return true;
    }
    if (m_nPanelLevel == 1 && (m_nMenuItem == 11 || m_nMenuItem == 12) && bKeysAsInputs) {
        toggle();
        return true;
    }
    if (m_nPanelLevel == 1 && m_nMenuItem == 13)
        return true;
    return m_bValueFieldAlt != 0;
}

bool CLadPanel::MoveOnSettingsPage(int d) {
    if (m_nPanelLevel != 2 || m_bKeyHold)
        return false;
    const bool bClockPage = m_lcdCells[0] == kGlyphClockMark && m_nPanelEditMode == 10 &&
                            (m_nPanelMenu == 10 || (m_nPanelMenu == 7 && m_bPanelRun && Live()));
    if (m_nPanelMenu == 9 && !m_bPanelRun)
        MoveSetupCursor(d);
    else if (m_nPanelMenu == 11)
        MoveAnalogCursor(d);
    else if (bClockPage)
        MoveClockCursor(d);
    else
        return false;
    return true;
}

void CLadPanel::MoveDstCursor(int d) {
    static const int kCycle[6] = {16, 31, 42, 47, 58, 63};
    if (!OnDstPage(*this) || m_nPanelEditMode != 10 || m_editDigits[16] != 3)
        return;
    const int* at = std::find(kCycle, kCycle + 6, m_nLcdCursor);
    const int i = at == kCycle + 6 ? 0 : static_cast<int>(at - kCycle);
    PutCursorGlyphBack();
    m_nLcdCursor = kCycle[(i + (d > 0 ? 1 : 5)) % 6];
    TakeCursorGlyph();
}

// The four digit cells 36-39 of a password page: the cursor picks the digit before Select starts its edit, and
// moves on during the edit. The RUN form's page (8) moves left while the program runs and right in its RUN form.
void CLadPanel::MovePasswordCursor(int d) {
    MoveDstCursor(d);
    const bool bRunFormPage = m_nPanelMenu == 8 && (d < 0 ? Live() : m_bPanelRun != 0);
    const bool bPasswordPage = (m_nPanelLevel == 1 && m_bPasswordPrompt) || m_bPanelPasswordPage ||
                               (m_nPanelLevel == 2 && (m_nPanelMenu == 12 || bRunFormPage));
    const bool bMoves = d < 0 ? m_nLcdCursor >= 37 && m_nLcdCursor <= 39 : m_nLcdCursor >= 36 && m_nLcdCursor <= 38;
    if (!bPasswordPage || !bMoves)
        return;
    PutCursorGlyphBack();
    m_nLcdCursor += d;
    TakeCursorGlyph();
}

} // namespace lad
