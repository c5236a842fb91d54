// The tab control driven as a person would: which selection changes tell the parent (clicks and arrow keys,
// in the order asking then telling) and which do not (code), a row too long for the control, and a tab
// control holding a page dialog inside a dialog: tab order through the page, the default button, and whose
// handlers hear the page's controls. Writes a snapshot of such a dialog as a PNG test artefact.
#include "ControlsTestSupport.h"

#include "platform/testing/Snapshot.h"
#include "platform/testing/TestResources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace controls_test;
using namespace platform::test;

class TabTest : public ::testing::Test {
protected:
    UiEnvironment env;
    CHost host;
    CTabCtrl tab;
    void SetUp() override {
        MakeHost(host);
        ASSERT_TRUE(tab.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 10, 310, 150), &host, 7));
        Pump();
    }
    void TearDown() override {
        if (host.m_hWnd)
            host.DestroyWindow();
    }
    POINT TabCentre(int i) {
        CRect r;
        EXPECT_TRUE(tab.GetItemRect(i, &r));
        return POINT{r.CenterPoint().x, r.CenterPoint().y};
    }
};

TEST_F(TabTest, ItemsKeepTheirPlacesAndCodeSelectsSilently) {
    EXPECT_EQ(tab.GetCurSel(), -1);
    EXPECT_EQ(tab.InsertItem(0, "Input"), 0);
    EXPECT_EQ(tab.GetCurSel(), 0) << "the first tab comes selected";
    EXPECT_EQ(tab.InsertItem(5, "Output"), 1) << "past the end appends";
    EXPECT_EQ(tab.InsertItem(0, "Timer"), 0);
    EXPECT_EQ(tab.GetCurSel(), 1) << "the selected tab moved right";
    EXPECT_EQ(tab.GetItemCount(), 3);
    EXPECT_EQ(tab.InsertItem(-1, "Bad"), -1);

    char buf[16];
    TCITEM item{};
    item.mask = TCIF_TEXT;
    item.pszText = buf;
    item.cchTextMax = 4;
    ASSERT_TRUE(tab.GetItem(2, &item));
    EXPECT_STREQ(buf, "Out") << "cut to the buffer";
    EXPECT_FALSE(tab.GetItem(3, &item));

    EXPECT_EQ(tab.SetCurSel(2), 1);
    EXPECT_EQ(tab.GetCurSel(), 2);
    EXPECT_EQ(tab.SetCurSel(3), -1);
    EXPECT_EQ(tab.GetCurSel(), 2) << "no such tab: nothing changes";
    EXPECT_TRUE(host.heard.empty()) << "code tells nobody";

    // Tabs lie left to right in one row.
    CRect a, b, c;
    ASSERT_TRUE(tab.GetItemRect(0, &a) && tab.GetItemRect(1, &b) && tab.GetItemRect(2, &c));
    EXPECT_EQ(a.right, b.left);
    EXPECT_EQ(b.right, c.left);
    EXPECT_EQ(a.top, b.top);

    // Deleting the selected tab selects the one that takes its place; deleting before it keeps it.
    EXPECT_TRUE(tab.DeleteItem(0));
    EXPECT_EQ(tab.GetCurSel(), 1);
    EXPECT_TRUE(tab.DeleteItem(1));
    EXPECT_EQ(tab.GetCurSel(), 0);
    EXPECT_FALSE(tab.DeleteItem(4));
    EXPECT_TRUE(tab.DeleteAllItems());
    EXPECT_EQ(tab.GetItemCount(), 0);
    EXPECT_EQ(tab.GetCurSel(), -1);
    EXPECT_TRUE(host.heard.empty());
}

TEST_F(TabTest, AdjustRectGoesBetweenTheWindowAndItsDisplayArea) {
    tab.InsertItem(0, "One");
    CRect client;
    tab.GetClientRect(&client);
    CRect display = client;
    tab.AdjustRect(FALSE, &display);
    CRect row;
    tab.GetItemRect(0, &row);
    EXPECT_GE(display.top, row.bottom) << "the display area lies below the tabs";
    EXPECT_GT(display.left, client.left);
    EXPECT_LT(display.right, client.right);
    EXPECT_LT(display.bottom, client.bottom);
    CRect back = display;
    tab.AdjustRect(TRUE, &back);
    EXPECT_EQ(back, client);
}

