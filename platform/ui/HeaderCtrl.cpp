// The header control: one raised button per column. A press on a heading clicks it (HDN_ITEMCLICK on release
// inside); a press within a few pixels of a divider drags the width of the column on its left, with the
// HDN_BEGINTRACK / HDN_ITEMCHANGING / HDN_ITEMCHANGED / HDN_ENDTRACK notifications to the parent.
#include "platform/ui/HeaderCtrl.h"

#include "platform/ui/ControlBase.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Input.h"
#include "platform/ui/MessageQueue.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace platform::ui {
namespace {

// How many pixels either side of a column's right edge still count as its divider, for the cursor,
// presses and double clicks.
constexpr int kDividerSlop = 4;

// One column heading. A new item starts from these defaults, and HDM_INSERTITEM then overrides
// only the fields its mask names.
struct HeaderItem {
    std::string text;
    int width = 50;
    int fmt = HDF_LEFT | HDF_STRING;
    LPARAM lParam = 0;
    int image = -1;
    HBITMAP bitmap = nullptr;
};

class HeaderProcedure : public ControlProcedure {
public:
    // Columns in display order: the vector index is the item index, and there is no separate
    // order.
    std::vector<HeaderItem> m_items;
    HIMAGELIST m_images = nullptr;
    int m_pressed = -1;       // heading held down
    bool m_pressedIn = false; // the pointer is over it
    // Only one of m_tracking and m_pressed is set at a time, because each is entered from a press
    // that the other isn't handling.
    int m_tracking = -1;      // divider being dragged (the column on its left)
    // The pointer x and the column width when the drag began. Each move sets the width from these
    // two values, not from the previous move, so rounding never builds up.
    int m_trackStartX = 0;
    int m_trackStartWidth = 0;

protected:
    int Count() const { return (int)m_items.size(); }
    bool Valid(int i) const { return i >= 0 && i < Count(); }

    // The line height of the current font plus 6 pixels of padding. HDM_LAYOUT uses it as the
    // header's height.
    int Height() {
        ClientDCScope dc(m_hwnd, Font());
        return LineHeight(dc.hdc()) + 6;
    }

    // Sums the widths of the columns before i. With widths 50, 80 and 30, LeftOf(2) is 130, and
    // LeftOf(Count()) is 160, the right end of the last heading.
    int LeftOf(int i) const {
        int x = 0;
        for (int k = 0; k < i && k < Count(); ++k)
            x += m_items[(size_t)k].width;
        return x;
    }

    // i must be valid, since it indexes m_items. The rectangle spans the full client height.
    RECT ItemRect(int i) const {
        RECT c = Client();
        int left = LeftOf(i);
        return RECT{left, c.top, left + m_items[(size_t)i].width, c.bottom};
    }

    // Hit test in client coordinates: the flags and the item.
    int HitTest(POINT p, UINT* flags) const {
        RECT c = Client();
        if (p.y < c.top) {
            *flags = HHT_ABOVE;
            return -1;
        }
        if (p.y >= c.bottom) {
            *flags = HHT_BELOW;
            return -1;
        }
        if (p.x < 0) {
            *flags = HHT_TOLEFT;
            return -1;
        }
        // Dividers first, from the right, so a zero-width column can be pulled open again.
        for (int i = Count() - 1; i >= 0; --i) {
            // The right edge of column i. The left edge of column 0 at x 0 is never a divider.
            int edge = LeftOf(i) + m_items[(size_t)i].width;
            if (std::abs(p.x - edge) <= kDividerSlop) {
                *flags = m_items[(size_t)i].width == 0 ? HHT_ONDIVOPEN : HHT_ONDIVIDER;
                return i;
            }
        }
        for (int i = 0; i < Count(); ++i) {
            RECT r = ItemRect(i);
            if (p.x >= r.left && p.x < r.right) {
                *flags = HHT_ONHEADER;
                return i;
            }
        }
        *flags = p.x >= c.right ? HHT_TORIGHT : HHT_NOWHERE;
        return -1;
    }

