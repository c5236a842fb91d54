// Resource and command ids of QuarnFBD's shell: the frames' menus, toolbars and status indicators, the
// document template, the commands the application, frames and document handle, and the strings they show.
#pragma once

#include "platform/core/WinTypes.h"

// The command ids, named once in resources/fbd/commands.txt.
#include "fbd/FbdCommandIds.h"

namespace fbd {

// Frames and template.
inline constexpr UINT IDR_MAINFRAME = 128; // main frame: title string, menu, accelerators, toolbar 128
inline constexpr UINT IDR_FBDTYPE = 129;   // document template: doc strings, project menu
inline constexpr UINT IDD_ABOUTBOX = 100;

// Toolbars.
inline constexpr UINT IDR_TOOLBAR_ONLINE = 131;
inline constexpr UINT IDR_TOOLBAR_FILE = 634;
inline constexpr UINT IDR_TOOLBAR_TOOLS = 133;
inline constexpr UINT IDR_PALETTE_CONST = 135;
inline constexpr UINT IDR_TOOLBAR_MAIN = 128;
inline constexpr UINT IDR_PALETTE_LOGIC = 137;
inline constexpr UINT IDR_PALETTE_FUNC = 139;

// Status bar indicators in pane order.
inline constexpr UINT kStatusIndicators[7] = {59143, 59146, 59144, 59141, 59145, 59147, 59148};

// Messages the relay code posts to the main frame.
inline constexpr UINT WM_USER_STOP_MONITOR = 0x0400 + 10;
inline constexpr UINT WM_USER_SHOW_MESSAGE = 0x0400 + 11;

// Strings.
inline constexpr UINT IDS_STOP = 62114;            // "Stop"
inline constexpr UINT IDS_STOP_SIMULATION = 62154; // "This will stop simulation!\nDo you want to continue?"
inline constexpr UINT IDS_STOP_MONITOR = 62155;    // "This will stop monitor!\nDo you want to continue?"
inline constexpr UINT IDS_VERSION_LABEL = 62194;   // "Ver:"
inline constexpr UINT IDS_LANGUAGE_QUESTION = 62242;
inline constexpr UINT IDS_SHELL_COMMAND_KEY = 62285; // "FBD.Document\shell\open\command"
inline constexpr UINT IDS_HELP_BASE = 62288;         // "QuarnFBD": help file base name
inline constexpr UINT IDS_OPEN_FILTER = 62290;       // "FBD Files (*.gfb)|*.gfb|"
inline constexpr UINT IDS_LANGUAGE_KEY = 62291;
inline constexpr UINT IDS_SAVE_FILTER = 62295; // "Zeph FBD Files(*.gfb)|*.gfb||"

// Timers of the view that the shell stops and starts around its questions.
inline constexpr UINT kTimerSimScan = 1;
inline constexpr UINT kTimerSimTimers = 2;
inline constexpr UINT kTimerSimCounters = 5;
inline constexpr UINT kTimerLinkPoll = 6;
inline constexpr UINT kTimerUpload = 11;
inline constexpr UINT kTimerDownload = 12;
inline constexpr UINT kTimerMonitorRedraw = 100;
inline constexpr UINT kTimerMonitorRedraw2 = 101;
// Monitor: the RUN one-shot after a Read, the start of the monitor cycle (the panel's timers 7, 8 and 10 are
// fbd/view/panel/PanelEmulator.h's).
inline constexpr UINT kTimerRunStart = 13;
inline constexpr UINT kTimerMonitorStart = 15;

// The relay-picture bitmaps the view loads, in member order.
inline constexpr UINT kPanelBitmaps[13] = {653, 683, 684, 685, 686, 687, 688, 682, 681, 678, 677, 680, 679};

} // namespace fbd
