// Add/subtract (type 50) and multiply/divide (type 51): three integer operands and a result, computed by the
// simulator. The two share layout and drawing and differ in defaults, pictures and the number caption.
#pragma once

#include "fbd/blocks/ItemBase.h"

namespace fbd {

class CArithBlock : public CItemBase {
public:
    void Draw(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) override;
    void Print(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) override;
    // The five parameter lines.
    CString BuildText() const;

    int m_nPreValue1 = 0;
    int m_nPreValue2 = 0;
    int m_nPreValue3 = 0;
    int m_nCurValue = 0;
    int m_nBlockNo = 0;

protected:
    CArithBlock(int nDefault, UINT nNumberCaption, UINT nNormal, UINT nSimulation, UINT nMonitor);
    void CopyArithTo(CArithBlock* pCopy) const;

private:
    UINT m_nNumberCaption;
    UINT m_nImages[3];
};

class CAS : public CArithBlock {
    DECLARE_SERIAL(CAS)
public:
    CAS();
    CItemBase* Clone() const override;
};

class CMD : public CArithBlock {
    DECLARE_SERIAL(CMD)
public:
    CMD();
    CItemBase* Clone() const override;
};

} // namespace fbd
