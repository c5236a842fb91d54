// The front panel's commits on a view linked to the emulated relay over loopback: the set-up and analog pages
// read the relay's settings when they open, and their commits send the frames of their settings, each frame
// compared with one assembled by hand from its byte layout.
#include "RelaySettingsFixture.h"
#include "SheetScript.h"

#include "common/panel/PanelTables.h"
#include "fbd/view/hmi/HmiEditorDlg.h"

#include <algorithm>

namespace fbd::test {
namespace {

class PanelOnlineTest : public RelaySettingsTest {
protected:
    CPanelEmulator& Panel() { return pView->m_panel; }
    void Press(int key, int times = 1) {
        for (int i = 0; i < times; ++i)
            Panel().PressKey(key);
    }
    // Key Pad mode, the main menu, then OK on the entry of the given line.
    void OpenMenuLine(int line) {
        pView->OnKeyPad();
        ASSERT_EQ(Panel().m_bKeyPad, 1);
        Press(panel::kKeyBack);
        ASSERT_EQ(Panel().m_nPanelLevel, 2);
        Press(panel::kKeyDown, line);
        Press(panel::kKeyOk);
    }
    // The emulated relay's clock, standing still: two-digit year, month, day, weekday, hour, minute, second.
    void RelayClockAt(int year, int month, int day, int weekday, int hour, int minute, int second) {
        relayemu::RelayClock c;
        c.year = year, c.month = month, c.day = day, c.weekday = weekday;
        c.hour = hour, c.minute = minute, c.second = second;
        relay.SetClock(c);
        relay.SetClockRuns(false);
    }
    // One tick of the link poll as the Link starts it (timer 6, 400 ms): the relay's clock, then its mode.
    void PollOnce() {
        Mark();
        pView->m_session.StartLinkPoll();
        env.Time().Advance(400);
        ASSERT_GE(Requests(2).size(), 2u);
        pView->m_session.KillLinkPoll();
    }
    std::string Line(int n) { return Panel().WindowText()[(size_t)n]; }
    static std::string Clock(const relayemu::RelayClock& c) {
        char text[32];
        std::snprintf(text, sizeof text, "%02d-%02d-%02d %d %02d:%02d:%02d", c.year, c.month, c.day, c.weekday, c.hour,
                      c.minute, c.second);
        return text;
    }
};

// The analog page reads the eight channels when it opens; OK sends one AW frame a channel: channel digit,
// three gain digits, the offset's sign and its two digits.
TEST_F(PanelOnlineTest, AnalogGainsReachTheRelay) {
    relay.With([](relayemu::RelayState& s) {
        s.analog[2] = "050-07";
    });
    Mark();
    OpenMenuLine(9);
    ASSERT_EQ(Panel().m_nPanelMenu, 10);
    std::vector<std::string> reads = Requests(8);
    ASSERT_EQ(reads.size(), 8u);
    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ(reads[(size_t)k - 1], Logged(std::string("AR") + char('0' + k)));
    EXPECT_EQ(pView->m_program.m_analogGain[1], 50) << "the page shows the relay's values";
    EXPECT_EQ(pView->m_program.m_analogOffset[1], -7);

    Mark();
    Press(panel::kKeySelect);
    ASSERT_EQ(Panel().m_nPanelCursor, 11);
    Press(panel::kKeyUp); // gain of input 1: 100 -> 200
    Press(panel::kKeyOk);
    std::vector<std::string> writes = Requests(8);
    ASSERT_EQ(writes.size(), 8u);
    EXPECT_EQ(writes[0], Logged("AW1200+00"));
    EXPECT_EQ(writes[1], Logged("AW2050-07"));
    for (int k = 3; k <= 8; ++k)
        EXPECT_EQ(writes[(size_t)k - 1], Logged(std::string("AW") + char('0' + k) + "100+00"));
    EXPECT_EQ(relay.With([](relayemu::RelayState& s) { return s.analog[1]; }), "200+00");
}

// Monitor on in Key Pad mode shows the main menu from its first line, on the menu level with the cursor on
// line 0, whether the Key Pad showed the status screen or a page further down the menu; the relay's program is
// started (RU) and the panel blinks at the monitor's 700 ms.
TEST_F(PanelOnlineTest, MonitorOnShowsTheMainMenuFromItsFirstLine) {
    for (const bool fromMenu : {false, true}) {
        SCOPED_TRACE(fromMenu ? "from the menu's tenth line" : "from the status screen");
        pView->OnKeyPad();
        ASSERT_EQ(Panel().m_bKeyPad, 1);
        ASSERT_EQ(Panel().m_nPanelLevel, 1);
        if (fromMenu) {
            Press(panel::kKeyBack);
            Press(panel::kKeyDown, 9);
            ASSERT_EQ(Panel().m_nPanelCursor, 9 * 16);
        }
        Mark();
        env.Respond().Expect(775, [](platform::test::DialogDriver& d) { d.Click(IDCANCEL); }); // keep the diagram
        pView->OnMonitor();
        env.Pump();
        ASSERT_EQ(pView->m_session.m_bMonitoring, 1);
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
        std::vector<std::string> sent = Requests(4);
        EXPECT_NE(std::find(sent.begin(), sent.end(), Logged("RU")), sent.end()) << "the relay's program starts";
        EXPECT_EQ(Panel().m_nPanelLevel, 2);
        EXPECT_EQ(Panel().m_nPanelMenu, 0);
        EXPECT_EQ(Panel().m_nPanelCursor, 0);
        EXPECT_EQ(Panel().m_nLcdTopLine, 0);
        EXPECT_EQ(Panel().m_nPanelEditMode, 0);
        EXPECT_EQ(Line(0), "{309}PROGRAM        ");
        EXPECT_EQ(Line(1), " PARAMETER      ");
        pView->m_session.QuitMonitor();
        env.Pump();
        ASSERT_EQ(pView->m_session.m_bMonitoring, 0);
        env.Respond().Expect(775, [](platform::test::DialogDriver& d) { d.Click(IDOK); });
        Command(ID_VIEW_FBD); // back to the sheet
        ASSERT_EQ(Panel().m_bKeyPad, 0);
    }
}

// Monitor off leaves the Key Pad's blink at the pace it had: the monitor's 700 ms go on (switching off
// re-arms no blink timer).
TEST_F(PanelOnlineTest, MonitorOffLeavesTheBlinkAtTheMonitorsPace) {
    pView->OnKeyPad();
    ASSERT_EQ(Panel().m_bKeyPad, 1);
    env.Respond().Expect(775, [](platform::test::DialogDriver& d) { d.Click(IDCANCEL); }); // keep the diagram
    pView->OnMonitor();
    env.Pump();
    ASSERT_EQ(pView->m_session.m_bMonitoring, 1);
    pView->OnMonitor();
    env.Pump();
    ASSERT_EQ(pView->m_session.m_bMonitoring, 0);
    const int blink = Panel().m_bPanelBlink;
    env.Time().Advance(450);
    env.Pump();
    EXPECT_EQ(Panel().m_bPanelBlink, blink) << "no tick 400 ms after Monitor off";
    env.Time().Advance(300);
    env.Pump();
    EXPECT_NE(Panel().m_bPanelBlink, blink) << "the tick 700 ms after Monitor on";
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// Monitor on that does not go through, at each of its steps, with the Key Pad on the tenth line of its main
// menu or on the clock page opened straight from the status screen. Once the older relay's limits are passed,
// the panel leaves its page before Monitor talks to the relay: the main menu on its first line (the clock page
// gives way to the status screen), whichever later step ends the command. A diagram beyond the older relay's
// limits is refused first: its reason, nothing sent, the panel where it was.
struct MonitorStopCase {
    const char* name;
    const char* fault;   // the request whose reply is an error; empty: none
    bool older;          // a relay of firmware 2.5 and a marker M10 (fed by I01) on the sheet
    bool ladder;         // the relay holds a ladder program
    const char* message; // the one text the user is told; empty: any (the exchange's own)
    bool panelMoves;     // the panel left its page before the first exchange
};

class MonitorStopTest : public PanelOnlineTest, public ::testing::WithParamInterface<MonitorStopCase> {};

TEST_P(MonitorStopTest, PanelLeavesItsPageBeforeMonitorTalksToTheRelay) {
    const MonitorStopCase& c = GetParam();
    relay.SetModelCode(pDoc->m_nModelCode & 0xFF);
    if (c.older) {
        PlaceOnSheet(pView, 2, "I01", CPoint(40, 40));
        PlaceOnSheet(pView, 8, "M10", CPoint(300, 40));
        LinkOnSheet(pView, "I01", "M10", "1");
        relay.SetFirmware("2.5");
    }
    if (c.ladder)
        relay.With([](relayemu::RelayState& s) { s.SetEditMode(true); });
    PollOnce(); // the link poll reads the relay's firmware
    ASSERT_NEAR(pView->m_session.m_fFirmwareVersion, c.older ? 2.5f : 3.1f, 0.01f);
    std::vector<std::string> told;
    env.Respond().OnDialog(CMessageDlg::IDD, [&told](platform::test::DialogDriver& d) {
        if (auto* p = dynamic_cast<CMessageDlg*>(d.Dialog()))
            told.emplace_back((const char*)p->m_strText);
        d.Click(IDCANCEL);
    });
    env.Respond().OnDialog(775, [](platform::test::DialogDriver& d) { d.Click(IDCANCEL); }); // keep the diagram
    env.Respond().SetDefaultMessageBoxAnswer(IDOK);

    for (const bool quickClock : {false, true}) {
        SCOPED_TRACE(quickClock ? "clock page opened from the status screen" : "tenth line of the main menu");
        told.clear();
        pView->OnKeyPad();
        ASSERT_EQ(Panel().m_bKeyPad, 1);
        ASSERT_EQ(Panel().m_nPanelLevel, 1);
        const std::string statusLine = Line(0);
        if (quickClock) {
            Panel().OnPanelRButtonDown();
            Press(panel::kKeyOk);
            ASSERT_EQ(Panel().m_bQuickClock, 1);
        } else {
            Press(panel::kKeyBack);
            Press(panel::kKeyDown, 9);
            ASSERT_EQ(Panel().m_nPanelCursor, 9 * 16);
        }
        ASSERT_EQ(Panel().m_nPanelLevel, 2);
        const int menuBefore = Panel().m_nPanelMenu, cursorBefore = Panel().m_nPanelCursor;
        const int topBefore = Panel().m_nLcdTopLine;
        if (*c.fault)
            relay.InjectFault({relayemu::FaultKind::ErrorCode, -1, c.fault, 0});
        Mark();
        const size_t boxes = env.Respond().Boxes().size();
        pView->OnMonitor();
        env.Pump();
        // What the user is told in a message box counts as told too (the older relay's limits).
        for (size_t i = boxes; i < env.Respond().Boxes().size(); ++i)
            told.emplace_back(env.Respond().Boxes()[i].text.GetString());
        relay.ClearFaults();
        EXPECT_EQ(pView->m_session.m_bMonitoring, 0);
        EXPECT_FALSE(relay.Running());
        if (*c.message) {
            EXPECT_EQ(told, std::vector<std::string>{c.message});
        }
        if (!c.panelMoves) {
            EXPECT_TRUE(Requests(0).empty()) << "nothing is sent";
            EXPECT_EQ(Panel().m_nPanelLevel, 2);
            EXPECT_EQ(Panel().m_nPanelMenu, menuBefore);
            EXPECT_EQ(Panel().m_nPanelCursor, cursorBefore);
            EXPECT_EQ(Panel().m_nLcdTopLine, topBefore);
        } else if (quickClock) {
            EXPECT_EQ(Panel().m_bQuickClock, 0);
            EXPECT_EQ(Panel().m_nPanelLevel, 1);
            EXPECT_EQ(Line(0), statusLine) << "the status screen";
        } else {
            EXPECT_EQ(Panel().m_nPanelLevel, 2);
            EXPECT_EQ(Panel().m_nPanelMenu, 0);
            EXPECT_EQ(Panel().m_nPanelCursor, 0);
            EXPECT_EQ(Panel().m_nLcdTopLine, 0);
            EXPECT_EQ(Line(0), "{309}PROGRAM        ");
            EXPECT_EQ(Line(1), " PARAMETER      ");
        }
        Command(ID_VIEW_FBD); // back to the sheet
        ASSERT_EQ(Panel().m_bKeyPad, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, MonitorStopTest,
    ::testing::Values(
        MonitorStopCase{"OlderRelaysLimits", "", true, false, "Markers above M0F need Zeph firmware 2.6 or above!",
                        false},
        MonitorStopCase{"ModeReadFails", "SR", false, false, "", true},
        MonitorStopCase{"LadderProgram", "", false, true, "Ladder mode !!!\nCan not read program from module.",
                        true},
        MonitorStopCase{"ModelReadFails", "MR", false, false, "", true},
        MonitorStopCase{"DisplayReadFails", "SRU", false, false, "", true},
        MonitorStopCase{"RunFails", "RU", false, false, "", true}),
    [](const ::testing::TestParamInfo<MonitorStopCase>& info) { return std::string(info.param.name); });

// The older relay's limits refuse Monitor and Write in a message box (the checks' own box), never in the
// program's message dialog, and nothing goes to the relay; the Write's feature refusals (a Z input below
// firmware 1.7) stay in the view's message dialog.
TEST_F(PanelOnlineTest, OlderRelaysLimitsAreToldInAMessageBox) {
    relay.SetModelCode(pDoc->m_nModelCode & 0xFF);
    PlaceOnSheet(pView, 2, "I01", CPoint(40, 40));
    PlaceOnSheet(pView, 8, "M10", CPoint(300, 40));
    LinkOnSheet(pView, "I01", "M10", "1");
    relay.SetFirmware("2.5");
    PollOnce();
    ASSERT_NEAR(pView->m_session.m_fFirmwareVersion, 2.5f, 0.01f);
    std::vector<std::string> dialogs;
    env.Respond().OnDialog(CMessageDlg::IDD, [&dialogs](platform::test::DialogDriver& d) {
        if (auto* p = dynamic_cast<CMessageDlg*>(d.Dialog()))
            dialogs.emplace_back((const char*)p->m_strText);
        d.Click(IDCANCEL);
    });
    const char* const limit = "Markers above M0F need Zeph firmware 2.6 or above!";
    for (const bool write : {false, true}) {
        SCOPED_TRACE(write ? "Write" : "Monitor");
        dialogs.clear();
        const size_t boxes = env.Respond().Boxes().size();
        env.Respond().ExpectMessageBox(limit, IDOK);
        Mark();
        if (write)
            pView->OnOnlineWrite();
        else
            pView->OnMonitor();
        env.Pump();
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
        ASSERT_EQ(env.Respond().Boxes().size(), boxes + 1);
        EXPECT_STREQ(env.Respond().Boxes().back().text.GetString(), limit);
        EXPECT_TRUE(dialogs.empty()) << dialogs.front();
        EXPECT_TRUE(Requests(0).empty()) << "nothing is sent";
        EXPECT_EQ(pView->m_session.m_bMonitoring, 0);
        EXPECT_EQ(pView->m_session.m_bDownloading, 0);
    }

    // A Z input on firmware 1.6: the feature refusal, in the view's message dialog.
    PlaceOnSheet(pView, 32, "Z01", CPoint(40, 300));
    PlaceOnSheet(pView, 5, "Q01", CPoint(300, 300));
    LinkOnSheet(pView, "Z01", "Q01", "1");
    relay.SetFirmware("1.6");
    PollOnce();
    ASSERT_EQ(pView->m_session.m_strFirmwareText, "1.6");
    dialogs.clear();
    const size_t boxes = env.Respond().Boxes().size();
    Mark();
    pView->OnOnlineWrite();
    env.Pump();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0], "The firmware of this Zeph does not support Z inputs!");
    EXPECT_EQ(env.Respond().Boxes().size(), boxes);
    EXPECT_TRUE(Requests(0).empty()) << "nothing is sent";
}

// Set-up page 1: opening it reads IR, SR, SRM and XR; the station number's commit reads the settings again and
// sends IW with the new number, which later frames carry.
TEST_F(PanelOnlineTest, StationNumberReachesTheRelay) {
    Mark();
    OpenMenuLine(7);
    ASSERT_EQ(Panel().m_nPanelMenu, 8);
    EXPECT_EQ(Requests(4), (std::vector<std::string>{Logged("IR"), Logged("SR"), Logged("SRM"), Logged("XR")}));

    Mark();
    Press(panel::kKeySelect);
    ASSERT_EQ(Panel().m_nPanelCursor, 14); // the page opens on the station number's units
    Press(panel::kKeyUp);                    // station 01 -> 02
    Press(panel::kKeyOk);
    EXPECT_EQ(Requests(5), (std::vector<std::string>{Logged("IR"), Logged("SR"), Logged("XR"), Logged("SRM"),
                                                     Logged("IW02")}));
    EXPECT_EQ(pDoc->m_nStationId, 2);
    EXPECT_EQ(g_nStationId.load(), 2);
    EXPECT_EQ(relay.With([](relayemu::RelayState& s) { return s.config.station; }), 2);
}

// The relay refuses the new station number (IW answered with an error): the project keeps the number typed,
// but the link goes on addressing the relay's own station 01, which it still answers on; a link moved to 02
// would address a relay nobody renumbered.
TEST_F(PanelOnlineTest, RefusedStationNumberLeavesTheLinkOnTheRelaysStation) {
    env.Respond().OnDialog(776, [](platform::test::DialogDriver& d) { d.Click(IDCANCEL); });
    env.Respond().SetDefaultMessageBoxAnswer(IDOK);
    ASSERT_EQ(g_nStationId.load(), 1);
    OpenMenuLine(7);
    ASSERT_EQ(Panel().m_nPanelMenu, 8);
    Press(panel::kKeySelect);
    ASSERT_EQ(Panel().m_nPanelCursor, 14);
    Press(panel::kKeyUp); // station 01 -> 02
    relay.InjectFault({relayemu::FaultKind::ErrorCode, -1, "IW", 0});
    Mark();
    Press(panel::kKeyOk);
    env.Pump();
    relay.ClearFaults();
    const std::vector<std::string> sent = Requests(5);
    EXPECT_NE(std::find(sent.begin(), sent.end(), Logged("IW02")), sent.end()) << "the new number was offered";
    EXPECT_EQ(pDoc->m_nStationId, 2);
    EXPECT_EQ(relay.With([](relayemu::RelayState& s) { return s.config.station; }), 1);
    EXPECT_EQ(g_nStationId.load(), 1);
    PollOnce(); // the relay answers the link's next poll
}

// Not linked, the same commit changes the project only.
TEST_F(PanelOnlineTest, OfflineCommitSendsNothing) {
    CloseLink();
    Mark();
    OpenMenuLine(9);
    Press(panel::kKeySelect);
    Press(panel::kKeyUp);
    Press(panel::kKeyOk);
    EXPECT_EQ(pView->m_program.m_analogGain[0], 110);
    EXPECT_EQ(relay.RequestCount() - m_base, 0);
}

// The relay's clock on the panel is the one the link poll reads: the status screen's weekday and time, the
// clock page's date and time, the clock edit starting from it. A summer/winter-time commit sends the clock as
// read (the relay keeps its time); the clock edit sends the date typed with the time read, and the relay
// holds it. The relay: Sunday 2027-06-06 23:10:05, standing still.
TEST_F(PanelOnlineTest, PanelShowsAndEditsTheClockTheLinkPollReads) {
    g_relayClock = RelayClockRecord{};
    RelayClockAt(27, 6, 6, 0, 23, 10, 5);
    PollOnce();
    pView->OnKeyPad();
    ASSERT_EQ(Panel().m_nPanelLevel, 1);
    EXPECT_EQ(Line(3).substr(5), "SUN  23 10 ") << Line(3); // weekday at 5-8, hour 10-11, minute 13-14

    Press(panel::kKeyBack);
    Press(panel::kKeyDown, 8);
    Press(panel::kKeyOk);
    ASSERT_EQ(Panel().m_nPanelMenu, 9);
    ASSERT_EQ(Panel().m_lcd.At(12), 333);
    EXPECT_EQ(Line(1), "  2027.06.06    ");
    EXPECT_EQ(Line(2), "  SU   23 10    ");

    // The summer/winter-time page: rule 1 chosen and stored; the clock frame carries the relay's own time.
    Press(panel::kKeyUp);
    ASSERT_NE(Panel().m_lcd.At(12), 333);
    Press(panel::kKeySelect);
    ASSERT_EQ(Panel().m_nPanelEditMode, 10);
    ASSERT_EQ(Panel().m_nPanelCursor, 16);
    Press(panel::kKeySelect); // rule 0 -> 1
    Mark();
    Press(panel::kKeyOk);
    std::vector<std::string> frames = Requests(3);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0], Logged("IR"));
    EXPECT_EQ(frames[1], Logged("BWR010" "0" "231005" "270606"));
    EXPECT_EQ(frames[2].rfind("> <02>?01DSWN", 0), 0u) << frames[2];
    EXPECT_EQ(pView->m_program.m_nDstMode, 1);
    EXPECT_EQ(Clock(relay.Clock()), "27-06-06 0 23:10:05");

