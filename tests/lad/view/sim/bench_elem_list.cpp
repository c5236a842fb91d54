// The element list's work on its 500 ms refresh tick, far below it: the data registers' 240 rows refreshed
// (the used marks from a full 300-line grid whose every coil is a data register), and the same rows filled
// anew with a comment each, as a change of kind does.
#include "lad/view/sim/ElemList.h"

#include "lad/sim/LadRunState.h"

#include "platform/os/Resource.h"
#include "platform/testing/TestApp.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

class Host : public lad::IElemListHost {
public:
    Host() {
        for (int line = 0; line < lad::kNarrowGridLines; ++line)
            std::snprintf(m_program.m_cells + line * lad::kNarrowLineBytes, lad::kNarrowLineBytes + 1,
                          "M01-M02-M03-DR%02X", line % 0xF0 + 1);
        for (int n = 1; n <= 0xF0; ++n) {
            CString op, text;
            op.Format("DR%.2X", n);
            text.Format("register %d", n);
            m_program.m_notes.SetNote(op, text);
        }
    }
    const lad::CLadProgram& ElemProgram() override { return m_program; }
    lad::CElemNote& ElemNotes() override { return m_program.m_notes; }
    void ElemNotesChanged() override {}
    const lad::CLadRunState& ElemRunState() override { return m_state; }
    int ElemModelCode() override { return 0x30; }
    bool ElemRunning() override { return false; }
    void GetCellTexts(bool& bOperands, bool& bComments) override {
        bOperands = true;
        bComments = false;
    }
    void SetCellTexts(bool, bool) override {}

    lad::CLadProgram m_program;
    lad::CLadRunState m_state;
};

// The list open on the data registers (kind 26), or null when the resource library is missing.
template <typename Body>
void WithDataRegisterList(benchmark::State& state, Body body) {
    platform::test::UiEnvironment env;
    HINSTANCE library = LoadLibrary(QUARN_BIN_DIR "/laddll.dll");
    if (library == nullptr) {
        state.SkipWithError("the LAD resource library is not built");
        return;
    }
    AfxSetResourceHandle(library);
    {
        Host host;
        lad::CElemListDlg list(host);
        if (!list.Create(lad::kElemListTemplate, nullptr)) {
            state.SkipWithError("template 135 did not open");
        } else {
            list.m_nKind = 26;
            list.Refill();
            if (list.m_list.GetItemCount() != 240)
                state.SkipWithError("the data registers' list does not have 240 rows");
            else
                body(list);
            list.DestroyWindow();
        }
    }
    AfxSetResourceHandle(nullptr);
    FreeLibrary(library);
}

void BM_ElemListRefresh240Rows(benchmark::State& state) {
    WithDataRegisterList(state, [&](lad::CElemListDlg& list) {
        for (auto _ : state)
            list.RefreshStates();
    });
}
BENCHMARK(BM_ElemListRefresh240Rows)->Unit(benchmark::kMillisecond);

void BM_ElemListFill240Rows(benchmark::State& state) {
    WithDataRegisterList(state, [&](lad::CElemListDlg& list) {
        for (auto _ : state)
            list.FillKind();
    });
}
BENCHMARK(BM_ElemListFill240Rows)->Unit(benchmark::kMillisecond);

} // namespace
