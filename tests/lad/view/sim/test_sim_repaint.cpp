// What the simulation draws on QuarnLAD's real view: a scan or a tick that changes no state the edit screen
// shows leaves the window as it is; one that does invalidates the rows, operand rows and block panels that
// show the change, and nothing far from them. Whatever is drawn, a forced repaint of the whole view
// afterwards gives the same pixels as the window kept. The same holds for a block panel that comes and goes
// under the pointer, and for the clock switches' panels, whose minute moves on with no state changing.
#include "tests/lad/view/sim/SimViewFixture.h"

#include "lad/LadCommandIds.h"

#include "platform/testing/Input.h"
#include "platform/testing/Snapshot.h"
#include "platform/testing/SurfaceCompare.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace lad::test {
namespace {

class LadSimRepaintTest : public LadSimViewTest {
protected:
    // Line 0: T01, an on-delay timer of 3.0 s behind I01, its panel pinned; line 1: Q01 behind T01; line 2:
    // Q02 behind I03; lines 3-11: M01 behind I04 (the window shows rows 0-9). The simulation runs a few scans
    // with nothing pending.
    void SetUp() override {
        LadSimViewTest::SetUp();
        if (HasFatalFailure())
            return;
        OnDelayTimerOfThreeSeconds();
        Line(1, {"T01", "-", "-"}, "Q01");
        Line(2, {"I03", "-", "-"}, "Q02");
        for (int n = 3; n < 12; ++n)
            Line(n, {"I04", "-", "-"}, "M01");
        view->m_editor.m_rows.pinned[0] = 1;
        view->m_editor.RefreshUsageStrings();
        Command(ID_SIM_SIMULATION);
        ASSERT_EQ(view->m_simulator.m_bSimulation, 1);
        Advance(1200);
        Settle();
    }
    void TearDown() override {
        if (view && view->m_simulator.m_bSimulation)
            Command(ID_SIM_STOP);
        LadSimViewTest::TearDown();
    }

    // Everything drawn, nothing pending.
    void Settle() {
        env.Pump();
        ASSERT_FALSE(Invalidated());
    }
    // One tick of a simulation timer, delivered as the timer delivers it; nothing is painted yet.
    void Tick(UINT nId) { view->SendMessage(WM_TIMER, nId, 0); }
    bool Invalidated() {
        CRect rc;
        return view->GetUpdateRect(&rc, FALSE) != 0;
    }
    CRect UpdateRect() {
        CRect rc;
        view->GetUpdateRect(&rc, FALSE);
        return rc;
    }
    // Display row nRow across the client area: 62 pixels from 20 + 62 nRow (the view is not scrolled).
    CRect Row(int nRow) {
        CRect client;
        view->GetClientRect(&client);
        return CRect(0, kGridTop + kRowPixels * nRow, client.right, kGridTop + kRowPixels * (nRow + 1));
    }
    // What is invalidated is row nRow, across the window, and no more than the pens' width beyond it.
    void ExpectRowOnly(int nRow) {
        ASSERT_TRUE(Invalidated());
        const CRect update = UpdateRect(), row = Row(nRow);
        EXPECT_LE(update.top, row.top);
        EXPECT_GE(update.bottom, row.bottom);
        EXPECT_GE(update.top, row.top - 8);
        EXPECT_LE(update.bottom, row.bottom + 8);
        EXPECT_EQ(update.left, 0);
        EXPECT_EQ(update.right, row.right);
    }
    CPoint CoilPoint(int nRow) { return CPoint(view->GridLeft() + 380, kGridTop + kRowPixels * nRow + 31); }
    CPoint ContactPoint(int nRow) { return CPoint(view->GridLeft() + 11, kGridTop + kRowPixels * nRow + 31); }
    platform::Surface Screen() { return platform::test::Snapshot(view->GetSafeHwnd()); }
    // The window as it stands (what was invalidated drawn) equals a repaint of the whole view.
    void ExpectWholeRepaintShowsTheSame(const platform::Surface& kept) {
        view->Invalidate(FALSE);
        const platform::SurfaceDifference d = platform::CompareSurfaces(Screen(), kept);
        EXPECT_TRUE(d.Matches()) << d.Describe();
    }
};

TEST_F(LadSimRepaintTest, AScanOrTickThatChangesNothingShownInvalidatesNothing) {
    const platform::Surface before = Screen();
    // The scan, the timers' time base, and both again with the pointer resting on a plain coil (Q02).
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass ? "pointer on Q02's coil" : "pointer away");
        if (pass) {
            view->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(CoilPoint(2).x, CoilPoint(2).y));
            EXPECT_EQ(view->m_editor.m_rows.hover[2], 1);
            EXPECT_FALSE(Invalidated()) << "a plain coil has no panel to show";
        }
        for (UINT id : {kTimerScan, kTimerTimeBase, kTimerScan}) {
            Tick(id);
            EXPECT_FALSE(Invalidated()) << "timer " << id;
        }
    }
    ExpectWholeRepaintShowsTheSame(before);
}

