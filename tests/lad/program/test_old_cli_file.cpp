// Project files of version 22 and below, laid out by hand: the old loader reads their blocks and the conversion
// turns them into the current layout (the cell, table, HMI and operand-name examples of the format), the
// optional blocks are read only when present, and each such file saves as the current layout.
#include "CliTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>

using namespace lad;
using ladtest::AssembleCurrent;
using ladtest::ByteWriter;
using ladtest::ReadFromBytes;
using ladtest::WriteToBytes;

namespace {

struct OldFile {
    std::string bytes;
    size_t optionalAt = 0; // where the optional blocks begin
};

void SetRow(BYTE* page, int row, std::initializer_list<int> bytes) {
    int i = 0;
    for (int b : bytes)
        page[row * 16 + i++] = (BYTE)b;
}

OldFile AssembleOld() {
    ByteWriter w;
    w.Raw("QUARNLAD Ver22", 14);
    w.U8(0x89);                                  // model code 9
    w.U8(1);                                     // password flag
    for (char c : std::string("0123"))           // decimal digits, as old files hold them
        w.U8(c | 0x80);
    w.U8(0x07);                                  // spare
    w.Raw("012", 3);                             // program number
    w.U8(5), w.U8(0xFE);                         // settings 1 and 3
    // Grid: 2401 pairs of 200 lines of four 3-byte cells (and one byte more).
    std::string cells(2401, ' '), links(2401, '\0');
    cells.replace(0, 12, "I1 --xX2k(Q1");
    links[0] = 1, links[1] = 2, links[2] = 3;
    cells.replace(199 * 12, 3, "M5 ");
    cells[2400] = 'Z';
    for (int i = 0; i < 2401; ++i)
        w.U8((unsigned char)cells[(size_t)i]), w.U8((unsigned char)links[(size_t)i]);
    std::string flags(800, '\0');
    flags[3] = 1;
    w.s += flags;
    // Tables T, C, G, R, H, L, A of entries 1-15, 10 bytes each, blank but for the operand bytes below.
    for (int n = 1; n <= 15; ++n)
        for (char t : std::string("TCGRHLA")) {
            std::string e(10, ' ');
            if (t == 'T' && n == 1)
                e[5] = 'A'; // entry byte 6
            if (t == 'T' && n == 2)
                e[5] = 'o';
            if (t == 'T' && n == 3)
                e[5] = 'g';
            if (t == 'C' && n == 1)
                e[1] = 0x10, e[5] = '3', e[7] = 'o';
            if (t == 'C' && n == 2)
                e[1] = (char)0x80, e[5] = '3';
            if (t == 'G' && n == 1)
                e[6] = 'A', e[7] = 'V', e[4] = '1', e[5] = 'f';
            if (t == 'G' && n == 2)
                e[6] = 'T', e[7] = 'C', e[4] = 'x';
            if (t == 'L' && n == 1)
                e[3] = 'B';
            w.s += e;
        }
    // PWM group 1: bytes 1-56.
    std::string pwm(56, '\0');
    pwm[1] = 0x01;                    // byte 2
    pwm[50] = 'L', pwm[51] = '7';     // bytes 51, 52
    pwm[52] = 'X', pwm[53] = '5';     // bytes 53, 54
    pwm[54] = 'Y', pwm[55] = 'q';     // bytes 55, 56
    w.s += pwm;
    // HMI screens 1-15: 4 rows of 12 bytes; zero bytes become spaces.
    for (int s = 1; s <= 15; ++s)
        for (int r = 0; r < 4; ++r) {
            std::string row(12, '\0');
            if (s == 1 && r == 0)
                row.replace(0, 4, "\xF2T5z");
            if (s == 1 && r == 1)
                row.replace(0, 6, "\xF2I3kAB");
            if (s == 1 && r == 2)
                row.replace(0, 5, "\xF0M12x");
            if (s == 1 && r == 3)
                row.replace(0, 7, "Hi\xF2" "A7xy");
            w.s += row;
        }
    // Operand names: 143 counted texts of capacity 13.
    for (int slot = 0; slot < 143; ++slot) {
        if (slot == 0)
            w.Text("start");
        else if (slot == 12 + 12 + 8 + 12 + 15 + 2) // T family, position 2
            w.Text("pump");
        else if (slot == 143 - 8) // L family, position 0: 13 characters fill the slot
            w.Text("abcdefghijklm");
        else
            w.U8(0);
    }
    for (int i = 0; i < 3200; ++i)
        if (i == 3 * 4)
            w.Text("old comment");
        else
            w.U8(0);
    w.Text("Title");
    for (int i = 1; i < 8; ++i)
        w.U8(0);
    OldFile f;
    f.optionalAt = w.Size();
    w.U8(6), w.U8(5), w.U8(4);     // settings 6, 5, 4
    w.U8(2), w.U8(1);              // settings 2, 0
    w.U8(0), w.Text("zone"), w.U8(0), w.U8(0); // Z names
    for (int i = 0; i < 1280; ++i)
        w.U8(i % 251);
    w.Dw(1);
    for (int v : {1, 2, 0, 3, 4, 1, 0, 250})
        w.Dw(v);
    w.ArString("I02"), w.ArString("Q01"), w.ArString("");
    f.bytes = w.s;
    return f;
}

// What the old file above becomes, spelled out entry by entry.
CLadProgram ExpectedProgram(bool bOptional) {
    CLadProgram p;
    p.m_modelByte[0] = 0x89, p.m_modelByte[2] = 1, p.m_modelByte[3] = 7;
    p.m_nPassword = 0x0123;
    p.m_nProgramNo = 12;
    const int settings[7] = {1, 5, 2, -2, 4, 5, 6};
    const int noOptional[7] = {0, 5, 0, -2, 0, 0, 0}; // a setting the file does not hold becomes 0
    std::memcpy(p.m_sysSettings, bOptional ? settings : noOptional, sizeof settings);
    // Lines 0-199 are converted (blank contacts now end in a space); lines 200-299 stay blank.
    for (int line = 0; line < 200; ++line) {
        std::memset(p.m_cells + line * 16, ' ', 16);
        std::memset(p.m_links + line * 16, 0, 16);
    }
    std::memcpy(p.m_cells, "I01 ---xX02k(Q01", 16);
    p.m_links[0] = 1, p.m_links[1] = 2, p.m_links[2] = 3;
    std::memcpy(p.m_cells + 199 * 16, "M05 ", 4);
    p.m_lineFlags[3] = 1;
    p.m_nLineCount = 301;
    for (int n = 1; n <= 15; ++n)
        for (BYTE* t : {p.m_tblT, p.m_tblC, p.m_tblG, p.m_tblR, p.m_tblH, p.m_tblL, p.m_tblA}) {
            BYTE* e = t + 10 * (n - 1);
            std::memset(e + 1, ' ', 10);
        }
    auto E = [](BYTE* t, int n) { return t + 10 * (n - 1); };
    for (int n = 1; n <= 15; ++n) {
        E(p.m_tblG, n)[5] = E(p.m_tblG, n)[6] = 0xFF; // a blank operand digit is no hex digit
        E(p.m_tblL, n)[4] = 0xFF;
    }
    E(p.m_tblT, 1)[6] = 10;
    E(p.m_tblT, 2)[6] = 'o';
    E(p.m_tblT, 3)[6] = 0xFF;
    E(p.m_tblC, 1)[2] = 0x10, E(p.m_tblC, 1)[6] = 3, E(p.m_tblC, 1)[8] = 'o';
    E(p.m_tblC, 2)[2] = 0x80, E(p.m_tblC, 2)[6] = '3';
    E(p.m_tblG, 1)[7] = 0xF3, E(p.m_tblG, 1)[8] = 0xF2, E(p.m_tblG, 1)[5] = 1, E(p.m_tblG, 1)[6] = 15;
    E(p.m_tblG, 2)[7] = 0xF4, E(p.m_tblG, 2)[8] = 0xF5;
    E(p.m_tblL, 1)[4] = 11;
    std::memset(p.m_tblP + 1, 0, 56);
    p.m_tblP[2] = 0x11;
    p.m_tblP[51] = 'L', p.m_tblP[52] = 'o';
    p.m_tblP[53] = 'X', p.m_tblP[54] = 5;
    p.m_tblP[55] = 'Y', p.m_tblP[56] = 0xFF;
    BYTE* s1 = p.m_hmiPages[1];
    SetRow(s1, 0, {0xF2, 'T', '0', '5'});
    SetRow(s1, 1, {0xF2, 'I', '0', '3', 'k', 'A', 'B'});
    SetRow(s1, 2, {0xF0, 'M', '0', '1', '2', 'x'});
    SetRow(s1, 3, {'H', 'i', 0xF2, 'A', '0', '7', '#', 'y'});
    p.m_notes.AddGroup(kNoteI)->SetNote(0, "start");
    p.m_notes.AddGroup(kNoteT)->SetNote(2, "pump");
    p.m_notes.AddGroup(kNoteL)->SetNote(0, "abcdefghijkl");
    if (bOptional)
        p.m_notes.AddGroup(kNoteZ)->SetNote(1, "zone");
    p.SetComment(3, 0, "old comment");
    p.SetProjInfo(0, "Title");
    if (bOptional) {
        for (int i = 0; i < 1280; ++i)
            p.m_tbl60x32[i / 32][i % 32] = (BYTE)(i % 251);
        StimulusRecord r{1, 2, 0, 3, 4, 1, 0, 250, "I02", "Q01", ""};
        p.m_timedStimuli.push_back(r);
    }
    return p;
}

TEST(OldCliFile, Version22IsReadAndConverted) {
    const OldFile f = AssembleOld();
    CLadProgram back;
    CliDocFields doc;
    const CliReadResult r = ReadFromBytes(f.bytes, back, doc);
    ASSERT_TRUE(r.Ok());
    EXPECT_TRUE(r.bOldLayout);
    EXPECT_EQ(r.nVersion, 22);
    const CLadProgram expected = ExpectedProgram(true);
    EXPECT_EQ(std::string(back.m_cells, 32), std::string(expected.m_cells, 32));
    EXPECT_EQ(std::string((const char*)back.m_hmiPages[1], 64), std::string((const char*)expected.m_hmiPages[1], 64));
    EXPECT_TRUE(back.m_notes == expected.m_notes);
    EXPECT_EQ(back.m_notes.GetNote("T03"), "pump");
    EXPECT_TRUE(back == expected);
    EXPECT_EQ(doc, (CliDocFields{1, 9}));
    // It saves as the current layout.
    EXPECT_TRUE(WriteToBytes(back, doc) == AssembleCurrent(expected, doc).bytes);
}

TEST(OldCliFile, OptionalBlocksOnlyWhenPresent) {
    const OldFile f = AssembleOld();
    CLadProgram back;
    CliDocFields doc;
    ASSERT_TRUE(ReadFromBytes(f.bytes.substr(0, f.optionalAt), back, doc).Ok());
    EXPECT_TRUE(back == ExpectedProgram(false));
    // A file that ends inside an optional block is damaged; the caller's program stays.
    const CLadProgram before = ladtest::EveryTableProgram();
    for (size_t cut : {f.optionalAt + 1, f.optionalAt + 4, f.optionalAt + 100, f.bytes.size() - 1, (size_t)7454,
                       (size_t)4828}) {
        CLadProgram kept = before;
        EXPECT_EQ(ReadFromBytes(f.bytes.substr(0, cut), kept, doc).status, CliReadStatus::Damaged) << cut;
        EXPECT_TRUE(kept == before);
    }
}

// Value fields near the end of an old HMI row. The row is widened in place, so a field that an earlier
// widening pushed to byte 11 is met again with its letter at byte 12: its range "bytes c+2 to 11" is empty
// and nothing moves, while the '0' (and an analog field's '#') still land inside the 16-byte row. Each case's
// result is worked by hand from the conversion's rules; the bytes after 11 start as the blanks of a new
// program. In the texts below '@' stands for a value field's marker 0xF2 and '!' for a set-value row's 0xF1.
struct OldHmiRowCase {
    const char* what;
    std::string old;      // the 12 bytes of the file
    std::string expected; // the 16 bytes of the converted row
};

const OldHmiRowCase kOldHmiRowCases[] = {
    {"a field, then a field marker moved to byte 11 (value of M)", "@Ixxxxxxxx@M", "@I0xxxxxxxx@M0  "},
    {"the same with an analog field last", "@Ixxxxxxxx@A", "@I0xxxxxxxx@A0 #"},
    {"the same with a timer field last", "@Ixxxxxxxx@T", "@I0xxxxxxxx@T0  "},
    {"the same with a Z field last", "@Zxxxxxxxx@Z", "@Z0xxxxxxxx@Z0  "},
    {"an input field at byte 10: its range is empty from the start", "abcdefghij@I", "abcdefghij@I0   "},
    {"an analog field at byte 9: one byte moves", "abcdefghi@A7", "abcdefghi@A07#  "},
    {"two fields one after the other", "@X1@Z2      ", "@X01@Z02        "},
    {"a set-value row widens from byte 2 to byte 12", "!M123456789z", "!M0123456789z   "},
};

std::string Markers(std::string row) {
    std::replace(row.begin(), row.end(), '@', '\xF2');
    std::replace(row.begin(), row.end(), '!', '\xF1');
    return row;
}

TEST(OldCliFile, HmiFieldsAtTheRowEnd) {
    OldFile f = AssembleOld();
    const size_t hmiAt = 6734;
    for (size_t k = 0; k < std::size(kOldHmiRowCases); ++k) {
        ASSERT_EQ(kOldHmiRowCases[k].old.size(), 12u) << kOldHmiRowCases[k].what;
        f.bytes.replace(hmiAt + 48 + 12 * k, 12,
                        Markers(kOldHmiRowCases[k].old)); // screens 2 and on, row after row
    }
    CLadProgram back;
    CliDocFields doc;
    ASSERT_TRUE(ReadFromBytes(f.bytes, back, doc).Ok());
    for (size_t k = 0; k < std::size(kOldHmiRowCases); ++k) {
        const OldHmiRowCase& c = kOldHmiRowCases[k];
        ASSERT_EQ(c.expected.size(), 16u) << c.what;
        const BYTE* row = back.m_hmiPages[2 + k / 4] + 16 * (k % 4);
        EXPECT_EQ(std::string((const char*)row, 16), Markers(c.expected)) << c.what;
    }
    // The converted program saves, and the saved file reads back as the same program.
    const std::string saved = WriteToBytes(back, doc);
    CLadProgram again;
    CliDocFields doc2;
    ASSERT_TRUE(ReadFromBytes(saved, again, doc2).Ok());
    EXPECT_TRUE(again == back);
    EXPECT_EQ(WriteToBytes(again, doc2), saved);
}

TEST(OldCliFile, ConvertOldProgramOnAProgram) {
    // The old-firmware Read hands a program and the names it read to the same conversion.
    CLadProgram p;
    std::memcpy(p.m_cells, "--xY3 T1 (M2", 12);
    COldOperandNames names;
    std::strcpy(names.zNames[3], "keypad");
    std::strcpy(names.names[12 + 12 + 8 + 12 + 15 + 15 + 2], "count"); // C family, position 2
    ConvertOldProgram(p, names);
    EXPECT_EQ(std::string(p.m_cells, 16), "---xY03 T01 (M02");
    EXPECT_EQ(p.m_notes.GetNote("Z04"), "keypad");
    EXPECT_EQ(p.m_notes.GetNote("C03"), "count");
}

} // namespace
