// The list view. Rows hold their cells (text and image per sub-item), state bits and item data; columns live
// here and are mirrored into the header child, whose drags come back as HDN_ITEMCHANGED. Report rows are one
// text line plus padding high and scroll by whole rows; the other views lay the items out as a grid that
// flows left to right. The in-place editor is an "Edit" child whose keys the list watches through a window
// hook: Enter keeps the text, Esc cancels, losing the focus keeps it.
#include "platform/ui/ListCtrl.h"

#include "platform/gdi/Dc.h"
#include "platform/ui/ControlBase.h"
#include "platform/ui/Edit.h"
#include "platform/ui/HeaderCtrl.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Input.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MessageQueue.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace platform::ui {

// Declared here so that BeginEdit, inside the anonymous namespace, can install it as the editor's
// window procedure. It is defined after that namespace and reaches the list's procedure through
// the editor's parent window.
LRESULT ListEditHook(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

namespace {

// A private message the list posts to itself with the finished editor's HWND in wParam. The editor
// is destroyed only after its own message handling has unwound, never from inside EndEdit.
constexpr UINT kDestroyEditorMessage = LVM_FIRST + 0xF1;
constexpr UINT_PTR kEditTimer = 0x4C56; // the delayed label edit after a second click
// Delay, in milliseconds, between a second click on the focused, selected label and the start of
// the label edit. A double click inside this time kills the timer first.
constexpr UINT kEditDelayMs = 500;
// Horizontal padding, in pixels, on each side of the sub-item text in report cells. AutoWidth adds
// it twice to the widest text.
constexpr int kCellPad = 6;
// Colour of the one-pixel grid lines that Paint draws with LVS_EX_GRIDLINES.
constexpr COLORREF kGridColor = RGB(192, 192, 192);

// One sub-item of a row. When callback is set, text is ignored and CellText asks the parent
// through LVN_GETDISPINFO. An image of -1 means no image is drawn.
struct Cell {
    std::string text;
    bool callback = false;
    int image = -1;
};

// One item. cells is indexed by sub-item and may be shorter than the column count; CellAt treats
// missing cells as absent and CellRef grows the vector on demand. state holds LVIS_ bits and
// indent counts small-image widths.
struct Row {
    std::vector<Cell> cells;
    UINT state = 0;
    LPARAM lParam = 0;
    int indent = 0;
};

// A report column as the list keeps it; the header child holds a mirrored copy. width is in pixels
// and never negative once set through InsertColumn, LVM_SETCOLUMN or SetColumnWidth.
struct Column {
    std::string text;
    int width = 60;
    int fmt = LVCFMT_LEFT;
    int subItem = 0;
    int image = -1;
};

// Window procedure of the list view: it owns the rows and columns and answers the LVM_ messages in
// Handle. Geometry is worked out on demand from the view style, the scroll position (m_top,
// m_scrollX), the font and the image lists; only the line height and the grid cell size are
// cached. Parent notifications can destroy the window, so methods that notify keep the HWND in a
// local and check IsWindow before touching members again.
class ListViewProcedure : public ControlProcedure {
public:
    std::vector<Column> m_cols;
    std::vector<Row> m_rows;
    // Header child created in WM_CREATE. It is shown only in report view without
    // LVS_NOCOLUMNHEADER, and its item widths are read back on HDN_ITEMCHANGED and HDN_TRACK.
    HWND m_header = nullptr;
    // Extended style bits from LVM_SETEXTENDEDLISTVIEWSTYLE, such as full-row select, grid lines
    // and sub-item images.
    DWORD m_ex = 0;
    // Image lists by slot. m_small serves report and list rows and the indent unit; m_normal is
    // preferred in icon view and falls back to m_small. m_stateImages is only stored and returned.
    HIMAGELIST m_small = nullptr, m_normal = nullptr, m_stateImages = nullptr;
    int m_top = 0;     // first visible row (report) or grid line (other views)
    int m_scrollX = 0; // pixels (report)
    // Index of the item carrying LVIS_FOCUSED, or -1. ChangeState keeps it in step with the state
    // bits, and inserts and deletes shift it.
    int m_focus = -1;
    // Selection mark: the anchor that shift-clicks and shift-arrows extend from. It is set by
    // plain and ctrl clicks and by LVM_SETSELECTIONMARK, and shifted on insert and delete.
    int m_mark = -1;
    // CLR_DEFAULT means the matching system colour is used. For the background and text
    // background, CLR_NONE is treated the same way when painting.
    COLORREF m_bk = CLR_DEFAULT, m_text = CLR_DEFAULT, m_textBk = CLR_DEFAULT;
    // The in-place editor while an edit is open, otherwise null. m_editItem and m_editSub name the
    // cell it will write back to.
    HWND m_edit = nullptr;
    int m_editItem = -1, m_editSub = 0;
    bool m_editReturnFocus = false;
    // Item whose label edit waits on kEditTimer, or -1. Double clicks, BeginEdit, deleting the
    // item and DeleteAll clear it.
    int m_pendingEdit = -1;
    // Re-entrancy guard for Layout. Setting scroll info can show or hide a scroll bar, which
    // resizes the client area and sends WM_SIZE back into Layout.
    bool m_layingOut = false;
    // Starts at a value View() can never return, being masked by LVS_TYPEMASK. This makes the
    // first CheckView treat the view as changed.
    UINT m_lastView = 0xFFFF;

    // ------------------------------------------------------------------ basics
    int Count() const { return (int)m_rows.size(); }
    // Bounds check used before every m_rows index taken from a message or a stored index such as
    // m_focus or m_mark.
    bool Valid(int i) const { return i >= 0 && i < Count(); }
    UINT View() const { return Style() & LVS_TYPEMASK; }
    bool Report() const { return View() == LVS_REPORT; }
    bool SingleSel() const { return (Style() & LVS_SINGLESEL) != 0; }
    int ColumnCount() const { return (int)m_cols.size(); }

    // CLR_NONE has no transparent meaning here; it paints like the default window colour.
    COLORREF BackColor() const {
        return m_bk == CLR_DEFAULT || m_bk == CLR_NONE ? GetSysColor(COLOR_WINDOW) : m_bk;
    }
    COLORREF TextColor() const { return m_text == CLR_DEFAULT ? GetSysColor(COLOR_WINDOWTEXT) : m_text; }

    int m_lineH = 0;          // text line height in the list's font (0: not measured yet)
    bool m_cellValid = false; // m_cell holds the grid cell size of the other views
    SIZE m_cell{0, 0};

    // Items, texts, pictures or the font changed: sizes measured from them are stale.
    void Changed() { m_cellValid = false; }

    // Measured once per font through a client DC and cached until WM_SETFONT resets m_lineH to 0.
    int LineH() {
        if (m_lineH <= 0) {
            ClientDCScope dc(m_hwnd, Font());
            m_lineH = LineHeight(dc.hdc());
        }
        return m_lineH;
    }
    // The text line plus 4 px, at least the small icon height plus 1, and 1 px more with grid
    // lines. Example: a 16 px line gives 20; 16 px icons need only 17, so it stays 20; grid lines
    // make it 21.
    int RowHeight() {
        int h = LineH() + 4;
        if (m_small) {
            int cx = 0, cy = 0;
            ImageList_GetIconSize(m_small, &cx, &cy);
            h = std::max(h, cy + 1);
        }
        if (m_ex & LVS_EX_GRIDLINES)
            h += 1;
        return h;
    }
    // Measured from the header window itself, so it is 0 whenever the header is not in use. Row
    // positions in report view start below this height.
    int HeaderHeight() const {
        if (!m_header || !Report() || (Style() & LVS_NOCOLUMNHEADER))
            return 0;
        RECT r;
        ::GetWindowRect(m_header, &r);
        return r.bottom - r.top;
    }
    int TotalWidth() const {
        int w = 0;
        for (auto& c : m_cols)
            w += c.width;
        return w;
    }
    // Pixel offset of a column's left edge from the start of the row, before horizontal scrolling.
    // It is the sum of the widths of the columns before it, and col past the end just sums them
    // all.
    int ColumnLeft(int col) const {
        int x = 0;
        for (int k = 0; k < col && k < ColumnCount(); ++k)
            x += m_cols[(size_t)k].width;
        return x;
    }
    // Counts items, not lines. Report view gives full rows below the header; the other views give
    // full grid lines times grid columns. Example: a 200 px high client with 40 px cells and 3
    // grid columns gives 5 * 3 = 15. It is never below 1.
    int PerPage() {
        RECT c = Client();
        if (Report())
            return std::max(1, (int)(c.bottom - HeaderHeight()) / std::max(1, RowHeight()));
        return std::max(1, (int)c.bottom / std::max(1, GridCell().cy)) * GridColumns();
    }
    // Same as PerPage but in lines, which is the unit of m_top and of the vertical scroll bar. In
    // report view the two are equal.
    int RowsPerPage() {
        RECT c = Client();
        if (Report())
            return std::max(1, (int)(c.bottom - HeaderHeight()) / std::max(1, RowHeight()));
        return std::max(1, (int)c.bottom / std::max(1, GridCell().cy));
    }

    // Read-only lookup that never grows a row. It gives null for a bad item, a negative sub-item
    // or a cell the row does not have yet.
    const Cell* CellAt(int item, int sub) const {
        if (!Valid(item) || sub < 0)
            return nullptr;
        const Row& r = m_rows[(size_t)item];
        return sub < (int)r.cells.size() ? &r.cells[(size_t)sub] : nullptr;
    }
    // Writable lookup that pads the row with empty cells up to sub. The caller must have checked
    // the item index.
    Cell& CellRef(int item, int sub) {
        Row& r = m_rows[(size_t)item];
        if ((int)r.cells.size() <= sub)
            r.cells.resize((size_t)sub + 1);
        return r.cells[(size_t)sub];
    }

    // The text of a cell, asking the parent for callback texts.
    std::string CellText(int item, int sub) {
        // A missing cell reads as empty text without a notification.
        const Cell* c = CellAt(item, sub);
        if (!c)
            return std::string();
        if (!c->callback)
            return c->text;
        // The parent gets a 263-character window into a zeroed 264-byte buffer. It may fill that
        // buffer or point pszText at its own storage; a returned LPSTR_TEXTCALLBACK or null reads
        // as empty.
        char buf[264] = {0};
        NMLVDISPINFO di{};
        di.item.mask = LVIF_TEXT;
        di.item.iItem = item;
        di.item.iSubItem = sub;
        di.item.pszText = buf;
        di.item.cchTextMax = (int)sizeof buf - 1;
        di.item.lParam = m_rows[(size_t)item].lParam;
        NotifyParent(di.hdr, LVN_GETDISPINFO);
        return di.item.pszText && di.item.pszText != LPSTR_TEXTCALLBACK ? std::string(di.item.pszText)
                                                                        : std::string();
    }

    // The item image lives on cell 0; -1 when the row has no cell or no image.
    int ItemImage(int item) const {
        const Cell* c = CellAt(item, 0);
        return c ? c->image : -1;
    }

    // ------------------------------------------------------------------ grid views
    SIZE GridCell() {
        // The cached size is reused only while it is still marked valid and the client width is
        // the one it was measured for, because MeasureGridCell caps the width at the client width.
        RECT client = Client();
        if (m_cellValid && client.right == m_cellWidthFor)
            return m_cell;
        m_cell = MeasureGridCell();
        m_cellWidthFor = client.right;
        m_cellValid = true;
        return m_cell;
    }
    int m_cellWidthFor = -1;

    // Width is icon width + 4 + the widest label (at least 40) + 8, capped at the client width and
    // never below 16. Height is the larger of icon and line height plus 4. Example: 32 px icons
    // and a 100 px widest label give 144 wide; with a 16 px line the height is 36.
    SIZE MeasureGridCell() {
        int cx = 0, cy = 0;
        HIMAGELIST il = View() == LVS_ICON ? (m_normal ? m_normal : m_small) : m_small;
        if (il)
            ImageList_GetIconSize(il, &cx, &cy);
        int lh = LineH();
        int textW = 40;
        {
            ClientDCScope dc(m_hwnd, Font());
            // Every label is measured, callback texts included, so this costs one LVN_GETDISPINFO
            // per callback item.
            for (int i = 0; i < Count(); ++i)
                textW = std::max(textW, TextWidth(dc.hdc(), CellText(i, 0).c_str()));
        }
        int w = cx + 4 + textW + 8;
        RECT c = Client();
        if (c.right > 0)
            w = std::min<int>(w, c.right);
        return SIZE{std::max(16, w), std::max(cy, lh) + 4};
    }
    // How many cells fit across the client, at least 1. Items flow left to right and then wrap to
    // the next grid line.
    int GridColumns() {
        RECT c = Client();
        int w = GridCell().cx;
        return std::max(1, (int)c.right / std::max(1, w));
    }

    // ------------------------------------------------------------------ geometry
    RECT RowBounds(int i) {
        // Report rows stack under the header, offset by the rows scrolled past and by the
        // horizontal scroll, so rows above m_top get negative tops.
        if (Report()) {
            int h = RowHeight();
            int top = HeaderHeight() + (i - m_top) * h;
            return RECT{-m_scrollX, top, -m_scrollX + TotalWidth(), top + h};
        }
        SIZE cell = GridCell();
        int cols = GridColumns();
        int line = i / cols, col = i % cols;
        int top = (line - m_top) * cell.cy;
        return RECT{col * cell.cx, top, (col + 1) * cell.cx, top + cell.cy};
    }

    // Width of one small image, or 0 without a small image list. It sizes report icons and is the
    // unit of item indent in every view.
    int ImageWidth() const {
        if (!m_small)
            return 0;
        int cx = 0, cy = 0;
        ImageList_GetIconSize(m_small, &cx, &cy);
        return cx;
    }

    RECT IconRect(int i) {
        RECT b = RowBounds(i);
        // Indent shifts the icon right by whole small-image widths, 2 px in from the row's left
        // edge.
        int left = b.left + 2 + m_rows[(size_t)i].indent * ImageWidth();
        // Report rows reserve the small-image width. Grid items reserve the width of the list
        // PaintGridItem draws from, so the label never overlaps the picture.
        int w = Report() ? ImageWidth() : [&] {
            int cx = 0, cy = 0;
            HIMAGELIST il = View() == LVS_ICON ? (m_normal ? m_normal : m_small) : m_small;
            if (il)
                ImageList_GetIconSize(il, &cx, &cy);
            return cx;
        }();
        return RECT{left, b.top, left + w, b.bottom};
    }

    RECT LabelRect(int i) {
        RECT b = RowBounds(i);
        RECT icon = IconRect(i);
        // In report view the label ends at the first column's right edge, or spans the whole row
        // when no columns exist. Grid items use the full cell.
        int right =
            Report() ? b.left + (ColumnCount() ? m_cols[0].width : (int)(b.right - b.left)) : (int)b.right;
        // The 2 px gap is added only when an icon takes space. The max keeps the rectangle from
        // inverting when the icon already reaches past the column edge.
        return RECT{icon.right + (icon.right > icon.left ? 2 : 0), b.top, std::max<LONG>(icon.right, right),
                    b.bottom};
    }

    RECT SubItemRect(int i, int sub) {
        RECT b = RowBounds(i);
        // Sub-item 0 and all non-report views use the label rectangle. Otherwise sub must be a
        // valid column index, because m_cols[sub] is read unchecked.
        if (!Report() || sub <= 0)
            return LabelRect(i);
        int left = b.left + ColumnLeft(sub);
        return RECT{left, b.top, left + m_cols[(size_t)sub].width, b.bottom};
    }

    // The rectangle a label's text covers (selection highlight without full-row select).
    RECT LabelTextRect(int i) {
        // Narrowed to the measured text plus 6 px but never widened past the label, so short
        // labels get a tight highlight and long ones are clipped.
        RECT l = LabelRect(i);
        ClientDCScope dc(m_hwnd, Font());
        int w = TextWidth(dc.hdc(), CellText(i, 0).c_str()) + 2 * 2 + 2;
        if (l.left + w < l.right)
            l.right = l.left + w;
        return l;
    }

    int HitTestPoint(POINT p, UINT* flags, int* sub) {
        RECT c = Client();
        *flags = LVHT_NOWHERE;
        if (sub)
            *sub = 0;
        if (p.y < 0) {
            *flags = LVHT_ABOVE;
            return -1;
        }
        if (p.y >= c.bottom) {
            *flags = LVHT_BELOW;
            return -1;
        }
        if (p.x < 0) {
            *flags = LVHT_TOLEFT;
            return -1;
        }
        if (p.x >= c.right) {
            *flags = LVHT_TORIGHT;
            return -1;
        }
        int i = -1;
        if (Report()) {
            // A point on the header hits no item and keeps LVHT_NOWHERE.
            int hh = HeaderHeight();
            if (p.y < hh)
                return -1;
            // Row from the y offset below the header. Example: header 24, row height 20, m_top 5,
            // y 70 gives 5 + 46 / 20 = 7.
            i = m_top + (p.y - hh) / std::max(1, RowHeight());
            if (!Valid(i))
                return -1;
            int x = p.x + m_scrollX;
            // Right of the last column there is no item even inside the row's height.
            if (x >= TotalWidth())
                return -1;
            // Columns are scanned left to right and the last one containing x wins. Zero-width
            // columns never contain x.
            if (sub) {
                for (int k = 0; k < ColumnCount(); ++k)
                    if (x >= ColumnLeft(k) && x < ColumnLeft(k) + m_cols[(size_t)k].width)
                        *sub = k;
            }
        } else {
            SIZE cell = GridCell();
            int cols = GridColumns();
            int col = p.x / std::max<LONG>(1, cell.cx);
            int line = m_top + p.y / std::max<LONG>(1, cell.cy);
            // Space right of the last full grid column belongs to no item.
            if (col >= cols)
                return -1;
            i = line * cols + col;
            if (!Valid(i))
                return -1;
        }
        // Any hit outside the icon's horizontal span, empty row space included, reports
        // LVHT_ONITEMLABEL. Click relies on this to choose when a label edit may start.
        RECT icon = IconRect(i);
        *flags = (p.x >= icon.left && p.x < icon.right) ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
        return i;
    }

    // ------------------------------------------------------------------ layout and scrolling
    void Layout() {
        if (m_layingOut)
            return;
        m_layingOut = true;
        RECT c = Client();
        bool report = Report();
        // The header is laid out in a rectangle that starts at -m_scrollX, so it scrolls with the
        // columns, and reaches at least the client's right edge.
        if (m_header) {
            bool show = report && !(Style() & LVS_NOCOLUMNHEADER);
            if (show) {
                RECT rc{-m_scrollX, 0, std::max<LONG>(c.right, TotalWidth() - m_scrollX + c.right), c.bottom};
                WINDOWPOS wp{};
                HDLAYOUT hl{&rc, &wp};
                ::SendMessage(m_header, HDM_LAYOUT, 0, (LPARAM)&hl);
                ::SetWindowPos(m_header, nullptr, wp.x, wp.y, wp.cx, wp.cy,
                               SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
            } else {
                ::ShowWindow(m_header, SW_HIDE);
            }
        }
        // With LVS_NOSCROLL no scroll info is set at all.
        if (!(Style() & LVS_NOSCROLL)) {
            if (report) {
                // Vertical range 0..Count-1 with a page of RowsPerPage keeps the scroll bar's
                // largest position at Count - page, which is what MaxTop allows.
                SCROLLINFO v{sizeof v,
                             SIF_RANGE | SIF_PAGE | SIF_POS,
                             0,
                             std::max(0, Count() - 1),
                             (UINT)RowsPerPage(),
                             m_top,
                             0};
                ::SetScrollInfo(m_hwnd, SB_VERT, &v, TRUE);
                // Client is read again because the vertical scroll bar just set may have changed
                // its width.
                RECT c2 = Client();
                // The horizontal range is in pixels up to the total column width, with the client
                // width as the page.
                SCROLLINFO h{sizeof h,
                             SIF_RANGE | SIF_PAGE | SIF_POS,
                             0,
                             std::max(0, TotalWidth() - 1),
                             (UINT)std::max<LONG>(1, c2.right),
                             m_scrollX,
                             0};
                ::SetScrollInfo(m_hwnd, SB_HORZ, &h, TRUE);
            } else {
                // Ceiling division of items by grid columns. Example: 10 items in 3 columns need 4
                // lines.
                int lines = (Count() + GridColumns() - 1) / GridColumns();
                SCROLLINFO v{sizeof v,
                             SIF_RANGE | SIF_PAGE | SIF_POS,
                             0,
                             std::max(0, lines - 1),
                             (UINT)RowsPerPage(),
                             m_top,
                             0};
                ::SetScrollInfo(m_hwnd, SB_VERT, &v, TRUE);
                // Grid views never scroll sideways, so the horizontal range is zeroed.
                SCROLLINFO h{sizeof h, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 1, 0, 0};
                ::SetScrollInfo(m_hwnd, SB_HORZ, &h, TRUE);
            }
        }
        // Recorded so CheckView can tell when the view style changes under the list.
        m_lastView = View();
        m_layingOut = false;
    }

    // A view switch changes the units of m_top (rows against grid lines), so the scroll position
    // goes back to the start before laying out again.
    void CheckView() {
        if (View() != m_lastView) {
            m_top = 0;
            m_scrollX = 0;
            Layout();
        }
    }

    // The largest m_top that still fills a page. Example: 25 report rows with 10 per page give 15;
    // fewer rows than a page give 0.
    int MaxTop() {
        if (Report())
            return std::max(0, Count() - RowsPerPage());
        int lines = (Count() + GridColumns() - 1) / GridColumns();
        return std::max(0, lines - RowsPerPage());
    }

    // Every scroll goes through here. The top is clamped to MaxTop and x to the overhang of the
    // columns past the client; x is forced to 0 outside report view.
    void ScrollTo(int top, int x) {
        top = std::clamp(top, 0, MaxTop());
        RECT c = Client();
        x = std::clamp(x, 0, std::max(0, TotalWidth() - (int)c.right));
        if (!Report())
            x = 0;
        if (top == m_top && x == m_scrollX)
            return;
        bool moved = x != m_scrollX;
        m_top = top;
        m_scrollX = x;
        // The editor sits at fixed coordinates, so any real scroll ends an open edit and keeps its
        // text.
        if (m_edit)
            EndEdit(true);
        // A horizontal move needs Layout to move the header. A vertical one only moves the scroll
        // thumb.
        if (moved)
            Layout();
        else if (!(Style() & LVS_NOSCROLL)) {
            SCROLLINFO v{sizeof v, SIF_POS, 0, 0, 0, m_top, 0};
            ::SetScrollInfo(m_hwnd, SB_VERT, &v, TRUE);
        }
        Redraw();
    }

    // Fails only for a bad index. With partialOk a row showing any pixels below the header counts
    // as visible and nothing scrolls.
    bool EnsureVisible(int i, bool partialOk) {
        if (!Valid(i))
            return false;
        int line = Report() ? i : i / GridColumns();
        int page = RowsPerPage();
        if (partialOk) {
            RECT b = RowBounds(i);
            RECT c = Client();
            if (b.bottom > (Report() ? HeaderHeight() : 0) && b.top < c.bottom)
                return true;
        }
        // Scrolls the fewest lines: an item above comes to the top, one below comes to the bottom.
        // Example: 10 lines per page, m_top 0, item 15 gives top 6.
        if (line < m_top)
            ScrollTo(line, m_scrollX);
        else if (line >= m_top + page)
            ScrollTo(line - page + 1, m_scrollX);
        return true;
    }

    // Invalidates the full client width at the row's height, so highlight and focus frames that
    // reach past the row's bounds are repainted too.
    void RedrawRow(int i) {
        if (!Valid(i))
            return;
        RECT b = RowBounds(i);
        RECT c = Client();
        b.left = 0;
        b.right = c.right;
        Redraw(&b);
    }

    // ------------------------------------------------------------------ state changes
    // Changes an item's state bits with LVN_ITEMCHANGING / LVN_ITEMCHANGED; false when nothing changed.
    bool ChangeState(int i, UINT state, UINT mask) {
        // The new state takes the bits in mask from state and keeps the rest. A call that changes
        // nothing sends no notifications.
        if (!Valid(i))
            return false;
        UINT old = m_rows[(size_t)i].state;
        UINT now = (old & ~mask) | (state & mask);
        if (now == old)
            return false;
        HWND self = m_hwnd;
        NMLISTVIEW nm{};
        nm.iItem = i;
        nm.iSubItem = 0;
        nm.uNewState = now;
        nm.uOldState = old;
        nm.uChanged = LVIF_STATE;
        nm.lParam = m_rows[(size_t)i].lParam;
        // A nonzero answer to LVN_ITEMCHANGING vetoes the change.
        if (NotifyParent(nm.hdr, LVN_ITEMCHANGING))
            return false;
        if (!::IsWindow(self) || !Valid(i))
            return false;
        // One focused item; one selected item in single-selection lists.
        if ((now & LVIS_FOCUSED) && !(old & LVIS_FOCUSED)) {
            // Focus moves before the bits are stored: the previously focused item loses
            // LVIS_FOCUSED through a nested ChangeState, with its own notifications.
            int prev = m_focus;
            m_focus = i;
            if (Valid(prev) && prev != i)
                ChangeState(prev, 0, LVIS_FOCUSED);
        }
        if (!(now & LVIS_FOCUSED) && m_focus == i)
            m_focus = -1;
        // In single-selection lists, selecting one item first deselects every other one, each with
        // its own notifications.
        if ((now & LVIS_SELECTED) && !(old & LVIS_SELECTED) && SingleSel()) {
            for (int k = 0; k < Count(); ++k)
                if (k != i && (m_rows[(size_t)k].state & LVIS_SELECTED))
                    ChangeState(k, 0, LVIS_SELECTED);
        }
        if (!::IsWindow(self) || !Valid(i))
            return false;
        // The nested changes and their handlers may have altered this row, so old and new are
        // recomputed from its current state rather than from the first reading.
        old = m_rows[(size_t)i].state;
        now = (old & ~mask) | (state & mask);
        m_rows[(size_t)i].state = now;
        if (now & LVIS_FOCUSED)
            m_focus = i;
        RedrawRow(i);
        nm.uNewState = now;
        nm.uOldState = old;
        NotifyParent(nm.hdr, LVN_ITEMCHANGED);
        return true;
    }

    // Applies the change item by item and stops if a notification handler destroyed the list.
    void SetStateAll(UINT state, UINT mask) {
        HWND self = m_hwnd;
        for (int k = 0; k < Count() && ::IsWindow(self); ++k)
            ChangeState(k, state, mask);
    }

    // What a click or key does to the selection: selects and focuses i alone, or extends / toggles.
    void UserSelect(int i, bool shift, bool ctrl) {
        // Shift and ctrl are ignored in single-selection lists, which makes every user choice a
        // plain select.
        HWND self = m_hwnd;
        // A click on empty space clears the selection unless ctrl is held; focus and mark stay
        // where they were.
        if (!Valid(i)) {
            if (!ctrl)
                SetStateAll(0, LVIS_SELECTED);
            return;
        }
        // Ctrl toggles this item's selection, focuses it and moves the mark, leaving the other
        // items alone.
        if (!SingleSel() && ctrl) {
            bool sel = (m_rows[(size_t)i].state & LVIS_SELECTED) != 0;
            ChangeState(i, (sel ? 0 : LVIS_SELECTED) | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            m_mark = i;
        } else if (!SingleSel() && shift && Valid(m_mark)) {
            int a = std::min(m_mark, i), b = std::max(m_mark, i);
            for (int k = 0; k < Count() && ::IsWindow(self); ++k)
                if (k < a || k > b)
                    ChangeState(k, 0, LVIS_SELECTED);
            for (int k = a; k <= b && ::IsWindow(self); ++k)
                ChangeState(k, LVIS_SELECTED, LVIS_SELECTED);
            if (::IsWindow(self))
                ChangeState(i, LVIS_FOCUSED, LVIS_FOCUSED);
        } else {
            // Items are deselected before the new one is selected, so the parent never sees two
            // selections at once.
            for (int k = 0; k < Count() && ::IsWindow(self); ++k)
                if (k != i)
                    ChangeState(k, 0, LVIS_SELECTED);
            if (::IsWindow(self))
                ChangeState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            m_mark = i;
        }
        if (::IsWindow(self))
            EnsureVisible(i, false);
    }

    // ------------------------------------------------------------------ items and columns
    int InsertItem(const LVITEM& in) {
        // Only whole items can be inserted; sub-item texts come later through SetItem.
        if (in.iSubItem != 0)
            return -1;
        // Out-of-range positions append or prepend. Example: iItem 99 in a 5-item list inserts at
        // 5.
        int i = std::clamp(in.iItem, 0, Count());
        Row r;
        // Rows start with one cell per column, at least one, so the label cell exists.
        r.cells.resize(std::max<size_t>(1, m_cols.size()));
        if (in.mask & LVIF_TEXT) {
            if (in.pszText == LPSTR_TEXTCALLBACK)
                r.cells[0].callback = true;
            else
                r.cells[0].text = in.pszText ? in.pszText : "";
        }
        if (in.mask & LVIF_IMAGE)
            r.cells[0].image = in.iImage;
        if (in.mask & LVIF_PARAM)
            r.lParam = in.lParam;
        if (in.mask & LVIF_INDENT)
            r.indent = in.iIndent;
        UINT state = (in.mask & LVIF_STATE) ? (in.state & in.stateMask) : 0;
        DWORD style = Style();
        // Sorted styles ignore the requested position. The new item goes before the first row that
        // sorts after it, so equal texts keep insertion order. Callback items compare as empty
        // text.
        if (style & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) {
            bool desc = (style & LVS_SORTDESCENDING) != 0;
            i = 0;
            while (i < Count()) {
                int c = CompareListText(m_rows[(size_t)i].cells.empty() ? std::string()
                                                                        : m_rows[(size_t)i].cells[0].text,
                                        r.cells[0].text);
                if (desc ? c < 0 : c > 0)
                    break;
                ++i;
            }
        }
        m_rows.insert(m_rows.begin() + i, std::move(r));
        Changed();
        // Stored indices at or after the insertion point move down one so they keep naming the
        // same rows.
        for (int* v : {&m_focus, &m_mark, &m_editItem})
            if (*v >= i)
                ++*v;
        NMLISTVIEW nm{};
        nm.iItem = i;
        nm.lParam = m_rows[(size_t)i].lParam;
        HWND self = m_hwnd;
        NotifyParent(nm.hdr, LVN_INSERTITEM);
        if (!::IsWindow(self))
            return -1;
        // Initial state bits are applied after LVN_INSERTITEM, so the parent hears of the item
        // before any LVN_ITEMCHANGED for it.
        if (state)
            ChangeState(i, state, in.stateMask);
        Layout();
        Redraw();
        return i;
    }

    bool DeleteItem(int i) {
        if (!Valid(i))
            return false;
        // Editing this item is cancelled, not saved, since its row is going away.
        if (m_edit && m_editItem == i)
            EndEdit(false);
        NMLISTVIEW nm{};
        nm.iItem = i;
        nm.lParam = m_rows[(size_t)i].lParam;
        HWND self = m_hwnd;
        NotifyParent(nm.hdr, LVN_DELETEITEM);
        // The handler may have destroyed the list or deleted items itself, so the index is checked
        // again before erasing.
        if (!::IsWindow(self) || !Valid(i))
            return false;
        m_rows.erase(m_rows.begin() + i);
        Changed();
        // Stored indices naming the deleted row become -1; those after it shift up by one.
        for (int* v : {&m_focus, &m_mark, &m_editItem, &m_pendingEdit}) {
            if (*v == i)
                *v = -1;
            else if (*v > i)
                --*v;
        }
        // Removing rows may leave fewer lines than the old top needs, so the top is pulled back.
        m_top = std::clamp(m_top, 0, MaxTop());
        Layout();
        Redraw();
        return true;
    }

    bool DeleteAll() {
        if (m_edit)
            EndEdit(false);
        NMLISTVIEW nm{};
        nm.iItem = -1;
        HWND self = m_hwnd;
        // A nonzero answer to LVN_DELETEALLITEMS suppresses the LVN_DELETEITEM sent for each item.
        LRESULT skipEach = NotifyParent(nm.hdr, LVN_DELETEALLITEMS);
        if (!::IsWindow(self))
            return false;
        if (!skipEach) {
            // Each item is announced by its current index before any is removed, so every index
            // and lParam the parent sees is still valid.
            for (int i = 0; i < Count() && ::IsWindow(self); ++i) {
                NMLISTVIEW one{};
                one.iItem = i;
                one.lParam = m_rows[(size_t)i].lParam;
                NotifyParent(one.hdr, LVN_DELETEITEM);
            }
            if (!::IsWindow(self))
                return false;
        }
        m_rows.clear();
        Changed();
        m_focus = m_mark = m_pendingEdit = -1;
        m_top = 0;
        ::KillTimer(m_hwnd, kEditTimer);
        Layout();
        Redraw();
        return true;
    }

    bool GetItem(LVITEM& out) {
        // The sub-item is not checked against the columns; a missing cell reads as empty text and
        // image -1.
        if (!Valid(out.iItem) || out.iSubItem < 0)
            return false;
        const Row& r = m_rows[(size_t)out.iItem];
        if (out.mask & LVIF_TEXT) {
            std::string t = CellText(out.iItem, out.iSubItem);
            if (out.pszText && out.cchTextMax > 0) {
                // Copies at most cchTextMax - 1 characters and always terminates. Example: a
                // 10-character text into an 8-character buffer yields 7 characters.
                int n = std::min((int)t.size(), out.cchTextMax - 1);
                std::memcpy(out.pszText, t.data(), (size_t)n);
                out.pszText[n] = 0;
            }
        }
        if (out.mask & LVIF_IMAGE) {
            const Cell* c = CellAt(out.iItem, out.iSubItem);
            out.iImage = c ? c->image : -1;
        }
        // Only the bits the caller asks for in stateMask are returned.
        if (out.mask & LVIF_STATE)
            out.state = r.state & out.stateMask;
        if (out.mask & LVIF_PARAM)
            out.lParam = r.lParam;
        if (out.mask & LVIF_INDENT)
            out.iIndent = r.indent;
        return true;
    }

    bool SetItem(const LVITEM& in) {
        if (!Valid(in.iItem) || in.iSubItem < 0)
            return false;
        int i = in.iItem;
        if (in.mask & LVIF_TEXT) {
            // Setting text on a sub-item the row lacks grows the row. LPSTR_TEXTCALLBACK turns the
            // cell into a callback cell and null stores empty text.
            Cell& c = CellRef(i, in.iSubItem);
            c.callback = in.pszText == LPSTR_TEXTCALLBACK;
            c.text = (c.callback || !in.pszText) ? std::string() : std::string(in.pszText);
            Changed();
        }
        if (in.mask & LVIF_IMAGE) {
            CellRef(i, in.iSubItem).image = in.iImage;
            Changed();
        }
        // lParam, indent and state belong to the whole item and are only taken from sub-item 0
        // requests.
        if (in.iSubItem == 0) {
            if (in.mask & LVIF_PARAM)
                m_rows[(size_t)i].lParam = in.lParam;
            if (in.mask & LVIF_INDENT)
                m_rows[(size_t)i].indent = in.iIndent;
            if (in.mask & LVIF_STATE)
                ChangeState(i, in.state, in.stateMask);
        }
        // Checked again because the state change above notifies the parent, which may have deleted
        // the item.
        if (Valid(i))
            RedrawRow(i);
        // Grid cell sizes depend on every label, so a text change in those views repaints
        // everything.
        if (!Report() && (in.mask & LVIF_TEXT))
            Redraw();
        return true;
    }

    int InsertColumn(int index, const LVCOLUMN& in) {
        // Out-of-range positions insert at the nearest end.
        index = std::clamp(index, 0, ColumnCount());
        Column c;
        if (in.mask & LVCF_TEXT)
            c.text = in.pszText ? in.pszText : "";
        if (in.mask & LVCF_FMT)
            c.fmt = in.fmt;
        if (index == 0)
            c.fmt = (c.fmt & ~LVCFMT_JUSTIFYMASK) | LVCFMT_LEFT; // the first column is always left-aligned
        if (in.mask & LVCF_WIDTH)
            c.width = std::max(0, in.cx);
        // Without LVCF_SUBITEM the column's recorded sub-item is its position at insertion time.
        c.subItem = (in.mask & LVCF_SUBITEM) ? in.iSubItem : index;
        if (in.mask & LVCF_IMAGE)
            c.image = in.iImage;
        m_cols.insert(m_cols.begin() + index, c);
        // A column inserted at position k > 0 pushes the existing cells k and up right so each
        // cell stays under its column. Rows too short to have cell k need no change, since CellRef
        // grows them on demand. At position 0 no cell moves and cell 0 keeps the item text.
        for (auto& r : m_rows)
            if ((int)r.cells.size() > index && index > 0)
                r.cells.insert(r.cells.begin() + index, Cell());
        // The header gets the same text, width and alignment at the same position, keeping header
        // items and columns index for index.
        if (m_header) {
            HDITEM hi{};
            hi.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
            hi.pszText = const_cast<char*>(c.text.c_str());
            hi.cxy = c.width;
            hi.fmt = HDF_STRING | (c.fmt & LVCFMT_JUSTIFYMASK);
            ::SendMessage(m_header, HDM_INSERTITEM, index, (LPARAM)&hi);
        }
        Layout();
        Redraw();
        return index;
    }

    bool DeleteColumn(int index) {
        if (index < 0 || index >= ColumnCount())
            return false;
        // An open edit is cancelled first, because the cell it would write back to may move.
        if (m_edit)
            EndEdit(false);
        m_cols.erase(m_cols.begin() + index);
        for (auto& r : m_rows)
            if ((int)r.cells.size() > index)
                r.cells.erase(r.cells.begin() + index);
        if (m_header)
            ::SendMessage(m_header, HDM_DELETEITEM, index, 0);
        Layout();
        Redraw();
        return true;
    }

    // Passes the column's fields named by mask (HDI_TEXT, HDI_WIDTH, HDI_FORMAT) on to its header item; the
    // fields not named stay as the header has them, so a header item aligned on its own keeps its alignment
    // when the column's text or width changes.
    void SyncHeaderItem(int col, UINT mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT) {
        // Nothing is sent when the mask is empty, so the header item is left untouched.
        if (!m_header || col < 0 || col >= ColumnCount() || mask == 0)
            return;
        const Column& c = m_cols[(size_t)col];
        HDITEM hi{};
        hi.mask = mask;
        hi.pszText = const_cast<char*>(c.text.c_str());
        hi.cxy = c.width;
        hi.fmt = HDF_STRING | (c.fmt & LVCFMT_JUSTIFYMASK);
        ::SendMessage(m_header, HDM_SETITEM, col, (LPARAM)&hi);
    }

    // Width that fits the widest cell text plus padding on both sides, with room for the small
    // icon in column 0. Example: a 70 px widest text gives 82, or 102 with 16 px icons in column
    // 0.
    int AutoWidth(int col, bool useHeader) {
        ClientDCScope dc(m_hwnd, Font());
        int w = 0;
        for (int i = 0; i < Count(); ++i)
            w = std::max(w, TextWidth(dc.hdc(), CellText(i, col).c_str()));
        w += 2 * kCellPad;
        if (col == 0 && m_small)
            w += ImageWidth() + 4;
        // With LVSCW_AUTOSIZE_USEHEADER the heading is measured too, and the last column stretches
        // to fill the client width left of it.
        if (useHeader) {
            w = std::max(w, TextWidth(dc.hdc(), m_cols[(size_t)col].text.c_str()) + 2 * kCellPad + 4);
            if (col == ColumnCount() - 1) {
                RECT c = Client();
                w = std::max(w, (int)c.right - ColumnLeft(col));
            }
        }
        return w;
    }

    bool SetColumnWidth(int col, int cx) {
        if (col < 0 || col >= ColumnCount())
            return false;
        // The two autosize constants are negative, so any other value is taken as a width in
        // pixels and negatives end up as 0.
        if (cx == LVSCW_AUTOSIZE || cx == LVSCW_AUTOSIZE_USEHEADER)
            cx = AutoWidth(col, cx == LVSCW_AUTOSIZE_USEHEADER);
        m_cols[(size_t)col].width = std::max(0, cx);
        // Only the width goes to the header, so the header item's own alignment and text stay as
        // they are.
        SyncHeaderItem(col, HDI_WIDTH);
        Layout();
        Redraw();
        return true;
    }

    // ------------------------------------------------------------------ in-place editing
    HWND BeginEdit(int item, int sub) {
        // Opening a new edit first saves any edit still open.
        if (m_edit)
            EndEdit(true);
        // Sub-item edits need report view and an existing column; sub-item 0 edits the label in
        // every view.
        if (!Valid(item) || sub < 0 || (sub > 0 && (!Report() || sub >= ColumnCount())))
            return nullptr;
        ::KillTimer(m_hwnd, kEditTimer);
        m_pendingEdit = -1;
        EnsureVisible(item, false);
        std::string text = CellText(item, sub);
        HWND self = m_hwnd;
        NMLVDISPINFO di{};
        di.item.mask = LVIF_TEXT | LVIF_STATE | LVIF_PARAM;
        di.item.iItem = item;
        di.item.iSubItem = sub;
        // The parent sees the current text in a buffer sized for it exactly. A nonzero answer to
        // LVN_BEGINLABELEDIT cancels the edit.
        di.item.pszText = text.data();
        di.item.cchTextMax = (int)text.size() + 1;
        di.item.state = m_rows[(size_t)item].state;
        di.item.lParam = m_rows[(size_t)item].lParam;
        if (NotifyParent(di.hdr, LVN_BEGINLABELEDIT))
            return nullptr;
        if (!::IsWindow(self) || !Valid(item))
            return nullptr;
        // Scrolling already happened in EnsureVisible, so the cell's rectangle is taken now. It is
        // clipped to the client and, for grid labels, widened to fit the whole text plus 16 px.
        RECT r = sub == 0 ? LabelRect(item) : SubItemRect(item, sub);
        RECT c = Client();
        r.right = std::min(r.right, c.right);
        if (sub == 0 && !Report()) {
            ClientDCScope dc(m_hwnd, Font());
            r.right = std::max<LONG>(r.right, r.left + TextWidth(dc.hdc(), text.c_str()) + 16);
        }
        // The editor is created hidden with control id 1 and at least 8 px wide. It is shown only
        // after the font, the hook and m_edit are in place.
        HWND edit = ::CreateWindowEx(0, "Edit", text.c_str(), WS_CHILD | WS_BORDER | ES_AUTOHSCROLL | ES_LEFT,
                                     r.left, r.top, std::max<int>(8, r.right - r.left), r.bottom - r.top,
                                     m_hwnd, (HMENU)1, nullptr, nullptr);
        if (!edit)
            return nullptr;
        ::SendMessage(edit, WM_SETFONT, (WPARAM)Font(), 0);
        ::SetWindowLongPtr(edit, GWL_WNDPROC, (LONG_PTR)&ListEditHook);
        m_edit = edit;
        m_editItem = item;
        m_editSub = sub;
        ::ShowWindow(edit, SW_SHOW);
        ::SendMessage(edit, EM_SETSEL, 0, -1);
        ::SetFocus(edit);
        return edit;
    }

    // Ends the edit; takeFocus gives the focus back to the list when the editor had it (Enter, Esc).
    void EndEdit(bool save, bool takeFocus = true) {
        // Calling again after the edit ended is a no-op.
        if (!m_edit)
            return;
        HWND edit = m_edit;
        int item = m_editItem, sub = m_editSub;
        // m_edit is cleared before notifying the parent, so a nested EndEdit or a scroll caused by
        // the notification sees no edit and does nothing.
        m_edit = nullptr;
        m_editItem = -1;
        std::string text = WindowTextOf(edit);
        bool hadFocus = ::GetFocus() == edit;
        HWND self = m_hwnd;
        NMLVDISPINFO di{};
        di.item.mask = LVIF_TEXT;
        di.item.iItem = item;
        di.item.iSubItem = sub;
        // A cancelled edit reports a null pszText. The cell is written only when the edit was
        // saved, the parent answered nonzero and the item still exists.
        di.item.pszText = save ? text.data() : nullptr;
        di.item.cchTextMax = save ? (int)text.size() : 0;
        if (Valid(item))
            di.item.lParam = m_rows[(size_t)item].lParam;
        LRESULT accept = NotifyParent(di.hdr, LVN_ENDLABELEDIT);
        if (!::IsWindow(self))
            return;
        if (save && accept && Valid(item)) {
            Cell& c = CellRef(item, sub);
            // An accepted text replaces a callback cell with stored text.
            c.callback = false;
            c.text = text;
            Changed();
            RedrawRow(item);
        }
        // The editor goes once its own message handling is over (hidden at once unless the focus is on its
        // way elsewhere: hiding the focus window now would pull the focus away from where it is going).
        if (takeFocus)
            ::ShowWindow(edit, SW_HIDE);
        ::PostMessage(m_hwnd, kDestroyEditorMessage, (WPARAM)edit, 0);
        // Focus goes back to the list only if the editor had it and the caller wants it. Losing
        // the focus passes takeFocus false, leaving the focus where it was going.
        if (hadFocus && takeFocus)
            ::SetFocus(m_hwnd);
    }

    // Keys and focus of the editor; true when the list took the message.
    bool EditorMessage(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
        *result = 0;
        // Messages for an editor that is no longer current go to the Edit's own procedure.
        if (edit != m_edit)
            return false;
        switch (message) {
            case WM_GETDLGCODE:
                *result = DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
                return true;
            case WM_KEYDOWN:
                if (wParam == VK_RETURN) {
                    EndEdit(true);
                    return true;
                }
                if (wParam == VK_ESCAPE) {
                    EndEdit(false);
                    return true;
                }
                return false;
            case WM_CHAR:
                // The characters that follow Enter and Esc are swallowed so the Edit control never
                // receives them.
                return wParam == 13 || wParam == 27;
            default:
                return false;
        }
    }

    // ------------------------------------------------------------------ painting
    LRESULT CustomDraw(HDC hdc, DWORD stage, int item, int sub, const RECT& rc, UINT itemState,
                       COLORREF* text, COLORREF* back) {
        // Builds the custom-draw record for one stage. Item -1 stands for the whole control and is
        // sent as item 0 with no lParam.
        NMLVCUSTOMDRAW cd{};
        cd.nmcd.dwDrawStage = stage;
        cd.nmcd.hdc = hdc;
        cd.nmcd.rc = rc;
        cd.nmcd.dwItemSpec = (DWORD_PTR)(item < 0 ? 0 : item);
        cd.nmcd.uItemState = itemState;
        cd.nmcd.lItemlParam = Valid(item) ? m_rows[(size_t)item].lParam : 0;
        cd.clrText = text ? *text : CLR_DEFAULT;
        cd.clrTextBk = back ? *back : CLR_DEFAULT;
        cd.iSubItem = sub;
        LRESULT r = NotifyParent(cd.nmcd.hdr, NM_CUSTOMDRAW);
        // Colours come back only when the parent set something other than CLR_DEFAULT, so callers
        // keep their own choice otherwise.
        if (text && cd.clrText != CLR_DEFAULT)
            *text = cd.clrText;
        if (back && cd.clrTextBk != CLR_DEFAULT)
            *back = cd.clrTextBk;
        return r;
    }

    void DrawCellText(HDC hdc, const std::string& text, RECT r, int fmt, COLORREF color) {
        // Single line, vertically centred, no ampersand prefixes, and an ellipsis when the text is
        // too wide. Only the horizontal alignment comes from the column format.
        UINT f = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
        switch (fmt & LVCFMT_JUSTIFYMASK) {
            case LVCFMT_RIGHT:
                f |= DT_RIGHT;
                break;
            case LVCFMT_CENTER:
                f |= DT_CENTER;
                break;
            default:
                break;
        }
        if (r.right <= r.left)
            return;
        SetTextColor(hdc, color);
        SetBkMode(hdc, TRANSPARENT);
        DrawText(hdc, text.c_str(), -1, &r, f);
    }

    void PaintReportRow(HDC hdc, int i, bool listFocused, DWORD cdMode) {
        RECT b = RowBounds(i);
        const Row& row = m_rows[(size_t)i];
        bool selected = (row.state & LVIS_SELECTED) != 0;
        // Selection is shown only while the list has focus, unless LVS_SHOWSELALWAYS. Without
        // focus it uses the button-face colour and normal text.
        bool showSel = selected && (listFocused || (Style() & LVS_SHOWSELALWAYS));
        bool fullRow = (m_ex & LVS_EX_FULLROWSELECT) != 0;
        COLORREF selBack = listFocused ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_BTNFACE);
        COLORREF selText = listFocused ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_WINDOWTEXT);
        COLORREF text = TextColor();
        COLORREF back = m_textBk == CLR_DEFAULT || m_textBk == CLR_NONE ? BackColor() : m_textBk;
        // These flags are what custom draw sees; CDIS_FOCUS is set only while the list has focus.
        UINT itemState = (selected ? CDIS_SELECTED : 0) | (i == m_focus && listFocused ? CDIS_FOCUS : 0);
        LRESULT itemMode = CDRF_DODEFAULT;
        HGDIOBJ savedFont = nullptr;
        // Item custom draw happens only when the prepaint answer asked for it. The parent may
        // recolour the row or paint it entirely with CDRF_SKIPDEFAULT.
        if (cdMode & CDRF_NOTIFYITEMDRAW) {
            itemMode = CustomDraw(hdc, CDDS_ITEMPREPAINT, i, 0, b, itemState, &text, &back);
            if (itemMode & CDRF_SKIPDEFAULT)
                return;
            (void)savedFont;
        }
        // Full-row select highlights the whole row once, before the cells draw on top of it.
        if (showSel && fullRow) {
            RECT s = b;
            FillSolid(hdc, s, selBack);
        }
        for (int col = 0; col < std::max(1, ColumnCount()); ++col) {
            // Column 0's cell is its raw column span rather than the label rectangle, so sub-item
            // custom draw and background fills cover the icon area too.
            RECT cell = col == 0
                            ? RECT{b.left, b.top, b.left + (ColumnCount() ? m_cols[0].width : 0), b.bottom}
                            : SubItemRect(i, col);
            COLORREF ct = text, cb = back;
            // Sub-item custom draw may recolour one cell or skip it altogether.
            if (itemMode & CDRF_NOTIFYSUBITEMDRAW) {
                LRESULT sm =
                    CustomDraw(hdc, CDDS_ITEMPREPAINT | CDDS_SUBITEM, i, col, cell, itemState, &ct, &cb);
                if (sm & CDRF_SKIPDEFAULT)
                    continue;
            }
            // A custom cell background is painted unless the selection highlight already covers
            // that cell.
            if (cb != BackColor() && !(showSel && (fullRow || col == 0)))
                FillSolid(hdc, RECT{cell.left, cell.top, cell.right, cell.bottom}, cb);
            std::string t = CellText(i, col);
            if (col == 0) {
                RECT icon = IconRect(i);
                int image = ItemImage(i);
                // The icon is centred vertically and drawn blended with ILD_SELECTED when the row
                // shows selection with focus.
                if (m_small && image >= 0) {
                    int cx = 0, cy = 0;
                    ImageList_GetIconSize(m_small, &cx, &cy);
                    UINT ild = ILD_TRANSPARENT | (showSel && listFocused ? ILD_SELECTED : 0);
                    ImageList_Draw(m_small, image, hdc, icon.left,
                                   icon.top + ((icon.bottom - icon.top) - cy) / 2, ild);
                }
                RECT label = LabelRect(i);
                // Without full-row select only the label text is highlighted, not the whole first
                // column.
                if (showSel && !fullRow) {
                    RECT tr = LabelTextRect(i);
                    FillSolid(hdc, tr, selBack);
                }
                RECT tr = label;
                tr.left += 2;
                tr.right -= 2;
                // Left unless LVM_SETCOLUMNALIGNMENT aligned the first column otherwise.
                DrawCellText(hdc, t, tr, m_cols[0].fmt, showSel ? selText : ct);
            } else {
                RECT tr = cell;
                tr.left += kCellPad;
                tr.right -= kCellPad;
                const Cell* c = CellAt(i, col);
                // Sub-item images are drawn only with LVS_EX_SUBITEMIMAGES and a small image list,
                // and the text then starts 2 px right of the image.
                if ((m_ex & LVS_EX_SUBITEMIMAGES) && m_small && c && c->image >= 0) {
                    int cx = 0, cy = 0;
                    ImageList_GetIconSize(m_small, &cx, &cy);
                    ImageList_Draw(m_small, c->image, hdc, cell.left + 2,
                                   cell.top + ((cell.bottom - cell.top) - cy) / 2, ILD_TRANSPARENT);
                    tr.left = cell.left + 2 + cx + 2;
                }
                // Sub-item text takes the selection colour only with full-row select; otherwise
                // only the label looks selected.
                DrawCellText(hdc, t, tr, m_cols[(size_t)col].fmt, showSel && fullRow ? selText : ct);
            }
        }
        // The focus frame covers the whole row with full-row select, otherwise just the label
        // text.
        if (i == m_focus && listFocused) {
            RECT f = fullRow ? b : LabelTextRect(i);
            DrawFocusRect(hdc, &f);
        }
        if (itemMode & CDRF_NOTIFYPOSTPAINT)
            CustomDraw(hdc, CDDS_ITEMPOSTPAINT, i, 0, b, itemState, nullptr, nullptr);
    }

    // Grid items highlight only their label text. The focus frame sits on the same rectangle, so
    // it marks exactly the highlighted part.
    void PaintGridItem(HDC hdc, int i, bool listFocused) {
        const Row& row = m_rows[(size_t)i];
        bool selected = (row.state & LVIS_SELECTED) != 0;
        bool showSel = selected && (listFocused || (Style() & LVS_SHOWSELALWAYS));
        RECT icon = IconRect(i);
        HIMAGELIST il = View() == LVS_ICON ? (m_normal ? m_normal : m_small) : m_small;
        int image = ItemImage(i);
        if (il && image >= 0) {
            int cx = 0, cy = 0;
            ImageList_GetIconSize(il, &cx, &cy);
            ImageList_Draw(il, image, hdc, icon.left, icon.top + ((icon.bottom - icon.top) - cy) / 2,
                           ILD_TRANSPARENT | (showSel && listFocused ? ILD_SELECTED : 0));
        }
        RECT tr = LabelTextRect(i);
        if (showSel)
            FillSolid(hdc, tr, listFocused ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_BTNFACE));
        RECT t = tr;
        t.left += 2;
        DrawCellText(hdc, CellText(i, 0), t, LVCFMT_LEFT,
                     showSel && listFocused ? GetSysColor(COLOR_HIGHLIGHTTEXT) : TextColor());
        if (i == m_focus && listFocused)
            DrawFocusRect(hdc, &tr);
    }

    void Paint(HDC hdc) override {
        // Texts measured for the grid cell may have changed through callbacks, so the cached cell
        // size is dropped on each paint.
        Changed(); // callback texts may have changed since the last measurement
        CheckView();
        RECT c = Client();
        FillSolid(hdc, c, BackColor());
        bool listFocused = Focused();
        // The prepaint answer sets what follows: CDRF_SKIPDEFAULT stops painting after the
        // background, and the notify bits decide per-item and postpaint notifications.
        DWORD cdMode = (DWORD)CustomDraw(hdc, CDDS_PREPAINT, -1, 0, c, 0, nullptr, nullptr);
        if (cdMode & CDRF_SKIPDEFAULT)
            return;
        if (Report()) {
            int hh = HeaderHeight();
            SaveDC(hdc);
            // Clipped below the header so rows scrolled under it do not paint over it.
            IntersectClipRect(hdc, 0, hh, c.right, c.bottom);
            int rh = RowHeight();
            // Rows are painted from the top index until one starts below the client.
            for (int i = m_top; i < Count(); ++i) {
                RECT b = RowBounds(i);
                if (b.top >= c.bottom)
                    break;
                PaintReportRow(hdc, i, listFocused, cdMode);
            }
            if (m_ex & LVS_EX_GRIDLINES) {
                // Horizontal lines fall on each row's last pixel and stop at the right end of the
                // columns. Vertical lines fall on each column's last pixel, shifted by the
                // horizontal scroll.
                int total = TotalWidth() - m_scrollX;
                for (int y = hh + rh - 1; y < c.bottom; y += rh)
                    FillSolid(hdc, RECT{0, y, std::min<LONG>(total, c.right), y + 1}, kGridColor);
                for (int col = 0; col < ColumnCount(); ++col) {
                    int x = ColumnLeft(col) + m_cols[(size_t)col].width - 1 - m_scrollX;
                    if (x >= 0 && x < c.right)
                        FillSolid(hdc, RECT{x, hh, x + 1, c.bottom}, kGridColor);
                }
            }
            RestoreDC(hdc, -1);
        } else {
            // Every item's bounds are checked; lines above the view are skipped and the loop ends
            // at the first item past the bottom.
            for (int i = 0; i < Count(); ++i) {
                RECT b = RowBounds(i);
                if (b.bottom <= 0)
                    continue;
                if (b.top >= c.bottom)
                    break;
                PaintGridItem(hdc, i, listFocused);
            }
        }
        if (cdMode & CDRF_NOTIFYPOSTPAINT)
            CustomDraw(hdc, CDDS_POSTPAINT, -1, 0, c, 0, nullptr, nullptr);
    }

    // ------------------------------------------------------------------ input
    UINT KeyFlags() const {
        return (::GetKeyState(VK_CONTROL) < 0 ? LVKF_CONTROL : 0) |
               (::GetKeyState(VK_SHIFT) < 0 ? LVKF_SHIFT : 0) | (::GetKeyState(VK_MENU) < 0 ? LVKF_ALT : 0);
    }

    // Sends click-type notifications with the hit item, sub-item, point and the modifier keys held
    // at the moment of sending.
    void NotifyActivate(UINT code, int item, int sub, POINT p) {
        NMITEMACTIVATE na{};
        na.iItem = item;
        na.iSubItem = sub;
        na.ptAction = p;
        na.uKeyFlags = KeyFlags();
        if (Valid(item))
            na.lParam = m_rows[(size_t)item].lParam;
        NotifyParent(na.hdr, code);
    }

    void Click(UINT message, WPARAM wParam, LPARAM lParam) {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        HWND self = m_hwnd;
        // A click anywhere first ends an open edit and keeps its text.
        if (m_edit)
            EndEdit(true);
        if (!::IsWindow(self))
            return;
        if (!Focused())
            ::SetFocus(m_hwnd);
        if (!::IsWindow(self))
            return;
        UINT flags = 0;
        int sub = 0;
        int i = HitTestPoint(p, &flags, &sub);
        // Taken before the selection changes. Only a click on the item that was already focused
        // and selected may start a label edit.
        bool wasActive = Valid(i) && i == m_focus && (m_rows[(size_t)i].state & LVIS_SELECTED);
        bool ctrl = (wParam & MK_CONTROL) != 0, shift = (wParam & MK_SHIFT) != 0;
        // A right click keeps a multi-selection when it lands on a selected item and only moves
        // the focus there. Then NM_RCLICK goes out, followed by WM_CONTEXTMENU with screen
        // coordinates.
        if (message == WM_RBUTTONDOWN) {
            if (Valid(i) && !(m_rows[(size_t)i].state & LVIS_SELECTED))
                UserSelect(i, false, false);
            else if (Valid(i))
                ChangeState(i, LVIS_FOCUSED, LVIS_FOCUSED);
            if (!::IsWindow(self))
                return;
            NotifyActivate(NM_RCLICK, i, sub, p);
            if (!::IsWindow(self))
                return;
            POINT s = p;
            ::ClientToScreen(m_hwnd, &s);
            ::SendMessage(m_hwnd, WM_CONTEXTMENU, (WPARAM)m_hwnd, MAKELPARAM(s.x, s.y));
            return;
        }
        UserSelect(i, shift, ctrl);
        if (!::IsWindow(self))
            return;
        // The second click of a double click selects again, cancels any delayed edit started by
        // the first click and sends NM_DBLCLK instead of NM_CLICK.
        if (message == WM_LBUTTONDBLCLK) {
            ::KillTimer(m_hwnd, kEditTimer);
            m_pendingEdit = -1;
            NotifyActivate(NM_DBLCLK, i, sub, p);
            return;
        }
        NotifyActivate(NM_CLICK, i, sub, p);
        if (!::IsWindow(self))
            return;
        // A plain click on the label of the active item arms the delayed edit. If no double click
        // kills the timer within kEditDelayMs, WM_TIMER opens the editor.
        if (wasActive && (Style() & LVS_EDITLABELS) && flags == LVHT_ONITEMLABEL && sub == 0 && !ctrl &&
            !shift) {
            m_pendingEdit = i;
            ::SetTimer(m_hwnd, kEditTimer, kEditDelayMs, nullptr);
        }
    }

    void KeyDown(UINT vk) {
        HWND self = m_hwnd;
        NMLVKEYDOWN kd{};
        kd.wVKey = (WORD)vk;
        kd.flags = 0;
        NotifyParent(kd.hdr, LVN_KEYDOWN);
        if (!::IsWindow(self))
            return;
        // With no valid focus, moves start from item 0.
        int cur = Valid(m_focus) ? m_focus : -1;
        int target = cur;
        bool report = Report();
        // Report rows move one item per line; grid views move a whole grid line up or down.
        int cols = report ? 1 : GridColumns();
        switch (vk) {
            case VK_UP:
                target = cur - cols;
                break;
            case VK_DOWN:
                target = cur + cols;
                break;
            case VK_LEFT:
                // In report view Left and Right scroll 20 px sideways instead of moving the focus.
                if (report) {
                    ScrollTo(m_top, m_scrollX - 20);
                    return;
                }
                target = cur - 1;
                break;
            case VK_RIGHT:
                if (report) {
                    ScrollTo(m_top, m_scrollX + 20);
                    return;
                }
                target = cur + 1;
                break;
            case VK_HOME:
                target = 0;
                break;
            case VK_END:
                target = Count() - 1;
                break;
            case VK_PRIOR:
                // Page keys move one line less than a page so one line stays in view. Example:
                // report, 10 rows per page, focus 25: Page Down targets 34.
                target = cur - std::max(1, RowsPerPage() - 1) * cols;
                break;
            case VK_NEXT:
                target = cur + std::max(1, RowsPerPage() - 1) * cols;
                break;
            // Space selects the focused item; with ctrl in a multiple-selection list it toggles it
            // instead.
            case VK_SPACE:
                if (Valid(cur)) {
                    bool ctrl = ::GetKeyState(VK_CONTROL) < 0;
                    if (ctrl && !SingleSel()) {
                        bool sel = (m_rows[(size_t)cur].state & LVIS_SELECTED) != 0;
                        ChangeState(cur, sel ? 0 : LVIS_SELECTED, LVIS_SELECTED);
                    } else {
                        ChangeState(cur, LVIS_SELECTED, LVIS_SELECTED);
                    }
                }
                return;
            case VK_F2:
                if ((Style() & LVS_EDITLABELS) && Valid(cur))
                    BeginEdit(cur, 0);
                return;
            case VK_RETURN: {
                NMHDR hdr{};
                NotifyParent(hdr, NM_RETURN);
                return;
            }
            default:
                return;
        }
        if (Count() == 0)
            return;
        if (cur < 0)
            target = 0;
        // Targets past either end stop at the first or last item.
        target = std::clamp(target, 0, Count() - 1);
        bool shift = ::GetKeyState(VK_SHIFT) < 0, ctrl = ::GetKeyState(VK_CONTROL) < 0;
        // Ctrl moves only the focus, leaving the selection for Space to change. Shift extends from
        // the mark in multiple-selection lists.
        if (ctrl && !SingleSel()) {
            ChangeState(target, LVIS_FOCUSED, LVIS_FOCUSED);
            EnsureVisible(target, false);
        } else {
            UserSelect(target, shift && !SingleSel(), false);
        }
    }

    // Vertical values are lines and horizontal ones pixels. A line is 1 line or 20 px; a page is
    // one line less than RowsPerPage, or the client width less 20 px with a 20 px minimum.
    void Scroll(UINT message, WPARAM wParam) {
        bool vert = message == WM_VSCROLL;
        int page = RowsPerPage();
        RECT c = Client();
        int top = m_top, x = m_scrollX;
        int& v = vert ? top : x;
        int line = vert ? 1 : 20;
        int pg = vert ? std::max(1, page - 1) : std::max(20, (int)c.right - 20);
        switch (LOWORD(wParam)) {
            case SB_LINEUP:
                v -= line;
                break;
            case SB_LINEDOWN:
                v += line;
                break;
            case SB_PAGEUP:
                v -= pg;
                break;
            case SB_PAGEDOWN:
                v += pg;
                break;
            case SB_TOP:
                v = 0;
                break;
            case SB_BOTTOM:
                // A value far past any real position; ScrollTo clamps it to the last page.
                v = 1 << 28;
                break;
            case SB_THUMBPOSITION:
            case SB_THUMBTRACK:
                // The thumb position comes from the 16-bit high word of wParam.
                v = HIWORD(wParam);
                break;
            default:
                return;
        }
        ScrollTo(top, x);
    }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;
};

LRESULT ListViewProcedure::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_NCCREATE:
            Use3dBorderInDialog(m_hwnd);
            return Default(message, wParam, lParam);
        case WM_CREATE: {
            // Created without WS_VISIBLE. Layout shows it only in report view.
            DWORD hs = WS_CHILD | HDS_BUTTONS | HDS_HORZ;
            m_header =
                ::CreateWindowEx(0, "SysHeader32", "", hs, 0, 0, 0, 0, m_hwnd, (HMENU)0, nullptr, nullptr);
            if (m_header)
                ::SendMessage(m_header, WM_SETFONT, (WPARAM)Font(), 0);
            Layout();
            return 0;
        }
        case WM_DESTROY:
            ::KillTimer(m_hwnd, kEditTimer);
            return 0;
        case WM_PAINT:
        case WM_PRINTCLIENT:
            return DoPaint(message, wParam);
        case WM_ERASEBKGND:
            // Paint fills the whole client itself, so erasing is skipped to avoid flicker.
            return 1;
        case WM_SIZE:
        case WM_STYLECHANGED:
            // Layout comes first because the page size from the new client size decides how far
            // the top may go.
            Layout();
            m_top = std::clamp(m_top, 0, MaxTop());
            Redraw();
            return 0;
        case WM_SETFONT: {
            // The font is stored by the default handling first; the cached line height and grid
            // cell are then dropped so they are measured in the new font.
            LRESULT r = Default(message, wParam, lParam);
            m_lineH = 0;
            Changed();
            if (m_header)
                ::SendMessage(m_header, WM_SETFONT, wParam, lParam);
            Layout();
            Redraw();
            return r;
        }
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_SETFOCUS: {
            Redraw();
            NMHDR hdr{};
            NotifyParent(hdr, NM_SETFOCUS);
            return 0;
        }
        case WM_KILLFOCUS: {
            Redraw();
            NMHDR hdr{};
            NotifyParent(hdr, NM_KILLFOCUS);
            return 0;
        }
        case WM_ENABLE:
            Redraw();
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
            Click(message, wParam, lParam);
            return 0;
        case WM_TIMER:
            // The delayed label edit: the pending item is taken and cleared first, and started
            // only if it still exists.
            if (wParam == kEditTimer) {
                ::KillTimer(m_hwnd, kEditTimer);
                int i = m_pendingEdit;
                m_pendingEdit = -1;
                if (Valid(i))
                    BeginEdit(i, 0);
                return 0;
            }
            return Default(message, wParam, lParam);
        case WM_KEYDOWN:
            KeyDown((UINT)wParam);
            return 0;
        case WM_CHAR: {
            // Control characters such as Backspace, Tab and Enter do not search.
            if (wParam < 32)
                return 0;
            std::string prefix(1, (char)wParam);
            int start = Valid(m_focus) ? m_focus : -1;
            // Type-ahead: the first item after the focused one, wrapping round, whose label starts
            // with the typed character. Example: 5 items with focus on 3 check 4, 0, 1, 2, 3.
            // Without focus it checks 0 upward.
            for (int k = 1; k <= Count(); ++k) {
                int i = (start + k) % std::max(1, Count());
                if (ListTextStartsWith(CellText(i, 0), prefix)) {
                    UserSelect(i, false, false);
                    break;
                }
            }
            return 0;
        }
        case WM_VSCROLL:
        case WM_HSCROLL:
            Scroll(message, wParam);
            return 0;
        case WM_MOUSEWHEEL:
            // One notch of 120 moves 3 lines; rolling towards the user gives a negative delta and
            // moves down.
            ScrollTo(m_top - 3 * (short)HIWORD(wParam) / WHEEL_DELTA, m_scrollX);
            return 0;
        case WM_NOTIFY: {
            auto* hdr = (NMHDR*)lParam;
            // Notifications from other children pass to the default handling; only the list's own
            // header is handled here.
            if (!hdr || hdr->hwndFrom != m_header || !m_header)
                return Default(message, wParam, lParam);
            auto* nh = (NMHEADER*)lParam;
            switch (hdr->code) {
                case HDN_ITEMCHANGED:
                case HDN_TRACK:
                    // The header owns the width while dragging, so every column's width is read
                    // back from it.
                    for (int col = 0; col < ColumnCount(); ++col) {
                        HDITEM hi{};
                        hi.mask = HDI_WIDTH;
                        if (::SendMessage(m_header, HDM_GETITEM, col, (LPARAM)&hi))
                            m_cols[(size_t)col].width = hi.cxy;
                    }
                    if (m_edit)
                        EndEdit(true);
                    Layout();
                    Redraw();
                    break;
                // A header click becomes LVN_COLUMNCLICK with the column in iSubItem, and the
                // header's own notification is not forwarded.
                case HDN_ITEMCLICK: {
                    NMLISTVIEW nm{};
                    nm.iItem = -1;
                    nm.iSubItem = nh->iItem;
                    NotifyParent(nm.hdr, LVN_COLUMNCLICK);
                    return 0;
                }
                case HDN_DIVIDERDBLCLICK:
                    SetColumnWidth(nh->iItem, LVSCW_AUTOSIZE);
                    break;
                default:
                    break;
            }
            // The other header notifications, the resize ones included, are forwarded to the
            // list's parent unchanged.
            HWND parent = Parent();
            return parent ? ::SendMessage(parent, WM_NOTIFY, wParam, lParam) : 0;
        }
        case kDestroyEditorMessage:
            // Destroys the posted editor only if it is still this list's child and has not become
            // the current editor.
            if (::IsWindow((HWND)wParam) && ::GetParent((HWND)wParam) == m_hwnd && (HWND)wParam != m_edit)
                ::DestroyWindow((HWND)wParam);
            return 0;
        // ---------------------------------------------------------------- list view messages
        case LVM_GETBKCOLOR:
            return BackColor();
        case LVM_SETBKCOLOR:
            m_bk = (COLORREF)lParam;
            Redraw();
            return TRUE;
        case LVM_GETTEXTCOLOR:
            return TextColor();
        case LVM_SETTEXTCOLOR:
            m_text = (COLORREF)lParam;
            Redraw();
            return TRUE;
        case LVM_GETTEXTBKCOLOR:
            // Unlike painting, CLR_NONE is returned as stored here.
            return m_textBk == CLR_DEFAULT ? BackColor() : m_textBk;
        case LVM_SETTEXTBKCOLOR:
            m_textBk = (COLORREF)lParam;
            Redraw();
            return TRUE;
        case LVM_GETIMAGELIST:
            return (LRESULT)(wParam == (WPARAM)LVSIL_NORMAL  ? m_normal
                             : wParam == (WPARAM)LVSIL_SMALL ? m_small
                                                             : m_stateImages);
        case LVM_SETIMAGELIST: {
            HIMAGELIST* slot = wParam == (WPARAM)LVSIL_NORMAL  ? &m_normal
                               : wParam == (WPARAM)LVSIL_SMALL ? &m_small
                                                               : &m_stateImages;
            // Returns the previous list in that slot. Image sizes change row heights and grid
            // cells, so sizes are recomputed.
            HIMAGELIST old = *slot;
            *slot = (HIMAGELIST)lParam;
            Changed();
            Layout();
            Redraw();
            return (LRESULT)old;
        }
        case LVM_GETITEMCOUNT:
            return Count();
        case LVM_SETITEMCOUNT:
            // Only reserves space; the item count itself does not change.
            m_rows.reserve((size_t)std::max<WPARAM>(0, wParam));
            return TRUE;
        case LVM_GETITEM:
            return lParam && GetItem(*(LVITEM*)lParam) ? TRUE : FALSE;
        case LVM_SETITEM:
            return lParam && SetItem(*(const LVITEM*)lParam) ? TRUE : FALSE;
        case LVM_INSERTITEM:
            return lParam ? InsertItem(*(const LVITEM*)lParam) : -1;
        case LVM_DELETEITEM:
            return DeleteItem((int)wParam) ? TRUE : FALSE;
        case LVM_DELETEALLITEMS:
            return DeleteAll() ? TRUE : FALSE;
        // wParam names the item and iSubItem the cell. The result is the number of characters
        // copied, not counting the terminator, which GetItemText uses to detect truncation.
        case LVM_GETITEMTEXT: {
            auto* it = (LVITEM*)lParam;
            if (!it || !Valid((int)wParam))
                return 0;
            std::string t = CellText((int)wParam, it->iSubItem);
            if (!it->pszText || it->cchTextMax <= 0)
                return 0;
            int n = std::min((int)t.size(), it->cchTextMax - 1);
            std::memcpy(it->pszText, t.data(), (size_t)n);
            it->pszText[n] = 0;
            return n;
        }
        case LVM_SETITEMTEXT: {
            auto* it = (LVITEM*)lParam;
            if (!it)
                return FALSE;
            // A copy, so the caller's mask stays intact while only the text is set.
            LVITEM x = *it;
            x.iItem = (int)wParam;
            x.mask = LVIF_TEXT;
            return SetItem(x) ? TRUE : FALSE;
        }
        case LVM_GETNEXTITEM: {
            // A start of -1 begins the search at item 0. All wanted state flags must be set
            // together on a matching item.
            int start = (int)(LONG)wParam;
            UINT flags = LOWORD(lParam);
            UINT want = flags & (LVNI_FOCUSED | LVNI_SELECTED | LVNI_CUT | LVNI_DROPHILITED);
            auto matches = [&](int i) {
                UINT s = m_rows[(size_t)i].state;
                if ((want & LVNI_FOCUSED) && !(s & LVIS_FOCUSED))
                    return false;
                if ((want & LVNI_SELECTED) && !(s & LVIS_SELECTED))
                    return false;
                if ((want & LVNI_CUT) && !(s & LVIS_CUT))
                    return false;
                if ((want & LVNI_DROPHILITED) && !(s & LVIS_DROPHILITED))
                    return false;
                return true;
            };
            int step = 1;
            // Searching up or left runs backwards; in grid views up and down step a whole grid
            // line. Example: 4 columns, start 9, LVNI_ABOVE checks 5 and then 1.
            if (flags & (LVNI_ABOVE | LVNI_TOLEFT))
                step = -1;
            // Report view has no left or right neighbours.
            if (Report() && (flags & (LVNI_TOLEFT | LVNI_TORIGHT)))
                return -1;
            if (!Report() && (flags & (LVNI_ABOVE | LVNI_BELOW)))
                step = (flags & LVNI_ABOVE) ? -GridColumns() : GridColumns();
            for (int i = start + step; i >= 0 && i < Count(); i += step)
                if (matches(i))
                    return i;
            if (start < -1 && step > 0)
                return -1;
            return -1;
        }
        case LVM_GETITEMSTATE:
            // Only the bits named in lParam are returned.
            return Valid((int)wParam) ? (LRESULT)(m_rows[wParam].state & (UINT)lParam) : 0;
        case LVM_SETITEMSTATE: {
            auto* it = (const LVITEM*)lParam;
            if (!it)
                return FALSE;
            int i = (int)(LONG)wParam;
            // Item -1 applies the state to every item.
            if (i == -1) {
                SetStateAll(it->state, it->stateMask);
                return TRUE;
            }
            if (!Valid(i))
                return FALSE;
            ChangeState(i, it->state, it->stateMask);
            return TRUE;
        }
        case LVM_GETSELECTEDCOUNT:
            return std::count_if(m_rows.begin(), m_rows.end(),
                                 [](const Row& r) { return (r.state & LVIS_SELECTED) != 0; });
        case LVM_GETSELECTIONMARK:
            return m_mark;
        case LVM_SETSELECTIONMARK: {
            int old = m_mark;
            m_mark = (int)lParam;
            return old;
        }
        case LVM_GETITEMRECT:
        case LVM_GETSUBITEMRECT: {
            auto* r = (RECT*)lParam;
            int i = (int)wParam;
            if (!r || !Valid(i))
                return FALSE;
            // Following the LVM_GETITEMRECT convention, the caller passes the area code in left
            // and, for sub-items, the sub-item in top.
            int code = r->left;
            int sub = message == LVM_GETSUBITEMRECT ? r->top : 0;
            if (message == LVM_GETSUBITEMRECT && (sub < 0 || (Report() && sub >= std::max(1, ColumnCount()))))
                return FALSE;
            if (message == LVM_GETSUBITEMRECT && sub > 0) {
                RECT s = SubItemRect(i, sub);
                // A sub-item icon rectangle has the small-image width only with sub-item images
                // enabled, otherwise it is empty.
                if (code == LVIR_ICON) {
                    int w = (m_ex & LVS_EX_SUBITEMIMAGES) ? ImageWidth() : 0;
                    s.left += 2;
                    s.right = s.left + w;
                }
                *r = s;
                return TRUE;
            }
            switch (code) {
                case LVIR_ICON:
                    *r = IconRect(i);
                    break;
                case LVIR_LABEL:
                    *r = LabelRect(i);
                    break;
                case LVIR_SELECTBOUNDS: {
                    RECT b = RowBounds(i);
                    // Without full-row select, report selection bounds stop at the label's right
                    // edge.
                    if (Report() && !(m_ex & LVS_EX_FULLROWSELECT)) {
                        RECT l = LabelRect(i);
                        b.right = l.right;
                    }
                    *r = b;
                    break;
                }
                // LVIR_BOUNDS and any other code give the whole row.
                default:
                    *r = RowBounds(i);
                    break;
            }
            return TRUE;
        }
        case LVM_GETITEMPOSITION: {
            auto* p = (POINT*)lParam;
            if (!p || !Valid((int)wParam))
                return FALSE;
            RECT b = RowBounds((int)wParam);
            *p = POINT{b.left, b.top};
            return TRUE;
        }
        case LVM_SETITEMPOSITION:
            // Items cannot be placed freely; positions always follow from the grid or the row
            // order.
            return FALSE;
        case LVM_GETSTRINGWIDTH: {
            ClientDCScope dc(m_hwnd, Font());
            return TextWidth(dc.hdc(), (const char*)lParam);
        }
        case LVM_HITTEST:
        case LVM_SUBITEMHITTEST: {
            auto* info = (LVHITTESTINFO*)lParam;
            if (!info)
                return -1;
            int sub = 0;
            info->iItem = HitTestPoint(info->pt, &info->flags, &sub);
            if (message == LVM_SUBITEMHITTEST)
                info->iSubItem = info->iItem >= 0 ? sub : 0;
            return info->iItem;
        }
        case LVM_ENSUREVISIBLE:
            return EnsureVisible((int)wParam, lParam != 0) ? TRUE : FALSE;
        case LVM_SCROLL: {
            // dx is pixels and dy is converted to whole lines, at least one line for any nonzero
            // dy. Example: row height 20, dy 30 scrolls 1 line, dy 5 also 1, dy -45 scrolls 2 up.
            int dx = (int)(LONG)wParam, dy = (int)lParam;
            int rows = 0;
            if (dy) {
                int h = Report() ? RowHeight() : GridCell().cy;
                rows = dy / std::max(1, h);
                if (rows == 0)
                    rows = dy > 0 ? 1 : -1;
            }
            ScrollTo(m_top + rows, m_scrollX + dx);
            return TRUE;
        }
        case LVM_GETTOPINDEX:
            // List view reports the first item of the top grid line; icon views always report 0.
            return Report() ? m_top : (View() == LVS_LIST ? m_top * GridColumns() : 0);
        case LVM_GETCOUNTPERPAGE:
            return PerPage();
        case LVM_GETORIGIN: {
            auto* p = (POINT*)lParam;
            if (p)
                *p = POINT{m_scrollX, 0};
            // The origin is the horizontal scroll offset. The result is nonzero only in the
            // non-report views.
            return !Report();
        }
        case LVM_GETVIEWRECT: {
            auto* r = (RECT*)lParam;
            if (!r)
                return FALSE;
            *r = RECT{0, 0, 0, 0};
            for (int i = 0; i < Count(); ++i) {
                RECT b = RowBounds(i);
                UnionRect(r, r, &b);
            }
            return TRUE;
        }
        case LVM_REDRAWITEMS:
            // The range is clamped to existing items; an inverted range repaints nothing.
            for (int i = std::max(0, (int)wParam); i <= std::min((int)lParam, Count() - 1); ++i)
                RedrawRow(i);
            return TRUE;
        case LVM_UPDATE:
            if (!Valid((int)wParam))
                return FALSE;
            if (!Report())
                Redraw();
            else
                RedrawRow((int)wParam);
            return TRUE;
        case LVM_ARRANGE:
            Redraw();
            return TRUE;
        case LVM_EDITLABEL:
            // Item -1 cancels an open edit without saving.
            if ((int)(LONG)wParam == -1) {
                EndEdit(false);
                return 0;
            }
            return (LRESULT)BeginEdit((int)wParam, 0);
        case LVM_EDITSUBITEM:
            return (LRESULT)BeginEdit((int)wParam, (int)lParam);
        case LVM_SETCOLUMNALIGNMENT: {
            const int col = (int)wParam;
            if (col < 0 || col >= ColumnCount())
                return FALSE;
            Column& c = m_cols[(size_t)col];
            // Unlike InsertColumn and LVM_SETCOLUMN, this may align column 0 too. Only the format
            // is passed to the header.
            c.fmt = (c.fmt & ~LVCFMT_JUSTIFYMASK) | ((int)lParam & LVCFMT_JUSTIFYMASK);
            SyncHeaderItem(col, HDI_FORMAT);
            Redraw();
            return TRUE;
        }
        case LVM_GETEDITCONTROL:
            return (LRESULT)m_edit;
        case LVM_GETCOLUMN: {
            auto* out = (LVCOLUMN*)lParam;
            int col = (int)wParam;
            if (!out || col < 0 || col >= ColumnCount())
                return FALSE;
            const Column& c = m_cols[(size_t)col];
            if (out->mask & LVCF_FMT)
                out->fmt = c.fmt;
            if (out->mask & LVCF_WIDTH)
                out->cx = c.width;
            if (out->mask & LVCF_SUBITEM)
                out->iSubItem = c.subItem;
            if (out->mask & LVCF_IMAGE)
                out->iImage = c.image;
            // Display order always equals the column index.
            if (out->mask & LVCF_ORDER)
                out->iOrder = col;
            if ((out->mask & LVCF_TEXT) && out->pszText && out->cchTextMax > 0) {
                int n = std::min((int)c.text.size(), out->cchTextMax - 1);
                std::memcpy(out->pszText, c.text.data(), (size_t)n);
                out->pszText[n] = 0;
            }
            return TRUE;
        }
        case LVM_SETCOLUMN: {
            auto* in = (const LVCOLUMN*)lParam;
            int col = (int)wParam;
            if (!in || col < 0 || col >= ColumnCount())
                return FALSE;
            Column& c = m_cols[(size_t)col];
            if (in->mask & LVCF_FMT)
                c.fmt = col == 0 ? ((in->fmt & ~LVCFMT_JUSTIFYMASK) | LVCFMT_LEFT) : in->fmt;
            if (in->mask & LVCF_WIDTH)
                c.width = std::max(0, in->cx);
            if (in->mask & LVCF_TEXT)
                c.text = in->pszText ? in->pszText : "";
            if (in->mask & LVCF_SUBITEM)
                c.subItem = in->iSubItem;
            if (in->mask & LVCF_IMAGE)
                c.image = in->iImage;
            // Only the header fields matching the changed column fields are sent, so the header
            // keeps what was not changed.
            SyncHeaderItem(col, ((in->mask & LVCF_TEXT) ? HDI_TEXT : 0) | ((in->mask & LVCF_WIDTH) ? HDI_WIDTH : 0) |
                                    ((in->mask & LVCF_FMT) ? HDI_FORMAT : 0));
            Layout();
            Redraw();
            return TRUE;
        }
        case LVM_INSERTCOLUMN:
            return lParam ? InsertColumn((int)wParam, *(const LVCOLUMN*)lParam) : -1;
        case LVM_DELETECOLUMN:
            return DeleteColumn((int)wParam) ? TRUE : FALSE;
        case LVM_GETCOLUMNWIDTH: {
            int col = (int)wParam;
            // Outside report view every column has the grid cell width.
            if (!Report())
                return GridCell().cx;
            return (col >= 0 && col < ColumnCount()) ? m_cols[(size_t)col].width : 0;
        }
        case LVM_SETCOLUMNWIDTH:
            // The low word is sign-extended so the negative autosize constants survive the 16-bit
            // packing of CListCtrl::SetColumnWidth.
            return SetColumnWidth((int)wParam, (int)(short)LOWORD(lParam)) ? TRUE : FALSE;
        case LVM_GETHEADER:
            return (LRESULT)m_header;
        case LVM_GETCOLUMNORDERARRAY: {
            int n = std::min((int)wParam, ColumnCount());
            auto* out = (int*)lParam;
            if (!out)
                return FALSE;
            // The order array is always the identity, since columns cannot be reordered.
            for (int k = 0; k < n; ++k)
                out[k] = k;
            return TRUE;
        }
        case LVM_SETCOLUMNORDERARRAY:
            // Accepted without changing anything.
            return TRUE;
        case LVM_GETEXTENDEDLISTVIEWSTYLE:
            return m_ex;
        case LVM_SETEXTENDEDLISTVIEWSTYLE: {
            DWORD old = m_ex;
            // A zero mask in wParam means every bit of lParam replaces the old style.
            DWORD mask = wParam ? (DWORD)wParam : 0xFFFFFFFFu;
            m_ex = (m_ex & ~mask) | ((DWORD)lParam & mask);
            Layout();
            Redraw();
            return old;
        }
        case LVM_SORTITEMS: {
            auto cmp = (PFNLVCOMPARE)lParam;
            if (!cmp)
                return FALSE;
            LPARAM data = (LPARAM)wParam;
            // Sorts a copy of the rows by the caller's comparison of lParams. The stable sort
            // keeps equal items in their old order, and the result replaces the rows at once.
            std::vector<Row> rows = m_rows;
            std::stable_sort(rows.begin(), rows.end(),
                             [&](const Row& a, const Row& b) { return cmp(a.lParam, b.lParam, data) < 0; });
            m_rows = std::move(rows);
            Changed();
            // The focus index is found again from the state bits, which moved with their rows.
            m_focus = -1;
            for (int i = 0; i < Count(); ++i)
                if (m_rows[(size_t)i].state & LVIS_FOCUSED)
                    m_focus = i;
            Redraw();
            return TRUE;
        }
        case LVM_FINDITEM: {
            auto* fi = (const LVFINDINFO*)lParam;
            if (!fi || Count() == 0)
                return -1;
            int start = (int)(LONG)wParam;
            int n = Count();
            // Without LVFI_WRAP the search covers start+1 to the end; with it, all n items
            // starting after start and ending on start itself. Example: n 5, start 2 with wrap
            // checks 3, 4, 0, 1, 2. A start of -1 begins at 0.
            int limit = (fi->flags & LVFI_WRAP) ? n : n - (start + 1);
            for (int k = 1; k <= limit; ++k) {
                int i = (fi->flags & LVFI_WRAP) ? (start + k + n) % n : start + k;
                if (i < 0 || i >= n)
                    continue;
                // LVFI_PARAM outranks the string flags: only lParam is compared when it is set.
                if (fi->flags & LVFI_PARAM) {
                    if (m_rows[(size_t)i].lParam == fi->lParam)
                        return i;
                    continue;
                }
                if (fi->flags & (LVFI_STRING | LVFI_PARTIAL)) {
                    std::string t = CellText(i, 0), want = fi->psz ? fi->psz : "";
                    // Partial matches compare prefixes, exact ones whole texts; both ignore case.
                    bool hit = (fi->flags & LVFI_PARTIAL) ? ListTextStartsWith(t, want)
                                                          : CompareListText(t, want) == 0;
                    if (hit)
                        return i;
                }
            }
            return -1;
        }
        case LVM_GETITEMSPACING: {
            SIZE s = GridCell();
            // The grid cell size packed as width in the low word and height in the high word.
            return MAKELRESULT(s.cx, s.cy);
        }
        case LVM_SETICONSPACING:
        case LVM_SETHOTITEM:
            return 0;
        case LVM_GETHOTITEM:
            return -1;
        default:
            return Default(message, wParam, lParam);
    }
}

} // namespace

