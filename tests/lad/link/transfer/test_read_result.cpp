// What the open project takes from a Read that went through: the cell planes, the entries the pass read (an
// HMI page with its entry, a counter's extra byte with its counter), the glyphs read and the settings; and
// what it keeps: entries and glyphs the pass did not read, comment rows, operand comments, the title block,
// the daylight-saving rules 1 and 2, and (after an older relay's Read) the extended settings.
#include "lad/link/transfer/ReadResult.h"

#include <gtest/gtest.h>

#include <cstring>

namespace lad::transfer {
namespace {

class ReadResultTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The project: a comment row above line 1, an operand comment, a title, entries of its own.
        project.m_lineFlags[1] = 1;
        project.m_nLineCount = project.m_nGridLines + 1;
        project.SetComment(1, 0, "Pump start");
        ASSERT_TRUE(project.m_notes.SetNote(CString("I01"), "start button"));
        project.SetProjInfo(0, "Pump station 4");
        project.m_tblT[1 + 10 * 0 + 1] = 0x21;        // T01 byte 1
        project.m_tblT[1 + 10 * 4 + 1] = 0x35;        // T05 byte 1
        project.m_tblC[1 + 10 * 2 + 2] = 0x44;        // C03 byte 2
        project.m_tblC[kCounterExtraBase + 3] = 0x0E; // C03's extra byte
        project.m_tblC[kCounterExtraBase + 4] = 0x0F; // C04's extra byte
        std::memcpy(project.m_hmiPages[2], "PROJECT2", 8);
        std::memcpy(project.m_hmiPages[3], "PROJECT3", 8);
        project.m_tblDR[1 + 10 * 9 + 3] = 0x77; // DR10 byte 3
        project.m_tbl60x32[39][0] = 0x11;
        project.m_tbl60x32[40][0] = 0x22;
        project.m_dstRule1[0] = 5;
        project.m_dstRuleUser[0] = 6;
        project.m_nDstMode = 1;
        project.m_swmSettings[1] = 7;
        project.m_swmSettings[3] = 1;
        project.m_sysSettings[5] = 0;

        // The relay's program: one line, its own entries, glyphs and settings.
        std::memcpy(read.m_cells + read.CellOffset(0, 0), "I02", 3);
        read.m_tblT[1 + 10 * 0 + 1] = 0x12;
        read.m_tblT[1 + 10 * 4 + 1] = 0x99;
        read.m_tblC[1 + 10 * 2 + 2] = 0x55;
        read.m_tblC[kCounterExtraBase + 3] = 0x01;
        read.m_tblC[kCounterExtraBase + 4] = 0x02;
        std::memcpy(read.m_hmiPages[2], "RELAY2", 6);
        std::memcpy(read.m_hmiPages[3], "RELAY3", 6);
        read.m_tblDR[1 + 10 * 9 + 3] = 0x66;
        read.m_tbl60x32[39][0] = 0x33;
        read.m_tbl60x32[40][0] = 0x44;
        read.m_dstRule1[0] = 9;
        read.m_dstRuleUser[0] = 2;
        read.m_nDstMode = 3;
        read.m_sysSettings[5] = 1;
        extras.extSettings = {1, 2, 3, 4, 5, 6};

        coverage.entries.Set(LadTable::T, 1);
        coverage.entries.Set(LadTable::C, 3);
        coverage.entries.Set(LadTable::H, 2);
        coverage.nGlyphs = 40;
    }

    CLadProgram project, read;
    ReadCoverage coverage;
    ReadExtras extras;
};

TEST_F(ReadResultTest, TheProjectTakesWhatWasReadAndKeepsTheRest) {
    TakeReadProgram(project, read, coverage, extras);
    // Taken.
    EXPECT_EQ(std::string(project.m_cells + project.CellOffset(0, 0), 3), "I02");
    EXPECT_EQ(project.m_tblT[2], 0x12) << "T01 was read";
    EXPECT_EQ(project.m_tblC[1 + 20 + 2], 0x55) << "C03 was read";
    EXPECT_EQ(project.m_tblC[kCounterExtraBase + 3], 0x01) << "C03's extra byte with it";
    EXPECT_EQ(std::string((const char*)project.m_hmiPages[2], 6), "RELAY2")
        << "the page of H02 with its entry";
    EXPECT_EQ(project.m_tbl60x32[39][0], 0x33) << "glyphs 0-39 were read";
    EXPECT_EQ(project.m_sysSettings[5], 1);
    EXPECT_EQ(project.m_nDstMode, 3);
    EXPECT_EQ(project.m_dstRuleUser[0], 2);
    EXPECT_EQ(project.m_swmSettings[1], 2);
    EXPECT_EQ(project.m_swmSettings[3], 1) << "the line width's place is not carried";
    // Kept.
    EXPECT_EQ(project.m_tblT[1 + 40 + 1], 0x35) << "T05 was not read";
    EXPECT_EQ(project.m_tblC[kCounterExtraBase + 4], 0x0F);
    EXPECT_EQ(std::string((const char*)project.m_hmiPages[3], 8), "PROJECT3");
    EXPECT_EQ(project.m_tblDR[1 + 90 + 3], 0x77) << "no data register was read";
    EXPECT_EQ(project.m_tbl60x32[40][0], 0x22);
    EXPECT_EQ(project.m_dstRule1[0], 5) << "the relay does not carry rule 1";
    EXPECT_EQ(project.m_nLineCount, project.m_nGridLines + 1);
    EXPECT_EQ(project.m_lineFlags[1], 1);
    EXPECT_EQ(project.Comment(1, 0), CString("Pump start"));
    EXPECT_EQ(project.m_notes.GetNote("I01"), CString("start button"));
    EXPECT_EQ(project.ProjInfo(0), CString("Pump station 4"));
}

TEST_F(ReadResultTest, AnOlderRelaysReadLeavesTheNewerSettings) {
    coverage.bNewerImage = false;
    TakeReadProgram(project, read, coverage, extras);
    EXPECT_EQ(project.m_swmSettings[1], 7);
    EXPECT_EQ(project.m_nDstMode, 1);
    EXPECT_EQ(project.m_dstRuleUser[0], 6);
    EXPECT_EQ(project.m_sysSettings[5], 1) << "both generations send the system settings";
}

TEST_F(ReadResultTest, ANewLineWidthKeepsTheCommentRows) {
    struct Case {
        int bWideRead;
        int nGridLines;
    };
    for (const Case c : {Case{1, 200}, Case{0, 300}}) {
        SCOPED_TRACE(c.bWideRead);
        CLadProgram p = project;
        p.m_bWideLines = !c.bWideRead;
        p.SetGridGeometry();
        p.m_nLineCount = p.m_nGridLines + 1;
        read.m_bWideLines = c.bWideRead;
        read.SetGridGeometry();
        TakeReadProgram(p, read, coverage, extras);
        EXPECT_EQ(p.m_bWideLines, c.bWideRead);
        EXPECT_EQ(p.m_nGridLines, c.nGridLines);
        EXPECT_EQ(p.m_nLineBytes, c.bWideRead ? kWideLineBytes : kNarrowLineBytes);
        EXPECT_EQ(p.m_nLineCount, c.nGridLines + 1) << "the new grid's lines and the comment row";
        EXPECT_EQ(p.m_lineFlags[1], 1);
    }
}

} // namespace
} // namespace lad::transfer
