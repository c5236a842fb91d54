// The program page: ladder lines drawn from the cell planes (contacts, lines, links, coils and the two-letter
// kinds), the status line, the 6-cell message, browsing with the keys and the link glyph toggle.
#include "PanelTestHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace lad::test {
namespace {

// Writes the 16 bytes of line j ('_' stands for byte 0, '|' for 13).
void Line(CLadProgram& p, int j, const char* bytes) {
    for (int i = 0; i < 16; ++i)
        p.m_cells[16 * j + i] = bytes[i] == '_' ? 0 : bytes[i] == '|' ? 13 : bytes[i];
}

TEST(LadProgramPage, LinesContactsLinksAndCoils) {
    PanelFixture f;
    Line(f.program, 0, "I01-x02-----\7Q01");
    Line(f.program, 1, "M0A_D01-   _\7T03");
    Line(f.program, 2, "            DR12");
    Line(f.program, 3, "            AS01");
    Line(f.program, 4, "           _\7A01"); // a coil whose letter is 'A' shows nothing
    f.program.m_links[16 * 1 + 2] = 3; // line 1, contact 0 linked to line 0
    f.panel.BuildLcdProgramLines();
    const std::array<std::string, 4> w = f.panel.WindowText();
    EXPECT_EQ(w[0], "I01{773}x02-----{771}Q01") << "the link from line 1 shows on line 0's connector";
    EXPECT_EQ(w[1], "M0A{774}D---    {771}T03");
    EXPECT_EQ(w[2], "            DR12");
    EXPECT_EQ(w[3], "            AS01");
    EXPECT_EQ(f.panel.m_lcdCells[3], 773) << "line 0 shows the link down to line 1";
    // Line 0's own link byte changes nothing: it has no line above, so the glyph stays the link down.
    f.program.m_links[2] = 3;
    f.panel.BuildLcdProgramLines();
    EXPECT_EQ(f.panel.m_lcdCells[3], 773) << "line 0 with its own link byte";
    f.program.m_links[2] = 0;
    f.panel.BuildLcdProgramLines();
    EXPECT_EQ(f.panel.m_lcdCells[4 * 16 + 12], 279);
    EXPECT_EQ(f.panel.m_lcdCells[4 * 16 + 13], 279);
    // A branch through line 1: linked to both neighbours.
    f.program.m_links[16 * 2 + 2] = 3;
    f.panel.BuildLcdProgramLines();
    EXPECT_EQ(f.panel.m_lcdCells[16 + 3], 772);
    EXPECT_EQ(f.panel.m_lcdCells[32 + 3], 774);
}

TEST(LadProgramPage, OpeningShowsTheStatusLineForASecond) {
    PanelFixture f;
    f.Press(panel::kKeyBack);
    f.Press(panel::kKeyOk);
    ASSERT_EQ(f.panel.m_nPanelMenu, 1);
    // STOP in columns 0-3, LINE in 5-8, the number in 9-11.
    EXPECT_EQ(f.panel.WindowText()[3], "STOP LINE001    ");
    EXPECT_EQ(f.host.timers[kTimerProgramMessage], 1000u);
    f.panel.OnTimer(kTimerProgramMessage);
    EXPECT_EQ(f.panel.WindowText()[3], std::string(16, ' '));
    EXPECT_EQ(f.panel.m_nLcdCursor, 0);

    f.program.m_bWideLines = 1;
    f.host.timers.clear();
    f.panel.BuildLcdProgramPage(0);
    EXPECT_EQ(f.panel.WindowText()[0], "5-Contact mode  ");
    EXPECT_TRUE(f.host.timers.empty()) << "no status line on a 6-cell model";
    // Down leaves the message; Up writes the page's one-line message, the cursor on cell 0.
    f.Press(panel::kKeyDown);
    EXPECT_EQ(f.panel.WindowText()[0], "5-Contact mode  ");
    f.Press(panel::kKeyUp);
    EXPECT_EQ(f.panel.WindowText()[0], "No LAD Display  ");
    EXPECT_EQ(f.panel.WindowText()[1], std::string(16, ' '));
    EXPECT_EQ(f.panel.m_nLcdCursor, 0);
}

// Up on the program page writes the page from the program first: the opening's status line goes with it.
TEST(LadProgramPage, UpWritesThePageFromTheProgramFirst) {
    PanelFixture f;
    Line(f.program, 3, "M05-        \7Q05");
    f.Press(panel::kKeyBack);
    f.Press(panel::kKeyOk);
    ASSERT_EQ(f.panel.WindowText()[3].substr(0, 4), "STOP");
    f.Press(panel::kKeyUp);
    EXPECT_EQ(f.panel.m_nLcdCursor, 0);
    EXPECT_EQ(f.panel.WindowText()[3].substr(0, 3), "M05");
    EXPECT_EQ(f.panel.m_lcdCells[48 + 13], panel::GlyphFromChar('Q'));
}

// A key pressed while the status line shows moves the cursor; when the line ends the cursor is back on cell 0
// with cell 0's own glyph, so moving on leaves line 0 as the ladder has it.
TEST(LadProgramPage, StatusLineEndingPutsTheCursorOnCellZeroWithItsGlyph) {
    PanelFixture f;
    Line(f.program, 0, "I01-        \7Q01");
    Line(f.program, 1, "M02-        \7Q02");
    f.Press(panel::kKeyBack);
    f.Press(panel::kKeyOk);
    ASSERT_EQ(f.panel.m_nPanelMenu, 1);
    f.Press(panel::kKeyDown);
    f.Press(panel::kKeyRight);
    f.panel.OnTimer(kTimerProgramMessage);
    EXPECT_EQ(f.panel.m_nLcdCursor, 0);
    EXPECT_EQ(f.panel.m_nLcdCursorGlyph, panel::GlyphFromChar('I'));
    f.Press(panel::kKeyRight);
    f.Press(panel::kKeyRight);
    EXPECT_EQ(f.panel.m_nLcdCursor, 2);
    EXPECT_EQ(f.panel.WindowText()[0].substr(0, 2), "I0");
    EXPECT_EQ(f.panel.WindowText()[1].substr(0, 3), "M02");
}

TEST(LadProgramPage, BrowsingMovesTheCursorAndTheWindow) {
    PanelFixture f;
    Line(f.program, 0, "I01-        \7Q01");
    f.Press(panel::kKeyBack);
    f.Press(panel::kKeyOk);
    f.panel.OnTimer(kTimerProgramMessage);
    f.Press(panel::kKeyLeft);
    EXPECT_EQ(f.panel.m_nLcdCursor, 0) << "left on cell 0 stays";
    for (int i = 0; i < 11; ++i)
        f.Press(panel::kKeyRight);
    EXPECT_EQ(f.panel.m_nLcdCursor, 11);
    f.Press(panel::kKeyRight);
    EXPECT_EQ(f.panel.m_nLcdCursor, 12) << "a coil's function column is a cell";
    for (int i = 0; i < 5; ++i)
        f.Press(panel::kKeyDown);
    EXPECT_EQ(f.panel.m_nLcdCursor, 5 * 16 + 12);
    EXPECT_EQ(f.panel.m_nLcdTopRow, 2);
    EXPECT_EQ(f.panel.WindowBase(), 32);
    f.panel.m_nLcdCursor = 4790;
    for (int i = 0; i < 10; ++i)
        f.Press(panel::kKeyRight);
    EXPECT_EQ(f.panel.m_nLcdCursor, 4799);
    f.Press(panel::kKeyDown);
    EXPECT_EQ(f.panel.m_nLcdCursor, 4784);
    // Key-hold Up jumps four lines with the line notice, restored by timer 18.
    f.panel.m_bKeyHold = 1;
    f.Press(panel::kKeyUp);
    EXPECT_EQ(f.panel.m_nLcdCursor, 4784 - 64);
    EXPECT_EQ(f.panel.m_nLcdTopRow, 295);
    EXPECT_EQ(f.panel.WindowText()[3], "STOP LINE296    ");
    EXPECT_EQ(f.host.timers[kTimerSavedScreen], 1000u);
    f.panel.OnTimer(kTimerSavedScreen);
    EXPECT_EQ(f.panel.m_bLcdSavedByTimer, 0);
    EXPECT_EQ(f.panel.WindowText()[3], std::string(16, ' '));
    f.panel.m_bKeyHold = 0;
    f.Press(panel::kKeyBack);
    EXPECT_EQ(f.panel.m_nPanelMenu, 0);
    EXPECT_EQ(f.panel.m_nLcdCursor, 0);
}

// The program page opened with the coil cell of line 0 written by hand, Right to column c (a two-letter kind's
// first letter is passed over), the cell edit started by Select, then the key: cells from..from+count-1 as
// characters (the cursor's as the glyph it keeps).
std::string CoilAfterKey(PanelFixture& f, const char* coil, int column, int key, int from, int count) {
    std::memcpy(f.program.m_cells + 12, coil, 4);
    f.Press(panel::kKeyBack);
    f.Press(panel::kKeyOk);
    f.panel.OnTimer(kTimerProgramMessage);
    for (int i = 0; i < 16 && f.panel.m_nLcdCursor < column; ++i)
        f.Press(panel::kKeyRight);
    EXPECT_EQ(f.panel.m_nLcdCursor, column);
    f.Press(panel::kKeySelect);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 1);
    f.Press(key);
    std::string text;
    for (int k = from; k < from + count; ++k)
        text +=
            panel::GlyphToChar(k == f.panel.m_nLcdCursor ? f.panel.m_nLcdCursorGlyph : f.panel.m_lcdCells[k]);
    return text;
}

