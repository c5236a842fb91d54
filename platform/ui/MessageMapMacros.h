// The ON_ macros of message maps. Each expands to one AFX_MSGMAP_ENTRY whose thunk unpacks WPARAM/LPARAM and
// calls the named handler of ThisClass (the class of the enclosing BEGIN_MESSAGE_MAP) with MFC's signature.
// Handlers are named plainly: ON_COMMAND(ID_FILE_SAVE, OnFileSave). New entry kinds are added by writing one
// more macro on top of QUARN_MAP_ENTRY; the dispatch in CCmdTarget/CWnd needs no change.
#pragma once

// The thunk body sees `self` (ThisClass*) and `call` (platform::MessageCall&) and returns TRUE when handled.
#define QUARN_MAP_THUNK(...)                                                                                 \
    [](CCmdTarget* quarnTarget, ::platform::MessageCall& call) -> BOOL {                                     \
        ThisClass* self = static_cast<ThisClass*>(quarnTarget);                                              \
        __VA_ARGS__                                                                                          \
    }
#define QUARN_MAP_ENTRY(message, code, id, lastId, ...)                                                      \
    {(UINT)(message), (UINT)(code), (UINT)(id), (UINT)(lastId), QUARN_MAP_THUNK(__VA_ARGS__), false},
// An entry whose thunk is also called with call.query set, to tell whether it takes call.nID.
#define QUARN_QUERY_MAP_ENTRY(message, code, id, lastId, ...)                                                \
    {(UINT)(message), (UINT)(code), (UINT)(id), (UINT)(lastId), QUARN_MAP_THUNK(__VA_ARGS__), true},
// A window-message entry whose handler returns nothing.
#define QUARN_WM_VOID(message, ...)                                                                          \
    QUARN_MAP_ENTRY(message, 0, 0, 0, __VA_ARGS__; call.result = 0; return TRUE;)
// A window-message entry whose handler's value is the message result.
#define QUARN_WM_RESULT(message, ...)                                                                        \
    QUARN_MAP_ENTRY(message, 0, 0, 0, call.result = (LRESULT)(__VA_ARGS__); return TRUE;)

// GET_X_LPARAM and GET_Y_LPARAM sign-extend each word, so points left of or above the origin stay
// negative. For example, lParam 0xFFFF0010 gives CPoint(16, -1), where LOWORD and HIWORD would
// give 65535 for y.
#define QUARN_POINT_LPARAM (CPoint(GET_X_LPARAM(call.lParam), GET_Y_LPARAM(call.lParam)))
// Turns a handle carried in WPARAM or LPARAM into the framework's window object, for handlers that
// take a CWnd*.
#define QUARN_WND_PARAM(v) (CWnd::FromHandle((HWND)(v)))

// ---------------------------------------------------------------------------------------------------------------
// Window messages
#define ON_WM_CREATE() QUARN_WM_RESULT(WM_CREATE, self->OnCreate((LPCREATESTRUCT)call.lParam))
// The handler's BOOL becomes the message result; in Win32 a zero result to WM_NCCREATE stops the
// window's creation.
#define ON_WM_NCCREATE() QUARN_WM_RESULT(WM_NCCREATE, self->OnNcCreate((LPCREATESTRUCT)call.lParam))
// Handlers that return nothing go through QUARN_WM_VOID, which sets the result to 0 and reports
// the message handled once the handler returns.
#define ON_WM_DESTROY() QUARN_WM_VOID(WM_DESTROY, self->OnDestroy())
#define ON_WM_NCDESTROY() QUARN_WM_VOID(WM_NCDESTROY, self->OnNcDestroy())
#define ON_WM_CLOSE() QUARN_WM_VOID(WM_CLOSE, self->OnClose())
// The width and height come through LOWORD and HIWORD because sizes are never negative. wParam is
// the kind of sizing (such as SIZE_MINIMIZED) and passes through whole.
#define ON_WM_SIZE()                                                                                         \
    QUARN_WM_VOID(WM_SIZE,                                                                                   \
                  self->OnSize((UINT)call.wParam, (int)LOWORD(call.lParam), (int)HIWORD(call.lParam)))
