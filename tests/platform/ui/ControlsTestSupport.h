// A parent window for control tests: it records every control notification it hears (WM_COMMAND codes and
// WM_NOTIFY codes with the list view's item and text where there is one), in order, so tests can check what
// was told and when.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/testing/Input.h"
#include "platform/testing/TestApp.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Ui.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace controls_test {

struct Heard {
    UINT message = 0; // WM_COMMAND or WM_NOTIFY
    int id = 0;
    UINT code = 0;
    int item = -1;
    int subItem = -1;
    bool hasText = false;
    std::string text;
    UINT newState = 0, oldState = 0;
};

// NM_CLICK and NM_DBLCLK carry a list view's item only when a list view sends them; other controls send the
// plain header.
inline bool FromListView(const NMHDR* hdr) {
    char name[64] = {};
    return ::GetClassName(hdr->hwndFrom, name, (int)sizeof name) > 0 && std::string(name) == "SysListView32";
}

class CHost : public CWnd {
public:
    std::vector<Heard> heard;
    // What WM_NOTIFY answers per code (LVN_BEGINLABELEDIT: TRUE refuses; LVN_ENDLABELEDIT: TRUE keeps the
    // text).
    std::map<UINT, LRESULT> results;
    std::function<LRESULT(NMLVCUSTOMDRAW*)> onCustomDraw;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        Heard h;
        h.message = WM_COMMAND;
        h.id = LOWORD(wParam);
        h.code = HIWORD(wParam);
        heard.push_back(h);
        return CWnd::OnCommand(wParam, lParam);
    }

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
        // A control that takes its own notification back (reflection) leaves the parent out of it.
        LRESULT reflected = 0;
        if (CWnd::OnNotify(wParam, lParam, &reflected)) {
            if (pResult)
                *pResult = reflected;
            return TRUE;
        }
        auto* hdr = (NMHDR*)lParam;
        if (hdr->code == NM_CUSTOMDRAW) {
            if (pResult)
                *pResult = onCustomDraw ? onCustomDraw((NMLVCUSTOMDRAW*)lParam) : CDRF_DODEFAULT;
            return TRUE;
        }
        Heard h;
        h.message = WM_NOTIFY;
        h.id = (int)hdr->idFrom;
        h.code = hdr->code;
        if (hdr->code == LVN_ENDLABELEDIT || hdr->code == LVN_BEGINLABELEDIT) {
            auto* di = (NMLVDISPINFO*)lParam;
            h.item = di->item.iItem;
            h.subItem = di->item.iSubItem;
            h.hasText = di->item.pszText != nullptr;
            if (di->item.pszText)
                h.text = di->item.pszText;
        } else if (hdr->code == LVN_ITEMCHANGED || hdr->code == LVN_ITEMCHANGING ||
                   hdr->code == LVN_COLUMNCLICK ||
                   ((hdr->code == NM_CLICK || hdr->code == NM_DBLCLK) && FromListView(hdr))) {
            auto* nm = (NMLISTVIEW*)lParam;
            h.item = nm->iItem;
            h.subItem = nm->iSubItem;
            h.newState = nm->uNewState;
            h.oldState = nm->uOldState;
        } else if (hdr->code == LVN_KEYDOWN) {
            h.item = ((NMLVKEYDOWN*)lParam)->wVKey;
        }
        heard.push_back(h);
        if (pResult) {
            auto r = results.find(hdr->code);
            *pResult = r == results.end() ? 0 : r->second;
        }
        return TRUE;
    }

    struct Scroll {
        UINT message;
        UINT code;
        int pos;
        HWND from;
    };
    std::vector<Scroll> scrolls;
    std::vector<DRAWITEMSTRUCT> drawItems;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_HSCROLL || message == WM_VSCROLL)
            scrolls.push_back(Scroll{message, LOWORD(wParam), (int)(short)HIWORD(wParam), (HWND)lParam});
        if (message == WM_DRAWITEM && lParam)
            drawItems.push_back(*(const DRAWITEMSTRUCT*)lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }

    // The codes heard from one control (WM_COMMAND codes, or WM_NOTIFY codes with notify).
    std::vector<UINT> Codes(int id, bool notify = false) const {
        std::vector<UINT> out;
        for (const Heard& h : heard)
            if (h.id == id && (h.message == WM_NOTIFY) == notify)
                out.push_back(h.code);
        return out;
    }
    int Count(int id, UINT code, bool notify = false) const {
        int n = 0;
        for (const Heard& h : heard)
            if (h.id == id && h.code == code && (h.message == WM_NOTIFY) == notify)
                ++n;
        return n;
    }
};

// A packed 24-bit DIB (bottom-up rows) whose pixels the function gives, for bitmap resources in tests.
inline std::vector<std::uint8_t> MakeDib(int width, int height,
                                         const std::function<COLORREF(int, int)>& pixel) {
    int stride = ((width * 3 + 3) / 4) * 4;
    std::vector<std::uint8_t> out(40 + (size_t)stride * (size_t)height, 0);
    auto put32 = [&](size_t at, std::uint32_t v) {
        for (int k = 0; k < 4; ++k)
            out[at + (size_t)k] = (std::uint8_t)(v >> (8 * k));
    };
    put32(0, 40);
    put32(4, (std::uint32_t)width);
    put32(8, (std::uint32_t)height);
    out[12] = 1;
    out[14] = 24;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = out.data() + 40 + (size_t)(height - 1 - y) * (size_t)stride;
        for (int x = 0; x < width; ++x) {
            COLORREF c = pixel(x, y);
            row[x * 3 + 0] = GetBValue(c);
            row[x * 3 + 1] = GetGValue(c);
            row[x * 3 + 2] = GetRValue(c);
        }
    }
    return out;
}

// The same as a bitmap handle.
inline HBITMAP MakeBitmap(int width, int height, const std::function<COLORREF(int, int)>& pixel) {
    std::vector<std::uint8_t> dib = MakeDib(width, height, pixel);
    const auto* bmi = reinterpret_cast<const BITMAPINFO*>(dib.data());
    return CreateDIBitmap(nullptr, &bmi->bmiHeader, CBM_INIT, dib.data() + 40, bmi, DIB_RGB_COLORS);
}

// A host top-level window for controls, made visible and active.
inline void MakeHost(CHost& host, int width = 420, int height = 320) {
    host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, 50, 50, width, height, nullptr, nullptr);
    ::SetActiveWindow(host.m_hWnd);
}

} // namespace controls_test