// The coil kind steps through the kinds the model has: the data link L with model bit 0x20, PWM P with 0x04,
// and on a basic model no N, no two-letter kind and no shift register (H and L stay).
TEST(LadProgramPage, CoilKindCycleFollowsTheModel) {
    struct Case {
        int modelCode, basic;
        const char* from; // the coil cell's four bytes ('\7' the plain function)
        int key;
        const char* to; // cells 12-15 after the key (the plain function reads as a blank)
    } cases[] = {
        {8, 0, "\7Q01", panel::kKeyUp, " Y01"},          {8, 0, "\7Q01", panel::kKeyDown, " S01"},
        {8, 0, "\7N05", panel::kKeyUp, " T01"},          {8, 0, "\7H01", panel::kKeyUp, "AS01"},
        {8, 0, "AS01", panel::kKeyDown, " H01"},         {8, 0, "AR03", panel::kKeyUp, "DR01"},
        {8, 0, "DR12", panel::kKeyDown, "AR01"},         {8, 0, "\7S01", panel::kKeyUp, " Q01"},
        {8 | 0x24, 0, "\7H01", panel::kKeyUp, " L01"},   {8 | 0x24, 0, "\7L01", panel::kKeyUp, " P01"},
        {8 | 0x24, 0, "\7P01", panel::kKeyUp, "AS01"},   {8 | 0x24, 0, "AS01", panel::kKeyDown, " P01"},
        {8 | 0x24, 0, "\7P01", panel::kKeyDown, " L01"}, {8 | 0x24, 0, "\7L01", panel::kKeyDown, " H01"},
        {8, 1, "\7H01", panel::kKeyUp, " Q01"},          {8, 1, "\7Q01", panel::kKeyDown, " H01"},
        {8, 1, "\7M01", panel::kKeyUp, " T01"},          {8, 1, "\7T01", panel::kKeyDown, " M01"},
        {8 | 0x20, 1, "\7H01", panel::kKeyUp, " L01"},   {8 | 0x20, 1, "\7L01", panel::kKeyUp, " Q01"},
        {8 | 0x20, 1, "\7Q01", panel::kKeyDown, " L01"}, {8 | 0x04, 1, "\7H01", panel::kKeyUp, " P01"},
        {8 | 0x04, 1, "\7P01", panel::kKeyUp, " Q01"},   {8 | 0x24, 1, "\7Q01", panel::kKeyDown, " P01"},
        {8 | 0x24, 1, "\7P01", panel::kKeyDown, " L01"}, {8 | 0x24, 1, "\7L01", panel::kKeyDown, " H01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from + (c.from[0] == 7 ? 1 : 0)) +
                     (c.key == panel::kKeyUp ? " Up" : " Down") + " model " + std::to_string(c.modelCode) +
                     " basic " + std::to_string(c.basic));
        PanelFixture f;
        f.host.modelCode = c.modelCode;
        f.program.m_bBasicModel = c.basic;
        EXPECT_EQ(CoilAfterKey(f, c.from, 13, c.key, 12, 4), c.to);
        EXPECT_EQ(f.panel.m_lcdCells[12] == 771, c.to[0] == ' ') << "a one-letter kind's plain function";
    }
}

// Key-hold Back on the program page pages up: the cursor and the window four lines up (not past line 0), the
// line notice on the window's bottom row for a second (timer 18, the blink stopped), key-hold off. Elsewhere
// key-hold Back does nothing at the display level unless the menu page left was the program page, and nothing
// on the data register list.
TEST(LadProgramPage, KeyHoldBackPagesUpWithTheLineNotice) {
    PanelFixture f;
    f.Press(panel::kKeyBack);
    f.Press(panel::kKeyOk);
    f.panel.OnTimer(kTimerProgramMessage);
    f.host.timers[kTimerBlink] = 400;
    for (int i = 0; i < 4; ++i)
        f.Press(panel::kKeyRight);
    for (int i = 0; i < 10; ++i)
        f.Press(panel::kKeyDown);
    ASSERT_EQ(f.panel.m_nLcdCursor, 10 * 16 + 4);
    ASSERT_EQ(f.panel.m_nLcdTopRow, 7);
    f.panel.OnPanelRightButton();
    ASSERT_EQ(f.panel.m_bKeyHold, 1);
    f.Press(panel::kKeyBack);
    EXPECT_EQ(f.panel.m_nPanelMenu, 1) << "the program page stays";
    EXPECT_EQ(f.panel.m_nPanelEditMode, 0);
    EXPECT_EQ(f.panel.m_nLcdCursor, 6 * 16 + 4);
    EXPECT_EQ(f.panel.m_nLcdTopRow, 6);
    EXPECT_EQ(f.panel.WindowText()[3], "STOP LINE007    ");
    EXPECT_EQ(f.host.timers[kTimerSavedScreen], 1000u);
    EXPECT_EQ(f.host.timers.count(kTimerBlink), 0u);
    EXPECT_EQ(f.panel.m_bPanelBlink, 0);
    EXPECT_EQ(f.panel.m_bKeyHold, 0);
    f.panel.OnTimer(kTimerSavedScreen);
    EXPECT_EQ(f.panel.WindowText()[3], std::string(16, ' '));
    EXPECT_EQ(f.host.timers[kTimerBlink], 400u);
    // From line 2: line 0 (the cursor on cell 0, as key-hold Up leaves it).
    for (int i = 0; i < 4; ++i)
        f.Press(panel::kKeyUp);
    ASSERT_EQ(f.panel.m_nLcdCursor, 2 * 16 + 4);
    f.panel.OnPanelRightButton();
    f.Press(panel::kKeyBack);
    EXPECT_EQ(f.panel.m_nLcdCursor, 0);
    EXPECT_EQ(f.panel.m_nLcdTopRow, 0);
    EXPECT_EQ(f.panel.WindowText()[3], "STOP LINE001    ");

    struct Case {
        int level, menu, editMode;
        int wantLevel, wantMenu;
    } cases[] = {
        {1, 0, -1, 1, 0}, // the display level: nothing
        {1, 1, -1, 2, 0}, // the display level after the program page: the main menu
        {2, 5, 0, 2, 5},  // the data register list: nothing
    };
    for (const Case& c : cases) {
        PanelFixture g;
        g.panel.m_nPanelLevel = c.level, g.panel.m_nPanelMenu = c.menu, g.panel.m_nPanelEditMode = c.editMode;
        g.panel.m_bKeyHold = 1;
        g.Press(panel::kKeyBack);
        EXPECT_EQ(g.panel.m_nPanelLevel, c.wantLevel) << c.level << " " << c.menu;
        EXPECT_EQ(g.panel.m_nPanelMenu, c.wantMenu) << c.level << " " << c.menu;
    }
}