// Unlike WM_SIZE, the position uses the sign-extending macros, because a client origin may lie at
// negative coordinates, as on a monitor left of the primary one.
#define ON_WM_MOVE()                                                                                         \
    QUARN_WM_VOID(WM_MOVE, self->OnMove(GET_X_LPARAM(call.lParam), GET_Y_LPARAM(call.lParam)))
// The handler gets the system's WINDOWPOS itself, so changes it makes to the position, size or
// flags during WM_WINDOWPOSCHANGING take effect.
#define ON_WM_WINDOWPOSCHANGING()                                                                            \
    QUARN_WM_VOID(WM_WINDOWPOSCHANGING, self->OnWindowPosChanging((WINDOWPOS*)call.lParam))
#define ON_WM_WINDOWPOSCHANGED()                                                                             \
    QUARN_WM_VOID(WM_WINDOWPOSCHANGED, self->OnWindowPosChanged((WINDOWPOS*)call.lParam))
// Limits the handler writes into the MINMAXINFO are the ones the system applies.
#define ON_WM_GETMINMAXINFO() QUARN_WM_VOID(WM_GETMINMAXINFO, self->OnGetMinMaxInfo((MINMAXINFO*)call.lParam))
// WM_ACTIVATE packs the state (WA_INACTIVE, WA_ACTIVE, WA_CLICKACTIVE) in the low word of wParam
// and the minimized flag in its high word. lParam is the window on the other side of the
// activation change.
#define ON_WM_ACTIVATE()                                                                                     \
    QUARN_WM_VOID(WM_ACTIVATE, self->OnActivate((UINT)LOWORD(call.wParam), QUARN_WND_PARAM(call.lParam),     \
                                                (BOOL)HIWORD(call.wParam)))
// lParam of WM_ACTIVATEAPP is a thread id, passed as a DWORD.
#define ON_WM_ACTIVATEAPP()                                                                                  \
    QUARN_WM_VOID(WM_ACTIVATEAPP, self->OnActivateApp((BOOL)call.wParam, (DWORD)call.lParam))
// The hit-test code goes through short before UINT, so a negative code such as HTERROR (-2)
// becomes 0xFFFFFFFE, the value a handler compares against, rather than 0xFFFE. The high word is
// the mouse message that caused the activation, and the handler's value is the result.
#define ON_WM_MOUSEACTIVATE()                                                                                \
    QUARN_WM_RESULT(WM_MOUSEACTIVATE,                                                                        \
                    self->OnMouseActivate(QUARN_WND_PARAM(call.wParam), (UINT)(short)LOWORD(call.lParam),    \
                                          (UINT)HIWORD(call.lParam)))
#define ON_WM_CHILDACTIVATE() QUARN_WM_VOID(WM_CHILDACTIVATE, self->OnChildActivate())
// WM_MDIACTIVATE carries the window being activated in lParam and the one being deactivated in
// wParam. bActivate is therefore true only when lParam is this window; a child that is deactivated
// in favour of another gets FALSE.
#define ON_WM_MDIACTIVATE()                                                                                  \
    QUARN_WM_VOID(WM_MDIACTIVATE,                                                                            \
                  self->OnMDIActivate((HWND)call.lParam == self->m_hWnd, QUARN_WND_PARAM(call.lParam),       \
                                      QUARN_WND_PARAM(call.wParam)))
#define ON_WM_CANCELMODE() QUARN_WM_VOID(WM_CANCELMODE, self->OnCancelMode())
#define ON_WM_ENABLE() QUARN_WM_VOID(WM_ENABLE, self->OnEnable((BOOL)call.wParam))
#define ON_WM_SHOWWINDOW()                                                                                   \
    QUARN_WM_VOID(WM_SHOWWINDOW, self->OnShowWindow((BOOL)call.wParam, (UINT)call.lParam))
