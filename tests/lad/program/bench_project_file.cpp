// Open and save of the largest ladder project on disk: 300 program lines of filled cells, every table, 500
// comment rows of four full texts (800 rows in all), a comment for every operand of every family and two
// timed stimuli. Each is expected far below 0.1 s. And the reader on files of the format's size made of
// operand comments, the part of the file whose counts the file gives.
#include "CliTestSupport.h"
#include "LargestProject.h"

#include "lad/program/CliFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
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

// A project whose comment block holds nEntries comments of one character in groups of nPerGroup entries,
// each group numbered downwards: every entry read comes before all those read before it, the costliest order
// for a group kept sorted. 200,000 entries make a file of 1.8 MB.
std::string ProjectWithComments(int nEntries, int nPerGroup) {
    ladtest::AssembledFile f = ladtest::AssembleCurrent(CLadProgram(), CliDocFields{});
    const size_t at = f.offsets.at("notes");
    ladtest::ByteWriter block;
    const int nGroups = (nEntries + nPerGroup - 1) / nPerGroup;
    block.Dw(nGroups);
    for (int g = 0; g < nGroups; ++g) {
        const int n = std::min(nPerGroup, nEntries - g * nPerGroup);
        block.Dw(n), block.Dw(kNoteM);
        for (int i = 0; i < n; ++i) {
            block.Dw(n - 2 - i), block.Dw(1);
            block.s += (char)('a' + i % 26);
        }
    }
    return f.bytes.substr(0, at) + block.s + f.bytes.substr(at + 4);
}

// File Open's reader on such a file from disk: groups of 256 entries (the most a group can use) read in time
// linear in the entries (items_per_second stays level from 25,000 to 200,000 entries); one group of 200,000
// entries is refused at its count.
void BM_OpenCommentEntries(benchmark::State& state) {
    const int nEntries = (int)state.range(0), nPerGroup = (int)state.range(1);
    const std::string path = TempPath();
    {
        const std::string bytes = ProjectWithComments(nEntries, nPerGroup);
        std::ofstream(path, std::ios::binary).write(bytes.data(), (std::streamsize)bytes.size());
        state.counters["bytes"] = (double)bytes.size();
    }
    const bool bOpens = nPerGroup <= kMaxNoteEntries;
    for (auto _ : state) {
        CLadProgram opened;
        CliDocFields doc;
        if (OpenCliFile(path.c_str(), opened, doc).Ok() != bOpens)
            state.SkipWithError(bOpens ? "the project did not open" : "the group was not refused");
        benchmark::DoNotOptimize(opened);
    }
    state.SetItemsProcessed(state.iterations() * nEntries);
    state.SetLabel(bOpens ? "opened" : "refused");
    std::filesystem::remove(path);
}
BENCHMARK(BM_OpenCommentEntries)
    ->Args({25000, 256})
    ->Args({100000, 256})
    ->Args({200000, 256})
    ->Args({200000, 200000})
    ->Unit(benchmark::kMillisecond);

} // namespace
