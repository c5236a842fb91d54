// The slider as code and as a user drive it: positions set by code stay quiet and inside the range; keys,
// thumb drags and presses beside the thumb move the position first and then tell the parent with the TB_
// code, the position where it belongs and the slider's handle; a slider in a dialog template reports to the
// dialog's OnHScroll. One snapshot of sliders and spins in a dialog is written for a look.
#include "ControlsTestSupport.h"

#include "platform/testing/Snapshot.h"
#include "platform/testing/TestResources.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace controls_test;
using namespace platform::test;

// Child id used for the slider created by Make.
constexpr int kSlider = 140;

// Records, with every scroll message, the slider's own position at the moment the parent hears it.
class CSliderHost : public CHost {
public:
    // One entry per scroll message that carries a control handle, filled in before the base
    // handler runs; the tests compare posWhenHeard[i] with scrolls[i] to show the slider had
    // already moved.
    std::vector<int> posWhenHeard;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // lParam is the sending control's handle; a zero lParam, from a window's own scroll bar,
        // is skipped because there is no control to query.
        if ((message == WM_HSCROLL || message == WM_VSCROLL) && lParam)
            posWhenHeard.push_back((int)::SendMessage((HWND)lParam, TBM_GETPOS, 0, 0));
        return CHost::WindowProc(message, wParam, lParam);
    }
    std::vector<UINT> CodesHeard() const {
        std::vector<UINT> out;
        for (const auto& s : scrolls)
            out.push_back(s.code);
        return out;
    }
    void Clear() {
        // Both vectors are cleared together so their indices stay paired.
        scrolls.clear();
        posWhenHeard.clear();
    }
};

class SliderCtrlTest : public ::testing::Test {
protected:
    UiEnvironment env;
    CSliderHost host;
    CSliderCtrl slider;

    void SetUp() override { MakeHost(host); }
    void TearDown() override {
        if (host.m_hWnd)
            host.DestroyWindow();
    }
    // Pumps and then clears, so messages produced while the slider is created are not counted by
    // the test.
    void Make(DWORD style, CRect rect = CRect(10, 10, 230, 40)) {
        ASSERT_TRUE(slider.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, rect, &host, kSlider));
        Pump();
        host.Clear();
    }
    // The thumb's rectangle in the slider's client coordinates.
    CRect Thumb() const {
        CRect r;
        slider.GetThumbRect(&r);
        return r;
    }
};

TEST_F(SliderCtrlTest, PositionsSetByCodeStayInTheRangeAndTellNobody) {
    Make(TBS_HORZ | TBS_AUTOTICKS);
    EXPECT_EQ(slider.GetRangeMin(), 0);
    EXPECT_EQ(slider.GetRangeMax(), 100);
    EXPECT_EQ(slider.GetPageSize(), 20); // a fifth of the range until set
    EXPECT_EQ(slider.GetLineSize(), 1);

    slider.SetRange(0, 7000, TRUE);
    int lo = -1, hi = -1;
    slider.GetRange(lo, hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 7000);
    // The page size follows the range until it is set: 7000 / 5 = 1400.
    EXPECT_EQ(slider.GetPageSize(), 1400);
    struct Case {
        int set, expect;
    };
    // SetPos clamps silently: 7001 becomes 7000 and -5 becomes 0.
    for (Case c : {Case{1000, 1000}, Case{7000, 7000}, Case{7001, 7000}, Case{-5, 0}, Case{3500, 3500}}) {
        slider.SetPos(c.set);
        EXPECT_EQ(slider.GetPos(), c.expect) << c.set;
    }
    // A narrower range pulls the position in; the thumb follows the position.
    CRect before = Thumb();
    // The position drops from 3500 to 999, now the maximum, so the thumb moves from mid-channel to
    // the end, further right than before.
    slider.SetRangeMax(999);
    EXPECT_EQ(slider.GetPos(), 999);
    EXPECT_GT(Thumb().left, before.left);
    // The minimum becomes 500, so SetPos(0) is clamped up to 500.
    slider.SetRangeMin(500);
    slider.SetPos(0);
    EXPECT_EQ(slider.GetPos(), 500);
    EXPECT_EQ(Thumb().left, 5) << "the minimum sits at the channel's start";
    // A page size once set stays when the range changes.
    EXPECT_EQ(slider.SetPageSize(10), 99);
    EXPECT_EQ(slider.SetLineSize(3), 1);
    slider.SetRange(0, 1000);
    EXPECT_EQ(slider.GetPageSize(), 10);
    EXPECT_EQ(slider.GetLineSize(), 3);
    // Messages are pumped first so that any queued notification would be seen; none should arrive
    // for positions set by code.
    Pump();
    EXPECT_TRUE(host.scrolls.empty());
}

