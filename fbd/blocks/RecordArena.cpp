#include "fbd/blocks/RecordArena.h"

#include <sys/mman.h>

#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define QUARN_ARENA_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUARN_ARENA_OFF 1
#endif
#endif

namespace fbd::arena {

#ifdef QUARN_ARENA_OFF

void* Allocate(std::size_t n) {
    return ::operator new(n);
}

void Free(void* p, std::size_t n) noexcept {
    if (p != nullptr)
        ::operator delete(p, n);
}

bool Active() {
    return false;
}

bool InRegion(const void*) {
    return false;
}

std::size_t RegionCount() {
    return 0;
}

#else

namespace {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = kLargest / kGrain;

struct FreeSlot {
    FreeSlot* next;
};

struct Arena {
    std::mutex lock;
    FreeSlot* free[kClasses] = {};
    char* next = nullptr; // the unused part of the newest region
    char* end = nullptr;
    std::vector<char*> regions;
};

Arena& TheArena() {
    // Never destroyed: records may be freed by static destructors that run after this one would.
    static Arena* arena = new Arena;
    return *arena;
}

// A region of kRegionBytes aligned to its size (so a large page can back it), or null.
char* MapRegion() {
    const std::size_t span = kRegionBytes * 2;
    void* at = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (at == MAP_FAILED)
        return nullptr;
    const auto base = reinterpret_cast<std::uintptr_t>(at);
    const std::uintptr_t aligned = (base + kRegionBytes - 1) & ~(std::uintptr_t)(kRegionBytes - 1);
    if (aligned > base)
        munmap(at, aligned - base);
    const std::uintptr_t tail = base + span - (aligned + kRegionBytes);
    if (tail > 0)
        munmap(reinterpret_cast<void*>(aligned + kRegionBytes), tail);
    char* region = reinterpret_cast<char*>(aligned);
    // Advice only: where large pages are off, the records still lie together.
    madvise(region, kRegionBytes, MADV_HUGEPAGE);
    return region;
}

std::size_t ClassOf(std::size_t n) {
    return (n + kGrain - 1) / kGrain - 1;
}

} // namespace

void* Allocate(std::size_t n) {
    if (n == 0)
        n = 1;
    if (n > kLargest)
        return ::operator new(n);
    Arena& a = TheArena();
    const std::size_t c = ClassOf(n);
    const std::size_t bytes = (c + 1) * kGrain;
    std::lock_guard<std::mutex> hold(a.lock);
    if (FreeSlot* slot = a.free[c]) {
        a.free[c] = slot->next;
        return slot;
    }
    if (a.next == nullptr || (std::size_t)(a.end - a.next) < bytes) {
        char* region = MapRegion();
        if (region == nullptr)
            throw std::bad_alloc();
        a.regions.push_back(region);
        a.next = region;
        a.end = region + kRegionBytes;
    }
    void* p = a.next;
    a.next += bytes;
    return p;
}

void Free(void* p, std::size_t n) noexcept {
    if (p == nullptr)
        return;
    if (n == 0)
        n = 1;
    if (n > kLargest) {
        ::operator delete(p, n);
        return;
    }
    Arena& a = TheArena();
    std::lock_guard<std::mutex> hold(a.lock);
    FreeSlot* slot = static_cast<FreeSlot*>(p);
    const std::size_t c = ClassOf(n);
    slot->next = a.free[c];
    a.free[c] = slot;
}

bool Active() {
    return true;
}

bool InRegion(const void* p) {
    Arena& a = TheArena();
    std::lock_guard<std::mutex> hold(a.lock);
    const char* at = static_cast<const char*>(p);
    for (const char* r : a.regions)
        if (at >= r && at < r + kRegionBytes)
            return true;
    return false;
}

std::size_t RegionCount() {
    Arena& a = TheArena();
    std::lock_guard<std::mutex> hold(a.lock);
    return a.regions.size();
}

#endif

} // namespace fbd::arena

#undef QUARN_ARENA_OFF
