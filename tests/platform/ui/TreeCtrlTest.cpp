// The tree view: its structure through the wrapper's calls, handles of deleted items refused, what a click
// and the keys tell the parent and in which order (WM_USER+4 after a click on an item, once the selection has
// moved), a parent that empties the tree while it is being told, scrolling, a tree from a dialog template,
// and a snapshot written as a PNG test artefact.
#include "ControlsTestSupport.h"

#include "platform/testing/Snapshot.h"
#include "platform/testing/TestResources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace controls_test;
using namespace platform::test;

// A parent that logs, in order, the tree's notifications (with the new item and cause of a selection change)
// and the item-click message.
class CTreeHost : public CHost {
public:
    // One logged notification or item-click message. Aggregate initialisation sets only `code`, so
    // `item`, `action` and `wParam` stay zero for codes that carry none of them.
    struct Event {
        UINT code; // a WM_NOTIFY code, or WM_USER + 4
        HTREEITEM item = nullptr;
        // For the selection and expansion codes this is the NMTREEVIEW action (e.g. TVC_BYMOUSE).
        // For TVN_DELETEITEM it is the deleted item's data, and for TVN_KEYDOWN the virtual key.
        UINT action = 0;
        // Filled only for WM_USER + 4, where the tests expect the tree's control id, 1138.
        WPARAM wParam = 0;
    };
    // Every notification in arrival order, focus and key codes included; tests clear it just
    // before the step they check.
    std::vector<Event> events;
    // Runs after the event is logged and after *pResult is set, so a test can empty or destroy the
    // tree from inside a notification without changing the answer already given.
    std::function<void(UINT code)> onEvent;

    // Reads the NMHDR first and casts lParam to a larger structure only for codes known to carry
    // one. Returning TRUE marks every WM_NOTIFY as handled.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
        auto* hdr = (NMHDR*)lParam;
        Event e{hdr->code};
        if (hdr->code == TVN_SELCHANGING || hdr->code == TVN_SELCHANGED || hdr->code == TVN_ITEMEXPANDING ||
            hdr->code == TVN_ITEMEXPANDED) {
            // For selection and expansion codes the item of interest is itemNew: the item being
            // selected or opened.
            auto* nm = (NMTREEVIEW*)lParam;
            e.item = nm->itemNew.hItem;
            e.action = nm->action;
        } else if (hdr->code == TVN_DELETEITEM) {
            // On deletion the item goes out in itemOld; its lParam is the item data set with
            // SetItemData.
            e.item = ((NMTREEVIEW*)lParam)->itemOld.hItem;
            e.action = (UINT)((NMTREEVIEW*)lParam)->itemOld.lParam;
        } else if (hdr->code == TVN_KEYDOWN) {
            // The key is kept so the keyboard test can check that the last TVN_KEYDOWN was
            // VK_MULTIPLY.
            e.action = ((NMTVKEYDOWN*)lParam)->wVKey;
        }
        events.push_back(e);
        // The tree's NM_CLICK carries a plain NMHDR, so the list view host's reading of it is not used here.
        if (pResult) {
            // Answers come from the host's results map, 0 when absent. For example,
            // results[TVN_SELCHANGING] = TRUE refuses a selection, and results[NM_DBLCLK] = 1
            // keeps a branch as it is.
            auto r = results.find(hdr->code);
            *pResult = r == results.end() ? 0 : r->second;
        }
        if (onEvent)
            onEvent(hdr->code);
        return TRUE;
    }
    // WM_USER + 4 is caught here before CHost sees it; lParam is the clicked item and wParam the
    // sender's control id.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_USER + 4) {
            // Logged before onEvent runs, so a handler that empties the tree on this very message
            // still leaves the entry in events.
            events.push_back(Event{WM_USER + 4, (HTREEITEM)lParam, 0, wParam});
            if (onEvent)
                onEvent(WM_USER + 4);
            return 0;
        }
        // Every other message takes the host's usual path, which is how WM_NOTIFY reaches
        // OnNotify.
        return CHost::WindowProc(message, wParam, lParam);
    }
    // By default it drops TVN_KEYDOWN, NM_SETFOCUS and NM_KILLFOCUS. Expected sequences then stay
    // the same whether or not a click also moved the focus.
    std::vector<UINT> Codes(bool withKeys = false) const {
        std::vector<UINT> out;
        for (const Event& e : events)
            if (withKeys || (e.code != TVN_KEYDOWN && e.code != NM_SETFOCUS && e.code != NM_KILLFOCUS))
                out.push_back(e.code);
        return out;
    }
    // Searches from the end, so it gives the most recent event of that code, or nullptr when there
    // is none. The pointer is valid only until events grows or is cleared.
    const Event* Last(UINT code) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->code == code)
                return &*it;
        return nullptr;
    }
};

