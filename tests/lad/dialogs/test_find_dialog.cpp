// The Find window on a recording host: Find Next moves the cursor and scrolls, no wrap-around gives the
// not-found message, an invalid or unavailable operand its message, Find All fills the list and a row picked
// moves the cursor; Cancel hides the window.
#include "lad/dialogs/FindOperandDlg.h"

#include "common/dialogs/MessageDlg.h"

#include "tests/common/controls/UiSupport.h"
#include "tests/lad/dialogs/LadViewTest.h"

#include "platform/testing/Snapshot.h"

#include <gtest/gtest.h>

#include <cstring>

namespace lad::test {
namespace {

using platform::test::DialogDriver;

class RecordingFindHost : public IFindHost {
public:
    CLadProgram program;
    int modelCode = 0x04 | 0x20;
    int line = 0, column = 0, moves = 0;
    const CLadProgram& FindProgram() override { return program; }
    int FindModelCode() override { return modelCode; }
    void GetCursorCell(int& nLine, int& nColumn) override { nLine = line, nColumn = column; }
    void SetCursorCell(int nLine, int nColumn) override { line = nLine, column = nColumn, ++moves; }
};

class FindDialogTest : public ::testing::Test {
protected:
    platform::test::UiEnvironment env;
    ResourceLibrary lad{"laddll.dll"};
    RecordingFindHost host;
    CFindOperandDlg dlg;

