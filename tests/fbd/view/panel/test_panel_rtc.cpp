// The clock switch's parameter page in Key Pad mode: the page's cells are the fields the keys edit and OK
// stores (weekday, hour, minute in modes 0 and 1; year digits, month, day in mode 2; weekday, hour and two
// minutes in mode 3), browsing Up/Down, Select, Up/Down steps with their wraps (a month or year step leaves
// the day; OK holds it to its month and year), Left/Right along a line, OK into the block and Back dropping
// the edit.
#include "PanelTestSupport.h"

#include "fbd/blocks/Blocks.h"

#include <gtest/gtest.h>

#include <string>

using namespace fbd;
using namespace fbd::paneltest;

namespace {

std::string ClockCells(const CPanelEmulator& panel, int cell, int width) {
    std::string s;
    for (int i = 0; i < width; ++i) {
        const int g = panel.m_lcd.At(cell + i);
        s += g == panel::GlyphFromChar(':') ? ':' : panel::CharFromGlyph(g); // the time's colon has no character
    }
    return s;
}

// A clock switch B003 (R01) alone in the program: ON MO 08:30, OFF FR 17:05, ON date 24.02.28, OFF date
// 25.12.31.
struct RtcFixture {
    PanelFixture f;
    CRTC* r = nullptr;

    explicit RtcFixture(int mode) {
        r = static_cast<CRTC*>(AddBlock(f.prog, BlockType::Rtc, "B003"));
        r->m_nRtcNo = 1;
        r->m_nMode = mode;
        r->m_nOnWeekday = 1, r->m_nOnHour = 8, r->m_nOnMinute = 30;
        r->m_nOffWeekday = 5, r->m_nOffHour = 17, r->m_nOffMinute = 5;
        r->m_strOnYear = "24", r->m_nOnMonth = 2, r->m_nOnDay = 28;
        r->m_strOffYear = "25", r->m_nOffMonth = 12, r->m_nOffDay = 31;
        f.panel.EnterKeyPad();
        f.panel.OpenParameterList();
    }
    void Press(int key, int times = 1) {
        for (int i = 0; i < times; ++i)
            f.panel.PressKey(key);
    }
    void CursorAt(int cell) {
        f.panel.m_nPanelCursor = cell;
        f.panel.m_nPanelCursorGlyph = f.panel.m_lcd.At(cell);
    }
    // The field under the cell opened by Select from browsing.
    void OpenAt(int cell) {
        CursorAt(cell);
        Press(panel::kKeySelect);
        ASSERT_EQ(f.panel.m_nPanelEditMode, 2);
        ASSERT_EQ(f.panel.m_nPanelCursor, cell);
    }
};

} // namespace

// Each mode's page before and after an edit, as the LCD shows it: the stepped values stand in the cells the
// page draws them in, OK leaves the page showing the stored values.
TEST(PanelRtc, PagesBeforeAndAfterAnEdit) {
    {
        RtcFixture t(0);
        ExpectWindow(t.f.panel, {"B003         R01", "                ", "ON  MO 08:30    ", "OFF FR 17:05    "});
        t.Press(panel::kKeyDown); // from the name to the ON weekday
        t.Press(panel::kKeySelect);
        EXPECT_EQ(t.f.panel.m_nPanelCursor, 37);
        t.Press(panel::kKeyUp); // TU
        t.Press(panel::kKeyRight);
        t.Press(panel::kKeyDown, 9); // hour 08 -> 23
        t.Press(panel::kKeyRight);
        t.Press(panel::kKeyUp, 30); // minute 30 -> 00
        ExpectWindow(t.f.panel, {"B003         R01", "                ", "ON  TU 23:00    ", "OFF FR 17:05    "});
        t.Press(panel::kKeyOk);
        EXPECT_EQ(t.f.panel.m_nPanelEditMode, 0);
        ExpectWindow(t.f.panel, {"B003         R01", "                ", "ON  TU 23:00    ", "OFF FR 17:05    "});
        EXPECT_EQ(t.f.panel.m_nPanelCursor, 43);
    }
    {
        RtcFixture t(2);
        ExpectWindow(t.f.panel, {"B003         R01", "                ", "ON  24.02.28    ", "OFF 25.12.31    "});
        t.OpenAt(59); // the OFF day
        t.Press(panel::kKeyUp); // 31 -> 01
        t.Press(panel::kKeyLeft);
        t.Press(panel::kKeyUp); // month 12 -> 01
        t.Press(panel::kKeyLeft);
        t.Press(panel::kKeyUp); // year units 5 -> 6
        ExpectWindow(t.f.panel, {"B003         R01", "                ", "ON  24.02.28    ", "OFF 26.01.01    "});
        t.Press(panel::kKeyOk);
        ExpectWindow(t.f.panel, {"B003         R01", "                ", "ON  24.02.28    ", "OFF 26.01.01    "});
    }
    {
        RtcFixture t(3);
        t.r->m_nOffMinute = 45;
        t.f.panel.OpenParameterList();
        ExpectWindow(t.f.panel, {"B003         R01", "                ", "ON              ", " MO 08:30:45    "});
        t.Press(panel::kKeyDown); // from the name to the weekday
        t.Press(panel::kKeySelect);
        EXPECT_EQ(t.f.panel.m_nPanelCursor, 50);
        t.Press(panel::kKeyDown, 2); // SA
        t.Press(panel::kKeyRight, 3); // the OFF minute
        t.Press(panel::kKeyUp, 15);  // 00
        ExpectWindow(t.f.panel, {"B003         R01", "                ", "ON              ", " SA 08:30:00    "});
        t.Press(panel::kKeyOk);
        ExpectWindow(t.f.panel, {"B003         R01", "                ", "ON              ", " SA 08:30:00    "});
    }
}

