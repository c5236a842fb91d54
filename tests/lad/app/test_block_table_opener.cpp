// The block-table dialog opened from QuarnLAD's real view by its mouse and keys: the dialog runs with the
// view's dialog flag set, its OK writes the coil cell, marks the document modified and is one undo step;
// Cancel changes nothing.
#include "LadShellSession.h"

#include "lad/LadCommandIds.h"
#include "lad/dialogs/HmiScreenDlg.h"
#include "lad/dialogs/blocktable/BlockTableDlg.h"
#include "lad/dialogs/blocktable/OperandNoteDlg.h"

#include "platform/testing/Input.h"
#include "platform/testing/Snapshot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace lad::test {
namespace {

using platform::test::DialogDriver;

class LadBlockTableOpenerTest : public ::testing::Test, public LadShellSession {
protected:
    void SetUp() override { Begin(); }
    void TearDown() override { End(); }
    // A click on tab i of the dialog's tab control.
    static void ClickTab(DialogDriver& d, int i) {
        const HWND tab = d.Control(CBlockTableDlg::kTabControl);
        RECT rc{};
        ::SendMessage(tab, TCM_GETITEMRECT, (WPARAM)i, (LPARAM)&rc);
        platform::test::Click(tab, CPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
    }
};

TEST_F(LadBlockTableOpenerTest, OkWritesTheCellAsOneUndoStep) {
    ASSERT_TRUE(Start());
    CZephLADDERDoc* pDoc = NewProject(0);
    ASSERT_NE(pDoc, nullptr);
    CZephLADDERView* pView = ActiveView();
    ASSERT_NE(pView, nullptr);
    CLadProgram& program = pView->m_program;
    const int pos = 2 * program.m_nLineBytes + program.m_nLineBytes - kCellBytes;
    pDoc->SetModifiedFlag(FALSE);
    const int undoBefore = pView->m_editor.m_nUndoLevels;

    // Cancel: nothing changes, the flag is down again.
    const CLadProgram before = program;
    int flagWhileOpen = -1;
    Command(ID_TOOL_M);
    env.Respond().Expect(CBlockTableDlg::IDD, [&](DialogDriver& d) {
        flagWhileOpen = pView->m_bBlockDlgOpen;
        d.Cancel();
    });
    platform::test::Click(pView->GetSafeHwnd(), CellClient(pView, 6, 2));
    EXPECT_EQ(flagWhileOpen, 1);
    EXPECT_EQ(pView->m_bBlockDlgOpen, 0);
    EXPECT_TRUE(program == before);
    EXPECT_FALSE(pDoc->IsModified());
    EXPECT_EQ(pView->m_editor.m_nUndoLevels, undoBefore);

    // OK with the M tool: M01 as a pulse coil.
    env.Respond().Expect(CBlockTableDlg::IDD, [&](DialogDriver& d) {
        d.Click(1018);
        platform::test::SaveSnapshot(d.Window(), QUARN_ARTEFACT_DIR "/lad-block-table-m-page.png");
        d.Ok();
    });
    platform::test::Click(pView->GetSafeHwnd(), CellClient(pView, 6, 2));
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    const char expected[4] = {80, 'M', '0', '1'};
    EXPECT_EQ(std::memcmp(program.m_cells + pos, expected, 4), 0);
    EXPECT_TRUE(pDoc->IsModified());
    EXPECT_EQ(pView->m_editor.m_nUndoLevels, undoBefore + 1);
    EXPECT_EQ(pView->m_bBlockDlgOpen, 0);
}

// The ladder's keys: End puts the cursor on the coil column, R places a clock switch there and opens its page;
// OK writes the page's entry into the program's clock table and the coil cell.
TEST_F(LadBlockTableOpenerTest, ClockPageFromTheCoilColumnKeys) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    CZephLADDERView* pView = ActiveView();
    ASSERT_NE(pView, nullptr);
    CLadProgram& program = pView->m_program;
    pView->SetFocus();
    int shown = 0;
    env.Respond().Expect(CBlockTableDlg::IDD, [&](DialogDriver& d) {
        shown = 1;
        EXPECT_TRUE(d.IsVisible(1019)) << "the clock switch page";
        d.SelectComboIndex(1019, 1);
        d.SelectComboIndex(1025, 0);
        d.SelectComboIndex(1034, 5);
        d.Type(1048, "07");
        d.Type(1049, "30");
        d.Type(1050, "18");
        d.Type(1051, "00");
        platform::test::SaveSnapshot(d.Window(), QUARN_ARTEFACT_DIR "/lad-block-table-r-page.png");
        d.Ok();
    });
    platform::test::PressKey(VK_END);
    platform::test::PressKey('R');
    EXPECT_EQ(shown, 1);
    const int pos = program.m_nLineBytes - kCellBytes;
    const char cell[4] = {7, 'R', '0', '1'};
    EXPECT_EQ(std::memcmp(program.m_cells + pos, cell, 4), 0);
    const BYTE entry[7] = {0x10, 7, 5, 0x07, 0x30, 0x18, 0x00};
    EXPECT_EQ(std::memcmp(program.m_tblR + 2, entry, 7), 0);
}

// While the view monitors the relay, the pages are read-only and show the run records the monitor fills: a
// timer's current time, a ramp's output and its sixth parameter.
TEST_F(LadBlockTableOpenerTest, MonitoringShowsTheRunRecords) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    CZephLADDERView* pView = ActiveView();
    ASSERT_NE(pView, nullptr);
    CLadProgram& program = pView->m_program;
    const int pos = program.m_nLineBytes - kCellBytes;
    pView->m_session.m_bMonitor = 1;
    CLadRunState& state = pView->m_simulator.m_state;
    state.m_runT[4].nCur = 1234;
    program.m_tblT[10 * 4 + 1 + 1] = 0x11; // T05: mode 1, time base 0.01 s
    state.m_simAR[1].nOut = 77;
    state.m_simAR[1].nParam[5] = 150;
    const struct {
        const char cell[4];
        int id;
        const char* text;
        int disabled;
    } rows[] = {
        {{7, 'T', '0', '5'}, 1008, "12.34", 1019},
        {{'A', 'R', '0', '2'}, 1246, " 00077", 1019},
        {{'A', 'R', '0', '2'}, 1288, " 01.50", 1025},
    };
    for (const auto& r : rows) {
        std::memcpy(program.m_cells + pos, r.cell, 4);
        env.Respond().Expect(CBlockTableDlg::IDD, [&](DialogDriver& d) {
            EXPECT_EQ(d.Text(r.id), r.text) << r.cell[1] << r.id;
            EXPECT_FALSE(d.IsEnabled(r.disabled)) << r.cell[1] << r.disabled;
            EXPECT_FALSE(d.IsEnabled(1013));
            d.Cancel();
        });
        platform::test::DoubleClick(pView->GetSafeHwnd(), CellClient(pView, 6, 0));
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    }
    pView->m_session.m_bMonitor = 0;
}

