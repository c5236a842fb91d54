// Parameter pins fed by links: the source values in the parameter's units and the run-time refresh that
// limits and scales them before each computation.
#include "SimTestSupport.h"

#include "fbd/blocks/AnalogBlocks.h"
#include "fbd/blocks/Counter.h"
#include "fbd/blocks/HsInputDr.h"
#include "fbd/blocks/Pwm.h"
#include "fbd/blocks/Timer.h"

using namespace fbd;
using fbd::test::SimProgram;

namespace {

TEST(SimSources, ValuesByKindOfSource) {
    SimProgram s;
    s.Add(BlockType::AnalogInput, "A2");
    s.program.m_analogValues[2] = 3.456f;
    auto* c = s.Add<CCounter>(BlockType::Counter, "B010", 3);
    // V1 has the calibration of channel 1 (the first element of the gain and offset tables), as the block
    // itself shows it.
    s.Add(BlockType::AnalogValue, "V1");
    s.program.m_analogGain[0] = 2;
    s.program.m_analogOffset[0] = 1;
    s.program.m_analogValues[1] = 4.5f;
    auto* t = s.Add<CTimer>(BlockType::Timer, "B011", 2, 2); // outputs "0" (bit) and "1" (time)
    t->m_nTimeBase1 = 1;
    t->m_fCurValue1 = 12.3f;
    s.Add(BlockType::AnalogValue, "V9"); // a channel beyond the gain table
    // The last channel: 3 x 1.5 V - 2 = 2.50, in hundredths 250.
    s.Add(BlockType::AnalogValue, "V8");
    s.program.m_analogGain[7] = 3;
    s.program.m_analogOffset[7] = -2;
    s.program.m_analogValues[8] = 1.5f;
    s.Add<CTimer>(BlockType::Timer, "B002", 2);
    s.Link("V8", "B002", 1);
    s.Add(BlockType::AnalogInput, "A9");
    s.Add<CTimer>(BlockType::Timer, "B001", 6);
    s.Link("A2", "B001", 1);
    s.Link("B010", "B001", 2);
    s.Link("V1", "B001", 3);
    s.Link("B011", "B001", 4, "1");
    s.Link("V9", "B001", 5);
    EXPECT_EQ(s.engine.GetSourceValue("B001", 1, 4), 345);
    c->m_nCurValue = 123456;
    EXPECT_EQ(s.engine.GetSourceValue("B001", 2, 4), 9999);
    EXPECT_EQ(s.engine.GetSourceValue("B001", 2, 6), 123456);
    c->m_nCurValue = -123;
    EXPECT_EQ(s.engine.GetSourceValue("B001", 2, 4), -123);
    EXPECT_EQ(s.engine.GetSourceValue("B001", 3, 6), 1000);
    s.program.m_analogValues[1] = 52.0f;
    EXPECT_EQ(s.engine.GetSourceValue("B001", 3, 4), 9999);
    EXPECT_EQ(s.engine.GetSourceValue("B001", 3, 6), 10500);
    EXPECT_EQ(s.engine.GetSourceValue("B001", 4, 4), 123);
    EXPECT_EQ(s.engine.GetSourceValue("B001", 5, 4), -1); // no value rather than a read past the table
    EXPECT_EQ(s.engine.GetSourceValue("B002", 1, 4), 250);
    // An unlinked pin: false, the value untouched; a pin that does not exist: true without a value.
    int v = 77;
    EXPECT_FALSE(s.engine.GetInputSourceValue("B001", 6, 4, &v));
    EXPECT_EQ(v, 77);
    EXPECT_EQ(s.engine.GetSourceValue("B001", 6, 4), -1);
    EXPECT_TRUE(s.engine.GetInputSourceValue("B001", 9, 4, &v));
    EXPECT_EQ(v, 77);
    EXPECT_TRUE(s.engine.IsPinLinked("B001", 1));
    EXPECT_FALSE(s.engine.IsPinLinked("B001", 6));
    EXPECT_FALSE(s.engine.IsPinLinked("B001", 9));
}

TEST(SimSources, PwmStagePairs) {
    SimProgram s;
    auto* w = s.Add<CPWM>(BlockType::Pwm, "P01", 6);
    w->m_nMode = 1;
    w->m_nStage = 3;
    w->m_nWidth[3] = 250;
    w->m_nPeriod[3] = 900;
    EXPECT_TRUE(s.engine.IsPinLinked("P01", 5));
    EXPECT_EQ(s.engine.GetSourceValue("P01", 5, 6), 250);
    EXPECT_EQ(s.engine.GetSourceValue("P01", 6, 6), 900);
    w->m_nWidthSource[3] = 3; // analog input channel ...
    w->m_nWidth[3] = 300;     // ... far outside the table: no value
    EXPECT_EQ(s.engine.GetSourceValue("P01", 5, 6), -1);
}

TEST(SimSources, RefreshLimitsAndScalesLinkedPresets) {
    struct Case {
        int count, base;
        float preset;
    };
    const Case cases[] = {{250, 0, 2.5f}, {250, 2, 250.0f}, {12000, 2, 9999.0f}, {-40, 2, 0.0f}};
    for (const Case& c : cases) {
        SimProgram s;
        auto* src = s.Add<CCounter>(BlockType::Counter, "B010", 3);
        auto* t = s.Add<CTimer>(BlockType::Timer, "B001", 2);
        t->m_nTimeBase1 = c.base;
        s.Link("B010", "B001", 2);
        s.Start();
        s.Step();
        src->m_nCurValue = c.count;
        s.Step();
        EXPECT_FLOAT_EQ(t->m_fRunPreset1, c.preset) << c.count;
    }
}

TEST(SimSources, AnalogOutputIsLimitedByItsMode) {
    SimProgram s;
    auto* src = s.Add<CCounter>(BlockType::Counter, "B010", 3);
    auto* aq = s.Add<CAQ>(BlockType::AnalogOutput, "AQ01", 1);
    s.Link("B010", "AQ01", 1);
    s.program.m_aqModes[0] = 1; // AQ01 a current output, as its AQ settings store it
    s.Start();
    s.Step();
    src->m_nCurValue = 800;
    s.Step();
    EXPECT_EQ(aq->m_nCurValue, 500);
    EXPECT_EQ(s.program.m_nAnalogOutValues[1], 500);
    EXPECT_EQ(s.engine.m_aqCounts[1], 2047);
    s.program.m_aqModes[0] = 0; // a voltage output again: the next scan reads the table
    src->m_nCurValue = 1000;
    s.Step();
    EXPECT_EQ(s.engine.m_aqCounts[1], 4095);
}

TEST(SimSources, LinkedDataRegisterAlsoFillsRegister224) {
    SimProgram s;
    s.Add(BlockType::Input, "I01");
    auto* src = s.Add<CCounter>(BlockType::Counter, "B010", 3);
    auto* d = s.Add<CDR>(BlockType::DataRegister, "B001", 2);
    s.Link("I01", "B001", 1);
    s.Link("B010", "B001", 2);
    s.Start();
    src->m_nMode = 1; // counts up to 9999 and keeps its count
    s.Set("I01", 1);
    s.Step(); // the counter's first evaluation starts it from 0
    src->m_nCurValue = 4321;
    s.Step();
    EXPECT_TRUE(s.engine.IsPinLinked("B001", 2));
    EXPECT_EQ(s.engine.GetSourceValue("B001", 2, 6), 4321);
    EXPECT_EQ(d->m_nPreset, 4321);
    EXPECT_EQ(d->m_nCurValue, 4321);
    EXPECT_EQ(s.engine.FindDrValue(224), 4321);
}

TEST(SimSources, JustSetInputFlagEndsWithTheNextScan) {
    SimProgram s;
    s.Add(BlockType::Input, "I01");
    s.Start();
    s.Step();
    s.Set("I01", 1); // previous 0, flagged just set
    EXPECT_EQ(SwitchMarksOf(s.Block("I01"))->m_bJustSet, 1);
    s.Step();
    EXPECT_EQ(SwitchMarksOf(s.Block("I01"))->m_bJustSet, 0);
    s.Step();
    EXPECT_EQ(s.Block("I01")->m_nPrevValue, 1);
}

} // namespace
