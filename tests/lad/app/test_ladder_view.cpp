// The ladder editor on the real view, headless: a program drawn with toolbar commands, clicks and keys
// (contacts, a timer coil, a vertical link, a comment row), edited, undone and redone, lines cut and pasted,
// saved and opened again equal by value; menu 216 by mode; the tool, option, row and grid commands.
#include "LadShellSession.h"

#include "lad/LadCommandIds.h"
#include "lad/dialogs/blocktable/BlockTableDlg.h"
#include "lad/app/AppRules.h"
#include "lad/program/CliFile.h"
#include "lad/view/LadGlobals.h"

#include "common/dialogs/MessageDlg.h"

#include "platform/testing/Input.h"
#include "platform/testing/RecordingDC.h"
#include "platform/testing/Snapshot.h"
#include "platform/ui/Input.h"
#include "platform/ui/Menu.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>

namespace lad::test {
namespace {

namespace input = platform::test;

class LadderViewTest : public ::testing::Test, public LadShellSession {
protected:
    void SetUp() override {
        Begin();
        // Each placed element opens its dialog on the preset (element 01 of the tool's kind, empty comment
        // texts): the block-table dialog for a coil, the operand chooser for a contact, the line comment
        // dialog for a comment row. OK takes the preset.
        for (int idd : {(int)CBlockTableDlg::IDD, 159, 169})
            env.Respond().OnDialog(idd, [](platform::test::DialogDriver& d) { d.Ok(); });
    }
    void TearDown() override {
        platform::SetPopupMenuHook(nullptr);
        End();
    }
    // The client point of a half-column and display row (the view is not scrolled).
    CPoint CellClient(CZephLADDERView* pView, int column, int row) const {
        return CPoint(pView->GridLeft() - 10 + 62 * column + 20, 20 + 62 * row + 30) - pView->GetScrollPosition();
    }
    // The real program with a new project (the first model) saved as name, unmarked; its view.
    CZephLADDERView* StartSaved(const char* name, const std::function<void(CZephLADDERView*)>& draw = {}) {
        if (!Start() || NewProject(0) == nullptr)
            return nullptr;
        CZephLADDERView* pView = ActiveView();
        if (draw)
            draw(pView);
        SaveAs(env.Folder() + "/" + name);
        return ActiveDoc()->IsModified() ? nullptr : pView;
    }
    std::string Cell(CZephLADDERView* pView, int line, int cell) const {
        return std::string(pView->m_program.m_cells + pView->m_program.CellOffset(line, cell), 4);
    }
    // File New, Options > 6-Cell Lines, then I01 in the first cell and the coil Q01 in the sixth of line 0,
    // drawn with the tools. Null when any step fails.
    CZephLADDERView* NewSixCellProjectI01Q01() {
        if (!NewProject(0))
            return nullptr;
        CZephLADDERView* pView = ActiveView();
        const HWND hView = pView->GetSafeHwnd();
        Command(ID_OPTIONS_6_CELL_LINES);
        Command(ID_TOOL_I);
        input::Click(hView, CellClient(pView, 0, 0));
        Command(ID_TOOL_Q);
        input::Click(hView, CellClient(pView, 10, 0));
        input::PressKey(VK_ESCAPE);
        const bool bDrawn = pView->m_program.m_bWideLines == 1 && Cell(pView, 0, 0) == "I01-" &&
                            Cell(pView, 0, 5) == "\7Q01";
        return bDrawn ? pView : nullptr;
    }
};

// A coil placed with a coil tool opens the block-table dialog on its kind; a double click on the coil opens
// it again on the coil's element, and its OK is one undo step.
TEST_F(LadderViewTest, CoilToolAndDoubleClickOpenTheBlockTable) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    CZephLADDERView* pView = ActiveView();
    ASSERT_NE(pView, nullptr);
    const HWND hView = pView->GetSafeHwnd();
    const int before = env.Respond().DialogCount(CBlockTableDlg::IDD);
    Command(ID_TOOL_C);
    input::Click(hView, CellClient(pView, 6, 2));
    EXPECT_EQ(env.Respond().DialogCount(CBlockTableDlg::IDD), before + 1);
    EXPECT_EQ(Cell(pView, 2, 3), "\7C01");
    input::PressKey(VK_ESCAPE);
    const int undo = pView->m_editor.m_nUndoLevels;
    int shownNumber = -1;
    env.Respond().Expect(CBlockTableDlg::IDD, [&](platform::test::DialogDriver& d) {
        shownNumber = (int)::SendMessage(d.Control(1013), CB_GETCURSEL, 0, 0);
        d.SelectComboIndex(1013, 4);
        d.Ok();
    });
    input::DoubleClick(hView, CellClient(pView, 6, 2));
    EXPECT_EQ(shownNumber, 0) << "the page of C01";
    EXPECT_EQ(Cell(pView, 2, 3), "\7C05");
    EXPECT_EQ(pView->m_editor.m_nUndoLevels, undo + 1);
}

// The operand dialog opens ready for the number, with the focus in the number list, so the keys typed at once
// choose the number without a Tab first: M on the view opens it for an M contact (1 then 5: M15); a contact
// placed with the I tool opens it on I01 (5 opens the list on 05, Enter closes it there: I05).
TEST_F(LadderViewTest, TheOperandDialogTakesTheNumberTypedAtOnce) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    CZephLADDERView* pView = ActiveView();
    ASSERT_NE(pView, nullptr);
    input::Click(pView->GetSafeHwnd(), CellClient(pView, 0, 0));
    env.Respond().Expect(159, [](platform::test::DialogDriver& d) {
        d.Press('1');
        d.Press('5');
        EXPECT_STREQ(d.Text(1002), "15");
        d.Ok();
    });
    input::PressKey('M');
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(Cell(pView, 0, 0), "M15-");

    bool bFocused = false;
    env.Respond().Expect(159, [&](platform::test::DialogDriver& d) {
        bFocused = d.HasFocus(1002) != FALSE;
        d.Press('5'); // the list opens on 05
        d.Press(VK_RETURN); // and closes on it
        d.Ok();
    });
    Command(ID_TOOL_I);
    input::Click(pView->GetSafeHwnd(), CellClient(pView, 0, 1));
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_TRUE(bFocused) << "the number list has the focus";
    EXPECT_EQ(Cell(pView, 1, 0), "I05-");
}

// A double click on a comment row opens the line comment dialog on the row's four texts (each kept at 51
// characters); OK stores them in the row's slots, cleared first, moves the cursor down, marks the project and
// is one undo step; OK without a change is none, Cancel changes nothing.
TEST_F(LadderViewTest, DoubleClickOnACommentRowEditsItsTexts) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    CZephLADDERView* pView = ActiveView();
    ASSERT_NE(pView, nullptr);
    const HWND hView = pView->GetSafeHwnd();
    CLadProgram& p = pView->m_program;
    const CString texts[kCommentsPerRow] = {"Clock switch for the pump", "", "third", ""};
    ASSERT_TRUE(InsertCommentRow(p, 2, texts, nullptr));
    pView->m_editor.TakeUndoSnapshot();
    ActiveDoc()->SetModifiedFlag(FALSE);
    const int undo = pView->m_editor.m_nUndoLevels;
    const std::string s60(60, 'x');
    env.Respond().Expect(169, [&](platform::test::DialogDriver& d) {
        EXPECT_STREQ(d.Text(1042), "Clock switch for the pump");
        EXPECT_STREQ(d.Text(1010), "third");
        d.SetText(1044, s60.c_str()); // beyond 51 characters: refused whole
        EXPECT_STREQ(d.Text(1044), "");
        d.SetText(1042, "Pump");
        d.SetText(1011, "fourth");
        d.Ok();
    });
    input::DoubleClick(hView, CellClient(pView, 2, 2));
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_STREQ(p.Comment(2, 0), "Pump");
    EXPECT_STREQ(p.Comment(2, 2), "third");
    EXPECT_STREQ(p.Comment(2, 3), "fourth");
    for (int i = 4; i < kCommentSlotBytes; ++i)
        EXPECT_EQ(p.m_comments[2][0][i], 0) << "the old text's rest is cleared";
    EXPECT_EQ(pView->m_editor.m_nUndoLevels, undo + 1);
    EXPECT_TRUE(ActiveDoc()->IsModified());
    // OK without a change: no undo step; Cancel: nothing changes.
    ActiveDoc()->SetModifiedFlag(FALSE);
    env.Respond().Expect(169, [](platform::test::DialogDriver& d) { d.Ok(); });
    input::DoubleClick(hView, CellClient(pView, 2, 2));
    EXPECT_EQ(pView->m_editor.m_nUndoLevels, undo + 1);
    EXPECT_FALSE(ActiveDoc()->IsModified());
    env.Respond().Expect(169, [](platform::test::DialogDriver& d) {
        d.SetText(1042, "other");
        d.Cancel();
    });
    input::DoubleClick(hView, CellClient(pView, 2, 2));
    EXPECT_STREQ(p.Comment(2, 0), "Pump");
    EXPECT_EQ(pView->m_editor.m_nUndoLevels, undo + 1);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

