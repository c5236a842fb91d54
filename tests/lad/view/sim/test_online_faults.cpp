// QuarnLAD's real view against a relay that fails, from the relay emulator's fault injection over loopback
// TCP under virtual time, at several records of Write, Read, Compare and Monitor and both image generations
// (firmware 3.1 and 2.5). A Write cut after the relay's program was cleared says why and that the relay now
// holds an incomplete program, and never reports "Write finished"; a Write that reports it leaves the relay
// holding the project (a Compare then lists nothing). A failed Read leaves the open project as it was and
// says why; Monitor marks the project modified when it takes the relay's display settings into it.
#include "tests/lad/view/sim/OnlineViewFixture.h"

#include "common/dialogs/MessageDlg.h"
#include "common/dialogs/PasswordDlgs.h"
#include "common/dialogs/QuestionDlg.h"
#include "common/dialogs/StationScanDlg.h"
#include "common/link/SerialLink.h"
#include "common/link/TransferProgress.h"
#include "tools/relay-emulator/RelayFrame.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <ostream>
#include <thread>

namespace lad::test {
namespace {

// "Write finished!".
constexpr UINT kStrWriteFinished = 61708;

CString ResourceText(UINT nId) {
    CString s;
    s.LoadString(nId);
    return s;
}

class LadOnlineFaultTest : public LadOnlineViewTest {
protected:
    void SetUp() override {
        LadOnlineViewTest::SetUp();
        if (HasFatalFailure())
            return;
        // The relay behind a link module over TCP/IP (a reset drops the module's client): the emulated module
        // answers the link dialog's discovery on loopback.
        ASSERT_TRUE(module.Listen(0));
        ASSERT_TRUE(module.Start());
        platform::SetSerialDiscovery("127.0.0.1", module.Port(), 0, 100);
        bLinkOverTcp = true;
        // Lines in the first two line frames, a timer, a data register and a user glyph.
        Line(0, {"I01-", "----", "----"}, "T01");
        Line(5, {"T01-", "----", "----"}, "Q02");
        BYTE* t1 = view->m_program.m_tblT + 1;
        t1[1] = 0x23, t1[2] = 0x12, t1[3] = 0x34;
        BYTE* dr3 = view->m_program.m_tblDR + 1 + 10 * 2;
        dr3[1] = 0x01, dr3[2] = 0x23, dr3[3] = 0x45;
        view->m_program.m_tbl60x32[0][0] = 0x80;
        view->m_editor.RefreshUsageStrings();
        // What the user is shown, in order: the message boxes answered OK, the message dialogs closed.
        env.Respond().SetDefaultMessageBoxAnswer(IDOK);
        env.Respond().OnDialog(kMessageTemplate, [this](platform::test::DialogDriver& d) {
            messages.push_back(static_cast<CMessageDlg*>(d.Dialog())->m_strText);
            boxesBeforeMessage.push_back(env.Respond().Boxes().size());
            d.End(IDOK);
        });
    }
    // The relay of one firmware generation, linked, its program and faults cleared.
    void Generation(const char* firmware) {
        relay.ClearFaults();
        relay.SetFirmware(firmware);
        relay.SetRunning(false);
        relay.With([](relayemu::RelayState& st) { st.image.clear(); });
        // A new connection: the emulator takes it once it has sent what an earlier case delayed.
        const int connections = server.TcpConnections();
        Linked(relay.Station(), firmware);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (server.TcpConnections() == connections && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_GT(server.TcpConnections(), connections);
        messages.clear();
        boxesBefore = env.Respond().Boxes().size();
        relay.ClearLog();
    }

    void TearDown() override {
        module.Stop();
        LadOnlineViewTest::TearDown();
    }
    relayemu::ModuleResponder module;

    void Inject(const char* match, relayemu::FaultKind kind, int count = -1, int param = 0) {
        relayemu::Fault fault;
        fault.kind = kind;
        fault.count = count;
        fault.match = match;
        fault.param = param;
        relay.InjectFault(fault);
    }

    // A fault at the requests a firmware generation's relay takes, and the string the exchange shows for it.
    struct FaultCase {
        const char* firmware;
        const char* request; // the letters the failing request begins with (empty: no fault)
        relayemu::FaultKind kind;
        int param; // the error code
        UINT nCause;
    };
    // A reply that never comes and an error reply stay for every try; a reset and a stall happen once.
    void Inject(const FaultCase& c) {
        const bool lasting =
            c.kind == relayemu::FaultKind::NoReply || c.kind == relayemu::FaultKind::ErrorCode;
        Inject(c.request, c.kind, lasting ? -1 : 1, c.param);
    }
    static std::string Trace(const FaultCase& c) {
        return std::string(c.firmware) + " " + c.request + " fault " + std::to_string(int(c.kind));
    }

    // A running relay's scripted replies, of the firmware's generation.
    void ScriptRunningRelayOf(const char* firmware) {
        ScriptRunningRelay();
        // The value of the project's timer T01 (line 0's coil): 4.2 s.
        relay.SetMonitorReply("BRT01", firmware[0] == '2' ? "0"
                                                            "0042"
                                                          : "0000"
                                                            "0042");
        if (firmware[0] == '2') {
            // The older relay keeps 15 markers, screens, timers, counters, comparators and clock switches,
            // one PWM output with its pattern read, and no N and S.
            for (char area : std::string("MHTCGR"))
                relay.SetMonitorReply(std::string("CR") + area + "FF", std::string(15, '0'));
            relay.SetMonitorReply("CRPFF", "0");
            relay.SetMonitorReply("BRP01", std::string(14, '0'));
        }
    }

    // The Write as the toolbar runs it: the command, its confirmation, then timer 12's pass; the texts posted
    // meanwhile shown.
    void WriteFromTheToolbar() {
        Answer(true);
        ClickToolbar(ID_ONLINE_WRITE);
        Advance(400);
        env.Pump();
        env.Pump();
    }

    // The texts of the message boxes shown since the generation began.
    std::vector<CString> Boxes() {
        std::vector<CString> out;
        const auto& all = env.Respond().Boxes();
        for (size_t i = boxesBefore; i < all.size(); ++i)
            out.push_back(all[i].text);
        return out;
    }
    bool BoxShown(const CString& strText) {
        for (const CString& s : Boxes())
            if (s.Find(strText) >= 0)
                return true;
        return false;
    }

    std::vector<CString> messages;
    // For each message dialog: how many message boxes had been shown before it.
    std::vector<size_t> boxesBeforeMessage;
    size_t boxesBefore = 0;
};

// A Write cut after the relay's program was cleared, at records of both generations: by a record that never
// gets its own reply while the station probe still finds the relay, by an error reply, by a relay that resets
// (the module drops the connection), by a relay that stalls with its reply until the Write has ended (the
// emulator holds it back and reads nothing more until the next case links anew). Each time the user hears why
// (the exchange's message) and that the relay now holds an incomplete program; "Write finished!" never shows,
// the relay is not started, and the Write's state ends.
TEST_F(LadOnlineFaultTest, AWriteCutAfterTheClearSaysTheRelayHoldsAnIncompleteProgram) {
    using relayemu::FaultKind;
    // "Communication Error!!!" (61586) but for the error reply of code '4' (61578).
    const FaultCase cases[] = {
        {"3.1", "LW02", FaultKind::NoReply, 0, 61586}, {"3.1", "HWDRD8", FaultKind::ErrorCode, '4', 61578},
        {"3.1", "EW", FaultKind::NoReply, 0, 61586},   {"3.1", "UW05", FaultKind::Reset, 0, 61586},
        {"3.1", "UW40", FaultKind::Stalled, 0, 61586}, {"3.1", "IW", FaultKind::NoReply, 0, 61586},
        {"2.5", "LW02", FaultKind::NoReply, 0, 61586}, {"2.5", "FWT01", FaultKind::ErrorCode, '4', 61578},
        {"2.5", "UW05", FaultKind::Reset, 0, 61586},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(Trace(c));
        ASSERT_NO_FATAL_FAILURE(Generation(c.firmware));
        Inject(c);
        WriteFromTheToolbar();
        EXPECT_EQ(view->m_session.m_bWriting, 0);
        EXPECT_FALSE(BoxShown(ResourceText(kStrWriteFinished))) << "never a Write reported as finished";
        EXPECT_TRUE(BoxShown(kIncompleteWriteNotice))
            << ::testing::PrintToString(Boxes()) << ::testing::PrintToString(relay.Log());
        EXPECT_EQ(messages, (std::vector<CString>{ResourceText(c.nCause)}));
        // The cause first, then the notice.
        ASSERT_FALSE(boxesBeforeMessage.empty());
        EXPECT_EQ(boxesBeforeMessage.back(), boxesBefore);
        // A reset drops the module's connection (and a stalled relay misses the station probe):
        // the link is given up, and the status bar says so.
        if (c.kind == FaultKind::Reset) {
            EXPECT_EQ(view->m_session.m_bCommPoll, 0);
        }
        EXPECT_EQ(Pane(3), " " + ResourceText(view->m_session.m_bCommPoll ? 61587 : 61525));
        EXPECT_FALSE(relay.Running());
        relay.ClearFaults();
    }
}

// A pass that the relay leaves without any reply (a reset mid-Write or mid-Read: the link is given up) does not
// hide the progress window itself; the view's repaint after the pass does, as it does once neither a Read nor
// a Write runs (an error reply's exchange hides it at once). The window never stays up after the pass with no
// transfer running: it has no close box and nothing else would take it away until the next pass went through.
TEST_F(LadOnlineFaultTest, APassLeftWithoutAnyReplyLosesItsProgressWindowWithTheNextPaint) {
    using relayemu::FaultKind;
    struct Case {
        FaultCase fault;
        bool bWrite;
    };
    const Case cases[] = {
        {{"3.1", "UW05", FaultKind::Reset, 0, 61586}, true},
        {{"3.1", "HWDRD8", FaultKind::ErrorCode, '4', 61578}, true},
        {{"2.5", "UW05", FaultKind::Reset, 0, 61586}, true},
        {{"3.12", "PRDR", FaultKind::Reset, 0, 61586}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Trace(c.fault));
        ASSERT_NO_FATAL_FAILURE(Generation(c.fault.firmware));
        Inject(c.fault);
        if (c.bWrite)
            WriteFromTheToolbar();
        else
            ASSERT_NO_FATAL_FAILURE(Read());
        env.Pump();
        EXPECT_EQ(view->m_session.m_bWriting, 0);
        EXPECT_EQ(view->m_session.m_bReading, 0);
        EXPECT_EQ(messages, (std::vector<CString>{ResourceText(c.fault.nCause)}));
        ASSERT_NE(view->m_pProgressDlg, nullptr);
        EXPECT_FALSE(view->m_pProgressDlg->IsWindowVisible());
        relay.ClearFaults();
    }
}

// A relay of firmware 2.5 keeps a comparator's mode only: its record carries the mode digit. A Read takes the
// entry's byte 1 from that digit alone, the mode in the high nibble and 0 in the low one. G01 in mode 2 with the
// option 3 (byte 1 0x23), written to the relay and read back: byte 1 is 0x20.
TEST_F(LadOnlineFaultTest, AnOlderRelaysComparatorReadsBackWithItsModeOnly) {
    Line(2, {"I02-", "----", "----"}, "G01");
    view->m_editor.RefreshUsageStrings();
    BYTE* g1 = view->m_program.m_tblG + 1;
    g1[1] = 0x23;
    ASSERT_NO_FATAL_FAILURE(Generation("2.5"));
    WriteFromTheToolbar();
    ASSERT_TRUE(relay.Record("FRG01").has_value());
    ASSERT_NO_FATAL_FAILURE(Read());
    EXPECT_EQ(g1[1], 0x20);
}

// The frames that set the relay up for a Write count only with their own reply too: a settings frame or the
// clear that never gets it (the station probe still finding the relay) ends the Write before its pass, with
// the exchange's message, and no record goes out.
TEST_F(LadOnlineFaultTest, ASetUpFrameWithoutItsOwnReplyEndsTheWriteBeforeAnyRecord) {
    for (const char* frame : {"SWM", "SWN", "SWU", "CL"}) {
        SCOPED_TRACE(frame);
        ASSERT_NO_FATAL_FAILURE(Generation("3.1"));
        Inject(frame, relayemu::FaultKind::NoReply);
        WriteFromTheToolbar();
        EXPECT_EQ(view->m_session.m_bWriting, 0);
        EXPECT_EQ(messages, (std::vector<CString>{ResourceText(61586)}));
        EXPECT_FALSE(BoxShown(ResourceText(kStrWriteFinished)));
        EXPECT_FALSE(relay.Record("LR01").has_value()) << "no record reached the relay";
        for (const std::string& line : relay.Log())
            EXPECT_EQ(line.find("DLW"), std::string::npos) << line;
        relay.ClearFaults();
    }
}

// What a Write leaves on the relay: its program image (reply data by read request) and every setting the
// Write sends (display language, system settings, the extended and daylight-saving settings, the selector
// settings, the expansion settings, the password and the station).
struct RelayWritten {
    std::map<std::string, std::string> image;
    char language = 0;
    std::string systemDigits, swm, swn, expansion;
    std::map<char, std::string> selectors;
    unsigned password = 0;
    int station = 0;
    bool operator==(const RelayWritten&) const = default;
};
RelayWritten Written(relayemu::Relay& relay) {
    return relay.With([](relayemu::RelayState& st) {
        return RelayWritten{st.image,     st.language,         st.systemDigits,    st.swm,           st.swn,
                            st.expansion, st.selectorSettings, st.config.password, st.config.station};
    });
}
void PrintTo(const RelayWritten& w, std::ostream* os) {
    *os << "language " << w.language << " system " << w.systemDigits << " swm " << w.swm << " swn " << w.swn
        << " expansion " << w.expansion << " password " << w.password << " station " << w.station << " image "
        << ::testing::PrintToString(w.image);
}

// A record's reply that leaves the relay after the exchange stopped waiting for it (so the record is sent
// again), and the request after it lost on the way, at records of both generations: line frames, user glyphs,
// the settings frames, the clear and the expansion settings. A late reply answers only its own request: the
// Write goes on to "Write finished!", and the relay then holds exactly what a Write without faults leaves on
// it, every record, glyph and setting. The relay held another program before, so a clear that never happened
// shows too.
TEST_F(LadOnlineFaultTest, ALateReplyNeverAnswersTheNextRequestOfAWrite) {
    // Glyphs 6 and 7 with dots of their own, a third line frame.
    view->m_program.m_tbl60x32[5][3] = 0x3C;
    view->m_program.m_tbl60x32[6][31] = 0x01;
    Line(9, {"I03-", "----", "----"}, "Q03");
    view->m_editor.RefreshUsageStrings();
    // Settings the relay does not hold yet.
    view->m_program.m_nPanelLanguage = 2;
    view->m_program.m_sysSettings[1] = 1;
    view->m_program.m_sysSettings[3] = 2;
    view->m_program.m_swmSettings[0] = 3;
    view->m_program.m_nDstMode = 2;
    // The relay before the Write: settings of its own and a line frame the project has not.
    auto oldRelay = [this] {
        relay.With([](relayemu::RelayState& st) {
            st.language = '7';
            st.systemDigits = "7777";
            st.swm = "7777777";
            st.swn = std::string(25, '7');
            st.expansion = "77";
            st.selectorSettings['U'] = "777777777777";
        });
    };
    // The delayed record's replies leave after the exchange stopped waiting for them: the emulator holds each
    // back until the next request comes, so the first comes when the record is sent again and the second when
    // the exchange has moved on, whatever the machine's speed.
    struct Case {
        const char* firmware;
        const char* delayed; // the record whose reply comes late
        const char* dropped; // the request after it, lost once
    };
    const Case cases[] = {
        {"3.1", "LW01", "LW02"}, {"3.1", "UW06", "UW07"}, {"3.1", "SWM", "SWN"}, {"3.1", "CL", "XW"},
        {"2.5", "LW02", "LW03"}, {"2.5", "UW06", "UW07"}, {"2.5", "SW", "CL"},
    };
    std::map<std::string, RelayWritten> clean;
    for (const char* firmware : {"3.1", "2.5"}) {
        ASSERT_NO_FATAL_FAILURE(Generation(firmware));
        oldRelay();
        WriteFromTheToolbar();
        ASSERT_TRUE(BoxShown(ResourceText(kStrWriteFinished))) << ::testing::PrintToString(messages);
        clean[firmware] = Written(relay);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.firmware) + " " + c.delayed + " late, " + c.dropped + " lost");
        ASSERT_NO_FATAL_FAILURE(Generation(c.firmware));
        oldRelay();
        relay.SetRecord("LR40", std::string(40, '5'));
        Inject(c.delayed, relayemu::FaultKind::Held, 1);
        Inject(c.delayed, relayemu::FaultKind::Held, 1);
        Inject(c.dropped, relayemu::FaultKind::NoReply, 1);
        WriteFromTheToolbar();
        const std::vector<std::string> requests = Requests();
        EXPECT_GE(std::count_if(requests.begin(), requests.end(),
                                [&](const std::string& r) { return r.rfind(c.delayed, 0) == 0; }),
                  2)
            << "the delayed record was sent again";
        EXPECT_TRUE(BoxShown(ResourceText(kStrWriteFinished)))
            << ::testing::PrintToString(messages) << ::testing::PrintToString(relay.Log());
        EXPECT_FALSE(BoxShown(kIncompleteWriteNotice));
        EXPECT_EQ(Written(relay), clean[c.firmware]) << ::testing::PrintToString(relay.Log());
        relay.ClearFaults();
    }
}

// The settings frame "SW" and the expansion settings "XW" count only with their own reply, as every other
// frame of the Write: without it, or after an error reply, the Write says why and never "Write finished!".
// "SW" comes before the clear (the relay keeps its program, no record is sent); "XW" after it (the relay now
// holds an incomplete program, and the user hears that too).
TEST_F(LadOnlineFaultTest, TheSettingsAndExpansionFramesCountOnlyWithTheirOwnReply) {
    using relayemu::FaultKind;
    struct Case {
        const char* firmware;
        const char* request;
        FaultKind kind;
        UINT nCause;
        bool bAfterClear;
    };
    const Case cases[] = {
        {"3.1", "SW20", FaultKind::NoReply, 61586, false},
        {"3.1", "SW20", FaultKind::ErrorCode, 61581, false},
        {"2.5", "SW20", FaultKind::NoReply, 61586, false},
        {"3.1", "XW", FaultKind::NoReply, 61586, true},
        {"3.1", "XW", FaultKind::ErrorCode, 61581, true},
        {"2.5", "XW", FaultKind::NoReply, 61586, true},
    };
    // "SW", the display language 2 and the ladder edit mode.
    view->m_program.m_nPanelLanguage = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.firmware) + " " + c.request + " fault " + std::to_string(int(c.kind)));
        ASSERT_NO_FATAL_FAILURE(Generation(c.firmware));
        relay.With([](relayemu::RelayState& st) {
            st.language = '7';
            st.expansion = "77";
        });
        relay.SetRecord("LR40", std::string(40, '5'));
        Inject(c.request, c.kind);
        WriteFromTheToolbar();
        EXPECT_EQ(view->m_session.m_bWriting, 0);
        EXPECT_FALSE(BoxShown(ResourceText(kStrWriteFinished))) << "never a Write reported as finished";
        EXPECT_EQ(messages, (std::vector<CString>{ResourceText(c.nCause)}));
        EXPECT_EQ(BoxShown(kIncompleteWriteNotice), c.bAfterClear) << ::testing::PrintToString(Boxes());
        EXPECT_EQ(relay.Record("LR40").has_value(), !c.bAfterClear) << "cleared only after the settings";
        for (const std::string& line : relay.Log())
            EXPECT_EQ(line.find("DLW"), std::string::npos) << "no record sent: " << line;
        relay.ClearFaults();
    }
}

