// A clock switch's times and dates edited on the relay's keys on a running QuarnFBD: the parameter page takes
// the new values into the block, the simulation then switches by them, and during the simulation the page
// shows them while the keys leave it read-only as the relay does.
#include "SheetScript.h"

#include "fbd/blocks/Blocks.h"

#include "common/dialogs/QuestionDlg.h"

namespace fbd::test {
namespace {

class PanelRtcViewTest : public ViewTest {
protected:
    // The program's block of that symbol (the program may have been rebuilt since a pointer was taken).
    CRTC* ClockSwitchBlock(const char* symbol) {
        for (CItemBase* p : pView->m_program.m_blockList.m_blocks)
            if (p && p->m_strSymbol == symbol && p->m_nType == 22)
                return static_cast<CRTC*>(p);
        return nullptr;
    }
};

} // namespace

TEST_F(PanelRtcViewTest, TimesEditedOnTheKeysAreTheBlocksAndTheSimulationsValues) {
    PlaceOnSheet(pView, 2, "I01", CPoint(40, 40));
    auto* r = static_cast<CRTC*>(PlaceOnSheet(pView, 22, "B001", CPoint(200, 40)));
    PlaceOnSheet(pView, 5, "Q01", CPoint(400, 40));
    LinkOnSheet(pView, "I01", "B001", "1");
    LinkOnSheet(pView, "B001", "Q01", "1");
    r->m_nMode = 0;
    r->m_nOnWeekday = 1, r->m_nOnHour = 8, r->m_nOnMinute = 0;
    r->m_nOffWeekday = 5, r->m_nOffHour = 17, r->m_nOffMinute = 0;

    Command(ID_VIEW_KEYPAD);
    ASSERT_EQ(pView->m_panel.m_bKeyPad, 1);
    PressPanelKeys(pView, "BDO"); // the main menu, the parameter menu: B001's page
    ASSERT_EQ(pView->m_panel.m_pPanelBlock, r);
    EXPECT_EQ(pView->m_panel.WindowText()[2], "ON  MO 08{305}00    ");
    // ON: Tuesday 06:30.
    PressPanelKeys(pView, "SU" "R" "DD" "R" + std::string(30, 'U') + "O");
    EXPECT_EQ(pView->m_panel.m_nPanelEditMode, 0);
    // OFF: Saturday 23:45.
    PressPanelKeys(pView, "DS" + std::string(15, 'D') + "L" "UUUUUU" "L" "U" "O");
    EXPECT_EQ(pView->m_panel.WindowText()[2], "ON  TU 06{305}30    ");
    EXPECT_EQ(pView->m_panel.WindowText()[3], "OFF SA 23{305}45    ");
    EXPECT_EQ(r->m_nOnWeekday, 2);
    EXPECT_EQ(r->m_nOnHour, 6);
    EXPECT_EQ(r->m_nOnMinute, 30);
    EXPECT_EQ(r->m_nOffWeekday, 6);
    EXPECT_EQ(r->m_nOffHour, 23);
    EXPECT_EQ(r->m_nOffMinute, 45);
    EXPECT_TRUE(pDoc->IsModified());

    env.Respond().Expect(CQuestionDlg::IDD, [](platform::test::DialogDriver& d) { d.Ok(); });
    Command(ID_VIEW_FBD);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    ASSERT_EQ(pView->m_panel.m_bKeyPad, 0);

    // The simulation takes the block's values; the page shows them and the keys change nothing.
    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    r = ClockSwitchBlock("B001");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->m_nOnWeekday, 2);
    // The scans take the block's parameters as the switch's running values.
    for (int ms = 0; ms < 10000 && r->m_run.m_nOffMinute != 45; ms += 100)
        env.Time().Advance(100);
    EXPECT_EQ(r->m_run.m_nOnWeekday, 2);
    EXPECT_EQ(r->m_run.m_nOnHour, 6);
    EXPECT_EQ(r->m_run.m_nOnMinute, 30);
    EXPECT_EQ(r->m_run.m_nOffWeekday, 6);
    EXPECT_EQ(r->m_run.m_nOffHour, 23);
    EXPECT_EQ(r->m_run.m_nOffMinute, 45);
    Command(ID_VIEW_KEYPAD);
    ASSERT_EQ(pView->m_panel.m_bPanelLive, 1);
    pView->m_panel.OpenParameterList();
    ASSERT_EQ(pView->m_panel.m_pPanelBlock, r);
    EXPECT_EQ(pView->m_panel.WindowText()[2], "ON  TU 06{305}30    ");
    EXPECT_EQ(pView->m_panel.WindowText()[3], "OFF SA 23{305}45    ");
    PressPanelKeys(pView, "SUO");
    EXPECT_EQ(pView->m_panel.m_nPanelEditMode, 0);
    EXPECT_EQ(r->m_nOnWeekday, 2);

    env.Respond().Expect(CQuestionDlg::IDD, [](platform::test::DialogDriver& d) { d.Cancel(); });
    Command(ID_VIEW_FBD);
    Command(ID_VIEW_SIMULATOR);
    EXPECT_EQ(pView->m_simulator.m_bSimulation, 0);
}

} // namespace fbd::test
