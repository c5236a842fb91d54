// Start-up of QuarnFBD run headless in this process: from the application's start to its main window shown and
// painted, and from a start with a project on the command line (the 260-block sheet) to that project's first
// paint. Reported as wall seconds ("start_s", and "first_s" for the process's first start, before any cache is
// warm) and as the main thread's CPU time in full-HD fills of the drawing layer measured in the same run
// ("fills"), which hardly depends on the machine's speed or load. The goal: at most 0.1 s from start to the
// painted main window on an idle machine.
#include "ShellSession.h"

#include "tests/fbd/view/editor/BenchSheet.h"
#include "tests/support/FullHdFill.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// The 260-block sheet saved as a project once per process, for the starts that open it.
std::string SheetProject() {
    static std::string path;
    if (!path.empty())
        return path;
    fbd::test::ShellSession maker;
    maker.Begin();
    if (maker.Start() && maker.NewProject(5)) {
        fbd::bench::BuildSheet(maker.ActiveView()->m_editor);
        const std::string file = std::filesystem::temp_directory_path() /
                                 ("quarn-bench-startup-" + std::to_string(getpid()) + ".gfb");
        std::filesystem::remove(file);
        maker.env.Respond().ExpectFileDialog(CString(file.c_str()));
        maker.Command(ID_FILE_SAVE_AS);
        if (std::filesystem::exists(file))
            path = file;
    }
    maker.End();
    return path;
}

void Start(benchmark::State& state, bool withProject) {
    const std::string project = withProject ? SheetProject() : std::string();
    if (withProject && project.empty()) {
        state.SkipWithError("the 260-block project could not be saved");
        return;
    }
    const double fill = quarn::bench::FullHdFillSeconds();
    static bool first = true;
    double wall = 0, cpu = 0;
    for (auto _ : state) {
        fbd::test::ShellSession program;
        program.Begin();
        const auto t0 = Clock::now();
        const double c0 = quarn::bench::ThreadCpuSeconds();
        std::vector<CString> args;
        if (withProject) // as the desktop's file association starts it
            args = {"/dde", CString(project.c_str())};
        // Start runs the start-up and then every message it left, the paints among them.
        const BOOL started = program.Start(args);
        const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        cpu += quarn::bench::ThreadCpuSeconds() - c0;
        wall += seconds;
        if (first) {
            state.counters["first_s"] = seconds;
            first = false;
        }
        const bool opened = !withProject || program.Docs().size() == 1;
        program.End();
        if (!started || !opened) {
            state.SkipWithError(started ? "the project did not open" : "the program did not start");
            return;
        }
    }
    state.counters["start_s"] = state.iterations() ? wall / (double)state.iterations() : 0;
    quarn::bench::ReportFills(state, cpu, fill);
    if (withProject)
        std::filesystem::remove(project);
}

void BM_StartToPaintedWindow(benchmark::State& state) {
    Start(state, false);
}
void BM_StartWithProject260ToFirstPaint(benchmark::State& state) {
    Start(state, true);
}

} // namespace

BENCHMARK(BM_StartToPaintedWindow)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartWithProject260ToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(10);
