// Surface storage, copies and PNG input/output through libpng (memory buffers; files are written whole).
#include "platform/gdi/Surface.h"

#include "platform/core/SafeFile.h"

#include <png.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <new>

namespace platform {

namespace {
// Each constructor adds one to the count and the destructor takes one away; the byte total is the
// sum of every surface's m_counted, which Recount keeps in step with its storage.
std::atomic<long long> g_liveSurfaces{0};
std::atomic<long long> g_livePixelBytes{0};
} // namespace

namespace {
// Mapped from this size on (a 256 x 128 surface); smaller buffers come from the heap. The address sanitizer
// build keeps every buffer on the heap, where it checks each access.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kMappedFrom = static_cast<std::size_t>(-1);
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr std::size_t kMappedFrom = static_cast<std::size_t>(-1);
#else
constexpr std::size_t kMappedFrom = 128 * 1024;
#endif
#else
constexpr std::size_t kMappedFrom = 128 * 1024;
#endif
} // namespace

namespace {
// The last large buffer freed, kept for the next allocation of the same size: a repaint's back buffer, made
// and freed on every paint, then costs no fresh pages. Given back at idle time (ReleaseSparePixelStorage).
std::mutex g_spareMutex;
// At most one spare buffer is held; g_spareBytes is its rounded size from MappedSize, which is
// both the size a request must match to reuse it and the length that munmap needs.
void* g_spare = nullptr;
std::size_t g_spareBytes = 0;

// Set when this thread's last pixel allocation took fresh pages from the system, which read as zero: a
// surface made transparent black over them need not write them (untouched pages cost nothing until drawn on;
// a window's own picture under its children never is).
thread_local bool t_freshZeroPages = false;

// Pictures of this size and more (a main window's) are mapped in whole huge pages, on a boundary of their
// size, and offered to the system as transparent huge pages: their first touch (a window's first paint,
// whose frame edges reach every row) then costs a fault per 2 MiB instead of one per 4 KiB page, which on a
// virtual machine was the larger part of a program's start. Where the system gives none, nothing changes.
constexpr std::size_t kHugePage = 2u * 1024 * 1024;

// Rounds a request up to whole pages, or to whole 2 MiB huge pages from kHugePage on: 200000 bytes
// with 4096-byte pages gives 49 pages (200704), and 3 MiB gives 4 MiB. Allocation and freeing both
// call this with the same byte count, so they agree on the mapped length.
std::size_t MappedSize(std::size_t bytes) {
    static const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    if (bytes >= kHugePage)
        return (bytes + kHugePage - 1) / kHugePage * kHugePage;
    return (bytes + page - 1) / page * page;
}

// Maps one huge page more than asked, then unmaps the part before the first 2 MiB boundary and the
// rest after the kept range. With raw 4 KiB past a boundary, head is 2 MiB minus 4 KiB and the
// tail trimmed is 4 KiB; with raw on a boundary, head is 0 and the whole extra 2 MiB goes from the
// end. The madvise result is not checked, so a refused hint leaves ordinary pages.
void* MapPixels(std::size_t size) {
    if (size >= kHugePage) {
        void* raw = ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw == MAP_FAILED)
            return raw;
        const auto start = reinterpret_cast<std::uintptr_t>(raw);
        const std::uintptr_t aligned = (start + kHugePage - 1) & ~static_cast<std::uintptr_t>(kHugePage - 1);
        const std::size_t head = aligned - start;
        if (head)
            ::munmap(raw, head);
        if (kHugePage - head)
            ::munmap(reinterpret_cast<void*>(aligned + size), kHugePage - head);
        ::madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
        return reinterpret_cast<void*>(aligned);
    }
    return ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
}
} // namespace

// Small requests use the heap. Large ones reuse the spare only on an exact rounded-size match,
// else map fresh pages. Only a fresh mapping sets t_freshZeroPages, because a reused spare still
// holds old pixels. A failed mapping throws std::bad_alloc, as a standard allocator does.
void* AllocatePixelStorage(std::size_t bytes) {
    if (bytes < kMappedFrom)
        return ::operator new(bytes);
    const std::size_t size = MappedSize(bytes);
    {
        std::lock_guard lock(g_spareMutex);
        if (g_spare && g_spareBytes == size) {
            void* p = g_spare;
            g_spare = nullptr;
            g_spareBytes = 0;
            return p;
        }
    }
    void* p = MapPixels(size);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    t_freshZeroPages = true;
    return p;
}

