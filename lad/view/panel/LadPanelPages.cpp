// The pages the panel writes into its LCD buffer: the display pages (inputs and outputs, expansion, markers,
// contacts, analog values), the clock and summer-time pages, the main menu, the run/stop and password pages.
#include "lad/view/panel/LadPanel.h"
#include "lad/view/panel/LadPanelWords.h"

#include "common/link/RelayProtocol.h"
#include "common/panel/PanelText.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace lad {

using namespace panel;

void CLadPanel::PutText(int cell, const char* text) {
    for (int i = 0; text && text[i]; ++i)
        if (cell + i >= 0 && cell + i < kLcdBufferCells)
            m_lcdCells[cell + i] = GlyphFromChar(text[i]);
}

std::vector<int> CLadPanel::SpellPanelWord(const LanguageWord& word) const {
    const int language = m_program.m_nPanelLanguage;
    const WordSpeller speller{m_glyphMap, kLadCyrillicFirst};
    return SpellWord(word, language >= 1 && language <= kPanelLanguages ? language : 1, speller);
}

int CLadPanel::PutWord(int cell, const LanguageWord& word) {
    const std::vector<int> glyphs = SpellPanelWord(word);
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const int c = cell + static_cast<int>(i);
        if (c >= 0 && c < kLcdBufferCells)
            m_lcdCells[c] = glyphs[i];
    }
    return WordCells(glyphs);
}

void CLadPanel::PutDigits(int cell, int value, int nDigits) {
    value = std::abs(value);
    for (int i = nDigits - 1; i >= 0; --i, value /= 10)
        if (cell + i >= 0 && cell + i < kLcdBufferCells)
            m_lcdCells[cell + i] = kGlyphDigit0 + value % 10;
}

int CLadPanel::HexLabel(int k, bool bOn) const {
    const int glyph = k < 10 ? kGlyphDigit0 + k : kGlyphLetterA + (k - 10);
    return bOn ? glyph - kHighlightOffset : glyph;
}

// ---- display pages

namespace {

struct ClockNow {
    int year, month, day, weekday, hour, minute;
};

ClockNow CurrentClock(bool bLinked, ILadPanelHost& host) {
    if (bLinked)
        return {2000 + g_relayClock.nYear, g_relayClock.nMonth, g_relayClock.nDay, g_relayClock.nWeekday,
                g_relayClock.nHour, g_relayClock.nMinute};
    std::tm t{};
    host.PanelLocalTime(t);
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_wday, t.tm_hour, t.tm_min};
}

} // namespace

