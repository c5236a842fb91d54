// Drawing a small program on the real view of a running QuarnFBD: File New, then the tool commands as the
// menu sends them and mouse clicks injected into the view's window, as a person draws; the tables and the
// completeness check show that the view's messages reach the sheet editor.
#include "ShellTestSupport.h"
#include "WireCheck.h"
#include "fbd/dialogs/CommentTextDlg.h"

#include "fbd/view/editor/EditorIds.h"
#include "platform/gdi/Printer.h"
#include "platform/testing/Input.h"
#include "platform/testing/Snapshot.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Input.h"
#include "platform/ui/WindowTable.h"

#include <algorithm>
#include <filesystem>

namespace fbd::test {

TEST_F(ShellTest, ClicksOnTheViewDrawAProgram) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(3), nullptr);
    CLorvoPCView* pView = ActiveView();
    ASSERT_NE(pView, nullptr);
    const HWND hView = pView->GetSafeHwnd();
    EXPECT_FALSE(pView->m_editor.CanUndo()) << "a new project starts the undo history";

    auto place = [&](UINT nTool, CPoint s) {
        Command(nTool);
        const CPoint c = ClientOf(*pView, s);
        platform::test::Move(hView, c);
        platform::test::Click(hView, c);
    };
    place(ID_TOOL_INPUT, {120, 120}); // input I01
    place(ID_TOOL_INPUT, {120, 320}); // input I02
    place(ID_TOOL_AND, {370, 120});   // AND B001
    // Placing the timer opens its dialog; OK keeps the proposed number and the defaults.
    env.Respond().Expect(232, [](platform::test::DialogDriver& d) { d.Ok(); });
    place(ID_TOOL_TIMER, {620, 120});  // timer B002
    place(ID_TOOL_OUTPUT, {870, 120}); // output Q01
    ASSERT_EQ(pView->m_program.m_blockList.Size(), 5);
    const char* symbols[] = {"I01", "I02", "B001", "B002", "Q01"};
    for (int i = 0; i < 5; ++i)
        EXPECT_STREQ(pView->m_editor.BlockAt(i)->m_strSymbol, symbols[i]);

    // Connect: from an output pin (kind 1) to an input pin (kind 0), clicking on each pin.
    struct Wire {
        const char *from, *fromNo, *to, *toNo;
    } wires[] = {{"I01", "0", "B001", "1"},
                 {"I02", "0", "B001", "2"},
                 {"B001", "0", "B002", "1"},
                 {"B002", "0", "Q01", "1"}};
    Command(ID_TOOL_CONNECT);
    for (const Wire& w : wires) {
        const int a = pView->m_editor.FindPinIndex(w.from, w.fromNo, 1);
        const int b = pView->m_editor.FindPinIndex(w.to, w.toNo, 0);
        ASSERT_GE(a, 0) << w.from;
        ASSERT_GE(b, 0) << w.to;
        const CPoint ca = ClientOf(*pView, pView->m_editor.PinAt(a).m_ptPin);
        const CPoint cb = ClientOf(*pView, pView->m_editor.PinAt(b).m_ptPin);
        platform::test::Move(hView, ca);
        platform::test::Click(hView, ca);
        platform::test::Move(hView, cb);
        platform::test::Click(hView, cb);
    }
    Command(ID_TOOL_SELECT);

    ASSERT_EQ(pView->m_program.m_linkTable.Size(), 4);
    for (int i = 0; i < 4; ++i) {
        const LinkRecord& l = pView->m_editor.LinkAt(i);
        EXPECT_STREQ(l.m_strFrom, wires[i].from) << i;
        EXPECT_STREQ(l.m_strTo, wires[i].to) << i;
        const int a = pView->m_editor.FindPinIndex(wires[i].from, wires[i].fromNo, 1);
        const int b = pView->m_editor.FindPinIndex(wires[i].to, wires[i].toNo, 0);
        EXPECT_EQ(l.m_nFromId, pView->m_editor.PinAt(a).m_nPinId) << i;
        EXPECT_EQ(l.m_nToId, pView->m_editor.PinAt(b).m_nPinId) << i;
        // The destination pin names its source; the source counts its link.
        EXPECT_STREQ(pView->m_editor.PinAt(b).m_strConnection, wires[i].from) << i;
        EXPECT_EQ(pView->m_editor.PinAt(b).m_nSourceId, pView->m_editor.PinAt(a).m_nPinId) << i;
        EXPECT_EQ(pView->m_editor.PinAt(a).m_nLinkCount, 1) << i;
    }
    ASSERT_EQ(pView->m_program.m_pinTable.Size(), 12);
    EXPECT_EQ(pView->m_editor.CheckProgramComplete(), 1);
    EXPECT_TRUE(pView->GetDocument()->IsModified());
    platform::test::SaveSnapshot(Frame()->GetSafeHwnd(), QUARN_ARTEFACT_DIR "/fbd-view-drawn-program.png");

    // Undo through the menu command takes back the last link; Redo puts it back.
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(pView->m_program.m_linkTable.Size(), 3);
    Command(ID_EDIT_REDO);
    EXPECT_EQ(pView->m_program.m_linkTable.Size(), 4);
    // Keys reach the editor as the accelerator table's commands: Ctrl+Z undoes, Ctrl+Y redoes.
    platform::test::PressKey('Z', platform::test::kCtrl);
    EXPECT_EQ(pView->m_program.m_linkTable.Size(), 3);
    platform::test::PressKey('Y', platform::test::kCtrl);
    EXPECT_EQ(pView->m_program.m_linkTable.Size(), 4);
}

