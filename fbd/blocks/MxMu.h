// The multiplexer (type 53, a tall block passing one of four values) and the MODBUS block (type 57, a device
// address, mode, data word and a second data register).
#pragma once

#include "fbd/blocks/ItemBase.h"

namespace fbd {

class CMX : public CItemBase {
public:
    CMX();
    CItemBase* Clone() const override;
    void Draw(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) override;
    void Print(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) override;
    // The screen numbers the four values from 0, paper from 1.
    CString BuildText(bool bPrint) const;

    int m_nMxNo = 0;
    int m_nExtra1 = 0;
    int m_nCurValue = 0;
    int m_nPreset[4] = {0, 0, 0, 0};
    int m_nExtra2 = 0;
};

class CMU : public CItemBase {
public:
    CMU();
    CItemBase* Clone() const override;
    void Draw(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) override;
    void Print(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) override;
    void BuildText(bool bPrint);

    int m_nMuNo = 0;
    int m_nSlaveId = 1;
    int m_nMode = 1;
    int m_nDataDr = 0;
    int m_nDataConst = 1;
    int m_nDr2 = 1;
    int m_nLiveWord1 = 0;
    int m_nLiveWord2 = 0;
};

} // namespace fbd
