// The HMI screen record and the editor's model: the character palette and table codes, the editing rules
// that keep items whole, the field row writers and the write-back, each compared with cells written out by
// hand from the record's layout.
#include "HmiTestSupport.h"

#include "fbd/program/ModelTypeRec.h"
#include "fbd/view/hmi/HmiEditModel.h"
#include "fbd/view/hmi/HmiScreen.h"
#include "fbd/view/simulator/SimEngine.h"

#include <cstring>
#include <string>
#include <vector>

namespace fbd::test {
namespace {

TEST(HmiPalette, EntriesAtEveryRangeBound) {
    const CharPalette p = BuildCharPalette(false, 0);
    const struct {
        int e, code, glyph;
    } rows[] = {{0, 0x20, 279},   {90, 0x7A, 369},  {91, 0x7B, 507},  {95, 0x7F, 511},  {96, 0x80, 375},
                {127, 0x9F, 406}, {128, 0xA0, 413}, {184, 0xD8, 469}, {185, 0xD9, 487}, {196, 0xE4, 498},
                {197, 0xE8, 499}, {203, 0xEE, 505}, {204, 0x10, 263}, {205, 0x11, 264}, {206, 0xF8, 800},
                {210, 0xFC, 804}, {211, 0xF4, 471}, {212, 0xF5, 470}, {213, 0xFD, 473}, {214, 0xF6, 475}};
    for (const auto& r : rows) {
        EXPECT_EQ(p.codes[r.e], r.code) << r.e;
        EXPECT_EQ(p.glyphs[r.e], r.glyph) << r.e;
    }
    for (int marker : {0xF0, 0xF1, 0xF2, 0xF3, 0xFE, 0xFF, 0xE5, 0xF7, 0x0F})
        EXPECT_EQ(p.Find((BYTE)marker), -1) << marker;
}

TEST(HmiPalette, NewerFirmwareAndCharset) {
    const CharPalette p = BuildCharPalette(true, 0);
    EXPECT_EQ(p.glyphs[128], 413);
    EXPECT_EQ(p.glyphs[129], 1413);
    EXPECT_EQ(p.glyphs[146], 1430);
    EXPECT_EQ(p.glyphs[147], 1431);
    EXPECT_EQ(p.glyphs[184], 1468);
    EXPECT_EQ(p.glyphs[185], 487);
    const CharPalette q = BuildCharPalette(true, 1);
    EXPECT_EQ(q.glyphs[146], 1430);
    EXPECT_EQ(q.glyphs[147], 1469);
    EXPECT_EQ(q.glyphs[184], 1506);
    EXPECT_TRUE(UsesNewFirmwareGlyphs(true, 3.1f, ""));
    EXPECT_FALSE(UsesNewFirmwareGlyphs(true, 3.099f, "Zeph FBD Version:3.9"));
    EXPECT_TRUE(UsesNewFirmwareGlyphs(false, 0, "Zeph FBD Version:3.5"));
    EXPECT_FALSE(UsesNewFirmwareGlyphs(false, 9, "Zeph FBD Version:3.4"));
    EXPECT_FALSE(UsesNewFirmwareGlyphs(false, 9, "no version"));
}

// Entries 62-65 carry 0x57-0x5A only under the brand word "Pellam" as written: "PELLAM" is another word.
TEST(HmiPalette, TableCodesByBrand) {
    BYTE plain[kTableEntries], pellam[kTableEntries], capitals[kTableEntries];
    BuildTableCodes(plain, "DRAVIK");
    BuildTableCodes(pellam, "Pellam");
    BuildTableCodes(capitals, "PELLAM");
    EXPECT_EQ(capitals[62], 0x40);
    EXPECT_EQ(capitals[65], 0x43);
    EXPECT_EQ(plain[0], 0);
    EXPECT_EQ(plain[1], 1);
    EXPECT_EQ(plain[2], 4);
    EXPECT_EQ(plain[62], 0x40);
    EXPECT_EQ(plain[65], 0x43);
    EXPECT_EQ(pellam[62], 0x57);
    EXPECT_EQ(pellam[65], 0x5A);
    EXPECT_EQ(pellam[66], 68);
    EXPECT_EQ(TablePattern(62), 64);
}

TEST(HmiDigits, FormatValueDigitsAndNames) {
    int d[8];
    EXPECT_EQ(CHmiEditModel::FormatValueDigits(39, 0, d, -12.34f), 6);
    EXPECT_EQ(std::vector<int>(d, d + 6), (std::vector<int>{292, 295, 295, 295, 296, 297}));
    EXPECT_EQ(CHmiEditModel::FormatValueDigits(21, 1, d, 12.345f), 4);
    EXPECT_EQ(std::vector<int>(d, d + 4), (std::vector<int>{296, 297, 298, 299}));
    EXPECT_EQ(CHmiEditModel::FormatValueDigits(21, 7, d, 1234.0f), 6);
    EXPECT_EQ(std::vector<int>(d, d + 6), (std::vector<int>{295, 295, 296, 297, 298, 299}));
    EXPECT_EQ(CHmiEditModel::FormatValueDigits(20, 0, d, 12.0f), 4);
    EXPECT_EQ(std::vector<int>(d, d + 4), (std::vector<int>{295, 295, 295, 295}));
    int t[3];
    CHmiEditModel::ParseThreeDigits("B012", t);
    EXPECT_EQ(std::vector<int>(t, t + 3), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(HmiHexValue('G'), 1);
    EXPECT_EQ(HmiHexValue('B'), 11);
    EXPECT_STREQ(HmiBlockName(10), "H0A");
}

// A small program: H01 (and H14), a timer B001 (number 1), a second timer, a counter, a data register and a
// marker, with a model that lists them.
class HmiModelTest : public ResourceTest {
protected:
    PanelProgram program;
    ProgramBlockList& blocks = program.blocks;
    CModelTypeRec model;
    CString linkedName = " ";
    std::unique_ptr<CHmiEditModel> m;
    CTimer* timer = nullptr;

    void SetUp() override {
        ResourceTest::SetUp();
        model.m_nInput = 12, model.m_nMarker = 15, model.m_nNMarker = 15, model.m_nZ = 4, model.m_nAQ = 2,
        model.m_nAT = 2;
        AddBlock(blocks, 10, "H01");
        timer = &AddBlock<CTimer>(blocks, 20, "B001");
        timer->m_nTimerNo = 1, timer->m_nTimeBase1 = 1, timer->m_fPreset1 = 12.5f;
        auto& t2 = AddBlock<CTimer>(blocks, 20, "B002");
        t2.m_nMode = 6, t2.m_nTimerNo = 2, t2.m_nTimerNo2 = 3, t2.m_nTimeBase2 = 2, t2.m_fPreset2 = 7;
        auto& c = AddBlock<CCounter>(blocks, 21, "B003");
        c.m_nMode = 7, c.m_nCounterNo = 5;
        auto& r = AddBlock<CDR>(blocks, 39, "B004");
        r.m_nDrNo = 0x12, r.m_nPreset = -123;
        AddBlock(blocks, 8, "M0A");
        AddBlock(blocks, 10, "H14");
        HmiProgramAccess a;
        a.pBlocks = &blocks;
        a.pModel = &model;
        a.pinSource = [this](const CItemBase*, int) { return linkedName; };
        a.drawScreen = program.Drawing();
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
    void Type(const char* text) {
        for (const char* c = text; *c; ++c)
            m->TypeChar(*c);
    }
    // Clock switch B005 (interval month, number 1) and comparator B006 (mode 0, number 1), the editor opened
    // again to list them.
    void AddClockAndComparator() {
        auto& r = AddBlock<CRTC>(blocks, 22, "B005");
        r.m_nMode = 2, r.m_nRtcNo = 1;
        auto& g = AddBlock<CAnalogCompare>(blocks, 23, "B006");
        g.m_nMode = 0, g.m_nBlockNo = 1;
        m->Open(BuildCharPalette(false, 0), "DRAVIK", nullptr);
    }
};

TEST_F(HmiModelTest, BlockListOrderTextsAndChoices) {
    std::vector<CString> names;
    for (int i = 0; i < (int)m->m_blockIndexes.size(); ++i)
        names.push_back(m->BlockOfItem(i)->m_strSymbol);
    EXPECT_EQ(names, (std::vector<CString>{"M0A", "B001", "B002", "B003", "B004"}));
    EXPECT_STREQ(m->BlockItemText(Item("B001")), "B001 On delay timer mode 1 ");
    EXPECT_EQ(m->BlockItemImage(Item("B003")), 3);
    EXPECT_EQ(m->m_hmiBlocks.size(), 2u);
    EXPECT_TRUE(m->CanBeSpecial(0));
    EXPECT_FALSE(m->CanBeSpecial(1));
    const std::vector<CString> timer7 = m->FieldChoices(Item("B002"));
    EXPECT_EQ(timer7, (std::vector<CString>{"Current On Time", "Current Off Time", "Flash On Time(unit)",
                                            "Flash Off Time(unit)", "Current On Time(unit)",
                                            "Current Off Time(unit)"}));
    EXPECT_EQ(m->FieldChoices(Item("M0A")), (std::vector<CString>{"M", "M(unit)"}));
    // A timer in the special mode shows its mode's caption but offers nothing.
    timer->m_nMode = 7;
    EXPECT_STREQ(m->BlockItemText(Item("B001")), "B001 Special mode, preset not editable");
    EXPECT_TRUE(m->FieldChoices(Item("B001")).empty());
    EXPECT_FALSE(m->InsertBlockRow(Item("B001"), 0));
    timer->m_nMode = 0;
    EXPECT_EQ(m->FieldChoices(Item("B003")).size(), 5u);
}

TEST_F(HmiModelTest, TypingKeepsItemsWhole) {
    // A timer field at cells 3-7 of row 0: typing 'a' at 5 erases all five, then writes 'a'.
    m->m_nCursor = 3;
    ASSERT_TRUE(m->InsertBlockRow(Item("B001"), 0));
    EXPECT_EQ(Codes(3, 5), (std::vector<int>{0xF2, 'T', '0', '1', '#'}));
    EXPECT_EQ(Glyphs(3, 5), (std::vector<int>{282, 331, 295, 296, 282}));
    m->m_nCursor = 5;
    m->TypeChar('a');
    EXPECT_EQ(Codes(3, 5), (std::vector<int>{' ', ' ', 'a', ' ', ' '}));
    EXPECT_EQ(Glyphs(3, 5), (std::vector<int>{279, 279, 0x61 + 247, 279, 279}));
    EXPECT_EQ(m->m_nCursor, 6);
    // A whole-row item goes as a whole.
    m->m_nCursor = 16;
    ASSERT_TRUE(m->InsertBlockRow(Item("B001"), 2));
    m->m_nCursor = 25;
    m->TypeChar('Z');
    EXPECT_EQ(Codes(16, 16), (std::vector<int>{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 'Z', ' ', ' ', ' ',
                                                ' ', ' ', ' '}));
    // Cell 63 wraps to 0.
    m->m_nCursor = 63;
    m->TypeChar('1');
    EXPECT_EQ(m->Cur().m_codes[63], '1');
    EXPECT_EQ(m->m_nCursor, 0);
}

TEST_F(HmiModelTest, DoubleWidthCharacters) {
    m->m_nPalette = 2;
    m->m_nCursor = 15;
    m->WriteEntry(4, true); // refused at column 15, the cursor still moves on
    EXPECT_EQ(m->Cur().m_codes[15], ' ');
    EXPECT_EQ(m->m_nCursor, 16);
    m->m_nCursor = 4;
    m->WriteEntry(4, true);
    EXPECT_EQ(Codes(4, 2), (std::vector<int>{0xFE, 9}));
    EXPECT_EQ(Glyphs(4, 2), (std::vector<int>{1210, 4}));
    EXPECT_EQ(m->m_nCursor, 6);
    // Typing into its second cell erases both.
    m->m_nPalette = 0;
    m->m_nCursor = 5;
    m->TypeChar('k');
    EXPECT_EQ(Codes(4, 2), (std::vector<int>{' ', 'k'}));
    // A table character just before another one erases the latter.
    m->m_nPalette = 1;
    m->m_nCursor = 8;
    m->WriteEntry(62, true);
    m->m_nCursor = 7;
    m->WriteEntry(3, true);
    EXPECT_EQ(Codes(7, 3), (std::vector<int>{0xFF, 5, ' '}));
    EXPECT_EQ(Glyphs(7, 3), (std::vector<int>{1216, 5, 279}));
}

TEST_F(HmiModelTest, SpecialScreenRowZeroTakesDigitsOnly) {
    m->SetSpecialScreen(true);
    EXPECT_EQ(m->Cur().m_codes[0], 0xF3);
    m->m_nCursor = 0;
    m->TypeChar('7');
    EXPECT_EQ(m->Cur().m_codes[1], '7');
    EXPECT_EQ(m->m_nCursor, 2);
    m->TypeChar('X');
    EXPECT_EQ(m->Cur().m_codes[2], ' ');
    EXPECT_EQ(m->m_nCursor, 3);
    // No field in row 0 of a special screen.
    m->m_nCursor = 4;
    EXPECT_FALSE(m->InsertBlockRow(Item("B001"), 0));
    // OK refuses a code above 0x7A in rows 1-3, not in row 0.
    EXPECT_EQ(m->FirstInvalidSpecialScreen(), -1);
    m->Cur().m_codes[3] = 0xA5;
    EXPECT_EQ(m->FirstInvalidSpecialScreen(), -1);
    m->Cur().m_codes[20] = 0x7B;
    EXPECT_EQ(m->FirstInvalidSpecialScreen(), 0);
    m->Cur().m_codes[20] = 0xF2;
    EXPECT_EQ(m->FirstInvalidSpecialScreen(), -1);
    m->SetSpecialText("123");
    EXPECT_EQ(Codes(0, 6), (std::vector<int>{0xF3, '1', '2', '3', ' ', ' '}));
    m->SetSpecialScreen(false);
    EXPECT_EQ(m->Cur().m_codes[0], ' ');
    EXPECT_EQ(m->Cur().m_codes[1], '1');
}

TEST_F(HmiModelTest, TimerRowsByHand) {
    m->m_nCursor = 20; // row 1
    ASSERT_TRUE(m->InsertBlockRow(Item("B001"), 1));
    EXPECT_EQ(Codes(16, 16), (std::vector<int>{0xF0, 'T', '0', '1', ' ', '1', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                                ' ', ' ', ' '}));
    // Unit 0.1 s, 12.5 s: 0 1 2 . 5, then "Sec".
    EXPECT_EQ(Glyphs(16, 16), (std::vector<int>{279, 331, 295, 296, 308, 295, 296, 297, 293, 300, 330, 348, 346,
                                                 279, 279, 279}));
    // Linked: the source's name from column 5.
    linkedName = "B002";
    ASSERT_TRUE(m->InsertBlockRow(Item("B001"), 1));
    EXPECT_EQ(Glyphs(21, 8), (std::vector<int>{313, 295, 295, 297, 279, 330, 348, 346}));
    // Mode 7 (two timers): the second timer's number, base and preset; linked: three characters at 6-8.
    linkedName = " ";
    m->m_nCursor = 32;
    ASSERT_TRUE(m->InsertBlockRow(Item("B002"), 3));
    EXPECT_EQ(Codes(32, 6), (std::vector<int>{0xF0, 'T', '0', '3', ' ', '1'}));
    EXPECT_EQ(Glyphs(36, 9), (std::vector<int>{308, 295, 295, 295, 302, 279, 330, 348, 346}));
    linkedName = "B017";
    ASSERT_TRUE(m->InsertBlockRow(Item("B002"), 2));
    EXPECT_EQ(Glyphs(37, 4), (std::vector<int>{279, 313, 295, 296}));
    // The current value row of a 1 s timer leaves column 9 blank and the next row alone.
    m->m_nCursor = 48;
    ASSERT_TRUE(m->InsertBlockRow(Item("B002"), 5));
    EXPECT_EQ(Glyphs(53, 8), (std::vector<int>{282, 282, 282, 282, 279, 330, 348, 346}));
}

TEST_F(HmiModelTest, CounterDataRegisterAndMarkerFields) {
    // A counter in mode 8: a four-cell field fits at column 12.
    m->m_nCursor = 12;
    ASSERT_TRUE(m->InsertBlockRow(Item("B003"), 0));
    EXPECT_EQ(Codes(12, 4), (std::vector<int>{0xF2, 'C', '0', '5'}));
    // A data register setting row: -123 as 292 0 0 1 2 3 in columns 6-11.
    m->m_nCursor = 16;
    ASSERT_TRUE(m->InsertBlockRow(Item("B004"), 1));
    EXPECT_EQ(Codes(16, 6), (std::vector<int>{0xF0, 'D', '1', '2', ' ', '1'}));
    EXPECT_EQ(Glyphs(16, 12), (std::vector<int>{279, 315, 329, 296, 297, 308, 292, 295, 295, 296, 297, 298}));
    // A data register field at column 11 would not fit: nothing changes.
    m->m_nCursor = 43;
    EXPECT_FALSE(m->InsertBlockRow(Item("B004"), 0));
    // A marker's value row.
    m->m_nCursor = 48;
    ASSERT_TRUE(m->InsertBlockRow(Item("M0A"), 1));
    EXPECT_EQ(Codes(48, 6), (std::vector<int>{0xF1, 'M', '0', 'A', ' ', ' '}));
    EXPECT_EQ(Glyphs(48, 8), (std::vector<int>{279, 324, 295, 312, 308, 282, 282, 282}));
}

TEST_F(HmiModelTest, TheItemUnderTheCursorSelectsItsListEntries) {
    m->m_nCursor = 16;
    m->InsertBlockRow(Item("B003"), 3); // counter mode 8, lower limit: parameter digit 3
    int item = -1, choice = -1;
    m->m_nCursor = 20;
    ASSERT_TRUE(m->ItemAtCursor(item, choice));
    EXPECT_EQ(item, Item("B003"));
    EXPECT_EQ(choice, 3); // the entry that wrote it, "Min value(unit)"
    m->m_nCursor = 32;
    m->InsertBlockRow(Item("B001"), 1);
    ASSERT_TRUE(m->ItemAtCursor(item, choice));
    EXPECT_EQ(choice, 1);
    m->m_nCursor = 2;
    m->InsertBlockRow(Item("B002"), 1); // the second timer's field
    m->m_nCursor = 4;
    ASSERT_TRUE(m->ItemAtCursor(item, choice));
    EXPECT_EQ(item, Item("B002"));
    EXPECT_EQ(choice, 1);
}

TEST_F(HmiModelTest, ClockItemSpansThreeRowsAndIsErasedWhole) {
    auto& r = AddBlock<CRTC>(blocks, 22, "B005");
    r.m_nRtcNo = 2, r.m_nOnWeekday = 1, r.m_nOffWeekday = 5, r.m_nOnHour = 8, r.m_nOnMinute = 5, r.m_nOffHour = 17,
    r.m_nOffMinute = 30;
    m->Open(BuildCharPalette(false, 0), "DRAVIK", nullptr);
    m->m_nCursor = 40; // row 2: does not fit
    EXPECT_FALSE(m->InsertBlockRow(Item("B005"), 0));
    m->m_nCursor = 16;
    ASSERT_TRUE(m->InsertBlockRow(Item("B005"), 0));
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(Codes(16 + 16 * k, 6), (std::vector<int>{0xF0, 'R', '0', '2', ' ', '1' + k})) << k;
    EXPECT_EQ(Glyphs(16, 10), (std::vector<int>{279, 329, 295, 297, 308, 324, 326, 292, 317, 329}));
    EXPECT_EQ(Glyphs(32, 12), (std::vector<int>{279, 279, 279, 279, 279, 295, 303, 305, 295, 300, 326, 325}));
    m->m_nCursor = 35;
    m->TypeChar('q');
    for (int row = 1; row <= 3; ++row)
        EXPECT_NE(m->Cur().m_codes[row * 16], 0xF0) << row;
    EXPECT_EQ(m->Cur().m_codes[35], 'q');
}

// A clock switch's three-row settings item written on rows 1-3 at 08:05 on, 17:30 off; the block then switches
// on at 09:40. Opened again the second row reads 0 9 : 4 0 (glyphs 295 304 305 299 295 in columns 5-9), the
// first and third rows as before, and every code as written.
TEST_F(HmiModelTest, ReopenedClockItemShowsTheSwitchTimesTheBlockHolds) {
    auto& r = AddBlock<CRTC>(blocks, 22, "B005");
    r.m_nRtcNo = 2, r.m_nOnWeekday = 1, r.m_nOffWeekday = 5, r.m_nOnHour = 8, r.m_nOnMinute = 5, r.m_nOffHour = 17,
    r.m_nOffMinute = 30;
    m->Open(BuildCharPalette(false, 0), "DRAVIK", nullptr);
    m->m_nCursor = 16;
    ASSERT_TRUE(m->InsertBlockRow(Item("B005"), 0));
    m->WriteBack(nullptr);
    const CHMI& h = static_cast<const CHMI&>(*blocks.m_blocks[0]);
    char codes[64];
    std::memcpy(codes, h.m_screen, 64);
    r.m_nOnHour = 9, r.m_nOnMinute = 40;
    m->Open(BuildCharPalette(false, 0), "DRAVIK", nullptr);
    EXPECT_EQ(Glyphs(16, 10), (std::vector<int>{279, 329, 295, 297, 308, 324, 326, 292, 317, 329}));
    EXPECT_EQ(Glyphs(32, 12), (std::vector<int>{279, 279, 279, 279, 279, 295, 304, 305, 299, 295, 326, 325}));
    EXPECT_EQ(Glyphs(48, 13),
              (std::vector<int>{279, 279, 279, 279, 279, 296, 302, 305, 298, 295, 326, 317, 317}));
    EXPECT_EQ(std::memcmp(m->Cur().m_codes, codes, 64), 0);
    EXPECT_EQ(m->m_bModified, 0);
}

// Register B004 (DR 12) written as a setting row with -123 (292 0 0 1 2 3 in columns 6-11); its preset then
// becomes 456: opened again the row reads a blank sign and 0 0 4 5 6 (279 295 295 299 300 301).
TEST_F(HmiModelTest, ReopenedRegisterRowShowsItsPresentPreset) {
    m->m_nCursor = 0;
    ASSERT_TRUE(m->InsertBlockRow(Item("B004"), 1));
    EXPECT_EQ(Glyphs(6, 6), (std::vector<int>{292, 295, 295, 296, 297, 298}));
    m->WriteBack(nullptr);
    static_cast<CDR&>(*blocks.m_blocks[4]).m_nPreset = 456;
    m->Open(BuildCharPalette(false, 0), "DRAVIK", nullptr);
    EXPECT_EQ(Glyphs(6, 6), (std::vector<int>{279, 295, 295, 299, 300, 301}));
    EXPECT_EQ(Codes(0, 6), (std::vector<int>{0xF0, 'D', '1', '2', ' ', '1'}));
}

// Each screen opens as the front panel draws it without live values, never from the picture the block keeps.
// Clock switch B005 (interval month, number 1) gets its "Current value" row on row 0 and comparator B006
// (number 1) its "A1(unit)" row on row 1; opened again, row 0 reads R01:##.##.## (the clock's year, month and
// day) and row 1 A01:##.##V (the input's volts and their unit in column 10). The same rows come back from a
// copy of the block (as Undo and Paste make it, its picture blank) and from a block whose picture is stale.
TEST_F(HmiModelTest, ScreensOpenAsThePanelDrawsThem) {
    AddClockAndComparator();
    m->m_nCursor = 0;
    ASSERT_TRUE(m->InsertBlockRow(Item("B005"), 1));
    m->m_nCursor = 16;
    ASSERT_TRUE(m->InsertBlockRow(Item("B006"), 11));
    m->WriteBack(nullptr);
    const std::vector<int> clockRow{279, 329, 295, 296, 308, 282, 282, 293,
                                    282, 282, 293, 282, 282, 279, 279, 279};
    const std::vector<int> analogRow{279, 312, 295, 296, 308, 282, 282, 293,
                                     282, 282, 333, 279, 279, 279, 279, 279};
    auto expectRows = [&](const char* when) {
        EXPECT_EQ(Glyphs(0, 16), clockRow) << when;
        EXPECT_EQ(Glyphs(16, 16), analogRow) << when;
        EXPECT_EQ(Codes(0, 6), (std::vector<int>{0xF1, 'R', '0', '1', ' ', '1'})) << when;
        EXPECT_EQ(Codes(16, 4), (std::vector<int>{0xF1, 'A', '0', '1'})) << when;
    };
    m->Open(BuildCharPalette(false, 0), "DRAVIK", nullptr);
    expectRows("reopened");

    CItemBase* copy = blocks.m_blocks[0]->Clone();
    ASSERT_EQ(static_cast<const CHMI&>(*copy).m_nCellGlyph[17], 279);
    delete blocks.m_blocks[0];
    blocks.m_blocks[0] = copy;
    m->Open(BuildCharPalette(false, 0), "DRAVIK", nullptr);
    expectRows("copied");

    auto& h = static_cast<CHMI&>(*blocks.m_blocks[0]);
    std::fill(std::begin(h.m_nCellGlyph), std::end(h.m_nCellGlyph), 400);
    m->Open(BuildCharPalette(false, 0), "DRAVIK", nullptr);
    expectRows("stale picture");
}

// The editor opened while the simulation runs takes each screen from the panel's picture without live values,
// as offline: timer B001's "Current value(unit)" row (row 0, tenths: ###.#Sec), clock switch B005's
// "Current value" row (row 1, interval month: ##.##.##), comparator B006's "A1(unit)" row (row 2: ##.##V)
// and marker M0A's field in row 3 (#M0A) keep their placeholders, while the panel's own HMI screen shows the
// run's values (the timer at 000.0, the PC's date, the input at 00.00, the marker's OFF). OK stores those
// placeholders, so the project keeps no run-time value; a copy of the screen (as Undo and Paste make it)
// opens the same.
TEST_F(HmiModelTest, EditorOpenedDuringTheSimulationShowsNoLiveValues) {
    AddClockAndComparator();
    auto choice = [&](const char* symbol, const char* text) {
        const std::vector<CString> choices = m->FieldChoices(Item(symbol));
        for (int i = 0; i < (int)choices.size(); ++i)
            if (choices[(size_t)i] == text)
                return i;
        ADD_FAILURE() << symbol << " offers no " << text;
        return 0;
    };
    const struct {
        int cell;
        const char* symbol;
        const char* field;
    } rows[] = {{0, "B001", "Current value(unit)"},
                {16, "B005", "Current value"},
                {32, "B006", "A1(unit)"},
                {48, "M0A", "M"}};
    for (const auto& row : rows) {
        m->m_nCursor = row.cell;
        ASSERT_TRUE(m->InsertBlockRow(Item(row.symbol), choice(row.symbol, row.field))) << row.symbol;
    }
    m->WriteBack(nullptr);
    const std::vector<int> want{
        279, 331, 295, 296, 308, 282, 282, 282, 293, 282, 330, 348, 346, 279, 279, 279,  // T01:###.#Sec
        279, 329, 295, 296, 308, 282, 282, 293, 282, 282, 293, 282, 282, 279, 279, 279,  // R01:##.##.##
        279, 312, 295, 296, 308, 282, 282, 293, 282, 282, 333, 279, 279, 279, 279, 279,  // A01:##.##V
        282, 324, 295, 312, 279, 279, 279, 279, 279, 279, 279, 279, 279, 279, 279, 279}; // #M0A

    CSimEngine sim(program.prog);
    program.modes.bSimulation = true;
    sim.Start();
    ASSERT_EQ(program.prog.m_bPanelLive, 1);
    program.panel.ShowHmiScreen(1);
    ASSERT_EQ(std::vector<int>(program.panel.m_lcd.Data() + 5, program.panel.m_lcd.Data() + 10),
              (std::vector<int>{295, 295, 295, 293, 295}))
        << "the panel's own screen shows the run's 000.0";

    m->Open(BuildCharPalette(false, 0), "DRAVIK", nullptr);
    EXPECT_EQ(Glyphs(0, 64), want) << "opened while running";
    m->WriteBack(nullptr);
    const CHMI& h = static_cast<const CHMI&>(*blocks.m_blocks[0]);
    EXPECT_EQ(std::vector<int>(h.m_nCellGlyph, h.m_nCellGlyph + 64), want) << "the glyphs OK stores";

    CItemBase* copy = blocks.m_blocks[0]->Clone();
    delete blocks.m_blocks[0];
    blocks.m_blocks[0] = copy;
    m->Open(BuildCharPalette(false, 0), "DRAVIK", nullptr);
    EXPECT_EQ(Glyphs(0, 64), want) << "a copy, opened while running";
    sim.Stop();
    program.modes.bSimulation = false;
}

// A screen that holds codes only (as a program read from the relay brings it, every glyph blank), drawn as
// the panel draws it: the field of a 1 kHz compare counter (mode 8) is four cells wide, so the two characters
// behind it show as themselves; the field of a counter in another mode takes six cells, and so does that of a
// counter the diagram does not hold, left blank.
TEST_F(HmiModelTest, CodesOnlyScreenShowsACompareCounterFieldFourCellsWide) {
    auto& c = AddBlock<CCounter>(blocks, 21, "B007");
    c.m_nMode = 0, c.m_nCounterNo = 6;
    auto& h = static_cast<CHMI&>(*blocks.m_blocks[0]);
    const char row1[] = {(char)0xF2, 'C', '0', '5', 'a', 'b', ' ', (char)0xF2, 'C', '0', '6', 'x', 'y', 'z'};
    for (int i = 0; i < (int)sizeof row1; ++i)
        h.m_screen[16 + i] = row1[i];
    const char row2[] = {(char)0xF2, 'C', '0', '9', 'p', 'q', 'r'};
    for (int i = 0; i < (int)sizeof row2; ++i)
        h.m_screen[32 + i] = row2[i];
    m->Open(BuildCharPalette(false, 0), "DRAVIK", nullptr);
    EXPECT_EQ(Glyphs(16, 14), (std::vector<int>{282, 314, 295, 300, 344, 345, 279, 282, 314, 295, 301, 282, 282,
                                                 369}));
    EXPECT_EQ(Glyphs(32, 7), (std::vector<int>{279, 279, 279, 279, 279, 279, 361}));
}

// The scripted run of the editor's model: text, a timer's current value, a user glyph, OK; the block holds the
// cells assembled by hand.
TEST_F(HmiModelTest, ScriptedRunStoresTheScreen) {
    BYTE glyphs[kUserChars * 32] = {};
    glyphs[3 * 32] = 0x80;
    m->Open(BuildCharPalette(false, 0), "DRAVIK", glyphs);
    Type("HI");
    ASSERT_TRUE(m->InsertBlockRow(Item("B001"), 0));
    m->m_nCursor = 7;
    m->m_nPalette = 2;
    m->WriteEntry(3, true);
    EXPECT_EQ(m->m_nCursor, 9);
    ASSERT_EQ(m->FirstInvalidSpecialScreen(), -1);
    BYTE back[kUserChars * 32] = {};
    m->WriteBack(back);
    const CHMI& h = static_cast<const CHMI&>(*blocks.m_blocks[0]);
    BYTE want[64];
    std::memset(want, ' ', 64);
    const BYTE row0[9] = {'H', 'I', 0xF2, 'T', '0', '1', '#', 0xFE, 0x08};
    std::memcpy(want, row0, 9);
    EXPECT_EQ(std::memcmp(h.m_screen, want, 64), 0);
    const int wantGlyphs[9] = {0x48 + 247, 0x49 + 247, 282, 331, 295, 296, 282, 1210, 3};
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(h.m_nCellGlyph[i], i < 9 ? wantGlyphs[i] : 279) << i;
    EXPECT_EQ(back[3 * 32], 0x80);
    // Opened again, the editor shows the same picture, as the panel draws the codes.
    m->Open(BuildCharPalette(false, 0), "DRAVIK", back);
    EXPECT_EQ(Glyphs(0, 9), std::vector<int>(wantGlyphs, wantGlyphs + 9));
}

} // namespace
} // namespace fbd::test
