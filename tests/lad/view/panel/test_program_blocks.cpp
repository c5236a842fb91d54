// A block opened from the program page: OK on a coil shows its block's value page in place of the ladder, a
// block coil keyed and confirmed opens its page at once, the page's fields are moved over, edited and stored
// there, Back returns to the coil (a pair timer's page first shows its timer once more), and while the
// program runs the page follows the scan and takes no edit. Table bytes are written and checked by hand:
// entry n of a table with stride s starts at byte 1 + s x (n - 1).
#include "PanelTestHost.h"

#include "lad/sim/LadRunState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace lad::test {
namespace {

using panel::GlyphFromChar;
using panel::kKeyBack;
using panel::kKeyDel;
using panel::kKeyDown;
using panel::kKeyLeft;
using panel::kKeyOk;
using panel::kKeyRight;
using panel::kKeySelect;
using panel::kKeyUp;

struct ProgramBlockFixture : PanelFixture {
    ProgramBlockFixture() { host.run.pRecords = records.get(); }
    // The 16 bytes of ladder line j ('_' stands for byte 0, '\7' is the plain coil function).
    void LadderLine(int j, const char* bytes) {
        for (int i = 0; i < 16; ++i)
            program.m_cells[16 * j + i] = bytes[i] == '_' ? 0 : bytes[i];
    }
    // Main menu line 0: the program page, its status line gone.
    void OpenProgramPage() {
        Press(kKeyBack);
        Press(kKeyOk);
        ASSERT_EQ(panel.m_nPanelMenu, 1);
        panel.OnTimer(kTimerProgramMessage);
    }
    void At(int cell) {
        panel.m_nLcdCursor = cell;
        panel.TakeCursorGlyphForTest();
    }
    // Cells from..from+count-1 as characters, the cursor's cell as the glyph the blink puts back.
    std::string Text(int from, int count) const {
        std::string s;
        for (int k = from; k < from + count; ++k)
            s += panel::GlyphToChar(k == panel.m_nLcdCursor ? panel.m_nLcdCursorGlyph : panel.m_lcdCells[k]);
        return s;
    }
    std::unique_ptr<CLadRunState> records = std::make_unique<CLadRunState>();
};

// OK in browse mode on the program page, cursor on a cell of line 0 whose coil cell holds the four bytes
// given: a block coil opens its block's value page (the identity by hand), a bit coil, a contact or a blank
// cell none.
TEST(LadProgramBlocks, OkOnACoilOpensItsBlockPage) {
    struct Case {
        const char* coil; // bytes 12-15 of line 0
        int column;
        const char* identity; // cells 44-47 of the page ("DR" pages: cells 32-35); null: nothing opens
        int pairBack;         // m_bBlockValueBack after OK
    } cases[] = {
        {"\7T05", 13, "T05", 0},   {"\7T05", 12, "T05", 0},   {"\7T05", 15, "T05", 0},
        {"PT05", 13, "T05", 1},    {"PT05", 12, "T05", 1},    {"\7C03", 14, "C03", 0},
        {"\7G02", 13, "G02", 0},   {"\7R01", 13, "R01", 0},   {"\7H01", 13, "H01", 0},
        {"AS01", 13, "AS01", 0},   {"MD02", 15, "MD02", 0},   {"DR12", 13, "DR12", 0},
        {"\7Q01", 13, nullptr, 0}, {"\7M05", 13, nullptr, 0}, {"\7Y01", 14, nullptr, 0},
        {"\7N01", 13, nullptr, 0}, {"\7T05", 0, nullptr, 0}, // the contact I01
        {"\7T05", 5, nullptr, 0},                            // a blank cell: nothing, not even a repaint
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.coil + (c.coil[0] == 7 ? 1 : 0)) + " column " + std::to_string(c.column));
        ProgramBlockFixture f;
        BYTE* t5 = Entry(f.program.m_tblT, 10, 5);
        t5[1] = 0x11, t5[2] = 0x01, t5[3] = 0x50;
        char line[17] = "I01-   _   _    ";
        std::memcpy(line + 12, c.coil, 4);
        f.LadderLine(0, line);
        f.OpenProgramPage();
        f.At(c.column);
        const std::string program(f.program.m_cells, 16);
        const int repaints = f.host.repaints;
        if (c.column == 5)
            f.panel.OnPanelOkKey(); // the key's own work, without the button's
        else
            f.Press(kKeyOk);
        EXPECT_EQ(f.panel.m_nPanelMenu, 1);
        EXPECT_EQ(f.panel.m_bBlockValueBack, c.pairBack);
        EXPECT_EQ(std::string(f.program.m_cells, 16), program) << "the program is not changed";
        if (!c.identity) {
            EXPECT_EQ(f.panel.m_nPanelEditMode, 0);
            EXPECT_EQ(f.panel.m_nLcdCursor, c.column);
            EXPECT_EQ(f.Text(0, 4), "I01-");
            if (c.column == 5) {
                EXPECT_EQ(f.host.repaints, repaints);
            }
            continue;
        }
        EXPECT_EQ(f.panel.m_nPanelEditMode, 3);
        EXPECT_EQ(f.panel.m_nProgCursor, c.column);
        const bool bRegister = std::strncmp(c.identity, "DR", 2) == 0;
        const int at = bRegister ? 32 : std::strlen(c.identity) == 4 ? 44 : 45;
        EXPECT_EQ(f.Text(at, (int)std::strlen(c.identity)), c.identity);
    }
}

