// CWnd: the object side of a window. Messages reach WindowProc, which looks them up in the message map (with
// the special cases of WM_COMMAND, WM_NOTIFY, WM_CTLCOLOR and reflection back to the control that sent them)
// and leaves the rest to the class procedure. The other members are thin wrappers over the Win32 calls.
#include "platform/ui/Wnd.h"

#include "platform/gdi/Dc.h"
#include "platform/gdi/GdiApi.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Screen.h"
#include "platform/ui/DropFiles.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/WinThread.h"
#include "platform/ui/WindowTable.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace platform::ui;

// Connects window handles to CWnd objects and routes each window's messages to handlers on those
// objects. A window-table entry, found with Find(hwnd), holds the permanent object (wnd), a
// temporary wrapper made on demand, and state such as style, parent, owner and placement rects.
// FromHandle, Attach, Detach, OnNcDestroy and the destructor keep that entry and m_hWnd in step
// with each other. Control commands and notifications are first offered back to the sending
// control's own object through ReflectLastMsg, which reads the message being dispatched from
// CurrentMessage. RunModalLoop pumps the queue until EndModalLoop clears m_bInModalLoop or the
// window is destroyed.
IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
ON_WM_DRAWITEM()
ON_WM_MEASUREITEM()
ON_WM_CTLCOLOR()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_NCDESTROY()
END_MESSAGE_MAP()

namespace platform::ui {
// Kept in another file on purpose: the compiler may not assume `this` is non-null there.
bool IsNullObject(const void* p);
} // namespace platform::ui

CWnd::CWnd() = default;

// Wraps a handle without entering the object in the window table; m_bTemporary makes the
// destructor leave the window alone, which is what lets the stack wrappers in
// SendMessageToDescendants and GetDlgItemText go out of scope harmlessly.
CWnd::CWnd(HWND hWnd) : m_hWnd(hWnd), m_bTemporary(true) {}

// Only a permanent object that is still the entry's registered wnd destroys its window here;
// temporary wrappers, detached objects and objects whose entry already names another object skip
// destruction.
CWnd::~CWnd() {
    if (!m_hWnd || m_bTemporary)
        return;
    auto w = Find(m_hWnd);
    if (w && w->wnd == this) {
        // The object goes before its window: the window is destroyed without it, as a plain window.
        HWND h = m_hWnd;
        // Both links are cut before DestroyWindow, so FromHandlePermanent no longer finds this
        // object while the window's destruction messages are handled.
        w->wnd = nullptr;
        m_hWnd = nullptr;
        ::DestroyWindow(h);
    }
}

HWND CWnd::GetSafeHwnd() const {
    // IsNullObject lets the call go through a null CWnd pointer and yield nullptr instead of
    // reading m_hWnd from it.
    return IsNullObject(this) ? nullptr : m_hWnd;
}

// Returns the permanent object if there is one; otherwise it makes one wrapper, caches it in the
// entry and hands back that same wrapper on every later call. Handles the table doesn't know give
// nullptr. The entry owns the wrapper, so callers must neither keep it beyond the window nor
// delete it.
CWnd* CWnd::FromHandle(HWND hWnd) {
    auto w = Find(hWnd);
    if (!w)
        return nullptr;
    if (w->wnd)
        return w->wnd;
    if (!w->temporary) {
        // The class's createWrapper gives the wrapper the dynamic type registered for that window
        // class; a plain CWnd is the fallback.
        CWnd* wrapper = (w->cls && w->cls->createWrapper) ? w->cls->createWrapper() : nullptr;
        if (wrapper) {
            // A createWrapper object is default-constructed, so it gets the handle and temporary
            // flag here to match what CWnd(HWND) sets; the flag keeps its destructor from
            // destroying the window when the entry frees it.
            wrapper->m_hWnd = hWnd;
            wrapper->m_bTemporary = true;
        } else {
            wrapper = new CWnd(hWnd);
        }
        w->temporary.reset(wrapper);
    }
    return w->temporary.get();
}

// Never creates a wrapper, so reflection and pre-translation can ask about any window without side
// effects.
CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
    auto w = Find(hWnd);
    return w ? w->wnd : nullptr;
}

// Fails for handles missing from the table or already bound to a different object; attaching the
// same object again succeeds.
BOOL CWnd::Attach(HWND hWndNew) {
    auto w = Find(hWndNew);
    if (!w || (w->wnd && w->wnd != this))
        return FALSE;
    w->wnd = this;
    m_hWnd = hWndNew;
    m_bTemporary = false;
    return TRUE;
}

// Unregisters only if the entry still names this object, but clears m_hWnd either way; returns the
// old handle, or null if none was held.
HWND CWnd::Detach() {
    HWND h = m_hWnd;
    if (auto w = Find(h); w && w->wnd == this)
        w->wnd = nullptr;
    m_hWnd = nullptr;
    return h;
}

// Attach only records the object in the table entry; no window procedure is changed here, and
// PreSubclassWindow runs only after a successful attach.
BOOL CWnd::SubclassWindow(HWND hWnd) {
    if (!Attach(hWnd))
        return FALSE;
    PreSubclassWindow();
    return TRUE;
}

// A null parent or an ID with no child control gives FALSE without attaching anything.
BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
    if (!pParent)
        return FALSE;
    HWND h = ::GetDlgItem(pParent->m_hWnd, (int)nID);
    return h ? SubclassWindow(h) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
    return Detach();
}

// ---------------------------------------------------------------------------------------------------------------
// Creation

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
    // WS_CHILD is always added and the rect becomes origin plus size: {10,20,110,70} gives x 10, y
    // 20, width 100, height 50. The control ID travels in the HMENU slot, as Win32 does for child
    // windows, and the context as the create parameter.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top,
                    pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr, (HMENU)(UINT_PTR)nID, (LPVOID)pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x,
                    int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
    // Zero-initialised, so fields CreateEx does not set reach PreCreateWindow as zero.
    CREATESTRUCT cs{};
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = (LONG)dwStyle;
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.lpCreateParams = lpParam;
    // When PreCreateWindow refuses, PostNcDestroy still runs, so the cleanup that normally follows
    // WM_NCDESTROY also happens when no window was ever made.
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    // m_hWnd is not assigned here; only whether CreateWindowFor returned a handle is reported.
    HWND h = CreateWindowFor(cs, this);
    return h ? TRUE : FALSE;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top,
                    pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr, (HMENU)(UINT_PTR)nID, lpParam);
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
    if (!cs.lpszClass)
        cs.lpszClass = "AfxWnd";
    return TRUE;
}

void CWnd::PreSubclassWindow() {}

void CWnd::PostNcDestroy() {}

