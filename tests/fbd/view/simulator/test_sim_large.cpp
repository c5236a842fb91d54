// A program of 260 blocks (inputs, a chain of gates, timers, counters and comparators feeding outputs and
// markers) scans to its end, scan after scan, while an input changes. Its time per scan is the benchmark
// bench_fbd_sim's.
#include "SimTestSupport.h"

#include "fbd/blocks/ArithBlocks.h"
#include "fbd/blocks/Counter.h"
#include "fbd/blocks/MxMu.h"
#include "fbd/blocks/SimpleBlocks.h"
#include "fbd/blocks/Timer.h"

#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

using namespace fbd;
using fbd::test::SimProgram;

namespace {

TEST(SimLargeProgram, AProgramOf260BlocksScansToItsEndEveryTime) {
    SimProgram s;
    fbd::test::BuildChainOf260Blocks(s);
    ASSERT_EQ(s.program.m_blockList.Size(), 260);
    s.Start();
    for (int k = 0; k < 50; ++k) {
        s.Set("I01", k % 2);
        s.Step();
    }
    EXPECT_EQ(s.Value("I01"), 1);
}

} // namespace

// Random programs of every common kind, linked at random (closed paths, feedback through markers and outputs,
// parameter pins fed by timers' and counters' values), scanned while inputs switch. Every value the scans leave
// (blocks, pins, links, element states, run-time fields) is folded into one number per program. The numbers
// were taken from the engine that looked every symbol up by name, scan after scan: an engine that resolves the
// names once must leave the very same values.
class RandomPrograms : public ::testing::TestWithParam<std::pair<unsigned, std::uint64_t>> {};

