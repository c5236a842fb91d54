// The project's settings the simulation of a running QuarnFBD runs by: the station settings' "keep counters"
// (system setting 3) lets counters in modes 2, 3 and 5 keep their count over Simulator off and on, and the
// analog outputs' modes of the AQ settings reach the engine (which limits a current output to 500) and the
// Key Pad (which shows it in mA).
#include "SheetScript.h"

#include "fbd/blocks/Blocks.h"
#include "fbd/view/panel/PanelEmulator.h"

namespace fbd::test {
namespace {

class SimProjectSettingsTest : public ViewTest {
protected:
    CItemBase* Find(const char* sym) {
        for (CItemBase* b : pView->m_program.m_blockList.m_blocks)
            if (b->m_strSymbol == sym)
                return b;
        return nullptr;
    }
    void Scan() { pView->m_simulator.OnTimer(kTimerSimScan); }
};

} // namespace

// Counter B001 (mode by case) holds a count of 7 when the simulation is switched off and on again.
TEST_F(SimProjectSettingsTest, KeepCountersSettingKeepsTheCountOfModes235) {
    struct Case {
        int mode, keep, after;
    };
    const Case cases[] = {{2, 1, 7}, {3, 1, 7}, {5, 1, 7}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    PlaceOnSheet(pView, 2, "I01", CPoint(40, 40));
    auto* c = static_cast<CCounter*>(PlaceOnSheet(pView, 21, "B001", CPoint(200, 40)));
    PlaceOnSheet(pView, 5, "Q01", CPoint(400, 40));
    LinkOnSheet(pView, "I01", "B001", "1");
    LinkOnSheet(pView, "B001", "Q01", "1");
    c->m_nCounterNo = 1;
    c->m_nPreset = 50;
    for (const Case& k : cases) {
        c->m_nMode = k.mode;
        pView->m_program.m_sysSettings[3] = k.keep;
        pView->OnSimulator();
        ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
        EXPECT_EQ(pView->m_simulator.m_engine.m_bRetentiveCounters, k.keep);
        Scan();
        c->m_nCurValue = 7;
        pView->OnSimulator();
        pView->OnSimulator();
        Scan();
        EXPECT_EQ(c->m_nCurValue, k.after) << "mode " << k.mode << " keep " << k.keep;
        pView->OnSimulator();
    }
}

// The analog outputs' modes of the AQ settings reach the simulation (AQ n at entry n - 1) and the Key Pad,
// which takes modes 1 and 3 as current outputs.
TEST_F(SimProjectSettingsTest, AnalogOutputModesReachTheSimulationAndThePanel) {
    for (int mode : {0, 1, 2, 3}) {
        pView->m_program.m_aqModes[1] = mode;
        pView->OnSimulator();
        EXPECT_EQ(pView->m_simulator.m_engine.AqMode(2), mode);
        EXPECT_EQ(pView->m_panel.IsCurrentOutput(1), mode == 1 || mode == 3);
        pView->OnSimulator();
    }
}

// Simulating changes nothing the project stores: the value an Ai block holds (the file's field) and the
// view's analog table are as before Simulator on, whatever the slider panel set while the simulation ran.
TEST_F(SimProjectSettingsTest, SimulatedAnalogValuesAreNotKept) {
    auto* ai = static_cast<CAinput*>(PlaceOnSheet(pView, 3, "Ai01", CPoint(40, 40)));
    ai->m_fValue = 2.5f;
    pView->m_program.m_analogValues[1] = 2.5f;
    pView->OnSimulator();
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    pView->OnAnalogChannelChanged(0, 6.75f, 1);
    Scan();
    EXPECT_FLOAT_EQ(ai->m_fValue, 6.75f) << "the running simulation shows the slider's value";
    pView->OnSimulator();
    EXPECT_FLOAT_EQ(ai->m_fValue, 2.5f);
    EXPECT_FLOAT_EQ(pView->m_program.m_analogValues[1], 2.5f);
}

} // namespace fbd::test
