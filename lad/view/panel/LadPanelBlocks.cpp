// The block pages of the panel's menu: the parameter pages (menu page 3: timers, counters, comparators, clock
// switches) and the boxed value pages (menu page 2: the one-letter blocks and the data registers), the block
// choice of edit mode 5 and the field moves of edit mode 3. The pages show the parameter tables while nothing
// runs and the run records while the program is simulated or monitored; they keep no state but the LCD cells:
// the keys read the shown block back from its identity cells.
#include "lad/view/panel/LadPanel.h"
#include "lad/view/panel/LadPanelWords.h"
#include "lad/view/panel/LadPanelEntries.h"

#include "lad/program/ElementKinds.h"
#include "lad/program/OperandText.h"
#include "lad/view/LadGlobals.h"

#include "common/link/RelayProtocol.h"
#include "common/panel/PanelText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace lad {

using namespace panel;

namespace {

// Frame glyphs of the value page's box and the marks the pages write.
constexpr int kBoxLeft[4] = {477, 371, 407, 472};
constexpr int kBoxRight[4] = {476, 371, 277, 474};
constexpr int kEdgeInput = 407, kEdgePlain = 371, kEdgeLastInput = 372, kEdgeLastPlain = 472;
constexpr int kGlyphRangeMark = 480;
constexpr int kGlyphBoxEdge = 277;
constexpr int kNoticeGlyphs[12] = {325, 358, 279, 327, 344, 361, 344, 356, 348, 363, 348, 361};

bool IsCapitalGlyph(int g) {
    return g >= kGlyphLetterA && g < kGlyphLetterA + 26;
}

// The unit of a timer's time base: seconds for bases 1-3, minutes for the others.
// A block kind of the choice cycles: its two letters.
struct Kind {
    char first, kind;
};
constexpr Kind kValueCycle[] = {{' ', 'T'}, {' ', 'C'}, {' ', 'R'}, {' ', 'G'}, {' ', 'H'},
                                {' ', 'L'}, {' ', 'P'}, {' ', 'S'}, {'A', 'S'}, {'M', 'D'},
                                {'P', 'I'}, {'M', 'X'}, {'A', 'R'}, {'M', 'U'}};
constexpr Kind kParamCycle[] = {{' ', 'T'}, {' ', 'C'}, {' ', 'R'}, {' ', 'G'}, {'A', 'S'},
                                {'M', 'D'}, {'P', 'I'}, {'M', 'X'}, {'A', 'R'}, {'M', 'U'}};

bool SameKind(const Kind& k, char first, char kind) {
    const bool bTwo = k.first != ' ';
    if (k.kind != kind)
        return false;
    if (kind == 'R' || kind == 'S')
        return bTwo ? first == k.first : first != 'A';
    return true;
}

// The first letter of a two-letter block kind named by its kind letter (and, for R and S, the first letter
// given): AS, MD, PI, MX, AR, MU; a blank for the one-letter kinds and the data register.
char TwoLetterFirst(char kind, char first) {
    switch (kind) {
        case 'D':
        case 'X':
        case 'U':
            return 'M';
        case 'I':
            return 'P';
        case 'R':
        case 'S':
            return first == 'A' ? 'A' : ' ';
        default:
            return ' ';
    }
}

} // namespace

// ---- helpers

const BYTE* CLadPanel::BlockEntry(char first, char kind, int n) const {
    return PanelBlockEntry(m_program, first, kind, n).data();
}

// Timer form of a four-character text in five cells: base 1 t0 t1 '.' t2 t3; base 2 t0 t1 t2 '.' t3; other
// bases t0 t1 t2 t3 and a blank.
void CLadPanel::PutTimerForm(int cell, const char* t, int base) {
    const int point = base == 1 ? 2 : base == 2 ? 3 : -1;
    for (int i = 0, k = 0; i < 5; ++i) {
        if (i == point)
            m_lcdCells[cell + i] = kGlyphPoint;
        else if (k < 4)
            m_lcdCells[cell + i] = GlyphFromChar(t[k++]);
        else
            m_lcdCells[cell + i] = kGlyphBlank;
    }
}

// Dotted form: characters 0 and 1 of a four-character text, the point, characters 2 and 3.
void CLadPanel::PutDotted(int cell, const char* t) {
    m_lcdCells[cell] = GlyphFromChar(t[0]);
    m_lcdCells[cell + 1] = GlyphFromChar(t[1]);
    m_lcdCells[cell + 2] = kGlyphPoint;
    m_lcdCells[cell + 3] = GlyphFromChar(t[2]);
    m_lcdCells[cell + 4] = GlyphFromChar(t[3]);
}

// An input of a block: "Low" for the constant-low number byte 'o', else the letter and the number in hex.
void CLadPanel::PutInputField(int cell, BYTE letter, BYTE number) {
    if (number == 'o') {
        PutText(cell, "Low");
        return;
    }
    m_lcdCells[cell] = GlyphFromChar((char)letter);
    PutText(cell + 1, Format("%.2X", number).c_str());
}

void CLadPanel::PutSignedLive(int cell, int value) {
    const std::string t = Format("%.5d", value);
    const bool bNeg = t[0] == '-';
    m_lcdCells[cell] = bNeg ? kGlyphSignMinus : kGlyphBlank;
    for (int i = 0; i < 5 && i + (bNeg ? 1 : 0) < (int)t.size(); ++i)
        m_lcdCells[cell + 1 + i] = GlyphFromChar(t[i + (bNeg ? 1 : 0)]);
}

// The signed parameter field: a negative number as the sign and five digits, a positive one as five digits
// after a blank sign, a reference as its four characters after the sign cell; a code that names nothing
// leaves the six cells blank.
void CLadPanel::PutSignedParam(int cell, const BYTE* code) {
    const CString text = OperandName(code, 5, kOperandSlot);
    const char* t = text;
    const int len = text.GetLength();
    for (int i = 0; i < 6; ++i)
        m_lcdCells[cell + i] = kGlyphBlank;
    if (len == 6 && t[0] == '-') {
        m_lcdCells[cell] = kGlyphSignMinus;
        PutText(cell + 1, t + 1);
    } else if (len == 5 || len == 4) {
        PutText(cell + 1, t);
    }
}

// A comparator input: a reference's prefix and number, else the number's four hex digits in the dotted form.
void CLadPanel::PutComparatorInput(int cell, BYTE kindByte, BYTE numberByte) {
    if (kindByte >= 0xA0) {
        PutText(cell, RefKindPrefix(kindByte & 15));
        PutText(cell + 2, Format("%.2X", numberByte).c_str());
    } else {
        PutDotted(cell, Format("%.2X%.2X", kindByte, numberByte).c_str());
    }
}

// A timer's preset from its table bytes 2, 3 and 6 in five cells: a number in the timer form of its time base,
// a reference as its four characters and a blank.
void CLadPanel::PutTimerPreset(int cell, const BYTE* e) {
    const BYTE code[3] = {e[2], e[3], e[6]};
    const CString text = OperandName(code, 4, kOperandRef);
    const char* s = text;
    if (text.GetLength() >= 4 && (s[0] == ' ' || (s[0] >= 'A' && s[0] <= 'Z'))) {
        PutText(cell, text.Left(4));
        m_lcdCells[cell + 4] = kGlyphBlank;
    } else if (text.GetLength() >= 4) {
        PutTimerForm(cell, s, e[1] & 0x0F);
    }
}

int CLadPanel::PaintBlockNotice(int cell) {
    for (int i = 0; i < 12; ++i)
        if (cell + 1 + i >= 0 && cell + 1 + i < kLcdBufferCells)
            m_lcdCells[cell + 1 + i] = kNoticeGlyphs[i];
    return cell;
}

// ---- parameter pages

void CLadPanel::PaintBlockPage(char first, char kind, int n) {
    // Cell 63 carries the sub-page of the two-page blocks from one call to the next; the other pages leave it
    // blank.
    const int keep63 = m_lcdCells[63];
    std::fill(m_lcdCells, m_lcdCells + kLcdWindowCells, kGlyphBlank);
    if (IsTwoLetterKind(TwoLetterFirst(kind, first), kind)) {
        PaintTwoLetterPage(TwoLetterFirst(kind, first), kind, n, keep63);
        return;
    }
    const BYTE* e = nullptr;
    switch (kind) {
        case 'T':
        case 'C':
        case 'G':
            e = BlockEntry(' ', kind, n);
            break;
        case 'R':
            if (first != 'A')
                e = BlockEntry(' ', 'R', n);
            break;
        default:
            break;
    }
    if (!e)
        return; // any other kind leaves the page blank
    m_lcdCells[13] = GlyphFromChar(kind);
    PutText(14, Format("%.2X", n).c_str());
    if ((e[1] >> 4) == 0) {
        PaintBlockNotice(33);
        m_nLcdCursor = 13;
        return;
    }
    switch (kind) {
        case 'T':
            PaintTimerPage(e, n);
            break;
        case 'C':
            PaintCounterPage(e, n);
            break;
        case 'G':
            PaintComparatorPage(e, n);
            break;
        default:
            PaintClockSwitchPage(e, n);
            break;
    }
}

