// The keys on the data-register list (main menu line 3): browsing moves the cursor over the 240 lines with the
// four-line window following it (key hold jumps four lines), Select opens the value of the register under the
// cursor and, once open, cycles its source (a constant, V01, A01, AT01, AQ01, a function block's output), Up
// and Down step the digit or sign under the cursor within the register's range or step the operand shown,
// Left and Right move along the line, OK stores the line into the data register block (the block parameter
// commit of the register's own page, run on a copy of the line) and Back leaves the edit or the list.
#include "fbd/view/panel/PanelEmulator.h"

#include "fbd/blocks/Blocks.h"

#include <algorithm>
#include <array>

namespace fbd {

using namespace panel;

namespace {


constexpr int kDrListLastCell = 16 * (kDataRegisters - 1) + 3; // line 239, column 3
constexpr int kDrListLastTop = kDataRegisters - 4;

} // namespace

CItemBase* CPanelEmulator::DataRegisterBlock(int number) const {
    for (CItemBase* p : m_prog.m_blockList.m_blocks)
        if (p && p->m_nType == static_cast<int>(BlockType::DataRegister) && static_cast<CDR*>(p)->m_nDrNo == number)
            return p;
    return nullptr;
}

void CPanelEmulator::OpenDataRegisterList() {
    m_nPanelMenu = 4;
    m_nPanelEditMode = 0;
    if (m_nDrListTopLine < 0 || m_nDrListTopLine > kDrListLastTop)
        m_nDrListTopLine = 0;
    ShowDataRegisterList();
    m_nPanelCursor = 16 * m_nDrListTopLine + 3;
    m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
}

void CPanelEmulator::DrListSnap() {
    const int L = m_nPanelCursor - m_nPanelCursor % 16;
    if (m_nPanelCursor % 16 > 4 && !IsDigitGlyph(m_lcd.At(m_nPanelCursor)))
        m_nPanelCursor = L + 9;
}

void CPanelEmulator::DrListSelect() {
    const int col = m_nPanelCursor % 16;
    const int line = m_nPanelCursor / 16;
    if (m_nPanelEditMode == 0) {
        if (col <= (m_prog.m_bSignedValues ? 4 : 5) || line >= kDataRegisters)
            return;
        // The register's block takes the commit; a register that the program has no block for has nothing to
        // store into, so its line is not opened.
        CItemBase* pDr = DataRegisterBlock(line + 1);
        if (pDr == nullptr)
            return;
        m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
        m_pPanelBlock = pDr;
        BuildBlockNameLists();
        m_nPanelEditMode = 1;
        m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
        return;
    }
    if (m_nPanelEditMode != 1)
        return;
    m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
    if (m_pPanelBlock != DataRegisterBlock(line + 1) || !BlockInProgram(m_pPanelBlock)) {
        // The register's block left the program (a read or an undo) while its line was open: the line closes.
        m_pPanelBlock = nullptr;
        m_nPanelEditMode = 0;
        ShowDataRegisterList();
        m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
        return;
    }
    CycleFieldSource(16 * line + 6, 5);
    SnapCursorToField();
    m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
}

void CPanelEmulator::DrListUpDown(int up) {
    m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
    if (m_nPanelEditMode != 0) {
        const int L = m_nPanelCursor - m_nPanelCursor % 16;
        if (!IsDigitGlyph(m_lcd.At(L + 6)))
            StepFieldOperand(up); // the line shows an operand: its number or block name steps
        else
            StepRegisterField(L + 5, up);
        m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
        return;
    }
    int line = m_nPanelCursor / 16;
    if (m_bKeyHold) {
        if (up) {
            m_nPanelCursor -= 64;
            if (m_nPanelCursor < 0)
                m_nPanelCursor = 3;
            DrListSnap();
            line = m_nPanelCursor / 16;
            m_nDrListTopLine = m_nDrListTopLine - line > 3 ? m_nDrListTopLine - 4 : line;
        } else {
            m_nPanelCursor += 64;
            if (m_nPanelCursor > 16 * kDataRegisters)
                m_nPanelCursor = kDrListLastCell;
            line = m_nPanelCursor / 16;
            m_nDrListTopLine = line - m_nDrListTopLine > 3 ? m_nDrListTopLine + 4 : line;
            if (m_nDrListTopLine > kDrListLastTop) {
                m_nDrListTopLine = kDrListLastTop;
                m_nPanelCursor = kDrListLastCell;
            }
        }
    } else if (up) {
        if (line > 0) {
            m_nPanelCursor -= 16;
            DrListSnap();
            if (m_nPanelCursor / 16 < m_nDrListTopLine)
                --m_nDrListTopLine;
        }
    } else if (m_nPanelCursor < 16 * (kDataRegisters - 1)) {
        m_nPanelCursor += 16;
        DrListSnap();
        line = m_nPanelCursor / 16;
        if (line > 3 && line - m_nDrListTopLine > 3)
            m_nDrListTopLine = line - 3;
    }
    // The window always holds the cursor's line.
    line = m_nPanelCursor / 16;
    if (m_nDrListTopLine > line)
        m_nDrListTopLine = line;
    if (m_nDrListTopLine < line - 3)
        m_nDrListTopLine = line - 3;
    if (m_nDrListTopLine < 0)
        m_nDrListTopLine = 0;
    m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
}

int CPanelEmulator::HoldRegisterValue(int v) const {
    return m_prog.m_bSignedValues ? std::clamp(v, -32768, 32767) : std::clamp(v, 0, 65535);
}

void CPanelEmulator::StepRegisterField(int signCell, int up) {
    const bool bSigned = m_prog.m_bSignedValues != 0;
    const int c = m_nPanelCursor;
    if (c == signCell) {
        if (!bSigned)
            return;
        if (m_lcd.At(signCell) == kGlyphMinus) {
            m_lcd.Put(signCell, kGlyphBlank);
        } else {
            m_lcd.Put(signCell, kGlyphMinus);
            if (up)
                for (int i = 1; i <= 5; ++i)
                    m_lcd.Put(signCell + i, kGlyphDigit0);
        }
        return;
    }
    const int index = c - signCell - 1; // 0 the ten thousands ... 4 the units
    if (index < 0 || index > 4)
        return;
    std::array<int, 5> dg{};
    for (int i = 0; i < 5; ++i) {
        const int g = m_lcd.At(signCell + 1 + i);
        dg[static_cast<size_t>(i)] = IsDigitGlyph(g) ? g - kGlyphDigit0 : 0;
    }
    const bool negative = bSigned && m_lcd.At(signCell) == kGlyphMinus;
    auto value = [&] {
        int v = 0;
        for (int d : dg)
            v = 10 * v + d;
        return v;
    };
    int& d = dg[static_cast<size_t>(index)];
    if (up) {
        d = (d + 1) % 10;
        const int v = negative ? -value() : value();
        if (HoldRegisterValue(v) != v)
            d = 0;
    } else if (--d < 0) {
        // Below 0 the digit wraps to the largest one the limit allows with the digits around it.
        d = 0;
        const int v = value();
        const int units = dg[4];
        if (!bSigned) {
            switch (index) {
                case 0: d = v % 10000 <= 5535 ? 6 : 5; break;
                case 1: d = dg[0] < 6 ? 9 : (v % 1000 <= 535 ? 5 : 4); break;
                case 2: d = v / 1000 < 65 ? 9 : (v % 100 <= 35 ? 5 : 4); break;
                case 3: d = v / 100 < 655 ? 9 : (units <= 5 ? 3 : 2); break;
                default: d = v / 10 < 6553 ? 9 : 5; break;
            }
        } else {
            const int k = negative ? 1 : 0; // a negative value may reach 32768
            switch (index) {
                case 0: d = v % 10000 <= 2767 + k ? 3 : 2; break;
                case 1: d = dg[0] < 3 ? 9 : (v % 1000 <= 767 + k ? 2 : 1); break;
                case 2: d = v / 1000 < 32 ? 9 : (v % 100 <= 67 + k ? 7 : 6); break;
                case 3: d = v / 100 < 327 ? 9 : (units <= 7 + k ? 6 : 5); break;
                default: d = v / 10 < 3276 ? 9 : 7 + k; break;
            }
        }
    }
    m_lcd.Put(c, kGlyphDigit0 + d);
}

void CPanelEmulator::DrListLeftRight(int right) {
    m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
    const int L = m_nPanelCursor - m_nPanelCursor % 16;
    const int col = m_nPanelCursor % 16;
    const bool bSigned = m_prog.m_bSignedValues != 0;
    int to = col;
    if (m_nPanelEditMode == 0) {
        if (m_lcd.At(L + 10) == kGlyphBlank) {
            // A line that shows an operand: the name and its last digits.
            if (right)
                to = col == 3 ? 8 : col == 8 ? 9 : col;
            else
                to = col == 9 ? 8 : col == 8 ? 3 : col;
        } else if (right) {
            to = col >= 5 && col <= 9 ? col + 1 : col == 3 ? (bSigned ? 5 : 6) : col;
        } else {
            to = col >= 7 && col <= 10 ? col - 1 : col == 6 ? (bSigned ? 5 : 3) : col == 5 ? 3 : col;
        }
    } else if (IsDigitGlyph(m_lcd.At(L + 6))) {
        // A value: the digits and the sign cell before them (with unsigned values Up and Down leave it alone).
        if (right)
            to = col >= 5 && col <= 9 ? col + 1 : col;
        else
            to = col >= 6 && col <= 10 ? col - 1 : col;
    } else if (right) {
        to = col < 15 && IsDigitGlyph(m_lcd.At(L + col + 1)) ? col + 1 : col;
    } else {
        to = col > 0 && IsDigitGlyph(m_lcd.At(L + col - 1)) ? col - 1 : col;
    }
    m_nPanelCursor = L + to;
    m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
}

void CPanelEmulator::DrListCommit() {
    if (m_nPanelEditMode != 1)
        return;
    m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
    const int cursor = m_nPanelCursor;
    const int L = cursor - cursor % 16;
    if (m_pPanelBlock == nullptr || m_pPanelBlock != DataRegisterBlock(L / 16 + 1) || !BlockInProgram(m_pPanelBlock)) {
        // The register's block left the program while its line was open: nothing to store into.
        m_nPanelEditMode = 0;
        m_pPanelBlock = nullptr;
        ShowDataRegisterList();
        m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
        return;
    }
    // The register's own parameter page commits the line: it is copied onto line 2 of that page's layout
    // (columns 1-15), with the cursor on the value's middle digit.
    std::array<int, 64> saved{};
    for (int i = 0; i < 64; ++i)
        saved[static_cast<size_t>(i)] = m_lcd.At(i);
    std::array<int, 15> lineCells{};
    for (int k = 0; k < 15; ++k)
        lineCells[static_cast<size_t>(k)] = m_lcd.At(L + k);
    for (int k = 0; k < 15; ++k)
        m_lcd.Put(33 + k, lineCells[static_cast<size_t>(k)]);
    m_nPanelCursor = 41;
    m_nPanelCursorGlyph = m_lcd.At(41);
    CommitParamField();
    const bool refused = m_nPanelEditMode != 0;
    const int mark = m_lcd.At(38); // the refusal mark, on the copy's column 6
    for (int i = 0; i < 64; ++i)
        m_lcd.Put(i, saved[static_cast<size_t>(i)]);
    m_nPanelCursor = cursor;
    if (refused) {
        // The source is not there: the mark shows on the line (the column the copy's column 6 came from)
        // and the line stays open.
        m_nPanelEditMode = 1;
        m_lcd.Put(L + 5, mark);
        m_nPanelCursorGlyph = m_lcd.At(cursor);
        return;
    }
    m_nPanelEditMode = 0;
    ShowDataRegisterList();
    m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
}

void CPanelEmulator::DrListBack() {
    // Edit 1: the unconfirmed line is dropped, the list shows the stored values, the cursor stays.
    m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
    m_nPanelEditMode = 0;
    ShowDataRegisterList();
    m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
}

} // namespace fbd
