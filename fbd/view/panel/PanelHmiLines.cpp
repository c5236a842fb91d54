// Two whole-line fields of the HMI screens: the clock switch (R: its switching times or dates, set lines 0xF0,
// and the clock it follows, 0xF1) and the counter in mode 7 (its time and two values, and its state).
#include "fbd/view/panel/PanelEmulator.h"

#include "fbd/view/panel/PanelText.h"
#include "fbd/view/panel/PanelWords.h"

#include "fbd/blocks/Blocks.h"

#include "common/Calendar.h"

#include "common/link/RelayProtocol.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace fbd {

using namespace panel;

namespace {

using paneltext::HexCharValue;

} // namespace

void CPanelEmulator::PutTwoDigits(int cell, int value) {
    value = value < 0 ? 0 : value % 100;
    m_lcd.Put(cell, kGlyphDigit0 + value / 10);
    m_lcd.Put(cell + 1, kGlyphDigit0 + value % 10);
}

// The counter of mode 7 on an HMI line: 0xF0 lines show its time (s = 1) or one of its two values (s = 2, 3),
// or the operand that feeds that parameter; 0xF1 lines its state.
void CPanelEmulator::ShowHmiCounterTwoValueLine(int row, const unsigned char* r, const CItemBase* pBlock) {
    const CCounter* k = static_cast<const CCounter*>(pBlock);
    const int base = 16 * row;
    const bool live = m_bPanelLive != 0;
    const int s = HexCharValue(r[5]);
    const int number = HexCharValue(r[2]) * 16 + HexCharValue(r[3]);
    m_lcd.Put(base + 1, GlyphFromChar('C'));
    m_lcd.Put(base + 2, GlyphFromChar(HexDigitChar(number / 16)));
    m_lcd.Put(base + 3, GlyphFromChar(HexDigitChar(number % 16)));
    m_lcd.Put(base + 4, kGlyphLabelSep);
    if (r[0] == 0xF1) {
        if (live)
            PutOnOffWord(base + 5, pBlock->m_nValue != 0);
        else
            for (int c = 5; c <= 7; ++c)
                m_lcd.Put(base + c, kGlyphPlaceholder);
        return;
    }
    if (s < 1 || s > 3)
        return; // no such value: only the label
    const CString strSource = m_prog.InputSourceName(pBlock, s + 2);
    const bool sourced = strSource != " ";
    int out[6] = {kGlyphBlank, kGlyphBlank, kGlyphBlank, kGlyphBlank, kGlyphBlank, kGlyphBlank};
    if (!live && sourced) {
        const std::string name(strSource.GetString());
        m_lcd.PutText(base + 9 - static_cast<int>(name.size()), name);
    } else if (s == 1) {
        FormatBlockValueGlyphs(21, 8, 0, out, k->m_fFixedTime);
        m_lcd.Put(base + 5, out[0]), m_lcd.Put(base + 6, out[1]), m_lcd.Put(base + 7, kGlyphPoint);
        m_lcd.Put(base + 8, out[2]), m_lcd.Put(base + 9, out[3]);
    } else {
        FormatBlockValueGlyphs(21, s, 0, out, static_cast<float>(s == 2 ? k->m_nUpper : k->m_nLower));
        for (int i = 0; i < 6; ++i)
            m_lcd.Put(base + 5 + i, out[i]);
    }
    if (s == 1)
        PutWord(base + 10, "Sec");
    else
        m_lcd.Put(base + 12, s == 2 ? 496 : 497);
    m_hmiEditable[base + (sourced ? 7 : 5)] = 1;
}

