// A surface: the pixel buffer every window, memory bitmap and printed page draws into. Pixels are 32 bits,
// 0xAARRGGBB (in memory B, G, R, A, as a 32-bit DIB lays them out); alpha serves only the composition of
// windows and is set opaque by every drawing call. Rows may run bottom-up in memory (a bottom-up DIB section
// shares its bits with the surface), so pixel loops go through Row().
#pragma once

#include "platform/core/WinTypes.h"

#include <cstddef>
#include <new>
#include <utility>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

constexpr std::uint32_t kOpaque = 0xFF000000u;
// Largest image file read from disk (LoadPng, LoadImage from a file); a larger file, or anything that is no
// regular file, reads as an unreadable one.
constexpr std::uint64_t kMaxImageFileBytes = 64u * 1024u * 1024u;

// COLORREF (0x00BBGGRR) to an opaque pixel and back.
constexpr std::uint32_t PixelFromColor(COLORREF c) {
    return kOpaque | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
constexpr COLORREF ColorFromPixel(std::uint32_t p) {
    return ((p >> 16) & 0xFFu) | (p & 0xFF00u) | ((p & 0xFFu) << 16);
}

// Pixel storage: large buffers are mapped from the system and unmapped when freed, so the memory of a closed
// window or a repaint's back buffer goes back to the system instead of staying in the allocator's arena. The
// last large buffer freed is kept for reuse until ReleaseSparePixelStorage, which the window layer calls at
// idle time.
void* AllocatePixelStorage(std::size_t bytes);
void FreePixelStorage(void* p, std::size_t bytes) noexcept;
void ReleaseSparePixelStorage();

template <class T> struct PixelAllocator {
    using value_type = T;
    PixelAllocator() = default;
    template <class U> PixelAllocator(const PixelAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(AllocatePixelStorage(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { FreePixelStorage(p, n * sizeof(T)); }
    // Pixels made without a value are left as they are: the surface gives every one its value right after
    // (one pass over the memory instead of two).
    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    friend bool operator==(const PixelAllocator&, const PixelAllocator&) { return true; }
};

// Runs of pixels written four at a time (the rows of fills and copies).
inline void FillPixels(std::uint32_t* d, std::size_t n, std::uint32_t v) {
    std::size_t k = 0;
#if defined(__SSE2__)
    const __m128i vv = _mm_set1_epi32(static_cast<int>(v));
    for (; k + 4 <= n; k += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + k), vv);
#endif
    for (; k < n; ++k)
        d[k] = v;
}
// d[k] = s[k] | opaque, or (s[k] & d[k]) | opaque, for runs that do not overlap.
inline void CopyPixelsOpaque(std::uint32_t* d, const std::uint32_t* s, std::size_t n) {
    std::size_t k = 0;
#if defined(__SSE2__)
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(kOpaque));
    for (; k + 4 <= n; k += 4) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + k));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + k), _mm_or_si128(x, opaque));
    }
#endif
    for (; k < n; ++k)
        d[k] = s[k] | kOpaque;
}
inline void AndPixelsOpaque(std::uint32_t* d, const std::uint32_t* s, std::size_t n) {
    std::size_t k = 0;
#if defined(__SSE2__)
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(kOpaque));
    const __m128i rgb = _mm_set1_epi32(0x00FFFFFF);
    for (; k + 4 <= n; k += 4) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + k));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + k));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + k),
                         _mm_or_si128(_mm_and_si128(_mm_and_si128(x, y), rgb), opaque));
    }
#endif
    for (; k < n; ++k)
        d[k] = (s[k] & d[k] & 0x00FFFFFFu) | kOpaque;
}

// The surfaces alive in the process and the bytes their pixels take: what windows, bitmaps and pages hold.
// Memory tests and benchmarks read it to show that closing what was opened gives its pixels back.
struct SurfaceCensus {
    long long surfaces = 0;
    long long pixelBytes = 0;
};
SurfaceCensus LiveSurfaces();

class Surface {
public:
    Surface();
    ~Surface();
    // A surface of w x h pixels, every pixel `fill` (opaque black by default, as a new bitmap is).
    Surface(int width, int height, std::uint32_t fill = kOpaque);
    Surface(const Surface& other);
    Surface& operator=(const Surface& other);
    Surface(Surface&& other) noexcept;
    Surface& operator=(Surface&& other) noexcept;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool IsEmpty() const { return m_width <= 0 || m_height <= 0; }

    std::uint32_t* Row(int y) { return m_origin + static_cast<std::ptrdiff_t>(y) * m_stride; }
    const std::uint32_t* Row(int y) const { return m_origin + static_cast<std::ptrdiff_t>(y) * m_stride; }
    // Pixels per row step: the width, or minus the width for bottom-up storage.
    std::ptrdiff_t Stride() const { return m_stride; }
    bool IsBottomUp() const { return m_stride < 0; }
    // The first byte of the storage (the bottom row of a bottom-up surface), as a DIB's bits pointer.
    std::uint32_t* Storage() { return m_storage.data(); }

    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
    std::uint32_t Pixel(int x, int y) const { return Row(y)[x]; }
    void SetPixel(int x, int y, std::uint32_t argb) { Row(y)[x] = argb; }
    // The colour of a pixel as a COLORREF (alpha dropped).
    COLORREF GetColor(int x, int y) const { return ColorFromPixel(Pixel(x, y)); }

    void Fill(std::uint32_t argb);
    void FillRect(int left, int top, int right, int bottom, std::uint32_t argb);
    // Reallocates to the new size, every pixel `fill`; the storage stays top-down unless asked otherwise.
    void Reset(int width, int height, std::uint32_t fill = kOpaque, bool bottomUp = false);

    // A monochrome surface keeps only black and white: the drawing calls reduce every colour they write.
    bool IsMonochrome() const { return m_monochrome; }
    void SetMonochrome(bool mono) { m_monochrome = mono; }

    // Copies a rectangle into a new surface (clipped to this surface).
    Surface Crop(int x, int y, int width, int height) const;
    bool operator==(const Surface& other) const;

    // PNG output: 8-bit RGB, or RGBA when withAlpha. SavePng returns false when the file cannot be written.
    std::vector<std::uint8_t> EncodePng(bool withAlpha = false) const;
    bool SavePng(const std::string& path, bool withAlpha = false) const;
    // PNG input of any colour type libpng reads; empty on damaged or unreadable input.
    static std::optional<Surface> DecodePng(const std::vector<std::uint8_t>& bytes);
    // A regular file of at most kMaxImageFileBytes (native path).
    static std::optional<Surface> LoadPng(const std::string& path);

private:
    int m_width = 0;
    int m_height = 0;
    std::ptrdiff_t m_stride = 0;
    std::vector<std::uint32_t, PixelAllocator<std::uint32_t>> m_storage;
    std::uint32_t* m_origin = nullptr;
    bool m_monochrome = false;
    std::size_t m_counted = 0; // pixel bytes this surface has added to the census
    void Rebase();
    void Recount();
};

} // namespace platform
