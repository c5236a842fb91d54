// The Compare result window: the rows of a list of differences (numbers, display lines, kinds, the "0" row),
// the cursor column of each kind, clicks on rows and on the window's margins through a recording host, and on
// QuarnLAD's real view the differences of a compare below a comment line moving the editor's cursor. Every
// click is the user's: a point of the window's client area through the platform's mouse input.
#include "lad/dialogs/CompareResultDlg.h"

#include "tests/common/controls/UiSupport.h"
#include "tests/lad/dialogs/LadViewTest.h"

#include "platform/testing/Snapshot.h"

#include <gtest/gtest.h>

#include <cstring>

namespace lad::test {
namespace {

using platform::test::DialogDriver;

class RecordingHost : public IFindHost {
public:
    CLadProgram program;
    int line = -1, column = -1, moves = 0;
    const CLadProgram& FindProgram() override { return program; }
    int FindModelCode() override { return 0; }
    void GetCursorCell(int& nLine, int& nColumn) override { nLine = line, nColumn = column; }
    void SetCursorCell(int nLine, int nColumn) override { line = nLine, column = nColumn, ++moves; }
};

TEST(CompareRowTexts, NumbersLinesAndKinds) {
    platform::test::UiEnvironment env;
    ResourceLibrary lad{"laddll.dll"};
    const auto none = CompareRowTexts({});
    ASSERT_EQ(none.size(), 1u);
    EXPECT_STREQ(none[0].strNumber, "0");
    EXPECT_STREQ(none[0].strLine, "Identical");
    EXPECT_STREQ(none[0].strKind, "");
    const std::deque<CompareDiff> diffs = {{0, 1, 1}, {11, 3, 2}, {99, 2, 3}, {799, 0, 4}, {5, 0, 9}};
    const auto rows = CompareRowTexts(diffs);
    ASSERT_EQ(rows.size(), 5u);
    const char* expected[][3] = {{"001", "001", "Contact differs"},
                                 {"002", "012", "Coil differs"},
                                 {"003", "100", "Parameters differ"},
                                 {"004", "800", "Links differ"},
                                 {"005", "006", ""}};
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(rows[i].strNumber, expected[i][0]);
        EXPECT_STREQ(rows[i].strLine, expected[i][1]);
        EXPECT_STREQ(rows[i].strKind, expected[i][2]);
    }
}

TEST(CompareCursorColumn, CellCoilAndLinkPositions) {
    struct Case {
        CompareDiff diff;
        int column;
    } cases[] = {
        {{0, 0, 1}, 0},  {{3, 2, 1}, 4},  {{3, 3, 2}, 6},  {{3, 5, 2}, 10}, {{3, 5, 3}, 10},
        {{3, 0, 4}, 1},  {{3, 4, 4}, 9},  {{3, 5, 4}, -1}, {{3, 1, 0}, -1}, {{3, 1, 5}, -1},
        {{-1, 1, 1}, -1}, {{800, 1, 1}, -1}, {{3, -1, 1}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.diff.nLine << " " << c.diff.nColumn << " " << c.diff.nKind);
        EXPECT_EQ(CompareCursorColumn(c.diff), c.column);
    }
}

// The point of the window's client area on row nRow's number column.
CPoint RowPoint(CCompareResultDlg& dlg, int nRow) {
    CRect rc;
    EXPECT_TRUE(dlg.m_list.GetItemRect(nRow, &rc, LVIR_BOUNDS));
    CPoint pt(rc.left + 40, rc.CenterPoint().y);
    dlg.m_list.MapWindowPoints(&dlg, &pt, 1);
    return pt;
}

class CompareDialogTest : public ::testing::Test {
protected:
    platform::test::UiEnvironment env;
    ResourceLibrary lad{"laddll.dll"};
    RecordingHost host;
    CCompareResultDlg dlg;