// A Read whose pass breaks off, at records of both generations (a block read without its reply while the
// station probe still finds the relay, an error reply, a relay reset, a relay that stalls with its reply
// until the Read has ended): the open project is exactly as it was (its program, model, display settings and
// password, the file name it saves under, its modified mark) and the user hears why. The relay differs from
// the project in all of these, so a Read that went through (the last case) changes each.
TEST_F(LadOnlineFaultTest, AReadThatBreaksOffLeavesTheProjectAsItWasAndSaysWhy) {
    using relayemu::FaultKind;
    CLadDocModel* pDoc = view->DocModel();
    const int otherCode = (pDoc->m_nModelCode & 0xFF) == 0x30 ? 0x24 : 0x30;
    const FaultCase cases[] = {
        {"3.12", "LR02", FaultKind::NoReply, 0, 61586},
        {"3.12", "FRT01", FaultKind::NoReply, 0, 61586},
        {"3.12", "UR05", FaultKind::ErrorCode, '1', 61575},
        {"3.12", "PRDR", FaultKind::Reset, 0, 61586},
        {"3.12", "ER", FaultKind::NoReply, 0, 61586},
        {"3.12", "FRT01", FaultKind::Stalled, 0, 61586},
        {"2.5", "LR02", FaultKind::NoReply, 0, 61586},
        {"2.5", "FRT01", FaultKind::ErrorCode, '1', 61575},
        {"2.5", "XR", FaultKind::NoReply, 0, 61586},
        {"3.12", "", FaultKind::NoReply, 0, 0},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(Trace(c));
        ASSERT_NO_FATAL_FAILURE(Generation(c.firmware));
        // The relay holds another program (the project's, written, then the project's first line changed) of
        // another model, with display settings and a password of its own.
        relay.SetModelCode(pDoc->m_nModelCode & 0xFF);
        WriteFromTheToolbar();
        ASSERT_TRUE(relay.Record("FRT01").has_value());
        Line(0, {"I02-", "----", "----"}, "T01");
        messages.clear();
        relay.SetModelCode(otherCode);
        relay.SetPassword(0x4321);
        relay.With([](relayemu::RelayState& st) {
            st.language = '3';
            st.systemDigits = "5000";
            st.selectorSettings['U'] = "040200070000";
        });
        view->m_session.m_online.nModelCode = otherCode;
        view->m_program.m_nPassword = 0x1234;
        pDoc->m_bNeedsFileName = 0;
        view->GetDocument()->SetModifiedFlag(FALSE);
        const CLadProgram before = view->m_program;
        const int modelBefore = pDoc->m_nModelIndexDoc, codeBefore = pDoc->m_nModelCode;
        if (*c.request)
            Inject(c);
        // The relay refuses the project's password: the prompt takes the relay's.
        env.Respond().Expect(CPasswordPromptDlg::IDD, [](platform::test::DialogDriver& d) {
            d.SetText(CPasswordPromptDlg::kEdit, "4321");
            d.Ok();
        });
        Command(ID_ONLINE_READ);
        ASSERT_EQ(view->m_session.m_bReading, 1);
        Advance(200);
        env.Pump();
        env.Pump();
        EXPECT_EQ(view->m_session.m_bReading, 0);
        if (!*c.request) {
            // The whole program came in: the project takes the relay's and is marked.
            EXPECT_TRUE(messages.empty());
            EXPECT_EQ(pDoc->m_nModelCode & 0xFF, otherCode);
            EXPECT_EQ(view->m_program.m_nPanelLanguage, 4);
            EXPECT_EQ(view->m_program.m_nPanelLanguage2, 2);
            EXPECT_EQ(view->m_program.m_nSysSetting8, 7);
            EXPECT_EQ(view->m_program.m_nPassword, 0x4321);
            EXPECT_EQ(pDoc->m_bNeedsFileName, 1);
            EXPECT_TRUE(view->GetDocument()->IsModified());
            continue;
        }
        EXPECT_EQ(messages, (std::vector<CString>{ResourceText(c.nCause)}));
        EXPECT_TRUE(view->m_program == before) << "the program, its settings and its password stay";
        EXPECT_EQ(pDoc->m_nModelIndexDoc, modelBefore);
        EXPECT_EQ(pDoc->m_nModelCode, codeBefore);
        EXPECT_EQ(pDoc->m_bNeedsFileName, 0) << "the next save keeps the project's file";
        EXPECT_FALSE(view->GetDocument()->IsModified());
        relay.ClearFaults();
        relay.SetPassword(0);
    }
}