void CLadPanel::BuildLcdScreen() {
    m_nPanelLevel = 1;
    m_bBlockPageAbs = 0;
    std::fill(std::begin(m_lcdCells), std::end(m_lcdCells), kGlyphBlank);
    m_nLcdCursor = 0;
    if (m_nHmiCount > 0 && m_nCurHmiPage < 32)
        return; // the HMI page is shown instead
    const LadRunState& run = m_host.RunState();
    switch (m_nMenuItem) {
        case 0: {
            m_nLcdCursor = 45;
            static const char kRows[3] = {'I', 'Z', 'Q'};
            for (int r = 0; r < 3; ++r) {
                m_lcdCells[16 * r] = GlyphFromChar(kRows[r]);
                m_lcdCells[16 * r + 1] = kGlyphPoint;
            }
            for (int i = 0; i < 12; ++i)
                m_lcdCells[2 + i] = HexLabel(i + 1, run.simI[i] != 0);
            const bool bKeys = m_program.m_sysSettings[0] != 0;
            for (int i = 0; i < 4; ++i)
                m_lcdCells[18 + i] = HexLabel(i + 1, bKeys && m_simZ[i] != 0);
            m_lcdCells[30] = bKeys ? kGlyphKeysAsInputs : kGlyphKeysNotInputs;
            for (int i = 0; i < 8; ++i)
                m_lcdCells[34 + i] = HexLabel(i + 1, run.simQ[i] != 0);
            const bool bLive = run.bSimulation || run.bMonitor;
            PutWord(48, bLive ? kRunWord : kStopWord);
            const ClockNow now = CurrentClock(run.bCommPoll != 0, m_host);
            WriteWeekdayName(now.weekday, 53, 54);
            PutDigits(58, now.hour, 2);
            PutDigits(61, now.minute, 2);
            break;
        }
        case 1: {
            m_lcdCells[0] = GlyphFromChar('X');
            m_lcdCells[1] = kGlyphPoint;
            m_lcdCells[16] = GlyphFromChar('Y');
            m_lcdCells[17] = kGlyphPoint;
            for (int i = 0; i < 12; ++i) {
                m_lcdCells[2 + i] = HexLabel(i + 1, run.simX[i] != 0);
                m_lcdCells[18 + i] = HexLabel(i + 1, run.simY[i] != 0);
            }
            PutText(32, ExpansionWord());
            m_lcdCells[35] = kGlyphPoint;
            for (int g = 0; g < 3; ++g) {
                int glyph = kGlyphBlank;
                if (g < m_program.m_sysSettings[6])
                    glyph = kGlyphExpConfigured;
                if (g < run.nRelayExpCount)
                    glyph = kGlyphExpReported;
                m_lcdCells[36 + g] = glyph;
            }
            const ClockNow now = CurrentClock(run.bCommPoll != 0, m_host);
            PutDigits(52, now.year, 4);
            m_lcdCells[56] = kGlyphPoint;
            PutDigits(57, now.month, 2);
            m_lcdCells[59] = kGlyphPoint;
            PutDigits(60, now.day, 2);
            break;
        }
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
        case 9:
            BuildStatePage(m_nMenuItem);
            break;
        case 10:
        case 11:
        case 12:
        case 13:
            BuildAnalogPage(m_nMenuItem);
            break;
        default:
            break;
    }
}

void CLadPanel::BuildStatePage(int nPage) {
    const LadRunState& run = m_host.RunState();
    static const char kFamily[10] = {0, 0, 'M', 'M', 'N', 'N', 'T', 'C', 'R', 'G'};
    const int* states = nPage <= 3 ? run.simM : nPage <= 5 ? run.simN : nPage == 6 ? run.simT
                        : nPage == 7 ? run.simC : nPage == 8 ? run.simR : run.simG;
    const int nStates = nPage <= 5 ? 63 : 31;
    const int high0 = nPage == 3 || nPage == 5 ? 2 : 0;
    m_lcdCells[0] = GlyphFromChar(kFamily[nPage]);
    for (int r = 0; r < 4; ++r) {
        const int high = high0 + r / 2;
        const bool bLetters = r % 2 == 1;
        m_lcdCells[16 * r + 1] = kGlyphDigit0 + high;
        m_lcdCells[16 * r + 2] = kGlyphPoint;
        const int first = bLetters ? 10 : 0, last = bLetters ? 15 : 9;
        for (int low = first; low <= last; ++low) {
            const int n = high * 16 + low; // element number, 01 at index 0
            if (n == 0)
                continue; // there is no element 00: column 3 of row 0 stays blank
            const bool bOn = n - 1 < nStates && states[n - 1] != 0;
            m_lcdCells[16 * r + 3 + (low - first)] = HexLabel(low, bOn);
        }
    }
}

