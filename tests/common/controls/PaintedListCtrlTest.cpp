// The painted list in a dialog: a click selects only the row under it (a click beside every row selects
// nothing), the selected row is painted white inside a blue frame unless it lies above the client area, Tab
// does nothing while other keys and clicks also reach the dialog.
#include "common/controls/PaintedListCtrl.h"

#include "UiSupport.h"

#include "platform/testing/Snapshot.h"

namespace {

using namespace platform::test;

// The id the host template gives the list, used to subclass it.
constexpr int kPaintedListId = 1131;

// The snapshot covers the whole window, border included, so a client point is shifted by the
// client origin's offset from the window's top-left. With a one-pixel border, client point (50, 0)
// is read at (51, 1).
COLORREF ListClientPixel(HWND hWnd, int x, int y) {
    RECT rcWindow;
    ::GetWindowRect(hWnd, &rcWindow);
    POINT origin{0, 0};
    ::ClientToScreen(hWnd, &origin);
    platform::Surface surface = Snapshot(hWnd);
    return surface.GetColor(origin.x - rcWindow.left + x, origin.y - rcWindow.top + y);
}

class PaintedListWindow : public ::testing::Test {
protected:
    // A report-style list with single selection that keeps showing its selection, next to an OK
    // button, so Tab has another stop.
    PaintedListWindow()
        : host({Control("SysListView32", kPaintedListId, 10, 10, 300, 200,
                        LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP),
                Control("Button", IDOK, 10, 250, 80, 24, WS_TABSTOP)},
               400, 300) {}

    void Open(int nRows) {
        ASSERT_TRUE(host.Open());
        // Subclassing the template's list routes its messages through CPaintedListCtrl.
        ASSERT_TRUE(list.SubclassDlgItem(kPaintedListId, &host));
        list.InsertColumn(0, "Operand", LVCFMT_LEFT, 90);
        list.InsertColumn(1, "Where", LVCFMT_LEFT, 150);
        for (int i = 0; i < nRows; i++) {
            CString s;
            s.Format("M%02d", i);
            list.InsertItem(i, s);
            list.SetItemText(i, 1, "a long place text that does not fit");
        }
        // Lets the pending messages run before the test acts.
        Pump();
    }

    UiEnvironment env;
    CHostDialog host;
    CPaintedListCtrl list;
};

TEST_F(PaintedListWindow, AClickSelectsTheRowUnderItOnly) {
    Open(4);
    CRect rcRow;
    list.GetItemRect(2, &rcRow, LVIR_BOUNDS);
    // The click lands 20 pixels into the row, inside column 0, which is 90 pixels wide.
    Click(list.m_hWnd, CPoint(rcRow.left + 20, rcRow.CenterPoint().y));
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 2);
    EXPECT_EQ(list.GetSelectedCount(), 1u);
    EXPECT_EQ(host.m_nClicks, 1) << "the click reached the dialog too";

    CRect rcLast;
    list.GetItemRect(3, &rcLast, LVIR_BOUNDS);
    // The click lands 30 pixels below the last row, where no row lies.
    Click(list.m_hWnd, CPoint(rcLast.left + 20, rcLast.bottom + 30));
    EXPECT_EQ(list.GetSelectedCount(), 1u) << "a click beside every row selects nothing more";
    EXPECT_EQ(list.HitTestEx(CPoint(rcLast.left + 20, rcLast.bottom + 30)), -1);
    int nColumn = -1;
    // x = left + 100 is past the 90-pixel first column, so the hit is in column 1.
    EXPECT_EQ(list.HitTestEx(CPoint(rcRow.left + 100, rcRow.CenterPoint().y), &nColumn), 2);
    EXPECT_EQ(nColumn, 1);
    host.DestroyWindow();
}

TEST_F(PaintedListWindow, TheSelectedRowIsFramedInBlue) {
    Open(4);
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    CRect rcRow;
    list.GetItemRect(1, &rcRow, LVIR_BOUNDS);
    // The list is invalidated so the snapshot shows the new selection painted.
    list.Invalidate();
    EXPECT_EQ(ListClientPixel(list.m_hWnd, rcRow.left + 50, rcRow.top), CPaintedListCtrl::kFrameColor);
    EXPECT_EQ(ListClientPixel(list.m_hWnd, rcRow.left + 1, rcRow.CenterPoint().y - 5), RGB(255, 255, 255))
        << "white, not the selection colour";
    SaveSnapshot(host.m_hWnd, std::string(QUARN_ARTEFACT_DIR) + "/painted-list.png");
    host.DestroyWindow();
}

TEST_F(PaintedListWindow, TabDoesNothingOtherKeysReachTheDialog) {
    Open(3);
    list.SetFocus();
    // Pumping after SetFocus lets the focus change settle before the keys arrive.
    Pump();
    PressKey(VK_TAB);
    EXPECT_EQ(CWnd::GetFocus(), &list) << "Tab is swallowed";
    PressKey(VK_DOWN);
    ASSERT_FALSE(host.m_keys.empty());
    EXPECT_EQ(host.m_keys.back(), (UINT)VK_DOWN);
    EXPECT_EQ(list.GetSelectedCount(), 0u) << "the list's own key handling does not run";
    host.DestroyWindow();
}

} // namespace
