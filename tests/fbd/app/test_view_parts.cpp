// The view's parts without a window: the relay session as the link's owner, the simulator's stop and pause,
// the timers each part claims, and the sheet editor reading the run modes the parts own. A recording host
// stands in for the view.
#include "fbd/app/shell/ShellIds.h"
#include "fbd/app/shell/ViewParts.h"
#include "fbd/blocks/Blocks.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

using namespace fbd;

namespace {

// Records what the parts ask of the window.
class RecordingPartHost : public ISimulatorHost, public IRelayHost, public IPanelHost, public ISheetHost {
public:
    std::map<UINT, UINT> timers; // running timers by id, with their period
    std::vector<UINT> killed;
    int repaints = 0;
    int progressHidden = 0;
    int station = 13;
    std::vector<CString> messages;
    BOOL answer = TRUE;
    std::vector<UINT> posted;
    std::map<int, CString> panes;
    int found = 7;

    void SetPartTimer(UINT nId, UINT nElapse) override { timers[nId] = nElapse; }
    void KillPartTimer(UINT nId) override {
        timers.erase(nId);
        killed.push_back(nId);
    }
    void RepaintView() override { ++repaints; }
    void HideProgressWindow() override { ++progressHidden; }
    int DocStationId() override { return station; }
    void SetDocStation(int nStation) override { station = nStation; }
    void ShowMessageDialog(const CString& strText) override { messages.push_back(strText); }
    BOOL AskQuestion(const CString& strText) override {
        messages.push_back(strText);
        return answer;
    }
    BOOL RunStationSearch(int nFrom, int nTo, BOOL bQuiet, int& nFound) override {
        nFound = found;
        return nFrom <= found && found <= nTo;
    }
    void PostToMainFrame(UINT message, WPARAM wParam, LPARAM lParam) override { posted.push_back(message); }
    void SetFrameStatusPane(int nPane, const CString& strText) override { panes[nPane] = strText; }
};

// A program with an input and two data link blocks (modes 0 and 1), every block showing a live value.
void FillProgram(CFbdProgram& p) {
    const int types[] = {2, 13, 13};
    for (int i = 0; i < 3; ++i) {
        CItemBase* b = CreateBlock(types[i]);
        ASSERT_NE(b, nullptr);
        b->m_strSymbol.Format("B%.3d", i + 1);
        b->m_nValue = 1;
        b->m_nPrevValue = 1;
        b->m_bSimulating = 1;
        b->m_bMonitoring = 1;
        if (auto* link = dynamic_cast<CLink*>(b))
            link->m_nParam[0] = i == 1 ? 0 : 1;
        p.m_blockList.Add(b);
    }
    p.m_bPanelLive = 1;
}

} // namespace

TEST(ViewParts, RelaySessionOwnsTheLinkWithoutAWindow) {
    CFbdProgram program;
    FillProgram(program);
    RecordingPartHost host;
    CRelaySession session(program, host);
    ILinkOwner& owner = session;

    owner.SetLinked(TRUE);
    EXPECT_TRUE(owner.IsLinked());
    EXPECT_EQ(session.m_bLinked, 1);
    session.m_bUploading = session.m_bDownloading = 1;
    owner.StopUpload();
    owner.StopDownload();
    EXPECT_FALSE(owner.IsUploading());
    EXPECT_FALSE(owner.IsDownloading());
    EXPECT_EQ(host.killed, (std::vector<UINT>{kTimerUpload, kTimerDownload}));
    owner.StartLinkPoll();
    EXPECT_EQ(host.timers[kTimerLinkPoll], 400u);
    owner.KillLinkPoll();
    EXPECT_EQ(host.timers.count(kTimerLinkPoll), 0u);

    owner.ShowMessage("Relay stopped");
    host.answer = FALSE;
    EXPECT_FALSE(owner.AskYesNo("Go on?"));
    EXPECT_EQ(host.messages, (std::vector<CString>{"Relay stopped", "Go on?"}));
    int nFound = -1;
    EXPECT_TRUE(owner.SearchStation(0, 99, TRUE, nFound));
    EXPECT_EQ(nFound, 7);
    owner.PostToMainWindow(CRelayProtocol::kMsgShowText, 0, 0);
    EXPECT_EQ(host.posted, (std::vector<UINT>{CRelayProtocol::kMsgShowText}));
    owner.SetStatusPane(3, " ONLINE");
    EXPECT_EQ(host.panes[3], " ONLINE");
    owner.SetDocStationId(21);
    EXPECT_EQ(owner.GetDocStationId(), 21);
    owner.HideProgress();
    owner.Repaint();
    EXPECT_EQ(host.progressHidden, 1);
    EXPECT_EQ(host.repaints, 1);

    // The data link block in mode 0 takes the document's station (21 % 8 = 5); the one in mode 1 keeps its
    // own.
    auto* mode0 = dynamic_cast<CLink*>(program.m_blockList.m_blocks[1]);
    auto* mode1 = dynamic_cast<CLink*>(program.m_blockList.m_blocks[2]);
    const int keep5 = mode1->m_nParam[5], keep3 = mode1->m_nParam[3];
    owner.SyncLinkBlockStations();
    EXPECT_EQ(mode0->m_nParam[5], 5);
    EXPECT_EQ(mode0->m_nParam[3], 41);
    EXPECT_EQ(mode1->m_nParam[5], keep5);
    EXPECT_EQ(mode1->m_nParam[3], keep3);

    // The end of monitoring: its redraw timers stop, the blocks lose their live values, pane 2 is set.
    session.m_bMonitoring = 1;
    host.killed.clear();
    session.StopMonitor();
    EXPECT_FALSE(owner.IsMonitoring());
    EXPECT_EQ(host.killed, (std::vector<UINT>{kTimerMonitorRedraw, kTimerMonitorRedraw2}));
    for (const CItemBase* b : program.m_blockList.m_blocks) {
        EXPECT_EQ(b->m_bMonitoring, 0);
        EXPECT_EQ(b->m_nValue, 0);
    }
    EXPECT_EQ(host.panes.count(2), 1u);
}