TEST_F(TabTest, AClickAsksThenTellsAndTheParentMayRefuse) {
    tab.InsertItem(0, "One");
    tab.InsertItem(1, "Two");
    tab.InsertItem(2, "Three");
    Click(tab.m_hWnd, TabCentre(1));
    EXPECT_EQ(tab.GetCurSel(), 1);
    EXPECT_EQ(host.Codes(7, true), (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE}));
    EXPECT_EQ(::GetFocus(), tab.m_hWnd);
    // A click on the selected tab changes nothing.
    host.heard.clear();
    env.Time().Advance(1000);
    Click(tab.m_hWnd, TabCentre(1));
    EXPECT_TRUE(host.heard.empty());
    // TRUE to TCN_SELCHANGING keeps the old tab.
    host.results[TCN_SELCHANGING] = TRUE;
    env.Time().Advance(1000);
    Click(tab.m_hWnd, TabCentre(2));
    EXPECT_EQ(tab.GetCurSel(), 1);
    EXPECT_EQ(host.Codes(7, true), (std::vector<UINT>{TCN_SELCHANGING}));
    host.results.clear();
    // Below the tabs, in the display area, a click selects nothing; a disabled control takes no clicks.
    host.heard.clear();
    env.Time().Advance(1000);
    Click(tab.m_hWnd, POINT{150, 100});
    EXPECT_TRUE(host.heard.empty());
    tab.EnableWindow(FALSE);
    env.Time().Advance(1000);
    Click(tab.m_hWnd, TabCentre(0));
    EXPECT_EQ(tab.GetCurSel(), 1);
    EXPECT_TRUE(host.heard.empty());
}

TEST_F(TabTest, ArrowKeysOnTheRowMoveTheSelectionAndStopAtTheEnds) {
    for (int i = 0; i < 3; ++i)
        tab.InsertItem(i, std::string(1, (char)('A' + i)).c_str());
    tab.SetFocus();
    Pump();
    struct Case {
        UINT key;
        int sel;
        bool changes;
    } cases[] = {{VK_RIGHT, 1, true}, {VK_RIGHT, 2, true}, {VK_RIGHT, 2, false}, {VK_HOME, 0, true},
                 {VK_LEFT, 0, false}, {VK_END, 2, true},   {VK_LEFT, 1, true}};
    for (const Case& c : cases) {
        host.heard.clear();
        PressKey(c.key);
        EXPECT_EQ(tab.GetCurSel(), c.sel) << c.key;
        std::vector<UINT> want{TCN_KEYDOWN};
        if (c.changes) {
            want.push_back(TCN_SELCHANGING);
            want.push_back(TCN_SELCHANGE);
        }
        EXPECT_EQ(host.Codes(7, true), want) << c.key;
    }
}

TEST_F(TabTest, ARowTooLongScrollsWithItsArrowsAndFollowsTheSelection) {
    // 31 tabs in a control much narrower than the row.
    for (int i = 1; i <= 31; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "H%02X", i);
        tab.InsertItem(i - 1, name);
    }
    CRect client;
    tab.GetClientRect(&client);
    CRect first, last;
    tab.GetItemRect(0, &first);
    tab.GetItemRect(30, &last);
    EXPECT_GT(last.right, client.right);
    tab.SetFocus();
    PressKey(VK_END);
    EXPECT_EQ(tab.GetCurSel(), 30);
    tab.GetItemRect(30, &last);
    EXPECT_LE(last.right, client.right - 32) << "the last tab shows, left of the arrows";
    tab.GetItemRect(0, &first);
    EXPECT_LT(first.left, 0) << "the first tabs scrolled away";
    // The left arrow brings one tab back per click; a hit test on the arrows finds no tab.
    CRect before;
    tab.GetItemRect(0, &before);
    POINT leftArrow{client.right - 24, 12};
    Click(tab.m_hWnd, leftArrow);
    CRect after;
    tab.GetItemRect(0, &after);
    EXPECT_GT(after.left, before.left);
    TCHITTESTINFO hit{leftArrow, 0};
    EXPECT_EQ(tab.HitTest(&hit), -1);
    EXPECT_EQ(hit.flags, TCHT_NOWHERE);
    EXPECT_EQ(tab.GetCurSel(), 30) << "scrolling the row selects nothing";
    // Home scrolls back to the start.
    PressKey(VK_HOME);
    tab.GetItemRect(0, &first);
    EXPECT_EQ(first.left, 2);
    TCHITTESTINFO onFirst{POINT{first.CenterPoint().x, first.CenterPoint().y}, 0};
    EXPECT_EQ(tab.HitTest(&onFirst), 0);
    EXPECT_EQ(onFirst.flags, TCHT_ONITEMLABEL);
}

