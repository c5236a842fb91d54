// CMessageDialogSink: the message sink an editor installs for the objects given none (SetDefaultMessageSink):
// its message dialog, CMessageDlg on the editor's template and face, over the window the message belongs to,
// with the caller's caption or the template's.
#pragma once

#include "common/controls/MessageSink.h"

class CMessageDialogSink : public IMessageSink {
public:
    CMessageDialogSink(); // QuarnFBD's dialog (template 776)
    CMessageDialogSink(UINT nTemplate, const char* pszFace);
    void ShowMessage(const CString& strText, const CString& strCaption, CWnd* pParent) override;

private:
    UINT m_nTemplate;
    const char* m_pszFace;
};
