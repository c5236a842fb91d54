// The editors' command line: the project path a start names.
#include "common/app/EditorCommandLine.h"

#include "platform/os/Folders.h"
#include "platform/ui/MessageBox.h"

#include <vector>

CString FullPathFromCurrentFolder(const CString& strPath) {
    // '\\' separates as '/' does (the layer's path rules): a path that begins with either is full.
    if (strPath.IsEmpty() || strPath[0] == '/' || strPath[0] == '\\')
        return strPath;
    std::vector<char> folder(4096);
    DWORD n = ::GetCurrentDirectory((DWORD)folder.size(), folder.data());
    if (n >= folder.size()) {
        folder.resize(n + 1);
        n = ::GetCurrentDirectory((DWORD)folder.size(), folder.data());
    }
    if (n == 0 || n >= folder.size())
        return strPath; // no current folder to take it from: the path as given
    CString strRest = strPath;
    while (strRest.GetLength() > 2 && strRest.Left(2) == "./")
        strRest = strRest.Mid(2);
    CString strFolder(folder.data());
    if (strFolder.IsEmpty() || strFolder[strFolder.GetLength() - 1] != '/')
        strFolder += "/";
    return strFolder + strRest;
}

void ParseEditorCommandLine(CWinApp& app, CCommandLineInfo& info) {
    info.m_nShellCommand = CCommandLineInfo::FileNothing;
    app.ParseCommandLine(info);
    if (info.m_strFileName.IsEmpty())
        return;
    if (info.m_nShellCommand == CCommandLineInfo::FileNothing ||
        info.m_nShellCommand == CCommandLineInfo::FileDDE) {
        info.m_nShellCommand = CCommandLineInfo::FileOpen;
        info.m_strFileName = FullPathFromCurrentFolder(info.m_strFileName);
    }
}

CString ProjectNotFoundText(const CString& strPath) {
    return platform::FrameworkString(AFX_IDP_FILE_NOT_FOUND, strPath);
}

void OpenCommandLineProject(CWinApp& app, CCommandLineInfo& info, handover::ProjectPathChecker check,
                            const std::function<void()>& wrongKind,
                            const std::function<void(const CString& strText)>& notFound) {
    if (info.m_nShellCommand != CCommandLineInfo::FileOpen)
        return;
    switch (check(info.m_strFileName)) {
        case handover::ProjectPathCheck::Ok:
            app.ProcessShellCommand(info);
            break;
        case handover::ProjectPathCheck::BadExtension:
            wrongKind();
            break;
        default:
            notFound(ProjectNotFoundText(info.m_strFileName));
            break;
    }
}
