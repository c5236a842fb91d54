// The tree view: items kept in a table keyed by their handle number, shown as the rows of the expanded
// branches with dotted lines and plus/minus buttons in the classic look. The structure is brought up to date
// before the parent hears anything, and every handle is looked up again after a notification, because the
// parent may change or empty the tree while it is being told.
#include "platform/ui/TreeCtrl.h"

#include "platform/ui/ControlBase.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::ui {
namespace {

// A style bit. When it is set the control never updates its scroll bar, though keys and the wheel
// still move m_top.
constexpr DWORD kNoScroll = 0x2000; // TVS_NOSCROLL
// Pixel width of one indent column. Buttons and lines are centred in the column just left of an
// item's label.
constexpr int kIndent = 19;
// Side of the square plus/minus button in pixels; an odd size gives it a centre pixel.
constexpr int kButtonSize = 9;

// Handle numbers are never reused and are unique across all trees, so a stale or foreign handle finds
// nothing.
std::atomic<uintptr_t> g_nextItem{1};

// Window procedure for the tree class. All item data lives in m_nodes, and the list of visible
// rows is derived from it on demand. Each path that can notify the parent keeps a copy of m_alive
// and looks nodes up again afterwards.
class TreeProcedure : public ControlProcedure {
public:
    // One item. Its handle is its key in m_nodes and is not stored here; the order of children is
    // their display order.
    struct Node {
        uintptr_t parent = 0; // 0: a root item
        std::vector<uintptr_t> children;
        std::string text;
        LPARAM param = 0;
        int image = 0, selectedImage = 0;
        int cChildren = 0; // a button even without children (TVIF_CHILDREN)
        // TVIS_ bits. TVIS_SELECTED is set only on the node equal to m_sel, and Select keeps the
        // two in step.
        UINT state = 0;
    };

    // Every item of this tree at any depth; TVM_GETCOUNT reports its size.
    std::unordered_map<uintptr_t, Node> m_nodes;
    // Top-level items in display order; Siblings returns this list for parent 0.
    std::vector<uintptr_t> m_roots;
    // Handle number of the selected item, 0 for none.
    uintptr_t m_sel = 0;
    // Index in Rows() of the row drawn at the top of the client.
    int m_top = 0;
    // Valid only while m_rowsDirty is false. Layout sets the flag and Rows rebuilds the list when
    // asked.
    std::vector<uintptr_t> m_rows; // the visible rows, in order
    bool m_rowsDirty = true;
    // False once this object is gone: a parent may destroy the control while it is being told something, so
    // after every notification a local copy of this is checked before any member is touched.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    ~TreeProcedure() override { *m_alive = false; }

protected:
    // Handles are the numbers themselves, so H(0) is the null handle.
    static HTREEITEM H(uintptr_t id) { return (HTREEITEM)id; }

    // 0, or any number not in this tree's table, gives null, which is how stale handles are
    // refused.
    Node* Get(uintptr_t id) {
        if (!id)
            return nullptr;
        auto it = m_nodes.find(id);
        return it == m_nodes.end() ? nullptr : &it->second;
    }
    Node* Get(HTREEITEM h) { return Get((uintptr_t)h); }
    // Null and TVI_ROOT both name the invisible root above the top-level items.
    bool IsRootHandle(HTREEITEM h) const { return h == nullptr || h == TVI_ROOT; }

    // The sibling list that holds an item with this parent. Parent 0, or an unknown one, gives the
    // root list.
    std::vector<uintptr_t>& Siblings(uintptr_t parent) {
        Node* p = Get(parent);
        return p ? p->children : m_roots;
    }

    // cChildren lets an item show a button and expand before it has any children.
    bool HasChildren(const Node& n) const { return !n.children.empty() || n.cChildren > 0; }
    bool Expanded(const Node& n) const { return (n.state & TVIS_EXPANDED) != 0; }

    // Number of ancestors: 0 for a root item, 1 for its child.
    int Depth(uintptr_t id) {
        int d = 0;
        for (Node* n = Get(id); n && n->parent; n = Get(n->parent))
            ++d;
        return d;
    }
    // The indent column of an item: root items get one too when lines or buttons run to the root.
    int Level(uintptr_t id) {
        // Example: a child of a root item has depth 1. With TVS_LINESATROOT and TVS_HASLINES its
        // level is 2, its button column starts at x 19 and its label at 2 * 19 + 3 = 41.
        bool rootColumn = (Style() & TVS_LINESATROOT) && (Style() & (TVS_HASLINES | TVS_HASBUTTONS));
        return Depth(id) + (rootColumn ? 1 : 0);
    }

    // Flattens the tree into the rows a user can reach by scrolling: an item appears only when
    // every ancestor is expanded. The returned reference changes whenever the rows are rebuilt.
    const std::vector<uintptr_t>& Rows() {
        if (m_rowsDirty) {
            m_rows.clear();
            AddRows(m_roots);
            m_rowsDirty = false;
        }
        return m_rows;
    }
    // Pre-order walk: each item, then its children only if it is expanded. A collapsed item's
    // descendants never appear, whatever their own expanded bits say.
    void AddRows(const std::vector<uintptr_t>& ids) {
        for (uintptr_t id : ids) {
            m_rows.push_back(id);
            Node* n = Get(id);
            if (n && Expanded(*n))
                AddRows(n->children);
        }
    }
    // Linear search; -1 for an unknown item or one inside a collapsed branch.
    int RowOf(uintptr_t id) {
        const auto& rows = Rows();
        auto it = std::find(rows.begin(), rows.end(), id);
        return it == rows.end() ? -1 : (int)(it - rows.begin());
    }

    // Text line height plus 3, never below 16 pixels, measured with the current font on each call.
    int RowHeight() {
        ClientDCScope dc(m_hwnd, Font());
        return std::max(16, LineHeight(dc.hdc()) + 3);
    }
    // Counts whole rows only; a partly visible last row does not count. Example: a client 100
    // pixels high with 18-pixel rows gives 5. Never less than 1.
    int PerPage() { return std::max(1, (int)Client().bottom / RowHeight()); }

