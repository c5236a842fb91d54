// Blocks made from the rows of the kinds table.
#include "fbd/blocks/BlockFactory.h"

namespace fbd {

CItemBase* CreateBlock(int nType) {
    const BlockKind* kind = FindBlockKind(nType);
    if (kind == nullptr)
        return nullptr;
    CItemBase* block = kind->create();
    block->m_nType = Code(kind->type);
    block->m_nPinCount = kind->pinCount;
    return block;
}

CString BlockKindName(int nType) {
    const BlockKind* kind = FindBlockKind(nType);
    return kind != nullptr ? CString(kind->name) : CString("New");
}

} // namespace fbd
