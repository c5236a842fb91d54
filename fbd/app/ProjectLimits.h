// What a project file may hold: the largest counts of its tables, the sheet coordinates of its points and the
// ranges of the block values the program computes with. Every limit lies well beyond what any relay model and
// any sheet can hold, so a project the program wrote never meets one; a file beyond them is damaged or made
// to harm, and the reader refuses it before it costs time or reaches code that would overflow.
#pragma once

#include "platform/core/Geometry.h"

namespace fbd {

class CItemBase;
class CommentRecord;
class CFbdProgram;

// A model holds at most 260 numbered blocks and about 250 operands; with the split items of its links a full
// diagram stays under about 2,600 items, each with at most a dozen pins.
inline constexpr int kMaxFileBlocks = 4096;
inline constexpr int kMaxFileLinks = 8192;
inline constexpr int kMaxFilePins = 16384;
inline constexpr int kMaxFileComments = 4096;
inline constexpr int kMaxFileStimuli = 4096;

// Block numbers (timer, counter, ... numbers; -1 marks an unused second timer) and data-link settings are
// small numbers: every model's capacities are below 256.
inline constexpr int kBlockFieldLimit = 0xFFFF;

// Comment zoom: 0 before the first draw, else the sheet's zoom (about 0.24 to 4.2).
inline constexpr float kMaxCommentZoom = 64.0f;

// Whether the values of a block read from a file lie in their ranges: position on the sheet, modes of the
// kinds whose drawing and rules count with them, block numbers and data-link settings.
bool BlockValuesInRange(const CItemBase& block);
// Whether the relay system settings and the analog calibration (gains and offsets) read from a file are
// small numbers: each is a digit, a choice or a value of a few digits, and the panel, the simulator and the
// Write image compute with them.
bool ProgramSettingsInRange(const CFbdProgram& view);
// Whether a comment read from a file lies on the sheet with a usable zoom.
bool CommentValuesInRange(const CommentRecord& comment);
bool IsSheetRect(const CRect& rc);

} // namespace fbd
