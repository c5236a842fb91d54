// How the online commands end on QuarnLAD's real view against the relay emulator over loopback: Read on a
// relay that runs its program hands over to Monitor (the program check, the offer to read the relay's program
// first); a link test whose firmware version read fails after the link was made leaves the link with its
// status poll running; the relay's model taken in by the link leaves the project unmarked; a status poll
// whose mode read fails while monitoring ends its tick there (no monitor poll is taken over or started on it)
// and the monitor ends through the main window with the lost link told once; with no relay answering at all
// the link test and the Read each tell their failure once.
#include "tests/lad/view/sim/OnlineViewFixture.h"

#include "lad/app/ZephLADDERDoc.h"

#include "common/link/SerialLink.h"
#include "common/link/dialogs/LinkComPortDlg.h"
#include "platform/serial/SerialSettings.h"
#include "platform/testing/DialogLabels.h"
#include "tools/relay-emulator/ModuleResponder.h"

#include <algorithm>
#include <filesystem>
#include <functional>

namespace lad::test {
namespace {

CString Text(UINT nId) {
    CString s;
    s.LoadString(nId);
    return s;
}

// The notices of a passed link test and of a finished Write are the system's OK box as the framework shows it:
// under the program's title (not the view's caption 61519) with the exclamation mark it gives a box that names
// no icon.
TEST_F(LadOnlineViewTest, TheLinkAndWriteNoticesAreSystemBoxesUnderTheProgramsTitle) {
    auto lastBoxWith = [this](const CString& text) -> const platform::MessageBoxRecord* {
        const auto& boxes = env.Respond().Boxes();
        for (auto it = boxes.rbegin(); it != boxes.rend(); ++it)
            if (it->text == text)
                return &*it;
        return nullptr;
    };
    const CString title = AfxGetApp()->m_pszAppName;
    ASSERT_FALSE(title.IsEmpty());
    ASSERT_NE(title, Text(transfer::kStrBoxCaption));
    Linked();
    Write();
    for (const UINT id : {transfer::kStrLinked, UINT(61708)}) {
        SCOPED_TRACE(id);
        const platform::MessageBoxRecord* box = lastBoxWith(Text(id));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->caption, title);
        EXPECT_EQ(box->type, UINT(MB_OK | MB_ICONEXCLAMATION));
    }
}

TEST_F(LadOnlineViewTest, ReadOnARunningRelayIsMonitorWithItsOfferToReadFirst) {
    struct Case {
        bool bReadFirst;
    };
    for (const Case c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.bReadFirst ? "read first: Yes" : "read first: No");
        // The relay the case before left running is stopped: the link to a running relay is a monitor.
        relay.SetRunning(false);
        Linked();
        ScriptRunningRelay();
        view->GetDocument()->SetModifiedFlag(FALSE);
        relay.ClearLog();
        env.Respond().Expect(CQuestionDlg::IDD, [&](platform::test::DialogDriver& d) {
            EXPECT_EQ(static_cast<CQuestionDlg*>(d.Dialog())->m_strText, Text(61616));
            d.End(c.bReadFirst ? IDOK : IDCANCEL);
        });
        Command(ID_ONLINE_READ);
        env.Pump();
        EXPECT_TRUE(env.Respond().VerifyAllAnswered()) << "the offer to read the program first";
        ASSERT_EQ(view->m_session.m_bMonitor, 1) << ::testing::PrintToString(Requests());
        if (c.bReadFirst) {
            // The Read on timer 11, then the run frame on timer 13.
            EXPECT_EQ(view->m_session.m_bReading, 1);
            Advance(200);
            env.Pump();
            EXPECT_EQ(view->m_session.m_bReading, 0);
            EXPECT_EQ(Count("LR01"), 1) << "the relay's program was read";
            Advance(200);
            env.Pump();
        } else {
            EXPECT_EQ(Count("LR01"), 0);
        }
        EXPECT_EQ(Count("RU"), 1);
        ASSERT_TRUE(RunUntilPolled(view->m_session.m_nResultsApplied + 1));
        EXPECT_EQ(S().m_simQ[0], 1) << "the relay's states on the ladder";
        Command(ID_ONLINE_QUIT);
        env.Pump();
        EXPECT_EQ(view->m_session.m_bMonitor, 0);
    }
}