// Each test gets a fresh environment, host and 200×200 tree. The tree's id, 1138, comes back as
// the wParam of WM_USER + 4.
class TreeTest : public ::testing::Test {
protected:
    UiEnvironment env;
    CTreeHost host;
    CTreeCtrl tree;
    void SetUp() override {
        // The host window must exist before the tree is created as its child.
        MakeHost(host);
        ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | TVS_HASLINES |
                                    TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                                CRect(10, 10, 210, 210), &host, 1138));
        // Lets the creation and focus messages settle, so tests that clear events start from a
        // quiet tree.
        Pump();
    }
    void TearDown() override {
        // Destroying the host also takes its child tree with it.
        if (host.m_hWnd)
            host.DestroyWindow();
    }
    // TRUE asks for the label's rectangle only; its centre is a point that hits the item's text.
    // EXPECT rather than ASSERT lets a failed lookup be reported and the test go on.
    POINT LabelCentre(HTREEITEM h) {
        CRect r;
        EXPECT_TRUE(tree.GetItemRect(h, &r, TRUE));
        return POINT{r.CenterPoint().x, r.CenterPoint().y};
    }
    std::vector<std::string> Texts(HTREEITEM parent) {
        std::vector<std::string> out;
        // First child, then next siblings until nullptr, which gives the children in display
        // order.
        for (HTREEITEM h = tree.GetChildItem(parent); h; h = tree.GetNextSiblingItem(h))
            out.push_back((const char*)tree.GetItemText(h));
        return out;
    }
};

TEST_F(TreeTest, ItemsGoWhereTheyAreInsertedAndCarryTextAndData) {
    HTREEITEM root = tree.InsertItem("Rules", TVI_ROOT, TVI_LAST);
    ASSERT_NE(root, nullptr);
    HTREEITEM b = tree.InsertItem("b", root, TVI_LAST);
    tree.InsertItem("a", root, TVI_FIRST);
    // Inserting after b puts c straight after it, between b and whatever follows.
    tree.InsertItem("c", root, b); // after b
    tree.InsertItem("D", root, TVI_SORT);
    // TVI_SORT put "D" last, so it compares without case: in byte order 'D' sorts before 'a'.
    EXPECT_EQ(Texts(root), (std::vector<std::string>{"a", "b", "c", "D"}));
    // Five: the root plus its four children.
    EXPECT_EQ(tree.GetCount(), 5u);
    EXPECT_EQ(tree.GetRootItem(), root);
    EXPECT_EQ(tree.GetParentItem(b), root);
    EXPECT_EQ(tree.GetParentItem(root), nullptr);
    EXPECT_TRUE(tree.ItemHasChildren(root));
    EXPECT_FALSE(tree.ItemHasChildren(b));
    EXPECT_TRUE(tree.SetItemData(b, 42));
    EXPECT_EQ(tree.GetItemData(b), 42u);
    EXPECT_TRUE(tree.SetItemText(b, std::string(600, 'x').c_str()));
    EXPECT_EQ(tree.GetItemText(b).GetLength(), 600) << "long texts come back whole";
    // A sibling that belongs to another parent is no place to insert after.
    HTREEITEM other = tree.InsertItem("other");
    // `other` is a root-level item, not a child of root, so it cannot be the insert-after sibling.
    // Nothing is added and the count stays 6.
    EXPECT_EQ(tree.InsertItem("x", root, other), nullptr);
    EXPECT_EQ(tree.GetCount(), 6u);
    // Deleting a branch deletes its items and tells the parent of each.
    EXPECT_TRUE(tree.DeleteItem(root));
    // The root and its four children go, leaving only `other`. That is five TVN_DELETEITEM
    // notifications, one per deleted item.
    EXPECT_EQ(tree.GetCount(), 1u);
    int deleted = 0;
    for (const auto& e : host.events)
        deleted += e.code == TVN_DELETEITEM;
    EXPECT_EQ(deleted, 5);
    EXPECT_TRUE(tree.DeleteAllItems());
    EXPECT_EQ(tree.GetCount(), 0u);
    EXPECT_EQ(tree.GetRootItem(), nullptr);
}