// An exchange of the Read or the Compare that fails without telling anything itself: with the link settings
// station search on, a line frame goes unanswered and the search finds the relay again (at its own number).
// The pass still says that it failed, and the project stays as it was.
TEST_F(LadOnlineFaultTest, APassWhoseExchangeFailsWithoutAWordIsStillTold) {
    for (UINT command : {UINT(ID_ONLINE_READ), UINT(ID_ONLINE_COMPARE)}) {
        SCOPED_TRACE(command == ID_ONLINE_READ ? "Read" : "Compare");
        ASSERT_NO_FATAL_FAILURE(Generation("3.1"));
        WriteFromTheToolbar();
        messages.clear();
        view->GetDocument()->SetModifiedFlag(FALSE);
        const CLadProgram before = view->m_program;
        g_bSearchStationId = 1;
        Inject("LR02", relayemu::FaultKind::NoReply);
        const int station = relay.Station();
        env.Respond().Expect(CStationScanDlg::IDD, [station](platform::test::DialogDriver& d) {
            auto* pScan = static_cast<CStationScanDlg*>(d.Dialog());
            EXPECT_EQ(pScan->m_bQuiet, 1);
            pScan->m_bFound = 1;
            pScan->m_nFoundId = station;
            d.End(IDOK);
        });
        Command(command);
        Advance(200);
        env.Pump();
        env.Pump();
        g_bSearchStationId = 0;
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
        EXPECT_EQ(view->m_session.m_bReading, 0);
        EXPECT_EQ(messages, (std::vector<CString>{ResourceText(61586)}));
        EXPECT_TRUE(view->m_program == before);
        EXPECT_FALSE(view->GetDocument()->IsModified());
        EXPECT_EQ(view->m_session.m_bCommPoll, 1) << "the search linked the relay again";
        relay.ClearFaults();
    }
}

