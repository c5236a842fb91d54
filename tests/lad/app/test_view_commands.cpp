// The ladder view's commands as a user meets them on a new project of a model with PWM and data links (code
// 0x34): the scroll bar's page, the commands the run screen leaves offered, the cursors over a comment row,
// the selection over the switch to 6-cell lines, a data register's block panel in hexadecimal, the PWM page's
// live step, the switch panel's first place and the project files' filter.
#include "LadShellSession.h"

#include "lad/LadCommandIds.h"
#include "lad/dialogs/blocktable/BlockTableDlg.h"
#include "lad/program/ElementKinds.h"

#include "platform/testing/Input.h"
#include "platform/testing/RecordingDC.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>

namespace lad::test {
namespace {

namespace input = platform::test;
using platform::test::DialogDriver;

class LadViewCommandsTest : public ::testing::Test, public LadShellSession {
protected:
    void SetUp() override {
        Begin();
        // A placed coil or contact opens its dialog on the preset; OK takes it.
        for (int idd : {(int)CBlockTableDlg::IDD, 159, 169})
            env.Respond().OnDialog(idd, [](DialogDriver& d) { d.Ok(); });
        ASSERT_TRUE(Start());
        ASSERT_NE(NewProject(21), nullptr);
        view = ActiveView();
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(ActiveDoc()->m_nModelCode & 0xFF, 0x34);
        ASSERT_EQ(view->m_program.m_bBasicModel, 0);
        hView = view->GetSafeHwnd();
    }
    void TearDown() override { End(); }
    CPoint At(int column, int row) const { return CellClient(view, column, row); }
    bool Offered(UINT nId) { return Update(nId).m_bEnabled != 0; }
    CSize PageSize() const {
        int nMapMode = 0;
        SIZE total, page, line;
        view->GetDeviceScrollSizes(nMapMode, total, page, line);
        return CSize(page);
    }
    CSize LineSize() const {
        int nMapMode = 0;
        SIZE total, page, line;
        view->GetDeviceScrollSizes(nMapMode, total, page, line);
        return CSize(line);
    }
    // The text the view draws at (dx, dy) of the block panel of display line `line`, or "(none)".
    std::string PanelText(int dx, int dy, bool* pMagenta = nullptr, int line = 0) {
        platform::RecordingDC dc(1400, 900);
        view->OnDraw(&dc);
        const std::string x = std::to_string(view->m_editor.RightRail() - 414 + dx);
        for (const platform::DcCall& c : dc.Calls())
            if (c.name == "TextOut" && c.args[0] == x && c.args[1] == std::to_string(62 * line + dy)) {
                if (pMagenta)
                    *pMagenta = c.attributes.textColor == RGB(255, 0, 255);
                return c.args[2];
            }
        return "(none)";
    }

    // A new project in 6-cell lines: the option switches the empty grid.
    void SixCellLines() {
        Command(ID_OPTIONS_6_CELL_LINES);
        ASSERT_EQ(view->m_program.m_bWideLines, 1);
    }
    void DataRegisterHexPanel(bool bSix);
    void ModeZeroPanels(bool bSix);

    CZephLADDERView* view = nullptr;
    HWND hView = nullptr;
};

// A click in the scroll bar below or above the thumb moves one ladder row (62 pixels); a page and a line are
// 966 across. View > Ladder from the run screen sets the same sizes again.
TEST_F(LadViewCommandsTest, TheScrollBarPagesOneRowDown) {
    ASSERT_EQ(view->m_program.m_nLineCount, 300);
    EXPECT_EQ(PageSize(), CSize(966, 62));
    EXPECT_EQ(LineSize(), CSize(966, 62));
    view->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
    EXPECT_EQ(view->GetScrollPosition().y, 62);
    view->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
    EXPECT_EQ(view->GetScrollPosition().y, 124);
    view->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEUP, 0), 0);
    EXPECT_EQ(view->GetScrollPosition().y, 62);
    view->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    EXPECT_EQ(view->GetScrollPosition().y, 124);
    Command(ID_VIEW_RUN_SCREEN);
    ASSERT_EQ(view->m_panel.m_bRunScreen, 1);
    Command(ID_VIEW_LADDER);
    ASSERT_EQ(view->m_panel.m_bRunScreen, 0);
    EXPECT_EQ(PageSize(), CSize(966, 62));
    EXPECT_EQ(LineSize(), CSize(966, 62));
}

