// What QuarnLAD keeps once per process: the program folder, the brand text of the relay frames and the font
// file the application opens at start-up, the view the relay routines and the monitor worker work for, the
// program-wide message and question dialogs, the 96 built-in LCD characters, and two byte helpers. The
// application sets the first three; the view's construction sets the current view.
#pragma once

#include "common/controls/BuiltinGlyphs.h"

#include "platform/core/File.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

namespace lad {

class CZephLADDERView;

extern CString g_strExeDir;   // the program folder (no trailing separator)
extern CString g_strBrand;    // brand text of the relay frames (string 61737, or "D")
extern CFile* g_pFontFile;    // CHS16.FON, open while the program runs; null without it
extern CZephLADDERView* g_pCurrentView;
// 1: the next Link command re-tests the link without its dialog (the link test installed another model).
extern int g_bLinkRetestPending;

// The built-in Chinese LCD characters: the one table of 96 glyphs of 16 x 16 dots both editors share
// (common/controls/BuiltinGlyphs.h). It is filled from the font file, never appended to: a construction or
// reset that reads it again leaves 96 glyphs.
inline constexpr auto& g_hzGlyphs = g_builtinGlyphs;
// Fills g_hzGlyphs from the font file for this build's brand word (nothing without the file).
void LoadHzGlyphs();
// Puts the program's own project file header, the first 14 characters of the resource library's header text
// (string 61458), into header; without that text (no resource library) header stays as it is.
void LoadLadFileHeader(char* header);

// The program-wide painted message and question dialogs (templates 158 and 775), shown modally: the message
// with OK, the question TRUE for Yes. One that comes while the shared dialog is up gets a dialog of its own.
void ShowProgramMessage(const CString& strText);
BOOL AskProgramQuestion(const CString& strText);

// One packed-BCD byte: (b >> 4) x 10 + (b & 0x0F); nibbles above 9 are taken as they are.
inline int BcdToInt(BYTE b) {
    return (b >> 4) * 10 + (b & 0x0F);
}
// 0-9 give '0'-'9'; any other value v gives v + 55 (10-15 give 'A'-'F').
inline char ToHexChar(int v) {
    return (char)(v >= 0 && v <= 9 ? '0' + v : v + 55);
}

// String ids the view and the shell share.
inline constexpr UINT IDS_LAD_MISSING_FILES = 61502; // font, model or help file missing
inline constexpr UINT IDS_LAD_BRAND_WORD = 61504;
inline constexpr UINT IDS_LAD_FILE_HEADER = 61458;

} // namespace lad
