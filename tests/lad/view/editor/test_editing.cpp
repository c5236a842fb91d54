// The ladder editor driven as a user would: keys and clicks with each tool, the dialogs answering OK with the
// preset, rows, the line clipboard, undo and redo, the grid switch.
#include "EditorFixture.h"

#include "lad/program/OperandText.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace lad;
using ladtest::EditorFixture;

namespace {

constexpr UINT kEnter = 0x0D, kEscape = 0x1B, kSpace = 0x20, kPageDown = 0x22, kEnd = 0x23, kHome = 0x24,
               kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28, kInsert = 0x2D, kDelete = 0x2E;

class Editing : public EditorFixture, public ::testing::Test {};

// OK in the block table on the last line's coil leaves the cursor there on both grids (the coil column is 6
// on 4-cell lines, 10 on 6-cell lines); on any other line it goes to the next line's first cell.
TEST_F(Editing, BlockTableOkOnTheLastLinesCoilKeepsTheCursor) {
    for (const bool bWide : {true, false}) {
        SCOPED_TRACE(bWide);
        editor.OnGridVariant(bWide);
        ASSERT_EQ(program.m_bWideLines, bWide ? 1 : 0);
        const int last = program.m_nLineCount - 1, coil = editor.CoilColumn();
        ASSERT_EQ(last, bWide ? 199 : 299);
        for (const int row : {last - 1, last}) {
            editor.OnLButtonDown(At(coil, row)); // a click on the coil
            Key('T'); // the coil column: the block table answers timer 1
            EXPECT_EQ(Cell(row, bWide ? 5 : 3), "\7T01");
            const std::pair<int, int> expected = row == last ? std::pair{coil, row} : std::pair{0, row + 1};
            EXPECT_EQ(Cursor(), expected);
        }
    }
}

TEST_F(Editing, DrawALadderWithKeys) {
    // I01 at the first contact, X01 at the second, a timer coil, a link, a comment row.
    ASSERT_TRUE(Key('I'));
    EXPECT_EQ(Cell(0, 0), "I01-");
    EXPECT_EQ(Cursor(), (std::pair{2, 0})); // the next cell
    EXPECT_EQ(editor.m_nTool, -1);
    EXPECT_EQ(editor.m_bMoveMode, 1);
    Key('X');
    EXPECT_EQ(Cell(0, 1), "X01-");
    Key('A'); // a horizontal line in the third contact
    EXPECT_EQ(Cell(0, 2), "----");
    EXPECT_EQ(Cursor(), (std::pair{6, 0}));
    Key('T'); // the coil column: the block dialog answers timer 1, plain coil
    EXPECT_EQ(host.blockCalls, 1);
    EXPECT_EQ(host.lastBlock.nKind, kKindT);
    EXPECT_EQ(host.lastBlock.nNumber, 1);
    EXPECT_EQ(Cell(0, 3), "\7T01");
    EXPECT_EQ(Cursor(), (std::pair{0, 1}));
    Key('I');
    EXPECT_EQ(Cell(1, 0), "I01-");
    // A link up from the gap after the first contact of line 1.
    editor.SetCursor(1, 1);
    Key('L');
    EXPECT_EQ(program.m_links[program.CellOffset(1, 0) + 2], kLinkUp);
    EXPECT_EQ(program.m_cells[program.CellOffset(1, 0) + 3], kConnUp);
    EXPECT_EQ(program.m_cells[3], kConnDown);
    // A comment row above line 1.
    host.commentTexts[0] = "Start";
    editor.SetCursor(0, 1);
    Key('W');
    EXPECT_EQ(program.m_lineFlags[1], 1);
    EXPECT_EQ(program.Comment(1, 0), "Start");
    EXPECT_EQ(program.m_nLineCount, 301);
    EXPECT_EQ(Cursor(), (std::pair{0, 2}));
    EXPECT_EQ(Cell(1, 0), "I01\r"); // the program line after the comment row keeps its link
    EXPECT_GT(host.modified, 0);
    EXPECT_EQ(editor.m_usage.rows[kUsedI][2], '*');
    EXPECT_EQ(editor.m_usage.rows[kUsedT][2], '*');
    EXPECT_EQ(editor.m_nFreeCells, 1200 - 5);
}

TEST_F(Editing, KeyToolTable) {
    // key x column (contact 0, gap 1, coil 6) x basic model -> what the cell holds afterwards.
    struct Case {
        UINT key;
        int column;
        bool basic;
        const char* cell; // the cell of the column after the key ("" nothing placed)
    } cases[] = {
        {'I', 0, false, "I01-"}, {'I', 6, false, "PI01"},  {'I', 6, true, ""},        {'X', 0, false, "X01-"},
        {'X', 6, false, "MX01"}, {'Z', 0, false, "Z01-"},  {'D', 0, false, "D01-"},   {'D', 6, false, "MD01"},
        {'D', 6, true, ""},      {'A', 0, false, "----"},  {'A', 6, false, "AR01"},   {'A', 6, true, ""},
        {'E', 6, false, "DR01"}, {'E', 6, true, ""},       {'S', 6, false, "AS01"},   {'S', 6, true, ""},
        {'U', 6, false, "MU01"}, {'N', 0, false, "N01-"},  {'N', 0, true, ""},        {'Q', 6, false, "\7Q01"},
        {'Y', 6, false, "\7Y01"}, {'M', 0, false, "M01-"}, {'M', 6, false, "\7M01"},  {'T', 0, false, "T01-"},
        {'C', 6, false, "\7C01"}, {'R', 6, false, "\7R01"}, {'G', 6, false, "\7G01"}, {'H', 6, false, "\7H01"},
        {'P', 6, false, "\7P01"}, {'L', 6, false, "\7L01"}, {'H', 0, false, ""},      {'L', 0, false, ""},
        {'Q', 1, false, ""},     {'B', 0, false, ""},
    };
    for (const Case& c : cases) {
        CLadProgram p;
        ladtest::RecordingLadderHost h;
        CLadderEditor e(p, h);
        e.m_rcLadder = CRect(0, 0, 1200, 900);
        if (c.basic) {
            p.m_bBasicModel = 1;
            p.SetGridGeometry();
            p.m_nLineCount = p.m_nGridLines;
        }
        const CLadProgram before = p;
        e.SetCursor(c.column, 2);
        e.OnKeyDown({c.key});
        const int cell = c.column == 6 ? 3 : c.column / 2;
        if (*c.cell)
            EXPECT_EQ(std::string(p.m_cells + p.CellOffset(2, cell), 4), std::string(c.cell, 4))
                << (char)c.key << " column " << c.column;
        else
            EXPECT_TRUE(p == before) << (char)c.key << " column " << c.column << " basic " << c.basic;
    }
    // S with Shift in the coil column is the SHIFT block.
    editor.SetCursor(6, 0);
    Key('S', true);
    EXPECT_EQ(Cell(0, 3), "\7S01");
}

TEST_F(Editing, CursorKeys) {
    editor.SetCursor(0, 0);
    Key(kLeft);
    EXPECT_EQ(Cursor(), (std::pair{0, 0}));
    Key(kRight);
    EXPECT_EQ(Cursor(), (std::pair{1, 0}));
    Key(kEnd);
    EXPECT_EQ(Cursor(), (std::pair{6, 0}));
    Key(kRight); // wraps to the next row
    EXPECT_EQ(Cursor(), (std::pair{0, 1}));
    Key(kLeft);
    EXPECT_EQ(Cursor(), (std::pair{6, 0}));
    Key(kDown);
    Key(kDown);
    EXPECT_EQ(Cursor(), (std::pair{6, 2}));
    Key(kUp);
    EXPECT_EQ(Cursor(), (std::pair{6, 1}));
    Key(kHome);
    EXPECT_EQ(Cursor(), (std::pair{0, 1}));
    for (int i = 0; i < 40; ++i)
        Key(kPageDown);
    EXPECT_EQ(Cursor(), (std::pair{0, 299}));
    Key(kRight);
    Key(kEnd);
    Key(kRight); // the end of the last row
    EXPECT_EQ(Cursor(), (std::pair{6, 299}));
    // Ctrl+Home on an empty program: row 0; Ctrl+End goes to the last used row.
    Key(kHome, false, true);
    EXPECT_EQ(Cursor(), (std::pair{0, 0}));
    std::memcpy(program.m_cells + program.CellOffset(7, 0), "I01-", 4);
    Key(kEnd, false, true);
    EXPECT_EQ(Cursor(), (std::pair{6, 7}));
    // Running: only the arrows and Space.
    monitor = 1;
    EXPECT_FALSE(Key('I'));
    Key(kLeft);
    EXPECT_EQ(Cursor(), (std::pair{5, 7}));
}

TEST_F(Editing, EnterInsertsBelowAndEscapeDropsTheTool) {
    Key('I');
    editor.SetCursor(0, 0);
    Key(kEnter);
    EXPECT_EQ(Cell(0, 0), "I01-");
    EXPECT_EQ(Cell(1, 0), "    ");
    EXPECT_EQ(Cursor(), (std::pair{0, 1}));
    // Enter on the last row: a blank line only when it is empty; the cursor stays.
    editor.SetCursor(0, 299);
    Key(kEnter);
    EXPECT_EQ(Cursor(), (std::pair{0, 299}));
    editor.SelectTool(kKindT);
    Key(kEscape);
    EXPECT_EQ(editor.m_nTool, 0);
    EXPECT_EQ(editor.m_bMoveMode, 1);
}

TEST_F(Editing, ClicksWithTools) {
    const int x0 = editor.GridLeft();
    // A contact tool over a contact cell opens the chooser with the tool's letter, number 01.
    editor.SelectTool(kKindX);
    editor.OnLButtonDown(CPoint(x0 + 10, 100)); // row 1, column 0
    EXPECT_EQ(host.chooserPreset, "X01-");
    EXPECT_EQ(Cell(1, 0), "X01-");
    EXPECT_EQ(editor.m_nTool, kKindX); // a placing tool stays armed
    // Over a link place it places nothing.
    const int calls = host.chooserCalls;
    editor.OnLButtonDown(CPoint(x0 + 70, 100));
    EXPECT_EQ(host.chooserCalls, calls);
    // The horizontal line tool on a gap does nothing, on a cell draws the wire.
    editor.SelectTool(kToolLine);
    editor.OnLButtonDown(CPoint(x0 + 70, 160));
    EXPECT_EQ(Cell(2, 0), std::string("   \0", 4));
    editor.OnLButtonDown(CPoint(x0 + 10, 160));
    EXPECT_EQ(Cell(2, 0), "----");
    // The vertical link tool on the first program line does nothing; twice on a gap toggles it.
    editor.SelectTool(kToolVLink);
    editor.OnLButtonDown(CPoint(x0 + 70, 40));
    EXPECT_EQ(program.m_cells[3], 0);
    editor.OnLButtonDown(CPoint(x0 + 70, 100));
    EXPECT_EQ(program.m_cells[program.CellOffset(1, 0) + 3], kConnUp);
    editor.OnLButtonDown(CPoint(x0 + 70, 100));
    EXPECT_EQ(program.m_cells[program.CellOffset(1, 0) + 3], '-');
    // A coil tool in the coil strip opens the block dialog; Cancel changes nothing.
    host.blockAnswer = [](BlockTablePreset&) { return FALSE; };
    editor.SelectTool(kKindC);
    editor.OnLButtonDown(CPoint(x0 + 380, 100));
    EXPECT_EQ(host.lastBlock.nKind, kKindC);
    EXPECT_EQ(Cell(1, 3), "    ");
    host.blockAnswer = [](BlockTablePreset& r) {
        r.nNumber = 0x1F;
        r.cCellMode = kCoilSet;
        return TRUE;
    };
    editor.OnLButtonDown(CPoint(x0 + 380, 100));
    EXPECT_EQ(Cell(1, 3), "\xE2" "C1F");
    // P, L and MU need their model bits.
    host.modelCode = 0;
    const int blockCalls = host.blockCalls;
    for (int tool : {kKindP, kKindL, kKindMU}) {
        editor.SelectTool(tool);
        editor.OnLButtonDown(CPoint(x0 + 380, 220));
    }
    EXPECT_EQ(host.blockCalls, blockCalls);
    EXPECT_FALSE(editor.ToolEnabled(kKindP));
    EXPECT_TRUE(editor.ToolEnabled(kKindT));
    // The right button drops the tool.
    EXPECT_TRUE(editor.OnRButtonDown(CPoint(x0 + 10, 100)));
    EXPECT_EQ(editor.m_nTool, 0);
    EXPECT_FALSE(editor.OnRButtonDown(CPoint(x0 + 10, 100))); // now the line menu
    EXPECT_EQ(editor.m_nCurLine, 1);
}

// The right button drops an armed tool, pressed or released; only over the 4-cell editing area does the
// cursor become the move cursor (163): on 6-cell lines the part of the grid beyond it keeps the cursor shown.
TEST_F(Editing, RightButtonDropsTheToolWithTheMoveCursorOverTheFourCellArea) {
    editor.OnGridVariant(true);
    ASSERT_EQ(program.m_bWideLines, 1);
    const int x0 = editor.GridLeft();
    struct Case {
        int x;
        bool moveCursor;
    };
    for (const bool bUp : {false, true}) {
        for (const Case& c : {Case{x0 + 300, true}, Case{x0 + 500, false}, Case{x0 + 640, false}}) {
            SCOPED_TRACE(testing::Message() << (bUp ? "up " : "down ") << c.x - x0);
            editor.SelectTool(kKindT);
            const CPoint pt(c.x, 20 + 62 * 2 + 5);
            editor.OnMouseMove(pt, false);
            const UINT shown = host.cursor;
            ASSERT_NE(shown, 163u);
            if (bUp)
                editor.OnRButtonUp(pt);
            else
                EXPECT_TRUE(editor.OnRButtonDown(pt)); // no menu
            EXPECT_EQ(editor.m_nTool, 0);
            EXPECT_EQ(editor.m_bMoveMode, 1);
            EXPECT_EQ(host.cursor, c.moveCursor ? 163u : shown);
        }
    }
}

TEST_F(Editing, DeleteToolChoices) {
    const int x0 = editor.GridLeft();
    Key('I'); // I01 at line 0
    editor.SetCursor(0, 1);
    Key('M'); // M01 at line 1
    editor.SelectTool(kToolDelete);
    // An element is cleared without a question.
    editor.OnLButtonDown(CPoint(x0 + 10, 40));
    EXPECT_EQ(Cell(0, 0), std::string("   \0", 4));
    EXPECT_EQ(host.askedRow, 0);
    // An empty cell asks for the row: No keeps it, Yes deletes it.
    host.deleteYes = false;
    editor.OnLButtonDown(CPoint(x0 + 10, 40));
    EXPECT_EQ(host.askedRow, 1);
    EXPECT_EQ(Cell(1, 0), "M01-");
    host.deleteYes = true;
    editor.OnLButtonDown(CPoint(x0 + 10, 40));
    EXPECT_EQ(Cell(0, 0), "M01-");
    EXPECT_EQ(program.m_nLineCount, 300);
    // A marked range goes at once.
    editor.m_nCurLine = 0;
    editor.OnMarkSelStart();
    editor.OnLButtonDown(CPoint(x0 + 10, 40)); // the press unmarks the range
    EXPECT_EQ(editor.m_bSelStartSet, 0);
    editor.m_nCurLine = 0;
    editor.OnMarkSelStart();
    editor.ApplyToolAt(x0 + 10, 40);
    EXPECT_EQ(Cell(0, 0), std::string("   \0", 4));
    // Delete Lines without a range arms the delete tool.
    editor.DropTool();
    editor.OnDeleteLines();
    EXPECT_EQ(editor.m_nTool, kToolDelete);
}

TEST_F(Editing, DoubleClickEditsContactsCoilsAndComments) {
    const int x0 = editor.GridLeft();
    host.chooserAnswer = [](char* cell, CString& note, int&) {
        std::memcpy(cell, "t0a-", 4);
        note = "pump delay";
        return TRUE;
    };
    editor.OnDoubleClick(CPoint(x0 + 10, 40));
    EXPECT_EQ(Cell(0, 0), "t0a-");
    EXPECT_EQ(GetCellNote(program, 0), "pump delay");
    EXPECT_EQ(Cursor(), (std::pair{2, 0}));
    // An empty coil while monitoring opens nothing; a contact is not edited.
    monitor = 1;
    editor.OnDoubleClick(CPoint(x0 + 380, 40));
    editor.OnDoubleClick(CPoint(x0 + 10, 40));
    EXPECT_EQ(host.blockCalls, 0);
    EXPECT_EQ(host.chooserCalls, 1);
    monitor = 0;
    // A comment row: the texts are edited and one undo step taken only when they change.
    CString texts[4];
    InsertCommentRow(program, 3, texts, &editor.m_rows);
    const int levels = editor.m_nUndoLevels;
    host.commentTexts[2] = "third";
    editor.OnDoubleClick(CPoint(x0, 20 + 62 * 3 + 5));
    EXPECT_EQ(program.Comment(3, 2), "third");
    EXPECT_EQ(editor.m_nUndoLevels, levels + 1);
    editor.OnDoubleClick(CPoint(x0, 20 + 62 * 3 + 5));
    EXPECT_EQ(editor.m_nUndoLevels, levels + 1);
}

TEST_F(Editing, UndoRingKeepsThreeLevels) {
    EXPECT_FALSE(editor.CanUndo()); // the loaded state is the bottom of the ring
    // Five edits: only three can be undone.
    const char keys[] = {'I', 'X', 'Z', 'M', 'T'};
    for (char k : keys)
        Key((UINT)k);
    EXPECT_EQ(editor.m_nUndoLevels, 3);
    const CLadProgram five = program;
    // An AS block's parameters are not in the ring: Undo leaves them as changed; nor are the project texts.
    program.m_tblAS[2] = 0x42;
    program.SetProjInfo(0, "kept");
    editor.TakeUndoSnapshot();
    editor.OnEditUndo();
    EXPECT_EQ(program.m_tblAS[2], 0x42);
    EXPECT_EQ(program.ProjInfo(0), "kept");
    editor.OnEditUndo();
    editor.OnEditUndo();
    EXPECT_FALSE(editor.CanUndo());
    EXPECT_EQ(Cell(0, 2), "Z01-"); // the state after the third edit
    EXPECT_EQ(Cell(0, 3), "    ");
    EXPECT_TRUE(editor.CanRedo());
    editor.OnEditRedo();
    editor.OnEditRedo();
    CLadProgram expected = five;
    expected.SetProjInfo(0, "kept");
    expected.m_tblAS[2] = 0x42;
    EXPECT_TRUE(program == expected);
    // A new edit clears the redo levels.
    editor.OnEditUndo();
    Key('Q');
    EXPECT_FALSE(editor.CanRedo());
    // Running or on the run screen: neither.
    monitor = 1;
    EXPECT_FALSE(editor.CanUndo());
    monitor = 0;
    runScreen = 1;
    EXPECT_FALSE(editor.CanUndo());
}

// What a step puts back: the grid, the line texts, the tables of the timers, counters, comparators, clock
// switches, HMI blocks, data links and PWM blocks, and the HMI screens. The tables of the other blocks, the
// analog settings, the operand comments and the user glyphs stay as they were changed.
TEST_F(Editing, UndoPutsBackOnlyWhatTheRingKeeps) {
    struct Table {
        LadTable table;
        const char* name;
        bool bRestored;
    } tables[] = {{LadTable::T, "T", true},      {LadTable::C, "C", true},   {LadTable::G, "G", true},
                  {LadTable::R, "R", true},      {LadTable::H, "H", true},   {LadTable::L, "L", true},
                  {LadTable::P, "P", true},      {LadTable::A, "A", false},  {LadTable::AS, "AS", false},
                  {LadTable::MD, "MD", false},   {LadTable::MX, "MX", false}, {LadTable::AR, "AR", false},
                  {LadTable::PI, "PI", false},   {LadTable::Shift, "SHIFT", false},
                  {LadTable::DR, "DR", false},   {LadTable::AQ, "AQ", false}, {LadTable::MU, "MU", false}};
    for (const Table& t : tables) {
        SCOPED_TRACE(t.name);
        const CLadProgram before = program;
        program.TableBytes(t.table)[2] ^= 0x5A;
        const CLadProgram changed = program;
        editor.TakeUndoSnapshot();
        editor.OnEditUndo();
        EXPECT_TRUE(program == (t.bRestored ? before : changed));
        editor.TakeUndoSnapshot();
    }
    // The screens and the line texts go back; the operand comments and the user glyphs stay.
    const CLadProgram before = program;
    program.m_hmiPages[3][5] ^= 0x11;
    program.SetComment(7, 2, "line text");
    program.m_notes.SetNote("T01", "noted");
    program.m_tbl60x32[4][9] = 0x3C;
    editor.TakeUndoSnapshot();
    editor.OnEditUndo();
    EXPECT_EQ(program.m_hmiPages[3][5], before.m_hmiPages[3][5]);
    EXPECT_STREQ(program.Comment(7, 2), "");
    EXPECT_STREQ(program.m_notes.GetNote("T01"), "noted");
    EXPECT_EQ(program.m_tbl60x32[4][9], 0x3C);
}

TEST_F(Editing, LinesCopyCutPasteThroughTheEditor) {
    Key('I'); // line 0
    editor.SetCursor(0, 1);
    Key('X'); // line 1
    host.commentTexts[0] = "note";
    editor.SetCursor(0, 1);
    Key('W'); // comment row 1; X01 now on row 2
    EXPECT_FALSE(editor.CanCopyLines());
    editor.m_nCurLine = 0;
    editor.OnMarkSelStart();
    editor.m_nCurLine = 2;
    editor.OnMarkSelEnd();
    ASSERT_TRUE(editor.CanCopyLines());
    editor.OnCopyLines();
    EXPECT_EQ(editor.m_bSelStartSet, 0);
    EXPECT_EQ(editor.m_lineClip.nLines, 3);
    EXPECT_EQ(editor.m_lineClip.nLadderLines, 2);
    ASSERT_TRUE(editor.CanPasteLines());
    editor.SetCursor(0, 3);
    editor.OnPasteLines();
    EXPECT_EQ(program.m_nLineCount, 302);
    EXPECT_EQ(Cursor(), (std::pair{0, 6}));
    EXPECT_EQ(program.m_lineFlags[4], 1);
    EXPECT_EQ(Cell(2, 0), "I01-");
    EXPECT_EQ(Cell(3, 0), "X01-");
    // Cut the comment row: the line count drops, the program lines stay.
    editor.m_nCurLine = 1;
    editor.OnMarkSelStart();
    editor.OnCutLines();
    EXPECT_EQ(program.m_nLineCount, 301);
    EXPECT_EQ(Cell(0, 0), "I01-");
    editor.OnEditUndo();
    EXPECT_EQ(program.m_nLineCount, 302);
    // Paste without room shows the message and changes nothing.
    std::memcpy(program.m_cells + program.CellOffset(299, 3), "\7Q01", 4);
    editor.m_nCurLine = 0;
    editor.OnMarkSelStart();
    editor.OnCopyLines();
    const CLadProgram before = program;
    editor.OnPasteLines();
    EXPECT_TRUE(program == before);
    EXPECT_EQ(host.messages.size(), 1u);
}

// Paste moves the rows below the insertion row down: a comment row takes its texts along, a program row
// leaves the texts of the row it moves onto as they were, and a pasted program row keeps its row's texts.
TEST_F(Editing, PasteMovesTextsOnlyWithCommentRows) {
    Key('I'); // line 0 on row 0
    editor.SetCursor(0, 1);
    Key('X'); // line 1 on row 1
    host.commentTexts[0] = "A";
    editor.SetCursor(0, 1);
    Key('W'); // comment row 1; X01 on row 2
    host.commentTexts[0] = "B";
    editor.SetCursor(0, 3);
    Key('W'); // comment row 3
    ASSERT_EQ(program.m_lineFlags[1], 1);
    ASSERT_EQ(program.m_lineFlags[2], 0);
    ASSERT_EQ(program.m_lineFlags[3], 1);
    // Copy row 0 (one program line) and paste it on the comment row 1.
    editor.m_nCurLine = 0;
    editor.OnMarkSelStart();
    editor.OnCopyLines();
    editor.SetCursor(0, 1);
    editor.OnPasteLines();
    // Rows: 0 I01, 1 I01 (pasted), 2 comment "A", 3 X01, 4 comment "B".
    EXPECT_EQ(program.m_nLineCount, 302);
    const int flags[5] = {0, 0, 1, 0, 1};
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(program.m_lineFlags[r], flags[r]) << "row " << r;
    EXPECT_EQ(Cell(1, 0), "I01-");
    EXPECT_EQ(Cell(2, 0), "X01-");
    EXPECT_EQ(program.Comment(2, 0), "A");
    EXPECT_EQ(program.Comment(4, 0), "B");
    // The program rows keep the texts their rows held (saved with the project, not shown).
    EXPECT_EQ(program.Comment(1, 0), "A");
    EXPECT_EQ(program.Comment(3, 0), "B");
}

TEST_F(Editing, RemovingACoilClearsItsScreenFieldsAndUndoBringsThemBack) {
    // A timer set up (mode 1) whose coil is on line 0, shown by a row field of screen 1 and an embedded field
    // of screen 2.
    std::memcpy(program.m_cells + program.CellOffset(0, program.CellsPerLine() - 1), "\7T01", 4);
    program.m_tblT[2] = 0x10;
    const std::string row = "\xF0T01x1Timer     ", embedded = "On \xF2T01x  s     ";
    ASSERT_EQ(row.size(), 16u);
    ASSERT_EQ(embedded.size(), 16u);
    std::memcpy(program.m_hmiPages[1], row.data(), 16);
    std::memcpy(program.m_hmiPages[2], embedded.data(), 16);
    editor.TakeUndoSnapshot();
    auto screen = [&](int s) { return std::string((const char*)program.m_hmiPages[s], 16); };

    editor.m_nCurLine = 0;
    editor.OnMarkSelStart();
    editor.OnCutLines();
    EXPECT_EQ(screen(1), std::string(16, ' '));
    EXPECT_EQ(screen(2), "On" + std::string(8, ' ') + "s     ");
    editor.OnEditUndo();
    EXPECT_EQ(screen(1), row);
    EXPECT_EQ(screen(2), embedded);
}

TEST_F(Editing, RangeDragAndPanelPin) {
    const int x0 = editor.GridLeft();
    // Down on line 3, straight down to 4 and on to 6: the range 4-6.
    editor.OnLButtonDown(CPoint(x0 + 10, 20 + 62 * 3 + 5));
    editor.OnMouseMove(CPoint(x0 + 10, 20 + 62 * 4 + 5), true);
    editor.OnMouseMove(CPoint(x0 + 10, 20 + 62 * 6 + 5), true);
    EXPECT_EQ(editor.m_nSelStart, 4);
    EXPECT_EQ(editor.m_nSelEnd, 6);
    // Sideways first, then down: 3-6.
    editor.OnLButtonDown(CPoint(x0 + 10, 20 + 62 * 3 + 5));
    editor.OnMouseMove(CPoint(x0 + 140, 20 + 62 * 3 + 5), true);
    editor.OnMouseMove(CPoint(x0 + 140, 20 + 62 * 6 + 5), true);
    EXPECT_EQ(editor.m_nSelStart, 3);
    EXPECT_EQ(editor.m_nSelEnd, 6);
    // Running: no range.
    simulation = 1;
    editor.OnLButtonDown(CPoint(x0 + 10, 20 + 62 * 3 + 5));
    editor.OnMouseMove(CPoint(x0 + 10, 20 + 62 * 5 + 5), true);
    EXPECT_EQ(editor.m_bSelStartSet, 0);
    simulation = 0;
    // Pin, unpin, the next rest stays hidden, the one after shows it.
    std::memcpy(program.m_cells + program.CellOffset(1, 3), "\7T01", 4);
    const CPoint coil(x0 + 380, 20 + 62 + 5);
    editor.OnMouseMove(coil, false);
    EXPECT_EQ(editor.m_rows.hover[1], 1);
    editor.OnLButtonDown(coil);
    EXPECT_EQ(editor.m_rows.pinned[1], 1);
    editor.OnLButtonDown(coil);
    EXPECT_EQ(editor.m_rows.pinned[1], 0);
    editor.OnMouseMove(coil, false);
    EXPECT_EQ(editor.m_rows.hover[1], 0);
    editor.OnMouseMove(coil, false);
    EXPECT_EQ(editor.m_rows.hover[1], 1);
    // A blank coil pins nothing.
    const CPoint blank(x0 + 380, 20 + 62 * 2 + 5);
    editor.OnLButtonDown(blank);
    EXPECT_EQ(editor.m_rows.pinned[2], 0);
    // Cursors: the X tool over a contact zone on a move, a press and a release alike.
    editor.SelectTool(kKindX);
    std::memcpy(program.m_cells + program.CellOffset(8, 0), "I01-", 4);
    editor.OnMouseMove(CPoint(x0 + 10, 20 + 62 * 8 + 5), false);
    EXPECT_EQ(host.cursor, 183u);
}

// The pointer's cursor by tool, place and event, worked from the cursor table: the coil tools of a move and of a
// release, the tools taking 199 beside the coil only on a move, the link tool not on a release, a text line
// (cursor B on a move; on a release the contact tools go on to 182, the line tool 171, a coil tool over the coil
// zone 198), the fifth contact zone and the coil zone of 6-cell lines by event, and move mode.
TEST_F(Editing, CursorByToolPlaceAndEvent) {
    host.commentTexts[0] = "text";
    editor.SetCursor(0, 3);
    Key('W'); // row 3 is a text line
    ASSERT_EQ(program.m_lineFlags[3], 1);
    enum Event { Move, Down, Up };
    struct Case {
        const char* name;
        bool bWide;
        int tool;
        int primeDx; // a move there first (-1000: none)
        Event event;
        int dx, row;
        UINT cursor;
    } cases[] = {
        {"H beside the coil", false, kKindH, -1000, Move, 10, 1, 199},
        {"H over the coil", false, kKindH, -1000, Move, 380, 1, 198},
        {"AS beside the coil on a move", false, kKindAS, -1000, Move, 10, 1, 199},
        {"AS beside the coil on a release keeps it", false, kKindAS, 380, Up, 10, 1, 198},
        {"SHIFT is no coil tool of a release", false, kKindShift, 10, Up, 380, 1, 199},
        {"link tool over a link place", false, kToolVLink, -1000, Move, 70, 1, 165},
        {"link tool elsewhere", false, kToolVLink, -1000, Move, 10, 1, 166},
        {"link tool: a release sets none", false, kToolVLink, 10, Up, 70, 1, 166},
        {"line tool over a contact", false, kToolLine, -1000, Move, 10, 1, 170},
        {"line tool over a link place", false, kToolLine, -1000, Move, 70, 1, 171},
        {"delete tool in the lines", false, kToolDelete, -1000, Move, 10, 1, 190},
        {"delete tool beside them", false, kToolDelete, -1000, Move, 500, 1, 191},
        {"line tool on a text line, move", false, kToolLine, -1000, Move, 10, 3, 182},
        {"line tool on a text line, release", false, kToolLine, 10, Up, 10, 3, 171},
        {"Q over the coil of a text line, move", false, kKindQ, -1000, Move, 380, 3, 182},
        {"Q over the coil of a text line, release", false, kKindQ, 10, Up, 380, 3, 198},
        {"X in the fifth contact's move zone", true, kKindX, -1000, Move, 470, 1, 183},
        {"X there on a release", true, kKindX, 470, Up, 470, 1, 182},
        {"Q left of the move's coil zone", true, kKindQ, -1000, Move, 595, 1, 182},
        {"Q there on a press: the press's coil zone", true, kKindQ, -1000, Down, 595, 1, 198},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if ((program.m_bWideLines != 0) != c.bWide)
            editor.OnGridVariant(c.bWide);
        ASSERT_EQ(program.m_bWideLines != 0, c.bWide);
        const int x0 = editor.GridLeft();
        editor.SelectTool(c.tool);
        const int y = 20 + 62 * c.row + 5;
        if (c.primeDx != -1000)
            editor.OnMouseMove(CPoint(x0 + c.primeDx, y), false);
        const CLadProgram before = program;
        const CPoint pt(x0 + c.dx, y);
        if (c.event == Move)
            editor.OnMouseMove(pt, false);
        else if (c.event == Down)
            editor.OnLButtonDown(pt);
        else
            editor.OnLButtonUp(pt);
        EXPECT_EQ(host.cursor, c.cursor);
        EXPECT_TRUE(program == before) << "a contact tool pressed at a link place places nothing";
    }
    // Move mode (the right button drops the tool): 163 over the lines, the system arrow beside them.
    editor.OnRButtonUp(CPoint(editor.GridLeft() + 10, 87));
    editor.OnMouseMove(CPoint(editor.GridLeft() + 10, 87), false);
    EXPECT_EQ(host.cursor, 163u);
    editor.OnMouseMove(CPoint(editor.GridLeft() + 700, 87), false);
    EXPECT_EQ(host.cursor, 0u);
}

TEST_F(Editing, GridSwitchClearsUndo) {
    Key('I');
    editor.SetCursor(6, 0);
    Key('Q');
    editor.SetCursor(10, 0);
    editor.OnGridVariant(true);
    EXPECT_EQ(program.m_bWideLines, 1);
    EXPECT_EQ(Cell(0, 5), "\7Q01");
    EXPECT_FALSE(editor.CanUndo());
    editor.SetCursor(10, 3);
    editor.OnGridVariant(false);
    EXPECT_EQ(program.m_bWideLines, 0);
    EXPECT_EQ(Cursor(), (std::pair{6, 3}));
    EXPECT_EQ(Cell(0, 3), "\7Q01");
    // Refused: the message, nothing changed.
    std::memcpy(program.m_cells + program.CellOffset(250, 0), "I01-", 4);
    editor.OnGridVariant(true);
    EXPECT_EQ(program.m_bWideLines, 0);
    EXPECT_EQ(host.messages.size(), 1u);
}

// The line width switch keeps the panels pinned on their lines in both directions (the lines keep their
// places; only their coils move, column 6 to 10 and back): a click on a coil pins its panel, the switch leaves
// the pins as they were, and a click on the moved coil unpins it.
TEST_F(Editing, GridSwitchKeepsThePinnedPanels) {
    std::memcpy(program.m_cells + program.CellOffset(1, 3), "\7T01", 4);
    std::memcpy(program.m_cells + program.CellOffset(3, 3), "\7C02", 4);
    editor.OnLButtonDown(At(editor.CoilColumn(), 1));
    editor.OnLButtonDown(At(editor.CoilColumn(), 3));
    ASSERT_EQ(editor.m_rows.pinned[1], 1);
    ASSERT_EQ(editor.m_rows.pinned[3], 1);
    editor.OnGridVariant(true);
    ASSERT_EQ(program.m_bWideLines, 1);
    ASSERT_EQ(Cell(1, 5), "\7T01");
    EXPECT_EQ(editor.m_rows.pinned[1], 1);
    EXPECT_EQ(editor.m_rows.pinned[3], 1);
    editor.OnLButtonDown(At(editor.CoilColumn(), 1)); // the coil in its new column
    EXPECT_EQ(editor.m_rows.pinned[1], 0);
    editor.OnGridVariant(false);
    ASSERT_EQ(program.m_bWideLines, 0);
    ASSERT_EQ(Cell(3, 3), "\7C02");
    EXPECT_EQ(editor.m_rows.pinned[1], 0);
    EXPECT_EQ(editor.m_rows.pinned[3], 1);
    editor.OnLButtonDown(At(editor.CoilColumn(), 3));
    EXPECT_EQ(editor.m_rows.pinned[3], 0);
}

TEST_F(Editing, TrimLines) {
    host.commentTexts[0] = "x";
    Key('W');
    Key('W');
    EXPECT_EQ(program.m_nLineCount, 302);
    EXPECT_TRUE(editor.CanTrimLines());
    editor.OnTrimLines();
    EXPECT_EQ(program.m_nLineCount, 300);
    EXPECT_FALSE(editor.CanTrimLines());
}

} // namespace
