// The input tools besides the input status and analog tools on QuarnLAD's real view: the analog and
// temperature input panels (values in the run state, the monitor's lock), the switch panel (models, link
// bits), the high-speed input window, their places over a stop and a start, and the timed stimuli dialog.
#include "tests/lad/view/sim/OnlineViewFixture.h"
#include "tests/lad/view/sim/SimViewFixture.h"

#include "common/dialogs/LanguageDlg.h"
#include "common/dialogs/StimuliDlg.h"
#include "lad/dialogs/FindOperandDlg.h"

#include "platform/testing/Snapshot.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lad::test {
namespace {

// ---- the values a channel stores (window-free)

TEST(LadInputPanelValues, AnalogCountsAndScaledRecord) {
    struct Case {
        float volts;
        int counts;
        int scaled;
    };
    for (const Case& c : {Case{0.0f, 0, 0}, Case{4.99f, 2044, 1996}, Case{5.00f, 2048, 2000},
                          Case{9.99f, 4092, 2000}, Case{39.96f * 0.25f, 4092, 2000}}) {
        CLadRunState s;
        StoreAnalogInput(s, 2, c.volts);
        EXPECT_FLOAT_EQ(s.m_fAnalogIn[6], c.volts) << "channel 2 is Ai07";
        EXPECT_EQ(s.m_analogInCounts[2], c.counts) << c.volts;
        EXPECT_EQ(s.m_analogIn400[2], c.scaled) << c.volts;
    }
    CLadRunState s;
    StoreAnalogInput(s, 4, 5.0f);
    StoreAnalogInput(s, -1, 5.0f);
    EXPECT_FLOAT_EQ(s.m_fAnalogIn[7], 0.0f) << "a channel outside 0-3 changes nothing";
}

// Fahrenheit tenths by QuarnLAD's integer rule, t the Celsius tenths: f = (t - 100) x 9 / 5 + 500 with the
// quotient truncated toward zero, then the integer part of f + 0.5. So -20.0: -300 x 9 / 5 = -540, f = -40,
// -39.5 gives -39; 25.1: 151 x 9 / 5 = 271 (271.8 truncated), 771; -0.1: -101 x 9 / 5 = -181 (toward zero),
// 319; -17.9: -279 x 9 / 5 = -502, f = -2, -1.5 gives -1.
TEST(LadInputPanelValues, TemperatureTenthsCelsiusAndFahrenheit) {
    struct Case {
        float celsius;
        int bSigned;
        int c10;
        int f10;
    };
    for (const Case& c :
         {Case{25.0f, 0, 250, 770}, Case{-20.0f, 1, -200, -39}, Case{-20.0f, 0, -200, 0},
          Case{0.0f, 0, 0, 320}, Case{37.5f, 0, 375, 995}, Case{25.1f, 0, 251, 771}, Case{-0.1f, 0, -1, 319},
          Case{-17.9f, 1, -179, -1}, Case{-17.9f, 0, -179, 0}, Case{-100.0f, 1, -1000, -1479},
          Case{600.0f, 0, 6000, 11120}, Case{0.1f, 0, 1, 322}}) {
        CLadRunState s;
        StoreTemperature(s, 3, c.celsius, c.bSigned != 0);
        EXPECT_FLOAT_EQ(s.m_tempInValues[3], c.celsius);
        EXPECT_EQ(s.m_analogRecs[3][0], c.c10) << c.celsius;
        EXPECT_EQ(s.m_tempF10[3], c.f10) << c.celsius << " signed " << c.bSigned;
    }
}

// ---- the element list's rules (window-free)

TEST(LadElemListRules, KindsOfferedByModel) {
    auto names = [](int nCode) {
        std::string all;
        for (const ElemListKind* k : ElemListKinds(nCode))
            all += std::string(k->pszName) + " ";
        return all;
    };
    EXPECT_EQ(names(0x08), "I X Z Q Y M N T C R G H AS MD PI MX AR DR S AT AQ A V ")
        << "N even on a basic model";
    EXPECT_EQ(names(0x04), "I X Z Q Y M N T C R G H P AS MD PI MX AR DR S AT AQ A V ");
    EXPECT_EQ(names(0x34), "I X Z Q Y M N T C R G H P L AS MD PI MX AR DR S MU AT AQ A V ");
    EXPECT_EQ(ElemListKindOfEntry(10, "G"), 11);
    EXPECT_EQ(ElemListKindOfEntry(12, "L"), 14);
    EXPECT_EQ(ElemListKindOfEntry(18, "DR"), 26);
    EXPECT_EQ(ElemListKindOfEntry(21, "MU"), 27);
}

TEST(LadElemListRules, UsedMarksFromContactsAndCoils) {
    CLadProgram p;
    auto put = [&](int line, int cell, const char* bytes) {
        std::memcpy(p.m_cells + p.CellOffset(line, cell), bytes, 4);
    };
    const int coil = p.CellsPerLine() - 1;
    put(0, 0, "t05 ");    // the other contact form of T05
    put(0, coil, "PT0A"); // a pulse timer marks T0A and T0B
    put(1, coil, "AR03"); // AR03 marks no R row
    put(2, coil, "DR10"); // DR10 marks DR row 16, no R row
    put(3, coil, "AS01"); // AS marks no S row
    put(4, coil, "PT1F"); // the pulse timer's next number is beyond the rows
    put(5, 0, "IFF ");    // beyond the rows
    put(5, coil, "\x07R02");
    struct Case {
        int kind;
        std::vector<int> marked; // numbers
    };
    for (const Case& c : {Case{8, {5, 10, 11, 31}}, Case{10, {2}}, Case{26, {16}}, Case{25, {}},
                          Case{20, {1}}, Case{24, {3}}, Case{1, {}}, Case{28, {}}}) {
        const std::vector<char> used = MarkElemListUsage(p, c.kind);
        std::vector<int> got;
        for (size_t i = 0; i < used.size(); ++i)
            if (used[i])
                got.push_back((int)i + 1);
        EXPECT_EQ(got, c.marked) << "kind " << c.kind;
    }
}

// ---- on the real view

// Whether a tool window is shown, and whether one of its controls takes input.
struct ToolWindowChecks {
    static bool Visible(CWnd& wnd) { return wnd.GetSafeHwnd() && (wnd.GetStyle() & WS_VISIBLE); }
    static bool EnabledControl(CWnd& wnd, int nId) {
        CWnd* p = wnd.GetDlgItem(nId);
        return p && p->IsWindowEnabled();
    }
};

class LadToolWindowTest : public LadSimViewTest, protected ToolWindowChecks {
protected:
    static void Type(CWnd& wnd, int nId, const char* text) {
        wnd.SetDlgItemText(nId, text);
        wnd.SendMessage(WM_COMMAND, MAKEWPARAM(nId, EN_CHANGE), 0);
    }
    // The switch panel opened from its command and the button of link bit n (1-64) clicked; the button, or
    // null when the panel or the button is not there.
    CWnd* ClickLinkBit(int n) {
        Command(ID_VIEW_SWITCH_PANEL);
        CSwitchPanelDlg& panel = view->m_switchPanelDlg;
        CWnd* pBit = Visible(panel) ? panel.GetDlgItem(CSwitchPanelDlg::kFirstButton + n - 1) : nullptr;
        if (pBit) {
            platform::test::Click(pBit->GetSafeHwnd(), platform::test::Centre(pBit->GetSafeHwnd()));
            env.Pump();
        }
        return pBit;
    }
    // The two counting steps typed into the high-speed input window shown and set there.
    void SetHsiSteps(const char* first, const char* second) {
        MoveTemperaturePanelAside();
        platform::test::DialogDriver d(view->m_hsInputDlg.GetSafeHwnd(), CHsiModeDlg::IDD);
        d.SetText(CHsiModeDlg::kValue1Edit, first);
        d.SetText(CHsiModeDlg::kValue2Edit, second);
        d.Click(CHsiModeDlg::kApplyButton);
    }
    // A new project of a model with high-speed inputs (code 00: no bit 0x08), I01 driving Q01.
    void NewHighSpeedModel() {
        ASSERT_NE(NewProject(1), nullptr);
        view = ActiveView();
        ASSERT_EQ(view->DocModel()->m_nModelCode & 0xFF, 0x00);
        Line(0, {"I01", "-", "-"}, "Q01");
    }
    // The text of a field of the high-speed input window.
    std::string HsField(int nId) {
        CString text;
        view->m_hsInputDlg.GetDlgItemText(nId, text);
        return std::string(text.GetString());
    }
    // The element list's kind combo set to entry nEntry, as its selection change reports it.
    void ChooseKind(int nEntry) {
        CElemListDlg& list = view->m_elemListDlg;
        list.m_cbKind.SetCurSel(nEntry);
        list.SendMessage(WM_COMMAND, MAKEWPARAM(CElemListDlg::kKindCombo, CBN_SELCHANGE),
                         (LPARAM)list.m_cbKind.GetSafeHwnd());
    }
    // In the element list shown: the kind of combo entry nEntry chosen, then a comment typed into the comment
    // cell of row nRow (a click, the text, Enter).
    void TypeElemListComment(int nEntry, int nRow, const char* text) {
        CElemListDlg& list = view->m_elemListDlg;
        ChooseKind(nEntry);
        CRect rc;
        ASSERT_TRUE(list.m_list.GetSubItemRect(nRow, 2, LVIR_BOUNDS, rc));
        platform::test::Click(list.m_list.GetSafeHwnd(), rc.CenterPoint());
        env.Pump();
        platform::test::Type(text);
        platform::test::PressKey(VK_RETURN);
    }
};

TEST_F(LadToolWindowTest, AnalogInputPanelWritesTheRunStateAndSwitchesItsMode) {
    EXPECT_FALSE(Enabled(ID_VIEW_ANALOG_INPUT_PANEL)) << "neither simulating nor monitoring";
    Command(ID_SIM_SIMULATION);
    EXPECT_TRUE(Enabled(ID_VIEW_ANALOG_INPUT_PANEL));
    CAnalogInputPanelDlg& panel = view->m_analogInDlg;
    ASSERT_TRUE(Visible(panel)) << "a new view's first simulation brings up the analog input panel";
    EXPECT_EQ(UpdateState(ID_VIEW_ANALOG_INPUT_PANEL).second, 1) << "checked while shown";
    Type(panel, CAnalogPanelDlgBase::kVoltsEdit[0], "4.99");
    EXPECT_FLOAT_EQ(S().m_fAnalogIn[4], 4.99f);
    EXPECT_EQ(S().m_analogInCounts[0], 2044);
    EXPECT_EQ(S().m_analogIn400[0], 1996);
    CString caption;
    panel.GetDlgItemText(CAnalogPanelDlgBase::kModeButton, caption);
    EXPECT_STREQ(caption.GetString(), "Scaled >>");
    panel.SendMessage(WM_COMMAND, MAKEWPARAM(CAnalogPanelDlgBase::kModeButton, BN_CLICKED), 0);
    EXPECT_EQ(view->m_bAnalogInScaled, 1);
    panel.GetDlgItemText(CAnalogPanelDlgBase::kModeButton, caption);
    EXPECT_STREQ(caption.GetString(), "<< Volts");
    Type(panel, CAnalogPanelDlgBase::kScaledEdit[1], "39.96");
    EXPECT_FLOAT_EQ(S().m_fAnalogIn[5], 9.99f);
    EXPECT_EQ(S().m_analogIn400[1], 2000);
    platform::test::SaveSnapshot(panel.GetSafeHwnd(), QUARN_ARTEFACT_DIR "/lad-analog-input-panel.png");

    // Put away with the stop, back at the start where it was.
    panel.MoveWindow(420, 160, 460, 230);
    CRect before;
    panel.GetWindowRect(&before);
    Command(ID_SIM_STOP);
    EXPECT_FALSE(panel.GetSafeHwnd());
    Command(ID_SIM_SIMULATION);
    ASSERT_TRUE(Visible(panel));
    CRect after;
    panel.GetWindowRect(&after);
    EXPECT_EQ(after.TopLeft(), before.TopLeft());
    // Its command puts it away; the next start leaves it away.
    Command(ID_VIEW_ANALOG_INPUT_PANEL);
    EXPECT_FALSE(panel.GetSafeHwnd());
    Command(ID_SIM_STOP);
    Command(ID_SIM_SIMULATION);
    EXPECT_FALSE(panel.GetSafeHwnd());
    Command(ID_SIM_STOP);
}

// The tools while monitoring a running relay linked through Online > Link.
class LadToolWindowMonitorTest : public LadOnlineViewTest, protected ToolWindowChecks {};

// The relay linked while it runs: Monitor (not reading first) locks the analog and temperature input panels'
// edits, sliders and scaled edits on the ladder, and the relay's values of each poll reach both panels on
// the run screen: A5 3.25 V (1331 counts) and AT02 21.5 degrees.
TEST_F(LadToolWindowMonitorTest, WhileMonitoringThePanelsAreLockedInEitherMode) {
    ScriptRunningRelay();
    Answer(false); // no read first
    LinkByDialog();
    ASSERT_TRUE(env.Respond().VerifyAllAnswered());
    ASSERT_EQ(view->m_session.m_bMonitor, 1);
    ASSERT_EQ(view->m_panel.m_bRunScreen, 0);
    ASSERT_TRUE(RunUntilPolled(1));
    EXPECT_TRUE(Enabled(ID_VIEW_ANALOG_INPUT_PANEL));
    EXPECT_TRUE(Enabled(ID_VIEW_TEMP_INPUTS));
    EXPECT_FALSE(Enabled(ID_SIM_RULES)) << "the stimuli are not edited while monitoring";
    // The first monitor brought up the analog input panel; its command puts it away and shows it again.
    CAnalogInputPanelDlg& panel = view->m_analogInDlg;
    ASSERT_TRUE(Visible(panel));
    Command(ID_VIEW_ANALOG_INPUT_PANEL);
    ASSERT_FALSE(Visible(panel));
    Command(ID_VIEW_ANALOG_INPUT_PANEL);
    ASSERT_TRUE(Visible(panel));
    for (int c = 0; c < 4; ++c) {
        EXPECT_FALSE(EnabledControl(panel, CAnalogPanelDlgBase::kVoltsEdit[c]));
        EXPECT_FALSE(EnabledControl(panel, CAnalogPanelDlgBase::kSlider[c]));
        EXPECT_FALSE(EnabledControl(panel, CAnalogPanelDlgBase::kScaledEdit[c]));
    }
    // Switching to scaled values keeps the scaled edits locked too.
    panel.SendMessage(WM_COMMAND, MAKEWPARAM(CAnalogPanelDlgBase::kModeButton, BN_CLICKED), 0);
    for (int c = 0; c < 4; ++c)
        EXPECT_FALSE(EnabledControl(panel, CAnalogPanelDlgBase::kScaledEdit[c])) << c;

    // Outside a simulation the temperature panel is made hidden; the next command shows it.
    Command(ID_VIEW_TEMP_INPUTS);
    CTempInputPanelDlg& temp = view->m_tempInDlg;
    ASSERT_TRUE(temp.GetSafeHwnd());
    EXPECT_FALSE(Visible(temp));
    Command(ID_VIEW_TEMP_INPUTS);
    EXPECT_TRUE(Visible(temp));
    EXPECT_FALSE(EnabledControl(temp, CTempPanelDlgBase::kEdit[0]));

    // The poll's values reach both panels on the run screen: a poll started after the relay's change, applied.
    Command(ID_VIEW_RUN_SCREEN);
    ASSERT_EQ(view->m_panel.m_bRunScreen, 1);
    ASSERT_EQ(view->m_session.m_bMonitor, 1);
    relay.SetMonitorReply("BRG01", AnalogReply(325));
    relay.SetMonitorReply("HRAT0104", TemperatureReply(2, 2150));
    ASSERT_TRUE(RunUntilPolled(view->m_session.m_nResultsApplied + 2));
    CString text;
    panel.GetDlgItemText(CAnalogPanelDlgBase::kVoltsEdit[0], text);
    EXPECT_STREQ(text.GetString(), "3.25");
    EXPECT_EQ(S().m_analogInCounts[0], 1331);
    temp.GetDlgItemText(CTempPanelDlgBase::kEdit[1], text);
    EXPECT_STREQ(text.GetString(), "21.5");
}

// The first place of each panel is a screen point worked from sizes alone, whatever the view's own position:
// the analog input panel at (view width - 2 x panel width - 20, view height - panel height) on a model
// without the analog tool (code 0x08); the temperature panel at (2, 300).
TEST_F(LadToolWindowTest, InputPanelsFirstStandAtScreenPointsOfTheViewsSize) {
    auto windowRect = [](CWnd& wnd) {
        CRect rc;
        wnd.GetWindowRect(&rc);
        return rc;
    };
    ASSERT_EQ(view->DocModel()->m_nModelCode & 0x08, 0x08) << "a model without the analog tool";
    Command(ID_SIM_SIMULATION);
    ASSERT_TRUE(Visible(view->m_analogInDlg));
    ASSERT_FALSE(view->m_simAnalogDlg.GetSafeHwnd());
    CRect rcView;
    view->GetWindowRect(&rcView);
    ASSERT_TRUE(rcView.left != 0 || rcView.top != 0) << "the view stands away from the screen's corner";
    CRect panel = windowRect(view->m_analogInDlg);
    EXPECT_EQ(panel.TopLeft(),
              CPoint(rcView.Width() - 2 * panel.Width() - 20, rcView.Height() - panel.Height()));
    ASSERT_TRUE(Visible(view->m_tempInDlg));
    EXPECT_EQ(windowRect(view->m_tempInDlg).TopLeft(), CPoint(2, 300));
    Command(ID_SIM_STOP);
}

// A model with the analog tool (code 0x00): the first start makes the tool, then the panel beside it.
TEST_F(LadToolWindowTest, AnalogInputPanelFirstStandsBesideTheAnalogTool) {
    NewHighSpeedModel();
    Command(ID_SIM_SIMULATION);
    ASSERT_TRUE(Visible(view->m_simAnalogDlg));
    ASSERT_EQ(view->m_nSimAnalogCreated, 1);
    ASSERT_TRUE(Visible(view->m_analogInDlg));
    CRect rcView, tool, panel;
    view->GetWindowRect(&rcView);
    view->m_simAnalogDlg.GetWindowRect(&tool);
    view->m_analogInDlg.GetWindowRect(&panel);
    EXPECT_EQ(panel.TopLeft(), CPoint(rcView.Width() - tool.Width() - panel.Width(),
                                      rcView.Height() / 2 - (rcView.Height() - tool.Height()) / 2));
    Command(ID_SIM_STOP);
}

TEST_F(LadToolWindowTest, TemperaturePanelSetsTheRunState) {
    Command(ID_SIM_SIMULATION);
    CTempInputPanelDlg& temp = view->m_tempInDlg;
    ASSERT_TRUE(Visible(temp)) << "a new view's first simulation brings up the temperature panel";
    Type(temp, CTempPanelDlgBase::kEdit[0], "25.0");
    EXPECT_EQ(S().m_analogRecs[0][0], 250);
    EXPECT_EQ(S().m_tempF10[0], 770);
    EXPECT_EQ(((CSliderCtrl*)temp.GetDlgItem(CTempPanelDlgBase::kSlider[0]))->GetPos(), 1250);
    // 25.1: (251 - 100) x 9 / 5 = 271 (truncated), + 500 = 771; 37.5: 275 x 9 / 5 = 495, 995.
    Type(temp, CTempPanelDlgBase::kEdit[1], "25.1");
    EXPECT_EQ(S().m_analogRecs[1][0], 251);
    EXPECT_EQ(S().m_tempF10[1], 771);
    Type(temp, CTempPanelDlgBase::kEdit[3], "37.5");
    EXPECT_EQ(S().m_tempF10[3], 995);
    Type(temp, CTempPanelDlgBase::kEdit[2], "-20.0");
    EXPECT_EQ(S().m_analogRecs[2][0], -200);
    EXPECT_EQ(S().m_tempF10[2], 0) << "unsigned values";
    platform::test::SaveSnapshot(temp.GetSafeHwnd(), QUARN_ARTEFACT_DIR "/lad-temp-input-panel.png");
    Command(ID_SIM_STOP);
    EXPECT_FALSE(temp.GetSafeHwnd());
    Command(ID_SIM_SIMULATION);
    EXPECT_TRUE(Visible(temp)) << "open at the stop, back at the start";
    Command(ID_SIM_STOP);
}

// Put away by its command and made again during the same simulation, the temperature panel shows the values the
// run goes on with (25.0 in AT01, -12.5 in AT03: edits, sliders at value x 10 + 1000), not 0.0 over them.
TEST_F(LadToolWindowTest, TemperaturePanelMadeAgainShowsTheRunsValues) {
    Command(ID_SIM_SIMULATION);
    CTempInputPanelDlg& temp = view->m_tempInDlg;
    ASSERT_TRUE(Visible(temp));
    Type(temp, CTempPanelDlgBase::kEdit[0], "25.0");
    Type(temp, CTempPanelDlgBase::kEdit[2], "-12.5");
    Command(ID_VIEW_TEMP_INPUTS);
    ASSERT_FALSE(temp.GetSafeHwnd()) << "the shown panel is put away";
    Command(ID_VIEW_TEMP_INPUTS);
    ASSERT_TRUE(Visible(temp));
    CString text;
    temp.GetDlgItemText(CTempPanelDlgBase::kEdit[0], text);
    EXPECT_STREQ(text.GetString(), "25.0");
    temp.GetDlgItemText(CTempPanelDlgBase::kEdit[2], text);
    EXPECT_STREQ(text.GetString(), "-12.5");
    EXPECT_EQ(((CSliderCtrl*)temp.GetDlgItem(CTempPanelDlgBase::kSlider[0]))->GetPos(), 1250);
    EXPECT_EQ(((CSliderCtrl*)temp.GetDlgItem(CTempPanelDlgBase::kSlider[2]))->GetPos(), 875);
    EXPECT_EQ(S().m_analogRecs[0][0], 250);
    EXPECT_EQ(S().m_analogRecs[2][0], -125);
    Command(ID_SIM_STOP);
}

TEST_F(LadToolWindowTest, SwitchPanelOnlyOnDataLinkModels) {
    struct Case {
        int code;
        bool offered;
    };
    Command(ID_SIM_SIMULATION);
    for (const Case& c : {Case{0x30, true}, Case{0x34, true}, Case{0x70, true}, Case{0x74, true},
                          Case{0x10, false}, Case{0x32, false}, Case{0x50, false}, Case{0x48, false}}) {
        view->DocModel()->m_nModelCode = c.code;
        EXPECT_EQ(Enabled(ID_VIEW_SWITCH_PANEL), c.offered) << std::hex << c.code;
    }
    Command(ID_SIM_STOP);
    view->DocModel()->m_nModelCode = 0x30;
    EXPECT_FALSE(Enabled(ID_VIEW_SWITCH_PANEL)) << "neither simulating nor monitoring";
}

TEST_F(LadToolWindowTest, SwitchPanelFlipsLinkBitsUnlessMonitoring) {
    view->DocModel()->m_nModelCode = 0x30;
    Command(ID_SIM_SIMULATION);
    CSwitchPanelDlg& panel = view->m_switchPanelDlg;
    CWnd* pBit5 = ClickLinkBit(5);
    ASSERT_NE(pBit5, nullptr);
    EXPECT_EQ(S().m_linkBits.m_bState[4], 1);
    CString text;
    pBit5->GetWindowText(text);
    EXPECT_STREQ(text.GetString(), "1");
    // A scan's bits reach the buttons.
    S().m_linkBits.m_bState[63] = 1;
    Advance(400);
    panel.GetDlgItemText(CSwitchPanelDlg::kFirstButton + 63, text);
    EXPECT_STREQ(text.GetString(), "1");
    platform::test::SaveSnapshot(panel.GetSafeHwnd(), QUARN_ARTEFACT_DIR "/lad-switch-panel.png");
    view->m_session.m_bMonitor = 1;
    panel.SendMessage(WM_COMMAND, MAKEWPARAM(CSwitchPanelDlg::kFirstButton + 4, BN_CLICKED), 0);
    EXPECT_EQ(S().m_linkBits.m_bState[4], 1) << "the relay's bits while monitoring";
    view->m_session.m_bMonitor = 0;
    Command(ID_SIM_STOP);
    EXPECT_FALSE(panel.GetSafeHwnd());
    EXPECT_EQ(S().m_linkBits.m_bState[4], 1) << "the stop keeps the tools' link table";
}

TEST_F(LadToolWindowTest, HighSpeedInputWindowSetsTheCountingSteps) {
    view->DocModel()->m_nModelCode = 0x10;
    EXPECT_FALSE(Enabled(ID_VIEW_HS_INPUT));
    Command(ID_SIM_SIMULATION);
    EXPECT_TRUE(Enabled(ID_VIEW_HS_INPUT));
    CHsiModeDlg& dlg = view->m_hsInputDlg;
    ASSERT_TRUE(Visible(dlg)) << "a new view's first simulation brings up the high-speed input window";
    dlg.SetDlgItemText(CHsiModeDlg::kValue1Edit, "250");
    dlg.SetDlgItemText(CHsiModeDlg::kValue2Edit, "1000");
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CHsiModeDlg::kApplyButton, BN_CLICKED), 0);
    EXPECT_EQ(S().m_hsInputValue[0], 250);
    EXPECT_EQ(S().m_hsInputValue[1], 1000);
    Command(ID_VIEW_HS_INPUT);
    EXPECT_FALSE(dlg.GetSafeHwnd()) << "its command puts it away";
    Command(ID_VIEW_HS_INPUT);
    ASSERT_TRUE(Visible(dlg));
    CString text;
    dlg.GetDlgItemText(CHsiModeDlg::kValue1Edit, text);
    EXPECT_STREQ(text.GetString(), "250") << "made again from the run state";
    Command(ID_SIM_STOP);
    EXPECT_EQ(S().m_hsInputValue[0], 250) << "the stop keeps the tools' values";

    view->DocModel()->m_nModelCode = 0x18;
    Command(ID_SIM_SIMULATION);
    EXPECT_FALSE(Enabled(ID_VIEW_HS_INPUT));
    Command(ID_VIEW_HS_INPUT);
    EXPECT_FALSE(dlg.GetSafeHwnd()) << "no high-speed inputs on a model with bit 0x08";
    Command(ID_SIM_STOP);
}

