// The panel's menu entries that change the relay's settings: the clear-program question, the Write and Read
// entries, the set-up, language, analog, clock and option pages by key scripts (level, menu, edit mode,
// cursor, cells, tables), the data link blocks' word numbers, and the relay exchanges of the commits against
// the relay emulator over loopback TCP with the frames assembled by hand.
#include "PanelTestHost.h"

#include "tests/lad/dialogs/LadRelayFixture.h"

#include "common/link/RelayProtocol.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lad::test {
namespace {

using panel::kKeyBack;
using panel::kKeyDown;
using panel::kKeyLeft;
using panel::kKeyOk;
using panel::kKeyRight;
using panel::kKeySelect;
using panel::kKeyUp;

// The recording host with what the menu asks of the window: the link owner, the station number, Write and
// Read, the cleared program, and every timer set or killed in order.
class MenuHost : public RecordingPanelHost {
public:
    void SetPanelTimer(UINT nId, UINT nMs) override {
        RecordingPanelHost::SetPanelTimer(nId, nMs);
        events.push_back("set " + std::to_string(nId) + " " + std::to_string(nMs));
    }
    void KillPanelTimer(UINT nId) override {
        RecordingPanelHost::KillPanelTimer(nId);
        events.push_back("kill " + std::to_string(nId));
    }
    ILinkOwner* PanelLinkOwner() override { return pOwner; }
    int PanelStationId() override { return station; }
    void SetPanelStationId(int n) override { station = n; }
    void PanelWriteToRelay() override { events.push_back("write"); }
    void PanelReadFromRelay() override { events.push_back("read"); }
    void PanelProgramCleared() override { events.push_back("cleared"); }
    int PanelAnalogInputs() override { return analogInputs; }

    ILinkOwner* pOwner = nullptr;
    int station = 1;
    int analogInputs = 8;
    std::vector<std::string> events;
};

struct MenuFixture : PanelFixtureOn<MenuHost> {
    // Back to the main menu (from a page or the display level), to its line 0, then OK on line n.
    void OpenLine(int n) {
        for (int i = 0; i < 4 && !(panel.m_nPanelLevel == 2 && panel.m_nPanelMenu == 0); ++i)
            Press(kKeyBack);
        for (int i = 0; i < 14; ++i)
            Press(kKeyUp);
        for (int i = 0; i < n; ++i)
            Press(kKeyDown);
        Press(kKeyOk);
    }
    void Keys(const std::string& keys) {
        for (char c : keys)
            Press(c == 'U'   ? kKeyUp
                  : c == 'D' ? kKeyDown
                  : c == 'L' ? kKeyLeft
                  : c == 'R' ? kKeyRight
                  : c == 'S' ? kKeySelect
                  : c == 'B' ? kKeyBack
                             : kKeyOk);
    }
};

// ---- the clear-program question

TEST(LadPanelMenu, ClearProgramOnlyOnYes) {
    struct Case {
        const char* keys; // after the page opened (cursor on No)
        bool cleared;
    } cases[] = {{"O", false}, {"UO", true}, {"UDO", false}};
    for (const Case& c : cases) {
        MenuFixture f;
        f.program.m_cells[0] = 'I';
        f.program.m_cells[1] = '0';
        f.program.m_cells[2] = '1';
        f.program.m_links[5] = 3;
        f.program.m_nPassword = 0;
        f.program.m_tblT[2] = 0x55;
        f.OpenLine(5);
        ASSERT_EQ(f.panel.m_nPanelMenu, 6);
        EXPECT_EQ(f.panel.m_nLcdCursor, 48);
        EXPECT_EQ(f.panel.WindowText()[0].substr(0, 10), "CLEAR PROG");
        EXPECT_EQ(f.panel.WindowText()[2], " YES            ");
        f.Keys(c.keys);
        EXPECT_EQ(f.panel.m_nPanelMenu, 0) << c.keys;
        EXPECT_EQ(f.panel.m_nLcdCursor, 80) << "back on line 5";
        EXPECT_EQ(f.program.m_cells[0] == ' ', c.cleared) << c.keys;
        EXPECT_EQ(f.program.m_links[5] == 0, c.cleared) << c.keys;
        EXPECT_EQ(f.program.m_cells[3], c.cleared ? 0 : f.program.m_cells[3]) << "connector bytes 0";
        EXPECT_EQ(f.host.modified > 0, c.cleared) << c.keys;
        EXPECT_EQ(f.host.undoSteps, c.cleared ? 1 : 0) << "the clearing is one undo step";
        EXPECT_EQ(!f.host.events.empty() && f.host.events.back() == "cleared", c.cleared) << c.keys;
    }
}

// ---- Write and Read

TEST(LadPanelMenu, WritePausesTheLinkPollReadLeavesItToTheViewBothRefuseOffline) {
    for (int line : {6, 7}) {
        MenuFixture offline;
        offline.OpenLine(line);
        EXPECT_EQ(offline.host.messages, std::vector<UINT>{61572u}) << line;
        EXPECT_EQ(offline.panel.m_nPanelMenu, 0);
        EXPECT_EQ(offline.panel.m_nLcdCursor, 16 * line);

        MenuFixture linked;
        linked.host.run.bCommPoll = 1;
        linked.OpenLine(line);
        EXPECT_TRUE(linked.host.messages.empty());
        std::erase_if(linked.host.events, [](const std::string& e) { return e == "kill 7"; });
        // Write pauses the link poll around the view's command; Read leaves the poll to the view's Read.
        const std::vector<std::string> want =
            line == 6 ? std::vector<std::string>{"kill 6", "write", "set 6 400"} : std::vector<std::string>{"read"};
        EXPECT_EQ(linked.host.events, want) << line;
        EXPECT_EQ(linked.panel.m_nPanelMenu, 0);
        EXPECT_EQ(linked.panel.m_nLcdCursor, 16 * line);
    }
}

// ---- set-up pages

TEST(LadPanelMenu, SetupPagesShowTheSettings) {
    MenuFixture f;
    f.host.station = 47;
    f.program.m_sysSettings[1] = 2; // cell 30: 'M'
    f.program.m_sysSettings[2] = 1; // cell 46: 498
    f.program.m_sysSettings[3] = 1; // cell 62: 367
    f.program.m_sysSettings[6] = 3;
    f.program.m_sysSettings[5] = 0;
    f.program.m_sysSettings[4] = 1;
    f.program.m_sysSettings[0] = 0;
    f.program.m_swmSettings[0] = 2;
    f.program.m_swmSettings[1] = 5;
    f.program.m_swmSettings[5] = 1;
    f.program.m_nSysSetting8 = 7;
    f.OpenLine(8);
    ASSERT_EQ(f.panel.m_nPanelMenu, 9);
    EXPECT_EQ(f.panel.m_nLcdCursor, 14);
    struct Cell {
        int page, cell, glyph;
    } cells[] = {{1, 13, 299}, {1, 14, 302}, {1, 30, 324}, {1, 46, 498}, {1, 62, 367},
                 {2, 14, 298}, {2, 30, 498}, {2, 46, 498}, {2, 62, 367}, {3, 13, 297},
                 {3, 14, 300}, {3, 30, 330}, {3, 46, 302}};
    for (const Cell& c : cells) {
        f.panel.m_nSetupPage = c.page;
        f.panel.BuildLcdSetupPage();
        EXPECT_EQ(f.panel.m_lcdCells[c.cell], c.glyph) << c.page << " " << c.cell;
    }
}

TEST(LadPanelMenu, SetupPageKeyScripts) {
    struct Case {
        const char* keys; // from set-up page 1, cursor 14
        int page, cursor, editMode;
    } cases[] = {
        {"", 1, 14, 0},   {"D", 1, 30, 0},     {"DDD", 1, 62, 0},   {"DDDD", 2, 14, 0},
        {"U", 1, 13, 0},  {"UU", 1, 13, 0},    {"DDDDU", 1, 14, 0}, {"DDDDDDDDDDD", 3, 46, 0},
        {"L", 1, 13, 0},  {"LR", 1, 14, 0},    {"S", 1, 14, 10},    {"SB", 1, 14, 0},
        {"B", 0, 128, 0}, {"DDDDL", 2, 14, 0}, {"DDDL", 1, 62, 0},
        // Left onto a digit left of the cursor's: page 3's first field (13), not over a blank (page 1's 45,
        // page 2's 61).
        {"DDDDDDDDL", 3, 13, 0}, {"DDDDDDDDLR", 3, 14, 0}, {"DDL", 1, 46, 0}, {"DDDDDDDL", 2, 62, 0},
    };
    for (const Case& c : cases) {
        MenuFixture f;
        f.OpenLine(8);
        f.Keys(c.keys);
        EXPECT_EQ(f.panel.m_nPanelMenu == 9 ? f.panel.m_nSetupPage : 0, c.page) << c.keys;
        EXPECT_EQ(f.panel.m_nLcdCursor, c.cursor) << c.keys;
        EXPECT_EQ(f.panel.m_nPanelEditMode, c.editMode) << c.keys;
    }
}

TEST(LadPanelMenu, SetupEditStepsWithinEachFieldAndStores) {
    MenuFixture f;
    f.host.station = 9;
    f.OpenLine(8);
    f.Keys("S"); // editing station 09, cursor on the units
    f.Keys("U"); // 9 -> 0 wraps
    EXPECT_EQ(f.panel.m_editDigits[14], 0);
    f.Keys("LU"); // tens 0 -> 1
    f.Keys("O");
    EXPECT_EQ(f.host.station, 10);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 0);
    EXPECT_GT(f.host.modified, 0);
    // Setting 1 steps 1-3 and wraps; the on/off fields toggle.
    f.Keys("DS");
    f.program.m_sysSettings[1] = 3;
    f.Keys("BSU");
    EXPECT_EQ(f.panel.m_editDigits[30], 1);
    f.Keys("D");
    EXPECT_EQ(f.panel.m_editDigits[30], 3);
    f.Keys("O");
    EXPECT_EQ(f.program.m_sysSettings[1], 3);
    // Page 3: setting 8 steps 0-8; the signed choice goes to the program and the DR list.
    f.panel.m_nSetupPage = 3;
    f.panel.m_nLcdCursor = 30;
    f.Keys("SUO");
    EXPECT_EQ(f.program.m_swmSettings[5], 1);
    EXPECT_TRUE(f.panel.SignedDR());
    f.panel.m_nLcdCursor = 46;
    f.Keys("SD");
    EXPECT_EQ(f.panel.m_editDigits[46], 8);
    f.Keys("O");
    EXPECT_EQ(f.program.m_nSysSetting8, 8);
    // Offline nothing is sent and nothing is read.
    EXPECT_TRUE(f.host.messages.empty());
}