// The right button on the real view: over empty sheet the sheet menu with its items set by the edit state,
// over a block the item menu with the block selected; a command chosen in the menu reaches the editor.
TEST_F(ShellTest, RightClickMenusOfTheSheetAndOfABlock) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(3), nullptr);
    CLorvoPCView* pView = ActiveView();
    ASSERT_NE(pView, nullptr);
    const HWND hView = pView->GetSafeHwnd();
    Command(ID_TOOL_INPUT);
    const CPoint block = ClientOf(*pView, {120, 120});
    platform::test::Move(hView, block);
    platform::test::Click(hView, block);
    Command(ID_TOOL_SELECT);
    ASSERT_EQ(pView->m_program.m_blockList.Size(), 1);
    // The middle of the block as placed.
    const CPoint onBlock = ClientOf(*pView, pView->m_editor.BlockAt(0)->m_ptPos + CPoint(30, 30));

    struct Shown {
        std::vector<UINT> items;
        std::vector<bool> greyed;
        HWND owner = nullptr;
    };
    std::vector<Shown> shown;
    UINT answer = 0;
    platform::SetPopupMenuHook([&](const platform::PopupMenuRequest& r) -> std::optional<UINT> {
        Shown s;
        s.owner = r.owner;
        for (int i = 0; i < ::GetMenuItemCount(r.hMenu); ++i) {
            const UINT id = ::GetMenuItemID(r.hMenu, i);
            if (id == 0)
                continue; // separator
            s.items.push_back(id);
            s.greyed.push_back((::GetMenuState(r.hMenu, id, MF_BYCOMMAND) & MF_GRAYED) != 0);
        }
        shown.push_back(s);
        return answer;
    });

    // Empty sheet after one placement: paste here greyed (nothing copied), Undo enabled, Redo and Properties
    // greyed.
    SharedSheetClipboard().Clear();
    const CPoint empty = ClientOf(*pView, {600, 500});
    platform::test::Move(hView, empty);
    platform::test::RightClick(hView, empty);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].owner, hView);
    EXPECT_EQ(shown[0].items,
              (std::vector<UINT>{ID_EDIT_PASTE_HERE, ID_EDIT_UNDO, ID_EDIT_REDO, ID_EDIT_PROPERTIES}));
    EXPECT_EQ(shown[0].greyed, (std::vector<bool>{true, false, true, true}));
    EXPECT_EQ(pView->m_editor.m_nSelBlocks, 0);

    // Over the block: the item menu, the block selected; Copy chosen there fills the clipboard, and the sheet
    // menu then offers Paste Here.
    answer = ID_EDIT_COPY;
    platform::test::Move(hView, onBlock);
    platform::test::RightClick(hView, onBlock);
    env.Pump();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].items,
              (std::vector<UINT>{ID_EDIT_PROPERTIES, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_DELETE}));
    EXPECT_EQ(pView->m_editor.m_nSelBlocks, 1);
    answer = 0;
    platform::test::Move(hView, empty);
    platform::test::RightClick(hView, empty);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_FALSE(shown[2].greyed[0]) << "Paste Here after Copy";
    platform::SetPopupMenuHook(nullptr);
}

namespace {

// A right click on the view at sheet point s, answered by choosing nChoice in the menu it opens.
void ChooseFromRightClickMenu(platform::test::UiEnvironment& env, CLorvoPCView& view, CPoint s,
                              UINT nChoice) {
    platform::SetPopupMenuHook(
        [nChoice](const platform::PopupMenuRequest&) -> std::optional<UINT> { return nChoice; });
    const CPoint c = ClientOf(view, s);
    platform::test::Move(view.GetSafeHwnd(), c);
    platform::test::RightClick(view.GetSafeHwnd(), c);
    env.Pump();
    platform::SetPopupMenuHook(nullptr);
}

} // namespace