TEST_F(LadSimRepaintTest, AScanThatChangesAShownStateRepaintsWhereItShows) {
    struct Case {
        const char* what;
        std::function<void(CLadRunState&)> change;
        std::vector<UINT> ticks;
        int nRow;    // a display row the change shows on (-1: only the operand rows show it)
        int nFarRow; // a row below that shows nothing of it (-1: none)
    };
    const std::vector<Case> cases = {
        // I01's contact and T01's coil on line 0, the I and T rows' statuses; the timer starts.
        {"I01 on", [](CLadRunState& s) { s.m_simI[0] = 1; }, {kTimerScan}, 0, 8},
        // The running timer's value in its pinned panel, nothing else.
        {"the timer runs", [](CLadRunState&) {}, {kTimerTimeBase, kTimerScan}, 0, 2},
        // I04 on: the contacts and coils of lines 3-11.
        {"I04 on", [](CLadRunState& s) { s.m_simI[3] = 1; }, {kTimerScan}, 3, -1},
        // I05 on: no cell reads it, only the I row's status shows it.
        {"I05 on", [](CLadRunState& s) { s.m_simI[4] = 1; }, {kTimerScan}, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Settle();
        const platform::Surface before = Screen();
        c.change(S());
        for (UINT id : c.ticks)
            Tick(id);
        ASSERT_TRUE(Invalidated());
        const CRect update = UpdateRect();
        CRect common;
        if (c.nRow >= 0) {
            EXPECT_TRUE(common.IntersectRect(&update, Row(c.nRow))) << "row " << c.nRow;
        } else {
            EXPECT_LT(update.right, view->GridLeft() - 60)
                << "the operand rows alone, left of the line numbers";
        }
        if (c.nFarRow >= 0) {
            EXPECT_LE(update.bottom, Row(c.nFarRow).top) << "row " << c.nFarRow << " is left as it is";
        }
        const platform::Surface kept = Screen();
        EXPECT_FALSE(platform::CompareSurfaces(kept, before).Matches()) << "the change is shown";
        ExpectWholeRepaintShowsTheSame(kept);
    }
}

// The ladder scrolled two rows down with a comment row above the changed line: the change is drawn on the row
// the line shows on, the operand rows at the top of the window whatever the scroll.
TEST_F(LadSimRepaintTest, AScrolledLadderWithACommentRowDrawsTheChangeWhereItShows) {
    CLadProgram& p = view->m_program;
    p.m_lineFlags[1] = 1; // lines 1-11 show on rows 2-12
    p.SetComment(1, 0, "Pump");
    for (int i = 0; i < 2; ++i)
        view->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    ASSERT_EQ(view->GetScrollPosition().y, 2 * kRowPixels);
    Advance(800);
    Settle();
    const platform::Surface before = Screen();
    // I03 on: line 2 (row 3, the window's second row), Q02's status and I03's.
    S().m_simI[2] = 1;
    Tick(kTimerScan);
    ASSERT_TRUE(Invalidated());
    const CRect update = UpdateRect();
    CRect common;
    EXPECT_TRUE(common.IntersectRect(&update, Row(1))) << "row 3 shows in the window's second row";
    EXPECT_LE(update.bottom, Row(5).top) << "nothing below the Q row's status";
    const platform::Surface kept = Screen();
    EXPECT_FALSE(platform::CompareSurfaces(kept, before).Matches()) << "the change is shown";
    ExpectWholeRepaintShowsTheSame(kept);
}

TEST_F(LadSimRepaintTest, APanelUnderThePointerRepaintsOnlyItsRow) {
    view->m_editor.m_rows.pinned[0] = 0;
    view->Invalidate(FALSE);
    Settle();
    // Onto T01's coil: its panel comes, on its own row.
    view->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(CoilPoint(0).x, CoilPoint(0).y));
    ExpectRowOnly(0);
    ExpectWholeRepaintShowsTheSame(Screen());
    // Off it to line 1's contact, a row lower and not over a coil: the panel goes, its row is drawn again.
    const platform::Surface shown = Screen();
    platform::test::Move(view->GetSafeHwnd(), ContactPoint(1));
    EXPECT_EQ(view->m_editor.m_rows.hover[0], 0);
    const platform::Surface kept = Screen();
    EXPECT_FALSE(platform::CompareSurfaces(kept, shown).Matches()) << "the panel is gone";
    ExpectWholeRepaintShowsTheSame(kept);
    // Over the plain coils of lines 2 and 3: no panel, nothing drawn.
    for (int nRow : {2, 3}) {
        view->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(CoilPoint(nRow).x, CoilPoint(nRow).y));
        EXPECT_FALSE(Invalidated()) << "row " << nRow;
    }
    // From the pinned panel's coil to another panel's: both rows, the pinned panel staying.
    view->m_editor.m_rows.pinned[0] = 1;
    view->Invalidate(FALSE);
    Settle();
    view->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(CoilPoint(0).x, CoilPoint(0).y));
    EXPECT_FALSE(Invalidated()) << "the pinned panel shows already";
}

