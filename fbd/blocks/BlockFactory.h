// The one place that creates a block of a kind: the editor's tools, the keypad editor, the project file
// readers and the relay program read all come here. The creator stores the kind's type code and pin count
// after construction, whatever a constructor preset.
#pragma once

#include "fbd/blocks/BlockKinds.h"
#include "fbd/blocks/ItemBase.h"

namespace fbd {

// A new block of the kind with m_nType and m_nPinCount stored; nullptr for a code without a kind.
CItemBase* CreateBlock(int nType);
// The kind name shown for a type code: "New" for codes without a kind.
CString BlockKindName(int nType);

} // namespace fbd