void CLadPanel::PaintTimerPage(const BYTE* e, int n) {
    const int base = e[1] & 0x0F;
    const CLadRunState* rec = m_host.RunState().pRecords;
    m_lcdCells[33] = GlyphFromChar('T');
    m_lcdCells[35] = kGlyphLabelSep;
    if (Live()) {
        if (rec) {
            const TimerRun& r = rec->m_runT[n - 1];
            const std::string cur = Format("%.4d", r.nCur), preset = Format("%.4d", r.nPreset);
            if (preset.size() == 4) {
                PutTimerForm(20, cur.c_str(), base);
                PutTimerForm(36, preset.c_str(), base);
            } else {
                PutText(20, cur.substr(0, 2).c_str());
                PutText(36, preset.substr(0, 2).c_str());
            }
        }
    } else {
        PutTimerPreset(36, e);
    }
    PutText(41, TimeUnit(base));
    m_nLcdCursor = 13;
}

void CLadPanel::PaintCounterPage(const BYTE* e, int n) {
    const int mode = e[1] >> 4;
    const bool bLive = Live();
    const CLadRunState* rec = m_host.RunState().pRecords;
    const CounterRun* r = bLive && rec ? &rec->m_runC[n - 1] : nullptr;
    m_lcdCells[33] = GlyphFromChar('C');
    m_lcdCells[35] = kGlyphLabelSep;
    if (mode > 8)
        return; // only the labels of line 2
    if (mode == 8) {
        m_lcdCells[17] = GlyphFromChar('T');
        m_lcdCells[19] = kGlyphLabelSep;
        m_lcdCells[34] = kGlyphArrowUp;
        m_lcdCells[49] = GlyphFromChar('C');
        m_lcdCells[50] = kGlyphArrowDown;
        m_lcdCells[51] = kGlyphLabelSep;
        if (bLive) {
            if (r) {
                PutDotted(20, Format("%.4d", r->nGateCopy).c_str());
                PutText(36, Format("%.6d", r->nHigh).c_str());
                PutText(52, Format("%.6d", r->nLow).c_str());
            }
        } else {
            const BYTE gate[3] = {e[8], e[9], m_program.m_tblC[kCounterExtraBase + n]};
            const CString t = OperandName(gate, 4, kOperandRef);
            if (t.GetLength() >= 4 && IsDigitGlyph(GlyphFromChar(t[0]))) {
                PutDotted(20, t);
            } else {
                PutText(20, t.Left(4));
                m_lcdCells[24] = kGlyphBlank;
            }
            PutText(25, "Sec");
            const BYTE high[3] = {e[2], e[3], e[6]}, low[3] = {e[4], e[5], e[7]};
            PutText(36, OperandName(high, 6, kOperandRef));
            PutText(52, OperandName(low, 6, kOperandRef));
        }
        return;
    }
    if (bLive) {
        if (r) {
            PutText(20, Format("%.6d", r->nCount).c_str());
            PutText(36, Format("%.6d", r->nPreset).c_str());
        }
    } else {
        const BYTE preset[3] = {e[2], e[3], e[8]};
        PutText(36, OperandName(preset, 6, kOperandRef));
    }
}

void CLadPanel::PaintClockSwitchPage(const BYTE* e, int n) {
    (void)n;
    const int mode = e[1] >> 4;
    auto two = [&](int cell, BYTE b) { PutText(cell, Format("%.2d", BcdToInt(b)).c_str()); };
    auto hhmm = [&](int cell, BYTE h, BYTE m) {
        two(cell, h);
        m_lcdCells[cell + 2] = kGlyphColon;
        two(cell + 3, m);
    };
    auto date = [&](int cell, BYTE a, BYTE b, BYTE c) {
        two(cell, a);
        m_lcdCells[cell + 2] = kGlyphPoint;
        two(cell + 3, b);
        m_lcdCells[cell + 5] = kGlyphPoint;
        two(cell + 6, c);
    };
    PutText(32, "ON");
    if (mode != 4)
        PutText(48, "OFF");
    switch (mode) {
        case 1:
        case 2:
            WriteWeekdayPair(e[2] % 7, 36, 37);
            hhmm(39, e[4], e[5]);
            WriteWeekdayPair(e[3] % 7, 52, 53);
            hhmm(55, e[6], e[7]);
            break;
        case 3:
            date(36, e[2], e[4], e[5]);
            date(52, e[3], e[6], e[7]);
            break;
        case 4:
            WriteWeekdayPair(e[3] % 7, 8, 9);
            hhmm(53, e[4], e[5]);
            m_lcdCells[58] = kGlyphColon;
            two(59, e[7]);
            break;
        default:
            break;
    }
    if (Live() && mode >= 1 && mode <= 4) {
        const bool bLinked = m_host.RunState().bCommPoll != 0;
        int yy, mo, dd, wd, hh, mi, ss;
        if (bLinked) {
            yy = g_relayClock.nYear, mo = g_relayClock.nMonth, dd = g_relayClock.nDay, wd = g_relayClock.nWeekday;
            hh = g_relayClock.nHour, mi = g_relayClock.nMinute, ss = g_relayClock.nSecond;
        } else {
            // The weekday of the same clock as the time: without a link the relay clock's weekday is one no
            // relay gave (the run's clock switches go by the PC's day).
            std::tm t{};
            m_host.PanelLocalTime(t);
            yy = t.tm_year % 100, mo = t.tm_mon + 1, dd = t.tm_mday, wd = t.tm_wday;
            hh = t.tm_hour, mi = t.tm_min, ss = t.tm_sec;
        }
        auto put2 = [&](int cell, int v) { PutText(cell, Format("%.2d", v).c_str()); };
        if (mode == 1 || mode == 2) {
            WriteWeekdayPair(wd, 20, 21);
            put2(23, hh);
            m_lcdCells[25] = kGlyphColon;
            put2(26, mi);
        } else if (mode == 3) {
            put2(20, yy);
            m_lcdCells[22] = kGlyphPoint;
            put2(23, mo);
            m_lcdCells[25] = kGlyphPoint;
            put2(26, dd);
        } else {
            WriteWeekdayPair(wd, 18, 19);
            put2(21, hh);
            m_lcdCells[23] = kGlyphColon;
            put2(24, mi);
            m_lcdCells[26] = kGlyphColon;
            put2(27, ss);
        }
    }
    m_nLcdCursor = 13;
}

void CLadPanel::PaintComparatorPage(const BYTE* e, int n) {
    const int mode = e[1] >> 4;
    const bool bLive = Live();
    const CLadRunState* rec = m_host.RunState().pRecords;
    const CompareRun* r = bLive && rec ? &rec->m_runG[n - 1] : nullptr;
    PutText(17, "Ax");
    m_lcdCells[19] = kGlyphLabelSep;
    m_lcdCells[25] = GlyphFromChar('V');
    if (bLive) {
        if (r)
            PutDotted(20, Format("%.4d", r->nAx).c_str());
    } else {
        PutComparatorInput(20, e[6], e[4]);
    }
    if (mode <= 3) {
        PutText(33, "Ay");
        m_lcdCells[35] = kGlyphLabelSep;
        m_lcdCells[41] = GlyphFromChar('V');
        if (bLive) {
            if (r)
                PutDotted(36, Format("%.4d", r->nAy).c_str());
        } else {
            PutComparatorInput(36, e[7], e[5]);
        }
    }
    m_lcdCells[49] = GlyphFromChar('G');
    m_lcdCells[51] = kGlyphLabelSep;
    m_lcdCells[57] = GlyphFromChar('V');
    if (bLive) {
        if (r) {
            const std::string t = Format("%.4d", r->nR);
            m_lcdCells[53] = GlyphFromChar(t[0]);
            m_lcdCells[54] = GlyphFromChar(t[1]);
            m_lcdCells[55] = kGlyphPoint;
            m_lcdCells[56] = GlyphFromChar(t[2]);
            m_lcdCells[57] = GlyphFromChar(t[3]);
            m_lcdCells[58] = GlyphFromChar('V');
        }
    } else {
        const BYTE code[3] = {e[2], e[3], e[8]};
        const CString t = OperandName(code, 4, kOperandRef);
        if (t.GetLength() >= 4 && IsDigitGlyph(GlyphFromChar(t[0]))) {
            PutDotted(52, t);
        } else {
            PutText(52, t.Left(4));
            m_lcdCells[56] = kGlyphBlank;
        }
    }
}

