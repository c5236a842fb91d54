// Open and save of the largest ladder project on disk: 300 program lines of filled cells, every table, 500
// comment rows of four full texts (800 rows in all), a comment for every operand of every family and two
// timed stimuli. Each is expected far below 0.1 s.
#include "lad/program/CliFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

using namespace lad;

namespace {

CLadProgram LargestProgram() {
    CLadProgram p;
    p.m_nPassword = 0x1234;
    for (int line = 0; line < kNarrowGridLines; ++line)
        std::snprintf(p.m_cells + line * kNarrowLineBytes, kNarrowLineBytes + 1, "I%02X X%02X M%02X 7Q%02X", line % 12 + 1,
                      line % 12 + 1, line % 63 + 1, line % 8 + 1);
    for (int row = kNarrowGridLines; row < kDisplayRows; ++row) {
        p.m_lineFlags[row] = 1;
        for (int k = 0; k < kCommentsPerRow; ++k)
            p.SetComment(row, k, std::string(kCommentSlotBytes - 1, (char)('a' + (row + k) % 26)).c_str());
    }
    p.m_nLineCount = kDisplayRows;
    for (LadTable t : {LadTable::T, LadTable::C, LadTable::G, LadTable::R, LadTable::H, LadTable::L, LadTable::A,
                       LadTable::P, LadTable::AS, LadTable::MD, LadTable::MX, LadTable::AR, LadTable::PI,
                       LadTable::Shift, LadTable::DR, LadTable::AQ, LadTable::MU}) {
        std::span<BYTE> bytes = p.TableBytes(t);
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = (BYTE)(i * 5);
    }
    for (const ElementKind& k : ElementKinds()) {
        if (k.pszLetters == nullptr || k.nNoteKey == 0)
            continue;
        CElemNoteGroup* g = p.m_notes.AddGroup(k.nNoteKey);
        for (int n = 0; n < k.nEntryCount; ++n)
            g->SetNote(n, CString(std::string(40, (char)('A' + n % 26)).c_str()));
    }
    for (int i = 0; i < 2; ++i) {
        StimulusRecord r;
        r.m_nDelayMs = 100 * i;
        p.m_timedStimuli.push_back(r);
    }
    return p;
}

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