// Paste Here of a copy the model cannot hold: every input of the model and a comment copied, Paste Here on
// the sheet's menu shows "Block over range!" and pastes nothing at all, the comment included: the sheet, the
// undo history and the modified mark stay as they were.
TEST_F(ShellTest, ARefusedPasteHerePastesNothing) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(3), nullptr);
    CLorvoPCView* pView = ActiveView();
    ASSERT_NE(pView, nullptr);
    const HWND hView = pView->GetSafeHwnd();
    // Inputs placed with the Input tool until the model has none left.
    Command(ID_TOOL_INPUT);
    for (int k = 0; k < 40; ++k) {
        const int before = pView->m_program.m_blockList.Size();
        const CPoint at = ClientOf(*pView, {60 + 100 * (k % 8), 60 + 90 * (k / 8)});
        platform::test::Move(hView, at);
        platform::test::Click(hView, at);
        if (pView->m_program.m_blockList.Size() == before)
            break;
    }
    const int inputs = pView->m_program.m_blockList.Size();
    ASSERT_GE(inputs, 4);
    ASSERT_LT(inputs, 40);
    // A comment with the Comments tool.
    env.Respond().Expect(CCommentTextDlg::IDD, [](platform::test::DialogDriver& d) {
        d.SetText(CCommentTextDlg::kTextEdit, "Door inputs");
        d.Ok();
    });
    Command(ID_TOOL_COMMENTS);
    const CPoint note = ClientOf(*pView, {500, 560});
    platform::test::Move(hView, note);
    platform::test::Click(hView, note);
    Command(ID_TOOL_SELECT);
    ASSERT_EQ(pView->m_program.m_commentTable.Size(), 1);
    Command(ID_EDIT_SELECT_ALL);
    Command(ID_EDIT_COPY);

    pView->GetDocument()->SetModifiedFlag(FALSE);
    const size_t steps = pView->m_editor.m_undo.entries.size();
    CString text;
    env.Respond().Expect(CMessageDlg::IDD, [&](platform::test::DialogDriver& d) {
        text = pView->m_msgDlg.m_strText;
        d.Press(VK_RETURN);
    });
    ChooseFromRightClickMenu(env, *pView, {700, 600}, ID_EDIT_PASTE_HERE);
    EXPECT_STREQ(text, "Block over range!");
    EXPECT_EQ(pView->m_program.m_blockList.Size(), inputs);
    EXPECT_EQ(pView->m_program.m_commentTable.Size(), 1) << "the copied comment is not pasted either";
    EXPECT_EQ(pView->m_editor.m_undo.entries.size(), steps);
    EXPECT_FALSE(pView->GetDocument()->IsModified());
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// Select Model on the real view: the model dialog lists only the models the diagram fits into; choosing
// another one makes it the project's model, and the Options command opens the panel option dialog.
TEST_F(ShellTest, SelectModelOffersTheFittingModels) {
    ASSERT_TRUE(Start());
    CLorvoPCDoc* pDoc = NewProject(3);
    ASSERT_NE(pDoc, nullptr);
    CLorvoPCView* pView = ActiveView();
    ASSERT_NE(pView, nullptr);
    const int nBefore = pDoc->m_nModelIndex;
    pView->m_editor.m_fittingModels.clear();
    pView->m_editor.CheckModelFit();
    const std::vector<int> fitting = pView->m_editor.m_fittingModels;
    ASSERT_GE(fitting.size(), 2u);
    const int nOther = fitting[0] == nBefore ? fitting[1] : fitting[0];

    int nEntries = -1;
    env.Respond().Expect(kModelDialog, [&](platform::test::DialogDriver& d) {
        nEntries = (int)::SendMessage(d.Control(kModelCombo), CB_GETCOUNT, 0, 0);
        const auto pos = std::find(fitting.begin(), fitting.end(), nOther) - fitting.begin();
        d.SelectComboIndex(kModelCombo, (int)pos);
        d.Ok();
    });
    pDoc->SetModifiedFlag(FALSE);
    pView->m_bIoStatusPanelPlaced = 1;
    Command(ID_SELECT_MODEL);
    EXPECT_EQ(nEntries, (int)fitting.size());
    EXPECT_EQ(pDoc->m_nModelIndex, nOther);
    EXPECT_EQ(pDoc->m_pModel->m_strName, pDoc->m_pModels[(size_t)nOther].m_strName);
    EXPECT_TRUE(pDoc->IsModified());
    EXPECT_EQ(pView->m_bIoStatusPanelPlaced, 0) << "the tool windows open at their first places again";

    // The panel menu entries: clearing entry 1 sets bit 1 of the project's mask.
    ASSERT_EQ(pView->m_program.m_nMenuHideMask, 0);
    env.Respond().Expect(2036, [](platform::test::DialogDriver& d) {
        d.Click(1298);
        d.Ok();
    });
    Command(ID_OPTION_PANEL_MENU);
    EXPECT_EQ(pView->m_program.m_nMenuHideMask, 2);
}

// Print Preview: without a printer only the message; with one the preview covers the frame, whose bars come
// back when it closes.
TEST_F(ShellTest, PrintPreviewNeedsAPrinterAndHidesTheBars) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(3), nullptr);
    CMainFrame* pFrame = Frame();
    ASSERT_TRUE(pFrame->m_wndStatusBar.IsWindowVisible());

    platform::SetPrintingEnabled(false);
    CString strMessage;
    env.Respond().Expect(776, [&](platform::test::DialogDriver& d) {
        strMessage = d.Dialog() ? static_cast<CMessageDlg*>(d.Dialog())->m_strText : CString();
        d.Press(VK_RETURN);
    });
    Command(ID_FILE_PRINT_PREVIEW);
    platform::SetPrintingEnabled(true);
    EXPECT_EQ(strMessage, "Please Install Printer Before Print!");
    EXPECT_EQ(platform::GetActivePrintPreview(), nullptr);
    EXPECT_EQ(pFrame->m_bPrintPreview, 0);

    Command(ID_FILE_PRINT_PREVIEW);
    platform::PrintPreviewWnd* pPreview = platform::GetActivePrintPreview();
    ASSERT_NE(pPreview, nullptr);
    EXPECT_EQ(pFrame->m_bPrintPreview, 1);
    EXPECT_FALSE(pFrame->m_wndStatusBar.IsWindowVisible());
    EXPECT_FALSE(pFrame->m_wndToolBar133.IsWindowVisible());
    // An empty program prints its sheet page and the two LCD pages: Next is offered from page 1.
    EXPECT_EQ(pPreview->GetCurrentPage(), 1u);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(pPreview->m_hWnd, AFX_ID_PREVIEW_NEXT)));
    pPreview->Close();
    env.Pump();
    EXPECT_EQ(pFrame->m_bPrintPreview, 0);
    EXPECT_TRUE(pFrame->m_wndStatusBar.IsWindowVisible());
}

