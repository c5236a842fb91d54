// The limits of the words of a .cli file's tail that the program computes with or sends to the relay: the
// station number (0-99, else the file is refused), the wide-lines word (a flag: any nonzero word is six-cell
// lines, kept as 1) and the model code (the model byte's low seven bits); and the entries of a comment group
// (at most 256). Files laid out by hand with each
// word at its edges, and the hostile files kept in fixtures/ (README there).
#include "CliTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <iterator>
#include <string>

using namespace lad;
using ladtest::AssembleCurrent;
using ladtest::AssembledFile;
using ladtest::PutDw;
using ladtest::ReadFromBytes;
using ladtest::WriteToBytes;

namespace {

const CliDocFields kLimitsDoc{42, 0x24};

std::string Fixture(const char* name) {
    std::ifstream in(std::string(QUARN_SOURCE_DIR "/tests/lad/program/fixtures/") + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(CliLimits, StationNumberIsZeroToNinetyNine) {
    struct Case {
        int nStation;
        bool bOpens;
    };
    const Case cases[] = {{0, true},   {1, true},     {99, true},       {100, false},
                          {-1, false}, {1000, false}, {INT_MAX, false}, {INT_MIN, false}};
    const CLadProgram before = ladtest::EveryTableProgram();
    for (const Case& c : cases) {
        AssembledFile f = AssembleCurrent(CLadProgram(), kLimitsDoc);
        PutDw(f.bytes, f.offsets.at("station"), c.nStation);
        CLadProgram program = before;
        CliDocFields doc{3, 4};
        const CliReadResult r = ReadFromBytes(f.bytes, program, doc);
        if (c.bOpens) {
            ASSERT_TRUE(r.Ok()) << c.nStation;
            EXPECT_EQ(doc.nStationId, c.nStation);
            continue;
        }
        EXPECT_EQ(r.status, CliReadStatus::BadStation) << c.nStation;
        EXPECT_TRUE(program == before) << c.nStation;
        EXPECT_EQ(doc, (CliDocFields{3, 4})) << c.nStation;
    }
    EXPECT_FALSE(CliReadMessage(CliReadStatus::BadStation).IsEmpty());
}

// The grid geometry reads any nonzero word as six-cell lines (24-byte lines, 200 grid lines); the program
// holds the flag as 1, and a save writes 1.
TEST(CliLimits, WideLinesWordIsAFlag) {
    struct Case {
        int nWord;
        int nFlag;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {2, 1}, {-1, 1}, {INT_MAX, 1}, {INT_MIN, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nWord);
        AssembledFile f = AssembleCurrent(CLadProgram(), kLimitsDoc);
        PutDw(f.bytes, f.offsets.at("wide"), c.nWord);
        CLadProgram program;
        CliDocFields doc;
        ASSERT_TRUE(ReadFromBytes(f.bytes, program, doc).Ok());
        EXPECT_EQ(program.m_bWideLines, c.nFlag);
        EXPECT_EQ(program.m_nLineBytes, c.nFlag ? 24 : 16);
        EXPECT_EQ(program.m_nGridLines, c.nFlag ? 200 : 300);
        EXPECT_EQ(program.m_nLineCount, c.nFlag ? 200 : 300);
        // The save is the file of the same program with the word 0 or 1, byte for byte.
        AssembledFile expected = f;
        PutDw(expected.bytes, f.offsets.at("wide"), c.nFlag);
        EXPECT_TRUE(WriteToBytes(program, doc) == expected.bytes);
    }
}

// Bit 7 of the model byte marks it; the model code is the other seven bits, 0-127 whatever the byte, and the
// save writes the code with bit 7 set.
TEST(CliLimits, ModelCodeIsTheModelBytesLowSevenBits) {
    struct Case {
        int nByte;
        int nCode;
    };
    const Case cases[] = {{0x80, 0x00}, {0x88, 0x08}, {0xFF, 0x7F}, {0x24, 0x24}, {0x00, 0x00}, {0x7F, 0x7F}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nByte);
        AssembledFile f = AssembleCurrent(CLadProgram(), kLimitsDoc);
        f.bytes[f.offsets.at("model byte")] = (char)c.nByte;
        CLadProgram program;
        CliDocFields doc;
        ASSERT_TRUE(ReadFromBytes(f.bytes, program, doc).Ok());
        EXPECT_EQ(doc.nModelCode, c.nCode);
        const std::string saved = WriteToBytes(program, doc);
        EXPECT_EQ((BYTE)saved[f.offsets.at("model byte")], (BYTE)(c.nCode | 0x80));
    }
}

// A comment group holds the entries -1 to 254 (an operand's number is two hex digits): 256 entries numbered
// downwards open, each under its operand; a group that counts more is refused where its count is read, the
// open program and document untouched, however many entries the file's bytes could hold (200,000 of one
// character each in 1.8 MB used to take minutes to read, one sorted insertion each).
TEST(CliLimits, ACommentGroupHoldsAtMostTwoHundredFiftySixEntries) {
    struct Case {
        int nEntries;
        int nFirst;
        CliReadStatus status;
    };
    const Case cases[] = {
        {256, 254, CliReadStatus::Ok},
        {257, 255, CliReadStatus::Damaged},
        {200000, 199998, CliReadStatus::Damaged},
    };
    const CLadProgram before = ladtest::EveryTableProgram();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nEntries);
        CLadProgram program = before;
        CliDocFields doc{3, 4};
        const CliReadResult r =
            ReadFromBytes(ladtest::WithOneTimerCommentGroup(c.nEntries, c.nFirst, kLimitsDoc), program, doc);
        EXPECT_EQ(r.status, c.status);
        if (!r.Ok()) {
            EXPECT_TRUE(program == before);
            EXPECT_EQ(doc, (CliDocFields{3, 4}));
            continue;
        }
        // T00 is entry -1, T01 entry 0, TFF entry 254.
        EXPECT_EQ(program.m_notes.GetNote("T00"), "cFFFFF");
        EXPECT_EQ(program.m_notes.GetNote("T01"), "c0");
        EXPECT_EQ(program.m_notes.GetNote("T1A"), "c19");
        EXPECT_EQ(program.m_notes.GetNote("TFF"), "cFE");
        ASSERT_EQ(program.m_notes.GroupCount(), 1);
        EXPECT_EQ(program.m_notes.m_groups[0].m_entries.size(), 256u);
    }
}