// The HMI page's button runs the view's screen editor on the element's screen with the page's display modes;
// after the editor's OK the dialog's OK keeps the modes the editor stored.
TEST_F(LadBlockTableOpenerTest, HmiPageRunsTheViewsScreenEditor) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    CZephLADDERView* pView = ActiveView();
    ASSERT_NE(pView, nullptr);
    CLadProgram& program = pView->m_program;
    const int pos = program.m_nLineBytes - kCellBytes;
    for (int s = 0; s < 31; ++s)
        program.m_tblH[1 + 10 * s + 1] = 0x20;
    const char cell[4] = {7, 'H', '0', '4'};
    std::memcpy(program.m_cells + pos, cell, 4);
    int editorScreen = -1;
    int flagH4 = -1, flagH5 = -1;
    BOOL tableEnabledUnderTheEditor = -1;
    HWND hTable = nullptr, hEditorOwner = nullptr;
    env.Respond().Expect(CBlockTableDlg::IDD, [&](DialogDriver& d) {
        hTable = d.Window();
        d.SelectComboIndex(1019, 0); // H04 to mode 1 on the page
        env.Respond().Expect(CHmiScreenDlg::IDD, [&](DialogDriver& e) {
            // The editor belongs to the block-table dialog, which takes no click under it (its Cancel would
            // end it, the page's button would open a second editor).
            tableEnabledUnderTheEditor = ::IsWindowEnabled(hTable);
            hEditorOwner = ::GetWindow(e.Window(), GW_OWNER);
            auto* editor = static_cast<CHmiScreenDlg*>(e.Dialog());
            editorScreen = editor->m_model.m_nScreen;
            flagH4 = editor->m_model.m_screenFlag[3];
            flagH5 = editor->m_model.m_screenFlag[4];
            editor->ShowScreen(4);
            e.Click(CHmiScreenDlg::kScreenFlag); // H05 to mode 1 in the editor
            e.Ok();
        });
        d.Click(1321);
        d.Ok();
    });
    platform::test::DoubleClick(pView->GetSafeHwnd(), CellClient(pView, 6, 0));
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(editorScreen, 3);
    EXPECT_FALSE(tableEnabledUnderTheEditor) << "the block-table dialog took clicks under the editor";
    EXPECT_EQ(hEditorOwner, hTable);
    EXPECT_EQ(flagH4, 1) << "the page's mode reaches the editor";
    EXPECT_EQ(flagH5, 0);
    EXPECT_EQ(program.m_tblH[1 + 10 * 3 + 1], 0x10);
    EXPECT_EQ(program.m_tblH[1 + 10 * 4 + 1], 0x10) << "the editor's mode stays after the dialog's OK";
}