// The editor's window procedure after BeginEdit. The list sees each message first through
// EditorMessage, and anything it does not take goes to the Edit's own procedure or, failing that,
// DefWindowProc.
LRESULT ListEditHook(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND list = ::GetParent(hWnd);
    auto* lp = ProcedureOf<ListViewProcedure>(list);
    if (lp) {
        LRESULT r = 0;
        if (lp->EditorMessage(hWnd, message, wParam, lParam, &r))
            return r;
    }
    auto* proc = platform::GetWindowProcedure(hWnd);
    LRESULT result =
        proc ? proc->WndProc(hWnd, message, wParam, lParam) : ::DefWindowProc(hWnd, message, wParam, lParam);
    // Focus handling runs after the Edit has processed WM_KILLFOCUS, and only while this window is
    // still the list's current editor.
    if (message == WM_KILLFOCUS && lp && lp->m_edit == hWnd && ::IsWindow(list)) {
        // Losing the focus ends the edit and keeps the text (the list may take the focus back itself).
        if ((HWND)wParam != hWnd)
            lp->EndEdit(true, false);
    }
    return result;
}

void RegisterListViewClass() {
    // Registers the procedure under the common list-view class name, with arrow and character keys
    // in its dialog code.
    RegisterControlClass<ListViewProcedure, CListCtrl>("SysListView32", DLGC_WANTARROWS | DLGC_WANTCHARS);
}

} // namespace platform::ui

