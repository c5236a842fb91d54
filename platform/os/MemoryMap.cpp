// Mappings are kernel objects of the handle table; views are tracked by address so UnmapViewOfFile can find
// the mapping they keep alive. Global blocks are tracked by handle so a stray handle is refused, not
// followed.
#include "platform/os/MemoryMap.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <sys/mman.h>

namespace {

class MappingObject : public platform::KernelObject {
public:
    MappingObject(void* base, size_t size) : base(base), size(size) {}
    ~MappingObject() override { ::munmap(base, size); }
    const char* KindName() const override { return "file mapping"; }
    void* base;
    size_t size;
};

struct Views {
    std::mutex mutex;
    std::map<const void*, std::shared_ptr<MappingObject>> byAddress;
};

Views& AllViews() {
    static auto* v = new Views;
    return *v;
}

struct GlobalBlock {
    void* data;
    size_t size;
    int locks = 0;
};

struct GlobalBlocks {
    std::mutex mutex;
    std::map<HGLOBAL, GlobalBlock> blocks;
    uintptr_t next = 1;
};

GlobalBlocks& Blocks() {
    static auto* b = new GlobalBlocks;
    return *b;
}

template <class Info> BOOL FillVersion(Info* info) {
    if (!info || (info->dwOSVersionInfoSize != sizeof(OSVERSIONINFO) &&
                  info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOEX))) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    info->dwMajorVersion = 10;
    info->dwMinorVersion = 0;
    info->dwBuildNumber = 19045;
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
    if (info->dwOSVersionInfoSize == sizeof(OSVERSIONINFOEX)) {
        auto* ex = reinterpret_cast<OSVERSIONINFOEX*>(info);
        ex->wServicePackMajor = 0;
        ex->wServicePackMinor = 0;
        ex->wSuiteMask = 0x0100; // single user
        ex->wProductType = 1;    // workstation
        ex->wReserved = 0;
    }
    return TRUE;
}

} // namespace

HANDLE CreateFileMapping(HANDLE hFile, LPSECURITY_ATTRIBUTES, DWORD flProtect, DWORD dwMaximumSizeHigh,
                         DWORD dwMaximumSizeLow, LPCTSTR) {
    if (hFile != INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    unsigned long long size = ((unsigned long long)dwMaximumSizeHigh << 32) | dwMaximumSizeLow;
    if (size == 0 || size > (1ull << 40) || (flProtect != PAGE_READWRITE && flProtect != PAGE_READONLY)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    void* base = ::mmap(nullptr, (size_t)size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return platform::RegisterKernelObject(std::make_shared<MappingObject>(base, (size_t)size));
}

LPVOID MapViewOfFile(HANDLE hFileMappingObject, DWORD, DWORD dwFileOffsetHigh, DWORD dwFileOffsetLow,
                     SIZE_T dwNumberOfBytesToMap) {
    auto mapping = platform::FindKernelObjectAs<MappingObject>(hFileMappingObject);
    if (!mapping) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    unsigned long long offset = ((unsigned long long)dwFileOffsetHigh << 32) | dwFileOffsetLow;
    if (offset >= mapping->size || dwNumberOfBytesToMap > mapping->size - offset) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    void* view = static_cast<char*>(mapping->base) + offset;
    auto& v = AllViews();
    std::lock_guard lock(v.mutex);
    // Two views of the same range share one address; the first unmap ends both, which no caller relies on.
    v.byAddress[view] = mapping;
    return view;
}

BOOL UnmapViewOfFile(LPCVOID lpBaseAddress) {
    std::shared_ptr<MappingObject> mapping;
    {
        auto& v = AllViews();
        std::lock_guard lock(v.mutex);
        auto it = v.byAddress.find(lpBaseAddress);
        if (it == v.byAddress.end()) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        mapping = std::move(it->second);
        v.byAddress.erase(it);
    }
    return TRUE;
}

BOOL GetVersionEx(LPOSVERSIONINFO lpVersionInformation) {
    return FillVersion(lpVersionInformation);
}

BOOL GetVersionEx(LPOSVERSIONINFOEX lpVersionInformation) {
    return FillVersion(lpVersionInformation);
}

HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes) {
    void* data =
        (uFlags & GMEM_ZEROINIT) ? std::calloc(dwBytes ? dwBytes : 1, 1) : std::malloc(dwBytes ? dwBytes : 1);
    if (!data) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto& b = Blocks();
    std::lock_guard lock(b.mutex);
    HGLOBAL h = (uFlags & GMEM_MOVEABLE) ? reinterpret_cast<HGLOBAL>(0x30000 + 4 * b.next++) : data;
    b.blocks[h] = GlobalBlock{data, dwBytes};
    return h;
}

LPVOID GlobalLock(HGLOBAL hMem) {
    auto& b = Blocks();
    std::lock_guard lock(b.mutex);
    auto it = b.blocks.find(hMem);
    if (it == b.blocks.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    ++it->second.locks;
    return it->second.data;
}

BOOL GlobalUnlock(HGLOBAL hMem) {
    auto& b = Blocks();
    std::lock_guard lock(b.mutex);
    auto it = b.blocks.find(hMem);
    if (it == b.blocks.end() || it->second.locks == 0)
        return FALSE;
    return --it->second.locks > 0 ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL hMem) {
    auto& b = Blocks();
    std::lock_guard lock(b.mutex);
    auto it = b.blocks.find(hMem);
    if (it == b.blocks.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return hMem;
    }
    std::free(it->second.data);
    b.blocks.erase(it);
    return nullptr;
}

SIZE_T GlobalSize(HGLOBAL hMem) {
    auto& b = Blocks();
    std::lock_guard lock(b.mutex);
    auto it = b.blocks.find(hMem);
    return it == b.blocks.end() ? 0 : it->second.size;
}
