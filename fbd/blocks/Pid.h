// The PID controller (type 52, a tall block of 9 pins): set value, process value and tuning in fixed units,
// and the state of a velocity-form controller that the simulation steps on the performance counter, every
// result kept within -32768 to 32767.
#pragma once

#include "fbd/blocks/ItemBase.h"

namespace fbd {

class CPID : public CItemBase {
    DECLARE_SERIAL(CPID)
public:
    CPID();
    CItemBase* Clone() const override;
    void Draw(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) override;
    void Print(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) override;
    CString BuildText() const;

    // One simulation scan with the enable input, its previous value and the error flag to fill.
    void SimulateStep(int nEnable, int nPrevEnable, int* pError);

    int m_nBlockNo = 0;
    int m_nSV = 0;
    int m_nPV = 0;
    int m_nTs = 1; // hundredths of a second
    int m_nKp = 1; // hundredths
    int m_nTi = 1; // tenths of a second; 0: no integral term
    int m_nTd = 1; // tenths of a second
    int m_nParam = 0;
    int m_nCurValue = 0;
    int m_nPrevError = 0;
    int m_nPrevPV = 0;
    int m_nPrevPV2 = 0;
    LONGLONG m_llLastCount = 0;
    float m_fOutput = 0;
};

} // namespace fbd
