// Frames and the MDI client. Command routing: a frame offers a command to its active view (which offers it to
// its document and the template), then to itself, then to the application; the MDI frame offers it first to
// the active child frame, whose routing stops before the application, so the order is view, document, child
// frame, main frame, application. The MDI client keeps the active child and sends WM_MDIACTIVATE on every
// change.
#include "platform/ui/FrameWnd.h"

#include "platform/gdi/Dc.h"
#include "platform/gdi/GdiApi.h"
#include "platform/os/Resource.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Document.h"
#include "platform/ui/DropFiles.h"
#include "platform/ui/Input.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/WindowTable.h"

#include <algorithm>

using namespace platform::ui;

namespace {
// Menu hooks shared by every frame in the process. Each use below checks its own function for null
// first, so with an empty set, menu loading, accelerator translation, popup initialisation and
// menu destruction do nothing.
platform::FrameMenuHooks g_frameHooks;
} // namespace

// Replaces the whole set at once. Frames read the global at each use, so frames created earlier
// also pick up the new functions, including the destructor's destroyMenu.
void platform::SetFrameMenuHooks(const FrameMenuHooks& hooks) {
    g_frameHooks = hooks;
}
const platform::FrameMenuHooks& platform::GetFrameMenuHooks() {
    return g_frameHooks;
}

// Runs the update step for one command against a temporary CmdUIState and copies out its fields.
// hasUpdateHandler is the result of DoUpdate, and the other fields are read from the state after
// DoUpdate returns. bDisableIfNoHandler is passed through to DoUpdate unchanged.
platform::CommandState platform::QueryCommandState(CCmdTarget* pTarget, UINT nID, BOOL bDisableIfNoHandler) {
    CmdUIState state;
    state.m_nID = nID;
    CommandState out;
    out.hasUpdateHandler = state.DoUpdate(pTarget, bDisableIfNoHandler);
    out.enabled = state.m_bEnabled;
    out.check = state.m_nCheck;
    out.textSet = state.m_bTextSet;
    out.text = state.m_strText;
    return out;
}

// Climbs the parent chain past non-frame windows and returns the nearest frame. For a view inside
// an MDI child this is the child frame, not the main frame. The result is null for a window
// without a handle or with no frame above it.
CFrameWnd* CWnd::GetParentFrame() const {
    if (!m_hWnd)
        return nullptr;
    for (CWnd* p = GetParent(); p; p = p->GetParent()) {
        if (p->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            return static_cast<CFrameWnd*>(p);
    }
    return nullptr;
}

// Starts at this window if it is a frame itself, otherwise at its nearest frame, then keeps
// climbing frame to frame. From a view in an MDI child the chain goes child frame, then the MDI
// frame (the MDI client in between is skipped because it is not a frame). The result is null if no
// frame is found.
CFrameWnd* CWnd::GetTopLevelFrame() const {
    if (!m_hWnd)
        return nullptr;
    CWnd* pFrame = const_cast<CWnd*>(this);
    if (!IsKindOf(RUNTIME_CLASS(CFrameWnd)))
        pFrame = GetParentFrame();
    if (pFrame) {
        while (CFrameWnd* pNext = pFrame->GetParentFrame())
            pFrame = pNext;
    }
    return static_cast<CFrameWnd*>(pFrame);
}

// ---------------------------------------------------------------------------------------------------------------
// CFrameWnd

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_SETFOCUS()
ON_WM_ACTIVATE()
ON_MESSAGE(WM_INITMENUPOPUP, OnInitMenuPopupMessage)
ON_WM_ERASEBKGND()
ON_WM_DROPFILES()
ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUIMessage)
END_MESSAGE_MAP()

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

CFrameWnd::CFrameWnd() = default;

// The default menu handle is freed only through the hook; without a destroyMenu function it is
// left as is.
CFrameWnd::~CFrameWnd() {
    if (m_hMenuDefault && g_frameHooks.destroyMenu)
        g_frameHooks.destroyMenu(m_hMenuDefault);
}

BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCTSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext) {
    // The menu loader is one of the hooks the control classes install; a program's first frame loads its
    // menu before any window exists, so make sure they are in place.
    platform::ui::RegisterControlClasses();
    HMENU hMenu = nullptr;
    // Only an integer resource id loads a menu. A string name, a null name or a missing loader
    // hook leaves hMenu and m_hMenuDefault null, so the frame has no menu bar.
    if (lpszMenuName && IS_INTRESOURCE(lpszMenuName) && g_frameHooks.loadMenu) {
        // The id is carried in the pointer value itself (MAKEINTRESOURCE), so casting it back
        // recovers the number.
        UINT id = (UINT)(ULONG_PTR)lpszMenuName;
        hMenu = g_frameHooks.loadMenu(AfxFindResourceHandle(id, RT_MENU), id);
    }
    m_strTitle = lpszWindowName ? lpszWindowName : "";
    m_hMenuDefault = hMenu;
    int x = CW_USEDEFAULT, y = CW_USEDEFAULT, cx = CW_USEDEFAULT, cy = CW_USEDEFAULT;
    // rectDefault has CW_USEDEFAULT as its left, so the system picks both position and size. Any
    // other rect is turned from corners into origin and size: (10,20,410,320) gives x 10, y 20, cx
    // 400, cy 300.
    if (rect.left != CW_USEDEFAULT) {
        x = rect.left;
        y = rect.top;
        cx = rect.right - rect.left;
        cy = rect.bottom - rect.top;
    }
    HWND parent = pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr;
    // The context travels as the creation parameter; OnCreate reads it back from lpCreateParams to
    // build the view.
    if (!CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, cx, cy, parent, hMenu,
                  (LPVOID)pContext)) {
        return FALSE;
    }
    return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                          CCreateContext* pContext) {
    // The one resource id serves as the help id, the title string, the menu and the accelerator
    // table.
    m_nIDHelp = nIDResource;
    CString full;
    // The first newline-separated field of the string becomes the title. If the string does not
    // load, m_strTitle keeps whatever it held before.
    if (full.LoadString(nIDResource))
        AfxExtractSubString(m_strTitle, full, 0);
    if (!Create(nullptr, m_strTitle, dwDefaultStyle, rectDefault, pParentWnd, MAKEINTRESOURCE(nIDResource), 0,
                pContext))
        return FALSE;
    if (g_frameHooks.loadAccelerators)
        m_hAccelTable =
            g_frameHooks.loadAccelerators(AfxFindResourceHandle(nIDResource, RT_ACCELERATOR), nIDResource);
    // With a context, the initial update is left to InitialUpdateFrame, which sends the same
    // message. Without one it is sent here, so the descendants still receive it once.
    if (!pContext)
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    return TRUE;
}

