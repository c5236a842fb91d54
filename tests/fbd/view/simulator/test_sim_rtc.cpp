// Clock switches across simulated time: the platform clock is virtual and set to each moment in turn.
#include "SimTestSupport.h"

#include "fbd/blocks/Rtc.h"

#include "platform/testing/VirtualTime.h"

using namespace fbd;
using fbd::test::SimProgram;

namespace {

// One clock setting and the output expected from the single scan run at it.
struct Moment {
    int year, month, day, hour, minute, second;
    int expected;
};

// Weekdays count from 0 for Sunday, as the Sunday moments show; the year strings are two digits
// when given.
struct RtcCase {
    const char* name;
    int mode;
    // dayFrom may exceed dayTo, as in the span over the week's end from Friday, 5, to Monday, 1,
    // which includes both ends.
    int dayFrom, dayTo, onH, onM, offH, offM;
    const char* yearFrom;
    const char* yearTo;
    int monthFrom, dayOfMonthFrom, monthTo, dayOfMonthTo;
    std::vector<Moment> moments;
};

// 2026-01-05 is a Monday; 2026-01-03 a Saturday, 2026-01-04 a Sunday.
TEST(SimRtc, ModesAcrossSimulatedTime) {
    // Worked cases: daily weekdays is on at 8:00:00 but off at 7:59:59 and at 17:00, so the off
    // time is excluded. Nights, 22:00 to 6:00, keeps Saturday 5:00 on as the tail of Friday's
    // night. Equal on and off times give off. The mode 1 weekend span runs unbroken from Friday
    // 18:00 to Monday 6:00. The mode 2 date ranges include their first day and exclude their last,
    // and the 00 March range is on in 2027 too. The weekly pulse holds only for the second
    // 12:00:30 and comes back a week later.
    const RtcCase cases[] = {
        {"daily weekdays",
         0,
         1,
         5,
         8,
         0,
         17,
         0,
         "",
         "",
         1,
         1,
         1,
         1,
         {{2026, 1, 5, 8, 0, 0, 1},
          {2026, 1, 5, 7, 59, 59, 0},
          {2026, 1, 5, 17, 0, 0, 0},
          {2026, 1, 4, 9, 0, 0, 0},
          // The range's last day (Friday) is in it, the day after it (Saturday) is not.
          {2026, 1, 9, 16, 59, 0, 1},
          {2026, 1, 10, 9, 0, 0, 0}}},
        {"days over the week's end",
         0,
         5,
         1,
         8,
         0,
         17,
         0,
         "",
         "",
         1,
         1,
         1,
         1,
         {{2026, 1, 3, 9, 0, 0, 1},
          {2026, 1, 4, 9, 0, 0, 1},
          {2026, 1, 7, 9, 0, 0, 0},
          // Friday (the first day) and Monday (the last day) are in the range; Tuesday is not.
          {2026, 1, 9, 8, 0, 0, 1},
          {2026, 1, 5, 16, 59, 0, 1},
          {2026, 1, 6, 9, 0, 0, 0}}},
        {"nights",
         0,
         1,
         5,
         22,
         0,
         6,
         0,
         "",
         "",
         1,
         1,
         1,
         1,
         {{2026, 1, 5, 23, 0, 0, 1},
          {2026, 1, 6, 5, 0, 0, 1},
          {2026, 1, 10, 5, 0, 0, 1},
          {2026, 1, 5, 5, 0, 0, 0},
          {2026, 1, 10, 23, 0, 0, 0},
          // The last day's night (Friday from 22:00) runs into Saturday; Sunday morning is off.
          {2026, 1, 9, 22, 0, 0, 1},
          {2026, 1, 11, 5, 0, 0, 0}}},
        {"equal times", 0, 0, 6, 8, 0, 8, 0, "", "", 1, 1, 1, 1, {{2026, 1, 5, 8, 0, 0, 0}}},
        {"weekend span",
         1,
         5,
         1,
         18,
         0,
         6,
         0,
         "",
         "",
         1,
         1,
         1,
         1,
         {{2026, 1, 3, 12, 0, 0, 1},
          {2026, 1, 4, 23, 0, 0, 1},
          {2026, 1, 5, 5, 59, 0, 1},
          {2026, 1, 5, 6, 0, 0, 0},
          {2026, 1, 9, 17, 59, 0, 0},
          {2026, 1, 9, 18, 0, 0, 1}}},
        {"yearly March",
         2,
         0,
         0,
         0,
         0,
         0,
         0,
         "00",
         "00",
         3,
         1,
         3,
         31,
         {{2026, 3, 1, 0, 0, 0, 1},
          {2027, 3, 30, 12, 0, 0, 1},
          {2026, 3, 31, 0, 0, 0, 0},
          {2026, 2, 28, 0, 0, 0, 0}}},
        {"dated range",
         2,
         0,
         0,
         0,
         0,
         0,
         0,
         "24",
         "25",
         12,
         1,
         1,
         31,
         {{2024, 12, 1, 0, 0, 0, 1},
          {2025, 1, 30, 0, 0, 0, 1},
          {2025, 1, 31, 0, 0, 0, 0},
          {2024, 11, 30, 0, 0, 0, 0}}},
        {"yearly over new year",
         2,
         0,
         0,
         0,
         0,
         0,
         0,
         "",
         "",
         12,
         1,
         1,
         31,
         {{2026, 12, 5, 0, 0, 0, 1},
          {2027, 1, 15, 0, 0, 0, 1},
          {2027, 1, 31, 0, 0, 0, 0},
          {2026, 6, 1, 0, 0, 0, 0}}},
        {"weekly pulse",
         3,
         1,
         0,
         12,
         0,
         0,
         30,
         "",
         "",
         1,
         1,
         1,
         1,
         {{2026, 1, 5, 12, 0, 30, 1}, {2026, 1, 5, 12, 0, 31, 0}, {2026, 1, 12, 12, 0, 30, 1}}},
        {"always", 4, 0, 0, 0, 0, 0, 0, "", "", 1, 1, 1, 1, {{2026, 1, 5, 3, 0, 0, 1}}},
    };
    // Each case gets a new virtual clock and a new program. The moments are not in time order, and
    // each one is followed by exactly one scan, so every expected value is checked against the
    // clock set just before it.
    for (const RtcCase& c : cases) {
        platform::test::VirtualTime time;
        SimProgram s;
        s.Add(BlockType::Input, "I01");
        auto* r = s.Add<CRTC>(BlockType::Rtc, "B001", 1);
        s.Link("I01", "B001", 1);
        r->m_nMode = c.mode;
        r->m_nOnWeekday = c.dayFrom;
        r->m_nOffWeekday = c.dayTo;
        r->m_nOnHour = c.onH;
        r->m_nOnMinute = c.onM;
        r->m_nOffHour = c.offH;
        r->m_nOffMinute = c.offM;
        r->m_strOnYear = c.yearFrom;
        r->m_strOffYear = c.yearTo;
        r->m_nOnMonth = c.monthFrom;
        r->m_nOnDay = c.dayOfMonthFrom;
        r->m_nOffMonth = c.monthTo;
        r->m_nOffDay = c.dayOfMonthTo;
        s.Start();
        s.Set("I01", 1);
        for (const Moment& m : c.moments) {
            time.SetNow(m.year, m.month, m.day, m.hour, m.minute, m.second);
            s.Step();
            EXPECT_EQ(s.Value("B001"), m.expected)
                << c.name << " at " << m.year << "-" << m.month << "-" << m.day << " " << m.hour << ":"
                << m.minute << ":" << m.second;
        }
        // Without its enable the switch is off.
        s.Set("I01", 0);
        s.Step();
        EXPECT_EQ(s.Value("B001"), 0) << c.name;
    }
}

} // namespace
