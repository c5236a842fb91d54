// Start-up of QuarnFBD headless, two ways.
//
// BM_LaunchToPaintedWindow starts the built program as its own process (QUARN_DISPLAY=headless, a private
// home) and takes the time from just before the process is made to the moment the program reports its main
// window shown and painted (QUARN_START_REPORT): what a user waits for, dynamic linking, the program's
// static objects, fonts and resource packs included. "launch_s" is that wall time for a start in a home used
// before (the usual start; median of the iterations), "first_launch_s" the first start in a new home (which
// writes the desktop entries of the document types); "launch_cpu_ms" is the CPU time of the program's main
// thread to that moment and "launch_fills" the same in full-HD fills of the drawing layer measured in this
// run, a count that hardly depends on the machine's speed or load. "launch_wall_fills" is the wall time in
// those fills. QUARN_STARTUP_DISPLAY=<X display> launches on that X server instead (DISPLAY, no
// QUARN_DISPLAY), for the start-up on X.
//
// BM_StartToPaintedWindow and BM_StartWithProject260ToFirstPaint run the application object in this process:
// from the application's start to its main window shown and painted, and from a start with a project on the
// command line (the 260-block sheet) to that project's first paint. Reported as wall seconds ("start_s", and
// "first_s" for the process's first start, before any cache is warm) and as the main thread's CPU time in
// full-HD fills ("fills").
//
// The goal: at most 0.1 s from launch to the painted main window on an idle machine.
#include "ShellSession.h"

#include "tests/fbd/view/editor/BenchSheet.h"
#include "tests/support/FullHdFill.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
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

double MonotonicSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

// Runs the built QuarnFBD headless in `home` until it reports its painted main window; the wall seconds from
// before the process was made to that report and the main thread's CPU seconds, or nothing.
std::optional<std::pair<double, double>> LaunchOnce(const std::filesystem::path& home) {
    const std::filesystem::path report = home / "started.txt";
    std::filesystem::remove(report);
    std::vector<std::string> env = {
        "HOME=" + home.string(),
        "XDG_CONFIG_HOME=" + (home / "config").string(),
        "XDG_DATA_HOME=" + (home / "data").string(),
        "XDG_CACHE_HOME=" + (home / "cache").string(),
        "XDG_RUNTIME_DIR=" + (home / "run").string(),
        "TMPDIR=" + (home / "tmp").string(),
        "PATH=/nonexistent", // no desktop database tools: they would outlive the home
        "QUARN_START_REPORT=" + report.string(),
    };
    // QUARN_STARTUP_DISPLAY=<X display> launches on that X server instead of headless.
    const char* x = std::getenv("QUARN_STARTUP_DISPLAY");
    env.push_back(x && *x ? "DISPLAY=" + std::string(x) : "QUARN_DISPLAY=headless");
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    // QUARN_STARTUP_PROGRAM names another build's QuarnFBD, to compare two builds in one run.
    const char* other = std::getenv("QUARN_STARTUP_PROGRAM");
    std::string program = other && *other ? other : QUARN_BIN_DIR "/QuarnFBD";
    char* argv[] = {program.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const double t0 = MonotonicSeconds();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return std::nullopt;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    double painted = 0, cpu = 0;
    std::ifstream in(report);
    if (!(in >> painted >> cpu))
        return std::nullopt;
    return std::make_pair(painted - t0, cpu);
}

void BM_LaunchToPaintedWindow(benchmark::State& state) {
    const double fill = quarn::bench::FullHdFillSeconds();
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("quarn-bench-launch-" + std::to_string(getpid()));
    std::filesystem::remove_all(home);
    for (const char* sub : {"config", "data", "cache", "run", "tmp"})
        std::filesystem::create_directories(home / sub);
    std::filesystem::permissions(home / "run", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    const auto first = LaunchOnce(home);
    if (!first) {
        state.SkipWithError("the program did not start and report");
        std::filesystem::remove_all(home);
        return;
    }
    std::vector<double> walls, cpus;
    for (auto _ : state) {
        const auto launch = LaunchOnce(home);
        if (!launch) {
            state.SkipWithError("the program did not start and report");
            break;
        }
        walls.push_back(launch->first);
        cpus.push_back(launch->second);
    }
    std::filesystem::remove_all(home);
    if (walls.empty())
        return;
    auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + (std::ptrdiff_t)(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    const double wall = median(walls), cpu = median(cpus);
    state.counters["first_launch_s"] = first->first;
    state.counters["launch_s"] = wall;
    state.counters["launch_cpu_ms"] = cpu * 1e3;
    state.counters["launch_fills"] = fill > 0 ? cpu / fill : 0;
    state.counters["launch_wall_fills"] = fill > 0 ? wall / fill : 0;
    state.counters["fill_us"] = fill * 1e6;
}

void BM_StartToPaintedWindow(benchmark::State& state) {
    Start(state, false);
}
void BM_StartWithProject260ToFirstPaint(benchmark::State& state) {
    Start(state, true);
}

} // namespace

BENCHMARK(BM_LaunchToPaintedWindow)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_StartToPaintedWindow)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartWithProject260ToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(10);