void CLadPanel::BuildAnalogPage(int nPage) {
    const LadRunState& run = m_host.RunState();
    auto analogText = [&](float v, int cell) {
        std::string text = FloatToDigits(v, 1, 2);
        const size_t point = text.find('.');
        const size_t intLen = point == std::string::npos ? text.size() : point;
        if (intLen == 1)
            text.insert(0, "0");
        for (size_t i = 0; i < 5 && i < text.size(); ++i)
            m_lcdCells[cell + static_cast<int>(i)] = GlyphFromChar(text[i]);
    };
    for (int r = 0; r < 4; ++r) {
        const int row = 16 * r;
        switch (nPage) {
            case 10:
            case 11: {
                const int input = (nPage == 10 ? 0 : 4) + r;
                PutText(row + 1, "A0");
                m_lcdCells[row + 3] = kGlyphDigit0 + input + 1;
                m_lcdCells[row + 4] = kGlyphLabelSep;
                float v = input < 4 && run.bSimulation ? m_analogValues[input] : run.analogValues[input];
                if (input < 4 && !run.bSimulation && !run.bMonitor)
                    v = m_analogValues[input];
                const bool bMa = nPage == 11 && m_bAnalogShowMa;
                if (bMa)
                    v = std::min(v * 4.0f, 20.0f);
                analogText(v, row + 5);
                if (bMa)
                    PutText(row + 10, "mA");
                else
                    m_lcdCells[row + 10] = GlyphFromChar('V');
                break;
            }
            case 12: {
                PutText(row + 1, "AT0");
                m_lcdCells[row + 4] = kGlyphDigit0 + r + 1;
                m_lcdCells[row + 5] = kGlyphLabelSep;
                float t = run.tempValues[r];
                if (m_bTempShowF)
                    t = static_cast<float>((static_cast<long double>(t) - 10) * 9 * 0.2L + 50);
                const std::string text = FloatToDigits(t, 4, 1);
                const int start = row + 13 - static_cast<int>(text.size());
                for (size_t i = 0; i < text.size(); ++i)
                    if (start + static_cast<int>(i) >= row)
                        m_lcdCells[start + static_cast<int>(i)] = GlyphFromChar(text[i]);
                m_lcdCells[row + 13] = kGlyphDegreeMark;
                m_lcdCells[row + 14] = GlyphFromChar(m_bTempShowF ? 'F' : 'C');
                break;
            }
            case 13: {
                PutText(row + 1, "AQ0");
                m_lcdCells[row + 4] = kGlyphDigit0 + r + 1;
                m_lcdCells[row + 5] = kGlyphLabelSep;
                const bool bCurrent = m_program.IsCurrentOutput(r + 1);
                if (bCurrent)
                    PutText(row + 11, "mA");
                else
                    m_lcdCells[row + 11] = GlyphFromChar('V');
                if (run.bSimulation || run.bMonitor) {
                    float v = run.aqValues[r];
                    if (bCurrent)
                        v = static_cast<float>(std::lround(v * 100) * 0.04);
                    analogText(v, row + 6);
                } else {
                    // The setting of the output's record: a constant in hundredths of a volt, or an operand.
                    const BYTE* rec = m_program.m_tblAQ + 10 * r + 1;
                    if (rec[0] != 0) {
                        const std::string name = ReferenceTextB(rec, 4);
                        for (size_t i = 0; i < 4 && i < name.size(); ++i)
                            m_lcdCells[row + 6 + static_cast<int>(i)] = GlyphFromChar(name[i]);
                    } else {
                        int n = (rec[1] >> 4) * 1000 + (rec[1] & 15) * 100 + (rec[2] >> 4) * 10 + (rec[2] & 15);
                        if (bCurrent)
                            n *= 4;
                        // Its first two characters, the point and its last two: a current output's
                        // constant above 2499 gives five digits, of which the middle one is not shown.
                        const std::string text = Format("%.4d", n);
                        m_lcdCells[row + 6] = GlyphFromChar(text[0]);
                        m_lcdCells[row + 7] = GlyphFromChar(text[1]);
                        m_lcdCells[row + 8] = kGlyphPoint;
                        m_lcdCells[row + 9] = GlyphFromChar(text[text.size() - 2]);
                        m_lcdCells[row + 10] = GlyphFromChar(text[text.size() - 1]);
                    }
                }
                break;
            }
            default:
                break;
        }
    }
}

// ---- weekdays

// The weekday words are the panel language's; a language outside 1-10 has none (nothing is written, nothing
// read back). The long form runs from cell a on (English three letters, a Chinese character two cells); the
// two-cell form fills cells a and b, a Chinese character as its pair, so the seven of a language read back.

