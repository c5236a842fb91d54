// The LCD screens of the FBD panel: the status pages, the clock and summer-time pages, the set-up, analog and
// data-register pages, the main menu and the HMI text screens. A writer blanks the cells it owns, then writes
// glyph ids; it never moves the cursor or repaints (the main menu excepted, which repaints).
#include "fbd/view/panel/PanelEmulator.h"

#include "fbd/view/panel/PanelWords.h"

#include "fbd/blocks/Blocks.h"

#include "common/link/RelayProtocol.h"

#include "platform/core/Time.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fbd {

using namespace panel;

namespace {

// A value field of five cells from the fixed-point text: the first five characters of (value, 1, 2) with a
// "0" in front when the integer part has one character (5.0 shows 05.00).
std::string FiveCellValue(float value) {
    // The existing five-cell rule traced on other texts: "12.50" is already five characters and
    // stays as it is, and a longer integer part is cut, so "123.45" shows "123.4".
    std::string text = FormatFixedValue(value, 1, 2);
    if (text.find('.') == 1)
        text = std::string(1, '0') + text;
    return text.substr(0, 5);
}

// Reads the last two characters of the symbol as a decimal number, so "AQ03" gives 3. It gives -1
// when the symbol is shorter than two characters or either character is not a digit, so "AQ1"
// gives -1 because of its 'Q'.
int TwoDigitNumber(const CString& strSymbol) {
    const int n = strSymbol.GetLength();
    if (n < 2)
        return -1;
    const char a = strSymbol[n - 2], b = strSymbol[n - 1];
    if (a < '0' || a > '9' || b < '0' || b > '9')
        return -1;
    return (a - '0') * 10 + (b - '0');
}

} // namespace

// Copies the CTime fields into a std::tm. Year becomes years since 1900 and month becomes 0-11.
// CTime's weekday runs 1-7 from Sunday, so tm_wday runs 0-6 from Sunday. Fields not set here
// (yday, isdst) stay zero.
std::tm PlatformLocalTime() {
    const CTime now = CTime::GetCurrentTime();
    std::tm tm{};
    tm.tm_year = now.GetYear() - 1900;
    tm.tm_mon = now.GetMonth() - 1;
    tm.tm_mday = now.GetDay();
    tm.tm_hour = now.GetHour();
    tm.tm_min = now.GetMinute();
    tm.tm_sec = now.GetSecond();
    tm.tm_wday = now.GetDayOfWeek() - 1;
    return tm;
}

// ---------------------------------------------------------------------------------------------------------------
// Status screen

void CPanelEmulator::ShowStatusScreen() {
    // The status screen always starts at level 1 with its cells blanked and the cursor on cell 0;
    // page 0 then moves the cursor.
    m_nPanelLevel = 1;
    m_lcd.Clear(232);
    m_nPanelCursor = 0;
    if (m_nHmiCount > 0 && m_nCurHmi < 32) {
        // An active HMI block shows its screen instead: that of HMI block 1, as the relay does.
        ShowHmiScreen(1);
        return;
    }
    // The modes are read once and passed down, so one paint's pages agree on the run, monitor and
    // link state.
    const PanelModes modes = m_host.GetPanelModes();
    // Pages 2-5 are marker pages and 6-7 are analog-input pages. Any page number outside 0-9
    // leaves the blanked screen.
    switch (m_nPanelPage) {
        case 0:
            ShowStatusPage0(modes);
            break;
        case 1:
            ShowStatusPage1(modes);
            break;
        case 2:
        case 3:
        case 4:
        case 5:
            ShowMarkerPage(m_nPanelPage);
            break;
        case 6:
        case 7:
            ShowAnalogPage(m_nPanelPage);
            break;
        case 8:
            ShowTempPage();
            break;
        case 9:
            ShowAqPage(modes);
            break;
        default:
            break;
    }
}