// Back from a block opened on line 5 of the program (the window at line 2) returns to the ladder with the
// cursor on the coil; a pair timer's page first shows its timer's page once more, the cursor on the preset.
TEST(LadProgramBlocks, BackReturnsToTheCoilAndAPairTimerShowsItsTimerFirst) {
    ProgramBlockFixture f;
    BYTE* t5 = Entry(f.program.m_tblT, 10, 5);
    t5[1] = 0x11, t5[2] = 0x01, t5[3] = 0x50; // T05: mode 1, time base 1, 01.50
    BYTE* t7 = Entry(f.program.m_tblT, 10, 7);
    t7[1] = 0x71, t7[2] = 0x02, t7[3] = 0x25; // T07: a pair, 02.25
    f.LadderLine(5, "I01-   _   _\7T05");
    f.LadderLine(6, "I02-   _   _PT07");
    f.OpenProgramPage();
    for (int i = 0; i < 12; ++i)
        f.Press(kKeyRight); // line 0's blank function column is passed over
    for (int i = 0; i < 5; ++i)
        f.Press(kKeyDown);
    ASSERT_EQ(f.panel.m_nLcdCursor, 5 * 16 + 13);
    ASSERT_EQ(f.panel.m_nLcdTopRow, 2);
    f.Press(kKeyOk);
    ASSERT_EQ(f.panel.m_nPanelEditMode, 3);
    const int t = 32; // the page in the window of lines 2-5
    EXPECT_EQ(f.panel.ValuePageTop(), t);
    EXPECT_EQ(f.Text(t + 36, 8), "01.50Sec");
    EXPECT_EQ(f.Text(t + 45, 3), "T05");
    EXPECT_EQ(f.panel.m_nLcdCursor, t + 36);
    f.Press(kKeyBack);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 0);
    EXPECT_EQ(f.panel.m_nLcdCursor, 5 * 16 + 13);
    EXPECT_EQ(f.panel.m_nLcdTopRow, 2);
    EXPECT_EQ(f.panel.WindowText()[3], "I01-        {771}T05") << "the ladder again";

    f.Press(kKeyDown);
    f.Press(kKeyOk); // PT07
    ASSERT_EQ(f.panel.m_nPanelEditMode, 3);
    EXPECT_EQ(f.panel.m_bBlockValueBack, 1);
    const int t2 = 16 * f.panel.m_nLcdTopRow;
    EXPECT_EQ(f.Text(t2 + 45, 3), "T07");
    f.Press(kKeyDown); // to another field of the page
    f.Press(kKeyBack);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 3) << "the timer's page once more";
    EXPECT_EQ(f.panel.m_bBlockValueBack, 0);
    EXPECT_EQ(f.Text(t2 + 45, 3), "T07");
    EXPECT_EQ(f.panel.m_nLcdCursor, t2 + 36);
    f.Press(kKeyBack);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 0);
    EXPECT_EQ(f.panel.m_nLcdCursor, 6 * 16 + 13);
    EXPECT_EQ(f.Text(6 * 16, 16), "I02-        PT07");
}

