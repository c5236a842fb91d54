// The relay picture's keys on a running QuarnFBD, clicked as a user clicks them (the right button for
// key-hold mode): Left and Right along an arithmetic page's values (no block stepped off the name) and a
// value made negative on its sign cell; key-hold Up over a shown HMI screen stepping the status page under
// it; key-hold Up and Down stepping the parameter list and the PID, multiplexer and ramp pages turning; a
// clock switch's day left as shown by a month step and held to the month by OK; a register's value edited on
// the data-register list while the simulation runs stays after it.
#include "SheetScript.h"

#include "fbd/blocks/Blocks.h"
#include "fbd/view/editor/EditorIds.h"
#include "tests/fbd/view/simulator/StoredValuesSupport.h"

#include "common/panel/LcdModel.h"
#include "common/panel/PanelTables.h"

#include "platform/testing/Input.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace fbd::test {
namespace {

class PanelKeysViewTest : public ViewTest {
protected:
    CPanelEmulator& Panel() { return pView->m_panel; }

    // The program must be complete for the Key Pad: each block's output drives an output (Q01, Q02 ...), and
    // I01 feeds the first input of each block that has one.
    void Wire(std::initializer_list<const char*> blocks, bool bInputs = true) {
        if (bInputs)
            PlaceOnSheet(pView, 2, "I01", CPoint(40, 40));
        int q = 1;
        for (const char* b : blocks) {
            char name[16];
            std::snprintf(name, sizeof name, "Q%02d", q);
            PlaceOnSheet(pView, 5, name, CPoint(700, 40 + 120 * q));
            if (bInputs)
                LinkOnSheet(pView, "I01", b, "1");
            LinkOnSheet(pView, b, name, "1");
            ++q;
        }
    }

    void KeyPad() {
        Command(ID_VIEW_KEYPAD);
        ASSERT_EQ(Panel().m_bKeyPad, 1);
    }
    CPoint ClientPointOf(CPoint panelPoint) const {
        const CPoint scroll = pView->GetScrollPosition();
        return CPoint(panelPoint.x - scroll.x, panelPoint.y - scroll.y);
    }
    // A click on a key of the picture.
    void Key(int nKey) {
        const CPoint c = ClientPointOf(Panel().KeyCentre(nKey));
        platform::test::Move(pView->GetSafeHwnd(), c);
        platform::test::Click(pView->GetSafeHwnd(), c);
    }
    void Keys(std::initializer_list<int> keys) {
        for (int k : keys)
            Key(k);
    }
    // The right button on the LCD's top right corner (the high-speed input window that the simulation shows
    // beside the picture stays left of it): key-hold mode on or off.
    void RightButton() {
        const RECT& rc = Panel().m_layout.m_lcdCellRects[15];
        platform::test::RightClick(pView->GetSafeHwnd(), ClientPointOf(CPoint(rc.left + 2, rc.top + 2)));
    }
    std::string Cells(int cell, int width) {
        std::string s;
        for (int i = 0; i < width; ++i) {
            const int c = cell + i;
            s += panel::CharFromGlyph(c == Panel().m_nPanelCursor ? Panel().m_nPanelCursorGlyph
                                                                  : Panel().m_lcd.At(c));
        }
        return s;
    }
    // Main menu, the parameter line, OK: the parameter list on its first block.
    void OpenParameterList() {
        Keys({panel::kKeyBack, panel::kKeyDown, panel::kKeyOk});
        ASSERT_EQ(Panel().m_nPanelLevel, 2);
        ASSERT_EQ(Panel().m_nPanelMenu, 2);
        ASSERT_EQ(Panel().m_nPanelCursor, 0);
    }
};

} // namespace

