// The program check, the used flags and the reference chain check, on ladders built by hand.
#include "LadSimSupport.h"

#include "lad/sim/ProgramCheck.h"

namespace lad::test {

class ProgramCheckTest : public LadSimTest {
protected:
    ProgramProblem Check(int nModelCode) { return CheckProgramValue(p, ProgramUsage(p), nModelCode); }
};

TEST_F(ProgramCheckTest, BlocksTheModelLacks) {
    struct Case {
        const char* coil;
        int code;
        UINT id;
        const char* text;
    };
    const Case cases[] = {
        {" P01", 0x00, kIdsModelLacksBlocks, "This model has no P blocks!"},
        {" P01", 0x04, 0, ""},
        {" L02", 0x04, kIdsModelLacksBlocks, "This model has no L blocks!"},
        {" L02", 0x20, 0, ""},
        {"MU01", 0x04, kIdsModelLacksBlocks, "This model has no MU blocks!"},
        {"MU01", 0x20, 0, ""},
        {" Q01", 0x00, 0, ""},
    };
    for (const Case& c : cases) {
        p = CLadProgram();
        Line(3, {"I01", "-", "-"}, c.coil);
        const ProgramProblem problem = Check(c.code);
        EXPECT_EQ(problem.nStringId, c.id) << c.coil << " " << c.code;
        EXPECT_STREQ(ProblemText(problem, "This model has no %c blocks!").GetString(), c.text) << c.coil;
    }
}

TEST_F(ProgramCheckTest, DoubleCoils) {
    struct Case {
        const char* first;
        const char* second;
        const char* coil; // null: passes
    };
    const Case cases[] = {
        {" T01", " T01", " T01"}, {"PT01", " T01", nullptr}, {" Q01", " Q01", nullptr}, {" M05", "\xE2M05", nullptr},
        {"MX01", "MD01", nullptr}, {"AS02", "AS02", "AS02"}, {"DR10", "DR10", "DR10"},  {" Y03", " Y03", nullptr},
        {" C01", "\x07" "C01", " C01"},
    };
    for (const Case& c : cases) {
        p = CLadProgram();
        Line(0, {"I01", "-", "-"}, c.first);
        Line(7, {"I02", "-", "-"}, c.second);
        const ProgramProblem problem = Check(0x3F);
        if (c.coil) {
            EXPECT_EQ(problem.nStringId, kIdsDoubleCoil) << c.first << c.second;
            EXPECT_STREQ(problem.strCoil.GetString(), c.coil);
            EXPECT_STREQ(ProblemText(problem, "%s double used!").GetString(), (std::string(c.coil) + " double used!").c_str());
        } else {
            EXPECT_FALSE(problem) << c.first << c.second;
        }
    }
}

TEST_F(ProgramCheckTest, UsedFlags) {
    Line(0, {"-", "-", "-"}, "PT05"); // the pulse generator: T05 and T06
    Line(1, {"-", "-", "-"}, "AS03");
    Line(2, {"-", "-", "-"}, " S01");
    Line(3, {"-", "-", "-"}, "DR10");
    Line(4, {"-", "-", "-"}, " Q01");
    Line(5, {"-", "-", "-"}, "PT1F"); // the last timer: no T32
    Line(6, {"-", "-", "-"}, " CFF"); // beyond the counters
    LadBlockUsed used;
    MarkUsedBlocks(p, used);
    EXPECT_TRUE(used.Used(kKindT, 5));
    EXPECT_TRUE(used.Used(kKindT, 6));
    EXPECT_FALSE(used.Used(kKindT, 7));
    EXPECT_TRUE(used.Used(kKindAS, 3));
    EXPECT_FALSE(used.Used(kKindMD, 3));
    EXPECT_TRUE(used.Used(kKindShift, 1));
    EXPECT_TRUE(used.Used(kKindDR, 16));
    EXPECT_FALSE(used.Used(kKindQ, 1));
    EXPECT_TRUE(used.Used(kKindT, 31));
    int nCounters = 0;
    for (int n = 1; n <= 240; ++n)
        nCounters += used.Used(kKindC, n);
    EXPECT_EQ(nCounters, 0);
    Line(0, {"-", "-", "-"}, " T05");
    MarkUsedBlocks(p, used);
    EXPECT_FALSE(used.Used(kKindT, 6));
}

// The data link's used flags cover L1-L8 only: an L00, L09 or L1F coil of a damaged file marks nothing, fails the
// check on a model with data links (the operand is outside the kind's elements) and leaves the program as it
// was read.
TEST_F(ProgramCheckTest, DataLinkNumbers) {
    const struct {
        const char* coil;
        int used; // the L number marked, 0 none
    } cases[] = {{"L00", 0}, {"L01", 1}, {"L08", 8}, {"L09", 0}, {"L1F", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coil);
        p = CLadProgram();
        Line(2, {"I01", "-", "-"}, c.coil);
        const CLadProgram read = p;
        LadBlockUsed used;
        MarkUsedBlocks(p, used);
        for (int n = 1; n <= 240; ++n)
            EXPECT_EQ(used.Used(kKindL, n), n == c.used) << n;
        const ProgramProblem problem = Check(0x3F);
        EXPECT_EQ(problem.nStringId, c.used != 0 ? 0u : kIdsOperandInvalid);
        EXPECT_STREQ(problem.strOperand.GetString(), c.used != 0 ? "" : c.coil);
        EXPECT_TRUE(p == read);
    }
}

TEST_F(ProgramCheckTest, ReferenceChains) {
    // Registers n = 1..8 take their source from register n + 1; register 9 holds a constant.
    for (int n = 1; n <= 8; ++n)
        Bytes(Entry(LadTable::DR, 10, n), 1, {0x80, n + 1, 0});
    Bytes(Entry(LadTable::DR, 10, 9), 1, {0x00, 0x12, 0x34});
    struct Case {
        int first; // the register a timer's preset names
        bool bFails;
    };
    // Naming DR03 passes DR03..DR09: seven registers, too deep; DR04 gives six.
    for (const Case& c : {Case{3, true}, Case{4, false}, Case{9, false}}) {
        Bytes(Entry(LadTable::T, 10, 1), 1, {0x12, 0xA0, 0x03, 0, 0, c.first});
        EXPECT_EQ(BlockRefChainTooDeep(p, ' ', 'T', 1), c.bFails) << c.first;
    }
    Bytes(Entry(LadTable::T, 10, 1), 1, {0x02}); // mode 0: no preset
    EXPECT_FALSE(BlockRefChainTooDeep(p, ' ', 'T', 1));
    // A circle: DR01 <-> DR02, reached from a timer's preset (DR01, DR02, DR01 ... the seventh fails). The
    // registers' own coils and an MU block naming DR01 follow nothing.
    Bytes(Entry(LadTable::DR, 10, 1), 1, {0x80, 2, 0});
    Bytes(Entry(LadTable::DR, 10, 2), 1, {0x80, 1, 0});
    Bytes(Entry(LadTable::T, 10, 1), 1, {0x12, 0xA0, 0x03, 0, 0, 1});
    EXPECT_TRUE(BlockRefChainTooDeep(p, 7, 'T', 1));
    EXPECT_FALSE(BlockRefChainTooDeep(p, 'D', 'R', 1));
    EXPECT_FALSE(BlockRefChainTooDeep(p, 'D', 'R', 2));
    Bytes(Entry(LadTable::MU, 10, 1), 2, {0x80, 1, 0, 0x80, 1, 0});
    EXPECT_FALSE(BlockRefChainTooDeep(p, 'M', 'U', 1));
    // Through the analog outputs: AQ1 -> AQ2 -> AQ1, reached from V1 or V2 of an AS or MD block; their V3 is
    // not followed.
    Bytes(p.m_tblAQ, 1, {0x70, 2, 0});
    Bytes(p.m_tblAQ, 11, {0x70, 1, 0});
    struct Slot {
        LadTable table;
        int prefix, letter, offset; // the slot's first byte in the entry
        bool bFails;
    };
    for (const Slot& s : {Slot{LadTable::AS, 'A', 'S', 1, true}, Slot{LadTable::AS, 'A', 'S', 4, true},
                          Slot{LadTable::AS, 'A', 'S', 7, false}, Slot{LadTable::MD, 'M', 'D', 1, true},
                          Slot{LadTable::MD, 'M', 'D', 4, true}, Slot{LadTable::MD, 'M', 'D', 7, false}}) {
        Bytes(Entry(s.table, 20, 4), 1, {0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF}); // three constants
        Bytes(Entry(s.table, 20, 4), s.offset, {0x70, 1, 0});
        EXPECT_EQ(BlockRefChainTooDeep(p, s.prefix, s.letter, 4), s.bFails) << (char)s.letter << s.offset;
    }
    EXPECT_FALSE(BlockRefChainTooDeep(p, 'A', 'S', 5));
    // A comparator operand in its own form (0xF0 + class).
    Bytes(Entry(LadTable::G, 10, 2), 4, {1, 0, 0xF8, 0});
    EXPECT_TRUE(BlockRefChainTooDeep(p, ' ', 'G', 2));
    EXPECT_FALSE(BlockRefChainTooDeep(p, ' ', 'L', 1));
    EXPECT_FALSE(BlockRefChainTooDeep(p, ' ', 'T', 0xFF));
    EXPECT_STREQ(CoilBlockName('A', 'S').GetString(), "AS");
    EXPECT_STREQ(CoilBlockName(7, 'T').GetString(), "T");
}

} // namespace lad::test
