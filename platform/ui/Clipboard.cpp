// The process clipboard: a text and the owner bookkeeping of the Win32 calls. Data handed out through
// GetClipboardData is a global block the clipboard keeps until its contents change.
#include "platform/ui/Clipboard.h"

#include "platform/os/MemoryMap.h"

#include <cstring>
#include <mutex>

namespace {

// All fields are guarded by mutex. openBy is the window holding the clipboard open, owner the
// window that last emptied it, and changes counts each new text.
struct ClipboardState {
    std::mutex mutex;
    std::optional<std::string> text;
    bool open = false;
    HWND openBy = nullptr;
    HWND owner = nullptr;
    HGLOBAL given = nullptr; // the block of the last SetClipboardData
    HGLOBAL handedOut = nullptr;
    int changes = 0;
    platform::ClipboardHooks hooks;
};

ClipboardState& C() {
    // Allocated once and never deleted, so the state outlives static destruction for calls made
    // late in shutdown.
    static ClipboardState* s = new ClipboardState;
    return *s;
}

// Frees both blocks. Any handle from an earlier GetClipboardData is invalid afterwards.
void ReleaseBlocks(ClipboardState& c) {
    if (c.given)
        GlobalFree(c.given);
    if (c.handedOut)
        GlobalFree(c.handedOut);
    c.given = c.handedOut = nullptr;
}

bool IsText(UINT format) {
    return format == CF_TEXT || format == CF_OEMTEXT;
}

std::optional<std::string> CurrentText(ClipboardState& c) {
    // A text returned by the hook wins; an empty result falls back to the process text.
    if (c.hooks.get) {
        if (auto t = c.hooks.get())
            return t;
    }
    return c.text;
}

} // namespace

BOOL OpenClipboard(HWND hWndNewOwner) {
    auto& c = C();
    std::lock_guard lock(c.mutex);
    // Only one opener at a time: a second OpenClipboard fails until CloseClipboard, even from the
    // same window.
    if (c.open)
        return FALSE;
    c.open = true;
    c.openBy = hWndNewOwner;
    return TRUE;
}

BOOL CloseClipboard() {
    auto& c = C();
    std::lock_guard lock(c.mutex);
    if (!c.open)
        return FALSE;
    c.open = false;
    c.openBy = nullptr;
    return TRUE;
}

BOOL EmptyClipboard() {
    auto& c = C();
    std::lock_guard lock(c.mutex);
    if (!c.open)
        return FALSE;
    ReleaseBlocks(c);
    c.text.reset();
    // The window that opened the clipboard becomes its owner.
    c.owner = c.openBy;
    return TRUE;
}

HANDLE SetClipboardData(UINT uFormat, HANDLE hMem) {
    auto& c = C();
    std::function<void(const std::string&)> notify;
    std::string copy;
    {
        std::lock_guard lock(c.mutex);
        if (!c.open || !IsText(uFormat) || !hMem)
            return nullptr;
        const char* p = static_cast<const char*>(GlobalLock(hMem));
        if (!p)
            return nullptr;
        SIZE_T size = GlobalSize(hMem);
        // strnlen stops at the block's size even without a terminator. A size of 0 falls back to
        // strlen.
        size_t n = size ? strnlen(p, size) : std::strlen(p);
        copy.assign(p, n);
        GlobalUnlock(hMem);
        // The previous block is freed unless the same handle is passed again.
        if (c.given && c.given != hMem)
            GlobalFree(c.given);
        c.given = hMem;
        c.text = copy;
        ++c.changes;
        notify = c.hooks.set;
    }
    // The hook runs after unlocking, so it may call clipboard functions without deadlocking on the
    // non-recursive mutex.
    if (notify)
        notify(copy);
    return hMem;
}

HANDLE GetClipboardData(UINT uFormat) {
    auto& c = C();
    std::lock_guard lock(c.mutex);
    if (!c.open || !IsText(uFormat))
        return nullptr;
    auto t = CurrentText(c);
    if (!t)
        return nullptr;
    // Each call frees the previous block, so a handle from an earlier call becomes invalid.
    // Example: "abc" gets a 4-byte block including the terminator.
    if (c.handedOut)
        GlobalFree(c.handedOut);
    c.handedOut = GlobalAlloc(GMEM_MOVEABLE, t->size() + 1);
    if (!c.handedOut)
        return nullptr;
    char* p = static_cast<char*>(GlobalLock(c.handedOut));
    std::memcpy(p, t->data(), t->size());
    p[t->size()] = 0;
    GlobalUnlock(c.handedOut);
    return c.handedOut;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    auto& c = C();
    std::lock_guard lock(c.mutex);
    return IsText(format) && CurrentText(c).has_value();
}

int CountClipboardFormats() {
    // Only text is counted, so the answer is 0 or 1.
    return IsClipboardFormatAvailable(CF_TEXT) ? 1 : 0;
}

HWND GetClipboardOwner() {
    auto& c = C();
    std::lock_guard lock(c.mutex);
    return c.owner;
}

HWND GetOpenClipboardWindow() {
    auto& c = C();
    std::lock_guard lock(c.mutex);
    return c.open ? c.openBy : nullptr;
}

namespace platform {

std::optional<std::string> GetClipboardText() {
    auto& c = C();
    std::lock_guard lock(c.mutex);
    return CurrentText(c);
}

void SetClipboardText(const std::string& text) {
    auto& c = C();
    std::function<void(const std::string&)> notify;
    {
        std::lock_guard lock(c.mutex);
        // Works without opening the clipboard and leaves the owner unchanged.
        ReleaseBlocks(c);
        c.text = text;
        ++c.changes;
        notify = c.hooks.set;
    }
    if (notify)
        notify(text);
}

void ClearClipboard() {
    auto& c = C();
    std::lock_guard lock(c.mutex);
    ReleaseBlocks(c);
    c.text.reset();
    // Unlike EmptyClipboard, this needs no open clipboard, clears the owner, and does not add to
    // the change count.
    c.owner = nullptr;
}

int ClipboardChangeCount() {
    auto& c = C();
    std::lock_guard lock(c.mutex);
    return c.changes;
}

void SetClipboardHooks(const ClipboardHooks& hooks) {
    auto& c = C();
    std::lock_guard lock(c.mutex);
    c.hooks = hooks;
}

} // namespace platform