// Fills in the shared class name when the caller gave none. FWS_ADDTOTITLE implies
// FWS_PREFIXTITLE, so the document name comes before the application title in
// UpdateFrameTitleForDocument. The client edge added here is removed again by
// CMDIFrameWnd::CreateClient.
BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    if (!cs.lpszClass)
        cs.lpszClass = "AfxFrameOrView";
    if (cs.style & FWS_ADDTOTITLE)
        cs.style |= FWS_PREFIXTITLE;
    cs.dwExStyle |= WS_EX_CLIENTEDGE;
    return TRUE;
}

// The order matters. The base handler runs first, then the client (a view, or the MDI client for
// an MDI frame) is created, then the layout places it. Returning -1 at any step aborts the window
// creation, and CreateEx fails.
int CFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    auto* pContext = (CCreateContext*)lpCreateStruct->lpCreateParams;
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!OnCreateClient(lpCreateStruct, pContext))
        return -1;
    RecalcLayout();
    return 0;
}

// Only a context that names a view class creates a view. It gets the id AFX_IDW_PANE_FIRST, the id
// that RecalcLayout gives the remaining client area and that InitialUpdateFrame searches for.
BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
    if (pContext && pContext->m_pNewViewClass) {
        if (!CreateView(pContext, AFX_IDW_PANE_FIRST))
            return FALSE;
    }
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID) {
    if (!pContext || !pContext->m_pNewViewClass)
        return nullptr;
    // The runtime-class factory makes the object. If the object is not a window it is deleted here
    // and null is returned.
    CObject* p = pContext->m_pNewViewClass->CreateObject();
    auto* pView = dynamic_cast<CWnd*>(p);
    if (!pView) {
        delete p;
        return nullptr;
    }
    // A view that fails to create deletes itself (PostNcDestroy).
    if (!pView->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 0, 0), this, nID, pContext))
        return nullptr;
    return pView;
}

// A frame owns itself: the object is deleted after its window's final message. A frame must
// therefore be allocated with new and must not be used after its window is destroyed.
void CFrameWnd::PostNcDestroy() {
    delete this;
}

BOOL CFrameWnd::DestroyWindow() {
    return CWnd::DestroyWindow();
}

CFrameWnd* CFrameWnd::GetActiveFrame() {
    return this;
}

CView* CFrameWnd::GetActiveView() const {
    // A pointer to a view whose window no longer exists is cleared here, so callers get null
    // instead of that view.
    if (m_pViewActive && !::IsWindow(m_pViewActive->GetSafeHwnd()))
        const_cast<CFrameWnd*>(this)->m_pViewActive = nullptr;
    return m_pViewActive;
}

// m_pViewActive is cleared before the old view is told, so GetActiveView returns null during its
// deactivation. The new view is stored before it is told, so it already sees itself as active.
// With bNotify FALSE only the pointer changes.
void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify) {
    CView* pViewOld = GetActiveView();
    if (pViewNew == pViewOld)
        return;
    m_pViewActive = nullptr;
    if (pViewOld && bNotify)
        pViewOld->OnActivateView(FALSE, pViewNew, pViewOld);
    m_pViewActive = pViewNew;
    if (pViewNew && bNotify)
        pViewNew->OnActivateView(TRUE, pViewNew, pViewOld);
}

CDocument* CFrameWnd::GetActiveDocument() {
    CView* pView = GetActiveView();
    return pView ? pView->GetDocument() : nullptr;
}

// Files dropped on a frame that accepts them: the frame comes forward and each file opens as File Open of the
// application would open it (a project already open is brought forward instead).
void CFrameWnd::OnDropFiles(HDROP hDropInfo) {
    // The frame comes forward and is restored if minimised before the files open.
    SetActiveWindow();
    if (IsIconic())
        ShowWindow(SW_RESTORE);
    // The index 0xFFFFFFFF asks DragQueryFile for the number of files instead of a name.
    const UINT count = ::DragQueryFile(hDropInfo, 0xFFFFFFFFu, nullptr, 0);
    std::vector<CString> names;
    for (UINT i = 0; i < count; ++i) {
        CString name;
        // A call with a null buffer returns the name length without its terminator, so the buffer
        // is sized length + 1 and the string is trimmed to length.
        const UINT length = ::DragQueryFile(hDropInfo, i, nullptr, 0);
        ::DragQueryFile(hDropInfo, i, name.GetBuffer((int)length + 1), length + 1);
        name.ReleaseBuffer((int)length);
        names.push_back(name);
    }
    ::DragFinish(hDropInfo);
    // Names are copied out first because DragFinish frees the drop handle; the documents are
    // opened only after that.
    if (CWinApp* pApp = AfxGetApp())
        for (const CString& name : names)
            pApp->OpenDocumentFile(name);
}

void CFrameWnd::ActivateFrame(int nCmdShow) {
    // -1 means "show as needed". A hidden frame shows normally and a minimised one is restored. A
    // visible, non-minimised frame keeps -1 and is neither shown nor brought to the top.
    if (nCmdShow == -1) {
        if (!IsWindowVisible())
            nCmdShow = SW_SHOWNORMAL;
        else if (IsIconic())
            nCmdShow = SW_RESTORE;
    }
    if (nCmdShow != -1) {
        ShowWindow(nCmdShow);
        BringWindowToTop();
    }
}

