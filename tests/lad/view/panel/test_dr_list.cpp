// The data register list of the panel's menu: its lines from table bytes written by hand, the live values,
// browsing and keying a value or an operand, and the bytes OK stores (checked by hand from the table layout:
// register n's value is bytes 1-3 of entry n, entry n at table byte 1 + 10 (n - 1)).
#include "PanelTestHost.h"

#include "lad/sim/LadRunState.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace lad::test {
namespace {

using panel::GlyphFromChar;
using panel::kKeyBack;
using panel::kKeyDown;
using panel::kKeyOk;
using panel::kKeyRight;
using panel::kKeySelect;
using panel::kKeyUp;

BYTE* Dr(CLadProgram& p, int n) {
    return p.m_tblDR + 1 + 10 * (n - 1);
}

struct DrFixture : PanelFixture {
    DrFixture() { host.run.pRecords = records.get(); }
    std::string Line(int line) const {
        return panel::WindowText(panel.m_lcdCells, kLcdBufferCells, 16 * line)[0];
    }
    void Open() {
        Press(kKeyBack);
        for (int i = 0; i < 4; ++i)
            Press(kKeyDown);
        Press(kKeyOk);
    }
    void PutText(int cell, const char* text) {
        for (int i = 0; text[i]; ++i)
            panel.m_lcdCells[cell + i] = GlyphFromChar(text[i]);
    }
    std::unique_ptr<CLadRunState> records = std::make_unique<CLadRunState>();
};

TEST(LadDrList, LinesFromTheTable) {
    DrFixture f;
    BYTE* d1 = Dr(f.program, 1);
    d1[1] = 0x00, d1[2] = 0x01, d1[3] = 0x23; // 123
    BYTE* d2 = Dr(f.program, 2);
    d2[1] = 0x10, d2[2] = 0x01, d2[3] = 0x23; // -123
    BYTE* d3 = Dr(f.program, 3);
    d3[1] = 0x40, d3[2] = 0x1F, d3[3] = 0; // T1F
    BYTE* d4 = Dr(f.program, 4);
    d4[1] = 0x80, d4[2] = 0x12, d4[3] = 0; // DR12
    f.Open();
    EXPECT_EQ(f.panel.m_nPanelMenu, 5);
    EXPECT_EQ(f.panel.m_nLcdCursor, 3);
    EXPECT_EQ(f.Line(0), "DR01{308} 00123     ");
    EXPECT_EQ(f.Line(1), "DR02{308}-00123     ");
    EXPECT_EQ(f.Line(2), "DR03{308}  T1F      ");
    EXPECT_EQ(f.Line(3), "DR04{308} DR12      ");
    EXPECT_EQ(f.Line(239), "DRF0{308} 00000     ");
    EXPECT_EQ(f.panel.WindowText()[0], "DR01{308} 00123     ");

    // While the program runs the four lines shown carry the live values: 7 shows as a blank and 00007.
    f.host.run.bSimulation = 1;
    f.records->m_runDR[0].nValue = 7;
    f.records->m_runDR[1].nValue = -42;
    f.panel.ShowDrListValues();
    EXPECT_EQ(f.Line(0), "DR01{308} 00007     ");
    EXPECT_EQ(f.Line(1), "DR02{308}-00042     ");
}

TEST(LadDrList, BrowsingScrollsTheWindow) {
    DrFixture f;
    f.Open();
    for (int i = 0; i < 5; ++i)
        f.Press(kKeyDown);
    EXPECT_EQ(f.panel.m_nLcdCursor, 16 * 5 + 3);
    EXPECT_EQ(f.panel.m_nDrTopRow, 2);
    EXPECT_EQ(f.panel.WindowText()[3], "DR06{308} 00000     ");
    f.Press(kKeyUp);
    f.Press(kKeyUp);
    f.Press(kKeyUp);
    f.Press(kKeyUp);
    EXPECT_EQ(f.panel.m_nDrTopRow, 1);
    // The last line stops the cursor.
    f.panel.m_nLcdCursor = 16 * 239 + 3;
    f.panel.TakeCursorGlyphForTest();
    f.Press(kKeyDown);
    EXPECT_EQ(f.panel.m_nLcdCursor, 16 * 239 + 3);
    f.Press(kKeyBack);
    EXPECT_EQ(f.panel.m_nPanelMenu, 0);
    EXPECT_EQ(f.panel.m_nLcdCursor, 64);
}

// Key-hold Down on the list: four lines on; the window moves four lines down, or starts at the cursor's line
// when that is less than four below the old top; at the end the cursor stops on register 240's number (cell
// 3827) and the window's top on line 236. Without key-hold Down stops on line 239.
TEST(LadDrList, KeyHoldDownMovesTheWindowAndStopsOnTheLastRegister) {
    DrFixture f;
    f.Open();
    f.Press(kKeyDown);
    f.Press(kKeyDown); // line 2, top 0
    f.panel.OnPanelRightButton();
    ASSERT_EQ(f.panel.m_bKeyHold, 1);
    f.Press(kKeyDown);
    EXPECT_EQ(f.panel.m_nLcdCursor, 16 * 6 + 3);
    EXPECT_EQ(f.panel.m_nDrTopRow, 4) << "six lines below the old top: the top moves four";
    f.Press(kKeyDown);
    EXPECT_EQ(f.panel.m_nLcdCursor, 16 * 10 + 3);
    EXPECT_EQ(f.panel.m_nDrTopRow, 8);
    for (int i = 0; i < 60; ++i)
        f.Press(kKeyDown);
    EXPECT_EQ(f.panel.m_nLcdCursor, 3827);
    EXPECT_EQ(f.panel.m_nDrTopRow, 236);
    f.panel.OnPanelRightButton();
    ASSERT_EQ(f.panel.m_bKeyHold, 0);
    f.Press(kKeyDown);
    EXPECT_EQ(f.panel.m_nLcdCursor, 3827);
}

TEST(LadDrList, ValueKeyedAndStored) {
    DrFixture f;
    f.Open();
    f.Press(kKeyRight); // onto the value's first digit
    EXPECT_EQ(f.panel.m_nLcdCursor, 6);
    f.Press(kKeySelect);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 1);
    f.Press(kKeyUp);    // 10000
    f.Press(kKeyRight); // 1000
    f.Press(kKeyDown);  // 19000
    f.Press(kKeyRight);
    f.Press(kKeyRight);
    f.Press(kKeyUp); // 19010
    EXPECT_EQ(f.Line(0), "DR01{308} 19010     ");
    EXPECT_EQ(Dr(f.program, 1)[1], 0x00) << "the table changes on OK only";
    f.Press(kKeyOk);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 0);
    EXPECT_EQ(Dr(f.program, 1)[1], 0x01);
    EXPECT_EQ(Dr(f.program, 1)[2], 0x90);
    EXPECT_EQ(Dr(f.program, 1)[3], 0x10);
    EXPECT_GE(f.host.modified, 1);
    EXPECT_EQ(f.host.undoSteps, 1) << "the stored value is one undo step";

    // The unsigned range: 65535, Up on the first digit gives 05535; Down on 0 gives the largest in range.
    f.PutText(6, "65535");
    f.panel.m_nLcdCursor = 6;
    f.panel.TakeCursorGlyphForTest();
    f.Press(kKeySelect);
    f.Press(kKeyUp);
    EXPECT_EQ(f.Line(0).substr(10, 5), "05535");
    f.Press(kKeyDown);
    EXPECT_EQ(f.Line(0).substr(10, 5), "65535");
    // Back drops the edit.
    f.Press(kKeyBack);
    EXPECT_EQ(f.Line(0), "DR01{308} 19010     ");

    // Select cycles the value's source to an operand; Up steps its number.
    f.Press(kKeySelect);
    f.Press(kKeySelect);
    EXPECT_EQ(f.Line(0), "DR01{308}  V01      ");
    f.Press(kKeyUp);
    f.Press(kKeyOk);
    EXPECT_EQ(Dr(f.program, 1)[1], 0x20);
    EXPECT_EQ(Dr(f.program, 1)[2], 0x02);
    EXPECT_EQ(Dr(f.program, 1)[3], 0x00);
}

