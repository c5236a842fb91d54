// The framework's command, window and string ids, numbered as MFC numbers them, so the ids in the programs'
// resources (57600 File New, 57602 Close, 57616 the recent-file placeholder ...) mean what the programs expect.
#pragma once

#include "platform/core/WinTypes.h"

// Zero, the id MFC gives the separator slots of toolbar and status-bar id arrays, so a separator
// can never be taken for a command.
constexpr UINT ID_SEPARATOR = 0;

// File
constexpr UINT ID_FILE_NEW = 0xE100;           // 57600
constexpr UINT ID_FILE_OPEN = 0xE101;          // 57601
constexpr UINT ID_FILE_CLOSE = 0xE102;         // 57602
constexpr UINT ID_FILE_SAVE = 0xE103;          // 57603
constexpr UINT ID_FILE_SAVE_AS = 0xE104;       // 57604
constexpr UINT ID_FILE_PAGE_SETUP = 0xE105;    // 57605
constexpr UINT ID_FILE_PRINT_SETUP = 0xE106;   // 57606
constexpr UINT ID_FILE_PRINT = 0xE107;         // 57607
constexpr UINT ID_FILE_PRINT_DIRECT = 0xE108;  // 57608
constexpr UINT ID_FILE_PRINT_PREVIEW = 0xE109; // 57609
// FIRST and LAST bound sixteen ids, 0xE110 through 0xE11F, so an entry that takes the range
// FIRST..LAST covers every recent-file slot; slot n is ID_FILE_MRU_FIRST + n - 1, for example slot
// 3 is 0xE112.
constexpr UINT ID_FILE_MRU_FILE1 = 0xE110;     // 57616
constexpr UINT ID_FILE_MRU_FIRST = 0xE110;
constexpr UINT ID_FILE_MRU_FILE2 = 0xE111;
constexpr UINT ID_FILE_MRU_FILE3 = 0xE112;
constexpr UINT ID_FILE_MRU_FILE4 = 0xE113;
constexpr UINT ID_FILE_MRU_FILE5 = 0xE114;
constexpr UINT ID_FILE_MRU_FILE6 = 0xE115;
constexpr UINT ID_FILE_MRU_FILE7 = 0xE116;
constexpr UINT ID_FILE_MRU_FILE8 = 0xE117;
constexpr UINT ID_FILE_MRU_FILE16 = 0xE11F;
constexpr UINT ID_FILE_MRU_LAST = 0xE11F;

// Edit
constexpr UINT ID_EDIT_CLEAR = 0xE120;
constexpr UINT ID_EDIT_CLEAR_ALL = 0xE121;
constexpr UINT ID_EDIT_COPY = 0xE122;
constexpr UINT ID_EDIT_CUT = 0xE123;
constexpr UINT ID_EDIT_FIND = 0xE124;
constexpr UINT ID_EDIT_PASTE = 0xE125;
constexpr UINT ID_EDIT_REPEAT = 0xE128;
constexpr UINT ID_EDIT_REPLACE = 0xE129;
constexpr UINT ID_EDIT_SELECT_ALL = 0xE12A;
constexpr UINT ID_EDIT_UNDO = 0xE12B;
constexpr UINT ID_EDIT_REDO = 0xE12C;

// Window
constexpr UINT ID_WINDOW_NEW = 0xE130;
constexpr UINT ID_WINDOW_ARRANGE = 0xE131;
constexpr UINT ID_WINDOW_CASCADE = 0xE132;
constexpr UINT ID_WINDOW_TILE_HORZ = 0xE133;
constexpr UINT ID_WINDOW_TILE_VERT = 0xE134;
constexpr UINT ID_WINDOW_SPLIT = 0xE135;
// The Window commands start here, so the first of them has the same value as ID_WINDOW_NEW.
constexpr UINT AFX_IDM_WINDOW_FIRST = 0xE130;
// Window-menu entries for MDI children are numbered upward from 0xFF00 (65280), well clear of the
// command blocks above.
constexpr UINT AFX_IDM_FIRST_MDICHILD = 0xFF00;

