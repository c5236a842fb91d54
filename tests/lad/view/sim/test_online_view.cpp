// The online commands on QuarnLAD's real view against the relay emulator over loopback (the pseudo-terminal
// for the link settings dialog, TCP otherwise), under virtual time: Link from Ctrl+L, Write from the toolbar
// with its progress window, Read and Compare from the menu, Monitor from the toolbar with the relay's states on
// the ladder and a click in the input status tool forcing the relay's input, Stop (the stop frame twice), Run
// from Ctrl+R and End online from Ctrl+Q (nothing sent); a frequency counter's page showing the relay's gate;
// System Settings' SWU frame with the build's brand flag.
#include "tests/lad/view/sim/OnlineViewFixture.h"

#include "lad/dialogs/AnalogGainDlg.h"
#include "lad/dialogs/AnalogOutputDlg.h"
#include "lad/dialogs/SystemSettingsDlg.h"
#include "lad/dialogs/blocktable/BlockTableDlg.h"
#include "lad/dialogs/blocktable/OperandNoteDlg.h"
#include "lad/program/CliFile.h"
#include "lad/program/ElementKinds.h"
#include "lad/view/sim/SimTools.h"

#include "common/dialogs/QuestionDlg.h"
#include "common/link/SerialLink.h"
#include "common/link/dialogs/LinkComPortDlg.h"
#include "platform/serial/SerialSettings.h"
#include "platform/testing/Snapshot.h"
#include "platform/ui/MessageQueue.h"
#include "platform/testing/SurfaceCompare.h"
#include "tests/common/link/LinkFixture.h"
#include "tools/relay-emulator/RelayFrame.h"
#include "tools/relay-emulator/RelayServer.h"

#include "common/dialogs/BitMaskDlg.h"
#include "common/dialogs/LanguageDlg.h"
#include "common/dialogs/MessageDlg.h"
#include "common/dialogs/RtcDlg.h"

#include <arpa/inet.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <functional>
#include <thread>
#include <vector>

namespace lad::test {
namespace {

TEST_F(LadOnlineViewTest, LinkWriteReadAndCompareFromKeysToolbarAndMenu) {
    // Ctrl+L: the link settings dialog on the pseudo-terminal (COM3), then the link test and its notice.
    env.Respond().Expect(kLinkComPortTemplate, [&](platform::test::DialogDriver& d) {
        d.SelectComboIndex(linkdlg::kPortCombo, 0);
        EXPECT_EQ(d.Text(linkdlg::kPortCombo), CString("COM3"));
        d.Click(IDOK);
    });
    env.Respond().ExpectMessageBox("", IDOK);
    view->SetFocus();
    platform::test::PressKey('L', platform::test::kCtrl);
    env.Pump();
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    ASSERT_EQ(view->m_session.m_bCommPoll, 1) << "linked " << ::testing::PrintToString(Requests());
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());

    // Write from the toolbar: the old-data question, timer 12, the progress window, the notice.
    relay.ClearLog();
    Answer(true);
    ClickToolbar(ID_ONLINE_WRITE);
    EXPECT_EQ(view->m_session.m_bWriting, 1);
    env.Respond().ExpectMessageBox("", IDOK);
    Advance(400);
    env.Pump();
    EXPECT_EQ(view->m_session.m_bWriting, 0);
    ASSERT_NE(view->m_pProgressDlg, nullptr) << "the progress window was made";
    EXPECT_FALSE(view->m_pProgressDlg->IsWindowVisible()) << "and put away at the end";
    EXPECT_GE(Count("CL"), 1);
    EXPECT_GE(Count("EW"), 1);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());

    // Read from the menu: the relay's program replaces the project's (a line changed here comes back).
    const CLadProgram written = view->m_program;
    Line(0, {"I02", "-", "-"}, "Q02");
    view->GetDocument()->SetModifiedFlag(FALSE);
    Command(ID_ONLINE_READ);
    EXPECT_EQ(view->m_session.m_bReading, 1);
    Advance(200);
    env.Pump();
    EXPECT_EQ(view->m_session.m_bReading, 0);
    const CLadProgram& p = view->m_program;
    EXPECT_EQ(std::string(p.m_cells + p.CellOffset(0, 0), 3), "I01");
    EXPECT_EQ(p.m_cells[p.CellOffset(0, 1)], '-');
    EXPECT_EQ(std::string(p.m_cells + p.CellOffset(0, 3) + 1, 3), "Q01");

    // Compare from the menu: the relay's program read into a copy, the result window: nothing after the
    // Read, exactly the changed contact after an edit.
    relay.ClearLog();
    Command(ID_ONLINE_COMPARE);
    env.Pump();
    ASSERT_NE(view->m_pCompareDlg, nullptr);
    EXPECT_TRUE(view->m_pCompareDlg->IsWindowVisible());
    EXPECT_TRUE(view->m_pCompareDlg->m_diffs.empty());
    // The one row "0" with its answer in the line column, which holds the whole text.
    CListCtrl& list = view->m_pCompareDlg->m_list;
    ASSERT_EQ(list.GetItemCount(), 1);
    EXPECT_EQ(list.GetItemText(0, 1), CString("0"));
    const CString none = list.GetItemText(0, 2);
    EXPECT_EQ(none, CString("Identical"));
    EXPECT_GE(list.GetColumnWidth(2), list.GetStringWidth(none) + 12);
    EXPECT_EQ(list.GetItemText(0, 3), CString());
    EXPECT_GE(Count("SRM"), 1);
    view->m_pCompareDlg->ShowWindow(SW_HIDE);
    Line(0, {"I02"}, "Q01");
    Command(ID_ONLINE_COMPARE);
    env.Pump();
    ASSERT_EQ(view->m_pCompareDlg->m_diffs.size(), 1u);
    EXPECT_EQ(view->m_pCompareDlg->m_diffs[0], (CompareDiff{0, 0, image::kDiffContact}));
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(view->m_session.m_bCommPoll, 1) << "the link stays";
}

// The link test and the Write ask the relay's version ("SR" 'V') and take it as the three hex digits give it,
// v8 + v9 x 0.1 + v10 x 0.01: a relay answering "31A" is 3 + 0.1 + 0.10 = 3.20, not the 3.1 of its mode reply.
TEST_F(LadOnlineViewTest, TheWriteTakesTheRelaysThreeDigitVersion) {
    relay.SetFirmware("3.1A");
    LinkByDialog();
    ASSERT_EQ(view->m_session.m_bCommPoll, 1);
    EXPECT_NEAR(view->m_session.m_fFirmwareVersion, 3.2f, 1e-4) << "the link test's version read";
    EXPECT_NEAR(view->m_session.m_online.fFirmwareVersion, 3.2f, 1e-4);
    relay.ClearLog();
    Write();
    EXPECT_GE(Count("EW"), 1) << "the whole program went";
    EXPECT_NEAR(view->m_session.m_fFirmwareVersion, 3.2f, 1e-4);
}

// The Write's progress window comes up a third across the view's client area and a fifth of its height up
// from its bottom, the client values taken as they are; it keeps its size.
TEST_F(LadOnlineViewTest, TheWritesProgressWindowStandsAThirdAcrossAndAFifthUp) {
    LinkByDialog();
    ASSERT_EQ(view->m_session.m_bCommPoll, 1);
    Write();
    EXPECT_GE(Count("EW"), 1);
    ASSERT_NE(view->m_pProgressDlg, nullptr);
    CRect client, placed;
    view->GetClientRect(&client);
    ASSERT_GT(client.Height(), 0);
    view->m_pProgressDlg->GetWindowRect(&placed);
    EXPECT_EQ(placed.left, client.Width() / 3);
    EXPECT_EQ(placed.top, client.bottom - client.Height() / 5 - client.top);
}

