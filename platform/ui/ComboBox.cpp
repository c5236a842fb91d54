// The combo box: the selection field (a painted face, or an "Edit" child for CBS_DROPDOWN), the arrow button
// and a pop-up "ComboLBox" window that shows the items while the list is dropped. While dropped the combo
// holds the mouse capture and reads every click itself: a click on an item chooses it, a click anywhere else
// closes the list. The edit child is subclassed so that the arrow keys, F4, Enter and Esc reach the combo.
#include "platform/ui/ComboBox.h"

#include "platform/gdi/Screen.h"
#include "platform/ui/ControlBase.h"
#include "platform/ui/Input.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MessageQueue.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace platform::ui {

// Declared before the anonymous namespace so that WM_CREATE can install it as the edit child's
// window procedure. Its definition follows the combo's procedure, because it needs the full
// ComboProcedure type.
LRESULT EditHook(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

namespace {

// Width in pixels of the arrow button. ButtonRect sets it inside a 2-pixel inset from the client's
// right, top and bottom edges.
constexpr int kButtonWidth = 16;

// One list entry. data holds the value stored by CB_SETITEMDATA and is 0 for a newly inserted
// item.
struct ComboItem {
    std::string text;
    ULONG_PTR data = 0;
};

class ComboListProcedure;

// The combo window's procedure and all of its state. The pop-up list keeps no items of its own: it
// paints and scrolls from m_items, m_top and m_hot here, which it reaches through its m_combo
// handle.
class ComboProcedure : public ControlProcedure {
public:
    std::vector<ComboItem> m_items;
    // Index of the selected item, or -1. Insert and CB_DELETESTRING shift it so that it keeps
    // naming the same item.
    int m_sel = -1;
    int m_hot = -1; // highlighted row of the open list
    // Every path that changes it clamps it to 0..Count()-VisibleRows(), except CB_SETTOPINDEX,
    // which only checks that the index names an item.
    int m_top = 0;  // first row shown in the open list
    HWND m_edit = nullptr;
    HWND m_list = nullptr;
    bool m_dropped = false;
    // Height given to the dropped list: whatever height beyond the face was asked for at creation
    // or in a resize. The window itself always stays FaceHeight() tall.
    int m_dropHeight = 100;
    // 0 makes the list as wide as the combo; a larger value widens the list, and it never becomes
    // narrower than the combo.
    int m_droppedWidth = 0;
    // 0 means the height has not been measured yet, so ItemHeight() measures it from the font.
    // WM_SETFONT resets it to 0, and CB_SETITEMHEIGHT sets it directly.
    int m_itemHeight = 0;
    bool m_openPress = false;   // the press that opened the list is still held
    bool m_pressInList = false; // a press inside the open list is held
    // Raised only inside SetEditText, so that the edit's EN_CHANGE and EN_UPDATE caused by the
    // combo itself are not passed on as user edits.
    bool m_settingEdit = false; // the combo itself is writing the edit's text
    bool m_extendedUI = false;
    int m_horzExtent = 0;

    // The low two style bits choose the combo kind. CBS_DROPDOWN and CBS_SIMPLE get an edit child;
    // the remaining kind paints the selected text on its face.
    UINT Kind() const { return Style() & 3; }
    bool HasEdit() const { return Kind() == CBS_DROPDOWN || Kind() == CBS_SIMPLE; }
    int Count() const { return (int)m_items.size(); }
    bool Valid(int i) const { return i >= 0 && i < Count(); }

    // Measures one line of the window's font through a client DC the first time it is needed, then
    // returns the cached value.
    int ItemHeight() {
        if (m_itemHeight <= 0) {
            ClientDCScope dc(m_hwnd, Font());
            m_itemHeight = LineHeight(dc.hdc());
        }
        return m_itemHeight;
    }
    // Eight pixels of border and padding around one row. For example, a 13-pixel line gives a
    // 21-pixel face, and WM_CREATE, WM_WINDOWPOSCHANGING and WM_SETFONT all force the window to
    // that height.
    int FaceHeight() { return ItemHeight() + 8; }

    // The left edge is kButtonWidth from the inset right edge, but never left of c.left+2. For
    // example, a 100-pixel client gives left = max(2, 100-2-16) = 82 and right = 98.
    RECT ButtonRect() {
        RECT c = Client();
        return RECT{std::max<LONG>(c.left + 2, c.right - 2 - kButtonWidth), c.top + 2, c.right - 2,
                    c.bottom - 2};
    }
    // The area between the left border and the arrow button. The edit child is placed one pixel
    // inside it, and Paint fills it with the parent's control brush.
    RECT FieldRect() {
        RECT c = Client();
        RECT b = ButtonRect();
        return RECT{c.left + 2, c.top + 2, b.left, c.bottom - 2};
    }

    // Counts the rows that fit in m_dropHeight after 2 pixels of border, capped at the item count
    // but never below 1. For example, dropHeight 100 and item height 16 give 98/16 = 6 rows; with
    // only 4 items it gives 4.
    int VisibleRows() {
        int rows = std::max(1, (m_dropHeight - 2) / std::max(1, ItemHeight()));
        return std::max(1, std::min(rows, std::max(1, Count())));
    }

    // The dropped list's window rectangle on the screen.
    RECT ListRect() {
        // The list opens below the combo, at least as wide as the combo. If its bottom would pass
        // the screen height and there is room above the combo, it opens above instead. For
        // example, 6 rows of 16 pixels give a height of 6*16+2 = 98.
        RECT w;
        ::GetWindowRect(m_hwnd, &w);
        int width = std::max<int>(w.right - w.left, m_droppedWidth);
        int height = VisibleRows() * ItemHeight() + 2;
        RECT r{w.left, w.bottom, w.left + width, w.bottom + height};
        ScreenMetrics screen = GetScreenMetrics();
        if (r.bottom > screen.height && w.top - height >= 0)
            r = RECT{w.left, w.top - height, w.left + width, w.top};
        return r;
    }

    // m_settingEdit brackets only the SetWindowText call, so its change notifications are muted.
    // The EM_SETSEL that follows then selects the whole new text.
    void SetEditText(const std::string& text) {
        if (!m_edit)
            return;
        m_settingEdit = true;
        ::SetWindowText(m_edit, text.c_str());
        m_settingEdit = false;
        ::SendMessage(m_edit, EM_SETSEL, 0, -1);
    }

    // A selection set by code: it sends no notification. An index out of range clears the
    // selection and empties the edit. The field and any open list are repainted.
    void Select(int i) {
        m_sel = Valid(i) ? i : -1;
        if (HasEdit())
            SetEditText(Valid(m_sel) ? m_items[(size_t)m_sel].text : std::string());
        Redraw();
        if (m_list)
            ::InvalidateRect(m_list, nullptr, FALSE);
    }

    // A choice of the user: selects and tells the parent when the selection changed.
    void UserSelect(int i) {
        if (!Valid(i))
            return;
        HWND self = m_hwnd;
        // This must be worked out before Select, because Select overwrites m_sel.
        bool changed = i != m_sel;
        Select(i);
        m_hot = i;
        EnsureListShows(i);
        // CBN_SELCHANGE goes out only after the selection, highlight and scroll position are
        // updated, so the parent's handler sees the new state.
        if (changed)
            NotifyCommand(CBN_SELCHANGE);
        (void)self;
    }

    // Scrolls as little as possible to bring row i into view, then clamps. For example, with 6
    // rows, m_top 0 and i 8, m_top becomes 8-6+1 = 3, which shows rows 3 to 8. The list's scroll
    // box follows.
    void EnsureListShows(int i) {
        int rows = VisibleRows();
        if (i < m_top)
            m_top = i;
        else if (i >= m_top + rows)
            m_top = i - rows + 1;
        m_top = std::clamp(m_top, 0, std::max(0, Count() - rows));
        if (m_list) {
            SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, m_top, 0};
            ::SetScrollInfo(m_list, SB_VERT, &si, TRUE);
            ::InvalidateRect(m_list, nullptr, FALSE);
        }
    }

    void OpenList();
    void CloseList(bool ok);

    // Any notification may lead the parent to destroy the combo, so the handle is saved and
    // checked with IsWindow before members are touched again. An invalid i, meaning no highlighted
    // row, still sends CBN_SELENDOK and closes the list.
    void Choose(int i) {
        HWND self = m_hwnd;
        if (Valid(i))
            UserSelect(i);
        if (!::IsWindow(self))
            return;
        NotifyCommand(CBN_SELENDOK);
        if (::IsWindow(self))
            CloseList(true);
    }

    // Ends a drop without a choice: CBN_SELENDCANCEL, then a close that sends CBN_CLOSEUP, but
    // only while the window still exists.
    void Cancel() {
        HWND self = m_hwnd;
        NotifyCommand(CBN_SELENDCANCEL);
        if (::IsWindow(self))
            CloseList(false);
    }

    // Row of the open list under a point in the combo's client coordinates (-1: none); *inList tells whether
    // the point is over the list window at all, *inScroll whether over its scroll bar.
    int ListRowAt(POINT comboPt, bool* inList, bool* inScroll) {
        *inList = false;
        *inScroll = false;
        // Mouse points reach the combo because it holds the capture, so they are mapped through
        // screen coordinates into the list window.
        if (!m_list)
            return -1;
        POINT screen = comboPt;
        ::ClientToScreen(m_hwnd, &screen);
        RECT wr;
        ::GetWindowRect(m_list, &wr);
        if (!::PtInRect(&wr, screen))
            return -1;
        *inList = true;
        POINT local = screen;
        ::ScreenToClient(m_list, &local);
        RECT lc;
        ::GetClientRect(m_list, &lc);
        // An x at or beyond the list's client width falls in the non-client strip on the right,
        // where the vertical scroll bar sits, and counts as the bar.
        if (local.x >= lc.right) {
            *inScroll = true;
            return -1;
        }
        if (local.y < 0 || local.y >= lc.bottom)
            return -1;
        // For example, with m_top 3, item height 16 and local y 40, the row is 3 + 40/16 = 5. A
        // row past the last item gives -1.
        int row = m_top + local.y / std::max(1, ItemHeight());
        return Valid(row) ? row : -1;
    }

    // Imitates a click on the list's scroll bar, since under capture the combo receives the click.
    // The top kScrollBarSize pixels act as the up arrow (one row), the bottom ones as the down
    // arrow, the upper half of the track as page up and the lower half as page down.
    void ScrollListFromBar(POINT comboPt) {
        POINT screen = comboPt;
        ::ClientToScreen(m_hwnd, &screen);
        RECT wr;
        ::GetWindowRect(m_list, &wr);
        int rows = VisibleRows();
        if (screen.y < wr.top + kScrollBarSize)
            m_top -= 1;
        else if (screen.y >= wr.bottom - kScrollBarSize)
            m_top += 1;
        else if (screen.y < (wr.top + wr.bottom) / 2)
            m_top -= rows;
        else
            m_top += rows;
        m_top = std::clamp(m_top, 0, std::max(0, Count() - rows));
        SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, m_top, 0};
        ::SetScrollInfo(m_list, SB_VERT, &si, TRUE);
        ::InvalidateRect(m_list, nullptr, FALSE);
    }

    // Searches in a circle starting just after startAfter, so every item is tried exactly once.
    // For example, with n 5 and startAfter 3, it checks 4, 0, 1, 2, 3. A startAfter below -1 or
    // past the end starts at item 0. It returns CB_ERR when the list is empty, the text is null or
    // nothing matches.
    int Find(int startAfter, const char* text, bool exact) const {
        int n = Count();
        if (n == 0 || !text)
            return CB_ERR;
        std::string t = text;
        int start = (startAfter < -1 || startAfter >= n) ? -1 : startAfter;
        for (int k = 1; k <= n; ++k) {
            int i = (start + k) % n;
            const std::string& s = m_items[(size_t)i].text;
            if (exact ? CompareListText(s, t) == 0 : ListTextStartsWith(s, t))
                return i;
        }
        return CB_ERR;
    }

    // A null text becomes an empty item. Any index outside 0..Count(), such as -1, appends. It
    // returns the index actually used.
    int Insert(int index, const char* text) {
        ComboItem it;
        it.text = text ? text : "";
        if (index < 0 || index > Count())
            index = Count();
        m_items.insert(m_items.begin() + index, std::move(it));
        // m_sel and m_hot at or after the insertion point move down by one, so they stay on the
        // same items.
        if (m_sel >= index)
            ++m_sel;
        if (m_hot >= index)
            ++m_hot;
        if (m_list)
            RelayoutList();
        return index;
    }

    // Brings an open list up to date after its item count changes. It adds or removes WS_VSCROLL
    // with SWP_FRAMECHANGED so the frame is recomputed, moves and resizes the list to ListRect,
    // and resets the scroll range with one page equal to VisibleRows().
    void RelayoutList() {
        if (!m_list)
            return;
        RECT r = ListRect();
        bool bar = Count() > VisibleRows();
        DWORD style = (DWORD)::GetWindowLongPtr(m_list, GWL_STYLE);
        if (bar != ((style & WS_VSCROLL) != 0)) {
            ::SetWindowLongPtr(m_list, GWL_STYLE,
                               (LONG_PTR)(bar ? (style | WS_VSCROLL) : (style & ~WS_VSCROLL)));
            ::SetWindowPos(m_list, nullptr, 0, 0, 0, 0,
                           SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        }
        ::SetWindowPos(m_list, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
        if (bar) {
            SCROLLINFO si{
                sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, Count() - 1, (UINT)VisibleRows(), m_top, 0};
            ::SetScrollInfo(m_list, SB_VERT, &si, TRUE);
        }
        ::InvalidateRect(m_list, nullptr, FALSE);
    }

    // Keys that move the selection; true when handled.
    bool NavigationKey(UINT vk) {
        // While the list is dropped, keys move from the highlighted row rather than the selection.
        // UserSelect then selects that row too, so the field follows the highlight.
        int cur = m_dropped ? m_hot : m_sel;
        int target;
        int page = VisibleRows();
        switch (vk) {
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
                // Paging moves one row less than a page, so the previous edge row stays in view.
                // For example, with 6 rows visible, page down moves from 10 to 15.
                target = cur - (page - 1);
                break;
            case VK_NEXT:
                target = cur + (page - 1);
                break;
            default:
                return false;
        }
        // With no items, the key still counts as handled, so nothing else acts on it.
        if (Count() == 0)
            return true;
        // When nothing is current, up, left and page up start at the last item and the other keys
        // at the first.
        if (cur < 0)
            target = (vk == VK_UP || vk == VK_LEFT || vk == VK_PRIOR) ? Count() - 1 : 0;
        target = std::clamp(target, 0, Count() - 1);
        UserSelect(target);
        return true;
    }

    // Messages of the edit child that the combo takes first; true when consumed.
    bool EditMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
        *result = 0;
        switch (message) {
            case WM_KEYDOWN:
                if (wParam == VK_F4) {
                    m_dropped ? Cancel() : OpenList();
                    return true;
                }
                if (m_dropped && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
                    if (wParam == VK_RETURN)
                        Choose(m_hot);
                    else
                        Cancel();
                    return true;
                }
                // Up and down always change the selection, even when the list is closed. Page keys
                // are taken only while dropped. Left and right stay with the edit for caret
                // movement.
                if (wParam == VK_UP || wParam == VK_DOWN ||
                    (m_dropped && (wParam == VK_PRIOR || wParam == VK_NEXT))) {
                    NavigationKey((UINT)wParam);
                    return true;
                }
                return false;
            // Alt+Down or Alt+Up opens the closed list, or chooses the highlighted row when it is
            // open.
            case WM_SYSKEYDOWN:
                if (wParam == VK_DOWN || wParam == VK_UP) {
                    m_dropped ? Choose(m_hot) : OpenList();
                    return true;
                }
                return false;
            case WM_CHAR:
                // While dropped, the Enter (13) and Esc (27) characters are swallowed so the edit
                // does not act on them.
                if (m_dropped && (wParam == 13 || wParam == 27))
                    return true;
                return false;
            // The edit's own dialog code is kept, and DLGC_WANTALLKEYS is added while dropped so
            // the dialog does not take Enter or Esc as its default or cancel buttons.
            case WM_GETDLGCODE: {
                auto* proc = platform::GetWindowProcedure(m_edit);
                LRESULT code = proc ? proc->WndProc(m_edit, message, wParam, lParam) : 0;
                if (m_dropped)
                    code |= DLGC_WANTALLKEYS;
                *result = code;
                return true;
            }
            default:
                return false;
        }
    }

protected:
    void Paint(HDC hdc) override {
        RECT c = Client();
        const bool enabled = Enabled();
        FillSys(hdc, c, COLOR_BTNFACE);
        DrawEdge3d(hdc, c, EdgeKind::Sunken);
        RECT field = FieldRect();
        // The parent picks the field brush and sets the text color through its control-color
        // handler: the edit kind when enabled, the static kind when disabled. The text color is
        // then read back from the DC.
        HBRUSH brush = ControlColors(m_hwnd, hdc, enabled ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
        COLORREF textColor = GetTextColor(hdc);
        FillRect(hdc, &field, brush);
        // Only the kind without an edit paints the selected text; an edit child paints its own.
        if (!HasEdit()) {
            RECT sel = field;
            InflateRect(&sel, -1, -1);
            // The highlight and focus rectangle are shown only while focused and closed; while
            // dropped, the list shows the highlight instead.
            bool focused = Focused() && !m_dropped;
            const char* text = Valid(m_sel) ? m_items[(size_t)m_sel].text.c_str() : "";
            if (focused) {
                FillSys(hdc, sel, COLOR_HIGHLIGHT);
            }
            RECT t = sel;
            t.left += 2;
            DrawControlText(hdc, text, -1, t, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT, enabled,
                            focused ? GetSysColor(COLOR_HIGHLIGHTTEXT) : textColor);
            if (focused)
                DrawFocusRect(hdc, &sel);
        }
        // The arrow looks pressed only while the press that opened the list is still held.
        DrawArrowButton(hdc, ButtonRect(), 1, m_dropped && m_openPress, enabled);
    }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// The pop-up list window. It paints and scrolls entirely from its combo's state, and without a
// combo it paints only the background.
class ComboListProcedure : public ControlProcedure {
public:
    // Set by OpenList right after creation. Until then Combo() is null and nothing but the
    // background is painted.
    HWND m_combo = nullptr;

protected:
    ComboProcedure* Combo() const { return ProcedureOf<ComboProcedure>(m_combo); }

    HFONT ListFont() const { return m_combo ? WindowFont(m_combo) : DefaultControlFont(); }

    // Draws rows from m_top down until one would start below the client area. Row i lies at y = (i
    // - m_top) * h, and only the highlighted row m_hot is drawn selected.
    void Paint(HDC hdc) override {
        ComboProcedure* combo = Combo();
        RECT c = Client();
        HBRUSH brush =
            m_combo ? ControlColors(m_combo, hdc, WM_CTLCOLORLISTBOX) : GetSysColorBrush(COLOR_WINDOW);
        COLORREF back = BrushColor(brush, GetSysColor(COLOR_WINDOW));
        COLORREF textColor = GetTextColor(hdc);
        FillRect(hdc, &c, brush);
        if (!combo)
            return;
        HGDIOBJ old = SelectObject(hdc, ListFont());
        int h = combo->ItemHeight();
        for (int i = combo->m_top; i < combo->Count(); ++i) {
            RECT r{c.left, (i - combo->m_top) * h, c.right, (i - combo->m_top + 1) * h};
            if (r.top >= c.bottom)
                break;
            DrawListRow(hdc, r, combo->m_items[(size_t)i].text.c_str(), i == combo->m_hot, false, true,
                        textColor, back);
        }
        SelectObject(hdc, old);
    }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case WM_PAINT:
            case WM_PRINTCLIENT:
                return DoPaint(message, wParam);
            case WM_ERASEBKGND:
                return 1;
            // Clicking the list does not activate it, so focus and activation stay with the
            // combo's window.
            case WM_MOUSEACTIVATE:
                return MA_NOACTIVATE;
            // Handles the list's own scroll bar messages. Thumb tracking takes the position from
            // HIWORD(wParam), and the result is clamped like every other top-row change.
            case WM_VSCROLL:
                if (ComboProcedure* combo = Combo()) {
                    int rows = combo->VisibleRows();
                    int top = combo->m_top;
                    switch (LOWORD(wParam)) {
                        case SB_LINEUP:
                            --top;
                            break;
                        case SB_LINEDOWN:
                            ++top;
                            break;
                        case SB_PAGEUP:
                            top -= rows;
                            break;
                        case SB_PAGEDOWN:
                            top += rows;
                            break;
                        case SB_THUMBPOSITION:
                        case SB_THUMBTRACK:
                            top = HIWORD(wParam);
                            break;
                        // Other codes, such as the end-of-scroll notice, change nothing.
                        default:
                            return 0;
                    }
                    combo->m_top = std::clamp(top, 0, std::max(0, combo->Count() - rows));
                    SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, combo->m_top, 0};
                    ::SetScrollInfo(m_hwnd, SB_VERT, &si, TRUE);
                    Redraw();
                }
                return 0;
            default:
                return Default(message, wParam, lParam);
        }
    }
};

