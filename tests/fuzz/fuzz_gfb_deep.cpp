// The project file on the whole path a user takes: QuarnFBD's real application (headless, on the test world's
// virtual time) opens each input with File Open; an opened project is painted, simulated for a few scans with
// the Key Pad shown, printed to a PDF and turned into the Write image, then closed. The reader alone lets
// values through that only the painters, the simulator, the printer and the image builder compute with; this
// target reaches them. For speed the window is small, the printer draws at 50 dpi and one page is printed
// (docs/fuzzing.md has the rate). Seeds: a project of every block kind, the same with each value that once
// overflowed further on (the reader refuses them now), and the hostile files of tests/fbd/app/fixtures.
#include "AppFuzzSupport.h"
#include "FuzzSupport.h"

#include "AppTestSupport.h"
#include "ShellSession.h"

#include "fbd/blocks/Blocks.h"
#include "fbd/link/image/ProgramImage.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <functional>

using namespace fbd;

namespace {

test::ShellSession* g_program = nullptr;

quarnfuzz::Seeds MakeSeeds() {
    quarnfuzz::Seeds seeds;
    test::ProgramFolderScope folder;
    auto save = [&](const char* name, const std::function<void(CFbdProgramData&)>& edit) {
        CFbdDocData doc;
        if (!doc.ReadModelFiles() || !doc.NewProjectFromChoice(nullptr, 0, 0, 0))
            quarnfuzz::Fail("the program folder's model files cannot be read");
        CFbdProgramData view;
        test::BuildEveryKindDiagram(view);
        edit(view);
        seeds.emplace_back(name, test::SaveToBytes(doc, view));
    };
    auto aq = [](CFbdProgramData& v) -> CAQ* {
        for (CItemBase* p : v.m_blockList.m_blocks)
            if (auto* q = dynamic_cast<CAQ*>(p))
                return q;
        quarnfuzz::Fail("the every-kind diagram has no analog output");
    };
    save("every-kind.gfb", [](CFbdProgramData&) {});
    save("analog-output-intmax.gfb", [&](CFbdProgramData& v) { aq(v)->m_nParam = INT_MAX; });
    save("expansion-modules-intmax.gfb", [](CFbdProgramData& v) { v.m_sysSettings[5] = INT_MAX; });
    save("analog-offset-intmin.gfb", [](CFbdProgramData& v) { v.m_analogOffset[0] = INT_MIN; });
    const quarnfuzz::Seeds kept = quarnfuzz::SourceFiles("tests/fbd/app/fixtures", ".gfb", "hostile-");
    seeds.insert(seeds.end(), kept.begin(), kept.end());
    return seeds;
}

// Everything a user does with an opened project that computes with its values.
void ExerciseOpenProject(CLorvoPCView& view) {
    view.Invalidate();
    view.UpdateWindow();
    g_program->env.Pump();
    g_program->Command(ID_VIEW_SIMULATOR);
    g_program->Command(ID_VIEW_KEYPAD);
    g_program->env.Time().Advance(1000);
    g_program->Command(ID_VIEW_FBD);
    g_program->Command(ID_SIM_STOP);
    // One page: the first sheet page, with the title block.
    g_program->env.Respond().ExpectPrintDialog(true, CString((quarnfuzz::ScratchFolder() / "p.pdf").c_str()),
                                               1, 1);
    g_program->Command(ID_FILE_PRINT);
    image::ImageTarget target;
    image::CProgramImage img(view.m_program, target);
    std::vector<image::ImageFrame> frames;
    image::ImageError error;
    img.BuildRecords(frames, error);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    if (!test::UseFbdResources())
        quarnfuzz::Fail("the FBD resource pack of the program folder is missing");
    quarnfuzz::SeedEmptyCorpusFolders(*argc, *argv, MakeSeeds);
    g_program = new test::ShellSession;
    g_program->Begin();
    // The program's own questions: stop a simulation (Yes), save a project (No), a message (OK).
    g_program->env.Respond().OnDialog(775, [](platform::test::DialogDriver& d) { d.Click(IDOK); });
    g_program->env.Respond().OnDialog(778, [](platform::test::DialogDriver& d) { d.Click(1323); });
    g_program->env.Respond().OnDialog(776, [](platform::test::DialogDriver& d) { d.End(IDOK); });
    quarnfuzz::StartSmallSession(*g_program, "QuarnFBD");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto path = quarnfuzz::WriteInputFile(data, size, "input.gfb");
    g_program->env.Respond().ExpectFileDialog(CString(path.c_str()));
    g_program->Command(ID_FILE_OPEN);
    for (CLorvoPCDoc* pDoc : g_program->Docs()) {
        if (CLorvoPCView* pView = pDoc->FirstView())
            ExerciseOpenProject(*pView);
        pDoc->SetModifiedFlag(FALSE);
    }
    while (!g_program->Docs().empty()) {
        const size_t before = g_program->Docs().size();
        g_program->Command(ID_FILE_CLOSE);
        if (g_program->Docs().size() == before)
            quarnfuzz::Fail("an opened project does not close");
    }
    return 0;
}
