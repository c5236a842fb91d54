// Cut and Paste of ladder lines on QuarnLAD's real view with a full ladder and a client area 600 pixels high
// (nine rows of 62 pixels): the view keeps the selected cell's line plus the lines cut (Cut) or the pasted
// line plus the lines pasted (Paste) in view by the rule of the line clipboard, and a paste or comment row
// without room names the grid's own number of lines.
#include "LadShellSession.h"

#include "platform/testing/Input.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace lad::test {
namespace {

namespace input = platform::test;

class LineClipboardViewTest : public ::testing::Test, public LadShellSession {
protected:
    void SetUp() override {
        Begin();
        env.Respond().OnDialog(169, [](platform::test::DialogDriver& d) { d.Ok(); }); // the comment row texts
    }
    void TearDown() override { End(); }
    // The child frame sized so that the view's client area is 600 pixels high.
    static void ClientHeight600(CZephLADDERView* pView) {
        CFrameWnd* frame = pView->GetParentFrame();
        ASSERT_NE(frame, nullptr);
        CRect client, outer;
        pView->GetClientRect(&client);
        frame->GetWindowRect(&outer);
        CWnd* parent = frame->GetParent();
        if (parent != nullptr)
            parent->ScreenToClient(&outer);
        frame->MoveWindow(outer.left, outer.top, outer.Width(), outer.Height() + 600 - client.Height());
        pView->GetClientRect(&client);
        ASSERT_EQ(client.Height(), 600);
    }
    // Every grid line holds a contact in its first cell: no empty line at the end.
    static void FillLadder(CZephLADDERView* pView) {
        CLadProgram& p = pView->m_program;
        for (int l = 0; l < p.m_nGridLines; ++l)
            std::memcpy(p.m_cells + p.CellOffset(l, 0), "I01-", 4);
        pView->Invalidate(FALSE);
    }
    // A new project of the full model, its client area 600 pixels high and every grid line used; null on failure.
    CZephLADDERView* FullLadderIn600Pixels() {
        if (!Start() || NewProject(0) == nullptr || ActiveView() == nullptr)
            return nullptr;
        CZephLADDERView* pView = ActiveView();
        ClientHeight600(pView);
        FillLadder(pView);
        return pView;
    }
    // The range of display lines first-last marked through the pointer and the context menu's commands.
    void MarkRange(CZephLADDERView* pView, int first, int last) {
        input::Move(pView->GetSafeHwnd(), CellClient(pView, 0, first));
        Command(ID_LINES_MARK_START);
        input::Move(pView->GetSafeHwnd(), CellClient(pView, 0, last));
        Command(ID_LINES_MARK_END);
    }
};

TEST_F(LineClipboardViewTest, CutAndPasteKeepTheirLineInView) {
    CZephLADDERView* pView = FullLadderIn600Pixels();
    ASSERT_NE(pView, nullptr);
    const HWND hView = pView->GetSafeHwnd();
    ASSERT_EQ(pView->GetScrollPosition().y, 0);

    // Cut lines 2-4 with the cell of line 5 selected: t = 5 + 3 = 8; the last line counted in view is
    // 0 + 600 / 62 - 2 = 7, so the view moves down (8 - 7) x 62 = 62 pixels.
    input::Click(hView, CellClient(pView, 0, 5));
    MarkRange(pView, 2, 4);
    Command(ID_LINES_CUT);
    EXPECT_EQ(pView->GetScrollPosition().y, 62);
    // The three lines cut left three empty lines at the end of the grid.
    EXPECT_EQ(std::string(pView->m_program.m_cells + pView->m_program.CellOffset(297, 0), 4),
              std::string("   \0", 4));

    // Paste at line 9 (the view's top is line 1): t = 9 + 3 = 12; the last line counted in view is
    // 1 + 9 - 2 = 8, so the view moves (12 - 8) x 62 from 62 to 310.
    input::Click(hView, CellClient(pView, 0, 9));
    Command(ID_LINES_PASTE);
    EXPECT_EQ(pView->GetScrollPosition().y, 310);
    EXPECT_EQ(std::string(pView->m_program.m_cells + pView->m_program.CellOffset(9, 0), 4), "I01-");

    // No empty line left: the paste is refused with the full model's 300 lines and the view stays.
    env.Respond().ExpectMessageBox("The program must fit in 300 lines.", IDOK);
    Command(ID_LINES_PASTE);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(pView->GetScrollPosition().y, 310);
}

// Cut Lines changes the program: on a project just saved it marks the project, so closing asks before the cut
// is lost.
TEST_F(LineClipboardViewTest, CutAfterSaveMarksTheProject) {
    CZephLADDERView* pView = FullLadderIn600Pixels();
    ASSERT_NE(pView, nullptr);
    CDocument* pDoc = pView->GetDocument();
    const std::string path = env.Folder() + "/cut.cli";
    env.Respond().ExpectFileDialog(CString(path.c_str()));
    Command(ID_FILE_SAVE);
    ASSERT_TRUE(env.Respond().VerifyAllAnswered());
    ASSERT_FALSE(pDoc->IsModified());
    input::Click(pView->GetSafeHwnd(), CellClient(pView, 0, 5));
    MarkRange(pView, 2, 4);
    Command(ID_LINES_CUT);
    EXPECT_TRUE(pDoc->IsModified()) << "the cut lines are an edit";
}

// The view scrolled down by the wheel past the selected cell: Cut brings the selected cell's line plus the lines
// cut back to the top row (t above the top row moves the view up by the rows between).
TEST_F(LineClipboardViewTest, CutWithTheSelectedLineAboveTheViewScrollsUp) {
    CZephLADDERView* pView = FullLadderIn600Pixels();
    ASSERT_NE(pView, nullptr);
    const HWND hView = pView->GetSafeHwnd();
    input::Click(hView, CellClient(pView, 0, 0));
    for (int i = 0; i < 20 && pView->GetScrollPosition().y < 6 * 62; ++i)
        input::Wheel(hView, CPoint(300, 300), -120);
    const int top = pView->GetScrollPosition().y;
    const int topRow = top / 62;
    ASSERT_GE(topRow, 6);
    // Lines topRow + 1 and topRow + 2 cut with line 0's cell selected: t = 0 + 2 = 2, above the top row, so
    // the view moves up by topRow - 2 rows.
    MarkRange(pView, topRow + 1, topRow + 2);
    Command(ID_LINES_CUT);
    EXPECT_EQ(pView->GetScrollPosition().y, top - (topRow - 2) * 62);
    EXPECT_EQ(pView->GetScrollPosition().y / 62, 2) << "line 2 is the top row";
}

// A basic model's grid holds 200 lines: a paste without room and a comment row past the 500 comment rows say
// so, not 300.
TEST_F(LineClipboardViewTest, ABasicModelsRefusalsNameItsTwoHundredLines) {
    ASSERT_TRUE(Start());
    env.Respond().Expect(kModelDialog, [](platform::test::DialogDriver& d) {
        d.SelectComboIndex(kTypFileCombo, 1);
        d.Ok();
    });
    Command(ID_FILE_NEW);
    CZephLADDERView* pView = ActiveView();
    ASSERT_NE(pView, nullptr);
    ASSERT_EQ(pView->m_program.m_nGridLines, 200);
    FillLadder(pView);
    const HWND hView = pView->GetSafeHwnd();
    input::Click(hView, CellClient(pView, 0, 1));
    MarkRange(pView, 0, 0);
    Command(ID_LINES_COPY);
    const CLadProgram before = pView->m_program;
    env.Respond().ExpectMessageBox("The program must fit in 200 lines.", IDOK);
    Command(ID_LINES_PASTE);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_TRUE(pView->m_program == before);

    // 500 comment rows below the ladder (a project as a file holds them): W asks for the texts, then refuses.
    CLadProgram& p = pView->m_program;
    for (int r = 200; r < 700; ++r)
        p.m_lineFlags[r] = 1;
    p.m_nLineCount = 700;
    input::Click(hView, CellClient(pView, 2, 3));
    env.Respond().ExpectMessageBox("The program must fit in 200 lines.", IDOK);
    input::PressKey('W');
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(p.m_nLineCount, 700);
}

// Comment rows cut while the selected cell stands on the last row leave the cell's mark where it is, past the
// 300 rows left; Paste takes its line from that mark and puts the rows back after the last ladder line. A full
// ladder with one comment row (W on row 2, its first text "pump room"): Ctrl+End selects the coil of row 300;
// the comment row marked and cut; Paste: 301 rows again, row 300 the comment row with its text, the 300 ladder
// lines as they were above it, and the mark on row 300, the last row. With two comment rows (rows 2 and 3) the
// mark stands on row 301, two past the rows left: the rows go in right after the last line too (rows 300 and
// 301), never past the row count, and the mark comes to row 301, the last.
TEST_F(LineClipboardViewTest, CommentRowsCutAboveTheSelectedLastRowPasteBackAfterTheLastLine) {
    ASSERT_TRUE(Start());
    const char* const texts[] = {"pump room", "valve"};
    for (const int n : {1, 2}) {
        SCOPED_TRACE(n);
        if (n > 1)
            env.Respond().ExpectMessageBox("Do you want to save it?", IDNO); // the last case's rows
        ASSERT_NE(NewProject(0), nullptr);
        CZephLADDERView* pView = ActiveView();
        ASSERT_NE(pView, nullptr);
        ClientHeight600(pView);
        FillLadder(pView);
        CLadProgram& p = pView->m_program;
        const HWND hView = pView->GetSafeHwnd();
        input::Click(hView, CellClient(pView, 0, 2));
        for (int i = 0; i < n; ++i) {
            const char* text = texts[i];
            env.Respond().Expect(169, [text](platform::test::DialogDriver& d) {
                d.Type(1042, text);
                d.Ok();
            });
            input::PressKey('W'); // a comment row at the cursor's row; the cursor goes one row down
        }
        ASSERT_TRUE(env.Respond().VerifyAllAnswered());
        ASSERT_EQ(p.m_nLineCount, 300 + n);
        const std::string cells(p.m_cells, sizeof p.m_cells), links(p.m_links, sizeof p.m_links);
        input::PressKey(VK_END, input::kCtrl);
        int c = -1, r = -1;
        ASSERT_TRUE(pView->m_editor.FindCursorByRow(c, r));
        ASSERT_EQ(r, 299 + n);
        ASSERT_EQ(c, 6);
        for (int i = 0; i < 400 && pView->GetScrollPosition().y > 0; ++i)
            input::Wheel(hView, CPoint(300, 300), 120);
        ASSERT_EQ(pView->GetScrollPosition().y, 0);
        MarkRange(pView, 2, 1 + n);
        Command(ID_LINES_CUT);
        ASSERT_EQ(p.m_nLineCount, 300);
        ASSERT_EQ(p.m_lineFlags[2], 0);

        Command(ID_LINES_PASTE);
        EXPECT_EQ(p.m_nLineCount, 300 + n);
        for (int row = 0; row < 300; ++row)
            ASSERT_EQ(p.m_lineFlags[row], 0) << "row " << row << " is a ladder line";
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(p.m_lineFlags[300 + i], 1) << 300 + i;
            EXPECT_STREQ(p.Comment(300 + i, 0), texts[i]);
        }
        EXPECT_TRUE(std::string(p.m_cells, sizeof p.m_cells) == cells) << "the ladder lines stay";
        EXPECT_TRUE(std::string(p.m_links, sizeof p.m_links) == links);
        ASSERT_TRUE(pView->m_editor.FindCursorByRow(c, r));
        EXPECT_EQ(r, 299 + n);
        EXPECT_EQ(c, 6);
    }
}

