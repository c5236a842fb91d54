// Shared pieces of the fuzz targets: the seeding of an empty corpus folder with generated valid inputs, a
// scratch folder that is removed at exit, and small readers of the fuzzer's bytes.
//
// Every target defines LLVMFuzzerInitialize and LLVMFuzzerTestOneInput. Built with QUARN_FUZZ, libFuzzer
// drives them; in the normal build ReplayMain.cpp does: it lets the target write its seeds into a fresh
// folder and feeds each seed (and every file named on its command line) once, so the targets and their seeds
// are built and run by ctest and cannot rot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quarnfuzz {

// Named seed inputs.
using Seeds = std::vector<std::pair<std::string, std::string>>;

// Writes the seeds into every command-line argument that is an empty folder (the corpus folder of a first
// run). Seeds are made only when such a folder is there.
void SeedEmptyCorpusFolders(int argc, char** argv, const std::function<Seeds()>& makeSeeds);

// The files of a folder of the source tree (e.g. "tests/lad/program/fixtures") whose names end in extension,
// as seeds named prefix + file name, in name order. The hostile project files kept as test data seed the
// targets of their readers this way, so that every replay runner feeds them in every build. A folder without
// such files stops the run: the seeds would silently lose them.
Seeds SourceFiles(const char* folder, const char* extension, const char* prefix);

// A private folder under the temporary folder, made on first use and removed (with all it holds) at exit.
// Targets that must go through files write their inputs there.
const std::filesystem::path& ScratchFolder();

// Writes bytes to a file, replacing it; false when it cannot be written.
bool WriteFileBytes(const std::filesystem::path& path, std::string_view bytes);

// Stops the run with a message when a property of the target does not hold: libFuzzer (and the replay
// runner) report the abort with the input that caused it.
[[noreturn]] void Fail(const char* what);
// Fail(what) when the property does not hold.
void Check(bool bHolds, const char* what);

// Writes the input into the scratch folder as a file of that name (a target that opens files through the
// program's own File Open); the file's path.
std::filesystem::path WriteInputFile(const uint8_t* data, size_t size, const char* name);

// A copy of bytes in an allocation of exactly their length, so that a read one byte past them is caught under
// the sanitizers (the fuzzer's own buffer may go on behind a piece of it).
std::unique_ptr<uint8_t[]> ExactCopy(std::string_view bytes);

// Takes the fuzzer's bytes from the front: fixed fields first, then the rest.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    // The next byte, 0 when none is left.
    uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    // Up to n bytes.
    std::string_view Take(size_t n) {
        const size_t k = n < m_size - m_pos ? n : m_size - m_pos;
        std::string_view s(reinterpret_cast<const char*>(m_data) + m_pos, k);
        m_pos += k;
        return s;
    }
    // A piece with a one-byte length before it.
    std::string_view Piece() { return Take(Byte()); }
    std::string_view Rest() { return Take(m_size - m_pos); }
    bool AtEnd() const { return m_pos >= m_size; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

} // namespace quarnfuzz