TEST_F(SliderCtrlTest, KeysMoveByLinesPagesAndToTheEnds) {
    Make(TBS_HORZ);
    slider.SetRange(0, 1000);
    slider.SetPageSize(100);
    slider.SetLineSize(5);
    slider.SetFocus();
    struct Case {
        UINT vk;
        int from;
        UINT code;
        int to;
    };
    const Case cases[] = {
        {VK_RIGHT, 500, TB_LINEDOWN, 505}, {VK_DOWN, 500, TB_LINEDOWN, 505},
        {VK_LEFT, 500, TB_LINEUP, 495},    {VK_UP, 500, TB_LINEUP, 495},
        {VK_NEXT, 500, TB_PAGEDOWN, 600},  {VK_PRIOR, 500, TB_PAGEUP, 400},
        {VK_HOME, 500, TB_TOP, 0},         {VK_END, 500, TB_BOTTOM, 1000},
        {VK_PRIOR, 30, TB_PAGEUP, 0},      {VK_RIGHT, 1000, TB_LINEDOWN, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vk);
        slider.SetPos(c.from);
        host.Clear();
        PressKey(c.vk);
        EXPECT_EQ(slider.GetPos(), c.to);
        ASSERT_EQ(host.scrolls.size(), 2u);
        EXPECT_EQ(host.scrolls[0].message, (UINT)WM_HSCROLL);
        EXPECT_EQ(host.scrolls[0].code, c.code);
        // Only thumb codes carry a position; key codes report 0 and the parent reads the position
        // from the slider.
        EXPECT_EQ(host.scrolls[0].pos, 0);
        EXPECT_EQ(host.scrolls[0].from, slider.m_hWnd);
        EXPECT_EQ(host.posWhenHeard[0], c.to) << "the position moves before the parent hears";
        EXPECT_EQ(host.scrolls[1].code, TB_ENDTRACK) << "the key's release ends the action";
    }
    // Other keys are not the slider's.
    host.Clear();
    // A key the slider does not handle produces no notification at all.
    PressKey('A');
    EXPECT_TRUE(host.scrolls.empty());
}

TEST_F(SliderCtrlTest, DraggingTheThumbTracksThenSetsThePosition) {
    Make(TBS_HORZ | TBS_AUTOTICKS);
    slider.SetRange(0, 999);
    slider.SetPos(100);
    CRect thumb = Thumb();
    CRect channel;
    slider.GetChannelRect(&channel);
    // The drag, in 6 steps, ends 30 pixels past the channel's end, so the position must be clamped
    // to the maximum.
    Drag(slider.m_hWnd, thumb.CenterPoint(), POINT{channel.right + 30, thumb.CenterPoint().y}, 6);
    EXPECT_EQ(slider.GetPos(), 999) << "held at the maximum past the channel's end";
    std::vector<UINT> codes = host.CodesHeard();
    ASSERT_GE(codes.size(), 4u);
    EXPECT_EQ(codes[codes.size() - 2], TB_THUMBPOSITION);
    EXPECT_EQ(codes.back(), TB_ENDTRACK);
    int last = 100;
    // Every code except the last two must be TB_THUMBTRACK, with each position higher than the one
    // before and matching the slider's position when the parent heard it.
    for (size_t i = 0; i + 2 < codes.size(); ++i) {
        EXPECT_EQ(codes[i], TB_THUMBTRACK);
        EXPECT_GT(host.scrolls[i].pos, last) << "each track reports a new position, moving right";
        EXPECT_EQ(host.scrolls[i].pos, host.posWhenHeard[i]);
        last = host.scrolls[i].pos;
    }
    EXPECT_EQ(host.scrolls[codes.size() - 2].pos, 999);
    EXPECT_EQ(host.scrolls[codes.size() - 2].from, slider.m_hWnd);

    // Back to the middle: the thumb's centre lands where the pointer lets go.
    host.Clear();
    thumb = Thumb();
    int middle = (channel.left + channel.right) / 2;
    Drag(slider.m_hWnd, thumb.CenterPoint(), POINT{middle, thumb.CenterPoint().y});
    // The tolerance of 6 allows for rounding between pixel and position when the pointer lands in
    // the channel's centre.
    EXPECT_NEAR(slider.GetPos(), 500, 6);
    EXPECT_NEAR(Thumb().CenterPoint().x, middle, 1);
    EXPECT_EQ(host.scrolls[host.scrolls.size() - 2].pos, slider.GetPos());
}

