// Painting: WM_PAINT through CPaintDC on the window's own surface, only the invalid area repainted (a client
// DC's drawing stays elsewhere), erasing when asked, UpdateWindow at once, composition of children over their
// parent (unpainted parts let the parent show through), and snapshots of a dialog with one control of each
// kind.
#include "platform/gdi/Dc.h"
#include "platform/gdi/GdiObject.h"
#include "platform/testing/Snapshot.h"
#include "platform/testing/TestApp.h"
#include "platform/testing/TestResources.h"
#include "platform/ui/Ui.h"
#include "platform/ui/WindowTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <vector>

namespace {

class CPainted : public CWnd {
public:
    COLORREF colour = RGB(0, 0, 255);
    int paints = 0;
    BOOL keepOnErase = FALSE;
    CRect lastPaintRect;
    afx_msg void OnPaint() {
        CPaintDC dc(this);
        ++paints;
        lastPaintRect = dc.m_ps.rcPaint;
        CRect r;
        GetClientRect(&r);
        dc.FillSolidRect(&r, colour);
    }
    afx_msg BOOL OnEraseBkgnd(CDC* pDC) { return keepOnErase ? TRUE : CWnd::OnEraseBkgnd(pDC); }

protected:
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CPainted, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

class PaintTest : public ::testing::Test {
protected:
    platform::test::UiEnvironment env;
};

TEST_F(PaintTest, PaintGoesThroughCPaintDCAndOnlyTheInvalidAreaIsRepainted) {
    CPainted w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "w", WS_POPUP | WS_VISIBLE, 0, 0, 100, 80, nullptr, nullptr));
    env.Pump();
    EXPECT_EQ(w.paints, 1);
    platform::Surface s = platform::test::Snapshot(w.m_hWnd);
    EXPECT_EQ(s.GetColor(50, 40), RGB(0, 0, 255));

    // A client DC draws outside painting; what it drew stays until that area is painted again.
    {
        CClientDC dc(&w);
        dc.FillSolidRect(0, 0, 10, 10, RGB(255, 0, 0));
        dc.FillSolidRect(90, 70, 10, 10, RGB(255, 0, 0));
    }
    w.colour = RGB(0, 255, 0);
    CRect part(0, 0, 20, 20);
    w.InvalidateRect(&part);
    env.Pump();
    EXPECT_EQ(w.paints, 2);
    EXPECT_EQ(w.lastPaintRect, part);
    s = platform::test::Snapshot(w.m_hWnd);
    EXPECT_EQ(s.GetColor(5, 5), RGB(0, 255, 0)) << "repainted";
    EXPECT_EQ(s.GetColor(95, 75), RGB(255, 0, 0)) << "outside the invalid area: the client DC's drawing";
    EXPECT_EQ(s.GetColor(50, 40), RGB(0, 0, 255)) << "outside the invalid area: the old painting";

    // UpdateWindow paints at once, without the pump.
    w.Invalidate();
    w.UpdateWindow();
    EXPECT_EQ(w.paints, 3);
    // Nothing invalid: nothing painted.
    w.UpdateWindow();
    env.Pump();
    EXPECT_EQ(w.paints, 3);
    w.DestroyWindow();
}

TEST_F(PaintTest, InvalidationFromAWorkerIsPaintedOnTheWindowThread) {
    CPainted w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "w", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr, nullptr));
    env.Pump();
    int before = w.paints;
    HWND h = w.m_hWnd;
    CWinThread* t = AfxBeginThread(
        [](LPVOID p) -> UINT { return ::InvalidateRect((HWND)p, nullptr, TRUE) ? 0 : 1; }, (LPVOID)h);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(platform::WaitForWorkerThreads(10000));
    EXPECT_EQ(w.paints, before);
    env.Pump();
    EXPECT_EQ(w.paints, before + 1);
    w.DestroyWindow();
}