void CLadPanel::CycleRefKind(int first, int count) {
    count = std::clamp(count, 1, 10);
    if (first < 0 || first + count > kLcdBufferCells)
        return;
    const int a = m_lcdCells[first], b = m_lcdCells[first + 1];
    auto prefix = [&](int code) {
        const char* p = RefKindPrefix(code);
        m_lcdCells[first] = GlyphFromChar(p[0]);
        m_lcdCells[first + 1] = GlyphFromChar(p[1]);
        m_lcdCells[first + 2] = kGlyphDigit0;
        m_lcdCells[first + 3] = kGlyphDigit0 + 1;
        for (int i = 4; i < count; ++i)
            m_lcdCells[first + i] = kGlyphBlank;
        m_nLcdCursor = first + 3;
    };
    auto number = [&] {
        for (int i = 0; i < count; ++i)
            m_lcdCells[first + i] = kGlyphDigit0;
        m_nLcdCursor = first;
    };
    const int A = kGlyphLetterA;
    if (IsDigitGlyph(a))
        prefix(2);
    else if (b == A + ('V' - 'A'))
        prefix(3);
    else if (b == A)
        prefix(4);
    else if (a == kGlyphBlank && b == A + ('T' - 'A'))
        prefix(5);
    else if (b == A + ('C' - 'A')) {
        if (m_program.m_bBasicModel)
            number();
        else
            prefix(6);
    } else if (a == A && b == A + ('T' - 'A'))
        prefix(7);
    else if (a == A && b == A + ('Q' - 'A'))
        prefix(8);
    else if (a == A + ('D' - 'A') && b == A + ('R' - 'A'))
        prefix(9);
    else if (a == A && b == A + ('S' - 'A'))
        prefix(10);
    else if (a == A + ('M' - 'A') && b == A + ('D' - 'A'))
        prefix(11);
    else if (a == A + ('P' - 'A') && b == A + ('I' - 'A'))
        prefix(12);
    else if (a == A + ('M' - 'A') && b == A + ('X' - 'A'))
        prefix(13);
    else if (a == A && b == A + ('R' - 'A'))
        number();
    else
        for (int i = 0; i < count; ++i)
            m_lcdCells[first + i] = kGlyphBlank;
}

// ---- value pages

void CLadPanel::PaintBlockValuePage(char first, char kind, int n) {
    const int t = ValuePageTop();
    if (t < 0 || t + kLcdWindowCells > kLcdBufferCells)
        return;
    std::fill(m_lcdCells + t, m_lcdCells + t + kLcdWindowCells, kGlyphBlank);
    for (int line = 0; line < 4; ++line) {
        m_lcdCells[t + 16 * line + 3] = kBoxLeft[line];
        m_lcdCells[t + 16 * line + 12] = kBoxRight[line];
    }
    const bool bDr = kind == 'R' && first == 'D';
    const BYTE* e = bDr ? nullptr : BlockEntry(first, kind, n);
    const bool bOneLetter = kind == 'T' || kind == 'C' || kind == 'G' || kind == 'H' || kind == 'L' ||
                            kind == 'P' || (kind == 'R' && first != 'A') || (kind == 'S' && first != 'A');
    const char firstOfKind = TwoLetterFirst(kind, first);
    if (!bOneLetter && !bDr && IsTwoLetterKind(firstOfKind, kind)) {
        PaintTwoLetterValue(t, firstOfKind, kind, n);
    } else if (bDr && !PanelKindEntry(m_program, kKindDR, n).empty()) {
        PaintDataRegisterValue(t, n);
    } else if (e && bOneLetter) {
        m_lcdCells[t + 45] = GlyphFromChar(kind);
        PutText(t + 46, Format("%.2X", n).c_str());
        switch (kind) {
            case 'T':
                PaintTimerValue(t, e, n);
                break;
            case 'C':
                PaintCounterValue(t, e, n);
                break;
            case 'G':
                PaintComparatorValue(t, e, n);
                break;
            case 'H':
                m_lcdCells[t + 4] = kGlyphDigit0 + std::min(e[1] / 16, 9);
                m_lcdCells[t + 35] = kEdgePlain;
                m_nLcdCursor = t + 4;
                break;
            case 'L':
                PaintLinkValue(t, e);
                break;
            case 'P':
                PaintPwmValue(t, e, n);
                break;
            case 'R':
                PaintClockSwitchValue(t, e);
                break;
            default:
                PaintShiftValue(t);
                break;
        }
    }
    TakeCursorGlyph();
}

void CLadPanel::PaintTimerValue(int t, const BYTE* e, int n) {
    const int mode = e[1] >> 4, base = e[1] & 0x0F;
    const bool bLive = Live();
    m_lcdCells[t + 4] = kGlyphDigit0 + std::min(mode, 9);
    m_lcdCells[t + 35] = kEdgePlain;
    if (mode == 0) {
        m_nLcdCursor = t + 4;
        return;
    }
    m_lcdCells[t + 18] = kGlyphDigit0 + std::min(base, 9);
    m_lcdCells[t + 19] = kEdgeInput;
    if (bLive) {
        if (const CLadRunState* rec = m_host.RunState().pRecords) {
            const TimerRun& r = rec->m_runT[n - 1];
            const std::string cur = Format("%.4d", r.nCur), preset = Format("%.4d", r.nPreset);
            if (preset.size() == 4) {
                PutTimerForm(t + 20, cur.c_str(), base);
                PutText(t + 25, TimeUnit(base));
                PutTimerForm(t + 36, preset.c_str(), base);
                PutText(t + 41, TimeUnit(base));
            } else {
                PutText(t + 20, cur.substr(0, 2).c_str());
                PutText(t + 36, preset.substr(0, 2).c_str());
            }
        }
    } else {
        PutTimerPreset(t + 36, e);
        PutText(t + 41, TimeUnit(base));
    }
    if ((mode >= 2 && mode <= 4) || mode >= 6) {
        PutInputField(t + 48, e[4], e[5]);
        m_lcdCells[t + 51] = kEdgeLastInput;
    }
    m_nLcdCursor = t + 36;
    if (!bLive && m_lcdCells[t + 36] == kGlyphBlank)
        m_nLcdCursor = t + 37;
}

void CLadPanel::PaintCounterValue(int t, const BYTE* e, int n) {
    const int mode = e[1] >> 4, low = e[1] & 0x0F;
    const bool bLive = Live();
    const CLadRunState* rec = m_host.RunState().pRecords;
    const CounterRun* r = bLive && rec ? &rec->m_runC[n - 1] : nullptr;
    m_lcdCells[t + 4] = kGlyphDigit0 + std::min(mode, 9);
    m_lcdCells[t + 19] = mode == 0 && !bLive ? kEdgePlain : kEdgeInput;
    m_lcdCells[t + 35] = kEdgePlain;
    if (mode == 8 && bLive)
        PutText(t + 6, m_host.RunState().simC[n - 1] ? "ON" : "OFF");
    if (mode == 7 || (mode == 8 && !bLive)) {
        m_lcdCells[t + 16] = GlyphFromChar('I');
        m_lcdCells[t + 17] = kGlyphDigit0;
        m_lcdCells[t + 18] = GlyphFromHexDigit(low);
    } else if (mode == 8) {
        m_lcdCells[t + 16] = GlyphFromChar('I');
        m_lcdCells[t + 17] = GlyphFromHexDigit(low);
    } else if (mode >= 1 && mode <= 6) {
        PutInputField(t + 16, e[4], e[5]);
    }
    if (mode >= 1 && mode <= 7) {
        if (bLive) {
            if (r) {
                PutText(t + 20, Format("%.6d", r->nCount).c_str());
                PutText(t + 36, Format("%.6d", r->nPreset).c_str());
            }
        } else {
            const BYTE preset[3] = {e[2], e[3], e[8]};
            PutText(t + 37, OperandName(preset, 6, kOperandRef));
        }
        PutInputField(t + 48, e[6], e[7]);
        m_lcdCells[t + 51] = kEdgeLastInput;
    } else if (mode == 8) {
        if (bLive) {
            if (r) {
                PutDotted(t + 19, Format("%.4d", r->nGateCopy).c_str());
                PutText(t + 35, Format("%.6d", r->nHigh).c_str());
                PutText(t + 51, Format("%.6d", r->nLow).c_str());
            }
        } else {
            const BYTE gate[3] = {e[8], e[9], m_program.m_tblC[kCounterExtraBase + n]};
            const CString g = OperandName(gate, 4, kOperandRef);
            if (g.GetLength() >= 4 && IsDigitGlyph(GlyphFromChar(g[0]))) {
                PutDotted(t + 21, g);
            } else {
                PutText(t + 21, g.Left(4));
                m_lcdCells[t + 25] = kGlyphBlank;
            }
            const BYTE high[3] = {e[2], e[3], e[6]}, lowLimit[3] = {e[4], e[5], e[7]};
            PutText(t + 37, OperandName(high, 6, kOperandRef));
            PutText(t + 53, OperandName(lowLimit, 6, kOperandRef));
        }
    }
    m_nLcdCursor = mode == 0 ? t + 4 : IsDigitGlyph(m_lcdCells[t + 36]) ? t + 36 : t + 39;
}

