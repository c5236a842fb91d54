// The HMI pages on the display level: which pages are active (the HMI blocks that are on), the stepping
// between them and the display level's other screens, and the rendering of a page record into the LCD with the
// live values of its fields (placeholders where no value is available).
#include "lad/view/panel/LadPanel.h"

#include "lad/view/LadGlobals.h"

#include "common/HexDigits.h"
#include "lad/program/HmiFieldSpan.h"
#include "common/link/RelayProtocol.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace lad {

using namespace panel;

namespace {

constexpr int kOnLabel[3] = {326, 325, kGlyphBlank};
constexpr int kOffLabel[3] = {326, 317, 317};
constexpr int kUserGlyphFirst = kGlyphWord16, kUserGlyphSecond = kGlyphUser16;

bool IsBitKind(char k) {
    return k == 'I' || k == 'M' || k == 'N' || k == 'X' || k == 'Z';
}

// The element ranges of the kinds a page names (a number outside them shows nothing).
int KindCount(char k) {
    switch (k) {
        case 'A':
            return 8;
        case 'W':
        case 'O':
        case 'Z':
            return 4;
        case 'I':
        case 'X':
            return 12;
        case 'M':
        case 'N':
            return 63;
        case 'D':
            return 240;
        case 'T':
        case 'C':
        case 'G':
        case 'R':
            return 31;
        default:
            return 0;
    }
}

} // namespace

// ---- values

void CLadPanel::FormatHmiValue(int kind, int mode, int placeholder, int* out, float value) {
    int v = 0;
    switch (kind) {
        case 7:
        case 10:
            v = (int)(value + 0.1f);
            break;
        case 8:
        case 29:
        case 30:
        case 31:
            v = (int)value;
            break;
        case 27:
            v = std::abs((int)value);
            break;
        case 28:
            v = (int)(value * 100 + 0.1f);
            break;
        default:
            v = 0;
            break;
    }
    if ((kind == 8 && mode != 8) || kind == 27) {
        v = std::clamp(v, 0, 999999);
        out[0] = kGlyphDigit0 + v / 100000;
        for (int i = 5, r = v % 100000; i >= 1; --i, r /= 10)
            out[i] = kGlyphDigit0 + r % 10;
    } else if (kind == 29 || kind == 31) {
        out[0] = v < 0 ? kGlyphMinus : kGlyphBlank;
        int r = std::min(std::abs(v), 99999);
        for (int i = 5; i >= 1; --i, r /= 10)
            out[i] = kGlyphDigit0 + r % 10;
    } else {
        int r = std::clamp(v, 0, 9999);
        for (int i = 3; i >= 0; --i, r /= 10)
            out[i] = kGlyphDigit0 + r % 10;
    }
    if (placeholder == 1 && !Live())
        std::fill(out, out + 6, kGlyphPlaceholder);
}

// The value of an element field while the program runs: the run records and live values of the run state.
float CLadPanel::HmiLiveValue(char kind, int n, int field) const {
    const LadRunState& run = m_host.RunState();
    const CLadRunState* rec = run.pRecords;
    const int i = n - 1;
    switch (kind) {
        case 'A':
            // A01-A04 are the panel's own inputs while simulating.
            if (i >= 0 && i < 4 && run.bSimulation)
                return m_analogValues[i];
            return i >= 0 && i < 8 ? run.analogValues[i] : 0.0f;
        case 'W':
            return i >= 0 && i < 4 ? run.tempValues[i] * 10.0f : 0.0f;
        case 'O': {
            if (i < 0 || i >= 4)
                return 0.0f;
            return std::round(run.aqValues[i] * (m_program.IsCurrentOutput(n) ? 400.0f : 100.0f));
        }
        default:
            break;
    }
    if (!rec || i < 0)
        return 0.0f;
    switch (kind) {
        case 'T':
            return i < 31 ? (float)(field == 0 ? rec->m_runT[i].nCur : rec->m_runT[i].nPreset) : 0.0f;
        case 'C': {
            if (i >= 31)
                return 0.0f;
            const CounterRun& r = rec->m_runC[i];
            const int f[6] = {r.nCount, r.nPreset, r.nGateCopy, r.nGateElapsed, r.nHigh, r.nLow};
            return field >= 0 && field < 6 ? (float)f[field] : 0.0f;
        }
        case 'G': {
            if (i >= 31)
                return 0.0f;
            const CompareRun& r = rec->m_runG[i];
            return (float)(field == 0 ? r.nAx : field == 1 ? r.nAy : r.nR);
        }
        case 'D':
            return i < 240 ? (float)(field == 0 ? RegisterValue(m_program, *rec, i) : rec->m_runDR[i].nSource) : 0.0f;
        default:
            return 0.0f;
    }
}