// On an add/subtract page Left and Right move along the value under the cursor, onto its sign cell, and never
// step to the next block; Select opens the value of the cursor's line there, Left reaches the sign, Up turns
// the minus and OK stores V2 = -123.
TEST_F(PanelKeysViewTest, ArithmeticPageLeftRightMoveAlongTheValues) {
    auto* as = static_cast<CArithBlock*>(PlaceOnSheet(pView, 50, "B001", CPoint(200, 100)));
    as->m_nBlockNo = 1;
    as->m_nPreValue2 = 123;
    auto* t = static_cast<CTimer*>(PlaceOnSheet(pView, 20, "B002", CPoint(200, 300)));
    t->m_nTimerNo = 1;
    Wire({"B001", "B002"});
    KeyPad();
    OpenParameterList();
    ASSERT_EQ(Panel().m_pPanelBlock, as);
    Key(panel::kKeyDown); // the name -> V1
    ASSERT_EQ(Panel().m_nPanelCursor, 21);
    const struct {
        int key;
        int cell;
    } moves[] = {{panel::kKeyRight, 22}, {panel::kKeyRight, 23}, {panel::kKeyLeft, 22},
                 {panel::kKeyLeft, 21},  {panel::kKeyLeft, 20},  {panel::kKeyLeft, 20}};
    for (const auto& m : moves) {
        Key(m.key);
        EXPECT_EQ(Panel().m_nPanelCursor, m.cell);
        EXPECT_EQ(Panel().m_pPanelBlock, as) << "off the name no block is stepped";
    }
    Key(panel::kKeyDown); // to V2, onto its value
    ASSERT_EQ(Panel().m_nPanelCursor, 37);
    ASSERT_EQ(Cells(36, 6), " 00123");
    pDoc->SetModifiedFlag(FALSE);
    Keys({panel::kKeySelect, panel::kKeyLeft, panel::kKeyUp});
    EXPECT_EQ(Panel().m_nPanelCursor, 36);
    EXPECT_EQ(Cells(36, 6), "-00123");
    Key(panel::kKeyOk);
    EXPECT_EQ(as->m_nPreValue2, -123);
    EXPECT_EQ(as->m_nPreValue1, 0);
    EXPECT_TRUE(pDoc->IsModified());
    // Back on the name Right steps to the timer.
    Keys({panel::kKeyUp, panel::kKeyUp});
    ASSERT_EQ(Panel().m_nPanelCursor, 0);
    Key(panel::kKeyRight);
    EXPECT_EQ(Panel().m_pPanelBlock, t);
}

// A register's value edited on the data-register list while the simulation runs is an edit of the project:
// the list shows DR01's live value (77, the register not enabled), the edit to 79 becomes its input value and
// stays after Simulator off, and the project is marked modified; what the run wrote goes: the arithmetic
// block's V1 (1, fed by Ai01 at 0 V, so 0 while the run is on) and the register's value, which Simulator off
// clears, are back as stored.
TEST_F(PanelKeysViewTest, ARegisterEditedWhileSimulatingStaysAndTheRunsValuesGo) {
    auto* dr = static_cast<CDR*>(PlaceOnSheet(pView, 39, "B001", CPoint(200, 100)));
    GiveStoredValues(*dr); // value 77, input value 40
    dr->m_nDrNo = 1;
    auto* as = static_cast<CArithBlock*>(PlaceOnSheet(pView, 50, "B002", CPoint(200, 300)));
    GiveStoredValues(*as); // V1 1, result 11
    as->m_nBlockNo = 1;
    Wire({"B001", "B002"});
    PlaceOnSheet(pView, 3, "Ai01", CPoint(40, 400));
    LinkOnSheet(pView, "Ai01", "B002", "2");
    KeyPad();
    pDoc->SetModifiedFlag(FALSE);
    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    ASSERT_TRUE(env.Time().AdvanceUntil([&] { return as->m_nPreValue1 == 0; }, 5000, 10));
    // Main menu, line 3: the data-register list on DR01's name; onto its value, open, the units digit up
    // twice, OK.
    Keys({panel::kKeyBack, panel::kKeyDown, panel::kKeyDown, panel::kKeyDown, panel::kKeyOk});
    ASSERT_EQ(Panel().m_nPanelMenu, 4);
    ASSERT_EQ(Panel().m_nPanelCursor, 3);
    Keys({panel::kKeyRight, panel::kKeySelect});
    ASSERT_EQ(Panel().m_nPanelEditMode, 1);
    ASSERT_EQ(Cells(6, 5), "00077");
    EXPECT_FALSE(pDoc->IsModified());
    Keys({panel::kKeyRight, panel::kKeyRight, panel::kKeyRight, panel::kKeyRight, panel::kKeyUp,
          panel::kKeyUp, panel::kKeyOk});
    EXPECT_EQ(Panel().m_nPanelEditMode, 0);
    EXPECT_EQ(dr->m_nPreset, 79);
    EXPECT_TRUE(pDoc->IsModified());
    // Scans go on after the edit.
    env.Time().Advance(1200);
    env.Pump();
    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 0);
    EXPECT_EQ(dr->m_nPreset, 79);
    EXPECT_EQ(dr->m_nCurValue, 77);
    EXPECT_EQ(as->m_nPreValue1, 1);
    EXPECT_EQ(as->m_nCurValue, 11);
    EXPECT_TRUE(pDoc->IsModified());
}

