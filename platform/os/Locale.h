// Locale values and language ids. The programs read a few characters of the user's locale (sign, decimal
// point, digit grouping, date separator and short date order) and the system's language id. The answers are
// settings of the layer: fixed defaults that match a US English system, the language id from LANG, and
// setters for tests.
#pragma once

#include "platform/core/WinTypes.h"

#include <string>

typedef DWORD LCTYPE;
QUARN_DECLARE_HANDLE(HKL);

constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;
constexpr LCID LOCALE_USER_DEFAULT = 0x0400;

constexpr LCTYPE LOCALE_SDECIMAL = 0x0000000E;
constexpr LCTYPE LOCALE_STHOUSAND = 0x0000000F;
constexpr LCTYPE LOCALE_SDATE = 0x0000001D;
constexpr LCTYPE LOCALE_STIME = 0x0000001E;
constexpr LCTYPE LOCALE_SSHORTDATE = 0x0000001F;
constexpr LCTYPE LOCALE_SLONGDATE = 0x00000020;
constexpr LCTYPE LOCALE_SNEGATIVESIGN = 0x00000051;
constexpr LCTYPE LOCALE_SPOSITIVESIGN = 0x00000050;

constexpr LANGID LANG_ID_ENGLISH_US = 1033;
constexpr LANGID LANG_ID_CHINESE_TRADITIONAL = 1028;
constexpr LANGID LANG_ID_CHINESE_SIMPLIFIED = 2052;

constexpr UINT KLF_ACTIVATE = 0x00000001;
constexpr UINT KLF_SETFORPROCESS = 0x00000100;

// Copies the value with its terminating zero and returns its size; cchData 0 asks for the size only. 0 with
// ERROR_INSUFFICIENT_BUFFER when the buffer is too small, ERROR_INVALID_FLAGS for a value the layer does not
// know. Defaults: sign "-", decimal "." , grouping ",", date separator "/", short date "M/d/yyyy", time ":",
// long date "dddd, MMMM d, yyyy", positive sign "".
int GetLocaleInfo(LCID Locale, LCTYPE LCType, LPTSTR lpLCData, int cchData);

// 1033 unless set; with LC_ALL, LC_MESSAGES or LANG (the first one set) naming zh_TW it is 1028, zh_CN 2052.
LANGID GetSystemDefaultLangID();
LANGID GetUserDefaultLangID();
LCID GetSystemDefaultLCID();
LCID GetUserDefaultLCID();

// Accepted without effect (the layer's keyboard map is US English); returns the US English layout.
HKL ActivateKeyboardLayout(HKL hkl, UINT Flags);
HKL GetKeyboardLayout(DWORD idThread);

namespace platform {

// Test settings: a locale value (an empty text is a value too) and the language id; the reset returns to the
// defaults above.
void SetLocaleValue(LCTYPE type, const std::string& value);
void SetSystemLangId(LANGID id);
void ResetLocaleSettings();

} // namespace platform
