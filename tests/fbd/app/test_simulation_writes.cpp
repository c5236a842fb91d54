// A simulation leaves what a Write sends as it was, on the real view of a started QuarnFBD linked to the
// emulated relay: the program is drawn on the sheet, written once, simulated with its inputs switched on the
// I/O Status Panel, the simulation ended with the inputs still on, and written again: the relay gets the same
// records, and so does a Write while the run is on. What the run writes into a PWM's stage (the stage its
// inputs select, or the pulse output's count of pulses) is the run's, not the project's.
#include "RelayProgramFixture.h"
#include "SheetScript.h"

#include "common/dialogs/MessageDlg.h"
#include "fbd/blocks/Blocks.h"
#include "fbd/dialogs/AnalogDlgs.h"
#include "fbd/dialogs/IoStatusPanel.h"
#include "fbd/dialogs/PwmDlg.h"
#include "platform/testing/Input.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace fbd::test {
namespace {

class SimulationWriteTest : public RelayProgramTest {
protected:
    static constexpr UINT kAskDlg = 775;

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

    // Online > Write with the old-data question answered OK and "Write finished" shown: the block, coil and
    // data-register records the relay got, in order.
    std::vector<std::string> Write() {
        env.Respond().Expect(kAskDlg, [](platform::test::DialogDriver& d) { d.Ok(); }); // the old data
        env.Respond().ExpectMessageBox("Write finished", IDOK);
        Mark();
        pView->OnOnlineWrite();
        RunFor(400);
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
        std::vector<std::string> out;
        for (const std::string& line : Requests(0))
            for (const char* letters : {"DW", "OW", "HW"})
                if (line.rfind(std::string("> <02>?01D") + letters, 0) == 0)
                    out.push_back(line);
        return out;
    }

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
    int nMode;        // 1 the stages chosen by inputs 2-4, 2 the pulse output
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
                         [](const ::testing::TestParamInfo<PwmCase>& info) { return std::string(info.param.name); });

// An older relay (firmware 2.5) has no pulse output: the Write of a pulse-train P01 is refused with the
// firmware message before any record. The run counts its pulses past the 15 the older stage digit holds; after
// Simulator off (I01 still on) the user makes P01 a PWM of stages in its dialog, and the Write is taken: the
// run's count is not in the block.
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

} // namespace
} // namespace fbd::test
