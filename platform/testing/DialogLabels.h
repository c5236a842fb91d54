// Whether a dialog's labels read whole, as it shows now: for the tests of dialogs whose texts were cut.
#pragma once

#include "platform/core/WinTypes.h"

#include <string>
#include <vector>

namespace platform::test {

// The labels that do not read whole: a visible Static, radio button or check box of one line whose text (its
// '&' marks left out), in the control's font, is wider than the room it has (a button's beside its box), or a
// visible Static that overlaps another visible control (group
// boxes excepted, and a label of the same text in the same place). One sentence for each; none when every label reads whole.
std::vector<std::string> UnreadableLabels(HWND hDialog);

} // namespace platform::test
