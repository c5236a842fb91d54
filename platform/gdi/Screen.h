// The screen the programs believe they run on: its size in pixels and its resolution. Screen DCs and memory
// DCs answer GetDeviceCaps from it; CreatePointFont without a DC sizes fonts by its LOGPIXELSY. 1024 x 768 at
// 96 dpi unless a test or the display says otherwise.
#pragma once

namespace platform {

struct ScreenMetrics {
    int width = 1024;
    int height = 768;
    int dpi = 96;
};

ScreenMetrics GetScreenMetrics();
void SetScreenMetrics(const ScreenMetrics& metrics);

} // namespace platform
