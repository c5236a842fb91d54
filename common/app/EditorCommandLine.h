// The project an editor is started with. The desktop's file association starts it as
// "<program> /dde <path>" (the Exec line of its desktop entry, docs/platform-ui.md): the open switch with a
// path names the one project to open. A path without the switch opens nothing: the start shows the empty main
// frame, as a start without arguments does. The path is opened as it stands, never read as a pattern or a
// command; a relative path is taken from the folder the program was started in.
#pragma once

#include "common/handover/HandOver.h"

#include "platform/ui/WinApp.h"

#include <functional>

// Parses the running program's command line with the shell command preset to nothing, so that a start
// without a path makes no document. A file name after the open switch "/dde" becomes an open of that file
// (FileOpen), its path made full against the current folder (platform::FullPath). A file name on its own, or
// with any other switch, opens nothing.
void ParseEditorCommandLine(CWinApp& app, CCommandLineInfo& info);

// What an editor says of a path on its command line where no project file is (nothing there, or no regular
// file: a folder, a device): the framework's "<path> was not found."
CString ProjectNotFoundText(const CString& strPath);

// Opens the project the command line named (the FileOpen of ParseEditorCommandLine; nothing for any other
// start) through the framework's shell command, once it passes the editor's File Open check, so that a
// folder or a device is never opened. A project that cannot be opened is told in the editor's own words: a
// wrong extension through wrongKind, a path without a regular file through notFound with
// ProjectNotFoundText, a file the reader refuses by the reader's own message. Returns false when the named
// project could not be opened (the start with it failed), true when it opened or none was named.
bool OpenCommandLineProject(CWinApp& app, CCommandLineInfo& info, handover::ProjectPathChecker check,
                            const std::function<void()>& wrongKind,
                            const std::function<void(const CString& strText)>& notFound);
