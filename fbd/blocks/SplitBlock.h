// The split item (type 36): one of the two small connectors that stand for a link cut by the cutter tool.
// Its symbol is a number ("1", "2" ...), its label the connection names it stands for; mode 0 is the first
// item of a cut, mode 1 its partner.
#pragma once

#include "fbd/blocks/ItemBase.h"

namespace fbd {

class CSplitBlock : public CItemBase {
    DECLARE_SERIAL(CSplitBlock)
public:
    CSplitBlock();
    // Copies everything of the base contract but the third text, and the mode.
    CItemBase* Clone() const override;
    void Draw(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) override;
    void Print(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) override;
    UINT BitmapId() const;

    int m_nMode = 0;

private:
    BlockLook Look() const;
};

} // namespace fbd
