// Resource and command ids of Quarn Edit. The menu, toolbar, accelerators, About box and strings come from
// the resource library "QuarnDll.dll"; the window picture (bitmap 138) and the program icon from the
// program's own pack "Quarn Edit.res".
#pragma once

#include "platform/core/WinTypes.h"

namespace launcher {

constexpr UINT IDR_MAINFRAME = 128; // template string, menu, toolbar, accelerators, icon
constexpr UINT IDD_ABOUTBOX = 100;
constexpr UINT IDB_PICTURE = 138;

constexpr UINT ID_HELP_HOWTO = 32771;
constexpr UINT ID_NEW_FBD = 32772;
constexpr UINT ID_NEW_LAD = 32773;

// The lParam of a posted ID_FILE_OPEN that asks for one kind's open dialog.
constexpr LPARAM kOpenLadDialog = 1;
constexpr LPARAM kOpenFbdDialog = 2;

} // namespace launcher
