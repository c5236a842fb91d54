// The time of one scan (and timer tick) of a chain program of 260 blocks (the largest a relay holds), 1,000 and
// 4,000 blocks (near the largest a project file may hold): us_per_block must stay flat as the program grows
// (vs_260: the ratio to the 260-block program's us_per_block of the same run), and "fills" gives the scan in
// full-HD fills of the drawing layer measured in the same run (the goal for 260 blocks: at most a quarter of a
// fill). Both are CPU times of the benchmark's thread, so a busy machine changes them little. The second
// argument starts a new chain every so many blocks: the same program but for the depth of the evaluation, which
// shows whether the depth or the amount of data decides the time per block.
//
// With repetitions, each size also reports the minimum over them ("_min"): the scan is bound by the memory it
// touches, and another program's work on the machine only adds time to it (its cache lines evicted, the thread
// moved), so the fastest repetition is the one nearest the scan's own cost. Run with
// --benchmark_enable_random_interleaving=true, the sizes take turns, so a busy stretch of the machine falls on
// all of them alike (tools/bench-report.sh takes the ratio of the minima).
#include "SimTestSupport.h"

#include "tests/support/FullHdFill.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

double g_perBlock260 = 0;

// The programs, built once a process: a repetition goes on scanning the program the last one left (building the
// 4,000-block program takes seconds, the scans milliseconds).
fbd::test::SimProgram& ProgramOf(int nBlocks, int nRun) {
    static std::map<std::pair<int, int>, std::unique_ptr<fbd::test::SimProgram>> programs;
    auto& p = programs[{nBlocks, nRun}];
    if (!p) {
        p = std::make_unique<fbd::test::SimProgram>();
        fbd::test::BuildChainOfBlocks(*p, nBlocks, nRun);
        // As the view's simulator runs it: the stored values the run writes over are kept.
        p->engine.KeepStoredValues();
        p->Start();
    }
    return *p;
}

void ScanOfBlocks(benchmark::State& state) {
    fbd::test::SimProgram& s = ProgramOf((int)state.range(0), (int)state.range(1));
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
    const double perBlock = state.iterations() ? seconds / (double)state.iterations() / blocks * 1e6 : 0;
    state.counters["us_per_block"] = perBlock;
    if (state.range(0) == 260 && state.range(1) == 0)
        g_perBlock260 = perBlock;
    else if (g_perBlock260 > 0)
        state.counters["vs_260"] = perBlock / g_perBlock260;
    quarn::bench::ReportFills(state, seconds, fill);
}

} // namespace

BENCHMARK(ScanOfBlocks)
    ->Args({260, 0})
    ->Args({1000, 0})
    ->Args({4000, 0})
    ->Args({4000, 240})
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->Unit(benchmark::kMicrosecond);
