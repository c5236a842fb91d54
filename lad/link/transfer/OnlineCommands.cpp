#include "lad/link/transfer/OnlineCommands.h"

#include "lad/link/image/LadImage.h"
#include "lad/program/ElementKinds.h"
#include "lad/program/LadderEdits.h"
#include "lad/program/OldImageLimits.h"
#include "lad/sim/ProgramCheck.h"

#include "common/HexDigits.h"
#include "common/app/StatusPane.h"
#include "common/link/SerialLink.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace lad::transfer {

namespace {

// Versions are floats built from digits (3 + 1 x 0.1): compared with a margin below the rounding.
constexpr float kMargin = 1e-4f;
bool Below(float v, float limit) {
    return v < limit - kMargin;
}
bool Above(float v, float limit) {
    return v > limit + kMargin;
}

bool IsHex(BYTE c) {
    return HexDigitValue(char(c)) >= 0;
}

} // namespace

image::BlockUsage UsageOfProgram(const CLadProgram& program) {
    LadBlockUsed marks;
    MarkUsedBlocks(program, marks);
    image::BlockUsage usage;
    for (const ElementKind& kind : ElementKinds()) {
        if (kind.table == LadTable::None)
            continue;
        for (int n = 1; n <= std::min(kind.Elements(), 240); ++n)
            if (marks.Used(kind.nCode, n))
                usage.Set(kind.table, n);
    }
    return usage;
}

CString OldImageLimitsMessage(const OldImageLimits& limits) {
    if (limits.nFormat == 0)
        return CString();
    CString what;
    if (limits.nWhatId != 0 && !what.LoadString(limits.nWhatId))
        what.Format("%u", limits.nWhatId);
    what += limits.strWhat;
    // Without the resource library the text stands alone.
    CString format;
    if (!format.LoadString(limits.nFormat))
        return what;
    CString text;
    text.Format(format.GetString(), what.GetString());
    return text;
}

int CheckFirmwareFeatures(const CLadProgram& p, double v) {
    if (v >= 1.8 - 1e-6)
        return 0;
    const bool old = v < 1.7 - 1e-6;
    int bits = 0;
    for (int i = 0; i < kCellPlaneBytes; ++i) {
        const char c = p.m_cells[i];
        if ((c == 'R' || c == 'r') && i + 2 < kCellPlaneBytes && IsHex(BYTE(p.m_cells[i + 1])) &&
            IsHex(BYTE(p.m_cells[i + 2]))) {
            const int n = HexDigitValue(p.m_cells[i + 1]) * 16 + HexDigitValue(p.m_cells[i + 2]);
            const BYTE* e = image::EntryBytes(p, LadTable::R, n);
            if (e && (e[1] >> 4) == 4)
                bits |= kFeatureWeeklyPulse;
        } else if ((c == 'Z' || c == 'z') && old) {
            bits |= kFeatureZInputs;
        }
    }
    for (int i = 0; i < 200; ++i) {
        if (p.m_tblC[i] == 'Z' || p.m_tblP[i] == 'Z' || p.m_tblT[i] == 'Z') {
            if (old)
                bits |= kFeatureZInputs;
        } else {
            for (BYTE b : {p.m_tblC[i], p.m_tblG[i], p.m_tblT[i]})
                if (b >= 0xD0 && b <= 0xDF && old)
                    bits |= kFeatureGainOffset;
        }
    }
    return bits;
}

bool FitsIn200Lines(const CLadProgram& p) {
    for (int row = 0; row < p.m_nLineCount; ++row) {
        // Comment rows carry no program line.
        if (p.m_lineFlags[row] & 1)
            continue;
        if (p.LineOfRow(row) >= 200 && !IsLineEmpty(p, row))
            return false;
    }
    return true;
}

namespace {

// The mode of a block's entry: the high nibble of its byte 1.
int EntryMode(const CLadProgram& p, LadTable table, int n) {
    const BYTE* e = image::EntryBytes(p, table, n);
    return e ? e[1] >> 4 : -1;
}

CString LoadedFormat(UINT nId, const char* pszFallback) {
    CString format;
    if (!format.LoadString(nId))
        format = pszFallback;
    return format;
}

} // namespace

