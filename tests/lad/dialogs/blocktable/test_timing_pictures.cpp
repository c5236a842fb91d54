// The timing pictures of the timer, counter, clock and comparator pages: every one is in the library at
// 302 x 115, and a page that changes its picture shows only the new one (the picture is ANDed in, so the
// frame's ground is erased first); each picture draws its mode's contact where the mode puts it.
#include "BlockTableTestSupport.h"

#include "lad/dialogs/blocktable/CounterPage.h"

#include "platform/testing/Snapshot.h"
#include "tools/panelgen/TimingLayout.h"

namespace lad::test {
namespace {

using platform::test::DialogDriver;

class TimingPictureTest : public LadDialogTest {
protected:
    CLadProgram program;
    RunStateHost host;

    void SetCounterMode(int number, int mode) {
        program.m_tblC[1 + CBlockPageC::kEntryBytes * (number - 1) + 1] = (BYTE)(mode << 4);
    }
    // The pixels of the picture frame of the page shown.
    static std::vector<std::uint32_t> FramePixels(DialogDriver& d) {
        const platform::Surface s = platform::test::Snapshot(d.Window());
        RECT rc{};
        ::GetWindowRect(d.Control(1212), &rc);
        POINT corner{rc.left, rc.top};
        ::ScreenToClient(d.Window(), &corner);
        std::vector<std::uint32_t> pixels;
        for (int y = corner.y + 2; y < corner.y + (rc.bottom - rc.top) - 2 && y < s.Height(); ++y)
            for (int x = corner.x + 2; x < corner.x + (rc.right - rc.left) - 2 && x < s.Width(); ++x)
                pixels.push_back(s.Pixel(x, y));
        return pixels;
    }
};

TEST_F(TimingPictureTest, EveryPictureIsInTheLibrary) {
    for (UINT id = 946; id <= 967; ++id) {
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.LoadBitmap(id)) << id;
        BITMAP bm{};
        bitmap.GetObject(sizeof bm, &bm);
        EXPECT_EQ(bm.bmWidth, 302) << id;
        EXPECT_EQ(bm.bmHeight, 115) << id;
    }
}

TEST_F(TimingPictureTest, ModeChangeShowsOnlyTheNewPicture) {
    std::vector<std::uint32_t> direct, changed;
    SetCounterMode(2, 8);
    OpenOnCell(env, program, host, "C", 2, [&](DialogDriver& d) {
        direct = FramePixels(d);
        d.Cancel();
    });
    SetCounterMode(2, 1);
    OpenOnCell(env, program, host, "C", 2, [&](DialogDriver& d) {
        const std::vector<std::uint32_t> first = FramePixels(d);
        d.SelectComboIndex(1019, 8);
        changed = FramePixels(d);
        EXPECT_NE(first, changed) << "the picture follows the mode";
        d.Cancel();
    });
    ASSERT_FALSE(direct.empty());
    EXPECT_EQ(changed, direct) << "nothing of mode 1's picture stays under mode 8's";
}

// A picture of the library as its signals read: per signal, per step, '-' where only the high line is drawn,
// '_' where only the low line is, ' ' where neither is (the relay off), '?' for anything else; a further
// entry names what is drawn below the last signal's row, where nothing is.
std::vector<std::string> ReadTimingSignals(UINT id, const std::vector<std::string>& shape) {
    namespace timing = panelgen::timing;
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(id))
        return {};
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* pOld = dc.SelectObject(&bitmap);
    const int traces = static_cast<int>(shape.size());
    std::vector<std::string> read;
    for (int t = 0; t < traces; ++t) {
        const int steps = static_cast<int>(shape[static_cast<size_t>(t)].size());
        std::string levels;
        for (int i = 0; i < steps; ++i) {
            const int x = timing::StepMidX(steps, i);
            const bool high = dc.GetPixel(x, timing::HighY(traces, t)) == RGB(0, 0, 0);
            const bool low = dc.GetPixel(x, timing::LowY(traces, t)) == RGB(0, 0, 0);
            levels += high && !low ? '-' : low && !high ? '_' : !high && !low ? ' ' : '?';
        }
        read.push_back(levels);
    }
    // Below the last signal's row the picture draws no further signal.
    const int blankFrom = timing::TraceTop(traces, traces), steps = static_cast<int>(shape.back().size());
    std::string below;
    for (int y = blankFrom; y < timing::kHeight; ++y)
        for (int i = 0; i < steps; ++i)
            if (dc.GetPixel(timing::StepMidX(steps, i), y) == RGB(0, 0, 0)) {
                below = "a signal drawn at y " + std::to_string(y);
                y = timing::kHeight;
                break;
            }
    if (!below.empty())
        read.push_back(below);
    dc.SelectObject(pOld);
    return read;
}