// A block coil keyed on the program page opens its value page when OK confirms it: the timer T01 keyed, its
// preset edited and stored there, Back on the coil; a pair timer T03 keyed at the function column makes T03
// and T04 a pair in the table and its page's Back shows the timer first; a Q coil opens nothing.
TEST(LadProgramBlocks, ABlockCoilKeyedAndConfirmedOpensItsValuePageAtOnce) {
    ProgramBlockFixture f;
    BYTE* t1 = Entry(f.program.m_tblT, 10, 1);
    t1[1] = 0x11, t1[2] = 0x01, t1[3] = 0x50;
    f.OpenProgramPage();
    for (int i = 0; i < 12; ++i)
        f.Press(kKeyRight); // column 12 is blank: the cursor goes on to 13
    ASSERT_EQ(f.panel.m_nLcdCursor, 13);
    f.Press(kKeySelect); // a new coil Q01
    ASSERT_EQ(f.panel.m_nPanelEditMode, 1);
    for (int i = 0; i < 4; ++i)
        f.Press(kKeyUp); // Y, M, N, T
    EXPECT_EQ(f.panel.m_lcdCells[12], 771);
    EXPECT_EQ(f.Text(13, 3), "T01");
    f.Press(kKeyOk);
    const char coil[4] = {7, 'T', '0', '1'};
    EXPECT_EQ(0, std::memcmp(f.program.m_cells + 12, coil, 4));
    EXPECT_GT(f.host.modified, 0);
    ASSERT_EQ(f.panel.m_nPanelEditMode, 3) << "the value page opens at once";
    EXPECT_EQ(f.panel.m_nPanelMenu, 1);
    EXPECT_EQ(f.panel.m_nProgCursor, 13);
    EXPECT_EQ(f.Text(45, 3), "T01");
    EXPECT_EQ(f.Text(36, 8), "01.50Sec");
    EXPECT_EQ(f.panel.m_nLcdCursor, 36);
    // The preset's tens digit: Select, Up, OK store 11.50 (bytes 2 and 3, packed by hand).
    f.Press(kKeySelect);
    ASSERT_EQ(f.panel.m_nPanelEditMode, 4);
    f.Press(kKeyUp);
    EXPECT_EQ(f.Text(36, 5), "11.50");
    f.Press(kKeyOk);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 3);
    EXPECT_EQ(t1[2], 0x11);
    EXPECT_EQ(t1[3], 0x50);
    f.Press(kKeyBack);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 0);
    EXPECT_EQ(f.panel.m_nLcdCursor, 13);
    EXPECT_EQ(f.panel.WindowText()[0], "            {771}T01");

    // Line 1: T03 with the pair function, confirmed at the function column.
    f.Press(kKeyDown);
    ASSERT_EQ(f.panel.m_nLcdCursor, 16 + 13);
    f.Press(kKeySelect);
    for (int i = 0; i < 4; ++i)
        f.Press(kKeyUp); // T01
    f.Press(kKeyRight);
    f.Press(kKeyRight); // the low digit
    f.Press(kKeyUp);
    f.Press(kKeyUp); // T03
    f.Press(kKeyLeft);
    f.Press(kKeyLeft);
    f.Press(kKeyLeft); // from the letter T to the function column
    ASSERT_EQ(f.panel.m_nLcdCursor, 16 + 12);
    f.Press(kKeyUp); // the pair function
    EXPECT_EQ(f.panel.m_nLcdCursorGlyph, GlyphFromChar('P'));
    f.Press(kKeyOk);
    EXPECT_EQ(std::string(f.program.m_cells + 16 + 12, 4), "PT03");
    for (int n : {3, 4}) {
        const BYTE* e = Entry(f.program.m_tblT, 10, n);
        EXPECT_EQ(e[1], 0x71) << n;
        EXPECT_EQ(e[2], 0) << n;
        EXPECT_EQ(e[3], 0) << n;
        EXPECT_EQ(e[4], 'T') << n;
        EXPECT_EQ(e[5], 4) << n;
    }
    ASSERT_EQ(f.panel.m_nPanelEditMode, 3);
    EXPECT_EQ(f.panel.m_bBlockValueBack, 1);
    EXPECT_EQ(f.Text(45, 3), "T03");
    f.Press(kKeyBack);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 3);
    EXPECT_EQ(f.panel.m_nLcdCursor, 36);
    f.Press(kKeyBack);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 0);
    EXPECT_EQ(f.panel.m_nLcdCursor, 16 + 12);

    // Line 2: a Q coil stays on the ladder.
    f.Press(kKeyDown);
    f.Press(kKeyRight);
    ASSERT_EQ(f.panel.m_nLcdCursor, 32 + 13);
    f.Press(kKeySelect);
    f.Press(kKeyOk);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 0);
    EXPECT_EQ(f.Text(32 + 13, 3), "Q01");
}