int CLadPanel::HmiBitState(char kind, int n) const {
    const LadRunState& run = m_host.RunState();
    const int i = n - 1;
    if (i < 0)
        return 0;
    switch (kind) {
        case 'I':
            return i < 12 ? run.simI[i] : 0;
        case 'X':
            return i < 12 ? run.simX[i] : 0;
        case 'M':
            return i < 63 ? run.simM[i] : 0;
        case 'N':
            return i < 63 ? run.simN[i] : 0;
        case 'Z':
            return i < 4 ? (m_simZ[i] || (run.pRecords && run.pRecords->m_simZ[i])) : 0;
        case 'C':
            return i < 31 ? run.simC[i] : 0;
        default:
            return 0;
    }
}

// ---- the active pages

bool CLadPanel::HmiBlockOn(int k) const {
    const CLadRunState* rec = m_host.RunState().pRecords;
    return rec && k >= 1 && k <= 31 && rec->m_simH[k - 1] != 0;
}

int CLadPanel::NoteActiveHmiPages() {
    int count = 0;
    m_nHmiFirstActive = m_nHmiLastActive = 0;
    if (Live())
        for (int k = 1; k <= 31; ++k)
            if (HmiBlockOn(k)) {
                ++count;
                if (!m_nHmiFirstActive)
                    m_nHmiFirstActive = k;
                m_nHmiLastActive = k;
            }
    return count;
}

// The pages follow the HMI blocks at the display level (no password prompt open): the count of blocks that
// are on, the first and the last. The same count keeps the page shown, lowered to the last active page when it
// lies above it, and settles it forward (a page whose block went off gives way to the next one on); a changed
// count shows the last active page; no block left on ends the pages on the display level's page 13 (32).
void CLadPanel::UpdateHmiPages() {
    if (!HmiPagesFollow())
        return;
    // A selected field's cell may show the blinking block: its own glyph goes back first, for a line kept as
    // stored is not drawn again.
    if (m_bHmiEditing && !m_bHmiValueEdit)
        PutCursorGlyphBack();
    const int count = NoteActiveHmiPages();
    const int last = m_nHmiLastActive;
    const bool bChanged = count != m_nHmiCount;
    const int shown = m_nCurHmiPage;
    m_nHmiCount = count;
    if (!bChanged) {
        if (count > 0 && m_nCurHmiPage < 32 && m_nCurHmiPage > last)
            m_nCurHmiPage = last;
        StepHmiPage(m_nCurHmiPage, 1);
    } else if (count > 0) {
        m_nCurHmiPage = last;
        StepHmiPage(last, 1);
    } else {
        m_bHmiShown = 0;
        m_nLcdCursor = 0;
        m_nCurHmiPage = 32;
        m_nMenuItem = 13;
        BuildLcdScreen();
    }
    // A selection or an edit belongs to the page it was made on: another page ends it, so nothing typed on
    // one page is stored into the line of the next.
    if (bChanged || m_nCurHmiPage != shown) {
        m_bHmiEditing = m_bHmiValueEdit = 0;
        m_nHmiStoredRow = -1;
        if (m_nCurHmiPage >= 1 && m_nCurHmiPage <= 31)
            StepHmiPage(m_nCurHmiPage, 1);
    }
    TakeCursorGlyph();
}

