// The parameter menu: the list of the program's function blocks by number, and each block's parameter screen
// (name, parameters with labels and units, the operands that feed parameter pins, and the current values while
// the program runs). Left and Right step through the list.
#include "fbd/view/panel/PanelEmulator.h"

#include "fbd/view/panel/PanelText.h"
#include "fbd/view/panel/PanelWords.h"

#include "fbd/blocks/Blocks.h"

#include "common/link/RelayProtocol.h"

#include "platform/core/Time.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace fbd {

using namespace panel;

using paneltext::Format;
using paneltext::TwoDigits;

std::string CPanelEmulator::FormatTimerValue(float value, int fromBase, int toBase) {
    auto decimals = [](int base) { return base == 0 ? 2 : base == 1 ? 1 : 0; };
    int shift = decimals(fromBase) - decimals(toBase);
    while (shift > 0)
        value *= 10.0f, --shift;
    while (shift < 0)
        value /= 10.0f, ++shift;
    if (toBase == 0)
        return FormatFixedValue(value, 2, 2);
    if (toBase == 1)
        return FormatFixedValue(value, 3, 1);
    return FormatFixedValue(value, 4, 0);
}

const char* CPanelEmulator::WeekdayLetters(int day) {
    static const char* const letters[7] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
    return day >= 0 && day < 7 ? letters[day] : "";
}

// A parameter fed by an operand shows, outside simulation and monitoring, the operand's name from nameCell,
// then (width - length) cells blanked counting down from blankCell. True when a name was written.
bool CPanelEmulator::PutLinkedName(const CItemBase* pBlock, int pin, int nameCell, int blankCell, int width) {
    const PanelModes modes = m_host.GetPanelModes();
    if (modes.bSimulation || modes.bMonitoring)
        return false;
    CString strName = m_prog.InputSourceName(pBlock, pin);
    if (strName == " ")
        return false;
    if (strName.GetLength() == 3)
        strName = " " + strName;
    const std::string name(strName.GetString());
    m_lcd.PutText(nameCell, name);
    for (int k = 0; k < width - static_cast<int>(name.size()); ++k)
        m_lcd.Put(blankCell - k, kGlyphBlank);
    return true;
}

// "%.5d" of a value right-aligned so that its last character stands in endCell.
void CPanelEmulator::PutRight(int endCell, const std::string& text) {
    m_lcd.PutText(endCell - static_cast<int>(text.size()) + 1, text);
}

