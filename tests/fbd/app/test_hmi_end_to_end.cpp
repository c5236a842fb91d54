// An HMI text screen from the editor to the relay and back to the panel, on a running QuarnFBD: a scripted
// editor run (text typed, a timer's current value, a user-defined character, OK) stores the screen record byte
// for byte; the record survives Save As and Open, a Write into the emulated relay over loopback TCP and a Read
// back from it; and in simulation the panel shows the screen with the timer's live value as virtual time
// passes. An edit made while the panel shows the screen reaches the panel at the editor's OK.
#include "ShellTestSupport.h"

#include "fbd/blocks/Blocks.h"
#include "fbd/dialogs/CounterDlg.h"
#include "fbd/dialogs/TimerDlg.h"
#include "fbd/view/hmi/HmiEditorDlg.h"

#include "common/dialogs/QuestionDlg.h"
#include "common/link/SerialLink.h"
#include "common/panel/LcdModel.h"

#include "platform/serial/SerialSettings.h"
#include "platform/testing/Input.h"
#include "platform/testing/Snapshot.h"

#include "tools/relay-emulator/RelayServer.h"

#include <arpa/inet.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace fbd::test {
namespace {

// The user-defined character the screen shows: index 3, a frame with a cross.
constexpr int kGlyphIndex = 3;
void FillPattern(BYTE* p) {
    for (int row = 0; row < 16; ++row) {
        const unsigned bits = row == 0 || row == 15 ? 0xFFFFu : 0x8001u | (0x8000u >> row) | (1u << row);
        p[2 * row] = (BYTE)(bits >> 8);
        p[2 * row + 1] = (BYTE)(bits & 0xFF);
    }
}

// The character's record as the relay keeps it, assembled by hand: the character's number (index + 5) in two
// hex digits, then 32 bytes in hex, each byte one column of eight dots (row r of the band in bit r): the top
// band's left half, its right half, then the bottom band's.
std::string GlyphRecord(int index, const BYTE* p) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X", (unsigned)(index + 5) & 0xFF);
    std::string s = hex;
    for (int band = 0; band < 2; ++band)
        for (int half = 0; half < 2; ++half)
            for (int col = 0; col < 8; ++col) {
                int v = 0;
                for (int r = 0; r < 8; ++r)
                    if (p[(8 * band + r) * 2 + half] & (0x80 >> col))
                        v |= 1 << r;
                std::snprintf(hex, sizeof hex, "%02X", (unsigned)v & 0xFF);
                s += hex;
            }
    return s;
}

// The record the Parts' layout gives for the run below, assembled by hand: "Hi" in cells 0-1, the in-row
// current value field of timer 1 in cells 2-6 (marker 0xF2, letter, number as two hex digits, a closing
// cell), the user-defined character in cells 7-8 (0xFE, index + 5), spaces elsewhere.
std::string WantedScreen() {
    std::string s(64, ' ');
    const unsigned char row0[9] = {'H', 'i', 0xF2, 'T', '0', '1', '#', 0xFE, kGlyphIndex + 5};
    std::memcpy(s.data(), row0, sizeof row0);
    return s;
}

class HmiEndToEnd : public ShellTest {
protected:
    CLorvoPCView* pView = nullptr;
    CLorvoPCDoc* pDoc = nullptr;
    relayemu::Relay relay;
    relayemu::RelayServer server{relay};
    std::string m_lang;
    bool m_bHadLang = false;

    void SetUp() override {
        ShellTest::SetUp();
        // The user-defined characters' palette is offered on Chinese systems.
        if (const char* lang = std::getenv("LC_ALL")) {
            m_lang = lang;
            m_bHadLang = true;
        }
        setenv("LC_ALL", "zh_CN.UTF-8", 1);
        ASSERT_TRUE(Start());
        pDoc = NewProject(3);
        ASSERT_NE(pDoc, nullptr);
        pView = ActiveView();
        ASSERT_NE(pView, nullptr);
        relay.SetModelCode(pDoc->m_nModelCode & 0xFF);
        relay.SetStation(pDoc->m_nStationId);
        ASSERT_TRUE(server.ListenTcp(0));
        ASSERT_TRUE(server.Start());
        platform::SetSerialTcpDataPort(server.TcpPort());
        platform::SetSerialTimeoutScale(0.5);
    }

    void TearDown() override {
        g_link.Close();
        server.Stop();
        platform::ResetSerialSettings();
        ShellTest::TearDown();
        if (m_bHadLang)
            setenv("LC_ALL", m_lang.c_str(), 1);
        else
            unsetenv("LC_ALL");
    }

    // The view linked to the emulated relay as the Link command leaves it.
    void Link(CLorvoPCView* v) {
        g_link.Close();
        g_link.SetProgram(RelayProgram::Fbd);
        g_link.m_peerAddr = SOCKADDR_IN{};
        g_link.m_peerAddr.sin_family = AF_INET;
        g_link.m_peerAddr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(g_link.Open("TCPIP", 19200, 2048, 2048), 0);
        g_link.Setup(19200, 8, 0, 0);
        v->m_session.m_bLinked = 1;
        v->m_session.m_fFirmwareVersion = 3.1f;
        v->m_session.m_strFirmwareText = "3.1";
    }

    // Save As, Close and Open: the opened project's document and view take the fixture's places.
    void Reopen(const std::string& path) {
        pDoc = SaveCloseAndOpen(path);
        ASSERT_NE(pDoc, nullptr);
        pView = pDoc->FirstView();
        ASSERT_NE(pView, nullptr);
    }