void CLadPanel::WriteWeekdayName(int w, int a, int b) {
    const int language = m_program.m_nPanelLanguage;
    if (w < 0 || w > 6 || language < 1 || language > kPanelLanguages)
        return;
    (void)b;
    PutWord(a, kWeekdayLong[w]);
}

void CLadPanel::WriteWeekdayPair(int w, int a, int b) {
    const int language = m_program.m_nPanelLanguage;
    if (w < 0 || w > 6 || language < 1 || language > kPanelLanguages)
        return;
    const std::vector<int> glyphs = SpellPanelWord(kWeekdayShort[w]);
    if (glyphs.size() != 2)
        return;
    m_lcdCells[a] = glyphs[0];
    m_lcdCells[b] = glyphs[1];
}

int CLadPanel::ReadWeekdayGlyphs(int a, int b) const {
    const int language = m_program.m_nPanelLanguage;
    if (language < 1 || language > kPanelLanguages)
        return 0;
    for (int w = 0; w < 7; ++w) {
        const std::vector<int> glyphs = SpellPanelWord(kWeekdayShort[w]);
        if (glyphs.size() == 2 && m_lcdCells[a] == glyphs[0] && m_lcdCells[b] == glyphs[1])
            return w;
    }
    return 0;
}

// ---- clock and summer time

void CLadPanel::BuildLcdClockPage() {
    std::fill(m_lcdCells, m_lcdCells + 182, kGlyphBlank);
    PutWord(0, kLadClockTitleWord[0]);
    m_lcdCells[0] = kGlyphClockMark;
    PutWord(4, kLadClockTitleWord[1]);
    const LadRunState& run = m_host.RunState();
    m_lcdCells[8] = GlyphFromChar('V');
    if (run.bCommPoll && run.strModuleVersion.GetLength() >= 3) {
        m_lcdCells[9] = run.strModuleVersion[0] + 247;
        m_lcdCells[10] = kGlyphPoint;
        m_lcdCells[11] = run.strModuleVersion[2] + 247;
    } else {
        m_lcdCells[9] = kGlyphNoMark;
        m_lcdCells[10] = kGlyphPoint;
        m_lcdCells[11] = kGlyphNoMark;
    }
    ClockNow now = CurrentClock(run.bCommPoll != 0, m_host);
    if (run.bCommPoll && m_nPanelEditMode == 10) {
        now = {0, m_nEditMonth, m_nEditDay, m_nEditWeekday, m_nEditHour, m_nEditMinute};
        m_lcdCells[18] = kGlyphDigit0 + 2;
        m_lcdCells[19] = kGlyphDigit0;
        m_lcdCells[20] = kGlyphDigit0 + m_editDigits[20] % 10;
        m_lcdCells[21] = kGlyphDigit0 + m_editDigits[21] % 10;
    } else {
        PutDigits(18, now.year, 4);
    }
    m_lcdCells[22] = kGlyphPoint;
    PutDigits(23, now.month, 2);
    m_lcdCells[25] = kGlyphPoint;
    PutDigits(26, now.day, 2);
    WriteWeekdayName(now.weekday, 34, 35);
    PutDigits(39, now.hour, 2);
    PutDigits(42, now.minute, 2);
}