// On the run screen with nothing running the block tools AS to MU, both line widths and View > Editing
// Toolbars stay offered, so the toolbars the run screen hid come back there; simulating greys the tools and
// the line widths, not the toolbars' command.
TEST_F(LadViewCommandsTest, TheRunScreenLeavesBlockToolsLineWidthsAndToolbarsOffered) {
    Command(ID_VIEW_RUN_SCREEN);
    ASSERT_EQ(view->m_panel.m_bRunScreen, 1);
    EXPECT_EQ(Frame()->m_bBottomBarsShown, 0) << "the run screen hides the editing toolbars";
    const UINT blockTools[] = {ID_TOOL_AS, ID_TOOL_MD, ID_TOOL_PI, ID_TOOL_MX,   ID_TOOL_AR,
                               ID_TOOL_N,  ID_TOOL_DR, ID_TOOL_MU, ID_TOOL_SHIFT};
    for (UINT id : blockTools)
        EXPECT_TRUE(Offered(id)) << id;
    EXPECT_TRUE(Offered(ID_OPTIONS_4_CELL_LINES));
    EXPECT_TRUE(Offered(ID_OPTIONS_6_CELL_LINES));
    EXPECT_TRUE(Offered(ID_VIEW_EDIT_TOOLBARS));
    Command(ID_VIEW_EDIT_TOOLBARS);
    EXPECT_EQ(Frame()->m_bBottomBarsShown, 1);
    Command(ID_VIEW_EDIT_TOOLBARS);
    EXPECT_EQ(Frame()->m_bBottomBarsShown, 0);
    Command(ID_SIM_SIMULATION);
    ASSERT_EQ(view->m_simulator.m_bSimulation, 1);
    for (UINT id : blockTools)
        EXPECT_FALSE(Offered(id)) << id;
    EXPECT_FALSE(Offered(ID_OPTIONS_4_CELL_LINES));
    EXPECT_FALSE(Offered(ID_OPTIONS_6_CELL_LINES));
    EXPECT_TRUE(Offered(ID_VIEW_EDIT_TOOLBARS));
    Command(ID_SIM_STOP);
}

// Over a comment row a tool shows its cursor for elsewhere: 182 for the tools without one of their own (the
// coil-only blocks among them), 199 for H.
TEST_F(LadViewCommandsTest, CursorsOverACommentRow) {
    input::Click(hView, At(0, 0));
    input::PressKey('W');
    ASSERT_EQ(view->m_program.m_lineFlags[0], 1);
    const struct {
        UINT command;
        UINT cursor;
    } cases[] = {{ID_TOOL_P, 182},  {ID_TOOL_L, 182},  {ID_TOOL_AS, 182},    {ID_TOOL_MD, 182},
                 {ID_TOOL_PI, 182}, {ID_TOOL_MX, 182}, {ID_TOOL_AR, 182},    {ID_TOOL_DR, 182},
                 {ID_TOOL_MU, 182}, {ID_TOOL_SHIFT, 182}, {ID_TOOL_T, 182}, {ID_TOOL_H, 199}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        Command(c.command);
        ASSERT_GT(view->m_editor.m_nTool, 0);
        input::Move(hView, At(6, 1));
        EXPECT_EQ(view->m_editor.m_nCursorId, 198u) << "a ladder line's coil";
        input::Move(hView, At(6, 0));
        EXPECT_EQ(view->m_editor.m_nCursorId, c.cursor);
        input::Move(hView, At(2, 0));
        EXPECT_EQ(view->m_editor.m_nCursorId, c.cursor);
        input::PressKey(VK_ESCAPE);
    }
}

// With a comment row, the switch to 6-cell lines looks for the mark on display lines 200 to 299: a mark on
// line 200 goes to column 0 of line 0 and the view scrolls to the top.
TEST_F(LadViewCommandsTest, SixCellSwitchMovesAMarkOnLine200) {
    input::Click(hView, At(0, 0));
    input::PressKey('W');
    ASSERT_EQ(view->m_program.m_nLineCount, 301);
    input::Click(hView, At(0, 1));
    ASSERT_EQ(view->m_editor.m_cellSel[0][1], 1);
    for (int i = 0; i < 199; ++i)
        input::PressKey(VK_DOWN);
    ASSERT_EQ(view->m_editor.m_cellSel[0][200], 1);
    ASSERT_GT(view->GetScrollPosition().y, 0);
    Command(ID_OPTIONS_6_CELL_LINES);
    ASSERT_EQ(view->m_program.m_bWideLines, 1);
    EXPECT_EQ(view->m_program.m_nLineCount, 201);
    EXPECT_EQ(view->m_editor.m_cellSel[0][200], 0);
    EXPECT_EQ(view->m_editor.m_cellSel[0][0], 1);
    EXPECT_EQ(view->GetScrollPosition().y, 0);
}

