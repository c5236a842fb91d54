// The user's documents folder: the system's "personal files" folder, where its file dialogs start when
// nothing else says where (platform/ui/FileDialog.cpp). Kept apart from Folders.h, which nearly every program
// and test includes, as only the file dialog and the test driver need it.
#pragma once

#include "platform/core/String.h"

#include <string>

namespace platform {

// Without a trailing '/': XDG_DOCUMENTS_DIR from the environment or from the user's user-dirs.dirs, else
// ~/Documents when it exists, else the home folder.
CString GetDocumentsFolder();

// Test redirection, as the others of Folders.h (ResetFolderOverrides clears it too); "" returns to the
// environment's answer.
void SetDocumentsFolderOverride(const std::string& folder);

} // namespace platform
