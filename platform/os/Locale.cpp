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
        if (std::strncmp(v, "zh_TW", 5) == 0)
            return LANG_ID_CHINESE_TRADITIONAL;
        if (std::strncmp(v, "zh_CN", 5) == 0)
            return LANG_ID_CHINESE_SIMPLIFIED;
        return LANG_ID_ENGLISH_US;
    }
    return LANG_ID_ENGLISH_US;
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
    return s.langId ? *s.langId : LangIdFromEnvironment();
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

HKL ActivateKeyboardLayout(HKL, UINT) {
    return GetKeyboardLayout(0);
}

HKL GetKeyboardLayout(DWORD) {
    return reinterpret_cast<HKL>(ULONG_PTR{0x04090409});
}

namespace platform {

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
}

} // namespace platform