// The byte count must be the one given at allocation, since it chooses heap or mapping just as
// AllocatePixelStorage did. A large buffer becomes the new spare, and the one it displaces is
// unmapped after the lock is released.
void FreePixelStorage(void* p, std::size_t bytes) noexcept {
    if (!p)
        return;
    if (bytes < kMappedFrom) {
        ::operator delete(p);
        return;
    }
    void* old = nullptr;
    std::size_t oldBytes = 0;
    {
        std::lock_guard lock(g_spareMutex);
        old = g_spare;
        oldBytes = g_spareBytes;
        g_spare = p;
        g_spareBytes = MappedSize(bytes);
    }
    if (old)
        ::munmap(old, oldBytes);
}

// The spare is taken out under the lock and unmapped outside it, so other threads allocating do
// not wait on munmap.
void ReleaseSparePixelStorage() {
    void* old = nullptr;
    std::size_t oldBytes = 0;
    {
        std::lock_guard lock(g_spareMutex);
        std::swap(old, g_spare);
        std::swap(oldBytes, g_spareBytes);
    }
    if (old)
        ::munmap(old, oldBytes);
}

// The two totals are read separately, so a pair read while surfaces are made or freed may come
// from slightly different moments.
SurfaceCensus LiveSurfaces() {
    return {g_liveSurfaces.load(), g_livePixelBytes.load()};
}

Surface::Surface() {
    ++g_liveSurfaces;
}

Surface::~Surface() {
    --g_liveSurfaces;
    g_livePixelBytes -= static_cast<long long>(m_counted);
}

// Counts capacity rather than size, as capacity is what was allocated, and adds only the
// difference from the last count. For example, a 100 x 100 surface made from empty adds 40000
// bytes, and a moved-from surface with no capacity takes back everything it had counted.
void Surface::Recount() {
    const std::size_t now = m_storage.capacity() * sizeof(std::uint32_t);
    g_livePixelBytes += static_cast<long long>(now) - static_cast<long long>(m_counted);
    m_counted = now;
}

Surface::Surface(int width, int height, std::uint32_t fill) {
    ++g_liveSurfaces;
    Reset(width, height, fill);
}

Surface::Surface(const Surface& other)
    : m_width(other.m_width), m_height(other.m_height), m_stride(other.m_stride), m_storage(other.m_storage),
      m_monochrome(other.m_monochrome) {
    ++g_liveSurfaces;
    // The copied vector has its own buffer, so m_origin is recomputed rather than copied, and the
    // copy's bytes join the census.
    Rebase();
}

Surface& Surface::operator=(const Surface& other) {
    if (this != &other) {
        m_width = other.m_width;
        m_height = other.m_height;
        m_stride = other.m_stride;
        m_storage = other.m_storage;
        m_monochrome = other.m_monochrome;
        Rebase();
    }
    return *this;
}

Surface::Surface(Surface&& other) noexcept
    : m_width(other.m_width), m_height(other.m_height), m_stride(other.m_stride),
      m_storage(std::move(other.m_storage)), m_monochrome(other.m_monochrome) {
    ++g_liveSurfaces;
    Rebase();
    // This surface's Rebase counted the moved buffer first, and the source's Recount now removes
    // it from the source, so the census total does not change.
    other.Recount();
    other.m_width = other.m_height = 0;
    other.m_stride = 0;
    other.m_origin = nullptr;
}

Surface& Surface::operator=(Surface&& other) noexcept {
    if (this != &other) {
        m_width = other.m_width;
        m_height = other.m_height;
        m_stride = other.m_stride;
        m_storage = std::move(other.m_storage);
        m_monochrome = other.m_monochrome;
        Rebase();
        other.Recount();
        other.m_width = other.m_height = 0;
        other.m_stride = 0;
        other.m_origin = nullptr;
    }
    return *this;
}

