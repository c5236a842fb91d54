// Menus. A menu is a record in a handle table: its items with their text, command, flags and sub-menu. The
// menu loop opens one pop-up window per level, keeps the mouse captured, and reads the mouse and keys of the
// thread's queue itself while every other message is dispatched as usual, so timers and posted messages keep
// running while a menu is open. The menu bar is drawn and hit-tested from the same records.
#include "platform/ui/Menu.h"

#include "platform/gdi/Screen.h"
#include "platform/os/Folders.h"
#include "platform/os/RecentFileList.h"
#include "platform/os/Resource.h"
#include "platform/ui/Accelerator.h"
#include "platform/ui/ControlBase.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/Input.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/WindowTable.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

// The item flags a record keeps. MakeItem masks the caller's flags with this set, so position and
// command selectors such as MF_BYPOSITION are never stored in an item.
constexpr UINT kStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR | MF_BITMAP |
                            MF_MENUBREAK | MF_MENUBARBREAK | MF_DEFAULT | MF_OWNERDRAW | MF_HELP |
                            MFT_RADIOCHECK;

// One item of a menu. A pop-up item keeps its sub-menu in sub and no command; a separator keeps id
// 0 and no text, and GetMenuItemID and UpdateMenuCmdUI rely on that 0 to pass over it.
struct MenuItemRec {
    // Label and, after a tab, the accelerator text, with '&' marking the mnemonic; SplitText,
    // Mnemonic and MeasureText all read it from here.
    std::string text;
    UINT id = 0;
    UINT flags = 0;
    // Handle of the sub-menu's own record; DeleteMenu and ModifyMenu destroy that tree with the
    // item, while RemoveMenu leaves it alive.
    HMENU sub = nullptr;
    // Set only for MF_BITMAP items, from the text argument; the menu bar draws such an item as a
    // 20-pixel raised box.
    HBITMAP bitmap = nullptr;
};

// The record behind one HMENU: whether it was made as a pop-up and its items in display order,
// index 0 first.
struct MenuRec {
    bool popup = false;
    std::vector<MenuItemRec> items;
};

// All menu state of the process, behind one recursive mutex so that a Win32-style call made while
// another already holds the lock (DestroyMenu running a CMenu destructor, for one) does not
// deadlock.
struct MenuRegistry {
    std::recursive_mutex mutex;
    std::map<HMENU, MenuRec> menus;
    // Wrappers made by CMenu::FromHandle for menus no CMenu is attached to; the registry owns
    // them, and they go when their menu is destroyed.
    std::map<HMENU, std::unique_ptr<CMenu>> wrappers;
    // The CMenu object each attached handle belongs to; FromHandle returns this object before
    // making any wrapper.
    std::map<HMENU, CMenu*> attached;
    // Counter the handles are made from; NewMenu adds 4 before each use, so handles only grow and
    // a destroyed menu's handle is not given to a later menu.
    uintptr_t next = 0x6D00;
    // Optional answer given in place of the user; RunLoop and TrackBar copy it under the lock and
    // call the copy after the lock is released.
    platform::PopupMenuHook hook;
};

// Allocated on first use and never freed, so the registry is still there while static objects are
// destroyed at exit.
MenuRegistry& MenuR() {
    static MenuRegistry* r = new MenuRegistry;
    return *r;
}

// Looks a handle up without locking; the Win32-style entry points below take the mutex before
// calling it. Null for a handle that is unknown or already destroyed.
MenuRec* GetMenuRec(HMENU h) {
    auto& r = MenuR();
    auto it = r.menus.find(h);
    return it == r.menus.end() ? nullptr : &it->second;
}

// Makes an empty record. Example: the first call after start moves the counter from 0x6D00 to
// 0x6D04 and returns that value as the handle.
HMENU NewMenu(bool popup) {
    auto& r = MenuR();
    std::lock_guard lock(r.mutex);
    r.next += 4;
    auto h = (HMENU)r.next;
    r.menus[h].popup = popup;
    return h;
}

// The menu holding an item and its index: by position, or by command anywhere in the menu tree.
bool Locate(HMENU h, UINT pos, UINT flags, HMENU* owner, int* index) {
    MenuRec* m = GetMenuRec(h);
    if (!m)
        return false;
    // By position only this menu's own items count, and the search does not go into sub-menus.
    if (flags & MF_BYPOSITION) {
        if (pos >= m->items.size())
            return false;
        *owner = h;
        *index = (int)pos;
        return true;
    }
    // By command the menu's own items are searched before any sub-menu, so an id on this level
    // wins over the same id deeper down; pop-ups and separators never match.
    for (size_t i = 0; i < m->items.size(); ++i) {
        const MenuItemRec& it = m->items[i];
        if (!(it.flags & MF_POPUP) && !(it.flags & MF_SEPARATOR) && it.id == pos) {
            *owner = h;
            *index = (int)i;
            return true;
        }
    }
    // Then each sub-menu in item order, depth first; owner and index come back from the level that
    // holds the item.
    for (auto& it : m->items)
        if ((it.flags & MF_POPUP) && it.sub && Locate(it.sub, pos, flags, owner, index))
            return true;
    return false;
}

// Builds a record from Win32-style arguments: idOrSub is the sub-menu handle for MF_POPUP and the
// command otherwise, and text is reinterpreted as the bitmap handle for MF_BITMAP.
MenuItemRec MakeItem(UINT flags, UINT_PTR idOrSub, LPCTSTR text) {
    MenuItemRec it;
    it.flags = flags & kStateBits;
    if (flags & MF_POPUP)
        it.sub = (HMENU)idOrSub;
    else
        it.id = (UINT)idOrSub;
    if (flags & MF_BITMAP)
        it.bitmap = (HBITMAP)text;
    else if (!(flags & MF_SEPARATOR) && text)
        it.text = text;
    // A separator never keeps a command, whatever id the caller passed, so lookups by command can
    // never land on it.
    if (flags & MF_SEPARATOR)
        it.id = 0;
    return it;
}

// Removes a menu and every sub-menu below it. Any CMenu bound to a removed handle is left with a
// null handle.
void DestroyTree(HMENU h) {
    auto& r = MenuR();
    MenuRec* m = GetMenuRec(h);
    if (!m)
        return;
    // The sub-menu handles are copied out first, because erasing the record frees the items the
    // loop reads.
    std::vector<HMENU> subs;
    for (auto& it : m->items)
        if ((it.flags & MF_POPUP) && it.sub)
            subs.push_back(it.sub);
    r.menus.erase(h);
    auto w = r.wrappers.find(h);
    if (w != r.wrappers.end()) {
        // The handle is cleared before the wrapper is deleted, so the wrapper's destructor finds
        // no menu and destroys nothing a second time.
        w->second->m_hMenu = nullptr;
        r.wrappers.erase(w);
    }
    auto a = r.attached.find(h);
    if (a != r.attached.end()) {
        a->second->m_hMenu = nullptr;
        r.attached.erase(a);
    }
    for (HMENU s : subs)
        DestroyTree(s);
}

// Turns a loaded template into menus with AppendMenu, one record per level; each pop-up's children
// become a new pop-up built first.
HMENU BuildFromTemplate(const std::vector<platform::MenuItem>& items, bool popup, int depth) {
    // Beyond 32 levels it returns null, and the pop-up item above is then appended with a null
    // sub-menu, which OpenSub and OpenBarItem decline to open.
    if (depth > 32)
        return nullptr;
    HMENU h = NewMenu(popup);
    for (const auto& t : items) {
        if (t.separator) {
            ::AppendMenu(h, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        UINT flags =
            (t.grayed ? MF_GRAYED : 0) | (t.disabled ? MF_DISABLED : 0) | (t.checked ? MF_CHECKED : 0);
        if (t.popup) {
            HMENU sub = BuildFromTemplate(t.children, true, depth + 1);
            ::AppendMenu(h, flags | MF_POPUP, (UINT_PTR)sub, t.text.c_str());
        } else {
            ::AppendMenu(h, flags | MF_STRING, t.id, t.text.c_str());
        }
    }
    return h;
}

// The text of an item split at its tab: the label and the accelerator text.
void SplitText(const std::string& text, std::string* label, std::string* accel) {
    // Example: "Save\tCtrl+S" gives label "Save" and accelerator text "Ctrl+S"; text without a tab
    // is all label, and its accelerator text is empty.
    size_t tab = text.find('\t');
    *label = tab == std::string::npos ? text : text.substr(0, tab);
    *accel = tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

// The mnemonic StripPrefix reports for the text; m stays 0 when it stores none, so a character 0
// never matches any item.
char Mnemonic(const std::string& text) {
    char m = 0;
    platform::ui::StripPrefix(text.c_str(), &m);
    return m;
}

// The keys a menu loop acts on itself (all others may make a character that picks by mnemonic).
bool IsNavigationKey(UINT vk) {
    switch (vk) {
        case VK_ESCAPE:
        case VK_RETURN:
        case VK_UP:
        case VK_DOWN:
        case VK_LEFT:
        case VK_RIGHT:
        case VK_MENU:
        case VK_F10:
            return true;
        default:
            return false;
    }
}

// Separators, greyed items and disabled items can be highlighted by MoveHot but can never be
// chosen or opened.
bool Selectable(const MenuItemRec& it) {
    return !(it.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED));
}

HFONT MenuFont() {
    return (HFONT)GetStockObject(DEFAULT_GUI_FONT);
}

// Measured in a memory DC with the stock GUI font selected, the same font the pop-ups and the bar
// paint with; the old object goes back before the DC is deleted.
int MenuLineHeight() {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, MenuFont());
    int h = platform::ui::LineHeight(dc);
    SelectObject(dc, old);
    DeleteDC(dc);
    return h;
}

// Width without the '&' prefix signs, so "&File" measures as "File". A tab and accelerator still
// in the text are measured as part of it.
int MeasureText(const std::string& text) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, MenuFont());
    std::string plain = platform::ui::StripPrefix(text.c_str());
    int w = platform::ui::TextWidth(dc, plain.c_str());
    SelectObject(dc, old);
    DeleteDC(dc);
    return w;
}

// ------------------------------------------------------------------------------------------------ pop-up
// layout

constexpr UINT kNcRButtonDown = 0x00A4;
// Pixels: the border round a pop-up, the check-mark column at each item's left, the arrow column
// at its right, and the height of a separator row.
constexpr int kPopupEdge = 3;
constexpr int kCheckColumn = 18;
constexpr int kArrowColumn = 16;
constexpr int kSeparatorHeight = 8;

// Positions computed once when a level opens, reused by HitMenu for hit-testing and by Paint for
// drawing, so both always agree.
struct PopupLayout {
    std::vector<RECT> items; // client coordinates
    SIZE size{0, 0};         // window size
};