// Set-up page 2's cell 62 is the on/off setting of the arrow keys as inputs (0 or 1, shown 498 when on, 367
// when off): Select while it is edited leaves the edit as it is (no two-digit toggle: 06 or -1 would be stored
// into the setting), and OK stores the 0 or 1 the steps gave.
TEST(LadPanelMenu, SelectInTheEditOfSetupPageTwosLastSettingChangesNothing) {
    MenuFixture f;
    f.OpenLine(8);
    f.Keys("DDDDDDD");
    ASSERT_EQ(f.panel.m_nSetupPage, 2);
    ASSERT_EQ(f.panel.m_nLcdCursor, 62);
    f.Keys("SU"); // off -> on
    ASSERT_EQ(f.panel.m_nPanelEditMode, 10);
    ASSERT_EQ(f.panel.m_editDigits[62], 1);
    for (int round = 0; round < 2; ++round) {
        f.Keys("S");
        EXPECT_EQ(f.panel.m_nPanelEditMode, 10);
        EXPECT_EQ(f.panel.m_nLcdCursor, 62);
        EXPECT_EQ(f.panel.m_editDigits[61], 0);
        EXPECT_EQ(f.panel.m_editDigits[62], 1);
        f.Keys("O");
        EXPECT_EQ(f.program.m_sysSettings[0], 1);
        EXPECT_EQ(f.panel.m_lcdCells[62], 498);
        f.Keys("S"); // the edit again from the stored 1
    }
    f.Keys("USO"); // on -> off; Select keeps it off
    EXPECT_EQ(f.program.m_sysSettings[0], 0);
    EXPECT_EQ(f.panel.m_lcdCells[62], 367);
}

// Right from the register number's low digit: onto the sign cell (column 5) of signed registers, else onto
// the value's first digit (column 6).
TEST(LadPanelMenu, TheDataRegisterListFollowsTheProjectsSignedChoice) {
    for (int bSigned : {1, 0}) {
        MenuFixture f;
        f.program.m_swmSettings[5] = bSigned;
        f.OpenLine(4);
        ASSERT_EQ(f.panel.m_nPanelMenu, 5);
        ASSERT_EQ(f.panel.m_nLcdCursor, 3);
        f.Keys("R");
        EXPECT_EQ(f.panel.m_nLcdCursor, bSigned ? 5 : 6) << bSigned;
    }
}

// ---- language