// CBN_DROPDOWN goes out before anything is measured, so the parent can still change the items. If
// the parent destroyed the combo, or opened it during the notification, this call stops.
void ComboProcedure::OpenList() {
    if (m_dropped || !Enabled())
        return;
    HWND self = m_hwnd;
    NotifyCommand(CBN_DROPDOWN);
    if (!::IsWindow(self) || m_dropped)
        return;
    // The highlight starts on the current selection, and the view scrolls from the top to show it.
    m_hot = m_sel;
    m_top = 0;
    RECT r = ListRect();
    bool bar = Count() > VisibleRows();
    // A vertical scroll bar is created only when the items outnumber the visible rows.
    DWORD style = WS_POPUP | WS_BORDER | (bar ? WS_VSCROLL : 0);
    m_list = ::CreateWindowEx(WS_EX_TOOLWINDOW, "ComboLBox", "", style, r.left, r.top, r.right - r.left,
                              r.bottom - r.top, m_hwnd, nullptr, nullptr, nullptr);
    if (!m_list)
        return;
    if (auto* lp = ProcedureOf<ComboListProcedure>(m_list))
        lp->m_combo = m_hwnd;
    // The scroll range covers every item, with one page equal to the visible rows.
    if (bar) {
        SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, Count() - 1, (UINT)VisibleRows(), 0, 0};
        ::SetScrollInfo(m_list, SB_VERT, &si, FALSE);
    }
    m_dropped = true;
    EnsureListShows(std::max(0, m_hot));
    ::SetWindowPos(m_list, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ::SetCapture(m_hwnd);
    Redraw();
}