void CLadPanel::PaintClockSwitchValue(int t, const BYTE* e) {
    const int mode = e[1] >> 4;
    auto two = [&](int cell, BYTE b) { PutText(cell, Format("%.2d", BcdToInt(b)).c_str()); };
    auto pair = [&](int cell, BYTE a, BYTE b, int sep) {
        two(cell, a);
        m_lcdCells[cell + 2] = sep;
        two(cell + 3, b);
    };
    if (mode == 1 || mode == 2) {
        WriteWeekdayPair(e[2] % 7, t + 5, t + 6);
        m_lcdCells[t + 7] = kGlyphMinus;
        WriteWeekdayPair(e[3] % 7, t + 8, t + 9);
    } else if (mode == 3) {
        two(t + 5, e[2]);
        m_lcdCells[t + 7] = kGlyphMinus;
        two(t + 8, e[3]);
    } else if (mode == 4) {
        WriteWeekdayPair(e[3] % 7, t + 8, t + 9);
    }
    m_lcdCells[t + 18] = kGlyphDigit0 + std::min(mode, 9);
    m_lcdCells[t + 19] = kEdgeInput;
    m_lcdCells[t + 35] = kEdgePlain;
    if (Live() && mode >= 1 && mode <= 4) {
        int hh, mi, yy, mo, dd;
        if (m_host.RunState().bCommPoll) {
            hh = g_relayClock.nHour, mi = g_relayClock.nMinute;
            yy = g_relayClock.nYear, mo = g_relayClock.nMonth, dd = g_relayClock.nDay;
        } else {
            std::tm now{};
            m_host.PanelLocalTime(now);
            hh = now.tm_hour, mi = now.tm_min, yy = now.tm_year % 100, mo = now.tm_mon + 1, dd = now.tm_mday;
        }
        if (mode == 3) {
            PutText(t + 21, Format("%.2d%.2d%.2d", yy, mo, dd).c_str());
        } else {
            PutText(t + 21, Format("%.2d", hh).c_str());
            m_lcdCells[t + 23] = kGlyphColon;
            PutText(t + 24, Format("%.2d", mi).c_str());
        }
    }
    if (mode >= 1 && mode <= 4) {
        pair(t + 37, e[4], e[5], mode == 3 ? kGlyphPoint : kGlyphColon);
        if (mode == 4) {
            m_lcdCells[t + 55] = kGlyphColon;
            two(t + 56, e[7]);
        } else {
            pair(t + 53, e[6], e[7], mode == 3 ? kGlyphPoint : kGlyphColon);
        }
    }
    m_nLcdCursor = t + (mode == 0 ? 18 : 38);
}

void CLadPanel::PaintComparatorValue(int t, const BYTE* e, int n) {
    const int mode = e[1] >> 4;
    const bool bLive = Live();
    const CLadRunState* rec = m_host.RunState().pRecords;
    const CompareRun* r = bLive && rec ? &rec->m_runG[n - 1] : nullptr;
    m_lcdCells[t + 4] = kGlyphDigit0 + std::min(mode, 9);
    m_lcdCells[t + 35] = kEdgePlain;
    if (mode >= 1) {
        const int v = GlyphFromChar('V');
        if (bLive) {
            if (r) {
                PutDotted(t + 21, Format("%.4d", r->nAx).c_str());
                PutDotted(t + 37, Format("%.4d", r->nAy).c_str());
                PutDotted(t + 53, Format("%.4d", r->nR).c_str());
            }
            m_lcdCells[t + 42] = v;
        } else {
            PutComparatorInput(t + 21, e[6], e[4]);
            if (mode <= 3) {
                PutComparatorInput(t + 37, e[7], e[5]);
                m_lcdCells[t + 42] = v;
            }
            const BYTE code[3] = {e[2], e[3], e[8]};
            const CString s = OperandName(code, 4, kOperandRef);
            if (s.GetLength() >= 4 && IsDigitGlyph(GlyphFromChar(s[0]))) {
                PutDotted(t + 53, s);
            } else {
                PutText(t + 53, s.Left(4));
                m_lcdCells[t + 57] = kGlyphBlank;
            }
        }
        m_lcdCells[t + 26] = v;
        m_lcdCells[t + 58] = v;
    }
    m_nLcdCursor = t + (mode == 0 ? 4 : 56);
}

void CLadPanel::PaintDataRegisterValue(int t, int n) {
    // The data register page has no box.
    std::fill(m_lcdCells + t, m_lcdCells + t + kLcdWindowCells, kGlyphBlank);
    PutText(t + 32, "DR");
    PutText(t + 34, Format("%.2X", n).c_str());
    m_lcdCells[t + 36] = kGlyphLabelSep;
    const CLadRunState* rec = m_host.RunState().pRecords;
    if (Live()) {
        const RegisterRun* r = rec ? &rec->m_runDR[n - 1] : nullptr;
        PutSignedLive(t + 37, rec ? RegisterValue(m_program, *rec, n - 1) : 0);
        if (r && r->nPower)
            std::copy(m_lcdCells + t + 37, m_lcdCells + t + 43, m_lcdCells + t + 22);
        else
            std::fill(m_lcdCells + t + 23, m_lcdCells + t + 28, kGlyphDigit0);
    } else {
        if (const std::span<const BYTE> e = PanelKindEntry(m_program, kKindDR, n); !e.empty())
            PutSignedParam(t + 37, e.data() + 1);
    }
    int c = t + 38;
    while (c < t + 63 && (m_lcdCells[c] == kGlyphBlank || m_lcdCells[c] >= kGlyphColon))
        ++c;
    m_nLcdCursor = c;
}

void CLadPanel::PaintLinkValue(int t, const BYTE* e) {
    const int m = e[1] & 0x0F, h = e[1] >> 4;
    m_lcdCells[t + 4] = GlyphFromHexDigit(m);
    m_lcdCells[t + 18] = GlyphFromChar((char)('0' + h));
    m_lcdCells[t + 19] = kEdgeInput;
    char text[16];
    std::snprintf(text, sizeof text, "%c%.2X%.2X", (char)e[2], e[3] & 0xFF, (e[3] + h - 1) & 0xFF);
    auto range = [&](int cell, const char* s) {
        for (int i = 0; i < 3; ++i)
            m_lcdCells[cell + i] = GlyphFromChar(s[i]);
        m_lcdCells[cell + 3] = kGlyphRangeMark;
        m_lcdCells[cell + 4] = GlyphFromChar(s[3]);
        m_lcdCells[cell + 5] = GlyphFromChar(s[4]);
    };
    range(t + 20, text);
    m_lcdCells[t + 35] = kEdgePlain;
    m_lcdCells[t + 37] = m_lcdCells[t + 40] = m % 2 == 0 ? kGlyphArrowUp : kGlyphArrowDown;
    int a, b;
    if (m == 1) {
        const int k = (m_host.PanelStationId() % 8) * 8;
        a = k + 1, b = h + k;
    } else {
        a = BcdToInt(e[4]), b = BcdToInt(e[4]) + h - 1;
    }
    std::snprintf(text, sizeof text, "W%.2d%.2d", std::clamp(a, 0, 99), std::clamp(b, 0, 99));
    range(t + 52, text);
    m_nLcdCursor = t + 20;
}

void CLadPanel::PaintPwmValue(int t, const BYTE* e, int n) {
    const int mode = e[1] >> 4, k = e[1] & 0x0F;
    m_lcdCells[t + 4] = kGlyphDigit0 + std::min(mode, 9);
    if (mode == 1)
        m_lcdCells[t + 11] = GlyphFromHexDigit(k);
    if (Live()) {
        if (const CLadRunState* rec = m_host.RunState().pRecords) {
            // The running step (the pattern of the three inputs, 1-8; 0 while the block is off, as the run
            // and the relay give it); -1, none (a PWM without steps, or not yet run), shows nothing.
            const int step = rec->m_runP[n - 1].nLastCode;
            if (step != -1)
                m_lcdCells[t + 21] = GlyphFromChar(Format("%.1d", step)[0]);
        }
    }
    m_lcdCells[t + 28] = kGlyphBoxEdge;
    m_lcdCells[t + 29] = GlyphFromChar('Q');
    m_lcdCells[t + 30] = kGlyphDigit0;
    m_lcdCells[t + 31] = kGlyphDigit0 + std::min<int>(e[56], 9);
    const bool bSteps = mode == 1;
    m_lcdCells[t + 19] = bSteps ? kEdgeInput : kEdgePlain;
    m_lcdCells[t + 35] = bSteps ? kEdgeInput : kEdgePlain;
    m_lcdCells[t + 51] = bSteps ? kEdgeLastInput : kEdgeLastPlain;
    auto param = [&](int cell, const BYTE* code) {
        CString s = OperandName(code, 5, kOperandRef);
        if (s.GetLength() == 3)
            s.Insert(0, ' ');
        PutText(cell, s);
    };
    if (bSteps) {
        PutInputField(t + 16, e[50], e[51]);
        PutInputField(t + 32, e[52], e[53]);
        PutInputField(t + 48, e[54], e[55]);
        // Steps 1-8 only: a step number of 0 would name bytes before the steps, so nothing is shown then.
        if (k >= 1 && k <= 8) {
            param(t + 37, e + 6 * k - 1);
            param(t + 53, e + 6 * k - 4);
        }
    } else {
        param(t + 37, e + 2);
        param(t + 53, e + 5);
    }
    int c = t + 37;
    while (c < t + 63 && (m_lcdCells[c] == kGlyphBlank || m_lcdCells[c] >= kGlyphColon))
        ++c;
    m_nLcdCursor = c;
}

