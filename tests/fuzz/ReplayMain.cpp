// The fuzz targets' main in a build without libFuzzer: the target writes its seeds into a fresh folder (its
// LLVMFuzzerInitialize seeds an empty corpus folder), then every seed and every file named on the command
// line (or held by a folder named there) is fed to LLVMFuzzerTestOneInput once. A crash, a sanitizer report
// or a failed property of the target ends the run with a non-zero status.
#include "FuzzSupport.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> FilesOf(const fs::path& p) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (fs::is_directory(p, ec)) {
        for (const auto& e : fs::directory_iterator(p, ec))
            if (e.is_regular_file())
                files.push_back(e.path());
        std::sort(files.begin(), files.end());
    } else if (fs::is_regular_file(p, ec)) {
        files.push_back(p);
    }
    return files;
}

int Run(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        return 1;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const fs::path seeds = quarnfuzz::ScratchFolder() / "seeds";
    fs::create_directories(seeds);
    std::string seedArg = seeds.string();
    std::vector<char*> args{argv[0], seedArg.data(), nullptr};
    int n = 2;
    char** p = args.data();
    LLVMFuzzerInitialize(&n, &p);

    std::vector<fs::path> inputs = FilesOf(seeds);
    if (inputs.empty()) {
        std::fprintf(stderr, "the target wrote no seeds\n");
        return 1;
    }
    for (int i = 1; i < argc; ++i) {
        std::vector<fs::path> more = FilesOf(argv[i]);
        inputs.insert(inputs.end(), more.begin(), more.end());
    }
    int failures = 0;
    for (const fs::path& file : inputs)
        failures += Run(file);
    std::printf("%zu inputs run\n", inputs.size());
    return failures == 0 ? 0 : 1;
}
