// The I/O status panel, the analog input panel and the temperature input panel on a running QuarnFBD,
// headless: the model rules of the input buttons and the marker pages (tables assembled from the rules by
// hand), clicks that switch the view's states, the blocks and the simulated analog panel, the outputs the
// simulation lights, the volts and scaled modes of the analog panel, the temperature's range, units and reset
// when the simulation stops, and the PNG pictures of the three windows.
#include "ShellTestSupport.h"

#include "fbd/blocks/AnalogBlocks.h"
#include "fbd/blocks/AnalogCompare.h"
#include "fbd/blocks/BlockKinds.h"
#include "fbd/blocks/SimpleBlocks.h"
#include "fbd/dialogs/HsiDlgs.h"
#include "fbd/dialogs/ToolWindows.h"

#include "platform/testing/Input.h"
#include "platform/testing/Snapshot.h"
#include "platform/ui/SliderCtrl.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <utility>

namespace fbd::test {
namespace {

void SavePanelSnapshot(HWND hWnd, const char* name) {
    std::filesystem::create_directories(QUARN_ARTEFACT_DIR);
    EXPECT_TRUE(platform::test::SaveSnapshot(hWnd, std::string(QUARN_ARTEFACT_DIR) + "/" + name));
}

// ---------------------------------------------------------------------------------------------------------------
// Rules without a window

TEST(InputPanelRules, AClickOnAnInputFollowsTheModelCode) {
    using C = InputClick;
    const struct {
        int model;
        int k; // input I01 + k
        C expected;
    } cases[] = {
        // Six plain inputs (no bit 0x10, none of 0x48): I07 and I08 are missing; I09/I0A double as Ai01/Ai02,
        // I0B/I0C need bit 0x10.
        {0x20, 5, C::Toggle},
        {0x20, 6, C::None},
        {0x20, 7, C::None},
        {0x20, 8, C::Analog},
        {0x20, 9, C::Analog},
        {0x20, 10, C::None},
        // Bit 0x10: eight plain inputs and four analog ones.
        {0x30, 7, C::Toggle},
        {0x30, 8, C::Analog},
        {0x30, 11, C::Analog},
        // Bits 0x10 and 0x08: I09-I0C are plain inputs of the simulation.
        {0x18, 8, C::Digital},
        {0x18, 11, C::Digital},
        // 0x08, 0x0A and 0x0B: six inputs, and without bit 0x10 I09-I0C do nothing.
        {0x08, 6, C::None},
        {0x08, 8, C::None},
        {0x0A, 9, C::None},
        {0x0B, 11, C::None},
        // 0x48 and 0x4A: ten inputs, I07 and I08 are sent again unchanged.
        {0x48, 5, C::Toggle},
        {0x48, 6, C::Resend},
        {0x4A, 7, C::Resend},
        {0x48, 8, C::Toggle},
        {0x4A, 9, C::Toggle},
        {0x48, 10, C::None},
        // Bit 0x40 alone: eight inputs; I09 doubles as Ai01 (no bit 0x08).
        {0x40, 7, C::Toggle},
        {0x40, 8, C::Analog},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CInputStatusDlg::ClassifyInputClick(c.model, c.k), c.expected)
            << "model " << c.model << " input " << c.k;
}

TEST(InputPanelRules, MarkerButtonsStandForSixteenMarkersAPage) {
    // Button d on page p is marker 16p + d, entry 16p + d - 1; page 0 has no button for d = 0.
    const struct {
        int page, d, entry;
    } cases[] = {{0, 0, -1}, {0, 1, 0}, {0, 15, 14}, {1, 0, 15}, {2, 0, 31}, {3, 15, 62}};
    for (const auto& c : cases)
        EXPECT_EQ(CInputStatusDlg::MarkerEntry(c.page, c.d), c.entry) << c.page << "/" << c.d;
}

TEST(InputPanelRules, TemperaturesInTenthsOfCelsiusAndFahrenheit) {
    const struct {
        float celsius;
        bool bSigned;
        int tenths, fahrenheit10, position;
    } cases[] = {
        {25.0f, false, 250, 770, 1250}, {0.0f, false, 0, 320, 1000},      {-20.0f, false, -200, 0, 800},
        {-20.0f, true, -200, -40, 800}, {-100.0f, true, -1000, -1480, 0}, {600.0f, false, 6000, 11120, 7000},
        {-17.8f, true, -178, 0, 822},   {36.6f, false, 366, 979, 1366},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CTempInputPanelDlg::CelsiusTenths(c.celsius), c.tenths) << c.celsius;
        EXPECT_EQ(CTempInputPanelDlg::FahrenheitTenths(c.celsius, c.bSigned), c.fahrenheit10) << c.celsius;
        EXPECT_EQ(CTempInputPanelDlg::Position(c.celsius), c.position) << c.celsius;
    }
}

TEST(InputPanelRules, ScaledTextIsFourTimesTheVoltsInFiveCharacters) {
    const struct {
        float volts;
        const char* text;
    } cases[] = {{2.5f, "10.00"}, {1.0f, "04.00"}, {0.0f, "00.00"}, {9.99f, "39.96"}, {0.25f, "01.00"}};
    for (const auto& c : cases)
        EXPECT_EQ(CAnalogInputPanelDlg::ScaledText(c.volts), CString(c.text)) << c.volts;
}

// ---------------------------------------------------------------------------------------------------------------
// A started program with one project

class InputPanelTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        if (HasFatalFailure())
            return;
        pDoc->m_nModelCode = 0x30;
    }
    void TearDown() override {
        pView->m_simulator.m_bSimulation = 0;
        ShellTest::TearDown();
    }

    CItemBase* Add(BlockType type, const char* symbol, CPoint pt) {
        CItemBase* p = pView->m_editor.CreateBlockByType(Code(type));
        p->m_nType = Code(type);
        p->m_strSymbol = symbol;
        p->m_ptPos = pt;
        p->m_nPinCount = LayoutOf(p->m_nType, 0).pins;
        pView->m_editor.AppendBlock(p);
        pView->m_editor.CreateBlockPins(p);
        return p;
    }
    IoStateTables& Io() { return pView->m_program.m_ioState; }
};

class IoStatusPanelTest : public InputPanelTest {
protected:
    CInputStatusDlg* pPanel = nullptr;

    void Open() {
        pView->m_simulator.m_bSimulation = 1;
        Command(ID_PANEL_IO_STATUS);
        pPanel = pView->m_pIoStatusPanel;
        ASSERT_TRUE(pPanel->GetSafeHwnd() && pPanel->IsWindowVisible());
    }
    void Click(int nId) {
        pPanel->SendMessage(WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED),
                            (LPARAM)::GetDlgItem(pPanel->m_hWnd, nId));
        env.Pump();
    }
    void SelectPage(int nCombo, int nPage) {
        CComboBox* pCombo = static_cast<CComboBox*>(pPanel->GetDlgItem(nCombo));
        pCombo->SetCurSel(nPage);
        pPanel->SendMessage(WM_COMMAND, MAKEWPARAM(nCombo, CBN_SELCHANGE), (LPARAM)pCombo->GetSafeHwnd());
    }
    CString Text(int nId) {
        CString s;
        pPanel->GetDlgItemText(nId, s);
        return s;
    }
    // Simulator on, with the I/O status panel and the simulated analog panel shown: the analog panel, or
    // null.
    CSimAnalogDlg* SimulateWithSliderPanel() {
        Command(ID_VIEW_SIMULATOR);
        if (pView->m_simulator.m_bSimulation != 1)
            return nullptr;
        if (!pView->m_pIoStatusPanel->GetSafeHwnd() || !pView->m_pIoStatusPanel->IsWindowVisible())
            Command(ID_PANEL_IO_STATUS);
        pPanel = pView->m_pIoStatusPanel;
        if (!pView->m_pSliderPanel->GetSafeHwnd() || !pView->m_pSliderPanel->IsWindowVisible())
            Command(ID_PANEL_ANALOG_SLIDER);
        CSimAnalogDlg* pSlider = pView->m_pSliderPanel;
        return pSlider->GetSafeHwnd() && pSlider->IsWindowVisible() && pPanel->IsWindowVisible() ? pSlider
                                                                                                 : nullptr;
    }
};