CString CheckBlockModes(const CLadProgram& p, const image::BlockUsage& used, bool bLinked, float fFirmware,
                        double fText) {
    CString text;
    if (bLinked) {
        struct Rule {
            LadTable table;
            const char* name;
            int nMode;
            float fFrom; // the first firmware that runs the mode
        };
        static constexpr Rule kRules[] = {{LadTable::AR, "AR", 2, 3.22f}, {LadTable::MU, "MU", 6, 3.809f}};
        for (const Rule& r : kRules) {
            if (!Below(fFirmware, r.fFrom))
                continue;
            for (int n = 1; n <= image::TableEntries(r.table); ++n)
                if (used.Used(r.table, n) && EntryMode(p, r.table, n) == r.nMode) {
                    text.Format(LoadedFormat(kStrModeUnsupported, "%s %d: mode %d").GetString(), r.name, n,
                                r.nMode);
                    return text;
                }
        }
    }
    if (fText > 2.0 + 1e-6)
        return text;
    static constexpr std::pair<LadTable, char> kModeless[] = {
        {LadTable::T, 'T'}, {LadTable::G, 'G'}, {LadTable::R, 'R'}};
    for (int n = 1; n <= 31; ++n)
        for (const auto& [table, letter] : kModeless)
            if (used.Used(table, n) && EntryMode(p, table, n) == 0) {
                text.Format(LoadedFormat(kStrModeMissing, "%c %d: no mode").GetString(), letter, n);
                return text;
            }
    return text;
}

int SettingsLanguage(int nLanguage, float fFirmware, const CString& strBrand) {
    if (Below(fFirmware, 3.2f) && strBrand != "YPT" && nLanguage == 8)
        return 0;
    if (Below(fFirmware, 3.1f) && nLanguage > 8)
        return 0;
    return nLanguage;
}

int SettingsLanguage2(int nLanguage, float fFirmware, const CString& strBrand) {
    if (Below(fFirmware, 3.2f) && strBrand != "YPT" && nLanguage == 8)
        return 0;
    return nLanguage;
}

bool COnlineCommands::Exchange(BYTE* pRequest, int nCommand, BYTE* pReply, bool bNeedReply) {
    std::memset(pReply, 0, CRelayProtocol::kReplyRoom);
    const int result = m_protocol.SendCommand(pRequest, nCommand, pReply);
    if (result == CRelayProtocol::kFailed)
        return false;
    if (!bNeedReply || result != CRelayProtocol::kEmptyOrSettled)
        return true;
    // Result 1 holds no reply: a command that reads the reply has none to read, and a frame that must reach
    // the relay may not have. The command ends as at a failed exchange, and says so (the link test says it
    // itself).
    if (!m_bLinkTest)
        m_protocol.ReportNoReply();
    return false;
}

bool COnlineCommands::ReadMode(BYTE* pReply) {
    BYTE f[64] = {};
    m_protocol.BuildModeReadFrame(f);
    return Exchange(f, 3, pReply);
}

// A relay of firmware 3.0 or below is a basic model, a newer one a full model.
void COnlineCommands::TakeRelayKind() {
    m_state.bBasicModel = Above(m_state.fFirmwareVersion, 3.0f) ? 0 : 1;
}

void COnlineCommands::TakeModeReply(const BYTE* mr) {
    const int hi = HexDigitValue(char(mr[10])), lo = HexDigitValue(char(mr[11]));
    // The model code is two hexadecimal digits (a digit above '9' is a letter, not byte - '0').
    m_state.nModelCode = hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
    CString text;
    float version = 0.0f;
    if (FirmwareFromModeReply(mr[8], mr[9], text, version)) {
        // The mode reply tells two digits. A version of three digits read before (the link test's, the Write's)
        // that these two begin is the same relay's, and the Write's checks need its third digit (3.51 takes
        // lines of six cells, 3.5 does not): it stays.
        const int known = (int)(m_state.fFirmwareVersion * 10.0f + 0.001f);
        if (known != (int)(version * 10.0f + 0.5f) || m_state.strFirmwareVersion != text)
            m_state.fFirmwareVersion = version;
        m_state.strFirmwareVersion = text;
    }
    m_state.strModuleBrand = mr[4] == '2' ? "YPT" : "";
}

