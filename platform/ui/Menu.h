// Menus: the HMENU calls of Win32 (menus from resource templates, items by command or position, checks and
// greying), the MFC class CMenu, pop-up menus with TrackPopupMenu, and the menu bar of frames (height,
// drawing, clicks and Alt+letter through the window layer's menu bar hooks). A menu loop shows each open
// level as a
// "#32768" pop-up window and takes the mouse and keys until an item is chosen or the menu is dismissed; the
// chosen command reaches the owner as WM_COMMAND (posted, as Win32 does after the loop). Tests answer menus
// through SetPopupMenuHook instead of clicking through them.
#pragma once

#include "platform/core/Object.h"
#include "platform/core/String.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/ui/CmdTarget.h"

#include <functional>
#include <optional>

class CWnd;
class CFrameWnd;

constexpr UINT MF_INSERT = 0x00000000;
constexpr UINT MF_CHANGE = 0x00000080;
constexpr UINT MF_APPEND = 0x00000100;
constexpr UINT MF_DELETE = 0x00000200;
constexpr UINT MF_REMOVE = 0x00001000;
constexpr UINT MF_BYCOMMAND = 0x00000000;
constexpr UINT MF_BYPOSITION = 0x00000400;
constexpr UINT MF_SEPARATOR = 0x00000800;
constexpr UINT MF_ENABLED = 0x00000000;
constexpr UINT MF_GRAYED = 0x00000001;
constexpr UINT MF_DISABLED = 0x00000002;
constexpr UINT MF_UNCHECKED = 0x00000000;
constexpr UINT MF_CHECKED = 0x00000008;
constexpr UINT MF_USECHECKBITMAPS = 0x00000200;
constexpr UINT MF_STRING = 0x00000000;
constexpr UINT MF_BITMAP = 0x00000004;
constexpr UINT MF_OWNERDRAW = 0x00000100;
constexpr UINT MF_POPUP = 0x00000010;
constexpr UINT MF_MENUBARBREAK = 0x00000020;
constexpr UINT MF_MENUBREAK = 0x00000040;
constexpr UINT MF_UNHILITE = 0x00000000;
constexpr UINT MF_HILITE = 0x00000080;
constexpr UINT MF_DEFAULT = 0x00001000;
constexpr UINT MF_SYSMENU = 0x00002000;
constexpr UINT MF_HELP = 0x00004000;
constexpr UINT MF_RIGHTJUSTIFY = 0x00004000;
constexpr UINT MF_MOUSESELECT = 0x00008000;
constexpr UINT MFT_RADIOCHECK = 0x00000200;

constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;
constexpr UINT TPM_TOPALIGN = 0x0000;
constexpr UINT TPM_VCENTERALIGN = 0x0010;
constexpr UINT TPM_BOTTOMALIGN = 0x0020;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;

HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the menu and its sub-menus.
BOOL DestroyMenu(HMENU hMenu);
BOOL IsMenu(HMENU hMenu);
// A menu built from the menu template of the module (NULL: the resource lookup order), or NULL.
HMENU LoadMenu(HINSTANCE hInstance, LPCTSTR lpMenuName);
inline HMENU LoadMenu(HINSTANCE hInstance, UINT nID) {
    return LoadMenu(hInstance, MAKEINTRESOURCE(nID));
}
// uIDNewItem is the sub-menu's HMENU with MF_POPUP.
BOOL AppendMenu(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCTSTR lpNewItem);
BOOL InsertMenu(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCTSTR lpNewItem);
BOOL ModifyMenu(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCTSTR lpNewItem);
// RemoveMenu keeps a removed sub-menu alive; DeleteMenu destroys it.
BOOL RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags);
BOOL DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags);
// The previous state (MF_GRAYED, MF_DISABLED bits / MF_CHECKED), or (UINT)-1 when there is no such item.
UINT EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable);
DWORD CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck);
BOOL CheckMenuRadioItem(HMENU hMenu, UINT first, UINT last, UINT check, UINT flags);
int GetMenuItemCount(HMENU hMenu);
// The command id; (UINT)-1 for a sub-menu or no item; 0 for a separator.
UINT GetMenuItemID(HMENU hMenu, int nPos);
HMENU GetSubMenu(HMENU hMenu, int nPos);
// The item's MF_ flags (for a sub-menu, its item count in the high byte); (UINT)-1 when there is no such
// item.
UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags);
int GetMenuString(HMENU hMenu, UINT uIDItem, LPTSTR lpString, int cchMax, UINT flags);
BOOL SetMenuDefaultItem(HMENU hMenu, UINT uItem, UINT fByPos);
BOOL SetMenuItemBitmaps(HMENU hMenu, UINT uPosition, UINT uFlags, HBITMAP hBitmapUnchecked,
                        HBITMAP hBitmapChecked);
