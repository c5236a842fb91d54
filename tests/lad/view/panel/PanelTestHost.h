// A host for CLadPanel that records what the panel asks of the window: timers, cursors, messages, repaints,
// the run and stop commands; its run state and clock are the test's.
#pragma once

#include "tests/lad/program/LadderLines.h"

#include "lad/sim/LadScan.h"
#include "lad/view/panel/LadPanel.h"

#include "platform/gdi/Gdi.h"
#include "platform/ui/Messages.h"

#include <cstring>

#include <initializer_list>
#include <map>
#include <memory>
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
    // View > Run Screen: the view turns the panel's run screen on, lays the panel out and builds the display
    // level's page.
    void ShowRunScreen() {
        panel.m_bRunScreen = 1;
        panel.LayoutPanel(1, 0, 0);
        panel.BuildLcdScreen();
    }
    CLadProgram program;
    Host host;
    CLadPanel panel{program, host};
};
using PanelFixture = PanelFixtureOn<>;

// A panel fixture with the simulation's scan behind it, as the view runs it: the run records the panel reads
// (as the last stop or a new project leaves them), the scan started with the simulation, each tick a scan
// followed by the panel's share of it, the stop, and the LCD painted as the view paints it.
template <class Fixture = PanelFixture>
struct ScannedFixture : Fixture {
    ScannedFixture() {
        records->Reset(this->program);
        this->host.run.pRecords = records.get();
    }
    // Contact cells ("I01", "-") and the coil ("P01", given the plain function) of ladder line n.
    void Rung(int n, std::initializer_list<const char*> contacts, const char* coil) {
        PutLadderLine(this->program, n, contacts, coil);
    }
    void Simulate() {
        this->StartSimulation();
        scan.Start();
    }
    void Scan() {
        this->panel.BeforeScan();
        scan.Scan();
        this->panel.AfterScan();
    }
    void StopSimulation() {
        this->host.run.bSimulation = 0;
        this->panel.SimulationSwitched(false);
        records->Reset(this->program);
    }
    void Paint() {
        HDC hdc = ::CreateCompatibleDC(nullptr);
        this->panel.DrawPanelLcd(CDC::FromHandle(hdc));
        ::DeleteDC(hdc);
    }
    std::unique_ptr<CLadRunState> records = std::make_unique<CLadRunState>();
    CLadScan scan{this->program, *records};
};

} // namespace lad::test
