// The relay picture's keys on a running QuarnFBD, clicked as a user clicks them (the right button for
// key-hold mode): Left and Right along an arithmetic page's values (no block stepped off the name) and a
// value made negative on its sign cell; key-hold Up over a shown HMI screen stepping the status page under
// it; key-hold Up and Down stepping the parameter list and the PID, multiplexer and ramp pages turning; a
// clock switch's day left as shown by a month step and held to the month by OK; a register's value edited on
// the data-register list while the simulation runs stays after it; the main menu as it stood after a refusal
// notice; a compare counter's page (its values by their arrows, its set time while the window runs); the
// password prompt ending with the run; a comparator's HMI line showing its constant while the program runs.
#include "SheetScript.h"

#include "fbd/blocks/Blocks.h"
#include "fbd/dialogs/AnalogCompareDlg.h"
#include "fbd/dialogs/AnalogInputPanel.h"
#include "fbd/dialogs/CounterDlg.h"
#include "fbd/dialogs/SetIdDlg.h"
#include "fbd/view/editor/EditorIds.h"
#include "tests/fbd/view/simulator/StoredValuesSupport.h"

#include "common/dialogs/QuestionDlg.h"
#include "common/panel/LcdModel.h"
#include "common/panel/PanelTables.h"

#include "platform/testing/Input.h"
#include "platform/ui/MessageQueue.h"