// A Compare whose read breaks off, at records of both generations: the user hears why, no result window
// shows, and the project is not touched. After the relay was written whole, a Compare lists nothing.
TEST_F(LadOnlineFaultTest, ACompareThatBreaksOffSaysWhyAndShowsNoResult) {
    using relayemu::FaultKind;
    const FaultCase cases[] = {
        {"3.1", "LR02", FaultKind::NoReply, 0, 61586}, {"3.1", "GRMD05", FaultKind::ErrorCode, '1', 61575},
        {"3.1", "PRAQ", FaultKind::Reset, 0, 61586},   {"3.1", "FRT03", FaultKind::Stalled, 0, 61586},
        {"2.5", "LR02", FaultKind::NoReply, 0, 61586}, {"2.5", "FRH03", FaultKind::ErrorCode, '1', 61575},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(Trace(c));
        ASSERT_NO_FATAL_FAILURE(Generation(c.firmware));
        WriteFromTheToolbar();
        ASSERT_TRUE(BoxShown(ResourceText(kStrWriteFinished)));
        messages.clear();
        // The relay written whole: nothing to list.
        Command(ID_ONLINE_COMPARE);
        env.Pump();
        ASSERT_NE(view->m_pCompareDlg, nullptr);
        EXPECT_TRUE(view->m_pCompareDlg->IsWindowVisible());
        EXPECT_TRUE(view->m_pCompareDlg->m_diffs.empty())
            << ::testing::PrintToString(view->m_pCompareDlg->m_diffs);
        view->m_pCompareDlg->ShowWindow(SW_HIDE);

        const CLadProgram before = view->m_program;
        view->GetDocument()->SetModifiedFlag(FALSE);
        Inject(c);
        Command(ID_ONLINE_COMPARE);
        env.Pump();
        EXPECT_EQ(messages, (std::vector<CString>{ResourceText(c.nCause)}));
        EXPECT_FALSE(view->m_pCompareDlg->IsWindowVisible()) << "no result of a read that broke off";
        EXPECT_TRUE(view->m_program == before);
        EXPECT_FALSE(view->GetDocument()->IsModified());
        relay.ClearFaults();
    }
    // The line width read is the one exchange a Compare goes on without: no reply of its own skips the check.
    messages.clear();
    Inject("SRM", FaultKind::NoReply);
    Command(ID_ONLINE_COMPARE);
    env.Pump();
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(view->m_pCompareDlg->IsWindowVisible());
}