    // The clock page again; its edit starts from the relay's clock: 2027 -> 2028 on the year's last digit.
    Press(panel::kKeyUp);
    ASSERT_EQ(Panel().m_lcd.At(12), 333);
    Press(panel::kKeySelect);
    ASSERT_EQ(Panel().m_nPanelEditMode, 10);
    ASSERT_EQ(Panel().m_nPanelCursor, 21);
    EXPECT_EQ(Line(1), "  2027.06.06    ");
    Press(panel::kKeyUp);
    Mark();
    Press(panel::kKeyOk);
    frames = Requests(3);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0], Logged("IR"));
    EXPECT_EQ(frames[1], Logged("BWR010" "2" "231005" "280606")) << "2028-06-06 is a Tuesday";
    EXPECT_EQ(Clock(relay.Clock()), "28-06-06 2 23:10:05");
    EXPECT_EQ(Line(1), "  2028.06.06    ");
    EXPECT_EQ(Line(2), "  TU   23 10    ");

    // The next poll reads the relay's clock as it now stands.
    RelayClockAt(28, 6, 7, 3, 0, 1, 0);
    PollOnce();
    Press(panel::kKeyUp);
    Press(panel::kKeyUp); // the summer/winter-time page and back: the clock page drawn anew
    EXPECT_EQ(Line(1), "  2028.06.07    ");
    EXPECT_EQ(Line(2), "  WE   00 01    ");
}

