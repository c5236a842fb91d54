// The program-wide objects of QuarnFBD that need no window: the resource library's name, the brand text, the
// open font file, the model preset flag, the upload name list and the two glyph
// tables; also the model list file name rule, the built-in glyph loader and the program's message seam. The
// program folder and the page size live with the block model (fbd/blocks/BlockView.h). The window objects of
// the same list (document template, last view, About, shared message and question dialogs) join them in the
// application's own sources.
#pragma once

#include "fbd/blocks/CommentTable.h"
#include "fbd/blocks/ItemBase.h"
#include "fbd/blocks/LinkTable.h"
#include "fbd/blocks/PinTable.h"
#include "fbd/blocks/BlockView.h"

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

inline constexpr int kGlyphBytes = 32;
inline constexpr int kUserGlyphs = 60;
inline constexpr int kUserGlyphBytes = kUserGlyphs * kGlyphBytes; // 1920
inline constexpr int kBuiltinGlyphs = 96;

extern CString g_strResourceDll; // "VEVuvu.dll"
extern CString g_strBrand;       // string 62447, or the one-letter default
extern CFile* g_pFontFile;       // the open "CHS16.FON"; null when it could not be opened
extern int g_bModelPreset;       // 1: the next new document takes the link code's model
extern BYTE g_builtinGlyphs[kBuiltinGlyphs][kGlyphBytes];
extern BYTE g_glyphClipboard[kUserGlyphBytes];

// Distinct element names collected while a relay program is read.
extern std::vector<CString> g_uploadNames;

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

// The six rows of the relay's built-in menu characters as GB2312 pairs; the brand "PELLAM" has its own row 4.
// Fills g_builtinGlyphs from the font file (a pattern whose offset is not inside the file stays zero).
void LoadBuiltinGlyphs(CFile* pFontFile, const CString& strBrandWord);
// The GB2312 bytes (hi, lo) of built-in glyph n (0-95) for a brand.
void BuiltinGlyphChar(int n, const CString& strBrandWord, BYTE& hi, BYTE& lo);
// Byte offset of the pattern of GB2312 character (hi, lo) in CHS16.FON; -1 for bytes outside 0xA1-0xFE.
long long FontGlyphOffset(BYTE hi, BYTE lo);

// How the program shows a message with one button (its painted message dialog): through the default message
// sink the application installs (SetDefaultMessageSink); without one the message goes to standard error, so
// nothing is ever lost silently. Objects that were given a sink of their own report to it instead.
void ShowProgramMessage(const CString& strText, const CString& strCaption = CString());
// A string of the resource library.
void ShowProgramMessage(UINT nTextId);

} // namespace fbd