void CPanelEmulator::ShowBlockParamScreen(const CItemBase* pBlock, int editCell, int editValue) {
    if (pBlock && pBlock->m_nType >= static_cast<int>(BlockType::Hmi) && pBlock->m_nType <= static_cast<int>(BlockType::DataLink)) {
        ShowSpecialBlockScreen(pBlock, editCell, editValue); // the HMI, PWM, shift and data link pages
        return;
    }
    const int pageMark = m_lcd.At(63); // the page of the two-page screens
    m_lcd.Clear(64);
    if (!pBlock)
        return;
    const PanelModes modes = m_host.GetPanelModes();
    const bool live = modes.bSimulation || modes.bMonitoring;
    m_lcd.PutText(0, std::string(pBlock->m_strSymbol.Left(4).GetString()));
    auto label = [&](int cell, const char* text) { m_lcd.PutText(cell, text); };
    switch (static_cast<BlockType>(pBlock->m_nType)) {
        case BlockType::Timer: {
            const CTimer* t = static_cast<const CTimer*>(pBlock);
            const int tb1 = editCell == 41 && editValue >= 0 ? editValue : t->m_nTimeBase1;
            const int tb2 = editCell == 57 && editValue >= 0 ? editValue : t->m_nTimeBase2;
            const int presetPin = (t->m_nMode == 0 || t->m_nMode == 4 || t->m_nMode >= 6) ? 2 : 3;
            if (t->m_nMode == 6) {
                m_lcd.Put(10, 331);
                label(11, Format("%.2X", t->m_nTimerNo).c_str());
                m_lcd.Put(13, 331);
                label(14, Format("%.2X", t->m_nTimerNo2).c_str());
                m_lcd.Put(33, 269), m_lcd.Put(34, 267), m_lcd.Put(35, kGlyphLabelSep);
            } else {
                label(13, ("T" + Format("%.2X", t->m_nTimerNo)).c_str());
                m_lcd.Put(33, GlyphFromChar('T')), m_lcd.Put(35, kGlyphLabelSep);
            }
            if (!PutLinkedName(pBlock, presetPin, 36, 40, 5))
                label(36, FormatTimerValue(t->m_fPreset1, t->m_nTimeBase1, tb1).c_str());
            label(41, tb1 == 3 ? "Min" : "Sec");
            if (t->m_nMode == 6) {
                m_lcd.Put(49, 268), m_lcd.Put(50, 266), m_lcd.Put(51, kGlyphLabelSep);
                if (!PutLinkedName(pBlock, 3, 52, 56, 5))
                    label(52, FormatTimerValue(t->m_fPreset2, t->m_nTimeBase2, tb2).c_str());
                label(57, tb2 == 3 ? "Min" : "Sec");
            }
            if (live) {
                const bool second = t->m_nMode == 6 && pBlock->m_nValue == 0;
                const float v = second ? t->m_fCurValue2 : t->m_fCurValue1;
                const int b = second ? t->m_nTimeBase2 : t->m_nTimeBase1;
                label(20, FormatTimerValue(v, b, b).c_str());
            }
            break;
        }
        case BlockType::Counter: {
            const CCounter* k = static_cast<const CCounter*>(pBlock);
            label(13, ("C" + Format("%.2X", k->m_nCounterNo)).c_str());
            if (k->m_nMode < 7 || k->m_nMode == 8) {
                m_lcd.Put(33, GlyphFromChar('C')), m_lcd.Put(35, kGlyphLabelSep);
                if (!PutLinkedName(pBlock, 4, 36, 41, 6))
                    label(36, Format("%.6d", k->m_nPreset).c_str());
                if (live)
                    label(20, Format("%06d", k->m_nCurValue).c_str());
            } else {
                m_lcd.Put(17, GlyphFromChar('T')), m_lcd.Put(19, kGlyphLabelSep);
                if (!PutLinkedName(pBlock, 3, 20, 24, 5))
                    label(20, FormatFixedValue(k->m_fFixedTime, 2, 2).substr(0, 5).c_str());
                label(25, "Sec");
                m_lcd.Put(33, GlyphFromChar('C')), m_lcd.Put(34, 496), m_lcd.Put(35, kGlyphLabelSep);
                if (!PutLinkedName(pBlock, 4, 36, 41, 6))
                    label(36, Format("%06d", k->m_nUpper).c_str());
                m_lcd.Put(49, GlyphFromChar('C')), m_lcd.Put(50, 497), m_lcd.Put(51, kGlyphLabelSep);
                if (!PutLinkedName(pBlock, 5, 52, 57, 6))
                    label(52, Format("%06d", k->m_nLower).c_str());
                // While the program runs the time line keeps the set time (no names are shown live, and a
                // source's value is the set time the run took), never the running window's time.
            }
            break;
        }
        case BlockType::Rtc: {
            const CRTC* r = static_cast<const CRTC*>(pBlock);
            label(13, ("R" + Format("%.2X", r->m_nRtcNo)).c_str());
            label(32, "ON");
            if (r->m_nMode == 0 || r->m_nMode == 1) {
                label(36, WeekdayLetters(r->m_nOnWeekday));
                label(39, TwoDigits(r->m_nOnHour).c_str());
                m_lcd.Put(41, kGlyphColon);
                label(42, TwoDigits(r->m_nOnMinute).c_str());
                label(48, "OFF");
                label(52, WeekdayLetters(r->m_nOffWeekday));
                label(55, TwoDigits(r->m_nOffHour).c_str());
                m_lcd.Put(57, kGlyphColon);
                label(58, TwoDigits(r->m_nOffMinute).c_str());
            } else if (r->m_nMode == 3) {
                label(49, WeekdayLetters(r->m_nOnWeekday));
                label(52, TwoDigits(r->m_nOnHour).c_str());
                m_lcd.Put(54, kGlyphColon);
                label(55, TwoDigits(r->m_nOnMinute).c_str());
                m_lcd.Put(57, kGlyphColon);
                label(58, TwoDigits(r->m_nOffMinute).c_str());
            } else {
                label(36, std::string(r->m_strOnYear.Left(2).GetString()).c_str());
                m_lcd.Put(38, kGlyphPoint);
                label(39, TwoDigits(r->m_nOnMonth).c_str());
                m_lcd.Put(41, kGlyphPoint);
                label(42, TwoDigits(r->m_nOnDay).c_str());
                label(48, "OFF");
                label(52, std::string(r->m_strOffYear.Left(2).GetString()).c_str());
                m_lcd.Put(54, kGlyphPoint);
                label(55, TwoDigits(r->m_nOffMonth).c_str());
                m_lcd.Put(57, kGlyphPoint);
                label(58, TwoDigits(r->m_nOffDay).c_str());
            }
            if (live) {
                // Line 1: the clock the switch runs on, the relay's while monitoring, the PC's while simulating.
                std::tm now{};
                std::string day; // the relay's day letters while monitoring; the PC clock's "%a" while simulating
                if (modes.bMonitoring) {
                    now.tm_year = g_relayClock.nYear, now.tm_mon = g_relayClock.nMonth - 1;
                    now.tm_mday = g_relayClock.nDay, now.tm_wday = g_relayClock.nWeekday;
                    now.tm_hour = g_relayClock.nHour, now.tm_min = g_relayClock.nMinute;
                    now.tm_sec = g_relayClock.nSecond;
                    day = WeekdayLetters(now.tm_wday);
                } else {
                    now = m_localTime();
                    // The first two characters of the day's abbreviation as the clock formats it (Su, Mo ...).
                    const CTime pc(now.tm_year + 1900, now.tm_mon + 1, now.tm_mday, now.tm_hour, now.tm_min, now.tm_sec);
                    day = std::string(pc.Format("%a").Left(2).GetString());
                }
                if (r->m_nMode == 0 || r->m_nMode == 1) {
                    label(20, day.c_str());
                    label(23, TwoDigits(now.tm_hour).c_str());
                    m_lcd.Put(25, kGlyphColon);
                    label(26, TwoDigits(now.tm_min).c_str());
                } else if (r->m_nMode == 3) {
                    label(17, day.c_str());
                    label(20, TwoDigits(now.tm_hour).c_str());
                    m_lcd.Put(22, kGlyphColon);
                    label(23, TwoDigits(now.tm_min).c_str());
                    m_lcd.Put(25, kGlyphColon);
                    label(26, TwoDigits(now.tm_sec).c_str());
                } else {
                    label(20, TwoDigits(now.tm_year % 100).c_str());
                    label(23, TwoDigits(now.tm_mon + 1).c_str());
                    m_lcd.Put(25, kGlyphColon);
                    label(26, TwoDigits(now.tm_mday).c_str());
                }
            }
            break;
        }
        case BlockType::Comparator: {
            const CAnalogCompare* g = static_cast<const CAnalogCompare*>(pBlock);
            label(13, ("G" + Format("%.2X", g->m_nBlockNo)).c_str());
            label(17, "Ax");
            m_lcd.Put(19, kGlyphLabelSep);
            // Live: the working operands; else the constants as set, or the linked source's name.
            if (live)
                label(20, FormatFixedValue(g->m_fCurValue1, 2, 2).substr(0, 5).c_str());
            else if (!PutLinkedName(pBlock, 2, 20, 24, 5))
                label(20, FormatFixedValue(g->m_fPreValue1, 2, 2).substr(0, 5).c_str());
            m_lcd.Put(25, GlyphFromChar('V'));
            if (g->m_nMode <= 2) {
                label(33, "Ay");
                m_lcd.Put(35, kGlyphLabelSep);
                if (live)
                    label(36, FormatFixedValue(g->m_fCurValue2, 2, 2).substr(0, 5).c_str());
                else if (!PutLinkedName(pBlock, 3, 36, 40, 5))
                    label(36, FormatFixedValue(g->m_fPreValue2, 2, 2).substr(0, 5).c_str());
                m_lcd.Put(41, GlyphFromChar('V'));
            }
            m_lcd.Put(49, GlyphFromChar('G'));
            m_lcd.Put(51, kGlyphLabelSep);
            // The unit stands after the reference in every mode; a running reference of three integer digits
            // or more writes over it.
            m_lcd.Put(57, GlyphFromChar('V'));
            if (live)
                label(52, FormatFixedValue(g->m_fCurRef, 2, 2).c_str());
            else if (!PutLinkedName(pBlock, g->m_nMode > 2 ? 3 : 4, 52, 56, 5))
                label(52, FormatFixedValue(g->m_fRefValue, 2, 2).substr(0, 5).c_str());
            break;
        }
        case BlockType::DataRegister: {
            const CDR* d = static_cast<const CDR*>(pBlock);
            const std::string name = "DR" + Format("%.2X", d->m_nDrNo);
            label(12, name.c_str());
            label(33, name.c_str());
            m_lcd.Put(37, kGlyphLabelSep);
            // The operand that feeds the value: from cell 39 (a three-character name after a blank, as on the
            // other pages), the value's sign cell 38 blank.
            if (!live && PutLinkedName(pBlock, 2, 39, 44, 6))
                m_lcd.Put(38, kGlyphBlank);
            else
                PutRight(43, Format("%.5d", d->m_nPreset));
            if (live)
                PutRight(27, Format("%.5d", d->m_nCurValue));
            break;
        }
        case BlockType::AddSub:
        case BlockType::MulDiv: {
            const CArithBlock* a = static_cast<const CArithBlock*>(pBlock);
            label(12, static_cast<BlockType>(pBlock->m_nType) == BlockType::AddSub ? "AS" : "MD");
            label(14, Format("%.2X", a->m_nBlockNo).c_str());
            const int values[3] = {a->m_nPreValue1, a->m_nPreValue2, a->m_nPreValue3};
            for (int line = 1; line <= 3; ++line) {
                const int base = 16 * line;
                m_lcd.Put(base + 1, GlyphFromChar('V'));
                m_lcd.Put(base + 2, GlyphFromChar(static_cast<char>('0' + line)));
                m_lcd.Put(base + 3, kGlyphLabelSep);
                if (live || !PutLinkedName(pBlock, line + 1, base + 5, base + 10, 6))
                    PutRight(base + 9, Format("%.5d", values[line - 1]));
            }
            if (live)
                PutRight(9, Format("%.5d", a->m_nCurValue));
            break;
        }
        case BlockType::Mx: {
            const CMX* x = static_cast<const CMX*>(pBlock);
            label(12, ("MX" + Format("%.2X", x->m_nMxNo)).c_str());
            // Cell 63 holds the page: 296 (or a blank, which becomes 296) the first, anything else the second.
            const bool first = pageMark == 296 || pageMark == kGlyphBlank;
            m_lcd.Put(63, first ? 296 : pageMark);
            for (int k = 0; k < 2; ++k) {
                const int v = first ? k : k + 2;
                const int base = 16 * (k + 1);
                m_lcd.Put(base + 1, GlyphFromChar('V'));
                m_lcd.Put(base + 2, kGlyphDigit0 + v);
                m_lcd.Put(base + 3, kGlyphLabelSep);
                if (live || !PutLinkedName(pBlock, 4 + v, base + 5, base + 10, 6))
                    PutRight(base + 9, Format("%.5d", x->m_nPreset[v]));
                else if (v > 0)
                    m_lcd.Put(base + 4, kGlyphBlank);
            }
            if (live && first)
                PutRight(9, Format("%.5d", x->m_nCurValue));
            break;
        }
        default:
            ShowMoreParamScreen(pBlock, pageMark, live); // PID, ramp, MODBUS (or the name alone)
            break;
    }
}