// ------------------------------------------------------------------------------------------- in a dialog

constexpr int kTab = 1198, kOuterEdit = 1001, kTabPageEdit = 2001, kTabPageButton = 2002;

std::vector<std::string> g_tabLog;

class CTestPage : public CDialog {
public:
    afx_msg void OnDo() { g_tabLog.push_back("page heard button"); }
    void OnOK() override { g_tabLog.push_back("page OK"); }
    void OnCancel() override { g_tabLog.push_back("page Cancel"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTestPage, CDialog)
ON_BN_CLICKED(kTabPageButton, OnDo)
END_MESSAGE_MAP()

class COuterDlg : public CDialog {
public:
    CTestPage page;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (LOWORD(wParam) == kTabPageButton)
            g_tabLog.push_back("outer heard page button");
        return CDialog::OnCommand(wParam, lParam);
    }
    void OnOK() override { g_tabLog.push_back("outer OK"); }
    void OnCancel() override { g_tabLog.push_back("outer Cancel"); }
    afx_msg void OnSelChange(NMHDR* hdr, LRESULT* result) {
        g_tabLog.push_back("outer heard selchange " +
                        std::to_string(((CTabCtrl*)GetDlgItem(kTab))->GetCurSel()));
        *result = 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(COuterDlg, CDialog)
ON_NOTIFY(TCN_SELCHANGE, kTab, OnSelChange)
END_MESSAGE_MAP()

platform::DialogTemplate OuterTemplate() {
    platform::DialogTemplate t;
    t.caption = "Stimuli";
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
    t.cx = 400;
    t.cy = 250;
    t.controls = {
        MakeControl("Edit", kOuterEdit, "", 10, 10, 100, 22, WS_BORDER | WS_TABSTOP),
        MakeControl("SysTabControl32", kTab, "", 10, 40, 380, 160, WS_TABSTOP),
        MakeControl("Button", IDOK, "OK", 230, 212, 75, 24, BS_DEFPUSHBUTTON | WS_TABSTOP),
        MakeControl("Button", IDCANCEL, "Cancel", 315, 212, 75, 24, BS_PUSHBUTTON | WS_TABSTOP),
    };
    return t;
}

platform::DialogTemplate TabPageTemplate() {
    platform::DialogTemplate t;
    t.style = WS_CHILD | DS_CONTROL | WS_VISIBLE;
    t.cx = 300;
    t.cy = 100;
    t.controls = {
        MakeControl("Static", -1, "Delay:", 10, 14, 50, 16, SS_LEFT),
        MakeControl("Edit", kTabPageEdit, "1", 70, 10, 100, 22, WS_BORDER | WS_TABSTOP),
        MakeControl("Button", kTabPageButton, "&Check", 180, 10, 80, 24, BS_PUSHBUTTON | WS_TABSTOP),
    };
    return t;
}

class TabDialogTest : public ::testing::Test {
protected:
    UiEnvironment env;
    CWnd owner;
    COuterDlg dlg;
    CTabCtrl* tab = nullptr;
    void SetUp() override {
        g_tabLog.clear();
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400,
                                   nullptr, nullptr));
        ASSERT_TRUE(dlg.CreateIndirect(OuterTemplate(), &owner));
        CWnd* w = dlg.GetDlgItem(kTab);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->IsKindOf(RUNTIME_CLASS(CTabCtrl))) << "a template's tab control is a CTabCtrl";
        tab = (CTabCtrl*)w;
        tab->InsertItem(0, "Rule");
        tab->InsertItem(1, "Timing");
        // The page is a child of the tab control, placed in its display area.
        ASSERT_TRUE(dlg.page.CreateIndirect(TabPageTemplate(), tab));
        CRect r;
        tab->GetClientRect(&r);
        tab->AdjustRect(FALSE, &r);
        dlg.page.MoveWindow(&r);
        dlg.GetDlgItem(kOuterEdit)->SetFocus();
        Pump();
    }
    void TearDown() override {
        if (dlg.m_hWnd)
            dlg.DestroyWindow();
        owner.DestroyWindow();
    }
    HWND Item(int id) { return ::GetDlgItem(dlg.m_hWnd, id); }
    HWND PageItem(int id) { return ::GetDlgItem(dlg.page.m_hWnd, id); }
};