// Up and Down on an open field, by mode and cell, the relay's edge cases among them.
TEST(PanelRtc, UpAndDownSteps) {
    struct Case {
        int mode;
        int cell;       // the open field's cursor
        int first;      // the cells checked
        const char* before;
        int key;
        int times;
        const char* after;
    };
    const Case cases[] = {
        // Modes 0 and 1: weekday around, hour 0-23, minute 0-59.
        {0, 37, 36, "MO 08:30", panel::kKeyUp, 5, "SA 08:30"},
        {0, 37, 36, "MO 08:30", panel::kKeyUp, 6, "SU 08:30"},   // SA -> SU
        {0, 37, 36, "MO 08:30", panel::kKeyDown, 2, "SA 08:30"}, // SU -> SA
        {0, 40, 36, "MO 08:30", panel::kKeyDown, 8, "MO 00:30"},
        {0, 40, 36, "MO 08:30", panel::kKeyDown, 9, "MO 23:30"}, // 00 -> 23
        {0, 40, 36, "MO 08:30", panel::kKeyUp, 16, "MO 00:30"},  // 23 -> 00
        {0, 43, 36, "MO 08:30", panel::kKeyUp, 29, "MO 08:59"},
        {0, 43, 36, "MO 08:30", panel::kKeyUp, 30, "MO 08:00"},  // 59 -> 00
        {1, 59, 52, "FR 17:05", panel::kKeyDown, 6, "FR 17:59"}, // 00 -> 59
        {1, 53, 52, "FR 17:05", panel::kKeyUp, 2, "SU 17:05"},
        // Mode 2: year digits 0-9, month 1-12, day 1 to the month's last day.
        {2, 36, 36, "24.02.28", panel::kKeyUp, 1, "34.02.28"},
        {2, 37, 36, "24.02.28", panel::kKeyDown, 5, "29.02.28"},  // 4 -> 0 -> 9
        {2, 43, 36, "24.02.28", panel::kKeyUp, 1, "24.02.29"},    // leap year: 29
        {2, 43, 36, "24.02.28", panel::kKeyUp, 2, "24.02.01"},    // then 01
        {2, 43, 36, "24.02.28", panel::kKeyDown, 28, "24.02.29"}, // 01 -> the last day
        {2, 40, 36, "24.02.28", panel::kKeyDown, 2, "24.12.28"},  // 01 -> 12
        {2, 40, 36, "24.02.28", panel::kKeyUp, 11, "24.01.28"},   // 12 -> 01
        {2, 59, 52, "25.12.31", panel::kKeyUp, 1, "25.12.01"},
        {2, 56, 52, "25.12.31", panel::kKeyDown, 1, "25.11.31"}, // a month step leaves the day (OK holds it)
        {2, 56, 52, "25.12.31", panel::kKeyUp, 2, "25.02.31"},
        // Mode 3: weekday, hour, ON minute, OFF minute on line 3.
        {3, 50, 49, "MO 08:30:05", panel::kKeyDown, 2, "SA 08:30:05"},
        {3, 53, 49, "MO 08:30:05", panel::kKeyUp, 16, "MO 00:30:05"},
        {3, 56, 49, "MO 08:30:05", panel::kKeyDown, 31, "MO 08:59:05"},
        {3, 59, 49, "MO 08:30:05", panel::kKeyDown, 6, "MO 08:30:59"},
    };
    for (const Case& k : cases) {
        RtcFixture t(k.mode);
        const std::string what = "mode " + std::to_string(k.mode) + " cell " + std::to_string(k.cell) + " key " +
                                 std::to_string(k.key) + " x" + std::to_string(k.times);
        ASSERT_EQ(ClockCells(t.f.panel, k.first, static_cast<int>(std::string(k.before).size())), k.before) << what;
        t.OpenAt(k.cell);
        t.Press(k.key, k.times);
        EXPECT_EQ(ClockCells(t.f.panel, k.first, static_cast<int>(std::string(k.after).size())), k.after) << what;
        EXPECT_EQ(t.f.panel.m_nPanelCursor, k.cell) << what;
        EXPECT_EQ(t.f.panel.m_nPanelCursorGlyph, t.f.panel.m_lcd.At(k.cell)) << what;
    }
}

