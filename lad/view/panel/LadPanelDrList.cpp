// The data register list (main-menu line 4, menu page 5): the 240 registers one a line ("DR", the number in
// hex, '=', the value or the operand it takes), their live values while the program runs, browsing, editing a
// line's value or operand on the LCD and OK storing it into the register's table entry.
#include "lad/view/panel/LadPanel.h"
#include "lad/view/panel/LadPanelEntries.h"

#include "lad/program/OperandText.h"

#include "common/HexDigits.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace lad {

using namespace panel;

namespace {

constexpr int kDrRegisters = 240;
constexpr int kDrLastLineCell = 16 * (kDrRegisters - 1); // 3824

} // namespace

// The value text of register n (1-240) into columns 5 onward of list line n - 1.
void CLadPanel::WriteDrListLine(int n) {
    const int base = 16 * (n - 1);
    std::fill(m_lcdCells + base, m_lcdCells + base + 16, kGlyphBlank);
    m_lcdCells[base] = GlyphFromChar('D');
    m_lcdCells[base + 1] = GlyphFromChar('R');
    m_lcdCells[base + 2] = GlyphFromHexDigit(n >> 4);
    m_lcdCells[base + 3] = GlyphFromHexDigit(n & 15);
    m_lcdCells[base + 4] = kGlyphLabelSep;
    const BYTE* e = PanelKindEntry(m_program, kKindDR, n).data();
    if (e == nullptr)
        return;
    CString text = OperandName(e + 1, 6, kOperandSlot);
    if (text.IsEmpty())
        return;
    if (text[0] == '0')
        text.SetAt(0, ' ');
    else if (text[0] == '-')
        text.Delete(1);
    else
        text.Insert(0, ' ');
    for (int i = 0; i < text.GetLength() && 5 + i < 16; ++i)
        m_lcdCells[base + 5 + i] = text[i] == '-' ? kGlyphMinus : GlyphFromChar(text[i]);
}

void CLadPanel::BuildDrListPage() {
    std::fill(std::begin(m_lcdCells), std::end(m_lcdCells), kGlyphBlank);
    for (int n = 1; n <= kDrRegisters; ++n)
        WriteDrListLine(n);
}

void CLadPanel::ShowDrListValues() {
    const CLadRunState* rec = m_host.RunState().pRecords;
    if (!Live() || !rec)
        return;
    int r = m_nDrTopRow;
    const int col = m_nLcdCursor % 16;
    if (m_nPanelEditMode == 1 && (col == 2 || col == 3)) {
        // While a register number is typed the list follows it: its register on the cursor's line.
        const int line = m_nLcdCursor / 16;
        const int typed = 16 * CellDigit(16 * line + 2) + CellDigit(16 * line + 3);
        r = std::clamp(typed - 1 - (line - m_nDrTopRow), 0, kDrRegisters - 4);
    }
    for (int i = 0; i < 4 && r + i < kDrRegisters; ++i) {
        const int line = m_nDrTopRow + i;
        if (line >= kDrRegisters)
            break;
        if (m_nPanelEditMode == 1 && line == m_nLcdCursor / 16)
            continue; // the line being edited shows the edit
        // "%.5d" with a blank in front when it is shorter than six characters.
        char text[24];
        std::snprintf(text, sizeof text, "%6.5d", RegisterValue(m_program, *rec, r + i));
        for (int k = 0; k < 6; ++k)
            m_lcdCells[16 * line + 5 + k] = GlyphFromChar(text[k]);
    }
}

void CLadPanel::OpenDrList() {
    BuildDrListPage();
    m_nPanelEditMode = 0;
    m_nLcdCursor = 16 * m_nDrTopRow + 3;
    TakeCursorGlyph();
}