// Each click toggles the element in the view, its picture at once, and the sheet's block of that name, which
// the next scan takes as set from outside. A marker button stands for the marker of the page chosen.
TEST_F(IoStatusPanelTest, ClicksSwitchTheViewsStatesAndTheBlocks) {
    Add(BlockType::Input, "I01", CPoint(60, 60));
    Add(BlockType::XInput, "X02", CPoint(60, 160));
    Add(BlockType::Marker, "M05", CPoint(60, 260));
    Add(BlockType::NMarker, "N20", CPoint(60, 360));
    Add(BlockType::Marker, "M3F", CPoint(60, 460));
    Add(BlockType::Z, "Z04", CPoint(260, 60));
    Open();
    const struct {
        int id;
        int combo, page; // the page combo set before the click (0: none)
        int* state;
        const char* symbol;
    } cases[] = {
        {CInputStatusDlg::kFirstI, 0, 0, &Io().I[0], "I01"},
        {CInputStatusDlg::kFirstX + 1, 0, 0, &Io().X[1], "X02"},
        {CInputStatusDlg::kFirstZ + 3, 0, 0, &Io().Z[3], "Z04"},
        {CInputStatusDlg::kFirstM + 5, CInputStatusDlg::kMPageCombo, 0, &Io().M[4], "M05"},
        {CInputStatusDlg::kFirstN, CInputStatusDlg::kNPageCombo, 2, &Io().N[31], "N20"},
        {CInputStatusDlg::kFirstM + 15, CInputStatusDlg::kMPageCombo, 3, &Io().M[62], "M3F"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbol);
        if (c.combo)
            SelectPage(c.combo, c.page);
        CItemBase* pBlock = pView->m_editor.FindBlock(c.symbol);
        ASSERT_NE(pBlock, nullptr);
        for (int expected : {1, 0}) {
            Click(c.id);
            EXPECT_EQ(*c.state, expected);
            EXPECT_EQ(pPanel->ShownState(c.id), expected);
            EXPECT_EQ(pBlock->m_nValue, expected);
            EXPECT_EQ(pBlock->m_nPrevValue, 1 - expected);
            if (!IsType(pBlock->m_nType, BlockType::Z)) {
                EXPECT_EQ(SwitchMarksOf(pBlock)->m_bJustSet, 1);
            }
        }
    }
    // The page's buttons are named after its markers; page 0 hides button 0.
    EXPECT_EQ(Text(CInputStatusDlg::kFirstMCaption + 15), CString("M3F"));
    EXPECT_EQ(Text(CInputStatusDlg::kFirstNCaption), CString("N20"));
    SelectPage(CInputStatusDlg::kMPageCombo, 0);
    EXPECT_FALSE(pPanel->GetDlgItem(CInputStatusDlg::kFirstM)->IsWindowVisible());
    // Button 0 of page 0 has no marker: a click changes nothing.
    const IoStateTables before = Io();
    Click(CInputStatusDlg::kFirstM);
    EXPECT_EQ(Io(), before);
}

TEST_F(IoStatusPanelTest, APageChangeLeavesThePicturesToTheNextRefresh) {
    Open();
    Io().M[16] = 1; // M11
    SelectPage(CInputStatusDlg::kMPageCombo, 1);
    EXPECT_EQ(pPanel->m_nMPage, 1);
    EXPECT_EQ(pPanel->ShownState(CInputStatusDlg::kFirstM + 1), 0);
    pPanel->RefreshButtons();
    EXPECT_EQ(pPanel->ShownState(CInputStatusDlg::kFirstM + 1), 1);
    EXPECT_EQ(pPanel->ShownState(CInputStatusDlg::kFirstM + 2), 0);
}

// The panel is refreshed after every scan and every monitor poll: only the elements whose state changed are
// repainted, so an idle simulation does not redraw the whole panel at each tick.
TEST_F(IoStatusPanelTest, ARefreshRepaintsOnlyTheElementsThatChanged) {
    Open();
    pPanel->RefreshButtons();
    env.Pump();
    EXPECT_EQ(ChildrenAwaitingPaint(pPanel->m_hWnd), std::vector<int>{});
    pPanel->RefreshButtons();
    EXPECT_EQ(ChildrenAwaitingPaint(pPanel->m_hWnd), std::vector<int>{});
    Io().I[2] = 1;
    Io().Q[0] = 1;
    Io().M[4] = 1; // M05, button 5 of page 0
    pPanel->RefreshButtons();
    std::vector<int> changed = ChildrenAwaitingPaint(pPanel->m_hWnd);
    std::sort(changed.begin(), changed.end());
    EXPECT_EQ(changed, (std::vector<int>{CInputStatusDlg::kFirstI + 2, CInputStatusDlg::kFirstM + 5,
                                         CInputStatusDlg::kFirstQ}));
    EXPECT_EQ(pPanel->ShownState(CInputStatusDlg::kFirstI + 2), 1);
    EXPECT_EQ(pPanel->ShownState(CInputStatusDlg::kFirstQ), 1);
    EXPECT_EQ(pPanel->ShownState(CInputStatusDlg::kFirstM + 5), 1);
    EXPECT_EQ(pPanel->GetDlgItem(CInputStatusDlg::kFirstI + 2)->SendMessage(BM_GETCHECK), BST_CHECKED);
}

// An element without a block still switches in the view; a forced block keeps its state.
TEST_F(IoStatusPanelTest, ForcedBlocksKeepTheirStateAndMissingBlocksAreNoHindrance) {
    CItemBase* pForced = Add(BlockType::Input, "I02", CPoint(60, 60));
    SwitchMarksOf(pForced)->m_bForced = 1;
    Open();
    Click(CInputStatusDlg::kFirstI + 1);
    EXPECT_EQ(Io().I[1], 1);
    EXPECT_EQ(pForced->m_nValue, 0);
    EXPECT_EQ(SwitchMarksOf(pForced)->m_bJustSet, 0);
    Click(CInputStatusDlg::kFirstI + 4); // I05: no block
    EXPECT_EQ(Io().I[4], 1);
    EXPECT_EQ(pPanel->ShownState(CInputStatusDlg::kFirstI + 4), 1);
}