    // Runs after each structural or style change. It rebuilds the rows, clamps m_top so the last
    // page stays full, updates the scroll bar and repaints. Example: 12 rows at 5 per page allow
    // m_top up to 7.
    void Layout() {
        m_rowsDirty = true;
        int count = (int)Rows().size();
        m_top = std::clamp(m_top, 0, std::max(0, count - PerPage()));
        if (!(Style() & kNoScroll)) {
            // A range of 0 to count - 1 with a page of PerPage makes the thumb's highest position
            // equal the highest m_top.
            SCROLLINFO v{
                sizeof v, SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, count - 1), (UINT)PerPage(), m_top,
                0};
            ::SetScrollInfo(m_hwnd, SB_VERT, &v, TRUE);
        }
        Redraw();
    }

    // Clamps the same way Layout does; an unchanged top causes no repaint.
    void ScrollTo(int top) {
        int count = (int)Rows().size();
        top = std::clamp(top, 0, std::max(0, count - PerPage()));
        if (top == m_top)
            return;
        m_top = top;
        if (!(Style() & kNoScroll)) {
            SCROLLINFO v{sizeof v, SIF_POS, 0, 0, 0, m_top, 0};
            ::SetScrollInfo(m_hwnd, SB_VERT, &v, TRUE);
        }
        Redraw();
    }

    // The text box of an item on a given row, relative to the current scroll, so rows above m_top
    // get a negative y. The width is the text width plus 4 pixels.
    RECT LabelRect(uintptr_t id, int row) {
        Node* n = Get(id);
        int h = RowHeight();
        // Level indent columns, then 3 pixels.
        int x = Level(id) * kIndent + 3;
        int w = 4;
        if (n) {
            ClientDCScope dc(m_hwnd, Font());
            w += TextWidth(dc.hdc(), n->text.c_str(), (int)n->text.size());
        }
        int y = (row - m_top) * h;
        return RECT{x, y, x + w, y + h};
    }

    // Opens every closed ancestor and scrolls the item into view.
    bool EnsureVisible(uintptr_t id) {
        Node* n = Get(id);
        if (!n)
            return false;
        // Ancestors are opened directly, with no TVN_ITEMEXPANDING or TVN_ITEMEXPANDED to the
        // parent, and each also gets TVIS_EXPANDEDONCE.
        bool opened = false;
        for (Node* p = Get(n->parent); p; p = Get(p->parent))
            if (!Expanded(*p)) {
                p->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
                opened = true;
            }
        if (opened)
            Layout();
        // Scrolls as little as possible: a row above the top becomes the top row, and a row below
        // the page becomes the last row. Example: 5 rows per page, top 0, row 9 gives top 5.
        int row = RowOf(id);
        if (row < m_top)
            ScrollTo(row);
        else if (row >= m_top + PerPage())
            ScrollTo(row - PerPage() + 1);
        return true;
    }

    // Fills a notification's item with handle, state and lParam only. For 0 or a missing item only
    // the handle is set, and the rest stay as the caller zeroed them.
    void FillItem(TVITEM& item, uintptr_t id) {
        item.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
        item.hItem = H(id);
        if (Node* n = Get(id)) {
            item.state = n->state;
            item.stateMask = 0xFFFF;
            item.lParam = n->param;
        }
    }

    // ------------------------------------------------------------------------------------------ changes

    HTREEITEM Insert(const TVINSERTSTRUCT* ins) {
        // Returns null for a null struct, an unknown parent, or an hInsertAfter that is not a
        // child of that parent.
        if (!ins)
            return nullptr;
        uintptr_t parent = 0;
        if (!IsRootHandle(ins->hParent)) {
            if (!Get(ins->hParent))
                return nullptr;
            parent = (uintptr_t)ins->hParent;
        }
        const TVITEM& src = ins->item;
        Node n;
        n.parent = parent;
        if ((src.mask & TVIF_TEXT) && src.pszText)
            n.text = src.pszText;
        if (src.mask & TVIF_PARAM)
            n.param = src.lParam;
        if (src.mask & TVIF_IMAGE)
            n.image = src.iImage;
        if (src.mask & TVIF_SELECTEDIMAGE)
            n.selectedImage = src.iSelectedImage;
        if (src.mask & TVIF_CHILDREN)
            n.cChildren = src.cChildren;
        // The selected bit is dropped: an item becomes selected only through Select, which keeps
        // m_sel and the node bits in step.
        if (src.mask & TVIF_STATE)
            n.state = src.state & src.stateMask & ~TVIS_SELECTED;
        std::vector<uintptr_t>& sibs = Siblings(parent);
        // The default position is the end, which covers TVI_LAST and a null hInsertAfter.
        size_t at = sibs.size();
        HTREEITEM after = ins->hInsertAfter;
        if (after == TVI_FIRST) {
            at = 0;
        } else if (after == TVI_SORT) {
            auto lower = [](std::string s) {
                for (char& c : s)
                    c = (char)std::tolower((unsigned char)c);
                return s;
            };
            std::string key = lower(n.text);
            at = 0;
            while (at < sibs.size() && lower(Get(sibs[at])->text) <= key)
                ++at;
        } else if (after != TVI_LAST && after != nullptr) {
            auto it = std::find(sibs.begin(), sibs.end(), (uintptr_t)after);
            if (it == sibs.end())
                return nullptr; // not a child of this parent (or no item at all)
            at = (size_t)(it - sibs.begin()) + 1;
        }
        // A handle number is drawn only once the insert can no longer fail.
        uintptr_t id = g_nextItem++;
        sibs.insert(sibs.begin() + (std::ptrdiff_t)at, id);
        m_nodes.emplace(id, std::move(n));
        // Each insert rebuilds the rows and repaints, even under a collapsed parent.
        Layout();
        return H(id);
    }

    // Post-order: descendants come before the item itself. Each lParam is captured now so
    // TVN_DELETEITEM can report it after the nodes are erased.
    void Collect(uintptr_t id, std::vector<std::pair<uintptr_t, LPARAM>>& out) {
        Node* n = Get(id);
        if (!n)
            return;
        for (uintptr_t c : n->children)
            Collect(c, out);
        out.emplace_back(id, n->param);
    }

    // True when id is top or lies below it; id 0 gives false.
    bool InSubtree(uintptr_t id, uintptr_t top) {
        for (uintptr_t cur = id; cur; cur = Get(cur) ? Get(cur)->parent : 0)
            if (cur == top)
                return true;
        return false;
    }

    // Sends TVN_DELETEITEM for each removed item in Collect's order, children first. The items are
    // already out of the table, so a handler that looks them up finds nothing. If the control is
    // destroyed midway, the rest are not told.
    void TellDeleted(const std::vector<std::pair<uintptr_t, LPARAM>>& gone) {
        auto alive = m_alive;
        for (const auto& g : gone) {
            if (!*alive)
                return;
            NMTREEVIEW nm{};
            nm.itemOld.mask = TVIF_HANDLE | TVIF_PARAM;
            nm.itemOld.hItem = H(g.first);
            nm.itemOld.lParam = g.second;
            NotifyParent(nm.hdr, TVN_DELETEITEM);
        }
    }

