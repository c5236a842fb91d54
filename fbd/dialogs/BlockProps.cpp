// Tables of the block property frame and the plain dialog's information line.
#include "fbd/dialogs/BlockProps.h"

#include "fbd/blocks/BlockText.h"

#include "fbd/blocks/ItemBase.h"

namespace fbd {

BlockPropsFrame BlockPropsFrameOf(int nType) {
    const BlockKind* pKind = FindBlockKind(nType);
    return pKind != nullptr ? pKind->props : BlockPropsFrame{};
}

int ParseBlockNumber(const CString& strNumber) {
    const int n = strNumber.GetLength();
    if (n == 0 || n > 7)
        return -1;
    int value = 0;
    for (int i = 0; i < n; ++i) {
        const char c = strNumber[i];
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else
            return -1;
        value = value * 16 + d;
    }
    return value;
}

namespace {

UINT KindWordId(int nType) {
    switch (nType) {
        case Code(BlockType::Pulse):
            return 61527; // Pulse
        case Code(BlockType::RsTrigger):
            return 62143; // RS
        case Code(BlockType::And):
            return 61518; // And
        case Code(BlockType::AndEdge):
            return 61520; // AndE
        case Code(BlockType::Nand):
            return 61519; // Nand
        case Code(BlockType::NandEdge):
            return 61521; // NandE
        case Code(BlockType::Or):
            return 61522; // OR
        case Code(BlockType::Nor):
            return 61523; // NOR
        case Code(BlockType::Xor):
            return 61526; // XOR
        case Code(BlockType::Not):
            return 61524; // NOT
        default:
            return 0;
    }
}

} // namespace

CString BlockInfoText(const CItemBase& block) {
    const CString& sym = block.m_strSymbol;
    if (block.m_nType == Code(BlockType::High) || block.m_nType == Code(BlockType::Low)) {
        const int n = sym.GetLength();
        const CString tail = n > 3 ? sym.Right(3) : sym;
        // The word, the number and " 1 status", the same line for both constants.
        return ResourceText(block.m_nType == Code(BlockType::High) ? kStrHigh : kStrLow) + tail + " 1 " +
               ResourceText(kStrStatus);
    }
    if (const UINT nWord = KindWordId(block.m_nType))
        return sym + " " + ResourceText(nWord);
    return sym + " ";
}

} // namespace fbd
