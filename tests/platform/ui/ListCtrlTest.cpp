// The list view in report view: columns and cells, selection by click and key with its notifications (also
// for state changes made by code), hit tests and rectangles, scrolling, in-place editing of labels and
// sub-items with LVN_BEGINLABELEDIT / LVN_ENDLABELEDIT, the reflected end-of-edit of a list that stores the
// text itself, custom draw, the header's dividers and the small-icon view with an image list.
#include "ControlsTestSupport.h"

#include "platform/testing/Snapshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

using namespace controls_test;
using namespace platform::test;

constexpr int kList = 70;

class ListCtrlTest : public ::testing::Test {
protected:
    UiEnvironment env;
    CHost host;
    CListCtrl list;

    void Make(DWORD style, int rows = 4, CRect rect = CRect(10, 10, 330, 210)) {
        MakeHost(host);
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | style, rect, &host, kList));
        list.InsertColumn(0, "Name", LVCFMT_LEFT, 90);
        list.InsertColumn(1, "Kind", LVCFMT_LEFT, 80);
        list.InsertColumn(2, "Value", LVCFMT_RIGHT, 80);
        for (int i = 0; i < rows; ++i) {
            CString name, value;
            name.Format("item%d", i);
            value.Format("%d", i * 10);
            list.InsertItem(i, name);
            list.SetItemText(i, 1, i % 2 ? "odd" : "even");
            list.SetItemText(i, 2, value);
        }
        Pump();
        host.heard.clear();
    }
    void TearDown() override {
        if (host.m_hWnd)
            host.DestroyWindow();
    }
    POINT CellCentre(int item, int sub) {
        CRect r;
        list.GetSubItemRect(item, sub, LVIR_LABEL, r);
        return r.CenterPoint();
    }
    std::vector<Heard> Notes(UINT code) const {
        std::vector<Heard> out;
        for (const Heard& h : host.heard)
            if (h.message == WM_NOTIFY && h.code == code)
                out.push_back(h);
        return out;
    }
};

TEST_F(ListCtrlTest, ColumnsItemsAndCellsAreKept) {
    Make(0);
    EXPECT_EQ(list.GetItemCount(), 4);
    EXPECT_EQ(list.GetHeaderCtrl()->GetItemCount(), 3);
    EXPECT_STREQ(list.GetItemText(2, 0), "item2");
    EXPECT_STREQ(list.GetItemText(3, 1), "odd");
    EXPECT_STREQ(list.GetItemText(1, 2), "10");
    EXPECT_STREQ(list.GetItemText(1, 5), "");
    LVCOLUMN col{};
    col.mask = LVCF_FMT | LVCF_WIDTH;
    ASSERT_TRUE(list.GetColumn(2, &col));
    EXPECT_EQ(col.fmt & LVCFMT_JUSTIFYMASK, LVCFMT_RIGHT);
    EXPECT_EQ(col.cx, 80);
    // The last column filled to the client's edge with LVSCW_AUTOSIZE_USEHEADER.
    list.SetColumnWidth(2, LVSCW_AUTOSIZE_USEHEADER);
    CRect client;
    list.GetClientRect(&client);
    EXPECT_EQ(list.GetColumnWidth(0) + list.GetColumnWidth(1) + list.GetColumnWidth(2), client.Width());
    list.SetItemData(3, 1234);
    EXPECT_EQ(list.GetItemData(3), 1234u);
    list.DeleteItem(0);
    EXPECT_STREQ(list.GetItemText(0, 0), "item1");
    EXPECT_EQ(list.GetItemCount(), 3);
    list.DeleteColumn(1);
    EXPECT_STREQ(list.GetItemText(0, 1), "10");
}