bool COnlineCommands::ReadThreeDigitVersion() {
    BYTE f[64] = {}, r[CRelayProtocol::kReplyRoom];
    m_protocol.BuildSrSelectFrame(f, 'V');
    if (!Exchange(f, m_protocol.SrVCommand(), r))
        return false;
    const int u = HexDigitValue(char(r[8])), t = HexDigitValue(char(r[9])), h = HexDigitValue(char(r[10]));
    // Three hexadecimal digits ("31A" is 3 + 0.1 + 0.10), as the Write's pass reads them; a reply with any other
    // character leaves the version as it was.
    if (u >= 0 && t >= 0 && h >= 0)
        m_state.fFirmwareVersion = float(u) + float(t) * 0.1f + float(h) * 0.01f;
    return true;
}

bool COnlineCommands::PasswordStep(int nPassword) {
    m_nTyped = -1;
    BYTE f[64] = {}, r[CRelayProtocol::kReplyRoom];
    m_protocol.BuildPasswordFrame(f, nPassword);
    const bool sent = Exchange(f, 7, r);
    // The frame held the password's digits.
    std::memset(f, 0, sizeof f);
    if (!sent)
        return false;
    if (r[7] != '1')
        return true;
    BOOL accepted = FALSE;
    int typed = 0;
    if (!m_host.PromptPassword(accepted, typed))
        return false;
    if (!accepted) {
        m_host.ShowMessageId(kStrPasswordError);
        return false;
    }
    m_nTyped = typed;
    return true;
}

bool COnlineCommands::OpenLadderRelay(int nStation, BYTE* pSr, BYTE* pMr) {
    g_nStationId = nStation;
    BYTE f[64] = {};
    m_protocol.BuildSrFrame(f);
    if (!Exchange(f, 59, pSr))
        return false;
    if (pSr[8] != '0') {
        m_host.ShowMessageId(kStrReadNotLadder);
        return false;
    }
    if (!ReadMode(pMr))
        return false;
    TakeModeReply(pMr);
    return true;
}

bool COnlineCommands::Unlock(CLadProgram& program) {
    if (!PasswordStep(program.m_nPassword))
        return false;
    // Only a password typed now: one typed at an earlier command is no news for the project.
    if (m_nTyped >= 0 && program.m_nPassword != m_nTyped) {
        program.m_nPassword = m_nTyped;
        m_host.ProjectChanged();
    }
    return true;
}

bool PanelSettings::ApplyTo(CLadProgram& program) const {
    bool changed = false;
    auto take = [&changed](int value, auto& into) {
        if (value < 0 || into == value)
            return;
        into = value;
        changed = true;
    };
    // The language is a change only where the project file would keep another: a relay's 0 is read back
    // from the file as the project's 1.
    if (nLanguage >= 0) {
        changed = changed || KeptPanelLanguage(nLanguage) != KeptPanelLanguage(program.m_nPanelLanguage);
        program.m_nPanelLanguage = nLanguage;
    }
    take(nLanguage2, program.m_nPanelLanguage2);
    take(nSysSetting3, program.m_sysSettings[3]);
    take(nSysSetting8, program.m_nSysSetting8);
    return changed;
}

// ---- link test

