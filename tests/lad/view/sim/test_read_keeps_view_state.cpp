// Online > Read on QuarnLAD's real view replaces the program, and leaves what the view keeps beside it: the
// line clipboard, the display options, the cursor, the tool and the marked line range; the program read is the
// bottom of the undo ring.
#include "tests/lad/view/sim/OnlineViewFixture.h"

#include "platform/testing/Input.h"

#include <string>

namespace lad::test {
namespace {

// Lines copied before the Read stay on the line clipboard and paste into the program read, and a display option
// switched off stays off. Line 0 (I01 driving Q01) copied, View > Operand Rows off, Online > Read: the option's
// item is still unchecked, Paste is offered, and it puts the copied line in at the selected cell's line 0 with
// the line read there one line down.
TEST_F(LadOnlineViewTest, AReadKeepsTheLineClipboardAndTheDisplayOptions) {
    Linked();
    platform::test::Move(view->GetSafeHwnd(), CellClient(0, 0));
    Command(ID_LINES_MARK_START);
    Command(ID_LINES_COPY);
    ASSERT_TRUE(Enabled(ID_LINES_PASTE));
    ASSERT_EQ(UpdateState(ID_VIEW_OPERAND_ROWS).second, 1);
    Command(ID_VIEW_OPERAND_ROWS);
    ASSERT_EQ(UpdateState(ID_VIEW_OPERAND_ROWS).second, 0);
    Read();
    EXPECT_EQ(UpdateState(ID_VIEW_OPERAND_ROWS).second, 0) << "the option stays off";
    ASSERT_TRUE(Enabled(ID_LINES_PASTE)) << "the clipboard still holds the line";
    const CLadProgram& p = view->m_program;
    const std::string lineRead(p.m_cells + p.CellOffset(0, 0), (size_t)p.m_nLineBytes);
    Command(ID_LINES_PASTE);
    EXPECT_EQ(std::string(p.m_cells + p.CellOffset(0, 0), 3), "I01");
    EXPECT_EQ(std::string(p.m_cells + p.CellOffset(0, 3) + 1, 3), "Q01");
    EXPECT_EQ(std::string(p.m_cells + p.CellOffset(1, 0), (size_t)p.m_nLineBytes), lineRead);
}

// The editing state stays as the user left it: the cursor moved by the keys to line 2, lines 1 to 2 marked, the
// horizontal line tool chosen. After Online > Read the cursor is on that cell, Copy Lines is offered over the
// same range, and a click on line 5's first cell draws a wire there.
TEST_F(LadOnlineViewTest, AReadKeepsTheCursorTheToolAndTheMarkedLines) {
    Linked();
    view->SetFocus();
    for (UINT key : {VK_DOWN, VK_DOWN, VK_RIGHT}) {
        platform::test::PressKey(key);
        env.Pump();
    }
    int column = -1, row = -1;
    ASSERT_TRUE(view->m_editor.FindCursor(column, row));
    ASSERT_EQ(row, 2);
    const int cursorColumn = column;
    ASSERT_GT(cursorColumn, 0);
    platform::test::Move(view->GetSafeHwnd(), CellClient(0, 1));
    Command(ID_LINES_MARK_START);
    platform::test::Move(view->GetSafeHwnd(), CellClient(0, 2));
    Command(ID_LINES_MARK_END);
    Command(ID_TOOL_HLINE);
    ASSERT_TRUE(Enabled(ID_LINES_COPY));
    Read();
    ASSERT_TRUE(view->m_editor.FindCursor(column, row));
    EXPECT_EQ(row, 2);
    EXPECT_EQ(column, cursorColumn);
    EXPECT_TRUE(Enabled(ID_LINES_COPY)) << "the marked lines stay marked";
    EXPECT_EQ(view->m_editor.m_nSelStart, 1);
    EXPECT_EQ(view->m_editor.m_nSelEnd, 2);
    const CLadProgram& p = view->m_program;
    ASSERT_NE(p.m_cells[p.CellOffset(5, 0)], '-') << "line 5 read without a wire";
    platform::test::Click(view->GetSafeHwnd(), CellClient(0, 5));
    platform::test::PressKey(VK_ESCAPE);
    env.Pump();
    EXPECT_EQ(p.m_cells[p.CellOffset(5, 0)], '-') << "the tool stays chosen";
}

// Undo and Redo after a Read leave the program read: an edit before the Read (line 0 copied and pasted) is not
// one Undo away from the program read, and no Redo brings back the project as it was before the Read.
TEST_F(LadOnlineViewTest, UndoAndRedoAfterAReadKeepTheProgramRead) {
    Linked();
    platform::test::Move(view->GetSafeHwnd(), CellClient(0, 0));
    Command(ID_LINES_MARK_START);
    Command(ID_LINES_COPY);
    Command(ID_LINES_PASTE);
    ASSERT_TRUE(Enabled(ID_EDIT_UNDO)) << "the paste is one step";
    Read();
    const CLadProgram& p = view->m_program;
    auto grid = [&p] { return std::string(p.m_cells, (size_t)(p.m_nGridLines * p.m_nLineBytes)); };
    const std::string read = grid();
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(grid(), read) << "Undo";
    Command(ID_EDIT_REDO);
    EXPECT_EQ(grid(), read) << "Redo";
}

} // namespace
} // namespace lad::test
