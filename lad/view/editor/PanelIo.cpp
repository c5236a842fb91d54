// The settings strip of the run screen: expansion modules and the lamps of inputs and outputs.
#include "lad/view/editor/PanelIo.h"

namespace lad {

namespace {

// Order matches the Picture enum, so a Picture value indexes its resource id directly.
constexpr UINT kPictureIds[] = {kIoInputOff,     kIoInputOn,      kIoOutputOff,    kIoOutputOn,
                                kIoExpStrip[0],  kIoExpStrip[1],  kIoExpStrip[2],  kIoExpModule[0],
                                kIoExpModule[1], kIoExpModule[2]};

// A lamp whose index lies past the state span reads as off, so a short span never reads out of
// range.
bool IsOn(std::span<const int> states, size_t k) {
    return k < states.size() && states[k] != 0;
}

} // namespace

void CPanelIoPainter::Copy(CDC* pBackDC, CDC& mem, Picture p, int x, int y) {
    // Each picture gets one load attempt. A failed load is never retried, and the picture then
    // draws nothing.
    if (!m_bTried[p]) {
        m_bTried[p] = true;
        if (m_bitmaps[p].LoadBitmap(kPictureIds[p])) {
            BITMAP info{};
            m_bitmaps[p].GetBitmap(&info);
            m_sizes[p] = SIZE{info.bmWidth, info.bmHeight};
        }
    }
    if (!m_bitmaps[p].GetSafeHandle())
        return;
    CBitmap* pOld = mem.SelectObject(&m_bitmaps[p]);
    pBackDC->BitBlt(x, y, m_sizes[p].cx, m_sizes[p].cy, &mem, 0, 0, SRCCOPY);
    // Restores the DC's previous bitmap before returning, so m_bitmaps[p] is not left selected in
    // the memory DC.
    mem.SelectObject(pOld);
}

void CPanelIoPainter::DrawPanelIo(CDC* pBackDC, int x, int y, const PanelIoLamps& lamps,
                                  const PanelIoStates& states, int nModelCode, int nModules) {
    if (!pBackDC)
        return;
    CDC mem;
    mem.CreateCompatibleDC(pBackDC);
    // Any module count outside 1-3 becomes 0, which draws no strip and no module lamps.
    const int n = nModules >= 1 && nModules <= 3 ? nModules : 0;
    if (n > 0) {
        // With 2 modules, this picks kStrip2, the strip sized for two modules.
        Copy(pBackDC, mem, static_cast<Picture>(kStrip1 + n - 1), x, y);
        for (int m = 0; m < n; ++m)
            Copy(pBackDC, mem, static_cast<Picture>(kModule1 + m), x + 282 + 114 * m, y);
    }
    // A lamp index without a point is skipped, so a short points list draws fewer lamps.
    auto lamp = [&](const std::vector<POINT>& points, size_t k, bool bOn, Picture off, Picture on) {
        if (k < points.size())
            Copy(pBackDC, mem, bOn ? on : off, points[k].x, points[k].y);
    };
    for (size_t k = 0; k < lamps.in.size(); ++k)
        lamp(lamps.in, k, IsOn(states.I, k), kInOff, kInOn);
    const int code = nModelCode & 0xFF;
    if (code == 0x48 || code == 0x4A) {
        // These models wire I09 and I0A to the seventh and eighth terminals.
        lamp(lamps.in, 6, IsOn(states.I, 8), kInOff, kInOn);
        lamp(lamps.in, 7, IsOn(states.I, 9), kInOff, kInOn);
    }
    for (size_t k = 0; k < lamps.out.size(); ++k)
        lamp(lamps.out, k, IsOn(states.Q, k), kOutOff, kOutOn);
    // Each present module has four inputs and four outputs, so 2 modules draw eight of each.
    for (size_t k = 0; k < static_cast<size_t>(4 * n); ++k) {
        lamp(lamps.expIn, k, IsOn(states.X, k), kInOff, kInOn);
        lamp(lamps.expOut, k, IsOn(states.Y, k), kOutOff, kOutOn);
    }
    mem.DeleteDC();
}

} // namespace lad
