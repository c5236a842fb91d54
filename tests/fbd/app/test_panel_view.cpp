// The relay's front panel on a running QuarnFBD, headless: View > Key Pad swaps the sheet for the relay picture
// (its blink timer, the status screen, the pictures of the FBD library) and View > FBD swaps back with its
// realign question; in simulation the panel shows the live values and edits a timer's preset through an HMI
// screen from its keys. Pictures of the panel are written as artefacts.
#include "PanelViewSupport.h"

#include "fbd/blocks/Blocks.h"
#include "fbd/view/editor/EditorIds.h"

#include "common/dialogs/QuestionDlg.h"
#include "common/link/RelayProtocol.h"
#include "common/panel/PanelWords.h"
#include "common/panel/LcdModel.h"

#include "platform/testing/Input.h"
#include "platform/testing/Snapshot.h"
#include "platform/ui/MessageQueue.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace fbd::test {
namespace {

class PanelViewTest : public PanelProgramViewTest {
protected:
    std::vector<std::pair<UINT, UINT>> ViewTimers() const {
        std::vector<std::pair<UINT, UINT>> timers;
        for (const auto& t : platform::GetTimers(pView->GetSafeHwnd()))
            timers.emplace_back((UINT)t.id, t.period);
        std::sort(timers.begin(), timers.end());
        return timers;
    }

    bool HasTimer(UINT nId) const {
        for (const auto& t : ViewTimers())
            if (t.first == nId)
                return true;
        return false;
    }

    // The panel drawn into a bitmap of the panel area: the colours of a rectangle of it, row by row.
    std::vector<COLORREF> PanelPixels(const CRect& rc) {
        CClientDC screen(pView);
        CDC dc;
        dc.CreateCompatibleDC(&screen);
        CBitmap bitmap;
        const CSize area = pView->m_panel.m_szPanelArea;
        bitmap.CreateCompatibleBitmap(&screen, area.cx + 1, area.cy + 40);
        CBitmap* pOld = dc.SelectObject(&bitmap);
        pView->m_panel.DrawPanel(&dc);
        std::vector<COLORREF> pixels;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                pixels.push_back(dc.GetPixel(x, y));
        dc.SelectObject(pOld);
        return pixels;
    }
    COLORREF PanelPixel(CPoint pt) { return PanelPixels(CRect(pt.x, pt.y, pt.x + 1, pt.y + 1)).front(); }

    static void KillTimersOf(CWnd* pWnd) {
        for (const auto& t : platform::GetTimers(pWnd->GetSafeHwnd()))
            pWnd->KillTimer(t.id);
    }

    void Snapshot(const char* name) {
        pView->Invalidate();
        pView->UpdateWindow();
        std::filesystem::create_directories(QUARN_ARTEFACT_DIR);
        EXPECT_TRUE(platform::test::SaveSnapshot(Frame()->GetSafeHwnd(), std::string(QUARN_ARTEFACT_DIR "/") + name));
    }
};


} // namespace

TEST_F(PanelViewTest, KeyPadSwapsTheSheetForTheRelayPictureAndFbdSwapsBack) {
    Command(ID_VIEW_KEYPAD);
    ASSERT_EQ(pView->m_panel.m_bKeyPad, 1);
    EXPECT_TRUE(HasTimer(10));
    EXPECT_EQ(pView->m_panel.m_nPanelLevel, 1);
    // The picture of the library is drawn: the LCD's character cells show the green of their bitmaps, the
    // housing its grey.
    const RECT cell = pView->m_panel.m_layout.m_lcdCellRects[20];
    EXPECT_EQ(PanelPixel(CPoint(cell.left + 1, cell.top + 1)), RGB(0, 255, 0));
    const CPoint o = pView->m_panel.m_layout.m_ptOrigin;
    EXPECT_EQ(PanelPixel(CPoint(o.x + 100, o.y + 120)), RGB(192, 192, 192));
    Snapshot("fbd-panel-keypad.png");

    // A click on the Back key of the picture opens the main menu.
    const CPoint back = pView->m_panel.KeyCentre(2);
    const CPoint scroll = pView->GetScrollPosition();
    platform::test::Click(pView->GetSafeHwnd(), POINT{back.x - scroll.x, back.y - scroll.y});
    EXPECT_EQ(pView->m_panel.m_nPanelLevel, 2);
    Snapshot("fbd-panel-menu.png");

    // FBD asks whether to realign the sheet; No keeps the places.
    env.Respond().Expect(CQuestionDlg::IDD, [](platform::test::DialogDriver& d) { d.Cancel(); });
    Command(ID_VIEW_FBD);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(pView->m_panel.m_bKeyPad, 0);
    EXPECT_FALSE(HasTimer(10));
    EXPECT_EQ(pView->m_panel.m_nPanelLevel, 1);
}

