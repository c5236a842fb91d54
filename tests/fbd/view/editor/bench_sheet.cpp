// Time of one full repaint of a sheet holding 260 function blocks (the first capacity file's limit) with a
// link into every block, drawn through the editor's double-buffered paint into a memory DC; the time of one
// undo step on the same sheet (a whole copy of the program pushed, then restored); and the repaint of a sheet
// shaped like the largest hostile project at 2,000 to 18,000 blocks, whose time per block must stay flat. The
// repaints report "fills": their CPU time in full-HD fills of the drawing layer measured in the same run (the
// goal for the 260-block sheet at 1280 x 800: at most three).
#include "BenchSheet.h"
#include "tests/support/FullHdFill.h"

#include "fbd/view/editor/SheetEditor.h"

#include "platform/gdi/Gdi.h"
#include "platform/os/Resource.h"

#include <benchmark/benchmark.h>

using namespace fbd;
using fbd::bench::BigModel;
using fbd::bench::BuildHostileSheet;
using fbd::bench::BuildSheet;

namespace {

void FullRepaint(benchmark::State& state) {
    g_strAppDir = QUARN_BIN_DIR;
    if (HINSTANCE pack = ::LoadLibrary(g_strAppDir + "\\VEVuvu.dll"))
        AfxSetResourceHandle(pack);
    CFbdDocData doc;
    doc.m_pModels.push_back(BigModel());
    doc.SetModel(0, 1);
    // The window: a client area of the benchmark's size.
    struct Host : ISheetHost {
        SheetViewport m_viewport;
        SheetViewport GetViewport() const override { return m_viewport; }
    } host;
    host.m_viewport.client = CSize((int)state.range(0), (int)state.range(1));
    CFbdProgram program;
    CSheetClipboard clip;
    CSheetEditor e(program, host, clip);
    e.m_pDoc = &doc;
    e.m_fZoom = 0.8f;
    BuildSheet(e);
    CDC screen;
    screen.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, host.m_viewport.client.cx, host.m_viewport.client.cy);
    CBitmap* old = screen.SelectObject(&bitmap);
    const double fill = quarn::bench::FullHdFillSeconds();
    const double t0 = quarn::bench::ThreadCpuSeconds();
    for (auto _ : state)
        e.DrawSheet(&screen);
    quarn::bench::ReportFills(state, quarn::bench::ThreadCpuSeconds() - t0, fill);
    screen.SelectObject(old);
    state.counters["blocks"] = (double)e.m_blockList.Size();
    state.counters["links"] = (double)e.m_linkTable.Size();
}

// One undo step's copies: PushUndoSnapshot copies the whole program, an undo puts its diagram back.
void UndoStep(benchmark::State& state) {
    CFbdDocData doc;
    doc.m_pModels.push_back(BigModel());
    doc.SetModel(0, 1);
    ISheetHost host;
    CFbdProgram program;
    CSheetClipboard clip;
    CSheetEditor e(program, host, clip);
    e.m_pDoc = &doc;
    BuildSheet(e);
    e.ResetUndoHistory();
    for (auto _ : state) {
        e.PushUndoSnapshot();
        e.OnEditUndo();
    }
    state.counters["blocks"] = (double)e.m_blockList.Size();
}

void HostileRepaint(benchmark::State& state) {
    g_strAppDir = QUARN_BIN_DIR;
    if (HINSTANCE pack = ::LoadLibrary(g_strAppDir + "\\VEVuvu.dll"))
        AfxSetResourceHandle(pack);
    CFbdDocData doc;
    doc.m_pModels.push_back(BigModel());
    doc.SetModel(0, 1);
    struct Host : ISheetHost {
        SheetViewport m_viewport;
        SheetViewport GetViewport() const override { return m_viewport; }
    } host;
    host.m_viewport.client = CSize(1280, 800);
    CFbdProgram program;
    CSheetClipboard clip;
    CSheetEditor e(program, host, clip);
    e.m_pDoc = &doc;
    e.m_fZoom = 0.8f;
    BuildHostileSheet(e, (int)state.range(0));
    CDC screen;
    screen.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, host.m_viewport.client.cx, host.m_viewport.client.cy);
    CBitmap* old = screen.SelectObject(&bitmap);
    const double fill = quarn::bench::FullHdFillSeconds();
    const double t0 = quarn::bench::ThreadCpuSeconds();
    for (auto _ : state)
        e.DrawSheet(&screen);
    quarn::bench::ReportFills(state, quarn::bench::ThreadCpuSeconds() - t0, fill);
    screen.SelectObject(old);
    state.counters["blocks"] = (double)e.m_blockList.Size();
    state.counters["links"] = (double)e.m_linkTable.Size();
    state.counters["us_per_block"] =
        benchmark::Counter((double)e.m_blockList.Size(),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(UndoStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(FullRepaint)->Args({1280, 800})->Args({2560, 1600})->Unit(benchmark::kMillisecond);
BENCHMARK(HostileRepaint)->Arg(2000)->Arg(4500)->Arg(9000)->Arg(18000)->Unit(benchmark::kMillisecond);
