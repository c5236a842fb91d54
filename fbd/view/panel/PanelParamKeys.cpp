// Up and Down on a parameter page while browsing (edit mode 0, not live): the relay's cursor table by block type
// and mode, with its snap rule, and the page turns of the PID, multiplexer and analog ramp pages; and the value
// steps of the add/subtract, multiply/divide and data-register fields.
#include "fbd/view/panel/PanelEmulator.h"

#include "fbd/view/panel/PanelDigitRules.h"

#include "fbd/blocks/Blocks.h"

namespace fbd {

using namespace panel;

namespace {

// How the cursor is put on a value after a move.
enum class Snap {
    None,
    Field,      // SnapCursorToField, except on cell 0
    PwmUp,      // SnapCursorToField when the cell holds the blank or a letter (glyph 312 and above)
    PwmDown,    // SnapCursorToField when the cell holds the blank
    TimerUp,    // the timer's walk over blanks and letters, except in column 0 and on the unit cell 41
    TimerDown,  // the same, except on the unit cell 57
};

constexpr int kGlyphFirstLetter = 312; // 'A'

bool In(int c, int lo, int hi) {
    return c >= lo && c <= hi;
}

} // namespace

void CPanelEmulator::BrowseParamPage(int up) {
    m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
    CItemBase* p = m_pPanelBlock;
    if (!p)
        return;
    const int c = m_nPanelCursor, line = c / 16;
    const bool sub = m_bPanelSubPage != 0;
    auto S = [&](int x) { return sub ? x : 0; };
    auto nameIsBlock = [&]() { return m_lcd.At(0) == GlyphFromChar('B'); };
    // Turns a two-page screen and draws it before the cursor is placed.
    auto turnPage = [&]() {
        m_lcd.Put(63, SecondParamPage() ? kGlyphPageFirst : kGlyphPageSecond);
        ShowBlockParamScreen(p, -1, -1);
    };
    // Down on the PID, multiplexer and ramp pages: from the name to line 1, from cell 31 to 37, lines up to
    // lastLine one line down; below it back to line 1 on a page from program editing (when subStays), else the
    // other page on its name.
    auto twoPageDown = [&](int lastLine, bool subStays) {
        if (c == 0)
            return 21;
        if (c == 31)
            return 37;
        if (line >= 1 && line <= lastLine)
            return c + 16;
        if (line > lastLine && line <= 3) {
            if (sub && subStays)
                return 21;
            turnPage();
            return 0;
        }
        return c;
    };
    int next = c;
    Snap snap = Snap::None;
    switch (static_cast<BlockType>(p->m_nType)) {
        case BlockType::Pwm: {
            const int mode = static_cast<const CPWM*>(p)->m_nMode;
            snap = up ? Snap::PwmUp : Snap::PwmDown;
            if (mode == 1) {
                if (up)
                    next = c == 21 ? 53 : In(c, 33, 47) ? 21 : In(c, 49, 63) ? c - 16 : c;
                else
                    next = c == 21 ? 37 : In(c, 33, 47) ? c + 16 : In(c, 49, 63) ? 21 : c;
            } else if (up || mode == 2) {
                // Up toggles the two value lines in every other mode, Down only in mode 2.
                next = In(c, 33, 47) ? c + 16 : In(c, 49, 63) ? c - 16 : c;
            }
            break;
        }
        case BlockType::Shift:
            next = c == 38 || c == 39 || c == 40 ? 54 : 38;
            break;
        case BlockType::DataLink:
            // Between the mode and the kind, on the cells the page shows them (22 and 35): from the kind, the
            // first operand and the register to the mode, from anywhere else to the kind.
            next = c >= 29 ? 22 : 35;
            break;
        case BlockType::Timer: {
            const int mode = static_cast<const CTimer*>(p)->m_nMode;
            if (mode == 7)
                break;
            const bool two = mode == 6;
            if (up) {
                snap = Snap::TimerUp;
                next = c == 0 ? (two ? 52 : 36) : In(c, 36, 40) ? S(two ? c + 16 : 36) : In(c, 52, 56) ? 36 : c == 57 ? 41 : c;
            } else {
                snap = Snap::TimerDown;
                // From the unit to cell 57 in every mode: the second preset's unit in mode 6, a blank cell in
                // the others (Up goes back to the unit).
                next = c == 0 ? 36 : In(c, 36, 40) ? (two ? c + 16 : S(36)) : c == 41 ? 57 : In(c, 52, 56) ? S(36) : c;
                if (next < kPanelCells && m_lcd.At(next) == kGlyphPoint)
                    ++next;
            }
            break;
        }
        case BlockType::Counter: {
            const int mode = static_cast<const CCounter*>(p)->m_nMode;
            snap = Snap::Field;
            if (mode == 7) {
                // The third line (the upper value) is reached by Down from the second and left as the second
                // is; lines 1 and 2 keep the table.
                if (up)
                    next = c == 0 ? 36 : In(c, 20, 25) ? S(36) : In(c, 36, 41) ? 20 : In(c, 52, 57) ? 36 : c;
                else
                    next = c == 0 ? 20 : In(c, 20, 25) ? 36 : In(c, 36, 41) ? 52 : In(c, 52, 57) ? S(20) : c;
            } else if (mode != 8) {
                next = c == 0 ? 36 : In(c, 36, 41) ? S(36) : c;
            }
            break;
        }
        case BlockType::Rtc: {
            // The page's cells (a two-cell field's cursor on its second cell); mode 3's weekday is 49-50.
            const int mode = static_cast<const CRTC*>(p)->m_nMode;
            if (mode == 0 || mode == 1) {
                if (up)
                    next = c == 0 ? 53 : line == 3 ? c - 16 : line == 2 ? S(53) : c;
                else
                    next = c == 0 ? 37 : c == 37 || c == 40 || c == 43 ? c + 16 : S(37);
            } else if (mode == 2) {
                if (up)
                    next = c == 0 ? 52 : line == 3 ? c - 16 : line == 2 ? S(52) : c;
                else
                    next = c == 0 ? 36 : c == 36 || c == 37 || c == 40 || c == 43 ? c + 16 : S(36);
            } else if (mode == 3) {
                // On a page opened from program editing Up from a field leaves for cell 36 of line 2, Down
                // for the weekday.
                next = c == 0 ? 50 : up ? S(36) : S(50);
            }
            break;
        }
        case BlockType::Comparator: {
            const int mode = static_cast<const CAnalogCompare*>(p)->m_nMode;
            snap = Snap::Field;
            // Mode 5 shows no values, yet its cursor walks the lines as in the other modes above 2.
            if (mode <= 2 && up)
                next = c == 0 ? 52 : line == 1 ? S(52) : line == 2 || line == 3 ? c - 16 : c;
            else if (mode <= 2)
                next = c == 0 ? 20 : line == 1 || line == 2 ? c + 16 : line == 3 ? S(20) : c;
            else
                next = c == 0 ? 20 : line == 1 ? c + 32 : S(20);
            break;
        }
        case BlockType::DataRegister:
            next = c == 0 ? 42 : 0;
            break;
        case BlockType::AddSub:
        case BlockType::MulDiv:
            snap = Snap::Field;
            if (up)
                next = c == 0 ? 53 : line == 2 || line == 3 ? c - 16 : line == 1 ? S(53) : c;
            else
                next = c == 0 ? 21 : line == 1 || line == 2 ? c + 16 : line == 3 ? S(21) : c;
            break;
        case BlockType::Pid:
            snap = Snap::Field;
            if (up) {
                if (c == 0)
                    turnPage(), next = 53;
                else if (line == 1)
                    next = sub ? 53 : nameIsBlock() ? 0 : c;
                else if (line == 2 || line == 3)
                    next = c - 16;
            } else {
                next = twoPageDown(2, true);
            }
            break;
        case BlockType::Mx:
            snap = Snap::Field;
            if (up) {
                if (c == 0)
                    turnPage(), next = 37;
                else if (line == 1)
                    next = S(37);
                else if (line == 2)
                    next = c - 16;
            } else {
                next = twoPageDown(1, true);
            }
            break;
        case BlockType::Ar: {
            snap = Snap::Field;
            const bool second = SecondParamPage();
            if (up) {
                if (!second && c == 0)
                    turnPage(), next = 53;
                else if (second && line == 0)
                    turnPage(), next = 53;
                else if (line == 1)
                    next = second && !nameIsBlock() ? c - 16 : 0;
                else if (line == 2 || line == 3)
                    next = c - 16;
            } else {
                next = twoPageDown(2, false);
                // Onto the second page's first value when its name cell holds no block name (the snap below).
                if (line == 3 && !second && !nameIsBlock())
                    next = panel::SnapCursorToField(m_lcd.Data(), kPanelCells, 0);
            }
            break;
        }
        case BlockType::Mu:
            if (up)
                next = c == 0 ? 55 : c == 54 || c == 55 || c == 36 || c == 37 ? c - 16 : c == 38 || c == 39 ? 21
                                   : c == 20 || c == 21                          ? 0
                                                                                 : c;
            else if ((c == 20 || c == 21) && m_lcd.At(36) == GlyphFromChar('D'))
                next = 39;
            else
                next = c == 20 || c == 21 || c == 38 || c == 39 ? c + 16 : c == 36 || c == 37 ? 55 : c == 54 || c == 55 ? 0
                                                                        : c == 0                                 ? 21
                                                                                                                 : c;
            break;
        default:
            break; // no move
    }
    m_nPanelCursor = next;
    switch (snap) {
        case Snap::None:
            break;
        case Snap::Field:
            if (next != 0)
                SnapCursorToField();
            break;
        case Snap::PwmUp:
            if (m_lcd.At(next) == kGlyphBlank || m_lcd.At(next) >= kGlyphFirstLetter)
                SnapCursorToField();
            break;
        case Snap::PwmDown:
            if (m_lcd.At(next) == kGlyphBlank)
                SnapCursorToField();
            break;
        case Snap::TimerUp:
        case Snap::TimerDown: {
            const int unit = snap == Snap::TimerUp ? 41 : 57;
            if (next % 16 == 0 || next == unit)
                break;
            // Over blanks, the colon and letters: right in the line's left half, left in its right half.
            for (int k = 0; k < 16; ++k) {
                const int g = m_lcd.At(m_nPanelCursor);
                if (g != kGlyphBlank && g < kGlyphColon)
                    break;
                const int col = m_nPanelCursor % 16;
                const int to = col < 8 ? m_nPanelCursor + 1 : m_nPanelCursor - 1;
                if (to / 16 != m_nPanelCursor / 16)
                    break;
                m_nPanelCursor = to;
            }
            break;
        }
    }
    m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
}

// Left and Right on a parameter page off the name (or anywhere on a page opened from program editing): the
// relay's rows by block type, along the page's fields. A type without rows keeps the cursor where it is; only
// the name of a page opened from the parameter list steps the blocks (false). In a value edit the
// add/subtract, multiply/divide and data link rows apply as well (the other pages walk their open field).
bool CPanelEmulator::ParamPageLeftRight(int right) {
    CItemBase* p = m_pPanelBlock;
    if (!p || (m_nPanelCursor == 0 && !m_bPanelSubPage))
        return false;
    m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
    const int c = m_nPanelCursor, dir = right ? 1 : -1;
    const bool firstPage = m_lcd.At(63) == kGlyphPageFirst, secondPage = SecondParamPage();
    auto at = [&](int cell) { return cell >= 0 && cell < kPanelCells ? m_lcd.At(cell) : -1; };
    auto digitOrPoint = [&](int cell) { return IsDigitGlyph(at(cell)) || at(cell) == kGlyphPoint; };
    // One cell on when the cell there holds a digit or the point.
    auto alongValue = [&](int from) { return digitOrPoint(from + dir) ? from + dir : from; };
    // A cursor that lands on the point goes one cell further the same way.
    auto pointSkip = [&](int cell) { return at(cell) == kGlyphPoint ? cell + dir : cell; };
    auto snap = [&](int cell) { return panel::SnapCursorToField(m_lcd.Data(), kPanelCells, cell); };
    int next = c;
    switch (static_cast<BlockType>(p->m_nType)) {
        case BlockType::Pwm:
            if (!right && (In(c, 38, 41) || In(c, 54, 57))) {
                next = c - 1;
                if (m_lcd.At(next) == kGlyphBlank || m_lcd.At(next) >= kGlyphFirstLetter)
                    next = snap(next);
            } else if (right && (In(c, 36, 40) || In(c, 52, 56))) {
                next = c + 1;
                if (m_lcd.At(next) == kGlyphBlank)
                    next = c;
            }
            break;
        case BlockType::Shift:
            if (!right && (c == 39 || c == 40))
                next = c - 1;
            else if (right && (c == 38 || c == 39))
                next = c + 1;
            break;
        case BlockType::DataLink: {
            // The page's cells: mode 22, count 28, kind 35, first operand 37, register 40 (a field in mode 2).
            CLink* l = static_cast<CLink*>(p);
            if (m_nPanelEditMode == 2) {
                // In a value edit only between the kind and the first operand; the kind chosen goes into the
                // block on the way, so that the first operand's range is the new kind's.
                if (!right && c == 37) {
                    next = 35;
                    m_nPanelFieldKind = l->m_nParam[1] + 1;
                } else if (right && c == 35) {
                    if (l->m_nParam[1] != m_nPanelFieldKind - 1) {
                        l->m_nParam[1] = m_nPanelFieldKind - 1;
                        m_host.SetPanelDocModified();
                    }
                    ShowBlockParamScreen(p, -1, -1);
                    next = 37;
                    m_nPanelFieldKind = l->m_nParam[2];
                }
                break;
            }
            const bool registerField = l->m_nParam[0] != 0;
            if (!right)
                next = c == 28 ? 22 : c == 37 ? 35 : c == 40 ? 37 : c;
            else
                next = c == 22 ? 28 : c == 35 ? 37 : c == 37 && registerField ? 40 : c;
            break;
        }
        case BlockType::Timer:
            if (!right) {
                if ((In(c, 37, 40) || In(c, 52, 56)) && digitOrPoint(c - 1))
                    next = c - 1;
                else if (c == 41 || c == 57)
                    next = m_lcd.At(c - 1) == kGlyphBlank ? c - 2 : c - 1;
            } else {
                if ((In(c, 36, 39) || In(c, 51, 55)) && digitOrPoint(c + 1))
                    next = c + 1;
                else if ((c == 39 || c == 55) && m_lcd.At(c + 1) == kGlyphBlank)
                    next = c + 2;
                else if (c == 40 || c == 56)
                    next = c + 1;
            }
            if (next != c)
                next = pointSkip(next);
            if (m_nPanelEditMode == 2) {
                // The field under the cursor now: a unit holds the time base its preset is shown in (a unit
                // turned and left keeps what it shows), a digit its value.
                const CTimer* t = static_cast<const CTimer*>(p);
                m_nPanelFieldKind = next == 41   ? ShownTimerBase(36, t->m_nTimeBase1)
                                    : next == 57 ? ShownTimerBase(52, t->m_nTimeBase2)
                                                 : HexValueFromGlyph(m_lcd.At(next));
            }
            break;
        case BlockType::Counter:
            if (right && c == 0)
                break;
            next = pointSkip(alongValue(c));
            break;
        case BlockType::AddSub:
        case BlockType::MulDiv:
            // From the first digit Left goes onto the sign cell.
            if (c == 0)
                break;
            next = !right && (c == 21 || c == 37 || c == 53) ? c - 1 : alongValue(c);
            break;
        case BlockType::Pid:
            if (c == 0 || (right && c == 31))
                break;
            if (right)
                next = alongValue(c);
            else if (firstPage && (c == 21 || c == 37))
                next = c - 1;
            else
                next = digitOrPoint(c - 1) ? c - 1 : c == 31 && firstPage ? 25 : c;
            next = pointSkip(next);
            if (!right)
                next = snap(next);
            break;
        case BlockType::Mx:
            if (c == 0 || (right && c == 31))
                break;
            if (right)
                next = alongValue(c);
            else
                next = digitOrPoint(c - 1)    ? c - 1
                       : c == 31 && firstPage ? 25
                       : c == 21 || c == 37   ? c - 1
                                              : c;
            next = pointSkip(next);
            break;
        case BlockType::Ar:
            if (right) {
                if (c == 0 || c == 31)
                    break;
                const bool blankNext = at(c + 1) == kGlyphBlank;
                next = digitOrPoint(c + 1)                              ? c + 1
                       : firstPage && (c == 24 || c == 25) && blankNext ? 31
                       : secondPage && (c == 8 || c == 9) && blankNext  ? 13
                                                                        : c;
                next = pointSkip(next);
            } else {
                next = firstPage && (c == 21 || c == 37 || c == 53) ? c - 1
                       : secondPage && c == 13                      ? 9
                       : secondPage && c == 53                      ? 52
                       : digitOrPoint(c - 1)                        ? c - 1
                       : c == 31                                    ? 25
                                                                    : c;
                next = pointSkip(next);
                if (next != 13 && next != 0)
                    next = snap(next);
            }
            break;
        case BlockType::Mu:
            if (!right)
                next = c == 21 || c == 37 || c == 39 || c == 55        ? c - 1
                       : c == 38 && m_lcd.At(36) == GlyphFromChar('D') ? 37
                                                                       : c;
            else if (c == 20 || c == 36 || c == 37 || c == 38 || c == 54)
                next = c + 1;
            break;
        default:
            break; // no rows: the cursor stays
    }
    m_nPanelCursor = next;
    m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
    return true;
}

int CPanelEmulator::ShownTimerBase(int first, int stored) const {
    if (m_lcd.At(first + 2) == kGlyphPoint)
        return 0; // dd.dd
    if (m_lcd.At(first + 3) == kGlyphPoint)
        return 1; // ddd.d
    for (int c = first; c < first + 4; ++c)
        if (!IsDigitGlyph(m_lcd.At(c)))
            return stored;
    if (m_lcd.At(first + 4) != kGlyphBlank)
        return stored;
    return m_lcd.At(first + 5) == GlyphFromChar('M') ? 3 : 2; // dddd, seconds or minutes
}

// The value steps of the add/subtract and multiply/divide values (sign cell, five digits on lines 1-3 from
// column 4) and of the data register's value (sign 38, digits 39-43). A field that shows an operand is left to
// the operand step (false).
bool CPanelEmulator::StepArithOrRegisterField(int nStep) {
    CItemBase* p = m_pPanelBlock;
    if (!p)
        return false;
    const int c = m_nPanelCursor;
    auto digitsShown = [&](int first) {
        for (int k = first; k < first + 5; ++k)
            if (!IsDigitGlyph(m_lcd.At(k)))
                return false;
        return true;
    };
    if (IsTypeIn(p->m_nType, {BlockType::AddSub, BlockType::MulDiv})) {
        const int line = c / 16, sign = 16 * line + 4;
        if (line < 1 || line > 3 || c < sign || c > sign + 5)
            return false;
        m_lcd.Put(c, m_nPanelCursorGlyph);
        if (!digitsShown(sign + 1)) {
            m_nPanelCursorGlyph = m_lcd.At(c);
            return false;
        }
        if (c == sign) {
            m_lcd.Put(c, m_lcd.At(c) == kGlyphBlank ? kGlyphMinus : kGlyphBlank);
        } else {
            int digits[5];
            for (int k = 0; k < 5; ++k)
                digits[k] = m_lcd.At(sign + 1 + k) - kGlyphDigit0;
            m_lcd.Put(c, kGlyphDigit0 + paneldigits::StepArithDigit(digits, c - sign - 1, nStep > 0));
        }
        m_nPanelCursorGlyph = m_lcd.At(c);
        return true;
    }
    if (p->m_nType == static_cast<int>(BlockType::DataRegister)) {
        if (c < 38 || c > 43)
            return false;
        m_lcd.Put(c, m_nPanelCursorGlyph);
        if (!digitsShown(39)) {
            m_nPanelCursorGlyph = m_lcd.At(c);
            return false;
        }
        const bool bSigned = m_prog.m_bSignedValues != 0;
        StepValueCells({38, 39, 40, 41, 42, 43}, c, nStep > 0, bSigned ? -32768 : 0, bSigned ? 32767 : 65535);
        m_nPanelCursorGlyph = m_lcd.At(c);
        return true;
    }
    return false;
}

// A value step over six cells of the page (a cell of -1 stands for a blank sign, -2 for a leading '0'): the
// cursor's position among them is the index; only real cells are written back.
void CPanelEmulator::StepValueCells(const std::array<int, 6>& cells, int cursor, bool up, int lo, int hi) {
    int glyphs[6];
    int index = -1;
    for (int k = 0; k < 6; ++k) {
        glyphs[k] = cells[k] == -1 ? kGlyphBlank : cells[k] == -2 ? kGlyphDigit0 : m_lcd.At(cells[k]);
        if (cells[k] == cursor)
            index = k;
    }
    if (index < 0)
        return;
    paneldigits::StepValueDigit(glyphs, index, up, lo, hi, kGlyphMinus);
    for (int k = 0; k < 6; ++k)
        if (cells[k] >= 0)
            m_lcd.Put(cells[k], glyphs[k]);
}

// The range of an analog ramp value by its mode, page and the cursor's cell.
void CPanelEmulator::RampValueRange(int cursor, int* pLo, int* pHi) const {
    const CAR* r = m_pPanelBlock && m_pPanelBlock->m_nType == static_cast<int>(BlockType::Ar) ? static_cast<const CAR*>(m_pPanelBlock) : nullptr;
    int lo = 0, hi = 32767;
    const bool second = m_lcd.At(63) == kGlyphPageSecond;
    if (r && r->m_nMode == 1) {
        if (!second)
            lo = -10000, hi = 20000;
        else if (In(cursor, 4, 9))
            lo = 0, hi = 20000;
        else if (In(cursor, 20, 25))
            lo = 1, hi = 10000;
        else if (In(cursor, 36, 41))
            lo = 0, hi = 1000;
        else
            lo = -10000, hi = 10000;
    } else if (second && In(cursor, 52, 62)) {
        lo = 1;
    }
    *pLo = lo, *pHi = hi;
}

} // namespace fbd
