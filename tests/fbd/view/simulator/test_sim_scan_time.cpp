// The time of one scan of a program of 260 blocks (inputs, a chain of gates, timers, counters and
// comparators feeding outputs and markers): it must stay far below the 400 ms tick. The figure is printed.
#include "SimTestSupport.h"

#include "fbd/blocks/Counter.h"
#include "fbd/blocks/Timer.h"

#include <chrono>
#include <cstdio>

using namespace fbd;
using fbd::test::SimProgram;

namespace {

TEST(SimScanTime, ScanOf260Blocks) {
    SimProgram s;
    for (int k = 1; k <= 12; ++k) {
        CString name;
        name.Format("I%.2X", k);
        s.Add(BlockType::Input, name);
    }
    const BlockType kinds[] = {BlockType::And, BlockType::Or,         BlockType::Timer, BlockType::Counter,
                               BlockType::Xor, BlockType::Comparator, BlockType::Nand,  BlockType::RsTrigger};
    CString prev = "I01";
    int blocks = 12;
    int n = 0;
    while (blocks < 260 - 8) {
        CString name;
        name.Format("B%.3d", ++n);
        const BlockType kind = kinds[n % 8];
        CItemBase* b = s.Add(kind, name, 3);
        if (kind == BlockType::Timer)
            static_cast<CTimer*>(b)->m_fPreset1 = 0.8f;
        if (kind == BlockType::Counter)
            static_cast<CCounter*>(b)->m_nPreset = 5;
        s.Link(prev, name, 1);
        CString in;
        in.Format("I%.2X", 1 + n % 12);
        s.Link(in, name, 2);
        prev = name;
        ++blocks;
    }
    for (int k = 1; k <= 8; ++k) {
        CString q;
        q.Format(k <= 4 ? "Q%.2X" : "M%.2X", k);
        s.Add(k <= 4 ? BlockType::Output : BlockType::Marker, q, 1);
        s.Link(prev, q, 1);
    }
    ASSERT_EQ(s.program.m_blockList.Size(), 260);
    s.Start();
    const int scans = 50;
    const auto t0 = std::chrono::steady_clock::now();
    for (int k = 0; k < scans; ++k) {
        s.Set("I01", k % 2);
        s.Step();
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / scans;
    std::printf("one scan of a 260-block program: %.3f ms\n", ms);
    RecordProperty("scan_us", (int)(ms * 1000.0));
    EXPECT_LT(ms, 100.0);
}

} // namespace