TEST(ViewParts, SimulatorStopsAndPausesWithoutAWindow) {
    CFbdProgram program;
    FillProgram(program);
    RecordingPartHost host;
    CFbdSimulator simulator(program, host);

    simulator.TogglePause(); // not simulating: nothing
    EXPECT_EQ(simulator.m_bRefresh, 0);
    EXPECT_TRUE(host.timers.empty());

    simulator.m_bSimulation = 1;
    simulator.TogglePause();
    EXPECT_EQ(simulator.m_bRefresh, 1);
    EXPECT_EQ(host.killed, (std::vector<UINT>{kTimerSimScan, kTimerSimTimers}));
    simulator.TogglePause();
    EXPECT_EQ(simulator.m_bRefresh, 0);
    EXPECT_EQ(host.timers, (std::map<UINT, UINT>{{kTimerSimScan, 400u}, {kTimerSimTimers, 400u}}));

    for (bool bLinked : {false, true}) {
        host.timers.clear();
        simulator.m_bSimulation = 1;
        simulator.Stop(bLinked);
        EXPECT_EQ(simulator.m_bSimulation, 0);
        EXPECT_EQ(program.m_bPanelLive, 0);
        EXPECT_EQ(host.timers.count(kTimerSimScan) + host.timers.count(kTimerSimTimers) +
                      host.timers.count(kTimerSimCounters),
                  0u);
        EXPECT_EQ(host.timers.count(kTimerLinkPoll), bLinked ? 1u : 0u)
            << "the link poll runs again when linked";
        for (const CItemBase* b : program.m_blockList.m_blocks) {
            EXPECT_EQ(b->m_bSimulating, 0);
            EXPECT_EQ(b->m_nValue, 0);
            EXPECT_EQ(b->m_nPrevValue, 0);
        }
    }
}

// Every timer of the view belongs to one part at most; Zoom Back's (20) is the view's own.
TEST(ViewParts, EachTimerHasOneOwner) {
    const std::set<UINT> sim = {kTimerSimScan, kTimerSimTimers, kTimerSimCounters, 16, 17}; // and the PWM clocks
    const std::set<UINT> link = {kTimerLinkPoll,       kTimerUpload,   kTimerDownload,    kTimerMonitorRedraw,
                                 kTimerMonitorRedraw2, kTimerRunStart, kTimerMonitorStart};
    for (UINT id = 0; id <= 200; ++id) {
        EXPECT_EQ(CFbdSimulator::OwnsTimer(id), sim.count(id) == 1) << id;
        EXPECT_EQ(CRelaySession::OwnsTimer(id), link.count(id) == 1) << id;
    }
    EXPECT_FALSE(CFbdSimulator::OwnsTimer(20));
    EXPECT_FALSE(CRelaySession::OwnsTimer(20));
}

// The editor's rules read the flags the parts own, and the editor's own stop reaches the simulator's flag.
TEST(ViewParts, EditorReadsTheRunModesOfTheParts) {
    CFbdProgram program;
    RecordingPartHost host;
    CFbdSimulator simulator(program, host);
    CRelaySession session(program, host);
    CPanelEmulator panel(program, host);
    CSheetClipboard clip;
    CSheetEditor editor(program, host, clip,
                        RunModeRefs{simulator.m_bSimulation, session.m_bMonitoring, panel.m_bKeyPad,
                                    session.m_bUploading, session.m_bDownloading, session.m_bLinked});
    EXPECT_FALSE(editor.EditingBlocked());
    int* const owners[] = {&simulator.m_bSimulation, &session.m_bMonitoring, &panel.m_bKeyPad};
    for (int* flag : owners) {
        *flag = 1;
        EXPECT_TRUE(editor.EditingBlocked());
        *flag = 0;
    }
    session.m_bLinked = 1;
    EXPECT_EQ(editor.m_bLinked, 1);
    EXPECT_EQ(&editor.m_bUploading, &session.m_bUploading);
    EXPECT_EQ(&editor.m_bDownloading, &session.m_bDownloading);

    // A host without a simulation of its own: the editor's stop drops the simulator's flag.
    simulator.m_bSimulation = 1;
    editor.StopSimulation();
    EXPECT_EQ(simulator.m_bSimulation, 0);

    // An editor given no owners keeps its own flags.
    CSheetEditor alone(program, host, clip);
    alone.m_bSimulation = 1;
    EXPECT_EQ(simulator.m_bSimulation, 0);
    EXPECT_TRUE(alone.EditingBlocked());
}