// Key-hold mode on the status screen, Select shows the HMI screen: Up then steps the status page under the
// screen (page 0 to page 1, hidden pages passed over), and the screen stays shown.
TEST_F(PanelKeysViewTest, KeyHoldUpOverAnHmiScreenStepsTheStatusPage) {
    auto* h = static_cast<CHMI*>(PlaceOnSheet(pView, 10, "H01", CPoint(200, 100)));
    std::memset(h->m_screen, ' ', sizeof h->m_screen);
    std::memcpy(h->m_screen, "PUMP STATION", 12);
    PlaceOnSheet(pView, 2, "I01", CPoint(40, 40));
    LinkOnSheet(pView, "I01", "H01", "1");
    KeyPad();
    ASSERT_EQ(Panel().m_nPanelPage, 0);
    RightButton();
    ASSERT_EQ(Panel().m_bKeyHold, 1);
    // Select held down: the Select-hold timer shows the HMI screens.
    const CPoint select = ClientPointOf(Panel().KeyCentre(panel::kKeySelect));
    platform::test::Move(pView->GetSafeHwnd(), select);
    platform::test::Press(pView->GetSafeHwnd(), select);
    ASSERT_TRUE(env.Time().AdvanceUntil([&] { return Panel().m_bHmiShown != 0; }, 2000, 10));
    platform::test::Release(pView->GetSafeHwnd(), select);
    ASSERT_EQ(Cells(0, 12), "PUMP STATION");
    Key(panel::kKeyUp);
    EXPECT_EQ(Panel().m_nPanelPage, 1);
    EXPECT_EQ(Cells(0, 12), "PUMP STATION") << "the HMI screen stays";
    Panel().m_nStatusPageMask = (1 << 2) | (1 << 3); // pages 2 and 3 hidden
    Key(panel::kKeyUp);
    EXPECT_EQ(Panel().m_nPanelPage, 4);
    // Down steps no status page while a screen is shown.
    Key(panel::kKeyDown);
    EXPECT_EQ(Panel().m_nPanelPage, 4);
}