    // Online > Write into the emulated relay, confirmed, to its end: the screen the relay keeps in the H01
    // record (from data byte 8), empty when it keeps no such record.
    std::string WriteAndReadBackH01() {
        Link(pView);
        env.Respond().Expect(CQuestionDlg::IDD, [](platform::test::DialogDriver& d) { d.End(IDOK); });
        env.Respond().ExpectMessageBox("Write finished", IDOK);
        pView->OnOnlineWrite();
        env.Time().Advance(400);
        env.Pump();
        EXPECT_EQ(pView->m_session.m_bDownloading, 0);
        const auto record = relay.Record("ORH01");
        return record.has_value() && record->size() >= 72u ? record->substr(8, 64) : std::string();
    }

    CItemBase* AddBlock(int nType, const char* pszSymbol, CPoint pt) {
        CItemBase* p = pView->m_editor.CreateBlockByType(nType);
        EXPECT_NE(p, nullptr);
        p->m_nType = nType;
        p->m_strSymbol = pszSymbol;
        p->m_ptPos = pt;
        pView->m_editor.AppendBlock(p);
        return p;
    }

    // I01 starts timer 1 (B001, on delay, 0.01 s base, 5 s) driving Q01 and enables H01.
    void DrawProgram() {
        CItemBase* in = AddBlock(2, "I01", CPoint(60, 100));
        auto* t = static_cast<CTimer*>(AddBlock(20, "B001", CPoint(260, 200)));
        t->m_nTimerNo = 1;
        t->m_nMode = 0;
        t->m_nTimeBase1 = 0;
        t->m_fPreset1 = 5.0f;
        t->m_nPinCount = 4;
        CItemBase* q = AddBlock(5, "Q01", CPoint(460, 200));
        CItemBase* h = AddBlock(10, "H01", CPoint(460, 60));
        for (CItemBase* b : {in, static_cast<CItemBase*>(t), q, h})
            pView->m_editor.CreateBlockPins(b);
        LinkPins(pView->m_program, "I01", "B001", "1");
        LinkPins(pView->m_program, "B001", "Q01", "1");
        LinkPins(pView->m_program, "I01", "H01", "1");
        pView->m_program.m_linkTable.RouteAll(pView->m_program.m_pinTable);
    }

    static CHMI* FindHmi(CLorvoPCView* v, const char* sym) {
        for (CItemBase* p : v->m_program.m_blockList.m_blocks)
            if (p != nullptr && p->m_nType == 10 && p->m_strSymbol == sym)
                return static_cast<CHMI*>(p);
        return nullptr;
    }

    static std::string ScreenOf(const CHMI* h) { return std::string(h->m_screen, 64); }