OnlineEnd COnlineCommands::LinkTest(const LinkChoice& choice, int& nStation) {
    // Every failure of the test shows 61586 itself.
    m_bLinkTest = true;
    m_state.bLinkTestTells = true;
    struct TestEnds {
        bool& b;
        bool& bTells;
        ~TestEnds() { b = bTells = false; }
    } testEnds{m_bLinkTest, m_state.bLinkTestTells};
    g_bSearchStationId = choice.bSearchStation ? 1 : 0;
    g_nStationId = nStation;
    auto fail = [&] {
        m_host.ShowMessageId(kStrCommError);
        g_link.Close();
        return OnlineEnd::Ended;
    };
    BYTE mr[CRelayProtocol::kReplyRoom] = {}, sr[CRelayProtocol::kReplyRoom];
    if (!ReadMode(mr)) {
        // An error reply is the relay answering: no station search then.
        if ((mr[0] == 0x02 && mr[1] == '%') || !choice.bSearchStation)
            return fail();
        const int from = std::min(choice.nSearchFrom, choice.nSearchTo);
        const int to = std::max(choice.nSearchFrom, choice.nSearchTo);
        m_host.KeepSearchRange(from, to);
        ILinkOwner* owner = m_protocol.GetLinkOwner();
        int found = -1;
        if (!owner || !owner->SearchStation(from, to, FALSE, found) || found < 0 || found > 99)
            return fail();
        nStation = found;
        g_nStationId = found;
    }
    BYTE f[64] = {};
    m_protocol.BuildSrFrame(f);
    if (!Exchange(f, 59, sr))
        return fail();
    if (!ReadMode(mr))
        return fail();
    TakeModeReply(mr);
    if (m_state.strFirmwareVersion.IsEmpty())
        return fail();
    // The relay's kind goes with the firmware just read, also when the link ends in the model's re-test.
    TakeRelayKind();
    // Linked: a failure from here on (the firmware's third digit) is the exchange's to tell.
    m_state.bLinkTestTells = false;
    if (m_host.IdentifyRelayModel(m_state.nModelCode, TRUE) != -1)
        return OnlineEnd::OtherModel;
    nStation = g_nStationId;
    CString linked;
    linked.LoadString(kStrLinked);
    m_host.ShowSystemMessage(linked);
    if (Above(m_state.fFirmwareVersion, 3.0f) && !ReadThreeDigitVersion())
        return OnlineEnd::Ended;
    if (mr[7] == '1')
        return OnlineEnd::Monitor;
    m_host.SetLinkPoll(TRUE);
    return OnlineEnd::Armed;
}

OnlineEnd COnlineCommands::Retest(int nStation) {
    g_nStationId = nStation;
    BYTE mr[CRelayProtocol::kReplyRoom] = {}, sr[CRelayProtocol::kReplyRoom];
    if (!ReadMode(mr)) {
        g_link.Close();
        return OnlineEnd::Ended;
    }
    TakeModeReply(mr);
    TakeRelayKind();
    CString linked;
    linked.LoadString(kStrLinked);
    m_host.ShowSystemMessage(linked);
    OnlineEnd end = OnlineEnd::Armed;
    if (mr[7] == '1') {
        end = OnlineEnd::Monitor;
    } else {
        BYTE f[64] = {};
        m_protocol.BuildSrFrame(f);
        if (!Exchange(f, 59, sr))
            return OnlineEnd::Ended;
        m_host.SetLinkPoll(TRUE);
    }
    // A running relay is monitored even when its firmware's third digit does not come.
    if (Above(m_state.fFirmwareVersion, 3.0f) && !ReadThreeDigitVersion() && end != OnlineEnd::Monitor)
        return OnlineEnd::Ended;
    return end;
}

// ---- Read

OnlineEnd COnlineCommands::PrepareRead(CLadProgram& program, int nStation, BYTE* pSr) {
    BYTE mr[CRelayProtocol::kReplyRoom];
    m_state.read = PendingRead{};
    if (!OpenLadderRelay(nStation, pSr, mr))
        return OnlineEnd::Ended;
    const bool running = mr[7] == '1';
    // A running relay makes the Read Monitor, which has no pass of its own to wait for: the password typed at
    // the relay's prompt is the project's at once, so the Monitor's later "PA" sends the relay its own password.
    if (mr[12] == '1' && !(running ? Unlock(program) : PasswordStep(program.m_nPassword)))
        return OnlineEnd::Ended;
    if (running)
        return OnlineEnd::Monitor;
    m_state.read.nPassword = m_nTyped;
    if (Above(m_state.fFirmwareVersion, 3.0f) && !ReadThreeDigitVersion())
        return OnlineEnd::Ended;
    return OnlineEnd::Armed;
}

