// A simulation leaves what a Write sends as it was, on the real view of a started QuarnFBD linked to the
// emulated relay: the program is drawn on the sheet, written once, simulated with its inputs switched on the
// I/O Status Panel, the simulation ended with the inputs still on, and written again: the relay gets the same
// records, and so does a Write while the run is on. What the run writes into a PWM's stage (the stage its
// inputs select, or the pulse output's count of pulses) is the run's, not the project's. A value the user
// confirms on the Key Pad as a simulation or a monitor shows it is the project's: the Write and the saved
// file carry it after the run.
#include "RelayProgramFixture.h"
#include "SheetScript.h"

#include "common/dialogs/MessageDlg.h"
#include "common/panel/LcdModel.h"
#include "fbd/blocks/Blocks.h"
#include "fbd/dialogs/AnalogDlgs.h"
#include "fbd/dialogs/IoStatusPanel.h"
#include "fbd/dialogs/PwmDlg.h"
#include "fbd/dialogs/ToolWindows.h"
#include "platform/testing/Input.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace fbd::test {
namespace {

class SimulationWriteTest : public RelayProgramTest {
protected:
    void SetUp() override {
        RelayProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        relay.SetModelCode(pDoc->m_nModelCode & 0xFF); // a relay of the project's model
    }

    void RunFor(int ms) {
        env.Time().Advance(ms);
        env.Pump();
    }

    std::vector<std::string> Write() { return WrittenRecords(); }

    // Simulator on, the inputs I01.. switched on on the I/O Status Panel, ms of the run.
    void StartRun(int nInputs, int ms) {
        Command(ID_VIEW_SIMULATOR);
        ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
        ASSERT_NE(pView->m_pIoStatusPanel, nullptr);
        for (int k = 0; k < nInputs; ++k) {
            const int id = CInputStatusDlg::kFirstI + k;
            pView->m_pIoStatusPanel->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                                                 (LPARAM)::GetDlgItem(pView->m_pIoStatusPanel->m_hWnd, id));
            env.Pump();
        }
        RunFor(ms);
    }
    // Simulator off, the inputs still on.
    void StopRun() {
        Command(ID_VIEW_SIMULATOR);
        ASSERT_EQ(pView->m_simulator.m_bSimulation, 0);
    }
};

struct PwmCase {
    const char* name;
    int nMode; // 1 the stages chosen by inputs 2-4, 2 the pulse output
    const char* firmware;
};

class PwmStageWriteTest : public SimulationWriteTest, public ::testing::WithParamInterface<PwmCase> {};

// P01 enabled by I01; in mode 1 I02 selects stage 2 (index 1), in the pulse mode stage 1 gives 10 pulses a
// second up to 100: the run counts more than the 15 an older relay's stage digit holds.
TEST_P(PwmStageWriteTest, SimulatedStageIsNotWritten) {
    const PwmCase& c = GetParam();
    const float firmware = (float)std::atof(c.firmware);
    Link(firmware);
    KeepOnRelay(firmware);
    PlaceOnSheet(pView, 2, "I01", CPoint(40, 40));
    PlaceOnSheet(pView, 2, "I02", CPoint(40, 140));
    auto* pwm = static_cast<CPWM*>(PlaceOnSheet(pView, 11, "P01", CPoint(300, 40)));
    pwm->m_nMode = c.nMode;
    pwm->m_nWidth[0] = 10, pwm->m_nPeriod[0] = 100;
    pwm->m_nWidth[1] = 20, pwm->m_nPeriod[1] = 200;
    LinkOnSheet(pView, "I01", "P01", "1");
    LinkOnSheet(pView, "I02", "P01", "2");
    const std::vector<std::string> before = Write();
    ASSERT_FALSE(before.empty());

    StartRun(2, 3200);
    if (HasFatalFailure())
        return;
    if (c.nMode == 1)
        EXPECT_EQ(pwm->m_nStage, 1) << "the run's stage";
    else
        EXPECT_GT(pwm->m_nStage, 15) << "the run's count";
    EXPECT_EQ(Write(), before) << "a Write while the run is on";
    StopRun();
    EXPECT_EQ(pwm->m_nStage, 0);
    EXPECT_EQ(Write(), before) << "a Write after the run";
}

INSTANTIATE_TEST_SUITE_P(Modes, PwmStageWriteTest,
                         ::testing::Values(PwmCase{"StagesFw31", 1, "3.1"}, PwmCase{"StagesFw25", 1, "2.5"},
                                           PwmCase{"PulsesFw31", 2, "3.1"}),
                         [](const ::testing::TestParamInfo<PwmCase>& info) {
                             return std::string(info.param.name);
                         });

