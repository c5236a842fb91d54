// Locale values, language ids and the process's keyboard layout. The programs read a few characters of the
// user's locale (sign, decimal point, digit grouping, date separator and short date order) and the system's
// language id. The answers are settings of the layer: fixed defaults that match a US English system, the
// language id from LANG, and setters for tests.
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

// Primary languages (PRIMARYLANGID) and the language ids the layer derives.
constexpr WORD LANG_CHINESE = 0x04;
constexpr LANGID LANG_ID_ENGLISH_US = 1033;
constexpr LANGID LANG_ID_CHINESE_TRADITIONAL = 1028;
constexpr LANGID LANG_ID_CHINESE_SIMPLIFIED = 2052;
constexpr LANGID LANG_ID_CHINESE_HONGKONG = 3076;
constexpr LANGID LANG_ID_CHINESE_SINGAPORE = 4100;
constexpr LANGID LANG_ID_CHINESE_MACAU = 5124;

constexpr UINT KLF_ACTIVATE = 0x00000001;
constexpr UINT KLF_SETFORPROCESS = 0x00000100;

// Copies the value with its terminating zero and returns its size; cchData 0 asks for the size only. 0 with
// ERROR_INSUFFICIENT_BUFFER when the buffer is too small, ERROR_INVALID_FLAGS for a value the layer does not
// know. Defaults: sign "-", decimal "." , grouping ",", date separator "/", short date "M/d/yyyy", time ":",
// long date "dddd, MMMM d, yyyy", positive sign "".
int GetLocaleInfo(LCID Locale, LCTYPE LCType, LPTSTR lpLCData, int cchData);

// 1033 unless set; with LC_ALL, LC_MESSAGES or LANG (the first one set) naming a Chinese locale it is that
// locale's Chinese id: zh_TW 1028, zh_CN 2052, zh_HK 3076, zh_SG 4100, zh_MO 5124 (primary language 4).
LANGID GetSystemDefaultLangID();
LANGID GetUserDefaultLangID();
LCID GetSystemDefaultLCID();
LCID GetUserDefaultLCID();

// The process's keyboard layout. Until the program activates one it is the system's own: language and layout
// both the system's language id (0x04090409 on a US English system, 0x08040804 on a Simplified Chinese one),
// and the display hands keys to the system's input method. An activated layout holds for the whole process,
// whatever the flags (the window thread is the only one that takes keys); a layout named by its language
// alone (0x409) is that language's own layout (0x04090409). Activation returns the layout before; HKL_PREV
// and HKL_NEXT (0 and 1) are not offered: nullptr with ERROR_INVALID_PARAMETER.
HKL ActivateKeyboardLayout(HKL hkl, UINT Flags);
HKL GetKeyboardLayout(DWORD idThread);

namespace platform {

// Whether the program made its keyboard a plain US English one (it activated a layout of language 0x409): the
// display then takes its keys without the input method, as the key map's first group names them.
bool UsesPlainUsKeyboard();

// Test settings: a locale value (an empty text is a value too) and the language id; the reset returns to the
// defaults above and to the system's keyboard layout.
void SetLocaleValue(LCTYPE type, const std::string& value);
void SetSystemLangId(LANGID id);
void ResetLocaleSettings();

} // namespace platform