// A Read whose relay does not answer its display settings' read ("SR" 'U', above firmware 3.099): the Read has
// stopped the link poll (timer 6) by then; it tells why, leaves the project as it was, and the link poll runs
// again, so a relay unplugged afterwards is still noticed.
TEST_F(LadOnlineFaultTest, AReadWhoseSettingsReadFailsRestartsTheLinkPoll) {
    using relayemu::FaultKind;
    ASSERT_NO_FATAL_FAILURE(Generation("3.12"));
    view->GetDocument()->SetModifiedFlag(FALSE);
    const CLadProgram before = view->m_program;
    Inject({"3.12", "SRU", FaultKind::NoReply, 0, 61586});
    Command(ID_ONLINE_READ);
    env.Pump();
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(Count("SRU"), 3) << ::testing::PrintToString(Requests());
    EXPECT_EQ(messages, (std::vector<CString>{ResourceText(61586)}));
    EXPECT_EQ(view->m_session.m_bReading, 0);
    EXPECT_TRUE(view->m_program == before);
    EXPECT_FALSE(view->GetDocument()->IsModified());
    bool bLinkPoll = false;
    for (const platform::TimerInfo& t : platform::GetTimers(view->GetSafeHwnd()))
        bLinkPoll = bLinkPoll || (t.id == kTimerLinkPoll && t.period == 400);
    EXPECT_TRUE(bLinkPoll) << "the link poll runs again";
}

