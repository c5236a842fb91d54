// The simulation's commands, the program check's messages and the simulation's timers.
#include "lad/view/sim/LadSimulator.h"

#include "platform/ui/Ui.h"

namespace lad {

CLadSimulator::CLadSimulator(CLadProgram& program, ILadSimHost& host)
    : m_scan(program, m_state), m_program(program), m_host(host) {
    m_state.Reset(m_program);
}

CString CLadSimulator::Text(UINT nId) const {
    CString s;
    s.LoadString(nId);
    return s;
}

BOOL CLadSimulator::CheckProgram() {
    RefreshUsageStrings(m_program, m_usage);
    MarkUsedBlocks(m_program, m_blockUsed);
    const ProgramProblem problem = CheckProgramValue(m_program, m_usage, m_host.SimModelCode());
    if (!problem)
        return TRUE;
    m_host.ShowSimMessage(ProblemText(problem, [this](UINT nId) { return Text(nId); }));
    return FALSE;
}

void CLadSimulator::OnSimulation() {
    if (m_bSimulation)
        Stop();
    else
        Start();
}

void CLadSimulator::OnSimStop() {
    if (m_bSimulation)
        Stop();
}

void CLadSimulator::OnSimPause() {
    if (!m_bSimulation)
        return;
    m_bSimPaused = m_bSimPaused ? 0 : 1;
    if (m_bSimPaused) {
        m_host.KillSimTimer(kTimerScan);
        m_host.KillSimTimer(kTimerTimeBase);
    } else {
        m_host.ArmSimTimer(kTimerScan, kScanPeriodMs);
        m_host.ArmSimTimer(kTimerTimeBase, kScanPeriodMs);
    }
}

void CLadSimulator::Reset() {
    if (m_bSimulation)
        Stop();
    m_bSimulation = 0;
    m_bSimPaused = 0;
    m_state.Reset(m_program);
    // A new project's tools: the high-speed inputs count in steps of 1, the switch panel's link states are
    // off (the run-time reset keeps both from one run to the next).
    m_state.m_hsInputValue[0] = m_state.m_hsInputValue[1] = 1;
    m_state.m_linkBits = CSwitchStateTable();
}

void CLadSimulator::Start() {
    if (!CheckProgram())
        return;
    // Every coil's parameters may chain through analog outputs and registers only so deep.
    const int nCells = m_program.CellsPerLine();
    for (int r = 0; r < m_program.m_nGridLines && r < kMaxGridLines; ++r) {
        const char* coil = m_program.m_cells + m_program.CellOffset(r, nCells - 1);
        if (coil[0] == ' ' || coil[1] == ' ')
            continue;
        const int n = CellNumber(coil[2], coil[3]);
        if (BlockRefChainTooDeep(m_program, (BYTE)coil[0], coil[1], n)) {
            CString text;
            text.Format(Text(kIdsRefChainTooDeep), CoilBlockName((BYTE)coil[0], coil[1]).GetString(), n < 0 ? 0 : n);
            m_host.ShowSimMessage(text);
            return;
        }
    }
    m_bSimulation = 1;
    m_host.SimulationSwitched(true);
    m_scan.Start(m_program.m_sysSettings[3] != 0);
    m_host.SetStatusPane(2, Text(kIdsRun));
    m_host.ArmSimTimer(kTimerScan, kScanPeriodMs);
    m_host.ArmSimTimer(kTimerTimeBase, kScanPeriodMs);
    m_host.BringBackToolWindows();
    m_host.FocusMainFrame();
    m_host.RepaintView();
}

void CLadSimulator::Stop() {
    m_host.PutAwayToolWindows();
    m_bSimulation = 0;
    m_host.SimulationSwitched(false);
    m_bSimPaused = 0;
    m_state.m_bGateTimerOn = 0;
    for (UINT id : {kTimerGate, kTimerPwm1, kTimerPwm2, kTimerScan, kTimerTimeBase})
        m_host.KillSimTimer(id);
    // A stimulus still pending goes on: it sets its input when its delay ends.
    m_state.Reset(m_program, false, m_program.m_sysSettings[3] == 0);
    m_host.SetStatusPane(2, Text(kIdsStop));
    m_host.RepaintView();
}

bool CLadSimulator::OwnsTimer(UINT nId) const {
    return nId == kTimerScan || nId == kTimerTimeBase || nId == kTimerGate || nId == kTimerPwm1 ||
           nId == kTimerPwm2 || (nId >= kTimerStimulusBase && nId < kTimerStimulusBase + kMaxStimulusTimers);
}

void CLadSimulator::OnTimer(UINT nId) {
    switch (nId) {
        case kTimerScan:
            ScanTick();
            return;
        case kTimerTimeBase:
            m_scan.TickTimers();
            break;
        case kTimerGate:
            m_scan.TickGate();
            m_state.m_bGateTimerOn = 1;
            break;
        case kTimerPwm1:
            m_scan.TickPwm(0);
            break;
        case kTimerPwm2:
            m_scan.TickPwm(1);
            break;
        default:
            StimulusExpired(nId);
            return;
    }
}

void CLadSimulator::ScanTick() {
    if (!m_bSimulation)
        return;
    m_scan.m_bCommPoll = m_host.RelayClock(m_relayClock) ? 1 : 0;
    m_scan.m_pRelayClock = &m_relayClock;
    m_scan.m_nStationId = m_host.SimStationId();
    m_scan.RunScan();
    ApplyTimerRequests();
    // The tools show the scan's states (M31 on in the first scan), the stimuli are checked, and only then
    // does the first scan end.
    m_host.RefreshScanToolWindows(m_scan.m_bLinkExchanged != 0);
    m_scan.CheckStimuli(m_program.m_timedStimuli, m_fired);
    for (int k : m_fired) {
        if (k >= kMaxStimulusTimers)
            continue;
        const UINT id = kTimerStimulusBase + (UINT)k;
        const int nDelay = m_program.m_timedStimuli[(size_t)k].m_nDelayMs;
        m_host.ArmSimTimer(id, (UINT)std::max(1, nDelay));
    }
    m_scan.EndFirstScan();
}

void CLadSimulator::ApplyTimerRequests() {
    auto apply = [&](TimerRequest r, UINT id, UINT ms) {
        if (r == TimerRequest::Arm)
            m_host.ArmSimTimer(id, ms);
        else if (r == TimerRequest::Kill)
            m_host.KillSimTimer(id);
    };
    apply(m_scan.m_gateTimer, kTimerGate, 500);
    apply(m_scan.m_pwmTimer[0], kTimerPwm1, kScanPeriodMs);
    apply(m_scan.m_pwmTimer[1], kTimerPwm2, kScanPeriodMs);
}

void CLadSimulator::StimulusExpired(UINT nId) {
    const size_t k = nId - kTimerStimulusBase;
    // A timer whose rule has been deleted since it was armed does nothing and stays armed.
    if (k >= m_program.m_timedStimuli.size())
        return;
    const StimulusRecord& r = m_program.m_timedStimuli[k];
    if (const int n = m_scan.ApplyStimulus(r, m_host.SimModelCode()))
        m_host.StimulusDroveAnalog(n, r.m_nInputLevel == 0 ? 1 : 0);
    m_host.KillSimTimer(nId);
}

} // namespace lad
