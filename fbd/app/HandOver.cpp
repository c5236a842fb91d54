// Reading and removing the hand-over file, and the checks of a project path.
#include "fbd/app/HandOver.h"

#include "platform/core/File.h"
#include "platform/core/SafeFile.h"
#include "platform/os/Folders.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fbd {

namespace {

// One line from pos: the text up to "\n" (a final "\r" dropped); false when no character is left.
bool NextLine(const CString& s, int& pos, CString& line) {
    if (pos >= s.GetLength())
        return false;
    int nEnd = s.Find('\n', pos);
    if (nEnd < 0)
        nEnd = s.GetLength();
    line = s.Mid(pos, nEnd - pos);
    if (!line.IsEmpty() && line[line.GetLength() - 1] == '\r')
        line = line.Left(line.GetLength() - 1);
    pos = nEnd + 1;
    return true;
}

} // namespace

ProjectPathCheck CheckProjectPath(const CString& strPath) {
    CString strName = platform::PathFileName(strPath);
    int nDot = strName.ReverseFind('.');
    CString strExt = nDot < 0 ? CString() : strName.Mid(nDot + 1);
    strExt.MakeUpper();
    if (strExt != "GFB" && strExt != "BFB")
        return ProjectPathCheck::BadExtension;
    struct stat st;
    if (::stat(platform::NativePath(strPath).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return ProjectPathCheck::NotAFile;
    return ProjectPathCheck::Ok;
}

HandOver ParseHandOverText(const CString& strText) {
    HandOver result;
    int pos = 0;
    CString strLine1, strLine2;
    if (!NextLine(strText, pos, strLine1))
        return result;
    if (strLine1 == "0") {
        result.action = HandOverAction::New;
    } else if (strLine1 == "1" && NextLine(strText, pos, strLine2)) {
        result.strPath = strLine2;
        bool bAbsolute = !strLine2.IsEmpty() && (strLine2[0] == '/' || strLine2[0] == '\\');
        result.check = bAbsolute ? CheckProjectPath(strLine2) : ProjectPathCheck::NotAbsolute;
        if (result.check == ProjectPathCheck::Ok)
            result.action = HandOverAction::Open;
    }
    return result;
}

CString HandOverFilePath() {
    CString strFolder = platform::GetPrivateTempFolder();
    return strFolder.IsEmpty() ? CString() : strFolder + kHandOverFileName;
}

HandOver ReadHandOverFile() {
    CString strFolder = platform::GetPrivateTempFolder();
    if (strFolder.IsEmpty())
        return HandOver{};
    return ReadHandOverFileIn(strFolder);
}

HandOver ReadHandOverFileIn(const CString& strFolder) {
    std::string path = platform::NativePath(strFolder + kHandOverFileName);
    // Only a regular file of this user, at most kMaxHandOverBytes long, is read: a symbolic link planted
    // under the name is never followed, and a FIFO or device cannot stall the start-up.
    std::string text;
    bool bTrusted = platform::ReadRegularFile(path, kMaxHandOverBytes, text,
                                              platform::kRegularFileNoFollow | platform::kRegularFileOwnOnly);
    if (!bTrusted && errno == ENOENT)
        return HandOver{};
    // Removed whatever it held; unlink removes a name, never what a link points to.
    ::unlink(path.c_str());
    HandOver result = bTrusted ? ParseHandOverText(CString(std::string_view(text))) : HandOver{};
    result.bFound = true;
    return result;
}

} // namespace fbd
