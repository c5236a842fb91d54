// The tab control: a single row of tabs along the top, the selected one raised and joined to the display
// area below. When the tabs do not fit, two arrow buttons at the right end scroll the row a tab at a time.
// A click or Left/Right with the focus on the row asks the parent (TCN_SELCHANGING, which may refuse) and
// then tells it (TCN_SELCHANGE); TCM_SETCURSEL tells nobody.
#include "platform/ui/TabCtrl.h"

#include "platform/ui/ControlBase.h"
#include "platform/ui/WindowTable.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {
namespace {

constexpr int kTabPadding = 6;    // text to the tab's side
constexpr int kRowTop = 2;        // unselected tabs start this far down; the selected one reaches the top
constexpr int kArrowWidth = 16;   // each of the two scroll buttons
constexpr int kDisplayMargin = 2; // display area inside the raised frame

// Keeps each tab control's tabs, selection and scroll position. Widths, the row height and the
// rectangles are measured again with the current font on every call rather than cached.
class TabProcedure : public ControlProcedure {
public:
    // Image, param and state are only stored and handed back through TCM_GETITEM; painting draws
    // only the text.
    struct Tab {
        std::string text;
        int image = -1;
        LPARAM param = 0;
        DWORD state = 0;
    };

    std::vector<Tab> m_tabs;
    // Index of the selected tab, or -1 when there is none.
    int m_sel = -1;
    int m_first = 0; // first tab shown when the row is scrolled
    // False once this object is gone (a parent may destroy the control while it is being told something).
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    // Handlers copy m_alive before notifying the parent, so after the call they can check whether
    // this object still exists.
    ~TabProcedure() override { *m_alive = false; }

protected:
    int Count() const { return (int)m_tabs.size(); }
    bool Valid(int i) const { return i >= 0 && i < Count(); }

    int RowHeight() {
        ClientDCScope dc(m_hwnd, Font());
        // Example: a line height of 13 gives a 21-pixel row. Tabs run from kRowTop down to this
        // height, and the display area starts here.
        return LineHeight(dc.hdc()) + 8;
    }

    std::vector<int> Widths() {
        ClientDCScope dc(m_hwnd, Font());
        std::vector<int> w;
        w.reserve(m_tabs.size());
        for (const Tab& t : m_tabs) {
            std::string s = StripPrefix(t.text.c_str());
            // Measured on the text returned by StripPrefix, plus padding on both sides, with a
            // minimum of 24. Example: text 10 wide gives 22, which is raised to 24.
            w.push_back(std::max(TextWidth(dc.hdc(), s.c_str(), (int)s.size()) + 2 * kTabPadding, 24));
        }
        return w;
    }

    // Tab rectangles in their unselected shape, the row scrolled to m_first.
    std::vector<RECT> Rects() {
        std::vector<int> w = Widths();
        int row = RowHeight();
        std::vector<RECT> out;
        out.reserve(w.size());
        // The row also starts kRowTop pixels in from the left edge.
        int x = kRowTop;
        for (size_t i = 0; i < w.size(); ++i) {
            out.push_back(RECT{x, kRowTop, x + w[i], row});
            x += w[i];
        }
        if (Valid(m_first)) {
            // Shifts the row so tab m_first starts at kRowTop, putting earlier tabs at negative x.
            // Example: widths 50, 60, 70 with m_first 1 give lefts -48, 2, 62.
            int shift = out[(size_t)m_first].left - kRowTop;
            for (RECT& r : out)
                OffsetRect(&r, -shift, 0);
        }
        return out;
    }

    bool Overflows() {
        std::vector<int> w = Widths();
        int total = kRowTop;
        for (int x : w)
            total += x;
        // Example: with client right 200 and widths adding up to 197, the total is 199, which is
        // more than 198, so the row overflows.
        return total > Client().right - kRowTop;
    }

    // The right end of the visible row: before the arrows when they show.
    int RowLimit() { return Overflows() ? Client().right - 2 * kArrowWidth - 2 : Client().right; }