// While monitoring, each tick of the link poll at the display level (no password prompt open) counts the
// active pages afresh from the relay's HMI block states and, on the run screen, shows the highest of them,
// whatever page was shown before: a page going off and another coming on in the same poll moves the display to
// the highest page even though the count stayed the same. With none on the page number is cleared and nothing
// is stepped: the paint builds the display page the user had before the pages came (no page 13, as at the end
// of a simulation's pages). A page shown by hand (Select held) keeps its number while no block is on, so its
// fields stay the ones Select and OK edit.
void CLadPanel::FollowMonitorHmiPages() {
    if (!HmiPagesFollow())
        return;
    if (m_bHmiEditing && !m_bHmiValueEdit)
        PutCursorGlyphBack();
    m_nHmiCount = NoteActiveHmiPages();
    const int page = m_nHmiCount > 0 ? m_nHmiLastActive : (m_bHmiShown ? m_nCurHmiPage : 0);
    // A selection or an edit belongs to the page it was made on: another page ends it.
    if (page != m_nCurHmiPage) {
        m_bHmiEditing = m_bHmiValueEdit = 0;
        m_nHmiStoredRow = -1;
    }
    m_nCurHmiPage = page;
    if (m_nHmiCount > 0 && m_bRunScreen)
        StepHmiPage(page, 1);
    TakeCursorGlyph();
}

// While monitoring the paint draws the page the link poll chose again with its live values; which page shows
// is the poll's to choose.
void CLadPanel::RedrawShownHmiPage() {
    if (!HmiPagesFollow())
        return;
    if (m_nCurHmiPage < 1 || m_nCurHmiPage > 31 || (m_nHmiCount == 0 && !m_bHmiShown))
        return;
    if (m_bHmiEditing && !m_bHmiValueEdit)
        PutCursorGlyphBack();
    BuildHmiPage(m_nCurHmiPage);
    TakeCursorGlyph();
}

void CLadPanel::StepHmiPage(int page, int direction) {
    auto screen = [&](int item) {
        m_nMenuItem = item;
        BuildLcdScreen();
    };
    if (m_nHmiLastActive > 0) {
        if (direction == 1) {
            if (page > m_nHmiLastActive) {
                if (page < 32) {
                    m_nCurHmiPage = 32;
                    screen(13);
                } else {
                    screen(45 - page);
                }
                return;
            }
            for (int k = std::max(page, 1); k <= 31; ++k)
                if (HmiBlockOn(k)) {
                    m_nCurHmiPage = k;
                    BuildHmiPage(k);
                    return;
                }
            m_nCurHmiPage = 32;
            screen(13);
            return;
        }
        if (page < m_nHmiFirstActive) {
            m_nCurHmiPage = 45;
            screen(0);
            return;
        }
        if (page > 31) {
            screen(45 - page);
            return;
        }
        for (int k = page; k >= 1; --k)
            if (HmiBlockOn(k)) {
                m_nCurHmiPage = k;
                BuildHmiPage(k);
                return;
            }
        m_nCurHmiPage = 45;
        screen(0);
        return;
    }
    if (page >= 32)
        return;
    // No page is active: the pages of the HMI blocks that are set up.
    auto setUp = [&](int k) { return (m_program.m_tblH[1 + 10 * (k - 1) + 1] >> 4) == 1; };
    for (int k = std::max(page, 1); k <= 31; ++k)
        if (setUp(k)) {
            m_nCurHmiPage = k;
            BuildHmiPage(k);
            TakeCursorGlyph();
            return;
        }
    for (int k = page - 1; k >= 1; --k)
        if (setUp(k)) {
            m_nCurHmiPage = k;
            return;
        }
}

// ---- rendering