TEST_F(ListCtrlTest, AClickSelectsAndFocusesTheRowThenReportsTheClick) {
    Make(LVS_SINGLESEL | LVS_SHOWSELALWAYS);
    list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    host.heard.clear();
    Click(list.m_hWnd, CellCentre(2, 1));
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 2);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 2);
    EXPECT_EQ(list.GetSelectedCount(), 1u);
    // Row 0 loses its state before row 2 gets it, and the click comes last.
    std::vector<std::pair<UINT, int>> seen;
    for (const Heard& h : host.heard)
        if (h.code == LVN_ITEMCHANGED || h.code == NM_CLICK)
            seen.emplace_back(h.code, h.item);
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front().second, 0);
    EXPECT_EQ(seen[seen.size() - 2], (std::pair<UINT, int>{LVN_ITEMCHANGED, 2}));
    EXPECT_EQ(seen.back(), (std::pair<UINT, int>{NM_CLICK, 2}));
    EXPECT_EQ(Notes(NM_CLICK).back().subItem, 1);
    // A click below the last row selects nothing and reports item -1.
    host.heard.clear();
    env.Time().Advance(1000);
    Click(list.m_hWnd, POINT{50, 190});
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), -1);
    ASSERT_EQ(Notes(NM_CLICK).size(), 1u);
    EXPECT_EQ(Notes(NM_CLICK)[0].item, -1);
    env.Time().Advance(1000);
    DoubleClick(list.m_hWnd, CellCentre(1, 0));
    ASSERT_EQ(Notes(NM_DBLCLK).size(), 1u);
    EXPECT_EQ(Notes(NM_DBLCLK)[0].item, 1);
}

TEST_F(ListCtrlTest, StateChangesByCodeNotifyEachItem) {
    Make(0);
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    ASSERT_EQ(Notes(LVN_ITEMCHANGED).size(), 1u);
    EXPECT_EQ(Notes(LVN_ITEMCHANGED)[0].item, 1);
    EXPECT_EQ(Notes(LVN_ITEMCHANGED)[0].newState & LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(Notes(LVN_ITEMCHANGED)[0].oldState & LVIS_SELECTED, 0u);
    // Setting a state an item already has says nothing.
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(Notes(LVN_ITEMCHANGED).size(), 1u);
    // Item -1 means every item, each told on its own.
    host.heard.clear();
    list.SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(list.GetSelectedCount(), 4u);
    EXPECT_EQ(Notes(LVN_ITEMCHANGED).size(), 3u);
    for (const Heard& h : Notes(LVN_ITEMCHANGED))
        EXPECT_GE(h.item, 0);
    list.SetItemState(-1, 0, LVIS_SELECTED);
    EXPECT_EQ(list.GetSelectedCount(), 0u);
    // Only one item holds the focus.
    list.SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
    list.SetItemState(3, LVIS_FOCUSED, LVIS_FOCUSED);
    EXPECT_EQ(list.GetItemState(0, LVIS_FOCUSED), 0u);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 3);
    POSITION pos = list.GetFirstSelectedItemPosition();
    EXPECT_EQ(pos, nullptr);
}

TEST_F(ListCtrlTest, KeysMoveTheSelectionAfterTellingTheParent) {
    Make(LVS_SINGLESEL);
    list.SetFocus();
    list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    host.heard.clear();
    PressKey(VK_DOWN);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 2);
    ASSERT_FALSE(host.heard.empty());
    EXPECT_EQ(host.heard.front().code, LVN_KEYDOWN);
    EXPECT_EQ(host.heard.front().item, (int)VK_DOWN);
    PressKey(VK_END);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 3);
    PressKey(VK_HOME);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 0);
}

TEST_F(ListCtrlTest, HitTestsAndRectanglesAgree) {
    Make(LVS_EX_GRIDLINES);
    CRect bounds;
    ASSERT_TRUE(list.GetItemRect(1, &bounds, LVIR_BOUNDS));
    EXPECT_EQ(bounds.left, 0);
    EXPECT_EQ(bounds.Width(), 250);
    CRect header;
    list.GetHeaderCtrl()->GetWindowRect(&header);
    CRect row0;
    list.GetItemRect(0, &row0, LVIR_BOUNDS);
    EXPECT_EQ(row0.top, header.Height());
    CRect cell;
    ASSERT_TRUE(list.GetSubItemRect(1, 2, LVIR_BOUNDS, cell));
    EXPECT_EQ(cell.left, 170);
    EXPECT_EQ(cell.right, 250);
    EXPECT_EQ(cell.top, bounds.top);
    // Sub-item 0 of LVIR_BOUNDS is the whole row, as Win32 answers it.
    CRect whole;
    list.GetSubItemRect(1, 0, LVIR_BOUNDS, whole);
    EXPECT_EQ(whole, bounds);
    UINT flags = 0;
    EXPECT_EQ(list.HitTest(CPoint(200, bounds.top + 3), &flags), 1);
    EXPECT_TRUE(flags & LVHT_ONITEM);
    LVHITTESTINFO info{};
    info.pt = CPoint(200, bounds.top + 3);
    EXPECT_EQ(list.SubItemHitTest(&info), 1);
    EXPECT_EQ(info.iSubItem, 2);
    EXPECT_EQ(list.HitTest(CPoint(300, bounds.top + 3)), -1); // right of the last column
    EXPECT_EQ(list.HitTest(CPoint(10, 5)), -1);               // on the header
}