// An older relay (firmware 2.5) has no pulse output: the Write of a pulse-train P01 is refused with the
// firmware message before any record. The run counts its pulses past the 15 the older stage digit holds;
// after Simulator off (I01 still on) the user makes P01 a PWM of stages in its dialog, and the Write is
// taken: the run's count is not in the block.
TEST_F(SimulationWriteTest, PulseTrainRunThenStagesWrittenToAnOlderRelay) {
    Link(2.5f);
    KeepOnRelay(2.5f);
    PlaceOnSheet(pView, 2, "I01", CPoint(40, 40));
    auto* pwm = static_cast<CPWM*>(PlaceOnSheet(pView, 11, "P01", CPoint(300, 40)));
    pwm->m_nMode = 2;
    for (int s = 0; s < kPwmStages; ++s)
        pwm->m_nWidth[s] = 10 * (s + 1), pwm->m_nPeriod[s] = 100 * (s + 1);
    LinkOnSheet(pView, "I01", "P01", "1");
    // The older relay's limits are told in a message box.
    env.Respond().ExpectMessageBox("The pulse output mode of PWM needs Zeph firmware 2.6 or above!", IDOK);
    Mark();
    pView->OnOnlineWrite();
    RunFor(400);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());

    StartRun(1, 3200);
    if (HasFatalFailure())
        return;
    EXPECT_GT(pwm->m_nStage, 15) << "the run's count";
    StopRun();
    EXPECT_EQ(pwm->m_nStage, 0);

    env.Respond().Expect(CPWMDlg::IDD, [](platform::test::DialogDriver& d) {
        d.SelectComboIndex(CPWMDlg::kTypeCombo, 0); // the eight stages
        d.Ok();
    });
    const CPoint c = ClientOf(*pView, pwm->m_ptPos + CPoint(30, 30));
    platform::test::Move(pView->GetSafeHwnd(), c);
    platform::test::DoubleClick(pView->GetSafeHwnd(), c);
    ASSERT_TRUE(env.Respond().VerifyAllAnswered());
    ASSERT_EQ(pwm->m_nMode, 1);
    const std::vector<std::string> records = Write(); // "Write finished", no refusal
    EXPECT_FALSE(records.empty());
}

// A data register whose data input is linked (from V01, given 1.00 x 10 + 3 in its dialog) writes register
// 224 while the run is on; the register table the Write sends ("HW" records, 224-227 in the one starting at
// E0, all 0 in a new project) is the project's: the same after the run as before it, and during it.
TEST_F(SimulationWriteTest, LinkedDataRegisterLeavesTheRegisterTable) {
    Link(3.1f);
    KeepOnRelay(3.1f);
    PlaceOnSheet(pView, 2, "I01", CPoint(40, 40));
    auto* dr = static_cast<CDR*>(PlaceOnSheet(pView, 39, "B001", CPoint(400, 40)));
    dr->m_nDrNo = 1;
    auto* v = PlaceOnSheet(pView, 33, "V01", CPoint(200, 160));
    env.Respond().Expect(CVDlg::IDD, [](platform::test::DialogDriver& d) {
        d.Type(CVDlg::kValueEdit, "1.00");
        d.Type(CVDlg::kGain, "10");
        d.Type(CVDlg::kOffset, "+3");
        d.Ok();
    });
    const CPoint c = ClientOf(*pView, v->m_ptPos + CPoint(10, 10));
    platform::test::Move(pView->GetSafeHwnd(), c);
    platform::test::DoubleClick(pView->GetSafeHwnd(), c);
    ASSERT_TRUE(env.Respond().VerifyAllAnswered());
    LinkOnSheet(pView, "I01", "B001", "1");
    LinkOnSheet(pView, "V01", "B001", "2");
    PlaceOnSheet(pView, 5, "Q01", CPoint(600, 40));
    LinkOnSheet(pView, "B001", "Q01", "1");
    const auto table = [](const std::vector<std::string>& records) {
        std::vector<std::string> out;
        for (const std::string& r : records)
            if (r.find("DHWDRE0") != std::string::npos)
                out.push_back(r);
        return out;
    };
    const std::vector<std::string> before = Write();
    ASSERT_EQ(table(before).size(), 1u);
    EXPECT_NE(table(before)[0].find("DHWDRE004000000000000000000000000"), std::string::npos)
        << table(before)[0];

    StartRun(1, 2000);
    if (HasFatalFailure())
        return;
    ASSERT_NE(dr->m_nPreset, 0) << "the run's register value";
    EXPECT_EQ(pView->m_program.m_specialDr[224 - 201], dr->m_nPreset) << "register 224 while the run is on";
    EXPECT_EQ(table(Write()), table(before)) << "a Write while the run is on";
    StopRun();
    EXPECT_EQ(table(Write()), table(before)) << "a Write after the run";
}