// The command and lParam pass through unchanged; any masking of wParam is left to the handler.
#define ON_WM_SYSCOMMAND() QUARN_WM_VOID(WM_SYSCOMMAND, self->OnSysCommand((UINT)call.wParam, call.lParam))
#define ON_WM_SETFOCUS() QUARN_WM_VOID(WM_SETFOCUS, self->OnSetFocus(QUARN_WND_PARAM(call.wParam)))
#define ON_WM_KILLFOCUS() QUARN_WM_VOID(WM_KILLFOCUS, self->OnKillFocus(QUARN_WND_PARAM(call.wParam)))
#define ON_WM_CAPTURECHANGED()                                                                               \
    QUARN_WM_VOID(WM_CAPTURECHANGED, self->OnCaptureChanged(QUARN_WND_PARAM(call.lParam)))
#define ON_WM_PAINT() QUARN_WM_VOID(WM_PAINT, self->OnPaint())
#define ON_WM_NCPAINT() QUARN_WM_VOID(WM_NCPAINT, self->OnNcPaint())
// A nonzero result tells the system that the background has been erased.
#define ON_WM_ERASEBKGND()                                                                                   \
    QUARN_WM_RESULT(WM_ERASEBKGND, self->OnEraseBkgnd(CDC::FromHandle((HDC)call.wParam)))
// Only the timer id reaches OnTimer. A timer set with a TIMERPROC never gets here, because
// DispatchMessage calls that procedure directly.
#define ON_WM_TIMER() QUARN_WM_VOID(WM_TIMER, self->OnTimer((UINT_PTR)call.wParam))
#define ON_WM_SYSCOLORCHANGE() QUARN_WM_VOID(WM_SYSCOLORCHANGE, self->OnSysColorChange())
#define ON_WM_DROPFILES() QUARN_WM_VOID(WM_DROPFILES, self->OnDropFiles((HDROP)call.wParam))
// The point of WM_NCHITTEST is in screen coordinates, and the handler's hit-test code is the
// result.
#define ON_WM_NCHITTEST() QUARN_WM_RESULT(WM_NCHITTEST, self->OnNcHitTest(QUARN_POINT_LPARAM))
#define ON_WM_GETDLGCODE() QUARN_WM_RESULT(WM_GETDLGCODE, self->OnGetDlgCode())
// Only the event in the low word is unpacked. The high word and lParam mean different things for
// each event, so lParam is passed whole for the handler to read.
#define ON_WM_PARENTNOTIFY()                                                                                 \
    QUARN_WM_VOID(WM_PARENTNOTIFY, self->OnParentNotify((UINT)LOWORD(call.wParam), call.lParam))
// The point is in screen coordinates. A menu asked for from the keyboard sends lParam -1, which
// the sign-extending macro turns into (-1, -1).
#define ON_WM_CONTEXTMENU()                                                                                  \
    QUARN_WM_VOID(WM_CONTEXTMENU, self->OnContextMenu(QUARN_WND_PARAM(call.wParam), QUARN_POINT_LPARAM))
#define ON_WM_INITMENU() QUARN_WM_VOID(WM_INITMENU, self->OnInitMenu(CMenu::FromHandle((HMENU)call.wParam)))
// The low word of lParam is the popup's index in its parent menu, and the high word is nonzero for
// the window menu.
#define ON_WM_INITMENUPOPUP()                                                                                \
    QUARN_WM_VOID(WM_INITMENUPOPUP,                                                                          \
                  self->OnInitMenuPopup(CMenu::FromHandle((HMENU)call.wParam), (UINT)LOWORD(call.lParam),    \
                                        (BOOL)HIWORD(call.lParam)))