    // Null or TVI_ROOT empties the tree. Everything is removed and laid out first, then the parent
    // hears about each item. The selection is cleared without selection-change notifications.
    BOOL Delete(HTREEITEM h) {
        if (IsRootHandle(h)) {
            std::vector<std::pair<uintptr_t, LPARAM>> gone;
            for (uintptr_t r : m_roots)
                Collect(r, gone);
            m_nodes.clear();
            m_roots.clear();
            m_sel = 0;
            m_top = 0;
            Layout();
            TellDeleted(gone);
            return TRUE;
        }
        Node* n = Get(h);
        if (!n)
            return FALSE;
        uintptr_t id = (uintptr_t)h;
        uintptr_t parent = n->parent;
        std::vector<uintptr_t>& sibs = Siblings(parent);
        auto pos = std::find(sibs.begin(), sibs.end(), id);
        size_t index = (size_t)(pos - sibs.begin());
        // Where the selection goes when it is inside the deleted branch: the next sibling, else the previous,
        // else the parent.
        uintptr_t oldSel = m_sel, newSel = m_sel;
        bool selGone = InSubtree(m_sel, id);
        if (selGone)
            newSel = index + 1 < sibs.size() ? sibs[index + 1] : index > 0 ? sibs[index - 1] : parent;
        std::vector<std::pair<uintptr_t, LPARAM>> gone;
        Collect(id, gone);
        sibs.erase(pos);
        for (const auto& g : gone)
            m_nodes.erase(g.first);
        // A parent left with no children is collapsed, so a later first child does not show up
        // already open; TVIS_EXPANDEDONCE stays set.
        if (Node* p = Get(parent); p && p->children.empty())
            p->state &= ~TVIS_EXPANDED;
        // m_sel is cleared before Layout and the notifications so nothing looks up a deleted
        // selection. Select then reports oldSel as the previous item even though it is gone.
        if (selGone)
            m_sel = 0;
        Layout();
        auto alive = m_alive;
        TellDeleted(gone);
        if (selGone && *alive)
            Select(newSel, TVC_UNKNOWN, oldSel);
        return TRUE;
    }

    // Selects id (0: none) after asking the parent; `reportedOld` names the previous selection when it has
    // just been deleted.
    bool Select(uintptr_t id, UINT action, uintptr_t reportedOld = 0) {
        // id 0 is allowed and clears the selection.
        if (id && !Get(id))
            return false;
        // Re-selecting the current item sends nothing and only scrolls it into view.
        if (id == m_sel && !reportedOld) {
            if (id)
                EnsureVisible(id);
            return true;
        }
        uintptr_t old = reportedOld ? reportedOld : m_sel;
        auto alive = m_alive;
        NMTREEVIEW nm{};
        nm.action = action;
        FillItem(nm.itemOld, old);
        FillItem(nm.itemNew, id);
        // A nonzero answer from the parent vetoes the change, except after a deletion, when the
        // old item no longer exists.
        if (NotifyParent(nm.hdr, TVN_SELCHANGING) && !reportedOld)
            return false;
        // During TVN_SELCHANGING the parent may have destroyed the control or deleted the target.
        if (!*alive || (id && !Get(id)))
            return false; // the parent deleted it meanwhile
        if (Node* o = Get(m_sel))
            o->state &= ~TVIS_SELECTED;
        m_sel = id;
        if (Node* s = Get(id))
            s->state |= TVIS_SELECTED;
        // Making the new selection visible may open its ancestors and scroll, all before
        // TVN_SELCHANGED goes out.
        if (id)
            EnsureVisible(id);
        Redraw();
        NMTREEVIEW done{};
        done.action = action;
        FillItem(done.itemOld, old);
        FillItem(done.itemNew, id);
        // Sent once the state is final. Select touches no member after it, so the parent may
        // destroy the control here.
        NotifyParent(done.hdr, TVN_SELCHANGED);
        return true;
    }

    // Expands or collapses; the user's own actions (user true) are offered to the parent first.
    bool Expand(uintptr_t id, UINT code, bool user, UINT action) {
        Node* n = Get(id);
        if (!n || !HasChildren(*n))
            return false;
        // The low two bits carry the operation (TVE_COLLAPSE 1, TVE_EXPAND 2, TVE_TOGGLE 3). Other
        // flag bits are ignored, and 0 fails.
        UINT op = code & 3;
        if (op == TVE_TOGGLE)
            op = Expanded(*n) ? TVE_COLLAPSE : TVE_EXPAND;
        if (op != TVE_COLLAPSE && op != TVE_EXPAND)
            return false;
        bool open = op == TVE_EXPAND;
        // Already in the wanted state: succeeds without notifying anyone.
        if (open == Expanded(*n))
            return true;
        auto alive = m_alive;
        // Only user actions are offered to the parent; TVM_EXPAND from a program changes the item
        // without notifications.
        if (user) {
            NMTREEVIEW nm{};
            nm.action = op;
            FillItem(nm.itemNew, id);
            if (NotifyParent(nm.hdr, TVN_ITEMEXPANDING))
                return false;
            if (!*alive)
                return false;
            // Looked up again because the handler may have deleted the item.
            n = Get(id);
            if (!n)
                return false;
        }
        if (open)
            n->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
        else
            n->state &= ~TVIS_EXPANDED;
        // Layout rebuilds the rows before TVN_ITEMEXPANDED, so the parent sees the new rows.
        Layout();
        if (user) {
            NMTREEVIEW nm{};
            nm.action = op;
            FillItem(nm.itemNew, id);
            NotifyParent(nm.hdr, TVN_ITEMEXPANDED);
            if (!*alive)
                return true;
        }
        // A selection hidden in the closed branch moves up to the branch.
        if (!open && m_sel != id && Get(id) && InSubtree(m_sel, id))
            Select(id, action);
        return true;
    }