TEST_F(TreeTest, HandlesOfDeletedItemsAndOfOtherTreesAreRefused) {
    HTREEITEM root = tree.InsertItem("root");
    HTREEITEM child = tree.InsertItem("child", root);
    tree.SetItemData(child, 7);
    CTreeCtrl second;
    ASSERT_TRUE(second.Create(WS_CHILD | WS_VISIBLE, CRect(220, 10, 300, 100), &host, 2));
    HTREEITEM foreign = second.InsertItem("foreign");
    tree.DeleteAllItems();
    HTREEITEM fresh = tree.InsertItem("fresh");
    // The fresh handle must differ from both deleted ones; otherwise the stale checks below could
    // hit a live item.
    EXPECT_NE(fresh, root) << "handles are not reused";
    EXPECT_NE(fresh, child);
    // A handle from the second tree must be refused exactly like deleted ones. Getters answer with
    // an empty text, 0 or nullptr, and setters and actions answer FALSE.
    for (HTREEITEM stale : {root, child, foreign}) {
        EXPECT_EQ(tree.GetItemText(stale), "");
        EXPECT_EQ(tree.GetItemData(stale), 0u);
        EXPECT_FALSE(tree.SetItemData(stale, 1));
        EXPECT_FALSE(tree.SetItemText(stale, "x"));
        EXPECT_FALSE(tree.SelectItem(stale));
        EXPECT_FALSE(tree.DeleteItem(stale));
        EXPECT_FALSE(tree.Expand(stale, TVE_EXPAND));
        EXPECT_FALSE(tree.EnsureVisible(stale));
        EXPECT_FALSE(tree.ItemHasChildren(stale));
        CRect r;
        EXPECT_FALSE(tree.GetItemRect(stale, &r, TRUE));
        EXPECT_EQ(tree.GetChildItem(stale), nullptr);
        EXPECT_EQ(tree.GetNextSiblingItem(stale), nullptr);
        EXPECT_EQ(tree.InsertItem("under a stale parent", stale), nullptr);
    }
    // Only "fresh" remains, since no insert under a stale parent added anything.
    EXPECT_EQ(tree.GetCount(), 1u);
    EXPECT_EQ(tree.GetSelectedItem(), nullptr);
    EXPECT_EQ(second.GetItemText(foreign), "foreign") << "the other tree keeps its own";
    second.DestroyWindow();
}