void CFrameWnd::RecalcLayout(BOOL bNotify) {
    if (!m_hWnd)
        return;
    // Control bars with ids 0 to 0xFFFF take their space first, and the remaining area goes to the
    // child with id AFX_IDW_PANE_FIRST. m_rectBorder receives the extra border space.
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposExtra, &m_rectBorder);
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible) {
    CView* pView = nullptr;
    // A frame with no active view adopts its first-pane view without notifying it. pView stays
    // null when a view was already active, so the extra OnActivateView call below happens only for
    // a view adopted here.
    if (!GetActiveView()) {
        CWnd* pWnd = GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
        if (pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CView))) {
            pView = static_cast<CView*>(pWnd);
            SetActiveView(pView, FALSE);
        }
    }
    if (bMakeVisible) {
        // Descendants get WM_INITIALUPDATE before the frame is shown. The adopted view then gets
        // the activation notice it skipped when it was set with bNotify FALSE.
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
        ActivateFrame(-1);
        if (pView)
            pView->OnActivateView(TRUE, pView, pView);
    }
    if (pDoc)
        pDoc->UpdateFrameCounts();
    OnUpdateFrameTitle(TRUE);
}

// Worked example with doc "Report", m_nWindow 2 and m_strTitle "App". With FWS_PREFIXTITLE the
// title is "Report:2 - App", and without it "App - Report:2". An m_nWindow of 0 or less adds no
// suffix, and an empty title leaves just the document part. An empty or null document name shows
// m_strTitle alone.
void CFrameWnd::UpdateFrameTitleForDocument(LPCTSTR lpszDocName) {
    CString title;
    if (lpszDocName && *lpszDocName) {
        CString doc = lpszDocName;
        if (m_nWindow > 0) {
            CString n;
            n.Format(":%d", m_nWindow);
            doc += n;
        }
        if (GetStyle() & FWS_PREFIXTITLE)
            title = m_strTitle.IsEmpty() ? doc : doc + " - " + m_strTitle;
        else
            title = m_strTitle.IsEmpty() ? doc : m_strTitle + " - " + doc;
    } else {
        title = m_strTitle;
    }
    CString now;
    GetWindowText(now);
    // The window text is set only when it differs, so repeated idle updates do not redraw the
    // caption.
    if (now != title)
        SetWindowText(title);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
    // A frame without FWS_ADDTOTITLE keeps its text as it is. bAddToTitle FALSE, or no active
    // document, shows the title alone.
    if (!(GetStyle() & FWS_ADDTOTITLE))
        return;
    CDocument* pDocument = GetActiveDocument();
    if (bAddToTitle && pDocument)
        UpdateFrameTitleForDocument(pDocument->GetTitle());
    else
        UpdateFrameTitleForDocument(nullptr);
}

CWnd* CFrameWnd::GetMessageBar() {
    // The status bar is found by id anywhere among the descendants. With none, the result is null
    // and SetMessageText does nothing.
    return GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE);
}

void CFrameWnd::SetMessageText(LPCTSTR lpszText) {
    if (CWnd* pBar = GetMessageBar())
        pBar->SetWindowText(lpszText);
}

void CFrameWnd::SetMessageText(UINT nID) {
    CString s;
    s.LoadString(nID);
    // Only the text before the first newline is shown: "Opens a file\nOpen" shows "Opens a file".
    int nl = s.Find('\n');
    if (nl >= 0)
        s = s.Left(nl);
    SetMessageText(s);
}

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam) {
    // Literal text in lParam wins, then a string id in wParam. Zero in both shows the idle
    // message.
    if (lParam)
        SetMessageText((LPCTSTR)lParam);
    else if (wParam)
        SetMessageText((UINT)wParam);
    else
        SetMessageText(AFX_IDS_IDLEMESSAGE);
    return 0;
}

HACCEL CFrameWnd::GetDefaultAccelerator() {
    return m_hAccelTable;
}

// A counter, so modal states nest. Two Begins followed by one End leave the frame disabled. Only
// the 0-to-1 and 1-to-0 steps change the window, and an End at zero does nothing.
void CFrameWnd::BeginModalState() {
    if (m_cModalStack++ == 0)
        EnableWindow(FALSE);
}

void CFrameWnd::EndModalState() {
    if (m_cModalStack > 0 && --m_cModalStack == 0)
        EnableWindow(TRUE);
}

void CFrameWnd::OnIdleUpdateCmdUI() {
    // The title is rebuilt only when m_bTitleDirty is set. The flag is cleared before the rebuild.
    if (m_bTitleDirty) {
        m_bTitleDirty = false;
        OnUpdateFrameTitle(TRUE);
    }
}

LRESULT CFrameWnd::OnIdleUpdateCmdUIMessage(WPARAM, LPARAM) {
    OnIdleUpdateCmdUI();
    return 0;
}

// A TRUE result stops the search, so a view's handler hides the same command in the frame or the
// application.
BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CView* pView = GetActiveView()) {
        if (pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
    }
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // A child frame (MDI) leaves the application to its main frame, which routes after itself.
    if (GetStyle() & WS_CHILD)
        return FALSE;
    CWinApp* pApp = AfxGetApp();
    return pApp && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
    // Only keyboard messages are offered to the accelerator hook. A TRUE result from the hook
    // consumes the message and keeps it from being dispatched.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
        HACCEL hAccel = GetDefaultAccelerator();
        if (hAccel && g_frameHooks.translateAccelerator &&
            g_frameHooks.translateAccelerator(m_hWnd, hAccel, pMsg))
            return TRUE;
    }
    return CWnd::PreTranslateMessage(pMsg);
}

void CFrameWnd::OnClose() {
    // The active document may refuse the close. If it does, nothing is closed and the frame stays.
    CDocument* pDocument = GetActiveDocument();
    if (pDocument && !pDocument->CanCloseFrame(this))
        return;
    CWinApp* pApp = AfxGetApp();
    if (pApp && pApp->m_pMainWnd == this) {
        // The main window: every document is asked first, then all are closed.
        if (!pDocument && !pApp->SaveAllModified())
            return;
        pApp->CloseAllDocuments(FALSE);
        // If closing the documents cleared m_pMainWnd, this frame went with them, so no members
        // are touched after this point.
        if (!pApp->m_pMainWnd)
            return; // closing the documents took the main window with them
    }
    // The last frame of a document closes through the document.
    if (pDocument && pDocument->m_bAutoDelete) {
        // The frame counts as the document's last frame when every view of the document sits in
        // this frame. In that case closing the document closes the frame; otherwise the document
        // is told about this frame before the window goes.
        bool otherFrame = false;
        POSITION pos = pDocument->GetFirstViewPosition();
        while (pos) {
            CView* pView = pDocument->GetNextView(pos);
            if (pView->GetParentFrame() != this)
                otherFrame = true;
        }
        if (!otherFrame) {
            pDocument->OnCloseDocument();
            return;
        }
        pDocument->PreCloseFrame(this);
    }
    DestroyWindow();
}