TEST_F(LadderViewTest, DrawEditUndoCutPasteSaveAndOpen) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    CZephLADDERView* pView = ActiveView();
    ASSERT_NE(pView, nullptr);
    const HWND hView = pView->GetSafeHwnd();
    // A contact from the toolbar's I tool and a click.
    Command(ID_TOOL_I);
    EXPECT_EQ(pView->m_editor.m_nTool, kKindI);
    input::Click(hView, CellClient(pView, 0, 0));
    EXPECT_EQ(Cell(pView, 0, 0), "I01-");
    // A timer coil from the T tool in the coil column.
    Command(ID_TOOL_T);
    input::Click(hView, CellClient(pView, 6, 0));
    EXPECT_EQ(Cell(pView, 0, 3), "\7T01");
    // Keys: Escape drops the tool; a click selects; X places a contact there.
    input::PressKey(VK_ESCAPE);
    EXPECT_EQ(pView->m_editor.m_nTool, 0);
    input::Click(hView, CellClient(pView, 0, 1));
    input::PressKey('T');
    EXPECT_EQ(Cell(pView, 1, 0), "T01-");
    input::PressKey('Q'); // the cursor moved on: the second contact
    EXPECT_EQ(Cell(pView, 1, 1), "Q01-");
    // A vertical link from the link tool at the first gap of line 1.
    Command(ID_TOOL_VLINK);
    input::Click(hView, CellClient(pView, 1, 1));
    EXPECT_EQ(pView->m_program.m_links[pView->m_program.CellOffset(1, 0) + 2], kLinkUp);
    // A comment row with W above line 1.
    input::PressKey(VK_ESCAPE);
    input::Click(hView, CellClient(pView, 0, 1));
    input::PressKey('W');
    EXPECT_EQ(pView->m_program.m_lineFlags[1], 1);
    EXPECT_EQ(pView->m_program.m_nLineCount, 301);
    EXPECT_TRUE(ActiveDoc()->IsModified());
    const CLadProgram drawn = pView->m_program;
    platform::test::SaveSnapshot(Frame()->GetSafeHwnd(), QUARN_ARTEFACT_DIR "/lad-ladder-drawn.png");

    // Undo takes the comment row away, Redo brings it back; the scroll height follows the rows each time
    // (20 + 62 per row), so the row Redo brings back can be scrolled to.
    auto scrollHeight = [pView] {
        int nMapMode = 0;
        SIZE total, page, line;
        pView->GetDeviceScrollSizes(nMapMode, total, page, line);
        return (int)total.cy;
    };
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(pView->m_program.m_nLineCount, 300);
    EXPECT_EQ(scrollHeight(), 20 + 62 * 300);
    Command(ID_EDIT_REDO);
    EXPECT_TRUE(pView->m_program == drawn);
    EXPECT_EQ(scrollHeight(), 20 + 62 * 301);

    // Line 0 cut (marked from menu 216) and pasted below the comment row.
    platform::SetPopupMenuHook([](const platform::PopupMenuRequest&) -> std::optional<UINT> {
        return ID_LINES_MARK_START;
    });
    input::RightClick(hView, CellClient(pView, 0, 0));
    EXPECT_EQ(pView->m_editor.m_nSelStart, 0);
    platform::SetPopupMenuHook(nullptr);
    Command(ID_LINES_CUT);
    EXPECT_EQ(Cell(pView, 0, 0).substr(0, 3), "T01"); // (its connector still carries the link)
    input::Click(hView, CellClient(pView, 0, 2));
    Command(ID_LINES_PASTE);
    EXPECT_EQ(Cell(pView, 1, 0).substr(0, 3), "I01");
    EXPECT_EQ(Cell(pView, 1, 3), "\7T01");
    Command(ID_EDIT_UNDO);
    Command(ID_EDIT_UNDO);
    EXPECT_TRUE(pView->m_program == drawn);

    // Saved and opened again: the same program.
    const std::string path = env.Folder() + "/drawn.cli";
    env.Respond().ExpectFileDialog(CString(path.c_str()));
    Command(ID_FILE_SAVE_AS);
    ASSERT_TRUE(std::filesystem::exists(path));
    // Kept beside the pictures: the program drawn here opens in QuarnLAD on X.
    std::filesystem::copy_file(path, QUARN_ARTEFACT_DIR "/lad-drawn.cli",
                               std::filesystem::copy_options::overwrite_existing);
    const CLadProgram saved = pView->m_program;
    ExpectModelChoice(0);
    env.Respond().SetDefaultMessageBoxAnswer(IDNO);
    Command(ID_FILE_NEW);
    env.Respond().SetDefaultMessageBoxAnswer(std::nullopt);
    env.Respond().ExpectFileDialog(CString(path.c_str()));
    Command(ID_FILE_OPEN);
    ASSERT_NE(ActiveView(), nullptr);
    EXPECT_TRUE(ActiveView()->m_program == saved);
    EXPECT_EQ(std::string(ActiveView()->m_program.m_cells, 3), "I01");
}

// Lines copied with 4-cell lines and pasted after the switch to 6-cell lines: the message says why nothing was
// pasted (it said there were too many lines), and the program stays as it was.
TEST_F(LadderViewTest, PasteAfterTheLineWidthChangedSaysWhy) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    CZephLADDERView* pView = ActiveView();
    const HWND hView = pView->GetSafeHwnd();
    Command(ID_TOOL_I);
    input::Click(hView, CellClient(pView, 0, 0));
    input::PressKey(VK_ESCAPE);
    ASSERT_EQ(Cell(pView, 0, 0), "I01-");
    platform::SetPopupMenuHook([](const platform::PopupMenuRequest&) -> std::optional<UINT> {
        return ID_LINES_MARK_START;
    });
    input::RightClick(hView, CellClient(pView, 0, 0));
    platform::SetPopupMenuHook(nullptr);
    Command(ID_LINES_COPY);
    Command(ID_OPTIONS_6_CELL_LINES);
    ASSERT_EQ(pView->m_program.m_bWideLines, 1);
    input::Click(hView, CellClient(pView, 0, 3));
    const CLadProgram before = pView->m_program;
    env.Respond().ExpectMessageBox("The lines were copied with another number of cells a line.", IDOK);
    Command(ID_LINES_PASTE);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_TRUE(pView->m_program == before);
}

// A project with a second name (a hard link: one file under two names, as a folder shared with another user
// gives it), opened under that name, drawn on and saved with Ctrl+S: the first name holds the new program
// too, and the two names are still one file.
TEST_F(LadderViewTest, AProjectWithASecondNameHoldsTheSavedProgramUnderBoth) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    const std::string path = env.Folder() + "/plant.cli";
    env.Respond().ExpectFileDialog(CString(path.c_str()));
    Command(ID_FILE_SAVE_AS);
    ASSERT_TRUE(std::filesystem::exists(path));
    std::filesystem::create_directory(env.Folder() + "/shared");
    const std::string second = env.Folder() + "/shared/plant.cli";
    std::filesystem::create_hard_link(path, second);

    env.Respond().ExpectFileDialog(CString(second.c_str()));
    Command(ID_FILE_OPEN);
    CZephLADDERView* pView = ActiveView();
    ASSERT_NE(pView, nullptr);
    ASSERT_EQ(ActiveDoc()->GetPathName(), CString(second.c_str()));
    Command(ID_TOOL_I);
    input::Click(pView->GetSafeHwnd(), CellClient(pView, 0, 0));
    ASSERT_EQ(Cell(pView, 0, 0), "I01-");
    input::PressKey('S', input::kCtrl);
    EXPECT_FALSE(ActiveDoc()->IsModified());

    for (const std::string& name : {second, path}) {
        CLadProgram read; // read under the program's own header, as File Open reads
        std::memcpy(read.m_header, pView->m_program.m_header, kHeaderBytes);
        CliDocFields doc;
        ASSERT_TRUE(OpenCliFile(name.c_str(), read, doc).Ok()) << name;
        EXPECT_EQ(std::string(read.m_cells, 4), "I01-") << name;
        EXPECT_TRUE(read == pView->m_program) << name;
    }
    EXPECT_TRUE(std::filesystem::equivalent(path, second));
    EXPECT_EQ(std::filesystem::hard_link_count(path), 2u);
}

TEST_F(LadderViewTest, LineMenuByMode) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    CZephLADDERView* pView = ActiveView();
    const HWND hView = pView->GetSafeHwnd();
    struct Shown {
        std::vector<UINT> items;
        std::vector<bool> greyed;
        bool hexChecked = false;
    };
    std::vector<Shown> shown;
    platform::SetPopupMenuHook([&](const platform::PopupMenuRequest& r) -> std::optional<UINT> {
        Shown s;
        for (int i = 0; i < ::GetMenuItemCount(r.hMenu); ++i) {
            const UINT id = ::GetMenuItemID(r.hMenu, i);
            if (id == 0)
                continue;
            s.items.push_back(id);
            s.greyed.push_back((::GetMenuState(r.hMenu, id, MF_BYCOMMAND) & MF_GRAYED) != 0);
            if (id == ID_VIEW_HEX_DISPLAY)
                s.hexChecked = (::GetMenuState(r.hMenu, id, MF_BYCOMMAND) & MF_CHECKED) != 0;
        }
        shown.push_back(s);
        return 0;
    });
    const std::vector<UINT> items{ID_LINES_MARK_START, ID_LINES_MARK_END, ID_LINES_COPY, ID_LINES_CUT,
                                  ID_LINES_PASTE, ID_VIEW_HEX_DISPLAY};
    // Editing, nothing marked or copied.
    input::RightClick(hView, CellClient(pView, 0, 2));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].items, items);
    EXPECT_EQ(shown[0].greyed, (std::vector<bool>{false, false, true, true, true, false}));
    // A range marked and lines copied (each right click away from the last: no double click).
    pView->m_editor.m_nCurLine = 2;
    Command(ID_LINES_MARK_START);
    input::RightClick(hView, CellClient(pView, 2, 2));
    EXPECT_EQ(shown.back().greyed, (std::vector<bool>{false, false, false, false, true, false}));
    Command(ID_LINES_COPY);
    Command(ID_VIEW_HEX_DISPLAY);
    input::RightClick(hView, CellClient(pView, 0, 2));
    EXPECT_EQ(shown.back().greyed, (std::vector<bool>{false, false, true, true, false, false}));
    EXPECT_TRUE(shown.back().hexChecked);
    // Simulating: the context menu offers no line edit and greys its range marks; the menu bar's Mark Start,
    // Mark End, Copy, Cut and Paste all stay offered.
    Command(ID_LINES_MARK_START);
    ASSERT_EQ(pView->m_editor.m_bSelStartSet, 1);
    const int nMarked = pView->m_editor.m_nSelStart;
    Command(ID_SIM_SIMULATION);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    // The tool windows the first simulation brings up are put away by their commands (they may cover the
    // cell clicked).
    for (UINT id : {ID_VIEW_INPUT_STATUS, ID_VIEW_ANALOG_TOOL, ID_VIEW_SWITCH_PANEL, ID_VIEW_ANALOG_INPUT_PANEL,
                    ID_VIEW_HS_INPUT, ID_VIEW_TEMP_INPUTS})
        if (Update(id).m_nCheck)
            Command(id);
    const size_t menus = shown.size();
    input::RightClick(hView, CellClient(pView, 2, 2));
    ASSERT_EQ(shown.size(), menus + 1) << "the click reached the ladder";
    EXPECT_EQ(shown.back().greyed, (std::vector<bool>{true, true, true, true, true, false}));
    for (UINT id : {ID_LINES_MARK_START, ID_LINES_MARK_END, ID_LINES_COPY, ID_LINES_CUT, ID_LINES_PASTE}) {
        bool bEnabled = false, bHandled = false;
        ProbeCommand(id, bEnabled, bHandled);
        EXPECT_TRUE(bHandled) << id;
        EXPECT_TRUE(bEnabled) << id;
    }
    // Mark Start from the menu bar while simulating marks the line under the pointer, and Copy takes it.
    input::Move(hView, CellClient(pView, 0, 4));
    Command(ID_LINES_MARK_START);
    EXPECT_NE(nMarked, 4);
    EXPECT_EQ(pView->m_editor.m_nSelStart, 4);
    Command(ID_LINES_COPY);
    EXPECT_EQ(pView->m_editor.m_lineClip.nLines, 1);
    EXPECT_EQ(pView->m_editor.m_bSelStartSet, 0) << "Copy unmarks the range";
    Command(ID_SIM_STOP);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 0);
    // With a tool armed the right button drops it and shows no menu.
    const size_t count = shown.size();
    Command(ID_TOOL_C);
    input::RightClick(hView, CellClient(pView, 4, 2));
    EXPECT_EQ(shown.size(), count);
    EXPECT_EQ(pView->m_editor.m_nTool, 0);
}