// A second clock edit on the page starts from the clock as it stands, though the first edit's commit left the
// cursor on the year's units: Select steps nothing, and OK with no change sends the relay its own clock. The
// relay: Sunday 2027-06-06 23:10:05; the first edit makes it 2028-06-06 (a Tuesday).
TEST_F(PanelOnlineTest, SecondClockEditStartsFromTheClockAsItStands) {
    g_relayClock = RelayClockRecord{};
    RelayClockAt(27, 6, 6, 0, 23, 10, 5);
    PollOnce();
    OpenMenuLine(8);
    ASSERT_EQ(Panel().m_nPanelMenu, 9);
    Press(panel::kKeySelect);
    Press(panel::kKeyUp);
    Mark();
    Press(panel::kKeyOk);
    ASSERT_EQ(Requests(3).size(), 3u);
    ASSERT_EQ(Clock(relay.Clock()), "28-06-06 2 23:10:05");
    ASSERT_EQ(Panel().m_nPanelCursor, 21);

    Press(panel::kKeySelect);
    ASSERT_EQ(Panel().m_nPanelEditMode, 10);
    EXPECT_EQ(Panel().m_nPanelCursor, 21);
    EXPECT_EQ(Line(1), "  2028.06.06    ");
    EXPECT_EQ(Line(2), "  TU   23 10    ");
    Mark();
    Press(panel::kKeyOk);
    const std::vector<std::string> frames = Requests(3);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[1], Logged("BWR010" "2" "231005" "280606"));
    EXPECT_EQ(Clock(relay.Clock()), "28-06-06 2 23:10:05");
}