// Up and Down on the list: browsing (edit mode 0) or the edit of a line (edit mode 1).
void CLadPanel::StepDrList(bool bUp) {
    PutCursorGlyphBack();
    if (m_nPanelEditMode != 1) {
        int c = m_nLcdCursor;
        if (bUp) {
            c -= m_bKeyHold ? 64 : 16;
            if (c < 0)
                c = 3;
        } else {
            if (m_bKeyHold)
                c = c + 64 > 16 * kDrRegisters ? kDrLastLineCell + 3 : c + 64;
            else if (c < kDrLastLineCell)
                c += 16;
        }
        if (c % 16 > 4 && !IsDigitGlyph(m_lcdCells[c]))
            c = 16 * (c / 16) + 9;
        m_nLcdCursor = c;
        const int r = c / 16;
        if (bUp && m_bKeyHold) {
            m_nDrTopRow = r;
        } else if (bUp) {
            if (r < m_nDrTopRow)
                m_nDrTopRow = r;
        } else if (m_bKeyHold) {
            // Four lines down, or from the cursor's line when it is less than four below the old top; the
            // window's top stops four lines before the end, the cursor then on the last register's number.
            m_nDrTopRow = r - m_nDrTopRow < 4 ? r : m_nDrTopRow + 4;
            if (m_nDrTopRow > kDrRegisters - 4) {
                m_nDrTopRow = kDrRegisters - 4;
                m_nLcdCursor = kDrLastLineCell + 3;
            }
        } else if (r - m_nDrTopRow > 3) {
            m_nDrTopRow = r - 3;
        }
        TakeCursorGlyph();
        return;
    }
    const int line = m_nLcdCursor / 16, col = m_nLcdCursor % 16, base = 16 * line;
    const bool bOperand = !IsDigitGlyph(m_lcdCells[base + 6]);
    if ((col == 2 || col == 3) && (bUp || bOperand)) {
        // The register number, the digit under the cursor within 01-F0. Up steps it on every line; Down only on
        // a line that shows an operand (the operand step of the field under the cursor), on a value's line it
        // does nothing.
        StepOperandDigit(bUp);
    } else if (bOperand) {
        if (col == 8 || col == 9)
            StepOperandDigit(bUp);
    } else if (col >= 5 && col <= 10) {
        StepRegisterValue(base + 5, base + 6, bUp);
        return;
    }
    TakeCursorGlyph();
}

// The rule of a register's value: 0 to 65535, or -32768 to 32767 when registers are signed (the sign cell then
// blank or the minus glyph). Up on the blank sign gives minus with the five digits 0, on minus a blank (the
// digits kept); Down toggles and keeps the digits. A digit steps 0-9 with wrap; Up past the range gives 0 for
// that digit, Down below 0 the largest digit that keeps the value within it (0 is always within it).
void CLadPanel::StepRegisterValue(int signCell, int firstDigit, bool bUp) {
    const int at = m_nLcdCursor;
    const bool bSigned = SignedDR();
    if (at == signCell) {
        if (bSigned) {
            const bool bNeg = m_lcdCells[signCell] == kGlyphMinus;
            m_lcdCells[signCell] = bNeg ? kGlyphBlank : kGlyphMinus;
            if (!bNeg && bUp)
                std::fill(m_lcdCells + firstDigit, m_lcdCells + firstDigit + 5, kGlyphDigit0);
        }
        TakeCursorGlyph();
        return;
    }
    const int k = at - firstDigit;
    if (k < 0 || k > 4) {
        TakeCursorGlyph();
        return;
    }
    const bool bNeg = bSigned && m_lcdCells[signCell] == kGlyphMinus;
    int digits[5];
    for (int i = 0; i < 5; ++i)
        digits[i] = CellDigit(firstDigit + i);
    const int lo = bSigned ? -32768 : 0, hi = bSigned ? 32767 : 65535;
    auto value = [&] {
        int v = 0;
        for (int d : digits)
            v = 10 * v + d;
        return bNeg ? -v : v;
    };
    int& d = digits[k];
    if (bUp) {
        d = d == 9 ? 0 : d + 1;
        if (value() < lo || value() > hi)
            d = 0;
    } else {
        d = d == 0 ? 9 : d - 1;
        while (d > 0 && (value() < lo || value() > hi))
            --d;
    }
    m_lcdCells[at] = kGlyphDigit0 + d;
    TakeCursorGlyph();
}

void CLadPanel::DrListSelect() {
    PutCursorGlyphBack();
    const int line = m_nLcdCursor / 16, col = m_nLcdCursor % 16;
    if (m_nPanelEditMode == 0 && col > (SignedDR() ? 4 : 5)) {
        m_nPanelEditMode = 1;
    } else if (m_nPanelEditMode == 0 && (col == 2 || col == 3)) {
        m_nPanelEditMode = 1;
    } else if (m_nPanelEditMode == 1 && col >= 5) {
        // The value's source: a number, or the next operand kind.
        m_lcdCells[16 * line + 5] = kGlyphBlank;
        CycleRefKind(16 * line + 6, 5);
        if (m_nLcdCursor / 16 != line)
            m_nLcdCursor = 16 * line + 6;
    }
    TakeCursorGlyph();
}