void CLadPanel::BuildLcdDstPage() {
    std::fill(m_lcdCells, m_lcdCells + 182, kGlyphBlank);
    PutText(0, DstTitleWord(0));
    PutText(8, DstTitleWord(1));
    PutText(28, "H");
    m_lcdCells[29] = kGlyphColon;
    PutText(32, DstBeginWord());
    PutText(39, "M");
    m_lcdCells[40] = kGlyphColon;
    PutText(44, "W");
    m_lcdCells[45] = kGlyphColon;
    PutText(48, DstEndWord());
    PutText(55, "M");
    m_lcdCells[56] = kGlyphColon;
    PutText(60, "W");
    m_lcdCells[61] = kGlyphColon;
    const int rule = m_nPanelEditMode == 10 ? m_editDigits[16] : m_program.m_nDstMode;
    const char* word = DstModeWord(rule);
    if (!word)
        return;
    PutText(16, word);
    if (rule == 0)
        return;
    const int* values = rule == 1 ? m_program.m_dstRule1 : rule == 2 ? m_program.m_dstRule2 : m_program.m_dstRuleUser;
    // The rule's five numbers: third at cells 30-31, first 41-42, second 46-47, fourth 57-58, fifth 62-63.
    static const int kCell[5] = {41, 46, 30, 57, 62};
    for (int k = 0; k < 5; ++k) {
        const int c = kCell[k];
        if (m_nPanelEditMode == 10) {
            m_lcdCells[c] = kGlyphDigit0 + m_editDigits[c] % 10;
            m_lcdCells[c + 1] = kGlyphDigit0 + m_editDigits[c + 1] % 10;
        } else {
            PutDigits(c, values[k], 2);
        }
    }
}

// ---- menu level

void CLadPanel::BuildLcdMainMenu() {
    std::fill(m_lcdCells, m_lcdCells + 224, kGlyphBlank);
    for (int line = 0; line < MenuLines(); ++line)
        PutWord(16 * line + 1, *MainMenuWord(line, m_bPanelRun != 0));
    m_host.RepaintView();
}

void CLadPanel::BuildLcdRunStopPage() {
    std::fill(m_lcdCells, m_lcdCells + 144, kGlyphBlank);
    PutWord(0, m_bPanelRun ? kStopWord : kRunWord);
    PutWord(33, kYesWord);
    PutWord(49, kNoWord);
}

void CLadPanel::BuildLcdPasswordPage() {
    std::fill(m_lcdCells, m_lcdCells + 192, kGlyphBlank);
    PutWord(0, kMenuPasswordWord);
    const bool bSet = m_program.m_nPassword > 0;
    m_lcdCells[11] = bSet ? kGlyphSetMark : kGlyphNoMark;
    for (int i = 0; i < 4; ++i)
        m_lcdCells[36 + i] = m_nPanelEditMode == 10 ? GlyphFromHexDigit(m_editDigits[4 + i])
                             : bSet                 ? kGlyphMasked
                                                    : kGlyphDigit0;
}

void CLadPanel::OpenMainMenu() {
    m_nPanelLevel = 2;
    m_nPanelMenu = 0;
    m_nLcdCursor = 0;
    m_nPanelEditMode = 0;
    m_nLcdTopRow = 0;
    m_nLcdCursorGlyph = kGlyphMenuMark;
    BuildLcdMainMenu();
}

// A simulation tick starts with the HMI pages: they follow the H states the last scan left, and the page
// shown is drawn again with the values that scan gave, before this tick's scan changes them.
void CLadPanel::BeforeScan() {
    if (m_bRunScreen && HmiPagesFollow())
        UpdateHmiPages();
}

void CLadPanel::AfterScan() {
    // The scan has taken a value stored on an HMI page: its line follows the run again.
    m_nHmiStoredRow = -1;
    if (!m_bRunScreen)
        return;
    // The program page's contacts follow the powers.
    if (m_nPanelLevel == 2 && m_nPanelMenu == 1)
        UpdateLcdContactGlyphs();
}

