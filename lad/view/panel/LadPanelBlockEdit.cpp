// Editing a block on its parameter page (menu page 3): the left and right keys over the fields, Select
// entering a field (edit mode 4) and cycling its reference kind, Up and Down stepping the field under the
// cursor, OK storing the field into the block's table entry in the table's own encoding. The page shows the
// edit; the table changes only on OK, Back drops the steps by painting the page again.
#include "lad/view/panel/LadPanel.h"
#include "lad/view/panel/LadPanelWords.h"

#include "lad/program/ImageOperands.h"

#include "common/HexDigits.h"
#include "common/panel/PanelText.h"

#include <algorithm>
#include <cstring>

namespace lad {

using namespace panel;

namespace {

bool IsDigitOrPoint(int g) {
    return IsDigitGlyph(g) || g == kGlyphPoint;
}

} // namespace

int CLadPanel::CellDigit(int cell) const {
    const int v = HexDigitValue(GlyphToChar(m_lcdCells[cell]));
    return v < 0 ? 0 : v;
}

int CLadPanel::PackedCells(int a, int b) const {
    return (16 * CellDigit(a) + CellDigit(b)) & 0xFF;
}

// ---- left and right

void CLadPanel::BlockLeftRight(int d) {
    PutCursorGlyphBack();
    const bool bValue = OnValuePage();
    const int c = m_nLcdCursor;
    auto done = [&](int to) {
        m_nLcdCursor = std::clamp(to, 0, kLcdBufferCells - 1);
        TakeCursorGlyph();
    };
    if (m_nPanelEditMode == 5) {
        // The block choice: between the kind letter and the low digit of the number.
        const int kindCell = bValue ? ValuePageTop() + 45 : 13;
        if (d > 0 && c == kindCell)
            return done(kindCell + 2);
        if (d < 0 && c == kindCell + 2)
            return done(kindCell);
        return done(c);
    }
    if (bValue)
        return done(c);
    const BlockId id = ParamPageBlock();
    if (IsTwoLetterKind(id.first, id.kind)) {
        MoveTwoLetterParamCursor(d);
        return done(m_nLcdCursor);
    }
    const BYTE* e = BlockEntry(id.first, id.kind, id.n);
    if (!e || c == 13)
        return done(c);
    const int mode = e[1] >> 4;
    const int next = c + d;
    auto towardsDigit = [&](bool bRestOnPoint) {
        if (next < 0 || next >= kLcdWindowCells || next / 16 != c / 16 || !IsDigitOrPoint(m_lcdCells[next]))
            return c;
        int to = next;
        if (!bRestOnPoint && m_lcdCells[to] == kGlyphPoint && IsDigitGlyph(m_lcdCells[to + d]))
            to += d;
        return to;
    };
    switch (id.kind) {
        case 'C':
        case 'G':
            if (c == 14 && d > 0)
                return done(15);
            if (c == 15 && d < 0)
                return done(14);
            return done(towardsDigit(id.kind == 'G' && m_nPanelEditMode == 4));
        case 'T': {
            int to = c;
            if (d < 0 && ((c >= 37 && c <= 40) || (c >= 52 && c <= 56)) && m_lcdCells[next] >= kGlyphPoint &&
                m_lcdCells[next] <= kGlyphDigit0 + 9)
                to = next;
            else if (TimerUnitReached(c, d))
                to = 41;
            else if (d > 0 && ((c >= 36 && c <= 39) || (c >= 51 && c <= 55)))
                to = towardsDigit(false);
            else if (d < 0 && c == 41 && m_nPanelEditMode == 3)
                to = IsDigitGlyph(m_lcdCells[40]) ? 40 : 39;
            if (m_lcdCells[to] == kGlyphPoint)
                to += d;
            return done(to);
        }
        case 'R': {
            // Three cells between the clock fields; the digits of a date one by one.
            auto in = [c](std::initializer_list<int> cells) {
                return std::find(cells.begin(), cells.end(), c) != cells.end();
            };
            if (mode == 1 || mode == 2 || mode == 3) {
                if (mode == 3 && d < 0 && in({37, 53}))
                    return done(c - 1);
                if (mode == 3 && d > 0 && in({36, 52}))
                    return done(c + 1);
                if (d < 0 && in({40, 43, 56, 59}))
                    return done(c - 3);
                if (d > 0 && in({37, 40, 53, 56}))
                    return done(c + 3);
            } else if (mode == 4) {
                // The weekday of mode 4 stands in cells 8-9 of the page.
                if (d > 0 && c == 9)
                    return done(54);
                if (d < 0 && c == 54)
                    return done(9);
                if (d < 0 && in({57, 60}))
                    return done(c - 3);
                if (d > 0 && in({54, 57}))
                    return done(c + 3);
            }
            return done(c);
        }
        default:
            return done(c);
    }
}

// The unit of a timer's parameter page (cell 41) is a stop while browsing, right after the last cell of a
// preset in digits (40, or 39 when the form leaves 40 blank). A reference has no point whose place would say
// its time base, so its unit is no stop.
bool CLadPanel::TimerUnitReached(int c, int d) const {
    return d > 0 && m_nPanelEditMode == 3 && IsDigitGlyph(m_lcdCells[36]) &&
           (c == 40 || (c == 39 && m_lcdCells[40] == kGlyphBlank));
}

// Up and Down on the unit: the point of the preset in cells 36-40 moves and the label follows. Up goes from
// base 1 (dd.dd Sec) to 2 (ddd.d Sec), 3 (dddd Sec), 4 (dddd Min) and back to 1; Down the other way.
void CLadPanel::StepTimerUnit(bool bUp) {
    int* k = m_lcdCells;
    const bool bSeconds = k[41] == GlyphFromChar('S');
    if (bUp && bSeconds) {
        if (k[40] == kGlyphBlank) {
            PutText(41, TimeUnit(4));
        } else if (k[39] == kGlyphPoint) {
            k[39] = k[40];
            k[40] = kGlyphBlank;
        } else if (k[38] == kGlyphPoint) {
            k[38] = k[39];
            k[39] = kGlyphPoint;
        }
    } else if (bUp) {
        k[40] = k[39];
        k[39] = k[38];
        k[38] = kGlyphPoint;
        PutText(41, TimeUnit(1));
    } else if (bSeconds) {
        if (k[40] == kGlyphBlank) {
            k[40] = k[39];
            k[39] = kGlyphPoint;
        } else if (k[39] == kGlyphPoint) {
            k[39] = k[38];
            k[38] = kGlyphPoint;
        } else if (k[38] == kGlyphPoint) {
            k[38] = k[39];
            k[39] = k[40];
            k[40] = kGlyphBlank;
            PutText(41, TimeUnit(4));
        }
    } else {
        PutText(41, TimeUnit(3));
    }
}

// ---- Select in edit mode 4: the reference kind of the field under the cursor

bool CLadPanel::ParamField(int c, int& first, int& count) const {
    const BlockId id = ParamPageBlock();
    const BYTE* e = BlockEntry(id.first, id.kind, id.n);
    if (!e)
        return false;
    const int mode = e[1] >> 4;
    auto field = [&](int a, int n) {
        if (c < a || c >= a + n)
            return false;
        first = a, count = n;
        return true;
    };
    switch (id.kind) {
        case 'T':
            return field(36, 5);
        case 'C':
            return field(36, 6) || (mode == 8 && (field(20, 5) || field(52, 6)));
        case 'G':
            return field(20, 5) || (mode <= 3 && field(36, 5)) || field(52, 5);
        default:
            return false;
    }
}

void CLadPanel::CycleParamField() {
    int first = 0, count = 0;
    PutCursorGlyphBack();
    const BlockId pid = ParamPageBlock();
    if (IsTwoLetterKind(pid.first, pid.kind)) {
        CycleTwoLetterParamField(pid);
        TakeCursorGlyph();
        return;
    }
    if (ParamPageBlock().kind == 'G' && ParamField(m_nLcdCursor, first, count) && first < 52) {
        // A comparator input names an analog value or a constant; it has no C, T or V prefix of its own here.
        CycleRefKind(first, count);
        // On a basic model these inputs name a value: the constant is passed over.
        if (m_program.m_bBasicModel && IsDigitGlyph(m_lcdCells[first]))
            CycleRefKind(first, count);
        if (IsDigitGlyph(m_lcdCells[first]))
            m_lcdCells[first + 2] = kGlyphPoint;
    } else if (ParamField(m_nLcdCursor, first, count)) {
        CycleRefKind(first, count);
        const BlockId id = ParamPageBlock();
        const BYTE* e = BlockEntry(id.first, id.kind, id.n);
        if (e && IsDigitGlyph(m_lcdCells[first])) {
            // A constant gets the point of its field's form.
            if (id.kind == 'T' && (e[1] & 0x0F) == 1)
                m_lcdCells[first + 2] = kGlyphPoint;
            else if (id.kind == 'T' && (e[1] & 0x0F) == 2)
                m_lcdCells[first + 3] = kGlyphPoint;
            else if (id.kind == 'T')
                m_lcdCells[first + 4] = kGlyphBlank;
            else if (count == 5)
                m_lcdCells[first + 2] = kGlyphPoint;
        }
    }
    TakeCursorGlyph();
}

// Select in a field's edit on the parameter pages of AS, MD, PI, MX, AR and MU: the field's next source, a
// sign cell blanked first; the constants of the ramp's second sub-page come back as their smallest value.
void CLadPanel::CycleTwoLetterParamField(const BlockId& id) {
    const int c = m_nLcdCursor, row = c / 16;
    auto in = [c](int a, int b) { return c >= a && c <= b; };
    auto blankAndCycle = [&](int count) {
        m_lcdCells[16 * row + 4] = kGlyphBlank;
        CycleRefKind(16 * row + 5, count);
    };
    const bool bSecond = m_lcdCells[63] == kGlyphDigit0 + 2;
    if (id.first == 'A' && id.kind == 'R') {
        const BYTE* e = TwoLetterEntry('A', 'R', id.n);
        const int mode = e ? e[1] >> 4 : 0;
        if (in(52, 58)) {
            blankAndCycle(6);
            if (mode == 2 && bSecond && IsDigitGlyph(m_lcdCells[53]))
                m_lcdCells[57] = kGlyphPoint, m_lcdCells[58] = kGlyphDigit0 + 1;
        } else if (in(36, 42)) {
            blankAndCycle(5);
            if (mode == 1 && bSecond && IsDigitGlyph(m_lcdCells[37]))
                m_lcdCells[39] = kGlyphPoint, m_lcdCells[41] = kGlyphDigit0 + 1;
        } else if (in(20, 25) || in(4, 9)) {
            blankAndCycle(5);
        }
    } else if ((id.first == 'A' && id.kind == 'S') || (id.first == 'M' && id.kind == 'D')) {
        if (in(52, 57) || in(36, 41) || in(20, 25))
            blankAndCycle(5);
    } else if (id.first == 'M' && id.kind == 'X') {
        if (in(36, 42) || in(20, 25))
            blankAndCycle(5);
    } else if (id.first == 'P' && id.kind == 'I') {
        if (in(52, 58) || in(36, 42))
            blankAndCycle(6);
        else if (in(20, 25))
            CycleRefKind(21, 6);
    } else if (id.first == 'M' && id.kind == 'U') {
        if (in(36, 39)) {
            CycleModbusField(36);
            if (c == 36 || c == 37)
                m_nLcdCursor = 39;
        }
    }
}

// ---- Up and Down in edit mode 4

void CLadPanel::StepParamField(bool bUp) {
    PutCursorGlyphBack();
    const int c = m_nLcdCursor;
    const BlockId id = ParamPageBlock();
    if (IsTwoLetterKind(id.first, id.kind))
        return StepTwoLetterParamField(bUp);
    const BYTE* e = BlockEntry(id.first, id.kind, id.n);
    if (!e) {
        TakeCursorGlyph();
        return;
    }
    const int mode = e[1] >> 4;
    auto stepDigit = [&](int cell) { StepCellDigit(cell, 0, 9, bUp); };
    auto stepPair = [&](int cell, int lo, int hi) { return StepCellPair(cell, lo, hi, bUp); };
    auto stepWeekday = [&](int cell) { StepWeekdayCells(cell, bUp); };
    const int row = c / 16, col = c % 16;
    switch (id.kind) {
        case 'T':
            if (c >= 36 && c <= 40) {
                if (IsDigitGlyph(m_lcdCells[36]))
                    stepDigit(c);
                else if (c == 38 || c == 39)
                    StepOperandDigit(bUp);
            } else if (c == 41 && IsDigitGlyph(m_lcdCells[36])) {
                StepTimerUnit(bUp);
            }
            break;
        case 'C':
            if (row >= 1 && col >= 4 && col <= 9) {
                if (IsDigitGlyph(m_lcdCells[16 * row + 4]))
                    stepDigit(c);
                else if (col == 6 || col == 7)
                    StepOperandDigit(bUp);
            }
            break;
        case 'G':
            if ((row == 1 || row == 2) && col >= 4 && col <= 8) {
                // A constant (a digit in column 4): its digits step and its point (column 6) stays a point;
                // a reference: the two digits of its number.
                if (IsDigitGlyph(m_lcdCells[16 * row + 4])) {
                    if (col != 6)
                        stepDigit(c);
                } else if (col == 6 || col == 7) {
                    StepOperandDigit(bUp);
                }
            } else if (row == 3 && col >= 4 && col <= 8) {
                if (IsDigitGlyph(m_lcdCells[52]))
                    stepDigit(c);
                else if (col == 6 || col == 7)
                    StepOperandDigit(bUp);
            }
            break;
        case 'R': {
            if (mode == 1 || mode == 2) {
                if (c == 37 || c == 53)
                    stepWeekday(c);
                else if (c == 40 || c == 56)
                    stepPair(c, 0, 23);
                else if (c == 43 || c == 59)
                    stepPair(c, 0, 59);
            } else if (mode == 3) {
                // Dates: the year digits, the month (the day follows its length), the day.
                const int base = row == 2 ? 36 : 52;
                const int year = 10 * CellDigit(base) + CellDigit(base + 1);
                if (c == base || c == base + 1) {
                    stepDigit(c);
                } else if (c == base + 4 || c == base + 7) {
                    StepDateField(base + 4, base + 7, year, c == base + 4, bUp);
                }
            } else if (mode == 4) {
                if (c == 9)
                    stepWeekday(9);
                else if (c == 54)
                    stepPair(c, 0, 23);
                else if (c == 57 || c == 60)
                    stepPair(c, 0, 59);
            }
            break;
        }
        default:
            break;
    }
    TakeCursorGlyph();
}

// ---- the steppers both block pages use

int CLadPanel::StepCellDigit(int cell, int lo, int hi, bool bUp) {
    if (!IsDigitGlyph(m_lcdCells[cell]))
        return -1;
    int v = m_lcdCells[cell] - kGlyphDigit0 + (bUp ? 1 : -1);
    if (v > hi)
        v = lo;
    if (v < lo)
        v = hi;
    m_lcdCells[cell] = kGlyphDigit0 + v;
    return v;
}

// Two cells ending at cell read as a number from lo to hi, stepped with wrap.
int CLadPanel::StepCellPair(int cell, int lo, int hi, bool bUp) {
    int v = 10 * CellDigit(cell - 1) + CellDigit(cell) + (bUp ? 1 : -1);
    if (v > hi)
        v = lo;
    if (v < lo)
        v = hi;
    m_lcdCells[cell - 1] = kGlyphDigit0 + v / 10;
    m_lcdCells[cell] = kGlyphDigit0 + v % 10;
    return v;
}

// The weekday in the two cells ending at cell, 0-6 with wrap.
void CLadPanel::StepWeekdayCells(int cell, bool bUp) {
    const int w = (ReadWeekdayGlyphs(cell - 1, cell) + (bUp ? 1 : 6)) % 7;
    WriteWeekdayPair(w, cell - 1, cell);
}

// A date's month (1-12; a day past the new month's length becomes its last day) or its day (1 to the month's
// length), each two cells ending at the given cell; the year is 2000 + year.
void CLadPanel::StepDateField(int monthCell, int dayCell, int year, bool bMonth, bool bUp) {
    if (bMonth) {
        const int len = MonthLength(2000 + year, StepCellPair(monthCell, 1, 12, bUp));
        if (10 * CellDigit(dayCell - 1) + CellDigit(dayCell) > len) {
            m_lcdCells[dayCell - 1] = kGlyphDigit0 + len / 10;
            m_lcdCells[dayCell] = kGlyphDigit0 + len % 10;
        }
        return;
    }
    const int month = std::clamp(10 * CellDigit(monthCell - 1) + CellDigit(monthCell), 1, 12);
    StepCellPair(dayCell, 1, MonthLength(2000 + year, month), bUp);
}

// ---- OK in edit mode 4: the field under the cursor into the table

// A comparator input of five cells a b p c d: with the point in p the two packed bytes; otherwise the
// reference the cells a (left out when blank), b, p, c name, as 0xF0 + its kind and its index.
bool CLadPanel::StoreComparatorValue(int a, BYTE& intByte, BYTE& fracByte) {
    if (m_lcdCells[a + 2] == kGlyphPoint) {
        intByte = (BYTE)PackedCells(a, a + 1), fracByte = (BYTE)PackedCells(a + 3, a + 4);
        return true;
    }
    char text[5] = {};
    int k = 0;
    for (int cell = a; cell <= a + 3; ++cell)
        if (cell != a || m_lcdCells[cell] != kGlyphBlank)
            text[k++] = GlyphToChar(m_lcdCells[cell]);
    const int x = EncodeOperandCode(text);
    if (x < 0)
        return false;
    intByte = (BYTE)(0xF0 + x / 256), fracByte = (BYTE)(x % 256);
    return true;
}

bool CLadPanel::StoreRefCode(int a, BYTE* e, int i, BYTE* numberByte, bool bComparator) {
    const char ca = GlyphToChar(m_lcdCells[a]), cb = GlyphToChar(m_lcdCells[a + 1]);
    const int v = PackedCells(a + 2, a + 3);
    const int l = CellDigit(a + 3);
    if (cb == 'V') {
        e[i] = (BYTE)(0xD0 + l), e[i + 1] = 0;
        return true;
    }
    if (ca == ' ' && cb == 'A') {
        e[i] = (BYTE)(0xA0 + l), e[i + 1] = 0;
        return true;
    }
    if (ca == ' ' && (cb == 'T' || cb == 'C')) {
        const int low = cb == 'T' ? 0xB0 : 0xC0, high = cb == 'T' ? 0xE0 : 0xF0;
        e[i] = (BYTE)((v >= (bComparator ? 0 : 1) && v <= 15) ? low + v : high + (v & 15));
        if (!bComparator)
            e[i + 1] = 0;
        return true;
    }
    static const char* const kNames[8] = {"AT", "AQ", "DR", "AS", "MD", "PI", "MX", "AR"};
    for (int k = 0; k < 8; ++k)
        if (ca == kNames[k][0] && cb == kNames[k][1]) {
            e[i] = 0xA0, e[i + 1] = (BYTE)(k + 1);
            if (numberByte)
                *numberByte = (BYTE)v;
            return true;
        }
    return false; // letters that name no reference: nothing is stored
}

int CLadPanel::ReadLcdValueCode(int start, int width) const {
    if (!IsDigitGlyph(m_lcdCells[start])) {
        char text[5] = {};
        for (int i = 0; i < 4; ++i)
            text[i] = GlyphToChar(m_lcdCells[start + i]);
        return EncodeParamRef(text);
    }
    int x = 0;
    for (int i = 0; i < width + 1 && x < (1 << 24); ++i) {
        const int g = m_lcdCells[start + i];
        if (g == kGlyphPoint)
            continue;
        if (!IsDigitGlyph(g))
            break;
        x = 16 * x + (g - kGlyphDigit0);
    }
    return width == 4 ? x << 8 : x;
}

void CLadPanel::CommitParamField() {
    PutCursorGlyphBack();
    const BlockId id = ParamPageBlock();
    const bool bTwoLetter = IsTwoLetterKind(id.first, id.kind);
    BYTE* e = bTwoLetter ? nullptr : const_cast<BYTE*>(BlockEntry(id.first, id.kind, id.n));
    const int c = m_nLcdCursor;
    bool bStored = bTwoLetter && CommitTwoLetterParamField(c);
    if (e) {
        const int mode = e[1] >> 4;
        auto counterValue = [&](int start, int width, BYTE& b0, BYTE& b1, BYTE& b2) {
            const int x = ReadLcdValueCode(start, width);
            if (x < 0)
                return;
            b0 = (BYTE)(x >> 16), b1 = (BYTE)((x >> 8) & 0xFF), b2 = (BYTE)(x & 0xFF);
            bStored = true;
        };
        auto comparatorValue = [&](int a, BYTE& intByte, BYTE& fracByte) {
            bStored = StoreComparatorValue(a, intByte, fracByte);
        };
        switch (id.kind) {
            case 'C':
                if (mode == 8 && c >= 20 && c <= 24)
                    counterValue(20, 4, e[8], e[9], m_program.m_tblC[kCounterExtraBase + id.n]);
                else if (c >= 36 && c <= 41)
                    counterValue(36, 6, e[2], e[3], mode == 8 ? e[6] : e[8]);
                else if (mode == 8 && c >= 52 && c <= 57)
                    counterValue(52, 6, e[4], e[5], e[7]);
                break;
            case 'G':
                if (c >= 20 && c <= 24)
                    comparatorValue(20, e[6], e[4]);
                else if (c >= 36 && c <= 40)
                    comparatorValue(36, e[7], e[5]);
                else if (c >= 52 && c <= 56) {
                    if (IsDigitGlyph(m_lcdCells[52])) {
                        e[2] = (BYTE)PackedCells(52, 53), e[3] = (BYTE)PackedCells(55, 56);
                        bStored = true;
                    } else {
                        bStored = StoreRefCode(52, e, 2, &e[8], true);
                    }
                }
                break;
            case 'R':
                if (mode == 1 || mode == 2 || mode == 3) {
                    auto weekday = [&](int a) {
                        const int w = ReadWeekdayGlyphs(a, a + 1);
                        return (BYTE)(w == 0 ? 7 : w);
                    };
                    if (c / 16 == 2) {
                        e[2] = mode == 3 ? (BYTE)PackedCells(36, 37) : weekday(36);
                        e[4] = (BYTE)PackedCells(39, 40), e[5] = (BYTE)PackedCells(42, 43);
                        bStored = true;
                    } else if (c / 16 == 3) {
                        e[3] = mode == 3 ? (BYTE)PackedCells(52, 53) : weekday(52);
                        e[6] = (BYTE)PackedCells(55, 56), e[7] = (BYTE)PackedCells(58, 59);
                        bStored = true;
                    }
                } else if (mode == 4 && (c == 9 || c >= 53)) {
                    const int w = ReadWeekdayGlyphs(8, 9);
                    e[3] = (BYTE)(w == 0 ? 7 : w);
                    e[4] = (BYTE)PackedCells(53, 54), e[5] = (BYTE)PackedCells(56, 57);
                    e[7] = (BYTE)PackedCells(59, 60);
                    bStored = true;
                }
                break;
            case 'T':
                if (c == 41 && IsDigitGlyph(m_lcdCells[36])) {
                    // The unit: its label and the point of the preset give the time base.
                    int base = 4;
                    if (m_lcdCells[41] == GlyphFromChar('S'))
                        base = m_lcdCells[40] == kGlyphBlank   ? 3
                               : m_lcdCells[39] == kGlyphPoint ? 2
                               : m_lcdCells[38] == kGlyphPoint ? 1
                                                               : e[1] & 0x0F;
                    e[1] = (BYTE)((e[1] & 0xF0) | base);
                    bStored = true;
                } else if (c >= 36 && c <= 40) {
                    if (IsDigitGlyph(m_lcdCells[36])) {
                        // A number in the timer form of its time base: the point is skipped.
                        const bool p38 = m_lcdCells[38] == kGlyphPoint, p39 = m_lcdCells[39] == kGlyphPoint;
                        e[2] = (BYTE)PackedCells(36, 37);
                        e[3] = (BYTE)PackedCells(p38 ? 39 : 38, p38 || p39 ? 40 : 39);
                        e[6] = 0;
                        bStored = true;
                    } else {
                        char text[5] = {};
                        for (int i = 0; i < 4; ++i)
                            text[i] = GlyphToChar(m_lcdCells[36 + i]);
                        const int x = EncodeParamRef(text);
                        if (x >= 0) {
                            e[2] = (BYTE)(x >> 16), e[3] = (BYTE)((x >> 8) & 0xFF), e[6] = (BYTE)(x & 0xFF);
                            bStored = true;
                        }
                    }
                }
                break;
            default:
                break;
        }
    }
    if (bStored) {
        ProgramEdited();
        RepaintParamPage();
        m_nLcdCursor = c;
    }
    m_nPanelEditMode = 3;
    // A timer's commit moves the cursor off a blank or a label onto the nearest field cell (never from the kind
    // letter): OK on its unit leaves the cursor on the preset's last digit. Every other kind's cursor stays
    // where it was, on a clock switch's weekday or a sign cell too.
    if (!bTwoLetter && id.kind == 'T' && m_nLcdCursor % 16 != 13) {
        for (int guard = 0; guard < 16; ++guard) {
            const int g = m_lcdCells[m_nLcdCursor];
            if (g != kGlyphBlank && g < kGlyphColon && g != kGlyphPoint)
                break;
            const int next = m_nLcdCursor % 16 < 8 ? m_nLcdCursor + 1 : m_nLcdCursor - 1;
            if (next / 16 != m_nLcdCursor / 16)
                break;
            m_nLcdCursor = next;
        }
    }
    TakeCursorGlyph();
}

// ---- the parameter pages of the two-letter kinds

// The parameter page painted again from the table with the same sub-page on show: the painter flips the
// sub-page from the mark it finds in cell 63, so the mark is turned first.
void CLadPanel::RepaintParamPage() {
    const BlockId id = ParamPageBlock();
    m_lcdCells[63] = m_lcdCells[63] == kGlyphDigit0 + 1 ? kGlyphDigit0 + 2 : kGlyphDigit0 + 1;
    PaintBlockPage(id.first, id.kind, id.n);
}

// Up and Down in edit mode 4 on an AS, MD, PI, MX, AR or MU parameter page. A value line (found from the rows
// the painter reads): its sign cell toggles where the range has negative values, a digit steps within the
// line's range, a reference's number (columns 7 and 8 when the last digit cell is blank) steps as an operand.
// MU: the station's high digit 0-7 and low hex digit, the address's four hex digits, the numbers of the data
// registers.
void CLadPanel::StepTwoLetterParamField(bool bUp) {
    const BlockId id = ParamPageBlock();
    const BYTE* e = TwoLetterEntry(id.first, id.kind, id.n);
    const int c = m_nLcdCursor;
    auto stepHex = [&](int k) {
        if (HexDigitValue(GlyphToChar(m_lcdCells[k])) < 0)
            return;
        const int v = CellDigit(k);
        m_lcdCells[k] = GlyphFromHexDigit(bUp ? (v + 1) % 16 : (v + 15) % 16);
    };
    auto stepOperand = [&] {
        TakeCursorGlyph();
        StepOperandDigit(bUp);
    };
    if (!e) {
        TakeCursorGlyph();
        return;
    }
    if (id.kind == 'U') {
        const bool bRegister = GlyphToChar(m_lcdCells[37]) == 'R';
        if (c == 20)
            StepCellDigit(20, 0, 7, bUp);
        else if (c == 21)
            stepHex(21);
        else if (((c == 38 || c == 39) && bRegister) || c == 54 || c == 55)
            return stepOperand();
        else if (c >= 36 && c <= 39 && !bRegister)
            stepHex(c);
        TakeCursorGlyph();
        return;
    }
    if (c == 31 && (id.kind == 'I' || id.kind == 'X')) {
        // PI's and MX's mode, 0-3.
        StepCellDigit(31, 0, 3, bUp);
        TakeCursorGlyph();
        return;
    }
    RampField f;
    const int sub = m_lcdCells[63] == kGlyphDigit0 + 2 ? 2 : 1;
    if (TwoLetterRowField(0, id.first, id.kind, sub, e[1] >> 4, c / 16, f)) {
        if (m_lcdCells[f.digits[f.nDigits - 1]] == kGlyphBlank) {
            if (c == f.sign + 3 || c == f.sign + 4)
                return stepOperand();
        } else if (c == f.sign) {
            StepRampField(f, 0, bUp);
        } else if (const int* at = std::find(f.digits, f.digits + f.nDigits, c); at != f.digits + f.nDigits) {
            StepRampField(f, (int)(at - f.digits) + 1, bUp);
        }
    }
    TakeCursorGlyph();
}

// The MODBUS block's station number v (0-127) as its two bytes: hundreds, then tens and units packed.
void CLadPanel::StoreMuStation(int v, BYTE* e) {
    e[8] = (BYTE)(v / 100);
    e[9] = (BYTE)(16 * ((v % 100) / 10) + v % 10);
}

// The MODBUS block's slave address v (0-65535) as five decimal digits in bytes 2-4.
void CLadPanel::StoreMuAddress(int v, BYTE* e) {
    e[2] = (BYTE)(v / 10000);
    e[3] = (BYTE)(16 * ((v % 10000) / 1000) + (v % 1000) / 100);
    e[4] = (BYTE)(16 * ((v % 100) / 10) + v % 10);
}

// OK in edit mode 4 on an AS, MD, PI, MX, AR or MU parameter page: the field under cursor cell c into the
// block's entry (the value lines by the painter's rows; MU by its fields). FALSE when nothing was stored.
bool CLadPanel::CommitTwoLetterParamField(int c) {
    const BlockId id = ParamPageBlock();
    BYTE* e = const_cast<BYTE*>(TwoLetterEntry(id.first, id.kind, id.n));
    if (!e)
        return false;
    if (id.kind == 'U') {
        if (c == 20 || c == 21) {
            StoreMuStation(PackedCells(20, 21), e);
        } else if (c >= 36 && c <= 39) {
            if (GlyphToChar(m_lcdCells[37]) == 'R')
                e[2] = 0x80, e[3] = (BYTE)PackedCells(38, 39);
            else
                StoreMuAddress((PackedCells(36, 37) << 8) | PackedCells(38, 39), e);
        } else if (c >= 52 && c <= 55) {
            e[5] = 0x80, e[6] = (BYTE)PackedCells(54, 55);
        } else {
            return false;
        }
        return true;
    }
    if (c == 31 && (id.kind == 'I' || id.kind == 'X')) {
        // PI's and MX's mode into byte 1's low half.
        e[1] = (BYTE)((e[1] & 0xF0) | CellDigit(31));
        return true;
    }
    RampField f;
    const int sub = m_lcdCells[63] == kGlyphDigit0 + 2 ? 2 : 1;
    if (!TwoLetterRowField(0, id.first, id.kind, sub, e[1] >> 4, c / 16, f) || c < f.sign || c > f.sign + 6)
        return false;
    return StoreRampField(f, e + f.byte);
}

} // namespace lad