// A receive data link holds the elements of its range for the scan: a click on the sheet then leaves such an
// input as the link set it, in the block and in the view's states. Here M01 (on through High001) goes out
// through the send link L02 to slot 5, and the receive link L01 brings slot 5 in as I01.
TEST_F(InputPanelTest, AClickOnTheSheetLeavesAnInputADataLinkHolds) {
    Add(BlockType::High, "High001", CPoint(60, 60));
    Add(BlockType::Marker, "M01", CPoint(200, 60));
    auto* send = static_cast<CLink*>(Add(BlockType::DataLink, "L02", CPoint(200, 160)));
    auto* receive = static_cast<CLink*>(Add(BlockType::DataLink, "L01", CPoint(200, 260)));
    CItemBase* pI01 = Add(BlockType::Input, "I01", CPoint(330, 40));
    CItemBase* pI02 = Add(BlockType::Input, "I02", CPoint(330, 120));
    // Mode (0 send, 1 receive), area (0 I, 4 M), first element, first slot, count.
    const int sendParams[5] = {0, 4, 1, 5, 1}, receiveParams[5] = {1, 0, 1, 5, 1};
    std::copy(sendParams, sendParams + 5, send->m_nParam);
    std::copy(receiveParams, receiveParams + 5, receive->m_nParam);
    LinkPins(pView->m_program, "High001", "M01", "1");
    LinkPins(pView->m_program, "High001", "L02", "1");
    LinkPins(pView->m_program, "High001", "L01", "1");
    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    ASSERT_TRUE(env.Time().AdvanceUntil([&] { return pI01->m_nValue == 1; }, 5000, 10));
    ASSERT_EQ(Io().I[0], 1);
    // The tool windows the run opened are put away, so the sheet takes the clicks.
    const std::pair<CWnd*, UINT> windows[] = {{pView->m_pSliderPanel, ID_PANEL_ANALOG_SLIDER},
                                              {pView->m_pAnalogInDlg, ID_PANEL_ANALOG_INPUT},
                                              {pView->m_pIoStatusPanel, ID_PANEL_IO_STATUS},
                                              {pView->m_pHsInputDlg, ID_PANEL_HS_INPUT},
                                              {pView->m_pWnd34002, ID_PANEL_TEMP_INPUT}};
    for (const auto& [pWnd, nCmd] : windows)
        if (Shown(pWnd))
            Command(nCmd);
    const HWND hView = pView->GetSafeHwnd();
    auto click = [&](const CItemBase* pBlock) {
        const CPoint c = ClientOf(*pView, pBlock->m_ptPos + CPoint(30, 30));
        POINT screen = c;
        ::ClientToScreen(hView, &screen);
        EXPECT_EQ(::WindowFromPoint(screen), hView) << "no window covers the block";
        platform::test::Move(hView, c);
        platform::test::Click(hView, c);
        env.Pump();
    };
    click(pI01);
    EXPECT_EQ(pI01->m_nValue, 1);
    EXPECT_EQ(Io().I[0], 1);
    EXPECT_EQ(SwitchMarksOf(pI01)->m_bJustSet, 0);
    // I02, which no link holds, switches.
    click(pI02);
    EXPECT_EQ(pI02->m_nValue, 1);
    EXPECT_EQ(Io().I[1], 1);
}

TEST_F(IoStatusPanelTest, InputsTheModelLacksStayAndI07I08OfTenInputModelsKeepTheirState) {
    pDoc->m_nModelCode = 0x20; // six inputs
    Open();
    Click(CInputStatusDlg::kFirstI + 6);
    Click(CInputStatusDlg::kFirstI + 10);
    EXPECT_EQ(Io().I[6], 0);
    EXPECT_EQ(Io().I[10], 0);
    pDoc->m_nModelCode = 0x48;
    Io().I[6] = 1;
    Click(CInputStatusDlg::kFirstI + 6);
    EXPECT_EQ(Io().I[6], 1) << "sent again, not toggled";
    EXPECT_EQ(pPanel->ShownState(CInputStatusDlg::kFirstI + 6), 1);
    Click(CInputStatusDlg::kFirstI + 8);
    EXPECT_EQ(Io().I[8], 1) << "I09 is a plain input of a ten-input model";
}

// I09 doubles as Ai01: on sets 9.8 V, off 4.99 V, and the simulated analog panel follows with its hysteresis.
TEST_F(IoStatusPanelTest, I09SetsTheAnalogValueAndDrivesTheSliderPanel) {
    CItemBase* pAi = Add(BlockType::AnalogInput, "Ai01", CPoint(60, 60));
    pView->m_simulator.m_bSimulation = 1;
    Command(ID_PANEL_ANALOG_SLIDER);
    CSimAnalogDlg* pSlider = pView->m_pSliderPanel;
    ASSERT_TRUE(pSlider->GetSafeHwnd() && pSlider->IsWindowVisible());
    Open();
    const struct {
        int state;
        float volts;
        const char* text;
    } steps[] = {{1, 9.8f, "9.80"}, {0, 4.99f, "4.99"}};
    for (const auto& s : steps) {
        Click(CInputStatusDlg::kFirstI + 8);
        EXPECT_EQ(Io().I[8], s.state);
        EXPECT_FLOAT_EQ(pView->m_program.m_analogValues[1], s.volts);
        EXPECT_FLOAT_EQ(static_cast<CAinput*>(pAi)->m_fValue, s.volts);
        CString text;
        pSlider->GetDlgItemText(CSimAnalogDlg::kFirstEdit, text);
        EXPECT_EQ(text, CString(s.text));
        EXPECT_EQ(pSlider->m_bOn[0], s.state);
        EXPECT_EQ(pPanel->ShownState(CInputStatusDlg::kFirstI + 8), s.state);
        EXPECT_EQ(pView->m_inputPanelValues.m_analogCounts[0], (int)(s.volts * 409.6f + 0.5f));
    }
    // Without the slider panel the value is set all the same.
    Command(ID_PANEL_ANALOG_SLIDER);
    pSlider->DestroyWindow();
    Click(CInputStatusDlg::kFirstI + 9);
    EXPECT_EQ(Io().I[9], 1);
    EXPECT_FLOAT_EQ(pView->m_program.m_analogValues[2], 9.8f);
    // With bits 0x10 and 0x08, I0A is a plain input: the analog value stays.
    pDoc->m_nModelCode = 0x18;
    Click(CInputStatusDlg::kFirstI + 9);
    EXPECT_EQ(Io().I[9], 0);
    EXPECT_FLOAT_EQ(pView->m_program.m_analogValues[2], 9.8f);
}

// The I/O status panel keeps every input button and output lamp, with its name, whatever the project's model
// has: on a model without every X input, Y output or Q output all of them are there.
TEST_F(ShellTest, TheIoStatusPanelKeepsEveryButtonAndLamp) {
    ASSERT_TRUE(Start());
    CLorvoPCDoc* pFirst = NewProject(0);
    ASSERT_NE(pFirst, nullptr);
    // A model of the list without every X input, Y output or Q output.
    int nSmall = -1;
    for (int i = 0; i < (int)pFirst->m_pModels.size() && nSmall < 0; ++i) {
        const CModelTypeRec& m = pFirst->m_pModels[(size_t)i];
        if (m.m_nX < 12 || m.m_nY < 12 || m.m_nOutput < 8)
            nSmall = i;
    }
    ASSERT_GE(nSmall, 0);
    CLorvoPCDoc* pDoc = NewProject(nSmall);
    ASSERT_NE(pDoc, nullptr);
    ASSERT_TRUE(pDoc->m_pModel->m_nX < 12 || pDoc->m_pModel->m_nY < 12 || pDoc->m_pModel->m_nOutput < 8);
    CLorvoPCView* pView = ActiveView();
    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    if (!pView->m_pIoStatusPanel->GetSafeHwnd() || !pView->m_pIoStatusPanel->IsWindowVisible())
        Command(ID_PANEL_IO_STATUS);
    CInputStatusDlg* pPanel = pView->m_pIoStatusPanel;
    ASSERT_TRUE(pPanel->GetSafeHwnd() && pPanel->IsWindowVisible());
    const struct {
        int first, count;
    } rows[] = {{CInputStatusDlg::kFirstI, 12},
                {CInputStatusDlg::kFirstX, 12},
                {CInputStatusDlg::kFirstQ, 8},
                {CInputStatusDlg::kFirstY, 12}};
    for (const auto& r : rows)
        for (int k = 0; k < r.count; ++k)
            for (int nId : {r.first + k, r.first + k + CInputStatusDlg::kCaptionOffset}) {
                CWnd* pItem = pPanel->GetDlgItem(nId);
                ASSERT_NE(pItem, nullptr) << nId;
                EXPECT_TRUE(pItem->IsWindowVisible()) << nId;
            }
    Command(ID_VIEW_SIMULATOR);
}