    void TearDown() override { dlg.DestroyWindow(); }
    // A click at a point of the window's client area (a click of its own: no double click with the last).
    void ClickAt(CPoint pt) {
        platform::test::Click(dlg.GetSafeHwnd(), pt);
        env.Pump();
        env.Time().Advance(2000);
    }
    void ClickRow(int nRow) { ClickAt(RowPoint(dlg, nRow)); }
};

TEST_F(CompareDialogTest, RowsAndClicks) {
    ASSERT_TRUE(dlg.ShowDifferences(nullptr, &host, {{4, 1, 1}, {6, 3, 2}, {9, 0, 4}}));
    env.Pump();
    EXPECT_TRUE(dlg.IsWindowVisible());
    ASSERT_EQ(dlg.m_list.GetItemCount(), 3);
    EXPECT_STREQ(dlg.m_list.GetItemText(1, 1), "002");
    EXPECT_STREQ(dlg.m_list.GetItemText(1, 2), "007");
    EXPECT_STREQ(dlg.m_list.GetItemText(1, 3), "Coil differs");
    platform::test::SaveSnapshot(dlg.GetSafeHwnd(), QUARN_ARTEFACT_DIR "/lad-compare-result.png");
    ClickRow(2);
    EXPECT_EQ(host.line, 9);
    EXPECT_EQ(host.column, 1);
    EXPECT_EQ(dlg.m_list.GetNextItem(-1, LVNI_SELECTED), 2);
    ClickRow(1);
    EXPECT_EQ(host.line, 6);
    EXPECT_EQ(host.column, 6);
    // On the list below every row: nothing.
    CRect rcList;
    dlg.m_list.GetWindowRect(&rcList);
    dlg.ScreenToClient(&rcList);
    ClickAt(CPoint(rcList.left + 40, rcList.bottom - 10));
    EXPECT_EQ(host.moves, 2);
    // A second compare refills the same window; without differences the "0" row does nothing.
    const HWND hWnd = dlg.GetSafeHwnd();
    ASSERT_TRUE(dlg.ShowDifferences(nullptr, &host, {}));
    EXPECT_EQ(dlg.GetSafeHwnd(), hWnd);
    ASSERT_EQ(dlg.m_list.GetItemCount(), 1);
    EXPECT_STREQ(dlg.m_list.GetItemText(0, 1), "0");
    EXPECT_STREQ(dlg.m_list.GetItemText(0, 2), "Identical");
    EXPECT_STREQ(dlg.m_list.GetItemText(0, 3), "");
    EXPECT_GE(dlg.m_list.GetColumnWidth(2), dlg.m_list.GetStringWidth("Identical") + 12) << "read whole";
    EXPECT_EQ(dlg.m_list.GetColumnWidth(0), 0);
    ClickRow(0);
    EXPECT_EQ(host.moves, 2);
    // Close hides the window and keeps it.
    DialogDriver(dlg.GetSafeHwnd(), CCompareResultDlg::IDD).Cancel();
    EXPECT_FALSE(dlg.IsWindowVisible());
    EXPECT_TRUE(::IsWindow(hWnd));
}

// A click on the window's margin, left of the list or between the list and the buttons, moves nothing, also
// where the same numbers read as a point of the list would lie on a row.
TEST_F(CompareDialogTest, AClickOnTheMarginMovesNothing) {
    std::vector<CompareDiff> diffs;
    for (int i = 0; i < 20; ++i)
        diffs.push_back({i, 0, 1});
    ASSERT_TRUE(dlg.ShowDifferences(nullptr, &host, diffs));
    env.Pump();
    CRect rcList;
    dlg.m_list.GetWindowRect(&rcList);
    dlg.ScreenToClient(&rcList);
    ASSERT_GT(rcList.left, 2);
    ASSERT_EQ(dlg.m_list.GetTopIndex(), 0);
    const CPoint row1 = RowPoint(dlg, 1) - rcList.TopLeft(); // row 1 in the list's own coordinates
    const struct {
        const char* where;
        CPoint point;
    } margins[] = {
        {"left of row 1", CPoint(rcList.left / 2, row1.y)},
        {"left of the list's top", CPoint(rcList.left / 2, rcList.top + 2)},
        {"below the list", CPoint(rcList.left + 40, rcList.bottom + 4)},
    };
    for (const auto& m : margins) {
        SCOPED_TRACE(m.where);
        ASSERT_FALSE(rcList.PtInRect(m.point));
        ClickAt(m.point);
        EXPECT_EQ(host.moves, 0);
        EXPECT_EQ(dlg.m_list.GetNextItem(-1, LVNI_SELECTED), -1);
    }
    // The same window's rows still take their clicks.
    ClickRow(1);
    EXPECT_EQ(host.moves, 1);
    EXPECT_EQ(host.line, 1);
}

using CompareOnViewTest = LadViewTest;

TEST_F(CompareOnViewTest, DifferenceBelowACommentLineMovesTheCursor) {
    CLadProgram& p = view->m_program;
    // Display row 2 is a comment line, so grid line 2 shows on display row 3.
    p.m_lineFlags[2] = 1;
    std::memcpy(p.m_cells + 2 * p.m_nLineBytes + 4, "I02-", 4);
    std::memcpy(p.m_cells + 2 * p.m_nLineBytes + p.m_nLineBytes - 4, "-Q01", 4);
    CLadProgram relay = image::MakeCompareCopy(p);
    std::memcpy(relay.m_cells + 2 * p.m_nLineBytes + 4, "I02-", 4);
    const std::vector<CompareDiff> diffs = image::CompareWithRelay(p, relay);
    ASSERT_EQ(diffs.size(), 1u);
    view->ShowCompareResult(diffs);
    env.Pump();
    CCompareResultDlg* dlg = view->m_pCompareDlg.get();
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(dlg->IsWindowVisible());
    ASSERT_EQ(dlg->m_list.GetItemCount(), 1);
    EXPECT_STREQ(dlg->m_list.GetItemText(0, 2), "004");
    EXPECT_STREQ(dlg->m_list.GetItemText(0, 3), "Coil differs");
    platform::test::Click(dlg->GetSafeHwnd(), RowPoint(*dlg, 0));
    env.Pump();
    int marks = 0;
    for (const auto& column : view->m_editor.m_cellSel)
        for (int mark : column)
            marks += mark;
    EXPECT_EQ(marks, 1);
    EXPECT_EQ(view->m_editor.m_cellSel[6][3], 1);
    // File New makes the window anew.
    view->ResetView();
    EXPECT_EQ(view->m_pCompareDlg, nullptr);
}

} // namespace
} // namespace lad::test