// A 6-cell ladder's program page opened from the main menu (its message, the cursor on cell 0, the cursor
// blinking), then key-hold taken with the right button.
void OpenSixCellProgramPageWithKeyHold(PanelFixture& f) {
    f.program.m_bWideLines = 1;
    f.program.SetGridGeometry();
    f.Press(panel::kKeyBack);
    f.Press(panel::kKeyOk);
    ASSERT_EQ(f.panel.m_nPanelMenu, 1);
    ASSERT_EQ(f.panel.WindowText()[0], "5-Contact mode  ");
    f.host.timers[kTimerBlink] = 400;
    f.panel.OnPanelRightButton();
    ASSERT_EQ(f.panel.m_bKeyHold, 1);
}

// A 6-cell ladder, which the page does not show (its message instead, the cursor on cell 0): key-hold Back
// pages up there as on a 4-cell ladder. The page stays with the program's line notice of line 1 for a second
// and key-hold ends; a second Back, without key-hold, goes to the main menu's line 0.
TEST(LadProgramPage, KeyHoldBackOnASixCellLadderPagesUp) {
    PanelFixture f;
    ASSERT_NO_FATAL_FAILURE(OpenSixCellProgramPageWithKeyHold(f));
    f.Press(panel::kKeyBack);
    EXPECT_EQ(f.panel.m_nPanelLevel, 2);
    EXPECT_EQ(f.panel.m_nPanelMenu, 1) << "the program page stays";
    EXPECT_EQ(f.panel.m_nPanelEditMode, 0);
    EXPECT_EQ(f.panel.m_nLcdCursor, 0);
    EXPECT_EQ(f.panel.m_bKeyHold, 0);
    EXPECT_EQ(f.panel.WindowText()[0], "No LAD Display  ");
    EXPECT_EQ(f.panel.WindowText()[3], "STOP LINE001    ");
    EXPECT_EQ(f.host.timers[kTimerSavedScreen], 1000u);
    EXPECT_EQ(f.host.timers.count(kTimerBlink), 0u);
    f.panel.OnTimer(kTimerSavedScreen);
    EXPECT_EQ(f.panel.WindowText()[3], std::string(16, ' '));
    f.Press(panel::kKeyBack);
    EXPECT_EQ(f.panel.m_nPanelMenu, 0);
    EXPECT_EQ(f.panel.m_nLcdCursor, 0);
}

// Key-hold Up on a 6-cell ladder's page: Up writes the page's one-line message again (cursor 0) and, with
// key-hold, parks it under the line notice of line 1 for a second, as on a 4-cell ladder; key-hold stays on.
// Down with key-hold does nothing there.
TEST(LadProgramPage, KeyHoldUpOnASixCellLadderShowsTheLineNotice) {
    PanelFixture f;
    ASSERT_NO_FATAL_FAILURE(OpenSixCellProgramPageWithKeyHold(f));
    f.Press(panel::kKeyDown);
    EXPECT_EQ(f.panel.WindowText()[0], "5-Contact mode  ") << "Down changes nothing";
    EXPECT_EQ(f.host.timers.count(kTimerSavedScreen), 0u);
    f.Press(panel::kKeyUp);
    EXPECT_EQ(f.panel.m_nPanelMenu, 1);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 0);
    EXPECT_EQ(f.panel.m_nLcdCursor, 0);
    EXPECT_EQ(f.panel.m_nLcdTopRow, 0);
    EXPECT_EQ(f.panel.m_bKeyHold, 1) << "Up leaves key-hold on";
    EXPECT_EQ(f.panel.WindowText()[0], "No LAD Display  ");
    EXPECT_EQ(f.panel.WindowText()[3], "STOP LINE001    ");
    EXPECT_EQ(f.host.timers[kTimerSavedScreen], 1000u);
    EXPECT_EQ(f.host.timers.count(kTimerBlink), 0u);
    EXPECT_EQ(f.panel.m_bPanelBlink, 0);
    f.panel.OnTimer(kTimerSavedScreen);
    EXPECT_EQ(f.panel.WindowText()[0], "No LAD Display  ");
    EXPECT_EQ(f.panel.WindowText()[3], std::string(16, ' '));
}