// The housing names the project's model where the picture leaves room for it ("MODEL 0" was drawn into the
// picture, the same for every model sharing it): the strip under the brand changes with the model's name.
TEST_F(PanelViewTest, TheRelayPictureNamesTheProjectsModel) {
    Command(ID_VIEW_KEYPAD);
    ASSERT_EQ(pView->m_panel.m_bKeyPad, 1);
    ASSERT_TRUE(pDoc->m_pModel);
    auto strip = [&] {
        const CPoint o = pView->m_panel.m_layout.m_ptOrigin;
        return PanelPixels(CRect(o.x + 12, o.y + 70, o.x + 160, o.y + 88));
    };
    const CString original = pDoc->m_pModel->m_strName;
    const std::vector<COLORREF> named = strip();
    EXPECT_NE(std::count(named.begin(), named.end(), RGB(0, 0, 0)), 0) << "no name on the housing";
    pDoc->m_pModel->m_strName = original == "Zeph-20HR-A" ? "Zeph-12HR-D" : "Zeph-20HR-A";
    EXPECT_NE(strip(), named);
    // The picture itself leaves the place empty.
    pDoc->m_pModel->m_strName = "";
    const std::vector<COLORREF> blank = strip();
    EXPECT_EQ(std::count(blank.begin(), blank.end(), RGB(0, 0, 0)), 0) << "the picture writes a model of its own";
    pDoc->m_pModel->m_strName = original;
}

// Simulating with Key Pad on: the panel shows the live screen, and a timer's preset is changed from the keys
// through an HMI screen; the block keeps the new preset and the running timer uses it.
TEST_F(PanelViewTest, SimulationShowsLiveScreensAndTakesAPresetFromTheKeys) {
    const auto [t, h] = AddTimerScreenProgram(1, "TIMER PRESET");
    pView->m_program.m_analogValues[1] = 4.5f;

    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    // The HMI block is on while the simulation runs (its enable input as a scan would set it).
    h->m_nValue = 1;
    Command(ID_VIEW_KEYPAD);
    ASSERT_EQ(pView->m_panel.m_bKeyPad, 1);
    EXPECT_EQ(pView->m_panel.m_bPanelLive, 1);
    env.Time().Advance(400);
    h->m_nValue = 1;
    pView->m_panel.OnLiveStep();
    EXPECT_EQ(pView->m_panel.m_nHmiCount, 1);
    EXPECT_EQ(pView->m_panel.WindowText()[1].substr(0, 14), " T01{308}05.00");
    Snapshot("fbd-panel-simulation.png");

    CPanelEmulator& panel = pView->m_panel;
    panel.PressKey(1); // the field
    panel.PressKey(1); // its value
    ASSERT_EQ(panel.m_bHmiValueEdit, 1);
    panel.PressKey(4); // 0 -> 1 in the tens
    panel.PressKey(3); // OK
    EXPECT_EQ(panel.m_bHmiValueEdit, 0);
    EXPECT_FLOAT_EQ(t->m_fPreset1, 15.0f);
    EXPECT_FLOAT_EQ(t->m_fRunPreset1, 15.0f);
    EXPECT_TRUE(pDoc->IsModified());

    // Back to the sheet during the simulation: the panel's state starts over.
    env.Respond().Expect(CQuestionDlg::IDD, [](platform::test::DialogDriver& d) { d.Cancel(); });
    Command(ID_VIEW_FBD);
    EXPECT_EQ(panel.m_bKeyPad, 0);
    EXPECT_EQ(panel.m_bHmiShown, 0);
    Command(ID_VIEW_SIMULATOR);
    EXPECT_EQ(pView->m_simulator.m_bSimulation, 0);
}

// Simulating with Key Pad on, the display of each simulated analog input's volts marks the digit its minus and
// plus buttons step: a two-pixel bar just below the units at first; each click on I09's step button moves
// I09's mark to the tenths, the hundredths and back to the units, where plus twice and minus once leave 1.00 V.
// I0A's step button then moves I0A's mark to the tenths alone, and its plus adds 0.1 V to I0A alone.
TEST_F(PanelViewTest, TheStepButtonMovesTheMarkUnderTheSteppedDigit) {
    AddTimerScreenProgram(1);
    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    Command(ID_VIEW_KEYPAD);
    ASSERT_EQ(pView->m_panel.m_bKeyPad, 1);
    CPanelEmulator& panel = pView->m_panel;
    PanelPixels(CRect(0, 0, 1, 1)); // the live layout comes with the first paint
    ASSERT_GE(panel.m_layout.m_nAnalogInputs, 2) << "a model whose I09 and I0A are analog";
    // How many of the 10 x 2 pixels just below digit cell k of input g are black.
    auto markPixels = [&](int g, int k) {
        const RECT& rc = panel.m_layout.m_analogDigitRects[g][k];
        const std::vector<COLORREF> px = PanelPixels(CRect(rc.left, rc.bottom, rc.left + 10, rc.bottom + 2));
        return std::count(px.begin(), px.end(), RGB(0, 0, 0));
    };
    auto expectMarks = [&](int g, int marked) {
        for (int k : {0, 2, 3})
            EXPECT_EQ(markPixels(g, k), k == marked ? 20 : 0) << "input " << g << ", cell " << k;
    };
    auto clickOn = [&](const RECT& rc) {
        const CPoint scroll = pView->GetScrollPosition();
        const POINT at{(rc.left + rc.right) / 2 - scroll.x, (rc.top + rc.bottom) / 2 - scroll.y};
        platform::test::Move(pView->GetSafeHwnd(), at);
        platform::test::Click(pView->GetSafeHwnd(), at);
    };
    const int marked[] = {0, 2, 3, 0}; // before the first click, then after each
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        if (i > 0)
            clickOn(panel.m_layout.m_analogCtlRects[0][0]);
        expectMarks(0, marked[i]);
        expectMarks(1, 0);
    }
    clickOn(panel.m_layout.m_analogCtlRects[0][2]); // plus, by the units
    clickOn(panel.m_layout.m_analogCtlRects[0][2]);
    clickOn(panel.m_layout.m_analogCtlRects[0][1]); // minus
    EXPECT_FLOAT_EQ(pView->m_program.m_analogValues[1], 1.0f);
    // I0A: its own step and its own value.
    clickOn(panel.m_layout.m_analogCtlRects[1][0]);
    expectMarks(0, 0);
    expectMarks(1, 2);
    clickOn(panel.m_layout.m_analogCtlRects[1][2]); // plus, by the tenths
    EXPECT_NEAR(pView->m_program.m_analogValues[2], 0.1f, 1e-4);
    EXPECT_FLOAT_EQ(pView->m_program.m_analogValues[1], 1.0f);
    Snapshot("fbd-panel-analog-step.png");

    env.Respond().Expect(CQuestionDlg::IDD, [](platform::test::DialogDriver& d) { d.Cancel(); });
    Command(ID_VIEW_FBD);
    Command(ID_VIEW_SIMULATOR);
    EXPECT_EQ(pView->m_simulator.m_bSimulation, 0);
}

} // namespace fbd::test