TEST_F(PaintTest, ChildrenComposeOverTheirParentAndUnpaintedPartsShowThrough) {
    CPainted parent;
    parent.colour = RGB(200, 200, 200);
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_POPUP | WS_VISIBLE, 0, 0, 120, 100, nullptr, nullptr));
    CPainted child;
    child.colour = RGB(255, 255, 0);
    ASSERT_TRUE(child.Create(nullptr, "c", WS_CHILD | WS_VISIBLE, CRect(10, 10, 50, 50), &parent, 1));
    // A child that paints nothing (a frame static, a placeholder) is transparent.
    CWnd hollow;
    ASSERT_TRUE(hollow.Create(nullptr, "h", WS_CHILD | WS_VISIBLE, CRect(60, 10, 100, 50), &parent, 2));
    // A hidden child is not shown.
    CPainted hidden;
    hidden.colour = RGB(255, 0, 255);
    ASSERT_TRUE(hidden.Create(nullptr, "x", WS_CHILD, CRect(10, 60, 50, 90), &parent, 3));
    platform::Surface s = platform::test::Snapshot(parent.m_hWnd);
    EXPECT_EQ(s.GetColor(20, 20), RGB(255, 255, 0));
    EXPECT_EQ(s.GetColor(70, 20), RGB(200, 200, 200));
    EXPECT_EQ(s.GetColor(20, 70), RGB(200, 200, 200));
    EXPECT_EQ(s.GetColor(5, 5), RGB(200, 200, 200));
    parent.DestroyWindow();
}

TEST_F(PaintTest, AViewThatKeepsItsPixelsOnEraseIsNotErased) {
    CPainted w;
    ASSERT_TRUE(w.CreateEx(0, AfxRegisterWndClass(0, nullptr, (HBRUSH)GetStockObject(WHITE_BRUSH)), "w",
                           WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr, nullptr));
    env.Pump();
    w.keepOnErase = TRUE;
    w.colour = RGB(10, 20, 30);
    w.Invalidate(TRUE);
    env.Pump();
    EXPECT_EQ(platform::test::Snapshot(w.m_hWnd).GetColor(3, 3), RGB(10, 20, 30));
    w.DestroyWindow();
}