// Delete on a connector of line 1 settles the connector one line up when it holds the link mark 3: it becomes
// a line when the contact of its own cell (three bytes before it) holds something, else no connector.
TEST(LadProgramPage, DeleteOnAConnectorSettlesTheOneAbove) {
    struct Case {
        int column;             // the connector's column (3, 7, 11)
        char contact, leftConn; // line 0: the connector's own contact letter and the connector left of it
        char want;              // line 0's connector after Delete on line 1's
    } cases[] = {
        {3, 'I', 0, '-'}, {3, ' ', 0, 0},    {7, 'I', 0, '-'},
        {7, ' ', '-', 0}, {11, 'M', 0, '-'}, {11, ' ', '-', 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        PanelFixture f;
        f.program.m_cells[c.column - 3] = c.contact;
        if (c.column > 3)
            f.program.m_cells[c.column - 4] = c.leftConn;
        f.program.m_cells[c.column] = 3;
        f.program.m_cells[16 + c.column] = '-';
        f.Press(panel::kKeyBack);
        f.Press(panel::kKeyOk);
        f.panel.OnTimer(kTimerProgramMessage);
        f.panel.m_nLcdCursor = 16 + c.column;
        f.panel.TakeCursorGlyphForTest();
        f.Press(panel::kKeyDel);
        EXPECT_EQ(f.program.m_cells[c.column], c.want);
    }
}

// A coil's number steps within its kind's elements: the high digit (column 14) and the low digit (column 15)
// by Up and Down, with the wraps worked by hand from each kind's count (PI, MX, AR 15; DR 240; M, N 63; T, C,
// G, R, H, AS, MD 31; Q, L 8; the shift register's one). The high digit takes a low digit 0 as 1 when it wraps:
// Down below 1 gives 1 + 16 (T, C, G, R, H, AS, MD: X10 to X11), 1 + 48 (M, N: M10 to M31) or 240 (DR10 to
// DRF0), Up past the top gives 1 (T10 to T01, M30 to M01). A low digit up from F on the first high digit gives
// 1, never number 0 (T0F, M0F, AS0F to 01). A data register's low digit: Up past 15 gives 0 of its high digit
// (DR1A to DR10), Down from a low digit of 0 or 1 gives F of it (DR11 and DR10 to DR1F), never past 240. The
// data link's L steps 1-8 (L08 up to L01, L01 down to L08, its high digit stays); the coil letter S steps
// 01-1F as AS does (S01 up to S02, down to S0F; S1F up to S10).
TEST(LadProgramPage, CoilNumberStepsWithinItsKind) {
    struct Case {
        const char* from; // the coil cell's four bytes ('\7' the plain function)
        int column, key, basic;
        const char* to; // the number after the key
    } cases[] = {
        {"\7T1A", 15, panel::kKeyUp, 0, "1B"},   {"\7T1F", 15, panel::kKeyUp, 0, "10"},
        {"\7T11", 15, panel::kKeyDown, 0, "10"}, {"\7T10", 15, panel::kKeyDown, 0, "1F"},
        {"\7T01", 15, panel::kKeyDown, 0, "0F"}, {"\7T0F", 15, panel::kKeyUp, 0, "01"},
        {"\7T05", 14, panel::kKeyUp, 0, "15"},   {"\7T15", 14, panel::kKeyUp, 0, "05"},
        {"\7T05", 14, panel::kKeyDown, 0, "15"}, {"\7M0F", 14, panel::kKeyDown, 0, "3F"},
        {"\7M3F", 14, panel::kKeyUp, 0, "0F"},   {"PI0C", 15, panel::kKeyUp, 0, "0D"},
        {"PI0F", 15, panel::kKeyUp, 0, "01"},    {"MX0F", 14, panel::kKeyUp, 0, "0F"},
        {"AR0F", 14, panel::kKeyUp, 0, "0F"},    {"AR03", 14, panel::kKeyDown, 0, "03"},
        {"DR12", 14, panel::kKeyUp, 0, "22"},    {"DR01", 14, panel::kKeyDown, 0, "F0"},
        {"DRF0", 15, panel::kKeyUp, 0, "F0"},    {"DR11", 15, panel::kKeyDown, 0, "1F"},
        {"DR10", 15, panel::kKeyDown, 0, "1F"},  {"DR12", 15, panel::kKeyDown, 0, "11"},
        {"DR01", 15, panel::kKeyDown, 0, "0F"},  {"DRF1", 15, panel::kKeyDown, 0, "F0"},
        {"DR1A", 15, panel::kKeyUp, 0, "10"},    {"DR0F", 15, panel::kKeyUp, 0, "01"},
        {"DR09", 15, panel::kKeyUp, 0, "0A"},    {"\7Q08", 15, panel::kKeyUp, 0, "01"},
        {"\7Q01", 15, panel::kKeyDown, 0, "08"}, {"\7T0F", 15, panel::kKeyUp, 1, "01"},
        {"\7T05", 14, panel::kKeyUp, 1, "05"},   {"\7T01", 15, panel::kKeyDown, 1, "0F"},
        {"\7T10", 14, panel::kKeyDown, 0, "11"}, {"\7M10", 14, panel::kKeyDown, 0, "31"},
        {"\7N20", 14, panel::kKeyDown, 0, "10"}, {"\7N10", 14, panel::kKeyDown, 0, "31"},
        {"\7C10", 14, panel::kKeyDown, 0, "11"}, {"\7G10", 14, panel::kKeyDown, 0, "11"},
        {"\7R10", 14, panel::kKeyDown, 0, "11"}, {"\7H10", 14, panel::kKeyDown, 0, "11"},
        {"AS10", 14, panel::kKeyDown, 0, "11"},   {"MD10", 14, panel::kKeyDown, 0, "11"},
        {"DR10", 14, panel::kKeyDown, 0, "F0"},   {"\7T10", 14, panel::kKeyUp, 0, "01"},
        {"\7M30", 14, panel::kKeyUp, 0, "01"},   {"\7M0F", 15, panel::kKeyUp, 0, "01"},
        {"AS0F", 15, panel::kKeyUp, 0, "01"},    {"AS1F", 15, panel::kKeyUp, 0, "10"},
        {"AS1F", 14, panel::kKeyUp, 0, "0F"},    {"AS01", 15, panel::kKeyDown, 0, "0F"},
        {"\7L08", 15, panel::kKeyUp, 0, "01"},   {"\7L01", 15, panel::kKeyDown, 0, "08"},
        {"\7L05", 14, panel::kKeyUp, 0, "05"},   {"\7L05", 14, panel::kKeyDown, 0, "05"},
        {"\7L07", 15, panel::kKeyUp, 1, "08"},   {"\7S01", 15, panel::kKeyUp, 0, "02"},
        {"\7S01", 15, panel::kKeyDown, 0, "0F"}, {"\7S01", 14, panel::kKeyUp, 0, "11"},
        {"\7S01", 14, panel::kKeyDown, 0, "11"}, {"\7S1F", 15, panel::kKeyUp, 0, "10"},
        {"\7S1F", 14, panel::kKeyUp, 0, "0F"},   {"\7S10", 14, panel::kKeyDown, 0, "11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from + (c.from[0] == 7 ? 1 : 0)) + " column " + std::to_string(c.column) +
                     (c.key == panel::kKeyUp ? " Up" : " Down") + (c.basic ? " basic" : ""));
        PanelFixture f;
        f.program.m_bBasicModel = c.basic;
        EXPECT_EQ(CoilAfterKey(f, c.from, c.column, c.key, 14, 2), c.to);
    }
}

// The program page opened on contact cell 0 of line 0 written by hand, the cursor taken to column c by Right,
// the cell edit started by Select, then the key: the contact's three characters.
std::string ContactAfterKey(PanelFixture& f, const char* contact, int column, int key) {
    std::memcpy(f.program.m_cells, contact, 4);
    f.Press(panel::kKeyBack);
    f.Press(panel::kKeyOk);
    f.panel.OnTimer(kTimerProgramMessage);
    for (int i = 0; i < column; ++i)
        f.Press(panel::kKeyRight);
    EXPECT_EQ(f.panel.m_nLcdCursor, column);
    f.Press(panel::kKeySelect);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 1);
    f.Press(key);
    std::string text;
    for (int k = 0; k < 3; ++k)
        text +=
            panel::GlyphToChar(k == f.panel.m_nLcdCursor ? f.panel.m_nLcdCursorGlyph : f.panel.m_lcdCells[k]);
    return text;
}

