// Speed of QuarnLAD's panel: the program page of a full ladder built again, the contact glyphs after a scan
// of every line, and one live paint of the run screen with a timer's value page (the page painted again from
// the run records, the relay picture, the terminals and the 64 LCD characters).
#include "lad/view/panel/LadPanel.h"

#include "lad/sim/LadRunState.h"

#include "platform/gdi/Gdi.h"
#include "platform/os/Resource.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

namespace {

using namespace lad;

struct Host : ILadPanelHost {
    LadRunState& RunState() override { return run; }
    LadRunState run;
};

// A panel on a ladder whose 300 lines all hold three contacts and a coil.
struct Fixture {
    Fixture() {
        std::memcpy(program.m_header, "QUARNLAD Ver26", 14);
        const char line[16] = {'I', '0', '1', '-', 'x', '0', '2', '-', 'M', '0', '3', '-', 7, 'Q', '0', '1'};
        for (int l = 0; l < kLadderLines; ++l)
            std::memcpy(program.m_cells + 16 * l, line, 16);
        host.run.pRecords = records.get();
        panel.LayoutPanel(1, 0, 0);
    }
    CLadProgram program;
    Host host;
    CLadPanel panel{program, host};
    std::unique_ptr<CLadRunState> records = std::make_unique<CLadRunState>();
};

void BM_ProgramPage(benchmark::State& state) {
    Fixture f;
    f.panel.m_nPanelLevel = 2;
    f.panel.m_nPanelMenu = 1;
    f.panel.BuildLcdProgramPage(1);
    for (auto _ : state) {
        f.panel.BuildLcdProgramPage(2);
        benchmark::DoNotOptimize(f.panel.m_lcdCells[16 * 299]);
    }
}
BENCHMARK(BM_ProgramPage)->Unit(benchmark::kMicrosecond);

void BM_ContactGlyphsAfterScan(benchmark::State& state) {
    Fixture f;
    f.host.run.bSimulation = 1;
    f.panel.m_nPanelLevel = 2;
    f.panel.m_nPanelMenu = 1;
    f.panel.BuildLcdProgramPage(1);
    int flip = 0;
    for (auto _ : state) {
        flip ^= 1;
        for (int l = 0; l < kLadderLines; ++l)
            for (int k = 0; k < 3; ++k)
                f.host.run.lineStates[l][k] = (l + k + flip) & 1;
        f.panel.UpdateLcdContactGlyphs();
        benchmark::DoNotOptimize(f.panel.m_lcdCells[3]);
    }
}
BENCHMARK(BM_ContactGlyphsAfterScan)->Unit(benchmark::kMicrosecond);

void BM_LivePaintWithValuePage(benchmark::State& state) {
    platform::ResetResourceModules();
    HINSTANCE lib = LoadLibrary(QUARN_BIN_DIR "/laddll.dll");
    if (lib)
        AfxSetResourceHandle(lib);
    Fixture f;
    f.host.run.bSimulation = 1;
    f.panel.m_bPanelRun = 1;
    f.panel.LayoutPanel(1, 0, 0);
    f.program.m_tblT[2] = 0x11;
    f.panel.m_nPanelLevel = 2;
    f.panel.m_nPanelMenu = 2;
    f.panel.OpenBlockValuePages();
    HDC hdc = ::CreateCompatibleDC(nullptr);
    HBITMAP bitmap = ::CreateCompatibleBitmap(hdc, 1024, 768);
    HGDIOBJ old = ::SelectObject(hdc, bitmap);
    CDC* pDC = CDC::FromHandle(hdc);
    const CRect rc(0, 0, 1024, 768);
    int tick = 0;
    for (auto _ : state) {
        f.records->m_runT[0].nCur = ++tick % 10000;
        f.panel.PaintRunScreen(pDC, rc);
    }
    ::SelectObject(hdc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(hdc);
    platform::ResetResourceModules();
}
BENCHMARK(BM_LivePaintWithValuePage)->Unit(benchmark::kMicrosecond);

} // namespace
