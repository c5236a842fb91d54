// Starting programs: CreateProcess with posix_spawn and an argument vector, never a shell. The program path
// follows the layer's path rules ("...\QuarnFBD.exe" is the file "QuarnFBD"); the process handle is signalled
// when the child ends and gives its exit code. Tests can replace the start of a process with a function of
// their own.
#pragma once

#include "platform/core/WinTypes.h"
#include "platform/os/Handle.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

constexpr DWORD NORMAL_PRIORITY_CLASS = 0x00000020;
constexpr DWORD IDLE_PRIORITY_CLASS = 0x00000040;
constexpr DWORD HIGH_PRIORITY_CLASS = 0x00000080;
constexpr DWORD CREATE_NEW_CONSOLE = 0x00000010;
constexpr DWORD CREATE_NO_WINDOW = 0x08000000;
constexpr DWORD STARTF_USESHOWWINDOW = 0x00000001;

// Starts a program. The program is lpApplicationName, or else the first argument of lpCommandLine (searched
// in PATH when it has no folder). The arguments are lpCommandLine split as the Windows C library splits it
// (or the program alone). lpEnvironment (a "NAME=value\0...\0\0" block) replaces the environment when given,
// and lpCurrentDirectory the current folder. Handle inheritance, creation flags and start-up information are
// accepted and have no effect. FALSE (ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_PATH_NOT_FOUND) when
// the program cannot start; then lpProcessInformation is untouched.
BOOL CreateProcess(LPCTSTR lpApplicationName, LPTSTR lpCommandLine, LPSECURITY_ATTRIBUTES lpProcessAttributes,
                   LPSECURITY_ATTRIBUTES lpThreadAttributes, BOOL bInheritHandles, DWORD dwCreationFlags,
                   LPVOID lpEnvironment, LPCTSTR lpCurrentDirectory, LPSTARTUPINFO lpStartupInfo,
                   LPPROCESS_INFORMATION lpProcessInformation);
// STILL_ACTIVE while the child runs; then its exit status, or 128 + the signal that ended it.
BOOL GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode);
// Kills the child (SIGKILL); its exit code becomes uExitCode.
BOOL TerminateProcess(HANDLE hProcess, UINT uExitCode);

namespace platform {

// One start of a program, as the layer is about to make it: the program's file-system path, the argument
// vector (argument 0 first) in UTF-8, and the folder it starts in ("" for the caller's).
struct ProcessLaunch {
    std::string program;
    std::vector<std::string> arguments;
    std::string currentDirectory;
};

// What a test's launcher makes of a start: whether the program "started" and the exit code its process ends
// with (the process handle is signalled at once).
struct FakeProcessResult {
    bool started = true;
    DWORD exitCode = 0;
};

// Replaces every start of a program (CreateProcess, the help viewer, the desktop database tools) by fn, which
// runs in the caller's thread. An empty function restores real starts.
using ProcessLauncher = std::function<FakeProcessResult(const ProcessLaunch&)>;
void SetProcessLauncher(ProcessLauncher fn);

// Starts a program with the given arguments (argument 0 included) without a shell; a program without '/' is
// searched in PATH when searchPath is set. Returns the process handle, or NULL with the last error set.
HANDLE SpawnProcess(const ProcessLaunch& launch, bool searchPath);

// The full path of an executable file found in PATH, or "".
std::string FindInPath(std::string_view name);

// Splits a command line as the Windows C library does: blanks separate, double quotes group, a backslash
// escapes a quote (2n backslashes before a quote give n and the quote groups; 2n+1 give n and a literal
// quote).
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

} // namespace platform
