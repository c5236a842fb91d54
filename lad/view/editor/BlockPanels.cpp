// The block parameter panels: right of the right rail, level with a line whose coil is a function block, a
// box with the block's name, mode, input operands and parameters, and while simulating or monitoring its live
// values in magenta. A line's panel is drawn while the pointer rests on its coil or while it is pinned.
//
// Every position below is written as in the 4-cell design, relative to the 4-cell origin whose right rail is
// at +414; with 6-cell lines the whole design moves with the right rail (+662, 248 further right).
//
// The two line widths differ in a few texts, each width keeping its own table (`bSix` below picks the row):
// - a timer in mode 0: 6-cell lines show its current value and preset, 4-cell lines only the mode digit;
// - a comparator in mode 0: 6-cell lines show its second value and reference, 4-cell lines only the mode digit;
// - the reset input in a timer pair's second box: 6-cell lines read the low level as "Low", 4-cell lines show
//   the stored pair as it is ("%c%.2X");
// - a running ramp's right column in modes other than 1: 6-cell lines give its two values the lead blank,
//   4-cell lines do not;
// - a running timer's negative preset in effect: the point of time bases 1 and 2 on 4-cell lines only;
// - a data register in hexadecimal: 6-cell lines show the last four digits alone, 4-cell lines a blank before
//   them (and, running, the lead blank before that);
// - the bottom serif of the second box's left bracket starts one pixel further left on 6-cell lines;
// - an MU block's stopped texts of five characters get the lead blank on 6-cell lines.
#include "lad/view/editor/BlockPanels.h"
#include "lad/view/editor/LadderEditor.h"

#include "lad/program/ElementKinds.h"
#include "lad/program/ImageOperands.h"
#include "lad/program/OperandText.h"
#include "lad/sim/LadRunState.h"
#include "lad/sim/LadScan.h"

#include "common/HexDigits.h"

#include "platform/core/Time.h"
#include "platform/gdi/Gdi.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace lad {

namespace {

constexpr COLORREF kPanelBlack = RGB(0, 0, 0);
constexpr COLORREF kPanelMagenta = RGB(255, 0, 255);
constexpr UINT kIdsDayFirst = 61486; // the seven day names, Sunday first

// A copy of entry n (1-based) of a table: byte k is bk, byte 0 the entry number. Bytes beyond the table read
// 0.
struct Entry {
    BYTE b[100] = {};
    Entry(const BYTE* table, int nTableBytes, int nStride, int n) {
        const int start = 1 + nStride * (n - 1);
        for (int k = 0; k < nStride && k < (int)sizeof b; ++k)
            if (start + k >= 0 && start + k < nTableBytes)
                b[k] = table[start + k];
    }
    BYTE operator[](int k) const { return k >= 0 && k < (int)sizeof b ? b[k] : 0; }
};

template <size_t N> Entry TableEntry(const BYTE (&table)[N], int nStride, int n) {
    return Entry(table, (int)N, nStride, n);
}

// A run record of an array, or an empty one outside it (a block number the records do not hold).
template <class T, size_t N> const T& RunRecord(const T (&records)[N], int n) {
    static const T empty{};
    return n >= 1 && n <= (int)N ? records[n - 1] : empty;
}

CString Fmt(const char* f, int v) {
    CString s;
    s.Format(f, v);
    return s;
}

CString Op(const Entry& e, int a, int b, int c, int nDigits, int nForm) {
    const BYTE code[3] = {e[a], e[b], e[c]};
    return OperandName(code, nDigits, nForm);
}

} // namespace

// A text of exactly five characters gets a blank in front (five digits line up with six-character negatives).
CString PanelLeadBlank(const CString& s) {
    return s.GetLength() == 5 ? " " + s : s;
}

// The input texts of a (letter, number) byte pair.
CString PanelInputU(BYTE letter, BYTE number) {
    CString s;
    if (letter == 'L')
        s.Format("%c%cw", (char)letter, (char)number);
    else
        s.Format("%c%.2X", (char)letter, (int)number);
    return s;
}
CString PanelInputT(BYTE letter, BYTE number) {
    if (number == 'o')
        return "Low";
    CString s;
    s.Format("%c%.2X", (char)letter, (int)number);
    return s;
}
CString PanelInputX(BYTE letter, BYTE number) {
    if (letter == 'L')
        return "Low";
    CString s;
    s.Format("%c%.2x", (char)letter, (int)number);
    return s;
}

// A comparator operand (kind byte, number byte): a reference by its prefix, or a constant in volts.
CString PanelCompareInput(BYTE kind, BYTE number) {
    CString s;
    if (kind >= 0xA0)
        s.Format("%s%.2X V", RefKindPrefix(kind & 0x0F), (int)number);
    else
        s.Format("%.2X.%.2XV", (int)kind, (int)number);
    return s;
}

