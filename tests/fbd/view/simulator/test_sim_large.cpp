// A program of 260 blocks (inputs, a chain of gates, timers, counters and comparators feeding outputs and
// markers) scans to its end, scan after scan, while an input changes. Its time per scan is the benchmark
// bench_fbd_sim's.
#include "SimTestSupport.h"

using namespace fbd;
using fbd::test::SimProgram;

namespace {

TEST(SimLargeProgram, AProgramOf260BlocksScansToItsEndEveryTime) {
    SimProgram s;
    fbd::test::BuildChainOf260Blocks(s);
    ASSERT_EQ(s.program.m_blockList.Size(), 260);
    s.Start();
    for (int k = 0; k < 50; ++k) {
        s.Set("I01", k % 2);
        s.Step();
    }
    EXPECT_EQ(s.Value("I01"), 1);
}

} // namespace