bool CLadPanel::CommitDrLine(int c) {
    const int line = m_nLcdCursor / 16, base = 16 * line;
    PutCursorGlyphBack();
    m_nPanelEditMode = 0;
    const int n = 16 * HexCharValue(GlyphToChar(m_lcdCells[base + c])) +
                  HexCharValue(GlyphToChar(m_lcdCells[base + c + 1]));
    // Only registers 1-240 have an entry: any other number stores nothing.
    BYTE* e = PanelKindEntry(m_program, kKindDR, n).data();
    if (e == nullptr)
        return false;
    const int s = base + c + 3, v = base + c + 4;
    if (IsDigitGlyph(m_lcdCells[v])) {
        const bool bNeg = SignedDR() && m_lcdCells[s] != kGlyphBlank;
        e[1] = (BYTE)(CellDigit(v) + (bNeg ? 16 : 0));
        e[2] = (BYTE)PackedCells(v + 1, v + 2);
        e[3] = (BYTE)PackedCells(v + 3, v + 4);
        return true;
    }
    const char a = GlyphToChar(m_lcdCells[v]), b = GlyphToChar(m_lcdCells[v + 1]);
    int kind = 0;
    if (a == ' ') {
        kind = b == 'V' ? 0x20 : b == 'A' ? 0x30 : b == 'T' ? 0x40 : b == 'C' ? 0x50 : 0;
    } else {
        static const char* const kPairs[8] = {"AT", "AQ", "DR", "AS", "MD", "PI", "MX", "AR"};
        for (int k = 0; k < 8; ++k)
            if (a == kPairs[k][0] && b == kPairs[k][1])
                kind = 0x60 + 0x10 * k;
    }
    if (kind == 0)
        return false;
    // The element number: two decimal digits for V and A (packed BCD), two hex digits for the others; both
    // pack the same way.
    e[1] = (BYTE)kind;
    e[2] = (BYTE)PackedCells(v + 2, v + 3);
    e[3] = 0;
    return true;
}

void CLadPanel::DrListOk() {
    const int line = m_nLcdCursor / 16;
    if (m_nPanelEditMode != 1)
        return;
    if (CommitDrLine(2))
        ProgramEdited();
    // The line shows what its register now holds (the list's own number on the line).
    WriteDrListLine(line + 1);
    TakeCursorGlyph();
}

// Left and right along a line. Browsing: between the register number's last digit (column 3) and the value,
// whose stops are its digits (6-10) and, for signed registers, the sign cell (5); a line holding an operand
// (column 10 blank) has the operand's number (8, 9) for its value. In an edit the cursor stays in the field:
// the register number's two digits (2, 3), or the value's sign and digits (5-10), or the operand's number.
void CLadPanel::DrListLeftRight(int d) {
    PutCursorGlyphBack();
    const int line = m_nLcdCursor / 16, base = 16 * line;
    const int col = m_nLcdCursor % 16;
    int next = col;
    if (m_nPanelEditMode == 0) {
        if (m_lcdCells[base + 10] == kGlyphBlank) {
            // An operand: "  V05", " AT01"; its number in columns 8 and 9.
            if (d < 0)
                next = col == 9 ? 8 : col == 8 ? 3 : col;
            else
                next = col == 3 ? 8 : col == 8 ? 9 : col;
        } else if (d < 0) {
            if (col >= 7 && col <= 10)
                next = col - 1;
            else if (col == 6)
                next = SignedDR() ? 5 : 3;
            else if (col == 5)
                next = 3;
        } else {
            if (col == 3)
                next = SignedDR() ? 5 : 6;
            else if (col >= 5 && col <= 9)
                next = col + 1;
        }
    } else {
        const bool bNumber = IsDigitGlyph(m_lcdCells[base + 6]);
        if (d < 0) {
            if (col == 3)
                next = 2;
            else if (bNumber && col >= 6 && col <= 10)
                next = col - 1;
            else if (!bNumber && col == 9)
                next = 8;
        } else {
            if (col == 2)
                next = 3;
            else if (bNumber && col >= 5 && col <= 9)
                next = col + 1;
            else if (!bNumber && col == 8)
                next = 9;
        }
    }
    m_nLcdCursor = base + next;
    TakeCursorGlyph();
}

bool CLadPanel::DrListBack() {
    PutCursorGlyphBack();
    if (m_nPanelEditMode == 1) {
        // The edit is dropped: the line shows its register again. The cursor stays, off a blank cell the line
        // now shows there: right from the sign column when the cell after it is blank too, left past column 9.
        m_nPanelEditMode = 0;
        WriteDrListLine(m_nLcdCursor / 16 + 1);
        const int col = m_nLcdCursor % 16;
        if (m_lcdCells[m_nLcdCursor] == kGlyphBlank) {
            if (col == 5 && m_lcdCells[m_nLcdCursor + 1] == kGlyphBlank)
                ++m_nLcdCursor;
            else if (col > 9)
                --m_nLcdCursor;
        }
        TakeCursorGlyph();
        return true;
    }
    // Back to the main menu puts the link poll on its 400 ms (a timer without a link polls nothing).
    m_host.SetPanelTimer(kTimerPanelLinkPoll, 400);
    ReturnToMainMenu(4);
    return false;
}

} // namespace lad