TEST_F(TreeTest, AClickOnAnItemSelectsItThenSendsNmClickThenWmUserPlus4) {
    HTREEITEM root = tree.InsertItem("Rules");
    HTREEITEM one = tree.InsertItem("1", root);
    tree.Expand(root, TVE_EXPAND);
    host.events.clear();
    Click(tree.m_hWnd, LabelCentre(one));
    EXPECT_EQ(tree.GetSelectedItem(), one);
    // The click also focuses the tree (checked below), but Codes() leaves out the focus
    // notifications.
    EXPECT_EQ(host.Codes(), (std::vector<UINT>{TVN_SELCHANGING, TVN_SELCHANGED, NM_CLICK, WM_USER + 4}));
    ASSERT_NE(host.Last(TVN_SELCHANGED), nullptr);
    EXPECT_EQ(host.Last(TVN_SELCHANGED)->item, one);
    EXPECT_EQ(host.Last(TVN_SELCHANGED)->action, TVC_BYMOUSE);
    EXPECT_EQ(host.Last(WM_USER + 4)->item, one);
    // wParam is the tree's control id from SetUp.
    EXPECT_EQ(host.Last(WM_USER + 4)->wParam, 1138u);
    EXPECT_EQ(::GetFocus(), tree.m_hWnd);
    // Clicking the selected item again: no selection change, but the item-click message comes again.
    host.events.clear();
    // Moves the virtual clock on so this click is not paired with the previous one at the same
    // point as a double click.
    env.Time().Advance(1000);
    Click(tree.m_hWnd, LabelCentre(one));
    EXPECT_EQ(host.Codes(), (std::vector<UINT>{NM_CLICK, WM_USER + 4}));
    // Below the items: NM_CLICK only.
    host.events.clear();
    env.Time().Advance(1000);
    // In client coordinates, y = 150 lies below the two rows, so the click hits no item.
    Click(tree.m_hWnd, POINT{40, 150});
    EXPECT_EQ(host.Codes(), (std::vector<UINT>{NM_CLICK}));
    EXPECT_EQ(tree.GetSelectedItem(), one);
    // On the plus/minus button: the branch closes (the parent is asked and told), the selection inside it
    // moves up to it, and no item-click message.
    host.events.clear();
    env.Time().Advance(1000);
    CRect row;
    tree.GetItemRect(root, &row, FALSE);
    UINT flags = 0;
    // With TVS_LINESATROOT, even the root row has a button. The HitTest check confirms x = 9 is on
    // it before clicking.
    POINT button{9, row.CenterPoint().y};
    EXPECT_EQ(tree.HitTest(CPoint(button), &flags), root);
    EXPECT_EQ(flags, TVHT_ONITEMBUTTON);
    Click(tree.m_hWnd, button);
    EXPECT_FALSE(tree.GetItemState(root, TVIS_EXPANDED));
    EXPECT_EQ(tree.GetSelectedItem(), root);
    // The branch closes first, which hides the selected child. Only then does the selection move
    // up to the root, so the expansion codes come before the selection codes.
    EXPECT_EQ(host.Codes(), (std::vector<UINT>{TVN_ITEMEXPANDING, TVN_ITEMEXPANDED, TVN_SELCHANGING,
                                               TVN_SELCHANGED, NM_CLICK}));
    // The parent may refuse a selection.
    tree.Expand(root, TVE_EXPAND);
    // A non-zero answer to TVN_SELCHANGING refuses. The selection stays on root and no
    // TVN_SELCHANGED follows, yet the click still reports NM_CLICK and WM_USER + 4.
    host.results[TVN_SELCHANGING] = TRUE;
    host.events.clear();
    env.Time().Advance(1000);
    Click(tree.m_hWnd, LabelCentre(one));
    EXPECT_EQ(tree.GetSelectedItem(), root);
    EXPECT_EQ(host.Codes(), (std::vector<UINT>{TVN_SELCHANGING, NM_CLICK, WM_USER + 4}));
}

