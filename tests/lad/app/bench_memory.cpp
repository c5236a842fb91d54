// Resident memory of QuarnLAD run headless in this process: after start-up, after File New, and along 20
// open cycles (QuarnLAD keeps one project window: each Open makes the new window and destroys the old one, so
// a cycle opens and closes one). Reported as counters in MB (resident set from /proc/self/statm) beside the
// allocator's live bytes; a cycle that keeps something shows as growth per cycle once the first two have
// settled the allocator.
#include "LadShellSession.h"

#include "tests/support/ProcessMemory.h"

#include <benchmark/benchmark.h>

namespace {

using quarn::test::HeapMB;
using quarn::test::ResidentMB;

class Program : public lad::test::LadShellSession {
public:
    Program() { Begin(); }
    ~Program() { End(); }

    void Paint() { LadShellSession::Paint(ActiveView()); }
    bool SaveAs(const std::string& path) {
        LadShellSession::SaveAs(path);
        return std::filesystem::exists(path);
    }
    bool Open(const std::string& path) {
        LadShellSession::Open(path);
        return Docs().size() == 1 && ActiveDoc() && ActiveDoc()->GetPathName() == CString(path.c_str());
    }
};

void LadProgramMemory(benchmark::State& state) {
    const int cycles = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Program program;
        if (!program.Start()) {
            state.SkipWithError("the program did not start");
            return;
        }
        const double started = ResidentMB();
        if (!program.NewProject(0)) {
            state.SkipWithError("File New made no project");
            return;
        }
        program.Paint();
        const double newProject = ResidentMB();
        const std::string a = program.env.Folder() + "/a.cli", b = program.env.Folder() + "/b.cli";
        if (!program.SaveAs(a) || !program.SaveAs(b)) {
            state.SkipWithError("Save As wrote no project");
            return;
        }
        constexpr int kSettling = 2;
        double settled = 0, settledHeap = 0;
        for (int i = 0; i < cycles; ++i) {
            if (!program.Open(i % 2 ? b : a)) {
                state.SkipWithError("the saved project did not open");
                return;
            }
            program.Paint();
            if (i + 1 == kSettling) {
                settled = ResidentMB();
                settledHeap = HeapMB();
            }
        }
        const double lastCycle = ResidentMB();
        state.counters["start_MB"] = started;
        state.counters["new_MB"] = newProject;
        state.counters["new_added_MB"] = newProject - started;
        state.counters["cycles_MB"] = lastCycle;
        const int measured = cycles - kSettling;
        if (measured > 0) {
            state.counters["growth_per_cycle_MB"] = (lastCycle - settled) / measured;
            state.counters["heap_growth_per_cycle_KB"] = (HeapMB() - settledHeap) * 1024.0 / measured;
        }
    }
}

} // namespace

BENCHMARK(LadProgramMemory)->Arg(20)->Iterations(1)->Unit(benchmark::kMillisecond);