// Uses the same packing as WM_MOUSEACTIVATE: the hit-test code is sign-extended from the low word
// and the mouse message is in the high word. A nonzero result stops further cursor setting.
#define ON_WM_SETCURSOR()                                                                                    \
    QUARN_WM_RESULT(WM_SETCURSOR,                                                                            \
                    self->OnSetCursor(QUARN_WND_PARAM(call.wParam), (UINT)(short)LOWORD(call.lParam),        \
                                      (UINT)HIWORD(call.lParam)))

// Keyboard: (nChar, nRepCnt, nFlags) with nFlags the high word of lParam.
#define QUARN_WM_KEY(message, fn)                                                                            \
    QUARN_WM_VOID(message, self->fn((UINT)call.wParam, (UINT)LOWORD(call.lParam), (UINT)HIWORD(call.lParam)))
// All six key messages share this unpacking. For lParam 0x001E0001, nRepCnt is 1 and nFlags is
// 0x001E, which holds the scan code and flag bits. wParam is the virtual key, or the character for
// WM_CHAR and WM_SYSCHAR.
#define ON_WM_KEYDOWN() QUARN_WM_KEY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() QUARN_WM_KEY(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() QUARN_WM_KEY(WM_CHAR, OnChar)
#define ON_WM_SYSKEYDOWN() QUARN_WM_KEY(WM_SYSKEYDOWN, OnSysKeyDown)
#define ON_WM_SYSKEYUP() QUARN_WM_KEY(WM_SYSKEYUP, OnSysKeyUp)
#define ON_WM_SYSCHAR() QUARN_WM_KEY(WM_SYSCHAR, OnSysChar)

// Mouse: (nFlags, point in client coordinates).
#define QUARN_WM_MOUSE(message, fn) QUARN_WM_VOID(message, self->fn((UINT)call.wParam, QUARN_POINT_LPARAM))
// wParam holds the MK_ flags of the buttons and modifier keys that were down when the mouse
// message was made.
#define ON_WM_MOUSEMOVE() QUARN_WM_MOUSE(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() QUARN_WM_MOUSE(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() QUARN_WM_MOUSE(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() QUARN_WM_MOUSE(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() QUARN_WM_MOUSE(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() QUARN_WM_MOUSE(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() QUARN_WM_MOUSE(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() QUARN_WM_MOUSE(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() QUARN_WM_MOUSE(WM_MBUTTONUP, OnMButtonUp)
#define ON_WM_MBUTTONDBLCLK() QUARN_WM_MOUSE(WM_MBUTTONDBLCLK, OnMButtonDblClk)
// The wheel's point is in screen coordinates, as Win32 sends it.
#define ON_WM_MOUSEWHEEL()                                                                                   \
    QUARN_WM_RESULT(WM_MOUSEWHEEL, self->OnMouseWheel((UINT)LOWORD(call.wParam), (short)HIWORD(call.wParam), \
                                                      QUARN_POINT_LPARAM))
#define ON_WM_MOUSELEAVE() QUARN_WM_VOID(WM_MOUSELEAVE, self->OnMouseLeave())

// Scrolling: (nSBCode, nPos, pScrollBar or NULL for the window's own bars).
#define QUARN_WM_SCROLL(message, fn)                                                                         \
    QUARN_WM_VOID(message,                                                                                   \
                  self->fn((UINT)LOWORD(call.wParam), (UINT)HIWORD(call.wParam),                             \
                           call.lParam ? reinterpret_cast<CScrollBar*>(QUARN_WND_PARAM(call.lParam))         \
                                       : (CScrollBar*)nullptr))
// A message from a scroll-bar control carries its handle in lParam and reaches the handler as that
// control; the window's own bars send 0 and give nullptr. nPos is the 16-bit position from the
// high word.
#define ON_WM_HSCROLL() QUARN_WM_SCROLL(WM_HSCROLL, OnHScroll)
#define ON_WM_VSCROLL() QUARN_WM_SCROLL(WM_VSCROLL, OnVScroll)