// Year 23 has a February of 28 days: Up on day 28 gives 01; a year changed to one that is not a leap year
// leaves a day 29 on the page, and OK stores it held to 28 (and shows 28).
TEST(PanelRtc, FebruaryFollowsTheYearOfItsLine) {
    RtcFixture t(2);
    t.r->m_strOnYear = "23";
    t.f.panel.OpenParameterList();
    t.OpenAt(43);
    t.Press(panel::kKeyUp);
    EXPECT_EQ(ClockCells(t.f.panel, 36, 8), "23.02.01");

    RtcFixture u(2);
    u.r->m_nOnDay = 29;
    u.f.panel.OpenParameterList();
    u.OpenAt(37);
    u.Press(panel::kKeyUp); // 24 -> 25
    EXPECT_EQ(ClockCells(u.f.panel, 36, 8), "25.02.29");
    u.Press(panel::kKeyOk);
    EXPECT_EQ(u.r->m_strOnYear, "25");
    EXPECT_EQ(u.r->m_nOnDay, 28);
    EXPECT_EQ(ClockCells(u.f.panel, 36, 8), "25.02.28");
}

// A month step leaves the day as the page shows it; the day then steps by the month shown: Down one at a time
// (31 gives 30 in February, as the relay steps it), Up past the last day to 01, Down from 01 to the last day.
// OK stores the day held to its month.
TEST(PanelRtc, TheDayStepsByTheMonthShownAndOkHoldsIt) {
    RtcFixture t(2);
    t.r->m_nOnMonth = 1, t.r->m_nOnDay = 31;
    t.f.panel.OpenParameterList();
    ASSERT_EQ(ClockCells(t.f.panel, 36, 8), "24.01.31");
    t.OpenAt(40);
    const struct {
        int key;
        const char* shown;
    } steps[] = {
        {panel::kKeyUp, "24.02.31"},   {panel::kKeyRight, "24.02.31"}, {panel::kKeyDown, "24.02.30"},
        {panel::kKeyUp, "24.02.01"},   {panel::kKeyDown, "24.02.29"},  {panel::kKeyUp, "24.02.01"},
        {panel::kKeyLeft, "24.02.01"}, {panel::kKeyDown, "24.01.01"},  {panel::kKeyRight, "24.01.01"},
        {panel::kKeyDown, "24.01.31"}, {panel::kKeyLeft, "24.01.31"},  {panel::kKeyUp, "24.02.31"}};
    for (const auto& st : steps) {
        t.Press(st.key);
        EXPECT_EQ(ClockCells(t.f.panel, 36, 8), st.shown) << "key " << st.key;
    }
    t.Press(panel::kKeyOk);
    EXPECT_EQ(t.r->m_nOnMonth, 2);
    EXPECT_EQ(t.r->m_nOnDay, 29);
    EXPECT_EQ(ClockCells(t.f.panel, 36, 8), "24.02.29");
}

