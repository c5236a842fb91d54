// The text the relay link posts to the main window from outside the window's call chain: the message
// WM_USER+11 (CRelayProtocol::kMsgShowText) carries a CString made with new in wParam, and from the post on
// the main window owns it. Both editors' main frames show it with ShowPostedText; a text whose window went
// before its turn came, or that could not be posted at all, is freed all the same. Window thread only, but
// for PostToMainWindow, which any thread may call.
#pragma once

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

#include <functional>

namespace posted {

// The message that carries a posted text (CRelayProtocol::kMsgShowText).
inline constexpr UINT kMsgShowText = 0x0400 + 11;

// Takes over the text of a kMsgShowText message and frees it on every path. It is shown through show unless
// a posted text is on screen already (bShowing set): a second failure while the first is told is dropped
// rather than stacked on it.
void ShowPostedText(WPARAM wParam, int& bShowing, const std::function<void(const CString&)>& show);

// For the life of the program: a posted text that can no longer be delivered (its window gone) is freed.
void InstallDropHook();
void RemoveDropHook();

// Shows the texts already posted to the main window and not yet taken: a caller that tells a failure of its
// own (a Write that broke off) after the exchange's message lets that message come first.
void ShowPendingTexts();

// Posts the message to the application's main window. A text that reaches no window is freed here (or by the
// drop hook when the post itself was refused).
void PostToMainWindow(UINT message, WPARAM wParam, LPARAM lParam);

} // namespace posted
