// The 1 kHz high-speed input (type 4, one value) and the data register (type 39, number, preset and current
// value). The data register is the one kind whose copy keeps the block's output value.
#pragma once

#include "fbd/blocks/ItemBase.h"

namespace fbd {

class CHSInput : public CItemBase {
    DECLARE_SERIAL(CHSInput)
public:
    CHSInput();
    CItemBase* Clone() const override;
    void Draw(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) override;
    void Print(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) override;
    void BuildText();

    int m_nInputValue = 1;
};

class CDR : public CItemBase, public CSwitchedElement {
    DECLARE_SERIAL(CDR)
public:
    CDR();
    CItemBase* Clone() const override;
    void Draw(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) override;
    void Print(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) override;
    void BuildText();

    int m_nPreset = 0;
    int m_nCurValue = 0;
    int m_nDrNo = 0;
};

} // namespace fbd
