// The ladder project file on the whole path a program takes after the reader: every input is read as a .cli
// file, and an accepted program goes through the program check on two models (the simulation's start, with
// the reference chain check of every coil), a few scans with the inputs switched between them and the timers
// and timed stimuli run, the usage rows and the operand comments of every cell and element, the print
// preparation (range, link marks, parameter listing, page counts) and the Write image of both relay
// generations with the older image's limits. The reader takes table bytes and cells as they are; these steps
// compute with them, so every step's output is bounded here and any index outside its array is a sanitizer
// report. Seeds: a program with a coil of every block kind and a contact of every letter, in narrow and wide
// lines, and the same with one coil past its kind's elements (the reader takes them; the check names them); a
// program the older relays' image takes; old-layout files with value fields at every place of their HMI rows;
// the hostile files of tests/lad/program/fixtures. The same file through the real application (paint, run
// screen, print) is fuzz_cli_deep's.
#include "FuzzSupport.h"
#include "LadFuzzSupport.h"

#include "CliTestSupport.h"

#include "lad/program/OperandText.h"
#include "lad/program/PrintListing.h"
#include "lad/program/Usage.h"
#include "lad/sim/LadScan.h"
#include "lad/sim/ProgramCheck.h"
#include "lad/sim/ScreenUpkeep.h"

#include "platform/core/Clock.h"

#include <cstdint>
#include <cstring>
#include <string>

using namespace lad;
using quarnfuzz::Check;

