// The run screen's settings strip: under the relay picture the expansion modules the system settings choose,
// and the lamps of the inputs and outputs of the base unit and of the modules, each on or off by the state the
// simulation scan or the monitor poll left. Drawn into the run screen's back buffer while the program runs.
#pragma once

#include "platform/core/Geometry.h"
#include "platform/core/WinTypes.h"
#include "platform/gdi/Gdi.h"

#include <span>
#include <vector>

namespace lad {

// The pictures of the resource library.
inline constexpr UINT kIoInputOff = 909, kIoInputOn = 910;   // 16 x 31
inline constexpr UINT kIoOutputOff = 911, kIoOutputOn = 912; // 19 x 19
inline constexpr UINT kIoExpStrip[3] = {915, 916, 917};      // 70, 158 and 246 x 55
inline constexpr UINT kIoExpModule[3] = {918, 919, 920};     // 91 x 43

// Where the lamps go: the top-left point of each, in the order of the operand numbers (the panel's layout).
struct PanelIoLamps {
    std::vector<POINT> in;     // I01 onwards, the base unit
    std::vector<POINT> out;    // Q01 onwards
    std::vector<POINT> expIn;  // X01 onwards, the expansion modules
    std::vector<POINT> expOut; // Y01 onwards
};

// The states drawn, element 01 at index 0; nonzero is on. A lamp without a state is drawn off.
struct PanelIoStates {
    std::span<const int> I, Q, X, Y;
};

// The painter keeps its pictures, loaded from the resource library at the first paint that needs them (a
// picture the library lacks draws nothing).
class CPanelIoPainter {
public:
    CPanelIoPainter() = default;
    CPanelIoPainter(const CPanelIoPainter&) = delete;
    CPanelIoPainter& operator=(const CPanelIoPainter&) = delete;

    // Draws into pBackDC: with nModules 1-3 the strip of that many modules at (x, y) and the module pictures at
    // x + 282, x + 396 and x + 510; the base unit's input and output lamps at their points; on the models
    // 0x48 and 0x4A the lamps at input points 6 and 7 once more with I09 and I0A; the four inputs and four
    // outputs of each module present. Any other nModules draws no module and no module lamp.
    void DrawPanelIo(CDC* pBackDC, int x, int y, const PanelIoLamps& lamps, const PanelIoStates& states,
                     int nModelCode, int nModules);

private:
    enum Picture { kInOff, kInOn, kOutOff, kOutOn, kStrip1, kStrip2, kStrip3, kModule1, kModule2, kModule3, kCount };
    // Copies picture p with its top-left corner at (x, y) through the memory DC.
    void Copy(CDC* pBackDC, CDC& mem, Picture p, int x, int y);
    CBitmap m_bitmaps[kCount];
    SIZE m_sizes[kCount] = {};
    bool m_bTried[kCount] = {};
};

} // namespace lad