void CLadPanel::SimulationSwitched(bool bRun) {
    ProgramRunSwitched(bRun);
    if (m_nPanelLevel == 2) {
        PutCursorGlyphBack();
        if (m_bPanelPasswordPage) {
            // The password page of a locked menu: the main menu opens only to the password.
            ShowDisplayLevel();
        } else if (m_nPanelMenu != 1 && m_nPanelMenu != 2) {
            // The page's number means another page in the other form of the menu.
            m_bQuickClock = 0;
            m_nSetupPage = 1;
            SetAnalogPair(0);
            OpenMainMenu();
            m_host.SetPanelTimer(kTimerBlink, 700);
        } else if (m_nPanelEditMode == -1) {
            OpenMainMenu();
        } else if (m_nPanelMenu == 1 && m_nPanelEditMode == 3) {
            RefreshBlockValuePage();
        }
    }
    if (!bRun) {
        // The stop ends the HMI display, on the run screen or not: the active pages' count and range go with
        // the run (no scan is left to take the count down, so the display level is not sent to page 13), a
        // page shown by hand ends, and at the display level the page the user had before the HMI pages came
        // is built again, the HMI page number 46 minus it.
        m_nHmiCount = m_nHmiFirstActive = m_nHmiLastActive = 0;
        m_bHmiShown = 0;
        if (m_nPanelLevel == 1 && !m_bPasswordPrompt) {
            BuildLcdScreen();
            m_nCurHmiPage = 46 - m_nMenuItem;
        }
    }
    if (!m_bRunScreen)
        return;
    if (bRun) {
        LeavePanelEdit(true);
        // The start builds the display page at the display level; an HMI page shown by hand ends with it:
        // left set over the display page, the flag would make the keys treat that page as the HMI page (Up
        // stepping no display page, Down bringing the HMI page back, Back only dropping the flag) and keep
        // the paint from drawing the page again.
        if (m_nPanelLevel == 1 && !m_bReturnPending && !m_bPasswordPrompt && !m_bPanelPasswordPage) {
            m_bHmiShown = 0;
            BuildLcdScreen();
            m_nCurHmiPage = 45 - m_nMenuItem;
        }
    } else if (m_nPanelLevel == 2 && m_nPanelMenu == 1) {
        UpdateLcdContactGlyphs();
    }
    m_host.RepaintView();
}

void CLadPanel::LeavePanelEdit(bool bQuestions) {
    const int m = m_nPanelEditMode;
    if (m == 1 || m == 2 || (bQuestions && (m == 88 || m == 89)))
        OnPanelBackKey();
}

void CLadPanel::ResetMenuPosition() {
    m_nPanelLevel = 1;
    m_nMenuItem = 0;
    m_nPanelMenu = 0;
    m_nPanelEditMode = -1;
    m_nLcdCursor = 0;
    m_nLcdTopRow = m_nListTopRow = m_nDrTopRow = 0;
    m_nSetupPage = 1;
    m_bQuickClock = m_bPanelPasswordPage = m_bPasswordPrompt = 0;
    m_bReturnPending = m_nReturnTicks = 0;
}

void CLadPanel::ShowDisplayLevel() {
    if (m_nPanelLevel == 2) {
        m_nPanelMenu = 0;
        m_nPanelEditMode = -1;
        m_bQuickClock = m_bPanelPasswordPage = 0;
    }
    BuildLcdScreen();
}

void CLadPanel::ReturnToMainMenu(int nLine) {
    m_nPanelLevel = 2;
    m_nPanelMenu = 0;
    m_nPanelEditMode = 0;
    m_nLcdCursor = 16 * nLine;
    // The window the menu showed when the page opened (it holds the page's line); one that no longer holds the
    // line shows it as its last, so the cursor is seen.
    if (nLine < m_nLcdTopRow || nLine > m_nLcdTopRow + 3)
        m_nLcdTopRow = std::max(0, nLine - 3);
    BuildLcdMainMenu();
    m_nLcdCursorGlyph = kGlyphMenuMark;
}

} // namespace lad

