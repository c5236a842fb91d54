// Editing a block on its boxed value page (menu page 2, offline): Left and Right over the digits of a row (and
// on to the identity from the last field), Select entering the field's edit (edit mode 4), Up and Down stepping
// it on the LCD (a mode digit redraws the mode's fields), OK storing the field into the block's table entry.
// Timers, comparators, HMI blocks, clock switches and data registers; the other kinds' fields are stepped and
// stored by their own pages later.
#include "lad/view/panel/LadPanel.h"
#include "lad/view/panel/LadPanelEntries.h"
#include "lad/view/panel/LadPanelWords.h"

#include "lad/program/ImageOperands.h"

#include "common/HexDigits.h"
#include "common/panel/PanelText.h"

#include <algorithm>
#include <initializer_list>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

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
        case 'C':
            e[2] = e[3] = e[8] = e[9] = 0;
            if (mode == 7)
                e[4] = e[5] = 0x20, e[6] = 'L', e[7] = 'o';
            else if (mode == 8)
                e[4] = e[5] = e[6] = e[7] = 0;
            else
                e[4] = 'L', e[5] = 'o', e[6] = 'L', e[7] = 'o';
            break;
        case 'L':
            e[1] = (BYTE)((e[1] & 0xF0) | (mode & 0x0F));
            break;
        case 'A':
            // The analog ramp: its values cleared, its inputs back to the constant low.
            e[1] = (BYTE)(16 * mode);
            std::fill(e + 2, e + 20, BYTE{0});
            if (mode == 1)
                std::fill(e + 20, e + 23, BYTE{0});
            e[23] = 'L', e[24] = 'o', e[25] = 'L', e[26] = 'o';
            break;
        case 'P':
            // The eight steps back to their defaults, the output Q01.
            e[1] = mode == 1 ? 0x11 : 0x20;
            for (int g = 0; g < 8; ++g) {
                BYTE* step = e + 2 + 6 * g;
                std::fill(step, step + 6, BYTE{0});
                step[2] = 1;
            }
            e[56] = 1;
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
    const std::span<const BYTE> entry = PanelBlockEntry(m_program, id.first, id.kind, id.n);
    if (entry.empty())
        return;
    BYTE* e = const_cast<BYTE*>(entry.data());
    const std::vector<BYTE> saved(entry.begin(), entry.end());
    if (kind == 'L')
        e[1] = (BYTE)((e[1] & 0xF0) | mode); // the link's mode is its low nibble
    else if (kind == 'A')
        e[1] = (BYTE)(16 * mode);
    else
        e[1] = (BYTE)(16 * mode + (kind == 'G' || kind == 'R' ? 0 : (kind == 'C' && mode >= 7) ? 1 : (e[1] & 0x0F)));
    ResetBlockModeFields(e, kind, mode);
    const int cursor = m_nLcdCursor;
    const bool bSecondPart = kind == 'A' && m_lcdCells[ValuePageTop() + 63] == kGlyphDigit0 + 2;
    PaintBlockValuePage(id.first, id.kind, id.n);
    // The ramp's second part stays on show, laid out for the new mode.
    if (bSecondPart)
        FormatLcdValue(24);
    std::copy(saved.begin(), saved.end(), e);
    m_nLcdCursor = cursor;
}

// An operand's letter: a letter followed by its two hex digits, or the "Low" placeholder.
bool CLadPanel::IsOperandLetter(int k) const {
    const char a = GlyphToChar(m_lcdCells[k]);
    if (!((a >= 'A' && a <= 'Z') || (a >= 'a' && a <= 'z')))
        return false;
    if (GlyphToChar(m_lcdCells[k + 1]) == 'o')
        return a == 'L';
    return HexDigitValue(GlyphToChar(m_lcdCells[k + 1])) >= 0 && HexDigitValue(GlyphToChar(m_lcdCells[k + 2])) >= 0;
}

