// The yardstick of the speed benchmarks: the time of one full-HD FillRect of the drawing layer (bench_gdi's
// BM_FillRect1080p), measured in the benchmark's own run. A time divided by it is a count of fills, which says
// how fast the code is whatever the speed or the load of the machine it runs on.
#pragma once

#include "platform/gdi/Gdi.h"

#include <algorithm>
#include <vector>

#include <time.h>

namespace quarn::bench {

// CPU seconds of the calling thread: on a machine other work keeps busy, a time measured this way changes far
// less than a wall-clock time, and a ratio of two such times hardly at all.
inline double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

// CPU seconds of one full-HD fill: the median of 15 batches of 4 fills, after one to warm the surface up.
inline double FullHdFillSeconds() {
    constexpr int kWidth = 1920, kHeight = 1080;
    HDC dc = ::CreateCompatibleDC(nullptr);
    HBITMAP bitmap = ::CreateCompatibleBitmap(dc, kWidth, kHeight);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    HBRUSH brush = ::CreateSolidBrush(RGB(10, 200, 30));
    RECT r{0, 0, kWidth, kHeight};
    ::FillRect(dc, &r, brush);
    std::vector<double> batches;
    for (int b = 0; b < 15; ++b) {
        const double t0 = ThreadCpuSeconds();
        for (int k = 0; k < 4; ++k)
            ::FillRect(dc, &r, brush);
        batches.push_back((ThreadCpuSeconds() - t0) / 4);
    }
    ::DeleteObject(brush);
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    std::nth_element(batches.begin(), batches.begin() + 7, batches.end());
    return batches[7];
}

// Adds the counters "fills" (CPU time per iteration in full-HD fills) and "fill_us" (the fill itself) to a
// benchmark that measured the CPU seconds of its whole loop (ThreadCpuSeconds).
template <class State> void ReportFills(State& state, double loopSeconds, double fillSeconds) {
    const double perIteration = state.iterations() ? loopSeconds / (double)state.iterations() : 0.0;
    state.counters["fills"] = fillSeconds > 0 ? perIteration / fillSeconds : 0.0;
    state.counters["fill_us"] = fillSeconds * 1e6;
}

} // namespace quarn::bench
