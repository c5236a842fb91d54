// CCmdTarget, message maps and CCmdUI. A message map is a static table per class, chained to its base class's
// table; each entry names the message (or command and notification code, id range) and a small thunk that
// unpacks the parameters and calls the member handler with MFC's signature. The thunks are type-checked
// lambdas, so a handler with the wrong signature fails to compile instead of misbehaving.
#pragma once

#include "platform/core/Geometry.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"
#include "platform/ui/Messages.h"

class CCmdTarget;
class CCmdUI;
class CWnd;
class CMenu;
class CDC;
class CScrollBar;

// What OnCmdMsg found when asked only whether a handler exists.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget = nullptr;
};

// The extra data of a WM_NOTIFY routed through OnCmdMsg.
struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

namespace platform {

// One call into a message-map handler: the message and, for command entries, the id and code routed.
struct MessageCall {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    UINT nID = 0;
    int nCode = 0;
    void* pExtra = nullptr; // CCmdUI* for update entries, AFX_NOTIFY* for notifications
    LRESULT result = 0;
    // Set when OnCmdMsg only asks whether the entry takes nID (AFX_CMDHANDLERINFO given): the thunk answers
    // without running the command. Only entries marked bAnswersQuery are asked.
    bool query = false;
};

// Calls the handler; returns FALSE when the handler declined (the _EX forms) so routing goes on.
using MessageThunk = BOOL (*)(CCmdTarget* target, MessageCall& call);

} // namespace platform

struct AFX_MSGMAP_ENTRY {
    UINT nMessage; // window message; WM_COMMAND/WM_NOTIFY for commands; +WM_REFLECT_BASE for reflected ones
    UINT nCode;    // control notification or command code (CN_UPDATE_COMMAND_UI for update handlers)
    UINT nID;      // first control or command id
    UINT nLastID;  // last id of a range (== nID otherwise)
    platform::MessageThunk pfn; // nullptr ends the table
    // A command entry that tells for itself which ids of its range it takes (ON_COMMAND_EX_RANGE_QUERY); any
    // other entry counts as taking every id of its range.
    bool bAnswersQuery;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// WM_CTLCOLOR: the single map code under which every WM_CTLCOLORxxx message reaches OnCtlColor.
constexpr UINT WM_CTLCOLOR = 0x0019;

#define DECLARE_MESSAGE_MAP()                                                                                \
protected:                                                                                                   \
    static const AFX_MSGMAP* GetThisMessageMap();                                                            \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                               \
    const AFX_MSGMAP* theClass::GetMessageMap() const {                                                      \
        return GetThisMessageMap();                                                                          \
    }                                                                                                        \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                                        \
        using ThisClass [[maybe_unused]] = theClass;                                                         \
        using TheBaseClass = baseClass;                                                                      \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                                                    \
    { 0, 0, 0, 0, nullptr, false }                                                                           \
    }                                                                                                        \
    ;                                                                                                        \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]};            \
    return &messageMap;                                                                                      \
    }

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget();
    ~CCmdTarget() override;

    // Routes a command, update request or notification to this object's map; overrides extend the route
    // (frames to their view, views to their document) and call the base for their own map.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

    // Our helper: the first entry of this object's map chain for a window message (nullptr when none).
    const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT nMessage, UINT nCode = 0, UINT nID = 0) const;

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
};

// The command-UI of one item (menu item, toolbar button, other window): update handlers call Enable,
// SetCheck, SetRadio and SetText on it. The base applies the state to m_pOther when set, and to a menu
// through the menu module's hooks.
class CCmdUI {
public:
    UINT m_nID = 0;
    UINT m_nIndex = 0;
    CMenu* m_pMenu = nullptr;
    CMenu* m_pSubMenu = nullptr;
    CMenu* m_pParentMenu = nullptr;
    CWnd* m_pOther = nullptr;
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;
    UINT m_nIndexMax = 0;

    CCmdUI() = default;
    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1);
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCTSTR lpszText);
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Runs the update handler reached from pTarget; with bDisableIfNoHndler an item whose command has no
    // handler at all is disabled. Returns TRUE when an update handler ran.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
};

namespace platform {

// A CCmdUI that only records what the update handler said (default: enabled, unchecked, no text).
class CmdUIState : public CCmdUI {
public:
    BOOL m_bEnabled = TRUE;
    int m_nCheck = 0;
    BOOL m_bRadio = FALSE;
    BOOL m_bTextSet = FALSE;
    CString m_strText;
    BOOL m_bUpdated = FALSE; // an update handler ran

    void Enable(BOOL bOn = TRUE) override {
        m_bEnabled = bOn;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int nCheck = 1) override { m_nCheck = nCheck; }
    void SetRadio(BOOL bOn = TRUE) override {
        m_bRadio = bOn;
        m_nCheck = bOn ? 1 : 0;
    }
    void SetText(LPCTSTR lpszText) override {
        m_bTextSet = TRUE;
        m_strText = lpszText ? lpszText : "";
    }
};

// The menu module applies command-UI states to its items through these (unset: menu items are left alone).
struct CmdUIMenuHooks {
    void (*enable)(CCmdUI& ui, BOOL bOn) = nullptr;
    void (*setCheck)(CCmdUI& ui, int nCheck) = nullptr;
    void (*setRadio)(CCmdUI& ui, BOOL bOn) = nullptr;
    void (*setText)(CCmdUI& ui, LPCTSTR lpszText) = nullptr;
};
void SetCmdUIMenuHooks(const CmdUIMenuHooks& hooks);

} // namespace platform

#include "platform/ui/MessageMapMacros.h"