void CPanelEmulator::OpenParameterList() {
    m_paramBlocks.clear();
    m_nParamBlockIndex = 0;
    for (CItemBase* p : m_prog.m_blockList.m_blocks) {
        if (!p)
            continue;
        switch (static_cast<BlockType>(p->m_nType)) {
            case BlockType::Timer:
                if (static_cast<CTimer*>(p)->m_nMode != 7)
                    m_paramBlocks.push_back(p);
                break;
            case BlockType::Counter:
                if (static_cast<CCounter*>(p)->m_nMode != 8)
                    m_paramBlocks.push_back(p);
                break;
            case BlockType::Rtc:
                if (static_cast<CRTC*>(p)->m_nMode != 4)
                    m_paramBlocks.push_back(p);
                break;
            case BlockType::Comparator:
                if (static_cast<CAnalogCompare*>(p)->m_nMode != 5)
                    m_paramBlocks.push_back(p);
                break;
            case BlockType::DataRegister:
            case BlockType::AddSub:
            case BlockType::MulDiv:
            case BlockType::Mx:
            case BlockType::Pid:
            case BlockType::Ar:
            case BlockType::Mu:
                m_paramBlocks.push_back(p);
                break;
            default:
                break;
        }
    }
    // By block number (the symbol after its first character, decimal); numbers are unique.
    std::stable_sort(m_paramBlocks.begin(), m_paramBlocks.end(), [](const CItemBase* a, const CItemBase* b) {
        return std::atoi(a->m_strSymbol.Mid(1).GetString()) < std::atoi(b->m_strSymbol.Mid(1).GetString());
    });
    m_nPanelLevel = 2;
    m_nPanelMenu = 2;
    m_nPanelEditMode = 0;
    m_bPanelSubPage = 0;
    m_lcd.Put(63, kGlyphBlank); // the two-page screens open on their first page
    m_pPanelBlock = m_paramBlocks.empty() ? nullptr : m_paramBlocks.front();
    ShowBlockParamScreen(m_pPanelBlock, -1, -1);
    m_nPanelCursor = 0;
    m_nPanelCursorGlyph = m_lcd.At(0);
}