// Hundredths of a volt as "12.34V".
CString PanelVolts(int v) {
    CString s;
    s.Format("%.2d.%.2dV", v / 100, v % 100);
    return s;
}

// The ramp's rate: modes other than 1 "%.4d.%d" (integer part toward zero, the first decimal from the floor),
// mode 1 "%.2d.%.2d" after a lead blank. The rate is a count of tenths or hundredths as a float, which holds
// most of them a little low (12.7 as 12.6999998): the decimals are taken with a hundredth of a digit to spare,
// far above the float's error (at most 0.003 of a digit for the largest time, 6553.5 s) and below any digit a
// tenth or a hundredth gives, so 12.7 shows 12.7 (the floor alone showed 12.6, and 1.27 as 01.26).
CString PanelRampRate(float f, bool bModeOne) {
    constexpr double kDigitSpare = 0.01;
    const double d = f;
    const double frac = d - std::floor(d);
    CString s;
    if (bModeOne) {
        s.Format("%.2d.%.2d", (int)std::trunc(d), std::min(99, (int)std::floor(frac * 100 + kDigitSpare)));
        return PanelLeadBlank(s);
    }
    s.Format("%.4d.%d", (int)std::trunc(d), std::min(9, (int)std::floor(frac * 10 + kDigitSpare)));
    return s;
}

// Where one panel goes: the 4-cell origin of its row and the pass's pens.
struct PanelPlace {
    int x;
    int y;
    CPen* pThin;
    CPen* pThick;
};

namespace {

// One pass's drawing: positions relative to the 4-cell origin of line Y.
struct PanelDraw {
    CDC* pDC;
    int X; // the 4-cell origin: the right rail at X + 414
    int Y;
    CPen* pThin;
    CPen* pThick;

    void Text(int dx, int dy, const CString& s, bool bMagenta = false) const {
        if (bMagenta)
            pDC->SetTextColor(kPanelMagenta);
        pDC->TextOut(X + dx, Y + dy, s);
        if (bMagenta)
            pDC->SetTextColor(kPanelBlack);
    }
    void Line(int x1, int y1, int x2, int y2) const {
        pDC->MoveTo(X + x1, Y + y1);
        pDC->LineTo(X + x2, Y + y2);
    }
    // An input's mark, thick pen.
    void Pin(int a, int b, int dy) const {
        pDC->SelectObject(pThick);
        Line(a, dy, b, dy);
    }
    // A block's brackets: the left bar with its serifs (top from topSerif, bottom from bottomSerif, both to
    // serifEnd), the right bar with serifs from rightSerif, and the output stub.
    void Bracket(int left, int right, int topSerif, int bottomSerif, int serifEnd, int rightSerif) const {
        Line(left, 30, left, 72);
        Line(topSerif, 30, serifEnd, 30);
        Line(bottomSerif, 72, serifEnd, 72);
        Line(right, 30, right, 72);
        Line(rightSerif, 30, right, 30);
        Line(rightSerif, 72, right, 72);
        Line(right, 51, right + 4, 51);
    }
    void SecondBox(const CString& name, bool bSix) const {
        pDC->SelectObject(pThin);
        Line(539, 20, 649, 20);
        Line(539, 82, 649, 82);
        Line(649, 20, 649, 82);
        pDC->SelectObject(pThick);
        Bracket(564, 615, 563, bSix ? 563 : 564, 569, 609);
        Text(618, 43, name);
    }
    void OutputLabel(const CString& label, bool bSecond) const {
        pDC->SelectObject(pThick);
        Line(507, 39, 511, 39);
        Text(511, 32, label);
        if (bSecond) {
            Line(615, 39, 619, 39);
            Text(619, 32, label);
        }
    }
};

bool IsPlainCoilLetter(char letter) {
    return letter == ' ' || letter == 'Y' || letter == 'Q' || letter == 'M' || letter == 'N' || letter == 0;
}

bool IsTwoLetterName(char a, char b) {
    return (a == 'A' && (b == 'S' || b == 'R')) || (a == 'M' && (b == 'D' || b == 'X' || b == 'U')) ||
           (a == 'P' && b == 'I') || (a == 'D' && b == 'R');
}

// The timer's preset and current value texts with the point of time bases 1 and 2. The preset gets the point
// when it starts with a digit on 6-cell lines, with any character below 'A' but a blank on 4-cell lines (so a
// negative preset in effect gets it there too).
CString TimerPreset(const Entry& e, const TimerRun& run, bool bRunning, int u, bool bSix) {
    CString s = bRunning ? Fmt("%.4d", run.nPreset) : Op(e, 2, 3, 6, 4, kFormParamRef);
    const bool bNumber = !s.IsEmpty() && (bSix ? s[0] >= '0' && s[0] <= '9' : s[0] < 'A' && s[0] != ' ');
    if ((u == 1 || u == 2) && bNumber)
        s.Insert(u + 1, '.');
    return s;
}
CString TimerCurrent(const TimerRun& run, int u) {
    CString s = Fmt("%.4d", run.nCur);
    if ((u == 1 || u == 2) && s.GetLength() < 5)
        s.Insert(u + 1, '.');
    return s;
}

CString OutputLabelText(int kind, int n, bool bLeadBlank) {
    CString s;
    if (kind == 1)
        s.Format("M%.2X", n);
    else if (kind == 2)
        s.Format("N%.2X", n);
    else
        s = "Nop";
    return bLeadBlank ? " " + s : s;
}

// A value: the run value as "%.5d" while running, else the slot's operand text; both after a lead blank.
CString SlotOrRun(const Entry& e, int first, bool bRunning, int value) {
    return PanelLeadBlank(bRunning ? Fmt("%.5d", value)
                                   : Op(e, first, first + 1, first + 2, 5, kFormValueSlot));
}

} // namespace