namespace lad {

using namespace panel;

// ---- the program page

void CLadPanel::BuildLcdProgramPage(int nMode) {
    if (m_program.m_bWideLines) {
        std::fill(std::begin(m_lcdCells), std::end(m_lcdCells), kGlyphBlank);
        PutText(0, "5-Contact");
        PutText(10, "mode");
        PutText(16, "can");
        m_lcdCells[19] = 286; // the apostrophe
        PutText(20, "t");
        PutText(22, "display!");
        m_nPanelEditMode = 0;
        m_nLcdCursor = 0;
        TakeCursorGlyph();
        return;
    }
    BuildLcdProgramLines();
    if (nMode == 0) {
        std::copy(m_lcdCells, m_lcdCells + 4800, m_lcdSaved);
        m_host.SetPanelTimer(kTimerProgramMessage, 1000);
        WriteProgramStatusLine();
    }
    if (nMode == 2)
        return;
    m_nPanelEditMode = 0;
    m_nLcdCursor = 0;
    TakeCursorGlyph();
}

void CLadPanel::BuildLcdProgramLines() {
    std::fill(std::begin(m_lcdCells), std::end(m_lcdCells), kGlyphBlank);
    if (m_program.m_bWideLines) {
        PutText(0, "No");
        PutText(3, "LAD");
        PutText(7, "Display");
        m_nPanelEditMode = 0;
        m_nLcdCursor = 0;
        TakeCursorGlyph();
        return;
    }
    const char* cells = m_program.m_cells;
    const char* links = m_program.m_links;
    auto glyph = [](char c) { return static_cast<unsigned char>(c) + 247; };
    for (int j = 0; j < kLadderLines; ++j) {
        const int row = 16 * j;
        for (int k = 0; k < 3; ++k) {
            const char* cell = cells + row + 4 * k;
            const unsigned char b = static_cast<unsigned char>(cell[0]);
            int* lcd = m_lcdCells + row + 4 * k;
            if (b == 'D' || b == 'd') {
                lcd[0] = glyph(cell[0]);
                lcd[1] = lcd[2] = kGlyphLine;
            } else if (b > 64 && b <= 'z') {
                for (int i = 0; i < 3; ++i)
                    lcd[i] = glyph(cell[i]);
            } else if (b == '-') {
                for (int i = 0; i < 4; ++i)
                    lcd[i] = kGlyphLine;
            }
            const int link = row + 4 * k + 2;
            const bool bBelow = j + 1 < kLadderLines && links[link + 16] == 3;
            if (bBelow)
                lcd[3] = j == 0 ? kGlyphLinkDown : (links[link] == 3 ? kGlyphLinkBoth : kGlyphLinkDown);
            else if (links[link] == 3)
                lcd[3] = kGlyphLinkUp;
            else if (cell[3] == '-')
                lcd[3] = kGlyphLine;
        }
        const unsigned char f = static_cast<unsigned char>(cells[row + 12]);
        const unsigned char l = static_cast<unsigned char>(cells[row + 13]);
        if (l < 66 || l > 122)
            continue;
        for (int i = 13; i < 16; ++i)
            m_lcdCells[row + i] = glyph(cells[row + i]);
        int fn = kGlyphBlank;
        if (f == 7)
            fn = kGlyphCoil;
        else if (f == 'P')
            fn = GlyphFromChar('P');
        else if (f == 226)
            fn = 496;
        else if (f == 227)
            fn = 497;
        if (f == 'A' && l == 'R')
            fn = GlyphFromChar('A');
        else if (f == 'D' && l == 'R')
            fn = GlyphFromChar('D');
        else if (l == 'X' || l == 'D' || l == 'U')
            fn = GlyphFromChar('M');
        else if (l == 'I')
            fn = GlyphFromChar('P');
        else if (f == 'A' && l == 'S')
            fn = GlyphFromChar('A');
        m_lcdCells[row + 12] = fn;
    }
}

void CLadPanel::WriteProgramStatusLine() {
    const int row = 16 * (m_nLcdTopRow + 3);
    if (row + 16 > kLcdBufferCells)
        return;
    std::fill(m_lcdCells + row, m_lcdCells + row + 12, kGlyphBlank);
    const std::string number = Format("%.3d", m_nProgTopLine + 1);
    // The status line is the same characters in every panel language.
    if (m_bPanelRun) {
        PutText(row, "RUN");
        PutText(row + 4, "LINE");
        PutText(row + 8, number.c_str());
    } else {
        PutText(row, "STOP");
        PutText(row + 5, "LINE");
        PutText(row + 9, number.c_str());
    }
}

void CLadPanel::ToggleVerticalLinkGlyph() {
    const int x = m_nLcdCursor;
    if (x < 16)
        return; // line 0 has no line above: its cell would lie before the buffer
    int& X = m_lcdCells[x];
    int& A = m_lcdCells[x - 16];
    const int L = m_lcdCells[x - 17], P = m_lcdCells[x - 1];
    if (GlyphToChar(X) == '-' || X == kGlyphBlank) {
        A = A == kGlyphLinkUp ? kGlyphLinkBoth : kGlyphLinkDown;
        X = kGlyphLinkUp;
    } else if (X == kGlyphLinkBoth) {
        A = A == kGlyphLinkBoth ? kGlyphLinkUp : (L != kGlyphBlank ? kGlyphMinus : kGlyphBlank);
        X = kGlyphLinkDown;
    } else if (X == kGlyphLinkUp) {
        A = A == kGlyphLinkBoth ? kGlyphLinkUp : (L != kGlyphBlank ? kGlyphLine : kGlyphBlank);
        X = P == kGlyphBlank ? kGlyphBlank : kGlyphLine;
    } else if (X == kGlyphLinkDown) {
        A = A == kGlyphLinkUp ? kGlyphLinkBoth : kGlyphLinkDown;
        X = kGlyphLinkBoth;
    }
    m_nPanelEditMode = 1;
    m_bLinkToggled = 1;
    m_nLcdCursorGlyph = X;
}

} // namespace lad