// Key-hold Up and Down on the name step through the parameter list (after the last the first, before the
// first the last); without key-hold Up on the name turns the PID, multiplexer and ramp pages, and key-hold
// Left and Right turn them too.
TEST_F(PanelKeysViewTest, KeyHoldStepsTheBlocksAndTwoPageScreensTurn) {
    auto* pid = static_cast<CPID*>(PlaceOnSheet(pView, 52, "B001", CPoint(200, 100)));
    pid->m_nBlockNo = 1;
    auto* mx = static_cast<CMX*>(PlaceOnSheet(pView, 53, "B002", CPoint(200, 250)));
    mx->m_nMxNo = 1;
    auto* ar = static_cast<CAR*>(PlaceOnSheet(pView, 54, "B003", CPoint(200, 400)));
    ar->m_nBlockNo = 1;
    auto* t = static_cast<CTimer*>(PlaceOnSheet(pView, 20, "B004", CPoint(400, 100)));
    t->m_nTimerNo = 1;
    Wire({"B001", "B002", "B003", "B004"});
    KeyPad();
    OpenParameterList();
    ASSERT_EQ(Panel().m_pPanelBlock, pid);
    ASSERT_EQ(Panel().m_lcd.At(63), 296);

    // Up on the name turns each two-page screen: the PID to its second page on line 3, the multiplexer to its
    // second page on its last value, the ramp to its second page on line 3.
    const struct {
        CItemBase* block;
        int cursor;
    } turns[] = {{pid, 53}, {mx, 37}, {ar, 53}};
    for (const auto& k : turns) {
        while (Panel().m_pPanelBlock != k.block) {
            Key(panel::kKeyRight);
            ASSERT_EQ(Panel().m_nPanelCursor, 0);
        }
        Key(panel::kKeyUp);
        EXPECT_EQ(Panel().m_lcd.At(63), 297) << k.block->m_strSymbol.GetString();
        EXPECT_EQ(Panel().m_nPanelCursor, k.cursor) << k.block->m_strSymbol.GetString();
        Key(panel::kKeyDown); // from the last line back to the first page's name
        EXPECT_EQ(Panel().m_lcd.At(63), 296) << k.block->m_strSymbol.GetString();
        EXPECT_EQ(Panel().m_nPanelCursor, 0) << k.block->m_strSymbol.GetString();
    }

    // Key-hold on the ramp's name: Up takes the next block (the timer, the last), Up again the first (the
    // PID), Down the last again.
    ASSERT_EQ(Panel().m_pPanelBlock, ar);
    RightButton();
    ASSERT_EQ(Panel().m_bKeyHold, 1);
    const struct {
        int key;
        CItemBase* block;
    } steps[] = {{panel::kKeyUp, t},
                 {panel::kKeyUp, pid},
                 {panel::kKeyDown, t},
                 {panel::kKeyDown, ar},
                 {panel::kKeyDown, mx}};
    for (const auto& s : steps) {
        Key(s.key);
        EXPECT_EQ(Panel().m_pPanelBlock, s.block) << "key " << s.key;
        EXPECT_EQ(Panel().m_nPanelCursor, 0);
    }
    // Key-hold Left and Right turn the two-page screens: from the multiplexer's name to its second page on
    // the first value; from there (line 1) back to the first page on its first value; off the name Up steps
    // no block.
    const struct {
        int key;
        CItemBase* block;
        int page, cursor;
    } pageTurns[] = {
        {panel::kKeyRight, mx, 297, 21}, {panel::kKeyLeft, mx, 296, 21}, {panel::kKeyUp, mx, 296, 21}};
    for (const auto& s : pageTurns) {
        Key(s.key);
        EXPECT_EQ(Panel().m_pPanelBlock, s.block) << "key " << s.key;
        EXPECT_EQ(Panel().m_lcd.At(63), s.page) << "key " << s.key;
        EXPECT_EQ(Panel().m_nPanelCursor, s.cursor) << "key " << s.key;
    }
    // The ramp: key-hold Right on its name shows the second page on its first value (cell 5), Right again the
    // first page on cell 21; Left turns the pages with the cursor kept on its value.
    RightButton(); // key-hold off: Up from line 1 goes to the name
    ASSERT_EQ(Panel().m_bKeyHold, 0);
    Key(panel::kKeyUp);
    ASSERT_EQ(Panel().m_nPanelCursor, 0);
    RightButton();
    ASSERT_EQ(Panel().m_bKeyHold, 1);
    const struct {
        int key;
        CItemBase* block;
        int page, cursor;
    } more[] = {{panel::kKeyUp, ar, 296, 0},
                {panel::kKeyRight, ar, 297, 5},
                {panel::kKeyRight, ar, 296, 21},
                {panel::kKeyLeft, ar, 297, 21},
                {panel::kKeyLeft, ar, 296, 21}};
    for (const auto& s : more) {
        Key(s.key);
        EXPECT_EQ(Panel().m_pPanelBlock, s.block) << "key " << s.key;
        EXPECT_EQ(Panel().m_lcd.At(63), s.page) << "key " << s.key;
        EXPECT_EQ(Panel().m_nPanelCursor, s.cursor) << "key " << s.key;
    }

    // While the simulation runs the pages show live values; key-hold Up and Down on the name still step the
    // list, and without key-hold Up and Down do nothing.
    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    ASSERT_EQ(Panel().m_nPanelLevel, 1);
    RightButton(); // key-hold off at the status screen
    ASSERT_EQ(Panel().m_bKeyHold, 0);
    OpenParameterList();
    ASSERT_EQ(Panel().m_pPanelBlock, pid);
    Key(panel::kKeyUp);
    EXPECT_EQ(Panel().m_pPanelBlock, pid);
    EXPECT_EQ(Panel().m_lcd.At(63), 296) << "no page turn while live";
    RightButton();
    ASSERT_EQ(Panel().m_bKeyHold, 1);
    const struct {
        int key;
        CItemBase* block;
    } live[] = {{panel::kKeyUp, mx}, {panel::kKeyDown, pid}, {panel::kKeyDown, t}};
    for (const auto& s : live) {
        Key(s.key);
        EXPECT_EQ(Panel().m_pPanelBlock, s.block) << "live, key " << s.key;
        EXPECT_EQ(Panel().m_nPanelCursor, 0);
    }
    Command(ID_VIEW_SIMULATOR);
}

// A clock switch's ON date 24-01-31: the month stepped to February leaves the day 31 on the page, and OK
// stores the day held to February of 24 (29) and shows it.
TEST_F(PanelKeysViewTest, ClockSwitchMonthStepLeavesTheDayAndOkHoldsIt) {
    auto* r = static_cast<CRTC*>(PlaceOnSheet(pView, 22, "B001", CPoint(200, 100)));
    r->m_nRtcNo = 1;
    r->m_nMode = 2;
    r->m_strOnYear = "24";
    r->m_nOnMonth = 1;
    r->m_nOnDay = 31;
    Wire({"B001"}, false);
    KeyPad();
    OpenParameterList();
    ASSERT_EQ(Panel().m_pPanelBlock, r);
    Key(panel::kKeyDown); // the name -> the ON year
    Keys({panel::kKeyRight, panel::kKeyRight});
    ASSERT_EQ(Panel().m_nPanelCursor, 40);
    ASSERT_EQ(Cells(36, 8), "24.01.31");
    pDoc->SetModifiedFlag(FALSE);
    Keys({panel::kKeySelect, panel::kKeyUp});
    EXPECT_EQ(Cells(36, 8), "24.02.31");
    Key(panel::kKeyOk);
    EXPECT_EQ(r->m_nOnMonth, 2);
    EXPECT_EQ(r->m_nOnDay, 29);
    EXPECT_EQ(Cells(36, 8), "24.02.29");
    EXPECT_TRUE(pDoc->IsModified());
}

} // namespace fbd::test
