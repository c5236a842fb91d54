// Editing a block on its boxed value page (menu page 2, offline): Left and Right over the digits of a row (and
// on to the identity from the last field), Select entering the field's edit (edit mode 4), Up and Down stepping
// it on the LCD (a mode digit redraws the mode's fields), OK storing the field into the block's table entry.
// Timers, comparators, HMI blocks, clock switches and data registers; the other kinds' fields are stepped and
// stored by their own pages later.
#include "lad/view/panel/LadPanel.h"

#include "lad/program/ImageOperands.h"

#include "common/panel/PanelText.h"

#include <algorithm>
#include <cstring>

namespace lad {

using namespace panel;

namespace {

// The mode-dependent bytes of a table entry brought to their values for a new mode.
void ResetBlockModeFields(BYTE* e, char kind, int mode) {
    switch (kind) {
        case 'T':
            e[2] = e[3] = 0, e[4] = 'L', e[5] = 'o';
            break;
        case 'G':
            e[2] = e[3] = 0, e[4] = 1, e[5] = 2, e[6] = e[7] = 0xF3;
            break;
        case 'R':
            if (mode <= 2) {
                e[2] = e[3] = 7;
                std::fill(e + 4, e + 8, BYTE{0});
            } else if (mode == 3) {
                std::fill(e + 2, e + 8, BYTE{1});
            } else {
                e[2] = 0, e[3] = 7;
                std::fill(e + 4, e + 8, BYTE{0});
            }
            break;
        default:
            break;
    }
}

} // namespace

void CLadPanel::ApplyBlockMode(char kind, int mode) {
    // The page of the new mode as the table will hold it after OK: painted from a copy of the entry with the
    // mode and its reset fields, then the entry is put back.
    const BlockId id = ValuePageBlock();
    BYTE* e = const_cast<BYTE*>(BlockEntry(id.first, id.kind, id.n));
    if (!e)
        return;
    BYTE saved[10];
    std::memcpy(saved, e, sizeof saved);
    e[1] = (BYTE)(16 * mode + (kind == 'G' || kind == 'R' ? 0 : (e[1] & 0x0F)));
    ResetBlockModeFields(e, kind, mode);
    const int cursor = m_nLcdCursor;
    PaintBlockValuePage(id.first, id.kind, id.n);
    std::memcpy(e, saved, sizeof saved);
    m_nLcdCursor = cursor;
}

void CLadPanel::ValueLeftRight(int d) {
    PutCursorGlyphBack();
    const int t = ValuePageTop();
    const int c = m_nLcdCursor - t;
    auto done = [&](int k) {
        m_nLcdCursor = t + k;
        TakeCursorGlyph();
    };
    if (m_nPanelEditMode == 5)
        return done(c); // the block choice moves in BlockLeftRight
    // From the identity back to the last stop of line 2.
    if (c == 45) {
        if (d > 0 || m_nPanelEditMode == 4)
            return done(c);
        for (int k = 43; k >= 36; --k)
            if (IsDigitGlyph(m_lcdCells[t + k]))
                return done(k);
        return done(c);
    }
    const int row = c / 16;
    for (int k = c + d; k / 16 == row && k >= 16 * row && k < 16 * row + 16; k += d) {
        const int col = k % 16;
        if (col == 3 || col == 12)
            break; // the box
        if (IsDigitGlyph(m_lcdCells[t + k]))
            return done(k);
    }
    // Right from the last field of line 2 to the identity (browsing only).
    if (d > 0 && row == 2 && m_nPanelEditMode == 3)
        return done(45);
    done(c);
}

void CLadPanel::StepValueField(bool bUp) {
    PutCursorGlyphBack();
    const int t = ValuePageTop();
    const int c = m_nLcdCursor - t;
    const BlockId id = ValuePageBlock();
    auto cell = [&](int k) -> int& { return m_lcdCells[t + k]; };
    auto stepDigit = [&](int k, int lo, int hi) { return StepCellDigit(t + k, lo, hi, bUp); };
    auto stepPair = [&](int k, int lo, int hi) { return StepCellPair(t + k, lo, hi, bUp); };
    switch (id.kind) {
        case 'T':
            if (id.first != ' ')
                break;
            if (c == 4) {
                const int mode = stepDigit(4, 0, 6);
                m_nEditField = 1;
                ApplyBlockMode('T', mode);
            } else if (c == 18) {
                stepDigit(18, 1, 4);
            } else if (c >= 36 && c <= 40) {
                if (IsDigitGlyph(cell(36)))
                    stepDigit(c, 0, 9);
                else if (c == 38 || c == 39)
                    StepRefNumber(t + c, bUp);
            }
            break;
        case 'G':
            if (c == 4) {
                const int mode = stepDigit(4, 0, m_program.m_bBasicModel ? 5 : 7);
                m_nEditField = 1;
                ApplyBlockMode('G', mode);
            } else if ((c >= 21 && c <= 25) || (c >= 37 && c <= 41) || (c >= 53 && c <= 57)) {
                const int first = 16 * (c / 16) + 5;
                if (IsDigitGlyph(cell(first)))
                    stepDigit(c, 0, 9);
                else if (c == first + 2 || c == first + 3)
                    StepRefNumber(t + c, bUp);
            }
            break;
        case 'H':
            if (c == 4) {
                cell(4) = cell(4) == kGlyphDigit0 + 1 ? kGlyphDigit0 + 2 : kGlyphDigit0 + 1;
                if (!bUp)
                    m_nEditField = 1;
            }
            break;
        case 'R': {
            if (id.first == 'D') {
                // The register's value: a sign cell and five digits (or an operand reference).
                if (c >= 37 && c <= 42)
                    StepSignedValue(t + 37, c - 37, bUp);
                break;
            }
            if (id.first != ' ')
                break;
            const int mode = GlyphToChar(cell(18)) - '0';
            if (c == 18) {
                const int m = stepDigit(18, 0, 4);
                m_nEditField = 1;
                ApplyBlockMode('R', m);
            } else if (mode == 3 && (c == 5 || c == 6 || c == 8 || c == 9)) {
                stepDigit(c, 0, 9);
            } else if (c == 6 || c == 9) {
                StepWeekdayCells(t + c, bUp);
            } else if (c == 38 || c == 54 || c == 41 || c == 57) {
                // Line 2 holds the start, line 3 the end: hh:mm, or in mode 3 the month and day of the date
                // whose year is on line 0.
                const int month = c < 48 ? 38 : 54;
                if (mode == 3) {
                    const int year = c < 48 ? 10 * CellDigit(t + 5) + CellDigit(t + 6)
                                            : 10 * CellDigit(t + 8) + CellDigit(t + 9);
                    StepDateField(t + month, t + month + 3, year, c == month, bUp);
                } else {
                    stepPair(c, 0, c == month ? 23 : 59);
                }
            }
            break;
        }
        default:
            break;
    }
    TakeCursorGlyph();
}

// A sign cell and five digits: the sign toggles (signed registers only), a digit steps within the register's
// range (0-65535, signed -32768 to 32767); Up past the range gives 0, Down below 0 the largest digit in range.
void CLadPanel::StepSignedValue(int field, int pos, bool bUp) {
    if (!IsDigitGlyph(m_lcdCells[field + 1])) {
        if (pos == 3 || pos == 4)
            StepRefNumber(field + pos, bUp);
        return;
    }
    const bool bSigned = m_bSignedDR != 0;
    if (pos == 0) {
        if (bSigned)
            m_lcdCells[field] = m_lcdCells[field] == kGlyphBlank ? 523 : kGlyphBlank;
        return;
    }
    const bool bNeg = m_lcdCells[field] != kGlyphBlank;
    int digits[5];
    for (int i = 0; i < 5; ++i)
        digits[i] = CellDigit(field + 1 + i);
    const int lo = bSigned ? -32768 : 0, hi = bSigned ? 32767 : 65535;
    auto value = [&] {
        int v = 0;
        for (int dd : digits)
            v = 10 * v + dd;
        return bNeg ? -v : v;
    };
    int& d = digits[pos - 1];
    if (bUp) {
        d = d == 9 ? 0 : d + 1;
        if (value() < lo || value() > hi)
            d = 0;
    } else {
        d = d == 0 ? 9 : d - 1;
        while (d > 0 && (value() < lo || value() > hi))
            --d;
    }
    m_lcdCells[field + pos] = kGlyphDigit0 + d;
}

// Select in a value page's field edit: the next source of the field (a constant comes back as zeros in the
// field's form).
void CLadPanel::CycleValueField() {
    PutCursorGlyphBack();
    const int t = ValuePageTop();
    const int c = m_nLcdCursor - t;
    const BlockId id = ValuePageBlock();
    if (id.kind == 'T' && id.first == ' ' && c >= 36 && c <= 40) {
        CycleRefKind(t + 36, 5);
        if (IsDigitGlyph(m_lcdCells[t + 36])) {
            const int base = m_lcdCells[t + 18] - kGlyphDigit0;
            if (base == 1)
                m_lcdCells[t + 38] = kGlyphPoint;
            else if (base == 2)
                m_lcdCells[t + 39] = kGlyphPoint;
            else
                m_lcdCells[t + 40] = kGlyphBlank;
            m_nLcdCursor = t + 36;
        }
    } else if (id.kind == 'G' && ((c >= 21 && c <= 25) || (c >= 37 && c <= 41) || (c >= 53 && c <= 57))) {
        const int first = t + 16 * (c / 16) + 5;
        CycleRefKind(first, 5);
        if (IsDigitGlyph(m_lcdCells[first]))
            m_lcdCells[first + 2] = kGlyphPoint;
    } else if (id.kind == 'R' && id.first == 'D' && c >= 37 && c <= 42) {
        m_lcdCells[t + 37] = kGlyphBlank;
        CycleRefKind(t + 38, 5);
    }
    TakeCursorGlyph();
}

void CLadPanel::CommitValueField() {
    PutCursorGlyphBack();
    const int t = ValuePageTop();
    const int c = m_nLcdCursor - t;
    const BlockId id = ValuePageBlock();
    BYTE* e = nullptr;
    if (id.first == 'D' && id.kind == 'R' && id.n >= 1 && id.n <= 240)
        e = m_program.m_tblDR + 1 + 10 * (id.n - 1);
    else
        e = const_cast<BYTE*>(BlockEntry(id.first, id.kind, id.n));
    auto packed = [&](int a, int b) { return (BYTE)PackedCells(t + a, t + b); };
    auto glyph = [&](int k) { return m_lcdCells[t + k]; };
    bool bStored = false;
    // An operand of three cells: the constant-low placeholder ("Low") or a letter and its number.
    auto operand = [&](int a, BYTE& letter, BYTE& number) {
        if (glyph(a + 2) == GlyphFromChar('w')) {
            letter = 'L', number = 'o';
        } else {
            letter = (BYTE)GlyphToChar(glyph(a));
            number = packed(a + 1, a + 2);
        }
        bStored = true;
    };
    if (e) {
        switch (id.kind) {
            case 'T': {
                if (id.first != ' ')
                    break;
                const int base = e[1] & 0x0F;
                if (c == 4 && m_nEditField) {
                    const int m = glyph(4) - kGlyphDigit0;
                    e[1] = (BYTE)(16 * m + base);
                    ResetBlockModeFields(e, 'T', m);
                    m_nEditField = 0;
                    bStored = true;
                } else if (c == 18) {
                    e[1] = (BYTE)((e[1] & 0xF0) + glyph(18) - kGlyphDigit0);
                    bStored = true;
                } else if (c >= 36 && c <= 40) {
                    if (IsDigitGlyph(glyph(36))) {
                        e[2] = packed(36, 37);
                        e[3] = base == 1 ? packed(39, 40) : base == 2 ? packed(38, 40) : packed(38, 39);
                        e[6] = 0;
                        bStored = true;
                    } else {
                        // The number byte of a two-letter reference is byte 6; 0 for the others.
                        e[6] = 0;
                        bStored = StoreRefCode(t + 36, e, 2, &e[6], false);
                    }
                } else if (c >= 48 && c <= 50) {
                    operand(48, e[4], e[5]);
                }
                break;
            }
            case 'G': {
                auto comparatorValue = [&](int a, BYTE& intByte, BYTE& fracByte) {
                    bStored = StoreComparatorValue(t + a, intByte, fracByte);
                };
                if (c == 4 && m_nEditField) {
                    const int m = glyph(4) - kGlyphDigit0;
                    e[1] = (BYTE)(16 * m);
                    ResetBlockModeFields(e, 'G', m);
                    m_nEditField = 0;
                    bStored = true;
                } else if (c >= 21 && c <= 25) {
                    comparatorValue(21, e[6], e[4]);
                } else if (c >= 37 && c <= 41) {
                    comparatorValue(37, e[7], e[5]);
                } else if (c >= 53 && c <= 57) {
                    if (IsDigitGlyph(glyph(53))) {
                        e[2] = packed(53, 54), e[3] = packed(56, 57);
                        bStored = true;
                    } else {
                        bStored = StoreRefCode(t + 53, e, 2, &e[8], true);
                    }
                }
                break;
            }
            case 'H':
                if (c == 4) {
                    e[1] = glyph(4) == kGlyphDigit0 + 1 ? 0x10 : 0x20;
                    bStored = true;
                }
                break;
            case 'R': {
                if (id.first == 'D') {
                    if (c >= 37 && c <= 42)
                        bStored = StoreSignedValue(t + 37, e + 1);
                    break;
                }
                const int mode = GlyphToChar(glyph(18)) - '0';
                auto weekday = [&](int a) {
                    const int w = ReadWeekdayGlyphs(t + a, t + a + 1);
                    return (BYTE)(w == 0 ? 7 : w);
                };
                if (c == 18 && m_nEditField) {
                    e[1] = (BYTE)(16 * mode);
                    ResetBlockModeFields(e, 'R', mode);
                    m_nEditField = 0;
                    bStored = true;
                } else if (c >= 5 && c <= 9) {
                    if (mode == 3) {
                        e[2] = packed(5, 6), e[3] = packed(8, 9);
                        bStored = true;
                    } else if (c == 6) {
                        e[2] = weekday(5);
                        bStored = true;
                    } else if (c == 9) {
                        e[3] = weekday(8);
                        bStored = true;
                    }
                } else if (c == 38 || c == 41) {
                    e[4] = packed(37, 38), e[5] = packed(40, 41);
                    bStored = true;
                } else if (c == 54 || c == 57) {
                    if (mode == 4) {
                        e[7] = packed(56, 57);
                    } else {
                        e[6] = packed(53, 54), e[7] = packed(56, 57);
                    }
                    bStored = true;
                }
                break;
            }
            default:
                break;
        }
    }
    if (bStored)
        m_host.SetModifiedFlag();
    m_nPanelEditMode = 3;
    const int cursor = m_nLcdCursor;
    PaintBlockValuePage(id.first, id.kind, id.n);
    m_nLcdCursor = cursor;
    TakeCursorGlyph();
}

// A sign cell and five digits into three bytes: a number (kind 1 when negative) or, when the last digit cell
// is blank, the reference its four characters name.
bool CLadPanel::StoreSignedValue(int field, BYTE* b) {
    if (m_lcdCells[field + 5] == kGlyphBlank) {
        char text[5] = {};
        for (int i = 0; i < 4; ++i)
            text[i] = GlyphToChar(m_lcdCells[field + 1 + i]);
        const int x = EncodeOperandCodeHigh(text);
        if (x < 0)
            return false;
        b[0] = (BYTE)(x / 256), b[1] = (BYTE)(x % 256), b[2] = 0;
        return true;
    }
    b[0] = (BYTE)(CellDigit(field + 1) + (m_lcdCells[field] == 523 ? 16 : 0));
    b[1] = (BYTE)PackedCells(field + 2, field + 3);
    b[2] = (BYTE)PackedCells(field + 4, field + 5);
    return true;
}

} // namespace lad
