// The .cli project file against bytes laid out by hand: the writer's file of a program using every table, the
// read back, the version-gated blocks of versions 23 to 26, the optional tail cut at each group, the edge
// cases of the format as table rows, and the refusals, which leave the caller's program as it was.
#include "CliTestSupport.h"
#include "LargestProject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <unistd.h>

using namespace lad;
using ladtest::AssembleCurrent;
using ladtest::AssembledFile;
using ladtest::ByteWriter;
using ladtest::PutDw;
using ladtest::ReadFromBytes;
using ladtest::WriteToBytes;

namespace {

const CliDocFields kDoc{42, 0x24};

std::string At(const std::string& s, size_t offset, size_t n) {
    return s.substr(offset, n);
}

// The program a save of p leaves (model bytes and password flag as the file holds them).
CLadProgram Saved(CLadProgram p, const CliDocFields& doc) {
    WriteToBytes(p, doc);
    return p;
}

// The hand-laid file of a table row: a new program changed by setUp, the bytes then changed by patch.
AssembledFile CaseFile(const std::function<void(CLadProgram&)>& setUp,
                       const std::function<void(AssembledFile&)>& patch) {
    CLadProgram p;
    if (setUp)
        setUp(p);
    AssembledFile f = AssembleCurrent(p, kDoc);
    if (patch)
        patch(f);
    return f;
}

TEST(CliFile, WriterMatchesTheHandLaidFile) {
    CLadProgram p = ladtest::EveryTableProgram();
    const std::string bytes = WriteToBytes(p, kDoc);
    const AssembledFile hand = AssembleCurrent(p, kDoc);
    ASSERT_EQ(bytes.size(), hand.bytes.size());
    EXPECT_TRUE(bytes == hand.bytes);

    // The fixed offsets of the format, and the code's layout table sums to the same.
    const std::pair<const char*, size_t> offsets[] = {
        {"model byte", 14},   {"password flag", 15}, {"password", 16},      {"spare", 20},       {"program number", 21},
        {"settings", 24},     {"grid", 31},          {"line flags", 9631},  {"entry tables", 10431},
        {"AS table", 12632},  {"MD table", 13252},   {"MX table", 13872},   {"AR table", 14172},
        {"PI table", 14622},  {"PWM group 1", 15072}, {"PWM group 2", 15128}, {"DR table", 15184},
        {"AQ table", 17584},  {"SHIFT", 17624},      {"HMI", 17634},        {"notes", 19618},
    };
    for (const auto& [name, offset] : offsets)
        EXPECT_EQ(hand.offsets.at(name), offset) << name;
    size_t at = 0;
    for (const CliLayoutRow& row : CurrentCliLayout()) {
        if (row.nBytes < 0)
            break;
        at += (size_t)row.nBytes;
    }
    EXPECT_EQ(at, 19618u);

    // Fields, as the format's table gives them.
    struct Field {
        const char* name;
        size_t offset;
        std::string bytes;
    } fields[] = {
        {"header", 0, "QUARNLAD Ver26"},
        {"model byte 0x24 + 0x80", 14, "\xA4"},
        {"password flag", 15, "\x01"},
        {"password 1A2F, bit 7 set", 16, "\xB1\xC1\xB2\xC6"},
        {"spare byte", 20, "\x5C"},
        {"program number 7", 21, "007"},
        {"settings 1, 3, 6, 5, 4, 2, 0", 24, std::string("\x00\xFD\x06\x00\x04\x02\x01", 7)},
        {"first grid pair", 31, "I\x00"},
        {"a link byte", 31 + 2 * 3, std::string(" \x03", 2)},
    };
    for (const Field& f : fields)
        EXPECT_EQ(At(bytes, f.offset, f.bytes.size()), f.bytes) << f.name;

    // Counted texts: an empty comment is one 0 byte; a 51-character one its length and characters.
    const size_t comments = hand.offsets.at("line comments");
    EXPECT_EQ(At(bytes, comments, 8), std::string(8, '\0'));
    EXPECT_EQ(At(bytes, comments + 8, 18), "\x11" "first comment row");
    EXPECT_EQ(At(bytes, comments + 28, 52), "\x33" + std::string(51, 'w'));
    // Archive strings of each prefix size: "", 300, 70,000 characters, then 254 and 255.
    size_t st = hand.offsets.at("stimuli");
    EXPECT_EQ(At(bytes, st, 4), std::string("\x02\x00\x00\x00", 4));
    st += 4 + 32;
    EXPECT_EQ(At(bytes, st, 1), std::string(1, '\0'));
    EXPECT_EQ(At(bytes, st + 1, 3), "\xFF\x2C\x01");
    st += 1 + 3 + 300;
    EXPECT_EQ(At(bytes, st, 7), std::string("\xFF\xFF\xFF\x70\x11\x01\x00", 7));
    st += 7 + 70000 + 32;
    EXPECT_EQ(At(bytes, st, 4), std::string("\x03I03", 4));
    EXPECT_EQ(At(bytes, st + 4, 1), "\xFE");
    EXPECT_EQ(At(bytes, st + 5 + 254, 3), std::string("\xFF\xFF\x00", 3));

    CLadProgram back;
    CliDocFields doc;
    const CliReadResult r = ReadFromBytes(bytes, back, doc);
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(r.nVersion, 26);
    EXPECT_FALSE(r.bOldLayout);
    EXPECT_TRUE(back == p);
    EXPECT_EQ(doc, kDoc);
}

TEST(CliFile, DaylightSavingForms) {
    struct Case {
        int mode;
        int expected[5];
    } cases[] = {{0, {0, 0, 0, 0, 0}}, {1, {3, 0, 1, 10, 0}}, {2, {3, 2, 2, 11, 1}}, {3, {7, 6, 5, 4, 3}}};
    // The writer of mode 0 writes zeros, whatever the rules hold.
    for (const Case& c : cases) {
        CLadProgram p;
        p.m_nDstMode = c.mode;
        const int user[5] = {7, 6, 5, 4, 3};
        if (c.mode == 3) // the user rule is kept only in its own mode
            std::memcpy(p.m_dstRuleUser, user, sizeof user);
        const std::string bytes = WriteToBytes(p, kDoc);
        const size_t at = AssembleCurrent(p, kDoc).offsets.at("daylight saving");
        ByteWriter w;
        w.Dw(c.mode);
        for (int v : c.expected)
            w.Dw(v);
        EXPECT_EQ(At(bytes, at, 24), w.s) << c.mode;
        CLadProgram back;
        CliDocFields doc;
        ASSERT_TRUE(ReadFromBytes(bytes, back, doc).Ok());
        EXPECT_TRUE(back == Saved(p, kDoc)) << c.mode;
    }
}

// Passwords are four hex digits; the file keeps them as the characters of "%04X" with bit 7 set.
TEST(CliFile, PasswordsAreFourHexDigits) {
    struct Case {
        int password;
        const char* chars;
    } cases[] = {{0x1234, "1234"}, {0xAB12, "AB12"}, {0x0009, "0009"}, {0, "0000"}};
    for (const Case& c : cases) {
        CLadProgram p;
        p.m_nPassword = c.password;
        const std::string bytes = WriteToBytes(p, kDoc);
        EXPECT_EQ(bytes[15], c.password ? 1 : 0);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ((unsigned char)bytes[16 + (size_t)i], (unsigned char)(c.chars[i] | 0x80));
        CLadProgram back;
        CliDocFields doc;
        ASSERT_TRUE(ReadFromBytes(bytes, back, doc).Ok());
        EXPECT_EQ(back.m_nPassword, c.password);
    }
    // Without the flag the four characters are not read, whatever they hold.
    std::string bytes = AssembleCurrent(CLadProgram(), kDoc).bytes;
    bytes[16] = 'x';
    CLadProgram back;
    CliDocFields doc;
    ASSERT_TRUE(ReadFromBytes(bytes, back, doc).Ok());
    EXPECT_EQ(back.m_nPassword, 0);
}

// A file of versions 23 to 26 holds exactly its blocks: PWM group 2 from 24, the SHIFT block from 25, the data
// register values from 26. Each saves as the current layout.
TEST(CliFile, VersionsReadTheirBlocks) {
    const CLadProgram full = Saved(ladtest::EveryTableProgram(), kDoc);
    const CLadProgram defaults;
    for (int v : {23, 24, 25, 26}) {
        CLadProgram expected = full;
        if (v < 24)
            std::memcpy(expected.m_tblP + 101, defaults.m_tblP + 101, 56);
        if (v < 25)
            std::memcpy(expected.m_tblShift + 1, defaults.m_tblShift + 1, 10);
        if (v < 26)
            std::memset(expected.m_drStoredValues, 0, sizeof expected.m_drStoredValues);
        const std::string bytes = AssembleCurrent(expected, kDoc, v).bytes;
        CLadProgram back;
        CliDocFields doc;
        const CliReadResult r = ReadFromBytes(bytes, back, doc);
        ASSERT_TRUE(r.Ok()) << v;
        EXPECT_EQ(r.nVersion, v);
        EXPECT_TRUE(back == expected) << v;
        EXPECT_EQ(std::string(back.m_header, 14), kLadProgramHeader);
        EXPECT_TRUE(WriteToBytes(back, doc) == AssembleCurrent(expected, kDoc).bytes) << v;
    }
}

// A file of version 27 or 28 (this layout, the later groups in the optional tail) reads as this layout, and
// the program read keeps the header the reading program held, its own ("ZephLAD Ver:28" here, as the
// application's is), whatever the file's; it writes the same file back under that header.
TEST(CliFile, NewerVersionsAreReadUnderTheProgramsOwnHeader) {
    const CLadProgram full = Saved(ladtest::EveryTableProgram(), kDoc);
    for (int v : {27, 28}) {
        std::string bytes = AssembleCurrent(full, kDoc, v).bytes;
        CLadProgram back;
        std::memcpy(back.m_header, "ZephLAD Ver:28", kHeaderBytes);
        CliDocFields doc;
        const CliReadResult r = ReadFromBytes(bytes, back, doc);
        ASSERT_TRUE(r.Ok()) << v;
        EXPECT_EQ(r.nVersion, v);
        EXPECT_EQ(std::string(back.m_header, 14), "ZephLAD Ver:28");
        bytes.replace(0, 14, "ZephLAD Ver:28");
        EXPECT_TRUE(WriteToBytes(back, doc) == bytes) << v;
    }
}

// The optional tail: a file that ends before a group loads, and that group and the later ones keep the values
// of a new program; a file that ends inside a group is refused.
TEST(CliFile, TailCutAtEachGroupKeepsDefaults) {
    CLadProgram p = ladtest::EveryTableProgram();
    p.m_bBasicModel = 1;
    p.SetGridGeometry();
    p.m_nLineCount = p.m_nGridLines + p.CommentRowCount();
    p = Saved(p, kDoc);
    const AssembledFile hand = AssembleCurrent(p, kDoc);
    const CLadProgram fresh;
    const char* groups[] = {"MU table", "languages", "station", "basic", "wide", "daylight saving", "setting 8", "end"};
    for (size_t g = 0; g < std::size(groups); ++g) {
        CLadProgram expected = p;
        CliDocFields expectedDoc = kDoc;
        for (size_t k = g; k + 1 < std::size(groups); ++k) {
            const std::string name = groups[k];
            if (name == "MU table")
                std::memcpy(expected.m_tblMU, fresh.m_tblMU, sizeof fresh.m_tblMU);
            if (name == "languages")
                expected.m_nPanelLanguage = fresh.m_nPanelLanguage, expected.m_nPanelLanguage2 = 0;
            if (name == "station") {
                expectedDoc.nStationId = 1;
                std::memcpy(expected.m_swmSettings, fresh.m_swmSettings, sizeof fresh.m_swmSettings);
                for (int i : {2, 3, 4})
                    expected.m_swmSettings[i] = p.m_swmSettings[i];
            }
            if (name == "basic")
                expected.m_bBasicModel = 0;
            if (name == "daylight saving") {
                expected.m_nDstMode = 0;
                std::memcpy(expected.m_dstRule2, fresh.m_dstRule2, sizeof fresh.m_dstRule2);
            }
            if (name == "setting 8")
                expected.m_nSysSetting8 = 0;
        }
        // swm entries 2-4 are not in the file: a program read from it has the new program's.
        for (int i : {2, 3, 4})
            expected.m_swmSettings[i] = fresh.m_swmSettings[i];
        expected.SetGridGeometry();
        expected.m_nLineCount = expected.m_nGridLines + expected.CommentRowCount();
        const size_t cut = hand.offsets.at(groups[g]);
        CLadProgram back;
        CliDocFields doc;
        const CliReadResult r = ReadFromBytes(hand.bytes.substr(0, cut), back, doc);
        ASSERT_TRUE(r.Ok()) << groups[g];
        EXPECT_TRUE(back == expected) << groups[g];
        EXPECT_EQ(doc, expectedDoc) << groups[g];
        if (g + 1 < std::size(groups)) {
            CLadProgram kept = p;
            CliDocFields keptDoc{5, 5};
            EXPECT_EQ(ReadFromBytes(hand.bytes.substr(0, cut + 1), kept, keptDoc).status, CliReadStatus::Damaged)
                << groups[g];
            EXPECT_TRUE(kept == p);
        }
    }
}

// A file that ends inside any block that is always read is refused, and the caller's program and fields stay.
TEST(CliFile, TruncatedFilesChangeNothing) {
    CLadProgram p = ladtest::EveryTableProgram();
    const AssembledFile hand = AssembleCurrent(Saved(p, kDoc), kDoc);
    const CLadProgram before = ladtest::EveryTableProgram();
    for (const auto& [name, offset] : hand.offsets) {
        if (offset >= hand.offsets.at("MU table"))
            continue;
        for (size_t cut : {offset, offset + 1}) {
            CLadProgram kept = before;
            CliDocFields doc{7, 9};
            EXPECT_EQ(ReadFromBytes(hand.bytes.substr(0, cut), kept, doc).status, CliReadStatus::Damaged) << name;
            EXPECT_TRUE(kept == before) << name;
            EXPECT_EQ(doc, (CliDocFields{7, 9}));
        }
    }
    CLadProgram kept = before;
    CliDocFields doc;
    EXPECT_EQ(ReadFromBytes("", kept, doc).status, CliReadStatus::Damaged);
}

// Edge cases of the format, each a change to a hand-laid file and what the program holds after reading it.
TEST(CliFile, EdgeCases) {
    struct Case {
        const char* name;
        std::function<void(CLadProgram&)> setUp;        // the program the file is laid out from
        std::function<void(AssembledFile&)> patch;      // bytes changed by hand
        std::function<void(const CLadProgram&, const CliReadResult&)> check;
    };
    const Case cases[] = {
        {"display language 0 loads as 1", nullptr,
         [](AssembledFile& f) { PutDw(f.bytes, f.offsets.at("languages"), 0); },
         [](const CLadProgram& p, const CliReadResult&) { EXPECT_EQ(p.m_nPanelLanguage, 1); }},
        {"display language -5 loads as 1", nullptr,
         [](AssembledFile& f) { PutDw(f.bytes, f.offsets.at("languages"), -5); },
         [](const CLadProgram& p, const CliReadResult&) { EXPECT_EQ(p.m_nPanelLanguage, 1); }},
        {"daylight saving mode 0 with zeros stays off", nullptr, nullptr,
         [](const CLadProgram& p, const CliReadResult& r) {
             EXPECT_EQ(p.m_nDstMode, 0);
             EXPECT_FALSE(r.bDstRepaired);
         }},
        {"mode 0 with a value becomes the user rule", nullptr,
         [](AssembledFile& f) { PutDw(f.bytes, f.offsets.at("daylight saving") + 8, 6); },
         [](const CLadProgram& p, const CliReadResult& r) {
             EXPECT_EQ(p.m_nDstMode, 3);
             const int rule[5] = {0, 6, 0, 0, 0};
             EXPECT_TRUE(std::equal(rule, rule + 5, p.m_dstRuleUser));
             EXPECT_TRUE(r.bDstRepaired);
         }},
        {"mode 4 with values becomes the user rule", nullptr,
         [](AssembledFile& f) {
             const size_t at = f.offsets.at("daylight saving");
             PutDw(f.bytes, at, 4);
             for (int i = 0; i < 5; ++i)
                 PutDw(f.bytes, at + 4 + 4 * (size_t)i, i + 1);
         },
         [](const CLadProgram& p, const CliReadResult& r) {
             EXPECT_EQ(p.m_nDstMode, 3);
             EXPECT_EQ(p.m_dstRuleUser[4], 5);
             EXPECT_TRUE(r.bDstRepaired);
         }},
        {"mode 4 with zeros is off", nullptr,
         [](AssembledFile& f) { PutDw(f.bytes, f.offsets.at("daylight saving"), 4); },
         [](const CLadProgram& p, const CliReadResult& r) {
             EXPECT_EQ(p.m_nDstMode, 0);
             EXPECT_FALSE(r.bDstRepaired);
         }},
        {"wide lines with 10 comment rows: 210 rows", [](CLadProgram& p) {
             p.m_bWideLines = 1;
             for (int r = 0; r < 10; ++r)
                 p.m_lineFlags[r * 7] = 1;
         },
         nullptr,
         [](const CLadProgram& p, const CliReadResult&) {
             EXPECT_EQ(p.m_nLineCount, 210);
             EXPECT_EQ(p.m_nGridLines, 200);
             EXPECT_EQ(p.m_nLineBytes, 24);
         }},
        {"basic four-cell model: 200 rows, grid of 200", [](CLadProgram& p) { p.m_bBasicModel = 1; }, nullptr,
         [](const CLadProgram& p, const CliReadResult&) {
             EXPECT_EQ(p.m_nLineCount, 200);
             EXPECT_EQ(p.m_nGridLines, 200);
             EXPECT_EQ(p.m_nLineBytes, 16);
         }},
        {"a counted text that fills its slot is cut to 51 characters", nullptr,
         [](AssembledFile& f) {
             const size_t at = f.offsets.at("line comments");
             f.bytes.replace(at, 2, "\x34" + std::string(52, 'z') + "\x02" "ab");
         },
         [](const CLadProgram& p, const CliReadResult&) {
             EXPECT_EQ(p.Comment(0, 0), CString(std::string(51, 'z').c_str()));
             EXPECT_EQ(p.Comment(0, 1), "ab");
         }},
        {"a negative text length reads no characters", nullptr,
         [](AssembledFile& f) { f.bytes[f.offsets.at("line comments")] = (char)0x90; },
         [](const CLadProgram& p, const CliReadResult&) { EXPECT_EQ(p.Comment(0, 0), ""); }},
        {"comparator 16 of a six-input model gets its default inputs",
         [](CLadProgram& p) {
             BYTE* e = p.m_tblG + 10 * 15;
             e[5] = e[6] = 0xFF;
             e[7] = e[8] = 0xA3;
         },
         nullptr,
         [](const CLadProgram& p, const CliReadResult&) {
             EXPECT_EQ(p.m_tblG[150 + 5], 1); // model code 0x24 is not one of the six-input codes
             EXPECT_EQ(p.m_tblG[150 + 6], 2);
         }},
        {"HMI timer field of screens 1-15 ends at byte 4", [](CLadProgram& p) {
             BYTE* row = p.m_hmiPages[15] + 16;
             row[0] = 0xF2, row[1] = 'T', row[5] = 'q';
             BYTE* later = p.m_hmiPages[16];
             later[0] = 0xF2, later[1] = 'T', later[5] = 'q';
         },
         nullptr,
         [](const CLadProgram& p, const CliReadResult&) {
             EXPECT_EQ(p.m_hmiPages[15][16 + 5], ' ');
             EXPECT_EQ(p.m_hmiPages[16][5], 'q');
         }},
        {"program number 7 reads back", [](CLadProgram& p) { p.m_nProgramNo = 7; }, nullptr,
         [](const CLadProgram& p, const CliReadResult&) { EXPECT_EQ(p.m_nProgramNo, 7); }},
    };
    for (const Case& c : cases) {
        const AssembledFile f = CaseFile(c.setUp, c.patch);
        CLadProgram back;
        CliDocFields doc;
        const CliReadResult r = ReadFromBytes(f.bytes, back, doc);
        ASSERT_TRUE(r.Ok()) << c.name;
        SCOPED_TRACE(c.name);
        c.check(back, r);
    }
}

// Refusals: rows beyond the 800 display rows, a password that is not hex under a set flag, a damaged comment
// block. The caller's program stays equal by value.
TEST(CliFile, RefusalsChangeNothing) {
    struct Case {
        const char* name;
        std::function<void(CLadProgram&)> setUp;
        std::function<void(AssembledFile&)> patch;
        CliReadStatus status;
    };
    const Case cases[] = {
        {"300 grid lines and 501 comment rows",
         [](CLadProgram& p) { std::memset(p.m_lineFlags, 1, 501); }, nullptr, CliReadStatus::TooManyRows},
        {"200 wide lines and 601 comment rows",
         [](CLadProgram& p) {
             p.m_bWideLines = 1;
             std::memset(p.m_lineFlags, 1, 601);
         },
         nullptr, CliReadStatus::TooManyRows},
        {"every flag set", [](CLadProgram& p) { std::memset(p.m_lineFlags, 1, 800); }, nullptr,
         CliReadStatus::TooManyRows},
        {"a password digit that is no hex digit", [](CLadProgram& p) { p.m_nPassword = 0x1234; },
         [](AssembledFile& f) { f.bytes[18] = (char)('G' | 0x80); }, CliReadStatus::BadPassword},
        {"a comment length beyond the file", nullptr,
         [](AssembledFile& f) {
             const size_t at = f.offsets.at("notes");
             PutDw(f.bytes, at, 1);
             f.bytes.insert(at + 4, std::string("\x01\0\0\0\x08\0\0\0\0\0\0\0\xFF\xFF\xFF\x0F", 16));
         },
         CliReadStatus::Damaged},
        {"a stimulus count beyond the file", nullptr,
         [](AssembledFile& f) { PutDw(f.bytes, f.offsets.at("stimuli"), 1000000); }, CliReadStatus::Damaged},
    };
    const CLadProgram before = ladtest::EveryTableProgram();
    for (const Case& c : cases) {
        const AssembledFile f = CaseFile(c.setUp, c.patch);
        CLadProgram kept = before;
        CliDocFields doc{3, 4};
        EXPECT_EQ(ReadFromBytes(f.bytes, kept, doc).status, c.status) << c.name;
        EXPECT_TRUE(kept == before) << c.name;
        EXPECT_EQ(doc, (CliDocFields{3, 4})) << c.name;
        EXPECT_FALSE(CliReadMessage(c.status).IsEmpty());
    }
    // 200 wide lines and 600 comment rows fill the 800 rows exactly.
    CLadProgram p;
    p.m_bWideLines = 1;
    std::memset(p.m_lineFlags, 1, 600);
    CLadProgram back;
    CliDocFields doc;
    ASSERT_TRUE(ReadFromBytes(AssembleCurrent(p, kDoc).bytes, back, doc).Ok());
    EXPECT_EQ(back.m_nLineCount, 800);
}

// The file on disk goes through the safe save: a save that cannot be made keeps the old file whole.
TEST(CliFile, SaveAndOpenOnDisk) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("lad_cli_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "project.cli").string();
    CLadProgram p = ladtest::EveryTableProgram();
    ASSERT_TRUE(SaveCliFile(path.c_str(), p, kDoc));
    CLadProgram back;
    CliDocFields doc;
    ASSERT_TRUE(OpenCliFile(path.c_str(), back, doc).Ok());
    EXPECT_TRUE(back == p);
    EXPECT_EQ(OpenCliFile((folder / "missing.cli").string().c_str(), back, doc).status, CliReadStatus::CannotOpen);
    EXPECT_FALSE(SaveCliFile((folder / "no-folder" / "x.cli").string().c_str(), p, kDoc));
    std::filesystem::remove_all(folder);
}

// A project header is fourteen characters whose last two are the version: twelve printable characters of any
// words (each writer of the format puts its own there) and two decimal digits of a version the reader knows,
// 00 to 28. A header of other words opens as this program's own does; a version above 28, digits that are no
// number, or a character that is not printable (a function block project begins with its header's length) is
// no project.
TEST(CliFile, AProjectHeaderIsItsFormNotItsWords) {
    struct Case {
        const char* header; // 14 bytes
        bool bProject;
    };
    const Case cases[] = {
        {"QUARNLAD Ver26", true},   {"QUARNLAD Ver22", true},      {"QUARNLAD Ver00", true},
        {"ZephLAD Ver:28", true},   {"ZephLAD Ver:27", true},      {"QUARNLAD Ver23", true},
        {"LAD PROJECT 26", true},   {"QUARNLAD ver26", true},      {"QUARNLADVer:26", true},
        {"         Ver26", true},   {"            28", true},    {"Hello world 12", true},
        {"QUARNLAD Ver29", false},                                 // newer than any writer this reader knows
        {"ZephLAD Ver:99", false},  {"QUARNLAD VerX6", false},     // a version that is no number
        {"QUARNLAD Ver2 ", false},  {"LAD PROJECT -6", false},
        {"QUARN\tAD Ver26", false}, {"\016DRAVIK Ver:3.6", false}, // a function block project (its header is
                                                                   // an archive string)
        {"QUARNLAD\0Ver26", false}, {"QUARNL\301D Ver26", false}, {"LAD PROJECT\x7F" "26", false},
    };
    CLadProgram p = ladtest::EveryTableProgram();
    const std::string good = WriteToBytes(p, kDoc);
    CLadProgram read26;
    CliDocFields doc26;
    ASSERT_TRUE(ReadFromBytes(good, read26, doc26).Ok());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        EXPECT_EQ(IsLadProjectHeader(c.header), c.bProject);
        // The same file under that header: a project of 26 and above reads as version 26 does (the older
        // versions' layouts are the loaders' own tests); any other is refused and changes nothing.
        if (c.bProject && CliVersion(c.header) < 26)
            continue;
        std::string bytes = good;
        bytes.replace(0, 14, std::string(c.header, 14));
        CLadProgram kept = ladtest::EveryTableProgram();
        CliDocFields doc{3, 4};
        const CliReadResult r = ReadFromBytes(bytes, kept, doc);
        if (c.bProject) {
            ASSERT_TRUE(r.Ok());
            EXPECT_EQ(r.nVersion, CliVersion(c.header));
            // The program of version 26, under the reading program's own header whatever the file's.
            EXPECT_TRUE(kept == read26);
            EXPECT_EQ(doc, doc26);
        } else {
            EXPECT_EQ(r.status, CliReadStatus::Damaged);
            EXPECT_TRUE(kept == ladtest::EveryTableProgram());
            EXPECT_EQ(doc, (CliDocFields{3, 4}));
        }
    }
}