// A contact's letter, high digit and low digit by Up and Down, worked by hand from the steps: the letter cycle
// (on a basic model M and D next to each other, N left out); the high digit adds or takes 16 with the family's
// wrap (C, G, R, T to 31, M and N to 63: below 1 to the low digit plus 16 or 48, a low digit 0 counting as 1;
// I, Q, X, Y, Z to the low digit; none on a basic model) and only the high digit is written (T10 down stays
// T10, M10 down gives M30), except that a number 0 takes the low digit 1 (T10 up gives T01); the low digit adds 1 and past the family's limit (C, G, R, T, M 15; I, X, Y
// 12; Q 8; Z 4) gives 0 of the high digit, 1 on the first, so from a high digit of 1 Up always gives 0, and
// Down from 1 (or 0 with a high digit) gives the family's top of that high digit; N has no limit and wraps
// its low digit within its high digit.
TEST(LadProgramPage, ContactLetterAndNumberSteps) {
    struct Case {
        const char* from; // the contact cell's four bytes
        int column, key, basic;
        const char* to; // the three characters after the key
    } cases[] = {
        {"C1A-", 2, panel::kKeyUp, 0, "C10"},   {"C10-", 2, panel::kKeyDown, 0, "C1F"},
        {"C11-", 2, panel::kKeyDown, 0, "C10"}, {"C0F-", 2, panel::kKeyUp, 0, "C01"},
        {"C01-", 2, panel::kKeyDown, 0, "C0F"}, {"C05-", 2, panel::kKeyUp, 0, "C06"},
        {"I0C-", 2, panel::kKeyUp, 0, "I01"},   {"I01-", 2, panel::kKeyDown, 0, "I0C"},
        {"M2A-", 2, panel::kKeyUp, 0, "M20"},   {"Q08-", 2, panel::kKeyUp, 0, "Q01"},
        {"Z01-", 2, panel::kKeyDown, 0, "Z04"}, {"N1A-", 2, panel::kKeyUp, 0, "N1B"},
        {"N0F-", 2, panel::kKeyUp, 0, "N01"},   {"M05-", 1, panel::kKeyDown, 0, "M35"},
        {"N0F-", 1, panel::kKeyDown, 0, "N3F"}, {"M35-", 1, panel::kKeyUp, 0, "M05"},
        {"C05-", 1, panel::kKeyDown, 0, "C15"}, {"C15-", 1, panel::kKeyUp, 0, "C05"},
        {"I05-", 1, panel::kKeyUp, 0, "I05"},   {"C05-", 1, panel::kKeyUp, 1, "C05"},
        {"M05-", 1, panel::kKeyDown, 1, "M05"}, {"T05-", 0, panel::kKeyUp, 0, "C01"},
        {"M05-", 0, panel::kKeyUp, 0, "N01"},   {"M05-", 0, panel::kKeyUp, 1, "D--"},
        {"N05-", 0, panel::kKeyDown, 0, "M01"}, {"T05-", 0, panel::kKeyDown, 0, "D--"},
        {"T05-", 0, panel::kKeyDown, 1, "D--"}, {"i05-", 0, panel::kKeyUp, 0, "x01"},
        {"T10-", 1, panel::kKeyDown, 0, "T10"}, {"M10-", 1, panel::kKeyDown, 0, "M30"},
        {"T10-", 1, panel::kKeyUp, 0, "T01"},   {"M30-", 1, panel::kKeyUp, 0, "M01"},
        {"C1A-", 1, panel::kKeyUp, 0, "C0A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from, 3) + " column " + std::to_string(c.column) +
                     (c.key == panel::kKeyUp ? " Up" : " Down") + (c.basic ? " basic" : ""));
        PanelFixture f;
        f.program.m_bBasicModel = c.basic;
        EXPECT_EQ(ContactAfterKey(f, c.from, c.column, c.key), c.to);
    }
    // A D contact back by Down on a basic model: M (N is left out).
    PanelFixture f;
    f.program.m_bBasicModel = 1;
    EXPECT_EQ(ContactAfterKey(f, "D  -", 0, panel::kKeyDown), "M01");
}

// OK on a coil keyed on line 1 while line 5 holds another: the double-use check of each kind, worked from the
// rules by hand (a timer also conflicts with the pair that uses its number, or whose second timer it is; M,
// N, Q, Y never; a clock switch R against an AR of the same number, not the other way). A refused coil shows
// the notice, keeps edit mode 1 and leaves the program; PT1F has a notice of its own.
TEST(LadProgramPage, DoubleUseRefusesTheCoil) {
    struct Case {
        const char* other; // line 5's coil cell
        const char* keyed; // line 1's coil cell, confirmed by OK
        int refused;       // 0 taken, 1 "DOUBLE USED", 2 the pair timer notice
    } cases[] = {
        {"\7T05", "\7T05", 1}, {"\7T06", "PT05", 1}, {"PT04", "\7T05", 1},  {"\7T06", "\7T05", 0},
        {"\7T04", "PT05", 0},  {"PT05", "\7T04", 0}, {"\7C03", "\7C03", 1}, {"\7M05", "\7M05", 0},
        {"\7Q01", "\7Q01", 0}, {"AR05", "\7R05", 1}, {"\7R05", "AR05", 0},  {"\7T01", "PT1F", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.other + (c.other[0] == 7 ? 1 : 0)) + " and " +
                     (c.keyed + (c.keyed[0] == 7 ? 1 : 0)));
        PanelFixture f;
        std::memcpy(f.program.m_cells + 16 * 5 + 12, c.other, 4);
        std::memcpy(f.program.m_cells + 16 + 12, c.keyed, 4);
        const std::string before(f.program.m_cells, 16 * 6);
        f.Press(panel::kKeyBack);
        f.Press(panel::kKeyOk);
        f.panel.OnTimer(kTimerProgramMessage);
        f.panel.m_nLcdCursor = 16 + 14;
        f.panel.TakeCursorGlyphForTest();
        f.Press(panel::kKeySelect);
        ASSERT_EQ(f.panel.m_nPanelEditMode, 1);
        f.host.timers.clear();
        f.Press(panel::kKeyOk);
        EXPECT_EQ(f.host.timers.count(kTimerProgramRestore), c.refused ? 1u : 0u);
        if (c.refused) {
            EXPECT_EQ(f.panel.m_nPanelEditMode, 1);
            EXPECT_EQ(std::string(f.program.m_cells, 16 * 6), before) << "nothing committed";
            if (c.refused == 1) {
                EXPECT_EQ(f.panel.WindowText()[0].substr(0, 16), "DOUBLE USED{280}");
            } else {
                const std::vector<int> notice{325, 326, 279, 327, 331, 317, 280};
                EXPECT_EQ(std::vector<int>(f.panel.m_lcdCells, f.panel.m_lcdCells + 7), notice);
            }
        } else {
            EXPECT_NE(f.panel.m_nPanelEditMode, 1);
        }
    }
}

TEST(LadProgramPage, LinkGlyphToggleCycles) {
    PanelFixture f;
    Line(f.program, 0, "I01-I02-    \7Q01");
    Line(f.program, 1, "I03-I04-        ");
    f.panel.BuildLcdProgramLines();
    f.panel.m_nLcdCursor = 16 + 3; // line 1, the first connector
    f.panel.ToggleVerticalLinkGlyph();
    EXPECT_EQ(f.panel.m_lcdCells[16 + 3], 774);
    EXPECT_EQ(f.panel.m_lcdCells[3], 773);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 1);
    EXPECT_EQ(f.panel.m_bLinkToggled, 1);
    f.panel.ToggleVerticalLinkGlyph(); // 774: the link goes, the line stays
    EXPECT_EQ(f.panel.m_lcdCells[16 + 3], 942);
    EXPECT_EQ(f.panel.m_lcdCells[3], 942);
    // On line 0 there is no line above: nothing changes.
    f.panel.m_nLcdCursor = 3;
    f.panel.ToggleVerticalLinkGlyph();
    EXPECT_EQ(f.panel.m_lcdCells[3], 942);
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