    // Answers TVM_GETNEXTITEM. The first switch handles codes that need no valid item. The rest
    // move from an existing item and give null for an unknown handle.
    HTREEITEM Next(HTREEITEM h, UINT code) {
        const auto& rows = Rows();
        uintptr_t id = (uintptr_t)h;
        switch (code) {
            case TVGN_ROOT:
                return m_roots.empty() ? nullptr : H(m_roots.front());
            case TVGN_CARET:
                return H(m_sel);
            case TVGN_FIRSTVISIBLE:
                // Null when the tree is empty or m_top is past the end.
                return m_top < (int)rows.size() ? H(rows[(size_t)m_top]) : nullptr;
            case TVGN_LASTVISIBLE:
                // The last row of the whole expanded list, not the last row on screen.
                return rows.empty() ? nullptr : H(rows.back());
            case TVGN_DROPHILITE:
                return nullptr;
            case TVGN_CHILD: {
                if (IsRootHandle(h))
                    return m_roots.empty() ? nullptr : H(m_roots.front());
                Node* n = Get(id);
                return n && !n->children.empty() ? H(n->children.front()) : nullptr;
            }
            default:
                break;
        }
        Node* n = Get(id);
        if (!n)
            return nullptr;
        switch (code) {
            case TVGN_PARENT:
                // A root item's parent is 0, which comes back as a null handle.
                return H(n->parent);
            case TVGN_NEXT:
            case TVGN_PREVIOUS: {
                std::vector<uintptr_t>& sibs = Siblings(n->parent);
                auto it = std::find(sibs.begin(), sibs.end(), id);
                if (code == TVGN_NEXT)
                    return it + 1 < sibs.end() ? H(*(it + 1)) : nullptr;
                return it > sibs.begin() ? H(*(it - 1)) : nullptr;
            }
            case TVGN_NEXTVISIBLE:
            case TVGN_PREVIOUSVISIBLE: {
                int row = RowOf(id);
                if (row < 0)
                    return nullptr;
                // Example: an item on row 4 gives row 5 for next-visible and row 3 for
                // previous-visible; rows past either end give null.
                row += code == TVGN_NEXTVISIBLE ? 1 : -1;
                return row >= 0 && row < (int)Rows().size() ? H(Rows()[(size_t)row]) : nullptr;
            }
            default:
                return nullptr;
        }
    }

    // Classifies a client point and returns the row's item or 0, with TVHT_ flags. A point outside
    // the client gets only ABOVE, BELOW, TOLEFT or TORIGHT flags and no item.
    uintptr_t HitTest(POINT pt, UINT* flags) {
        RECT c = Client();
        UINT f = 0;
        if (pt.y < 0)
            f |= TVHT_ABOVE;
        else if (pt.y >= c.bottom)
            f |= TVHT_BELOW;
        if (pt.x < 0)
            f |= TVHT_TOLEFT;
        else if (pt.x >= c.right)
            f |= TVHT_TORIGHT;
        if (f) {
            if (flags)
                *flags = f;
            return 0;
        }
        const auto& rows = Rows();
        // pt.y is at least 0 here, so the row is m_top plus whole rows down.
        int row = m_top + pt.y / RowHeight();
        if (row >= (int)rows.size()) {
            if (flags)
                *flags = TVHT_NOWHERE;
            return 0;
        }
        uintptr_t id = rows[(size_t)row];
        RECT label = LabelRect(id, row);
        int level = Level(id);
        Node* n = Get(id);
        // Tested left to right from the label: the label box, anything right of it, then the
        // button column just left of the label's indent (only with TVS_HASBUTTONS and a button
        // drawn), else the indent. Example: a level-2 item's button column is x 19 to 37.
        if (pt.x >= label.left && pt.x < label.right)
            f = TVHT_ONITEMLABEL;
        else if (pt.x >= label.right)
            f = TVHT_ONITEMRIGHT;
        else if ((Style() & TVS_HASBUTTONS) && level >= 1 && n && HasChildren(*n) &&
                 pt.x >= (level - 1) * kIndent && pt.x < level * kIndent)
            f = TVHT_ONITEMBUTTON;
        else
            f = TVHT_ONITEMINDENT;
        if (flags)
            *flags = f;
        return id;
    }

    // ------------------------------------------------------------------------------------------ user input

    void MoveSelection(int row) {
        // An empty tree ignores navigation keys. Otherwise the target row is clamped to the list,
        // so Up on row 0 keeps the selection.
        const auto& rows = Rows();
        if (rows.empty())
            return;
        row = std::clamp(row, 0, (int)rows.size() - 1);
        Select(rows[(size_t)row], TVC_BYKEYBOARD);
    }

    // Expands id, then each child in turn, recursively. It stops below an item that cannot expand
    // or whose expansion is vetoed, and stops entirely if the control is destroyed. Items already
    // open count as expanded and are descended into.
    void ExpandAll(uintptr_t id) {
        auto alive = m_alive;
        if (!Expand(id, TVE_EXPAND, true, TVC_BYKEYBOARD) || !*alive)
            return;
        Node* n = Get(id);
        if (!n)
            return;
        // A copy, because the parent's handlers may change the child list while the loop runs.
        std::vector<uintptr_t> kids = n->children;
        for (uintptr_t k : kids) {
            ExpandAll(k);
            if (!*alive)
                return;
        }
    }

    // TVN_KEYDOWN goes first; its answer is ignored, and the key is still handled unless the
    // control was destroyed. With no selection, or a hidden one, row is -1 and the movement keys
    // go to row 0.
    void KeyDown(UINT vk) {
        NMTVKEYDOWN kd{};
        kd.wVKey = (WORD)vk;
        auto alive = m_alive;
        NotifyParent(kd.hdr, TVN_KEYDOWN);
        if (!*alive)
            return;
        int row = RowOf(m_sel);
        Node* sel = Get(m_sel);
        switch (vk) {
            case VK_UP:
                MoveSelection(row < 0 ? 0 : row - 1);
                break;
            case VK_DOWN:
                MoveSelection(row < 0 ? 0 : row + 1);
                break;
            case VK_HOME:
                MoveSelection(0);
                break;
            case VK_END:
                MoveSelection((int)Rows().size() - 1);
                break;
            case VK_PRIOR:
                // Page keys move one row less than a page, and at least one row. Example: 5 rows
                // per page moves 4.
                MoveSelection(row < 0 ? 0 : row - std::max(1, PerPage() - 1));
                break;
            case VK_NEXT:
                MoveSelection(row < 0 ? 0 : row + std::max(1, PerPage() - 1));
                break;
            // Left closes an open item, otherwise moves to its parent. A root item with nothing to
            // close does nothing.
            case VK_LEFT:
                if (!sel)
                    MoveSelection(0);
                else if (Expanded(*sel) && HasChildren(*sel))
                    Expand(m_sel, TVE_COLLAPSE, true, TVC_BYKEYBOARD);
                else if (sel->parent)
                    Select(sel->parent, TVC_BYKEYBOARD);
                break;
            // Right opens a closed item, otherwise moves to its first child. An item with no
            // children to show does nothing.
            case VK_RIGHT:
                if (!sel)
                    MoveSelection(0);
                else if (HasChildren(*sel) && !Expanded(*sel))
                    Expand(m_sel, TVE_EXPAND, true, TVC_BYKEYBOARD);
                else if (!sel->children.empty())
                    Select(sel->children.front(), TVC_BYKEYBOARD);
                break;
            case VK_ADD:
                Expand(m_sel, TVE_EXPAND, true, TVC_BYKEYBOARD);
                break;
            case VK_SUBTRACT:
                Expand(m_sel, TVE_COLLAPSE, true, TVC_BYKEYBOARD);
                break;
            // Expands the whole branch under the selection; without a selection nothing happens.
            case VK_MULTIPLY:
                ExpandAll(m_sel);
                break;
            default:
                break;
        }
    }

