// Folders: the running program, the temporary, private, configuration and data folders, and the process's
// current folder. Paths go through platform::NativePath on the way in and come back in the program's text
// with
// '/' separators. Every folder can be redirected for tests; the file calls themselves (DeleteFile,
// CreateDirectory, GetFileAttributes...) are core's, in platform/core/File.h.
#pragma once

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

#include <string>

// hModule must be NULL (the running program). Copies the program path and returns its length; when the buffer
// is too small the copy is cut, zero-terminated, and nSize is returned with ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileName(HMODULE hModule, LPTSTR lpFilename, DWORD nSize);
// The temporary folder with a trailing '/'. Returns the length, or the size needed (with the terminating
// zero) when the buffer is too small, in which case nothing is copied.
DWORD GetTempPath(DWORD nBufferLength, LPTSTR lpBuffer);
// Same buffer rules as GetTempPath.
DWORD GetCurrentDirectory(DWORD nBufferLength, LPTSTR lpBuffer);
BOOL SetCurrentDirectory(LPCTSTR lpPathName);

namespace platform {

// The running program file (from /proc/self/exe) and its folder without a trailing '/'.
CString GetProgramPath();
CString GetProgramFolder();
// $TMPDIR when it names an absolute path, else "/tmp"; always ending in '/'.
CString GetTempFolder();
// A folder only this user can use, ending in '/': $XDG_RUNTIME_DIR/quarn when the runtime folder is a private
// folder of the user, else <temp>/quarn-<uid>. Created (mode 0700) when missing. An existing one must be a
// real folder (not a symbolic link) owned by the user that nobody else can write to; group or other read bits
// are removed. A folder that fails these tests is refused: the answer is "" and nothing may be written there.
CString GetPrivateTempFolder();
// $XDG_CONFIG_HOME (or ~/.config) + "/quarn", without a trailing '/'. Not created here.
CString GetConfigFolder();
// $XDG_DATA_HOME (or ~/.local/share), without a trailing '/'. Not created here.
CString GetDataHome();

// A path made full as Windows' GetFullPathName (and MFC's AfxFullPath, which the document's path and the recent
// file lists go through) makes it: a relative path after the current folder, '\\' and '/' both separating,
// "." components dropped and ".." taking away the component before it (never above the root). Nothing is
// looked up on the disk: a symbolic link stays as named. Empty stays empty.
CString FullPath(const char* path);

// Creates the folder and every missing parent (new ones get `mode`); TRUE when a folder exists there
// afterwards.
BOOL CreateFolderTree(LPCTSTR path, unsigned mode = 0777);

// Test redirections; an empty text returns to the environment's answer. The private folder override names the
// folder itself, and the same ownership and symlink checks apply to it.
void SetProgramPathOverride(const std::string& path);
void SetTempFolderOverride(const std::string& folder);
void SetConfigFolderOverride(const std::string& folder);
void SetDataHomeOverride(const std::string& folder);
void SetPrivateTempFolderOverride(const std::string& folder);
void ResetFolderOverrides();

} // namespace platform