// A comment typed with the page's Comment button stays when a field of the entry is changed afterwards (a
// mode, a time base, a source, the timer pair); OK stores it with the entry.
TEST_F(LadBlockTableOpenerTest, ATypedCommentStaysWhenAFieldChangesAfterIt) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    CZephLADDERView* pView = ActiveView();
    ASSERT_NE(pView, nullptr);
    struct Case {
        UINT tool;
        int number;      // each coil its own element (a number used twice is refused)
        const char* key; // the comment's key: the kind's letters and the number
        const char* change;
        std::function<void(DialogDriver&)> act;
    } cases[] = {
        {ID_TOOL_T, 1, "TT01", "mode", [](DialogDriver& d) { d.SelectComboIndex(1019, 2); }},
        {ID_TOOL_T, 2, "TT02", "time base", [](DialogDriver& d) { d.SelectComboIndex(1025, 2); }},
        {ID_TOOL_T, 3, "TT03", "pair", [](DialogDriver& d) { d.Click(1018); }},
        {ID_TOOL_T, 6, "TT06", "preset source", [](DialogDriver& d) { d.SelectComboIndex(1026, 3); }},
        {ID_TOOL_C, 1, "CC01", "mode", [](DialogDriver& d) { d.SelectComboIndex(1019, 3); }},
        {ID_TOOL_G, 1, "GG01", "mode", [](DialogDriver& d) { d.SelectComboIndex(1019, 1); }},
        {ID_TOOL_DR, 1, "DR01", "source", [](DialogDriver& d) { d.SelectComboIndex(1026, 3); }},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.change);
        pView->m_program.m_notes.SetNote(c.key, CString());
        env.Respond().Expect(CBlockTableDlg::IDD, [&](DialogDriver& d) {
            d.SelectComboIndex(CBlockPage::kNumberCombo, c.number - 1);
            env.Respond().Expect(COperandNoteDlg::IDD, [](DialogDriver& n) {
                n.SetText(COperandNoteDlg::kTextEdit, "pump");
                n.Ok();
            });
            d.Click(CBlockPage::kNoteButton);
            c.act(d);
            d.Ok();
        });
        Command(c.tool);
        platform::test::Click(pView->GetSafeHwnd(), CellClient(pView, 6, row++));
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
        EXPECT_STREQ(pView->m_program.m_notes.GetNote(c.key), "pump");
    }
}