// The hostile files: a wide-lines word of INT_MIN opens as six-cell lines and saves as 1; a station of
// INT_MAX or INT_MIN (the latter with SWM settings at their extremes) is refused; an old project whose HMI
// rows hold a field marker right after a field opens with every row converted as worked by hand, and saves
// and reads back as the same program; a file the fuzzers made, damaged after a comment of length 0, is refused
// (reading that comment on the way was undefined behaviour).
TEST(CliLimits, HostileFixtures) {
    struct Case {
        const char* file;
        CliReadStatus status;
    };
    const Case cases[] = {
        {"30-wide-intmin.cli", CliReadStatus::Ok},
        {"30-station-intmax.cli", CliReadStatus::BadStation},
        {"30-station-swm-extremes.cli", CliReadStatus::BadStation},
        {"51-old-hmi-field-at-row-end.cli", CliReadStatus::Ok},
        {"ub-empty-comment.cli", CliReadStatus::Damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string bytes = Fixture(c.file);
        ASSERT_FALSE(bytes.empty());
        const CLadProgram before = ladtest::EveryTableProgram();
        CLadProgram program = before;
        CliDocFields doc{3, 4};
        const CliReadResult r = ReadFromBytes(bytes, program, doc);
        EXPECT_EQ(r.status, c.status);
        if (!r.Ok()) {
            EXPECT_TRUE(program == before);
            EXPECT_EQ(doc, (CliDocFields{3, 4}));
            continue;
        }
        const std::string saved = WriteToBytes(program, doc);
        CLadProgram again;
        CliDocFields doc2;
        ASSERT_TRUE(ReadFromBytes(saved, again, doc2).Ok());
        EXPECT_TRUE(again == program);
        EXPECT_EQ(doc2, doc);
        EXPECT_EQ(WriteToBytes(again, doc2), saved);
    }

    CLadProgram wide;
    CliDocFields doc;
    ASSERT_TRUE(ReadFromBytes(Fixture("30-wide-intmin.cli"), wide, doc).Ok());
    EXPECT_EQ(wide.m_bWideLines, 1);
    EXPECT_EQ(wide.m_nGridLines, 200);

    // Every row of screens 1-15 is F2 'I', eight 'x', F2 'M': the first field widens from byte 2, which moves
    // the second marker to byte 11 and its 'M' to byte 12; that marker's range (13 to 11) is empty.
    CLadProgram old;
    ASSERT_TRUE(ReadFromBytes(Fixture("51-old-hmi-field-at-row-end.cli"), old, doc).Ok());
    const std::string row = "\xF2I0xxxxxxxx\xF2M0  ";
    for (int s = 1; s <= 15; ++s)
        for (int r = 0; r < 4; ++r)
            ASSERT_EQ(std::string((const char*)old.m_hmiPages[s] + 16 * r, 16), row) << s << " " << r;
}

// A comment entry of length 0 is an empty text, which is no comment; the last entry of a number decides, so an
// empty one after a text removes it. T01 is entry 0, T02 entry 1. (The empty entry first: its buffer was never
// allocated, and its null pointer went to the zero-byte search.)
TEST(CliLimits, ACommentOfLengthZeroIsNoComment) {
    struct Case {
        std::vector<std::pair<int, std::string>> entries;
        const char* t01;
        const char* t02;
    };
    const Case cases[] = {
        {{{0, ""}, {1, "c"}}, "", "c"},
        {{{1, "c"}, {1, ""}}, "", ""},
        {{{0, ""}}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries.size());
        CLadProgram program;
        CliDocFields doc;
        ASSERT_TRUE(ReadFromBytes(ladtest::WithTimerComments(c.entries), program, doc).Ok());
        EXPECT_EQ(program.m_notes.GetNote("T01"), c.t01);
        EXPECT_EQ(program.m_notes.GetNote("T02"), c.t02);
        CLadProgram again;
        CliDocFields doc2;
        ASSERT_TRUE(ReadFromBytes(WriteToBytes(program, doc), again, doc2).Ok());
        EXPECT_TRUE(again == program);
    }
}

} // namespace
