// The view's opener of the block-table dialog on QuarnLAD's real view: the dialog runs with the view's dialog
// flag set, its OK writes the coil cell, marks the document modified and is one undo step; Cancel changes
// nothing.
#include "LadShellSession.h"

#include "lad/dialogs/blocktable/BlockTableDlg.h"

#include "platform/testing/Input.h"
#include "platform/testing/Snapshot.h"

#include <gtest/gtest.h>

#include <cstring>

namespace lad::test {
namespace {

using platform::test::DialogDriver;

class LadBlockTableOpenerTest : public ::testing::Test, public LadShellSession {
protected:
    void SetUp() override { Begin(); }
    void TearDown() override { End(); }
};

TEST_F(LadBlockTableOpenerTest, OkWritesTheCellAsOneUndoStep) {
    ASSERT_TRUE(Start());
    CZephLADDERDoc* pDoc = NewProject(0);
    ASSERT_NE(pDoc, nullptr);
    CZephLADDERView* pView = ActiveView();
    ASSERT_NE(pView, nullptr);
    CLadProgram& program = pView->m_program;
    const int pos = 2 * program.m_nLineBytes + program.m_nLineBytes - kCellBytes;
    pDoc->SetModifiedFlag(FALSE);
    const int undoBefore = pView->m_editor.m_nUndoLevels;

    // Cancel: nothing changes, the flag is down again.
    const CLadProgram before = program;
    int flagWhileOpen = -1;
    pView->m_editor.m_nTool = kKindM;
    env.Respond().Expect(CBlockTableDlg::IDD, [&](DialogDriver& d) {
        flagWhileOpen = pView->m_bBlockDlgOpen;
        d.Cancel();
    });
    pView->OpenBlockTableDialog(pos);
    EXPECT_EQ(flagWhileOpen, 1);
    EXPECT_EQ(pView->m_bBlockDlgOpen, 0);
    EXPECT_TRUE(program == before);
    EXPECT_FALSE(pDoc->IsModified());
    EXPECT_EQ(pView->m_editor.m_nUndoLevels, undoBefore);

    // OK with the M tool: M01 as a pulse coil.
    env.Respond().Expect(CBlockTableDlg::IDD, [&](DialogDriver& d) {
        d.Click(1018);
        platform::test::SaveSnapshot(d.Window(), QUARN_ARTEFACT_DIR "/lad-block-table-m-page.png");
        d.Ok();
    });
    pView->OpenBlockTableDialog(pos);
    const char expected[4] = {80, 'M', '0', '1'};
    EXPECT_EQ(std::memcmp(program.m_cells + pos, expected, 4), 0);
    EXPECT_TRUE(pDoc->IsModified());
    EXPECT_EQ(pView->m_editor.m_nUndoLevels, undoBefore + 1);
    EXPECT_EQ(pView->m_bBlockDlgOpen, 0);
}

// The ladder's keys: End puts the cursor on the coil column, R places a clock switch there and opens its page;
// OK writes the page's entry into the program's clock table and the coil cell.
TEST_F(LadBlockTableOpenerTest, ClockPageFromTheCoilColumnKeys) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    CZephLADDERView* pView = ActiveView();
    ASSERT_NE(pView, nullptr);
    CLadProgram& program = pView->m_program;
    pView->SetFocus();
    int shown = 0;
    env.Respond().Expect(CBlockTableDlg::IDD, [&](DialogDriver& d) {
        shown = 1;
        EXPECT_TRUE(d.IsVisible(1019)) << "the clock switch page";
        d.SelectComboIndex(1019, 1);
        d.SelectComboIndex(1025, 0);
        d.SelectComboIndex(1034, 5);
        d.Type(1048, "07");
        d.Type(1049, "30");
        d.Type(1050, "18");
        d.Type(1051, "00");
        platform::test::SaveSnapshot(d.Window(), QUARN_ARTEFACT_DIR "/lad-block-table-r-page.png");
        d.Ok();
    });
    platform::test::PressKey(VK_END);
    platform::test::PressKey('R');
    EXPECT_EQ(shown, 1);
    const int pos = program.m_nLineBytes - kCellBytes;
    const char cell[4] = {7, 'R', '0', '1'};
    EXPECT_EQ(std::memcmp(program.m_cells + pos, cell, 4), 0);
    const BYTE entry[7] = {0x10, 7, 5, 0x07, 0x30, 0x18, 0x00};
    EXPECT_EQ(std::memcmp(program.m_tblR + 2, entry, 7), 0);
}

} // namespace
} // namespace lad::test
