// The relay session's online monitor: Monitor on and off, the link poll that starts the monitor worker and
// takes over what its last poll read, Run's start of the relay program, Stop, Quit and forcing. Everything
// here runs on the window thread; the worker (CMyThread) runs one CMonitorPoll, which reads into its own
// result, so no field of the program is written while the window paints it.
#include "fbd/app/shell/ShellIds.h"
#include "fbd/app/shell/ViewParts.h"

#include "fbd/blocks/Blocks.h"
#include "fbd/link/transfer/ModelIdent.h"
#include "fbd/link/transfer/WriteChecks.h"

#include "common/HexDigits.h"
#include "common/app/StatusPane.h"

#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace fbd {

namespace {

// The last character of a symbol as a digit (AQ03 gives 3); -1 when it is none.
int LastDigitOf(const CString& strSymbol) {
    const int n = strSymbol.GetLength();
    return n > 0 && strSymbol[n - 1] >= '0' && strSymbol[n - 1] <= '9' ? strSymbol[n - 1] - '0' : -1;
}

const char* const kLadderModeText = "Ladder mode !!!\nCan not read program from module.";
const char* const kReadQuestion = "Do you want to read program from Module ?";
const char* const kPasswordError = "Password error!!!";

int DecimalValue(BYTE c) {
    return c >= '0' && c <= '9' ? c - '0' : -1;
}

// Two hex digits at pos of a reply of len bytes (the data end before checksum and ETX), or -1.
int Hex2At(const BYTE* r, int len, int pos) {
    if (pos + 2 > len - 3)
        return -1;
    const int a = HexDigitValue((char)r[pos]), b = HexDigitValue((char)r[pos + 1]);
    return a < 0 || b < 0 ? -1 : a * 16 + b;
}

// A byte of the reply's data, or 0 when the reply is too short to hold it.
BYTE ByteAt(const BYTE* r, int len, int pos) {
    return pos < len - 3 ? r[pos] : 0;
}

// What a whole poll read, taken over into a program: the element states, the analog inputs and the blocks'
// states, times, counts and current values. pKept (null for a copy of the program) keeps the stored values
// of the fields written.
void TakeOverMonitorValues(CFbdProgram& prog, const MonitorResult& r, CStoredFieldKeeper* pKept) {
    IoStateTables& io = prog.m_ioState;
    std::copy(r.I.begin(), r.I.end(), io.I);
    std::copy(r.X.begin(), r.X.end(), io.X);
    std::copy(r.Y.begin(), r.Y.end(), io.Y);
    std::copy(r.Q.begin(), r.Q.end(), io.Q);
    std::copy(r.M.begin(), r.M.end(), io.M);
    std::copy(r.N.begin(), r.N.end(), io.N);
    std::copy(r.Z.begin(), r.Z.end(), io.Z);
    if (r.bHasAnalog)
        for (int k = 0; k < 8; ++k)
            prog.m_analogValues[k + 1] = r.analog[(size_t)k];
    for (int k = 0; k < 4; ++k) {
        if (r.bHasAt)
            prog.m_nTempValues[k + 1] = r.at[(size_t)k];
        if (r.bHasAq)
            prog.m_nAnalogOutValues[k + 1] = r.aq[(size_t)k];
    }
    for (CItemBase* p : prog.m_blockList.m_blocks) {
        if (!p)
            continue;
        auto it = r.blocks.find(p->m_strSymbol.GetString());
        if (it == r.blocks.end())
            continue;
        const MonitorBlockLive& live = it->second;
        if (pKept)
            pKept->BeforeRunWrites(p);
        p->m_bMonitoring = 1;
        if (live.bHasValue) {
            p->m_nPrevValue = p->m_nValue;
            p->m_nValue = live.nValue;
        }
        if (auto* t = dynamic_cast<CTimer*>(p)) {
            if (live.bHasTime)
                t->m_fCurValue1 = live.fTime1;
            if (live.bHasTime2)
                t->m_fCurValue2 = live.fTime2;
        } else if (auto* at = dynamic_cast<CAT*>(p)) {
            // The relay's temperature is the AT block's value while monitoring: a parameter linked to the
            // block takes it (the input keeper puts the project's value back at the end).
            if (const int d = LastDigitOf(p->m_strSymbol); r.bHasAt && d >= 1 && d <= 4)
                at->m_nParam = r.at[(size_t)d - 1];
        } else if (auto* aq = dynamic_cast<CAQ*>(p)) {
            // The relay's output value is the AQ block's current value, which the block shows.
            if (const int d = LastDigitOf(p->m_strSymbol); r.bHasAq && d >= 1 && d <= 4)
                aq->m_nCurValue = r.aq[(size_t)d - 1];
        } else if (auto* c = dynamic_cast<CCounter*>(p); c && live.bHasCount) {
            c->m_nCurValue = live.nCount;
            c->m_fCurFixedTime = live.fWindow;
        } else if (auto* pwm = dynamic_cast<CPWM*>(p)) {
            pwm->m_nRunStage = live.nPwmStage;
            pwm->m_nLivePeriod = live.nPwmPeriod;
            pwm->m_nLiveWidth = live.nPwmWidth;
        } else if (live.bHasCurValue) {
            if (auto* a = dynamic_cast<CArithBlock*>(p))
                a->m_nCurValue = live.nCurValue;
            else if (auto* pid = dynamic_cast<CPID*>(p))
                pid->m_nCurValue = live.nCurValue;
            else if (auto* ar = dynamic_cast<CAR*>(p))
                ar->m_nCurValue = live.nCurValue;
            else if (auto* dr = dynamic_cast<CDR*>(p))
                dr->m_nCurValue = live.nCurValue;
            else if (auto* mx = dynamic_cast<CMX*>(p))
                mx->m_nCurValue = live.nCurValue;
        }
        if (pKept)
            pKept->AfterRunWrites(p);
    }
}

// The value a parameter pin's source gives by the source lookup of sources: false when the pin has no
// source or its source gives no value; for the older relay (older) a source standing at -1 gives none either.
bool SourceGivesValue(CSimEngine& sources, const CString& sym, int pin, int width, bool older,
                      long long& value) {
    if (older) {
        // The older relay's poll takes a source's value only when it is not -1, the lookup's "no value": a
        // source standing at -1 (-0.01) counts as none.
        const int v = sources.GetSourceValue(sym, pin, width);
        if (v == -1)
            return false;
        value = v;
        return true;
    }
    if (!sources.IsPinLinked(sym, pin))
        return false;
    // "No value" is marked apart from every number a source gives (-1 included).
    const int none = -2147483647 - 1;
    int v = none;
    sources.GetInputSourceValue(sym, pin, width, &v);
    if (v == none)
        return false;
    value = v;
    return true;
}

} // namespace