#include <array>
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
    // Simulator on. The first run opens every tool window, the analog-input window over the picture's keys
    // too: the user closes it with its command before clicking the keys, and later runs leave it closed.
    void SimulatorOn() {
        const bool bFirst = pView->m_bAnalogInDlgShown != 0;
        Command(ID_VIEW_SIMULATOR);
        ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
        if (bFirst) {
            ASSERT_TRUE(pView->m_pAnalogInDlg->GetSafeHwnd() && pView->m_pAnalogInDlg->IsWindowVisible());
            Command(ID_PANEL_ANALOG_INPUT);
        }
        ASSERT_FALSE(pView->m_pAnalogInDlg->GetSafeHwnd() && pView->m_pAnalogInDlg->IsWindowVisible());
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
    // A click on input terminal `index` of the live picture (0 is I01).
    void ClickInputTerminal(size_t index) {
        const RECT& rc = Panel().m_layout.m_inputTermRects[index];
        const CPoint terminal = ClientPointOf(CPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
        platform::test::Move(pView->GetSafeHwnd(), terminal);
        platform::test::Click(pView->GetSafeHwnd(), terminal);
    }
    // A block placed with its tool at `at` (its dialog answered as the test set it up), then the Select tool
    // again: the block placed.
    CItemBase* PlaceWithTool(UINT nTool, CPoint at) {
        Command(nTool);
        const CPoint pt = ClientOf(*pView, at);
        platform::test::Move(pView->GetSafeHwnd(), pt);
        platform::test::Click(pView->GetSafeHwnd(), pt);
        Command(ID_TOOL_SELECT);
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
        return pView->m_editor.BlockAt(pView->m_program.m_blockList.Size() - 1);
    }
    // A counter placed with its tool, its dialog set to the 1 kHz compare mode with the time and the upper
    // (value 1) and lower (value 2) values typed.
    CCounter* PlaceCompareCounter(CPoint at, const char* time, const char* upper, const char* lower) {
        env.Respond().Expect(CCounterDlg::IDD, [=](platform::test::DialogDriver& d) {
            d.SelectComboIndex(CCounterDlg::kModeCombo, 8);
            d.SetText(CCounterDlg::kCmpTimeEdit, time);
            d.SetText(CCounterDlg::kCmpValue1Edit, upper);
            d.SetText(CCounterDlg::kCmpValue2Edit, lower);
            d.Ok();
        });
        auto* k = static_cast<CCounter*>(PlaceWithTool(ID_TOOL_COUNTER, at));
        EXPECT_EQ(k->m_nType, 21);
        EXPECT_EQ(k->m_nMode, 7);
        return k;
    }
    // Counters of the 1 kHz compare mode made complete: HS-I01, HS-I02 ... count at their first input, I01
    // enables them (second input), each drives an output (Q01, Q02 ...).
    void WireCompareCounters(std::initializer_list<const char*> counters) {
        PlaceOnSheet(pView, 2, "I01", CPoint(40, 40));
        int n = 1;
        for (const char* c : counters) {
            char hs[16], q[16];
            std::snprintf(hs, sizeof hs, "HS-I%02d", n);
            std::snprintf(q, sizeof q, "Q%02d", n);
            PlaceOnSheet(pView, 4, hs, CPoint(40, 40 + 120 * n));
            PlaceOnSheet(pView, 5, q, CPoint(700, 40 + 120 * n));
            LinkOnSheet(pView, hs, c, "1");
            LinkOnSheet(pView, "I01", c, "2");
            LinkOnSheet(pView, c, q, "1");
            ++n;
        }
    }
    // A key pressed and held; platform::test::Release at the point returned lets it go.
    CPoint HoldKey(int nKey) {
        const CPoint c = ClientPointOf(Panel().KeyCentre(nKey));
        platform::test::Move(pView->GetSafeHwnd(), c);
        platform::test::Press(pView->GetSafeHwnd(), c);
        return c;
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
    // File > Save As under name in the test's folder: the path.
    std::string SaveAs(const char* name) {
        const std::string path = env.Folder() + "/" + name;
        env.Respond().ExpectFileDialog(CString(path.c_str()));
        Command(ID_FILE_SAVE_AS);
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
        return path;
    }
    // File > Close, then File > Open of path: the opened project becomes the test's.
    void CloseAndOpen(const std::string& path) {
        Command(ID_FILE_CLOSE);
        ASSERT_TRUE(Docs().empty());
        env.Respond().ExpectFileDialog(CString(path.c_str()));
        Command(ID_FILE_OPEN);
        pView = ActiveView();
        ASSERT_NE(pView, nullptr);
        pDoc = pView->GetDocument();
        ASSERT_EQ(pDoc->GetPathName(), CString(path.c_str()));
    }
    // From the display level: the main menu, line `line`, OK.
    void OpenMenuLine(int line) {
        Key(panel::kKeyBack);
        for (int i = 0; i < line; ++i)
            Key(panel::kKeyDown);
        Key(panel::kKeyOk);
    }
    // The set-up pages from the display level, Down through page 1 (14, 30, 46, 62) and page 2 to page 3's
    // first line.
    void OpenSetupPageThree() {
        OpenMenuLine(7);
        ASSERT_EQ(Panel().m_nPanelMenu, 8);
        ASSERT_EQ(Panel().m_nPanelCursor, 14);
        for (int i = 0; i < 8; ++i)
            Key(panel::kKeyDown);
        ASSERT_EQ(Panel().m_nSetupPage, 3);
        ASSERT_EQ(Panel().m_nPanelCursor, 14);
    }
    // Set-up page 2's last line (KEY INPUT) turned on from the display level, and back to the display level.
    void KeyInputOn() {
        OpenMenuLine(7);
        for (int i = 0; i < 7; ++i)
            Key(panel::kKeyDown);
        ASSERT_EQ(Panel().m_nSetupPage, 2);
        ASSERT_EQ(Panel().m_nPanelCursor, 62);
        Keys({panel::kKeySelect, panel::kKeyUp, panel::kKeyOk, panel::kKeyBack, panel::kKeyBack});
        ASSERT_EQ(pView->m_program.m_sysSettings[6], 1);
        ASSERT_EQ(Panel().m_nPanelLevel, 1);
    }
    // The password 0001 typed on the Key Pad's password page (main-menu line 10), and back to the display level.
    void PasswordOnTheKeys() {
        OpenMenuLine(10);
        ASSERT_EQ(Panel().m_nPanelMenu, 11);
        Keys({panel::kKeySelect, panel::kKeyUp, panel::kKeyOk});
        ASSERT_EQ(pView->m_program.m_nPassword, 1);
        Keys({panel::kKeyBack, panel::kKeyBack});
        ASSERT_EQ(Panel().m_nPanelLevel, 1);
    }
    // H01 showing "PUMP STATION" on its first line, enabled by I01.
    void PumpStationScreen() {
        auto* h = static_cast<CHMI*>(PlaceOnSheet(pView, 10, "H01", CPoint(200, 100)));
        std::memset(h->m_screen, ' ', sizeof h->m_screen);
        std::memcpy(h->m_screen, "PUMP STATION", 12);
        PlaceOnSheet(pView, 2, "I01", CPoint(40, 40));
        LinkOnSheet(pView, "I01", "H01", "1");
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
    SimulatorOn();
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
    PumpStationScreen();
    KeyPad();
    ASSERT_EQ(Panel().m_nPanelPage, 0);
    RightButton();
    ASSERT_EQ(Panel().m_bKeyHold, 1);
    // Select held down: the Select-hold timer shows the HMI screens.
    const CPoint select = HoldKey(panel::kKeySelect);
    ASSERT_TRUE(env.Time().AdvanceUntil([&] { return Panel().m_bHmiShown != 0; }, 2000, 10));
    platform::test::Release(pView->GetSafeHwnd(), select);
    ASSERT_EQ(Cells(0, 12), "PUMP STATION");
    Key(panel::kKeyUp);
    EXPECT_EQ(Panel().m_nPanelPage, 1);
    EXPECT_EQ(Cells(0, 12), "PUMP STATION") << "the HMI screen stays";
    pView->m_program.m_nMenuHideMask = (1 << 2) | (1 << 3); // pages 2 and 3 hidden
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
    // list, and without key-hold Up and Down do nothing. The simulation's start leaves the page open.
    SimulatorOn();
    ASSERT_EQ(Panel().m_nPanelLevel, 2);
    ASSERT_EQ(Panel().m_nPanelMenu, 2);
    RightButton(); // key-hold off on the page
    ASSERT_EQ(Panel().m_bKeyHold, 0);
    Keys({panel::kKeyBack, panel::kKeyOk}); // the main menu on the parameter line, the list again
    ASSERT_EQ(Panel().m_nPanelMenu, 2);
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

// Set-up page 3 shows the project's SRM settings (a new project's 0 and 3). Select opens its digits on the
// second one; Left reaches the first and Right comes back, each stopping at the page's two digits. OK stores
// them in the project (marked modified), and a save and an open keep them on the page.
TEST_F(PanelKeysViewTest, SetupPageThreeDigitsAreTheProjectsAndStayAfterSaveAndOpen) {
    KeyPad();
    OpenSetupPageThree();
    EXPECT_EQ(Cells(13, 2), "03");
    // Browsing: Left and Right between the two digits.
    Key(panel::kKeyLeft);
    EXPECT_EQ(Panel().m_nPanelCursor, 13);
    Key(panel::kKeyRight);
    EXPECT_EQ(Panel().m_nPanelCursor, 14);
    pDoc->SetModifiedFlag(FALSE);
    Key(panel::kKeySelect);
    ASSERT_EQ(Panel().m_nPanelEditMode, 10);
    const struct {
        int key;
        int cell;
        const char* shown;
    } steps[] = {{panel::kKeyLeft, 13, "03"},  {panel::kKeyLeft, 13, "03"}, {panel::kKeyUp, 13, "13"},
                 {panel::kKeyUp, 13, "23"},    {panel::kKeyRight, 14, "23"}, {panel::kKeyRight, 14, "23"},
                 {panel::kKeyDown, 14, "22"},  {panel::kKeyDown, 14, "21"}};
    for (const auto& st : steps) {
        Key(st.key);
        EXPECT_EQ(Panel().m_nPanelCursor, st.cell);
        EXPECT_EQ(Cells(13, 2), st.shown);
    }
    Key(panel::kKeyOk);
    EXPECT_EQ(Panel().m_nPanelEditMode, 0);
    // Two different digits: each setting takes its own.
    EXPECT_EQ(pView->m_program.m_relaySettings[0], 2);
    EXPECT_EQ(pView->m_program.m_relaySettings[1], 1);
    EXPECT_TRUE(pDoc->IsModified());

    const std::string path = SaveAs("srm.gfb");
    CloseAndOpen(path);
    EXPECT_EQ(pView->m_program.m_relaySettings[0], 2);
    EXPECT_EQ(pView->m_program.m_relaySettings[1], 1);
    KeyPad();
    OpenSetupPageThree();
    EXPECT_EQ(Cells(13, 2), "21");
}

// The station number changed on set-up page 1 reaches the data link blocks that take the project's station,
// as Online > Set ID does: station 01 -> 02 (Select, Up on the units, OK) gives L01 station 2 mod 8 = 2 and
// register 8 x 2 + 1 = 17, without its own page being opened or committed.
TEST_F(PanelKeysViewTest, StationSetOnTheSetupPageReachesTheDataLinkBlocks) {
    ASSERT_EQ(pDoc->m_nStationId, 1);
    auto* pLink = dynamic_cast<CLink*>(PlaceOnSheet(pView, Code(BlockType::DataLink), "L01", CPoint(300, 300)));
    ASSERT_NE(pLink, nullptr);
    ASSERT_EQ(pLink->m_nParam[0], 0); // mode 1: the project's station
    Wire({}); // a complete program: I01 -> Q01, I01 -> L01
    PlaceOnSheet(pView, 5, "Q01", CPoint(700, 40));
    LinkOnSheet(pView, "I01", "Q01", "1");
    LinkOnSheet(pView, "I01", "L01", "1");
    KeyPad();
    OpenMenuLine(7);
    ASSERT_EQ(Panel().m_nSetupPage, 1);
    ASSERT_EQ(Panel().m_nPanelCursor, 14);
    EXPECT_EQ(Cells(13, 2), "01");
    Keys({panel::kKeySelect, panel::kKeyUp});
    EXPECT_EQ(Cells(13, 2), "02");
    Key(panel::kKeyOk);
    EXPECT_EQ(Panel().m_nPanelEditMode, 0);
    EXPECT_EQ(pDoc->m_nStationId, 2);
    EXPECT_EQ(pLink->m_nParam[5], 2);
    EXPECT_EQ(pLink->m_nParam[3], 17);
    EXPECT_TRUE(pDoc->IsModified());
}

// Online > Set ID while the Key Pad shows a block's pages with no block chosen (main-menu line 1) leaves the
// data link blocks' stations alone; shown on set-up page 1 (main-menu line 7), the page is written again with
// the new station under the cursor (cells 13 and 14), and the data link blocks take it: 13 mod 8 = 5, register
// 8 x 5 + 1 = 41.
TEST_F(PanelKeysViewTest, SetIdRewritesTheSetupPageAndLeavesTheLinksOnABlocklessPage) {
    auto* pLink = dynamic_cast<CLink*>(PlaceOnSheet(pView, Code(BlockType::DataLink), "L01", CPoint(300, 300)));
    ASSERT_NE(pLink, nullptr);
    ASSERT_EQ(pLink->m_nParam[0], 0); // mode 1: the project's station
    Wire({});
    PlaceOnSheet(pView, 5, "Q01", CPoint(700, 40));
    LinkOnSheet(pView, "I01", "Q01", "1");
    LinkOnSheet(pView, "I01", "L01", "1");
    KeyPad();
    auto setId = [&](const char* station) {
        env.Respond().Expect(CSetIdDlg::IDD, [station](platform::test::DialogDriver& d) {
            d.SetText(CSetIdDlg::kStationEdit, station);
            d.Ok();
        });
        Command(ID_ONLINE_SET_ID);
        ASSERT_TRUE(env.Respond().VerifyAllAnswered());
    };

    OpenMenuLine(1);
    ASSERT_EQ(Panel().m_nPanelLevel, 2);
    ASSERT_EQ(Panel().m_nPanelMenu, 2);
    ASSERT_EQ(Panel().m_pPanelBlock, nullptr);
    const int nStationBefore = pLink->m_nParam[5], nRegisterBefore = pLink->m_nParam[3];
    setId("10");
    EXPECT_EQ(pDoc->m_nStationId, 10);
    EXPECT_EQ(pLink->m_nParam[5], nStationBefore);
    EXPECT_EQ(pLink->m_nParam[3], nRegisterBefore);
    Keys({panel::kKeyBack, panel::kKeyBack});
    ASSERT_EQ(Panel().m_nPanelLevel, 1);

    OpenMenuLine(7);
    ASSERT_EQ(Panel().m_nSetupPage, 1);
    ASSERT_EQ(Panel().m_nPanelCursor, 14);
    EXPECT_EQ(Cells(13, 2), "10");
    setId("13");
    EXPECT_EQ(Cells(13, 2), "13") << "the set-up page shows the new station, the cursor's glyph taken anew";
    EXPECT_EQ(Panel().m_nPanelCursorGlyph, Panel().m_lcd.At(14));
    EXPECT_EQ(pLink->m_nParam[5], 5);
    EXPECT_EQ(pLink->m_nParam[3], 41);
}

// A new operand chosen on the keys for an input of a block already in the program changes the program: the
// document is marked, so that File > Close asks before the change is lost. B001 (AND) reads I01 on input 1;
// Co, OK, Up on the kind (I01 -> X01), OK: the input reads X01.
TEST_F(PanelKeysViewTest, OperandChosenForAProgramBlocksInputMarksTheDocument) {
    PlaceOnSheet(pView, Code(BlockType::And), "B001", CPoint(300, 160));
    Wire({"B001"});
    SaveAs("operand.gfb");
    ASSERT_FALSE(pDoc->IsModified());
    KeyPad();
    Keys({panel::kKeyBack, panel::kKeyOk}); // program editing on Q01
    ASSERT_EQ(Panel().m_nPanelMenu, 1);
    Keys({panel::kKeyLeft, panel::kKeyLeft}); // Q01's input, then the block feeding it
    ASSERT_NE(Panel().m_pPanelBlock, nullptr);
    ASSERT_EQ(Panel().m_pPanelBlock->m_strSymbol, "B001");
    Keys({panel::kKeyLeft, panel::kKeyOk, panel::kKeyOk}); // input 1: Co, the operand
    ASSERT_EQ(Panel().m_nPanelEditMode, 2);
    Keys({panel::kKeyUp, panel::kKeyOk});
    EXPECT_EQ(Panel().m_nPanelEditMode, 0);
    const PinRecord* in = nullptr;
    for (const PinRecord& p : pView->m_program.m_pinTable.m_pins)
        if (p.m_strBlockSymbol == "B001" && p.m_nPinKind == 0 && p.m_strPinNo == "1")
            in = &p;
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->m_strConnection, "X01");
    EXPECT_TRUE(pDoc->IsModified());
}

// The analog set-up page from its first cell to its last: Right and Left along each line's gain digits,
// offset sign and offset digits (never beyond them), Down to the next line. On the second input's offset
// sign Select opens the digits: the sign turned to plus, Right to the tens (1) and the units (1), OK stores
// +11 for input 2 and leaves its gain.
TEST_F(PanelKeysViewTest, AnalogPageLeftAndRightReachEveryDigit) {
    KeyPad();
    OpenMenuLine(9);
    ASSERT_EQ(Panel().m_nPanelMenu, 10);
    ASSERT_EQ(Panel().m_nPanelCursor, 11);
    const struct {
        int key;
        int cell;
    } walk[] = {{panel::kKeyLeft, 11},  {panel::kKeyRight, 12}, {panel::kKeyRight, 13}, {panel::kKeyRight, 13},
                {panel::kKeyDown, 29},  {panel::kKeyRight, 29}, {panel::kKeyLeft, 28},  {panel::kKeyLeft, 27},
                {panel::kKeyLeft, 27},  {panel::kKeyDown, 43},  {panel::kKeyLeft, 43},  {panel::kKeyRight, 44},
                {panel::kKeyRight, 45}, {panel::kKeyRight, 45}, {panel::kKeyDown, 61},  {panel::kKeyRight, 61},
                {panel::kKeyLeft, 60},  {panel::kKeyLeft, 59},  {panel::kKeyLeft, 59}};
    for (const auto& w : walk) {
        Key(w.key);
        ASSERT_EQ(Panel().m_nPanelCursor, w.cell);
    }
    EXPECT_EQ(Cells(59, 3), "-00");
    const int kGlyphPlus = 290;
    Keys({panel::kKeySelect, panel::kKeyUp, panel::kKeyRight, panel::kKeyUp, panel::kKeyRight, panel::kKeyUp});
    EXPECT_EQ(Panel().m_nPanelCursor, 61);
    Key(panel::kKeyOk);
    EXPECT_EQ(pView->m_program.m_analogOffsetPos[1], 1);
    EXPECT_EQ(pView->m_program.m_analogOffset[1], 11);
    EXPECT_EQ(pView->m_program.m_analogGain[1], 10);
    EXPECT_EQ(Panel().m_lcd.At(59), kGlyphPlus);
    EXPECT_EQ(Cells(60, 2), "11");
}

// Options > Panel Menu Entries: the boxes of status pages 2 (bit 2) and 6 (bit 10) unticked hide those pages
// from Up on the Key Pad's status screen. The word is the project's: the change marks it modified, the file
// holds it as the last word of the table after the pages-across word, and an open brings it back.
TEST_F(PanelKeysViewTest, PanelMenuEntriesAreKeptWithTheProject) {
    pDoc->SetModifiedFlag(FALSE);
    env.Respond().Expect(2036, [](platform::test::DialogDriver& d) {
        EXPECT_EQ(d.Checked(1299), 1);
        EXPECT_EQ(d.Checked(1307), 1);
        d.Click(1299);
        d.Click(1307);
        d.Ok();
    });
    Command(ID_OPTION_PANEL_MENU);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_TRUE(pDoc->IsModified());
    auto pagesByUp = [&] {
        std::vector<int> pages;
        for (int i = 0; i < 6; ++i) {
            Key(panel::kKeyUp);
            pages.push_back(Panel().m_nPanelPage);
        }
        return pages;
    };
    KeyPad();
    EXPECT_EQ(pagesByUp(), (std::vector<int>{1, 3, 4, 5, 7, 8}));

    const std::string path = SaveAs("mask.gfb");
    // The file ends with the table's last word, then the language pair, the SRM pair and the signed-values
    // word, the capacity-file choice, the summer-time mode and its five values, and system setting 8.
    const std::string bytes = FileBytes(path);
    ASSERT_GT(bytes.size(), 56u);
    const size_t at = bytes.size() - 56;
    EXPECT_EQ(bytes.substr(at, 4), std::string("\x04\x04\x00\x00", 4));

    CloseAndOpen(path);
    KeyPad();
    EXPECT_EQ(pagesByUp(), (std::vector<int>{1, 3, 4, 5, 7, 8}));
    env.Respond().Expect(2036, [](platform::test::DialogDriver& d) {
        EXPECT_EQ(d.Checked(1298), 1);
        EXPECT_EQ(d.Checked(1299), 0);
        EXPECT_EQ(d.Checked(1307), 0);
        d.Cancel();
    });
    Command(ID_OPTION_PANEL_MENU);
    EXPECT_FALSE(pDoc->IsModified()) << "Cancel changes nothing";
}

// A password set on the keys refuses the program entry with the notice: the screen blank but the password
// word on the entry's line and the mark at its column 11. Further down the menu (its window scrolled to line
// 1) the clear-program entry's notice blanks the lines up to the window's last and uses the window's first.
// Timer 8 brings the main menu back.
TEST_F(PanelKeysViewTest, RefusalNoticeBlanksTheScreenAndShowsThePasswordWord) {
    KeyPad();
    OpenMenuLine(10);
    ASSERT_EQ(Panel().m_nPanelMenu, 11);
    ASSERT_EQ(Panel().m_nPanelCursor, 39);
    Keys({panel::kKeySelect, panel::kKeyUp, panel::kKeyOk}); // password 0001
    ASSERT_EQ(pView->m_program.m_nPassword, 1);
    Key(panel::kKeyBack);
    ASSERT_EQ(Panel().m_nPanelMenu, 0);
    for (int i = 0; i < 10; ++i)
        Key(panel::kKeyUp);
    ASSERT_EQ(Panel().m_nPanelCursor, 0);
    ASSERT_EQ(Panel().m_nLcdTopLine, 0);
    Key(panel::kKeyOk);
    const std::string blank(16, ' ');
    EXPECT_EQ(Panel().WindowText(), (std::array<std::string, 4>{"PASSWORD   {498}    ", blank, blank, blank}));
    ASSERT_TRUE(env.Time().AdvanceUntil([&] { return Panel().m_bReturnPending == 0; }, 3000, 100));
    EXPECT_EQ(Cells(1, 7), "PROGRAM");

    for (int i = 0; i < 4; ++i)
        Key(panel::kKeyDown);
    ASSERT_EQ(Panel().m_nPanelCursor, 64);
    ASSERT_EQ(Panel().m_nLcdTopLine, 1);
    Key(panel::kKeyOk);
    EXPECT_EQ(Panel().WindowText(), (std::array<std::string, 4>{"PASSWORD   {498}    ", blank, blank, blank}));
    for (int cell = 0; cell < 16; ++cell)
        EXPECT_EQ(Panel().m_lcd.At(cell), panel::kGlyphBlank) << "line 0, above the window, is blanked too";
    ASSERT_TRUE(env.Time().AdvanceUntil([&] { return Panel().m_bReturnPending == 0; }, 3000, 100));
    EXPECT_EQ(Cells(65, 10), "CLEAR PROG");
}

// Simulating with a password set (0001 on the keys), status page 7 or 8 chosen and then H01 active (I01
// switched on at its terminal): Back opens the password prompt over the screen, and Left and Right there turn
// the page's unit (volts or milliamperes, Celsius or Fahrenheit) and walk the prompt's cursor over its digits;
// the prompt stays as it is, through the next scans and blinks, in browsing and in digit edit. Select types on
// the digit the cursor was left on, and 0001 typed there opens the menus.
class PasswordPromptTest : public PanelKeysViewTest {
protected:
    void LeftAndRightOverThePrompt(int page, int CPanelEmulator::*unit);
};

void PasswordPromptTest::LeftAndRightOverThePrompt(int page, int CPanelEmulator::*unit) {
    PumpStationScreen();
    KeyPad();
    ASSERT_NO_FATAL_FAILURE(PasswordOnTheKeys());
    SimulatorOn(); // the first run's analog input window closed by its command, off the picture's keys
    ASSERT_EQ(Panel().m_nPanelLevel, 1);
    for (int i = 0; i < page; ++i)
        Key(panel::kKeyUp);
    ASSERT_EQ(Panel().m_nPanelPage, page);
    ASSERT_EQ(Panel().m_nHmiCount, 0);
    // I01 on at its terminal: the next scans make H01 the active screen.
    ClickInputTerminal(0);
    ASSERT_TRUE(env.Time().AdvanceUntil([&] { return Panel().m_nHmiCount == 1; }, 5000, 100));
    env.Pump();
    ASSERT_EQ(Cells(0, 12), "PUMP STATION");
    Key(panel::kKeyBack);
    ASSERT_EQ(Panel().m_bPasswordPrompt, 1);
    ASSERT_EQ(Panel().m_nPanelLevel, 1);
    const std::string prompt = Cells(0, 64);
    ASSERT_EQ(prompt.substr(0, 8), "PASSWORD");
    ASSERT_EQ(Panel().m_nPanelCursor, 39);
    const int unitBefore = Panel().*unit;
    int turns = 0;
    // Browsing: the cursor walks the digits (36-39).
    const struct {
        int key, cell;
    } browse[] = {{panel::kKeyLeft, 38}, {panel::kKeyRight, 39}, {panel::kKeyLeft, 38}, {panel::kKeyLeft, 37}};
    for (const auto& b : browse) {
        SCOPED_TRACE(b.cell);
        Key(b.key);
        ++turns;
        pView->UpdateWindow();
        EXPECT_EQ(Panel().m_nPanelCursor, b.cell);
        EXPECT_EQ(Cells(0, 64), prompt);
        EXPECT_EQ(Panel().m_bPasswordPrompt, 1);
        EXPECT_EQ(Panel().*unit, (unitBefore + turns) % 2) << "the page's unit turns";
        env.Time().Advance(800);
        EXPECT_EQ(Cells(0, 64), prompt) << "after the scans and blinks";
    }
    // Digit edit from cell 37: Right twice to the last digit, Up types 0001, which stays on the screen.
    Key(panel::kKeySelect);
    ASSERT_EQ(Panel().m_nPanelEditMode, 10);
    EXPECT_EQ(Panel().m_nPanelCursor, 37);
    Keys({panel::kKeyRight, panel::kKeyRight, panel::kKeyUp});
    turns += 2;
    pView->UpdateWindow();
    EXPECT_EQ(Panel().m_nPanelCursor, 39);
    const std::string editing = Cells(0, 64);
    EXPECT_EQ(editing.substr(36, 4), "0001");
    EXPECT_EQ(editing.substr(0, 8), "PASSWORD");
    env.Time().Advance(800);
    EXPECT_EQ(Cells(0, 64), editing) << "after the scans and blinks";
    EXPECT_EQ(Panel().*unit, (unitBefore + turns) % 2);
    Key(panel::kKeyOk);
    EXPECT_EQ(Panel().m_bPasswordPrompt, 0);
    EXPECT_EQ(Panel().m_nPanelLevel, 2);
    EXPECT_EQ(Panel().m_nPanelMenu, 0);
    Command(ID_VIEW_SIMULATOR);
}

TEST_F(PasswordPromptTest, LeftAndRightLeaveThePasswordPromptOverAnHmiScreen) {
    LeftAndRightOverThePrompt(7, &CPanelEmulator::m_bAnalogShowMa);
}

TEST_F(PasswordPromptTest, LeftAndRightLeaveThePasswordPromptOverAnHmiScreenOnTheTemperaturePage) {
    LeftAndRightOverThePrompt(8, &CPanelEmulator::m_bTempShowF);
}

// Simulator on and off in Key Pad mode keep the menu level: on the main menu the menu of the new mode comes
// with the cursor on its first line; a block's parameter page stays, and after the simulation it is drawn
// again with the link poll's timer armed.
TEST_F(PanelKeysViewTest, SimulatorSwitchKeepsTheMenusAndTheParameterPage) {
    auto* t = static_cast<CTimer*>(PlaceOnSheet(pView, 20, "B001", CPoint(200, 100)));
    t->m_nTimerNo = 1;
    Wire({"B001"});
    KeyPad();
    OpenMenuLine(7);
    Key(panel::kKeyBack); // the main menu, on line 7
    ASSERT_EQ(Panel().m_nPanelMenu, 0);
    ASSERT_EQ(Panel().m_nPanelCursor, 112);
    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    EXPECT_EQ(Panel().m_nPanelLevel, 2);
    EXPECT_EQ(Panel().m_nPanelMenu, 0);
    EXPECT_EQ(Panel().m_nPanelCursor, 0);
    EXPECT_EQ(Cells(65, 5), "WRITE") << "the live menu";
    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 0);
    EXPECT_EQ(Panel().m_nPanelLevel, 2);
    EXPECT_EQ(Panel().m_nPanelMenu, 0);
    EXPECT_EQ(Cells(65, 10), "CLEAR PROG") << "the Key Pad's menu";

    Keys({panel::kKeyDown, panel::kKeyOk}); // the parameter list on the timer
    ASSERT_EQ(Panel().m_nPanelMenu, 2);
    ASSERT_EQ(Panel().m_pPanelBlock, t);
    Command(ID_VIEW_SIMULATOR);
    EXPECT_EQ(Panel().m_nPanelLevel, 2);
    EXPECT_EQ(Panel().m_nPanelMenu, 2);
    EXPECT_EQ(Panel().m_pPanelBlock, t);
    for (const auto& timer : platform::GetTimers(pView->GetSafeHwnd()))
        ASSERT_NE(timer.id, 6u);
    Command(ID_VIEW_SIMULATOR);
    EXPECT_EQ(Panel().m_nPanelMenu, 2);
    EXPECT_EQ(Panel().m_pPanelBlock, t);
    EXPECT_EQ(Cells(0, 4), "B001");
    EXPECT_EQ(Cells(13, 3), "T01");
    bool armed = false;
    for (const auto& timer : platform::GetTimers(pView->GetSafeHwnd()))
        armed |= timer.id == 6u && timer.period == 400u;
    EXPECT_TRUE(armed) << "the link poll's timer";
}

// Key-hold turned on over the data-register list survives the Simulator, which puts the panel on the main
// menu's first line. There Back does nothing in key-hold mode and the right button does not turn the mode off,
// so Up and Down still move the pointer: Down to the register line, OK, and the right button ends the mode on
// the list. Keys that did nothing in key-hold mode would leave no panel key that works.
TEST_F(PanelKeysViewTest, KeyHoldThatSurvivesTheSimulatorStillMovesTheMainMenuPointer) {
    auto* t = static_cast<CTimer*>(PlaceOnSheet(pView, 20, "B001", CPoint(200, 100)));
    t->m_nTimerNo = 1;
    Wire({"B001"});
    KeyPad();
    OpenMenuLine(3); // the data-register list
    ASSERT_EQ(Panel().m_nPanelMenu, 4);
    RightButton();
    ASSERT_EQ(Panel().m_bKeyHold, 1);
    SimulatorOn();
    ASSERT_EQ(Panel().m_nPanelMenu, 0);
    ASSERT_EQ(Panel().m_nPanelCursor, 0);
    ASSERT_EQ(Panel().m_bKeyHold, 1) << "nothing on the way turns the mode off";
    Key(panel::kKeyBack);
    EXPECT_EQ(Panel().m_nPanelLevel, 2) << "Back does nothing in key-hold mode";
    EXPECT_EQ(Panel().m_nPanelMenu, 0);
    RightButton();
    EXPECT_EQ(Panel().m_bKeyHold, 1) << "the right button does not toggle the mode on the main menu";
    Keys({panel::kKeyDown, panel::kKeyDown, panel::kKeyDown});
    EXPECT_EQ(Panel().m_nPanelCursor, 48);
    Key(panel::kKeyUp);
    EXPECT_EQ(Panel().m_nPanelCursor, 32);
    Keys({panel::kKeyDown, panel::kKeyOk});
    ASSERT_EQ(Panel().m_nPanelMenu, 4);
    RightButton();
    EXPECT_EQ(Panel().m_bKeyHold, 0);
}

// With the arrow keys as inputs Z01-Z04: Ctrl pressed on the status screen, then Ctrl+F (View > FBD) opens its
// question, and Ctrl is let go while the question has the keyboard. Back on the Key Pad, Up is Z01 only while
// held: no Ctrl latch is left behind.
TEST_F(PanelKeysViewTest, CtrlLetGoInADialogLeavesNoLatch) {
    PlaceOnSheet(pView, 2, "I01", CPoint(40, 40));
    PlaceOnSheet(pView, 5, "Q01", CPoint(300, 40));
    LinkOnSheet(pView, "I01", "Q01", "1");
    KeyPad();
    KeyInputOn();
    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    ASSERT_EQ(Panel().m_nPanelPage, 0);

    env.Respond().Expect(CQuestionDlg::IDD, [](platform::test::DialogDriver& d) {
        platform::test::KeyUp('F');
        platform::test::KeyUp(VK_CONTROL);
        d.Cancel();
    });
    pView->SetFocus();
    platform::test::KeyDown(VK_CONTROL);
    platform::test::KeyDown('F');
    env.Pump();
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    ASSERT_EQ(Panel().m_bKeyPad, 0);
    KeyPad();
    ASSERT_EQ(Panel().m_nPanelLevel, 1);
    const CPoint up = HoldKey(panel::kKeyUp);
    EXPECT_EQ(pView->m_program.m_ioState.Z[0], 1) << "on while held";
    platform::test::Release(pView->GetSafeHwnd(), up);
    EXPECT_EQ(pView->m_program.m_ioState.Z[0], 0) << "off when let go";
    Command(ID_VIEW_SIMULATOR);
}

// The arrow keys turned into inputs by Online > Set ID while Key Pad is on: on the status screen, Up pressed
// and let go with Ctrl held leaves Z01 on (the Ctrl latch), and letting Ctrl go releases it.
TEST_F(PanelKeysViewTest, ZKeysTurnedOnBySetIdLatchUnderCtrl) {
    PlaceOnSheet(pView, 2, "I01", CPoint(40, 40));
    PlaceOnSheet(pView, 5, "Q01", CPoint(300, 40));
    LinkOnSheet(pView, "I01", "Q01", "1");
    ASSERT_EQ(pView->m_program.m_sysSettings[6], 0);
    KeyPad();
    ASSERT_EQ(Panel().m_nPanelLevel, 1);
    ASSERT_EQ(Panel().m_nPanelPage, 0);
    env.Respond().Expect(CSetIdDlg::IDD, [](platform::test::DialogDriver& d) {
        ASSERT_EQ(d.Checked(CSetIdDlg::kZKeysCheck), BST_UNCHECKED);
        d.Click(CSetIdDlg::kZKeysCheck);
        d.Ok();
    });
    Command(ID_ONLINE_SET_ID);
    ASSERT_TRUE(env.Respond().VerifyAllAnswered());
    ASSERT_EQ(pView->m_program.m_sysSettings[6], 1);

    pView->SetFocus();
    platform::test::KeyDown(VK_CONTROL);
    env.Pump();
    const CPoint up = HoldKey(panel::kKeyUp);
    EXPECT_EQ(pView->m_bZKey[0], 1) << "on while held";
    platform::test::Release(pView->GetSafeHwnd(), up);
    EXPECT_EQ(pView->m_bZKey[0], 1) << "held by Ctrl";
    platform::test::KeyUp(VK_CONTROL);
    env.Pump();
    EXPECT_EQ(pView->m_bZKey[0], 0) << "released with Ctrl";
}

// With the arrow keys as inputs, a password set and H01 on while simulating, Back opens the password prompt
// over the screen. There the arrow keys stay the relay's inputs: Up is Z01 while it is held. With Ctrl held,
// Left walks the prompt's cursor to the third digit all the same, and Z02 stays on until Ctrl is let go.
TEST_F(PanelKeysViewTest, ArrowKeysAtThePasswordPromptAreInputsAndKeys) {
    PlaceOnSheet(pView, 14, "High001", CPoint(40, 40));
    auto* h = static_cast<CHMI*>(PlaceOnSheet(pView, 10, "H01", CPoint(200, 40)));
    std::memset(h->m_screen, ' ', sizeof h->m_screen);
    std::memcpy(h->m_screen, "SCREEN ONE", 10);
    LinkOnSheet(pView, "High001", "H01", "1");
    KeyPad();
    KeyInputOn();
    ASSERT_NO_FATAL_FAILURE(PasswordOnTheKeys());
    SimulatorOn();
    ASSERT_TRUE(env.Time().AdvanceUntil([&] { return Panel().m_nHmiCount == 1; }, 5000, 100));
    Key(panel::kKeyBack);
    ASSERT_EQ(Panel().m_bPasswordPrompt, 1);
    ASSERT_EQ(Panel().m_nPanelCursor, 39);

    const CPoint up = HoldKey(panel::kKeyUp);
    EXPECT_EQ(pView->m_program.m_ioState.Z[0], 1) << "Z01 on while Up is held";
    platform::test::Release(pView->GetSafeHwnd(), up);
    EXPECT_EQ(pView->m_program.m_ioState.Z[0], 0) << "and off when it is let go";
    EXPECT_EQ(Panel().m_bPasswordPrompt, 1);

    pView->SetFocus();
    platform::test::KeyDown(VK_CONTROL);
    env.Pump();
    Key(panel::kKeyLeft);
    EXPECT_EQ(Panel().m_nPanelCursor, 38) << "Left acts under Ctrl";
    EXPECT_EQ(pView->m_program.m_ioState.Z[1], 1) << "Z02 held by Ctrl";
    platform::test::KeyUp(VK_CONTROL);
    env.Pump();
    EXPECT_EQ(pView->m_program.m_ioState.Z[1], 0) << "released with Ctrl";
    EXPECT_EQ(Panel().m_bPasswordPrompt, 1);
    Command(ID_VIEW_SIMULATOR);
}

// Simulating with the password 0001 and H01 on, Back opens the password prompt; Select starts the typing, and a
// second Select while typing changes nothing: the 1 typed on the last digit stays, and OK opens the menus.
TEST_F(PanelKeysViewTest, SelectWhileTypingThePromptKeepsTheTypedDigits) {
    PlaceOnSheet(pView, 14, "High001", CPoint(40, 40));
    auto* h = static_cast<CHMI*>(PlaceOnSheet(pView, 10, "H01", CPoint(200, 40)));
    std::memset(h->m_screen, ' ', sizeof h->m_screen);
    std::memcpy(h->m_screen, "SCREEN ONE", 10);
    LinkOnSheet(pView, "High001", "H01", "1");
    KeyPad();
    ASSERT_NO_FATAL_FAILURE(PasswordOnTheKeys());
    SimulatorOn();
    ASSERT_TRUE(env.Time().AdvanceUntil([&] { return Panel().m_nHmiCount == 1; }, 5000, 100));
    Key(panel::kKeyBack);
    ASSERT_EQ(Panel().m_bPasswordPrompt, 1);
    ASSERT_EQ(Panel().m_nPanelCursor, 39);
    Keys({panel::kKeySelect, panel::kKeyUp});
    ASSERT_EQ(Panel().m_nPanelEditMode, 10);
    ASSERT_EQ(Cells(36, 4), "0001");
    Key(panel::kKeySelect);
    EXPECT_EQ(Panel().m_nPanelEditMode, 10);
    EXPECT_EQ(Panel().m_nPanelCursor, 39);
    EXPECT_EQ(Cells(36, 4), "0001") << "the typed digit stays";
    Key(panel::kKeyOk);
    EXPECT_EQ(Panel().m_bPasswordPrompt, 0);
    EXPECT_EQ(Panel().m_nPanelLevel, 2);
    EXPECT_EQ(Panel().m_nPanelMenu, 0);
    Command(ID_VIEW_SIMULATOR);
}

// With the arrow keys as inputs and two HMI screens on, key-hold Up walks from the screens to the status pages
// behind them (page 0, then page 1). A simulation that ends and starts again starts over with the screens: the
// highest one shows, and Back opens the main menu.
TEST_F(PanelKeysViewTest, ScreensPickedByHandEndWithTheSimulation) {
    PlaceOnSheet(pView, 14, "High001", CPoint(40, 40));
    for (const char* symbol : {"H01", "H02"}) {
        auto* h = static_cast<CHMI*>(PlaceOnSheet(pView, 10, symbol, CPoint(200, symbol[2] == '1' ? 40 : 200)));
        std::memset(h->m_screen, ' ', sizeof h->m_screen);
        std::memcpy(h->m_screen, symbol[2] == '1' ? "SCREEN ONE" : "SCREEN TWO", 10);
        LinkOnSheet(pView, "High001", symbol, "1");
    }
    KeyPad();
    KeyInputOn();
    SimulatorOn();
    ASSERT_TRUE(env.Time().AdvanceUntil([&] { return Panel().m_nHmiCount == 2; }, 5000, 100));
    ASSERT_EQ(Cells(0, 10), "SCREEN TWO");
    RightButton();
    ASSERT_EQ(Panel().m_bKeyHold, 1);
    Keys({panel::kKeyUp, panel::kKeyUp, panel::kKeyUp});
    RightButton();
    ASSERT_EQ(Panel().m_bKeyHold, 0);
    ASSERT_EQ(Panel().m_nCurHmi, 39) << "status page 1";
    ASSERT_EQ(Panel().m_bHmiManual, 1);
    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 0);
    EXPECT_EQ(Panel().m_nHmiCount, 0);
    Command(ID_VIEW_SIMULATOR);
    ASSERT_TRUE(env.Time().AdvanceUntil([&] { return Panel().m_nHmiCount == 2; }, 5000, 100));
    env.Time().Advance(400);
    EXPECT_EQ(Panel().m_bHmiManual, 0);
    EXPECT_EQ(Panel().m_nCurHmi, 2);
    EXPECT_EQ(Cells(0, 10), "SCREEN TWO");
    Key(panel::kKeyBack);
    EXPECT_EQ(Panel().m_nPanelLevel, 2);
    EXPECT_EQ(Panel().m_nPanelMenu, 0);
    Command(ID_VIEW_SIMULATOR);
}

// The simulation's scan goes on choosing the active HMI screen while the sheet is shown. Screens 1 and 2 are on
// from the start, screen 3 comes on two seconds later (timer B001 behind it). Screen 1 is chosen by hand
// (key-hold Up from screen 2), then View > FBD; screen 3 comes on while the sheet is shown, and as a screen that
// comes on with a higher number than the one chosen by hand it is the one Key Pad shows again.
TEST_F(PanelKeysViewTest, ScreenThatComesOnWhileTheSheetIsShownIsTheOneKeyPadShows) {
    PlaceOnSheet(pView, 14, "High001", CPoint(40, 40));
    auto* t = static_cast<CTimer*>(PlaceOnSheet(pView, 20, "B001", CPoint(200, 360)));
    t->m_nMode = 0, t->m_nTimeBase1 = 0, t->m_fPreset1 = 2.0f;
    LinkOnSheet(pView, "High001", "B001", "1");
    const struct {
        const char* symbol;
        const char* text;
        const char* source;
    } screens[] = {{"H01", "SCREEN ONE", "High001"}, {"H02", "SCREEN TWO", "High001"}, {"H03", "SCREEN THREE", "B001"}};
    int y = 40;
    CHMI* h3 = nullptr;
    for (const auto& c : screens) {
        auto* h = static_cast<CHMI*>(PlaceOnSheet(pView, 10, c.symbol, CPoint(420, y)));
        h3 = h;
        y += 140;
        std::memset(h->m_screen, ' ', sizeof h->m_screen);
        std::memcpy(h->m_screen, c.text, std::strlen(c.text));
        LinkOnSheet(pView, c.source, c.symbol, "1");
    }
    KeyPad();
    KeyInputOn();
    SimulatorOn();
    ASSERT_TRUE(env.Time().AdvanceUntil([&] { return Panel().m_nHmiCount == 2; }, 1000, 20));
    ASSERT_EQ(Cells(0, 10), "SCREEN TWO");
    RightButton();
    Key(panel::kKeyUp);
    RightButton();
    ASSERT_EQ(Panel().m_nCurHmi, 1);
    ASSERT_EQ(Panel().m_bHmiManual, 1);
    ASSERT_EQ(Cells(0, 10), "SCREEN ONE");
    env.Respond().Expect(CQuestionDlg::IDD, [](platform::test::DialogDriver& d) { d.Cancel(); });
    Command(ID_VIEW_FBD);
    ASSERT_EQ(Panel().m_bKeyPad, 0);
    ASSERT_TRUE(env.Time().AdvanceUntil([&] { return h3->m_nValue != 0; }, 5000, 100));
    env.Time().Advance(400);
    Command(ID_VIEW_KEYPAD);
    ASSERT_EQ(Panel().m_bKeyPad, 1);
    env.Time().Advance(400);
    EXPECT_EQ(Panel().m_nCurHmi, 3);
    EXPECT_EQ(Cells(0, 12), "SCREEN THREE");
    Command(ID_VIEW_SIMULATOR);
}

// A refused entry's notice ends, by its one-second timer or by the first key released meanwhile (which does
// nothing else), on the main menu as OK left it: the cursor on the refused line, the window where it was. The
// password 0001 typed on the keys refuses the Key Pad's Write entry (line 5, the window on lines 2-5) and the
// running program's password entry (line 6 of its menu, the window on lines 3-6).
TEST_F(PanelKeysViewTest, MenuAfterARefusalNoticeStandsAsOkLeftIt) {
    KeyPad();
    ASSERT_NO_FATAL_FAILURE(PasswordOnTheKeys());
    const struct {
        const char* name;
        bool live;
        int line, top;
        int key; // released during the notice; -1: the timer ends it
        std::array<const char*, 4> words; // columns 1-10 of the window's lines
    } cases[] = {
        {"Key Pad, Write, the timer", false, 5, 2, -1, {"RUN       ", "DATA REG  ", "CLEAR PROG", "WRITE     "}},
        {"Key Pad, Write, Down released", false, 5, 2, panel::kKeyDown,
         {"RUN       ", "DATA REG  ", "CLEAR PROG", "WRITE     "}},
        {"simulating, password, Up released", true, 6, 3, panel::kKeyUp,
         {"DATA REG  ", "WRITE     ", "SET CLOCK ", "PASSWORD  "}},
        {"simulating, password, the timer", true, 6, 3, -1, {"DATA REG  ", "WRITE     ", "SET CLOCK ", "PASSWORD  "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.live && !pView->m_simulator.m_bSimulation)
            SimulatorOn();
        ASSERT_EQ(Panel().m_nPanelLevel, 1);
        Key(panel::kKeyBack);
        ASSERT_EQ(Panel().m_nPanelLevel, 2);
        for (int i = 0; i < c.line; ++i)
            Key(panel::kKeyDown);
        ASSERT_EQ(Panel().m_nPanelCursor, 16 * c.line);
        ASSERT_EQ(Panel().m_nLcdTopLine, c.top);
        Key(panel::kKeyOk);
        ASSERT_EQ(Panel().m_bReturnPending, 1);
        ASSERT_EQ(Panel().WindowText()[0], "PASSWORD   {498}    ");
        if (c.key < 0)
            ASSERT_TRUE(env.Time().AdvanceUntil([&] { return Panel().m_bReturnPending == 0; }, 3000, 100));
        else
            Key(c.key);
        EXPECT_EQ(Panel().m_bReturnPending, 0);
        EXPECT_EQ(Panel().m_nPanelMenu, 0);
        EXPECT_EQ(Panel().m_nPanelCursor, 16 * c.line) << "the pointer on the refused entry";
        EXPECT_EQ(Panel().m_nPanelCursorGlyph, panel::kGlyphMenuMark);
        EXPECT_EQ(Panel().m_nLcdTopLine, c.top);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Cells(16 * (c.top + i) + 1, 10), c.words[static_cast<size_t>(i)]) << "window line " << i;
        Key(panel::kKeyBack);
    }
    Command(ID_VIEW_SIMULATOR);
}

// Two counters placed with their tool in the 1 kHz compare mode with the time 01.50, I01 their input and
// enable; the second's time fed by Ai01, set to 2.00 V on the picture's plus button. While the simulation
// runs their measuring window (0.5 s a step), the parameter page's time line keeps the set time, 01.50 and
// the 2.00 its source gives, with the window at 0.5 and 1.0 alike.
TEST_F(PanelKeysViewTest, RunningCounterPageKeepsTheSetTimeWhileItsWindowRuns) {
    CCounter* first = PlaceCompareCounter(CPoint(300, 100), "01.50", "0", "0");
    CCounter* second = PlaceCompareCounter(CPoint(300, 400), "01.50", "0", "0");
    ASSERT_EQ(first->m_strSymbol, "B001");
    ASSERT_EQ(second->m_strSymbol, "B002");
    WireCompareCounters({"B001", "B002"});
    PlaceOnSheet(pView, 3, "Ai01", CPoint(40, 500));
    LinkOnSheet(pView, "Ai01", "B002", "3");
    KeyPad();
    SimulatorOn();
    for (int i = 0; i < 2; ++i) {
        const RECT& plus = Panel().m_layout.m_analogCtlRects[0][2];
        const CPoint pt = ClientPointOf(CPoint((plus.left + plus.right) / 2, (plus.top + plus.bottom) / 2));
        platform::test::Move(pView->GetSafeHwnd(), pt);
        platform::test::Click(pView->GetSafeHwnd(), pt);
    }
    ASSERT_FLOAT_EQ(pView->m_program.m_analogValues[1], 2.0f);
    ClickInputTerminal(0);
    OpenParameterList();
    const struct {
        CCounter* counter;
        const char* time;
    } pages[] = {{first, "01.50"}, {second, "02.00"}};
    for (const auto& page : pages) {
        SCOPED_TRACE(page.time);
        ASSERT_EQ(Panel().m_pPanelBlock, page.counter);
        for (float window : {0.5f, 1.0f}) {
            ASSERT_TRUE(env.Time().AdvanceUntil([&] { return page.counter->m_fCurFixedTime == window; }, 5000, 10));
            pView->Invalidate();
            pView->UpdateWindow();
            EXPECT_EQ(Cells(16, 12), " T  " + std::string(page.time) + "Sec") << "window at " << window;
        }
        Key(panel::kKeyRight); // the next block of the list
    }
    Command(ID_VIEW_SIMULATOR);
}

// Simulating with the password 0001 and H01 on (I01 at its terminal), Back opens the password prompt and a
// digit is typed into it; the simulation ends with the prompt open. The prompt ends with the run: the status
// screen that comes back takes the keys (Up shows status page 1, Down page 0 again); in the next run, with no
// HMI block active, Back opens the main menu, and once I01 brings H01 up again Back over it asks the password
// once more, on a prompt with no digit typed.
TEST_F(PanelKeysViewTest, ThePasswordPromptEndsWithTheRun) {
    PumpStationScreen();
    KeyPad();
    ASSERT_NO_FATAL_FAILURE(PasswordOnTheKeys());
    SimulatorOn();
    ClickInputTerminal(0);
    ASSERT_TRUE(env.Time().AdvanceUntil([&] { return Panel().m_nHmiCount == 1; }, 5000, 100));
    Key(panel::kKeyBack);
    ASSERT_EQ(Panel().m_bPasswordPrompt, 1);
    Keys({panel::kKeySelect, panel::kKeyUp});
    ASSERT_EQ(Panel().m_editDigits[7], 1);
    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 0);
    EXPECT_EQ(Panel().m_bPasswordPrompt, 0);
    EXPECT_EQ(Panel().m_nPanelLevel, 1);
    EXPECT_EQ(Panel().m_nPanelPage, 0);
    Key(panel::kKeyUp);
    EXPECT_EQ(Panel().m_nPanelPage, 1) << "the status screen takes the keys";
    Key(panel::kKeyDown);
    EXPECT_EQ(Panel().m_nPanelPage, 0);
    SimulatorOn();
    ASSERT_EQ(Panel().m_nHmiCount, 0);
    ASSERT_EQ(pView->m_program.m_ioState.I[0], 0);
    Key(panel::kKeyBack);
    EXPECT_EQ(Panel().m_nPanelLevel, 2) << "no HMI block active: the main menu, no prompt";
    EXPECT_EQ(Panel().m_nPanelMenu, 0);
    EXPECT_EQ(Panel().m_bPasswordPrompt, 0);
    Key(panel::kKeyBack);
    ASSERT_EQ(Panel().m_nPanelLevel, 1);
    ClickInputTerminal(0);
    EXPECT_TRUE(env.Time().AdvanceUntil([&] { return Cells(0, 12) == "PUMP STATION"; }, 5000, 100));
    Key(panel::kKeyBack);
    EXPECT_EQ(Panel().m_bPasswordPrompt, 1);
    EXPECT_EQ(Panel().m_nPanelCursor, 39);
    EXPECT_EQ(Panel().m_editDigits[7], 0);
    Command(ID_VIEW_SIMULATOR);
}