// Clears the state and m_list before destroying the list and releasing the capture. The
// WM_CAPTURECHANGED that the release may cause then finds m_dropped false and does nothing.
void ComboProcedure::CloseList(bool ok) {
    if (!m_dropped)
        return;
    m_dropped = false;
    m_openPress = false;
    m_pressInList = false;
    HWND list = m_list;
    m_list = nullptr;
    if (list)
        ::DestroyWindow(list);
    if (::GetCapture() == m_hwnd)
        ::ReleaseCapture();
    Redraw();
    // CBN_CLOSEUP is sent last, after the list is gone and the face is repainted.
    NotifyCommand(CBN_CLOSEUP);
}

LRESULT ComboProcedure::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_NCCREATE: {
            // WS_VSCROLL and WS_HSCROLL are for the dropped list; the selection field has no scroll bars.
            DWORD style = Style();
            if (style & (WS_VSCROLL | WS_HSCROLL))
                ::SetWindowLongPtr(m_hwnd, GWL_STYLE, (LONG_PTR)(style & ~(WS_VSCROLL | WS_HSCROLL)));
            return Default(message, wParam, lParam);
        }
        case WM_CREATE: {
            // The height asked for counts as face plus list. For example, cy 150 with a 21-pixel
            // face gives m_dropHeight 129, and the window is resized to 21 pixels tall.
            auto* cs = (CREATESTRUCT*)lParam;
            int face = FaceHeight();
            if (cs && cs->cy > face)
                m_dropHeight = cs->cy - face;
            ::SetWindowPos(m_hwnd, nullptr, 0, 0, cs ? cs->cx : 0, face,
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            if (HasEdit()) {
                RECT f = FieldRect();
                DWORD es = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | ES_LEFT;
                if (Style() & CBS_UPPERCASE)
                    es |= ES_UPPERCASE;
                if (Style() & CBS_LOWERCASE)
                    es |= ES_LOWERCASE;
                if (Style() & WS_DISABLED)
                    es |= WS_DISABLED;
                // The edit takes the combo's creation text, the fixed child id kComboEditId, and
                // the upper-case, lower-case and disabled styles of the combo.
                m_edit = ::CreateWindowEx(0, "Edit", cs && cs->lpszName ? cs->lpszName : "", es, f.left + 1,
                                          f.top + 1, std::max<int>(0, f.right - f.left - 2),
                                          std::max<int>(0, f.bottom - f.top - 2), m_hwnd,
                                          (HMENU)(UINT_PTR)kComboEditId, nullptr, nullptr);
                if (m_edit) {
                    ::SendMessage(m_edit, WM_SETFONT, (WPARAM)Font(), 0);
                    ::SetWindowLongPtr(m_edit, GWL_WNDPROC, (LONG_PTR)&EditHook);
                }
            }
            return 0;
        }
        // An open list is destroyed with the combo. No CBN_CLOSEUP is sent.
        case WM_DESTROY:
            if (m_list) {
                HWND list = m_list;
                m_list = nullptr;
                m_dropped = false;
                ::DestroyWindow(list);
            }
            return 0;
        case WM_PAINT:
        case WM_PRINTCLIENT:
            return DoPaint(message, wParam);
        case WM_ERASEBKGND:
            return 1;
        // Every resize is forced to the face height. Any extra height asked for becomes the list
        // height, following the same rule as WM_CREATE.
        case WM_WINDOWPOSCHANGING: {
            auto* wp = (WINDOWPOS*)lParam;
            if (wp && !(wp->flags & SWP_NOSIZE)) {
                int face = FaceHeight();
                if (wp->cy != face) {
                    if (wp->cy > face)
                        m_dropHeight = wp->cy - face;
                    wp->cy = face;
                }
            }
            return 0;
        }
        // Keeps the edit one pixel inside the field when the width changes.
        case WM_SIZE:
            if (m_edit) {
                RECT f = FieldRect();
                ::MoveWindow(m_edit, f.left + 1, f.top + 1, std::max<int>(0, f.right - f.left - 2),
                             std::max<int>(0, f.bottom - f.top - 2), TRUE);
            }
            Redraw();
            return 0;
        case WM_SETFONT: {
            LRESULT r = Default(message, wParam, lParam);
            // Drops the cached height, so the face is resized and the list measured with the new
            // font.
            m_itemHeight = 0;
            if (m_edit)
                ::SendMessage(m_edit, WM_SETFONT, wParam, lParam);
            RECT w;
            ::GetWindowRect(m_hwnd, &w);
            ::SetWindowPos(m_hwnd, nullptr, 0, 0, w.right - w.left, FaceHeight(),
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            Redraw();
            return r;
        }
        case WM_ENABLE:
            if (m_edit)
                ::EnableWindow(m_edit, (BOOL)wParam);
            // Disabling the combo closes an open list without a choice and without
            // CBN_SELENDCANCEL.
            if (!wParam && m_dropped)
                CloseList(false);
            Redraw();
            return 0;
        case WM_GETDLGCODE:
            // While dropped, the combo takes every key, so Enter, Esc and Tab reach it rather than
            // the dialog.
            return DLGC_WANTARROWS | DLGC_WANTCHARS | (m_dropped ? DLGC_WANTALLKEYS : 0);
        case WM_SETFOCUS:
            // A combo with an edit passes focus on to the edit. Its CBN_SETFOCUS then comes from
            // the edit's EN_SETFOCUS.
            if (m_edit) {
                ::SetFocus(m_edit);
                ::SendMessage(m_edit, EM_SETSEL, 0, -1);
                return 0;
            }
            Redraw();
            NotifyCommand(CBN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS: {
            HWND to = (HWND)wParam;
            // Focus moving into the combo's own edit is not a loss. With an edit, CBN_KILLFOCUS
            // comes from EN_KILLFOCUS instead of from here.
            if (m_edit && to == m_edit)
                return 0;
            if (m_dropped)
                Cancel();
            Redraw();
            if (!m_edit)
                NotifyCommand(CBN_KILLFOCUS);
            return 0;
        }
        case WM_COMMAND: {
            // Only the edit's notifications are read here; they are translated into the combo's
            // CBN_ codes for the parent.
            if ((HWND)lParam != m_edit || !m_edit)
                return 0;
            switch (HIWORD(wParam)) {
                case EN_CHANGE:
                    if (!m_settingEdit)
                        NotifyCommand(CBN_EDITCHANGE);
                    break;
                case EN_UPDATE:
                    if (!m_settingEdit)
                        NotifyCommand(CBN_EDITUPDATE);
                    break;
                case EN_SETFOCUS:
                    NotifyCommand(CBN_SETFOCUS);
                    break;
                case EN_KILLFOCUS: {
                    HWND to = ::GetFocus();
                    // Focus moving from the edit to the combo itself is not a loss, since
                    // WM_SETFOCUS hands it straight back to the edit.
                    if (to != m_hwnd) {
                        if (m_dropped)
                            Cancel();
                        NotifyCommand(CBN_KILLFOCUS);
                    }
                    break;
                }
                default:
                    break;
            }
            return 0;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            // While dropped, clicks arrive under capture from anywhere on the screen. A click in
            // the list only highlights; the choice is made on release. A click outside the list,
            // including one on the combo face, cancels.
            if (m_dropped) {
                bool inList, inScroll;
                int row = ListRowAt(p, &inList, &inScroll);
                if (inScroll) {
                    ScrollListFromBar(p);
                    return 0;
                }
                if (inList) {
                    m_pressInList = true;
                    if (row >= 0 && row != m_hot) {
                        m_hot = row;
                        ::InvalidateRect(m_list, nullptr, FALSE);
                    }
                    return 0;
                }
                Cancel();
                return 0;
            }
            if (!Enabled())
                return 0;
            // With an edit, clicking the field only focuses the edit and only the arrow button
            // opens the list. Without one, a click anywhere on the face opens it.
            if (m_edit) {
                ::SetFocus(m_edit);
                RECT b = ButtonRect();
                if (!::PtInRect(&b, p))
                    return 0;
            } else if (!Focused()) {
                ::SetFocus(m_hwnd);
            }
            // Setting the focus sends notifications to the parent, which may destroy the combo.
            if (!::IsWindow(m_hwnd))
                return 0;
            OpenList();
            // Records that the opening press is still held, so dragging to a row and releasing
            // there chooses it in one motion.
            m_openPress = m_dropped;
            Redraw();
            return 0;
        }
        case WM_MOUSEMOVE:
            if (m_dropped) {
                bool inList, inScroll;
                int row = ListRowAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, &inList, &inScroll);
                if (row >= 0 && row != m_hot) {
                    m_hot = row;
                    ::InvalidateRect(m_list, nullptr, FALSE);
                }
            }
            return 0;
        case WM_LBUTTONUP:
            if (m_dropped) {
                bool inList, inScroll;
                int row = ListRowAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, &inList, &inScroll);
                bool wasOpenPress = m_openPress;
                m_openPress = false;
                // A release chooses a row only if the press started in the list or was the opening
                // press. Any other release leaves the list open.
                if (row >= 0 && (m_pressInList || wasOpenPress)) {
                    m_pressInList = false;
                    Choose(row);
                    return 0;
                }
                m_pressInList = false;
                Redraw();
            }
            return 0;
        case WM_CAPTURECHANGED:
            // The capture went to another window. The drop ends as a cancel, and the capture is
            // not released because the combo no longer holds it.
            if (m_dropped && (HWND)lParam != m_hwnd) {
                HWND self = m_hwnd;
                NotifyCommand(CBN_SELENDCANCEL);
                if (::IsWindow(self) && m_dropped) {
                    m_dropped = false;
                    HWND list = m_list;
                    m_list = nullptr;
                    if (list)
                        ::DestroyWindow(list);
                    Redraw();
                    NotifyCommand(CBN_CLOSEUP);
                }
            }
            return 0;
        case WM_MOUSEWHEEL:
            if (m_dropped) {
                int rows = VisibleRows();
                // Each notch scrolls three rows. For example, a delta of 120 moves m_top up by 3,
                // and -240 moves it down by 6.
                m_top = std::clamp(m_top - 3 * (short)HIWORD(wParam) / WHEEL_DELTA, 0,
                                   std::max(0, Count() - rows));
                SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, m_top, 0};
                ::SetScrollInfo(m_list, SB_VERT, &si, TRUE);
                ::InvalidateRect(m_list, nullptr, FALSE);
                return 0;
            }
            return Default(message, wParam, lParam);
        case WM_KEYDOWN:
            if (wParam == VK_F4) {
                m_dropped ? Cancel() : OpenList();
                return 0;
            }
            if (m_dropped && wParam == VK_RETURN) {
                Choose(m_hot);
                return 0;
            }
            if (m_dropped && wParam == VK_ESCAPE) {
                Cancel();
                return 0;
            }
            // When the list is closed, the navigation keys change the selection directly and send
            // CBN_SELCHANGE.
            if (NavigationKey((UINT)wParam))
                return 0;
            return Default(message, wParam, lParam);
        case WM_SYSKEYDOWN:
            if (wParam == VK_DOWN || wParam == VK_UP) {
                m_dropped ? Choose(m_hot) : OpenList();
                return 0;
            }
            return Default(message, wParam, lParam);
        case WM_CHAR: {
            // Only the kind without an edit searches by typed character, and control characters
            // below 32 are ignored. The search starts after the current item, so pressing the same
            // letter again moves through every item that starts with it.
            if (m_edit || wParam < 32)
                return 0;
            char prefix[2] = {(char)wParam, 0};
            int i = Find(m_dropped ? m_hot : m_sel, prefix, false);
            if (i != CB_ERR)
                UserSelect(i);
            return 0;
        }
        case WM_SETTEXT: {
            // With an edit, the text goes into the edit and is also stored as the window text.
            // Without one, the text must match an item exactly, or the result is CB_ERR and
            // nothing changes.
            const char* text = lParam ? (const char*)lParam : "";
            if (m_edit) {
                SetEditText(text);
                Default(message, wParam, lParam);
                return TRUE;
            }
            int i = Find(-1, text, true);
            if (i == CB_ERR)
                return CB_ERR;
            Select(i);
            return TRUE;
        }
        case WM_GETTEXT: {
            if (!lParam || wParam == 0)
                return 0;
            std::string s = m_edit ? WindowTextOf(m_edit) : (Valid(m_sel) ? m_items[(size_t)m_sel].text : "");
            // At most wParam-1 characters are copied, plus a terminator. For example, wParam 4
            // with "Hello" gives "Hel" and returns 3.
            int n = std::min((int)wParam - 1, (int)s.size());
            std::memcpy((char*)lParam, s.data(), (size_t)n);
            ((char*)lParam)[n] = 0;
            return n;
        }
        case WM_GETTEXTLENGTH:
            if (m_edit)
                return ::GetWindowTextLength(m_edit);
            return Valid(m_sel) ? (LRESULT)m_items[(size_t)m_sel].text.size() : 0;
        case WM_CUT:
        case WM_COPY:
        case WM_PASTE:
        case WM_CLEAR:
            return m_edit ? ::SendMessage(m_edit, message, wParam, lParam) : 0;
        case CB_ADDSTRING: {
            const char* text = (const char*)lParam;
            int index = Count();
            // A sorted combo inserts after every item that compares less than or equal, so equal
            // texts keep the order they were added. For example, adding "b" to [a, c] gives index
            // 1.
            if (Style() & CBS_SORT) {
                std::string t = text ? text : "";
                index = 0;
                while (index < Count() && CompareListText(m_items[(size_t)index].text, t) <= 0)
                    ++index;
            }
            return Insert(index, text);
        }
        case CB_INSERTSTRING:
            // An index of -1, or any other out-of-range index, appends through Insert.
            return Insert((int)(LONG)wParam, (const char*)lParam);
        // Returns the number of items left. A deleted selection becomes -1, and selections after
        // it move up by one.
        case CB_DELETESTRING: {
            int i = (int)wParam;
            if (!Valid(i))
                return CB_ERR;
            m_items.erase(m_items.begin() + i);
            if (m_sel == i)
                m_sel = -1;
            else if (m_sel > i)
                --m_sel;
            // Pulls the highlight back onto the new last item, or to -1 when the list is now
            // empty.
            if (m_hot >= Count())
                m_hot = Count() - 1;
            if (m_list)
                RelayoutList();
            Redraw();
            return Count();
        }
        case CB_RESETCONTENT:
            m_items.clear();
            m_sel = m_hot = -1;
            m_top = 0;
            if (m_edit)
                SetEditText(std::string());
            if (m_list)
                RelayoutList();
            Redraw();
            return CB_OKAY;
        case CB_GETCOUNT:
            return Count();
        case CB_GETCURSEL:
            return m_sel;
        // Selects without sending a notification. An out-of-range index clears the selection and
        // returns CB_ERR. An open list moves its highlight to the selection.
        case CB_SETCURSEL: {
            int i = (int)(LONG)wParam;
            Select(i);
            if (m_dropped) {
                m_hot = m_sel;
                EnsureListShows(std::max(0, m_sel));
            }
            return Valid(i) ? i : CB_ERR;
        }
        case CB_GETLBTEXT: {
            int i = (int)wParam;
            if (!Valid(i) || !lParam)
                return CB_ERR;
            const std::string& s = m_items[(size_t)i].text;
            // Copies the text with its terminator, so the caller's buffer must hold
            // CB_GETLBTEXTLEN + 1 characters.
            std::memcpy((char*)lParam, s.c_str(), s.size() + 1);
            return (LRESULT)s.size();
        }
        case CB_GETLBTEXTLEN:
            return Valid((int)wParam) ? (LRESULT)m_items[wParam].text.size() : CB_ERR;
        case CB_GETITEMDATA:
            return Valid((int)wParam) ? (LRESULT)m_items[wParam].data : CB_ERR;
        case CB_SETITEMDATA:
            if (!Valid((int)wParam))
                return CB_ERR;
            m_items[wParam].data = (ULONG_PTR)lParam;
            return CB_OKAY;
        case CB_FINDSTRING:
            return Find((int)(LONG)wParam, (const char*)lParam, false);
        case CB_FINDSTRINGEXACT:
            return Find((int)(LONG)wParam, (const char*)lParam, true);
        case CB_SELECTSTRING: {
            int i = Find((int)(LONG)wParam, (const char*)lParam, false);
            if (i != CB_ERR)
                Select(i);
            return i;
        }
        case CB_SHOWDROPDOWN:
            // Opening this way still sends CBN_DROPDOWN. Closing sends CBN_CLOSEUP but not
            // CBN_SELENDCANCEL.
            if (wParam)
                OpenList();
            else
                CloseList(false);
            return TRUE;
        case CB_GETDROPPEDSTATE:
            return m_dropped ? TRUE : FALSE;
        case CB_GETDROPPEDCONTROLRECT:
            // While closed, this reports where the list would appear if it opened now.
            if (lParam) {
                if (m_list)
                    ::GetWindowRect(m_list, (RECT*)lParam);
                else
                    *(RECT*)lParam = ListRect();
            }
            return CB_OKAY;
        case CB_SETITEMHEIGHT:
            // Accepted for the selection field but changes nothing; the face height always follows
            // the item height through FaceHeight.
            if ((int)(LONG)wParam == -1) {
                // The selection field: the face follows the item height.
                return CB_OKAY;
            }
            if (LOWORD(lParam) == 0)
                return CB_ERR;
            // Sets the item height, then resizes the face to match: 8 pixels more than the item
            // height.
            m_itemHeight = LOWORD(lParam);
            {
                RECT w;
                ::GetWindowRect(m_hwnd, &w);
                ::SetWindowPos(m_hwnd, nullptr, 0, 0, w.right - w.left, FaceHeight(),
                               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
            return CB_OKAY;
        case CB_GETITEMHEIGHT:
            // For the selection field, this reports the face minus 6. For example, an item height
            // of 13 gives 21 - 6 = 15.
            return (int)(LONG)wParam == -1 ? FaceHeight() - 6 : ItemHeight();
        case CB_LIMITTEXT:
            if (!m_edit)
                return FALSE;
            ::SendMessage(m_edit, EM_LIMITTEXT, wParam, 0);
            return TRUE;
        case CB_GETEDITSEL:
            if (!m_edit)
                return CB_ERR;
            return ::SendMessage(m_edit, EM_GETSEL, wParam, lParam);
        // The range arrives as two signed 16-bit halves, so an end of -1 stays -1 when it is
        // passed to the edit.
        case CB_SETEDITSEL:
            if (!m_edit)
                return CB_ERR;
            ::SendMessage(m_edit, EM_SETSEL, (WPARAM)(LONG_PTR)(short)LOWORD(lParam),
                          (LPARAM)(short)HIWORD(lParam));
            return TRUE;
        case CB_SETEXTENDEDUI:
            m_extendedUI = wParam != 0;
            return CB_OKAY;
        case CB_GETEXTENDEDUI:
            return m_extendedUI;
        case CB_GETDROPPEDWIDTH:
            // The width reported is never less than the combo's client width.
            return std::max<int>(m_droppedWidth, Client().right);
        case CB_SETDROPPEDWIDTH:
            m_droppedWidth = (int)wParam;
            return std::max<int>(m_droppedWidth, Client().right);
        case CB_GETTOPINDEX:
            return m_top;
        case CB_SETTOPINDEX:
            if (!Valid((int)wParam))
                return CB_ERR;
            m_top = (int)wParam;
            return CB_OKAY;
        case CB_GETHORIZONTALEXTENT:
            return m_horzExtent;
        case CB_SETHORIZONTALEXTENT:
            m_horzExtent = (int)wParam;
            return 0;
        // Reserves nothing and returns the current item count.
        case CB_INITSTORAGE:
            return (LRESULT)m_items.size();
        default:
            return Default(message, wParam, lParam);
    }
}

} // namespace