// For bottom-up storage the top row is the last one in memory. With width 3, height 2 and stride
// -3, the origin is data+3: Row(0) is data+3 and Row(1) is data.
void Surface::Rebase() {
    Recount();
    if (m_storage.empty()) {
        m_origin = nullptr;
        return;
    }
    m_origin = m_stride < 0 ? m_storage.data() + static_cast<std::ptrdiff_t>(m_height - 1) * m_width
                            : m_storage.data();
}

// Negative sizes become 0. clear() comes before resize so that a reallocation has no old pixels to
// move. The flag is cleared before resize, so only an allocation made by this resize can set it.
// When the existing capacity is enough, no allocation happens and the pixels are always written.
void Surface::Reset(int width, int height, std::uint32_t fill, bool bottomUp) {
    m_width = std::max(0, width);
    m_height = std::max(0, height);
    const std::size_t n = static_cast<std::size_t>(m_width) * m_height;
    m_storage.clear();
    t_freshZeroPages = false;
    m_storage.resize(n); // no value yet (PixelAllocator)
    // Skipping the fill is only possible for fill 0 (transparent black) over freshly mapped zero
    // pages. The default kOpaque is nonzero and so is always written.
    if (fill != 0 || !t_freshZeroPages)
        FillPixels(m_storage.data(), n, fill);
    // Cleared so that a stale true never reaches a later Reset on this thread.
    t_freshZeroPages = false;
    m_stride = bottomUp ? -static_cast<std::ptrdiff_t>(m_width) : m_width;
    Rebase();
}

// Walks the storage in memory order, which covers every pixel whatever the row direction.
void Surface::Fill(std::uint32_t argb) {
    FillPixels(m_storage.data(), m_storage.size(), argb);
}

// Right and bottom are exclusive and clipped to the surface. std::max(left, right) turns an
// inverted or empty span into no writes, and top >= bottom runs no rows.
void Surface::FillRect(int left, int top, int right, int bottom, std::uint32_t argb) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, m_width);
    bottom = std::min(bottom, m_height);
    for (int y = top; y < bottom; ++y)
        std::fill(Row(y) + left, Row(y) + std::max(left, right), argb);
}

// The ends are summed in long long so that x + width cannot overflow int. For x = -5 and width 20
// on a surface 10 wide, x0 = 0 and x1 = 10, so ten columns are copied. The result is always
// top-down.
Surface Surface::Crop(int x, int y, int width, int height) const {
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = static_cast<int>(std::min<long long>(static_cast<long long>(x) + width, m_width));
    int y1 = static_cast<int>(std::min<long long>(static_cast<long long>(y) + height, m_height));
    Surface out(std::max(0, x1 - x0), std::max(0, y1 - y0));
    for (int row = y0; row < y1; ++row)
        std::copy(Row(row) + x0, Row(row) + x1, out.Row(row - y0));
    out.m_monochrome = m_monochrome;
    return out;
}

// Compares row by row through Row(), so two surfaces with different storage direction still
// compare equal when their pixels match. The monochrome flag is not compared.
bool Surface::operator==(const Surface& other) const {
    if (m_width != other.m_width || m_height != other.m_height)
        return false;
    for (int y = 0; y < m_height; ++y)
        if (!std::equal(Row(y), Row(y) + m_width, other.Row(y)))
            return false;
    return true;
}

namespace {

// libpng's output callback; it appends each chunk of bytes to the vector passed as the io pointer.
void PngWriteToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void PngFlushNothing(png_structp) {}

struct PngReadSource {
    const std::vector<std::uint8_t>* bytes;
    std::size_t pos;
};

void PngReadFromVector(png_structp png, png_bytep data, png_size_t length) {
    auto* src = static_cast<PngReadSource*>(png_get_io_ptr(png));
    // A read past the end calls png_error, which longjmps back to the setjmp in DecodePng and
    // makes it return nullopt.
    if (src->pos + length > src->bytes->size())
        png_error(png, "truncated PNG");
    std::memcpy(data, src->bytes->data() + src->pos, length);
    src->pos += length;
}

} // namespace

