// Opening the block-table dialog and showing every tab of a full model once (each page creates its window
// and shows its entry), then OK: the time a user waits for the dialog and a tab change. And one number change
// on the data register page (240 entries, the 2500-byte table restored): the time a user waits after a pick.
#include "lad/dialogs/blocktable/BlockTableDlg.h"
#include "lad/dialogs/blocktable/BlockTableOpener.h"

#include "platform/os/Resource.h"
#include "platform/testing/TestApp.h"
#include "platform/ui/TabCtrl.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

class Host : public lad::IBlockTableHost {
public:
    int DocModelCode() const override { return 0x24; }
};

void ShowEveryTab(platform::test::DialogDriver& d) {
    const HWND tab = d.Control(lad::CBlockTableDlg::kTabControl);
    const int count = (int)::SendMessage(tab, TCM_GETITEMCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
        ::SendMessage(tab, TCM_SETCURSEL, (WPARAM)i, 0);
        NMHDR nm{tab, (UINT_PTR)lad::CBlockTableDlg::kTabControl, TCN_SELCHANGE};
        ::SendMessage(d.Window(), WM_NOTIFY, (WPARAM)lad::CBlockTableDlg::kTabControl, (LPARAM)&nm);
    }
    d.Ok();
}

void BM_OpenAndShowEveryTab(benchmark::State& state) {
    platform::test::UiEnvironment env;
    HINSTANCE library = LoadLibrary(QUARN_BIN_DIR "/laddll.dll");
    if (library == nullptr) {
        state.SkipWithError("the LAD resource library is not built");
        return;
    }
    AfxSetResourceHandle(library);
    lad::CLadProgram program;
    Host host;
    const int pos = program.m_nLineBytes - lad::kCellBytes;
    program.m_cells[pos] = 7;
    program.m_cells[pos + 1] = 'T';
    program.m_cells[pos + 2] = '0';
    program.m_cells[pos + 3] = '5';
    env.Respond().OnDialog(lad::CBlockTableDlg::IDD, ShowEveryTab);
    for (auto _ : state) {
        lad::BlockTablePreset preset = lad::PresetBlockTable(program, pos, 0, host.DocModelCode());
        benchmark::DoNotOptimize(lad::RunBlockTableDialog(program, host, preset));
    }
    AfxSetResourceHandle(nullptr);
    FreeLibrary(library);
}
BENCHMARK(BM_OpenAndShowEveryTab)->Unit(benchmark::kMillisecond);

void BM_DataRegisterNumberChange(benchmark::State& state) {
    platform::test::UiEnvironment env;
    HINSTANCE library = LoadLibrary(QUARN_BIN_DIR "/laddll.dll");
    if (library == nullptr) {
        state.SkipWithError("the LAD resource library is not built");
        return;
    }
    AfxSetResourceHandle(library);
    lad::CLadProgram program;
    Host host;
    const int pos = program.m_nLineBytes - lad::kCellBytes;
    std::memcpy(program.m_cells + pos, "DR01", 4);
    env.Respond().OnDialog(lad::CBlockTableDlg::IDD, [&](platform::test::DialogDriver& d) {
        int i = 0;
        for (auto _ : state)
            d.SelectComboIndex(1013, ++i % 240);
        d.Cancel();
    });
    lad::BlockTablePreset preset = lad::PresetBlockTable(program, pos, 0, host.DocModelCode());
    lad::RunBlockTableDialog(program, host, preset);
    AfxSetResourceHandle(nullptr);
    FreeLibrary(library);
}
BENCHMARK(BM_DataRegisterNumberChange)->Unit(benchmark::kMicrosecond);

} // namespace
