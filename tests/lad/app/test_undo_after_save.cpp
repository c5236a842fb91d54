// Undo and Redo after a Save on QuarnLAD's real view: a step that changes the program marks the project, so
// closing asks before the taken-back edit is lost (or the file keeps an edit the user took back).
#include "LadShellSession.h"

#include "lad/program/CliFile.h"

#include "platform/testing/Input.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace lad::test {
namespace {

class LadUndoAfterSaveTest : public ::testing::Test, public LadShellSession {
protected:
    void SetUp() override { Begin(); }
    void TearDown() override { End(); }
    // The grid's two planes of a program.
    static std::string Grid(const CLadProgram& program) {
        return std::string(program.m_cells, sizeof program.m_cells) +
               std::string(program.m_links, sizeof program.m_links);
    }
    // The grid of the project file as the program reads it.
    static std::string FileGrid(const std::string& path) {
        CLadProgram program;
        CliDocFields doc;
        EXPECT_TRUE(OpenCliFile(path.c_str(), program, doc).Ok());
        return Grid(program);
    }
};

TEST_F(LadUndoAfterSaveTest, UndoAndRedoAfterSaveMarkTheProjectAndCloseAsks) {
    ASSERT_TRUE(Start());
    CZephLADDERDoc* pDoc = NewProject(0);
    ASSERT_NE(pDoc, nullptr);
    CZephLADDERView* pView = ActiveView();
    ASSERT_NE(pView, nullptr);
    CLadProgram& program = pView->m_program;
    const std::string empty = Grid(program);

    // A horizontal line drawn on line 0's first cell with the tool, then File Save under a name.
    Command(ID_TOOL_HLINE);
    platform::test::Click(pView->GetSafeHwnd(), CellClient(pView, 0, 0));
    platform::test::PressKey(VK_ESCAPE);
    ASSERT_NE(Grid(program), empty);
    const std::string drawn = Grid(program);
    const std::string path = env.Folder() + "/undo.cli";
    env.Respond().ExpectFileDialog(CString(path.c_str()));
    Command(ID_FILE_SAVE);
    ASSERT_TRUE(env.Respond().VerifyAllAnswered());
    ASSERT_FALSE(pDoc->IsModified());

    // Edit > Undo takes the line back: the project differs from its file.
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(Grid(program), empty);
    EXPECT_TRUE(pDoc->IsModified()) << "an Undo after Save marks the project";

    // Saved again, Edit > Redo brings the line back: marked again.
    Command(ID_FILE_SAVE);
    ASSERT_FALSE(pDoc->IsModified());
    EXPECT_EQ(FileGrid(path), empty);
    Command(ID_EDIT_REDO);
    EXPECT_EQ(Grid(program), drawn);
    EXPECT_TRUE(pDoc->IsModified()) << "a Redo after Save marks the project";

    // Undo once more, then close: the question comes; No keeps the file as saved last (the empty program).
    Command(ID_EDIT_UNDO);
    env.Respond().ExpectMessageBox("Modified", IDNO);
    Frame()->SendMessage(WM_CLOSE);
    env.Pump();
    EXPECT_TRUE(env.Respond().VerifyAllAnswered()) << "closing asks";
    EXPECT_EQ(GetMainFrame(), nullptr);
    EXPECT_EQ(FileGrid(path), empty);
}

} // namespace
} // namespace lad::test
