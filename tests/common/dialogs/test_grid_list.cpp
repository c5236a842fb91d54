// The grid list and its cell editor: which cells open an editor, the keyboard moves between cells, Esc and
// the other ways an edit ends, the emptied-cell message, the row and column under a point, and the truth
// table's rule that a cell takes only '0' and '1'.
#include "DialogTestSupport.h"

#include "common/dialogs/GridListCtrl.h"

#include "platform/testing/Input.h"

#include <algorithm>

using platform::test::MakeControl;

namespace {

constexpr UINT kHostDlg = 9200;
constexpr int kList = 1100;

class CGridHost : public CDialog {
public:
    explicit CGridHost(EditorBuild build) : CDialog(kHostDlg), m_list(build) {}
    CGridListCtrl m_list;
    std::vector<std::pair<int, int>> m_emptied;
    std::vector<CPoint> m_clicks; // the clicks the list passed on

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, kList, m_list); }
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        const char* heads[] = {"#", "In", "A", "B", "Narrow"};
        const int widths[] = {30, 40, 40, 40, 3};
        for (int c = 0; c < 5; ++c)
            m_list.InsertColumn(c, heads[c], LVCFMT_LEFT, widths[c]);
        for (int r = 0; r < 4; ++r) {
            CString s;
            s.Format("%d", r);
            m_list.InsertItem(r, s);
            m_list.SetItemText(r, 1, "x");
            m_list.SetItemText(r, 2, "0");
            m_list.SetItemText(r, 3, "1");
        }
        return TRUE;
    }
    afx_msg LRESULT OnEmptied(WPARAM w, LPARAM l) {
        m_emptied.emplace_back((int)w, (int)l);
        return 0;
    }
    // As the owning dialogs do: the cell under the click gets an editor.
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point) {
        m_clicks.push_back(point);
        int column = 0;
        const int item = m_list.HitTestEx(point, &column);
        if (item >= 0)
            m_list.EditSubItem(item, column);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CGridHost, CDialog)
ON_MESSAGE(CGridListCtrl::kMsgCellEmptied, OnEmptied)
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

class GridListTest : public DialogTest, public ::testing::WithParamInterface<EditorBuild> {
protected:
    platform::test::TestResources res{env.Folder()};
    std::unique_ptr<CGridHost> host;

    void SetUp() override {
        DialogTest::SetUp();
        platform::DialogTemplate t;
        t.caption = "Truth table";
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
        t.cx = 260;
        t.cy = 200;
        t.controls = {
            MakeControl("SysListView32", kList, "", 10, 10, 240, 140, LVS_REPORT | WS_BORDER | WS_TABSTOP),
            MakeControl("Button", IDOK, "OK", 175, 165, 75, 23, BS_DEFPUSHBUTTON | WS_TABSTOP),
        };
        res.Dialog(kHostDlg, t);
        ASSERT_TRUE(res.Install());
        AfxSetResourceHandle(m_hLibrary);
        host = std::make_unique<CGridHost>(GetParam());
        ASSERT_TRUE(host->Create(kHostDlg));
        host->ShowWindow(SW_SHOW);
        env.Pump();
    }
    void TearDown() override {
        host->DestroyWindow();
        env.Pump();
        host.reset();
        DialogTest::TearDown();
    }
    CGridListCtrl& List() { return host->m_list; }
    // The editor that has the focus, or null.
    CGridCellEdit* Editor() { return dynamic_cast<CGridCellEdit*>(CWnd::GetFocus()); }
};

} // namespace

TEST_P(GridListTest, OnlyCellsFromColumnTwoOnOpenAnEditor) {
    EXPECT_EQ(List().EditSubItem(0, 0), nullptr);
    EXPECT_EQ(List().EditSubItem(0, 1), nullptr);
    EXPECT_EQ(List().EditSubItem(0, 4), nullptr) << "narrower than 5 pixels";
    EXPECT_EQ(List().EditSubItem(0, 5), nullptr) << "beyond the header";
    EXPECT_EQ(List().EditSubItem(9, 2), nullptr) << "no such row";
    CGridCellEdit* pEdit = List().EditSubItem(1, 3);
    ASSERT_NE(pEdit, nullptr);
    env.Pump();
    EXPECT_EQ(Editor(), pEdit);
    CString s;
    pEdit->GetWindowText(s);
    EXPECT_EQ(s, "1");
    EXPECT_EQ(List().GetColumnCount(), 5);
}