// The block opened from the program page keeps its identity (its kind letter opens no block choice), asks and
// clears with key-hold Delete, and Back from the question leaves the cursor where it was.
TEST(LadProgramBlocks, AnOpenedBlockKeepsItsIdentityAndClearsOnTheQuestion) {
    ProgramBlockFixture f;
    BYTE* c2 = Entry(f.program.m_tblC, 10, 2);
    c2[1] = 0x30, c2[2] = 0x00, c2[3] = 0x12, c2[8] = 0x34, c2[4] = 'I', c2[5] = 0x01, c2[6] = 'L',
    c2[7] = 'o';
    f.LadderLine(0, "I01-   _   _\7C02");
    f.OpenProgramPage();
    f.At(13);
    f.Press(kKeyOk);
    ASSERT_EQ(f.panel.m_nPanelEditMode, 3);
    EXPECT_EQ(f.Text(37, 6), "001234");
    f.At(45);
    f.Press(kKeySelect);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 3) << "no block choice on the program page";
    f.Press(kKeyUp);
    EXPECT_EQ(f.Text(45, 3), "C02") << "the block stays";
    f.At(37);
    f.panel.m_bKeyHold = 1;
    f.Press(kKeyDel);
    ASSERT_EQ(f.panel.m_nPanelEditMode, 89);
    EXPECT_EQ(f.panel.m_bKeyHold, 0);
    EXPECT_EQ(f.Text(32, 11), "CLEAR BLOCK");
    f.Press(kKeyBack);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 3);
    EXPECT_EQ(f.panel.m_nLcdCursor, 37) << "the cursor stays";
    EXPECT_EQ(c2[1], 0x30);
    f.panel.m_bKeyHold = 1;
    f.Press(kKeyDel);
    const int modified = f.host.modified;
    f.Press(kKeyOk);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 3);
    const BYTE cleared[10] = {0x82, 0x10, 0, 0, 'L', 'o', 'L', 'o', 0, 0};
    EXPECT_EQ(0, std::memcmp(c2, cleared, 10));
    EXPECT_GT(f.host.modified, modified) << "the cleared block is a change of the project";
    f.Press(kKeyBack);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 0);
    EXPECT_EQ(f.panel.m_nLcdCursor, 13);
}