bool COnlineCommands::ReadPanelSettings(PanelSettings& settings, const BYTE* pSr) {
    PanelSettings s;
    // The "SR" reply: the panel's language (byte 7, hex) and system setting 3 (byte 9, a digit).
    s.nLanguage = HexDigitValue(char(pSr[7]));
    if (pSr[9] >= '0' && pSr[9] <= '9')
        s.nSysSetting3 = pSr[9] - '0';
    if (Above(m_state.fFirmwareVersion, 3.099f)) {
        BYTE f[64] = {}, r[CRelayProtocol::kReplyRoom];
        m_protocol.BuildSrSelectFrame(f, 'U');
        if (!Exchange(f, m_protocol.SrUCommand(), r))
            return false;
        auto pair = [&](int at) {
            const int hi = HexDigitValue(char(r[at])), lo = HexDigitValue(char(r[at + 1]));
            return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
        };
        if (const int l1 = pair(8); l1 >= 0)
            s.nLanguage = l1;
        s.nLanguage2 = pair(10);
        s.nSysSetting8 = pair(14);
    }
    settings = s;
    return true;
}

bool COnlineCommands::ReadLanguageSettings(CLadProgram& program, const BYTE* pSr) {
    PanelSettings settings;
    if (!ReadPanelSettings(settings, pSr))
        return false;
    // They are the project's settings too. Taking them is no edit of the user's: the project is not marked
    // (Exit asks nothing for a Monitor).
    settings.ApplyTo(program);
    return true;
}

// ---- Monitor, Run, Stop

OnlineEnd COnlineCommands::PrepareMonitor(CLadProgram& program, int nStation, bool& bReadFirst) {
    bReadFirst = false;
    m_state.read = PendingRead{};
    BYTE sr[CRelayProtocol::kReplyRoom], mr[CRelayProtocol::kReplyRoom];
    if (!OpenLadderRelay(nStation, sr, mr))
        return OnlineEnd::Ended;
    const bool asked = !m_state.bRestartAfterWrite;
    if (asked && m_host.AskQuestion(kStrReadFirst))
        bReadFirst = true;
    // The link poll runs under the question: a relay it lost meanwhile (and told of) ends the command, whose
    // exchanges would only tell it again.
    if (asked && !m_host.LinkUp())
        return OnlineEnd::Ended;
    if (bReadFirst && mr[12] == '1' && !Unlock(program))
        return OnlineEnd::Ended;
    m_state.bRestartAfterWrite = 0;
    m_state.monitorPanel = PanelSettings{};
    if (bReadFirst) {
        // The save question before the Read comes first: the project saved is the user's, without the relay's
        // settings.
        if (!ReadPanelSettings(m_state.monitorPanel, sr))
            return OnlineEnd::Ended;
    } else if (!ReadLanguageSettings(program, sr)) {
        return OnlineEnd::Ended;
    }
    if (!bReadFirst && !SendRun())
        return OnlineEnd::Ended;
    return OnlineEnd::Armed;
}

void COnlineCommands::TakeMonitorSettings(CLadProgram& program) {
    m_state.monitorPanel.ApplyTo(program);
    m_state.monitorPanel = PanelSettings{};
}

bool COnlineCommands::SendRun() {
    BYTE f[64] = {}, r[CRelayProtocol::kReplyRoom];
    m_protocol.BuildRunFrame(f);
    return Exchange(f, 6, r, false);
}

bool COnlineCommands::SendStop() {
    BYTE f[64] = {}, r[CRelayProtocol::kReplyRoom];
    m_protocol.BuildStopFrame(f);
    return Exchange(f, 5, r, false);
}

// ---- Compare

OnlineEnd COnlineCommands::PrepareCompare(CLadProgram& program, int nStation) {
    BYTE f[64] = {}, sr[CRelayProtocol::kReplyRoom], mr[CRelayProtocol::kReplyRoom], r[CRelayProtocol::kReplyRoom];
    if (!OpenLadderRelay(nStation, sr, mr) || (mr[12] == '1' && !Unlock(program)))
        return OnlineEnd::Ended;
    if (Above(m_state.fFirmwareVersion, 3.0f) && !ReadThreeDigitVersion())
        return OnlineEnd::Ended;
    m_protocol.BuildSrmFrame(f);
    // A failed width read, or one that brought no reply of its own, skips the check: the compare goes on.
    std::memset(r, 0, sizeof r);
    if (m_protocol.SendCommand(f, m_protocol.SrmCommand(), r) == CRelayProtocol::kReplyOk &&
        r[11] != BYTE('0' + (program.m_bWideLines ? 1 : 0))) {
        CString text;
        text.LoadString(kStrEditModeMismatch);
        m_host.ShowSystemMessage(text);
        return OnlineEnd::Ended;
    }
    return OnlineEnd::Armed;
}

