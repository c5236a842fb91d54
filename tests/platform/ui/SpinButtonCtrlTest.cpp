// The spin button as code and as a user drive it: ranges both ways round, positions taken from their low 16
// bits and held in the range, each step offered to the parent (UDN_DELTAPOS) and then reported as
// SB_THUMBPOSITION with the new position, SB_ENDSCROLL on release, and repeats on the timer while held.
#include "ControlsTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace controls_test;
using namespace platform::test;

// Control ID the spin is created with; nothing else in this file reads it.
constexpr int kSpin = 150;

// Answers UDN_DELTAPOS: refuses every step, or puts its own step in place of the proposed one.
class CSpinHost : public CHost {
public:
    // When true, UDN_DELTAPOS is answered with 1, and the tests expect the position to stay put.
    bool refuse = false;
    // A nonzero value overwrites iDelta in the notification itself, so the spin moves by it: a
    // down click proposing -1 with 10 here takes 50 to 60.
    int replaceDelta = 0;                     // 0 keeps the proposed step
    // Holds the step as proposed, because it is recorded before any replacement.
    std::vector<std::pair<int, int>> offered; // iPos, iDelta
    // Only UDN_DELTAPOS is answered here; every other notification goes on to CHost, which records
    // it as usual.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
        auto* nm = (NMUPDOWN*)lParam;
        if (nm->hdr.code == UDN_DELTAPOS) {
            // Recording before the overwrite is why the changed-step test expects {50, -1} even
            // though the spin moved by +10.
            offered.emplace_back(nm->iPos, nm->iDelta);
            if (replaceDelta)
                nm->iDelta = replaceDelta;
            // The answer is written only when a result slot was supplied.
            if (pResult)
                *pResult = refuse ? 1 : 0;
            return TRUE;
        }
        return CHost::OnNotify(wParam, lParam, pResult);
    }
    // Leaves refuse and replaceDelta as they are, so a test that changes them resets them itself.
    void Clear() {
        scrolls.clear();
        offered.clear();
    }
};

class SpinButtonCtrlTest : public ::testing::Test {
protected:
    UiEnvironment env;
    CSpinHost host;
    CSpinButtonCtrl spin;
    // Points in spin client coordinates: with the default 16 by 40 rectangle, y 5 lies in the
    // upper half and y 35 in the lower.
    POINT up{8, 5}, down{8, 35};

    void SetUp() override { MakeHost(host); }
    void TearDown() override {
        if (host.m_hWnd)
            host.DestroyWindow();
    }
    // Pumps after creation and then clears the logs, so each test sees only the traffic its own
    // actions cause.
    void Make(DWORD style = 0, CRect rect = CRect(10, 10, 26, 50)) {
        ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE | style, rect, &host, kSpin));
        Pump();
        host.Clear();
    }
};

TEST_F(SpinButtonCtrlTest, RangesAndPositionsSetByCode) {
    Make();
    int lo = 0, hi = 0;
    spin.GetRange(lo, hi);
    EXPECT_EQ(lo, 100) << "a new spin counts from 100 down to 0";
    EXPECT_EQ(hi, 0);
    spin.SetRange(0, 999);
    spin.GetRange(lo, hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 999);
    struct Case {
        int set, expect;
    };
    // Each position is taken from its low 16 bits as a signed value and then held in 0..999:
    // 0x1FFFF keeps 0xFFFF, which is -1, and that is held at 0.
    const Case cases[] = {
        {500, 500},   {999, 999}, {1000, 999}, {-3, 0}, {0x10000 + 7, 7}, // only the low 16 bits count
        {0x1FFFF, 0},                                                     // ... which read as -1
    };
    // SetPos returns the position it replaced, so each case checks its return against the previous
    // case's expected result.
    int previous = spin.GetPos();
    for (const Case& c : cases) {
        EXPECT_EQ(spin.SetPos(c.set), previous) << c.set;
        EXPECT_EQ(spin.GetPos(), c.expect) << c.set;
        previous = c.expect;
    }
    // The 32-bit forms reach past 16 bits.
    spin.SetRange32(-100000, 100000);
    spin.GetRange32(lo, hi);
    EXPECT_EQ(lo, -100000);
    EXPECT_EQ(hi, 100000);
    spin.SetPos32(-70000);
    // Preset to TRUE so the check shows that GetPos32 itself clears it.
    BOOL error = TRUE;
    EXPECT_EQ(spin.GetPos32(&error), -70000);
    EXPECT_FALSE(error);
    // The position -70000 lies below the new range, so it is pulled in to the lower end, -50.
    spin.SetRange(-50, 50);
    EXPECT_EQ(spin.GetPos(), -50) << "a negative position reads back with its sign";
    // Pumping first lets any posted notification arrive before the logs are checked.
    Pump();
    EXPECT_TRUE(host.scrolls.empty()) << "code moves it quietly";
    EXPECT_TRUE(host.offered.empty());
}

