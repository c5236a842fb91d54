// Read through the real view of a running QuarnFBD against the emulated relay over loopback TCP: the Read
// command arms timer 11, its tick on the virtual clock reads the relay's program, and the view takes it over
// with its links drawn; a Read whose reply is garbled midway leaves the open program as it was, with the
// exchange's message in the view's message dialog.
#include "AppTestSupport.h"
#include "ShellTestSupport.h"

#include "fbd/app/Globals.h"
#include "fbd/dialogs/CounterDlg.h"
#include "fbd/view/editor/EditorIds.h"

#include "common/link/SerialLink.h"
#include "common/link/dialogs/LinkComPortDlg.h"
#include "platform/serial/SerialSettings.h"
#include "platform/testing/Input.h"
#include "tools/relay-emulator/RelayFrame.h"
#include "tools/relay-emulator/RelayServer.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <atomic>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace fbd::test {
namespace {

class ViewTransferTest : public ViewTest {
protected:
    relayemu::Relay relay;
    relayemu::RelayServer server{relay};

    void SetUp() override {
        ViewTest::SetUp();
        if (HasFatalFailure())
            return;
        // The relay is of the project's model and keeps I01 AND I02 (B001) driving Q01.
        relay.SetModelCode(pDoc->m_nModelCode & 0xFF);
        relay.SetStation(pDoc->m_nStationId);
        ASSERT_TRUE(server.ListenTcp(0));
        ASSERT_TRUE(server.Start());
        platform::SetSerialTcpDataPort(server.TcpPort());
        platform::SetSerialTimeoutScale(0.5);
        char head[8];
        std::snprintf(head, sizeof head, "\x02?%02dD", pDoc->m_nStationId);
        relay.HandleFrame(relayemu::CloseFrame(std::string(head) + "DWB00101I01 I02  000"));
        relay.HandleFrame(relayemu::CloseFrame(std::string(head) + "OWQ01B001"));
        OpenLink();
        pView->m_session.m_bLinked = 1;
        pView->m_session.m_fFirmwareVersion = 3.1f;
        pView->m_session.m_strFirmwareText = "3.1";
        pDoc->SetModifiedFlag(FALSE);
    }

    void TearDown() override {
        g_link.Close();
        server.Stop();
        platform::ResetSerialSettings();
        ShellTest::TearDown();
    }

    void OpenLink() {
        g_link.Close();
        g_link.SetProgram(RelayProgram::Fbd);
        g_link.m_peerAddr = SOCKADDR_IN{};
        g_link.m_peerAddr.sin_family = AF_INET;
        g_link.m_peerAddr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(g_link.Open("TCPIP", 19200, 2048, 2048), 0);
        g_link.Setup(19200, 8, 0, 0);
    }

    // The first model of the list whose code differs from the project's and that can (bFits) or cannot run
    // the project's diagram; -1 when there is none.
    int OtherModel(bool bFits) const {
        const int docCode = pDoc->m_nModelCode & 0xFF;
        for (int i = 0; i < (int)pDoc->m_pModels.size(); ++i) {
            const int code = CLorvoPCView::ModelCode((unsigned)i);
            const bool fits = !((code & 0x01) && !(docCode & 0x01)) && !((docCode & 0x04) && !(code & 0x04)) &&
                              !((code & 0x08) && !(docCode & 0x08)) && !((docCode & 0x10) && !(code & 0x10)) &&
                              !((docCode & 0x20) && !(code & 0x20));
            if (fits == bFits && code != docCode)
                return i;
        }
        return -1;
    }

    const CItemBase* Find(const char* sym) const {
        for (const CItemBase* b : pView->m_program.m_blockList.m_blocks)
            if (b->m_strSymbol == sym)
                return b;
        return nullptr;
    }

    // A request frame from station, brand letter and body ("DW..."), closed with its checksum.
    std::string RequestFrame(const std::string& body) const {
        char head[8];
        std::snprintf(head, sizeof head, "\x02?%02dD", pDoc->m_nStationId);
        return relayemu::CloseFrame(std::string(head) + body);
    }

    // The relay's request bodies (bytes from 5, without checksum and ETX) that begin with prefix.
    std::vector<std::string> Sent(const std::string& prefix) {
        std::vector<std::string> out;
        for (const std::string& b : relayemu::LoggedRequestBodies(relay.Log()))
            if (b.rfind(prefix, 0) == 0)
                out.push_back(b);
        return out;
    }

    // Online > Write answered as a user does: OK to the old-data question, OK to the notice at its end.
    void WriteThroughTheView() {
        env.Respond().Expect(CQuestionDlg::IDD, [](platform::test::DialogDriver& d) { d.End(IDOK); });
        pView->OnOnlineWrite();
        env.Respond().ExpectMessageBox("Write finished", IDOK);
        env.Time().Advance(400);
        env.Pump();
        EXPECT_EQ(pView->m_session.m_bDownloading, 0);
    }