void CLadPanel::PaintShiftValue(int t) {
    const BYTE* e = m_program.m_tblShift + 1;
    const int c = std::min<int>(e[1], 9);
    m_lcdCells[t + 18] = kGlyphDigit0 + c;
    m_lcdCells[t + 19] = kEdgeInput;
    if (Live()) {
        if (const CLadRunState* rec = m_host.RunState().pRecords) {
            const ShiftRun& r = rec->m_runShift;
            if (r.nPower) {
                m_lcdCells[t + 20] = GlyphFromChar((char)e[2]);
                PutText(t + 21, Format("%.2X", (e[3] + r.nPosition - 1) & 0xFF).c_str());
            }
        }
    }
    PutInputField(t + 32, e[4], e[5]);
    m_lcdCells[t + 35] = kEdgeInput;
    m_lcdCells[t + 36] = GlyphFromChar((char)e[2]);
    PutText(t + 37, Format("%.2X", e[3]).c_str());
    m_lcdCells[t + 39] = kGlyphSignMinus;
    m_lcdCells[t + 40] = GlyphFromChar((char)e[2]);
    PutText(t + 41, Format("%.2X", (e[3] + c - 1) & 0xFF).c_str());
    m_nLcdCursor = t + 18;
}

// ---- opening, identity, block choice, field moves

void CLadPanel::OpenBlockValuePages() {
    std::fill(m_lcdCells, m_lcdCells + kLcdWindowCells, kGlyphBlank);
    m_nLcdCursor = 0;
    m_nPanelEditMode = 3;
    m_bBlockPageAbs = 1;
    PaintBlockValuePage(' ', 'T', 1);
    m_nLcdCursor = 45;
    TakeCursorGlyph();
}

void CLadPanel::OpenBlockParamPages() {
    m_nLcdCursor = 0;
    m_nPanelEditMode = 3;
    PaintBlockPage(' ', 'T', 1);
    TakeCursorGlyph();
}

CLadPanel::BlockId CLadPanel::ValuePageBlock() const {
    const int t = ValuePageTop();
    BlockId id;
    if (GlyphToChar(m_lcdCells[t + 32]) == 'D' && GlyphToChar(m_lcdCells[t + 33]) == 'R') {
        id.first = 'D', id.kind = 'R';
        id.n = 16 * HexCharValue(GlyphToChar(m_lcdCells[t + 34])) + HexCharValue(GlyphToChar(m_lcdCells[t + 35]));
        return id;
    }
    if (IsCapitalGlyph(m_lcdCells[t + 44]))
        id.first = GlyphToChar(m_lcdCells[t + 44]);
    id.kind = GlyphToChar(m_lcdCells[t + 45]);
    id.n = 16 * HexCharValue(GlyphToChar(m_lcdCells[t + 46])) + HexCharValue(GlyphToChar(m_lcdCells[t + 47]));
    return id;
}

CLadPanel::BlockId CLadPanel::ParamPageBlock() const {
    BlockId id;
    if (IsCapitalGlyph(m_lcdCells[12]))
        id.first = GlyphToChar(m_lcdCells[12]);
    id.kind = GlyphToChar(m_lcdCells[13]);
    id.n = 16 * HexCharValue(GlyphToChar(m_lcdCells[14])) + HexCharValue(GlyphToChar(m_lcdCells[15]));
    return id;
}

bool CLadPanel::OnValuePage() const {
    if (m_nPanelLevel != 2)
        return false;
    if (m_nPanelMenu == 2)
        return true;
    return m_nPanelMenu == 1 && (m_nPanelEditMode == 3 || m_nPanelEditMode == 4 || m_nPanelEditMode == 5 ||
                                 m_nPanelEditMode == 89);
}

void CLadPanel::RefreshBlockValuePage() {
    if (!OnValuePage() || !Live() || m_nPanelEditMode == 5 || m_nPanelEditMode == 89)
        return;
    // The painter leaves the blinking cursor in its cell: the page's own glyph goes back before the identity
    // is read.
    PutCursorGlyphBack();
    const BlockId id = ValuePageBlock();
    if (id.n < 1)
        return;
    const int cursor = m_nLcdCursor;
    // The second part of a PI or AR page stays on show: the page marks its first part, the flip paints the
    // second again.
    const bool bSecond = m_lcdCells[ValuePageTop() + 63] == kGlyphDigit0 + 2 &&
                         ((id.first == 'P' && id.kind == 'I') || (id.first == 'A' && id.kind == 'R'));
    PaintBlockValuePage(id.first, id.kind, id.n);
    if (bSecond)
        FormatLcdValue(id.kind == 'I' ? 22 : 24);
    m_nLcdCursor = cursor;
    TakeCursorGlyph();
}

void CLadPanel::RefreshBlockParamPage() {
    if (m_nPanelLevel != 2 || m_nPanelMenu != 3 || m_nPanelEditMode != 3 || !Live())
        return;
    // The cursor's own glyph goes back before the identity is read; the page keeps the sub-page on show and
    // the cursor where the user put it.
    PutCursorGlyphBack();
    const BlockId id = ParamPageBlock();
    if (id.n < 1)
        return;
    const int cursor = m_nLcdCursor;
    RepaintParamPage();
    m_nLcdCursor = cursor;
    TakeCursorGlyph();
}

int CLadPanel::SteppedBlockNumber(const BlockId& id, bool bUp) const {
    const char cell[2] = {id.first, id.kind};
    const int nKind = ElementKindFromCell(cell);
    const bool bBasic = m_program.m_bBasicModel != 0;
    const int n = id.n + (bUp ? 1 : -1);
    // The PWM pages step over P01 and P02 on every model; Down from P01 on the basic model stays there.
    if (nKind == kKindP)
        return n > 2 ? 1 : n < 1 ? (bBasic ? 1 : 2) : n;
    const int nMax = PanelKindNumberMax(nKind, bBasic);
    return n > nMax ? 1 : n < 1 ? nMax : n;
}

void CLadPanel::StepBlockNumber(bool bUp) {
    const bool bValue = m_nPanelMenu != 3;
    const int kindCell = bValue ? ValuePageTop() + 45 : 13;
    const BlockId id = bValue ? ValuePageBlock() : ParamPageBlock();
    if (id.n < 1)
        return;
    const int n = SteppedBlockNumber(id, bUp);
    // A field's edit ends: the page shows the next block from its table.
    if (m_nPanelEditMode == 4) {
        m_nPanelEditMode = 3;
        m_nEditField = 0;
    }
    if (bValue) {
        PaintBlockValuePage(id.first, id.kind, n);
    } else {
        m_lcdCells[63] = kGlyphBlank;
        PaintBlockPage(id.first, id.kind, n);
    }
    m_nLcdCursor = kindCell;
    TakeCursorGlyph();
}

