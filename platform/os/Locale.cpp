// Settings live in one small table guarded by a mutex; nothing is read from the C library's locale, so the
// programs behave the same whatever locale the machine runs.
#include "platform/os/Locale.h"

#include "platform/os/Errors.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>

namespace {

struct LocaleSettings {
    std::mutex mutex;
    std::map<LCTYPE, std::string> values;
    std::optional<LANGID> langId;
    std::optional<ULONG_PTR> keyboardLayout; // the layout the program activated
};

LocaleSettings& Settings() {
    static auto* s = new LocaleSettings;
    return *s;
}

const char* DefaultValue(LCTYPE type) {
    switch (type) {
        case LOCALE_SNEGATIVESIGN:
            return "-";
        case LOCALE_SPOSITIVESIGN:
            return "";
        case LOCALE_SDECIMAL:
            return ".";
        case LOCALE_STHOUSAND:
            return ",";
        case LOCALE_SDATE:
            return "/";
        case LOCALE_STIME:
            return ":";
        case LOCALE_SSHORTDATE:
            return "M/d/yyyy";
        case LOCALE_SLONGDATE:
            return "dddd, MMMM d, yyyy";
        default:
            return nullptr;
    }
}

LANGID LangIdFromEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        if (!v || !*v)
            continue;
        static constexpr struct {
            const char* prefix;
            LANGID id;
        } chinese[] = {{"zh_TW", LANG_ID_CHINESE_TRADITIONAL},
                       {"zh_CN", LANG_ID_CHINESE_SIMPLIFIED},
                       {"zh_HK", LANG_ID_CHINESE_HONGKONG},
                       {"zh_SG", LANG_ID_CHINESE_SINGAPORE},
                       {"zh_MO", LANG_ID_CHINESE_MACAU}};
        for (const auto& c : chinese)
            if (std::strncmp(v, c.prefix, 5) == 0)
                return c.id;
        return LANG_ID_ENGLISH_US;
    }
    return LANG_ID_ENGLISH_US;
}

LANGID SystemLangId(const LocaleSettings& s) {
    return s.langId ? *s.langId : LangIdFromEnvironment();
}

// The layout activated, else the system's own: its language id in both halves.
ULONG_PTR KeyboardLayout(const LocaleSettings& s) {
    if (s.keyboardLayout)
        return *s.keyboardLayout;
    const LANGID lang = SystemLangId(s);
    return (ULONG_PTR)(DWORD)MAKELONG(lang, lang);
}

} // namespace

int GetLocaleInfo(LCID, LCTYPE LCType, LPTSTR lpLCData, int cchData) {
    // Flags in the high bits (such as "no user override") do not change the answer.
    LCTYPE type = LCType & 0x0000FFFF;
    std::string value;
    {
        auto& s = Settings();
        std::lock_guard lock(s.mutex);
        auto it = s.values.find(type);
        if (it != s.values.end()) {
            value = it->second;
        } else if (const char* d = DefaultValue(type)) {
            value = d;
        } else {
            SetLastError(ERROR_INVALID_FLAGS);
            return 0;
        }
    }
    int needed = (int)value.size() + 1;
    if (cchData == 0)
        return needed;
    if (cchData < 0 || !lpLCData || cchData < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(lpLCData, value.c_str(), (size_t)needed);
    return needed;
}

LANGID GetSystemDefaultLangID() {
    auto& s = Settings();
    std::lock_guard lock(s.mutex);
    return SystemLangId(s);
}

LANGID GetUserDefaultLangID() {
    return GetSystemDefaultLangID();
}

LCID GetSystemDefaultLCID() {
    return GetSystemDefaultLangID();
}

LCID GetUserDefaultLCID() {
    return GetSystemDefaultLangID();
}

HKL ActivateKeyboardLayout(HKL hkl, UINT) {
    ULONG_PTR layout = reinterpret_cast<ULONG_PTR>(hkl);
    if (layout <= 1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (HIWORD(layout) == 0)
        layout = (ULONG_PTR)(DWORD)MAKELONG(layout, layout);
    auto& s = Settings();
    std::lock_guard lock(s.mutex);
    const ULONG_PTR before = KeyboardLayout(s);
    s.keyboardLayout = layout;
    return reinterpret_cast<HKL>(before);
}

HKL GetKeyboardLayout(DWORD) {
    auto& s = Settings();
    std::lock_guard lock(s.mutex);
    return reinterpret_cast<HKL>(KeyboardLayout(s));
}

namespace platform {

bool UsesPlainUsKeyboard() {
    auto& s = Settings();
    std::lock_guard lock(s.mutex);
    return s.keyboardLayout && LOWORD(*s.keyboardLayout) == LANG_ID_ENGLISH_US;
}

void SetLocaleValue(LCTYPE type, const std::string& value) {
    auto& s = Settings();
    std::lock_guard lock(s.mutex);
    s.values[type & 0x0000FFFF] = value;
}

void SetSystemLangId(LANGID id) {
    auto& s = Settings();
    std::lock_guard lock(s.mutex);
    s.langId = id;
}

void ResetLocaleSettings() {
    auto& s = Settings();
    std::lock_guard lock(s.mutex);
    s.values.clear();
    s.langId.reset();
    s.keyboardLayout.reset();
}

} // namespace platform