void CFrameWnd::OnDestroy() {
    // The default menu goes back on before the window goes, so a shared (template) menu is not taken with it.
    if (m_hMenuDefault && ::GetMenu(m_hWnd) != m_hMenuDefault)
        ::SetMenu(m_hWnd, m_hMenuDefault);
    CWnd::OnDestroy();
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    // Layout is skipped while the frame is minimised; the restore sends another WM_SIZE.
    if (nType != SIZE_MINIMIZED)
        RecalcLayout();
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd) {
    // A frame hands the focus on to its active view; an MDI frame to its active child frame, which hands it to
    // that frame's view (what the system's frame procedure does through the MDI client).
    auto* pMdi = dynamic_cast<CMDIFrameWnd*>(this);
    // The view is preferred, then the active MDI child. Only a frame with neither takes the focus
    // itself.
    if (CView* pView = GetActiveView())
        pView->SetFocus();
    else if (CMDIChildWnd* pChild = pMdi ? pMdi->MDIGetActive() : nullptr)
        pChild->SetFocus();
    else
        CWnd::OnSetFocus(pOldWnd);
}

void CFrameWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
    CWnd::OnActivate(nState, pWndOther, bMinimized);
    // The view is told only on activation, and not while the frame is minimised.
    if (nState != WA_INACTIVE && !bMinimized) {
        if (CView* pView = GetActiveView())
            pView->OnActivateFrame(nState, this);
    }
}

LRESULT CFrameWnd::OnInitMenuPopupMessage(WPARAM wParam, LPARAM lParam) {
    // wParam is the popup menu. The low and high words of lParam go to the hook unchanged.
    // Default() still runs afterwards in every case.
    if (g_frameHooks.initMenuPopup && wParam)
        g_frameHooks.initMenuPopup(this, (HMENU)wParam, LOWORD(lParam), HIWORD(lParam));
    return Default();
}

BOOL CFrameWnd::OnEraseBkgnd(CDC* pDC) {
    // The view covers the client area; a frame without one shows the window colour.
    if (GetActiveView())
        return TRUE;
    return CWnd::OnEraseBkgnd(pDC);
}

// ---------------------------------------------------------------------------------------------------------------
// The MDI client

namespace {

// Window procedure of the MDI client. active is the active child window; it is cleared lazily
// whenever it is found to be no longer a window.
class MDIClientProcedure : public platform::WindowProcedure {
public:
    HWND active = nullptr;
    int cascade = 0;

    // MDI messages are handled here and return; WM_SIZE and every other message reach
    // DefWindowProc.
    LRESULT WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case WM_MDIACTIVATE:
                // wParam carries the child to activate, as MDIActivate sends it.
                Activate(hWnd, (HWND)wParam);
                return 0;
            case WM_MDIGETACTIVE:
                if (active && !::IsWindow(active))
                    active = nullptr;
                // An optional BOOL* in lParam receives whether the active child is maximised. With
                // no active child it receives FALSE.
                if (lParam)
                    *(BOOL*)lParam = active ? ::IsZoomed(active) : FALSE;
                return (LRESULT)active;
            case WM_MDIDESTROY: {
                HWND child = (HWND)wParam;
                // Another child is activated before the active one is destroyed, so the dying
                // child still exists when its deactivation messages arrive.
                if (child == active)
                    ActivateNext(hWnd, child);
                ::DestroyWindow(child);
                return 0;
            }
            case WM_MDIMAXIMIZE:
                ::ShowWindow((HWND)wParam, SW_SHOWMAXIMIZED);
                return 0;
            case WM_MDIRESTORE:
                ::ShowWindow((HWND)wParam, SW_RESTORE);
                return 0;
            case WM_MDINEXT: {
                // Worked example: z-order [A,B,C] with A active. "Next" activates B, which is
                // raised, and sends A to the bottom, giving [B,C,A]; the next press gives [C,A,B].
                // "Previous" (lParam nonzero) activates the bottom window. With fewer than two
                // children nothing happens. A from-window that is not found counts as index 0.
                std::vector<HWND> kids = Children(hWnd);
                if (kids.size() > 1) {
                    HWND from = wParam ? (HWND)wParam : active;
                    auto it = std::find(kids.begin(), kids.end(), from);
                    size_t i = it == kids.end() ? 0 : (size_t)(it - kids.begin());
                    // Next: the window behind, while the one left goes to the back, so that repeated
                    // presses visit every window; previous: the one at the back.
                    HWND next = lParam ? kids.back() : kids[(i + 1) % kids.size()];
                    Activate(hWnd, next);
                    if (!lParam && from != next && ::IsWindow(from))
                        ::SetWindowPos(from, HWND_BOTTOM, 0, 0, 0, 0,
                                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
                }
                return 0;
            }
            case WM_MDICASCADE:
            case WM_MDITILE: {
                RECT c;
                ::GetClientRect(hWnd, &c);
                std::vector<HWND> kids = Children(hWnd);
                int n = 0;
                // Each child is restored first, then placed 20 pixels further down and right than
                // the one before it in z-order, at two thirds of the client size. A 900x600 client
                // gives children of 600x400 at (0,0), (20,20), (40,40).
                for (HWND k : kids) {
                    ::ShowWindow(k, SW_RESTORE);
                    int x = 20 * n, y = 20 * n;
                    ::MoveWindow(k, x, y, (c.right - c.left) * 2 / 3, (c.bottom - c.top) * 2 / 3, TRUE);
                    ++n;
                }
                return 0;
            }
            case WM_MDISETMENU: {
                // The menu is set on the frame, the client's parent. A null wParam only reads the
                // current menu. The previous menu is returned in both cases.
                HWND frame = ::GetParent(hWnd);
                HMENU old = ::GetMenu(frame);
                if (wParam)
                    ::SetMenu(frame, (HMENU)wParam);
                return (LRESULT)old;
            }
            case WM_SIZE: {
                // Maximised children keep filling the client.
                for (HWND k : Children(hWnd)) {
                    // Restoring and then maximising again refits each maximised child to the new
                    // client size.
                    if (::IsZoomed(k)) {
                        ::ShowWindow(k, SW_RESTORE);
                        ::ShowWindow(k, SW_SHOWMAXIMIZED);
                    }
                }
                break;
            }
        }
        return ::DefWindowProc(hWnd, message, wParam, lParam);
    }

