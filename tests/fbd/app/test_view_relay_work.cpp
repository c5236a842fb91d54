// Work a user must not lose, through the real view of a started QuarnFBD linked over loopback TCP to the
// emulated relay: Monitor's offer to read the relay's program goes the way Online > Read goes (the save
// question of a modified project, the relay's model for the read program); after a Read (Online > Read, or
// Monitor's Yes to reading), Save and Close's Yes ask for a file name instead of writing the relay's program
// over the project's file; the Write that stopped a running relay starts it again with the Run command, so
// monitoring starts too.
#include "RelayProgramFixture.h"
#include "WireCheck.h"

#include "fbd/app/shell/ShellIds.h"

#include "common/dialogs/QuestionDlg.h"
#include "common/dialogs/MessageDlg.h"

#include "platform/testing/Input.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <tuple>
#include <utility>

namespace fbd::test {
namespace {

constexpr UINT kQuestionDlg = 775;
constexpr int kRelayModelIndex = 11; // the emulated relay's model code 0x10 in the brand's table

class ViewRelayWorkTest : public RelayProgramTest {
protected:
    const CItemBase* Find(const char* sym) const {
        for (const CItemBase* b : pView->m_program.m_blockList.m_blocks)
            if (b->m_strSymbol == sym)
                return b;
        return nullptr;
    }

    // An edit the user has not saved: a marker on the sheet.
    void EditUnsaved() {
        CItemBase* p = pView->m_editor.CreateBlockByType(8);
        p->m_nType = 8;
        p->m_strSymbol = "M05";
        pView->m_editor.AppendBlock(p);
        pDoc->SetModifiedFlag(TRUE);
    }

    void RunTimers(int ms) {
        env.Time().Advance(ms);
        env.Pump();
    }

    // Online > Write with the old-data question answered OK and "Write finished" shown, the relay's log
    // marked first.
    void WriteAnswered() {
        env.Respond().Expect(kQuestionDlg, [](platform::test::DialogDriver& d) { d.Ok(); }); // the old data
        env.Respond().ExpectMessageBox("Write finished", IDOK);
        Mark();
        pView->OnOnlineWrite();
        RunTimers(400);
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    }

    // Every message dialog from now on is closed with OK, its text kept in `shown`.
    void CollectMessages(std::vector<std::string>& shown) {
        env.Respond().OnDialog(CMessageDlg::IDD, [&shown](platform::test::DialogDriver& d) {
            if (auto* p = dynamic_cast<CMessageDlg*>(d.Dialog()))
                shown.emplace_back(p->m_strText.GetString());
            d.End(IDOK);
        });
    }

