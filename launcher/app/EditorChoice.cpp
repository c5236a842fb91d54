// The editor a project path chooses.
#include "launcher/app/EditorChoice.h"

namespace launcher {

Editor EditorForExtension(const CString& strExtension) {
    CString strUpper = strExtension;
    strUpper.MakeUpper();
    // The comparison is made on the upper-cased copy, so "gfb" and "Cli" count as well.
    if (strUpper == "GFB")
        return Editor::Fbd;
    if (strUpper == "CLI")
        return Editor::Lad;
    return Editor::None;
}

Editor EditorForPath(const CString& strPath) {
    // Paths shorter than three characters belong to no editor; otherwise only their last three
    // characters decide.
    return strPath.GetLength() < 3 ? Editor::None : EditorForExtension(strPath.Right(3));
}

CString EditorProgram(const CString& strAppDir, Editor editor) {
    switch (editor) {
        case Editor::Fbd:
            return strAppDir + "\\QuarnFBD.exe";
        case Editor::Lad:
            return strAppDir + "\\QuarnLAD.exe";
        case Editor::None:
            break;
    }
    // Editor::None gives an empty string, which callers can test for.
    return CString();
}

} // namespace launcher
