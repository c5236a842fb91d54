// Open and save of the largest ladder project on disk: 300 program lines of filled cells, every table, 500
// comment rows of four full texts (800 rows in all), a comment for every operand of every family and two
// timed stimuli. Each is expected far below 0.1 s.
#include "LargestProject.h"

#include "lad/program/CliFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

using namespace lad;
using ladtest::LargestProgram;

namespace {

std::string TempPath() {
    return (std::filesystem::temp_directory_path() / ("bench_lad_" + std::to_string(getpid()) + ".cli")).string();
}

void BM_SaveLargestProject(benchmark::State& state) {
    CLadProgram p = LargestProgram();
    const std::string path = TempPath();
    for (auto _ : state)
        if (!SaveCliFile(path.c_str(), p, CliDocFields{}))
            state.SkipWithError("the project could not be saved");
    state.counters["bytes"] = (double)std::filesystem::file_size(path);
    std::filesystem::remove(path);
}
BENCHMARK(BM_SaveLargestProject)->Unit(benchmark::kMillisecond);

void BM_OpenLargestProject(benchmark::State& state) {
    CLadProgram p = LargestProgram();
    const std::string path = TempPath();
    if (!SaveCliFile(path.c_str(), p, CliDocFields{})) {
        state.SkipWithError("the project could not be saved");
        return;
    }
    for (auto _ : state) {
        CLadProgram opened;
        CliDocFields doc;
        if (!OpenCliFile(path.c_str(), opened, doc).Ok())
            state.SkipWithError("the project could not be opened");
        benchmark::DoNotOptimize(opened);
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_OpenLargestProject)->Unit(benchmark::kMillisecond);

} // namespace