    // Lists the client's children from the top of the z-order down.
    static std::vector<HWND> Children(HWND client) {
        std::vector<HWND> out;
        for (HWND h = ::GetTopWindow(client); h; h = ::GetWindow(h, GW_HWNDNEXT))
            out.push_back(h);
        return out;
    }

    // Does nothing for a null child, the already-active child, or a window that is not a child of
    // this client. The old child is deactivated before active changes. The new one is raised and
    // notified after. The new child takes the focus only when the frame is the active window or no
    // window is active.
    void Activate(HWND client, HWND child) {
        if (active && !::IsWindow(active))
            active = nullptr;
        if (!child || child == active || ::GetParent(child) != client)
            return;
        HWND old = active;
        if (old) {
            ::SendMessage(old, WM_NCACTIVATE, FALSE, 0);
            ::SendMessage(old, WM_MDIACTIVATE, (WPARAM)old, (LPARAM)child);
        }
        active = child;
        // A maximised child hands its state to the next one.
        if (old && ::IsZoomed(old) && !::IsZoomed(child))
            ::ShowWindow(child, SW_SHOWMAXIMIZED);
        ::SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        ::SendMessage(child, WM_NCACTIVATE, TRUE, 0);
        ::SendMessage(child, WM_MDIACTIVATE, (WPARAM)old, (LPARAM)child);
        HWND frame = ::GetParent(client);
        if (::GetActiveWindow() == frame || !::GetActiveWindow())
            ::SetFocus(child);
    }

    // Picks the first visible child in z-order other than the dying one. If there is none, the
    // dying child's deactivation carries a null lParam, which CMDIChildWnd::OnMDIActivate takes as
    // "no other child" and answers by putting the frame's default menu back.
    void ActivateNext(HWND client, HWND dying) {
        HWND next = nullptr;
        for (HWND k : Children(client)) {
            if (k != dying && ::IsWindowVisible(k)) {
                next = k;
                break;
            }
        }
        if (next) {
            Activate(client, next);
        } else {
            ::SendMessage(dying, WM_NCACTIVATE, FALSE, 0);
            ::SendMessage(dying, WM_MDIACTIVATE, (WPARAM)dying, 0);
            active = nullptr;
        }
    }
};

// std::call_once registers the class at most once, even when called from several threads. The
// factory gives a fresh procedure object each time it is called, so active and the rest of the
// state are not shared through the class.
void EnsureMDIClientClass() {
    static std::once_flag once;
    std::call_once(once, [] {
        platform::WindowClassInfo info;
        info.name = kMDIClientClassName;
        info.background = GetSysColorBrush(COLOR_APPWORKSPACE);
        info.createProcedure = [] { return std::make_unique<MDIClientProcedure>(); };
        platform::RegisterWindowClass(info);
    });
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// CMDIFrameWnd

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
ON_COMMAND(ID_WINDOW_NEW, OnWindowNew)
ON_COMMAND_EX(ID_WINDOW_ARRANGE, OnMDIWindowCmd)
ON_COMMAND_EX(ID_WINDOW_CASCADE, OnMDIWindowCmd)
ON_COMMAND_EX(ID_WINDOW_TILE_HORZ, OnMDIWindowCmd)
ON_COMMAND_EX(ID_WINDOW_TILE_VERT, OnMDIWindowCmd)
END_MESSAGE_MAP()

CMDIFrameWnd::CMDIFrameWnd() = default;

// The context is ignored, so an MDI frame creates no view. Its client area goes to the MDI client
// instead.
BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) {
    return CreateClient(lpcs, nullptr);
}

BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT lpCreateStruct, CMenu* pWindowMenu) {
    EnsureMDIClientClass();
    // The frame's edge belongs to the MDI client.
    ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
    // The MDI client takes the id AFX_IDW_PANE_FIRST, so RecalcLayout sizes it like a view.
    m_hWndMDIClient = ::CreateWindowEx(WS_EX_CLIENTEDGE, kMDIClientClassName, nullptr,
                                       WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, 0, 0,
                                       m_hWnd, (HMENU)(UINT_PTR)AFX_IDW_PANE_FIRST, nullptr, nullptr);
    return m_hWndMDIClient != nullptr;
}

// The active handle is mapped through the permanent window map. A handle with no C++ object, or
// one of another class, gives null. *pbMaximized is written whenever the pointer is non-null,
// including when there is no client.
CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const {
    if (!m_hWndMDIClient) {
        if (pbMaximized)
            *pbMaximized = FALSE;
        return nullptr;
    }
    HWND h = (HWND)::SendMessage(m_hWndMDIClient, WM_MDIGETACTIVE, 0, (LPARAM)pbMaximized);
    CWnd* p = CWnd::FromHandlePermanent(h);
    return p && p->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)) ? static_cast<CMDIChildWnd*>(p) : nullptr;
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate) {
    if (m_hWndMDIClient && pWndActivate)
        ::SendMessage(m_hWndMDIClient, WM_MDIACTIVATE, (WPARAM)pWndActivate->m_hWnd, 0);
}

void CMDIFrameWnd::MDIMaximize(CWnd* pWnd) {
    if (m_hWndMDIClient && pWnd)
        ::SendMessage(m_hWndMDIClient, WM_MDIMAXIMIZE, (WPARAM)pWnd->m_hWnd, 0);
}

