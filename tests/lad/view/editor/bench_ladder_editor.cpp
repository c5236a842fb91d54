// Speed of the ladder editor on a full program (every line filled, comments on every operand, comment rows):
// a full repaint of the edit screen at 1280 x 1024 with a panel shown on every visible line, beside a
// full-HD fill of the drawing layer measured in the same run; and one edit step (a tool applied, its undo
// snapshot and the usage rows).
#include "lad/view/editor/LadderEditor.h"

#include "platform/gdi/Gdi.h"
#include "tests/support/FullHdFill.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

using namespace lad;

namespace {

struct Memory {
    Memory(int w, int h) {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, w, h);
        old = dc.SelectObject(&bitmap);
    }
    ~Memory() { dc.SelectObject(old); }
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
};

void FullProgram(CLadProgram& p) {
    for (int line = 0; line < kNarrowGridLines; ++line) {
        char text[20];
        std::snprintf(text, sizeof text, "I%02X-x%02X-M%02X-%cT%02X", line % 12 + 1, line % 12 + 1,
                      line % 15 + 1, (char)7, line % 31 + 1);
        std::memcpy(p.m_cells + line * kNarrowLineBytes, text, kNarrowLineBytes);
        if (line > 0)
            p.m_links[line * kNarrowLineBytes + 2] = kLinkUp;
    }
    for (int n = 1; n <= 31; ++n) {
        char op[8];
        std::snprintf(op, sizeof op, "T%02X", n);
        p.m_notes.SetNote(op, "a timer's comment");
        std::snprintf(op, sizeof op, "I%02X", n % 12 + 1);
        p.m_notes.SetNote(op, "an input");
    }
    const CString texts[4] = {"comment row one", "two", "three", "four"};
    for (int row = 5; row < 800 && p.m_nLineCount < 600; row += 3)
        InsertCommentRow(p, row, texts, nullptr);
}

struct Bench {
    Bench() : editor(program, host) {
        FullProgram(program);
        editor.m_rcLadder = CRect(0, 0, 1280, 1024);
        // A pinned panel on every program row (a pin on a comment row would end the panel pass).
        for (int i = 0; i < kDisplayRows; ++i)
            editor.m_rows.pinned[(size_t)i] = program.m_lineFlags[i] == 1 ? 0 : 1;
        editor.RefreshUsageStrings();
        editor.TakeUndoSnapshot();
    }
    CLadProgram program;
    ILadderHost host;
    CLadderEditor editor;
};

// The repaint's thread CPU time is also reported in full-HD fills measured in the same process ("fills").
void BM_LadderRepaint1280x1024(benchmark::State& state) {
    Bench b;
    Memory m(1280, 1024);
    const double fill = quarn::bench::FullHdFillSeconds();
    const double t0 = quarn::bench::ThreadCpuSeconds();
    for (auto _ : state)
        b.editor.PaintLadder(&m.dc, CRect(0, 62 * 100, 1280, 62 * 100 + 1024));
    quarn::bench::ReportFills(state, quarn::bench::ThreadCpuSeconds() - t0, fill);
}
BENCHMARK(BM_LadderRepaint1280x1024)->Unit(benchmark::kMillisecond);

void BM_FillRect1080pSameRun(benchmark::State& state) {
    Memory m(1920, 1080);
    CBrush brush(RGB(10, 20, 30));
    CRect r(0, 0, 1920, 1080);
    for (auto _ : state)
        m.dc.FillRect(&r, &brush);
    state.counters["fill_us"] = quarn::bench::FullHdFillSeconds() * 1e6; // the yardstick's own definition
}
BENCHMARK(BM_FillRect1080pSameRun)->Unit(benchmark::kMillisecond);

void BM_EditStep(benchmark::State& state) {
    Bench b;
    const CPoint pt = b.editor.CellPoint(4, 2);
    b.editor.SelectTool(kToolLine);
    for (auto _ : state) {
        b.editor.SetCursor(4, 2);
        b.editor.ApplyToolAt(pt.x, pt.y); // the wire, its undo step, the usage rows
    }
}
BENCHMARK(BM_EditStep)->Unit(benchmark::kMillisecond);

} // namespace
