// What a Monitor leaves behind, on QuarnLAD's real view against the relay emulator over loopback, linked
// through the link settings dialog: the Write after it judges the relay by the full version the link test read
// (3.51 takes six-cell lines, 3.25 an analog ramp in mode 2, 3.85 an MU in mode 6); the registers the
// monitor read are the run's, so Save and Write carry the project's as before; with the program read first
// the copy saved before the Read is the user's project without the relay's display settings; and the Write's
// stop of a running relay is the Stop command, which ends a simulation.
#include "tests/lad/view/sim/OnlineViewFixture.h"

#include "lad/program/CliFile.h"
#include "platform/ui/MessageQueue.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace lad::test {
namespace {

class LadAfterMonitorTest : public LadLinkDialogTest {
protected:
    // No test here waits out a time-out: the relay's replies may come late on a loaded machine, and the link
    // test's exchanges and the link module's discovery wait for them.
    void SetUp() override {
        LadLinkDialogTest::SetUp();
        if (HasFatalFailure())
            return;
        platform::SetSerialTimeoutScale(4.0);
        platform::SetSerialDiscovery("127.0.0.1", module.Port(), 0, 1000);
    }
    static CString Text(UINT nId) {
        CString s;
        s.LoadString(nId);
        return s;
    }
    // The next question dialog answered Yes or No, its text kept in `asked`.
    void AnswerNoting(bool bYes) {
        env.Respond().Expect(CQuestionDlg::IDD, [this, bYes](platform::test::DialogDriver& d) {
            asked.push_back(static_cast<CQuestionDlg*>(d.Dialog())->m_strText);
            d.End(bYes ? IDOK : IDCANCEL);
        });
    }
    // Linked through the dialog (TCP/IP) to the running relay, which the link test hands to Monitor (No to
    // reading first), until a poll was applied; then Monitor off, which stops the relay.
    void MonitorThroughTheLinkAndEnd(int nPolls = 1) {
        ScriptRunningRelay();
        Answer(false);
        Link([](platform::test::DialogDriver& d) { d.Click(linkdlg::kLinkTcpIp); });
        ASSERT_EQ(view->m_session.m_bMonitor, 1);
        ASSERT_TRUE(RunUntilPolled(nPolls));
        Command(ID_ONLINE_MONITOR);
        env.Pump();
        ASSERT_EQ(view->m_session.m_bMonitor, 0);
    }
    // A data-link model, which runs MU blocks; the relay reports it.
    void DataLinkProject() {
        int nModel = 0;
        while (nModel < 40 && (LadModelCode(nModel) & 0x20) == 0)
            ++nModel;
        ASSERT_LT(nModel, 40);
        ASSERT_NE(NewProject(nModel), nullptr);
        view = ActiveView();
        relay.SetModelCode(DocModel()->m_nModelCode & 0xFF);
        Line(0, {"I01", "-", "-"}, "Q01");
    }
    std::vector<CString> asked;
};

// A relay at 3.51 takes six-cell lines: after a Monitor and Monitor off the Write asks its six-cell question
// (61774, answered No: nothing more is sent) instead of refusing with 61582.
TEST_F(LadAfterMonitorTest, TheWriteAfterAMonitorAsksTheSixCellQuestionOfARelayAt351) {
    relay.SetFirmware("3.51");
    Command(ID_OPTIONS_6_CELL_LINES);
    ASSERT_EQ(view->m_program.m_bWideLines, 1);
    Line(1, {"I02", "I03", "I04", "I05", "I06"}, "Q02");
    view->m_editor.RefreshUsageStrings();
    ASSERT_NO_FATAL_FAILURE(MonitorThroughTheLinkAndEnd());
    relay.ClearLog();
    const size_t shown = env.Respond().Boxes().size();
    AnswerNoting(false);
    Command(ID_ONLINE_WRITE);
    env.Pump();
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], Text(61774));
    EXPECT_EQ(env.Respond().Boxes().size(), shown) << "no message";
    EXPECT_EQ(Count("MR"), 1) << "the Write went to the relay";
    EXPECT_EQ(Count("CL"), 0);
    EXPECT_EQ(view->m_session.m_bWriting, 0);
    // The link stays watched: the link poll runs again after the No.
    bool bLinkPoll = false;
    for (const platform::TimerInfo& t : platform::GetTimers(view->GetSafeHwnd()))
        bLinkPoll = bLinkPoll || t.id == kTimerLinkPoll;
    EXPECT_TRUE(bLinkPoll);
}

