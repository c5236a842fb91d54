// The program page: ladder lines drawn from the cell planes (contacts, lines, links, coils and the two-letter
// kinds), the status line, the 6-cell message, browsing with the keys and the link glyph toggle.
#include "PanelTestHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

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