PopupLayout LayoutPopup(HMENU h) {
    PopupLayout out;
    MenuRec* m = GetMenuRec(h);
    // Each row is the font's line height plus 6 pixels of padding.
    int lh = MenuLineHeight() + 6;
    int labelW = 40, accelW = 0;
    if (m) {
        for (auto& it : m->items) {
            std::string label, accel;
            SplitText(it.text, &label, &accel);
            labelW = std::max(labelW, MeasureText(label));
            if (!accel.empty())
                accelW = std::max(accelW, MeasureText(accel));
        }
    }
    // Example: widest label 60, widest accelerator 30: 18 + 60 + (24 + 30) + 16 = 148 for the
    // items, 154 for the window. A menu without accelerators loses the 24-pixel gap as well.
    int width = kCheckColumn + labelW + (accelW ? 24 + accelW : 0) + kArrowColumn;
    int y = kPopupEdge;
    if (m) {
        for (auto& it : m->items) {
            int h = (it.flags & MF_SEPARATOR) ? kSeparatorHeight : lh;
            out.items.push_back(RECT{kPopupEdge, y, kPopupEdge + width, y + h});
            y += h;
        }
    }
    // The edge is added on both sides and below; an unknown or empty menu still yields 74 + 6 = 80
    // by 6 pixels, from the 40-pixel minimum label width.
    out.size = SIZE{width + 2 * kPopupEdge, y + kPopupEdge};
    return out;
}

// ------------------------------------------------------------------------------------------------ menu bar
// layout

constexpr int kBarItemPad = 7;

// A maximised MDI child gives its caption up to the frame: its system menu stands first on the frame's menu
// bar and its minimise, restore and close buttons last, on the bar's first row.
struct ChildBarParts {
    HWND child = nullptr;
    bool sysMenu = false, minimize = false, restore = false, close = false;
    // Room the child's parts take on the bar's first row: 20 pixels at the left for its
    // system-menu box, and 16 per button plus 4 at the right; with three buttons, 52.
    int Left() const { return sysMenu ? kChildIconWidth : 0; }
    int Right() const { return child ? (minimize + restore + close) * kChildButtonWidth + 4 : 0; }
    static constexpr int kChildIconWidth = 20;
    static constexpr int kChildButtonWidth = 16;
};

// Finds the frame's MDI client by class name among the frame's children, then that client's first
// visible child; nothing is reserved unless that child is maximised and has a system menu.
ChildBarParts MaximisedChildParts(HWND frame) {
    ChildBarParts parts;
    if (!frame)
        return parts;
    for (HWND h = ::GetTopWindow(frame); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        char name[32] = {};
        ::GetClassName(h, name, (int)sizeof name);
        if (std::strcmp(name, kMDIClientClassName) != 0)
            continue;
        // The active child stands first among the client's visible children. Only the window table is read:
        // the bar's height is asked for while the table is locked, and perhaps from another thread.
        HWND child = ::GetTopWindow(h);
        while (child && !::IsWindowVisible(child))
            child = ::GetWindow(child, GW_HWNDNEXT);
        if (!child || !::IsZoomed(child))
            return parts;
        const DWORD style = (DWORD)::GetWindowLongPtr(child, GWL_STYLE);
        parts.child = child;
        // Close stands with the system menu; minimise and restore also need it, plus the matching
        // minimise or maximise box in the child's style.
        parts.sysMenu = parts.close = (style & WS_SYSMENU) != 0;
        parts.minimize = parts.sysMenu && (style & WS_MINIMIZEBOX) != 0;
        parts.restore = parts.sysMenu && (style & WS_MAXIMIZEBOX) != 0;
        if (!parts.sysMenu)
            parts.child = nullptr; // a child without a system menu shows nothing of its own
        return parts;
    }
    return parts;
}

// The child's buttons in bar coordinates: minimise, restore, close (empty rectangles for those it lacks).
std::array<RECT, 3> ChildButtons(const ChildBarParts& parts, int width) {
    std::array<RECT, 3> out{};
    int x = width - 2;
    const bool has[3] = {parts.minimize, parts.restore, parts.close};
    // Laid out right to left, with a 2-pixel gap left of close. Example for width 400 with all
    // three: close 382..398, restore 364..380, minimise 348..364, which matches Right()'s 52
    // pixels.
    for (int i = 2; i >= 0; --i) {
        if (!has[i])
            continue;
        out[(size_t)i] = RECT{x - ChildBarParts::kChildButtonWidth, 2, x, platform::kMenuBarHeight - 2};
        x -= ChildBarParts::kChildButtonWidth + (i == 2 ? 2 : 0);
    }
    return out;
}

// Items of a menu bar in bar coordinates (0, 0 at the bar's top-left), wrapping into rows; a maximised MDI
// child's system menu and buttons keep their room on the first row.
std::vector<RECT> LayoutBar(HWND hWnd, HMENU h, int width, int* rows) {
    std::vector<RECT> out;
    MenuRec* m = GetMenuRec(h);
    const ChildBarParts parts = MaximisedChildParts(hWnd);
    // The first row starts after the system-menu box; rows after it start at 0.
    int x = parts.Left(), y = 0, row = 1;
    if (m) {
        for (auto& it : m->items) {
            int w = (it.flags & MF_BITMAP) ? 20 : MeasureText(it.text) + 2 * kBarItemPad;
            const int limit = row == 1 ? width - parts.Right() : width;
            // An item wraps only when it is not first on its row, so an item wider than the bar
            // still stands alone on a row. Example: width 300, items 120, 120, 100: the third
            // would end at 340, so it opens row 2 at x 0 and rows becomes 2.
            if (x > 0 && x + w > limit) {
                x = 0;
                y += platform::kMenuBarHeight;
                ++row;
            }
            out.push_back(RECT{x, y, x + w, y + platform::kMenuBarHeight});
            x += w;
        }
    }
    if (rows)
        *rows = row;
    return out;
}

// The menu bar's rectangle in screen coordinates.
bool BarRect(HWND hWnd, RECT* out) {
    auto w = platform::ui::Find(hWnd);
    if (!w || !w->menu)
        return false;
    platform::ui::Insets in = platform::ui::ComputeInsets(*w);
    if (!in.menu)
        return false;
    POINT o = platform::ui::WindowOrigin(*w);
    int left = o.x + in.frame, top = o.y + in.frame + in.caption;
    *out = RECT{left, top, left + platform::ui::WindowWidth(*w) - 2 * in.frame, top + in.menu};
    return true;
}

// ------------------------------------------------------------------------------------------------ the menu
// loop

class MenuLoop;
// The loop now running on this thread, or null; RunLoop sets it for the loop's lifetime, and
// painting and the public queries read it.
MenuLoop* g_loop = nullptr;

// One open pop-up: its menu, its window, its highlighted item and where it stands on screen.
struct Level {
    HMENU menu = nullptr;
    HWND wnd = nullptr;
    // Index of the highlighted item, -1 for none; MoveHot, SetHot and Char keep it, and Paint
    // draws it highlighted.
    int hot = -1;
    // The item of the level above, or of the bar, whose pop-up this is; -1 for a pop-up opened by
    // TrackPopupMenu.
    int parentItem = -1;
    POINT origin{0, 0}; // screen position of the window
    PopupLayout layout;
};

// State of one modal menu session. The levels vector is a stack: index 0 is the first pop-up and
// the last entry is the deepest, which takes the keys.
class MenuLoop {
public:
    HWND owner = nullptr;
    bool bar = false;
    HWND barWnd = nullptr;
    HMENU barMenu = nullptr;
    // Menu bar item currently selected or open; DrawBar draws it raised or sunken, and -1 is
    // restored after the loop ends.
    int barIndex = -1;
    // Set by any key, cleared by moving the mouse over a pop-up; OpenBarItem then highlights the
    // first item of a newly opened pop-up.
    bool keyboard = false;
    bool selectOnly = false;   // the loop starts with the bar item selected, its pop-up closed (Alt, F10)
    bool skipInitOnce = false; // the first pop-up was prepared before the loop started
    // TrackPopupMenu's flags; Run reads TPM_RIGHTBUTTON to decide whether a right-button release
    // chooses an item.
    UINT trackFlags = 0;
    std::vector<Level> levels;
    bool done = false;
    // Command of the chosen item; Run returns it only when done was set, and it stays 0 for a
    // dismissal.
    UINT result = 0;

    // Any pop-ups still open are destroyed with the loop, also on an early return.
    ~MenuLoop() { CloseFrom(0); }

    // Opens a new deepest level at a screen point. Alignment flags move the point to the right,
    // centre, bottom or middle of the pop-up, and the pop-up is then pushed inside the screen.
    void Open(HMENU menu, POINT at, int parentItem, UINT align = 0) {
        Level l;
        l.menu = menu;
        l.parentItem = parentItem;
        l.layout = LayoutPopup(menu);
        platform::ScreenMetrics screen = platform::GetScreenMetrics();
        int x = at.x, y = at.y;
        // Example: at (1000, 500), a 150 by 200 pop-up with TPM_RIGHTALIGN starts at x 850;
        // left-aligned on a 1024-pixel-wide screen, the clamp below moves it from 1000 to 874.
        if (align & TPM_RIGHTALIGN)
            x -= l.layout.size.cx;
        else if (align & TPM_CENTERALIGN)
            x -= l.layout.size.cx / 2;
        if (align & TPM_BOTTOMALIGN)
            y -= l.layout.size.cy;
        else if (align & TPM_VCENTERALIGN)
            y -= l.layout.size.cy / 2;
        x = std::clamp(x, 0, std::max(0, screen.width - (int)l.layout.size.cx));
        y = std::clamp(y, 0, std::max(0, screen.height - (int)l.layout.size.cy));
        l.origin = POINT{x, y};
        // The window uses the "#32768" class that RegisterMenuClass registers with
        // MenuPopupProcedure; it is owned by the loop's owner.
        l.wnd = ::CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "#32768", "", WS_POPUP, x, y,
                                 l.layout.size.cx, l.layout.size.cy, owner, nullptr, nullptr, nullptr);
        // The level is pushed even when no window could be made, so keyboard navigation still
        // works on its records.
        levels.push_back(l);
        if (l.wnd) {
            ::SetWindowPos(l.wnd, HWND_TOP, 0, 0, 0, 0,
                           SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
            ::SetCapture(levels[0].wnd);
        }
    }

    // Destroys every level from index level upward, deepest first; CloseFrom(0) closes every
    // pop-up.
    void CloseFrom(size_t level) {
        while (levels.size() > level) {
            HWND w = levels.back().wnd;
            levels.pop_back();
            if (w)
                ::DestroyWindow(w);
        }
        // Capture returns to the first pop-up. Run hit-tests with each message's screen point, so
        // that one window gets the mouse for every level.
        if (!levels.empty() && levels[0].wnd)
            ::SetCapture(levels[0].wnd);
    }

    void Repaint(size_t level) {
        if (level < levels.size() && levels[level].wnd)
            ::InvalidateRect(levels[level].wnd, nullptr, FALSE);
    }

    // The level and item under a screen point (-1, -1 when over no open menu).
    std::pair<int, int> HitMenu(POINT p) {
        // Deepest levels are tested first, because a sub-menu opened 2 pixels over its parent's
        // edge overlaps the parent. A point on a pop-up's border gives that level with item -1.
        for (int li = (int)levels.size() - 1; li >= 0; --li) {
            Level& l = levels[(size_t)li];
            RECT r{l.origin.x, l.origin.y, l.origin.x + l.layout.size.cx, l.origin.y + l.layout.size.cy};
            if (!::PtInRect(&r, p))
                continue;
            POINT local{p.x - l.origin.x, p.y - l.origin.y};
            for (size_t i = 0; i < l.layout.items.size(); ++i)
                if (::PtInRect(&l.layout.items[i], local))
                    return {li, (int)i};
            return {li, -1};
        }
        return {-1, -1};
    }