    // Button 0 scrolls left and button 1 scrolls right. Each is a square at the right end, ending
    // one pixel above the row's bottom. Example: row 21 and client right 200 put button 0 at
    // 168..184 and button 1 at 184..200, both from y 4 to 20.
    RECT ArrowRect(int which) {
        RECT c = Client();
        int row = RowHeight();
        int top = std::max(0, row - kArrowWidth - 1);
        int left = c.right - 2 * kArrowWidth + which * kArrowWidth;
        return RECT{left, top, left + kArrowWidth, top + kArrowWidth};
    }

    bool CanScrollRight() {
        if (!Overflows() || m_tabs.empty())
            return false;
        // There is still more to show on the right while the last tab ends past the visible row.
        return Rects().back().right > RowLimit();
    }

    // Scrolls straight back when the tab lies left of the row. Otherwise it moves the first shown
    // tab right one at a time until tab i fits or is itself first. Each step measures the row
    // again.
    void EnsureTabVisible(int i) {
        if (!Valid(i))
            return;
        if (!Overflows()) {
            m_first = 0;
            return;
        }
        if (i < m_first)
            m_first = i;
        while (m_first < i && Rects()[(size_t)i].right > RowLimit())
            ++m_first;
    }

    int HitTab(POINT pt, UINT* flags) {
        if (flags)
            *flags = TCHT_NOWHERE;
        // With arrows showing, the whole strip from the row limit rightwards counts as no tab.
        if (Overflows() && pt.x >= RowLimit())
            return -1;
        std::vector<RECT> r = Rects();
        // The selected tab is tested first in its enlarged, full-height shape, because it is drawn
        // over its neighbours. s.right > 0 excludes it when it is scrolled off to the left.
        if (Valid(m_sel)) {
            RECT s = r[(size_t)m_sel];
            InflateRect(&s, 2, 0);
            s.top = 0;
            if (PtInRect(&s, pt) && s.right > 0) {
                if (flags)
                    *flags = TCHT_ONITEMLABEL;
                return m_sel;
            }
        }
        for (int i = 0; i < Count(); ++i)
            if (PtInRect(&r[(size_t)i], pt) && r[(size_t)i].left < RowLimit()) {
                if (flags)
                    *flags = TCHT_ONITEMLABEL;
                return i;
            }
        return -1;
    }

    // A selection the user asks for: the parent may refuse it on TCN_SELCHANGING.
    void UserSelect(int i) {
        // Asking for the tab already selected does nothing and sends no notifications.
        if (!Valid(i) || i == m_sel)
            return;
        auto alive = m_alive;
        NMHDR hdr{};
        // A non-zero answer to TCN_SELCHANGING refuses the change.
        if (NotifyParent(hdr, TCN_SELCHANGING) || !*alive)
            return;
        // Checked again because the parent may have deleted tabs while handling TCN_SELCHANGING.
        if (!Valid(i))
            return;
        m_sel = i;
        EnsureTabVisible(i);
        Redraw();
        NMHDR done{};
        NotifyParent(done, TCN_SELCHANGE);
    }

    // Converts between the window rectangle and the display area. Example: a window rectangle
    // {0,0,200,150} with row 21 shrinks to {4,25,196,146}; larger does the reverse. With no tabs
    // the row takes no height.
    void AdjustRect(BOOL larger, RECT* r) {
        if (!r)
            return;
        int top = m_tabs.empty() ? 0 : RowHeight();
        int edge = 2 + kDisplayMargin;
        if (larger) {
            r->left -= edge;
            r->right += edge;
            r->bottom += edge;
            r->top -= top + edge;
        } else {
            r->left += edge;
            r->right -= edge;
            r->bottom -= edge;
            r->top += top + edge;
        }
    }

    // ------------------------------------------------------------------------------------------- painting