TEST_F(LadderViewTest, ToolOptionRowAndGridCommands) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    CZephLADDERView* pView = ActiveView();
    const HWND hView = pView->GetSafeHwnd();
    const std::pair<UINT, int> tools[] = {
        {ID_TOOL_I, kKindI},   {ID_TOOL_X, kKindX},          {ID_TOOL_Z, kKindZ},
        {ID_TOOL_Q, kKindQ},   {ID_TOOL_Y, kKindY},          {ID_TOOL_M, kKindM},
        {ID_TOOL_N, kKindN},   {ID_TOOL_T, kKindT},          {ID_TOOL_C, kKindC},
        {ID_TOOL_R, kKindR},   {ID_TOOL_G, kKindG},          {ID_TOOL_D, kKindD},
        {ID_TOOL_H, kKindH},   {ID_TOOL_P, kKindP},          {ID_TOOL_L, kKindL},
        {ID_TOOL_AS, kKindAS}, {ID_TOOL_MD, kKindMD},        {ID_TOOL_PI, kKindPI},
        {ID_TOOL_MX, kKindMX}, {ID_TOOL_AR, kKindAR},        {ID_TOOL_SHIFT, kKindShift},
        {ID_TOOL_DR, kKindDR}, {ID_TOOL_MU, kKindMU},        {ID_TOOL_HLINE, kToolLine},
        {ID_TOOL_VLINK, kToolVLink}, {ID_TOOL_INSERT_LINE, kToolInsertLine},
        {ID_TOOL_INSERT_COMMENT, kToolInsertComment}, {ID_TOOL_DELETE, kToolDelete},
    };
    // P needs the model code's PWM bit, L and MU its data link bit: without them the command is greyed.
    const int code = ActiveDoc()->m_nModelCode;
    for (const auto& [id, tool] : tools) {
        pView->m_editor.DropTool();
        Command(id);
        const bool bGreyed = (tool == kKindP && !(code & kModelBitPwm)) ||
                             ((tool == kKindL || tool == kKindMU) && !(code & kModelBitLink));
        EXPECT_EQ(pView->m_editor.m_nTool, bGreyed ? 0 : tool) << id;
        EXPECT_EQ(pView->m_editor.m_bMoveMode, bGreyed ? 1 : 0) << id;
    }
    ActiveDoc()->m_nModelCode = code | kModelBitPwm | kModelBitLink;
    for (UINT id : {ID_TOOL_P, ID_TOOL_L, ID_TOOL_MU}) {
        pView->m_editor.DropTool();
        Command(id);
        EXPECT_GT(pView->m_editor.m_nTool, 0) << id;
    }
    // The view options toggle and repaint.
    for (auto [id, opt] : {std::pair{ID_VIEW_OPERAND_ROWS, &pView->m_editor.m_bViewOpt1},
                           std::pair{ID_VIEW_BLOCK_DETAILS, &pView->m_editor.m_bViewOpt2},
                           std::pair{ID_VIEW_FREE_CELLS, &pView->m_editor.m_bViewOpt3}}) {
        Command(id);
        EXPECT_EQ(*opt, 0) << id;
        Command(id);
        EXPECT_EQ(*opt, 1) << id;
    }
    Command(ID_VIEW_EDIT_TOOLBARS);
    EXPECT_EQ(Frame()->m_bBottomBarsShown, 0);
    Command(ID_VIEW_EDIT_TOOLBARS);
    EXPECT_EQ(Frame()->m_bBottomBarsShown, 1);
    // Rows: Insert inserts a blank line at the cursor, Delete of an empty cell asks for the row (the
    // question's Yes), Trim Lines removes comment rows.
    pView->m_editor.DropTool();
    std::memcpy(pView->m_program.m_cells, "I01-", 4);
    input::Click(hView, CellClient(pView, 0, 0));
    input::PressKey(VK_INSERT);
    EXPECT_EQ(Cell(pView, 1, 0), "I01-");
    env.Respond().ExpectMessageBox("1", IDYES);
    input::PressKey(VK_DELETE);
    EXPECT_EQ(Cell(pView, 0, 0), "I01-");
    input::PressKey('W');
    input::PressKey('W');
    EXPECT_EQ(pView->m_program.m_nLineCount, 302);
    Command(ID_OPTIONS_TRIM_LINES);
    EXPECT_EQ(pView->m_program.m_nLineCount, 300);
    // Grid: 6-cell lines and back.
    Command(ID_OPTIONS_6_CELL_LINES);
    EXPECT_EQ(pView->m_program.m_bWideLines, 1);
    EXPECT_EQ(pView->m_program.m_nLineCount, 200);
    Command(ID_OPTIONS_4_CELL_LINES);
    EXPECT_EQ(pView->m_program.m_bWideLines, 0);
    EXPECT_EQ(Cell(pView, 0, 0), "I01-");
    EXPECT_FALSE(pView->m_editor.CanUndo());
}

// The undo ring starts at the program a user gets from File New (the first project and a New on the open one)
// and from File Open: Undo is off there; after one edit it takes the program back to that state (the comment
// store aside, which no step holds), then is off again, and Redo brings the edit back.
TEST_F(LadderViewTest, UndoStartsAtTheNewOrOpenedProject) {
    ASSERT_TRUE(Start());
    auto editAndUndo = [&](const char* when) {
        SCOPED_TRACE(when);
        CZephLADDERView* pView = ActiveView();
        ASSERT_NE(pView, nullptr);
        EXPECT_FALSE(Update(ID_EDIT_UNDO).m_bEnabled);
        EXPECT_FALSE(Update(ID_EDIT_REDO).m_bEnabled);
        const CLadProgram start = pView->m_program;
        Command(ID_TOOL_X);
        input::Click(pView->GetSafeHwnd(), CellClient(pView, 2, 3));
        input::PressKey(VK_ESCAPE);
        ASSERT_EQ(Cell(pView, 3, 1), "X01-");
        const CLadProgram edited = pView->m_program;
        ASSERT_TRUE(Update(ID_EDIT_UNDO).m_bEnabled);
        Command(ID_EDIT_UNDO);
        // The comment store is not in the ring: the X family's group the operand dialog made (empty) stays.
        CLadProgram undone = start;
        undone.m_notes = edited.m_notes;
        EXPECT_TRUE(pView->m_program == undone);
        EXPECT_FALSE(Update(ID_EDIT_UNDO).m_bEnabled);
        ASSERT_TRUE(Update(ID_EDIT_REDO).m_bEnabled);
        Command(ID_EDIT_REDO);
        EXPECT_TRUE(pView->m_program == edited);
    };
    ASSERT_NE(NewProject(3), nullptr);
    editAndUndo("the first project");
    const std::string path = env.Folder() + "/undo.cli";
    SaveAs(path);
    env.Respond().SetDefaultMessageBoxAnswer(IDNO);
    ASSERT_NE(NewProject(5), nullptr);
    env.Respond().SetDefaultMessageBoxAnswer(std::nullopt);
    editAndUndo("File New on the open project");
    ActiveDoc()->SetModifiedFlag(FALSE);
    Open(path);
    ASSERT_EQ(ActiveDoc()->GetPathName(), CString(path.c_str()));
    editAndUndo("File Open");
}

// Redo on the real view: after four edits and three Undos (the most the ring keeps) three Redos bring the
// program back to the fourth edit and a fourth is greyed; Undo and Redo are greyed while the simulation runs
// and on the run screen.
TEST_F(LadderViewTest, RedoReachesThreeLevelsAndIsGreyedWhileRunning) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    CZephLADDERView* pView = ActiveView();
    const HWND hView = pView->GetSafeHwnd();
    input::Click(hView, CellClient(pView, 0, 0));
    for (char key : {'I', 'X', 'Z'})
        input::PressKey(key);
    input::Click(hView, CellClient(pView, 0, 1));
    input::PressKey('T');
    ASSERT_EQ(Cell(pView, 1, 0), "T01-");
    const CLadProgram four = pView->m_program;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Update(ID_EDIT_UNDO).m_bEnabled) << i;
        Command(ID_EDIT_UNDO);
    }
    EXPECT_FALSE(Update(ID_EDIT_UNDO).m_bEnabled);
    EXPECT_EQ(Cell(pView, 0, 0), "I01-") << "the state after the first edit";
    EXPECT_EQ(Cell(pView, 0, 1).substr(0, 3), "   ");

    Command(ID_SIM_SIMULATION);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    EXPECT_FALSE(Update(ID_EDIT_REDO).m_bEnabled);
    EXPECT_FALSE(Update(ID_EDIT_UNDO).m_bEnabled);
    Command(ID_EDIT_REDO);
    EXPECT_EQ(Cell(pView, 0, 1).substr(0, 3), "   ") << "nothing redone while running";
    Command(ID_SIM_STOP);
    Command(ID_VIEW_RUN_SCREEN);
    EXPECT_FALSE(Update(ID_EDIT_REDO).m_bEnabled);
    Command(ID_VIEW_LADDER);

    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Update(ID_EDIT_REDO).m_bEnabled) << i;
        Command(ID_EDIT_REDO);
    }
    EXPECT_FALSE(Update(ID_EDIT_REDO).m_bEnabled);
    EXPECT_TRUE(pView->m_program == four);
}

// Undo shows the line of the cursor it puts back: an I01 keyed on line 40 (the cursor then on that line), the
// view scrolled to the top and an X01 keyed on line 2; Undo takes the X01 back and scrolls line 40 into view.
TEST_F(LadderViewTest, UndoScrollsToTheLineOfTheCursorItPutsBack) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    CZephLADDERView* pView = ActiveView();
    const HWND hView = pView->GetSafeHwnd();
    input::Click(hView, CellClient(pView, 0, 0));
    for (int i = 0; i < 40; ++i)
        input::PressKey(VK_DOWN);
    input::PressKey('I');
    ASSERT_EQ(Cell(pView, 40, 0), "I01-");
    pView->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
    env.Pump();
    ASSERT_EQ(pView->GetScrollPosition().y, 0);
    input::Click(hView, CellClient(pView, 0, 2));
    input::PressKey('X');
    ASSERT_EQ(Cell(pView, 2, 0), "X01-");
    ASSERT_EQ(pView->GetScrollPosition().y, 0);
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(Cell(pView, 2, 0).substr(0, 3), "   ");
    CRect rc;
    pView->GetClientRect(&rc);
    const int y = pView->GetScrollPosition().y;
    EXPECT_LE(y, 20 + 62 * 40) << "line 40 is not above the window";
    EXPECT_GE(y + rc.Height(), 20 + 62 * 41) << "line 40 is not below the window";
}

