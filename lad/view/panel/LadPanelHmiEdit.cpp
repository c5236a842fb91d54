// Editing and forcing on a shown HMI page: Select marks the page's editable cells and puts the cursor on the
// first (a field selected), Select again starts the edit of a set value (its setting from the block's table
// into the line; while monitoring, only on a page shown by hand), Select while editing cycles the value's reference kind; Left and Right move over the value's
// digits, Up and Down step them (or switch an on/off label), OK stores the line into the block's table, the
// analog output or the data register (a bit element's state into the simulation, or forced on the relay from a
// page shown by hand while monitoring) and, with the link up, sends the block's new setting to the relay. Back (the key handler) leaves
// the edit, then the selection.
#include "lad/view/panel/LadPanel.h"

#include "lad/view/panel/HmiParamFrame.h"

#include "lad/program/ImageOperands.h"

#include "common/HexDigits.h"
#include "common/link/RelayProtocol.h"
#include "common/panel/PanelTables.h"
#include "common/panel/PanelText.h"

#include <algorithm>
#include <cstdio>

namespace lad {

using namespace panel;

namespace {

constexpr int kGlyphOnOff = 326; // the first glyph of the on and off labels
constexpr int kGlyphOnMark = 325, kGlyphOffMark = 317;
// The library's text of a failed exchange with the relay.
constexpr UINT kStrPanelCommunicationError = 61586;

bool IsEitherCaseLetterGlyph(int g) {
    return g >= kGlyphLetterA && g <= kGlyphLetterA + 57;
}

// The first glyph of a weekday word in any panel language: a Latin letter, a Cyrillic letter of its own shape or
// a built-in Chinese character.
bool IsWeekdayLetterGlyph(int g) {
    return IsEitherCaseLetterGlyph(g) || g == kGlyphWord16 ||
           (g >= kLadCyrillicFirst && g < kLadCyrillicFirst + kCyrillicLetters);
}

} // namespace

int CLadPanel::ReadHmiWeekdayGlyphs(int a, int b) const {
    const int w = ReadWeekdayGlyphs(a, b);
    if (w != 0)
        return w;
    // The field shows its own pair until a step writes the language's: both read back as the day they show, so
    // a weekday left as shown keeps its day (the language's pairs and the field's never name two days).
    for (int day = 0; day < 7; ++day) {
        int pair[2];
        HmiWeekdayPair(day, pair);
        if (m_lcdCells[a] == pair[0] && m_lcdCells[b] == pair[1])
            return day;
    }
    return 0;
}

bool CLadPanel::HmiPageOnDisplay() const {
    return m_nPanelLevel == 1 && !m_bPasswordPrompt && !m_bPanelPasswordPage &&
           (m_nHmiCount > 0 || m_bHmiShown) && m_nCurHmiPage >= 1 && m_nCurHmiPage <= 31;
}

bool CLadPanel::HmiSelectOnPage() {
    const bool bMonitor = m_host.RunState().bMonitor != 0;
    if (!m_bHmiEditing) {
        MarkHmiEditCells();
        const int* first = std::find(m_hmiEditable, m_hmiEditable + kLcdWindowCells, 1);
        if (first == m_hmiEditable + kLcdWindowCells)
            return false;
        PutCursorGlyphBack();
        m_nLcdCursor = (int)(first - m_hmiEditable);
        TakeCursorGlyph();
        ReadHmiMarkerState();
        m_bHmiShown = m_bHmiEditing = 1;
    } else if (!m_bHmiValueEdit) {
        // The selected field's edit; while monitoring, a page an HMI block shows (a block on) opens
        // none, neither a setting nor a marker's on/off label: the relay's program owns that page.
        // Pages shown by hand, no block on, edit as while simulating: OK stores the setting and sends
        // it to the relay, or forces the marker there.
        if (bMonitor && m_nHmiCount > 0)
            return true;
        ReadHmiMarkerState();
        m_bHmiValueEdit = 1;
        BeginHmiSetValueEdit();
    } else if ((!bMonitor || m_nHmiCount == 0) && !m_host.PanelBrandVariant()) {
        // The field's next source, except under the view's brand variant flag.
        CycleHmiSetValueKind();
    }
    return true;
}

bool CLadPanel::HmiPageKey(int nKey) {
    // With key-hold the arrow keys still act on a selected field (Up and Down in every case, Left and Right
    // where the display level lets them on), and Select acts on the page as it does without key-hold. OK's
    // key-hold action, the quick clock, is there only while no HMI block is on: with one on, OK acts on the
    // page as without key-hold (it stores a value being edited). The other keys take their key-hold actions.
    const bool bArrow = nKey == kKeyUp || nKey == kKeyDown || nKey == kKeyLeft || nKey == kKeyRight;
    const bool bPageOk = nKey == kKeyOk && m_nHmiCount > 0;
    // The release of the Select that showed the pages (held) is no Select on a page.
    const bool bHoldRelease = m_bHmiShownByHold && nKey == kKeySelect;
    m_bHmiShownByHold = 0;
    if (!HmiPageOnDisplay() || bHoldRelease || (m_bKeyHold && !bArrow && nKey != kKeySelect && !bPageOk))
        return false;
    switch (nKey) {
        case kKeySelect:
            if (!HmiSelectOnPage())
                return false;
            break;
        case kKeyOk:
            if (!m_bHmiEditing)
                return false;
            // OK stores an edit; a field only selected keeps the page as it is.
            if (m_bHmiValueEdit)
                CommitHmiEdit();
            break;
        case kKeyUp:
        case kKeyDown:
            if (!m_bHmiEditing)
                return false;
            // With the arrow keys as inputs and no key-hold, over a display page other than page 0 the keys
            // do nothing at all (no repaint either), as at the display level itself.
            if (m_program.m_sysSettings[0] != 0 && !m_bKeyHold && m_nMenuItem != 0)
                return true;
            // Selected: Up and Down go to another field; in an edit they step the value.
            if (m_bHmiValueEdit)
                StepHmiField(nKey == kKeyUp);
            else
                SelectHmiField(nKey == kKeyUp);
            break;
        case kKeyLeft:
        case kKeyRight:
            if (!m_bHmiEditing)
                return false;
            // The display level's forms first; with key-hold the key goes on only over display page 13 (or 11
            // and 12 with the arrow keys as inputs), elsewhere it does nothing.
            if (!DisplayFormKey())
                return true;
            MoveHmiCursor(nKey == kKeyRight);
            break;
        default:
            return false;
    }
    m_host.RepaintView();
    return true;
}

void CLadPanel::MarkHmiEditCells() {
    std::fill(std::begin(m_hmiEditable), std::end(m_hmiEditable), 0);
    const BYTE* page = m_program.m_hmiPages[m_nCurHmiPage];
    const int bRun = m_bPanelRun ? 1 : 0;
    for (int r = 0; r < 4; ++r) {
        const BYTE* line = page + 16 * r;
        const int c = 16 * r;
        const char kind = (char)line[1];
        if (line[0] == 0xF0) {
            switch (kind) {
                case 'M':
                    m_hmiEditable[c + 5] = bRun;
                    break;
                case 'T':
                case 'C':
                case 'G':
                    m_hmiEditable[IsDigitGlyph(m_lcdCells[c + 5]) ? c + 5 : c + 8] = 1;
                    break;
                case 'O':
                    m_hmiEditable[IsDigitGlyph(m_lcdCells[c + 6]) ? c + 6 : c + 9] = 1;
                    break;
                case 'D':
                    m_hmiEditable[IsDigitGlyph(m_lcdCells[c + 7]) ? c + 7 : c + 9] = 1;
                    break;
                case 'R': {
                    const int n = 16 * HexCharToValue((char)line[2]) + HexCharToValue((char)line[3]);
                    // Mode 3: the years (selector 1) step digit by digit from cell 5; a date's month and day
                    // (selectors 2 and 3, the point between them) step at cells 6 and 9, as a time's hour and
                    // minute do, so its field starts on the month: from cell 5 no key would reach either.
                    const bool bDates = n >= 1 && n <= 31 && (m_program.m_tblR[1 + 10 * (n - 1) + 1] >> 4) == 3;
                    m_hmiEditable[bDates && line[5] != '2' && line[5] != '3' ? c + 5 : c + 6] = 1;
                    break;
                }
                default:
                    break;
            }
        } else if (line[0] == 0xF1) {
            if (kind == 'M')
                m_hmiEditable[c + 5] = bRun;
        } else {
            // A text line: its first in-row field, when it is a marker.
            for (int i = 0; i + 1 < 16; ++i)
                if (line[i] == 0xF2) {
                    if (line[i + 1] == 'M')
                        m_hmiEditable[c + i] = bRun;
                    break;
                }
        }
    }
}

void CLadPanel::ReadHmiMarkerState() {
    const BYTE* line = m_program.m_hmiPages[m_nCurHmiPage] + 16 * (m_nLcdCursor / 16);
    const int col = m_nLcdCursor % 16;
    int n = 0;
    if ((line[0] == 0xF1 || line[0] == 0xF0) && line[1] == 'M')
        n = 16 * HexCharToValue((char)line[2]) + HexCharToValue((char)line[3]);
    else if (col + 3 < 16 && line[col] == 0xF2 && line[col + 1] == 'M')
        n = 16 * HexCharToValue((char)line[col + 2]) + HexCharToValue((char)line[col + 3]);
    if (n >= 1 && n <= 63)
        m_hmiForceState = m_host.RunState().simM[n - 1] ? 1 : 0;
}

void CLadPanel::BeginHmiSetValueEdit() {
    PutCursorGlyphBack();
    const int c = 16 * (m_nLcdCursor / 16);
    const BYTE* line = m_program.m_hmiPages[m_nCurHmiPage] + c;
    const char kind = (char)line[1];
    if (line[0] != 0xF0 || (kind != 'T' && kind != 'C' && kind != 'G')) {
        TakeCursorGlyph();
        return;
    }
    const int n = 16 * HexCharToValue((char)line[2]) + HexCharToValue((char)line[3]);
    const int s = line[5] >= '1' && line[5] <= '3' ? line[5] - '0' : 1;
    if (n < 1 || n > 31) {
        TakeCursorGlyph();
        return;
    }
    int v[16];
    GetHmiValueGlyphs(m_program, kind, n, s, v);
    const BYTE* e = nullptr;
    int count = 5;
    if (kind == 'T') {
        e = m_program.m_tblT + 1 + 10 * (n - 1);
        const int base = e[1] & 0x0F;
        if (IsDigitGlyph(v[0]) && base == 1)
            v[4] = v[3], v[3] = v[2], v[2] = kGlyphPoint;
        else if (IsDigitGlyph(v[0]) && base == 2)
            v[4] = v[3], v[3] = kGlyphPoint;
    } else if (kind == 'G') {
        // A comparator's constant (its reference or an input) shows as the page shows it: two digits, the
        // point, two digits, which OK reads back as the two packed pairs.
        if (IsDigitGlyph(v[0]))
            v[4] = v[3], v[3] = v[2], v[2] = kGlyphPoint;
    } else if (kind == 'C') {
        // A counter's value keeps all six digits (the form of mode 8's first value: two, the point, two).
        e = m_program.m_tblC + 1 + 10 * (n - 1);
        if ((e[1] >> 4) == 8 && s == 1 && IsDigitGlyph(v[0]))
            v[4] = v[3], v[3] = v[2], v[2] = kGlyphPoint;
        else if (IsDigitGlyph(v[0]))
            count = 6;
    }
    for (int i = 0; i < count; ++i)
        m_lcdCells[c + 5 + i] = v[i] == 0 ? kGlyphBlank : v[i];
    if (m_lcdCells[c + 5] > kGlyphDigit0 + 9)
        m_nLcdCursor = c + 8;
    const int g10 = m_lcdCells[c + 10];
    if (count == 5 && g10 != GlyphFromChar('V') && g10 != GlyphFromChar('S') && g10 != GlyphFromChar('M'))
        m_lcdCells[c + 10] = kGlyphBlank;
    TakeCursorGlyph();
}

void CLadPanel::CycleHmiSetValueKind() {
    PutCursorGlyphBack();
    const int c = 16 * (m_nLcdCursor / 16);
    const BYTE* line = m_program.m_hmiPages[m_nCurHmiPage] + c;
    const char kind = (char)line[1];
    const int n = 16 * HexCharToValue((char)line[2]) + HexCharToValue((char)line[3]);
    if (line[0] != 0xF0 || kind == 'R' || n < 1) {
        TakeCursorGlyph();
        return;
    }
    int* cells = m_lcdCells + c;
    switch (kind) {
        case 'T':
            if (n > 31)
                break;
            CycleRefKind(c + 5, 5);
            if (IsDigitGlyph(cells[5])) {
                const int base = m_program.m_tblT[1 + 10 * (n - 1) + 1] & 0x0F;
                const int d0 = kGlyphDigit0;
                cells[5] = cells[6] = d0;
                if (base == 1)
                    cells[7] = kGlyphPoint, cells[8] = d0, cells[9] = d0;
                else if (base == 2)
                    cells[7] = d0, cells[8] = kGlyphPoint, cells[9] = d0;
                else
                    cells[7] = d0, cells[8] = d0, cells[9] = kGlyphBlank;
                m_nLcdCursor = c + 5;
            }
            break;
        case 'C': {
            if (n > 31)
                break;
            const bool bGate = (m_program.m_tblC[1 + 10 * (n - 1) + 1] >> 4) == 8 && line[5] == '1';
            CycleRefKind(c + 5, bGate ? 5 : 6);
            if (IsDigitGlyph(cells[5])) {
                if (bGate)
                    cells[7] = kGlyphPoint, cells[8] = cells[9] = kGlyphDigit0;
                m_nLcdCursor = c + 5;
            }
            break;
        }
        case 'G':
            CycleRefKind(c + 5, 5);
            if (cells[6] == kGlyphDigit0)
                cells[7] = kGlyphPoint;
            break;
        case 'O':
            CycleRefKind(c + 6, 5);
            if (IsDigitGlyph(cells[6])) {
                const int d0 = kGlyphDigit0;
                cells[6] = cells[7] = d0, cells[8] = kGlyphPoint, cells[9] = cells[10] = d0;
                m_nLcdCursor = c + 6;
            }
            break;
        case 'D':
            CycleRefKind(c + 7, 5);
            cells[6] = kGlyphBlank;
            break;
        default:
            break;
    }
    TakeCursorGlyph();
}

void CLadPanel::MoveHmiCursor(bool bRight) {
    const int c = 16 * (m_nLcdCursor / 16);
    const BYTE* line = m_program.m_hmiPages[m_nCurHmiPage] + c;
    if (line[0] != 0xF0)
        return;
    const char kind = (char)line[1];
    const int* cells = m_lcdCells + c;
    PutCursorGlyphBack();
    int col = m_nLcdCursor % 16;
    const int d = bRight ? 1 : -1;
    if (kind == 'R') {
        if (!IsWeekdayLetterGlyph(cells[5]) && cells[7] == kGlyphMinus) {
            col = std::clamp(col + d, 5, 9);
            if (col == 7)
                col += d;
        } else if (!bRight && col == 9) {
            col = 6;
        } else if (bRight && col == 6) {
            col = 9;
        }
    } else {
        // (A register's line holds its number's second character in cell 4: DR0A moves as DR01 does.)
        const int g4 = kind == 'D' ? kGlyphBlank : cells[4], gc = m_lcdCells[m_nLcdCursor];
        if (g4 == GlyphFromChar('A') || g4 == GlyphFromChar('T') || g4 == GlyphFromChar('C') ||
            gc == GlyphFromChar('V')) {
            TakeCursorGlyph();
            return;
        }
        int lo = 5, hi = 5;
        switch (kind) {
            case 'C':
                if (cells[7] == kGlyphPoint)
                    lo = 5, hi = 9;
                else
                    lo = IsEitherCaseLetterGlyph(cells[6]) ? 7 : 5, hi = 10;
                break;
            case 'T':
                // The point after two digits (time base 1) or three (time base 2).
                if (cells[7] == kGlyphPoint || cells[8] == kGlyphPoint)
                    lo = 5, hi = 9;
                else
                    lo = IsEitherCaseLetterGlyph(cells[6]) ? 7 : 5, hi = 8;
                break;
            case 'G':
                if (cells[6] == kGlyphPoint || cells[7] == kGlyphPoint)
                    lo = 5, hi = 9;
                else
                    lo = 7, hi = 8;
                break;
            case 'O':
                // The value from cell 6 (cell 5 holds the line's label).
                if (cells[8] == kGlyphPoint)
                    lo = 6, hi = 10;
                else
                    lo = IsEitherCaseLetterGlyph(cells[7]) ? 8 : 6, hi = 9;
                break;
            case 'D':
                // The sign cell (6, signed registers only) and the five digits 7-11; an operand's number 9-10.
                if (IsEitherCaseLetterGlyph(cells[8]))
                    lo = 9, hi = 10;
                else
                    lo = SignedDR() ? 6 : 7, hi = 11;
                break;
            default:
                TakeCursorGlyph();
                return;
        }
        // The next stop within the field: a point or a blank cell is passed over (a register's sign cell is a
        // stop, blank for a positive value); with no stop left the cursor stays.
        auto stop = [&](int k) {
            if (kind == 'D' && k == 6)
                return true;
            return cells[k] != kGlyphBlank && cells[k] != kGlyphPoint;
        };
        for (int k = col + d; k >= lo && k <= hi; k += d)
            if (stop(k)) {
                col = k;
                break;
            }
    }
    m_nLcdCursor = c + col;
    TakeCursorGlyph();
    if (!m_bHmiValueEdit)
        m_lcdCells[m_nLcdCursor] = kGlyphBlockCursor;
}

void CLadPanel::StepHmiField(bool bUp) {
    PutCursorGlyphBack();
    const int c = 16 * (m_nLcdCursor / 16);
    const int col = m_nLcdCursor % 16;
    const BYTE* line = m_program.m_hmiPages[m_nCurHmiPage] + c;
    if (line[0] == 0xF0 && line[1] == 'R') {
        const int n = 16 * HexCharToValue((char)line[2]) + HexCharToValue((char)line[3]);
        const int s = line[5] >= '1' && line[5] <= '3' ? line[5] - '0' : 1;
        const int m = n >= 1 && n <= 31 ? m_program.m_tblR[1 + 10 * (n - 1) + 1] >> 4 : 0;
        const int d = bUp ? 1 : -1;
        auto wrap = [&](int v, int lo, int hi) { return v > hi ? lo : v < lo ? hi : v; };
        auto two = [&](int v) {
            m_lcdCells[m_nLcdCursor - 1] = kGlyphDigit0 + (v / 10) % 10;
            m_lcdCells[m_nLcdCursor] = kGlyphDigit0 + v % 10;
        };
        // Each value steps from what the line shows (the line is the edit; OK reads it back).
        if (m == 1 || m == 2) {
            if (s == 1 && (col == 6 || col == 9)) {
                const int w = wrap(ReadHmiWeekdayGlyphs(m_nLcdCursor - 1, m_nLcdCursor) + d, 0, 6);
                WriteWeekdayPair(w, m_nLcdCursor - 1, m_nLcdCursor);
            } else if (s >= 2 && (col == 6 || col == 9)) {
                two(wrap(10 * CellDigit(m_nLcdCursor - 1) + CellDigit(m_nLcdCursor) + d, 0,
                         col == 6 ? 23 : 59));
            }
        } else if (m == 3) {
            if (s == 1 && IsDigitGlyph(m_lcdCells[m_nLcdCursor])) {
                m_lcdCells[m_nLcdCursor] = kGlyphDigit0 + wrap(CellDigit(m_nLcdCursor) + d, 0, 9);
            } else if (s >= 2 && (col == 6 || col == 9)) {
                int month = std::clamp(10 * CellDigit(c + 5) + CellDigit(c + 6), 1, 12);
                int day = std::clamp(10 * CellDigit(c + 8) + CellDigit(c + 9), 1, 31);
                if (col == 6)
                    month = wrap(month + d, 1, 12);
                else
                    day = wrap(day + d, 1, 31);
                day = std::min(day, MonthLength(0, month));
                m_lcdCells[c + 5] = kGlyphDigit0 + month / 10, m_lcdCells[c + 6] = kGlyphDigit0 + month % 10;
                m_lcdCells[c + 8] = kGlyphDigit0 + day / 10, m_lcdCells[c + 9] = kGlyphDigit0 + day % 10;
            }
        }
        TakeCursorGlyph();
        return;
    }
    if (m_lcdCells[m_nLcdCursor] == kGlyphOnOff) {
        int* label = m_lcdCells + m_nLcdCursor;
        if (m_nLcdCursor + 2 < kLcdWindowCells) {
            if (label[1] == kGlyphOnMark) {
                label[1] = label[2] = kGlyphOffMark;
                m_hmiForceState = 0;
            } else {
                label[1] = kGlyphOnMark, label[2] = kGlyphBlank;
                m_hmiForceState = 1;
            }
        }
        TakeCursorGlyph();
        return;
    }
    if (m_bHmiValueEdit && line[0] == 0xF0 && line[1] == 'O' && IsDigitGlyph(m_lcdCells[c + 6]) &&
        (col == 6 || col == 7 || col == 9 || col == 10)) {
        StepAnalogOutputDigit(16 * HexCharToValue((char)line[2]) + HexCharToValue((char)line[3]), bUp);
        TakeCursorGlyph();
        return;
    }
    if (m_bHmiValueEdit && line[0] == 0xF0 && line[1] == 'D' && IsDigitGlyph(m_lcdCells[c + 7])) {
        // A register's value: the range rule of the register list (sign cell 6, digits 7-11).
        StepRegisterValue(c + 6, c + 7, bUp);
        return;
    }
    if (m_bHmiValueEdit && line[0] == 0xF0 && (line[1] == 'T' || line[1] == 'C' || line[1] == 'G') &&
        IsDigitGlyph(m_lcdCells[c + 5]) && !IsDigitGlyph(m_lcdCells[m_nLcdCursor - 1]) &&
        !IsDigitGlyph(m_lcdCells[m_nLcdCursor + 1])) {
        // A number's digit that stands alone (a time base 2 preset's tenths between the point and the unit):
        // it steps 0-9 with wrap by itself; the operand step would take the unit's cell as its second digit.
        // Every other digit of a number steps as a pair with its neighbour (the operand step below).
        if (IsDigitGlyph(m_lcdCells[m_nLcdCursor])) {
            const int v = CellDigit(m_nLcdCursor);
            m_lcdCells[m_nLcdCursor] = kGlyphDigit0 + (bUp ? (v + 1) % 10 : (v + 9) % 10);
        }
        TakeCursorGlyph();
        return;
    }
    if (m_bHmiValueEdit) {
        TakeCursorGlyph();
        StepOperandDigit(bUp);
        return;
    }
    TakeCursorGlyph();
}

// Up searches the lines above the cursor's line, the nearest first, columns 0-11 of each; Down the lines below,
// the nearest first, all 16 columns; the first marked cell of a line becomes the cursor. None: it stays.
void CLadPanel::SelectHmiField(bool bUp) {
    PutCursorGlyphBack();
    const int r = m_nLcdCursor / 16;
    const int d = bUp ? -1 : 1, cols = bUp ? 12 : 16;
    for (int row = r + d; row >= 0 && row < 4; row += d) {
        const int* mark = std::find(m_hmiEditable + 16 * row, m_hmiEditable + 16 * row + cols, 1);
        if (mark != m_hmiEditable + 16 * row + cols) {
            m_nLcdCursor = (int)(mark - m_hmiEditable);
            break;
        }
    }
    TakeCursorGlyph();
}

int CLadPanel::AnalogOutputLimit(int n) {
    return m_program.IsCurrentOutput(n) ? 2000 : 1000;
}

// The digit steps 0-9 with wrap; a value past the limit takes 0 for the stepped digit, except Down on the
// tens of volts or milliamps, which takes the limit's first digit when the other digits are 0 (Down from 00.00
// gives 10.00 or 20.00) and otherwise the highest digit that keeps the value within the limit.
void CLadPanel::StepAnalogOutputDigit(int n, bool bUp) {
    const int c = 16 * (m_nLcdCursor / 16), col = m_nLcdCursor % 16;
    const int limit = AnalogOutputLimit(n);
    int d = CellDigit(m_nLcdCursor);
    d = bUp ? (d == 9 ? 0 : d + 1) : (d == 0 ? 9 : d - 1);
    m_lcdCells[m_nLcdCursor] = kGlyphDigit0 + d;
    const int N = 1000 * CellDigit(c + 6) + 100 * CellDigit(c + 7) + 10 * CellDigit(c + 9) + CellDigit(c + 10);
    if (N <= limit)
        return;
    d = 0;
    if (!bUp && col == 6) {
        const bool bRestZero = CellDigit(c + 7) == 0 && CellDigit(c + 9) == 0 && CellDigit(c + 10) == 0;
        d = bRestZero ? limit / 1000 : limit == 1000 ? 0 : 1;
    }
    m_lcdCells[m_nLcdCursor] = kGlyphDigit0 + d;
}

void CLadPanel::CommitHmiEdit() {
    PutCursorGlyphBack();
    const int p = m_nCurHmiPage;
    const int r = m_nLcdCursor / 16, c = 16 * r, col = m_nLcdCursor % 16;
    const BYTE* line = m_program.m_hmiPages[p] + c;
    LadRunState& run = m_host.RunState();
    const int* cells = m_lcdCells + c;
    auto digit = [&](int k) { return CellDigit(c + k); };
    auto pair = [&](int a, int b) { return (BYTE)PackedCells(c + a, c + b); };
    auto isLetter = [&](int k) { return IsEitherCaseLetterGlyph(cells[k]); };
    bool bStored = false;
    // A reference text that names nothing: nothing is stored and the edit stays open.
    bool bRefused = false;
    // A bit element: the on/off state chosen into the simulation, forced on the relay while monitoring.
    char bitKind = 0;
    int n = 0;
    if ((line[0] == 0xF1 || (line[0] == 0xF0 && line[1] == 'M')) &&
        (line[1] == 'I' || line[1] == 'M' || line[1] == 'X' || line[1] == 'Z')) {
        bitKind = (char)line[1];
        n = 16 * HexCharToValue((char)line[2]) + HexCharToValue((char)line[3]);
    } else if (col + 3 < 16 && line[col] == 0xF2 &&
               (line[col + 1] == 'I' || line[col + 1] == 'M' || line[col + 1] == 'X' || line[col + 1] == 'Z')) {
        bitKind = (char)line[col + 1];
        n = 16 * HexCharToValue((char)line[col + 2]) + HexCharToValue((char)line[col + 3]);
    }
    const bool bLive = Live();
    if (bitKind) {
        const int limit = bitKind == 'M' ? 63 : bitKind == 'Z' ? 4 : 12;
        if (n >= 1 && n <= limit) {
            if (bitKind == 'Z')
                m_simZ[n - 1] = m_hmiForceState;
            else
                m_host.SetSimElement(bitKind, n, m_hmiForceState);
            if (run.bMonitor) {
                char name[16];
                std::snprintf(name, sizeof name, "%c%.2X", bitKind, n);
                m_host.ForcePanelElement(CString(name), m_hmiForceState);
            }
        }
        // OK on a value edit marks the document modified, a state forced into the run as a setting stored.
        m_host.SetModifiedFlag();
        m_bHmiValueEdit = 0;
        TakeCursorGlyph();
        m_host.RepaintView();
        return;
    }
    const char kind = (char)line[1];
    n = 16 * HexCharToValue((char)line[2]) + HexCharToValue((char)line[3]);
    const int s = line[5];
    if (line[0] == 0xF0 && n >= 1) {
        switch (kind) {
            case 'T': {
                if (n > 31)
                    break;
                BYTE* e = m_program.m_tblT + 1 + 10 * (n - 1);
                if (isLetter(6)) {
                    char text[5] = {GlyphToChar(cells[5]), GlyphToChar(cells[6]), GlyphToChar(cells[7]),
                                    GlyphToChar(cells[8]), 0};
                    const int x = EncodeParamRef(text);
                    if (x >= 0) {
                        e[2] = (BYTE)(x >> 16), e[3] = (BYTE)((x >> 8) & 255), e[6] = (BYTE)(x & 255);
                        bStored = true;
                    } else {
                        bRefused = true;
                    }
                } else if (IsDigitGlyph(cells[5])) {
                    e[2] = pair(5, 6);
                    e[3] = cells[7] == kGlyphPoint ? pair(8, 9) : cells[8] == kGlyphPoint ? pair(7, 9) : pair(7, 8);
                    e[6] = 0;
                    bStored = true;
                }
                break;
            }
            case 'C': {
                if (n > 31)
                    break;
                BYTE* e = m_program.m_tblC + 1 + 10 * (n - 1);
                const bool bGate = (e[1] >> 4) == 8;
                auto store = [&](int width, BYTE& a, BYTE& b, BYTE& x) {
                    const int code = LcdFieldToParam(c + 5, width);
                    if (code == 0 && !IsDigitGlyph(cells[5])) {
                        bRefused = true; // a text that names no reference stores nothing
                        return;
                    }
                    a = (BYTE)(code >> 16), b = (BYTE)((code >> 8) & 255), x = (BYTE)(code & 255);
                    bStored = true;
                };
                if (s == '1' && bGate)
                    store(4, e[8], e[9], m_program.m_tblC[kCounterExtraBase + n]);
                else if (s == '1' || s == '2')
                    store(6, e[2], e[3], bGate ? e[6] : e[8]);
                else if (s == '3')
                    store(6, e[4], e[5], e[7]);
                break;
            }
            case 'R': {
                if (n > 31)
                    break;
                BYTE* e = m_program.m_tblR + 1 + 10 * (n - 1);
                const int m = e[1] >> 4;
                auto weekday = [&](int a) {
                    const int w = ReadHmiWeekdayGlyphs(c + a, c + a + 1);
                    return (BYTE)(w == 0 ? 7 : w);
                };
                if (s == '1') {
                    if (m == 3) {
                        e[2] = pair(5, 6), e[3] = pair(8, 9);
                        bStored = true;
                    } else if (col == 5 || col == 6 || col == 8 || col == 9) {
                        e[2] = weekday(5), e[3] = weekday(8);
                        bStored = true;
                    }
                } else if (s == '2') {
                    e[4] = pair(5, 6), e[5] = pair(8, 9);
                    bStored = true;
                } else {
                    e[6] = pair(5, 6), e[7] = pair(8, 9);
                    bStored = true;
                }
                break;
            }
            case 'G': {
                if (n > 31)
                    break;
                BYTE* e = m_program.m_tblG + 1 + 10 * (n - 1);
                const char c5 = GlyphToChar(cells[5]), c6 = GlyphToChar(cells[6]);
                if (s == '3') {
                    if (IsDigitGlyph(cells[5])) {
                        e[2] = pair(5, 6), e[3] = pair(8, 9);
                        bStored = true;
                    } else if (c6 == 'V') {
                        e[2] = (BYTE)(0xD0 + digit(8)), e[3] = 0;
                        bStored = true;
                    } else if (c5 == ' ' && c6 == 'A') {
                        e[2] = (BYTE)(0xA0 + digit(8)), e[3] = 0;
                        bStored = true;
                    } else if (c5 == ' ' && (c6 == 'T' || c6 == 'C')) {
                        const int k = 16 * digit(7) + digit(8);
                        e[2] = (BYTE)(k <= 15 ? (c6 == 'T' ? 0xB0 : 0xC0) + k : (c6 == 'T' ? 0xE0 : 0xF0) + (k & 15));
                        bStored = true;
                    } else {
                        static const char* const kTwo[] = {"AT", "AQ", "DR", "AS", "MD", "PI", "MX", "AR"};
                        for (int i = 0; i < 8; ++i)
                            if (c5 == kTwo[i][0] && c6 == kTwo[i][1]) {
                                e[2] = 0xA0, e[3] = (BYTE)(i + 1), e[8] = (BYTE)(16 * digit(7) + digit(8));
                                bStored = true;
                            }
                    }
                } else if (s == '1' || s == '2') {
                    BYTE& first = s == '1' ? e[6] : e[7];
                    BYTE& second = s == '1' ? e[4] : e[5];
                    if (cells[7] == kGlyphPoint) {
                        first = pair(5, 6), second = pair(8, 9);
                        bStored = true;
                    } else {
                        char text[5] = {};
                        const int from = c5 == ' ' ? 6 : 5;
                        for (int i = 0; i < 4 && from + i <= 8; ++i)
                            text[i] = GlyphToChar(cells[from + i]);
                        const int x = EncodeOperandCode(text);
                        if (x >= 0) {
                            first = (BYTE)((x + 0xF000) >> 8), second = (BYTE)(x & 255);
                            bStored = true;
                        } else {
                            bRefused = true;
                        }
                    }
                }
                break;
            }
            case 'D': {
                // The register list's commit from the line's cell c (its cursor glyph, put back first, is that
                // cell's own: nothing is written over the line).
                const int mode = m_nPanelEditMode;
                m_nLcdCursor = c;
                TakeCursorGlyph();
                bStored = CommitDrLine(3);
                m_nLcdCursor = c + col;
                m_nPanelEditMode = mode;
                break;
            }
            case 'O': {
                if (n > 4)
                    break;
                BYTE* slot = m_program.m_tblAQ + 10 * (n - 1) + 1;
                if (cells[8] == kGlyphPoint) {
                    // The value never goes past the output's limit (digits a page showed from a damaged
                    // project could): 10.00 V, or 20.00 mA for a current output.
                    const int N = std::min(1000 * digit(6) + 100 * digit(7) + 10 * digit(9) + digit(10),
                                           AnalogOutputLimit(n));
                    // A current output keeps its milliamps as the quarter (20.00 mA is 500), the converter's
                    // half scale; the output's raw value (its register 212-215) follows the constant.
                    const bool bCurrent = m_program.IsCurrentOutput(n);
                    const int J = bCurrent ? (N + 2) / 4 : N;
                    slot[0] = 0;
                    slot[1] = (BYTE)(16 * (J / 1000 % 10) + J / 100 % 10);
                    slot[2] = (BYTE)(16 * (J / 10 % 10) + J % 10);
                    int before[kStoredDrValues];
                    std::copy(std::begin(m_program.m_drStoredValues), std::end(m_program.m_drStoredValues), before);
                    m_program.SetStoredRegister(kRegAqRawFirst + n - 1,
                                                std::min(J * 4096 / 1000, bCurrent ? 2047 : 4095));
                    // The running simulation drives the output from its own copy of the register.
                    m_host.StoredRegistersEdited(before);
                    bStored = true;
                } else {
                    char text[5] = {GlyphToChar(cells[6]), GlyphToChar(cells[7]), GlyphToChar(cells[8]),
                                    GlyphToChar(cells[9]), 0};
                    const int x = EncodeOperandCodeHigh(text);
                    if (x >= 0) {
                        slot[0] = (BYTE)(x >> 8), slot[1] = (BYTE)(x & 255), slot[2] = 0;
                        bStored = true;
                    } else {
                        bRefused = true;
                    }
                }
                break;
            }
            default:
                break;
        }
    }
    if (bRefused && m_bHmiValueEdit) {
        TakeCursorGlyph();
        m_host.RepaintView();
        return;
    }
    if (bStored) {
        ProgramEdited();
        if (run.bCommPoll && (kind == 'T' || kind == 'C' || kind == 'G' || kind == 'R'))
            SendHmiParamWrite(kind, n);
    }
    m_bHmiValueEdit = 0;
    // The page again from the tables; while the program runs the line stays as stored until the next scan has
    // taken the new setting (the run's records hold the old one until then, and a page drawn from them would
    // show it, and a next edit would start from it).
    if (bStored && bLive)
        m_nHmiStoredRow = r;
    if (!bLive) {
        const int selected = m_bHmiEditing;
        m_bHmiEditing = 0;
        StepHmiPage(m_nCurHmiPage, 1);
        m_bHmiEditing = selected;
    }
    TakeCursorGlyph();
    m_host.RepaintView();
}

void CLadPanel::SendHmiParamWrite(char kind, int n) {
    BYTE frame[CRelayProtocol::kReplyRoom] = {};
    BYTE reply[CRelayProtocol::kReplyRoom] = {};
    const int command = BuildHmiParamWriteFrame(m_program, kind, n, frame);
    // The exchange says nothing when the relay refuses a "PW" (the same letters serve the analog output
    // record of a Write, whose caller reports): the user learns that the relay kept its old setting.
    if (command != 0 && m_host.SendPanelCommand(frame, command, reply) == CRelayProtocol::kFailed)
        m_host.ShowPanelMessage(kStrPanelCommunicationError);
}

// The program run starts or stops under a selected HMI field: the selection and its value edit end there, not
// only when the count of active pages changes, so no edit begun on one run's page is committed into the next.
void CLadPanel::ProgramRunSwitched(bool bRun) {
    const bool bWasEditing = m_bHmiEditing || m_bHmiValueEdit;
    if (bWasEditing && m_nPanelLevel == 1)
        PutCursorGlyphBack();
    m_bHmiEditing = m_bHmiValueEdit = 0;
    m_nHmiStoredRow = -1;
    m_bHmiShownByHold = 0;
    std::fill(std::begin(m_hmiEditable), std::end(m_hmiEditable), 0);
    m_bPanelRun = bRun ? 1 : 0;
    // A page shown by hand is drawn again from the tables (the typed digits dropped).
    if (bWasEditing && m_nPanelLevel == 1 && m_bHmiShown && m_nCurHmiPage >= 1 && m_nCurHmiPage <= 31) {
        BuildHmiPage(m_nCurHmiPage);
        TakeCursorGlyph();
    }
}

} // namespace lad
