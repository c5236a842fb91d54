// The launcher's hand-over file "curfile.ini" and the checks every project path goes through before it is
// opened. The launcher writes line 1 "1" and line 2 the project's full path (open it), or line 1 "0" (File
// New); the editor reads the file once at the end of its start-up and deletes it, whatever it holds. The file
// lives in the user's private folder (platform::GetPrivateTempFolder), is opened without following a symbolic
// link, must be a regular file of this user and is read only up to a small bound; the path it names is
// checked as File Open checks a chosen file.
#pragma once

#include "platform/core/String.h"

namespace fbd {

enum class ProjectPathCheck {
    Ok,
    BadExtension, // not ".gfb" or ".bfb" (any letter case): "Can Not Open This Kind of File!"
    NotAFile,     // nothing there, or not a regular file
    NotAbsolute,  // a hand-over path must be a full path
};

// The File Open test: the extension, upper-cased, is "GFB" or "BFB", and a regular file is there.
ProjectPathCheck CheckProjectPath(const CString& strPath);

enum class HandOverAction { None, Open, New };

struct HandOver {
    HandOverAction action = HandOverAction::None;
    CString strPath;                               // line 2 when line 1 is "1"
    ProjectPathCheck check = ProjectPathCheck::Ok; // for Open: the path's check (action None when it failed)
    bool bFound = false;                           // a hand-over file was there (and has been removed)
};

inline constexpr const char kHandOverFileName[] = "curfile.ini";
// Larger files are not the launcher's: they are removed unread.
inline constexpr int kMaxHandOverBytes = 8192;

// The hand-over file's path in the private folder ("" when the private folder cannot be used).
CString HandOverFilePath();
// Reads and removes the hand-over file of the private folder.
HandOver ReadHandOverFile();
// The same for the hand-over file in a given folder (ending in '/').
HandOver ReadHandOverFileIn(const CString& strFolder);
// What a hand-over text asks for (line ends "\n" or "\r\n"; line 1 compared exactly).
HandOver ParseHandOverText(const CString& strText);

} // namespace fbd