    // Characters: '+' and '-' from the main keys open and close; a letter selects the next row starting with
    // it.
    void Char(char ch) {
        if (ch == '+') {
            Expand(m_sel, TVE_EXPAND, true, TVC_BYKEYBOARD);
            return;
        }
        if (ch == '-') {
            Expand(m_sel, TVE_COLLAPSE, true, TVC_BYKEYBOARD);
            return;
        }
        // Control characters and '*' never start a search.
        if ((unsigned char)ch < 32 || ch == '*')
            return;
        const auto& rows = Rows();
        int n = (int)rows.size();
        // The search begins after the selection and wraps around, checking the selection itself
        // last. No selection gives -1, which starts at row 0. Example: 5 rows with row 3 selected
        // checks rows 4, 0, 1, 2, 3.
        int start = RowOf(m_sel);
        // With no rows the loop runs zero times, so the modulo never divides by zero.
        for (int k = 1; k <= n; ++k) {
            int i = ((start + k) % n + n) % n;
            Node* node = Get(rows[(size_t)i]);
            if (node && !node->text.empty() &&
                std::tolower((unsigned char)node->text[0]) == std::tolower((unsigned char)ch)) {
                Select(rows[(size_t)i], TVC_BYKEYBOARD);
                return;
            }
        }
    }

    // Takes focus first, which sends NM_SETFOCUS to the parent and may even destroy the control,
    // and only then hit-tests.
    void LeftClick(POINT pt) {
        auto alive = m_alive;
        if (::GetFocus() != m_hwnd)
            ::SetFocus(m_hwnd);
        if (!*alive)
            return;
        UINT flags = 0;
        uintptr_t id = HitTest(pt, &flags);
        // TVHT_ONITEM includes TVHT_ONITEMLABEL, the only part of it this control reports, so
        // onItem means a click on the label.
        bool onItem = id && (flags & TVHT_ONITEM);
        // The button toggles expansion. The label selects, and with TVS_FULLROWSELECT so does
        // anywhere else in the row.
        if (id && (flags & TVHT_ONITEMBUTTON))
            Expand(id, TVE_TOGGLE, true, TVC_BYMOUSE);
        else if (onItem || (id && (Style() & TVS_FULLROWSELECT)))
            Select(id, TVC_BYMOUSE);
        if (!*alive)
            return;
        // NM_CLICK goes out for every click, whether or not it hit an item.
        NMHDR hdr{};
        NotifyParent(hdr, NM_CLICK);
        if (!*alive)
            return;
        // Programs follow a clicked item through this message rather than through the selection change.
        if (onItem && Get(id))
            if (HWND parent = Parent())
                ::SendMessage(parent, platform::WM_TREE_ITEMCLICKED, (WPARAM)Id(), (LPARAM)H(id));
    }

    // A double click on the button toggles expansion without telling the parent. Elsewhere
    // NM_DBLCLK goes first, and a zero answer lets a double click on the label toggle the item.
    void DoubleClick(POINT pt) {
        UINT flags = 0;
        uintptr_t id = HitTest(pt, &flags);
        if (id && (flags & TVHT_ONITEMBUTTON)) {
            Expand(id, TVE_TOGGLE, true, TVC_BYMOUSE);
            return;
        }
        NMHDR hdr{};
        auto alive = m_alive;
        LRESULT handled = NotifyParent(hdr, NM_DBLCLK);
        if (*alive && !handled && id && (flags & TVHT_ONITEM))
            Expand(id, TVE_TOGGLE, true, TVC_BYMOUSE);
    }

    // ------------------------------------------------------------------------------------------ painting

    static void DottedH(HDC hdc, int x0, int x1, int y, COLORREF c) {
        // Sets each pixel whose x + y is even, so lines in both directions share one checkerboard
        // pattern. Example: (10, 20) is drawn and (11, 20) is not.
        for (int x = x0; x <= x1; ++x)
            if (((x + y) & 1) == 0)
                SetPixelV(hdc, x, y, c);
    }
    static void DottedV(HDC hdc, int x, int y0, int y1, COLORREF c) {
        for (int y = y0; y <= y1; ++y)
            if (((x + y) & 1) == 0)
                SetPixelV(hdc, x, y, c);
    }

    // True unless the item is last among its siblings; decides whether its vertical line runs on
    // below its row.
    bool HasNextSibling(uintptr_t id) {
        Node* n = Get(id);
        if (!n)
            return false;
        const std::vector<uintptr_t>& sibs = Siblings(n->parent);
        return !sibs.empty() && sibs.back() != id;
    }