void CMDIFrameWnd::MDIRestore(CWnd* pWnd) {
    if (m_hWndMDIClient && pWnd)
        ::SendMessage(m_hWndMDIClient, WM_MDIRESTORE, (WPARAM)pWnd->m_hWnd, 0);
}

void CMDIFrameWnd::MDINext() {
    ::SendMessage(m_hWndMDIClient, WM_MDINEXT, 0, 0);
}
void CMDIFrameWnd::MDICascade() {
    ::SendMessage(m_hWndMDIClient, WM_MDICASCADE, 0, 0);
}
void CMDIFrameWnd::MDITile() {
    ::SendMessage(m_hWndMDIClient, WM_MDITILE, 0, 0);
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
    // The active child while there is one, otherwise the MDI frame itself.
    CMDIChildWnd* pActive = MDIGetActive();
    return pActive ? static_cast<CFrameWnd*>(pActive) : this;
}

HACCEL CMDIFrameWnd::GetDefaultAccelerator() {
    // The child's table, taken from its document template in LoadFrame, wins over the frame's own
    // table.
    CMDIChildWnd* pActive = MDIGetActive();
    if (pActive && pActive->m_hAccelTable)
        return pActive->m_hAccelTable;
    return m_hAccelTable;
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
    if (!(GetStyle() & FWS_ADDTOTITLE))
        return;
    BOOL bMaximized = FALSE;
    CMDIChildWnd* pActive = MDIGetActive(&bMaximized);
    CDocument* pDocument = pActive ? pActive->GetActiveDocument() : nullptr;
    // A maximised child with a document shows as "App - [Report:2]", built from the child's
    // current window text. A normal child uses the usual document title. With no active document
    // only the title is shown.
    if (bAddToTitle && pDocument && bMaximized) {
        // A maximised child shows as "Title - [Document]", as the system's MDI frame writes it.
        CString child;
        pActive->GetWindowText(child);
        CString title = m_strTitle + " - [" + child + "]";
        CString now;
        GetWindowText(now);
        if (now != title)
            SetWindowText(title);
    } else if (bAddToTitle && pDocument) {
        UpdateFrameTitleForDocument(pDocument->GetTitle());
    } else {
        UpdateFrameTitleForDocument(nullptr);
    }
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // Because the child stops before the application, the application is offered the command only
    // once, after the MDI frame's own handlers.
    if (CMDIChildWnd* pActive = MDIGetActive()) {
        if (pActive->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
    }
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

namespace {

// Ctrl+F6 and Ctrl+Tab go to the next child window (with Shift to the previous one), Ctrl+F4 closes the
// active child and Alt+- opens its system menu: each as a system command to the active child, which sees it
// before the default handling does. Closing and the system menu need a child that has a system menu.
BOOL TranslateWindowKeys(CMDIFrameWnd* pFrame, MSG* pMsg) {
    // Only key-down messages are taken; key-up messages and other messages pass through.
    if (!pFrame->m_hWndMDIClient || (pMsg->message != WM_KEYDOWN && pMsg->message != WM_SYSKEYDOWN))
        return FALSE;
    CMDIChildWnd* pActive = pFrame->MDIGetActive();
    if (pActive == nullptr || !pActive->IsWindowEnabled())
        return FALSE;
    // A negative GetKeyState value means the key is down.
    const bool ctrl = ::GetKeyState(VK_CONTROL) < 0;
    const bool shift = ::GetKeyState(VK_SHIFT) < 0;
    // Alt also counts as down when the message's context flag (KF_ALTDOWN in lParam) says so.
    const bool alt = ::GetKeyState(VK_MENU) < 0 || (HIWORD(pMsg->lParam) & KF_ALTDOWN);
    const bool sysMenu = (pActive->GetStyle() & WS_SYSMENU) != 0;
    UINT nCommand = 0;
    LPARAM lParam = 0;
    switch (pMsg->wParam) {
        case VK_F6:
        case VK_TAB:
            if (ctrl && !alt)
                nCommand = shift ? platform::ui::kScPrevWindow : SC_NEXTWINDOW;
            break;
        case VK_F4:
            if (ctrl && !alt && sysMenu)
                nCommand = SC_CLOSE;
            break;
        case VK_OEM_MINUS:
        case VK_SUBTRACT:
            if (alt && !ctrl && sysMenu) {
                nCommand = SC_KEYMENU;
                // SC_KEYMENU with '-' asks the child to open its system menu.
                lParam = '-';
            }
            break;
        default:
            break;
    }
    if (nCommand == 0)
        return FALSE;
    // The command is sent synchronously. The TRUE result keeps the key from being dispatched as
    // well.
    pActive->SendMessage(WM_SYSCOMMAND, nCommand, lParam);
    return TRUE;
}

} // namespace

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg) {
    // Only the frame's own table is used here; the active child translates its own table in
    // CMDIChildWnd::PreTranslateMessage.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && m_hAccelTable &&
        g_frameHooks.translateAccelerator && g_frameHooks.translateAccelerator(m_hWnd, m_hAccelTable, pMsg))
        return TRUE;
    // The window keys of the project windows come after the accelerators, which may take them first.
    if (TranslateWindowKeys(this, pMsg))
        return TRUE;
    return CWnd::PreTranslateMessage(pMsg);
}


void CMDIFrameWnd::OnIdleUpdateCmdUI() {
    // The frame's title comes first, then the active child gets its own idle update.
    CFrameWnd::OnIdleUpdateCmdUI();
    if (CMDIChildWnd* pActive = MDIGetActive())
        pActive->OnIdleUpdateCmdUI();
}

void CMDIFrameWnd::OnWindowNew() {
    CMDIChildWnd* pActive = MDIGetActive();
    CDocument* pDoc = pActive ? pActive->GetActiveDocument() : nullptr;
    // Nothing happens without an active child whose document has a template.
    if (!pDoc || !pDoc->GetDocTemplate())
        return;
    // The template makes a second frame on the same document, with the active child passed as the
    // other frame. The same template then runs its initial update.
    CFrameWnd* pFrame = pDoc->GetDocTemplate()->CreateNewFrame(pDoc, pActive);
    if (pFrame)
        pDoc->GetDocTemplate()->InitialUpdateFrame(pFrame, pDoc);
}