// The values a value edit of a clock switch's set line (setting s, the line from cell base) starts from: the
// switch's own. Every clock-switch line shares one set of them, so they are taken from the line whose edit
// opens.
void CPanelEmulator::LoadHmiClockSwitchEdit(const CItemBase* pSwitch, int s, int base) {
    const CRTC* k = static_cast<const CRTC*>(pSwitch);
    switch (k->m_nMode) {
        case 2:
            if (s == 1) {
                const int on = std::atoi(k->m_strOnYear.GetString()) % 100;
                const int off = std::atoi(k->m_strOffYear.GetString()) % 100;
                m_editDigits[base + 5] = on / 10, m_editDigits[base + 6] = on % 10;
                m_editDigits[base + 8] = off / 10, m_editDigits[base + 9] = off % 10;
            } else if (s == 2) {
                m_nEditMonth = k->m_nOnMonth, m_nEditDay = k->m_nOnDay;
            } else if (s == 3) {
                m_nEditMonth2 = k->m_nOffMonth, m_nEditDay2 = k->m_nOffDay;
            }
            break;
        case 3:
            if (s == 1)
                m_nEditWeekday2 = k->m_nOnWeekday;
            else if (s == 2)
                m_nEditHour = k->m_nOnHour, m_nEditMinute = k->m_nOnMinute;
            else if (s == 3)
                m_nEditHour2 = k->m_nOffHour, m_nEditMinute2 = k->m_nOffMinute;
            break;
        default:
            if (s == 1)
                m_nEditWeekday = k->m_nOnWeekday, m_nEditWeekday2 = k->m_nOffWeekday;
            else if (s == 2)
                m_nEditHour = k->m_nOnHour, m_nEditMinute = k->m_nOnMinute;
            else if (s == 3)
                m_nEditHour2 = k->m_nOffHour, m_nEditMinute2 = k->m_nOffMinute;
            break;
    }
}

// The clock switch on an HMI line. Set lines (0xF0) show the switching values of its mode and, while no value
// is edited, load them as the values a field edit starts from (an open edit keeps the values of its own line,
// which the scans' redraws of the other lines leave alone); clock lines (0xF1) show the clock the switch
// follows while the program runs.
void CPanelEmulator::ShowHmiClockSwitchLine(int row, const unsigned char* r) {
    const int number = HexCharValue(r[2]) * 16 + HexCharValue(r[3]);
    const int s = HexCharValue(r[5]);
    const int base = 16 * row;
    const CRTC* k = nullptr;
    for (const CItemBase* p : m_prog.m_blockList.m_blocks)
        if (p && p->m_nType == Code(BlockType::Rtc) && static_cast<const CRTC*>(p)->m_nRtcNo == number)
            k = static_cast<const CRTC*>(p);
    if (!k)
        return;
    if (s == 1) {
        m_lcd.Put(base + 1, GlyphFromChar('R'));
        m_lcd.Put(base + 2, GlyphFromChar(HexDigitChar(number / 16)));
        m_lcd.Put(base + 3, GlyphFromChar(HexDigitChar(number % 16)));
        m_lcd.Put(base + 4, kGlyphLabelSep);
    }
    if (r[0] == 0xF1) {
        const PanelModes modes = m_host.GetPanelModes();
        int year = 0, month = 0, day = 0, weekday = 0, hour = 0, minute = 0;
        // The HMI editor's picture shows the clock's placeholders, also while the program runs.
        const bool live = !m_bHmiPicture && (modes.bSimulation || modes.bMonitoring);
        if (modes.bMonitoring) {
            year = g_relayClock.nYear, month = g_relayClock.nMonth, day = g_relayClock.nDay;
            weekday = g_relayClock.nWeekday, hour = g_relayClock.nHour, minute = g_relayClock.nMinute;
        } else if (modes.bSimulation) {
            const std::tm tm = m_localTime();
            year = tm.tm_year % 100, month = tm.tm_mon + 1, day = tm.tm_mday;
            weekday = tm.tm_wday, hour = tm.tm_hour, minute = tm.tm_min;
        }
        auto two = [&](int cell, int value) {
            if (live)
                PutTwoDigits(cell, value);
            else
                m_lcd.Put(cell, kGlyphPlaceholder), m_lcd.Put(cell + 1, kGlyphPlaceholder);
        };
        if (k->m_nMode == 2) {
            two(base + 5, year);
            m_lcd.Put(base + 7, kGlyphPoint);
            two(base + 8, month);
            m_lcd.Put(base + 10, kGlyphPoint);
            two(base + 11, day);
        } else {
            if (live)
                WriteWeekdayShort(weekday, base + 5, base + 6);
            else
                m_lcd.Put(base + 5, kGlyphPlaceholder), m_lcd.Put(base + 6, kGlyphPlaceholder);
            m_lcd.Put(base + 7, kGlyphBlank);
            two(base + 8, hour);
            m_lcd.Put(base + 10, kGlyphColon);
            two(base + 11, minute);
        }
        return;
    }
    if (!m_bHmiValueEdit)
        LoadHmiClockSwitchEdit(k, s, base);
    switch (k->m_nMode) {
        case 2:
            if (s == 1) {
                PutTwoDigits(base + 5, std::atoi(k->m_strOnYear.GetString()) % 100);
                m_lcd.Put(base + 7, kGlyphMinus);
                PutTwoDigits(base + 8, std::atoi(k->m_strOffYear.GetString()) % 100);
                m_hmiEditable[base + 5] = 1;
            } else if (s == 2 || s == 3) {
                const int month = s == 2 ? k->m_nOnMonth : k->m_nOffMonth;
                const int day = s == 2 ? k->m_nOnDay : k->m_nOffDay;
                PutTwoDigits(base + 5, month);
                m_lcd.Put(base + 7, kGlyphPoint);
                PutTwoDigits(base + 8, day);
                PutOnOffWord(base + 10, s == 2);
                m_hmiEditable[base + 6] = 1;
            }
            break;
        case 3:
            if (s == 1) {
                WriteWeekdayShort(k->m_nOnWeekday, base + 8, base + 9);
            } else if (s == 2) {
                PutTwoDigits(base + 5, k->m_nOnHour);
                m_lcd.Put(base + 7, kGlyphColon);
                PutTwoDigits(base + 8, k->m_nOnMinute);
            } else if (s == 3) {
                m_lcd.Put(base + 7, kGlyphColon);
                PutTwoDigits(base + 8, k->m_nOffMinute);
            }
            if (s >= 1 && s <= 3)
                m_hmiEditable[base + 9] = 1;
            break;
        default:
            if (s == 1) {
                WriteWeekdayShort(k->m_nOnWeekday, base + 5, base + 6);
                m_lcd.Put(base + 7, kGlyphMinus);
                WriteWeekdayShort(k->m_nOffWeekday, base + 8, base + 9);
            } else if (s == 2 || s == 3) {
                const int hour = s == 2 ? k->m_nOnHour : k->m_nOffHour;
                const int minute = s == 2 ? k->m_nOnMinute : k->m_nOffMinute;
                PutTwoDigits(base + 5, hour);
                m_lcd.Put(base + 7, kGlyphColon);
                PutTwoDigits(base + 8, minute);
                PutOnOffWord(base + 10, s == 2);
            }
            if (s >= 1 && s <= 3)
                m_hmiEditable[base + 6] = 1;
            break;
    }
}