// Monitor's opening exchanges failing (the relay reset, an error reply, a reply that never comes while the
// station probe finds the relay): the monitor does not start, the user hears why, and the project keeps its
// settings and stays unmarked.
TEST_F(LadOnlineFaultTest, AMonitorWhoseStartFailsSaysWhyAndLeavesTheProject) {
    using relayemu::FaultKind;
    const FaultCase cases[] = {
        {"3.12", "SR", FaultKind::Reset, 0, 61586},
        {"3.12", "MR", FaultKind::ErrorCode, '1', 61575},
        {"3.12", "SRU", FaultKind::NoReply, 0, 61586},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(Trace(c));
        ASSERT_NO_FATAL_FAILURE(Generation(c.firmware));
        relay.With([](relayemu::RelayState& st) {
            st.language = '3';
            st.selectorSettings['U'] = "040200070000";
        });
        const CLadProgram before = view->m_program;
        view->GetDocument()->SetModifiedFlag(FALSE);
        Inject(c);
        // The question whether to read first comes after "SR" and "MR" (No).
        if (std::string(c.request) == "SRU")
            env.Respond().Expect(CQuestionDlg::IDD, [](platform::test::DialogDriver& d) { d.End(IDCANCEL); });
        Command(ID_ONLINE_MONITOR);
        env.Pump();
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
        EXPECT_EQ(view->m_session.m_bMonitor, 0);
        EXPECT_EQ(messages, (std::vector<CString>{ResourceText(c.nCause)}));
        EXPECT_TRUE(view->m_program == before);
        EXPECT_FALSE(view->GetDocument()->IsModified());
        EXPECT_FALSE(relay.Running());
        relay.ClearFaults();
    }
}