void CPanelEmulator::StepParameterBlock(int nStep) {
    for (CItemBase* p : m_paramBlocks)
        if (!BlockInProgram(p)) {
            OpenParameterList(); // the program changed under the list: it is made again
            return;
        }
    if (m_paramBlocks.empty())
        return;
    const int n = static_cast<int>(m_paramBlocks.size());
    m_nParamBlockIndex = (m_nParamBlockIndex + nStep + n) % n;
    m_pPanelBlock = m_paramBlocks[static_cast<size_t>(m_nParamBlockIndex)];
    ShowBlockParamScreen(m_pPanelBlock, -1, -1);
    m_nPanelCursor = 0;
    m_nPanelCursorGlyph = m_lcd.At(0);
}

// ---------------------------------------------------------------------------------------------------------------
// Editing a parameter in Key Pad mode: the field's digits are stepped in the cells and OK stores them.

bool CPanelEmulator::ParamFieldBounds(int cursor, int* pFirst, int* pLast) const {
    if (!m_pPanelBlock)
        return false;
    const int line = cursor / 16;
    switch (static_cast<BlockType>(m_pPanelBlock->m_nType)) {
        case BlockType::Timer:
            if (line != 2)
                return false;
            *pFirst = 36, *pLast = 40;
            return true;
        case BlockType::Counter: {
            const int mode = static_cast<const CCounter*>(m_pPanelBlock)->m_nMode;
            if (line != 2 || (mode >= 7 && mode != 8))
                return false;
            *pFirst = 36, *pLast = 41;
            return true;
        }
        case BlockType::DataRegister:
            if (line != 2)
                return false;
            *pFirst = 39, *pLast = 43;
            return true;
        case BlockType::AddSub:
        case BlockType::MulDiv:
            if (line < 1 || line > 3)
                return false;
            *pFirst = 16 * line + 5, *pLast = 16 * line + 9;
            return true;
        case BlockType::Comparator:
            return CompareFieldBounds(cursor, pFirst, pLast); // PanelCompare.cpp
        default:
            return false;
    }
}