// A data register's page opened from its coil on the program page: the clear-block question (Delete with
// key-hold by the right button) answered by Back or by OK paints the register's page again, its entry kept.
TEST(LadProgramBlocks, ClearBlockQuestionOnARegisterPageShowsTheRegisterAgain) {
    for (int answer : {kKeyBack, kKeyOk}) {
        SCOPED_TRACE(answer == kKeyOk ? "OK" : "Back");
        ProgramBlockFixture f;
        BYTE* d = Entry(f.program.m_tblDR, 10, 0x12);
        d[1] = 0x01, d[2] = 0x23, d[3] = 0x45; // 12345
        f.LadderLine(0, "I01-   _   _DR12");
        f.OpenProgramPage();
        for (int i = 0; i < 12; ++i)
            f.Press(kKeyRight); // the coil's first letter is passed over
        ASSERT_EQ(f.panel.m_nLcdCursor, 13);
        f.Press(kKeyOk);
        ASSERT_EQ(f.panel.m_nPanelEditMode, 3);
        const int t = f.panel.ValuePageTop();
        const std::string page = f.Text(t + 32, 12);
        ASSERT_EQ(page.substr(0, 4), "DR12");
        f.panel.OnPanelRightButton();
        f.panel.OnPanelRightButtonUp();
        f.Press(kKeyDel);
        ASSERT_EQ(f.panel.m_nPanelEditMode, 89);
        f.Press(answer);
        EXPECT_EQ(f.panel.m_nPanelEditMode, 3);
        EXPECT_EQ(f.Text(t + 32, 12), page);
        const BYTE kept[3] = {0x01, 0x23, 0x45};
        EXPECT_EQ(0, std::memcmp(d + 1, kept, 3));
    }
}

// AS01 with 12, 34 and 56 on its three lines.
void FillAddSubtract(CLadProgram& p) {
    BYTE* e = Entry(p.m_tblAS, 20, 1);
    e[2] = 0x12, e[5] = 0x34, e[8] = 0x56;
}