// A monitored relay that stops answering its polls (no reply, a reset) at either generation: the monitor ends
// through the main window, the user hears of the lost link once, and the project is not touched.
TEST_F(LadOnlineFaultTest, AMonitorWhosePollsFailEndsAndTellsItOnce) {
    using relayemu::FaultKind;
    struct Case {
        const char* firmware;
        FaultKind kind;
    };
    const Case cases[] = {
        {"3.1", FaultKind::NoReply}, {"3.1", FaultKind::Reset}, {"2.5", FaultKind::NoReply}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.firmware) + " fault " + std::to_string(int(c.kind)));
        ASSERT_NO_FATAL_FAILURE(Generation(c.firmware));
        ScriptRunningRelayOf(c.firmware);
        Answer(false);
        Command(ID_ONLINE_MONITOR);
        ASSERT_EQ(view->m_session.m_bMonitor, 1);
        ASSERT_TRUE(RunUntilPolled(view->m_session.m_nResultsApplied + 1))
            << ::testing::PrintToString(Requests());
        // What the monitor's start took into the project is its business (its own test): from here on the
        // polls change nothing of the project.
        const CLadProgram before = view->m_program;
        view->GetDocument()->SetModifiedFlag(FALSE);
        messages.clear();
        Inject("CR", c.kind, c.kind == FaultKind::Reset ? 1 : -1);
        RunUntilTheMonitorEnds();
        EXPECT_EQ(view->m_session.m_bMonitor, 0);
        env.Pump();
        EXPECT_EQ(messages, (std::vector<CString>{ResourceText(61586)}));
        EXPECT_FALSE(view->GetDocument()->IsModified());
        EXPECT_TRUE(view->m_program == before);
        relay.ClearFaults();
    }
}