TEST_F(LadOnlineViewTest, ReadOnARunningRelayChecksTheProgramFirst) {
    Linked();
    ScriptRunningRelay();
    // T01 twice: the program check refuses the monitor with its message, and nothing is read.
    Line(1, {"I02"}, "T01");
    Line(2, {"I03"}, "T01");
    relay.ClearLog();
    int boxes = 0;
    env.Respond().SetDefaultMessageBoxAnswer(IDOK);
    env.Respond().OnDialog(kMessageTemplate, [&](platform::test::DialogDriver& d) {
        ++boxes;
        d.End(IDOK);
    });
    const size_t before = env.Respond().Boxes().size();
    Command(ID_ONLINE_READ);
    env.Pump();
    EXPECT_EQ(view->m_session.m_bMonitor, 0);
    EXPECT_EQ(view->m_session.m_bReading, 0);
    EXPECT_EQ(boxes + int(env.Respond().Boxes().size() - before), 1) << "the program check's message";
    EXPECT_EQ(Count("RU"), 0);
    EXPECT_EQ(Count("LR01"), 0);
}

// The link test over the pseudo-terminal; the relay's "SR" 'V' fails after "MR", "SR", "MR" linked it.
TEST_F(LadOnlineViewTest, AFailedFirmwareReadAfterTheLinkLeavesTheStatusPollRunning) {
    struct Case {
        const char* name;
        relayemu::Fault fault;
        bool bMessage; // the relay's error text is shown
    };
    const Case cases[] = {
        {"error replies to every attempt", {relayemu::FaultKind::ErrorCode, 3, "SRV", 0}, true},
        {"no reply to any attempt, the station probe answers",
         {relayemu::FaultKind::NoReply, 3, "SRV", 0},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_link.Close();
        view->m_session.SetLinked(FALSE);
        view->KillTimer(kTimerLinkPoll);
        relay.ClearFaults();
        relay.InjectFault(c.fault);
        env.Respond().Expect(kLinkComPortTemplate, [&](platform::test::DialogDriver& d) {
            d.SelectComboIndex(linkdlg::kPortCombo, 0);
            d.Click(IDOK);
        });
        env.Respond().ExpectMessageBox("", IDOK); // linked
        if (c.bMessage) {
            env.Respond().Expect(kMessageTemplate, [](platform::test::DialogDriver& d) {
                EXPECT_EQ(static_cast<CMessageDlg*>(d.Dialog())->m_strText, Text(61581));
                d.End(IDOK);
            });
        }
        relay.ClearLog();
        Command(ID_ONLINE_LINK);
        env.Pump();
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
        ASSERT_TRUE(g_link.IsOpen());
        EXPECT_EQ(view->m_session.m_bCommPoll, 1);
        EXPECT_GE(Pane(3).Find(Text(61587)), 0);
        EXPECT_TRUE(Enabled(ID_ONLINE_READ));
        // The status poll runs: a mode read within two seconds.
        relay.ClearLog();
        for (int ms = 0; ms < 2000 && Count("MR") == 0; ms += 100) {
            Advance(100);
            env.Pump();
        }
        EXPECT_GE(Count("MR"), 1) << "the status poll";
        EXPECT_EQ(view->m_session.m_bMonitor, 0) << "the link test ended before its monitor step";
    }
}

// No relay answers at all (the station probe finds nobody either): the link test tells its failure once,
// "Communication Error!!!" (61586) in one message dialog, though the exchange that failed gave up the link
// too. A Read on a link whose relay went silent still tells it, once, through the exchange's posted text.
TEST_F(LadOnlineViewTest, AFailureWithNoRelayAnsweringIsToldOnce) {
    struct Case {
        const char* name;
        bool bLinkedFirst; // Read on the link; otherwise Online > Link
    };
    int shown = 0;
    env.Respond().OnDialog(kMessageTemplate, [&](platform::test::DialogDriver& d) {
        EXPECT_EQ(static_cast<CMessageDlg*>(d.Dialog())->m_strText, Text(61586));
        ++shown;
        d.End(IDOK);
    });
    for (const Case c : {Case{"link test", false}, Case{"read", true}}) {
        SCOPED_TRACE(c.name);
        relay.ClearFaults();
        if (c.bLinkedFirst) {
            ASSERT_NO_FATAL_FAILURE(Linked());
        }
        shown = 0;
        relay.InjectFault({relayemu::FaultKind::NoReply, -1, "", 0});
        if (c.bLinkedFirst) {
            view->GetDocument()->SetModifiedFlag(FALSE);
            Command(ID_ONLINE_READ);
        } else {
            env.Respond().Expect(kLinkComPortTemplate, [](platform::test::DialogDriver& d) {
                d.SelectComboIndex(linkdlg::kPortCombo, 0);
                d.Click(IDOK);
            });
            Command(ID_ONLINE_LINK);
        }
        // Whatever was posted reaches the main frame, and the virtual clock runs on past any timer.
        env.Pump();
        Advance(2000);
        env.Pump();
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
        EXPECT_EQ(shown, 1);
        EXPECT_FALSE(g_link.IsOpen());
        EXPECT_EQ(view->m_session.m_bCommPoll, 0);
        EXPECT_EQ(view->m_session.m_bReading, 0);
        relay.ClearFaults();
    }
}

TEST_F(LadOnlineViewTest, AFailedStatusPollEndsItsTickAndTheMonitor) {
    Linked();
    ScriptRunningRelay();
    MonitorTheRunningRelay();
    ASSERT_TRUE(RunUntilPolled(2));
    // The worker the last tick started has polled; its state waits for the next tick.
    ASSERT_TRUE(WorkerIdle());
    const int applied = view->m_session.m_nResultsApplied;
    relay.InjectFault({relayemu::FaultKind::NoReply, -1, "MR", 0});
    relay.ClearLog();
    ExpectLinkLostMessage();
    // One tick of the link poll: its mode read fails, the link closes and the tick ends there.
    view->SendMessage(WM_TIMER, kTimerLinkPoll, 0);
    EXPECT_EQ(view->m_session.m_nResultsApplied, applied)
        << "no monitor poll taken over after the failed read";
    EXPECT_FALSE(view->m_session.m_worker.IsRunning()) << "and none started";
    EXPECT_EQ(view->m_session.m_bCommPoll, 0);
    // The main window ends the monitor: the lost link told once, no stop frame.
    env.Pump();
    EXPECT_EQ(view->m_session.m_bMonitor, 0);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(env.Respond().DialogCount(kMessageTemplate), 1);
    EXPECT_EQ(Count("ST"), 0);
}

// The firmware version pane shows a linked relay's version only while the link is there: the link the status
// poll gave up (the relay no longer answering its mode read) and the link File New closed leave "x.x" beside
// OFFLINE, as Close Link does.
TEST_F(LadOnlineViewTest, ALinkGivenUpShowsNoFirmwareVersion) {
    CString version, none, online, offline;
    version.LoadString(61520); // "Ver: *.*": the label up to its ':'
    version = " " + version.Left(version.ReverseFind(':') + 1);
    none = version + "x.x";
    online = " " + Text(61587);
    offline = " " + Text(61525);
    relay.SetFirmware("3.1");

    // The status poll's mode read fails: the link is given up.
    LinkByDialog();
    ASSERT_EQ(view->m_session.m_bCommPoll, 1);
    EXPECT_EQ(Pane(1), version + "3.1");
    EXPECT_EQ(Pane(3), online);
    // The loss is told once (the message box), then the link is given up.
    int messages = 0;
    env.Respond().OnDialog(158, [&](platform::test::DialogDriver& d) {
        ++messages;
        d.End(IDOK);
    });
    relay.InjectFault({relayemu::FaultKind::NoReply, -1, "MR", 0});
    for (int ms = 0; ms < 30000 && view->m_session.m_bCommPoll; ms += 100) {
        Advance(100);
        env.Pump();
    }
    ASSERT_EQ(view->m_session.m_bCommPoll, 0);
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(Pane(3), offline);
    EXPECT_EQ(Pane(1), none);
    relay.ClearFaults();

    // File New closes the link (the user told so first).
    LinkByDialog();
    ASSERT_EQ(view->m_session.m_bCommPoll, 1);
    EXPECT_EQ(Pane(1), version + "3.1");
    env.Respond().ExpectMessageBox(Text(61632).GetString(), IDOK);
    ASSERT_NE(NewProject(0), nullptr);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(view->m_session.m_bCommPoll, 0);
    EXPECT_FALSE(g_link.IsOpen());
    EXPECT_EQ(Pane(3), offline);
    EXPECT_EQ(Pane(1), none);
}

// Ctrl+L before any link: the first port listed (the pseudo-terminal's COM3) with the serial layout; TCP/IP
// chosen, the emulated link module found and OK: linked over TCP/IP. After the link was closed, the next
// Ctrl+L opens on TCP/IP with its module part, the kind last used.
TEST_F(LadLinkDialogTest, TheLinkDialogOpensOnTheKindOfLinkLastUsed) {
    LinkByDialog([&](platform::test::DialogDriver& d) {
        EXPECT_EQ(d.Text(linkdlg::kPortCombo), CString("COM3"));
        EXPECT_EQ(d.Checked(linkdlg::kLinkSerial), BST_CHECKED);
        EXPECT_FALSE(d.IsVisible(linkdlg::kModuleCombo));
        d.Click(linkdlg::kLinkTcpIp);
        EXPECT_EQ(d.Text(linkdlg::kPortCombo), CString("TCPIP"));
        EXPECT_TRUE(d.IsVisible(linkdlg::kModuleCombo));
        EXPECT_EQ(d.Text(linkdlg::kModuleCombo), CString(module.MacText().c_str()));
    });
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    ASSERT_EQ(view->m_session.m_bCommPoll, 1);
    EXPECT_EQ(view->m_session.m_bNetLink, 1);

    CloseLinkByDialog();
    ASSERT_EQ(view->m_session.m_bCommPoll, 0);
    env.Respond().Expect(kLinkComPortTemplate, [&](platform::test::DialogDriver& d) {
        EXPECT_EQ(d.Text(linkdlg::kPortCombo), CString("TCPIP"));
        EXPECT_EQ(d.Checked(linkdlg::kLinkTcpIp), BST_CHECKED);
        EXPECT_TRUE(d.IsVisible(linkdlg::kTcpGroup));
        EXPECT_TRUE(d.IsEnabled(linkdlg::kModuleCombo));
        d.Cancel();
    });
    Command(ID_ONLINE_LINK);
    env.Pump();
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(view->m_session.m_bCommPoll, 0);
}

// Every text of the link dialog reads whole in both its layouts (serial, and TCP/IP with its module part): a
// label's text in the control's font fits the control, a radio button's or a check box's beside its mark
// ("Search the stations from" lost its last letters).
TEST_F(LadLinkDialogTest, TheLinkDialogsTextsReadWhole) {
    auto expectWhole = [](HWND dialog) {
        const std::vector<std::string> cut = platform::test::UnreadableLabels(dialog);
        EXPECT_TRUE(cut.empty()) << ::testing::PrintToString(cut);
    };
    env.Respond().Expect(kLinkComPortTemplate, [&](platform::test::DialogDriver& d) {
        ASSERT_EQ(d.Checked(linkdlg::kLinkSerial), BST_CHECKED);
        expectWhole(d.Window());
        d.Click(linkdlg::kLinkTcpIp);
        ASSERT_TRUE(d.IsVisible(linkdlg::kModuleCombo));
        expectWhole(d.Window());
        d.Cancel();
    });
    Command(ID_ONLINE_LINK);
    env.Pump();
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// Read on a project with changes not saved asks whether to save it first (Yes and No). Yes is Save As: with
// its dialog cancelled nothing is written and the Read is called off (nothing read, the changes kept and still
// marked, the link poll running on); Monitor's read first ends the same way (no Read, no monitor, no run
// frame). With a name the changes are written there, then the relay's program is read. No reads at once.
TEST_F(LadOnlineViewTest, YesToSaveFirstWithNothingSavedCallsTheReadOff) {
    Linked();
    Line(1, {"I02", "-", "-"}, "Q02");
    view->m_editor.RefreshUsageStrings();
    view->GetDocument()->SetModifiedFlag(TRUE);
    const CLadProgram edited = view->m_program;
    auto saveFirst = [this](bool bYes) {
        env.Respond().Expect(CQuestionDlg::IDD, [bYes](platform::test::DialogDriver& d) {
            EXPECT_EQ(static_cast<CQuestionDlg*>(d.Dialog())->m_strText, Text(61604));
            d.End(bYes ? IDOK : IDCANCEL);
        });
    };
    struct Case {
        const char* name;
        bool bMonitor;
    };
    for (const Case c : {Case{"Read", false}, Case{"Monitor, read first", true}}) {
        SCOPED_TRACE(c.name);
        relay.ClearLog();
        if (c.bMonitor)
            Answer(true); // read the relay's program first
        saveFirst(true);
        env.Respond().ExpectFileDialog(std::nullopt);
        Command(c.bMonitor ? ID_ONLINE_MONITOR : ID_ONLINE_READ);
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
        EXPECT_EQ(view->m_session.m_bReading, 0);
        EXPECT_EQ(view->m_session.m_bMonitor, 0);
        Advance(1000);
        env.Pump();
        EXPECT_EQ(Count("LR01"), 0) << "nothing read";
        EXPECT_EQ(Count("RU"), 0);
        EXPECT_GE(Count("MR"), 2) << "the link poll runs on";
        EXPECT_TRUE(std::equal(std::begin(edited.m_cells), std::end(edited.m_cells), view->m_program.m_cells))
            << "the changes stay";
        EXPECT_TRUE(view->GetDocument()->IsModified());
    }
    // Yes with a name: written there, then read.
    const std::string path = env.Folder() + "/kept.cli";
    relay.ClearLog();
    saveFirst(true);
    env.Respond().ExpectFileDialog(CString(path.c_str()));
    Command(ID_ONLINE_READ);
    ASSERT_EQ(view->m_session.m_bReading, 1);
    EXPECT_TRUE(std::filesystem::exists(path));
    Advance(200);
    env.Pump();
    EXPECT_EQ(Count("LR01"), 1);
    // No: read at once, nothing saved.
    Line(1, {"I03", "-", "-"}, "Q03");
    view->GetDocument()->SetModifiedFlag(TRUE);
    relay.ClearLog();
    saveFirst(false);
    Command(ID_ONLINE_READ);
    ASSERT_EQ(view->m_session.m_bReading, 1);
    Advance(200);
    env.Pump();
    EXPECT_EQ(Count("LR01"), 1);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// The link test takes the relay's model into the project (a 10HR-A project, code 08, saved under a name):
// a relay of code 10 can run the program (bits 08 and 10 both allowed) and the project takes its model; one of
// code 03 cannot (bit 01), so the project takes its model and the link is tested again. Status pane 4 names
// the model and the "linked" notice (one, also after the re-test) is the only message. Neither is an edit of
// the user's: the project stays unmarked, a Read then asks no save question, and Ctrl+S writes the project's
// own file without a dialog. The Read's program has no file yet: the next Save asks for a name on the project's title,
// then whether to replace that file.
TEST_F(LadLinkDialogTest, TheRelaysModelTakenInByTheLinkLeavesTheProjectUnmarked) {
    ASSERT_EQ(DocModel()->m_nModelCode & 0xFF, 0x08);
    auto* pDoc = dynamic_cast<CZephLADDERDoc*>(view->GetDocument());
    ASSERT_NE(pDoc, nullptr);
    struct Case {
        int nRelayCode;
        const char* name;
    };
    for (const Case c : {Case{0x10, "linked.cli"}, Case{0x03, "retested.cli"}}) {
        SCOPED_TRACE(c.nRelayCode);
        const std::string path = env.Folder() + "/" + c.name;
        SaveAs(path);
        ASSERT_FALSE(pDoc->IsModified());
        relay.SetModelCode(c.nRelayCode);
        const size_t boxes = env.Respond().Boxes().size();
        LinkByDialog([](platform::test::DialogDriver& d) { d.Click(linkdlg::kLinkTcpIp); });
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
        ASSERT_EQ(view->m_session.m_bCommPoll, 1);
        EXPECT_EQ(env.Respond().Boxes().size() - boxes, 1u) << "no word but the link's notice";
        EXPECT_EQ(pDoc->m_nModelCode & 0xFF, c.nRelayCode);
        EXPECT_EQ(Pane(4), " Model:" + pDoc->ModelName(pDoc->m_nModelIndexDoc));
        EXPECT_FALSE(pDoc->IsModified()) << "the link is no edit of the user's";
        // A few ticks of the status poll keep it so.
        for (int i = 0; i < 3; ++i) {
            Advance(400);
            env.Pump();
        }
        EXPECT_FALSE(pDoc->IsModified());
        // Read: no save question (an unexpected one fails the test) before the relay's program replaces the
        // project's.
        relay.ClearLog();
        Command(ID_ONLINE_READ);
        ASSERT_EQ(view->m_session.m_bReading, 1);
        Advance(200);
        env.Pump();
        ASSERT_EQ(view->m_session.m_bReading, 0);
        EXPECT_EQ(Count("LR01"), 1) << "the relay's program was read";
        // The next Save asks for a name, the project's title offered, and whether to replace its file.
        CString offered;
        env.Respond().ExpectFileDialog([&offered, path](const platform::FileDialogRequest& r) {
            offered = r.initialName;
            return std::optional<CString>(CString(path.c_str()));
        });
        env.Respond().ExpectMessageBox("already exists", IDYES);
        Command(ID_FILE_SAVE);
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
        EXPECT_EQ(offered, c.name);
        EXPECT_FALSE(pDoc->IsModified());
        CloseLinkByDialog();
        ASSERT_EQ(view->m_session.m_bCommPoll, 0);
    }
    // Linked to the relay of code 10 again (the project has 03 now): Ctrl+S writes the project's own file, no
    // dialog.
    relay.SetModelCode(0x10);
    LinkByDialog([](platform::test::DialogDriver& d) { d.Click(linkdlg::kLinkTcpIp); });
    ASSERT_EQ(pDoc->m_nModelCode & 0xFF, 0x10);
    EXPECT_FALSE(pDoc->IsModified());
    const std::string path = env.Folder() + "/retested.cli";
    std::filesystem::remove(path);
    Command(ID_FILE_SAVE);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

} // namespace
} // namespace lad::test
