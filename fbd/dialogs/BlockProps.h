// What every block property dialog shares, apart from the dialog itself: how a dialog's number text reads,
// the information line of the plain dialog, and per kind the editing flag the dialog gets and when the HMI
// screens' block references are renewed.
#pragma once

#include "fbd/blocks/BlockKinds.h"

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

namespace fbd {

class CItemBase;

// Resource texts of the plain dialog's information line and caption.
inline constexpr UINT kStrHigh = 62145;
inline constexpr UINT kStrLow = 62146;
inline constexpr UINT kStrStatus = 62232;

// The frame of a type code (its kind's row); a code without a row gets the plain dialog's.
BlockPropsFrame BlockPropsFrameOf(int nType);

// A number text of a dialog read as hexadecimal, "1F" is 31. The numbered dialogs only let hexadecimal digits
// through; any other character, and a text longer than seven characters, gives -1 so that a caller stores no
// number a pool group cannot hold.
int ParseBlockNumber(const CString& strNumber);

// The information line of the plain dialog for a block: "High" or "Low" with the last three characters of
// the symbol and " 1 status" (both constants alike); the symbol and the kind word for pulse, RS and the logic
// gates; else the symbol and a blank.
CString BlockInfoText(const CItemBase& block);

} // namespace fbd
