// The test binary's global operator new and delete (malloc and free) with the watch of FreeWatch.h.
#include "FreeWatch.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace {
std::atomic<const void*> g_watched[2];
std::atomic<int> g_frees{0};
std::atomic<long long> g_liveBytes{0};

void NoteFree(void* p) {
    if (p == nullptr)
        return;
    g_liveBytes -= static_cast<long long>(malloc_usable_size(p));
    for (auto& w : g_watched) {
        const void* expected = p;
        if (w.compare_exchange_strong(expected, nullptr))
            ++g_frees;
    }
}
} // namespace

namespace fbd::test {

void WatchFrees(const void* a, const void* b) {
    g_frees = 0;
    g_watched[0] = a;
    g_watched[1] = b;
}

int WatchedFrees() {
    return g_frees;
}

long long LiveHeapBytes() {
    return g_liveBytes;
}

} // namespace fbd::test

void* operator new(std::size_t n) {
    if (void* p = std::malloc(n ? n : 1)) {
        g_liveBytes += static_cast<long long>(malloc_usable_size(p));
        return p;
    }
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    NoteFree(p);
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    NoteFree(p);
    std::free(p);
}

// The non-throwing forms pair with the deletes above (the standard library's temporary buffers use them), so
// every block this binary frees with free was taken with malloc.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    void* p = std::malloc(n ? n : 1);
    if (p != nullptr)
        g_liveBytes += static_cast<long long>(malloc_usable_size(p));
    return p;
}

void operator delete(void* p, const std::nothrow_t&) noexcept {
    NoteFree(p);
    std::free(p);
}
