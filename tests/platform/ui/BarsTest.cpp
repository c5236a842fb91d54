// Toolbars and status bars in a frame: the layout around the view, buttons from a toolbar resource with their
// command UI at idle time, clicks and tooltips, status panes with their indicator texts and widths, showing
// and hiding bars, docking rows at the bottom and a floating bar. A snapshot of the frame is kept as a test
// artefact.
#include "ControlsTestSupport.h"

#include "platform/os/Resource.h"
#include "platform/testing/Snapshot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace controls_test;
using namespace platform::test;

constexpr UINT kToolBar = 200, kOpen = 300, kSave = 301, kCheck = 302, kNobody = 303;
constexpr UINT kPaneFile = 59143, kPaneState = 59141;

// A resource pack with a toolbar (the test resources helper has no toolbars).
class BarResources {
public:
    explicit BarResources(std::string folder) : m_path(std::move(folder) + "/bars.res") {
        platform::ToolbarTemplate tb;
        tb.buttonWidth = 16;
        tb.buttonHeight = 15;
        tb.bitmapId = kToolBar;
        tb.buttons = {kOpen, kSave, 0, kCheck, kNobody};
        Add(platform::ResourceType::Toolbar, kToolBar, platform::EncodeToolbar(tb));
        // Four pictures on the button face grey: red, green, blue squares and a black bar.
        Add(platform::ResourceType::Bitmap, kToolBar, MakeDib(64, 15, [](int x, int y) {
                int i = x / 16, lx = x % 16;
                if (lx < 3 || lx > 12 || y < 2 || y > 12)
                    return RGB(192, 192, 192);
                return i == 0   ? RGB(255, 0, 0)
                       : i == 1 ? RGB(0, 160, 0)
                       : i == 2 ? RGB(0, 0, 255)
                                : RGB(0, 0, 0);
            }));
        String(kOpen, "Open a project\nOpen");
        String(kSave, "Save the project\nSave");
        String(kCheck, "Check\nCheck it");
        String(kPaneFile, "Noen.gfb       ");
        String(kPaneState, "OFFLINE");
        std::vector<std::uint8_t> bytes = m_writer.Build();
        std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
        out.close();
        platform::ResetResourceModules();
        platform::SetOwnResourcePackPath(m_path);
    }
    ~BarResources() {
        platform::ResetResourceModules();
        std::remove(m_path.c_str());
    }

private:
    void Add(platform::ResourceType type, unsigned id, std::vector<std::uint8_t> data) {
        m_writer.Add(type, id, std::move(data));
    }
    void String(unsigned id, const std::string& text) {
        Add(platform::ResourceType::String, id, std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    std::string m_path;
    platform::PackWriter m_writer;
};

class CBarFrame : public CFrameWnd {
public:
    CToolBar m_wndToolBar;
    CStatusBar m_wndStatusBar;
    CWnd m_view;
    int opened = 0, checks = 0;
    BOOL canSave = FALSE;
    int checked = 1;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs) {
        if (CFrameWnd::OnCreate(cs) == -1)
            return -1;
        if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT,
                                   WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM |
                                       CBRS_TOOLTIPS | CBRS_GRIPPER) ||
            !m_wndToolBar.LoadToolBar(kToolBar))
            return -1;
        static const UINT indicators[] = {kPaneFile, kPaneState};
        if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(indicators, 2))
            return -1;
        m_view.Create(nullptr, "view", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), this, AFX_IDW_PANE_FIRST);
        return 0;
    }
    afx_msg void OnOpen() { ++opened; }
    afx_msg void OnSave() {}
    afx_msg void OnUpdateSave(CCmdUI* pCmdUI) { pCmdUI->Enable(canSave); }
    afx_msg void OnCheck() { ++checks; }
    afx_msg void OnUpdateCheck(CCmdUI* pCmdUI) { pCmdUI->SetCheck(checked); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBarFrame, CFrameWnd)