void CLadPanel::BuildHmiPage(int p) {
    if (p < 1 || p > 31)
        return;
    // A line being edited, or stored since the last scan, stays as it is (with a clock switch's two lines).
    const int kept = HmiKeptRow();
    if (kept < 0) {
        std::fill(m_lcdCells, m_lcdCells + kLcdWindowCells, kGlyphBlank);
        std::fill(std::begin(m_editDigits), std::end(m_editDigits), 0);
    }
    const BYTE* page = m_program.m_hmiPages[p];
    const bool bRun = m_bPanelRun != 0;
    for (int r = 0; r < 4; ++r) {
        const BYTE* line = page + 16 * r;
        int* cells = m_lcdCells + 16 * r;
        if (line[0] == 0xF0 || line[0] == 0xF1) {
            const char kind = (char)line[1];
            // A value being edited keeps its line as typed, one stored while the program runs until the next
            // scan has taken it (a field only selected follows the program).
            if (kept == r) {
                if (kind == 'A')
                    return;
                // A clock switch's set value takes this line and the next two: they are its on and off
                // times, never fields of their own.
                if (line[0] == 0xF0 && kind == 'R')
                    r += 2;
                continue;
            }
            const int n = 16 * HexDigitValue((char)line[2]) + HexDigitValue((char)line[3]);
            const int s = line[5] >= '1' && line[5] <= '3' ? line[5] - '0' : 1;
            if (n < 1 || n > KindCount(kind))
                continue;
            const int skip = BuildHmiLine(r, line[0] == 0xF0, kind, n, s, p);
            r += skip;
            continue;
        }
        if (line[0] == 0xF3) {
            if (bRun) {
                const int run[5] = {327, 319, 326, 325, 316};
                std::copy(run, run + 5, m_lcdCells);
            } else {
                for (int c = 1; c < 16; ++c)
                    m_lcdCells[c] = line[c] + 247;
            }
            continue;
        }
        if (kept == r)
            continue;
        // A text line: characters, user glyphs and in-row fields.
        for (int c = 0; c < 16;) {
            const BYTE b = line[c];
            if (b == 0xFF && c + 1 < 16) {
                cells[c] = kUserGlyphFirst;
                cells[c + 1] = line[c + 1];
                c += 2;
            } else if (b == 0xFE && c + 1 < 16) {
                cells[c] = kUserGlyphSecond;
                cells[c + 1] = line[c + 1] - 5;
                c += 2;
            } else if (b == 0xF2 && c + 3 < 16) {
                const int used = BuildHmiInRow(r, c, (char)line[c + 1], (char)line[c + 2], (char)line[c + 3]);
                c += used > 0 ? used : 1;
                if (used <= 0)
                    continue;
            } else {
                cells[c] = m_glyphMap[b];
                ++c;
            }
        }
    }
}