bool CPanelEmulator::BeginParamEdit() {
    if (!m_pPanelBlock)
        return false;
    if (HasMoreParamFields())
        return BeginMoreParamEdit();
    if (IsClockSwitchPage())
        return BeginClockSwitchEdit();
    if (IsComparatorPage())
        return BeginCompareEdit();
    const bool arithmetic = m_pPanelBlock->m_nType == static_cast<int>(BlockType::AddSub) ||
                            m_pPanelBlock->m_nType == static_cast<int>(BlockType::MulDiv);
    // An arithmetic value opens on the line under the cursor, at the cursor (its sign cell included); from
    // any other cell, the first value.
    const int line = m_nPanelCursor / 16;
    const bool onValue = arithmetic && line >= 1 && line <= 3 && m_nPanelCursor % 16 >= 4;
    int first = 0, last = 0;
    if (!ParamFieldBounds(arithmetic ? (onValue ? m_nPanelCursor : 16 + 5) : 36, &first, &last))
        return false;
    const int cursor = m_nPanelCursor;
    // The value opens on the digit the cursor stands on (the data register's tens digit after Down from the
    // name, a counter's digit walked to); from off the value, on its first digit.
    const bool atCursor = onValue || !arithmetic;
    OpenFieldEdit(first, last, atCursor ? cursor : first);
    if (onValue && cursor == first - 1 && !FieldShowsOperand(first, last)) {
        // The sign cell stays under the cursor: Up and Down turn the minus.
        m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
        m_nPanelCursor = cursor;
        m_nPanelCursorGlyph = m_lcd.At(cursor);
    }
    return true;
}