    // iButton 0 reports the left button. For HDN_BEGINTRACK and HDN_ITEMCHANGING, a nonzero reply
    // from the parent cancels the action.
    LRESULT Notify(UINT code, int item, HDITEM* pitem = nullptr) {
        NMHEADER nm{};
        nm.iItem = item;
        nm.iButton = 0;
        nm.pitem = pitem;
        return NotifyParent(nm.hdr, code);
    }

    // Only the fields named in out.mask are written. Text is cut to fit the buffer and always ends
    // with a zero: "Name" with cchTextMax 3 gives "Na".
    void FillItem(const HeaderItem& it, HDITEM& out) const {
        if (out.mask & HDI_WIDTH)
            out.cxy = it.width;
        if (out.mask & HDI_FORMAT)
            out.fmt = it.fmt;
        if (out.mask & HDI_LPARAM)
            out.lParam = it.lParam;
        if (out.mask & HDI_IMAGE)
            out.iImage = it.image;
        if (out.mask & HDI_BITMAP)
            out.hbm = it.bitmap;
        if ((out.mask & HDI_TEXT) && out.pszText && out.cchTextMax > 0) {
            int n = std::min((int)it.text.size(), out.cchTextMax - 1);
            std::memcpy(out.pszText, it.text.data(), (size_t)n);
            out.pszText[n] = 0;
        }
    }

    // A negative width is stored as 0, and a null text pointer as an empty string.
    void ApplyItem(HeaderItem& it, const HDITEM& in) {
        if (in.mask & HDI_WIDTH)
            it.width = std::max(0, in.cxy);
        if (in.mask & HDI_FORMAT)
            it.fmt = in.fmt;
        if (in.mask & HDI_LPARAM)
            it.lParam = in.lParam;
        if (in.mask & HDI_IMAGE)
            it.image = in.iImage;
        if (in.mask & HDI_BITMAP)
            it.bitmap = in.hbm;
        if (in.mask & HDI_TEXT)
            it.text = in.pszText ? in.pszText : "";
    }

    // A width change made by the user: asks, applies and reports.
    void UserResize(int i, int width) {
        // An unchanged width returns before any notification, so mouse moves that don't change the
        // width send nothing.
        width = std::max(0, width);
        if (!Valid(i) || m_items[(size_t)i].width == width)
            return;
        HDITEM hi{};
        hi.mask = HDI_WIDTH;
        hi.cxy = width;
        HWND self = m_hwnd;
        // The parent may cancel the change.
        if (Notify(HDN_ITEMCHANGING, i, &hi))
            return;
        // The parent's handler may have destroyed the header or deleted columns, so the window and
        // the index are checked again before touching m_items.
        if (!::IsWindow(self) || !Valid(i))
            return;
        m_items[(size_t)i].width = width;
        Redraw();
        // hi carries the new width to both HDN_TRACK and HDN_ITEMCHANGED. The second notification
        // is sent only if the header still exists after the first.
        Notify(HDN_TRACK, i, &hi);
        if (::IsWindow(self))
            Notify(HDN_ITEMCHANGED, i, &hi);
    }