// A whole-line field on line r (bSet: the set value, else the present value) of element n, value s; returns the
// further record lines it takes (a clock switch's set value takes three lines).
int CLadPanel::BuildHmiLine(int r, bool bSet, char kind, int n, int s, int p) {
    int* cells = m_lcdCells + 16 * r;
    const bool bRun = m_bPanelRun != 0;
    const bool bLive = Live();
    auto label = [&] {
        cells[1] = GlyphFromChar(kind);
        cells[2] = GlyphFromChar(ToHexChar(n / 16));
        cells[3] = GlyphFromChar(ToHexChar(n % 16));
        cells[4] = kGlyphLabelSep;
    };
    auto put = [&](int from, std::initializer_list<int> glyphs) {
        int c = from;
        for (int g : glyphs)
            if (c < 16)
                cells[c++] = g;
    };
    int out[6] = {kGlyphBlank, kGlyphBlank, kGlyphBlank, kGlyphBlank, kGlyphBlank, kGlyphBlank};
    int param[16] = {};
    auto paramGlyphs = [&](char k) {
        std::fill(std::begin(param), std::end(param), kGlyphBlank);
        GetHmiValueGlyphs(m_program, k, n, s, param);
    };
    auto isLetterOrBlank = [](int g) { return g > 311 || g == kGlyphBlank; };
    switch (kind) {
        case 'A': {
            label();
            cells[10] = 333;
            FormatHmiValue(28, n, 1, out, HmiLiveValue('A', n, 0));
            put(5, {out[0], out[1], kGlyphPoint, out[2], out[3]});
            break;
        }
        case 'T': {
            label();
            const int b = m_program.m_tblT[1 + 10 * (n - 1) + 1] & 0x0F;
            if (b == 4)
                put(10, {324, 352, 357});
            else
                put(10, {330, 348, 346});
            auto timerForm = [&] {
                if (b == 1)
                    put(5, {out[0], out[1], kGlyphPoint, out[2], out[3]});
                else if (b == 2)
                    put(5, {out[0], out[1], out[2], kGlyphPoint, out[3]});
                else
                    put(5, {out[0], out[1], out[2], out[3]});
            };
            if (!bSet) {
                FormatHmiValue(7, b, 1, out, HmiLiveValue('T', n, 0));
                timerForm();
            } else if (bRun) {
                FormatHmiValue(7, b, 0, out, HmiLiveValue('T', n, 1));
                timerForm();
            } else {
                paramGlyphs('T');
                std::copy(param, param + 4, out);
                if (isLetterOrBlank(out[0]))
                    put(5, {out[0], out[1], out[2], out[3]});
                else
                    timerForm();
            }
            break;
        }
        case 'C': {
            label();
            const int m = m_program.m_tblC[1 + 10 * (n - 1) + 1] >> 4;
            if (!bSet) {
                if (m != 8) {
                    FormatHmiValue(8, s, 1, out, HmiLiveValue('C', n, 0));
                    put(5, {out[0], out[1], out[2], out[3], out[4], out[5]});
                } else if (bLive || bRun) {
                    const int* l = HmiBitState('C', n) ? kOnLabel : kOffLabel;
                    put(5, {l[0], l[1], l[2]});
                } else {
                    put(5, {kGlyphPlaceholder, kGlyphPlaceholder, kGlyphPlaceholder});
                }
            } else {
                paramGlyphs('C');
                const int field = m != 8 ? 1 : s == 1 ? 2 : s == 2 ? 4 : 5;
                if (!isLetterOrBlank(param[0]) || bRun) {
                    if (m == 8 && s == 1) {
                        if (bRun)
                            FormatHmiValue(8, 8, 0, out, HmiLiveValue('C', n, field));
                        else
                            std::copy(param, param + 4, out);
                        put(5, {out[0], out[1], kGlyphPoint, out[2], out[3]});
                    } else {
                        if (bRun)
                            FormatHmiValue(8, s, 0, out, HmiLiveValue('C', n, field));
                        else
                            std::copy(param, param + 6, out);
                        put(5, {out[0], out[1], out[2], out[3], out[4], out[5]});
                    }
                } else {
                    put(5, {param[0], param[1], param[2], param[3]});
                }
                if (m == 8)
                    put(s == 1 ? 10 : 12, s == 1 ? std::initializer_list<int>{330, 348, 346}
                                                 : std::initializer_list<int>{s == 2 ? kGlyphArrowUp : kGlyphArrowDown});
            }
            break;
        }
        case 'G': {
            label();
            cells[10] = 333;
            const int m = m_program.m_tblG[1 + 10 * (n - 1) + 1] >> 4;
            int field = 0;
            if (m >= 1 && m <= 3)
                field = s == 1 ? 0 : s == 2 ? 1 : 2;
            else
                field = s == 1 ? 0 : 2;
            if (field < 2)
                cells[12] = GlyphFromChar(field == 0 ? 'x' : 'y');
            if (bRun) {
                FormatHmiValue(10, 0, bSet ? 0 : 1, out, HmiLiveValue('G', n, field));
                put(5, {out[0], out[1], kGlyphPoint, out[2], out[3]});
            } else {
                paramGlyphs('G');
                put(5, {param[0], param[1]});
                if (isLetterOrBlank(param[0]))
                    put(7, {param[2], param[3]});
                else
                    put(7, {kGlyphPoint, param[2], param[3]});
            }
            break;
        }
        case 'R': {
            if (bSet) {
                // The clock switch's settings take three lines.
                int glyphs[64];
                std::fill(std::begin(glyphs), std::end(glyphs), kGlyphBlank);
                lad::BuildHmiFieldGlyphs(m_program, 'R', n, 1, 16 * r, p - 1, glyphs);
                const int kept = HmiKeptRow();
                if (!(kept >= r && kept <= r + 2))
                    for (int c = 16 * r; c < std::min(16 * r + 48, kLcdWindowCells); ++c)
                        m_lcdCells[c] = glyphs[c];
                return 2;
            }
            if (s == 1) {
                cells[1] = 329;
                cells[2] = GlyphFromChar(ToHexChar(n / 16));
                cells[3] = GlyphFromChar(ToHexChar(n % 16));
                cells[4] = kGlyphLabelSep;
            }
            const int m = m_program.m_tblR[1 + 10 * (n - 1) + 1] >> 4;
            int yy = 0, mo = 0, dd = 0, wd = 0, hh = 0, mi = 0;
            const LadRunState& run = m_host.RunState();
            if (run.bSimulation) {
                std::tm now{};
                m_host.PanelLocalTime(now);
                yy = now.tm_year % 100, mo = now.tm_mon + 1, dd = now.tm_mday, wd = now.tm_wday;
                hh = now.tm_hour, mi = now.tm_min;
            } else if (run.bMonitor) {
                yy = g_relayClock.nYear, mo = g_relayClock.nMonth, dd = g_relayClock.nDay;
                wd = g_relayClock.nWeekday, hh = g_relayClock.nHour, mi = g_relayClock.nMinute;
            }
            auto two = [&](int c, int v) {
                cells[c] = kGlyphDigit0 + (v / 10) % 10;
                cells[c + 1] = kGlyphDigit0 + v % 10;
            };
            const int P = kGlyphPlaceholder;
            if (m == 3) {
                if (bRun) {
                    two(5, yy);
                    cells[7] = kGlyphPoint;
                    two(8, mo);
                    cells[10] = kGlyphPoint;
                    two(11, dd);
                } else {
                    put(5, {P, P, kGlyphPoint, P, P, kGlyphPoint, P, P});
                }
            } else if (bRun) {
                WriteWeekdayPair(wd % 7, 16 * r + 5, 16 * r + 6);
                cells[7] = kGlyphBlank;
                two(8, hh);
                cells[10] = kGlyphColon;
                two(11, mi);
            } else {
                put(5, {P, P, kGlyphBlank, P, P, kGlyphColon, P, P});
            }
            break;
        }
        case 'D': {
            put(1, {315, 329, GlyphFromChar(ToHexChar(n / 16)), GlyphFromChar(ToHexChar(n % 16)), kGlyphLabelSep});
            if (!bSet) {
                FormatHmiValue(31, s, 1, out, HmiLiveValue('D', n, 0));
                put(6, {out[0], out[1], out[2], out[3], out[4], out[5]});
            } else {
                paramGlyphs('D');
                if (!isLetterOrBlank(param[1]) || bRun) {
                    if (bRun)
                        FormatHmiValue(31, s, 0, out, HmiLiveValue('D', n, 1));
                    else
                        std::copy(param, param + 6, out);
                    put(6, {out[0], out[1], out[2], out[3], out[4], out[5]});
                } else {
                    put(7, {param[0], param[1], param[2], param[3]});
                }
            }
            break;
        }
        case 'W': {
            put(1, {312, 331, GlyphFromChar(ToHexChar(n / 16)), GlyphFromChar(ToHexChar(n % 16)), kGlyphLabelSep});
            cells[13] = kGlyphDegreeMark;
            cells[14] = 314;
            if (bSet)
                break;
            if (bLive) {
                FormatHmiValue(29, s, 1, out, HmiLiveValue('W', n, 0));
                put(6, {out[0], out[1], out[2], out[3], out[4], kGlyphPoint, out[5]});
            } else {
                const int P = kGlyphPlaceholder;
                put(6, {P, P, P, P, P, kGlyphPoint, P});
            }
            break;
        }
        case 'O': {
            const bool bCurrent = m_program.IsCurrentOutput(n);
            put(1, {312, 328, GlyphFromChar(ToHexChar(n / 16)), GlyphFromChar(ToHexChar(n % 16)), kGlyphLabelSep});
            put(11, {bCurrent ? 356 : 333, bCurrent ? 312 : kGlyphBlank});
            if (!bSet || bRun) {
                if (bLive) {
                    FormatHmiValue(30, s, bSet ? 0 : 1, out, HmiLiveValue('O', n, 0));
                    put(6, {out[0], out[1], kGlyphPoint, out[2], out[3]});
                } else {
                    const int P = kGlyphPlaceholder;
                    put(6, {P, P, kGlyphPoint, P, P});
                }
            } else {
                paramGlyphs('O');
                put(6, {param[0], param[1]});
                if (isLetterOrBlank(param[0]) || isLetterOrBlank(param[1]))
                    put(8, {param[2], param[3]});
                else
                    put(8, {kGlyphPoint, param[2], param[3]});
            }
            break;
        }
        default: {
            if (!IsBitKind(kind))
                break;
            label();
            if (m_bHmiValueEdit)
                break;
            const bool bMark = kind == 'M' || kind == 'N';
            if (bRun) {
                const int* l = HmiBitState(kind, n) ? kOnLabel : kOffLabel;
                put(5, {l[0], l[1], l[2]});
            } else {
                put(5, {kGlyphPlaceholder, kGlyphPlaceholder, kGlyphPlaceholder});
            }
            if (bMark)
                m_hmiEditable[16 * r + 5] = bRun ? 1 : 0;
            break;
        }
    }
    return 0;
}