// Comments on the real view: the text dialog opens at the click, OK with a text makes the comment, Cancel
// makes none, and a double click on the comment edits its text.
TEST_F(ShellTest, CommentsGetTheirTextWhereTheUserClicked) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(3), nullptr);
    CLorvoPCView* pView = ActiveView();
    ASSERT_NE(pView, nullptr);
    const HWND hView = pView->GetSafeHwnd();
    const CPoint at = ClientOf(*pView, {300, 200});
    POINT atScreen = at;
    ::ClientToScreen(hView, &atScreen);

    CPoint dialogAt(-1, -1);
    env.Respond().Expect(257, [&](platform::test::DialogDriver& d) {
        CRect rc;
        ::GetWindowRect(d.Window(), &rc);
        dialogAt = rc.TopLeft();
        d.Cancel();
    });
    Command(ID_TOOL_COMMENTS);
    platform::test::Move(hView, at);
    platform::test::Click(hView, at);
    EXPECT_EQ(dialogAt, CPoint(atScreen)) << "the dialog opens where the user clicked";
    EXPECT_EQ(pView->m_program.m_commentTable.Size(), 0) << "Cancel makes no comment";

    env.Respond().Expect(257, [](platform::test::DialogDriver& d) {
        d.Type(1004, "Pump on");
        d.Ok();
    });
    Command(ID_TOOL_COMMENTS);
    platform::test::Move(hView, at);
    platform::test::Click(hView, at);
    ASSERT_EQ(pView->m_program.m_commentTable.Size(), 1);
    EXPECT_STREQ(pView->m_program.m_commentTable.m_comments[0].m_strText, "Pump on");
    EXPECT_TRUE(pView->GetDocument()->IsModified());

    // A double click with the Select tool edits the text the dialog shows.
    Command(ID_TOOL_SELECT);
    env.Pump(); // the comment's box comes from its first paint
    CString shown;
    env.Respond().Expect(257, [&](platform::test::DialogDriver& d) {
        shown = d.Text(1004);
        d.Type(1004, "Pump off");
        d.Ok();
    });
    const CRect box = pView->m_program.m_commentTable.m_comments[0].SheetBox();
    const CPoint inside = ClientOf(*pView, box.TopLeft() + CPoint(2, 2));
    platform::test::Move(hView, inside);
    platform::test::DoubleClick(hView, inside);
    EXPECT_EQ(shown, "Pump on");
    EXPECT_STREQ(pView->m_program.m_commentTable.m_comments[0].m_strText, "Pump off");
}

// Zooming in makes the sheet wider than the view: the horizontal scroll bar appears while the view paints
// (the sheet sets its scroll sizes as it draws). What the display is given must hold the drawn bar, the same
// as a complete repaint of the view, not a hole that X shows as a black band.
TEST_F(ShellTest, TheScrollBarThatZoomingInBringsIsDrawn) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(3), nullptr);
    CLorvoPCView* pView = ActiveView();
    ASSERT_NE(pView, nullptr);
    const HWND hView = pView->GetSafeHwnd();
    env.Pump();
    ASSERT_FALSE(pView->GetStyle() & WS_HSCROLL);
    for (int i = 0; i < 3; ++i)
        Command(ID_VIEW_ZOOM_IN);
    env.Pump();
    ASSERT_TRUE(pView->GetStyle() & WS_HSCROLL) << "the zoomed sheet should be wider than the view";
    const platform::Surface shown = platform::ui::ComposeWindow(hView);
    pView->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    const platform::Surface full = platform::ui::ComposeWindow(hView);
    CRect client, window;
    pView->GetClientRect(&client);
    pView->GetWindowRect(&window);
    CPoint origin(0, 0);
    pView->ClientToScreen(&origin);
    origin -= window.TopLeft();
    ASSERT_EQ(shown.Width(), full.Width());
    int differ = 0;
    const int top = origin.y + client.Height();
    for (int y = top; y < top + platform::kScrollBarSize && y < full.Height(); ++y)
        for (int x = origin.x; x < origin.x + client.Width(); ++x)
            differ += shown.Pixel(x, y) != full.Pixel(x, y);
    EXPECT_EQ(differ, 0) << "pixels of the horizontal bar not drawn";
}

// File Open and Save As start in the folder of the project last saved or opened under a name, not in the
// program's folder: Save As's initial name is that folder with the project's title; File Open has no initial
// name, its dialog starts there by itself.
TEST_F(ShellTest, OpenAndSaveAsStartInTheLastProjectFolder) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(3), nullptr);
    const std::string folder = env.Folder() + "/last-used";
    std::filesystem::create_directories(folder);
    env.Respond().ExpectFileDialog(CString((folder + "/first.gfb").c_str()));
    Command(ID_FILE_SAVE_AS);
    std::vector<std::string> asked, started;
    platform::SetFileDialogHook([&](const platform::FileDialogRequest& r) -> std::optional<CString> {
        asked.emplace_back((const char*)r.initialName);
        started.emplace_back((const char*)r.startFolder);
        return CString(); // Cancel
    });
    Command(ID_FILE_OPEN);
    ASSERT_NE(NewProject(3), nullptr);
    const std::string title = (const char*)ActiveView()->GetDocument()->GetTitle();
    Command(ID_FILE_SAVE_AS);
    platform::SetFileDialogHook(nullptr);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], "") << "File Open: no initial name";
    EXPECT_EQ(started[0], folder);
    EXPECT_EQ(asked[1], folder + "/" + title);
    EXPECT_EQ(started[1], folder);
}