// A digit of a register's value stepped on its line, worked by hand from the range (0-65535; signed -32768 to
// 32767): Up past the range gives the digit 0, Down below 0 the largest digit that keeps the value in range;
// the sign cell of a signed register turns a value to minus zero and back.
TEST(LadDrList, DigitStepsStayWithinTheRange) {
    struct Case {
        int signedValues;
        const char* line; // the sign cell and the five digits (columns 5-10)
        int column, key;
        const char* want;
    } cases[] = {
        {0, " 65535", 10, kKeyUp, " 65530"},   {0, " 65535", 6, kKeyUp, " 05535"},
        {0, " 65529", 9, kKeyDown, " 65519"},  {0, " 65505", 9, kKeyDown, " 65535"},
        {0, " 02767", 6, kKeyDown, " 62767"},  {0, " 09999", 6, kKeyDown, " 59999"},
        {1, " 32767", 10, kKeyUp, " 32760"},   {1, " 02767", 6, kKeyDown, " 32767"},
        {1, "-32768", 10, kKeyDown, "-32767"}, {1, " 01234", 5, kKeyUp, "-00000"},
        {1, "-01234", 5, kKeyDown, " 01234"},  {1, "-02768", 6, kKeyDown, "-32768"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " column " + std::to_string(c.column));
        DrFixture f;
        f.program.m_swmSettings[5] = c.signedValues;
        f.Open();
        f.PutText(5, c.line);
        f.panel.m_nLcdCursor = c.column;
        f.panel.TakeCursorGlyphForTest();
        f.Press(kKeySelect);
        ASSERT_EQ(f.panel.m_nPanelEditMode, 1);
        f.Press(c.key);
        EXPECT_EQ(f.Line(0).substr(9, 6), c.want);
    }
}

