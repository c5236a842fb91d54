// The shared desktop registration of a project type.
#include "common/app/DesktopRegistration.h"

#include "platform/core/File.h"
#include "platform/os/Folders.h"

platform::DocumentTypeRegistration EditorDocumentRegistration(const EditorDocumentType& type,
                                                              const CString& strProgramPath) {
    platform::DocumentTypeRegistration r;
    r.extension = type.pszExtension;
    r.mimeType = type.pszMimeType;
    r.description = type.pszDescription;
    r.programPath = platform::NativePath(strProgramPath);
    return r;
}

bool RegisterEditorDocumentType(const EditorDocumentType& type) {
    return platform::RegisterDocumentType(EditorDocumentRegistration(type, platform::GetProgramPath()));
}