    // Bar item under a screen point, from the same layout DrawBar uses; -1 outside the bar and
    // always in a loop that has no bar.
    int HitBar(POINT p) {
        if (!bar)
            return -1;
        RECT br;
        if (!BarRect(barWnd, &br) || !::PtInRect(&br, p))
            return -1;
        auto items = LayoutBar(barWnd, barMenu, br.right - br.left, nullptr);
        for (size_t i = 0; i < items.size(); ++i) {
            RECT r = items[i];
            OffsetRect(&r, br.left, br.top);
            if (::PtInRect(&r, p))
                return (int)i;
        }
        return -1;
    }

    const MenuItemRec* ItemOf(int level, int index) {
        if (level < 0 || level >= (int)levels.size())
            return nullptr;
        MenuRec* m = GetMenuRec(levels[(size_t)level].menu);
        if (!m || index < 0 || index >= (int)m->items.size())
            return nullptr;
        return &m->items[(size_t)index];
    }

    // Repaints only when the highlight really moves, so mouse moves inside one item do not redraw.
    void SetHot(int level, int index) {
        if (level < 0 || level >= (int)levels.size())
            return;
        if (levels[(size_t)level].hot != index) {
            levels[(size_t)level].hot = index;
            Repaint((size_t)level);
        }
    }

    // Opens the sub-menu of a pop-up item, after WM_INITMENUPOPUP has gone to the owner so
    // handlers can update its items first.
    void OpenSub(int level, int index) {
        const MenuItemRec* it = ItemOf(level, index);
        if (!it || !(it->flags & MF_POPUP) || !it->sub || !Selectable(*it))
            return;
        // The sub-menu of this same item is already open one level down, so it stays as it is and
        // gets no second WM_INITMENUPOPUP.
        if ((int)levels.size() > level + 1 && levels[(size_t)level + 1].parentItem == index)
            return;
        CloseFrom((size_t)level + 1);
        // Copied out before the send, because a handler that inserts or removes items can move the
        // vector it points into.
        HMENU sub = it->sub;
        ::SendMessage(owner, WM_INITMENUPOPUP, (WPARAM)sub, MAKELPARAM(index, FALSE));
        // The owner's handler may have ended the loop or closed levels, so the parent level is
        // checked again before it is used.
        if (done || (int)levels.size() <= level)
            return;
        Level& l = levels[(size_t)level];
        RECT r = l.layout.items[(size_t)index];
        // Example: parent at (100, 50), item rect (3, 27, 151, 48): the sub-menu opens at (249,
        // 74), overlapping 2 pixels with its first item level with the parent item.
        Open(sub, POINT{l.origin.x + r.right - 2, l.origin.y + r.top - kPopupEdge}, index);
    }

    // A pop-up item opens and its first item is highlighted; a selectable command ends the loop
    // with its id; a greyed item, disabled item or separator does nothing.
    void Choose(int level, int index) {
        const MenuItemRec* it = ItemOf(level, index);
        if (!it)
            return;
        if (it->flags & MF_POPUP) {
            OpenSub(level, index);
            if ((int)levels.size() > level + 1)
                MoveHot(level + 1, +1, true);
            return;
        }
        if (!Selectable(*it))
            return;
        result = it->id;
        done = true;
    }

    // Moves the highlight by dir steps round the menu, passing over separators but not over greyed
    // items. It runs at most n steps, so a menu of only separators leaves the highlight where it
    // was.
    void MoveHot(int level, int dir, bool fromStart) {
        MenuRec* m = GetMenuRec(levels[(size_t)level].menu);
        if (!m || m->items.empty())
            return;
        int n = (int)m->items.size();
        // From the start, Down begins before the first item and lands on index 0, Up after the
        // last and lands on n - 1.
        int i = fromStart ? (dir > 0 ? -1 : n) : levels[(size_t)level].hot;
        for (int k = 0; k < n; ++k) {
            // Adding n keeps the remainder non-negative. Example: n 4, hot 0, dir -1 gives index
            // 3; hot 3, dir +1 gives index 0.
            i = (i + dir + n) % n;
            if (!(m->items[(size_t)i].flags & MF_SEPARATOR)) {
                SetHot(level, i);
                return;
            }
        }
    }

    // Selects menu bar item i with its pop-up closed (the bar's keyboard state after Alt or F10).
    void SelectBarItem(int i) {
        MenuRec* m = GetMenuRec(barMenu);
        if (!m || m->items.empty())
            return;
        const int n = (int)m->items.size();
        CloseFrom(0);
        // Wraps either way: i -1 with 5 items selects 4, i 5 selects 0.
        barIndex = ((i % n) + n) % n;
        ::DrawMenuBar(barWnd);
    }

    // The bar item after (dir +1) or before (dir -1) the selected one, with its pop-up opened when one is open.
    void StepBar(int dir) {
        MenuRec* m = GetMenuRec(barMenu);
        if (!m || m->items.empty())
            return;
        const int n = (int)m->items.size();
        // The neighbour keeps the current mode: with no pop-up open it is only selected, otherwise
        // its pop-up opens in place of the old one.
        const int next = (barIndex + dir + n) % n;
        if (levels.empty())
            SelectBarItem(next);
        else
            OpenBarItem(next);
    }

    // Opens the pop-up of menu bar item i.
    void OpenBarItem(int i) {
        MenuRec* m = GetMenuRec(barMenu);
        if (!m || i < 0 || i >= (int)m->items.size())
            return;
        // Old pop-ups close and the bar is redrawn first, so the new item shows selected even when
        // it has no pop-up to open.
        CloseFrom(0);
        barIndex = i;
        ::DrawMenuBar(barWnd);
        const MenuItemRec& it = m->items[(size_t)i];
        // A command item or a greyed or disabled pop-up stays selected with no pop-up, as after
        // Alt.
        if (!(it.flags & MF_POPUP) || !it.sub || !Selectable(it)) {
            return;
        }
        HMENU sub = it.sub;
        // TrackBar has already sent WM_INITMENUPOPUP for the first pop-up; the flag skips that
        // once and is cleared, so every later opening sends it.
        if (!skipInitOnce)
            ::SendMessage(owner, WM_INITMENUPOPUP, (WPARAM)sub, MAKELPARAM(i, FALSE));
        skipInitOnce = false;
        if (done)
            return;
        RECT br;
        if (!BarRect(barWnd, &br))
            return;
        auto items = LayoutBar(barWnd, barMenu, br.right - br.left, nullptr);
        RECT r = items[(size_t)i];
        // Drops below the item: example, bar at screen (8, 30) and item rect (0, 0, 40, 20) open
        // the pop-up at (8, 50).
        Open(sub, POINT{br.left + r.left, br.top + r.bottom}, i);
        if (keyboard)
            MoveHot(0, +1, true);
    }

    // Hovering opens sub-menus at once, with no delay; levels deeper than the one under the
    // pointer close first.
    void MouseMove(POINT p) {
        auto [li, item] = HitMenu(p);
        if (li >= 0) {
            keyboard = false;
            CloseFrom((size_t)li + 1 > levels.size() ? levels.size() : (size_t)li + 1);
            SetHot(li, item);
            const MenuItemRec* it = ItemOf(li, item);
            if (it && (it->flags & MF_POPUP))
                OpenSub(li, item);
            return;
        }
        // Off every pop-up the pointer can switch bar items; over nothing at all it changes
        // nothing.
        int b = HitBar(p);
        if (b >= 0 && b != barIndex) {
            if (levels.empty())
                SelectBarItem(b); // the bar selected from the keyboard follows the pointer
            else
                OpenBarItem(b);
        }
    }

    // Presses inside a pop-up are ignored, since items are chosen on the release.
    void ButtonDown(POINT p) {
        auto [li, item] = HitMenu(p);
        if (li >= 0)
            return;
        int b = HitBar(p);
        // A press on another bar item opens it; on the selected item it opens it when no pop-up is
        // open, and otherwise falls through and ends the loop, so a second click on an open item
        // closes it.
        if (b >= 0 && (b != barIndex || levels.empty())) {
            OpenBarItem(b);
            return;
        }
        done = true; // a press outside every open menu dismisses it
    }

    // A release on a border or outside every pop-up chooses nothing, so a press on the bar
    // followed by a release over a pop-up item chooses that item.
    void ButtonUp(POINT p) {
        auto [li, item] = HitMenu(p);
        if (li >= 0 && item >= 0)
            Choose(li, item);
    }

    // Keys act on the deepest open level, or on the bar when no pop-up is open.
    void Key(UINT vk) {
        keyboard = true;
        if (vk == VK_MENU || vk == VK_F10) {
            // The menu key closes the menu, and its release selects nothing again.
            platform::ui::ForgetMenuKey();
            done = true;
            return;
        }
        if (levels.empty()) {
            // The bar selected with its pop-up closed: Left and Right move along it, Down, Up and Enter open
            // the item (Enter runs a command on the bar itself).
            if (!bar) {
                if (vk == VK_ESCAPE)
                    done = true;
                return;
            }
            switch (vk) {
                case VK_ESCAPE:
                    done = true;
                    break;
                case VK_LEFT:
                case VK_RIGHT:
                    StepBar(vk == VK_RIGHT ? +1 : -1);
                    break;
                case VK_DOWN:
                case VK_UP:
                case VK_RETURN: {
                    MenuRec* m = GetMenuRec(barMenu);
                    if (!m || barIndex < 0 || barIndex >= (int)m->items.size())
                        break;
                    const MenuItemRec& it = m->items[(size_t)barIndex];
                    if (it.flags & MF_POPUP)
                        OpenBarItem(barIndex);
                    else if (vk == VK_RETURN && Selectable(it)) {
                        result = it.id;
                        done = true;
                    }
                    break;
                }
                default:
                    break;
            }
            return;
        }
        // Below this point at least one pop-up is open; li is the deepest.
        int li = (int)levels.size() - 1;
        switch (vk) {
            case VK_ESCAPE:
                // Escape closes only the deepest sub-menu; from the first pop-up it ends the loop.
                if (levels.size() > 1)
                    CloseFrom(levels.size() - 1);
                else
                    done = true;
                break;
            case VK_UP:
                // With nothing highlighted, Up starts from the last item and Down from the first.
                MoveHot(li, -1, levels[(size_t)li].hot < 0);
                break;
            case VK_DOWN:
                MoveHot(li, +1, levels[(size_t)li].hot < 0);
                break;
            // Right opens the highlighted sub-menu and highlights its first item; on any other
            // item of a bar loop it moves to the next bar item.
            case VK_RIGHT: {
                const MenuItemRec* it = ItemOf(li, levels[(size_t)li].hot);
                if (it && (it->flags & MF_POPUP)) {
                    OpenSub(li, levels[(size_t)li].hot);
                    if ((int)levels.size() > li + 1)
                        MoveHot(li + 1, +1, true);
                } else if (bar) {
                    StepBar(+1);
                }
                break;
            }
            case VK_LEFT:
                if (levels.size() > 1) {
                    CloseFrom(levels.size() - 1);
                } else if (bar) {
                    StepBar(-1);
                }
                break;
            // Enter with nothing highlighted chooses nothing, since ItemOf rejects -1.
            case VK_RETURN:
                Choose(li, levels[(size_t)li].hot);
                break;
            default:
                break;
        }
    }

