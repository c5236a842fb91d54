// Resource modules: the resource packs beside the programs ("VEVuvu.dll", "laddll.dll", "QuarnDll.dll" and
// each program's own "<program>.res") opened as data, never as code, behind the Win32 and MFC module calls,
// plus typed accessors that hand the ui and gdi modules plain structures. A pack is outside input: it is
// checked whole when opened and refused (NULL) on any doubt. Lookups go to the current resource handle first,
// then the program's own pack. Every call may come from any thread.
#pragma once

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"
#include "platform/os/ResourceFormat.h"
#include "platform/os/ResourceStyles.h"

#include <optional>
#include <string>
#include <vector>

// Resource types as resource-name values, the way FindResource takes them.
#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_ACCELERATOR MAKEINTRESOURCE(9)
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)
#define RT_TOOLBAR MAKEINTRESOURCE(241)

// Opens a resource pack and returns its handle; NULL when the file is missing, unreadable or not a sound
// pack. The same file opened again returns the same handle and counts one more reference. "DLL_Serial.dll"
// (the serial library, linked into the programs) gives a pseudo handle that holds no resources.
HINSTANCE LoadLibrary(LPCTSTR lpLibFileName);
// Drops one reference; the pack is closed with the last. FALSE for a handle that is not open.
BOOL FreeLibrary(HMODULE hLibModule);
HINSTANCE AfxLoadLibrary(LPCTSTR lpszModuleName);
BOOL AfxFreeLibrary(HINSTANCE hInstLib);

// The current resource handle; until one is set, the program's own pack (the instance handle).
void AfxSetResourceHandle(HINSTANCE hInstResource);
HINSTANCE AfxGetResourceHandle();
// The program's own pack "<program>.res" beside the program, opened on first use. Never NULL: without that
// file it is a handle that holds no resources.
HINSTANCE AfxGetInstanceHandle();
// The handle that holds the resource: the current resource handle, else the program's own pack; the current
// resource handle when neither does.
HINSTANCE AfxFindResourceHandle(LPCTSTR lpszName, LPCTSTR lpszType);
HINSTANCE AfxFindResourceHandle(UINT nID, LPCTSTR lpszType);

// The Win32 resource calls over one module. Names and types are numbers (MAKEINTRESOURCE); a NULL module is
// the program's own pack. A bitmap resource is a packed DIB (BITMAPINFOHEADER, colour table, bits).
// RT_GROUP_ICON and RT_GROUP_CURSOR find the icon and cursor entries. The data stays valid while the module
// is open.
HRSRC FindResource(HMODULE hModule, LPCTSTR lpName, LPCTSTR lpType);
HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo);
LPVOID LockResource(HGLOBAL hResData);
DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo);
BOOL FreeResource(HGLOBAL hResData);

// Copies string uID of the module (NULL: the program's own pack) into the buffer, cut to cchBufferMax - 1
// bytes at a character boundary and zero-terminated; returns the bytes copied, 0 when the string is missing.
int LoadString(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax);

namespace platform {

// Typed resources found by the lookup order above, or in one module. Nothing when missing.
std::optional<DialogTemplate> LoadDialogTemplate(UINT id);
std::optional<DialogTemplate> LoadDialogTemplate(HINSTANCE hInstance, UINT id);
std::optional<MenuTemplate> LoadMenuTemplate(UINT id);
std::optional<MenuTemplate> LoadMenuTemplate(HINSTANCE hInstance, UINT id);
std::optional<ToolbarTemplate> LoadToolbarTemplate(UINT id);
std::optional<ToolbarTemplate> LoadToolbarTemplate(HINSTANCE hInstance, UINT id);
std::optional<AcceleratorTable> LoadAcceleratorTable(UINT id);
std::optional<AcceleratorTable> LoadAcceleratorTable(HINSTANCE hInstance, UINT id);
// The packed DIB of a bitmap, as FindResource/LockResource give it.
std::optional<std::vector<BYTE>> LoadBitmapBits(UINT id);
std::optional<std::vector<BYTE>> LoadBitmapBits(HINSTANCE hInstance, UINT id);
std::optional<CursorData> LoadCursorData(UINT id);
std::optional<CursorData> LoadCursorData(HINSTANCE hInstance, UINT id);
std::optional<IconData> LoadIconData(UINT id);
std::optional<IconData> LoadIconData(HINSTANCE hInstance, UINT id);

// Test hooks.
// The program's own pack: a path, or "" for "<program path>.res". Closes the one opened before.
void SetOwnResourcePackPath(const std::string& path);
// Makes LoadLibrary of a file with this name (any folder, any case; "DLL_Serial.dll" too) fail, or work
// again.
void SetLoadLibraryFailure(const std::string& fileName, bool fail);
// Closes every pack, forgets the current resource handle, the own pack and the forced failures.
void ResetResourceModules();

} // namespace platform
