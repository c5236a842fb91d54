// The yardstick of the speed benchmarks: the time of one full-HD FillRect of the drawing layer (bench_gdi's
// BM_FillRect1080p), measured in the benchmark's own run. A time divided by it is a count of fills, which says
// how fast the code is whatever the speed or the load of the machine it runs on.
#pragma once

#include "platform/gdi/Gdi.h"

#include <time.h>

namespace quarn::bench {

// CPU seconds of the calling thread: on a machine other work keeps busy, a time measured this way changes far
// less than a wall-clock time, and a ratio of two such times hardly at all.
inline double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

// CPU seconds of one full-HD fill: the fastest of 250 batches of 4 fills (about 0.2 s of fills), on a surface
// filled once before.
//
// The fill writes 8 MB, more than a core's caches hold, so its speed is the share of the shared cache and of
// the memory bandwidth that the machine's other work leaves it, and on a loaded machine that share changes
// from one moment to the next. A batch is slowed by that traffic, an interrupt or a move to another core,
// never sped up, so the fastest batch over a window long enough to meet a quiet moment is the fill of this
// machine itself: on the shared build machine at load 17 the median of 15 batches moved 206-341 us between
// runs, the fastest of 25 batches 178-293 us, the fastest of 250 batches 175-212 us (docs/benchmarks.md).
// The first fill of a fresh buffer, which takes its page faults, is left out. Every figure in fills divides
// by this one definition, and bench_gdi's yardstick row shows it (`fill_us`).
inline double FullHdFillSeconds() {
    constexpr int kWidth = 1920, kHeight = 1080, kBatches = 250, kFillsPerBatch = 4;
    HDC dc = ::CreateCompatibleDC(nullptr);
    HBITMAP bitmap = ::CreateCompatibleBitmap(dc, kWidth, kHeight);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    HBRUSH brush = ::CreateSolidBrush(RGB(10, 200, 30));
    RECT r{0, 0, kWidth, kHeight};
    ::FillRect(dc, &r, brush);
    double fastest = 0;
    for (int b = 0; b < kBatches; ++b) {
        const double t0 = ThreadCpuSeconds();
        for (int k = 0; k < kFillsPerBatch; ++k)
            ::FillRect(dc, &r, brush);
        const double each = (ThreadCpuSeconds() - t0) / kFillsPerBatch;
        if (b == 0 || each < fastest)
            fastest = each;
    }
    ::DeleteObject(brush);
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    return fastest;
}

// Adds the counters "fills" (CPU time per iteration in full-HD fills) and "fill_us" (the fill itself) to a
// benchmark that measured the CPU seconds of its whole loop (ThreadCpuSeconds).
template <class State> void ReportFills(State& state, double loopSeconds, double fillSeconds) {
    const double perIteration = state.iterations() ? loopSeconds / (double)state.iterations() : 0.0;
    state.counters["fills"] = fillSeconds > 0 ? perIteration / fillSeconds : 0.0;
    state.counters["fill_us"] = fillSeconds * 1e6;
}

} // namespace quarn::bench
