// Program-wide objects of QuarnFBD that need no window and the message seam.
#include "fbd/app/Globals.h"

#include "common/controls/MessageSink.h"
#include "common/controls/ModelFiles.h"

#include <cstdio>

namespace fbd {

// The library name decides the model list file name in ModelListFileName.
CString g_strResourceDll = "VEVuvu.dll";
CString g_strBrand;
CFile* g_pFontFile = nullptr;
int g_bModelPreset = 0;

CString LoadBrandText() {
    CString s;
    s.LoadString(IDS_BRAND_TEXT);
    // An empty or missing string falls back to kDefaultBrandText.
    return s.IsEmpty() ? CString(kDefaultBrandText) : s;
}

// There is no fallback here: an empty string reaches the model-index and model-code mapping as it
// is.
CString BuildBrandWord() {
    CString s;
    s.LoadString(IDS_BRAND_WORD);
    return s;
}

CString ModelListFileName(const CString& strLibrary) {
    CString strBase;
    strBase.LoadString(IDS_MODEL_LIST_BASE);
    // The comparison is exact, case included. For any other name ProgramModelListPath gives "",
    // and the model-file readers then skip the list.
    if (strLibrary == "VEVuvu.dll")
        return strBase + ".spe";
    if (strLibrary == "VEVuvu_Simplified.dll")
        return strBase + "_Symplified.spe";
    return CString();
}

CString ProgramModelListPath() {
    CString strName = ModelListFileName(g_strResourceDll);
    return strName.IsEmpty() ? CString() : ModelListPath(g_strAppDir, strName);
}

CString ProgramCapacityFilePath(int nTypFile) {
    CString strBase;
    strBase.LoadString(IDS_TYP_BASE);
    // Any nTypFile other than 1 maps to the plain capacity file.
    return CapacityFilePath(g_strAppDir, strBase, nTypFile == 1 ? 1 : 0);
}

void ShowProgramMessage(const CString& strText, const CString& strCaption) {
    if (IMessageSink* pSink = DefaultMessageSink())
        pSink->ShowMessage(strText, strCaption, nullptr);
    else
        std::fprintf(stderr, "%s\n", (const char*)strText);
}

void ShowProgramMessage(UINT nTextId) {
    CString s;
    s.LoadString(nTextId);
    ShowProgramMessage(s);
}

} // namespace fbd
