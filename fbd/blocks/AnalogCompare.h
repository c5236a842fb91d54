// The analog comparator (type 23): compares Ax with Ay or a reference by one of eight modes. The comparison
// is the simulator's; the block holds the parameters and the current values and shows them.
#pragma once

#include "fbd/blocks/ItemBase.h"

namespace fbd {

class CAnalogCompare : public CItemBase {
public:
    CAnalogCompare();
    CItemBase* Clone() const override;
    void Draw(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) override;
    void Print(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) override;

    // The mode number the relay and the sheet show for a mode index: 0-4 show 1-5, 5 shows 0, 6 and 7 as is.
    static int ShownMode(int nModeIndex);
    // Rebuilds m_strText3 with the parameter lines.
    void BuildText();
    UINT BitmapId() const;

    int m_nMode = 0;
    float m_fCurValue1 = 0;
    float m_fCurValue2 = 0;
    float m_fRefValue = 0;
    float m_fPreValue1 = 0;
    float m_fPreValue2 = 0;
    int m_nParam = 1;
    float m_fCurRef = 0;
    int m_nBlockNo = 0;
};

} // namespace fbd
