// Block evaluation along the links: the logic kinds' truth tables with their unlinked-pin defaults, edges,
// outputs and markers, split pairs, the scan order and the end of evaluation on looping diagrams.
#include "SimTestSupport.h"

#include "fbd/blocks/SimpleBlocks.h"
#include "fbd/blocks/SplitBlock.h"

using namespace fbd;
using fbd::test::SimProgram;

namespace {

struct GateCase {
    BlockType type;
    int linked; // how many of pins 1..3 are linked to I01..I03
    int in[3];
    int expected;
};

TEST(SimLogic, GatesWithUnusedInputsFollowTheirTable) {
    const GateCase cases[] = {
        {BlockType::And, 1, {1, 0, 0}, 1}, // unlinked pins count as 1
        {BlockType::And, 1, {0, 0, 0}, 0},  {BlockType::And, 3, {1, 1, 0}, 0},
        {BlockType::And, 3, {1, 1, 1}, 1},  {BlockType::Nand, 1, {1, 0, 0}, 0},
        {BlockType::Nand, 2, {1, 0, 0}, 1}, {BlockType::Or, 0, {0, 0, 0}, 0}, // unlinked pins count as 0
        {BlockType::Or, 3, {0, 0, 1}, 1},   {BlockType::Nor, 0, {0, 0, 0}, 1},
        {BlockType::Nor, 2, {0, 1, 0}, 0},  {BlockType::Xor, 2, {1, 1, 0}, 0},
        {BlockType::Xor, 2, {0, 1, 0}, 1},  {BlockType::Not, 0, {0, 0, 0}, 0}, // an unlinked NOT gives 0
        {BlockType::Not, 1, {0, 0, 0}, 1},  {BlockType::Not, 1, {1, 0, 0}, 0},
    };
    for (const GateCase& c : cases) {
        SimProgram s;
        const char* in[3] = {"I01", "I02", "I03"};
        for (int k = 0; k < 3; ++k)
            s.Add(BlockType::Input, in[k]);
        const int pins =
            IsType(Code(c.type), BlockType::Not) ? 1 : (IsType(Code(c.type), BlockType::Xor) ? 2 : 3);
        s.Add(c.type, "B001", pins);
        for (int k = 0; k < c.linked; ++k)
            s.Link(in[k], "B001", k + 1);
        s.Start();
        for (int k = 0; k < 3; ++k)
            s.Set(in[k], c.in[k]);
        s.Step();
        EXPECT_EQ(s.Value("B001"), c.expected)
            << "type " << Code(c.type) << " linked " << c.linked << " in " << c.in[0] << c.in[1] << c.in[2];
    }
}

TEST(SimLogic, XorComparesValuesNotTruth) {
    SimProgram s;
    s.Add(BlockType::Input, "I01");
    s.Add(BlockType::Input, "I02");
    s.Add(BlockType::Xor, "B001", 2);
    s.Link("I01", "B001", 1);
    s.Link("I02", "B001", 2);
    s.Start();
    s.Set("I01", 2);
    s.Set("I02", 1);
    s.Step();
    EXPECT_EQ(s.Value("B001"), 1);
}

TEST(SimLogic, AndWithEdgeIgnoresInputsOnAtStart) {
    SimProgram s;
    s.Add(BlockType::Input, "I01");
    s.Add(BlockType::AndEdge, "B001", 3);
    s.Link("I01", "B001", 1);
    s.Start();
    s.Set("I01", 1);
    // scan by scan: input on from the start (no edge), off, on again (edge), held on.
    const int in[] = {1, 1, 0, 1, 1};
    const int out[] = {0, 0, 0, 1, 0};
    for (int k = 0; k < 5; ++k) {
        s.Set("I01", in[k]);
        s.Step();
        EXPECT_EQ(s.Value("B001"), out[k]) << "scan " << k;
    }
}

TEST(SimLogic, EdgePulsesAndToggle) {
    SimProgram s;
    s.Add(BlockType::Input, "I01");
    s.Add(BlockType::Dif, "B001", 1);
    s.Add(BlockType::Ddif, "B002", 1);
    s.Add(BlockType::Pulse, "B003", 1);
    for (const char* b : {"B001", "B002", "B003"})
        s.Link("I01", b, 1);
    s.Start();
    const int in[] = {0, 1, 1, 0, 1, 0};
    const int rise[] = {0, 1, 0, 0, 1, 0};
    const int fall[] = {0, 0, 0, 1, 0, 1};
    const int toggle[] = {0, 1, 1, 1, 0, 0};
    for (int k = 0; k < 6; ++k) {
        s.Set("I01", in[k]);
        s.Step();
        EXPECT_EQ(s.Value("B001"), rise[k]) << "scan " << k;
        EXPECT_EQ(s.Value("B002"), fall[k]) << "scan " << k;
        EXPECT_EQ(s.Value("B003"), toggle[k]) << "scan " << k;
    }
}

TEST(SimLogic, RsResetWinsAndHolds) {
    SimProgram s;
    s.Add(BlockType::Input, "I01");
    s.Add(BlockType::Input, "I02");
    s.Add(BlockType::RsTrigger, "B001", 2);
    s.Link("I01", "B001", 1);
    s.Link("I02", "B001", 2);
    s.Start();
    const int set[] = {1, 0, 1, 0};
    const int reset[] = {0, 0, 1, 0};
    const int out[] = {1, 1, 0, 0};
    for (int k = 0; k < 4; ++k) {
        s.Set("I01", set[k]);
        s.Set("I02", reset[k]);
        s.Step();
        EXPECT_EQ(s.Value("B001"), out[k]) << "scan " << k;
    }
}

TEST(SimLogic, TruthTableMask) {
    SimProgram s;
    const char* in[4] = {"I01", "I02", "I03", "I04"};
    for (const char* i : in)
        s.Add(BlockType::Input, i);
    auto* b = s.Add<CBoolean>(BlockType::Boolean, "B001", 4);
    b->m_nTruthMask = 0x8000;
    for (int k = 0; k < 4; ++k)
        s.Link(in[k], "B001", k + 1);
    s.Start();
    for (int pattern = 0; pattern < 16; ++pattern) {
        for (int k = 0; k < 4; ++k)
            s.Set(in[k], (pattern >> k) & 1);
        s.Step();
        EXPECT_EQ(s.Value("B001"), pattern == 15 ? 1 : 0) << pattern;
    }
}

TEST(SimLogic, OutputFollowsItsLinkOrKeepsItsValue) {
    SimProgram s;
    s.Add(BlockType::Input, "I01");
    s.Add(BlockType::Output, "Q01", 1);
    s.Add(BlockType::Output, "Q02", 1);
    s.Link("I01", "Q01", 1);
    s.Start();
    s.Block("Q02")->m_nValue = 1;
    s.Set("I01", 1);
    s.Step();
    EXPECT_EQ(s.Value("Q01"), 1);
    EXPECT_EQ(s.Value("Q02"), 1);
    EXPECT_EQ(s.program.m_ioState.Q[0], 1);
    s.Set("I01", 0);
    s.Step();
    EXPECT_EQ(s.Value("Q01"), 0);
}

TEST(SimLogic, ScanListOrdersMarkersByHexNumber) {
    SimProgram s;
    s.Add(BlockType::Marker, "M0A", 1);
    s.Add(BlockType::Input, "I01");
    s.Add(BlockType::Output, "Q01", 1);
    s.Add(BlockType::Marker, "M02", 1);
    s.Add(BlockType::Input, "I02");
    s.Link("I02", "Q01", 1);
    s.Start();
    // M02 before M0A, then Q01, then the input whose output no link leaves (I01); I02 feeds Q01 and is left
    // out.
    const std::deque<int> expected = {3, 0, 2, 1};
    EXPECT_EQ(s.engine.m_scanList, expected);
}

TEST(SimLogic, MarkerFeedbackSeesThePreviousScan) {
    // I01 -> OR(pin 1); M01 -> OR(pin 2); OR -> NOT -> M01: the marker toggles every scan while I01 is off.
    SimProgram s;
    s.Add(BlockType::Input, "I01");
    s.Add(BlockType::Or, "B001", 2);
    s.Add(BlockType::Not, "B002", 1);
    s.Add(BlockType::Marker, "M01", 1);
    s.Link("I01", "B001", 1);
    s.Link("M01", "B001", 2);
    s.Link("B001", "B002", 1);
    s.Link("B002", "M01", 1);
    s.Start();
    // Every marker is 0 at the end of the first scan; from then on M01 turns each scan.
    const int expected[] = {0, 1, 0, 1};
    for (int k = 0; k < 4; ++k) {
        s.Step();
        EXPECT_EQ(s.Value("M01"), expected[k]) << "scan " << k;
    }
    s.Set("I01", 1);
    s.Step();
    EXPECT_EQ(s.Value("M01"), 0);
}

TEST(SimLogic, ClosedLoopWithoutMarkerEnds) {
    // Two NOT blocks feeding each other and a three-block ring through an AND: no marker breaks them. Each
    // scan must end; a block asked for again while computing answers with its previous value.
    SimProgram s;
    s.Add(BlockType::Not, "B001", 1);
    s.Add(BlockType::Not, "B002", 1);
    s.Link("B001", "B002", 1);
    s.Link("B002", "B001", 1);
    s.Add(BlockType::Input, "I01");
    s.Add(BlockType::And, "B003", 2);
    s.Add(BlockType::Or, "B004", 2);
    s.Add(BlockType::Not, "B005", 1);
    s.Link("I01", "B003", 1);
    s.Link("B005", "B003", 2);
    s.Link("B003", "B004", 1);
    s.Link("B004", "B005", 1);
    s.Add(BlockType::Output, "Q01", 1);
    s.Link("B004", "Q01", 1);
    s.Start();
    s.Set("I01", 1);
    for (int k = 0; k < 5; ++k)
        s.Step();
    // The NOT pair settles to complementary values.
    EXPECT_NE(s.Value("B001"), s.Value("B002"));
    EXPECT_EQ(s.Block("B001")->m_bEvaluating, 0);
    // A link to a block that no longer exists reads 0 instead of failing.
    s.Pin("Q01", "1")->m_strConnection = "B999";
    s.Step();
    EXPECT_EQ(s.Value("Q01"), 0);
}

TEST(SimLogic, SplitPairCarriesTheValue) {
    SimProgram s;
    s.Add(BlockType::Input, "I01");
    s.Add<CSplitBlock>(BlockType::Split, "7", 1, 0);
    auto* second = s.Add<CSplitBlock>(BlockType::Split, "8", 0, 1);
    second->m_nMode = 1;
    s.Add(BlockType::Output, "Q01", 1);
    s.Link("I01", "7", 1);
    s.Link("8", "Q01", 1);
    s.Start();
    s.Set("I01", 1);
    s.Step();
    EXPECT_EQ(s.Value("8"), 1);
    EXPECT_EQ(s.Value("Q01"), 1);
}

} // namespace
