// The source of a parameter field on an HMI screen: when the value edit of a timer, counter, comparator, data
// register or analog output line opens, the operand that feeds the parameter's pin is shown in the field;
// Select cycles the field between a constant and the operands (V01, A01, AT01, AQ01, the function blocks'
// outputs), Up and Down step the operand, Left and Right move over its digits, and OK links the parameter's pin
// to it (a constant is stored by the value commit of PanelHmi.cpp, which removes the link). While the
// simulation runs, the parameters fed by a source take that source's value at once.
#include "fbd/view/panel/PanelEmulator.h"

#include "fbd/view/panel/PanelText.h"

#include "fbd/blocks/Blocks.h"

#include <string>

namespace fbd {

using namespace panel;

namespace {

using paneltext::HexCharValue;

int HmiGlyph(char c) { return GlyphFromChar(c); }

const unsigned char* ScreenRecord(const CItemBase* pHmi) {
    return reinterpret_cast<const unsigned char*>(static_cast<const CHMI*>(pHmi)->m_screen);
}

bool IsHmiSourceType(const CItemBase* p, BlockType t) { return p && p->m_nType == static_cast<int>(t); }

int TimerPresetPin(const CTimer* t) { return (t->m_nMode == 0 || t->m_nMode == 4 || t->m_nMode >= 6) ? 2 : 3; }

// The cells of the line's value field (columns) by the line's kind.
bool FieldColumns(unsigned char kind, int* pFirst, int* pLast) {
    switch (kind) {
        case 'T':
        case 'G':
            *pFirst = 5, *pLast = 9;
            return true;
        case 'C':
            *pFirst = 5, *pLast = 9; // column 10 holds the time's unit or a value's last digit
            return true;
        case 'D':
            *pFirst = 7, *pLast = 11;
            return true;
        case 'O':
            *pFirst = 6, *pLast = 10;
            return true;
        default:
            return false;
    }
}

} // namespace

CItemBase* CPanelEmulator::HmiLineBlock(const unsigned char* r, int* pPin) const {
    const int W = HexCharValue(r[2]) * 16 + HexCharValue(r[3]);
    const int s = HexCharValue(r[5]);
    for (CItemBase* p : m_prog.m_blockList.m_blocks) {
        int pin = 0;
        switch (r[1]) {
            case 'T':
                if (!IsHmiSourceType(p, BlockType::Timer))
                    continue;
                if (static_cast<CTimer*>(p)->m_nTimerNo == W)
                    pin = TimerPresetPin(static_cast<CTimer*>(p));
                else if (static_cast<CTimer*>(p)->m_nMode == 6 && static_cast<CTimer*>(p)->m_nTimerNo2 == W)
                    pin = 3;
                else
                    continue;
                break;
            case 'C':
                if (!IsHmiSourceType(p, BlockType::Counter) || static_cast<CCounter*>(p)->m_nCounterNo != W)
                    continue;
                pin = static_cast<CCounter*>(p)->m_nMode == 7 ? s + 2 : 4;
                break;
            case 'G': {
                if (!IsHmiSourceType(p, BlockType::Comparator) || static_cast<CAnalogCompare*>(p)->m_nBlockNo != W)
                    continue;
                const int mode = static_cast<CAnalogCompare*>(p)->m_nMode;
                pin = mode <= 2 ? s + 1 : (s == 1 ? 2 : 3);
                break;
            }
            case 'D':
                if (!IsHmiSourceType(p, BlockType::DataRegister) || static_cast<CDR*>(p)->m_nDrNo != W)
                    continue;
                pin = 2;
                break;
            case 'O':
                if (!IsHmiSourceType(p, BlockType::AnalogOutput) || p->m_strSymbol.IsEmpty() ||
                    p->m_strSymbol[p->m_strSymbol.GetLength() - 1] - '0' != W)
                    continue;
                pin = 1;
                break;
            default:
                return nullptr;
        }
        if (pPin)
            *pPin = pin;
        return p;
    }
    return nullptr;
}

bool CPanelEmulator::HmiLineShowsOperand(const unsigned char* r) const {
    int first = 0, last = 0;
    if (r[0] != 0xF0 || !FieldColumns(r[1], &first, &last))
        return false;
    const int L = (m_nPanelCursor / 16) * 16;
    return FieldShowsOperand(L + first, L + last);
}

const unsigned char* CPanelEmulator::CursorHmiLine() const {
    const CItemBase* pHmi = FindHmiBlock(m_nCurHmi);
    if (!pHmi || m_nPanelCursor < 0 || m_nPanelCursor >= 64)
        return nullptr;
    return ScreenRecord(pHmi) + (m_nPanelCursor / 16) * 16;
}

void CPanelEmulator::OpenHmiFieldSource() {
    const unsigned char* r = CursorHmiLine();
    if (!r)
        return;
    if (r[0] != 0xF0 || r[1] == 'R')
        return;
    m_pPanelBlock = HmiLineBlock(r, nullptr);
    BuildBlockNameLists();
    ShowHmiFieldSource();
}

void CPanelEmulator::ShowHmiFieldSource() {
    m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
    const unsigned char* r = CursorHmiLine();
    if (!r)
        return;
    if (r[0] != 0xF0 || r[1] == 'R')
        return;
    int pin = 0;
    const CItemBase* pBlock = HmiLineBlock(r, &pin);
    if (!pBlock)
        return;
    const std::string name(m_prog.InputSourceName(pBlock, pin).GetString());
    if (name == " " || name.empty() || name.size() > 4)
        return;
    const int L = (m_nPanelCursor / 16) * 16;
    auto put = [&](int col, const std::string& text) {
        for (size_t i = 0; i < text.size(); ++i)
            m_lcd.Put(L + col + static_cast<int>(i), HmiGlyph(text[i]));
    };
    // The value cells from column 6 to last blanked, the name written from col.
    auto putBlanked = [&](int last, int col) {
        for (int c = 6; c <= last; ++c)
            m_lcd.Put(L + c, kGlyphBlank);
        put(col, name);
    };
    switch (r[1]) {
        case 'T':
        case 'C':
        case 'G':
            m_lcd.Put(L + 5, kGlyphBlank);
            put(name.size() == 3 ? 6 : 5, name);
            m_lcd.Put(L + 9, kGlyphBlank);
            if (m_lcd.At(L + 10) != HmiGlyph('V') && m_lcd.At(L + 10) != HmiGlyph('S'))
                m_lcd.Put(L + 10, kGlyphBlank);
            m_nPanelCursor = L + 8;
            break;
        case 'D':
            // As the field's source cycling writes it (a letter in column 8, or a block name from column 7),
            // which is the form the commit reads back.
            putBlanked(11, name.size() == 3 ? 8 : 7);
            m_nPanelCursor = L + 10;
            break;
        case 'O':
            putBlanked(10, name.size() == 3 ? 7 : 6);
            m_nPanelCursor = L + 9;
            break;
        default:
            return;
    }
    m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
}

void CPanelEmulator::CycleHmiFieldSource() {
    if (m_nPanelCursor < 0 || m_nPanelCursor >= 64)
        return;
    const int L = (m_nPanelCursor / 16) * 16;
    const int kind = m_lcd.At(L + 1);
    if (kind == HmiGlyph('R'))
        return;
    m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
    // The block of the line gives the constant its form; the lists hold the outputs it may take.
    const CItemBase* pHmi = FindHmiBlock(m_nCurHmi);
    const unsigned char* r = pHmi ? ScreenRecord(pHmi) + L : nullptr;
    int first = 0, last = 0;
    if (!r || r[0] != 0xF0 || !FieldColumns(r[1], &first, &last)) {
        // Marker states and in-line fields have no source: their cells stay as they are.
        m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
        return;
    }
    CItemBase* pLineBlock = HmiLineBlock(r, nullptr);
    if (pLineBlock != m_pPanelBlock) {
        m_pPanelBlock = pLineBlock;
        BuildBlockNameLists();
    }
    int cursor = m_nPanelCursor;
    if (kind == HmiGlyph('C')) {
        if (m_lcd.At(L + 10) == HmiGlyph('S')) {
            cursor = CycleFieldSource(L + 5, 5); // the time: dd.dd
            if (m_lcd.At(L + 5) == kGlyphDigit0)
                m_lcd.Put(L + 7, kGlyphPoint);
        } else {
            cursor = CycleFieldSource(L + 5, 6); // a count: six digits
            if (m_lcd.At(L + 5) == kGlyphDigit0)
                m_lcd.Put(L + 7, kGlyphDigit0);
        }
    } else if (kind == HmiGlyph('T')) {
        cursor = CycleFieldSource(L + 5, 5);
        if (IsDigitGlyph(m_lcd.At(L + 5)) && m_pPanelBlock && IsHmiSourceType(m_pPanelBlock, BlockType::Timer)) {
            // The constant in the form of this line's time base (the first or the second number's).
            const CTimer* t = static_cast<const CTimer*>(m_pPanelBlock);
            const int W = HexCharValue(r[2]) * 16 + HexCharValue(r[3]);
            const int base = t->m_nTimerNo == W ? t->m_nTimeBase1 : t->m_nTimeBase2;
            for (int col = 5; col <= 9; ++col)
                m_lcd.Put(L + col, kGlyphDigit0);
            if (base == 0)
                m_lcd.Put(L + 7, kGlyphPoint);
            else if (base == 1)
                m_lcd.Put(L + 8, kGlyphPoint);
            else
                m_lcd.Put(L + 9, kGlyphBlank);
        }
    } else if (kind == HmiGlyph('D')) {
        cursor = CycleFieldSource(L + 7, 5);
        if (!IsDigitGlyph(m_lcd.At(L + 7)))
            m_lcd.Put(L + 6, kGlyphBlank); // an operand has no sign
    } else if (kind == HmiGlyph('A') && m_lcd.At(L + 2) == HmiGlyph('Q')) {
        cursor = CycleFieldSource(L + 6, 5);
    } else if (kind == kGlyphBlank) {
        m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
        return;
    } else {
        cursor = CycleFieldSource(L + 5, 5);
    }
    if (cursor >= L && cursor < L + 16)
        m_nPanelCursor = cursor;
    m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
}

bool CPanelEmulator::StepHmiSourceOperand(int up) {
    const unsigned char* r = CursorHmiLine();
    if (!r)
        return false;
    if (r[1] == 'R' || !HmiLineShowsOperand(r))
        return false;
    StepCursorOperand(up);
    return true;
}

bool CPanelEmulator::StepHmiRegisterValue(int up) {
    // A data register's value on its line: the register field rule (sign at column 6, digits 7-11), so the
    // value stays within the register's range.
    const unsigned char* r = CursorHmiLine();
    if (!r)
        return false;
    const int L = (m_nPanelCursor / 16) * 16;
    if (r[0] != 0xF0 || r[1] != 'D' || !IsDigitGlyph(m_lcd.At(L + 7)))
        return false;
    m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
    StepRegisterField(L + 6, up);
    m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
    return true;
}

bool CPanelEmulator::MoveHmiSourceCursor(int right) {
    const unsigned char* r = CursorHmiLine();
    if (!r)
        return false;
    if (r[0] != 0xF0)
        return false;
    const int L = (m_nPanelCursor / 16) * 16;
    int lo = 0, hi = 0;
    bool pointSkip = false;
    if (HmiLineShowsOperand(r) && (r[1] == 'C' || r[1] == 'D'))
        return false; // a counter's or register's operand walks by the line's own table (MoveHmiFieldCursor)
    if (HmiLineShowsOperand(r)) {
        // The digits of the operand: two hex digits after its letter, or three after a block name's 'B'.
        int first = 0, last = 0;
        FieldColumns(r[1], &first, &last);
        const int x = OperandKindCell(L + first, L + last);
        if (x < 0)
            return false;
        const bool name = m_lcd.At(x - 1) == HmiGlyph('B') || m_lcd.At(x - 1) == HmiGlyph('b');
        lo = name ? x : x + 1, hi = x + 2;
    } else if (r[1] == 'G') {
        lo = L + 5, hi = L + (m_lcd.At(L + 6) == kGlyphPoint || m_lcd.At(L + 7) == kGlyphPoint ? 9 : 8);
        pointSkip = true;
    } else if (r[1] == 'O') {
        const bool point = m_lcd.At(L + 8) == kGlyphPoint;
        lo = L + (point ? 6 : 7), hi = L + (point ? 10 : 9);
        pointSkip = true;
    } else {
        return false; // the value fields of the other lines move as before
    }
    m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
    int c = m_nPanelCursor;
    if (right && c < hi)
        ++c;
    else if (!right && c > lo)
        --c;
    if (pointSkip && m_lcd.At(c) == kGlyphPoint)
        c += right ? 1 : -1;
    if (c >= lo && c <= hi)
        m_nPanelCursor = c;
    m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
    if (!m_bHmiValueEdit)
        m_lcd.Put(m_nPanelCursor, kGlyphBlockCursor);
    return true;
}

bool CPanelEmulator::StepHmiAnalogOutputValue(int up) {
    // An analog output's value (dd.dd at columns 6, 7, 9, 10): each digit within the output's limit, 20.00 for a
    // current output (its mode 1 or 3), else 10.00.
    const unsigned char* r = CursorHmiLine();
    if (!r)
        return false;
    if (r[0] != 0xF0 || r[1] != 'O' || HmiLineShowsOperand(r))
        return false;
    const int L = (m_nPanelCursor / 16) * 16;
    const int col = m_nPanelCursor - L;
    m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
    if (col == 6 || col == 7 || col == 9 || col == 10) {
        auto d = [&](int c) { return IsDigitGlyph(m_lcd.At(L + c)) ? m_lcd.At(L + c) - kGlyphDigit0 : 0; };
        const int output = d(4);
        const bool current = output >= 1 && output <= 4 &&
                             IsCurrentOutput(output - 1);
        const int limit = current ? 2000 : 1000;
        int digits[11] = {};
        for (int c : {6, 7, 9, 10})
            digits[c] = d(c);
        int& x = digits[col];
        x = up ? (x + 1) % 10 : (x + 9) % 10;
        const int v = 1000 * digits[6] + 100 * digits[7] + 10 * digits[9] + digits[10];
        if (v > limit) {
            if (up || col != 6)
                x = 0;
            else
                x = limit / 1000 - (digits[7] == 0 && digits[9] == 0 && digits[10] == 0 ? 0 : 1);
        }
        m_lcd.Put(m_nPanelCursor, kGlyphDigit0 + x);
    }
    m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
    return true;
}

int CPanelEmulator::CommitHmiConstant(const unsigned char* r) {
    // The constants of the comparator's and the analog output's lines (the other lines' constants are stored
    // by CommitHmiField).
    const int L = (m_nPanelCursor / 16) * 16;
    const int col = m_nPanelCursor - L;
    auto d = [&](int c) { return IsDigitGlyph(m_lcd.At(L + c)) ? m_lcd.At(L + c) - kGlyphDigit0 : 0; };
    int pin = 0;
    CItemBase* pBlock = HmiLineBlock(r, &pin);
    if (!pBlock)
        return -1;
    if (r[1] == 'G') {
        CAnalogCompare* g = static_cast<CAnalogCompare*>(pBlock);
        const float v = 10.0f * d(5) + d(6) + 0.1f * d(8) + 0.01f * d(9);
        const int s = HexCharValue(r[5]);
        float& value = s == 1 ? g->m_fPreValue1 : s == 2 ? g->m_fPreValue2 : g->m_fRefValue;
        ConstantReplacesLink(pBlock, pin, &value);
        value = v;
        if (s != 1 && s != 2)
            g->m_fCurRef = v;
    } else {
        if (col < 6 || col > 10)
            return -1; // not on the value: nothing is written
        CAQ* q = static_cast<CAQ*>(pBlock);
        int v = 1000 * d(6) + 100 * d(7) + 10 * d(9) + d(10); // hundredths
        const int output = d(4);
        if (output >= 1 && output <= 4 && IsCurrentOutput(output - 1))
            v /= 4; // a current output keeps a quarter of the milliamperes shown
        ConstantReplacesLink(pBlock, 1, &q->m_nParam);
        q->m_nParam = v;
    }
    return 1;
}

int CPanelEmulator::CommitHmiFieldSource() {
    const unsigned char* r = CursorHmiLine();
    if (!r)
        return 0;
    if (r[0] != 0xF0 || r[1] == 'R')
        return 0;
    const bool constant = !HmiLineShowsOperand(r);
    if (constant && r[1] != 'G' && r[1] != 'O')
        return 0;
    const int L = (m_nPanelCursor / 16) * 16;
    int pin = 0;
    CItemBase* pBlock = HmiLineBlock(r, &pin);
    if (!pBlock)
        return -1; // no block of the line's kind with its number: the edit stays open
    if (constant) {
        if (CommitHmiConstant(r) < 0)
            return -1;
        FinishHmiFieldCommit();
        return 1;
    }
    // The source cell: column 6, 8 on a data register's line, 7 on an analog output's.
    const int S = r[1] == 'D' ? 8 : r[1] == 'O' ? 7 : 6;
    const bool letterAtS = IsSourceLetterGlyph(m_lcd.At(L + S)) && SourceKindFromGlyph(m_lcd.At(L + S)) < 55;
    int kind = 0, number = 0;
    const bool read = ReadFieldOperand(L + S, &kind, &number);
    // Only an operand's reference on the register and output lines is checked; the timer, counter and
    // comparator lines, and a block's name on those two lines, are linked as they stand.
    const bool checked = (r[1] == 'D' || r[1] == 'O') && letterAtS;
    if (!read || (checked && !IsOperandDefined(kind, number))) {
        // Not a source the program has: the mark, and the field stays open. On the register and output lines
        // it stands before the operand's letter; after a block name, or on the other lines, after the name.
        int markCol = 9;
        if (r[1] == 'D')
            markCol = letterAtS || !read ? 7 : 11;
        else if (r[1] == 'O')
            markCol = letterAtS || !read ? 6 : 10;
        m_lcd.Put(L + markCol, HmiGlyph('x'));
        m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
        return -1;
    }
    SetInputSource(pBlock, pin, kind, number);
    if (IsType(pBlock->m_nType, BlockType::Counter))
        m_host.ClampPanelBlockValues(pBlock->m_strSymbol);
    FinishHmiFieldCommit();
    return 1;
}

void CPanelEmulator::FinishHmiFieldCommit() {
    // The edit closes, the sourced parameters take their new values and the screen is shown again.
    m_bHmiValueEdit = 0;
    m_bKeypadEdited = 1;
    ApplySourcedParameters();
    ShowHmiScreen(m_nCurHmi);
    m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
}

void CPanelEmulator::ApplySourcedParameters() {
    for (CItemBase* p : m_prog.m_blockList.m_blocks) {
        if (!p)
            continue;
        int v = 0;
        auto source = [&](int pin, int width) { return m_host.PanelSourceValue(p->m_strSymbol, pin, width, &v); };
        auto scaled = [](int value, int base) {
            return base == 0 ? value * 0.01f : base == 1 ? value * 0.1f : static_cast<float>(value);
        };
        // The sources' values go into the block's own parameters through the host: while a simulation or a
        // monitor runs they are the run's values, which Simulator off and Monitor off take back.
        if (IsHmiSourceType(p, BlockType::Timer)) {
            m_host.PanelSourcedWrite(p, [&] {
                CTimer* t = static_cast<CTimer*>(p);
                if (source(TimerPresetPin(t), 4))
                    t->m_fPreset1 = scaled(v, t->m_nTimeBase1);
                t->m_fRunPreset1 = t->m_fPreset1;
                if (t->m_nMode == 6) {
                    if (source(3, 4))
                        t->m_fPreset2 = scaled(v, t->m_nTimeBase2);
                    t->m_fRunPreset2 = t->m_fPreset2;
                }
            });
        } else if (IsHmiSourceType(p, BlockType::Counter)) {
            m_host.PanelSourcedWrite(p, [&] {
                CCounter* k = static_cast<CCounter*>(p);
                if (k->m_nMode == 7) {
                    if (source(3, 4))
                        k->m_fFixedTime = v * 0.01f;
                    if (source(4, 6))
                        k->m_nUpper = v;
                    if (source(5, 6))
                        k->m_nLower = v;
                    k->m_fRunFixedTime = k->m_fFixedTime;
                    k->m_nRunLower = k->m_nLower;
                    k->m_nRunUpper = k->m_nUpper;
                } else {
                    if (source(4, 6))
                        k->m_nPreset = v;
                    k->m_nRunPreset = k->m_nPreset;
                }
            });
        } else if (IsHmiSourceType(p, BlockType::Rtc)) {
            // The clock switch's running copies take its settings (the date ones in mode 2).
            CRTC* r = static_cast<CRTC*>(p);
            RtcRunValues& w = r->m_run;
            if (r->m_nMode == 2) {
                w.m_strOnYear = r->m_strOnYear, w.m_strOffYear = r->m_strOffYear;
                w.m_nOnMonth = r->m_nOnMonth, w.m_nOffMonth = r->m_nOffMonth;
                w.m_nOnDay = r->m_nOnDay, w.m_nOffDay = r->m_nOffDay;
            } else {
                w.m_nOnWeekday = r->m_nOnWeekday, w.m_nOffWeekday = r->m_nOffWeekday;
                w.m_nOnHour = r->m_nOnHour, w.m_nOnMinute = r->m_nOnMinute;
                w.m_nOffHour = r->m_nOffHour, w.m_nOffMinute = r->m_nOffMinute;
            }
        } else if (IsHmiSourceType(p, BlockType::Comparator)) {
            m_host.PanelSourcedWrite(p, [&] {
                CAnalogCompare* g = static_cast<CAnalogCompare*>(p);
                if (source(g->m_nMode <= 2 ? 4 : 3, 4))
                    g->m_fRefValue = v * 0.01f;
                // The running reference takes the reference as set, sourced or not.
                g->m_fCurRef = g->m_fRefValue;
            });
        }
    }
}

} // namespace fbd