// A program row deleted with the Delete key and Yes to "Delete line 1?": the lines below move up, the first
// line keeps no link up (X01's link to the line above goes with line 0), and the deletion is one undo step.
TEST_F(LadderViewTest, DeletingARowIsOneUndoStepAndClearsTheFirstLinesLinks) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    CZephLADDERView* pView = ActiveView();
    const HWND hView = pView->GetSafeHwnd();
    CLadProgram& p = pView->m_program;
    input::Click(hView, CellClient(pView, 0, 0));
    input::PressKey('I');
    input::Click(hView, CellClient(pView, 0, 1));
    input::PressKey('X');
    Command(ID_TOOL_VLINK);
    input::Click(hView, CellClient(pView, 1, 1));
    input::PressKey(VK_ESCAPE);
    ASSERT_EQ(p.m_links[p.CellOffset(1, 0) + 2], kLinkUp);
    const CLadProgram before = p;
    input::Click(hView, CellClient(pView, 4, 0)); // an empty cell of line 0
    env.Respond().ExpectMessageBox("1", IDYES);
    input::PressKey(VK_DELETE);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(Cell(pView, 0, 0).substr(0, 3), "X01");
    for (int i = 0; i < p.m_nLineBytes; ++i)
        EXPECT_EQ(p.m_links[i], 0) << "link byte " << i << " of the first line";
    const CLadProgram deleted = p;
    ASSERT_TRUE(Update(ID_EDIT_UNDO).m_bEnabled);
    Command(ID_EDIT_UNDO);
    EXPECT_TRUE(p == before);
    Command(ID_EDIT_REDO);
    EXPECT_TRUE(p == deleted);
}

// Delete Lines (Tools > Delete) on a range marked from the context menu removes the rows at once and marks the
// saved project, so closing it asks to save and the file never keeps the lines the user deleted.
TEST_F(LadderViewTest, DeleteLinesOnAMarkedRangeMarksTheProject) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    CZephLADDERView* pView = ActiveView();
    const HWND hView = pView->GetSafeHwnd();
    input::Click(hView, CellClient(pView, 0, 0));
    input::PressKey('I');
    input::Click(hView, CellClient(pView, 0, 1));
    input::PressKey('X');
    SaveAs(env.Folder() + "/delete.cli");
    ASSERT_FALSE(ActiveDoc()->IsModified());
    platform::SetPopupMenuHook([](const platform::PopupMenuRequest&) -> std::optional<UINT> {
        return ID_LINES_MARK_START;
    });
    input::RightClick(hView, CellClient(pView, 0, 0));
    platform::SetPopupMenuHook(nullptr);
    ASSERT_EQ(pView->m_editor.m_nSelStart, 0);
    Command(ID_TOOL_DELETE);
    EXPECT_EQ(Cell(pView, 0, 0).substr(0, 3), "X01") << "line 1 moved up";
    EXPECT_EQ(pView->m_program.m_nLineCount, 300);
    EXPECT_EQ(pView->m_editor.m_bSelStartSet, 0);
    EXPECT_TRUE(ActiveDoc()->IsModified());
}

// Comment rows deleted above the cursor take the rows it stood on out of the row count: the cursor comes to
// the last row left, in its column, so the keys go on acting. Five comment rows over a new program (305 rows),
// the cursor on a coil among the five rows the deletion takes out of the count (Page Down, End: row 304, the
// last; Up four times from there: row 300, the first), the five marked from the context menu after the wheel
// brought the top back, Delete Lines: 300 rows, the cursor on row 299, and Ctrl+Home takes it to row 0, column
// 0 (an empty program). Without a cursor row left no key acts.
TEST_F(LadderViewTest, DeletedRowsAboveTheCursorLeaveItOnTheLastRow) {
    ASSERT_TRUE(Start());
    for (const int cursorRow : {304, 300}) {
        SCOPED_TRACE(cursorRow);
        if (cursorRow != 304)
            env.Respond().ExpectMessageBox("Do you want to save it?", IDNO); // the last case's rows
        ASSERT_NE(NewProject(0), nullptr);
        CZephLADDERView* pView = ActiveView();
        const HWND hView = pView->GetSafeHwnd();
        input::Click(hView, CellClient(pView, 0, 0));
        for (int i = 0; i < 5; ++i)
            input::PressKey('W');
        ASSERT_EQ(pView->m_program.m_nLineCount, 305);
        int c = -1, r = -1;
        for (int i = 0; i < 400 && pView->m_editor.FindCursorByRow(c, r) && r < 304; ++i)
            input::PressKey(VK_NEXT);
        input::PressKey(VK_END);
        for (int i = 0; i < 304 - cursorRow; ++i)
            input::PressKey(VK_UP);
        ASSERT_TRUE(pView->m_editor.FindCursorByRow(c, r));
        ASSERT_EQ(r, cursorRow);
        ASSERT_EQ(c, 6);
        for (int i = 0; i < 400 && pView->GetScrollPosition().y > 0; ++i)
            input::Wheel(hView, CPoint(300, 300), 120);
        ASSERT_EQ(pView->GetScrollPosition().y, 0);
        for (auto [row, id] : {std::pair{0, ID_LINES_MARK_START}, std::pair{4, ID_LINES_MARK_END}}) {
            const UINT chosen = id;
            platform::SetPopupMenuHook(
                [chosen](const platform::PopupMenuRequest&) -> std::optional<UINT> { return chosen; });
            input::RightClick(hView, CellClient(pView, 0, row));
        }
        platform::SetPopupMenuHook(nullptr);
        ASSERT_EQ(pView->m_editor.m_nSelStart, 0);
        ASSERT_EQ(pView->m_editor.m_nSelEnd, 4);
        Command(ID_TOOL_DELETE);
        ASSERT_EQ(pView->m_program.m_nLineCount, 300);
        ASSERT_TRUE(pView->m_editor.FindCursorByRow(c, r)) << "a cursor on the rows left";
        EXPECT_EQ(r, 299);
        EXPECT_EQ(c, 6);
        input::PressKey(VK_HOME, input::kCtrl);
        ASSERT_TRUE(pView->m_editor.FindCursorByRow(c, r));
        EXPECT_EQ(r, 0);
        EXPECT_EQ(c, 0);
    }
}

// Delete Lines keeps the row of the cursor plus the rows deleted in view by the rows of the client height: the
// last row counted is the top row plus the client's whole rows less two, so with the view at the top and one row
// deleted from the row two above the client's whole rows, that row (one lower) moves the view down one row.
TEST_F(LadderViewTest, DeleteLinesScrollsTheCursorsRowPlusTheRowsDeletedIntoView) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    CZephLADDERView* pView = ActiveView();
    const HWND hView = pView->GetSafeHwnd();
    // A client height of whole rows and 40 pixels more: the rows counted in view then differ from the rows that
    // can be seen whole below the grid's top margin.
    CRect client;
    pView->GetClientRect(&client);
    CWnd* pFrame = Frame();
    CRect frame;
    pFrame->GetWindowRect(&frame);
    pFrame->MoveWindow(frame.left, frame.top, frame.Width(), frame.Height() + (40 - client.Height() % 62 + 62) % 62);
    env.Pump();
    pView->GetClientRect(&client);
    ASSERT_EQ(client.Height() % 62, 40);
    const int rows = client.Height() / 62;
    ASSERT_GE(rows, 4);
    ASSERT_EQ(pView->GetScrollPosition().y, 0);
    const int r0 = rows - 2;
    input::Click(hView, CellClient(pView, 0, r0));
    platform::SetPopupMenuHook([](const platform::PopupMenuRequest&) -> std::optional<UINT> {
        return ID_LINES_MARK_START;
    });
    input::RightClick(hView, CellClient(pView, 0, r0));
    platform::SetPopupMenuHook(nullptr);
    ASSERT_EQ(pView->m_editor.m_nSelStart, r0);
    ASSERT_EQ(pView->m_editor.m_cellSel[0][r0], 1) << "the cursor on the row";
    ASSERT_EQ(pView->GetScrollPosition().y, 0);
    Command(ID_TOOL_DELETE);
    ASSERT_EQ(pView->m_editor.m_bSelStartSet, 0) << "the range deleted";
    // Row r0 + 1 lies one below the last row counted (0 + rows - 2): the view moves down by 62.
    EXPECT_EQ(pView->GetScrollPosition().y, 62);
}

// A row tool that changes nothing leaves the saved project unmarked, so closing it asks nothing: No to
// "Delete line 2?" from the Delete key and from the delete tool's click, Insert while the last row holds a
// contact (no room for a blank line), Cancel in the comment row dialog of W. Yes to the question deletes and
// marks.
TEST_F(LadderViewTest, RowToolsThatChangeNothingLeaveTheProjectUnmarked) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    CZephLADDERView* pView = ActiveView();
    const HWND hView = pView->GetSafeHwnd();
    // I01 on line 0 and on the last line (299), reached with Page Down.
    input::Click(hView, CellClient(pView, 0, 0));
    input::PressKey('I');
    input::Click(hView, CellClient(pView, 0, 0));
    for (int i = 0; i < 300 && pView->m_editor.m_cellSel[0][299] != 1; ++i)
        input::PressKey(VK_NEXT);
    ASSERT_EQ(pView->m_editor.m_cellSel[0][299], 1);
    input::PressKey('I');
    ASSERT_EQ(Cell(pView, 299, 0), "I01-");
    ASSERT_EQ(Cell(pView, 0, 0), "I01-");
    SaveAs(env.Folder() + "/unchanged.cli");
    ASSERT_FALSE(ActiveDoc()->IsModified());
    const CLadProgram saved = pView->m_program;
    auto unchanged = [&](const char* what) {
        EXPECT_TRUE(env.Respond().VerifyAllAnswered()) << what;
        EXPECT_TRUE(pView->m_program == saved) << what;
        EXPECT_FALSE(ActiveDoc()->IsModified()) << what;
        // Saved again, so the next step shows its own mark.
        if (ActiveDoc()->IsModified())
            Command(ID_FILE_SAVE);
        ASSERT_FALSE(ActiveDoc()->IsModified());
    };
    pView->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
    env.Pump();

    // The Delete key on an empty cell of line 1, answered No.
    input::Click(hView, CellClient(pView, 2, 1));
    env.Respond().ExpectMessageBox("Delete line 2?", IDNO);
    input::PressKey(VK_DELETE);
    unchanged("No to the Delete key's question");

    // The delete tool of the Tools menu clicked on the same cell, answered No. (Each click lands on another
    // cell than the one before it: two on one cell are a double click.)
    input::Click(hView, CellClient(pView, 0, 2));
    Command(ID_TOOL_DELETE);
    ASSERT_EQ(pView->m_editor.m_nTool, kToolDelete);
    env.Respond().ExpectMessageBox("Delete line 2?", IDNO);
    input::Click(hView, CellClient(pView, 2, 1));
    unchanged("No to the delete tool's question");
    input::PressKey(VK_ESCAPE);

    // Insert: the last row is no empty program line, nothing is inserted.
    input::Click(hView, CellClient(pView, 0, 1));
    input::PressKey(VK_INSERT);
    unchanged("Insert without room");
    // The insert tool of the Tools menu, clicked.
    Command(ID_TOOL_INSERT_LINE);
    input::Click(hView, CellClient(pView, 2, 2));
    unchanged("the insert tool without room");
    input::PressKey(VK_ESCAPE);

    // W, the comment row dialog cancelled.
    env.Respond().Expect(169, [](platform::test::DialogDriver& d) { d.Cancel(); });
    input::Click(hView, CellClient(pView, 0, 3));
    input::PressKey('W');
    unchanged("Cancel in the comment row dialog");

    // Yes deletes line 1 and marks the project.
    ASSERT_EQ(pView->m_program.m_lineFlags[3], 0) << "no comment row came";
    input::Click(hView, CellClient(pView, 2, 1));
    env.Respond().ExpectMessageBox("Delete line 2?", IDYES);
    input::PressKey(VK_DELETE);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(Cell(pView, 298, 0), "I01-") << "the last line moved up";
    EXPECT_TRUE(ActiveDoc()->IsModified());
}

