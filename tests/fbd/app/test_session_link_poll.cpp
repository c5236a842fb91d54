// The link poll of a started QuarnFBD linked to the emulated relay over loopback TCP: while monitoring in Key
// Pad mode each tick shows the HMI screen the relay's running program has active, with the live value its
// program holds, and Quit brings the status screen back; a mode read ("MR") the relay no longer answers closes
// the link as the link dialog's Close does, and a new Link works at once.
#include "RelaySettingsFixture.h"

#include "fbd/blocks/BlockKinds.h"
#include "fbd/blocks/Blocks.h"
#include "fbd/link/image/ProgramImage.h"
#include "fbd/link/image/ProgramImageOld.h"
#include "tests/fbd/link/image/ImageTestSupport.h"
#include "tools/relay-emulator/RelayFrame.h"
#include "tools/relay-emulator/run/FbdProgramRunner.h"

#include "common/panel/PanelTables.h"

namespace fbd::test {
namespace {

using image::ImageError;
using image::ImageFrame;

// The link test's notice (the fixture links through Online > Link Com Port) is the framework's box: under
// the program's title, with the exclamation mark it gives an OK box that names no icon.
TEST_F(RelaySettingsTest, TheLinkNoticeShowsTheExclamationMark) {
    const platform::MessageBoxRecord* linked = nullptr;
    for (const platform::MessageBoxRecord& box : env.Respond().Boxes())
        if (box.text == CString("Zeph linked with PC!"))
            linked = &box;
    ASSERT_NE(linked, nullptr);
    EXPECT_EQ(linked->type, UINT(MB_OK | MB_ICONEXCLAMATION));
    EXPECT_EQ(linked->caption, CString(AfxGetApp()->m_pszAppName));
}

class SessionLinkPollTest : public RelaySettingsTest {
protected:
    void SetUp() override {
        RelaySettingsTest::SetUp();
        env.Respond().SetDefaultMessageBoxAnswer(IDOK);
        env.Respond().OnDialog(776, [this](platform::test::DialogDriver& d) {
            if (d.Dialog())
                m_messages.emplace_back((const char*)static_cast<CMessageDlg*>(d.Dialog())->m_strText);
            d.Click(IDCANCEL);
        });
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

    // I02 counts on counter 1 (B001, reset by I03, driving Q01); HMI screen H01, shown while I01 is on, reads
    // "Count" and the counter's live value. The relay keeps the program as a Write leaves it and runs it.
    void RelayRunsCounterScreen() {
        Add(BlockType::Input, "I01", CPoint(40, 40));
        Add(BlockType::Input, "I02", CPoint(40, 120));
        Add(BlockType::Input, "I03", CPoint(40, 200));
        auto* c = static_cast<CCounter*>(Add(BlockType::Counter, "B001", CPoint(240, 120)));
        c->m_nCounterNo = 1, c->m_nPreset = 99;
        auto* h = static_cast<CHMI*>(Add(BlockType::Hmi, "H01", CPoint(240, 40)));
        std::memset(h->m_screen, ' ', sizeof h->m_screen);
        const unsigned char row[] = {'C', 'o', 'u', 'n', 't', ' ', 0xF2, 'C', '0', '1'};
        std::memcpy(h->m_screen, row, sizeof row);
        LinkPins(pView->m_program, "I01", "H01", "1");
        LinkPins(pView->m_program, "I02", "B001", "1");
        LinkPins(pView->m_program, "I03", "B001", "2");
        Add(BlockType::Output, "Q01", CPoint(440, 120));
        LinkPins(pView->m_program, "B001", "Q01", "1");
        pView->m_program.m_linkTable.RouteAll(pView->m_program.m_pinTable);

        std::vector<ImageFrame> frames;
        ImageError error;
        ASSERT_TRUE(image::CProgramImage(pView->m_program, image::test::TestTarget(3.1f)).BuildRecords(frames, error));
        for (const ImageFrame& f : frames)
            ASSERT_NE(relay.HandleFrame(f.bytes).bytes.substr(0, 2), std::string("\x02%"));
        relay.SetProgramRunner(std::make_shared<relayemu::FbdProgramRunner>());
        relay.SetRunClock([this] { return m_runBase; });
        relay.ClearLog();
    }

    bool WorkerEnds() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (pView->m_session.m_monitorWorker.IsRunning() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return !pView->m_session.m_monitorWorker.IsRunning();
    }
    // A tick starts the worker; the next, once it ended, takes over what it read and shows it.
    void PollOnce() {
        pView->m_session.OnTimer(kTimerLinkPoll);
        ASSERT_TRUE(WorkerEnds());
        pView->m_session.OnTimer(kTimerLinkPoll);
        ASSERT_TRUE(WorkerEnds());
    }
    void MonitorOn() {
        // The offer to read the relay's program: No keeps the diagram.
        env.Respond().Expect(775, [](platform::test::DialogDriver& d) { d.Click(IDCANCEL); });
        pView->OnMonitor();
        env.Pump();
        ASSERT_EQ(pView->m_session.m_bMonitoring, 1);
        pView->m_session.OnTimer(kTimerMonitorStart);
    }
    std::string Line(int n) { return pView->m_panel.WindowText()[(size_t)n]; }
    std::string Pane(int n) { return Frame()->m_wndStatusBar.GetPaneText(n).GetString(); }

    std::chrono::steady_clock::time_point m_runBase = std::chrono::steady_clock::now();
    std::vector<std::string> m_messages;
};

TEST_F(SessionLinkPollTest, KeyPadShowsTheRelaysActiveHmiScreenWithItsLiveValue) {
    RelayRunsCounterScreen();
    pView->OnKeyPad();
    ASSERT_EQ(pView->m_panel.m_bKeyPad, 1);
    MonitorOn();
    ASSERT_EQ(pView->m_panel.m_nPanelLevel, 2) << "Monitor on shows the main menu";
    pView->m_panel.PressKey(panel::kKeyBack); // the display level
    ASSERT_EQ(pView->m_panel.m_nPanelLevel, 1);

    // H01 is not active on the relay: the display level shows the status screen.
    PollOnce();
    EXPECT_EQ(pView->m_panel.m_nHmiCount, 0);
    EXPECT_EQ(Line(0).find("Count"), std::string::npos) << Line(0);

    // I02 pulses twice, then I01 turns H01 on: the screen and the counter's count as the relay holds it.
    for (int on : {1, 0, 1, 0}) {
        pView->m_session.ForceElement("I02", on);
        PollOnce();
    }
    pView->m_session.ForceElement("I01", 1);
    PollOnce();
    const CCounter* counter = nullptr;
    for (const CItemBase* p : pView->m_program.m_blockList.m_blocks)
        if (p && p->m_strSymbol == "B001")
            counter = dynamic_cast<const CCounter*>(p);
    ASSERT_NE(counter, nullptr);
    ASSERT_EQ(counter->m_nCurValue, 2);
    EXPECT_EQ(pView->m_panel.m_nHmiCount, 1);
    EXPECT_EQ(pView->m_panel.m_nCurHmi, 1);
    EXPECT_EQ(Line(0).rfind("Count ", 0), 0u) << Line(0);
    EXPECT_NE(Line(0).find('2'), std::string::npos) << Line(0);
    EXPECT_EQ(Line(0).find("C01"), std::string::npos) << "a live field, not its placeholder: " << Line(0);

    // A third count shows at the next poll taken over, while the screen stays.
    pView->m_session.ForceElement("I02", 1);
    PollOnce();
    EXPECT_NE(Line(0).find('3'), std::string::npos) << Line(0);

    // A tick that finds the last poll still under way (the relay holds back its reply to the first area read
    // until the test releases it; the exchange waits a hundred times its time for it, so on any machine)
    // shows the screen anew too, here after the LCD was wiped.
    platform::SetSerialTimeoutScale(100.0);
    relay.InjectFault({relayemu::FaultKind::Stalled, 1, "CR", 0});
    pView->m_session.OnTimer(kTimerLinkPoll);
    ASSERT_TRUE(pView->m_session.m_monitorWorker.IsRunning());
    pView->m_panel.m_lcd.Clear(64);
    ASSERT_EQ(Line(0).find("Count"), std::string::npos) << Line(0);
    pView->m_session.OnTimer(kTimerLinkPoll);
    EXPECT_TRUE(pView->m_session.m_monitorWorker.IsRunning());
    EXPECT_EQ(Line(0).rfind("Count ", 0), 0u) << Line(0);
    EXPECT_NE(Line(0).find('3'), std::string::npos) << Line(0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (server.HeldReplies() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    server.ReleaseHeld();
    ASSERT_TRUE(WorkerEnds());
    platform::SetSerialTimeoutScale(kTcpTimeoutScale);

    // H01 goes off on the relay: the status screen comes back.
    pView->m_session.ForceElement("I01", 0);
    PollOnce();
    EXPECT_EQ(pView->m_panel.m_nHmiCount, 0);
    EXPECT_EQ(Line(0).find("Count"), std::string::npos) << Line(0);

    pView->OnQuit();
    pView->OnKeyPad();
}

// A monitor poll reads the areas of the data links (L), the shift blocks (S) and the PWM outputs (P, with the
// PWM reads) as the project's model has them, whatever the diagram holds: here a diagram of one input and one
// output on a model with shift and PWM but no data links, on a relay above firmware 2.5 and on one of 2.1
// (whose PWM area is read before and after its one PWM read).
TEST_F(SessionLinkPollTest, PollReadsTheAreasTheModelHas) {
    ASSERT_TRUE(pDoc->m_pModel);
    const CModelTypeRec& model = *pDoc->m_pModel;
    // The project's model has a shift block and PWM outputs, no data links.
    ASSERT_EQ(model.m_nL, 0);
    ASSERT_GT(model.m_nShift, 0);
    ASSERT_GT(model.m_nPWM, 0);
    Add(BlockType::Input, "I01", CPoint(40, 40));
    Add(BlockType::Output, "Q01", CPoint(240, 40));
    LinkPins(pView->m_program, "I01", "Q01", "1");
    pView->m_program.m_linkTable.RouteAll(pView->m_program.m_pinTable);
    for (const float firmware : {3.1f, 2.1f}) {
        SCOPED_TRACE(firmware);
        const bool older = firmware <= 2.5f;
        Link(firmware);
        std::vector<ImageFrame> frames;
        ImageError error;
        relay.SetRunning(false); // Quit left it running: the relay takes a program only while stopped
        const image::ImageTarget target = image::test::TestTarget(firmware);
        ASSERT_TRUE(older ? image::CProgramImageOld(pView->m_program, target).BuildRecords(frames, error)
                          : image::CProgramImage(pView->m_program, target).BuildRecords(frames, error));
        for (const ImageFrame& f : frames)
            ASSERT_NE(relay.HandleFrame(f.bytes).bytes.substr(0, 2), std::string("\x02%"));
        relay.SetProgramRunner(std::make_shared<relayemu::FbdProgramRunner>());
        MonitorOn();
        relay.ClearLog();
        pView->m_session.OnTimer(kTimerLinkPoll);
        ASSERT_TRUE(WorkerEnds());

        // The tick's own reads (the relay's clock, its mode, above firmware 3.0 its version), then the poll.
        std::vector<std::string> expected = {"BRR01", "MR"};
        if (!older)
            expected.push_back("SRV");
        for (const char* body :
             {"MR", "CRBFF", "CRIFF", "CRQFF", "CRMFF", "CRNFF", "CRHFF", "CRXFF", "CRZFF", "CRYFF"})
            expected.push_back(body);
        if (model.m_nL > 0)
            expected.push_back("CRLFF");
        if (model.m_nShift > 0)
            expected.push_back("CRSFF");
        if (model.m_nPWM > 0) {
            if (older) {
                for (const char* body : {"CRPFF", "BRP01", "CRPFF"})
                    expected.push_back(body);
            } else {
                for (const char* body : {"CRPFF", "BRP01", "BRP02"})
                    expected.push_back(body);
            }
        }
        expected.push_back("BRG01");
        expected.push_back("MR");
        EXPECT_EQ(relayemu::LoggedRequestBodies(relay.Log()), expected);
        pView->OnQuit();
        ASSERT_EQ(pView->m_session.m_bMonitoring, 0);
    }
}

// Online > Quit while the Key Pad shows the relay's HMI screen: the monitor ends and the panel shows the
// status screen (the relay's states cleared), with no HMI screen counted, shown or picked by hand.
TEST_F(SessionLinkPollTest, QuitLeavesTheHmiScreensForTheStatusScreen) {
    RelayRunsCounterScreen();
    pView->OnKeyPad();
    ASSERT_EQ(pView->m_panel.m_bKeyPad, 1);
    MonitorOn();
    ASSERT_EQ(pView->m_panel.m_nPanelLevel, 2) << "Monitor on shows the main menu";
    pView->m_panel.PressKey(panel::kKeyBack); // the display level
    ASSERT_EQ(pView->m_panel.m_nPanelLevel, 1);
    pView->m_session.ForceElement("I01", 1);
    PollOnce();
    ASSERT_EQ(pView->m_panel.m_nHmiCount, 1);
    ASSERT_EQ(Line(0).rfind("Count ", 0), 0u) << Line(0);
    // Up steps by hand to the status pages that follow the screens, Down back to the screen.
    pView->m_panel.PressKey(panel::kKeyUp);
    ASSERT_EQ(pView->m_panel.m_bHmiManual, 0) << "one screen enabled";
    pView->m_panel.PressKey(panel::kKeyDown);
    ASSERT_EQ(pView->m_panel.m_bHmiManual, 1);

    Command(ID_ONLINE_QUIT);
    ASSERT_EQ(pView->m_session.m_bMonitoring, 0);
    EXPECT_EQ(pView->m_panel.m_nHmiCount, 0);
    EXPECT_EQ(pView->m_panel.m_bHmiShown, 0);
    EXPECT_EQ(pView->m_panel.m_bHmiManual, 0);
    EXPECT_EQ(pView->m_panel.m_nPanelLevel, 1);
    EXPECT_EQ(Line(0), "I.123456789ABC  ");
    EXPECT_EQ(Line(3).rfind("STOP", 0), 0u) << Line(3);
    pView->OnKeyPad();
}

struct LostMrCase {
    const char* name;
    relayemu::FaultKind kind;
    int param; // the fault's parameter (an error reply's code)
    bool monitoring;
};

class SessionLostMrTest : public SessionLinkPollTest, public ::testing::WithParamInterface<LostMrCase> {};

// The relay stops answering its mode read (and the identity probe after it): the link closes whole, the
// user is told, and Link works again at once.
TEST_P(SessionLostMrTest, FailedModeReadClosesTheLinkAndLinkWorksAgain) {
    const LostMrCase& c = GetParam();
    if (c.monitoring) {
        RelayRunsCounterScreen();
        MonitorOn();
        PollOnce();
        ASSERT_EQ(pView->m_session.m_bMonitoring, 1);
    } else {
        // A tick that goes through shows the relay's firmware; the view is online as a Link leaves it.
        pView->m_session.OnTimer(kTimerLinkPoll);
        ASSERT_NE(Pane(3).find("ONLINE"), std::string::npos) << Pane(3);
        ASSERT_NE(Pane(1).find("3.1"), std::string::npos) << Pane(1);
    }
    const size_t boxesBefore = env.Respond().Boxes().size(); // the link's own notice among them
    relay.InjectFault({c.kind, -1, "MR", c.param});
    relay.InjectFault({relayemu::FaultKind::NoReply, -1, "IR", 0});
    Mark();
    pView->m_session.OnTimer(kTimerLinkPoll);
    env.Pump();

    EXPECT_EQ(pView->m_session.m_bLinked, 0);
    EXPECT_EQ(pView->m_session.m_bMonitoring, 0);
    EXPECT_FALSE(g_link.IsOpen());
    EXPECT_FALSE(pView->m_session.m_monitorWorker.IsRunning());
    EXPECT_NE(Pane(3).find("OFFLINE"), std::string::npos) << Pane(3);
    EXPECT_NE(Pane(1).find("*.*"), std::string::npos) << Pane(1);
    // The user is told once (the exchange's own message, as a box or the message dialog).
    std::vector<std::string> told = m_messages;
    for (size_t i = boxesBefore; i < env.Respond().Boxes().size(); ++i)
        told.emplace_back(env.Respond().Boxes()[i].text.GetString());
    EXPECT_EQ(told, std::vector<std::string>{"Communication Error!!!"});
    // Nothing more goes to the relay: no poll runs on a closed link, and monitoring's end sent no "ST".
    const int after = relay.RequestCount();
    pView->m_session.OnTimer(kTimerLinkPoll);
    EXPECT_EQ(relay.RequestCount(), after);
    for (const std::string& line : Requests(0))
        EXPECT_EQ(line.find("ST"), std::string::npos) << line;
    if (c.monitoring) {
        // File and Options are given back.
        CMenu* pMenu = Frame()->GetMenu();
        ASSERT_NE(pMenu, nullptr);
        const UINT file = pMenu->GetMenuItemCount() == 6 ? 0 : 1;
        EXPECT_EQ(pMenu->GetMenuState(file, MF_BYPOSITION) & MF_GRAYED, 0u);
    }

    // Link again: the port opens and the relay is identified and linked.
    relay.ClearFaults();
    relay.SetModelCode(pDoc->m_nModelCode);
    if (c.monitoring)
        env.Respond().Expect(775, [](platform::test::DialogDriver& d) { d.Click(IDCANCEL); });
    LinkByDialog();
    EXPECT_EQ(pView->m_session.m_bLinked, 1);
    EXPECT_NE(Pane(3).find("ONLINE"), std::string::npos) << Pane(3);
    Mark();
    pView->m_session.OnTimer(kTimerLinkPoll);
    const auto sent = Requests(2);
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0], Logged("BRR01"));
    EXPECT_EQ(sent[1], Logged("MR"));
    EXPECT_EQ(pView->m_session.m_bLinked, 1);
    if (pView->m_session.m_bMonitoring) {
        ASSERT_TRUE(WorkerEnds());
        pView->OnQuit();
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, SessionLostMrTest,
                         ::testing::Values(LostMrCase{"Missing", relayemu::FaultKind::NoReply, 0, false},
                                           LostMrCase{"Garbled", relayemu::FaultKind::BadChecksum, 0, false},
                                           LostMrCase{"CutShort", relayemu::FaultKind::ShortReply, 0, false},
                                           // An error reply whose code tells a communication error.
                                           LostMrCase{"Refused", relayemu::FaultKind::ErrorCode, '9', false},
                                           LostMrCase{"MissingWhileMonitoring", relayemu::FaultKind::NoReply, 0, true},
                                           LostMrCase{"GarbledWhileMonitoring", relayemu::FaultKind::BadChecksum, 0,
                                                      true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace fbd::test
