// Printing a full ladder program to PDF through the platform's printer: 300 program lines with 30 comment rows
// (300 rows printed, 25 ladder pages with the title block), a listing of blocks of every family, 4 HMI pages.
// Time per page of each kind (laying out, drawing raster and vector, compressing) at 300 dpi on A4 portrait,
// to set beside QuarnFBD's pages (docs/fbd-print.md), and one preview page against a tenth of a second.
#include "lad/view/print/LadPrintJob.h"

#include "platform/gdi/Printer.h"
#include "platform/os/Resource.h"
#include "platform/ui/Ui.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

using namespace lad;

namespace {

bool UseLadResources() {
    static HINSTANCE pack = ::LoadLibrary(CString(QUARN_BIN_DIR) + "\\laddll.dll");
    if (pack)
        AfxSetResourceHandle(pack);
    return pack != nullptr;
}

struct FullProgram {
    CLadProgram program;
    ILadPrintHost host;
    CLadPrintJob job{program, host};
    FullProgram() {
        program.InitBlockTables();
        static const char* kCoils[] = {" T", " C", " R", " G", " H", "AS", "MD", " S", "PI", "MX", "AR", "DR", "MU"};
        for (int line = 0; line < kNarrowGridLines; ++line) {
            char cells[kNarrowLineBytes + 1];
            std::snprintf(cells, sizeof cells, "X%02X x%02X -   %s%02X", line % 12 + 1, line % 12 + 2,
                          kCoils[line % 13], line / 13 % 15 + 1);
            cells[3] = cells[7] = cells[11] = 0;
            std::memcpy(program.m_cells + line * kNarrowLineBytes, cells, kNarrowLineBytes);
            if (line % 3 == 0)
                program.m_links[line * kNarrowLineBytes + 2] = 3;
        }
        // 30 comment rows among the 330 display rows.
        for (int row = 10; row < 330; row += 11)
            program.m_lineFlags[row] = 1;
        program.m_nLineCount = 330;
        for (int row = 0; row < 330; ++row)
            if (program.m_lineFlags[row])
                for (int k = 0; k < kCommentsPerRow; ++k)
                    program.SetComment(row, k, "A comment row of the ladder program");
        program.m_notes.SetNote("X01", "Start button");
        for (int s = 1; s < kHmiPages; ++s) {
            std::memset(program.m_hmiPages[s], ' ', kHmiRows * kHmiRowBytes);
            std::memcpy(program.m_hmiPages[s], "PUMP \xFF\x03 LEVEL", 12);
        }
        program.SetProjInfo(0, "Benchmark");
        job.m_bPrintOptsSet = 1;
        job.m_printRange[0] = 1;
        job.m_printRange[1] = 300;
        BuildPrintListing(program, [](UINT id) {
            CString s;
            s.LoadString(id);
            return s;
        }, job.m_paramList);
        BuildLinkMarks(program, true, job.m_printVLinks);
    }
};

// Pages of one kind printed into a PDF file, one page an iteration.
void PrintPages(benchmark::State& state, LadPrintPart part) {
    if (!UseLadResources()) {
        state.SkipWithError("the LAD resource library is not built");
        return;
    }
    FullProgram full;
    const int nMax = full.job.PageCount();
    int first = 1, count = 0;
    for (int p = 1; p <= nMax; ++p)
        if (full.job.RoutePage(p, nMax).part == part) {
            if (count++ == 0)
                first = p;
        }
    if (count == 0) {
        state.SkipWithError("no page of the kind");
        return;
    }
    platform::PrinterSettings settings;
    settings.paperSize = DMPAPER_A4;
    settings.orientation = DMORIENT_PORTRAIT;
    settings.outputPath = (std::filesystem::temp_directory_path() / "bench-lad-print.pdf").string();
    CDC dc;
    dc.Attach(platform::CreatePrinterDC(settings));
    DOCINFO info{};
    info.cbSize = sizeof info;
    info.lpszDocName = "bench";
    dc.StartDoc(&info);
    const int bottom = dc.GetDeviceCaps(VERTRES);
    int k = 0;
    for (auto _ : state) {
        dc.StartPage();
        full.job.DrawPage(&dc, first + k % count, nMax, nMax, bottom, FourCellRowGeometry());
        dc.EndPage();
        ++k;
    }
    dc.EndDoc();
    ::DeleteDC(dc.Detach());
    state.counters["pages of the kind"] = count;
    state.counters["pages"] = nMax;
    std::filesystem::remove(settings.outputPath);
}

void BM_LadderPage(benchmark::State& state) {
    PrintPages(state, LadPrintPart::Ladder);
}
void BM_ParameterPage(benchmark::State& state) {
    PrintPages(state, LadPrintPart::Param);
}
void BM_HmiPage(benchmark::State& state) {
    PrintPages(state, LadPrintPart::Hmi);
}

// One ladder page drawn on a preview DC (raster only, no file), against a tenth of a second.
void BM_PreviewLadderPage(benchmark::State& state) {
    if (!UseLadResources()) {
        state.SkipWithError("the LAD resource library is not built");
        return;
    }
    FullProgram full;
    platform::PrinterSettings settings;
    settings.paperSize = DMPAPER_A4;
    CDC dc;
    dc.Attach(platform::CreatePrinterDC(settings, true));
    DOCINFO info{};
    info.cbSize = sizeof info;
    dc.StartDoc(&info);
    const int bottom = dc.GetDeviceCaps(VERTRES), nMax = full.job.PageCount();
    for (auto _ : state) {
        dc.StartPage();
        full.job.DrawPage(&dc, 1, nMax, nMax, bottom, FourCellRowGeometry());
        dc.EndPage();
    }
    dc.AbortDoc();
    ::DeleteDC(dc.Detach());
}

BENCHMARK(BM_LadderPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParameterPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HmiPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewLadderPage)->Unit(benchmark::kMillisecond);

} // namespace