// Owner draw and colours. Every WM_CTLCOLORxxx message reaches the WM_CTLCOLOR entry; call.nCode holds the
// kind.
#define ON_WM_CTLCOLOR()                                                                                     \
    QUARN_WM_RESULT(WM_CTLCOLOR, self->OnCtlColor(CDC::FromHandle((HDC)call.wParam),                         \
                                                  QUARN_WND_PARAM(call.lParam), (UINT)call.nCode))
// wParam is the id of the owner-drawn control, or 0 for a menu item.
#define ON_WM_DRAWITEM()                                                                                     \
    QUARN_WM_VOID(WM_DRAWITEM, self->OnDrawItem((int)call.wParam, (LPDRAWITEMSTRUCT)call.lParam))
// wParam is the control id as for WM_DRAWITEM; the handler fills the MEASUREITEMSTRUCT in place.
#define ON_WM_MEASUREITEM()                                                                                  \
    QUARN_WM_VOID(WM_MEASUREITEM, self->OnMeasureItem((int)call.wParam, (LPMEASUREITEMSTRUCT)call.lParam))

// ---------------------------------------------------------------------------------------------------------------
// Reflected window messages: handled by the control that caused them.
#define ON_WM_CTLCOLOR_REFLECT()                                                                             \
    QUARN_WM_RESULT(WM_CTLCOLOR + WM_REFLECT_BASE,                                                           \
                    self->CtlColor(CDC::FromHandle((HDC)call.wParam), (UINT)call.nCode))
// Reflected entries use the message plus WM_REFLECT_BASE, so a control's map can hold both the
// reflected form and the plain one without the two colliding. The colour reflection passes the DC
// but no window, since the handler is the control itself; call.nCode again tells the kind.
#define ON_WM_DRAWITEM_REFLECT()                                                                             \
    QUARN_WM_VOID(WM_DRAWITEM + WM_REFLECT_BASE, self->DrawItem((LPDRAWITEMSTRUCT)call.lParam))
#define ON_WM_MEASUREITEM_REFLECT()                                                                          \
    QUARN_WM_VOID(WM_MEASUREITEM + WM_REFLECT_BASE, self->MeasureItem((LPMEASUREITEMSTRUCT)call.lParam))
// The reflected scroll handlers get only the code and the position, because the scroll bar is the
// control handling the message.
#define ON_WM_HSCROLL_REFLECT()                                                                              \
    QUARN_WM_VOID(WM_HSCROLL + WM_REFLECT_BASE,                                                              \
                  self->HScroll((UINT)LOWORD(call.wParam), (UINT)HIWORD(call.wParam)))
#define ON_WM_VSCROLL_REFLECT()                                                                              \
    QUARN_WM_VOID(WM_VSCROLL + WM_REFLECT_BASE,                                                              \
                  self->VScroll((UINT)LOWORD(call.wParam), (UINT)HIWORD(call.wParam)))

// ---------------------------------------------------------------------------------------------------------------
// Any message: LRESULT handler(WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn)                                                                       \
    QUARN_MAP_ENTRY(message, 0, 0, 0, call.result = self->memberFxn(call.wParam, call.lParam); return TRUE;)
// A message posted to a thread (CWinThread maps): void handler(WPARAM, LPARAM).
#define ON_THREAD_MESSAGE(message, memberFxn)                                                                \
    QUARN_MAP_ENTRY(message, 0, 0, 0, self->memberFxn(call.wParam, call.lParam); return TRUE;)

// ---------------------------------------------------------------------------------------------------------------
// Commands (menus, accelerators, buttons) and their command-UI.
#define ON_COMMAND(id, memberFxn)                                                                            \
    QUARN_MAP_ENTRY(WM_COMMAND, CN_COMMAND, id, id, self->memberFxn(); return TRUE;)