TEST_F(SpinButtonCtrlTest, ClicksStepTheArrowsWayAndReport) {
    struct Case {
        const char* what;
        int lower, upper, from;
        bool upArrow;
        int expect;
        bool reported; // SB_THUMBPOSITION comes only when the position moved
    };
    const Case cases[] = {
        {"up counts towards upper", 0, 999, 10, true, 11, true},
        {"down counts towards lower", 0, 999, 10, false, 9, true},
        {"held at upper", 0, 999, 999, true, 999, false},
        {"held at lower", 0, 999, 0, false, 0, false},
        {"reversed range: up counts down", 100, 0, 40, true, 39, true},
        {"reversed range: down counts up", 100, 0, 40, false, 41, true},
    };
    Make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetRange takes 16-bit values, hence the casts.
        spin.SetRange((short)c.lower, (short)c.upper);
        spin.SetPos(c.from);
        // Cleared after the code-driven set-up, so only the click's traffic is counted.
        host.Clear();
        env.Time().Advance(1000); // no double click
        Click(spin.m_hWnd, c.upArrow ? up : down);
        EXPECT_EQ(spin.GetPos(), c.expect);
        ASSERT_EQ(host.offered.size(), 1u);
        EXPECT_EQ(host.offered[0].first, c.from);
        // Only the magnitude is checked, since the sign of the proposed step varies between the
        // cases.
        EXPECT_EQ(std::abs(host.offered[0].second), 1);
        // Two entries are SB_THUMBPOSITION then SB_ENDSCROLL; one entry, at an end of the range,
        // is SB_ENDSCROLL alone.
        ASSERT_EQ(host.scrolls.size(), c.reported ? 2u : 1u);
        if (c.reported) {
            EXPECT_EQ(host.scrolls[0].message, (UINT)WM_VSCROLL);
            EXPECT_EQ(host.scrolls[0].code, SB_THUMBPOSITION);
            EXPECT_EQ(host.scrolls[0].pos, c.expect);
            EXPECT_EQ(host.scrolls[0].from, spin.m_hWnd);
        }
        EXPECT_EQ(host.scrolls.back().code, SB_ENDSCROLL);
    }
}

TEST_F(SpinButtonCtrlTest, TheParentMayRefuseOrChangeAStep) {
    Make();
    spin.SetRange(0, 100);
    spin.SetPos(50);
    host.refuse = true;
    Click(spin.m_hWnd, up);
    EXPECT_EQ(spin.GetPos(), 50);
    // A refused step still ends the action with SB_ENDSCROLL, but it reports no position.
    ASSERT_EQ(host.scrolls.size(), 1u);
    EXPECT_EQ(host.scrolls[0].code, SB_ENDSCROLL);
    host.refuse = false;
    host.replaceDelta = 10;
    host.Clear();
    env.Time().Advance(1000);
    Click(spin.m_hWnd, down);
    EXPECT_EQ(host.offered, (std::vector<std::pair<int, int>>{{50, -1}}));
    EXPECT_EQ(spin.GetPos(), 60);
    // From 60, a step of 1000 would give 1060, which is held at the upper end, 100.
    host.replaceDelta = 1000;
    env.Time().Advance(1000);
    Click(spin.m_hWnd, down);
    EXPECT_EQ(spin.GetPos(), 100) << "a changed step still stays in the range";
}