// The drop-down combo's edit: keys for the combo first, then the edit's own procedure.
LRESULT EditHook(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND combo = ::GetParent(hWnd);
    // The combo gets the first look at each of its edit's messages; anything it does not consume
    // goes to the edit's registered procedure, or to DefWindowProc when there is none.
    if (auto* cp = ProcedureOf<ComboProcedure>(combo)) {
        LRESULT r = 0;
        if (cp->EditMessage(message, wParam, lParam, &r))
            return r;
    }
    auto* proc = platform::GetWindowProcedure(hWnd);
    return proc ? proc->WndProc(hWnd, message, wParam, lParam)
                : ::DefWindowProc(hWnd, message, wParam, lParam);
}

// Registers both window classes. The list class gets CS_DBLCLKS.
void RegisterComboBoxClass() {
    RegisterControlClass<ComboProcedure, CComboBox>("ComboBox", DLGC_WANTARROWS | DLGC_WANTCHARS);
    RegisterControlClass<ComboListProcedure>("ComboLBox", 0, CS_DBLCLKS);
}

} // namespace platform::ui

// ---------------------------------------------------------------------------------------------------------------
// CComboBox

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    // The combo's kind and sort style come from dwStyle, and the height of rect counts as face
    // plus dropped list.
    return CWnd::Create("ComboBox", nullptr, dwStyle, rect, pParentWnd, nID);
}