// QuarnLAD's range is 0-1000: Set takes 0 (the input counts nothing) without a message; 1001 has the range
// message and changes neither value.
TEST_F(LadToolWindowTest, HighSpeedInputWindowTakesZeroToAThousand) {
    view->DocModel()->m_nModelCode = 0x10;
    Command(ID_SIM_SIMULATION);
    CHsiModeDlg& dlg = view->m_hsInputDlg;
    ASSERT_TRUE(Visible(dlg));
    MoveTemperaturePanelAside();
    platform::test::DialogDriver d(dlg.GetSafeHwnd(), CHsiModeDlg::IDD);
    const size_t boxes = env.Respond().Boxes().size();
    d.SetText(CHsiModeDlg::kValue1Edit, "0");
    d.SetText(CHsiModeDlg::kValue2Edit, "1000");
    d.Click(CHsiModeDlg::kApplyButton);
    EXPECT_EQ(env.Respond().Boxes().size(), boxes) << "no range message for 0";
    EXPECT_EQ(S().m_hsInputValue[0], 0);
    EXPECT_EQ(S().m_hsInputValue[1], 1000);
    env.Respond().ExpectMessageBox("", IDOK);
    d.SetText(CHsiModeDlg::kValue2Edit, "1001");
    d.Click(CHsiModeDlg::kApplyButton);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(S().m_hsInputValue[0], 0);
    EXPECT_EQ(S().m_hsInputValue[1], 1000);
    Command(ID_SIM_STOP);
}