int CRelaySession::Exchange(const char* pszBody, int nCommand, BYTE* pReply, int* pResult) {
    if (pResult)
        *pResult = kFailed;
    const int length = RequestLength(nCommand);
    const size_t bodyLength = std::strlen(pszBody);
    if (length < 10 || (int)bodyLength + 8 > length)
        return 0;
    BYTE frame[256];
    std::memset(frame, '0', sizeof frame);
    FillHeader(frame);
    std::memcpy(frame + 5, pszBody, bodyLength);
    AppendChecksum(frame, length);
    std::memset(pReply, 0, kReplyRoom);
    const int result = SendCommand(frame, nCommand, pReply, kReplyRoom);
    if (pResult)
        *pResult = result;
    if (result == kFailed)
        return 0;
    return monitorfields::ReplyLength(pReply, kReplyRoom);
}

// ---------------------------------------------------------------------------------------------------------------
// Monitor on and off

bool CRelaySession::MonitorCheckPasses() {
    // A relay below firmware 2.6 monitors only a diagram within its limits. Only switching on is refused:
    // monitoring that runs can always be switched off.
    if (!m_bMonitoring && m_fFirmwareVersion < 2.6f - 1e-4f) {
        // The first block beyond the limits is told in a message box, as the Write tells it.
        const CString reason = transfer::CheckFirmware26Limits(m_prog);
        if (!reason.IsEmpty()) {
            m_host.ShowNotice(reason);
            return false;
        }
    }
    return true;
}

void CRelaySession::SwitchMonitor() {
    if (m_bMonitoring)
        EndMonitoring();
    else
        StartMonitoring();
}

