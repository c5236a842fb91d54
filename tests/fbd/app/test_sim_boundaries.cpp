// The simulated blocks at their boundaries on a running QuarnFBD, as a user meets them: blocks placed with their
// tools and dialogs, linked with the Connect tool, Online > Simulator, inputs clicked on the sheet while the scans
// run on the clock. The two-level ramp stopped while it already stands at the offset's position still runs to
// its start/stop level and holds it before it rests; Simulator off ends a ramp's stop phase; the shift position
// starts again at 1 once it is past its count; Simulator on outside Key Pad mode leaves the link table as the
// project has it.
#include "ShellTestSupport.h"
#include "SheetScript.h"

#include "fbd/blocks/AnalogRamp.h"
#include "fbd/blocks/SimpleBlocks.h"
#include "fbd/dialogs/ArDlg.h"
#include "platform/testing/Input.h"

#include <functional>
#include <vector>

namespace fbd::test {
namespace {

using platform::test::DialogDriver;

class SimBoundaryTest : public ShellTest {
protected:
    CLorvoPCView* pView = nullptr;
    HWND hView = nullptr;

    bool Open(int nModel = 3) {
        if (!Start() || NewProject(nModel) == nullptr)
            return false;
        pView = ActiveView();
        if (pView == nullptr)
            return false;
        hView = pView->GetSafeHwnd();
        return true;
    }
    // Clicks a tool and the sheet, goes back to Select; the new block.
    CItemBase* Place(UINT nTool, CPoint at) {
        const int before = pView->m_program.m_blockList.Size();
        Command(nTool);
        const CPoint c = ClientOf(*pView, at);
        platform::test::Move(hView, c);
        platform::test::Click(hView, c);
        Command(ID_TOOL_SELECT);
        const int after = pView->m_program.m_blockList.Size();
        return after > before ? pView->m_editor.BlockAt(after - 1) : nullptr;
    }
    // A block placed through its dialog, answered by f.
    CItemBase* PlaceWith(UINT nTool, UINT nDialog, CPoint at, std::function<void(DialogDriver&)> f) {
        env.Respond().Expect(nDialog, std::move(f));
        CItemBase* p = Place(nTool, at);
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
        return p;
    }
    // A link from an output pin to an input pin with the Connect tool.
    void Link(const CString& from, const char* fromNo, const CString& to, const char* toNo) {
        const int a = pView->m_editor.FindPinIndex(from, fromNo, 1);
        const int b = pView->m_editor.FindPinIndex(to, toNo, 0);
        ASSERT_GE(a, 0) << (const char*)from;
        ASSERT_GE(b, 0) << (const char*)to;
        const int links = pView->m_program.m_linkTable.Size();
        Command(ID_TOOL_CONNECT);
        for (int i : {a, b}) {
            const CPoint c = ClientOf(*pView, pView->m_editor.PinAt(i).m_ptPin);
            platform::test::Move(hView, c);
            platform::test::Click(hView, c);
        }
        Command(ID_TOOL_SELECT);
        ASSERT_EQ(pView->m_program.m_linkTable.Size(), links + 1) << (const char*)from << " -> " << (const char*)to;
    }
    // Online > Simulator with the tool windows closed in an earlier run (they would open over the sheet).
    void SimulatorOn() {
        pView->m_bIoPanelShown = pView->m_bSliderPanelShown = pView->m_bAnalogInDlgShown = 0;
        pView->m_bTempPanelShown = 0;
        Command(ID_VIEW_SIMULATOR);
        ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    }
    // An input switched as a click on it does while simulating; waits for the switch.
    void ClickInput(CItemBase* pInput) {
        const int wanted = pInput->m_nValue ? 0 : 1;
        const CPoint c = ClientOf(*pView, pInput->m_ptPos + CPoint(20, 20));
        platform::test::Move(hView, c);
        platform::test::Click(hView, c);
        env.Pump();
        ASSERT_TRUE(env.Time().AdvanceUntil([&] { return pInput->m_nValue == wanted; }, 1000));
    }
    // The value f gives after each of n scans (400 ms apart).
    std::vector<int> Scans(int n, const std::function<int()>& f) {
        std::vector<int> seen;
        for (int k = 0; k < n; ++k) {
            env.Time().Advance(400);
            seen.push_back(f());
        }
        return seen;
    }
};

} // namespace

// The two-level ramp (rate 10 a second, ratio 1.00, start/stop level 50) enabled by I01 settles at level 1's
// position, (level 1 - offset) / ratio, which the cases make the offset's position, offset / ratio: 10 with
// offset 10 and level 1 20, 0 with offset 0 and level 1 0. I02 on input 3 stops it: the ramp value runs toward
// start/stop level + offset (60 or 50), on reaching it the output is the start/stop level for the 100 ms hold
// (one scan), then the offset's position, where it rests.
// - Offset 10: the ramp value 20 lies above the offset, so it comes down and is at or below 60 in the first
//   scan after the edge's: 50, then 10.
// - Offset 0: the ramp value 0 is not above the offset, so it climbs 4 a scan from 0 to 52 (the thirteenth
//   scan after the edge's), reaching 50: 4, 8, ... 48, then 50, then 0.
TEST_F(SimBoundaryTest, TwoLevelRampStoppedAtTheOffsetsPositionHoldsItsStartStopLevelFirst) {
    struct Case {
        const char *level1, *offset;
        int rest;
        std::vector<int> afterStop; // the output from the scan of the stop's edge on
    } cases[] = {
        {"20", "10", 10, {10, 50, 10, 10, 10}},
        {"0", "0", 0, {0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 48, 50, 0, 0, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.offset);
        if (pView == nullptr)
            ASSERT_TRUE(Open());
        else
            ASSERT_NE(NewProject(3), nullptr);
        pView = ActiveView();
        hView = pView->GetSafeHwnd();
        CItemBase* in1 = Place(ID_TOOL_INPUT, {120, 120});
        CItemBase* in2 = Place(ID_TOOL_INPUT, {120, 320});
        ASSERT_TRUE(in1 && in2);
        auto* ar = static_cast<CAR*>(PlaceWith(ID_TOOL_AR, CARDlg::IDD, {400, 120}, [&](DialogDriver& d) {
            d.Type(CARDlg::kLevel1, k.level1);
            d.Type(CARDlg::kStartStop, "50");
            d.Type(CARDlg::kRate, "10");
            d.Type(CARDlg::kGain, "1.00");
            d.Type(CARDlg::kOffset, k.offset);
            d.Ok();
        }));
        ASSERT_TRUE(ar != nullptr && ar->m_nType == 54);
        ASSERT_EQ(ar->m_nMode, 1);
        ASSERT_FLOAT_EQ(ar->m_fRatio, 1.0f);
        ASSERT_EQ(ar->m_nLevel[3], 50);
        ASSERT_EQ(ar->m_nRate, 10);
        Link(in1->m_strSymbol, "0", ar->m_strSymbol, "1");
        Link(in2->m_strSymbol, "0", ar->m_strSymbol, "3");

        SimulatorOn();
        ClickInput(in1);
        // The start hold at 50, then the ramp to level 1.
        ASSERT_TRUE(env.Time().AdvanceUntil([&] { return ar->m_nCurValue == 50; }, 1000));
        ASSERT_TRUE(env.Time().AdvanceUntil([&] { return ar->m_nCurValue == k.rest; }, 8000));
        EXPECT_EQ(Scans(3, [&] { return ar->m_nCurValue; }), std::vector<int>(3, k.rest)) << "settled";
        ClickInput(in2);
        EXPECT_EQ(Scans((int)k.afterStop.size(), [&] { return ar->m_nCurValue; }), k.afterStop);
        EXPECT_NE(ar->m_bStopping, 0) << "stopped until disabled";
        Command(ID_VIEW_SIMULATOR);
        EXPECT_EQ(pView->m_simulator.m_bSimulation, 0);
        pView->GetDocument()->SetModifiedFlag(FALSE);
        Command(ID_FILE_CLOSE);
    }
}

// A ramp whose enable is the High status (on from the first scan of every run), stopped by I01 in one run,
// starts the next run afresh: Simulator off ends the stop phase with the run, so the start level 50 is held
// for 100 ms (the first two scans) and the ramp then climbs 4 a scan toward level 1 (100): 50, 50, 54, 58.
// Left stopping, it went to the offset's position (0) after the hold although I01 never rose in that run.
TEST_F(SimBoundaryTest, SimulatorOffEndsTheRampsStopPhase) {
    ASSERT_TRUE(Open());
    CItemBase* high = Place(ID_TOOL_HIGH, {120, 120});
    CItemBase* in1 = Place(ID_TOOL_INPUT, {120, 320});
    ASSERT_TRUE(high && in1);
    auto* ar = static_cast<CAR*>(PlaceWith(ID_TOOL_AR, CARDlg::IDD, {400, 120}, [](DialogDriver& d) {
        d.Type(CARDlg::kLevel1, "100");
        d.Type(CARDlg::kStartStop, "50");
        d.Type(CARDlg::kRate, "10");
        d.Type(CARDlg::kGain, "1.00");
        d.Type(CARDlg::kOffset, "0");
        d.Ok();
    }));
    ASSERT_TRUE(ar != nullptr && ar->m_nType == 54);
    Link(high->m_strSymbol, "0", ar->m_strSymbol, "1");
    Link(in1->m_strSymbol, "0", ar->m_strSymbol, "3");

    SimulatorOn();
    ASSERT_TRUE(env.Time().AdvanceUntil([&] { return ar->m_nCurValue == 100; }, 8000));
    ClickInput(in1);
    ASSERT_TRUE(env.Time().AdvanceUntil([&] { return ar->m_nCurValue == 50 && ar->m_bStartDelay; }, 8000));
    ASSERT_TRUE(env.Time().AdvanceUntil([&] { return ar->m_nCurValue == 0; }, 1000));
    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 0);

    SimulatorOn();
    EXPECT_EQ(Scans(4, [&] { return ar->m_nCurValue; }), (std::vector<int>{50, 50, 54, 58}));
    Command(ID_VIEW_SIMULATOR);
}

// A project holding two shift registers (a file written elsewhere: every model has one, and the tool places no
// second) opens with both. Only the first drives its outputs (S01: Q01 to Q08), but both advance the one
// position on their clock edges, S02 (count 3) after S01 in each scan; both are enabled by I01 and clocked by
// I02. From position 1, the edges give 2 then 3, 4 then past S02's count, so 1, and again: Q03, Q01, Q03, Q01.
// Were the position to start again only when it equals the count, it would pass 3 at the second edge (4 then 5)
// and 8 at the fourth (8 then 9) and climb on without end: Q05, Q07, then no output of S01 ever again while the
// registers stay enabled.
TEST_F(SimBoundaryTest, ShiftPositionPastTheCountStartsAgainAtOne) {
    ASSERT_TRUE(Open());
    CItemBase* in1 = PlaceOnSheet(pView, 2, "I01", CPoint(120, 120));
    CItemBase* in2 = PlaceOnSheet(pView, 2, "I02", CPoint(120, 320));
    auto* s1 = static_cast<CShift*>(PlaceOnSheet(pView, 12, "S01", CPoint(400, 120)));
    auto* s2 = static_cast<CShift*>(PlaceOnSheet(pView, 12, "S02", CPoint(400, 320)));
    s1->m_nParam[0] = 0, s1->m_nParam[1] = 8, s1->m_nParam[2] = 1;
    s2->m_nParam[0] = 2, s2->m_nParam[1] = 3, s2->m_nParam[2] = 1;
    for (const char* s : {"S01", "S02"}) {
        LinkOnSheet(pView, "I01", s, "1");
        LinkOnSheet(pView, "I02", s, "2");
    }
    ASSERT_TRUE(in1 && in2);
    CLorvoPCDoc* pOpened = SaveCloseAndOpen(env.Folder() + "/two-shifts.gfb");
    ASSERT_NE(pOpened, nullptr);
    pView = pOpened->FirstView();
    hView = pView->GetSafeHwnd();
    auto block = [&](const char* sym) -> CItemBase* {
        for (CItemBase* b : pView->m_program.m_blockList.m_blocks)
            if (b->m_strSymbol == sym)
                return b;
        return nullptr;
    };
    ASSERT_NE(block("S01"), nullptr);
    ASSERT_NE(block("S02"), nullptr);
    in1 = block("I01");
    in2 = block("I02");
    const int* q = pView->m_program.m_ioState.Q;
    auto on = [&] {
        std::vector<int> v;
        for (int k = 0; k < 8; ++k)
            if (q[k])
                v.push_back(k + 1);
        return v;
    };

    SimulatorOn();
    env.Time().Advance(400); // a scan with the registers disabled: position 1
    ClickInput(in1);
    env.Time().Advance(800); // the scan that enables them, and the next, whose shift step drives Q01
    ASSERT_EQ(on(), std::vector<int>{1});
    std::vector<std::vector<int>> seen;
    for (int k = 0; k < 6; ++k) {
        ClickInput(in2); // the clock edge's scan, and the next, whose shift step drives the new position
        env.Time().Advance(800);
        seen.push_back(on());
        ClickInput(in2);
        env.Time().Advance(400);
    }
    EXPECT_EQ(seen, (std::vector<std::vector<int>>{{3}, {1}, {3}, {1}, {3}, {1}}));
    Command(ID_VIEW_SIMULATOR);
}

// A project whose link record ends at an input pin that names no source (a file written elsewhere: the sheet's
// own edits never leave one) opens with its link. Outside Key Pad mode, where no key links a pin by its name,
// Online > Simulator leaves the link table as it is: the run, Simulator off and the next save keep the link.
TEST_F(SimBoundaryTest, SimulatorOutsideKeyPadModeKeepsTheLinksAsOpened) {
    ASSERT_TRUE(Open());
    PlaceOnSheet(pView, 2, "I01", CPoint(120, 120));
    PlaceOnSheet(pView, 5, "Q01", CPoint(400, 120));
    LinkOnSheet(pView, "I01", "Q01", "1");
    for (PinRecord& pin : pView->m_program.m_pinTable.m_pins)
        if (pin.m_strBlockSymbol == "Q01" && pin.m_nPinKind == 0) {
            pin.m_strConnection = "";
            pin.m_bConnected = 0;
        }
    CLorvoPCDoc* pOpened = SaveCloseAndOpen(env.Folder() + "/links.gfb");
    ASSERT_NE(pOpened, nullptr);
    pView = pOpened->FirstView();
    hView = pView->GetSafeHwnd();
    ASSERT_EQ(pView->m_panel.m_bKeyPad, 0);
    ASSERT_EQ(pView->m_program.m_linkTable.Size(), 1);
    SimulatorOn();
    EXPECT_EQ(pView->m_program.m_linkTable.Size(), 1);
    env.Time().Advance(800);
    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 0);
    EXPECT_EQ(pView->m_program.m_linkTable.Size(), 1);
    EXPECT_FALSE(pOpened->IsModified());
}

} // namespace fbd::test
