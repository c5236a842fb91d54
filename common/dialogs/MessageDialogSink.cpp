// The editors' default message sink: each message in a dialog of its own, so a message that comes while
// another is up takes nothing from under it.
#include "common/dialogs/MessageDialogSink.h"

#include "common/dialogs/MessageDlg.h"

#include <memory>

CMessageDialogSink::CMessageDialogSink() : m_nTemplate(CMessageDlg::IDD), m_pszFace(nullptr) {}

CMessageDialogSink::CMessageDialogSink(UINT nTemplate, const char* pszFace)
    : m_nTemplate(nTemplate), m_pszFace(pszFace) {}

void CMessageDialogSink::ShowMessage(const CString& strText, const CString& strCaption, CWnd* pParent) {
    // No face given: QuarnFBD's dialog as its own constructor makes it.
    const auto dlg = m_pszFace ? std::make_unique<CMessageDlg>(m_nTemplate, m_pszFace, pParent)
                               : std::make_unique<CMessageDlg>(pParent);
    dlg->m_strText = strText;
    dlg->m_strCaption = strCaption;
    dlg->DoModal();
}