std::vector<CLadderEditor::PanelRow> CLadderEditor::PanelRows() const {
    std::vector<PanelRow> rows;
    const int s = LineBytes();
    const int N = std::clamp(m_program.m_nLineCount, 0, kDisplayRows);
    int line = 0;
    for (int i = 0; i < N; ++i) {
        const bool bComment = m_program.m_lineFlags[i] == 1;
        if (m_rows.hover[(size_t)i] == 1 || m_rows.pinned[(size_t)i] == 1) {
            // A flag on a comment row ends the pass.
            if (bComment)
                break;
            if (line < m_program.m_nGridLines && (line + 1) * s <= kCellPlaneBytes)
                rows.push_back(PanelRow{i, line});
        }
        if (!bComment)
            ++line;
    }
    return rows;
}

const char* CLadderEditor::CoilOfLine(int nLine) const {
    return m_program.m_cells + nLine * LineBytes() + LineBytes() - kCellBytes;
}

std::vector<int> CLadderEditor::DrawnPanelRows() const {
    std::vector<int> rows;
    if (!m_bViewOpt2)
        return rows;
    for (const PanelRow& r : PanelRows())
        if (!IsPlainCoilLetter(CoilOfLine(r.nLine)[1]))
            rows.push_back(r.nRow);
    return rows;
}

void CLadderEditor::PaintBlockPanels(CDC* pDC, int nFirstRow, int nLastRow) {
    CPen thin(PS_SOLID, 1, kPanelBlack), thick(PS_SOLID, 2, kPanelBlack);
    CFont font;
    font.CreateFont(14, 7, 0, 0, 100, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, (BYTE)(FIXED_PITCH | FF_SWISS), "System");
    CFont* pOldFont = pDC->SelectObject(&font);
    CPen* pOldPen = pDC->SelectObject(&thin);
    CGdiObject* pOldBrush = pDC->SelectStockObject(NULL_BRUSH);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = pDC->SetTextColor(kPanelBlack);
    const int X = RightRail() - 414;
    for (const PanelRow& r : PanelRows())
        if (r.nRow >= nFirstRow && r.nRow < nLastRow)
            PaintBlockPanel(pDC, PanelPlace{X, kRowPixels * r.nRow, &thin, &thick},
                            m_program.m_cells + r.nLine * LineBytes());
    pDC->SetTextColor(oldColour);
    pDC->SetBkMode(oldMode);
    if (pOldBrush)
        pDC->SelectObject(pOldBrush);
    pDC->SelectObject(pOldPen);
    pDC->SelectObject(pOldFont);
}