// Opening a project with a double click on it in the Open dialog: the dialog ends on the second press, and
// that click's moves and release reach the view that now lies under the pointer. They belong to no press of
// the view: no rubber band is drawn, nothing is selected or moved.
TEST_F(ShellTest, TheDoubleClickThatOpensAProjectLeavesItsSheetAlone) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(3), nullptr);
    CLorvoPCView* pView = ActiveView();
    ASSERT_NE(pView, nullptr);
    for (CPoint s : {CPoint(120, 120), CPoint(120, 320), CPoint(370, 120)}) {
        Command(ID_TOOL_INPUT);
        const CPoint c = ClientOf(*pView, s);
        platform::test::Move(pView->GetSafeHwnd(), c);
        platform::test::Click(pView->GetSafeHwnd(), c);
    }
    Command(ID_TOOL_SELECT);
    ASSERT_EQ(pView->m_program.m_blockList.Size(), 3);
    const std::string folder = env.Folder() + "/projects";
    std::filesystem::create_directories(folder);
    env.Respond().ExpectFileDialog(CString((folder + "/plant.gfb").c_str()));
    Command(ID_FILE_SAVE_AS);
    Command(ID_FILE_CLOSE);
    ASSERT_TRUE(Docs().empty());

    // The layer's own Open dialog (no hook answers): into the folder, then a double click on the file's
    // entry.
    platform::SetFileDialogHook(nullptr);
    POINT at{0, 0};
    env.Respond().Expect(platform::kFileOpenDialogTemplateId, [&](platform::test::DialogDriver& d) {
        d.Type(platform::kFileDialogName, folder.c_str());
        d.Press(VK_RETURN);
        HWND list = d.Control(platform::kFileDialogFiles);
        const int index = (int)::SendMessage(list, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM) "plant.gfb");
        ASSERT_GE(index, 0);
        RECT item{};
        ::SendMessage(list, LB_GETITEMRECT, (WPARAM)index, (LPARAM)&item);
        at = POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
        ::ClientToScreen(list, &at);
        // The modal loop takes these: the second press is the double click that opens the file.
        platform::InjectMouseMove(at);
        platform::InjectButton(0, true, at);
        platform::InjectButton(0, false, at);
        platform::InjectButton(0, true, at);
    });
    Command(ID_FILE_OPEN);
    ASSERT_EQ(Docs().size(), 1u);
    pView = ActiveView();
    ASSERT_NE(pView, nullptr);
    ASSERT_EQ(pView->m_program.m_blockList.Size(), 3);
    ASSERT_EQ(::WindowFromPoint(at), pView->GetSafeHwnd()) << "the click was not over the opened sheet";
    std::vector<CPoint> places;
    for (int i = 0; i < pView->m_program.m_blockList.Size(); ++i)
        places.push_back(pView->m_editor.BlockAt(i)->m_ptPos);

    // The hand, still down, moves on and lets go over the sheet.
    const POINT to{at.x + 40, at.y + 30};
    platform::InjectMouseMove(to);
    env.Pump();
    EXPECT_EQ(pView->m_editor.m_rcBand.Width(), 0) << "a rubber band without a press";
    EXPECT_EQ(pView->m_editor.m_rcBand.Height(), 0) << "a rubber band without a press";
    platform::InjectButton(0, false, to);
    env.Pump();
    for (int i = 0; i < pView->m_program.m_blockList.Size(); ++i) {
        EXPECT_FALSE(pView->m_editor.BlockAt(i)->m_bSelected) << pView->m_editor.BlockAt(i)->m_strSymbol;
        EXPECT_EQ(pView->m_editor.BlockAt(i)->m_ptPos, places[(size_t)i])
            << pView->m_editor.BlockAt(i)->m_strSymbol;
    }
    EXPECT_EQ(pView->m_editor.m_nSelBlocks, 0);
    EXPECT_FALSE(pView->GetDocument()->IsModified());

    // A press of its own on the sheet still drags a band that selects.
    const CPoint from = ClientOf(*pView, {60, 60});
    const CPoint over = ClientOf(*pView, {200, 400});
    platform::test::Drag(pView->GetSafeHwnd(), from, over);
    EXPECT_GE(pView->m_editor.m_nSelBlocks, 2);
}

// The Connect tool's refusal: while a wire from an output is over another output, the view carries the
// refusal tooltip; away from any pin it is gone.
TEST_F(ShellTest, ConnectShowsTheRefusalAsATooltip) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(3), nullptr);
    CLorvoPCView* pView = ActiveView();
    ASSERT_NE(pView, nullptr);
    const HWND hView = pView->GetSafeHwnd();
    for (CPoint s : {CPoint(120, 120), CPoint(120, 320)}) {
        Command(ID_TOOL_INPUT);
        const CPoint c = ClientOf(*pView, s);
        platform::test::Move(hView, c);
        platform::test::Click(hView, c);
    }
    Command(ID_TOOL_CONNECT);
    const CPoint a =
        ClientOf(*pView, pView->m_editor.PinAt(pView->m_editor.FindPinIndex("I01", "0", 1)).m_ptPin);
    const CPoint b =
        ClientOf(*pView, pView->m_editor.PinAt(pView->m_editor.FindPinIndex("I02", "0", 1)).m_ptPin);
    platform::test::Move(hView, a);
    platform::test::Click(hView, a);
    platform::test::Move(hView, b);
    env.Pump();
    EXPECT_EQ(pView->m_toolTip.GetToolCount(), 1) << "two outputs cannot be linked";
    const CPoint away = ClientOf(*pView, {600, 500});
    platform::test::Move(hView, away);
    env.Pump();
    EXPECT_EQ(pView->m_toolTip.GetToolCount(), 0);
}

