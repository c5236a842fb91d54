// Help and shell opens. A help file "<dir>\<name>.chm" is a folder of HTML pages "<dir>/help/<name>/", whose
// start page is index.html; HtmlHelp shows a topic page of it and ShellExecute "open" shows the start page.
// Pages and files are handed to xdg-open as one argument of an argument vector, never through a shell. Tests
// can catch the openings with a hook instead of starting anything.
#pragma once

#include "platform/core/WinTypes.h"

#include <functional>
#include <string>

constexpr UINT HH_DISPLAY_TOPIC = 0x0000;
constexpr UINT HH_DISPLAY_TOC = 0x0001;
constexpr UINT HH_HELP_CONTEXT = 0x000F;
constexpr UINT HH_CLOSE_ALL = 0x0012;

// ShellExecute results of 32 or less are errors.
constexpr INT_PTR SE_ERR_FNF = 2;
constexpr INT_PTR SE_ERR_PNF = 3;
constexpr INT_PTR SE_ERR_ACCESSDENIED = 5;
constexpr INT_PTR SE_ERR_OOM = 8;
constexpr INT_PTR SE_ERR_NOASSOC = 31;

// pszFile is "<dir>\<name>.chm::/<topic>[#anchor]" (or the help file alone for its start page). With
// HH_DISPLAY_TOPIC opens "<dir>/help/<name>/<topic>" with its anchor; a missing topic page is left to the
// viewer. Returns a placeholder handle that names no window of the program, or NULL when nothing could be
// opened (other commands do nothing and return NULL).
HWND HtmlHelp(HWND hwndCaller, LPCTSTR pszFile, UINT uCommand, DWORD_PTR dwData);

// Verbs "open" (or NULL) and "explore". A URL (http:, https:, mailto:, file:) is opened as it is; a help file
// "<dir>\<name>.chm" opens its start page; any other file opens with its desktop application. A relative file
// is taken from lpDirectory when given. lpParameters and nShowCmd have no effect. Returns a value above 32 on
// success, SE_ERR_FNF (2) when the file or the help folder's start page is missing, SE_ERR_NOASSOC (31) for
// another verb or when no opener could be started.
HINSTANCE ShellExecute(HWND hwnd, LPCTSTR lpOperation, LPCTSTR lpFile, LPCTSTR lpParameters,
                       LPCTSTR lpDirectory, INT nShowCmd);

namespace platform {

// One opening: what would be handed to xdg-open (a file-system path or a URL) and the verb.
struct ShellOpenRequest {
    std::string target;
    std::string verb;
};

// Receives every opening instead of xdg-open; its result says whether the opening worked. An empty function
// restores real openings.
using ShellOpenHook = std::function<bool(const ShellOpenRequest&)>;
void SetShellOpenHook(ShellOpenHook hook);

// The HTML folder of a help file: "<dir>\<name>.chm" -> "<dir>/help/<name>" (file-system form).
std::string HelpFolderFor(const char* helpFile);
// "file://" + the path with every byte outside the unreserved set and '/' percent-encoded.
std::string FileUrl(const std::string& nativePath);

} // namespace platform