// The clock page's commit: the relay's station (IR), the clock frame with weekday, hour, minute, second, year,
// month and day, then the summer/winter-time rule (firmware above 2.5).
TEST_F(PanelOnlineTest, ClockReachesTheRelay) {
    RelayClockAt(24, 2, 28, 3, 9, 30, 15);
    PollOnce();
    OpenMenuLine(8);
    ASSERT_EQ(Panel().m_nPanelMenu, 9);
    Press(panel::kKeySelect);
    ASSERT_EQ(Panel().m_nPanelCursor, 21);
    Mark();
    Press(panel::kKeyDown); // 2024 -> 2023: a Tuesday
    Press(panel::kKeyOk);
    const std::vector<std::string> frames = Requests(3);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0], Logged("IR"));
    EXPECT_EQ(frames[1], Logged("BWR010" "2" "093015" "230228"));
    EXPECT_EQ(frames[2].rfind("> <02>?01DSWN", 0), 0u) << frames[2];
}

// A month changed on the clock page reaches the relay: Up from February gives March (2024-03-28, a Thursday),
// Down from January gives December (2024-12-31, a Tuesday); the frame carries the weekday, the time and the
// date, and the emulated relay's clock takes the new month.
TEST_F(PanelOnlineTest, MonthChangedOnTheClockPageReachesTheRelay) {
    const struct {
        int month, day, weekday;
        int key;
        const char* frame;
        const char* clock;
    } cases[] = {
        {2, 28, 3, panel::kKeyUp, "BWR010" "4" "093015" "240328", "24-03-28 4 09:30:15"},
        {1, 31, 3, panel::kKeyDown, "BWR010" "2" "093015" "241231", "24-12-31 2 09:30:15"},
    };
    OpenMenuLine(8);
    ASSERT_EQ(Panel().m_nPanelMenu, 9);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clock);
        RelayClockAt(24, c.month, c.day, c.weekday, 9, 30, 15);
        PollOnce();
        // Select loads the relay's clock with the cursor on the year's units; Right goes to the month.
        Press(panel::kKeySelect);
        ASSERT_EQ(Panel().m_nPanelEditMode, 10);
        ASSERT_EQ(Panel().m_nPanelCursor, 21);
        Press(panel::kKeyRight);
        ASSERT_EQ(Panel().m_nPanelCursor, 24);
        Press(c.key);
        Mark();
        Press(panel::kKeyOk);
        const std::vector<std::string> frames = Requests(3);
        ASSERT_EQ(frames.size(), 3u);
        EXPECT_EQ(frames[0], Logged("IR"));
        EXPECT_EQ(frames[1], Logged(c.frame));
        EXPECT_EQ(Clock(relay.Clock()), c.clock);
    }
}

