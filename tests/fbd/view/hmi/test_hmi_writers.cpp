// The field row writers of comparators, AT, AQ and bit operands against their cells written out by hand, the
// column limits, and a long random edit of a screen after which the screen still parses item by item.
#include "HmiTestSupport.h"

#include "fbd/program/ModelTypeRec.h"
#include "fbd/view/hmi/HmiEditModel.h"

#include <random>
#include <string>
#include <vector>

namespace fbd::test {
namespace {

class HmiWriters : public ResourceTest {
protected:
    OwnedBlocks blocks;
    CModelTypeRec model;
    CString linkedName = " ";
    int aqModes[40] = {};
    std::unique_ptr<CHmiEditModel> m;

    void SetUp() override {
        ResourceTest::SetUp();
        model.m_nInput = 12, model.m_nX = 4, model.m_nMarker = 15, model.m_nZ = 4, model.m_nAQ = 2, model.m_nAT = 2;
        blocks.Add(10, "H01");
        auto& g2 = blocks.Add<CAnalogCompare>(23, "B001");
        g2.m_nMode = 1, g2.m_nBlockNo = 1, g2.m_fPreValue1 = 2.5f, g2.m_fPreValue2 = 1.25f, g2.m_fRefValue = 0.5f;
        auto& g4 = blocks.Add<CAnalogCompare>(23, "B002");
        g4.m_nMode = 3, g4.m_nBlockNo = 2, g4.m_fRefValue = 3.0f;
        blocks.Add(37, "AT01");
        blocks.Add<CAQ>(38, "AQ02").m_nParam = 1234;
        blocks.Add(2, "I03");
        blocks.Add(32, "Z01");
        auto& c = blocks.Add<CCounter>(21, "B003");
        c.m_nMode = 0, c.m_nCounterNo = 4, c.m_nPreset = 250;
        auto& t = blocks.Add<CTimer>(20, "B004");
        t.m_nTimerNo = 6;
        aqModes[1] = 3;
        HmiProgramAccess a;
        a.pBlocks = &blocks;
        a.pModel = &model;
        a.pAqModes = aqModes;
        a.pinSource = [this](const CItemBase*, int) { return linkedName; };
        m = std::make_unique<CHmiEditModel>(a);
        m->Open(BuildCharPalette(false, 0), "DRAVIK", nullptr);
    }
    int Item(const char* symbol) {
        for (int i = 0; i < (int)m->m_blockIndexes.size(); ++i)
            if (m->BlockOfItem(i)->m_strSymbol == symbol)
                return i;
        return -1;
    }
    std::vector<int> Codes(int from, int n) {
        return std::vector<int>(m->Cur().m_codes + from, m->Cur().m_codes + from + n);
    }
    std::vector<int> Glyphs(int from, int n) {
        return std::vector<int>(m->Cur().m_glyphs + from, m->Cur().m_glyphs + from + n);
    }
};

TEST_F(HmiWriters, ComparatorRowsByMode) {
    // Mode 2: choice 9 is the Ay row (digit 2); mode 4: the Ref row (digit 3).
    m->m_nCursor = 0;
    ASSERT_TRUE(m->InsertBlockRow(Item("B001"), 9));
    EXPECT_EQ(Codes(0, 6), (std::vector<int>{0xF0, 'G', '0', '1', ' ', '2'}));
    EXPECT_EQ(Glyphs(0, 13), (std::vector<int>{279, 318, 295, 296, 308, 295, 296, 293, 297, 300, 333, 279, 368}));
    m->m_nCursor = 16;
    ASSERT_TRUE(m->InsertBlockRow(Item("B002"), 9));
    EXPECT_EQ(Codes(16, 6), (std::vector<int>{0xF0, 'G', '0', '2', ' ', '3'}));
    EXPECT_EQ(Glyphs(21, 6), (std::vector<int>{295, 298, 293, 295, 295, 333}));
    // Mode 4, Ax with nothing linked: the name A01.
    m->m_nCursor = 32;
    ASSERT_TRUE(m->InsertBlockRow(Item("B002"), 8));
    EXPECT_EQ(Glyphs(37, 3), (std::vector<int>{312, 295, 296}));
    EXPECT_EQ(m->Cur().m_glyphs[44], 367);
    // Choice 3: the in-row field of analog input 4.
    m->m_nCursor = 50;
    ASSERT_TRUE(m->InsertBlockRow(Item("B001"), 3));
    EXPECT_EQ(Codes(50, 5), (std::vector<int>{0xF2, 'A', '0', '4', '#'}));
    EXPECT_EQ(Glyphs(50, 5), (std::vector<int>{282, 312, 295, 299, 282}));
    // The item under the cursor gives back the entry that wrote it.
    int item = -1, choice = -1;
    m->m_nCursor = 3;
    ASSERT_TRUE(m->ItemAtCursor(item, choice));
    EXPECT_EQ(item, Item("B001"));
    EXPECT_EQ(choice, 9);
    m->m_nCursor = 33;
    ASSERT_TRUE(m->ItemAtCursor(item, choice));
    EXPECT_EQ(choice, 8);
}

TEST_F(HmiWriters, AnalogValuesAndBitOperands) {
    // AT: refused at column 10, fills columns 9-15 at column 9 (six codes, seven glyphs).
    m->m_nCursor = 10;
    EXPECT_FALSE(m->InsertBlockRow(Item("AT01"), 0));
    m->m_nCursor = 9;
    ASSERT_TRUE(m->InsertBlockRow(Item("AT01"), 0));
    EXPECT_EQ(Codes(9, 7), (std::vector<int>{0xF2, 'W', '0', '1', '#', '#', ' '}));
    EXPECT_EQ(Glyphs(9, 7), (std::vector<int>{282, 312, 331, 295, 296, 282, 282}));
    // A character written into its seventh cell takes the whole field away first.
    m->m_nCursor = 15;
    m->TypeChar('z');
    EXPECT_EQ(Codes(9, 7), (std::vector<int>{' ', ' ', ' ', ' ', ' ', ' ', 'z'}));
    // AQ 2 in current mode: the current unit in columns 11-12; its preset 1234 as 12.34.
    m->m_nCursor = 16;
    ASSERT_TRUE(m->InsertBlockRow(Item("AQ02"), 1));
    EXPECT_EQ(Codes(16, 6), (std::vector<int>{0xF0, 'O', '0', '2', ' ', '1'}));
    EXPECT_EQ(Glyphs(16, 13), (std::vector<int>{279, 312, 328, 295, 297, 308, 296, 297, 293, 298, 299, 356, 312}));
    // A bit operand's in-row field and value row.
    m->m_nCursor = 44;
    ASSERT_TRUE(m->InsertBlockRow(Item("I03"), 0));
    EXPECT_EQ(Codes(44, 4), (std::vector<int>{0xF2, 'I', '0', '3'}));
    EXPECT_EQ(Glyphs(44, 4), (std::vector<int>{282, 320, 295, 298}));
    m->m_nCursor = 45;
    EXPECT_FALSE(m->InsertBlockRow(Item("Z01"), 0)); // column 13: four cells do not fit
    m->m_nCursor = 48;
    ASSERT_TRUE(m->InsertBlockRow(Item("Z01"), 1));
    EXPECT_EQ(Codes(48, 6), (std::vector<int>{0xF1, 'Z', '0', '1', ' ', ' '}));
}

TEST_F(HmiWriters, CounterLimitsAndRowReplacement) {
    m->m_nCursor = 12;
    EXPECT_FALSE(m->InsertBlockRow(Item("B003"), 0)); // six cells from column 12 do not fit
    m->m_nCursor = 10;
    ASSERT_TRUE(m->InsertBlockRow(Item("B003"), 0));
    EXPECT_EQ(Codes(10, 6), (std::vector<int>{0xF2, 'C', '0', '4', '#', '#'}));
    // Another field in the same row blanks the old one; the row's text stays.
    m->Cur().m_codes[0] = 'x';
    m->m_nCursor = 2;
    ASSERT_TRUE(m->InsertBlockRow(Item("B004"), 0));
    EXPECT_EQ(Codes(0, 16), (std::vector<int>{'x', ' ', 0xF2, 'T', '0', '6', '#', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                               ' ', ' '}));
    // A whole-row item replaces the row.
    ASSERT_TRUE(m->InsertBlockRow(Item("B003"), 1));
    EXPECT_EQ(Codes(0, 6), (std::vector<int>{0xF0, 'C', '0', '4', ' ', '1'}));
    EXPECT_EQ(Glyphs(5, 6), (std::vector<int>{295, 295, 295, 297, 300, 295}));
    // An in-row field on a whole-row item's row erases the item first.
    m->m_nCursor = 3;
    ASSERT_TRUE(m->InsertBlockRow(Item("B004"), 0));
    EXPECT_EQ(Codes(0, 9), (std::vector<int>{' ', ' ', ' ', 0xF2, 'T', '0', '6', '#', ' '}));
}

// Whatever the user does, the screen stays readable item by item: no item cut, no double-width character
// in column 15, no field past its row, codes and glyphs agreeing.
TEST_F(HmiWriters, RandomEditsKeepTheScreenWhole) {
    std::mt19937 rng(20261213);
    auto pick = [&](int n) { return (int)(rng() % (unsigned)n); };
    const CharPalette pal = BuildCharPalette(false, 0);
    for (int step = 0; step < 4000; ++step) {
        m->m_nCursor = pick(64);
        const HmiEditScreen before = m->Cur();
        const int cursor = m->m_nCursor;
        std::string op;
        auto dump = [&](const HmiEditScreen& x) {
            std::string t;
            for (int i = 0; i < 64; ++i)
                t += std::to_string(x.m_codes[i]) + "/" + std::to_string(x.m_glyphs[i]) + (i % 16 == 15 ? "\n" : " ");
            return t;
        };
        const int what = pick(6);
        op = "op " + std::to_string(what) + " at " + std::to_string(cursor);
        switch (what) {
            case 0:
            case 1:
                m->m_nPalette = 0;
                m->TypeChar((char)(0x20 + pick(91)));
                break;
            case 2:
                m->m_nPalette = 1 + pick(2);
                m->WriteEntry(pick(60), true);
                m->m_nPalette = 0;
                break;
            case 3:
            case 4: {
                const int item = pick((int)m->m_blockIndexes.size());
                const int n = (int)m->FieldChoices(item).size();
                if (n > 0)
                    m->InsertBlockRow(item, pick(n));
                break;
            }
            default:
                m->SetSpecialScreen(pick(4) == 0);
                break;
        }
        const HmiEditScreen& s = m->Cur();
        for (int r = 0; r < 4; ++r) {
            const int row = 16 * r;
            if (s.m_codes[row] == 0xF0 || s.m_codes[row] == 0xF1)
                continue;
            int k = r == 0 && s.m_codes[0] == 0xF3 ? 1 : 0;
            while (k < 16) {
                const int c = row + k;
                const BYTE code = s.m_codes[c];
                if (code == 0xF2) {
                    const int w = m->FieldWidthAt(c);
                    ASSERT_GT(w, 0) << "step " << step << " cell " << c;
                    ASSERT_LE(k + (w == 7 ? 6 : w), 16) << "step " << step << " cell " << c;
                    ASSERT_EQ(s.m_glyphs[c], 282) << "step " << step << " cell " << c;
                    k += w;
                } else if (code == 0xFE || code == 0xFF) {
                    ASSERT_LT(k, 15) << "step " << step << " cell " << c;
                    ASSERT_EQ(s.m_glyphs[c], code == 0xFE ? 1210 : 1216) << "step " << step;
                    k += 2;
                } else {
                    const int e = pal.Find(code);
                    ASSERT_GE(e, 0) << "step " << step << " cell " << c << " code " << (int)code;
                    ASSERT_EQ(s.m_glyphs[c], pal.glyphs[e]) << "step " << step << " cell " << c << " " << op << "\n"
                                                              << dump(before) << "\n" << dump(s);
                    ++k;
                }
            }
        }
    }
}

} // namespace
} // namespace fbd::test