// A block read whose reply keeps failing (the analog inputs "BRG01" of the monitor's poll, the relay's clock
// "BRR01" of the link poll; a reply that fails its check, or none), at either generation. One failed read
// costs its values only and the monitor goes on; a read that fails poll after poll ends the monitor and is
// told once, as a failing poll of the states is, instead of leaving its old values on screen as live. A clock
// reply that failed its check never becomes the program's clock.
TEST_F(LadOnlineFaultTest, ABlockReadThatKeepsFailingIsToldOnce) {
    using relayemu::FaultKind;
    struct Case {
        const char* firmware;
        const char* request;
        FaultKind kind;
    };
    const Case cases[] = {
        {"3.1", "BRG01", FaultKind::BadChecksum}, {"2.5", "BRG01", FaultKind::BadChecksum},
        {"3.1", "BRG01", FaultKind::NoReply},     {"3.1", "BRR01", FaultKind::BadChecksum},
        {"2.5", "BRR01", FaultKind::BadChecksum}, {"2.5", "BRR01", FaultKind::NoReply},
    };
    relayemu::RelayClock ten{24, 5, 6, 1, 10, 20, 30};
    relayemu::RelayClock eleven = ten;
    eleven.hour = 11;
    eleven.minute = 45;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.firmware) + " " + c.request + " fault " + std::to_string(int(c.kind)));
        ASSERT_NO_FATAL_FAILURE(Generation(c.firmware));
        ScriptRunningRelayOf(c.firmware);
        relay.SetClockRuns(false);
        relay.SetClock(ten);
        Answer(false);
        Command(ID_ONLINE_MONITOR);
        ASSERT_EQ(view->m_session.m_bMonitor, 1);
        ASSERT_TRUE(RunUntilPolled(view->m_session.m_nResultsApplied + 2));
        // The link poll read the relay's clock.
        EXPECT_EQ(g_relayClock.nHour, 10);
        EXPECT_EQ(g_relayClock.nMinute, 20);
        messages.clear();

        // One failed read: the monitor goes on.
        Inject(c.request, c.kind, 1);
        ASSERT_TRUE(RunUntilPolled(view->m_session.m_nResultsApplied + 4));
        EXPECT_EQ(view->m_session.m_bMonitor, 1);
        env.Pump();
        EXPECT_TRUE(messages.empty()) << ::testing::PrintToString(messages);

        // A read that keeps failing, while the relay's clock moved on: told once, the monitor ends.
        Inject(c.request, c.kind);
        relay.SetClock(eleven);
        RunUntilTheMonitorEnds();
        EXPECT_EQ(view->m_session.m_bMonitor, 0);
        env.Pump();
        EXPECT_EQ(messages, (std::vector<CString>{ResourceText(61586)}));
        if (std::string(c.request) == "BRR01") {
            EXPECT_EQ(g_relayClock.nHour, 10) << "a clock reply that failed its check is no clock";
            EXPECT_EQ(g_relayClock.nMinute, 20);
        }
        if (view->m_session.m_bMonitor) { // (only when the monitor failed to end)
            view->m_session.OnMonitor();
            view->MonitorEnded(false);
        }
        relay.ClearFaults();
        relay.SetRunning(false);
    }
}

// Monitor takes the relay's display settings (its language and second language, system settings 3 and 8) and
// a password typed at the relay's prompt into the project. Taking the settings is no edit of the user's: the
// project stays unmarked whether they differed or not. A password typed that differs marks it.
TEST_F(LadOnlineFaultTest, MonitorTakesTheRelaysSettingsWithoutMarkingTheProject) {
    ASSERT_NO_FATAL_FAILURE(Generation("3.12"));
    relay.With([](relayemu::RelayState& st) {
        st.language = '3';
        st.systemDigits = "5000";
        st.selectorSettings['U'] = "040200070000";
    });
    struct Case {
        const char* name;
        std::function<void(CLadProgram&)> setUp;
        bool bMarked;
    };
    auto relays = [](CLadProgram& p) {
        p.m_nPanelLanguage = 4;
        p.m_nPanelLanguage2 = 2;
        p.m_sysSettings[3] = 5;
        p.m_nSysSetting8 = 7;
    };
    const Case cases[] = {
        {"the relay's settings", relays, false},
        {"another language", [&](CLadProgram& p) { relays(p), p.m_nPanelLanguage = 1; }, false},
        {"another second language", [&](CLadProgram& p) { relays(p), p.m_nPanelLanguage2 = 0; }, false},
        {"another setting 3", [&](CLadProgram& p) { relays(p), p.m_sysSettings[3] = 0; }, false},
        {"another setting 8", [&](CLadProgram& p) { relays(p), p.m_nSysSetting8 = 0; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp(view->m_program);
        view->GetDocument()->SetModifiedFlag(FALSE);
        env.Respond().Expect(CQuestionDlg::IDD, [](platform::test::DialogDriver& d) { d.End(IDCANCEL); });
        Command(ID_ONLINE_MONITOR);
        ASSERT_EQ(view->m_session.m_bMonitor, 1);
        EXPECT_EQ(view->m_program.m_nPanelLanguage, 4);
        EXPECT_EQ(view->m_program.m_nPanelLanguage2, 2);
        EXPECT_EQ(view->m_program.m_sysSettings[3], 5);
        EXPECT_EQ(view->m_program.m_nSysSetting8, 7);
        EXPECT_EQ(view->GetDocument()->IsModified() != FALSE, c.bMarked);
        view->m_session.OnMonitor();
        view->MonitorEnded(false);
        relay.SetRunning(false);
    }
    // A password typed at the relay's prompt (Read first: Yes) becomes the project's, and marks it.
    relays(view->m_program);
    view->m_program.m_nPassword = 0x1234;
    relay.SetPassword(0x4321);
    view->GetDocument()->SetModifiedFlag(FALSE);
    env.Respond().Expect(CQuestionDlg::IDD, [](platform::test::DialogDriver& d) { d.End(IDOK); });
    env.Respond().Expect(CPasswordPromptDlg::IDD, [](platform::test::DialogDriver& d) {
        d.SetText(CPasswordPromptDlg::kEdit, "4321");
        d.Ok();
    });
    Command(ID_ONLINE_MONITOR);
    EXPECT_EQ(view->m_program.m_nPassword, 0x4321);
    EXPECT_TRUE(view->GetDocument()->IsModified());
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

} // namespace
} // namespace lad::test
