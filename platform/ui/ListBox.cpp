// The list box: a vector of items (text, data, selected flag), the caret item, the anchor of extended
// selections and the first visible item. Rows are one text line high; the vertical scroll bar of the window
// follows the first visible item.
#include "platform/ui/ListBox.h"

#include "platform/ui/ControlBase.h"
#include "platform/ui/Input.h"
#include "platform/ui/MessageQueue.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace platform::ui {

// Fills the row with the highlight or the given background, then draws the text one line high,
// vertically centred, inset 2 pixels left and 1 right, with tabs expanded and '&' shown as is.
// Gray for a disabled list takes precedence over the highlight text color. Background mode and
// text color are restored before the focus rectangle is drawn over the whole row.
void DrawListRow(HDC hdc, const RECT& r, const char* text, bool selected, bool focus, bool enabled,
                 COLORREF textColor, COLORREF back) {
    if (selected)
        FillSys(hdc, r, COLOR_HIGHLIGHT);
    else
        FillSolid(hdc, r, back);
    RECT t = r;
    t.left += 2;
    t.right -= 1;
    COLORREF color = !enabled   ? GetSysColor(COLOR_GRAYTEXT)
                     : selected ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                : textColor;
    int oldMode = SetBkMode(hdc, TRANSPARENT);
    COLORREF old = SetTextColor(hdc, color);
    DrawText(hdc, text, -1, &t, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_EXPANDTABS);
    SetTextColor(hdc, old);
    SetBkMode(hdc, oldMode);
    if (focus)
        DrawFocusRect(hdc, &r);
}