// Each row: the inputs as the picture drives them and the contact the mode gives for them, worked out step by
// step from the mode's rule (the preset as the picture marks it).
struct TimingRow {
    UINT id;
    const char* mode;
    std::vector<std::string> signals;
};

TEST_F(TimingPictureTest, EachPictureDrawsItsModesContact) {
    const TimingRow rows[] = {
        // Timer 1, on delay of 4: EN on at 2 (contact on at 6, off with EN at 10), on again 14-19 (on at 18).
        {947, "timer 1", {"__--------____------__", "______----________--__"}},
        // Timer 2, accumulating on delay of 5: EN on for 3 steps (2-4), off, then on from 9; the time reaches 5
        // at 11, and the contact stays on with EN off until RST comes on at 15.
        {948, "timer 2", {"__---____----_______", "_______________--___", "___________----_____"}},
        // Timer 4, on for 5 from EN going off: from 3 to 7, and from 16 on after the second EN.
        {950, "timer 4", {"__-____________-____", "____________________", "___-----________----"}},
        // Timer 5, flasher of 3 while EN is on (2-15): on 2-4, 8-10, 14-15; EN off at 16 turns it off.
        {951, "timer 5", {"__--------------____", "__---___---___--____"}},
        // Timer 6, flasher of 3 started with EN at 2, running on after EN is off until RST comes on at 15.
        {952, "timer 6", {"__-_________________", "_______________--___", "__---___---___-_____"}},
        // Timer pair, one contact: on for 3, off for 4, while EN is on (2-17).
        {953, "timer pair", {"__----------------__", "__---____---____--__"}},
        // Counter 3, preset 4, stops there: three counts kept over the power off, the fourth at 10 turns it on
        // for good (no reset).
        {956, "counter 3", {"_-_-_-_  _-_-_______", "-------__-----------", "_______  _----------"}},
        // Counter 5, preset 3: up at 1, 3, 5 (on at 5), 7, 9; down from 10: 4 at 11, 3 at 13, 2 at 15 (off).
        {958, "counter 5", {"_-_-_-_-_-_-_-_-_-__", "__________----------", "_____----------_____"}},
        // Counter 6, preset 3: on at the third count (5), the count kept over the power off, still on after it.
        {959, "counter 6", {"_-_-_-_  _-_-_-_-___", "-------__-----------", "_____--  -----------"}},
        // Counter 8, gate of 6 steps, A = B = 2: 3, 1 and 3 counts; on at 6, off at 12, on at 18; EN off at 19.
        {961, "counter 8", {"-------------------_", "_-_-_-_-_____-_-_-__", "______------______-_"}},
        // Clock 1, Monday and Tuesday from 3 to 8 of each day (10 steps).
        {963, "clock 1", {"----------__________", "__________----------", "___-----_____-----__"}},
        // Clock 2, one span from Monday at 4 to Tuesday at 5 (step 15).
        {964, "clock 2", {"----------__________", "__________----------", "____-----------_____"}},
        // Clock 3, from the on date to the off date.
        {965, "clock 3", {"___-----------______"}},
        // Clock 4, the one second of the set weekday and time.
        {966, "clock 4", {"___-----------______", "______-_____________"}},
    };
    for (const TimingRow& row : rows)
        EXPECT_EQ(ReadTimingSignals(row.id, row.signals), row.signals) << row.mode << " (picture " << row.id << ")";
}

} // namespace
} // namespace lad::test