// A letter typed into a value stays in the field, and Set gets the framework's integer message: neither value
// changes.
TEST_F(LadToolWindowTest, HighSpeedInputWindowGivesTheFrameworksMessageForALetter) {
    view->DocModel()->m_nModelCode = 0x10;
    Command(ID_SIM_SIMULATION);
    CHsiModeDlg& dlg = view->m_hsInputDlg;
    ASSERT_TRUE(Visible(dlg));
    MoveTemperaturePanelAside();
    platform::test::DialogDriver d(dlg.GetSafeHwnd(), CHsiModeDlg::IDD);
    const int before[2] = {S().m_hsInputValue[0], S().m_hsInputValue[1]};
    d.Type(CHsiModeDlg::kValue1Edit, "25x");
    const CString shown = d.Text(CHsiModeDlg::kValue1Edit);
    env.Respond().ExpectMessageBox("Please enter an integer.", IDOK);
    d.Click(CHsiModeDlg::kApplyButton);
    EXPECT_STREQ(shown, "25x");
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(S().m_hsInputValue[0], before[0]);
    EXPECT_EQ(S().m_hsInputValue[1], before[1]);
    Command(ID_SIM_STOP);
}

// View > Ladder after simulating on the run screen: the ladder's tools come back as the ladder has them (the
// input status tool the run screen hid is shown, the run screen's high-speed input window hidden), and the
// panel starts again from its first display page the next time the run screen shows.
TEST_F(LadToolWindowTest, LadderViewAfterTheRunScreenTakesBackTheLaddersTools) {
    NewHighSpeedModel();
    ASSERT_FALSE(HasFatalFailure());
    // The input status tool open when the simulation last stopped on the ladder.
    Command(ID_SIM_SIMULATION);
    if (!Visible(view->m_inputStatusDlg))
        Command(ID_VIEW_INPUT_STATUS);
    ASSERT_TRUE(Visible(view->m_inputStatusDlg));
    Command(ID_SIM_SIMULATION);
    ASSERT_FALSE(view->m_inputStatusDlg.GetSafeHwnd());

    Command(ID_VIEW_RUN_SCREEN);
    Command(ID_SIM_SIMULATION);
    ASSERT_EQ(view->m_simulator.m_bSimulation, 1);
    ASSERT_TRUE(view->m_inputStatusDlg.GetSafeHwnd()) << "made again for the run screen";
    EXPECT_FALSE(Visible(view->m_inputStatusDlg)) << "hidden on the run screen";
    EXPECT_TRUE(Visible(view->m_hsInputDlg)) << "the run screen's high-speed input window";
    // The panel on its second display page, then on the program page of its menu (Up, Back, OK).
    for (int digit : {8, 1, 3}) {
        view->SendMessage(WM_KEYUP, VK_NUMPAD0 + digit, 0);
        env.Pump();
        if (digit == 8) {
            ASSERT_EQ(view->m_panel.m_nMenuItem, 1);
        }
    }
    ASSERT_EQ(view->m_panel.m_nPanelLevel, 2);
    ASSERT_EQ(view->m_panel.m_nPanelMenu, 1);

    Command(ID_VIEW_LADDER);
    ASSERT_EQ(view->m_panel.m_bRunScreen, 0);
    EXPECT_TRUE(Visible(view->m_inputStatusDlg)) << "the ladder's input status tool";
    EXPECT_FALSE(Visible(view->m_hsInputDlg)) << "no high-speed input window on the ladder";

    Command(ID_VIEW_RUN_SCREEN);
    EXPECT_EQ(view->m_panel.m_nPanelLevel, 1) << "the display level again";
    EXPECT_EQ(view->m_panel.m_nMenuItem, 0);
    EXPECT_EQ(view->m_panel.m_nPanelMenu, 0);
    Command(ID_SIM_SIMULATION);
}