TEST_F(TreeTest, SelectItemFromCodeTellsTheParentWithAnUnknownCause) {
    HTREEITEM a = tree.InsertItem("a");
    HTREEITEM b = tree.InsertItem("b");
    host.events.clear();
    EXPECT_TRUE(tree.SelectItem(b));
    EXPECT_EQ(host.Codes(), (std::vector<UINT>{TVN_SELCHANGING, TVN_SELCHANGED}));
    // Selection from code reports TVC_UNKNOWN, whereas a click gives TVC_BYMOUSE and a key gives
    // TVC_BYKEYBOARD.
    EXPECT_EQ(host.Last(TVN_SELCHANGED)->action, TVC_UNKNOWN);
    EXPECT_TRUE(tree.GetItemState(b, TVIS_SELECTED));
    EXPECT_FALSE(tree.GetItemState(a, TVIS_SELECTED));
    EXPECT_TRUE(tree.SelectItem(nullptr));
    EXPECT_EQ(tree.GetSelectedItem(), nullptr);
    // Deleting the selected item moves the selection to its next sibling, else the one before, else the
    // parent.
    HTREEITEM c = tree.InsertItem("c");
    tree.SelectItem(b);
    // b has a next sibling, c, so the selection moves there.
    tree.DeleteItem(b);
    EXPECT_EQ(tree.GetSelectedItem(), c);
    // c is the last root item, so the one before it, a, takes the selection.
    tree.DeleteItem(c);
    EXPECT_EQ(tree.GetSelectedItem(), a);
    HTREEITEM kid = tree.InsertItem("kid", a);
    tree.SelectItem(kid);
    EXPECT_TRUE(tree.GetItemState(a, TVIS_EXPANDED)) << "selecting opens the branch to show the item";
    // kid has no siblings, so the selection falls back to its parent a.
    tree.DeleteItem(kid);
    EXPECT_EQ(tree.GetSelectedItem(), a);
    tree.DeleteItem(a);
    // a was the only item left and has no parent, so nothing is selected.
    EXPECT_EQ(tree.GetSelectedItem(), nullptr);
}

TEST_F(TreeTest, AParentThatEmptiesTheTreeWhileToldDoesNoHarm) {
    // The stimuli dialog rebuilds the tree from its handlers; each point where the tree tells its parent is
    // tried.
    for (UINT when : {TVN_SELCHANGING, TVN_SELCHANGED, (UINT)NM_CLICK, (UINT)(WM_USER + 4)}) {
        tree.DeleteAllItems();
        HTREEITEM root = tree.InsertItem("Rules");
        HTREEITEM one = tree.InsertItem("1", root);
        tree.Expand(root, TVE_EXPAND);
        POINT at = LabelCentre(one);
        host.events.clear();
        bool fired = false;
        // `fired` limits the rebuild to the first matching event. Notifications raised by the
        // rebuild itself cannot start another one.
        host.onEvent = [&](UINT code) {
            if (code == when && !fired) {
                fired = true;
                tree.DeleteAllItems();
                tree.InsertItem("rebuilt");
            }
        };
        // Keeps this iteration's click apart from the previous iteration's click at the same
        // point.
        env.Time().Advance(1000);
        Click(tree.m_hWnd, at);
        host.onEvent = nullptr;
        EXPECT_TRUE(fired) << when;
        // Exactly one item, the rebuilt one: the click must not select, restore or recreate
        // anything from the old tree.
        EXPECT_EQ(tree.GetCount(), 1u) << when;
        EXPECT_EQ(tree.GetItemText(tree.GetRootItem()), "rebuilt") << when;
        // WM_USER + 4 is left out because that entry was logged before its own handler rebuilt the
        // tree.
        if (when == TVN_SELCHANGING || when == TVN_SELCHANGED || when == NM_CLICK) {
            const auto* click = host.Last(WM_USER + 4);
            EXPECT_EQ(click, nullptr) << "no item-click message for an item that is gone: " << when;
        }
    }
}

