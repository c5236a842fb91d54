// The upkeep of the HMI screens' references: after blocks were deleted or a block's properties changed, the
// whole-row items and in-row fields of screen n that name a block or setting that no longer exists are
// blanked (their codes become spaces; nothing is renumbered and the glyphs stay).
#pragma once

#include "fbd/blocks/ItemBase.h"

namespace fbd {

// Screen n (1-31) of the block "H" + n in two hexadecimal digits; every block of that name. True when a code
// of a screen changed.
bool UpdateHmiReferences(BlockList& blocks, int n);

} // namespace fbd
