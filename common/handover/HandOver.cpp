// Reading, removing and writing the hand-over file, and the common checks of a project path.
#include "common/handover/HandOver.h"

#include "platform/core/File.h"
#include "platform/core/SafeFile.h"
#include "platform/os/Folders.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace handover {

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

// Writes all of text to fd; false on any short or failed write.
bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

} // namespace

ProjectPathCheck CheckProjectFile(const CString& strPath, std::initializer_list<const char*> extensions) {
    CString strName = platform::PathFileName(strPath);
    int nDot = strName.ReverseFind('.');
    CString strExt = nDot < 0 ? CString() : strName.Mid(nDot + 1);
    strExt.MakeUpper();
    bool bKnown = false;
    for (const char* ext : extensions)
        bKnown = bKnown || strExt == ext;
    if (!bKnown)
        return ProjectPathCheck::BadExtension;
    return CheckRegularFile(strPath);
}

ProjectPathCheck CheckRegularFile(const CString& strPath) {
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
        result.check = bAbsolute ? CheckRegularFile(strLine2) : ProjectPathCheck::NotAbsolute;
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

CString HandOverText(HandOverAction action, const CString& strPath) {
    switch (action) {
        case HandOverAction::Open:
            return "1\r\n" + strPath + "\r\n";
        case HandOverAction::New:
            return "0\r\n";
        case HandOverAction::None:
            break;
    }
    return CString();
}

HandOverWrite WriteHandOverFile(HandOverAction action, const CString& strPath) {
    CString strFolder = platform::GetPrivateTempFolder();
    if (strFolder.IsEmpty())
        return HandOverWrite::NoFolder;
    return WriteHandOverFileIn(strFolder, action, strPath);
}

HandOverWrite WriteHandOverFileIn(const CString& strFolder, HandOverAction action, const CString& strPath) {
    if (action == HandOverAction::None)
        return HandOverWrite::BadPath;
    if (action == HandOverAction::Open &&
        (strPath.IsEmpty() || strPath.Find('\n') >= 0 || strPath.Find('\r') >= 0))
        return HandOverWrite::BadPath;
    std::string path = platform::NativePath(strFolder + kHandOverFileName);
    // A stale request (or anything planted under the name) goes first: unlink removes the name, never what a
    // link points to. The new file is then created exclusively, so nothing is ever written through a link.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        return HandOverWrite::CannotWrite;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return HandOverWrite::CannotWrite;
    CString strText = HandOverText(action, strPath);
    bool bOk = ::fchmod(fd, 0600) == 0 && WriteAll(fd, std::string(strText.GetString(), strText.GetLength()));
    bOk = ::close(fd) == 0 && bOk;
    if (!bOk) {
        ::unlink(path.c_str());
        return HandOverWrite::CannotWrite;
    }
    return HandOverWrite::Written;
}

} // namespace handover