TEST_F(TreeTest, AParentThatDestroysTheTreeWhileToldDoesNoHarm) {
    for (UINT when :
         {TVN_SELCHANGING, TVN_SELCHANGED, (UINT)NM_CLICK, (UINT)NM_SETFOCUS, (UINT)TVN_KEYDOWN}) {
        // A new tree each round, to the right of the fixture's tree, since the previous one was
        // destroyed.
        CTreeCtrl doomed;
        ASSERT_TRUE(
            doomed.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, CRect(220, 10, 400, 200), &host, 9));
        HTREEITEM a = doomed.InsertItem("a");
        doomed.InsertItem("b");
        Pump();
        // The host takes the focus, so the click or SetFocus below moves it into the tree and
        // raises NM_SETFOCUS.
        host.SetFocus();
        bool fired = false;
        host.onEvent = [&](UINT code) {
            if (code == when && !fired) {
                fired = true;
                doomed.DestroyWindow();
            }
        };
        env.Time().Advance(1000);
        // TVN_KEYDOWN needs a key press; every other code is reached by clicking item a's label.
        if (when == TVN_KEYDOWN) {
            doomed.SetFocus();
            PressKey(VK_DOWN);
        } else {
            CRect r;
            doomed.GetItemRect(a, &r, TRUE);
            Click(doomed.m_hWnd, r.CenterPoint());
        }
        host.onEvent = nullptr;
        EXPECT_TRUE(fired) << when;
        // DestroyWindow from inside the notification must leave the wrapper detached when control
        // returns.
        EXPECT_EQ(doomed.m_hWnd, nullptr) << when;
    }
}

TEST_F(TreeTest, KeysMoveTheSelectionAndOpenAndCloseBranches) {
    HTREEITEM a = tree.InsertItem("alpha");
    HTREEITEM a1 = tree.InsertItem("a1", a);
    HTREEITEM a2 = tree.InsertItem("a2", a);
    HTREEITEM b = tree.InsertItem("beta");
    tree.SetFocus();
    tree.SelectItem(a);
    Pump();
    // The rows run in sequence, each starting from the state the previous one left. DOWN with
    // alpha closed goes to beta, and the first RIGHT opens alpha. The second RIGHT enters a1, and
    // LEFT from a child returns to the parent before a second LEFT closes it. END goes to the last
    // visible row.
    struct Case {
        UINT key;
        HTREEITEM sel;
        bool expanded; // state of "alpha" after the key
    } cases[] = {
        {VK_DOWN, b, false}, // alpha is closed: beta follows it
        {VK_UP, a, false},   {VK_RIGHT, a, true},     {VK_RIGHT, a1, true},   {VK_DOWN, a2, true},
        {VK_LEFT, a, true},  {VK_LEFT, a, false},     {VK_ADD, a, true},      {VK_END, b, true},
        {VK_HOME, a, true},  {VK_SUBTRACT, a, false}, {VK_MULTIPLY, a, true},
    };
    for (const Case& c : cases) {
        PressKey(c.key);
        EXPECT_EQ(tree.GetSelectedItem(), c.sel) << c.key;
        EXPECT_EQ(tree.GetItemState(a, TVIS_EXPANDED) != 0, c.expanded) << c.key;
    }
    ASSERT_NE(host.Last(TVN_SELCHANGED), nullptr);
    EXPECT_EQ(host.Last(TVN_SELCHANGED)->action, TVC_BYKEYBOARD);
    // VK_MULTIPLY was the last key pressed in the table.
    EXPECT_EQ(host.Last(TVN_KEYDOWN)->action, VK_MULTIPLY);
    // Typed '-' and '+' do the same; a letter finds the next row starting with it.
    Type("-");
    EXPECT_FALSE(tree.GetItemState(a, TVIS_EXPANDED));
    Type("+");
    EXPECT_TRUE(tree.GetItemState(a, TVIS_EXPANDED));
    // Neither "a1" nor "a2" starts with 'b', so the search lands on "beta".
    Type("b");
    EXPECT_EQ(tree.GetSelectedItem(), b);
    // Closing a branch with the selection inside moves it to the branch.
    tree.SelectItem(a2);
    tree.SetFocus();
    Pump();
    // Closing from code, not by key, still moves the selection out of the hidden branch.
    tree.Expand(a, TVE_COLLAPSE);
    EXPECT_EQ(tree.GetSelectedItem(), a);
}