// A ladder line on the clipboard with the selected cell's mark past the rows left: no empty line lies between
// the mark and the last row, so Paste refuses with the grid's 300 lines and changes nothing (the empty lines
// below line 0 would have taken it at the top). A new program: W on row 0 makes a comment row, I on row 1 places
// I01 on line 0, Page Down takes the cell to row 300; the comment row cut, line 0 marked and copied, Paste.
TEST_F(LineClipboardViewTest, LadderLinesPastedAtAMarkPastTheRowsLeftAreRefused) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    CZephLADDERView* pView = ActiveView();
    ASSERT_NE(pView, nullptr);
    ClientHeight600(pView);
    CLadProgram& p = pView->m_program;
    const HWND hView = pView->GetSafeHwnd();
    input::Click(hView, CellClient(pView, 0, 0));
    input::PressKey('W');
    ASSERT_EQ(p.m_lineFlags[0], 1);
    env.Respond().Expect(159, [](platform::test::DialogDriver& d) { d.Ok(); }); // the operand chooser: I01
    input::Click(hView, CellClient(pView, 0, 1));
    input::PressKey('I');
    ASSERT_TRUE(env.Respond().VerifyAllAnswered());
    ASSERT_EQ(std::string(p.m_cells + p.CellOffset(0, 0), 4), "I01-");
    int c = -1, r = -1;
    for (int i = 0; i < 400 && pView->m_editor.FindCursorByRow(c, r) && r < 300; ++i)
        input::PressKey(VK_NEXT);
    ASSERT_TRUE(pView->m_editor.FindCursorByRow(c, r));
    ASSERT_EQ(r, 300);
    for (int i = 0; i < 400 && pView->GetScrollPosition().y > 0; ++i)
        input::Wheel(hView, CPoint(300, 300), 120);
    ASSERT_EQ(pView->GetScrollPosition().y, 0);
    MarkRange(pView, 0, 0);
    Command(ID_LINES_CUT);
    ASSERT_EQ(p.m_nLineCount, 300);
    MarkRange(pView, 0, 0);
    Command(ID_LINES_COPY);
    const CLadProgram before = p;
    env.Respond().ExpectMessageBox("The program must fit in 300 lines.", IDOK);
    Command(ID_LINES_PASTE);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_TRUE(p == before);
}

} // namespace
} // namespace lad::test