// Returns FALSE with no handle; the object is detached later, in OnNcDestroy, not here.
BOOL CWnd::DestroyWindow() {
    if (!m_hWnd)
        return FALSE;
    return ::DestroyWindow(m_hWnd);
}

// ---------------------------------------------------------------------------------------------------------------
// Messages

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

// Walks direct children in z-order. With bOnlyPerm only children that have a permanent object get
// the message, through that object's SendMessage; with bDeep each child that has children is
// searched in turn.
void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm) {
    for (HWND h = ::GetTopWindow(m_hWnd); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        if (bOnlyPerm) {
            if (CWnd* p = FromHandlePermanent(h))
                p->SendMessage(message, wParam, lParam);
        } else {
            ::SendMessage(h, message, wParam, lParam);
        }
        // GetTopWindow(h) is null for a childless window, so recursion happens only where there is
        // something below.
        if (bDeep && ::GetTopWindow(h)) {
            CWnd child(h);
            child.SendMessageToDescendants(message, wParam, lParam, bDeep, bOnlyPerm);
            // The stack wrapper is never in the table; clearing its handle leaves its destructor
            // nothing to act on.
            child.m_hWnd = nullptr;
        }
    }
}

LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) {
    return ::SendDlgItemMessage(m_hWnd, nID, message, wParam, lParam);
}

// lResult stays 0 unless OnWndMsg reports the message handled or DefWindowProc supplies a value.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT lResult = 0;
    if (!OnWndMsg(message, wParam, lParam, &lResult))
        lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return CallClassProcedure(m_hWnd, message, wParam, lParam);
}

// Re-sends the message currently being dispatched, with its original wParam and lParam, which is
// why the On handlers below can ignore their own arguments; with no current message the result is
// 0.
LRESULT CWnd::Default() {
    const MSG* m = CurrentMessage();
    if (!m)
        return 0;
    return DefWindowProc(m->message, m->wParam, m->lParam);
}

const MSG* CWnd::GetCurrentMessage() {
    return CurrentMessage();
}

// Returns TRUE only when some handler took the message; pResult may be null, in which case the
// result is dropped.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    LRESULT lResult = 0;
    if (message == WM_COMMAND) {
        if (OnCommand(wParam, lParam)) {
            // A handled command reports 1 to the caller.
            lResult = 1;
            if (pResult)
                *pResult = lResult;
            return TRUE;
        }
        return FALSE;
    }
    if (message == WM_NOTIFY) {
        NMHDR* pNMHDR = (NMHDR*)lParam;
        // A null NMHDR is treated as not handled, so OnNotify never dereferences one.
        if (pNMHDR && OnNotify(wParam, lParam, &lResult)) {
            if (pResult)
                *pResult = lResult;
            return TRUE;
        }
        return FALSE;
    }
    UINT lookup = message;
    int nCode = 0;
    // All WM_CTLCOLOR* messages share one map entry, and nCode tells them apart: WM_CTLCOLOREDIT
    // gives 1, WM_CTLCOLORSTATIC gives 6.
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        lookup = WM_CTLCOLOR;
        nCode = (int)(message - WM_CTLCOLORMSGBOX);
    }
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(lookup);
    // No map entry means FALSE, so WindowProc falls back to DefWindowProc.
    if (!e)
        return FALSE;
    platform::MessageCall call;
    call.message = message;
    call.wParam = wParam;
    call.lParam = lParam;
    call.nCode = nCode;
    // A handler returning false declines the message; the result is not written and the class
    // procedure runs instead.
    if (!e->pfn(this, call))
        return FALSE;
    if (pResult)
        *pResult = call.result;
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    // wParam 0x00010064 with lParam 0 decodes to ID 100, code 1 and no control: an accelerator.
    UINT nID = LOWORD(wParam);
    HWND hWndCtrl = (HWND)lParam;
    int nCode = HIWORD(wParam);
    if (!hWndCtrl) {
        // A menu choice or accelerator: a command its update handler disables is dropped.
        if (nID == 0)
            return FALSE;
        // Update handlers run through the same command routing with a CmdUIState; m_bEnabled is
        // read after they have had their say.
        platform::CmdUIState state;
        state.m_nID = nID;
        OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &state, nullptr);
        if (!state.m_bEnabled)
            return TRUE;
        // Menu and accelerator commands are all routed as CN_COMMAND, whatever code wParam
        // carried.
        nCode = CN_COMMAND;
    } else {
        // While UpdateData runs on this window its controls' notifications are ignored.
        if (NotifyLockoutWindow() == m_hWnd)
            return TRUE;
        // A control's notification goes to the control first (reflection).
        if (ReflectLastMsg(hWndCtrl))
            return TRUE;
        // Checked after reflection, so a control with ID 0 can still handle its own notification.
        if (nID == 0)
            return FALSE;
    }
    // For a control, nCode is the control's notification code, so map entries keyed on ID and code
    // match.
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

// lParam is non-null here because OnWndMsg checked it.
BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    NMHDR* pNMHDR = (NMHDR*)lParam;
    HWND hWndCtrl = pNMHDR->hwndFrom;
    UINT nID = (UINT)pNMHDR->idFrom;
    // pResult goes to the control, so the result the control sets is what the parent returns.
    if (ReflectLastMsg(hWndCtrl, pResult))
        return TRUE;
    AFX_NOTIFY notify;
    notify.pResult = pResult;
    notify.pNMHDR = pNMHDR;
    // Map entries for notifications are keyed on the low 16 bits of the code together with
    // WM_NOTIFY: code 0xFFFFFFFE becomes 0xFFFE, giving nCode 0x004EFFFE.
    return OnCmdMsg(nID, MAKELONG(pNMHDR->code & 0xFFFF, WM_NOTIFY), &notify, nullptr);
}

// Runs on the control's object; the base reflects into the control's own message map.
BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