TEST_F(ListCtrlTest, ScrollingKeepsTheTopRowAndEnsureVisibleBringsRowsIn) {
    Make(0, 40);
    int page = list.GetCountPerPage();
    EXPECT_GT(page, 3);
    EXPECT_LT(page, 40);
    EXPECT_EQ(list.GetTopIndex(), 0);
    ASSERT_TRUE(list.EnsureVisible(30, FALSE));
    EXPECT_EQ(list.GetTopIndex(), 30 - page + 1);
    CRect r;
    list.GetItemRect(30, &r, LVIR_BOUNDS);
    CRect client;
    list.GetClientRect(&client);
    EXPECT_LE(r.bottom, client.bottom);
    list.EnsureVisible(2, FALSE);
    EXPECT_EQ(list.GetTopIndex(), 2);
    list.GetItemRect(0, &r, LVIR_BOUNDS);
    list.Scroll(CSize(0, r.Height() * 3));
    EXPECT_EQ(list.GetTopIndex(), 5);
    // The wheel scrolls three rows a notch; no further than the last page.
    Wheel(list.m_hWnd, CPoint(50, 100), -WHEEL_DELTA);
    EXPECT_EQ(list.GetTopIndex(), 8);
    list.EnsureVisible(39, FALSE);
    Wheel(list.m_hWnd, CPoint(50, 100), -WHEEL_DELTA);
    EXPECT_EQ(list.GetTopIndex(), 40 - page);
}

TEST_F(ListCtrlTest, ASubItemIsEditedInPlaceAndTheParentReceivesTheText) {
    Make(0);
    host.results[LVN_ENDLABELEDIT] = TRUE; // keep what the user typed
    HWND edit = platform::ListViewEditSubItem(list.m_hWnd, 2, 1);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(::GetFocus(), edit);
    EXPECT_EQ(list.GetEditControl()->GetSafeHwnd(), edit);
    ASSERT_EQ(Notes(LVN_BEGINLABELEDIT).size(), 1u);
    EXPECT_EQ(Notes(LVN_BEGINLABELEDIT)[0].text, "even");
    // The editor lies over the cell and starts with its whole text selected.
    CRect cell, er;
    list.GetSubItemRect(2, 1, LVIR_LABEL, cell);
    ::GetWindowRect(edit, &er);
    list.ScreenToClient(&er);
    EXPECT_EQ(er.left, cell.left);
    EXPECT_EQ(er.top, cell.top);
    Type("changed");
    PressKey(VK_RETURN);
    auto ends = Notes(LVN_ENDLABELEDIT);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].item, 2);
    EXPECT_EQ(ends[0].subItem, 1);
    EXPECT_TRUE(ends[0].hasText);
    EXPECT_EQ(ends[0].text, "changed");
    EXPECT_STREQ(list.GetItemText(2, 1), "changed");
    EXPECT_EQ(::GetFocus(), list.m_hWnd);
    EXPECT_FALSE(::IsWindow(edit)); // gone once the queue ran
    EXPECT_EQ(list.GetEditControl(), nullptr);
}