// OK in key-hold mode at the status screen opens the clock page as the clock page (Select loads the relay's
// clock into its digits); OK then sends the edited clock as the clock page's commit does and returns to the
// status screen. OK before Select sends nothing.
TEST_F(PanelOnlineTest, QuickClockReachesTheRelayAndReturnsToTheStatusScreen) {
    RelayClockAt(24, 2, 28, 3, 9, 30, 15);
    PollOnce();
    pView->OnKeyPad();
    ASSERT_EQ(Panel().m_nPanelLevel, 1);
    Panel().OnPanelRButtonDown();
    ASSERT_EQ(Panel().m_bKeyHold, 1);
    Press(panel::kKeyOk);
    EXPECT_EQ(Panel().m_bQuickClock, 1);
    EXPECT_EQ(Panel().m_bKeyHold, 0);
    EXPECT_EQ(Panel().m_nPanelLevel, 2);
    EXPECT_EQ(Panel().m_nPanelMenu, 9) << "the clock page's own id";
    EXPECT_EQ(Panel().m_lcd.At(12), 333);
    Mark();
    Press(panel::kKeyOk); // nothing edited yet: nothing is sent, the page stays
    EXPECT_EQ(Panel().m_nPanelLevel, 2);
    Press(panel::kKeySelect);
    ASSERT_EQ(Panel().m_nPanelEditMode, 10);
    ASSERT_EQ(Panel().m_nPanelCursor, 21);
    Press(panel::kKeyDown); // 2024 -> 2023: a Tuesday
    Press(panel::kKeyOk);
    const std::vector<std::string> frames = Requests(3);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0], Logged("IR"));
    EXPECT_EQ(frames[1], Logged("BWR010" "2" "093015" "230228"));
    EXPECT_EQ(frames[2].rfind("> <02>?01DSWN", 0), 0u) << frames[2];
    EXPECT_EQ(Clock(relay.Clock()), "23-02-28 2 09:30:15");
    EXPECT_EQ(Panel().m_bQuickClock, 0);
    EXPECT_EQ(Panel().m_nPanelLevel, 1);
    EXPECT_EQ(Panel().m_nPanelEditMode, -1);
}

