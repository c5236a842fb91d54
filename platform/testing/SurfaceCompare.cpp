// Snapshots, pixel comparisons and golden files.
#include "platform/testing/SurfaceCompare.h"

#include "platform/gdi/DcObserver.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>
#include <optional>

namespace platform {

Surface SnapshotDC(HDC hdc) {
    RECT area{};
    std::shared_ptr<Surface> s = GetDcSurface(hdc, &area);
    if (!s)
        return Surface();
    return s->Crop(area.left, area.top, area.right - area.left, area.bottom - area.top);
}

std::string SurfaceDifference::Describe() const {
    if (!sameSize)
        return "sizes differ";
    if (differingPixels == 0)
        return "pictures match";
    return std::to_string(differingPixels) + " pixels differ (largest channel difference " +
           std::to_string(largestDelta) + ") within (" + std::to_string(box.left) + "," +
           std::to_string(box.top) + ")-(" + std::to_string(box.right) + "," + std::to_string(box.bottom) +
           ")";
}

namespace {
int Delta(std::uint32_t a, std::uint32_t b) {
    int d = 0;
    for (int shift = 0; shift <= 16; shift += 8)
        d = std::max(d,
                     std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return d;
}
} // namespace

SurfaceDifference CompareSurfaces(const Surface& actual, const Surface& expected, int tolerance) {
    SurfaceDifference d;
    if (actual.Width() != expected.Width() || actual.Height() != expected.Height()) {
        d.sameSize = false;
        return d;
    }
    d.box = {actual.Width(), actual.Height(), 0, 0};
    for (int y = 0; y < actual.Height(); ++y)
        for (int x = 0; x < actual.Width(); ++x) {
            int delta = Delta(actual.Pixel(x, y), expected.Pixel(x, y));
            d.largestDelta = std::max(d.largestDelta, delta);
            if (delta > tolerance) {
                ++d.differingPixels;
                d.box.left = std::min<LONG>(d.box.left, x);
                d.box.top = std::min<LONG>(d.box.top, y);
                d.box.right = std::max<LONG>(d.box.right, x + 1);
                d.box.bottom = std::max<LONG>(d.box.bottom, y + 1);
            }
        }
    if (d.differingPixels == 0)
        d.box = {0, 0, 0, 0};
    return d;
}

Surface DifferenceImage(const Surface& actual, const Surface& expected, int tolerance) {
    const int w = std::max(actual.Width(), expected.Width()),
              h = std::max(actual.Height(), expected.Height());
    Surface out(w, h, 0xFFFFFFFFu);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool inA = actual.Contains(x, y), inE = expected.Contains(x, y);
            if (!inA || !inE || Delta(actual.Pixel(x, y), expected.Pixel(x, y)) > tolerance) {
                out.SetPixel(x, y, 0xFFFF0000u);
                continue;
            }
            std::uint32_t p = expected.Pixel(x, y);
            std::uint32_t faded = kOpaque;
            for (int shift = 0; shift <= 16; shift += 8)
                faded |= ((((p >> shift) & 0xFF) + 3 * 255) / 4) << shift;
            out.SetPixel(x, y, faded);
        }
    return out;
}

namespace {

// Pixels of `a` with no pixel of like colour in `b` within reach; the count and box go into d.
std::vector<bool> FarFromLike(const Surface& a, const Surface& b, int tolerance, int reach,
                              SurfaceDifference& d) {
    std::vector<bool> far(static_cast<std::size_t>(a.Width()) * a.Height(), false);
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            const std::uint32_t p = a.Pixel(x, y);
            int best = 256;
            for (int j = std::max(0, y - reach); j <= std::min(b.Height() - 1, y + reach) && best > tolerance;
                 ++j)
                for (int i = std::max(0, x - reach); i <= std::min(b.Width() - 1, x + reach); ++i)
                    best = std::min(best, Delta(p, b.Pixel(i, j)));
            d.largestDelta = std::max(d.largestDelta, best);
            if (best <= tolerance)
                continue;
            far[static_cast<std::size_t>(y) * a.Width() + x] = true;
            ++d.differingPixels;
            d.box.left = std::min<LONG>(d.box.left, x);
            d.box.top = std::min<LONG>(d.box.top, y);
            d.box.right = std::max<LONG>(d.box.right, x + 1);
            d.box.bottom = std::max<LONG>(d.box.bottom, y + 1);
        }
    return far;
}

} // namespace

SurfaceDifference CompareNearby(const Surface& actual, const Surface& expected, int tolerance, int reach) {
    SurfaceDifference d;
    if (actual.Width() != expected.Width() || actual.Height() != expected.Height()) {
        d.sameSize = false;
        return d;
    }
    d.box = {actual.Width(), actual.Height(), 0, 0};
    FarFromLike(actual, expected, tolerance, reach, d);
    FarFromLike(expected, actual, tolerance, reach, d);
    if (d.differingPixels == 0)
        d.box = {0, 0, 0, 0};
    return d;
}

Surface NearbyDifferenceImage(const Surface& actual, const Surface& expected, int tolerance, int reach) {
    if (actual.Width() != expected.Width() || actual.Height() != expected.Height())
        return DifferenceImage(actual, expected, tolerance);
    SurfaceDifference d;
    const std::vector<bool> a = FarFromLike(actual, expected, tolerance, reach, d);
    const std::vector<bool> e = FarFromLike(expected, actual, tolerance, reach, d);
    Surface out = DifferenceImage(expected, expected, 0);
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x) {
            const std::size_t k = static_cast<std::size_t>(y) * out.Width() + x;
            if (a[k])
                out.SetPixel(x, y, 0xFFFF0000u); // ink the reader drew where the page has none like it
            else if (e[k])
                out.SetPixel(x, y, 0xFF0000FFu); // the page's ink the reader left out
        }
    return out;
}

bool SaveArtefact(const Surface& s, const std::string& dir, const std::string& name) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return s.SavePng(dir + "/" + name + ".png");
}

bool MatchesGolden(const Surface& actual, const std::string& goldenPath, const std::string& artefactDir,
                   const std::string& name, int tolerance, long allowedPixels, std::string* message) {
    const char* update = std::getenv("QUARN_UPDATE_GOLDEN");
    std::optional<Surface> golden = Surface::LoadPng(goldenPath);
    if (!golden || (update && std::string(update) == "1")) {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(goldenPath).parent_path(), ec);
        bool ok = actual.SavePng(goldenPath);
        if (message)
            *message = ok ? "golden written: " + goldenPath : "cannot write golden " + goldenPath;
        return ok;
    }
    SurfaceDifference d = CompareSurfaces(actual, *golden, tolerance);
    if (d.Matches(allowedPixels))
        return true;
    SaveArtefact(actual, artefactDir, name);
    SaveArtefact(DifferenceImage(actual, *golden, tolerance), artefactDir, name + ".diff");
    if (message)
        *message = name + ": " + d.Describe();
    return false;
}

RECT InkBounds(const Surface& s, COLORREF background) {
    const std::uint32_t bg = PixelFromColor(background) & 0x00FFFFFFu;
    RECT box{s.Width(), s.Height(), 0, 0};
    bool any = false;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            if ((s.Pixel(x, y) & 0x00FFFFFFu) != bg) {
                any = true;
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    return any ? box : RECT{0, 0, 0, 0};
}

long CountColor(const Surface& s, COLORREF color) {
    const std::uint32_t c = PixelFromColor(color) & 0x00FFFFFFu;
    long n = 0;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            n += (s.Pixel(x, y) & 0x00FFFFFFu) == c;
    return n;
}

} // namespace platform
