// Resident memory of QuarnFBD run headless in this process: after start-up, after File New, after drawing the
// 260-block sheet, and along 20 open/close cycles of that sheet saved as a project. Reported as counters in
// MB (resident set from /proc/self/statm) beside the allocator's live bytes and the live surfaces the surface
// census counts; a cycle that keeps something shows as growth per cycle once the first two have settled the
// allocator.
#include "ShellSession.h"

#include "tests/fbd/view/editor/BenchSheet.h"
#include "tests/support/ProcessMemory.h"

#include "platform/gdi/Screen.h"
#include "platform/gdi/Surface.h"

#include <benchmark/benchmark.h>

namespace {

using quarn::test::HeapMB;
using quarn::test::ResidentMB;

double SurfaceMB() {
    return static_cast<double>(platform::LiveSurfaces().pixelBytes) / (1024.0 * 1024.0);
}

class Program : public fbd::test::ShellSession {
public:
    Program() { Begin(); }
    ~Program() { End(); }

    // The first model of the list, as a user choosing it in File New's dialog.
    fbd::CLorvoPCDoc* New() { return NewProject(5); }

    void Paint() { ShellSession::Paint(ActiveView()); }

    bool SaveAs(const std::string& path) {
        ShellSession::SaveAs(path);
        return std::filesystem::exists(path);
    }

    bool Open(const std::string& path) {
        ShellSession::Open(path);
        return Docs().size() == 1;
    }

    void Close() { Command(ID_FILE_CLOSE); }
};

void ProgramMemory(benchmark::State& state) {
    const int cycles = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const double atLaunch = ResidentMB();
        Program program;
        // Every window's surface follows the screen: the main frame, the project's frame and view.
        platform::SetScreenMetrics({static_cast<int>(state.range(1)), static_cast<int>(state.range(2)), 96});
        if (!program.Start()) {
            state.SkipWithError("the program did not start");
            return;
        }
        const double started = ResidentMB();
        if (!program.New()) {
            state.SkipWithError("File New made no project");
            return;
        }
        program.Paint();
        const double newProject = ResidentMB();
        fbd::bench::BuildSheet(program.ActiveView()->m_editor);
        program.Paint();
        const double sheet = ResidentMB();
        const double sheetSurfaces = SurfaceMB();
        const std::string path = program.env.Folder() + "/sheet260.gfb";
        if (!program.SaveAs(path)) {
            state.SkipWithError("Save As wrote no project");
            return;
        }
        program.Close();
        const double closed = ResidentMB();
        // The first cycles settle the allocator's arena (its free lists); growth is measured after them.
        constexpr int kSettling = 2;
        double settled = 0, settledHeap = 0, settledSurfaces = 0;
        for (int i = 0; i < cycles; ++i) {
            if (!program.Open(path)) {
                state.SkipWithError("the saved project did not open");
                return;
            }
            program.Paint();
            program.Close();
            if (i == 0)
                state.counters["cycle1_MB"] = ResidentMB();
            if (i + 1 == kSettling) {
                settled = ResidentMB();
                settledHeap = HeapMB();
                settledSurfaces = SurfaceMB();
            }
        }
        const double lastCycle = ResidentMB();
        state.counters["launch_MB"] = atLaunch;
        state.counters["start_MB"] = started;
        state.counters["new_MB"] = newProject;
        state.counters["new_added_MB"] = newProject - started;
        state.counters["sheet260_MB"] = sheet;
        state.counters["sheet260_surfaces_MB"] = sheetSurfaces;
        state.counters["closed_MB"] = closed;
        state.counters["cycles_MB"] = lastCycle;
        const int measured = cycles - kSettling;
        if (measured > 0) {
            state.counters["growth_per_cycle_MB"] = (lastCycle - settled) / measured;
            state.counters["heap_growth_per_cycle_KB"] = (HeapMB() - settledHeap) * 1024.0 / measured;
            state.counters["surfaces_growth_MB"] = SurfaceMB() - settledSurfaces;
        }
    }
}

} // namespace

// Cycles, screen width and height. Each run's figures before the cycles are absolute only when it runs alone
// in its process (--benchmark_filter=ProgramMemory/20/1280).
BENCHMARK(ProgramMemory)
    ->Args({20, 1024, 768})
    ->Args({20, 1280, 1024})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