// Left (-1) and Right (+1) on the value pages whose stops sit at fixed cells: the clock switch (weekdays on
// line 0, the two times' hours and minutes on lines 2 and 3, by the block's stored mode), the HMI block (its
// mode and the identity), the data link (the count and the register) and the shift register (the input's
// letter and number, the register's letter and start). The identity (45) is reached only on the value pages'
// menu; in a field's edit the cursor does not leave the field.
int CLadPanel::FixedValueMove(const BlockId& id, int c, int d) const {
    const bool bMenu2 = m_nPanelMenu == 2, bEdit = m_nPanelEditMode == 4;
    struct Move {
        int from, to;
    };
    auto find = [&](std::initializer_list<Move> moves) {
        for (const Move& m : moves)
            if (m.from == c)
                return m.to;
        return c;
    };
    switch (id.kind) {
        case 'R': {
            const BYTE* e = BlockEntry(' ', 'R', id.n);
            const int mode = e ? e[1] >> 4 : 0;
            if (mode < 1 || mode > 4)
                return c;
            if (bMenu2 && d < 0 && c == 45)
                return 41;
            if (bMenu2 && d > 0 && c == 41 && !bEdit)
                return 45;
            if (mode == 3)
                return d < 0 ? find({{6, 5}, {8, 6}, {9, 8}, {41, 38}, {45, 43}, {57, 54}})
                             : find({{5, 6}, {6, 8}, {8, 9}, {38, 41}, {54, 57}});
            if (d < 0)
                return mode == 4 ? find({{8, 5}, {41, 38}, {45, 43}}) : find({{8, 5}, {41, 38}, {45, 43}, {57, 54}});
            return find({{5, 8}, {6, 9}, {38, 41}, {54, 57}});
        }
        case 'H':
            if (bMenu2 && !bEdit)
                return d < 0 ? find({{45, 4}}) : find({{4, 45}});
            return c;
        case 'L':
            if (d < 0)
                return bEdit && c == 20 ? c : find({{20, 18}, {21, 20}, {22, 21}});
            return bEdit && c == 18 ? c : find({{18, 20}, {20, 21}, {21, 22}});
        case 'S':
            if (d < 0) {
                if (bMenu2 && c == 45)
                    return 38;
                return bEdit && c == 36 ? c : find({{33, 32}, {34, 33}, {36, 34}, {37, 36}, {38, 37}});
            }
            if (bMenu2 && !bEdit && c == 38)
                return 45;
            return bEdit && c == 34 ? c : find({{32, 33}, {33, 34}, {34, 36}, {36, 37}, {37, 38}});
        default:
            return c;
    }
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
    const BlockId id = ValuePageBlock();
    if (id.first == ' ' && (id.kind == 'R' || id.kind == 'H' || id.kind == 'L' || id.kind == 'S'))
        return done(FixedValueMove(id, c, d));
    const bool bTwoLetter = (id.first == 'A' && id.kind == 'S') || (id.first == 'M' && id.kind == 'D') ||
                            (id.first == 'M' && id.kind == 'X') || (id.first == 'P' && id.kind == 'I') ||
                            (id.first == 'A' && id.kind == 'R');
    // PWM with steps: its output's digit (cell 31) sits beside the first input and the step's first value.
    const bool bPwmSteps = id.first == ' ' && id.kind == 'P' && m_lcdCells[t + 4] == kGlyphDigit0 + 1;
    // A timer's Left from cell 42 goes to the preset's third stop (cell 39), over its last digit.
    if (id.first == ' ' && id.kind == 'T' && c == 42 && d < 0)
        return done(39);
    // The timer's second input (line 3) is walked by Right only: Left has no move there; Up and Down leave it.
    if (id.first == ' ' && id.kind == 'T' && c >= 48 && c <= 50 && d < 0)
        return done(c);
    // From the identity back to the last stop of line 2; on the PWM page without steps Left from the identity
    // passes over the value's last digit (cell 41) to cell 40.
    if (c == 45) {
        if (d > 0 || m_nPanelEditMode == 4)
            return done(c);
        const bool bPwmPlain = id.first == ' ' && id.kind == 'P' && !bPwmSteps;
        for (int k = bPwmPlain ? 40 : 43; k >= 36; --k)
            if (IsDigitGlyph(m_lcdCells[t + k]))
                return done(k);
        return done(c);
    }
    const bool bBrowse = m_nPanelEditMode == 3;
    // While a field is edited the cursor stays inside it: a move to a neighbouring cell, or over a point,
    // only (a move across a gap would leave the edit open on another field, whose cells OK would read).
    auto within = [&](int k) {
        const int span = k > c ? k - c : c - k;
        if (bBrowse || span == 1 || (span == 2 && m_lcdCells[t + (c + k) / 2] == kGlyphPoint))
            return done(k);
        return done(c);
    };
    // The mode digit (cell 2) of the ramp, PI and MX while browsing: Right goes to the first stop of the line
    // beside it, and Left from that stop comes back to the mode. That line is line 0 on MX and on the second
    // part of a mode 1 ramp (its first digit, or a reference's number's first digit), line 1 on PI (its sign
    // cell before a number, or its reference's number); the ramp's other parts go on to the first input's
    // number (17).
    const bool bRamp = id.first == 'A' && id.kind == 'R';
    const bool bRampSecond = bRamp && m_lcdCells[t + 63] == kGlyphDigit0 + 2;
    const bool bPidOrMux = (id.first == 'P' && id.kind == 'I') || (id.first == 'M' && id.kind == 'X');
    if ((bRamp || bPidOrMux) && m_nPanelEditMode == 3) {
        const int line = id.kind == 'I' ? 16 : 0;
        int first = -1;
        if (id.kind == 'I' && IsDigitGlyph(m_lcdCells[t + line + 5]))
            first = line + 4;
        for (int k = line + 5; first < 0 && k <= line + 10 && (!bRamp || bRampSecond); ++k)
            if (IsDigitGlyph(m_lcdCells[t + k]))
                first = k;
        if (c == 2 && d > 0 && (first >= 0 || bRamp))
            return done(first >= 0 ? first : 17);
        if ((c == first || (bRampSecond && c == 5)) && d < 0)
            return done(2);
    }
    const bool bOutputField = (id.first == 'A' && (id.kind == 'S' || id.kind == 'R')) ||
                              (id.first == 'M' && id.kind == 'D') || (id.first == 'P' && id.kind == 'I');
    const bool bAsMd = (id.first == 'A' && id.kind == 'S') || (id.first == 'M' && id.kind == 'D');
    if (bPwmSteps && c == 31 && d < 0)
        return within(18);
    // PWM without steps: Left from the first digit of a reference's number on lines 2 and 3 (" V05": the
    // letters before it) goes to the cell beside the box (34, 50), while browsing only; Right has no move
    // from there (Down leads on to the value).
    const bool bPwmPlain = id.first == ' ' && id.kind == 'P' && !bPwmSteps;
    if (bPwmPlain && bBrowse && d < 0 && (c == 39 || c == 55) && !IsDigitGlyph(m_lcdCells[t + c - 1]) &&
        IsDigitGlyph(m_lcdCells[t + c]))
        return done(c - 5);
    if (bPwmPlain && d > 0 && (c == 34 || c == 50))
        return done(c);
    if (bOutputField && c == 29 && d < 0)
        return within(28); // onto the output's letter
    const int row = c / 16;
    // The moves across column 3: PWM with steps between its inputs and the values, a mode 8 counter between
    // its edge digit and its gate time, the multiplexer and the ramp between the input of lines 1 and 2 and
    // the value beside it (over the letters of a reference there), on both parts of the ramp (its inputs stay
    // beside the box while the second part's values are shown).
    const bool bCounter8 = id.first == ' ' && id.kind == 'C' && m_lcdCells[t + 4] == kGlyphDigit0 + 8;
    const bool bMux = id.first == 'M' && id.kind == 'X';
    const bool bInputBeside = (bMux || bRamp) && (row == 1 || row == 2);
    const bool bCrossColumn3 = bPwmSteps || (bCounter8 && row == 1) || bInputBeside;
    // The sign cell of lines 1 and 2 on the multiplexer and on the ramp's second part is reached in its value's
    // edit and kept by OK: browsing, Left has no move from it (the jump across the box to the input is the
    // value's first digit's; only the ramp's first part crosses from its sign cell).
    if (bBrowse && d < 0 && (bMux || bRampSecond) && (row == 1 || row == 2) && c % 16 == 4)
        return done(c);
    bool bCrossed = false;
    for (int k = c + d; k / 16 == row && k >= 16 * row && k < 16 * row + 16; k += d) {
        const int col = k % 16;
        if ((col == 3 && !bCrossColumn3) || col == 12)
            break; // the box
        bCrossed = bCrossed || col == 3;
        // Left from the ramp's line 2 into the input beside it lands on the input number's first digit.
        if (bRamp && !bRampSecond && row == 2 && d < 0 && col == 2 && IsDigitGlyph(m_lcdCells[t + k - 1]))
            return within(k - 1);
        if (IsDigitGlyph(m_lcdCells[t + k]) || (col == 0 && IsOperandLetter(t + k)))
            return within(k);
        // A data register's sign cell (37) before its five digits, where the registers are signed.
        if (id.first == 'D' && id.kind == 'R' && k == 37 && SignedDR() && IsDigitGlyph(m_lcdCells[t + 38]))
            return within(k);
        // The sign cell before a two-letter block's five digits. The ramp's: on its first part always, on its
        // second part where the value may be negative, and in a value's edit on the second part of mode 1.
        // Right from the input beside it goes on to the value's first digit; the multiplexer's signs of lines
        // 0-2 are reached only from inside their field's edit (browsing, Left passes over them to the input
        // or stays), line 3's while browsing too.
        RampField f;
        const bool bRampSign =
            !bRamp || !bRampSecond ||
            (RampValueField(t, row, f) && (f.lo < 0 || (!bBrowse && m_lcdCells[t + 2] == kGlyphDigit0 + 1)));
        const bool bSignStop = !(bCrossed && d > 0) && !(bMux && bBrowse && d < 0 && row != 3);
        if (col == 4 && (row >= 1 || id.kind == 'X' || bRampSecond) && bTwoLetter && bRampSign && bSignStop &&
            IsDigitGlyph(m_lcdCells[t + k + 1]))
            return within(k);
    }
    if (d > 0 && bBrowse) {
        // Right from the last stop of line 1 to the output field (AS, MD, PI, AR) or the PWM output's digit
        // (from line 2 too, on the first menu: the second goes to the identity).
        if (row == 1 && c < 28 && bOutputField)
            return done(28);
        if (bPwmSteps && (row == 1 || (row == 2 && m_nPanelMenu != 2)))
            return done(31);
        // Right from the last field of line 2, and of line 3 on AS and MD's value pages, to the identity. On
        // the program page only a timer's preset in digits (from its last cell), a counter's reference on line
        // 2 (from its number's last digit, 40) and a PID go on to it (the block there is the coil's, not
        // chosen).
        const bool bCounterRef = id.first == ' ' && id.kind == 'C' && c == 40 && !IsDigitGlyph(m_lcdCells[t + 37]);
        const bool bToIdentity = m_nPanelMenu == 2 || (id.first == ' ' && id.kind == 'T' && c == 40) || bCounterRef ||
                                 (id.first == 'P' && id.kind == 'I');
        if ((row == 2 && bToIdentity) || (row == 3 && bAsMd && m_nPanelMenu == 2))
            return done(45);
    }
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
                // The preset shows the new time base's form at once (its point, or none), with its unit.
                const int base = stepDigit(18, 1, 4);
                const std::span<const BYTE> entry = PanelKindEntry(std::as_const(m_program), kKindT, id.n);
                if (entry.size() >= 10) {
                    BYTE e[10];
                    std::copy_n(entry.data(), 10, e);
                    e[1] = static_cast<BYTE>((e[1] & 0xF0) | base);
                    PutTimerPreset(t + 36, e);
                    PutText(t + 41, TimeUnit(base));
                }
            } else if (c >= 36 && c <= 40) {
                if (IsDigitGlyph(cell(36)))
                    stepDigit(c, 0, 9);
                else if (c == 38 || c == 39)
                    StepOperandDigit(bUp);
            } else if (c == 48 && IsOperandLetter(t + 48)) {
                // The second input of line 3: its letter, or its number (not the "Low" placeholder's).
                TakeCursorGlyph();
                CycleOperandLetter(bUp);
                return;
            } else if ((c == 49 || c == 50) && cell(50) != 366 && GlyphToChar(cell(48)) != 'L') {
                TakeCursorGlyph();
                StepOperandDigit(bUp);
                return;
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
                    StepOperandDigit(bUp);
            }
            break;
        case 'C': {
            if (id.first != ' ')
                break;
            const int mode = CellDigit(t + 4);
            const int row = c / 16, col = c % 16;
            if (c == 4) {
                const int m = stepDigit(4, 0, 8);
                m_nEditField = 1;
                ApplyBlockMode('C', m);
            } else if (c == 18 && mode >= 7) {
                cell(18) = cell(18) == kGlyphDigit0 + 1 ? kGlyphDigit0 + 2 : kGlyphDigit0 + 1;
            } else if ((row == 1 && mode < 7) || (row == 3 && mode != 8 && col <= 2)) {
                // An input operand: its letter, or its number (not behind the "Low" placeholder).
                const bool bLow = GlyphToChar(cell(16 * row)) == 'L';
                TakeCursorGlyph();
                if (col == 0)
                    CycleOperandLetter(bUp);
                else if ((col == 1 || col == 2) && !bLow)
                    StepOperandDigit(bUp);
                return;
            } else if (col >= 5 && col <= 10) {
                // A value: its digits, or the number of the reference it names.
                if (IsDigitGlyph(cell(16 * row + 5))) {
                    if (IsDigitGlyph(cell(c)))
                        stepDigit(c, 0, 9);
                } else if (col == 7 || col == 8) {
                    TakeCursorGlyph();
                    StepOperandDigit(bUp);
                    return;
                }
            }
            break;
        }
        case 'L':
            if (id.first == ' ')
                StepLinkField(t, c, bUp);
            break;
        case 'P': {
            if (id.first != ' ')
                break;
            const int row = c / 16, col = c % 16;
            const bool bSteps = CellDigit(t + 4) == 1;
            if (c == 4 && !m_program.m_bBasicModel) {
                const int m = stepDigit(4, 1, 2);
                m_nEditField = 1;
                ApplyBlockMode('P', m);
            } else if (c == 31) {
                cell(31) = cell(31) == kGlyphDigit0 + 1 ? kGlyphDigit0 + 2 : kGlyphDigit0 + 1;
            } else if (c == 11 && bSteps) {
                // The step shown: its two values from the table.
                const int k = stepDigit(11, 1, 8);
                BYTE* e = const_cast<BYTE*>(BlockEntry(' ', 'P', id.n));
                if (e) {
                    const BYTE saved = e[1];
                    e[1] = (BYTE)((e[1] & 0xF0) | k);
                    const int cursor = m_nLcdCursor;
                    PaintBlockValuePage(' ', 'P', id.n);
                    e[1] = saved;
                    m_nLcdCursor = cursor;
                }
            } else if (row >= 1 && col <= 2 && bSteps) {
                const bool bLow = GlyphToChar(cell(16 * row)) == 'L';
                TakeCursorGlyph();
                if (col == 0 && (bUp || !bLow))
                    CycleOperandLetter(bUp);
                else if (col >= 1 && !bLow)
                    StepOperandDigit(bUp);
                return;
            } else if ((row == 2 || row == 3) && col >= 5 && col <= 9) {
                if (cell(16 * row + 9) == kGlyphBlank) {
                    if (col == 7 || col == 8) {
                        TakeCursorGlyph();
                        StepOperandDigit(bUp);
                        return;
                    }
                } else {
                    StepDigitWithin(t + 16 * row + 5, col - 5, 32767, bUp);
                }
            }
            break;
        }
        case 'S':
        case 'D':
        case 'U': {
            const int row = c / 16, col = c % 16;
            if (id.first == ' ' && id.kind == 'S') {
                StepShiftField(t, c, bUp);
                return;
            }
            if ((id.first == 'A' && id.kind == 'S') || (id.first == 'M' && id.kind == 'D')) {
                if (row >= 1 && col == 4) {
                    cell(c) = cell(c) == kGlyphBlank ? 523 : kGlyphBlank;
                } else if (row >= 1 && col >= 5 && col <= 9 && IsDigitGlyph(cell(16 * row + 9))) {
                    StepDigitWithin(t + 16 * row + 5, col - 5, 32767, bUp);
                } else if ((row >= 1 && (col == 7 || col == 8)) || c == 29 || c == 30) {
                    TakeCursorGlyph();
                    StepOperandDigit(bUp);
                    return;
                }
            } else if (id.first == 'M' && id.kind == 'U') {
                if (c == 4) {
                    stepDigit(4, 1, 5);
                    m_nEditField = 1;
                } else if (c == 23) {
                    stepDigit(23, 0, 7);
                    m_nEditField = 1;
                } else if (c == 24 || (c >= 37 && c <= 40 && GlyphToChar(cell(37)) != 'D')) {
                    const int v = CellDigit(t + c);
                    cell(c) = GlyphFromHexDigit(bUp ? (v + 1) % 16 : (v + 15) % 16);
                } else if (c == 39 || c == 40 || c == 55 || c == 56) {
                    TakeCursorGlyph();
                    StepOperandDigit(bUp);
                    return;
                }
            }
            break;
        }
        case 'X':
        case 'I': {
            if (!((id.first == 'M' && id.kind == 'X') || (id.first == 'P' && id.kind == 'I')))
                break;
            const int row = c / 16, col = c % 16;
            int cells[6];
            if (c == 2) {
                // The mode, 0-3; the page keeps its fields.
                stepDigit(2, 0, 3);
                break;
            }
            if (id.kind == 'X' && (row == 1 || row == 2) && col <= 2) {
                // An input operand: its letter, or its number.
                TakeCursorGlyph();
                if (col == 0)
                    CycleOperandLetter(bUp);
                else if (cell(16 * row + 2) != 366)
                    StepOperandDigit(bUp);
                return;
            }
            if (id.kind == 'I' && (c == 29 || c == 30)) {
                TakeCursorGlyph();
                StepOperandDigit(bUp);
                return;
            }
            if (TwoLetterValueCells(t, id.kind, row, cells)) {
                if (m_lcdCells[cells[5]] == kGlyphBlank) {
                    if (col == 7 || col == 8) {
                        TakeCursorGlyph();
                        StepOperandDigit(bUp);
                        return;
                    }
                } else {
                    const int* at = std::find(cells, cells + 6, t + c);
                    const bool bSigned = id.kind == 'X' || (m_lcdCells[t + 63] != kGlyphDigit0 + 2 && row <= 2);
                    if (at != cells + 6)
                        StepSixCells(cells, (int)(at - cells), bUp, bSigned);
                }
            }
            break;
        }
        case 'H':
            if (c == 4) {
                cell(4) = cell(4) == kGlyphDigit0 + 1 ? kGlyphDigit0 + 2 : kGlyphDigit0 + 1;
                if (!bUp)
                    m_nEditField = 1;
            }
            break;
        case 'R': {
            if (id.first == 'A') {
                // The analog ramp: its mode (1 or 2, either key switching it), two inputs, the output and the
                // values of the part on show, each where and as its painter draws it.
                const int row = c / 16, col = c % 16;
                RampField f;
                if (c == 2) {
                    const int m = CellDigit(t + 2) == 1 ? 2 : 1;
                    cell(2) = kGlyphDigit0 + m;
                    m_nEditField = 1;
                    ApplyBlockMode('A', m);
                } else if ((row == 1 || row == 2) && col <= 2) {
                    TakeCursorGlyph();
                    if (col == 0)
                        CycleOperandLetter(bUp);
                    else if (cell(16 * row + 2) != 366 && GlyphToChar(cell(16 * row)) != 'L')
                        StepOperandDigit(bUp);
                    return;
                } else if (c == 29 || c == 30) {
                    TakeCursorGlyph();
                    StepOperandDigit(bUp);
                    return;
                } else if (col >= 4 && col <= 10 && RampValueField(t, row, f)) {
                    if (m_lcdCells[f.digits[f.nDigits - 1]] == kGlyphBlank) {
                        // A reference: its number's digits.
                        if (col == 7 || col == 8) {
                            TakeCursorGlyph();
                            StepOperandDigit(bUp);
                            return;
                        }
                    } else if (t + c == f.sign) {
                        StepRampField(f, 0, bUp);
                    } else {
                        const int* at = std::find(f.digits, f.digits + f.nDigits, t + c);
                        if (at != f.digits + f.nDigits)
                            StepRampField(f, (int)(at - f.digits) + 1, bUp);
                    }
                }
                break;
            }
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
            StepOperandDigit(bUp);
        return;
    }
    const int cells[6] = {field, field + 1, field + 2, field + 3, field + 4, field + 5};
    StepSixCells(cells, pos, bUp, SignedDR());
}

