// File > Print of the 260-block program (the benchmarks' sheet) at 300 dpi, A4 landscape.
// Print260: the whole job (9 sheet pages, 12 parameter-list pages, 2 LCD pages): time per page and PDF bytes
// per page, for the vector pages and, for comparison, for the pages as one picture each (what the printer
// wrote before). Print260Part: one part of the job at a time (the print set-up's choice of parts): the time
// of a page of that kind beside the goal of 10 ms a page, in milliseconds of CPU and in full-HD fills
// measured in the same process (tests/support/FullHdFill.h). The figures are noted in docs/fbd-print.md.
#include "ShellSession.h"

#include "tests/fbd/view/editor/BenchSheet.h"
#include "tests/support/FullHdFill.h"

#include "platform/gdi/Printer.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

class Program : public fbd::test::ShellSession {
public:
    Program() { Begin(); }
    ~Program() { End(); }
};

// The program with the sheet, printing at 300 dpi (one picture a page or vector pages).
bool Prepare(Program& program, benchmark::State& state, bool pictures) {
    if (!program.Start() || !program.NewProject(5)) {
        state.SkipWithError("the program did not start or made no project");
        return false;
    }
    fbd::bench::BuildSheet(program.ActiveView()->m_editor);
    platform::PrinterSettings settings = platform::GetPrinterSettings();
    settings.dpi = 300;
    settings.rasterPages = pictures;
    settings.keepPagePictures = false;
    platform::SetPrinterSettings(settings);
    return true;
}

// File > Print into the file; the pages printed, or 0 when no file was written.
int Print(Program& program, const std::string& pdf) {
    program.env.Respond().ExpectPrintDialog(true, CString(pdf.c_str()));
    program.Command(ID_FILE_PRINT);
    auto doc = platform::GetLastPrintedDocument();
    return doc && !doc->outputPath.empty() ? doc->pageCount() : 0;
}

// Arg 0: vector pages; 1: one picture a page.
void Print260(benchmark::State& state) {
    const bool pictures = state.range(0) == 1;
    Program program;
    if (!Prepare(program, state, pictures))
        return;
    const std::string pdf = program.env.Folder() + "/sheet260.pdf";
    int pages = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        pages = Print(program, pdf);
        if (pages == 0) {
            state.SkipWithError("the print wrote no file");
            return;
        }
        bytes = std::filesystem::file_size(pdf);
    }
    state.counters["pages"] = pages;
    state.counters["KB_per_page"] = pages ? static_cast<double>(bytes) / 1024.0 / pages : 0;
    state.counters["ms_per_page"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * pages / 1000.0,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Arg: the part printed: 1 the sheet pages, 2 the parameter list, 3 the LCD pages (with the title block).
void Print260Part(benchmark::State& state) {
    const int part = static_cast<int>(state.range(0));
    Program program;
    if (!Prepare(program, state, false))
        return;
    auto& job = program.ActiveView()->m_printJob;
    for (int k = 1; k <= 3; ++k)
        job.m_nPrintOptions[k] = k == part;
    static const double fill = quarn::bench::FullHdFillSeconds(); // once a process
    const std::string pdf = program.env.Folder() + "/sheet260-part.pdf";
    // The first print loads the PDF library and the font faces.
    if (Print(program, pdf) == 0) {
        state.SkipWithError("the print wrote no file");
        return;
    }
    int pages = 0, printed = 0;
    const double cpu0 = quarn::bench::ThreadCpuSeconds();
    for (auto _ : state) {
        pages = Print(program, pdf);
        if (pages == 0) {
            state.SkipWithError("the print wrote no file");
            return;
        }
        printed += pages;
    }
    const double perPage = (quarn::bench::ThreadCpuSeconds() - cpu0) / printed;
    state.counters["pages"] = pages;
    state.counters["ms_per_page"] = perPage * 1e3;
    state.counters["goal_ms"] = 10;
    state.counters["fills"] = perPage / fill;
    state.counters["fill_us"] = fill * 1e6;
}

} // namespace

BENCHMARK(Print260)->Arg(0)->Arg(1)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Print260Part)->Arg(1)->Arg(2)->Arg(3)->UseRealTime()->Unit(benchmark::kMillisecond);