// The handler gets the id, and its BOOL becomes the entry's answer: FALSE leaves the command
// unhandled, so routing goes on to the next target.
#define ON_COMMAND_EX(id, memberFxn)                                                                         \
    QUARN_MAP_ENTRY(WM_COMMAND, CN_COMMAND, id, id, return self->memberFxn(call.nID);)
// The handler learns which id of the range came in. With ON_COMMAND_RANGE(100, 105, OnPick),
// command 103 calls OnPick(103).
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                                              \
    QUARN_MAP_ENTRY(WM_COMMAND, CN_COMMAND, id, idLast, self->memberFxn(call.nID); return TRUE;)
// Works as the range form, but the handler's BOOL decides whether the command counts as handled.
#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn)                                                           \
    QUARN_MAP_ENTRY(WM_COMMAND, CN_COMMAND, id, idLast, return self->memberFxn(call.nID);)
// ON_COMMAND_EX_RANGE whose class also says which ids of the range it takes: BOOL queryFxn(UINT nID) const.
// The command-UI asks it before it enables an item that has no update handler, so an id of the range that
// the handler would pass on is shown disabled instead of enabled (ON_COMMAND_EX_RANGE counts every id of
// its range as handled, as in MFC).
#define ON_COMMAND_EX_RANGE_QUERY(id, idLast, memberFxn, queryFxn)                                           \
    QUARN_QUERY_MAP_ENTRY(WM_COMMAND, CN_COMMAND, id, idLast,                                                \
                          return call.query ? self->queryFxn(call.nID) : self->memberFxn(call.nID);)
// An update handler that calls ContinueRouting lets the next target answer.
#define QUARN_UPDATE_BODY(memberFxn)                                                                         \
    CCmdUI* pCmdUI = static_cast<CCmdUI*>(call.pExtra);                                                      \
    pCmdUI->m_bContinueRouting = FALSE;                                                                      \
    self->memberFxn(pCmdUI);                                                                                 \
    return !pCmdUI->m_bContinueRouting;
// The flag is cleared before the handler runs, so a ContinueRouting left by an earlier target does
// not carry over. call.pExtra must hold the CCmdUI being updated.
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                                                  \
    QUARN_MAP_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, id, QUARN_UPDATE_BODY(memberFxn))
// Works the same over a range of ids; the handler is not given the id as a separate argument.
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                                                    \
    QUARN_MAP_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, idLast, QUARN_UPDATE_BODY(memberFxn))

// Control notifications in WM_COMMAND: void handler().
#define ON_CONTROL(wNotifyCode, id, memberFxn)                                                               \
    QUARN_MAP_ENTRY(WM_COMMAND, wNotifyCode, id, id, self->memberFxn(); return TRUE;)
// For a range of controls that send the same notification, the handler receives the sending
// control's id.
#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn)                                                 \
    QUARN_MAP_ENTRY(WM_COMMAND, wNotifyCode, id, idLast, self->memberFxn(call.nID); return TRUE;)
// The BN_, EN_, CBN_, LBN_ and STN_ macros below are ON_CONTROL with the notification code filled
// in. Each one calls a handler with no arguments for one control id.
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
#define ON_EN_HSCROLL(id, memberFxn) ON_CONTROL(EN_HSCROLL, id, memberFxn)
#define ON_EN_VSCROLL(id, memberFxn) ON_CONTROL(EN_VSCROLL, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(CBN_DBLCLK, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_SELENDCANCEL(id, memberFxn) ON_CONTROL(CBN_SELENDCANCEL, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_LBN_SELCANCEL(id, memberFxn) ON_CONTROL(LBN_SELCANCEL, id, memberFxn)
#define ON_LBN_SETFOCUS(id, memberFxn) ON_CONTROL(LBN_SETFOCUS, id, memberFxn)
#define ON_LBN_KILLFOCUS(id, memberFxn) ON_CONTROL(LBN_KILLFOCUS, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_STN_DBLCLK(id, memberFxn) ON_CONTROL(STN_DBLCLK, id, memberFxn)

