// The project file reader: every input is read as a .gfb file into fresh objects; an accepted one is saved
// and must read back, and saving what was read back must give the same bytes again. Seeds: a project with
// every block kind in the current layout, the same with an old header (read by the old layout's reader), the
// same with values the reader refuses, and the hostile files of tests/fbd/app/fixtures.
#include "FuzzSupport.h"

#include "AppTestSupport.h"

#include "fbd/app/DocData.h"
#include "fbd/blocks/Blocks.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace fbd;

namespace {

// Removed by an exit handler, which runs before the program-wide objects it restores are destroyed.
test::ModelFolder* g_folder = nullptr;

// The documents report what a damaged file lacks; the fuzzer shows none of it.
class SilentSink : public IMessageSink {
public:
    void ShowMessage(const CString&, const CString&, CWnd*) override {}
} g_silent;

quarnfuzz::Seeds MakeSeeds() {
    quarnfuzz::Seeds seeds;
    CFbdDocData doc;
    doc.m_pMessageSink = &g_silent;
    if (!doc.ReadModelFiles() || !doc.NewProjectFromChoice(nullptr, 0, 0, 0))
        quarnfuzz::Fail("the fixture model folder cannot be read");
    CFbdProgramData view;
    test::BuildEveryKindDiagram(view);
    std::string seed = test::SaveToBytes(doc, view);
    seeds.emplace_back("every-kind.gfb", seed);
    seed.replace(0, 15,
                 std::string("\x0E"
                             "DRAVIK Ver:2.5",
                             15));
    seeds.emplace_back("old-header.gfb", seed);
    // Values that once overflowed past the reader (in the simulator, the Key Pad and the Write image): the
    // reader refuses them now.
    auto hostile = [&](const char* name, void (*edit)(CFbdProgramData&)) {
        CFbdProgramData v;
        test::BuildEveryKindDiagram(v);
        edit(v);
        seeds.emplace_back(name, test::SaveToBytes(doc, v));
    };
    hostile("analog-output-intmax.gfb", [](CFbdProgramData& v) {
        for (CItemBase* p : v.m_blockList.m_blocks)
            if (auto* q = dynamic_cast<CAQ*>(p))
                q->m_nParam = INT_MAX;
    });
    hostile("expansion-modules-intmax.gfb", [](CFbdProgramData& v) { v.m_sysSettings[5] = INT_MAX; });
    hostile("analog-offset-intmin.gfb", [](CFbdProgramData& v) { v.m_analogOffset[0] = INT_MIN; });
    const quarnfuzz::Seeds kept = quarnfuzz::SourceFiles("tests/fbd/app/fixtures", ".gfb", "hostile-");
    seeds.insert(seeds.end(), kept.begin(), kept.end());
    return seeds;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    if (!test::UseFbdResources())
        quarnfuzz::Fail("the FBD resource pack of the program folder is missing");
    g_folder = new test::ModelFolder(std::vector<test::FixtureModel>{test::FixtureModel{}});
    std::atexit([] { delete g_folder; });
    quarnfuzz::SeedEmptyCorpusFolders(*argc, *argv, MakeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CFbdDocData doc;
    doc.m_pMessageSink = &g_silent;
    CFbdProgramData view;
    std::string bytes((const char*)data, size);
    if (test::ReadFromBytes(bytes, doc, view) != ProjectReadStatus::Ok)
        return 0;
    std::string again = test::SaveToBytes(doc, view);
    CFbdDocData doc2;
    doc2.m_pMessageSink = &g_silent;
    CFbdProgramData view2;
    if (test::ReadFromBytes(again, doc2, view2) != ProjectReadStatus::Ok)
        quarnfuzz::Fail("an accepted project, saved, does not read back");
    // What the program wrote it reads as it was: saving again gives the same bytes.
    std::string third = test::SaveToBytes(doc2, view2);
    if (third != again && view.m_nPanelLanguage < 1 && view2.m_nPanelLanguage == 1) {
        // A language below 1 is kept as stored where a file that ends early holds it in section 10's place,
        // but group 11a, where every save writes it, gives it back as language 1 (the one the panel shows):
        // such a project settles at language 1 on its first reopen, and from there saves what it read.
        again = third;
        CFbdDocData doc3;
        doc3.m_pMessageSink = &g_silent;
        CFbdProgramData view3;
        if (test::ReadFromBytes(again, doc3, view3) != ProjectReadStatus::Ok)
            quarnfuzz::Fail("an accepted project, saved twice, does not read back");
        third = test::SaveToBytes(doc3, view3);
    }
    if (third != again) {
        // Where the two saves part, for whoever looks into a finding.
        size_t at = 0;
        while (at < again.size() && at < third.size() && again[at] == third[at])
            ++at;
        std::fprintf(stderr, "saves of %zu and %zu bytes differ from byte %zu\n", again.size(), third.size(),
                     at);
        quarnfuzz::Fail("an accepted project saved, read and saved again gives other bytes");
    }
    return 0;
}
