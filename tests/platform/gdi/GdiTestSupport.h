// Small helpers shared by the gdi tests: a memory DC on a filled bitmap, pixel access, and the artefact
// folder.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Spooler.h"
#include "platform/testing/SurfaceCompare.h"

#include <string>
#include <utility>
#include <vector>

namespace gditest {

// A memory DC with its own bitmap, filled with one colour.
class MemoryDC {
public:
    MemoryDC(int width, int height, COLORREF fill = RGB(255, 255, 255)) {
        hdc = ::CreateCompatibleDC(nullptr);
        bitmap = ::CreateCompatibleBitmap(hdc, width, height);
        old = ::SelectObject(hdc, bitmap);
        Fill(fill);
    }
    ~MemoryDC() {
        ::SelectObject(hdc, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(hdc);
    }
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;

    void Fill(COLORREF c) { Surface().Fill(platform::PixelFromColor(c)); }
    platform::Surface& Surface() { return *platform::GetBitmapSurface(bitmap); }
    COLORREF At(int x, int y) { return Surface().GetColor(x, y); }
    operator HDC() const { return hdc; }

    HDC hdc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
};

// One page with a frame and a line of text on a printer DC, from StartDoc to EndDoc; EndDoc's result.
inline int PrintFramedPage(HDC dc, const char* title) {
    DOCINFO di{};
    di.cbSize = sizeof di;
    di.lpszDocName = title;
    ::StartDoc(dc, &di);
    ::StartPage(dc);
    ::Rectangle(dc, 10, 10, 300, 200);
    ::TextOut(dc, 20, 20, "Cabinet X1", 10);
    return ::EndDoc(dc);
}

// A print server that keeps the jobs it is given.
struct FakeSpooler : platform::IPrintSpooler {
    std::vector<platform::PrinterDestination> destinations;
    std::vector<std::pair<platform::SpoolJob, std::string>> jobs;
    std::string refusal; // non-empty: every job is refused with this reason
    std::vector<platform::PrinterDestination> Destinations() override { return destinations; }
    bool Submit(const platform::SpoolJob& job, const std::string& pdf, std::string* why) override {
        if (!refusal.empty()) {
            *why = refusal;
            return false;
        }
        jobs.emplace_back(job, pdf);
        return true;
    }
};

inline std::string ArtefactDir() {
    return std::string(QUARN_ARTEFACT_DIR) + "/platform-gdi";
}

inline bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline std::string RectText(const RECT& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

} // namespace gditest
