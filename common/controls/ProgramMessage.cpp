// The message seam: the sink given, else the default one, else a message box with the text.
#include "common/controls/ProgramMessage.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/Wnd.h"

void ShowProgramMessage(CWnd* pParent, const CString& strText, IMessageSink* pSink) {
    if (pSink == nullptr)
        pSink = DefaultMessageSink();
    if (pSink) {
        pSink->ShowMessage(strText, CString(), pParent);
        return;
    }
    ::MessageBox(pParent ? pParent->GetSafeHwnd() : nullptr, strText, nullptr, MB_OK | MB_ICONEXCLAMATION);
}

void ShowProgramMessage(CWnd* pParent, UINT nStringId, IMessageSink* pSink) {
    CString strText;
    strText.LoadString(nStringId);
    ShowProgramMessage(pParent, strText, pSink);
}
