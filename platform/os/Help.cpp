// The opener is started and not waited for; its end is collected by the process module's watcher.
#include "platform/os/Help.h"

#include "platform/core/File.h"
#include "platform/core/String.h"
#include "platform/os/Process.h"

#include <cstring>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

struct HookSlot {
    std::mutex mutex;
    ShellOpenHook hook;
};

HookSlot& Slot() {
    static auto* s = new HookSlot;
    return *s;
}

bool Open(const std::string& target, const std::string& verb) {
    ShellOpenHook hook;
    {
        std::lock_guard lock(Slot().mutex);
        hook = Slot().hook;
    }
    if (hook)
        return hook(ShellOpenRequest{target, verb});
    ProcessLaunch launch;
    launch.program = "xdg-open";
    launch.arguments = {"xdg-open", target};
    HANDLE h = SpawnProcess(launch, true);
    if (!h)
        return false;
    CloseHandle(h);
    return true;
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           CompareNoCase(text.substr(text.size() - suffix.size()), suffix) == 0;
}

// "http:", "mailto:"...: a scheme of two letters or more (one letter would be a drive).
bool IsUrl(std::string_view text) {
    size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon < 2)
        return false;
    for (size_t i = 0; i < colon; ++i) {
        char c = text[i];
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                  (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
        if (!ok)
            return false;
    }
    return true;
}

// A relative path made absolute from the current folder, so that it never reads as an option of the opener
// and makes a valid file URL.
std::string Absolute(const std::string& native) {
    if (!native.empty() && native[0] == '/')
        return native;
    char cwd[4096];
    if (!::getcwd(cwd, sizeof cwd))
        return "./" + native;
    std::string rest = native.starts_with("./") ? native.substr(2) : native;
    return std::string(cwd) + "/" + rest;
}

bool IsFile(const std::string& native) {
    struct stat st {};
    return ::stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

void SetShellOpenHook(ShellOpenHook hook) {
    std::lock_guard lock(Slot().mutex);
    Slot().hook = std::move(hook);
}

std::string HelpFolderFor(const char* helpFile) {
    std::string native = NativePath(helpFile ? helpFile : "");
    size_t slash = native.rfind('/');
    std::string folder = slash == std::string::npos ? "." : native.substr(0, slash);
    std::string name = slash == std::string::npos ? native : native.substr(slash + 1);
    if (EndsWithNoCase(name, ".chm"))
        name.resize(name.size() - 4);
    return (folder.empty() ? std::string() : folder) + "/help/" + name;
}

std::string FileUrl(const std::string& nativePath) {
    static const char hex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : nativePath) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            url += (char)c;
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return url;
}

} // namespace platform

namespace {
const HWND kHelpViewer = reinterpret_cast<HWND>(ULONG_PTR{0x48454C50});

HINSTANCE ShellResult(INT_PTR code) {
    return reinterpret_cast<HINSTANCE>(code);
}
} // namespace

HWND HtmlHelp(HWND, LPCTSTR pszFile, UINT uCommand, DWORD_PTR) {
    if (uCommand != HH_DISPLAY_TOPIC || !pszFile || !*pszFile)
        return nullptr;
    std::string request = pszFile;
    size_t sep = request.find("::");
    std::string helpFile = request.substr(0, sep);
    std::string topic = sep == std::string::npos ? std::string() : request.substr(sep + 2);
    std::string anchor;
    if (size_t hash = topic.find('#'); hash != std::string::npos) {
        anchor = topic.substr(hash + 1);
        topic.resize(hash);
    }
    std::string page = platform::NativePath(topic.c_str());
    while (!page.empty() && page[0] == '/')
        page.erase(0, 1);
    if (page.empty())
        page = "index.html";
    std::string url =
        platform::FileUrl(platform::Absolute(platform::HelpFolderFor(helpFile.c_str()) + "/" + page));
    if (!anchor.empty())
        url += "#" + platform::ToUtf8(std::string_view(anchor));
    return platform::Open(url, "open") ? kHelpViewer : nullptr;
}

HINSTANCE ShellExecute(HWND, LPCTSTR lpOperation, LPCTSTR lpFile, LPCTSTR, LPCTSTR lpDirectory, INT) {
    std::string verb = lpOperation && *lpOperation ? lpOperation : "open";
    if (platform::CompareNoCase(verb, "open") != 0 && platform::CompareNoCase(verb, "explore") != 0)
        return ShellResult(SE_ERR_NOASSOC);
    if (!lpFile || !*lpFile)
        return ShellResult(SE_ERR_FNF);

    std::string target;
    if (platform::IsUrl(lpFile)) {
        target = platform::ToUtf8(std::string_view(lpFile));
    } else {
        std::string path = lpFile;
        bool relative = path[0] != '/' && path[0] != '\\';
        if (relative && lpDirectory && *lpDirectory)
            path = std::string(lpDirectory) + "/" + path;
        if (platform::EndsWithNoCase(path, ".chm")) {
            target = platform::Absolute(platform::HelpFolderFor(path.c_str()) + "/index.html");
            if (!platform::IsFile(target))
                return ShellResult(SE_ERR_FNF);
        } else {
            target = platform::Absolute(platform::NativePath(path.c_str()));
            if (!platform::FileExists(path.c_str()))
                return ShellResult(SE_ERR_FNF);
        }
    }
    if (!platform::Open(target, platform::CompareNoCase(verb, "explore") == 0 ? "explore" : "open"))
        return ShellResult(SE_ERR_NOASSOC);
    return ShellResult(42);
}