    // Online > Read of the relay's program (which the sheet then shows laid out and complete).
    void ReadRelaysProgram() {
        pDoc->SetModifiedFlag(FALSE);
        pView->OnOnlineRead();
        RunTimers(200);
        ASSERT_NE(Find("B001"), nullptr);
    }
};

// Monitor, Yes to the read, No to saving the modified project: the diagram is replaced by the relay's
// program, read for the relay's model, which the project takes.
TEST_F(ViewRelayWorkTest, MonitorsReadAsksToSaveAndTakesTheRelaysModel) {
    // The link took the relay of the project's model; the relay on the line is now one of another model (model
    // code 0x10), and no link poll ran since.
    relay.SetModelCode(CLorvoPCView::ModelCode((unsigned)kRelayModelIndex));
    ASSERT_NE(pDoc->m_nModelIndex, kRelayModelIndex);
    EditUnsaved();
    env.Respond().Expect(kQuestionDlg, [](platform::test::DialogDriver& d) { d.Ok(); });
    env.Respond().ExpectMessageBox("The file Modified!", IDNO);
    pView->OnMonitor();
    env.Pump();
    EXPECT_EQ(pView->m_session.m_bUploading, 1);
    RunTimers(200);
    EXPECT_EQ(pView->m_session.m_bUploading, 0);
    EXPECT_EQ(pDoc->m_nModelIndex, kRelayModelIndex);
    EXPECT_EQ(Find("M05"), nullptr);
    EXPECT_NE(Find("B001"), nullptr);
    EXPECT_NE(Find("Q01"), nullptr);
    EXPECT_EQ(pView->m_msgDlg.m_strText.Find("module data error"), -1);
    // The relay's program is started after the Read.
    RunTimers(400);
    EXPECT_TRUE(relay.Running());
    EXPECT_EQ(pView->m_session.m_bMonitoring, 1);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// Cancel at the save question: nothing is read, the diagram and the model stay, monitoring does not start.
TEST_F(ViewRelayWorkTest, MonitorsReadCancelledAtTheSaveQuestionKeepsTheDiagram) {
    EditUnsaved();
    const int model = pDoc->m_nModelIndex;
    env.Respond().Expect(kQuestionDlg, [](platform::test::DialogDriver& d) { d.Ok(); });
    env.Respond().ExpectMessageBox("The file Modified!", IDCANCEL);
    pView->OnMonitor();
    env.Pump();
    RunTimers(200);
    EXPECT_EQ(pView->m_session.m_bUploading, 0);
    EXPECT_EQ(pView->m_session.m_bMonitoring, 0);
    EXPECT_NE(Find("M05"), nullptr);
    EXPECT_EQ(Find("B001"), nullptr);
    EXPECT_EQ(pDoc->m_nModelIndex, model);
    EXPECT_TRUE(pDoc->IsModified());
    EXPECT_FALSE(relay.Running());
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// After Online > Read the diagram is the relay's program, without the comments and layout of the file the
// project came from: File > Save asks for a file name as Save As does. Cancel there writes nothing and keeps
// the question for the next Save; a name writes the read program there and the project's file keeps what it
// held; the Save after that writes the new file without asking. Close answered Yes to saving after a Read
// asks for a name the same way.
TEST_F(ViewRelayWorkTest, SaveAfterAReadAsksForAFileName) {
    const std::string mine = env.Folder() + "/mine.gfb", fromRelay = env.Folder() + "/from-relay.gfb",
                      atClose = env.Folder() + "/at-close.gfb";
    EditUnsaved();
    env.Respond().ExpectFileDialog(CString(mine.c_str()));
    Command(ID_FILE_SAVE_AS);
    const std::string mineBytes = FileBytes(mine);
    ASSERT_FALSE(mineBytes.empty());
    ASSERT_FALSE(pDoc->IsModified());

    Command(ID_ONLINE_READ);
    RunTimers(200);
    ASSERT_NE(Find("B001"), nullptr);
    ASSERT_EQ(Find("M05"), nullptr);
    EXPECT_TRUE(pDoc->IsModified());

    env.Respond().ExpectFileDialog(std::nullopt);
    Command(ID_FILE_SAVE);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_TRUE(FileBytes(mine) == mineBytes);
    EXPECT_TRUE(pDoc->IsModified());
    EXPECT_STREQ(pDoc->GetPathName().GetString(), mine.c_str());

    env.Respond().ExpectFileDialog(CString(fromRelay.c_str()));
    Command(ID_FILE_SAVE);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_TRUE(FileBytes(mine) == mineBytes) << "the project's own file keeps what it held";
    const std::string relayBytes = FileBytes(fromRelay);
    EXPECT_FALSE(relayBytes.empty());
    EXPECT_FALSE(pDoc->IsModified());
    EXPECT_STREQ(pDoc->GetPathName().GetString(), fromRelay.c_str());

    // The next Save goes to that file without a question (a file dialog here fails the test).
    EditUnsaved();
    Command(ID_FILE_SAVE);
    EXPECT_FALSE(pDoc->IsModified());
    EXPECT_TRUE(FileBytes(fromRelay) != relayBytes) << "the edit was written";

    // A second Read, then Close with Yes to saving: a name is asked for, and the file the project had keeps
    // its bytes.
    const std::string savedBytes = FileBytes(fromRelay);
    Command(ID_ONLINE_READ);
    RunTimers(200);
    ASSERT_EQ(Find("M05"), nullptr);
    ASSERT_TRUE(pDoc->IsModified());
    env.Respond().Expect(CYesNoCancelDlg::IDD, [](platform::test::DialogDriver& d) { d.Ok(); });
    env.Respond().ExpectFileDialog(CString(atClose.c_str()));
    Command(ID_FILE_CLOSE);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_TRUE(Docs().empty());
    pView = nullptr; // closed
    EXPECT_TRUE(FileBytes(fromRelay) == savedBytes);
    EXPECT_FALSE(FileBytes(atClose).empty());
}

// Monitor's Yes to reading replaces the diagram by the relay's program as Online > Read does: once the monitor
// has stopped, File > Save asks for a file name, and the project's file keeps what it held. No to reading
// keeps the diagram, and Save then writes the project's file without a question.
TEST_F(ViewRelayWorkTest, SaveAfterMonitorsReadAsksForAFileName) {
    const std::string own = env.Folder() + "/own.gfb";
    EditUnsaved();
    env.Respond().ExpectFileDialog(CString(own.c_str()));
    Command(ID_FILE_SAVE_AS);
    ASSERT_TRUE(env.Respond().VerifyAllAnswered());
    ASSERT_FALSE(FileBytes(own).empty());
    ASSERT_FALSE(pDoc->IsModified());

    // No to reading: the diagram stays; the next Save goes to own.gfb (a file dialog here fails the test).
    env.Respond().Expect(kQuestionDlg, [](platform::test::DialogDriver& d) { d.Cancel(); });
    Command(ID_VIEW_MONITOR);
    ASSERT_EQ(pView->m_session.m_bMonitoring, 1);
    ASSERT_NE(Find("M05"), nullptr);
    Command(ID_VIEW_MONITOR);
    ASSERT_EQ(pView->m_session.m_bMonitoring, 0);
    Command(ID_FILE_SAVE);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    const std::string ownBytes = FileBytes(own);
    ASSERT_FALSE(ownBytes.empty());

    // Yes to reading: the relay's program replaces the diagram, then the relay runs and is monitored.
    env.Respond().Expect(kQuestionDlg, [](platform::test::DialogDriver& d) { d.Ok(); });
    Command(ID_VIEW_MONITOR);
    RunTimers(200);
    ASSERT_NE(Find("B001"), nullptr);
    ASSERT_EQ(Find("M05"), nullptr);
    RunTimers(400);
    ASSERT_EQ(pView->m_session.m_bMonitoring, 1);
    Command(ID_VIEW_MONITOR);
    ASSERT_EQ(pView->m_session.m_bMonitoring, 0);

    env.Respond().ExpectFileDialog(std::nullopt);
    Command(ID_FILE_SAVE);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered()) << "Save asked for a file name";
    EXPECT_TRUE(FileBytes(own) == ownBytes) << "own.gfb keeps what it held";
    EXPECT_STREQ(pDoc->GetPathName().GetString(), own.c_str());
}

// A Write that stopped the running relay: Yes to starting it again is the Run command: the relay runs,
// monitoring starts without the read question and the relay no longer counts as stopped for the write.
// Both generations of the Write.
class WriteRunAgainTest : public ViewRelayWorkTest, public ::testing::WithParamInterface<float> {};

TEST_P(WriteRunAgainTest, YesStartsTheRelayAndMonitoring) {
    const float firmware = GetParam();
    relay.SetModelCode(pDoc->m_nModelCode & 0xFF); // a relay of the project's model
    Link(firmware);
    if (firmware <= 2.5f)
        KeepOnRelay(firmware);
    ReadRelaysProgram();
    relay.SetRunning(true);
    env.Respond().Expect(kQuestionDlg, [](platform::test::DialogDriver& d) { d.Ok(); }); // stop to write?
    pView->OnOnlineWrite();
    env.Pump();
    ASSERT_EQ(pView->m_session.m_bDownloading, 1) << pView->m_msgDlg.m_strText.GetString();
    EXPECT_FALSE(relay.Running());
    env.Respond().ExpectMessageBox("Write finished", IDOK);
    env.Respond().Expect(kQuestionDlg, [](platform::test::DialogDriver& d) { d.Ok(); }); // run again?
    RunTimers(400);
    EXPECT_EQ(pView->m_session.m_bDownloading, 0);
    EXPECT_TRUE(relay.Running());
    EXPECT_EQ(pView->m_session.m_bMonitoring, 1);
    EXPECT_EQ(pView->m_session.m_bStoppedForWrite, 0);
    EXPECT_NE(Find("B001"), nullptr);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

INSTANTIATE_TEST_SUITE_P(Generations, WriteRunAgainTest, ::testing::Values(3.1f, 2.1f));

// A Write while the simulation runs, to a running relay: Yes to stopping it is the Stop command, so the
// simulation ends with it (the sheet is back to editing), and the relay is stopped too, so that it takes the
// clear and the records.
TEST_F(ViewRelayWorkTest, StoppingARunningRelayForTheWriteEndsTheSimulation) {
    relay.SetModelCode(pDoc->m_nModelCode & 0xFF); // a relay of the project's model
    Link(3.1f);
    ReadRelaysProgram();
    Command(ID_VIEW_SIMULATOR);
    ASSERT_TRUE(pView->m_simulator.m_bSimulation);
    relay.SetRunning(true);
    env.Respond().Expect(kQuestionDlg, [](platform::test::DialogDriver& d) { d.Ok(); }); // stop to write?
    pView->OnOnlineWrite();
    env.Pump();
    EXPECT_FALSE(pView->m_simulator.m_bSimulation) << "the simulation runs on";
    EXPECT_FALSE(relay.Running());
    ASSERT_EQ(pView->m_session.m_bDownloading, 1) << pView->m_msgDlg.m_strText.GetString();
    env.Respond().ExpectMessageBox("Write finished", IDOK);
    env.Respond().Expect(kQuestionDlg, [](platform::test::DialogDriver& d) { d.Cancel(); }); // run again?
    RunTimers(400);
    EXPECT_EQ(pView->m_session.m_bDownloading, 0);
    EXPECT_NE(Find("B001"), nullptr);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// Online > Write to a running relay, Yes to stopping it, and the relay answers the stop frame with an error
// each of the three times it is sent. The stop is the Stop command, whose failed frame ends only the Stop
// (its error text shown, no "Stop" in the status bar): the Write goes on with the edit-mode read and, the
// user having agreed to stop the relay for it, without the old-data question. A relay that stopped all the
// same takes the clear and the records ("Write finished", then the offer to run it again); a relay that ran
// on refuses the clear with its running error and the Write ends there, no record sent.
TEST_F(ViewRelayWorkTest, WriteGoesOnAfterAStopFrameTheRelayAnsweredWithAnError) {
    relay.SetModelCode(pDoc->m_nModelCode & 0xFF); // a relay of the project's model
    Link(3.1f);
    ReadRelaysProgram();
    std::vector<std::string> shown;
    CollectMessages(shown);
    // The letters of each request since Mark.
    auto letters = [this] {
        std::vector<std::string> out;
        for (const std::string& line : Requests(0))
            out.push_back(line.substr(10, 2));
        return out;
    };
    const struct {
        const char* name;
        bool stops; // the relay stops its program, then answers with the error
        std::vector<std::string> sent;
        std::vector<std::string> texts;
        bool written;
    } rows[] = {
        {"the relay runs on", false, {"SR", "SR", "MR", "ST", "ST", "ST", "SR", "CL", "CL", "CL"},
         {"Zeph the other error", "Run mode and command disable"}, false},
        {"the relay stopped", true, {"SR", "SR", "MR", "ST", "ST", "ST", "SR", "CL"}, {"Zeph the other error"},
         true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        relay.ClearFaults();
        if (row.stops) {
            relay.RegisterCommand({"ST", 10, 10, false, false, false, [](relayemu::RelayState& st, const std::string&) {
                                       st.config.running = false;
                                       return relayemu::Reply::Error('7');
                                   }});
        } else {
            relayemu::Fault stError; // the relay does nothing with the frame
            stError.kind = relayemu::FaultKind::ErrorCode;
            stError.param = '7';
            stError.count = 3;
            stError.match = "ST";
            relay.InjectFault(stError);
        }
        relay.SetRunning(true);
        shown.clear();
        Frame()->SetStatusPane(2, "Run");
        env.Respond().Expect(kQuestionDlg, [](platform::test::DialogDriver& d) { d.Ok(); }); // stop to write?
        if (row.written) {
            env.Respond().ExpectMessageBox("Write finished", IDOK);
            env.Respond().Expect(kQuestionDlg, [](platform::test::DialogDriver& d) { d.Cancel(); }); // run?
        }
        Mark();
        Command(ID_ONLINE_WRITE);
        EXPECT_EQ(Frame()->m_wndStatusBar.GetPaneText(2), " Status:Run") << "the failed stop frame left the pane";
        RunTimers(400);
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
        std::vector<std::string> sent = letters();
        // What the Write sent up to the clear: the version read of each of its two checks, the mode read, the
        // stop frame's three attempts, the edit-mode read and the clear (the set-up, the records and the poll
        // come after it).
        for (size_t i = 0; i < sent.size(); ++i)
            if (sent[i] == "CL" && (i + 1 == sent.size() || sent[i + 1] != "CL")) {
                sent.resize(i + 1);
                break;
            }
        EXPECT_EQ(sent, row.sent);
        EXPECT_EQ(shown, row.texts);
        EXPECT_EQ(pView->m_session.m_bDownloading, 0);
        EXPECT_EQ(relay.Running(), !row.stops);
        const std::vector<std::string> all = letters();
        EXPECT_EQ(std::count(all.begin(), all.end(), "DW") > 0, row.written) << "records sent";
    }
}

// A Write whose set-up the relay answers with errors after the clear (SW and XW, which the Write does not
// check), and after the XW silence: timer 12 and the link poll fall due at the same 400 ms. Whichever goes
// first, the user hears "Communication Error!!!" once after the two error texts, and then that the relay now
// holds an incomplete program: the poll does not ask the relay while the Write's records wait, so it cannot
// take the Write's tick away. Both firmware generations.
class WriteCutAfterSetupTest : public ViewRelayWorkTest, public ::testing::WithParamInterface<float> {};

TEST_P(WriteCutAfterSetupTest, TheIncompleteProgramIsToldWhicheverTimerGoesFirst) {
    const float firmware = GetParam();
    relay.SetModelCode(pDoc->m_nModelCode & 0xFF); // a relay of the project's model
    Link(firmware);
    KeepOnRelay(firmware);
    ReadRelaysProgram();
    std::vector<std::string> shown;
    CollectMessages(shown);
    for (const UINT first : {kTimerLinkPoll, kTimerDownload}) {
        SCOPED_TRACE(first == kTimerLinkPoll ? "the link poll first" : "timer 12 first");
        relay.ClearFaults();
        if (!pView->m_session.m_bLinked)
            Link(firmware); // the first row's silence closed the link
        // The exchange sends a request three times before it gives up. The system settings frame (the first
        // "SW" frame after the clear) gets an error reply each time, then the XW; after the XW's third error
        // reply the relay answers nothing more (the records, the station probe, the poll's reads).
        relayemu::Fault swError;
        swError.kind = relayemu::FaultKind::ErrorCode;
        swError.param = '7';
        swError.count = 3;
        swError.match = "SW";
        relay.InjectFault(swError);
        auto xwErrors = std::make_shared<int>(0);
        relay.RegisterCommand(
            {"XW", 12, 10, false, false, false, [xwErrors](relayemu::RelayState& st, const std::string&) {
                 if (++*xwErrors == 3) {
                     relayemu::Fault silence;
                     silence.kind = relayemu::FaultKind::NoReply;
                     silence.count = -1;
                     st.faults.push_back(silence);
                 }
                 return relayemu::Reply::Error('7');
             }});
        shown.clear();
        env.Respond().Expect(kQuestionDlg, [](platform::test::DialogDriver& d) { d.Ok(); }); // the old data
        // Once (a second box would be one nobody expected).
        env.Respond().ExpectMessageBox("the relay now holds an incomplete program", IDOK);
        Command(ID_ONLINE_WRITE);
        ASSERT_EQ(shown.size(), 2u);
        pView->SendMessage(WM_TIMER, first, 0); // falls due first
        RunTimers(400);
        RunTimers(400);
        EXPECT_EQ(shown, (std::vector<std::string>{"Zeph the other error", "Zeph the other error",
                                                   "Communication Error!!!"}));
        EXPECT_TRUE(env.Respond().VerifyAllAnswered()) << "the incomplete-program notice";
        EXPECT_EQ(pView->m_session.m_bDownloading, 0);
        EXPECT_FALSE(relay.Running());
    }
}

INSTANTIATE_TEST_SUITE_P(Generations, WriteCutAfterSetupTest, ::testing::Values(3.1f, 2.1f));

// Where a Read puts the blocks it makes before its alignment: 10 across and down, or, along a side where the
// sheet (one page of 1090 x 680 at the view's zoom) is narrower than the view's client area, half the
// difference, truncated. The user sizes the main window so that the client area is exactly as large as the
// sheet at zoom 0.8 (872 x 544: 10 and 10), one pixel larger (half a pixel: 0 and 0), and 900 x 600 zoomed
// out once to 0.64 (a sheet of 697.6 x 435.2: 101 and 82). The HMI block H01, which the alignment leaves
// where it is, stands there after the Read; Edit > Undo shows the diagram as read, every block made from a
// record (B001, Q01, H01) at that point. Both firmware generations of the Read.
class ReadOriginTest : public ViewRelayWorkTest, public ::testing::WithParamInterface<float> {};

TEST_P(ReadOriginTest, BlocksStandAtTheOriginOfTheSheetAndTheView) {
    const float firmware = GetParam();
    auto& h = static_cast<CHMI&>(m_builder.Add(10, "H01"));
    std::memset(h.m_screen, ' ', sizeof h.m_screen);
    m_builder.In("H01", "1", "I01");
    KeepOnRelay(firmware);
    Link(firmware);
    const struct {
        CSize client;
        bool zoomOut;
        CPoint origin;
    } rows[] = {{{872, 544}, false, {10, 10}}, {{873, 545}, false, {0, 0}}, {{900, 600}, true, {101, 82}}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "client " << r.client.cx << " x " << r.client.cy);
        if (r.zoomOut)
            Command(ID_VIEW_ZOOM_OUT);
        SizeViewClient(pView, r.client);
        CRect client;
        pView->GetClientRect(&client);
        ASSERT_EQ(client.Size(), r.client);
        ASSERT_EQ(pView->m_program.m_nPagesAcross, 1);
        ASSERT_EQ(pView->m_program.m_nPagesDown, 1);
        if (pDoc->IsModified())
            env.Respond().ExpectMessageBox("The file Modified!", IDNO);
        Command(ID_ONLINE_READ);
        RunTimers(200);
        ASSERT_NE(Find("B001"), nullptr);
        ASSERT_NE(Find("H01"), nullptr);
        EXPECT_EQ(Find("H01")->m_ptPos, r.origin) << "left where the Read put it";
        Command(ID_EDIT_UNDO);
        for (const char* sym : {"B001", "Q01", "H01"}) {
            ASSERT_NE(Find(sym), nullptr) << sym;
            EXPECT_EQ(Find(sym)->m_ptPos, r.origin) << sym << " as read";
        }
        Command(ID_EDIT_REDO);
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    }
}

INSTANTIATE_TEST_SUITE_P(Generations, ReadOriginTest, ::testing::Values(3.1f, 2.1f));

// The layout after a Read draws every net apart. The relay's I01 AND I02 (B001) into Q01 stands as
// Automatic Alignment puts it: Q01 at (961, 40), B001 at (833, 40), I01 and I02 at (705, 40) and (705, 164).
// I01's wire turns at x = (833 + 765) / 2 = 799 into B001's input 1 at (833, 55); I02's, whose first place
// (823 + 765) / 2 = 794 would end it along I01's wire at y = 70, and whose next, 804, would run into input 2
// at y = 70 in line with I01's wire, 5 units after its end (the two read as one), turns at 814 and goes
// across from there to input 2 at (833, 70).
TEST_F(ViewRelayWorkTest, ReadDrawsTwoInputsIntoOneGateApart) {
    relay.SetModelCode(pDoc->m_nModelCode & 0xFF); // a relay of the project's model
    ReadRelaysProgram();
    CSheetEditor& e = pView->m_editor;
    EXPECT_EQ(Find("B001")->m_ptPos, CPoint(833, 40));
    EXPECT_EQ(Find("I02")->m_ptPos, CPoint(705, 164));
    std::vector<CPoint> i01, i02;
    for (int i = 0; i < e.m_linkTable.Size(); ++i) {
        const LinkRecord& l = e.LinkAt(i);
        if (l.m_strTo == "B001")
            (l.m_strFrom == "I01" ? i01 : i02).assign(l.m_points.begin(), l.m_points.end());
    }
    EXPECT_EQ(i01, (std::vector<CPoint>{{799, 70}, {799, 70}, {799, 55}, {799, 55}}));
    EXPECT_EQ(i02, (std::vector<CPoint>{{814, 194}, {814, 194}, {814, 70}, {814, 70}}));
    EXPECT_EQ(WiresThatMeet(e), std::vector<std::string>());
}

// A program of the size a user writes, on all six inputs of the model: four gates of two inputs and one of
// three (AND, OR, XOR), a NOT, three outputs and a marker, with nets that fan out to two and three blocks.
// After the Read (laid out over five columns) every one of its 16 links has its four bend points, and no two
// nets meet anywhere on the sheet.
TEST_F(ViewRelayWorkTest, ReadLaysOutALargerProgramWithEveryNetApart) {
    image::test::ProgramBuilder& b = m_builder;
    for (const char* in : {"I03", "I04", "I05", "I06"})
        b.Add(2, in);
    // Each block with the blocks that feed its inputs 1, 2, 3 (the fixture's B001 and Q01 stand already).
    struct Fed {
        int nType;
        const char* symbol;
        std::vector<const char*> sources;
    } blocks[] = {
        {28, "B002", {"I03", "I04"}},   {24, "B003", {"I05", "I06"}}, {28, "B004", {"B001", "B002", "B003"}},
        {30, "B005", {"B002", "B003"}}, {31, "B006", {"B005"}},       {5, "Q02", {"B004"}},
        {5, "Q03", {"B006"}},           {8, "M01", {"B003"}}};
    for (const Fed& f : blocks) {
        b.Add(f.nType, f.symbol);
        for (size_t k = 0; k < f.sources.size(); ++k)
            b.In(f.symbol, std::to_string(k + 1).c_str(), f.sources[k]);
    }
    KeepOnRelay(3.1f);
    relay.SetModelCode(pDoc->m_nModelCode & 0xFF);
    ReadRelaysProgram();
    CSheetEditor& e = pView->m_editor;
    ASSERT_EQ(e.m_blockList.Size(), 16);
    ASSERT_EQ(e.m_linkTable.Size(), 16);
    for (int i = 0; i < e.m_linkTable.Size(); ++i)
        EXPECT_EQ(e.LinkAt(i).m_points.size(), 4u) << i;
    EXPECT_EQ(WiresThatMeet(e), std::vector<std::string>());

    // The layout is the one Automatic Alignment gives: aligning again moves no block and no wire.
    std::vector<CPoint> places;
    std::vector<std::vector<CPoint>> wires;
    for (int i = 0; i < e.m_blockList.Size(); ++i)
        places.push_back(e.BlockAt(i)->m_ptPos);
    for (int i = 0; i < e.m_linkTable.Size(); ++i)
        wires.emplace_back(e.LinkAt(i).m_points.begin(), e.LinkAt(i).m_points.end());
    Command(ID_ALIGN_AUTO);
    for (int i = 0; i < e.m_blockList.Size(); ++i)
        EXPECT_EQ(e.BlockAt(i)->m_ptPos, places[(size_t)i]) << e.BlockAt(i)->m_strSymbol.GetString();
    ASSERT_EQ(e.m_linkTable.Size(), 16);
    for (int i = 0; i < e.m_linkTable.Size(); ++i)
        EXPECT_EQ(std::vector<CPoint>(e.LinkAt(i).m_points.begin(), e.LinkAt(i).m_points.end()),
                  wires[(size_t)i])
            << i;
}

// A Read replaces the whole diagram: what was selected on the sheet before goes with it, and nothing of the
// read program is selected. The Delete key afterwards deletes nothing (the read program keeps every block).
TEST_F(ViewRelayWorkTest, AReadLeavesNothingSelected) {
    EditUnsaved();
    pDoc->SetModifiedFlag(FALSE);
    Command(ID_EDIT_SELECT_ALL);
    ASSERT_EQ(pView->m_editor.m_nSelBlocks, 1);
    ReadRelaysProgram();
    EXPECT_EQ(pView->m_editor.m_bHasSelection, 0);
    EXPECT_EQ(pView->m_editor.m_nSelBlocks, 0);
    EXPECT_TRUE(pView->m_editor.m_selBlocks.empty());
    const int blocks = pView->m_program.m_blockList.Size();
    pView->SetFocus();
    platform::test::PressKey(VK_DELETE);
    EXPECT_EQ(pView->m_program.m_blockList.Size(), blocks) << "the Delete key deletes nothing";
    for (const char* sym : {"I01", "I02", "B001", "Q01"})
        EXPECT_NE(Find(sym), nullptr) << sym;
}

} // namespace
} // namespace fbd::test

namespace fbd::test {
namespace {

// Data registers 201-240 are one table of the project: what the Write sends (registers 208-227 in the "HW"
// records: a sign digit and five digits each) is what a Read brings back, and the simulation reads a
// register without a block of its own from it.
TEST_F(ViewRelayWorkTest, DataRegistersAboveTwoHundredAreOneTable) {
    relay.SetModelCode(pDoc->m_nModelCode & 0xFF); // a relay of the project's model
    ReadRelaysProgram();
    pView->m_program.m_specialDr[210 - 201] = 1234;
    pView->m_program.m_specialDr[227 - 201] = 42;
    env.Respond().Expect(kQuestionDlg, [](platform::test::DialogDriver& d) { d.Ok(); }); // the old data
    env.Respond().ExpectMessageBox("Write finished", IDOK);
    pView->OnOnlineWrite();
    RunTimers(400);
    const auto d0 = relay.Record("HRDRD004");
    ASSERT_TRUE(d0.has_value());
    EXPECT_NE(d0->find("000000000000001234"), std::string::npos) << *d0; // 208, 209, 210
    const auto e0 = relay.Record("HRDRE004");
    ASSERT_TRUE(e0.has_value());
    EXPECT_NE(e0->find("000042"), std::string::npos) << *e0; // 227 is the last of E0-E3

    std::fill(std::begin(pView->m_program.m_specialDr), std::end(pView->m_program.m_specialDr), 0);
    pDoc->SetModifiedFlag(FALSE);
    pView->OnOnlineRead();
    RunTimers(200);
    ASSERT_NE(Find("B001"), nullptr);
    EXPECT_EQ(pView->m_program.m_specialDr[210 - 201], 1234);
    EXPECT_EQ(pView->m_program.m_specialDr[227 - 201], 42);
    EXPECT_EQ(pView->m_simulator.m_engine.FindDrValue(210), 1234);
    EXPECT_EQ(pView->m_simulator.m_engine.FindDrValue(227), 42);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

} // namespace
} // namespace fbd::test

namespace fbd::test {
namespace {

// The Write's 'U' settings frame above firmware 3.0 carries the language, the character set, the brand
// setting shifted left by four (1 for this build's brand: "10"), system setting 8 and two zeros, two hex
// digits each; a relay of firmware 3.0 gets no such frame.
TEST_F(ViewRelayWorkTest, WriteSendsTheBrandSettingInTheUFrame) {
    relay.SetModelCode(pDoc->m_nModelCode & 0xFF); // a relay of the project's model
    ReadRelaysProgram();
    for (const float firmware : {3.1f, 3.0f}) {
        Link(firmware);
        pView->m_program.m_nPanelLanguage = 2;
        pView->m_program.m_nPanelCharset = 0;
        pView->m_program.m_sysSettings[8] = 3;
        WriteAnswered();
        int uFrames = 0;
        for (const std::string& line : Requests(1))
            if (line.rfind("> <02>?01DSWU", 0) == 0) {
                ++uFrames;
                EXPECT_EQ(line, Logged("SWU020010030000")) << firmware;
            }
        EXPECT_EQ(uFrames, firmware > 3.05f ? 1 : 0) << firmware;
    }
}

} // namespace
} // namespace fbd::test

namespace fbd::test {
namespace {

// The request a relay's log shows for a frame assembled by hand (its letters and data from byte 5).
std::string LoggedFrame(const std::string& frame) {
    return Logged(frame.substr(5, frame.size() - 8));
}

// An older relay's Write on the real view: I01 AND I02 (B001) drives Q01; B002 is a timer in mode 8 (timer 2,
// 1.50 s, started by I01), B003 a clock switch in mode 5 (Monday 07:30 to Friday 18:45), B004 a
// comparator in mode 6 whose inputs 2 and 3 are linked to Ai02 and Ai01, B005 one in mode 4 of Ai01 with the
// reference 2.50 V; I01 drives Y01, M01 and N01, listed before them, and B002-B005 drive Q02, Q03, M02, M03.
// The records are assembled by hand from the older record layouts; the coil areas go out as Q, M, N, Y. Below
// firmware 2.1 the timer ends the Write with "Data value over rang" (the text alone) before any record is
// sent.
class OlderWriteTest : public ViewRelayWorkTest, public ::testing::WithParamInterface<const char*> {
protected:
    void BuildProgram() {
        CTimer& t = m_builder.Add<CTimer>(20, "B002");
        t.m_nMode = 7, t.m_nTimerNo = 2, t.m_nPinCount = 4, t.m_nTimeBase1 = 0, t.m_fPreset1 = 1.5f;
        m_builder.In("B002", "1", "I01");
        m_builder.Free("B002", "2");
        m_builder.Out("B002");
        CRTC& r = m_builder.Add<CRTC>(22, "B003");
        r.m_nMode = 4, r.m_nRtcNo = 1, r.m_nOnWeekday = 1, r.m_nOffWeekday = 5, r.m_nOnHour = 7;
        r.m_nOnMinute = 30, r.m_nOffHour = 18, r.m_nOffMinute = 45, r.m_nPinCount = 2;
        m_builder.Free("B003", "1");
        m_builder.Out("B003");
        m_builder.Add<CAinput>(3, "Ai01");
        m_builder.Add<CAinput>(3, "Ai02");
        CAnalogCompare& g6 = m_builder.Add<CAnalogCompare>(23, "B004");
        g6.m_nMode = 5, g6.m_nBlockNo = 1, g6.m_fRefValue = 0.1f, g6.m_nPinCount = 5;
        m_builder.In("B004", "1", "I01");
        m_builder.In("B004", "2", "Ai02");
        m_builder.In("B004", "3", "Ai01");
        m_builder.Free("B004", "4");
        m_builder.Out("B004");
        CAnalogCompare& g4 = m_builder.Add<CAnalogCompare>(23, "B005");
        g4.m_nMode = 3, g4.m_nBlockNo = 2, g4.m_fRefValue = 2.5f, g4.m_nPinCount = 4;
        m_builder.In("B005", "1", "I02");
        m_builder.In("B005", "2", "Ai01");
        m_builder.Free("B005", "3");
        m_builder.Out("B005");
        for (const auto& [type, symbol] : {std::pair{7, "Y01"}, std::pair{8, "M01"}, std::pair{9, "N01"}}) {
            m_builder.Add(type, symbol).m_nPinCount = 2;
            m_builder.In(symbol, "1", "I01");
        }
        // Every block's output drives a coil (a program whose blocks' outputs go nowhere is refused).
        for (const auto& [type, coil, block] : {std::tuple{5, "Q02", "B002"}, std::tuple{5, "Q03", "B003"},
                                                std::tuple{8, "M02", "B004"}, std::tuple{8, "M03", "B005"}}) {
            m_builder.Add(type, coil).m_nPinCount = 2;
            m_builder.In(coil, "1", block);
        }
        UseBuiltProgram();
    }
    // The builder's program on the sheet, its pins as linking on the sheet leaves them.
    void UseBuiltProgram() {
        pView->m_program.RestoreDiagramFrom(m_builder.program);
        int n = 0;
        for (CItemBase* p : pView->m_program.m_blockList.m_blocks)
            p->m_ptPos = CPoint(40 + 300 * (n / 5), 40 + 180 * (n % 5)), ++n;
        // The pins as linking on the sheet leaves them: an input with a source is connected, an output
        // counts the inputs it feeds.
        auto& pins = pView->m_program.m_pinTable.m_pins;
        for (PinRecord& pin : pins) {
            if (pin.m_nPinKind == 0) {
                pin.m_bConnected = pin.m_strConnection.IsEmpty() ? 0 : 1;
                continue;
            }
            pin.m_nLinkCount = 0;
            for (const PinRecord& in : pins)
                if (in.m_nPinKind == 0 && in.m_nSourceId == pin.m_nPinId)
                    ++pin.m_nLinkCount;
            pin.m_bConnected = pin.m_nLinkCount > 0 ? 1 : 0;
        }
    }
    // Online > Write refused with "Data value over rang" and the block's name (none: the text alone) before
    // any record is sent.
    void ExpectWriteRefusedAt(const char* pszBlock) {
        std::vector<std::string> messages;
        ExpectMessage(messages);
        Mark();
        pView->OnOnlineWrite();
        RunTimers(400);
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
        const std::string text =
            *pszBlock ? "Data value over rang\n" + std::string(pszBlock) : "Data value over rang";
        EXPECT_EQ(messages, std::vector<std::string>{text});
        EXPECT_TRUE(ProgramRecords().empty());
    }
    // The block and coil records the relay got, in order.
    std::vector<std::string> ProgramRecords() {
        std::vector<std::string> out;
        for (const std::string& line : Requests(0))
            if (line.rfind("> <02>?01DDW", 0) == 0 || line.rfind("> <02>?01DOW", 0) == 0)
                out.push_back(line);
        return out;
    }
};

TEST_P(OlderWriteTest, RecordsOfTheOlderRelay) {
    const std::string firmware = GetParam();
    relay.SetModelCode(pDoc->m_nModelCode & 0xFF); // a relay of the project's model
    Link((float)std::atof(firmware.c_str()));
    ASSERT_STREQ(pView->m_session.m_strFirmwareText, firmware.c_str());
    KeepOnRelay((float)std::atof(firmware.c_str()));
    BuildProgram();
    if (firmware == "2.0") {
        ExpectWriteRefusedAt("");
        return;
    }
    WriteAnswered();
    const std::vector<std::string> hand = {
        LoggedFrame(image::test::Hand(24, "DW", {{7, "B0101"}, {12, "I01I02   "}})),
        LoggedFrame(image::test::Hand(30, "DW", {{7, "B021T802"}, {15, "I01   100150"}})),
        LoggedFrame(image::test::Hand(33, "DW", {{7, "B031R501"}, {15, " 00010507301845"}})),
        LoggedFrame(image::test::Hand(31, "DW", {{7, "B041G601"}, {15, "I01A01A020010"}})),
        LoggedFrame(image::test::Hand(31, "DW", {{7, "B051G402"}, {15, "I02A01A010250"}})),
        LoggedFrame(image::test::Hand(16, "OW", {{7, "Q01B01"}})),
        LoggedFrame(image::test::Hand(16, "OW", {{7, "Q02B02"}})),
        LoggedFrame(image::test::Hand(16, "OW", {{7, "Q03B03"}})),
        LoggedFrame(image::test::Hand(16, "OW", {{7, "M01I01"}})),
        LoggedFrame(image::test::Hand(16, "OW", {{7, "M02B04"}})),
        LoggedFrame(image::test::Hand(16, "OW", {{7, "M03B05"}})),
        LoggedFrame(image::test::Hand(16, "OW", {{7, "N01I01"}})),
        LoggedFrame(image::test::Hand(16, "OW", {{7, "Y01I01"}})),
    };
    EXPECT_EQ(ProgramRecords(), hand);
}

// A program of the older relay's blocks and one it has no record for: a MODBUS block (MU01 enabled by I03) or
// a truth table of four inputs (I03, I04, I05, I06), B002, driving Q02 beside B001 driving Q01. The Write is
// refused with "Data value over rang" and the block's name before the relay is asked to clear its program, so
// the relay keeps the program it had; the program is never written without B002, whose coil Q02 would name a
// source the relay does not have while the Write said "Write finished".
TEST_P(OlderWriteTest, ABlockTheOlderRelayLacksRefusesTheWrite) {
    const std::string firmware = GetParam();
    relay.SetModelCode(pDoc->m_nModelCode & 0xFF);
    Link((float)std::atof(firmware.c_str()));
    KeepOnRelay((float)std::atof(firmware.c_str()));
    const auto kept = relay.Image();
    for (const int kind : {57, 58}) {
        SCOPED_TRACE(kind == 57 ? "MODBUS" : "truth table");
        const image::test::ProgramBuilder base = m_builder;
        if (kind == 57) {
            CMU& mu = m_builder.Add<CMU>(57, "B002");
            mu.m_nMuNo = 1, mu.m_nPinCount = 2;
            m_builder.In("B002", "1", "I03");
        } else {
            CBoolean& bl = m_builder.Add<CBoolean>(58, "B002");
            bl.m_nTruthMask = 0x8001, bl.m_nPinCount = 5;
            for (const auto& [pin, source] :
                 {std::pair{"1", "I03"}, std::pair{"2", "I04"}, std::pair{"3", "I05"}, std::pair{"4", "I06"}})
                m_builder.In("B002", pin, source);
        }
        m_builder.Out("B002");
        m_builder.Add(5, "Q02").m_nPinCount = 2;
        m_builder.In("Q02", "1", "B002");
        UseBuiltProgram();
        m_builder = base;
        ExpectWriteRefusedAt("B002");
        for (const std::string& line : Requests(0))
            EXPECT_EQ(line.find("<02>?01DCL"), std::string::npos) << line;
        EXPECT_EQ(relay.Image(), kept) << "the relay keeps its program";
        EXPECT_EQ(pView->m_session.m_bDownloading, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Firmware, OlderWriteTest, ::testing::Values("2.0", "2.1", "2.5"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string s = info.param;
                             return "Fw" + s.substr(0, 1) + s.substr(2, 1);
                         });

} // namespace
} // namespace fbd::test