// The slider panel's spins step their channel by a hundredth: clicks on the arrows of the second and the
// first channel's spins give the channel's value, its edit and the view's analog value.
TEST_F(ShellTest, TheSliderPanelsSpinsStepTheirChannel) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(3), nullptr);
    CLorvoPCView* pView = ActiveView();
    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    if (!pView->m_pSliderPanel->GetSafeHwnd() || !pView->m_pSliderPanel->IsWindowVisible())
        Command(ID_PANEL_ANALOG_SLIDER);
    CSimAnalogDlg* pSlider = pView->m_pSliderPanel;
    ASSERT_TRUE(pSlider->GetSafeHwnd() && pSlider->IsWindowVisible());
    // The user brings the panel to the front (the other tool windows of the simulation may lie over it).
    ::SetWindowPos(pSlider->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    env.Pump();
    auto clickArrow = [&](int c, bool up) {
        HWND hSpin = ::GetDlgItem(pSlider->m_hWnd, CSimAnalogDlg::kFirstSpin + c);
        RECT r;
        ::GetClientRect(hSpin, &r);
        platform::test::Click(hSpin, POINT{r.right / 2, up ? r.bottom / 4 : r.bottom * 3 / 4});
        env.Pump();
    };
    const struct {
        int channel;
        bool up;
        int hundredths; // the channel's value after the click
    } steps[] = {{1, true, 1}, {1, true, 2}, {0, true, 1}, {0, true, 2}, {0, false, 1}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.channel * 10 + s.up);
        clickArrow(s.channel, s.up);
        const float volts = (float)s.hundredths * 0.01f;
        EXPECT_NEAR(pSlider->m_fValue[s.channel], volts, 1e-4);
        CString text;
        pSlider->GetDlgItemText(CSimAnalogDlg::kFirstEdit + s.channel, text);
        EXPECT_EQ(text, CString(s.hundredths == 1 ? "0.01" : "0.02"));
        EXPECT_NEAR(pView->m_program.m_analogValues[s.channel + 1], volts, 1e-4);
    }
    EXPECT_NEAR(pSlider->m_fValue[1], 0.02f, 1e-4) << "the second channel kept its value";
    Command(ID_VIEW_SIMULATOR);
}

// The timer hub hands a state to a block through a panel object that has no window.
TEST_F(IoStatusPanelTest, ApplyToBlockWorksWithoutAWindow) {
    CItemBase* pInput = Add(BlockType::Input, "I0C", CPoint(60, 60));
    CItemBase* pAi = Add(BlockType::AnalogInput, "Ai03", CPoint(60, 200));
    pView->m_program.m_analogValues[3] = 7.25f;
    CInputStatusDlg panel;
    panel.m_pView = pView;
    ASSERT_EQ(panel.GetSafeHwnd(), nullptr);
    panel.ApplyToBlock("I", 11, 1);
    EXPECT_EQ(pInput->m_nValue, 1);
    EXPECT_EQ(SwitchMarksOf(pInput)->m_bJustSet, 1);
    panel.ApplyToBlock("Ai", 2, 1);
    EXPECT_FLOAT_EQ(static_cast<CAinput*>(pAi)->m_fValue, 7.25f);
    panel.ApplyToBlock("X", 0, 1); // no block X01: nothing happens
    EXPECT_EQ(panel.ShownState(CInputStatusDlg::kFirstI), -1);
}

// Simulating: Enter and Escape keep the I/O status panel up. In the analog input panel and the temperature
// panel they are the dialog's OK and Cancel and hide the panel as its close box does: the value typed is
// applied already, the menu item unchecks and the panel's command shows it again. (The temperature panel's
// command kept a flag of its own beside the window: after any of the three the item stayed checked over the
// hidden panel and the next command hid nothing.)
TEST_F(InputPanelTest, EnterAndEscapeHideTheAnalogAndTemperaturePanelsNotTheIoStatusPanel) {
    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    CDialog* pIo = pView->m_pIoStatusPanel;
    ASSERT_TRUE(Shown(pIo));
    platform::test::DialogDriver io(pIo->m_hWnd);
    io.Focus(CInputStatusDlg::kMPageCombo);
    io.Press(VK_RETURN);
    io.Press(VK_ESCAPE);
    EXPECT_TRUE(Shown(pIo));

    const struct {
        CDialog* pPanel;
        UINT command;
        int edit;
        const char* typed;
        std::function<int()> applied; // what the view holds of the value, in hundredths
        int expected;
    } panels[] = {
        {pView->m_pWnd34002, ID_PANEL_TEMP_INPUT, CTempInputPanelDlg::kEdit[0], "25.0",
         [&] { return pView->m_program.m_nTempValues[1] * 10; }, 2500}, // AT01 in tenths of a degree
        {pView->m_pAnalogInDlg, ID_PANEL_ANALOG_INPUT, CAnalogInputPanelDlg::kVoltsEdit[0], "2.50",
         [&] { return (int)(pView->m_program.m_analogValues[5] * 100 + 0.5f); }, 250}, // Ai05 in volts
    };
    for (const auto& p : panels) {
        SCOPED_TRACE(p.command);
        ASSERT_TRUE(Shown(p.pPanel));
        const HWND hPanel = p.pPanel->m_hWnd;
        platform::test::DialogDriver d(hPanel);
        // 0: the close box.
        for (UINT key : {0u, (UINT)VK_RETURN, (UINT)VK_ESCAPE}) {
            ASSERT_TRUE(Shown(p.pPanel));
            EXPECT_EQ(Update(p.command).m_nCheck, 1);
            d.Focus(p.edit);
            d.SetText(p.edit, p.typed);
            if (key != 0)
                d.Press(key);
            else
                ASSERT_TRUE(platform::test::ClickCloseBox(hPanel));
            EXPECT_FALSE(::IsWindowVisible(hPanel)) << key;
            EXPECT_EQ(Update(p.command).m_nCheck, 0) << key;
            EXPECT_EQ(p.applied(), p.expected);
            Command(p.command);
            EXPECT_TRUE(Shown(p.pPanel)) << "one command shows it again";
        }
    }
}