// The six cells of a value (a sign and five digits, a point between them left out of the list): the sign
// toggles when the range has negative values, a digit steps within the range (signed -32768 to 32767, else 0
// to 65535); Up past the range gives 0, Down below 0 the largest digit that keeps the value in range.
void CLadPanel::StepSixCells(const int cells[6], int pos, bool bUp, bool bSigned) {
    RampField f;
    f.sign = cells[0];
    std::copy(cells + 1, cells + 6, f.digits);
    f.lo = bSigned ? -32768 : 0;
    f.hi = bSigned ? 32767 : 65535;
    StepRampField(f, pos, bUp);
}

// A sign cell and its digits (four or five) stepped within [lo, hi]: the sign toggles where the range has
// negative values; a digit Up past the range gives 0, Down below 0 the largest digit that keeps the value in
// range (never below 0: a range that starts above 0 takes 0 when no digit fits).
void CLadPanel::StepRampField(const RampField& f, int pos, bool bUp) {
    if (pos == 0) {
        if (f.lo < 0)
            m_lcdCells[f.sign] = m_lcdCells[f.sign] == kGlyphBlank ? 523 : kGlyphBlank;
        return;
    }
    if (pos > f.nDigits)
        return;
    const bool bNeg = m_lcdCells[f.sign] == kGlyphSignMinus || m_lcdCells[f.sign] == kGlyphMinus;
    int digits[5] = {};
    for (int i = 0; i < f.nDigits; ++i)
        digits[i] = CellDigit(f.digits[i]);
    auto value = [&] {
        int v = 0;
        for (int i = 0; i < f.nDigits; ++i)
            v = 10 * v + digits[i];
        return bNeg ? -v : v;
    };
    int& d = digits[pos - 1];
    if (bUp) {
        d = d == 9 ? 0 : d + 1;
        if (value() < f.lo || value() > f.hi)
            d = 0;
    } else {
        d = d == 0 ? 9 : d - 1;
        while (d > 0 && (value() < f.lo || value() > f.hi))
            --d;
    }
    m_lcdCells[f.digits[pos - 1]] = kGlyphDigit0 + d;
}

