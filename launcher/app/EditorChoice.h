// Which editor a project path belongs to: the last three characters of the path, upper-cased, "GFB" for
// QuarnFBD and "CLI" for QuarnLAD (so a name ending in the letters without a dot counts too); anything else
// belongs to no editor. The open dialogs look at the extension after the last dot instead.
#pragma once

#include "platform/core/String.h"

namespace launcher {

enum class Editor { None, Fbd, Lad };

Editor EditorForPath(const CString& strPath);
// The extension after the name's last dot, upper-cased: "GFB" or "CLI" give their editor.
Editor EditorForExtension(const CString& strExtension);
// The program file of an editor in the launcher's folder: "<folder>\QuarnFBD.exe" or "<folder>\QuarnLAD.exe".
CString EditorProgram(const CString& strAppDir, Editor editor);

} // namespace launcher