void CLadPanel::StepBlockChoice(bool bUp, bool bBySelect) {
    const bool bValue = m_nPanelMenu != 3;
    const int base = bValue ? ValuePageTop() : 0;
    const int kindCell = base + (bValue ? 45 : 13), numberCell = kindCell + 2;
    const BlockId id = bValue ? ValuePageBlock() : ParamPageBlock();
    const bool bBasic = m_program.m_bBasicModel != 0;
    const int code = m_host.PanelModelCode();
    auto paint = [&](char first, char kind, int n) {
        if (bValue) {
            PaintBlockValuePage(first, kind, n);
        } else {
            PaintBlockPage(first, kind, n);
        }
    };
    if (m_nLcdCursor == numberCell) {
        const int n = SteppedBlockNumber(id, bUp);
        if (!bValue)
            m_lcdCells[63] = kGlyphBlank;
        paint(id.first, id.kind, n);
        m_nLcdCursor = numberCell;
        TakeCursorGlyph();
        return;
    }
    if (m_nLcdCursor != kindCell)
        return;
    // The kind: the cycle of the page, with the model's blocks only.
    const Kind* cycle = bValue ? kValueCycle : kParamCycle;
    const int count = bValue ? (int)std::size(kValueCycle) : (int)std::size(kParamCycle);
    auto allowed = [&](const Kind& k) {
        if (k.kind == 'L' && k.first == ' ')
            return (code & 0x20) != 0;
        if (k.kind == 'P' && k.first == ' ')
            return (code & 0x04) != 0;
        if (bBasic)
            return k.first == ' ' && !(k.kind == 'S');
        return true;
    };
    int i = 0;
    // A data register page steps like the clock switch.
    const char first = id.first == 'D' ? ' ' : id.first;
    while (i < count && !SameKind(cycle[i], first, id.kind))
        ++i;
    if (i == count)
        i = 0;
    int j = i;
    do
        j = (j + (bUp ? 1 : count - 1)) % count;
    while (!allowed(cycle[j]) && j != i);
    const Kind next = cycle[j];
    const bool bTwoPage = (next.first == 'P' && next.kind == 'I') || (next.first == 'M' && next.kind == 'X') ||
                          (next.first == 'A' && next.kind == 'R') || (next.first == 'M' && next.kind == 'U');
    if (bTwoPage)
        m_lcdCells[base + 63] = kGlyphBlank;
    // The two-part flag follows the step taken, not the kind reached: Up and Down clear it from PI or AR on to
    // MX or MU (on the parameter pages only from AR) and set it on the parameter pages from MD up to PI and
    // from T down to MU; Select clears it on MU and, on the parameter pages, sets it on PI and AR. The PI and
    // AR value pages set it when they are painted.
    const auto is = [](const Kind& k, char first, char kind) { return k.first == first && k.kind == kind; };
    const Kind from{first, id.kind};
    const bool bFromPi = is(from, 'P', 'I'), bFromAr = is(from, 'A', 'R');
    const bool bToPi = is(next, 'P', 'I'), bToMx = is(next, 'M', 'X'), bToAr = is(next, 'A', 'R'),
               bToMu = is(next, 'M', 'U');
    if (bBySelect) {
        if (bToMu)
            m_bValueFieldAlt = 0;
        else if (!bValue && (bToPi || bToAr))
            m_bValueFieldAlt = 1;
    } else if ((bUp && bFromAr && bToMu) || (!bUp && bFromAr && bToMx) || (bValue && bUp && bFromPi && bToMx)) {
        m_bValueFieldAlt = 0;
    } else if (!bValue && ((bUp && is(from, 'M', 'D') && bToPi) || (!bUp && is(from, ' ', 'T') && bToMu))) {
        m_bValueFieldAlt = 1;
    }
    paint(next.first, next.kind, 1);
    m_nLcdCursor = kindCell;
    TakeCursorGlyph();
}

namespace {

// Skip C of the timer pages and the snap of the other parameter pages: off a blank (or a glyph from `from`
// up, or the point) towards the line's middle, never from column 13.
int SnapToField(const int* cells, int c, int from) {
    if (c < 0 || c >= kLcdWindowCells || c % 16 == 13)
        return c;
    const int line = c / 16;
    for (int guard = 0; guard < 16; ++guard) {
        const int g = cells[c];
        if (g != kGlyphBlank && g < from && g != kGlyphPoint)
            break;
        const int next = c % 16 <= 7 ? c + 1 : c - 1;
        if (next / 16 != line || next < 0)
            break;
        c = next;
    }
    return c;
}

} // namespace

void CLadPanel::MoveParamField(bool bUp) {
    const BlockId id = ParamPageBlock();
    if (IsTwoLetterKind(id.first, id.kind)) {
        MoveTwoLetterParamField(bUp);
        return;
    }
    const BYTE* e = BlockEntry(id.first, id.kind, id.n);
    if (!e)
        return;
    const int mode = e[1] >> 4;
    const int c = m_nLcdCursor, row = c / 16;
    int to = c;
    bool bSnap = true, bTimer = false;
    switch (id.kind) {
        case 'T':
            if (mode == 0)
                return;
            bTimer = true;
            if (mode == 7) {
                if (bUp)
                    to = c == 13 ? 52 : (c >= 36 && c <= 40) ? 13 : (c >= 52 && c <= 56) ? 36 : c;
                else
                    to = c == 13 ? 36 : (c >= 36 && c <= 40) ? c + 16 : (c >= 52 && c <= 56) ? 13 : c;
            } else {
                if (bUp)
                    to = c == 13 ? 32 : (c >= 36 && c <= 40) ? 13 : (c >= 52 && c <= 56) ? 36 : c;
                else
                    to = c == 13 ? 36 : 13;
            }
            if (!bUp && m_lcdCells[to] == kGlyphPoint)
                ++to;
            break;
        case 'C':
            if (mode == 0)
                return;
            if (mode == 8) {
                if (bUp)
                    to = c == 13 ? 36 : (c >= 20 && c <= 25) ? 13 : (c >= 36 && c <= 41) ? 20 : c;
                else
                    to = c == 13 ? 20 : (c >= 20 && c <= 25) ? 36 : (c >= 36 && c <= 41) ? 13 : c;
            } else {
                to = c == 13 ? 36 : (c >= 36 && c <= 41) ? 13 : c;
            }
            break;
        case 'G':
            if (mode == 0)
                break;
            if (mode <= 3) {
                if (bUp)
                    to = c == 13 ? 52 : row == 1 ? 13 : (row == 2 || row == 3) ? c - 16 : c;
                else
                    to = c == 13 ? 20 : (row == 1 || row == 2) ? c + 16 : row == 3 ? 13 : c;
            } else {
                to = c == 13 ? 20 : row == 1 ? c + 32 : 13;
            }
            break;
        case 'R':
            bSnap = false;
            if (mode == 1 || mode == 2) {
                if (bUp)
                    to = c == 13 ? 53 : row == 3 ? c - 16 : row == 2 ? 13 : c;
                else
                    to = c == 13 ? 37 : (c == 37 || c == 40 || c == 43) ? c + 16 : 13;
            } else if (mode == 3) {
                if (bUp)
                    to = c == 13 ? 52 : row == 3 ? c - 16 : row == 2 ? 13 : c;
                else
                    to = c == 13 ? 36 : (c == 36 || c == 37 || c == 40 || c == 43) ? c - 16 : 13;
            } else if (mode == 4) {
                // The weekday this page draws in cells 8-9; Right goes on from it to the time.
                to = c == 13 ? 9 : 13;
            }
            break;
        default:
            return;
    }
    to = std::clamp(to, 0, kLcdWindowCells - 1);
    if (bSnap)
        to = SnapToField(m_lcdCells, to, bTimer ? kGlyphColon : 366);
    m_nLcdCursor = to;
}