TEST_F(SliderCtrlTest, APressBesideTheThumbPagesTowardsThePointerWhileHeld) {
    Make(TBS_HORZ);
    slider.SetRange(0, 100);
    slider.SetPageSize(10);
    slider.SetPos(50);
    CRect thumb = Thumb();
    int y = thumb.CenterPoint().y;
    // A click pages once, on either side.
    Click(slider.m_hWnd, POINT{thumb.right + 20, y});
    // One page to the right of the thumb: 50 + 10 = 60; clicking near the left edge then pages
    // back to 50.
    EXPECT_EQ(slider.GetPos(), 60);
    EXPECT_EQ(host.CodesHeard(), (std::vector<UINT>{TB_PAGEDOWN, TB_ENDTRACK}));
    EXPECT_EQ(host.scrolls[0].pos, 0);
    EXPECT_EQ(host.posWhenHeard[0], 60);
    host.Clear();
    Click(slider.m_hWnd, POINT{2, y});
    EXPECT_EQ(slider.GetPos(), 50);
    EXPECT_EQ(host.CodesHeard(), (std::vector<UINT>{TB_PAGEUP, TB_ENDTRACK}));

    // Held: it repeats on the timer until the thumb reaches the pointer, and no further.
    host.Clear();
    env.Time().Advance(1000);
    CRect channel;
    slider.GetChannelRect(&channel);
    int at = channel.left + (channel.Width() * 9) / 10; // near position 90
    // The press pages once at once, 50 to 60; further pages come only from the repeat timer.
    Press(slider.m_hWnd, POINT{at, y});
    EXPECT_EQ(slider.GetPos(), 60);
    env.Time().Advance(300);
    EXPECT_EQ(slider.GetPos(), 60) << "nothing more before the first delay";
    // Holding for 2000 ms repeats paging until the thumb lies under the pointer near position 90.
    env.Time().Advance(2000);
    Release(slider.m_hWnd, POINT{at, y});
    EXPECT_GE(slider.GetPos(), 80);
    EXPECT_LE(slider.GetPos(), 100);
    CRect now = Thumb();
    EXPECT_TRUE(at >= now.left - 1 && at <= now.right) << "stopped under the pointer";
    std::vector<UINT> codes = host.CodesHeard();
    EXPECT_EQ(codes.back(), TB_ENDTRACK);
    // Each repeat is one TB_PAGEDOWN plus a single TB_ENDTRACK at the end. Example: 50 to 90 gives
    // 4 pages, so 5 codes.
    EXPECT_EQ((int)codes.size() - 1, (slider.GetPos() - 50) / 10);
}