TEST(LadPanelMenu, LanguageListOpensOnTheChosenLanguageAndCommits) {
    MenuFixture f;
    f.program.m_nPanelLanguage = 7;
    f.program.m_nPanelLanguage2 = 0;
    f.OpenLine(12);
    ASSERT_EQ(f.panel.m_nPanelMenu, 13);
    EXPECT_EQ(f.panel.m_nListTopRow, 3);
    EXPECT_EQ(f.panel.m_nLcdCursor, 96);
    EXPECT_EQ(f.panel.WindowBase(), 48);
    f.Keys("DDDDDD"); // stops on line 9
    EXPECT_EQ(f.panel.m_nLcdCursor, 144);
    f.Keys("O");
    EXPECT_EQ(f.program.m_nPanelLanguage, 10);
    EXPECT_EQ(f.program.m_nPanelLanguage2, 1);
    EXPECT_EQ(f.panel.m_nPanelMenu, 13) << "the page stays";
    f.Keys("UUUUUUU");
    EXPECT_EQ(f.panel.m_nLcdCursor, 32);
    f.Keys("O");
    EXPECT_EQ(f.program.m_nPanelLanguage, 3);
    EXPECT_EQ(f.program.m_nPanelLanguage2, 1) << "kept below language 9";
    f.Keys("B");
    EXPECT_EQ(f.panel.m_nPanelMenu, 0);
    EXPECT_EQ(f.panel.m_nLcdCursor, 192);
}

// Each language's name in its own script, reached by Down from English: line 2 "FRANÇAIS" with C cedilla's code
// 128 (glyph 375), line 4 "ESPAÑOL" with N tilde 473, line 6 zhong, wen of the built-in table (its third row:
// 36 and 46) as two pairs, line 8 "РУССКИЙ" with P, C, C, K as the Latin letters and U, I, short I as the
// Cyrillic glyphs 664 + 9, + 5, + 6; nothing but the name on a line (no mark of the chosen language).
TEST(LadPanelMenu, LanguageNamesInTheirOwnScripts) {
    MenuFixture f;
    f.program.m_nPanelLanguage = 1;
    f.OpenLine(12);
    ASSERT_EQ(f.panel.m_nPanelMenu, 13);
    ASSERT_EQ(f.panel.m_nLcdCursor, 0);
    auto line = [&](int k, int from, int count) {
        return std::vector<int>(f.panel.m_lcdCells + 16 * k + from, f.panel.m_lcdCells + 16 * k + from + count);
    };
    EXPECT_EQ(line(0, 1, 8), (std::vector<int>{316, 325, 318, 323, 320, 330, 319, 279})) << "ENGLISH";
    EXPECT_EQ(line(0, 9, 7), std::vector<int>(7, 279)) << "the language in use has no mark";
    EXPECT_EQ(line(2, 1, 9), (std::vector<int>{317, 329, 312, 325, 375, 312, 320, 330, 279})) << "FRANÇAIS";
    EXPECT_EQ(line(4, 1, 8), (std::vector<int>{316, 330, 327, 312, 473, 326, 323, 279})) << "ESPAÑOL";
    f.Keys("DDDDDD");
    ASSERT_EQ(f.panel.m_nLcdCursor, 96);
    EXPECT_EQ(line(6, 1, 5), (std::vector<int>{1216, 36, 1216, 46, 279})) << "zhong wen";
    f.Keys("DD");
    ASSERT_EQ(f.panel.m_nLcdCursor, 128);
    EXPECT_EQ(line(8, 1, 8), (std::vector<int>{327, 673, 314, 314, 322, 669, 670, 279})) << "RUSSKIY";
    EXPECT_EQ(line(9, 1, 8), (std::vector<int>{330, 333, 316, 325, 330, 322, 312, 279})) << "SVENSKA";
    // Taken: the page is built again, the names as they were and no line marked.
    f.Keys("O");
    EXPECT_EQ(f.program.m_nPanelLanguage, 9);
    EXPECT_EQ(line(8, 8, 8), std::vector<int>(8, 279));
    EXPECT_EQ(f.panel.m_lcdCells[15], 279);
    EXPECT_EQ(line(8, 1, 7), (std::vector<int>{327, 673, 314, 314, 322, 669, 670}));
    EXPECT_EQ(line(6, 1, 4), (std::vector<int>{1216, 36, 1216, 46}));
}

// In RUN the language list (main menu line 8) opens on line 0; Down goes a line at a time and stops on line 6
// (cell 96), Up comes back.
TEST(LadPanelMenu, RunLanguageListDownStopsOnLineSix) {
    MenuFixture f;
    f.StartSimulation();
    f.OpenLine(8);
    ASSERT_EQ(f.panel.m_nPanelMenu, 9);
    ASSERT_EQ(f.panel.m_nLcdCursor, 0);
    f.Keys("DDDDDD");
    EXPECT_EQ(f.panel.m_nLcdCursor, 96);
    EXPECT_EQ(f.panel.m_nListTopRow, 3);
    f.Keys("DDD");
    EXPECT_EQ(f.panel.m_nLcdCursor, 96) << "Down stops on line 6";
    f.Keys("U");
    EXPECT_EQ(f.panel.m_nLcdCursor, 80);
}

// ---- analog page

TEST(LadPanelMenu, AnalogCommitStoresTableBytesByHand) {
    MenuFixture f;
    BYTE* a = f.program.m_tblA;
    a[2 + 2] = 0x07; // the low nibble of the sign byte belongs to other data
    f.OpenLine(10);
    ASSERT_EQ(f.panel.m_nPanelMenu, 11);
    f.Keys("S");
    ASSERT_EQ(f.panel.m_nPanelEditMode, 10);
    // First input: gain 000 (becomes 001), offset -45; second input: gain 000 kept, offset +50.
    int* d = f.panel.m_editDigits;
    d[11] = d[12] = d[13] = 0;
    d[27] = 0, d[28] = 4, d[29] = 5;
    d[43] = d[44] = d[45] = 0;
    d[59] = 1, d[60] = 5, d[61] = 0;
    f.Keys("O");
    const BYTE first[4] = {0x00, 0x01, 0x17, 0x45};
    const BYTE second[4] = {0x00, 0x00, 0x00, 0x50};
    EXPECT_EQ(std::memcmp(a + 2, first, 4), 0);
    EXPECT_EQ(std::memcmp(a + 12, second, 4), 0);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 0);
    EXPECT_EQ(f.panel.WindowText()[1].substr(11, 3), "-45");
    EXPECT_EQ(f.panel.WindowText()[0].substr(11, 3), "001");
}