// Application and help
constexpr UINT ID_APP_ABOUT = 0xE140;
constexpr UINT ID_APP_EXIT = 0xE141;
constexpr UINT ID_HELP_INDEX = 0xE142;
constexpr UINT ID_HELP_FINDER = 0xE143;
constexpr UINT ID_HELP_USING = 0xE144;
constexpr UINT ID_CONTEXT_HELP = 0xE145;
constexpr UINT ID_HELP = 0xE146;
constexpr UINT ID_DEFAULT_HELP = 0xE147;
constexpr UINT ID_NEXT_PANE = 0xE150;
constexpr UINT ID_PREV_PANE = 0xE151;

// View and control bars
constexpr UINT ID_VIEW_TOOLBAR = 0xE800;
constexpr UINT ID_VIEW_STATUS_BAR = 0xE801;
constexpr UINT ID_INDICATOR_EXT = 0xE700;
constexpr UINT ID_INDICATOR_CAPS = 0xE701;
constexpr UINT ID_INDICATOR_NUM = 0xE702;
constexpr UINT ID_INDICATOR_SCRL = 0xE703;
constexpr UINT ID_INDICATOR_OVR = 0xE704;
constexpr UINT ID_INDICATOR_REC = 0xE705;

// Print preview
constexpr UINT AFX_ID_PREVIEW_CLOSE = 0xE300;
constexpr UINT AFX_ID_PREVIEW_NUMPAGE = 0xE301;
constexpr UINT AFX_ID_PREVIEW_NEXT = 0xE302;
constexpr UINT AFX_ID_PREVIEW_PREV = 0xE303;
constexpr UINT AFX_ID_PREVIEW_PRINT = 0xE304;
constexpr UINT AFX_ID_PREVIEW_ZOOMIN = 0xE305;
constexpr UINT AFX_ID_PREVIEW_ZOOMOUT = 0xE306;

// Child window ids of frames
constexpr UINT AFX_IDW_CONTROLBAR_FIRST = 0xE800;
constexpr UINT AFX_IDW_CONTROLBAR_LAST = 0xE8FF;
constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;
constexpr UINT AFX_IDW_PREVIEW_BAR = 0xE802;
constexpr UINT AFX_IDW_RESIZE_BAR = 0xE803;
// The four edge dock bars and the floating one take 0xE81B through 0xE81F; the docking code maps
// each edge id to its alignment and treats any other id as the top.
constexpr UINT AFX_IDW_DOCKBAR_TOP = 0xE81B;
constexpr UINT AFX_IDW_DOCKBAR_LEFT = 0xE81C;
constexpr UINT AFX_IDW_DOCKBAR_RIGHT = 0xE81D;
constexpr UINT AFX_IDW_DOCKBAR_BOTTOM = 0xE81E;
constexpr UINT AFX_IDW_DOCKBAR_FLOAT = 0xE81F;
// Splitter panes take the 256 ids 0xE900 through 0xE9FF; a frame's single view takes the first of
// them.
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;
constexpr UINT AFX_IDW_PANE_LAST = 0xE9FF;

// Framework strings
constexpr UINT AFX_IDS_APP_TITLE = 0xE000;
constexpr UINT AFX_IDS_IDLEMESSAGE = 0xE001;
constexpr UINT AFX_IDS_HELPMODEMESSAGE = 0xE002;
constexpr UINT AFX_IDS_UNTITLED = 0xF000;
constexpr UINT AFX_IDS_SAVEFILE = 0xF001;
constexpr UINT AFX_IDS_SAVEFILECOPY = 0xF002;

// Default view style
constexpr DWORD AFX_WS_DEFAULT_VIEW = 0x50800000; // WS_CHILD | WS_VISIBLE | WS_BORDER
