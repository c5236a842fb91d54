// The status bar texts both editors show: each pane writes its value after its indicator's label in one of
// three forms, and the version pane shows the relay's firmware as the mode reply gives it. Each editor keeps
// its own pane numbers and indicator strings; the forms and the firmware text are the same in both.
#pragma once

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

#include <span>

// How a pane writes its value. The label is the indicator text up to and with its last ':' (empty without
// one).
enum class StatusPaneForm {
    None,        // the pane is not written
    SpacedLabel, // " " + label + value (version, run state, model)
    SpacedValue, // " " + value (the link state)
    Label,       // label + value
};

// The text of pane nPane of a status bar whose panes write in the forms given (entry n for pane n): "" for a
// pane without a form.
CString StatusPaneText(std::span<const StatusPaneForm> forms, int nPane, const CString& strIndicator,
                       const CString& strValue);

// The version pane while no relay is linked.
inline constexpr const char kNoFirmwareText[] = "*.*";

// The firmware version of a mode reply's bytes 8 and 9 (two decimal digits): the pane's text "x.y" and the
// value x + y / 10. False, with nothing set, when either byte is no digit.
bool FirmwareFromModeReply(BYTE major, BYTE minor, CString& strText, float& fVersion);
