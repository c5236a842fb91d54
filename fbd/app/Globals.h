// The program-wide objects of QuarnFBD that need no window: the resource library's name, the brand text, the
// open font file, the model preset flag, the upload name list and the glyph clipboard; also the model list
// file name rule and the program's message seam. The built-in glyph table and its loader are both editors'
// (common/controls/BuiltinGlyphs.h). The
// program folder and the page size live with the block model (fbd/blocks/BlockView.h). The window objects of
// the same list (document template, last view, About, shared message and question dialogs) join them in the
// application's own sources.
#pragma once

#include "fbd/blocks/CommentTable.h"
#include "fbd/blocks/ItemBase.h"
#include "fbd/blocks/LinkTable.h"
#include "fbd/blocks/PinTable.h"
#include "fbd/blocks/BlockView.h"

#include "fbd/program/UserGlyphs.h"

#include "common/controls/BuiltinGlyphs.h"

#include "platform/core/File.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

#include <functional>
#include <vector>

namespace fbd {

// String ids of the program that the logic here reads.
inline constexpr UINT IDS_MISSING_FILES =
    62104;                                    // "Can not  find the relative files,You should reinstall Zeph!"
inline constexpr UINT IDS_TYPE_ERROR = 62110; // "Zeph type error!"
inline constexpr UINT IDS_SAVE_MODIFIED = 62148;   // "The file Modified!\nDo you want to save it?"
inline constexpr UINT IDS_BAD_FILE_KIND = 62243;   // "Can Not Open This Kind of File!"
inline constexpr UINT IDS_MESSAGE_CAPTION = 62244; // "Message"
inline constexpr UINT IDS_BRAND_WORD = 62283;      // "DRAVIK"
inline constexpr UINT IDS_TYP_BASE = 62289;        // "\LORVO"
inline constexpr UINT IDS_MODEL_LIST_BASE = 62293; // "LORVO"
inline constexpr UINT IDS_ULVO_HEADER = 62306;     // "Ulvo Ver:0.1"
inline constexpr UINT IDS_PROJECT_HEADER = 62323;  // the header every save writes
inline constexpr UINT IDS_BRAND_TEXT = 62447;      // brand text of the relay frames

extern CString g_strResourceDll; // "VEVuvu.dll"
extern CString g_strBrand;       // string 62447, or the one-letter default
extern CFile* g_pFontFile;       // the open "CHS16.FON"; null when it could not be opened
extern int g_bModelPreset;       // 1: the next new document takes the link code's model

// The brand letter's text when string 62447 is empty.
inline constexpr const char kDefaultBrandText[] = "D";
// String 62447 of the resource library, or the default.
CString LoadBrandText();
// The build's brand word (string 62283 of the current resources).
CString BuildBrandWord();

// Model list file name for a resource library name: "VEVuvu.dll" gives string 62293 + ".spe",
// "VEVuvu_Simplified.dll" string 62293 + "_Symplified.spe", any other name "".
CString ModelListFileName(const CString& strLibrary);
// The model list of the program folder for g_strResourceDll ("" when the library has none), and the capacity
// file g_strAppDir + string 62289 + ".typ" (nTypFile 0) or "2.typ" (1).
CString ProgramModelListPath();
CString ProgramCapacityFilePath(int nTypFile);

// How the program shows a message with one button (its painted message dialog): through the default message
// sink the application installs (SetDefaultMessageSink); without one the message goes to standard error, so
// nothing is ever lost silently. Objects that were given a sink of their own report to it instead.
void ShowProgramMessage(const CString& strText, const CString& strCaption = CString());
// A string of the resource library.
void ShowProgramMessage(UINT nTextId);

} // namespace fbd