ON_WM_CREATE()
ON_COMMAND(kOpen, OnOpen)
ON_COMMAND(kSave, OnSave)
ON_UPDATE_COMMAND_UI(kSave, OnUpdateSave)
ON_COMMAND(kCheck, OnCheck)
ON_UPDATE_COMMAND_UI(kCheck, OnUpdateCheck)
END_MESSAGE_MAP()

class BarsTest : public ::testing::Test {
protected:
    UiEnvironment env;
    BarResources res{env.Folder()};
    CBarFrame* frame = nullptr;

    void SetUp() override {
        frame = new CBarFrame;
        ASSERT_TRUE(
            frame->Create(nullptr, "Bars", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(30, 30, 530, 330)));
        frame->RecalcLayout();
        frame->SetFocus();
        Idle();
    }
    void TearDown() override {
        if (frame && ::IsWindow(frame->m_hWnd))
            frame->DestroyWindow();
    }
    // What the application does when its queue runs dry.
    void Idle() {
        Pump();
        frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        Pump();
    }
    CRect ChildRect(CWnd& w) {
        CRect r;
        w.GetWindowRect(&r);
        frame->ScreenToClient(&r);
        return r;
    }
    POINT ButtonCentre(UINT id) {
        CRect r;
        frame->m_wndToolBar.GetItemRect(frame->m_wndToolBar.CommandToIndex(id), &r);
        return r.CenterPoint();
    }
    platform::ToolBarButtonState State(UINT id) {
        platform::ToolBarButtonState s;
        EXPECT_TRUE(platform::GetToolBarButtonState(&frame->m_wndToolBar, id, &s));
        return s;
    }
};

TEST_F(BarsTest, BarsTakeTheirEdgesAndTheViewGetsTheRest) {
    CRect client;
    frame->GetClientRect(&client);
    CRect tool = ChildRect(frame->m_wndToolBar), status = ChildRect(frame->m_wndStatusBar),
          view = ChildRect(frame->m_view);
    EXPECT_EQ(tool.top, 0);
    EXPECT_EQ(tool.Width(), client.Width());
    EXPECT_EQ(tool.Height(), 22 + 4 + 2); // button, borders, the bottom border line
    EXPECT_EQ(status.bottom, client.bottom);
    EXPECT_EQ(view.top, tool.bottom);
    EXPECT_EQ(view.bottom, status.top);
    // Hiding the toolbar gives its room to the view once the frame is laid out again.
    platform::ShowControlBar(frame, &frame->m_wndToolBar, FALSE, FALSE);
    EXPECT_EQ(ChildRect(frame->m_view).top, 0);
    platform::ShowControlBar(frame, &frame->m_wndToolBar, TRUE, FALSE);
    EXPECT_EQ(ChildRect(frame->m_view).top, tool.bottom);
}

TEST_F(BarsTest, ButtonsComeFromTheResourceAndFollowTheCommandUI) {
    CToolBar& bar = frame->m_wndToolBar;
    EXPECT_EQ(bar.GetCount(), 5);
    EXPECT_EQ(bar.CommandToIndex(kCheck), 3);
    EXPECT_EQ(bar.GetItemID(2), 0u);
    EXPECT_TRUE(bar.GetButtonStyle(2) & TBBS_SEPARATOR);
    CRect a, b;
    bar.GetItemRect(0, &a);
    bar.GetItemRect(1, &b);
    EXPECT_EQ(a.Width(), 23);
    EXPECT_EQ(b.left, a.right);
    EXPECT_TRUE(State(kOpen).enabled);
    EXPECT_FALSE(State(kSave).enabled); // its update handler says so
    EXPECT_TRUE(State(kCheck).checked);
    EXPECT_FALSE(State(kNobody).enabled); // nobody handles it
    frame->canSave = TRUE;
    frame->checked = 0;
    Idle();
    EXPECT_TRUE(State(kSave).enabled);
    EXPECT_FALSE(State(kCheck).checked);
    // SetButtonStyle and hidden buttons.
    bar.SetButtonStyle(0, bar.GetButtonStyle(0) | TBBS_HIDDEN);
    EXPECT_TRUE(State(kOpen).hidden);
    CRect hidden;
    bar.GetItemRect(0, &hidden);
    EXPECT_TRUE(hidden.IsRectEmpty());
}