void CLadPanel::MoveValueField(bool bUp) {
    const int t = ValuePageTop();
    const BlockId id = ValuePageBlock();
    const int c = m_nLcdCursor - t;
    auto at = [&](int r, int col) { return 16 * r + col; };
    auto glyph = [&](int k) { return m_lcdCells[t + k]; };
    int to = c;
    // Off a blank towards the line's middle (right in columns 0-6, left from column 7), and with bLetters off
    // a letter or sign glyph as well; never past the line's ends.
    auto skip = [&](int k, bool bLetters) {
        for (int guard = 0; guard < 16; ++guard) {
            const int g = glyph(k);
            if (g != kGlyphBlank && !(bLetters && g >= kGlyphColon))
                break;
            const int next = k % 16 < 7 ? k + 1 : k - 1;
            if (next / 16 != k / 16 || next < 0)
                break;
            k = next;
        }
        return k;
    };
    auto skipA = [&](int k) { return skip(k, false); };
    auto skipB = [&](int k) { return skip(k, true); };
    auto snap = [&](int k) { return SnapToField(m_lcdCells + t, k, 366); };
    auto overPoint = [&](int k) { return glyph(k) == kGlyphPoint ? k + 1 : k; };
    auto in = [&](int a, int b) { return c >= a && c <= b; };
    // AS and MD: three values (lines 1-3) and the output beside line 1, reached from the identity.
    auto addSubMove = [&] {
        if (bUp)
            return in(20, 25) ? skipA(c + 32) : (in(36, 41) || in(52, 57)) ? skipA(c - 16) : c == 45 ? 29 : c;
        return (in(20, 25) || in(36, 41)) ? skipA(c + 16) : in(52, 57) ? skipA(c - 32) : in(28, 30) ? 45 : c;
    };
    // PI: the values of lines 1-3, the output beside line 1, the mode cell 0.2.
    auto pidMove = [&] {
        if (bUp) {
            if (c == 2)
                return skipB(52);
            if (in(20, 25))
                return snap(c + 32);
            if (in(36, 42) || in(52, 58))
                return overPoint(skipA(c - 16));
            return c == 45 ? 29 : c;
        }
        if (in(20, 25) || in(36, 42))
            return overPoint(skipB(c + 16));
        if (in(52, 58))
            return snap(c - 32);
        if (c == 2)
            return skipB(16);
        return in(28, 30) ? 45 : c;
    };
    // MX: the values of lines 0-3 and the inputs at the start of lines 1 and 2.
    auto muxMove = [&] {
        if (bUp) {
            if (in(20, 25) || in(36, 41) || in(52, 58))
                return skipB(c - 16);
            if (in(4, 9))
                return skipB(c + 48);
            if (in(16, 18))
                return c + 16;
            if (in(32, 34))
                return c - 16;
            return c == 2 ? skipA(52) : c;
        }
        if (in(4, 9) || in(20, 25) || in(36, 41))
            return skipB(c + 16);
        if (in(52, 57))
            return skipB(4);
        if (c == 2)
            return 18;
        if (in(16, 18))
            return c + 16;
        return in(32, 34) ? skipB(52) : c;
    };
    // The ramp: its mode digit (0.2), the values, the inputs at the start of lines 1 and 2, and its two parts
    // (cell 63: '1' the first, '2' the second); past the ends of a part the other part is drawn.
    auto rampMove = [&] {
        const int h = glyph(63), m = glyph(2);
        const int one = kGlyphDigit0 + 1, two = kGlyphDigit0 + 2;
        auto otherPart = [&](int k) {
            FormatLcdValue(24);
            return k;
        };
        if (bUp) {
            if ((h == one && in(20, 25)) || (m == one && h == two && in(4, 9)) || (m == two && h == two && in(20, 25)))
                return otherPart(53);
            if (in(20, 25))
                return (h == one || m == two) ? skipB(c + 32) : skipB(c - 16);
            if (in(36, 41) || in(52, 58))
                return skipB(c - 16);
            if (in(4, 9))
                return skipB(c + 48);
            if (in(16, 18))
                return 2;
            if (in(32, 34) || c == 45)
                return c - 16;
            return c == 2 ? skipA(34) : c;
        }
        if (m == one) {
            if (h == one && in(52, 57))
                return otherPart(5);
            if (in(4, 9) || in(20, 25) || in(36, 41))
                return skipB(c + 16);
            if (in(52, 57))
                return h == two ? skipB(4) : skipB(c - 32);
        } else {
            if (in(52, 57))
                return otherPart(21);
            if (in(4, 9) || in(20, 25) || in(36, 41))
                return overPoint(skipB(c + 16));
        }
        if (c == 2)
            return 18;
        if (in(28, 30))
            return 45;
        if (in(16, 18))
            return c + 16;
        if (in(32, 34))
            return m == one ? skipB(52) : 2;
        return c;
    };
    // PWM: mode 1 walks the steps' inputs (lines 1-3 from column 0), the step shown (0.11) and the output
    // (1.15); the other modes the output and the two values.
    auto pwmMove = [&] {
        const bool bSteps = glyph(4) == kGlyphDigit0 + 1;
        auto orNext = [&](int k) { return glyph(k) == kGlyphBlank ? k + 1 : k; };
        int k = c;
        if (bUp) {
            if (bSteps) {
                k = in(37, 44)                            ? 18
                    : c == 31                             ? 11
                    : (in(16, 18) || c == 21)             ? 4
                    : c == 4                              ? orNext(48)
                    : in(48, 50)                          ? orNext(32)
                    : in(32, 34)                          ? orNext(16)
                    : in(53, 57)                          ? 40
                                                          : c;
            } else {
                k = in(37, 44) ? 31 : c == 31 ? 4 : c == 4 ? 56 : in(53, 57) ? 40 : c;
            }
            return k;
        }
        if (bSteps) {
            if (c == 4 || c == 11)
                return orNext(16);
            if (in(16, 18))
                return orNext(32);
            if (in(32, 34))
                return orNext(48);
            k = in(48, 50) || in(53, 57) ? 4 : in(37, 44) ? 53 : c == 31 ? orNext(37) : c;
        } else {
            k = in(37, 44) ? 53 : in(53, 57) ? 4 : c == 4 ? 31 : c == 31 ? orNext(37) : c;
        }
        // Then on to the field's first character, unless the key came from the identity.
        if (c != 45)
            for (int guard = 0; guard < 16 && (glyph(k) == kGlyphBlank || glyph(k) >= kGlyphColon) && (k + 1) % 16;
                 ++guard)
                ++k;
        return k;
    };
    switch (id.kind) {
        case 'T': {
            if (id.first != ' ')
                return;
            const int mg = glyph(4);
            if (mg == kGlyphDigit0 + 7)
                to = c == at(1, 2) ? (bUp ? at(2, 7) : at(2, 4)) : at(1, 2);
            else if (mg == kGlyphDigit0 + 1 || mg == kGlyphDigit0 + 5)
                to = bUp ? (c == 4 ? 36 : c == 18 ? 4 : 18) : (c == 4 ? 18 : c == 18 ? 36 : 4);
            else if (mg >= kGlyphDigit0 + 2 && mg <= kGlyphDigit0 + 6)
                to = bUp ? (c == 4 ? 48 : c == 18 ? 4 : (c >= 48 && c <= 50) ? 36 : 18)
                         : (c == 4 ? 18 : c == 18 ? 36 : (c == 48 || c == 49) ? 4 : 48);
            else if (mg == kGlyphDigit0)
                to = c == (bUp ? 3 : 4) ? 45 : 4;
            to = SnapToField(m_lcdCells + t, to, 366);
            break;
        }
        case 'G': {
            const int mg = glyph(4);
            if (mg >= kGlyphDigit0 + 1 && mg <= kGlyphDigit0 + 3) {
                if (bUp)
                    to = c == 4 ? 56 : (c >= 21 && c <= 25) ? 4 : (c >= 37 && c <= 41) ? 24 : (c >= 53 && c <= 57) ? 40 : c;
                else
                    to = c == 4 ? 24 : (c >= 21 && c <= 25) ? 40 : (c >= 37 && c <= 41) ? 56 : (c >= 53 && c <= 57) ? 4 : c;
            } else if (mg >= kGlyphDigit0 + 4 && mg <= kGlyphDigit0 + 7) {
                // From the reference value up to the identity on the value pages' menu; on the program page
                // to the first input.
                const int fromLine3 = m_nPanelMenu == 2 ? 45 : 24;
                if (bUp)
                    to = c == 4                 ? 56
                         : (c >= 21 && c <= 25) ? 4
                         : c == 45              ? 24
                         : (c >= 53 && c <= 57) ? fromLine3
                                                : c;
                else
                    to = c == 4 ? 24 : (c >= 21 && c <= 25) ? 45 : c == 45 ? 56 : (c >= 53 && c <= 57) ? 4 : c;
            }
            break;
        }
        case 'R': {
            if (id.first == 'A') {
                to = rampMove();
                break;
            }
            if (id.first == 'D')
                return;
            const char m = GlyphToChar(glyph(18));
            if (m >= '1' && m <= '3') {
                if (bUp)
                    to = (c >= 6 && c <= 9) ? 54 : (c == 54 || c == 57) ? 38 : (c == 38 || c == 41) ? 18 : c == 18 ? 6 : c;
                else
                    to = (c >= 6 && c <= 9) ? 18 : c == 18 ? 38 : (c == 38 || c == 41) ? 54 : (c == 54 || c == 57) ? 6 : c;
            } else if (m == '4') {
                if (bUp)
                    to = c == 9 ? 57 : c == 57 ? 38 : (c == 38 || c == 41) ? 18 : c == 18 ? 9 : c;
                else
                    to = c == 9 ? 18 : c == 18 ? 38 : (c == 38 || c == 41) ? 57 : c == 57 ? 9 : c;
            } else if (m == '0') {
                // The mode, and on the value pages' menu the identity beside it.
                to = c == 18 && m_nPanelMenu == 2 ? 45 : 18;
            }
            break;
        }
        case 'H':
            to = c == 42 ? 3 : c == 3 ? 42 : c;
            break;
        case 'C': {
            if (id.first != ' ')
                return;
            const int mg = glyph(4);
            const bool bOnOut = glyph(18) == 358; // the input shows its "Lo" placeholder's second letter at 1.2
            if (mg == kGlyphDigit0 + 8) {
                // The gate time's counter: mode, edge input, gate time, high limit, low limit.
                auto third = [&] { return IsDigitGlyph(glyph(52)) ? 52 : 55; };
                auto second = [&] { return IsDigitGlyph(glyph(36)) ? 36 : 39; };
                const bool bLine2 = (c >= 36 && c <= 41) || c == 45;
                if (bUp)
                    to = c == 4                                                           ? third()
                         : ((c >= 16 && c <= 18) || c == 20 || c == 21 || c == 23 || c == 24) ? 4
                         : bLine2                                                           ? (glyph(18) == 366 ? 17 : 18)
                         : (c >= 52 && c <= 57)                                             ? second()
                                                                                            : c;
                else
                    to = c == 4                                       ? (bOnOut ? 17 : 18)
                         : ((c >= 16 && c <= 18) || (c >= 20 && c <= 24)) ? second()
                         : bLine2                                       ? third()
                         : (c >= 52 && c <= 57)                         ? 4
                                                                        : c;
            } else if (mg != kGlyphDigit0) {
                // Mode, count input, preset, reset input.
                auto input = [&] { return bOnOut ? 17 : 16; };
                auto reset = [&] { return glyph(50) == 358 ? 49 : 48; };
                if (bUp)
                    to = c == 4                               ? reset()
                         : (c == 16 || c == 17)               ? 4
                         : ((c >= 37 && c <= 42) || c == 45) ? input()
                         : (c >= 48 && c <= 50)               ? (glyph(37) == kGlyphBlank ? 38 : 37)
                                                              : c;
                else
                    to = c == 4                               ? input()
                         : (c >= 16 && c <= 18)               ? (IsDigitGlyph(glyph(36)) ? 37 : 40)
                         : ((c >= 36 && c <= 41) || c == 45) ? reset()
                         : (c == 48 || c == 49)               ? 4
                                                              : c;
            }
            break;
        }
        case 'S':
            if (id.first == 'A') {
                to = addSubMove();
                break;
            }
            if (id.first != ' ')
                return;
            // The bit count and the input's letter, both keys alike.
            to = c == 18 ? 34 : ((c >= 32 && c <= 34) || (c >= 36 && c <= 38)) ? 18 : c;
            break;
        case 'L': {
            if (id.first != ' ')
                return;
            const int mg = glyph(4);
            const bool bMenu2 = m_nPanelMenu == 2;
            if (mg == kGlyphDigit0 + 1) {
                // Mode 1 has no remote start: mode, word count, registers.
                if (bUp)
                    to = (c >= 20 && c <= 22) ? 4 : c == 54 ? 18 : c == 4 ? (bMenu2 ? 45 : 18) : c == 45 ? 18 : c == 18 ? 4 : c;
                else
                    to = (c == 20 || c == 22) ? (bMenu2 ? 45 : 4)
                         : c == 54            ? 4
                         : c == 4             ? 18
                         : c == 18            ? (bMenu2 ? 45 : 4)
                         : c == 45            ? 4
                                              : c;
            } else if (mg == kGlyphDigit0 + 2) {
                if (bUp)
                    to = (c == 20 || c == 22) ? 4 : c == 54 ? 45 : c == 45 ? 18 : c == 18 ? 4 : c == 4 ? 54 : c;
                else
                    to = (c == 20 || c == 22) ? (bMenu2 ? 45 : 54)
                         : c == 54            ? 4
                         : c == 4             ? 18
                         : c == 18            ? (bMenu2 ? 45 : 54)
                         : c == 45            ? 54
                                              : c;
            }
            break;
        }
        case 'P':
            if (id.first != ' ')
                return;
            to = pwmMove();
            break;
        case 'D':
        case 'U':
        case 'X':
        case 'I':
            if (id.first == 'M' && id.kind == 'D')
                to = addSubMove();
            else if (id.first == 'P' && id.kind == 'I')
                to = pidMove();
            else if (id.first == 'M' && id.kind == 'X')
                to = muxMove();
            else if (id.first == 'M' && id.kind == 'U') {
                if (bUp)
                    to = (c == 39 || c == 40 || c == 55 || c == 56) ? c - 16
                         : (c == 37 || c == 38)                     ? 23
                         : (c == 23 || c == 24)                     ? 4
                         : c == 4                                   ? 55
                                                                    : c;
                else
                    to = c == 4                                      ? 23
                         : (c == 23 || c == 24 || c == 39 || c == 40) ? c + 16
                         : (c == 37 || c == 38)                      ? 55
                         : (c == 55 || c == 56)                      ? 4
                                                                     : c;
            } else
                return;
            break;
        default:
            return;
    }
    m_nLcdCursor = t + std::clamp(to, 0, kLcdWindowCells - 1);
}