// DR01 with the constant 1234 as its source, its panel pinned by a click on the coil, the hexadecimal display on
// (the context menu's command). 6-cell lines show the last four digits alone: stopped, the value " 0000" and
// the source "04D2"; simulating, both "04D2". 4-cell lines put a blank before the four digits: stopped " 04D2";
// simulating, " 04D2" is five characters and gets the lead blank too, "  04D2". Decimal is the same in both.
void LadViewCommandsTest::DataRegisterHexPanel(bool bSix) {
    {
        const char* stoppedSource = bSix ? "\"04D2\"" : "\" 04D2\"";
        const char* running = bSix ? "\"04D2\"" : "\"  04D2\"";
        ASSERT_EQ(view->m_program.m_bWideLines, bSix ? 1 : 0);
        const int coil = bSix ? 10 : 6;
        env.Respond().Expect(CBlockTableDlg::IDD, [](DialogDriver& d) {
            d.Type(1009, "1234");
            d.Ok();
        });
        Command(ID_TOOL_DR);
        input::Click(hView, At(coil, 0));
        ASSERT_TRUE(env.Respond().VerifyAllAnswered());
        // Horizontal lines from the rail to the coil.
        Command(ID_TOOL_HLINE);
        for (int column = 0; column < coil; column += 2)
            input::Click(hView, At(column, 0));
        input::PressKey(VK_ESCAPE);
        input::Click(hView, At(coil, 0));
        ASSERT_EQ(view->m_editor.m_rows.pinned[0], 1);
        EXPECT_EQ(PanelText(457, 61), "\" 01234\"");
        // View > Block Details hides the pinned panel and shows it again.
        Command(ID_VIEW_BLOCK_DETAILS);
        EXPECT_EQ(PanelText(457, 61), "(none)");
        Command(ID_VIEW_BLOCK_DETAILS);
        EXPECT_EQ(PanelText(457, 61), "\" 01234\"");
        Command(ID_VIEW_HEX_DISPLAY);
        bool bMagenta = false;
        EXPECT_EQ(PanelText(457, 48, &bMagenta), "\" 0000\"");
        EXPECT_TRUE(bMagenta);
        EXPECT_EQ(PanelText(457, 61), stoppedSource);
        Command(ID_SIM_SIMULATION);
        ASSERT_EQ(view->m_simulator.m_bSimulation, 1);
        env.Time().Advance(1200);
        env.Pump();
        EXPECT_EQ(PanelText(457, 48, &bMagenta), running);
        EXPECT_TRUE(bMagenta);
        EXPECT_EQ(PanelText(457, 61), running);
        Command(ID_VIEW_HEX_DISPLAY);
        EXPECT_EQ(PanelText(457, 48), "\" 01234\"");
        EXPECT_EQ(PanelText(457, 61), "\" 01234\"");
        Command(ID_SIM_STOP);
    }
}
TEST_F(LadViewCommandsTest, DataRegisterPanelInHexadecimalOnFourCellLines) {
    DataRegisterHexPanel(false);
}
TEST_F(LadViewCommandsTest, DataRegisterPanelInHexadecimalOnSixCellLines) {
    SixCellLines();
    DataRegisterHexPanel(true);
}