    void Paint(HDC hdc) override {
        RECT c = Client();
        // A header disabled (a list whose columns the user may not size or click) still shows its headings in
        // the button text, as the system's header does: disabling stops the mouse only.

        FillSys(hdc, c, COLOR_BTNFACE);
        COLORREF text = GetSysColor(COLOR_BTNTEXT);
        for (int i = 0; i < Count(); ++i) {
            RECT r = ItemRect(i);
            // Columns of zero width draw nothing, not even an edge.
            if (r.right <= r.left)
                continue;
            const HeaderItem& it = m_items[(size_t)i];
            bool down = i == m_pressed && m_pressedIn;
            DrawEdge3d(hdc, r, down ? EdgeKind::SunkenThin : EdgeKind::Raised);
            RECT t = r;
            // The text sits 6 pixels in from each side. While the heading is held down it also
            // moves 1 pixel right and down, so it looks pressed.
            InflateRect(&t, -6, 0);
            if (down)
                OffsetRect(&t, 1, 1);
            // The image is drawn at the left, centred vertically, and the text then starts 4
            // pixels past the icon's width.
            if ((it.fmt & HDF_IMAGE) && m_images && it.image >= 0) {
                int cx = 0, cy = 0;
                ImageList_GetIconSize(m_images, &cx, &cy);
                ImageList_Draw(m_images, it.image, hdc, t.left, t.top + ((t.bottom - t.top) - cy) / 2,
                               ILD_TRANSPARENT);
                t.left += cx + 4;
            }
            UINT fmt = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
            switch (it.fmt & HDF_JUSTIFYMASK) {
                case HDF_RIGHT:
                    fmt |= DT_RIGHT;
                    break;
                case HDF_CENTER:
                    fmt |= DT_CENTER;
                    break;
                default:
                    break;
            }
            if (t.right > t.left) {
                SaveDC(hdc);
                // Clipping to the heading inset by 2 pixels keeps long text off the edges of its
                // own button and off the next column.
                IntersectClipRect(hdc, r.left + 2, r.top, r.right - 2, r.bottom);
                DrawControlText(hdc, it.text.c_str(), -1, t, fmt, true, text);
                RestoreDC(hdc, -1);
            }
        }
        // The space right of the last column is drawn as an empty raised button. Its rectangle
        // reaches 2 pixels past the client's right side, so that border falls outside the client.
        int end = LeftOf(Count());
        if (end < c.right)
            DrawEdge3d(hdc, RECT{end, c.top, c.right + 2, c.bottom}, EdgeKind::Raised);
    }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case WM_PAINT:
            case WM_PRINTCLIENT:
                return DoPaint(message, wParam);
            case WM_ERASEBKGND:
                // Returning nonzero reports the background as erased without drawing anything.
                return 1;
            case WM_SETFONT: {
                LRESULT r = Default(message, wParam, lParam);
                Redraw();
                return r;
            }
            case WM_SETCURSOR: {
                POINT p;
                ::GetCursorPos(&p);
                ::ScreenToClient(m_hwnd, &p);
                UINT flags = 0;
                HitTest(p, &flags);
                // The sizing cursor stays during a drag even when the pointer has moved away from
                // the divider.
                if (m_tracking >= 0 || (flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN))) {
                    ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
                    return TRUE;
                }
                return Default(message, wParam, lParam);
            }
            case WM_LBUTTONDOWN: {
                POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                UINT flags = 0;
                int i = HitTest(p, &flags);
                // A divider press starts a width drag and takes priority over a heading press. The
                // parent sees the current width in HDN_BEGINTRACK and may refuse the drag.
                if (flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN)) {
                    HDITEM hi{};
                    hi.mask = HDI_WIDTH;
                    hi.cxy = m_items[(size_t)i].width;
                    if (Notify(HDN_BEGINTRACK, i, &hi))
                        return 0;
                    m_tracking = i;
                    m_trackStartX = p.x;
                    m_trackStartWidth = m_items[(size_t)i].width;
                    ::SetCapture(m_hwnd);
                    return 0;
                }
                // Without HDS_BUTTONS, a press on a heading does nothing.
                if ((flags & HHT_ONHEADER) && (Style() & HDS_BUTTONS)) {
                    m_pressed = i;
                    m_pressedIn = true;
                    ::SetCapture(m_hwnd);
                    Redraw();
                }
                return 0;
            }
            case WM_MOUSEMOVE: {
                POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                if (m_tracking >= 0) {
                    // The width is the start width plus the horizontal movement. Starting from
                    // width 80 at x 130, a pointer at x 100 gives 50, and at x 40 gives -10, which
                    // UserResize stores as 0.
                    UserResize(m_tracking, m_trackStartWidth + (p.x - m_trackStartX));
                } else if (m_pressed >= 0) {
                    RECT r = ItemRect(m_pressed);
                    bool in = ::PtInRect(&r, p) != FALSE;
                    // The heading is repainted only when the pointer crosses its edge, switching
                    // it between sunken and raised.
                    if (in != m_pressedIn) {
                        m_pressedIn = in;
                        Redraw();
                    }
                }
                return 0;
            }
            case WM_LBUTTONUP: {
                if (m_tracking >= 0) {
                    int i = m_tracking;
                    // The state is cleared before ReleaseCapture. The resulting WM_CAPTURECHANGED
                    // then finds nothing to undo and doesn't redraw a second time.
                    m_tracking = -1;
                    if (::GetCapture() == m_hwnd)
                        ::ReleaseCapture();
                    HDITEM hi{};
                    hi.mask = HDI_WIDTH;
                    // If the column was deleted during the drag, HDN_ENDTRACK reports a width of
                    // 0.
                    hi.cxy = Valid(i) ? m_items[(size_t)i].width : 0;
                    Notify(HDN_ENDTRACK, i, &hi);
                    return 0;
                }
                if (m_pressed >= 0) {
                    int i = m_pressed;
                    bool in = m_pressedIn;
                    m_pressed = -1;
                    m_pressedIn = false;
                    if (::GetCapture() == m_hwnd)
                        ::ReleaseCapture();
                    Redraw();
                    // A click is reported only when the button is released over the same heading
                    // that was pressed.
                    if (in)
                        Notify(HDN_ITEMCLICK, i);
                }
                return 0;
            }
            case WM_CAPTURECHANGED:
                // Another window took the capture, or it was released while a drag or press was
                // under way. The drag or press is dropped without HDN_ENDTRACK or HDN_ITEMCLICK.
                if ((HWND)lParam != m_hwnd) {
                    m_tracking = -1;
                    if (m_pressed >= 0) {
                        m_pressed = -1;
                        Redraw();
                    }
                }
                return 0;
            case WM_LBUTTONDBLCLK: {
                POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                UINT flags = 0;
                int i = HitTest(p, &flags);
                // A double click on a divider is only reported. Anywhere else it is handled as a
                // fresh press, so the release that follows still produces a heading click.
                if (flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN))
                    Notify(HDN_DIVIDERDBLCLICK, i);
                else
                    return Handle(WM_LBUTTONDOWN, wParam, lParam);
                return 0;
            }
            case HDM_GETITEMCOUNT:
                return Count();
            case HDM_INSERTITEM: {
                auto* in = (const HDITEM*)lParam;
                if (!in)
                    return -1;
                // Any position past the end appends: wParam 99 with 3 columns inserts at 3. The
                // return value is the index actually used.
                int i = std::clamp((int)wParam, 0, Count());
                HeaderItem it;
                ApplyItem(it, *in);
                m_items.insert(m_items.begin() + i, std::move(it));
                Redraw();
                return i;
            }
            case HDM_DELETEITEM: {
                int i = (int)wParam;
                if (!Valid(i))
                    return FALSE;
                m_items.erase(m_items.begin() + i);
                Redraw();
                return TRUE;
            }
            case HDM_GETITEM: {
                int i = (int)wParam;
                if (!Valid(i) || !lParam)
                    return FALSE;
                FillItem(m_items[(size_t)i], *(HDITEM*)lParam);
                return TRUE;
            }
            case HDM_SETITEM: {
                int i = (int)wParam;
                auto* in = (HDITEM*)lParam;
                if (!Valid(i) || !in)
                    return FALSE;
                HWND self = m_hwnd;
                // The parent sees the proposed HDITEM and may refuse it. Afterwards the same
                // re-checks as UserResize apply, since the notification may have destroyed the
                // header or removed columns.
                if (Notify(HDN_ITEMCHANGING, i, in))
                    return FALSE;
                if (!::IsWindow(self) || !Valid(i))
                    return FALSE;
                ApplyItem(m_items[(size_t)i], *in);
                Redraw();
                Notify(HDN_ITEMCHANGED, i, in);
                return TRUE;
            }
            case HDM_GETITEMRECT: {
                int i = (int)wParam;
                if (!Valid(i) || !lParam)
                    return FALSE;
                *(RECT*)lParam = ItemRect(i);
                return TRUE;
            }
            // Places the header across the top of *prc, with height 0 under HDS_HIDDEN, and moves
            // prc's top down by that height. For prc {0,0,200,150} and height 20, pwpos gets y 0,
            // cx 200 and cy 20, and prc's top becomes 20.
            case HDM_LAYOUT: {
                auto* layout = (HDLAYOUT*)lParam;
                if (!layout || !layout->prc || !layout->pwpos)
                    return FALSE;
                int h = (Style() & HDS_HIDDEN) ? 0 : Height();
                RECT* r = layout->prc;
                layout->pwpos->hwnd = m_hwnd;
                layout->pwpos->hwndInsertAfter = nullptr;
                layout->pwpos->x = r->left;
                layout->pwpos->y = r->top;
                layout->pwpos->cx = r->right - r->left;
                layout->pwpos->cy = h;
                layout->pwpos->flags = SWP_NOZORDER | SWP_NOACTIVATE;
                r->top += h;
                return TRUE;
            }
            case HDM_HITTEST: {
                auto* info = (HDHITTESTINFO*)lParam;
                if (!info)
                    return -1;
                info->iItem = HitTest(info->pt, &info->flags);
                return info->iItem;
            }
            // Only the handle is stored, and the previous one is returned to the caller.
            case HDM_SETIMAGELIST: {
                HIMAGELIST old = m_images;
                m_images = (HIMAGELIST)lParam;
                Redraw();
                return (LRESULT)old;
            }
            case HDM_GETIMAGELIST:
                return (LRESULT)m_images;
            // Columns can't be reordered here, so an order is its own index. An order out of range
            // gives -1.
            case HDM_ORDERTOINDEX:
                return Valid((int)wParam) ? (LRESULT)wParam : -1;
            default:
                return Default(message, wParam, lParam);
        }
    }
};

} // namespace

