// The relay's own settings on the panel's menu: the clear-program question, the Write and Read entries, the
// three set-up pages (station number and system settings) with their read-modify-write of the relay's setting
// frames, the language list, the analog gain and offset page with its "AR" read, the clock commit, the option
// page of the last entry, and the data link blocks' first word numbers that follow the station number.
#include "lad/view/panel/LadPanel.h"
#include "lad/view/panel/LadPanelEntries.h"
#include "lad/view/panel/LadPanelWords.h"

#include "lad/sim/LadScan.h"

#include "common/Calendar.h"
#include "common/link/RelayProtocol.h"
#include "common/panel/PanelLanguage.h"
#include "common/panel/PanelText.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace lad {

using namespace panel;

namespace {

// The value range of a set-up field while it is edited (page 1-3, cursor cell): {min, max}; max -1 none.
struct FieldRange {
    // Both ends are inclusive. A range whose hi is below lo marks a cell with no editable value,
    // and StepSetupPage then leaves the digit as it is.
    int lo, hi;
};
// Looks the cell up among the five field cells and returns that page's range for it. For example,
// page 1 cell 30 gives {1, 3}. A page outside 1-3, or a cell that is not a field, gives {0, -1}.
FieldRange SetupFieldRange(int page, int cell) {
    static const int kCells[5] = {13, 14, 30, 46, 62};
    // One row per page, with its columns in the order of kCells. Page 2 cell 13 and page 3 cell 62
    // carry no value.
    static const FieldRange kRanges[3][5] = {{{0, 9}, {0, 9}, {1, 3}, {0, 1}, {0, 1}},
                                             {{0, -1}, {0, 3}, {0, 1}, {0, 1}, {0, 1}},
                                             {{0, 2}, {0, 5}, {0, 1}, {0, 8}, {0, -1}}};
    for (int i = 0; i < 5; ++i)
        if (kCells[i] == cell && page >= 1 && page <= 3)
            return kRanges[page - 1][i];
    return {0, -1};
}

// Only the ASCII digits pass. Any other reply byte leaves the field it would fill unread.
bool IsDigitByte(BYTE c) {
    return c >= '0' && c <= '9';
}

// Only upper-case hex digits are accepted. A lower-case or other byte gives -1, which the callers
// treat as a failed read.
int HexOf(BYTE c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

void UpdateLinkBlockStations(CLadProgram& program, int nModelCode, int nStation) {
    // Models without the link bit have no data link blocks to renumber.
    if (!(nModelCode & kModelBitLink))
        return;
    // Wraps the station into 0-7 even when it is negative, then gives that group of eight its
    // first word number. For example, station 10 gives 2 and w = 17, and station -3 gives 5 and w
    // = 41. The largest value, 57, still fits two BCD digits.
    const int w = 8 * (((nStation % 8) + 8) % 8) + 1;
    const BYTE bcd = BYTE((w / 10) << 4 | (w % 10));
    // Writes byte 4 of every L entry whose byte 1 has a low nibble of 1. The other L entries keep
    // their word number.
    for (int n = 1; n <= FindElementKind(kKindL)->Elements(); ++n) {
        const std::span<BYTE> e = PanelKindEntry(program, kKindL, n);
        if ((e[1] & 0x0F) == 1)
            e[4] = bcd;
    }
}

// ---- relay exchanges

int ILadPanelHost::SendPanelCommand(BYTE* pRequest, int nCommand, BYTE* pReply) {
    // Without a link owner nothing is sent and 0 comes back.
    ILinkOwner* pOwner = PanelLinkOwner();
    if (!pOwner)
        return 0;
    CRelayProtocol relay(RelayProgram::Lad, pOwner);
    return relay.SendCommand(pRequest, nCommand, pReply);
}

bool CLadPanel::PanelExchange(BYTE* pRequest, int nCommand, BYTE* pReply) {
    // Only the protocol's OK code counts as success. A missing link owner or any other reply code
    // gives false.
    return m_host.SendPanelCommand(pRequest, nCommand, pReply) == CRelayProtocol::kReplyOk;
}

// Prefers the module's version text, parsed by atof, which reads its leading number. It falls back
// to the numeric firmware version only when that text is empty. The > 1.6 tests on analog inputs
// and the XW setting use this value.
float CLadPanel::FirmwareTextValue() const {
    const LadRunState& run = m_host.RunState();
    if (!run.strModuleVersion.IsEmpty())
        return static_cast<float>(std::atof(run.strModuleVersion.GetString()));
    return run.fFirmwareVersion;
}

// Builds the daylight-saving settings from the program's mode and its three stored rules, then has
// the relay write its clock with them. CommitClock calls it after filling g_relayClock.
void CLadPanel::WriteRelayClock() {
    ILinkOwner* pOwner = m_host.PanelLinkOwner();
    if (!pOwner)
        return;
    DstSettings dst;
    dst.nMode = m_program.m_nDstMode;
    dst.rules[0] = DstRule::FromStored(m_program.m_dstRule1);
    dst.rules[1] = DstRule::FromStored(m_program.m_dstRule2);
    dst.rules[2] = DstRule::FromStored(m_program.m_dstRuleUser);
    CRelayProtocol relay(RelayProgram::Lad, pOwner);
    relay.WriteClock(&dst);
}

// ---- clear program

void CLadPanel::BuildLcdClearPage() {
    std::fill(m_lcdCells, m_lcdCells + 192, kGlyphBlank);
    PutWord(0, kClearProgramWord);
    PutWord(33, kYesWord);
    PutWord(49, kNoWord);
}

void CLadPanel::CommitClearProgram() {
    PutCursorGlyphBack();
    // Cell 32 is the Yes line. Any other cursor position is No and only returns to the menu.
    if (m_nLcdCursor == 32) {
        // The relay is cleared only once the user said Yes (never when the page opens).
        if (m_host.RunState().bCommPoll) {
            ILinkOwner* pOwner = m_host.PanelLinkOwner();
            if (pOwner) {
                CRelayProtocol relay(RelayProgram::Lad, pOwner);
                BYTE f[CRelayProtocol::kReplyRoom] = {};
                BYTE reply[CRelayProtocol::kReplyRoom] = {};
                relay.BuildClearFrame(f);
                // The reply is not checked. The local program is cleared whether or not the relay
                // took the clear frame.
                relay.SendCommand(f, 4, reply);
            }
        }
        CLadProgram& p = m_program;
        p.BlankGrid();
        // The block tables are rebuilt for the current model after the grid is blanked, and the
        // password goes back to 0 with them.
        p.InitBlockTables(m_host.PanelModelCode());
        p.m_nPassword = 0;
        // One undo step: Undo brings the ladder back.
        ProgramEdited();
        m_host.PanelProgramCleared();
    }
    // The line format stays the model's (the program keeps its width).
    ReturnToMainMenu(5);
    // Runs for both answers, so the view repaints the ladder cells after Yes and after No.
    m_host.ProgramCellsChanged();
}

// ---- Write and Read

void CLadPanel::RunWriteEntry() {
    if (m_host.RunState().bCommPoll) {
        // The link poll is stopped for the whole write and restarted afterwards with a period of
        // 400, so the poll and the write never share the link.
        m_host.KillPanelTimer(kTimerPanelLinkPoll);
        m_host.PanelWriteToRelay();
        m_host.SetPanelTimer(kTimerPanelLinkPoll, 400);
    } else {
        m_host.ShowPanelMessage(61572);
    }
    ReturnToMainMenu(6);
}

void CLadPanel::RunReadEntry() {
    // The view's Read pauses and restarts the link poll itself, and only while the link is still open: a poll
    // started here after it would run on a link the Read lost, or over the poll of a monitor the Read started.
    if (m_host.RunState().bCommPoll) {
        m_host.PanelReadFromRelay();
    } else {
        m_host.ShowPanelMessage(61572);
    }
    ReturnToMainMenu(7);
}

// ---- set-up pages

void CLadPanel::WriteSetupPageLabels() {
    // A page number outside 1-3 is shown as the nearer end. Each of the four lines gets its label
    // at column 0.
    const int page = std::clamp(m_nSetupPage, 1, 3);
    for (int line = 0; line < 4; ++line)
        PutWord(16 * line, kSetupLabelWords[page - 1][line]);
}

int CLadPanel::SetupValue(int cell) const {
    // While a set-up edit is open (mode 10), the page shows the edited digits. `& 63` keeps the
    // index within the four lines. Otherwise it shows the program's stored values.
    return m_nPanelEditMode == 10 ? m_editDigits[cell & 63] : StoredSetupValue(cell);
}

// Maps each page's field cells to where the value is stored. Any page other than 1 or 2 reads as
// page 3, and a cell that is not a field reads 0.
int CLadPanel::StoredSetupValue(int cell) const {
    const CLadProgram& p = m_program;
    switch (m_nSetupPage) {
        case 1:
            switch (cell) {
                case 13:
                    // The station as its tens and units digits. For example, station 27 gives 2
                    // and 7, and station 123 gives 2 and 3.
                    return m_host.PanelStationId() / 10 % 10;
                case 14:
                    return m_host.PanelStationId() % 10;
                case 30:
                    return p.m_sysSettings[1];
                case 46:
                    return p.m_sysSettings[2];
                case 62:
                    return p.m_sysSettings[3];
                default:
                    return 0;
            }
        case 2:
            switch (cell) {
                // Page 2 lists system settings 6, 5, 4 and 0 from top to bottom. CommitSetupPage
                // writes them back in the same order.
                case 14:
                    return p.m_sysSettings[6];
                case 30:
                    return p.m_sysSettings[5];
                case 46:
                    return p.m_sysSettings[4];
                case 62:
                    return p.m_sysSettings[0];
                default:
                    return 0;
            }
        default:
            switch (cell) {
                case 13:
                    return p.m_swmSettings[0];
                case 14:
                    return p.m_swmSettings[1];
                case 30:
                    return p.m_swmSettings[5];
                case 46:
                    return p.m_nSysSetting8;
                default:
                    return 0;
            }
    }
}

void CLadPanel::BuildLcdSetupPage() {
    std::fill(m_lcdCells, m_lcdCells + 192, kGlyphBlank);
    // The clamp is written back to m_nSetupPage, so the page number stays in 1-3 for the stepping
    // and the commit that follow.
    m_nSetupPage = std::clamp(m_nSetupPage, 1, 3);
    WriteSetupPageLabels();
    // A digit cell shows its value clamped to 0-9. The on/off cells show one of two marks; the
    // second argument says when the first mark is used.
    auto digit = [&](int cell) { m_lcdCells[cell] = kGlyphDigit0 + std::clamp(SetupValue(cell), 0, 9); };
    auto onOff = [&](int cell, bool bOnIsSet) { m_lcdCells[cell] = bOnIsSet ? kGlyphRefusal : kGlyphNoMark; };
    switch (m_nSetupPage) {
        case 1: {
            digit(13);
            digit(14);
            const int v = SetupValue(30);
            // Only the values 1, 2 and 3 get a glyph. Any other value leaves cell 30 blank.
            if (v == 1)
                m_lcdCells[30] = 325;
            else if (v == 2)
                m_lcdCells[30] = 324;
            else if (v == 3)
                m_lcdCells[30] = 330;
            onOff(46, SetupValue(46) != 0);
            // Cell 62 is inverted: the set mark shows when the setting is 0. The same holds for
            // page 2 cell 30.
            onOff(62, SetupValue(62) == 0);
            break;
        }
        case 2:
            digit(14);
            onOff(30, SetupValue(30) == 0);
            // These two show the mark only for a value of exactly 1, so any other value shows as
            // off.
            onOff(46, SetupValue(46) == 1);
            onOff(62, SetupValue(62) == 1);
            break;
        default:
            digit(13);
            digit(14);
            // Any non-zero value shows the first glyph and 0 shows the second.
            m_lcdCells[30] = SetupValue(30) ? 330 : 332;
            // Setting 8 as the relay reports it (two hex digits): its glyph is the digit glyph 0 plus the
            // value, whatever the value.
            m_lcdCells[46] = kGlyphDigit0 + SetupValue(46);
            break;
    }
}

void CLadPanel::RefreshSetupPage() {
    // Repaints only the set-up menu at level 2 while the panel is not running. It skips an open
    // edit, so the stored values do not paint over the digits being edited.
    if (m_nPanelLevel != 2 || m_nPanelMenu != 9 || m_bPanelRun || m_nPanelEditMode == 10)
        return;
    BuildLcdSetupPage();
    TakeCursorGlyph();
    m_host.RepaintView();
}

void CLadPanel::SetupSelect() {
    PutCursorGlyphBack();
    // All five cells are loaded whatever the page, so StepSetupPage and CommitSetupPage read
    // defined digits. A cell with no field on this page gets 0.
    static const int kCells[5] = {13, 14, 30, 46, 62};
    for (int c : kCells)
        m_editDigits[c] = StoredSetupValue(c);
    m_nPanelEditMode = 10;
    BuildLcdSetupPage();
    TakeCursorGlyph();
}

void CLadPanel::StepSetupPage(bool bUp) {
    PutCursorGlyphBack();
    if (m_nPanelEditMode == 10) {
        const FieldRange r = SetupFieldRange(m_nSetupPage, m_nLcdCursor);
        // Up wraps from hi to lo and down wraps from lo to hi. A value already outside the range
        // is pulled in. For example, with {1, 3}: up from 0 gives 1, down from 5 gives 3, and up
        // from 3 gives 1.
        if (r.hi >= r.lo) {
            int& v = m_editDigits[m_nLcdCursor];
            v = bUp ? (v >= r.hi ? r.lo : std::max(v + 1, r.lo)) : (v <= r.lo ? r.hi : std::min(v - 1, r.hi));
        }
    } else {
        // Without an edit the keys move the cursor line by line, and crossing the top or bottom of
        // a page moves to the neighbouring page at cell 14.
        int c = m_nLcdCursor;
        switch (m_nSetupPage) {
            case 1:
                if (bUp) {
                    c -= 16;
                    // Up from either station digit (13 or 14) lands on 13, the top field of page
                    // 1.
                    if (c < 0)
                        c = 13;
                } else {
                    c = c == 13 ? 30 : c + 16;
                    if (c >= 64) {
                        m_nSetupPage = 2;
                        c = 14;
                    }
                }
                break;
            case 2:
                if (bUp) {
                    c -= 16;
                    if (c < 0) {
                        m_nSetupPage = 1;
                        c = 14;
                    }
                } else {
                    c += 16;
                    if (c >= 64) {
                        m_nSetupPage = 3;
                        c = 14;
                    }
                }
                break;
            default:
                if (bUp) {
                    c -= 16;
                    if (c < 0) {
                        m_nSetupPage = 2;
                        c = 14;
                    }
                } else {
                    c += 16;
                    if (c > 48)
                        c = 46;
                }
                break;
        }
        m_nLcdCursor = c;
    }
    BuildLcdSetupPage();
    TakeCursorGlyph();
}

void CLadPanel::MoveSetupCursor(int d) {
    PutCursorGlyphBack();
    const int c = m_nLcdCursor;
    // A neighbouring cell counts as a field only when it shows something other than a blank or a
    // colon.
    auto filled = [&](int cell) {
        return m_lcdCells[cell] != kGlyphBlank && m_lcdCells[cell] != kGlyphColon;
    };
    if (d < 0) {
        // Left moves only between the pairs 13/14 and 45/46. The pair 61/62 is used only on page 2
        // when 61 is not blank. Right moves back out of 13, 45 or 61. From any other cell the
        // cursor stays.
        if (c == 14 && filled(13))
            m_nLcdCursor = 13;
        else if (c == 46 && filled(45))
            m_nLcdCursor = 45;
        else if (c == 62 && m_nSetupPage == 2 && m_lcdCells[61] != kGlyphBlank)
            m_nLcdCursor = 61;
    } else if (c == 13 || c == 45 || c == 61) {
        m_nLcdCursor = c + 1;
    }
    TakeCursorGlyph();
}

CLadPanel::SettingsRead CLadPanel::ReadRelaySettings() {
    SettingsRead s;
    BYTE f[CRelayProtocol::kReplyRoom] = {};
    BYTE r[CRelayProtocol::kReplyRoom] = {};
    ILinkOwner* pOwner = m_host.PanelLinkOwner();
    // Without a link owner every read flag stays as SettingsRead constructs it.
    if (!pOwner)
        return s;
    CRelayProtocol relay(RelayProgram::Lad, pOwner);
    relay.BuildIdReadFrame(f);
    // The ID read sets bIr on the exchange result alone, with no digit check.
    s.bIr = PanelExchange(f, 0, r);
    // Each read counts only with digits where the frame carries digits: anything else keeps it unread.
    relay.BuildSrFrame(f);
    // The reply buffer is cleared before each exchange, so bytes left from the previous reply
    // cannot pass this reply's digit checks.
    std::memset(r, 0, sizeof r);
    if (PanelExchange(f, 59, r) && IsDigitByte(r[7]) && IsDigitByte(r[9]) && IsDigitByte(r[10]) &&
        IsDigitByte(r[11]) && IsDigitByte(r[12])) {
        s.bSr = true;
        // a comes from byte 7 and b-e from bytes 9-12. Byte 8 is not checked or used.
        s.a = r[7] - '0', s.b = r[9] - '0', s.c = r[10] - '0', s.d = r[11] - '0', s.e = r[12] - '0';
    }
    relay.BuildXrFrame(f);
    std::memset(r, 0, sizeof r);
    if (PanelExchange(f, 68, r) && IsDigitByte(r[7]) && IsDigitByte(r[8])) {
        s.bXr = true;
        s.x7 = r[7] - '0';
        // The XR reply's second digit is stored straight into m_nXwSetting, even though this read
        // otherwise only fills s.
        m_nXwSetting = r[8] - '0';
    }
    relay.BuildSrmFrame(f);
    std::memset(r, 0, sizeof r);
    if (PanelExchange(f, relay.SrmCommand(), r) && IsDigitByte(r[8]) && IsDigitByte(r[9]) &&
        IsDigitByte(r[10]) && IsDigitByte(r[11]) && IsDigitByte(r[12]) && IsDigitByte(r[13]) &&
        IsDigitByte(r[14])) {
        s.bSrm = true;
        s.m8 = r[8] - '0', s.m9 = r[9] - '0', s.m10 = r[10] - '0', s.m11 = r[11] - '0';
        // Bytes 12 and 13 form one two-digit value. For example, '1' '5' gives 15.
        s.m12 = 10 * (r[12] - '0') + (r[13] - '0');
        s.m14 = r[14] - '0';
    }
    // The 'U' settings are read only when the firmware version is above 3.7. Otherwise bSrU stays
    // unread and the page-3 cell-46 write is not sent.
    if (m_host.RunState().fFirmwareVersion > 3.7f) {
        relay.BuildSrSelectFrame(f, 'U');
        std::memset(r, 0, sizeof r);
        if (PanelExchange(f, relay.SrUCommand(), r) && HexOf(r[8]) >= 0 && HexOf(r[9]) >= 0 &&
            HexOf(r[10]) >= 0 && HexOf(r[11]) >= 0 && HexOf(r[12]) >= 0) {
            s.bSrU = true;
            // Two hex digits form each byte value. For example, '1' 'A' gives 16 * 1 + 10 = 26. u3
            // is a single hex digit.
            s.u1 = 16 * HexOf(r[8]) + HexOf(r[9]);
            s.u2 = 16 * HexOf(r[10]) + HexOf(r[11]);
            s.u3 = HexOf(r[12]);
        }
    }
    return s;
}

void CLadPanel::CommitSetupPage() {
    // Without an open edit (mode 10) there is nothing to store.
    if (m_nPanelEditMode != 10)
        return;
    m_host.SetModifiedFlag();
    CLadProgram& p = m_program;
    const int* d = m_editDigits;
    switch (m_nSetupPage) {
        case 1:
            // The two station digits form the number. For example, 4 and 2 give 42.
            m_host.SetPanelStationId(d[13] * 10 + d[14]);
            p.m_sysSettings[1] = d[30];
            p.m_sysSettings[2] = d[46];
            p.m_sysSettings[3] = d[62];
            break;
        case 2:
            p.m_sysSettings[6] = d[14];
            p.m_sysSettings[5] = d[30];
            p.m_sysSettings[4] = d[46];
            p.m_sysSettings[0] = d[62];
            break;
        default:
            p.m_swmSettings[0] = d[13];
            p.m_swmSettings[1] = d[14];
            p.m_swmSettings[5] = d[30];
            p.m_nSysSetting8 = d[46];
            break;
    }
    PutCursorGlyphBack();
    m_nPanelEditMode = 0;
    BuildLcdSetupPage();
    TakeCursorGlyph();
    // Without the link poll the change stays in the project only and nothing is sent to the relay.
    if (!m_host.RunState().bCommPoll)
        return;

    // The relay's current values are read first, so the one frame sent below carries them for
    // every field except the one edited.
    const SettingsRead s = ReadRelaySettings();
    ILinkOwner* pOwner = m_host.PanelLinkOwner();
    if (!pOwner)
        return;
    CRelayProtocol relay(RelayProgram::Lad, pOwner);
    BYTE f[CRelayProtocol::kReplyRoom] = {};
    BYTE reply[CRelayProtocol::kReplyRoom] = {};
    // Only the field under the cursor is sent. The commit does not move the cursor, so this is the
    // cell that was edited.
    const int c = m_nLcdCursor;
    // A write whose read failed would put zeros over the relay's other settings: it is not sent.
    auto sw = [&](int a, int b, int cc, int dd, int e) {
        if (!s.bSr)
            return;
        relay.BuildSystemWriteFrame(f, a, b, cc, dd, e);
        PanelExchange(f, 60, reply);
    };
    auto xw = [&](int a, bool bNeedsRead) {
        if (bNeedsRead && !s.bXr)
            return;
        // Above firmware 1.6, system settings 5 and 0 share one XW value as 5 + 2 x 0. For
        // example, 1 and 1 give 3. ReadModuleSettings splits the value back with % 2 and / 2.
        m_nXwSetting =
            FirmwareTextValue() > 1.6f ? p.m_sysSettings[5] + 2 * p.m_sysSettings[0] : p.m_sysSettings[5];
        relay.BuildXwFrame(f, a, m_nXwSetting);
        PanelExchange(f, 69, reply);
    };
    const int station = m_host.PanelStationId();
    switch (m_nSetupPage) {
        case 1:
            if (c == 13 || c == 14) {
                relay.BuildIdWriteFrame(f, 0, station);
                // g_nStationId and the link blocks' word numbers change only when the relay
                // accepts the new ID.
                if (PanelExchange(f, 1, reply)) {
                    g_nStationId = station;
                    UpdateLinkBlockStations(p, m_host.PanelModelCode(), station);
                }
            } else if (c == 30) {
                // Each system write replaces the one SR field the cell maps to: cell 30 replaces c
                // (byte 10), cell 46 replaces d (byte 11) and cell 62 replaces b (byte 9). These
                // are the bytes ReadModuleSettings takes for settings 1, 2 and 3.
                sw(s.a, s.b, p.m_sysSettings[1], s.d, s.e);
            } else if (c == 46) {
                sw(s.a, s.b, s.c, p.m_sysSettings[2], s.e);
            } else if (c == 62) {
                sw(s.a, p.m_sysSettings[3], s.c, s.d, s.e);
            }
            break;
        case 2:
            if (c == 14)
                xw(p.m_sysSettings[6], false);
            else if (c == 30 || c == 62)
                xw(s.x7, true);
            else if (c == 46)
                sw(s.a, s.b, s.c, s.d, p.m_sysSettings[4]);
            break;
        default:
            if (c == 46) {
                if (m_host.RunState().fFirmwareVersion > 3.7f && s.bSrU) {
                    // Keeps the relay's two language bytes and its "SWU" value (sent as u3 times
                    // 16), replacing only the eighth setting.
                    relay.BuildSettingsWriteFrame(f, 'U', s.u1, s.u2, s.u3 * 16, p.m_nSysSetting8, 0, 0);
                    PanelExchange(f, relay.SettingsWriteCommand(), reply);
                }
            } else if (s.bSrm) {
                // Cells 13 and 14 replace the first two SWM fields. Cell 30 replaces only the last
                // one. Every other field keeps the relay's value from the SRM read.
                if (c == 13 || c == 14)
                    relay.BuildSwmFrame(f, p.m_swmSettings[0], p.m_swmSettings[1], s.m10, s.m11, s.m12,
                                        s.m14);
                else
                    relay.BuildSwmFrame(f, s.m8, s.m9, s.m10, s.m11, s.m12, p.m_swmSettings[5]);
                PanelExchange(f, relay.SwmCommand(), reply);
            }
            break;
    }
}

void CLadPanel::ReadModuleSettings() {
    BYTE f[CRelayProtocol::kReplyRoom] = {};
    BYTE r[CRelayProtocol::kReplyRoom] = {};
    ILinkOwner* pOwner = m_host.PanelLinkOwner();
    if (!pOwner)
        return;
    CRelayProtocol relay(RelayProgram::Lad, pOwner);
    CLadProgram& p = m_program;
    // A reply character that is not a digit keeps the fields of its exchange.
    relay.BuildIdReadFrame(f);
    // The ID reply's bytes 7 and 8 give the station. For example, '0' '5' gives 5.
    if (PanelExchange(f, 0, r) && IsDigitByte(r[7]) && IsDigitByte(r[8]))
        m_host.SetPanelStationId(10 * (r[7] - '0') + (r[8] - '0'));
    relay.BuildSrFrame(f);
    std::memset(r, 0, sizeof r);
    if (PanelExchange(f, 59, r) && IsDigitByte(r[9]) && IsDigitByte(r[10]) && IsDigitByte(r[11]) &&
        IsDigitByte(r[12])) {
        // SR bytes 9-12 go to system settings 3, 1, 2 and 4. Byte 7, which ReadRelaySettings keeps
        // as a, is not used here.
        p.m_sysSettings[3] = r[9] - '0';
        p.m_sysSettings[1] = r[10] - '0';
        p.m_sysSettings[2] = r[11] - '0';
        p.m_sysSettings[4] = r[12] - '0';
    }
    relay.BuildSrmFrame(f);
    std::memset(r, 0, sizeof r);
    if (PanelExchange(f, relay.SrmCommand(), r) && IsDigitByte(r[8]) && IsDigitByte(r[9]) &&
        IsDigitByte(r[10]) && IsDigitByte(r[12]) && IsDigitByte(r[13]) && IsDigitByte(r[14])) {
        // The relay's line width is not taken here: the open program keeps its lines.
        p.m_swmSettings[0] = r[8] - '0';
        p.m_swmSettings[1] = r[9] - '0';
        p.m_swmSettings[2] = r[10] - '0';
        // Bytes 12 and 13 form one two-digit value. Byte 11, which ReadRelaySettings keeps, is
        // skipped here.
        p.m_swmSettings[4] = 10 * (r[12] - '0') + (r[13] - '0');
        p.m_swmSettings[5] = r[14] - '0';
    }
    relay.BuildXrFrame(f);
    std::memset(r, 0, sizeof r);
    if (PanelExchange(f, 68, r) && IsDigitByte(r[7]) && IsDigitByte(r[8])) {
        p.m_sysSettings[6] = r[7] - '0';
        m_nSysSettingSpare = r[8] - '0';
        m_nXwSetting = m_nSysSettingSpare;
        // The XR value holds settings 5 and 0 as bits. For example, 3 gives setting 5 = 1 and
        // setting 0 = 1, the inverse of CommitSetupPage's 5 + 2 x 0.
        p.m_sysSettings[5] = m_nSysSettingSpare % 2;
        p.m_sysSettings[0] = m_nSysSettingSpare / 2;
    }
    if (m_host.RunState().fFirmwareVersion > 3.7f) {
        // The 'U' reply holds the fields the settings write sends: the two languages (bytes 8-11), the "SWU"
        // setting times 16 (12-13) and the eighth setting (14-15), where the program's Read takes it too.
        relay.BuildSrSelectFrame(f, 'U');
        std::memset(r, 0, sizeof r);
        if (PanelExchange(f, relay.SrUCommand(), r) && HexOf(r[14]) >= 0 && HexOf(r[15]) >= 0)
            p.m_nSysSetting8 = 16 * HexOf(r[14]) + HexOf(r[15]);
    }
}

// ---- language

void CLadPanel::BuildLcdLanguagePage() {
    // The lines past the ten names are blank: a language code past them (a relay's or a project file's) opens
    // the list with its window and pointer there.
    std::fill(std::begin(m_lcdCells), std::end(m_lcdCells), kGlyphBlank);
    // Each language's name in its own script: Chinese as pairs of the built-in 16 x 16 characters, Russian in
    // the panel's Cyrillic glyphs. The lines hold the names alone: the language in use shows in the words of
    // the other pages.
    const WordSpeller speller{m_glyphMap, kLadCyrillicFirst};
    // Language codes start at 1, and code k + 1 goes on line k from column 1, leaving column 0 for
    // the pointer.
    for (int k = 0; k < kPanelLanguages; ++k) {
        const std::vector<int> name = LanguageNameGlyphs(k + 1, speller);
        for (size_t i = 0; i < name.size(); ++i)
            m_lcdCells[16 * k + 1 + static_cast<int>(i)] = name[i];
    }
}

void CLadPanel::CommitLanguage() {
    m_host.SetModifiedFlag();
    const int language = m_nLcdCursor / 16 + 1;
    m_program.m_nPanelLanguage = language;
    // Codes above 8 also set the second language field to code - 9. For example, language 10 gives
    // 1. Codes 8 and below leave that field as it was.
    if (language > 8)
        m_program.m_nPanelLanguage2 = language - 9;
    BuildLcdLanguagePage();
    m_nLcdCursorGlyph = kGlyphMenuMark;
}

void CLadPanel::StepLanguageList(bool bUp, int nLast) {
    // Clears the pointer from its cell before the page is rebuilt, so the old line does not keep a
    // mark.
    m_lcdCells[m_nLcdCursor] = kGlyphBlank;
    BuildLcdLanguagePage();
    if (bUp) {
        // Up stops at the first line and pulls the window's top row up to the cursor when the
        // cursor leaves it.
        m_nLcdCursor = std::max(0, m_nLcdCursor - 16);
        if (m_nLcdCursor / 16 < m_nListTopRow)
            m_nListTopRow = m_nLcdCursor / 16;
    } else {
        m_nLcdCursor += 16;
        if (m_nLcdCursor > 16 * nLast + 15)
            m_nLcdCursor = 16 * nLast;
        const int r = m_nLcdCursor / 16;
        if (r > 3 && r - m_nListTopRow > 3)
            m_nListTopRow = r - 3;
    }
    m_nLcdCursorGlyph = kGlyphMenuMark;
}

void CLadPanel::OpenLanguageList() {
    m_nListTopRow = 0;
    BuildLcdLanguagePage();
    // The pointer goes to the language's line, a blank one past the ten names for a code past them. Its cell
    // stays on the page: a relay's language 0 (or below) points at the first line, a project file's code past
    // the page's last line at that line.
    const int language = std::clamp(m_program.m_nPanelLanguage, 1, kLcdBufferCells / 16);
    if (language > 4)
        m_nListTopRow = language - 4;
    m_nLcdCursor = 16 * (language - 1);
    m_nLcdCursorGlyph = kGlyphMenuMark;
}

// ---- analog inputs

int CLadPanel::AnalogPairEntry() const {
    // The flags choose the table entry of the pair's first input: 0, 2, 4 or 6, with page 2
    // checked first. SetAnalogPair sets at most one of them, and entry 0 clears all three.
    return m_bAnalogPage2 ? 2 : m_bAnalogPage3 ? 4 : m_bAnalogPage4 ? 6 : 0;
}

void CLadPanel::SetAnalogPair(int entry) {
    m_bAnalogPage2 = entry == 2;
    m_bAnalogPage3 = entry == 4;
    m_bAnalogPage4 = entry == 6;
}

void CLadPanel::BuildLcdAnalogPage() {
    std::fill(m_lcdCells, m_lcdCells + 192, kGlyphBlank);
    const int k = AnalogPairEntry();
    for (int i = 0; i < 2; ++i) {
        const int row = 32 * i;
        // A table entries are 10 bytes each, with the gain, sign and offset fields starting at
        // byte 2.
        const BYTE* e = m_program.m_tblA + 10 * (k + i) + 2;
        PutText(row, "A");
        m_lcdCells[row + 1] = kGlyphDigit0;
        m_lcdCells[row + 2] = kGlyphDigit0 + k + i + 1;
        PutWord(row + 5, kAnalogGainWord);
        PutWord(row + 17, kAnalogOffsetWord);
        int digits[6];
        if (m_nPanelEditMode == 10) {
            for (int j = 0; j < 3; ++j)
                digits[j] = m_editDigits[row + 11 + j];
            digits[3] = m_editDigits[row + 27];
            digits[4] = m_editDigits[row + 28];
            digits[5] = m_editDigits[row + 29];
        } else {
            // The hundreds digit is in e[0], and the tens and units are the nibbles of e[1], as
            // CommitAnalogPage and ReadAnalogSettings write them.
            const int gain = e[0] % 10 * 100 + Bcd(e[1]);
            digits[0] = gain / 100 % 10, digits[1] = gain / 10 % 10, digits[2] = gain % 10;
            // A high nibble of 0 in e[2] means plus. Any other value shows minus.
            digits[3] = (e[2] >> 4) == 0 ? 1 : 0;
            const int offset = Bcd(e[3]);
            digits[4] = offset / 10 % 10, digits[5] = offset % 10;
        }
        for (int j = 0; j < 3; ++j)
            m_lcdCells[row + 11 + j] = kGlyphDigit0 + std::clamp(digits[j], 0, 9);
        m_lcdCells[row + 27] = digits[3] ? kGlyphPlus : kGlyphMinus;
        m_lcdCells[row + 28] = kGlyphDigit0 + std::clamp(digits[4], 0, 9);
        m_lcdCells[row + 29] = kGlyphDigit0 + std::clamp(digits[5], 0, 9);
    }
}

void CLadPanel::AnalogSelect() {
    PutCursorGlyphBack();
    const int k = AnalogPairEntry();
    for (int i = 0; i < 2; ++i) {
        const int row = 32 * i;
        const BYTE* e = m_program.m_tblA + 10 * (k + i) + 2;
        const int gain = e[0] % 10 * 100 + Bcd(e[1]);
        m_editDigits[row + 11] = gain / 100 % 10;
        m_editDigits[row + 12] = gain / 10 % 10;
        m_editDigits[row + 13] = gain % 10;
        // The sign digit is 1 for plus, when the high nibble is 0, and 0 for any non-zero nibble.
        m_editDigits[row + 27] = 1 - std::min(e[2] >> 4, 1);
        const int offset = Bcd(e[3]);
        m_editDigits[row + 28] = offset / 10 % 10;
        m_editDigits[row + 29] = offset % 10;
    }
    m_nPanelEditMode = 10;
    BuildLcdAnalogPage();
    TakeCursorGlyph();
}

void CLadPanel::StepAnalogPage(bool bUp) {
    PutCursorGlyphBack();
    const int c = m_nLcdCursor;
    if (m_nPanelEditMode == 10) {
        int lo = 0, hi = -1;
        // The column within the input's two lines picks the digit's range.
        const int col = c % 32;
        if (col >= 11 && col <= 13)
            hi = 9;
        else if (col == 27)
            hi = 1;
        else if (col == 28)
            hi = m_editDigits[c + 1] == 0 ? 5 : 4;
        else if (col == 29)
            hi = m_editDigits[c - 1] == 5 ? 0 : 9;
        if (hi >= lo) {
            int& v = m_editDigits[c];
            // Values wrap at both ends of the range. A cell with no range (hi -1) is left
            // unchanged.
            v = bUp ? (v >= hi ? lo : v + 1) : (v <= lo ? hi : v - 1);
        }
    } else {
        const int col = c % 16;
        const bool bTwo = m_host.PanelAnalogInputs() == 2;
        const int entry = AnalogPairEntry();
        if (bUp) {
            if (c - 16 >= 0) {
                m_nLcdCursor = c - 16;
            } else if (bTwo) {
                SetAnalogPair(0);
                m_nLcdCursor = col;
            } else if (entry > 0) {
                SetAnalogPair(entry - 2);
                m_nLcdCursor = 11;
            } else {
                m_nLcdCursor = col;
            }
        } else {
            if (c + 16 < 60) {
                m_nLcdCursor = c + 16;
            } else if (bTwo) {
                SetAnalogPair(0);
                m_nLcdCursor = col + 48;
            } else if (entry < 6) {
                SetAnalogPair(entry + 2);
                m_nLcdCursor = 11;
            } else {
                m_nLcdCursor = col + 48;
            }
        }
    }
    BuildLcdAnalogPage();
    TakeCursorGlyph();
}

void CLadPanel::MoveAnalogCursor(int d) {
    // Left is taken only from the second and third digits of a gain or offset, and right only into
    // them. The cursor therefore moves within the three gain digits and within the sign and offset
    // cells, never between them.
    static const int kLeft[8] = {12, 13, 28, 29, 44, 45, 60, 61};
    static const int kRight[8] = {11, 12, 27, 28, 43, 44, 59, 60};
    const int* from = d < 0 ? kLeft : kRight;
    if (std::find(from, from + 8, m_nLcdCursor) == from + 8)
        return;
    PutCursorGlyphBack();
    m_nLcdCursor += d < 0 ? -1 : 1;
    TakeCursorGlyph();
}

void CLadPanel::CommitAnalogPage() {
    if (m_nPanelEditMode != 10)
        return;
    m_host.SetModifiedFlag();
    int* d = m_editDigits;
    // A first-input gain of 000 is stored as 001.
    if (d[11] == 0 && d[12] == 0 && d[13] == 0)
        d[13] = 1;
    const int k = AnalogPairEntry();
    for (int i = 0; i < 2; ++i) {
        const int row = 32 * i;
        BYTE* e = m_program.m_tblA + 10 * (k + i) + 2;
        e[0] = BYTE(d[row + 11]);
        // The digits go back as a hundreds byte and packed tens/units nibbles. For example, 1 2 5
        // with minus 0 7 gives e[0] = 1, e[1] = 0x25, e[2] = low nibble | 0x10 and e[3] = 0x07.
        e[1] = BYTE(d[row + 12] * 16 + d[row + 13]);
        // Only the low nibble of e[2] is kept. Minus sets 0x10 and plus leaves the high nibble 0.
        e[2] = BYTE((e[2] & 0x0F) | (d[row + 27] ? 0 : 0x10));
        e[3] = BYTE(d[row + 28] * 16 + d[row + 29]);
    }
    PutCursorGlyphBack();
    m_nPanelEditMode = 0;
    BuildLcdAnalogPage();
    TakeCursorGlyph();
}

bool CLadPanel::ReadAnalogSettings() {
    ILinkOwner* pOwner = m_host.PanelLinkOwner();
    if (!pOwner)
        return false;
    CRelayProtocol relay(RelayProgram::Lad, pOwner);
    // Relays whose version is above 1.6 report eight inputs. Earlier ones report four.
    const int nInputs = FirmwareTextValue() > 1.6f ? 8 : 4;
    for (int j = 1; j <= nInputs; ++j) {
        m_host.PanelProgress(j, nInputs);
        BYTE f[CRelayProtocol::kReplyRoom] = {};
        BYTE r[CRelayProtocol::kReplyRoom] = {};
        relay.BuildAnalogReadFrame(f, j);
        // A failed exchange stops the read and returns false. The inputs already read stay written
        // into the project.
        if (!PanelExchange(f, 61, r))
            return false;
        // A reply that is not digits where the settings stand keeps the input as the project has it.
        if (!IsDigitByte(r[7]) || !IsDigitByte(r[8]) || !IsDigitByte(r[9]) || !IsDigitByte(r[11]) ||
            !IsDigitByte(r[12]))
            continue;
        BYTE* e = m_program.m_tblA + 10 * (j - 1) + 2;
        e[0] = BYTE(r[7] - '0');
        e[1] = BYTE((r[8] - '0') * 16 + (r[9] - '0'));
        // The reply's sign byte replaces all of e[2]: '-' gives 0x10 and anything else gives 0.
        e[2] = r[10] == '-' ? 0x10 : 0;
        e[3] = BYTE((r[11] - '0') * 16 + (r[12] - '0'));
    }
    // With four inputs, inputs 5-8 are reset to gain 010 (e[1] = 0x10), plus and offset 00.
    if (nInputs == 4)
        for (int j = 4; j < 8; ++j) {
            BYTE* e = m_program.m_tblA + 10 * j + 2;
            e[0] = 0, e[1] = 0x10, e[2] = 0, e[3] = 0;
        }
    return true;
}

// ---- clock

void CLadPanel::ClockSelect() {
    PutCursorGlyphBack();
    // The year is shown as "20" plus two digits, and only cells 20 and 21 can be edited. The
    // cursor starts on the units digit of the year.
    m_editDigits[18] = 2;
    m_editDigits[19] = 0;
    m_editDigits[20] = g_relayClock.nYear / 10 % 10;
    m_editDigits[21] = g_relayClock.nYear % 10;
    m_nEditMonth = g_relayClock.nMonth;
    m_nEditDay = g_relayClock.nDay;
    m_nEditHour = g_relayClock.nHour;
    m_nEditMinute = g_relayClock.nMinute;
    m_nEditWeekday = g_relayClock.nWeekday;
    m_nPanelEditMode = 10;
    BuildLcdClockPage();
    m_nLcdCursor = 21;
    TakeCursorGlyph();
}

void CLadPanel::StepClockField(bool bUp) {
    auto step = [bUp](int& v, int lo, int hi) { v = bUp ? (v >= hi ? lo : v + 1) : (v <= lo ? hi : v - 1); };
    const int year = 10 * m_editDigits[20] + m_editDigits[21];
    switch (m_nLcdCursor) {
        case 20:
        case 21:
            // Each field wraps within its range. A cursor on any other cell changes nothing.
            step(m_editDigits[m_nLcdCursor], 0, 9);
            break;
        case 24:
            step(m_nEditMonth, 1, 12);
            break;
        case 27:
            // The day's upper end is the length of the month in the year being edited.
            step(m_nEditDay, 1, MonthLength(year, m_nEditMonth));
            break;
        case 37:
            step(m_nEditWeekday, 0, 6);
            break;
        case 40:
            step(m_nEditHour, 0, 23);
            break;
        case 43:
            step(m_nEditMinute, 0, 59);
            break;
        default:
            return;
    }
    const int y = 10 * m_editDigits[20] + m_editDigits[21];
    // After any step the day is clamped to the month's length and the weekday is worked out again
    // from the date, with the year taken as 2000 + y. For example, stepping March 31 back to
    // February gives the 28th or the 29th.
    m_nEditMonth = std::clamp(m_nEditMonth, 1, 12);
    m_nEditDay = std::clamp(m_nEditDay, 1, MonthLength(y, m_nEditMonth));
    m_nEditWeekday = relaycal::DayOfWeek(2000 + y, m_nEditMonth, m_nEditDay);
}

void CLadPanel::MoveClockCursor(int d) {
    static const int kCycle[6] = {20, 21, 24, 27, 40, 43};
    const int* at = std::find(kCycle, kCycle + 6, m_nLcdCursor);
    // A cursor outside the cycle counts as the first field. Left adds 5 modulo 6, so 20 goes to
    // 43.
    const int i = at == kCycle + 6 ? 0 : static_cast<int>(at - kCycle);
    PutCursorGlyphBack();
    m_nLcdCursor = kCycle[(i + (d > 0 ? 1 : 5)) % 6];
    TakeCursorGlyph();
}

void CLadPanel::CommitClock() {
    // The clock is only committed while a link poll runs, because the new time is written to the
    // relay at once.
    if (m_nPanelEditMode != 10 || !m_host.RunState().bCommPoll)
        return;
    m_nPanelEditMode = 0;
    const int year = 10 * m_editDigits[20] + m_editDigits[21];
    g_relayClock.nWeekday = m_nEditWeekday;
    g_relayClock.nHour = m_nEditHour;
    g_relayClock.nMinute = m_nEditMinute;
    g_relayClock.nMonth = m_nEditMonth;
    // The year is stored as its two edited digits.
    g_relayClock.nYear = year;
    m_nEditDay = WrapDayOfMonth(year, m_nEditMonth, m_nEditDay);
    g_relayClock.nDay = m_nEditDay;
    PutCursorGlyphBack();
    BuildLcdClockPage();
    // After the commit the cursor sits on cell 64.
    m_nLcdCursor = 64;
    TakeCursorGlyph();
    WriteRelayClock();
}

// ---- the clear-block question

void CLadPanel::ShowClearBlockQuestion() {
    // All cells are counted from the window's first line, so the question covers the lines
    // currently shown.
    const int w = WindowBase();
    // The words take columns 0-11 of line 2; columns 12-15 keep what the page shows there (on a value page the
    // block's identity, so the question names the block it clears). The answer line below is written whole.
    std::fill(m_lcdCells + w + 32, m_lcdCells + w + 44, kGlyphBlank);
    std::fill(m_lcdCells + w + 48, m_lcdCells + w + 64, kGlyphBlank);
    PutWord(w + 32, kClearBlockWord);
    PutEscOkLine(w + 48);
}

void CLadPanel::AskClearBlock() {
    PutCursorGlyphBack();
    // Mode 89 marks the open question for the keys that answer it.
    m_bKeyHold = 0;
    m_nPanelEditMode = 89;
    const int w = WindowBase();
    // The shown block's identity: cells 44-47 of a block's page, cells 32-35 of a data register's page (which
    // leaves 44-47 blank); the question covers both, and the answer paints the page again from it.
    const bool bRegisterPage = m_lcdCells[w + 44] == kGlyphBlank && m_lcdCells[w + 45] == kGlyphBlank &&
                               m_lcdCells[w + 32] == GlyphFromChar('D') && m_lcdCells[w + 33] == GlyphFromChar('R');
    const int id = w + (bRegisterPage ? 32 : 44);
    // The four identity glyphs are kept in cells 76-79 of m_lcdBackup. ClearBlockId reads them
    // back after the question has painted over the page.
    for (int i = 0; i < 4; ++i)
        m_lcdBackup[76 + i] = m_lcdCells[id + i];
    ShowClearBlockQuestion();
    TakeCursorGlyph();
}

CLadPanel::BlockId CLadPanel::ClearBlockId() const {
    BlockId id;
    id.first = GlyphToChar(m_lcdBackup[76]);
    id.kind = GlyphToChar(m_lcdBackup[77]);
    // The last two glyphs are read as two hex digits. For example, "0C" gives 12.
    id.n = 16 * HexCharValue(GlyphToChar(m_lcdBackup[78])) + HexCharValue(GlyphToChar(m_lcdBackup[79]));
    return id;
}

void CLadPanel::ClearShownBlock() {
    const BlockId id = ClearBlockId();
    // R blocks count here unless their first character is A or D, so "AR" and "DR" pages are not
    // cleared.
    const bool bClockSwitch = id.kind == 'R' && id.first != 'A' && id.first != 'D';
    BYTE* e = nullptr;
    if (id.kind == 'T' || id.kind == 'C' || id.kind == 'G' || bClockSwitch)
        e = const_cast<BYTE*>(BlockEntry(' ', id.kind, id.n));
    // When no entry is found, only the value page is repainted.
    if (e) {
        const bool bSixPlus = IsCodeOfSixPlusModel(m_host.PanelModelCode());
        // Byte 0 gets the block number with the top bit set, and bytes 1-9 are replaced by the
        // kind's defaults.
        e[0] = BYTE(id.n | 0x80);
        BYTE reset[9] = {};
        switch (id.kind) {
            case 'T': {
                // A timer whose byte 1 has a high nibble of 7 keeps that form and its bytes 4-5.
                // Any other timer gets 0x11 and the characters 'L' 'o'.
                const bool bPair = (e[1] >> 4) == 7;
                const BYTE t[9] = {BYTE(bPair ? 0x71 : 0x11), 0, 0, BYTE(bPair ? e[4] : 'L'),
                                   BYTE(bPair ? e[5] : 'o')};
                std::memcpy(reset, t, sizeof t);
                break;
            }
            case 'C': {
                const BYTE c[9] = {0x10, 0, 0, 'L', 'o', 'L', 'o', 0, 0};
                std::memcpy(reset, c, sizeof c);
                break;
            }
            case 'G': {
                // The G defaults differ for models in IsCodeOfSixPlusModel.
                const BYTE g[9] = {0x10, 0, 0, BYTE(bSixPlus ? 5 : 1), BYTE(bSixPlus ? 6 : 2), 3, 3, 0, 0};
                std::memcpy(reset, g, sizeof g);
                break;
            }
            default: {
                const BYTE r[9] = {0x10, 7, 7, 0, 0, 0, 0, 0, 0};
                std::memcpy(reset, r, sizeof r);
                break;
            }
        }
        std::memcpy(e + 1, reset, sizeof reset);
        // A block back to its defaults is a change of the project, saved and undone like every other panel
        // commit.
        ProgramEdited();
    }
    m_nPanelEditMode = 3;
    PaintBlockValuePage(id.first, id.kind, id.n);
    TakeCursorGlyph();
}

void CLadPanel::DropClearBlockQuestion() {
    const BlockId id = ClearBlockId();
    const int cursor = m_nLcdCursor;
    m_nPanelEditMode = 3;
    PaintBlockValuePage(id.first, id.kind, id.n);
    // On menu 1 the cursor goes back to where it was. When that cell now shows a blank or a point,
    // it moves one cell right.
    if (m_nPanelMenu == 1) {
        // On the program page the cursor stays, off a blank or a point.
        m_nLcdCursor = cursor;
        if (m_lcdCells[cursor] == kGlyphBlank || m_lcdCells[cursor] == kGlyphPoint)
            ++m_nLcdCursor;
    }
    TakeCursorGlyph();
}

// ---- the option page of the last entry

void CLadPanel::BuildLcdOptionPage14() {
    // Only the first four lines are cleared and written.
    std::fill(m_lcdCells, m_lcdCells + 64, kGlyphBlank);
    PutWord(1, kMenuOptionWord);
    PutWord(33, kMenuLadderWord);
    PutWord(49, kOptionFbdWord);
    m_lcdCells[m_bMenuChoice14 ? 43 : 59] = kGlyphSetMark;
    m_nLcdCursor = m_bMenuChoice14 ? 32 : 48;
    m_nLcdCursorGlyph = kGlyphMenuMark;
}

void CLadPanel::CommitOption14() {
    PutCursorGlyphBack();
    m_bMenuChoice14 = m_nLcdCursor == 32 ? 1 : 0;
    ReturnToMainMenu(13);
}

} // namespace lad
