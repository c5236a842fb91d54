// A clock switch's times and dates edited on the relay's keys on a running QuarnFBD: the parameter page takes
// the new values into the block, the simulation then switches by them, and during the simulation the page
// shows them while the keys leave it read-only as the relay does.
#include "SheetScript.h"

#include "fbd/blocks/Blocks.h"

#include "common/dialogs/QuestionDlg.h"

#include <cstdio>
#include <cstring>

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
    PressPanelKeys(pView, "DSU" "R" "DD" "R" + std::string(30, 'U') + "O"); // Down from the name to the weekday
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

// While the simulation runs, line 1 of a clock switch's page shows the PC's clock in the mode's form: weekly
// the day (the first two letters of the clock's "%a"), hour and minute; the pulse mode also the second; the date
// mode year, month and day. The PC: Sunday 2027-06-06 23:10:05.
TEST_F(PanelRtcViewTest, LivePageShowsTheClockOnItsFirstLine) {
    env.Time().SetNow(2027, 6, 6, 23, 10, 5);
    PlaceOnSheet(pView, 2, "I01", CPoint(40, 40));
    const struct {
        const char* symbol;
        int mode;
        const char* line1;
    } cases[] = {{"B001", 1, "    Su 23{305}10    "},
                 {"B002", 3, " Su 23{305}10{305}05    "},
                 {"B003", 2, "    27 06{305}06    "}};
    int q = 1;
    for (const auto& c : cases) {
        auto* r = static_cast<CRTC*>(PlaceOnSheet(pView, 22, c.symbol, CPoint(200, 40 + 120 * q)));
        r->m_nMode = c.mode;
        r->m_strOnYear = "27", r->m_strOffYear = "27";
        char name[8];
        std::snprintf(name, sizeof name, "Q%02d", q);
        PlaceOnSheet(pView, 5, name, CPoint(400, 40 + 120 * q));
        LinkOnSheet(pView, "I01", c.symbol, "1");
        LinkOnSheet(pView, c.symbol, name, "1");
        ++q;
    }
    Command(ID_VIEW_KEYPAD);
    ASSERT_EQ(pView->m_panel.m_bKeyPad, 1);
    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    PressPanelKeys(pView, "BDO"); // the main menu, the parameter menu on the first clock switch
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbol);
        ASSERT_NE(pView->m_panel.m_pPanelBlock, nullptr);
        ASSERT_EQ(pView->m_panel.m_pPanelBlock->m_strSymbol, c.symbol);
        EXPECT_EQ(pView->m_panel.WindowText()[1], c.line1);
        PressPanelKeys(pView, "R"); // the next block
    }
    Command(ID_VIEW_SIMULATOR);
    EXPECT_EQ(pView->m_simulator.m_bSimulation, 0);
}