int CComboBox::GetCount() const {
    return (int)::SendMessage(m_hWnd, CB_GETCOUNT, 0, 0);
}
int CComboBox::GetCurSel() const {
    return (int)::SendMessage(m_hWnd, CB_GETCURSEL, 0, 0);
}
int CComboBox::SetCurSel(int nSelect) {
    return (int)::SendMessage(m_hWnd, CB_SETCURSEL, (WPARAM)(LONG_PTR)nSelect, 0);
}
DWORD CComboBox::GetEditSel() const {
    return (DWORD)::SendMessage(m_hWnd, CB_GETEDITSEL, 0, 0);
}
BOOL CComboBox::LimitText(int nMaxChars) {
    return (BOOL)::SendMessage(m_hWnd, CB_LIMITTEXT, nMaxChars, 0);
}
// MAKELPARAM packs each position into 16 bits, and CB_SETEDITSEL sign-extends them back, so an end
// of -1 still means the end of the text.
BOOL CComboBox::SetEditSel(int nStartChar, int nEndChar) {
    return (BOOL)::SendMessage(m_hWnd, CB_SETEDITSEL, 0, MAKELPARAM(nStartChar, nEndChar));
}
DWORD_PTR CComboBox::GetItemData(int nIndex) const {
    return (DWORD_PTR)::SendMessage(m_hWnd, CB_GETITEMDATA, nIndex, 0);
}
int CComboBox::SetItemData(int nIndex, DWORD_PTR d) {
    return (int)::SendMessage(m_hWnd, CB_SETITEMDATA, nIndex, (LPARAM)d);
}
// The pointer travels as the item's data value, so it round-trips through CB_SETITEMDATA and
// CB_GETITEMDATA unchanged.
void* CComboBox::GetItemDataPtr(int nIndex) const {
    return (void*)GetItemData(nIndex);
}
int CComboBox::SetItemDataPtr(int nIndex, void* p) {
    return SetItemData(nIndex, (DWORD_PTR)p);
}
int CComboBox::GetLBText(int nIndex, LPTSTR lpszText) const {
    return (int)::SendMessage(m_hWnd, CB_GETLBTEXT, nIndex, (LPARAM)lpszText);
}
void CComboBox::GetLBText(int nIndex, CString& rString) const {
    // Asks for the length first. A negative length (CB_ERR) empties the string, and otherwise one
    // extra byte is sized in for the terminator that CB_GETLBTEXT writes.
    int n = GetLBTextLen(nIndex);
    if (n < 0) {
        rString.Empty();
        return;
    }
    std::string buf((size_t)n + 1, '\0');
    ::SendMessage(m_hWnd, CB_GETLBTEXT, nIndex, (LPARAM)buf.data());
    rString = CString(buf.c_str());
}
int CComboBox::GetLBTextLen(int nIndex) const {
    return (int)::SendMessage(m_hWnd, CB_GETLBTEXTLEN, nIndex, 0);
}
int CComboBox::SetItemHeight(int nIndex, UINT cy) {
    // The height goes in the low word. CB_SETITEMHEIGHT rejects 0 and ignores an index of -1.
    return (int)::SendMessage(m_hWnd, CB_SETITEMHEIGHT, (WPARAM)(LONG_PTR)nIndex, MAKELPARAM(cy, 0));
}
int CComboBox::GetItemHeight(int nIndex) const {
    return (int)::SendMessage(m_hWnd, CB_GETITEMHEIGHT, (WPARAM)(LONG_PTR)nIndex, 0);
}
int CComboBox::FindStringExact(int nIndexStart, LPCTSTR s) const {
    return (int)::SendMessage(m_hWnd, CB_FINDSTRINGEXACT, (WPARAM)(LONG_PTR)nIndexStart, (LPARAM)s);
}
int CComboBox::SetExtendedUI(BOOL bExtended) {
    return (int)::SendMessage(m_hWnd, CB_SETEXTENDEDUI, bExtended, 0);
}
BOOL CComboBox::GetExtendedUI() const {
    return (BOOL)::SendMessage(m_hWnd, CB_GETEXTENDEDUI, 0, 0);
}
void CComboBox::GetDroppedControlRect(LPRECT r) const {
    ::SendMessage(m_hWnd, CB_GETDROPPEDCONTROLRECT, 0, (LPARAM)r);
}
BOOL CComboBox::GetDroppedState() const {
    return (BOOL)::SendMessage(m_hWnd, CB_GETDROPPEDSTATE, 0, 0);
}
int CComboBox::GetDroppedWidth() const {
    return (int)::SendMessage(m_hWnd, CB_GETDROPPEDWIDTH, 0, 0);
}
int CComboBox::SetDroppedWidth(UINT nWidth) {
    return (int)::SendMessage(m_hWnd, CB_SETDROPPEDWIDTH, nWidth, 0);
}
int CComboBox::GetTopIndex() const {
    return (int)::SendMessage(m_hWnd, CB_GETTOPINDEX, 0, 0);
}
int CComboBox::SetTopIndex(int nIndex) {
    return (int)::SendMessage(m_hWnd, CB_SETTOPINDEX, nIndex, 0);
}
int CComboBox::GetHorizontalExtent() const {
    return (int)::SendMessage(m_hWnd, CB_GETHORIZONTALEXTENT, 0, 0);
}
void CComboBox::SetHorizontalExtent(UINT n) {
    ::SendMessage(m_hWnd, CB_SETHORIZONTALEXTENT, n, 0);
}
void CComboBox::ShowDropDown(BOOL bShowIt) {
    ::SendMessage(m_hWnd, CB_SHOWDROPDOWN, bShowIt, 0);
}
int CComboBox::AddString(LPCTSTR s) {
    return (int)::SendMessage(m_hWnd, CB_ADDSTRING, 0, (LPARAM)s);
}
int CComboBox::DeleteString(UINT nIndex) {
    return (int)::SendMessage(m_hWnd, CB_DELETESTRING, nIndex, 0);
}
int CComboBox::InsertString(int nIndex, LPCTSTR s) {
    return (int)::SendMessage(m_hWnd, CB_INSERTSTRING, (WPARAM)(LONG_PTR)nIndex, (LPARAM)s);
}
void CComboBox::ResetContent() {
    ::SendMessage(m_hWnd, CB_RESETCONTENT, 0, 0);
}
int CComboBox::FindString(int nStartAfter, LPCTSTR s) const {
    return (int)::SendMessage(m_hWnd, CB_FINDSTRING, (WPARAM)(LONG_PTR)nStartAfter, (LPARAM)s);
}
int CComboBox::SelectString(int nStartAfter, LPCTSTR s) {
    return (int)::SendMessage(m_hWnd, CB_SELECTSTRING, (WPARAM)(LONG_PTR)nStartAfter, (LPARAM)s);
}
void CComboBox::Clear() {
    ::SendMessage(m_hWnd, WM_CLEAR, 0, 0);
}
void CComboBox::Copy() {
    ::SendMessage(m_hWnd, WM_COPY, 0, 0);
}
void CComboBox::Cut() {
    ::SendMessage(m_hWnd, WM_CUT, 0, 0);
}
void CComboBox::Paste() {
    ::SendMessage(m_hWnd, WM_PASTE, 0, 0);
}
