// The desktop registration of an editor's project type, one for both editors: each names its own extension,
// MIME type and description, and the registration points the desktop's open command at the running program.
// The desktop entry's Exec line quotes the program's path and passes the file as one argument (%f), so blanks
// or shell characters in either never split them or run anything.
#pragma once

#include "platform/core/String.h"
#include "platform/os/ShellRegistration.h"

// An editor's project type: ".gfb", "application/x-quarn-fbd", "FBD Document".
struct EditorDocumentType {
    const char* pszExtension;
    const char* pszMimeType;
    const char* pszDescription;
};

// The registration of the type for the program at strProgramPath.
platform::DocumentTypeRegistration EditorDocumentRegistration(const EditorDocumentType& type,
                                                              const CString& strProgramPath);

// Registers the type for the running program (its desktop entry and MIME type, rewritten at every start as
// the shell registration is); false when it could not be written, which the editors do not report.
bool RegisterEditorDocumentType(const EditorDocumentType& type);