// While the program runs the dialog only shows: a tab chosen and OK leave the cell, the tables and the
// project's modified mark as they were; a comment typed through the Comment button is stored on OK.
TEST_F(LadBlockTableOpenerTest, WhileSimulatingOkStoresOnlyTheComment) {
    ASSERT_TRUE(Start());
    CZephLADDERDoc* pDoc = NewProject(0);
    ASSERT_NE(pDoc, nullptr);
    CZephLADDERView* pView = ActiveView();
    ASSERT_NE(pView, nullptr);
    CLadProgram& program = pView->m_program;
    // T05 placed with the T tool on line 0's coil.
    env.Respond().Expect(CBlockTableDlg::IDD, [](DialogDriver& d) {
        d.SelectComboIndex(CBlockPage::kNumberCombo, 4);
        d.Ok();
    });
    Command(ID_TOOL_T);
    platform::test::Click(pView->GetSafeHwnd(), CellClient(pView, 6, 0));
    platform::test::PressKey(VK_ESCAPE);
    const char t05[4] = {7, 'T', '0', '5'};
    ASSERT_EQ(std::memcmp(program.m_cells + program.m_nLineBytes - kCellBytes, t05, 4), 0);
    Command(ID_SIM_SIMULATION);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    const std::string path = env.Folder() + "/simulated.cli";
    env.Respond().ExpectFileDialog(CString(path.c_str()));
    Command(ID_FILE_SAVE);
    ASSERT_TRUE(env.Respond().VerifyAllAnswered());
    ASSERT_FALSE(pDoc->IsModified());
    const CLadProgram before = program;
    const int undo = pView->m_editor.m_nUndoLevels;
    bool bShown = false;
    env.Respond().Expect(CBlockTableDlg::IDD, [&](DialogDriver& d) {
        bShown = true;
        ClickTab(d, 0); // Q
        d.Ok();
    });
    platform::test::DoubleClick(pView->GetSafeHwnd(), CellClient(pView, 6, 0));
    EXPECT_TRUE(bShown);
    EXPECT_TRUE(program == before) << "the cell stays T05";
    EXPECT_FALSE(pDoc->IsModified());
    EXPECT_EQ(pView->m_editor.m_nUndoLevels, undo);

    // The Comment button stays usable: a comment typed on T05's page and OK: the comment is stored and the
    // project marked, the cell, the tables and the undo ring stay.
    bool bButtonEnabled = false;
    env.Respond().Expect(CBlockTableDlg::IDD, [&](DialogDriver& d) {
        bButtonEnabled = d.IsEnabled(CBlockPage::kNoteButton);
        env.Respond().Expect(COperandNoteDlg::IDD, [](DialogDriver& n) {
            n.SetText(COperandNoteDlg::kTextEdit, "fill pump");
            n.Ok();
        });
        d.Click(CBlockPage::kNoteButton);
        d.Ok();
    });
    platform::test::DoubleClick(pView->GetSafeHwnd(), CellClient(pView, 6, 0));
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_TRUE(bButtonEnabled);
    EXPECT_STREQ(program.m_notes.GetNote("TT05"), "fill pump");
    EXPECT_STREQ(program.m_notes.GetNote("TT01"), "");
    CLadProgram withoutNote = program;
    withoutNote.m_notes = before.m_notes;
    EXPECT_TRUE(withoutNote == before) << "nothing but the comment is stored";
    EXPECT_TRUE(pDoc->IsModified());
    EXPECT_EQ(pView->m_editor.m_nUndoLevels, undo);
    EXPECT_EQ(pView->m_simulator.m_bSimulation, 1);

    // Saved; Cancel after a typed comment stores nothing.
    Command(ID_FILE_SAVE);
    ASSERT_FALSE(pDoc->IsModified());
    env.Respond().Expect(CBlockTableDlg::IDD, [&](DialogDriver& d) {
        env.Respond().Expect(COperandNoteDlg::IDD, [](DialogDriver& n) {
            n.SetText(COperandNoteDlg::kTextEdit, "drain");
            n.Ok();
        });
        d.Click(CBlockPage::kNoteButton);
        d.Cancel();
    });
    platform::test::DoubleClick(pView->GetSafeHwnd(), CellClient(pView, 6, 0));
    EXPECT_STREQ(program.m_notes.GetNote("TT05"), "fill pump");
    EXPECT_FALSE(pDoc->IsModified());
    Command(ID_SIM_STOP);
}

// While the program is simulated, the MU page's two edits show the exchange as the run uses it: the device
// number in the device edit and the register address in the address edit, as the block's panel shows them.
TEST_F(LadBlockTableOpenerTest, MuPageShowsTheRunningExchange) {
    ASSERT_TRUE(Start());
    int model = -1;
    for (int i = 0; i < 40 && model < 0; ++i)
        if ((LadModelCode(i) & 0x20) != 0)
            model = i;
    ASSERT_GE(model, 0) << "a model with data link and MU";
    ASSERT_NE(NewProject(model), nullptr);
    CZephLADDERView* pView = ActiveView();
    ASSERT_NE(pView, nullptr);
    ASSERT_EQ(pView->m_program.m_bBasicModel, 0);
    // MU01 placed with its tool on row 6 (clear of the simulation's tool windows): address 04D2 (1234),
    // device 05.
    const int row = 6;
    env.Respond().Expect(CBlockTableDlg::IDD, [](DialogDriver& d) {
        d.Type(1009, "04D2");
        d.Type(1296, "05");
        d.Ok();
    });
    Command(ID_TOOL_MU);
    platform::test::Click(pView->GetSafeHwnd(), CellClient(pView, 6, row));
    platform::test::PressKey(VK_ESCAPE);
    const BYTE* e = pView->m_program.m_tblMU + 1;
    ASSERT_EQ(e[3], 0x12);
    ASSERT_EQ(e[9], 0x05);
    Command(ID_SIM_SIMULATION);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    // The scan has met the MU coil.
    for (int i = 0; i < 50 && pView->m_simulator.m_state.m_runMU[0].nCode == 0; ++i) {
        env.Time().Advance(100);
        env.Pump();
    }
    ASSERT_EQ(pView->m_simulator.m_state.m_runMU[0].nCode, 5);
    CString address, device;
    env.Respond().Expect(CBlockTableDlg::IDD, [&](DialogDriver& d) {
        address = d.Text(1009);
        device = d.Text(1296);
        d.Cancel();
    });
    platform::test::DoubleClick(pView->GetSafeHwnd(), CellClient(pView, 6, row));
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(address, "04D2");
    EXPECT_EQ(device, "0005");
    Command(ID_SIM_STOP);
}

} // namespace
} // namespace lad::test