// In simulation a click on I01 reaches the program: Q01 (fed by I01) lights on the panel after the next scan.
TEST_F(IoStatusPanelTest, TheSimulationLightsTheOutputsOfASwitchedInput) {
    Add(BlockType::Input, "I01", CPoint(60, 60));
    Add(BlockType::Output, "Q01", CPoint(300, 60));
    LinkPins(pView->m_program, "I01", "Q01", "1");
    pView->m_program.m_linkTable.RouteAll(pView->m_program.m_pinTable);
    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    if (!pView->m_pIoStatusPanel->GetSafeHwnd() || !pView->m_pIoStatusPanel->IsWindowVisible())
        Command(ID_PANEL_IO_STATUS);
    pPanel = pView->m_pIoStatusPanel;
    ASSERT_TRUE(pPanel->IsWindowVisible());
    EXPECT_EQ(pPanel->ShownState(CInputStatusDlg::kFirstQ), 0);
    Click(CInputStatusDlg::kFirstI);
    env.Time().Advance(400);
    env.Pump();
    EXPECT_EQ(Io().Q[0], 1);
    EXPECT_EQ(pPanel->ShownState(CInputStatusDlg::kFirstQ), 1);
    EXPECT_EQ(pPanel->ShownState(CInputStatusDlg::kFirstQ + 1), 0);
    SavePanelSnapshot(pPanel->m_hWnd, "io-status-panel.png");
    Click(CInputStatusDlg::kFirstI);
    env.Time().Advance(400);
    env.Pump();
    EXPECT_EQ(Io().Q[0], 0);
    EXPECT_EQ(pPanel->ShownState(CInputStatusDlg::kFirstQ), 0);
    Command(ID_VIEW_SIMULATOR);
}

// The slider panel opened and closed again by its command is hidden, not gone: a click on the sheet's I09
// still sets channel 0 to 9.8 V on and 4.99 V off (Ai01 follows, the panel's on indicator too), as the I/O
// status panel's I0A does for channel 1; the hidden panel stays hidden and, shown again, holds those volts.
TEST_F(IoStatusPanelTest, ClicksOnI09AndTheStatusPanelDriveTheHiddenSliderPanel) {
    CItemBase* pI09 = Add(BlockType::Input, "I09", CPoint(60, 60));
    auto* pAi = static_cast<CAinput*>(Add(BlockType::AnalogInput, "Ai01", CPoint(60, 260)));
    Add(BlockType::Output, "Q01", CPoint(300, 60));
    LinkPins(pView->m_program, "I09", "Q01", "1");
    pView->m_program.m_linkTable.RouteAll(pView->m_program.m_pinTable);
    CSimAnalogDlg* pSlider = SimulateWithSliderPanel();
    ASSERT_NE(pSlider, nullptr);
    Command(ID_PANEL_ANALOG_SLIDER);
    ASSERT_TRUE(pSlider->GetSafeHwnd() != nullptr && !pSlider->IsWindowVisible()) << "hidden, not destroyed";
    const CPoint onI09 = ClientOf(*pView, pI09->m_ptPos + CPoint(15, 15));
    const struct {
        int state;
        float volts;
        const char* text;
    } steps[] = {{1, 9.8f, "9.80"}, {0, 4.99f, "4.99"}, {1, 9.8f, "9.80"}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.text);
        platform::test::Click(pView->GetSafeHwnd(), onI09);
        env.Pump();
        EXPECT_EQ(Io().I[8], s.state);
        EXPECT_EQ(pI09->m_nValue, s.state);
        EXPECT_FLOAT_EQ(pView->m_program.m_analogValues[1], s.volts);
        EXPECT_FLOAT_EQ(pAi->m_fValue, s.volts);
        EXPECT_EQ(pSlider->m_bOn[0], s.state);
        CString text;
        pSlider->GetDlgItemText(CSimAnalogDlg::kFirstEdit, text);
        EXPECT_EQ(text, CString(s.text));
        EXPECT_FALSE(pSlider->IsWindowVisible());
    }
    // The I/O status panel's I0A drives the same hidden panel's channel 1.
    Click(CInputStatusDlg::kFirstI + 9);
    EXPECT_EQ(Io().I[9], 1);
    EXPECT_FLOAT_EQ(pView->m_program.m_analogValues[2], 9.8f);
    EXPECT_EQ(pSlider->m_bOn[1], 1);
    // Shown again: the volts the clicks set.
    Command(ID_PANEL_ANALOG_SLIDER);
    ASSERT_TRUE(pSlider->IsWindowVisible());
    CString text;
    pSlider->GetDlgItemText(CSimAnalogDlg::kFirstEdit, text);
    EXPECT_EQ(text, CString("9.80"));
    pSlider->GetDlgItemText(CSimAnalogDlg::kFirstEdit + 1, text);
    EXPECT_EQ(text, CString("9.80"));
    Command(ID_VIEW_SIMULATOR);
}

// The simulated analog panel switches the input its channel doubles as: 9.80 V typed on channel 0 (Ai01 of a
// model whose I09 is analog) turns I09 on for the I/O status panel, the block I09 and so Q01, which it
// drives, at the next scan; 4.99 V turns them off again.
TEST_F(IoStatusPanelTest, TheSliderPanelSwitchesTheInputItsChannelDoublesAs) {
    CItemBase* pI09 = Add(BlockType::Input, "I09", CPoint(60, 60));
    Add(BlockType::Output, "Q01", CPoint(300, 60));
    LinkPins(pView->m_program, "I09", "Q01", "1");
    pView->m_program.m_linkTable.RouteAll(pView->m_program.m_pinTable);
    CSimAnalogDlg* pSlider = SimulateWithSliderPanel();
    ASSERT_NE(pSlider, nullptr);
    for (const auto& [volts, state] : {std::pair{"9.80", 1}, std::pair{"4.99", 0}}) {
        pSlider->SetDlgItemText(CSimAnalogDlg::kFirstEdit, volts);
        env.Pump();
        EXPECT_EQ(Io().I[8], state) << volts;
        EXPECT_EQ(pPanel->ShownState(CInputStatusDlg::kFirstI + 8), state) << volts;
        EXPECT_EQ(pI09->m_nValue, state) << volts;
        env.Time().Advance(400);
        env.Pump();
        EXPECT_EQ(Io().Q[0], state) << volts;
        EXPECT_EQ(pPanel->ShownState(CInputStatusDlg::kFirstQ), state) << volts;
    }
    Command(ID_VIEW_SIMULATOR);
}

// A timed stimulus that switches I09 (Ai01) on 400 ms after Q01 came on sets 9.8 V, and the open simulated
// analog panel follows: its channel 0 shows 9.80 and its on indicator.
TEST_F(IoStatusPanelTest, TheSliderPanelFollowsATimedStimulusOfItsChannel) {
    Add(BlockType::Input, "I01", CPoint(60, 60));
    Add(BlockType::Output, "Q01", CPoint(300, 60));
    LinkPins(pView->m_program, "I01", "Q01", "1");
    pView->m_program.m_linkTable.RouteAll(pView->m_program.m_pinTable);
    StimulusRecord rule; // Q01 on: I09 on after 400 ms
    rule.m_nOutputA = 0;
    rule.m_nEdgeA = 0;
    rule.m_nDelayMs = 400;
    rule.m_nInput = 8;
    rule.m_nInputLevel = 0;
    pView->m_program.m_stimuli.push_back(rule);
    CSimAnalogDlg* pSlider = SimulateWithSliderPanel();
    ASSERT_NE(pSlider, nullptr);
    Click(CInputStatusDlg::kFirstI);
    ASSERT_TRUE(env.Time().AdvanceUntil([&] { return Io().I[8] == 1; }, 5000, 10));
    EXPECT_FLOAT_EQ(pView->m_program.m_analogValues[1], 9.8f);
    CString text;
    pSlider->GetDlgItemText(CSimAnalogDlg::kFirstEdit, text);
    EXPECT_EQ(text, CString("9.80"));
    EXPECT_EQ(pSlider->m_bOn[0], 1);
    Command(ID_VIEW_SIMULATOR);
}

