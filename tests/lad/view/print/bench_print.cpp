// Printing a full ladder program to PDF through the platform's printer (FullLadder.h: 25 ladder pages with
// the title block, 8 parameter pages, 4 HMI pages) at 300 dpi on A4 portrait. For each kind of page, the time
// of a page (laying it out and drawing its vector page) beside the goal of 10 ms a page, in milliseconds of
// CPU and in full-HD fills measured in the same process (tests/support/FullHdFill.h); one page drawn on a
// preview DC (its picture, no file); and the peak memory of a 100-page job against a 1-page job's (goal:
// within 20 MB).
#include "FullLadder.h"

#include "platform/os/Resource.h"
#include "platform/ui/Ui.h"
#include "tests/support/FullHdFill.h"
#include "tests/support/ProcessMemory.h"

#include <benchmark/benchmark.h>

#include <filesystem>

using namespace lad;
using namespace lad::test;

namespace {

bool UseLadResources() {
    static HINSTANCE pack = ::LoadLibrary(CString(QUARN_BIN_DIR) + "\\laddll.dll");
    if (pack)
        AfxSetResourceHandle(pack);
    return pack != nullptr;
}

platform::PrinterSettings PaperAt300() {
    platform::PrinterSettings settings;
    settings.paperSize = DMPAPER_A4;
    settings.orientation = DMORIENT_PORTRAIT;
    settings.dpi = 300;
    settings.outputPath = (std::filesystem::temp_directory_path() / "bench-lad-print.pdf").string();
    return settings;
}

// The yardstick, measured once a process.
double FillSeconds() {
    static const double s = quarn::bench::FullHdFillSeconds();
    return s;
}

// Pages of one kind printed into a PDF file, one page an iteration, in one job; the first page of the job
// (which loads the PDF library and the font faces) is drawn before the timing.
void PrintPages(benchmark::State& state, LadPrintPart part) {
    if (!UseLadResources()) {
        state.SkipWithError("the LAD resource library is not built");
        return;
    }
    FullLadder full;
    int count = 0;
    const int first = full.FirstPageOf(part, count);
    if (count == 0) {
        state.SkipWithError("no page of the kind");
        return;
    }
    const double fill = FillSeconds();
    const platform::PrinterSettings settings = PaperAt300();
    CDC dc;
    dc.Attach(platform::CreatePrinterDC(settings));
    DOCINFO info{};
    info.cbSize = sizeof info;
    info.lpszDocName = "bench";
    dc.StartDoc(&info);
    dc.StartPage();
    full.DrawPage(dc, first);
    dc.EndPage();
    int k = 0;
    const double cpu0 = quarn::bench::ThreadCpuSeconds();
    for (auto _ : state) {
        dc.StartPage();
        full.DrawPage(dc, first + k % count);
        dc.EndPage();
        ++k;
    }
    const double perPage = (quarn::bench::ThreadCpuSeconds() - cpu0) / k;
    const bool written = dc.EndDoc() > 0;
    ::DeleteDC(dc.Detach());
    std::filesystem::remove(settings.outputPath);
    if (!written) {
        state.SkipWithError("the job wrote no file");
        return;
    }
    state.counters["ms_per_page"] = perPage * 1e3;
    state.counters["goal_ms"] = 10;
    state.counters["fills"] = perPage / fill;
    state.counters["fill_us"] = fill * 1e6;
    state.counters["pages of the kind"] = count;
    state.counters["pages"] = full.PageCount();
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

// One ladder page drawn on a preview DC (its picture, no file), against a tenth of a second.
void BM_PreviewLadderPage(benchmark::State& state) {
    if (!UseLadResources()) {
        state.SkipWithError("the LAD resource library is not built");
        return;
    }
    FullLadder full;
    platform::PrinterSettings settings;
    settings.paperSize = DMPAPER_A4;
    CDC dc;
    dc.Attach(platform::CreatePrinterDC(settings, true));
    DOCINFO info{};
    info.cbSize = sizeof info;
    dc.StartDoc(&info);
    for (auto _ : state) {
        dc.StartPage();
        full.DrawPage(dc, 1);
        dc.EndPage();
    }
    dc.AbortDoc();
    ::DeleteDC(dc.Detach());
}

// The peak resident set of a job over the resident set at its start, for a job of 1 page and one of 100 pages
// (all kinds of page in turn), once the libraries and fonts a print loads are loaded.
void BM_PeakMemory100Pages(benchmark::State& state) {
    if (!UseLadResources()) {
        state.SkipWithError("the LAD resource library is not built");
        return;
    }
    if (!quarn::test::ResetPeakResident()) {
        state.SkipWithError("this kernel does not let a process reset its peak resident set");
        return;
    }
    FullLadder full;
    const platform::PrinterSettings settings = PaperAt300();
    full.Print(settings, full.PageCount());
    auto peakGrowth = [&](int pages) {
        platform::ReleaseSparePixelStorage();
        const double start = quarn::test::ResidentMB();
        quarn::test::ResetPeakResident();
        const bool printed = full.Print(settings, pages) != nullptr;
        return printed ? quarn::test::PeakResidentMB() - start : -1.0;
    };
    double one = 0, hundred = 0;
    for (auto _ : state) {
        one = peakGrowth(1);
        hundred = peakGrowth(100);
    }
    std::filesystem::remove(settings.outputPath);
    if (one < 0 || hundred < 0) {
        state.SkipWithError("a job failed");
        return;
    }
    state.counters["peak_1_page_mb"] = one;
    state.counters["peak_100_pages_mb"] = hundred;
    state.counters["mb_100_over_1"] = hundred - one;
}

BENCHMARK(BM_LadderPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParameterPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HmiPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewLadderPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakMemory100Pages)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