    // A letter picks the item whose mnemonic it is: the only such item is chosen (a pop-up item opens);
    // where several items share the letter, each press moves the highlight to the next of them. With the
    // bar selected and no pop-up open, the letter opens the bar item of that mnemonic.
    void Char(BYTE ch) {
        // Control characters are ignored, so a stray Enter or Escape character picks nothing.
        if (ch < 32)
            return;
        const char want = (char)std::tolower(ch);
        if (levels.empty()) {
            MenuRec* m = bar ? GetMenuRec(barMenu) : nullptr;
            if (!m)
                return;
            for (size_t i = 0; i < m->items.size(); ++i)
                if (Mnemonic(m->items[i].text) == want) {
                    OpenBarItem((int)i);
                    return;
                }
            return;
        }
        int li = (int)levels.size() - 1;
        MenuRec* m = GetMenuRec(levels[(size_t)li].menu);
        if (!m)
            return;
        // Separators never match; greyed items do, and Choose then refuses them.
        std::vector<int> matches;
        for (size_t i = 0; i < m->items.size(); ++i)
            if (Mnemonic(m->items[i].text) == want && !(m->items[i].flags & MF_SEPARATOR))
                matches.push_back((int)i);
        if (matches.empty())
            return;
        if (matches.size() == 1) {
            SetHot(li, matches[0]);
            Choose(li, matches[0]);
            return;
        }
        // Example: matches 2, 5, 7 and hot 5 go to 7; with hot 7 no match lies beyond it, so the
        // highlight wraps to 2.
        const int hot = levels[(size_t)li].hot;
        int next = matches[0];
        for (int i : matches)
            if (i > hot) {
                next = i;
                break;
            }
        SetHot(li, next);
    }

    // Reads the thread's queue until done. Mouse and key messages are consumed here and never
    // reach their windows; every other message is dispatched as usual.
    UINT Run() {
        while (!done) {
            // The owner can be destroyed by a message dispatched below; the loop then ends and
            // returns 0.
            if (owner && !::IsWindow(owner))
                break;
            MSG msg;
            // WM_QUIT is posted again with its exit code, so the thread's own message loop also
            // sees it and ends.
            if (!::GetMessage(&msg, nullptr, 0, 0)) {
                ::PostQuitMessage((int)msg.wParam);
                break;
            }
            switch (msg.message) {
                case WM_MOUSEMOVE:
                case WM_NCMOUSEMOVE:
                    MouseMove(msg.pt);
                    break;
                case WM_LBUTTONDOWN:
                case WM_RBUTTONDOWN:
                case WM_LBUTTONDBLCLK:
                case WM_RBUTTONDBLCLK:
                case WM_NCLBUTTONDOWN:
                case kNcRButtonDown:
                    ButtonDown(msg.pt);
                    break;
                case WM_LBUTTONUP:
                case WM_RBUTTONUP:
                    // A left release always counts; a right release counts only with
                    // TPM_RIGHTBUTTON or on the menu bar.
                    if (msg.message == WM_LBUTTONUP || (trackFlags & TPM_RIGHTBUTTON) || bar)
                        ButtonUp(msg.pt);
                    break;
                case WM_NCLBUTTONUP:
                    break;
                case WM_KEYDOWN:
                case WM_SYSKEYDOWN:
                    Key((UINT)msg.wParam);
                    // The keys the loop acts on make no character: Enter or Escape that ends the menu
                    // would otherwise reach the window under it as WM_CHAR.
                    if (!IsNavigationKey((UINT)msg.wParam))
                        ::TranslateMessage(&msg);
                    break;
                case WM_CHAR:
                case WM_SYSCHAR:
                    Char((BYTE)msg.wParam);
                    break;
                case WM_KEYUP:
                case WM_SYSKEYUP:
                    break;
                default:
                    ::TranslateMessage(&msg);
                    ::DispatchMessage(&msg);
                    break;
            }
        }
        // Breaking out for a destroyed owner or WM_QUIT leaves done false, so no command is
        // returned.
        return done ? result : 0;
    }
};

// The pop-up window of one menu level: paints the items of its level.
class MenuPopupProcedure : public platform::ui::ControlProcedure {
protected:
    // Finds this window's level in the running loop by handle; null once the loop has closed it or
    // ended.
    const Level* MyLevel() const {
        if (!g_loop)
            return nullptr;
        for (auto& l : g_loop->levels)
            if (l.wnd == m_hwnd)
                return &l;
        return nullptr;
    }

    // Draws from the layout made when the level opened: background, raised border, then each item
    // with its check, label, accelerator text and sub-menu arrow.
    void Paint(HDC hdc) override {
        using namespace platform::ui;
        RECT c = Client();
        FillSys(hdc, c, COLOR_MENU);
        DrawEdge3d(hdc, c, EdgeKind::Raised);
        const Level* l = MyLevel();
        if (!l)
            return;
        MenuRec* m = GetMenuRec(l->menu);
        if (!m)
            return;
        SelectObject(hdc, MenuFont());
        for (size_t i = 0; i < m->items.size() && i < l->layout.items.size(); ++i) {
            const MenuItemRec& it = m->items[i];
            RECT r = l->layout.items[i];
            // A separator is an etched line: one shadow row with one highlight row below it,
            // across the item's width.
            if (it.flags & MF_SEPARATOR) {
                int y = (r.top + r.bottom) / 2 - 1;
                FillSolid(hdc, RECT{r.left + 1, y, r.right - 1, y + 1}, GetSysColor(COLOR_BTNSHADOW));
                FillSolid(hdc, RECT{r.left + 1, y + 1, r.right - 1, y + 2}, GetSysColor(COLOR_BTNHIGHLIGHT));
                continue;
            }
            bool hot = (int)i == l->hot;
            bool enabled = !(it.flags & (MF_GRAYED | MF_DISABLED));
            bool grayed = (it.flags & MF_GRAYED) != 0;
            if (hot)
                FillSys(hdc, r, COLOR_HIGHLIGHT);
            COLORREF ink = hot ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_MENUTEXT);
            if (it.flags & MF_CHECKED) {
                int cy = (r.top + r.bottom) / 2;
                if (it.flags & MFT_RADIOCHECK)
                    DrawDotGlyph(hdc, r.left + 6, cy - 2, grayed ? GetSysColor(COLOR_GRAYTEXT) : ink);
                else
                    DrawCheckGlyph(hdc, r.left + 5, cy - 3, grayed ? GetSysColor(COLOR_GRAYTEXT) : ink);
            }
            std::string label, accel;
            SplitText(it.text, &label, &accel);
            RECT t{r.left + kCheckColumn, r.top, r.right - kArrowColumn, r.bottom};
            UINT fmt = DT_SINGLELINE | DT_VCENTER | DT_LEFT;
            // A greyed item off the highlight is drawn with DrawControlText's enabled flag false;
            // highlighted, it is drawn enabled in the grey-text colour on the highlight.
            if (grayed && !hot) {
                DrawControlText(hdc, label.c_str(), -1, t, fmt, false, ink);
                if (!accel.empty())
                    DrawControlText(hdc, accel.c_str(), -1, t,
                                    DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX, false, ink);
            } else {
                COLORREF c2 = grayed ? GetSysColor(COLOR_GRAYTEXT) : ink;
                DrawControlText(hdc, label.c_str(), -1, t, fmt, true, c2);
                if (!accel.empty())
                    DrawControlText(hdc, accel.c_str(), -1, t,
                                    DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX, true, c2);
            }
            (void)enabled;
            if (it.flags & MF_POPUP) {
                RECT a{r.right - kArrowColumn, r.top, r.right - 4, r.bottom};
                DrawArrowGlyph(hdc, a, 3, grayed && !hot ? GetSysColor(COLOR_GRAYTEXT) : ink);
            }
        }
    }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case WM_PAINT:
            case WM_PRINTCLIENT:
                return DoPaint(message, wParam);
            // Paint fills the whole client itself, so erasing would only make it flicker.
            case WM_ERASEBKGND:
                return 1;
            // Clicking a pop-up never activates it, so the owner keeps activation and focus while
            // the menu is open.
            case WM_MOUSEACTIVATE:
                return MA_NOACTIVATE;
            default:
                return Default(message, wParam, lParam);
        }
    }
};

// Runs a menu loop: first the hook, else the pop-up windows and the user.
UINT RunLoop(MenuLoop& loop, const platform::PopupMenuRequest& request, POINT at, UINT align,
             bool consultHook) {
    // Copied under the lock and called after it is released. An answer skips the pop-ups entirely;
    // an empty answer lets the user choose.
    platform::PopupMenuHook hook;
    if (consultHook) {
        auto& r = MenuR();
        std::lock_guard lock(r.mutex);
        hook = r.hook;
    }
    if (hook) {
        if (auto answer = hook(request))
            return *answer;
    }
    // Only one loop runs at a time: a second request while a menu is open returns 0 and opens
    // nothing.
    if (g_loop)
        return 0; // one menu at a time
    MenuLoop* previous = g_loop;
    g_loop = &loop;
    // Whatever window held the capture loses it, so the first pop-up can take it.
    HWND capture = ::GetCapture();
    if (capture)
        ::ReleaseCapture();
    // The start depends on the kind: a bar selected with no pop-up, a bar item opened, or a pop-up
    // at a point.
    if (loop.bar && loop.selectOnly)
        loop.SelectBarItem(loop.barIndex);
    else if (loop.bar)
        loop.OpenBarItem(loop.barIndex);
    else
        loop.Open(request.hMenu, at, -1, align);
    UINT result = loop.Run();
    loop.CloseFrom(0);
    if (::GetCapture() && !loop.levels.empty())
        ::ReleaseCapture();
    g_loop = previous;
    // barIndex -1 and a redraw make the bar show no item selected once the loop is over.
    if (loop.bar && ::IsWindow(loop.barWnd)) {
        loop.barIndex = -1;
        ::DrawMenuBar(loop.barWnd);
    }
    return result;
}

// ------------------------------------------------------------------------------------------------ hooks