namespace {

struct Fold {
    std::uint64_t h = 1469598103934665603ull;
    void Add(long long v) {
        for (int k = 0; k < 8; ++k) {
            h ^= (std::uint64_t)(v >> (8 * k)) & 0xFF;
            h *= 1099511628211ull;
        }
    }
};

std::uint64_t ScanRandomProgram(unsigned seed) {
    std::mt19937 rng(seed);
    auto pick = [&](unsigned n) { return (int)(rng() % n); };
    SimProgram s;
    struct Kind {
        BlockType type;
        int inputs, outputs;
    };
    static const Kind kKinds[] = {
        {BlockType::And, 3, 1},        {BlockType::AndEdge, 3, 1},    {BlockType::Nand, 3, 1},
        {BlockType::NandEdge, 3, 1},   {BlockType::Or, 3, 1},         {BlockType::Nor, 3, 1},
        {BlockType::Xor, 2, 1},        {BlockType::Not, 1, 1},        {BlockType::RsTrigger, 2, 1},
        {BlockType::Pulse, 1, 1},      {BlockType::Dif, 1, 1},        {BlockType::Ddif, 1, 1},
        {BlockType::Boolean, 4, 1},    {BlockType::Timer, 3, 3},      {BlockType::Counter, 5, 2},
        {BlockType::Comparator, 4, 1}, {BlockType::AddSub, 4, 1},     {BlockType::MulDiv, 4, 1},
        {BlockType::Mx, 7, 1},         {BlockType::DataRegister, 2, 1}, {BlockType::High, 0, 1},
        {BlockType::Low, 0, 1},
    };
    std::vector<CString> sources, valueSources;
    for (int k = 1; k <= 12; ++k) {
        CString name;
        name.Format("I%.2X", k);
        s.Add(BlockType::Input, name);
        sources.push_back(name);
    }
    const int blocks = 20 + pick(60);
    std::vector<std::pair<CString, Kind>> made;
    for (int n = 1; n <= blocks; ++n) {
        CString name;
        name.Format("B%.3d", n);
        const Kind kind = kKinds[pick(sizeof kKinds / sizeof kKinds[0])];
        CItemBase* b = s.Add(kind.type, name, kind.inputs, kind.outputs);
        if (kind.type == BlockType::Timer) {
            auto* t = static_cast<CTimer*>(b);
            t->m_nMode = pick(8);
            t->m_nTimeBase1 = pick(3);
            t->m_fPreset1 = 0.4f * (float)(1 + pick(6));
            t->m_fPreset2 = 0.4f * (float)(1 + pick(6));
            valueSources.push_back(name);
        } else if (kind.type == BlockType::Counter) {
            auto* c = static_cast<CCounter*>(b);
            c->m_nMode = pick(9);
            c->m_nPreset = 1 + pick(6);
            valueSources.push_back(name);
        } else if (kind.type == BlockType::Boolean) {
            static_cast<CBoolean*>(b)->m_nTruthMask = (int)(rng() & 0xFFFF);
        }
        sources.push_back(name);
        made.emplace_back(name, kind);
    }
    for (int k = 1; k <= 8; ++k) {
        CString name;
        name.Format(k <= 4 ? "Q%.2X" : "M%.2X", k);
        s.Add(k <= 4 ? BlockType::Output : BlockType::Marker, name, 1);
        sources.push_back(name);
        made.emplace_back(name, Kind{k <= 4 ? BlockType::Output : BlockType::Marker, 1, 1});
    }
    // Every input pin is linked with odds of three in four, to any block (closed paths included); a parameter
    // pin sometimes to a timer's or counter's value output.
    for (const auto& [name, kind] : made)
        for (int pin = 1; pin <= kind.inputs; ++pin) {
            if (pick(4) == 0)
                continue;
            if (pin >= 2 && !valueSources.empty() && pick(3) == 0)
                s.Link(valueSources[(size_t)pick((unsigned)valueSources.size())], name, pin, "1");
            else
                s.Link(sources[(size_t)pick((unsigned)sources.size())], name, pin);
        }
    s.Start();
    Fold f;
    for (int scan = 0; scan < 60; ++scan) {
        CString in;
        in.Format("I%.2X", 1 + pick(12));
        s.Set(in, pick(2));
        s.Step();
        if (scan % 3 == 0)
            s.engine.CounterTick();
        for (CItemBase* p : s.program.m_blockList.m_blocks)
            f.Add(p->m_nValue), f.Add(p->m_nPrevValue);
        for (const auto& [name, kind] : made) {
            CItemBase* p = s.Block(name);
            if (kind.type == BlockType::Timer)
                f.Add(static_cast<CTimer*>(p)->m_nTicks1), f.Add((long long)(static_cast<CTimer*>(p)->m_fRunPreset1 * 100));
            else if (kind.type == BlockType::Counter)
                f.Add(static_cast<CCounter*>(p)->m_nCurValue), f.Add(static_cast<CCounter*>(p)->m_nRunPreset);
            else if (kind.type == BlockType::AddSub || kind.type == BlockType::MulDiv)
                f.Add(static_cast<CArithBlock*>(p)->m_nCurValue), f.Add(static_cast<CArithBlock*>(p)->m_nPreValue2);
            else if (kind.type == BlockType::Mx)
                f.Add(static_cast<CMX*>(p)->m_nCurValue);
        }
        const auto& pins = s.program.m_pinTable.m_pins;
        for (auto it = pins.cbegin(); it != pins.cend(); ++it)
            f.Add(it->m_nValue), f.Add(it->m_nPrevValue);
        for (const LinkRecord& l : s.program.m_linkTable.m_links)
            f.Add(l.m_nValue);
        for (int v : s.program.m_ioState.Q)
            f.Add(v);
        for (int v : s.program.m_ioState.M)
            f.Add(v);
    }
    return f.h;
}

} // namespace

TEST_P(RandomPrograms, ScanAsTheEngineThatLookedNamesUpDid) {
    EXPECT_EQ(ScanRandomProgram(GetParam().first), GetParam().second) << "seed " << GetParam().first;
}

// Print the numbers of the current engine: --gtest_also_run_disabled_tests --gtest_filter=*PrintFolds*
TEST(RandomPrograms, DISABLED_PrintFolds) {
    for (unsigned seed = 1; seed <= 12; ++seed)
        std::printf("{%u, 0x%llxull},\n", seed, (unsigned long long)ScanRandomProgram(seed));
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomPrograms, ::testing::Values(
    std::pair<unsigned, std::uint64_t>{1, 0x884839b2fa1cd6e3ull},
    std::pair<unsigned, std::uint64_t>{2, 0xb682b9a5cfc9adffull},
    std::pair<unsigned, std::uint64_t>{3, 0x631d82408830063ull},
    std::pair<unsigned, std::uint64_t>{4, 0xfcb7eea913ec9883ull},
    std::pair<unsigned, std::uint64_t>{5, 0x3e285097beecebe2ull},
    std::pair<unsigned, std::uint64_t>{6, 0x8ec239bcc0c214e6ull},
    std::pair<unsigned, std::uint64_t>{7, 0x9a997d2140666683ull},
    std::pair<unsigned, std::uint64_t>{8, 0x2fa256f8e5b52b02ull},
    std::pair<unsigned, std::uint64_t>{9, 0xfc2a8fe8a45da883ull},
    std::pair<unsigned, std::uint64_t>{10, 0x3d8ed06aaffa429eull},
    std::pair<unsigned, std::uint64_t>{11, 0x27b170dd37210ea3ull},
    std::pair<unsigned, std::uint64_t>{12, 0xd3c9053a35d18da2ull}));

