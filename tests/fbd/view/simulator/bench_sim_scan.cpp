// The time of one scan (and timer tick) of a program of 260 blocks, the largest a relay holds: it must stay far
// below the simulator's 400 ms tick.
#include "SimTestSupport.h"

#include <benchmark/benchmark.h>

namespace {

void ScanOf260Blocks(benchmark::State& state) {
    fbd::test::SimProgram s;
    fbd::test::BuildChainOf260Blocks(s);
    s.Start();
    int k = 0;
    for (auto _ : state) {
        s.Set("I01", ++k % 2);
        s.Step();
    }
    state.counters["blocks"] = (double)s.program.m_blockList.Size();
}

} // namespace

BENCHMARK(ScanOf260Blocks)->Unit(benchmark::kMicrosecond);