void CPanelEmulator::CommitHmiCounterTwoValue(CItemBase* pCounter, const unsigned char* r) {
    CCounter* k = static_cast<CCounter*>(pCounter);
    const int L = (m_nPanelCursor / 16) * 16;
    auto d = [&](int col) {
        const int v = HexValueFromGlyph(m_lcd.At(L + col));
        return v >= 0 && v <= 9 ? v : 0;
    };
    const int s = HexCharValue(r[5]);
    const void* pField = nullptr;
    if (s == 1) {
        k->m_fFixedTime = k->m_fRunFixedTime = 10.0f * d(5) + d(6) + 0.1f * d(8) + 0.01f * d(9);
        pField = &k->m_fFixedTime;
    } else if (s == 2 || s == 3) {
        int v = 0;
        for (int col = 5; col <= 10; ++col)
            v = v * 10 + d(col);
        int& value = s == 2 ? k->m_nUpper : k->m_nLower;
        value = v;
        (s == 2 ? k->m_nRunUpper : k->m_nRunLower) = v;
        pField = &value;
    } else {
        return;
    }
    ConstantReplacesLink(pCounter, s + 2, pField); // a constant replaces the operand that fed it
}

// ---------------------------------------------------------------------------------------------------------------
// Editing a clock-switch line