// The maximised child's system-menu box and its three buttons, drawn in the classic style.
void DrawChildParts(HDC hdc, const RECT& bar, const ChildBarParts& parts) {
    using namespace platform::ui;
    // Draws nothing unless MaximisedChildParts found a maximised child with a system menu.
    if (!parts.child)
        return;
    HBRUSH ink = GetSysColorBrush(COLOR_BTNTEXT);
    auto fill = [&](int l, int t, int r, int b) {
        RECT a{l, t, r, b};
        FillRect(hdc, &a, ink);
    };
    if (parts.sysMenu) {
        // A small document window: its frame and title bar.
        RECT icon{bar.left + 3, bar.top + 3, bar.left + 17, bar.top + platform::kMenuBarHeight - 3};
        FillSys(hdc, icon, COLOR_WINDOW);
        fill(icon.left, icon.top, icon.right, icon.top + 3);
        fill(icon.left, icon.top, icon.left + 1, icon.bottom);
        fill(icon.right - 1, icon.top, icon.right, icon.bottom);
        fill(icon.left, icon.bottom - 1, icon.right, icon.bottom);
    }
    // Rectangles come in bar coordinates and are moved onto the bar here; empty ones are the
    // buttons the child lacks.
    const auto buttons = ChildButtons(parts, bar.right - bar.left);
    for (int i = 0; i < 3; ++i) {
        RECT r = buttons[(size_t)i];
        if (IsRectEmpty(&r))
            continue;
        OffsetRect(&r, bar.left, bar.top);
        FillSys(hdc, r, COLOR_BTNFACE);
        DrawEdge3d(hdc, r, EdgeKind::Raised);
        const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
        if (i == 0) { // minimise: a bar at the foot
            fill(cx - 4, cy + 2, cx + 3, cy + 4);
        } else if (i == 1) { // restore: two overlapping windows
            fill(cx - 2, cy - 5, cx + 4, cy - 3);
            fill(cx + 3, cy - 5, cx + 4, cy + 1);
            fill(cx - 5, cy - 2, cx + 1, cy);
            fill(cx - 5, cy - 2, cx - 4, cy + 4);
            fill(cx, cy - 2, cx + 1, cy + 4);
            fill(cx - 5, cy + 3, cx + 1, cy + 4);
        } else { // close: a cross
            for (int d = -3; d <= 3; ++d) {
                fill(cx + d, cy + d, cx + d + 2, cy + d + 1);
                fill(cx + d, cy - d, cx + d + 2, cy - d + 1);
            }
        }
    }
}

// The system menu of a window, at a screen point: the commands its style and state allow; the chosen one goes
// to the window as a system command. An MDI child closes with Ctrl+F4 and offers the next window.
void TrackSystemMenu(HWND hWnd, POINT screen) {
    // Builds a fresh pop-up for each opening from the window's style and state, runs it, and
    // destroys it afterwards.
    if (!::IsWindow(hWnd))
        return;
    const DWORD style = (DWORD)::GetWindowLongPtr(hWnd, GWL_STYLE);
    if (!(style & WS_SYSMENU))
        return;
    const bool mdiChild = (style & WS_CHILD) != 0;
    const bool maximised = ::IsZoomed(hWnd) != FALSE, minimised = ::IsIconic(hWnd) != FALSE;
    const bool sizable = (style & WS_THICKFRAME) != 0;
    // Each entry is enabled or greyed by its condition. Example: a maximised child with both boxes
    // gets Restore and Minimize enabled, Move, Size and Maximize greyed.
    auto state = [](bool on) { return (UINT)(MF_STRING | (on ? MF_ENABLED : MF_GRAYED)); };
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenu(menu, state((maximised || minimised) && (style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX))), SC_RESTORE,
                 "&Restore");
    ::AppendMenu(menu, state(!maximised), SC_MOVE, "&Move");
    ::AppendMenu(menu, state(!maximised && !minimised && sizable), SC_SIZE, "&Size");
    ::AppendMenu(menu, state(!minimised && (style & WS_MINIMIZEBOX)), SC_MINIMIZE, "Mi&nimize");
    ::AppendMenu(menu, state(!maximised && (style & WS_MAXIMIZEBOX)), SC_MAXIMIZE, "Ma&ximize");
    ::AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenu(menu, MF_STRING, SC_CLOSE, mdiChild ? "&Close\tCtrl+F4" : "&Close\tAlt+F4");
    if (mdiChild) {
        ::AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        ::AppendMenu(menu, MF_STRING, SC_NEXTWINDOW, "Nex&t\tCtrl+F6");
    }
    HWND self = hWnd;
    // TPM_RETURNCMD brings the choice back here instead of posting it, so it can go to the window
    // as WM_SYSCOMMAND with the point packed in lParam.
    const UINT id = (UINT)::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN, screen.x,
                                           screen.y, 0, hWnd, nullptr);
    ::DestroyMenu(menu);
    // The window may have been destroyed while the menu was open, so it is checked again before
    // anything is sent.
    if (id && ::IsWindow(self))
        ::SendMessage(self, WM_SYSCOMMAND, id, MAKELPARAM((WORD)(short)screen.x, (WORD)(short)screen.y));
}

// Bar height for a width: one kMenuBarHeight per row LayoutBar needs, so a bar that wraps into two
// rows is twice as tall.
int BarHeight(HWND hWnd, HMENU hMenu, int width) {
    int rows = 1;
    LayoutBar(hWnd, hMenu, width, &rows);
    return rows * platform::kMenuBarHeight;
}

// Paints the bar's items in the same places LayoutBar gives HitBar and TrackBarClick, then the
// maximised child's parts over them.
void DrawBar(HDC hdc, const RECT& bar, HMENU hMenu, HWND hWnd) {
    using namespace platform::ui;
    MenuRec* m = GetMenuRec(hMenu);
    if (!m)
        return;
    HGDIOBJ old = SelectObject(hdc, MenuFont());
    auto items = LayoutBar(hWnd, hMenu, bar.right - bar.left, nullptr);
    // Only a loop running for this window's bar marks an item; -1 otherwise.
    int open = (g_loop && g_loop->bar && g_loop->barWnd == hWnd) ? g_loop->barIndex : -1;
    // The item selected from the keyboard with its pop-up closed stands out raised; an open one sunken.
    const bool selectedOnly = open >= 0 && g_loop->levels.empty();
    for (size_t i = 0; i < items.size(); ++i) {
        const MenuItemRec& it = m->items[i];
        RECT r = items[i];
        OffsetRect(&r, bar.left, bar.top);
        if ((int)i == open)
            DrawEdge3d(hdc, r, selectedOnly ? EdgeKind::RaisedThin : EdgeKind::SunkenThin);
        if (it.flags & MF_BITMAP) {
            RECT icon{r.left + 3, r.top + 3, r.right - 3, r.bottom - 3};
            FillSys(hdc, icon, COLOR_BTNFACE);
            DrawEdge3d(hdc, icon, EdgeKind::RaisedThin);
            continue;
        }
        RECT t = r;
        // An open item's text moves down and right by a pixel, to sit in its sunken edge.
        if ((int)i == open && !selectedOnly)
            OffsetRect(&t, 1, 1);
        // Only MF_GRAYED dims a bar item; an item that is only MF_DISABLED is drawn like an
        // enabled one.
        bool enabled = !(it.flags & (MF_GRAYED));
        DrawControlText(hdc, it.text.c_str(), -1, t, DT_SINGLELINE | DT_VCENTER | DT_CENTER, enabled,
                        GetSysColor(COLOR_MENUTEXT));
    }
    SelectObject(hdc, old);
    // Drawn after the items, so the child's system-menu box and buttons stay visible on the first
    // row.
    DrawChildParts(hdc, bar, MaximisedChildParts(hWnd));
}

// Runs the menu bar's loop: with open, item index's pop-up opens at once (a click, Alt+letter); without, the
// item is only selected and the keys go on from there (Alt or F10 alone).
void TrackBar(HWND hWnd, POINT screen, int index, bool keyboard, bool open = true) {
    // Runs the bar's loop from item index, after sending WM_INITMENU once; the chosen command is
    // posted, not sent, so it runs after the loop has ended.
    HMENU bar = ::GetMenu(hWnd);
    MenuRec* m = GetMenuRec(bar);
    if (!m || index < 0 || index >= (int)m->items.size())
        return;
    HWND self = hWnd;
    ::SendMessage(hWnd, WM_INITMENU, (WPARAM)bar, 0);
    if (!::IsWindow(self))
        return;
    MenuLoop loop;
    loop.owner = hWnd;
    loop.bar = true;
    loop.barWnd = hWnd;
    loop.barMenu = bar;
    loop.barIndex = index;
    loop.keyboard = keyboard;
    // Select-only start (Alt or F10): nothing is prepared for the hook, which is not consulted,
    // and the keys go on from the selected item.
    if (!open) {
        loop.selectOnly = true;
        platform::PopupMenuRequest request;
        request.owner = hWnd;
        request.screen = screen;
        request.fromMenuBar = true;
        const UINT id = RunLoop(loop, request, screen, 0, false);
        // Ids from 0xF000 up are posted as WM_SYSCOMMAND, the rest as WM_COMMAND.
        if (id && ::IsWindow(self))
            ::PostMessage(hWnd, id >= 0xF000 ? WM_SYSCOMMAND : WM_COMMAND, id, 0);
        return;
    }
    const MenuItemRec& it = m->items[(size_t)index];
    // A command placed directly on the bar runs at once when it is selectable, with no loop and no
    // pop-up.
    if (!(it.flags & MF_POPUP)) {
        // A command directly on the bar.
        if (Selectable(it))
            ::PostMessage(hWnd, it.id >= 0xF000 ? WM_SYSCOMMAND : WM_COMMAND, it.id, 0);
        return;
    }
    platform::PopupMenuRequest request;
    request.hMenu = it.sub;
    request.owner = hWnd;
    request.screen = screen;
    request.fromMenuBar = true;
    {
        // The hook answers once the pop-up is prepared (its command UI has run, as the user would see it).
        ::SendMessage(hWnd, WM_INITMENUPOPUP, (WPARAM)it.sub, MAKELPARAM(index, FALSE));
        if (!::IsWindow(self))
            return;
        platform::PopupMenuHook hook;
        {
            auto& r = MenuR();
            std::lock_guard lock(r.mutex);
            hook = r.hook;
        }
        if (hook) {
            if (auto answer = hook(request)) {
                if (*answer)
                    ::PostMessage(hWnd, *answer >= 0xF000 ? WM_SYSCOMMAND : WM_COMMAND, *answer, 0);
                return;
            }
        }
    }
    // The pop-up was prepared above, so OpenBarItem does not send WM_INITMENUPOPUP for it a second
    // time.
    loop.skipInitOnce = true;
    UINT id = RunLoop(loop, request, screen, 0, false);
    if (id && ::IsWindow(self))
        ::PostMessage(hWnd, id >= 0xF000 ? WM_SYSCOMMAND : WM_COMMAND, id, 0);
}

// Handles a press on the frame's bar: the maximised child's system-menu box and buttons first,
// then the ordinary items.
void TrackBarClick(HWND hWnd, POINT screen) {
    RECT br;
    if (!BarRect(hWnd, &br))
        return;
    // The maximised child's own parts of the bar: its system menu and its buttons act on the child.
    if (const ChildBarParts parts = MaximisedChildParts(hWnd); parts.child) {
        RECT icon{br.left, br.top, br.left + parts.Left(), br.top + platform::kMenuBarHeight};
        if (parts.sysMenu && ::PtInRect(&icon, screen)) {
            TrackSystemMenu(parts.child, POINT{br.left, br.top + platform::kMenuBarHeight});
            return;
        }
        const auto buttons = ChildButtons(parts, br.right - br.left);
        const UINT commands[3] = {SC_MINIMIZE, SC_RESTORE, SC_CLOSE};
        for (int i = 0; i < 3; ++i) {
            RECT r = buttons[(size_t)i];
            OffsetRect(&r, br.left, br.top);
            // Tested on the unmoved rectangle; a button the child lacks is empty and never
            // matches.
            if (!IsRectEmpty(&buttons[(size_t)i]) && ::PtInRect(&r, screen)) {
                ::SendMessage(parts.child, WM_SYSCOMMAND, commands[i], 0);
                return;
            }
        }
    }
    auto items = LayoutBar(hWnd, ::GetMenu(hWnd), br.right - br.left, nullptr);
    for (size_t i = 0; i < items.size(); ++i) {
        RECT r = items[i];
        OffsetRect(&r, br.left, br.top);
        if (::PtInRect(&r, screen)) {
            // The click opens that item's pop-up, in mouse mode, so no pop-up item is highlighted
            // at first.
            TrackBar(hWnd, screen, (int)i, false);
            return;
        }
    }
}

