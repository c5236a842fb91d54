// Clock switches as the user sets them: R01 placed with the ladder's keys, its mode, days and times chosen on
// the block table's clock page, then simulated at set times of the PC's clock. The days and times below are
// worked out from a calendar: 2026-01-04 and 01-11 are Sundays, 01-05 a Monday, 01-07 a Wednesday, 01-09 a
// Friday, 01-10 a Saturday.
#include "tests/lad/view/sim/SimViewFixture.h"

#include "lad/dialogs/blocktable/BlockTableDlg.h"

#include "platform/testing/Input.h"
#include "platform/testing/Responder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace lad::test {
namespace {

using platform::test::DialogDriver;

// The clock page's controls.
constexpr int kMode = 1019, kDay1 = 1025, kDay2 = 1034, kOnHour = 1048, kOnMinute = 1049, kOffHour = 1050,
              kOffMinute = 1051, kSecond = 1052, kStartYear = 1056, kEndYear = 1045;
// Items of the weekday combos: Sunday first.
constexpr int kSun = 0, kMon = 1, kWed = 3, kFri = 5;

struct Moment {
    int year, month, day, hour, minute, second;
    int on; // R01's state in the scan at that moment
};

class LadClockSwitchTest : public LadSimViewTest {
protected:
    // Line 0 drawn with the keys (three lines, then R on the coil column opens the clock page of R01); later
    // calls open the page again by a double click on the coil.
    void SetClockSwitch(const std::function<void(DialogDriver&)>& fill) {
        bool shown = false;
        env.Respond().Expect(CBlockTableDlg::IDD, [&](DialogDriver& d) {
            shown = true;
            EXPECT_TRUE(d.IsVisible(kMode)) << "the clock switch page";
            fill(d);
            d.Ok();
        });
        if (!m_bDrawn) {
            view->SetFocus();
            for (int i = 0; i < 3; ++i)
                platform::test::PressKey('A');
            platform::test::PressKey('R');
            m_bDrawn = true;
        } else {
            platform::test::DoubleClick(view->GetSafeHwnd(), CellClient(6, 0));
        }
        env.Pump();
        ASSERT_TRUE(shown);
        ASSERT_TRUE(env.Respond().VerifyAllAnswered());
        const CLadProgram& p = view->m_program;
        const char coil[4] = {7, 'R', '0', '1'};
        ASSERT_EQ(std::string(p.m_cells + p.CellOffset(0, p.CellsPerLine() - 1), 4), std::string(coil, 4));
    }
    // The simulation at each moment: the clock set, one scan.
    void Expect(const char* name, const std::vector<Moment>& moments) {
        Command(ID_SIM_SIMULATION);
        for (const Moment& m : moments) {
            env.Time().SetNow(m.year, m.month, m.day, m.hour, m.minute, m.second);
            Advance(400);
            EXPECT_EQ(S().m_simR[0], m.on) << name << " at " << m.year << "-" << m.month << "-" << m.day << " "
                                           << m.hour << ":" << m.minute << ":" << m.second;
        }
        Command(ID_SIM_STOP);
    }

private:
    bool m_bDrawn = false;
};

TEST_F(LadClockSwitchTest, SwitchesRunAsTheClockPageSetThem) {
    // Mode 4: Monday 10:20:30, on during that second only.
    SetClockSwitch([](DialogDriver& d) {
        d.SelectComboIndex(kMode, 4);
        d.SelectComboIndex(kDay1, kMon);
        d.Type(kOnHour, "10");
        d.Type(kOnMinute, "20");
        d.Type(kSecond, "30");
    });
    Expect("Monday 10:20:30", {{2026, 1, 5, 10, 20, 0, 0},
                               {2026, 1, 5, 10, 20, 30, 1},
                               {2026, 1, 5, 10, 20, 31, 0},
                               {2026, 1, 6, 10, 20, 30, 0}});
    // Mode 4 on a Sunday.
    SetClockSwitch([](DialogDriver& d) {
        d.SelectComboIndex(kDay1, kSun);
        d.Type(kOnHour, "08");
        d.Type(kOnMinute, "00");
        d.Type(kSecond, "05");
    });
    Expect("Sunday 08:00:05", {{2026, 1, 11, 8, 0, 5, 1}, {2026, 1, 4, 8, 0, 5, 1}, {2026, 1, 5, 8, 0, 5, 0}});
    // Mode 1, Monday to Sunday 08:00-17:00: every day of the week, Sunday too.
    SetClockSwitch([](DialogDriver& d) {
        d.SelectComboIndex(kMode, 1);
        d.SelectComboIndex(kDay1, kMon);
        d.SelectComboIndex(kDay2, kSun);
        d.Type(kOnHour, "08");
        d.Type(kOnMinute, "00");
        d.Type(kOffHour, "17");
        d.Type(kOffMinute, "00");
    });
    Expect("Monday-Sunday 08:00-17:00", {{2026, 1, 11, 12, 0, 0, 1},
                                          {2026, 1, 10, 12, 0, 0, 1},
                                          {2026, 1, 5, 8, 0, 0, 1},
                                          {2026, 1, 11, 17, 0, 0, 0},
                                          {2026, 1, 11, 7, 59, 0, 0}});
    // Mode 1, Monday to Friday 08:00-17:30.
    SetClockSwitch([](DialogDriver& d) {
        d.SelectComboIndex(kDay2, kFri);
        d.Type(kOffMinute, "30");
    });
    Expect("Monday-Friday 08:00-17:30", {{2026, 1, 5, 7, 59, 0, 0},
                                          {2026, 1, 5, 8, 0, 0, 1},
                                          {2026, 1, 9, 17, 29, 0, 1},
                                          {2026, 1, 9, 17, 30, 0, 0},
                                          {2026, 1, 10, 9, 0, 0, 0},
                                          {2026, 1, 11, 9, 0, 0, 0}});
    // Mode 1, Sunday to Wednesday over midnight 22:00-06:00: Sunday night to Thursday morning.
    SetClockSwitch([](DialogDriver& d) {
        d.SelectComboIndex(kDay1, kSun);
        d.SelectComboIndex(kDay2, kWed);
        d.Type(kOnHour, "22");
        d.Type(kOffHour, "06");
        d.Type(kOffMinute, "00");
    });
    Expect("Sunday-Wednesday 22:00-06:00", {{2026, 1, 11, 23, 0, 0, 1},
                                             {2026, 1, 7, 23, 0, 0, 1},
                                             {2026, 1, 8, 5, 59, 0, 1},
                                             {2026, 1, 8, 22, 30, 0, 0},
                                             {2026, 1, 9, 5, 0, 0, 0},
                                             {2026, 1, 11, 12, 0, 0, 0}});
    // Mode 2, Monday 08:00 to Sunday 18:00 as one span of the week.
    SetClockSwitch([](DialogDriver& d) {
        d.SelectComboIndex(kMode, 2);
        d.SelectComboIndex(kDay1, kMon);
        d.SelectComboIndex(kDay2, kSun);
        d.Type(kOnHour, "08");
        d.Type(kOnMinute, "00");
        d.Type(kOffHour, "18");
        d.Type(kOffMinute, "00");
    });
    Expect("Monday 08:00 to Sunday 18:00", {{2026, 1, 5, 7, 59, 0, 0},
                                             {2026, 1, 5, 8, 0, 0, 1},
                                             {2026, 1, 10, 3, 0, 0, 1},
                                             {2026, 1, 11, 12, 0, 0, 1},
                                             {2026, 1, 11, 18, 0, 0, 0}});
    // Mode 2, Friday 18:00 over the week's end to Monday 06:00.
    SetClockSwitch([](DialogDriver& d) {
        d.SelectComboIndex(kDay1, kFri);
        d.SelectComboIndex(kDay2, kMon);
        d.Type(kOnHour, "18");
        d.Type(kOffHour, "06");
    });
    Expect("Friday 18:00 to Monday 06:00", {{2026, 1, 9, 17, 59, 0, 0},
                                             {2026, 1, 9, 18, 0, 0, 1},
                                             {2026, 1, 11, 12, 0, 0, 1},
                                             {2026, 1, 5, 5, 59, 0, 1},
                                             {2026, 1, 5, 6, 0, 0, 0},
                                             {2026, 1, 7, 12, 0, 0, 0}});
    // Mode 3, every year from 12-01 to 01-15 (years 00), and from 2026-12-01 to 2027-01-15.
    SetClockSwitch([](DialogDriver& d) {
        d.SelectComboIndex(kMode, 3);
        d.Type(kStartYear, "00");
        d.Type(kEndYear, "00");
        d.Type(kOnHour, "12");
        d.Type(kOnMinute, "01");
        d.Type(kOffHour, "01");
        d.Type(kOffMinute, "15");
    });
    Expect("every year 12-01 to 01-15", {{2026, 11, 30, 12, 0, 0, 0},
                                          {2026, 12, 1, 0, 0, 0, 1},
                                          {2027, 1, 14, 23, 59, 0, 1},
                                          {2027, 1, 15, 0, 0, 0, 0}});
    SetClockSwitch([](DialogDriver& d) {
        d.Type(kStartYear, "26");
        d.Type(kEndYear, "27");
    });
    Expect("2026-12-01 to 2027-01-15", {{2027, 1, 10, 0, 0, 0, 1}, {2026, 6, 1, 0, 0, 0, 0}, {2028, 1, 10, 0, 0, 0, 0}});
}

// Simulating with no relay linked, the clock switch's parameter page on the run screen (main menu line 2, R01
// chosen) shows the PC's clock as its live line: on Tuesday 2026-01-06 10:30 "TU" and 10:30, the day by which
// the run switches R01 on (Monday to Friday 08:00-17:00).
TEST_F(LadClockSwitchTest, TheParameterPageShowsTheWeekdayOfTheClockItShows) {
    SetClockSwitch([](DialogDriver& d) {
        d.SelectComboIndex(kMode, 1);
        d.SelectComboIndex(kDay1, kMon);
        d.SelectComboIndex(kDay2, kFri);
        d.Type(kOnHour, "08");
        d.Type(kOnMinute, "00");
        d.Type(kOffHour, "17");
        d.Type(kOffMinute, "00");
    });
    env.Time().SetNow(2026, 1, 6, 10, 30, 0);
    Command(ID_VIEW_RUN_SCREEN);
    Command(ID_SIM_SIMULATION);
    ASSERT_EQ(view->m_simulator.m_bSimulation, 1);
    Advance(400);
    env.Pump();
    ASSERT_EQ(S().m_simR[0], 1) << "on on a Tuesday";
    CLadPanel& panel = view->m_panel;
    auto numpad = [&](int digit) {
        view->SendMessage(WM_KEYUP, VK_NUMPAD0 + digit, 0);
        env.Pump();
    };
    auto cells = [&](int from, int count) {
        std::string s;
        for (int k = from; k < from + count; ++k)
            s += panel::GlyphToChar(k == panel.m_nLcdCursor ? panel.m_nLcdCursorGlyph : panel.m_lcdCells[k]);
        return s;
    };
    numpad(1); // Back: the main menu
    ASSERT_EQ(panel.m_nPanelLevel, 2);
    numpad(2);
    numpad(2);
    numpad(3); // OK on line 2: the parameter pages
    ASSERT_EQ(panel.m_nPanelMenu, 3);
    numpad(9); // Select on the kind letter: the block choice
    for (int i = 0; i < 24 && cells(13, 3) != "R01"; ++i)
        numpad(8);
    ASSERT_EQ(cells(13, 3), "R01");
    numpad(3);
    Advance(400);
    env.Pump();
    EXPECT_EQ(cells(20, 2), "TU");
    EXPECT_EQ(cells(23, 2), "10");
    EXPECT_EQ(cells(26, 2), "30");
    Command(ID_SIM_STOP);
}

} // namespace
} // namespace lad::test