// Byte-by-byte comparison, case-insensitive through tolower; when one text is a prefix of the
// other the shorter sorts first. "abc" against "ABD" gives -1, "ab" against "abc" gives -1, "Ab"
// against "aB" gives 0.
int CompareListText(const std::string& a, const std::string& b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        int x = std::tolower((unsigned char)a[i]), y = std::tolower((unsigned char)b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

// Case-insensitive prefix test; an empty prefix matches any text.
bool ListTextStartsWith(const std::string& text, const std::string& prefix) {
    if (prefix.size() > text.size())
        return false;
    return CompareListText(text.substr(0, prefix.size()), prefix) == 0;
}

namespace {

struct Item {
    std::string text;
    ULONG_PTR data = 0;
    bool selected = false;
};

// The list box's window procedure state. Items live in m_items; selection is kept either in m_cur
// (single selection) or in each item's flag (LBS_MULTIPLESEL or LBS_EXTENDEDSEL), with m_caret and
// m_anchor for the latter. Every index field is -1 for none and is shifted by Insert and
// LB_DELETESTRING so it keeps naming the same item.
class ListBoxProcedure : public ControlProcedure {
public:
    std::vector<Item> m_items;
    int m_cur = -1;    // single selection: the selected item; otherwise the caret (focus) item
    int m_caret = -1;  // focus item of multiple-selection lists
    int m_anchor = -1; // extended selection anchor
    // Index of the first visible row, kept by SetTop in 0..Count - PageSize.
    int m_top = 0;
    // Row height in pixels; 0 means it is measured from the font on next use. WM_SETFONT resets it
    // and LB_SETITEMHEIGHT sets it.
    int m_itemHeight = 0;
    // True while a single-selection list follows a mouse drag with the capture held.
    bool m_tracking = false;
    // Stored by LB_SETHORIZONTALEXTENT and returned by LB_GETHORIZONTALEXTENT.
    int m_horzExtent = 0;

protected:
    // True for both multiple-selection styles; Extended tells them apart.
    bool Multiple() const { return (Style() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
    bool Extended() const { return (Style() & LBS_EXTENDEDSEL) != 0; }
    bool NoSel() const { return (Style() & LBS_NOSEL) != 0; }
    int Count() const { return (int)m_items.size(); }
    bool Valid(int i) const { return i >= 0 && i < Count(); }

    // Measured lazily through a client DC with the control's font, then cached until WM_SETFONT
    // clears it.
    int ItemHeight() {
        if (m_itemHeight <= 0) {
            ClientDCScope dc(m_hwnd, Font());
            m_itemHeight = LineHeight(dc.hdc());
        }
        return m_itemHeight;
    }
    // Whole rows that fit the client height, at least 1: a client 100 pixels high with 16-pixel
    // rows gives 6.
    int PageSize() { return std::max(1, (int)Client().bottom / std::max(1, ItemHeight())); }
    int Caret() const { return Multiple() ? m_caret : m_cur; }

    // Only a list with WS_VSCROLL has a scroll bar to update: range 0..Count - 1, page PageSize
    // and position m_top, e.g. 10 items with page 6 give range 0-9, page 6.
    void UpdateScroll() {
        if (!(Style() & WS_VSCROLL))
            return;
        SCROLLINFO si{
            sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, Count() - 1), (UINT)PageSize(), m_top,
            0};
        if (Style() & LBS_DISABLENOSCROLL)
            si.fMask |= SIF_DISABLENOSCROLL;
        ::SetScrollInfo(m_hwnd, SB_VERT, &si, TRUE);
    }

    // Clamps so the last page is full: with 10 items and page 6 the top stays within 0-4. Repaints
    // only on a change but always refreshes the scroll bar.
    void SetTop(int top) {
        int maxTop = std::max(0, Count() - PageSize());
        top = std::clamp(top, 0, maxTop);
        if (top != m_top) {
            m_top = top;
            Redraw();
        }
        UpdateScroll();
    }

    // Scrolls as little as needed: an item above the top becomes the top, one below the page
    // becomes the last row. Top 0, page 6 and item 8 give top 3.
    void EnsureVisible(int i) {
        if (!Valid(i))
            return;
        if (i < m_top)
            SetTop(i);
        else if (i >= m_top + PageSize())
            SetTop(i - PageSize() + 1);
    }

    // Rows are placed relative to m_top, so rows above it get negative coordinates; any index is
    // accepted.
    RECT ItemRect(int i) {
        RECT c = Client();
        int h = ItemHeight();
        return RECT{c.left, (i - m_top) * h, c.right, (i - m_top + 1) * h};
    }

    // The row under a point; a point above the client counts as the row before the top. The index
    // is clamped to the items (0 for an empty list), and outside says whether the point is off the
    // client or past the last item. With 16-pixel rows, top 2 and y 40 the row is 4.
    int ItemAt(POINT p, bool* outside) {
        RECT c = Client();
        int h = ItemHeight();
        int i = m_top + (p.y < 0 ? -1 : p.y / h);
        bool out = !::PtInRect(&c, p) || i >= Count() || i < 0;
        if (outside)
            *outside = out;
        return std::clamp(i, 0, std::max(0, Count() - 1));
    }

    // A negative or too large index appends. Indices at or after the new item move up by one so
    // the selection, caret and anchor keep their items. Returns the index used; the item starts
    // with data 0, unselected.
    int Insert(int index, const char* text) {
        Item it;
        it.text = text ? text : "";
        if (index < 0 || index > Count())
            index = Count();
        m_items.insert(m_items.begin() + index, std::move(it));
        if (m_cur >= index)
            ++m_cur;
        if (m_caret >= index)
            ++m_caret;
        if (m_anchor >= index)
            ++m_anchor;
        UpdateScroll();
        Redraw();
        return index;
    }

    // Linear scan past every item that compares less or equal, so a new text goes after items
    // equal to it: "b" among "a", "B", "c" goes to index 2.
    int SortedIndexFor(const char* text) const {
        std::string t = text ? text : "";
        int i = 0;
        while (i < Count() && CompareListText(m_items[(size_t)i].text, t) <= 0)
            ++i;
        return i;
    }

    // Searches the items once each, beginning after startAfter and wrapping, so startAfter itself
    // is checked last; -1 or an out-of-range start begins at item 0. With 5 items and start 3 the
    // order is 4, 0, 1, 2, 3. Matching ignores case, whole text or prefix.
    int Find(int startAfter, const char* text, bool exact) const {
        int n = Count();
        if (n == 0 || !text)
            return LB_ERR;
        std::string t = text;
        int start = (startAfter < -1 || startAfter >= n) ? -1 : startAfter;
        for (int k = 1; k <= n; ++k) {
            int i = (start + k) % n;
            const std::string& s = m_items[(size_t)i].text;
            if (exact ? CompareListText(s, t) == 0 : ListTextStartsWith(s, t))
                return i;
        }
        return LB_ERR;
    }

    // Does nothing under LBS_NOSEL; an invalid index clears the selection. The item is scrolled
    // into view, and LBN_SELCHANGE goes out only when asked for, when the selection moved and the
    // list has LBS_NOTIFY.
    void SelectSingle(int i, bool notify) {
        if (NoSel())
            return;
        int old = m_cur;
        m_cur = Valid(i) ? i : -1;
        if (old != m_cur)
            Redraw();
        EnsureVisible(m_cur);
        if (notify && old != m_cur && (Style() & LBS_NOTIFY))
            NotifyCommand(LBN_SELCHANGE);
    }

    // Inclusive range in either order, clipped to the existing items.
    void SetRangeSelected(int a, int b, bool sel) {
        if (a > b)
            std::swap(a, b);
        for (int i = std::max(0, a); i <= std::min(b, Count() - 1); ++i)
            m_items[(size_t)i].selected = sel;
    }

    // A user click or key on item i with the modifier state.
    void UserSelect(int i, bool shift, bool ctrl, bool toggle) {
        if (!Valid(i) || NoSel())
            return;
        if (!Multiple()) {
            SelectSingle(i, true);
            return;
        }
        // Snapshot of the flags, compared afterwards to decide on LBN_SELCHANGE.
        std::vector<bool> before;
        for (auto& it : m_items)
            before.push_back(it.selected);
        // Under LBS_MULTIPLESEL a click toggles its item; drag and keyboard calls (toggle false)
        // change nothing, only the caret.
        if (!Extended()) {
            if (toggle)
                m_items[(size_t)i].selected = !m_items[(size_t)i].selected;
        } else if (shift) {
            if (!Valid(m_anchor))
                m_anchor = i;
            if (!ctrl)
                SetRangeSelected(0, Count() - 1, false);
            SetRangeSelected(m_anchor, i, true);
        } else if (ctrl) {
            if (toggle)
                m_items[(size_t)i].selected = !m_items[(size_t)i].selected;
            m_anchor = i;
        } else {
            SetRangeSelected(0, Count() - 1, false);
            m_items[(size_t)i].selected = true;
            m_anchor = i;
        }
        // The caret follows every user selection in multiple-selection lists.
        m_caret = i;
        EnsureVisible(i);
        Redraw();
        bool changed = false;
        for (size_t k = 0; k < m_items.size(); ++k)
            changed = changed || before[k] != m_items[k].selected;
        // A click (toggle true) notifies even when the selection ends up as before, e.g. clicking
        // the only selected item; keyboard and drag selections notify only on a real change.
        if ((changed || toggle) && (Style() & LBS_NOTIFY))
            NotifyCommand(LBN_SELCHANGE);
    }

    // Draws rows from m_top down, stopping at the first row that starts below the client, so a
    // partly visible last row is drawn. Owner-draw styles send one WM_DRAWITEM per row to the
    // parent instead of drawing text. A focused empty list shows the focus rectangle where the
    // first row would be.
    void Paint(HDC hdc) override {
        HBRUSH brush = ControlColors(m_hwnd, hdc, WM_CTLCOLORLISTBOX);
        // The brush comes from the parent's color message; its color, or the window color as
        // fallback, is the background of unselected rows.
        COLORREF back = BrushColor(brush, GetSysColor(COLOR_WINDOW));
        COLORREF textColor = GetTextColor(hdc);
        RECT c = Client();
        FillRect(hdc, &c, brush);
        const bool enabled = Enabled();
        const bool focused = Focused();
        const bool owner = (Style() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
        int h = ItemHeight();
        for (int i = m_top; i < Count(); ++i) {
            RECT r = ItemRect(i);
            if (r.top >= c.bottom)
                break;
            // Selection comes from the item flags in multiple-selection lists and from m_cur
            // otherwise.
            bool selected = Multiple() ? m_items[(size_t)i].selected : i == m_cur;
            bool focus = focused && i == Caret();
            if (owner) {
                DRAWITEMSTRUCT dis{};
                dis.CtlType = ODT_LISTBOX;
                dis.CtlID = (UINT)Id();
                dis.itemID = (UINT)i;
                dis.itemAction = ODA_DRAWENTIRE;
                dis.itemState =
                    (selected ? ODS_SELECTED : 0) | (focus ? ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
                dis.hwndItem = m_hwnd;
                dis.hDC = hdc;
                dis.rcItem = r;
                dis.itemData = m_items[(size_t)i].data;
                if (HWND parent = Parent())
                    ::SendMessage(parent, WM_DRAWITEM, (WPARAM)dis.CtlID, (LPARAM)&dis);
                continue;
            }
            DrawListRow(hdc, r, m_items[(size_t)i].text.c_str(), selected, focus, enabled, textColor, back);
        }
        if (focused && Count() == 0) {
            RECT r{c.left, c.top, c.right, c.top + h};
            DrawFocusRect(hdc, &r);
        }
    }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case WM_NCCREATE:
                Use3dBorderInDialog(m_hwnd);
                return Default(message, wParam, lParam);
            case WM_CREATE:
                UpdateScroll();
                return 0;
            case WM_PAINT:
            case WM_PRINTCLIENT:
                return DoPaint(message, wParam);
            case WM_ERASEBKGND:
                return 1;
            // A new size changes the page size, so the top is clamped again.
            case WM_SIZE:
                SetTop(m_top);
                Redraw();
                return 0;
            case WM_SETFONT: {
                // The default handling runs first; the cleared height is then measured with the
                // new font on next use.
                LRESULT r = Default(message, wParam, lParam);
                m_itemHeight = 0;
                UpdateScroll();
                Redraw();
                return r;
            }
            case WM_GETDLGCODE:
                return DLGC_WANTARROWS | DLGC_WANTCHARS;
            case WM_SETFOCUS:
                // A multiple-selection list with no caret gets one on item 0, so keys and Space
                // have a starting item.
                if (Caret() < 0 && Count() > 0 && Multiple())
                    m_caret = 0;
                Redraw();
                NotifyCommand(LBN_SETFOCUS);
                return 0;
            case WM_KILLFOCUS:
                // Losing focus ends a drag and gives the capture back.
                if (m_tracking) {
                    m_tracking = false;
                    if (::GetCapture() == m_hwnd)
                        ::ReleaseCapture();
                }
                Redraw();
                NotifyCommand(LBN_KILLFOCUS);
                return 0;
            case WM_ENABLE:
                Redraw();
                return 0;
            // Focus is taken first, and its handlers may destroy the window. A click below the
            // last item or off the client selects nothing.
            case WM_LBUTTONDOWN: {
                if (!Focused())
                    ::SetFocus(m_hwnd);
                if (!::IsWindow(m_hwnd))
                    return 0;
                bool outside = false;
                int i = ItemAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, &outside);
                if (outside)
                    return 0;
                UserSelect(i, (wParam & MK_SHIFT) != 0, (wParam & MK_CONTROL) != 0, true);
                // Only single-selection lists follow the drag; multiple-selection lists select on
                // the press alone.
                if (!Multiple()) {
                    m_tracking = true;
                    ::SetCapture(m_hwnd);
                }
                return 0;
            }
            // While dragging, the row under the pointer is selected. Above the client the row
            // before the top is chosen, and a row below the page is scrolled into view, so holding
            // the pointer outside scrolls a row per move. Inside the client but past the last item
            // nothing changes.
            case WM_MOUSEMOVE:
                if (m_tracking) {
                    bool outside = false;
                    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                    int i = ItemAt(p, &outside);
                    if (p.y < 0)
                        i = std::max(0, m_top - 1);
                    if (!outside || p.y < 0 || p.y >= (int)Client().bottom)
                        UserSelect(i, false, false, false);
                }
                return 0;
            case WM_LBUTTONUP:
                if (m_tracking) {
                    m_tracking = false;
                    if (::GetCapture() == m_hwnd)
                        ::ReleaseCapture();
                }
                return 0;
            // Losing the capture to another window ends the drag without a button release.
            case WM_CAPTURECHANGED:
                m_tracking = false;
                return 0;
            // The selection was made by the press; the double click only notifies, and only over
            // an item with LBS_NOTIFY.
            case WM_LBUTTONDBLCLK: {
                bool outside = false;
                ItemAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, &outside);
                if (!outside && (Style() & LBS_NOTIFY))
                    NotifyCommand(LBN_DBLCLK);
                return 0;
            }
            case WM_KEYDOWN: {
                // With LBS_WANTKEYBOARDINPUT the parent sees the key and the caret index first; a
                // return of -2 means it handled the key, and any other value lets the list's own
                // handling go on.
                if (Style() & LBS_WANTKEYBOARDINPUT) {
                    LRESULT r =
                        ::SendMessage(Parent(), WM_VKEYTOITEM, MAKEWPARAM(wParam, Caret()), (LPARAM)m_hwnd);
                    if (r == -2)
                        return 0;
                }
                // Page Up and Page Down move one row less than a page: with page 6, five rows.
                int cur = Caret();
                int target = cur;
                switch (wParam) {
                    case VK_UP:
                    case VK_LEFT:
                        target = cur - 1;
                        break;
                    case VK_DOWN:
                    case VK_RIGHT:
                        target = cur + 1;
                        break;
                    case VK_HOME:
                        target = 0;
                        break;
                    case VK_END:
                        target = Count() - 1;
                        break;
                    case VK_PRIOR:
                        target = cur - (PageSize() - 1);
                        break;
                    case VK_NEXT:
                        target = cur + (PageSize() - 1);
                        break;
                    case VK_SPACE:
                        // Space toggles the caret item as a Ctrl-click would; in extended lists it
                        // also moves the anchor there.
                        if (Multiple() && Valid(cur)) {
                            UserSelect(cur, false, true, true);
                        }
                        return 0;
                    default:
                        // Other keys get the default handling.
                        return Default(message, wParam, lParam);
                }
                if (Count() == 0)
                    return 0;
                // With no caret yet any movement key starts at item 0.
                if (cur < 0)
                    target = 0;
                target = std::clamp(target, 0, Count() - 1);
                // Modifier state as of this message, not as of now.
                bool shift = ::GetKeyState(VK_SHIFT) < 0, ctrl = ::GetKeyState(VK_CONTROL) < 0;
                // In LBS_MULTIPLESEL lists, and with Ctrl in extended ones, only the caret moves;
                // otherwise the target is selected, with Shift extending from the anchor.
                if (Multiple() && (!Extended() || ctrl)) {
                    m_caret = target;
                    EnsureVisible(target);
                    Redraw();
                } else {
                    UserSelect(target, shift, false, false);
                }
                return 0;
            }
            // Control characters are ignored. A typed character finds the next item after the
            // caret that starts with it, ignoring case and wrapping, so pressing the same letter
            // again steps through the matching items.
            case WM_CHAR: {
                if (wParam < 32)
                    return 0;
                char prefix[2] = {(char)wParam, 0};
                int i = Find(Caret(), prefix, false);
                if (i != LB_ERR)
                    UserSelect(i, false, false, false);
                return 0;
            }
            // Every computed top is clamped by SetTop, so SB_BOTTOM can ask for Count and land on
            // the last full page. Thumb positions come from the 16-bit high word.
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
                        top -= PageSize();
                        break;
                    case SB_PAGEDOWN:
                        top += PageSize();
                        break;
                    case SB_TOP:
                        top = 0;
                        break;
                    case SB_BOTTOM:
                        top = Count();
                        break;
                    case SB_THUMBPOSITION:
                    case SB_THUMBTRACK:
                        top = HIWORD(wParam);
                        break;
                    default:
                        return 0;
                }
                SetTop(top);
                return 0;
            }
            case WM_MOUSEWHEEL:
                // Three rows per notch, multiplied before dividing: a delta of 120 scrolls up 3
                // rows, -240 down 6, and a partial 40 one row.
                SetTop(m_top - 3 * (short)HIWORD(wParam) / WHEEL_DELTA);
                return 0;
            case LB_ADDSTRING:
                // With LBS_SORT the text goes to its sorted place, otherwise at the end; the index
                // is returned.
                return Insert((Style() & LBS_SORT) ? SortedIndexFor((const char*)lParam) : Count(),
                              (const char*)lParam);
            case LB_INSERTSTRING:
                // Inserts at the given place even with LBS_SORT; -1 or any index beyond the end
                // appends.
                return Insert((int)(LONG)wParam, (const char*)lParam);
            case LB_DELETESTRING: {
                int i = (int)wParam;
                if (!Valid(i))
                    return LB_ERR;
                m_items.erase(m_items.begin() + i);
                // Indices naming the deleted item become -1, later ones move down one; the top is
                // clamped again and the remaining count returned.
                auto fix = [&](int& v) {
                    if (v == i)
                        v = -1;
                    else if (v > i)
                        --v;
                };
                fix(m_cur);
                fix(m_caret);
                fix(m_anchor);
                SetTop(m_top);
                Redraw();
                return Count();
            }
            case LB_RESETCONTENT:
                m_items.clear();
                m_cur = m_caret = m_anchor = -1;
                m_top = 0;
                UpdateScroll();
                Redraw();
                return 0;
            case LB_GETCOUNT:
                return Count();
            // Copies the text with its terminator, so the caller's buffer must hold LB_GETTEXTLEN
            // + 1 bytes; returns the length without the terminator.
            case LB_GETTEXT: {
                int i = (int)wParam;
                if (!Valid(i) || !lParam)
                    return LB_ERR;
                const std::string& s = m_items[(size_t)i].text;
                std::memcpy((char*)lParam, s.c_str(), s.size() + 1);
                return (LRESULT)s.size();
            }
            case LB_GETTEXTLEN:
                return Valid((int)wParam) ? (LRESULT)m_items[wParam].text.size() : LB_ERR;
            case LB_GETITEMDATA:
                return Valid((int)wParam) ? (LRESULT)m_items[wParam].data : LB_ERR;
            case LB_SETITEMDATA:
                if (!Valid((int)wParam))
                    return LB_ERR;
                m_items[wParam].data = (ULONG_PTR)lParam;
                return 0;
            case LB_GETCURSEL:
                // A multiple-selection list reports its caret item.
                return Multiple() ? Caret() : m_cur;
            case LB_SETCURSEL: {
                // Refused by multiple-selection lists. An invalid index, -1 included, clears the
                // selection and returns LB_ERR; no notification is sent.
                if (Multiple())
                    return LB_ERR;
                int i = (int)(LONG)wParam;
                SelectSingle(i, false);
                return Valid(i) ? i : LB_ERR;
            }
            case LB_GETSEL: {
                int i = (int)wParam;
                if (!Valid(i))
                    return LB_ERR;
                return Multiple() ? (m_items[(size_t)i].selected ? 1 : 0) : (i == m_cur ? 1 : 0);
            }
            case LB_SETSEL: {
                if (!Multiple())
                    return LB_ERR;
                // The index comes in lParam and -1 means every item; a single item also becomes
                // the caret. No notification is sent.
                int i = (int)(LONG)lParam;
                if (i == -1)
                    SetRangeSelected(0, Count() - 1, wParam != 0);
                else if (Valid(i)) {
                    m_items[(size_t)i].selected = wParam != 0;
                    m_caret = i;
                } else
                    return LB_ERR;
                Redraw();
                return 0;
            }
            case LB_SELITEMRANGE:
            case LB_SELITEMRANGEEX: {
                if (!Multiple())
                    return LB_ERR;
                int a, b;
                bool sel;
                // LB_SELITEMRANGE takes 16-bit first and last indices in lParam. LB_SELITEMRANGEEX
                // selects when the first index is not above the last and deselects the range when
                // they are reversed: wParam 5 with lParam 2 clears items 2-5.
                if (message == LB_SELITEMRANGE) {
                    a = LOWORD(lParam);
                    b = HIWORD(lParam);
                    sel = wParam != 0;
                } else {
                    a = (int)wParam;
                    b = (int)lParam;
                    sel = a <= b;
                }
                SetRangeSelected(a, b, sel);
                Redraw();
                return 0;
            }
            case LB_GETSELCOUNT: {
                if (!Multiple())
                    return LB_ERR;
                return std::count_if(m_items.begin(), m_items.end(),
                                     [](const Item& it) { return it.selected; });
            }
            case LB_GETSELITEMS: {
                if (!Multiple())
                    return LB_ERR;
                // Writes at most wParam indices, in ascending order, and returns how many were
                // written.
                int n = 0, room = (int)wParam;
                int* out = (int*)lParam;
                for (int i = 0; i < Count() && n < room; ++i)
                    if (m_items[(size_t)i].selected)
                        out[n++] = i;
                return n;
            }
            case LB_SETANCHORINDEX:
                // Stored as given; UserSelect treats an invalid anchor as none.
                m_anchor = (int)wParam;
                return 0;
            case LB_GETANCHORINDEX:
                return m_anchor;
            case LB_SETCARETINDEX:
                if (!Valid((int)wParam))
                    return LB_ERR;
                // In single-selection lists only the scroll position follows; the selection stays.
                if (Multiple())
                    m_caret = (int)wParam;
                EnsureVisible((int)wParam);
                Redraw();
                return 0;
            case LB_GETCARETINDEX:
                return Caret();
            case LB_GETTOPINDEX:
                return m_top;
            case LB_SETTOPINDEX:
                // Index 0 is accepted even for an empty list; the top is then clamped by SetTop.
                if (!Valid((int)wParam) && wParam != 0)
                    return LB_ERR;
                SetTop((int)wParam);
                return 0;
            case LB_FINDSTRING:
                return Find((int)(LONG)wParam, (const char*)lParam, false);
            case LB_FINDSTRINGEXACT:
                return Find((int)(LONG)wParam, (const char*)lParam, true);
            case LB_SELECTSTRING: {
                // Prefix search from after wParam, then selection without notification; returns
                // the index found or LB_ERR.
                if (Multiple())
                    return LB_ERR;
                int i = Find((int)(LONG)wParam, (const char*)lParam, false);
                if (i != LB_ERR)
                    SelectSingle(i, false);
                return i;
            }
            case LB_GETITEMRECT: {
                int i = (int)wParam;
                // Index 0 of an empty list is accepted and yields the first row's place.
                if (!lParam || (!Valid(i) && !(i == 0 && Count() == 0)))
                    return LB_ERR;
                *(RECT*)lParam = ItemRect(i);
                return 0;
            }
            case LB_SETITEMHEIGHT:
                // One height from the low word of lParam for every row, kept until the next
                // WM_SETFONT; 0 is refused.
                if (LOWORD(lParam) == 0)
                    return LB_ERR;
                m_itemHeight = LOWORD(lParam);
                UpdateScroll();
                Redraw();
                return 0;
            case LB_GETITEMHEIGHT:
                return ItemHeight();
            case LB_ITEMFROMPOINT: {
                bool outside = false;
                int i = ItemAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, &outside);
                // Index in the low word, 1 in the high word when the point is off the items.
                return MAKELRESULT(i, outside ? 1 : 0);
            }
            case LB_GETHORIZONTALEXTENT:
                return m_horzExtent;
            case LB_SETHORIZONTALEXTENT:
                m_horzExtent = (int)wParam;
                return 0;
            case LB_SETTABSTOPS:
                return TRUE;
            case LB_SETCOLUMNWIDTH:
            case LB_INITSTORAGE:
                return 0;
            default:
                return Default(message, wParam, lParam);
        }
    }
};

} // namespace