    void DrawTab(HDC hdc, RECT r, const Tab& tab, bool selected, COLORREF face) {
        if (selected) {
            // The selected tab is 2 pixels wider on each side, reaches the top and goes one pixel
            // lower. That covers the display frame's top highlight line, so the tab joins the area
            // below.
            InflateRect(&r, 2, 0);
            r.top = 0;
            r.bottom += 1;
        }
        COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW),
                 dark = GetSysColor(COLOR_3DDKSHADOW);
        // The fill stops at the bottom edge, and no bottom line is drawn, so the tab stays open
        // towards the display area.
        FillSolid(hdc, RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom}, face);
        // Left side and top in the highlight, the corners cut; right side in shadow and dark shadow.
        FillSolid(hdc, RECT{r.left, r.top + 2, r.left + 1, r.bottom}, light);
        SetPixelV(hdc, r.left + 1, r.top + 1, light);
        FillSolid(hdc, RECT{r.left + 2, r.top, r.right - 2, r.top + 1}, light);
        SetPixelV(hdc, r.right - 2, r.top + 1, dark);
        FillSolid(hdc, RECT{r.right - 1, r.top + 2, r.right, r.bottom}, dark);
        FillSolid(hdc, RECT{r.right - 2, r.top + 2, r.right - 1, r.bottom}, shadow);
        RECT text = r;
        text.top += selected ? 2 : 1;
        // Uses the DC's current text colour, which Paint sets to the grey text colour while the
        // control is disabled.
        DrawControlText(hdc, tab.text.c_str(), (int)tab.text.size(), text,
                        DT_CENTER | DT_VCENTER | DT_SINGLELINE, Enabled(), ::GetTextColor(hdc));
        if (selected && Focused()) {
            std::string s = StripPrefix(tab.text.c_str());
            int w = TextWidth(hdc, s.c_str(), (int)s.size());
            int h = LineHeight(hdc);
            // The focus rectangle is centred on the tab around the measured text, with 3 pixels
            // spare at each side. Example: width 40 at cx 100 spans 77..123.
            int cx = (r.left + r.right) / 2, cy = (r.top + 2 + r.bottom) / 2;
            RECT f{cx - w / 2 - 3, cy - h / 2 - 1, cx - w / 2 + w + 3, cy - h / 2 + h + 1};
            DrawFocusRect(hdc, &f);
        }
    }

    void Paint(HDC hdc) override {
        RECT c = Client();
        // The parent's colour answer sets the background; a hollow brush leaves the background
        // unpainted.
        HBRUSH brush = ControlColors(m_hwnd, hdc, WM_CTLCOLORSTATIC);
        COLORREF face = GetSysColor(COLOR_BTNFACE);
        if (!IsHollowBrush(brush))
            FillSolid(hdc, c, BrushColor(brush, face));
        if (!Enabled())
            ::SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
        int row = m_tabs.empty() ? 0 : RowHeight();
        // The raised display area.
        RECT d{c.left, row, c.right, c.bottom};
        COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW),
                 dark = GetSysColor(COLOR_3DDKSHADOW);
        // The display frame is highlight on the top and left. On the bottom and right it is dark
        // shadow outside and shadow inside.
        FillSolid(hdc, RECT{d.left, d.top, d.right, d.top + 1}, light);
        FillSolid(hdc, RECT{d.left, d.top, d.left + 1, d.bottom}, light);
        FillSolid(hdc, RECT{d.left, d.bottom - 1, d.right, d.bottom}, dark);
        FillSolid(hdc, RECT{d.right - 1, d.top, d.right, d.bottom}, dark);
        FillSolid(hdc, RECT{d.left + 1, d.bottom - 2, d.right - 1, d.bottom - 1}, shadow);
        FillSolid(hdc, RECT{d.right - 2, d.top + 1, d.right - 1, d.bottom - 1}, shadow);
        if (m_tabs.empty())
            return;
        std::vector<RECT> r = Rects();
        int limit = RowLimit();
        int saved = SaveDC(hdc);
        // The clip reaches to row+1 so the selected tab can cover the display frame's top line. It
        // stops at the row limit so tabs do not paint under the arrows.
        IntersectClipRect(hdc, 0, 0, limit, row + 1);
        for (int i = 0; i < Count(); ++i)
            if (i != m_sel && r[(size_t)i].right > 0 && r[(size_t)i].left < limit)
                DrawTab(hdc, r[(size_t)i], m_tabs[(size_t)i], false, face);
        // The selected tab is drawn last so its enlarged shape lies over its neighbours.
        if (Valid(m_sel) && r[(size_t)m_sel].right > 0 && r[(size_t)m_sel].left < limit)
            DrawTab(hdc, r[(size_t)m_sel], m_tabs[(size_t)m_sel], true, face);
        RestoreDC(hdc, saved);
        if (Overflows()) {
            // The strip under and beside the arrows is filled again with the background colour.
            FillSolid(hdc, RECT{limit, 0, c.right, row}, BrushColor(brush, face));
            // The left arrow is enabled only when the row is scrolled, and the right one only
            // while tabs remain hidden on the right.
            DrawArrowButton(hdc, ArrowRect(0), 2, false, Enabled() && m_first > 0);
            DrawArrowButton(hdc, ArrowRect(1), 3, false, Enabled() && CanScrollRight());
        }
    }

    // ------------------------------------------------------------------------------------------- messages

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case WM_NCCREATE:
                // The pages inside belong to the dialog's tab order.
                ::SetWindowLongPtr(m_hwnd, GWL_EXSTYLE,
                                   ::GetWindowLongPtr(m_hwnd, GWL_EXSTYLE) | WS_EX_CONTROLPARENT);
                return Default(message, wParam, lParam);
            case WM_PAINT:
            case WM_PRINTCLIENT:
                return DoPaint(message, wParam);
            case WM_ERASEBKGND:
                // Paint fills the background itself, so erasing is reported as done without
                // drawing anything.
                return 1;
            case WM_NCHITTEST:
                // The whole window counts as client area for mouse messages.
                return HTCLIENT;
            case WM_GETDLGCODE:
                // Keeps arrow keys coming to the control in a dialog, so Left and Right change
                // tabs instead of moving the focus.
                return DLGC_WANTARROWS;
            case WM_SETFOCUS:
            case WM_KILLFOCUS:
            case WM_ENABLE:
                // Focus changes the focus rectangle and enabling changes the text colour, so the
                // whole control is repainted.
                Redraw();
                return 0;
            case WM_SIZE:
            case WM_SETFONT: {
                // For WM_SETFONT, Default runs before anything is measured again. Tab widths and
                // the client width both decide the scrolling, so the selected tab is kept visible
                // afterwards.
                LRESULT r = message == WM_SETFONT ? Default(message, wParam, lParam) : 0;
                EnsureTabVisible(m_sel);
                if (!Overflows())
                    m_first = 0;
                Redraw();
                return r;
            }
            case WM_LBUTTONDOWN:
            case WM_LBUTTONDBLCLK: {
                // The coordinates are cast through short so points left of or above the window
                // stay negative.
                POINT pt{(short)LOWORD(lParam), (short)HIWORD(lParam)};
                if (Overflows()) {
                    for (int a = 0; a < 2; ++a) {
                        RECT ar = ArrowRect(a);
                        // A click on an arrow only scrolls one tab and returns. A click on a
                        // disabled arrow just repaints.
                        if (PtInRect(&ar, pt)) {
                            if (a == 0 && m_first > 0)
                                --m_first;
                            else if (a == 1 && CanScrollRight())
                                ++m_first;
                            Redraw();
                            return 0;
                        }
                    }
                }
                int i = HitTab(pt, nullptr);
                if (i < 0)
                    return 0;
                auto alive = m_alive;
                // SetFocus can reach other windows' handlers, so the control may be destroyed
                // before the selection is made; alive is checked afterwards.
                if (!(Style() & TCS_FOCUSNEVER) && ::GetFocus() != m_hwnd)
                    ::SetFocus(m_hwnd);
                if (*alive)
                    UserSelect(i);
                return 0;
            }
            case WM_KEYDOWN: {
                NMTCKEYDOWN kd{};
                kd.wVKey = (WORD)wParam;
                kd.flags = (UINT)HIWORD(lParam);
                auto alive = m_alive;
                // The parent hears of every key, including keys that do not move the selection.
                NotifyParent(kd.hdr, TCN_KEYDOWN);
                if (!*alive)
                    return 0;
                int target = m_sel;
                switch (wParam) {
                    case VK_LEFT:
                        target = m_sel - 1;
                        break;
                    case VK_RIGHT:
                        target = m_sel + 1;
                        break;
                    case VK_HOME:
                        target = 0;
                        break;
                    case VK_END:
                        target = Count() - 1;
                        break;
                    default:
                        return 0;
                }
                // With no selection, any navigation key selects the first tab.
                if (!Valid(m_sel) && Count() > 0)
                    target = 0;
                // Clamping keeps Left on the first tab at 0, which UserSelect then ignores because
                // it equals the selection. With no tabs the clamped 0 is not valid and nothing
                // happens.
                UserSelect(std::clamp(target, 0, std::max(0, Count() - 1)));
                return 0;
            }
            case TCM_GETITEMCOUNT:
                return Count();
            case TCM_INSERTITEM: {
                auto* item = (const TCITEM*)lParam;
                int at = (int)wParam;
                if (!item || at < 0)
                    return -1;
                // An index past the end appends. Example: with 3 tabs, inserting at 10 places the
                // tab at 3, and 3 is returned. Inserting sends no notifications.
                at = std::min(at, Count());
                Tab t;
                if ((item->mask & TCIF_TEXT) && item->pszText)
                    t.text = item->pszText;
                if (item->mask & TCIF_IMAGE)
                    t.image = item->iImage;
                if (item->mask & TCIF_PARAM)
                    t.param = item->lParam;
                m_tabs.insert(m_tabs.begin() + at, std::move(t));
                // Inserting at or before the selected tab moves the selection index up, so the
                // same tab stays selected.
                if (m_sel < 0)
                    m_sel = 0; // the first tab comes selected
                else if (at <= m_sel)
                    ++m_sel;
                // The first shown tab is shifted the same way, so the visible row does not jump.
                if (at < m_first)
                    ++m_first;
                Redraw();
                return at;
            }
            case TCM_DELETEITEM: {
                int i = (int)wParam;
                if (!Valid(i))
                    return FALSE;
                m_tabs.erase(m_tabs.begin() + i);
                // The next tab takes the place of a deleted selected one.
                if (i < m_sel || m_sel >= Count())
                    --m_sel;
                // The first shown tab follows the same rule, but it never goes below 0.
                if (m_first > 0 && (i < m_first || m_first >= Count()))
                    --m_first;
                if (!Overflows())
                    m_first = 0;
                Redraw();
                return TRUE;
            }
            case TCM_DELETEALLITEMS:
                m_tabs.clear();
                m_sel = -1;
                m_first = 0;
                Redraw();
                return TRUE;
            case TCM_GETITEM: {
                auto* item = (TCITEM*)lParam;
                int i = (int)wParam;
                if (!item || !Valid(i))
                    return FALSE;
                const Tab& t = m_tabs[(size_t)i];
                // The text is cut to cchTextMax-1 characters and always terminated; a buffer size
                // of 0 leaves it untouched.
                if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0) {
                    size_t n = std::min(t.text.size(), (size_t)item->cchTextMax - 1);
                    std::memcpy(item->pszText, t.text.data(), n);
                    item->pszText[n] = '\0';
                }
                if (item->mask & TCIF_IMAGE)
                    item->iImage = t.image;
                if (item->mask & TCIF_PARAM)
                    item->lParam = t.param;
                if (item->mask & TCIF_STATE)
                    item->dwState = t.state & item->dwStateMask;
                return TRUE;
            }
            case TCM_SETITEM: {
                auto* item = (const TCITEM*)lParam;
                int i = (int)wParam;
                if (!item || !Valid(i))
                    return FALSE;
                Tab& t = m_tabs[(size_t)i];
                if (item->mask & TCIF_TEXT)
                    t.text = item->pszText ? item->pszText : "";
                if (item->mask & TCIF_IMAGE)
                    t.image = item->iImage;
                if (item->mask & TCIF_PARAM)
                    t.param = item->lParam;
                if (item->mask & TCIF_STATE)
                    t.state = (t.state & ~item->dwStateMask) | (item->dwState & item->dwStateMask);
                // The scroll position is not adjusted here, even when the new text changes the
                // tab's width.
                Redraw();
                return TRUE;
            }
            case TCM_GETCURSEL:
            // The focused tab and the selected tab are always the same tab here.
            case TCM_GETCURFOCUS:
                return m_sel;
            case TCM_SETCURSEL: {
                int i = (int)wParam;
                // -1 is accepted and clears the selection; any other invalid index returns -1 and
                // changes nothing. EnsureTabVisible ignores -1.
                if (i != -1 && !Valid(i))
                    return -1;
                int old = m_sel;
                m_sel = i;
                EnsureTabVisible(i);
                Redraw();
                return old;
            }
            case TCM_GETITEMRECT: {
                auto* r = (RECT*)lParam;
                int i = (int)wParam;
                if (!r || !Valid(i))
                    return FALSE;
                *r = Rects()[(size_t)i];
                return TRUE;
            }
            case TCM_HITTEST: {
                auto* info = (TCHITTESTINFO*)lParam;
                if (!info)
                    return -1;
                return HitTab(info->pt, &info->flags);
            }
            case TCM_ADJUSTRECT:
                AdjustRect((BOOL)wParam, (RECT*)lParam);
                return 0;
            case TCM_GETROWCOUNT:
                // Tabs never wrap, so there is at most one row.
                return m_tabs.empty() ? 0 : 1;
            default:
                return Default(message, wParam, lParam);
        }
    }
};

} // namespace