TEST(LadPanelMenu, AnalogEditLimitsAndPairs) {
    struct Step {
        int cell, before, neighbour, key, after;
    } steps[] = {
        {28, 4, 0, kKeyUp, 5}, {28, 5, 0, kKeyUp, 0}, {28, 4, 3, kKeyUp, 0}, {28, 0, 3, kKeyDown, 4},
        {29, 9, 4, kKeyUp, 0}, {29, 0, 5, kKeyUp, 0}, {27, 1, 0, kKeyUp, 0}, {13, 0, 0, kKeyDown, 9},
    };
    for (const Step& s : steps) {
        MenuFixture f;
        f.OpenLine(10);
        f.Keys("S");
        f.panel.m_nLcdCursor = s.cell;
        f.panel.TakeCursorGlyphForTest();
        f.panel.m_editDigits[s.cell] = s.before;
        if (s.cell == 28)
            f.panel.m_editDigits[29] = s.neighbour;
        if (s.cell == 29)
            f.panel.m_editDigits[28] = s.neighbour;
        f.Press(s.key);
        EXPECT_EQ(f.panel.m_editDigits[s.cell], s.after) << s.cell << " " << s.before;
    }
    // Browsing pages through the pairs; two inputs keep the first pair.
    struct Walk {
        int inputs;
        const char* keys;
        int pair, cursor;
    } walks[] = {
        {8, "DDD", 0, 59},   {8, "DDDD", 2, 11}, {8, "DDDDDDDDDDDD", 6, 11}, {8, "DDDDDDDDDDDDDDDD", 6, 59},
        {8, "DDDDU", 0, 11}, {8, "U", 0, 11},    {2, "DDDD", 0, 59}};
    for (const Walk& w : walks) {
        MenuFixture f;
        f.host.analogInputs = w.inputs;
        f.OpenLine(10);
        f.Keys(w.keys);
        const int pair = f.panel.m_bAnalogPage2   ? 2
                         : f.panel.m_bAnalogPage3 ? 4
                         : f.panel.m_bAnalogPage4 ? 6
                                                  : 0;
        EXPECT_EQ(pair, w.pair) << w.keys;
        EXPECT_EQ(f.panel.m_nLcdCursor, w.cursor) << w.keys;
    }
}

// ---- clock and option pages

TEST(LadPanelMenu, ClockCommitNeedsTheLink) {
    MenuFixture f;
    f.OpenLine(9);
    ASSERT_EQ(f.panel.m_nPanelMenu, 10);
    f.Keys("S");
    EXPECT_EQ(f.panel.m_nPanelEditMode, 0) << "offline the relay's clock is not edited";
    f.panel.m_nPanelEditMode = 10;
    f.Keys("O");
    EXPECT_EQ(f.panel.m_nPanelEditMode, 10) << "offline the commit does nothing";
}

// Back from a page opened on a menu scrolled to its end and back up: the main menu shows the window it showed
// when OK opened the page, the cursor on the page's line (Up moves the window only when the cursor leaves it:
// from line 13, top row 10, Up to line 8 leaves the window on rows 8-11).
TEST(LadPanelMenu, BackFromAPageShowsTheMenusWindowAsItWas) {
    struct Case {
        int line, top; // the page's main-menu line, the window's top row when OK opens it
    } const cases[] = {{8, 8}, {9, 9}, {10, 10}, {11, 10}, {12, 10}};
    for (const Case& c : cases) {
        MenuFixture f;
        f.Press(kKeyBack);
        for (int i = 0; i < 13; ++i)
            f.Press(kKeyDown);
        for (int i = c.line; i < 13; ++i)
            f.Press(kKeyUp);
        ASSERT_EQ(f.panel.m_nLcdCursor, 16 * c.line);
        ASSERT_EQ(f.panel.m_nLcdTopRow, c.top) << "line " << c.line;
        f.Press(kKeyOk);
        ASSERT_EQ(f.panel.m_nPanelMenu, c.line + 1);
        f.Press(kKeyBack);
        EXPECT_EQ(f.panel.m_nPanelMenu, 0) << "line " << c.line;
        EXPECT_EQ(f.panel.m_nLcdCursor, 16 * c.line);
        EXPECT_EQ(f.panel.m_nLcdTopRow, c.top) << "line " << c.line;
    }
}

TEST(LadPanelMenu, OptionPageKeepsTheChoice) {
    MenuFixture f;
    f.OpenLine(13);
    ASSERT_EQ(f.panel.m_nPanelMenu, 14);
    EXPECT_EQ(f.panel.m_nLcdCursor, 32);
    EXPECT_EQ(f.panel.m_lcdCells[43], panel::kGlyphSetMark);
    f.Keys("DO");
    EXPECT_EQ(f.panel.m_bMenuChoice14, 0);
    EXPECT_EQ(f.panel.m_nLcdCursor, 208);
    f.Keys("O");
    EXPECT_EQ(f.panel.m_nLcdCursor, 48);
    EXPECT_EQ(f.panel.m_lcdCells[59], panel::kGlyphSetMark);
    f.Keys("UO");
    EXPECT_EQ(f.panel.m_bMenuChoice14, 1);
}

// ---- data link station words

TEST(LadPanelMenu, LinkBlockStationWords) {
    struct Case {
        int station;
        BYTE word;
    } cases[] = {{0, 0x01}, {9, 0x09}, {12, 0x33}, {99, 0x25}};
    for (const Case& c : cases) {
        CLadProgram p;
        BYTE* e1 = p.m_tblL + 1;      // entry 1, mode 1
        BYTE* e2 = p.m_tblL + 1 + 10; // entry 2, mode 2
        e1[1] = 0x41, e1[4] = 0x77;
        e2[1] = 0x42, e2[4] = 0x77;
        UpdateLinkBlockStations(p, 0x20, c.station);
        EXPECT_EQ(e1[4], c.word) << c.station;
        EXPECT_EQ(e2[4], 0x77) << "a mode-2 entry keeps its word";
        EXPECT_EQ(e1[1], 0x41);
        CLadProgram q;
        q.m_tblL[2] = 0x01, q.m_tblL[5] = 0x77;
        UpdateLinkBlockStations(q, 0x08, c.station);
        EXPECT_EQ(q.m_tblL[5], 0x77) << "no data links on this model";
    }
}

// ---- against the relay emulator

class LadPanelRelayTest : public ::testing::Test {
protected:
    relayemu::Relay relay;
    relayemu::RelayServer server{relay};
    RecordingOwner owner;
    MenuFixture f;

