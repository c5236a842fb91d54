// The ladder project file on the whole path a user takes: QuarnLAD's real application (headless, on the test
// world's virtual time) opens each input with File Open; an opened project is painted, shown on the run
// screen and simulated for 20 scans there, printed (one page, to a PDF) and turned into the Write image of
// both relay generations. The reader lets through values that only the painters, the panel, the simulator,
// the printer and the image builders compute with; this target reaches them (fuzz_lad_deep takes the same
// values through the window-free steps, many times faster). Seeds: a program of every block kind in four- and
// six-cell lines, old-layout files whose HMI screens hold value fields at every place of a row, and the
// hostile files of tests/lad/program/fixtures.
//
// Speed: the window is small (a sheet of a few dozen rows), the printer draws at 50 dpi and prints one page
// (chosen from the input, so the corpus reaches ladder, parameter and HMI pages), and nothing is written that
// a later step does not read. docs/fuzzing.md has the rate.
#include "AppFuzzSupport.h"
#include "FuzzSupport.h"
#include "LadFuzzSupport.h"

#include "LadShellSession.h"

#include "lad/program/PrintListing.h"
#include "lad/view/sim/LadSimulator.h"

#include <cstdint>
#include <string>

using namespace lad;

namespace {

test::LadShellSession* g_program = nullptr;

constexpr UINT kPrintOptionsDialog = 220;
constexpr int kScans = 20;

quarnfuzz::Seeds MakeSeeds() {
    quarnfuzz::Seeds seeds;
    const CliDocFields doc{1, 0x24};
    for (bool bWide : {false, true}) {
        CLadProgram p = quarnfuzz::EveryKindProgram(bWide);
        p.m_hmiPages[1][0] = 0xF2;
        p.m_hmiPages[1][1] = 'T';
        p.m_hmiPages[1][3] = '1';
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            WriteCliProject(ar, p, doc);
            ar.Close();
        }
        seeds.emplace_back(std::string(bWide ? "wide" : "narrow") + "-every-kind.cli",
                           std::string((const char*)file.GetBufferPtr(), (size_t)file.GetLength()));
    }
    for (const quarnfuzz::Seeds& more : {quarnfuzz::OldLayoutHmiSeeds(), quarnfuzz::HostileCliFixtures()})
        seeds.insert(seeds.end(), more.begin(), more.end());
    return seeds;
}

// A page of the printout, chosen from the input's bytes so that the corpus prints every kind of page.
int PageToPrint(const uint8_t* data, size_t size, int nPages) {
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < size; i += 97)
        h = (h ^ data[i]) * 16777619u;
    return nPages > 0 ? 1 + (int)(h % (uint32_t)nPages) : 1;
}

// Everything a user does with an opened project that computes with its values.
void ExerciseOpenProject(CZephLADDERView& view, int nModelCode, const uint8_t* data, size_t size) {
    test::LadShellSession& s = *g_program;
    s.Paint(&view);
    s.Command(ID_VIEW_RUN_SCREEN);
    s.Command(ID_SIM_SIMULATION);
    // The scans as the simulation's timers run them (time base, then scan), without the paint each tick asks
    // for in between: the run screen is painted once, after the 20th. A paint costs more than 20 scans.
    for (int k = 0; k < kScans && view.m_simulator.m_bSimulation; ++k) {
        view.SendMessage(WM_TIMER, kTimerTimeBase, 0);
        view.SendMessage(WM_TIMER, kTimerScan, 0);
    }
    s.Paint(&view);
    s.Command(ID_SIM_STOP);
    s.Command(ID_VIEW_LADDER);

    // The print options' range as the dialog offers it (the used rows), and the page count of the printout
    // the print preparation will lay out, listing included.
    CLadPrintJob& job = view.m_printJob;
    const int nUsed = job.UsedRowCount();
    job.m_printRange[0] = nUsed > 0 ? 1 : 0;
    job.m_printRange[1] = nUsed;
    job.m_bPrintOptsSet = 1;
    BuildPrintListing(
        view.m_program,
        [](UINT nId) {
            CString text;
            text.LoadString(nId);
            return text;
        },
        job.m_paramList);
    const int nPage = PageToPrint(data, size, job.PageCount());
    s.env.Respond().Expect(kPrintOptionsDialog, [](platform::test::DialogDriver& d) { d.Ok(); });
    s.env.Respond().ExpectPrintDialog(true, CString((quarnfuzz::ScratchFolder() / "p.pdf").c_str()), nPage,
                                      nPage);
    s.Command(ID_FILE_PRINT);

    quarnfuzz::BuildBothWriteImages(view.m_program, nModelCode);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    quarnfuzz::SeedEmptyCorpusFolders(*argc, *argv, MakeSeeds);
    g_program = new test::LadShellSession;
    g_program->Begin();
    g_program->env.Respond().OnDialog(test::kMessageDialog,
                                      [](platform::test::DialogDriver& d) { d.Cancel(); });
    quarnfuzz::StartSmallSession(*g_program, "QuarnLAD");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto path = quarnfuzz::WriteInputFile(data, size, "input.cli");
    test::LadShellSession& s = *g_program;
    const CZephLADDERDoc* pBefore = s.ActiveDoc();
    s.Open(path.string());
    CZephLADDERDoc* pDoc = s.ActiveDoc();
    if (pDoc != nullptr && pDoc != pBefore) {
        if (CZephLADDERView* pView = s.ActiveView())
            ExerciseOpenProject(*pView, pDoc->m_nModelCode, data, size);
        pDoc->SetModifiedFlag(FALSE);
    }
    return 0;
}
