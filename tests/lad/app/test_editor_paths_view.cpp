// The ladder editor's mouse and key paths on QuarnLAD's real view, headless: where the cursor goes after a
// comment row's texts are edited, the delete tool at a link place of the first line, and the comment groups an
// operand chosen in the operand dialog leaves in the saved project.
#include "LadShellSession.h"

#include "CliTestSupport.h"

#include "lad/LadCommandIds.h"
#include "lad/dialogs/blocktable/BlockTableDlg.h"
#include "lad/program/LadderEdits.h"

#include "platform/testing/Input.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace lad::test {
namespace {

namespace input = platform::test;
using platform::test::DialogDriver;

constexpr int kLineCommentDialog = 169;
constexpr int kOperandDialog = 159;

class EditorPathsViewTest : public ::testing::Test, public LadShellSession {
protected:
    void SetUp() override {
        Begin();
        ASSERT_TRUE(Start());
        ASSERT_NE(NewProject(0), nullptr);
        pView = ActiveView();
        ASSERT_NE(pView, nullptr);
        hView = pView->GetSafeHwnd();
    }
    void TearDown() override { End(); }
    // The marked cell (half-column, row), or (-1, -1).
    std::pair<int, int> Cursor() const {
        for (int r = 0; r < kDisplayRows; ++r)
            for (int c = 0; c < kSelColumns; ++c)
                if (pView->m_editor.m_cellSel[c][r] == 1)
                    return {c, r};
        return {-1, -1};
    }
    CZephLADDERView* pView = nullptr;
    HWND hView = nullptr;
};

// After the texts of a comment row are edited (a double click on the row, or Space on it) the cursor goes one
// row down in the column it stood in: a double click on the row's third column puts it on the third column of
// the row below, Space from the fifth column on the fifth.
TEST_F(EditorPathsViewTest, EditingACommentRowMovesTheCursorOneRowDownInItsColumn) {
    // W at row 2 inserts a comment row there (the dialog's OK on its texts).
    env.Respond().Expect(kLineCommentDialog, [](DialogDriver& d) {
        d.SetText(1042, "Pump");
        d.Ok();
    });
    input::Click(hView, CellClient(pView, 0, 2));
    input::PressKey('W');
    ASSERT_TRUE(env.Respond().VerifyAllAnswered());
    ASSERT_EQ(pView->m_program.m_lineFlags[2], 1);

    env.Respond().Expect(kLineCommentDialog, [](DialogDriver& d) {
        d.SetText(1042, "Pump 1");
        d.Ok();
    });
    input::DoubleClick(hView, CellClient(pView, 2, 2));
    ASSERT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_STREQ(pView->m_program.Comment(2, 0), "Pump 1");
    EXPECT_EQ(Cursor(), (std::pair{2, 3})) << "the double click's column, one row down";

    input::Click(hView, CellClient(pView, 4, 2));
    ASSERT_EQ(Cursor(), (std::pair{4, 2}));
    env.Respond().Expect(kLineCommentDialog, [](DialogDriver& d) {
        d.SetText(1042, "Pump 2");
        d.Ok();
    });
    input::PressKey(VK_SPACE);
    ASSERT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_STREQ(pView->m_program.Comment(2, 0), "Pump 2");
    EXPECT_EQ(Cursor(), (std::pair{4, 3})) << "Space's column, one row down";
}

// The delete tool at a link place of the first program line: without a link up there it asks for the line's
// deletion ("Delete line 1?"); with a link up (a first line read from a file that carries one) it does nothing,
// neither asking nor changing the project, from the Tools menu's tool as from the Delete key. Below the first
// line the same link up is removed.
TEST_F(EditorPathsViewTest, DeleteAtALinkUpOfTheFirstLineDoesNothing) {
    CLadProgram fileProgram;
    const int cell0 = fileProgram.CellOffset(0, 0), cell1 = fileProgram.CellOffset(1, 0);
    for (int cell : {cell0, cell1}) {
        std::memcpy(fileProgram.m_cells + cell, "I01", 3);
        fileProgram.m_cells[cell + 3] = kConnUp;
        fileProgram.m_links[cell + 2] = kLinkUp;
    }
    // Line 0's connector carries its link up and the link down to line 1.
    fileProgram.m_cells[cell0 + 3] = kConnBoth;
    const std::string path = env.Folder() + "/first-line-link.cli";
    {
        std::ofstream out(path, std::ios::binary);
        out << ladtest::WriteToBytes(fileProgram, CliDocFields{});
    }
    Open(path);
    CZephLADDERView* pOpened = ActiveView();
    ASSERT_NE(pOpened, nullptr);
    ASSERT_EQ(ActiveDoc()->GetPathName(), CString(path.c_str()));
    const HWND hOpened = pOpened->GetSafeHwnd();
    CLadProgram& p = pOpened->m_program;
    ASSERT_EQ(p.m_links[cell0 + 2], kLinkUp);
    ASSERT_FALSE(ActiveDoc()->IsModified());
    const CLadProgram opened = p;

    // The delete tool of the Tools menu on the link place after line 0's first cell.
    input::Click(hOpened, CellClient(pOpened, 4, 3));
    Command(ID_TOOL_DELETE);
    ASSERT_EQ(pOpened->m_editor.m_nTool, kToolDelete);
    input::Click(hOpened, CellClient(pOpened, 1, 0));
    EXPECT_TRUE(env.Respond().VerifyAllAnswered()) << "no question";
    EXPECT_TRUE(p == opened);
    EXPECT_FALSE(ActiveDoc()->IsModified());
    input::PressKey(VK_ESCAPE);
    // The Delete key there.
    input::Click(hOpened, CellClient(pOpened, 1, 0));
    input::PressKey(VK_DELETE);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered()) << "no question";
    EXPECT_TRUE(p == opened);
    EXPECT_FALSE(ActiveDoc()->IsModified());