// Browsing Up and Down by the page's fields: the name, line 2 and line 3 (modes 0-2; the same field of the
// other line), mode 3's one line; a page opened from program editing leaves the name out.
TEST(PanelRtc, BrowsingUpAndDown) {
    struct Case {
        int mode;
        bool subPage;
        int from;
        int key;
        int to;
    };
    const Case cases[] = {
        {0, false, 0, panel::kKeyDown, 37},  {0, false, 37, panel::kKeyDown, 53}, {0, false, 40, panel::kKeyDown, 56},
        {0, false, 43, panel::kKeyDown, 59}, {0, false, 59, panel::kKeyDown, 0},  {0, false, 0, panel::kKeyUp, 53},
        {0, false, 56, panel::kKeyUp, 40},   {0, false, 40, panel::kKeyUp, 0},    {1, true, 59, panel::kKeyDown, 37},
        {1, true, 43, panel::kKeyUp, 53},    {2, false, 0, panel::kKeyDown, 36},  {2, false, 36, panel::kKeyDown, 52},
        {2, false, 37, panel::kKeyDown, 53}, {2, false, 40, panel::kKeyDown, 56}, {2, false, 43, panel::kKeyDown, 59},
        {2, false, 52, panel::kKeyDown, 0},  {2, false, 0, panel::kKeyUp, 52},    {2, false, 59, panel::kKeyUp, 43},
        {2, false, 36, panel::kKeyUp, 0},    {2, true, 36, panel::kKeyUp, 52},    {3, false, 0, panel::kKeyDown, 50},
        {3, false, 0, panel::kKeyUp, 50},    {3, false, 56, panel::kKeyDown, 0},  {3, false, 53, panel::kKeyUp, 0},
        {3, true, 56, panel::kKeyUp, 36},    {3, true, 59, panel::kKeyDown, 50},
        {3, true, 50, panel::kKeyUp, 36},    {3, true, 36, panel::kKeyDown, 50},
    };
    for (const Case& k : cases) {
        RtcFixture t(k.mode);
        t.f.panel.m_bPanelSubPage = k.subPage ? 1 : 0;
        t.CursorAt(k.from);
        t.Press(k.key);
        EXPECT_EQ(t.f.panel.m_nPanelCursor, k.to)
            << "mode " << k.mode << (k.subPage ? " sub-page" : "") << " from " << k.from << " key " << k.key;
        EXPECT_EQ(t.f.panel.m_nPanelCursorGlyph, t.f.panel.m_lcd.At(t.f.panel.m_nPanelCursor));
        EXPECT_EQ(t.f.panel.m_nPanelEditMode, 0);
        EXPECT_EQ(t.f.panel.m_pPanelBlock, t.r);
    }
}

// Left and Right go along the line's fields, browsing or in an open field, and stop at the line's ends; on
// the name they still step the parameter list.
TEST(PanelRtc, LeftAndRight) {
    struct Case {
        int mode;
        int from;
        int key;
        int to;
    };
    const Case cases[] = {
        {0, 37, panel::kKeyRight, 40}, {0, 40, panel::kKeyRight, 43}, {0, 43, panel::kKeyRight, 43},
        {0, 43, panel::kKeyLeft, 40},  {0, 37, panel::kKeyLeft, 37},  {1, 53, panel::kKeyRight, 56},
        {1, 59, panel::kKeyLeft, 56},  {2, 36, panel::kKeyRight, 37}, {2, 37, panel::kKeyRight, 40},
        {2, 40, panel::kKeyRight, 43}, {2, 43, panel::kKeyLeft, 40},  {2, 40, panel::kKeyLeft, 37},
        {2, 53, panel::kKeyLeft, 52},  {2, 52, panel::kKeyLeft, 52},  {3, 50, panel::kKeyRight, 53},
        {3, 53, panel::kKeyRight, 56}, {3, 56, panel::kKeyRight, 59}, {3, 59, panel::kKeyRight, 59},
        {3, 59, panel::kKeyLeft, 56},  {3, 50, panel::kKeyLeft, 50},
    };
    for (const Case& k : cases)
        for (bool open : {false, true}) {
            RtcFixture t(k.mode);
            if (open)
                t.OpenAt(k.from);
            else
                t.CursorAt(k.from);
            t.Press(k.key);
            EXPECT_EQ(t.f.panel.m_nPanelCursor, k.to)
                << "mode " << k.mode << (open ? " open" : " browsing") << " from " << k.from << " key " << k.key;
            EXPECT_EQ(t.f.panel.m_nPanelEditMode, open ? 2 : 0);
            EXPECT_EQ(t.f.panel.m_pPanelBlock, t.r);
        }
    // On the name Right takes the next block of the list.
    RtcFixture t(0);
    AddBlock(t.f.prog, BlockType::Timer, "B004");
    t.f.panel.OpenParameterList();
    t.Press(panel::kKeyRight);
    EXPECT_EQ(t.f.panel.m_pPanelBlock->m_strSymbol, "B004");
}