void CPanelEmulator::StepParamDigit(int nStep) {
    const int c = m_nPanelCursor;
    StepParamValueAtCursor(nStep);
    // Down on a timer's value line (cells 36-40 and 52-56) snaps the cursor back onto a digit.
    const bool timer = m_pPanelBlock && m_pPanelBlock->m_nType == static_cast<int>(BlockType::Timer);
    if (nStep < 0 && timer && m_nPanelEditMode == 2 && ((c >= 36 && c <= 40) || (c >= 52 && c <= 56)))
        SnapTimerCursorAfterDown();
}

// Unless the cursor is in column 13, it moves while its cell holds the blank or a glyph from 305 on (a letter,
// the point): one cell right in the columns before 8, one cell left from column 8 on. An operand's hex letter
// in column 7 sends it right onto column 8 and back again without end; a walk that would come back to a cell it
// left ends where it began, so Down keeps stepping the operand and the panel goes on answering its keys.
void CPanelEmulator::SnapTimerCursorAfterDown() {
    const int start = m_nPanelCursor;
    const int row = start / 16;
    auto walks = [&](int cell) {
        const int g = cell == start ? m_nPanelCursorGlyph : m_lcd.At(cell);
        return cell % 16 != 13 && (g == kGlyphBlank || g >= kGlyphColon);
    };
    int c = start, previous = -1;
    while (walks(c)) {
        const int next = c % 16 < 8 ? c + 1 : c - 1;
        if (next == previous || next / 16 != row) {
            c = start;
            break;
        }
        previous = c;
        c = next;
    }
    if (c == start)
        return;
    m_lcd.Put(start, m_nPanelCursorGlyph);
    m_nPanelCursor = c;
    m_nPanelCursorGlyph = m_lcd.At(c);
}