// Reflected entries sit in the control's own map at WM_REFLECT_BASE plus the message. The
// qualified CCmdTarget::OnCmdMsg call skips any OnCmdMsg override in a derived class.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    switch (message) {
        case WM_COMMAND: {
            int nCode = HIWORD(wParam);
            // ID 0 because the control looks up entries in its own map, where no control ID
            // applies.
            if (CCmdTarget::OnCmdMsg(0, MAKELONG(nCode, WM_REFLECT_BASE + WM_COMMAND), nullptr, nullptr)) {
                if (pResult)
                    *pResult = 1;
                return TRUE;
            }
            return FALSE;
        }
        case WM_NOTIFY: {
            NMHDR* pNMHDR = (NMHDR*)lParam;
            AFX_NOTIFY notify;
            LRESULT dummy = 0;
            // dummy gives handlers somewhere to write when the caller passed no result pointer.
            notify.pResult = pResult ? pResult : &dummy;
            notify.pNMHDR = pNMHDR;
            return CCmdTarget::OnCmdMsg(0, MAKELONG(pNMHDR->code & 0xFFFF, WM_REFLECT_BASE + WM_NOTIFY),
                                        &notify, nullptr);
        }
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC: {
            const AFX_MSGMAP_ENTRY* e = FindMessageEntry(WM_REFLECT_BASE + WM_CTLCOLOR);
            if (!e)
                return FALSE;
            platform::MessageCall call;
            call.message = message;
            call.wParam = wParam;
            call.lParam = lParam;
            call.nCode = (int)(message - WM_CTLCOLORMSGBOX);
            // The handler's return value is ignored; only a nonzero brush counts as an answer.
            e->pfn(this, call);
            // A control that answers no brush lets the parent's colours stand.
            if (!call.result)
                return FALSE;
            if (pResult)
                *pResult = call.result;
            return TRUE;
        }
        case WM_DRAWITEM:
        case WM_MEASUREITEM:
        case WM_DELETEITEM:
        case WM_HSCROLL:
        case WM_VSCROLL:
        case WM_PARENTNOTIFY: {
            // The remaining reflected messages are looked up under their own number plus
            // WM_REFLECT_BASE.
            const AFX_MSGMAP_ENTRY* e = FindMessageEntry(WM_REFLECT_BASE + message);
            if (!e)
                return FALSE;
            platform::MessageCall call;
            call.message = message;
            call.wParam = wParam;
            call.lParam = lParam;
            if (!e->pfn(this, call))
                return FALSE;
            if (pResult)
                *pResult = call.result;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult) {
    // Only windows with a permanent object get reflection; plain windows and temporary wrappers
    // return FALSE.
    CWnd* pWnd = FromHandlePermanent(hWndChild);
    if (!pWnd)
        return FALSE;
    return pWnd->SendChildNotifyLastMsg(pResult);
}

// Reflects the message being dispatched now, not one passed in, so this works only while the
// parent is handling that message; with no current message it returns FALSE.
BOOL CWnd::SendChildNotifyLastMsg(LRESULT* pResult) {
    const MSG* m = CurrentMessage();
    if (!m)
        return FALSE;
    MSG copy = *m;
    return OnChildNotify(copy.message, copy.wParam, copy.lParam, pResult);
}

BOOL CWnd::PreTranslateMessage(MSG* pMsg) {
    return FALSE;
}

// Offers the message to each permanent object from the target window up through its parents,
// innermost first. It stops after hWndStop itself, or at the top if hWndStop is not an ancestor.
BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
    for (HWND hWnd = pMsg->hwnd; hWnd; hWnd = ::GetParent(hWnd)) {
        if (CWnd* pWnd = FromHandlePermanent(hWnd)) {
            if (pWnd->PreTranslateMessage(pMsg))
                return TRUE;
        }
        if (hWnd == hWndStop)
            break;
    }
    return FALSE;
}

BOOL CWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---------------------------------------------------------------------------------------------------------------
// Relations

CWnd* CWnd::GetParent() const {
    // The result may be a temporary wrapper owned by the window table.
    return FromHandle(::GetParent(m_hWnd));
}

CWnd* CWnd::SetParent(CWnd* pWndNewParent) {
    return FromHandle(::SetParent(m_hWnd, pWndNewParent ? pWndNewParent->m_hWnd : nullptr));
}

CWnd* CWnd::GetOwner() const {
    // The owner stored by SetOwner wins while it is still a window; after it is destroyed, the
    // parent is returned instead.
    if (m_hWndOwner && ::IsWindow(m_hWndOwner))
        return FromHandle(m_hWndOwner);
    return GetParent();
}

void CWnd::SetOwner(CWnd* pOwnerWnd) {
    // Only this object's note is changed; the Win32 owner of the window stays as it was.
    m_hWndOwner = pOwnerWnd ? pOwnerWnd->m_hWnd : nullptr;
}

namespace {
// The parent of a child window, the owner of a top-level one.
HWND ParentOwner(HWND h) {
    // Reads style, parent and owner from the table entry rather than asking Win32.
    auto w = Find(h);
    if (!w)
        return nullptr;
    return (w->style & WS_CHILD) ? w->parent : w->owner;
}
} // namespace

// Climbs parent for children and owner for top-level windows until neither exists: a control in a
// dialog owned by a frame yields the frame. Without a handle it returns nullptr.
CWnd* CWnd::GetTopLevelParent() const {
    HWND h = m_hWnd;
    if (!h)
        return nullptr;
    for (HWND p = ParentOwner(h); p; p = ParentOwner(p))
        h = p;
    return FromHandle(h);
}

CWnd* CWnd::GetTopLevelOwner() const {
    return FromHandle(RootOwnerOf(m_hWnd));
}

CWnd* CWnd::GetLastActivePopup() const {
    return FromHandle(::GetLastActivePopup(m_hWnd));
}

CWnd* CWnd::GetSafeOwner(CWnd* pParent, HWND* pWndTop) {
    return FromHandle(::GetSafeOwnerWindow(pParent ? pParent->GetSafeHwnd() : nullptr, pWndTop));
}

// Climbs parents while WS_CHILD is set and stops at the first window without it, which may be this
// window itself.
CWnd* CWnd::GetParentOwner() const {
    HWND h = m_hWnd;
    while (h && (::GetWindowLong(h, GWL_STYLE) & WS_CHILD))
        h = ::GetParent(h);
    return FromHandle(h);
}

CWnd* CWnd::GetWindow(UINT nCmd) const {
    return FromHandle(::GetWindow(m_hWnd, nCmd));
}
CWnd* CWnd::GetTopWindow() const {
    return FromHandle(::GetTopWindow(m_hWnd));
}
CWnd* CWnd::GetNextWindow(UINT nFlag) const {
    return FromHandle(::GetWindow(m_hWnd, nFlag));
}
BOOL CWnd::IsChild(const CWnd* pWnd) const {
    return pWnd ? ::IsChild(m_hWnd, pWnd->m_hWnd) : FALSE;
}

// Depth-first in z-order; each child's ID is tested before its subtree. FromHandle creates a
// wrapper for every window visited. With bOnlyPerm a match lacking a permanent object is skipped
// and the search continues.
CWnd* CWnd::GetDescendantWindow(int nID, BOOL bOnlyPerm) const {
    for (HWND h = ::GetTopWindow(m_hWnd); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        if (::GetDlgCtrlID(h) == nID) {
            CWnd* p = bOnlyPerm ? FromHandlePermanent(h) : FromHandle(h);
            if (p)
                return p;
        }
        CWnd* child = FromHandle(h);
        if (CWnd* found = child ? child->GetDescendantWindow(nID, bOnlyPerm) : nullptr)
            return found;
    }
    return nullptr;
}