    void SetUp() override {
        StartLadRelayLink(relay, server);
        f.host.pOwner = &owner;
        f.host.run.bCommPoll = 1;
        f.host.run.fFirmwareVersion = 3.8f;
        f.host.run.strModuleVersion = "3.8";
        f.host.modelCode = 0x28;
        ResetRelaySettings();
    }
    // The relay's own settings: SR "3" '0' "1234", XR "52", SRM "1234567", 'U' "1A2B3C070000" (the languages
    // 1A and 2B, the "SWU" field 3C, setting 8 = 07, as the settings write lays them out).
    void ResetRelaySettings() {
        relay.With([](relayemu::RelayState& st) {
            st.language = '3';
            st.systemDigits = "1234";
            st.expansion = "52";
            st.swm = "1234567";
            st.selectorSettings['U'] = "1A2B3C070000";
            return 0;
        });
    }
    void TearDown() override { StopLadRelayLink(server); }
    std::vector<std::string> Requests() { return RelayRequests(relay); }
    // The set-up page p in editing with the cursor on cell c, the requests so far forgotten.
    void EditSetup(int p, int c) {
        f.panel.m_nPanelLevel = 2;
        f.panel.m_nPanelMenu = 9;
        ResetRelaySettings();
        f.panel.m_nSetupPage = p;
        f.panel.m_nLcdCursor = c;
        f.panel.BuildLcdSetupPage();
        f.panel.TakeCursorGlyphForTest();
        f.Keys("S");
        ASSERT_EQ(f.panel.m_nPanelEditMode, 10);
        relay.ClearLog();
    }
    // The five reads of a set-up commit, as the relay receives them (SR 'U' above firmware 3.7).
    std::vector<std::string> Reads(bool bSrU, int station = 1) {
        std::vector<std::string> r = {Logged(RawRequest("IR", 1)), Logged(RawRequest("SR", station)),
                                      Logged(RawRequest("XR", station)), Logged(RawRequest("SRM", station))};
        if (bSrU)
            r.push_back(Logged(RawRequest("SRU", station)));
        return r;
    }
};

TEST_F(LadPanelRelayTest, StationCommitSendsIdWriteThenUsesTheNewStation) {
    f.program.m_tblL[2] = 0x11; // a mode-1 data link
    EditSetup(1, 13);
    f.panel.m_editDigits[13] = 1;
    f.panel.m_editDigits[14] = 2;
    f.Keys("O");
    std::vector<std::string> want = Reads(true);
    want.push_back(Logged(RawRequest("IW12", 1)));
    EXPECT_EQ(Requests(), want);
    EXPECT_EQ(g_nStationId.load(), 12);
    EXPECT_EQ(relay.Station(), 12);
    EXPECT_EQ(f.host.station, 12);
    EXPECT_EQ(f.program.m_tblL[5], 0x33) << "the data link's first word follows the station";
    // The next commit talks to station 12.
    f.panel.m_nLcdCursor = 30;
    f.Keys("SO");
    want = Reads(true, 12);
    want.push_back(Logged(RawRequest("SW301134", 12)));
    const std::vector<std::string> got = Requests();
    ASSERT_GE(got.size(), want.size());
    EXPECT_EQ(std::vector<std::string>(got.end() - (long)want.size(), got.end()), want);
}

TEST_F(LadPanelRelayTest, SystemWritesReplaceOneDigitOfTheRelays) {
    struct Case {
        int page, cell, value;
        const char* frame;
    } cases[] = {
        {1, 30, 3, "SW301334"}, // m_sysSettings[1] in position 10
        {1, 46, 1, "SW301214"}, // [2] in position 11
        {1, 62, 0, "SW300234"}, // [3] in position 9
        {2, 46, 1, "SW301231"}, // [4] in position 12
    };
    for (const Case& c : cases) {
        EditSetup(c.page, c.cell);
        f.panel.m_editDigits[c.cell] = c.value;
        f.Keys("O");
        std::vector<std::string> want = Reads(true);
        want.push_back(Logged(RawRequest(c.frame)));
        EXPECT_EQ(Requests(), want) << c.frame;
    }
}

TEST_F(LadPanelRelayTest, ExpansionWriteByFirmware) {
    struct Case {
        const char* firmware;
        int cell;
        const char* frame;
    } cases[] = {
        {"1.7", 62, "XW53"}, // the relay's first digit, [5] + 2 x [0]
        {"1.6", 62, "XW51"}, // [5] alone
        {"1.7", 30, "XW53"},
        {"1.7", 14, "XW23"}, // [6] and the recomputed second digit
    };
    for (const Case& c : cases) {
        f.host.run.strModuleVersion = c.firmware;
        f.host.run.fFirmwareVersion = 1.7f;
        f.program.m_sysSettings[5] = 1;
        f.program.m_sysSettings[0] = 1;
        f.program.m_sysSettings[6] = 2;
        EditSetup(2, c.cell);
        f.Keys("O");
        std::vector<std::string> want = Reads(false);
        want.push_back(Logged(RawRequest(c.frame)));
        EXPECT_EQ(Requests(), want) << c.firmware << " " << c.cell;
    }
}

TEST_F(LadPanelRelayTest, ModuleSettingsWrites) {
    // Digits: the two set-up digits with the relay's M10, M11, M12 and M14.
    EditSetup(3, 13);
    f.panel.m_editDigits[13] = 2;
    f.panel.m_editDigits[14] = 5;
    f.Keys("O");
    std::vector<std::string> want = Reads(true);
    want.push_back(Logged(RawRequest("SWM2534567")));
    EXPECT_EQ(Requests(), want);
    // The sign: the relay's M8-M12 and the new flag.
    EditSetup(3, 30);
    f.panel.m_editDigits[30] = 0;
    f.Keys("O");
    want = Reads(true);
    want.push_back(Logged(RawRequest("SWM1234560")));
    EXPECT_EQ(Requests(), want);
    // Setting 8 above firmware 3.7: "SW" 'U' with the relay's U1, U2, U3 x 16.
    EditSetup(3, 46);
    f.panel.m_editDigits[46] = 7;
    f.Keys("O");
    want = Reads(true);
    want.push_back(Logged(RawRequest("SWU1A2B30070000")));
    EXPECT_EQ(Requests(), want);
    // At 3.7 setting 8 is stored and nothing is written.
    f.host.run.fFirmwareVersion = 3.7f;
    EditSetup(3, 46);
    f.panel.m_editDigits[46] = 6;
    f.Keys("O");
    EXPECT_EQ(Requests(), Reads(false));
    EXPECT_EQ(f.program.m_nSysSetting8, 6);
}

TEST_F(LadPanelRelayTest, NothingIsWrittenAfterAFailedRead) {
    struct Case {
        int page, cell;
        const char* fault;
        const char* write;
    } cases[] = {{1, 30, "SR", "SW"}, {3, 13, "SRM", "SWM"}, {2, 62, "XR", "XW"}, {3, 46, "SRU", "SWU"}};
    for (const Case& c : cases) {
        EditSetup(c.page, c.cell);
        relayemu::Fault fault;
        fault.kind = relayemu::FaultKind::ErrorCode;
        fault.match = c.fault; // every try of the read is refused
        fault.count = -1;
        relay.InjectFault(fault);
        f.Keys("O");
        relay.ClearFaults();
        for (const std::string& r : Requests())
            EXPECT_EQ(r.find(std::string("D") + c.write), std::string::npos) << c.fault << ": " << r;
    }
}

