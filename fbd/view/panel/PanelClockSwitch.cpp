// The clock switch's parameter page in Key Pad mode. The keys and the commit act on the very cells the page
// shows (ShowBlockParamScreen), so what is edited is what is seen:
//
//   modes 0, 1  line 2 (ON):  weekday 36-37, hour 39-40, minute 42-43
//               line 3 (OFF): weekday 52-53, hour 55-56, minute 58-59
//   mode 2      line 2 (ON):  year 36-37 (each digit a field), month 39-40, day 42-43
//               line 3 (OFF): year 52-53, month 55-56, day 58-59
//   mode 3      line 3:       weekday 49-50, hour 52-53, ON minute 55-56, OFF minute 58-59
//
// A two-cell field's cursor stands on its second cell. The values live in the cells while a field is open:
// Up/Down step the field under the cursor, OK reads the line back as the two-digit values it shows and stores
// them into the block, Back redraws the block's stored values.
#include "fbd/view/panel/PanelEmulator.h"

#include "fbd/view/panel/PanelText.h"

#include "fbd/blocks/Blocks.h"

#include <algorithm>
#include <vector>

namespace fbd {

using namespace panel;

namespace {

enum class RtcField { Weekday, Hour, Minute, YearDigit, Month, Day };

struct RtcCell {
    int cell; // the cursor cell (the units of a two-cell field)
    RtcField kind;
};

CRTC* ClockSwitch(const CItemBase* p) {
    return p && p->m_nType == static_cast<int>(BlockType::Rtc) ? const_cast<CRTC*>(static_cast<const CRTC*>(p))
                                                               : nullptr;
}

// The fields of one line of the page, left to right; empty for a line without fields (and for mode 4 and
// above, which keep no page of their own).
std::vector<RtcCell> LineFields(int mode, int line) {
    using F = RtcField;
    if (mode == 0 || mode == 1) {
        if (line == 2 || line == 3) {
            const int b = 16 * line;
            return {{b + 5, F::Weekday}, {b + 8, F::Hour}, {b + 11, F::Minute}};
        }
    } else if (mode == 2) {
        if (line == 2 || line == 3) {
            const int b = 16 * line;
            return {{b + 4, F::YearDigit}, {b + 5, F::YearDigit}, {b + 8, F::Month}, {b + 11, F::Day}};
        }
    } else if (mode == 3) {
        if (line == 3)
            return {{50, F::Weekday}, {53, F::Hour}, {56, F::Minute}, {59, F::Minute}};
    }
    return {};
}

const RtcCell* ClockFieldAt(const std::vector<RtcCell>& fields, int cell) {
    for (const RtcCell& f : fields)
        if (f.cell == cell)
            return &f;
    return nullptr;
}

// The first field of the page: where Select from the block's name opens and where browsing enters.
int FirstFieldCell(int mode) {
    return mode == 3 ? 50 : mode == 2 ? 36 : 37;
}

int Wrap(int value, int step, int lo, int hi) {
    const int v = value + step;
    return v > hi ? lo : v < lo ? hi : v;
}

} // namespace

bool CPanelEmulator::IsClockSwitchPage() const {
    return ClockSwitch(m_pPanelBlock) != nullptr;
}

// Select in browsing: the field under the cursor opens; from the name (or a cell that is no field) the page's
// first field opens. Modes without fields open nothing.
bool CPanelEmulator::BeginClockSwitchEdit() {
    const CRTC* r = ClockSwitch(m_pPanelBlock);
    if (!r || r->m_nMode < 0 || r->m_nMode > 3)
        return false;
    m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
    if (!ClockFieldAt(LineFields(r->m_nMode, m_nPanelCursor / 16), m_nPanelCursor))
        m_nPanelCursor = FirstFieldCell(r->m_nMode);
    m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
    m_nPanelEditMode = 2;
    return true;
}

// Up (+1) and Down (-1) on the open field: the weekday SU-SA around, the hour 0-23, the minute 0-59, a year
// digit 0-9, the month 1-12, each wrapping at its ends; the day Up past the month's last day to 1, Down from
// 1 to the last day. A change of the year or the month leaves the day as it is: OK stores it held to the
// month.
bool CPanelEmulator::StepClockSwitchField(int nStep) {
    const CRTC* r = ClockSwitch(m_pPanelBlock);
    if (!r)
        return false;
    const int c = m_nPanelCursor, line = c / 16;
    const RtcCell* f = nullptr;
    const std::vector<RtcCell> fields = LineFields(r->m_nMode, line);
    f = ClockFieldAt(fields, c);
    if (!f)
        return true; // the page's other cells do not step
    m_lcd.Put(c, m_nPanelCursorGlyph);
    auto digit = [&](int cell) {
        const int g = m_lcd.At(cell);
        return g >= kGlyphDigit0 && g <= kGlyphDigit0 + 9 ? g - kGlyphDigit0 : 0;
    };
    auto two = [&](int units) { return 10 * digit(units - 1) + digit(units); };
    const int b = 16 * line;
    switch (f->kind) {
        case RtcField::Weekday: {
            WriteWeekdayShort(Wrap(WeekdayFromCells(c - 1, c), nStep, 0, 6), c - 1, c);
            break;
        }
        case RtcField::Hour:
            PutTwoDigits(c - 1, Wrap(two(c), nStep, 0, 23));
            break;
        case RtcField::Minute:
            PutTwoDigits(c - 1, Wrap(two(c), nStep, 0, 59));
            break;
        case RtcField::YearDigit:
            m_lcd.Put(c, kGlyphDigit0 + Wrap(digit(c), nStep, 0, 9));
            break;
        case RtcField::Month:
            PutTwoDigits(c - 1, Wrap(std::clamp(two(c), 1, 12), nStep, 1, 12));
            break;
        case RtcField::Day: {
            const int last = paneltext::MonthLength(two(b + 5), std::clamp(two(b + 8), 1, 12));
            const int day = two(c);
            PutTwoDigits(c - 1, nStep > 0 ? (day >= last ? 1 : day + 1) : (day <= 1 ? last : day - 1));
            break;
        }
    }
    m_nPanelCursorGlyph = m_lcd.At(c);
    return true;
}

// Left and Right, browsing (not on the name) or in an open field: to the previous or next field of the line;
// the line's first and last fields stay.
bool CPanelEmulator::MoveClockSwitchCursor(int right) {
    const CRTC* r = ClockSwitch(m_pPanelBlock);
    if (!r || m_nPanelCursor == 0)
        return false;
    const std::vector<RtcCell> fields = LineFields(r->m_nMode, m_nPanelCursor / 16);
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].cell != m_nPanelCursor)
            continue;
        const size_t to = right ? std::min(i + 1, fields.size() - 1) : (i > 0 ? i - 1 : 0);
        m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
        m_nPanelCursor = fields[to].cell;
        m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
        break;
    }
    return true;
}