// A ramp value field into its three bytes: five digits as a value field (16 added to the first byte when
// negative); four digits (the gain, the point after two) as 0 and two packed pairs; a field whose last digit
// cell is blank as the reference its four characters after the sign cell name (nothing when they name none).
bool CLadPanel::StoreRampField(const RampField& f, BYTE* b) {
    if (f.nDigits == 5) {
        const int cells[6] = {f.sign, f.digits[0], f.digits[1], f.digits[2], f.digits[3], f.digits[4]};
        return StoreSixCells(cells, b);
    }
    if (m_lcdCells[f.digits[f.nDigits - 1]] == kGlyphBlank) {
        char text[5] = {};
        for (int i = 0; i < 4; ++i)
            text[i] = GlyphToChar(m_lcdCells[f.sign + 1 + i]);
        const int x = EncodeOperandCodeHigh(text);
        if (x < 0)
            return false;
        b[0] = (BYTE)(x / 256), b[1] = (BYTE)(x % 256), b[2] = 0;
        return true;
    }
    b[0] = 0;
    b[1] = (BYTE)PackedCells(f.digits[0], f.digits[1]);
    b[2] = (BYTE)PackedCells(f.digits[2], f.digits[3]);
    return true;
}

namespace {

// The registers a data link or the shift register may name, by letter (the link's counts as its own table
// gives them).
int LinkRegisterCount(char letter, bool bBasic) {
    switch (letter) {
        case 'I':
        case 'X':
        case 'Y':
            return 13;
        case 'M':
        case 'N':
            return bBasic ? 16 : 64;
        case 'Q':
            return 9;
        default:
            return 0;
    }
}

} // namespace

// A data link's value page: the mode (1.0 4), the word count (1.2), the register letter (1.4), the start
// (1.5-1.6; the end 1.8-1.9 follows), the remote start (3.5-3.6; the remote end 3.8-3.9 follows).
void CLadPanel::StepLinkField(int t, int c, bool bUp) {
    auto cell = [&](int k) -> int& { return m_lcdCells[t + k]; };
    const bool bBasic = m_program.m_bBasicModel != 0;
    const char letter = GlyphToChar(cell(20));
    const int regs = LinkRegisterCount(letter, bBasic);
    int count = CellDigit(t + 18);
    int start = 16 * CellDigit(t + 21) + CellDigit(t + 22);
    int remote = 10 * CellDigit(t + 53) + CellDigit(t + 54);
    auto putHex = [&](int k, int v) {
        cell(k) = GlyphFromHexDigit((v >> 4) & 15);
        cell(k + 1) = GlyphFromHexDigit(v & 15);
    };
    auto putDec = [&](int k, int v) {
        cell(k) = kGlyphDigit0 + (v / 10) % 10;
        cell(k + 1) = kGlyphDigit0 + v % 10;
    };
    auto ends = [&] {
        putHex(21, start);
        putHex(24, start + count - 1);
        putDec(56, remote + count - 1);
    };
    if (c == 4) {
        const int m = StepCellDigit(t + 4, 1, 2, bUp);
        m_nEditField = 1;
        ApplyBlockMode('L', m);
        return;
    }
    if (c == 20) {
        const char* cycle = bBasic ? "IMYQX" : "INMYQX";
        const int len = (int)std::strlen(cycle);
        const char* at = std::strchr(cycle, letter);
        const int i = at ? (int)(at - cycle) : 0;
        const char next = cycle[(i + (bUp ? 1 : len - 1)) % len];
        cell(20) = GlyphFromChar(next);
        // The new letter's registers start at 01, so the start and the end stay within them (a start of M11
        // kept its high digit under Y, whose twelve outputs end at Y0C).
        cell(21) = kGlyphDigit0, cell(22) = kGlyphDigit0 + 1;
        cell(24) = kGlyphDigit0, cell(25) = cell(18);
        return;
    }
    if (regs == 0)
        return;
    if (c == 18) {
        const int top = std::max(1, std::min(8, regs - (start & 15)));
        count = bUp ? (count + 1 > top ? 1 : count + 1) : (count - 1 < 1 ? top : count - 1);
        cell(18) = kGlyphDigit0 + count;
        ends();
        return;
    }
    const int lim = std::max(1, regs - count);
    const bool bGroups = letter == 'M' || letter == 'N';
    if (c == 21 && bGroups) {
        if (bUp)
            start = start + 16 > lim ? 1 : start + 16;
        else if (start - 16 >= 1)
            start -= 16;
        else
            start = bBasic ? start : std::min((start & 15) + 48, lim);
    } else if (c == 22) {
        if (bGroups) {
            const int h = start & 0xF0, l = start & 15;
            int nl = bUp ? (l == 15 ? 0 : l + 1) : (l == 0 ? 15 : l - 1);
            if (h == 0 && nl == 0)
                nl = bUp ? 1 : 15;
            start = std::min(h + nl, lim);
        } else {
            start = bUp ? (start + 1 > lim ? 1 : start + 1) : (start - 1 < 1 ? lim : start - 1);
        }
    } else if ((c == 53 || c == 54) && CellDigit(t + 4) == 2) {
        // Only mode 2 has a remote start; a mode-1 link's byte 4 is the word its station number gives.
        remote = bUp ? (remote + 8 > 57 ? 1 : remote + 8) : (remote - 8 < 0 ? 57 : remote - 8);
        putDec(53, remote);
    } else {
        return;
    }
    ends();
}