// Display Language with the relay answering its "SR" with an error: the window stays after the error's
// notice; Cancel then leaves the language the program took on OK, and the project is marked for it (closing
// asks to save it).
// Online > Analog Gains on a relay the user linked whose firmware is 1.6: gains typed for inputs 2 and 6 are
// both stored in the project (input 6: 30 x, offset -5), but only input 2 goes to the relay ("AW" "2020+00"),
// inputs 5 to 8 being beyond such a relay; the relay's input 2 holds the new values.
TEST_F(LadOnlineViewTest, AnalogGainsOnARelayOfFirmware16SendTheFirstFourInputsOnly) {
    relay.SetFirmware("1.6");
    LinkByDialog();
    ASSERT_TRUE(env.Respond().VerifyAllAnswered());
    ASSERT_EQ(view->m_session.m_bCommPoll, 1) << ::testing::PrintToString(Requests());
    relay.ClearLog();
    env.Respond().Expect(CAnalogGainDlg::IDD, [](platform::test::DialogDriver& d) {
        d.SetText(CAnalogGainDlg::GainEdit(2), "20");
        d.SetText(CAnalogGainDlg::GainEdit(6), "30");
        d.SetText(CAnalogGainDlg::OffsetEdit(6), "-5");
        d.Ok();
    });
    Command(ID_ONLINE_ANALOG_GAINS);
    ASSERT_TRUE(env.Respond().VerifyAllAnswered());
    const BYTE* in2 = view->m_program.m_tblA + AnalogGainEntry(2);
    const BYTE* in6 = view->m_program.m_tblA + AnalogGainEntry(6);
    EXPECT_EQ(std::vector<int>(in2 + 1, in2 + 5), (std::vector<int>{0x00, 0x20, 0x00, 0x00}));
    EXPECT_EQ(std::vector<int>(in6 + 1, in6 + 5), (std::vector<int>{0x00, 0x30, 0x10, 0x05}));
    EXPECT_EQ(Requests(), (std::vector<std::string>{"AW2020+00"}));
    EXPECT_EQ(relay.With([](relayemu::RelayState& st) { return st.analog[2] == "020+00" ? 1 : 0; }), 1);
    EXPECT_TRUE(ActiveDoc()->IsModified());
}

TEST_F(LadOnlineViewTest, ALanguageTakenBeforeAFailedExchangeMarksTheProject) {
    LinkByDialog();
    ASSERT_EQ(view->m_session.m_bCommPoll, 1);
    view->GetDocument()->SetModifiedFlag(FALSE);
    relayemu::Fault fault;
    fault.kind = relayemu::FaultKind::ErrorCode;
    fault.match = "SR";
    fault.count = -1;
    relay.InjectFault(fault);
    env.Respond().Expect(CLanguageDlg::IDD, [&](platform::test::DialogDriver& d) {
        env.Respond().Expect(158, [](platform::test::DialogDriver& m) { m.End(IDOK); }); // the relay's error
        d.Click(CLanguageDlg::kFirstRadio + 2);
        d.Ok();
        EXPECT_TRUE(::IsWindow(d.Window())) << "the window stays after the failed exchange";
        d.Cancel();
    });
    Command(ID_ONLINE_LANGUAGE);
    env.Pump();
    relay.ClearFaults();
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(view->m_program.m_nPanelLanguage, 3);
    EXPECT_TRUE(view->GetDocument()->IsModified());
}

// Monitoring a relay whose DR CB (203) holds 1234 with a DR CB coil on screen: the value is the run's, as a
// simulation's is: the panels read it while monitoring; after End online the project's value, 0, stands again,
// so Save and Write carry what they did before the monitor.
TEST_F(LadOnlineViewTest, AMonitoredStoredRegisterIsTheRuns) {
    Line(0, {"I01", "-", "-"}, "Q01");
    Line(1, {"-", "-", "-"}, "DRCB");
    Linked();
    ScriptRunningRelay();
    // The coil's own register: a sign and five digits from byte 13.
    relay.SetMonitorReply("HRDRCB01", "000000+01234");
    MonitorTheRunningRelay();
    EXPECT_EQ(view->LiveValue(kKindDR, 0xCB - 1), 1234);
    Command(ID_ONLINE_QUIT);
    env.Pump();
    ASSERT_EQ(view->m_session.m_bMonitor, 0);
    EXPECT_EQ(view->LiveValue(kKindDR, 0xCB - 1), 0) << "the project's again after the monitor's end";
    EXPECT_EQ(view->m_program.StoredRegister(203), 0);
}

// Monitor switched on while the run screen is shown: the input status tool (shown in a new view) comes up on
// the relay picture too, and View > Ladder keeps it.
TEST_F(LadOnlineViewTest, MonitorFromTheRunScreenBringsUpTheInputStatusTool) {
    Linked();
    ScriptRunningRelay();
    ASSERT_FALSE(view->m_inputStatusDlg.GetSafeHwnd());
    Command(ID_VIEW_RUN_SCREEN);
    ASSERT_EQ(view->m_panel.m_bRunScreen, 1);
    MonitorTheRunningRelay();
    auto visible = [&] {
        return view->m_inputStatusDlg.GetSafeHwnd() && (view->m_inputStatusDlg.GetStyle() & WS_VISIBLE);
    };
    EXPECT_TRUE(visible()) << "on the run screen";
    Command(ID_VIEW_LADDER);
    ASSERT_EQ(view->m_panel.m_bRunScreen, 0);
    EXPECT_TRUE(visible()) << "on the ladder";
    Command(ID_ONLINE_MONITOR);
    ASSERT_EQ(view->m_session.m_bMonitor, 0);
    EXPECT_FALSE(view->m_inputStatusDlg.GetSafeHwnd()) << "put away with the monitor";
}