// A timer and a comparator of mode 0 chosen on their pages, the panel of each shown by resting the pointer on
// its coil, then pinned by a click. 6-cell lines: the timer's panel shows the mode, its current value
// (magenta) and preset, no time base; the comparator's the mode, its second value and reference, no first
// value (the page's inputs: Ax A01, Ay A02; the reference 0, "00.00V"). 4-cell lines: each panel shows only
// the mode digit 0.
void LadViewCommandsTest::ModeZeroPanels(bool bSix) {
    {
        ASSERT_EQ(view->m_program.m_bWideLines, bSix ? 1 : 0);
        const int coil = bSix ? 10 : 6;
        for (UINT tool : {(UINT)ID_TOOL_T, (UINT)ID_TOOL_G}) {
            env.Respond().Expect(CBlockTableDlg::IDD, [](DialogDriver& d) {
                d.SelectComboIndex(1019, 0);
                d.Ok();
            });
            Command(tool);
            input::Click(hView, At(coil, tool == ID_TOOL_T ? 0 : 1));
            ASSERT_TRUE(env.Respond().VerifyAllAnswered());
        }
        input::PressKey(VK_ESCAPE);
        const CLadProgram& p = view->m_program;
        ASSERT_EQ(p.m_tblT[1 + 1] >> 4, 0);
        ASSERT_EQ(p.m_tblG[1 + 1] >> 4, 0);
        // The page's time base 1: a point after two digits of "0000".
        ASSERT_EQ(p.m_tblT[1 + 1] & 0x0F, 1);
        // The pointer on the timer's coil shows its panel; a click on each coil pins both.
        input::Move(hView, At(coil, 0));
        ASSERT_EQ(view->m_editor.m_rows.hover[0], 1);
        bool bMagenta = false;
        EXPECT_EQ(PanelText(457, 22), "\"0\"");
        EXPECT_EQ(PanelText(431, 35), "(none)") << "no time base";
        if (bSix) {
            EXPECT_EQ(PanelText(457, 35, &bMagenta), "\"00.00\"") << "the current value";
            EXPECT_TRUE(bMagenta);
            EXPECT_EQ(PanelText(457, 48), "\"00.00\"") << "the preset";
        } else {
            EXPECT_EQ(PanelText(457, 35), "(none)");
            EXPECT_EQ(PanelText(457, 48), "(none)");
        }
        for (int row : {0, 1})
            input::Click(hView, At(coil, row));
        ASSERT_EQ(view->m_editor.m_rows.pinned[0], 1);
        ASSERT_EQ(view->m_editor.m_rows.pinned[1], 1);
        EXPECT_EQ(PanelText(457, 22), "\"0\"");
        EXPECT_EQ(PanelText(462, 22, nullptr, 1), "\"0\"");
        EXPECT_EQ(PanelText(462, 35, nullptr, 1), "(none)") << "no first value";
        if (bSix) {
            EXPECT_EQ(PanelText(462, 49, nullptr, 1), "\" A02 V\"") << "the page's second input, A02";
            EXPECT_EQ(PanelText(462, 61, nullptr, 1), "\"00.00V\"");
        } else {
            EXPECT_EQ(PanelText(462, 49, nullptr, 1), "(none)");
            EXPECT_EQ(PanelText(462, 61, nullptr, 1), "(none)");
        }
        // Simulating: 6-cell lines show the run records (the timer's current value and preset, the
        // comparator's second value in magenta); 4-cell lines still only the mode digits.
        Command(ID_SIM_SIMULATION);
        ASSERT_EQ(view->m_simulator.m_bSimulation, 1);
        env.Time().Advance(1200);
        env.Pump();
        EXPECT_EQ(PanelText(457, 22), "\"0\"");
        EXPECT_EQ(PanelText(462, 22, nullptr, 1), "\"0\"");
        EXPECT_EQ(PanelText(431, 35), "(none)");
        EXPECT_EQ(PanelText(462, 35, nullptr, 1), "(none)");
        if (bSix) {
            EXPECT_EQ(PanelText(457, 35, &bMagenta), "\"00.00\"");
            EXPECT_TRUE(bMagenta);
            EXPECT_NE(PanelText(457, 48), "(none)");
            EXPECT_NE(PanelText(462, 49, &bMagenta, 1), "(none)");
            EXPECT_TRUE(bMagenta);
            EXPECT_NE(PanelText(462, 61, nullptr, 1), "(none)");
        } else {
            for (auto [dx, dy, line] : {std::tuple{457, 35, 0}, {457, 48, 0}, {462, 49, 1}, {462, 61, 1}})
                EXPECT_EQ(PanelText(dx, dy, nullptr, line), "(none)");
        }
        Command(ID_SIM_STOP);
    }
}
TEST_F(LadViewCommandsTest, ModeZeroPanelsFromThePagesOnFourCellLines) {
    ModeZeroPanels(false);
}
TEST_F(LadViewCommandsTest, ModeZeroPanelsFromThePagesOnSixCellLines) {
    SixCellLines();
    ModeZeroPanels(true);
}