// Shows the pop-up at a screen point and runs the menu loop. With TPM_RETURNCMD the chosen command is
// returned (0: none); otherwise it is posted to hWnd as WM_COMMAND and the result is TRUE when something was
// chosen.
BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int nReserved, HWND hWnd, const RECT* prcRect);

class CMenu : public CObject {
    DECLARE_DYNCREATE(CMenu)
public:
    HMENU m_hMenu = nullptr;

    CMenu() = default;
    // Destroys the menu it holds, as MFC's does.
    ~CMenu() override;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    operator HMENU() const;
    HMENU GetSafeHmenu() const;
    // The object of a menu handle: the attached CMenu, else a wrapper kept while the menu lives.
    static CMenu* FromHandle(HMENU hMenu);
    BOOL Attach(HMENU hMenu);
    HMENU Detach();

    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    BOOL LoadMenu(UINT nIDResource);
    BOOL LoadMenu(LPCTSTR lpszResourceName);
    BOOL DestroyMenu();

    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    BOOL RemoveMenu(UINT nPosition, UINT nFlags);
    BOOL DeleteMenu(UINT nPosition, UINT nFlags);
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
    BOOL CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags);
    UINT GetMenuItemCount() const;
    UINT GetMenuItemID(int nPos) const;
    UINT GetMenuState(UINT nID, UINT nFlags) const;
    int GetMenuString(UINT nIDItem, LPTSTR lpString, int nMaxCount, UINT nFlags) const;
    int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
    CMenu* GetSubMenu(int nPos) const;
    BOOL SetDefaultItem(UINT uItem, BOOL fByPos = FALSE);
    BOOL SetMenuItemBitmaps(UINT nPosition, UINT nFlags, const void* pBmpUnchecked, const void* pBmpChecked);
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);
};

namespace platform {

// A menu about to be shown by a menu loop (a pop-up menu, or the pop-up of a menu bar item).
struct PopupMenuRequest {
    HMENU hMenu = nullptr;
    HWND owner = nullptr;
    POINT screen{0, 0};
    bool fromMenuBar = false;
};
// Answers a menu instead of the user: a command id (0 dismisses the menu), or nothing to run the menu loop.
using PopupMenuHook = std::function<std::optional<UINT>(const PopupMenuRequest&)>;
void SetPopupMenuHook(PopupMenuHook hook);

// Runs the command-UI update of every item of a pop-up (a frame's WM_INITMENUPOPUP): enabled, checked and
// texts as the target's update handlers say; with bDisableIfNoHandler an item whose command nobody handles is
// greyed.
void UpdateMenuCmdUI(CCmdTarget* pTarget, HMENU hPopup, BOOL bDisableIfNoHandler);

// The rectangle of a menu bar item of a window, in screen coordinates (tests click it); FALSE when none.
BOOL GetMenuBarItemRect(HWND hWnd, int nPos, RECT* pRect);
// The screen rectangle of item nPos of the innermost open menu (tests click it); FALSE when no menu is open.
BOOL GetOpenMenuItemRect(int nPos, RECT* pRect);
// Menus open now (pop-up windows of the running menu loop).
int OpenMenuCount();
// Live menu handles (tests check nothing leaks).
size_t LiveMenuCount();

} // namespace platform

namespace platform::ui {
// Installs the menu bar, command-UI and frame hooks of the window layer.
void InstallMenuHooks();
void RegisterMenuClass();
} // namespace platform::ui