void CPanelEmulator::ShowStatusPage0(const PanelModes& modes) {
    // Page 0 alone parks the cursor at cell 45; the other pages keep the 0 set by
    // ShowStatusScreen.
    m_nPanelCursor = 45;
    const IoStateTables& io = m_prog.m_ioState;
    // The Z inputs are shown as set only when system setting 6 is 1. Otherwise every Z label is
    // drawn off whatever its state, and cell 30 shows the key-input-off glyph.
    const int keyInputs = m_prog.m_sysSettings[6] == 1 ? 1 : 0;
    m_lcd.Put(0, GlyphFromChar('I'));
    m_lcd.Put(1, kGlyphPoint);
    // Input k goes to cell 1+k, so I1-I12 fill cells 2-13; state index k-1 makes the table
    // 0-based.
    for (int k = 1; k <= 12; ++k)
        m_lcd.Put(1 + k, HexLabelGlyph(k, io.I[k - 1] != 0));
    m_lcd.Put(16, GlyphFromChar('Z'));
    m_lcd.Put(17, kGlyphPoint);
    for (int k = 1; k <= 4; ++k)
        m_lcd.Put(17 + k, HexLabelGlyph(k, keyInputs && io.Z[k - 1] != 0));
    m_lcd.Put(30, keyInputs ? kGlyphSetMark : kGlyphKeyInputOff);
    m_lcd.Put(32, GlyphFromChar('Q'));
    m_lcd.Put(33, kGlyphPoint);
    for (int k = 1; k <= 8; ++k)
        m_lcd.Put(33 + k, HexLabelGlyph(k, io.Q[k - 1] != 0));
    // The run word shows while simulating or monitoring, and the stop word otherwise.
    PutLanguageWord(48, modes.bSimulation || modes.bMonitoring ? kRunWord : kStopWord);
    int weekday = 0, hour = 0, minute = 0;
    // With a link the relay's clock is shown. Without one, the local time comes through
    // m_localTime.
    if (modes.bLinked) {
        weekday = g_relayClock.nWeekday;
        hour = g_relayClock.nHour;
        minute = g_relayClock.nMinute;
    } else {
        const std::tm tm = m_localTime();
        weekday = tm.tm_wday;
        hour = tm.tm_hour;
        minute = tm.tm_min;
    }
    WriteWeekdayWord(weekday, 53, 54);
    // Hour in cells 58-59 and minute in cells 61-62; cell 60 is left as blanked.
    m_lcd.PutDigits(58, hour, 2);
    m_lcd.PutDigits(61, minute, 2);
}

void CPanelEmulator::ShowStatusPage1(const PanelModes& modes) {
    const IoStateTables& io = m_prog.m_ioState;
    m_lcd.Put(0, GlyphFromChar('X'));
    m_lcd.Put(1, kGlyphPoint);
    m_lcd.Put(16, GlyphFromChar('Y'));
    m_lcd.Put(17, kGlyphPoint);
    for (int k = 1; k <= 12; ++k) {
        m_lcd.Put(1 + k, HexLabelGlyph(k, io.X[k - 1] != 0));
        m_lcd.Put(17 + k, HexLabelGlyph(k, io.Y[k - 1] != 0));
    }
    PutWord(32, ExpansionWord());
    m_lcd.Put(35, kGlyphPoint);
    // System setting 5 gives the count of module glyphs, capped at 12 (cells 36-47). A zero or
    // negative count draws none.
    const int modules = m_prog.m_sysSettings[5];
    for (int i = 0; i < modules && i < 12; ++i)
        m_lcd.Put(36 + i, kGlyphExpansionModule);
    int year = 0, month = 0, day = 0;
    // The relay's date is used only when monitoring; otherwise the local date is shown.
    if (modes.bMonitoring) {
        // The relay keeps a two-digit year, so a stored 7 shows as 2007.
        year = 2000 + g_relayClock.nYear;
        month = g_relayClock.nMonth;
        day = g_relayClock.nDay;
    } else {
        const std::tm tm = m_localTime();
        year = tm.tm_year + 1900;
        month = tm.tm_mon + 1;
        day = tm.tm_mday;
    }
    // Lays out YYYY.MM.DD in cells 52-61.
    m_lcd.PutDigits(52, year, 4);
    m_lcd.Put(56, kGlyphPoint);
    m_lcd.PutDigits(57, month, 2);
    m_lcd.Put(59, kGlyphPoint);
    m_lcd.PutDigits(60, day, 2);
}

void CPanelEmulator::ShowMarkerPage(int page) {
    // Pages 4 and 5 show the N table and pages 2 and 3 the M table; both tables are indexed by
    // element number minus one.
    const bool nFamily = page >= 4;
    const int* states = nFamily ? m_prog.m_ioState.N : m_prog.m_ioState.M;
    const int high0 = (page % 2 == 0) ? 0 : 2; // pages 2 and 4: M0x/M1x; pages 3 and 5: M2x/M3x
    m_lcd.Put(0, GlyphFromChar(nFamily ? 'N' : 'M'));
    for (int line = 0; line < 4; ++line) {
        const int high = high0 + line / 2;
        const int base = line * 16;
        m_lcd.Put(base + 1, kGlyphDigit0 + high);
        m_lcd.Put(base + 2, kGlyphPoint);
        // The even line of a pair shows low digits 0-9 and the odd line shows A-F, both starting
        // at cell base+3.
        const bool lowHalf = line % 2 == 0;
        if (lowHalf) {
            const int first = high == 0 ? 1 : 0; // there is no marker 00
            for (int d = first; d <= 9; ++d) {
                // The element number is hex high*16+low. For example, page 3's last line has high
                // 3 and low 15, giving 63 and state index 62.
                const int n = high * 16 + d; // element number
                // Capping n at 63 keeps the index inside the table. Low digit 0 with high 0 is
                // skipped by first, so n is never 0 here.
                const bool on = n >= 1 && n <= 63 && states[n - 1] != 0;
                m_lcd.Put(base + 3 + d, HexLabelGlyph(d, on));
            }
        } else {
            for (int d = 10; d <= 15; ++d) {
                const int n = high * 16 + d;
                const bool on = n <= 63 && states[n - 1] != 0;
                // A-F go to cells base+3 to base+8, so the odd line is shorter than the even one.
                m_lcd.Put(base + 3 + (d - 10), HexLabelGlyph(d, on));
            }
        }
    }
}