    // Paints the rows from m_top down to the client's bottom edge, a partly visible last row
    // included, each with its lines, button, highlight and text.
    void Paint(HDC hdc) override {
        RECT c = Client();
        const bool enabled = Enabled();
        FillSys(hdc, c, enabled ? COLOR_WINDOW : COLOR_BTNFACE);
        const auto& rows = Rows();
        const int h = RowHeight();
        const DWORD style = Style();
        const COLORREF line = GetSysColor(COLOR_BTNSHADOW);
        const bool focused = Focused();
        for (int row = m_top; row < (int)rows.size() && (row - m_top) * h < c.bottom; ++row) {
            uintptr_t id = rows[(size_t)row];
            Node* n = Get(id);
            if (!n)
                continue;
            int level = Level(id);
            int y = (row - m_top) * h, mid = y + h / 2;
            if ((style & TVS_HASLINES) && level >= 1) {
                // The centre of the column left of the label: x 9 at level 1, x 28 at level 2.
                int cx = (level - 1) * kIndent + kIndent / 2;
                bool firstRoot = !n->parent && !m_roots.empty() && m_roots.front() == id;
                // The vertical line joins the row above, except for the first root item. It runs
                // on to the next row only when a later sibling follows, and otherwise stops at the
                // elbow.
                DottedV(hdc, cx, firstRoot ? mid : y, HasNextSibling(id) ? y + h - 1 : mid, line);
                DottedH(hdc, cx, cx + kIndent / 2, mid, line);
                // The lines of the ancestors that have more siblings below pass through this row.
                int l = level - 1;
                for (uintptr_t a = n->parent; a && l >= 1; a = Get(a) ? Get(a)->parent : 0, --l)
                    if (HasNextSibling(a))
                        DottedV(hdc, (l - 1) * kIndent + kIndent / 2, y, y + h - 1, line);
            }
            if ((style & TVS_HASBUTTONS) && level >= 1 && HasChildren(*n)) {
                int cx = (level - 1) * kIndent + kIndent / 2;
                // A 9-pixel box centred on (cx, mid). The minus bar is 5 pixels wide, and a
                // collapsed item adds a 5-pixel vertical bar to make a plus.
                RECT b{cx - kButtonSize / 2, mid - kButtonSize / 2, cx + kButtonSize / 2 + 1,
                       mid + kButtonSize / 2 + 1};
                FillSys(hdc, b, COLOR_WINDOW);
                FrameSolid(hdc, b, line);
                COLORREF sign = enabled ? GetSysColor(COLOR_WINDOWTEXT) : line;
                FillSolid(hdc, RECT{cx - 2, mid, cx + 3, mid + 1}, sign);
                if (!Expanded(*n))
                    FillSolid(hdc, RECT{cx, mid - 2, cx + 1, mid + 3}, sign);
            }
            RECT label = LabelRect(id, row);
            bool selected = id == m_sel;
            COLORREF text = enabled ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_GRAYTEXT);
            // The full highlight is drawn only when the control is enabled and focused. Otherwise
            // TVS_SHOWSELALWAYS gives the selection a face-coloured box, and without that style
            // there is no box.
            if (selected && enabled && focused) {
                FillSys(hdc, label, COLOR_HIGHLIGHT);
                text = GetSysColor(COLOR_HIGHLIGHTTEXT);
            } else if (selected && (style & TVS_SHOWSELALWAYS)) {
                FillSys(hdc, label, COLOR_BTNFACE);
            }
            RECT tr = label;
            // The text sits 2 pixels inside the box the highlight fills.
            tr.left += 2;
            ::SetTextColor(hdc, text);
            ::SetBkMode(hdc, TRANSPARENT);
            DrawText(hdc, n->text.c_str(), (int)n->text.size(), &tr,
                     DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            if (selected && focused)
                DrawFocusRect(hdc, &label);
        }
    }