// The line tools where they place nothing leave the saved project unmarked: the vertical link tool on the
// first program line (no line above to link to), the horizontal line tool applied by A at a link place. On
// line 1 the link tool links and marks.
TEST_F(LadderViewTest, LineToolsWhereTheyPlaceNothingLeaveTheProjectUnmarked) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    CZephLADDERView* pView = ActiveView();
    const HWND hView = pView->GetSafeHwnd();
    input::Click(hView, CellClient(pView, 0, 0));
    input::PressKey('I');
    SaveAs(env.Folder() + "/lines.cli");
    ASSERT_FALSE(ActiveDoc()->IsModified());
    const CLadProgram saved = pView->m_program;

    Command(ID_TOOL_VLINK);
    input::Click(hView, CellClient(pView, 1, 0));
    EXPECT_TRUE(pView->m_program == saved);
    EXPECT_FALSE(ActiveDoc()->IsModified()) << "the link tool on the first line";
    if (ActiveDoc()->IsModified())
        Command(ID_FILE_SAVE); // so the next step shows its own mark
    input::PressKey(VK_ESCAPE);

    Command(ID_TOOL_HLINE);
    input::Click(hView, CellClient(pView, 1, 2)); // the link place after the first cell of line 2
    ASSERT_EQ(pView->m_editor.m_cellSel[1][2], 1);
    input::PressKey('A');
    EXPECT_TRUE(pView->m_program == saved);
    EXPECT_FALSE(ActiveDoc()->IsModified()) << "A at a link place with the horizontal line tool";

    Command(ID_TOOL_VLINK);
    input::Click(hView, CellClient(pView, 1, 1));
    EXPECT_EQ(pView->m_program.m_links[pView->m_program.CellOffset(1, 0) + 2], kLinkUp);
    EXPECT_TRUE(ActiveDoc()->IsModified()) << "the link tool on line 1";
}

// The operand dialog of a contact closed with Escape places nothing and leaves the saved project unmarked,
// so Exit asks nothing: opened by the X key, by the I tool's click and by Space on a contact. OK on it, even
// on the operand the cell holds, stores the cell and marks the project.
TEST_F(LadderViewTest, AContactWhoseOperandDialogIsCancelledLeavesTheProjectUnmarked) {
    CZephLADDERView* pView = StartSaved("contacts.cli", [&](CZephLADDERView* v) {
        input::Click(v->GetSafeHwnd(), CellClient(v, 0, 0));
        input::PressKey('I');
    });
    ASSERT_NE(pView, nullptr);
    const HWND hView = pView->GetSafeHwnd();
    ASSERT_EQ(Cell(pView, 0, 0), "I01-");
    const CLadProgram saved = pView->m_program;

    struct Way {
        const char* what;
        std::function<void()> open;
    };
    const Way ways[] = {
        {"the X key on an empty cell",
         [&] {
             input::Click(hView, CellClient(pView, 2, 1));
             input::PressKey('X');
         }},
        {"the I tool clicked on an empty cell",
         [&] {
             Command(ID_TOOL_I);
             input::Click(hView, CellClient(pView, 4, 2));
         }},
        {"Space on the contact I01",
         [&] {
             input::Click(hView, CellClient(pView, 0, 0));
             input::PressKey(VK_SPACE);
         }},
    };
    for (const Way& way : ways) {
        env.Respond().Expect(159, [](platform::test::DialogDriver& d) { d.Press(VK_ESCAPE); });
        way.open();
        EXPECT_TRUE(env.Respond().VerifyAllAnswered()) << way.what;
        EXPECT_TRUE(pView->m_program == saved) << way.what;
        EXPECT_FALSE(ActiveDoc()->IsModified()) << way.what;
        if (ActiveDoc()->IsModified())
            Command(ID_FILE_SAVE); // so the next way shows its own mark
        input::PressKey(VK_ESCAPE);
    }

    // The cursor stayed on I01 (a cancelled dialog moves it nowhere).
    env.Respond().Expect(159, [](platform::test::DialogDriver& d) { d.Ok(); });
    input::PressKey(VK_SPACE);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(Cell(pView, 0, 0), "I01-");
    EXPECT_TRUE(ActiveDoc()->IsModified()) << "OK on the operand dialog";
}

// The frame's menus open from the keyboard while the ladder has the focus, and the letters typed then pick
// menu items instead of reaching the ladder: Alt+F then A is File > Save As (not a horizontal line at the
// cursor); Alt alone, then Enter on File and A, the same; F10 does as Alt. Escape leaves the menu and the
// ladder takes its letters again (A places its line).
TEST_F(LadderViewTest, TheMenusOpenFromTheKeyboardWhileTheLadderHasTheFocus) {
    CZephLADDERView* pView = StartSaved(
        "keys.cli", [&](CZephLADDERView* v) { input::Click(v->GetSafeHwnd(), CellClient(v, 2, 1)); });
    ASSERT_NE(pView, nullptr);
    const HWND hView = pView->GetSafeHwnd();
    ASSERT_EQ(::GetFocus(), hView);
    const CLadProgram saved = pView->m_program;
    auto tap = [](UINT vk) {
        platform::InjectKey(vk, true);
        platform::InjectKey(vk, false);
    };
    struct Way {
        const char* what;
        std::function<void()> keys;
    };
    const Way ways[] = {
        {"Alt+F, A",
         [&] {
             platform::InjectKey(VK_MENU, true);
             tap('F');
             platform::InjectKey(VK_MENU, false);
             tap('A');
         }},
        {"Alt, Enter, A",
         [&] {
             tap(VK_MENU);
             tap(VK_RETURN);
             tap('A');
         }},
        {"F10, F, A",
         [&] {
             tap(VK_F10);
             tap('F');
             tap('A');
         }},
    };
    int n = 0;
    for (const Way& way : ways) {
        const std::string path = env.Folder() + "/keys" + std::to_string(++n) + ".cli";
        env.Respond().ExpectFileDialog(CString(path.c_str()));
        way.keys();
        env.Pump();
        EXPECT_TRUE(env.Respond().VerifyAllAnswered()) << way.what;
        EXPECT_EQ(ActiveDoc()->GetPathName(), CString(path.c_str())) << way.what;
        EXPECT_TRUE(std::filesystem::exists(path)) << way.what;
        EXPECT_TRUE(pView->m_program == saved) << way.what << ": the letter reached the ladder";
        EXPECT_EQ(platform::OpenMenuCount(), 0) << way.what;
        ASSERT_EQ(::GetFocus(), hView) << way.what;
    }
    // Alt alone and Escape: the ladder takes A again.
    tap(VK_MENU);
    tap(VK_ESCAPE);
    tap('A');
    env.Pump();
    EXPECT_EQ(Cell(pView, 1, 1), "----") << "A placed its line at the cursor";
}

// All 800 rows in use (300 program lines and 500 comment rows, the last row a comment row "last"), opened with
// File Open; the first program row deleted with the Delete key and Yes. The rows below move up: row 798 is
// the comment row "last", and row 799 is freed as a program row without texts (the blank line the grid gained
// at its end), so the project still holds 500 comment rows in its 800 rows. Saved, closed and opened again:
// the same rows. (Row 799 kept as a comment row would be a 501st comment row beside 300 lines, a file of 801
// rows that File Open refuses.)
TEST_F(LadderViewTest, DeletingARowWithAllRowsInUseFreesTheLastRowAsAProgramRow) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    CLadProgram full = ActiveView()->m_program;
    ASSERT_EQ(full.m_nGridLines, 300);
    std::memcpy(full.m_cells + full.CellOffset(1, 0), "I02-", 4);
    for (int i = 0; i < 499; ++i) {
        char text[16];
        std::snprintf(text, sizeof text, "c%d", i);
        const CString texts[kCommentsPerRow] = {text, "", "", ""};
        ASSERT_TRUE(InsertCommentRow(full, 2, texts, nullptr)) << i;
    }
    const CString last[kCommentsPerRow] = {"last", "", "", "end"};
    ASSERT_TRUE(InsertCommentRow(full, full.m_nLineCount, last, nullptr));
    ASSERT_EQ(full.m_nLineCount, 800);
    ASSERT_EQ(full.m_lineFlags[799], 1);
    const std::string path = env.Folder() + "/full.cli";
    ASSERT_TRUE(SaveCliFile(path.c_str(), full, CliDocFields{1, ActiveDoc()->m_nModelCode}));
    Open(path);
    CZephLADDERView* pView = ActiveView();
    ASSERT_NE(pView, nullptr);
    ASSERT_EQ(ActiveDoc()->GetPathName(), CString(path.c_str()));
    CLadProgram& p = pView->m_program;
    ASSERT_EQ(p.m_nLineCount, 800);
    ASSERT_EQ(p.CommentRowCount(), 500);

    input::Click(pView->GetSafeHwnd(), CellClient(pView, 4, 0)); // an empty cell of row 0, line 0
    env.Respond().ExpectMessageBox("1", IDYES);
    input::PressKey(VK_DELETE);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    const auto checkRows = [](const CLadProgram& q) {
        EXPECT_EQ(q.m_nLineCount, 800);
        EXPECT_EQ(q.CommentRowCount(), 500);
        EXPECT_EQ(std::string(q.m_cells + q.CellOffset(0, 0), 3), "I02") << "line 1 moved up";
        EXPECT_EQ(q.m_lineFlags[0], 0);
        EXPECT_EQ(q.m_lineFlags[1], 1);
        EXPECT_EQ(q.Comment(1, 0), "c498");
        EXPECT_EQ(q.m_lineFlags[798], 1);
        EXPECT_EQ(q.Comment(798, 0), "last");
        EXPECT_EQ(q.Comment(798, 3), "end");
        EXPECT_EQ(q.m_lineFlags[799], 0) << "row 799 is a program row again";
        for (int k = 0; k < kCommentsPerRow; ++k)
            EXPECT_EQ(q.Comment(799, k), "") << k;
        EXPECT_EQ(q.LineOfRow(799), 299);
    };
    checkRows(p);

    const std::string saved = env.Folder() + "/deleted.cli";
    SaveAs(saved);
    Command(ID_FILE_CLOSE);
    CLadProgram read;
    CliDocFields doc;
    EXPECT_EQ(OpenCliFile(saved.c_str(), read, doc).status, CliReadStatus::Ok);
    Open(saved);
    ASSERT_NE(ActiveView(), nullptr);
    ASSERT_EQ(ActiveDoc()->GetPathName(), CString(saved.c_str()));
    checkRows(ActiveView()->m_program);
}