namespace {

quarnfuzz::Seeds MakeSeeds() {
    quarnfuzz::Seeds seeds;
    const CliDocFields doc{1, 0x24};
    for (bool bWide : {false, true}) {
        CLadProgram p = quarnfuzz::EveryKindProgram(bWide);
        const std::string prefix = bWide ? "wide-" : "narrow-";
        seeds.emplace_back(prefix + "every-kind.cli", ladtest::WriteToBytes(p, doc));
        // Each coil past its kind's elements, on line 0 in turn.
        for (const char* coil : {"7L09", "7Q09", "7T20", "7P03", "MU10", "PI10", "7S02", "DRF1", "7HFF"}) {
            CLadProgram q = p;
            std::memcpy(q.m_cells + q.CellOffset(0, q.CellsPerLine() - 1), coil, 4);
            seeds.emplace_back(prefix + "coil-" + std::string(coil + (coil[0] == '7' ? 1 : 0)) + ".cli",
                               ladtest::WriteToBytes(q, doc));
        }
    }
    // A program within the older relays' image (one-digit numbers, no N, no blocks they lack), so that the
    // older Write image is built from the start.
    CLadProgram older;
    static const char* const kOlderLines[][2] = {{"I01X02i03", "7Q01"}, {"T01C02r03", "7T01"}, {"M0Fg01Z01", "7C01"},
                                                 {"R01H02P01", "7R01"}, {"I04---D--", "7G01"}, {"d--Q02y03", "7H01"},
                                                 {"I05I06I07", "7P01"}, {"X05x06I08", "7L01"}};
    for (int line = 0; line < (int)std::size(kOlderLines); ++line) {
        for (int c = 0; c < 3; ++c)
            std::memcpy(older.m_cells + older.CellOffset(line, c), kOlderLines[line][0] + 3 * c, 3);
        std::memcpy(older.m_cells + older.CellOffset(line, 3), kOlderLines[line][1], 4);
    }
    seeds.emplace_back("narrow-older-relay.cli", ladtest::WriteToBytes(older, doc));
    for (const quarnfuzz::Seeds& more : {quarnfuzz::OldLayoutHmiSeeds(), quarnfuzz::HostileCliFixtures()})
        seeds.insert(seeds.end(), more.begin(), more.end());
    return seeds;
}

CString ListingText(UINT nId) {
    CString s;
    s.Format("<%u>", nId);
    return s;
}

// The program check as the simulation's start runs it; true when the simulation would start.
bool CheckForStart(const CLadProgram& p, const LadUsage& usage, int nModelCode) {
    const ProgramProblem problem = CheckProgramValue(p, usage, nModelCode);
    if (problem) {
        // The formats take what the resource library's strings take: 61626 a character, 61518 a string.
        const CString text = ProblemText(problem, [](UINT nId) {
            return ListingText(nId) + (nId == kIdsModelLacksBlocks ? "%c" : nId == kIdsDoubleCoil ? "%s" : "");
        });
        Check(text.GetLength() > 7, "a problem of the program check has no text");
        return false;
    }
    const int nCells = p.CellsPerLine();
    for (int r = 0; r < p.m_nGridLines && r < kMaxGridLines; ++r) {
        const char* coil = p.m_cells + p.CellOffset(r, nCells - 1);
        if (coil[0] == ' ' || coil[1] == ' ')
            continue;
        if (BlockRefChainTooDeep(p, (BYTE)coil[0], coil[1], CellNumber(coil[2], coil[3])))
            return false;
        CoilBlockName((BYTE)coil[0], coil[1]);
    }
    return true;
}

// A few scans: inputs off, on, then every other one, with the timers, the gate and PWM clocks and the timed
// stimuli between them.
void Simulate(const CLadProgram& p, int nModelCode) {
    platform::VirtualClock clock;
    platform::SetClock(&clock);
    CLadRunState state;
    CLadScan scan(p, state);
    state.Reset(p);
    scan.Start(p.m_sysSettings[3] != 0);
    std::vector<int> fired;
    for (int step = 0; step < 4; ++step) {
        for (int k = 0; k < 12; ++k) {
            const int on = step == 1 || (step >= 2 && (k + step) % 2 == 0) ? 1 : 0;
            state.m_simI[k] = on;
            state.m_simX[k] = on ? 0 : 1;
        }
        for (int a = 0; a < 8; ++a)
            state.m_fAnalogIn[a] = (float)(step * 3 + a) * 0.7f;
        clock.Advance(400);
        scan.Scan();
        scan.TickTimers();
        scan.TickGate();
        scan.TickPwm(0);
        scan.TickPwm(1);
        scan.CheckStimuli(p.m_timedStimuli, fired);
        for (int k : fired) {
            Check(k >= 0 && k < (int)p.m_timedStimuli.size(), "a fired stimulus is no record of the program");
            scan.ApplyStimulus(p.m_timedStimuli[(size_t)k], nModelCode);
        }
    }
    scan.ExchangeLinkStates();
    state.Reset(p, false, true);
    platform::SetClock(nullptr);
}

void OperandTexts(const CLadProgram& p) {
    for (int pos = 0; pos < kCellPlaneBytes; ++pos)
        GetCellNote(p, pos);
    for (const ElementKind& k : ElementKinds())
        for (int i = -1; i <= k.Elements(); ++i)
            GetOperandNote(p, k.nCode, i);
}

void Print(const CLadProgram& p) {
    for (bool bCommentRows : {false, true}) {
        const int last = PrintRangeLast(p, bCommentRows);
        Check(last >= 0 && last <= kDisplayRows, "the print range ends outside the rows");
        static BYTE marks[kDisplayRows][kLinkMarks];
        BuildLinkMarks(p, bCommentRows, marks);
        LadPrintLists lists;
        BuildPrintListing(p, ListingText, lists);
        // Each coil lists at most three lines (a ramp), a timer pair two.
        Check(lists.LineCount() <= 3 * p.m_nGridLines, "the parameter listing has more lines than the coils give");
        LadPrintOptions options;
        options.bParameters = options.bHmiPages = options.bCommentRows = bCommentRows;
        const LadPrintPages pages = CountPrintPages(p, 1, last, options, lists.LineCount());
        Check(pages.Total() >= 0 && pages.Total() <= kDisplayRows + 3 * p.m_nGridLines + 4,
              "the printout has more pages than its lines");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    quarnfuzz::SeedEmptyCorpusFolders(*argc, *argv, MakeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CLadProgram program;
    CliDocFields doc;
    if (!ladtest::ReadFromBytes(std::string((const char*)data, size), program, doc).Ok())
        return 0;
    const CLadProgram& p = program;
    const LadUsage usage = ProgramUsage(p);
    for (int row = 0; row < kUsageRows; ++row)
        Check(usage.rows[row].GetLength() == kUsageRowLength[row], "a usage row changed its length");
    Check(usage.nFreeCells >= 0 && usage.nFreeCells <= kCellPlaneBytes / kCellBytes, "the free cells are no count");
    LadBlockUsed used;
    MarkUsedBlocks(p, used);
    OperandTexts(p);
    // The file's model and one with every block. The view simulates and writes only a program the check
    // passes; both run on every program here, so that no step relies on the check for its own bounds.
    for (int nModelCode : {doc.nModelCode & 0x7F, 0x24 | (doc.nModelCode & 0x5B)}) {
        CheckForStart(p, usage, nModelCode);
        quarnfuzz::BuildBothWriteImages(p, nModelCode);
    }
    Simulate(p, 0x24 | (doc.nModelCode & 0x5B));
    Print(p);
    // The upkeep an edit ends with, on the file's screens as they came: it writes only blanks and '#' into
    // the screens and leaves everything else as it was.
    CLadProgram kept = program;
    LadBlockUsed keptUsed;
    UpkeepDisplayScreens(kept, keptUsed);
    Check(keptUsed == used, "the upkeep marked other blocks");
    for (int s = 0; s < kHmiPages; ++s)
        for (int i = 0; i < kHmiPageBytes; ++i) {
            const BYTE b = kept.m_hmiPages[s][i];
            Check(b == p.m_hmiPages[s][i] || (s > 0 && (b == ' ' || b == '#')), "the upkeep wrote more than blanks");
        }
    std::memcpy(kept.m_hmiPages, p.m_hmiPages, sizeof kept.m_hmiPages);
    Check(kept == p, "the upkeep changed more than the screens");
    return 0;
}
