// Time of one full repaint of a sheet holding 260 function blocks (the first capacity file's limit) with a
// link into every block, drawn through the editor's double-buffered paint into a memory DC.
#include "fbd/view/editor/SheetEditor.h"

#include "platform/gdi/Gdi.h"
#include "platform/os/Resource.h"

#include <benchmark/benchmark.h>

using namespace fbd;

namespace {

CModelTypeRec BigModel() {
    CModelTypeRec m;
    m.m_strName = "BENCH";
    m.m_nInput = 12;
    m.m_nOutput = 8;
    m.m_nTimer = 16;
    m.m_nCounter = 16;
    return m;
}

// A sheet of 260 AND blocks in 13 rows of 20, each fed by the one before it, and its inputs' links.
void BuildSheet(CSheetEditor& e) {
    CString sym, prev;
    for (int i = 0; i < 260; ++i) {
        CItemBase* b = CreateBlock(24);
        sym.Format("B%.3d", i + 1);
        b->m_strSymbol = sym;
        b->m_ptPos = CPoint(65 + (i % 20) * 128, 40 + (i / 20) * 124);
        e.AppendBlock(b);
        e.CreateBlockPins(b);
        if (i > 0) {
            int s = e.FindPinIndex(prev, "0", 1), d = e.FindPinIndex(sym, "1", 0);
            e.UpdatePinsAndLinks(e.PinAt(s), e.PinAt(d), 1);
        }
        prev = sym;
    }
    e.m_nPagesAcross = 3;
    e.m_nPagesDown = 3;
}

void FullRepaint(benchmark::State& state) {
    g_strAppDir = QUARN_BIN_DIR;
    if (HINSTANCE pack = ::LoadLibrary(g_strAppDir + "\\VEVuvu.dll"))
        AfxSetResourceHandle(pack);
    CFbdDocData doc;
    doc.m_pModels.push_back(BigModel());
    doc.SetModel(0, 1);
    CSheetEditor e;
    e.m_pDoc = &doc;
    SetActiveBlockViewProvider([&e] { return static_cast<CBlockViewData*>(&e); });
    e.m_viewport.client = CSize((int)state.range(0), (int)state.range(1));
    e.m_fZoom = 0.8f;
    BuildSheet(e);
    CDC screen;
    screen.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, e.m_viewport.client.cx, e.m_viewport.client.cy);
    CBitmap* old = screen.SelectObject(&bitmap);
    for (auto _ : state)
        e.DrawSheet(&screen);
    screen.SelectObject(old);
    state.counters["blocks"] = (double)e.m_blockList.Size();
    state.counters["links"] = (double)e.m_linkTable.Size();
    SetActiveBlockViewProvider(nullptr);
}

} // namespace

BENCHMARK(FullRepaint)->Args({1280, 800})->Args({2560, 1600})->Unit(benchmark::kMillisecond);