// Write without a link: the program's message that the relay is not linked, and the main menu again.
TEST_F(PanelOnlineTest, WriteWithoutALinkTellsSo) {
    CloseLink();
    std::vector<std::string> texts;
    ExpectMessage(texts);
    Mark();
    OpenMenuLine(5);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(texts, (std::vector<std::string>{"Zeph Not Link With PC!!!"}));
    EXPECT_EQ(Panel().m_nPanelMenu, 0);
    EXPECT_EQ(Panel().m_nPanelCursor, 80);
    EXPECT_EQ(relay.RequestCount() - m_base, 0);
}

// Opening the set-up pages reads the relay's settings by the replies' fields: SR bytes 9-12 are system
// settings 2, 0, 1 and 3; XR byte 7 is setting 5 and byte 8 setting 7, which holds 4 (bit 0) and 6 (above).
TEST_F(PanelOnlineTest, SettingsReadTakesTheRepliesFieldsInOrder) {
    relay.With([](relayemu::RelayState& s) {
        s.systemDigits = "1234";
        s.expansion = "25";
        return 0;
    });
    OpenMenuLine(7);
    ASSERT_EQ(Panel().m_nPanelMenu, 8);
    const int* sys = pView->m_program.m_sysSettings;
    EXPECT_EQ(sys[2], 1);
    EXPECT_EQ(sys[0], 2);
    EXPECT_EQ(sys[1], 3);
    EXPECT_EQ(sys[3], 4);
    EXPECT_EQ(sys[5], 2);
    EXPECT_EQ(sys[7], 5);
    EXPECT_EQ(sys[4], 1);
    EXPECT_EQ(sys[6], 2);
}