TEST_F(TreeTest, ManyItemsScrollWithAVerticalBar) {
    HTREEITEM root = tree.InsertItem("Rules");
    std::vector<HTREEITEM> items;
    // Forty children plus the root make 41 rows once expanded.
    for (int i = 1; i <= 40; ++i)
        items.push_back(tree.InsertItem(std::to_string(i).c_str(), root));
    EXPECT_FALSE(tree.GetStyle() & WS_VSCROLL) << "closed, everything fits";
    tree.Expand(root, TVE_EXPAND);
    EXPECT_TRUE(tree.GetStyle() & WS_VSCROLL);
    // The number of whole rows that fit in the client area.
    UINT page = tree.GetVisibleCount();
    EXPECT_LT(page, 41u);
    EXPECT_EQ(tree.GetFirstVisibleItem(), root);
    EXPECT_TRUE(tree.EnsureVisible(items.back()));
    CRect client, last;
    tree.GetClientRect(&client);
    ASSERT_TRUE(tree.GetItemRect(items.back(), &last, FALSE));
    EXPECT_GE(last.top, 0);
    EXPECT_LE(last.bottom, client.bottom);
    EXPECT_NE(tree.GetFirstVisibleItem(), root);
    // Scrolled fully down, the top row's index is 41 − page. For example, page = 12 gives position
    // 29.
    EXPECT_EQ(tree.GetScrollPos(SB_VERT), 41 - (int)page);
    // The bar, the wheel and the keys scroll it too.
    tree.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
    EXPECT_EQ(tree.GetFirstVisibleItem(), root);
    // One notch down (−WHEEL_DELTA) moves the top row from the root (row 0) to items[2] (row 3):
    // three rows per notch.
    Wheel(tree.m_hWnd, Centre(tree.m_hWnd), -WHEEL_DELTA);
    EXPECT_EQ(tree.GetFirstVisibleItem(), items[2]);
    tree.SelectItem(root);
    tree.SetFocus();
    PressKey(VK_END);
    EXPECT_EQ(tree.GetSelectedItem(), items.back());
    // END selects the last row and scrolls it into view, giving the same position EnsureVisible
    // did.
    EXPECT_EQ(tree.GetScrollPos(SB_VERT), 41 - (int)page);
    // Collapsing brings everything back into view and the bar goes.
    tree.Expand(root, TVE_COLLAPSE);
    EXPECT_FALSE(tree.GetStyle() & WS_VSCROLL);
    EXPECT_EQ(tree.GetFirstVisibleItem(), root);
}

TEST_F(TreeTest, HitTestNamesThePartOfTheRow) {
    HTREEITEM root = tree.InsertItem("Rules");
    HTREEITEM one = tree.InsertItem("1", root);
    tree.Expand(root, TVE_EXPAND);
    CRect label;
    tree.GetItemRect(one, &label, TRUE);
    struct Case {
        POINT pt;
        HTREEITEM item;
        UINT flags;
    } cases[] = {
        {{label.left + 2, label.CenterPoint().y}, one, TVHT_ONITEMLABEL},
        {{label.right + 20, label.CenterPoint().y}, one, TVHT_ONITEMRIGHT},
        {{2, label.CenterPoint().y}, one, TVHT_ONITEMINDENT},
        {{20, 150}, nullptr, TVHT_NOWHERE},
        {{20, -5}, nullptr, TVHT_ABOVE},
    };
    // Points are in client coordinates. x = 2 is left of the child's indented label, right of the
    // label is still the row, y = 150 is below all rows, and y = −5 is above the client area.
    for (const Case& c : cases) {
        UINT flags = 0;
        EXPECT_EQ(tree.HitTest(CPoint(c.pt), &flags), c.item) << c.pt.x << "," << c.pt.y;
        EXPECT_EQ(flags, c.flags) << c.pt.x << "," << c.pt.y;
    }
}