// OK: the values of the cursor's line as the cells show them (two-digit fields read as two digits) into the
// block: in modes 0 and 1 the ON or OFF weekday, hour and minute; in mode 2 the ON or OFF year ("%02d"),
// month and day, the day held to the month; in mode 3 the weekday, hour and both minutes. Every value is held
// to its range, so a page that showed a damaged value stores a valid one.
void CPanelEmulator::CommitClockSwitchFields() {
    CRTC* r = ClockSwitch(m_pPanelBlock);
    if (!r)
        return;
    const int line = m_nPanelCursor / 16;
    if (LineFields(r->m_nMode, line).empty())
        return;
    auto digit = [&](int cell) {
        const int g = m_lcd.At(cell);
        return g >= kGlyphDigit0 && g <= kGlyphDigit0 + 9 ? g - kGlyphDigit0 : 0;
    };
    auto two = [&](int units) { return 10 * digit(units - 1) + digit(units); };
    auto weekday = [&](int units) { return WeekdayFromCells(units - 1, units); };
    const int b = 16 * line;
    const bool on = line == 2;
    if (r->m_nMode == 0 || r->m_nMode == 1) {
        (on ? r->m_nOnWeekday : r->m_nOffWeekday) = weekday(b + 5);
        (on ? r->m_nOnHour : r->m_nOffHour) = std::min(two(b + 8), 23);
        (on ? r->m_nOnMinute : r->m_nOffMinute) = std::min(two(b + 11), 59);
    } else if (r->m_nMode == 2) {
        const int year = two(b + 5);
        const int month = std::clamp(two(b + 8), 1, 12);
        const int day = std::clamp(two(b + 11), 1, paneltext::MonthLength(year, month));
        CString text;
        text.Format("%02d", year);
        (on ? r->m_strOnYear : r->m_strOffYear) = text;
        (on ? r->m_nOnMonth : r->m_nOffMonth) = month;
        (on ? r->m_nOnDay : r->m_nOffDay) = day;
    } else {
        r->m_nOnWeekday = weekday(50);
        r->m_nOnHour = std::min(two(53), 23);
        r->m_nOnMinute = std::min(two(56), 59);
        r->m_nOffMinute = std::min(two(59), 59);
    }
}

} // namespace fbd
