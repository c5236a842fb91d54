// Tool, cursor and menu numbers of the FBD sheet editor, and its fixed texts. The numbers are those of the
// program's resource library and message map, so a command id stored or compared anywhere keeps its meaning.
#pragma once

#include "platform/core/WinTypes.h"

// The command ids, named once in resources/fbd/commands.txt.
#include "fbd/FbdCommandIds.h"

namespace fbd {

// Tool codes of CSheetEditor::m_nCurTool; any other value is the block type code being placed.
inline constexpr int kToolNone = -1;
inline constexpr int kToolSelect = 0;
inline constexpr int kToolComments = 1;
inline constexpr int kToolConnect = 35;
inline constexpr int kToolCuter = 36;

// Pointer shapes (cursor resources).
inline constexpr UINT kCursorArrow = 0;
inline constexpr UINT kCursorComments = 248;
inline constexpr UINT kCursorBlockTool = 249;
inline constexpr UINT kCursorConnect = 254;
inline constexpr UINT kCursorVerticalSegment = 255;
inline constexpr UINT kCursorHorizontalSegment = 256;
inline constexpr UINT kCursorHsInput = 565;
inline constexpr UINT kCursorToggle = 567;
inline constexpr UINT kCursorCuter = 576;

// Context menus of the sheet.
inline constexpr UINT kMenuSheet = 183;
inline constexpr UINT kMenuItem = 185;

// View timer started by Zoom Back (its ticks do nothing).
inline constexpr UINT kTimerZoomBack = 20;

// Limits of one diagram.
inline constexpr int kMaxProgramBytes = 6000;
inline constexpr int kMaxHighSpeedCounters = 2;

// Texts of the program.
inline constexpr const char kTextProgramIncomplete[] =
    "This FBD program is not integrate,Can not be converted to Keypad program,please check follow:\n"
    "1.All input items and blocks have output\n"
    "2.High speed counter items have connected High Speed input item.\n"
    "3.Analog compare items have connected  Ainput item.";
inline constexpr const char kTextTimerOverRange[] =
    "The number of Timer is over ranged,mode can not be setted with 'Flash Timer Mode 3'!";
inline constexpr const char kTextTooManyToAlign[] = "The blocks is too many to align automatically";
inline constexpr const char kTextBlockOverRange[] = "Block over range!";
inline constexpr const char kTextJoinSplitError[] = "error in onlbuttondown split!";
inline constexpr const char kTextJoinLineError[] = "error on onlbuttondown split line";
inline constexpr const char kTextJoinLeavingError[] = "line 1392:error on onlbuttondown split line";
inline constexpr const char kTextJoinEnteringError[] = "line 1425:error on onlbuttondown split line";
inline constexpr const char kTextOnTime[] = "On Time";
inline constexpr const char kTextOffTime[] = "Off Time";

} // namespace fbd