// The Key Pad while a run is on: Ai01 feeds T01's preset (B004, pin 2), the add/subtract block's V1 (B005,
// pin 2) and the inputs of data registers 1 and 2 (B006, B007, pin 2), which I01 enables; the project's own
// values are 5.00 s, 5, 40 and 50. With Ai01 at 2.00 V the run shows 2.00 s and 200 in each, and the
// registers hold 200. On the Key Pad's data-register list register 1's value is confirmed with OK as the run
// shows it (no digit changed), which removes the link: it is the project's from then on, as register 2's
// changed digit is; the preset and V1, untouched, come back after the run. A Write (during a simulation as
// after it) sends the project's values, and Save keeps them.
class KeyPadConfirmTest : public SimulationWriteTest {
protected:
    CTimer* t = nullptr;
    CArithBlock* as = nullptr;
    CDR* dr1 = nullptr;
    CDR* dr2 = nullptr;
    std::vector<std::string>
        before; // what a Write sent before the run: the relay holds the project's program

    void SetUp() override {
        SimulationWriteTest::SetUp();
        if (HasFatalFailure())
            return;
        PlaceOnSheet(pView, 2, "I01", CPoint(40, 40));
        PlaceOnSheet(pView, 2, "I02", CPoint(40, 160));
        PlaceOnSheet(pView, 3, "Ai01", CPoint(40, 300));
        t = static_cast<CTimer*>(PlaceOnSheet(pView, 20, "B004", CPoint(400, 40)));
        t->m_nTimerNo = 1, t->m_fPreset1 = 5.0f;
        as = static_cast<CArithBlock*>(PlaceOnSheet(pView, 50, "B005", CPoint(400, 200)));
        as->m_nBlockNo = 1, as->m_nPreValue1 = 5, as->m_nPreValue2 = 7;
        dr1 = static_cast<CDR*>(PlaceOnSheet(pView, 39, "B006", CPoint(400, 400)));
        dr1->m_nDrNo = 1, dr1->m_nPreset = 40;
        dr2 = static_cast<CDR*>(PlaceOnSheet(pView, 39, "B007", CPoint(400, 560)));
        dr2->m_nDrNo = 2, dr2->m_nPreset = 50;
        for (const char* q : {"Q01", "Q02", "Q03", "Q04"})
            PlaceOnSheet(pView, 5, q, CPoint(700, 40 + 160 * (q[2] - '1')));
        for (const auto& [from, to, pin] :
             {std::tuple{"I02", "B004", "1"}, std::tuple{"Ai01", "B004", "2"}, std::tuple{"I01", "B005", "1"},
              std::tuple{"Ai01", "B005", "2"}, std::tuple{"I01", "B006", "1"},
              std::tuple{"Ai01", "B006", "2"}, std::tuple{"I01", "B007", "1"},
              std::tuple{"Ai01", "B007", "2"}, std::tuple{"B004", "Q01", "1"}, std::tuple{"B005", "Q02", "1"},
              std::tuple{"B006", "Q03", "1"}, std::tuple{"B007", "Q04", "1"}})
            LinkOnSheet(pView, from, to, pin);
        ASSERT_EQ(pView->m_editor.CheckProgramComplete(), 1);
        before = Write();
        ASSERT_FALSE(RecordOf(before, "2S01").empty());
        ASSERT_NE(Bytes(RecordOf(before, "1T01"), 26, 30), "00500") << "the preset goes as its link";
        pDoc->SetModifiedFlag(FALSE);
    }