namespace {

// Whether block n of the kind reads the same values in both states: the records PaintBlockPanel reads for
// the kind (and a register 201-240's value, the project's: sa and sb), so a change here goes with a change
// there. The kinds whose panel shows only the program's table (R, H, L, SHIFT) read none.
bool SameRunRecords(const CLadProgram& p, int kind, int n, const CLadRunState& a, const CLadRunState& b,
                    const std::array<int, kStoredDrValues>& sa, const std::array<int, kStoredDrValues>& sb) {
    auto same = [n](const auto& x, const auto& y) { return RunRecord(x, n) == RunRecord(y, n); };
    switch (kind) {
        case kKindT: // a mode-7 timer shows the next timer's record too
            return same(a.m_runT, b.m_runT) && ((TableEntry(p.m_tblT, 10, n)[1] >> 4) != 7 ||
                                                RunRecord(a.m_runT, n + 1) == RunRecord(b.m_runT, n + 1));
        case kKindC:
            return same(a.m_runC, b.m_runC) && same(a.m_simC, b.m_simC);
        case kKindG:
            return same(a.m_runG, b.m_runG);
        case kKindP:
            return same(a.m_runP, b.m_runP);
        case kKindAS:
            return same(a.m_runAS, b.m_runAS);
        case kKindMD:
            return same(a.m_runMD, b.m_runMD);
        case kKindPI:
            return same(a.m_simPI, b.m_simPI);
        case kKindMX:
            return same(a.m_runMX, b.m_runMX);
        case kKindAR:
            return same(a.m_simAR, b.m_simAR);
        case kKindDR: {
            const int k = n - kFirstStoredRegister;
            return same(a.m_runDR, b.m_runDR) && (k < 0 || k >= kStoredDrValues || sa[(size_t)k] == sb[(size_t)k]);
        }
        case kKindMU:
            return same(a.m_runMU, b.m_runMU);
        default:
            return true;
    }
}

} // namespace

bool CLadderEditor::PanelShowsSame(int nLine, const CLadRunState& runBefore,
                                   const std::array<int, kStoredDrValues>& storedBefore) const {
    const char* coil = CoilOfLine(nLine);
    const int hi = HexDigitValue(coil[2]), lo = HexDigitValue(coil[3]);
    std::array<int, kStoredDrValues> storedNow;
    std::copy(std::begin(m_program.m_drStoredValues), std::end(m_program.m_drStoredValues), storedNow.begin());
    return IsPlainCoilLetter(coil[1]) || hi < 0 || lo < 0 ||
           SameRunRecords(m_program, ElementKindFromCell(coil), 16 * hi + lo, *m_pRunState, runBefore, storedNow,
                          storedBefore);
}

std::vector<int> CLadderEditor::ClockPanelRows() const {
    std::vector<int> rows;
    if (!m_bViewOpt2)
        return rows;
    for (const PanelRow& r : PanelRows()) {
        const char* coil = CoilOfLine(r.nLine);
        const int hi = HexDigitValue(coil[2]), lo = HexDigitValue(coil[3]);
        const ElementKind* k = FindElementKind(kKindR);
        const int n = hi < 0 || lo < 0 ? -1 : 16 * hi + lo;
        if (!IsPlainCoilLetter(coil[1]) && ElementKindFromCell(coil) == kKindR && k && n >= 1 &&
            n <= k->Elements()) {
            const int mode = TableEntry(m_program.m_tblR, 10, n)[1] >> 4;
            if (mode >= 1 && mode <= 4)
                rows.push_back(r.nRow);
        }
    }
    return rows;
}

CString CLadderEditor::PanelClockText(bool bDate) const {
    LadClockReading clock;
    CString now;
    if (m_host.RelayClock(clock)) {
        if (bDate)
            now.Format("%.2d%.2d%.2d", clock.year % 100, clock.month, clock.day);
        else
            now.Format("%.2d:%.2d", clock.hour, clock.minute);
    } else {
        now = CTime::GetCurrentTime().Format(bDate ? "%y%m%d" : "%H:%M");
    }
    return now;
}

CString CLadderEditor::ShownPanelClock() const {
    return ClockPanelRows().empty() ? CString() : PanelClockText(false) + " " + PanelClockText(true);
}