// Deleting a comment row leaves the project's program number alone: it is written as "000" still, never as a
// negative number.
TEST_F(LadderViewTest, DeletingACommentRowKeepsTheProgramNumber) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    CZephLADDERView* pView = ActiveView();
    const HWND hView = pView->GetSafeHwnd();
    for (int i = 0; i < 2; ++i) {
        input::Click(hView, CellClient(pView, 0, 0));
        input::PressKey('W');
        ASSERT_EQ(pView->m_program.m_lineFlags[0], 1);
        input::Click(hView, CellClient(pView, 0, 0));
        env.Respond().ExpectMessageBox("1", IDYES);
        input::PressKey(VK_DELETE);
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
        EXPECT_EQ(pView->m_program.m_lineFlags[0], 0);
        EXPECT_EQ(pView->m_program.m_nLineCount, 300);
    }
    EXPECT_EQ(pView->m_program.m_nProgramNo, 0);
    const std::string path = env.Folder() + "/number.cli";
    SaveAs(path);
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 24u);
    EXPECT_EQ(bytes.substr(21, 3), "000") << "the program number's three digits";
}

// Project Information is offered while the program is edited and greyed while it is simulated or monitored,
// as printing is.
TEST_F(LadderViewTest, ProjectInformationIsGreyedWhileRunning) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    CZephLADDERView* pView = ActiveView();
    auto offered = [&] {
        bool bEnabled = true, bHandled = false;
        ProbeCommand(ID_EDIT_PROJECT_INFO, bEnabled, bHandled);
        return bEnabled && bHandled;
    };
    EXPECT_TRUE(offered());
    Command(ID_SIM_SIMULATION);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    EXPECT_FALSE(offered()) << "simulating";
    Command(ID_SIM_STOP);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 0);
    EXPECT_TRUE(offered());
    pView->m_session.m_bMonitor = 1;
    EXPECT_FALSE(offered()) << "monitoring";
    pView->m_session.m_bMonitor = 0;
    EXPECT_TRUE(offered());
}

TEST_F(LadderViewTest, PinnedBlockPanel) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    CZephLADDERView* pView = ActiveView();
    const HWND hView = pView->GetSafeHwnd();
    Command(ID_TOOL_T);
    input::Click(hView, CellClient(pView, 6, 0));
    ASSERT_EQ(Cell(pView, 0, 3), "\7T01");
    input::PressKey(VK_ESCAPE);
    // A click on the timer's coil pins its panel; the view draws it right of the rail.
    input::Click(hView, CellClient(pView, 6, 0));
    EXPECT_EQ(pView->m_editor.m_rows.pinned[0], 1);
    auto panelName = [&] {
        platform::RecordingDC dc(1400, 900);
        pView->OnDraw(&dc);
        const std::string x = std::to_string(pView->m_editor.RightRail() - 414 + 512);
        return dc.CallsWhere([&](const platform::DcCall& c) {
                     return c.name == "TextOut" && c.args[0] == x && c.args[1] == "43" && c.args[2] == "\" T01\"";
                 }).size();
    };
    EXPECT_EQ(panelName(), 1u);
    // View > Block Details hides every panel.
    Command(ID_VIEW_BLOCK_DETAILS);
    EXPECT_EQ(pView->m_editor.m_bViewOpt2, 0);
    EXPECT_EQ(panelName(), 0u);
    Command(ID_VIEW_BLOCK_DETAILS);
    EXPECT_EQ(panelName(), 1u);
}

TEST_F(LadderViewTest, EveryToolCursorLoads) {
    ASSERT_TRUE(Start());
    // The cursors the editor sets by tool and place, from the program's resource library.
    for (UINT id : {163u, 165u, 166u, 167u, 168u, 170u, 171u, 181u, 182u, 183u, 184u, 185u, 186u, 187u, 189u,
                    190u, 191u, 193u, 196u, 198u, 199u, 201u, 203u, 208u, 209u, 238u}) {
        SCOPED_TRACE(id);
        EXPECT_NE(::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(id)), nullptr);
    }
    // Moving with the T tool over a contact cell and over the coil column sets the tool's two cursors.
    ASSERT_NE(NewProject(0), nullptr);
    CZephLADDERView* pView = ActiveView();
    Command(ID_TOOL_T);
    input::Move(pView->GetSafeHwnd(), CellClient(pView, 0, 1));
    EXPECT_EQ(pView->m_editor.m_nCursorId, 203u);
    input::Move(pView->GetSafeHwnd(), CellClient(pView, 6, 1));
    EXPECT_EQ(pView->m_editor.m_nCursorId, 198u);
    // The D tool over the coil column: 182 on a move and on the release, the coil cursor 198 on the press (a
    // press counts D among the coil tools).
    Command(ID_TOOL_D);
    const CPoint coil = CellClient(pView, 6, 1);
    input::Move(pView->GetSafeHwnd(), coil);
    EXPECT_EQ(pView->m_editor.m_nCursorId, 182u);
    pView->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(coil.x, coil.y));
    EXPECT_EQ(pView->m_editor.m_nCursorId, 198u);
    pView->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(coil.x, coil.y));
    EXPECT_EQ(pView->m_editor.m_nCursorId, 182u);
}

// Change Model while simulating asks first, in the program's own words (its string table holds them under
// ids the framework uses for its own texts too): No keeps the dialog open and the simulation on.
TEST_F(LadderViewTest, ChangeModelWhileSimulatingAsksInTheProgramsWords) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    CZephLADDERView* pView = ActiveView();
    Command(ID_SIM_SIMULATION);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    env.Respond().ExpectMessageBox("This will stop simulation!\nDo you want to continue?", IDNO);
    env.Respond().Expect(kModelDialog, [](platform::test::DialogDriver& d) {
        d.Ok();
        d.Cancel();
    });
    Command(ID_OPTIONS_CHANGE_MODEL);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(pView->m_simulator.m_bSimulation, 1);
    Command(ID_SIM_STOP);
}

// A basic model (the second capacity file) has 4-cell lines only, and a program of 6-cell lines does not fit
// the older program image: Change Model on it shows the capacity-file list on the plain file and closed, so the
// model chosen is a full one and the 6-cell lines stay as they are.
TEST_F(LadderViewTest, ChangeModelOnSixCellLinesKeepsAFullModel) {
    ASSERT_TRUE(Start());
    CZephLADDERView* pView = NewSixCellProjectI01Q01();
    ASSERT_NE(pView, nullptr);
    int nSel = -2;
    bool bEnabled = true;
    env.Respond().Expect(kModelDialog, [&](platform::test::DialogDriver& d) {
        nSel = (int)::SendMessage(::GetDlgItem(d.Dialog()->GetSafeHwnd(), kTypFileCombo), CB_GETCURSEL, 0, 0);
        bEnabled = d.IsEnabled(kTypFileCombo);
        d.SelectComboIndex(kModelCombo, 1);
        d.Ok();
    });
    Command(ID_OPTIONS_CHANGE_MODEL);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(nSel, 0);
    EXPECT_FALSE(bEnabled) << "6-cell lines cannot go to the basic model's file";
    EXPECT_EQ(ActiveDoc()->m_nModelIndexDoc, 1);
    EXPECT_EQ(pView->m_program.m_bBasicModel, 0);
    EXPECT_EQ(pView->m_program.m_bWideLines, 1);
    EXPECT_EQ(Cell(pView, 0, 0), "I01-");
    EXPECT_EQ(Cell(pView, 0, 5), "\7Q01") << "the coil stays in the sixth cell";
}

