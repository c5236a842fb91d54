// Memory mappings, the version query and global memory blocks. A mapping backed by the paging file is
// anonymous shared memory; a view keeps its mapping alive after the mapping's handle is closed, as in Win32.
// The version query answers Windows NT 10.0, so no correction meant for an older system ever applies.
#pragma once

#include "platform/core/WinTypes.h"
#include "platform/os/Handle.h"

constexpr DWORD PAGE_READONLY = 0x02;
constexpr DWORD PAGE_READWRITE = 0x04;
constexpr DWORD FILE_MAP_COPY = 0x0001;
constexpr DWORD FILE_MAP_WRITE = 0x0002;
constexpr DWORD FILE_MAP_READ = 0x0004;
constexpr DWORD FILE_MAP_ALL_ACCESS = 0x000F001F;

// Only hFile == INVALID_HANDLE_VALUE (memory without a file) is supported; the size must not be 0. The memory
// starts zeroed. Names are ignored.
HANDLE CreateFileMapping(HANDLE hFile, LPSECURITY_ATTRIBUTES lpAttributes, DWORD flProtect,
                         DWORD dwMaximumSizeHigh, DWORD dwMaximumSizeLow, LPCTSTR lpName);
// A view from the offset to offset + dwNumberOfBytesToMap (0: to the end). NULL when the range leaves the
// mapping.
LPVOID MapViewOfFile(HANDLE hFileMappingObject, DWORD dwDesiredAccess, DWORD dwFileOffsetHigh,
                     DWORD dwFileOffsetLow, SIZE_T dwNumberOfBytesToMap);
BOOL UnmapViewOfFile(LPCVOID lpBaseAddress);

// dwOSVersionInfoSize must be the size of OSVERSIONINFO or OSVERSIONINFOEX.
BOOL GetVersionEx(LPOSVERSIONINFO lpVersionInformation);
BOOL GetVersionEx(LPOSVERSIONINFOEX lpVersionInformation);

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_DDESHARE = 0x2000;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

// Blocks never move here. A fixed block's handle is its address, as in Win32; a moveable one's is a handle of
// its own that GlobalLock turns into the address. Unknown handles give NULL / 0 / FALSE.
HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes);
LPVOID GlobalLock(HGLOBAL hMem);
BOOL GlobalUnlock(HGLOBAL hMem);
// NULL on success, the handle when it is not a block.
HGLOBAL GlobalFree(HGLOBAL hMem);
SIZE_T GlobalSize(HGLOBAL hMem);
