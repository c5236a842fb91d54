// Speed of the drawing layer on a full-HD surface: fills, blits (plain, SRCAND, stretched), 1,000 short texts
// (TextOut and DrawText), PNG output and one printed A4 page at 300 dpi.
#include "platform/gdi/Gdi.h"
#include "tests/support/FullHdFill.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

// A full-HD surface: the per-pixel benchmarks report iterations times 1920 × 1080 = 2,073,600
// items, so their items-per-second is pixels per second.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// Owns a memory DC with a w by h bitmap selected, filled white at construction so every blit reads
// set pixels. The destructor selects the DC's first object back before deleting the bitmap,
// because GDI does not delete an object still selected into a DC.
struct Memory {
    Memory(int w, int h) {
        dc = ::CreateCompatibleDC(nullptr);
        bitmap = ::CreateCompatibleBitmap(dc, w, h);
        old = ::SelectObject(dc, bitmap);
        RECT r{0, 0, w, h};
        ::FillRect(dc, &r, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    }
    ~Memory() {
        ::SelectObject(dc, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(dc);
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

// The loop's mean follows the machine's load; `fill_us` is the yardstick the other benchmarks divide by
// (tests/support/FullHdFill.h), measured right after it.
void BM_FillRect1080p(benchmark::State& state) {
    Memory m(kWidth, kHeight);
    HBRUSH brush = ::CreateSolidBrush(RGB(10, 200, 30));
    RECT r{0, 0, kWidth, kHeight};
    for (auto _ : state)
        ::FillRect(m.dc, &r, brush);
    ::DeleteObject(brush);
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
    state.counters["fill_us"] = quarn::bench::FullHdFillSeconds() * 1e6;
}
BENCHMARK(BM_FillRect1080p)->Unit(benchmark::kMillisecond);

void BM_BitBltCopy1080p(benchmark::State& state) {
    Memory src(kWidth, kHeight), dst(kWidth, kHeight);
    for (auto _ : state)
        ::BitBlt(dst.dc, 0, 0, kWidth, kHeight, src.dc, 0, 0, SRCCOPY);
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_BitBltCopy1080p)->Unit(benchmark::kMillisecond);

void BM_BitBltSrcAnd1080p(benchmark::State& state) {
    Memory src(kWidth, kHeight), dst(kWidth, kHeight);
    for (auto _ : state)
        ::BitBlt(dst.dc, 0, 0, kWidth, kHeight, src.dc, 0, 0, SRCAND);
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_BitBltSrcAnd1080p)->Unit(benchmark::kMillisecond);

void BM_StretchBlt1080p(benchmark::State& state) {
    // The source is half the size on each axis, so each call doubles it in both directions. The
    // stretch mode is set once, before the loop, so setting it is not timed.
    Memory src(kWidth / 2, kHeight / 2), dst(kWidth, kHeight);
    ::SetStretchBltMode(dst.dc, COLORONCOLOR);
    for (auto _ : state)
        ::StretchBlt(dst.dc, 0, 0, kWidth, kHeight, src.dc, 0, 0, kWidth / 2, kHeight / 2, SRCCOPY);
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_StretchBlt1080p)->Unit(benchmark::kMillisecond);

// The symbols of a sheet: 48x48 bitmaps stretched to 60x60 with SRCAND, 300 of them.
void BM_Symbols300(benchmark::State& state) {
    Memory symbol(48, 48), dst(kWidth, kHeight);
    ::SetStretchBltMode(dst.dc, COLORONCOLOR);
    for (auto _ : state)
        for (int i = 0; i < 300; ++i)
            ::StretchBlt(dst.dc, (i % 30) * 62, (i / 30) * 100, 60, 60, symbol.dc, 0, 0, 48, 48, SRCAND);
    // Items here are symbols, not pixels.
    state.SetItemsProcessed(state.iterations() * 300);
}
BENCHMARK(BM_Symbols300)->Unit(benchmark::kMillisecond);

void BM_TextOut1000(benchmark::State& state) {
    Memory m(kWidth, kHeight);
    CFont font;
    font.CreatePointFont(100, "Syetem");
    HGDIOBJ old = ::SelectObject(m.dc, font.m_hObject);
    ::SetBkMode(m.dc, TRANSPARENT);
    // The labels are formatted once, outside the timed loop. "B%03d" gives four characters for
    // every i below 1000 (7 gives "B007"), which is the count passed to TextOut; eight bytes hold
    // them and the terminator.
    char labels[1000][8];
    for (int i = 0; i < 1000; ++i)
        std::snprintf(labels[i], sizeof labels[i], "B%03d", i);
    for (auto _ : state)
        for (int i = 0; i < 1000; ++i)
            ::TextOut(m.dc, (i % 40) * 48, (i / 40) * 40, labels[i], 4);
    ::SelectObject(m.dc, old);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_TextOut1000)->Unit(benchmark::kMillisecond);

void BM_DrawTextCalcAndDraw1000(benchmark::State& state) {
    Memory m(kWidth, kHeight);
    CFont font;
    font.CreatePointFont(100, "Courier New");
    HGDIOBJ old = ::SelectObject(m.dc, font.m_hObject);
    for (auto _ : state)
        for (int i = 0; i < 1000; ++i) {
            // Right and bottom start at zero. DT_CALCRECT only measures the two-line text and
            // widens the rectangle to fit it; the second call then draws into that rectangle.
            RECT r{(i % 40) * 48, (i / 40) * 40, 0, 0};
            ::DrawText(m.dc, "mode: 1\nT: 0A\n", -1, &r, DT_CALCRECT);
            ::DrawText(m.dc, "mode: 1\nT: 0A\n", -1, &r, 0);
        }
    ::SelectObject(m.dc, old);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_DrawTextCalcAndDraw1000)->Unit(benchmark::kMillisecond);

void BM_PngEncode1080p(benchmark::State& state) {
    Memory m(kWidth, kHeight);
    ::Ellipse(m.dc, 100, 100, 1800, 1000);
    // The surface is fetched once, so only the encoding is timed. DoNotOptimize keeps each encoded
    // result from being dropped.
    std::shared_ptr<platform::Surface> s = platform::GetBitmapSurface(m.bitmap);
    for (auto _ : state)
        benchmark::DoNotOptimize(s->EncodePng());
}
BENCHMARK(BM_PngEncode1080p)->Unit(benchmark::kMillisecond);

// One A4 page at 300 dpi: start, a frame and some text, end (the page is compressed at EndPage).
void BM_PrintedPageA4At300(benchmark::State& state) {
    HDC dc = platform::CreatePrinterDC(platform::PrinterSettings{}, true);
    DOCINFO di{};
    di.cbSize = sizeof di;
    ::StartDoc(dc, &di);
    for (auto _ : state) {
        ::StartPage(dc);
        ::Rectangle(dc, 100, 100, 2300, 3300);
        ::TextOut(dc, 200, 200, "Quarn", 5);
        ::EndPage(dc);
    }
    ::EndDoc(dc);
    ::DeleteDC(dc);
}
BENCHMARK(BM_PrintedPageA4At300)->Unit(benchmark::kMillisecond);

} // namespace
