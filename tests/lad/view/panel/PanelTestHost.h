// A host for CLadPanel that records what the panel asks of the window: timers, cursors, messages, repaints,
// the run and stop commands; its run state and clock are the test's.
#pragma once

#include "lad/view/panel/LadPanel.h"

#include "platform/ui/Messages.h"

#include <cstring>

#include <map>
#include <vector>

namespace lad::test {

class RecordingPanelHost : public ILadPanelHost {
public:
    void RepaintView() override { ++repaints; }
    void SetPanelTimer(UINT nId, UINT nMs) override { timers[nId] = nMs; }
    void KillPanelTimer(UINT nId) override { timers.erase(nId); }
    void SetPanelCursor(UINT nId) override { cursor = nId; }
    void MovePanelPointer(CPoint pt) override { pointer = pt, ++pointerMoves; }
    int PanelModelCode() override { return modelCode; }
    void SetModifiedFlag() override { ++modified; }
    void TakeUndoSnapshot() override { ++undoSteps; }
    void ShowPanelMessage(UINT nId) override { messages.push_back(nId); }
    void PanelRun() override { ++runs, run.bSimulation = 1; }
    void PanelStop() override { ++stops, run.bSimulation = 0; }
    void PanelLocalTime(std::tm& out) override { out = now; }
    LadRunState& RunState() override { return run; }

    LadRunState run;
    std::tm now = [] {
        std::tm t{};
        t.tm_year = 2026 - 1900, t.tm_mon = 2, t.tm_mday = 4, t.tm_wday = 3, t.tm_hour = 13, t.tm_min = 5;
        return t;
    }();
    int modelCode = 8;
    int repaints = 0, modified = 0, undoSteps = 0, runs = 0, stops = 0;
    UINT cursor = 0;
    CPoint pointer{-1, -1};
    int pointerMoves = 0;
    std::map<UINT, UINT> timers;
    std::vector<UINT> messages;
};

// Select held at the display level, the user's way to the HMI pages set up: the button goes down on Select, its
// timer runs out while it is held, then the button goes up (that release is no Select on the page). True when
// the timer was armed and page 1 is shown.
inline bool ShowHmiPagesBySelectHeld(CLadPanel& panel, RecordingPanelHost& host) {
    const CPoint pt = panel.KeypadPoint(panel::kKeySelect);
    panel.PanelButtonDown(MK_LBUTTON, pt.x, pt.y);
    if (host.timers.count(kTimerSelectHold) != 1)
        return false;
    panel.OnTimer(kTimerSelectHold);
    panel.OnPanelButtonUp(0, pt.x, pt.y);
    return panel.m_bHmiShown == 1 && panel.m_nCurHmiPage == 1;
}

// Entry n (from 1) of a block table whose entries of `stride` bytes follow its count byte.
inline BYTE* Entry(BYTE* table, int stride, int n) {
    return table + 1 + stride * (n - 1);
}

// A program and a panel on a recording host, laid out offline for model code 8.
template <class Host = RecordingPanelHost>
struct PanelFixtureOn {
    PanelFixtureOn() {
        std::memcpy(program.m_header, "QUARNLAD Ver26", 14);
        panel.LayoutPanel(1, 0, 0);
    }
    // Presses key k (0-7) by a click at its keypad point.
    void Press(int k) {
        const CPoint pt = panel.KeypadPoint(k);
        panel.PanelButtonDown(MK_LBUTTON, pt.x, pt.y);
        panel.OnPanelButtonUp(0, pt.x, pt.y);
    }
    // The program run as the view starts it: the simulation's start (the relay's menu takes its RUN form), or the
    // monitor's.
    void StartSimulation() {
        host.run.bSimulation = 1;
        panel.SimulationSwitched(true);
    }
    void StartMonitor() {
        host.run.bMonitor = 1;
        panel.ProgramRunSwitched(true);
    }
    CLadProgram program;
    Host host;
    CLadPanel panel{program, host};
};
using PanelFixture = PanelFixtureOn<>;

} // namespace lad::test