// WM_NOTIFY: void handler(NMHDR*, LRESULT*); ranges also get the control id; _EX handlers return BOOL.
#define QUARN_NOTIFY_ARGS                                                                                    \
    static_cast<AFX_NOTIFY*>(call.pExtra)->pNMHDR, static_cast<AFX_NOTIFY*>(call.pExtra)->pResult
// call.pExtra holds an AFX_NOTIFY. The handler gets its header and result pointer, and sets the
// WM_NOTIFY result by writing through pResult. The entry always counts as handled.
#define ON_NOTIFY(wNotifyCode, id, memberFxn)                                                                \
    QUARN_MAP_ENTRY(WM_NOTIFY, wNotifyCode, id, id, self->memberFxn(QUARN_NOTIFY_ARGS); return TRUE;)
// Range handlers get the control id before the header and result pointer.
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn)                                                  \
    QUARN_MAP_ENTRY(WM_NOTIFY, wNotifyCode, id, idLast, self->memberFxn(call.nID, QUARN_NOTIFY_ARGS);        \
                    return TRUE;)
// Unlike ON_NOTIFY, the _EX handler also receives the id, even for a single id, and returns
// whether it handled the notification.
#define ON_NOTIFY_EX(wNotifyCode, id, memberFxn)                                                             \
    QUARN_MAP_ENTRY(WM_NOTIFY, wNotifyCode, id, id, return self->memberFxn(call.nID, QUARN_NOTIFY_ARGS);)
#define ON_NOTIFY_EX_RANGE(wNotifyCode, id, idLast, memberFxn)                                               \
    QUARN_MAP_ENTRY(WM_NOTIFY, wNotifyCode, id, idLast, return self->memberFxn(call.nID, QUARN_NOTIFY_ARGS);)

// Reflected notifications, handled by the control itself. The plain forms consume the notification (the
// parent never sees it); the _EX forms return FALSE to let the parent see it too.
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn)                                                            \
    QUARN_MAP_ENTRY(WM_NOTIFY + WM_REFLECT_BASE, wNotifyCode, 0, 0, self->memberFxn(QUARN_NOTIFY_ARGS);      \
                    return TRUE;)
// Reflected notifications use id 0, since the control that receives them is the one that sent
// them.
#define ON_NOTIFY_REFLECT_EX(wNotifyCode, memberFxn)                                                         \
    QUARN_MAP_ENTRY(WM_NOTIFY + WM_REFLECT_BASE, wNotifyCode, 0, 0,                                          \
                    return self->memberFxn(QUARN_NOTIFY_ARGS);)
// The WM_COMMAND counterpart of ON_NOTIFY_REFLECT: a notification a control sent to its parent is
// handled by that control, with no arguments.
#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn)                                                           \
    QUARN_MAP_ENTRY(WM_COMMAND + WM_REFLECT_BASE, wNotifyCode, 0, 0, self->memberFxn(); return TRUE;)
// The handler's BOOL is the entry's answer, as for the reflected WM_NOTIFY form.
#define ON_CONTROL_REFLECT_EX(wNotifyCode, memberFxn)                                                        \
    QUARN_MAP_ENTRY(WM_COMMAND + WM_REFLECT_BASE, wNotifyCode, 0, 0, return self->memberFxn();)
// Shortcuts for the most used reflected notifications; any other code goes through
// ON_CONTROL_REFLECT directly.
#define ON_BN_CLICKED_REFLECT(memberFxn) ON_CONTROL_REFLECT(BN_CLICKED, memberFxn)
#define ON_EN_CHANGE_REFLECT(memberFxn) ON_CONTROL_REFLECT(EN_CHANGE, memberFxn)
#define ON_CBN_SELCHANGE_REFLECT(memberFxn) ON_CONTROL_REFLECT(CBN_SELCHANGE, memberFxn)
