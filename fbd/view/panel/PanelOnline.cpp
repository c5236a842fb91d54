// The relay's own settings pages on the panel: the password page (main-menu entry, menu lock and the
// display-level prompt), the digit edits of the clock and summer/winter-time pages with their commits, and,
// while the view is linked to a relay, the frames those commits and the set-up and analog commits send (and
// the reads that fill the set-up and analog pages from the relay when they open).
#include "fbd/view/panel/PanelEmulator.h"
#include "fbd/view/panel/PanelText.h"

#include "fbd/view/panel/PanelWords.h"

#include "common/Calendar.h"
#include "common/link/RelayProtocol.h"
#include "fbd/blocks/Blocks.h"

#include <algorithm>
#include <cstdlib>

namespace fbd {

using namespace panel;

namespace {

constexpr int kPasswordCells[4] = {36, 37, 38, 39}; // the four digits on line 2
constexpr int kPasswordDigit0 = 4;                   // entries 4-7 of m_editDigits

int Digit(BYTE c) {
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

int HexByte(BYTE hi, BYTE lo) {
    const int h = HexDigitValue(static_cast<char>(hi)), l = HexDigitValue(static_cast<char>(lo));
    return (h < 0 ? 0 : h) * 16 + (l < 0 ? 0 : l);
}

float ModuleVersion(const PanelModes& modes) {
    return static_cast<float>(std::atof(modes.strModuleVersion.GetString()));
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Password

bool CPanelEmulator::SamePassword(int a, int b) {
    // Every bit is looked at whatever the first difference: the answer takes the same path for any value.
    volatile unsigned diff = static_cast<unsigned>(a ^ b);
    return diff == 0;
}

void CPanelEmulator::ShowPasswordPage() {
    m_lcd.Clear(144);
    PutLanguageWord(0, kPasswordWord);
    const bool set = m_prog.m_nPassword > 0;
    m_lcd.Put(11, set ? kGlyphSetMark : kGlyphNoMark);
    for (int k = 0; k < 4; ++k) {
        int glyph = set ? kGlyphMasked : kGlyphDigit0;
        if (m_nPanelEditMode == 10)
            glyph = GlyphFromHexDigit(m_editDigits[kPasswordDigit0 + k] & 15); // what is being typed
        m_lcd.Put(kPasswordCells[k], glyph);
    }
}

void CPanelEmulator::OpenPasswordPage(bool bMenuLock) {
    m_bPanelPasswordPage = bMenuLock ? 1 : 0;
    m_nPanelLevel = 2;
    m_nPanelMenu = Live() && !bMenuLock ? 7 : 11;
    m_nPanelEditMode = 0;
    ShowPasswordPage();
    m_nPanelCursor = 39;
    m_nPanelCursorGlyph = m_lcd.At(39);
}

// The display level asks for the password before the menus open (a password set, HMI screens running).
void CPanelEmulator::OpenPasswordPrompt() {
    m_bPasswordPrompt = 1;
    m_lcd.Clear(48);
    for (int k = 0; k < 48; ++k)
        m_editDigits[k] = 0;
    m_nPanelEditMode = 0;
    ShowPasswordPage();
    m_nPanelCursor = 39;
    m_nPanelCursorGlyph = m_lcd.At(39);
}

// The typing starts from 0000 on the running program's page and at the prompt; the Key Pad's page types on
// from the digits as they stand (Back and every commit there leave them at zero).
void CPanelEmulator::BeginPasswordEdit(bool bFromZeros) {
    if (bFromZeros)
        for (int k = 0; k < 4; ++k)
            m_editDigits[kPasswordDigit0 + k] = 0;
    m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
    m_nPanelEditMode = 10;
    ShowPasswordPage();
    if (m_nPanelCursor < 36 || m_nPanelCursor > 39)
        m_nPanelCursor = 39;
    m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
}

// Up (+1) and Down (-1) on a password digit: hexadecimal, 15 and 0 wrap.
void CPanelEmulator::StepPasswordDigit(int nStep) {
    if (m_nPanelEditMode != 10)
        return;
    m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
    if (m_nPanelCursor >= 36 && m_nPanelCursor <= 39) {
        int& d = m_editDigits[kPasswordDigit0 + m_nPanelCursor - 36];
        d = (d + nStep + 16) % 16;
    }
    ShowPasswordPage();
    m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
}

void CPanelEmulator::MovePasswordCursor(int right) {
    m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
    if (right && m_nPanelCursor >= 36 && m_nPanelCursor < 39)
        ++m_nPanelCursor;
    else if (!right && m_nPanelCursor > 36 && m_nPanelCursor <= 39)
        --m_nPanelCursor;
    m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
}

void CPanelEmulator::CommitPanelPassword() {
    if (m_nPanelEditMode != 10)
        return;
    m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
    // Every commit of the page marks the project, whatever it did to the password.
    m_host.SetPanelDocModified();
    const int* e = m_editDigits + kPasswordDigit0;
    const int v = e[0] * 4096 + e[1] * 256 + e[2] * 16 + e[3];
    int compared = 0;
    if (m_prog.m_nPassword <= 0) {
        // A new password; FFFF means none.
        m_prog.m_nPassword = v == 0xFFFF ? 0 : v;
    } else {
        compared = v;
        if (SamePassword(v, m_prog.m_nPassword) && !m_bPanelPasswordPage)
            m_prog.m_nPassword = 0; // the right password removes it
    }
    for (int k = 0; k < 4; ++k)
        m_editDigits[kPasswordDigit0 + k] = 0;
    m_nPanelEditMode = 0;
    if (m_bPanelPasswordPage && SamePassword(m_prog.m_nPassword, compared)) {
        // The menu lock opens.
        m_bPanelPasswordPage = 0;
        GoMainMenu();
        return;
    }
    ShowPasswordPage();
    m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
}

void CPanelEmulator::ConfirmPasswordPrompt() {
    m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
    const int* e = m_editDigits + kPasswordDigit0;
    const int v = e[0] * 4096 + e[1] * 256 + e[2] * 16 + e[3];
    for (int k = 0; k < 4; ++k)
        m_editDigits[kPasswordDigit0 + k] = 0;
    if (SamePassword(v, m_prog.m_nPassword)) {
        m_bPasswordPrompt = 0;
        GoMainMenu();
        return;
    }
    m_nPanelEditMode = -1; // the prompt stays; Select starts a new entry
    ShowPasswordPage();
    m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
}

// ---------------------------------------------------------------------------------------------------------------
// Clock and summer/winter time

// Up (1) and Down (0) on the clock page's field under the cursor; the day is held to its month and the
// weekday follows the date. Returns the weekday.
int CPanelEmulator::StepClockField(int up) {
    const int step = up ? 1 : -1;
    auto ring = [](int v, int s, int lo, int hi) { return v + s > hi ? lo : v + s < lo ? hi : v + s; };
    const int year = m_editDigits[20] * 10 + m_editDigits[21];
    switch (m_nPanelCursor) {
        case 20:
        case 21:
            m_editDigits[m_nPanelCursor] = ring(m_editDigits[m_nPanelCursor], step, 0, 9);
            break;
        case 24:
            m_nEditMonth = ring(m_nEditMonth, step, 1, 12);
            break;
        case 27:
            m_nEditDay = ring(m_nEditDay, step, 1, paneltext::MonthLength(year, m_nEditMonth));
            break;
        case 40:
            m_nEditHour = ring(m_nEditHour, step, 0, 23);
            break;
        case 43:
            m_nEditMinute = ring(m_nEditMinute, step, 0, 59);
            break;
        default:
            break;
    }
    return HoldClockEdit();
}

// The clock edit's day held to its month (a month out of range becomes January) and the weekday of the date.
// Returns the weekday.
int CPanelEmulator::HoldClockEdit() {
    const int year = m_editDigits[20] * 10 + m_editDigits[21];
    m_nEditMonth = m_nEditMonth < 1 || m_nEditMonth > 12 ? 1 : m_nEditMonth;
    m_nEditDay = std::min(std::max(m_nEditDay, 1), paneltext::MonthLength(year, m_nEditMonth));
    m_nEditWeekday = relaycal::DayOfWeek(2000 + year, m_nEditMonth, m_nEditDay);
    return m_nEditWeekday;
}

void CPanelEmulator::BeginSummerTimeEdit() {
    for (int& d : m_editDigits)
        d = 0;
    LoadDstRule(m_prog.m_nDstMode >= 0 && m_prog.m_nDstMode <= 3 ? m_prog.m_nDstMode : 0);
    m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
    m_nPanelEditMode = 10;
    ShowSummerTimePage();
    m_nPanelCursor = 16;
    m_nPanelCursorGlyph = m_lcd.At(16);
}

// The rule number (cell 16) into the edit digits; rules 1-3 bring their five values two digits each (the
// hour at 30/31, the months at 41/42 and 57/58, the weeks at 46/47 and 62/63). Rule 0 shows no values.
void CPanelEmulator::LoadDstRule(int mode) {
    m_editDigits[16] = mode;
    static const int cells[5] = {41, 46, 30, 57, 62};
    if (mode > 0)
        for (int k = 0; k < 5; ++k) {
            const int v = m_prog.m_dstRules[mode - 1][k] % 100;
            m_editDigits[cells[k]] = v / 10, m_editDigits[cells[k] + 1] = v % 10;
        }
}

// Select on the rule number of the summer/winter-time page in edit: the next rule, 0, 1, 2, 3, 0 ...
void CPanelEmulator::StepDstRule() {
    LoadDstRule((m_editDigits[16] + 1) % 4);
    ShowSummerTimePage();
    m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
}

// Up (1) and Down (0) on the summer/winter-time page: the user's own rule's hour, months and weeks (the rule
// number is Select's).
void CPanelEmulator::StepDstField(int up) {
    const int step = up ? 1 : -1;
    auto ring = [](int v, int s, int lo, int hi) { return v + s > hi ? lo : v + s < lo ? hi : v + s; };
    auto pair = [&](int tens, int lo, int hi) {
        const int v = ring(m_editDigits[tens] * 10 + m_editDigits[tens + 1], step, lo, hi);
        m_editDigits[tens] = v / 10, m_editDigits[tens + 1] = v % 10;
    };
    const int c = m_nPanelCursor;
    if (m_editDigits[16] != 3)
        return; // the fixed rules are not the user's to change
    if (c == 31)
        pair(30, 0, 23);
    else if (c == 42 || c == 58)
        pair(c - 1, 1, 12);
    else if (c == 47 || c == 63)
        pair(c - 1, 0, 5);
}

void CPanelEmulator::MoveClockCursor(int right) {
    static const int clockCells[6] = {20, 21, 24, 27, 40, 43};
    static const int dstCells[6] = {16, 31, 42, 47, 58, 63};
    const bool clock = m_lcd.At(12) == 333;
    if (!clock && m_editDigits[16] != 3)
        return; // only the rule number is open
    const int* cells = clock ? clockCells : dstCells;
    m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
    int at = 0;
    for (int k = 0; k < 6; ++k)
        if (cells[k] == m_nPanelCursor)
            at = k;
    // The live clock page stops at its first field going left; the others wrap both ways.
    if (!(clock && Live() && !right && at == 0))
        at = (at + (right ? 1 : 5)) % 6;
    m_nPanelCursor = cells[at];
    m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
}

// The edited clock into the relay clock record, g_relayClock (the day held to its month; the second stays as
// the last read left it); false without a link or outside the digit edit, when nothing is taken.
bool CPanelEmulator::TakeEditedClock() {
    const PanelModes modes = m_host.GetPanelModes();
    if (!modes.bLinked || m_nPanelEditMode != 10)
        return false;
    m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
    m_nPanelEditMode = 0;
    const int year = m_editDigits[20] * 10 + m_editDigits[21];
    m_nEditDay = WrapDayOfMonth(year, m_nEditMonth, m_nEditDay);
    g_relayClock.nYear = year;
    g_relayClock.nMonth = m_nEditMonth;
    g_relayClock.nDay = m_nEditDay;
    g_relayClock.nWeekday = m_nEditWeekday;
    g_relayClock.nHour = m_nEditHour;
    g_relayClock.nMinute = m_nEditMinute;
    return true;
}

void CPanelEmulator::CommitPanelClock() {
    if (!TakeEditedClock())
        return;
    ShowClockPage();
    m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
    WriteClockToRelay(true);
}

void CPanelEmulator::OpenQuickClock() {
    m_bQuickClock = 1;
    m_nPanelLevel = 2;
    // The clock page's own menu id, so that Select, the arrows and the painter treat the page as the clock
    // page (under the set-up or language page's id Select would load the set-up digits, and OK could send a
    // clock no one had edited).
    m_nPanelMenu = Live() ? 6 : 9;
    m_nPanelEditMode = 0;
    m_bKeyHold = 0;
    ShowClockPage();
    m_nPanelCursor = 13;
    m_nPanelCursorGlyph = m_lcd.At(13);
}

void CPanelEmulator::CommitQuickClock() {
    if (!TakeEditedClock())
        return; // only a clock edited on the page (Select loads it) is stored and sent
    WriteClockToRelay(true);
    m_bQuickClock = 0;
    GoDisplayLevel();
}

void CPanelEmulator::CommitSummerTime() {
    if (m_nPanelEditMode != 10)
        return;
    m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
    m_prog.m_nDstMode = m_editDigits[16];
    if (m_prog.m_nDstMode == 3) {
        static const int cells[5] = {41, 46, 30, 57, 62};
        for (int k = 0; k < 5; ++k)
            m_prog.m_dstRules[2][k] = m_editDigits[cells[k]] * 10 + m_editDigits[cells[k] + 1];
    }
    m_host.SetPanelDocModified();
    if (m_host.GetPanelModes().bLinked)
        WriteClockToRelay(true);
    m_nPanelEditMode = 0;
    ShowSummerTimePage();
    m_nPanelCursor = 64;
    m_nPanelCursorGlyph = m_lcd.At(64);
}

void CPanelEmulator::StepClockOrDstPage(int up) {
    m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
    const bool clock = m_lcd.At(12) == 333;
    if (m_nPanelEditMode == 10) {
        if (clock) {
            StepClockField(up);
            ShowClockPage();
        } else {
            StepDstField(up);
            ShowSummerTimePage();
        }
    } else if (clock) {
        ShowSummerTimePage();
    } else {
        ShowClockPage();
    }
    m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
}

void CPanelEmulator::OpenMenusFromDisplay() {
    if (m_prog.m_nPassword >= 0xA000) {
        // The menu lock: its password page first.
        if (m_bPanelPasswordPage) {
            m_bPanelPasswordPage = 0;
            GoDisplayLevel();
        } else {
            OpenPasswordPage(true);
        }
        return;
    }
    if (Live() && m_nHmiCount != 0 && m_prog.m_nPassword != 0) {
        m_nPanelLevel = 1;
        OpenPasswordPrompt();
        return;
    }
    GoMainMenu();
}

// ---------------------------------------------------------------------------------------------------------------
// Online

void CPanelEmulator::PanelWrite(int nMenu) {
    m_host.PanelTransfer(false);
    ReturnToMenuLine(nMenu);
}

void CPanelEmulator::PanelRead(int nMenu) {
    m_host.PanelTransfer(true);
    ReturnToMenuLine(nMenu);
}

void CPanelEmulator::WriteClockToRelay(bool bWithDst) {
    CRelayProtocol* pRelay = m_host.GetPanelModes().bLinked ? m_host.PanelRelayProtocol() : nullptr;
    if (!pRelay)
        return;
    DstSettings dst;
    dst.nMode = m_prog.m_nDstMode;
    for (int k = 0; k < 3; ++k)
        dst.rules[k] = DstRule::FromStored(m_prog.m_dstRules[k]);
    pRelay->WriteClock(bWithDst ? &dst : nullptr);
}

void CPanelEmulator::ReadModuleSettings() {
    CRelayProtocol* pRelay = m_host.GetPanelModes().bLinked ? m_host.PanelRelayProtocol() : nullptr;
    if (!pRelay)
        return;
    const PanelModes modes = m_host.GetPanelModes();
    BYTE f[CRelayProtocol::kReplyRoom] = {};
    BYTE r[CRelayProtocol::kReplyRoom] = {};
    int* sys = m_prog.m_sysSettings;
    pRelay->BuildIdReadFrame(f);
    if (pRelay->SendCommand(f, 0, r) != CRelayProtocol::kFailed)
        m_host.SetPanelStationId(Digit(r[7]) * 10 + Digit(r[8]));
    pRelay->BuildSrFrame(f);
    if (pRelay->SendCommand(f, 59, r) != CRelayProtocol::kFailed)
        sys[2] = Digit(r[9]), sys[0] = Digit(r[10]), sys[1] = Digit(r[11]), sys[3] = Digit(r[12]);
    pRelay->BuildSrmFrame(f);
    if (pRelay->SendCommand(f, pRelay->SrmCommand(), r) != CRelayProtocol::kFailed) {
        for (int k = 0; k < 4; ++k)
            m_prog.m_relaySettings[k] = Digit(r[8 + k]);
        m_prog.m_relaySettings[4] = Digit(r[12]) * 10 + Digit(r[13]);
        m_prog.m_bSignedValues = Digit(r[14]);
    }
    pRelay->BuildXrFrame(f);
    if (pRelay->SendCommand(f, 68, r) != CRelayProtocol::kFailed) {
        sys[5] = Digit(r[7]);
        sys[7] = Digit(r[8]);
        sys[4] = sys[7] % 2;
        sys[6] = sys[7] / 2;
    }
    if (modes.fFirmwareVersion > 3.7f) {
        pRelay->BuildSrSelectFrame(f, 'U');
        if (pRelay->SendCommand(f, pRelay->SrUCommand(), r) != CRelayProtocol::kFailed)
            sys[8] = HexByte(r[12], r[13]);
    }
}

void CPanelEmulator::ReadAnalogSettings() {
    CRelayProtocol* pRelay = m_host.GetPanelModes().bLinked ? m_host.PanelRelayProtocol() : nullptr;
    if (!pRelay)
        return;
    const int n = ModuleVersion(m_host.GetPanelModes()) > 1.6f ? 8 : 4;
    BYTE f[CRelayProtocol::kReplyRoom] = {};
    BYTE r[CRelayProtocol::kReplyRoom] = {};
    for (int k = 1; k <= n; ++k) {
        pRelay->BuildAnalogReadFrame(f, k);
        if (pRelay->SendCommand(f, 61, r) == CRelayProtocol::kFailed)
            continue; // a channel that does not answer keeps its values
        const int offset = Digit(r[11]) * 10 + Digit(r[12]);
        const bool positive = r[10] == '+';
        m_prog.SetAnalogSettings(k, Digit(r[7]) * 100 + Digit(r[8]) * 10 + Digit(r[9]),
                                 positive ? offset : -offset, positive);
    }
}

// The set-up commit online: the relay's settings are read, and the one setting of the cursor's line goes back
// with its new value.
void CPanelEmulator::WriteSetupToRelay(int nPage, int nCursor) {
    CRelayProtocol* pRelay = m_host.GetPanelModes().bLinked ? m_host.PanelRelayProtocol() : nullptr;
    if (!pRelay)
        return;
    const PanelModes modes = m_host.GetPanelModes();
    const bool newer = modes.fFirmwareVersion > 3.7f;
    BYTE f[CRelayProtocol::kReplyRoom] = {};
    BYTE r[CRelayProtocol::kReplyRoom] = {};
    int* sys = m_prog.m_sysSettings;
    auto ok = [&](int command) {
        std::fill(std::begin(r), std::end(r), BYTE(0));
        return pRelay->SendCommand(f, command, r) != CRelayProtocol::kFailed;
    };
    // Each write carries the relay's other settings as just read: a write whose read failed is not sent, so
    // no setting the relay holds is overwritten with a value nobody read.
    pRelay->BuildIdReadFrame(f);
    ok(0);
    int s7 = 0, s9 = 0, s10 = 0, s11 = 0, s12 = 0;
    pRelay->BuildSrFrame(f);
    const bool srRead = ok(59);
    if (srRead)
        s7 = Digit(r[7]), s9 = Digit(r[9]), s10 = Digit(r[10]), s11 = Digit(r[11]), s12 = Digit(r[12]);
    int x7 = 0;
    pRelay->BuildXrFrame(f);
    const bool xrRead = ok(68);
    if (xrRead)
        x7 = Digit(r[7]), sys[7] = Digit(r[8]);
    int m8 = 0, m9 = 0, m10 = 0, m11 = 0, m12 = 0, m14 = 0;
    pRelay->BuildSrmFrame(f);
    const bool srmRead = ok(pRelay->SrmCommand());
    if (srmRead)
        m8 = Digit(r[8]), m9 = Digit(r[9]), m10 = Digit(r[10]), m11 = Digit(r[11]),
        m12 = Digit(r[12]) * 10 + Digit(r[13]), m14 = Digit(r[14]);
    int u1 = 0, u2 = 0, u3 = 1;
    bool uRead = false;
    if (newer) {
        pRelay->BuildSrSelectFrame(f, 'U');
        uRead = ok(pRelay->SrUCommand());
        if (uRead)
            u1 = HexByte(r[8], r[9]), u2 = HexByte(r[10], r[11]), u3 = std::max(0, HexDigitValue(static_cast<char>(r[12])));
    }
    if (nPage == 2)
        sys[7] = ModuleVersion(modes) > 1.6f ? sys[4] + 2 * sys[6] : sys[4];
    switch (nPage) {
        case 1:
            if (nCursor == 13 || nCursor == 14) {
                const int station = modes.nStationId % 100;
                pRelay->BuildIdWriteFrame(f, 0, station);
                if (ok(1))
                    g_nStationId = station;
            } else if (nCursor == 30 && srRead) {
                pRelay->BuildSystemWriteFrame(f, s7, s9, sys[0], s11, s12);
                ok(60);
            } else if (nCursor == 46 && srRead) {
                pRelay->BuildSystemWriteFrame(f, s7, s9, s10, sys[1], s12);
                ok(60);
            } else if (nCursor == 62 && srRead) {
                pRelay->BuildSystemWriteFrame(f, s7, sys[2], s10, s11, s12);
                ok(60);
            }
            break;
        case 2:
            if (nCursor == 14) {
                pRelay->BuildXwFrame(f, sys[5], sys[7]);
                ok(69);
            } else if ((nCursor == 30 || nCursor == 62) && xrRead) {
                pRelay->BuildXwFrame(f, x7, sys[7]);
                ok(69);
            } else if (nCursor == 46 && srRead) {
                pRelay->BuildSystemWriteFrame(f, s7, s9, s10, s11, sys[3]);
                ok(60);
            }
            break;
        default:
            if (nCursor == 46) {
                if (newer && uRead) {
                    pRelay->BuildSettingsWriteFrame(f, 'U', u1, u2, u3 * 16, sys[8], 0, 0);
                    ok(pRelay->SettingsWriteCommand());
                }
            } else if (!srmRead) {
                // the relay's other SRM settings are not known: nothing is written
            } else if (nCursor == 14) {
                pRelay->BuildSwmFrame(f, m_prog.m_relaySettings[0], m_prog.m_relaySettings[1], m10, m11, m12, m14);
                ok(pRelay->SwmCommand());
            } else {
                pRelay->BuildSwmFrame(f, m8, m9, m10, m11, m12, m_prog.m_bSignedValues);
                ok(pRelay->SwmCommand());
            }
            break;
    }
}

// The analog commit online: one AW frame a channel, stopping at the first that fails.
void CPanelEmulator::WriteAnalogGainsToRelay() {
    CRelayProtocol* pRelay = m_host.GetPanelModes().bLinked ? m_host.PanelRelayProtocol() : nullptr;
    if (!pRelay)
        return;
    const int n = ModuleVersion(m_host.GetPanelModes()) > 1.6f ? 8 : 4;
    const int length = pRelay->RequestLength(62);
    for (int k = 1; k <= n; ++k) {
        BYTE f[CRelayProtocol::kReplyRoom] = {};
        BYTE r[CRelayProtocol::kReplyRoom] = {};
        pRelay->BuildAnalogWriteHeader(f);
        const int gain = std::min(std::max(m_prog.m_analogGain[k - 1], 0), 999);
        const int offset = std::min(std::abs(m_prog.m_analogOffset[k - 1]), 99);
        f[7] = static_cast<BYTE>('0' + k);
        f[8] = static_cast<BYTE>('0' + gain / 100);
        f[9] = static_cast<BYTE>('0' + gain / 10 % 10);
        f[10] = static_cast<BYTE>('0' + gain % 10);
        f[11] = m_prog.m_analogOffsetPos[k - 1] ? '+' : '-';
        f[12] = static_cast<BYTE>('0' + offset / 10);
        f[13] = static_cast<BYTE>('0' + offset % 10);
        CRelayProtocol::AppendChecksum(f, length);
        if (pRelay->SendCommand(f, 62, r) == CRelayProtocol::kFailed)
            break;
    }
}

} // namespace fbd
