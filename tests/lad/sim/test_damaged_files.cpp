// Project files laid out by hand whose grid names an operand outside its kind's elements: the reader takes
// them as they are, nothing of them is lost (a save gives the same bytes), and the program check names the
// first such operand with the message the Find window gives an operand outside the ranges.
#include "CliTestSupport.h"

#include "lad/sim/ProgramCheck.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace lad::test {

namespace {

CString Texts(UINT nId) {
    switch (nId) {
        case kIdsOperandInvalid: return "The operand ";
        case kIdsOperandInvalidEnd: return " is invalid";
        case kIdsDoubleCoil: return "%s double used!";
        default: return "?";
    }
}

struct DamagedCell {
    const char* what;
    bool bWide;
    int nLine, nCell; // nCell -1: the coil cell
    const char* bytes; // written over the cell's first bytes (four for a coil, three for a contact)
    const char* message; // null: the program passes
};

const DamagedCell kCases[] = {
    {"data link past L8", false, 0, -1, "\x07L09", "The operand L09 is invalid"},
    {"last data link", false, 0, -1, "\x07L08", nullptr},
    {"data link 0", false, 2, -1, "\x07L00", "The operand L00 is invalid"},
    {"timer 32", false, 5, -1, "\x07T20", "The operand T20 is invalid"},
    {"pulse pair on the last timer", false, 5, -1, "PT1F", nullptr},
    {"AS block 32", false, 1, -1, "AS20", "The operand AS20 is invalid"},
    {"register 241", false, 1, -1, "DRF1", "The operand DRF1 is invalid"},
    {"register 240", false, 1, -1, "DRF0", nullptr},
    {"MU block 16", false, 1, -1, "MU10", "The operand MU10 is invalid"},
    {"second shift block", false, 1, -1, "\x07S02", "The operand S02 is invalid"},
    {"PWM 3", false, 1, -1, "\x07P03", "The operand P03 is invalid"},
    {"coil digit no hex digit", false, 299, -1, "\x07Q0G", "The operand Q0G is invalid"},
    {"coil digit a control byte", false, 299, -1, "\x07Q\x01" "1", "The operand Q?1 is invalid"},
    {"coil letter naming no kind", false, 1, -1, "\x07Z09", nullptr},
    {"inverted input 13", false, 3, 1, "i0D", "The operand i0D is invalid"},
    {"Z input 5", false, 3, 0, "Z05", "The operand Z05 is invalid"},
    {"last marker, inverted", false, 3, 2, "m3F", nullptr},
    {"marker 64", false, 3, 2, "M40", "The operand M40 is invalid"},
    {"edge and dash contacts", false, 3, 0, "D--", nullptr},
    {"wide line's fifth contact", true, 199, 4, "X0D", "The operand X0D is invalid"},
    {"wide line's coil", true, 10, -1, "\x07H20", "The operand H20 is invalid"},
};

} // namespace

TEST(DamagedProjectFiles, OperandsOutsideTheirKinds) {
    const CliDocFields doc{1, 0x3F};
    for (const DamagedCell& c : kCases) {
        SCOPED_TRACE(c.what);
        CLadProgram p;
        p.m_bWideLines = c.bWide ? 1 : 0;
        p.SetGridGeometry();
        // A ladder that passes, with the damaged cell on top of it.
        std::memcpy(p.m_cells + p.CellOffset(4, p.CellsPerLine() - 1), "\x07Q01", 4);
        const int nCell = c.nCell < 0 ? p.CellsPerLine() - 1 : c.nCell;
        std::memcpy(p.m_cells + p.CellOffset(c.nLine, nCell), c.bytes, std::strlen(c.bytes));
        const std::string file = ladtest::AssembleCurrent(p, doc).bytes;

        CLadProgram read;
        CliDocFields readDoc;
        ASSERT_TRUE(ladtest::ReadFromBytes(file, read, readDoc).Ok());
        EXPECT_EQ(std::string(read.m_cells + read.CellOffset(c.nLine, nCell), std::strlen(c.bytes)), c.bytes);
        const CLadProgram before = read;
        const ProgramProblem problem = CheckProgramValue(read, ProgramUsage(read), readDoc.nModelCode);
        if (c.message) {
            EXPECT_EQ(problem.nStringId, kIdsOperandInvalid);
            EXPECT_STREQ(ProblemText(problem, Texts).GetString(), c.message);
        } else {
            EXPECT_FALSE(problem) << ProblemText(problem, Texts).GetString();
        }
        EXPECT_TRUE(read == before);
        EXPECT_TRUE(ladtest::WriteToBytes(read, readDoc) == file);
    }
}

// The earlier steps keep their order: a model without data links names the L block first, and a block driven
// twice is named before an operand further down.
TEST(DamagedProjectFiles, RangeStepComesLast) {
    CLadProgram p;
    std::memcpy(p.m_cells + p.CellOffset(0, 3), "\x07L02", 4);
    std::memcpy(p.m_cells + p.CellOffset(1, 0), "I0D", 3);
    EXPECT_EQ(CheckProgramValue(p, ProgramUsage(p), 0x04).nStringId, kIdsModelLacksBlocks);
    EXPECT_STREQ(ProblemText(CheckProgramValue(p, ProgramUsage(p), 0x24), Texts).GetString(),
                 "The operand I0D is invalid");
    std::memcpy(p.m_cells + p.CellOffset(7, 3), "\x07L02", 4);
    EXPECT_STREQ(ProblemText(CheckProgramValue(p, ProgramUsage(p), 0x24), Texts).GetString(), " L02 double used!");
}

} // namespace lad::test