    void SetUp() override {
        host.program.BlankGrid();
        std::memcpy(host.program.m_cells + 0, "I01-", 4);
        std::memcpy(host.program.m_cells + 16 * 5 + 8, "I01-", 4);
        std::memcpy(host.program.m_cells + 16 * 7 + 12, "-T05", 4);
        host.program.m_notes.SetNote("T05", "pump");
        ASSERT_TRUE(dlg.Create(CFindOperandDlg::IDD, nullptr));
        dlg.SetOwnerView(&host);
        dlg.ShowWindow(SW_SHOW);
        env.Pump();
    }
    void TearDown() override { dlg.DestroyWindow(); }
};

TEST_F(FindDialogTest, FindNextAllAndMessages) {
    DialogDriver d(dlg.GetSafeHwnd(), CFindOperandDlg::IDD);
    EXPECT_FALSE(d.IsEnabled(CFindOperandDlg::kCommentEdit));
    d.SetText(CFindOperandDlg::kOperandEdit, "I1");
    d.Click(CFindOperandDlg::kFindNext);
    EXPECT_EQ(host.line, 5);
    EXPECT_EQ(host.column, 4);
    EXPECT_STREQ(dlg.m_strOperand, "I01");
    // No wrap-around: the not-found message, the cursor stays.
    env.Respond().Expect(158, [](DialogDriver& m) {
        EXPECT_STREQ(m.Caption(), "Find");
        m.Cancel();
    });
    d.Click(CFindOperandDlg::kFindNext);
    EXPECT_EQ(host.line, 5);
    // An invalid operand and one the model lacks.
    env.Respond().Expect(158, [](DialogDriver& m) { m.Cancel(); });
    d.SetText(CFindOperandDlg::kOperandEdit, "I0D");
    d.Click(CFindOperandDlg::kFindNext);
    host.modelCode = 0;
    env.Respond().Expect(158, [](DialogDriver& m) { m.Cancel(); });
    d.SetText(CFindOperandDlg::kOperandEdit, "P1");
    d.Click(CFindOperandDlg::kFindNext);
    EXPECT_EQ(host.moves, 1);
    // Find All by comment, then a row picked moves the cursor.
    d.Click(CFindOperandDlg::kModeComment);
    EXPECT_TRUE(d.IsEnabled(CFindOperandDlg::kCommentEdit));
    d.SetText(CFindOperandDlg::kCommentEdit, "pump");
    d.Click(CFindOperandDlg::kFindAll);
    ASSERT_EQ(dlg.m_list.GetItemCount(), 1);
    EXPECT_STREQ(dlg.m_list.GetItemText(0, 1), "T05");
    EXPECT_STREQ(dlg.m_list.GetItemText(0, 2), "008");
    platform::test::SaveSnapshot(d.Window(), QUARN_ARTEFACT_DIR "/lad-find.png");
    dlg.m_list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    env.Pump();
    EXPECT_EQ(host.line, 7);
    EXPECT_EQ(host.column, 6);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    d.Cancel();
    EXPECT_FALSE(dlg.IsWindowVisible());
    EXPECT_TRUE(::IsWindow(dlg.GetSafeHwnd()));
}

// S01 is the coil S01 only: the arithmetic coil AS01 above it ends in the same three bytes but is another
// element. Find Next passes it, and Find All lists the coil S01 alone.
TEST_F(FindDialogTest, ATwoLetterCoilIsNoHitForItsLastThreeBytes) {
    std::memcpy(host.program.m_cells + 16 * 2 + 12, "AS01", 4);
    std::memcpy(host.program.m_cells + 16 * 9 + 12, "\x07S01", 4);
    DialogDriver d(dlg.GetSafeHwnd(), CFindOperandDlg::IDD);
    d.SetText(CFindOperandDlg::kOperandEdit, "S1");
    d.Click(CFindOperandDlg::kFindNext);
    EXPECT_EQ(host.line, 9);
    EXPECT_EQ(host.column, 6);
    d.Click(CFindOperandDlg::kFindAll);
    ASSERT_EQ(dlg.m_list.GetItemCount(), 1);
    EXPECT_STREQ(dlg.m_list.GetItemText(0, 2), "010");
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// A click on a Find All row takes the cursor to its cell, also a click on the row already selected after the
// cursor moved on.
TEST_F(FindDialogTest, ClickOnTheSelectedRowMovesTheCursorBack) {
    DialogDriver d(dlg.GetSafeHwnd(), CFindOperandDlg::IDD);
    d.SetText(CFindOperandDlg::kOperandEdit, "I01");
    d.Click(CFindOperandDlg::kFindAll);
    ASSERT_EQ(dlg.m_list.GetItemCount(), 2);
    auto clickRow = [&](int row) {
        CRect rc;
        ASSERT_TRUE(dlg.m_list.GetSubItemRect(row, 1, LVIR_BOUNDS, rc));
        platform::test::Click(dlg.m_list.GetSafeHwnd(), rc.CenterPoint());
        env.Pump();
    };
    clickRow(1);
    EXPECT_EQ(host.line, 5);
    EXPECT_EQ(host.column, 4);
    host.line = 9, host.column = 0; // the user moved the cursor on in the ladder
    env.Time().Advance(2000);         // a click of its own, no double click
    clickRow(1);
    EXPECT_EQ(host.line, 5);
    EXPECT_EQ(host.column, 4);
}

using FindOnViewTest = LadViewTest;

// On QuarnLAD's real view: Edit > Find, the operand typed, Find Next downward from the cursor's cell sets the
// one cursor mark at the match; a match far below is scrolled into sight; upward goes back to the first one;
// Find All lists both with their display lines.
TEST_F(FindOnViewTest, FindNextMovesTheViewsCursorAndScrollsTheLineIntoSight) {
    CLadProgram& p = view->m_program;
    ASSERT_GE(p.m_nGridLines, 150);
    std::memcpy(p.m_cells + p.CellOffset(4, 1), "I05-", 4);
    std::memcpy(p.m_cells + p.CellOffset(141, 2), "I05-", 4);
    Command(ID_EDIT_FIND);
    ASSERT_NE(view->m_pFindDlg, nullptr);
    ASSERT_TRUE(view->m_pFindDlg->IsWindowVisible());
    DialogDriver d(view->m_pFindDlg->GetSafeHwnd(), CFindOperandDlg::IDD);
    d.SetText(CFindOperandDlg::kOperandEdit, "I5");
    d.Click(CFindOperandDlg::kFindNext);
    auto marks = [&] {
        std::vector<std::pair<int, int>> out;
        for (int col = 0; col < kSelColumns; ++col)
            for (int line = 0; line < kDisplayRows; ++line)
                if (view->m_editor.m_cellSel[col][line])
                    out.emplace_back(line, col);
        return out;
    };
    EXPECT_EQ(marks(), (std::vector<std::pair<int, int>>{{4, 2}}));
    d.Click(CFindOperandDlg::kFindNext);
    EXPECT_EQ(marks(), (std::vector<std::pair<int, int>>{{141, 4}}));
    CRect rc;
    view->GetClientRect(&rc);
    const int top = view->GetScrollPosition().y;
    EXPECT_LE(top, kGridTop + 141 * kRowPixels) << "line 141 is not below the view's top";
    EXPECT_GE(top + rc.Height(), kGridTop + 142 * kRowPixels) << "line 141 is in sight";
    d.Click(CFindOperandDlg::kUpward);
    d.Click(CFindOperandDlg::kFindNext);
    EXPECT_EQ(marks(), (std::vector<std::pair<int, int>>{{4, 2}}));
    d.Click(CFindOperandDlg::kFindAll);
    ASSERT_EQ(view->m_pFindDlg->m_list.GetItemCount(), 2);
    EXPECT_STREQ(view->m_pFindDlg->m_list.GetItemText(0, 2), "005");
    EXPECT_STREQ(view->m_pFindDlg->m_list.GetItemText(1, 2), "142");
    d.Cancel();
}

// Enter in the Find window does nothing: no search runs and the window stays; Escape hides it.
TEST_F(FindOnViewTest, EnterIsSwallowedAndEscapeHides) {
    CLadProgram& p = view->m_program;
    std::memcpy(p.m_cells + p.CellOffset(4, 1), "I05-", 4);
    Command(ID_EDIT_FIND);
    ASSERT_NE(view->m_pFindDlg, nullptr);
    DialogDriver d(view->m_pFindDlg->GetSafeHwnd(), CFindOperandDlg::IDD);
    d.Type(CFindOperandDlg::kOperandEdit, "I5");
    d.Press(VK_RETURN);
    EXPECT_EQ(view->m_editor.m_cellSel[2][4], 0) << "Enter ran no Find Next";
    EXPECT_TRUE(view->m_pFindDlg->IsWindowVisible());
    d.Press(VK_ESCAPE);
    EXPECT_FALSE(view->m_pFindDlg->IsWindowVisible());
    EXPECT_TRUE(::IsWindow(view->m_pFindDlg->GetSafeHwnd()));
}

// An operand Find refuses is named in the message as the check left it: filled with blanks to four characters
// (a single character first takes one blank), cut to three or four only when its form was read whole.
TEST_F(FindOnViewTest, InvalidOperandMessageNamesTheTextAsFilledOut) {
    Command(ID_EDIT_FIND);
    ASSERT_NE(view->m_pFindDlg, nullptr);
    DialogDriver d(view->m_pFindDlg->GetSafeHwnd(), CFindOperandDlg::IDD);
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"Ig", "The operand Ig   is invalid"},   // "Ig" + two blanks: the second character is no hex digit
        {"K", "The operand K    is invalid"},    // "K" + one blank + two more: no operand starts with K
        {"ASG", "The operand ASG  is invalid"},  // a two-letter operand whose number is no hex digit
        {"I0D", "The operand I0D is invalid"},   // read whole and cut to three, then out of range
        {"AS1G", "The operand AS1G is invalid"}, // four characters: nothing to fill
    };
    for (const auto& c : cases) {
        CString shown;
        env.Respond().Expect(158, [&](DialogDriver& m) {
            shown = static_cast<CMessageDlg*>(m.Dialog())->m_strText;
            m.Cancel();
        });
        d.SetText(CFindOperandDlg::kOperandEdit, c.typed);
        d.Click(CFindOperandDlg::kFindNext);
        EXPECT_STREQ(shown, c.shown) << c.typed;
    }
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    d.Cancel();
}

} // namespace
} // namespace lad::test
