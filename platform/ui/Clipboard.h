// The clipboard: one process-wide text clipboard behind the Win32 calls (OpenClipboard, SetClipboardData with
// CF_TEXT ...), used by the edits' cut, copy and paste. A display back end may bridge it to its own selection
// through the hooks; without one the text lives in the process only. Texts are GB18030 byte strings.
#pragma once

#include "platform/core/WinTypes.h"

#include <functional>
#include <optional>
#include <string>

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_BITMAP = 2;
constexpr UINT CF_OEMTEXT = 7;
constexpr UINT CF_UNICODETEXT = 13;

BOOL OpenClipboard(HWND hWndNewOwner);
BOOL CloseClipboard();
// Empties the clipboard; the clipboard must be open.
BOOL EmptyClipboard();
// Takes a global memory block of zero-terminated text (CF_TEXT or CF_OEMTEXT); the clipboard owns the block
// from then on. NULL for other formats or when the clipboard is not open.
HANDLE SetClipboardData(UINT uFormat, HANDLE hMem);
// A global block of the text, owned by the clipboard (valid until the clipboard changes); NULL when it holds
// no text or is not open.
HANDLE GetClipboardData(UINT uFormat);
BOOL IsClipboardFormatAvailable(UINT format);
int CountClipboardFormats();
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();

namespace platform {

// The clipboard text, or nothing when it holds none.
std::optional<std::string> GetClipboardText();
// Replaces the clipboard contents with a text (also while another window has it open).
void SetClipboardText(const std::string& text);
void ClearClipboard();
// How many times the clipboard received text (tests).
int ClipboardChangeCount();

// A display back end bridges the clipboard: set is called with every new text, get is asked before the
// process text is read (nothing: use the process text).
struct ClipboardHooks {
    std::function<void(const std::string&)> set;
    std::function<std::optional<std::string>()> get;
};
void SetClipboardHooks(const ClipboardHooks& hooks);

} // namespace platform
