// The scan's own steps: the first-scan markers, the link values and the timed stimuli.
#include "SimTestSupport.h"

using namespace fbd;
using fbd::test::SimProgram;

namespace {

TEST(SimScan, SystemMarkers) {
    SimProgram s;
    s.Add(BlockType::Marker, "M31", 1);
    s.Add(BlockType::Marker, "M32", 1);
    s.Add(BlockType::Input, "I01");
    s.Add(BlockType::Output, "Q01", 1);
    s.Add(BlockType::Output, "Q02", 1);
    s.Link("M31", "Q01", 1);
    s.Link("M32", "Q02", 1);
    s.Start();
    const int first[] = {1, 0, 0, 0};
    // M32 turns every scan; the first scan's end sets every marker to 0, so it is on again in the second.
    const int turn[] = {1, 1, 0, 1};
    for (int k = 0; k < 4; ++k) {
        s.Step();
        EXPECT_EQ(s.Value("Q01"), first[k]) << k;
        EXPECT_EQ(s.Value("Q02"), turn[k]) << k;
    }
}

TEST(SimScan, LinksCarryTheirSourcesValues) {
    SimProgram s;
    s.Add(BlockType::Input, "I01");
    s.Add(BlockType::Output, "Q01", 1);
    s.Link("I01", "Q01", 1);
    s.Start();
    s.Set("I01", 1);
    s.Step();
    EXPECT_EQ(s.program.m_linkTable.m_links[0].m_nValue, 1);
}

TEST(SimScan, StimulusFiresOnItsOutputsChangeAndSwitchesItsInput) {
    SimProgram s;
    s.Add(BlockType::Input, "I01");
    s.Add(BlockType::Input, "I03");
    s.Add(BlockType::Output, "Q01", 1);
    s.Add(BlockType::Output, "Q02", 1);
    s.Link("I01", "Q01", 1);
    StimulusRecord r;
    r.m_nOutputA = 0; // Q01 on
    r.m_nEdgeA = 0;
    r.m_nInput = 2; // I03 on
    r.m_nInputLevel = 0;
    r.m_nDelayMs = 300;
    s.program.m_stimuli.push_back(r);
    StimulusRecord both = r; // Q01 on and Q02 on: Q02 never comes on
    both.m_bUseB = 1;
    both.m_nOutputB = 1;
    s.program.m_stimuli.push_back(both);
    StimulusRecord hostile = r; // indexes from a damaged file
    hostile.m_nOutputA = 25;
    hostile.m_nInput = 60;
    s.program.m_stimuli.push_back(hostile);
    s.Start();
    s.Step();
    EXPECT_TRUE(s.engine.m_firedStimuli.empty());
    s.Set("I01", 1);
    s.Step();
    EXPECT_EQ(s.engine.m_firedStimuli, std::vector<int>{0});
    s.Step(); // no change: no trigger
    EXPECT_TRUE(s.engine.m_firedStimuli.empty());
    s.engine.ApplyStimulus(0, 0);
    EXPECT_EQ(s.Value("I03"), 1);
    EXPECT_EQ(s.program.m_ioState.I[2], 1);
    // Out-of-range records switch nothing and do not fail.
    const IoStateTables before = s.program.m_ioState;
    s.engine.ApplyStimulus(2, 0);
    s.engine.ApplyStimulus(7, 0);
    s.engine.ApplyStimulus(-1, 0);
    EXPECT_EQ(s.program.m_ioState, before);
}

} // namespace