// Registers the class under the name CHeaderCtrl::Create passes, so it has to run before any
// header is created.
void RegisterHeaderClass() {
    RegisterControlClass<HeaderProcedure, CHeaderCtrl>("SysHeader32");
}

} // namespace platform::ui

// ---------------------------------------------------------------------------------------------------------------
// CHeaderCtrl

IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)

BOOL CHeaderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    // Every CHeaderCtrl method below is one message to the window procedure above and returns that
    // message's result unchanged.
    return CWnd::Create("SysHeader32", nullptr, dwStyle, rect, pParentWnd, nID);
}

int CHeaderCtrl::GetItemCount() const {
    return (int)::SendMessage(m_hWnd, HDM_GETITEMCOUNT, 0, 0);
}
BOOL CHeaderCtrl::GetItem(int nPos, HDITEM* p) const {
    return (BOOL)::SendMessage(m_hWnd, HDM_GETITEM, nPos, (LPARAM)p);
}
BOOL CHeaderCtrl::SetItem(int nPos, HDITEM* p) {
    return (BOOL)::SendMessage(m_hWnd, HDM_SETITEM, nPos, (LPARAM)p);
}
int CHeaderCtrl::InsertItem(int nPos, HDITEM* p) {
    return (int)::SendMessage(m_hWnd, HDM_INSERTITEM, nPos, (LPARAM)p);
}
BOOL CHeaderCtrl::DeleteItem(int nPos) {
    return (BOOL)::SendMessage(m_hWnd, HDM_DELETEITEM, nPos, 0);
}
BOOL CHeaderCtrl::GetItemRect(int nIndex, LPRECT r) const {
    return (BOOL)::SendMessage(m_hWnd, HDM_GETITEMRECT, nIndex, (LPARAM)r);
}
BOOL CHeaderCtrl::Layout(HDLAYOUT* p) {
    return (BOOL)::SendMessage(m_hWnd, HDM_LAYOUT, 0, (LPARAM)p);
}
int CHeaderCtrl::HitTest(LPHDHITTESTINFO p) {
    return (int)::SendMessage(m_hWnd, HDM_HITTEST, 0, (LPARAM)p);
}
int CHeaderCtrl::OrderToIndex(int nOrder) const {
    return (int)::SendMessage(m_hWnd, HDM_ORDERTOINDEX, nOrder, 0);
}
// The returned wrapper is for the list that was set before this call.
CImageList* CHeaderCtrl::SetImageList(CImageList* pImageList) {
    return CImageList::FromHandle(
        (HIMAGELIST)::SendMessage(m_hWnd, HDM_SETIMAGELIST, 0, (LPARAM)pImageList->GetSafeHandle()));
}
CImageList* CHeaderCtrl::GetImageList() const {
    return CImageList::FromHandle((HIMAGELIST)::SendMessage(m_hWnd, HDM_GETIMAGELIST, 0, 0));
}