    // The open port links the view anew (the notice after the link answered OK).
    void LinkThisView() {
        pView->m_session.m_bLinked = 0;
        env.Respond().SetDefaultMessageBoxAnswer(IDOK); // "linked with PC"
        pView->LinkOpenedPort(FALSE, 0, 99);
        env.Pump();
    }
};

TEST_F(ViewTransferTest, ReadTakesTheRelaysProgramOver) {
    pView->OnOnlineRead();
    EXPECT_EQ(pView->m_session.m_bUploading, 1);
    env.Time().Advance(200);
    env.Pump();
    EXPECT_EQ(pView->m_session.m_bUploading, 0);
    ASSERT_NE(Find("B001"), nullptr);
    ASSERT_NE(Find("Q01"), nullptr);
    ASSERT_NE(Find("I01"), nullptr);
    ASSERT_NE(Find("I02"), nullptr);
    // Three links drawn from the resolved sources: I01 and I02 into B001, B001 into Q01.
    EXPECT_EQ(pView->m_program.m_linkTable.Size(), 3);
    // The blocks are laid out along the links: no two share a place, and the block stands left of its output.
    const auto& blocks = pView->m_program.m_blockList.m_blocks;
    for (size_t i = 0; i < blocks.size(); ++i)
        for (size_t j = i + 1; j < blocks.size(); ++j)
            EXPECT_NE(blocks[i]->m_ptPos, blocks[j]->m_ptPos)
                << blocks[i]->m_strSymbol.GetString() << " " << blocks[j]->m_strSymbol.GetString();
    EXPECT_LT(Find("B001")->m_ptPos.x, Find("Q01")->m_ptPos.x);
    EXPECT_LT(Find("I01")->m_ptPos.x, Find("B001")->m_ptPos.x);
    EXPECT_TRUE(pDoc->IsModified());
    // The Read of a saved project asks nothing and ends without a message: the sheet shows the relay's program.
    EXPECT_TRUE(env.Respond().Boxes().empty());
    // The undo history starts again from the emptied sheet: Edit > Undo gives the read blocks and links as they
    // came, before the alignment; Undo again the empty sheet, and nothing before it (the diagram the Read
    // replaced is gone); Redo twice the laid-out diagram.
    auto places = [&] {
        std::vector<CPoint> at;
        for (const CItemBase* b : pView->m_program.m_blockList.m_blocks)
            at.push_back(b->m_ptPos);
        return at;
    };
    const std::vector<CPoint> aligned = places();
    ASSERT_TRUE(pView->m_editor.CanUndo());
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(pView->m_program.m_blockList.Size(), 4);
    EXPECT_EQ(pView->m_program.m_linkTable.Size(), 3);
    EXPECT_NE(places(), aligned) << "the blocks stand as read, not laid out";
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(pView->m_program.m_blockList.Size(), 0);
    EXPECT_EQ(pView->m_program.m_linkTable.Size(), 0);
    EXPECT_FALSE(pView->m_editor.CanUndo());
    Command(ID_EDIT_REDO);
    Command(ID_EDIT_REDO);
    EXPECT_EQ(places(), aligned);
    EXPECT_EQ(pView->m_program.m_linkTable.Size(), 3);
    EXPECT_FALSE(pView->m_editor.CanRedo());
}

// A relay whose display language is code 12 (the ninth language with the second list at index 3). Online >
// Read into the new project takes the language as the relay gives it (firmware 3.1: the 'U' settings bytes
// 8-9, "0C"; firmware 3.0: the status reply's byte 7, 'C'), so the project's next Write sends the relay the
// language it has: on 3.1 "SW" with C and the 'U' settings frame with 0C; on 3.0 the Write's rule for a
// language past the eighth on firmware below 3.1 gives 0 in "SW", and no 'U' frame goes.
TEST_F(ViewTransferTest, ReadTakesTheRelaysLanguageAndTheNextWriteSendsIt) {
    const struct {
        const char* firmware;
        char sw;
        const char* swu; // the 'U' frame's language digits, or none
    } rows[] = {{"3.1", 'C', "0C"}, {"3.0", '0', nullptr}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.firmware);
        relay.SetFirmware(r.firmware);
        pView->m_session.m_fFirmwareVersion = (float)std::atof(r.firmware);
        pView->m_session.m_strFirmwareText = r.firmware;
        relay.With([](relayemu::RelayState& st) {
            st.language = 'C';
            st.selectorSettings['U'] = "0C0000000000";
        });
        if (pDoc->IsModified())
            env.Respond().ExpectMessageBox("The file Modified!\nDo you want to save it?", IDNO);
        Command(ID_ONLINE_READ);
        env.Time().Advance(200);
        env.Pump();
        ASSERT_EQ(pView->m_session.m_bUploading, 0);
        ASSERT_NE(Find("B001"), nullptr);
        relay.ClearLog();
        WriteThroughTheView();
        std::vector<std::string> sw, swu;
        for (const std::string& b : Sent("SW"))
            if (b.size() > 2 && std::isxdigit((unsigned char)b[2]))
                sw.push_back(b);
            else if (b.rfind("SWU", 0) == 0)
                swu.push_back(b);
        ASSERT_EQ(sw.size(), 1u);
        EXPECT_EQ(sw[0][2], r.sw) << sw[0];
        if (r.swu == nullptr) {
            EXPECT_TRUE(swu.empty());
        } else {
            ASSERT_EQ(swu.size(), 1u);
            EXPECT_EQ(swu[0].substr(3, 2), r.swu) << swu[0];
        }
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    }
}

// Online > Read replaces the open diagram. An edited one only after the save question: Cancel keeps it and
// says nothing more; No lets the Read go on, and the Read ends without a message of its own. A diagram saved
// as it stands is replaced without a question.
TEST_F(ViewTransferTest, ReadAsksBeforeReplacingAnEditedDiagramOnly) {
    AddBlock(2, "I05", CPoint(100, 100));
    Command(ID_ALIGN_AUTO); // an edit: the project is modified
    ASSERT_TRUE(pDoc->IsModified());

    env.Respond().ExpectMessageBox("The file Modified!\nDo you want to save it?", IDCANCEL);
    Command(ID_ONLINE_READ);
    env.Time().Advance(400);
    env.Pump();
    EXPECT_NE(Find("I05"), nullptr);
    EXPECT_EQ(Find("B001"), nullptr);
    EXPECT_EQ(env.Respond().Boxes().size(), 1u);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());

    env.Respond().ExpectMessageBox("The file Modified!\nDo you want to save it?", IDNO);
    Command(ID_ONLINE_READ);
    env.Time().Advance(200);
    env.Pump();
    EXPECT_EQ(pView->m_session.m_bUploading, 0);
    EXPECT_EQ(Find("I05"), nullptr);
    EXPECT_NE(Find("B001"), nullptr);
    EXPECT_EQ(env.Respond().Boxes().size(), 2u);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());

    // Saved as it stands: the Read asks nothing and says nothing.
    env.Respond().ExpectFileDialog(CString((env.Folder() + "/read.gfb").c_str()));
    Command(ID_FILE_SAVE_AS);
    ASSERT_FALSE(pDoc->IsModified());
    Command(ID_ONLINE_READ);
    env.Time().Advance(200);
    env.Pump();
    EXPECT_EQ(pView->m_session.m_bUploading, 0);
    EXPECT_NE(Find("B001"), nullptr);
    EXPECT_EQ(env.Respond().Boxes().size(), 2u);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// Online > Read of a running relay goes to Monitor, whose offer to read the program first is taken: the read
// blocks show the relay's live values from the start. A high-speed counter (mode 8 on the relay) draws seven
// lines while monitoring (mode, number, fixed time, upper and lower value, current time and value), not the
// five of an editing sheet.
TEST_F(ViewTransferTest, ReadWhileMonitoringDrawsTheBlocksLive) {
    char head[8];
    std::snprintf(head, sizeof head, "\x02?%02dD", pDoc->m_nStationId);
    // B002: counter 01 in mode 8, input 1 from the high-speed input I01, fixed time 2.50, upper 100, lower 0.
    relay.HandleFrame(relayemu::CloseFrame(std::string(head) + "DWB0021C01    08I010002500000100" + "0000000"));
    relay.SetRunning(true);
    env.Respond().Expect(CQuestionDlg::IDD, [](platform::test::DialogDriver& d) { d.End(IDOK); });
    env.Respond().SetDefaultMessageBoxAnswer(IDOK); // a model without high-speed inputs says so
    Command(ID_ONLINE_READ);
    ASSERT_EQ(pView->m_session.m_bMonitoring, 1);
    env.Time().Advance(200);
    env.Pump();
    ASSERT_EQ(pView->m_session.m_bUploading, 0);
    auto* counter = dynamic_cast<const CCounter*>(Find("B002"));
    ASSERT_NE(counter, nullptr);
    ASSERT_EQ(counter->m_nMode, 7);
    pView->Invalidate(TRUE);
    pView->UpdateWindow();
    const std::string text = counter->m_strText3.GetString();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 7) << text;
    for (const CItemBase* b : pView->m_program.m_blockList.m_blocks)
        EXPECT_EQ(b->m_bMonitoring, 1) << b->m_strSymbol.GetString();
    for (const LinkRecord& l : pView->m_program.m_linkTable.m_links)
        EXPECT_EQ(l.m_bMonitoring, 1) << l.m_strFrom.GetString() << " " << l.m_strTo.GetString();
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// Online > Read of a program with two 1 kHz counters (mode 8 on the relay): the relay takes no third, so a
// counter placed afterwards is offered the seven slow modes only (the two 1 kHz entries need fewer than two
// fast counters in the project), whatever the project held before the Read.
TEST_F(ViewTransferTest, ReadFastCountersLimitTheNextCountersModes) {
    char head[8];
    std::snprintf(head, sizeof head, "\x02?%02dD", pDoc->m_nStationId);
    relay.HandleFrame(relayemu::CloseFrame(std::string(head) + "DWB0021C01    08I010002500000100" + "0000000"));
    relay.HandleFrame(relayemu::CloseFrame(std::string(head) + "DWB0031C02    08I020002500000100" + "0000000"));
    env.Respond().SetDefaultMessageBoxAnswer(IDOK); // a model without high-speed inputs says so
    Command(ID_ONLINE_READ);
    env.Time().Advance(200);
    env.Pump();
    ASSERT_EQ(pView->m_session.m_bUploading, 0);
    for (const char* symbol : {"B002", "B003"}) {
        auto* counter = dynamic_cast<const CCounter*>(Find(symbol));
        ASSERT_NE(counter, nullptr) << symbol;
        ASSERT_EQ(counter->m_nMode, 7) << symbol;
    }

    int entries = -1;
    env.Respond().Expect(CCounterDlg::IDD, [&](platform::test::DialogDriver& d) {
        entries = (int)::SendMessage(d.Control(CCounterDlg::kModeCombo), CB_GETCOUNT, 0, 0);
        d.Cancel();
    });
    Command(ID_TOOL_COUNTER);
    const CPoint c = ClientOf(*pView, CPoint(60, 560));
    platform::test::Move(pView->GetSafeHwnd(), c);
    platform::test::Click(pView->GetSafeHwnd(), c);
    Command(ID_TOOL_SELECT);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(entries, 7);
}