// A project of the basic model stored with 6-cell lines (File Open): Change Model, OK on the basic model,
// takes the model and keeps the lines as they are, 200 lines of six cells, a fifth cell in use or not. The
// lines change only through the grid switch (Options > 4-Cell Lines, offered on a basic model too).
TEST_F(LadderViewTest, ChangeModelKeepsTheSixCellLinesOfABasicProject) {
    ASSERT_TRUE(Start());
    CZephLADDERView* pNew = NewSixCellProjectI01Q01();
    ASSERT_NE(pNew, nullptr);
    const CLadProgram drawn = pNew->m_program;
    const int nModelCode = ActiveDoc()->m_nModelCode;
    const struct {
        const char* fifth; // line 0, the fifth cell
        const char* file;
    } cases[] = {{"   ", "basic6.cli"}, {"M05", "basic6m.cli"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        CLadProgram stored = drawn;
        stored.m_bBasicModel = 1;
        std::memcpy(stored.m_cells + stored.CellOffset(0, 4), c.fifth, 3);
        const std::string path = env.Folder() + "/" + c.file;
        ASSERT_TRUE(SaveCliFile(path.c_str(), stored, CliDocFields{1, nModelCode}));
        env.Respond().ExpectMessageBox("The file Modified!\nDo you want to save it?", IDNO);
        Open(path);
        CZephLADDERView* pView = ActiveView();
        ASSERT_EQ(ActiveDoc()->GetPathName(), CString(path.c_str()));
        ASSERT_EQ(pView->m_program.m_bBasicModel, 1);
        ASSERT_EQ(pView->m_program.m_bWideLines, 1);
        const CLadProgram before = pView->m_program;
        env.Respond().Expect(kModelDialog, [](platform::test::DialogDriver& d) { d.Ok(); });
        Command(ID_OPTIONS_CHANGE_MODEL);
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
        EXPECT_TRUE(ActiveDoc()->IsModified()) << "the model was taken";
        EXPECT_EQ(pView->m_program.m_bBasicModel, 1);
        EXPECT_EQ(pView->m_program.m_bWideLines, 1);
        EXPECT_EQ(pView->m_program.m_nGridLines, 200);
        EXPECT_EQ(Cell(pView, 0, 0), "I01-");
        EXPECT_EQ(Cell(pView, 0, 4).substr(0, 3), c.fifth);
        EXPECT_EQ(Cell(pView, 0, 5), "\7Q01") << "the coil stays in the sixth cell";
        EXPECT_EQ(std::memcmp(pView->m_program.m_cells, before.m_cells, kCellPlaneBytes), 0);
    }
}

TEST_F(LadderViewTest, ChangeModel) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    CZephLADDERView* pView = ActiveView();
    // Cancel changes nothing.
    env.Respond().Expect(kModelDialog, [](platform::test::DialogDriver& d) { d.Cancel(); });
    Command(ID_OPTIONS_CHANGE_MODEL);
    EXPECT_EQ(ActiveDoc()->m_nModelIndexDoc, 0);
    EXPECT_FALSE(ActiveDoc()->IsModified());
    // A comment row survives the change; the row count is the new grid plus it.
    const CString texts[4] = {"kept", "", "", ""};
    InsertCommentRow(pView->m_program, 0, texts, nullptr);
    ExpectModelChoice(2);
    Command(ID_OPTIONS_CHANGE_MODEL);
    EXPECT_EQ(ActiveDoc()->m_nModelIndexDoc, 2);
    EXPECT_EQ(ActiveDoc()->m_nModelCode, LadModelCode(2) & 0xFF);
    EXPECT_EQ(Pane(4), " Model:" + ActiveDoc()->ModelName(2));
    EXPECT_TRUE(ActiveDoc()->IsModified());
    EXPECT_EQ(pView->m_program.m_bBasicModel, 0) << "the plain capacity file stays chosen";
    EXPECT_EQ(pView->m_program.m_nLineCount, pView->m_program.m_nGridLines + 1);
    EXPECT_EQ(pView->m_program.Comment(0, 0), "kept");
    EXPECT_EQ(pView->m_editor.m_nFreeCells, 4 * pView->m_program.m_nGridLines);
    // Not while the link poll runs.
    pView->m_session.m_bCommPoll = 1;
    const int dialogs = env.Respond().DialogCount(kModelDialog);
    Command(ID_OPTIONS_CHANGE_MODEL);
    EXPECT_EQ(env.Respond().DialogCount(kModelDialog), dialogs);
    pView->m_session.m_bCommPoll = 0;
    // The capacity-file list: preset to the plain file, and open to the second file (the basic model's, of
    // firmware 2.5 and below) only while the program fits the older program image; a timer 16 or 6-cell lines
    // do not.
    struct Shown {
        int nSel = -2;
        bool bEnabled = false;
    } shown;
    auto capture = [&shown](platform::test::DialogDriver& d) {
        shown.nSel = (int)::SendMessage(::GetDlgItem(d.Dialog()->GetSafeHwnd(), kTypFileCombo), CB_GETCURSEL, 0, 0);
        shown.bEnabled = d.IsEnabled(kTypFileCombo);
        d.Cancel();
    };
    env.Respond().Expect(kModelDialog, capture);
    Command(ID_OPTIONS_CHANGE_MODEL);
    EXPECT_EQ(shown.nSel, 0);
    EXPECT_TRUE(shown.bEnabled);
    char* coil = pView->m_program.m_cells + pView->m_program.CellOffset(0, 3);
    char saved[4];
    std::memcpy(saved, coil, 4);
    std::memcpy(coil, "\x07T10", 4);
    env.Respond().Expect(kModelDialog, capture);
    Command(ID_OPTIONS_CHANGE_MODEL);
    EXPECT_EQ(shown.nSel, 0);
    EXPECT_FALSE(shown.bEnabled) << "a timer 16 does not fit the older image";
    std::memcpy(coil, saved, 4);
    pView->m_program.m_bWideLines = 1;
    pView->m_program.SetGridGeometry();
    env.Respond().Expect(kModelDialog, capture);
    Command(ID_OPTIONS_CHANGE_MODEL);
    EXPECT_FALSE(shown.bEnabled) << "6-cell lines do not fit the older image";
    pView->m_program.m_bWideLines = 0;
    pView->m_program.SetGridGeometry();

    // The second file chosen: a basic model of 200 lines; the next Change Model shows that choice, open to
    // go back to the plain file, which gives the full model of 300 lines again.
    for (int nTypFile : {1, 0}) {
        SCOPED_TRACE(nTypFile);
        env.Respond().Expect(kModelDialog, [nTypFile](platform::test::DialogDriver& d) {
            d.SelectComboIndex(kTypFileCombo, nTypFile);
            d.Ok();
        });
        Command(ID_OPTIONS_CHANGE_MODEL);
        EXPECT_EQ(pView->m_program.m_bBasicModel, nTypFile);
        EXPECT_EQ(pView->m_program.m_nGridLines, nTypFile ? 200 : 300);
        env.Respond().Expect(kModelDialog, capture);
        Command(ID_OPTIONS_CHANGE_MODEL);
        EXPECT_EQ(shown.nSel, nTypFile);
        EXPECT_TRUE(shown.bEnabled);
    }
}

// The basic model's capacity file (the second) gone from the program folder: Change Model on a project of the
// basic model tells it in the program's message dialog (string 61502), not in a system box, and the model
// dialog offers no model; Cancel leaves the project as it was.
TEST_F(LadderViewTest, ChangeModelWithoutTheBasicCapacityFileSaysSoInTheMessageDialog) {
    // The program runs from a folder of its own holding everything of the build's program folder.
    const std::filesystem::path folder = env.Folder() + "/program";
    std::filesystem::create_directories(folder);
    for (const auto& entry : std::filesystem::directory_iterator(QUARN_BIN_DIR))
        std::filesystem::create_symlink(entry.path(), folder / entry.path().filename());
    BeginProgram((folder / "QuarnLAD").string());
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    CZephLADDERView* pView = ActiveView();
    env.Respond().Expect(kModelDialog, [](platform::test::DialogDriver& d) {
        d.SelectComboIndex(kTypFileCombo, 1);
        d.Ok();
    });
    Command(ID_OPTIONS_CHANGE_MODEL);
    ASSERT_EQ(pView->m_program.m_bBasicModel, 1);
    ASSERT_TRUE(std::filesystem::remove(folder / "LORVO2.typ"));

    CString missing;
    missing.LoadString(61502);
    ASSERT_FALSE(missing.IsEmpty());
    CString told;
    env.Respond().Expect(kMessageDialog, [&told](platform::test::DialogDriver& d) {
        told = static_cast<CMessageDlg*>(d.Dialog())->m_strText;
        d.End(IDOK);
    });
    int nModels = -1;
    env.Respond().Expect(kModelDialog, [&nModels](platform::test::DialogDriver& d) {
        nModels = (int)::SendMessage(d.Control(kModelCombo), CB_GETCOUNT, 0, 0);
        d.Cancel();
    });
    const size_t boxes = env.Respond().Boxes().size();
    Command(ID_OPTIONS_CHANGE_MODEL);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(told, missing);
    EXPECT_EQ(env.Respond().Boxes().size(), boxes) << "no system box";
    EXPECT_EQ(nModels, 0);
    EXPECT_EQ(pView->m_program.m_bBasicModel, 1);
    EXPECT_EQ(ActiveDoc()->m_nModelIndexDoc, 0);
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

// The buttons beside the operand rows: placed and shown by the edit screen's paint beside the M-H rows and
// under them (60 wide with 6-cell lines), a click opens the element list on its kind, View > Operands hides
// them, and the run screen hides them.
TEST_F(LadderViewTest, OperandRowButtons) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    CZephLADDERView* pView = ActiveView();
    ASSERT_EQ(pView->m_program.m_bWideLines, 0);
    auto paint = [&] {
        platform::RecordingDC dc(1400, 900);
        pView->OnDraw(&dc);
        env.Pump();
    };
    paint();
    auto clientRect = [&](CButton& b) {
        CRect rc;
        b.GetWindowRect(&rc);
        pView->ScreenToClient(&rc);
        return rc;
    };
    auto shown = [](CButton& b) { return b.GetSafeHwnd() && (b.GetStyle() & WS_VISIBLE) != 0; };
    struct Row {
        CButton* pButton;
        int y;
        UINT message;
    } rows[] = {{&pView->m_btnListM, 241, 0x41E}, {&pView->m_btnListT, 275, 0x420},
                {&pView->m_btnListC, 309, 0x421}, {&pView->m_btnListR, 343, 0x422},
                {&pView->m_btnListG, 377, 0x423}, {&pView->m_btnListH, 411, 0x424}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.y);
        ASSERT_NE(r.pButton->GetSafeHwnd(), nullptr);
        ASSERT_TRUE(shown(*r.pButton));
        EXPECT_EQ(clientRect(*r.pButton), CRect(165, r.y, 180, r.y + 14));
        // The button opens the element value list on its kind (0x41E-0x424: M, N, T, C, R, G, H).
        CElemListDlg& list = pView->m_elemListDlg;
        if (list.GetSafeHwnd() && list.IsWindowVisible())
            list.ShowWindow(SW_HIDE);
        input::Click(r.pButton->GetSafeHwnd(), CPoint(7, 7));
        env.Pump();
        ASSERT_TRUE(list.GetSafeHwnd() && list.IsWindowVisible());
        CString kind;
        list.m_cbKind.GetLBText(list.m_cbKind.GetCurSel(), kind);
        EXPECT_EQ(kind, CString("MNTCRGH"[r.message - 0x41E]));
        list.ShowWindow(SW_HIDE);
    }
    ASSERT_TRUE(shown(pView->m_btnElemList));
    EXPECT_EQ(clientRect(pView->m_btnElemList), CRect(5, 511, 105, 531));
    EXPECT_FALSE(shown(pView->m_btnList32874)) << "the N list has no place of its own";

    // Operand rows off: all hidden; on again: shown.
    Command(ID_VIEW_OPERAND_ROWS);
    ASSERT_EQ(pView->m_editor.m_bViewOpt1, 0);
    paint();
    EXPECT_FALSE(shown(pView->m_btnListM));
    EXPECT_FALSE(shown(pView->m_btnElemList));
    Command(ID_VIEW_OPERAND_ROWS);
    paint();
    EXPECT_TRUE(shown(pView->m_btnListM));

    // 6-cell lines: the element list button is narrower.
    Command(ID_OPTIONS_6_CELL_LINES);
    paint();
    ASSERT_EQ(pView->m_program.m_bWideLines, 1);
    EXPECT_EQ(clientRect(pView->m_btnElemList), CRect(5, 511, 65, 531));

    // The run screen hides them.
    Command(ID_VIEW_RUN_SCREEN);
    ASSERT_EQ(pView->m_panel.m_bRunScreen, 1);
    paint();
    for (const Row& r : rows)
        EXPECT_FALSE(shown(*r.pButton));
    EXPECT_FALSE(shown(pView->m_btnElemList));
}