// An analog ramp in mode 2 on a relay at 3.25 and an MU in mode 6 at 3.85 run there: after a Monitor the
// Write goes on to its last question (61593, answered No), where the two-digit versions 3.2 and 3.8 would
// refuse them.
TEST_F(LadAfterMonitorTest, TheWriteAfterAMonitorJudgesBlockModesByTheThreeDigits) {
    struct Case {
        const char* firmware;
        const char* coil;
        LadTable table;
        int n, mode;
    };
    for (const Case& c : {Case{"3.25", "AR01", LadTable::AR, 1, 2}, Case{"3.85", "MU03", LadTable::MU, 3, 6}}) {
        SCOPED_TRACE(c.firmware);
        ASSERT_NO_FATAL_FAILURE(DataLinkProject());
        Line(1, {"I02", "-", "-"}, c.coil);
        BYTE* e = image::EntryBytes(view->m_program, c.table, c.n);
        ASSERT_NE(e, nullptr);
        e[1] = BYTE(c.mode << 4);
        view->m_editor.RefreshUsageStrings();
        relay.SetFirmware(c.firmware);
        // The block's value as the monitor reads it from the line on screen.
        relay.SetMonitorReply(std::string("HR") + c.coil + "01", std::string(6, '0') + "+00000");
        ASSERT_NO_FATAL_FAILURE(MonitorThroughTheLinkAndEnd());
        relay.ClearLog();
        asked.clear();
        const size_t shown = env.Respond().Boxes().size();
        AnswerNoting(false);
        Command(ID_ONLINE_WRITE);
        env.Pump();
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
        EXPECT_EQ(env.Respond().Boxes().size(), shown) << "no refusal";
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0], Text(61593));
        EXPECT_EQ(Count("CL"), 0);
        CloseLink();
        view->GetDocument()->SetModifiedFlag(FALSE);
    }
}

// The relay runs while a simulation does: the Write's Yes to stopping it (61706) is the Stop command, which
// ends the simulation and sends "ST"; the pass then writes the relay and offers to run it again.
TEST_F(LadAfterMonitorTest, TheWritesStopOfARunningRelayEndsTheSimulation) {
    relay.SetRunning(false);
    Link([](platform::test::DialogDriver& d) { d.Click(linkdlg::kLinkTcpIp); });
    ASSERT_EQ(view->m_session.m_bCommPoll, 1);
    Command(ID_SIM_SIMULATION);
    ASSERT_EQ(view->m_simulator.m_bSimulation, 1);
    relay.SetRunning(true);
    relay.ClearLog();
    AnswerNoting(true);
    Command(ID_ONLINE_WRITE);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], Text(61706));
    EXPECT_EQ(view->m_simulator.m_bSimulation, 0) << "Stop ended the simulation";
    EXPECT_EQ(Count("ST"), 1);
    EXPECT_GE(Pane(2).Find(Text(61618)), 0) << Pane(2).GetString();
    ASSERT_EQ(view->m_session.m_bWriting, 1);
    env.Respond().ExpectMessageBox("", IDOK);
    AnswerNoting(false); // run it again? No
    Advance(400);
    env.Pump();
    EXPECT_EQ(view->m_session.m_bWriting, 0);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// The monitor reads the relay's registers 208-239 (216-219: 0, 2026, 12, 15, the relay's clock among them) and
// through DR E0's line register 224 (7): the run shows them while monitoring. Monitor off, the project's
// registers are as saved: Save writes the same bytes, the project stays unmarked, and the Write's frame of
// registers 216-219 carries the project's zeros ("HWDRD804", four values of a sign place and five digits).
TEST_F(LadAfterMonitorTest, SaveAndWriteAfterAMonitorCarryTheProjectsRegisters) {
    Line(1, {"-", "-", "-"}, "DRE0");
    view->m_editor.RefreshUsageStrings();
    const std::string before = env.Folder() + "/before.cli", after = env.Folder() + "/after.cli";
    SaveAs(before);
    ASSERT_FALSE(view->GetDocument()->IsModified());
    ScriptRunningRelay();
    // The relay's display settings are the project's (language 1): the monitor takes nothing new from them.
    relay.With([](relayemu::RelayState& st) { st.selectorSettings['U'] = "010000000000"; });
    relay.SetMonitorReply("HRDRD804", std::string(6, '0') + "+00000+02026+00012+00015");
    relay.SetMonitorReply("HRDRE004", std::string(6, '0') + "+00007+00000+00000+00000");
    // DR E0's coil reads its own register as one value.
    relay.SetMonitorReply("HRDRE001", std::string(6, '0') + "+00007");
    Answer(false);
    Link([](platform::test::DialogDriver& d) { d.Click(linkdlg::kLinkTcpIp); });
    ASSERT_EQ(view->m_session.m_bMonitor, 1);
    ASSERT_TRUE(RunUntilPolled(2));
    EXPECT_EQ(RegisterValue(view->m_program, S(), 217 - 1), 2026) << "the relay's clock while monitoring";
    EXPECT_EQ(RegisterValue(view->m_program, S(), 224 - 1), 7);
    Command(ID_ONLINE_MONITOR);
    env.Pump();
    ASSERT_EQ(view->m_session.m_bMonitor, 0);
    for (int n : {216, 217, 218, 219, 224})
        EXPECT_EQ(view->m_program.StoredRegister(n), 0) << n;
    EXPECT_FALSE(view->GetDocument()->IsModified());
    SaveAs(after);
    EXPECT_TRUE(FileBytes(before) == FileBytes(after)) << "the saved project is the one saved before";

    relay.ClearLog();
    Write();
    std::vector<std::string> frames;
    for (const std::string& r : Requests())
        if (r.rfind("HWDRD8", 0) == 0)
            frames.push_back(r);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames[0], "HWDRD804" + std::string(24, '0'));
}