    // Line 0's other link place has no link up: the line's deletion is asked (No keeps it).
    input::Click(hOpened, CellClient(pOpened, 3, 0));
    env.Respond().ExpectMessageBox("Delete line 1?", IDNO);
    input::PressKey(VK_DELETE);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_TRUE(p == opened);
    // Line 1's link up is removed: its connector keeps the wire of I01, line 0's loses the link down.
    input::Click(hOpened, CellClient(pOpened, 1, 1));
    input::PressKey(VK_DELETE);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(p.m_links[cell1 + 2], 0);
    EXPECT_EQ(p.m_cells[cell1 + 3], kConnWire);
    EXPECT_EQ(p.m_cells[cell0 + 3], kConnUp);
    EXPECT_TRUE(ActiveDoc()->IsModified());
}

// An operand given in the operand dialog and a block given in the block-table dialog, each without a comment,
// leave their family's comment group (empty) in the project, as the comments were stored for them: the saved
// file's comment block holds two groups, I (key 1) and T (key 8), each of no entry.
TEST_F(EditorPathsViewTest, OperandsGivenWithoutACommentKeepTheirFamilysGroupInTheFile) {
    env.Respond().Expect(kOperandDialog, [](DialogDriver& d) { d.Ok(); });
    input::Click(hView, CellClient(pView, 0, 0));
    input::PressKey('I');
    env.Respond().Expect(CBlockTableDlg::IDD, [](DialogDriver& d) { d.Ok(); });
    input::Click(hView, CellClient(pView, 6, 0));
    input::PressKey('T');
    ASSERT_TRUE(env.Respond().VerifyAllAnswered());
    const CLadProgram& p = pView->m_program;
    ASSERT_EQ(std::string(p.m_cells + p.CellOffset(0, 0), 4), "I01-");
    ASSERT_EQ(std::string(p.m_cells + p.CellOffset(0, 3), 4), "\7T01");

    const std::string path = env.Folder() + "/empty-groups.cli";
    SaveAs(path);
    ASSERT_FALSE(ActiveDoc()->IsModified());
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const CliDocFields doc{ActiveDoc()->m_nStationId, ActiveDoc()->m_nModelCode};
    const ladtest::AssembledFile assembled = ladtest::AssembleCurrent(p, doc);
    const size_t at = assembled.offsets.at("notes");
    ASSERT_EQ(bytes.substr(0, kHeaderBytes), std::string(p.m_header, kHeaderBytes))
        << "the program's own header";
    ASSERT_EQ(bytes.substr(kHeaderBytes, at - kHeaderBytes),
              assembled.bytes.substr(kHeaderBytes, at - kHeaderBytes))
        << "the blocks before the comments";
    ladtest::ByteWriter notes;
    notes.Dw(2); // groups
    notes.Dw(0); // I: no entry
    notes.Dw(1);
    notes.Dw(0); // T: no entry
    notes.Dw(8);
    EXPECT_EQ(bytes.substr(at, notes.Size()), notes.s);
}

} // namespace
} // namespace lad::test