void CRelaySession::StartMonitoring() {
    BYTE sr[kReplyRoom + 16], reply[kReplyRoom + 16];
    g_nStationId = GetDocStationId();
    // The relay must hold an FBD program.
    const int srLen = Exchange("SR", 59, sr);
    if (srLen == 0)
        return;
    if (ByteAt(sr, srLen, 8) != '1') {
        ShowMessage(kLadderModeText);
        return;
    }
    int len = Exchange("MR", 3, reply);
    if (len == 0)
        return;
    m_nLinkedModelCode = Hex2At(reply, len, 10);
    const bool hasPassword = ByteAt(reply, len, 12) == '1';
    KillLinkPoll();
    // The Key Pad's blink rests while the questions are open; it blinks on as before when monitoring does
    // not start. The link poll rests too; when monitoring does not start (a refusal, a cancelled question, a
    // failed exchange that left the link open) it runs again, so the linked relay is not left unread.
    m_host.SetPanelBlink(0);
    struct NotStarted {
        CRelaySession& s;
        ~NotStarted() {
            if (s.m_bMonitoring)
                return;
            s.m_host.SetPanelBlink(400);
            if (s.m_bLinked)
                s.StartLinkPoll();
        }
    } notStarted{*this};

    const bool read = !m_bStoppedForWrite && AskYesNo(kReadQuestion);
    if (read) {
        if (hasPassword) {
            BYTE pa[32];
            BuildPasswordFrame(pa, m_prog.m_nPassword);
            std::memset(reply, 0, sizeof reply);
            if (SendCommand(pa, 7, reply, kReplyRoom) == kFailed)
                return;
            len = monitorfields::ReplyLength(reply, kReplyRoom);
            if (ByteAt(reply, len, 7) == '1') {
                int nPassword = m_prog.m_nPassword;
                if (!m_host.PromptReadPassword(nPassword)) {
                    // Refused: nothing more is sent, the diagram stays, the link poll runs again.
                    ShowMessage(kPasswordError);
                    StartLinkPoll();
                    return;
                }
                m_prog.m_nPassword = nPassword;
            }
        }
        // The Read goes as Online > Read goes: the save question, the relay's model; Cancel at the question
        // (or a refused model) ends the command with the diagram kept and nothing started.
        if (!PrepareRead(sr, m_nLinkedModelCode)) {
            StartLinkPoll();
            return;
        }
        // The Read of the relay's program runs on its own one-shot timer; the relay is started after it.
        ArmRead();
    }
    m_bStoppedForWrite = 0;
    // The relay's display settings: language (hex digit) and the third system setting (decimal digit). The
    // project takes them as the relay shows them; they are the relay's, no edit of the user's, so the project
    // is not marked modified by them (a save keeps them all the same).
    if (const int lang = HexDigitValue((char)ByteAt(sr, srLen, 7)); lang >= 0)
        m_prog.m_nPanelLanguage = lang;
    if (const int setting = DecimalValue(ByteAt(sr, srLen, 9)); setting >= 0)
        m_prog.m_sysSettings[2] = setting;
    if (m_fFirmwareVersion > 3.099f) {
        len = Exchange("SRU", SrUCommand(), reply);
        if (len == 0)
            return;
        if (const int lang = Hex2At(reply, len, 8); lang >= 0)
            m_prog.m_nPanelLanguage = lang;
        if (const int charset = Hex2At(reply, len, 10); charset >= 0)
            m_prog.m_nPanelCharset = charset;
        if (m_bUploading)
            TakeReadSrU(reply);
        m_host.RebuildPanelGlyphs();
    }
    if (m_bUploading) {
        m_host.SetPartTimer(kTimerRunStart, 400);
    } else if (Exchange("RU", 6, reply) == 0) {
        return;
    }
    m_prog.m_bPanelLive = 1;
    m_bMonitoring = 1;
    // What the monitor writes into fields the project stores is put back when it ends.
    m_kept.Begin();
    m_keptInputs.Keep(m_prog);
    for (CItemBase* p : m_prog.m_blockList.m_blocks)
        if (p)
            p->m_bMonitoring = 1;
    for (LinkRecord& l : m_prog.m_linkTable.m_links)
        l.m_bMonitoring = 1;
    m_host.SetPartTimer(kTimerMonitorStart, 1000);
    m_bLinkFailed = 0;
    // File and Options are greyed while monitoring; the I/O status panel comes back when it was open the
    // last time monitoring ended; the Key Pad blinks at the monitor's pace.
    m_host.EnableMonitorMenus(FALSE);
    m_host.ReopenLiveWindows();
    m_host.SetPanelBlink(700);
    SetStatusPane(2, "Run");
    m_host.RepaintView();
}

bool CRelaySession::JoinMonitorWorker() {
    if (!m_monitorWorker.GetThread())
        return false;
    // A join, not a spin on the worker's exit code: the worker ends its one poll, whose exchanges are
    // bounded by their time-outs.
    m_monitorWorker.Stop();
    // A poll whose exchange failed, or that found the relay stopped, leaves the link marked failed: the end
    // of monitoring it asked for sends no "ST".
    if (m_monitorPoll.Result().bLinkFailed)
        m_bLinkFailed = 1;
    return true;
}

void CRelaySession::EndMonitoring() {
    m_host.EnableMonitorMenus(TRUE);
    JoinMonitorWorker();
    m_bMonitoring = 0;
    m_prog.m_bPanelLive = 0;
    m_host.KillPartTimer(kTimerMonitorRedraw);
    m_host.KillPartTimer(kTimerMonitorRedraw2);
    m_host.KillPartTimer(kTimerMonitorStart);
    m_host.KillPartTimer(kTimerRunStart);
    m_host.PutAwayLiveWindows(TRUE);
    ClearLiveValues(false);
    ResumeLinkPoll();
    ShowStopPane();
    // The relay's program stops, unless the link failed or is no longer there.
    if (!m_bLinkFailed && m_bLinked) {
        BYTE reply[kReplyRoom + 16];
        if (Exchange("ST", 5, reply) == 0)
            return;
    }
    m_host.RepaintView();
}

void CRelaySession::QuitMonitor() {
    if (!m_bMonitoring)
        return;
    m_host.EnableMonitorMenus(TRUE);
    m_bMonitoring = 0;
    m_prog.m_bPanelLive = 0;
    m_host.KillPartTimer(kTimerMonitorRedraw);
    m_host.KillPartTimer(kTimerMonitorRedraw2);
    m_host.KillPartTimer(kTimerMonitorStart);
    // Quit waits until the running poll has ended, so its result is never taken over after the values were
    // cleared.
    JoinMonitorWorker();
    m_host.PutAwayLiveWindows(FALSE);
    ClearLiveValues(true);
    ResumeLinkPoll();
}