CItemBase* CPanelEmulator::HmiClockSwitchAtCursor(const unsigned char** ppRow) const {
    const CItemBase* pHmi = FindHmiBlock(m_nCurHmi);
    if (!pHmi || m_nPanelCursor < 0 || m_nPanelCursor >= 64)
        return nullptr;
    const unsigned char* r =
        reinterpret_cast<const unsigned char*>(static_cast<const CHMI*>(pHmi)->m_screen) + (m_nPanelCursor / 16) * 16;
    if (r[0] != 0xF0 || r[1] != 'R')
        return nullptr;
    const int number = HexCharValue(r[2]) * 16 + HexCharValue(r[3]);
    for (CItemBase* p : m_prog.m_blockList.m_blocks)
        if (p && p->m_nType == Code(BlockType::Rtc) && static_cast<CRTC*>(p)->m_nRtcNo == number) {
            if (ppRow)
                *ppRow = r;
            return p;
        }
    return nullptr;
}

namespace {

// The columns of a clock-switch line's values by mode and setting.
std::vector<int> ClockSwitchColumns(int mode, int s) {
    if (mode == 2)
        return s == 1 ? std::vector<int>{5, 6, 8, 9} : std::vector<int>{6, 9};
    if (mode == 3)
        return s == 1 ? std::vector<int>{9} : std::vector<int>{6, 9}; // the OFF line: the hour before its colon
    return {6, 9};
}

} // namespace

void CPanelEmulator::StepHmiClockSwitch(int nStep) {
    const unsigned char* r = nullptr;
    CRTC* k = static_cast<CRTC*>(HmiClockSwitchAtCursor(&r));
    if (!k)
        return;
    m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
    const int s = HexCharValue(r[5]);
    const int L = (m_nPanelCursor / 16) * 16, col = m_nPanelCursor - L;
    auto ring = [&](int v, int lo, int hi) { return v + nStep > hi ? lo : v + nStep < lo ? hi : v + nStep; };
    if (k->m_nMode < 0 || k->m_nMode > 3) {
        // A clock switch in a mode without switching times (mode 4 and above) has nothing to step here.
    } else if (k->m_nMode == 2) {
        if (s == 1) {
            int& d = m_editDigits[m_nPanelCursor];
            d = ring(d, 0, 9);
            m_lcd.Put(m_nPanelCursor, kGlyphDigit0 + d);
        } else if (s == 2 || s == 3) {
            int& month = s == 2 ? m_nEditMonth : m_nEditMonth2;
            int& day = s == 2 ? m_nEditDay : m_nEditDay2;
            // February follows the year of that date as the switch holds it.
            const int year = std::atoi((s == 2 ? k->m_strOnYear : k->m_strOffYear).GetString());
            if (col == 6)
                month = ring(month, 1, 12);
            else if (col == 9)
                day = ring(day, 1, 31);
            day = std::min(std::max(day, 1), paneltext::MonthLength(year, month));
            PutTwoDigits(L + 5, month);
            PutTwoDigits(L + 8, day);
        }
    } else if (s == 1) {
        // Mode 3 shows one weekday (the second edit value) at column 9; the others two.
        int& w = col == 6 ? m_nEditWeekday : m_nEditWeekday2;
        w = ring(w, 0, 6);
        WriteWeekdayShort(w, m_nPanelCursor - 1, m_nPanelCursor);
    } else if (s == 2 || s == 3) {
        int& hour = s == 2 ? m_nEditHour : m_nEditHour2;
        int& minute = s == 2 ? m_nEditMinute : m_nEditMinute2;
        if (col == 6)
            hour = ring(hour, 0, 23), PutTwoDigits(L + 5, hour);
        else if (col == 9)
            minute = ring(minute, 0, 59), PutTwoDigits(L + 8, minute);
    }
    m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
}