// A line keyed on the program page equals the one written by hand: I01, the inverted contact x02, a line, the
// coil Q01; then a second line linked up to the first; a coil used twice is refused.
TEST(LadProgramPage, ALadderKeyedOnThePanelEqualsOneByHand) {
    PanelFixture f;
    auto keys = [&](std::initializer_list<int> ks) {
        for (int k : ks)
            f.Press(k);
    };
    using namespace panel;
    keys({kKeyBack, kKeyOk});
    f.panel.OnTimer(kTimerProgramMessage);
    ASSERT_EQ(f.panel.m_nPanelMenu, 1);
    keys({kKeySelect, kKeyOk});                 // I01 in contact 0, the cursor on contact 1
    EXPECT_EQ(f.panel.m_nLcdCursor, 4);
    keys({kKeySelect, kKeyUp, kKeySelect});     // I01, X01, x01 (inverted)
    keys({kKeyRight, kKeyRight, kKeyUp});       // the low digit: x02
    keys({kKeyOk});                             // the cursor on contact 2
    EXPECT_EQ(f.panel.m_nLcdCursor, 8);
    keys({kKeySelect, kKeySelect, kKeySelect}); // I01, i01, a line
    keys({kKeyOk});
    EXPECT_EQ(f.panel.m_nLcdCursor, 12);
    keys({kKeySelect, kKeyOk});                 // a new coil Q01
    EXPECT_EQ(f.panel.m_nPanelEditMode, 0);
    EXPECT_GT(f.host.modified, 0);
    EXPECT_EQ(f.host.undoSteps, 4) << "each cell committed by OK is one undo step";

    CLadProgram byHand;
    const char line0[16] = {'I', '0', '1', '-', 'x', '0', '2', '-', '-', '-', '-', '-', 7, 'Q', '0', '1'};
    std::memcpy(byHand.m_cells, line0, 16);
    EXPECT_EQ(0, std::memcmp(f.program.m_cells, byHand.m_cells, sizeof byHand.m_cells));
    EXPECT_EQ(0, std::memcmp(f.program.m_links, byHand.m_links, sizeof byHand.m_links));
    EXPECT_EQ(f.panel.WindowText()[0].substr(0, 12), "I01-x02-----");

    // Line 1: a contact I03 linked up at its connector.
    f.panel.m_nLcdCursor = 16;
    f.panel.TakeCursorGlyphForTest();
    keys({kKeySelect, kKeyUp, kKeyUp, kKeyRight, kKeyRight, kKeyUp, kKeyUp, kKeyOk}); // Z01 then Z03
    EXPECT_EQ(std::string(f.program.m_cells + 16, 4), std::string("Z03-", 4));
    keys({kKeyLeft, kKeySelect});  // on the connector (cell 19): the link glyph toggles
    EXPECT_EQ(f.panel.m_lcdCells[19], 774);
    keys({kKeyRight});             // leaving it writes the link
    EXPECT_EQ(f.program.m_links[18], 3);
    EXPECT_EQ(f.program.m_cells[19], 13);
    byHand.m_links[18] = 3;
    const char line1[4] = {'Z', '0', '3', 13};
    std::memcpy(byHand.m_cells + 16, line1, 4);
    EXPECT_EQ(0, std::memcmp(f.program.m_cells, byHand.m_cells, sizeof byHand.m_cells));
    EXPECT_EQ(0, std::memcmp(f.program.m_links, byHand.m_links, sizeof byHand.m_links));

    // A second coil T01 where T01 is already used: refused with the notice, the program unchanged.
    const char t01[4] = {7, 'T', '0', '1'};
    std::memcpy(f.program.m_cells + 16 * 5 + 12, t01, 4);
    std::memcpy(byHand.m_cells + 16 * 5 + 12, t01, 4);
    f.panel.BuildLcdProgramLines();
    f.panel.m_nLcdCursor = 16 * 2 + 13;
    f.panel.TakeCursorGlyphForTest();
    keys({kKeySelect});            // Q01
    for (int i = 0; i < 4; ++i)
        keys({kKeyUp});            // Y, M, N, T
    EXPECT_EQ(f.panel.m_lcdCells[32 + 13], panel::GlyphFromChar('T'));
    keys({kKeyOk});
    EXPECT_EQ(f.panel.m_nPanelEditMode, 1);
    EXPECT_EQ(f.host.timers[kTimerProgramRestore], 1000u);
    EXPECT_EQ(0, std::memcmp(f.program.m_cells, byHand.m_cells, sizeof byHand.m_cells));
    f.panel.OnTimer(kTimerProgramRestore);
    EXPECT_EQ(f.panel.m_lcdCells[32 + 13], panel::GlyphFromChar('T')) << "the typed coil comes back";
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

TEST(LadProgramPage, DeleteClearsCellsAndLinesWithAnUndoStep) {
    CLadProgram program;
    RecordingPanelHost host;
    CLadPanel panel(program, host);
    panel.LayoutPanel(1, 0, 0);
    Line(program, 0, "I01-I02_    \7Q01");
    Line(program, 1, "I03|        \7Q02");
    Line(program, 2, "I04-        \7Q03");
    program.m_links[16 + 2] = 3;
    panel.m_nPanelLevel = 2, panel.m_nPanelMenu = 1, panel.m_nPanelEditMode = 0;
    panel.BuildLcdProgramLines();

    // Delete on the connector of line 0 (column 3) holding a link mark (5): it settles to no connector,
    // reading no neighbour to its left and no line above (nothing before the planes).
    program.m_cells[3] = 5;
    panel.m_nLcdCursor = 3;
    panel.TakeCursorGlyphForTest();
    panel.OnPanelDelKey();
    EXPECT_EQ(program.m_cells[3], 0);
    // Delete on a contact: the cell goes blank and its connector's line with it.
    panel.m_nLcdCursor = 4;
    panel.TakeCursorGlyphForTest();
    panel.OnPanelDelKey();
    EXPECT_EQ(std::string(program.m_cells + 4, 3), "   ");
    EXPECT_GT(host.modified, 0);
    EXPECT_EQ(host.undoSteps, 2) << "each Delete that changes the program is one undo step";
    // The third character of a contact below line 0: nothing.
    panel.m_nLcdCursor = 16 + 2;
    panel.OnPanelDelKey();
    EXPECT_EQ(program.m_cells[16 + 2], '3');
    EXPECT_EQ(host.undoSteps, 2);

    // Key-hold Delete asks; OK deletes line 1 and takes an undo step.
    panel.m_nLcdCursor = 16;
    panel.m_bKeyHold = 1;
    panel.OnPanelDelKey();
    EXPECT_EQ(panel.m_nPanelEditMode, 88);
    EXPECT_EQ(panel.WindowText()[2], "DEL LINE 002{771}Q03") << "line 2's coil stays beside the question";
    panel.OnPanelOkKey();
    EXPECT_EQ(std::string(program.m_cells + 16, 4), "I04-");
    EXPECT_EQ(program.m_links[16 + 2], 0);
    EXPECT_EQ(host.undoSteps, 3);
    // Key-hold OK inserts a blank line above the cursor's (the last line is empty).
    panel.m_bKeyHold = 1;
    panel.OnPanelOkKey();
    EXPECT_EQ(program.m_cells[16], ' ');
    EXPECT_EQ(program.m_cells[16 + 3], 0);
    EXPECT_EQ(std::string(program.m_cells + 32, 4), "I04-");
    EXPECT_EQ(host.undoSteps, 4);
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

// The program page opened from the main menu, its opening line gone.
void OpenProgramPage(PanelFixture& f) {
    f.Press(panel::kKeyBack);
    f.Press(panel::kKeyOk);
    f.panel.OnTimer(kTimerProgramMessage);
    ASSERT_EQ(f.panel.m_nPanelMenu, 1);
}

void PressTimes(PanelFixture& f, int key, int n) {
    for (int i = 0; i < n; ++i)
        f.Press(key);
}

// Delete on the connector under the cursor (line 1, column 7): its cell's three link bytes go; a link mark 13
// becomes a line when its own contact (three bytes before it) holds a letter, else no connector; 5 becomes 3,
// and 3 becomes a line when the connector left of it (four bytes before) holds something, else nothing (in
// column 3 there is none: nothing).
TEST(LadProgramPage, DeleteOnAConnectorSettlesItself) {
    struct Case {
        int column;
        char conn, contact, leftConn, want;
    } cases[] = {
        {7, 13, 'X', 0, '-'}, {7, 13, ' ', '-', 0}, {7, 5, 'X', '-', '-'},
        {7, 5, 'X', 0, 0},    {7, 3, ' ', '-', '-'}, {3, 5, 'I', 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.column) + " " + std::to_string((int)c.conn));
        PanelFixture f;
        const int k = 16 + c.column;
        f.program.m_cells[k] = c.conn;
        f.program.m_cells[k - 3] = c.contact;
        if (c.column > 3)
            f.program.m_cells[k - 4] = c.leftConn;
        for (int i = 1; i <= 3; ++i)
            f.program.m_links[k - i] = 3;
        OpenProgramPage(f);
        PressTimes(f, panel::kKeyDown, 1);
        PressTimes(f, panel::kKeyRight, c.column);
        ASSERT_EQ(f.panel.m_nLcdCursor, k);
        f.Press(panel::kKeyDel);
        EXPECT_EQ(f.program.m_cells[k], c.want);
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(f.program.m_links[k - i], 0) << "link byte " << k - i;
    }
    // In column 3 the byte four before the connector is the line above's coil (its number's last digit): the
    // connector settles the same with a coil above as without one.
    for (const char* above : {"                ", "I01-        \7Q01"}) {
        SCOPED_TRACE(above);
        PanelFixture f;
        Line(f.program, 0, above);
        f.program.m_cells[16 + 3] = 3;
        OpenProgramPage(f);
        PressTimes(f, panel::kKeyDown, 1);
        PressTimes(f, panel::kKeyRight, 3);
        ASSERT_EQ(f.panel.m_nLcdCursor, 19);
        f.Press(panel::kKeyDel);
        EXPECT_EQ(f.program.m_cells[19], 0);
    }
}

// Select on a connector of line 0 toggles nothing: the link up would be written into the cell above line 0,
// sixteen cells before the LCD buffer, i.e. into the character map that sits in front of it (the glyphs the HMI
// pages show for characters 243, 247 and 251 would turn into link glyphs).
TEST(LadProgramPage, SelectOnALineZeroConnectorWritesNothingBeforeTheLcd) {
    for (int column : {3, 7, 11}) {
        SCOPED_TRACE(column);
        PanelFixture f;
        Line(f.program, 0, "I01-I02-I03-\7Q01");
        OpenProgramPage(f);
        std::vector<int> charMap, line0;
        for (int c = 0; c < 256; ++c)
            charMap.push_back(f.panel.GetHmiCellByte(c));
        line0.assign(f.panel.m_lcdCells, f.panel.m_lcdCells + 16);
        PressTimes(f, panel::kKeyRight, column);
        ASSERT_EQ(f.panel.m_nLcdCursor, column);
        f.Press(panel::kKeySelect);
        std::vector<int> after;
        for (int c = 0; c < 256; ++c)
            after.push_back(f.panel.GetHmiCellByte(c));
        EXPECT_EQ(after, charMap) << "the character map in front of the LCD buffer is untouched";
        EXPECT_EQ(std::vector<int>(f.panel.m_lcdCells, f.panel.m_lcdCells + 16), line0);
        EXPECT_EQ(f.panel.m_nPanelEditMode, 0);
    }
}

// The delete-line question writes columns 0-11 of the window's line 2 (its words and the cursor's line number)
// and the answer line below; columns 12-15 of line 2 keep the coil that program line shows.
TEST(LadProgramPage, DeleteLineQuestionKeepsTheCoilOfItsLine) {
    PanelFixture f;
    Line(f.program, 0, "I01-            ");
    Line(f.program, 2, "I03-        \7Q05");
    OpenProgramPage(f);
    f.panel.OnPanelRightButton(); // key-hold on
    f.Press(panel::kKeyDel);
    ASSERT_EQ(f.panel.m_nPanelEditMode, 88);
    EXPECT_EQ(f.panel.WindowText()[2], "DEL LINE 001{771}Q05") << "the line's coil stays on show";
    EXPECT_EQ(f.panel.WindowText()[3], "ESC {310}   OK {310}    ");
}

// Key-hold Delete asks "DEL LINE" and ends key-hold: the OK that deletes the line is a plain OK, and the next
// OK inserts nothing. The deletion moves lines 1-299 up and leaves line 299 blank (0 connectors, no links).
TEST(LadProgramPage, DeletingALineEndsKeyHoldAndClearsTheLastLine) {
    PanelFixture f;
    Line(f.program, 0, "I01-            ");
    Line(f.program, 1, "X02-            ");
    Line(f.program, 299, "I05-I06-I07-\7Q05");
    f.program.m_links[16 * 299 + 6] = 3;
    OpenProgramPage(f);
    f.panel.OnPanelRightButton(); // key-hold on
    ASSERT_EQ(f.panel.m_bKeyHold, 1);
    f.Press(panel::kKeyDel);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 88);
    EXPECT_EQ(f.panel.m_bKeyHold, 0) << "the question ends key-hold";
    EXPECT_EQ(f.host.cursor, (UINT)kCursorKey);
    f.Press(panel::kKeyOk);
    EXPECT_EQ(std::string(f.program.m_cells, 4), "X02-");
    EXPECT_EQ(std::string(f.program.m_cells + 16 * 298, 16), std::string("I05-I06-I07-\7Q05"));
    EXPECT_EQ(f.program.m_links[16 * 298 + 6], 3);
    EXPECT_EQ(std::string(f.program.m_cells + 16 * 299, 16), std::string("   \0   \0   \0    ", 16));
    EXPECT_EQ(std::string(f.program.m_links + 16 * 299, 16), std::string(16, '\0'));
    const std::string after(f.program.m_cells, kCellPlaneBytes);
    f.Press(panel::kKeyOk); // no key-hold: no line goes in
    EXPECT_EQ(std::string(f.program.m_cells, kCellPlaneBytes), after);
}