// The moves of a value page that differ between the block opened from the program page and the value pages'
// own menu: the identity is reached from line 2 only by a timer's preset in digits, a counter's reference and
// a PID's fields there, a comparator in a
// mode above 3 goes from its reference value to its first input, a clock switch in mode 0 stays on its mode,
// and a PWM with steps goes to its output's digit.
TEST(LadProgramBlocks, MovesThatDifferOnTheProgramPage) {
    struct Case {
        const char* name;
        const char* coil;
        void (*fill)(CLadProgram&);
        int key, from, onProgramPage, onValueMenu;
    } cases[] = {
        {"timer 01.50, Right from the preset's last digit", "\7T01",
         [](CLadProgram& p) {
             BYTE* e = Entry(p.m_tblT, 10, 1);
             e[1] = 0x11, e[2] = 0x01, e[3] = 0x50;
         },
         kKeyRight, 40, 45, 45},
        {"timer with the reference T05, Right from its number", "\7T01",
         [](CLadProgram& p) {
             BYTE* e = Entry(p.m_tblT, 10, 1);
             e[1] = 0x11, e[2] = 0xB5, e[3] = 0x00;
         },
         kKeyRight, 39, 39, 45},
        {"counter mode 3, Right from the preset's last digit", "\7C01",
         [](CLadProgram& p) {
             BYTE* e = Entry(p.m_tblC, 10, 1);
             e[1] = 0x30, e[3] = 0x01, e[4] = 'I', e[5] = 0x01, e[6] = 'L', e[7] = 'o';
         },
         kKeyRight, 42, 42, 45},
        {"counter mode 1 with the reference V05, Right from its number", "\7C01",
         [](CLadProgram& p) {
             BYTE* e = Entry(p.m_tblC, 10, 1);
             e[1] = 0x10, e[2] = 0xD5, e[3] = 0x00, e[8] = 0x00, e[4] = 'I', e[5] = 0x01, e[6] = 'L', e[7] = 'o';
         },
         kKeyRight, 40, 45, 45},
        {"counter mode 8 with the high limit V05, Right from its number", "\7C01",
         [](CLadProgram& p) {
             BYTE* e = Entry(p.m_tblC, 10, 1);
             e[1] = 0x81, e[2] = 0xD5, e[3] = 0x00, e[6] = 0x00, e[8] = 0x01, e[9] = 0x50;
         },
         kKeyRight, 40, 45, 45},
        {"add/subtract, Right from line 2's last digit", "AS01", FillAddSubtract, kKeyRight, 41, 41, 45},
        {"add/subtract, Right from line 3's last digit", "AS01", FillAddSubtract, kKeyRight, 57, 57, 45},
        {"PID, Right from line 2's last digit", "PI01",
         [](CLadProgram& p) {
             BYTE* e = Entry(p.m_tblPI, 30, 1);
             e[5] = 0x02, e[20] = 1, e[21] = 0x05;
         },
         kKeyRight, 41, 45, 45},
        {"PWM with steps, Right from line 2's last digit", "\7P01",
         [](CLadProgram& p) {
             BYTE* e = Entry(p.m_tblP, 100, 1);
             e[1] = 0x13, e[56] = 2, e[17] = 0x01, e[18] = 0x23, e[19] = 0x45;
             e[50] = 'M', e[51] = 1, e[52] = 'M', e[53] = 2, e[54] = 'M', e[55] = 3;
         },
         kKeyRight, 41, 31, 45},
        {"comparator mode 5, Up from the reference value", "\7G01",
         [](CLadProgram& p) {
             BYTE* e = Entry(p.m_tblG, 10, 1);
             e[1] = 0x50, e[6] = 0x12, e[4] = 0x34, e[2] = 0x05, e[3] = 0x00;
         },
         kKeyUp, 54, 24, 45},
        {"clock switch mode 0, Up from the mode", "\7R01",
         [](CLadProgram& p) { Entry(p.m_tblR, 10, 1)[1] = 0x00; }, kKeyUp, 18, 18, 45},
        {"clock switch mode 0, Down from the mode", "\7R01",
         [](CLadProgram& p) { Entry(p.m_tblR, 10, 1)[1] = 0x00; }, kKeyDown, 18, 18, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            ProgramBlockFixture f;
            c.fill(f.program);
            char line[17] = "I01-   _   _    ";
            std::memcpy(line + 12, c.coil, 4);
            f.LadderLine(0, line);
            f.OpenProgramPage();
            f.At(13);
            f.Press(kKeyOk);
            ASSERT_EQ(f.panel.m_nPanelEditMode, 3);
            f.At(c.from);
            f.Press(c.key);
            EXPECT_EQ(f.panel.m_nLcdCursor, c.onProgramPage) << "on the program page";
        }
        {
            ProgramBlockFixture f;
            c.fill(f.program);
            f.host.modelCode = 8 | 0x04; // the PWM block's model bit for the value pages' cycle
            f.Press(kKeyBack);
            f.Press(kKeyDown);
            f.Press(kKeyOk); // the value pages
            ASSERT_EQ(f.panel.m_nPanelMenu, 2);
            const char first = c.coil[0] == 7 ? ' ' : c.coil[0];
            f.panel.PaintBlockValuePage(first, c.coil[1], 1);
            f.At(c.from);
            f.Press(c.key);
            EXPECT_EQ(f.panel.m_nLcdCursor, c.onValueMenu) << "on the value pages' menu";
        }
    }
}

