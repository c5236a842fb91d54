// Dropped files: each drop is kept in a table under the number its HDROP carries, so a handle freed twice or
// never made is passed over instead of freeing memory that is not a drop.
#include "platform/ui/DropFiles.h"

#include "platform/ui/Input.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/WindowTable.h"

#include <cstring>
#include <map>

using namespace platform::ui;

namespace {

// One drop as DragQueryFile and DragQueryPoint report it: the file names in the order given, and
// the drop point in the target's client coordinates.
struct Drop {
    POINT client{0, 0};
    bool inClient = false;
    std::vector<CString> files;
};

// Live drops keyed by the id posted as the HDROP; next is the last id handed out, so ids grow by 4
// from 0x4000 and stay distinct while the counter runs.
struct DropTable {
    uintptr_t next = 0x4000;
    std::map<uintptr_t, Drop> drops;
};

// Heap-allocated and never freed, so the table stays usable during static destruction.
DropTable& Table() {
    static DropTable* t = new DropTable;
    return *t;
}

// The HDROP is used only as a key, so a freed or never-issued handle yields nullptr and is never
// dereferenced.
Drop* Find(HDROP h) {
    auto& drops = Table().drops;
    auto it = drops.find((uintptr_t)h);
    return it == drops.end() ? nullptr : &it->second;
}

bool AcceptsFiles(HWND h) {
    return (::GetWindowLong(h, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) != 0;
}

} // namespace

UINT DragQueryFile(HDROP hDrop, UINT iFile, LPSTR lpszFile, UINT cch) {
    const Drop* d = Find(hDrop);
    if (d == nullptr)
        return 0;
    // This index asks for the file count, not for a name.
    if (iFile == 0xFFFFFFFFu)
        return (UINT)d->files.size();
    if (iFile >= d->files.size())
        return 0;
    const CString& name = d->files[iFile];
    const UINT length = (UINT)name.GetLength();
    if (lpszFile == nullptr)
        return length;
    if (cch == 0)
        return 0;
    // At most cch - 1 bytes, leaving room for the zero: a 10-byte name with cch 5 copies 4 bytes
    // and the zero, and returns 4.
    const UINT n = length < cch - 1 ? length : cch - 1;
    std::memcpy(lpszFile, (const char*)name, n);
    lpszFile[n] = '\0';
    return n;
}

BOOL DragQueryPoint(HDROP hDrop, LPPOINT lppt) {
    const Drop* d = Find(hDrop);
    if (d == nullptr || lppt == nullptr)
        return FALSE;
    *lppt = d->client;
    return d->inClient ? TRUE : FALSE;
}

// Erasing an absent key does nothing, so a second DragFinish on the same handle is passed over.
void DragFinish(HDROP hDrop) {
    Table().drops.erase((uintptr_t)hDrop);
}

void DragAcceptFiles(HWND hWnd, BOOL fAccept) {
    const LONG ex = ::GetWindowLong(hWnd, GWL_EXSTYLE);
    ::SetWindowLong(hWnd, GWL_EXSTYLE, fAccept ? (ex | WS_EX_ACCEPTFILES) : (ex & ~(LONG)WS_EX_ACCEPTFILES));
}

namespace platform {

HWND DropTargetAt(POINT screen) {
    // Up the parents only, never from a top-level window on to its owner.
    HWND h = MouseTargetFromPoint(screen, nullptr);
    const HWND top = h ? TopLevelOf(h) : nullptr;
    // The walk stops after the top-level window, so an owner window is never reached.
    for (; h; h = h == top ? nullptr : ::GetParent(h)) {
        if (!AcceptsFiles(h))
            continue;
        // The first window that accepts files decides: when it or its top-level window is
        // disabled, no window takes the drop, not even a parent further up.
        return ::IsWindowEnabled(h) && ::IsWindowEnabled(top) ? h : nullptr;
    }
    return nullptr;
}

bool DropFiles(POINT screen, const std::vector<CString>& files) {
    HWND target = DropTargetAt(screen);
    if (target == nullptr || files.empty())
        return false;
    Drop d;
    d.files = files;
    d.client = screen;
    ::ScreenToClient(target, &d.client);
    RECT client{};
    ::GetClientRect(target, &client);
    // This is what DragQueryPoint returns.
    d.inClient = ::PtInRect(&client, d.client) != FALSE;
    DropTable& t = Table();
    t.next += 4;
    const uintptr_t id = t.next;
    t.drops.emplace(id, std::move(d));
    // A drop that could not be posted is removed at once, since no handler will ever call
    // DragFinish on it and PendingDrops would otherwise count it.
    if (!::PostMessage(target, WM_DROPFILES, (WPARAM)id, 0)) {
        t.drops.erase(id);
        return false;
    }
    return true;
}

size_t PendingDrops() {
    return Table().drops.size();
}

} // namespace platform
