// The message queue of a thread and the calls on it: GetMessage/PeekMessage, PostMessage (from any thread),
// PostThreadMessage, SendMessage (window thread only), TranslateMessage, DispatchMessage, WM_QUIT, and the
// per-window timers. A queue hands out, in this order: characters made by TranslateMessage, posted messages,
// input, WM_QUIT, WM_PAINT for a window with an update area, and WM_TIMER for the timer due first (ties: the
// window made first, then the lower id). Timers run on the platform clock.
#pragma once

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"
#include "platform/ui/Messages.h"

#include <cstdint>
#include <functional>
#include <vector>

BOOL GetMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
BOOL PeekMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg);
// Queued for the window's thread; FALSE (and the drop hook runs) when hWnd names no window.
BOOL PostMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// Queued with no window for the thread; FALSE when the thread has no queue.
BOOL PostThreadMessage(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
BOOL TranslateMessage(const MSG* lpMsg);
LRESULT DispatchMessage(const MSG* lpMsg);
void PostQuitMessage(int nExitCode);
BOOL WaitMessage();
LONG GetMessageTime();
DWORD GetMessagePos();
BOOL InSendMessage();

// Sets (or restarts with the new period) timer nIDEvent of the window; callable from any thread. The period
// is at least 10 ms. Returns nIDEvent (1 for id 0, which is a valid id), 0 when hWnd names no window.
UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc);
// FALSE when the window has no such timer.
BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent);

namespace platform {

// Runs fn on the window thread's pump (before any message waiting there); callable from any thread.
void RunOnWindowThread(std::function<void()> fn);

// Called for every posted message that can no longer be delivered because its window is gone (at post time on
// the posting thread, or when the message's turn comes on the window thread), so heap parameters can be
// freed.
using DroppedMessageHook = std::function<void(const MSG&)>;
void SetDroppedMessageHook(DroppedMessageHook hook);
// The dropped messages recorded since the last clear (at most the last 1000).
std::vector<MSG> DroppedMessages();
void ClearDroppedMessages();

struct TimerInfo {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    UINT period = 0;
    int64_t dueMicros = 0; // on the platform clock's monotonic time
};
// The timers of the calling thread's queue (of one window when hWnd is given), in due order.
std::vector<TimerInfo> GetTimers(HWND hWnd = nullptr);
// The earliest due time of the calling thread's timers; false when none is armed.
bool NextTimerDue(int64_t* dueMicros);
// True when the calling thread's queue would hand out a message now.
bool HasQueuedWork();

// The modal loops running on this thread, innermost last (dialogs, message boxes).
struct ModalContext {
    HWND hwnd = nullptr;
    UINT templateId = 0; // the dialog template (0: a box or a window without one)
    CString caption;
};
const std::vector<ModalContext>& ModalStack();
void PushModal(const ModalContext& context);
void PopModal();

// Called on the pumping thread when its queue is empty and it is about to block. Returns true when it changed
// something (the pump looks again), false to block. Tests use it to fail an unanswered modal dialog instead
// of hanging.
using IdleWaitHook = std::function<bool()>;
void SetIdleWaitHook(IdleWaitHook hook);
// Blocks until the calling thread's queue has work (running the idle-wait hook first).
void WaitForQueuedWork();

// One message through the thread object's pre-translation, TranslateMessage and DispatchMessage; blocks until
// a message comes. FALSE on WM_QUIT.
BOOL PumpOneMessage();
// Runs every message there is, then the thread's idle processing, until nothing is left. Stops at WM_QUIT,
// which stays queued. Returns the number of messages handled.
int PumpUntilIdle();

} // namespace platform