    // The source named at a block's input pin ("" without one).
    std::string SourceOf(const char* symbol, const char* pin) {
        const int i = pView->m_editor.FindPinIndex(symbol, pin, 0);
        return i < 0 ? "?" : std::string(pView->m_editor.PinAt(i).m_strConnection.GetString());
    }
    // The record of a block (its letters and number at bytes 11-14) and bytes first..last of it; the relay's
    // log shows byte p of a frame at p + 5.
    static std::string RecordOf(const std::vector<std::string>& records, const char* tag) {
        for (const std::string& r : records)
            if (r.size() > 20 && r.compare(16, 4, tag) == 0)
                return r;
        return "";
    }
    static std::string Bytes(const std::string& record, int first, int last) {
        return record.size() > (size_t)last + 5 ? record.substr((size_t)first + 5, (size_t)(last - first + 1))
                                                : "";
    }
    // I01 switched on on the I/O Status Panel.
    void I01On() {
        CInputStatusDlg* pIo = pView->m_pIoStatusPanel;
        ASSERT_TRUE(Shown(pIo));
        pIo->SendMessage(WM_COMMAND, MAKEWPARAM(CInputStatusDlg::kFirstI, BN_CLICKED),
                         (LPARAM)::GetDlgItem(pIo->m_hWnd, CInputStatusDlg::kFirstI));
        env.Pump();
    }
    // Ai01's 2.00 V in every field it feeds, and in the registers.
    bool ShowsTheSource() {
        return t->m_fPreset1 == 2.0f && as->m_nPreValue1 == 200 && dr1->m_nPreset == 200 &&
               dr2->m_nPreset == 200 && dr1->m_nCurValue == 200 && dr2->m_nCurValue == 200;
    }
    // The cells of the Key Pad's LCD from cell, the cursor's as it stands behind the blinking cursor.
    std::string Cells(int cell, int width) {
        std::string s;
        for (int c = cell; c < cell + width; ++c)
            s += panel::CharFromGlyph(c == pView->m_panel.m_nPanelCursor ? pView->m_panel.m_nPanelCursorGlyph
                                                                         : pView->m_panel.m_lcd.At(c));
        return s;
    }
    // The Key Pad's data-register list (the main menu's line 3), which shows the registers' values as the run
    // gives them: register 1's confirmed with OK as shown (00200), register 2's made 00201. runUntil lets the
    // run go on until the list shows them.
    void ConfirmOnTheRegisterList(const std::function<bool(const std::function<bool()>&)>& runUntil) {
        for (int i = 0; i < 4 && !(pView->m_panel.m_nPanelLevel == 2 && pView->m_panel.m_nPanelMenu == 0);
             ++i)
            PressPanelKeys(pView, "B");
        ASSERT_EQ(pView->m_panel.m_nPanelLevel, 2);
        PressPanelKeys(pView, "DDDO");
        ASSERT_EQ(pView->m_panel.m_nPanelMenu, 4);
        ASSERT_TRUE(runUntil([&] { return Cells(6, 5) == "00200"; })) << Cells(6, 5);
        PressPanelKeys(pView, "RS");
        ASSERT_EQ(pView->m_panel.m_nPanelEditMode, 1);
        PressPanelKeys(pView, "O");
        EXPECT_EQ(pView->m_panel.m_nPanelEditMode, 0);
        EXPECT_EQ(dr1->m_nPreset, 200);
        EXPECT_EQ(SourceOf("B006", "2"), "") << "the constant replaces the link";
        EXPECT_TRUE(pDoc->IsModified());
        PressPanelKeys(pView, "D");
        ASSERT_EQ(pView->m_panel.m_nPanelCursor / 16, 1) << "register 2's line";
        ASSERT_TRUE(runUntil([&] { return Cells(16 + 6, 5) == "00200"; })) << Cells(16 + 6, 5);
        PressPanelKeys(pView, "S");
        ASSERT_EQ(pView->m_panel.m_nPanelEditMode, 1);
        while (pView->m_panel.m_nPanelCursor % 16 < 10)
            PressPanelKeys(pView, "R");
        PressPanelKeys(pView, "UO");
        EXPECT_EQ(dr2->m_nPreset, 201);
        EXPECT_EQ(SourceOf("B007", "2"), "");
        EXPECT_EQ(SourceOf("B005", "2"), "Ai01");
    }
    // The records a Write sends carry the project's values: the registers' values (bytes 19-25), the timer's
    // and the add/subtract block's records as before the run (their parameters by their links).
    void ExpectWritten(const std::vector<std::string>& records, const char* when) {
        EXPECT_EQ(Bytes(RecordOf(records, "2R01"), 19, 25), "0000200") << when;
        EXPECT_EQ(RecordOf(records, "1T01"), RecordOf(before, "1T01")) << when;
        EXPECT_EQ(Bytes(RecordOf(records, "2R02"), 19, 25), "0000201") << when;
        EXPECT_EQ(RecordOf(records, "2S01"), RecordOf(before, "2S01")) << when;
    }
    // File > Save As, then the saved file opened again (from a copy) as a second project: the values it
    // holds.
    void ExpectSaved() {
        const std::string path = env.Folder() + "/confirmed.gfb", copy = env.Folder() + "/confirmed-copy.gfb";
        SaveAs(path);
        EXPECT_FALSE(pDoc->IsModified());
        std::filesystem::copy_file(path, copy);
        Open(copy);
        CLorvoPCView* pOpened = ActiveView();
        ASSERT_TRUE(pOpened != nullptr && pOpened != pView);
        auto* t2 = dynamic_cast<CTimer*>(pOpened->m_editor.FindBlock("B004"));
        auto* as2 = dynamic_cast<CArithBlock*>(pOpened->m_editor.FindBlock("B005"));
        auto* dr1b = dynamic_cast<CDR*>(pOpened->m_editor.FindBlock("B006"));
        auto* dr2b = dynamic_cast<CDR*>(pOpened->m_editor.FindBlock("B007"));
        ASSERT_TRUE(t2 && as2 && dr1b && dr2b);
        EXPECT_FLOAT_EQ(t2->m_fPreset1, 5.0f);
        EXPECT_EQ(as2->m_nPreValue1, 5);
        EXPECT_EQ(dr1b->m_nPreset, 200);
        EXPECT_EQ(dr2b->m_nPreset, 201);
        Command(ID_FILE_CLOSE);
    }
};

