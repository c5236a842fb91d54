// The run-time reset: the monitor's end and the simulation's start and stop clear every state and record;
// End online's variant leaves the N states and the two PWM records as they are (only their phase clocks end).
#include "lad/sim/LadRunState.h"

#include <gtest/gtest.h>

namespace lad {
namespace {

// A run state as a monitor leaves it: markers, N states, a PWM record, a data register's powers.
CLadRunState Monitored() {
    CLadRunState s;
    s.m_simM[4] = 1;
    s.m_simN[0] = 1;
    s.m_simN[62] = 1;
    s.m_simQ[2] = 1;
    s.m_runP[1].nPeriod = 1000;
    s.m_runP[1].nOnTime = 400;
    s.m_runP[1].nLastCode = 3;
    s.m_runP[1].bTimerOn = 1;
    s.m_runDR[5].nValue = 77;
    s.m_runDR[5].nPowerPrev = 1;
    s.m_runDR[150].nPowerPrev = 1;
    return s;
}

TEST(LadRunStateReset, EndOnlineKeepsTheNStatesAndThePwmRecords) {
    CLadProgram p;
    struct Case {
        bool bEndOnline;
        int nN1, nN63;  // N01, N3F after the reset
        int nPeriod2;   // P2's period
        int nLastCode2; // P2's selected pattern
    };
    for (const Case c : {Case{false, 0, 0, 0, -1}, Case{true, 1, 1, 1000, 3}}) {
        SCOPED_TRACE(c.bEndOnline ? "End online" : "monitor end");
        CLadRunState s = Monitored();
        s.Reset(p, c.bEndOnline);
        EXPECT_EQ(s.m_simN[0], c.nN1);
        EXPECT_EQ(s.m_simN[62], c.nN63);
        EXPECT_EQ(s.m_runP[1].nPeriod, c.nPeriod2);
        EXPECT_EQ(s.m_runP[1].nLastCode, c.nLastCode2);
        EXPECT_EQ(s.m_runP[1].bTimerOn, 0) << "the phase clocks end with the run";
        EXPECT_EQ(s.m_simM[4], 0) << "the markers go in both";
        EXPECT_EQ(s.m_simQ[2], 0);
        EXPECT_EQ(s.m_runDR[5].nValue, 0) << "register 6 is one of the first 200";
        EXPECT_EQ(s.m_runDR[5].nPowerPrev, 0);
        EXPECT_EQ(s.m_runDR[150].nPowerPrev, 0);
    }
}

} // namespace
} // namespace lad