// While simulating, the PWM page of a PWM whose coil the program does not hold shows step 0, as the block
// panel's stage does, never the record's -1.
TEST_F(LadViewCommandsTest, PwmPageStepOfAPwmWithoutItsCoil) {
    Command(ID_TOOL_T);
    input::Click(hView, At(6, 0));
    input::PressKey(VK_ESCAPE);
    Command(ID_SIM_SIMULATION);
    ASSERT_EQ(view->m_simulator.m_bSimulation, 1);
    env.Time().Advance(800);
    env.Pump();
    const std::vector<int> tabs = CBlockTableDlg::TabKinds(false, ActiveDoc()->m_nModelCode);
    const int pTab = (int)(std::find(tabs.begin(), tabs.end(), kKindP) - tabs.begin());
    ASSERT_LT(pTab, (int)tabs.size());
    CString step;
    env.Respond().Expect(CBlockTableDlg::IDD, [&](DialogDriver& d) {
        const HWND tab = d.Control(CBlockTableDlg::kTabControl);
        RECT rc{};
        ::SendMessage(tab, TCM_GETITEMRECT, (WPARAM)pTab, (LPARAM)&rc);
        input::Click(tab, CPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
        step = d.Text(1045);
        d.Cancel();
    });
    // The analog tool the first simulation opens stands over the coil column's first lines: put away first.
    if (view->m_simAnalogDlg.GetSafeHwnd())
        Command(ID_VIEW_ANALOG_TOOL);
    input::DoubleClick(hView, At(6, 0));
    ASSERT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(step, CString("0"));
    Command(ID_SIM_STOP);
}

// The switch panel's first place: x = the view's client width less the panel's width, y = 200, on the
// screen.
TEST_F(LadViewCommandsTest, SwitchPanelFirstPlace) {
    Command(ID_SIM_SIMULATION);
    ASSERT_EQ(view->m_simulator.m_bSimulation, 1);
    ASSERT_TRUE(Offered(ID_VIEW_SWITCH_PANEL));
    Command(ID_VIEW_SWITCH_PANEL);
    CWnd& panel = view->m_switchPanelDlg;
    ASSERT_TRUE(panel.GetSafeHwnd() && panel.IsWindowVisible());
    CRect client, rc;
    view->GetClientRect(&client);
    panel.GetWindowRect(&rc);
    CPoint origin(0, 0);
    view->ClientToScreen(&origin);
    ASSERT_NE(origin, CPoint(0, 0)) << "the view's client area starts off the screen's corner";
    EXPECT_EQ(rc.TopLeft(), CPoint(client.Width() - rc.Width(), 200));
    Command(ID_SIM_STOP);
}

// The arrows step through the link places between the cells: from the second cell of the line above I07, Up
// and Right stop on the link place after it, where A chooses no tool and the horizontal line tool of the Tools
// menu, applied there by A, draws nothing; one more Right reaches the third cell, where A draws the line.
TEST_F(LadViewCommandsTest, ArrowsStopOnALinkPlaceWhereADrawsNothing) {
    env.Respond().Expect(159, [](DialogDriver& d) {
        d.Press('7');
        d.Press(VK_RETURN); // closes the list
        d.Press(VK_RETURN);
    });
    input::Click(hView, At(0, 1));
    input::PressKey('I');
    const CLadProgram& p = view->m_program;
    ASSERT_EQ(std::string(p.m_cells + p.CellOffset(1, 0), 4), "I07-");
    ASSERT_EQ(view->m_editor.m_cellSel[2][1], 1) << "the cursor moved on to the second cell";
    input::PressKey(VK_UP);
    input::PressKey(VK_RIGHT);
    ASSERT_EQ(view->m_editor.m_cellSel[3][0], 1);
    const CLadProgram before = p;
    input::PressKey('A');
    EXPECT_TRUE(p == before);
    Command(ID_TOOL_HLINE);
    input::PressKey('A');
    EXPECT_TRUE(p == before);
    input::PressKey(VK_RIGHT);
    ASSERT_EQ(view->m_editor.m_cellSel[4][0], 1);
    input::PressKey('A');
    EXPECT_EQ(std::string(p.m_cells + p.CellOffset(0, 2), 4), "----");
}

// File > Open and File > Save As name the project files as Quarn Edit does.
TEST_F(LadViewCommandsTest, ProjectFileDialogsFilter) {
    for (UINT id : {(UINT)ID_FILE_OPEN, (UINT)ID_FILE_SAVE_AS}) {
        SCOPED_TRACE(id);
        CString filter;
        env.Respond().ExpectFileDialog([&](const platform::FileDialogRequest& request) {
            filter = request.filter;
            return std::optional<CString>();
        });
        Command(id);
        ASSERT_TRUE(env.Respond().VerifyAllAnswered());
        EXPECT_EQ(filter, CString("QUARN LAD files (*.cli)|*.cli|"));
    }
}

} // namespace
} // namespace lad::test