CWnd* CWnd::GetDlgItem(int nID) const {
    return FromHandle(::GetDlgItem(m_hWnd, nID));
}
void CWnd::GetDlgItem(int nID, HWND* phWnd) const {
    if (phWnd)
        *phWnd = ::GetDlgItem(m_hWnd, nID);
}
int CWnd::GetDlgCtrlID() const {
    return ::GetDlgCtrlID(m_hWnd);
}
int CWnd::SetDlgCtrlID(int nID) {
    return (int)::SetWindowLong(m_hWnd, GWL_ID, nID);
}

CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const {
    return FromHandle(::GetNextDlgTabItem(m_hWnd, pWndCtl ? pWndCtl->m_hWnd : nullptr, bPrevious));
}

CWnd* CWnd::GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious) const {
    return FromHandle(::GetNextDlgGroupItem(m_hWnd, pWndCtl ? pWndCtl->m_hWnd : nullptr, bPrevious));
}

BOOL CWnd::IsDialogMessage(LPMSG lpMsg) {
    return ::IsDialogMessage(m_hWnd, lpMsg);
}

// ---------------------------------------------------------------------------------------------------------------
// Text

void CWnd::SetWindowText(LPCTSTR lpszString) {
    ::SetWindowText(m_hWnd, lpszString);
}

int CWnd::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const {
    return ::GetWindowText(m_hWnd, lpszStringBuf, nMaxCount);
}

void CWnd::GetWindowText(CString& rString) const {
    // Text "abc": n 3, buffer 4 for the terminator, got 3, so rString holds 3 characters; a short
    // copy is trimmed, and a negative count is clamped to 0.
    int n = ::GetWindowTextLength(m_hWnd);
    std::string buf((size_t)n + 1, '\0');
    int got = ::GetWindowText(m_hWnd, buf.data(), n + 1);
    rString = CString(buf.data(), std::max(got, 0));
}

int CWnd::GetWindowTextLength() const {
    return ::GetWindowTextLength(m_hWnd);
}

void CWnd::SetDlgItemText(int nID, LPCTSTR lpszString) {
    ::SetDlgItemText(m_hWnd, nID, lpszString);
}

int CWnd::GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const {
    return (int)::GetDlgItemText(m_hWnd, nID, lpStr, nMaxCount);
}

int CWnd::GetDlgItemText(int nID, CString& rString) const {
    // Emptied first, so a missing control yields an empty string and 0.
    rString.Empty();
    HWND h = ::GetDlgItem(m_hWnd, nID);
    if (!h)
        return 0;
    CWnd(h).GetWindowText(rString);
    return rString.GetLength();
}

// Signed mode prints the bits as int: 0xFFFFFFFF becomes "-1", while unsigned mode gives
// "4294967295".
void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned) {
    char buf[32];
    if (bSigned)
        std::snprintf(buf, sizeof buf, "%d", (int)nValue);
    else
        std::snprintf(buf, sizeof buf, "%u", nValue);
    SetDlgItemText(nID, buf);
}

// Accepts optional spaces or tabs, a sign only when bSigned, at least one digit, trailing spaces
// or tabs, and nothing else. Signed " -12 " gives 0xFFFFFFF4 with *lpTrans TRUE; "12a", or "-1"
// when unsigned, gives 0 with *lpTrans FALSE, as does a missing control.
UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const {
    CString s;
    if (lpTrans)
        *lpTrans = FALSE;
    if (!::GetDlgItem(m_hWnd, nID))
        return 0;
    GetDlgItemText(nID, s);
    const char* p = s;
    while (*p == ' ' || *p == '\t')
        ++p;
    bool neg = false;
    if (bSigned && (*p == '-' || *p == '+')) {
        neg = *p == '-';
        ++p;
    }
    if (*p < '0' || *p > '9')
        return 0;
    long long v = 0;
    while (*p >= '0' && *p <= '9') {
        v = v * 10 + (*p - '0');
        // Fails once the digits exceed 4294967295, which also keeps v far from long long overflow.
        if (v > 0xFFFFFFFFLL)
            return 0;
        ++p;
    }
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p)
        return 0;
    if (neg)
        v = -v;
    // Signed input must fit an int: "-2147483648" passes, "2147483648" fails.
    if (bSigned && (v < INT32_MIN || v > INT32_MAX))
        return 0;
    if (lpTrans)
        *lpTrans = TRUE;
    // The value keeps its two's-complement bits, so -12 comes back as 0xFFFFFFF4.
    return (UINT)(int64_t)v;
}

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck) {
    SendDlgItemMessage(nIDButton, BM_SETCHECK, nCheck, 0);
}

UINT CWnd::IsDlgButtonChecked(int nIDButton) const {
    return (UINT)::SendDlgItemMessage(m_hWnd, nIDButton, BM_GETCHECK, 0, 0);
}

// Every ID in the inclusive range is set, checked or unchecked; if the first ID exceeds the last,
// nothing happens.
void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
        SendDlgItemMessage(id, BM_SETCHECK, id == nIDCheckButton ? BST_CHECKED : BST_UNCHECKED, 0);
}

int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) {
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
        if (IsDlgButtonChecked(id))
            return id;
    // No checked button in the range gives 0.
    return 0;
}

// ---------------------------------------------------------------------------------------------------------------
// Styles

DWORD CWnd::GetStyle() const {
    return (DWORD)::GetWindowLong(m_hWnd, GWL_STYLE);
}
DWORD CWnd::GetExStyle() const {
    return (DWORD)::GetWindowLong(m_hWnd, GWL_EXSTYLE);
}

// Removal is applied before addition, so a bit in both masks ends up set. An unchanged style
// returns FALSE without SetWindowPos: style 0x10000000 with 0x10000000 added stays the same.
BOOL CWnd::ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    DWORD style = (DWORD)::GetWindowLong(hWnd, GWL_STYLE);
    DWORD next = (style & ~dwRemove) | dwAdd;
    if (style == next)
        return FALSE;
    ::SetWindowLong(hWnd, GWL_STYLE, (LONG)next);
    // Nonzero nFlags, such as SWP_FRAMECHANGED, refresh the window without moving, sizing,
    // reordering or activating it.
    if (nFlags)
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    // Same steps as ModifyStyle, applied to the extended style.
    DWORD style = (DWORD)::GetWindowLong(hWnd, GWL_EXSTYLE);
    DWORD next = (style & ~dwRemove) | dwAdd;
    if (style == next)
        return FALSE;
    ::SetWindowLong(hWnd, GWL_EXSTYLE, (LONG)next);
    if (nFlags)
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    return ModifyStyle(m_hWnd, dwRemove, dwAdd, nFlags);
}
BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    return ModifyStyleEx(m_hWnd, dwRemove, dwAdd, nFlags);
}