// A comparator placed with its tool, its Ax typed as 03.00 in its dialog (no source feeds it), shown on H01's
// first line (G01, selector 1). While the simulation runs the line shows that constant; its value edit on the
// keys (Select, Select, Right to the tenths, Up) stores 03.10 with OK, and the line shows 03.10 at once, before
// a scan has run with it.
TEST_F(PanelKeysViewTest, ComparatorLineWithoutSourceShowsItsConstantWhileRunning) {
    env.Respond().Expect(CAnalogCompareDlg::IDD, [](platform::test::DialogDriver& d) {
        d.SelectComboIndex(CAnalogCompareDlg::kModeCombo, 1); // (Ay-Reference)<=Ax<=(Ay+Reference)
        d.SetText(CAnalogCompareDlg::kAxEdit, "03.00");
        d.Ok();
    });
    auto* g = static_cast<CAnalogCompare*>(PlaceWithTool(ID_TOOL_ANALOG_COMPARE, CPoint(300, 100)));
    ASSERT_EQ(g->m_nType, 23);
    ASSERT_EQ(g->m_nBlockNo, 1);
    ASSERT_FLOAT_EQ(g->m_fPreValue1, 3.0f);
    const std::string symbol = g->m_strSymbol.GetString();
    auto* h = static_cast<CHMI*>(PlaceOnSheet(pView, 10, "H01", CPoint(200, 300)));
    std::memset(h->m_screen, ' ', sizeof h->m_screen);
    const unsigned char line[6] = {0xF0, 'G', '0', '1', ' ', '1'};
    std::memcpy(h->m_screen, line, sizeof line);
    PlaceOnSheet(pView, 2, "I01", CPoint(40, 40));
    PlaceOnSheet(pView, 5, "Q01", CPoint(700, 100));
    LinkOnSheet(pView, "I01", symbol.c_str(), "1");
    LinkOnSheet(pView, symbol.c_str(), "Q01", "1");
    LinkOnSheet(pView, "I01", "H01", "1");
    KeyPad();
    SimulatorOn();
    ClickInputTerminal(0);
    ASSERT_TRUE(env.Time().AdvanceUntil([&] { return Panel().m_nHmiCount == 1 && Cells(1, 3) == "G01"; }, 5000, 100));
    EXPECT_EQ(Cells(5, 6), "03.00V");
    Key(panel::kKeySelect);
    ASSERT_EQ(Panel().m_bHmiEditing, 1);
    env.Time().Advance(1000); // a second press as a press of its own, not a double click
    Key(panel::kKeySelect);
    ASSERT_EQ(Panel().m_bHmiValueEdit, 1);
    ASSERT_EQ(Panel().m_nPanelCursor, 5);
    Keys({panel::kKeyRight, panel::kKeyRight});
    ASSERT_EQ(Panel().m_nPanelCursor, 8);
    Keys({panel::kKeyUp, panel::kKeyOk});
    ASSERT_EQ(Panel().m_bHmiValueEdit, 0);
    EXPECT_FLOAT_EQ(g->m_fPreValue1, 3.1f);
    EXPECT_EQ(Cells(5, 6), "03.10V") << "the constant as stored";
    Command(ID_VIEW_SIMULATOR);
}