// An empty surface yields an empty vector, the same result as a libpng failure, and SavePng treats
// both as failure.
std::vector<std::uint8_t> Surface::EncodePng(bool withAlpha) const {
    if (IsEmpty())
        return {};
    // Everything libpng may touch lives behind one pointer made before setjmp, so a longjmp leaves no local
    // object half-changed.
    struct State {
        std::vector<std::uint8_t> out;
        std::vector<png_byte> row;
    };
    auto state = std::make_unique<State>();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return {};
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return {};
    }
    const int channels = withAlpha ? 4 : 3;
    state->row.resize(static_cast<std::size_t>(m_width) * channels);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &state->out, PngWriteToVector, PngFlushNothing);
    png_set_IHDR(png, info, m_width, m_height, 8, withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < m_height; ++y) {
        const std::uint32_t* src = Row(y);
        png_byte* dst = state->row.data();
        for (int x = 0; x < m_width; ++x) {
            // 0xAARRGGBB is split into R, G, B, then A: 0x80FF2010 becomes FF 20 10, followed by
            // 80 when alpha is written.
            std::uint32_t p = src[x];
            *dst++ = static_cast<png_byte>(p >> 16);
            *dst++ = static_cast<png_byte>(p >> 8);
            *dst++ = static_cast<png_byte>(p);
            if (withAlpha)
                *dst++ = static_cast<png_byte>(p >> 24);
        }
        png_write_row(png, state->row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::move(state->out);
}

// False when encoding yields nothing, the file cannot be opened, or the stream fails while
// writing.
bool Surface::SavePng(const std::string& path, bool withAlpha) const {
    std::vector<std::uint8_t> bytes = EncodePng(withAlpha);
    if (bytes.empty())
        return false;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return false;
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

std::optional<Surface> Surface::DecodePng(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0)
        return std::nullopt;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return std::nullopt;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return std::nullopt;
    }
    PngReadSource source{&bytes, 0};
    struct State {
        std::vector<png_byte> image;
        std::vector<png_bytep> rows;
    };
    auto state = std::make_unique<State>();
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return std::nullopt;
    }
    png_set_read_fn(png, &source, PngReadFromVector);
    png_read_info(png, info);
    png_uint_32 width = png_get_image_width(png, info);
    png_uint_32 height = png_get_image_height(png, info);
    // Each side is capped at 32768, so the RGBA buffer is at most 32768 x 32768 x 4 = 4 GiB.
    if (width == 0 || height == 0 || width > 32768 || height > 32768) {
        png_destroy_read_struct(&png, &info, nullptr);
        return std::nullopt;
    }
    // Everything becomes 8-bit RGBA.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    // Adds an opaque alpha byte after RGB to images that have no alpha. Palette, gray and tRNS
    // images have already been expanded to RGB or RGBA by the calls above.
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    // Makes png_read_image run every interlace pass, so interlaced images arrive as complete rows.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // After the transforms every row should be width x 4 bytes; any other layout is rejected
    // instead of being read into a buffer that does not fit it.
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4) {
        png_destroy_read_struct(&png, &info, nullptr);
        return std::nullopt;
    }
    state->image.resize(static_cast<std::size_t>(width) * height * 4);
    state->rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        state->rows[y] = state->image.data() + static_cast<std::size_t>(y) * width * 4;
    png_read_image(png, state->rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    Surface result(static_cast<int>(width), static_cast<int>(height));
    for (png_uint_32 y = 0; y < height; ++y) {
        const png_byte* src = state->rows[y];
        std::uint32_t* dst = result.Row(static_cast<int>(y));
        for (png_uint_32 x = 0; x < width; ++x, src += 4)
            dst[x] = (std::uint32_t(src[3]) << 24) | (std::uint32_t(src[0]) << 16) |
                     (std::uint32_t(src[1]) << 8) | src[2];
    }
    return result;
}

std::optional<Surface> Surface::LoadPng(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    // Anything ReadRegularFile refuses, including a file over kMaxImageFileBytes or a path that is
    // not a regular file, yields nullopt.
    if (!ReadRegularFile(path, kMaxImageFileBytes, bytes))
        return std::nullopt;
    return DecodePng(bytes);
}

} // namespace platform