// A set-up commit whose read of the relay's settings failed writes nothing: the SW frame would carry the
// other settings as zeros. The same commit with the reads answered sends SW with the relay's values and the
// new one (page 1, cursor 30: s7, s9, the new setting 0, s11, s12).
TEST_F(PanelOnlineTest, SetupCommitWritesNothingItDidNotRead) {
    env.Respond().OnDialog(776, [](platform::test::DialogDriver& d) { d.Click(IDCANCEL); });
    env.Respond().SetDefaultMessageBoxAnswer(IDOK);
    OpenMenuLine(7);
    ASSERT_EQ(Panel().m_nPanelMenu, 8);
    Press(panel::kKeyDown); // browsing: from the station number's units to the line of setting 0
    ASSERT_EQ(Panel().m_nPanelCursor, 30);
    Press(panel::kKeySelect);
    ASSERT_EQ(Panel().m_nPanelEditMode, 10);
    Press(panel::kKeyUp);
    relayemu::Fault fault;
    fault.kind = relayemu::FaultKind::ErrorCode;
    fault.count = -1;
    fault.match = "SR";
    relay.InjectFault(fault);
    Mark();
    Press(panel::kKeyOk);
    env.Pump();
    for (const std::string& line : Requests(3))
        EXPECT_EQ(line.find("DSW"), std::string::npos) << line;
    relay.ClearFaults();
}