TEST_F(BarsTest, AClickOnAnEnabledButtonRunsItsCommand) {
    CToolBar& bar = frame->m_wndToolBar;
    Click(bar.m_hWnd, ButtonCentre(kOpen));
    EXPECT_EQ(frame->opened, 1);
    Click(bar.m_hWnd, ButtonCentre(kNobody)); // disabled: nothing happens
    env.Time().Advance(1000);
    Click(bar.m_hWnd, ButtonCentre(kCheck));
    EXPECT_EQ(frame->checks, 1);
    // Pressed and released off the button: no command.
    env.Time().Advance(1000);
    Press(bar.m_hWnd, ButtonCentre(kOpen));
    Release(bar.m_hWnd, POINT{400, 5});
    EXPECT_EQ(frame->opened, 1);
}

TEST_F(BarsTest, AButtonsTooltipIsTheTextAfterTheNewlineOfItsCommandString) {
    CToolBar& bar = frame->m_wndToolBar;
    HWND tip = bar.GetToolTipWindow();
    ASSERT_NE(tip, nullptr);
    Move(bar.m_hWnd, ButtonCentre(kSave));
    env.Time().Advance(600);
    EXPECT_TRUE(::IsWindowVisible(tip));
    EXPECT_STREQ(platform::ToolTipShownText(tip), "Save");
    Move(bar.m_hWnd, ButtonCentre(kCheck));
    env.Time().Advance(600);
    EXPECT_STREQ(platform::ToolTipShownText(tip), "Check it");
}

TEST_F(BarsTest, StatusPanesKeepTheirTextsAndShowNewOnesAtOnce) {
    CStatusBar& bar = frame->m_wndStatusBar;
    EXPECT_STREQ(bar.GetPaneText(0), "Noen.gfb       ");
    EXPECT_STREQ(bar.GetPaneText(1), "OFFLINE");
    EXPECT_EQ(bar.CommandToIndex(kPaneState), 1);
    bar.SetPaneInfo(0, kPaneFile, SBPS_NORMAL, 170);
    bar.SetPaneInfo(1, kPaneState, SBPS_NORMAL, 70);
    UINT id, style;
    int width;
    bar.GetPaneInfo(1, id, style, width);
    EXPECT_EQ(width, 70);
    CRect p0, p1;
    bar.GetItemRect(0, &p0);
    bar.GetItemRect(1, &p1);
    EXPECT_GT(p0.Width(), 170);
    EXPECT_GT(p1.left, p0.right);
    Pump();
    ASSERT_TRUE(bar.SetPaneText(1, " ONLINE"));
    EXPECT_FALSE(::GetUpdateRect(bar.m_hWnd, nullptr, FALSE)); // painted already
    EXPECT_STREQ(bar.GetPaneText(1), " ONLINE");
    // The frame's message text needs a pane without an indicator; these panes keep their texts.
    frame->SetMessageText("Ready");
    Idle();
    EXPECT_STREQ(bar.GetPaneText(0), "Noen.gfb       ");
    EXPECT_STREQ(bar.GetPaneText(1), " ONLINE");
    static const UINT withMessage[] = {ID_SEPARATOR, kPaneState};
    bar.SetIndicators(withMessage, 2);
    frame->SetMessageText("Ready");
    EXPECT_STREQ(bar.GetPaneText(0), "Ready");

    std::filesystem::create_directories(QUARN_ARTEFACT_DIR);
    bar.SetIndicators(nullptr, 0);
    static const UINT panes[] = {kPaneFile, kPaneState};
    bar.SetIndicators(panes, 2);
    frame->canSave = TRUE;
    Idle();
    EXPECT_TRUE(Snapshot(frame->m_hWnd).SavePng(std::string(QUARN_ARTEFACT_DIR) + "/bars-frame.png"));
}

