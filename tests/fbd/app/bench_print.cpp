// File > Print of the 260-block program (the benchmarks' sheet) at 300 dpi, A4 landscape: time per page and
// PDF bytes per page, for the vector pages and, for comparison, for the pages as one picture each (what the
// printer wrote before). The figures are noted in docs/fbd-print.md.
#include "ShellSession.h"

#include "tests/fbd/view/editor/BenchSheet.h"

#include "platform/gdi/Printer.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

class Program : public fbd::test::ShellSession {
public:
    Program() { Begin(); }
    ~Program() { End(); }
};

// Arg 0: vector pages; 1: one picture a page.
void Print260(benchmark::State& state) {
    const bool pictures = state.range(0) == 1;
    Program program;
    if (!program.Start() || !program.NewProject(5)) {
        state.SkipWithError("the program did not start or made no project");
        return;
    }
    fbd::bench::BuildSheet(program.ActiveView()->m_editor);
    platform::PrinterSettings settings = platform::GetPrinterSettings();
    settings.dpi = 300;
    settings.rasterPages = pictures;
    platform::SetPrinterSettings(settings);
    const std::string pdf = program.env.Folder() + "/sheet260.pdf";
    int pages = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        program.env.Respond().ExpectPrintDialog(true, CString(pdf.c_str()));
        program.Command(ID_FILE_PRINT);
        auto doc = platform::GetLastPrintedDocument();
        if (!doc || doc->outputPath.empty()) {
            state.SkipWithError("the print wrote no file");
            return;
        }
        pages = doc->pageCount();
        bytes = std::filesystem::file_size(pdf);
    }
    state.counters["pages"] = pages;
    state.counters["KB_per_page"] = pages ? static_cast<double>(bytes) / 1024.0 / pages : 0;
    state.counters["ms_per_page"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * pages / 1000.0,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(Print260)->Arg(0)->Arg(1)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);
