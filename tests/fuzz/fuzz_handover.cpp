// The launcher's hand-over file curfile.ini: an input is the file, read and removed from the private folder
// as QuarnFBD does at the end of its start-up. Checked: the file is gone afterwards whatever it held; an Open
// is only asked for a full path that names a regular file (whatever its name); the text parser agrees
// with the file reader. Seeds: the launcher's three kinds of file, naming a project file the target makes.
#include "FuzzSupport.h"

#include "fbd/app/HandOver.h"

#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace fbd;

namespace {

fs::path Folder() {
    return quarnfuzz::ScratchFolder() / "private";
}

// A project file the seeds name; it must be the same path in every run, so it lives in the build tree.
fs::path ProjectFile() {
    return fs::path(QUARN_FUZZ_DIR) / "handover-project.gfb";
}

quarnfuzz::Seeds MakeSeeds() {
    const std::string project = ProjectFile().string();
    return {
        {"open", "1\n" + project + "\n"},
        {"open-crlf", "1\r\n" + project + "\r\n"},
        {"new", "0\n"},
        {"relative", "1\nprojects/pump.gfb\n"},
        {"folder", "1\n" + fs::path(QUARN_FUZZ_DIR).string() + "\n"},
    };
}

bool Same(const HandOver& a, const HandOver& b) {
    return a.action == b.action && a.strPath == b.strPath && a.check == b.check;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fs::create_directories(Folder());
    ::chmod(Folder().c_str(), 0700);
    if (!quarnfuzz::WriteFileBytes(ProjectFile(), "a project"))
        quarnfuzz::Fail("cannot make the project file the seeds name");
    quarnfuzz::SeedEmptyCorpusFolders(*argc, *argv, MakeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const fs::path file = Folder() / kHandOverFileName;
    if (!quarnfuzz::WriteFileBytes(file, text))
        quarnfuzz::Fail("cannot write the input file");
    const HandOver read = ReadHandOverFileIn((Folder().string() + "/").c_str());
    std::error_code ec;
    if (!read.bFound || fs::exists(fs::symlink_status(file, ec)))
        quarnfuzz::Fail("the hand-over file was not found or not removed");
    if (read.action == HandOverAction::Open) {
        if (read.check != ProjectPathCheck::Ok || read.strPath.IsEmpty() ||
            (read.strPath[0] != '/' && read.strPath[0] != '\\') ||
            handover::CheckRegularFile(read.strPath) != ProjectPathCheck::Ok)
            quarnfuzz::Fail("an Open was asked for a path that fails the checks");
    }
    if (size <= size_t(kMaxHandOverBytes) && !Same(read, ParseHandOverText(CString(text))))
        quarnfuzz::Fail("the file reader and the text parser disagree");
    return 0;
}
