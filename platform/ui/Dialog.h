// CDialog from the resource templates of the program's packs: modal (DoModal runs a nested loop and returns
// the EndDialog result after the window is gone) and modeless (Create), OnInitDialog, OnOK/OnCancel with the
// default and cancel buttons, the dialog manager (tab order, groups, Enter and Esc) and data exchange. The
// constructor makes no window, so dialog objects may be built on any thread; only the window calls belong to
// the window thread.
#pragma once

#include "platform/os/ResourceFormat.h"
#include "platform/ui/Wnd.h"

#include <functional>
#include <optional>

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Modeless: creates the window from the template (owner: pParentWnd, else the main window).
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    virtual BOOL Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    // Our forms: a template held in memory (message boxes and the layer's own dialogs).
    BOOL CreateIndirect(const platform::DialogTemplate& dialogTemplate, CWnd* pParentWnd = nullptr);
    BOOL InitModalIndirect(const platform::DialogTemplate& dialogTemplate, CWnd* pParentWnd = nullptr);

    // Runs the dialog modally: IDOK, IDCANCEL or the EndDialog value; -1 when the template is missing or
    // broken.
    virtual INT_PTR DoModal();
    void EndDialog(int nResult);

    virtual BOOL OnInitDialog();
    virtual void OnSetFont(CFont* pFont);
    // Default OnOK: UpdateData(TRUE), then EndDialog(IDOK) only when the exchange succeeded.
    virtual void OnOK();
    virtual void OnCancel();

    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void SetDefID(UINT nID);
    DWORD GetDefID() const;
    // Template coordinates are pixels: nothing to convert.
    void MapDialogRect(LPRECT lpRect) const {}
    void SetHelpID(UINT nIDR) { m_nIDHelp = nIDR; }

    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    UINT m_nIDHelp = 0;
    LPCTSTR m_lpszTemplateName = nullptr;
    CWnd* m_pParentWnd = nullptr;
    // Template id of this dialog (for a template in memory, its help id: 0 unless set).
    UINT GetTemplateId() const;

protected:
    // Loads the template: from memory, else by id through the resource lookup.
    std::optional<platform::DialogTemplate> LoadTemplate() const;
    // Creates the window and its controls and runs WM_INITDIALOG; hidden when bHidden.
    BOOL CreateFromTemplate(const platform::DialogTemplate& t, HWND hWndOwner, bool bHidden);
    // The modal owner (CWnd::GetSafeOwner of the parent: with none, the main window's last active popup);
    // the owner's top-level window, when another, is disabled until PostModal.
    HWND PreModal();
    void PostModal();

    afx_msg LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT HandleSetFont(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    std::optional<platform::DialogTemplate> m_indirect;
    HWND m_hWndOwnerDisabled = nullptr;
    HWND m_hWndTop = nullptr; // the owner's top-level window, disabled by PreModal for the dialog's run
};

namespace platform {

// Runs once a modal dialog is created, initialised and shown, before its loop starts (the testing responder).
// The handler may end the dialog (a button press, EndDialog); it is passed the dialog and its template id.
using ModalDialogHook = std::function<void(CDialog* pDialog, UINT templateId)>;
void SetModalDialogHook(ModalDialogHook hook);

// Ends the modal loop that runs for the window (a dialog or a message box) with the result; FALSE when no
// loop runs for it.
BOOL EndModal(HWND hWnd, int nResult);

// The layer's dialog font (8 pt sans) used when a template names none.
HFONT DefaultDialogFont();

// The window class of dialogs and its default procedure (what CWnd::DefWindowProc reaches for a dialog).
constexpr const char* kDialogClassName = "#32770";
LRESULT DefDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace platform

// Win32 dialog calls.
BOOL EndDialog(HWND hDlg, INT_PTR nResult);