TEST_F(SliderCtrlTest, AVerticalSliderRunsDownwardsAndReportsWithVScroll) {
    // A 40-pixel-wide, 200-pixel-tall control, so the channel runs downwards.
    Make(TBS_VERT | TBS_BOTH, CRect(250, 10, 290, 210));
    slider.SetRange(0, 1000);
    slider.SetPos(0);
    CRect thumb = Thumb();
    EXPECT_GT(thumb.Height(), 0);
    EXPECT_LT(thumb.Height(), thumb.Width()) << "the thumb lies across a vertical channel";
    Click(slider.m_hWnd, POINT{thumb.CenterPoint().x, 180});
    // No page size is set, so one page is a fifth of the range: 1000 / 5 = 200, and the position
    // goes from 0 to 200.
    EXPECT_EQ(slider.GetPos(), 200);
    ASSERT_EQ(host.scrolls.size(), 2u);
    EXPECT_EQ(host.scrolls[0].message, (UINT)WM_VSCROLL);
    EXPECT_EQ(host.scrolls[0].code, TB_PAGEDOWN);
    EXPECT_EQ(host.scrolls[0].from, slider.m_hWnd);
    EXPECT_EQ(::GetFocus(), slider.m_hWnd) << "a press takes the focus";
    host.Clear();
    slider.SetPos(1000);
    thumb = Thumb();
    // Dragging 40 pixels above the control clamps the position to the minimum, 0.
    Drag(slider.m_hWnd, thumb.CenterPoint(), POINT{thumb.CenterPoint().x, -40});
    EXPECT_EQ(slider.GetPos(), 0);
    EXPECT_EQ(host.scrolls.back().message, (UINT)WM_VSCROLL);
    EXPECT_EQ(host.scrolls[host.scrolls.size() - 2].code, TB_THUMBPOSITION);
}

TEST_F(SliderCtrlTest, ADisabledSliderIgnoresMouseAndKeys) {
    Make(TBS_HORZ);
    slider.SetPos(40);
    slider.SetFocus();
    slider.EnableWindow(FALSE);
    CRect thumb = Thumb();
    Drag(slider.m_hWnd, thumb.CenterPoint(), POINT{200, thumb.CenterPoint().y});
    Click(slider.m_hWnd, POINT{5, thumb.CenterPoint().y});
    ::SendMessage(slider.m_hWnd, WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(slider.GetPos(), 40);
    EXPECT_TRUE(host.scrolls.empty());
}

// ------------------------------------------------------------------------------------------------ dialog

constexpr UINT kPanelDlg = 300;
// The other controls, ids 1005 to 1007, are only given positions in OnInitDialog and show up only
// in the snapshot.
constexpr int kValueEdit = 1001, kValueSpin = 1002, kValueSlider = 1003, kLevelSlider = 1004;

// Each control is created from its window class name in the template; the disabled slider, the
// horizontal spin and the slider without ticks add variety to the snapshot.
platform::DialogTemplate PanelTemplate() {
    platform::DialogTemplate t;
    t.caption = "Analog input";
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
    t.cx = 330;
    t.cy = 190;
    t.controls = {
        MakeControl("Edit", kValueEdit, "", 12, 12, 60, 22, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL),
        MakeControl("msctls_updown32", kValueSpin, "", 72, 12, 16, 22, WS_TABSTOP),
        MakeControl("msctls_trackbar32", kValueSlider, "", 100, 10, 170, 30,
                    TBS_HORZ | TBS_BOTTOM | TBS_AUTOTICKS | WS_TABSTOP),
        MakeControl("msctls_trackbar32", kLevelSlider, "", 280, 10, 34, 130,
                    TBS_VERT | TBS_BOTH | WS_TABSTOP),
        MakeControl("msctls_trackbar32", 1005, "", 100, 50, 170, 30, TBS_HORZ | TBS_TOP | WS_DISABLED),
        MakeControl("msctls_updown32", 1006, "", 12, 50, 40, 18, UDS_HORZ),
        MakeControl("msctls_trackbar32", 1007, "", 100, 90, 170, 24, TBS_HORZ | TBS_NOTICKS),
        MakeControl("Button", IDOK, "OK", 160, 150, 75, 24, BS_DEFPUSHBUTTON | WS_TABSTOP),
        MakeControl("Button", IDCANCEL, "Cancel", 242, 150, 75, 24, BS_PUSHBUTTON | WS_TABSTOP),
    };
    return t;
}

// A panel as the programs build them: the edit holds the value in hundredths; the spin and the slider write
// it when they move.
class CPanelDlg : public CDialog {
public:
    CPanelDlg() : CDialog(kPanelDlg) {}
    std::vector<std::pair<int, UINT>> hscrolls, vscrolls; // control id, code

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        auto* slider = (CSliderCtrl*)GetDlgItem(kValueSlider);
        auto* spin = (CSpinButtonCtrl*)GetDlgItem(kValueSpin);
        // Slider and spin share the range 0 to 999 and start at 250, which the edit shows as
        // "2.50" in hundredths.
        slider->SetRange(0, 999);
        spin->SetRange(0, 999);
        slider->SetPos(250, TRUE);
        spin->SetPos(250);
        ((CSliderCtrl*)GetDlgItem(kLevelSlider))->SetRange(0, 10);
        ((CSliderCtrl*)GetDlgItem(kLevelSlider))->SetPos(7);
        ((CSliderCtrl*)GetDlgItem(1005))->SetPos(30);
        ((CSliderCtrl*)GetDlgItem(1007))->SetPos(80);
        SetDlgItemText(kValueEdit, "2.50");
        return TRUE;
    }
    // Only TB_THUMBTRACK from the value slider rewrites the edit; key steps are recorded but leave
    // the edit alone. Example: a track position of 263 becomes "2.63".
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
        hscrolls.emplace_back(pScrollBar ? pScrollBar->GetDlgCtrlID() : 0, nSBCode);
        if (pScrollBar && pScrollBar->GetDlgCtrlID() == kValueSlider && nSBCode == TB_THUMBTRACK) {
            CString s;
            s.Format("%4.2f", nPos * 0.01);
            SetDlgItemText(kValueEdit, s);
        }
    }
    // The spin has no UDS_HORZ, so it reports here; its value is read from the spin itself instead
    // of nPos. The level slider also arrives here, but its id writes nothing.
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
        vscrolls.emplace_back(pScrollBar ? pScrollBar->GetDlgCtrlID() : 0, nSBCode);
        if (pScrollBar && pScrollBar->GetDlgCtrlID() == kValueSpin) {
            CString s;
            s.Format("%4.2f", ((CSpinButtonCtrl*)pScrollBar)->GetPos() * 0.01);
            SetDlgItemText(kValueEdit, s);
        }
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPanelDlg, CDialog)
ON_WM_HSCROLL()
ON_WM_VSCROLL()
END_MESSAGE_MAP()