TEST_F(PaintTest, FramesDrawTheirCaptionBorderAndScrollBars) {
    CPainted w;
    w.colour = RGB(255, 255, 255);
    ASSERT_TRUE(w.CreateEx(WS_EX_CLIENTEDGE, nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_VISIBLE,
                           0, 0, 200, 150, nullptr, nullptr));
    CRect client, window;
    w.GetClientRect(&client);
    w.GetWindowRect(&window);
    // Thick frame 4, caption 18, client edge 2, vertical bar 16.
    EXPECT_EQ(client.Width(), 200 - 2 * (4 + 2) - 16);
    EXPECT_EQ(client.Height(), 150 - 2 * (4 + 2) - 18);
    CPoint origin(0, 0);
    w.ClientToScreen(&origin);
    EXPECT_EQ(origin, CPoint(6, 6 + 18));
    platform::Surface s = platform::test::Snapshot(w.m_hWnd);
    EXPECT_EQ(s.GetColor(60, 12),
              GetSysColor(::GetActiveWindow() == w.m_hWnd ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    EXPECT_EQ(s.GetColor(origin.x + 5, origin.y + 5), RGB(255, 255, 255));
    w.DestroyWindow();
}

// A window whose painting changes its frame (a scroll view sets its scroll sizes from OnDraw, so a bar
// appears while it paints) is painted again when the pump comes back: the display shows the new bar, not a
// hole where it goes. ComposeWindow is what a display presents; Snapshot would paint what is pending first.
class CBarWhilePainting : public CWnd {
public:
    int total = 0; // the horizontal extent the paint sets; wider than the client shows a bar
    int paints = 0;
    afx_msg void OnPaint() {
        CPaintDC dc(this);
        ++paints;
        CRect r;
        GetClientRect(&r);
        SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE, 0, std::max(total - 1, 0), (UINT)r.Width(), 0, 0};
        ::SetScrollInfo(m_hWnd, SB_HORZ, &si, TRUE);
        dc.FillSolidRect(&r, RGB(255, 255, 255));
    }

protected:
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CBarWhilePainting, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

TEST_F(PaintTest, AScrollBarThatAppearsWhileTheWindowPaintsIsDrawn) {
    CBarWhilePainting w;
    ASSERT_TRUE(
        w.CreateEx(0, nullptr, "Sheet", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 240, 160, nullptr, nullptr));
    env.Pump();
    ASSERT_FALSE(w.GetStyle() & WS_HSCROLL);
    const int before = w.paints;

    w.total = 1000; // zoomed in: the sheet is wider than the window
    w.Invalidate(FALSE);
    env.Pump();
    ASSERT_TRUE(w.GetStyle() & WS_HSCROLL);
    EXPECT_LE(w.paints, before + 2)
        << "a window that invalidates itself while it paints is not painted forever";
    const platform::Surface shown = platform::ui::ComposeWindow(w.m_hWnd);
    CRect client, window;
    w.GetClientRect(&client);
    w.GetWindowRect(&window);
    CPoint origin(0, 0);
    w.ClientToScreen(&origin);
    origin -= window.TopLeft();
    // The middle of the bar, just below the client area.
    const CPoint bar(origin.x + client.Width() / 2,
                     origin.y + client.Height() + platform::kScrollBarSize / 2);
    EXPECT_NE(shown.Pixel(bar.x, bar.y) >> 24, 0u) << "the bar's place was never painted";

    // The same as a full repaint of window and frame.
    w.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    const platform::Surface full = platform::ui::ComposeWindow(w.m_hWnd);
    ASSERT_EQ(shown.Width(), full.Width());
    ASSERT_EQ(shown.Height(), full.Height());
    int differ = 0;
    for (int y = 0; y < full.Height(); ++y)
        for (int x = 0; x < full.Width(); ++x)
            differ += shown.Pixel(x, y) != full.Pixel(x, y);
    EXPECT_EQ(differ, 0);
    w.DestroyWindow();
}

// One control of each kind, for a snapshot.
TEST_F(PaintTest, ADialogWithOneControlOfEachKindSnapshotsToPng) {
    using platform::test::MakeControl;
    platform::test::TestResources res(env.Folder());
    platform::DialogTemplate t;
    t.caption = "Every control";
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
    t.cx = 420;
    t.cy = 300;
    std::vector<platform::DialogControl> all = {
        MakeControl("Button", 1, "Push", 10, 10, 80, 24, BS_PUSHBUTTON | WS_TABSTOP),
        MakeControl("Button", 2, "Check", 10, 40, 80, 18, BS_AUTOCHECKBOX | WS_TABSTOP),
        MakeControl("Button", 3, "Radio", 10, 62, 80, 18, BS_AUTORADIOBUTTON | WS_GROUP),
        MakeControl("Button", 4, "Group", 100, 8, 150, 80, BS_GROUPBOX),
        MakeControl("Edit", 5, "edit text", 110, 30, 120, 22, WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP),
        MakeControl("Static", 6, "A static text", 10, 90, 120, 16, SS_LEFT),
        MakeControl("ComboBox", 7, "", 10, 110, 120, 100, CBS_DROPDOWNLIST | WS_VSCROLL, {"one", "two"}),
        MakeControl("ListBox", 8, "", 140, 110, 100, 60, WS_BORDER | WS_VSCROLL, {"alpha", "beta", "gamma"}),
        MakeControl("SysListView32", 9, "", 260, 10, 150, 100, LVS_REPORT | WS_BORDER),
        MakeControl("msctls_progress32", 10, "", 10, 200, 200, 18, 0),
        MakeControl("ScrollBar", 11, "", 220, 200, 150, 16, SBS_HORZ),
        MakeControl("Button", IDOK, "OK", 250, 260, 75, 24, BS_DEFPUSHBUTTON | WS_TABSTOP),
        MakeControl("Button", IDCANCEL, "Cancel", 335, 260, 75, 24, BS_PUSHBUTTON | WS_TABSTOP),
    };
    // Only the classes the layer has registered so far.
    std::vector<std::string> missing;
    for (const auto& c : all) {
        if (platform::IsWindowClassRegistered(c.className.c_str()))
            t.controls.push_back(c);
        else
            missing.push_back(c.className);
    }
    for (const auto& m : missing)
        std::printf("note: control class %s is not registered yet\n", m.c_str());
    res.Dialog(300, t);
    ASSERT_TRUE(res.Install());
    CDialog dlg(300);
    std::string path = std::string(QUARN_ARTEFACT_DIR) + "/ui-every-control.png";
    std::filesystem::remove(path);
    env.Respond().Expect(300, [&](platform::test::DialogDriver& d) {
        platform::Surface s = d.Snapshot();
        EXPECT_EQ(s.Width(), 420 + 2 * 3);
        // The dialog's face colour between the controls.
        EXPECT_EQ(s.GetColor(3 + 300, 3 + 18 + 240), GetSysColor(COLOR_BTNFACE));
        EXPECT_TRUE(platform::test::SaveSnapshot(d.Window(), path));
        d.Cancel();
    });
    dlg.DoModal();
    EXPECT_TRUE(std::filesystem::exists(path));
    auto loaded = platform::Surface::LoadPng(path);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->Width(), 426);
}

} // namespace