void CRelaySession::ResumeLinkPoll() {
    // A block's page of the Key Pad is refreshed by the poll at once. A linked relay is polled again in every
    // case: Monitor on stopped the link poll and its one-shot (timer 15) starts it again, so a monitor ended
    // within its first second, which ends that one-shot too, would otherwise leave the relay unread while the
    // status bar still says ONLINE.
    if (m_host.ShowPanelAfterMonitor() || m_bLinked)
        StartLinkPoll();
}

BOOL CRelaySession::StopRelayProgram() {
    BYTE reply[kReplyRoom + 16];
    return Exchange("ST", 5, reply) != 0;
}

void CRelaySession::ClearLiveValues(bool bQuit) {
    m_prog.m_ioState = IoStateTables{};
    for (int n = 0; n <= 4; ++n)
        m_prog.m_nTempValues[n] = 0;
    for (CItemBase* p : m_prog.m_blockList.m_blocks) {
        if (!p)
            continue;
        m_kept.BeforeRunWrites(p);
        p->m_nValue = 0;
        p->m_nPrevValue = 0;
        p->m_bMonitoring = 0;
        if (auto* t = dynamic_cast<CTimer*>(p)) {
            t->m_fCurValue1 = t->m_fCurValue2 = 0;
        } else if (auto* g = dynamic_cast<CAnalogCompare*>(p)) {
            // The working operands the relay's values filled; the constants as set are other fields.
            g->m_fCurValue1 = g->m_fCurValue2 = 0;
        } else if (auto* aq = dynamic_cast<CAQ*>(p)) {
            aq->m_nCurValue = 0;
        } else if (auto* c = dynamic_cast<CCounter*>(p)) {
            c->m_nCurValue = 0;
            c->m_fCurFixedTime = 0;
        } else if (auto* a = dynamic_cast<CArithBlock*>(p)) {
            a->m_nCurValue = 0;
        } else if (auto* pid = dynamic_cast<CPID*>(p)) {
            pid->m_nCurValue = 0;
        } else if (auto* mx = dynamic_cast<CMX*>(p)) {
            mx->m_nCurValue = 0;
        } else if (auto* pwm = dynamic_cast<CPWM*>(p)) {
            pwm->m_nRunStage = 0;
            pwm->m_nLivePeriod = pwm->m_nLiveWidth = 0;
        } else if (!bQuit) {
            // Monitor off clears the ramps and data registers too; Quit leaves their last values shown.
            if (auto* ar = dynamic_cast<CAR*>(p))
                ar->m_nCurValue = 0;
            else if (auto* dr = dynamic_cast<CDR*>(p))
                dr->m_nCurValue = 0;
        }
        m_kept.AfterRunWrites(p);
    }
    for (LinkRecord& l : m_prog.m_linkTable.m_links) {
        l.m_nValue = 0;
        l.m_bMonitoring = 0;
    }
    // The fields the project stores take back their values (Quit too: the relay's last values were shown,
    // not set), and so do the analog table and the input values.
    m_kept.PutBack(m_prog.m_blockList);
    m_keptInputs.PutBack(m_prog);
}

void CRelaySession::ProgramReplaced() {
    if (m_kept.IsWatching())
        m_kept.Begin();
    if (m_keptInputs.IsKeeping())
        m_keptInputs.Keep(m_prog);
}

// ---------------------------------------------------------------------------------------------------------------
// Forcing and the password's relay side