void CPanelEmulator::StepParamValueAtCursor(int nStep) {
    if (StepClockSwitchField(nStep))
        return; // the clock switch's weekday, time and date fields (PanelClockSwitch.cpp)
    if (m_pPanelBlock && IsTypeIn(m_pPanelBlock->m_nType, {BlockType::Timer, BlockType::Counter})) {
        // A timer's or counter's value that shows an operand rather than digits (its line's column 4 holds no
        // digit) steps only from columns 6 and 7; its other cells (a block name's first digit) stay. The
        // timer's units (cells 41 and 57) step as ever.
        const int c = m_nPanelCursor, col = c % 16, lead = 16 * (c / 16) + 4;
        const int leadGlyph = lead == c ? m_nPanelCursorGlyph : m_lcd.At(lead);
        const bool unit = m_pPanelBlock->m_nType == static_cast<int>(BlockType::Timer) && (c == 41 || c == 57);
        if (!unit && !IsDigitGlyph(leadGlyph) && col != 6 && col != 7)
            return;
    }
    if (StepParamOperand(nStep > 0 ? 1 : 0))
        return; // the field shows an operand: its number or block name steps
    if (StepArithOrRegisterField(nStep))
        return; // add/subtract, multiply/divide and data-register values within their limits (PanelParamKeys.cpp)
    if (HasMoreParamFields()) {
        StepMoreParamValue(nStep);
        return;
    }
    const int g = m_nPanelCursorGlyph;
    if (g < kGlyphDigit0 || g > kGlyphDigit0 + 9)
        return;
    m_nPanelCursorGlyph = kGlyphDigit0 + (g - kGlyphDigit0 + nStep + 10) % 10;
    m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
}

void CPanelEmulator::MoveParamCursor(int right) {
    if (MoveClockSwitchCursor(right))
        return;
    // Every page that has rows follows them in a value edit as while browsing, over a constant's digits and
    // an operand's alike: the arithmetic values onto their sign cell, the data link's kind and first operand,
    // the timer's preset (or the operand feeding it) and its unit, the shift register's kind and start, the
    // PWM, counter, PID, multiplexer, ramp and MODBUS values (the PID's and the ramp's snap off a blank sign
    // cell, the ramp goes on to cells 31 and 13, the MODBUS register onto its "DR").
    if (m_pPanelBlock &&
        IsTypeIn(m_pPanelBlock->m_nType,
                 {BlockType::AddSub, BlockType::MulDiv, BlockType::DataLink, BlockType::Timer,
                  BlockType::Shift, BlockType::Pwm, BlockType::Counter, BlockType::Pid, BlockType::Mx,
                  BlockType::Ar, BlockType::Mu}) &&
        ParamPageLeftRight(right))
        return;
    if (MoveParamOperandCursor(right))
        return;
    if (HasMoreParamFields()) {
        MoveMoreParamCursor(right);
        return;
    }
    int first = 0, last = 0;
    if (!ParamFieldBounds(m_nPanelCursor, &first, &last))
        return;
    // A signed data register's walk takes in the sign cell before its digits, where Up and Down turn the
    // minus.
    const int sign =
        m_pPanelBlock->m_nType == static_cast<int>(BlockType::DataRegister) && m_prog.m_bSignedValues
            ? first - 1
            : -1;
    if (sign >= 0)
        first = sign;
    m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
    int c = m_nPanelCursor;
    do {
        c += right ? 1 : -1;
    } while (c >= first && c <= last && c != sign &&
             (m_lcd.At(c) < kGlyphDigit0 || m_lcd.At(c) > kGlyphDigit0 + 9));
    if (c >= first && c <= last)
        m_nPanelCursor = c;
    m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
}