TEST_F(SpinButtonCtrlTest, HoldingAnArrowRepeatsOnTheTimerAndSpeedsUp) {
    Make();
    spin.SetRange(0, 7000);
    spin.SetPos(1000);
    Press(spin.m_hWnd, up);
    EXPECT_EQ(spin.GetPos(), 1001);
    env.Time().Advance(399);
    EXPECT_EQ(spin.GetPos(), 1001) << "nothing before the first delay";
    env.Time().Advance(1);
    EXPECT_EQ(spin.GetPos(), 1002);
    // Five repeats at 100 ms intervals take 1002 to 1007.
    env.Time().Advance(500); // 100 ms apart
    EXPECT_EQ(spin.GetPos(), 1007);
    // Off the arrow the repeats pause; back on they go on.
    Move(spin.m_hWnd, down);
    env.Time().Advance(500);
    EXPECT_EQ(spin.GetPos(), 1007);
    Move(spin.m_hWnd, up);
    // After two seconds held the step is 5, after five seconds 20.
    env.Time().Advance(1100); // 2000 ms held
    int at2s = spin.GetPos();
    env.Time().Advance(100);
    EXPECT_EQ(spin.GetPos() - at2s, 5);
    // 2000 + 100 + 2900 brings the time held to 5000 ms.
    env.Time().Advance(2900);
    int at5s = spin.GetPos();
    env.Time().Advance(100);
    EXPECT_EQ(spin.GetPos() - at5s, 20);
    Release(spin.m_hWnd, up);
    int released = spin.GetPos();
    env.Time().Advance(1000);
    EXPECT_EQ(spin.GetPos(), released) << "the release stops the timer";
    EXPECT_EQ(host.scrolls.back().code, SB_ENDSCROLL);
    int ends = 0, positions = 0;
    for (const auto& s : host.scrolls) {
        ends += s.code == SB_ENDSCROLL;
        positions += s.code == SB_THUMBPOSITION;
    }
    EXPECT_EQ(ends, 1);
    // Every offered step was reported, and the whole hold ended with a single SB_ENDSCROLL.
    EXPECT_EQ(positions, (int)host.offered.size());
}

TEST_F(SpinButtonCtrlTest, ArrowKeysStepAFocusedSpin) {
    Make(WS_TABSTOP);
    spin.SetRange(0, 10);
    spin.SetPos(5);
    spin.SetFocus();
    PressKey(VK_UP);
    EXPECT_EQ(spin.GetPos(), 6);
    PressKey(VK_DOWN);
    PressKey(VK_LEFT);
    EXPECT_EQ(spin.GetPos(), 4);
    PressKey(VK_RIGHT);
    EXPECT_EQ(spin.GetPos(), 5);
    // Four keys each give SB_THUMBPOSITION then SB_ENDSCROLL, so eight entries; left steps like
    // down and right like up.
    ASSERT_EQ(host.scrolls.size(), 8u);
    for (size_t i = 0; i < host.scrolls.size(); i += 2) {
        EXPECT_EQ(host.scrolls[i].code, SB_THUMBPOSITION);
        EXPECT_EQ(host.scrolls[i + 1].code, SB_ENDSCROLL) << "the key's release ends the action";
    }
    EXPECT_EQ(host.scrolls[0].pos, 6);
    EXPECT_EQ(host.scrolls[2].pos, 5);
}

TEST_F(SpinButtonCtrlTest, AHorizontalSpinStepsRightUpAndReportsWithHScroll) {
    // A 40 by 18 spin, so x 35 falls on the right half, which counts up, and x 5 falls on the left
    // half, which counts down.
    Make(UDS_HORZ, CRect(10, 10, 50, 28));
    spin.SetRange(0, 100);
    spin.SetPos(50);
    Click(spin.m_hWnd, POINT{35, 9});
    EXPECT_EQ(spin.GetPos(), 51);
    env.Time().Advance(1000);
    Click(spin.m_hWnd, POINT{5, 9});
    // No time passes between these two clicks, yet both steps count, taking 51 to 49.
    Click(spin.m_hWnd, POINT{5, 9});
    EXPECT_EQ(spin.GetPos(), 49);
    ASSERT_FALSE(host.scrolls.empty());
    for (const auto& s : host.scrolls)
        EXPECT_EQ(s.message, (UINT)WM_HSCROLL);
}

TEST_F(SpinButtonCtrlTest, WrapAndDisabled) {
    Make(UDS_WRAP);
    spin.SetRange(0, 3);
    spin.SetPos(3);
    Click(spin.m_hWnd, up);
    // The wrap case also offers its step and reports it like any other.
    EXPECT_EQ(spin.GetPos(), 0) << "past the upper end to the lower";
    env.Time().Advance(1000);
    Click(spin.m_hWnd, down);
    EXPECT_EQ(spin.GetPos(), 3);
    host.Clear();
    spin.EnableWindow(FALSE);
    env.Time().Advance(1000);
    // Neither the click nor the WM_KEYDOWN sent straight to the control moves a disabled spin, and
    // neither notifies the parent.
    Click(spin.m_hWnd, down);
    ::SendMessage(spin.m_hWnd, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(spin.GetPos(), 3);
    EXPECT_TRUE(host.scrolls.empty());
    EXPECT_TRUE(host.offered.empty());
}

} // namespace
