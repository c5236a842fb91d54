// The analog ramp (type 54, a tall block of 12 pins): while enabled its output moves from a start level
// toward a selected level at a set rate. Mode 1 is the two-level ramp with a start hold and a stop phase; any
// other mode the four-level ramp. The step is timed on the performance counter (the platform clock).
#pragma once

#include "fbd/blocks/ItemBase.h"

namespace fbd {

class CAR : public CItemBase {
public:
    CAR();
    CItemBase* Clone() const override;
    void Draw(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) override;
    void Print(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) override;

    // One simulation scan: inputs 1 (enable), 2 and 3 and the previous values of inputs 1 and 3. The output
    // is m_nCurValue; m_nValue is the error output.
    void SimulateStep(int nIn1, int nIn2, int nIn3, int nPrevIn1, int nPrevIn3);
    void BuildText(bool bPrint);
    UINT BitmapId() const;

    int m_nMode = 1;
    int m_nBlockNo = 0;
    int m_nCurValue = 0;
    int m_nLevel[4] = {0, 0, 0, 0};
    int m_nRate = 1;
    float m_fRatio = 0;
    int m_nOffset = 0;
    int m_nParam = 0;
    float m_fNormValue = 0;
    LONGLONG m_llLastCount = 0;
    int m_bStartDelay = 0;
    int m_bStopping = 0;

private:
    void StepTwoLevel(int nIn1, int nIn2, int nIn3, int nPrevIn1, int nPrevIn3);
    void StepFourLevel(int nIn1, int nIn2, int nIn3, int nPrevIn1);
    // Sets the position and the output truncated from it.
    void SetPosition(float fPosition);
};

// The performance counter now, and the milliseconds between two of its readings.
LONGLONG PerformanceCounterNow();
double PerformanceMillis(LONGLONG llFrom, LONGLONG llTo);

} // namespace fbd