// ---- Write

bool COnlineCommands::SendSettings(const CLadProgram& p) {
    BYTE f[64] = {}, r[CRelayProtocol::kReplyRoom];
    const float v = m_state.fFirmwareVersion;
    m_protocol.BuildSystemWriteFrame(f, SettingsLanguage(p.m_nPanelLanguage, v, m_state.strModuleBrand),
                                     p.m_sysSettings[3], p.m_sysSettings[1], p.m_sysSettings[2], p.m_sysSettings[4]);
    if (!Exchange(f, 60, r))
        return false;
    if (Above(v, 2.5f)) {
        m_protocol.BuildSwmFrame(f, p.m_swmSettings[0], p.m_swmSettings[1], p.m_swmSettings[2], p.m_bWideLines,
                                 p.m_swmSettings[4], p.m_swmSettings[5]);
        if (!Exchange(f, m_protocol.SwmCommand(), r))
            return false;
        const int rules[3][5] = {{p.m_dstRule1[0], p.m_dstRule1[1], p.m_dstRule1[2], p.m_dstRule1[3], p.m_dstRule1[4]},
                                 {p.m_dstRule2[0], p.m_dstRule2[1], p.m_dstRule2[2], p.m_dstRule2[3], p.m_dstRule2[4]},
                                 {p.m_dstRuleUser[0], p.m_dstRuleUser[1], p.m_dstRuleUser[2], p.m_dstRuleUser[3],
                                  p.m_dstRuleUser[4]}};
        m_protocol.BuildSwnFrame(f, p.m_nDstMode, rules);
        if (!Exchange(f, 94, r))
            return false;
    }
    if (Above(v, 3.099f)) {
        m_protocol.BuildSettingsWriteFrame(f, 'U', SettingsLanguage2(p.m_nPanelLanguage, v, m_state.strModuleBrand),
                                           p.m_nPanelLanguage2, m_state.nSwuSetting * 16, p.m_nSysSetting8, 0, 0);
        if (!Exchange(f, m_protocol.SettingsWriteCommand(), r))
            return false;
    }
    return true;
}