// Alt+letter (ch the letter) opens the bar item of that mnemonic; ch 0 (Alt or F10 alone) selects the first
// item with its pop-up closed.
void BarKey(HWND hWnd, UINT ch) {
    // Does nothing for a window without a menu record, with an empty bar, or not visible.
    MenuRec* m = GetMenuRec(::GetMenu(hWnd));
    if (!m || m->items.empty() || !::IsWindowVisible(hWnd))
        return;
    if (ch == 0) {
        TrackBar(hWnd, POINT{0, 0}, 0, true, false);
        return;
    }
    // Only the low byte of ch is used, lowered; the first bar item whose mnemonic matches opens in
    // keyboard mode, with its first item highlighted.
    char want = (char)std::tolower((int)(ch & 0xFF));
    for (size_t i = 0; i < m->items.size(); ++i) {
        if (Mnemonic(m->items[i].text) == want) {
            TrackBar(hWnd, POINT{0, 0}, (int)i, true);
            return;
        }
    }
}

// Goes through EnableMenuItem by position, so disabling sets both greyed and disabled and enabling
// clears both.
void CmdUIEnable(CCmdUI& ui, BOOL bOn) {
    if (ui.m_pMenu)
        ::EnableMenuItem(ui.m_pMenu->m_hMenu, ui.m_nIndex,
                         MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
}

// Any non-zero nCheck, the indeterminate state 2 included, shows as a plain check; a radio mark
// set before is cleared.
void CmdUICheck(CCmdUI& ui, int nCheck) {
    if (!ui.m_pMenu)
        return;
    MenuRec* m = GetMenuRec(ui.m_pMenu->m_hMenu);
    if (!m || ui.m_nIndex >= m->items.size())
        return;
    UINT& f = m->items[ui.m_nIndex].flags;
    f &= ~(MF_CHECKED | MFT_RADIOCHECK);
    if (nCheck)
        f |= MF_CHECKED;
}

// Sets or clears a checked radio mark; the radio bit never stays without the check.
void CmdUIRadio(CCmdUI& ui, BOOL bOn) {
    if (!ui.m_pMenu)
        return;
    MenuRec* m = GetMenuRec(ui.m_pMenu->m_hMenu);
    if (!m || ui.m_nIndex >= m->items.size())
        return;
    UINT& f = m->items[ui.m_nIndex].flags;
    f &= ~(MF_CHECKED | MFT_RADIOCHECK);
    if (bOn)
        f |= MF_CHECKED | MFT_RADIOCHECK;
}

// Replaces the item's whole text, accelerator part included; a null text leaves it empty.
void CmdUIText(CCmdUI& ui, LPCTSTR text) {
    if (!ui.m_pMenu)
        return;
    MenuRec* m = GetMenuRec(ui.m_pMenu->m_hMenu);
    if (!m || ui.m_nIndex >= m->items.size())
        return;
    m->items[ui.m_nIndex].text = text ? text : "";
}

// Frames load and destroy menus through these, so the handles come from this table.
HMENU FrameLoadMenu(HINSTANCE hInstance, UINT nID) {
    return ::LoadMenu(hInstance, MAKEINTRESOURCE(nID));
}
BOOL FrameDestroyMenu(HMENU hMenu) {
    return ::DestroyMenu(hMenu);
}

// The recent files in a menu: the placeholder item gives way to one numbered entry per file, and comes back
// greyed when the list is empty.
void UpdateRecentFiles(CRecentFileList& list, CCmdUI* pCmdUI) {
    // With no menu (a toolbar button, say) it only enables when the first entry has a name.
    if (!pCmdUI->m_pMenu) {
        pCmdUI->Enable(list.GetSize() > 0 && !list[0].IsEmpty());
        return;
    }
    HMENU menu = pCmdUI->m_pMenu->m_hMenu;
    // The placeholder's text is saved the first time, so it can come back when the list empties.
    if (list.m_strOriginal.IsEmpty()) {
        char buf[256] = {0};
        ::GetMenuString(menu, pCmdUI->m_nID, buf, (int)sizeof buf, MF_BYCOMMAND);
        list.m_strOriginal = buf;
    }
    // The entries of the last walk (or the placeholder) go; the walk stands on the first of them.
    for (int i = 0; i < std::max(1, list.GetSize()); ++i)
        ::DeleteMenu(menu, pCmdUI->m_nID + (UINT)i, MF_BYCOMMAND);
    // Entries take consecutive positions from the placeholder's and consecutive ids from its
    // command. Example: placeholder at position 4, three files: entries at 4, 5 and 6 with ids id,
    // id+1 and id+2.
    UINT index = pCmdUI->m_nIndex;
    UINT id = pCmdUI->m_nID;
    char cwd[MAX_PATH + 1] = {0};
    DWORD cwdLen = ::GetCurrentDirectory(MAX_PATH, cwd);
    for (int i = 0; i < list.GetSize(); ++i) {
        CString name;
        if (!list.GetDisplayName(name, i, cwd, (int)cwdLen))
            break;
        // A '&' in a file name is a letter, not a mnemonic.
        name.Replace("&", "&&");
        CString text;
        // Entries are numbered 1 to 9, and the tenth gets 0 from the modulo.
        text.Format("&%d %s", (i + 1) % 10, (LPCTSTR)name);
        ::InsertMenu(menu, index++, MF_BYPOSITION | MF_STRING, id++, text);
    }
    if (index == pCmdUI->m_nIndex) {
        // An empty list: the placeholder comes back greyed.
        ::InsertMenu(menu, index, MF_BYPOSITION | MF_STRING | MF_GRAYED, pCmdUI->m_nID,
                     list.m_strOriginal.IsEmpty() ? "Recent File" : (LPCTSTR)list.m_strOriginal);
        index++;
    }
    // The walk's own increment then lands after the last entry: in the example above, m_nIndex
    // becomes 6 and the walk goes on at 7.
    pCmdUI->m_nIndex = index - 1; // the walk goes on after the last entry
    pCmdUI->m_nIndexMax = (UINT)::GetMenuItemCount(menu);
    pCmdUI->m_bEnableChanged = TRUE;
}

// System menus are skipped; other pop-ups get their command UI updated before they show.
void FrameInitMenuPopup(CFrameWnd* pFrame, HMENU hPopup, UINT nIndex, BOOL bSysMenu) {
    if (bSysMenu || !pFrame)
        return;
    platform::UpdateMenuCmdUI(pFrame, hPopup, pFrame->m_bAutoMenuEnable);
}

} // namespace

// ------------------------------------------------------------------------------------------------ Win32
// calls

HMENU CreateMenu() {
    // Menu-bar menus and pop-ups share one record type; only the popup flag differs.
    return NewMenu(false);
}
HMENU CreatePopupMenu() {
    return NewMenu(true);
}

// Destroys the menu with every sub-menu under it; FALSE for a handle that is unknown or already
// destroyed.
BOOL DestroyMenu(HMENU hMenu) {
    auto& r = MenuR();
    std::lock_guard lock(r.mutex);
    if (!GetMenuRec(hMenu))
        return FALSE;
    DestroyTree(hMenu);
    return TRUE;
}

BOOL IsMenu(HMENU hMenu) {
    auto& r = MenuR();
    std::lock_guard lock(r.mutex);
    return GetMenuRec(hMenu) != nullptr;
}

HMENU LoadMenu(HINSTANCE hInstance, LPCTSTR lpMenuName) {
    // Names above 0xFFFF are strings and get null; numbers are looked up in the given instance
    // first, then in the default resources.
    if ((UINT_PTR)lpMenuName > 0xFFFF)
        return nullptr; // the packs hold numbered menus only
    UINT id = (UINT)(UINT_PTR)lpMenuName;
    auto t = hInstance ? platform::LoadMenuTemplate(hInstance, id) : platform::LoadMenuTemplate(id);
    if (!t && hInstance)
        t = platform::LoadMenuTemplate(id);
    if (!t)
        return nullptr;
    return BuildFromTemplate(t->items, false, 0);
}

// Always adds at the end; MakeItem decides what the arguments mean.
BOOL AppendMenu(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCTSTR lpNewItem) {
    auto& r = MenuR();
    std::lock_guard lock(r.mutex);
    MenuRec* m = GetMenuRec(hMenu);
    if (!m)
        return FALSE;
    m->items.push_back(MakeItem(uFlags, uIDNewItem, lpNewItem));
    return TRUE;
}

// TRUE whenever the menu exists: a position past the end appends, and a command that is not found
// appends to hMenu itself.
BOOL InsertMenu(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCTSTR lpNewItem) {
    auto& r = MenuR();
    std::lock_guard lock(r.mutex);
    MenuRec* m = GetMenuRec(hMenu);
    if (!m)
        return FALSE;
    HMENU owner = hMenu;
    int index = (int)m->items.size();
    if (uFlags & MF_BYPOSITION) {
        if (uPosition < m->items.size())
            index = (int)uPosition;
    } else if (!Locate(hMenu, uPosition, MF_BYCOMMAND, &owner, &index)) {
        owner = hMenu;
        index = (int)m->items.size();
    }
    MenuRec* target = GetMenuRec(owner);
    target->items.insert(target->items.begin() + index, MakeItem(uFlags, uIDNewItem, lpNewItem));
    return TRUE;
}

// The whole record is rebuilt from the new arguments, so text, flags and id not given again are
// lost.
BOOL ModifyMenu(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCTSTR lpNewItem) {
    auto& r = MenuR();
    std::lock_guard lock(r.mutex);
    HMENU owner;
    int index;
    if (!Locate(hMenu, uPosition, uFlags, &owner, &index))
        return FALSE;
    MenuItemRec& it = GetMenuRec(owner)->items[(size_t)index];
    HMENU oldSub = (it.flags & MF_POPUP) ? it.sub : nullptr;
    it = MakeItem(uFlags, uIDNewItem, lpNewItem);
    // A sub-menu the item no longer points to is destroyed with its tree; one that is passed again
    // survives.
    if (oldSub && oldSub != it.sub)
        DestroyTree(oldSub);
    return TRUE;
}

// Takes the item out but leaves any sub-menu alive, so the caller can use or destroy it.
BOOL RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags) {
    auto& r = MenuR();
    std::lock_guard lock(r.mutex);
    HMENU owner;
    int index;
    if (!Locate(hMenu, uPosition, uFlags, &owner, &index))
        return FALSE;
    auto& items = GetMenuRec(owner)->items;
    items.erase(items.begin() + index);
    return TRUE;
}