// An in-row field at column i of line r; returns the cells it takes, after which the line's reading goes on (0:
// the letter names no field, the bytes are read as characters).
int CLadPanel::BuildHmiInRow(int r, int i, char kind, char hi, char lo) {
    int* cells = m_lcdCells + 16 * r;
    const bool bRun = m_bPanelRun != 0;
    const int P = kGlyphPlaceholder;
    auto put = [&](int from, std::initializer_list<int> glyphs) {
        int c = from;
        for (int g : glyphs)
            if (c < 16)
                cells[c++] = g;
    };
    const int gh = GlyphFromChar(hi), gl = GlyphFromChar(lo);
    const int n = 16 * HexCharToValue(hi) + HexCharToValue(lo);
    int out[6] = {kGlyphBlank, kGlyphBlank, kGlyphBlank, kGlyphBlank, kGlyphBlank, kGlyphBlank};
    switch (kind) {
        case 'T': {
            if (n < 1 || n > 31)
                return 0;
            // Not running the field shows its placeholders around the kind and number, set up or not.
            if (!bRun) {
                put(i, {P, 331, gh, gl, P});
                return 5;
            }
            // Running, only a timer that is set up shows its value; its mode and time base are its entry's
            // byte 1 (byte 0 holds its number), as for the whole-line fields.
            if ((m_program.m_tblT[1 + 10 * (n - 1) + 1] >> 4) == 0)
                return 0; // a timer that is not set up: the bytes are characters
            const int b = m_program.m_tblT[1 + 10 * (n - 1) + 1] & 0x0F;
            FormatHmiValue(7, b, 1, out, HmiLiveValue('T', n, 0));
            if (b == 1)
                put(i, {out[0], out[1], kGlyphPoint, out[2], out[3]});
            else if (b == 2)
                put(i, {out[0], out[1], out[2], kGlyphPoint, out[3]});
            else
                put(i, {out[0], out[1], out[2], out[3], kGlyphBlank});
            return 5;
        }
        case 'D':
            if (n < 1 || n > 240)
                return 6;
            if (bRun) {
                FormatHmiValue(31, 1, 1, out, HmiLiveValue('D', n, 0));
                put(i, {out[0], out[1], out[2], out[3], out[4], out[5]});
            } else {
                put(i, {P, 315, 329, gh, gl, P});
            }
            return 6;
        case 'C': {
            if (n < 1 || n > 31)
                return 6;
            // A counter in mode 8 has the four cells the HMI editor reserves for it (its count in four
            // digits): six would cover the two characters typed after the field.
            const int span = HmiInRowSpan(m_program, 'C', n);
            if (bRun)
                FormatHmiValue(8, span == 4 ? 8 : 1, 1, out, HmiLiveValue('C', n, 0));
            const int run[6] = {out[0], out[1], out[2], out[3], out[4], out[5]};
            const int idle[6] = {P, 314, gh, gl, P, P};
            for (int k = 0; k < span && i + k < 16; ++k)
                cells[i + k] = bRun ? run[k] : idle[k];
            return span;
        }
        case 'A': {
            const int d = lo >= '0' && lo <= '9' ? lo - '0' : 0;
            if (!bRun) {
                put(i, {P, 312, gh, gl, P});
                return 5;
            }
            const float value = d >= 1 && d <= 8 ? HmiLiveValue('A', d, 0) * 100.0f : 0.0f;
            FormatHmiValue(27, d, 1, out, value);
            // A negative value takes a sixth cell for its sign; reading goes on after it, so no character of
            // the line is drawn over the value's last digit.
            int at = i;
            if (value < 0)
                cells[at++] = kGlyphMinus;
            const int x = (int)std::fabs(value) / 100;
            if (x < 100)
                put(at, {out[2], out[3], kGlyphPoint, out[4], out[5]});
            else if (x >= 1000)
                put(at, {out[0], out[1], out[2], out[3], kGlyphBlank});
            else
                put(at, {out[1], out[2], out[3], kGlyphPoint, out[4]});
            return value < 0 ? 6 : 5;
        }
        case 'W': {
            const int d = HexCharToValue(lo);
            if (!bRun) {
                put(i, {P, 312, 331, gh, gl, P, P});
                return 7;
            }
            FormatHmiValue(29, 1, 1, out, d >= 1 && d <= 4 ? HmiLiveValue('W', d, 0) : 0.0f);
            put(i, {out[0], out[1], out[2], out[3], out[4], kGlyphPoint, out[5]});
            return 7;
        }
        case 'O': {
            const int d = HexCharToValue(lo);
            if (!bRun) {
                put(i, {P, 312, 328, gh, gl, P});
                return 6;
            }
            // The output's value in hundredths, rounded, then times 4 for a current output (the whole-line
            // field rounds the value times 400 instead).
            float value = 0.0f;
            if (d >= 1 && d <= 4) {
                value = std::round(m_host.RunState().aqValues[d - 1] * 100.0f);
                if (m_program.IsCurrentOutput(d))
                    value *= 4.0f;
            }
            FormatHmiValue(30, 1, 1, out, value);
            put(i, {out[0], out[1], kGlyphPoint, out[2], out[3]});
            return 5;
        }
        default:
            break;
    }
    if (!IsBitKind(kind))
        return 0;
    const int b = 16 * HexCharValue(hi) + HexCharValue(lo);
    if (bRun) {
        const int* l = HmiBitState(kind, b) ? kOnLabel : kOffLabel;
        put(i, {l[0], l[1], l[2]});
        if ((kind == 'M' || kind == 'N') && !m_bHmiValueEdit)
            m_hmiEditable[16 * r + i] = 1;
    } else {
        const int letter = kind == 'I' ? 320 : kind == 'M' ? 324 : kind == 'N' ? 325 : kind == 'X' ? 335 : 337;
        put(i, {P, letter, gh, gl});
    }
    return 4;
}

} // namespace lad