TEST_F(LadPanelRelayTest, ClearFrameOnlyOnYes) {
    f.OpenLine(5);
    EXPECT_TRUE(Requests().empty()) << "opening the page sends nothing";
    f.Keys("O"); // No
    EXPECT_TRUE(Requests().empty());
    f.OpenLine(5);
    f.Keys("UO"); // Yes
    EXPECT_EQ(Requests(), std::vector<std::string>{Logged(RawRequest("CL"))});
}

TEST_F(LadPanelRelayTest, ClockAndSummerTimeCommits) {
    owner.firmware = 3.2f;
    g_relayClock = RelayClockRecord{26, 4, 30, 4, 9, 15, 42};
    f.OpenLine(9);
    f.Keys("S");
    ASSERT_EQ(f.panel.m_nPanelEditMode, 10);
    EXPECT_EQ(f.panel.m_nLcdCursor, 21);
    // Year 26 -> 27 on the units, then the day: 30 -> 31 wraps to 1 in April.
    f.Keys("U");
    f.Keys("RRU"); // cursor 24 -> 27, day up
    EXPECT_EQ(f.panel.m_nEditDay, 1);
    f.Keys("D"); // back to 30
    relay.ClearLog();
    f.Keys("O");
    EXPECT_EQ(f.panel.m_nPanelEditMode, 0);
    // 2027-04-30 is a Friday (5); the seconds keep their value.
    const std::vector<std::string> want = {Logged(RawRequest("IR")),
                                           Logged(RawRequest("BWR010509154227"
                                                             "0430")),
                                           Logged(RawRequest("SWN0"
                                                             "03010001"
                                                             "03211102"
                                                             "01101101"))};
    EXPECT_EQ(Requests(), want);
    // The summer-time rule 3 from the page's digits.
    f.Keys("D");
    ASSERT_NE(f.panel.m_lcdCells[0], 329);
    f.Keys("SSSS"); // rule 0 -> 3
    ASSERT_EQ(f.panel.m_editDigits[16], 3);
    relay.ClearLog();
    f.Keys("O");
    ASSERT_EQ(f.program.m_nDstMode, 3);
    const std::vector<std::string> got = Requests();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[2].substr(0, 14), "> <02>?01DSWN3");
}

// The quick clock (right button for key-hold, then OK at the display level): the right button takes key-hold
// off on its page, Select starts the edit from the relay's clock, OK sends it and goes back to the display
// level. May 31 stepped to April becomes April 30, a Thursday (4).
TEST_F(LadPanelRelayTest, QuickClockIsEditedAndSentToTheRelay) {
    owner.firmware = 3.2f;
    g_relayClock = RelayClockRecord{26, 5, 31, 0, 10, 20, 30};
    f.panel.OnPanelRightButton();
    ASSERT_EQ(f.panel.m_bKeyHold, 1);
    f.Keys("O");
    ASSERT_EQ(f.panel.m_bQuickClock, 1);
    ASSERT_EQ(f.panel.m_nPanelLevel, 2);
    f.panel.OnPanelRightButton();
    EXPECT_EQ(f.panel.m_bKeyHold, 0) << "the right button takes key-hold off on the quick clock";
    f.Keys("S");
    ASSERT_EQ(f.panel.m_nPanelEditMode, 10);
    EXPECT_EQ(f.panel.m_nLcdCursor, 21);
    f.Keys("RD"); // the month: 5 -> 4
    EXPECT_EQ(f.panel.m_nEditMonth, 4);
    relay.ClearLog();
    f.Keys("O");
    const std::vector<std::string> got = Requests();
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got[0], Logged(RawRequest("IR")));
    EXPECT_EQ(got[1], Logged(RawRequest("BWR010410203026"
                                        "0430")));
    EXPECT_EQ(f.panel.m_bQuickClock, 0);
    EXPECT_EQ(f.panel.m_nPanelLevel, 1);
    EXPECT_EQ(f.panel.m_nPanelEditMode, -1);
    // Without the link the quick clock takes no edit: OK changes nothing.
    f.host.run.bCommPoll = 0;
    f.panel.OnPanelRightButton();
    f.Keys("O");
    ASSERT_EQ(f.panel.m_bQuickClock, 1);
    f.panel.OnPanelRightButton();
    relay.ClearLog();
    f.Keys("SO");
    EXPECT_EQ(f.panel.m_nPanelEditMode, 0);
    EXPECT_EQ(f.panel.m_bQuickClock, 1);
    EXPECT_TRUE(Requests().empty());
}

// The quick clock's summer-time page (Down from its clock page): its edit is stored as the clock page's is, the
// rule chosen and sent with the relay's clock as it was read; no clock from fields never edited.
TEST_F(LadPanelRelayTest, QuickClocksSummerTimePageStoresItsRule) {
    owner.firmware = 3.2f;
    g_relayClock = RelayClockRecord{26, 5, 31, 0, 10, 20, 30};
    f.program.m_nDstMode = 0;
    f.panel.OnPanelRightButton();
    f.Keys("O");
    ASSERT_EQ(f.panel.m_bQuickClock, 1);
    f.panel.OnPanelRightButton();
    ASSERT_EQ(f.panel.m_bKeyHold, 0);
    f.Keys("D");
    ASSERT_NE(f.panel.m_lcdCells[0], 329) << "the summer-time page";
    f.Keys("S");
    ASSERT_EQ(f.panel.m_nPanelEditMode, 10);
    ASSERT_EQ(f.panel.m_nLcdCursor, 16);
    f.Keys("SS"); // rule 0 -> 2
    ASSERT_EQ(f.panel.m_editDigits[16], 2);
    relay.ClearLog();
    f.Keys("O");
    EXPECT_EQ(f.program.m_nDstMode, 2);
    EXPECT_EQ(g_relayClock.nMonth, 5);
    EXPECT_EQ(g_relayClock.nDay, 31);
    EXPECT_EQ(g_relayClock.nHour, 10);
    const std::vector<std::string> got = Requests();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[1], Logged(RawRequest("BWR010010203026"
                                        "0531")));
    EXPECT_EQ(got[2].substr(0, 14), "> <02>?01DSWN2");
    EXPECT_EQ(f.panel.m_bQuickClock, 0);
    EXPECT_EQ(f.panel.m_nPanelLevel, 1);
    EXPECT_EQ(f.panel.m_nPanelEditMode, -1);
}