// A file of random bytes is no project, whatever its size up to the largest project's: the reader refuses it
// and the caller's program stays as it was.
TEST(CliFile, RandomBytesOfEverySizeAreRefused) {
    CLadProgram largest = ladtest::LargestProgram();
    const size_t nLargest = WriteToBytes(largest, kDoc).size();
    ASSERT_GT(nLargest, 100000u);
    std::vector<size_t> sizes;
    for (size_t n = 0; n <= 64; ++n)
        sizes.push_back(n);
    // The layouts' block boundaries (the old layout's fixed part ends at 7,454 bytes, the current one's at
    // 19,618) and a walk up to the largest project and beyond it.
    for (size_t n : {7453u, 7454u, 7455u, 19617u, 19618u, 19619u, 21000u, 24000u})
        sizes.push_back(n);
    for (size_t n = 97; n < nLargest + 4096; n = n * 5 / 4 + 13)
        sizes.push_back(n);
    sizes.push_back(nLargest);
    std::mt19937 random(52);
    const CLadProgram before = ladtest::EveryTableProgram();
    int nTried = 0;
    for (size_t n : sizes)
        for (int k = 0; k < 4; ++k) {
            std::string bytes(n, '\0');
            for (char& b : bytes)
                b = (char)(random() & 0xFF);
            CLadProgram kept = before;
            CliDocFields doc{3, 4};
            const CliReadResult r = ReadFromBytes(bytes, kept, doc);
            ASSERT_FALSE(r.Ok()) << n << " random bytes (try " << k << ") read as a project";
            EXPECT_TRUE(kept == before) << n;
            EXPECT_EQ(doc, (CliDocFields{3, 4})) << n;
            ++nTried;
        }
    EXPECT_GT(nTried, 300);
}

