// Accelerator tables: key combinations that stand for commands, loaded from the resource packs or made from
// an ACCEL array, and TranslateAccelerator, which turns a matching key message into WM_COMMAND (high word 1)
// to the window. Whether the command is enabled is the receiving frame's business (its command-UI check).
#pragma once

#include "platform/core/WinTypes.h"

constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FNOINVERT = 0x02;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

struct ACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};
typedef ACCEL* LPACCEL;

// The table of the module (NULL: the resource lookup order), or NULL when there is none.
HACCEL LoadAccelerators(HINSTANCE hInstance, LPCTSTR lpTableName);
inline HACCEL LoadAccelerators(HINSTANCE hInstance, UINT nID) {
    return LoadAccelerators(hInstance, MAKEINTRESOURCE(nID));
}
HACCEL CreateAcceleratorTable(LPACCEL paccel, int cAccel);
BOOL DestroyAcceleratorTable(HACCEL hAccel);
// Copies up to cAccelEntries entries (all of them counted when lpAccelDst is NULL); returns the number.
int CopyAcceleratorTable(HACCEL hAccelSrc, LPACCEL lpAccelDst, int cAccelEntries);
// 1 when the key message matched an entry (the command was sent to hWnd), else 0.
int TranslateAccelerator(HWND hWnd, HACCEL hAccTable, LPMSG lpMsg);

namespace platform {
// Live accelerator tables (tests check nothing leaks).
size_t LiveAcceleratorTableCount();
} // namespace platform
