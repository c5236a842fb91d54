#include "common/app/PostedText.h"

#include "common/link/RelayProtocol.h"

#include "platform/ui/MessageQueue.h"
#include "platform/ui/Ui.h"

#include <atomic>
#include <memory>

namespace posted {

static_assert(kMsgShowText == CRelayProtocol::kMsgShowText);

namespace {

std::atomic<bool> g_bDropHook{false};

void FreeText(WPARAM wParam) {
    delete reinterpret_cast<CString*>(wParam);
}

} // namespace

void ShowPostedText(WPARAM wParam, int& bShowing, const std::function<void(const CString&)>& show) {
    const std::unique_ptr<CString> pText(reinterpret_cast<CString*>(wParam));
    if (bShowing || !pText)
        return;
    bShowing = 1;
    show(*pText);
    bShowing = 0;
}

void InstallDropHook() {
    platform::SetDroppedMessageHook([](const MSG& msg) {
        if (msg.message == kMsgShowText)
            FreeText(msg.wParam);
    });
    g_bDropHook = true;
}

void RemoveDropHook() {
    g_bDropHook = false;
    platform::SetDroppedMessageHook(nullptr);
}

void ShowPendingTexts() {
    CWnd* pMain = AfxGetMainWnd();
    const HWND hMain = pMain ? pMain->GetSafeHwnd() : nullptr;
    if (hMain == nullptr)
        return;
    MSG msg;
    while (::PeekMessage(&msg, hMain, kMsgShowText, kMsgShowText, PM_REMOVE))
        ::DispatchMessage(&msg);
}

void PostToMainWindow(UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* pMain = AfxGetMainWnd();
    const HWND hMain = pMain ? pMain->GetSafeHwnd() : nullptr;
    if (hMain && ::PostMessage(hMain, message, wParam, lParam))
        return;
    // A refused post went through the drop hook when one is installed.
    if (message == kMsgShowText && (!hMain || !g_bDropHook))
        FreeText(wParam);
}

} // namespace posted
