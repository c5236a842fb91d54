// The scan's own steps: the first-scan markers, the link values and the timed stimuli.
#include "SimTestSupport.h"

#include "fbd/blocks/AnalogCompare.h"
#include "fbd/blocks/Counter.h"

#include <functional>
#include <utility>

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

// A block's evaluation reads its sources in an order, and a source read after the block changed a value sees
// that value. The counter loads its preset in the first scan (direction input on) before it reads its reset
// input, whose source, a comparator, takes the counter's count as its operand: evaluated only then, it sees the
// count of 5 (0.05 > 0.01: off, no reset). Evaluated before the load it would see 0 and be on.
TEST(SimScan, ASourceReadAfterTheBlocksOwnChangeSeesIt) {
    SimProgram s;
    s.Add(BlockType::High, "B001");
    auto* c = s.Add<CCounter>(BlockType::Counter, "B002", 3);
    c->m_nMode = 0;
    c->m_nPreset = 5;
    auto* cmp = s.Add<CAnalogCompare>(BlockType::Comparator, "B003", 3);
    cmp->m_nMode = 3; // on while the operand is at most the reference
    cmp->m_fRefValue = 0.01f;
    s.Add(BlockType::Output, "Q01", 1);
    s.Link("B001", "B002", 2);
    s.Link("B001", "B003", 1);
    s.Link("B002", "B003", 2);
    s.Link("B003", "B002", 3);
    s.Link("B002", "Q01", 1);
    s.Start();
    s.Step();
    EXPECT_EQ(c->m_nCurValue, 5);
    EXPECT_FLOAT_EQ(cmp->m_fCurValue1, 0.05f);
    EXPECT_EQ(s.Value("B003"), 0);
}

// The scan works on copies of the run-time values and writes the records back where a value changed: the
// records always end a scan as the engine left them, and what was written into them from outside between scans
// (a block's value switched, a link's value with the index invalidated, a stop and start) is read in.
TEST(SimScan, RecordsFollowTheScanAndWritesFromOutsideAreReadIn) {
    SimProgram s;
    s.Add(BlockType::Input, "I01");
    s.Add(BlockType::Input, "I02");
    s.Add(BlockType::And, "B001", 3);
    s.Add(BlockType::Output, "Q01", 1);
    s.Link("I01", "B001", 1);
    s.Link("I02", "B001", 2);
    s.Link("B001", "Q01", 1);
    auto& links = s.program.m_linkTable.m_links;
    struct Case {
        const char* what;
        std::function<void()> between; // acts on the records between two scans
        int i02, b001, q01;            // values after the next scan
        int b001Prev;                  // the gate's previous value after it
    };
    const Case cases[] = {
        {"I02 switched by writing its record", [&] { s.Block("I02")->m_nValue = 1; }, 1, 1, 1, 0},
        {"the gate's value overwritten: computed again", [&] { s.Block("B001")->m_nValue = 5; }, 1, 1, 1, 5},
        {"a link's value written, the index invalidated",
         [&] {
             links[2].m_nValue = 7;
             s.engine.InvalidateIndex();
         },
         1, 1, 1, 1},
        {"I02 switched off as a click does", [&] { s.Set("I02", 0); }, 0, 0, 0, 1},
        {"stopped (records cleared) and started again",
         [&] {
             s.engine.Stop();
             s.Start();
             s.Set("I01", 1);
             s.Set("I02", 1);
         },
         1, 1, 1, 0},
    };
    s.Start();
    s.Set("I01", 1);
    s.Step();
    for (const Case& c : cases) {
        c.between();
        s.Step();
        EXPECT_EQ(s.Value("I02"), c.i02) << c.what;
        EXPECT_EQ(s.Value("B001"), c.b001) << c.what;
        EXPECT_EQ(s.Value("Q01"), c.q01) << c.what;
        EXPECT_EQ(s.Block("B001")->m_nPrevValue, c.b001Prev) << c.what;
        EXPECT_EQ(s.Block("B001")->m_bEvaluated, 1) << c.what;
        EXPECT_EQ(s.Block("B001")->m_bEvaluating, 0) << c.what;
        EXPECT_EQ(links[0].m_nValue, 1) << c.what;
        EXPECT_EQ(links[1].m_nValue, c.i02) << c.what;
        EXPECT_EQ(links[2].m_nValue, c.b001) << c.what;
        // The gate's input pins hold the values it read and, as previous values, those of the scan before.
        const auto& pins = std::as_const(s.program.m_pinTable.m_pins);
        EXPECT_EQ(pins[3].m_nValue, 1) << c.what;     // B001 input 1 (I01)
        EXPECT_EQ(pins[4].m_nValue, c.i02) << c.what; // B001 input 2 (I02)
        // Outside a scan a value already evaluated is answered from the scan (and nothing is written).
        EXPECT_EQ(s.engine.EvalBlockValue("B001"), (float)c.b001) << c.what;
        EXPECT_EQ(s.Value("B001"), c.b001) << c.what;
    }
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
