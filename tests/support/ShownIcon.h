// Whether an icon control (a static of style SS_ICON) paints a given icon of a module's pack: the control is
// painted into a memory DC, and every pixel the icon's 32 x 32 picture keeps opaque (its mask bit clear) must
// show the colour of that picture there. A control with no icon paints only its background and fails.
#pragma once

#include "platform/gdi/GdiApi.h"
#include "platform/os/Resource.h"
#include "platform/os/ResourceFormat.h"

#include <gtest/gtest.h>

#include <span>

namespace quarn::test {

inline ::testing::AssertionResult ShowsModuleIcon(HWND hStatic, HINSTANCE hModule, UINT id) {
    if (!hStatic)
        return ::testing::AssertionFailure() << "no icon control";
    const auto data = platform::LoadIconData(hModule, id);
    if (!data)
        return ::testing::AssertionFailure() << "the module has no icon " << id;
    const platform::IconImage* pick = nullptr;
    std::optional<platform::DibInfo> info, maskInfo;
    for (const platform::IconImage& image : data->images) {
        info = platform::ParsePackedDib(std::span<const std::uint8_t>(image.image));
        if (info && info->width == 32 && info->height == 32) {
            pick = &image;
            break;
        }
    }
    if (!pick)
        return ::testing::AssertionFailure() << "icon " << id << " has no 32 x 32 picture";
    if (!pick->mask.empty())
        maskInfo = platform::ParsePackedDib(std::span<const std::uint8_t>(pick->mask));

    HDC hdc = CreateCompatibleDC(nullptr);
    HDC hScreen = GetDC(nullptr);
    HBITMAP hBitmap = CreateCompatibleBitmap(hScreen, 32, 32);
    ReleaseDC(nullptr, hScreen);
    HGDIOBJ hOld = SelectObject(hdc, hBitmap);
    ::SendMessage(hStatic, WM_PRINTCLIENT, (WPARAM)hdc, 0);
    int opaque = 0, wrong = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            if (maskInfo && platform::DibPixel(std::span<const std::uint8_t>(pick->mask), *maskInfo, x, y) != 0)
                continue;
            ++opaque;
            const std::uint32_t rgb = platform::DibPixel(std::span<const std::uint8_t>(pick->image), *info, x, y);
            const COLORREF want = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
            if ((GetPixel(hdc, x, y) & 0xFFFFFF) != want)
                ++wrong;
        }
    SelectObject(hdc, hOld);
    DeleteObject(hBitmap);
    DeleteDC(hdc);
    if (opaque == 0)
        return ::testing::AssertionFailure() << "icon " << id << " has no opaque pixel";
    if (wrong)
        return ::testing::AssertionFailure()
               << wrong << " of the " << opaque << " opaque pixels of icon " << id << " are not shown";
    return ::testing::AssertionSuccess();
}

// Expects the modal dialog `dialogId` next and, when it comes, checks that its icon control shows icon
// `iconId` of the current resource library; bShown tells afterwards whether it came. OK ends it.
template <class Responder>
void ExpectDialogShowingIcon(Responder& respond, UINT dialogId, UINT iconId, bool& bShown) {
    bShown = false;
    respond.Expect(dialogId, [&bShown, iconId](auto& d) {
        EXPECT_TRUE(ShowsModuleIcon(d.IconControl(), AfxGetResourceHandle(), iconId));
        bShown = true;
        d.Click(IDOK);
    });
}

} // namespace quarn::test
