// The print preparation of the ladder program: the range's last line, the vertical-link marks with and
// without comment rows, the parameter listing by kind (lines assembled by hand from the table bytes) and the
// page counts.
#include "lad/program/LadderEdits.h"
#include "lad/program/PrintListing.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace lad;

namespace {

// The texts as "[id]", so a line shows which text stands where.
CString IdText(UINT id) {
    CString s;
    s.Format("[%u]", id);
    return s;
}

void PutCell(CLadProgram& p, int line, int cell, const char* four) {
    std::memcpy(p.m_cells + p.CellOffset(line, cell), four, 4);
}

// Entry n of a table (its byte k is table byte 1 + size (n - 1) + k).
BYTE* ListingEntry(CLadProgram& p, LadTable t, int size, int n) {
    return p.TableBytes(t).data() + 1 + size * (n - 1);
}

TEST(PrintRange, LastLineWithAndWithoutCommentRows) {
    CLadProgram p;
    EXPECT_EQ(PrintRangeLast(p, false), 0);
    PutCell(p, 9, 0, "I01-");
    EXPECT_EQ(PrintRangeLast(p, false), 10);
    const CString texts[4] = {"after", "", "", ""};
    InsertCommentRow(p, 20, texts, nullptr);
    // The walk goes on past the comment row to the last ladder line in use: without comment rows printed the
    // range ends there, with them at the comment row below it.
    EXPECT_EQ(PrintRangeLast(p, false), 10);
    EXPECT_EQ(PrintRangeLast(p, true), 21);
}

TEST(PrintRange, TheFirstCommentRowMetFromTheEndAndTheLastLadderLineInUse) {
    const CString texts[4] = {"note", "", "", ""};
    struct Case {
        const char* what;
        std::vector<int> commentRows; // inserted in this order
        int withoutComments, withComments;
    };
    // The ladder line in use is line 9; a comment row inserted above it moves it one row down.
    const Case cases[] = {
        {"two comment rows at the end", {20, 21}, 10, 22},
        {"a comment row above the line in use", {3}, 11, 11},
        {"comment rows above and below", {3, 30}, 11, 31},
    };
    for (const Case& c : cases) {
        CLadProgram p;
        PutCell(p, 9, 0, "I01-");
        for (int row : c.commentRows)
            InsertCommentRow(p, row, texts, nullptr);
        EXPECT_EQ(PrintRangeLast(p, false), c.withoutComments) << c.what;
        EXPECT_EQ(PrintRangeLast(p, true), c.withComments) << c.what;
    }
}

TEST(PrintPages, Counts) {
    CLadProgram p;
    struct Case {
        int first, last;
        bool title, params, hmi, basic;
        int listing;
        int ladder, listingPages, extra;
    } cases[] = {
        {1, 17, false, false, false, false, 0, 2, 0, 0},  {1, 16, false, false, false, false, 0, 1, 0, 0},
        {1, 13, true, false, false, false, 0, 2, 0, 0},   {0, 0, false, false, false, false, 0, 0, 0, 0},
        {0, 17, false, false, false, false, 0, 2, 0, 0},  {0, 16, false, false, false, false, 0, 1, 0, 0},  {1, 1, false, true, false, false, 45, 1, 1, 0},
        {1, 1, false, true, false, false, 46, 1, 2, 0},   {1, 1, false, false, true, false, 0, 1, 0, 4},
        {1, 1, false, false, true, true, 0, 1, 0, 2},     {1, 1, false, false, false, false, 46, 1, 0, 0},
    };
    for (const Case& c : cases) {
        p.m_bBasicModel = c.basic ? 1 : 0;
        LadPrintOptions o;
        o.bTitleBlock = c.title;
        o.bParameters = c.params;
        o.bHmiPages = c.hmi;
        const LadPrintPages pages = CountPrintPages(p, c.first, c.last, o, c.listing);
        EXPECT_EQ(pages.nLadderPages, c.ladder) << c.first << '-' << c.last;
        EXPECT_EQ(pages.nListingPages, c.listingPages) << c.listing;
        EXPECT_EQ(pages.nExtraPages, c.extra);
        EXPECT_EQ(pages.Total(), c.ladder + c.listingPages + c.extra);
    }
}

TEST(PrintMarks, LinksAcrossCommentRows) {
    CLadProgram p;
    PutCell(p, 0, 1, "I01\3");
    PutCell(p, 1, 1, "I02\r");
    p.m_links[p.CellOffset(1, 1) + 2] = kLinkUp;
    const CString texts[4] = {"c", "", "", ""};
    InsertCommentRow(p, 1, texts, nullptr);
    InsertCommentRow(p, 1, texts, nullptr); // rows: line 0, comment, comment, line 1
    BYTE marks[kDisplayRows][kLinkMarks];
    BuildLinkMarks(p, true, marks);
    EXPECT_EQ(marks[1][1], 1);
    EXPECT_EQ(marks[2][1], 1);
    EXPECT_EQ(marks[3][1], 1);
    EXPECT_EQ(marks[0][1], 0);
    EXPECT_EQ(marks[3][0], 0);
    BuildLinkMarks(p, false, marks);
    EXPECT_EQ(marks[1][1], 1); // program line 1
    EXPECT_EQ(marks[2][1], 0);
    EXPECT_EQ(marks[3][1], 0);
}

TEST(PrintListing, LinesByKind) {
    CLadProgram p;
    p.InitBlockTables();
    // AS 3: output M05, three constant values.
    BYTE* as = ListingEntry(p, LadTable::AS, 20, 3);
    as[10] = 1;
    as[11] = 5;
    const BYTE v1[3] = {0x01, 0x23, 0x45}, v2[3] = {0x92, 0x05, 0x00}, v3[3] = {0x20, 0x03, 0x00};
    std::memcpy(as + 1, v1, 3);
    std::memcpy(as + 4, v2, 3);
    std::memcpy(as + 7, v3, 3);
    PutCell(p, 0, 3, "AS03");
    // Timer 4 in mode 7 (a pair with timer 5), time base 1, preset 12.34, reset contact I02.
    BYTE* t4 = ListingEntry(p, LadTable::T, 10, 4);
    t4[1] = 0x71;
    t4[2] = 0x12;
    t4[3] = 0x34;
    t4[4] = 'I';
    t4[5] = 0x02;
    PutCell(p, 1, 3, "\7T04");
    // The same counter twice (default mode 1).
    PutCell(p, 2, 3, "\7C02");
    PutCell(p, 3, 3, "\7C02");
    // A clock switch in mode 0.
    ListingEntry(p, LadTable::R, 10, 6)[1] = 0x00;
    PutCell(p, 4, 3, "\7R06");
    // DR 1F with the value 12345.
    BYTE* dr = ListingEntry(p, LadTable::DR, 10, 0x1F);
    std::memcpy(dr + 1, v1, 3);
    PutCell(p, 5, 3, "DR1F");
    // An H block, an AR block (three lines), a coil with a bad number and plain coils list nothing more.
    PutCell(p, 6, 3, "\7H01");
    PutCell(p, 7, 3, "AR01");
    PutCell(p, 8, 3, "\7Tzz");
    PutCell(p, 9, 3, "\7T20");
    PutCell(p, 10, 3, "\7Q01");
    PutCell(p, 11, 3, "\7L01");
    LadPrintLists lists;
    BuildPrintListing(p, IdText, lists);
    ASSERT_EQ(lists.lists[kPrintAS].size(), 1u);
    EXPECT_EQ(lists.lists[kPrintAS][0], "AS03;[61740]M05;V1:12345 V2:AS05 V3: V03 ");
    ASSERT_EQ(lists.lists[kPrintT].size(), 2u);
    EXPECT_EQ(lists.lists[kPrintT][0], "T04;7:[61466];12.34 sec [61567]I02");
    EXPECT_EQ(lists.lists[kPrintT][1].Left(9), "T05;1:[61");
    ASSERT_EQ(lists.lists[kPrintC].size(), 2u);
    EXPECT_EQ(lists.lists[kPrintC][0], lists.lists[kPrintC][1]);
    EXPECT_EQ(lists.lists[kPrintC][0].Left(15), "C02;1:[61468];0");
    ASSERT_EQ(lists.lists[kPrintR].size(), 1u);
    EXPECT_EQ(lists.lists[kPrintR][0], "R06;0:[61467]; ;");
    ASSERT_EQ(lists.lists[kPrintDR].size(), 1u);
    EXPECT_EQ(lists.lists[kPrintDR][0], "DR1F; ;12345");
    ASSERT_EQ(lists.lists[kPrintH].size(), 1u);
    EXPECT_EQ(lists.lists[kPrintH][0], "H01;2:[61500]; ");
    ASSERT_EQ(lists.lists[kPrintAR].size(), 3u);
    EXPECT_EQ(lists.lists[kPrintAR][0].Left(9), "AR01;1:[6");
    EXPECT_EQ(lists.lists[kPrintAR][2].Left(7), "AR01; ;");
    // Lines, not blocks, count for the pages: AS 1, T 2, C 2, R 1, DR 1, H 1, AR 3.
    EXPECT_EQ(lists.LineCount(), 11);
}

TEST(PrintListing, TheLastTimerInPairModeListsNoTimer32) {
    // T31 (1F) in mode 7 pairs with a timer the table has no entry for: its slot lies in the spare bytes
    // behind entry 31, which the listing would print as a timer "T20". Only T1F is listed.
    CLadProgram p;
    p.InitBlockTables();
    ListingEntry(p, LadTable::T, 10, 31)[1] = 0x71;
    PutCell(p, 0, 3, "\7T1F");
    LadPrintLists lists;
    BuildPrintListing(p, IdText, lists);
    ASSERT_EQ(lists.lists[kPrintT].size(), 1u);
    EXPECT_EQ(lists.lists[kPrintT][0].Left(9), "T1F;7:[61");
}

TEST(PrintListing, SlotsKeepNumbersAscending) {
    std::vector<CString> list{"T01;a", "T03;b", "T03;c", "T0A;d"};
    EXPECT_EQ(FindPrintListSlot(list, 1, 0), -1);
    EXPECT_EQ(FindPrintListSlot(list, 1, 2), 0);
    EXPECT_EQ(FindPrintListSlot(list, 1, 3), 2);
    EXPECT_EQ(FindPrintListSlot(list, 1, 0x1F), 3);
    CLadProgram p;
    p.InitBlockTables();
    PutCell(p, 0, 3, "\7T0A");
    PutCell(p, 1, 3, "\7T02");
    PutCell(p, 2, 3, "\7T05");
    LadPrintLists lists;
    BuildPrintListing(p, IdText, lists);
    ASSERT_EQ(lists.lists[kPrintT].size(), 3u);
    EXPECT_EQ(lists.lists[kPrintT][0].Left(3), "T02");
    EXPECT_EQ(lists.lists[kPrintT][1].Left(3), "T05");
    EXPECT_EQ(lists.lists[kPrintT][2].Left(3), "T0A");
}

} // namespace
