// The volts sliders of both editors' analog panels (hundredths of a volt, 0-999): a page step moves one volt
// within 0-9.99, dragging follows the thumb, any other code leaves the value.
#pragma once

#include "platform/ui/SliderCtrl.h"

inline float StepVoltSlider(UINT nSBCode, float fVolts, HWND hSlider) {
    switch (nSBCode) {
        case TB_PAGEUP:
            return fVolts - 1.0f < 0 ? 0.0f : fVolts - 1.0f;
        case TB_PAGEDOWN:
            return fVolts + 1.0f > 9.99f ? 9.99f : fVolts + 1.0f;
        case TB_THUMBTRACK:
            return (float)::SendMessage(hSlider, TBM_GETPOS, 0, 0) * 0.01f;
        default:
            return fVolts;
    }
}