TEST_F(BarsTest, BarsDockInRowsAtTheBottomAndOneFloatsInAMiniFrame) {
    CToolBar four, five, six;
    for (CToolBar* t : {&four, &five, &six}) {
        ASSERT_TRUE(
            t->CreateEx(frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM | CBRS_TOOLTIPS));
        ASSERT_TRUE(t->LoadToolBar(kToolBar));
        t->EnableDocking(CBRS_ALIGN_BOTTOM);
    }
    platform::EnableFrameDocking(frame, CBRS_ALIGN_ANY);
    platform::DockControlBar(frame, &four, AFX_IDW_DOCKBAR_BOTTOM);
    // Each next one beside the one before, as a frame docks bars "left of" a neighbour.
    CToolBar* previous = &four;
    for (CToolBar* t : {&five, &six}) {
        frame->RecalcLayout();
        CRect r;
        previous->GetWindowRect(&r);
        r.OffsetRect(1, 0);
        platform::DockControlBar(frame, t, AFX_IDW_DOCKBAR_BOTTOM, &r);
        previous = t;
    }
    CRect r4, r5, r6;
    four.GetWindowRect(&r4);
    five.GetWindowRect(&r5);
    six.GetWindowRect(&r6);
    EXPECT_EQ(r4.top, r5.top);
    EXPECT_EQ(r5.top, r6.top);
    EXPECT_EQ(r5.left, r4.right);
    EXPECT_EQ(r6.left, r5.right);
    EXPECT_FALSE(four.IsFloating());
    ASSERT_NE(four.m_pDockBar, nullptr);
    EXPECT_EQ(four.m_pDockBar->GetDlgCtrlID(), (int)AFX_IDW_DOCKBAR_BOTTOM);
    // The dock row sits above the status bar, and the view above the row.
    CRect row = ChildRect(*four.m_pDockBar);
    EXPECT_EQ(row.bottom, ChildRect(frame->m_wndStatusBar).top);
    EXPECT_EQ(ChildRect(frame->m_view).bottom, row.top);
    EXPECT_EQ(row.Height(), r4.Height());

    platform::FloatControlBar(frame, &six, CPoint(200, 200));
    ASSERT_TRUE(six.IsFloating());
    CWnd* mini = six.m_pDockBar->GetParent();
    ASSERT_NE(mini, nullptr);
    EXPECT_TRUE(mini->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd)));
    EXPECT_TRUE(mini->GetStyle() & WS_SYSMENU);
    // Docking it again closes its mini frame.
    HWND miniWnd = mini->m_hWnd;
    platform::DockControlBar(frame, &six, AFX_IDW_DOCKBAR_BOTTOM);
    Pump();
    EXPECT_FALSE(six.IsFloating());
    EXPECT_FALSE(::IsWindow(miniWnd));
    EXPECT_EQ(platform::GetControlBar(frame, AFX_IDW_STATUS_BAR), &frame->m_wndStatusBar);
}

