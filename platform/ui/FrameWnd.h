// Frames: CFrameWnd (menu, accelerators and title from its resource id, the view in its client area, control
// bars laid out by RecalcLayout, command routing view -> frame -> application), CMDIFrameWnd with its MDI
// client, CMDIChildWnd (one document window; the active child gets the commands first) and CMiniFrameWnd.
// Menus and accelerators are loaded and translated through the menu module's hooks, so frames work before and
// without it.
#pragma once

#include "platform/ui/DockSite.h"
#include "platform/ui/Wnd.h"

class CView;
class CDocument;
class CMDIChildWnd;

namespace platform {

// The menu module's services to frames. Unset hooks leave frames without menus and accelerators.
struct FrameMenuHooks {
    HMENU (*loadMenu)(HINSTANCE hInstance, UINT nID) = nullptr;
    BOOL (*destroyMenu)(HMENU hMenu) = nullptr;
    HACCEL (*loadAccelerators)(HINSTANCE hInstance, UINT nID) = nullptr;
    // TRUE when the key message was an accelerator of the table (the command has been sent).
    BOOL (*translateAccelerator)(HWND hWnd, HACCEL hAccel, MSG* pMsg) = nullptr;
    // Runs the command-UI update of a frame's popup menu (WM_INITMENUPOPUP).
    void (*initMenuPopup)(CFrameWnd* pFrame, HMENU hPopup, UINT nIndex, BOOL bSysMenu) = nullptr;
};
void SetFrameMenuHooks(const FrameMenuHooks& hooks);
const FrameMenuHooks& GetFrameMenuHooks();

// The command-UI state of a command as the frame's routing answers it (what a menu item or toolbar button
// would show): runs the update handler; a command with no update handler and no command handler is disabled.
struct CommandState {
    BOOL enabled = TRUE;
    int check = 0;
    BOOL textSet = FALSE;
    CString text;
    BOOL hasUpdateHandler = FALSE;
};
CommandState QueryCommandState(CCmdTarget* pTarget, UINT nID, BOOL bDisableIfNoHandler = TRUE);

} // namespace platform

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd();
    ~CFrameWnd() override;

    static const CRect rectDefault;

    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr, LPCTSTR lpszMenuName = nullptr,
                DWORD dwExStyle = 0, CCreateContext* pContext = nullptr);
    // Title (field 0 of string nIDResource), menu and accelerators nIDResource; the view from pContext.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);

    virtual CFrameWnd* GetActiveFrame();
    CView* GetActiveView() const;
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    virtual CDocument* GetActiveDocument();
    virtual void ActivateFrame(int nCmdShow = -1);
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    virtual void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    void UpdateFrameTitleForDocument(LPCTSTR lpszDocName);
    CString GetTitle() const { return m_strTitle; }
    void SetTitle(LPCTSTR lpszTitle) { m_strTitle = lpszTitle ? lpszTitle : ""; }
    // Shows the text in the status bar's first pane (WM_SETMESSAGESTRING to the frame's message bar).
    void SetMessageText(LPCTSTR lpszText);
    void SetMessageText(UINT nID);
    virtual CWnd* GetMessageBar();
    virtual HACCEL GetDefaultAccelerator();
    BOOL IsFrameWnd() const { return TRUE; }
    void BeginModalState();
    void EndModalState();
    BOOL InModalState() const { return m_cModalStack > 0; }
    // Runs the command-UI update of every control bar (idle time).
    virtual void OnIdleUpdateCmdUI();
    // Docking: rows at the top and bottom, floating bars in mini frames (DockSite.h does the work).
    void EnableDocking(DWORD dwDockStyle) { platform::EnableFrameDocking(this, dwDockStyle); }
    void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = nullptr) {
        platform::DockControlBar(this, pBar, nDockBarID, lpRect);
    }
    void FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle = 0x2000) {
        platform::FloatControlBar(this, pBar, point, dwStyle);
    }
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay) {
        platform::ShowControlBar(this, pBar, bShow, bDelay);
    }
    CControlBar* GetControlBar(UINT nID) { return platform::GetControlBar(this, nID); }

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    CWnd* CreateView(CCreateContext* pContext, UINT nID = 0xE900);
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL DestroyWindow() override;
    void PostNcDestroy() override;

    HMENU m_hMenuDefault = nullptr;
    HACCEL m_hAccelTable = nullptr;
    UINT m_nIDHelp = 0;
    BOOL m_bAutoMenuEnable = TRUE;
    int m_nWindow = -1;
    CRect m_rectBorder;
    CString m_strTitle;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg LRESULT OnInitMenuPopupMessage(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDropFiles(HDROP hDropInfo);
    afx_msg LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIdleUpdateCmdUIMessage(WPARAM wParam, LPARAM lParam);

protected:
    CView* m_pViewActive = nullptr;
    int m_cModalStack = 0;
    bool m_bTitleDirty = false;
    DECLARE_MESSAGE_MAP()
};

class CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIFrameWnd)
public:
    CMDIFrameWnd();
    HWND m_hWndMDIClient = nullptr;

    CMDIChildWnd* MDIGetActive(BOOL* pbMaximized = nullptr) const;
    void MDIActivate(CWnd* pWndActivate);
    void MDIMaximize(CWnd* pWnd);
    void MDIRestore(CWnd* pWnd);
    void MDINext();
    void MDICascade();
    void MDITile();
    BOOL CreateClient(LPCREATESTRUCT lpCreateStruct, CMenu* pWindowMenu);
    CFrameWnd* GetActiveFrame() override;
    HACCEL GetDefaultAccelerator() override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnIdleUpdateCmdUI() override;

    afx_msg void OnWindowNew();
    afx_msg BOOL OnMDIWindowCmd(UINT nID);

protected:
    DECLARE_MESSAGE_MAP()
};

class CMDIChildWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIChildWnd)
public:
    CMDIChildWnd();
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName,
                        DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                        const RECT& rect = rectDefault, CMDIFrameWnd* pParentWnd = nullptr,
                        CCreateContext* pContext = nullptr);
    BOOL LoadFrame(UINT nIDResource,
                   DWORD dwDefaultStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
    CMDIFrameWnd* GetMDIFrame() const;
    void MDIDestroy();
    void MDIActivate();
    void MDIMaximize();
    void MDIRestore();
    void ActivateFrame(int nCmdShow = -1) override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL DestroyWindow() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    CFrameWnd* GetActiveFrame() override { return this; }

    HMENU m_hMenuShared = nullptr;

    afx_msg void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd);
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnChildActivate();

protected:
    DECLARE_MESSAGE_MAP()
};

class CMiniFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMiniFrameWnd)
public:
    CMiniFrameWnd();
    BOOL Create(LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd = nullptr, UINT nID = 0);
    BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd = nullptr, UINT nID = 0);
};

// The class name of the MDI client window.
constexpr const char* kMDIClientClassName = "MDIClient";