// ---------------------------------------------------------------------------------------------------------------
// Analog input panel

class AnalogInputPanelTest : public InputPanelTest {
protected:
    CAnalogInputPanelDlg* pPanel = nullptr;

    void Open() {
        pView->m_simulator.m_bSimulation = 1;
        Command(ID_PANEL_ANALOG_INPUT);
        pPanel = pView->m_pAnalogInDlg;
        ASSERT_TRUE(pPanel->GetSafeHwnd() && pPanel->IsWindowVisible());
    }
    void Type(int nId, const char* text) {
        pPanel->SetDlgItemText(nId, text);
        env.Pump();
    }
    CString Text(int nId) {
        CString s;
        pPanel->GetDlgItemText(nId, s);
        return s;
    }
    int Pos(int nId, UINT msg) { return (int)pPanel->SendDlgItemMessage(nId, msg, 0, 0); }
    // Simulator on for the view pV, then the analog input panel by its command where the run did not show it.
    void SimulateWithThePanel(CLorvoPCView* pV) {
        Command(ID_VIEW_SIMULATOR);
        ASSERT_EQ(pV->m_simulator.m_bSimulation, 1);
        if (!pV->m_pAnalogInDlg->GetSafeHwnd() || !pV->m_pAnalogInDlg->IsWindowVisible())
            Command(ID_PANEL_ANALOG_INPUT);
        pPanel = pV->m_pAnalogInDlg;
        ASSERT_TRUE(pPanel->IsWindowVisible());
    }
    int Width() {
        CRect rc;
        pPanel->GetWindowRect(&rc);
        return rc.Width();
    }
};

TEST_F(AnalogInputPanelTest, TypedVoltsGoToTheViewTheBlockAndTheScaledEdit) {
    CItemBase* pAi = Add(BlockType::AnalogInput, "Ai05", CPoint(60, 60));
    Open();
    const struct {
        const char* typed;
        float volts;
        const char* scaled; // the scaled edit after it: a value of 0 leaves the old text
        int count;
    } steps[] = {
        {"2.50", 2.5f, "10.00", 1024},
        {"1.00", 1.0f, "04.00", 410},
        {"0.00", 0.0f, "04.00", 0},
        {"9.99", 9.99f, "39.96", 4092},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.typed);
        Type(CAnalogInputPanelDlg::kVoltsEdit[0], s.typed);
        EXPECT_FLOAT_EQ(pView->m_program.m_analogValues[5], s.volts);
        EXPECT_FLOAT_EQ(static_cast<CAinput*>(pAi)->m_fValue, s.volts);
        EXPECT_EQ(Text(CAnalogInputPanelDlg::kScaledEdit[0]), CString(s.scaled));
        EXPECT_EQ(pView->m_inputPanelValues.m_analogCounts[4], s.count);
        EXPECT_EQ(Pos(CAnalogInputPanelDlg::kSlider[0], TBM_GETPOS), (int)(s.volts * 100 + 0.0001f));
        EXPECT_EQ(Pos(CAnalogInputPanelDlg::kSpin[0], UDM_GETPOS32), (int)(s.volts * 100 + 0.0001f));
    }
    // A channel without its block on the sheet (Ai08) still changes the view.
    Type(CAnalogInputPanelDlg::kVoltsEdit[3], "3.30");
    EXPECT_FLOAT_EQ(pView->m_program.m_analogValues[8], 3.3f);
    EXPECT_FLOAT_EQ(pView->m_program.m_analogValues[1], 0.0f) << "Ai01-Ai04 are not this panel's";
    EXPECT_EQ(pView->m_inputPanelValues.m_analogCounts[0], 0);
}

TEST_F(AnalogInputPanelTest, SlidersAndSpinsStepTheVolts) {
    Open();
    const int slider = CAnalogInputPanelDlg::kSlider[1];
    HWND hSlider = ::GetDlgItem(pPanel->m_hWnd, slider);
    Type(CAnalogInputPanelDlg::kVoltsEdit[1], "9.50");
    pPanel->SendMessage(WM_HSCROLL, MAKEWPARAM(TB_PAGEDOWN, 0), (LPARAM)hSlider);
    EXPECT_EQ(Text(CAnalogInputPanelDlg::kVoltsEdit[1]), CString("9.99"));
    EXPECT_FLOAT_EQ(pView->m_program.m_analogValues[6], 9.99f);
    Type(CAnalogInputPanelDlg::kVoltsEdit[1], "0.40");
    pPanel->SendMessage(WM_HSCROLL, MAKEWPARAM(TB_PAGEUP, 0), (LPARAM)hSlider);
    EXPECT_EQ(Text(CAnalogInputPanelDlg::kVoltsEdit[1]), CString("0.00"));
    ::SendMessage(hSlider, TBM_SETPOS, TRUE, 321);
    pPanel->SendMessage(WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, 321), (LPARAM)hSlider);
    EXPECT_EQ(Text(CAnalogInputPanelDlg::kVoltsEdit[1]), CString("3.21"));
    HWND hSpin = ::GetDlgItem(pPanel->m_hWnd, CAnalogInputPanelDlg::kSpin[2]);
    ::SendMessage(hSpin, UDM_SETPOS32, 0, 456);
    pPanel->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 456), (LPARAM)hSpin);
    EXPECT_EQ(Text(CAnalogInputPanelDlg::kVoltsEdit[2]), CString("4.56"));
    EXPECT_FLOAT_EQ(pView->m_program.m_analogValues[7], 4.56f);
}