// Monitor on the running relay, Yes to reading first and Yes to saving the changed project first: the copy
// saved is the user's project, its display language the project's (the relay's 3 comes after the save).
TEST_F(LadAfterMonitorTest, TheCopySavedBeforeMonitorsReadIsTheUsersProject) {
    Linked();
    ScriptRunningRelay();
    relay.With([](relayemu::RelayState& st) { st.selectorSettings['U'] = "030000000000"; });
    const int language = view->m_program.m_nPanelLanguage;
    ASSERT_NE(language, 3);
    Line(1, {"I02", "-", "-"}, "Q02");
    view->m_editor.RefreshUsageStrings();
    view->GetDocument()->SetModifiedFlag(TRUE);
    const std::string path = env.Folder() + "/kept.cli";
    AnswerNoting(true); // read first
    AnswerNoting(true); // save first
    env.Respond().ExpectFileDialog(CString(path.c_str()));
    Command(ID_ONLINE_MONITOR);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1], Text(61604));
    ASSERT_EQ(view->m_session.m_bMonitor, 1);
    EXPECT_EQ(view->m_program.m_nPanelLanguage, 3) << "the relay's, after the save";
    auto saved = std::make_unique<CLadProgram>();
    CliDocFields doc;
    ASSERT_EQ(OpenCliFile(path.c_str(), *saved, doc).status, CliReadStatus::Ok);
    EXPECT_EQ(saved->m_nPanelLanguage, KeptPanelLanguage(language)) << "the project's language, as the file keeps it";
    EXPECT_EQ(std::string(saved->m_cells + saved->CellOffset(1, 0), 3), "I02") << "the user's change is saved";
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

// A saved project linked to the stopped relay, saved again, the run screen, Monitor (No to reading first),
// Quit and Close Link: the user changed nothing, so the project stays unmarked, though the relay's system
// setting 3 (1) differs from the project's (0) and is the project's now, as the monitor takes it.
TEST_F(LadAfterMonitorTest, AMonitorTakingTheRelaysSettingsLeavesTheProjectUnmarked) {
    const std::string path = env.Folder() + "/day.cli";
    SaveAs(path);
    Open(path);
    view = ActiveView();
    ASSERT_EQ(view->m_program.m_sysSettings[3], 0);
    ScriptRunningRelay();
    relay.SetRunning(false);
    relay.With([](relayemu::RelayState& st) { st.systemDigits = "1000"; });
    Link([](platform::test::DialogDriver& d) { d.Click(linkdlg::kLinkTcpIp); });
    ASSERT_EQ(view->m_session.m_bCommPoll, 1);
    ASSERT_EQ(view->m_session.m_bMonitor, 0);
    Command(ID_FILE_SAVE);
    ASSERT_FALSE(view->GetDocument()->IsModified());
    Command(ID_VIEW_RUN_SCREEN);
    Answer(false);
    Command(ID_ONLINE_MONITOR);
    ASSERT_EQ(view->m_session.m_bMonitor, 1);
    ASSERT_TRUE(RunUntilPolled(1));
    EXPECT_EQ(view->m_program.m_sysSettings[3], 1) << "the relay's setting";
    Command(ID_ONLINE_QUIT);
    env.Pump();
    CloseLink();
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_FALSE(view->GetDocument()->IsModified()) << "Exit asks nothing";
}

} // namespace
} // namespace lad::test