TEST(LadDrList, CommitDrLineForms) {
    // A line's cells as the keys leave them (number in columns 2-3, sign 5, value from 6) and what it stores.
    struct Case {
        const char* number;
        const char* value; // columns 5-10
        bool bStored;
        BYTE b1, b2, b3;
    } cases[] = {
        {"01", "  T1F ", true, 0x40, 0x1F, 0x00},
        {"01", "  V12 ", true, 0x20, 0x12, 0x00},
        {"01", " AQ03 ", true, 0x70, 0x03, 0x00},
        {"01", " 12345", true, 0x01, 0x23, 0x45},
        {"01", " XY03 ", false, 0x99, 0x99, 0x99}, // no such kind: unchanged
        {"00", " 12345", false, 0x99, 0x99, 0x99}, // no register 0
        {"F1", " 12345", false, 0x99, 0x99, 0x99}, // no register past 240
    };
    for (const Case& c : cases) {
        DrFixture f;
        f.Open();
        BYTE* d = Dr(f.program, 1);
        d[1] = d[2] = d[3] = 0x99;
        f.PutText(2, c.number);
        f.PutText(5, c.value);
        f.panel.m_nLcdCursor = 6;
        f.panel.TakeCursorGlyphForTest();
        EXPECT_EQ(f.panel.CommitDrLine(2), c.bStored) << c.number << c.value;
        EXPECT_EQ(d[1], c.b1) << c.value;
        EXPECT_EQ(d[2], c.b2) << c.value;
        EXPECT_EQ(d[3], c.b3) << c.value;
        EXPECT_EQ(f.panel.m_nPanelEditMode, 0);
    }
    // A signed register keeps its sign in the first value byte.
    DrFixture f;
    f.Open();
    f.program.m_swmSettings[5] = 1;
    f.PutText(2, "02");
    f.PutText(5, "-01234");
    f.panel.m_nLcdCursor = 6;
    f.panel.TakeCursorGlyphForTest();
    EXPECT_TRUE(f.panel.CommitDrLine(2));
    EXPECT_EQ(Dr(f.program, 2)[1], 0x10);
    EXPECT_EQ(Dr(f.program, 2)[2], 0x12);
    EXPECT_EQ(Dr(f.program, 2)[3], 0x34);
}

// Back out of a line's edit shows the register again with the cursor where it was; on a blank cell past column 9
// (the operand the register holds is shorter than the number being keyed) it moves one left, onto the operand's
// number, from where Left goes on along the line.
TEST(LadDrList, BackOutOfAnEditLeavesNoCursorOnABlank) {
    DrFixture f;
    BYTE* d = Dr(f.program, 1);
    d[1] = 0xD0, d[2] = 0x01, d[3] = 0x00; // AR01
    f.Open();
    ASSERT_EQ(f.Line(0), "DR01{308} AR01      ");
    f.Press(kKeyRight); // the operand's number
    ASSERT_EQ(f.panel.m_nLcdCursor, 8);
    f.Press(kKeySelect);
    ASSERT_EQ(f.panel.m_nPanelEditMode, 1);
    f.Press(kKeySelect); // AR -> a number
    ASSERT_EQ(f.Line(0), "DR01{308} 00000     ");
    for (int i = 0; i < 4; ++i)
        f.Press(kKeyRight);
    ASSERT_EQ(f.panel.m_nLcdCursor, 10);
    f.Press(kKeyBack);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 0);
    EXPECT_EQ(f.Line(0), "DR01{308} AR01      ");
    EXPECT_EQ(f.panel.m_nLcdCursor, 9);
    EXPECT_EQ(f.panel.m_nLcdCursorGlyph, GlyphFromChar('1'));
    f.Press(panel::kKeyLeft);
    EXPECT_EQ(f.panel.m_nLcdCursor, 8);
    // On a digit the cursor stays.
    f.Press(kKeySelect);
    f.Press(kKeyBack);
    EXPECT_EQ(f.panel.m_nLcdCursor, 8);
}