TEST_F(ListCtrlTest, EscapeCancelsAndLosingTheFocusKeepsTheText) {
    Make(0);
    host.results[LVN_ENDLABELEDIT] = TRUE;
    ASSERT_NE(platform::ListViewEditSubItem(list.m_hWnd, 0, 2), nullptr);
    Type("999");
    PressKey(VK_ESCAPE);
    auto ends = Notes(LVN_ENDLABELEDIT);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_FALSE(ends[0].hasText);
    EXPECT_STREQ(list.GetItemText(0, 2), "0");

    // The focus moving elsewhere ends the edit and keeps the text.
    CEdit other;
    ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE, CRect(10, 250, 100, 270), &host, 99));
    host.heard.clear();
    ASSERT_NE(platform::ListViewEditSubItem(list.m_hWnd, 3, 2), nullptr);
    Type("77");
    other.SetFocus();
    Pump();
    ends = Notes(LVN_ENDLABELEDIT);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].text, "77");
    EXPECT_STREQ(list.GetItemText(3, 2), "77");
    EXPECT_EQ(::GetFocus(), other.m_hWnd);

    // A parent that answers FALSE keeps the old text; one that refuses the start gets no editor.
    host.results[LVN_ENDLABELEDIT] = FALSE;
    ASSERT_NE(platform::ListViewEditSubItem(list.m_hWnd, 1, 0), nullptr);
    Type("new");
    PressKey(VK_RETURN);
    EXPECT_STREQ(list.GetItemText(1, 0), "item1");
    host.results[LVN_BEGINLABELEDIT] = TRUE;
    EXPECT_EQ(platform::ListViewEditSubItem(list.m_hWnd, 1, 0), nullptr);
}

TEST_F(ListCtrlTest, LabelsOpenForEditingOnASecondClickOrF2) {
    Make(LVS_EDITLABELS | LVS_SINGLESEL);
    host.results[LVN_ENDLABELEDIT] = TRUE;
    Click(list.m_hWnd, CellCentre(1, 0));
    EXPECT_EQ(list.GetEditControl(), nullptr); // the first click only selects
    env.Time().Advance(1000);
    Click(list.m_hWnd, CellCentre(1, 0));
    EXPECT_EQ(list.GetEditControl(), nullptr);
    env.Time().Advance(600); // the second click opens the editor after a pause
    ASSERT_NE(list.GetEditControl(), nullptr);
    Type("renamed");
    PressKey(VK_RETURN);
    EXPECT_STREQ(list.GetItemText(1, 0), "renamed");
    PressKey(VK_F2);
    ASSERT_NE(list.GetEditControl(), nullptr);
    PressKey(VK_ESCAPE);
    EXPECT_EQ(list.GetEditControl(), nullptr);
    // A double click does not open the editor.
    env.Time().Advance(1000);
    DoubleClick(list.m_hWnd, CellCentre(1, 0));
    env.Time().Advance(1000);
    EXPECT_EQ(list.GetEditControl(), nullptr);
}

// A list that edits its cells with its own editor and stores the text when its end-of-edit notification comes
// back to it (the pattern of the programs' grid lists).
class CCellEditor : public CEdit {
public:
    CListCtrl* m_pList = nullptr;
    int m_item = 0, m_column = 0;
    void Finish(bool cancelled) {
        CString text;
        GetWindowText(text);
        NMLVDISPINFO di{};
        di.hdr.hwndFrom = m_pList->m_hWnd;
        di.hdr.idFrom = (UINT_PTR)GetDlgCtrlID();
        di.hdr.code = LVN_ENDLABELEDIT;
        di.item.mask = LVIF_TEXT;
        di.item.iItem = m_item;
        di.item.iSubItem = m_column;
        std::string copy = (LPCTSTR)text;
        di.item.pszText = cancelled ? nullptr : copy.data();
        m_pList->GetParent()->SendMessage(WM_NOTIFY, m_pList->GetDlgCtrlID(), (LPARAM)&di);
    }
};

class CGridList : public CListCtrl {
public:
    int stored = 0;

protected:
    afx_msg void OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult) {
        auto* di = (NMLVDISPINFO*)pNMHDR;
        if (di->item.pszText) {
            SetItemText(di->item.iItem, di->item.iSubItem, di->item.pszText);
            ++stored;
        }
        *pResult = 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CGridList, CListCtrl)
ON_NOTIFY_REFLECT(LVN_ENDLABELEDIT, OnEndLabelEdit)
END_MESSAGE_MAP()