// The shift register's value page: the bit count (1.2), the input operand (2.0-2.2), the register letter
// (2.4) and its start (2.5-2.6); the end (2.8-2.10) follows.
void CLadPanel::StepShiftField(int t, int c, bool bUp) {
    auto cell = [&](int k) -> int& { return m_lcdCells[t + k]; };
    static constexpr int kLetters[4] = {328, 325, 324, 336}; // Q N M Y
    const int letter = cell(36);
    const int top = letter == kLetters[0] ? 9 : letter == kLetters[3] ? 13 : 64;
    const int last = letter == kLetters[0] ? 8 : letter == kLetters[3] ? 12 : 63;
    int count = CellDigit(t + 18);
    int start = 16 * CellDigit(t + 37) + CellDigit(t + 38);
    auto end = [&] {
        cell(41) = GlyphFromHexDigit(((start + count - 1) >> 4) & 15);
        cell(42) = GlyphFromHexDigit((start + count - 1) & 15);
    };
    if (c == 36) {
        const int* at = std::find(kLetters, kLetters + 4, letter);
        const int i = at == kLetters + 4 ? 0 : (int)(at - kLetters);
        const int next = kLetters[(i + (bUp ? 1 : 3)) % 4];
        cell(36) = cell(40) = next;
        cell(37) = kGlyphDigit0, cell(38) = kGlyphDigit0 + 1;
        cell(41) = kGlyphDigit0, cell(42) = cell(18);
        TakeCursorGlyph();
        return;
    }
    if (c == 18) {
        const int nMax = std::max(1, std::min(8, top - start));
        count = bUp ? (count + 1 > nMax ? 1 : count + 1) : (count - 1 < 1 ? nMax : count - 1);
        cell(18) = kGlyphDigit0 + count;
        end();
        TakeCursorGlyph();
        return;
    }
    if (c == 37 || c == 38) {
        TakeCursorGlyph();
        StepOperandDigit(bUp);
        PutCursorGlyphBack();
        start = 16 * CellDigit(t + 37) + CellDigit(t + 38);
        if (start + count - 1 > last) {
            start = 1;
            cell(37) = kGlyphDigit0, cell(38) = kGlyphDigit0 + 1;
        }
        end();
        TakeCursorGlyph();
        return;
    }
    TakeCursorGlyph();
    if (c == 32)
        CycleOperandLetter(bUp);
    else if ((c == 33 || c == 34) && cell(34) != 366 && GlyphToChar(cell(32)) != 'L')
        StepOperandDigit(bUp);
}

bool CLadPanel::TwoLetterValueCells(int t, char kind, int r, int cells[6]) const {
    const int b = t + 16 * r;
    int cols[6] = {4, 5, 6, 7, 8, 9};
    if (kind == 'X') {
        if (r < 0 || r > 3)
            return false;
    } else if (kind == 'I') {
        if (r < 1 || r > 3)
            return false;
        // The lines with a point: the second part's line 2 (four digits, the point, one), line 3 (three, the
        // point, two); a reference on them shows its four characters without one.
        const bool bSecond = m_lcdCells[t + 63] == kGlyphDigit0 + 2;
        if (r == 2 && bSecond && m_lcdCells[b + 9] == kGlyphPoint)
            cols[5] = 10;
        else if (r == 3 && m_lcdCells[b + 8] == kGlyphPoint)
            cols[4] = 9, cols[5] = 10;
    } else {
        return false;
    }
    for (int i = 0; i < 6; ++i)
        cells[i] = b + cols[i];
    return true;
}

// Digit pos of the five digits from field stepped so that their number stays at most nMax: Up past the
// largest digit that keeps it gives 0, Down below 0 that largest digit.
void CLadPanel::StepDigitWithin(int field, int pos, int nMax, bool bUp) {
    int digits[5];
    for (int i = 0; i < 5; ++i)
        digits[i] = CellDigit(field + i);
    auto value = [&](int d) {
        int v = 0;
        for (int i = 0; i < 5; ++i)
            v = 10 * v + (i == pos ? d : digits[i]);
        return v;
    };
    int top = 9;
    while (top > 0 && value(top) > nMax)
        --top;
    int& d = digits[pos];
    d = bUp ? (d + 1 > top ? 0 : d + 1) : (d - 1 < 0 ? top : d - 1);
    m_lcdCells[field + pos] = kGlyphDigit0 + d;
}

// A letter field (an operand's three cells at k): an upper-case letter turns to its lower-case form (the
// operand's other form), the constant-low placeholder to I01, anything else to the placeholder "Low".
void CLadPanel::CycleLetterField(int k) {
    const int g = m_lcdCells[k];
    const int low = GlyphFromChar('L');
    if (g >= kGlyphLetterA && g <= kGlyphLetterA + 25 && g != low) {
        m_lcdCells[k] = g + 32;
    } else if (g == low) {
        PutText(k, "I01");
    } else {
        m_lcdCells[k] = low;
        m_lcdCells[k + 1] = GlyphFromChar('o');
        m_lcdCells[k + 2] = GlyphFromChar('w');
    }
}

// The output choice of AS, MD and PI in three cells: "Nop", then the marker M01, then N01, then "Nop".
void CLadPanel::CycleOutputChoice(int k) {
    const char a = GlyphToChar(m_lcdCells[k]), b = GlyphToChar(m_lcdCells[k + 1]);
    if (a == 'N' && b == 'o')
        PutText(k, "M01");
    else if (a == 'M')
        PutText(k, "N01");
    else
        PutText(k, "Nop");
}

// The MODBUS field of four cells at k: a data register reference and a constant in turn.
void CLadPanel::CycleModbusField(int k) {
    PutText(k, GlyphToChar(m_lcdCells[k]) == 'D' ? "0001" : "DR01");
}