// Connect at the zoom a new project opens with (0.8: a client pixel is 1.25 sheet units): a pin is hit only
// within its square, 4 units round the pin point (x and y from -4 to +3). Worked by hand from each pin's own
// client pixel: 2 pixels left and 2 down of I01's output is 2-3 units left and 2-3 down, inside; 5 pixels
// right of Q01's input is 6-7 units right, on the middle of the stroke the symbol draws for the pin (12 units
// into the block) but outside the square: no link, the wire stays pending, a solid line to the pointer;
// 2 right and 3 up is 2-3 right and 3-4 up, inside: the link is made.
TEST_F(ShellTest, APressWithinThePinsSquareEndsTheLink) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(3), nullptr);
    CLorvoPCView* pView = ActiveView();
    ASSERT_NE(pView, nullptr);
    const HWND hView = pView->GetSafeHwnd();
    CSheetEditor& e = pView->m_editor;
    ASSERT_FLOAT_EQ(e.m_fZoom, 0.8f);
    auto clickAt = [&](CPoint c) {
        platform::test::Move(hView, c);
        platform::test::Click(hView, c);
    };
    Command(ID_TOOL_INPUT);
    clickAt(ClientOf(*pView, {120, 120})); // I01
    Command(ID_TOOL_OUTPUT);
    clickAt(ClientOf(*pView, {500, 120})); // Q01
    const CPoint out = e.PinAt(e.FindPinIndex("I01", "0", 1)).m_ptPin;
    const CPoint in = e.PinAt(e.FindPinIndex("Q01", "1", 0)).m_ptPin;
    const CPoint cOut = ClientOf(*pView, out), cIn = ClientOf(*pView, in);
    ASSERT_EQ(e.SheetPointOf(cOut), out);
    ASSERT_EQ(e.SheetPointOf(cIn), in);
    ASSERT_EQ(cOut.y, cIn.y) << "the wire between them runs along one row";
    Command(ID_TOOL_CONNECT);
    clickAt(cOut + CPoint(-2, 2));
    EXPECT_EQ(e.m_nWireState[0], 1) << "the press within I01's square starts the wire";

    clickAt(cIn + CPoint(5, 0));
    EXPECT_EQ(e.m_nWireState[0], 1) << "the middle of Q01's stroke is no pin: the wire still waits";
    EXPECT_EQ(pView->m_program.m_linkTable.Size(), 0);
    // The rubber wire in the default black pen: across the gap between the blocks every column of the wire's
    // band holds black.
    const platform::Surface shot = platform::test::Snapshot(hView);
    int nBlack = 0, nGaps = 0;
    for (int x = cOut.x + 20; x < cIn.x - 20; ++x) {
        bool black = false;
        for (int y = cOut.y - 6; y <= cOut.y + 6; ++y) {
            ASSERT_TRUE(shot.Contains(x, y));
            black = black || shot.GetColor(x, y) == RGB(0, 0, 0);
        }
        (black ? nBlack : nGaps) += 1;
    }
    EXPECT_GT(nBlack, 40);
    EXPECT_EQ(nGaps, 0);

    clickAt(cIn + CPoint(2, -3));
    EXPECT_EQ(e.m_nWireState[0], 0);
    ASSERT_EQ(pView->m_program.m_linkTable.Size(), 1) << "the press within Q01's square ends the link";
    EXPECT_STREQ(e.LinkAt(0).m_strFrom, "I01");
    EXPECT_STREQ(e.LinkAt(0).m_strTo, "Q01");
    Command(ID_TOOL_SELECT);
}

// Automatic Alignment through the menu on the program drawn by hand (I01 and I02 into the AND B001, B001 into
// Q01): Q01 lands in cell (0, 7) at (961, 40), B001 in (0, 6) at (833, 40), I01 and I02 in (0, 5) and (1, 5)
// at (705, 40) and (705, 164). B001's inputs then sit at (833, 55), (833, 70) and (833, 85); the inputs'
// outputs at (765, 70) and (765, 194). I01's wire into input 1 turns halfway, at x = (833 + 765) / 2 = 799:
// across at y = 70, up to y = 55. I02's wire into input 2 would turn at (823 + 765) / 2 = 794 (its vertical
// run 10 further left for input 2) and end along y = 70, the height of I01's first run, from x = 794: on top
// of I01's wire from 794 to 799, so I01 and I02 would read as joined into both inputs. At 804 its run into
// input 2 would start 5 units after the end of I01's first run, in line with it, and still read as one wire.
// It turns at 814 instead, the nearest place 5 units at a time that keeps clear of the other net: across from
// 814 to input 2.
TEST_F(ShellTest, AutomaticAlignmentKeepsTwoNetsApart) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(3), nullptr);
    CLorvoPCView* pView = ActiveView();
    ASSERT_NE(pView, nullptr);
    const HWND hView = pView->GetSafeHwnd();
    auto place = [&](UINT nTool, CPoint s) {
        Command(nTool);
        const CPoint c = ClientOf(*pView, s);
        platform::test::Move(hView, c);
        platform::test::Click(hView, c);
    };
    place(ID_TOOL_INPUT, {120, 120});  // I01
    place(ID_TOOL_INPUT, {120, 320});  // I02
    place(ID_TOOL_AND, {370, 120});    // B001
    place(ID_TOOL_OUTPUT, {620, 120}); // Q01
    Command(ID_TOOL_CONNECT);
    const char* wires[][4] = {
        {"I01", "0", "B001", "1"}, {"I02", "0", "B001", "2"}, {"B001", "0", "Q01", "1"}};
    for (const auto& w : wires)
        for (int end = 0; end < 2; ++end) {
            const int pin = pView->m_editor.FindPinIndex(w[2 * end], w[2 * end + 1], end == 0 ? 1 : 0);
            ASSERT_GE(pin, 0);
            const CPoint c = ClientOf(*pView, pView->m_editor.PinAt(pin).m_ptPin);
            platform::test::Move(hView, c);
            platform::test::Click(hView, c);
        }
    Command(ID_TOOL_SELECT);
    ASSERT_EQ(pView->m_program.m_linkTable.Size(), 3);

    Command(ID_ALIGN_AUTO);
    CSheetEditor& e = pView->m_editor;
    EXPECT_EQ(e.FindBlock("Q01")->m_ptPos, CPoint(961, 40));
    EXPECT_EQ(e.FindBlock("B001")->m_ptPos, CPoint(833, 40));
    EXPECT_EQ(e.FindBlock("I01")->m_ptPos, CPoint(705, 40));
    EXPECT_EQ(e.FindBlock("I02")->m_ptPos, CPoint(705, 164));
    auto route = [&](const char* from, const char* to) {
        for (int i = 0; i < e.m_linkTable.Size(); ++i)
            if (e.LinkAt(i).m_strFrom == from && e.LinkAt(i).m_strTo == to)
                return std::vector<CPoint>(e.LinkAt(i).m_points.begin(), e.LinkAt(i).m_points.end());
        return std::vector<CPoint>();
    };
    EXPECT_EQ(route("I01", "B001"), (std::vector<CPoint>{{799, 70}, {799, 70}, {799, 55}, {799, 55}}));
    EXPECT_EQ(route("I02", "B001"), (std::vector<CPoint>{{814, 194}, {814, 194}, {814, 70}, {814, 70}}));
    EXPECT_EQ(route("B001", "Q01"), (std::vector<CPoint>{{927, 70}, {927, 70}, {927, 70}, {927, 70}}));
    EXPECT_EQ(WiresThatMeet(e), std::vector<std::string>());
}