TEST_F(ListCtrlTest, AListThatTakesItsEndOfEditBackStoresTheTextAndTheParentNeverSeesIt) {
    MakeHost(host);
    CGridList grid;
    ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(10, 10, 300, 200), &host, kList));
    grid.InsertColumn(0, "A", LVCFMT_LEFT, 60);
    grid.InsertColumn(1, "B", LVCFMT_CENTER, 60);
    grid.InsertItem(0, "x");
    CRect cell;
    grid.GetSubItemRect(0, 1, LVIR_LABEL, cell);
    auto* editor = new CCellEditor;
    editor->m_pList = &grid;
    editor->m_item = 0;
    editor->m_column = 1;
    ASSERT_TRUE(
        editor->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_CENTER | ES_AUTOHSCROLL, cell, &grid, 1001));
    editor->SetFocus();
    Type("1");
    host.heard.clear();
    editor->Finish(false);
    EXPECT_EQ(grid.stored, 1);
    EXPECT_STREQ(grid.GetItemText(0, 1), "1");
    EXPECT_TRUE(Notes(LVN_ENDLABELEDIT).empty());
    editor->Finish(true);
    EXPECT_EQ(grid.stored, 1);
    editor->DestroyWindow();
    delete editor;
}

TEST_F(ListCtrlTest, CustomDrawColoursARowAndGridLinesAndFullRowSelectShow) {
    Make(0);
    list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    host.onCustomDraw = [](NMLVCUSTOMDRAW* cd) -> LRESULT {
        if (cd->nmcd.dwDrawStage == CDDS_PREPAINT)
            return CDRF_NOTIFYITEMDRAW;
        if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT && cd->nmcd.dwItemSpec == 2)
            cd->clrTextBk = RGB(0, 255, 0);
        return CDRF_DODEFAULT;
    };
    list.SetFocus();
    list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.Invalidate();
    platform::Surface s = Snapshot(list.m_hWnd);
    CRect r0, r2;
    list.GetItemRect(0, &r0, LVIR_BOUNDS);
    list.GetItemRect(2, &r2, LVIR_BOUNDS);
    // Window pixels: the list has no border, so client and window coordinates agree.
    EXPECT_EQ(s.GetColor(200, r0.top + r0.Height() / 2), GetSysColor(COLOR_HIGHLIGHT)); // full row selected
    EXPECT_EQ(s.GetColor(120, r2.top + 2), RGB(0, 255, 0));
    EXPECT_EQ(s.GetColor(120, r2.bottom - 1), RGB(192, 192, 192)); // the grid line under the row
    EXPECT_EQ(s.GetColor(89, r2.top + 2), RGB(192, 192, 192));     // the grid line at the column's right
}

