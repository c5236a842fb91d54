// The ladder project file reader: every input is read as a .cli file into a fresh program. A refused input
// must leave the caller's program and document fields as they were; an accepted one is saved and must read
// back to the same program, and saving that again must give the same bytes. Seeds: a program using every
// table in the current layout, the same under a version-23 header, files of the old layout whose HMI screens
// hold value fields at every place of a row, and the hostile files of tests/lad/program/fixtures.
#include "FuzzSupport.h"
#include "LadFuzzSupport.h"

#include "CliTestSupport.h"

#include <cstdint>
#include <cstdio>

using namespace lad;

namespace {

quarnfuzz::Seeds MakeSeeds() {
    quarnfuzz::Seeds seeds;
    CLadProgram p = ladtest::EveryTableProgram();
    // The seeds stay small enough for the fuzzer's length limit: no 70,000-character stimulus text.
    p.m_timedStimuli.resize(1);
    p.m_timedStimuli[0].m_strOutputB = "Q02";
    std::string current = ladtest::WriteToBytes(p, CliDocFields{12, 0x24});
    seeds.emplace_back("every-table.cli", current);
    current[12] = '2';
    current[13] = '3';
    seeds.emplace_back("version-23.cli", current);
    for (const quarnfuzz::Seeds& more : {quarnfuzz::OldLayoutHmiSeeds(), quarnfuzz::HostileCliFixtures()})
        seeds.insert(seeds.end(), more.begin(), more.end());
    return seeds;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    quarnfuzz::SeedEmptyCorpusFolders(*argc, *argv, MakeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const CLadProgram before;
    const CliDocFields beforeDoc{77, 3};
    CLadProgram program;
    CliDocFields doc = beforeDoc;
    const std::string bytes((const char*)data, size);
    if (!ladtest::ReadFromBytes(bytes, program, doc).Ok()) {
        if (!(program == before) || !(doc == beforeDoc))
            quarnfuzz::Fail("a refused file changed the caller's program");
        return 0;
    }
    const std::string again = ladtest::WriteToBytes(program, doc);
    CLadProgram program2;
    CliDocFields doc2;
    if (!ladtest::ReadFromBytes(again, program2, doc2).Ok())
        quarnfuzz::Fail("an accepted project, saved, does not read back");
    if (!(program2 == program) || !(doc2 == doc))
        quarnfuzz::Fail("an accepted project, saved and read back, is another program");
    const std::string third = ladtest::WriteToBytes(program2, doc2);
    if (third != again) {
        size_t at = 0;
        while (at < again.size() && at < third.size() && again[at] == third[at])
            ++at;
        std::fprintf(stderr, "saves of %zu and %zu bytes differ from byte %zu\n", again.size(), third.size(), at);
        quarnfuzz::Fail("an accepted project saved, read and saved again gives other bytes");
    }
    return 0;
}