// The register number in a line's edit: Up steps the digit under the cursor (the low digit: 01-0F within a high
// digit of 0, F after 0 and 01 after 0F); Down has no step on a line that shows a value, and steps the digit on a
// line that shows an operand (01 Down gives 0F).
TEST(LadDrList, RegisterNumberStepsWithinTheTable) {
    DrFixture f;
    BYTE* d = Dr(f.program, 2);
    d[1] = 0x20, d[2] = 0x05, d[3] = 0x00; // V05
    f.Open();
    f.Press(kKeySelect); // on the number's low digit
    ASSERT_EQ(f.panel.m_nPanelEditMode, 1);
    f.Press(kKeyDown);
    EXPECT_EQ(f.Line(0), "DR01{308} 00000     ") << "Down: no step on a value's line";
    f.Press(kKeyUp);
    EXPECT_EQ(f.Line(0).substr(0, 4), "DR02");
    for (int i = 0; i < 239; ++i)
        f.Press(kKeyUp);
    EXPECT_EQ(f.Line(0).substr(0, 4), "DR01") << "the low digit goes round 01-0F";
    f.Press(kKeyBack);
    // A line that shows an operand.
    f.Press(kKeyDown);
    ASSERT_EQ(f.panel.m_nLcdCursor, 19);
    ASSERT_EQ(f.Line(1), "DR02{308}  V05      ");
    f.Press(kKeySelect);
    ASSERT_EQ(f.panel.m_nPanelEditMode, 1);
    f.Press(kKeyDown);
    EXPECT_EQ(f.Line(1).substr(0, 4), "DR01");
    f.Press(kKeyDown);
    EXPECT_EQ(f.Line(1).substr(0, 4), "DR0F");
}

// While the program runs, every paint of the list writes the registers' live values into the lines shown; the
// line whose value is being keyed keeps the typed digits, so OK stores what the user keyed (were it refreshed
// too, the paint would put the run's value back over the edit and OK would store that instead).
TEST(LadDrList, ValueKeyedWhileRunningSurvivesThePaint) {
    ScannedFixture<> f;
    f.Simulate();
    f.Press(kKeyBack);
    for (int i = 0; i < 4; ++i)
        f.Press(kKeyDown);
    f.Press(kKeyOk);
    ASSERT_EQ(f.panel.m_nPanelMenu, 5);
    f.records->m_runDR[0].nValue = 7;
    f.records->m_runDR[1].nValue = 8;
    f.Paint();
    auto line = [&](int n) { return panel::WindowText(f.panel.m_lcdCells, kLcdBufferCells, 16 * n)[0]; };
    ASSERT_EQ(line(0), "DR01{308} 00007     ");
    f.Press(kKeyRight); // the value's first digit
    f.Press(kKeySelect);
    ASSERT_EQ(f.panel.m_nPanelEditMode, 1);
    f.Press(kKeyUp); // 10007
    f.Paint();
    EXPECT_EQ(line(0).substr(0, 15), "DR01{308} 10007") << "the edited line keeps the typed digit";
    EXPECT_EQ(line(1), "DR02{308} 00008     ") << "the other lines follow the run";
    f.Press(kKeyOk);
    EXPECT_EQ(Dr(f.program, 1)[1], 0x01);
    EXPECT_EQ(Dr(f.program, 1)[2], 0x00);
    EXPECT_EQ(Dr(f.program, 1)[3], 0x07);
}

TEST(LadDrList, BasicModelHasNoList) {
    DrFixture f;
    f.program.m_bBasicModel = 1;
    f.Open();
    EXPECT_EQ(f.panel.m_nPanelMenu, 0);
}

} // namespace
} // namespace lad::test
