// The timer block (type 20): mode, one or two presets with their time bases, timer numbers and the running
// state that the simulator and the monitor give it. Modes 0-6 are shown as 1-7, mode 7 as 0.
#pragma once

#include "fbd/blocks/ItemBase.h"

namespace fbd {

class CTimer : public CItemBase {
    DECLARE_SERIAL(CTimer)
public:
    CTimer();
    CItemBase* Clone() const override;
    void Draw(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) override;
    void Print(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) override;
    // Rebuilds m_strText3 with the lines of the screen or of paper.
    void BuildText(bool bPrint);
    UINT BitmapId() const;

    int m_nMode = 0;
    int m_nTimeBase1 = 0;
    int m_nTimeBase2 = 0;
    float m_fCurValue1 = 0;
    float m_fCurValue2 = 0;
    float m_fRunPreset1 = 0;
    float m_fRunPreset2 = 0;
    int m_bRunning1 = 0;
    int m_bRunning2 = 0;
    int m_nTicks1 = 0;
    int m_nTicks2 = 0;
    float m_fPreset1 = 0;
    float m_fPreset2 = 0;
    int m_nTimerNo = 0;
    int m_nTimerNo2 = 0;
};

// The format of a time in time base nBase: hundredths and tenths of a second with their decimals, whole
// seconds and minutes without; paper pads the whole numbers to four characters.
const char* TimeFormat(int nBase, bool bPrint);

} // namespace fbd
