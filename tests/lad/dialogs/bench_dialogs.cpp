// The dialogs' work that must stay far below a 500 ms tick: Find All over a full 300-line grid (every contact
// a match, with a comment search over every family), and the HMI editor's opening (31 screens of fields
// rendered from the tables, the element lists from every coil), its model alone and the whole window (template
// 211 made, its lists, palettes and LCD painted, then closed).
#include "lad/dialogs/FindOperand.h"
#include "lad/dialogs/HmiScreenDlg.h"
#include "lad/dialogs/HmiScreenModel.h"

#include "platform/os/Resource.h"
#include "platform/testing/TestApp.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

using namespace lad;

namespace {

CLadProgram FullGrid() {
    CLadProgram p;
    p.InitBlockTables();
    for (int line = 0; line < kNarrowGridLines; ++line)
        std::snprintf(p.m_cells + line * kNarrowLineBytes, kNarrowLineBytes + 1, "M01-M01-M01--T%02X",
                      line % 31 + 1);
    for (int n = 1; n <= 0x3F; ++n) {
        CString op;
        op.Format("M%.2X", n);
        p.m_notes.SetNote(op, "same");
    }
    // Every screen: a whole-row timer value, an in-row counter, a clock field over three rows.
    for (int s = 1; s <= 31; ++s) {
        BYTE* page = p.m_hmiPages[s];
        std::memcpy(page, "\xF0T01 1          ", 16);
        std::memcpy(page + 16, "\xF0R01 1          ", 16);
        std::memcpy(page + 32, "\xF0R01 2          ", 16);
        std::memcpy(page + 48, "\xF0R01 3          ", 16);
    }
    return p;
}

void FindAllOnAFullGrid(benchmark::State& state) {
    const CLadProgram p = FullGrid();
    const std::vector<CString> keys = FindKeysByComment(p.m_notes, "same");
    for (auto _ : state)
        benchmark::DoNotOptimize(FindAllCells(p, keys));
}
BENCHMARK(FindAllOnAFullGrid)->Unit(benchmark::kMillisecond);

void HmiEditorOpening(benchmark::State& state) {
    const CLadProgram p = FullGrid();
    for (auto _ : state) {
        CHmiScreenModel m;
        m.Open(p, HmiEditorSettings{});
        m.BuildLists(HmiListTexts{});
        benchmark::DoNotOptimize(m.m_glyph[30][63]);
    }
}
BENCHMARK(HmiEditorOpening)->Unit(benchmark::kMillisecond);

void HmiEditorWindowOpening(benchmark::State& state) {
    platform::test::UiEnvironment env;
    HINSTANCE library = LoadLibrary(QUARN_BIN_DIR "/laddll.dll");
    if (library == nullptr) {
        state.SkipWithError("the LAD resource library is not built");
        return;
    }
    AfxSetResourceHandle(library);
    CLadProgram p = FullGrid();
    env.Respond().OnDialog(CHmiScreenDlg::IDD, [](platform::test::DialogDriver& d) {
        ::UpdateWindow(d.Window());
        d.Cancel();
    });
    for (auto _ : state) {
        CHmiScreenDlg dlg(p);
        benchmark::DoNotOptimize(dlg.DoModal());
    }
    AfxSetResourceHandle(nullptr);
    FreeLibrary(library);
}
BENCHMARK(HmiEditorWindowOpening)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