void CPanelEmulator::ShowAnalogPage(int page) {
    // Page 6 lists inputs 1-4 and page 7 lists inputs 5-8; the digit cell works because n stays
    // 1-8.
    const int first = page == 6 ? 1 : 5;
    for (int i = 0; i < 4; ++i) {
        const int n = first + i;
        const int base = i * 16;
        m_lcd.Put(base + 1, GlyphFromChar('A'));
        m_lcd.Put(base + 2, GlyphFromChar('0'));
        m_lcd.Put(base + 3, GlyphFromChar(static_cast<char>('0' + n)));
        m_lcd.Put(base + 4, kGlyphLabelSep);
        // The analog table is read at index n, that is by input number, not n-1.
        float value = m_prog.m_analogValues[n];
        // The mA view applies only to page 7's inputs when m_bAnalogShowMa is set, and multiplies
        // by 4. For example, 2.5 shows as 10.00 mA.
        const bool ma = page == 7 && m_bAnalogShowMa;
        if (ma)
            value *= 4.0f;
        // The value takes cells base+5 to base+9, and the unit starts at base+10.
        m_lcd.PutText(base + 5, FiveCellValue(value));
        if (ma) {
            m_lcd.Put(base + 10, GlyphFromChar('m'));
            m_lcd.Put(base + 11, GlyphFromChar('A'));
        } else {
            m_lcd.Put(base + 10, GlyphFromChar('V'));
        }
    }
}

void CPanelEmulator::ShowTempPage() {
    for (int i = 0; i < 4; ++i) {
        const int n = i + 1;
        const int base = i * 16;
        m_lcd.PutText(base + 1, "AT0");
        m_lcd.Put(base + 4, GlyphFromChar(static_cast<char>('0' + n)));
        m_lcd.Put(base + 5, kGlyphLabelSep);
        // The temperature is held in tenths of a degree Celsius, indexed 1-4 by sensor.
        const int tenths = m_prog.m_nTempValues[n];
        if (m_bTempShowF) {
            const float celsius = static_cast<float>(tenths) / 10.0f;
            // This equals celsius*1.8+32. For example, 253 tenths is 25.3 C, giving 15.3*1.8+50 =
            // 77.54 F.
            const float f = (celsius - 10.0f) * 9.0f * 0.2f + 50.0f;
            const std::string text = FormatFixedValue(f, 4, 1);
            // Right-aligns the text so its last character lands in cell base+12. A four-character
            // "77.5" gets start 9 and fills cells 9-12.
            const int start = 12 - static_cast<int>(text.size()) + 1;
            for (size_t k = 0; k < text.size(); ++k)
                if (start + static_cast<int>(k) >= 0)
                    m_lcd.Put(base + start + static_cast<int>(k), GlyphFromChar(text[k]));
            m_lcd.Put(base + 14, GlyphFromChar('F'));
        } else {
            char buf[32];
            // Pads to five digits and puts a space before positive values, so both signs give six
            // characters. 253 gives " 00253" and -53 gives "-00053".
            std::snprintf(buf, sizeof buf, tenths < 0 ? "%.5d" : " %.5d", tenths);
            const std::string text(buf);
            for (size_t k = 0; k < text.size() && k < 6; ++k)
                m_lcd.Put(base + 6 + static_cast<int>(k), GlyphFromChar(text[k]));
            // Shifts the last digit from base+11 to base+12 and puts the point in base+11. "
            // 00253" in cells 6-11 becomes " 0025.3" in cells 6-12.
            m_lcd.Put(base + 12, m_lcd[base + 11]);
            m_lcd.Put(base + 11, kGlyphPoint);
            m_lcd.Put(base + 14, GlyphFromChar('C'));
        }
        // The degree sign sits in cell 13 and the unit letter in cell 14, for both scales.
        m_lcd.Put(base + 13, kGlyphDegree);
    }
}

