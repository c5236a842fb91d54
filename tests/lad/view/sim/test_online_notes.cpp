// What a Read does with the project's comments, on QuarnLAD's real view against the relay emulator over
// loopback: after a Write of the newer image the comment rows, their texts and the operand comments belong to
// the relay's program and a Read keeps them (from the menu, and when Monitor's "read the program first" is
// answered Yes); when they may belong to another program (a view that never wrote, a link given up by the
// settings dialog or by the link poll, a relay of firmware 2.5 written with the older image) the Read drops
// the operand comments and trims the comment rows away. The title block is the project's in every case.
#include "tests/lad/view/sim/OnlineViewFixture.h"

#include "lad/dialogs/AnalogOutputDlg.h"
#include "lad/link/image/LadImage.h"
#include "lad/link/transfer/OnlineCommands.h"

#include "common/link/SerialLink.h"
#include "common/link/dialogs/LinkComPortDlg.h"
#include "common/dialogs/BitMaskDlg.h"
#include "tools/relay-emulator/RelayFrame.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>

namespace lad::test {
namespace {

class LadReadNotesTest : public LadOnlineViewTest {
protected:
    // A comment row above grid line 1 (display row 1) with two texts, an operand comment on I01 and on the
    // timer T03, a title block text.
    void AddComments() {
        CLadProgram& p = view->m_program;
        p.m_lineFlags[1] = 1;
        p.m_nLineCount = p.m_nGridLines + 1;
        p.SetComment(1, 0, "Pump start");
        p.SetComment(1, 2, "see drawing 7");
        ASSERT_TRUE(p.m_notes.SetNote(CString("I01"), "start button"));
        ASSERT_TRUE(p.m_notes.SetNote(CString("T03"), "dry-run delay"));
        p.SetProjInfo(0, "Pump station 4");
    }
    // Monitor with its offer to read the program first answered Yes: the Read on timer 11, the run frame on
    // timer 13; then End online.
    void MonitorReadingFirst() {
        view->GetDocument()->SetModifiedFlag(FALSE);
        Answer(true);
        Command(ID_ONLINE_MONITOR);
        ASSERT_EQ(view->m_session.m_bMonitor, 1);
        ASSERT_EQ(view->m_session.m_bReading, 1);
        Advance(200);
        env.Pump();
        ASSERT_EQ(view->m_session.m_bReading, 0);
        Advance(200);
        env.Pump();
        EXPECT_EQ(Count("RU"), 1) << "the run frame after the Read";
        Command(ID_ONLINE_QUIT);
        env.Pump();
    }
    // Another PC writes the project's program into the relay: its image's frames go straight to the emulator.
    void WrittenElsewhere() {
        image::ImageTarget target;
        target.nStation = relay.Station();
        target.cBrand = CRelayProtocol::GetBrandLetter();
        target.nModelCode = view->DocModel()->m_nModelCode & 0xFF;
        target.used = transfer::UsageOfProgram(view->m_program);
        for (const image::ImageFrame& f : image::CLadImageWriter(view->m_program, target).BuildAll())
            relay.HandleFrame(f.bytes);
    }
    // Line 0 changed after the Write: the Read must bring the relay's I01 -> Q01 back.
    void EditLineZero() { Line(0, {"I02", "-", "-"}, "Q02"); }
    void ExpectRelayProgram() {
        const CLadProgram& p = view->m_program;
        EXPECT_EQ(std::string(p.m_cells + p.CellOffset(0, 0), 3), "I01");
        EXPECT_EQ(std::string(p.m_cells + p.CellOffset(0, 3) + 1, 3), "Q01");
        EXPECT_TRUE(view->GetDocument()->IsModified()) << "the project holds the relay's program now";
        EXPECT_EQ(p.ProjInfo(0), CString("Pump station 4")) << "the title block is the project's";
    }
};

TEST_F(LadReadNotesTest, AfterAWriteTheReadKeepsEveryComment) {
    struct Case {
        const char* name;
        std::function<void()> read;
    };
    const Case cases[] = {
        {"Read from the menu", [this] { Read(); }},
        {"Monitor, read first", [this] { MonitorReadingFirst(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Line(0, {"I01", "-", "-"}, "Q01");
        view->m_program.m_notes.RemoveAll();
        AddComments();
        relay.SetRunning(false);
        Linked();
        Write();
        EXPECT_EQ(view->m_session.m_bNotesStale, 0) << "the relay holds the project's program";
        EditLineZero();
        c.read();
        ASSERT_TRUE(env.Respond().VerifyAllAnswered());
        ExpectRelayProgram();
        const CLadProgram& p = view->m_program;
        EXPECT_EQ(p.m_nLineCount, p.m_nGridLines + 1) << "the comment row stays";
        EXPECT_EQ(p.m_lineFlags[1], 1);
        EXPECT_EQ(p.Comment(1, 0), CString("Pump start"));
        EXPECT_EQ(p.Comment(1, 2), CString("see drawing 7"));
        EXPECT_EQ(p.m_notes.GetNote("I01"), CString("start button"));
        EXPECT_EQ(p.m_notes.GetNote("T03"), CString("dry-run delay"));
    }
}

TEST_F(LadReadNotesTest, StaleCommentsAreDroppedAndTheCommentRowsTrimmed) {
    struct Case {
        const char* name;
        std::function<void()> stale; // from a linked view with the comments
    };
    const Case cases[] = {
        {"never written from this view", [this] { WrittenElsewhere(); }},
        {"written, then the link closed in the link settings dialog",
         [this] {
             Write();
             env.Respond().Expect(kLinkComPortTemplate,
                                  [](platform::test::DialogDriver& d) { d.Click(linkdlg::kCloseLink); });
             Command(ID_ONLINE_LINK);
             env.Pump();
             EXPECT_EQ(view->m_session.m_bCommPoll, 0);
             Linked();
         }},
        {"written, then the link poll lost the relay",
         [this] {
             Write();
             relay.InjectFault({relayemu::FaultKind::NoReply, -1, "MR", 0});
             ExpectLinkLostMessage(); // the user hears of the lost relay
             view->SetTimer(kTimerLinkPoll, 400, nullptr);
             Advance(400);
             env.Pump();
             EXPECT_TRUE(env.Respond().VerifyAllAnswered());
             EXPECT_EQ(view->m_session.m_bCommPoll, 0);
             relay.ClearFaults();
             Linked();
         }},
        {"written to a relay of firmware 2.5 (the older image)",
         [this] {
             relay.SetFirmware("2.5");
             Linked(relay.Station(), "2.5");
             Write();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        relay.SetFirmware("3.1");
        Line(0, {"I01", "-", "-"}, "Q01");
        view->m_program.m_notes.RemoveAll();
        AddComments();
        Linked();
        c.stale();
        EXPECT_EQ(view->m_session.m_bNotesStale, 1);
        EditLineZero();
        Read();
        ASSERT_TRUE(env.Respond().VerifyAllAnswered());
        ExpectRelayProgram();
        const CLadProgram& p = view->m_program;
        EXPECT_EQ(p.m_notes.GroupCount(), 0) << "the operand comments are gone";
        EXPECT_EQ(p.m_nLineCount, p.m_nGridLines) << "the comment rows are trimmed away";
        EXPECT_EQ(p.CommentRowCount(), 0);
        EXPECT_EQ(p.Comment(1, 0), CString());
    }
}

TEST_F(LadReadNotesTest, AReadBrokenMidwayLeavesTheProjectAsItWas) {
    struct Case {
        const char* name;
        relayemu::Fault fault;
    };
    const Case cases[] = {
        {"no reply to line frame 10 (the station probe answers)",
         {relayemu::FaultKind::NoReply, -1, "LR10", 0}},
        {"an error reply to the timer entry", {relayemu::FaultKind::ErrorCode, -1, "FRT01", 0}},
        {"an error reply to a user glyph", {relayemu::FaultKind::ErrorCode, -1, "UR20", 0}},
    };
    // Whatever the broken Read tells the user is answered.
    env.Respond().OnDialog(kMessageTemplate, [](platform::test::DialogDriver& d) { d.End(IDOK); });
    env.Respond().SetDefaultMessageBoxAnswer(IDOK);
    AddComments();
    Linked();
    relay.SetRunning(false);
    Line(1, {"I02", "-", "-"}, "T01");
    image::EntryBytes(view->m_program, LadTable::T, 1)[1] = 0x12;
    Write();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The project differs from the relay's program after the Write.
        Line(0, {"I03", "-", "-"}, "Q03");
        image::EntryBytes(view->m_program, LadTable::T, 1)[3] = 0x45;
        view->m_program.m_tbl60x32[27][5] = 0x5A;
        const CLadProgram before = view->m_program;
        relay.ClearFaults();
        relay.InjectFault(c.fault);
        Read();
        const CLadProgram& p = view->m_program;
        EXPECT_EQ(std::memcmp(p.m_cells, before.m_cells, sizeof p.m_cells), 0) << "the lines";
        EXPECT_EQ(std::memcmp(p.m_links, before.m_links, sizeof p.m_links), 0);
        for (int t = (int)LadTable::T; t <= (int)LadTable::MU; ++t) {
            const auto now = p.TableBytes((LadTable)t), was = before.TableBytes((LadTable)t);
            EXPECT_TRUE(std::equal(now.begin(), now.end(), was.begin(), was.end())) << "table " << t;
        }
        EXPECT_EQ(std::memcmp(p.m_hmiPages, before.m_hmiPages, sizeof p.m_hmiPages), 0);
        EXPECT_EQ(std::memcmp(p.m_tbl60x32, before.m_tbl60x32, sizeof p.m_tbl60x32), 0);
        EXPECT_EQ(p.m_nLineCount, before.m_nLineCount);
        EXPECT_EQ(std::memcmp(p.m_lineFlags, before.m_lineFlags, sizeof p.m_lineFlags), 0);
        EXPECT_EQ(std::memcmp(p.m_comments, before.m_comments, sizeof p.m_comments), 0);
        EXPECT_TRUE(p.m_notes == before.m_notes);
        EXPECT_EQ(std::memcmp(p.m_projInfo, before.m_projInfo, sizeof p.m_projInfo), 0);
        EXPECT_FALSE(view->GetDocument()->IsModified());
        relay.ClearFaults();
        if (!g_link.IsOpen() || !view->m_session.m_bCommPoll)
            Linked();
    }
}

TEST_F(LadReadNotesTest, ThePanelsOptionMaskGoesToTheRelayAndComesBack) {
    Linked();
    relay.SetRunning(false);
    // Panel Menu Entries: every box ticked for a clear word, the first box cleared sets bit 1 of the project's
    // register 216.
    auto clickFirstBox = [&] {
        env.Respond().Expect(280, [](platform::test::DialogDriver& d) {
            d.Click(CBitMaskDlg::kBoxIds[0]);
            d.Ok();
        });
        Command(ID_OPTIONS_PANEL_MENU);
        env.Pump();
    };
    clickFirstBox();
    ASSERT_EQ(view->m_program.m_drStoredValues[216 - 201], 2);
    relay.ClearLog();
    Write();
    // Registers 216-219: "HWDR", 216 as D8, four values, a sign place and five digits each.
    const std::string frame = relayemu::CloseFrame("\x02?01DHWDRD804000002000000000000000000");
    bool sent = false;
    for (const std::string& line : relay.Log())
        sent = sent || line == "> " + relayemu::FrameForLog(frame);
    EXPECT_TRUE(sent) << ::testing::PrintToString(relay.Log());
    // The box ticked again clears the project's word; the Read brings the relay's registers 208-227 back.
    clickFirstBox();
    ASSERT_EQ(view->m_program.m_drStoredValues[216 - 201], 0);
    Read();
    EXPECT_EQ(view->m_program.m_drStoredValues[216 - 201], 2);
}

// Edit > Analog Outputs sets AQ01 to current 0-20 mA: the Write sends register 208 as 1 ("HWDR", 208 as D0,
// four values of a sign place and five digits). Voltage chosen again in the project, a Read brings the relay's
// current mode back: the dialog shows it, and the project saved and opened keeps it.
TEST_F(LadReadNotesTest, AnalogOutputModeGoesToTheRelayAndComesBack) {
    Linked();
    relay.SetRunning(false);
    auto chooseMode = [&](CZephLADDERView* pView, int nMode) {
        env.Respond().Expect(CAnalogOutputDlg::IDD, [nMode](platform::test::DialogDriver& d) {
            d.SelectComboIndex(CAnalogOutputDlg::kModeCombos[0], nMode);
            d.Ok();
        });
        pView->SendMessage(WM_COMMAND, ID_EDIT_ANALOG_OUTPUTS, 0);
        env.Pump();
        ASSERT_TRUE(env.Respond().VerifyAllAnswered());
    };
    auto shownMode = [&](CZephLADDERView* pView) {
        CString text;
        env.Respond().Expect(CAnalogOutputDlg::IDD, [&text](platform::test::DialogDriver& d) {
            text = d.Text(CAnalogOutputDlg::kModeCombos[0]);
            d.Cancel();
        });
        pView->SendMessage(WM_COMMAND, ID_EDIT_ANALOG_OUTPUTS, 0);
        env.Pump();
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
        return std::string(text.GetString());
    };
    chooseMode(view, 1);
    relay.ClearLog();
    Write();
    const std::string frame = relayemu::CloseFrame("\x02?01DHWDRD004000001000000000000000000");
    EXPECT_TRUE(Sent(frame)) << ::testing::PrintToString(relay.Log());

    chooseMode(view, 0);
    ASSERT_EQ(shownMode(view), "Voltage 0-10V");
    Read();
    EXPECT_EQ(shownMode(view), "Current 0-20mA");

    const std::string saved = env.Folder() + "/aq-mode.cli";
    const std::string copy = env.Folder() + "/aq-mode-copy.cli";
    SaveAs(saved);
    std::filesystem::copy_file(saved, copy, std::filesystem::copy_options::overwrite_existing);
    Open(copy);
    CZephLADDERView* pOpened = ActiveView();
    ASSERT_NE(pOpened, view);
    view = pOpened; // the project opened in place of the old one, whose view is gone
    EXPECT_EQ(shownMode(view), "Current 0-20mA");
}

} // namespace
} // namespace lad::test