// OK on a coil whose function column shows the plain function over a timer pair: from the function column
// (12) it parts the pair (byte 1 of T05 and T06 from 'q' to mode 1 with their time base kept); from the kind
// letter (13) it leaves the pair's entries alone.
TEST(LadProgramPage, APairTimerPartedOnlyFromTheFunctionColumn) {
    for (int column : {12, 13}) {
        SCOPED_TRACE(column);
        PanelFixture f;
        Line(f.program, 0, "I01-        PT05");
        BYTE* t5 = Entry(f.program.m_tblT, 10, 5);
        BYTE* t6 = Entry(f.program.m_tblT, 10, 6);
        t5[1] = 'q', t6[1] = 'q';
        OpenProgramPage(f);
        PressTimes(f, panel::kKeyRight, column);
        ASSERT_EQ(f.panel.m_nLcdCursor, column);
        f.Press(panel::kKeySelect);
        ASSERT_EQ(f.panel.m_nPanelEditMode, 1);
        if (column == 13)
            f.Press(panel::kKeyLeft); // to the function column (T keeps Left in the coil)
        f.Press(panel::kKeyUp);       // P to the plain function
        if (column == 13)
            f.Press(panel::kKeyRight);
        f.Press(panel::kKeyOk);
        EXPECT_EQ(std::string(f.program.m_cells + 12, 4), "\7T05");
        EXPECT_EQ(t5[1], column == 12 ? 0x11 : 'q');
        EXPECT_EQ(t6[1], column == 12 ? 0x11 : 'q');
    }
}

