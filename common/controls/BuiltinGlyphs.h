// The font file's 16 x 16 patterns and the relay's 96 built-in LCD characters read from it. The built-in
// characters are one table for the whole program, shared by every view of both editors (QuarnFBD names it
// g_builtinGlyphs, QuarnLAD g_hzGlyphs): it is filled once from the font file, so views built again or reset
// find it as it was, and it never holds more than its 96 entries.
#pragma once

#include "common/controls/GlyphCore.h"

#include "platform/core/File.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

inline constexpr int kBuiltinGlyphs = 96;

// 32 bytes a character, 16 rows of two bytes, the most significant bit leftmost.
extern BYTE g_builtinGlyphs[kBuiltinGlyphs][kGlyphBytes];

// Fills g_builtinGlyphs from the font file for the brand word: six rows of 16 GB2312 characters, row 4 with
// its own first four for "PELLAM". The first call with a font file builds the table; later calls for the
// same brand word leave it as it is, another brand word builds it again. A pattern whose offset is not inside
// the file is zero. Without a font file nothing changes.
void LoadBuiltinGlyphs(CFile* pFontFile, const CString& strBrandWord);
// The GB2312 bytes (hi, lo) of built-in glyph n (0-95) for a brand; 0, 0 outside the table.
void BuiltinGlyphChar(int n, const CString& strBrandWord, BYTE& hi, BYTE& lo);

// Opens the font file "CHS16.FON" of the program folder (no trailing separator) for both editors' start-up:
// a regular file of at most kMaxFontFileBytes. Null, with nothing left open, where it cannot be opened (a FIFO,
// a device or an oversized file under its name counts as missing).
CFile* OpenFontFile(const CString& strProgramDir);

// Byte offset of the pattern of GB2312 character (hi, lo) in the font file; -1 for bytes outside 0xA1-0xFE.
long long FontGlyphOffset(BYTE hi, BYTE lo);
// Reads the 32-byte pattern at nOffset; false (the pattern untouched) when the file does not hold all of it.
bool ReadFontGlyph(CFile* pFontFile, long long nOffset, BYTE* pGlyph);