// Scaled mode: the full window, the volts column disabled and following the typed scaled value, clamped to
// 39.96; the mode lives in the view and the window is narrow again in volts mode.
TEST_F(AnalogInputPanelTest, ScaledModeTakesFourTimesTheVolts) {
    Open();
    const int narrow = Width();
    SavePanelSnapshot(pPanel->m_hWnd, "analog-input-panel-volts.png");
    pPanel->SendMessage(WM_COMMAND, MAKEWPARAM(CAnalogInputPanelDlg::kModeButton, BN_CLICKED), 0);
    EXPECT_EQ(pView->m_inputPanelValues.m_bAnalogInScaled, 1);
    EXPECT_EQ(pPanel->m_bScaledMode, 1);
    EXPECT_GT(Width(), narrow);
    EXPECT_TRUE(pPanel->GetDlgItem(CAnalogInputPanelDlg::kFirstScaledOnly)->IsWindowVisible());
    EXPECT_FALSE(pPanel->GetDlgItem(CAnalogInputPanelDlg::kVoltsEdit[0])->IsWindowEnabled());
    EXPECT_FALSE(pPanel->GetDlgItem(CAnalogInputPanelDlg::kSlider[0])->IsWindowEnabled());
    EXPECT_FALSE(pPanel->GetDlgItem(CAnalogInputPanelDlg::kSpin[0])->IsWindowEnabled());
    EXPECT_EQ(Text(CAnalogInputPanelDlg::kModeButton), CString("<< Volts"));

    Type(CAnalogInputPanelDlg::kScaledEdit[0], "50");
    EXPECT_EQ(Text(CAnalogInputPanelDlg::kScaledEdit[0]), CString("39.96"));
    EXPECT_EQ(Text(CAnalogInputPanelDlg::kVoltsEdit[0]), CString("9.99"));
    EXPECT_FLOAT_EQ(pView->m_program.m_analogValues[5], 9.99f);
    EXPECT_EQ(Pos(CAnalogInputPanelDlg::kSlider[0], TBM_GETPOS), 999);
    Type(CAnalogInputPanelDlg::kScaledEdit[2], "10.00");
    EXPECT_EQ(Text(CAnalogInputPanelDlg::kVoltsEdit[2]), CString("2.50"));
    EXPECT_FLOAT_EQ(pView->m_program.m_analogValues[7], 2.5f);
    SavePanelSnapshot(pPanel->m_hWnd, "analog-input-panel-scaled.png");

    // Closed and opened again in scaled mode, the panel shows the view's values and loses none.
    Command(ID_PANEL_ANALOG_INPUT);
    ASSERT_EQ(pPanel->GetSafeHwnd(), nullptr);
    Open();
    EXPECT_EQ(pPanel->m_bScaledMode, 1);
    EXPECT_FLOAT_EQ(pView->m_program.m_analogValues[5], 9.99f);
    EXPECT_FLOAT_EQ(pView->m_program.m_analogValues[7], 2.5f);
    EXPECT_EQ(Text(CAnalogInputPanelDlg::kVoltsEdit[2]), CString("2.50"));
    EXPECT_EQ(Text(CAnalogInputPanelDlg::kScaledEdit[2]), CString("10.00"));

    pPanel->SendMessage(WM_COMMAND, MAKEWPARAM(CAnalogInputPanelDlg::kModeButton, BN_CLICKED), 0);
    EXPECT_EQ(pView->m_inputPanelValues.m_bAnalogInScaled, 0);
    EXPECT_EQ(Width(), narrow);
    EXPECT_FALSE(pPanel->GetDlgItem(CAnalogInputPanelDlg::kFirstScaledOnly)->IsWindowVisible());
    EXPECT_TRUE(pPanel->GetDlgItem(CAnalogInputPanelDlg::kVoltsEdit[0])->IsWindowEnabled());
    EXPECT_EQ(Text(CAnalogInputPanelDlg::kModeButton), CString("Scaled >>"));
    // In volts mode a typed scaled value does nothing.
    Type(CAnalogInputPanelDlg::kScaledEdit[1], "20.00");
    EXPECT_FLOAT_EQ(pView->m_program.m_analogValues[6], 0.0f);
}

// In scaled mode a typed scaled value gives a quarter of it in volts, to the view, the count and the block:
// the volts edit shows that value in hundredths, and its own change applies the shown text first, but the
// scaled value's quarter is what stays applied (10.01 gives 2.5025 V and the count 1025, not 2.50 and 1024).
TEST_F(AnalogInputPanelTest, AScaledValueAppliesItsQuarterNotTheShownVolts) {
    CItemBase* pAi = Add(BlockType::AnalogInput, "Ai05", CPoint(60, 60));
    ASSERT_NO_FATAL_FAILURE(SimulateWithThePanel(pView));
    pPanel->SendMessage(WM_COMMAND, MAKEWPARAM(CAnalogInputPanelDlg::kModeButton, BN_CLICKED), 0);
    ASSERT_EQ(pPanel->m_bScaledMode, 1);
    const struct {
        const char* scaled;
        float volts;      // applied
        const char* shown; // the volts edit
        int count;
        int pos;
    } steps[] = {
        {"10.01", 2.5025f, "2.50", 1025, 250},
        {"00.03", 0.0075f, "0.01", 3, 0},
        {"39.96", 9.99f, "9.99", 4092, 999},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.scaled);
        Type(CAnalogInputPanelDlg::kScaledEdit[0], s.scaled);
        EXPECT_EQ(Text(CAnalogInputPanelDlg::kVoltsEdit[0]), CString(s.shown));
        EXPECT_FLOAT_EQ(pView->m_program.m_analogValues[5], s.volts);
        EXPECT_FLOAT_EQ(static_cast<CAinput*>(pAi)->m_fValue, s.volts);
        EXPECT_EQ(pView->m_inputPanelValues.m_analogCounts[4], s.count);
        EXPECT_EQ(Pos(CAnalogInputPanelDlg::kSlider[0], TBM_GETPOS), s.pos);
    }
    Command(ID_VIEW_SIMULATOR);
}

// The panel belongs to the view whose window holds it: with another project's view active, its mode button
// flips its own view's mode (the panel changes mode every time) and its values go to its own view.
TEST_F(AnalogInputPanelTest, WithAnotherProjectActiveThePanelKeepsToItsOwnView) {
    CLorvoPCView* pOwner = pView;
    CLorvoPCDoc* pOtherDoc = NewProject(3);
    ASSERT_NE(pOtherDoc, nullptr);
    CLorvoPCView* pOther = pOtherDoc->FirstView();
    ASSERT_NE(pOther, pOwner);
    Frame()->MDIActivate(pOwner->GetParentFrame());
    ASSERT_EQ(ActiveView(), pOwner);
    ASSERT_NO_FATAL_FAILURE(SimulateWithThePanel(pOwner));
    Frame()->MDIActivate(pOther->GetParentFrame());
    ASSERT_EQ(ActiveView(), pOther);
    for (int expected : {1, 0, 1}) {
        pPanel->SendMessage(WM_COMMAND, MAKEWPARAM(CAnalogInputPanelDlg::kModeButton, BN_CLICKED), 0);
        EXPECT_EQ(pPanel->m_bScaledMode, expected);
        EXPECT_EQ(pOwner->m_inputPanelValues.m_bAnalogInScaled, expected);
        EXPECT_EQ(pOther->m_inputPanelValues.m_bAnalogInScaled, 0);
    }
    Type(CAnalogInputPanelDlg::kScaledEdit[1], "20.00");
    EXPECT_FLOAT_EQ(pOwner->m_program.m_analogValues[6], 5.0f);
    EXPECT_FLOAT_EQ(pOther->m_program.m_analogValues[6], 0.0f);
}

// Ai05 drives a comparator "Ax >= reference" (5 V) enabled by a High block; its output lights Q01. A value
// typed on the panel switches Q01 at the next scan, in volts and in scaled mode alike.
TEST_F(AnalogInputPanelTest, TheChannelSwitchesAComparatorInSimulation) {
    CFbdProgram& program = pView->m_program;
    Add(BlockType::High, "High001", CPoint(60, 60));
    Add(BlockType::AnalogInput, "Ai05", CPoint(60, 200));
    CItemBase* pCmp = pView->m_editor.CreateBlockByType(Code(BlockType::Comparator));
    pCmp->m_nType = Code(BlockType::Comparator);
    pCmp->m_strSymbol = "B001";
    pCmp->m_ptPos = CPoint(260, 120);
    auto* cmp = static_cast<CAnalogCompare*>(pCmp);
    cmp->m_nMode = 4;
    cmp->m_fRefValue = cmp->m_fCurRef = 5.0f;
    pCmp->m_nPinCount = LayoutOf(pCmp->m_nType, 4).pins;
    pView->m_editor.AppendBlock(pCmp);
    pView->m_editor.CreateBlockPins(pCmp);
    Add(BlockType::Output, "Q01", CPoint(460, 120));
    LinkPins(program, "High001", "B001", "1");
    LinkPins(program, "Ai05", "B001", "2");
    LinkPins(program, "B001", "Q01", "1");
    program.m_linkTable.RouteAll(program.m_pinTable);
    ASSERT_NO_FATAL_FAILURE(SimulateWithThePanel(pView));
    CItemBase* pQ = pView->m_editor.FindBlock("Q01");
    const struct {
        int edit;
        const char* text;
        int q;
    } steps[] = {
        {CAnalogInputPanelDlg::kVoltsEdit[0], "4.90", 0},   {CAnalogInputPanelDlg::kVoltsEdit[0], "5.10", 1},
        {CAnalogInputPanelDlg::kVoltsEdit[0], "2.00", 0},   {CAnalogInputPanelDlg::kModeButton, nullptr, 0},
        {CAnalogInputPanelDlg::kScaledEdit[0], "24.00", 1}, // 6.00 V
        {CAnalogInputPanelDlg::kScaledEdit[0], "12.00", 0}, // 3.00 V
    };
    for (const auto& st : steps) {
        if (st.text)
            Type(st.edit, st.text);
        else
            pPanel->SendMessage(WM_COMMAND, MAKEWPARAM(st.edit, BN_CLICKED), 0);
        env.Time().Advance(400);
        env.Pump();
        EXPECT_EQ(pQ->m_nValue, st.q) << (st.text ? st.text : "mode");
        EXPECT_EQ(program.m_ioState.Q[0], st.q);
    }
    Command(ID_VIEW_SIMULATOR);
}