// ---------------------------------------------------------------------------------------------------------------
// Geometry

void CWnd::GetClientRect(LPRECT lpRect) const {
    ::GetClientRect(m_hWnd, lpRect);
}
void CWnd::GetWindowRect(LPRECT lpRect) const {
    ::GetWindowRect(m_hWnd, lpRect);
}
void CWnd::ClientToScreen(LPPOINT lpPoint) const {
    ::ClientToScreen(m_hWnd, lpPoint);
}
void CWnd::ScreenToClient(LPPOINT lpPoint) const {
    ::ScreenToClient(m_hWnd, lpPoint);
}

// A RECT is handled as two consecutive POINTs, (left,top) then (right,bottom).
void CWnd::ClientToScreen(LPRECT lpRect) const {
    ::ClientToScreen(m_hWnd, (LPPOINT)lpRect);
    ::ClientToScreen(m_hWnd, ((LPPOINT)lpRect) + 1);
}

void CWnd::ScreenToClient(LPRECT lpRect) const {
    ::ScreenToClient(m_hWnd, (LPPOINT)lpRect);
    ::ScreenToClient(m_hWnd, ((LPPOINT)lpRect) + 1);
}

void CWnd::MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const {
    ::MapWindowPoints(m_hWnd, pwndTo ? pwndTo->m_hWnd : nullptr, lpPoint, nCount);
}

// Count 2 covers both corners; a null pwndTo maps to screen coordinates.
void CWnd::MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const {
    ::MapWindowPoints(m_hWnd, pwndTo ? pwndTo->m_hWnd : nullptr, (LPPOINT)lpRect, 2);
}

void CWnd::CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType) {
    ::AdjustWindowRectEx(lpClientRect, GetStyle(), FALSE, GetExStyle());
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint) {
    ::MoveWindow(m_hWnd, lpRect->left, lpRect->top, lpRect->right - lpRect->left,
                 lpRect->bottom - lpRect->top, bRepaint);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
    // A null pWndInsertAfter means HWND_TOP.
    HWND after = pWndInsertAfter ? pWndInsertAfter->m_hWnd : HWND_TOP;
    // The special values (&CWnd::wndTop...) arrive as small pointers; HWND_BOTTOM and friends pass through.
    if ((ULONG_PTR)pWndInsertAfter == (ULONG_PTR)HWND_BOTTOM ||
        (LONG_PTR)pWndInsertAfter == (LONG_PTR)HWND_TOPMOST ||
        (LONG_PTR)pWndInsertAfter == (LONG_PTR)HWND_NOTOPMOST)
        after = (HWND)pWndInsertAfter;
    return ::SetWindowPos(m_hWnd, after, x, y, cx, cy, nFlags);
}

// A top-level window 200x100 on a 1024x768 screen with no usable owner gets x 412, y 334. Over an
// owner spanning 900..1100, x is 900, then clamped to 824 so the window stays on screen.
void CWnd::CenterWindow(CWnd* pAlternateOwner) {
    RECT me;
    GetWindowRect(&me);
    int w = me.right - me.left, h = me.bottom - me.top;
    RECT area;
    DWORD style = GetStyle();
    if (style & WS_CHILD) {
        HWND parent = ::GetParent(m_hWnd);
        ::GetClientRect(parent, &area);
        // A child is centred in its parent's client area, which is the coordinate space
        // SetWindowPos uses for children; no clamping is applied.
        int x = (area.left + area.right - w) / 2;
        int y = (area.top + area.bottom - h) / 2;
        SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    platform::ScreenMetrics s = platform::GetScreenMetrics();
    RECT screen{0, 0, s.width, s.height};
    HWND owner = pAlternateOwner ? pAlternateOwner->m_hWnd : ::GetWindow(m_hWnd, GW_OWNER);
    // A hidden or minimised owner is ignored and the screen is used instead.
    if (owner && ::IsWindowVisible(owner) && !::IsIconic(owner))
        ::GetWindowRect(owner, &area);
    else
        area = screen;
    int x = (area.left + area.right - w) / 2;
    int y = (area.top + area.bottom - h) / 2;
    // max is applied after min, so a window larger than the screen stays pinned at the left and
    // top edges.
    x = std::max((int)screen.left, std::min(x, (int)screen.right - w));
    y = std::max((int)screen.top, std::min(y, (int)screen.bottom - h));
    SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::BringWindowToTop() {
    ::BringWindowToTop(m_hWnd);
}

// Reads the table entry rather than Win32. A hidden window reports SW_HIDE even when maximised,
// and the min and max positions are always -1,-1.
BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const {
    auto w = Find(m_hWnd);
    if (!w || !lpwndpl)
        return FALSE;
    lpwndpl->flags = 0;
    lpwndpl->showCmd = !(w->style & WS_VISIBLE) ? SW_HIDE
                       : w->maximized           ? SW_SHOWMAXIMIZED
                       : w->minimized           ? SW_SHOWMINIMIZED
                                                : SW_SHOWNORMAL;
    lpwndpl->ptMinPosition = POINT{-1, -1};
    lpwndpl->ptMaxPosition = POINT{-1, -1};
    // While maximised or minimised, the saved normal rect is reported; otherwise the current rect.
    lpwndpl->rcNormalPosition = (w->maximized || w->minimized) ? w->normalRect : w->rect;
    return TRUE;
}

// While maximised or minimised, the normal rect is only stored for a later restore; otherwise the
// window moves now. showCmd is applied in both cases, and flags and the min and max positions are
// not used.
BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl) {
    auto w = Find(m_hWnd);
    if (!w || !lpwndpl)
        return FALSE;
    const RECT& r = lpwndpl->rcNormalPosition;
    if (w->maximized || w->minimized)
        w->normalRect = r;
    else
        ::SetWindowPos(m_hWnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    ::ShowWindow(m_hWnd, (int)lpwndpl->showCmd);
    return TRUE;
}

// ---------------------------------------------------------------------------------------------------------------
// State

BOOL CWnd::ShowWindow(int nCmdShow) {
    return ::ShowWindow(m_hWnd, nCmdShow);
}
BOOL CWnd::IsWindowVisible() const {
    return ::IsWindowVisible(m_hWnd);
}
BOOL CWnd::EnableWindow(BOOL bEnable) {
    return ::EnableWindow(m_hWnd, bEnable);
}
BOOL CWnd::IsWindowEnabled() const {
    return ::IsWindowEnabled(m_hWnd);
}
BOOL CWnd::IsIconic() const {
    return ::IsIconic(m_hWnd);
}
BOOL CWnd::IsZoomed() const {
    return ::IsZoomed(m_hWnd);
}
CWnd* CWnd::SetFocus() {
    return FromHandle(::SetFocus(m_hWnd));
}
CWnd* CWnd::GetFocus() {
    return FromHandle(::GetFocus());
}
CWnd* CWnd::SetCapture() {
    return FromHandle(::SetCapture(m_hWnd));
}
CWnd* CWnd::GetCapture() {
    return FromHandle(::GetCapture());
}
CWnd* CWnd::SetActiveWindow() {
    return FromHandle(::SetActiveWindow(m_hWnd));
}
CWnd* CWnd::GetActiveWindow() {
    return FromHandle(::GetActiveWindow());
}
BOOL CWnd::SetForegroundWindow() {
    return ::SetForegroundWindow(m_hWnd);
}
CWnd* CWnd::GetForegroundWindow() {
    return FromHandle(::GetForegroundWindow());
}
CWnd* CWnd::GetDesktopWindow() {
    return nullptr;
}
CWnd* CWnd::WindowFromPoint(POINT point) {
    return FromHandle(::WindowFromPoint(point));
}
CWnd* CWnd::ChildWindowFromPoint(POINT point) const {
    return FromHandle(::ChildWindowFromPoint(m_hWnd, point));
}

// The window takes dropped files: platform::DropFiles posts it WM_DROPFILES (a file manager's drop on X).
void CWnd::DragAcceptFiles(BOOL bAccept) {
    ::DragAcceptFiles(m_hWnd, bAccept);
}

// ---------------------------------------------------------------------------------------------------------------
// Painting

void CWnd::Invalidate(BOOL bErase) {
    ::InvalidateRect(m_hWnd, nullptr, bErase);
}
void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase) {
    ::InvalidateRect(m_hWnd, lpRect, bErase);
}
void CWnd::ValidateRect(LPCRECT lpRect) {
    ::ValidateRect(m_hWnd, lpRect);
}
void CWnd::UpdateWindow() {
    ::UpdateWindow(m_hWnd);
}

BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, void* prgnUpdate, UINT flags) {
    // prgnUpdate is taken as a CRgn; null means no region.
    HRGN hrgn = prgnUpdate ? (HRGN) static_cast<CRgn*>(prgnUpdate)->GetSafeHandle() : nullptr;
    return ::RedrawWindow(m_hWnd, lpRectUpdate, hrgn, flags);
}

