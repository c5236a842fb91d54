// The I/O status panel while a started QuarnFBD monitors the emulated relay over loopback TCP, the relay
// running a program (I01 AND I02 to Q01): a click on an input or marker holds that element on the relay with
// one forcing frame, the relay's program follows at once, and the next monitor poll lights the output on the
// panel. Without monitoring a click sends nothing. A marker switched on an HMI screen of the front panel is
// forced on the monitored relay the same way.
#include "RelayProgramFixture.h"

#include "fbd/dialogs/ToolWindows.h"
#include "fbd/view/panel/PanelEmulator.h"
#include "fbd/blocks/BlockFactory.h"
#include "fbd/blocks/BlockKinds.h"

#include "platform/testing/Input.h"

#include <algorithm>
#include <cstring>

namespace fbd::test {
namespace {

class IoStatusOnlineTest : public RelayProgramTest {
protected:
    CInputStatusDlg* pPanel = nullptr;

    void SetUp() override {
        RelayProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        // The project shows the same diagram.
        pView->m_program.RestoreDiagramFrom(m_builder.program);
    }

    void StartMonitoring() {
        // Keep the diagram: no Read of the relay's program.
        env.Respond().Expect(775, [](platform::test::DialogDriver& d) { d.Click(IDCANCEL); });
        pView->OnMonitor();
        env.Pump();
        ASSERT_EQ(pView->m_session.m_bMonitoring, 1);
        ASSERT_TRUE(relay.Running());
    }

    void OpenPanel() {
        Command(ID_PANEL_IO_STATUS);
        pPanel = pView->m_pIoStatusPanel;
        ASSERT_TRUE(pPanel->GetSafeHwnd() && pPanel->IsWindowVisible());
    }

    // Forgets the requests so far once the monitor's last poll is done (a generous deadline for its worker), so
    // that what follows the mark is the clicks' own requests.
    void MarkIdle() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (pView->m_session.m_monitorWorker.IsRunning() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_FALSE(pView->m_session.m_monitorWorker.IsRunning());
        Mark();
    }

    void Click(int nId) {
        pPanel->SendMessage(WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED),
                            (LPARAM)::GetDlgItem(pPanel->m_hWnd, nId));
        env.Pump();
    }

    // The running program's state of a block or element by name, -1 when it has none.
    int RelayState(const char* name) {
        return relay.With([&](relayemu::RelayState&) { return m_runner->StateOf(name); });
    }
    int RelayMarker(int entry) {
        return relay.With([&](relayemu::RelayState&) {
            return m_runner->Program() ? m_runner->Program()->m_ioState.M[entry] : -1;
        });
    }