    static void Click(HWND hWnd, CPoint pt) {
        ::SendMessage(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        ::SendMessage(hWnd, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    }

    // A click on LCD cell nCell, then on the block-list entry of the symbol and on the field entry of that
    // text: the block's row or field written at the cursor.
    static void PickField(platform::test::DialogDriver& d, const char* symbol, int nCell, const char* field) {
        auto* dlg = dynamic_cast<CHmiEditorDlg*>(d.Dialog());
        ASSERT_NE(dlg, nullptr);
        Click(d.Window(), dlg->LcdCell(nCell).CenterPoint());
        int item = -1;
        for (int i = 0; i < dlg->m_blockList.GetItemCount(); ++i)
            if (dlg->m_blockList.GetItemText(i, 0).Left(4) == symbol)
                item = i;
        ASSERT_GE(item, 0) << symbol;
        dlg->m_blockList.EnsureVisible(item, FALSE);
        CRect rc;
        dlg->m_blockList.GetItemRect(item, &rc, LVIR_BOUNDS);
        Click(dlg->m_blockList.GetSafeHwnd(), rc.CenterPoint());
        int entry = -1;
        for (int i = 0; i < dlg->m_fieldList.GetItemCount(); ++i)
            if (dlg->m_fieldList.GetItemText(i, 0) == field)
                entry = i;
        ASSERT_GE(entry, 0) << field;
        dlg->m_fieldList.GetItemRect(entry, &rc, LVIR_BOUNDS);
        Click(dlg->m_fieldList.GetSafeHwnd(), rc.CenterPoint());
    }

    // The editor's script: "Hi" typed from cell 0, the current value of B001 picked at the cursor, the user
    // character picked at cell 7, OK.
    static void EditScreen(platform::test::DialogDriver& d) {
        auto* dlg = dynamic_cast<CHmiEditorDlg*>(d.Dialog());
        ASSERT_NE(dlg, nullptr);
        ASSERT_STREQ(d.Text(CHmiEditorDlg::kScreenCombo), "H01");
        Click(d.Window(), dlg->LcdCell(0).CenterPoint());
        d.Press('H', platform::test::kShift);
        d.Press('I');
        int item = -1;
        for (int i = 0; i < dlg->m_blockList.GetItemCount(); ++i)
            if (dlg->m_blockList.GetItemText(i, 0).Left(4) == "B001")
                item = i;
        ASSERT_GE(item, 0);
        CRect rc;
        dlg->m_blockList.GetItemRect(item, &rc, LVIR_BOUNDS);
        Click(dlg->m_blockList.GetSafeHwnd(), rc.CenterPoint());
        ASSERT_EQ(dlg->m_nCurBlockItem, item);
        ASSERT_STREQ(dlg->m_fieldList.GetItemText(0, 0), "Current value");
        dlg->m_fieldList.GetItemRect(0, &rc, LVIR_BOUNDS);
        Click(dlg->m_fieldList.GetSafeHwnd(), rc.CenterPoint());
        Click(d.Window(), dlg->LcdCell(7).CenterPoint());
        ASSERT_TRUE(d.IsVisible(CHmiEditorDlg::kPaletteUser));
        d.Click(CHmiEditorDlg::kPaletteUser);
        Click(d.Window(), dlg->PaletteCell(kGlyphIndex).CenterPoint());
        EXPECT_EQ(dlg->m_model.m_nCursor, 9);
        d.Ok();
    }
};

TEST_F(HmiEndToEnd, ScreenTravelsFromTheEditorToTheRelayAndThePanel) {
    DrawProgram();
    FillPattern(pView->m_program.m_userGlyphs + 32 * kGlyphIndex);
    BYTE pattern[32];
    std::memcpy(pattern, pView->m_program.m_userGlyphs + 32 * kGlyphIndex, 32);

    // The editor run stores the record.
    env.Respond().Expect(CHmiEditorDlg::IDD, [](platform::test::DialogDriver& d) { EditScreen(d); });
    Command(ID_EDIT_HMI_TEXT);
    ASSERT_EQ(env.Respond().DialogCount(CHmiEditorDlg::IDD), 1);
    const std::string want = WantedScreen();
    ASSERT_NE(FindHmi(pView, "H01"), nullptr);
    EXPECT_EQ(ScreenOf(FindHmi(pView, "H01")), want);

    // Save As, Close and Open: the opened project holds the record and the character.
    ASSERT_NO_FATAL_FAILURE(Reopen(env.Folder() + "/hmi.gfb"));
    ASSERT_NE(FindHmi(pView, "H01"), nullptr);
    EXPECT_EQ(ScreenOf(FindHmi(pView, "H01")), want);
    EXPECT_EQ(std::memcmp(pView->m_program.m_userGlyphs + 32 * kGlyphIndex, pattern, 32), 0);

    // Write: the relay keeps the H01 record (the screen from data byte 8) and the character's record.
    EXPECT_EQ(WriteAndReadBackH01(), want);
    EXPECT_EQ(relay.Record("UR08"), GlyphRecord(kGlyphIndex, pattern));

    // Read into a view whose screen and character were wiped: both come back from the relay.
    std::memset(FindHmi(pView, "H01")->m_screen, ' ', 64);
    std::memset(pView->m_program.m_userGlyphs, 0, 32 * 60);
    pView->OnOnlineRead();
    env.Time().Advance(200);
    env.Pump();
    ASSERT_EQ(pView->m_session.m_bUploading, 0);
    CHMI* h = FindHmi(pView, "H01");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(ScreenOf(h), want);
    EXPECT_EQ(std::memcmp(pView->m_program.m_userGlyphs + 32 * kGlyphIndex, pattern, 32), 0);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());

    // Simulation with the panel: I01 on enables H01 and starts the timer; the panel's display level shows the
    // screen with the timer's current value, which follows the virtual clock.
    g_link.Close();
    pView->m_session.m_bLinked = 0;
    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    CItemBase* in = pView->m_editor.FindBlock("I01");
    ASSERT_NE(in, nullptr);
    in->m_nValue = 1;
    Command(ID_VIEW_KEYPAD);
    ASSERT_EQ(pView->m_panel.m_bKeyPad, 1);
    const CTimer* t = static_cast<const CTimer*>(pView->m_editor.FindBlock("B001"));
    ASSERT_NE(t, nullptr);
    CPanelEmulator& panel = pView->m_panel;
    auto shown = [&] {
        std::string row = panel.WindowText()[0];
        return row.substr(0, 7);
    };
    // The first scan takes I01 on; from then on each scan shows the value the timer held when the scan ran,
    // before the timers' tick of that moment.
    env.Time().Advance(400);
    env.Pump();
    std::string last;
    for (int step = 1; step <= 6; ++step) {
        const float atScan = t->m_fCurValue1;
        env.Time().Advance(400);
        env.Pump();
        ASSERT_EQ(panel.m_nHmiCount, 1) << "H01 is enabled by I01";
        ASSERT_EQ(panel.m_nCurHmi, 1);
        char value[8];
        std::snprintf(value, sizeof value, "%05.2f", atScan);
        EXPECT_EQ(shown(), "Hi" + std::string(value)) << "step " << step;
        if (step > 1) {
            EXPECT_GT(shown(), last) << "the value moves on with the clock, step " << step;
        }
        last = shown();
        const int start = panel.WindowStart();
        EXPECT_EQ(panel.m_lcd.At(start + 7), panel::kGlyphUser16);
        EXPECT_EQ(panel.m_lcd.At(start + 8), kGlyphIndex);
        for (int c = 9; c < 64; ++c)
            EXPECT_EQ(panel.m_lcd.At(start + c), panel::kGlyphBlank) << c;
    }
    EXPECT_GT(t->m_fCurValue1, 1.5f);
    pView->UpdateWindow();
    std::filesystem::create_directories(QUARN_ARTEFACT_DIR);
    platform::test::SaveSnapshot(Frame()->GetSafeHwnd(), QUARN_ARTEFACT_DIR "/hmi-screen-on-panel.png");

    env.Respond().Expect(CQuestionDlg::IDD, [](platform::test::DialogDriver& d) { d.Cancel(); });
    Command(ID_VIEW_FBD);
    Command(ID_VIEW_SIMULATOR);
    EXPECT_EQ(pView->m_simulator.m_bSimulation, 0);
}

// A project whose H01 still names timer 2, which is not on the sheet (an in-row field in row 1 and a
// whole-row current value in row 2), beside timer 1's field in row 0 and setting row in row 3. Opened from
// its file, timer 1's dialog opened by a double click and cancelled: the references to timer 2 are blanked
// (the field's five cells, the whole row), timer 1's stay; the project is marked with one undo step, and
// the Write sends the cleaned screen. A second Cancel finds nothing to blank; it records an undo step and
// marks the project all the same, as every Cancel of a timer's dialog does.
TEST_F(HmiEndToEnd, CancelledTimerDialogBlanksReferencesToAMissingTimer) {
    DrawProgram();
    CHMI* h = FindHmi(pView, "H01");
    ASSERT_NE(h, nullptr);
    std::string stale(64, ' ');
    std::memcpy(stale.data() + 2, "\xF2T01#", 5);
    std::memcpy(stale.data() + 16 + 3, "\xF2T02#", 5);
    std::memcpy(stale.data() + 32, "\xF1T02 1", 6);
    std::memcpy(stale.data() + 48, "\xF0T01 1", 6);
    std::memcpy(h->m_screen, stale.data(), 64);
    ASSERT_NO_FATAL_FAILURE(Reopen(env.Folder() + "/stale.gfb"));
    ASSERT_NE(FindHmi(pView, "H01"), nullptr);
    ASSERT_EQ(ScreenOf(FindHmi(pView, "H01")), stale);
    ASSERT_FALSE(pDoc->IsModified());

    // The cleaned screen, by hand: row 1's cells 3-7 and all of row 2 blank.
    std::string want = stale;
    want.replace(16 + 3, 5, 5, ' ');
    want.replace(32, 16, 16, ' ');
    const CItemBase* timer = pView->m_editor.FindBlock("B001");
    ASSERT_NE(timer, nullptr);
    const HWND hView = pView->GetSafeHwnd();
    const CPoint at = ClientOf(*pView, timer->m_ptPos + CPoint(30, 30));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const size_t steps = pView->m_editor.m_undo.entries.size();
        env.Respond().Expect(CTimerDlg::IDD, [](platform::test::DialogDriver& d) { d.Cancel(); });
        platform::test::Move(hView, at);
        platform::test::DoubleClick(hView, at);
        ASSERT_EQ(env.Respond().DialogCount(CTimerDlg::IDD), round + 1);
        EXPECT_EQ(ScreenOf(FindHmi(pView, "H01")), want);
        EXPECT_EQ(pView->m_editor.m_undo.entries.size(), steps + 1);
        EXPECT_TRUE(pDoc->IsModified());
        Command(ID_FILE_SAVE);
        ASSERT_FALSE(pDoc->IsModified());
    }