// A counter placed in the 1 kHz compare mode with the upper value 500 and the lower value 10 (the dialog's
// first and second value, pins 4 and 5): its parameter page shows 500 under the up arrow (line 2) and 10
// under the down arrow (line 3), and the line-2 value edited on the keys (units 0 -> 1) is the upper value.
TEST_F(PanelKeysViewTest, CompareCounterPageShowsTheUpperValueUnderTheUpArrow) {
    CCounter* k = PlaceCompareCounter(CPoint(300, 100), "01.50", "500", "10");
    ASSERT_EQ(k->m_nUpper, 500);
    ASSERT_EQ(k->m_nLower, 10);
    WireCompareCounters({k->m_strSymbol.GetString()});
    KeyPad();
    OpenParameterList();
    ASSERT_EQ(Panel().m_pPanelBlock, k);
    EXPECT_EQ(Panel().WindowText(), (std::array<std::string, 4>{"B001         C01", " T {308}01.50Sec    ",
                                                                 " C{496}{308}000500      ",
                                                                 " C{497}{308}000010      "}));
    Keys({panel::kKeyDown, panel::kKeyDown});
    ASSERT_EQ(Panel().m_nPanelCursor, 36);
    Key(panel::kKeySelect);
    Keys({panel::kKeyRight, panel::kKeyRight, panel::kKeyRight, panel::kKeyRight, panel::kKeyRight});
    Keys({panel::kKeyUp, panel::kKeyOk});
    EXPECT_EQ(k->m_nUpper, 501);
    EXPECT_EQ(k->m_nLower, 10);
}

} // namespace fbd::test
