// Accelerator tables in a handle table; translation compares the key and the exact Shift, Ctrl and Alt state
// of the key message being handled.
#include "platform/ui/Accelerator.h"

#include "platform/os/Resource.h"
#include "platform/ui/Input.h"
#include "platform/ui/MessageQueue.h"

#include <map>
#include <mutex>
#include <vector>

namespace {

struct Tables {
    std::mutex mutex;
    std::map<HACCEL, std::vector<ACCEL>> tables;
    uintptr_t next = 0xACC0;
};

Tables& AccelTables() {
    static Tables* t = new Tables;
    return *t;
}

HACCEL Store(std::vector<ACCEL> entries) {
    auto& t = AccelTables();
    std::lock_guard lock(t.mutex);
    t.next += 4;
    auto h = (HACCEL)t.next;
    t.tables[h] = std::move(entries);
    return h;
}

bool FindAccelTable(HACCEL h, std::vector<ACCEL>& out) {
    auto& t = AccelTables();
    std::lock_guard lock(t.mutex);
    auto it = t.tables.find(h);
    if (it == t.tables.end())
        return false;
    out = it->second;
    return true;
}

} // namespace

HACCEL LoadAccelerators(HINSTANCE hInstance, LPCTSTR lpTableName) {
    if ((UINT_PTR)lpTableName > 0xFFFF)
        return nullptr;
    UINT id = (UINT)(UINT_PTR)lpTableName;
    auto table =
        hInstance ? platform::LoadAcceleratorTable(hInstance, id) : platform::LoadAcceleratorTable(id);
    if (!table && hInstance)
        table = platform::LoadAcceleratorTable(id);
    if (!table)
        return nullptr;
    std::vector<ACCEL> entries;
    for (const auto& e : table->entries)
        entries.push_back(ACCEL{e.flags, e.key, e.command});
    return Store(std::move(entries));
}

HACCEL CreateAcceleratorTable(LPACCEL paccel, int cAccel) {
    if (!paccel || cAccel <= 0)
        return nullptr;
    return Store(std::vector<ACCEL>(paccel, paccel + cAccel));
}

BOOL DestroyAcceleratorTable(HACCEL hAccel) {
    auto& t = AccelTables();
    std::lock_guard lock(t.mutex);
    return t.tables.erase(hAccel) ? TRUE : FALSE;
}

int CopyAcceleratorTable(HACCEL hAccelSrc, LPACCEL lpAccelDst, int cAccelEntries) {
    std::vector<ACCEL> entries;
    if (!FindAccelTable(hAccelSrc, entries))
        return 0;
    if (!lpAccelDst)
        return (int)entries.size();
    int n = std::min<int>(cAccelEntries, (int)entries.size());
    for (int i = 0; i < n; ++i)
        lpAccelDst[i] = entries[(size_t)i];
    return n;
}

int TranslateAccelerator(HWND hWnd, HACCEL hAccTable, LPMSG lpMsg) {
    if (!lpMsg || !hWnd)
        return 0;
    UINT m = lpMsg->message;
    bool keyDown = m == WM_KEYDOWN || m == WM_SYSKEYDOWN;
    bool character = m == WM_CHAR || m == WM_SYSCHAR;
    if (!keyDown && !character)
        return 0;
    std::vector<ACCEL> entries;
    if (!FindAccelTable(hAccTable, entries))
        return 0;
    const bool shift = ::GetKeyState(VK_SHIFT) < 0;
    const bool ctrl = ::GetKeyState(VK_CONTROL) < 0;
    const bool alt = ::GetKeyState(VK_MENU) < 0 || (HIWORD(lpMsg->lParam) & KF_ALTDOWN);
    for (const ACCEL& a : entries) {
        bool match;
        if (a.fVirt & FVIRTKEY) {
            match = keyDown && a.key == (WORD)lpMsg->wParam && ((a.fVirt & FSHIFT) != 0) == shift &&
                    ((a.fVirt & FCONTROL) != 0) == ctrl && ((a.fVirt & FALT) != 0) == alt;
        } else {
            match = character && a.key == (WORD)(lpMsg->wParam & 0xFFFF) && ((a.fVirt & FALT) != 0) == alt;
        }
        if (!match)
            continue;
        ::SendMessage(hWnd, a.cmd >= 0xF000 ? WM_SYSCOMMAND : WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
        return 1;
    }
    return 0;
}

namespace platform {
size_t LiveAcceleratorTableCount() {
    auto& t = AccelTables();
    std::lock_guard lock(t.mutex);
    return t.tables.size();
}
} // namespace platform
