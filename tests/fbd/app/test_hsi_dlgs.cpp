// The high-speed input windows and the panel menu mask on a running QuarnFBD, headless: the input window's
// two values checked and handed to the view and to the HS-I blocks (Set, Enter; Escape leaves it open), the
// value window of a block clicked in simulation (slider pages, thumb, spin, typed values), and the menu mask
// dialog run from its command on the project's word.
#include "ShellTestSupport.h"

#include "fbd/blocks/BlockKinds.h"
#include "fbd/blocks/HsInputDr.h"
#include "fbd/dialogs/HsiDlgs.h"

#include "platform/testing/Input.h"
#include "platform/testing/Snapshot.h"
#include "platform/ui/SliderCtrl.h"
#include "platform/ui/SpinButtonCtrl.h"

namespace fbd::test {
namespace {

using platform::test::DialogDriver;

class HsiTest : public ViewTest {
protected:
    CHSInput* pHs1 = nullptr;
    CHSInput* pHs2 = nullptr;

    void SetUp() override {
        ViewTest::SetUp();
        if (HasFatalFailure())
            return;
        pDoc->m_nModelCode = 0x30; // with high-speed inputs
        pHs1 = AddHs("HS-I01", CPoint(60, 60));
        pHs2 = AddHs("HS-I02", CPoint(60, 200));
        pView->m_simulator.m_bSimulation = 1;
    }
    void TearDown() override {
        if (pView)
            pView->m_simulator.m_bSimulation = 0;
        ShellTest::TearDown();
    }

    CHSInput* AddHs(const char* symbol, CPoint pt) {
        CItemBase* p = pView->m_editor.CreateBlockByType(Code(BlockType::HsInput));
        p->m_nType = Code(BlockType::HsInput);
        p->m_strSymbol = symbol;
        p->m_ptPos = pt;
        p->m_nPinCount = LayoutOf(p->m_nType, 0).pins;
        pView->m_editor.AppendBlock(p);
        return dynamic_cast<CHSInput*>(p);
    }

    static bool Key(CDialog* pDlg, int nFocus, WPARAM key) {
        MSG msg{};
        msg.hwnd = ::GetDlgItem(pDlg->m_hWnd, nFocus);
        msg.message = WM_KEYDOWN;
        msg.wParam = key;
        return pDlg->PreTranslateMessage(&msg);
    }
};

TEST_F(HsiTest, TheInputWindowSetsTheViewAndEveryHighSpeedInputBlock) {
    ASSERT_NE(pHs1, nullptr);
    ASSERT_NE(pHs2, nullptr);
    Command(ID_PANEL_HS_INPUT);
    CHsiModeDlg* pDlg = pView->m_pHsInputDlg;
    ASSERT_TRUE(pDlg->GetSafeHwnd() && pDlg->IsWindowVisible());
    DialogDriver d(pDlg->m_hWnd, CHsiModeDlg::IDD);
    EXPECT_EQ(d.Text(CHsiModeDlg::kValue1Edit), CString("1"));

    // Values typed and Set, then each block and the view hold theirs. A value out of 1-1000 gets the range
    // message; the window then goes on with what it read (the first value up to the one refused, the second
    // kept when the first is refused), unless that is a frequency no input can have (below 0, above 1000):
    // then nothing changes.
    const struct {
        const char* v1;
        const char* v2;
        bool message;
        int want1, want2;
    } cases[] = {{"250", "700", false, 250, 700},
                 {"1000", "1", false, 1000, 1},
                 {"0", "5", true, 0, 1},
                 {"6", "1001", true, 0, 1},
                 {"6", "0", true, 6, 0}};
    for (const auto& c : cases) {
        if (c.message)
            env.Respond().ExpectMessageBox("between 1 and 1000", IDOK);
        d.SetText(CHsiModeDlg::kValue1Edit, c.v1);
        d.SetText(CHsiModeDlg::kValue2Edit, c.v2);
        d.Click(CHsiModeDlg::kApplyButton);
        const int want1 = c.want1, want2 = c.want2;
        EXPECT_EQ(pHs1->m_nInputValue, want1) << c.v1;
        EXPECT_EQ(pHs2->m_nInputValue, want2) << c.v2;
        EXPECT_EQ(pView->m_program.m_nHsiModes[0], want1);
        EXPECT_EQ(pView->m_program.m_nHsiModes[1], want2);
    }
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());