// The scroll sizes: at least 1150 wide (10 less than a wider ladder area), 20 + 62 a row high; the run
// screen keeps the panel's sizes when the layout is redone.
TEST_F(LadderViewTest, ScrollSizes) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    CZephLADDERView* pView = ActiveView();
    auto total = [&] {
        int nMapMode = 0;
        SIZE t, page, line;
        pView->GetDeviceScrollSizes(nMapMode, t, page, line);
        return CSize(t);
    };
    pView->OnInitialUpdate();
    const int w = pView->m_editor.m_rcLadder.Width();
    EXPECT_EQ(total(), CSize(std::max(1150, w - 10), 20 + 62 * pView->m_program.m_nLineCount));
    pView->m_editor.m_rcLadder = CRect(0, 0, 1600, 900);
    pView->OnInitialUpdate();
    EXPECT_EQ(total().cx, 1590);
    EXPECT_EQ(pView->m_editor.m_rcLadder.Width(), 1600) << "a wider ladder area is kept";
    Command(ID_VIEW_RUN_SCREEN);
    ASSERT_EQ(pView->m_panel.m_bRunScreen, 1);
    const CSize runSize = total();
    pView->RelayoutKeepScroll();
    EXPECT_EQ(total(), runSize);
}

// After Options > Change Model the free cells shown are those the program leaves: an I01 keyed on the first
// line takes one of the 4 x 300 cells of the new model's grid.
TEST_F(LadderViewTest, ChangeModelCountsTheFreeCellsOfTheProgram) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    CZephLADDERView* pView = ActiveView();
    input::Click(pView->GetSafeHwnd(), CellClient(pView, 0, 0));
    input::PressKey('I');
    ASSERT_EQ(Cell(pView, 0, 0), "I01-");
    ExpectModelChoice(2);
    Command(ID_OPTIONS_CHANGE_MODEL);
    ASSERT_EQ(ActiveDoc()->m_nModelIndexDoc, 2);
    EXPECT_EQ(pView->m_editor.m_nFreeCells, 4 * 300 - 1);
}

// Enter at the bottom of the window inserts a line below the cursor's and brings the row the cursor moved to
// into view: the view scrolls by one row.
TEST_F(LadderViewTest, EnterKeepsTheCursorsNewRowInView) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    CZephLADDERView* pView = ActiveView();
    const HWND hView = pView->GetSafeHwnd();
    CRect client;
    pView->GetClientRect(&client);
    // The last row the view counts as shown whole.
    const int lastShown = (client.Height() - 20) / 62 - 1;
    ASSERT_GE(lastShown, 2);
    ASSERT_EQ(pView->GetScrollPosition().y, 0);
    input::Click(hView, CellClient(pView, 0, lastShown));
    input::PressKey(VK_RETURN);
    int column = -1, row = -1;
    ASSERT_TRUE(pView->m_editor.FindCursorByRow(column, row));
    EXPECT_EQ(row, lastShown + 1);
    EXPECT_EQ(pView->GetScrollPosition().y, 62) << "the cursor's new row is scrolled into view";
}

// The line menu offers Paste for the lines of the last Copy (or Cut) only until other editing clears the
// copy: after a marked range is deleted its Paste is greyed.
TEST_F(LadderViewTest, LineMenuPasteGreyedAfterARangeIsDeleted) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    CZephLADDERView* pView = ActiveView();
    const HWND hView = pView->GetSafeHwnd();
    std::vector<bool> pasteGreyed;
    platform::SetPopupMenuHook([&](const platform::PopupMenuRequest& r) -> std::optional<UINT> {
        pasteGreyed.push_back((::GetMenuState(r.hMenu, ID_LINES_PASTE, MF_BYCOMMAND) & MF_GRAYED) != 0);
        return 0;
    });
    input::Click(hView, CellClient(pView, 0, 1));
    input::PressKey('I');
    // Line 2 marked from the line menu (the right button names the line) and copied.
    input::RightClick(hView, CellClient(pView, 0, 2));
    Command(ID_LINES_MARK_START);
    Command(ID_LINES_COPY);
    input::RightClick(hView, CellClient(pView, 2, 3));
    ASSERT_EQ(pasteGreyed.size(), 2u);
    EXPECT_FALSE(pasteGreyed.back()) << "lines copied";
    // Line 3 marked and deleted.
    Command(ID_LINES_MARK_START);
    Command(ID_TOOL_DELETE);
    ASSERT_EQ(pView->m_editor.m_bSelStartSet, 0) << "the range was deleted";
    input::RightClick(hView, CellClient(pView, 0, 4));
    ASSERT_EQ(pasteGreyed.size(), 3u);
    EXPECT_TRUE(pasteGreyed.back()) << "the copy was cleared by the deletion";
    EXPECT_TRUE(Update(ID_LINES_PASTE).m_bEnabled) << "the Edit menu's Paste keeps the clipboard's lines";
}

// The run screen's header (the mode) stands at the top of the relay picture's area: in a window smaller than
// the panel, scrolled down, it goes up with the picture instead of staying at the window's top.
TEST_F(LadderViewTest, RunScreenHeaderScrollsWithThePicture) {
    ASSERT_TRUE(Start());
    Frame()->MoveWindow(0, 0, 1900, 1000);
    ASSERT_NE(NewProject(0), nullptr);
    CZephLADDERView* pView = ActiveView();
    Frame()->MoveWindow(0, 0, 700, 400);
    Command(ID_VIEW_RUN_SCREEN);
    ASSERT_EQ(pView->m_panel.m_bRunScreen, 1);
    CRect client;
    pView->GetClientRect(&client);
    ASSERT_LT(client.Height(), pView->m_editor.m_rcLadder.Height()) << "a window smaller than the run screen";
    pView->SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    const int scrolled = pView->GetScrollPosition().y;
    ASSERT_GT(scrolled, 0);
    platform::RecordingDC dc(1900, 1000);
    pView->OnPrepareDC(&dc);
    pView->OnDraw(&dc);
    const int x0 = pView->m_editor.GridLeft();
    int modeY = -1;
    for (const platform::DcCall& c : dc.Calls("TextOut"))
        if (c.args[0] == std::to_string(x0 + 550) && c.args[2] == "\"Mode:\"")
            modeY = std::stoi(c.args[1]);
    EXPECT_EQ(modeY, 0) << "at the top of the picture area, " << scrolled << " above the window's top";
}

// Escape drops a tool armed from the Tools menu and shows the selection cursor over the editing area, the
// arrow elsewhere.
TEST_F(LadderViewTest, EscapeDropsTheToolWithTheCursorOfWhereThePointerIs) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    CZephLADDERView* pView = ActiveView();
    const HWND hView = pView->GetSafeHwnd();
    const struct {
        CPoint pt;
        UINT cursor;
    } cases[] = {{CellClient(pView, 2, 1), 163}, {CPoint(5, 300), 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cursor);
        Command(ID_TOOL_C);
        input::Move(hView, c.pt);
        ASSERT_EQ(pView->m_editor.m_nTool, kKindC);
        input::PressKey(VK_ESCAPE);
        EXPECT_EQ(pView->m_editor.m_nTool, 0);
        EXPECT_EQ(pView->m_nEditorCursor, c.cursor);
    }
}

// The tool commands are greyed only while the program runs: on the run screen they stay offered, and a tool
// armed there applies back on the ladder. The menu bar's range marks are offered also while it runs.
TEST_F(LadderViewTest, ToolsAndRangeMarksAreOfferedOnTheRunScreen) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    CZephLADDERView* pView = ActiveView();
    const UINT ids[] = {ID_TOOL_I,     ID_TOOL_Q,      ID_TOOL_T,           ID_TOOL_D,
                        ID_TOOL_HLINE, ID_TOOL_DELETE, ID_TOOL_INSERT_COMMENT, ID_LINES_MARK_START,
                        ID_LINES_MARK_END};
    Command(ID_VIEW_RUN_SCREEN);
    ASSERT_EQ(pView->m_panel.m_bRunScreen, 1);
    for (UINT id : ids)
        EXPECT_TRUE(Update(id).m_bEnabled) << id;
    Command(ID_TOOL_X);
    EXPECT_EQ(pView->m_editor.m_nTool, kKindX);
    Command(ID_VIEW_LADDER);
    input::Click(pView->GetSafeHwnd(), CellClient(pView, 2, 0));
    EXPECT_EQ(Cell(pView, 0, 1), "X01-");
    Command(ID_VIEW_RUN_SCREEN);
    Command(ID_SIM_SIMULATION);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    for (UINT id : ids) {
        const bool bMark = id == ID_LINES_MARK_START || id == ID_LINES_MARK_END;
        EXPECT_EQ(Update(id).m_bEnabled != FALSE, bMark) << id;
    }
    Command(ID_SIM_STOP);
}

// View > Ladder, on the way back from the run screen, sets the ladder's scroll sizes again: a window wider than
// the ladder area widens it, the ladder scrolls 20 pixels less than that width (at least 1150) and 20 + 62 a
// row down, and the vertical bar scrolls the whole ladder at once (to its last row, with no edit between).
TEST_F(LadderViewTest, ViewLadderSetsTheLadderScrollSizesAgain) {
    ASSERT_TRUE(Start());
    Frame()->MoveWindow(0, 0, 1900, 1000);
    ASSERT_NE(NewProject(0), nullptr);
    CZephLADDERView* pView = ActiveView();
    auto sizes = [&](CSize& page, CSize& line) {
        int nMapMode = 0;
        SIZE t, p, l;
        pView->GetDeviceScrollSizes(nMapMode, t, p, l);
        page = p;
        line = l;
        return CSize(t);
    };
    Command(ID_VIEW_RUN_SCREEN);
    ASSERT_EQ(pView->m_panel.m_bRunScreen, 1);
    Command(ID_VIEW_LADDER);
    ASSERT_EQ(pView->m_panel.m_bRunScreen, 0);
    CRect client;
    pView->GetClientRect(&client);
    ASSERT_GT(client.Width(), 1200) << "a window wider than the least scroll width";
    EXPECT_GE(pView->m_editor.m_rcLadder.Width(), client.Width());
    CSize page, line;
    const CSize total = sizes(page, line);
    EXPECT_EQ(total, CSize(pView->m_editor.m_rcLadder.Width() - 20, 20 + 62 * 300));
    EXPECT_EQ(page, CSize(966, 62));
    EXPECT_EQ(line, CSize(966, 62));

    pView->SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
    pView->GetClientRect(&client);
    EXPECT_EQ(pView->GetScrollPosition().y, total.cy - client.Height()) << "the ladder scrolls to its end";
}

} // namespace
} // namespace lad::test
