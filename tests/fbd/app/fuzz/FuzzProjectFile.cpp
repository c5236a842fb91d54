// libFuzzer target of the project file reader: every input is read as a .gfb file into fresh objects; an
// accepted one is saved and must read back. When the corpus folder given on the command line is empty, the
// target first puts two seeds into it (a project with every block kind, and the same with an old header).
#include "AppTestSupport.h"

#include "fbd/app/DocData.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace fbd;

namespace {

// Removed by an exit handler, which runs before the program-wide objects it restores are destroyed.
test::ModelFolder* g_folder = nullptr;

void WriteSeeds(const std::filesystem::path& dir) {
    CFbdDocData doc;
    if (!doc.ReadModelFiles() || !doc.NewProjectFromChoice(nullptr, 0, 0, 0))
        return;
    CFbdProgramData view;
    test::BuildEveryKindDiagram(view);
    std::string seed = test::SaveToBytes(doc, view);
    std::ofstream(dir / "every-kind.gfb", std::ios::binary) << seed;
    seed.replace(0, 15,
                 std::string("\x0E"
                             "DRAVIK Ver:2.5",
                             15));
    std::ofstream(dir / "old-header.gfb", std::ios::binary) << seed;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    if (!test::UseFbdResources())
        std::abort();
    g_folder = new test::ModelFolder(std::vector<test::FixtureModel>{test::FixtureModel{}});
    std::atexit([] { delete g_folder; });
    SetProgramMessageHandler([](const CString&, const CString&) {});
    for (int i = 1; i < *argc; ++i) {
        std::filesystem::path p((*argv)[i]);
        std::error_code ec;
        if ((*argv)[i][0] != '-' && std::filesystem::is_directory(p, ec) && std::filesystem::is_empty(p, ec))
            WriteSeeds(p);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CFbdDocData doc;
    CFbdProgramData view;
    std::string bytes((const char*)data, size);
    if (test::ReadFromBytes(bytes, doc, view) != ProjectReadStatus::Ok)
        return 0;
    std::string again = test::SaveToBytes(doc, view);
    CFbdDocData doc2;
    CFbdProgramData view2;
    if (test::ReadFromBytes(again, doc2, view2) != ProjectReadStatus::Ok)
        std::abort();
    return 0;
}
