// Editing the ladder from the program page: Select starts the edit of a contact, connector or coil, Up and Down
// step its letter, digits, function and kind on the LCD, Left and Right move within it, OK writes it into the
// program's cell planes (with the double-use check of coils).
#include "lad/view/panel/LadPanel.h"
#include "lad/view/panel/LadPanelEntries.h"
#include "lad/view/panel/LadPanelWords.h"

#include "lad/program/ElementKinds.h"
#include "lad/program/LadderEdits.h"

#include "common/HexDigits.h"
#include "common/panel/PanelText.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

namespace lad {

using namespace panel;

namespace {

int ProgramGlyph(char c) {
    return GlyphFromChar(c);
}

} // namespace

bool CLadPanel::OnProgramPageCell() const {
    return m_nPanelLevel == 2 && m_nPanelMenu == 1 && !m_program.m_bWideLines;
}

bool CLadPanel::OpenCoilBlock(int b) {
    const char f = GlyphToChar(m_lcdCells[b]), L = GlyphToChar(m_lcdCells[b + 1]);
    const int hi = HexDigitValue(GlyphToChar(m_lcdCells[b + 2])),
              lo = HexDigitValue(GlyphToChar(m_lcdCells[b + 3]));
    // The bit coils have no block; a cell that names no block number opens nothing either.
    if (L == ' ' || L == 'Y' || L == 'M' || L == 'Q' || L == 'N' || hi < 0 || lo < 0 || 16 * hi + lo < 1)
        return false;
    // The status line of the page's opening has no place over the block.
    m_host.KillPanelTimer(kTimerProgramMessage);
    m_nProgCursor = m_nLcdCursor;
    m_nPanelEditMode = 3;
    PaintBlockValuePage(f, L, 16 * hi + lo);
    return true;
}

bool CLadPanel::OpenProgramBlock() {
    PutCursorGlyphBack();
    const int k = m_nLcdCursor, c = k % 16;
    if (m_lcdCells[k] == kGlyphBlank)
        return false;
    // The coil cell only (its function column when it is not a plain coil's).
    if (m_program.m_bWideLines || c < 12 || (c == 12 && m_lcdCells[k + 1] == kGlyphCoil))
        return true;
    const int row = k - c;
    m_bBlockValueBack =
        m_lcdCells[row + 12] == ProgramGlyph('P') && m_lcdCells[row + 13] == ProgramGlyph('T');
    OpenCoilBlock(4 * (k / 4));
    return true;
}

void CLadPanel::SetContactGlyphs(int b, char letter, int n) {
    static const char kHex[] = "0123456789ABCDEF";
    m_lcdCells[b] = ProgramGlyph(letter);
    m_lcdCells[b + 1] = ProgramGlyph(kHex[(n / 16) & 15]);
    m_lcdCells[b + 2] = ProgramGlyph(kHex[n % 16]);
}

void CLadPanel::ProgramSelect() {
    PutCursorGlyphBack();
    const int k = m_nLcdCursor, c = k % 16;
    if (m_nPanelEditMode == 0) {
        BuildLcdProgramLines();
        if (c < 12 && c % 4 != 3) {
            const int b = k - c % 4;
            const char first = GlyphToChar(m_lcdCells[b]);
            m_nPanelEditMode = 1;
            if (first < 'A' || first == '-')
                SetContactGlyphs(b, 'I', 1);
        } else if (c < 12) {
            if (k >= 16)
                ToggleVerticalLinkGlyph();
        } else {
            const int b = k - (c - 12);
            const int letter = m_lcdCells[b + 1];
            if (letter == kGlyphBlank) {
                m_lcdCells[b] = kGlyphCoil;
                SetContactGlyphs(b + 1, 'Q', 1);
                m_nPanelEditMode = 1;
            } else if (c > 12 || letter == ProgramGlyph('Q') || letter == ProgramGlyph('T') ||
                       letter == ProgramGlyph('Z') || letter == ProgramGlyph('M')) {
                m_nPanelEditMode = 1;
            }
        }
        TakeCursorGlyph();
        return;
    }
    if (m_nPanelEditMode != 1)
        return;
    if (c < 12 && c % 4 != 3) {
        const int b = k - c % 4;
        const int g = m_lcdCells[b];
        if (g >= ProgramGlyph('A') && g <= ProgramGlyph('Z')) {
            m_lcdCells[b] = g + 32; // the contact's other form
        } else if (g >= ProgramGlyph('a') && g <= ProgramGlyph('z')) {
            m_lcdCells[b] = m_lcdCells[b + 1] = m_lcdCells[b + 2] = kGlyphLine;
        } else if (g == kGlyphLine) {
            m_lcdCells[b] = m_lcdCells[b + 1] = m_lcdCells[b + 2] = kGlyphBlank;
            if (m_lcdCells[b + 3] == kGlyphLine)
                m_lcdCells[b + 3] = kGlyphBlank;
        } else {
            SetContactGlyphs(b, 'I', 1);
        }
    } else if (c < 12) {
        if (m_bLinkToggled) {
            BuildLcdProgramLines();
            m_bLinkToggled = 0;
        } else {
            ToggleVerticalLinkGlyph();
        }
    } else if (c >= 13) {
        const int b = k - (c - 12);
        if (m_lcdCells[b + 1] == kGlyphBlank) {
            m_lcdCells[b] = kGlyphCoil;
            SetContactGlyphs(b + 1, 'Q', 1);
        } else {
            std::fill(m_lcdCells + b, m_lcdCells + b + 4, kGlyphBlank);
        }
    }
    TakeCursorGlyph();
}

void CLadPanel::ProgramStep(bool bUp) {
    PutCursorGlyphBack();
    const int k = m_nLcdCursor, c = k % 16;
    const bool bBasic = m_program.m_bBasicModel != 0;
    auto nextLine = [&] {
        if (bUp && k > 15)
            m_nLcdCursor -= 16;
        else if (!bUp && k < 4784)
            m_nLcdCursor += 16;
    };
    if (c < 12 && c % 4 == 3) {
        // A connector: the link is toggled in the program itself, then the cursor moves one line.
        if (m_bLinkToggled && k >= 16) {
            char& link = m_program.m_links[k - 1];
            if (link == 3) {
                link = 0;
                m_program.m_cells[k] = '-';
            } else {
                link = 3;
                m_program.m_cells[k] = 13;
            }
            ProgramEdited();
            BuildLcdProgramLines();
        }
        m_bLinkToggled = 0;
        nextLine();
        m_nPanelEditMode = 0;
        TakeCursorGlyph();
        return;
    }
    if (c < 12) {
        const int b = k - c % 4;
        const char letter = GlyphToChar(m_lcdCells[b]);
        if (letter == ' ') {
            CommitProgramCell();
            nextLine();
            TakeCursorGlyph();
            return;
        }
        const bool bLower = letter >= 'a' && letter <= 'z';
        const char upper = bLower ? static_cast<char>(letter - 32) : letter;
        if (c % 4 == 0) {
            static const char kCycle[] = "IXZQYMNDTCRG";
            const char* at = std::strchr(kCycle, upper);
            if (!at)
                return;
            int i = static_cast<int>(at - kCycle);
            i = (i + (bUp ? 1 : 11)) % 12;
            char next = kCycle[i];
            if (bBasic && bUp && upper == 'M')
                next = 'D';
            if (bBasic && !bUp && upper == 'D')
                next = 'M';
            m_lcdCells[b] = ProgramGlyph(bLower ? static_cast<char>(next + 32) : next);
            if (next == 'D') {
                m_lcdCells[b + 1] = m_lcdCells[b + 2] = kGlyphMinus;
            } else {
                m_lcdCells[b + 1] = kGlyphDigit0;
                m_lcdCells[b + 2] = kGlyphDigit0 + 1;
            }
        } else if (upper != 'D') {
            const int hi = HexDigitValue(GlyphToChar(m_lcdCells[b + 1]));
            const int lo = HexDigitValue(GlyphToChar(m_lcdCells[b + 2]));
            if (hi < 0 || lo < 0)
                return;
            const int v = 16 * hi + lo;
            const int max = PanelLetterNumberMax(upper, bBasic);
            int n = v;
            if (c % 4 == 1) {
                const int low = lo == 0 ? 1 : lo;
                if (max == 0)
                    n = (v + (bUp ? 16 : 240)) & 0xFF;
                else if (bUp)
                    n = v + 16 > max ? low : v + 16;
                else
                    n = v - 16 < 1 ? (max >= 31 ? low + (max == 63 ? 48 : 16) : low) : v - 16;
                if (bBasic && (max == 15))
                    n = v;
                // Only the high digit is written; a number 0 (T10 up past the top: high digit 0 beside the low
                // digit 0) would name no element, so it takes the low digit 1 as well (T01).
                const int stepped = (n & 0xF0) | lo;
                SetContactGlyphs(b, GlyphToChar(m_lcdCells[b]), stepped ? stepped : 1);
            } else {
                // Up: the number + 1, past the family's limit (15 at most: from a high digit of 1 or more
                // always past it) the low digit 0 of the high digit, 1 on the first. N has no limit: its low
                // digit wraps within its high digit, never to number 0. Only the low digit is written.
                const int limit = max >= 15 ? 15 : max;
                const int high = v & 0xF0;
                const bool bPast = upper == 'N' ? (v & 15) + 1 > 15 : v + 1 > limit;
                if (bUp)
                    n = bPast ? (high ? high : 1) : v + 1;
                else
                    n = v - 1 < 1 || (v & 15) == 0 ? high + std::min(15, max) : v - 1;
                if (n > max && max > 0)
                    n = max;
                SetContactGlyphs(b, GlyphToChar(m_lcdCells[b]), (v & 0xF0) | (n & 15));
            }
        }
        TakeCursorGlyph();
        return;
    }
    // The coil.
    const int b = k - (c - 12);
    const int letter = m_lcdCells[b + 1];
    if (c == 12) {
        int& fn = m_lcdCells[b];
        if (letter == ProgramGlyph('T'))
            fn = fn == kGlyphCoil ? ProgramGlyph('P') : kGlyphCoil;
        else if (letter == ProgramGlyph('Q') || letter == ProgramGlyph('Z') || letter == ProgramGlyph('M')) {
            static const int kUp[4] = {327, 497, 496, 771};
            const int* at = std::find(kUp, kUp + 4, fn);
            if (at != kUp + 4) {
                const int i = static_cast<int>(at - kUp);
                fn = kUp[(i + (bUp ? 1 : 3)) % 4];
            }
        }
    } else if (c == 13) {
        if (m_lcdCells[b + 2] == kGlyphBlank) {
            CommitProgramCell();
            nextLine();
            TakeCursorGlyph();
            return;
        }
        StepCoilKind(b, bUp);
    } else {
        const char kind = GlyphToChar(letter);
        const int hi = HexDigitValue(GlyphToChar(m_lcdCells[b + 2]));
        const int lo = HexDigitValue(GlyphToChar(m_lcdCells[b + 3]));
        if (kind == ' ' || hi < 0 || lo < 0) {
            CommitProgramCell();
            nextLine();
            TakeCursorGlyph();
            return;
        }
        // The coil's number stays within its kind's elements (the kinds table; a basic model has 15 at most
        // of each, one PWM block; S 31). The high digit wraps to the low digit alone above the top and to the
        // highest number with that low digit below 1 (a data register to 240), a low digit 0 counting as 1
        // both ways (T10: up T01, down T11; M10 down M31). The low digit wraps within its high digit.
        const char coil[2] = {GlyphToChar(m_lcdCells[b]), kind};
        const int nKind = ElementKindFromCell(coil);
        // The letter S steps through the 31 numbers the letter names (those of the AS blocks that share it),
        // not through the shift register's one table entry.
        const int max = nKind == kKindShift ? 31 : PanelKindNumberMax(nKind, bBasic);
        const int v = 16 * hi + lo;
        int n = v;
        if (c == 14) {
            const int low = lo ? lo : 1;
            int top = low;
            while (top + 16 <= max)
                top += 16;
            if (!bBasic)
                n = bUp ? (v + 16 > max ? low : v + 16) : (v - 16 < 1 ? (nKind == kKindDR ? max : top) : v - 16);
        } else if (nKind == kKindDR) {
            // A data register's low digit: Up past 15 (from a high digit of 1 or more always) to 0 of the high
            // digit, 1 on the first; Down from 0 or 1 to F of the high digit (at most 240).
            n = bUp ? (v + 1 > 15 ? ((v & 0xF0) ? (v & 0xF0) : 1) : v + 1)
                    : ((v & 15) <= 1 ? (v & 0xF0) + 15 : v - 1);
        } else {
            n = bUp ? ((v & 15) + 1 > std::min(15, max) ? ((v & 0xF0) ? (v & 0xF0) : 1) : v + 1)
                    : ((v & 15) == 0 || v - 1 < 1 ? (v & 0xF0) + std::min(15, max) : v - 1);
        }
        n = std::clamp(n, 1, std::max(1, max));
        SetContactGlyphs(b + 1, kind, n);
    }
    TakeCursorGlyph();
}

void CLadPanel::StepCoilKind(int b, bool bUp) {
    // The kinds a coil steps through, in the order of Up; which of them the model has comes from their rows
    // of the element kinds table (the model code bit a kind needs, the kinds a basic model lacks).
    static const int kCycle[] = {kKindQ,  kKindY,  kKindM,  kKindN,  kKindT,  kKindC,
                                 kKindR,  kKindG,  kKindH,  kKindL,  kKindP,  kKindAS,
                                 kKindMD, kKindPI, kKindMX, kKindAR, kKindDR, kKindShift};
    constexpr int nKinds = (int)std::size(kCycle);
    const int code = m_host.PanelModelCode();
    const bool bBasic = m_program.m_bBasicModel != 0;
    const char cell[2] = {GlyphToChar(m_lcdCells[b]), GlyphToChar(m_lcdCells[b + 1])};
    const int kind = ElementKindFromCell(cell);
    int i = 0;
    while (i < nKinds && kCycle[i] != kind)
        ++i;
    if (i == nKinds)
        return;
    auto allowed = [&](int k) {
        const ElementKind* row = FindElementKind(k);
        return row && (row->nModelBit == 0 || (code & row->nModelBit) != 0) && !(bBasic && row->bNotBasic);
    };
    do
        i = (i + (bUp ? 1 : nKinds - 1)) % nKinds;
    while (!allowed(kCycle[i]));
    const char* letters = FindElementKind(kCycle[i])->pszLetters;
    if (letters[1] == 0) {
        m_lcdCells[b] = kGlyphCoil;
        SetContactGlyphs(b + 1, letters[0], 1);
    } else {
        m_lcdCells[b] = ProgramGlyph(letters[0]);
        SetContactGlyphs(b + 1, letters[1], 1);
    }
}

void CLadPanel::ProgramMoveInEdit(int d) {
    PutCursorGlyphBack();
    const int k = m_nLcdCursor, c = k % 16;
    if (c < 12 && c % 4 == 3) {
        // Leaving a connector: the toggled link follows into the program.
        if (m_bLinkToggled && k >= 16) {
            char& link = m_program.m_links[k - 1];
            link = link == 3 ? 0 : 3;
            m_program.m_cells[k] = link == 3 ? 13 : '-';
            ProgramEdited();
            BuildLcdProgramLines();
        }
        m_bLinkToggled = 0;
        m_nLcdCursor = std::clamp(k + d, 0, 4799);
        m_nPanelEditMode = 0;
        TakeCursorGlyph();
        return;
    }
    if (d < 0) {
        if (c % 4 == 0 && c < 12) {
            if (k != 0) {
                CommitProgramCell();
                PutCursorGlyphBack();
                m_nLcdCursor = std::max(0, k - 1);
                TakeCursorGlyph();
            }
            return;
        }
        if (c == 12 || c == 13) {
            if (c == 13) {
                const char l = GlyphToChar(m_lcdCells[k]);
                if (l == 'Q' || l == 'T' || l == 'Z' || l == 'M') {
                    m_nLcdCursor = k - 1;
                    TakeCursorGlyph();
                    return;
                }
            }
            // Leaving the coil to the left writes it as the LCD shows it (all four bytes, the number's low
            // digit too) and goes on browsing the ladder: no double-use check and no block page, which are
            // OK's; the program check finds a coil used twice before a run or a write.
            WriteCoilBytes(k - (c - 12));
            m_nLcdCursor = std::max(0, k - (c == 13 ? 2 : 1));
            m_nPanelEditMode = 0;
            TakeCursorGlyph();
            ProgramEdited();
            m_host.ProgramCellsChanged();
            return;
        }
        m_nLcdCursor = k - 1;
    } else {
        if (c == 2 || c == 6 || c == 10) {
            CommitProgramCell();
            return;
        }
        if (c == 15)
            return;
        m_nLcdCursor = k + 1;
    }
    TakeCursorGlyph();
}

void CLadPanel::ProgramEdited() {
    m_host.SetModifiedFlag();
    m_host.TakeUndoSnapshot();
}

void CLadPanel::CommitProgramCell() {
    PutCursorGlyphBack();
    const int k = m_nLcdCursor, c = k % 16;
    char* cells = m_program.m_cells;
    if (c < 12 && c % 4 != 3) {
        const int b = k - c % 4;
        for (int i = 0; i < 3; ++i) {
            const char ch = GlyphToChar(m_lcdCells[b + i]);
            cells[b + i] = m_lcdCells[b + i] == kGlyphLine ? '-' : ch;
        }
        const char letter = GlyphToChar(m_lcdCells[b]);
        const int conn = m_lcdCells[b + 3];
        const bool bLineGlyph = conn == kGlyphLine || (c % 4 == 0 && conn == kGlyphMinus);
        if (letter == ' ' && bLineGlyph) {
            cells[b + 3] = 0;
            m_lcdCells[b + 3] = kGlyphBlank;
        } else if (letter != ' ' && conn == kGlyphBlank) {
            cells[b + 3] = '-';
            m_lcdCells[b + 3] = kGlyphLine;
        }
        // The next contact; from a digit past a blank coil function to the coil's number.
        int next = b + 4;
        if (c % 4 != 0 && next % 16 == 12 && m_lcdCells[next] == kGlyphBlank)
            next += c % 4 == 1 ? 2 : 1;
        m_nLcdCursor = std::min(next, 4799);
    } else if (c < 12) {
        if (m_bLinkToggled && k >= 16) {
            char& link = m_program.m_links[k - 1];
            link = link == 3 ? 0 : 3;
            cells[k] = link == 3 ? 13 : '-';
        }
        m_bLinkToggled = 0;
        m_nLcdCursor = k + 1;
    } else {
        if (!CommitCoil())
            return;
    }
    m_nPanelEditMode = 0;
    if (m_nLcdCursor % 16 == 13 && m_lcdCells[m_nLcdCursor] == kGlyphBlank)
        ++m_nLcdCursor;
    TakeCursorGlyph();
    ProgramEdited();
    m_host.ProgramCellsChanged();
    // A new block coil: its value page opens at once.
    if (c >= 12)
        OpenCoilBlock(4 * (k / 4));
}

bool CLadPanel::CommitCoil() {
    const int k = m_nLcdCursor;
    const int b = 4 * (k / 4), line = k / 16;
    const char f = GlyphToChar(m_lcdCells[b]), L = GlyphToChar(m_lcdCells[b + 1]);
    const int hi = HexDigitValue(GlyphToChar(m_lcdCells[b + 2])), lo = HexDigitValue(GlyphToChar(m_lcdCells[b + 3]));
    const int n = hi >= 0 && lo >= 0 ? 16 * hi + lo : 0;
    const char* cells = m_program.m_cells;
    const bool bPair = m_lcdCells[b] == ProgramGlyph('P');
    bool bConflict = false;
    for (int j = 0; j < kLadderLines && !bConflict; ++j) {
        const int row = 16 * j;
        if (row + 12 == b)
            continue;
        const char sl = cells[row + 13], sf = cells[row + 12];
        const int shi = HexDigitValue(cells[row + 14]), slo = HexDigitValue(cells[row + 15]);
        const int m = shi >= 0 && slo >= 0 ? 16 * shi + slo : -1;
        if (L == 'T') {
            if (sl != 'T')
                continue;
            bConflict = m == n || (bPair && m == n + 1) || (sf == 'P' && n == m + 1);
        } else if (L != ' ' && L != 'M' && L != 'N' && L != 'Q' && L != 'Y') {
            if (sl != L || cells[row + 14] != GlyphToChar(m_lcdCells[b + 2]) ||
                cells[row + 15] != GlyphToChar(m_lcdCells[b + 3]))
                continue;
            if (L == 'R' && ((f == 'A' && sf != 'A') || (f == 'D' && sf != 'D')))
                continue;
            bConflict = true;
        }
    }
    const int w = m_bBlockPageAbs ? 0 : 16 * m_nLcdTopRow;
    if (bConflict || (L == 'T' && bPair && n == 0x1F)) {
        for (int i = 0; i < 4; ++i)
            m_savedCellGlyphs[i] = m_lcdCells[b + i];
        if (bConflict) {
            PutText(w, "DOUBLE USED");
            m_lcdCells[w + 11] = 280;
        } else {
            m_savedCellGlyphs[0] = ProgramGlyph('P');
            const int notice[7] = {325, 326, 279, 327, 331, 317, 280};
            std::copy(notice, notice + 7, m_lcdCells + w);
        }
        if (line == w / 16)
            TakeCursorGlyph();
        m_host.SetPanelTimer(kTimerProgramRestore, 1000);
        return false;
    }
    (void)line;
    m_bBlockValueBack = 0;
    if (L == 'T' && n >= 1 && n + 1 <= 31) {
        auto entry = [&](int num) { return PanelKindEntry(m_program, kKindT, num).data(); };
        if (bPair) {
            m_bBlockValueBack = 1;
            if (entry(n)[1] < 'p')
                for (int num : {n, n + 1}) {
                    BYTE* e = entry(num);
                    e[1] = 'q';
                    e[2] = e[3] = 0;
                    e[4] = 'T';
                    e[5] = static_cast<BYTE>(n + 1);
                }
        } else if (k % 16 == 12 && entry(n)[1] > 'o') {
            for (int num : {n, n + 1}) {
                BYTE* e = entry(num);
                e[1] = static_cast<BYTE>((e[1] & 0x0F) | 0x10);
            }
        }
    }
    WriteCoilBytes(b);
    return true;
}

void CLadPanel::WriteCoilBytes(int b) {
    const char f = GlyphToChar(m_lcdCells[b]), L = GlyphToChar(m_lcdCells[b + 1]);
    char* out = m_program.m_cells;
    const int fg = m_lcdCells[b];
    if (fg == ProgramGlyph('P'))
        out[b] = 'P';
    else if (fg == 496)
        out[b] = static_cast<char>(226);
    else if (fg == 497)
        out[b] = static_cast<char>(227);
    else if (fg == kGlyphCoil)
        out[b] = 7;
    for (int i = 1; i < 4; ++i)
        out[b + i] = GlyphToChar(m_lcdCells[b + i]);
    if (f == 'A' && L == 'R')
        out[b] = 'A';
    else if (f == 'D' && L == 'R')
        out[b] = 'D';
    else if (L == 'X' || L == 'D')
        out[b] = 'M';
    else if (L == 'I')
        out[b] = 'P';
    else if (f == 'A' && L == 'S')
        out[b] = 'A';
}

} // namespace lad