// A simulation leaves what Save and Write produce as they were: data register coils DR C9 (201) and DR D0
// (208, AQ01's mode, "Current 0-20mA" in Edit > Analog Outputs) show the run's values while it runs, and
// after it stopped the saved file's bytes and the Write's frames to the relay emulator are those of before.
TEST_F(LadOnlineViewTest, ASimulationLeavesWhatSaveAndWriteProduce) {
    Line(1, {"-", "-", "-"}, "DRC9");
    Line(2, {"-", "-", "-"}, "DRD0");
    env.Respond().Expect(CAnalogOutputDlg::IDD, [](platform::test::DialogDriver& d) {
        d.SelectComboIndex(CAnalogOutputDlg::kModeCombos[0], 1); // Current 0-20mA
        d.Ok();
    });
    Command(ID_EDIT_ANALOG_OUTPUTS);
    ASSERT_TRUE(env.Respond().VerifyAllAnswered());
    // DR C9 keeps 7 in the project (as a file or a Read leaves it); both coils' sources are the constant 0.
    view->m_program.SetStoredRegister(201, 7);
    ASSERT_EQ(view->m_program.StoredRegister(208), 1);
    const std::string path = env.Folder() + "/registers.cli";
    env.Respond().ExpectFileDialog(CString(path.c_str()));
    Command(ID_FILE_SAVE);
    ASSERT_TRUE(env.Respond().VerifyAllAnswered());
    const std::string saved = FileBytes(path);
    ASSERT_FALSE(saved.empty());
    Linked();
    relay.ClearLog();
    Write();
    const std::vector<std::string> written = SentFrames();
    ASSERT_FALSE(written.empty());

    Command(ID_SIM_SIMULATION);
    ASSERT_EQ(view->m_simulator.m_bSimulation, 1);
    Advance(400);
    env.Pump();
    EXPECT_EQ(view->LiveValue(kKindDR, 0xC9 - 1), 0) << "the run shows its own value";
    EXPECT_EQ(view->LiveValue(kKindDR, 0xD0 - 1), 0);
    Command(ID_SIM_SIMULATION);
    ASSERT_EQ(view->m_simulator.m_bSimulation, 0);
    EXPECT_EQ(view->LiveValue(kKindDR, 0xC9 - 1), 7) << "the project's again";
    EXPECT_EQ(view->m_program.StoredRegister(201), 7);
    EXPECT_EQ(view->m_program.StoredRegister(208), 1);

    Command(ID_FILE_SAVE);
    EXPECT_TRUE(FileBytes(path) == saved) << "the saved file is the same";
    relay.ClearLog();
    Write();
    EXPECT_EQ(SentFrames(), written);
}

// While the relay is monitored the block table only shows, but a comment typed through a page's Comment button
// is stored on OK: only the comment, and the project is marked so that it is saved; Cancel stores nothing.
TEST_F(LadOnlineViewTest, WhileMonitoringTheBlockTableStoresOnlyATypedComment) {
    const std::string path = env.Folder() + "/monitored.cli";
    env.Respond().ExpectFileDialog(CString(path.c_str()));
    Command(ID_FILE_SAVE);
    ASSERT_TRUE(env.Respond().VerifyAllAnswered());
    Linked();
    ScriptRunningRelay();
    MonitorTheRunningRelay();
    ASSERT_FALSE(view->GetDocument()->IsModified());
    const CLadProgram before = view->m_program;
    for (const bool bOk : {false, true}) {
        SCOPED_TRACE(bOk ? "OK" : "Cancel");
        bool bNoteEnabled = false;
        env.Respond().Expect(CBlockTableDlg::IDD, [&](platform::test::DialogDriver& d) {
            bNoteEnabled = d.IsEnabled(CBlockPage::kNoteButton);
            env.Respond().Expect(COperandNoteDlg::IDD, [](platform::test::DialogDriver& n) {
                n.SetText(COperandNoteDlg::kTextEdit, "main pump");
                n.Ok();
            });
            d.Click(CBlockPage::kNoteButton);
            if (bOk)
                d.Ok();
            else
                d.Cancel();
        });
        platform::test::DoubleClick(view->GetSafeHwnd(), CellClient(6, 0)); // Q01
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
        EXPECT_TRUE(bNoteEnabled);
        EXPECT_STREQ(view->m_program.m_notes.GetNote("QQ01"), bOk ? "main pump" : "");
        EXPECT_EQ(view->GetDocument()->IsModified() != FALSE, bOk);
        CLadProgram withoutNote = view->m_program;
        withoutNote.m_notes = before.m_notes;
        EXPECT_TRUE(withoutNote == before) << "nothing but the comment is stored";
        EXPECT_EQ(view->m_session.m_bMonitor, 1);
    }
    // Saved, the comment is in the file.
    Command(ID_FILE_SAVE);
    CLadProgram reopened;
    CliDocFields doc;
    ASSERT_TRUE(OpenCliFile(path.c_str(), reopened, doc).Ok());
    EXPECT_STREQ(reopened.m_notes.GetNote("QQ01"), "main pump");
}