    EXPECT_EQ(WriteAndReadBackH01(), want);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// The panel paged to an HMI screen with its Select key shows the edited screen at the editor's OK (no scan
// runs to refresh it); Cancel leaves it.
// The built-in table's first two characters carry the pattern numbers 0 and 1 in their second cell: picked
// from the table palette at cells 0 and 2 with "ok" typed behind, the screen reaches the relay and comes back
// from it whole, the 0x00 and 0x01 read as pattern numbers, never as the end of the text.
TEST_F(HmiEndToEnd, TableCharactersWithPatternsZeroAndOneTravelWhole) {
    DrawProgram();
    env.Respond().Expect(CHmiEditorDlg::IDD, [](platform::test::DialogDriver& d) {
        auto* dlg = dynamic_cast<CHmiEditorDlg*>(d.Dialog());
        ASSERT_NE(dlg, nullptr);
        Click(d.Window(), dlg->LcdCell(0).CenterPoint());
        d.Click(CHmiEditorDlg::kPaletteTable);
        Click(d.Window(), dlg->PaletteCell(0).CenterPoint());
        Click(d.Window(), dlg->PaletteCell(1).CenterPoint());
        d.Click(CHmiEditorDlg::kPaletteChars);
        d.Press('O');
        d.Press('K');
        d.Ok();
    });
    Command(ID_EDIT_HMI_TEXT);
    std::string want(64, ' ');
    const unsigned char row0[6] = {0xFF, 0x00, 0xFF, 0x01, 'o', 'k'};
    std::memcpy(want.data(), row0, sizeof row0);
    ASSERT_NE(FindHmi(pView, "H01"), nullptr);
    ASSERT_EQ(ScreenOf(FindHmi(pView, "H01")), want);

    EXPECT_EQ(WriteAndReadBackH01(), want);
    // Read into the view with its screen wiped (the unsaved project is not saved first).
    std::memset(FindHmi(pView, "H01")->m_screen, ' ', 64);
    env.Respond().ExpectMessageBox("Do you want to save it?", IDNO);
    pView->OnOnlineRead();
    env.Time().Advance(200);
    env.Pump();
    ASSERT_EQ(pView->m_session.m_bUploading, 0);
    ASSERT_NE(FindHmi(pView, "H01"), nullptr);
    EXPECT_EQ(ScreenOf(FindHmi(pView, "H01")), want);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

TEST_F(HmiEndToEnd, PanelShowsTheEditAtOk) {
    DrawProgram();
    Command(ID_VIEW_KEYPAD);
    CPanelEmulator& panel = pView->m_panel;
    ASSERT_EQ(panel.m_bKeyPad, 1);
    ASSERT_EQ(panel.m_nPanelLevel, 1);
    // Select held at the display level pages to the HMI screens.
    const CPoint key = panel.KeyCentre(1);
    const CPoint scroll = pView->GetScrollPosition();
    const POINT at{key.x - scroll.x, key.y - scroll.y};
    platform::test::Press(pView->GetSafeHwnd(), at);
    env.Time().Advance(100);
    platform::test::Release(pView->GetSafeHwnd(), at);
    env.Pump();
    ASSERT_EQ(panel.m_bHmiShown, 1);
    ASSERT_EQ(panel.m_nCurHmi, 1);
    ASSERT_EQ(panel.WindowText()[0], std::string(16, ' '));

    struct Case {
        bool ok;
        const char* row;
    };
    const Case cases[] = {{false, "                "}, {true, "Q               "}};
    for (const Case& c : cases) {
        env.Respond().Expect(CHmiEditorDlg::IDD, [&](platform::test::DialogDriver& d) {
            d.Press('Q', platform::test::kShift);
            c.ok ? d.Ok() : d.Cancel();
        });
        Command(ID_EDIT_HMI_TEXT);
        EXPECT_EQ(panel.WindowText()[0], c.row) << (c.ok ? "OK" : "Cancel");
    }
    env.Respond().Expect(CQuestionDlg::IDD, [](platform::test::DialogDriver& d) { d.Cancel(); });
    Command(ID_VIEW_FBD);
}

// The comparator's "A1(unit)" choice in the HMI editor writes the whole-line field of analog input 1; in
// simulation the Key Pad shows that line with the input's volts as the slider panel sets them.
TEST_F(HmiEndToEnd, WholeLineAnalogInputShowsItsVolts) {
    DrawProgram();
    AddBlock(23, "B002", CPoint(260, 400));
    AddBlock(5, "Q02", CPoint(460, 400));
    for (const char* sym : {"B002", "Q02"})
        pView->m_editor.CreateBlockPins(pView->m_editor.FindBlock(sym));
    LinkPins(pView->m_program, "B002", "Q02", "1");
    pView->m_program.m_linkTable.RouteAll(pView->m_program.m_pinTable);

    env.Respond().Expect(CHmiEditorDlg::IDD, [](platform::test::DialogDriver& d) {
        PickField(d, "B002", 0, "A1(unit)");
        d.Ok();
    });
    Command(ID_EDIT_HMI_TEXT);
    CHMI* h = FindHmi(pView, "H01");
    ASSERT_NE(h, nullptr);
    const std::string screen = ScreenOf(h);
    ASSERT_EQ(screen.substr(0, 4), std::string("\xF1" "A01", 4)) << "the editor's row of analog input 1";

    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    CItemBase* in = pView->m_editor.FindBlock("I01");
    ASSERT_NE(in, nullptr);
    in->m_nValue = 1;
    Command(ID_VIEW_KEYPAD);
    CPanelEmulator& panel = pView->m_panel;
    ASSERT_EQ(panel.m_bKeyPad, 1);
    pView->OnAnalogChannelChanged(0, 3.5f, 1);
    env.Time().Advance(400);
    env.Pump();
    env.Time().Advance(400);
    env.Pump();
    ASSERT_EQ(panel.m_nCurHmi, 1);
    const std::string row = panel.WindowText()[0];
    EXPECT_EQ(row.substr(0, 15), " A01{308}03.50V") << row;
    pView->OnAnalogChannelChanged(0, 7.25f, 1);
    env.Time().Advance(400);
    env.Pump();
    EXPECT_EQ(panel.WindowText()[0].substr(0, 15), " A01{308}07.25V");
    env.Respond().Expect(CQuestionDlg::IDD, [](platform::test::DialogDriver& d) { d.Cancel(); });
    Command(ID_VIEW_FBD);
}

// Edit > HMI/Text opens each screen as the panel draws it without live values. Clock switch B003 (interval
// month, number 1) gets its "Current value" row on row 0 at one OK and comparator B002 its "A1(unit)" row on
// row 1 at the next. Opened again, row 0 reads R01:##.##.## and row 1 A01:##.##V (the input's volts and
// unit); the same after Undo, after Redo and on the screen Edit > Paste makes of a copy of H01 (copies keep
// no picture of their cells).
TEST_F(HmiEndToEnd, ReopenedScreensShowThePanelsPicture) {
    DrawProgram();
    AddBlock(23, "B002", CPoint(260, 400));
    auto* clock = static_cast<CRTC*>(AddBlock(22, "B003", CPoint(260, 520)));
    clock->m_nMode = 2, clock->m_nRtcNo = 1;
    for (const char* sym : {"B002", "B003"})
        pView->m_editor.CreateBlockPins(pView->m_editor.FindBlock(sym));
    auto pick = [](const char* symbol, int nCell, const char* field) {
        return [=](platform::test::DialogDriver& d) {
            PickField(d, symbol, nCell, field);
            d.Ok();
        };
    };
    env.Respond().Expect(CHmiEditorDlg::IDD, pick("B003", 0, "Current value"));
    Command(ID_EDIT_HMI_TEXT);
    env.Respond().Expect(CHmiEditorDlg::IDD, pick("B002", 16, "A1(unit)"));
    Command(ID_EDIT_HMI_TEXT);
    ASSERT_NE(FindHmi(pView, "H01"), nullptr);
    ASSERT_EQ(ScreenOf(FindHmi(pView, "H01")).substr(0, 20), std::string("\xF1R01 1          \xF1"
                                                                         "A01",
                                                                         20));

    const std::vector<int> clockRow{279, 329, 295, 296, 308, 282, 282, 293,
                                    282, 282, 293, 282, 282, 279, 279, 279};
    const std::vector<int> analogRow{279, 312, 295, 296, 308, 282, 282, 293,
                                     282, 282, 333, 279, 279, 279, 279, 279};
    const std::vector<int> blankRow(16, 279);
    // The editor opened on screen nScreen of the combo: its first two rows as shown, then Cancel.
    auto shownRows = [&](int nScreen) {
        std::vector<int> rows;
        env.Respond().Expect(CHmiEditorDlg::IDD, [&](platform::test::DialogDriver& d) {
            auto* dlg = dynamic_cast<CHmiEditorDlg*>(d.Dialog());
            ASSERT_NE(dlg, nullptr);
            d.SelectComboIndex(CHmiEditorDlg::kScreenCombo, nScreen);
            rows.assign(dlg->m_model.Cur().m_glyphs, dlg->m_model.Cur().m_glyphs + 32);
            d.Cancel();
        });
        Command(ID_EDIT_HMI_TEXT);
        return rows;
    };
    auto join = [](const std::vector<int>& a, const std::vector<int>& b) {
        std::vector<int> v = a;
        v.insert(v.end(), b.begin(), b.end());
        return v;
    };
    EXPECT_EQ(shownRows(0), join(clockRow, analogRow)) << "opened again";
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(shownRows(0), join(clockRow, blankRow)) << "after Undo";
    Command(ID_EDIT_REDO);
    EXPECT_EQ(shownRows(0), join(clockRow, analogRow)) << "after Redo";
    Command(ID_EDIT_SELECT_ALL);
    Command(ID_EDIT_COPY);
    Command(ID_EDIT_PASTE);
    int screens = 0;
    for (const CItemBase* p : pView->m_program.m_blockList.m_blocks)
        screens += p->m_nType == 10 ? 1 : 0;
    ASSERT_EQ(screens, 2) << "H01 and its pasted copy";
    EXPECT_EQ(shownRows(1), join(clockRow, analogRow)) << "the pasted screen";
}

// Edit > HMI/Text opened while the simulation runs shows the screens as the panel draws them without live
// values, as it does offline: timer B001's current value row (row 0), clock switch B003's clock row (row 1,
// interval month) and analog input 1's row (row 2) keep their placeholders although the timer runs, the
// PC's clock ticks and the input holds 3.5 V. OK stores those placeholders in H01, so the project file keeps
// no frozen run-time value.
TEST_F(HmiEndToEnd, EditorOpenedDuringTheSimulationShowsNoLiveValues) {
    DrawProgram();
    AddBlock(23, "B002", CPoint(260, 400));
    auto* clock = static_cast<CRTC*>(AddBlock(22, "B003", CPoint(260, 520)));
    clock->m_nMode = 2, clock->m_nRtcNo = 1;
    for (const char* sym : {"B002", "B003"})
        pView->m_editor.CreateBlockPins(pView->m_editor.FindBlock(sym));
    env.Respond().Expect(CHmiEditorDlg::IDD, [](platform::test::DialogDriver& d) {
        PickField(d, "B001", 0, "Current value(unit)");
        PickField(d, "B003", 16, "Current value");
        PickField(d, "B002", 32, "A1(unit)");
        d.Ok();
    });
    Command(ID_EDIT_HMI_TEXT);
    ASSERT_NE(FindHmi(pView, "H01"), nullptr);
    ASSERT_EQ(ScreenOf(FindHmi(pView, "H01")).substr(0, 36),
              std::string("\xF1T01 1          \xF1R01 1          \xF1"
                          "A01",
                          36));

    // The panel's pictures without live values, by hand: "T01=##.##Sec", "R01=##.##.##", "A01=##.##V".
    const std::vector<int> timerRow{279, 331, 295, 296, 308, 282, 282, 293,
                                    282, 282, 330, 348, 346, 279, 279, 279};
    const std::vector<int> clockRow{279, 329, 295, 296, 308, 282, 282, 293,
                                    282, 282, 293, 282, 282, 279, 279, 279};
    const std::vector<int> analogRow{279, 312, 295, 296, 308, 282, 282, 293,
                                     282, 282, 333, 279, 279, 279, 279, 279};
    std::vector<int> want = timerRow;
    want.insert(want.end(), clockRow.begin(), clockRow.end());
    want.insert(want.end(), analogRow.begin(), analogRow.end());

    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    pView->m_editor.FindBlock("I01")->m_nValue = 1;
    pView->OnAnalogChannelChanged(0, 3.5f, 1);
    const CTimer* t = static_cast<const CTimer*>(pView->m_editor.FindBlock("B001"));
    for (int i = 0; i < 5 && t->m_fCurValue1 <= 0.5f; ++i) {
        env.Time().Advance(400);
        env.Pump();
    }
    ASSERT_GT(t->m_fCurValue1, 0.5f) << "the timer runs";

    std::vector<int> shown;
    env.Respond().Expect(CHmiEditorDlg::IDD, [&](platform::test::DialogDriver& d) {
        auto* dlg = dynamic_cast<CHmiEditorDlg*>(d.Dialog());
        ASSERT_NE(dlg, nullptr);
        shown.assign(dlg->m_model.Cur().m_glyphs, dlg->m_model.Cur().m_glyphs + 48);
        d.Ok();
    });
    Command(ID_EDIT_HMI_TEXT);
    EXPECT_EQ(shown, want) << "the editor's picture";
    const CHMI* h = FindHmi(pView, "H01");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(std::vector<int>(h->m_nCellGlyph, h->m_nCellGlyph + 48), want) << "the glyphs OK stores";
    Command(ID_VIEW_SIMULATOR);
    EXPECT_EQ(pView->m_simulator.m_bSimulation, 0);
}

// Counter B002 (mode 1, number 1) gets its current value field at cell 0 of H01 and "ok" is typed behind it;
// counter B003, a 1 kHz compare counter (number 2), stays in the diagram as its last counter. Deleting B002
// on the sheet blanks all six cells of the field: the Write sends H01 with blanks there and "ok" in cells
// 6-7, no '#' left to show as text.
TEST_F(HmiEndToEnd, DeletedCounterLeavesNoneOfItsFieldToTheWrite) {
    DrawProgram();
    auto* first = static_cast<CCounter*>(AddBlock(21, "B002", CPoint(260, 400)));
    first->m_nMode = 0, first->m_nCounterNo = 1;
    auto* compare = static_cast<CCounter*>(AddBlock(21, "B003", CPoint(260, 560)));
    compare->m_nMode = 7, compare->m_nCounterNo = 2;
    CItemBase* q2 = AddBlock(5, "Q02", CPoint(460, 560));
    for (CItemBase* b : {static_cast<CItemBase*>(first), static_cast<CItemBase*>(compare), q2})
        pView->m_editor.CreateBlockPins(b);
    LinkPins(pView->m_program, "I01", "B003", "1");
    LinkPins(pView->m_program, "B003", "Q02", "1");
    pView->m_program.m_linkTable.RouteAll(pView->m_program.m_pinTable);
    env.Respond().Expect(CHmiEditorDlg::IDD, [](platform::test::DialogDriver& d) {
        PickField(d, "B002", 0, "Current value");
        auto* dlg = dynamic_cast<CHmiEditorDlg*>(d.Dialog());
        ASSERT_NE(dlg, nullptr);
        Click(d.Window(), dlg->LcdCell(6).CenterPoint());
        d.Press('O');
        d.Press('K');
        d.Ok();
    });
    Command(ID_EDIT_HMI_TEXT);
    ASSERT_NE(FindHmi(pView, "H01"), nullptr);
    ASSERT_EQ(ScreenOf(FindHmi(pView, "H01")).substr(0, 8), std::string("\xF2"
                                                                        "C01##ok"));

    const HWND hView = pView->GetSafeHwnd();
    const CPoint at = ClientOf(*pView, first->m_ptPos + CPoint(30, 30));
    platform::test::Move(hView, at);
    platform::test::Click(hView, at);
    ASSERT_EQ(pView->m_editor.m_selBlocks.size(), 1u);
    Command(ID_EDIT_DELETE);
    ASSERT_EQ(pView->m_editor.FindBlock("B002"), nullptr);
    const std::string blankField = std::string(6, ' ') + "ok" + std::string(8, ' ');
    EXPECT_EQ(ScreenOf(FindHmi(pView, "H01")).substr(0, 16), blankField);

    env.Respond().OnDialog(776, [](platform::test::DialogDriver& d) {
        if (auto* p = dynamic_cast<CMessageDlg*>(d.Dialog()))
            ADD_FAILURE() << (const char*)p->m_strText;
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(WriteAndReadBackH01().substr(0, 16), blankField);
}

// Counter B003 (mode 1, number 2) gets its six-cell current value field at cell 0 of H01 with "ok" typed
// behind it. B003's dialog then sets it to mode 8, the 1 kHz compare counter: the field stays as it was.
// Counter B002, which comes before B003 in the diagram, is then set to mode 9 through its dialog: the first
// counter in mode 9 ends the field's search, so the field is dropped. All six cells it holds are blanked, the
// two '#' too (a mode-8 counter's field written four cells wide would leave them as text). B002 goes back to
// mode 1 (the Write takes no counter in mode 9) and the Write sends H01 with blanks there and "ok" in cells
// 6-7.
TEST_F(HmiEndToEnd, FieldWrittenBeforeItsCounterWentToModeEightIsDroppedWhole) {
    DrawProgram();
    auto* before = static_cast<CCounter*>(AddBlock(21, "B002", CPoint(260, 400)));
    before->m_nMode = 0, before->m_nCounterNo = 1;
    auto* own = static_cast<CCounter*>(AddBlock(21, "B003", CPoint(260, 560)));
    own->m_nMode = 0, own->m_nCounterNo = 2;
    for (CItemBase* b : {static_cast<CItemBase*>(before), static_cast<CItemBase*>(own)})
        pView->m_editor.CreateBlockPins(b);
    env.Respond().Expect(CHmiEditorDlg::IDD, [](platform::test::DialogDriver& d) {
        PickField(d, "B003", 0, "Current value");
        auto* dlg = dynamic_cast<CHmiEditorDlg*>(d.Dialog());
        ASSERT_NE(dlg, nullptr);
        Click(d.Window(), dlg->LcdCell(6).CenterPoint());
        d.Press('O');
        d.Press('K');
        d.Ok();
    });
    Command(ID_EDIT_HMI_TEXT);
    const std::string written = std::string("\xF2"
                                            "C02##ok") +
                                std::string(8, ' ');
    ASSERT_EQ(ScreenOf(FindHmi(pView, "H01")).substr(0, 16), written);

    // The counter's dialog, opened by a double click on the block: the mode list's entry index (index 0 is
    // mode 9, index m is mode m).
    const HWND hView = pView->GetSafeHwnd();
    int dialogs = 0;
    auto setMode = [&](CCounter* c, int nIndex) {
        env.Respond().Expect(CCounterDlg::IDD, [nIndex](platform::test::DialogDriver& d) {
            ASSERT_EQ(::SendMessage(d.Control(CCounterDlg::kModeCombo), CB_GETCOUNT, 0, 0), 9);
            d.SelectComboIndex(CCounterDlg::kModeCombo, nIndex);
            d.Ok();
        });
        const CPoint at = ClientOf(*pView, c->m_ptPos + CPoint(30, 30));
        platform::test::Move(hView, at);
        platform::test::DoubleClick(hView, at);
        ASSERT_EQ(env.Respond().DialogCount(CCounterDlg::IDD), ++dialogs);
    };
    ASSERT_NO_FATAL_FAILURE(setMode(own, 8));
    ASSERT_EQ(own->m_nMode, 7);
    EXPECT_EQ(ScreenOf(FindHmi(pView, "H01")).substr(0, 16), written) << "the field's counter is there";
    ASSERT_NO_FATAL_FAILURE(setMode(before, 0));
    ASSERT_EQ(before->m_nMode, 8);
    const std::string blankField = std::string(6, ' ') + "ok" + std::string(8, ' ');
    EXPECT_EQ(ScreenOf(FindHmi(pView, "H01")).substr(0, 16), blankField);
    ASSERT_NO_FATAL_FAILURE(setMode(before, 1));
    ASSERT_EQ(before->m_nMode, 0);
    EXPECT_EQ(ScreenOf(FindHmi(pView, "H01")).substr(0, 16), blankField);

    // The counters wired as a program the relay takes, then the Write.
    CItemBase* q2 = AddBlock(5, "Q02", CPoint(460, 560));
    CItemBase* q3 = AddBlock(5, "Q03", CPoint(460, 400));
    for (CItemBase* b : {q2, q3})
        pView->m_editor.CreateBlockPins(b);
    LinkPins(pView->m_program, "I01", "B003", "1");
    LinkPins(pView->m_program, "B003", "Q02", "1");
    LinkPins(pView->m_program, "I01", "B002", "1");
    LinkPins(pView->m_program, "B002", "Q03", "1");
    pView->m_program.m_linkTable.RouteAll(pView->m_program.m_pinTable);
    env.Respond().OnDialog(776, [](platform::test::DialogDriver& d) {
        if (auto* p = dynamic_cast<CMessageDlg*>(d.Dialog()))
            ADD_FAILURE() << (const char*)p->m_strText;
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(WriteAndReadBackH01().substr(0, 16), blankField);
}

// A screen read from the relay carries no picture of its fields (the relay keeps only the codes): the editor
// opened on it shows a data register's in-row field as its writer draws it, placeholder, "DR", the number's
// two digits and a placeholder (282, 315, 329, 295, 296, 282 for DR 01), not the field's codes "D01".
TEST_F(HmiEndToEnd, ReadScreenShowsADataRegisterFieldAsItsWriterDrawsIt) {
    DrawProgram();
    auto* dr = static_cast<CDR*>(AddBlock(39, "B002", CPoint(260, 320)));
    dr->m_nDrNo = 1;
    CItemBase* q2 = AddBlock(5, "Q02", CPoint(460, 320));
    pView->m_editor.CreateBlockPins(dr);
    pView->m_editor.CreateBlockPins(q2);
    LinkPins(pView->m_program, "B002", "Q02", "1");
    pView->m_program.m_linkTable.RouteAll(pView->m_program.m_pinTable);
    const std::vector<int> want = {282, 315, 329, 295, 296, 282};
    auto fieldGlyphs = [](CHmiEditorDlg* dlg) {
        std::vector<int> g;
        for (int c = 16; c < 22; ++c)
            g.push_back(dlg->m_model.Cur().m_glyphs[c]);
        return g;
    };
    std::vector<int> written, reopened;
    env.Respond().Expect(CHmiEditorDlg::IDD, [&](platform::test::DialogDriver& d) {
        auto* dlg = dynamic_cast<CHmiEditorDlg*>(d.Dialog());
        ASSERT_NE(dlg, nullptr);
        Click(d.Window(), dlg->LcdCell(16).CenterPoint());
        int item = -1;
        for (int i = 0; i < dlg->m_blockList.GetItemCount(); ++i)
            if (dlg->m_blockList.GetItemText(i, 0) == "B002")
                item = i;
        ASSERT_GE(item, 0);
        CRect rc;
        dlg->m_blockList.GetItemRect(item, &rc, LVIR_BOUNDS);
        Click(dlg->m_blockList.GetSafeHwnd(), rc.CenterPoint());
        ASSERT_STREQ(dlg->m_fieldList.GetItemText(0, 0), "Current value");
        dlg->m_fieldList.GetItemRect(0, &rc, LVIR_BOUNDS);
        Click(dlg->m_fieldList.GetSafeHwnd(), rc.CenterPoint());
        written = fieldGlyphs(dlg);
        d.Ok();
    });
    Command(ID_EDIT_HMI_TEXT);
    EXPECT_EQ(written, want);
    ASSERT_NE(FindHmi(pView, "H01"), nullptr);
    EXPECT_EQ(ScreenOf(FindHmi(pView, "H01")).substr(16, 6), std::string("\xF2" "D01##"));

    env.Respond().OnDialog(776, [](platform::test::DialogDriver& d) {
        if (auto* p = dynamic_cast<CMessageDlg*>(d.Dialog()))
            ADD_FAILURE() << (const char*)p->m_strText;
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(WriteAndReadBackH01().substr(16, 6), std::string("\xF2" "D01##"));
    env.Respond().ExpectMessageBox("The file Modified", IDNO); // the diagram is read over the edit
    pView->OnOnlineRead();
    env.Time().Advance(200);
    env.Pump();
    ASSERT_EQ(pView->m_session.m_bUploading, 0);
    ASSERT_NE(FindHmi(pView, "H01"), nullptr);
    EXPECT_EQ(ScreenOf(FindHmi(pView, "H01")).substr(16, 6), std::string("\xF2" "D01##"));
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());

    env.Respond().Expect(CHmiEditorDlg::IDD, [&](platform::test::DialogDriver& d) {
        auto* dlg = dynamic_cast<CHmiEditorDlg*>(d.Dialog());
        ASSERT_NE(dlg, nullptr);
        reopened = fieldGlyphs(dlg);
        d.Cancel();
    });
    Command(ID_EDIT_HMI_TEXT);
    EXPECT_EQ(reopened, want);
}


// A timer setting fed by a block's output shows that block's name, "B" and its number in three decimal
// digits: timer B001 (mode 1, its setting on pin 2) fed by B012 gets B, 0, 1, 2 from column 5 of its setting
// row, and the unit label stays in columns 10-12.
TEST_F(HmiEndToEnd, SettingFedByABlockOutputShowsTheBlocksName) {
    DrawProgram();
    CItemBase* source = AddBlock(20, "B012", CPoint(60, 400));
    pView->m_editor.CreateBlockPins(source);
    LinkPins(pView->m_program, "B012", "B001", "2");
    pView->m_program.m_linkTable.RouteAll(pView->m_program.m_pinTable);

    env.Respond().Expect(CHmiEditorDlg::IDD, [](platform::test::DialogDriver& d) {
        PickField(d, "B001", 0, "on delay time(unit)");
        d.Ok();
    });
    Command(ID_EDIT_HMI_TEXT);
    CHMI* h = FindHmi(pView, "H01");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(ScreenOf(h).substr(0, 6), std::string("\xF0" "T01 1", 6));
    // 'B' is glyph 66 + 247, the digits 295 + d, then a blank and the seconds' label.
    EXPECT_EQ(std::vector<int>(h->m_nCellGlyph + 5, h->m_nCellGlyph + 13),
              (std::vector<int>{313, 295, 296, 297, 279, 330, 348, 346}));
}

} // namespace
} // namespace fbd::test
