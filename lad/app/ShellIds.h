// Resource, indicator, string and message ids of QuarnLAD's shell; the command ids come from lad/LadCommandIds.h,
// generated from resources/lad/commands.txt.
#pragma once

#include "platform/core/WinTypes.h"

#include "lad/LadCommandIds.h"

namespace lad {

inline constexpr UINT IDR_MAINFRAME = 128; // main frame: title, menu, accelerators, toolbar 128, icon
inline constexpr UINT IDR_LADTYPE = 129;   // document template string
inline constexpr UINT IDD_ABOUTBOX = 100;
inline constexpr UINT IDD_LAD_MESSAGE = 158;

inline constexpr UINT IDR_TOOLBAR_ELEMENTS = 130;
inline constexpr UINT IDR_TOOLBAR_LINES = 154;
inline constexpr UINT IDR_TOOLBAR_BLOCKS = 156;

// Status bar indicators in pane order: name, firmware, run state, link state, model, station.
inline constexpr UINT kStatusIndicators[6] = {61524, 61520, 61521, 61525, 61522, 61523};

// Messages posted to the main frame: end the monitor of the active view; show the link state.
inline constexpr UINT WM_USER_STOP_MONITOR = 0x0400 + 1;
inline constexpr UINT WM_USER_LINK_STATE = 0x0400 + 2;
// A text the relay link posts (a CString made with new in wParam; the main frame shows and frees it).
inline constexpr UINT WM_USER_SHOW_MESSAGE = 0x0400 + 11;

// Strings of the library.
inline constexpr UINT IDS_UNTITLED = 61443;
inline constexpr UINT IDS_FILE_FILTER = 61455;   // "LAD Files (*.cli)|*.cli|"
inline constexpr UINT IDS_MESSAGE_CAPTION = 61456;
inline constexpr UINT IDS_BAD_FILE_KIND = 61457; // "Can Not Open This Kind of File!"
inline constexpr UINT IDS_MODEL_LIST = 61501;
inline constexpr UINT IDS_MISSING_FILES = 61502;
inline constexpr UINT IDS_MODEL_FILES = 61503;   // "\LORVO": the capacity file's base with its separator
inline constexpr UINT IDS_BRAND_WORD = 61504;
inline constexpr UINT IDS_NEW_PROJECT_NAME = 61524; // "None.cli"
inline constexpr UINT IDS_LINK_OFF = 61525;
inline constexpr UINT IDS_LINK_ON = 61587;
inline constexpr UINT IDS_SAVE_QUESTION = 61622;
inline constexpr UINT IDS_PROGRAM_NAME = 61623;  // "QuarnLAD": help folder and DDE application name
inline constexpr UINT IDS_STOP_MONITOR = 61630;
inline constexpr UINT IDS_STOP_SIMULATION = 61631;
inline constexpr UINT IDS_LINK_CLOSED = 61632;
inline constexpr UINT IDS_SAVE_PROMPT = 61699;   // "The file %1 has been modified.\nSave it?"
inline constexpr UINT IDS_FRAME_BRAND = 61737;

} // namespace lad