// OK stores the cursor's line into the block; the other line and the other modes' members stay.
TEST(PanelRtc, CommitsIntoTheBlock) {
    {
        // Mode 2: 2024-02-29 as the ON date (the two-digit year and month read as the page shows them).
        RtcFixture t(2);
        t.r->m_strOnYear = "23", t.r->m_nOnMonth = 1, t.r->m_nOnDay = 31;
        t.f.panel.OpenParameterList();
        t.OpenAt(37);
        t.Press(panel::kKeyUp); // 24
        t.Press(panel::kKeyRight);
        t.Press(panel::kKeyUp); // February: the page still shows day 31
        EXPECT_EQ(ClockCells(t.f.panel, 36, 8), "24.02.31");
        const int modified = t.f.host.modified;
        t.Press(panel::kKeyOk);
        EXPECT_EQ(t.f.panel.m_nPanelEditMode, 0);
        EXPECT_EQ(t.r->m_strOnYear, "24");
        EXPECT_EQ(t.r->m_nOnMonth, 2);
        EXPECT_EQ(t.r->m_nOnDay, 29) << "OK holds the day to February of 24";
        EXPECT_EQ(ClockCells(t.f.panel, 36, 8), "24.02.29");
        EXPECT_EQ(t.r->m_strOffYear, "25");
        EXPECT_EQ(t.r->m_nOffMonth, 12);
        EXPECT_EQ(t.r->m_nOffDay, 31);
        EXPECT_GT(t.f.host.modified, modified);
        EXPECT_EQ(t.f.panel.m_bKeypadEdited, 1);
    }
    {
        // Mode 2, the OFF line with a year of the 2000s: "05" stays two digits.
        RtcFixture t(2);
        t.OpenAt(52);
        t.Press(panel::kKeyDown, 2); // 2 -> 0
        t.Press(panel::kKeyRight);
        t.Press(panel::kKeyUp, 10); // 5 -> 5 around once
        t.Press(panel::kKeyRight);
        t.Press(panel::kKeyDown, 6); // June: OK holds day 31 to 30
        t.Press(panel::kKeyOk);
        EXPECT_EQ(t.r->m_strOffYear, "05");
        EXPECT_EQ(t.r->m_nOffMonth, 6);
        EXPECT_EQ(t.r->m_nOffDay, 30);
        EXPECT_EQ(t.r->m_strOnYear, "24");
    }
    {
        // Mode 0: a weekday range MO-FR becomes TU-SA, line by line.
        RtcFixture t(0);
        t.OpenAt(37);
        t.Press(panel::kKeyUp);
        t.Press(panel::kKeyOk);
        EXPECT_EQ(t.r->m_nOnWeekday, 2);
        EXPECT_EQ(t.r->m_nOffWeekday, 5);
        t.CursorAt(53);
        t.Press(panel::kKeySelect);
        t.Press(panel::kKeyUp);
        t.Press(panel::kKeyRight);
        t.Press(panel::kKeyUp, 7); // 17 -> 23 -> 00
        t.Press(panel::kKeyRight);
        t.Press(panel::kKeyDown, 6); // 05 -> 59
        t.Press(panel::kKeyOk);
        EXPECT_EQ(t.r->m_nOnWeekday, 2);
        EXPECT_EQ(t.r->m_nOnHour, 8);
        EXPECT_EQ(t.r->m_nOnMinute, 30);
        EXPECT_EQ(t.r->m_nOffWeekday, 6);
        EXPECT_EQ(t.r->m_nOffHour, 0);
        EXPECT_EQ(t.r->m_nOffMinute, 59);
        ExpectLine(t.f.panel, 3, "OFF SA 00:59    ");
    }
    {
        // Mode 3: the weekday, the hour and both minutes of line 3.
        RtcFixture t(3);
        t.Press(panel::kKeyDown); // from the name to the weekday
        t.Press(panel::kKeySelect);
        t.Press(panel::kKeyUp, 3); // TH
        t.Press(panel::kKeyRight);
        t.Press(panel::kKeyUp, 10); // 18
        t.Press(panel::kKeyRight);
        t.Press(panel::kKeyDown, 15); // 15
        t.Press(panel::kKeyRight);
        t.Press(panel::kKeyUp, 40); // 45
        t.Press(panel::kKeyOk);
        EXPECT_EQ(t.r->m_nOnWeekday, 4);
        EXPECT_EQ(t.r->m_nOnHour, 18);
        EXPECT_EQ(t.r->m_nOnMinute, 15);
        EXPECT_EQ(t.r->m_nOffMinute, 45);
        EXPECT_EQ(t.r->m_nOffHour, 17) << "mode 3 keeps no OFF hour of its own";
        EXPECT_EQ(t.r->m_nOffWeekday, 5);
    }
}