// A program too tall to align: besides B001 into Q01 the relay holds 44 more AND gates fed by I01 and I02
// whose outputs drive nothing. Each of them and Q01 stand in the right-hand column, 45 rows of 124 px: the
// last row's top is 40 + 44 x 124 = 5496, and 5496 + 64 needs 9 pages of 680 px, one more than alignment
// allows. The Read says so, keeps every block and link it read (unaligned) and leaves the view editing; Undo
// steps back to the same diagram as read (the alignment gave up), then to the empty sheet.
TEST_F(ViewTransferTest, ReadOfAProgramTooTallToAlignKeepsItAsRead) {
    char head[8];
    std::snprintf(head, sizeof head, "\x02?%02dD", pDoc->m_nStationId);
    for (int n = 2; n <= 45; ++n) {
        char rec[32];
        std::snprintf(rec, sizeof rec, "DWB%03d01I01 I02  000", n);
        relay.HandleFrame(relayemu::CloseFrame(std::string(head) + rec));
    }
    std::vector<CString> messages;
    env.Respond().Expect(CMessageDlg::IDD, [&](platform::test::DialogDriver& d) {
        messages.push_back(pView->m_msgDlg.m_strText);
        d.End(IDOK);
    });
    pView->OnOnlineRead();
    env.Time().Advance(200);
    env.Pump();
    EXPECT_EQ(pView->m_session.m_bUploading, 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], CString("The blocks is too many to align automatically"));
    // 45 gates, Q01, I01 and I02; two links into each gate and B001's into Q01.
    EXPECT_EQ(pView->m_program.m_blockList.Size(), 48);
    EXPECT_EQ(pView->m_program.m_linkTable.Size(), 91);
    for (int n = 1; n <= 45; ++n) {
        CString name;
        name.Format("B%03d", n);
        EXPECT_NE(Find(name), nullptr) << n;
    }
    EXPECT_EQ(pView->m_session.m_bMonitoring, 0);
    EXPECT_EQ(pView->m_simulator.m_bSimulation, 0);
    EXPECT_TRUE(pDoc->IsModified());
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(pView->m_program.m_blockList.Size(), 48);
    EXPECT_EQ(pView->m_program.m_linkTable.Size(), 91);
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(pView->m_program.m_blockList.Size(), 0);
    EXPECT_FALSE(pView->m_editor.CanUndo());
}

