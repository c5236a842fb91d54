// The editors' command line: the project path a start names.
#include "common/app/EditorCommandLine.h"

#include "platform/os/Folders.h"
#include "platform/ui/MessageBox.h"

void ParseEditorCommandLine(CWinApp& app, CCommandLineInfo& info) {
    info.m_nShellCommand = CCommandLineInfo::FileNothing;
    app.ParseCommandLine(info);
    if (info.m_strFileName.IsEmpty())
        return;
    if (info.m_nShellCommand == CCommandLineInfo::FileDDE) {
        info.m_nShellCommand = CCommandLineInfo::FileOpen;
        info.m_strFileName = platform::FullPath(info.m_strFileName);
    }
}

CString ProjectNotFoundText(const CString& strPath) {
    return platform::FrameworkString(AFX_IDP_FILE_NOT_FOUND, strPath);
}

bool OpenCommandLineProject(CWinApp& app, CCommandLineInfo& info, handover::ProjectPathChecker check,
                            const std::function<void()>& wrongKind,
                            const std::function<void(const CString& strText)>& notFound) {
    if (info.m_nShellCommand != CCommandLineInfo::FileOpen)
        return true;
    switch (check(info.m_strFileName)) {
        case handover::ProjectPathCheck::Ok:
            return app.ProcessShellCommand(info) != FALSE;
        case handover::ProjectPathCheck::BadExtension:
            wrongKind();
            return false;
        default:
            notFound(ProjectNotFoundText(info.m_strFileName));
            return false;
    }
}