void CPanelEmulator::MoveHmiClockSwitchCursor(int right) {
    const unsigned char* r = nullptr;
    const CRTC* k = static_cast<const CRTC*>(HmiClockSwitchAtCursor(&r));
    if (!k)
        return;
    const std::vector<int> cols = ClockSwitchColumns(k->m_nMode, HexCharValue(r[5]));
    const int L = (m_nPanelCursor / 16) * 16;
    size_t at = 0;
    for (size_t i = 0; i < cols.size(); ++i)
        if (cols[i] == m_nPanelCursor - L)
            at = i;
    if (right && at + 1 < cols.size())
        ++at;
    else if (!right && at > 0)
        --at;
    m_nPanelCursor = L + cols[at];
    m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
    if (!m_bHmiValueEdit)
        m_lcd.Put(m_nPanelCursor, kGlyphBlockCursor);
}

void CPanelEmulator::CommitHmiClockSwitch() {
    const unsigned char* r = nullptr;
    CRTC* k = static_cast<CRTC*>(HmiClockSwitchAtCursor(&r));
    if (!k)
        return;
    const int s = HexCharValue(r[5]);
    const int L = (m_nPanelCursor / 16) * 16;
    // The year line keeps each year as its number's text ("5" for 05), as the program's other readers of a
    // year (the relay's Read, the monitor) store it.
    auto yearText = [](int v) {
        CString text;
        text.Format("%d", v);
        return text;
    };
    RtcRunValues& run = k->m_run;
    if (k->m_nMode < 0 || k->m_nMode > 3) {
        // A mode without switching times (4 and above): the line shows them, but nothing is written.
    } else if (k->m_nMode == 2) {
        // Each date is held to its month in its year (an ON 02/29 becomes 02/28 when the year goes to 23).
        if (s == 1) {
            const int y1 = m_editDigits[L + 5] * 10 + m_editDigits[L + 6];
            const int y2 = m_editDigits[L + 8] * 10 + m_editDigits[L + 9];
            k->m_strOnYear = run.m_strOnYear = yearText(y1);
            k->m_strOffYear = run.m_strOffYear = yearText(y2);
            k->m_nOnDay = run.m_nOnDay = relaycal::ClampDayOfMonth(y1, k->m_nOnMonth, k->m_nOnDay);
            k->m_nOffDay = run.m_nOffDay = relaycal::ClampDayOfMonth(y2, k->m_nOffMonth, k->m_nOffDay);
        } else if (s == 2) {
            m_nEditDay = relaycal::ClampDayOfMonth(std::atoi(k->m_strOnYear), m_nEditMonth, m_nEditDay);
            k->m_nOnMonth = run.m_nOnMonth = m_nEditMonth;
            k->m_nOnDay = run.m_nOnDay = m_nEditDay;
        } else if (s == 3) {
            m_nEditDay2 = relaycal::ClampDayOfMonth(std::atoi(k->m_strOffYear), m_nEditMonth2, m_nEditDay2);
            k->m_nOffMonth = run.m_nOffMonth = m_nEditMonth2;
            k->m_nOffDay = run.m_nOffDay = m_nEditDay2;
        }
    } else if (k->m_nMode == 3) {
        if (s == 1)
            k->m_nOnWeekday = run.m_nOnWeekday = m_nEditWeekday2;
        else if (s == 2)
            k->m_nOnHour = run.m_nOnHour = m_nEditHour, k->m_nOnMinute = run.m_nOnMinute = m_nEditMinute;
        else if (s == 3)
            k->m_nOffHour = run.m_nOffHour = m_nEditHour2, k->m_nOffMinute = run.m_nOffMinute = m_nEditMinute2;
    } else {
        if (s == 1) {
            k->m_nOnWeekday = run.m_nOnWeekday = m_nEditWeekday;
            k->m_nOffWeekday = run.m_nOffWeekday = m_nEditWeekday2;
        } else if (s == 2) {
            k->m_nOnHour = run.m_nOnHour = m_nEditHour, k->m_nOnMinute = run.m_nOnMinute = m_nEditMinute;
        } else if (s == 3) {
            k->m_nOffHour = run.m_nOffHour = m_nEditHour2, k->m_nOffMinute = run.m_nOffMinute = m_nEditMinute2;
        }
    }
    // The commit ends as on every other line: the parameters fed by sources take their values.
    m_bHmiValueEdit = 0;
    ApplySourcedParameters();
    ShowHmiScreen(m_nCurHmi);
    m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
}

} // namespace fbd