void RegisterTabClass() {
    // Binds the window class name to TabProcedure, with CTabCtrl as the wrapper.
    RegisterControlClass<TabProcedure, CTabCtrl>("SysTabControl32");
}

} // namespace platform::ui

IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    // Creating by class name only works after RegisterTabClass has registered it.
    return CWnd::Create("SysTabControl32", nullptr, dwStyle, rect, pParentWnd, nID);
}
int CTabCtrl::GetItemCount() const {
    return (int)::SendMessage(m_hWnd, TCM_GETITEMCOUNT, 0, 0);
}
BOOL CTabCtrl::GetItem(int nItem, TCITEM* pTabCtrlItem) const {
    return (BOOL)::SendMessage(m_hWnd, TCM_GETITEM, (WPARAM)nItem, (LPARAM)pTabCtrlItem);
}
BOOL CTabCtrl::SetItem(int nItem, TCITEM* pTabCtrlItem) {
    return (BOOL)::SendMessage(m_hWnd, TCM_SETITEM, (WPARAM)nItem, (LPARAM)pTabCtrlItem);
}
LONG CTabCtrl::InsertItem(int nItem, TCITEM* pTabCtrlItem) {
    return (LONG)::SendMessage(m_hWnd, TCM_INSERTITEM, (WPARAM)nItem, (LPARAM)pTabCtrlItem);
}
LONG CTabCtrl::InsertItem(int nItem, LPCTSTR lpszItem) {
    TCITEM item{};
    item.mask = TCIF_TEXT;
    // The control only reads the text while inserting and copies it into its own string, so
    // dropping const here does not let the caller's text change.
    item.pszText = const_cast<LPSTR>(lpszItem);
    return InsertItem(nItem, &item);
}
LONG CTabCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage) {
    TCITEM item{};
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    item.pszText = const_cast<LPSTR>(lpszItem);
    item.iImage = nImage;
    return InsertItem(nItem, &item);
}
BOOL CTabCtrl::DeleteItem(int nItem) {
    return (BOOL)::SendMessage(m_hWnd, TCM_DELETEITEM, (WPARAM)nItem, 0);
}
BOOL CTabCtrl::DeleteAllItems() {
    return (BOOL)::SendMessage(m_hWnd, TCM_DELETEALLITEMS, 0, 0);
}
int CTabCtrl::GetCurSel() const {
    return (int)::SendMessage(m_hWnd, TCM_GETCURSEL, 0, 0);
}
int CTabCtrl::SetCurSel(int nItem) {
    // Returns the previous selection and sends no selection notifications to the parent.
    return (int)::SendMessage(m_hWnd, TCM_SETCURSEL, (WPARAM)nItem, 0);
}
BOOL CTabCtrl::GetItemRect(int nItem, LPRECT lpRect) const {
    return (BOOL)::SendMessage(m_hWnd, TCM_GETITEMRECT, (WPARAM)nItem, (LPARAM)lpRect);
}
void CTabCtrl::AdjustRect(BOOL bLarger, LPRECT lpRect) {
    ::SendMessage(m_hWnd, TCM_ADJUSTRECT, (WPARAM)bLarger, (LPARAM)lpRect);
}
int CTabCtrl::HitTest(TCHITTESTINFO* pHitTestInfo) const {
    // Returns the tab index under the point or -1, and fills in the flags.
    return (int)::SendMessage(m_hWnd, TCM_HITTEST, 0, (LPARAM)pHitTestInfo);
}
int CTabCtrl::GetRowCount() const {
    return (int)::SendMessage(m_hWnd, TCM_GETROWCOUNT, 0, 0);
}