// A window shown after it was made hidden draws its children anew: whatever they painted while it was hidden
// never reached the screen (a tool window made hidden at start and shown later showed blank controls).
TEST_F(PaintTest, ShowingAHiddenWindowRepaintsItsChildren) {
    CPainted parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_POPUP, 0, 0, 120, 90, nullptr, nullptr));
    CPainted child;
    child.colour = RGB(255, 0, 0);
    ASSERT_TRUE(child.Create(nullptr, "c", WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 50), &parent, 1));
    env.Pump();
    child.UpdateWindow();
    const int before = child.paints;
    parent.ShowWindow(SW_SHOW);
    env.Pump();
    EXPECT_GT(child.paints, before);
    const platform::Surface s = platform::test::Snapshot(parent.m_hWnd);
    EXPECT_EQ(s.GetColor(30, 30), RGB(255, 0, 0));
}

namespace {

// A framed window with children two levels deep (one framed itself, one that paints nothing), a hidden child
// and a caret in a grandchild: every way a pixel of the composition comes about.
struct NestedScene {
    CPainted frame, panel, button, hidden;
    CWnd empty;
    bool Make() {
        frame.colour = RGB(200, 200, 200);
        panel.colour = RGB(0, 128, 255);
        button.colour = RGB(255, 255, 0);
        hidden.colour = RGB(255, 0, 255);
        return frame.CreateEx(0, nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 220, 170, nullptr,
                              nullptr) &&
               panel.CreateEx(WS_EX_CLIENTEDGE, nullptr, "panel", WS_CHILD | WS_VISIBLE | WS_BORDER,
                              CRect(20, 15, 150, 110), &frame, 1) &&
               button.Create(nullptr, "button", WS_CHILD | WS_VISIBLE, CRect(100, 40, 170, 90), &panel, 2) &&
               empty.Create(nullptr, "empty", WS_CHILD | WS_VISIBLE, CRect(5, 5, 40, 30), &panel, 3) &&
               hidden.Create(nullptr, "hidden", WS_CHILD, CRect(160, 20, 200, 60), &frame, 4);
    }
};

} // namespace

// A display composes only the part of a window that changed: the part's pixels are exactly those of the whole
// composition, wherever the part lies (across a frame, a child clipped by its parent, a caret, outside).
TEST_F(PaintTest, APartOfTheCompositionIsExactlyThatPartOfTheWhole) {
    NestedScene scene;
    ASSERT_TRUE(scene.Make());
    env.Pump();
    ASSERT_TRUE(::CreateCaret(scene.button.m_hWnd, nullptr, 2, 14));
    ::SetCaretPos(4, 3);
    ::ShowCaret(scene.button.m_hWnd);
    const platform::Surface whole = platform::ui::ComposeWindow(scene.frame.m_hWnd);
    ASSERT_FALSE(whole.IsEmpty());
    const RECT parts[] = {
        {0, 0, whole.Width(), whole.Height()}, // all of it
        {0, 0, 7, 40},                         // the frame's border and caption
        {30, 40, 160, 100},                    // the panel, its frame and the clipped button
        {125, 70, 145, 95},                    // inside the button, the caret
        {150, 60, 400, 300},                   // reaching out of the window: clipped
        {90, 90, 91, 91},                      // one pixel
    };
    std::deque<platform::Surface> scratch;
    platform::Surface part;
    for (const RECT& r : parts) {
        SCOPED_TRACE(testing::Message() << r.left << "," << r.top << " " << r.right << "," << r.bottom);
        platform::ui::ComposeWindowPart(scene.frame.m_hWnd, r, part, scratch);
        const int w = std::min<int>(r.right, whole.Width()) - r.left;
        const int h = std::min<int>(r.bottom, whole.Height()) - r.top;
        ASSERT_EQ(part.Width(), w);
        ASSERT_EQ(part.Height(), h);
        EXPECT_TRUE(part == whole.Crop(r.left, r.top, w, h));
    }
    ::DestroyCaret();
    scene.frame.DestroyWindow();
}