namespace lad {

// ---- the summer-time page's edit

namespace {

// The page's digit pairs (tens cell) in page order and the rule field each shows: the hour (third field) on
// row 1, begin month and week on row 2, end month and week on row 3.
constexpr int kDstPairCells[5] = {30, 41, 46, 57, 62};
constexpr int kDstPairField[5] = {2, 0, 1, 3, 4};

} // namespace

void CLadPanel::LoadDstDigits(int rule) {
    m_editDigits[16] = rule;
    const int* values = rule == 1 ? m_program.m_dstRule1 : rule == 2 ? m_program.m_dstRule2 : m_program.m_dstRuleUser;
    for (int i = 0; i < 5; ++i) {
        const int v = rule >= 1 && rule <= 3 ? values[kDstPairField[i]] : 0;
        m_editDigits[kDstPairCells[i]] = (v / 10) % 10;
        m_editDigits[kDstPairCells[i] + 1] = v % 10;
    }
}

void CLadPanel::StepDstField(bool bUp) {
    // The field under the cursor (its units cell): hour 0-23, months 1-12, weeks 0-5.
    int lo = 0, hi = 0;
    switch (m_nLcdCursor) {
        case 31:
            hi = 23;
            break;
        case 42:
        case 58:
            lo = 1, hi = 12;
            break;
        case 47:
        case 63:
            hi = 5;
            break;
        default:
            return;
    }
    const int tens = m_nLcdCursor - 1;
    int v = 10 * m_editDigits[tens] + m_editDigits[m_nLcdCursor];
    v = bUp ? (v + 1 > hi ? lo : v + 1) : (v - 1 < lo ? hi : v - 1);
    m_editDigits[tens] = v / 10;
    m_editDigits[m_nLcdCursor] = v % 10;
}

void CLadPanel::CommitSummerTime() {
    if (m_nPanelEditMode != 10)
        return;
    const int rule = m_editDigits[16];
    m_program.m_nDstMode = rule;
    if (rule == 3)
        for (int i = 0; i < 5; ++i)
            m_program.m_dstRuleUser[kDstPairField[i]] =
                10 * m_editDigits[kDstPairCells[i]] + m_editDigits[kDstPairCells[i] + 1];
    m_host.SetModifiedFlag();
    if (m_host.RunState().bCommPoll)
        WriteRelayClock();
    m_nPanelEditMode = 0;
    BuildLcdDstPage();
    m_nLcdCursor = 64;
    TakeCursorGlyph();
}

} // namespace lad