TEST_F(TabDialogTest, TabWalksFromTheTabRowIntoThePageAndOnToTheButtons) {
    EXPECT_EQ(::GetParent(dlg.page.m_hWnd), tab->m_hWnd);
    std::vector<HWND> order{tab->m_hWnd, PageItem(kTabPageEdit), PageItem(kTabPageButton),
                            Item(IDOK),  Item(IDCANCEL),      Item(kOuterEdit)};
    for (HWND want : order) {
        PressKey(VK_TAB);
        EXPECT_EQ(::GetFocus(), want);
    }
    for (auto it = order.rbegin() + 1; it != order.rend(); ++it) {
        PressKey(VK_TAB, kShift);
        EXPECT_EQ(::GetFocus(), *it);
    }
    // With the focus on the page's push button it is the default; elsewhere OK is again.
    ::SetFocus(PageItem(kTabPageButton));
    PressKey(VK_TAB);
    EXPECT_EQ(::GetFocus(), Item(IDOK));
    EXPECT_TRUE(::SendMessage(Item(IDOK), WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON);
    PressKey(VK_TAB, kShift);
    EXPECT_EQ(::GetFocus(), PageItem(kTabPageButton));
    EXPECT_TRUE(::SendMessage(PageItem(kTabPageButton), WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON);
    EXPECT_FALSE(::SendMessage(Item(IDOK), WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON);
}

TEST_F(TabDialogTest, ThePageHearsItsControlsAndTheDialogHearsTheTabs) {
    Click(PageItem(kTabPageButton), Centre(PageItem(kTabPageButton)));
    EXPECT_EQ(g_tabLog, (std::vector<std::string>{"page heard button"})) << "the dialog does not hear the page";
    // The tab row's own keys reach the tab control, and its notification the dialog, the selection made by
    // then.
    g_tabLog.clear();
    tab->SetFocus();
    PressKey(VK_RIGHT);
    EXPECT_EQ(tab->GetCurSel(), 1);
    EXPECT_EQ(g_tabLog, (std::vector<std::string>{"outer heard selchange 1"}));
    EXPECT_EQ(::GetFocus(), tab->m_hWnd) << "arrows on the tab row are the tab's, not the dialog's";
}

TEST_F(TabDialogTest, EnterOnTheTabRowPressesTheDialogsDefaultButtonAndEscapeCancels) {
    tab->SetFocus();
    PressKey(VK_RETURN);
    PressKey(VK_ESCAPE);
    EXPECT_EQ(g_tabLog, (std::vector<std::string>{"outer OK", "outer Cancel"}));
    // Inside the page, Enter and Escape are the page's (the innermost dialog holding the focus).
    g_tabLog.clear();
    ::SetFocus(PageItem(kTabPageEdit));
    PressKey(VK_RETURN);
    PressKey(VK_ESCAPE);
    EXPECT_EQ(g_tabLog, (std::vector<std::string>{"page OK", "page Cancel"}));
}

TEST_F(TabDialogTest, LooksClassic) {
    // A tree beside the tab, as the stimuli dialog has it, for the picture.
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASLINES | TVS_HASBUTTONS |
                                TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                            CRect(120, 8, 220, 36), &dlg, 1138));
    HTREEITEM root = tree.InsertItem("Rules");
    tree.InsertItem("1", root);
    tree.Expand(root, TVE_EXPAND);
    tree.SelectItem(root);
    tab->SetFocus();
    Pump();
    platform::Surface s = Snapshot(dlg.m_hWnd);
    std::filesystem::create_directories(QUARN_ARTEFACT_DIR);
    ASSERT_TRUE(s.SavePng(std::string(QUARN_ARTEFACT_DIR) + "/tab-dialog.png"));
    // Spot checks: the selected tab's top edge is the highlight, above the unselected tabs' tops; the display
    // area's right edge is the dark shadow.
    CRect window;
    dlg.GetWindowRect(&window);
    CRect tabWin;
    tab->GetWindowRect(&tabWin);
    int ox = tabWin.left - window.left, oy = tabWin.top - window.top;
    CRect sel;
    tab->GetItemRect(0, &sel);
    EXPECT_EQ(s.GetColor(ox + sel.CenterPoint().x, oy + 0), GetSysColor(COLOR_BTNHIGHLIGHT));
    CRect other;
    tab->GetItemRect(1, &other);
    EXPECT_EQ(s.GetColor(ox + other.CenterPoint().x, oy + 0), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(s.GetColor(ox + other.CenterPoint().x, oy + other.top), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(s.GetColor(ox + tabWin.Width() - 1, oy + 100), GetSysColor(COLOR_3DDKSHADOW));
    tree.DestroyWindow();
}

} // namespace