// Select in a value page's field edit: the next source of the field (a constant comes back as zeros in the
// field's form).
void CLadPanel::CycleValueField() {
    PutCursorGlyphBack();
    const int t = ValuePageTop();
    const int c = m_nLcdCursor - t;
    const BlockId id = ValuePageBlock();
    auto in = [&](int a, int b) { return c >= a && c <= b; };
    auto glyph = [&](int k) -> int& { return m_lcdCells[t + k]; };
    const int rowStart = 16 * (c / 16);
    const bool bBasic = m_program.m_bBasicModel != 0;
    const int two = kGlyphDigit0 + 2;
    // The first cell blanked (a sign cell), the source cycled from the next.
    auto blankAndCycle = [&](int first, int count) {
        glyph(first) = kGlyphBlank;
        CycleRefKind(t + first + 1, count);
    };
    auto pointIfConstant = [&](int first, int point) {
        if (IsDigitGlyph(glyph(first)))
            glyph(point) = kGlyphPoint;
    };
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
    } else if (id.kind == 'T' && id.first == ' ' && in(48, 50)) {
        CycleLetterField(t + 48);
        if (GlyphToChar(glyph(50)) == 'w')
            m_nLcdCursor = t + 50;
    } else if (id.kind == 'G' && ((c >= 21 && c <= 25) || (c >= 37 && c <= 41) || (c >= 53 && c <= 57))) {
        const int first = t + 16 * (c / 16) + 5;
        CycleRefKind(first, 5);
        // A comparator input on a basic model names a value: no constant there.
        if (bBasic && c < 53 && IsDigitGlyph(m_lcdCells[first]))
            CycleRefKind(first, 5);
        if (IsDigitGlyph(m_lcdCells[first]))
            m_lcdCells[first + 2] = kGlyphPoint;
    } else if (id.kind == 'R' && id.first == 'D' && c >= 37 && c <= 42) {
        m_lcdCells[t + 37] = kGlyphBlank;
        CycleRefKind(t + 38, 5);
    } else if (id.kind == 'C' && id.first == ' ') {
        const int mode = CellDigit(t + 4);
        if ((in(16, 18) && mode != 7 && mode != 8) || (in(48, 50) && mode != 8)) {
            CycleLetterField(t + rowStart);
        } else if (in(21, 25)) {
            CycleRefKind(t + 21, 5);
            if (IsDigitGlyph(glyph(21))) {
                glyph(23) = kGlyphPoint;
                m_nLcdCursor = t + 21;
            }
        } else if (in(37, 43) || in(53, 58)) {
            CycleRefKind(t + rowStart + 5, 6);
        }
    } else if (id.kind == 'P' && id.first == ' ') {
        if (in(16, 18) || in(32, 34) || in(48, 50))
            CycleLetterField(t + rowStart);
        else if ((in(53, 57) || in(37, 41)) && !bBasic)
            CycleRefKind(t + rowStart + 5, 5);
    } else if (id.kind == 'S' && id.first == ' ') {
        if (in(32, 34))
            CycleLetterField(t + 32);
    } else if ((id.first == 'A' && id.kind == 'S') || (id.first == 'M' && id.kind == 'D')) {
        if (in(52, 57) || in(36, 41) || in(20, 25))
            blankAndCycle(rowStart + 4, 5);
        else if (in(28, 30))
            CycleOutputChoice(t + 28);
    } else if (id.first == 'P' && id.kind == 'I') {
        if (in(28, 30)) {
            CycleOutputChoice(t + 28);
        } else if (in(52, 58)) {
            blankAndCycle(52, 6);
            pointIfConstant(53, 56);
        } else if (in(36, 42)) {
            blankAndCycle(36, 6);
            if (glyph(63) == two)
                pointIfConstant(37, 41);
            else
                glyph(42) = kGlyphBlank;
        } else if (in(20, 25)) {
            CycleRefKind(t + 21, 6);
            glyph(26) = kGlyphBlank;
        }
    } else if (id.first == 'M' && id.kind == 'X') {
        if (in(52, 58) || in(36, 42) || in(20, 25) || in(4, 9))
            blankAndCycle(rowStart + 4, 5);
        else if (in(16, 18) || in(32, 34))
            CycleLetterField(t + rowStart);
    } else if (id.first == 'A' && id.kind == 'R') {
        if (in(16, 18) || in(32, 34)) {
            CycleLetterField(t + rowStart);
        } else if (in(52, 58)) {
            if (glyph(63) == two && glyph(2) == two) {
                blankAndCycle(52, 6);
                pointIfConstant(53, 57);
            } else {
                blankAndCycle(52, 5);
            }
        } else if (in(36, 42)) {
            blankAndCycle(36, 5);
            if (glyph(63) == two && glyph(2) == kGlyphDigit0 + 1)
                pointIfConstant(37, 39);
        } else if (in(20, 25) || in(4, 9)) {
            blankAndCycle(rowStart + 4, 5);
        }
    } else if (id.first == 'M' && id.kind == 'U') {
        if (in(37, 40)) {
            CycleModbusField(t + 37);
            if (c == 37 || c == 38)
                m_nLcdCursor = t + 39;
        }
    }
    TakeCursorGlyph();
}