BOOL CMDIFrameWnd::OnMDIWindowCmd(UINT nID) {
    // TRUE marks the command as handled. FALSE lets the command routing go on to the next target.
    switch (nID) {
        case ID_WINDOW_CASCADE:
            MDICascade();
            return TRUE;
        case ID_WINDOW_TILE_HORZ:
        case ID_WINDOW_TILE_VERT:
            MDITile();
            return TRUE;
        case ID_WINDOW_ARRANGE:
            return TRUE;
    }
    return FALSE;
}

// ---------------------------------------------------------------------------------------------------------------
// CMDIChildWnd

IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
ON_WM_MDIACTIVATE()
ON_WM_MOUSEACTIVATE()
ON_WM_SIZE()
ON_WM_CHILDACTIVATE()
END_MESSAGE_MAP()

CMDIChildWnd::CMDIChildWnd() = default;

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const {
    // A child's parent is the MDI client, and the client's parent is the frame. The result is null
    // if that window has no permanent CMDIFrameWnd object.
    HWND client = ::GetParent(m_hWnd);
    HWND frame = client ? ::GetParent(client) : nullptr;
    CWnd* p = CWnd::FromHandlePermanent(frame);
    return p && p->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)) ? static_cast<CMDIFrameWnd*>(p) : nullptr;
}

BOOL CMDIChildWnd::PreCreateWindow(CREATESTRUCT& cs) {
    // Unlike CFrameWnd::PreCreateWindow, no client edge is added.
    if (!cs.lpszClass)
        cs.lpszClass = "AfxFrameOrView";
    if (cs.style & FWS_ADDTOTITLE)
        cs.style |= FWS_PREFIXTITLE;
    return TRUE;
}

BOOL CMDIChildWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CMDIFrameWnd* pParentWnd, CCreateContext* pContext) {
    // Without a parent, the main window is used if it is an MDI frame. Creation fails if no MDI
    // frame with a client is found.
    if (!pParentWnd) {
        CWnd* main = AfxGetMainWnd();
        if (main && main->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)))
            pParentWnd = static_cast<CMDIFrameWnd*>(main);
    }
    if (!pParentWnd || !pParentWnd->m_hWndMDIClient)
        return FALSE;
    m_strTitle = lpszWindowName ? lpszWindowName : "";
    int x = rect.left, y = rect.top, cx = 0, cy = 0;
    if (rect.left != CW_USEDEFAULT) {
        cx = rect.right - rect.left;
        cy = rect.bottom - rect.top;
    } else {
        RECT c;
        ::GetClientRect(pParentWnd->m_hWndMDIClient, &c);
        // Example: with 10 existing children, 10 % 8 = 2, so the new child goes to (40,40). The
        // offset wraps every 8 children. Size is two thirds of the client, but at least 100x80: a
        // 120x90 client gives 100x80 rather than 80x60.
        int n = 0;
        for (HWND h = ::GetTopWindow(pParentWnd->m_hWndMDIClient); h; h = ::GetWindow(h, GW_HWNDNEXT))
            ++n;
        x = y = 20 * (n % 8);
        cx = std::max(100, (int)(c.right - c.left) * 2 / 3);
        cy = std::max(80, (int)(c.bottom - c.top) * 2 / 3);
    }
    // Shown by ActivateFrame once its view is ready.
    dwStyle = (dwStyle | WS_CHILD) & ~(WS_VISIBLE | WS_MAXIMIZE);
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle, x, y, cx, cy, pParentWnd->m_hWndMDIClient,
                    nullptr, (LPVOID)pContext);
}

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                             CCreateContext* pContext) {
    m_nIDHelp = nIDResource;
    CString full;
    if (full.LoadString(nIDResource))
        AfxExtractSubString(m_strTitle, full, 0);
    if (pContext && pContext->m_pNewDocTemplate) {
        // The menu and accelerators come from the document template when the context names one, so
        // every child of a template shares them.
        m_hMenuShared = pContext->m_pNewDocTemplate->m_hMenuShared;
        m_hAccelTable = pContext->m_pNewDocTemplate->m_hAccelTable;
    }
    CMDIFrameWnd* pFrame = nullptr;
    // A parent that is not an MDI frame becomes null, and Create then falls back to the main
    // window.
    if (pParentWnd && pParentWnd->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)))
        pFrame = static_cast<CMDIFrameWnd*>(pParentWnd);
    if (!Create(nullptr, m_strTitle, dwDefaultStyle, rectDefault, pFrame, pContext))
        return FALSE;
    if (!pContext)
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    return TRUE;
}

void CMDIChildWnd::MDIDestroy() {
    // Destruction goes through the client, as in DestroyWindow below.
    HWND client = ::GetParent(m_hWnd);
    ::SendMessage(client, WM_MDIDESTROY, (WPARAM)m_hWnd, 0);
}

void CMDIChildWnd::MDIActivate() {
    if (CMDIFrameWnd* pFrame = GetMDIFrame())
        pFrame->MDIActivate(this);
}

void CMDIChildWnd::MDIMaximize() {
    if (CMDIFrameWnd* pFrame = GetMDIFrame())
        pFrame->MDIMaximize(this);
}

void CMDIChildWnd::MDIRestore() {
    if (CMDIFrameWnd* pFrame = GetMDIFrame())
        pFrame->MDIRestore(this);
}

BOOL CMDIChildWnd::DestroyWindow() {
    if (!m_hWnd)
        return FALSE;
    HWND client = ::GetParent(m_hWnd);
    // The result is TRUE once the message is sent, whatever the client did with it. Only a child
    // whose client is gone is destroyed directly.
    if (client && ::IsWindow(client)) {
        // Through the client, so the next child becomes active first.
        ::SendMessage(client, WM_MDIDESTROY, (WPARAM)m_hWnd, 0);
        return TRUE;
    }
    return CWnd::DestroyWindow();
}