// The toolbar's Undo and Redo show the history a Read leaves as soon as the Read ends: an alignment undone
// offers Redo; after the Read, Redo is greyed and Undo enabled (the read diagram steps back). The Read ends in
// a timer tick, and no idle time follows a tick to refresh the buttons: the tick is delivered here as the
// program's loop delivers it, with no idle processing after it.
TEST_F(ViewTransferTest, ReadSetsTheToolbarsUndoAndRedoAtOnce) {
    AddBlock(2, "I05", CPoint(100, 100));
    Command(ID_ALIGN_AUTO);
    Command(ID_EDIT_UNDO);
    env.Pump();
    auto shown = [&](UINT nId) {
        platform::ToolBarButtonState state;
        EXPECT_TRUE(platform::GetToolBarButtonState(&Frame()->m_wndToolBar634, nId, &state));
        return state.enabled;
    };
    ASSERT_TRUE(shown(ID_EDIT_REDO)) << "the undone alignment can be done again";
    ASSERT_FALSE(shown(ID_EDIT_UNDO));
    env.Respond().ExpectMessageBox("The file Modified!\nDo you want to save it?", IDNO);
    pView->OnOnlineRead();
    ASSERT_EQ(pView->m_session.m_bUploading, 1);
    pView->SendMessage(WM_TIMER, kTimerUpload, 0);
    ASSERT_EQ(pView->m_session.m_bUploading, 0);
    ASSERT_NE(Find("B001"), nullptr);
    EXPECT_TRUE(pView->m_editor.CanUndo());
    EXPECT_FALSE(pView->m_editor.CanRedo());
    EXPECT_TRUE(shown(ID_EDIT_UNDO)) << "the toolbar shows the Undo of the history as read";
    EXPECT_FALSE(shown(ID_EDIT_REDO));
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// After Online > Read the online toolbar's Monitor, Run, Read, Write and Simulator buttons are enabled as the
// Online menu offers them: grey while the Read waits for its tick, enabled right after the tick that ends it
// (delivered as the program's loop delivers it, with no idle processing after it).
TEST_F(ViewTransferTest, TheOnlineToolbarFollowsTheEndOfARead) {
    const UINT commands[] = {ID_VIEW_MONITOR, ID_ONLINE_RUN, ID_ONLINE_READ, ID_ONLINE_WRITE, ID_VIEW_SIMULATOR};
    auto shown = [&](UINT nId) {
        platform::ToolBarButtonState state;
        EXPECT_TRUE(platform::GetToolBarButtonState(&Frame()->m_wndToolBar131, nId, &state)) << nId;
        return state.enabled;
    };
    env.Pump();
    for (UINT nId : commands)
        ASSERT_TRUE(shown(nId)) << nId << " enabled on the linked project";
    Command(ID_ONLINE_READ);
    ASSERT_EQ(pView->m_session.m_bUploading, 1);
    env.Pump();
    for (UINT nId : commands)
        EXPECT_FALSE(shown(nId)) << nId << " grey while the Read waits";
    pView->SendMessage(WM_TIMER, kTimerUpload, 0);
    ASSERT_EQ(pView->m_session.m_bUploading, 0);
    ASSERT_NE(Find("B001"), nullptr);
    for (UINT nId : commands)
        EXPECT_TRUE(shown(nId)) << nId << " enabled on the toolbar after the Read";
}

// The program read from the relay written back into the emptied relay through the view: the old-data
// question, timer 12, the progress window with its caption, the notice, and the relay keeps the records.
TEST_F(ViewTransferTest, WriteSendsTheProgramWithProgress) {
    pView->OnOnlineRead();
    env.Time().Advance(200);
    env.Pump();
    ASSERT_NE(Find("B001"), nullptr);
    relay.With([](relayemu::RelayState& st) {
        st.image.clear();
        return 0;
    });
    env.Respond().Expect(CQuestionDlg::IDD, [](platform::test::DialogDriver& d) { d.End(IDOK); });
    pView->OnOnlineWrite();
    EXPECT_EQ(pView->m_session.m_bDownloading, 1);
    env.Respond().ExpectMessageBox("Write finished", IDOK);
    env.Time().Advance(400);
    env.Pump();
    EXPECT_EQ(pView->m_session.m_bDownloading, 0);
    EXPECT_TRUE(relay.Record("DRB001").has_value());
    EXPECT_TRUE(relay.Record("ORQ01").has_value());
    ASSERT_NE(pView->m_pProgressDlg, nullptr);
    CString caption;
    pView->m_pProgressDlg->GetDlgItemText(1281, caption);
    EXPECT_STREQ(caption.GetString(), "Write Editabel Character Points");
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// The line is cut during a Write, after the relay's program was cleared: in the block records, and in the
// glyph records that follow the end record. Besides the exchange's message the user is told plainly that the
// relay holds an incomplete program and must be written again; nothing starts the relay.
TEST_F(ViewTransferTest, ALineCutDuringAWriteSaysTheRelayHoldsAnIncompleteProgram) {
    pView->OnOnlineRead();
    env.Time().Advance(200);
    env.Pump();
    ASSERT_NE(Find("B001"), nullptr);
    for (const char* cutAt : {"OWQ01", "UW"}) {
        SCOPED_TRACE(cutAt);
        relay.ClearFaults();
        relay.With([](relayemu::RelayState& st) {
            st.image.clear();
            st.config.running = false;
            return 0;
        });
        relayemu::Fault cut;
        cut.kind = relayemu::FaultKind::NoReply;
        cut.count = -1;
        cut.match = cutAt;
        relay.InjectFault(cut);
        env.Respond().Expect(CQuestionDlg::IDD, [](platform::test::DialogDriver& d) { d.End(IDOK); });
        env.Respond().Expect(CMessageDlg::IDD, [](platform::test::DialogDriver& d) { d.End(IDOK); });
        env.Respond().ExpectMessageBox("the relay now holds an incomplete program", IDOK);
        pView->OnOnlineWrite();
        env.Time().Advance(400);
        env.Pump();
        EXPECT_EQ(pView->m_session.m_bDownloading, 0);
        EXPECT_STREQ(pView->m_msgDlg.m_strText.GetString(), "Communication Error!!!");
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
        EXPECT_FALSE(relay.Running());
    }
}

// The relay goes silent after the clear, at the set-up's SW or at the XW (replies the Write does not check),
// and answers no station probe either, so the failed exchange closes the link. On both firmware generations
// the user hears of it once ("Communication Error!!!" once), then the incomplete-program notice once: nothing
// more is sent into the closed link, neither the rest of the set-up nor the records on timer 12's tick, each
// of which would fail on the closed port and tell the error again.
TEST_F(ViewTransferTest, ARelayGoneDuringTheWritesSetUpIsToldOnce) {
    pView->OnOnlineRead();
    env.Time().Advance(200);
    env.Pump();
    ASSERT_NE(Find("B001"), nullptr);
    std::vector<std::string> shown;
    env.Respond().OnDialog(CMessageDlg::IDD, [&shown](platform::test::DialogDriver& d) {
        if (auto* p = dynamic_cast<CMessageDlg*>(d.Dialog()))
            shown.emplace_back(p->m_strText.GetString());
        d.End(IDOK);
    });
    struct Case {
        const char* firmware;
        const char* silentFrom; // the first request the relay leaves unanswered
    };
    const Case cases[] = {{"3.1", "SW"}, {"3.1", "XW"}, {"2.1", "SW"}, {"2.1", "XW"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string("firmware ") + k.firmware + ", silent from " + k.silentFrom);
        relay.ClearFaults();
        relay.SetFirmware(k.firmware);
        relay.With([](relayemu::RelayState& st) {
            st.config.running = false;
            return 0;
        });
        OpenLink();
        LinkThisView();
        ASSERT_EQ(pView->m_session.m_bLinked, 1);
        ASSERT_STREQ(pView->m_session.m_strFirmwareText.GetString(), k.firmware);
        for (const char* silent : {k.silentFrom, "IR"}) {
            relayemu::Fault gone;
            gone.kind = relayemu::FaultKind::NoReply;
            gone.count = -1;
            gone.match = silent;
            relay.InjectFault(gone);
        }
        shown.clear();
        const size_t boxesBefore = env.Respond().Boxes().size();
        env.Respond().Expect(CQuestionDlg::IDD, [](platform::test::DialogDriver& d) { d.End(IDOK); });
        pView->OnOnlineWrite();
        env.Time().Advance(400);
        env.Pump();
        env.Time().Advance(400);
        env.Pump();
        EXPECT_EQ(pView->m_session.m_bDownloading, 0);
        EXPECT_FALSE(g_link.IsOpen());
        EXPECT_EQ(shown, std::vector<std::string>{"Communication Error!!!"});
        int notices = 0;
        for (size_t i = boxesBefore; i < env.Respond().Boxes().size(); ++i)
            notices += env.Respond().Boxes()[i].text.Find("the relay now holds an incomplete program") >= 0;
        EXPECT_EQ(notices, 1);
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
        EXPECT_FALSE(relay.Running());
    }
}

TEST_F(ViewTransferTest, GarbledReplyMidwayLeavesTheProgram) {
    const CFbdProgram before = pView->m_program;
    relayemu::Fault fault;
    fault.kind = relayemu::FaultKind::BadChecksum;
    fault.count = -1;
    fault.match = "ORQ01";
    relay.InjectFault(fault);
    env.Respond().Expect(CMessageDlg::IDD, [](platform::test::DialogDriver& d) { d.End(IDOK); });
    pView->OnOnlineRead();
    env.Time().Advance(200);
    env.Pump();
    EXPECT_EQ(pView->m_session.m_bUploading, 0);
    EXPECT_TRUE(pView->m_program == before);
    EXPECT_STREQ(pView->m_msgDlg.m_strText.GetString(), "Communication Error!!!");
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// Link on an open port: a relay of the project's model links this view; a relay that cannot run the diagram
// gets a new project of its own model, which takes the link with one mode read (no second identification, no
// second notice) and then its settings read, while this view stays unlinked. The station search chosen in
// the dialog stays chosen for the new project, with the dialog's range, smaller end first.
TEST_F(ViewTransferTest, LinkOpensAProjectForAnotherModel) {
    pView->m_session.m_bLinked = 0;
    env.Respond().ExpectMessageBox("linked with PC", IDOK);
    pView->LinkOpenedPort(FALSE, 0, 99);
    env.Pump();
    EXPECT_EQ(pView->m_session.m_bLinked, 1);
    EXPECT_EQ(Docs().size(), 1u);
    pView->m_session.m_bLinked = 0;
    pView->m_session.KillLinkPoll();

    // A model whose code the project's model cannot run on.
    const int other = OtherModel(false);
    ASSERT_GE(other, 0);
    relay.SetModelCode(CLorvoPCView::ModelCode((unsigned)other));
    relay.ClearLog();
    pView->LinkOpenedPort(TRUE, 20, 5);
    env.Pump();
    EXPECT_EQ(pView->m_session.m_bLinked, 0);
    ASSERT_EQ(Docs().size(), 2u);
    CLorvoPCDoc* pNew = Docs()[1] == pDoc ? Docs()[0] : Docs()[1];
    EXPECT_EQ(pNew->m_nModelCode & 0xFF, CLorvoPCView::ModelCode((unsigned)other));
    ASSERT_NE(pNew->FirstView(), nullptr);
    const CRelaySession& linked = pNew->FirstView()->m_session;
    EXPECT_EQ(linked.m_bLinked, 1);
    EXPECT_EQ(g_link.GetHolder(), &linked);
    EXPECT_EQ(relayemu::LoggedRequestBodies(relay.Log()), (std::vector<std::string>{"MR", "SR", "MR", "MR", "SR"}));
    EXPECT_EQ(g_bSearchStationId.load(), 1);
    EXPECT_EQ(linked.m_nIdSearchFrom, 5);
    EXPECT_EQ(linked.m_nIdSearchTo, 20);
    EXPECT_EQ(linked.m_strFirmwareText, pView->m_session.m_strFirmwareText);
    // The status bar names the new project's model and shows the link.
    EXPECT_GE(Frame()->m_wndStatusBar.GetPaneText(4).Find(pNew->m_pModel->m_strName), 0);
    EXPECT_GE(Frame()->m_wndStatusBar.GetPaneText(3).Find(" ONLINE"), 0);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// The new project that takes the link of a relay of another model gets the capacity file of the relay's
// firmware, as a project linked at once does: the second file (99 blocks) up to 2.9, the first above.
TEST_F(ViewTransferTest, TheProjectOpenedForAnotherModelTakesTheCapacityFileOfTheFirmware) {
    const int other = OtherModel(false);
    ASSERT_GE(other, 0);
    relay.SetModelCode(CLorvoPCView::ModelCode((unsigned)other));
    const struct {
        const char* firmware;
        int typ2;
        int limit;
    } cases[] = {{"2.9", 1, 99}, {"3.0", 0, 260}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.firmware);
        relay.SetFirmware(k.firmware);
        const auto before = Docs();
        pView->m_session.m_bLinked = 0;
        pView->LinkOpenedPort(FALSE, 0, 99);
        env.Pump();
        EXPECT_EQ(pView->m_session.m_bLinked, 0);
        ASSERT_EQ(Docs().size(), before.size() + 1);
        CLorvoPCDoc* pNew = nullptr;
        for (CLorvoPCDoc* d : Docs())
            if (std::find(before.begin(), before.end(), d) == before.end())
                pNew = d;
        ASSERT_NE(pNew, nullptr);
        ASSERT_NE(pNew->FirstView(), nullptr);
        CRelaySession& linked = pNew->FirstView()->m_session;
        EXPECT_EQ(linked.m_bLinked, 1);
        EXPECT_STREQ(linked.m_strFirmwareText.GetString(), k.firmware);
        EXPECT_EQ(pNew->m_bUseTyp2, k.typ2);
        EXPECT_EQ(pNew->BlockLimit(), k.limit);
        // The port stays open for the next Link of the first project.
        linked.KillLinkPoll();
        linked.m_bLinked = 0;
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    }
}

// A relay whose code no brand table lists (the project's code with bit 0x80, which no model has and the check
// does not compare) is no refusal: its model bits fit the project's, so it is linked with the link's notice
// only, the project keeping its own model (the table names none for the code); a Write then goes through to
// the relay.
TEST_F(ViewTransferTest, ALinkAndAWriteLetTheModelBitsDecideForAnUnlistedCode) {
    const int docIndex = pDoc->m_nModelIndex;
    const int docCode = pDoc->m_nModelCode & 0xFF;
    ASSERT_NE(docIndex, pView->m_session.m_nLinkedModelIndex)
        << "the index the table leaves is another model's";
    const int code = docCode | 0x80;
    relay.SetModelCode(code);
    pView->m_session.m_bLinked = 0;
    env.Respond().ExpectMessageBox("linked with PC", IDOK);
    pView->LinkOpenedPort(FALSE, 0, 99);
    env.Pump();
    EXPECT_EQ(pView->m_session.m_bLinked, 1);
    EXPECT_EQ(Docs().size(), 1u) << "no project of another model";
    EXPECT_EQ(pDoc->m_nModelIndex, docIndex) << "the project was put on a model the relay is not";
    EXPECT_EQ(pDoc->m_nModelCode & 0xFF, docCode);
    EXPECT_GE(Frame()->m_wndStatusBar.GetPaneText(4).Find(pDoc->m_pModel->m_strName), 0);
    EXPECT_EQ(env.Respond().Boxes().size(), 1u) << "no word but the link's notice";
    EXPECT_TRUE(g_link.IsOpen());
    pView->m_session.KillLinkPoll();
    relay.ClearLog();
    WriteThroughTheView();
    EXPECT_FALSE(Sent("CL").empty()) << "the Write went on past its model check";
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    pView->m_session.m_bLinked = 0;
}

// Online > Stop with a linked relay that runs but is not monitored stops the relay's program and shows "Stop".
TEST_F(ViewTransferTest, StopStopsALinkedRelayThatIsNotMonitored) {
    LinkThisView();
    ASSERT_EQ(pView->m_session.m_bLinked, 1);
    ASSERT_EQ(pView->m_session.m_bMonitoring, 0);
    pView->m_session.KillLinkPoll();
    relay.SetRunning(true);
    Frame()->SetStatusPane(2, "Run");
    Command(ID_ONLINE_STOP);
    EXPECT_FALSE(relay.Running());
    EXPECT_EQ(pView->m_session.m_bMonitoring, 0);
    EXPECT_EQ(Frame()->m_wndStatusBar.GetPaneText(2), " Status:Stop");
    pView->m_session.m_bLinked = 0;
}

// A two-timer block's second time feeds an on-delay timer's preset. The Cuter cuts that link into a split
// pair labelled "B001/3"; Online > Write sends the preset's reference as the second time of B001 ("b001",
// bytes 26-30), and a Read wires the preset from B001's output 2 again.
TEST_F(ViewTransferTest, APresetFedThroughACutLinkFromASecondTimeKeepsItsSource) {
    relay.With([](relayemu::RelayState& st) {
        st.image.clear();
        return 0;
    });
    // B001: relay mode 7 (two timers), timer 1 at 1.00 s and timer 2 at 2.00 s (time base 0.01 s), started by
    // I01. B002: timer 3 in mode 1 (on delay), started by I02, its preset the reference "b001".
    relay.HandleFrame(RequestFrame("DWB0011T01I01 0710010002100200"));
    relay.HandleFrame(RequestFrame("DWB0021T03I02 011    1b001"));
    relay.HandleFrame(RequestFrame("OWQ01B002"));
    relay.HandleFrame(RequestFrame("OWQ02B001"));
    pView->OnOnlineRead();
    env.Time().Advance(200);
    env.Pump();
    ASSERT_NE(Find("B002"), nullptr);
    auto presetSource = [this]() -> std::string {
        CSheetEditor& e = pView->m_editor;
        const int in = e.FindPinIndex("B002", "2", 0);
        if (in < 0)
            return "no pin";
        const int src = e.FindPinIndexById(e.PinAt(in).m_nSourceId);
        if (src < 0)
            return "no source";
        return std::string(e.PinAt(src).m_strBlockSymbol.GetString()) + ":" + e.PinAt(src).m_strPinNo.GetString();
    };
    ASSERT_EQ(presetSource(), "B001:2");

    // The Cuter on the link from B001 to B002's preset: a point of it where no block stands.
    const LinkTable& links = pView->m_program.m_linkTable;
    int link = -1;
    for (int i = 0; i < links.Size(); ++i)
        if (links.m_links[(size_t)i].m_strFrom == "B001" && links.m_links[(size_t)i].m_strTo == "B002")
            link = i;
    ASSERT_GE(link, 0);
    const LinkRecord& L = links.m_links[(size_t)link];
    const PinTable& pins = pView->m_program.m_pinTable;
    std::vector<CPoint> path{pins.FindById(L.m_nFromId)->m_ptPin};
    path.insert(path.end(), L.m_points.begin(), L.m_points.end());
    path.push_back(pins.FindById(L.m_nToId)->m_ptPin);
    CPoint cut(-1, -1);
    for (size_t i = 0; i + 1 < path.size() && cut.x < 0; ++i) {
        const CPoint m((path[i].x + path[i + 1].x) / 2, (path[i].y + path[i + 1].y) / 2);
        if (pView->m_program.m_blockList.HitTest(m.x, m.y) < 0 && links.HitTest(m.x, m.y, pins) == link)
            cut = m;
    }
    ASSERT_GE(cut.x, 0);
    Command(ID_TOOL_CUTER);
    const CPoint c = ClientOf(*pView, cut);
    platform::test::Move(pView->GetSafeHwnd(), c);
    platform::test::Click(pView->GetSafeHwnd(), c);
    Command(ID_TOOL_SELECT);
    bool labelled = false;
    for (const CItemBase* b : pView->m_program.m_blockList.m_blocks)
        labelled = labelled || b->m_strLabel == "B001/3";
    ASSERT_TRUE(labelled) << "the link was cut into a split pair";

    relay.ClearLog();
    WriteThroughTheView();
    // DW, B002, kind 1T, timer 03, slot of pin 1 "I02 ", '0', mode digit 1, time base digit 1, slot 22-25
    // spaces, and the preset field: '1' and the reference b001.
    EXPECT_EQ(Sent("DWB002"), std::vector<std::string>{"DWB0021T03I02 011    1b001"});

    env.Respond().ExpectMessageBox("The file Modified!\nDo you want to save it?", IDNO);
    pView->OnOnlineRead();
    env.Time().Advance(200);
    env.Pump();
    EXPECT_EQ(presetSource(), "B001:2");
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// The progress window of a Write: placed and shown while the records go out, but kept hidden for a diagram
// without blocks, on both firmware generations. The relay looks at it when the glyph records arrive.
TEST_F(ViewTransferTest, AWriteOfAnEmptyDiagramKeepsTheProgressWindowHidden) {
    struct Case {
        const char* firmware;
        bool bWithBlocks;
        int nShown;
    };
    const Case cases[] = {{"2.1", false, 0}, {"3.1", false, 0}, {"3.1", true, 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.firmware) + (k.bWithBlocks ? " with blocks" : " empty"));
        relay.SetFirmware(k.firmware);
        const bool older = std::string(k.firmware) == "2.1";
        std::atomic<int> shown{-1};
        relay.RegisterCommand({"UW", 76, 0, true, true, false,
                               [this, &shown, older](relayemu::RelayState&, const std::string& f) {
                                   CTransferProgressDlg* dlg = pView->m_pProgressDlg;
                                   if (shown < 0 && dlg != nullptr)
                                       shown = dlg->IsWindowVisible() ? 1 : 0;
                                   return relayemu::Reply::Data(older ? std::string() : f.substr(7, 2));
                               }});
        if (k.bWithBlocks) {
            // The writes before emptied the relay: it keeps I01 AND I02 (B001) driving Q01 again.
            relay.HandleFrame(RequestFrame("DWB00101I01 I02  000"));
            relay.HandleFrame(RequestFrame("OWQ01B001"));
            pView->OnOnlineRead();
            env.Time().Advance(200);
            env.Pump();
            ASSERT_NE(Find("B001"), nullptr);
        }
        LinkThisView();
        ASSERT_STREQ(pView->m_session.m_strFirmwareText.GetString(), k.firmware);
        relay.ClearLog();
        WriteThroughTheView();
        EXPECT_EQ(Sent("UW").size(), older ? 40u : 60u);
        EXPECT_EQ(shown.load(), k.nShown);
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    }
}

// A progress window that is still up when a Write starts takes the focus at the pass's start, on both
// firmware generations; one that is hidden is placed and shown without it (the view keeps the focus). The
// relay looks at the focus when the glyph records arrive.
TEST_F(ViewTransferTest, AProgressWindowThatIsUpTakesTheFocusWhenAWriteStarts) {
    pView->OnOnlineRead();
    env.Time().Advance(200);
    env.Pump();
    ASSERT_NE(Find("B001"), nullptr);
    WriteThroughTheView(); // the progress window is made, used and hidden again
    ASSERT_NE(pView->m_pProgressDlg, nullptr);
    CTransferProgressDlg* dlg = pView->m_pProgressDlg;
    auto onTheWindow = [dlg](HWND h) { return h != nullptr && (h == dlg->m_hWnd || ::IsChild(dlg->m_hWnd, h)); };
    struct Case {
        const char* firmware;
        bool bUp;
    };
    const Case cases[] = {{"3.1", true}, {"2.1", true}, {"3.1", false}, {"2.1", false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.firmware) + (k.bUp ? " up" : " hidden"));
        relay.SetFirmware(k.firmware);
        const bool older = std::string(k.firmware) == "2.1";
        std::atomic<int> focused{-1};
        relay.RegisterCommand({"UW", 76, 0, true, true, false,
                               [&focused, &onTheWindow, older](relayemu::RelayState&, const std::string& f) {
                                   if (focused < 0)
                                       focused = onTheWindow(::GetFocus()) ? 1 : 0;
                                   return relayemu::Reply::Data(older ? std::string() : f.substr(7, 2));
                               }});
        LinkThisView();
        ASSERT_STREQ(pView->m_session.m_strFirmwareText.GetString(), k.firmware);
        ASSERT_FALSE(dlg->IsWindowVisible());
        if (k.bUp)
            dlg->ShowWindow(SW_SHOW);
        pView->SetFocus();
        env.Pump();
        ASSERT_FALSE(onTheWindow(::GetFocus()));
        WriteThroughTheView();
        EXPECT_EQ(focused.load(), k.bUp ? 1 : 0);
        EXPECT_FALSE(dlg->IsWindowVisible()) << "the finished Write hides it";
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    }
}

// The progress window of a Write is put a third across the view's client area and a fifth of its height up
// from its bottom, its size kept: the client rectangle's values go to the window as they are.
TEST_F(ViewTransferTest, TheWritesProgressWindowStandsAThirdAcrossAndAFifthUp) {
    pView->OnOnlineRead();
    env.Time().Advance(200);
    env.Pump();
    ASSERT_NE(Find("B001"), nullptr);
    CRect client;
    pView->GetClientRect(&client);
    ASSERT_GT(client.Width(), 0);
    ASSERT_GT(client.Height(), 0);
    WriteThroughTheView();
    ASSERT_NE(pView->m_pProgressDlg, nullptr);
    CRect placed;
    pView->m_pProgressDlg->GetWindowRect(&placed);
    EXPECT_EQ(placed.left, client.Width() / 3);
    EXPECT_EQ(placed.top, client.bottom - client.Height() / 5 - client.top);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// A project file of version 3.4 that ends right after the language pair where the table of 40 words now
// stands: language 0 (none chosen), character set 1. File Open takes the language as stored, Save keeps it,
// and the next Write sends it in the system settings frame ("SW", language digit at byte 7).
TEST_F(ViewTransferTest, AnOlderFilesStoredLanguageGoesToTheRelayAsStored) {
    CString header;
    ASSERT_TRUE(header.LoadString(IDS_PROJECT_HEADER));
    ASSERT_GE(header.Find(':'), 0);
    Bytes b = Head(std::string(header.Left(header.Find(':') + 1).GetString()) + "3.4", pDoc->m_nModelIndex);
    b.dw(0).dw(0).dw(0).dw(0);
    Section8(b);
    Section9(b);
    b.dw(0).dw(1);
    const std::string path = env.Folder() + "/older.gfb";
    std::ofstream(path, std::ios::binary) << b.s;
    Open(path);
    pView = ActiveView();
    ASSERT_NE(pView, nullptr);
    pDoc = pView->GetDocument();
    ASSERT_STREQ(pDoc->GetPathName().GetString(), path.c_str());
    EXPECT_EQ(pView->m_program.m_nPanelLanguage, 0);
    Command(ID_FILE_SAVE);
    ASSERT_FALSE(pDoc->IsModified());

    relay.SetFirmware("3.1");
    LinkThisView();
    relay.ClearLog();
    WriteThroughTheView();
    const std::vector<std::string> sw = Sent("SW");
    ASSERT_FALSE(sw.empty());
    EXPECT_EQ(sw.front().substr(0, 3), "SW0");
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

} // namespace
} // namespace fbd::test

namespace fbd::test {
namespace {

// A Link to a relay of another model that can run the diagram: the project takes the relay's model, as the
// link poll does; status pane 4 names it and the link's notice is the only message. It is no edit of the
// user's: the project stays unmarked over the Link and the link poll's ticks, so a Read then replaces the
// diagram without the save question and says nothing.
TEST_F(ViewTransferTest, ALinkThatChangesTheModelLeavesTheProjectUnmarked) {
    pView->m_session.m_bLinked = 0;
    const int before = pDoc->m_nModelIndex;
    const int other = OtherModel(true);
    ASSERT_GE(other, 0);
    relay.SetModelCode(CLorvoPCView::ModelCode((unsigned)other));
    env.Respond().ExpectFileDialog(CString((env.Folder() + "/linked.gfb").c_str()));
    Command(ID_FILE_SAVE_AS);
    ASSERT_FALSE(pDoc->IsModified());
    env.Respond().ExpectMessageBox("linked with PC", IDOK);
    pView->LinkOpenedPort(FALSE, 0, 99);
    env.Pump();
    for (int i = 0; i < 3; ++i) {
        env.Time().Advance(400);
        env.Pump();
    }
    ASSERT_EQ(pView->m_session.m_bLinked, 1);
    EXPECT_NE(pDoc->m_nModelIndex, before);
    EXPECT_EQ(pDoc->m_nModelCode & 0xFF, CLorvoPCView::ModelCode((unsigned)other));
    EXPECT_GE(Frame()->m_wndStatusBar.GetPaneText(4).Find(pDoc->m_pModel->m_strName), 0);
    EXPECT_FALSE(pDoc->IsModified());
    EXPECT_EQ(env.Respond().Boxes().size(), 1u) << "no word but the link's notice";

    Command(ID_ONLINE_READ);
    env.Time().Advance(200);
    env.Pump();
    EXPECT_EQ(pView->m_session.m_bUploading, 0);
    EXPECT_NE(Find("B001"), nullptr) << "the relay's program was read";
    EXPECT_EQ(env.Respond().Boxes().size(), 1u) << "no save question";
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    pView->m_session.m_bLinked = 0;
    pView->m_session.KillLinkPoll();
}

// A Link to a relay that can run the diagram takes the relay's model over and starts the undo history again
// from the diagram as it is: Undo has nothing to step back to, for a relay of another model and for one of
// the same model alike, and the diagram stays as it was.
TEST_F(ViewTransferTest, ALinkRestartsTheUndoHistory) {
    for (const bool other : {true, false}) {
        SCOPED_TRACE(other ? "another model that fits" : "the same model");
        pView->m_session.m_bLinked = 0;
        pView->m_session.KillLinkPoll();
        const int model = other ? OtherModel(true) : pDoc->m_nModelIndex;
        ASSERT_GE(model, 0);
        relay.SetModelCode(CLorvoPCView::ModelCode((unsigned)model));
        const int blocks = pView->m_program.m_blockList.Size();
        AddBlock(2, other ? "I05" : "I06", CPoint(100, 100 + 80 * blocks));
        pView->m_editor.PushUndoSnapshot(); // an edit: Undo has a step to go back to
        ASSERT_TRUE(pView->m_editor.CanUndo());
        env.Respond().SetDefaultMessageBoxAnswer(IDOK); // "linked with PC"
        pView->LinkOpenedPort(FALSE, 0, 99);
        env.Pump();
        ASSERT_EQ(pView->m_session.m_bLinked, 1);
        EXPECT_EQ(pDoc->m_nModelIndex, model);
        EXPECT_FALSE(pView->m_editor.CanUndo());
        EXPECT_EQ(pView->m_editor.m_undo.entries.size(), 1u);
        EXPECT_EQ(pView->m_program.m_blockList.Size(), blocks + 1);
    }
    pView->m_session.m_bLinked = 0;
    pView->m_session.KillLinkPoll();
}

// File > Close of the linked project closes the link with it.
TEST_F(ViewTransferTest, ClosingTheLinkedProjectClosesTheLink) {
    LinkThisView();
    ASSERT_EQ(pView->m_session.m_bLinked, 1);
    ASSERT_TRUE(g_link.IsOpen());
    pDoc->SetModifiedFlag(FALSE);
    Command(ID_FILE_CLOSE);
    EXPECT_TRUE(Docs().empty());
    EXPECT_FALSE(g_link.IsOpen());
    pView = nullptr;
    pDoc = nullptr;
}

// Close Link in the link dialog of a linked view: the status bar no longer shows the link and the relay's
// firmware, and the link poll ends.
TEST_F(ViewTransferTest, CloseLinkShowsTheLinkClosedInTheStatusBar) {
    LinkThisView();
    ASSERT_EQ(pView->m_session.m_bLinked, 1);
    ASSERT_GE(Frame()->m_wndStatusBar.GetPaneText(3).Find(" ONLINE"), 0);
    const CString linkedVersion = Frame()->m_wndStatusBar.GetPaneText(1); // the relay's firmware
    ASSERT_LT(linkedVersion.Find("*.*"), 0);
    env.Respond().Expect(kLinkComPortTemplate,
                         [](platform::test::DialogDriver& d) { d.Click(linkdlg::kCloseLink); });
    Command(ID_ONLINE_LINK);
    EXPECT_EQ(pView->m_session.m_bLinked, 0);
    EXPECT_FALSE(g_link.IsOpen());
    EXPECT_GE(Frame()->m_wndStatusBar.GetPaneText(3).Find(" OFFLINE"), 0);
    EXPECT_GE(Frame()->m_wndStatusBar.GetPaneText(1).Find("*.*"), 0);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// Two projects open, the first linked: Link Com Port on the second shows the open link (only Close Link is
// offered), and Close Link closes it for the first project, which goes offline without a word (no exchange
// of it fails afterwards); the second project can then be linked.
TEST_F(ViewTransferTest, CloseLinkFromAnotherProjectClosesTheLinkForTheProjectHoldingIt) {
    LinkThisView();
    ASSERT_EQ(pView->m_session.m_bLinked, 1);
    CLorvoPCDoc* pSecondDoc = NewProject(3);
    ASSERT_NE(pSecondDoc, nullptr);
    CLorvoPCView* pSecond = ActiveView();
    ASSERT_NE(pSecond, pView);
    ASSERT_EQ(pSecond->m_session.m_bLinked, 0);

    bool okEnabled = true, closeEnabled = false;
    env.Respond().Expect(kLinkComPortTemplate, [&](platform::test::DialogDriver& d) {
        okEnabled = ::IsWindowEnabled(d.Control(IDOK)) != FALSE;
        closeEnabled = ::IsWindowEnabled(d.Control(linkdlg::kCloseLink)) != FALSE;
        d.Click(linkdlg::kCloseLink);
    });
    std::vector<CString> messages;
    env.Respond().Expect(CMessageDlg::IDD, [&messages](platform::test::DialogDriver& d) {
        if (auto* p = dynamic_cast<CMessageDlg*>(d.Dialog()))
            messages.push_back(p->m_strText);
        d.End(IDOK);
    });
    Command(ID_ONLINE_LINK);
    EXPECT_FALSE(okEnabled);
    EXPECT_TRUE(closeEnabled);
    EXPECT_FALSE(g_link.IsOpen());
    EXPECT_EQ(pView->m_session.m_bLinked, 0);
    EXPECT_GE(Frame()->m_wndStatusBar.GetPaneText(3).Find(" OFFLINE"), 0);
    // The first project's link poll is over: nothing fails later.
    for (int i = 0; i < 3; ++i) {
        env.Time().Advance(400);
        env.Pump();
    }
    EXPECT_TRUE(messages.empty()) << messages.front().GetString();

    // The second project links now.
    OpenLink();
    pSecond->LinkOpenedPort(FALSE, 0, 99);
    env.Pump();
    EXPECT_EQ(pSecond->m_session.m_bLinked, 1);
    EXPECT_EQ(pView->m_session.m_bLinked, 0);
    EXPECT_EQ(g_link.GetHolder(), &pSecond->m_session);
    pSecond->m_session.m_bLinked = 0;
    pSecond->m_session.KillLinkPoll();
}

// Two projects open, the first linked and not monitoring: the second (File > New FBD) holds no link, and the
// status bar says so for it: "*.*" for the firmware, " OFFLINE", Stop; Read, Write and Monitor are greyed for
// it while Link Com Port stays offered (the link is open, so the dialog offers only Close Link). The first
// project shown again says what holds for it: its relay's firmware and " ONLINE", Read, Write and Monitor
// offered.
TEST_F(ViewTransferTest, ASecondProjectBesideALinkedOneShowsItselfOffline) {
    LinkThisView();
    ASSERT_EQ(pView->m_session.m_bLinked, 1);
    const CString firmware = Frame()->m_wndStatusBar.GetPaneText(1);
    ASSERT_LT(firmware.Find("*.*"), 0);
    CLorvoPCDoc* pSecondDoc = NewProject(3);
    ASSERT_NE(pSecondDoc, nullptr);
    CLorvoPCView* pSecond = ActiveView();
    ASSERT_NE(pSecond, pView);
    auto pane = [&](int n) { return std::string((const char*)Frame()->m_wndStatusBar.GetPaneText(n)); };
    EXPECT_NE(pane(1).find("*.*"), std::string::npos) << pane(1);
    EXPECT_NE(pane(2).find("Stop"), std::string::npos) << pane(2);
    EXPECT_NE(pane(3).find(" OFFLINE"), std::string::npos) << pane(3);
    for (UINT id : {ID_ONLINE_READ, ID_ONLINE_WRITE, ID_VIEW_MONITOR})
        EXPECT_FALSE(Update(id).m_bEnabled) << id;
    EXPECT_TRUE(Update(ID_ONLINE_LINK).m_bEnabled);

    Frame()->MDIActivate(pView->GetParentFrame());
    env.Pump();
    ASSERT_EQ(ActiveView(), pView);
    EXPECT_EQ(Frame()->m_wndStatusBar.GetPaneText(1), firmware);
    EXPECT_NE(pane(3).find(" ONLINE"), std::string::npos) << pane(3);
    for (UINT id : {ID_ONLINE_READ, ID_ONLINE_WRITE, ID_VIEW_MONITOR})
        EXPECT_TRUE(Update(id).m_bEnabled) << id;
    pView->m_session.m_bLinked = 0;
    pView->m_session.KillLinkPoll();
}

// A relay locked with a password the project does not hold: the Read asks for it with the password prompt.
// The password the relay accepts lets the Read go on and becomes the project's; a wrong one ends the Read
// with its message and nothing read.
TEST_F(ViewTransferTest, ReadAsksForTheRelaysPassword) {
    relay.SetPassword(0x1234);
    env.Respond().Expect(750, [](platform::test::DialogDriver& d) {
        d.Type(1274, "9999");
        d.Ok();
    });
    CString message;
    env.Respond().Expect(CMessageDlg::IDD, [&message](platform::test::DialogDriver& d) {
        if (auto* p = dynamic_cast<CMessageDlg*>(d.Dialog()))
            message = p->m_strText;
        d.End(IDOK);
    });
    pView->OnOnlineRead();
    env.Time().Advance(200);
    env.Pump();
    EXPECT_EQ(Find("B001"), nullptr);
    EXPECT_EQ(message, CString("Password error!!!"));
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());

    OpenLink();
    pView->m_session.m_bLinked = 1;
    env.Respond().Expect(750, [](platform::test::DialogDriver& d) {
        d.Type(1274, "1234");
        d.Ok();
    });
    pView->OnOnlineRead();
    env.Time().Advance(200);
    env.Pump();
    EXPECT_NE(Find("B001"), nullptr);
    EXPECT_EQ(pView->m_program.m_nPassword, 0x1234);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

} // namespace
} // namespace fbd::test
