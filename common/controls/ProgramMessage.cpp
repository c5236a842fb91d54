// The message seam: the editor's handler when one is installed, else a message box with the text.
#include "common/controls/ProgramMessage.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/Wnd.h"

namespace {

ProgramMessageHandler& Handler() {
    static ProgramMessageHandler handler;
    return handler;
}

} // namespace

void SetProgramMessageHandler(ProgramMessageHandler handler) {
    Handler() = std::move(handler);
}

void ShowProgramMessage(CWnd* pParent, const CString& strText) {
    if (Handler()) {
        Handler()(pParent, strText);
        return;
    }
    ::MessageBox(pParent ? pParent->GetSafeHwnd() : nullptr, strText, nullptr, MB_OK | MB_ICONEXCLAMATION);
}

void ShowProgramMessage(CWnd* pParent, UINT nStringId) {
    CString strText;
    strText.LoadString(nStringId);
    ShowProgramMessage(pParent, strText);
}