// View > Run Screen while a simulation runs on the ladder: the input status tool goes (the run screen's
// terminals show the inputs) and the high-speed input window opens with the view's two counting steps; a
// window already there takes them again, whatever its fields were left holding.
TEST_F(LadToolWindowTest, RunScreenDuringASimulationHidesInputStatusAndShowsTheHighSpeedInputs) {
    NewHighSpeedModel();
    ASSERT_FALSE(HasFatalFailure());
    Command(ID_SIM_SIMULATION);
    ASSERT_TRUE(Visible(view->m_inputStatusDlg)) << "the input status tool of the first simulation";
    // Counting steps 5 and 7 set in the high-speed input window the first simulation brought up, which is
    // then put away.
    CHsiModeDlg& dlg = view->m_hsInputDlg;
    ASSERT_TRUE(Visible(dlg));
    SetHsiSteps("5", "7");
    Command(ID_VIEW_HS_INPUT);
    ASSERT_FALSE(dlg.GetSafeHwnd());

    Command(ID_VIEW_RUN_SCREEN);
    ASSERT_EQ(view->m_panel.m_bRunScreen, 1);
    EXPECT_FALSE(Visible(view->m_inputStatusDlg)) << "hidden on the run screen";
    ASSERT_TRUE(Visible(dlg)) << "the high-speed input window opened";
    EXPECT_EQ(HsField(CHsiModeDlg::kValue1Edit), "5");
    EXPECT_EQ(HsField(CHsiModeDlg::kValue2Edit), "7");

    // The ladder hides the window; digits typed into it but never set are gone at the next run screen.
    Command(ID_VIEW_LADDER);
    ASSERT_TRUE(dlg.GetSafeHwnd());
    ASSERT_FALSE(Visible(dlg));
    EXPECT_TRUE(Visible(view->m_inputStatusDlg));
    dlg.SetDlgItemText(CHsiModeDlg::kValue1Edit, "9");
    Command(ID_VIEW_RUN_SCREEN);
    EXPECT_TRUE(Visible(dlg));
    EXPECT_EQ(HsField(CHsiModeDlg::kValue1Edit), "5");
    EXPECT_FALSE(Visible(view->m_inputStatusDlg));
    Command(ID_SIM_SIMULATION);
}

