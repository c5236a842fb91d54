// The helpers that act on blocks by name: data registers by number, split pairs, the data links through the
// switch states, the shift step and the counter clamp after a preset edit.
#include "SimTestSupport.h"

#include "fbd/blocks/Counter.h"
#include "fbd/blocks/HsInputDr.h"
#include "fbd/blocks/SimpleBlocks.h"

using namespace fbd;
using fbd::test::SimProgram;

namespace {

TEST(SimHelpers, DataRegisterByNumber) {
    SimProgram s;
    auto* a = s.Add<CDR>(BlockType::DataRegister, "B001", 2);
    auto* b = s.Add<CDR>(BlockType::DataRegister, "B002", 2);
    a->m_nDrNo = b->m_nDrNo = 5;
    a->m_nCurValue = 11;
    b->m_nCurValue = 22;
    s.program.m_specialDr[29] = 77;
    EXPECT_EQ(s.engine.FindDrValue(5), 11); // the first in the list wins
    EXPECT_EQ(s.engine.FindDrValue(7), 0);
    EXPECT_EQ(s.engine.FindDrValue(230), 77);
    // Numbers outside the registers read 0 instead of reading past the table.
    EXPECT_EQ(s.engine.FindDrValue(241), 0);
    EXPECT_EQ(s.engine.FindDrValue(100000), 0);
    EXPECT_EQ(s.engine.FindDrValue(-3), 0);
}

TEST(SimHelpers, SplitPairsTakeTheirSourcesValues) {
    SimProgram s;
    s.Add(BlockType::Input, "I01")->m_nValue = 1;
    s.Add(BlockType::Split, "7", 1, 0);
    s.Add(BlockType::Split, "8", 0, 1);
    s.Link("I01", "7", 1);
    s.engine.UpdateSplitBlockPairs();
    EXPECT_EQ(s.Value("7"), 1);
    EXPECT_EQ(s.Value("8"), 1);
}

TEST(SimHelpers, DataLinksSendAndReceiveThroughTheSwitchStates) {
    SimProgram s;
    for (int k = 1; k <= 4; ++k) {
        CString m, q;
        m.Format("M%.2X", k);
        q.Format("Q%.2X", k);
        s.Add(BlockType::Marker, m, 1);
        s.Add(BlockType::Output, q, 1);
    }
    s.program.m_ioState.M[0] = 1;
    s.program.m_ioState.M[2] = 1;
    s.engine.CopyLinkRangeOut(10, 4, 1, 4);
    EXPECT_EQ(s.engine.m_switchStates[9], 1);
    EXPECT_EQ(s.engine.m_switchStates[10], 0);
    EXPECT_EQ(s.engine.m_switchStates[11], 1);
    EXPECT_EQ(s.engine.m_switchStates[12], 0);
    s.engine.ApplyLinkRange(10, 2, 1, 4);
    EXPECT_EQ(s.Value("Q01"), 1);
    EXPECT_EQ(s.Value("Q03"), 1);
    EXPECT_EQ(s.program.m_ioState.Q[2], 1);
    EXPECT_TRUE(s.engine.IsHeld(s.Block("Q01")));
    EXPECT_TRUE(s.engine.IsHeld(s.Block("Q04")));
    // Ranges that reach past slot 64 or the area's table stop at their ends.
    s.engine.CopyLinkRangeOut(62, 4, 60, 10);
    s.engine.ApplyLinkRange(63, 2, 7, 10);
    s.engine.ApplyLinkRange(-5, 0, 1, 3);
    EXPECT_EQ(s.program.m_ioState.Q[7], 0);
}

TEST(SimHelpers, ReceiveLinkHoldsItsOutputsForTheScanAndNotWhileMonitoring) {
    SimProgram s;
    s.Add(BlockType::Input, "I01");
    s.Add(BlockType::Output, "Q01", 1);
    s.Link("I01", "Q01", 1);
    auto* l = s.Add<CLink>(BlockType::DataLink, "L01", 1, 0);
    l->m_nParam[0] = 1; // receive
    l->m_nParam[1] = 2; // Q
    l->m_nParam[2] = 1; // from Q01
    l->m_nParam[3] = 5; // slot 5
    l->m_nParam[4] = 1;
    s.Start();
    l->m_nValue = 1; // active (its input unlinked keeps the value)
    s.engine.m_switchStates[4] = 1;
    s.Step();
    EXPECT_EQ(s.Value("Q01"), 1); // held against its linked input I01 (off)
    s.engine.m_bMonitoring = 1;
    s.engine.m_switchStates[4] = 0;
    s.Step();
    EXPECT_EQ(s.Value("Q01"), 0); // not held: follows I01
}

// A receive link whose first element lies beyond two hex digits (a damaged project file: Q101, Q201, or a
// negative number) names a block no program holds: Q01 keeps following its own input, and no element state
// changes.
TEST(SimHelpers, ReceiveLinkBeyondTwoHexDigitsNamesNoBlock) {
    for (int first : {0x101, 0x201, -255}) {
        SCOPED_TRACE(first);
        SimProgram s;
        s.Add(BlockType::Input, "I01");
        s.Add(BlockType::Output, "Q01", 1);
        s.Link("I01", "Q01", 1);
        auto* l = s.Add<CLink>(BlockType::DataLink, "L01", 1, 0);
        l->m_nParam[0] = 1; // receive
        l->m_nParam[1] = 2; // Q
        l->m_nParam[2] = first;
        l->m_nParam[3] = 5; // slot 5
        l->m_nParam[4] = 1;
        s.Start();
        l->m_nValue = 1;
        s.engine.m_switchStates[4] = 1;
        s.Step();
        EXPECT_FALSE(s.engine.IsHeld(s.Block("Q01")));
        EXPECT_EQ(s.Value("Q01"), 0);
        EXPECT_EQ(s.program.m_ioState.Q[0], 0);
    }
}

TEST(SimHelpers, ShiftStepDrivesOneOutputOfItsRun) {
    struct Case {
        int first, count, pos;
        int expectedOn; // the output number on
    };
    const Case cases[] = {{1, 8, 3, 3}, {5, 4, 1, 5}};
    for (const Case& c : cases) {
        SimProgram s;
        for (int k = 1; k <= 9; ++k) {
            CString q;
            q.Format("Q%.2X", k);
            s.Add(BlockType::Output, q, 1)->m_nValue = k == 9 ? 1 : 0;
        }
        auto* sh = s.Add<CShift>(BlockType::Shift, "S01", 3, 0);
        sh->m_nParam[0] = 0;
        sh->m_nParam[1] = c.count;
        sh->m_nParam[2] = c.first;
        sh->m_nValue = 1;
        s.engine.m_nShiftPos = c.pos;
        s.engine.ShiftStep();
        for (int k = c.first; k < c.first + c.count; ++k) {
            CString q;
            q.Format("Q%.2X", k);
            EXPECT_EQ(s.Value(q), k == c.expectedOn ? 1 : 0) << q;
            if (k <= 8) {
                EXPECT_EQ(s.program.m_ioState.Q[k - 1], k == c.expectedOn ? 1 : 0) << q;
            }
        }
        EXPECT_EQ(s.Value("Q09"), 1); // outside the run: untouched
    }
}

TEST(SimHelpers, ShiftStepLeavesOutputsAloneWhenDisabledOrOutOfRange) {
    SimProgram s;
    s.Add(BlockType::Output, "Q01", 1)->m_nValue = 1;
    auto* sh = s.Add<CShift>(BlockType::Shift, "S01", 3, 0);
    sh->m_nValue = 0;
    s.engine.m_nShiftPos = 2;
    s.engine.ShiftStep();
    EXPECT_EQ(s.Value("Q01"), 1);
    // A damaged first output (from a file or a relay) writes no element outside its table.
    sh->m_nValue = 1;
    sh->m_nParam[1] = 40;
    sh->m_nParam[2] = 250;
    s.engine.ShiftStep();
    sh->m_nParam[2] = -30;
    s.engine.ShiftStep();
    EXPECT_EQ(s.Value("Q01"), 0);
}

TEST(SimHelpers, CounterClampAfterPresetEditOnlyWhileRunning) {
    struct Case {
        int mode, count, preset;
        bool running;
        int expected;
    };
    const Case cases[] = {{0, 12, 10, true, 10},
                          {2, 12, 10, true, 10},
                          {1, 12, 10, true, 12},
                          {0, 8, 10, true, 8},
                          {0, 12, 10, false, 12}};
    for (const Case& c : cases) {
        SimProgram s;
        auto* ct = s.Add<CCounter>(BlockType::Counter, "B001", 3);
        ct->m_nMode = c.mode;
        ct->m_nCurValue = c.count;
        ct->m_nPreset = c.preset;
        s.engine.m_bRunning = c.running ? 1 : 0;
        s.engine.ClampBlockRuntimeValues("B001");
        EXPECT_EQ(ct->m_nCurValue, c.expected) << "mode " << c.mode << " count " << c.count;
    }
}

} // namespace