void CMDIChildWnd::ActivateFrame(int nCmdShow) {
    CMDIFrameWnd* pFrame = GetMDIFrame();
    // -1 follows the active child's state: if the active child is maximised, the new one is shown
    // maximised. An already visible child that would show normally is not shown again.
    if (nCmdShow == -1) {
        BOOL bMaximized = FALSE;
        CMDIChildWnd* pActive = pFrame ? pFrame->MDIGetActive(&bMaximized) : nullptr;
        nCmdShow = (pActive && bMaximized) ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
        if (IsWindowVisible() && nCmdShow == SW_SHOWNORMAL)
            nCmdShow = -1;
    }
    if (nCmdShow != -1)
        ShowWindow(nCmdShow);
    // Activates only when this child is not already the active one, so no redundant WM_MDIACTIVATE
    // is sent.
    if (pFrame && pFrame->MDIGetActive() != this)
        pFrame->MDIActivate(this);
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
    CDocument* pDocument = GetActiveDocument();
    // The child's caption is just the document name plus ":n", without the application title. The
    // frame's title is refreshed afterwards in every case.
    if (bAddToTitle && (GetStyle() & FWS_ADDTOTITLE) && pDocument) {
        CString title = pDocument->GetTitle();
        if (m_nWindow > 0) {
            CString n;
            n.Format(":%d", m_nWindow);
            title += n;
        }
        CString now;
        GetWindowText(now);
        if (now != title)
            SetWindowText(title);
    }
    if (CMDIFrameWnd* pFrame = GetMDIFrame())
        pFrame->OnUpdateFrameTitle(bAddToTitle);
}

BOOL CMDIChildWnd::PreTranslateMessage(MSG* pMsg) {
    // The child's table is translated with the frame's handle as the target window. The frame's
    // routing then offers the command to this child first.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && m_hAccelTable &&
        g_frameHooks.translateAccelerator) {
        CMDIFrameWnd* pFrame = GetMDIFrame();
        if (pFrame && g_frameHooks.translateAccelerator(pFrame->m_hWnd, m_hAccelTable, pMsg))
            return TRUE;
    }
    return CWnd::PreTranslateMessage(pMsg);
}

void CMDIChildWnd::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd) {
    // On deactivation the view is told before the title and menu change.
    CView* pActiveView = GetActiveView();
    if (!bActivate && pActiveView)
        pActiveView->OnActivateView(FALSE, pActiveView, pActiveView);
    // A child giving way to another child still shows its document in the title.
    OnUpdateFrameTitle(bActivate || pActivateWnd != nullptr);
    CMDIFrameWnd* pFrame = GetMDIFrame();
    // On activation the view is told only when the frame is the active top-level window.
    if (bActivate && pActiveView && pFrame && ::GetActiveWindow() == pFrame->m_hWnd)
        pActiveView->OnActivateView(TRUE, pActiveView, pActiveView);
    // The frame's menu bar: the document's menu while a child is active, the frame's own with none.
    if (pFrame && pFrame->m_hWndMDIClient) {
        // The shared menu goes on when the child activates. The default menu returns only when no
        // other child is taking over, which is the null lParam sent by ActivateNext.
        if (bActivate && m_hMenuShared)
            ::SendMessage(pFrame->m_hWndMDIClient, WM_MDISETMENU, (WPARAM)m_hMenuShared, 0);
        else if (!bActivate && !pActivateWnd && pFrame->m_hMenuDefault)
            ::SendMessage(pFrame->m_hWndMDIClient, WM_MDISETMENU, (WPARAM)pFrame->m_hMenuDefault, 0);
        ::DrawMenuBar(pFrame->m_hWnd);
    }
}

int CMDIChildWnd::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
    int r = CFrameWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
    // A no-activate result passes through unchanged. Any other click on an inactive child makes it
    // the active MDI child.
    if (r == MA_NOACTIVATE || r == MA_NOACTIVATEANDEAT)
        return r;
    CMDIFrameWnd* pFrame = GetMDIFrame();
    if (pFrame && pFrame->MDIGetActive() != this)
        MDIActivate();
    return r;
}

void CMDIChildWnd::OnSize(UINT nType, int cx, int cy) {
    CFrameWnd::OnSize(nType, cx, cy);
    if (CMDIFrameWnd* pFrame = GetMDIFrame()) {
        // A maximise or restore changes the frame's title between "App - [doc]" and the plain
        // form, so the title is rebuilt on every size change.
        pFrame->OnUpdateFrameTitle(TRUE);
        // A maximised child shows its system menu and buttons on the frame's menu bar.
        if (pFrame->GetSafeHwnd())
            ::DrawMenuBar(pFrame->m_hWnd);
    }
}

void CMDIChildWnd::OnChildActivate() {
    // WM_CHILDACTIVATE is left to the default handling.
    Default();
}

// ---------------------------------------------------------------------------------------------------------------
// CMiniFrameWnd

IMPLEMENT_DYNCREATE(CMiniFrameWnd, CFrameWnd)

CMiniFrameWnd::CMiniFrameWnd() = default;

BOOL CMiniFrameWnd::Create(LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle, const RECT& rect,
                           CWnd* pParentWnd, UINT nID) {
    // Forwards to CreateEx with no extended style.
    return CreateEx(0, lpClassName, lpWindowName, dwStyle, rect, pParentWnd, nID);
}

BOOL CMiniFrameWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle,
                             const RECT& rect, CWnd* pParentWnd, UINT nID) {
    m_strTitle = lpWindowName ? lpWindowName : "";
    HWND parent = pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr;
    // The tool-window style is always added. nID is passed as a child id only for WS_CHILD
    // windows, because for other windows this parameter is a menu handle. No create context is
    // passed, so OnCreateClient creates no view.
    return CWnd::CreateEx(dwExStyle | WS_EX_TOOLWINDOW, lpClassName, lpWindowName, dwStyle, rect.left,
                          rect.top, rect.right - rect.left, rect.bottom - rect.top, parent,
                          (dwStyle & WS_CHILD) ? (HMENU)(UINT_PTR)nID : nullptr, nullptr);
}
