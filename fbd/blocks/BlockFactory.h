// The table of block kinds by type code, and the one place that creates a block of a kind: the editor's
// tools, the keypad editor, the project file readers and the relay program read all come here. The creator
// stores the table's type code and pin count after construction, whatever a constructor preset.
#pragma once

#include "fbd/blocks/ItemBase.h"

#include <span>

namespace fbd {

struct BlockKind {
    int nType;
    const char* pszName;   // the kind's name as the sheet's hover text shows it; empty for the split item
    const char* pszClass;  // class name
    bool bOwnRuntimeClass; // false: the class answers the run-time class query with CItemBase's
    int nPinCount;
    CItemBase* (*pfnCreate)();
};

// Every kind, in type code order.
std::span<const BlockKind> BlockKinds();
// The kind of a type code, or nullptr.
const BlockKind* FindBlockKind(int nType);
// A new block of the kind with m_nType and m_nPinCount stored; nullptr for a code without a kind.
CItemBase* CreateBlock(int nType);
// The kind name shown for a type code: "New" for codes without a kind.
CString BlockKindName(int nType);

} // namespace fbd