void CWnd::SetRedraw(BOOL bRedraw) {
    SendMessage(WM_SETREDRAW, bRedraw, 0);
}
BOOL CWnd::GetUpdateRect(LPRECT lpRect, BOOL bErase) {
    return ::GetUpdateRect(m_hWnd, lpRect, bErase);
}
CDC* CWnd::GetDC() {
    return CDC::FromHandle(::GetDC(m_hWnd));
}
CDC* CWnd::GetWindowDC() {
    return CDC::FromHandle(::GetWindowDC(m_hWnd));
}
int CWnd::ReleaseDC(CDC* pDC) {
    // A null pDC is ignored and returns 0.
    return pDC ? ::ReleaseDC(m_hWnd, pDC->m_hDC) : 0;
}
CDC* CWnd::BeginPaint(PAINTSTRUCT* lpPaint) {
    return CDC::FromHandle(::BeginPaint(m_hWnd, lpPaint));
}
void CWnd::EndPaint(PAINTSTRUCT* lpPaint) {
    ::EndPaint(m_hWnd, lpPaint);
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw) {
    SendMessage(WM_SETFONT, (WPARAM)(pFont ? pFont->GetSafeHandle() : nullptr), bRedraw);
}

CFont* CWnd::GetFont() const {
    HFONT h = (HFONT)::SendMessage(m_hWnd, WM_GETFONT, 0, 0);
    // With no font set, nullptr is returned rather than a wrapper.
    return h ? CFont::FromHandle(h) : nullptr;
}

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon) {
    return (HICON)SendMessage(WM_SETICON, bBigIcon, (LPARAM)hIcon);
}
HICON CWnd::GetIcon(BOOL bBigIcon) const {
    return (HICON)::SendMessage(m_hWnd, WM_GETICON, bBigIcon, 0);
}

// ---------------------------------------------------------------------------------------------------------------
// Scroll bars

int CWnd::SetScrollPos(int nBar, int nPos, BOOL bRedraw) {
    return ::SetScrollPos(m_hWnd, nBar, nPos, bRedraw);
}
int CWnd::GetScrollPos(int nBar) const {
    return ::GetScrollPos(m_hWnd, nBar);
}
void CWnd::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw) {
    ::SetScrollRange(m_hWnd, nBar, nMinPos, nMaxPos, bRedraw);
}
void CWnd::GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const {
    ::GetScrollRange(m_hWnd, nBar, lpMinPos, lpMaxPos);
}
BOOL CWnd::SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw) {
    ::SetScrollInfo(m_hWnd, nBar, lpScrollInfo, bRedraw);
    return TRUE;
}
BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask) {
    if (!lpScrollInfo)
        return FALSE;
    // The caller's fMask is replaced by nMask.
    lpScrollInfo->fMask = nMask;
    return ::GetScrollInfo(m_hWnd, nBar, lpScrollInfo);
}
int CWnd::GetScrollLimit(int nBar) {
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
    if (!::GetScrollInfo(m_hWnd, nBar, &si))
        return 0;
    // Highest position the thumb can reach: a range of 0..99 with page 10 gives 90; page 0 gives
    // 99 because max(-1,0) is 0. The result is never below nMin.
    return std::max(si.nMin, si.nMax - std::max((int)si.nPage - 1, 0));
}
void CWnd::ShowScrollBar(UINT nBar, BOOL bShow) {
    ::ShowScrollBar(m_hWnd, (int)nBar, bShow);
}
void CWnd::EnableScrollBarCtrl(int nBar, BOOL bEnable) {
    ::ShowScrollBar(m_hWnd, nBar, bEnable);
}
CScrollBar* CWnd::GetScrollBarCtrl(int nBar) const {
    return nullptr;
}
void CWnd::ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect, LPCRECT lpClipRect) {
    ::ScrollWindow(m_hWnd, xAmount, yAmount, lpRect, lpClipRect);
}