// ---------------------------------------------------------------------------------------------------------------
// Temperature input panel

class TempPanelTest : public InputPanelTest {
protected:
    CTempInputPanelDlg* pPanel = nullptr;

    void StartSimulation() {
        Command(ID_VIEW_SIMULATOR);
        ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
        pPanel = pView->m_pWnd34002;
        ASSERT_NE(pPanel, nullptr);
        ASSERT_TRUE(pPanel->GetSafeHwnd() && pPanel->IsWindowVisible());
    }
    void Type(int c, const char* text) {
        pPanel->SetDlgItemText(CTempInputPanelDlg::kEdit[c], text);
        env.Pump();
    }
    CString Text(int c) {
        CString s;
        pPanel->GetDlgItemText(CTempInputPanelDlg::kEdit[c], s);
        return s;
    }
    int SliderPos(int c) {
        return (int)pPanel->SendDlgItemMessage(CTempInputPanelDlg::kSlider[c], TBM_GETPOS, 0, 0);
    }
    void Slider(int c, UINT code) {
        HWND h = ::GetDlgItem(pPanel->m_hWnd, CTempInputPanelDlg::kSlider[c]);
        pPanel->SendMessage(WM_HSCROLL, MAKEWPARAM(code, 0), (LPARAM)h);
        env.Pump();
    }
};

TEST_F(TempPanelTest, TheViewMakesThePanelHiddenAndTheSimulationShowsIt) {
    ASSERT_NE(pView->m_pWnd34002, nullptr);
    EXPECT_NE(pView->m_pWnd34002->GetSafeHwnd(), nullptr);
    EXPECT_FALSE(pView->m_pWnd34002->IsWindowVisible());
    StartSimulation();
    EXPECT_EQ(Text(0), CString("000.0"));
    EXPECT_EQ(SliderPos(0), 1000);
}

TEST_F(TempPanelTest, ValuesGoToTheViewInTwoUnitsAndToTheBlock) {
    CItemBase* pAt = Add(BlockType::TempInput, "AT01", CPoint(60, 60));
    StartSimulation();
    const struct {
        const char* typed;
        int bSigned;
        const char* shown; // the edit after the change
        int tenths, fahrenheit10, slider;
    } steps[] = {
        {"25.0", 0, "25.0", 250, 770, 1250},
        {"700", 0, "25.0", 250, 770, 1250}, // out of range: the previous value comes back
        {"-20.0", 0, "-20.0", -200, 0, 800},
        {"-100", 1, "-100", -1000, -1480, 0},
        {"-20.0", 1, "-20.0", -200, -40, 800},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.typed);
        pView->m_program.m_bSignedValues = s.bSigned;
        Type(0, s.typed);
        EXPECT_EQ(Text(0), CString(s.shown));
        EXPECT_EQ(pView->m_program.m_nTempValues[1], s.tenths);
        EXPECT_EQ(pView->PanelValues().m_tempF10[0], s.fahrenheit10);
        EXPECT_EQ(static_cast<CAT*>(pAt)->m_nParam, s.tenths);
        EXPECT_EQ(SliderPos(0), s.slider);
    }
    // Another channel (AT03) without a block.
    Type(2, "36.6");
    EXPECT_EQ(pView->m_program.m_nTempValues[3], 366);
    EXPECT_EQ(pView->PanelValues().m_tempF10[2], 979);
    // The project's stored table of 40 words (the analog outputs' modes) is not the panel's.
    for (int v : pView->m_program.m_aqModes)
        EXPECT_EQ(v, 0);
}

TEST_F(TempPanelTest, SlidersStepADegreeWithinTheRangeAndStoppingResetsEverything) {
    CItemBase* pAt = Add(BlockType::TempInput, "AT02", CPoint(60, 60));
    StartSimulation();
    Type(1, "599.5");
    Slider(1, TB_PAGEDOWN);
    EXPECT_EQ(Text(1), CString("600.0"));
    EXPECT_EQ(pView->m_program.m_nTempValues[2], 6000);
    EXPECT_EQ(SliderPos(1), 7000);
    Type(1, "-99.5");
    Slider(1, TB_PAGEUP);
    EXPECT_EQ(Text(1), CString("-100.0"));
    EXPECT_EQ(SliderPos(1), 0);
    Slider(1, TB_PAGEDOWN);
    EXPECT_EQ(Text(1), CString("-99.0"));
    EXPECT_EQ(SliderPos(1), 10) << "a negative value lands on its own step";
    HWND hSlider = ::GetDlgItem(pPanel->m_hWnd, CTempInputPanelDlg::kSlider[1]);
    ::SendMessage(hSlider, TBM_SETPOS, TRUE, 1234);
    Slider(1, TB_THUMBTRACK);
    EXPECT_EQ(Text(1), CString("23.4"));
    HWND hSpin = ::GetDlgItem(pPanel->m_hWnd, CTempInputPanelDlg::kSpin[3]);
    ::SendMessage(hSpin, UDM_SETPOS32, 0, 1500);
    pPanel->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 1500), (LPARAM)hSpin);
    EXPECT_EQ(Text(3), CString("50.0"));
    EXPECT_EQ(pView->m_program.m_nTempValues[4], 500);
    SavePanelSnapshot(pPanel->m_hWnd, "temperature-input-panel.png");

    // Stopping the simulation hides the panel and brings all four channels back to 0.0.
    Command(ID_VIEW_SIMULATOR);
    EXPECT_FALSE(pPanel->IsWindowVisible());
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(Text(c), CString("0.0")) << c;
        EXPECT_FLOAT_EQ(pPanel->m_fValue[c], 0.0f);
        EXPECT_EQ(pView->m_program.m_nTempValues[c + 1], 0);
        EXPECT_EQ(pView->PanelValues().m_tempF10[c], 320);
        EXPECT_EQ(pView->m_program.m_aqModes[c + 1], 0);
    }
    EXPECT_EQ(static_cast<CAT*>(pAt)->m_nParam, 0);
    // The next start shows it again.
    StartSimulation();
    Command(ID_VIEW_SIMULATOR);
}

} // namespace
} // namespace fbd::test