    // Enter applies and leaves the focus on Set; Escape is swallowed: the window stays.
    d.SetText(CHsiModeDlg::kValue1Edit, "33");
    d.SetText(CHsiModeDlg::kValue2Edit, "44");
    EXPECT_TRUE(Key(pDlg, CHsiModeDlg::kValue1Edit, VK_RETURN));
    EXPECT_EQ(pHs1->m_nInputValue, 33);
    EXPECT_EQ(pHs2->m_nInputValue, 44);
    EXPECT_TRUE(d.HasFocus(CHsiModeDlg::kApplyButton));
    EXPECT_TRUE(Key(pDlg, CHsiModeDlg::kValue1Edit, VK_ESCAPE));
    EXPECT_TRUE(pDlg->IsWindowVisible());
    platform::test::SaveSnapshot(pDlg->m_hWnd, QUARN_ARTEFACT_DIR "/hsi-input-window.png");
    Command(ID_PANEL_HS_INPUT);
}

// A letter typed into a value stays in the field, and Set gets the framework's integer message: neither value
// is applied.
TEST_F(HsiTest, ALetterInAValueGetsTheFrameworksMessageAtSet) {
    ASSERT_NE(pHs1, nullptr);
    Command(ID_PANEL_HS_INPUT);
    CHsiModeDlg* pDlg = pView->m_pHsInputDlg;
    ASSERT_TRUE(pDlg->GetSafeHwnd() && pDlg->IsWindowVisible());
    DialogDriver d(pDlg->m_hWnd, CHsiModeDlg::IDD);
    d.Type(CHsiModeDlg::kValue1Edit, "25x");
    const CString shown = d.Text(CHsiModeDlg::kValue1Edit);
    env.Respond().ExpectMessageBox("Please enter an integer.", IDOK);
    d.Click(CHsiModeDlg::kApplyButton);
    EXPECT_STREQ(shown, "25x");
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(pHs1->m_nInputValue, 1);
    EXPECT_EQ(pView->m_program.m_nHsiModes[0], 1);
    Command(ID_PANEL_HS_INPUT);
}

// The value window of HS-I02 (block 1): the slider, the spin and the edit move together and set the block
// and the view's value of HS-I02 at every change.
TEST_F(HsiTest, TheValueWindowSetsItsBlock) {
    pHs2->m_nInputValue = 950;
    pView->OpenValueSlider(1, CPoint(100, 100));
    auto* pDlg = dynamic_cast<CValueSliderDlg*>(pView->m_pValueDlg);
    ASSERT_TRUE(pDlg && pDlg->GetSafeHwnd() && pDlg->IsWindowVisible());
    DialogDriver d(pDlg->m_hWnd, CValueSliderDlg::IDD);
    EXPECT_EQ(d.Text(CValueSliderDlg::kMaxText), CString("1000"));
    EXPECT_EQ(pDlg->m_slider.GetPos(), 950);
    auto scroll = [&](UINT msg, int id, UINT code, int pos) {
        pDlg->SendMessage(msg, MAKEWPARAM(code, pos), (LPARAM)::GetDlgItem(pDlg->m_hWnd, id));
        env.Pump();
    };
    const struct {
        UINT msg;
        int id;
        UINT code;
        int pos;
        int value;
    } steps[] = {
        {WM_HSCROLL, CValueSliderDlg::kSlider, TB_PAGEDOWN, 0, 1000}, // 950 + 100 stops at 1000
        {WM_HSCROLL, CValueSliderDlg::kSlider, TB_PAGEUP, 0, 900},
        {WM_HSCROLL, CValueSliderDlg::kSlider, TB_THUMBTRACK, 37, 37},
        {WM_HSCROLL, CValueSliderDlg::kSlider, TB_LINEDOWN, 0, 37}, // other codes: nothing
        {WM_VSCROLL, CValueSliderDlg::kSpin, SB_THUMBPOSITION, 412, 412},
        {WM_VSCROLL, CValueSliderDlg::kSpin, SB_LINEUP, 0, 412},
        {WM_HSCROLL, CValueSliderDlg::kSpin, TB_PAGEUP, 0, 412}, // not the slider
    };
    for (const auto& s : steps) {
        scroll(s.msg, s.id, s.code, s.pos);
        EXPECT_EQ(pHs2->m_nInputValue, s.value) << s.code;
        EXPECT_EQ(pView->m_program.m_nHsiModes[1], s.value) << s.code;
        CString strShown;
        strShown.Format("%d", s.value);
        EXPECT_EQ(d.Text(CValueSliderDlg::kValueEdit), strShown);
    }
    // Typed: 2500 keeps its first three characters.
    d.Type(CValueSliderDlg::kValueEdit, "2500");
    EXPECT_EQ(d.Text(CValueSliderDlg::kValueEdit), CString("250"));
    EXPECT_EQ(pHs2->m_nInputValue, 250);
    EXPECT_EQ(pDlg->m_slider.GetPos(), 250);
    EXPECT_EQ(pHs1->m_nInputValue, 1); // the other input is untouched
    platform::test::SaveSnapshot(pDlg->m_hWnd, QUARN_ARTEFACT_DIR "/hsi-value-window.png");
    // A click elsewhere (or the end of the simulation) closes it.
    pView->DestroyValueSlider();
    EXPECT_EQ(pDlg->GetSafeHwnd(), nullptr);
    // An index that is no high-speed input opens nothing.
    pView->OpenValueSlider(7, CPoint(0, 0));
    EXPECT_EQ(pView->m_pValueDlg->GetSafeHwnd(), nullptr);
}

// A press on HS-I02 of a zoomed and scrolled sheet opens its value window with its corner on the pressed
// pixel. Three zooms in from 0.8 give 1.5625: the point (416, 256) on the block lies at view point (650,
// 400); the window's corner is that point less the scroll position, on the client area, whatever the scroll.
TEST_F(HsiTest, TheValueWindowOpensAtThePressOnAZoomedScrolledSheet) {
    pHs2->m_ptPos = CPoint(400, 240);
    ASSERT_FLOAT_EQ(pView->m_editor.m_fZoom, 0.8f);
    for (int i = 0; i < 3; ++i)
        Command(ID_VIEW_ZOOM_IN);
    ASSERT_FLOAT_EQ(pView->m_editor.m_fZoom, 1.5625f);
    env.Pump(); // the scroll sizes come with the paint
    for (int i = 0; i < 4; ++i) {
        pView->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
        pView->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    }
    env.Pump();
    const CPoint scroll = pView->GetScrollPosition();
    ASSERT_GT(scroll.x, 0);
    ASSERT_GT(scroll.y, 0);
    int offX = 0, offY = 0;
    pView->m_editor.CenteringOffsets(offX, offY);
    ASSERT_EQ(offX, 0);
    ASSERT_EQ(offY, 0);
    const CPoint press(650 - scroll.x, 400 - scroll.y);
    ASSERT_EQ(pView->m_editor.SheetPointOf(press), CPoint(416, 256));
    CRect client;
    pView->GetClientRect(&client);
    ASSERT_TRUE(client.PtInRect(press)) << press.x << "," << press.y;
    platform::test::Move(pView->GetSafeHwnd(), press);
    platform::test::Press(pView->GetSafeHwnd(), press);
    auto* pDlg = dynamic_cast<CValueSliderDlg*>(pView->m_pValueDlg);
    ASSERT_TRUE(pDlg && pDlg->GetSafeHwnd() && pDlg->IsWindowVisible());
    EXPECT_EQ(pDlg->m_nBlockIndex, 1);
    CPoint corner = press;
    pView->ClientToScreen(&corner);
    CRect rc;
    pDlg->GetWindowRect(&rc);
    EXPECT_EQ(rc.TopLeft(), corner) << "scroll " << scroll.x << "," << scroll.y;
    platform::test::Release(pView->GetSafeHwnd(), press);
    pView->DestroyValueSlider();
}

// A press on HS-I02 in simulation opens its value window. Its edit takes digits only, four at most: a sign,
// a letter or an exponent typed is refused, so "-5" sets 5 and "1e3" sets 13. Enter and Escape end the window
// as the dialog's OK and Cancel do: it hides, with the typed value applied.
TEST_F(HsiTest, TheValueWindowTakesDigitsOnlyAndEnterOrEscapeHidesIt) {
    // Each press at another point of the block, so that two are no double click.
    auto open = [&](int nAt) -> CValueSliderDlg* {
        env.Pump();
        int offX = 0, offY = 0;
        pView->m_editor.CenteringOffsets(offX, offY);
        const CPoint scroll = pView->GetScrollPosition();
        const float zoom = pView->m_editor.m_fZoom;
        const CPoint press((int)((pHs2->m_ptPos.x + nAt) * zoom) + offX - scroll.x,
                           (int)((pHs2->m_ptPos.y + nAt) * zoom) + offY - scroll.y);
        platform::test::Move(pView->GetSafeHwnd(), press);
        platform::test::Press(pView->GetSafeHwnd(), press);
        platform::test::Release(pView->GetSafeHwnd(), press);
        auto* pDlg = dynamic_cast<CValueSliderDlg*>(pView->m_pValueDlg);
        return pDlg && pDlg->GetSafeHwnd() && pDlg->IsWindowVisible() ? pDlg : nullptr;
    };
    const struct {
        const char* typed;
        const char* shown;
        int value;
        UINT key;
        int at;
    } cases[] = {{"-5", "5", 5, VK_RETURN, 12}, {"1e3", "13", 13, VK_ESCAPE, 30}};
    for (const auto& c : cases) {
        CValueSliderDlg* pDlg = open(c.at);
        ASSERT_NE(pDlg, nullptr) << c.typed;
        ASSERT_EQ(pDlg->m_nBlockIndex, 1);
        const HWND hDlg = pDlg->GetSafeHwnd();
        DialogDriver d(hDlg, CValueSliderDlg::IDD);
        d.Type(CValueSliderDlg::kValueEdit, c.typed);
        EXPECT_EQ(pHs2->m_nInputValue, c.value) << c.typed;
        EXPECT_EQ(pView->m_program.m_nHsiModes[1], c.value) << c.typed;
        EXPECT_EQ(d.Text(CValueSliderDlg::kValueEdit), CString(c.shown)) << c.typed;
        d.Press(c.key);
        EXPECT_FALSE(::IsWindowVisible(hDlg)) << c.typed << ": the key ends the window";
        EXPECT_EQ(pHs2->m_nInputValue, c.value) << c.typed << ": the value stays applied";
    }
    pView->DestroyValueSlider();
}

// The value window's edit keeps its text in the shape of four digits, as the block dialogs' fields do: a
// character cannot be pulled out of the middle of the number (Delete there does nothing), and a digit typed
// on a digit of a full text takes its place.
TEST_F(HsiTest, TheValueWindowsEditKeepsItsDigitsInPlace) {
    pView->OpenValueSlider(1, CPoint(100, 100));
    auto* pDlg = dynamic_cast<CValueSliderDlg*>(pView->m_pValueDlg);
    ASSERT_TRUE(pDlg && pDlg->GetSafeHwnd() && pDlg->IsWindowVisible());
    DialogDriver d(pDlg->m_hWnd, CValueSliderDlg::IDD);
    d.Type(CValueSliderDlg::kValueEdit, "950");
    ASSERT_EQ(pHs2->m_nInputValue, 950);
    d.Press(VK_HOME);
    d.Press(VK_DELETE);
    EXPECT_EQ(d.Text(CValueSliderDlg::kValueEdit), CString("950")) << "Delete inside the number";
    EXPECT_EQ(pHs2->m_nInputValue, 950);
    d.Type(CValueSliderDlg::kValueEdit, "1000");
    d.Press(VK_HOME);
    platform::test::Type("0");
    EXPECT_EQ(d.Text(CValueSliderDlg::kValueEdit), CString("0000"))
        << "the digit takes the first one's place";
    EXPECT_EQ(pHs2->m_nInputValue, 0);
    pView->DestroyValueSlider();
}

// The panel menu mask from its command: ticked boxes are clear bits of the project's word (here one opened
// with bit 1 set); OK writes the word back, Cancel does not.
TEST_F(HsiTest, TheMenuMaskCommandEditsTheProjectsWord) {
    pView->m_simulator.m_bSimulation = 0;
    pView->m_program.m_nMenuHideMask = 0x2;
    env.Respond().Expect(2036, [](DialogDriver& d) {
        EXPECT_EQ(d.Checked(1298), 0);
        EXPECT_EQ(d.Checked(1307), 1);
        d.Click(1307);
        platform::test::SaveSnapshot(d.Window(), QUARN_ARTEFACT_DIR "/panel-menu-mask.png");
        d.Ok();
    });
    Command(ID_OPTION_PANEL_MENU);
    EXPECT_EQ(pView->m_program.m_nMenuHideMask, 0x402);
    // The panel's status pages follow the word: bit 1 hides page 1, bit 10 page 6.
    EXPECT_TRUE(pView->m_panel.IsStatusPageHidden(1));
    EXPECT_TRUE(pView->m_panel.IsStatusPageHidden(6));
    EXPECT_FALSE(pView->m_panel.IsStatusPageHidden(2));
    env.Respond().Expect(2036, [](DialogDriver& d) {
        d.Click(1298);
        d.Cancel();
    });
    Command(ID_OPTION_PANEL_MENU);
    EXPECT_EQ(pView->m_program.m_nMenuHideMask, 0x402);
}

// Simulating a new 12HT-D (high-speed inputs): the input window's close box hides it and its menu item
// unchecks; Escape leaves it up; the command shows the same window again, with what it held.
TEST_F(ShellTest, TheInputWindowsCloseBoxHidesIt) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(3), nullptr);
    CLorvoPCView* pView = ActiveView();
    ASSERT_NE(pView, nullptr);
    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    ASSERT_TRUE(Update(ID_PANEL_HS_INPUT).m_bEnabled) << "the model has high-speed inputs";
    Command(ID_PANEL_HS_INPUT);
    CHsiModeDlg* pDlg = pView->m_pHsInputDlg;
    ASSERT_TRUE(pDlg->GetSafeHwnd() && pDlg->IsWindowVisible());
    EXPECT_EQ(Update(ID_PANEL_HS_INPUT).m_nCheck, 1);
    const HWND hDlg = pDlg->GetSafeHwnd();
    DialogDriver d(hDlg, CHsiModeDlg::IDD);
    d.Type(CHsiModeDlg::kValue1Edit, "12");
    d.Press(VK_ESCAPE);
    EXPECT_TRUE(pDlg->IsWindowVisible()) << "Escape is kept";
    ASSERT_TRUE(platform::test::ClickCloseBox(hDlg));
    EXPECT_EQ(pDlg->GetSafeHwnd(), hDlg) << "hidden, not destroyed";
    EXPECT_FALSE(::IsWindowVisible(hDlg));
    EXPECT_EQ(Update(ID_PANEL_HS_INPUT).m_nCheck, 0);
    Command(ID_PANEL_HS_INPUT);
    EXPECT_TRUE(::IsWindowVisible(hDlg));
    EXPECT_EQ(Update(ID_PANEL_HS_INPUT).m_nCheck, 1);
    EXPECT_EQ(d.Text(CHsiModeDlg::kValue1Edit), CString("12"));
    Command(ID_VIEW_SIMULATOR);
}

} // namespace
} // namespace fbd::test