namespace {

// A chain from I01 to Q01 through blocks of the kinds in turn (each fed at its first input), nBlocks blocks in
// all, linked without searching the pin table (the search would make a long chain slow to build).
void BuildChain(SimProgram& s, int nBlocks, std::initializer_list<BlockType> kinds = {BlockType::Or}) {
    auto& pins = s.program.m_pinTable.m_pins;
    s.Add(BlockType::Input, "I01");
    PinRecord* out = &pins.back();
    CString from = "I01";
    auto link = [&](const CString& to, int nInputs) {
        PinRecord& in = pins[pins.size() - (size_t)nInputs];
        in.m_bConnected = 1;
        in.m_strConnection = from;
        in.m_nSourceId = out->m_nPinId;
        out->m_nLinkCount++;
        LinkRecord l;
        l.m_strFrom = from;
        l.m_strTo = to;
        l.m_nFromId = out->m_nPinId;
        l.m_nToId = in.m_nPinId;
        s.program.m_linkTable.Add(l);
    };
    for (int n = 1; n <= nBlocks - 2; ++n) {
        CString name;
        name.Format("B%.5d", n);
        s.Add(kinds.begin()[(size_t)n % kinds.size()], name, 3);
        link(name, 3);
        out = &pins[pins.size() - 4];
        from = name;
    }
    s.Add(BlockType::Output, "Q01", 1);
    link("Q01", 1);
}

} // namespace

// The evaluation follows a chain of links as deep as the largest program a file may hold within one scan, so
// such a program computes exactly as a small one does: the input reaches the output in the first scan.
TEST(SimLargeProgram, AChainAsLongAsAFileMayHoldReachesItsOutputInOneScan) {
    SimProgram s;
    BuildChain(s, fbd::kMaxEvalDepth);
    ASSERT_EQ(s.program.m_blockList.Size(), fbd::kMaxEvalDepth);
    s.Start();
    s.Set("I01", 1);
    s.Step();
    EXPECT_EQ(s.Value("Q01"), 1);
    s.Set("I01", 0);
    s.Step();
    EXPECT_EQ(s.Value("Q01"), 0);
}

// The deepest chain a file may hold through the kinds whose evaluation takes the most stack fits the stack of
// a thread (8 MB), under AddressSanitizer too (which needs about 5 MB for it).
TEST(SimLargeProgram, AChainOfTheCostliestKindsAsLongAsAFileMayHoldScans) {
    SimProgram s;
    BuildChain(s, fbd::kMaxEvalDepth,
               {BlockType::Timer, BlockType::Counter, BlockType::Comparator, BlockType::Pwm, BlockType::Mx,
                BlockType::Ar, BlockType::Pid, BlockType::DataRegister, BlockType::Boolean, BlockType::RsTrigger});
    s.Start();
    for (int k = 0; k < 3; ++k) {
        s.Set("I01", k % 2);
        s.Step();
    }
    EXPECT_EQ(s.Value("I01"), 0);
}

// A longer chain (only code can build one) no longer runs the evaluation out of stack: beyond the limit the
// chain reads its value of the last scan, as a closed path does, and the input reaches the output a scan later.
TEST(SimLargeProgram, AChainOf10000BlocksScansWithoutRunningOutOfStack) {
    SimProgram s;
    BuildChain(s, 10000);
    s.Start();
    s.Set("I01", 1);
    int scans = 0;
    while (s.Value("Q01") == 0 && scans < 5) {
        s.Step();
        ++scans;
    }
    EXPECT_EQ(s.Value("Q01"), 1);
    EXPECT_LE(scans, 2);
    EXPECT_EQ(s.Value("B09998"), 1);
}