TEST_F(LadOnlineViewTest, MonitorShowsTheRelayAndStopRunEndOnlineControlIt) {
    Linked();
    ScriptRunningRelay();
    relay.ClearLog();
    // Monitor from the toolbar: not reading first, the relay is started, the monitor's timers armed.
    Answer(false);
    ClickToolbar(ID_ONLINE_MONITOR);
    ASSERT_EQ(view->m_session.m_bMonitor, 1) << ::testing::PrintToString(Requests());
    EXPECT_EQ(Count("RU"), 1);
    EXPECT_EQ(view->m_panel.m_bPanelRun, 1);
    EXPECT_EQ(UpdateState(ID_ONLINE_MONITOR).second, 1);
    EXPECT_FALSE(Enabled(ID_ONLINE_WRITE)) << "no transfer while monitoring";
    CString run;
    run.LoadString(61617);
    EXPECT_GE(Pane(2).Find(run), 0);

    // The first poll's states reach the ladder: I01's contact and Q01's coil carry power.
    ASSERT_TRUE(RunUntilPolled(1));
    EXPECT_EQ(S().m_simI[0], 1);
    EXPECT_EQ(S().m_simQ[0], 1);
    EXPECT_EQ(view->m_live.cellState[0][0], 1);
    EXPECT_EQ(view->m_live.cellState[0][3], 1);
    // The operand rows show the relay's states: '*' under I01 and under Q01.
    ASSERT_GE(view->m_live.strLive[0].GetLength(), 4);
    EXPECT_EQ(view->m_live.strLive[0][2], '*');
    EXPECT_EQ(view->m_live.strLive[0][3], ' ');
    EXPECT_EQ(view->m_live.strLive[3][2], '*');
    EXPECT_FLOAT_EQ(S().m_fAnalogIn[0], 2.5f);
    view->Invalidate(TRUE);
    env.Pump();
    platform::test::SaveSnapshot(Frame()->GetSafeHwnd(), QUARN_ARTEFACT_DIR "/lad-monitoring.png");

    // A click on I02 in the input status tool forces it on the relay; the poll under way keeps it.
    if (!view->m_inputStatusDlg.GetSafeHwnd())
        view->OnInputStatusTool();
    ASSERT_NE(view->m_inputStatusDlg.GetSafeHwnd(), nullptr);
    relay.ClearLog();
    view->m_inputStatusDlg.SendMessage(WM_COMMAND, MAKEWPARAM(kStatusIFirst + 1, BN_CLICKED), 0);
    env.Pump();
    EXPECT_EQ(Count("CWI021"), 1) << "the force frame";
    EXPECT_EQ(S().m_simI[1], 1);
    const int applied = view->m_session.m_nResultsApplied;
    ASSERT_TRUE(RunUntilPolled(applied + 1));
    EXPECT_EQ(S().m_simI[1], 1) << "forced after the poll began";

    // Stop from the toolbar: the monitor ends (its stop frame) and Stop sends its own; the run state is
    // cleared, the panel at rest.
    relay.ClearLog();
    ClickToolbar(ID_ONLINE_STOP);
    EXPECT_EQ(view->m_session.m_bMonitor, 0);
    EXPECT_EQ(Count("ST"), 2);
    EXPECT_EQ(S().m_simI[0], 0);
    EXPECT_EQ(view->m_live.cellState[0][0], 0);
    EXPECT_EQ(view->m_panel.m_bPanelRun, 0);
    CString stop;
    stop.LoadString(61618);
    EXPECT_GE(Pane(2).Find(stop), 0);

    // Run (Ctrl+R) with the link: the monitor again, never the simulation.
    relay.SetRunning(true);
    Answer(false);
    view->SetFocus();
    platform::test::PressKey('R', platform::test::kCtrl);
    env.Pump();
    EXPECT_EQ(view->m_session.m_bMonitor, 1);
    EXPECT_EQ(view->m_simulator.m_bSimulation, 0);
    ASSERT_TRUE(RunUntilPolled(view->m_session.m_nResultsApplied + 1));

    // End online (Ctrl+Q): the monitor ends (the poll under way is waited for) and the relay is not stopped;
    // the editor neither monitors nor simulates: "Stop", as the Online menu ticks it.
    relay.ClearLog();
    platform::test::PressKey('Q', platform::test::kCtrl);
    env.Pump();
    EXPECT_EQ(view->m_session.m_bMonitor, 0);
    EXPECT_EQ(Count("ST"), 0);
    EXPECT_TRUE(relay.Running());
    EXPECT_EQ(S().m_simQ[0], 0);
    EXPECT_GE(Pane(2).Find(stop), 0) << Pane(2).GetString();
    EXPECT_EQ(UpdateState(ID_ONLINE_STOP).second, 1);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

TEST_F(LadOnlineViewTest, AFailedRunFrameEndsTheMonitorThatReadFirst) {
    // The run frame on timer 13, which the relay refuses.
    MonitorReadingFirstOnAStoppedRelay();
    if (HasFatalFailure())
        return;
    relay.InjectFault({relayemu::FaultKind::NoReply, -1, "RU", 0});
    // The link is lost: told once at the monitor's end.
    ExpectLinkLostMessage();
    Advance(200);
    env.Pump();
    Advance(200);
    env.Pump();
    EXPECT_EQ(view->m_session.m_bMonitor, 0) << "no poll could ever start";
    EXPECT_EQ(view->m_bRunPending, 0);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(view->m_session.m_bLinkLostMessage, 0);
}

// Stop pressed while a monitor that reads first still waits for its Read: the relay stays stopped. The run frame
// that was to follow the Read is never sent, so the relay does not start after the user stopped it.
TEST_F(LadOnlineViewTest, StopBeforeTheReadOfAMonitorStartLeavesTheRelayStopped) {
    MonitorReadingFirstOnAStoppedRelay();
    if (HasFatalFailure())
        return;
    relay.ClearLog();
    Command(ID_ONLINE_STOP);
    EXPECT_EQ(view->m_session.m_bMonitor, 0);
    EXPECT_EQ(Count("ST"), 2);
    for (int i = 0; i < 10; ++i) {
        Advance(200);
        env.Pump();
    }
    EXPECT_EQ(Count("RU"), 0) << ::testing::PrintToString(Requests());
    EXPECT_FALSE(relay.Running());
    EXPECT_EQ(view->m_session.m_bMonitor, 0);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// Linking to a relay that runs its program hands over to Monitor on, with its offer to read the program first
// (declined here): the relay's states are monitored at once.
TEST_F(LadOnlineViewTest, LinkingToARunningRelayOffersTheReadAndMonitors) {
    ScriptRunningRelay();
    env.Respond().Expect(kLinkComPortTemplate, [&](platform::test::DialogDriver& d) {
        d.SelectComboIndex(linkdlg::kPortCombo, 0);
        d.Click(IDOK);
    });
    env.Respond().ExpectMessageBox("", IDOK);
    Answer(false);
    relay.ClearLog();
    view->SetFocus();
    platform::test::PressKey('L', platform::test::kCtrl);
    env.Pump();
    EXPECT_TRUE(env.Respond().VerifyAllAnswered()) << "the question came";
    ASSERT_EQ(view->m_session.m_bMonitor, 1) << ::testing::PrintToString(Requests());
    EXPECT_EQ(Count("RU"), 1);
    ASSERT_TRUE(RunUntilPolled(1));
    EXPECT_EQ(S().m_simQ[0], 1);
}

// A relay that stops answering while monitored: the poll that fails ends the monitor through the main window,
// which tells the lost link once (string 61586) and sends no stop frame to the silent relay.
TEST_F(LadOnlineViewTest, ALinkLostWhileMonitoringIsToldOnceAtTheEnd) {
    Linked();
    ScriptRunningRelay();
    MonitorTheRunningRelay();
    relay.InjectFault({relayemu::FaultKind::NoReply, -1, "", 0});
    relay.ClearLog();
    ExpectLinkLostMessage();
    RunUntilTheMonitorEnds();
    EXPECT_EQ(view->m_session.m_bMonitor, 0);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(env.Respond().DialogCount(kMessageTemplate), 1);
    EXPECT_EQ(Count("ST"), 0) << "no stop frame after a lost link";
    EXPECT_EQ(view->m_session.m_bLinkLostMessage, 0);
    // Linked again, a later monitor end tells nothing and stops the relay.
    relay.ClearFaults();
    // The relay stopped for the link (the link to a running relay is a monitor), then running again.
    relay.SetRunning(false);
    Linked();
    relay.SetRunning(true);
    Answer(false);
    Command(ID_ONLINE_MONITOR);
    ASSERT_EQ(view->m_session.m_bMonitor, 1) << "linked " << int(view->m_session.m_bCommPoll) << " "
                                             << ::testing::PrintToString(Requests());
    ASSERT_TRUE(RunUntilPolled(view->m_session.m_nResultsApplied + 1));
    relay.ClearLog();
    Command(ID_ONLINE_MONITOR);
    env.Pump();
    EXPECT_EQ(view->m_session.m_bMonitor, 0);
    EXPECT_EQ(Count("ST"), 1);
    EXPECT_EQ(env.Respond().DialogCount(kMessageTemplate), 1);
}

// The relay settings commands on the view against the emulator, each frame compared with one assembled by hand:
// the state query (menu; a digit's text, any other byte the relay's communication error text, greyed without
// the link), the clock (Ctrl+T; the modeless clock window reads the relay's clock and its OK writes it back),
// the display language (menu; the language into the project, "SW" with the relay's other settings, then the
// 'U' settings) and the panel's option bit mask (menu; a cleared box sets its bit in data register 216).
TEST_F(LadOnlineViewTest, ClockLanguageStateAndOptionMaskFromMenuAndKeys) {
    EXPECT_FALSE(Enabled(ID_ONLINE_STATE)) << "no state query without the link";
    EXPECT_TRUE(Enabled(ID_ONLINE_SET_RTC)) << "the clock is always there";
    Linked();
    ASSERT_TRUE(Enabled(ID_ONLINE_STATE));

    // State query: "ER", reply byte 7 '3' shows the text of state 3.
    relay.With([](relayemu::RelayState& s) { s.stateDigits = "30"; });
    relay.ClearLog();
    env.Respond().ExpectMessageBox("error state 3", IDOK);
    Command(ID_ONLINE_STATE);
    env.Pump();
    EXPECT_TRUE(Sent(std::string("\x02?01DER7D\x03"))) << ::testing::PrintToString(relay.Log());
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    relay.With([](relayemu::RelayState& s) { s.stateDigits = "00"; });
    env.Respond().ExpectMessageBox("no error", IDOK);
    Command(ID_ONLINE_STATE);
    env.Pump();
    // A byte that is no state digit has no state text: the relay's communication error text instead.
    relay.With([](relayemu::RelayState& s) { s.stateDigits = "Z0"; });
    CString commError;
    commError.LoadString(61586);
    env.Respond().ExpectMessageBox(commError.GetString(), IDOK);
    Command(ID_ONLINE_STATE);
    env.Pump();
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());

    // Clock (Ctrl+T): the relay's clock read into the window; OK writes the time shown back, with the
    // weekday digit, hour, minute, second, year, month and day.
    relayemu::RelayClock c;
    c.year = 26, c.month = 12, c.day = 14, c.weekday = 1, c.hour = 3, c.minute = 45, c.second = 30;
    relay.SetClockRuns(false);
    relay.SetClock(c);
    relay.ClearLog();
    view->SetFocus();
    platform::test::PressKey('T', platform::test::kCtrl);
    env.Pump();
    ASSERT_NE(view->m_pRtcDlg, nullptr);
    ASSERT_TRUE(view->m_pRtcDlg->IsWindowVisible());
    EXPECT_TRUE(Sent(relayemu::CloseFrame("\x02?01DBRR01"))) << ::testing::PrintToString(relay.Log());
    {
        platform::test::DialogDriver d(view->m_pRtcDlg->GetSafeHwnd(), CRtcDlg::IDD);
        EXPECT_EQ(d.Text(CRtcDlg::kHourEdit), CString("3"));
        d.Ok();
    }
    env.Pump();
    EXPECT_TRUE(Sent(relayemu::CloseFrame("\x02?01DBWR0101034530261214"))) << ::testing::PrintToString(relay.Log());
    EXPECT_FALSE(view->m_pRtcDlg->IsWindowVisible());
    // The command makes the window anew each time.
    const HWND first = view->m_pRtcDlg->GetSafeHwnd();
    Command(ID_ONLINE_SET_RTC);
    env.Pump();
    EXPECT_TRUE(view->m_pRtcDlg->IsWindowVisible());
    EXPECT_NE(view->m_pRtcDlg->GetSafeHwnd(), first);
    view->m_pRtcDlg->DestroyWindow();

    // Display language (menu): the third choice is code 3; "SR", then "SW" with the code's digit, '0' and the
    // relay's four setting digits as it sent them, then (above 3.099) the 'U' settings frame.
    const std::string digits = relay.With([](relayemu::RelayState& s) { return s.systemDigits; });
    ASSERT_EQ(digits.size(), 4u);
    view->GetDocument()->SetModifiedFlag(FALSE);
    relay.ClearLog();
    env.Respond().Expect(CLanguageDlg::IDD, [](platform::test::DialogDriver& d) {
        d.Click(CLanguageDlg::kFirstRadio + 2);
        d.Ok();
    });
    Command(ID_ONLINE_LANGUAGE);
    env.Pump();
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(view->m_program.m_nPanelLanguage, 3);
    EXPECT_TRUE(view->GetDocument()->IsModified());
    EXPECT_TRUE(Sent(relayemu::CloseFrame("\x02?01DSR"))) << ::testing::PrintToString(relay.Log());
    EXPECT_TRUE(Sent(relayemu::CloseFrame("\x02?01DSW30" + digits))) << ::testing::PrintToString(relay.Log());
    EXPECT_TRUE(Sent(relayemu::CloseFrame("\x02?01DSWU030000000000"))) << ::testing::PrintToString(relay.Log());

    // Option bit mask (menu): every box ticked for a clear word; the first box cleared sets bit 1 of the
    // project's register 216 and marks the project.
    ASSERT_EQ(view->m_program.m_drStoredValues[216 - 201], 0);
    view->GetDocument()->SetModifiedFlag(FALSE);
    env.Respond().Expect(280, [](platform::test::DialogDriver& d) {
        EXPECT_EQ(d.Checked(CBitMaskDlg::kBoxIds[0]), 1);
        d.Click(CBitMaskDlg::kBoxIds[0]);
        d.Ok();
    });
    Command(ID_OPTIONS_PANEL_MENU);
    env.Pump();
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(view->m_program.m_drStoredValues[216 - 201], 2);
    EXPECT_TRUE(view->GetDocument()->IsModified());

    // While monitoring the language stays away; the clock and the state query do not.
    view->m_session.m_bMonitor = 1;
    EXPECT_FALSE(Enabled(ID_ONLINE_LANGUAGE));
    EXPECT_TRUE(Enabled(ID_ONLINE_SET_RTC));
    EXPECT_TRUE(Enabled(ID_ONLINE_STATE));
    view->m_session.m_bMonitor = 0;
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

// A frequency counter's page while the relay is monitored: C01 in mode 8 with gate time C typed as 1.5 on its
// page (stored 0x01 0x50), on line 1 of wires. The relay answers C01's poll with 0.42 s passed in the gate and a
// count of 123: the page shows the gate time "01.50" in edit 1045, "00.42" in edit 1035 and "000123" in 1008.
TEST_F(LadOnlineViewTest, FrequencyCounterPageShowsTheRelaysGate) {
    Line(1, {"-", "-", "-"}, "C01");
    env.Respond().Expect(CBlockTableDlg::IDD, [](platform::test::DialogDriver& d) {
        d.SelectComboIndex(1019, 8);
        d.Type(1045, "1.5");
        d.Ok();
    });
    platform::test::DoubleClick(view->GetSafeHwnd(), CellClient(6, 1));
    ASSERT_TRUE(env.Respond().VerifyAllAnswered());
    const BYTE* c01 = view->m_program.m_tblC + 1;
    ASSERT_EQ(c01[1], 0x81);
    ASSERT_EQ(c01[8], 0x01);
    ASSERT_EQ(c01[9], 0x50);
    view->m_editor.RefreshUsageStrings();

    Linked();
    ScriptRunningRelay();
    relay.SetMonitorReply("BRC01", "C01" "0042" "000123");
    MonitorTheRunningRelay();
    ASSERT_TRUE(RunUntilPolled(view->m_session.m_nResultsApplied + 1));
    ASSERT_TRUE(WorkerIdle());
    bool bShown = false;
    env.Respond().Expect(CBlockTableDlg::IDD, [&](platform::test::DialogDriver& d) {
        bShown = true;
        EXPECT_EQ(d.Text(1045), "01.50");
        EXPECT_EQ(d.Text(1035), "00.42");
        EXPECT_EQ(d.Text(1008), "000123");
        d.Cancel();
    });
    platform::test::DoubleClick(view->GetSafeHwnd(), CellClient(6, 1));
    EXPECT_TRUE(bShown);
}

// Online > System Settings on a relay of firmware 3.1 linked from the link dialog: the SWU frame's third field
// is 16 x the view's brand flag, 1 in this build, whose brand text is "DRAVIK". With the first group's third
// choice (setting 8 = 3) and a new project's languages (1 and 0) the frame reads, at station 01 with brand
// letter 'D': STX ? 0 1 D S W U, then 01 00 10 03 00 00, the checksum 2A (the bytes' sum, low byte) and ETX:
// 23 bytes.
TEST_F(LadOnlineViewTest, SystemSettingsSendsTheBrandFlagInTheSwuFrame) {
    ASSERT_EQ(DocModel()->m_nStationId, 1);
    LinkByDialog();
    ASSERT_EQ(view->m_session.m_bCommPoll, 1);
    relay.ClearLog();
    env.Respond().Expect(CSystemSetDlg::IDD, [](platform::test::DialogDriver& d) {
        d.Click(CSystemSetDlg::kGroupFirst);
        d.SelectComboIndex(CSystemSetDlg::kSetting8Choice, 2);
        d.Ok();
    });
    Command(ID_ONLINE_SYSTEM_SETTINGS);
    ASSERT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(view->m_program.m_nSysSetting8, 3);
    const std::string swu = "\x02?01DSWU010010030000" "2A\x03";
    ASSERT_EQ(swu.size(), 23u);
    EXPECT_TRUE(Sent(swu)) << ::testing::PrintToString(relay.Log());
}


// The run screen while monitoring the relay emulator's ladder relay: the front panel's status page shows the
// relay's polled states (I01 and Q01 on, highlighted) and RUN; the picture is kept as an artefact.
TEST_F(LadOnlineViewTest, RunScreenShowsTheMonitoredRelay) {
    Linked();
    ScriptRunningRelay();
    ASSERT_NO_FATAL_FAILURE(MonitorOnTheRunScreen());
    view->m_panel.BuildLcdScreen();
    view->Invalidate(TRUE);
    env.Pump();
    // Highlighted hex labels are the label's glyph - 55.
    auto on = [](char c) { return "{" + std::to_string(panel::GlyphFromChar(c) - 55) + "}"; };
    const auto text = view->m_panel.WindowText();
    EXPECT_EQ(text[0].substr(0, 2 + on('1').size()), "I." + on('1'));
    EXPECT_EQ(text[2].substr(0, 2 + on('1').size()), "Q." + on('1'));
    EXPECT_EQ(text[3].substr(0, 4), "RUN ");
    platform::test::SaveSnapshot(Frame()->GetSafeHwnd(), QUARN_ARTEFACT_DIR "/lad-run-screen-monitoring.png");
}

// A relay whose display language is a code outside the panel's ten (12: the ninth language of the second
// list), monitored from the run screen: the project takes the relay's code and the run screen speaks English.
// Back opens the RUN form of the main menu: LADDER, FUNCTION, PARAMETER, STOP.
TEST_F(LadOnlineViewTest, RunScreenSpeaksEnglishForALanguageCodeOutsideItsTen) {
    Linked();
    ScriptRunningRelay();
    relay.With([](relayemu::RelayState& st) { st.selectorSettings['U'] = "0C0000000000"; });
    ASSERT_NO_FATAL_FAILURE(MonitorOnTheRunScreen());
    EXPECT_EQ(view->m_program.m_nPanelLanguage, 12);
    view->SendMessage(WM_KEYUP, VK_NUMPAD1, 0); // Back
    env.Pump();
    ASSERT_EQ(view->m_panel.m_nPanelLevel, 2);
    ASSERT_EQ(view->m_panel.m_nPanelMenu, 0);
    const auto text = view->m_panel.WindowText();
    EXPECT_EQ(text[0].substr(text[0].size() - 15), "LADDER         ") << "after the menu's cursor";
    EXPECT_EQ(text[1], " FUNCTION       ");
    EXPECT_EQ(text[2], " PARAMETER      ");
    EXPECT_EQ(text[3], " STOP           ");
}

// A relay whose display language reads 0 (its "SR" digit and its 'U' field), read into the project: the run
// screen's language list (main menu line 12) opens on its first line with the pointer there, its cursor on the
// page's cells (cell 0), never on a line before the list.
TEST_F(LadOnlineViewTest, LanguageListForALanguageZeroFromTheRelayPointsAtItsFirstLine) {
    Linked();
    relay.With([](relayemu::RelayState& st) {
        st.language = '0';
        st.selectorSettings['U'] = "000000000000";
    });
    ASSERT_NO_FATAL_FAILURE(Read());
    ASSERT_EQ(view->m_program.m_nPanelLanguage, 0);
    Command(ID_VIEW_RUN_SCREEN);
    view->SendMessage(WM_KEYUP, VK_NUMPAD1, 0); // Back: the main menu
    env.Pump();
    for (int i = 0; i < 12; ++i) {
        view->SendMessage(WM_KEYUP, VK_NUMPAD2, 0); // Down
        env.Pump();
    }
    view->SendMessage(WM_KEYUP, VK_NUMPAD3, 0); // OK
    env.Pump();
    const CLadPanel& panel = view->m_panel;
    ASSERT_EQ(panel.m_nPanelMenu, 13);
    EXPECT_EQ(panel.m_nListTopRow, 0);
    EXPECT_EQ(panel.m_nLcdCursor, 0);
    EXPECT_EQ(panel.m_nLcdCursorGlyph, panel::kGlyphMenuMark);
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

// The run screen chosen while the relay is monitored: the link poll (timer 6) stops and timer 15, which starts
// the monitor's ticks again, runs at a second.
TEST_F(LadOnlineViewTest, RunScreenWhileMonitoringRestartsTheTicksAfterASecond) {
    Linked();
    ScriptRunningRelay();
    Answer(false);
    ClickToolbar(ID_ONLINE_MONITOR);
    ASSERT_EQ(view->m_session.m_bMonitor, 1) << ::testing::PrintToString(Requests());
    ASSERT_TRUE(RunUntilPolled(1));
    const int64_t now = env.Time().NowMillis();
    Command(ID_VIEW_RUN_SCREEN);
    ASSERT_EQ(view->m_panel.m_bRunScreen, 1);
    UINT period = 0;
    int64_t due = 0;
    bool bLinkPoll = false;
    for (const platform::TimerInfo& t : platform::GetTimers(view->GetSafeHwnd())) {
        if (t.id == kTimerMonitorStart)
            period = t.period, due = t.dueMicros / 1000;
        bLinkPoll = bLinkPoll || t.id == kTimerLinkPoll;
    }
    EXPECT_EQ(period, 1000u);
    EXPECT_EQ(due - now, 1000) << "armed by the run screen command";
    EXPECT_FALSE(bLinkPoll);
}

// After Online > Read the main toolbar's Monitor, Run, Read, Write and Simulation buttons are enabled as the
// Online menu offers them. The Read runs on a timer tick, after which the window loop runs no idle update (it
// does so after input only), so the tick is delivered here as the loop delivers it and the buttons are read
// right after it.
TEST_F(LadOnlineViewTest, TheToolbarFollowsTheEndOfARead) {
    Linked();
    CToolBar& bar = Frame()->m_wndToolBar128;
    const UINT commands[] = {ID_ONLINE_MONITOR, ID_ONLINE_RUN, ID_ONLINE_READ, ID_ONLINE_WRITE, ID_SIM_SIMULATION};
    auto buttonEnabled = [&](UINT nId) {
        const int i = bar.CommandToIndex(nId);
        EXPECT_GE(i, 0) << nId;
        return i >= 0 && !(bar.GetButtonStyle(i) & TBBS_DISABLED);
    };
    view->GetDocument()->SetModifiedFlag(FALSE);
    Command(ID_ONLINE_READ);
    ASSERT_EQ(view->m_session.m_bReading, 1);
    for (UINT nId : commands)
        EXPECT_FALSE(buttonEnabled(nId)) << nId << " grey while the Read waits";
    view->SendMessage(WM_TIMER, kTimerRead, 0);
    ASSERT_EQ(view->m_session.m_bReading, 0);
    for (UINT nId : commands) {
        EXPECT_TRUE(Enabled(nId)) << nId << " offered by the menu";
        EXPECT_TRUE(buttonEnabled(nId)) << nId << " enabled on the toolbar";
    }
}

// The period of one of the view's timers, 0 when it is not armed.
UINT TimerPeriod(HWND hWnd, UINT nId) {
    for (const platform::TimerInfo& t : platform::GetTimers(hWnd))
        if (t.id == nId)
            return t.period;
    return 0;
}

// Back on the ladder while monitoring, the link poll runs at 400 ms again: the run screen's second passes and
// timer 15 polls at 100 ms; View > Ladder restarts the poll at 400 ms and the monitor goes on at that pace.
TEST_F(LadOnlineViewTest, LadderViewWhileMonitoringPollsAtFourHundredMilliseconds) {
    Linked();
    ScriptRunningRelay();
    ASSERT_NO_FATAL_FAILURE(MonitorTheRunningRelay());
    const HWND hWnd = view->GetSafeHwnd();
    Command(ID_VIEW_RUN_SCREEN);
    ASSERT_EQ(view->m_panel.m_bRunScreen, 1);
    Advance(1000);
    env.Pump();
    ASSERT_EQ(TimerPeriod(hWnd, kTimerLinkPoll), 100u) << "the run screen's poll";
    Command(ID_VIEW_LADDER);
    ASSERT_EQ(view->m_panel.m_bRunScreen, 0);
    EXPECT_EQ(TimerPeriod(hWnd, kTimerLinkPoll), 400u);
    EXPECT_EQ(view->m_session.m_bMonitor, 1);
    // The monitor goes on at that pace.
    ASSERT_TRUE(RunUntilPolled(2));
    EXPECT_EQ(TimerPeriod(hWnd, kTimerLinkPoll), 400u);
}

// The run screen's blink (timer 10) and Online > Write against the relay emulator: the monitor switched off on
// the run screen leaves the blink at 700 ms; a Write confirmed there stops it and starts it again at 400 ms with
// the pass, a Write declined at the confirmation leaves it as it was, and on the ladder the Write starts none.
TEST_F(LadOnlineViewTest, AWriteFromTheRunScreenRestartsTheBlinkAtFourHundredMilliseconds) {
    Linked();
    const HWND hWnd = view->GetSafeHwnd();
    const struct {
        bool bRunScreen;
        bool bConfirm;
        UINT nBlinkAfter; // 0: no timer 10
    } cases[] = {{true, true, 400}, {true, false, 700}, {false, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "run screen " << c.bRunScreen << ", confirmed " << c.bConfirm);
        if (c.bRunScreen != (view->m_panel.m_bRunScreen != 0))
            Command(c.bRunScreen ? ID_VIEW_RUN_SCREEN : ID_VIEW_LADDER);
        ASSERT_EQ(view->m_panel.m_bRunScreen != 0, c.bRunScreen);
        ScriptRunningRelay();
        MonitorTheRunningRelay();
        Command(ID_ONLINE_MONITOR);
        ASSERT_EQ(view->m_session.m_bMonitor, 0);
        const UINT blinkBefore = c.bRunScreen ? 700u : 0u;
        ASSERT_EQ(TimerPeriod(hWnd, kTimerPanelBlink), blinkBefore) << "after the monitor";
        relay.SetRunning(false);
        // The blink goes on while the confirmation is asked.
        env.Respond().Expect(CQuestionDlg::IDD, [&](platform::test::DialogDriver& d) {
            EXPECT_EQ(TimerPeriod(hWnd, kTimerPanelBlink), blinkBefore) << "under the question";
            d.End(c.bConfirm ? IDOK : IDCANCEL);
        });
        Command(ID_ONLINE_WRITE);
        ASSERT_TRUE(env.Respond().VerifyAllAnswered());
        ASSERT_EQ(view->m_session.m_bWriting, c.bConfirm ? 1 : 0);
        EXPECT_EQ(TimerPeriod(hWnd, kTimerPanelBlink), c.nBlinkAfter);
        if (c.bConfirm) {
            env.Respond().ExpectMessageBox("", IDOK);
            Advance(400);
            env.Pump();
            ASSERT_EQ(view->m_session.m_bWriting, 0);
            ASSERT_TRUE(env.Respond().VerifyAllAnswered());
        }
    }
}

// What a monitor poll repaints: the view is invalidated only when the poll changed what it shows. A running
// relay whose states stay as they were, or whose changes the screen does not show (the relay's blink marker
// M32, which no cell of this ladder reads), leaves the window as it is; a pixel-for-pixel repaint then equals
// what is on the screen. A changed state the ladder shows (I01 off: its contact and Q01's coil) repaints.
class LadMonitorRepaintTest : public LadOnlineViewTest {
protected:
    void SetUp() override {
        LadOnlineViewTest::SetUp();
        if (HasFatalFailure())
            return;
        Linked();
        ScriptRunningRelay();
        Answer(false);
        ClickToolbar(ID_ONLINE_MONITOR);
        ASSERT_EQ(view->m_session.m_bMonitor, 1) << ::testing::PrintToString(Requests());
        ASSERT_TRUE(RunUntilPolled(2));
    }

    // One tick of the link poll once the worker started by the last one has ended: its poll is applied, and
    // nothing is painted yet. False when no poll was applied.
    bool ApplyNextPoll() {
        WaitForTheWorker();
        const int applied = view->m_session.m_nResultsApplied;
        view->SendMessage(WM_TIMER, kTimerLinkPoll, 0);
        return view->m_session.m_nResultsApplied == applied + 1;
    }
    void WaitForTheWorker() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (view->m_session.m_worker.IsRunning() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    bool Invalidated() {
        CRect rc;
        return view->GetUpdateRect(&rc, FALSE) != 0;
    }
    platform::Surface Screen() { return platform::test::Snapshot(view->GetSafeHwnd()); }
};

TEST_F(LadMonitorRepaintTest, OnlyAPollThatChangesWhatTheViewShowsRepaintsIt) {
    struct Case {
        const char* what;
        std::function<void(relayemu::Relay&)> change; // the relay's states from the next poll on
        bool shown;
    };
    const std::vector<Case> cases = {
        {"the same states", [](relayemu::Relay&) {}, false},
        {"the blink marker M32 on, no cell reads it",
         [](relayemu::Relay& r) {
             std::string m(63, '0');
             m[0x31] = '1';
             r.SetMonitorReply("CRMFF", m);
         },
         false},
        {"I01 off", [](relayemu::Relay& r) { r.SetMonitorReply("CRIFF", std::string(12, '0')); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The relay as scripted (I01 and Q01 on) on the screen, nothing pending.
        ScriptRunningRelay();
        ASSERT_TRUE(ApplyNextPoll());
        ASSERT_TRUE(ApplyNextPoll());
        env.Pump();
        ASSERT_FALSE(Invalidated());
        const platform::Surface before = Screen();
        // The change, and two polls: the first may have begun before it.
        c.change(relay);
        ASSERT_TRUE(ApplyNextPoll());
        ASSERT_TRUE(ApplyNextPoll());
        EXPECT_EQ(Invalidated(), c.shown);
        if (c.shown) {
            env.Pump();
            EXPECT_EQ(view->m_live.cellState[0][0], 0);
            const platform::Surface kept = Screen();
            EXPECT_FALSE(platform::CompareSurfaces(kept, before).Matches()) << "the repaint shows the change";
            // What the poll invalidated is all that differs from a repaint of the whole view.
            view->Invalidate(FALSE);
            const platform::SurfaceDifference d = platform::CompareSurfaces(Screen(), kept);
            EXPECT_TRUE(d.Matches()) << d.Describe();
        } else {
            // Nothing shown changed: a full repaint now gives the same pixels as the window kept.
            view->Invalidate(FALSE);
            const platform::SurfaceDifference d = platform::CompareSurfaces(Screen(), before);
            EXPECT_TRUE(d.Matches()) << d.Describe();
        }
    }
}

// A clock switch's panel shows the relay's clock while the link polls it: a poll in a later minute draws the
// panel's row again, though no state of the program changed.
TEST_F(LadMonitorRepaintTest, TheClockPanelFollowsTheRelaysMinute) {
    PinnedClockSwitch(1);
    relay.SetClockRuns(false);
    relay.SetClock(relayemu::RelayClock{26, 1, 5, 1, 20, 0, 10});
    ASSERT_TRUE(ApplyNextPoll());
    ASSERT_TRUE(ApplyNextPoll());
    view->Invalidate(FALSE);
    env.Pump();
    ASSERT_FALSE(Invalidated());
    const platform::Surface before = Screen();
    relay.SetClock(relayemu::RelayClock{26, 1, 5, 1, 20, 0, 50});
    ASSERT_TRUE(ApplyNextPoll());
    ASSERT_TRUE(ApplyNextPoll());
    EXPECT_FALSE(Invalidated()) << "the same minute";
    relay.SetClock(relayemu::RelayClock{26, 1, 5, 1, 20, 1, 0});
    ASSERT_TRUE(ApplyNextPoll());
    ASSERT_TRUE(ApplyNextPoll());
    ASSERT_TRUE(Invalidated());
    CRect update;
    view->GetUpdateRect(&update, FALSE);
    EXPECT_GE(update.top, kGridTop + kRowPixels - 8) << "line 1's row, not line 0's";
    EXPECT_LE(update.bottom, kGridTop + 2 * kRowPixels + 8);
    const platform::Surface kept = Screen();
    EXPECT_FALSE(platform::CompareSurfaces(kept, before).Matches()) << "20:01 is shown";
    view->Invalidate(FALSE);
    const platform::SurfaceDifference d = platform::CompareSurfaces(Screen(), kept);
    EXPECT_TRUE(d.Matches()) << d.Describe();
}

// The older relays' reader timers (100 and 101) read nothing above firmware 2.5: they repaint nothing either.
TEST_F(LadMonitorRepaintTest, TheOlderReadersTimersRepaintNothingAboveFirmware25) {
    env.Pump();
    ASSERT_FALSE(Invalidated());
    WaitForTheWorker();
    relay.ClearLog();
    for (UINT id : {100u, 101u}) {
        view->SendMessage(WM_TIMER, id, 0);
        EXPECT_FALSE(Invalidated()) << "timer " << id;
    }
    EXPECT_TRUE(Requests().empty()) << ::testing::PrintToString(Requests());
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

// The Write blanks, in the project's own page, every zero byte of an HMI page it sends that does not follow a
// byte 0xFF (bytes 1-63; byte 0 is left alone), as it copies the page into its record. Page 2 holds "AB" at
// cells 0-1, 0xFF 0 at cells 20-21 and zeros elsewhere: cells 2-19 and 22-63 become blanks, cell 21 stays 0.
// Page 3 holds nothing and its entry no text flag (b1 blank): it is not sent and stays as it was.
TEST_F(LadOnlineViewTest, TheWriteBlanksTheZerosOfTheHmiPagesItSends) {
    CLadProgram& p = view->m_program;
    std::memset(p.m_hmiPages[2], 0, 64);
    p.m_hmiPages[2][0] = 'A', p.m_hmiPages[2][1] = 'B';
    p.m_hmiPages[2][20] = 0xFF;
    std::memset(p.m_hmiPages[3], 0, 64);
    p.m_tblH[1 + 10 * 1 + 1] = 0x10;
    p.m_tblH[1 + 10 * 2 + 1] = ' ';
    LinkByDialog();
    ASSERT_EQ(view->m_session.m_bCommPoll, 1);
    relay.ClearLog();
    Write();
    auto records = [&](const std::string& head) {
        int n = 0;
        for (const std::string& r : Requests())
            n += r.rfind(head, 0) == 0 ? 1 : 0;
        return n;
    };
    ASSERT_EQ(records("FWH02"), 1);
    ASSERT_EQ(records("FWH03"), 0);
    std::string expected(64, ' ');
    expected[0] = 'A', expected[1] = 'B', expected[20] = '\xFF', expected[21] = '\0';
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.m_hmiPages[2]), 64), expected);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.m_hmiPages[3]), 64), std::string(64, '\0'));
}

// A relay of firmware 2.5 takes a page's rows in their older form: a plain row (no value field 0xF2 in bytes
// 0-12, not beginning with 0xF0 or 0xF1) goes out as its first 12 bytes, each zero among them first set to a
// blank in the project's page itself. A project file whose page 1 holds, row by row:
//   0: 'A' 'B' and 14 zeros         -> bytes 2-11 blanks, 12-15 stay 0
//   1: 0xF2 'M' '0' '1', 12 zeros   -> a value field: unchanged
//   2: 0xF0 'O', 14 zeros           -> a marker row: unchanged
//   3: 'X' 0xFF and 14 zeros        -> bytes 2-11 blanks (the zero after 0xFF too), 12-15 stay 0
// opened, H01 on a line, linked to the relay, written and saved: the file holds the page as blanked.
TEST_F(LadOnlineViewTest, AnOlderRelaysWriteBlanksThePlainRowsZerosInTheSavedFile) {
    Line(1, {"I02", "-", "-"}, "H01");
    view->m_editor.RefreshUsageStrings();
    const std::string made = env.Folder() + "/made.cli", path = env.Folder() + "/page.cli";
    SaveAs(made);
    BYTE page[64] = {};
    page[0] = 'A', page[1] = 'B';
    const BYTE field[4] = {0xF2, 'M', '0', '1'};
    std::memcpy(page + 16, field, 4);
    page[32] = 0xF0, page[33] = 'O';
    page[48] = 'X', page[49] = 0xFF;
    {
        // The page as a file written elsewhere holds it.
        auto program = std::make_unique<CLadProgram>();
        CliDocFields doc;
        ASSERT_EQ(OpenCliFile(made.c_str(), *program, doc).status, CliReadStatus::Ok);
        std::memcpy(program->m_hmiPages[1], page, 64);
        ASSERT_TRUE(SaveCliFile(path.c_str(), *program, doc));
    }
    const std::string asMade(reinterpret_cast<const char*>(page), 64);
    ASSERT_NE(FileBytes(path).find(asMade), std::string::npos);
    Open(path);
    view = ActiveView();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(std::memcmp(view->m_program.m_hmiPages[1], page, 64), 0);

    Linked(relay.Station(), "2.5");
    relay.ClearLog();
    Write();
    int records = 0;
    for (const std::string& r : Requests())
        records += r.rfind("FWH01", 0) == 0 ? 1 : 0;
    ASSERT_EQ(records, 1) << "page 1 went out";
    Command(ID_FILE_SAVE);

    std::string expected = asMade;
    for (int i = 2; i < 12; ++i)
        expected[(size_t)i] = expected[(size_t)(48 + i)] = ' ';
    const std::string saved = FileBytes(path);
    EXPECT_NE(saved.find(expected), std::string::npos) << "the saved page holds the blanks";
    EXPECT_EQ(saved.find(asMade), std::string::npos) << "the zeros are gone";
}

} // namespace
} // namespace lad::test