// A coil's function and kind written by OK, by hand from the glyph rules: Up on the function column of a new
// Q01 gives P, 497, 496, the plain 771 again (stored 'P', 227, 226, 7); the two-letter kinds keep their first
// letter in the function byte (AS 'A', MD 'M', PI 'P', MX 'M', AR 'A', DR 'D'), reached by Up on the kind
// letter from Q (model code 8: no L, no P).
TEST(LadProgramPage, OkWritesTheCoilsFunctionAndFirstLetter) {
    for (int ups = 1; ups <= 4; ++ups) {
        SCOPED_TRACE(ups);
        PanelFixture f;
        OpenProgramPage(f);
        PressTimes(f, panel::kKeyRight, 12);
        ASSERT_EQ(f.panel.m_nLcdCursor, 13);
        f.Press(panel::kKeySelect); // a new coil Q01
        f.Press(panel::kKeyLeft);   // its function column
        PressTimes(f, panel::kKeyUp, ups);
        f.Press(panel::kKeyOk);
        const char want[4] = {'P', (char)227, (char)226, 7};
        EXPECT_EQ(f.program.m_cells[12], want[ups - 1]);
        EXPECT_EQ(std::string(f.program.m_cells + 13, 3), "Q01");
    }
    struct Kind {
        int ups;
        const char* cell;
    } kinds[] = {{9, "AS01"}, {10, "MD01"}, {11, "PI01"}, {12, "MX01"}, {13, "AR01"}, {14, "DR01"}};
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.cell);
        PanelFixture f;
        OpenProgramPage(f);
        PressTimes(f, panel::kKeyRight, 12);
        f.Press(panel::kKeySelect);
        PressTimes(f, panel::kKeyUp, k.ups);
        f.Press(panel::kKeyOk);
        EXPECT_EQ(std::string(f.program.m_cells + 12, 4), k.cell);
    }
}

// Where the cursor goes after OK on a contact of the third cell: from its letter to the coil's function
// column; from its first digit past a blank coil function to the number (14), from its second digit to the
// kind letter, which, blank, passes on to the number (14). With a coil there both stop on its function (12).
TEST(LadProgramPage, OkOnTheThirdContactSkipsABlankCoilFunction) {
    struct Case {
        int column;
        bool bCoil;
        int want;
    } cases[] = {{8, false, 12}, {9, false, 14}, {10, false, 14}, {9, true, 12}, {10, true, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.column) + (c.bCoil ? " coil" : ""));
        PanelFixture f;
        Line(f.program, 0, c.bCoil ? "        I01-\7Q01" : "        I01-    ");
        OpenProgramPage(f);
        PressTimes(f, panel::kKeyRight, c.column);
        f.Press(panel::kKeySelect);
        f.Press(panel::kKeyOk);
        EXPECT_EQ(f.panel.m_nLcdCursor, c.want);
    }
}

// Browsing the program page: Left and Right pass over column 12 where it is blank or holds the first letter
// of a two-letter coil (A, M, D, or P before I), and stop on a one-letter coil's function or a pair timer's P.
// Right from line 3 to line 4 moves the window down one line (the cursor's line 3 below its top).
TEST(LadProgramPage, BrowsingSkipsColumn12AndRightMovesTheWindow) {
    struct Case {
        const char* coil;
        bool bSkip;
    } cases[] = {{"    ", true},  {"AS01", true},  {"MD01", true}, {"DR01", true},
                 {"PI01", true},  {"MX01", true},  {"\7Q01", false}, {"PT05", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coil);
        PanelFixture f;
        std::memcpy(f.program.m_cells + 12, c.coil, 4);
        OpenProgramPage(f);
        PressTimes(f, panel::kKeyRight, 12);
        EXPECT_EQ(f.panel.m_nLcdCursor, c.bSkip ? 13 : 12);
        f.panel.m_nLcdCursor == 12 ? f.Press(panel::kKeyRight) : void();
        ASSERT_EQ(f.panel.m_nLcdCursor, 13);
        f.Press(panel::kKeyLeft);
        EXPECT_EQ(f.panel.m_nLcdCursor, c.bSkip ? 11 : 12);
    }
    PanelFixture f;
    OpenProgramPage(f);
    PressTimes(f, panel::kKeyDown, 3);
    PressTimes(f, panel::kKeyRight, 14); // column 12 of the blank coil passed over
    ASSERT_EQ(f.panel.m_nLcdCursor, 63);
    EXPECT_EQ(f.panel.m_nLcdTopRow, 0);
    f.Press(panel::kKeyRight);
    EXPECT_EQ(f.panel.m_nLcdCursor, 64);
    EXPECT_EQ(f.panel.m_nLcdTopRow, 1);
}

// Key-hold Down on the program page: four lines on; the window moves four lines down, or starts at the
// cursor's line when that is less than four lines below the old top; past line 299 the cursor stops on line
// 299 and the window's top on 296.
TEST(LadProgramPage, KeyHoldDownMovesTheWindowAndStopsAtTheEnd) {
    PanelFixture f;
    OpenProgramPage(f);
    PressTimes(f, panel::kKeyDown, 2); // line 2, top 0
    f.panel.OnPanelRightButton();
    ASSERT_EQ(f.panel.m_bKeyHold, 1);
    f.Press(panel::kKeyDown);
    EXPECT_EQ(f.panel.m_nLcdCursor, 6 * 16);
    EXPECT_EQ(f.panel.m_nLcdTopRow, 4) << "six lines below the old top: the top moves four";
    f.panel.OnTimer(kTimerSavedScreen);
    f.Press(panel::kKeyDown);
    EXPECT_EQ(f.panel.m_nLcdCursor, 10 * 16);
    EXPECT_EQ(f.panel.m_nLcdTopRow, 8);
    f.panel.OnTimer(kTimerSavedScreen);
    for (int i = 0; i < 80; ++i) {
        f.Press(panel::kKeyDown);
        f.panel.OnTimer(kTimerSavedScreen);
    }
    EXPECT_EQ(f.panel.m_nLcdCursor, 4784);
    EXPECT_EQ(f.panel.m_nLcdTopRow, 296);
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

// Key-hold OK on the program page inserts a blank line at the cursor's line while the program runs too (the
// simulation here, the monitor below), as it does offline: the last line is empty, line 0 moves to line 1.
TEST(LadProgramPage, KeyHoldOkInsertsALineWhileTheProgramRuns) {
    for (bool monitor : {false, true}) {
        SCOPED_TRACE(monitor ? "monitoring" : "simulating");
        PanelFixture f;
        Line(f.program, 0, "I01-        \7Q01");
        if (monitor)
            f.StartMonitor();
        else
            f.StartSimulation();
        OpenProgramPage(f);
        ASSERT_EQ(f.panel.m_nLcdCursor, 0);
        f.panel.OnPanelRightButton(); // key-hold on
        ASSERT_EQ(f.panel.m_bKeyHold, 1);
        f.Press(panel::kKeyOk);
        EXPECT_EQ(std::string(f.program.m_cells, 16), std::string("   \0   \0   \0    ", 16));
        EXPECT_EQ(std::string(f.program.m_cells + 16, 16), "I01-        \7Q01");
        EXPECT_EQ(f.host.undoSteps, 1) << "the insertion is one undo step";
        EXPECT_EQ(f.panel.m_nLcdCursor, 0) << "the cursor stays";
    }
}

} // namespace
} // namespace lad::test