// Takes the item out and destroys its sub-menu tree.
BOOL DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags) {
    auto& r = MenuR();
    std::lock_guard lock(r.mutex);
    HMENU owner;
    int index;
    if (!Locate(hMenu, uPosition, uFlags, &owner, &index))
        return FALSE;
    auto& items = GetMenuRec(owner)->items;
    HMENU sub = (items[(size_t)index].flags & MF_POPUP) ? items[(size_t)index].sub : nullptr;
    items.erase(items.begin() + index);
    if (sub)
        DestroyTree(sub);
    return TRUE;
}

// Returns the item's old greyed and disabled bits, or -1 when no item is found; uEnable also
// carries MF_BYPOSITION or MF_BYCOMMAND for the lookup.
UINT EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable) {
    auto& r = MenuR();
    std::lock_guard lock(r.mutex);
    HMENU owner;
    int index;
    if (!Locate(hMenu, uIDEnableItem, uEnable, &owner, &index))
        return (UINT)-1;
    UINT& f = GetMenuRec(owner)->items[(size_t)index].flags;
    UINT old = f & (MF_GRAYED | MF_DISABLED);
    // Only the greyed and disabled bits change, set from uEnable; an MF_ENABLED request sets
    // neither, so it clears both.
    f = (f & ~(MF_GRAYED | MF_DISABLED)) | (uEnable & (MF_GRAYED | MF_DISABLED));
    return old;
}

// Returns the old MF_CHECKED bit, or -1 when no item is found; only that bit changes.
DWORD CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck) {
    auto& r = MenuR();
    std::lock_guard lock(r.mutex);
    HMENU owner;
    int index;
    if (!Locate(hMenu, uIDCheckItem, uCheck, &owner, &index))
        return (DWORD)-1;
    UINT& f = GetMenuRec(owner)->items[(size_t)index].flags;
    DWORD old = f & MF_CHECKED;
    f = (f & ~MF_CHECKED) | (uCheck & MF_CHECKED);
    return old;
}

// Only hMenu's own items count, with no search into sub-menus; first and last are inclusive.
// Example: range 10 to 12 with check 11 clears 10 and 12 and marks 11; check 13 clears all three
// and returns FALSE.
BOOL CheckMenuRadioItem(HMENU hMenu, UINT first, UINT last, UINT check, UINT flags) {
    auto& r = MenuR();
    std::lock_guard lock(r.mutex);
    MenuRec* m = GetMenuRec(hMenu);
    if (!m)
        return FALSE;
    bool found = false;
    for (size_t i = 0; i < m->items.size(); ++i) {
        MenuItemRec& it = m->items[i];
        UINT key = (flags & MF_BYPOSITION) ? (UINT)i : it.id;
        if (key < first || key > last || (it.flags & (MF_SEPARATOR | MF_POPUP)))
            continue;
        it.flags &= ~(MF_CHECKED | MFT_RADIOCHECK);
        if (key == check) {
            it.flags |= MF_CHECKED | MFT_RADIOCHECK;
            found = true;
        }
    }
    return found;
}

// -1 for an unknown handle, so callers clamp it to 0 before counting.
int GetMenuItemCount(HMENU hMenu) {
    auto& r = MenuR();
    std::lock_guard lock(r.mutex);
    MenuRec* m = GetMenuRec(hMenu);
    return m ? (int)m->items.size() : -1;
}

// -1 for a pop-up item or a bad position; separators give 0, from MakeItem.
UINT GetMenuItemID(HMENU hMenu, int nPos) {
    auto& r = MenuR();
    std::lock_guard lock(r.mutex);
    MenuRec* m = GetMenuRec(hMenu);
    if (!m || nPos < 0 || nPos >= (int)m->items.size())
        return (UINT)-1;
    const MenuItemRec& it = m->items[(size_t)nPos];
    if (it.flags & MF_POPUP)
        return (UINT)-1;
    return it.id;
}

HMENU GetSubMenu(HMENU hMenu, int nPos) {
    auto& r = MenuR();
    std::lock_guard lock(r.mutex);
    MenuRec* m = GetMenuRec(hMenu);
    if (!m || nPos < 0 || nPos >= (int)m->items.size())
        return nullptr;
    const MenuItemRec& it = m->items[(size_t)nPos];
    return (it.flags & MF_POPUP) ? it.sub : nullptr;
}

// Returns the item's state bits, or -1 when no item is found.
UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags) {
    auto& r = MenuR();
    std::lock_guard lock(r.mutex);
    HMENU owner;
    int index;
    if (!Locate(hMenu, uId, uFlags, &owner, &index))
        return (UINT)-1;
    const MenuItemRec& it = GetMenuRec(owner)->items[(size_t)index];
    UINT state = it.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR | MF_BITMAP |
                             MF_MENUBREAK | MF_MENUBARBREAK | MF_DEFAULT | MF_OWNERDRAW | MF_HELP);
    if ((it.flags & MF_POPUP) && it.sub) {
        MenuRec* sub = GetMenuRec(it.sub);
        // For a pop-up the low byte stays and the sub-menu's item count goes above it: five items
        // give 0x500 plus those bits.
        state = (state & 0xFF) | ((UINT)(sub ? sub->items.size() : 0) << 8);
    }
    return state;
}

// Returns the number of characters copied, 0 when no item is found.
int GetMenuString(HMENU hMenu, UINT uIDItem, LPTSTR lpString, int cchMax, UINT flags) {
    auto& r = MenuR();
    std::lock_guard lock(r.mutex);
    HMENU owner;
    int index;
    if (!Locate(hMenu, uIDItem, flags, &owner, &index))
        return 0;
    const std::string& s = GetMenuRec(owner)->items[(size_t)index].text;
    // With no buffer, or no room, it only reports the length, as the CString overload uses.
    if (!lpString || cchMax <= 0)
        return (int)s.size();
    // Truncates to leave room for the terminator: "Open" with cchMax 3 gives "Op" and returns 2.
    int n = std::min((int)s.size(), cchMax - 1);
    std::memcpy(lpString, s.data(), (size_t)n);
    lpString[n] = 0;
    return n;
}

// The default mark is cleared on hMenu's own items; uItem -1 stops there, leaving no default. The
// lookup may still set the mark on an item in a sub-menu.
BOOL SetMenuDefaultItem(HMENU hMenu, UINT uItem, UINT fByPos) {
    auto& r = MenuR();
    std::lock_guard lock(r.mutex);
    MenuRec* m = GetMenuRec(hMenu);
    if (!m)
        return FALSE;
    for (auto& it : m->items)
        it.flags &= ~MF_DEFAULT;
    if (uItem == (UINT)-1)
        return TRUE;
    HMENU owner;
    int index;
    if (!Locate(hMenu, uItem, fByPos ? MF_BYPOSITION : MF_BYCOMMAND, &owner, &index))
        return FALSE;
    GetMenuRec(owner)->items[(size_t)index].flags |= MF_DEFAULT;
    return TRUE;
}

// Only reports whether the item exists; the bitmaps are not stored.
BOOL SetMenuItemBitmaps(HMENU hMenu, UINT uPosition, UINT uFlags, HBITMAP, HBITMAP) {
    auto& r = MenuR();
    std::lock_guard lock(r.mutex);
    HMENU owner;
    int index;
    return Locate(hMenu, uPosition, uFlags, &owner, &index) ? TRUE : FALSE;
}

// Sends WM_INITMENUPOPUP with index 0 before anything shows, then runs the loop with the hook
// consulted.
BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int nReserved, HWND hWnd, const RECT* prcRect) {
    if (!IsMenu(hMenu) || !::IsWindow(hWnd))
        return FALSE;
    HWND self = hWnd;
    ::SendMessage(hWnd, WM_INITMENUPOPUP, (WPARAM)hMenu, MAKELPARAM(0, FALSE));
    if (!::IsWindow(self))
        return FALSE;
    MenuLoop loop;
    loop.owner = hWnd;
    loop.trackFlags = uFlags;
    platform::PopupMenuRequest request;
    request.hMenu = hMenu;
    request.owner = hWnd;
    request.screen = POINT{x, y};
    UINT id = RunLoop(loop, request, POINT{x, y}, uFlags, true);
    // With TPM_RETURNCMD the choice is returned and nothing is posted.
    if (uFlags & TPM_RETURNCMD)
        return (BOOL)id;
    // Otherwise the choice is posted to the window unless TPM_NONOTIFY, as WM_SYSCOMMAND from
    // 0xF000 up and WM_COMMAND below.
    if (id && !(uFlags & TPM_NONOTIFY) && ::IsWindow(self))
        ::PostMessage(hWnd, id >= 0xF000 ? WM_SYSCOMMAND : WM_COMMAND, MAKEWPARAM(id, 0), 0);
    return id != 0;
}

// ------------------------------------------------------------------------------------------------ platform

namespace platform {

// An empty hook turns the answers off again; every later menu loop uses the new one.
void SetPopupMenuHook(PopupMenuHook hook) {
    auto& r = MenuR();
    std::lock_guard lock(r.mutex);
    r.hook = std::move(hook);
}

void UpdateMenuCmdUI(CCmdTarget* pTarget, HMENU hPopup, BOOL bDisableIfNoHandler) {
    if (!pTarget)
        return;
    // One state walks the items; a handler that inserts or removes items (the recent-file list) moves its
    // index and count along.
    CCmdUI state;
    state.m_pMenu = CMenu::FromHandle(hPopup);
    state.m_nIndexMax = (UINT)std::max(0, ::GetMenuItemCount(hPopup));
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        UINT id = ::GetMenuItemID(hPopup, (int)state.m_nIndex);
        // Separators (id 0) and sub-menus (-1) get no command UI.
        if (id == 0 || id == (UINT)-1)
            continue; // separators and sub-menus
        state.m_nID = id;
        state.m_pSubMenu = nullptr;
        // Items from 0xF000 up are never disabled for lack of a handler.
        state.DoUpdate(pTarget, bDisableIfNoHandler && id < 0xF000);
        // The count is read again after each handler, since one that adds items (the recent files)
        // must not end the walk early.
        state.m_nIndexMax = (UINT)std::max(0, ::GetMenuItemCount(hPopup));
    }
}

// Screen rectangle of a bar item, from the same layout DrawBar uses; FALSE for a window without a
// bar or a bad position.
BOOL GetMenuBarItemRect(HWND hWnd, int nPos, RECT* pRect) {
    RECT br;
    if (!pRect || !BarRect(hWnd, &br))
        return FALSE;
    auto items = LayoutBar(hWnd, ::GetMenu(hWnd), br.right - br.left, nullptr);
    if (nPos < 0 || nPos >= (int)items.size())
        return FALSE;
    *pRect = items[(size_t)nPos];
    OffsetRect(pRect, br.left, br.top);
    return TRUE;
}

