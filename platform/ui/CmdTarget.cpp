// Message-map lookup and command routing of CCmdTarget, and the base CCmdUI. Lookups walk the class's table
// and then its base classes' tables; the first matching entry wins, so a derived class overrides its base.
#include "platform/ui/CmdTarget.h"

#include "platform/ui/Input.h"
#include "platform/ui/Wnd.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

CCmdTarget::CCmdTarget() = default;
CCmdTarget::~CCmdTarget() = default;

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr, false}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const {
    return GetThisMessageMap();
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT nMessage, UINT nCode, UINT nID) const {
    for (const AFX_MSGMAP* map = GetMessageMap(); map;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn; ++e) {
            if (e->nMessage == nMessage && e->nCode == nCode && nID >= e->nID && nID <= e->nLastID)
                return e;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // Which entries qualify: update handlers, notifications (code in the low word, message in the high word,
    // WM_NOTIFY or a reflected message), or commands and control notifications of WM_COMMAND.
    UINT nMessage;
    bool update = nCode == CN_UPDATE_COMMAND_UI;
    WORD wCode;
    if (update) {
        nMessage = WM_COMMAND;
        wCode = 0;
    } else if (HIWORD((DWORD)nCode) != 0) {
        nMessage = HIWORD((DWORD)nCode);
        wCode = LOWORD((DWORD)nCode);
    } else {
        nMessage = WM_COMMAND;
        wCode = LOWORD((DWORD)nCode);
    }
    for (const AFX_MSGMAP* map = GetMessageMap(); map;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn; ++e) {
            if (e->nMessage != nMessage || nID < e->nID || nID > e->nLastID)
                continue;
            if (update) {
                if (e->nCode != (UINT)CN_UPDATE_COMMAND_UI)
                    continue;
            } else {
                if (nMessage == WM_COMMAND && e->nCode == (UINT)CN_UPDATE_COMMAND_UI)
                    continue;
                if ((WORD)e->nCode != wCode)
                    continue;
            }
            if (pHandlerInfo) {
                // Only asked whether a handler exists: an entry that knows which ids of its range it takes
                // answers; when it declines, this object has no handler (as when its _EX handler declines).
                if (e->bAnswersQuery) {
                    platform::MessageCall query;
                    query.message = nMessage;
                    query.nID = nID;
                    query.nCode = nCode;
                    query.pExtra = pExtra;
                    query.query = true;
                    if (!e->pfn(this, query))
                        return FALSE;
                }
                pHandlerInfo->pTarget = this;
                return TRUE;
            }
            platform::MessageCall call;
            call.message = nMessage;
            call.nID = nID;
            call.nCode = nCode;
            call.pExtra = pExtra;
            if (e->pfn(this, call))
                return TRUE;
            // An _EX handler or an update handler that continued routing: look no further in this object.
            return FALSE;
        }
    }
    return FALSE;
}

void CCmdTarget::BeginWaitCursor() {
    platform::WaitCursor(+1);
}
void CCmdTarget::EndWaitCursor() {
    platform::WaitCursor(-1);
}
void CCmdTarget::RestoreWaitCursor() {
    platform::WaitCursor(0);
}

// ---------------------------------------------------------------------------------------------------------------
// CCmdUI

namespace {
platform::CmdUIMenuHooks g_menuHooks;
}

void platform::SetCmdUIMenuHooks(const CmdUIMenuHooks& hooks) {
    g_menuHooks = hooks;
}

void CCmdUI::Enable(BOOL bOn) {
    if (m_pMenu) {
        if (g_menuHooks.enable)
            g_menuHooks.enable(*this, bOn);
    } else if (m_pOther) {
        // Disabling the window that has the focus moves the focus on to the parent dialog's next control.
        if (!bOn && ::GetFocus() == m_pOther->m_hWnd) {
            CWnd* pParent = m_pOther->GetParent();
            if (pParent)
                pParent->SendMessage(WM_NEXTDLGCTL, 0, FALSE);
        }
        m_pOther->EnableWindow(bOn);
    }
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck) {
    if (m_pMenu) {
        if (g_menuHooks.setCheck)
            g_menuHooks.setCheck(*this, nCheck);
    } else if (m_pOther) {
        // Only buttons understand a check; other windows ignore the message.
        m_pOther->SendMessage(BM_SETCHECK, (WPARAM)nCheck, 0);
    }
}

void CCmdUI::SetRadio(BOOL bOn) {
    if (m_pMenu && g_menuHooks.setRadio)
        g_menuHooks.setRadio(*this, bOn);
    else
        SetCheck(bOn ? 1 : 0);
}

void CCmdUI::SetText(LPCTSTR lpszText) {
    if (m_pMenu) {
        if (g_menuHooks.setText)
            g_menuHooks.setText(*this, lpszText);
    } else if (m_pOther) {
        m_pOther->SetWindowText(lpszText);
    }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
    if (m_nID == 0 || !pTarget)
        return TRUE; // separators and the like are left alone
    m_bEnableChanged = FALSE;
    BOOL bResult = pTarget->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    if (!bResult && bDisableIfNoHndler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info;
        // A command nobody handles is shown disabled.
        Enable(pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
    }
    return bResult;
}
