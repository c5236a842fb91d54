// MsgWaitForMultipleObjects: a window thread's wait for kernel objects that keeps its queue running. It waits
// until the objects are signalled (one of them, or all with fWaitAll) or the calling thread's queue has work
// (any message, paint, due timer or window-thread closure: every wake mask counts as QS_ALLINPUT), at most
// dwMilliseconds on the platform clock. WAIT_OBJECT_0 + index of a signalled object (WAIT_OBJECT_0 with
// fWaitAll), WAIT_OBJECT_0 + nCount for queue work, WAIT_TIMEOUT, or WAIT_FAILED. The objects must be ones a
// wait takes nothing from (processes, their threads, threads): a helper thread watches them while the caller
// sleeps on its queue, so an auto-reset event or a mutex is refused (ERROR_INVALID_PARAMETER). The launcher
// waits for its editor's process this way. Implemented with the queue (MessageQueue.cpp).
#pragma once

#include "platform/core/WinTypes.h"

constexpr DWORD QS_KEY = 0x0001;
constexpr DWORD QS_MOUSEMOVE = 0x0002;
constexpr DWORD QS_MOUSEBUTTON = 0x0004;
constexpr DWORD QS_POSTMESSAGE = 0x0008;
constexpr DWORD QS_TIMER = 0x0010;
constexpr DWORD QS_PAINT = 0x0020;
constexpr DWORD QS_SENDMESSAGE = 0x0040;
constexpr DWORD QS_HOTKEY = 0x0080;
constexpr DWORD QS_ALLPOSTMESSAGE = 0x0100;
constexpr DWORD QS_ALLINPUT = 0x04FF;

DWORD MsgWaitForMultipleObjects(DWORD nCount, const HANDLE* pHandles, BOOL fWaitAll, DWORD dwMilliseconds,
                                DWORD dwWakeMask);
