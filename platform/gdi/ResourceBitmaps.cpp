// The shared resource bitmaps: one read-only bitmap per (module, resource id), decoded on first use.
#include "platform/gdi/ResourceBitmaps.h"

#include "platform/gdi/GdiApi.h"
#include "platform/gdi/GdiImpl.h"
#include "platform/gdi/GdiObject.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <utility>

namespace platform {

namespace {

// More resources than any pack holds: past this many (modules loaded again and again), everything kept is
// given back and decoded anew as needed.
constexpr std::size_t kMaxShared = 4096;

struct Registry {
    std::mutex mutex;
    std::map<std::pair<std::uintptr_t, UINT>, HBITMAP> bitmaps;
    long long decoded = 0;
};

// Made once and never destroyed: the handles it names live in the drawing objects' table, which must outlast
// it at exit.
Registry& TheRegistry() {
    static Registry* registry = new Registry;
    return *registry;
}

void DeleteAll(Registry& r) {
    for (const auto& [key, handle] : r.bitmaps) {
        if (auto b = gdi::FindBitmap(handle))
            b->shared = false;
        ::DeleteObject(handle);
    }
    r.bitmaps.clear();
}

} // namespace

HBITMAP SharedResourceBitmap(HINSTANCE module, UINT id) {
    Registry& r = TheRegistry();
    const auto key = std::make_pair(reinterpret_cast<std::uintptr_t>(module), id);
    std::lock_guard lock(r.mutex);
    if (auto it = r.bitmaps.find(key); it != r.bitmaps.end())
        return it->second;
    HBITMAP handle = ::LoadBitmap(module, MAKEINTRESOURCE(id));
    auto bitmap = gdi::FindBitmap(handle);
    if (!bitmap)
        return nullptr;
    ++r.decoded;
    bitmap->shared = true;
    if (r.bitmaps.size() >= kMaxShared)
        DeleteAll(r);
    r.bitmaps.emplace(key, handle);
    return handle;
}

void ReleaseSharedResourceBitmaps() {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    DeleteAll(r);
}

SharedResourceBitmapCount SharedResourceBitmaps() {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    return {static_cast<long long>(r.bitmaps.size()), r.decoded};
}

} // namespace platform