void CLadderEditor::PaintBlockPanel(CDC* pDC, const PanelPlace& place, const char* row) const {
    const PanelDraw d{pDC, place.x, place.y, place.pThin, place.pThick};
    const char* coil = row + LineBytes() - kCellBytes;
    const char letter = coil[1];
    if (IsPlainCoilLetter(letter))
        return;
    const int kind = ElementKindFromCell(coil);
    const int hi = HexDigitValue(coil[2]), lo = HexDigitValue(coil[3]);
    const int n = hi < 0 || lo < 0 ? -1 : 16 * hi + lo;
    // The frame.
    pDC->SelectObject(place.pThin);
    d.Line(414, 51, 424, 51);
    pDC->Rectangle(place.x + 424, place.y + 20, place.x + 540, place.y + 82);
    pDC->SelectObject(place.pThick);
    CString name;
    if (letter == 'G') {
        d.Bracket(456, 512, 455, 455, 460, 506);
        name.Format("%c%c%c", 'G', coil[2], coil[3]);
        d.Text(515, 43, name);
    } else {
        d.Bracket(450, 507, 450, 450, 455, 501);
        if (IsTwoLetterName(coil[0], letter))
            name.Format("%c%c%c%c", coil[0], letter, coil[2], coil[3]);
        else
            name.Format(" %c%c%c", letter, coil[2], coil[3]);
        d.Text(512, 43, name);
    }
    // A number outside the kind's entries (a damaged file) reads no table and no record: the frame only.
    const ElementKind* k = FindElementKind(kind);
    if (k == nullptr || n < 1 || n > k->Elements())
        return;
    static const CLadRunState kStopped;
    const CLadRunState& run = m_pRunState ? *m_pRunState : kStopped;
    const bool bRunning = Running();
    const CLadProgram& p = m_program;
    const bool bSix = p.m_bWideLines != 0;
    switch (kind) {
        case kKindT: {
            const Entry e = TableEntry(p.m_tblT, 10, n);
            const int mode = e[1] >> 4, u = e[1] & 0x0F;
            d.Text(457, 22, Fmt("%d", mode));
            // A timer without a mode: 4-cell lines show the mode only; 6-cell lines show no time base or reset
            // input, but the current value and preset as for every other mode.
            if (mode == 0 && !bSix)
                return;
            if (mode != 0) {
                d.Text(431, 35, Fmt("%d", u));
                d.Pin(445, 449, 44);
            }
            if (mode == 2 || mode == 3 || mode == 4 || mode == 6 || mode == 7) {
                d.Text(425, 63, PanelInputT(e[4], e[5]));
                d.Pin(445, 449, 72);
            }
            const TimerRun& r = RunRecord(run.m_runT, n);
            d.Text(457, 48, TimerPreset(e, r, bRunning, u, bSix));
            d.Text(457, 35, TimerCurrent(r, u), true);
            if (mode == 7) {
                const Entry e2 = TableEntry(p.m_tblT, 10, n + 1);
                const TimerRun& r2 = RunRecord(run.m_runT, n + 1);
                const int u2 = e2[1] & 0x0F;
                CString second;
                second.Format(" %c%.2X", 'T', n + 1);
                d.SecondBox(second, bSix);
                d.Text(572, 22, "7");
                d.Text(550, 35, Fmt("%d", u2));
                d.Pin(560, 564, 44);
                d.Text(567, 48, TimerPreset(e2, r2, bRunning, u2, bSix));
                d.Text(567, 35, TimerCurrent(r2, u2), true);
                // The pair's reset input: on 6-cell lines by the timer's own rule ("Low" for the low level),
                // on 4-cell lines the stored pair as it is.
                CString reset;
                reset.Format("%c%.2X", (char)e[4], (int)e[5]);
                d.Text(542, 63, bSix ? PanelInputT(e[4], e[5]) : reset);
                d.Pin(553, 557, 72);
            }
            break;
        }
        case kKindC: {
            const Entry e = TableEntry(p.m_tblC, 10, n);
            const int mode = e[1] >> 4, h = e[1] & 0x0F;
            const CounterRun& r = RunRecord(run.m_runC, n);
            d.Text(457, 22, Fmt("%d", mode));
            if (mode >= 1 && mode <= 7) {
                CString count;
                if (mode == 7)
                    count.Format("%c%.2X", 'I', h);
                else
                    count = PanelInputU(e[4], e[5]);
                d.Text(425, 35, count);
                d.Pin(445, 449, 44);
                d.Text(426, 63, PanelInputU(e[6], e[7]));
                d.Pin(445, 449, 72);
                d.Text(457, 48, bRunning ? Fmt("%.6d", r.nPreset) : Op(e, 2, 3, 8, 6, kFormParamRef));
                d.Text(457, 35, Fmt("%.6d", r.nCount), true);
            } else if (mode == 8) {
                CString input;
                input.Format("%c%.2d", 'I', h);
                d.Text(425, 35, input);
                d.Pin(440, 444, 44);
                d.Text(457, 48, bRunning ? Fmt("%.6d", r.nHigh) : Op(e, 2, 3, 6, 6, kFormParamRef));
                CString gate;
                if (bRunning) {
                    gate = Fmt("%.4d", r.nGateElapsed);
                } else {
                    const BYTE code[3] = {e[8], e[9], p.m_tblC[std::min(349 + n, kSmallTableBytes - 1)]};
                    gate = OperandName(code, 4, kFormParamRef);
                }
                // Seconds with two decimals, running or not.
                if (gate.GetLength() == 4 && gate[0] <= '9' && gate[0] != ' ')
                    gate.Insert(2, '.');
                d.Text(457, 35, gate);
                d.Text(457, 61, bRunning ? Fmt("%.6d", r.nLow) : Op(e, 4, 5, 7, 6, kFormParamRef));
                d.Text(480, 22, bRunning && RunRecord(run.m_simC, n) ? "ON" : "OFF", true);
            }
            break;
        }
        case kKindR: {
            const Entry e = TableEntry(p.m_tblR, 10, n);
            const int mode = e[1] >> 4;
            d.Text(430, 37, Fmt("%d", mode));
            d.Pin(440, 444, 44);
            if (mode < 1 || mode > 4)
                return;
            auto day = [](int v) {
                CString s;
                s.LoadString(kIdsDayFirst + (UINT)(v % 7));
                return s;
            };
            CString t;
            if (mode <= 2)
                t = day(e[2]) + "-" + day(e[3]);
            else if (mode == 3)
                t.Format("%.2d-%.2d", Bcd(e[2]), Bcd(e[3]));
            else
                t = "   " + day(e[3]);
            d.Text(457, 22, t);
            d.Text(457, 35, PanelClockText(mode == 3), true);
            const char* pair = mode == 3 ? "%.2d.%.2d" : "%.2d:%.2d";
            CString on, off;
            on.Format(pair, Bcd(e[4]), Bcd(e[5]));
            d.Text(457, 49, on);
            if (mode == 4)
                off.Format("  :%.2d", Bcd(e[7]));
            else
                off.Format(pair, Bcd(e[6]), Bcd(e[7]));
            d.Text(457, 63, off);
            break;
        }
        case kKindG: {
            const Entry e = TableEntry(p.m_tblG, 10, n);
            const int mode = e[1] >> 4;
            const CompareRun& r = RunRecord(run.m_runG, n);
            d.Text(462, 22, Fmt("%d", mode));
            // A comparator without a mode: 4-cell lines show the mode only; 6-cell lines have no first value,
            // but the second value and reference stand as for modes 1 to 3.
            if (mode == 0 && !bSix)
                return;
            if (mode != 0)
                d.Text(462, 35, bRunning ? PanelVolts(r.nAx) : PanelCompareInput(e[6], e[4]), bRunning);
            if (mode <= 3)
                d.Text(462, 49, bRunning ? PanelVolts(r.nAy) : PanelCompareInput(e[7], e[5]), bRunning);
            CString ref;
            if (bRunning) {
                ref = PanelVolts(r.nR);
            } else {
                ref = Op(e, 2, 3, 8, 4, kFormParamRef);
                if (!ref.IsEmpty() && ref[0] >= '0' && ref[0] <= '9') {
                    ref.Insert(2, '.');
                    ref += "V";
                } else {
                    ref += " V";
                }
            }
            d.Text(462, 61, ref);
            break;
        }
        case kKindH: {
            const Entry e = TableEntry(p.m_tblH, 10, n);
            d.Text(457, 22, Fmt("%d", e[1] >> 4));
            break;
        }
        case kKindP: {
            const Entry e = TableEntry(p.m_tblP, 100, n);
            const int mode = e[1] >> 4, g = e[1] & 0x0F;
            const PwmRun& r = RunRecord(run.m_runP, n);
            auto three = [](CString s) { return s.GetLength() == 3 ? " " + s : s; };
            auto value = [&](int first, int v) {
                return bRunning ? Fmt("%.5d", v)
                                : three(Op(e, first, first + 1, first + 2, 5, kFormParamRef));
            };
            d.Text(457, 22, Fmt("%d", mode));
            CString label;
            label.Format(" Q%.2d", n);
            d.OutputLabel(label, false);
            if (mode == 1) {
                d.Text(482, 22, Fmt("%d", g));
                d.Text(457, 35, bRunning && r.nLastCode != -1 ? Fmt("%.1d", r.nLastCode) : CString("0"),
                       true);
                for (int k = 0; k < 3; ++k) {
                    d.Text(425, 35 + 14 * k, PanelInputU(e[50 + 2 * k], e[51 + 2 * k]));
                    d.Pin(445, 449, 44 + 14 * k);
                }
                // Group g of eight; no stage values for a group number outside them.
                if (g >= 1 && g <= 8) {
                    d.Text(457, 63, value(6 * g - 4, r.nPeriod));
                    d.Text(457, 49, value(6 * g - 1, r.nOnTime));
                }
            } else {
                d.Text(457, 49, value(2, r.nPeriod));
                d.Text(457, 63, value(5, r.nOnTime));
                d.Text(457, 35, bRunning && r.nPulses >= 0 ? Fmt("%.5d", r.nPulses) : CString("00000"), true);
            }
            break;
        }
        case kKindL: {
            const Entry e = TableEntry(p.m_tblL, 10, n);
            const int mode = e[1] & 0x0F, c = e[1] >> 4;
            d.Text(455, 22, Fmt("%d", mode));
            d.Text(430, 37, Fmt("%d", c));
            d.Pin(445, 449, 44);
            CString range;
            range.Format("%c%.2X-%c%.2X", (char)e[2], (int)e[3], (char)e[2], c + e[3] - 1);
            d.Text(456, 35, range);
            CString words;
            if (mode == 1) {
                const int s = m_host.DocStationId() % 8;
                words.Format("W%.2d-W%.2d", 8 * s + 1, 8 * s + c);
                d.Text(456, 63, words);
                d.Text(456, 49, " \xA1\xFD   \xA1\xFD");
            } else if (mode == 2) {
                const int s = Bcd(e[4]);
                words.Format("W%.2d-W%.2d", s, s + c - 1);
                d.Text(456, 63, words);
                d.Text(456, 49, " \xA1\xFC   \xA1\xFC");
            }
            break;
        }
        case kKindAS:
        case kKindMD: {
            const Entry e = kind == kKindAS ? TableEntry(p.m_tblAS, 20, n) : TableEntry(p.m_tblMD, 20, n);
            const ArithRun& r = kind == kKindAS ? RunRecord(run.m_runAS, n) : RunRecord(run.m_runMD, n);
            // MD's "Nop" has no blank in front, whatever other output kind the byte holds.
            d.OutputLabel((e[10] != 1 && e[10] != 2) && kind == kKindMD ? CString("Nop")
                                                                        : OutputLabelText(e[10], e[11], true),
                          false);
            d.Text(457, 22, PanelLeadBlank(Fmt("%.5d", r.nResult)), true);
            d.Text(457, 35, SlotOrRun(e, 1, bRunning, r.nV1));
            d.Text(457, 48, SlotOrRun(e, 4, bRunning, r.nV2));
            d.Text(457, 61, SlotOrRun(e, 7, bRunning, r.nV3));
            break;
        }
        case kKindPI: {
            const Entry e = TableEntry(p.m_tblPI, 30, n);
            const PidRun& r = RunRecord(run.m_simPI, n);
            CString second;
            second.Format("PI%.2X", n);
            d.SecondBox(second, bSix);
            d.OutputLabel(OutputLabelText(e[20], e[21], false), true);
            d.Text(457, 22, PanelLeadBlank(Fmt("%.5d", r.nMV)), true);
            const int left[3] = {r.nSV, r.nPV, r.nTs}, right[3] = {r.nKp, r.nTi, r.nTd};
            for (int k = 0; k < 3; ++k) {
                d.Text(457, 35 + 13 * k, SlotOrRun(e, 2 + 3 * k, bRunning, left[k]));
                d.Text(568, 35 + 13 * k, SlotOrRun(e, 11 + 3 * k, bRunning, right[k]));
            }
            break;
        }
        case kKindMX: {
            const Entry e = TableEntry(p.m_tblMX, 20, n);
            const MuxRun& r = RunRecord(run.m_runMX, n);
            d.Text(425, 36, PanelInputX(e[14], e[15]));
            d.Pin(445, 450, 44);
            d.Text(425, 50, PanelInputX(e[16], e[17]));
            d.Pin(445, 450, 58);
            for (int k = 0; k < 4; ++k)
                d.Text(457, 22 + 13 * k, SlotOrRun(e, 2 + 3 * k, bRunning, r.nV[k]));
            break;
        }
        case kKindAR: {
            const Entry e = TableEntry(p.m_tblAR, 30, n);
            const RampRun& r = RunRecord(run.m_simAR, n);
            const int mode = e[1] >> 4;
            CString second;
            second.Format("AR%.2X", n);
            d.SecondBox(second, bSix);
            d.OutputLabel(OutputLabelText(e[27], e[28], false), true);
            for (int col : {425, 542}) {
                d.Text(col, 22, Fmt("%d", mode));
                d.Text(col, 36, PanelInputX(e[23], e[24]));
                d.Text(col, 50, PanelInputX(e[25], e[26]));
            }
            d.Pin(445, 450, 30);
            d.Pin(559, 564, 30);
            d.Pin(445, 450, 44);
            d.Pin(559, 564, 44);
            d.Pin(445, 450, 58);
            d.Text(457, 22, PanelLeadBlank(Fmt("%.5d", r.nOut)), true);
            for (int k = 0; k < 3; ++k)
                d.Text(457, 35 + 13 * k, SlotOrRun(e, 2 + 3 * k, bRunning, r.nParam[k]));
            const float f = RampRateOfRecord(r, mode);
            // The rate slot's constant: its first byte is below 0x20 (a number, not a reference).
            CString rate = Op(e, 17, 18, 19, 5, kFormValueSlot);
            if (mode == 1) {
                d.Text(568, 22, SlotOrRun(e, 11, bRunning, r.nParam[3]));
                d.Text(568, 35, SlotOrRun(e, 14, bRunning, r.nParam[4]));
                if (bRunning) {
                    d.Text(568, 48, PanelRampRate(f, true));
                } else {
                    if (e[17] < 0x20 && !rate.IsEmpty()) {
                        rate = rate.Mid(1);
                        rate.Insert(2, '.');
                    }
                    d.Text(568, 48, PanelLeadBlank(rate));
                }
                d.Text(568, 61, SlotOrRun(e, 20, bRunning, r.nParam[6]));
            } else {
                // Running, 4-cell lines show these two values without the lead blank (as the rate below them).
                const bool bBare = bRunning && !bSix;
                d.Text(568, 35, bBare ? Fmt("%.5d", r.nParam[3]) : SlotOrRun(e, 11, bRunning, r.nParam[3]));
                d.Text(568, 48, bBare ? Fmt("%.5d", r.nParam[4]) : SlotOrRun(e, 14, bRunning, r.nParam[4]));
                if (bRunning) {
                    d.Text(568, 61, PanelRampRate(f, false));
                } else {
                    if (e[17] < 0x20)
                        rate.Insert(4, '.');
                    d.Text(568, 61, PanelLeadBlank(rate));
                }
            }
            break;
        }
        case kKindDR: {
            const Entry e = TableEntry(p.m_tblDR, 10, n);
            const RegisterRun& r = RunRecord(run.m_runDR, n);
            const bool bHex = m_runModes.pHexDisplay && *m_runModes.pHexDisplay;
            // Hexadecimal: the last four digits of "%.4X", on 4-cell lines after a blank (then, as five
            // characters, after the lead blank too); decimal: five digits after a lead blank.
            auto hex = [&](int v) { return (bSix ? CString() : CString(" ")) + Fmt("%.4X", v).Right(4); };
            auto shown = [&](int v) {
                if (bHex)
                    return bSix ? hex(v) : PanelLeadBlank(hex(v));
                return PanelLeadBlank(Fmt("%.5d", v));
            };
            if (bRunning) {
                d.Text(457, 48, shown(RegisterValue(p, run, n - 1)), true);
                d.Text(457, 61, shown(r.nSource));
            } else {
                d.Text(457, 48, bHex ? " 0000" : " 00000", true);
                CString preset = PanelLeadBlank(Op(e, 1, 2, 3, 5, kFormValueSlot));
                const BYTE code[3] = {e[1], e[2], e[3]};
                int value = 0;
                const int form = DecodeImageOperand(code, &value, kFormValueSlot);
                if (bHex && (form == kImageConstant || form == kImageNegative))
                    preset = hex(value);
                d.Text(457, 61, preset);
            }
            break;
        }
        case kKindShift: {
            const Entry e = TableEntry(p.m_tblShift, 10, 1);
            const int b = e[1];
            d.Text(430, 34, Fmt("%d", b));
            d.Pin(445, 450, 44);
            d.Pin(445, 450, 72);
            d.Text(425, 61, PanelInputX(e[4], e[5]));
            CString range;
            range.Format("%c%.2x-%c%.2x", (char)e[2], (int)e[3], (char)e[2], (b + e[3] - 1) & 0xFF);
            d.Text(457, 48, range);
            break;
        }
        case kKindMU: {
            const Entry e = TableEntry(p.m_tblMU, 10, n);
            const MuRun& r = RunRecord(run.m_runMU, n);
            d.Text(457, 22, Fmt("%d", e[1] >> 4));
            if (bRunning) {
                d.Text(457, 35, PanelLeadBlank(Fmt("%.2X", r.nCode)));
                d.Text(457, 48, PanelLeadBlank(Fmt("%.4X", r.nV1)));
                d.Text(457, 61, PanelLeadBlank(Fmt("%.4X", r.nV2)));
            } else {
                // 6-cell lines give a five-character text the lead blank here too.
                auto pad = [bSix](const CString& s) { return bSix ? PanelLeadBlank(s) : s; };
                d.Text(457, 35, pad(Fmt("%.2X", Bcd(e[9]) + 100 * e[8])));
                d.Text(457, 48,
                       pad(e[2] == 0x80 ? Op(e, 2, 3, 4, 5, kFormValueSlot)
                                        : Fmt("%.4X", 10000 * e[2] + 100 * Bcd(e[3]) + Bcd(e[4]))));
                d.Text(457, 61, pad(Fmt("DR%.2X", e[6])));
            }
            break;
        }
        default:
            break;
    }
}

float CLadderEditor::RampRateOfRecord(const RampRun& r, int nMode) {
    // The scan keeps the rate slot's value as the slot holds it: hundredths in mode 1 (the gain), tenths of a
    // second in the other modes (the time).
    return (float)r.nParam[5] / (nMode == 1 ? 100.0f : 10.0f);
}

} // namespace lad
