// The run screen's panel across the switches of QuarnLAD's real view, against the relay emulator over
// loopback, under virtual time: the simulation switched on and off (the menu's STOP and RUN forms, a cell being
// keyed and a waiting question), Link during a keyed cell, Read on the program page (the page and the
// characters follow the relay's program and display settings) and Monitor on an older relay (its older
// characters).
#include "tests/lad/view/sim/OnlineViewFixture.h"

#include "common/panel/PanelTables.h"
#include "platform/testing/Input.h"

#include <cstring>
#include <string>

namespace lad::test {
namespace {

class LadRunScreenTest : public LadOnlineViewTest {
protected:
    void SetUp() override {
        LadOnlineViewTest::SetUp();
        if (HasFatalFailure())
            return;
        Command(ID_VIEW_RUN_SCREEN);
        ASSERT_EQ(view->m_panel.m_bRunScreen, 1);
        view->GetDocument()->SetModifiedFlag(FALSE);
    }
    CLadPanel& P() { return view->m_panel; }
    // A key of the numeric keypad: 7 Delete, 9 Select, 1 Back, 3 OK, 8 Up, 2 Down.
    void Numpad(int digit) {
        view->SendMessage(WM_KEYUP, VK_NUMPAD0 + digit, 0);
        env.Pump();
    }
    // From the display level: Back (the main menu), Down to line n, OK.
    void MenuLine(int n) {
        ASSERT_EQ(P().m_nPanelLevel, 1);
        Numpad(1);
        ASSERT_EQ(P().m_nPanelLevel, 2);
        for (int i = 0; i < n; ++i)
            Numpad(2);
        Numpad(3);
    }
    // The program page from the display level, its status line gone after its second.
    void ProgramPage() {
        MenuLine(0);
        ASSERT_EQ(P().m_nPanelMenu, 1);
        Advance(1100);
        env.Pump();
    }
    // The right button on the panel: key-hold.
    void KeyHold() {
        const CPoint pt = P().KeypadPoint(panel::kKeyOk) - view->GetScrollPosition();
        platform::test::RightClick(view->GetSafeHwnd(), POINT{pt.x, pt.y});
        env.Pump();
    }
    std::string Cells(int line, int cell) {
        const CLadProgram& p = view->m_program;
        return std::string(p.m_cells + p.CellOffset(line, cell), 4);
    }
    bool Modified() { return view->GetDocument()->IsModified() != FALSE; }
};

// The simulation switches the relay's menu between its STOP and RUN forms, whose lines open other pages: the
// STOP set-up page gives way to the RUN main menu on its first line (where its OK opens the program page, not
// RUN's language list, which would set the project's language), and a RUN clock page gives way to the STOP
// main menu when the simulation stops (where its OK opens the program page, not the Write page).
TEST_F(LadRunScreenTest, SimulationSwitchesTheMenuBetweenItsStopAndRunForms) {
    MenuLine(8);
    ASSERT_EQ(P().m_nPanelMenu, 9) << "the STOP menu's set-up page";
    const int nLanguage = view->m_program.m_nPanelLanguage;
    Command(ID_SIM_SIMULATION);
    ASSERT_EQ(view->m_simulator.m_bSimulation, 1);
    EXPECT_EQ(P().m_nPanelLevel, 2);
    EXPECT_EQ(P().m_nPanelMenu, 0) << "the RUN main menu";
    EXPECT_EQ(P().m_nLcdCursor, 0);
    EXPECT_EQ(P().m_nPanelEditMode, 0);
    Numpad(3);
    EXPECT_EQ(P().m_nPanelMenu, 1) << "RUN line 0: the program page";
    EXPECT_EQ(view->m_program.m_nPanelLanguage, nLanguage);
    EXPECT_FALSE(Modified());

    // RUN line 6: the clock page (menu page 7, the Write page of the STOP menu).
    Numpad(1);
    ASSERT_EQ(P().m_nPanelMenu, 0);
    for (int i = 0; i < 6; ++i)
        Numpad(2);
    Numpad(3);
    ASSERT_EQ(P().m_nPanelMenu, 7);
    Command(ID_SIM_SIMULATION);
    ASSERT_EQ(view->m_simulator.m_bSimulation, 0);
    EXPECT_EQ(P().m_nPanelLevel, 2);
    EXPECT_EQ(P().m_nPanelMenu, 0) << "the STOP main menu";
    EXPECT_EQ(P().m_nLcdCursor, 0);
    Numpad(3);
    EXPECT_EQ(P().m_nPanelMenu, 1) << "STOP line 0: the program page";
    EXPECT_EQ(view->m_session.m_bWriting, 0);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// An HMI page shown by hand (Select held at the display level) while the simulation runs ends with the
// simulation's stop: the display page is shown again, and Back from it opens the main menu at once.
TEST_F(LadRunScreenTest, TheSimulationsStopEndsAnHmiPageShownByHand) {
    // HMI page 1 set up (display mode 1), a text on its first line.
    CLadProgram& p = view->m_program;
    p.m_tblH[1 + 1] = 0x10;
    std::memset(p.m_hmiPages[1], ' ', 64);
    std::memcpy(p.m_hmiPages[1], "PUMP ROOM", 9);
    Command(ID_SIM_SIMULATION);
    ASSERT_EQ(view->m_simulator.m_bSimulation, 1);
    ASSERT_NO_FATAL_FAILURE(HoldSelect());
    ASSERT_EQ(P().WindowText()[0].substr(0, 9), "PUMP ROOM");

    Command(ID_SIM_SIMULATION);
    ASSERT_EQ(view->m_simulator.m_bSimulation, 0);
    EXPECT_EQ(P().m_bHmiShown, 0);
    EXPECT_EQ(P().m_nPanelLevel, 1);
    EXPECT_NE(P().WindowText()[0].substr(0, 9), "PUMP ROOM") << "the display page";
    Numpad(1);
    EXPECT_EQ(P().m_nPanelLevel, 2) << "Back from the display page: the main menu";
    EXPECT_EQ(P().m_nPanelMenu, 0);
}

// An HMI page shown by hand (Select held at the display level) before the simulation starts gives way to the
// display page at the start, and the display level is the display page's again for the whole run: the scans
// leave it on show, Up and Down step the display pages (page 1 shows the X and Y rows, page 0 the I, Z and Q
// rows), and Back from it opens the main menu at once.
TEST_F(LadRunScreenTest, TheSimulationsStartShowsTheDisplayPageOverAnHmiPageShownByHand) {
    // HMI page 1 set up (display mode 1), a text on its first line; its block H01 is on no line, so no HMI
    // page is active while the program runs.
    CLadProgram& p = view->m_program;
    p.m_tblH[1 + 1] = 0x10;
    std::memset(p.m_hmiPages[1], ' ', 64);
    std::memcpy(p.m_hmiPages[1], "PUMP ROOM", 9);
    ASSERT_EQ(P().m_nMenuItem, 0);
    ASSERT_NO_FATAL_FAILURE(HoldSelect());
    ASSERT_EQ(P().WindowText()[0].substr(0, 9), "PUMP ROOM");

    Command(ID_SIM_SIMULATION);
    ASSERT_EQ(view->m_simulator.m_bSimulation, 1);
    auto rows = [&](int r) { return P().WindowText()[r].substr(0, 2); };
    EXPECT_EQ(P().m_nPanelLevel, 1);
    EXPECT_EQ(P().m_nCurHmiPage, 45) << "45 minus display page 0";
    EXPECT_EQ(rows(0), "I.") << "display page 0";
    EXPECT_EQ(rows(1), "Z.");
    EXPECT_EQ(rows(2), "Q.");
    for (int i = 0; i < 3; ++i) {
        Advance(400);
        env.Pump();
        Paint(view);
    }
    EXPECT_EQ(rows(0), "I.") << "the scans leave the display page on show";
    Numpad(8); // Up: display page 1
    EXPECT_EQ(P().m_nMenuItem, 1);
    EXPECT_EQ(rows(0), "X.");
    EXPECT_EQ(rows(1), "Y.");
    Numpad(2); // Down: display page 0 again
    EXPECT_EQ(P().m_nMenuItem, 0);
    EXPECT_EQ(rows(0), "I.");
    Numpad(1);
    EXPECT_EQ(P().m_nPanelLevel, 2) << "Back from the display page: the main menu";
    EXPECT_EQ(P().m_nPanelMenu, 0);
    Command(ID_SIM_SIMULATION);
}

// Simulating, the HMI pages shown by holding Select, no field selected: Down steps page by page and stops at
// the last page there is (31); the LCD and the page the keys act on stay together, so Select then selects the
// field of page 31.
TEST_F(LadRunScreenTest, DownStopsAtTheLastHmiPageShownByHand) {
    CLadProgram& p = view->m_program;
    for (int k : {30, 31}) {
        p.m_tblH[1 + 10 * (k - 1) + 1] = 0x10; // display mode 1
        std::memset(p.m_hmiPages[k], ' ', 64);
        std::memcpy(p.m_hmiPages[k], k == 30 ? "PAGE THIRTY" : "PAGE THIRTYONE", k == 30 ? 11 : 14);
    }
    std::memcpy(p.m_hmiPages[31] + 16, "\xF0T01 1", 6); // timer 1's preset on the second row
    p.m_tblT[1 + 1] = 0x11;                                 // timer 1: mode 1, time base 1
    Command(ID_SIM_SIMULATION);
    ASSERT_EQ(view->m_simulator.m_bSimulation, 1);
    ASSERT_NO_FATAL_FAILURE(HoldSelect());
    ASSERT_EQ(P().WindowText()[0].substr(0, 11), "PAGE THIRTY") << "the first page set up";
    Numpad(2);
    ASSERT_EQ(P().WindowText()[0].substr(0, 14), "PAGE THIRTYONE");
    for (int i = 0; i < 2; ++i) {
        Numpad(2);
        EXPECT_EQ(P().m_nCurHmiPage, 31) << "Down " << i + 2;
        EXPECT_EQ(P().WindowText()[0].substr(0, 14), "PAGE THIRTYONE") << "Down " << i + 2;
    }
    Numpad(9);
    EXPECT_EQ(P().m_bHmiEditing, 1) << "Select selects page 31's field";
    EXPECT_EQ(P().m_nLcdCursor / 16, 1) << "on its second row";
    Command(ID_SIM_SIMULATION);
}

// On an HMI page shown by holding Select, a timer's preset of time base 2 (ddd.d) edited through the keys:
// Down on its tenths, a digit that stands alone between the point and the unit, lowers it (012.3 to 012.2),
// and OK stores the packed digits.
TEST_F(LadRunScreenTest, DownOnATimeBaseTwoPresetsTenthsLowersIt) {
    CLadProgram& p = view->m_program;
    BYTE* t3 = p.m_tblT + 1 + 10 * 2;
    t3[1] = 0x12, t3[2] = 0x01, t3[3] = 0x23; // mode 1, time base 2, 012.3 s
    p.m_tblH[1 + 1] = 0x10;
    std::memset(p.m_hmiPages[1], ' ', 64);
    std::memcpy(p.m_hmiPages[1], "\xF0T03 1", 6);
    ASSERT_NO_FATAL_FAILURE(HoldSelect());
    Numpad(9); // the field
    Numpad(9); // its value
    ASSERT_EQ(P().m_bHmiValueEdit, 1);
    for (int i = 0; i < 3; ++i)
        Numpad(6);
    ASSERT_EQ(P().m_nLcdCursor, 9) << "the tenths";
    Numpad(2);
    Numpad(3);
    EXPECT_EQ(t3[2], 0x01);
    EXPECT_EQ(t3[3], 0x22);
    EXPECT_EQ(t3[1], 0x12) << "mode and time base kept";
}

// On the program page with a cell being keyed, the right button leaves the edit as Back leaves it (what was
// keyed dropped) and then turns key-hold on; a second click turns it off and the page stays as it is.
TEST_F(LadRunScreenTest, TheRightButtonLeavesAKeyedCellThenTurnsKeyHold) {
    ProgramPage();
    Numpad(2); // line 1, empty
    Numpad(9); // Select: the cell keyed, I01 offered
    ASSERT_EQ(P().m_nPanelEditMode, 1);
    ASSERT_EQ(P().m_nLcdCursor, 16);
    KeyHold();
    EXPECT_EQ(P().m_bKeyHold, 1);
    EXPECT_EQ(P().m_nPanelMenu, 1);
    EXPECT_EQ(P().m_nPanelEditMode, 0) << "the edit left as by Back";
    EXPECT_EQ(P().m_nLcdCursor, 16) << "the cursor where the edit was";
    EXPECT_EQ(P().WindowText()[1].find("I01"), std::string::npos) << "the keyed I01 dropped from the LCD";
    Advance(1000); // no double click
    env.Pump();
    KeyHold();
    EXPECT_EQ(P().m_bKeyHold, 0);
    EXPECT_EQ(P().m_nPanelEditMode, 0);
    EXPECT_EQ(P().m_nPanelMenu, 1);
    EXPECT_EQ(Cells(1, 0).find("I01"), std::string::npos) << "no cell written";
    EXPECT_FALSE(Modified());
}

// A cell being keyed on the program page, or the delete-line question, ends as Back ends it when the
// simulation starts: an OK while the simulation runs writes no cell and deletes no line.
TEST_F(LadRunScreenTest, AKeyedCellOrTheDeleteQuestionEndsWhenTheSimulationStarts) {
    ProgramPage();
    Numpad(2); // line 1, empty
    Numpad(9); // Select: the cell keyed, I01 offered
    ASSERT_EQ(P().m_nPanelEditMode, 1);
    Command(ID_SIM_SIMULATION);
    ASSERT_EQ(view->m_simulator.m_bSimulation, 1);
    EXPECT_EQ(P().m_nPanelMenu, 1);
    EXPECT_EQ(P().m_nPanelEditMode, 0);
    Numpad(3);
    EXPECT_EQ(Cells(1, 0).find("I01"), std::string::npos) << "no cell written while the simulation runs";
    EXPECT_FALSE(Modified());
    Command(ID_SIM_SIMULATION);

    // Key-hold Delete on line 0 asks to delete it.
    Numpad(1);
    ASSERT_EQ(P().m_nPanelMenu, 0);
    Numpad(3);
    ASSERT_EQ(P().m_nPanelMenu, 1);
    Advance(1100);
    env.Pump();
    KeyHold();
    ASSERT_EQ(P().m_bKeyHold, 1);
    Numpad(7);
    ASSERT_EQ(P().m_nPanelEditMode, 88);
    Command(ID_SIM_SIMULATION);
    ASSERT_EQ(view->m_simulator.m_bSimulation, 1);
    EXPECT_EQ(P().m_nPanelEditMode, 0);
    Numpad(3);
    EXPECT_EQ(Cells(0, 0).substr(0, 3), "I01") << "line 0 is still there";
    EXPECT_FALSE(Modified());
    Command(ID_SIM_SIMULATION);
}

// Link while a cell is keyed on the program page: the edit ends as Back ends it and the run screen stays on
// the program page (the link shows the display page only when the program page is not shown).
TEST_F(LadRunScreenTest, LinkDuringAKeyedCellKeepsTheProgramPage) {
    ProgramPage();
    Numpad(2);
    Numpad(9);
    ASSERT_EQ(P().m_nPanelEditMode, 1);
    LinkByDialog();
    ASSERT_EQ(view->m_session.m_bCommPoll, 1) << ::testing::PrintToString(Requests());
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(P().m_nPanelLevel, 2);
    EXPECT_EQ(P().m_nPanelMenu, 1);
    EXPECT_EQ(P().m_nPanelEditMode, 0);
    EXPECT_EQ(P().m_nLcdCursor, 16) << "the cursor where the edit was";
    Numpad(3);
    EXPECT_EQ(Cells(1, 0).find("I01"), std::string::npos);
    EXPECT_FALSE(Modified());
}

// A Read with the program page shown: the page shows the relay's program at once, with its status line for a
// second; and the characters 161-216 of the run screen and the printout follow the relay's display settings
// (firmware 3.1, the second language: character 179 is glyph 179 + 523 = 702, where the newer set without the
// second language gave 179 + 485 = 664).
TEST_F(LadRunScreenTest, ReadShowsTheRelaysProgramAndItsCharacters) {
    LinkByDialog();
    ASSERT_EQ(view->m_session.m_bCommPoll, 1);
    // The project (I01 drives Q01) written into the relay.
    Answer(true);
    Command(ID_ONLINE_WRITE);
    env.Respond().ExpectMessageBox("", IDOK);
    Advance(400);
    env.Pump();
    ASSERT_EQ(view->m_session.m_bWriting, 0);
    ASSERT_TRUE(env.Respond().VerifyAllAnswered());
    relay.With([](relayemu::RelayState& st) {
        st.selectorSettings['U'] = "010100000000"; // language 1, second language 1
        return 0;
    });
    EXPECT_EQ(P().m_glyphMap[179], 664);

    Line(0, {"I02", "-", "-"}, "Q02");
    view->GetDocument()->SetModifiedFlag(FALSE);
    ProgramPage();
    auto coil = [&](int row) {
        const std::string w = P().WindowText()[(size_t)row];
        return w.size() >= 3 ? w.substr(w.size() - 3) : w;
    };
    ASSERT_EQ(coil(0), "Q02");
    Command(ID_ONLINE_READ);
    ASSERT_EQ(view->m_session.m_bReading, 1);
    Advance(200);
    env.Pump();
    ASSERT_EQ(view->m_session.m_bReading, 0);
    ASSERT_EQ(Cells(0, 0).substr(0, 3), "I01");
    EXPECT_EQ(coil(0), "Q01") << "the program read";
    EXPECT_EQ(P().WindowText()[3], "STOP LINE001    ") << "the page opened again, its status line shown";
    EXPECT_EQ(P().m_nPanelEditMode, 0);
    EXPECT_EQ(P().m_glyphMap[179], 702);
    EXPECT_EQ(P().m_glyphMap[161], 161 + 485);
    EXPECT_EQ(view->PrintGlyphMap()[179], 702) << "the printout's characters are the panel's";
}

// Monitor on a relay of firmware 3.0 after one of 3.1: the run screen takes the older characters again
// (character 179: 179 + 253 = 432; on the 3.1 relay with the second language 179 + 523 = 702).
TEST_F(LadRunScreenTest, MonitorOnAnOlderRelayTakesItsOlderCharacters) {
    relay.With([](relayemu::RelayState& st) {
        st.selectorSettings['U'] = "010100000000";
        return 0;
    });
    LinkByDialog();
    ASSERT_EQ(view->m_session.m_bCommPoll, 1);
    Answer(false);
    Command(ID_ONLINE_MONITOR);
    ASSERT_EQ(view->m_session.m_bMonitor, 1);
    EXPECT_EQ(P().m_glyphMap[179], 702);
    Command(ID_ONLINE_MONITOR);
    ASSERT_EQ(view->m_session.m_bMonitor, 0);
    CloseLinkByDialog();
    ASSERT_EQ(view->m_session.m_bCommPoll, 0);

    relay.SetFirmware("3.0");
    LinkByDialog();
    ASSERT_EQ(view->m_session.m_bCommPoll, 1);
    Answer(false);
    Command(ID_ONLINE_MONITOR);
    ASSERT_EQ(view->m_session.m_bMonitor, 1);
    EXPECT_EQ(P().m_glyphMap[179], 179 + 253);
    EXPECT_EQ(P().m_glyphMap[161], 161 + 253);
    EXPECT_EQ(P().m_glyphMap[216], 216 + 253);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// End online leaves the panel's page as it is: on the program page (the same page in the menu's RUN and STOP
// forms) the page stays open, its contacts shown at rest. Monitor off goes back to the main menu.
TEST_F(LadRunScreenTest, EndOnlineKeepsTheProgramPageWhereMonitorOffOpensTheMainMenu) {
    Linked();
    ScriptRunningRelay();
    for (const bool bEndOnline : {true, false}) {
        SCOPED_TRACE(bEndOnline ? "End online" : "Monitor off");
        Answer(false);
        Command(ID_ONLINE_MONITOR);
        ASSERT_EQ(view->m_session.m_bMonitor, 1);
        ASSERT_EQ(P().m_nPanelLevel, 1);
        ProgramPage();
        ASSERT_EQ(P().m_nPanelLevel, 2);
        ASSERT_EQ(P().m_nPanelMenu, 1) << "RUN line 0: the program page";
        relay.ClearLog();
        Command(bEndOnline ? ID_ONLINE_QUIT : ID_ONLINE_MONITOR);
        ASSERT_EQ(view->m_session.m_bMonitor, 0);
        EXPECT_EQ(P().m_bPanelRun, 0);
        EXPECT_EQ(P().m_nPanelLevel, 2);
        if (bEndOnline) {
            EXPECT_EQ(P().m_nPanelMenu, 1) << "the program page stays";
            EXPECT_EQ(Count("ST"), 0);
        } else {
            EXPECT_EQ(P().m_nPanelMenu, 0) << "the main menu";
            EXPECT_EQ(P().m_nLcdCursor, 0);
        }
        // Back to the display level for the next round.
        for (int i = 0; i < 3 && P().m_nPanelLevel != 1; ++i)
            Numpad(1);
        ASSERT_EQ(P().m_nPanelLevel, 1);
    }
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// Monitor on and Monitor off put the run screen's main menu back on its first line: the menu's window from
// its first line with the cursor there, so OK opens the page the window shows under the cursor. The display
// page the user chose before (page 3) is the display level's again after Back.
TEST_F(LadRunScreenTest, MonitorOnAndOffShowTheMainMenuFromItsFirstLine) {
    Linked();
    ScriptRunningRelay();
    for (int i = 0; i < 3; ++i)
        Numpad(8); // Up: display page 3
    ASSERT_EQ(P().m_nMenuItem, 3);
    std::string first;
    auto menuFromLineSix = [&] {
        Numpad(1); // Back: the main menu
        ASSERT_EQ(P().m_nPanelLevel, 2);
        ASSERT_EQ(P().m_nPanelMenu, 0);
        first = P().WindowText()[0];
        for (int i = 0; i < 6; ++i)
            Numpad(2);
        ASSERT_EQ(P().m_nLcdCursor, 96);
        ASSERT_NE(P().WindowText()[0], first) << "the window moved down with the cursor";
    };
    for (const bool bOn : {true, false}) {
        SCOPED_TRACE(bOn ? "Monitor on" : "Monitor off");
        ASSERT_NO_FATAL_FAILURE(menuFromLineSix());
        if (bOn)
            Answer(false);
        Command(ID_ONLINE_MONITOR);
        ASSERT_EQ(view->m_session.m_bMonitor, bOn ? 1 : 0);
        EXPECT_EQ(P().m_nPanelLevel, 2);
        EXPECT_EQ(P().m_nPanelMenu, 0);
        EXPECT_EQ(P().m_nLcdCursor, 0);
        EXPECT_EQ(P().m_nLcdTopRow, 0) << "the window from the menu's first line, where the cursor is";
        EXPECT_EQ(P().WindowText()[0], first) << "the program page's line, the first in both forms";
        Numpad(1); // Back: the display level
        ASSERT_EQ(P().m_nPanelLevel, 1);
        EXPECT_EQ(P().m_nMenuItem, 3) << "the display page chosen before";
    }
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// The run screen scrolls over the ladder area: a window made wider on the run screen widens the area as it is
// painted, and the next layout of the run screen (the simulation switched on) takes the area's new size.
TEST_F(LadRunScreenTest, TheRunScreensLayoutScrollsOverTheLadderArea) {
    CRect rc;
    Frame()->GetWindowRect(&rc);
    Frame()->MoveWindow(rc.left, rc.top, rc.Width() + 400, rc.Height() + 200, TRUE);
    view->UpdateWindow();
    env.Pump();
    const CSize area = view->m_editor.m_rcLadder.Size();
    Command(ID_SIM_SIMULATION);
    ASSERT_TRUE(view->m_simulator.m_bSimulation);
    int nMapMode = 0;
    SIZE total{}, page{}, line{};
    view->GetDeviceScrollSizes(nMapMode, total, page, line);
    EXPECT_EQ(total.cx, area.cx);
    EXPECT_EQ(total.cy, area.cy);
    Command(ID_SIM_SIMULATION);
}

} // namespace
} // namespace lad::test
