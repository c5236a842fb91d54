// The operand comment store: note keys, ordered entries, operand texts, and its block of the project file
// against bytes laid out by hand, with the bounds of the reader.
#include "CliTestSupport.h"

#include "lad/program/ElemNote.h"

#include <gtest/gtest.h>

#include <vector>

using namespace lad;
using ladtest::ByteWriter;

namespace {

std::string Stored(const CElemNote& notes) {
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    notes.Store(ar);
    ar.Close();
    return std::string((const char*)file.GetBufferPtr(), (size_t)file.GetLength());
}

// Loads a block into notes; false when the reader refused it.
bool Load(const std::string& bytes, CElemNote& notes) {
    std::vector<BYTE> copy(bytes.begin(), bytes.end());
    CMemFile file(copy.data(), (UINT)copy.size());
    CArchive ar(&file, CArchive::load);
    try {
        notes.Load(ar);
    } catch (CException* e) {
        e->Delete();
        return false;
    }
    return true;
}

TEST(ElemNote, NoteKeysOfOperandTexts) {
    struct Case {
        const char* text;
        int key;
    } cases[] = {{"I0", 1},   {"X0", 2},   {"Z0", 3},   {"Q0", 4},  {"Y0", 5},   {"M0", 6},  {"N0", 7},
                 {"T0", 8},   {"C0", 9},   {"R0", 10},  {"G0", 11}, {"H0", 12},  {"P0", 13}, {"L0", 14},
                 {"AS", 20},  {"MD", 21},  {"PI", 22},  {"MX", 23}, {"AR", 24},  {"S0", 25}, {"DR", 26},
                 {"MU", 27},  {"A0", 24},  {"D0", '0'}, {"DX", 'X'}, {"K5", '5'}};
    for (const Case& c : cases)
        EXPECT_EQ(CElemNote::NoteKeyFromText(c.text[0], c.text[1]), c.key) << c.text;
    for (int key : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 20, 21, 22, 23, 24, 26}) {
        const CString prefix = CElemNote::NoteKeyPrefix(key);
        EXPECT_EQ(CElemNote::NoteKeyFromText(prefix[0], prefix.GetLength() > 1 ? prefix[1] : '0'), key);
    }
    EXPECT_EQ(CElemNote::NoteKeyPrefix(25), "S");
    EXPECT_EQ(CElemNote::NoteKeyPrefix(99), "I");
}

TEST(ElemNote, OperandTextsFindTheirEntry) {
    CElemNote notes;
    notes.AddGroup(kNoteT)->SetNote(9, "tenth");
    EXPECT_EQ(notes.GetNote("T0A"), "tenth");
    EXPECT_EQ(notes.GetNote("T0a"), "tenth");
    EXPECT_EQ(notes.GetNote("T0G"), "");
    EXPECT_EQ(notes.GetNote("T"), "");
    EXPECT_EQ(notes.GetNote("C0A"), "");
    EXPECT_TRUE(notes.SetNote("DR1F", "register"));
    EXPECT_EQ(notes.FindGroup(kNoteDR)->GetNote(0x1E), "register");
    EXPECT_FALSE(notes.SetNote("DR1F", ""));
    EXPECT_EQ(notes.GetNote("DR1F"), "");
}

TEST(ElemNote, EntriesStaySortedAndUnique) {
    CElemNoteGroup g(kNoteM);
    EXPECT_FALSE(g.SetNote(4, "")); // an empty text for an entry that does not exist changes nothing
    EXPECT_TRUE(g.m_entries.empty());
    g.SetNote(5, "five");
    g.SetNote(2, "two");
    g.SetNote(9, "nine");
    g.SetNote(5, "FIVE");
    ASSERT_EQ(g.m_entries.size(), 3u);
    EXPECT_EQ(g.m_entries[0], (NoteEntry{2, "two"}));
    EXPECT_EQ(g.m_entries[1], (NoteEntry{5, "FIVE"}));
    EXPECT_EQ(g.m_entries[2], (NoteEntry{9, "nine"}));
    g.RemoveNote(2);
    EXPECT_EQ(g.m_entries.front().number, 5);
    g.SetNote(1, CString(std::string(2500, 'x').c_str()));
    EXPECT_EQ(g.GetNote(1).GetLength(), kMaxNoteLength);
    // What the file would read back: a text ends at a zero byte; one that is empty there removes the entry.
    g.SetNote(3, CString("a\0b", 3));
    EXPECT_EQ(g.GetNote(3), "a");
    EXPECT_FALSE(g.SetNote(3, CString("\0b", 2)));
    EXPECT_EQ(g.GetNote(3), "");
}