// The run/stop page while linked is Online > Run and Stop: Run starts monitoring (the relay's program runs),
// Stop ends it and stops the relay's program with its stop frame.
TEST_F(PanelOnlineTest, RunStopPageRunsAndStopsTheLinkedRelay) {
    ASSERT_FALSE(relay.Running());
    env.Respond().Expect(775, [](platform::test::DialogDriver& d) { d.Click(IDCANCEL); }); // keep the diagram
    OpenMenuLine(2);
    ASSERT_EQ(Panel().m_nPanelMenu, 3);
    ASSERT_EQ(Panel().m_nPanelCursor, 32);
    Press(panel::kKeyOk);
    env.Pump();
    EXPECT_EQ(pView->m_session.m_bMonitoring, 1);
    EXPECT_TRUE(relay.Running());

    ASSERT_EQ(Panel().m_nPanelCursor, 32); // back on the run/stop line of the main menu
    Press(panel::kKeyOk);
    ASSERT_EQ(Panel().m_nPanelMenu, 3);
    Mark();
    Press(panel::kKeyOk);
    env.Pump();
    EXPECT_EQ(pView->m_session.m_bMonitoring, 0);
    EXPECT_FALSE(relay.Running());
    bool stopSent = false;
    for (const std::string& line : Requests(1))
        stopSent |= line == Logged("ST");
    EXPECT_TRUE(stopSent);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// A Read while the panel shows set-up page 3: the panel is back on its main menu with the cursor on the first
// line (Down and OK work the menu, not the set-up lines), and the set-up screen opens on page 1 again.
TEST_F(PanelOnlineTest, ReadPutsThePanelOnTheMainMenuAndTheSetupOnPageOne) {
    relay.SetModelCode(pDoc->m_nModelCode & 0xFF);
    pView->OnKeyPad();
    Press(panel::kKeyBack);
    ASSERT_EQ(Panel().m_nPanelLevel, 2);
    ASSERT_EQ(Panel().m_nPanelCursor, 0);
    const auto mainMenu = Panel().WindowText();
    Press(panel::kKeyDown, 7);
    Press(panel::kKeyOk);
    ASSERT_EQ(Panel().m_nPanelMenu, 8);
    // Page 1 holds four lines (cells 14, 30, 46, 62), page 2 four more: eight Downs reach page 3.
    Press(panel::kKeyDown, 8);
    ASSERT_EQ(Panel().m_nSetupPage, 3);

    pDoc->SetModifiedFlag(FALSE);
    pView->OnOnlineRead();
    ASSERT_EQ(pView->m_session.m_bUploading, 1);
    env.Time().Advance(200);
    env.Pump();
    ASSERT_EQ(pView->m_session.m_bUploading, 0);
    EXPECT_EQ(Panel().m_nPanelLevel, 2);
    EXPECT_EQ(Panel().m_nPanelMenu, 0);
    EXPECT_EQ(Panel().m_nPanelCursor, 0);
    EXPECT_EQ(Panel().m_nSetupPage, 1);
    // The main menu's lines (the first one under the cursor's mark).
    const auto shown = Panel().WindowText();
    EXPECT_EQ(shown[0].substr(shown[0].find("PROGRAM")), mainMenu[0].substr(mainMenu[0].find("PROGRAM")));
    for (size_t line = 1; line < 4; ++line)
        EXPECT_EQ(shown[line], mainMenu[line]) << line;

    // The menu's eighth line opens the set-up screen on its first page, on the station number's units.
    Press(panel::kKeyDown, 7);
    Press(panel::kKeyOk);
    EXPECT_EQ(Panel().m_nPanelMenu, 8);
    EXPECT_EQ(Panel().m_nSetupPage, 1);
    EXPECT_EQ(Panel().m_nPanelCursor, 14);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// Opening the HMI/Text editor rebuilds the panel's character map from the link as it stands: the Key Pad was
// entered on a relay of firmware 3.1 (the newer glyphs of codes 0xA1-0xD8); the link poll then reads a relay
// of firmware 3.0, and the editor, closed with Cancel, leaves the panel with the older glyphs (0xA1: 0xA1 +
// 253 = 414, 0xB3: 432) instead of the newer ones (1413, 1431).
TEST_F(PanelOnlineTest, HmiEditorRebuildsThePanelsGlyphsForTheLinkedFirmware) {
    relay.SetModelCode(pDoc->m_nModelCode & 0xFF);
    pView->OnKeyPad();
    ASSERT_EQ(Panel().m_bKeyPad, 1);
    ASSERT_EQ(Panel().m_glyphMap[0xA1], 1413);
    relay.SetFirmware("3.0");
    PollOnce();
    ASSERT_NEAR(pView->m_session.m_fFirmwareVersion, 3.0f, 0.01f);
    env.Respond().Expect(CHmiEditorDlg::IDD, [](platform::test::DialogDriver& d) { d.Cancel(); });
    Command(ID_EDIT_HMI_TEXT);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(Panel().m_glyphMap[0xA1], 414);
    EXPECT_EQ(Panel().m_glyphMap[0xB3], 432);
}

} // namespace
} // namespace fbd::test
