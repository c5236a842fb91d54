// The grid edits without a window: the empty-line test, the row actions, the cell edits of the tools, the
// grid switches and the line range clipboard, on small programs laid out by hand.
#include "lad/program/LadderEdits.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace lad;

namespace {

// Copies exactly four bytes, because cell texts hold zero bytes and need no terminator.
void Put(CLadProgram& p, int line, int cell, const char* four) {
    std::memcpy(p.m_cells + p.CellOffset(line, cell), four, 4);
}
std::string Cell(const CLadProgram& p, int line, int cell) {
    return std::string(p.m_cells + p.CellOffset(line, cell), 4);
}
// A whole program line is m_nLineBytes bytes starting at line*m_nLineBytes, which is 16 bytes
// narrow or 24 wide.
std::string Line(const CLadProgram& p, int line) {
    return std::string(p.m_cells + line * p.m_nLineBytes, (size_t)p.m_nLineBytes);
}
// There are two blank forms. A deleted or cut line keeps a zero in the fourth byte of each of
// cells 0-2 and four spaces in the coil cell. An inserted line is spaces throughout.
const std::string kBlankNarrow("   \0   \0   \0    ", 16);
const std::string kInsertedNarrow(16, ' ');

// The flag must be set before SetGridGeometry so the geometry comes out as 24-byte lines; the
// whole cell array is then filled with spaces as blanks.
CLadProgram WideProgram() {
    CLadProgram p;
    p.m_bWideLines = 1;
    p.SetGridGeometry();
    p.m_nLineCount = p.m_nGridLines;
    std::memset(p.m_cells, ' ', sizeof p.m_cells);
    return p;
}

// A coil cell holding only its function byte, and a link byte of 1, still count as empty. A link
// byte of 3, any element, a flagged comment row, or a row outside the grid (-1 or 900) makes the
// answer false.
TEST(IsLineEmpty, Cases) {
    struct Case {
        const char* name;
        int cell;
        const char* text;
        int linkByte = -1;
        char link = 0;
        bool wide = false;
        bool empty;
    } cases[] = {
        {"blank", 0, "   \0", -1, 0, false, true},
        {"contact", 1, "I01\0", -1, 0, false, false},
        {"coil element", 3, "\7Q01", -1, 0, false, false},
        {"coil function byte only", 3, "\7   ", -1, 0, false, true},
        {"link byte 1 counts as free", 0, "   \0", 2, 1, false, true},
        {"link up", 0, "   \0", 2, 3, false, false},
        {"wide cell 4", 4, " I01", -1, 0, true, false},
        {"wide coil", 5, "\7T01", -1, 0, true, false},
    };
    for (const Case& c : cases) {
        CLadProgram p = c.wide ? WideProgram() : CLadProgram();
        Put(p, 5, c.cell, c.text);
        if (c.linkByte >= 0)
            p.m_links[p.CellOffset(5, 0) + c.linkByte] = c.link;
        EXPECT_EQ(IsLineEmpty(p, 5), c.empty) << c.name;
    }
    CLadProgram p;
    p.m_lineFlags[3] = 1;
    EXPECT_FALSE(IsLineEmpty(p, 3));
    EXPECT_FALSE(IsLineEmpty(p, -1));
    EXPECT_FALSE(IsLineEmpty(p, 900));
}

TEST(Rows, InsertBlankLineAtAndBelow) {
    CLadProgram p;
    Put(p, 0, 0, "I01\0");
    Put(p, 1, 0, "I02\0");
    ASSERT_TRUE(InsertBlankLine(p, 1, false, nullptr));
    EXPECT_EQ(Line(p, 1), kInsertedNarrow);
    EXPECT_EQ(Cell(p, 2, 0), std::string("I02\0", 4));
    EXPECT_EQ(p.m_nLineCount, 300);
    // Enter on a comment row: the new line is the one that follows the row, which becomes a program row.
    CLadProgram c;
    Put(c, 0, 0, "I01\0");
    const CString texts[4] = {"note", "", "", ""};
    ASSERT_TRUE(InsertCommentRow(c, 1, texts, nullptr));
    Put(c, 1, 0, "I02\0");
    ASSERT_TRUE(InsertBlankLine(c, 1, true, nullptr));
    EXPECT_EQ(c.m_lineFlags[1], 1);
    EXPECT_EQ(c.m_lineFlags[2], 0);
    EXPECT_EQ(Line(c, 1), kInsertedNarrow);
    EXPECT_EQ(Cell(c, 2, 0), std::string("I02\0", 4));
    // A program row: below it.
    ASSERT_TRUE(InsertBlankLine(c, 0, true, nullptr));
    EXPECT_EQ(Cell(c, 0, 0), std::string("I01\0", 4));
    EXPECT_EQ(Line(c, 1), kInsertedNarrow);
    EXPECT_EQ(c.m_lineFlags[1], 0);
    EXPECT_EQ(c.m_lineFlags[2], 1);
    // Refused when the last row holds something.
    Put(p, 299, 3, "\7Q01");
    const CLadProgram before = p;
    EXPECT_FALSE(InsertBlankLine(p, 0, false, nullptr));
    EXPECT_EQ(p, before);
}

// Row state follows its row: the pin at row 2 moves to row 3 when a comment row goes in above it,
// and comes back when that row is deleted. The count becomes 301 because comment rows add to the
// 300 program lines, which also makes LineOfRow(3) equal 2.
TEST(Rows, CommentRowsInsertDeleteTrim) {
    CLadProgram p;
    LadRowState rows;
    rows.pinned[2] = 1;
    const CString texts[4] = {"a", "b", "c", "d"};
    ASSERT_TRUE(InsertCommentRow(p, 2, texts, &rows));
    EXPECT_EQ(p.m_nLineCount, 301);
    EXPECT_EQ(p.m_lineFlags[2], 1);
    EXPECT_EQ(p.Comment(2, 3), "d");
    EXPECT_EQ(rows.pinned[2], 0);
    EXPECT_EQ(rows.pinned[3], 1);
    EXPECT_EQ(p.LineOfRow(3), 2);
    // Set to 0 first so the check after DeleteRow shows whether deleting a comment row changed it.
    p.m_nProgramNo = 0;
    DeleteRow(p, 2, &rows);
    EXPECT_EQ(p.m_nLineCount, 300);
    EXPECT_EQ(p.m_lineFlags[2], 0);
    EXPECT_EQ(rows.pinned[2], 1);
    EXPECT_EQ(p.m_nProgramNo, 0) << "a comment row is no program number";
    // Full: 500 comment rows, or 800 rows.
    CLadProgram full;
    // 500 comment rows bring the count to 800, and the 501st is then refused. TrimLines leaves 300
    // with no comment rows, and reports false once there is nothing left to trim.
    for (int i = 0; i < 500; ++i)
        ASSERT_TRUE(InsertCommentRow(full, 0, texts, nullptr)) << i;
    EXPECT_EQ(full.m_nLineCount, 800);
    EXPECT_FALSE(InsertCommentRow(full, 0, texts, nullptr));
    EXPECT_TRUE(TrimLines(full));
    EXPECT_EQ(full.m_nLineCount, 300);
    EXPECT_EQ(full.CommentRowCount(), 0);
    EXPECT_EQ(full.Comment(0, 0), "");
    EXPECT_FALSE(TrimLines(full));
}

TEST(Rows, DeleteProgramRowKeepsCountAndBlanksTheEnd) {
    CLadProgram p;
    Put(p, 0, 0, "I01\3");
    p.m_links[2] = 3;
    Put(p, 1, 0, "I02\0");
    Put(p, 299, 3, "\7Q01");
    DeleteRow(p, 0, nullptr);
    EXPECT_EQ(p.m_nLineCount, 300);
    EXPECT_EQ(Cell(p, 0, 0), std::string("I02\0", 4));
    EXPECT_EQ(Cell(p, 298, 3), "\7Q01");
    EXPECT_EQ(Line(p, 299), kBlankNarrow);
    EXPECT_EQ(p.m_links[2], 0);
}

// The rows start as I01, t, t, I02, I03 (302 rows). Deleted program lines come back as blanks at
// the end, so only removed comment rows lower the count: rows 0-1 take I01 and one text, leaving
// 301 rows with I02 first. A reversed range is put in order, and -1 as the end deletes the start
// row alone.
TEST(Rows, DeleteRangeCounts) {
    const CString texts[4] = {"t", "", "", ""};
    struct Case {
        const char* name;
        int a, b;
        int lineCount, firstCell; // after: row count and the number of I contact on line 0
    } cases[] = {
        {"comment rows only", 1, 2, 300, 1},
        {"a program row and a comment row", 0, 1, 301, 2},
        {"reversed", 3, 0, 300, 3},
        {"start only", 0, -1, 302, 2},
    };
    for (const Case& c : cases) {
        CLadProgram p;
        for (int i = 0; i < 8; ++i) {
            char cell[5] = "I00";
            cell[2] = (char)('1' + i);
            cell[3] = 0;
            Put(p, i, 0, cell);
        }
        InsertCommentRow(p, 1, texts, nullptr);
        InsertCommentRow(p, 1, texts, nullptr); // rows: I01, t, t, I02, I03 ...
        ASSERT_EQ(p.m_nLineCount, 302);
        DeleteRange(p, c.a, c.b, nullptr);
        EXPECT_EQ(p.m_nLineCount, c.lineCount) << c.name;
        EXPECT_EQ(p.m_cells[2], '0' + c.firstCell) << c.name;
        EXPECT_EQ(p.CommentRowCount(), p.m_nLineCount - 300) << c.name;
    }
}

TEST(Cells, VerticalLinkToggles) {
    CLadProgram p;
    Put(p, 0, 0, "I01-");
    Put(p, 1, 0, "I02-");
    const int gap = p.CellOffset(1, 0) + 3;
    ToggleVerticalLink(p, gap);
    EXPECT_EQ(p.m_cells[gap], kConnUp);
    EXPECT_EQ(p.m_cells[3], kConnDown);
    EXPECT_EQ(p.m_links[p.CellOffset(1, 0) + 2], kLinkUp);
    EXPECT_FALSE(IsLineEmpty(p, 1));
    ToggleVerticalLink(p, gap); // the same gap again removes it
    EXPECT_EQ(p.m_cells[gap], '-');
    EXPECT_EQ(p.m_cells[3], '-');
    EXPECT_EQ(p.m_links[p.CellOffset(1, 0) + 2], 0);
    // Empty cells go back to nothing; a link down of the lower cell stays through both.
    CLadProgram q;
    Put(q, 1, 1, "   \3");
    const int g2 = q.CellOffset(1, 1) + 3;
    ToggleVerticalLink(q, g2);
    EXPECT_EQ(q.m_cells[g2], kConnBoth);
    EXPECT_EQ(q.m_cells[q.CellOffset(0, 1) + 3], kConnDown);
    ASSERT_TRUE(RemoveVerticalLink(q, g2));
    EXPECT_EQ(q.m_cells[g2], kConnDown);
    EXPECT_EQ(q.m_cells[q.CellOffset(0, 1) + 3], 0);
    EXPECT_FALSE(RemoveVerticalLink(q, g2)); // no link up: the row's deletion instead
}

// An element cell clears to three spaces: a link-down connector (\3) stays, while a '-' becomes 0.
// A coil clears to four spaces. An empty cell and a wire end '-  -' are left as they are and
// report false.
TEST(Cells, DeleteToolChoices) {
    struct Case {
        const char* name;
        int cell;
        const char* text;
        bool cleared;
        const char* after;
    } cases[] = {
        {"element", 0, "I01-", true, "   \0"},
        {"negated", 1, "x0A\3", true, "   \3"},
        {"full line", 2, "----", true, "   \0"},
        {"coil", 3, "\7T01", true, "    "},
        {"empty cell", 0, "   \0", false, "   \0"},
        {"wire end", 0, "-  -", false, "-  -"},
    };
    for (const Case& c : cases) {
        CLadProgram p;
        Put(p, 4, c.cell, c.text);
        p.m_links[p.CellOffset(4, c.cell)] = 1;
        EXPECT_EQ(ClearCell(p, p.CellOffset(4, c.cell)), c.cleared) << c.name;
        EXPECT_EQ(Cell(p, 4, c.cell), std::string(c.after, 4)) << c.name;
    }
}

// A coil cell is a mode byte, the kind letter and the number in two hex digits, so a set M63 gives
// \xE2 M 3F. Register kinds fill all four bytes with no mode byte. A shift coil asked for 9 holds
// S01 and reads back as number 1.
TEST(Cells, CoilWriting) {
    struct Case {
        int kind, number;
        char mode;
        const char* cell;
    } cases[] = {
        {kKindQ, 1, kCoilPlain, "\7Q01"},   {kKindT, 0x1F, 'P', "PT1F"},     {kKindM, 63, kCoilSet, "\xE2M3F"},
        {kKindAS, 3, kCoilPlain, "AS03"},   {kKindMD, 2, 0, "MD02"},          {kKindPI, 15, 0, "PI0F"},
        {kKindMX, 1, 0, "MX01"},            {kKindAR, 4, 0, "AR04"},          {kKindDR, 0xF0, 0, "DRF0"},
        {kKindDR, 0xA5, 0, "DRA5"},         {kKindMU, 15, 0, "MU0F"},         {kKindShift, 9, kCoilReset, "\xE3S01"},
        {kKindN, 0x21, kCoilPlain, "\7N21"}, {kKindL, 2, kCoilPlain, "\7L02"},
    };
    for (const Case& c : cases) {
        CLadProgram p;
        ASSERT_TRUE(WriteCoil(p, p.CellOffset(0, 3), c.kind, c.number, c.mode)) << c.kind;
        EXPECT_EQ(Cell(p, 0, 3), std::string(c.cell, 4)) << c.kind;
        EXPECT_EQ(CoilKind(p.m_cells + p.CellOffset(0, 3)), c.kind);
        EXPECT_EQ(CellNumber(p.m_cells + p.CellOffset(0, 3)), c.kind == kKindShift ? 1 : c.number);
    }
    CLadProgram p;
    // T32 is one past T1F. Q0, a contact kind, the blank coil kind and an unknown kind are refused
    // too, and the cell stays blank.
    for (auto [kind, number] : {std::pair<int, int>{kKindT, 32}, {kKindQ, 0}, {kKindI, 1}, {kKindBlankCoil, 1}, {99, 1}})
        EXPECT_FALSE(WriteCoil(p, p.CellOffset(0, 3), kind, number, kCoilPlain)) << kind;
    EXPECT_EQ(Cell(p, 0, 3), "    ");
}

// The data link has the elements L1-L8, although its table has room for 31 entries: a number beyond 8 is
// refused like T32 and leaves the cell as it was.
TEST(Cells, DataLinkCoilNumbers) {
    const struct {
        int number;
        const char* cell; // null: refused
    } cases[] = {{0, nullptr}, {1, "\7L01"}, {8, "\7L08"}, {9, nullptr}, {31, nullptr}};
    for (const auto& c : cases) {
        CLadProgram p;
        const int pos = p.CellOffset(0, 3);
        // A Q02 coil is put in place first so that a refusal can be seen leaving it unchanged.
        std::memcpy(p.m_cells + pos, "\7Q02", 4);
        EXPECT_EQ(WriteCoil(p, pos, kKindL, c.number, kCoilPlain), c.cell != nullptr) << c.number;
        EXPECT_EQ(Cell(p, 0, 3), c.cell ? std::string(c.cell, 4) : std::string("\7Q02", 4)) << c.number;
    }
}

TEST(GridSwitch, NarrowToWideAndBack) {
    CLadProgram p;
    Put(p, 0, 0, "I01-");
    Put(p, 0, 3, "\7Q01");
    Put(p, 199, 2, "M05\0");
    const CString texts[4] = {"x", "", "", ""};
    InsertCommentRow(p, 1, texts, nullptr);
    EXPECT_EQ(SwitchToWideLines(p), GridSwitch::Done);
    EXPECT_EQ(p.m_nLineBytes, 24);
    EXPECT_EQ(p.m_nLineCount, 201);
    EXPECT_EQ(Cell(p, 0, 0), "I01-");
    EXPECT_EQ(Cell(p, 0, 5), "\7Q01");
    EXPECT_EQ(Cell(p, 0, 3), "    ");
    EXPECT_EQ(Cell(p, 199, 2), std::string("M05\0", 4));
    EXPECT_EQ(SwitchToWideLines(p), GridSwitch::Same);
    EXPECT_EQ(SwitchToNarrowLines(p), GridSwitch::Done);
    EXPECT_EQ(p.m_nLineCount, 301);
    EXPECT_EQ(Cell(p, 0, 3), "\7Q01");
    EXPECT_EQ(Line(p, 250), std::string(16, ' '));
    // Refusals.
    CLadProgram full;
    Put(full, 250, 0, "I01\0");
    const CLadProgram before = full;
    EXPECT_EQ(SwitchToWideLines(full), GridSwitch::Refused);
    EXPECT_EQ(full, before);
    CLadProgram hidden;
    InsertCommentRow(hidden, 250, texts, nullptr);
    EXPECT_EQ(SwitchToWideLines(hidden), GridSwitch::Refused);
    CLadProgram wide = WideProgram();
    Put(wide, 10, 3, "I01\0");
    EXPECT_EQ(SwitchToNarrowLines(wide), GridSwitch::Refused);
    CLadProgram basic;
    basic.m_bBasicModel = 1;
    basic.SetGridGeometry();
    EXPECT_EQ(SwitchToWideLines(basic), GridSwitch::Refused);
}

TEST(LineClip, CopyCutPaste) {
    CLadProgram p;
    Put(p, 0, 0, "I01\0");
    Put(p, 1, 0, "I02\0");
    Put(p, 2, 0, "I03\0");
    const CString texts[4] = {"between", "", "", ""};
    InsertCommentRow(p, 1, texts, nullptr); // rows: I01, text, I02, I03
    LadLineClip clip;
    // The range 2 to 0 is taken in order: three rows, two of them program lines, with the comment
    // row's flag and texts.
    CopyLines(p, 2, 0, clip);
    EXPECT_EQ(clip.nLines, 3);
    EXPECT_EQ(clip.nLadderLines, 2);
    EXPECT_EQ(clip.flags[1], 1);
    EXPECT_EQ(std::string(clip.texts[1][0]), "between");
    // Paste at row 3 (I03): three rows in, one more row.
    ASSERT_TRUE(PasteLines(p, 3, clip, nullptr));
    EXPECT_EQ(p.m_nLineCount, 302);
    EXPECT_EQ(p.m_cells[p.CellOffset(2, 0) + 2], '1');
    EXPECT_EQ(p.m_lineFlags[4], 1);
    EXPECT_EQ(p.m_cells[p.CellOffset(3, 0) + 2], '2');
    EXPECT_EQ(p.m_cells[p.CellOffset(4, 0) + 2], '3');
    // Cut the text rows only: the program lines stay.
    CLadProgram q = p;
    CutLines(q, 1, 1, clip);
    EXPECT_EQ(q.m_nLineCount, 301);
    EXPECT_EQ(std::string(q.m_cells, 4800), std::string(p.m_cells, 4800));
    // Cut program lines: as many blank lines at the end (0 in the connectors).
    CLadProgram r = p;
    Put(r, 0, 0, "I01\3");
    r.m_links[r.CellOffset(1, 0) + 2] = 3;
    CutLines(r, 0, 0, clip);
    EXPECT_EQ(Line(r, 299), kBlankNarrow);
    EXPECT_EQ(std::count(r.m_links, r.m_links + 16, 0), 16);
    // No room: the last line is used.
    CLadProgram s = p;
    Put(s, 299, 3, "\7Q01");
    const CLadProgram before = s;
    EXPECT_FALSE(PasteLines(s, 0, clip, nullptr));
    EXPECT_EQ(s, before);
    // A clipboard of another line width is refused.
    CLadProgram wide = WideProgram();
    EXPECT_FALSE(PasteLines(wide, 0, clip, nullptr));
}

// Paste always leaves every link byte of the first program line 0: lines pasted at row 0 lose the links of
// their first line there, lines pasted lower leave line 0 without links and keep their own.
TEST(LineClip, PasteClearsTheFirstLinesLinks) {
    struct Case {
        int row;        // where the lines are pasted
        int pastedLine; // the program line the clipboard's first line lands on
    } cases[] = {{0, 0}, {2, 2}, {5, 5}};
    for (const Case& c : cases) {
        CLadProgram source;
        Put(source, 0, 0, "I01\3");
        Put(source, 1, 0, "I02\3");
        // 32 link bytes cover two narrow lines of 16.
        std::memset(source.m_links, 3, 32); // lines 0 and 1 linked through
        LadLineClip clip;
        CopyLines(source, 0, 1, clip);
        CLadProgram p;
        Put(p, 0, 0, "M01\3");
        std::memset(p.m_links, 1, 16);
        ASSERT_TRUE(PasteLines(p, c.row, clip, nullptr)) << c.row;
        EXPECT_EQ(std::count(p.m_links, p.m_links + 16, 0), 16) << "line 0 after a paste at row " << c.row;
        const char* second = p.m_links + (c.pastedLine + 1) * 16;
        EXPECT_EQ(std::count(second, second + 16, 3), 16) << "the second pasted line keeps its links";
        if (c.pastedLine > 0) {
            const char* first = p.m_links + c.pastedLine * 16;
            EXPECT_EQ(std::count(first, first + 16, 3), 16)
                << "a first pasted line below line 0 keeps its links";
        }
    }
}

} // namespace
