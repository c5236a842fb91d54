// One scan of a full ladder: 300 four-cell lines, and 200 six-cell lines, whose coils cycle through every
// element and block kind (outputs, markers, timers in every mode, counters, comparators, clock switches, HMI,
// PWM, data link, AS, MD, PID, MX, ramps, registers, MU and SHIFT) with parameters from constants and live
// references, and vertical links between the lines. A scan is expected far below 100 us (a four-thousandth of
// the 400 ms tick). Each reports "fills": a scan's thread CPU time in full-HD fills of the drawing layer
// measured in the same process (tests/support/FullHdFill.h), so the figure says as much on a loaded machine
// as on an idle one; "us_per_scan" is the same CPU time in microseconds.
#include "lad/sim/LadScan.h"

#include "tests/support/FullHdFill.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

using namespace lad;

namespace {

const char* const kCoils[] = {" Q%02X", "PM%02X", " N%02X", " Y%02X", " T%02X", " C%02X", " G%02X",
                              " R%02X", " H%02X", " P%02X", " L%02X", "AS%02X", "MD%02X", "PI%02X",
                              "MX%02X", "AR%02X", "DR%02X", "MU%02X", " S01"};
const int kCounts[] = {8, 63, 63, 12, 31, 31, 31, 31, 31, 2, 8, 31, 31, 15, 15, 15, 240, 15, 1};

void FillTables(CLadProgram& p) {
    auto entry = [&](LadTable t, int size, int n) { return p.TableBytes(t).data() + 1 + size * (n - 1); };
    for (int n = 1; n <= 31; ++n) {
        BYTE* t = entry(LadTable::T, 10, n);
        t[1] = (BYTE)(((n % 7) + 1) << 4 | 2);
        t[2] = n % 3 == 0 ? 0xB1 : 0x00; // every third preset is the value of T01
        t[3] = 0x30;
        BYTE* c = entry(LadTable::C, 10, n);
        c[1] = (BYTE)(((n % 8) + 1) << 4 | 1);
        c[8] = 0x05;
        BYTE* g = entry(LadTable::G, 10, n);
        g[1] = (BYTE)((n % 8) << 4);
        g[3] = 0x20;
        g[6] = 0xF4; // Ax: the value of T n
        g[4] = (BYTE)n;
        BYTE* r = entry(LadTable::R, 10, n);
        r[1] = (BYTE)(((n % 4) + 1) << 4);
        BYTE* as = entry(LadTable::AS, 20, n);
        as[1] = 0x40; // V1: T n
        as[2] = (BYTE)n;
        as[10] = 1;
        as[11] = (BYTE)n;
        BYTE* md = entry(LadTable::MD, 20, n);
        md[1] = 0x90; // V1: AS n
        md[2] = (BYTE)n;
    }
    for (int n = 1; n <= 15; ++n) {
        BYTE* pi = entry(LadTable::PI, 30, n);
        pi[2] = 0x80; // SV: DR n
        pi[3] = (BYTE)n;
        BYTE* mx = entry(LadTable::MX, 20, n);
        mx[2] = 0xA0; // V1: MD n
        mx[3] = (BYTE)n;
        BYTE* ar = entry(LadTable::AR, 30, n);
        ar[1] = (BYTE)((n % 2 + 1) << 4);
        BYTE* mu = entry(LadTable::MU, 10, n);
        mu[2] = 0xC0;
        mu[3] = (BYTE)n;
    }
    for (int n = 1; n <= 240; ++n) {
        BYTE* dr = entry(LadTable::DR, 10, n);
        dr[1] = 0x50; // source: C n
        dr[2] = (BYTE)(n % 31 + 1);
    }
    for (int n = 1; n <= 8; ++n)
        entry(LadTable::L, 10, n)[1] = (BYTE)(0x40 | (n % 2));
    p.m_tblAQ[1] = 0x80; // AQ1: DR01
    p.m_tblAQ[2] = 1;
}

CLadProgram FullProgram(bool bWide) {
    CLadProgram p;
    p.m_bWideLines = bWide ? 1 : 0;
    p.SetGridGeometry();
    p.BlankGrid();
    p.m_nLineCount = p.m_nGridLines;
    const int nCells = p.CellsPerLine();
    for (int r = 0; r < p.m_nGridLines; ++r) {
        for (int c = 0; c < nCells - 1; ++c) {
            char text[8];
            static const char kLetters[] = "IXQMTCGiym";
            std::snprintf(text, sizeof text, "%c%02X", kLetters[(r + c) % 10], (r * 3 + c) % 8 + 1);
            std::memcpy(p.m_cells + p.CellOffset(r, c), text, 3);
        }
        if (r % 5 == 0)
            p.m_cells[p.CellOffset(r, 1)] = 'D';
        if (r % 4 != 0)
            p.m_links[p.CellOffset(r, r % (nCells - 1)) + 2] = 3;
        const int k = r % (int)std::size(kCoils);
        char coil[8];
        std::snprintf(coil, sizeof coil, kCoils[k], (r / (int)std::size(kCoils)) % kCounts[k] + 1);
        std::memcpy(p.m_cells + p.CellOffset(r, nCells - 1), coil, 4);
    }
    FillTables(p);
    return p;
}

void ScanBench(benchmark::State& state, bool bWide) {
    const CLadProgram p = FullProgram(bWide);
    CLadRunState s;
    CLadScan scan(p, s);
    s.Reset(p);
    scan.Start();
    const double fill = quarn::bench::FullHdFillSeconds();
    int n = 0;
    const double t0 = quarn::bench::ThreadCpuSeconds();
    for (auto _ : state) {
        s.m_simI[n % 12] ^= 1;
        ++n;
        scan.Scan();
        scan.TickTimers();
        benchmark::DoNotOptimize(s.m_cellState);
    }
    const double seconds = quarn::bench::ThreadCpuSeconds() - t0;
    state.counters["lines"] = p.m_nGridLines;
    state.counters["us_per_scan"] = state.iterations() ? seconds / (double)state.iterations() * 1e6 : 0;
    quarn::bench::ReportFills(state, seconds, fill);
}

void BM_Scan300Lines(benchmark::State& state) {
    ScanBench(state, false);
}
void BM_Scan200SixCellLines(benchmark::State& state) {
    ScanBench(state, true);
}

} // namespace

BENCHMARK(BM_Scan300Lines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Scan200SixCellLines)->Unit(benchmark::kMicrosecond);
