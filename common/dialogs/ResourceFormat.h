// Texts of the resource library used as printf formats, checked before use: a text is used only when its
// conversions take exactly the arguments the caller hands in, kind by kind, so a damaged or edited library
// never makes the program read past its arguments or read an int as a string.
#pragma once

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

#include <initializer_list>

// One argument of a checked format: an integer (for d, i, u, x, X), a character (for c) or a text (for s).
struct FormatArg {
    enum class Kind { Int, Char, Text };
    Kind kind;
    int n = 0;
    const char* psz = "";

    FormatArg(int value) : kind(Kind::Int), n(value) {}
    FormatArg(char c) : kind(Kind::Char), n((unsigned char)c) {}
    FormatArg(const char* text) : kind(Kind::Text), psz(text != nullptr ? text : "") {}
    FormatArg(const CString& text) : FormatArg((const char*)text) {}
};

// The text strFormat formatted with args when its conversions (flags, width and precision allowed, no '*')
// take exactly these arguments in this order and it holds no other '%' than "%%"; otherwise the fallback
// format with the same arguments (a fallback that does not fit either is returned as it stands).
CString FormatChecked(const CString& strFormat, const char* pszFallback, std::initializer_list<FormatArg> args);
// The resource text nId checked as above.
CString FormatResourceChecked(UINT nId, const char* pszFallback, std::initializer_list<FormatArg> args);

// The integer-only forms: nArgs integer conversions of a and b.
CString FormatIntsChecked(const CString& strFormat, const char* pszFallback, int nArgs, int a, int b = 0);
CString FormatResourceInts(UINT nId, const char* pszFallback, int nArgs, int a, int b = 0);