namespace fbd::test {

// While monitoring (the view's mode flags set as the link would) Key Pad shows the live picture with the run
// word and the relay's clock; the link poll pauses and timer 15 brings it back. (The clock the link poll reads
// from the emulated relay: test_panel_online.cpp.)
TEST_F(PanelViewTest, MonitoringShowsTheLivePictureAndPausesThePoll) {
    pView->m_session.m_bLinked = 1;
    pView->m_session.m_bMonitoring = 1;
    pView->m_session.m_strFirmwareText = "3.1";
    pView->m_program.m_ioState.I[0] = 1;
    pView->m_program.m_ioState.Q[1] = 1;
    Command(ID_VIEW_KEYPAD);
    ASSERT_EQ(pView->m_panel.m_bKeyPad, 1);
    EXPECT_EQ(pView->m_panel.m_bPanelLive, 1);
    EXPECT_TRUE(HasTimer(15));
    EXPECT_FALSE(HasTimer(6));
    char line3[20];
    static const char* const weekdays[7] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"}; // English
    std::snprintf(line3, sizeof line3, "RUN  %-3s  %02d %02d ", weekdays[g_relayClock.nWeekday % 7], g_relayClock.nHour,
                  g_relayClock.nMinute);
    EXPECT_EQ(pView->m_panel.WindowText()[3], line3);
    Snapshot("fbd-panel-monitoring.png");
    env.Time().Advance(1000);
    EXPECT_TRUE(HasTimer(6)) << "timer 15 restarts the link poll";
    EXPECT_FALSE(HasTimer(15));

    env.Respond().Expect(CQuestionDlg::IDD, [](platform::test::DialogDriver& d) { d.Cancel(); });
    Command(ID_VIEW_FBD);
    EXPECT_EQ(pView->m_panel.m_bKeyPad, 0);
    pView->m_session.m_bMonitoring = 0;
    pView->m_session.m_bLinked = 0;
    KillTimersOf(pView);
}

} // namespace fbd::test

namespace fbd::test {

// The run/stop page of the panel runs and stops the simulation of the real view.
TEST_F(PanelViewTest, RunAndStopFromThePanel) {
    Command(ID_VIEW_KEYPAD);
    ASSERT_EQ(pView->m_panel.m_bKeyPad, 1);
    CPanelEmulator& panel = pView->m_panel;
    panel.PressKey(2); // Back: the main menu
    panel.PressKey(5);
    panel.PressKey(5); // line 2, run/stop
    panel.PressKey(3);
    ASSERT_EQ(panel.m_nPanelMenu, 3);
    panel.PressKey(3); // yes
    EXPECT_EQ(pView->m_simulator.m_bSimulation, 1);
    EXPECT_EQ(panel.m_bPanelLive, 1);
    EXPECT_TRUE(panel.m_layout.m_bLive);
    EXPECT_EQ(panel.m_nPanelMenu, 0);
    env.Time().Advance(800);
    panel.PressKey(3); // the live run/stop page
    panel.PressKey(3); // yes: stop
    EXPECT_EQ(pView->m_simulator.m_bSimulation, 0);
    EXPECT_EQ(panel.m_bPanelLive, 0);
    env.Respond().Expect(CQuestionDlg::IDD, [](platform::test::DialogDriver& d) { d.Cancel(); });
    Command(ID_VIEW_FBD);
    EXPECT_EQ(panel.m_bKeyPad, 0);
}

} // namespace fbd::test