// What a paint reports to the display: the area its DC could draw on, in the top-level window's coordinates
// (through the parents' client areas, clipped by them); a client DC drawn outside painting reports its whole
// window.
TEST_F(PaintTest, APaintPresentsOnlyTheAreaItCouldChange) {
    NestedScene scene;
    ASSERT_TRUE(scene.Make());
    env.Pump();
    const HWND top = scene.frame.m_hWnd;
    platform::ui::TakePresentedPart(top);
    auto taken = [&] {
        const RECT r = platform::ui::TakePresentedPart(top);
        return testing::PrintToString(std::vector<LONG>{r.left, r.top, r.right, r.bottom});
    };
    auto text = [](const RECT& r) {
        return testing::PrintToString(std::vector<LONG>{r.left, r.top, r.right, r.bottom});
    };
    auto inTop = [&](CWnd& w, RECT r) {
        // r in w's client coordinates, to the frame's window coordinates.
        CPoint p(r.left, r.top);
        w.ClientToScreen(&p);
        CRect frame;
        scene.frame.GetWindowRect(&frame);
        return CRect(CPoint(p.x - frame.left, p.y - frame.top), CSize(r.right - r.left, r.bottom - r.top));
    };

    CRect dirty(45, 60, 70, 80); // clear of the children
    scene.panel.InvalidateRect(&dirty);
    env.Pump();
    EXPECT_EQ(taken(), text(inTop(scene.panel, dirty)));
    const RECT again = platform::ui::TakePresentedPart(top);
    EXPECT_TRUE(IsRectEmpty(&again)) << "taken once";

    // The button pokes out of the panel's client area: only its visible part is reported.
    scene.button.Invalidate();
    env.Pump();
    CRect panelClient;
    scene.panel.GetClientRect(&panelClient);
    CRect shown;
    shown.IntersectRect(inTop(scene.button, CRect(0, 0, 70, 50)), inTop(scene.panel, panelClient));
    EXPECT_EQ(taken(), text(shown));

    // Two paints before the display looks: both parts.
    CRect a(0, 0, 5, 5), b(40, 30, 50, 40);
    scene.panel.InvalidateRect(&a);
    scene.panel.UpdateWindow();
    scene.panel.InvalidateRect(&b);
    scene.panel.UpdateWindow();
    CRect both;
    both.UnionRect(inTop(scene.panel, a), inTop(scene.panel, b));
    EXPECT_EQ(taken(), text(both));

    // A client DC may draw anywhere in its window: the whole panel (its frame too) is reported.
    {
        CClientDC dc(&scene.panel);
        dc.FillSolidRect(1, 1, 2, 2, RGB(0, 0, 0));
    }
    CRect panelWindow;
    scene.panel.GetWindowRect(&panelWindow);
    CRect frameWindow;
    scene.frame.GetWindowRect(&frameWindow);
    panelWindow.OffsetRect(-frameWindow.left, -frameWindow.top);
    EXPECT_EQ(taken(), text(panelWindow));
    scene.frame.DestroyWindow();
}

// A scroll bar set again to what it shows is not drawn again (a scroll view sets its sizes at every paint);
// a change of range, page, position or visibility draws it.
TEST_F(PaintTest, ScrollInfoThatChangesNothingLeavesTheFrameAlone) {
    CPainted w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "w", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_HSCROLL, 0, 0, 200, 150,
                           nullptr, nullptr));
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 999, 100, 10, 0};
    ::SetScrollInfo(w.m_hWnd, SB_HORZ, &si, TRUE);
    env.Pump();
    auto frameOwed = [&] { return platform::ui::Find(w.m_hWnd)->ncDirty; };
    ASSERT_FALSE(frameOwed());
    ::SetScrollInfo(w.m_hWnd, SB_HORZ, &si, TRUE);
    EXPECT_FALSE(frameOwed()) << "the same values";
    const struct {
        UINT mask;
        int min, max;
        UINT page;
        int pos;
    } changes[] = {{SIF_POS, 0, 0, 0, 11}, {SIF_PAGE, 0, 0, 120, 0}, {SIF_RANGE, 0, 1999, 0, 0}};
    for (const auto& c : changes) {
        SCROLLINFO change{sizeof change, c.mask, c.min, c.max, c.page, c.pos, 0};
        ::SetScrollInfo(w.m_hWnd, SB_HORZ, &change, TRUE);
        EXPECT_TRUE(frameOwed()) << "mask " << c.mask;
        env.Pump();
    }
    w.DestroyWindow();
}