    // Monitor cycles under virtual time until the panel's picture of nId shows the state (a generous deadline
    // for the poll's worker thread).
    bool PanelShows(int nId, int nState) {
        return PollUntil([&] { return pPanel->ShownState(nId) == nState; });
    }
};

TEST_F(IoStatusOnlineTest, AClickForcesTheElementOnTheRelayAndTheOutputFollows) {
    StartMonitoring();
    OpenPanel();
    EXPECT_NE(RelayState("Q01"), 1);
    EXPECT_EQ(pPanel->ShownState(CInputStatusDlg::kFirstQ), 0);

    MarkIdle();
    Click(CInputStatusDlg::kFirstI);
    Click(CInputStatusDlg::kFirstI + 1);
    EXPECT_EQ(Requests(2), (std::vector<std::string>{Logged("CWI011"), Logged("CWI021")}));
    EXPECT_EQ(RelayState("I01"), 1);
    EXPECT_EQ(RelayState("I02"), 1);
    EXPECT_EQ(RelayState("B001"), 1);
    EXPECT_EQ(RelayState("Q01"), 1);
    EXPECT_EQ(pView->m_program.m_ioState.I[0], 1);
    EXPECT_EQ(pPanel->ShownState(CInputStatusDlg::kFirstI), 1);

    // The next polls bring the relay's output onto the panel.
    EXPECT_TRUE(PanelShows(CInputStatusDlg::kFirstQ, 1));
    EXPECT_EQ(pView->m_program.m_ioState.Q[0], 1);
    SaveArtefact(pPanel->m_hWnd, "io-status-panel-online.png");

    // A marker on page 1 (M15): the relay holds it; I01 off again drops Q01.
    CComboBox* pCombo = static_cast<CComboBox*>(pPanel->GetDlgItem(CInputStatusDlg::kMPageCombo));
    pCombo->SetCurSel(1);
    pPanel->SendMessage(WM_COMMAND, MAKEWPARAM(CInputStatusDlg::kMPageCombo, CBN_SELCHANGE),
                        (LPARAM)pCombo->GetSafeHwnd());
    MarkIdle();
    Click(CInputStatusDlg::kFirstM + 5);
    Click(CInputStatusDlg::kFirstI);
    EXPECT_EQ(Requests(2), (std::vector<std::string>{Logged("CWM151"), Logged("CWI010")}));
    EXPECT_EQ(RelayMarker(0x15 - 1), 1);
    EXPECT_EQ(RelayState("Q01"), 0);
    EXPECT_TRUE(PanelShows(CInputStatusDlg::kFirstQ, 0));
}

// While monitoring, a click on an input block of the sheet (the real view's mouse messages) switches that
// input and forces it on the relay with one frame; the relay's program follows. A click on the output block
// sends nothing: only inputs, X inputs, markers and Z inputs are switched while monitoring.
TEST_F(IoStatusOnlineTest, AClickOnAnInputBlockOfTheSheetForcesItOnTheRelay) {
    const struct {
        const char* symbol;
        CPoint pos;
    } places[] = {{"I01", {100, 100}}, {"I02", {100, 300}}, {"B001", {300, 100}}, {"Q01", {500, 100}}};
    for (const auto& p : places) {
        CItemBase* b = pView->m_editor.FindBlock(p.symbol);
        ASSERT_NE(b, nullptr) << p.symbol;
        b->m_ptPos = p.pos;
        pView->m_editor.AlignPinsOfBlock(b);
    }
    StartMonitoring();
    const HWND hView = pView->GetSafeHwnd();
    auto clickBlock = [&](const char* symbol) {
        const CPoint c = ClientOf(*pView, pView->m_editor.FindBlock(symbol)->m_ptPos + CPoint(30, 30));
        POINT screen = c;
        ::ClientToScreen(hView, &screen);
        EXPECT_EQ(::WindowFromPoint(screen), hView) << symbol << ": no window covers the block";
        platform::test::Move(hView, c);
        platform::test::Click(hView, c);
        env.Pump();
    };

    MarkIdle();
    clickBlock("I01");
    clickBlock("I02");
    EXPECT_EQ(Requests(2), (std::vector<std::string>{Logged("CWI011"), Logged("CWI021")}));
    EXPECT_EQ(pView->m_editor.FindBlock("I01")->m_nValue, 1);
    EXPECT_EQ(pView->m_program.m_ioState.I[0], 1);
    EXPECT_EQ(RelayState("I01"), 1);
    EXPECT_EQ(RelayState("Q01"), 1);

    MarkIdle();
    clickBlock("Q01");
    clickBlock("I01");
    EXPECT_EQ(Requests(1), (std::vector<std::string>{Logged("CWI010")})) << "the output block sends nothing";
    EXPECT_EQ(RelayState("Q01"), 0);
    EXPECT_FALSE(pView->GetDocument()->IsModified()) << "a switch is no edit";
}

// While monitoring, a link leaving a split item shows the value of the block the pair stands for (B001, the
// relay's AND), and a link leaving a block's second output shows none, as in simulation.
TEST_F(IoStatusOnlineTest, LinksThroughSplitItemsShowTheMonitoredValue) {
    CFbdProgram& program = pView->m_program;
    auto addPin = [&](const char* symbol, int nKind, const char* number) {
        int id = 0;
        for (const PinRecord& p : program.m_pinTable.m_pins)
            id = std::max(id, p.m_nPinId);
        PinRecord pin;
        pin.m_strBlockSymbol = symbol;
        pin.m_nPinKind = nKind;
        pin.m_strPinNo = number;
        pin.m_nPinId = id + 1;
        program.m_pinTable.Add(pin);
        return id + 1;
    };
    for (const char* symbol : {"7", "8"}) {
        CItemBase* split = CreateBlock(Code(BlockType::Split));
        split->m_nType = Code(BlockType::Split);
        split->m_strSymbol = symbol;
        pView->m_editor.AppendBlock(split);
    }
    for (const char* symbol : {"M05", "M06"}) {
        CItemBase* m = CreateBlock(Code(BlockType::Marker));
        m->m_nType = Code(BlockType::Marker);
        m->m_strSymbol = symbol;
        pView->m_editor.AppendBlock(m);
        addPin(symbol, 0, "1");
    }
    addPin("7", 0, "1");
    addPin("8", 1, "0");
    LinkPins(program, "B001", "7", "1");
    LinkPins(program, "8", "M05", "1");
    // B001's second output (a pin numbered "1") into M06.
    LinkRecord second;
    second.m_strFrom = "B001";
    second.m_strTo = "M06";
    second.m_nFromId = addPin("B001", 1, "1");
    for (const PinRecord& p : program.m_pinTable.m_pins)
        if (p.m_strBlockSymbol == "M06")
            second.m_nToId = p.m_nPinId;
    program.m_linkTable.Add(second);
    auto linkFrom = [&](const char* from, int nFromId) -> LinkRecord* {
        for (LinkRecord& l : program.m_linkTable.m_links)
            if (l.m_strFrom == from && (nFromId == 0 || l.m_nFromId == nFromId))
                return &l;
        return nullptr;
    };
    StartMonitoring();
    OpenPanel();
    MarkIdle();
    Click(CInputStatusDlg::kFirstI);
    Click(CInputStatusDlg::kFirstI + 1);
    ASSERT_EQ(RelayState("B001"), 1);
    ASSERT_NE(linkFrom("8", 0), nullptr);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (linkFrom("8", 0)->m_nValue != 1 && std::chrono::steady_clock::now() < deadline) {
        while (pView->m_session.m_monitorWorker.IsRunning() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        env.Time().Advance(400);
        env.Pump();
    }
    EXPECT_EQ(linkFrom("8", 0)->m_nValue, 1);
    EXPECT_EQ(linkFrom("B001", second.m_nFromId)->m_nValue, 0);
    EXPECT_EQ(linkFrom("7", 0), nullptr);
}

TEST_F(IoStatusOnlineTest, InputsOfTenInputModelsI07AndI08AreSentAgainUnchanged) {
    pDoc->m_nModelCode = 0x48;
    StartMonitoring();
    OpenPanel();
    pView->m_program.m_ioState.I[6] = 1;
    MarkIdle();
    Click(CInputStatusDlg::kFirstI + 6);
    Click(CInputStatusDlg::kFirstI + 7);
    EXPECT_EQ(Requests(2), (std::vector<std::string>{Logged("CWI071"), Logged("CWI080")}));
    EXPECT_EQ(pView->m_program.m_ioState.I[6], 1);
    EXPECT_EQ(pView->m_program.m_ioState.I[7], 0);
}

TEST_F(IoStatusOnlineTest, WithoutMonitoringAClickSendsNothing) {
    pView->m_simulator.m_bSimulation = 1;
    OpenPanel();
    MarkIdle();
    Click(CInputStatusDlg::kFirstI);
    Click(CInputStatusDlg::kFirstX + 2);
    EXPECT_EQ(pView->m_program.m_ioState.I[0], 1);
    EXPECT_EQ(pView->m_program.m_ioState.X[2], 1);
    // A request would have come at once; the link poll of the relay's identity is the only thing allowed.
    for (const std::string& line : Requests(0))
        EXPECT_EQ(line.find("CW"), std::string::npos) << line;
    pView->m_simulator.m_bSimulation = 0;
}

TEST_F(IoStatusOnlineTest, AMarkerSwitchedOnThePanelsHmiScreenIsForcedOnTheRelay) {
    StartMonitoring();
    CItemBase* m5 = pView->m_editor.CreateBlockByType(8);
    m5->m_nType = 8;
    m5->m_strSymbol = "M05";
    pView->m_editor.AppendBlock(m5);
    auto* h = static_cast<CHMI*>(pView->m_editor.CreateBlockByType(10));
    h->m_nType = 10;
    h->m_strSymbol = "H01";
    std::memset(h->m_screen, ' ', sizeof h->m_screen);
    const unsigned char line[] = {'P', 'u', 'm', 'p', ' ', 0xF2, 'M', '0', '5', ' '};
    std::memcpy(h->m_screen, line, sizeof line);
    pView->m_editor.AppendBlock(h);
    for (CItemBase* b : {m5, static_cast<CItemBase*>(h)})
        pView->m_editor.CreateBlockPins(b);
    LinkPins(pView->m_program, "M05", "H01", "1"); // the marker enables the screen
    // The diagram drawn with its links, as the Key Pad takes only a complete one.
    LinkPins(pView->m_program, "I01", "B001", "1");
    LinkPins(pView->m_program, "I02", "B001", "2");
    LinkPins(pView->m_program, "B001", "Q01", "1");
    // View > Key Pad while monitoring, and Select held on the relay picture's status screen: the HMI screens
    // from screen 1 up (none is enabled, M05 being off). The keys are clicked on the picture.
    Command(ID_VIEW_KEYPAD);
    CPanelEmulator& panel = pView->m_panel;
    ASSERT_EQ(panel.m_bKeyPad, 1);
    const HWND hWnd = pView->GetSafeHwnd();
    auto keyPoint = [&](int nKey) {
        const CPoint c = panel.KeyCentre(nKey), scroll = pView->GetScrollPosition();
        return CPoint(c.x - scroll.x, c.y - scroll.y);
    };
    auto key = [&](int nKey) {
        platform::test::Move(hWnd, keyPoint(nKey));
        platform::test::Click(hWnd, keyPoint(nKey));
    };
    const CPoint select = keyPoint(panel::kKeySelect);
    platform::test::Move(hWnd, select);
    platform::test::Press(hWnd, select);
    ASSERT_TRUE(env.Time().AdvanceUntil([&] { return panel.m_bHmiShown != 0; }, 2000, 10));
    platform::test::Release(hWnd, select);
    ASSERT_EQ(panel.m_nCurHmi, 1);
    // Select again, a moment later each time (a second press at once would be the double click's): the
    // marker field, then its value edit.
    env.Time().Advance(600);
    key(panel::kKeySelect);
    ASSERT_EQ(panel.m_bHmiEditing, 1);
    env.Time().Advance(600);
    key(panel::kKeySelect);
    ASSERT_EQ(panel.m_bHmiValueEdit, 1);
    MarkIdle();
    key(panel::kKeyUp); // ON
    key(panel::kKeyOk);
    env.Pump();
    EXPECT_EQ(Requests(1), (std::vector<std::string>{Logged("CWM051")}));
    EXPECT_EQ(RelayMarker(4), 1);
}

} // namespace
} // namespace fbd::test