// Only the deepest open pop-up is asked; its item's rectangle comes back in screen coordinates.
BOOL GetOpenMenuItemRect(int nPos, RECT* pRect) {
    if (!g_loop || g_loop->levels.empty() || !pRect)
        return FALSE;
    const Level& l = g_loop->levels.back();
    if (nPos < 0 || nPos >= (int)l.layout.items.size())
        return FALSE;
    *pRect = l.layout.items[(size_t)nPos];
    OffsetRect(pRect, l.origin.x, l.origin.y);
    return TRUE;
}

// 0 when no loop runs; otherwise the number of open pop-ups, 0 too when a bar item is only
// selected.
int OpenMenuCount() {
    return g_loop ? (int)g_loop->levels.size() : 0;
}

// Counts every menu record still in the table, sub-menus included.
size_t LiveMenuCount() {
    auto& r = MenuR();
    std::lock_guard lock(r.mutex);
    return r.menus.size();
}

} // namespace platform

namespace platform::ui {

// Connects this menu code to windows, command UI, frames and the recent-file list; the hooks take
// effect for calls made after this.
void InstallMenuHooks() {
    MenuBarHooks bar;
    // No window is passed here, so the height counts no room for a maximised child's parts;
    // windowHooks.barHeight below gets the window.
    bar.height = [](HMENU hMenu, int width) { return BarHeight(nullptr, hMenu, width); };
    bar.draw = &DrawBar;
    bar.track = &TrackBarClick;
    bar.key = &BarKey;
    SetMenuBarHooks(bar);

    WindowMenuHooks windowHooks;
    windowHooks.barHeight = &BarHeight;
    windowHooks.systemMenu = [](HWND hWnd) {
        // The menu opens below the window's system-menu box: on the frame's bar for a maximised MDI child,
        // else at the left of its caption.
        POINT at{0, 0};
        RECT r;
        // An MDI child's parent is the client and the client's parent the frame, whose bar holds
        // the maximised child's system-menu box.
        HWND client = ::GetParent(hWnd);
        HWND frame = client ? ::GetParent(client) : nullptr;
        if (::IsZoomed(hWnd) && (::GetWindowLongPtr(hWnd, GWL_STYLE) & WS_CHILD) && frame && BarRect(frame, &r)) {
            at = POINT{r.left, r.top + platform::kMenuBarHeight};
        } else if (::GetWindowRect(hWnd, &r)) {
            at = POINT{r.left + 4, r.top + 4 + platform::kCaptionHeight};
        }
        TrackSystemMenu(hWnd, at);
    };
    SetWindowMenuHooks(windowHooks);

    CmdUIMenuHooks cmd;
    cmd.enable = &CmdUIEnable;
    cmd.setCheck = &CmdUICheck;
    cmd.setRadio = &CmdUIRadio;
    cmd.setText = &CmdUIText;
    SetCmdUIMenuHooks(cmd);

    FrameMenuHooks frame;
    frame.loadMenu = &FrameLoadMenu;
    frame.destroyMenu = &FrameDestroyMenu;
    frame.loadAccelerators = [](HINSTANCE hInstance, UINT nID) { return ::LoadAccelerators(hInstance, nID); };
    frame.translateAccelerator = [](HWND hWnd, HACCEL hAccel, MSG* pMsg) -> BOOL {
        return ::TranslateAccelerator(hWnd, hAccel, pMsg);
    };
    frame.initMenuPopup = &FrameInitMenuPopup;
    SetFrameMenuHooks(frame);

    SetRecentFileMenuHook(&UpdateRecentFiles);
}

// Screen rectangle of a maximised child's part on the frame's bar, for SC_KEYMENU (the system-menu
// box) or a button command; false when the child lacks that part.
bool MenuBarChildPartRect(HWND hFrame, UINT nCommand, RECT* pRect) {
    RECT br;
    const ChildBarParts parts = MaximisedChildParts(hFrame);
    if (!pRect || !parts.child || !BarRect(hFrame, &br))
        return false;
    RECT r{};
    // The box spans the first row's left 20 pixels.
    if (nCommand == SC_KEYMENU && parts.sysMenu) {
        r = RECT{0, 0, parts.Left(), platform::kMenuBarHeight};
    } else {
        const auto buttons = ChildButtons(parts, br.right - br.left);
        const UINT commands[3] = {SC_MINIMIZE, SC_RESTORE, SC_CLOSE};
        for (int i = 0; i < 3; ++i)
            if (commands[i] == nCommand)
                r = buttons[(size_t)i];
    }
    if (IsRectEmpty(&r))
        return false;
    OffsetRect(&r, br.left, br.top);
    *pRect = r;
    return true;
}

// Double clicks arrive as WM_LBUTTONDBLCLK and WM_RBUTTONDBLCLK, which Run treats as presses.
void RegisterMenuClass() {
    RegisterControlClass<MenuPopupProcedure>("#32768", 0, CS_DBLCLKS | CS_SAVEBITS);
}

} // namespace platform::ui

// ------------------------------------------------------------------------------------------------ CMenu

IMPLEMENT_DYNCREATE(CMenu, CObject)

namespace {
// A null CMenu pointer gives a null handle.
HMENU MenuHandleOf(const CMenu* p) {
    return p ? p->m_hMenu : nullptr;
}
} // namespace

// An owning CMenu destroys its menu with itself; wrappers and objects already detached destroy
// nothing.
CMenu::~CMenu() {
    DestroyMenu();
}
CMenu::operator HMENU() const {
    return MenuHandleOf(this);
}
HMENU CMenu::GetSafeHmenu() const {
    return MenuHandleOf(this);
}

// Null for a handle without a record. The same object comes back for a handle each time, until its
// menu is destroyed.
CMenu* CMenu::FromHandle(HMENU hMenu) {
    auto& r = MenuR();
    std::lock_guard lock(r.mutex);
    if (!hMenu || !GetMenuRec(hMenu))
        return nullptr;
    // An attached object wins over any wrapper, so FromHandle gives back the caller's own CMenu.
    auto a = r.attached.find(hMenu);
    if (a != r.attached.end())
        return a->second;
    // A wrapper is made once per handle and owned by the registry; it is deleted when the menu is
    // destroyed.
    auto& w = r.wrappers[hMenu];
    if (!w) {
        w = std::make_unique<CMenu>();
        w->m_hMenu = hMenu;
    }
    return w.get();
}

// FALSE for a null or unknown handle; a second Attach of the same handle makes the newer object
// the one FromHandle returns.
BOOL CMenu::Attach(HMENU hMenu) {
    if (!hMenu || !IsMenu(hMenu))
        return FALSE;
    auto& r = MenuR();
    std::lock_guard lock(r.mutex);
    m_hMenu = hMenu;
    r.attached[hMenu] = this;
    return TRUE;
}

// Takes the handle back without destroying the menu.
HMENU CMenu::Detach() {
    HMENU h = m_hMenu;
    m_hMenu = nullptr;
    if (h) {
        auto& r = MenuR();
        std::lock_guard lock(r.mutex);
        auto a = r.attached.find(h);
        // The mapping goes only if it still points at this object, so detaching an older object
        // keeps a newer attachment.
        if (a != r.attached.end() && a->second == this)
            r.attached.erase(a);
    }
    return h;
}

// FALSE when no menu was made, as Attach rejects a null handle.
BOOL CMenu::CreateMenu() {
    return Attach(::CreateMenu());
}
BOOL CMenu::CreatePopupMenu() {
    return Attach(::CreatePopupMenu());
}
// A template that cannot be found leaves the object without a menu and returns FALSE.
BOOL CMenu::LoadMenu(UINT nIDResource) {
    return Attach(::LoadMenu(AfxFindResourceHandle(nIDResource, RT_MENU), MAKEINTRESOURCE(nIDResource)));
}
BOOL CMenu::LoadMenu(LPCTSTR lpszResourceName) {
    return Attach(::LoadMenu(AfxFindResourceHandle(lpszResourceName, RT_MENU), lpszResourceName));
}

// FALSE with no menu; otherwise the handle is detached first, then destroyed with its tree.
BOOL CMenu::DestroyMenu() {
    if (!m_hMenu)
        return FALSE;
    {
        // A wrapper handed out by FromHandle never destroys the menu.
        auto& r = MenuR();
        std::lock_guard lock(r.mutex);
        auto w = r.wrappers.find(m_hMenu);
        if (w != r.wrappers.end() && w->second.get() == this)
            return FALSE;
    }
    HMENU h = Detach();
    return ::DestroyMenu(h);
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
    return ::AppendMenu(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
    return ::InsertMenu(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
    return ::ModifyMenu(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags) {
    return ::RemoveMenu(m_hMenu, nPosition, nFlags);
}
BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags) {
    return ::DeleteMenu(m_hMenu, nPosition, nFlags);
}
UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck) {
    return ::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck);
}
UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable) {
    return ::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable);
}
BOOL CMenu::CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags) {
    return ::CheckMenuRadioItem(m_hMenu, nIDFirst, nIDLast, nIDItem, nFlags);
}
UINT CMenu::GetMenuItemCount() const {
    return (UINT)::GetMenuItemCount(m_hMenu);
}
UINT CMenu::GetMenuItemID(int nPos) const {
    return ::GetMenuItemID(m_hMenu, nPos);
}
UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const {
    return ::GetMenuState(m_hMenu, nID, nFlags);
}
int CMenu::GetMenuString(UINT nIDItem, LPTSTR lpString, int nMaxCount, UINT nFlags) const {
    return ::GetMenuString(m_hMenu, nIDItem, lpString, nMaxCount, nFlags);
}
int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
    // Two calls: the first only measures, the second fills a buffer one larger for the terminator;
    // an item that is not found gives 0 and an empty string.
    int n = ::GetMenuString(m_hMenu, nIDItem, nullptr, 0, nFlags);
    std::string buf((size_t)n + 1, '\0');
    ::GetMenuString(m_hMenu, nIDItem, buf.data(), n + 1, nFlags);
    rString = CString(buf.c_str());
    return n;
}
// A registry-owned wrapper, or null for a command item or a bad position.
CMenu* CMenu::GetSubMenu(int nPos) const {
    return CMenu::FromHandle(::GetSubMenu(m_hMenu, nPos));
}
BOOL CMenu::SetDefaultItem(UINT uItem, BOOL fByPos) {
    return ::SetMenuDefaultItem(m_hMenu, uItem, fByPos);
}
BOOL CMenu::SetMenuItemBitmaps(UINT nPosition, UINT nFlags, const void*, const void*) {
    return ::SetMenuItemBitmaps(m_hMenu, nPosition, nFlags, nullptr, nullptr);
}
BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect) {
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd ? pWnd->GetSafeHwnd() : nullptr, lpRect);
}

// ------------------------------------------------------------------------------------------------ CWnd's
// menu calls

CMenu* CWnd::GetMenu() const {
    // The wrapper of the window's menu handle, or null when it has none.
    return CMenu::FromHandle(::GetMenu(m_hWnd));
}

BOOL CWnd::SetMenu(CMenu* pMenu) {
    return ::SetMenu(m_hWnd, pMenu ? pMenu->GetSafeHmenu() : nullptr);
}

// No system-menu object is given for any window; TrackSystemMenu builds a new menu each time one
// opens.
CMenu* CWnd::GetSystemMenu(BOOL bRevert) const {
    return nullptr;
}
