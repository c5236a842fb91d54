// QuarnLAD's monitor worker. The link poll of the view starts one lad::CMyThread per tick; the thread polls the
// relay once from a plan the window thread made when it started it (firmware, station, whether a failure was
// already reported, the lines on screen, a copy of the program and of the run state), into a result of its
// own (the copy of the run state with the relay's states and values stored), and ends. It never paints and
// never writes the view: the next tick after it ended joins it and applies the result on the window thread;
// Monitor off joins it and drops the result. The poll's exchanges run with a link owner of the poll's own,
// whose failure path only posts WM_USER+1 to the main window; a relay no longer in RUN posts it too.
#pragma once

#include "lad/link/transfer/LadMonitor.h"

#include "common/link/worker/WorkerStarter.h"

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

#include <memory>
#include <vector>

namespace lad {

// What a worker polls from (made on the window thread).
struct MonitorPlan {
    float fFirmwareVersion = 3.0f;
    int nStationId = 1;
    bool bFailureReported = false; // an exchange failed earlier in this period of monitoring: send nothing
    HWND hMainWnd = nullptr;       // where a failed exchange posts WM_USER+1
    transfer::MonitorPollPlan poll; // model code, firmware text, the lines on screen
    // What the poll reads and writes: copies of the view's program and run state (none: a blank program and
    // a state reset for it).
    std::shared_ptr<const CLadProgram> pProgram;
    std::shared_ptr<CLadRunState> pState;
};

// Which reader of the block values the poll took: above 2.5 the newer one, 2.5 and lower the older one.
enum class MonitorReader { None, Newer, Older };

// What a worker read (its own; the window thread takes it over when it joins the worker).
struct MonitorResult {
    bool bPolled = false;  // the poll ran (not skipped for an earlier failure)
    bool bFailed = false;  // an exchange failed
    int nExchanges = 0;    // exchanges made
    MonitorReader reader = MonitorReader::None;
    char chRunState = 0;   // the relay's mode character of the mode reply ('0' stop, '1' run), 0 unknown
    std::vector<std::vector<BYTE>> replies; // the mode reply that began the poll
    std::vector<transfer::BlockReadOutcome> blockReads; // the poll's block reads, in order
    transfer::MonitorPollEnd end = transfer::MonitorPollEnd::Failed;
    // The plan's run state with the poll's states and values stored (taken over only when end is Stored).
    std::shared_ptr<CLadRunState> pState;
    bool operator==(const MonitorResult&) const = default;
};

// One poll as the worker runs it: the relay's mode and element states, the parameters of the blocks on screen,
// then the block values by the firmware's reader.
void RunLadMonitorPoll(const MonitorPlan& plan, MonitorResult& result);

class CMyThread;

// The shared starter with lad::CMyThread as its worker: at most one at a time, kept until it is joined.
class CMonitorWorkerStarter : public CWorkerStarter {
public:
    // A finished worker is joined and its result handed back; FALSE when none had finished (none, or still
    // running).
    BOOL TakeFinished(MonitorResult& result);
    // Starts a worker on the plan; FALSE while one is held or when no thread could start.
    BOOL Start(const MonitorPlan& plan);
    CMyThread* GetThread() const;
};

} // namespace lad