TEST_P(GridListTest, KeysMoveBetweenRowsAndEnterStoresTheText) {
    ASSERT_NE(List().EditSubItem(1, 2), nullptr);
    env.Pump();
    platform::test::Type("1");
    platform::test::PressKey(VK_UP);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->m_nItem, 0);
    EXPECT_EQ(List().GetItemText(1, 2), "1") << "leaving the cell stored its text";
    platform::test::PressKey(VK_UP);
    EXPECT_EQ(Editor()->m_nItem, 0) << "nothing above row 0";
    platform::test::PressKey(VK_END, platform::test::kCtrl);
    EXPECT_EQ(Editor()->m_nItem, 3);
    platform::test::PressKey(VK_DOWN);
    EXPECT_EQ(Editor()->m_nItem, 3) << "nothing below the last row";
    // Tab from column 2 asks for the next row's column 0, which is refused; Shift+Tab to column 1 too.
    platform::test::PressKey(VK_TAB);
    EXPECT_EQ(Editor()->m_nColumn, 2);
    platform::test::PressKey(VK_TAB, platform::test::kShift);
    EXPECT_EQ(Editor()->m_nColumn, 2);
    platform::test::Type("0");
    platform::test::PressKey(VK_RETURN);
    EXPECT_EQ(List().GetItemText(3, 2), "0");
    ASSERT_NE(Editor(), nullptr) << "Enter stores and the editor stays open";
}

// A click on the list, and a click on the open cell editor, reach the list's owner with their own parameters;
// the text typed in the editor is kept whatever the owner makes of the second click.
TEST_P(GridListTest, ClicksOnTheListAndOnItsEditorReachTheOwner) {
    CRect row;
    ASSERT_TRUE(List().GetItemRect(1, &row, LVIR_BOUNDS));
    const CPoint onCell(row.left + 30 + 40 + 5, row.CenterPoint().y); // row 1, column 2
    platform::test::Click(List().GetSafeHwnd(), onCell);
    env.Pump();
    ASSERT_EQ(host->m_clicks.size(), 1u);
    EXPECT_EQ(host->m_clicks[0], onCell);
    CGridCellEdit* pEdit = Editor();
    ASSERT_NE(pEdit, nullptr);
    EXPECT_EQ(pEdit->m_nItem, 1);
    EXPECT_EQ(pEdit->m_nColumn, 2);
    platform::test::Type("1");
    const POINT inEditor = platform::test::Centre(pEdit->GetSafeHwnd());
    platform::test::Click(pEdit->GetSafeHwnd(), inEditor);
    env.Pump();
    ASSERT_EQ(host->m_clicks.size(), 2u);
    EXPECT_EQ(host->m_clicks[1], CPoint(inEditor));
    List().SetFocus(); // ends whichever editor is open
    env.Pump();
    EXPECT_EQ(List().GetItemText(1, 2), "1");
}

TEST_P(GridListTest, EscLeavesTheCellAsItWas) {
    ASSERT_NE(List().EditSubItem(2, 3), nullptr);
    env.Pump();
    platform::test::Type("0");
    platform::test::PressKey(VK_ESCAPE);
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(CWnd::GetFocus(), &List());
    EXPECT_EQ(List().GetItemText(2, 3), "1");
}

TEST_P(GridListTest, AnEmptiedCellIsStoredAndReported) {
    ASSERT_NE(List().EditSubItem(2, 2), nullptr);
    env.Pump();
    platform::test::PressKey(VK_DELETE);
    List().SetFocus();
    env.Pump();
    EXPECT_EQ(List().GetItemText(2, 2), "");
    ASSERT_EQ(host->m_emptied.size(), 1u);
    EXPECT_EQ(host->m_emptied[0], std::make_pair(2, 2));
}

TEST_P(GridListTest, TheTruthTableTakesOnlyZeroAndOne) {
    ASSERT_NE(List().EditSubItem(0, 2), nullptr);
    env.Pump();
    platform::test::Type("1a2");
    platform::test::PressKey(VK_BACK);
    platform::test::Type("0");
    platform::test::PressKey(VK_RETURN);
    if (GetParam() == EditorBuild::Fbd)
        EXPECT_EQ(List().GetItemText(0, 2), "10");
    else
        EXPECT_EQ(List().GetItemText(0, 2), "1a0");
}

TEST_P(GridListTest, HitTestFindsRowAndColumn) {
    CRect rcRow;
    List().GetItemRect(2, &rcRow, LVIR_BOUNDS);
    int nColumn = -1;
    // Column 3 spans 110..150 from the row's left edge.
    EXPECT_EQ(List().HitTestEx(CPoint(rcRow.left + 120, rcRow.CenterPoint().y), &nColumn), 2);
    EXPECT_EQ(nColumn, 3);
    EXPECT_EQ(List().HitTestEx(CPoint(rcRow.left + 5, rcRow.CenterPoint().y), &nColumn), 2);
    EXPECT_EQ(nColumn, 0);
    EXPECT_EQ(List().HitTestEx(CPoint(5, 500), &nColumn), -1);
    EXPECT_EQ(nColumn, 0);
}