// The reader's repair of comparators 16-31 written by older writers: an input byte 0xFF whose source byte
// says 0xA3 becomes the default input, 5 and 6 on the six-input model codes (8-11 and 24-27), 1 and 2 on the
// others. Comparators 1-15 and every other pattern are read as they are.
TEST(CliFile, ComparatorRepairCoversEntries16To31) {
    struct Case {
        int n;       // comparator entry
        int code;    // the file's model code
        BYTE in[4];  // bytes 5, 6, 7 and 8 of the entry as written
        BYTE out[2]; // bytes 5 and 6 as read
    };
    const Case cases[] = {
        {15, 0x24, {0xFF, 0xFF, 0xA3, 0xA3}, {0xFF, 0xFF}}, {16, 0x24, {0xFF, 0xFF, 0xA3, 0xA3}, {1, 2}},
        {31, 0x24, {0xFF, 0xFF, 0xA3, 0xA3}, {1, 2}},       {1, 8, {0xFF, 0xFF, 0xA3, 0xA3}, {0xFF, 0xFF}},
        {16, 8, {0xFF, 0xFF, 0xA3, 0xA3}, {5, 6}},          {20, 9, {0xFF, 0xFF, 0xA3, 0xA3}, {5, 6}},
        {16, 10, {0xFF, 0xFF, 0xA3, 0xA3}, {5, 6}},         {31, 11, {0xFF, 0xFF, 0xA3, 0xA3}, {5, 6}},
        {16, 24, {0xFF, 0xFF, 0xA3, 0xA3}, {5, 6}},         {17, 25, {0xFF, 0xFF, 0xA3, 0xA3}, {5, 6}},
        {16, 26, {0xFF, 0xFF, 0xA3, 0xA3}, {5, 6}},         {16, 27, {0xFF, 0xFF, 0xA3, 0xA3}, {5, 6}},
        {16, 7, {0xFF, 0xFF, 0xA3, 0xA3}, {1, 2}},          {16, 12, {0xFF, 0xFF, 0xA3, 0xA3}, {1, 2}},
        {16, 23, {0xFF, 0xFF, 0xA3, 0xA3}, {1, 2}},         {16, 28, {0xFF, 0xFF, 0xA3, 0xA3}, {1, 2}},
        {16, 0x70, {0xFF, 0xFF, 0xA3, 0xA3}, {1, 2}},       {16, 8, {0xFF, 0xFF, 0xA3, 0xA2}, {5, 0xFF}},
        {16, 8, {0xFF, 0xFF, 0xA2, 0xA3}, {0xFF, 6}},       {16, 8, {0x03, 0xFF, 0xA3, 0xA3}, {0x03, 6}},
        {16, 0x24, {0xFF, 0x04, 0xA3, 0xA3}, {1, 0x04}},
    };
    for (const Case& c : cases) {
        CLadProgram p;
        BYTE* e = p.m_tblG + 10 * (c.n - 1);
        e[5] = c.in[0], e[6] = c.in[1], e[7] = c.in[2], e[8] = c.in[3];
        const AssembledFile f = AssembleCurrent(p, CliDocFields{1, c.code});
        CLadProgram back;
        CliDocFields doc;
        ASSERT_TRUE(ReadFromBytes(f.bytes, back, doc).Ok());
        const BYTE* r = back.m_tblG + 10 * (c.n - 1);
        EXPECT_EQ(r[5], c.out[0]) << "G" << c.n << " of model code " << c.code;
        EXPECT_EQ(r[6], c.out[1]) << "G" << c.n << " of model code " << c.code;
        EXPECT_EQ(r[7], c.in[2]);
        EXPECT_EQ(r[8], c.in[3]);
    }
}

} // namespace