TEST(ElemNote, BlockBytesAsLaidOut) {
    CElemNote notes;
    CElemNoteGroup* t = notes.AddGroup(kNoteT);
    t->SetNote(9, "ab");
    t->SetNote(2, "xyz");
    notes.AddGroup(kNoteAS)->SetNote(0, "s");
    ByteWriter w;
    w.Dw(2);
    w.Dw(2), w.Dw(8);
    w.Dw(2), w.Dw(3), w.Raw("xyz", 3);
    w.Dw(9), w.Dw(2), w.Raw("ab", 2);
    w.Dw(1), w.Dw(20);
    w.Dw(0), w.Dw(1), w.Raw("s", 1);
    EXPECT_EQ(Stored(notes), w.s);
    CElemNote back;
    ASSERT_TRUE(Load(w.s, back));
    EXPECT_EQ(back, notes);
}

TEST(ElemNote, LoadKeepsFileQuirks) {
    ByteWriter w;
    w.Dw(3);
    // A group whose entries come unsorted, one twice, one empty: sorted, the later text kept, the empty dropped.
    w.Dw(4), w.Dw(6);
    w.Dw(7), w.Dw(1), w.Raw("a", 1);
    w.Dw(3), w.Dw(1), w.Raw("b", 1);
    w.Dw(7), w.Dw(1), w.Raw("c", 1);
    w.Dw(1), w.Dw(0);
    // Two groups of one key: both load, FindGroup gives the first.
    w.Dw(1), w.Dw(8), w.Dw(0), w.Dw(1), w.Raw("1", 1);
    w.Dw(1), w.Dw(8), w.Dw(0), w.Dw(3), w.Raw("2\0z", 3); // a text ends at its zero byte
    CElemNote notes;
    notes.AddGroup(kNoteQ)->SetNote(0, "kept"); // Load appends
    ASSERT_TRUE(Load(w.s, notes));
    ASSERT_EQ(notes.GroupCount(), 4);
    const CElemNoteGroup* m = notes.FindGroup(kNoteM);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->m_entries.size(), 2u);
    EXPECT_EQ(m->m_entries[0], (NoteEntry{3, "b"}));
    EXPECT_EQ(m->m_entries[1], (NoteEntry{7, "c"}));
    EXPECT_EQ(notes.GetNote("T01"), "1");
    EXPECT_EQ(notes.m_groups[3].GetNote(0), "2");
    EXPECT_EQ(notes.GetNote("Q01"), "kept");

    CElemNote empty;
    ASSERT_TRUE(Load(std::string(4, '\0'), empty));
    EXPECT_EQ(empty.GroupCount(), 0);
}

// Comment lengths: 2,000 bytes or more are read whole and cut to 1,999; a length beyond the bytes left, a
// negative one, or a count the file cannot hold refuses the block.
TEST(ElemNote, LengthsAndCountsAreBounded) {
    struct Case {
        const char* name;
        int count;
        int length;
        int textBytes;
        bool ok;
        int kept;
    } cases[] = {
        {"1999 bytes", 1, 1999, 1999, true, 1999},  {"2000 bytes", 1, 2000, 2000, true, 1999},
        {"5000 bytes", 1, 5000, 5000, true, 1999},  {"length past the end", 1, 100, 99, false, 0},
        {"negative length", 1, -1, 0, false, 0},    {"huge length", 1, 0x7FFFFFFF, 10, false, 0},
        {"count past the end", 1000, 1, 1, false, 0}, {"negative count", -1, 1, 1, false, 0},
    };
    for (const Case& c : cases) {
        ByteWriter w;
        w.Dw(1);
        w.Dw(c.count), w.Dw(kNoteT);
        w.Dw(4), w.Dw(c.length);
        w.s.append((size_t)c.textBytes, 'q');
        CElemNote notes;
        ASSERT_EQ(Load(w.s, notes), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(notes.FindGroup(kNoteT)->GetNote(4).GetLength(), c.kept) << c.name;
        }
    }
    ByteWriter groups;
    groups.Dw(0x10000000);
    CElemNote notes;
    EXPECT_FALSE(Load(groups.s, notes));
}

} // namespace