    // ------------------------------------------------------------------------------------------ messages

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case WM_NCCREATE:
                Use3dBorderInDialog(m_hwnd);
                return Default(message, wParam, lParam);
            // Layout at creation sets up the scroll bar for the empty tree.
            case WM_CREATE:
                Layout();
                return 0;
            case WM_PAINT:
            case WM_PRINTCLIENT:
                return DoPaint(message, wParam);
            case WM_ERASEBKGND:
                return 1;
            // Arrow keys and characters stay with the control instead of moving dialog focus, so
            // keyboard navigation and type-to-search work.
            case WM_GETDLGCODE:
                return DLGC_WANTARROWS | DLGC_WANTCHARS;
            case WM_SIZE:
            case WM_STYLECHANGED:
                Layout();
                return 0;
            // The default handler runs first, so Font() returns the new font when Layout measures
            // the row height again.
            case WM_SETFONT: {
                LRESULT r = Default(message, wParam, lParam);
                Layout();
                return r;
            }
            // Focus changes repaint, because the highlight and the focus rectangle depend on
            // focus.
            case WM_SETFOCUS:
            case WM_KILLFOCUS: {
                Redraw();
                NMHDR hdr{};
                NotifyParent(hdr, message == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
                return 0;
            }
            case WM_ENABLE:
                Redraw();
                return 0;
            case WM_LBUTTONDOWN:
                LeftClick(POINT{(short)LOWORD(lParam), (short)HIWORD(lParam)});
                return 0;
            case WM_LBUTTONDBLCLK:
                DoubleClick(POINT{(short)LOWORD(lParam), (short)HIWORD(lParam)});
                return 0;
            // A right click only sends NM_RCLICK; it neither selects nor takes focus.
            case WM_RBUTTONDOWN: {
                NMHDR hdr{};
                NotifyParent(hdr, NM_RCLICK);
                return 0;
            }
            case WM_KEYDOWN:
                KeyDown((UINT)wParam);
                return 0;
            case WM_CHAR:
                Char((char)wParam);
                return 0;
            // Every scroll request goes through ScrollTo, which clamps it. SB_BOTTOM's large value
            // is clamped to the last full page, and thumb positions arrive as the 16-bit HIWORD.
            case WM_VSCROLL: {
                int top = m_top;
                switch (LOWORD(wParam)) {
                    case SB_LINEUP:
                        --top;
                        break;
                    case SB_LINEDOWN:
                        ++top;
                        break;
                    case SB_PAGEUP:
                        top -= std::max(1, PerPage() - 1);
                        break;
                    case SB_PAGEDOWN:
                        top += std::max(1, PerPage() - 1);
                        break;
                    case SB_TOP:
                        top = 0;
                        break;
                    case SB_BOTTOM:
                        top = 1 << 28;
                        break;
                    case SB_THUMBPOSITION:
                    case SB_THUMBTRACK:
                        top = HIWORD(wParam);
                        break;
                    default:
                        return 0;
                }
                ScrollTo(top);
                return 0;
            }
            // Three rows per wheel notch, rounding toward zero. Example: delta 120 scrolls up 3
            // rows, -240 down 6, and 60 up 1.
            case WM_MOUSEWHEEL:
                ScrollTo(m_top - 3 * (short)HIWORD(wParam) / WHEEL_DELTA);
                return 0;
            case TVM_INSERTITEM:
                return (LRESULT)Insert((const TVINSERTSTRUCT*)lParam);
            // Null or TVI_ROOT here empties the tree.
            case TVM_DELETEITEM:
                return Delete((HTREEITEM)lParam);
            // Comes from a program, so no expansion notifications are sent.
            case TVM_EXPAND:
                return Expand((uintptr_t)lParam, (UINT)wParam, false, TVC_UNKNOWN);
            // All items, including those inside collapsed branches.
            case TVM_GETCOUNT:
                return (LRESULT)m_nodes.size();
            case TVM_GETVISIBLECOUNT:
                return PerPage();
            case TVM_GETINDENT:
                return kIndent;
            case TVM_GETNEXTITEM:
                return (LRESULT)Next((HTREEITEM)lParam, (UINT)wParam);
            // TVGN_CARET selects with TVC_UNKNOWN and asks the parent as usual. TVGN_FIRSTVISIBLE
            // scrolls the item toward the top, clamped, so it may end up lower. Hidden items fail.
            case TVM_SELECTITEM:
                if (wParam == TVGN_CARET)
                    return Select((uintptr_t)lParam, TVC_UNKNOWN);
                if (wParam == TVGN_FIRSTVISIBLE) {
                    int row = RowOf((uintptr_t)lParam);
                    if (row < 0)
                        return FALSE;
                    ScrollTo(row);
                    return TRUE;
                }
                return FALSE;
            case TVM_ENSUREVISIBLE:
                return EnsureVisible((uintptr_t)lParam);
            case TVM_GETITEMRECT: {
                // In: the item's handle in the rectangle's first bytes; out: its rectangle.
                auto* r = (RECT*)lParam;
                if (!r)
                    return FALSE;
                HTREEITEM h;
                std::memcpy(&h, r, sizeof h);
                int row = Get(h) ? RowOf((uintptr_t)h) : -1;
                if (row < 0)
                    return FALSE;
                // A nonzero wParam returns the label box; zero returns the whole row across the
                // client width.
                RECT label = LabelRect((uintptr_t)h, row);
                *r = wParam ? label : RECT{0, label.top, Client().right, label.bottom};
                return TRUE;
            }
            // Fills both hItem and flags, and returns the item handle, null when no item is hit.
            case TVM_HITTEST: {
                auto* info = (TVHITTESTINFO*)lParam;
                if (!info)
                    return 0;
                info->hItem = H(HitTest(info->pt, &info->flags));
                return (LRESULT)info->hItem;
            }
            // Only fields named in mask are written. Text is cut to cchTextMax - 1 characters, and
            // cChildren comes back as 1 or 0 from actual children or the stored count.
            case TVM_GETITEM: {
                auto* item = (TVITEM*)lParam;
                Node* n = item ? Get(item->hItem) : nullptr;
                if (!n)
                    return FALSE;
                if ((item->mask & TVIF_TEXT) && item->pszText && item->cchTextMax > 0) {
                    size_t len = std::min(n->text.size(), (size_t)item->cchTextMax - 1);
                    std::memcpy(item->pszText, n->text.data(), len);
                    item->pszText[len] = '\0';
                }
                if (item->mask & TVIF_PARAM)
                    item->lParam = n->param;
                // The caller's stateMask filters which bits come back.
                if (item->mask & TVIF_STATE)
                    item->state = n->state & item->stateMask;
                if (item->mask & TVIF_IMAGE)
                    item->iImage = n->image;
                if (item->mask & TVIF_SELECTEDIMAGE)
                    item->iSelectedImage = n->selectedImage;
                if (item->mask & TVIF_CHILDREN)
                    item->cChildren = HasChildren(*n) ? 1 : 0;
                return TRUE;
            }
            // Text is copied, so the caller's buffer need not last, and a null pszText with
            // TVIF_TEXT clears it. Every call lays out and repaints, whichever fields changed.
            case TVM_SETITEM: {
                auto* item = (const TVITEM*)lParam;
                Node* n = item ? Get(item->hItem) : nullptr;
                if (!n)
                    return FALSE;
                if (item->mask & TVIF_TEXT)
                    n->text = item->pszText ? item->pszText : "";
                if (item->mask & TVIF_PARAM)
                    n->param = item->lParam;
                if (item->mask & TVIF_IMAGE)
                    n->image = item->iImage;
                if (item->mask & TVIF_SELECTEDIMAGE)
                    n->selectedImage = item->iSelectedImage;
                if (item->mask & TVIF_CHILDREN)
                    n->cChildren = item->cChildren;
                if (item->mask & TVIF_STATE) {
                    UINT mask = item->stateMask & ~TVIS_SELECTED; // the selection moves only by selecting
                    // Only bits in the mask change. Setting TVIS_EXPANDED this way opens or closes
                    // an item without any notification.
                    n->state = (n->state & ~mask) | (item->state & mask);
                }
                Layout();
                return TRUE;
            }
            default:
                return Default(message, wParam, lParam);
        }
    }
};

} // namespace

// Registers "SysTreeView32", the class name CTreeCtrl::Create uses.
void RegisterTreeClass() {
    RegisterControlClass<TreeProcedure, CTreeCtrl>("SysTreeView32");
}

} // namespace platform::ui

IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