TEST_F(BarsTest, ABarDraggedByItsGripperDocksOnTheEdgeItIsDroppedOnOrFloats) {
    CToolBar& bar = frame->m_wndToolBar;
    bar.EnableDocking(CBRS_ALIGN_ANY);
    CToolBar bottom;
    ASSERT_TRUE(bottom.CreateEx(frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM));
    ASSERT_TRUE(bottom.LoadToolBar(kToolBar));
    bottom.EnableDocking(CBRS_ALIGN_BOTTOM);
    platform::EnableFrameDocking(frame, CBRS_ALIGN_ANY);
    platform::DockControlBar(frame, &bar, AFX_IDW_DOCKBAR_TOP);
    platform::DockControlBar(frame, &bottom, AFX_IDW_DOCKBAR_BOTTOM);
    Idle();
    CRect client;
    frame->GetClientRect(&client);
    // A point of the frame's client area, in the bar's client coordinates (the bar moves between drags).
    auto at = [&](int x, int y) {
        CPoint p(x, y);
        frame->ClientToScreen(&p);
        bar.ScreenToClient(&p);
        return POINT{p.x, p.y};
    };
    auto later = [&] { env.Time().Advance(1000); };
    auto dockId = [&] { return bar.m_pDockBar ? bar.m_pDockBar->GetDlgCtrlID() : 0; };

    // Dragged by its gripper to the left edge, low down: a column between the top and bottom rows, buttons
    // stacked, the bar moved up as far as it must to stay whole.
    const int low = ChildRect(*bottom.m_pDockBar).top - 20;
    Drag(bar.m_hWnd, POINT{3, 10}, at(4, low));
    ASSERT_EQ(dockId(), (int)AFX_IDW_DOCKBAR_LEFT);
    EXPECT_FALSE(bar.IsFloating());
    CRect column = ChildRect(*bar.m_pDockBar), bottomRow = ChildRect(*bottom.m_pDockBar);
    EXPECT_EQ(column.left, 0);
    EXPECT_EQ(column.top, 0); // the top row is empty now
    EXPECT_EQ(column.bottom, bottomRow.top);
    EXPECT_EQ(ChildRect(frame->m_view).left, column.right);
    EXPECT_EQ(ChildRect(frame->m_view).top, 0);
    CRect a, b, tool = ChildRect(bar);
    bar.GetItemRect(0, &a);
    bar.GetItemRect(1, &b);
    EXPECT_EQ(b.top, a.bottom);
    EXPECT_EQ(b.left, a.left);
    EXPECT_GT(tool.Height(), tool.Width());
    EXPECT_EQ(column.Width(), tool.Width());
    EXPECT_EQ(tool.bottom, column.bottom);
    EXPECT_LT(tool.top, low - 10);

    // Dropped over the middle of the view, it floats there, lying across again.
    later();
    CPoint centre = ChildRect(frame->m_view).CenterPoint();
    Drag(bar.m_hWnd, POINT{10, 3}, at(centre.x, centre.y));
    ASSERT_TRUE(bar.IsFloating());
    EXPECT_TRUE(bar.m_pDockBar->GetParent()->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd)));
    bar.GetItemRect(0, &a);
    bar.GetItemRect(1, &b);
    EXPECT_EQ(b.left, a.right);
    EXPECT_EQ(ChildRect(frame->m_view).left, 0); // the empty column gives its room back

    // A double click on its empty part (the separator) docks it back on the edge it came from.
    later();
    CRect separator;
    bar.GetItemRect(2, &separator);
    DoubleClick(bar.m_hWnd, separator.CenterPoint());
    EXPECT_EQ(dockId(), (int)AFX_IDW_DOCKBAR_LEFT);
    // ... and another floats it where it is.
    later();
    bar.GetItemRect(2, &separator);
    DoubleClick(bar.m_hWnd, separator.CenterPoint());
    EXPECT_TRUE(bar.IsFloating());

    // With Ctrl held a drop on an edge still floats; without, the right edge takes it.
    later();
    Drag(bar.m_hWnd, separator.CenterPoint(), at(client.right - 3, client.Height() / 2), 4, kCtrl);
    EXPECT_TRUE(bar.IsFloating());
    later();
    bar.GetItemRect(2, &separator);
    Drag(bar.m_hWnd, separator.CenterPoint(), at(client.right - 3, client.Height() / 2));
    ASSERT_EQ(dockId(), (int)AFX_IDW_DOCKBAR_RIGHT);
    EXPECT_EQ(ChildRect(*bar.m_pDockBar).right, client.right);
    EXPECT_EQ(ChildRect(frame->m_view).right, ChildRect(*bar.m_pDockBar).left);

    // A bar that docks only at the bottom is not caught by the left edge, and a click on a button is no drag.
    later();
    CRect bottomSeparator;
    bottom.GetItemRect(2, &bottomSeparator);
    Drag(bottom.m_hWnd, bottomSeparator.CenterPoint(), [&] {
        CPoint p(4, client.Height() / 2);
        frame->ClientToScreen(&p);
        bottom.ScreenToClient(&p);
        return POINT{p.x, p.y};
    }());
    EXPECT_TRUE(bottom.IsFloating());
    later();
    CRect button;
    bar.GetItemRect(bar.CommandToIndex(kOpen), &button);
    Click(bar.m_hWnd, button.CenterPoint());
    EXPECT_EQ(frame->opened, 1);
    EXPECT_EQ(dockId(), (int)AFX_IDW_DOCKBAR_RIGHT);
}

} // namespace