// A click on a pinned panel's coil unpins it; the pointer then moving on that coil shows no panel until it
// comes back: what that move redraws is the panel column right of the rail, not the ladder.
TEST_F(LadSimRepaintTest, APanelUnpinnedRedrawsThePanelColumnOnly) {
    platform::test::Click(view->GetSafeHwnd(), CoilPoint(0));
    ASSERT_EQ(view->m_editor.m_rows.pinned[0], 0);
    ASSERT_EQ(view->m_editor.m_rows.skip[0], 1);
    Settle();
    const platform::Surface unpinned = Screen();
    const CPoint at = CoilPoint(0) + CPoint(5, 0);
    view->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(view->m_editor.m_rows.skip[0], 0);
    EXPECT_EQ(view->m_editor.m_rows.hover[0], 0) << "no panel on this move";
    ASSERT_TRUE(Invalidated());
    const int x0 = view->GridLeft();
    CRect client;
    view->GetClientRect(&client);
    // The column from 416 to 725 right of the grid's left edge, below the header strip, inside the window.
    CRect column(x0 + 416, kGridTop, x0 + 725, client.bottom);
    column.IntersectRect(&column, &client);
    EXPECT_EQ(UpdateRect(), column);
    const platform::Surface kept = Screen();
    EXPECT_TRUE(platform::CompareSurfaces(kept, unpinned).Matches()) << "nothing shown changed";
    ExpectWholeRepaintShowsTheSame(kept);
}

// A clock switch's panel shows the clock's minute: a scan in a later minute draws its row again, with no
// state of the program changed; scans within the minute draw nothing.
TEST_F(LadSimRepaintTest, TheClockPanelFollowsTheMinute) {
    PinnedClockSwitch(6);
    env.Time().SetNow(2026, 1, 5, 20, 0, 10);
    Tick(kTimerScan);
    view->Invalidate(FALSE);
    Settle();
    const platform::Surface before = Screen();
    env.Time().SetNow(2026, 1, 5, 20, 0, 50);
    Tick(kTimerScan);
    EXPECT_FALSE(Invalidated()) << "the same minute";
    env.Time().SetNow(2026, 1, 5, 20, 1, 0);
    Tick(kTimerScan);
    ExpectRowOnly(6);
    const platform::Surface kept = Screen();
    EXPECT_FALSE(platform::CompareSurfaces(kept, before).Matches()) << "20:01 is shown";
    ExpectWholeRepaintShowsTheSame(kept);
}

} // namespace
} // namespace lad::test