// The first column stays at the left through LVM_SETCOLUMN, as the system's list keeps it; our own
// LVM_SETCOLUMNALIGNMENT centres it, cells and heading. A heading aligned on its own through the header keeps
// its alignment when its column's text or width changes. Where the ink of a cell or heading lies shows it.
TEST_F(ListCtrlTest, TheFirstColumnAndOneHeadingTakeTheirOwnAlignment) {
    Make(0);
    auto gaps = [](const platform::Surface& s, CRect r) {
        r.DeflateRect(2, 2);
        const COLORREF back = s.GetColor(r.left, r.top);
        int first = -1, last = -1;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (s.GetColor(x, y) != back) {
                    first = first < 0 ? x : std::min(first, x);
                    last = std::max(last, x);
                }
        return std::pair<int, int>(first < 0 ? -1 : first - r.left, first < 0 ? -1 : r.right - 1 - last);
    };
    LVCOLUMN col{};
    col.mask = LVCF_FMT;
    col.fmt = LVCFMT_CENTER;
    list.SetColumn(0, &col);
    col.fmt = 0;
    list.GetColumn(0, &col);
    EXPECT_EQ(col.fmt & LVCFMT_JUSTIFYMASK, LVCFMT_LEFT) << "LVM_SETCOLUMN keeps the first column left";

    EXPECT_TRUE(platform::ListViewSetColumnAlignment(list.m_hWnd, 0, LVCFMT_CENTER));
    EXPECT_FALSE(platform::ListViewSetColumnAlignment(list.m_hWnd, 7, LVCFMT_CENTER));
    list.GetColumn(0, &col);
    EXPECT_EQ(col.fmt & LVCFMT_JUSTIFYMASK, LVCFMT_CENTER);
    // The heading of column 1 centred on its own, then its text and width changed.
    CHeaderCtrl* header = list.GetHeaderCtrl();
    HDITEM hi{};
    hi.mask = HDI_FORMAT;
    hi.fmt = HDF_STRING | HDF_CENTER;
    ASSERT_TRUE(header->SetItem(1, &hi));
    col.mask = LVCF_TEXT;
    col.pszText = const_cast<char*>("Sort");
    list.SetColumn(1, &col);
    list.SetColumnWidth(1, 100);
    hi.fmt = 0;
    ASSERT_TRUE(header->GetItem(1, &hi));
    EXPECT_EQ(hi.fmt & HDF_JUSTIFYMASK, HDF_CENTER);

    list.Invalidate();
    const platform::Surface s = Snapshot(list.m_hWnd); // no border: window and client pixels agree
    for (int row = 0; row < 2; ++row) {
        CRect cell;
        list.GetSubItemRect(row, 0, LVIR_LABEL, cell);
        const auto [left, right] = gaps(s, cell);
        ASSERT_GE(left, 0) << row;
        EXPECT_LE(std::abs(left - right), 3) << "row " << row << ": " << left << " | " << right;
        list.GetSubItemRect(row, 1, LVIR_LABEL, cell);
        const auto [nameLeft, nameRight] = gaps(s, cell);
        EXPECT_LE(nameLeft, 6) << "column 1 stays left, row " << row;
        EXPECT_GT(nameRight, nameLeft + 20) << row;
    }
    const platform::Surface h = Snapshot(header->m_hWnd);
    for (int i = 0; i < 2; ++i) {
        CRect item;
        header->GetItemRect(i, &item);
        const auto [left, right] = gaps(h, item);
        ASSERT_GE(left, 0) << i;
        EXPECT_LE(std::abs(left - right), 3) << "heading " << i << ": " << left << " | " << right;
    }
}

TEST_F(ListCtrlTest, DraggingAHeaderDividerResizesTheColumn) {
    Make(0);
    CHeaderCtrl* header = list.GetHeaderCtrl();
    CRect item;
    header->GetItemRect(0, &item);
    Drag(header->m_hWnd, CPoint(item.right, item.CenterPoint().y),
         CPoint(item.right + 30, item.CenterPoint().y));
    EXPECT_EQ(list.GetColumnWidth(0), 120);
    CRect cell;
    list.GetSubItemRect(0, 1, LVIR_BOUNDS, cell);
    EXPECT_EQ(cell.left, 120);
    // A click on a heading is a column click.
    host.heard.clear();
    header->GetItemRect(1, &item);
    Click(header->m_hWnd, item.CenterPoint());
    auto clicks = Notes(LVN_COLUMNCLICK);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].subItem, 1);
}

TEST_F(ListCtrlTest, TheSmallIconViewLaysItemsOutWithTheirPictures) {
    MakeHost(host);
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_SMALLICON, CRect(10, 10, 310, 210), &host, kList));
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 2, 0));
    HBITMAP strip = MakeBitmap(32, 16, [](int x, int) { return x < 16 ? RGB(255, 0, 0) : RGB(0, 0, 255); });
    images.Add(CBitmap::FromHandle(strip), RGB(255, 255, 255));
    list.SetImageList(&images, LVSIL_SMALL);
    list.InsertItem(0, "red", 0);
    list.InsertItem(1, "blue", 1);
    CRect a, b;
    list.GetItemRect(0, &a, LVIR_BOUNDS);
    list.GetItemRect(1, &b, LVIR_BOUNDS);
    EXPECT_EQ(a.top, b.top);
    EXPECT_GT(b.left, a.left);
    CRect icon;
    list.GetItemRect(1, &icon, LVIR_ICON);
    EXPECT_EQ(list.HitTest(icon.CenterPoint()), 1);
    platform::Surface s = Snapshot(list.m_hWnd);
    EXPECT_EQ(s.GetColor(icon.left + 8, icon.top + icon.Height() / 2), RGB(0, 0, 255));
    list.DestroyWindow();
    DeleteObject(strip);
}

} // namespace
