// The split item: a 48 x 24 connector with its label above it and no symbol text.
#include "fbd/blocks/SplitBlock.h"

namespace fbd {

IMPLEMENT_SERIAL(CSplitBlock, CItemBase, 1)

CSplitBlock::CSplitBlock() {
    m_nType = kTypeSplit;
    m_nPinCount = 1;
}

CItemBase* CSplitBlock::Clone() const {
    auto* p = new CSplitBlock;
    CopyBaseTo(p, false);
    p->m_nMode = m_nMode;
    return p;
}

UINT CSplitBlock::BitmapId() const {
    if (m_nMode == 0)
        return LiveBitmap(574, 548, 623);
    if (m_nMode == 1)
        return LiveBitmap(575, 549, 624);
    return 0;
}

BlockLook CSplitBlock::Look() const {
    BlockLook look;
    look.face = "Courier New";
    look.bitmapId = BitmapId();
    look.imageW = 48;
    look.imageH = 24;
    look.srcW = 48;
    look.srcH = 24;
    look.labelWidth = 48;
    look.drawSymbol = false;
    look.markW = 48;
    look.markH = 24;
    return look;
}

void CSplitBlock::Draw(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) {
    DrawBlock(pDC, {zoom, offX, offY, scrollX, scrollY}, Look(), false);
}

void CSplitBlock::Print(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) {
    DrawBlock(pDC, {zoom, offX, offY, scrollX, scrollY}, Look(), true);
}

} // namespace fbd