TEST_F(LadPanelRelayTest, AnalogReadBuildsTheRequestByHandAndFillsTheTable) {
    relay.With([](relayemu::RelayState& st) {
        for (size_t ch = 1; ch <= 8; ++ch)
            st.analog[ch] = "100+00";
        st.analog[1] = "123-45";
        st.analog[8] = "009+07";
        return 0;
    });
    struct Case {
        const char* firmware;
        int requests;
    } cases[] = {{"1.7", 8}, {"1.6", 4}};
    for (const Case& c : cases) {
        f.host.run.strModuleVersion = c.firmware;
        relay.ClearLog();
        f.OpenLine(10);
        ASSERT_EQ(f.panel.m_nPanelMenu, 11);
        std::vector<std::string> want;
        for (int j = 1; j <= c.requests; ++j) {
            // STX '?' "01" 'D' 'A' 'R' j, the sum of those bytes as two hex digits, ETX.
            std::string raw = "\x02?01DAR";
            raw += char(j < 10 ? '0' + j : 'A' + j - 10);
            unsigned sum = 0;
            for (char ch : raw)
                sum += (unsigned char)ch;
            char cs[3];
            std::snprintf(cs, sizeof cs, "%02X", sum & 0xFF);
            want.push_back(Logged(raw + cs + "\x03"));
        }
        EXPECT_EQ(Requests(), want) << c.firmware;
        const BYTE first[4] = {1, 0x23, 0x10, 0x45};
        EXPECT_EQ(std::memcmp(f.program.m_tblA + 2, first, 4), 0);
        const BYTE eighth[4] = {0, 0x09, 0x00, 0x07};
        const BYTE gain10[4] = {0, 0x10, 0x00, 0x00};
        EXPECT_EQ(std::memcmp(f.program.m_tblA + 72, c.requests == 8 ? eighth : gain10, 4), 0) << c.firmware;
        f.Keys("B");
    }
    // A failed read ends there: back on the menu's line, the later inputs not asked.
    relayemu::Fault fault;
    fault.kind = relayemu::FaultKind::ErrorCode;
    fault.match = "AR3";
    fault.count = -1;
    relay.InjectFault(fault);
    f.host.run.strModuleVersion = "1.7";
    relay.ClearLog();
    f.OpenLine(10);
    EXPECT_EQ(f.panel.m_nPanelMenu, 0);
    EXPECT_EQ(f.panel.m_nLcdCursor, 160);
    for (const std::string& r : Requests())
        EXPECT_EQ(r.find("DAR4"), std::string::npos);
}

TEST_F(LadPanelRelayTest, ModuleSettingsReadFillsTheSetupPage) {
    relay.SetStation(1);
    f.program.m_bWideLines = 0;
    f.OpenLine(8);
    ASSERT_EQ(f.panel.m_nPanelMenu, 9);
    EXPECT_EQ(f.host.station, 1);
    EXPECT_EQ(f.program.m_sysSettings[3], 1);
    EXPECT_EQ(f.program.m_sysSettings[1], 2);
    EXPECT_EQ(f.program.m_sysSettings[2], 3);
    EXPECT_EQ(f.program.m_sysSettings[4], 4);
    EXPECT_EQ(f.program.m_swmSettings[0], 1);
    EXPECT_EQ(f.program.m_swmSettings[1], 2);
    EXPECT_EQ(f.program.m_swmSettings[4], 56);
    EXPECT_EQ(f.program.m_swmSettings[5], 7);
    EXPECT_EQ(f.program.m_bWideLines, 0) << "the relay's line width does not resize the open program";
    EXPECT_EQ(f.program.m_sysSettings[6], 5);
    EXPECT_EQ(f.program.m_sysSettings[5], 0);
    EXPECT_EQ(f.program.m_sysSettings[0], 1);
    // Setting 8 from its own field (reply bytes 14-15), not the "SWU" field before it.
    EXPECT_EQ(f.program.m_nSysSetting8, 7);
    // Set-up page 3 shows it in cell 46 as the digit glyph 0 plus the value: 295 + 7.
    f.Keys("DDDDDDDD");
    ASSERT_EQ(f.panel.m_nSetupPage, 3);
    EXPECT_EQ(f.panel.m_lcdCells[46], 302);
}