class SliderDialogTest : public ::testing::Test {
protected:
    UiEnvironment env;
    TestResources res{env.Folder()};
    void SetUp() override {
        // The template must be installed under kPanelDlg before CPanelDlg's constructor names it
        // and DoModal loads it.
        res.Dialog(kPanelDlg, PanelTemplate());
        ASSERT_TRUE(res.Install());
    }
};

TEST_F(SliderDialogTest, SlidersAndSpinsFromATemplateReportToTheDialog) {
    CPanelDlg dlg;
    // This callback runs while the dialog is modal; d.Ok at the end closes it so DoModal returns
    // IDOK.
    env.Respond().Expect(kPanelDlg, [&](DialogDriver& d) {
        CWnd* slider = CWnd::FromHandle(d.Control(kValueSlider));
        CWnd* spin = CWnd::FromHandle(d.Control(kValueSpin));
        // FromHandle must return objects of the control classes, so the dialog's casts to
        // CSliderCtrl and CSpinButtonCtrl are valid.
        EXPECT_TRUE(slider->IsKindOf(RUNTIME_CLASS(CSliderCtrl)));
        EXPECT_TRUE(spin->IsKindOf(RUNTIME_CLASS(CSpinButtonCtrl)));
        EXPECT_EQ(((CSliderCtrl*)slider)->GetPos(), 250);

        // Tab order: edit, spin, slider. The arrow keys reach the slider through the dialog manager.
        d.Focus(kValueEdit);
        d.Press(VK_TAB);
        EXPECT_TRUE(d.HasFocus(kValueSpin));
        d.Press(VK_UP);
        // The spin goes from 250 to 251 and OnVScroll writes 251 * 0.01 as "2.51".
        EXPECT_STREQ(d.Text(kValueEdit), "2.51");
        d.Press(VK_TAB);
        EXPECT_TRUE(d.HasFocus(kValueSlider));
        dlg.hscrolls.clear();
        d.Press(VK_RIGHT);
        // The slider has its own position of 250, so one line step makes it 251 without reading
        // the spin.
        EXPECT_EQ(((CSliderCtrl*)slider)->GetPos(), 251);
        EXPECT_EQ(dlg.hscrolls, (std::vector<std::pair<int, UINT>>{{kValueSlider, TB_LINEDOWN},
                                                                   {kValueSlider, TB_ENDTRACK}}));

        // Dragging writes the edit as it goes.
        CRect thumb;
        ((CSliderCtrl*)slider)->GetThumbRect(&thumb);
        // The drag moves 40 pixels right, and each TB_THUMBTRACK makes OnHScroll rewrite the edit
        // from the tracked position.
        Drag(slider->m_hWnd, thumb.CenterPoint(), POINT{thumb.CenterPoint().x + 40, thumb.CenterPoint().y});
        int pos = ((CSliderCtrl*)slider)->GetPos();
        EXPECT_GT(pos, 251);
        CString expect;
        expect.Format("%4.2f", pos * 0.01);
        EXPECT_STREQ(d.Text(kValueEdit), expect);

        // The spin's lower half steps down and the dialog hears SB_THUMBPOSITION then SB_ENDSCROLL.
        dlg.vscrolls.clear();
        CRect r;
        spin->GetClientRect(&r);
        Click(spin->m_hWnd, POINT{r.Width() / 2, r.Height() - 3});
        // The lower half steps the spin from 251 back to 250, so the edit reads "2.50".
        EXPECT_STREQ(d.Text(kValueEdit), "2.50");
        EXPECT_EQ(dlg.vscrolls, (std::vector<std::pair<int, UINT>>{{kValueSpin, SB_THUMBPOSITION},
                                                                   {kValueSpin, SB_ENDSCROLL}}));
        // OnVScroll writes only the edit, so the slider keeps the position it had after the drag.
        EXPECT_EQ(((CSliderCtrl*)slider)->GetPos(), pos) << "the slider is the dialog's to move";

        // The vertical slider reports through OnVScroll.
        dlg.vscrolls.clear();
        d.Focus(kLevelSlider);
        d.Press(VK_HOME);
        EXPECT_EQ(dlg.vscrolls,
                  (std::vector<std::pair<int, UINT>>{{kLevelSlider, TB_TOP}, {kLevelSlider, TB_ENDTRACK}}));
        d.Focus(kValueSlider);
        Pump();

        std::filesystem::create_directories(QUARN_ARTEFACT_DIR);
        platform::Surface s = d.Snapshot();
        EXPECT_TRUE(s.SavePng(std::string(QUARN_ARTEFACT_DIR) + "/slider-spin-dialog.png"));
        // Spot checks of the classic look, in the dialog's client coordinates: the thumb's face, the
        // channel's dark inner edge, and the spin's raised arrow buttons.
        CRect window;
        ::GetWindowRect(d.Window(), &window);
        POINT origin{0, 0};
        ::ClientToScreen(d.Window(), &origin);
        // Converts a child's client point to screen coordinates and then to the snapshot, whose
        // origin is the dialog's window rectangle.
        auto at = [&](HWND child, POINT p) {
            ::ClientToScreen(child, &p);
            return s.GetColor(p.x - window.left, p.y - window.top);
        };
        ((CSliderCtrl*)slider)->GetThumbRect(&thumb);
        // The thumb's face, its left highlight and its right dark shadow are sampled 4 pixels
        // below the thumb's top.
        EXPECT_EQ(at(slider->m_hWnd, POINT{thumb.CenterPoint().x, thumb.top + 4}),
                  GetSysColor(COLOR_BTNFACE));
        EXPECT_EQ(at(slider->m_hWnd, POINT{thumb.left, thumb.top + 4}), GetSysColor(COLOR_BTNHIGHLIGHT));
        EXPECT_EQ(at(slider->m_hWnd, POINT{thumb.right - 1, thumb.top + 4}), GetSysColor(COLOR_3DDKSHADOW));
        CRect channel;
        ((CSliderCtrl*)slider)->GetChannelRect(&channel);
        EXPECT_EQ(at(slider->m_hWnd, POINT{channel.right - 10, channel.top}), GetSysColor(COLOR_BTNSHADOW));
        EXPECT_EQ(at(spin->m_hWnd, POINT{1, 1}), GetSysColor(COLOR_BTNHIGHLIGHT));
        // The spin's bottom-right corner pixel should be the dark 3D shadow of a raised button.
        EXPECT_EQ(at(spin->m_hWnd, POINT{r.right - 1, r.bottom - 1}), GetSysColor(COLOR_3DDKSHADOW));
        d.Ok();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

} // namespace
