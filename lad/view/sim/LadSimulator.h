// The LAD view's simulator part. It owns the run state and the scan engine over the view's program, starts,
// pauses and stops the simulation (commands 32777, 32861, 32863), runs the program check with its messages,
// and takes the view's timers that belong to the simulation: 1 the scan, 2 the timers' time base, 5 the
// counters' gate clock, 14 and 19 the PWM phase clocks, 1000 + k timed stimulus k. It reaches the window only
// through ILadSimHost.
#pragma once

#include "lad/sim/LadScan.h"
#include "lad/sim/ProgramCheck.h"

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"


namespace lad {

// Timer ids of the simulation.
inline constexpr UINT kTimerScan = 1;
inline constexpr UINT kTimerTimeBase = 2;
inline constexpr UINT kTimerGate = 5;
inline constexpr UINT kTimerPwm1 = 14;
inline constexpr UINT kTimerPwm2 = 19;
inline constexpr UINT kTimerStimulusBase = 1000;
inline constexpr int kMaxStimulusTimers = 1000;
inline constexpr UINT kScanPeriodMs = 400;

// Strings of the simulation.
inline constexpr UINT kIdsMessageCaption = 61519;
inline constexpr UINT kIdsRun = 61617;
inline constexpr UINT kIdsStop = 61618;

class ILadSimHost {
public:
    virtual ~ILadSimHost() = default;
    virtual void ArmSimTimer(UINT nId, UINT nMs) {}
    virtual void KillSimTimer(UINT nId) {}
    virtual void RepaintView() {}
    virtual void SetStatusPane(int nPane, const CString& strText) {}
    // The view's message box (caption 61519, information icon).
    virtual void ShowSimMessage(const CString& strText) {}
    // The document's model code and station number.
    virtual int SimModelCode() { return 8; }
    virtual int SimStationId() { return 1; }
    // The relay's clock while the link poll is on: true and the reading, else false.
    virtual bool RelayClock(LadClockReading& clock) { return false; }
    // The panel follows the simulation: its layout again, the RUN flag it shows (the panel part's).
    virtual void SimulationSwitched(bool bOn) {}
    // The tool windows: their visibility recorded and them put away at the stop, brought back at the start.
    virtual void PutAwayToolWindows() {}
    virtual void BringBackToolWindows() {}
    // After each scan: the tool windows that show states refresh (the data link exchanged when bLink).
    virtual void RefreshScanToolWindows(bool bLink) {}
    // A stimulus drove analog input n (1-4) to on or off: the analog tool, when open, follows.
    virtual void StimulusDroveAnalog(int n, int nState) {}
    virtual void FocusMainFrame() {}
};

class CLadSimulator {
public:
    CLadSimulator(CLadProgram& program, ILadSimHost& host);

    // Run before the run screen, simulation, monitoring, transfer, every save and the close question's Yes;
    // FALSE after the message of the first problem was shown.
    BOOL CheckProgram();
    // Command 32777: starts the simulation, or stops it while it runs.
    void OnSimulation();
    // Command 32863: stops a running simulation.
    void OnSimStop();
    // Command 32861: holds a running simulation, or lets it go on.
    void OnSimPause();
    // File New: off, nothing armed, the run state reset, the high-speed inputs' steps and the link states as a
    // new view has them.
    void Reset();

    // The view's timers of the simulation. A tick repaints nothing itself: the host compares what the view
    // shows before and after it and draws what changed.
    bool OwnsTimer(UINT nId) const;
    void OnTimer(UINT nId);

    int m_bSimulation = 0;
    int m_bSimPaused = 0;
    int m_bCounterClock = 0; // kept by File New
    CLadRunState m_state;
    CLadScan m_scan;
    LadUsage m_usage;
    LadBlockUsed m_blockUsed;

private:
    void Start();
    void Stop();
    void ScanTick();
    void ApplyTimerRequests();
    void StimulusExpired(UINT nId);
    CString Text(UINT nId) const;

    CLadProgram& m_program;
    ILadSimHost& m_host;
    LadClockReading m_relayClock;
    std::vector<int> m_fired;
};

} // namespace lad