// The open 4-cell ladder keeps its lines when the set-up page is opened on a relay set to 6-cell lines (its SRM
// reply "1231567": line width 1 at position 11): the cells are not read again in 24-byte lines of a 200-line
// grid, so line 1's contact is still line 1's and line 250's is still in the program.
TEST_F(LadPanelRelayTest, SetupPageOnASixCellRelayKeepsTheOpenLadder) {
    CLadProgram& p = f.program;
    ASSERT_EQ(p.m_bWideLines, 0);
    std::memcpy(p.m_cells + p.CellOffset(1, 0), "I01-", 4);
    std::memcpy(p.m_cells + p.CellOffset(250, 0), "I02-", 4);
    relay.With([](relayemu::RelayState& st) {
        st.swm = "1231567";
        return 0;
    });
    relay.SetStation(1);
    f.OpenLine(8);
    ASSERT_EQ(f.panel.m_nPanelMenu, 9);
    ASSERT_EQ(p.m_swmSettings[0], 1) << "the SRM reply was taken";
    EXPECT_EQ(p.m_bWideLines, 0);
    ASSERT_EQ(p.m_nGridLines, 300);
    EXPECT_EQ(std::string(p.m_cells + p.CellOffset(1, 0), 4), "I01-");
    EXPECT_EQ(std::string(p.m_cells + p.CellOffset(250, 0), 4), "I02-");
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

// ---- the clear-block question

// The clear-block question writes its words in columns 0-11 of the window's line 2 and the answer line below;
// columns 12-15 of line 2 keep what the page shows there, on a value page the block's identity, so the question
// names the block it clears: T01's value page from the main menu, key-hold (right button) and Delete.
TEST(LadPanelMenu, ClearBlockQuestionKeepsTheIdentityBesideItsWords) {
    MenuFixture f;
    f.OpenLine(1); // the value pages, T01
    ASSERT_EQ(f.panel.m_nPanelMenu, 2);
    auto text = [&](int from, int count) {
        std::string t;
        for (int i = 0; i < count; ++i)
            t += panel::CharFromGlyph(f.panel.m_lcdCells[from + i]);
        return t;
    };
    ASSERT_EQ(text(44, 4), " T01");
    f.panel.OnPanelRightButton(); // key-hold
    f.Press(panel::kKeyDel);
    ASSERT_EQ(f.panel.m_nPanelEditMode, 89);
    EXPECT_EQ(text(32, 16), "CLEAR BLOCK  T01") << "the words in columns 0-11, the identity beside them";
    EXPECT_EQ(f.panel.WindowText()[3], "ESC {310}   OK {310}    ");
}

TEST(LadPanelMenu, ClearBlockQuestionResetsTheEntryOnOkOnly) {
    struct Case {
        char kind;
        int n;
        BYTE mode;     // byte 1 before
        bool bOk;      // OK (else Back)
        BYTE want[10]; // the entry after (bytes 0-9)
        int modified;  // the project marked modified (a reset entry is a change to save)
        int modelCode = 8; // the project's model: types 8-11 and 24-27 give a comparator the inputs 5, 6
    } cases[] = {
        {'T', 5, 0x35, true, {0x85, 0x11, 0, 0, 'L', 'o', 0, 0, 0, 0}, 1},
        {'T', 5, 0x72, true, {0x85, 0x71, 0, 0, 'T', 6, 0, 0, 0, 0}, 1}, // a pair stays a pair
        {'T', 5, 0x35, false, {0x85, 0x35, 9, 9, 'T', 6, 9, 9, 9, 9}, 0},
        {'C', 2, 0x31, true, {0x82, 0x10, 0, 0, 'L', 'o', 'L', 'o', 0, 0}, 1},
        {'G', 3, 0x14, true, {0x83, 0x10, 0, 0, 5, 6, 3, 3, 0, 0}, 1},
        {'G', 3, 0x14, true, {0x83, 0x10, 0, 0, 5, 6, 3, 3, 0, 0}, 1, 25},
        {'G', 3, 0x14, true, {0x83, 0x10, 0, 0, 1, 2, 3, 3, 0, 0}, 1, 0x48},
        {'R', 4, 0x23, true, {0x84, 0x10, 7, 7, 0, 0, 0, 0, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        MenuFixture f;
        f.host.modelCode = c.modelCode;
        BYTE* table = c.kind == 'T'   ? f.program.m_tblT
                      : c.kind == 'C' ? f.program.m_tblC
                      : c.kind == 'G' ? f.program.m_tblG
                                      : f.program.m_tblR;
        BYTE* e = table + 1 + 10 * (c.n - 1);
        const BYTE before[10] = {BYTE(0x80 | c.n), c.mode, 9, 9, 'T', 6, 9, 9, 9, 9};
        std::memcpy(e, before, 10);
        f.OpenLine(1); // the value pages
        ASSERT_EQ(f.panel.m_nPanelMenu, 2);
        f.panel.PaintBlockValuePage(' ', c.kind, c.n);
        f.panel.m_nPanelEditMode = 3;
        const std::vector<int> identity(f.panel.m_lcdCells + 44, f.panel.m_lcdCells + 48);
        f.panel.OnPanelRightButton(); // key-hold
        ASSERT_EQ(f.panel.m_bKeyHold, 1);
        f.panel.OnPanelDelKey();
        ASSERT_EQ(f.panel.m_nPanelEditMode, 89) << c.kind;
        EXPECT_EQ(f.panel.m_bKeyHold, 0);
        EXPECT_EQ(f.panel.WindowText()[2].substr(0, 12), "CLEAR BLOCK ");
        EXPECT_EQ(std::vector<int>(f.panel.m_lcdCells + 44, f.panel.m_lcdCells + 48), identity)
            << "the block's identity stays beside the question";
        EXPECT_EQ(f.panel.WindowText()[3], "ESC {310}   OK {310}    ") << "the answer line: Back keeps, OK clears";
        const int modified = f.host.modified, undoSteps = f.host.undoSteps;
        if (c.bOk)
            f.panel.OnPanelOkKey();
        else
            f.panel.OnPanelBackKey();
        EXPECT_EQ(f.panel.m_nPanelEditMode, 3) << c.kind;
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(e[i], c.want[i]) << c.kind << c.n << " byte " << i;
        EXPECT_EQ(f.host.modified - modified, c.modified) << c.kind << c.n;
        EXPECT_EQ(f.host.undoSteps - undoSteps, c.modified) << "a reset entry is one undo step";
        EXPECT_NE(f.panel.WindowText()[2].substr(0, 11), "CLEAR BLOCK") << "the page again";
    }
    // A ramp's page keeps its entry (and the clock switches' table): nothing to mark.
    MenuFixture f;
    const std::vector<BYTE> clockTable(f.program.m_tblR, f.program.m_tblR + 1 + 10 * 31);
    f.OpenLine(1);
    f.panel.PaintBlockValuePage('A', 'R', 1);
    f.panel.m_nPanelEditMode = 3;
    f.panel.OnPanelRightButton();
    f.panel.OnPanelDelKey();
    ASSERT_EQ(f.panel.m_nPanelEditMode, 89);
    const int modified = f.host.modified, undoSteps = f.host.undoSteps;
    f.panel.OnPanelOkKey();
    EXPECT_EQ(std::vector<BYTE>(f.program.m_tblR, f.program.m_tblR + 1 + 10 * 31), clockTable);
    EXPECT_EQ(f.host.modified, modified);
    EXPECT_EQ(f.host.undoSteps, undoSteps);
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

// Left and Right on the analog page move within the gain digits (11-13) and the offset's sign and digits
// (27-29), and no further.
TEST(LadPanelMenu, AnalogPageLeftAndRightTargets) {
    MenuFixture f;
    f.OpenLine(10);
    ASSERT_EQ(f.panel.m_nPanelMenu, 11);
    ASSERT_EQ(f.panel.m_nLcdCursor, 11);
    struct Step {
        char key;
        int cursor;
    } steps[] = {{'L', 11}, {'R', 12}, {'R', 13}, {'R', 13}, {'L', 12}, {'L', 11}, {'D', 27},
                 {'L', 27}, {'R', 28}, {'R', 29}, {'R', 29}, {'L', 28}, {'L', 27}};
    for (const Step& s : steps) {
        f.Keys(std::string(1, s.key));
        EXPECT_EQ(f.panel.m_nLcdCursor, s.cursor) << s.key;
    }
}

// The clock page in its edit (linked): Right steps over the fields in the order 20, 21, 24, 27, 40, 43 and
// back to 20; Left the other way round.
TEST(LadPanelMenu, ClockFieldsInTheirOrder) {
    MenuFixture f;
    f.host.run.bCommPoll = 1;
    f.OpenLine(9);
    ASSERT_EQ(f.panel.m_nPanelMenu, 10);
    f.Keys("S");
    ASSERT_EQ(f.panel.m_nPanelEditMode, 10);
    ASSERT_EQ(f.panel.m_nLcdCursor, 21); // the year's units
    std::vector<int> right;
    for (int i = 0; i < 6; ++i) {
        f.Keys("R");
        right.push_back(f.panel.m_nLcdCursor);
    }
    EXPECT_EQ(right, (std::vector<int>{24, 27, 40, 43, 20, 21}));
    std::vector<int> left;
    for (int i = 0; i < 3; ++i) {
        f.Keys("L");
        left.push_back(f.panel.m_nLcdCursor);
    }
    EXPECT_EQ(left, (std::vector<int>{20, 43, 40}));
}

} // namespace
} // namespace lad::test