namespace lad {

using namespace panel;

namespace {

// The index of the per-line data (flags, comments) of program line r: the r-th entry whose flag is 0.
int LineDataIndex(const CLadProgram& p, int r) {
    int seen = 0;
    for (int k = 0; k < kDisplayRows; ++k)
        if (p.m_lineFlags[k] == 0 && seen++ == r)
            return k;
    return -1;
}

// A line as a new one is: blank characters, no connectors, no links.
void ClearLine(CLadProgram& p, int r) {
    std::memset(p.m_cells + 16 * r, ' ', 16);
    for (int k = 0; k < 3; ++k)
        p.m_cells[16 * r + 4 * k + 3] = 0;
    std::memset(p.m_links + 16 * r, 0, 16);
}

} // namespace

void CLadPanel::ProgramDelete() {
    PutCursorGlyphBack();
    const int k = m_nLcdCursor, col = k % 16;
    char* cells = m_program.m_cells;
    char* links = m_program.m_links;
    if (m_bKeyHold) {
        m_nPanelEditMode = 88;
        WriteDeleteLinePrompt();
        m_bKeyHold = 0;
        m_host.SetPanelCursor(kCursorKey);
        return;
    }
    auto blankOrZero = [](char c) { return c == ' ' || c == 0; };
    // The line and the one above it as they were (a connector's rule settles the connector above too): a
    // Delete that changes nothing, on an empty cell, takes no undo step.
    char cellsBefore[32], linksBefore[32];
    const int above = std::max(0, 16 * (k / 16) - 16);
    std::memcpy(cellsBefore, cells + above, 32);
    std::memcpy(linksBefore, links + above, 32);
    if (col < 12 && k % 4 == 3) {
        for (int i = 1; i <= 3; ++i)
            links[k - i] = 0;
        char& x = cells[k];
        if (x == 13) {
            x = blankOrZero(cells[k - 3]) ? 0 : '-';
            links[k - 2] = links[k - 3] = 0;
        } else if (x == 5) {
            x = 3;
        }
        // A link mark settles to a line when the cell it is read against holds something: for the connector
        // itself the one to its left (none in column 3), for the connector one line up that connector's own
        // contact.
        auto settle = [&](int at, int neighbour) {
            if (cells[at] == 3)
                cells[at] = neighbour >= 0 && !blankOrZero(cells[neighbour]) ? '-' : 0;
            else if (cells[at] == 5)
                cells[at] = 13;
        };
        settle(k, col > 3 ? k - 4 : -1);
        // The same column one line up, never before the planes (line 0 has none).
        if (k >= 16)
            settle(k - 16, k - 19);
    } else if (k > 15 && col < 12 && k % 4 == 2) {
        return;
    } else {
        const int b = 4 * (k / 4);
        links[b] = links[b + 1] = 0;
        cells[b] = cells[b + 1] = cells[b + 2] = ' ';
        if (col >= 12)
            cells[b + 3] = ' ';
        else if (cells[b + 3] == '-')
            cells[b + 3] = 0;
        if (col < 12 && m_lcdCells[b + 3] == kGlyphMinus) {
            cells[b + 3] = 0;
            m_lcdCells[b + 3] = kGlyphBlank;
        }
    }
    if (std::memcmp(cellsBefore, cells + above, 32) != 0 || std::memcmp(linksBefore, links + above, 32) != 0) {
        ProgramEdited();
        m_host.ProgramCellsChanged();
    }
    BuildLcdProgramLines();
    TakeCursorGlyph();
}

void CLadPanel::WriteDeleteLinePrompt() {
    const int row = 16 * (m_nLcdTopRow + 2);
    // Columns 0-11 of line 2 (the words and the line number) and the answer line below; columns 12-15 of line
    // 2 keep the coil that program line shows.
    std::fill(m_lcdCells + row, m_lcdCells + row + 12, kGlyphBlank);
    std::fill(m_lcdCells + row + 16, m_lcdCells + row + 32, kGlyphBlank);
    PutWord(row, kDeleteLineWord);
    PutText(row + 9, Format("%.3d", m_nLcdCursor / 16 + 1).c_str());
    PutEscOkLine(row + 16);
}

void CLadPanel::PutEscOkLine(int c) {
    PutText(c, "ESC");
    m_lcdCells[c + 4] = 310;
    PutText(c + 8, "OK");
    m_lcdCells[c + 11] = 310;
}

void CLadPanel::InsertProgramLine() {
    // The page shows no ladder of 6-cell lines: nothing is inserted blind.
    if (m_program.m_bWideLines)
        return;
    PutCursorGlyphBack();
    // The ladder editor's insertion at the display row of the cursor's line: only when the last row in use
    // is an empty program line (a comment row last, or a line in use there, refuses), within the grid's own
    // lines (200 or 300), the line's comments moving with it and the new line's cleared.
    const int k = LineDataIndex(m_program, m_nLcdCursor / 16);
    if (k >= 0 && InsertBlankLine(m_program, k, false, m_host.PanelRowStates(), 0)) {
        ProgramEdited();
        m_host.ProgramCellsChanged();
    }
    BuildLcdProgramLines();
    m_nLcdCursorGlyph = kGlyphBlank;
}

void CLadPanel::DeleteProgramLine() {
    PutCursorGlyphBack();
    const int r = m_nLcdCursor / 16;
    const int k = LineDataIndex(m_program, r);
    if (k >= 0 && k < kDisplayRows - 1) {
        std::memmove(m_program.m_lineFlags + k, m_program.m_lineFlags + k + 1, kDisplayRows - 1 - k);
        std::memmove(m_program.m_comments[k], m_program.m_comments[k + 1],
                     sizeof m_program.m_comments[0] * static_cast<size_t>(kDisplayRows - 1 - k));
        m_program.m_lineFlags[kDisplayRows - 1] = 0;
        std::memset(m_program.m_comments[kDisplayRows - 1], 0, sizeof m_program.m_comments[0]);
        // The rows' block panels move up with their lines.
        if (LadRowState* rows = m_host.PanelRowStates())
            for (std::array<int, kDisplayRows>* a : {&rows->hover, &rows->pinned, &rows->skip}) {
                std::move(a->begin() + k + 1, a->end(), a->begin() + k);
                a->back() = 0;
            }
    }
    if (r < kLadderLines - 1) {
        std::memmove(m_program.m_cells + 16 * r, m_program.m_cells + 16 * (r + 1), 16 * (kLadderLines - 1 - r));
        std::memmove(m_program.m_links + 16 * r, m_program.m_links + 16 * (r + 1), 16 * (kLadderLines - 1 - r));
    }
    ClearLine(m_program, kLadderLines - 1);
    ProgramEdited(); // a deletion is one undo step, as an insertion is
    m_host.ProgramCellsChanged();
    BuildLcdProgramLines();
    m_nPanelEditMode = 0;
    TakeCursorGlyph();
}

} // namespace lad