// While the program runs, OK still opens a coil's block on the program page: its live values follow the scan
// on every paint, it takes neither Select nor Delete, and the contacts' glyph update of a scan leaves its
// cells (a clock switch's dash between its weekdays) alone.
TEST(LadProgramBlocks, WhileTheProgramRunsTheOpenedBlockFollowsTheScan) {
    ProgramBlockFixture f;
    BYTE* t1 = Entry(f.program.m_tblT, 10, 1);
    t1[1] = 0x11, t1[2] = 0x10, t1[3] = 0x00;
    BYTE* r1 = Entry(f.program.m_tblR, 10, 1);
    r1[1] = 0x10, r1[2] = 1, r1[3] = 5, r1[4] = 0x08, r1[5] = 0x30, r1[6] = 0x17, r1[7] = 0x45;
    f.LadderLine(0, "I01-   _   _\7T01");
    f.LadderLine(1, "I02-   _   _\7R01");
    f.OpenProgramPage();
    f.host.run.bSimulation = 1;
    f.records->m_runT[0].nCur = 7, f.records->m_runT[0].nPreset = 1000;
    f.At(13);
    f.Press(kKeyOk);
    ASSERT_EQ(f.panel.m_nPanelEditMode, 3);
    EXPECT_EQ(f.Text(20, 5), "00.07");
    f.records->m_runT[0].nCur = 8;
    f.panel.RefreshBlockValuePage();
    EXPECT_EQ(f.Text(20, 5), "00.08") << "the paint's refresh";
    EXPECT_EQ(f.panel.m_nLcdCursor, 36);
    f.Press(kKeySelect);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 3) << "no edit while the program runs";
    f.panel.m_bKeyHold = 1;
    f.Press(kKeyDel);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 3) << "no clear-block question either";
    f.panel.m_bKeyHold = 0;
    f.Press(kKeyBack);
    ASSERT_EQ(f.panel.m_nPanelEditMode, 0);

    f.At(16 + 13);
    f.Press(kKeyOk);
    ASSERT_EQ(f.panel.m_nPanelEditMode, 3);
    const int t = f.panel.ValuePageTop();
    ASSERT_EQ(f.panel.m_lcdCells[t + 7], 292) << "the dash between the weekdays";
    const std::vector<int> page(f.panel.m_lcdCells + t, f.panel.m_lcdCells + t + 64);
    f.panel.UpdateLcdContactGlyphs(); // no contact conducts
    EXPECT_EQ(std::vector<int>(f.panel.m_lcdCells + t, f.panel.m_lcdCells + t + 64), page);
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

// A PWM block without steps opened from line 5 of the program (the window at line 2, the page from cell 32):
// its line 2 value 32767 is a number by the page's own cell (column 9 of that line), so Up on its tens digit
// keeps it within 32767 (6 is that digit's largest: 32707). Read from cell 41 of the buffer, the first line
// of the page, a blank there, the digit would step as a reference's number, to 32777, past the range.
TEST(LadProgramBlocks, PwmValueOnAScrolledPageStepsAsANumber) {
    ProgramBlockFixture f;
    BYTE* p = Entry(f.program.m_tblP, 100, 1);
    p[1] = 0x20;                           // mode 2, no steps
    p[2] = 0x03, p[3] = 0x27, p[4] = 0x67; // line 2: 32767
    p[5] = 0x00, p[6] = 0x01, p[7] = 0x00; // line 3: 00100
    f.LadderLine(5, "I01-   _   _\7P01");
    f.OpenProgramPage();
    for (int i = 0; i < 12; ++i)
        f.Press(kKeyRight);
    for (int i = 0; i < 5; ++i)
        f.Press(kKeyDown);
    ASSERT_EQ(f.panel.m_nLcdTopRow, 2);
    f.Press(kKeyOk);
    ASSERT_EQ(f.panel.m_nPanelEditMode, 3);
    const int t = 32;
    ASSERT_EQ(f.panel.ValuePageTop(), t);
    ASSERT_EQ(f.Text(t + 45, 3), "P01");
    ASSERT_EQ(f.Text(t + 37, 5), "32767");
    ASSERT_EQ(f.panel.m_lcdCells[41], 279) << "the page's first line is blank at column 9";
    f.At(t + 40);
    f.Press(kKeySelect);
    ASSERT_EQ(f.panel.m_nPanelEditMode, 4);
    f.Press(kKeyUp);
    EXPECT_EQ(f.Text(t + 37, 5), "32707");
}

} // namespace
} // namespace lad::test