// View > High-Speed Input on a hidden window shows it again as it was, whichever way it was hidden (View >
// Ladder from the run screen, its close box): digits typed into it without Set are still there, and the
// simulation goes on counting with the steps set.
TEST_F(LadToolWindowTest, HighSpeedInputShownAgainKeepsWhatItShowed) {
    NewHighSpeedModel();
    ASSERT_FALSE(HasFatalFailure());
    Command(ID_VIEW_RUN_SCREEN);
    Command(ID_SIM_SIMULATION);
    CHsiModeDlg& dlg = view->m_hsInputDlg;
    ASSERT_TRUE(Visible(dlg)) << "the run screen's high-speed input window";
    SetHsiSteps("5", "7");
    const struct {
        const char* how;
        int edit;
        const char* typed;
        std::function<void()> hide;
    } cases[] = {
        {"View > Ladder", CHsiModeDlg::kValue1Edit, "9", [&] { Command(ID_VIEW_LADDER); }},
        {"the close box", CHsiModeDlg::kValue2Edit, "8",
         [&] { ASSERT_TRUE(platform::test::ClickCloseBox(dlg.GetSafeHwnd())); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        platform::test::DialogDriver d(dlg.GetSafeHwnd(), CHsiModeDlg::IDD);
        d.Type(c.edit, c.typed); // typed without Set
        ASSERT_EQ(HsField(c.edit), c.typed);
        const HWND hDlg = dlg.GetSafeHwnd();
        c.hide();
        ASSERT_EQ(dlg.GetSafeHwnd(), hDlg) << "hidden, not destroyed";
        ASSERT_FALSE(Visible(dlg));
        Command(ID_VIEW_HS_INPUT);
        ASSERT_TRUE(Visible(dlg));
        EXPECT_EQ(HsField(c.edit), c.typed) << "the window shows what it showed when hidden";
        EXPECT_EQ(S().m_hsInputValue[0], 5) << "the simulation counts with the steps set";
        EXPECT_EQ(S().m_hsInputValue[1], 7);
    }
    Command(ID_SIM_SIMULATION);
}

// The high-speed input window's close box hides it and unchecks View > High-Speed Input; Escape leaves it up;
// the command shows it again.
TEST_F(LadToolWindowTest, HighSpeedInputCloseBoxHidesTheWindow) {
    NewHighSpeedModel();
    ASSERT_FALSE(HasFatalFailure());
    Command(ID_SIM_SIMULATION);
    CHsiModeDlg& dlg = view->m_hsInputDlg;
    ASSERT_TRUE(Visible(dlg)) << "a new view's first simulation brings it up";
    MoveTemperaturePanelAside();
    EXPECT_EQ(UpdateState(ID_VIEW_HS_INPUT).second, 1);
    const HWND hDlg = dlg.GetSafeHwnd();
    platform::test::DialogDriver d(hDlg, CHsiModeDlg::IDD);
    d.Focus(CHsiModeDlg::kValue1Edit);
    d.Press(VK_ESCAPE);
    EXPECT_TRUE(Visible(dlg)) << "Escape is kept";
    ASSERT_TRUE(platform::test::ClickCloseBox(hDlg));
    EXPECT_EQ(dlg.GetSafeHwnd(), hDlg) << "hidden, not destroyed";
    EXPECT_FALSE(Visible(dlg));
    EXPECT_EQ(UpdateState(ID_VIEW_HS_INPUT).second, 0);
    Command(ID_VIEW_HS_INPUT);
    EXPECT_TRUE(Visible(dlg));
    EXPECT_EQ(UpdateState(ID_VIEW_HS_INPUT).second, 1);
    Command(ID_SIM_SIMULATION);
}

// Enter and Escape in the analog input panel and the temperature panel are the dialog's OK and Cancel: the
// panel hides with its value applied, its menu item unchecks, and its command shows it again.
TEST_F(LadToolWindowTest, EnterAndEscapeHideTheAnalogAndTemperaturePanels) {
    Command(ID_SIM_SIMULATION);
    const struct {
        CDialog* pPanel;
        UINT command;
        int edit;
        const char* typed;
        std::function<float()> applied;
        float expected;
    } panels[] = {
        {&view->m_analogInDlg, ID_VIEW_ANALOG_INPUT_PANEL, CAnalogPanelDlgBase::kVoltsEdit[0], "4.99",
         [&] { return S().m_fAnalogIn[4]; }, 4.99f},
        {&view->m_tempInDlg, ID_VIEW_TEMP_INPUTS, CTempPanelDlgBase::kEdit[0], "25.0",
         [&] { return (float)S().m_analogRecs[0][0]; }, 250.0f},
    };
    for (const auto& p : panels) {
        SCOPED_TRACE(p.command);
        for (UINT key : {(UINT)VK_RETURN, (UINT)VK_ESCAPE}) {
            ASSERT_TRUE(Visible(*p.pPanel));
            EXPECT_EQ(UpdateState(p.command).second, 1);
            platform::test::DialogDriver d(p.pPanel->GetSafeHwnd());
            d.Focus(p.edit);
            d.SetText(p.edit, p.typed);
            d.Press(key);
            EXPECT_FALSE(Visible(*p.pPanel)) << key;
            EXPECT_EQ(UpdateState(p.command).second, 0) << key;
            EXPECT_FLOAT_EQ(p.applied(), p.expected);
            Command(p.command);
        }
        EXPECT_TRUE(Visible(*p.pPanel));
    }
    Command(ID_SIM_SIMULATION);
}

// The frame's keys, typed as the user types them, work while a tool window of the simulation is active:
// Ctrl+I starts the simulation, a click into the temperature panel's first box makes that panel the active
// window, and Ctrl+I typed there ends the simulation.
TEST_F(LadToolWindowTest, TheFramesKeysWorkWhileASimulationToolWindowIsActive) {
    using platform::test::kCtrl;
    platform::test::PressKey('I', kCtrl);
    ASSERT_EQ(view->m_simulator.m_bSimulation, 1);
    CTempInputPanelDlg& temp = view->m_tempInDlg;
    ASSERT_TRUE(Visible(temp));
    MoveTemperaturePanelAside(); // clear of the other tools
    CWnd* pBox = temp.GetDlgItem(CTempPanelDlgBase::kEdit[0]);
    ASSERT_NE(pBox, nullptr);
    platform::test::Click(pBox->GetSafeHwnd(), platform::test::Centre(pBox->GetSafeHwnd()));
    ASSERT_EQ(::GetActiveWindow(), temp.GetSafeHwnd());
    ASSERT_EQ(::GetFocus(), pBox->GetSafeHwnd());
    platform::test::PressKey('I', kCtrl);
    EXPECT_EQ(view->m_simulator.m_bSimulation, 0);
}

// File New keeps the panel's second language (the character set chosen in Online > Language) and gives the
// tools what a new view has: counting steps 1 and 1, every link state off, and at the next start every tool
// the model has, also those put away before the last stop; only the temperature panel's flag is kept, so the
// temperature panel closed at the last stop stays away.
TEST_F(LadToolWindowTest, FileNewKeepsTheSecondLanguageAndResetsTheTools) {
    env.Respond().Expect(CLanguageDlg::IDD, [](platform::test::DialogDriver& d) {
        d.Click(CLanguageDlg::kFirstRadio + 8);
        d.SelectComboIndex(CLanguageDlg::kLadMoreCombo, 1);
        d.Ok();
    });
    Command(ID_ONLINE_LANGUAGE);
    ASSERT_TRUE(env.Respond().VerifyAllAnswered());
    ASSERT_EQ(view->m_program.m_nPanelLanguage2, 1);

    view->DocModel()->m_nModelCode = 0x30; // data link and high-speed inputs
    Line(0, {"I01", "-", "-"}, "Q01");
    Command(ID_SIM_SIMULATION);
    ASSERT_EQ(view->m_simulator.m_bSimulation, 1);
    CHsiModeDlg& dlg = view->m_hsInputDlg;
    ASSERT_TRUE(Visible(dlg));
    SetHsiSteps("5", "7");
    ASSERT_EQ(S().m_hsInputValue[0], 5);
    ASSERT_NE(ClickLinkBit(5), nullptr);
    ASSERT_EQ(S().m_linkBits.m_bState[4], 1);
    // Every tool the first simulation brought up put away by its command before the stop.
    for (UINT nCommand : {ID_VIEW_INPUT_STATUS, ID_VIEW_HS_INPUT, ID_VIEW_ANALOG_TOOL,
                          ID_VIEW_ANALOG_INPUT_PANEL, ID_VIEW_TEMP_INPUTS})
        Command(nCommand);
    ASSERT_FALSE(Visible(view->m_inputStatusDlg));
    ASSERT_FALSE(Visible(dlg));
    ASSERT_FALSE(Visible(view->m_simAnalogDlg));
    ASSERT_FALSE(Visible(view->m_analogInDlg));
    ASSERT_FALSE(Visible(view->m_tempInDlg));
    Command(ID_SIM_STOP);
    ASSERT_EQ(S().m_hsInputValue[0], 5) << "a stop keeps the tools' values";

    env.Respond().SetDefaultMessageBoxAnswer(IDNO);
    ExpectModelChoice(1);
    Command(ID_FILE_NEW);
    env.Respond().SetDefaultMessageBoxAnswer(std::nullopt);
    ASSERT_EQ(ActiveView(), view);
    EXPECT_EQ(view->m_program.m_nPanelLanguage2, 1);
    EXPECT_EQ(S().m_hsInputValue[0], 1);
    EXPECT_EQ(S().m_hsInputValue[1], 1);
    EXPECT_EQ(S().m_linkBits.m_bState[4], 0);

    Line(0, {"I01", "-", "-"}, "Q01");
    Command(ID_SIM_SIMULATION);
    ASSERT_EQ(view->m_simulator.m_bSimulation, 1);
    EXPECT_TRUE(Visible(view->m_inputStatusDlg));
    EXPECT_TRUE(Visible(dlg));
    EXPECT_TRUE(Visible(view->m_simAnalogDlg));
    EXPECT_TRUE(Visible(view->m_analogInDlg));
    EXPECT_FALSE(Visible(view->m_tempInDlg)) << "closed at the last stop: its flag is kept";
    Command(ID_SIM_STOP);
}

// View > Ladder marks the project modified, so closing or File New asks before it is lost; the run screen
// alone marks nothing.
TEST_F(LadToolWindowTest, TheLadderViewMarksTheProject) {
    ASSERT_FALSE(view->GetDocument()->IsModified());
    Command(ID_VIEW_RUN_SCREEN);
    ASSERT_EQ(view->m_panel.m_bRunScreen, 1);
    EXPECT_FALSE(view->GetDocument()->IsModified());
    Command(ID_VIEW_LADDER);
    ASSERT_EQ(view->m_panel.m_bRunScreen, 0);
    EXPECT_TRUE(view->GetDocument()->IsModified());
    env.Respond().ExpectMessageBox("", IDNO);
    ExpectModelChoice(0);
    Command(ID_FILE_NEW);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered()) << "File New asked to save first";
}

TEST_F(LadToolWindowTest, StimuliDialogWritesTheRulesBackOnOkOnly) {
    for (int button : {IDCANCEL, IDOK}) {
        bool bRan = false;
        env.Respond().Expect(CTreeTabDlg::IDD, [&](platform::test::DialogDriver& d) {
            bRan = true;
            d.Click(CTreeTabDlg::kAddButton);
            d.Click(button);
        });
        Command(ID_SIM_RULES);
        EXPECT_TRUE(bRan);
        EXPECT_EQ(view->m_program.m_timedStimuli.size(), button == IDOK ? 1u : 0u);
    }
    EXPECT_TRUE(view->GetDocument()->IsModified());
}

// The delay of a rule goes through the framework's whole-number exchange: a letter typed after a digit stays
// in the field and gets the framework's message; OK keeps the number typed before it.
TEST_F(LadToolWindowTest, ALetterInTheStimulusDelayGetsTheFrameworksMessage) {
    CString shown;
    env.Respond().Expect(CTreeTabDlg::IDD, [&](platform::test::DialogDriver& d) {
        d.Click(CTreeTabDlg::kAddButton);
        env.Respond().ExpectMessageBox("Please enter an integer.", IDOK);
        d.Type(CTreeTabPage::kDelayEdit, "5x");
        shown = d.Text(CTreeTabPage::kDelayEdit);
        d.Type(CTreeTabPage::kDelayEdit, "5");
        d.Ok();
    });
    Command(ID_SIM_RULES);
    EXPECT_STREQ(shown, "5x");
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    ASSERT_EQ(view->m_program.m_timedStimuli.size(), 1u);
    EXPECT_EQ(view->m_program.m_timedStimuli[0].m_nDelayMs, 5);
}

// File New keeps the timed stimuli: a rule added in the Simulation Rules dialog is still there in the new
// project (the model dialog answered, the old project not saved).
TEST_F(LadToolWindowTest, FileNewKeepsTheTimedStimuli) {
    env.Respond().Expect(CTreeTabDlg::IDD, [&](platform::test::DialogDriver& d) {
        d.Click(CTreeTabDlg::kAddButton);
        d.Ok();
    });
    Command(ID_SIM_RULES);
    ASSERT_EQ(view->m_program.m_timedStimuli.size(), 1u);
    const StimulusRecord rule = view->m_program.m_timedStimuli[0];
    env.Respond().SetDefaultMessageBoxAnswer(IDNO);
    ASSERT_NE(NewProject(0), nullptr);
    env.Respond().SetDefaultMessageBoxAnswer(std::nullopt);
    view = ActiveView();
    ASSERT_EQ(view->m_program.m_timedStimuli.size(), 1u);
    EXPECT_TRUE(view->m_program.m_timedStimuli[0] == rule);
    EXPECT_FALSE(view->GetDocument()->IsModified());
}

// A comment typed into the element list and stored is a change of the project: the project is modified, so
// File New asks before it drops it. Storing what did not change modifies nothing.
TEST_F(LadToolWindowTest, ElementListCommentsMarkTheProjectModified) {
    CDocument* pDoc = view->GetDocument();
    pDoc->SetModifiedFlag(FALSE);
    Command(ID_VIEW_ELEMENT_LIST);
    CElemListDlg& list = view->m_elemListDlg;
    ASSERT_TRUE(Visible(list));
    // Nothing typed: a kind change and the store-and-close button store nothing new.
    ChooseKind(1);
    list.SendMessage(WM_COMMAND, MAKEWPARAM(CElemListDlg::kApplyButton, BN_CLICKED), 0);
    EXPECT_FALSE(pDoc->IsModified()) << "nothing changed";
    // The comment of X03 typed into its cell, Enter, then the store-and-close button.
    Command(ID_VIEW_ELEMENT_LIST);
    ASSERT_TRUE(Visible(list));
    TypeElemListComment(1, 2, "pump");
    ASSERT_EQ(list.m_nKind, 2);
    EXPECT_STREQ(list.m_list.GetItemText(2, 2).GetString(), "pump");
    EXPECT_FALSE(pDoc->IsModified()) << "typed, not yet stored";
    list.SendMessage(WM_COMMAND, MAKEWPARAM(CElemListDlg::kApplyButton, BN_CLICKED), 0);
    ASSERT_NE(view->m_program.m_notes.FindGroup(2), nullptr);
    EXPECT_STREQ(view->m_program.m_notes.FindGroup(2)->GetNote(2).GetString(), "pump");
    EXPECT_TRUE(pDoc->IsModified());
    // File New asks; Cancel keeps the comment.
    env.Respond().ExpectMessageBox("Modified", IDCANCEL);
    Command(ID_FILE_NEW);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_STREQ(view->m_program.m_notes.FindGroup(2)->GetNote(2).GetString(), "pump");
    // A comment cleared and stored on a kind change is a change too.
    pDoc->SetModifiedFlag(FALSE);
    Command(ID_VIEW_ELEMENT_LIST);
    ChooseKind(1);
    list.m_list.SetItemText(2, 2, "");
    ChooseKind(0);
    EXPECT_TRUE(view->m_program.m_notes.FindGroup(2)->GetNote(2).IsEmpty());
    EXPECT_TRUE(pDoc->IsModified());
}

// File New in the same window closes the open element list; opened again it shows the new project's rows (the
// comment typed and stored in the old project is not among them), so a kind change and the store-and-close
// button afterwards store nothing into the new project; the Find window closes too and opened again has none
// of the old program's Find All rows.
TEST_F(LadToolWindowTest, FileNewGivesTheElementListAndFindTheNewProgram) {
    Line(0, {"X03", "-", "-"}, "Q01");
    Command(ID_VIEW_ELEMENT_LIST);
    CElemListDlg& list = view->m_elemListDlg;
    ASSERT_TRUE(Visible(list));
    TypeElemListComment(1, 2, "pump");
    ASSERT_EQ(list.m_nKind, 2);
    ChooseKind(0); // stores X03's comment
    ChooseKind(1);
    ASSERT_STREQ(list.m_list.GetItemText(2, 2).GetString(), "pump");
    Command(ID_EDIT_FIND);
    ASSERT_NE(view->m_pFindDlg, nullptr);
    platform::test::DialogDriver find(view->m_pFindDlg->GetSafeHwnd(), CFindOperandDlg::IDD);
    find.SetText(CFindOperandDlg::kOperandEdit, "X03");
    find.Click(CFindOperandDlg::kFindAll);
    ASSERT_EQ(view->m_pFindDlg->m_list.GetItemCount(), 1);

    env.Respond().ExpectMessageBox("Modified", IDNO);
    ASSERT_NE(NewProject(0), nullptr);
    ASSERT_EQ(ActiveView(), view) << "the window is reused";
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    CDocument* pDoc = view->GetDocument();
    EXPECT_FALSE(pDoc->IsModified());
    EXPECT_FALSE(list.GetSafeHwnd()) << "File New closes the element list";
    Command(ID_VIEW_ELEMENT_LIST);
    ASSERT_TRUE(Visible(list));
    ChooseKind(1);
    EXPECT_STREQ(list.m_list.GetItemText(2, 2).GetString(), "") << "the old project's comment is no row";
    EXPECT_TRUE(view->m_pFindDlg == nullptr || !view->m_pFindDlg->GetSafeHwnd()) << "File New closes Find";
    Command(ID_EDIT_FIND);
    ASSERT_NE(view->m_pFindDlg, nullptr);
    EXPECT_EQ(view->m_pFindDlg->m_list.GetItemCount(), 0);
    EXPECT_TRUE(view->m_pFindDlg->m_hits.empty());
    ChooseKind(0);
    list.SendMessage(WM_COMMAND, MAKEWPARAM(CElemListDlg::kApplyButton, BN_CLICKED), 0);
    const CElemNoteGroup* x = view->m_program.m_notes.FindGroup(2);
    EXPECT_TRUE(x == nullptr || x->GetNote(2).IsEmpty());
    EXPECT_FALSE(pDoc->IsModified()) << "nothing of the old project was stored";
}

// Operand comments are not in the undo ring: an I01 keyed on the ladder, then a comment typed for X03 in the
// element list and stored; Edit > Undo takes the I01 back and leaves the comment, Redo brings the I01 again
// and the comment is still there, and the project saved and opened keeps it.
TEST_F(LadToolWindowTest, UndoLeavesACommentStoredFromTheElementList) {
    env.Respond().OnDialog(159, [](platform::test::DialogDriver& d) { d.Ok(); }); // the operand chooser: I01
    const CPoint scroll = view->GetScrollPosition();
    platform::test::Click(view->GetSafeHwnd(), POINT{view->GridLeft() + 40 - scroll.x, 50 - scroll.y});
    platform::test::PressKey('I');
    const CLadProgram& p = view->m_program;
    ASSERT_EQ(std::string(p.m_cells, 4), "I01-");

    Command(ID_VIEW_ELEMENT_LIST);
    CElemListDlg& list = view->m_elemListDlg;
    ASSERT_TRUE(Visible(list));
    TypeElemListComment(1, 2, "pump"); // X03
    ASSERT_EQ(list.m_nKind, 2);
    list.SendMessage(WM_COMMAND, MAKEWPARAM(CElemListDlg::kApplyButton, BN_CLICKED), 0);
    auto x03 = [&] {
        const CElemNoteGroup* g = view->m_program.m_notes.FindGroup(2);
        return g ? CString(g->GetNote(2)) : CString();
    };
    ASSERT_STREQ(x03().GetString(), "pump");

    ASSERT_TRUE(Update(ID_EDIT_UNDO).m_bEnabled);
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(std::string(p.m_cells, 3), "   ") << "the contact is taken back";
    EXPECT_STREQ(x03().GetString(), "pump") << "the comment stays";
    ASSERT_TRUE(Update(ID_EDIT_REDO).m_bEnabled);
    Command(ID_EDIT_REDO);
    EXPECT_EQ(std::string(p.m_cells, 4), "I01-");
    EXPECT_STREQ(x03().GetString(), "pump");

    const std::string path = env.Folder() + "/comment-undo.cli";
    SaveAs(path);
    ASSERT_NE(NewProject(0), nullptr);
    view = ActiveView();
    ASSERT_TRUE(x03().IsEmpty());
    Open(path);
    view = ActiveView();
    EXPECT_STREQ(x03().GetString(), "pump") << "saved with the project";
}

// The element list paints its comment column itself: each comment cell a white cell with its text in the
// list's own font (15 pixels high, 10 wide), and the comment editor opened on a cell takes that font too.
TEST_F(LadToolWindowTest, ElementListPaintsItsCommentsInItsOwnFont) {
    Line(0, {"X03", "-", "-"}, "Q01");
    view->m_program.m_notes.SetNote("X03", "pump1234");
    Command(ID_VIEW_ELEMENT_LIST);
    CElemListDlg& list = view->m_elemListDlg;
    ASSERT_TRUE(Visible(list));
    ChooseKind(1);
    ASSERT_STREQ(list.m_list.GetItemText(2, 2).GetString(), "pump1234");

    // The text's width on the screen is that of the list's font (cut to 10 pixels a character), not of the
    // list's ordinary one.
    CClientDC dc(&list.m_list);
    CFont* pOld = dc.SelectObject(&list.m_list.m_font);
    const int wide = std::min((int)dc.GetTextExtent("pump1234").cx, 80);
    dc.SelectObject(list.m_list.GetFont());
    const int plain = dc.GetTextExtent("pump1234").cx;
    dc.SelectObject(pOld);
    ASSERT_GT(wide, plain + 10) << "the two fonts tell apart";
    list.m_list.RedrawWindow();
    env.Pump();
    const platform::Surface shot = platform::test::Snapshot(list.m_list.GetSafeHwnd());
    CRect rc;
    ASSERT_TRUE(list.m_list.GetSubItemRect(2, 2, LVIR_BOUNDS, rc));
    int left = rc.right, right = rc.left - 1;
    for (int y = rc.top + 2; y < rc.bottom - 2; ++y)
        for (int x = rc.left + 3; x < rc.right - 3; ++x)
            if ((shot.Pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_LT(left, right) << "the comment is drawn";
    EXPECT_NEAR(right - left + 1, wide, 4) << "the ordinary font: " << plain;
    platform::test::SaveSnapshot(list.GetSafeHwnd(), QUARN_ARTEFACT_DIR "/lad-element-list-comments.png");

    // The comment editor opened on a cell takes the list's font.
    ASSERT_TRUE(list.m_list.GetSubItemRect(4, 2, LVIR_BOUNDS, rc));
    platform::test::Click(list.m_list.GetSafeHwnd(), rc.CenterPoint());
    env.Pump();
    CWnd* pEdit = list.m_list.GetDlgItem(CGridListCtrl::kEditorId);
    ASSERT_NE(pEdit, nullptr) << "the comment editor";
    EXPECT_EQ((HFONT)pEdit->SendMessage(WM_GETFONT), (HFONT)list.m_list.m_font.GetSafeHandle());
    platform::test::PressKey(VK_ESCAPE);
    env.Pump();
}

TEST_F(LadToolWindowTest, ElementListShowsHidesAndKeepsComments) {
    Line(0, {"I03", "-", "-"}, "Q02");
    Command(ID_VIEW_ELEMENT_LIST);
    CElemListDlg& list = view->m_elemListDlg;
    ASSERT_TRUE(Visible(list));
    EXPECT_EQ(list.m_nKind, 1);
    EXPECT_EQ(list.m_list.GetItemCount(), 12);
    EXPECT_STREQ(list.m_list.GetItemText(2, 1).GetString(), "I03");
    EXPECT_STREQ(list.m_list.GetItemText(2, 3).GetString(), "*") << "I03 is used";
    platform::test::SaveSnapshot(list.GetSafeHwnd(), QUARN_ARTEFACT_DIR "/lad-element-list.png");
    Command(ID_VIEW_ELEMENT_LIST);
    EXPECT_FALSE(Visible(list)) << "a second command hides it";

    // The row button of N opens it on N.
    view->SendMessage(WM_COMMAND, MAKEWPARAM(32874, BN_CLICKED), 0);
    ASSERT_TRUE(Visible(list));
    EXPECT_EQ(list.m_nKind, 7);
    EXPECT_EQ(list.m_list.GetItemCount(), 63);

    // A comment typed on N02 is stored when the kind changes; cleared and stored it goes.
    list.m_list.SetItemText(1, 2, "  pump  ");
    ChooseKind(3);
    EXPECT_EQ(list.m_nKind, 4);
    ASSERT_NE(view->m_program.m_notes.FindGroup(7), nullptr);
    EXPECT_STREQ(view->m_program.m_notes.FindGroup(7)->GetNote(1).GetString(), "pump");
    // Q02 is used by its coil; while simulating column 4 shows the states.
    EXPECT_STREQ(list.m_list.GetItemText(1, 3).GetString(), "*");
    Command(ID_SIM_SIMULATION);
    S().m_simI[2] = 1;
    Advance(400);
    Advance(500);
    EXPECT_STREQ(list.m_list.GetItemText(1, 4).GetString(), "*") << "Q02 on";
    EXPECT_STREQ(list.m_list.GetItemText(0, 4).GetString(), " ");
    Command(ID_SIM_STOP);

    // Comments only chosen and stored: the ladder shows the comments without the operands.
    list.CheckRadioButton(CElemListDlg::kOperandsRadio, CElemListDlg::kBothRadio, CElemListDlg::kCommentsRadio);
    list.SendMessage(WM_COMMAND, MAKEWPARAM(CElemListDlg::kApplyButton, BN_CLICKED), 0);
    EXPECT_FALSE(Visible(list));
    EXPECT_EQ(view->m_editor.m_bShowOperands, 0);
    EXPECT_EQ(view->m_editor.m_bShowNotes, 1);

    // Opened again it checks the comments button; both texts clicked and stored: the ladder shows operands
    // and comments, and the list opened once more checks the button of both.
    Command(ID_VIEW_ELEMENT_LIST);
    ASSERT_TRUE(Visible(list));
    EXPECT_TRUE(list.IsDlgButtonChecked(CElemListDlg::kCommentsRadio));
    platform::test::DialogDriver d(list.GetSafeHwnd());
    d.Click(CElemListDlg::kBothRadio);
    d.Click(CElemListDlg::kApplyButton);
    EXPECT_FALSE(Visible(list));
    EXPECT_EQ(view->m_editor.m_bShowOperands, 1);
    EXPECT_EQ(view->m_editor.m_bShowNotes, 1);
    Command(ID_VIEW_ELEMENT_LIST);
    ASSERT_TRUE(Visible(list));
    EXPECT_TRUE(list.IsDlgButtonChecked(CElemListDlg::kBothRadio));
    EXPECT_FALSE(list.IsDlgButtonChecked(CElemListDlg::kCommentsRadio));
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

// Find on the real view, from its toolbar button and from Ctrl+F: Find Next moves the ladder's cursor to the
// contact; greyed while simulating.
TEST_F(LadToolWindowTest, FindFromItsButtonAndCtrlFMovesTheLaddersCursor) {
    Line(4, {"-", "I01", "-"}, "Q01");
    ClickToolbar(ID_EDIT_FIND);
    ASSERT_NE(view->m_pFindDlg, nullptr);
    ASSERT_TRUE(Visible(*view->m_pFindDlg));
    platform::test::DialogDriver d(view->m_pFindDlg->GetSafeHwnd(), CFindOperandDlg::IDD);
    d.SetText(CFindOperandDlg::kOperandEdit, "I01");
    d.Click(CFindOperandDlg::kFindNext);
    EXPECT_EQ(view->m_editor.m_cellSel[2][4], 1) << "the second contact of line 5";
    d.Cancel();
    EXPECT_FALSE(Visible(*view->m_pFindDlg));
    // Moved away and closed, Ctrl+F shows it centred on the main window again.
    CRect centred;
    view->m_pFindDlg->GetWindowRect(&centred);
    view->m_pFindDlg->SetWindowPos(nullptr, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    view->SetFocus();
    platform::test::PressKey('F', platform::test::kCtrl);
    env.Pump();
    EXPECT_TRUE(Visible(*view->m_pFindDlg)) << "Ctrl+F";
    CRect again;
    view->m_pFindDlg->GetWindowRect(&again);
    EXPECT_EQ(again, centred);
    d.Cancel();
    Command(ID_SIM_SIMULATION);
    EXPECT_FALSE(Enabled(ID_EDIT_FIND));
    Command(ID_SIM_STOP);
    EXPECT_TRUE(Enabled(ID_EDIT_FIND));
}

} // namespace
} // namespace lad::test
