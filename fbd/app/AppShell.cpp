// Application and document rules that need no window.
#include "fbd/app/AppShell.h"

#include "fbd/app/Globals.h"
#include "fbd/blocks/BlockView.h"

#include "platform/core/File.h"

namespace fbd {

bool ModelFilesPresent() {
    CString strBase;
    strBase.LoadString(IDS_TYP_BASE);
    if (strBase.IsEmpty())
        return false;
    CString strStem = g_strAppDir + strBase;
    CFile list, typ;
    return list.Open(strStem + ".spe", CFile::modeRead | CFile::shareDenyNone) &&
           typ.Open(strStem + ".typ", CFile::modeRead | CFile::shareDenyNone);
}

platform::DocumentTypeRegistration FbdDocumentRegistration(const CString& strProgramPath) {
    platform::DocumentTypeRegistration r;
    r.extension = ".gfb";
    r.mimeType = "application/x-quarn-fbd";
    r.description = "FBD Document";
    r.programPath = platform::NativePath(strProgramPath);
    return r;
}

bool CloseAfterSavePrompt(int nChoice, const std::function<bool()>& save) {
    if (nChoice == kChoiceNo)
        return true;
    if (nChoice == kChoiceYes)
        return save && save();
    return false;
}

CString StatusPaneText(int nPane, const CString& strLabelSource, const CString& strValue) {
    if (nPane < 1 || nPane > 6)
        return CString();
    if (nPane == 3)
        return " " + strValue;
    int nColon = strLabelSource.ReverseFind(':');
    CString strLabel = nColon < 0 ? CString() : strLabelSource.Left(nColon + 1);
    if (nPane == 1 || nPane == 2 || nPane == 4)
        strLabel = " " + strLabel;
    return strLabel + strValue;
}

} // namespace fbd