// Simulating, Ai01 set on the slider panel.
TEST_F(KeyPadConfirmTest, ValuesConfirmedAsTheSimulationShowsThemStay) {
    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    I01On();
    CSimAnalogDlg* pSlider = pView->m_pSliderPanel;
    ASSERT_TRUE(Shown(pSlider));
    pSlider->SetDlgItemText(CSimAnalogDlg::kFirstEdit, "2.00");
    env.Pump();
    const auto runUntil = [&](const std::function<bool()>& done) {
        return env.Time().AdvanceUntil(done, 5000, 10);
    };
    ASSERT_TRUE(runUntil([&] { return ShowsTheSource(); }));
    EXPECT_FALSE(pDoc->IsModified());
    Command(ID_VIEW_KEYPAD);
    ASSERT_EQ(pView->m_panel.m_bKeyPad, 1);
    ConfirmOnTheRegisterList(runUntil);
    if (HasFatalFailure())
        return;
    ExpectWritten(Write(), "a Write while the run is on");

    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 0);
    EXPECT_EQ(dr1->m_nPreset, 200);
    EXPECT_EQ(dr2->m_nPreset, 201);
    EXPECT_FLOAT_EQ(t->m_fPreset1, 5.0f);
    EXPECT_EQ(as->m_nPreValue1, 5);
    EXPECT_TRUE(pDoc->IsModified());
    ExpectWritten(Write(), "a Write after the run");
    ExpectSaved();
}

// Monitoring the relay, which runs the project's program with its analog input 1 at 2.00 V.
TEST_F(KeyPadConfirmTest, ValuesConfirmedAsTheMonitorShowsThemStay) {
    env.Respond().Expect(775, [](platform::test::DialogDriver& d) { d.Click(IDCANCEL); }); // no Read
    Command(ID_VIEW_MONITOR);
    ASSERT_EQ(pView->m_session.m_bMonitoring, 1);
    Command(ID_PANEL_IO_STATUS);
    I01On();
    ASSERT_TRUE(PollUntil([&] { return relay.With([&](auto&) { return m_runner->Program() != nullptr; }); }));
    relay.With([&](auto&) { m_runner->Program()->m_analogValues[1] = 2.0f; });
    ASSERT_TRUE(PollUntil([&] { return ShowsTheSource(); }))
        << t->m_fPreset1 << " " << as->m_nPreValue1 << " " << dr1->m_nPreset << " " << dr1->m_nCurValue;
    EXPECT_FALSE(pDoc->IsModified());
    Command(ID_VIEW_KEYPAD);
    ASSERT_EQ(pView->m_panel.m_bKeyPad, 1);
    ConfirmOnTheRegisterList([&](const std::function<bool()>& done) { return PollUntil(done); });
    if (HasFatalFailure())
        return;

    Command(ID_VIEW_MONITOR);
    ASSERT_EQ(pView->m_session.m_bMonitoring, 0);
    EXPECT_EQ(dr1->m_nPreset, 200);
    EXPECT_EQ(dr2->m_nPreset, 201);
    EXPECT_FLOAT_EQ(t->m_fPreset1, 5.0f);
    EXPECT_EQ(as->m_nPreValue1, 5);
    EXPECT_TRUE(pDoc->IsModified());
    relay.SetRunning(false); // a Write to a stopped relay asks nothing more
    ExpectWritten(Write(), "a Write after Monitor off");
    ExpectSaved();
}

} // namespace
} // namespace fbd::test