// Select in an open field changes nothing; Back drops the field: the block keeps its values and the page shows them again.
TEST(PanelRtc, BackDropsTheEdit) {
    RtcFixture t(1);
    t.OpenAt(40);
    t.Press(panel::kKeyUp, 3);
    EXPECT_EQ(ClockCells(t.f.panel, 36, 8), "MO 11:30");
    t.Press(panel::kKeySelect); // a clock switch's field has no source to cycle: nothing changes
    EXPECT_EQ(ClockCells(t.f.panel, 36, 8), "MO 11:30");
    EXPECT_EQ(t.f.panel.m_nPanelCursor, 40);
    EXPECT_EQ(t.f.panel.m_nPanelEditMode, 2);
    t.Press(panel::kKeyBack);
    EXPECT_EQ(t.f.panel.m_nPanelEditMode, 0);
    EXPECT_EQ(ClockCells(t.f.panel, 36, 8), "MO 08:30");
    EXPECT_EQ(t.r->m_nOnHour, 8);
    EXPECT_EQ(t.f.panel.m_nPanelCursorGlyph, t.f.panel.m_lcd.At(t.f.panel.m_nPanelCursor));
}

// Damaged values in the block (out of range) show as they are, step back into range and are stored in range.
TEST(PanelRtc, OutOfRangeValuesStepAndStoreInRange) {
    RtcFixture t(2);
    t.r->m_nOnMonth = 0, t.r->m_nOnDay = 45;
    t.f.panel.OpenParameterList();
    EXPECT_EQ(ClockCells(t.f.panel, 36, 8), "24.00.45");
    t.OpenAt(40);
    t.Press(panel::kKeyUp); // month 0 is taken as 1 and steps to 2; the day stays until OK holds it
    EXPECT_EQ(ClockCells(t.f.panel, 36, 8), "24.02.45");
    t.Press(panel::kKeyOk);
    EXPECT_EQ(t.r->m_nOnMonth, 2);
    EXPECT_EQ(t.r->m_nOnDay, 29);
}

// While the simulation runs, the page is read-only as the other parameter pages: Select opens nothing.
TEST(PanelRtc, ReadOnlyWhileLive) {
    RtcFixture t(0);
    t.f.modes.bSimulation = true;
    t.f.panel.m_bPanelLive = 1;
    t.f.panel.OpenParameterList();
    t.Press(panel::kKeySelect);
    EXPECT_EQ(t.f.panel.m_nPanelEditMode, 0);
    t.Press(panel::kKeyDown);
    EXPECT_EQ(t.f.panel.m_nPanelCursor, 0);
    EXPECT_EQ(t.r->m_nOnWeekday, 1);
}

// Mode 4 keeps no parameters: it is not in the parameter list, and its page opened from program editing has
// no fields (Select opens nothing, the keys do not move the cursor, OK stores nothing).
TEST(PanelRtc, ModeFourHasNoFields) {
    RtcFixture t(4);
    EXPECT_EQ(t.f.panel.m_pPanelBlock, nullptr);
    t.f.panel.OpenBlockParamPage(t.r);
    ASSERT_EQ(t.f.panel.m_pPanelBlock, t.r);
    t.Press(panel::kKeySelect);
    EXPECT_EQ(t.f.panel.m_nPanelEditMode, 0);
    for (int key : {panel::kKeyDown, panel::kKeyUp, panel::kKeyRight, panel::kKeyLeft}) {
        t.CursorAt(36);
        t.Press(key);
        EXPECT_EQ(t.f.panel.m_nPanelCursor, 36) << "key " << key;
    }
    EXPECT_EQ(t.r->m_strOnYear, "24");
    EXPECT_EQ(t.r->m_nOnMonth, 2);
}
