// The counter block (type 21): mode, preset, the fixed-time window of the 1 kHz compare mode, the counter
// number and the values the simulator and the monitor give it. Modes 0-7 are shown as 1-8, mode 8 as 0.
#pragma once

#include "fbd/blocks/ItemBase.h"

namespace fbd {

class CCounter : public CItemBase {
public:
    CCounter();
    // A copy starts with m_bFirstScan set and none of the values in effect.
    CItemBase* Clone() const override;
    void Draw(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) override;
    void Print(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) override;
    void BuildText(bool bPrint);
    UINT BitmapId() const;

    int m_nCurValue = 0;
    int m_nPreset = 0;
    int m_nMode = 0;
    int m_nRunPreset = 0;
    float m_fFixedTime = 0;
    float m_fRunFixedTime = 0;
    int m_nLower = 0;
    int m_nRunLower = 0;
    int m_nUpper = 0;
    int m_nRunUpper = 0;
    float m_fCurFixedTime = 0;
    int m_bFirstScan = 1;
    int m_nCounterNo = 0;
};

} // namespace fbd