// ---------------------------------------------------------------------------------------------------------------
// Timers, caret

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer) {
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}
BOOL CWnd::KillTimer(UINT_PTR nIDEvent) {
    return ::KillTimer(m_hWnd, nIDEvent);
}
void CWnd::CreateSolidCaret(int nWidth, int nHeight) {
    ::CreateCaret(m_hWnd, nullptr, nWidth, nHeight);
}
// A bitmap handle of 1 is the Win32 convention for a gray caret.
void CWnd::CreateGrayCaret(int nWidth, int nHeight) {
    ::CreateCaret(m_hWnd, (HBITMAP)1, nWidth, nHeight);
}
void CWnd::CreateCaret(CBitmap* pBitmap) {
    // Zeroed, so a null bitmap gives the caret width and height 0.
    BITMAP bm{};
    if (pBitmap)
        pBitmap->GetBitmap(&bm);
    ::CreateCaret(m_hWnd, pBitmap ? (HBITMAP)pBitmap->GetSafeHandle() : nullptr, bm.bmWidth, bm.bmHeight);
}
void CWnd::ShowCaret() {
    ::ShowCaret(m_hWnd);
}
void CWnd::HideCaret() {
    ::HideCaret(m_hWnd);
}
void CWnd::SetCaretPos(POINT point) {
    ::SetCaretPos(point.x, point.y);
}
CPoint CWnd::GetCaretPos() {
    POINT p{0, 0};
    ::GetCaretPos(&p);
    return CPoint(p);
}
void CWnd::DrawMenuBar() {
    ::DrawMenuBar(m_hWnd);
}

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) {
    return ::MessageBox(m_hWnd, lpszText, lpszCaption, nType);
}

void CWnd::DoDataExchange(CDataExchange* pDX) {}

// ---------------------------------------------------------------------------------------------------------------
// Control bars layout

void AfxRepositionWindow(AFX_SIZEPARENTPARAMS* lpLayout, HWND hWnd, LPCRECT lpRect) {
    // Does nothing in query mode, where hDWP is null.
    if (!lpLayout || !lpLayout->hDWP || !lpRect)
        return;
    // The window's current rect is converted into its parent's client coordinates so it can be
    // compared with lpRect; the window moves only when they differ.
    HWND parent = ::GetParent(hWnd);
    RECT now;
    ::GetWindowRect(hWnd, &now);
    ::ScreenToClient(parent, (LPPOINT)&now);
    ::ScreenToClient(parent, ((LPPOINT)&now) + 1);
    if (!::EqualRect(&now, lpRect))
        ::SetWindowPos(hWnd, nullptr, lpRect->left, lpRect->top, lpRect->right - lpRect->left,
                       lpRect->bottom - lpRect->top, SWP_NOACTIVATE | SWP_NOZORDER);
}

