// A new user's folders as an editor's first file dialog finds them: a documents folder, and the folder the
// program was started from (a terminal's ./start.sh, or the folder the launcher sets), which holds a start
// script and no project. Made below a test's folder; the documents folder is the layer's for the test and the
// other folder the current one (the test environment puts both back at its end).
#pragma once

#include "platform/os/DocumentsFolder.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace quarn::test {

struct FirstRunFolders {
    std::filesystem::path documents;
    std::filesystem::path startedIn;

    explicit FirstRunFolders(const std::string& root)
        : documents(std::filesystem::path(root) / "Documents"),
          startedIn(std::filesystem::path(root) / "quarn") {
        std::filesystem::create_directories(documents);
        std::filesystem::create_directories(startedIn);
        std::ofstream(startedIn / "start.sh") << "#!/bin/sh\n";
        platform::SetDocumentsFolderOverride(documents.string());
        std::filesystem::current_path(startedIn);
    }
};

} // namespace quarn::test