void CPanelEmulator::CommitParamField() {
    CItemBase* p = m_pPanelBlock;
    if (!p || !BlockHeld(p))
        return;
    if (const int linked = CommitParamOperand(); linked != 0) {
        if (linked < 0)
            return; // no such source: the mark stays on the line and the field stays open
        m_bKeypadEdited = 1;
        m_host.SetPanelDocModified();
        m_nPanelEditMode = 0;
        ShowBlockParamScreen(p, -1, -1);
        m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
        return;
    }
    if (HasMoreParamFields()) {
        CommitMoreParamField(); // the pages of PanelParams2.cpp, timers included
        return;
    }
    m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
    auto d = [&](int cell) {
        const int v = HexValueFromGlyph(m_lcd.At(cell));
        return v >= 0 && v <= 9 ? v : 0;
    };
    auto digits = [&](int from, int to) {
        int v = 0;
        for (int c = from; c <= to; ++c)
            if (m_lcd.At(c) != kGlyphPoint)
                v = v * 10 + d(c);
        return v;
    };
    switch (static_cast<BlockType>(p->m_nType)) {
        case BlockType::Timer: {
            CTimer* t = static_cast<CTimer*>(p);
            float v = 0;
            if (t->m_nTimeBase1 == 0)
                v = 10.0f * d(36) + d(37) + 0.1f * d(39) + 0.01f * d(40);
            else if (t->m_nTimeBase1 == 1)
                v = 100.0f * d(36) + 10.0f * d(37) + d(38) + 0.1f * d(40);
            else
                v = 1000.0f * d(36) + 100.0f * d(37) + 10.0f * d(38) + d(39);
            ConstantReplacesLink(p, (t->m_nMode == 0 || t->m_nMode == 4 || t->m_nMode >= 6) ? 2 : 3,
                                 &t->m_fPreset1);
            t->m_fPreset1 = v;
            break;
        }
        case BlockType::Counter:
            ConstantReplacesLink(p, 4, &static_cast<CCounter*>(p)->m_nPreset);
            static_cast<CCounter*>(p)->m_nPreset = digits(36, 41);
            // A running count stays within its new preset, by the simulator's own rule.
            m_host.ClampPanelBlockValues(p->m_strSymbol);
            break;
        case BlockType::DataRegister: {
            int v = digits(39, 43);
            if (m_lcd.At(38) == kGlyphMinus)
                v = -v;
            ConstantReplacesLink(p, 2, &static_cast<CDR*>(p)->m_nPreset);
            // The sign cell turns -32768 into 32768 with the digits kept: the register holds its own range.
            static_cast<CDR*>(p)->m_nPreset = HoldRegisterValue(v);
            break;
        }
        case BlockType::AddSub:
        case BlockType::MulDiv: {
            const int line = m_nPanelCursor / 16;
            int v = digits(16 * line + 5, 16 * line + 9);
            if (m_lcd.At(16 * line + 4) == kGlyphMinus)
                v = -v;
            CArithBlock* a = static_cast<CArithBlock*>(p);
            int& value = line == 1 ? a->m_nPreValue1 : line == 2 ? a->m_nPreValue2 : a->m_nPreValue3;
            ConstantReplacesLink(p, line + 1, &value);
            value = v;
            break;
        }
        case BlockType::Comparator:
            CommitCompareConstant();
            break;
        case BlockType::Rtc:
            CommitClockSwitchFields();
            break;
        default:
            return;
    }
    m_bKeypadEdited = 1;
    m_host.SetPanelDocModified();
    m_nPanelEditMode = 0;
    ShowBlockParamScreen(p, -1, -1);
    m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
}

} // namespace fbd
