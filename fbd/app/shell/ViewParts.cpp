// The view's parts besides the sheet editor: stopping a simulation, the relay session's side of the exchange
// (ILinkOwner) and the end of monitoring.
#include "fbd/app/shell/ViewParts.h"

#include "fbd/app/shell/ShellIds.h"
#include "fbd/blocks/SimpleBlocks.h"

namespace fbd {

// ---------------------------------------------------------------------------------------------------------------
// Simulator

namespace {

// The scan and timer clocks tick every 400 ms, and the two PWM clocks use the same period when
// SyncClocks arms them.
constexpr UINT kSimTick = 400;
// The counter window clock runs at 500 ms. It is armed only while the engine's m_bCounterClock
// asks for it.
constexpr UINT kCounterWindowTick = 500;
constexpr UINT kTimerPwmA = 16;
constexpr UINT kTimerPwmB = 17;
// Timed stimulus k runs on timer kTimerStimulus + k.
constexpr UINT kTimerStimulus = 1000;
// Stimulus timers span ids 1000 to 1999, so only stimulus indices below 1000 get a timer.
// OwnsTimer, Stop, SyncClocks and OnTimer all keep to this bound.
constexpr UINT kMaxStimulusTimers = 1000;

} // namespace

// True for each id the simulator may arm, so the view can hand those ticks to OnTimer.
bool CFbdSimulator::OwnsTimer(UINT nId) {
    return nId == kTimerSimScan || nId == kTimerSimTimers || nId == kTimerSimCounters || nId == kTimerPwmA ||
           nId == kTimerPwmB || (nId >= kTimerStimulus && nId < kTimerStimulus + kMaxStimulusTimers);
}

// A second Start while running returns at once, so m_inputs.Keep is not called again on the run's
// own values.
void CFbdSimulator::Start() {
    if (m_bSimulation)
        return;
    m_bSimulation = 1;
    m_bRefresh = 0;
    m_engine.m_pRelayClock = m_host.LinkedRelayClock();
    // What the run writes into fields the project stores is put back when it ends.
    m_inputs.Keep(m_prog);
    m_engine.KeepStoredValues();
    m_engine.Start();
    // Only the scan and timer clocks start here. The counter, PWM and stimulus timers wait until a
    // scan asks for them through SyncClocks.
    m_host.SetPartTimer(kTimerSimScan, kSimTick);
    m_host.SetPartTimer(kTimerSimTimers, kSimTick);
    m_host.RepaintView();
}

// While m_bRefresh is set the two base timers are killed, and toggling again re-arms them at 400
// ms. Counter, PWM and stimulus timers are left as they are.
void CFbdSimulator::TogglePause() {
    if (!m_bSimulation)
        return;
    m_bRefresh = m_bRefresh ? 0 : 1;
    if (m_bRefresh) {
        m_host.KillPartTimer(kTimerSimScan);
        m_host.KillPartTimer(kTimerSimTimers);
    } else {
        m_host.SetPartTimer(kTimerSimScan, kSimTick);
        m_host.SetPartTimer(kTimerSimTimers, kSimTick);
    }
}

// Kills every timer the simulator could have armed, including ones never set, then clears the
// armed flags so a later run's SyncClocks starts from nothing.
void CFbdSimulator::Stop(bool bRestartLinkPoll) {
    m_host.KillPartTimer(kTimerSimScan);
    m_host.KillPartTimer(kTimerSimTimers);
    m_host.KillPartTimer(kTimerSimCounters);
    m_host.KillPartTimer(kTimerPwmA);
    m_host.KillPartTimer(kTimerPwmB);
    // Stimulus timers are killed only up to the current stimulus count, capped at 1000.
    for (size_t k = 0; k < m_prog.m_stimuli.size() && k < kMaxStimulusTimers; ++k)
        m_host.KillPartTimer(kTimerStimulus + (UINT)k);
    m_bCounterClockArmed = m_bPwmClockAArmed = m_bPwmClockBArmed = 0;
    m_bSimulation = 0;
    m_bRefresh = 0;
    m_engine.Stop();
    // The inputs kept by m_inputs are not restored here; PutBackStoredInputs does that later.
    m_engine.PutBackStoredValues();
    if (bRestartLinkPoll)
        m_host.SetPartTimer(kTimerLinkPoll, 400);
    m_host.RepaintView();
}

void CFbdSimulator::StoredValuesInPlace(bool bInPlace) {
    // Nothing was kept without a run, so there is nothing to swap.
    if (!m_bSimulation)
        return;
    m_inputs.StoredInPlace(bInPlace, m_prog);
    m_engine.StoredValuesInPlace(bInPlace);
}

void CFbdSimulator::SyncClocks() {
    // Arms only when a clock becomes wanted and kills only when it stops being wanted. For
    // example, a counter clock wanted in two scans in a row is set once and keeps its phase.
    auto sync = [&](int bWanted, int& bArmed, UINT nId, UINT nElapse) {
        if (bWanted && !bArmed)
            m_host.SetPartTimer(nId, nElapse);
        else if (!bWanted && bArmed)
            m_host.KillPartTimer(nId);
        bArmed = bWanted ? 1 : 0;
    };
    sync(m_engine.m_bCounterClock, m_bCounterClockArmed, kTimerSimCounters, kCounterWindowTick);
    sync(m_engine.m_bPwmClockA, m_bPwmClockAArmed, kTimerPwmA, kSimTick);
    sync(m_engine.m_bPwmClockB, m_bPwmClockBArmed, kTimerPwmB, kSimTick);
    // Each stimulus fired by the last scan gets a one-shot timer of its delay, and a delay of 0 or
    // less becomes 1 ms. The list is then cleared so each firing arms only once.
    for (int k : m_engine.m_firedStimuli)
        if (k >= 0 && (UINT)k < kMaxStimulusTimers) {
            const int delay = m_prog.m_stimuli[(size_t)k].m_nDelayMs;
            m_host.SetPartTimer(kTimerStimulus + (UINT)k, delay > 0 ? (UINT)delay : 1);
        }
    m_engine.m_firedStimuli.clear();
}

void CFbdSimulator::OnTimer(UINT nId) {
    // A tick that arrives after Stop kills its own timer and is dropped.
    if (!m_bSimulation) {
        m_host.KillPartTimer(nId);
        return;
    }
    if (nId == kTimerSimScan) {
        m_host.ShowScanPanelScreen();
        // The clock switches run on the relay's clock while a relay is linked (as the link poll last read it
        // or the PC last set it).
        m_engine.m_pRelayClock = m_host.LinkedRelayClock();
        // The relay clock is read just before the scan, and SyncClocks runs after it, so the
        // clocks follow the scan just made.
        m_engine.Scan();
        m_host.RefreshScanToolWindows();
        SyncClocks();
    } else if (nId == kTimerSimTimers) {
        m_engine.TimerTick();
    } else if (nId == kTimerSimCounters) {
        m_engine.CounterTick();
    } else if (nId == kTimerPwmA) {
        m_engine.PwmTickA();
    } else if (nId == kTimerPwmB) {
        m_engine.PwmTickB();
    } else if (nId >= kTimerStimulus) {
        // One shot: the stimulus switches its input once.
        m_host.KillPartTimer(nId);
        // The index is the offset from the base: timer 1003 applies stimulus 3. The timer was
        // killed first, which makes it one shot.
        const int k = (int)(nId - kTimerStimulus);
        const int channel = m_engine.ApplyStimulus(k, m_host.DocModelCode());
        // A negative channel means no analog channel was switched. Otherwise the panel is told on
        // (1) when the stimulus's input level is 0, and off otherwise.
        if (channel >= 0)
            m_host.StimulusSwitchedChannel(channel, m_prog.m_stimuli[(size_t)k].m_nInputLevel == 0 ? 1 : 0);
    }
    m_host.RepaintView();
}

// ---------------------------------------------------------------------------------------------------------------
// Relay session

bool CRelaySession::OwnsTimer(UINT nId) {
    return nId == kTimerLinkPoll || nId == kTimerUpload || nId == kTimerDownload ||
           nId == kTimerMonitorRedraw || nId == kTimerMonitorRedraw2 || nId == kTimerRunStart ||
           nId == kTimerMonitorStart;
}

// Zeroing each block is wrapped in BeforeRunWrites/AfterRunWrites so it counts as a monitor write.
// m_kept.PutBack then restores the stored values of the fields the monitor wrote. Null block slots
// are skipped.
void CRelaySession::StopMonitor() {
    m_host.KillPartTimer(kTimerMonitorRedraw);
    m_host.KillPartTimer(kTimerMonitorRedraw2);
    m_bMonitoring = 0;
    for (int i = 0; i < m_prog.m_blockList.Size(); ++i)
        if (CItemBase* p = m_prog.m_blockList.m_blocks[(size_t)i]) {
            m_kept.BeforeRunWrites(p);
            p->m_bMonitoring = 0;
            p->m_nValue = 0;
            m_kept.AfterRunWrites(p);
        }
    m_kept.PutBack(m_prog.m_blockList);
    CString strStop;
    strStop.LoadString(IDS_STOP);
    // Unlike ShowStopPane, the loaded text is shown even when it is empty.
    SetStatusPane(2, strStop);
    m_host.RepaintView();
}

void CRelaySession::StopUpload() {
    // Only the flag and the timer are reset; a transfer's progress window stays as it is.
    m_bUploading = 0;
    m_host.KillPartTimer(kTimerUpload);
}

void CRelaySession::StopDownload() {
    m_bDownloading = 0;
    m_host.KillPartTimer(kTimerDownload);
}

void CRelaySession::KillLinkPoll() {
    m_host.KillPartTimer(kTimerLinkPoll);
}

void CRelaySession::StartLinkPoll() {
    m_host.SetPartTimer(kTimerLinkPoll, 400);
}

void CRelaySession::HideProgress() {
    m_host.HideProgressWindow();
}

void CRelaySession::Repaint() {
    m_host.RepaintView();
}

int CRelaySession::GetDocStationId() {
    return m_host.DocStationId();
}

void CRelaySession::SetDocStationId(int nStation) {
    m_host.SetDocStation(nStation);
}

// Data link blocks in mode 0 address the relay's neighbour by the project's station number.
void CRelaySession::SyncLinkBlockStations() {
    // The station is taken modulo 8. Station 13 gives s = 5, so parameter 5 becomes 5 and
    // parameter 3 becomes 41.
    const int s = GetDocStationId() % 8;
    for (int i = 0; i < m_prog.m_blockList.Size(); ++i) {
        CItemBase* p = m_prog.m_blockList.m_blocks[(size_t)i];
        if (p == nullptr || p->m_nType != Code(BlockType::DataLink))
            continue;
        // Only data link blocks in mode 0 are rewritten; other modes keep their addresses.
        if (CLink* pLink = dynamic_cast<CLink*>(p); pLink && pLink->m_nParam[0] == 0) {
            pLink->m_nParam[5] = s;
            pLink->m_nParam[3] = s * 8 + 1;
        }
    }
}

void CRelaySession::ShowMessage(const CString& strText) {
    m_host.ShowMessageDialog(strText);
}

void CRelaySession::ShowStopPane() {
    CString strStop;
    strStop.LoadString(IDS_STOP);
    // Falls back to "Stop" when the resource string loads empty.
    SetStatusPane(2, strStop.IsEmpty() ? CString("Stop") : strStop);
}

BOOL CRelaySession::AskYesNo(const CString& strText) {
    return m_host.AskQuestion(strText);
}

BOOL CRelaySession::SearchStation(int nFrom, int nTo, BOOL bQuiet, int& nFound) {
    return m_host.RunStationSearch(nFrom, nTo, bQuiet, nFound);
}

void CRelaySession::PostToMainWindow(UINT message, WPARAM wParam, LPARAM lParam) {
    m_host.PostToMainFrame(message, wParam, lParam);
}

void CRelaySession::SetStatusPane(int nPane, const CString& strText) {
    m_host.SetFrameStatusPane(nPane, strText);
}

} // namespace fbd