// Select on the block pages (menu pages 1-3, key-hold off). A block opened from the program page keeps its
// identity: its kind letter opens no block choice.
void CLadPanel::BlockSelect() {
    PutCursorGlyphBack();
    const bool bValue = OnValuePage();
    const int base = bValue ? ValuePageTop() : 0;
    const int kindCell = base + (bValue ? 45 : 13);
    if (m_nPanelEditMode == 3 && m_nLcdCursor == kindCell) {
        if (m_nPanelMenu != 1) {
            std::copy(m_lcdCells + base, m_lcdCells + base + kLcdWindowCells, m_lcdBackup);
            m_nPanelEditMode = 5;
        }
    } else if (m_nPanelEditMode == 5 && m_nLcdCursor == kindCell) {
        StepBlockChoice(true, true);
        return;
    } else if (bValue && m_nPanelEditMode == 3 && Live()) {
        m_nLcdCursor = base + 42;
    } else if (bValue && m_nPanelEditMode == 3) {
        // A field of the value page: its value is stepped until OK stores it.
        m_nPanelEditMode = 4;
        m_nSavedCursor = m_nLcdCursor;
    } else if (bValue && m_nPanelEditMode == 4) {
        CycleValueField();
        return;
    } else if (!bValue && m_nPanelEditMode == 4) {
        CycleParamField();
        return;
    } else if (!bValue && (m_nPanelEditMode == 3 || m_nPanelEditMode == 5)) {
        // A field of the parameter page: its value is stepped until OK stores it.
        m_nPanelEditMode = 4;
    }
    TakeCursorGlyph();
}

// Back on the block pages: FALSE when the pages are left for the main menu or, for a block opened from the
// program page, for the ladder.
bool CLadPanel::BlockBack() {
    PutCursorGlyphBack();
    const bool bValue = OnValuePage();
    const bool bFromProgram = m_nPanelMenu == 1;
    const int base = bValue ? ValuePageTop() : 0;
    if (bFromProgram && m_nPanelEditMode == 3) {
        if (m_bBlockValueBack) {
            // A pair timer's page: its timer's page once more before the ladder.
            m_bBlockValueBack = 0;
            const int n = 16 * HexCharValue(GlyphToChar(m_lcdCells[base + 46])) +
                          HexCharValue(GlyphToChar(m_lcdCells[base + 47]));
            PaintBlockValuePage(' ', 'T', n);
            m_nLcdCursor = base + 36;
            TakeCursorGlyph();
            return true;
        }
        BuildLcdProgramLines();
        m_nLcdCursor = m_nProgCursor;
        m_bValueFieldAlt = 0;
        m_nPanelEditMode = 0;
        TakeCursorGlyph();
        return false;
    }
    if (m_nPanelEditMode == 5) {
        std::copy(m_lcdBackup, m_lcdBackup + kLcdWindowCells, m_lcdCells + base);
        m_nLcdCursor = base + (bValue ? 45 : 13);
        m_nPanelEditMode = 3;
        TakeCursorGlyph();
        return true;
    }
    if (m_nPanelEditMode == 3) {
        m_bBlockPageAbs = 0;
        m_bValueFieldAlt = 0;
        // Back to the main menu puts the link poll on its 400 ms (a timer without a link polls nothing).
        m_host.SetPanelTimer(kTimerPanelLinkPoll, 400);
        ReturnToMainMenu(bValue ? 1 : 2);
        return false;
    }
    // Out of a field edit: the page painted again from the table, the steps dropped.
    const int cursor = m_nLcdCursor;
    m_nPanelEditMode = 3;
    m_nEditField = 0;
    if (bValue) {
        const BlockId id = ValuePageBlock();
        // While the two-part flag is set a PI or AR value page keeps the part it showed. The whole page is
        // painted from the table first, so a stepped input or output is dropped as the values are; a page of
        // another kind is painted from its kind cells even with the flag left set (the PI or AR repaint of its
        // values would draw that block's values over it).
        const bool bSecondPart = m_bValueFieldAlt && (id.kind == 'I' || id.kind == 'R') &&
                                 IsTwoLetterKind(id.first, id.kind) && m_lcdCells[base + 63] == kGlyphDigit0 + 2;
        PaintBlockValuePage(id.first, id.kind, id.n);
        if (bSecondPart)
            FormatLcdValue(id.kind == 'I' ? 22 : 24);
        if (bFromProgram) {
            // On the program page the cursor stays, off a blank or a point.
            m_nLcdCursor = cursor;
            if (m_lcdCells[cursor] == kGlyphBlank || m_lcdCells[cursor] == kGlyphPoint)
                ++m_nLcdCursor;
        } else if (m_nSavedCursor) {
            m_nLcdCursor = m_nSavedCursor;
            m_nSavedCursor = 0;
        }
    } else {
        // A two-letter kind's cursor stops only on its fields' cells (a sign cell too): it stays.
        const BlockId id = ParamPageBlock();
        RepaintParamPage();
        m_nLcdCursor = cursor;
        if (cursor % 16 != 13 && !IsTwoLetterKind(id.first, id.kind))
            m_nLcdCursor = SnapToField(m_lcdCells, cursor, kGlyphColon);
    }
    TakeCursorGlyph();
    return true;
}

} // namespace lad