TEST_F(TreeTest, ADoubleClickOnABranchOpensItAndTellsTheParent) {
    HTREEITEM root = tree.InsertItem("Rules");
    tree.InsertItem("1", root);
    host.events.clear();
    DoubleClick(tree.m_hWnd, LabelCentre(root));
    EXPECT_TRUE(tree.GetItemState(root, TVIS_EXPANDED));
    std::vector<UINT> codes = host.Codes();
    // Only checks that NM_DBLCLK is among the codes, not where it falls in the order.
    EXPECT_NE(std::find(codes.begin(), codes.end(), (UINT)NM_DBLCLK), codes.end());
    // A parent that answers NM_DBLCLK with non-zero keeps the branch as it is.
    host.results[NM_DBLCLK] = 1;
    env.Time().Advance(1000);
    DoubleClick(tree.m_hWnd, LabelCentre(root));
    EXPECT_TRUE(tree.GetItemState(root, TVIS_EXPANDED));
}

TEST_F(TreeTest, ATemplateTreeInADialogLooksClassic) {
    platform::DialogTemplate t;
    t.caption = "Tree";
    t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE;
    t.cx = 220;
    t.cy = 200;
    // The class name "SysTreeView32" is what makes the dialog item a CTreeCtrl, as IsKindOf
    // confirms below.
    t.controls = {
        MakeControl("SysTreeView32", 1138, "", 10, 10, 200, 150,
                    WS_BORDER | WS_TABSTOP | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT |
                        TVS_SHOWSELALWAYS),
        MakeControl("Button", IDOK, "OK", 135, 168, 75, 24, BS_DEFPUSHBUTTON | WS_TABSTOP),
    };
    CDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(t, &host));
    CWnd* w = dlg.GetDlgItem(1138);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->IsKindOf(RUNTIME_CLASS(CTreeCtrl)));
    auto* tv = (CTreeCtrl*)w;
    // The template asks only for WS_BORDER; the dialog turns that into the sunken
    // WS_EX_CLIENTEDGE.
    EXPECT_TRUE(tv->GetExStyle() & WS_EX_CLIENTEDGE) << "a bordered field in a dialog is sunken";
    HTREEITEM root = tv->InsertItem("Rules");
    HTREEITEM one = nullptr;
    for (int i = 1; i <= 3; ++i) {
        HTREEITEM h = tv->InsertItem(std::to_string(i).c_str(), root);
        // `one` keeps the first child, "1".
        one = one ? one : h;
    }
    HTREEITEM other = tv->InsertItem("Spare");
    tv->InsertItem("x", other);
    tv->Expand(root, TVE_EXPAND);
    tv->SelectItem(one);
    tv->SetFocus();
    Pump();
    // The snapshot covers the whole dialog window, so its pixels are relative to the window's
    // top-left corner, not to the tree's client area.
    platform::Surface s = Snapshot(dlg.m_hWnd);
    // The directory may not exist yet, and SavePng does not create it.
    std::filesystem::create_directories(QUARN_ARTEFACT_DIR);
    ASSERT_TRUE(s.SavePng(std::string(QUARN_ARTEFACT_DIR) + "/tree-dialog.png"));
    // Spot checks: the focused selection is highlighted, the field is white.
    CRect window, treeWin, label;
    dlg.GetWindowRect(&window);
    tv->GetWindowRect(&treeWin);
    CRect client;
    tv->GetClientRect(&client);
    POINT origin{0, 0};
    tv->ClientToScreen(&origin);
    // The tree's client origin as an offset inside the dialog window. Adding it turns the tree's
    // client coordinates into snapshot coordinates.
    int ox = origin.x - window.left, oy = origin.y - window.top;
    tv->GetItemRect(one, &label, TRUE);
    // One pixel inside the selected label's left edge, where a focused selection is drawn in the
    // highlight colour.
    EXPECT_EQ(s.GetColor(ox + label.left + 1, oy + label.CenterPoint().y), GetSysColor(COLOR_HIGHLIGHT));
    // Five pixels in from the client area's bottom-right, below the five rows, where only the
    // empty white field shows.
    EXPECT_EQ(s.GetColor(ox + client.right - 5, oy + client.bottom - 5), RGB(255, 255, 255));
    dlg.DestroyWindow();
}

} // namespace