void CWnd::RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlag, LPRECT lpRectParam,
                          LPCRECT lpRectClient, BOOL bStretch) {
    // Each visible bar's WM_SIZEPARENT handler works on layout.rect and sizeTotal; whatever rect
    // is left after all of them is used for the left-over window.
    AFX_SIZEPARENTPARAMS layout{};
    layout.bStretch = bStretch;
    layout.sizeTotal = SIZE{0, 0};
    if (lpRectClient)
        layout.rect = *lpRectClient;
    else
        GetClientRect(&layout.rect);
    // hDWP serves only as a mode flag: null in query mode so bars are measured but not moved,
    // non-null so AfxRepositionWindow moves them.
    layout.hDWP = (nFlag & reposQuery) ? nullptr : (void*)1;
    HWND leftOver = nullptr;
    for (HWND h = ::GetTopWindow(m_hWnd); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        UINT id = (UINT)::GetDlgCtrlID(h);
        // The left-over window is found anywhere among the children, whatever its visibility.
        if (id == nIDLeftOver)
            leftOver = h;
        else if (id >= nIDFirst && id <= nIDLast && (::GetWindowLongPtr(h, GWL_STYLE) & WS_VISIBLE))
            // A bar with the visible style takes its strip even while the frame is still hidden, so a frame
            // laid out before it is shown (a view sizing it in its initial update) has its bars in place.
            ::SendMessage(h, WM_SIZEPARENT, 0, (LPARAM)&layout);
    }
    // reposNoPosLeftOver is masked out before comparing. A stretched query returns the remaining
    // rect; otherwise it returns the total bar size as a rect from the origin.
    if ((nFlag & ~reposNoPosLeftOver) == reposQuery) {
        if (lpRectParam) {
            if (bStretch)
                *lpRectParam = layout.rect;
            else {
                lpRectParam->left = lpRectParam->top = 0;
                lpRectParam->right = layout.sizeTotal.cx;
                lpRectParam->bottom = layout.sizeTotal.cy;
            }
        }
        return;
    }
    // The left-over window is placed only if its ID is nonzero, it was found, and placement was
    // not suppressed.
    if (nIDLeftOver && leftOver && !(nFlag & reposNoPosLeftOver)) {
        RECT r = layout.rect;
        // reposExtra insets by lpRectParam: layout rect {0,30,800,580} with {2,2,2,2} gives
        // {2,32,798,578}.
        if ((nFlag & ~reposNoPosLeftOver) == reposExtra && lpRectParam) {
            r.left += lpRectParam->left;
            r.top += lpRectParam->top;
            r.right -= lpRectParam->right;
            r.bottom -= lpRectParam->bottom;
        }
        AfxRepositionWindow(&layout, leftOver, &r);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Modal loops

int CWnd::RunModalLoop(DWORD dwFlags) {
    // The handle is kept locally because OnNcDestroy detaches the object and clears m_hWnd while
    // the loop is still running, and IsWindow needs the handle.
    HWND self = m_hWnd;
    m_bInModalLoop = true;
    // -1 stays the result if the window dies without EndModalLoop.
    m_nModalResult = -1;
    platform::ModalContext context;
    context.hwnd = self;
    context.templateId = m_nModalTemplateId;
    GetWindowText(context.caption);
    // Every exit from the loop goes through the break path to PopModal, so the context is popped
    // exactly once.
    platform::PushModal(context);
    // The window is shown once, the first time the queue runs empty, and only if it was requested
    // and not yet visible.
    bool showOnIdle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
    HWND parent = ::GetParent(self);
    int result = -1;
    for (;;) {
        if (!::IsWindow(self)) {
            result = m_nModalResult;
            break;
        }
        if (!ContinueModal()) {
            result = m_nModalResult;
            break;
        }
        MSG msg;
        if (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                ::PostQuitMessage((int)msg.wParam);
                result = -1;
                break;
            }
            if (!AfxPreTranslateMessage(&msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessage(&msg);
            }
            // The queue is drained fully before any idle step runs.
            continue;
        }
        if (showOnIdle) {
            ShowWindow(SW_SHOWNORMAL);
            UpdateWindow();
            showOnIdle = false;
            continue;
        }
        // Each idle turn tells the parent with WM_ENTERIDLE, passing this window in lParam, unless
        // MLF_NOIDLEMSG is set.
        if (!(dwFlags & MLF_NOIDLEMSG) && parent)
            ::SendMessage(parent, WM_ENTERIDLE, 0, (LPARAM)self);
        // Checked again because the WM_ENTERIDLE handler may end the loop or destroy the window;
        // the loop top then exits without waiting.
        if (!::IsWindow(self) || !ContinueModal())
            continue;
        // Blocks until there is work; EndModalLoop posts WM_NULL so this wait returns.
        platform::WaitForQueuedWork();
    }
    platform::PopModal();
    if (::IsWindow(self))
        m_bInModalLoop = false;
    return result;
}

BOOL CWnd::ContinueModal() {
    return m_bInModalLoop ? TRUE : FALSE;
}

void CWnd::EndModalLoop(int nResult) {
    // The result is stored even when no loop runs; WM_NULL is posted only when a loop is active.
    m_nModalResult = nResult;
    if (m_bInModalLoop) {
        m_bInModalLoop = false;
        ::PostMessage(m_hWnd, WM_NULL, 0, 0); // wakes the loop when it waits
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Default handlers: each passes its message on to the class procedure.

int CWnd::OnCreate(LPCREATESTRUCT) {
    return (int)Default();
}
BOOL CWnd::OnNcCreate(LPCREATESTRUCT) {
    return (BOOL)Default();
}
void CWnd::OnDestroy() {
    Default();
}

// Order matters: thread pointers are cleared first, then the class procedure runs, then Detach
// unregisters the object so its destructor won't destroy the window again, and PostNcDestroy runs
// last when the object no longer refers to the window.
void CWnd::OnNcDestroy() {
    // The main window's end ends the thread's message loop.
    if (CWinThread* pThread = AfxGetThread()) {
        if (pThread->m_pMainWnd == this) {
            pThread->m_pMainWnd = nullptr;
            ::PostQuitMessage(0);
        }
        if (pThread->m_pActiveWnd == this)
            pThread->m_pActiveWnd = nullptr;
    }
    Default();
    Detach();
    PostNcDestroy();
}

void CWnd::OnClose() {
    Default();
}
void CWnd::OnSize(UINT, int, int) {
    Default();
}
void CWnd::OnMove(int, int) {
    Default();
}
void CWnd::OnWindowPosChanging(WINDOWPOS*) {
    Default();
}
void CWnd::OnWindowPosChanged(WINDOWPOS*) {
    Default();
}
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) {
    Default();
}
void CWnd::OnActivate(UINT, CWnd*, BOOL) {
    Default();
}
void CWnd::OnActivateApp(BOOL, DWORD) {
    Default();
}
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) {
    return (int)Default();
}
void CWnd::OnChildActivate() {
    Default();
}
void CWnd::OnCancelMode() {
    Default();
}
void CWnd::OnEnable(BOOL) {
    Default();
}
void CWnd::OnShowWindow(BOOL, UINT) {
    Default();
}
void CWnd::OnSysCommand(UINT, LPARAM) {
    Default();
}
void CWnd::OnSetFocus(CWnd*) {
    Default();
}
void CWnd::OnKillFocus(CWnd*) {
    Default();
}
void CWnd::OnCaptureChanged(CWnd*) {
    Default();
}
void CWnd::OnPaint() {
    Default();
}
void CWnd::OnNcPaint() {
    Default();
}
BOOL CWnd::OnEraseBkgnd(CDC*) {
    return (BOOL)Default();
}
void CWnd::OnTimer(UINT_PTR) {
    Default();
}
void CWnd::OnSysColorChange() {
    Default();
}
void CWnd::OnDropFiles(HDROP) {
    Default();
}
LRESULT CWnd::OnNcHitTest(CPoint) {
    return Default();
}
UINT CWnd::OnGetDlgCode() {
    return (UINT)Default();
}
void CWnd::OnParentNotify(UINT, LPARAM) {
    Default();
}
void CWnd::OnContextMenu(CWnd*, CPoint) {
    Default();
}
void CWnd::OnInitMenu(CMenu*) {
    Default();
}
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) {
    Default();
}
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) {
    return (BOOL)Default();
}
void CWnd::OnKeyDown(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnKeyUp(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnChar(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnSysKeyDown(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnSysKeyUp(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnSysChar(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnMouseMove(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonDblClk(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonDblClk(UINT, CPoint) {
    Default();
}
void CWnd::OnMButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnMButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnMButtonDblClk(UINT, CPoint) {
    Default();
}
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) {
    return (BOOL)Default();
}
void CWnd::OnMouseLeave() {
    Default();
}
void CWnd::OnMDIActivate(BOOL, CWnd*, CWnd*) {
    Default();
}

void CWnd::OnHScroll(UINT, UINT, CScrollBar* pScrollBar) {
    // Scroll bar controls get the message reflected first; window scroll bars arrive with a null
    // pScrollBar and go straight to the class procedure.
    if (pScrollBar && ReflectLastMsg(((CWnd*)pScrollBar)->m_hWnd))
        return;
    Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar* pScrollBar) {
    if (pScrollBar && ReflectLastMsg(((CWnd*)pScrollBar)->m_hWnd))
        return;
    Default();
}

HBRUSH CWnd::OnCtlColor(CDC*, CWnd* pWnd, UINT) {
    LRESULT lResult = 0;
    // A nonzero brush from the control wins; otherwise the class procedure's brush is used.
    if (pWnd && ReflectLastMsg(pWnd->m_hWnd, &lResult))
        return (HBRUSH)lResult;
    return (HBRUSH)Default();
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    // Menu items have no control window, so ODT_MENU skips reflection.
    if (lpDrawItemStruct && lpDrawItemStruct->CtlType != ODT_MENU &&
        ReflectLastMsg(lpDrawItemStruct->hwndItem))
        return;
    Default();
}

void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
    if (lpMeasureItemStruct && lpMeasureItemStruct->CtlType != ODT_MENU) {
        // WM_MEASUREITEM carries no window handle, so the control is found by CtlID among this
        // window's children.
        HWND h = ::GetDlgItem(m_hWnd, (int)lpMeasureItemStruct->CtlID);
        if (h && ReflectLastMsg(h))
            return;
    }
    Default();
}