OnlineEnd COnlineCommands::PrepareWrite(CLadProgram& program, int nStation, BOOL bMonitoring) {
    m_state.bRestartAfterWrite = 0;
    if (bMonitoring) {
        m_host.ShowMessageId(kStrNotWhileOnline);
        return OnlineEnd::Ended;
    }
    const int features = CheckFirmwareFeatures(program, std::atof(m_state.strFirmwareVersion.GetString()));
    if (features & kFeatureWeeklyPulse) {
        m_host.ShowMessageId(kStrNoWeeklyPulse);
        return OnlineEnd::Ended;
    }
    if (features & kFeatureZInputs) {
        m_host.ShowMessageId(kStrNoZInputs);
        return OnlineEnd::Ended;
    }
    if (features & kFeatureGainOffset) {
        m_host.ShowMessageId(kStrNoGainOffset);
        return OnlineEnd::Ended;
    }
    if (!m_host.CheckProgramForWrite())
        return OnlineEnd::Ended;
    const CString modes =
        CheckBlockModes(program, UsageOfProgram(program), m_host.LinkUp(), m_state.fFirmwareVersion,
                        std::atof(m_state.strFirmwareVersion.GetString()));
    if (!modes.IsEmpty()) {
        m_host.ShowViewMessage(modes, TRUE);
        return OnlineEnd::Ended;
    }
    // Relays of firmware 2.5 and below take the older image: its limits are tested at 2.5 too (the relay is
    // written with it), and a program that fails only on lines 200-299 gets the 200-line message.
    if (!Above(m_state.fFirmwareVersion, 2.5f)) {
        const image::BlockUsage usage = UsageOfProgram(program);
        const OldImageLimits limits =
            CheckOldImageLimits(program, [&usage](LadTable t, int n) { return usage.Used(t, n); });
        if (limits.nFormat != 0) {
            m_host.ShowSystemMessage(OldImageLimitsMessage(limits));
            return OnlineEnd::Ended;
        }
        if (!limits.bFits || !FitsIn200Lines(program)) {
            CString text;
            text.LoadString(kStrTooManyLines);
            text.Replace("300", "200");
            const int eol = text.Find("\r\n");
            m_host.ShowViewMessage(eol >= 0 ? text.Mid(eol) : text, FALSE);
            return OnlineEnd::Ended;
        }
    }
    // Neither image of a relay below 3.51 carries lines of six cells.
    if (Below(m_state.fFirmwareVersion, 3.51f) && program.m_bWideLines) {
        m_host.ShowMessageId(kStrEditModeMismatch);
        return OnlineEnd::Ended;
    }
    g_nStationId = nStation;
    BYTE f[64] = {}, mr[CRelayProtocol::kReplyRoom], sr[CRelayProtocol::kReplyRoom], r[CRelayProtocol::kReplyRoom];
    if (!ReadMode(mr))
        return OnlineEnd::Ended;
    TakeModeReply(mr);
    if (m_host.IdentifyRelayModel(m_state.nModelCode, FALSE) != -1) {
        m_host.ShowMessageId(kStrModelMismatch);
        return OnlineEnd::Ended;
    }
    if (mr[7] == '1') {
        if (!m_host.AskQuestion(kStrStopToWrite))
            return OnlineEnd::Ended;
        m_state.bRestartAfterWrite = 1;
        m_host.StopRelay();
    }
    if (Above(m_state.fFirmwareVersion, 3.0f) && !ReadThreeDigitVersion())
        return OnlineEnd::Ended;
    m_protocol.BuildSrFrame(f);
    if (!Exchange(f, 59, sr))
        return OnlineEnd::Ended;
    const bool locked = mr[12] == '1';
    if (sr[8] != '0') {
        if (!m_host.AskQuestion(kStrNotLadderMode))
            return OnlineEnd::Ended;
        if (locked && !PasswordStep(program.m_nPassword))
            return OnlineEnd::Ended;
        if (!SendSettings(program))
            return OnlineEnd::Ended;
    }
    if (locked) {
        m_state.bRelayLocked = 1;
        if (!PasswordStep(program.m_nPassword))
            return OnlineEnd::Ended;
    }
    m_host.SetLinkPoll(FALSE);
    if (program.m_bWideLines && !m_host.AskQuestion(kStrWideLinesQuestion))
        return OnlineEnd::Ended;
    if (!m_state.bRestartAfterWrite && !m_host.AskQuestion(kStrOldDataLost)) {
        m_host.SetLinkPoll(TRUE);
        return OnlineEnd::Ended;
    }
    m_host.WriteConfirmed();
    // Rule 3's start month, third value and end month go out as 1 where they are 0 (and stay 1).
    for (int k : {0, 2, 3})
        if (program.m_dstRuleUser[k] == 0)
            program.m_dstRuleUser[k] = 1;
    // Every settings frame counts only with its own reply: a relay that kept its old language and settings
    // would otherwise be reported written.
    if (!SendSettings(program))
        return OnlineEnd::Ended;
    const double text = std::atof(m_state.strFirmwareVersion.GetString());
    m_state.nXrSetting = program.m_sysSettings[5] + (text > 1.6 ? 2 * program.m_sysSettings[0] : 0);
    // The relay's program is cleared only when the clear's own reply came.
    m_protocol.BuildClearFrame(f);
    if (!Exchange(f, 4, r))
        return OnlineEnd::Ended;
    m_protocol.BuildXwFrame(f, program.m_sysSettings[6], m_state.nXrSetting);
    if (!Exchange(f, 69, r))
        return OnlineEnd::BrokeOff;
    return OnlineEnd::Armed;
}

} // namespace lad::transfer