namespace platform {
// Opens an editor on one cell; the result is the editor window or null when the edit was refused.
HWND ListViewEditSubItem(HWND hList, int nItem, int nSubItem) {
    return (HWND)::SendMessage(hList, LVM_EDITSUBITEM, (WPARAM)nItem, (LPARAM)nSubItem);
}
// Sets a column's horizontal alignment, column 0 included, and updates only the header item's
// format.
BOOL ListViewSetColumnAlignment(HWND hList, int nCol, int nFormat) {
    return (BOOL)::SendMessage(hList, LVM_SETCOLUMNALIGNMENT, (WPARAM)nCol, (LPARAM)nFormat);
}
} // namespace platform

// ---------------------------------------------------------------------------------------------------------------
// CListCtrl

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    // The window class registered by RegisterListViewClass.
    return CWnd::Create("SysListView32", nullptr, dwStyle, rect, pParentWnd, nID);
}

COLORREF CListCtrl::GetBkColor() const {
    return (COLORREF)::SendMessage(m_hWnd, LVM_GETBKCOLOR, 0, 0);
}
BOOL CListCtrl::SetBkColor(COLORREF cr) {
    return (BOOL)::SendMessage(m_hWnd, LVM_SETBKCOLOR, 0, (LPARAM)cr);
}
COLORREF CListCtrl::GetTextColor() const {
    return (COLORREF)::SendMessage(m_hWnd, LVM_GETTEXTCOLOR, 0, 0);
}
BOOL CListCtrl::SetTextColor(COLORREF cr) {
    return (BOOL)::SendMessage(m_hWnd, LVM_SETTEXTCOLOR, 0, (LPARAM)cr);
}
COLORREF CListCtrl::GetTextBkColor() const {
    return (COLORREF)::SendMessage(m_hWnd, LVM_GETTEXTBKCOLOR, 0, 0);
}
BOOL CListCtrl::SetTextBkColor(COLORREF cr) {
    return (BOOL)::SendMessage(m_hWnd, LVM_SETTEXTBKCOLOR, 0, (LPARAM)cr);
}
CImageList* CListCtrl::GetImageList(int nImageList) const {
    // Wraps whatever list is stored in the slot; a slot that was never set yields the wrapper for
    // a null handle.
    return CImageList::FromHandle((HIMAGELIST)::SendMessage(m_hWnd, LVM_GETIMAGELIST, nImageList, 0));
}
// Returns the wrapper for the list previously in the slot. pImageList must be non-null, since its
// handle is read directly.
CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
    return CImageList::FromHandle((HIMAGELIST)::SendMessage(m_hWnd, LVM_SETIMAGELIST, nImageListType,
                                                            (LPARAM)pImageList->GetSafeHandle()));
}
DWORD CListCtrl::GetExtendedStyle() const {
    return (DWORD)::SendMessage(m_hWnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0);
}
DWORD CListCtrl::SetExtendedStyle(DWORD dwNewStyle) {
    return (DWORD)::SendMessage(m_hWnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, (LPARAM)dwNewStyle);
}
int CListCtrl::InsertColumn(int nCol, const LVCOLUMN* pColumn) {
    return (int)::SendMessage(m_hWnd, LVM_INSERTCOLUMN, nCol, (LPARAM)pColumn);
}
// A width or sub-item of -1 leaves that field out of the mask; the format is always sent.
int CListCtrl::InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem) {
    LVCOLUMN c{};
    c.mask = LVCF_TEXT | LVCF_FMT;
    c.pszText = const_cast<LPSTR>(lpszColumnHeading);
    c.fmt = nFormat;
    if (nWidth != -1) {
        c.mask |= LVCF_WIDTH;
        c.cx = nWidth;
    }
    if (nSubItem != -1) {
        c.mask |= LVCF_SUBITEM;
        c.iSubItem = nSubItem;
    }
    return InsertColumn(nCol, &c);
}
BOOL CListCtrl::DeleteColumn(int nCol) {
    return (BOOL)::SendMessage(m_hWnd, LVM_DELETECOLUMN, nCol, 0);
}
BOOL CListCtrl::GetColumn(int nCol, LVCOLUMN* pColumn) const {
    return (BOOL)::SendMessage(m_hWnd, LVM_GETCOLUMN, nCol, (LPARAM)pColumn);
}
BOOL CListCtrl::SetColumn(int nCol, const LVCOLUMN* pColumn) {
    return (BOOL)::SendMessage(m_hWnd, LVM_SETCOLUMN, nCol, (LPARAM)pColumn);
}
int CListCtrl::GetColumnWidth(int nCol) const {
    return (int)::SendMessage(m_hWnd, LVM_GETCOLUMNWIDTH, nCol, 0);
}
BOOL CListCtrl::SetColumnWidth(int nCol, int cx) {
    // cx is packed into 16 bits; the handler sign-extends it so the negative autosize constants
    // arrive intact.
    return (BOOL)::SendMessage(m_hWnd, LVM_SETCOLUMNWIDTH, nCol, MAKELPARAM(cx, 0));
}
CHeaderCtrl* CListCtrl::GetHeaderCtrl() const {
    return static_cast<CHeaderCtrl*>(CWnd::FromHandle((HWND)::SendMessage(m_hWnd, LVM_GETHEADER, 0, 0)));
}
BOOL CListCtrl::GetColumnOrderArray(LPINT piArray, int iCount) {
    // A negative count asks for as many entries as the header has items.
    if (iCount < 0)
        iCount = GetHeaderCtrl() ? GetHeaderCtrl()->GetItemCount() : 0;
    return (BOOL)::SendMessage(m_hWnd, LVM_GETCOLUMNORDERARRAY, iCount, (LPARAM)piArray);
}
BOOL CListCtrl::SetColumnOrderArray(int iCount, LPINT piArray) {
    return (BOOL)::SendMessage(m_hWnd, LVM_SETCOLUMNORDERARRAY, iCount, (LPARAM)piArray);
}
int CListCtrl::GetItemCount() const {
    return (int)::SendMessage(m_hWnd, LVM_GETITEMCOUNT, 0, 0);
}
BOOL CListCtrl::SetItemCount(int nItems) {
    return (BOOL)::SendMessage(m_hWnd, LVM_SETITEMCOUNT, nItems, 0);
}
int CListCtrl::InsertItem(const LVITEM* pItem) {
    return (int)::SendMessage(m_hWnd, LVM_INSERTITEM, 0, (LPARAM)pItem);
}
int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem) {
    return InsertItem(LVIF_TEXT, nItem, lpszItem, 0, 0, 0, 0);
}
int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage) {
    return InsertItem(LVIF_TEXT | LVIF_IMAGE, nItem, lpszItem, 0, 0, nImage, 0);
}
// All fields are copied into the item as given; the mask decides which ones the list reads.
int CListCtrl::InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage,
                          LPARAM lParam) {
    LVITEM it{};
    it.mask = nMask;
    it.iItem = nItem;
    it.pszText = const_cast<LPSTR>(lpszItem);
    it.state = nState;
    it.stateMask = nStateMask;
    it.iImage = nImage;
    it.lParam = lParam;
    return InsertItem(&it);
}
BOOL CListCtrl::DeleteItem(int nItem) {
    return (BOOL)::SendMessage(m_hWnd, LVM_DELETEITEM, nItem, 0);
}
BOOL CListCtrl::DeleteAllItems() {
    return (BOOL)::SendMessage(m_hWnd, LVM_DELETEALLITEMS, 0, 0);
}
BOOL CListCtrl::GetItem(LVITEM* pItem) const {
    return (BOOL)::SendMessage(m_hWnd, LVM_GETITEM, 0, (LPARAM)pItem);
}
BOOL CListCtrl::SetItem(const LVITEM* pItem) {
    return (BOOL)::SendMessage(m_hWnd, LVM_SETITEM, 0, (LPARAM)pItem);
}
BOOL CListCtrl::SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState,
                        UINT nStateMask, LPARAM lParam) {
    LVITEM it{};
    it.mask = nMask;
    it.iItem = nItem;
    it.iSubItem = nSubItem;
    it.pszText = const_cast<LPSTR>(lpszItem);
    it.iImage = nImage;
    it.state = nState;
    it.stateMask = nStateMask;
    it.lParam = lParam;
    return SetItem(&it);
}
CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
    // Starts with 256 characters and doubles the buffer while the text fills it completely.
    // Example: a 300-character text returns 255 in 256, then 300 in 512, which is below 511, so it
    // is returned.
    std::vector<char> buf(256);
    while (true) {
        LVITEM it{};
        it.iSubItem = nSubItem;
        it.pszText = buf.data();
        it.cchTextMax = (int)buf.size();
        int n = (int)::SendMessage(m_hWnd, LVM_GETITEMTEXT, nItem, (LPARAM)&it);
        if (n < (int)buf.size() - 1)
            return CString(buf.data(), n);
        buf.resize(buf.size() * 2);
    }
}
int CListCtrl::GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const {
    LVITEM it{};
    it.iSubItem = nSubItem;
    it.pszText = lpszText;
    it.cchTextMax = nLen;
    return (int)::SendMessage(m_hWnd, LVM_GETITEMTEXT, nItem, (LPARAM)&it);
}
BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText) {
    LVITEM it{};
    it.iSubItem = nSubItem;
    it.pszText = const_cast<LPSTR>(lpszText);
    return (BOOL)::SendMessage(m_hWnd, LVM_SETITEMTEXT, nItem, (LPARAM)&it);
}
// A failed lookup leaves lParam at its zeroed start, so a bad index reads as 0.
DWORD_PTR CListCtrl::GetItemData(int nItem) const {
    LVITEM it{};
    it.mask = LVIF_PARAM;
    it.iItem = nItem;
    GetItem(&it);
    return (DWORD_PTR)it.lParam;
}
BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData) {
    return SetItem(nItem, 0, LVIF_PARAM, nullptr, 0, 0, 0, (LPARAM)dwData);
}
UINT CListCtrl::GetItemState(int nItem, UINT nMask) const {
    return (UINT)::SendMessage(m_hWnd, LVM_GETITEMSTATE, nItem, nMask);
}
BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
    LVITEM it{};
    it.state = nState;
    it.stateMask = nMask;
    return SetItemState(nItem, &it);
}
BOOL CListCtrl::SetItemState(int nItem, LVITEM* pItem) {
    return (BOOL)::SendMessage(m_hWnd, LVM_SETITEMSTATE, (WPARAM)(LONG_PTR)nItem, (LPARAM)pItem);
}
int CListCtrl::GetNextItem(int nItem, int nFlags) const {
    return (int)::SendMessage(m_hWnd, LVM_GETNEXTITEM, (WPARAM)(LONG_PTR)nItem, MAKELPARAM(nFlags, 0));
}
POSITION CListCtrl::GetFirstSelectedItemPosition() const {
    // Positions are item index plus 1, so no selected item gives a null position.
    return (POSITION)(LONG_PTR)(1 + GetNextItem(-1, LVNI_SELECTED));
}
int CListCtrl::GetNextSelectedItem(POSITION& pos) const {
    // Returns the item this position names and advances pos to the next selected item, null after
    // the last one.
    int cur = (int)(LONG_PTR)pos - 1;
    pos = (POSITION)(LONG_PTR)(1 + GetNextItem(cur, LVNI_SELECTED));
    return cur;
}
UINT CListCtrl::GetSelectedCount() const {
    return (UINT)::SendMessage(m_hWnd, LVM_GETSELECTEDCOUNT, 0, 0);
}
int CListCtrl::GetSelectionMark() const {
    return (int)::SendMessage(m_hWnd, LVM_GETSELECTIONMARK, 0, 0);
}
int CListCtrl::SetSelectionMark(int iIndex) {
    return (int)::SendMessage(m_hWnd, LVM_SETSELECTIONMARK, 0, iIndex);
}
int CListCtrl::FindItem(LVFINDINFO* pFindInfo, int nStart) const {
    return (int)::SendMessage(m_hWnd, LVM_FINDITEM, (WPARAM)(LONG_PTR)nStart, (LPARAM)pFindInfo);
}
BOOL CListCtrl::SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData) {
    return (BOOL)::SendMessage(m_hWnd, LVM_SORTITEMS, (WPARAM)dwData, (LPARAM)pfnCompare);
}
BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const {
    if (!lpRect)
        return FALSE;
    // The list reads the area code from the rectangle's left member.
    lpRect->left = (LONG)nCode;
    return (BOOL)::SendMessage(m_hWnd, LVM_GETITEMRECT, nItem, (LPARAM)lpRect);
}
BOOL CListCtrl::GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const {
    // The sub-item travels in top and the area in left, as LVM_GETSUBITEMRECT reads them.
    ref.top = iSubItem;
    ref.left = nArea;
    return (BOOL)::SendMessage(m_hWnd, LVM_GETSUBITEMRECT, iItem, (LPARAM)(RECT*)&ref);
}
BOOL CListCtrl::GetItemPosition(int nItem, LPPOINT lpPoint) const {
    return (BOOL)::SendMessage(m_hWnd, LVM_GETITEMPOSITION, nItem, (LPARAM)lpPoint);
}
BOOL CListCtrl::GetViewRect(LPRECT lpRect) const {
    return (BOOL)::SendMessage(m_hWnd, LVM_GETVIEWRECT, 0, (LPARAM)lpRect);
}
BOOL CListCtrl::GetOrigin(LPPOINT lpPoint) const {
    return (BOOL)::SendMessage(m_hWnd, LVM_GETORIGIN, 0, (LPARAM)lpPoint);
}
int CListCtrl::GetStringWidth(LPCTSTR lpsz) const {
    return (int)::SendMessage(m_hWnd, LVM_GETSTRINGWIDTH, 0, (LPARAM)lpsz);
}
int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const {
    LVHITTESTINFO info{};
    info.pt = pt;
    // Only pt needs to be filled in; the list writes the flags back into the same record.
    int i = (int)::SendMessage(m_hWnd, LVM_HITTEST, 0, (LPARAM)&info);
    if (pFlags)
        *pFlags = info.flags;
    return i;
}
int CListCtrl::HitTest(LVHITTESTINFO* pHitTestInfo) const {
    return (int)::SendMessage(m_hWnd, LVM_HITTEST, 0, (LPARAM)pHitTestInfo);
}
int CListCtrl::SubItemHitTest(LVHITTESTINFO* pInfo) {
    return (int)::SendMessage(m_hWnd, LVM_SUBITEMHITTEST, 0, (LPARAM)pInfo);
}
BOOL CListCtrl::EnsureVisible(int nItem, BOOL bPartialOK) {
    return (BOOL)::SendMessage(m_hWnd, LVM_ENSUREVISIBLE, nItem, bPartialOK);
}
BOOL CListCtrl::Scroll(CSize size) {
    // cx is in pixels; cy is in pixels and becomes whole lines in the list.
    return (BOOL)::SendMessage(m_hWnd, LVM_SCROLL, (WPARAM)(LONG_PTR)size.cx, (LPARAM)size.cy);
}
int CListCtrl::GetTopIndex() const {
    return (int)::SendMessage(m_hWnd, LVM_GETTOPINDEX, 0, 0);
}
int CListCtrl::GetCountPerPage() const {
    return (int)::SendMessage(m_hWnd, LVM_GETCOUNTPERPAGE, 0, 0);
}
BOOL CListCtrl::RedrawItems(int nFirst, int nLast) {
    return (BOOL)::SendMessage(m_hWnd, LVM_REDRAWITEMS, nFirst, nLast);
}
BOOL CListCtrl::Update(int nItem) {
    return (BOOL)::SendMessage(m_hWnd, LVM_UPDATE, nItem, 0);
}
BOOL CListCtrl::Arrange(UINT nCode) {
    return (BOOL)::SendMessage(m_hWnd, LVM_ARRANGE, nCode, 0);
}
// The editor window is wrapped as a CEdit; a refused edit yields the wrapper for a null handle.
CEdit* CListCtrl::EditLabel(int nItem) {
    return static_cast<CEdit*>(CWnd::FromHandle((HWND)::SendMessage(m_hWnd, LVM_EDITLABEL, nItem, 0)));
}
CEdit* CListCtrl::GetEditControl() const {
    return static_cast<CEdit*>(CWnd::FromHandle((HWND)::SendMessage(m_hWnd, LVM_GETEDITCONTROL, 0, 0)));
}
