// The ladder editor's mouse and key paths on QuarnLAD's real view, headless: where the cursor goes after a
// comment row's texts are edited, the delete tool at a link place of the first line, and the comment groups an
// operand chosen in the operand dialog leaves in the saved project.
#include "LadShellSession.h"

#include "CliTestSupport.h"

#include "lad/LadCommandIds.h"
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

} // namespace
} // namespace lad::test