void CPanelEmulator::ShowAqPage(const PanelModes& modes) {
    for (int i = 0; i < 4; ++i) {
        const int base = i * 16;
        // IsCurrentOutput picks mA or V per output line, both for the unit cells and for the value
        // scale.
        const bool current = IsCurrentOutput(i);
        m_lcd.PutText(base + 1, "AQ0");
        m_lcd.Put(base + 4, GlyphFromChar(static_cast<char>('1' + i)));
        m_lcd.Put(base + 5, kGlyphLabelSep);
        if (current) {
            m_lcd.Put(base + 11, GlyphFromChar('m'));
            m_lcd.Put(base + 12, GlyphFromChar('A'));
        } else {
            m_lcd.Put(base + 11, GlyphFromChar('V'));
        }
        // Live values are stored in hundredths, scaled by 0.04 for current or 0.01 for voltage.
        // For example, 250 shows 10.00 mA on a current output or 02.50 V on a voltage output.
        if (modes.bSimulation || modes.bMonitoring) {
            const int hundredths = m_prog.m_nAnalogOutValues[i + 1];
            const float x = static_cast<float>(hundredths) * (current ? 0.04f : 0.01f);
            m_lcd.PutText(base + 6, FiveCellValue(x));
        } else {
            m_lcd.PutText(base + 6, "00.00");
        }
    }
    // While simulating or monitoring the live values stay. Only a stopped panel fills each line
    // from the program's analog-output blocks.
    if (modes.bSimulation || modes.bMonitoring)
        return;
    for (const CItemBase* pBlock : m_prog.m_blockList.m_blocks) {
        if (!pBlock || pBlock->m_nType != static_cast<int>(BlockType::AnalogOutput))
            continue;
        // The line is the output's number; a symbol that names no output 1-4 (a damaged file's "AQ00") is
        // skipped instead of writing outside the page.
        const int line = TwoDigitNumber(pBlock->m_strSymbol) - 1;
        if (line < 0 || line > 3)
            continue;
        const int base = line * 16;
        const bool current = IsCurrentOutput(line);
        // The name of the block's input 1 decides the line. A three-character name goes to cells
        // 7-9 with blanks at 6 and 10. A four-character name goes to cells 6-9. Any other length
        // shows the block's parameter.
        const CString strSource = m_prog.InputSourceName(pBlock, 1);
        if (strSource.GetLength() == 3) {
            m_lcd.Put(base + 6, kGlyphBlank);
            m_lcd.PutText(base + 7, std::string(strSource.GetString()));
            m_lcd.Put(base + 10, kGlyphBlank);
        } else if (strSource.GetLength() == 4) {
            m_lcd.PutText(base + 6, std::string(strSource.GetString()));
            m_lcd.Put(base + 10, kGlyphBlank);
        } else {
            // A zero parameter keeps the "00.00" written above.
            int value = static_cast<const CAQ*>(pBlock)->m_nParam;
            if (value != 0) {
                if (current)
                    value *= 4;
                char buf[32];
                // The parameter is read in hundredths. For example, 250 prints "0250" and shows
                // 02.50; on a current output it is first made 1000, which shows 10.00.
                std::snprintf(buf, sizeof buf, "%.4d", value);
                const std::string text(buf);
                m_lcd.Put(base + 6, GlyphFromChar(text[0]));
                m_lcd.Put(base + 7, GlyphFromChar(text.size() > 1 ? text[1] : '0'));
                m_lcd.Put(base + 8, kGlyphPoint);
                m_lcd.Put(base + 9, GlyphFromChar(text.size() > 2 ? text[2] : '0'));
                m_lcd.Put(base + 10, GlyphFromChar(text.size() > 3 ? text[3] : '0'));
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Clock and summer time

void CPanelEmulator::ShowClockPage() {
    const PanelModes modes = m_host.GetPanelModes();
    // The clock page blanks its own cell count before writing the title.
    m_lcd.Clear(182);
    // Two words of three cells in columns 0-2 and 4-6; Chinese one word of four characters in columns 0-7.
    PutLanguageWord(0, kClockTitleWord[0]);
    PutLanguageWord(4, kClockTitleWord[1]);
    m_lcd.Put(12, 333);
    // A linked module with a version of at least three characters shows its characters 0 and 2 in
    // cells 13 and 15. Without one, both cells show the no-mark glyph.
    if (modes.bLinked && modes.strModuleVersion.GetLength() >= 3) {
        m_lcd.Put(13, static_cast<unsigned char>(modes.strModuleVersion[0]) + 247);
        m_lcd.Put(14, kGlyphPoint);
        m_lcd.Put(15, static_cast<unsigned char>(modes.strModuleVersion[2]) + 247);
    } else {
        m_lcd.Put(13, kGlyphNoMark);
        m_lcd.Put(14, kGlyphPoint);
        m_lcd.Put(15, kGlyphNoMark);
    }
    int month = 0, day = 0, hour = 0, minute = 0, weekday = 0;
    if (modes.bLinked) {
        // In edit mode 10 the page shows the values being typed. The year's first digit is fixed
        // at 2, its other three come from the edit digits of cells 19-21, and the rest comes from
        // the m_nEdit fields.
        if (m_nPanelEditMode == 10) {
            m_lcd.Put(18, kGlyphDigit0 + 2);
            for (int i = 0; i < 3; ++i)
                m_lcd.Put(19 + i, kGlyphDigit0 + m_editDigits[19 + i]);
            month = m_nEditMonth, day = m_nEditDay, hour = m_nEditHour, minute = m_nEditMinute;
            weekday = m_nEditWeekday;
        } else {
            m_lcd.PutDigits(18, 2000 + g_relayClock.nYear, 4);
            month = g_relayClock.nMonth, day = g_relayClock.nDay, hour = g_relayClock.nHour;
            minute = g_relayClock.nMinute, weekday = g_relayClock.nWeekday;
        }
        // With a link the two-cell short weekday is written; without one the long word is written.
        WriteWeekdayShort(weekday, 34, 35);
    } else {
        const std::tm tm = m_localTime();
        m_lcd.PutDigits(18, tm.tm_year + 1900, 4);
        month = tm.tm_mon + 1, day = tm.tm_mday, hour = tm.tm_hour, minute = tm.tm_min;
        WriteWeekdayWord(tm.tm_wday, 34, 35);
    }
    // Date as YYYY.MM.DD in cells 18-27, and time in cells 39-40 and 42-43.
    m_lcd.Put(22, kGlyphPoint);
    m_lcd.PutDigits(23, month, 2);
    m_lcd.Put(25, kGlyphPoint);
    m_lcd.PutDigits(26, day, 2);
    m_lcd.PutDigits(39, hour, 2);
    m_lcd.PutDigits(42, minute, 2);
}

void CPanelEmulator::ShowSummerTimePage() {
    m_lcd.Clear(182);
    PutWord(0, DstTitleWord(0));
    PutWord(8, DstTitleWord(1));
    m_lcd.Put(16 + 12, GlyphFromChar('D'));
    m_lcd.Put(16 + 13, kGlyphColon);
    PutWord(32, DstBeginWord());
    m_lcd.Put(32 + 7, GlyphFromChar('M'));
    m_lcd.Put(32 + 8, kGlyphColon);
    m_lcd.Put(32 + 12, GlyphFromChar('W'));
    m_lcd.Put(32 + 13, kGlyphColon);
    PutWord(48, DstEndWord());
    m_lcd.Put(48 + 7, GlyphFromChar('M'));
    m_lcd.Put(48 + 8, kGlyphColon);
    m_lcd.Put(48 + 12, GlyphFromChar('W'));
    m_lcd.Put(48 + 13, kGlyphColon);
    // While editing, the mode is the digit typed in cell 16; otherwise it is the program's stored
    // mode.
    const int mode = m_nPanelEditMode == 10 ? m_editDigits[16] : m_prog.m_nDstMode;
    const char* word = DstModeWord(mode);
    // A mode with no word leaves only the fixed labels, with no mode name and no numbers.
    if (!word)
        return;
    PutWord(16, word);
    // Mode 0 shows its name but no rule numbers; a nonzero mode reads rule row mode-1.
    if (mode == 0)
        return;
    // Cells of the five numbers of a rule, in the record's order: line 2 and line 1's end, then line 3.
    static const int cells[5] = {41, 46, 30, 57, 62};
    for (int k = 0; k < 5; ++k) {
        const int cell = cells[k];
        if (m_nPanelEditMode == 10) {
            // While editing, each digit comes from the edit digit stored for its own cell, taken
            // mod 10 so it stays one glyph.
            m_lcd.Put(cell, kGlyphDigit0 + m_editDigits[cell] % 10);
            m_lcd.Put(cell + 1, kGlyphDigit0 + m_editDigits[cell + 1] % 10);
        } else {
            // Each stored rule value is shown mod 100 in two digits, so 105 would show as 05.
            m_lcd.PutDigits(cell, m_prog.m_dstRules[mode - 1][k] % 100, 2);
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Set-up, analog and data-register pages

void CPanelEmulator::ShowSetupPage() {
    m_lcd.Clear(192);
    WriteSetupPageLabels();
    const bool edit = m_nPanelEditMode == 10;
    const int* sys = m_prog.m_sysSettings;
    // Each helper shows the typed edit digit for its cell in edit mode 10, and the stored setting
    // otherwise. So an edit shows only what was typed.
    auto digit = [&](int cell, int value) { m_lcd.Put(cell, kGlyphDigit0 + (edit ? m_editDigits[cell] : value) % 10); };
    auto twoState = [&](int cell, bool bFirst) { m_lcd.Put(cell, bFirst ? kGlyphRefusal : kGlyphNoMark); };
    auto editValue = [&](int cell, int value) { return edit ? m_editDigits[cell] : value; };
    switch (m_nSetupPage) {
        case 1: {
            // The station id comes from the host modes, not from the program, and is shown mod 100
            // in cells 13-14.
            const int station = m_host.GetPanelModes().nStationId;
            if (edit) {
                m_lcd.Put(13, kGlyphDigit0 + m_editDigits[13] % 10);
                m_lcd.Put(14, kGlyphDigit0 + m_editDigits[14] % 10);
            } else {
                m_lcd.PutDigits(13, station % 100, 2);
            }
            // System setting 0 values 1, 2 and 3 each pick their own glyph for cell 30. Any other
            // value leaves the cell blank.
            const int s0 = editValue(30, sys[0]);
            if (s0 == 1)
                m_lcd.Put(30, 325);
            else if (s0 == 2)
                m_lcd.Put(30, 324);
            else if (s0 == 3)
                m_lcd.Put(30, 330);
            twoState(46, editValue(46, sys[1]) != 0);
            twoState(62, editValue(62, sys[2]) == 0);
            break;
        }
        case 2:
            // Cell 14 shows system setting 5, the same setting the status page counts module
            // glyphs from.
            digit(14, sys[5]);
            twoState(30, editValue(30, sys[4]) == 0);
            twoState(46, editValue(46, sys[3]) == 1);
            twoState(62, editValue(62, sys[6]) == 1);
            break;
        case 3:
            digit(13, m_prog.m_relaySettings[0]);
            digit(14, m_prog.m_relaySettings[1]);
            // A nonzero signed-values flag, or a nonzero typed digit in cell 30, picks the first
            // of the two glyphs.
            m_lcd.Put(30, editValue(30, m_prog.m_bSignedValues) ? 330 : 332);
            digit(46, sys[8]);
            break;
        default:
            break;
    }
}

void CPanelEmulator::WriteSetupPageLabels() {
    // Only set-up pages 1-3 have labels. A line whose SetupLabel is null keeps its blanks.
    if (m_nSetupPage < 1 || m_nSetupPage > 3)
        return;
    for (int line = 0; line < 4; ++line)
        if (const LanguageWord* word = SetupLabel(m_nSetupPage, line))
            PutLanguageWord(line * 16, *word);
}

void CPanelEmulator::ShowAnalogGainPage() {
    m_lcd.Clear(144);
    WriteAnalogGainLabels();
    const int first = AnalogPairFirst();
    const bool edit = m_nPanelEditMode == 10;
    for (int k = 0; k < 2; ++k) {
        const int input = first + k; // 1-8
        const int base = 32 * k;
        m_lcd.Put(base + 1, kGlyphDigit0);
        // The input number is drawn as one digit after a fixed 0, so inputs 1-8 read 01-08.
        m_lcd.Put(base + 2, kGlyphDigit0 + input);
        int gain = m_prog.m_analogGain[input - 1];
        bool positive = m_prog.m_analogOffsetPos[input - 1] != 0;
        // The offset's sign is kept apart in m_analogOffsetPos, so only its magnitude is shown in
        // digits.
        int magnitude = std::abs(m_prog.m_analogOffset[input - 1]);
        if (edit) {
            // While editing, the gain is rebuilt from the three typed digits. For example, 1, 2, 5
            // give 125.
            gain = m_editDigits[base + 11] * 100 + m_editDigits[base + 12] * 10 + m_editDigits[base + 13];
            positive = m_editDigits[base + 27] != 0;
            magnitude = m_editDigits[base + 28] * 10 + m_editDigits[base + 29];
        }
        // Taking the gain mod 1000 and the offset mod 100 keeps each within its three and two
        // cells.
        m_lcd.PutDigits(base + 11, gain % 1000, 3);
        m_lcd.Put(base + 27, positive ? kGlyphPlus : kGlyphMinus);
        m_lcd.PutDigits(base + 28, magnitude % 100, 2);
    }
}

void CPanelEmulator::WriteAnalogGainLabels() {
    for (int k = 0; k < 2; ++k) {
        const int base = 32 * k;
        // Cells 1-2 are left for ShowAnalogGainPage's input number, so the label reads A, the
        // number, then the separator.
        m_lcd.Put(base, GlyphFromChar('A'));
        m_lcd.Put(base + 3, kGlyphLabelSep);
        PutLanguageWord(base + 4, kAnalogGainWord);
        m_lcd.Put(base + 10, kGlyphColon);
        PutLanguageWord(base + 16 + 2, kAnalogOffsetWord);
        m_lcd.Put(base + 16 + 10, kGlyphColon);
    }
}

void CPanelEmulator::ShowDataRegisterList() {
    // The list clears every panel cell because it lays out one line per register across the whole
    // buffer, not just the visible four lines.
    m_lcd.Clear(kPanelCells);
    for (int k = 0; k < kDataRegisters; ++k) {
        const int base = k * 16;
        char buf[16];
        // The register number is printed as two hex digits, so register 10 is "DR0A" and register
        // 16 is "DR10".
        std::snprintf(buf, sizeof buf, "DR%.2X", k + 1);
        m_lcd.PutText(base, buf);
        m_lcd.Put(base + 4, kGlyphLabelSep);
        m_lcd.PutText(base + 6, "00000");
    }
    for (const CItemBase* pBlock : m_prog.m_blockList.m_blocks) {
        if (!pBlock || pBlock->m_nType != static_cast<int>(BlockType::DataRegister))
            continue;
        const CDR* pDr = static_cast<const CDR*>(pBlock);
        // Register numbers outside 1 to kDataRegisters are skipped. When two blocks share a
        // number, the later block in the list writes its line last.
        if (pDr->m_nDrNo < 1 || pDr->m_nDrNo > kDataRegisters)
            continue;
        const int base = (pDr->m_nDrNo - 1) * 16;
        const CString strSource = m_prog.InputSourceName(pBlock, 2);
        // A source name of three characters fills cells 7-9, and one of four fills cells 6-9.
        // Without a source, a nonzero preset is shown; a zero preset keeps "00000".
        if (strSource.GetLength() == 3) {
            m_lcd.Put(base + 5, kGlyphBlank);
            m_lcd.Put(base + 6, kGlyphBlank);
            m_lcd.PutText(base + 7, std::string(strSource.GetString()));
            m_lcd.Put(base + 10, kGlyphBlank);
        } else if (strSource.GetLength() == 4) {
            m_lcd.Put(base + 5, kGlyphBlank);
            m_lcd.PutText(base + 6, std::string(strSource.GetString()));
            m_lcd.Put(base + 10, kGlyphBlank);
        } else if (pDr->m_nPreset != 0) {
            char buf[32];
            // "%.5d" pads to five digits. 42 gives "00042" at cells 6-10, and -42 gives the six
            // characters "-00042" starting one cell earlier at 5.
            std::snprintf(buf, sizeof buf, "%.5d", pDr->m_nPreset);
            const std::string text(buf);
            m_lcd.PutText(base + (text.size() == 5 ? 6 : 5), text.substr(0, 6));
        }
    }
}

// Returns 1 for the first block in list order with register number n, writing its live value or
// preset through pValue. It returns 0 and leaves pValue as it was when no block has that number.
int CPanelEmulator::FindDataRegister(int n, int* pValue, bool bLive) const {
    for (const CItemBase* pBlock : m_prog.m_blockList.m_blocks)
        if (pBlock && pBlock->m_nType == static_cast<int>(BlockType::DataRegister) &&
            static_cast<const CDR*>(pBlock)->m_nDrNo == n) {
            const CDR* pDr = static_cast<const CDR*>(pBlock);
            *pValue = bLive ? pDr->m_nCurValue : pDr->m_nPreset;
            return 1;
        }
    return 0;
}

void CPanelEmulator::ShowDataRegisterLiveValues() {
    // Only the four lines from m_nDrListTopLine are refreshed. Cells are addressed by the line in
    // the whole list (i*16), not by the row in the window.
    for (int i = m_nDrListTopLine; i < m_nDrListTopLine + 4 && i < kDataRegisters; ++i) {
        if (i < 0)
            continue;
        // A line whose value is being typed (edit 1) keeps the digits typed: OK stores what the line shows.
        if (m_nPanelEditMode == 1 && m_nPanelCursor / 16 == i)
            continue;
        int value = 0;
        // Register numbers from kSpecialDrFirst on read the special table at number minus
        // kSpecialDrFirst, so the first special register reads entry 0. A lower register with no
        // block keeps whatever the list wrote.
        if (i >= kSpecialDrFirst - 1)
            value = m_prog.m_specialDr[i + 1 - kSpecialDrFirst]; // registers 201-240: the project's table
        else if (!FindDataRegister(i + 1, &value, true))
            continue;
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.5d", value);
        const std::string text(buf);
        const int base = i * 16;
        // Uses the same placement as the list: five digits at cells 6-10, or a sign and five
        // digits from cell 5.
        const int first = text.size() == 5 ? base + 6 : base + 5;
        m_lcd.PutText(first, text.size() == 5 ? text : text.substr(0, 6));
        // The cursor on the value takes the digit shown now (its cell comes back from the cursor's glyph at
        // the blink, and a Select opens the line from the cells as they stand): not a name or a digit the
        // line showed before the run refreshed it.
        if (m_nPanelCursor >= first && m_nPanelCursor < base + 11)
            m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Main menu and words

void CPanelEmulator::ShowMainMenu() {
    m_lcd.Clear(224);
    // A live program shows 9 menu lines and a stopped one shows 13.
    const int lines = Live() ? 9 : 13;
    for (int line = 0; line < lines; ++line) {
        if (line == 2) {
            PutLanguageWord(33, Live() ? kStopWord : kRunWord);
            continue;
        }
        if (const LanguageWord* word = MenuWord(line, Live()))
            PutLanguageWord(line * 16 + 1, *word);
    }
    // The main menu alone asks the host to repaint.
    m_host.RepaintView();
}

void CPanelEmulator::ShowRunStopPage() {
    m_lcd.Clear(208);
    // The title: the stop word (four cells) or the run word (three) and the program word after a blank;
    // Chinese the stop or run word alone.
    if (Live()) {
        PutLanguageWord(0, kStopWord);
        // Only menu 3 adds the program word after the title.
        if (m_nPanelMenu == 3)
            PutLanguageWord(5, kProgramWord);
    } else {
        PutLanguageWord(0, kRunWord);
        if (m_nPanelMenu == 3)
            PutLanguageWord(4, kProgramWord);
    }
    WriteYesWord();
    WriteNoWord();
    // The pointer stands on the choice under the cursor from the first paint on, in the blink's present phase.
    if (m_nPanelCursor >= 0 && m_nPanelCursor < 208)
        m_lcd.Put(m_nPanelCursor, m_bPanelBlink ? kGlyphBlockCursor : kGlyphMenuMark);
}

void CPanelEmulator::ShowOptionPage() {
    m_lcd.Clear(64);
    PutLanguageWord(0, kMenuOptionWord);
    PutLanguageWord(32, kOptionOnWord);
    PutLanguageWord(48, kOptionOffWord);
    // The set mark sits at cell 45 of the chosen line (32 for on, 48 for off). The cursor starts
    // at that line's first cell, with the menu mark as the glyph under it.
    m_lcd.Put(m_bPanelOption13 == 1 ? 45 : 61, kGlyphSetMark);
    m_nPanelCursor = m_bPanelOption13 == 1 ? 32 : 48;
    m_nPanelCursorGlyph = kGlyphMenuMark;
}

void CPanelEmulator::ShowClearProgramPage() {
    m_lcd.Clear(208);
    PutLanguageWord(0, kClearProgramWord);
    // The yes and no words stand at cells 33 and 49, the same places as on the run and stop page.
    WriteYesWord();
    WriteNoWord();
}

void CPanelEmulator::WriteYesWord() {
    PutLanguageWord(33, kYesWord);
}

void CPanelEmulator::WriteNoWord() {
    PutLanguageWord(49, kNoWord);
}

// The speller carries the glyph map, or none before the map exists, and the first Cyrillic glyph.
// Every word of this file is spelled through it.
WordSpeller CPanelEmulator::Speller() const {
    WordSpeller speller;
    // Before the map is first built (a screen laid out for a print) the characters take their plain glyphs.
    speller.pGlyphMap = m_glyphMap['A'] != 0 ? m_glyphMap : nullptr;
    speller.nCyrillicFirst = kFbdCyrillicFirst;
    return speller;
}

int CPanelEmulator::WordLanguage() const {
    const int language = m_prog.m_nPanelLanguage;
    // A language number outside 1 to kPanelLanguages falls back to 1. For example, 0 spells in
    // language 1.
    return language >= 1 && language <= kPanelLanguages ? language : 1;
}

std::vector<int> CPanelEmulator::SpellLanguageWord(const LanguageWord& word) const {
    return SpellWord(word, WordLanguage(), Speller());
}

int CPanelEmulator::PutLanguageWord(int cell, const LanguageWord& word) {
    const std::vector<int> glyphs = SpellLanguageWord(word);
    for (size_t i = 0; i < glyphs.size(); ++i)
        m_lcd.Put(cell + static_cast<int>(i), glyphs[i]);
    // The glyphs go one per cell from cell onward; the result is WordCells' count for them, which
    // the callers in this file do not use.
    return WordCells(glyphs);
}

// The long weekday word: English and Chinese write it from a on (English three letters, Chinese one built-in
// character of two cells); the other languages write their two-letter word into a and b. A weekday outside
// 0-6 writes nothing.
void CPanelEmulator::WriteWeekdayWord(int weekday, int a, int b) {
    if (weekday < 0 || weekday > 6)
        return;
    const int language = WordLanguage();
    if (language == 1 || language == kLanguageChinese) {
        PutLanguageWord(a, kWeekdayLong[weekday]);
        return;
    }
    // Other languages keep only the word's first two glyphs. A one-glyph word blanks b, and an
    // empty word writes nothing.
    const std::vector<int> glyphs = SpellLanguageWord(kWeekdayLong[weekday]);
    if (glyphs.empty())
        return;
    m_lcd.Put(a, glyphs[0]);
    m_lcd.Put(b, glyphs.size() > 1 ? glyphs[1] : kGlyphBlank);
}

// The two-cell weekday word of the panel language: one glyph into a, one into b.
void CPanelEmulator::WriteWeekdayShort(int weekday, int a, int b) {
    if (weekday < 0 || weekday > 6)
        return;
    const std::vector<int> glyphs = SpellLanguageWord(kWeekdayPair[weekday]);
    // A word of fewer than two glyphs writes nothing, leaving the cells as they were.
    if (glyphs.size() < 2)
        return;
    m_lcd.Put(a, glyphs[0]);
    m_lcd.Put(b, glyphs[1]);
}

// The weekday a two-cell weekday word of the panel language reads back as (the words WriteWeekdayShort
// writes); 0 for any other word. A clock switch's parameter page shows its weekday as the letter pairs SU-SA
// (WeekdayLetters) whatever the language, and its keys step it into the language's words: those pairs read
// back too (no language's word is another day's pair).
int CPanelEmulator::WeekdayFromCells(int first, int second) const {
    // The language's pairs are tried first, then the letter pairs, and the first match in weekday
    // order wins.
    for (int k = 0; k < 7; ++k) {
        const std::vector<int> glyphs = SpellLanguageWord(kWeekdayPair[k]);
        if (glyphs.size() >= 2 && m_lcd.At(first) == glyphs[0] && m_lcd.At(second) == glyphs[1])
            return k;
    }
    for (int k = 0; k < 7; ++k) {
        const char* letters = WeekdayLetters(k);
        if (m_lcd.At(first) == GlyphFromChar(letters[0]) && m_lcd.At(second) == GlyphFromChar(letters[1]))
            return k;
    }
    // No match returns 0, the same as the first weekday, so a caller cannot tell an unknown pair
    // from weekday 0.
    return 0;
}

} // namespace fbd