// With palettes out, the Connect button of the bottom toolbar closes them, which makes the view taller, and
// the sheet is centred in the taller view. On a 1280 x 1024 screen the sheet (1090 x 680 at zoom 0.8: 872 x
// 544 pixels) is smaller than the view; each palette is a bar of its own below the view, so the sheet goes
// down by half the height of the palettes that close (14 pixels for one, 42 for all three). Clicks on an
// input's output and an output's input where they now stand link the two: first with the Constants/Connectors
// palette out, then with all three.
TEST_F(ShellTest, ArmingConnectWithPalettesOutCentresTheSheetInTheTallerView) {
    const platform::ScreenMetrics screen = platform::GetScreenMetrics();
    platform::SetScreenMetrics(platform::ScreenMetrics{1280, 1024, 96});
    struct RestoreScreen {
        platform::ScreenMetrics m;
        ~RestoreScreen() { platform::SetScreenMetrics(m); }
    } restore{screen};
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(3), nullptr);
    CMainFrame* pFrame = Frame();
    CLorvoPCView* pView = ActiveView();
    ASSERT_NE(pView, nullptr);
    const HWND hView = pView->GetSafeHwnd();
    CSheetEditor& e = pView->m_editor;
    auto clickButton = [&](CToolBar& bar, UINT nCmd) {
        const int index = bar.CommandToIndex(nCmd);
        ASSERT_GE(index, 0) << nCmd;
        RECT r{};
        bar.GetItemRect(index, &r);
        const CPoint c((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        platform::test::Move(bar.GetSafeHwnd(), c);
        platform::test::Click(bar.GetSafeHwnd(), c);
    };
    auto clickAt = [&](CPoint c) {
        platform::test::Move(hView, c);
        platform::test::Click(hView, c);
    };
    struct Round {
        const char* what;
        const char *input, *output;
        int y;
    } rounds[] = {{"one palette", "I01", "Q01", 200}, {"all three palettes", "I02", "Q02", 400}};
    for (const Round& round : rounds) {
        SCOPED_TRACE(round.what);
        if (round.input == CString("I01"))
            clickButton(pFrame->m_wndToolBar133, ID_PALETTE_CONSTANTS);
        else
            Command(ID_PALETTE_ALL); // the palette switch of the Tools menu
        ASSERT_TRUE(BarVisible(pFrame->m_wndConstPalette));
        clickButton(pFrame->m_wndConstPalette, ID_TOOL_INPUT);
        clickAt(ClientOf(*pView, {200, round.y}));
        clickButton(pFrame->m_wndConstPalette, ID_TOOL_OUTPUT);
        clickAt(ClientOf(*pView, {600, round.y}));
        ASSERT_GE(e.FindPinIndex(round.input, "0", 1), 0);
        ASSERT_GE(e.FindPinIndex(round.output, "1", 0), 0);
        const CPoint out = ClientOf(*pView, e.PinAt(e.FindPinIndex(round.input, "0", 1)).m_ptPin);
        CRect before;
        pView->GetClientRect(&before);
        const int links = pView->m_program.m_linkTable.Size();

        clickButton(pFrame->m_wndToolBar133, ID_TOOL_CONNECT);
        EXPECT_FALSE(BarVisible(pFrame->m_wndConstPalette));
        CRect after;
        pView->GetClientRect(&after);
        EXPECT_GT(after.Height(), before.Height()) << "the view takes the palettes' room";
        int offX = 0, offY = 0;
        e.CenteringOffsets(offX, offY);
        EXPECT_EQ(offY, (after.Height() - 544) / 2);
        const CPoint outNow = ClientOf(*pView, e.PinAt(e.FindPinIndex(round.input, "0", 1)).m_ptPin);
        const CPoint inNow = ClientOf(*pView, e.PinAt(e.FindPinIndex(round.output, "1", 0)).m_ptPin);
        EXPECT_EQ(outNow.x, out.x);
        EXPECT_NEAR(outNow.y - out.y, (after.Height() - before.Height()) / 2, 1) << "the sheet went down";
        clickAt(outNow);
        clickAt(inNow);
        ASSERT_EQ(pView->m_program.m_linkTable.Size(), links + 1) << "the clicks missed the pins";
        EXPECT_STREQ(e.LinkAt(links).m_strFrom, round.input);
        EXPECT_STREQ(e.LinkAt(links).m_strTo, round.output);
        clickButton(pFrame->m_wndToolBar133, ID_TOOL_SELECT);
    }
}

// The clipboard and the Cuter on the real view, by the keys of the accelerator table, the sheet menu and the
// mouse. I01 (120, 120) feeds input 1 of the AND B001 (370, 220): I01's output pin at (180, 150), B001's
// input 1 at (370, 235) (60 / 4 units apart), the wire's vertical run halfway at x = 275. Ctrl+A, Ctrl+C,
// Ctrl+V give I02 and B002 50 units right and down, linked and selected; the Delete key takes them away
// again. Paste Here on the sheet menu puts the clipboard's top-left block (I02, now at (170, 170)) at the
// right-click point (600, 450), B002 following at (850, 550); Shift+Delete cuts that pair and Ctrl+V brings
// it back 50 further. The Cuter on the wire's run makes 1001 at (180 + 12, 150 - 48) labelled B001/1 and 1002
// at (370 - 48, 235 - 12) labelled I01; the Cuter on 1002 joins the wire again.
TEST_F(ViewTest, ClipboardKeysPasteHereAndTheCuterOnTheView) {
    const HWND hView = pView->GetSafeHwnd();
    CSheetEditor& e = pView->m_editor;
    auto clickAt = [&](CPoint s) {
        const CPoint c = ClientOf(*pView, s);
        platform::test::Move(hView, c);
        platform::test::Click(hView, c);
    };
    Command(ID_TOOL_INPUT);
    clickAt({120, 120});
    Command(ID_TOOL_AND);
    clickAt({370, 220});
    Command(ID_TOOL_CONNECT);
    clickAt({180, 150});
    clickAt({370, 235});
    Command(ID_TOOL_SELECT);
    auto linked = [&](const char* from, const char* to) {
        for (const LinkRecord& l : pView->m_program.m_linkTable.m_links)
            if (l.m_strFrom == from && l.m_strTo == to)
                return true;
        return false;
    };
    ASSERT_TRUE(linked("I01", "B001"));
    auto position = [&](const char* symbol) {
        const CItemBase* b = e.FindBlock(symbol);
        return b ? b->m_ptPos : CPoint(-1, -1);
    };

    platform::test::PressKey('A', platform::test::kCtrl);
    platform::test::PressKey('C', platform::test::kCtrl);
    platform::test::PressKey('V', platform::test::kCtrl);
    EXPECT_EQ(position("I02"), CPoint(170, 170));
    EXPECT_EQ(position("B002"), CPoint(420, 270));
    ASSERT_GE(e.FindPinIndex("B002", "1", 0), 0);
    EXPECT_STREQ(e.PinAt(e.FindPinIndex("B002", "1", 0)).m_strConnection, "I02");
    EXPECT_TRUE(linked("I02", "B002"));
    EXPECT_EQ(e.m_nSelBlocks, 2);
    EXPECT_EQ(e.m_nSelLinks, 1);
    platform::test::PressKey(VK_DELETE);
    EXPECT_EQ(e.FindBlock("I02"), nullptr);
    EXPECT_EQ(e.FindBlock("B002"), nullptr);
    EXPECT_EQ(pView->m_program.m_blockList.Size(), 2);
    EXPECT_EQ(pView->m_program.m_linkTable.Size(), 1);

    ChooseFromRightClickMenu(env, *pView, {600, 450}, ID_EDIT_PASTE_HERE);
    EXPECT_EQ(position("I02"), CPoint(600, 450));
    EXPECT_EQ(position("B002"), CPoint(850, 550));
    EXPECT_TRUE(linked("I02", "B002"));

    platform::test::PressKey(VK_DELETE, platform::test::kShift);
    EXPECT_EQ(e.FindBlock("I02"), nullptr);
    EXPECT_EQ(pView->m_program.m_blockList.Size(), 2);
    platform::test::PressKey('V', platform::test::kCtrl);
    EXPECT_EQ(position("I02"), CPoint(650, 500));
    EXPECT_EQ(position("B002"), CPoint(900, 600));

    Command(ID_TOOL_CUTER);
    clickAt({275, 190});
    EXPECT_EQ(position("1001"), CPoint(192, 102));
    EXPECT_EQ(position("1002"), CPoint(322, 223));
    ASSERT_NE(e.FindBlock("1001"), nullptr);
    ASSERT_NE(e.FindBlock("1002"), nullptr);
    EXPECT_STREQ(e.FindBlock("1001")->m_strLabel, "B001/1");
    EXPECT_STREQ(e.FindBlock("1002")->m_strLabel, "I01");
    EXPECT_TRUE(linked("I01", "1001"));
    EXPECT_TRUE(linked("1002", "B001"));
    clickAt({322 + 20, 223 + 12});
    EXPECT_EQ(e.FindBlock("1001"), nullptr);
    EXPECT_EQ(e.FindBlock("1002"), nullptr);
    EXPECT_TRUE(linked("I01", "B001"));
    EXPECT_STREQ(e.PinAt(e.FindPinIndex("B001", "1", 0)).m_strConnection, "I01");
    Command(ID_TOOL_SELECT);
}

} // namespace fbd::test
