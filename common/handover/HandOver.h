// The launcher's hand-over file "curfile.ini": the launcher writes line 1 "1" and line 2 the project's full
// path (open it), or line 1 "0" (a new project), each line ending in CR LF, just before it starts an editor;
// the editor reads the file once at the end of its start-up and deletes it, whatever it holds.
//
// The file lives in the user's private folder (platform::GetPrivateTempFolder), never in a folder others can
// write to. The writer removes a stale file first and creates the new one exclusively with mode 0600 without
// following a symbolic link; a path holding a line break is refused, since it could not be read back as
// itself. The reader opens it without following a link, reads it only when it is a regular file of this user
// of at most kMaxHandOverBytes. The path it names goes to the editor's document opening, not to File Open:
// its name is not looked at (the launcher chose the editor by the path's last three letters, so "plant1gfb"
// reaches QuarnFBD); it only has to be a full path to a regular file.
#pragma once

#include "platform/core/String.h"

#include <initializer_list>
#include <vector>

namespace handover {

enum class ProjectPathCheck {
    Ok,
    BadExtension, // not one of the editor's project extensions (File Open, the command line)
    NotAFile,     // nothing there, or not a regular file
    NotAbsolute,  // a hand-over path must be a full path
};

// An editor's File Open test of a path: its extension and that a regular file is there.
using ProjectPathChecker = ProjectPathCheck (*)(const CString& strPath);

// The common part of the File Open tests: the extension (after the file name's last dot), upper-cased, is one
// of the upper-case `extensions`, and a regular file is there.
ProjectPathCheck CheckProjectFile(const CString& strPath, std::initializer_list<const char*> extensions);
// A regular file is there (a folder, a pipe or a device is no project); Ok or NotAFile.
ProjectPathCheck CheckRegularFile(const CString& strPath);

enum class HandOverAction { None, Open, New };

struct HandOver {
    HandOverAction action = HandOverAction::None;
    CString strPath;                               // line 2 when line 1 is "1"
    ProjectPathCheck check = ProjectPathCheck::Ok; // for Open: NotAbsolute or NotAFile (action None then)
    bool bFound = false;                           // a hand-over file was there (and has been removed)
};

inline constexpr const char kHandOverFileName[] = "curfile.ini";
// Larger files are not the launcher's: they are removed unread.
inline constexpr int kMaxHandOverBytes = 8192;

// The hand-over file's path in the private folder ("" when the private folder cannot be used).
CString HandOverFilePath();
// Reads and removes the hand-over file of the private folder; an Open's path must be full and name a regular
// file, whatever its name.
HandOver ReadHandOverFile();
// The same for the hand-over file in a given folder (ending in '/').
HandOver ReadHandOverFileIn(const CString& strFolder);
// What a hand-over text asks for (line ends "\n" or "\r\n"; line 1 compared exactly).
HandOver ParseHandOverText(const CString& strText);

enum class HandOverWrite {
    Written,
    NoFolder,    // the private folder cannot be used
    BadPath,     // an Open of an empty path or of one holding a line break (CR or LF)
    CannotWrite, // the file could not be created or written (nothing is left behind)
};

// The file's bytes: "1\r\n" + path + "\r\n" for Open, "0\r\n" for New ("" for None).
CString HandOverText(HandOverAction action, const CString& strPath);
// Writes a request into the private folder's hand-over file (strPath only for Open).
HandOverWrite WriteHandOverFile(HandOverAction action, const CString& strPath = CString());
// The same in a given folder (ending in '/').
HandOverWrite WriteHandOverFileIn(const CString& strFolder, HandOverAction action,
                                  const CString& strPath = CString());
} // namespace handover