BOOL CTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("SysTreeView32", nullptr, dwStyle, rect, pParentWnd, nID);
}
HTREEITEM CTreeCtrl::InsertItem(LPTVINSERTSTRUCT lpInsertStruct) {
    return (HTREEITEM)::SendMessage(m_hWnd, TVM_INSERTITEM, 0, (LPARAM)lpInsertStruct);
}
// Inserts with text only. TVI_SORT, TVI_FIRST, TVI_LAST or a sibling handle chooses the position.
HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter) {
    TVINSERTSTRUCT ins{};
    ins.hParent = hParent;
    ins.hInsertAfter = hInsertAfter;
    ins.item.mask = TVIF_TEXT;
    ins.item.pszText = const_cast<LPSTR>(lpszItem);
    return InsertItem(&ins);
}
BOOL CTreeCtrl::DeleteItem(HTREEITEM hItem) {
    // NULL is no item here; only TVI_ROOT (or DeleteAllItems) empties the tree.
    if (!hItem)
        return FALSE;
    return (BOOL)::SendMessage(m_hWnd, TVM_DELETEITEM, 0, (LPARAM)hItem);
}
BOOL CTreeCtrl::DeleteAllItems() {
    return (BOOL)::SendMessage(m_hWnd, TVM_DELETEITEM, 0, (LPARAM)TVI_ROOT);
}
UINT CTreeCtrl::GetCount() const {
    return (UINT)::SendMessage(m_hWnd, TVM_GETCOUNT, 0, 0);
}
UINT CTreeCtrl::GetVisibleCount() const {
    return (UINT)::SendMessage(m_hWnd, TVM_GETVISIBLECOUNT, 0, 0);
}
BOOL CTreeCtrl::GetItem(TVITEM* pItem) const {
    return (BOOL)::SendMessage(m_hWnd, TVM_GETITEM, 0, (LPARAM)pItem);
}
BOOL CTreeCtrl::SetItem(TVITEM* pItem) {
    return (BOOL)::SendMessage(m_hWnd, TVM_SETITEM, 0, (LPARAM)pItem);
}
// Reads into a growing buffer. A text that fills the buffer may have been cut, so the buffer grows
// fourfold and the read repeats. Example: 300 characters fill 256 as 255, so the second read uses
// 1024 and returns all 300.
CString CTreeCtrl::GetItemText(HTREEITEM hItem) const {
    std::vector<char> buf(256);
    for (;;) {
        TVITEM item{};
        item.mask = TVIF_TEXT | TVIF_HANDLE;
        item.hItem = hItem;
        item.pszText = buf.data();
        item.cchTextMax = (int)buf.size();
        buf[0] = '\0';
        if (!GetItem(&item))
            return CString();
        size_t len = std::strlen(buf.data());
        // len + 1 < size means room was left over, so the text is whole.
        if (len + 1 < buf.size())
            return CString(buf.data());
        buf.resize(buf.size() * 4);
    }
}
BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, LPCTSTR lpszItem) {
    TVITEM item{};
    item.mask = TVIF_TEXT | TVIF_HANDLE;
    item.hItem = hItem;
    item.pszText = const_cast<LPSTR>(lpszItem);
    return SetItem(&item);
}
// Returns 0 for an unknown item, the same as stored data of 0.
DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const {
    TVITEM item{};
    item.mask = TVIF_PARAM | TVIF_HANDLE;
    item.hItem = hItem;
    return GetItem(&item) ? (DWORD_PTR)item.lParam : 0;
}
BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData) {
    TVITEM item{};
    item.mask = TVIF_PARAM | TVIF_HANDLE;
    item.hItem = hItem;
    item.lParam = (LPARAM)dwData;
    return SetItem(&item);
}
// Only bits in nStateMask are returned; an unknown item gives 0.
UINT CTreeCtrl::GetItemState(HTREEITEM hItem, UINT nStateMask) const {
    TVITEM item{};
    item.mask = TVIF_STATE | TVIF_HANDLE;
    item.hItem = hItem;
    item.stateMask = nStateMask;
    return GetItem(&item) ? item.state : 0;
}
// The handle travels in the rectangle's first bytes, as TVM_GETITEMRECT expects. Returns FALSE for
// a null rect and for an unknown or hidden item.
BOOL CTreeCtrl::GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const {
    if (!lpRect)
        return FALSE;
    std::memcpy(lpRect, &hItem, sizeof hItem);
    return (BOOL)::SendMessage(m_hWnd, TVM_GETITEMRECT, (WPARAM)bTextOnly, (LPARAM)lpRect);
}
// Also TRUE for an item that has a cChildren count but no children yet.
BOOL CTreeCtrl::ItemHasChildren(HTREEITEM hItem) const {
    TVITEM item{};
    item.mask = TVIF_CHILDREN | TVIF_HANDLE;
    item.hItem = hItem;
    return GetItem(&item) && item.cChildren > 0;
}
HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM hItem, UINT nCode) const {
    return (HTREEITEM)::SendMessage(m_hWnd, TVM_GETNEXTITEM, (WPARAM)nCode, (LPARAM)hItem);
}
// A null handle with TVGN_ROOT returns the first top-level item.
HTREEITEM CTreeCtrl::GetRootItem() const {
    return GetNextItem(nullptr, TVGN_ROOT);
}
HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM hItem) const {
    return GetNextItem(hItem, TVGN_CHILD);
}
HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM hItem) const {
    return GetNextItem(hItem, TVGN_NEXT);
}
HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM hItem) const {
    return GetNextItem(hItem, TVGN_PREVIOUS);
}
HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM hItem) const {
    return GetNextItem(hItem, TVGN_PARENT);
}
HTREEITEM CTreeCtrl::GetFirstVisibleItem() const {
    return GetNextItem(nullptr, TVGN_FIRSTVISIBLE);
}
HTREEITEM CTreeCtrl::GetNextVisibleItem(HTREEITEM hItem) const {
    return GetNextItem(hItem, TVGN_NEXTVISIBLE);
}
HTREEITEM CTreeCtrl::GetPrevVisibleItem(HTREEITEM hItem) const {
    return GetNextItem(hItem, TVGN_PREVIOUSVISIBLE);
}
// Null when nothing is selected.
HTREEITEM CTreeCtrl::GetSelectedItem() const {
    return GetNextItem(nullptr, TVGN_CARET);
}
// A null handle clears the selection, subject to the parent's answer to TVN_SELCHANGING.
BOOL CTreeCtrl::SelectItem(HTREEITEM hItem) {
    return (BOOL)::SendMessage(m_hWnd, TVM_SELECTITEM, TVGN_CARET, (LPARAM)hItem);
}
// Goes through TVM_EXPAND, so the parent gets no expansion notifications. A selection inside a
// collapsed branch moves to the item unless the parent vetoes.
BOOL CTreeCtrl::Expand(HTREEITEM hItem, UINT nCode) {
    return (BOOL)::SendMessage(m_hWnd, TVM_EXPAND, (WPARAM)nCode, (LPARAM)hItem);
}
BOOL CTreeCtrl::EnsureVisible(HTREEITEM hItem) {
    return (BOOL)::SendMessage(m_hWnd, TVM_ENSUREVISIBLE, 0, (LPARAM)hItem);
}
// pt is in client coordinates; pFlags gets the TVHT_ flags even when no item is hit.
HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* pFlags) const {
    TVHITTESTINFO info{};
    info.pt = pt;
    HTREEITEM h = HitTest(&info);
    if (pFlags)
        *pFlags = info.flags;
    return h;
}
HTREEITEM CTreeCtrl::HitTest(TVHITTESTINFO* pHitTestInfo) const {
    return (HTREEITEM)::SendMessage(m_hWnd, TVM_HITTEST, 0, (LPARAM)pHitTestInfo);
}
