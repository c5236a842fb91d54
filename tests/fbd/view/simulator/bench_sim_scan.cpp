// The time of one scan (and timer tick) of a chain program of 260 blocks (the largest a relay holds), 1,000 and
// 4,000 blocks (near the largest a project file may hold): us_per_block must stay flat as the program grows,
// and "fills" gives the scan in full-HD fills of the drawing layer measured in the same run (the goal for 260
// blocks: at most a quarter of a fill). Both are CPU times of the benchmark's thread, so a busy machine changes
// them little.
#include "SimTestSupport.h"

#include "tests/support/FullHdFill.h"

#include <benchmark/benchmark.h>

namespace {

void ScanOfBlocks(benchmark::State& state) {
    fbd::test::SimProgram s;
    fbd::test::BuildChainOfBlocks(s, (int)state.range(0));
    s.Start();
    const double fill = quarn::bench::FullHdFillSeconds();
    int k = 0;
    const double t0 = quarn::bench::ThreadCpuSeconds();
    for (auto _ : state) {
        s.Set("I01", ++k % 2);
        s.Step();
    }
    const double seconds = quarn::bench::ThreadCpuSeconds() - t0;
    const double blocks = (double)s.program.m_blockList.Size();
    state.counters["blocks"] = blocks;
    state.counters["us_per_block"] = state.iterations() ? seconds / (double)state.iterations() / blocks * 1e6 : 0;
    quarn::bench::ReportFills(state, seconds, fill);
}

} // namespace

BENCHMARK(ScanOfBlocks)->Arg(260)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);