// Page Up and Page Down move the editor a page of rows and stop at the ends; on the last row Page Down opens a
// new editor over the same cell. Shift+Tab from column 3 moves to column 2; the Tab moves that would land on
// column 0 or 1 change nothing.
TEST_P(GridListTest, PageKeysMoveAPageAndStopAtTheEnds) {
    for (int r = 4; r < 40; ++r) {
        CString s;
        s.Format("%d", r);
        List().InsertItem(r, s);
        List().SetItemText(r, 2, "0");
        List().SetItemText(r, 3, "1");
    }
    env.Pump();
    const int nPage = List().GetCountPerPage();
    ASSERT_GT(nPage, 1);
    ASSERT_LT(2 * nPage, 39) << "the list holds more than two pages";
    ASSERT_NE(List().EditSubItem(1, 2), nullptr);
    env.Pump();
    platform::test::PressKey(VK_PRIOR);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->m_nItem, 0) << "not above row 0";
    platform::test::PressKey(VK_NEXT);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->m_nItem, nPage);
    EXPECT_EQ(Editor()->m_nColumn, 2);
    platform::test::PressKey(VK_NEXT);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->m_nItem, 2 * nPage);
    platform::test::PressKey(VK_PRIOR);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->m_nItem, nPage);
    for (int i = 0; i < 40 / nPage + 1; ++i)
        platform::test::PressKey(VK_NEXT);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->m_nItem, 39) << "the last page moves to the last row";
    platform::test::Type("1");
    platform::test::PressKey(VK_NEXT);
    ASSERT_NE(Editor(), nullptr) << "a new editor over the same cell";
    EXPECT_EQ(Editor()->m_nItem, 39);
    EXPECT_EQ(List().GetItemText(39, 2), "1") << "the old editor stored its text";

    ASSERT_NE(List().EditSubItem(5, 3), nullptr);
    env.Pump();
    platform::test::PressKey(VK_TAB, platform::test::kShift);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->m_nColumn, 2);
    EXPECT_EQ(Editor()->m_nItem, 5);
    platform::test::PressKey(VK_TAB, platform::test::kShift);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->m_nColumn, 2) << "column 1 opens no editor";
}

// The moves that stay on the cell being edited (Page Up and Ctrl+Home on row 0, Page Down and Ctrl+End on the
// last row) open a new editor over that cell. It shows what was typed there, and ending it keeps that text:
// the typing is not lost to the text the cell had before the edit.
TEST_P(GridListTest, ANewEditorOverTheSameCellKeepsWhatWasTyped) {
    struct Case {
        const char* what;
        int nRow;
        UINT nKey;
        UINT nMods;
    };
    const Case cases[] = {
        {"Page Up on row 0", 0, VK_PRIOR, 0},
        {"Ctrl+Home on row 0", 0, VK_HOME, platform::test::kCtrl},
        {"Page Down on the last row", 3, VK_NEXT, 0},
        {"Ctrl+End on the last row", 3, VK_END, platform::test::kCtrl},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        List().SetItemText(c.nRow, 2, "0");
        ASSERT_NE(List().EditSubItem(c.nRow, 2), nullptr);
        env.Pump();
        platform::test::PressKey(VK_DELETE);
        platform::test::Type("1");
        platform::test::PressKey(c.nKey, c.nMods);
        CGridCellEdit* pEdit = Editor();
        ASSERT_NE(pEdit, nullptr);
        EXPECT_EQ(pEdit->m_nItem, c.nRow);
        EXPECT_EQ(pEdit->m_nColumn, 2);
        CString s;
        pEdit->GetWindowText(s);
        EXPECT_EQ(s, "1") << "the new editor shows the text typed";
        List().SetFocus(); // ends the editor
        env.Pump();
        EXPECT_EQ(Editor(), nullptr);
        EXPECT_EQ(List().GetItemText(c.nRow, 2), "1") << "the typed text is kept";
    }
}

// A cell whose column lies right of the visible part is scrolled to the left edge before its editor opens (the
// columns after it are wide enough for the list to scroll that far).
TEST_P(GridListTest, EditingAColumnOutOfViewScrollsItToTheLeftEdge) {
    List().SetColumnWidth(2, 600);
    List().SetColumnWidth(4, 600);
    env.Pump();
    CRect rcClient, rcRow;
    List().GetClientRect(&rcClient);
    List().GetItemRect(1, &rcRow, LVIR_BOUNDS);
    const int x = rcRow.left + 30 + 40 + 600; // column 3's left edge
    ASSERT_GT(x, rcClient.right) << "column 3 starts beyond the client area";
    CGridCellEdit* pEdit = List().EditSubItem(1, 3);
    ASSERT_NE(pEdit, nullptr);
    env.Pump();
    CRect rcEdit;
    pEdit->GetWindowRect(&rcEdit);
    List().ScreenToClient(&rcEdit);
    EXPECT_EQ(rcEdit.left, 0) << "the column starts at the left edge of the client area";
    EXPECT_EQ(rcEdit.right, std::min(40, (int)rcClient.right));
    CRect rcRowAfter;
    List().GetItemRect(1, &rcRowAfter, LVIR_BOUNDS);
    EXPECT_EQ(rcRowAfter.left, rcRow.left - x) << "the list itself was scrolled by the column's offset";
    CString s;
    pEdit->GetWindowText(s);
    EXPECT_EQ(s, "1");
}

INSTANTIATE_TEST_SUITE_P(Builds, GridListTest, ::testing::Values(EditorBuild::Fbd, EditorBuild::Lad),
                         [](const auto& info) { return info.param == EditorBuild::Fbd ? "Fbd" : "Lad"; });
