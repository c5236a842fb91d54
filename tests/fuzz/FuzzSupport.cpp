/*
 * Shared helpers for every fuzz target: corpus seeding, a per-process scratch folder, whole-file
 * writes and one failure path. Every failed property goes through Fail, which prints, flushes and
 * aborts so the fuzzer or replay runner records the input. ScratchFolder is created once, on first
 * use; WriteInputFile builds on it. Because abort skips atexit handlers, a failed run leaves the
 * scratch folder and its input behind.
 */
#include "FuzzSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <unistd.h>

namespace quarnfuzz {

void SeedEmptyCorpusFolders(int argc, char** argv, const std::function<Seeds()>& makeSeeds) {
    std::vector<std::filesystem::path> folders;
    // Arguments starting with '-' are fuzzer flags and are skipped. With an error_code, a path
    // that does not exist simply tests false instead of throwing.
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '-')
            continue;
        std::error_code ec;
        const std::filesystem::path p(argv[i]);
        if (std::filesystem::is_directory(p, ec) && std::filesystem::is_empty(p, ec))
            folders.push_back(p);
    }
    if (folders.empty())
        return;
    // makeSeeds runs once, and only when some folder qualifies, so a run over an existing corpus
    // never builds seeds. The same seeds are then written into every empty folder.
    const Seeds seeds = makeSeeds();
    for (const auto& folder : folders)
        for (const auto& [name, bytes] : seeds)
            if (!WriteFileBytes(folder / name, bytes))
                std::fprintf(stderr, "cannot write seed %s\n", (folder / name).c_str());
}

Seeds SourceFiles(const char* folder, const char* extension, const char* prefix) {
    Seeds seeds;
    std::error_code ec;
    // A missing folder sets ec and yields an empty iteration, which ends in the Fail below. The
    // extension comparison includes the dot, as in ".cli".
    for (const auto& e :
         std::filesystem::directory_iterator(std::filesystem::path(QUARN_SOURCE_DIR) / folder, ec)) {
        if (!e.is_regular_file() || e.path().extension() != extension)
            continue;
        std::ifstream in(e.path(), std::ios::binary);
        seeds.emplace_back(prefix + e.path().filename().string(),
                           std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
    if (seeds.empty()) {
        std::fprintf(stderr, "no %s files in %s\n", extension, folder);
        Fail("a folder of kept inputs is missing");
    }
    // Pairs sort by name first, so seed order does not depend on directory iteration order.
    std::sort(seeds.begin(), seeds.end());
    return seeds;
}

const std::filesystem::path& ScratchFolder() {
    static std::filesystem::path folder;
    static std::once_flag once;
    std::call_once(once, [] {
        const char* tmp = std::getenv("TMPDIR");
        // An unset or empty TMPDIR falls back to /tmp. mkdtemp replaces the XXXXXX in place, so
        // pattern then holds the created path.
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/quarn-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            Fail("cannot make the scratch folder");
        folder = pattern;
        // Only the process that made the folder removes it: libFuzzer's forked workers have their own.
        static const pid_t owner = ::getpid();
        std::atexit([] {
            if (::getpid() == owner) {
                std::error_code ec;
                std::filesystem::remove_all(folder, ec);
            }
        });
    });
    return folder;
}

bool WriteFileBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // If the file could not be opened, the stream is already failed, so the flush reports false.
    return bool(out.flush());
}

void Check(bool bHolds, const char* what) {
    if (!bHolds)
        Fail(what);
}

std::filesystem::path WriteInputFile(const uint8_t* data, size_t size, const char* name) {
    std::filesystem::path path = ScratchFolder() / name;
    if (!WriteFileBytes(path, std::string_view(reinterpret_cast<const char*>(data), size)))
        Fail("the scratch folder cannot be written");
    return path;
}

std::unique_ptr<uint8_t[]> ExactCopy(std::string_view bytes) {
    // The array is value-initialised. An empty view gives a zero-length allocation, so any read of
    // it is out of bounds.
    auto copy = std::make_unique<uint8_t[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), copy.get());
    return copy;
}

void Fail(const char* what) {
    std::fprintf(stderr, "fuzz target property failed: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

} // namespace quarnfuzz