void CRelaySession::ForceElement(const CString& strName, int bOn) {
    if (strName.GetLength() < 3)
        return;
    // Only an element name goes into the frame: letters and hex digits, nothing a frame could misread.
    char body[8] = "CW";
    for (int i = 0; i < 3; ++i) {
        const char c = strName[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return;
        body[2 + i] = c;
    }
    body[5] = bOn ? '1' : '0';
    body[6] = 0;
    // No poll starts during the exchange; a poll already under way is serialised by the link lock.
    KillLinkPoll();
    BYTE reply[kReplyRoom + 16];
    // The poll runs again after the exchange, also after a failed one while the link stays open (the
    // exchange has reported the failure and ended monitoring): the relay's state keeps being read.
    if (Exchange(body, 50, reply) != 0 || m_bLinked)
        StartLinkPoll();
}

// ---------------------------------------------------------------------------------------------------------------
// Timers

void CRelaySession::OnMonitorTimer(UINT nId) {
    switch (nId) {
        case kTimerLinkPoll:
            LinkPollTick();
            break;
        case kTimerRunStart: {
            m_host.KillPartTimer(kTimerRunStart);
            BYTE reply[kReplyRoom + 16];
            Exchange("RU", 6, reply);
            break;
        }
        case kTimerMonitorStart:
            m_host.KillPartTimer(kTimerMonitorStart);
            m_host.SetPartTimer(kTimerLinkPoll, 400);
            m_host.SetPartTimer(kTimerMonitorRedraw, 800);
            m_host.SetPartTimer(kTimerMonitorRedraw2, 4000);
            break;
        case kTimerMonitorRedraw:
        case kTimerMonitorRedraw2:
            m_host.RepaintView();
            break;
        default:
            break;
    }
}

void CRelaySession::LinkPollTick() {
    // The monitor's worker owns the line while it polls: an exchange of this tick would purge and read the
    // replies the worker waits for, so the tick asks the relay nothing of its own until the worker is done.
    if (m_bLinked && !m_bUploading && !m_bDownloading && !m_monitorWorker.IsRunning()) {
        // The relay's clock first (g_relayClock: the clock switches of a simulation run on it while linked);
        // a failed read keeps the clock as it was.
        ReadClock();
        BYTE reply[kReplyRoom + 16];
        int result = kFailed;
        int len = Exchange("MR", 3, reply, &result);
        if (result == kFailed) {
            // The relay no longer answers its mode read: the link closes (the exchange has reported).
            CloseFailedLink();
            return;
        }
        if (len == 0)
            return; // the relay on the line settled the exchange without a mode to read: the next tick asks again
        CString strFirmware;
        float fFirmware = 0.0f;
        const bool bVersion =
            FirmwareFromModeReply(ByteAt(reply, len, 8), ByteAt(reply, len, 9), strFirmware, fFirmware);
        if (bVersion)
            m_strFirmwareText = strFirmware;
        // Only the view of the active child window takes over the relay's version, brand and model.
        if (!m_host.IsActiveLinkView())
            return;
        SetStatusPane(1, m_strFirmwareText);
        if (bVersion) {
            m_fFirmwareVersion = fFirmware;
            m_strModuleBrand = ByteAt(reply, len, 4) == '2' ? "YPT" : "";
        }
        // The model: a code the build's brand table knows, and whose relay can run the diagram, becomes the
        // document's model; any other code leaves the document's model as it is (the Link and the Write let
        // the model bits decide for it).
        const int code = Hex2At(reply, len, 10);
        bool modelFits = false;
        if (code >= 0) {
            m_nLinkedModelCode = code;
            int index = m_nLinkedModelIndex;
            modelFits = transfer::ModelIndexOfCode(m_host.BrandText(), (unsigned)code) >= 0 &&
                        transfer::ModelIndexFromCode(m_host.BrandText(), (unsigned)code,
                                                     (unsigned)m_host.DocModelCode(), index) == transfer::kModelFits;
            if (modelFits)
                m_nLinkedModelIndex = index;
        }
        if (m_fFirmwareVersion > 3.0f) {
            len = Exchange("SRV", SrVCommand(), reply);
            if (len == 0)
                return;
            const int a = HexDigitValue((char)ByteAt(reply, len, 8)), b = DecimalValue(ByteAt(reply, len, 9)),
                      c = DecimalValue(ByteAt(reply, len, 10));
            if (a >= 0 && b >= 0 && c >= 0)
                m_fFirmwareVersion = (float)a + (float)b * 0.1f + (float)c * 0.01f;
        }
        if (modelFits)
            m_host.TakeLinkedModel(m_nLinkedModelIndex);
        SyncLinkBlockStations();
    }
    if (m_bMonitoring && !m_bUploading) {
        // The split items stand for their blocks; then the links show their sources' values (the values the
        // relay reported), none for analog and high-speed inputs and second outputs.
        m_host.UpdateMonitorSplitItems();
        std::map<std::string, const CItemBase*> bySymbol;
        for (const CItemBase* p : m_prog.m_blockList.m_blocks)
            if (p)
                bySymbol[p->m_strSymbol.GetString()] = p;
        for (LinkRecord& l : m_prog.m_linkTable.m_links) {
            auto it = bySymbol.find(l.m_strFrom.GetString());
            l.m_nValue = it == bySymbol.end() || l.ShowsNoValue(m_prog.m_pinTable) ? 0 : it->second->m_nValue;
        }
        // One worker at a time: while the last poll runs this tick ends (after the panel's step); a finished
        // one is joined and what it read taken over before the next starts.
        const bool bWorkerRuns = m_monitorWorker.IsRunning();
        if (!bWorkerRuns && JoinMonitorWorker())
            ApplyMonitorResult(m_monitorPoll.Result());
        // The Key Pad's HMI screens follow the relay's on every tick, with the values last taken over.
        m_host.ShowLinkPollHmiScreen();
        if (bWorkerRuns || !m_bMonitoring || m_bLinkFailed)
            return;
        m_monitorPoll.Prepare(BuildMonitorPlan());
        m_monitorWorker.Tick(m_monitorPoll);
        m_host.UpdateMonitorLinkBlocks();
        // The switch panel, the I/O status panel and the Key Pad's live screen show what was taken over.
        m_host.RefreshMonitorWindows();
    }
    if (m_bMonitoring)
        m_host.RepaintView();
}

MonitorPlan CRelaySession::BuildMonitorPlan() const {
    MonitorPlan plan;
    plan.fFirmware = m_fFirmwareVersion;
    if (m_strFirmwareText.IsEmpty()) {
        char text[16];
        std::snprintf(text, sizeof text, "%.2f", m_fFirmwareVersion);
        plan.strFirmwareText = text;
    } else {
        plan.strFirmwareText = m_strFirmwareText.GetString();
    }
    plan.nStation = g_nStationId;
    // The areas of data links, shift blocks and PWM outputs are read when the model has them; a host without
    // a document lets the program's blocks decide.
    bool bL = false, bShift = false, bPwm = false;
    const bool bModel = m_host.DocModelAreas(bL, bShift, bPwm);
    plan.bHasL = bL, plan.bHasShift = bShift, plan.bHasPwm = bPwm;
    bool bParams = false;
    for (const CItemBase* p : m_prog.m_blockList.m_blocks) {
        if (!p)
            continue;
        MonitorPlanBlock b;
        b.symbol = p->m_strSymbol.GetString();
        b.type = p->m_nType;
        if (const auto* t = dynamic_cast<const CTimer*>(p)) {
            b.mode = t->m_nMode, b.number = t->m_nTimerNo, b.number2 = t->m_nTimerNo2;
            b.timeBase1 = t->m_nTimeBase1, b.timeBase2 = t->m_nTimeBase2;
        } else if (const auto* c = dynamic_cast<const CCounter*>(p)) {
            b.mode = c->m_nMode, b.number = c->m_nCounterNo;
        } else if (const auto* cmp = dynamic_cast<const CAnalogCompare*>(p)) {
            // The mode says which pin is the reference (4 in modes 0-2, else 3).
            b.mode = cmp->m_nMode;
        } else if (const auto* a = dynamic_cast<const CArithBlock*>(p)) {
            b.number = a->m_nBlockNo;
        } else if (const auto* pid = dynamic_cast<const CPID*>(p)) {
            b.number = pid->m_nBlockNo;
        } else if (const auto* ar = dynamic_cast<const CAR*>(p)) {
            b.number = ar->m_nBlockNo;
        } else if (const auto* dr = dynamic_cast<const CDR*>(p)) {
            b.number = dr->m_nDrNo;
        } else if (const auto* mx = dynamic_cast<const CMX*>(p)) {
            b.number = mx->m_nMxNo;
        }
        bParams |= IsTypeIn(p->m_nType, {BlockType::Timer, BlockType::Counter, BlockType::Comparator});
        if (!bModel) {
            plan.bHasL |= p->m_nType == Code(BlockType::DataLink);
            plan.bHasShift |= p->m_nType == Code(BlockType::Shift);
            plan.bHasPwm |= p->m_nType == Code(BlockType::Pwm);
        }
        plan.blocks.push_back(b);
    }
    // The older relay is not asked for the parameters whose pins' sources give a value. Its poll looks at the
    // sources after it read the inputs, times and counts: the worker takes what it read over into a copy of
    // the program made now, and asks the same source lookup as the parameters' takeover does. A pin linked
    // to a block that gives none (a bit block, a timer's or counter's bit), or to a source standing at -1,
    // is read from the relay as an unlinked one is.
    if (bParams && plan.fFirmware <= 2.5f) {
        auto copy = std::make_shared<CFbdProgram>(m_prog);
        plan.markValuedPins = [copy](const MonitorResult& r, std::vector<MonitorPlanBlock>& blocks) {
            TakeOverMonitorValues(*copy, r, nullptr);
            CSimEngine sources(*copy);
            for (MonitorPlanBlock& b : blocks) {
                b.valuedPins = 0;
                if (!IsTypeIn(b.type, {BlockType::Timer, BlockType::Counter, BlockType::Comparator}))
                    continue;
                const CString symbol(b.symbol.c_str());
                for (int pin = 1; pin <= 10; ++pin)
                    if (long long unused = 0; SourceGivesValue(sources, symbol, pin, 6, true, unused))
                        b.valuedPins |= 1u << pin;
            }
        };
    }
    return plan;
}

void CRelaySession::ApplyMonitorResult(const MonitorResult& r) {
    // A poll that ended early (a failed exchange, a relay no longer in RUN) changes nothing: the exchange
    // has posted the stop of monitoring and its message.
    if (!r.bComplete)
        return;
    TakeOverMonitorValues(m_prog, r, &m_kept);
    ApplyMonitorParameters(r);
}

namespace {

float TimeScale(int nBase) {
    return nBase == 0 ? 0.01f : nBase == 1 ? 0.1f : 1.0f;
}

long long Bound(long long v, long long lo, long long hi) {
    return v < lo ? lo : v > hi ? hi : v;
}

} // namespace

bool CRelaySession::PinSourceValue(const CString& sym, int pin, int width, bool older, long long& value) const {
    return SourceGivesValue(m_sourceValues, sym, pin, width, older, value);
}

void CRelaySession::ApplyMonitorParameters(const MonitorResult& r) {
    const bool older = m_fFirmwareVersion <= 2.5f;
    auto source = [&](const CString& sym, int pin, int width, long long& value) {
        return PinSourceValue(sym, pin, width, older, value);
    };
    // Whether a parameter pin has a source linked (a pin the block lacks counts as linked).
    auto linked = [&](const CString& sym, int pin) {
        int unused = 0;
        return m_sourceValues.GetInputSourceValue(sym, pin, 6, &unused);
    };
    // A parameter from its source, else (older relay) from the relay's reply field k.
    auto param = [&](const CString& sym, int pin, int width, const MonitorBlockLive* live, int k,
                     long long& value) {
        if (source(sym, pin, width, value))
            return true;
        if (older && live && (live->nParamMask >> k & 1)) {
            value = live->params[(size_t)k];
            return true;
        }
        return false;
    };
    // The newer relay bounds a parameter to its field's range; the older one takes its sources' values as they
    // are, a negative V or AT value too.
    auto bound = [&](long long v, long long lo, long long hi) { return older ? v : Bound(v, lo, hi); };
    auto setInt = [&](const CString& sym, int pin, long long lo, long long hi, int& field) {
        long long v = 0;
        if (source(sym, pin, 6, v))
            field = (int)Bound(v, lo, hi);
    };
    for (CItemBase* p : m_prog.m_blockList.m_blocks) {
        if (!p)
            continue;
        const CString& sym = p->m_strSymbol;
        auto it = r.blocks.find(sym.GetString());
        const MonitorBlockLive* live = it != r.blocks.end() ? &it->second : nullptr;
        long long v = 0;
        m_kept.BeforeRunWrites(p);
        switch (static_cast<BlockType>(p->m_nType)) {
            case BlockType::Timer: {
                auto* t = static_cast<CTimer*>(p);
                // A timer in mode 7, or in a mode past the timer's modes, shows no preset while monitoring (the
                // relay keeps none for it; Quit gives the stored one back).
                if (t->m_nMode < 0 || t->m_nMode > 6) {
                    t->m_fPreset1 = 0.0f;
                } else if (t->m_nMode <= 5) {
                    const int pin = t->m_nMode == 0 || t->m_nMode == 4 ? 2 : 3;
                    if (param(sym, pin, 4, live, 0, v))
                        t->m_fPreset1 = (float)bound(v, 0, 9999) * TimeScale(t->m_nTimeBase1);
                } else if (t->m_nMode == 6) {
                    // The newer relay's two presets follow their sources only when both pins have one; the
                    // older relay reads a missing one from its block record.
                    if (!older && !(linked(sym, 2) && linked(sym, 3)))
                        break;
                    if (param(sym, 2, 4, live, 0, v))
                        t->m_fPreset1 = (float)bound(v, 0, 9999) * TimeScale(t->m_nTimeBase1);
                    if (param(sym, 3, 4, live, 1, v))
                        t->m_fPreset2 = (float)bound(v, 0, 9999) * TimeScale(t->m_nTimeBase2);
                }
                break;
            }
            case BlockType::Counter: {
                auto* c = static_cast<CCounter*>(p);
                if (c->m_nMode == 7) {
                    // The newer relay's sampling time and levels follow their sources only when all three pins
                    // have one; the older relay reads the missing ones from its block record.
                    if (!older && !(linked(sym, 3) && linked(sym, 4) && linked(sym, 5)))
                        break;
                    if (param(sym, 3, 4, live, 0, v))
                        c->m_fFixedTime = (float)bound(v, 0, 9999) * 0.01f;
                    if (param(sym, 4, 6, live, 1, v))
                        c->m_nUpper = (int)bound(v, 0, 999999);
                    if (param(sym, 5, 6, live, 2, v))
                        c->m_nLower = (int)bound(v, 0, 999999);
                } else if (param(sym, 4, 6, live, 0, v)) {
                    c->m_nPreset = (int)bound(v, 0, 999999);
                }
                break;
            }
            case BlockType::Rtc: {
                // The older relay's clock switch settings, taken whole or not at all, as the record gives them
                // (the pages, the HMI lines and the text show a number out of its range as they show any; Quit
                // gives the stored settings back).
                if (!older || !live || (live->nParamMask & 0x3F) != 0x3F)
                    break;
                auto* c = static_cast<CRTC*>(p);
                const auto& P = live->params;
                if (c->m_nMode == 2) {
                    c->m_strOnYear.Format("%d", (int)P[0]);
                    c->m_strOffYear.Format("%d", (int)P[1]);
                    c->m_nOnMonth = (int)P[2], c->m_nOnDay = (int)P[3];
                    c->m_nOffMonth = (int)P[4], c->m_nOffDay = (int)P[5];
                } else if (c->m_nMode == 3) {
                    c->m_nOnWeekday = (int)P[1], c->m_nOnHour = (int)P[2], c->m_nOnMinute = (int)P[3];
                    c->m_nOffMinute = (int)P[5];
                } else {
                    c->m_nOnWeekday = (int)P[0], c->m_nOffWeekday = (int)P[1];
                    c->m_nOnHour = (int)P[2], c->m_nOnMinute = (int)P[3];
                    c->m_nOffHour = (int)P[4], c->m_nOffMinute = (int)P[5];
                }
                break;
            }
            case BlockType::Comparator: {
                auto* c = static_cast<CAnalogCompare*>(p);
                const bool twoOperands = (c->m_nMode >= 0 && c->m_nMode <= 2) || c->m_nMode == 5;
                // The working operands: the source's value, else the constant as set (which stays). The
                // newer relay bounds them in the modes of two operands; in the others Ax is taken as the
                // source gives it, a negative value too, as the relay compares it. A linked pin whose source
                // gives no value reads -1 there: 0.00 in the modes of two operands, -0.01 in the others.
                if (!older) {
                    auto operand = [&](int pin, float constant, float& field) {
                        if (!m_sourceValues.IsPinLinked(sym, pin)) {
                            if (twoOperands)
                                field = constant;
                            return;
                        }
                        const long long s = m_sourceValues.GetSourceValue(sym, pin, 4);
                        field = (float)(twoOperands ? Bound(s, 0, 9999) : s) * 0.01f;
                    };
                    operand(2, c->m_fPreValue1, c->m_fCurValue1);
                    if (twoOperands)
                        operand(3, c->m_fPreValue2, c->m_fCurValue2);
                } else {
                    // The older relay reports no operand: a linked one takes its source's value, an unlinked
                    // one is left as it was.
                    if (source(sym, 2, 4, v))
                        c->m_fCurValue1 = (float)(twoOperands ? bound(v, 0, 9999) : v) * 0.01f;
                    if (twoOperands && source(sym, 3, 4, v))
                        c->m_fCurValue2 = (float)bound(v, 0, 9999) * 0.01f;
                }
                if (param(sym, c->m_nMode >= 0 && c->m_nMode <= 2 ? 4 : 3, 4, live, 0, v))
                    c->m_fRefValue = c->m_fCurRef = (float)bound(v, 0, 9999) * 0.01f;
                break;
            }
            case BlockType::AnalogOutput:
                // An output fed by a link holds the relay's value as its own while monitoring, whether or not
                // its source gives a value.
                if (!older && linked(sym, 1))
                    static_cast<CAQ*>(p)->m_nParam = static_cast<CAQ*>(p)->m_nCurValue;
                break;
            case BlockType::DataRegister:
                // The value at a linked data input, as the source gives it: -1 from a source without a value.
                if (!older && m_sourceValues.IsPinLinked(sym, 2))
                    static_cast<CDR*>(p)->m_nPreset = m_sourceValues.GetSourceValue(sym, 2, 6);
                break;
            case BlockType::AddSub:
            case BlockType::MulDiv:
                if (!older) {
                    auto* a = static_cast<CArithBlock*>(p);
                    setInt(sym, 2, -32768, 32767, a->m_nPreValue1);
                    setInt(sym, 3, -32768, 32767, a->m_nPreValue2);
                    setInt(sym, 4, -32768, 32767, a->m_nPreValue3);
                }
                break;
            case BlockType::Pid:
                if (!older) {
                    auto* pid = static_cast<CPID*>(p);
                    setInt(sym, 2, -32768, 32767, pid->m_nSV);
                    setInt(sym, 3, -32768, 32767, pid->m_nPV);
                    setInt(sym, 4, 0, 9999, pid->m_nTs);
                    setInt(sym, 5, 0, 9999, pid->m_nKp);
                    setInt(sym, 6, 0, 9999, pid->m_nTi);
                    setInt(sym, 7, 0, 9999, pid->m_nTd);
                }
                break;
            case BlockType::Mx:
                if (!older)
                    for (int k = 0; k < 4; ++k)
                        setInt(sym, 4 + k, -32768, 32767, static_cast<CMX*>(p)->m_nPreset[k]);
                break;
            case BlockType::Ar:
                if (!older) {
                    auto* ar = static_cast<CAR*>(p);
                    for (int k = 0; k < 3; ++k)
                        setInt(sym, 4 + k, -10000, 20000, ar->m_nLevel[k]);
                    setInt(sym, 7, 0, 20000, ar->m_nLevel[3]);
                    setInt(sym, 8, 0, 10000, ar->m_nRate);
                    if (source(sym, 9, 6, v))
                        ar->m_fRatio = (float)Bound(v, 0, 1000) * 0.01f;
                    setInt(sym, 10, -10000, 10000, ar->m_nOffset);
                }
                break;
            case BlockType::Pwm:
                // The older relay reports only its stage: the period and width in effect are the block's own
                // for that stage (a constant, or its source's value), bounded as the PC's run bounds them.
                if (older) {
                    auto* w = static_cast<CPWM*>(p);
                    const int period = m_sourceValues.GetSourceValue(sym, 6, 6);
                    const int width = m_sourceValues.GetSourceValue(sym, 5, 6);
                    w->m_nLivePeriod = (int)Bound(period, 1, w->m_nMode == 1 ? 32767 : 1000);
                    w->m_nLiveWidth = (int)Bound(width, 0, 32767);
                }
                break;
            case BlockType::Mu:
                if (!older) {
                    auto* mu = static_cast<CMU*>(p);
                    mu->m_nLiveWord1 = mu->m_nDataDr != 0 ? m_sourceValues.FindDrValue(mu->m_nDataDr) : mu->m_nDataConst;
                    mu->m_nLiveWord2 = m_sourceValues.FindDrValue(mu->m_nDr2);
                }
                break;
            default:
                break;
        }
        m_kept.AfterRunWrites(p);
    }
}

} // namespace fbd