void RegisterListBoxClass() {
    // Registered with the dialog codes that let arrows and characters reach the list.
    RegisterControlClass<ListBoxProcedure, CListBox>("ListBox", DLGC_WANTARROWS | DLGC_WANTCHARS);
}

} // namespace platform::ui

// ---------------------------------------------------------------------------------------------------------------
// CListBox

IMPLEMENT_DYNAMIC(CListBox, CWnd)

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("ListBox", nullptr, dwStyle, rect, pParentWnd, nID);
}

int CListBox::GetCount() const {
    return (int)::SendMessage(m_hWnd, LB_GETCOUNT, 0, 0);
}
int CListBox::GetHorizontalExtent() const {
    return (int)::SendMessage(m_hWnd, LB_GETHORIZONTALEXTENT, 0, 0);
}
void CListBox::SetHorizontalExtent(int cx) {
    ::SendMessage(m_hWnd, LB_SETHORIZONTALEXTENT, cx, 0);
}
int CListBox::GetTopIndex() const {
    return (int)::SendMessage(m_hWnd, LB_GETTOPINDEX, 0, 0);
}
int CListBox::SetTopIndex(int nIndex) {
    return (int)::SendMessage(m_hWnd, LB_SETTOPINDEX, nIndex, 0);
}
DWORD_PTR CListBox::GetItemData(int nIndex) const {
    return (DWORD_PTR)::SendMessage(m_hWnd, LB_GETITEMDATA, nIndex, 0);
}
int CListBox::SetItemData(int nIndex, DWORD_PTR d) {
    return (int)::SendMessage(m_hWnd, LB_SETITEMDATA, nIndex, (LPARAM)d);
}
void* CListBox::GetItemDataPtr(int nIndex) const {
    return (void*)GetItemData(nIndex);
}
int CListBox::SetItemDataPtr(int nIndex, void* p) {
    return SetItemData(nIndex, (DWORD_PTR)p);
}
int CListBox::GetItemRect(int nIndex, LPRECT r) const {
    return (int)::SendMessage(m_hWnd, LB_GETITEMRECT, nIndex, (LPARAM)r);
}
int CListBox::GetSel(int nIndex) const {
    return (int)::SendMessage(m_hWnd, LB_GETSEL, nIndex, 0);
}
int CListBox::GetText(int nIndex, LPTSTR lpszBuffer) const {
    return (int)::SendMessage(m_hWnd, LB_GETTEXT, nIndex, (LPARAM)lpszBuffer);
}
void CListBox::GetText(int nIndex, CString& rString) const {
    // The length is asked first so the buffer can hold the text and its terminator; an invalid
    // index gives an empty string.
    int n = GetTextLen(nIndex);
    if (n < 0) {
        rString.Empty();
        return;
    }
    std::string buf((size_t)n + 1, '\0');
    ::SendMessage(m_hWnd, LB_GETTEXT, nIndex, (LPARAM)buf.data());
    rString = CString(buf.c_str());
}
int CListBox::GetTextLen(int nIndex) const {
    return (int)::SendMessage(m_hWnd, LB_GETTEXTLEN, nIndex, 0);
}
void CListBox::SetColumnWidth(int cx) {
    ::SendMessage(m_hWnd, LB_SETCOLUMNWIDTH, cx, 0);
}
BOOL CListBox::SetTabStops(int n, LPINT tabs) {
    return (BOOL)::SendMessage(m_hWnd, LB_SETTABSTOPS, n, (LPARAM)tabs);
}
int CListBox::SetItemHeight(int nIndex, UINT cy) {
    return (int)::SendMessage(m_hWnd, LB_SETITEMHEIGHT, nIndex, MAKELPARAM(cy, 0));
}
int CListBox::GetItemHeight(int nIndex) const {
    return (int)::SendMessage(m_hWnd, LB_GETITEMHEIGHT, nIndex, 0);
}
int CListBox::FindStringExact(int nIndexStart, LPCTSTR s) const {
    return (int)::SendMessage(m_hWnd, LB_FINDSTRINGEXACT, (WPARAM)(LONG_PTR)nIndexStart, (LPARAM)s);
}
int CListBox::GetCaretIndex() const {
    return (int)::SendMessage(m_hWnd, LB_GETCARETINDEX, 0, 0);
}
int CListBox::SetCaretIndex(int nIndex, BOOL bScroll) {
    return (int)::SendMessage(m_hWnd, LB_SETCARETINDEX, nIndex, MAKELPARAM(bScroll, 0));
}
UINT CListBox::ItemFromPoint(CPoint pt, BOOL& bOutside) const {
    // The point travels as two 16-bit halves of lParam, and the answer comes back the same way.
    LRESULT r = ::SendMessage(m_hWnd, LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y));
    bOutside = HIWORD(r) != 0;
    return LOWORD(r);
}
int CListBox::GetCurSel() const {
    return (int)::SendMessage(m_hWnd, LB_GETCURSEL, 0, 0);
}
int CListBox::SetCurSel(int nSelect) {
    // The LONG_PTR cast carries -1 through to the list, which reads it as a clearing index.
    return (int)::SendMessage(m_hWnd, LB_SETCURSEL, (WPARAM)(LONG_PTR)nSelect, 0);
}
int CListBox::SetSel(int nIndex, BOOL bSelect) {
    // LB_SETSEL takes the select flag in wParam and the index in lParam; -1 covers all items.
    return (int)::SendMessage(m_hWnd, LB_SETSEL, bSelect, nIndex);
}
int CListBox::GetSelCount() const {
    return (int)::SendMessage(m_hWnd, LB_GETSELCOUNT, 0, 0);
}
int CListBox::GetSelItems(int nMaxItems, LPINT rgIndex) const {
    return (int)::SendMessage(m_hWnd, LB_GETSELITEMS, nMaxItems, (LPARAM)rgIndex);
}
void CListBox::SetAnchorIndex(int nIndex) {
    ::SendMessage(m_hWnd, LB_SETANCHORINDEX, nIndex, 0);
}
int CListBox::GetAnchorIndex() const {
    return (int)::SendMessage(m_hWnd, LB_GETANCHORINDEX, 0, 0);
}
// Deselection sends the range reversed, because LB_SELITEMRANGEEX deselects when the first index
// is above the last: SelItemRange(FALSE, 2, 5) sends 5 and 2.
int CListBox::SelItemRange(BOOL bSelect, int nFirstItem, int nLastItem) {
    if (bSelect)
        return (int)::SendMessage(m_hWnd, LB_SELITEMRANGEEX, nFirstItem, nLastItem);
    return (int)::SendMessage(m_hWnd, LB_SELITEMRANGEEX, nLastItem, nFirstItem);
}
int CListBox::AddString(LPCTSTR s) {
    return (int)::SendMessage(m_hWnd, LB_ADDSTRING, 0, (LPARAM)s);
}
int CListBox::DeleteString(UINT nIndex) {
    return (int)::SendMessage(m_hWnd, LB_DELETESTRING, nIndex, 0);
}
int CListBox::InsertString(int nIndex, LPCTSTR s) {
    return (int)::SendMessage(m_hWnd, LB_INSERTSTRING, (WPARAM)(LONG_PTR)nIndex, (LPARAM)s);
}
void CListBox::ResetContent() {
    ::SendMessage(m_hWnd, LB_RESETCONTENT, 0, 0);
}
int CListBox::FindString(int nStartAfter, LPCTSTR s) const {
    return (int)::SendMessage(m_hWnd, LB_FINDSTRING, (WPARAM)(LONG_PTR)nStartAfter, (LPARAM)s);
}
int CListBox::SelectString(int nStartAfter, LPCTSTR s) {
    return (int)::SendMessage(m_hWnd, LB_SELECTSTRING, (WPARAM)(LONG_PTR)nStartAfter, (LPARAM)s);
}
