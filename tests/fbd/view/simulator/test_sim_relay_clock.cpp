// Clock switches while a relay is linked: modes 1 and 3 read the relay's weekday and time, mode 2 its date,
// mode 0 keeps the PC's clock.
#include "SimTestSupport.h"

#include "fbd/blocks/Rtc.h"

#include "platform/testing/VirtualTime.h"

using namespace fbd;
using fbd::test::SimProgram;

namespace {

// Each case states the switch's output on the virtual PC clock set in the loop and on the relay
// reading built after it.
struct ClockCase {
    const char* name;
    int mode;
    int pcOn;    // the output on the PC's clock, Monday 2026-01-05 10:00:30
    int relayOn; // the output on the relay's clock, Sunday 2027-06-06 23:10:05
};

// Mode 0 stays on while the relay reads Sunday 23:10, because it keeps the PC clock. Modes 1 and 2
// go off on the relay's Sunday and its year 27, and the mode 3 pulse comes on only on the relay's
// clock.
TEST(SimRelayClock, ModesOneToThreeReadTheRelaysClockWhileLinked) {
    const ClockCase cases[] = {
        {"daily Monday to Friday 8-17: always the PC", 0, 1, 1},
        {"Monday 8:00 to Monday 17:00", 1, 1, 0},
        {"2026-01-01 to 2026-12-31", 2, 1, 0},
        {"pulse Sunday 23:10:05", 3, 0, 1},
    };
    for (const ClockCase& c : cases) {
        platform::test::VirtualTime time;
        time.SetNow(2026, 1, 5, 10, 0, 30);
        SimProgram s;
        s.Add(BlockType::Input, "I01");
        auto* r = s.Add<CRTC>(BlockType::Rtc, "B001", 1);
        s.Link("I01", "B001", 1);
        r->m_nMode = c.mode;
        if (c.mode == 3) {
            r->m_nOnWeekday = 0;
            r->m_nOnHour = 23;
            r->m_nOnMinute = 10;
            // The off-minute field carries the pulse's second here, 5, to match the relay's
            // 23:10:05, just as the weekly pulse case in the other clock test uses it.
            r->m_nOffMinute = 5;
        } else {
            r->m_nOnWeekday = 1;
            r->m_nOffWeekday = c.mode == 1 ? 1 : 5;
            r->m_nOnHour = 8;
            r->m_nOffHour = 17;
        }
        r->m_strOnYear = "26";
        r->m_strOffYear = "26";
        r->m_nOnMonth = 1;
        r->m_nOnDay = 1;
        r->m_nOffMonth = 12;
        r->m_nOffDay = 31;
        s.Start();
        s.Set("I01", 1);
        s.Step();
        EXPECT_EQ(s.Value("B001"), c.pcOn) << c.name << " on the PC's clock";

        CSimEngine::ClockReading relay;
        relay.weekday = 0;
        relay.hour = 23;
        relay.minute = 10;
        relay.second = 5;
        relay.year2 = 27;
        relay.month = 6;
        relay.day = 6;
        s.engine.m_pRelayClock = &relay;
        s.Step();
        EXPECT_EQ(s.Value("B001"), c.relayOn) << c.name << " on the relay's clock";
        // The pointer to the loop-local reading is cleared before that reading goes out of scope,
        // and the PC clock applies again.
        s.engine.m_pRelayClock = nullptr;
        s.Step();
        EXPECT_EQ(s.Value("B001"), c.pcOn) << c.name << " unlinked again";
    }
}

} // namespace
