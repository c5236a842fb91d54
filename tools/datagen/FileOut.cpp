// Whole-or-nothing file output for the generators.
#include "tools/datagen/FileOut.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace datagen {

// Writes everything to path + ".part", closes it, and only then renames it over path. Every
// failure after the temporary file exists removes it before throwing. The target therefore stays
// the old file unless the whole new one was written.
void WriteFileAtomically(const std::string& path, std::string_view bytes) {
    const std::string temp = path + ".part";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f)
        throw std::runtime_error(path + ": cannot create: " + std::strerror(errno));
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The close result is checked as well, because buffered bytes are flushed at close and a
    // failure may first show there.
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
        std::remove(temp.c_str());
        throw std::runtime_error(path + ": write failed");
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        // errno is read before remove, which may change it.
        const std::string reason = std::strerror(errno);
        std::remove(temp.c_str());
        throw std::runtime_error(path + ": cannot replace: " + reason);
    }
}

// Reinterprets the vector's bytes as chars and forwards them.
void WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

} // namespace datagen