void CLadPanel::CommitValueField() {
    PutCursorGlyphBack();
    const int t = ValuePageTop();
    const int c = m_nLcdCursor - t;
    const BlockId id = ValuePageBlock();
    BYTE* e = nullptr;
    if (id.first == 'D' && id.kind == 'R')
        e = PanelKindEntry(m_program, kKindDR, id.n).data();
    else if (IsTwoLetterKind(id.first, id.kind))
        e = const_cast<BYTE*>(TwoLetterEntry(id.first, id.kind, id.n));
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
    // The output choice in cells 28-30: "Nop" (0, 0), or a marker M (1) or N (2) and its number.
    auto outputChoice = [&](BYTE& kindByte, BYTE& numberByte) {
        if (GlyphToChar(glyph(29)) == 'o') {
            kindByte = numberByte = 0;
        } else {
            kindByte = GlyphToChar(glyph(28)) == 'M' ? 1 : 2;
            numberByte = packed(29, 30);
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
                    // Digits and a V or A reference take bytes 2 and 3 only; byte 6 is the number byte of a
                    // two-letter reference, and 0 for a T or C reference.
                    if (IsDigitGlyph(glyph(36))) {
                        e[2] = packed(36, 37);
                        e[3] = base == 1 ? packed(39, 40) : base == 2 ? packed(38, 40) : packed(38, 39);
                        bStored = true;
                    } else {
                        const char a = GlyphToChar(glyph(36)), b = GlyphToChar(glyph(37));
                        bStored = StoreRefCode(t + 36, e, 2, &e[6], false);
                        if (bStored && a == ' ' && (b == 'T' || b == 'C'))
                            e[6] = 0;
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
            case 'C': {
                if (id.first != ' ')
                    break;
                const int mode = glyph(4) - kGlyphDigit0;
                auto counterValue = [&](int start, int width, BYTE& b0, BYTE& b1, BYTE& b2) {
                    if (!IsDigitGlyph(glyph(start)) && EncodeParamRefCells(t + start) < 0)
                        return; // a text that names nothing stores nothing
                    const int x = ReadLcdValueCode(t + start, width);
                    b0 = (BYTE)(x >> 16), b1 = (BYTE)((x >> 8) & 0xFF), b2 = (BYTE)(x & 0xFF);
                    bStored = true;
                };
                if (c == 4 && m_nEditField) {
                    e[1] = (BYTE)(16 * mode + (mode >= 7 ? 1 : (e[1] & 0x0F)));
                    ResetBlockModeFields(e, 'C', mode);
                    m_nEditField = 0;
                    bStored = true;
                } else if (c >= 16 && c <= 18) {
                    if (mode >= 7) {
                        e[1] = (BYTE)((e[1] & 0xF0) + (glyph(18) == kGlyphDigit0 + 1 ? 1 : 2));
                        bStored = true;
                    } else {
                        operand(16, e[4], e[5]);
                    }
                } else if (c >= 21 && c <= 25 && mode == 8) {
                    counterValue(21, 4, e[8], e[9], m_program.m_tblC[kCounterExtraBase + id.n]);
                } else if (c >= 37 && c <= 42) {
                    counterValue(37, 6, e[2], e[3], mode == 8 ? e[6] : e[8]);
                } else if (c >= 53 && c <= 58 && mode == 8) {
                    counterValue(53, 6, e[4], e[5], e[7]);
                } else if (c >= 48 && c <= 50 && mode != 8) {
                    operand(48, e[6], e[7]);
                }
                break;
            }
            case 'P': {
                if (id.first != ' ')
                    break;
                const int row = c / 16, col = c % 16;
                const bool bSteps = (e[1] >> 4) == 1;
                if (c == 4 && m_nEditField) {
                    ResetBlockModeFields(e, 'P', CellDigit(t + 4));
                    m_nEditField = 0;
                    bStored = true;
                } else if (c == 11 && bSteps) {
                    e[1] = (BYTE)(0x10 + CellDigit(t + 11));
                    bStored = true;
                } else if (c == 31) {
                    e[56] = glyph(31) == kGlyphDigit0 + 1 ? 1 : 2;
                    bStored = true;
                } else if (row >= 1 && col <= 2 && bSteps) {
                    operand(16 * row, e[50 + 2 * (row - 1)], e[51 + 2 * (row - 1)]);
                } else if ((row == 2 || row == 3) && col >= 5 && col <= 9) {
                    // The shown step's two values (a block without steps: its one pair, as the page shows it).
                    const int s = bSteps ? std::clamp(CellDigit(t + 11), 1, 8) : 0;
                    BYTE* b = bSteps ? e + (row == 2 ? 6 * s - 1 : 6 * s - 4) : e + (row == 2 ? 2 : 5);
                    const int f = t + 16 * row + 5;
                    if (m_lcdCells[f + 4] == kGlyphBlank) {
                        if (EncodeParamRefCells(f) >= 0) {
                            const int x = ReadLcdValueCode(f, 5);
                            b[0] = (BYTE)(x >> 16), b[1] = (BYTE)((x >> 8) & 0xFF), b[2] = (BYTE)(x & 0xFF);
                            bStored = true;
                        }
                    } else {
                        b[0] = (BYTE)CellDigit(f);
                        b[1] = (BYTE)PackedCells(f + 1, f + 2);
                        b[2] = (BYTE)PackedCells(f + 3, f + 4);
                        bStored = true;
                    }
                }
                break;
            }
            case 'L':
                if (id.first != ' ')
                    break;
                if (c == 4 && m_nEditField) {
                    ResetBlockModeFields(e, 'L', CellDigit(t + 4));
                    // A link entering mode 1 takes its first word from the station number, as every mode-1
                    // link keeps it.
                    if ((e[1] & 0x0F) == 1)
                        UpdateLinkBlockStations(m_program, m_host.PanelModelCode(), m_host.PanelStationId());
                    m_nEditField = 0;
                    bStored = true;
                } else if (c == 18) {
                    e[1] = (BYTE)(16 * CellDigit(t + 18) + (e[1] & 0x0F));
                    bStored = true;
                } else if (c >= 20 && c <= 22) {
                    e[2] = (BYTE)GlyphToChar(glyph(20));
                    e[3] = packed(21, 22);
                    bStored = true;
                } else if ((c == 53 || c == 54) && (e[1] & 0x0F) == 2) {
                    e[4] = packed(53, 54);
                    bStored = true;
                }
                break;
            case 'S':
            case 'D':
            case 'U': {
                if (id.first == ' ' && id.kind == 'S') {
                    if (c == 18) {
                        e[1] = (BYTE)CellDigit(t + 18);
                        bStored = true;
                    } else if (c >= 32 && c <= 34) {
                        if (GlyphToChar(glyph(32)) == 'L') {
                            e[4] = 'L', e[5] = 'o';
                            bStored = true;
                        } else {
                            operand(32, e[4], e[5]);
                        }
                    } else if (c >= 36 && c <= 38) {
                        e[2] = (BYTE)GlyphToChar(glyph(36));
                        e[3] = packed(37, 38);
                        bStored = true;
                    }
                    break;
                }
                const bool bAsMd = (id.first == 'A' && id.kind == 'S') || (id.first == 'M' && id.kind == 'D');
                if (bAsMd) {
                    // Three values (sign in column 4, five digits or a reference) and the output choice.
                    const int row = c / 16, col = c % 16;
                    if (row >= 1 && col >= 4 && col <= 9) {
                        bStored = StoreSignedValue(t + 16 * row + 4, e + 1 + 3 * (row - 1));
                    } else if (c >= 28 && c <= 30) {
                        outputChoice(e[10], e[11]);
                    }
                } else if (id.first == 'M' && id.kind == 'U') {
                    if (c == 4) {
                        e[1] = (BYTE)(16 * (glyph(4) - kGlyphDigit0));
                        bStored = true;
                    } else if (c == 23 || c == 24) {
                        StoreMuStation(packed(23, 24), e);
                        bStored = true;
                    } else if (c >= 37 && c <= 40) {
                        if (GlyphToChar(glyph(37)) == 'D') {
                            e[2] = 0x80, e[3] = packed(39, 40), e[4] = 0;
                        } else {
                            StoreMuAddress((packed(37, 38) << 8) | packed(39, 40), e);
                        }
                        bStored = true;
                    } else if (c >= 53 && c <= 56) {
                        e[5] = 0x80, e[6] = packed(55, 56);
                        bStored = true;
                    }
                }
                break;
            }
            case 'X':
            case 'I': {
                if (!((id.first == 'M' && id.kind == 'X') || (id.first == 'P' && id.kind == 'I')))
                    break;
                const int row = c / 16, col = c % 16;
                const bool bSecond = m_lcdCells[t + 63] == kGlyphDigit0 + 2;
                int cells[6];
                if (c == 2) {
                    // The mode into byte 1's low half.
                    e[1] = (BYTE)((e[1] & 0xF0) | CellDigit(t + 2));
                    bStored = true;
                } else if (id.kind == 'X' && (row == 1 || row == 2) && col <= 2) {
                    operand(16 * row, e[14 + 2 * (row - 1)], e[15 + 2 * (row - 1)]);
                } else if (id.kind == 'I' && c >= 28 && c <= 30) {
                    outputChoice(e[20], e[21]);
                } else if (col >= 4 && col <= 10 && TwoLetterValueCells(t, id.kind, row, cells)) {
                    const int at = id.kind == 'X' ? 2 + 3 * row : (bSecond ? 11 : 2) + 3 * (row - 1);
                    bStored = StoreSixCells(cells, e + at);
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
                if (id.first == 'A') {
                    const int row = c / 16, col = c % 16;
                    RampField f;
                    if (c == 2 && m_nEditField) {
                        ResetBlockModeFields(e, 'A', CellDigit(t + 2));
                        m_nEditField = 0;
                        bStored = true;
                    } else if ((row == 1 || row == 2) && col <= 2) {
                        operand(16 * row, e[23 + 2 * (row - 1)], e[24 + 2 * (row - 1)]);
                    } else if (c >= 28 && c <= 30) {
                        outputChoice(e[27], e[28]);
                    } else if (col >= 4 && col <= 10 && RampValueField(t, row, f)) {
                        bStored = StoreRampField(f, e + f.byte);
                    }
                    break;
                }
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
        ProgramEdited();
    m_nPanelEditMode = 3;
    const int cursor = m_nLcdCursor;
    // A PI or AR page keeps the part it showed.
    const bool bSecondPart = IsTwoLetterKind(id.first, id.kind) && (id.kind == 'I' || id.kind == 'R') &&
                             m_lcdCells[t + 63] == kGlyphDigit0 + 2;
    PaintBlockValuePage(id.first, id.kind, id.n);
    if (bSecondPart)
        FormatLcdValue(id.kind == 'I' ? 22 : 24);
    m_nLcdCursor = cursor;
    TakeCursorGlyph();
}

// The parameter reference the four cells from a name (-1: none).
int CLadPanel::EncodeParamRefCells(int a) const {
    char text[5] = {};
    for (int i = 0; i < 4; ++i)
        text[i] = GlyphToChar(m_lcdCells[a + i]);
    return EncodeParamRef(text);
}

// A sign cell and five digits into three bytes: a number (kind 1 when negative) or, when the last digit cell
// is blank, the reference its four characters name.
bool CLadPanel::StoreSignedValue(int field, BYTE* b) {
    const int cells[6] = {field, field + 1, field + 2, field + 3, field + 4, field + 5};
    return StoreSixCells(cells, b);
}

// The six cells of a value (a point between them left out of the list) into three bytes: the number (16 added
// to the first byte when negative) or, when the last cell is blank, the reference the four cells after the
// sign name.
bool CLadPanel::StoreSixCells(const int cells[6], BYTE* b) {
    if (m_lcdCells[cells[5]] == kGlyphBlank) {
        char text[5] = {};
        for (int i = 0; i < 4; ++i)
            text[i] = GlyphToChar(m_lcdCells[cells[1 + i]]);
        const int x = EncodeOperandCodeHigh(text);
        if (x < 0)
            return false;
        b[0] = (BYTE)(x / 256), b[1] = (BYTE)(x % 256), b[2] = 0;
        return true;
    }
    const bool bNeg = m_lcdCells[cells[0]] == kGlyphSignMinus || m_lcdCells[cells[0]] == kGlyphMinus;
    b[0] = (BYTE)(CellDigit(cells[1]) + (bNeg ? 16 : 0));
    b[1] = (BYTE)PackedCells(cells[2], cells[3]);
    b[2] = (BYTE)PackedCells(cells[4], cells[5]);
    return true;
}

} // namespace lad

namespace lad {

using namespace panel;

// ---- operand fields

namespace {

// The operand letters in the order Up steps them on the block pages (Down the reverse), the order of the
// program page's contact letters; the basic model has no N.
constexpr char kOperandLetterCycle[] = "IXZQYMNTCRG";

// The glyph of character c in the case of glyph g (lower-case glyphs are the inverted contact forms).
int SameCaseGlyph(int g, char c) {
    return GlyphFromChar(g >= kGlyphLetterA + 32 ? (char)(c - 'A' + 'a') : c);
}

char UpperLetter(int g) {
    const char c = GlyphToChar(g);
    return c >= 'a' && c <= 'z' ? (char)(c - 'a' + 'A') : c;
}

// The range 1..max of an operand kind's numbers stepped by the low digit alone (the kinds whose numbers fit
// in one digit); 0 for the kinds of two-digit numbers.
int SmallKindLimit(int kind) {
    switch (kind) {
        case 1:
        case 2:
        case 5:
            return 12;
        case 3:
        case 29:
        case 30:
            return 4;
        case 4:
        case 14:
        case 27:
        case 28:
            return 8;
        case 13:
            return 2;
        default:
            return 0;
    }
}

} // namespace

void CLadPanel::CycleOperandLetter(bool bUp) {
    PutCursorGlyphBack();
    const int c = m_nLcdCursor;
    const int g = m_lcdCells[c];
    const char letter = UpperLetter(g);
    if (letter != 'L' && c + 2 < kLcdBufferCells) {
        m_lcdCells[c + 1] = kGlyphDigit0;
        m_lcdCells[c + 2] = kGlyphDigit0 + 1;
    }
    // Only the cycle's letters step: the "Low" placeholder of an unused input (its 'L' no operand letter,
    // "ow" no number) stays as it is; Select gives such an input its next source.
    const char* at = std::strchr(kOperandLetterCycle, letter);
    if (letter != 0 && at) {
        const int count = (int)std::strlen(kOperandLetterCycle);
        int i = (int)(at - kOperandLetterCycle);
        do
            i = (i + (bUp ? 1 : count - 1)) % count;
        while (m_program.m_bBasicModel && kOperandLetterCycle[i] == 'N');
        m_lcdCells[c] = SameCaseGlyph(g, kOperandLetterCycle[i]);
    }
    TakeCursorGlyph();
}

// The operand kind code of the letters in cells a and a + 1 (the letters before a number's high digit).
int CLadPanel::OperandKindCode(int a) const {
    const char ca = a >= 0 ? UpperLetter(m_lcdCells[a]) : ' ';
    const char cb = UpperLetter(m_lcdCells[a + 1]);
    // A single letter counts where the cell before holds no letter of its own name (a blank, or a cell not
    // at a line's four-cell contact boundary). The rules are tried in this order.
    const bool s = ca == ' ' || a % 4 != 0;
    static const struct {
        const char* letters; // one letter: the letter before the number; two: both
        bool bOwnCell;       // a single letter that counts only where s holds
        int code;
    } kRules[] = {{"V", true, 27},  {"MX", false, 23}, {"AS", false, 20}, {"MD", false, 21}, {"PI", false, 22},
                  {"AR", false, 24}, {"A", true, 28},   {"Q", true, 4},    {"L", true, 14},   {"AT", false, 29},
                  {"T", true, 7},    {"C", true, 8},    {"G", true, 10},   {"DR", false, 31}, {"R", true, 9},
                  {"M", true, 6},    {"N", false, 26},  {"H", false, 12},  {"I", true, 1},    {"Y", true, 5},
                  {"X", true, 2},    {"Z", true, 3},    {"AQ", false, 30}, {" P", false, 13}};
    for (const auto& r : kRules) {
        const bool bMatch = r.letters[1] ? ca == r.letters[0] && cb == r.letters[1]
                                         : cb == r.letters[0] && (!r.bOwnCell || s);
        // L followed by 'o' is the "Low" placeholder, no link register.
        if (bMatch && !(r.code == 14 && GlyphToChar(m_lcdCells[a + 2]) == 'o'))
            return r.code;
    }
    return 0;
}

void CLadPanel::StepOperandDigit(bool bUp) {
    PutCursorGlyphBack();
    const int c = m_nLcdCursor;
    // The cursor on the low digit when the cell before is a digit (or a data register's hex letter).
    const int before = c > 0 ? m_lcdCells[c - 1] : kGlyphBlank;
    const bool bHexAfterDr = c >= 3 && before >= kGlyphLetterA && before <= kGlyphLetterA + 5 &&
                             GlyphToChar(m_lcdCells[c - 3]) == 'D' && GlyphToChar(m_lcdCells[c - 2]) == 'R';
    const bool bLow = IsDigitGlyph(before) || bHexAfterDr;
    const int hi = bLow ? c - 1 : c, lo = bLow ? c : c + 1;
    if (hi < 1 || lo >= kLcdBufferCells) {
        TakeCursorGlyph();
        return;
    }
    const int kind = OperandKindCode(hi - 2);
    const int h = CellDigit(hi), l = CellDigit(lo);
    const int v0 = 16 * h + l;
    int v = v0;
    const int small = SmallKindLimit(kind);
    const bool bByGroups = kind == 6 || kind == 26 || kind == 7 || kind == 8 || kind == 9 || kind == 10 ||
                           kind == 12 || kind == 20 || kind == 21 || kind == 22 || kind == 23 || kind == 24;
    if (kind == 0) {
        if (bLow)
            v = 16 * h + (bUp ? (l >= 9 ? 0 : l + 1) : (l == 0 ? 9 : l - 1));
        else if (bUp)
            v = v0 + 16 <= 0x99 ? v0 + 16 : l;
        else
            v = v0 - 16 >= 0 ? v0 - 16 : l + 0x90;
    } else if (small) {
        if (!bLow)
            v = l;
        else if (bUp)
            v = v0 + 1 <= small ? v0 + 1 : 1;
        else
            v = v0 - 1 >= 1 ? v0 - 1 : small;
    } else if (kind == 31) {
        // Data registers 1-240 (F0 the last).
        if (bLow) {
            if (bUp)
                v = 16 * h + (l == 15 ? 0 : l + 1);
            else
                v = v0 == 0x01 ? 0x0F : 16 * h + (l == 0 ? 15 : l - 1);
            v = std::min(v, 0xF0);
        } else if (bUp) {
            v = v0 + 16 <= 0xF0 ? v0 + 16 : v0 + 16 < 0x100 ? 0xF0 : 1;
        } else {
            v = v0 - 16 >= 1 ? v0 - 16 : l == 0 ? 1 : 0xF0;
        }
    } else if (bByGroups) {
        const int top = kind == 6 || kind == 26 ? 0x3F : 0x1F;
        if (bLow) {
            if (bUp)
                v = 16 * h + (l == 15 ? 0 : l + 1);
            else
                v = h == 0 && l == 1 ? 0x0F : 16 * h + (l == 0 ? 15 : l - 1);
        } else if (kind == 22 || kind == 23 || kind == 24) {
            v = l;
        } else if (bUp) {
            v = v0 + 16 <= top ? v0 + 16 : l;
        } else {
            v = v0 - 16 >= 1 ? v0 - 16 : l + (top & 0xF0);
        }
    }
    // No operand number 0: 10 after a high digit Up, else 01 (a constant's 00 only by a high digit Up).
    if (v == 0 && (kind != 0 || (!bLow && bUp)))
        v = !bLow && bUp ? 0x10 : 1;
    m_lcdCells[hi] = GlyphFromHexDigit(v >> 4);
    m_lcdCells[lo] = GlyphFromHexDigit(v & 15);
    TakeCursorGlyph();
}

int CLadPanel::LcdFieldToParam(int c, int width) const {
    auto g = [&](int k) { return m_lcdCells[c + k]; };
    auto ch = [&](int k) { return UpperLetter(g(k)); };
    auto hex = [&](int k) { return CellDigit(c + k); };
    if (IsDigitGlyph(g(0))) {
        if (width == 4)
            return (16 * hex(0) + hex(1)) << 16 | (16 * hex(3) + hex(4)) << 8;
        if (width == 6)
            return (16 * hex(0) + hex(1)) << 16 | (16 * hex(2) + hex(3)) << 8 | (16 * hex(4) + hex(5));
        return 0;
    }
    if (ch(1) == 'V')
        return (0xD0 + hex(3)) << 16;
    if (ch(1) == 'A' && ch(0) == ' ')
        return (0xA0 + hex(3)) << 16;
    const int k = 16 * hex(2) + hex(3);
    if (ch(0) == ' ' && ch(1) == 'T')
        return (k <= 15 ? 0xB0 + k : 0xE0 + (k & 15)) << 16;
    if (ch(1) == 'C')
        return (k <= 15 ? 0xC0 + k : 0xF0 + (k & 15)) << 16;
    static const char* const kTwo[] = {"AT", "AQ", "DR", "AS", "MD", "PI", "MX", "AR"};
    for (int i = 0; i < 8; ++i)
        if (ch(0) == kTwo[i][0] && ch(1) == kTwo[i][1])
            return 0xA0 << 16 | (i + 1) << 8 | k;
    return 0;
}

} // namespace lad