// An HMI screen's year line of a date-mode clock switch (ON 24-02-29, OFF 24-02-29), edited while the
// simulation runs: the ON year from 24 to 23 holds the ON date to February of 23 (28); the OFF date stays the
// 29th of a leap year's February.
TEST_F(PanelRtcViewTest, HmiYearEditHoldsTheDatesToTheirMonths) {
    PlaceOnSheet(pView, 14, "High001", CPoint(40, 40));
    auto* r = static_cast<CRTC*>(PlaceOnSheet(pView, 22, "B001", CPoint(200, 40)));
    r->m_nRtcNo = 1;
    r->m_nMode = 2;
    r->m_strOnYear = "24", r->m_nOnMonth = 2, r->m_nOnDay = 29;
    r->m_strOffYear = "24", r->m_nOffMonth = 2, r->m_nOffDay = 29;
    PlaceOnSheet(pView, 5, "Q01", CPoint(400, 40));
    auto* h = static_cast<CHMI*>(PlaceOnSheet(pView, 10, "H01", CPoint(200, 200)));
    std::memset(h->m_screen, ' ', sizeof h->m_screen);
    const unsigned char line[] = {0xF0, 'R', '0', '1', ' ', '1'};
    std::memcpy(h->m_screen + 16, line, sizeof line);
    LinkOnSheet(pView, "High001", "B001", "1");
    LinkOnSheet(pView, "B001", "Q01", "1");
    LinkOnSheet(pView, "High001", "H01", "1");
    Command(ID_VIEW_KEYPAD);
    ASSERT_EQ(pView->m_panel.m_bKeyPad, 1);
    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    ASSERT_TRUE(env.Time().AdvanceUntil([&] { return pView->m_panel.m_nHmiCount == 1; }, 5000, 100));
    EXPECT_EQ(pView->m_panel.WindowText()[1], " R01{308}24-24      ");
    PressPanelKeys(pView, "SS"); // the field, its value
    ASSERT_EQ(pView->m_panel.m_bHmiValueEdit, 1);
    ASSERT_EQ(pView->m_panel.m_nPanelCursor, 21);
    PressPanelKeys(pView, "RD"); // the ON year's units: 24 -> 23
    PressPanelKeys(pView, "O");
    EXPECT_EQ(pView->m_panel.m_bHmiValueEdit, 0);
    EXPECT_EQ(r->m_strOnYear, CString("23"));
    EXPECT_EQ(r->m_nOnMonth, 2);
    EXPECT_EQ(r->m_nOnDay, 28);
    EXPECT_EQ(r->m_strOffYear, CString("24"));
    EXPECT_EQ(r->m_nOffDay, 29);
    EXPECT_EQ(r->m_run.m_nOnDay, 28) << "the running copy too";
    Command(ID_VIEW_SIMULATOR);
}

// The HMI year line stores each year as its number's text: the year 05 typed on the line is kept as "5", as
// the program reads it back (the relay takes the number, the dialog shows the text).
TEST_F(PanelRtcViewTest, HmiYearEditStoresTheYearsAsTheirNumbers) {
    PlaceOnSheet(pView, 14, "High001", CPoint(40, 40));
    auto* r = static_cast<CRTC*>(PlaceOnSheet(pView, 22, "B001", CPoint(200, 40)));
    r->m_nRtcNo = 1;
    r->m_nMode = 2;
    r->m_strOnYear = "24", r->m_nOnMonth = 3, r->m_nOnDay = 31;
    r->m_strOffYear = "24", r->m_nOffMonth = 4, r->m_nOffDay = 30;
    PlaceOnSheet(pView, 5, "Q01", CPoint(400, 40));
    auto* h = static_cast<CHMI*>(PlaceOnSheet(pView, 10, "H01", CPoint(200, 200)));
    std::memset(h->m_screen, ' ', sizeof h->m_screen);
    const unsigned char line[] = {0xF0, 'R', '0', '1', ' ', '1'};
    std::memcpy(h->m_screen + 16, line, sizeof line);
    LinkOnSheet(pView, "High001", "B001", "1");
    LinkOnSheet(pView, "B001", "Q01", "1");
    LinkOnSheet(pView, "High001", "H01", "1");
    Command(ID_VIEW_KEYPAD);
    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    ASSERT_TRUE(env.Time().AdvanceUntil([&] { return pView->m_panel.m_nHmiCount == 1; }, 5000, 100));
    PressPanelKeys(pView, "SS"); // the field, its value; the cursor on the ON year's tens
    ASSERT_EQ(pView->m_panel.m_nPanelCursor, 21);
    PressPanelKeys(pView, "DDRU"); // 24 -> 04 -> 05
    PressPanelKeys(pView, "O");
    EXPECT_EQ(pView->m_panel.m_bHmiValueEdit, 0);
    EXPECT_EQ(r->m_strOnYear, CString("5"));
    EXPECT_EQ(r->m_strOffYear, CString("24"));
    EXPECT_EQ(r->m_run.m_strOnYear, CString("5")) << "the running copy too";
    EXPECT_EQ(r->m_nOnMonth, 3);
    EXPECT_EQ(r->m_nOnDay, 31);
    EXPECT_EQ(pView->m_panel.WindowText()[1], " R01{308}05-24      ") << "the line shows the year by its number";
    Command(ID_VIEW_SIMULATOR);
}

} // namespace fbd::test
