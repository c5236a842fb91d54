// Folders come from the environment (XDG variables, TMPDIR, HOME) unless a test redirected them. The private
// folder is checked through a descriptor opened without following links, so what is checked is what is used.
#include "platform/os/Folders.h"

#include "platform/core/File.h"
#include "platform/os/DocumentsFolder.h"
#include "platform/os/Errors.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

// One string per redirectable folder plus the mutex that guards all six; an empty string means no
// override, so the environment decides.
struct FolderOverrides {
    std::mutex mutex;
    std::string program, temp, config, data, privateTemp, documents;
};

// Allocated on first use and never deleted, so no destructor runs at exit, and calls made while
// other static objects are being destroyed still find the overrides.
FolderOverrides& Overrides() {
    static auto* overrides = new FolderOverrides;
    return *overrides;
}

// The member pointer picks the field, for example &FolderOverrides::temp. The string is returned
// as a copy taken under the lock, so the caller can keep using it after the lock is released.
std::string ReadOverride(std::string FolderOverrides::*field) {
    auto& o = Overrides();
    std::lock_guard lock(o.mutex);
    return o.*field;
}

// Writing an empty value removes the override, and the next getter falls back to the environment.
void WriteOverride(std::string FolderOverrides::*field, const std::string& value) {
    auto& o = Overrides();
    std::lock_guard lock(o.mutex);
    o.*field = value;
}

// An environment variable that holds an absolute path (the XDG rules ignore relative ones).
std::string AbsoluteEnv(const char* name) {
    // Unset, empty or relative values all give "", which callers treat as absent.
    const char* v = std::getenv(name);
    if (v && v[0] == '/')
        return v;
    return {};
}

// HOME wins when it is absolute. Otherwise the home folder comes from the effective user's passwd
// entry, read through the reentrant getpwuid_r into a 16 KiB buffer. If both fail, the answer is
// "/", so it is never empty from this branch.
std::string HomeFolder() {
    std::string home = AbsoluteEnv("HOME");
    if (!home.empty())
        return home;
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* result = nullptr;
    if (getpwuid_r(geteuid(), &pw, buf.data(), buf.size(), &result) == 0 && result && result->pw_dir)
        return result->pw_dir;
    return "/";
}

// The root keeps its slash: "/" stays "/", "/tmp//" becomes "/tmp", and "" stays "".
std::string StripTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// Win32 buffer rule of GetTempPath and GetCurrentDirectory: the length copied, or the size needed (with the
// terminating zero) when it does not fit.
DWORD CopyOut(const CString& text, DWORD nBufferLength, LPTSTR lpBuffer) {
    // The buffer must hold the text plus its zero, so it needs nBufferLength > length. For "/tmp/"
    // (length 5), a 5-byte buffer returns 6 with ERROR_INSUFFICIENT_BUFFER and copies nothing. A
    // 6-byte buffer receives all 6 bytes and 5 is returned. A null buffer always acts as a size
    // query.
    DWORD length = (DWORD)text.GetLength();
    if (!lpBuffer || nBufferLength <= length) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return length + 1;
    }
    std::memcpy(lpBuffer, text.GetString(), length + 1);
    return length;
}

// A folder that belongs to this user and that nobody else may enter.
bool IsPrivateFolder(const std::string& nativePath) {
    struct stat st {};
    return ::lstat(nativePath.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 077) == 0;
}

} // namespace

DWORD GetModuleFileName(HMODULE hModule, LPTSTR lpFilename, DWORD nSize) {
    if (hModule != nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (!lpFilename || nSize == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    CString path = platform::GetProgramPath();
    // An unknown program path gives 0 with an empty string and leaves the last error as it was.
    if (path.IsEmpty()) {
        lpFilename[0] = 0;
        return 0;
    }
    DWORD length = (DWORD)path.GetLength();
    // The copy is truncated, not refused. For a 10-character path and nSize 8, seven characters
    // and a zero are written and 8 is returned, so callers detect truncation by the result
    // equalling nSize.
    if (length >= nSize) {
        std::memcpy(lpFilename, path.GetString(), nSize - 1);
        lpFilename[nSize - 1] = 0;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return nSize;
    }
    std::memcpy(lpFilename, path.GetString(), length + 1);
    return length;
}

DWORD GetTempPath(DWORD nBufferLength, LPTSTR lpBuffer) {
    return CopyOut(platform::GetTempFolder(), nBufferLength, lpBuffer);
}

DWORD GetCurrentDirectory(DWORD nBufferLength, LPTSTR lpBuffer) {
    std::vector<char> buf(4096);
    // getcwd fails with ERANGE while the buffer is too small, so the buffer doubles from 4096
    // bytes. The size check comes before each doubling, so the largest buffer tried is 2 MiB. Any
    // other errno, or ERANGE at 2 MiB, is mapped through SetLastErrorFromErrno and gives 0.
    while (::getcwd(buf.data(), buf.size()) == nullptr) {
        if (errno != ERANGE || buf.size() > (1u << 20)) {
            platform::SetLastErrorFromErrno();
            return 0;
        }
        buf.resize(buf.size() * 2);
    }
    return CopyOut(platform::PathFromNative(buf.data()), nBufferLength, lpBuffer);
}

CString platform::FullPath(const char* path) {
    // Null and empty both give an empty result, and no current folder is consulted.
    if (!path || !*path)
        return CString();
    CString text = NormalizePath(path);
    if (text.IsEmpty())
        return text;
    if (text[0] != '/') {
        char cwd[4096];
        // A result at or above the buffer size is GetCurrentDirectory's "size needed" answer, so
        // it is treated like a failure.
        const DWORD n = GetCurrentDirectory(sizeof cwd, cwd);
        if (n == 0 || n >= sizeof cwd)
            return text; // no current folder to take it from: the path as given
        text = NormalizePath(CString(cwd) + "/" + text);
    }
    // The text is split only on '/', starting after the leading slash; NormalizePath has already
    // put it in the '/' form this loop splits. For "/a/./b/../c/", the parts kept are "a" and "c",
    // giving "/a/c". For "/..", the ".." finds nothing to remove, and the result is "/".
    std::vector<std::string> parts;
    const std::string whole = text.GetString();
    size_t at = 1;
    while (at <= whole.size()) {
        size_t slash = whole.find('/', at);
        if (slash == std::string::npos)
            slash = whole.size();
        const std::string part = whole.substr(at, slash - at);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        at = slash + 1;
    }
    std::string full;
    for (const std::string& part : parts)
        full += "/" + part;
    // When every component cancels out, the root is returned rather than an empty string.
    return full.empty() ? CString("/") : CString(full.c_str());
}

BOOL SetCurrentDirectory(LPCTSTR lpPathName) {
    if (!lpPathName || !*lpPathName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The program's path text is converted to the native form before chdir, and any errno is
    // mapped to a Win32 code.
    if (::chdir(platform::NativePath(lpPathName).c_str()) != 0) {
        platform::SetLastErrorFromErrno();
        return FALSE;
    }
    return TRUE;
}

namespace platform {

CString GetProgramPath() {
    // A test override is returned without touching /proc.
    std::string forced = ReadOverride(&FolderOverrides::program);
    if (!forced.empty())
        return NormalizePath(forced.c_str());
    std::vector<char> buf(4096);
    for (;;) {
        // readlink writes no terminating zero and returns the byte count. A count equal to the
        // buffer size may mean the path was cut, so the buffer doubles and the read repeats.
        // Growth stops once the buffer passes 1 MiB, and the answer is then empty.
        ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0)
            return CString();
        if ((size_t)n < buf.size())
            return PathFromNative(std::string_view(buf.data(), (size_t)n));
        if (buf.size() > (1u << 20))
            return CString();
        buf.resize(buf.size() * 2);
    }
}

CString GetProgramFolder() {
    CString path = GetProgramPath();
    // An empty path is passed through so PathFolder never sees it.
    return path.IsEmpty() ? path : PathFolder(path);
}

CString GetTempFolder() {
    std::string folder = ReadOverride(&FolderOverrides::temp);
    CString result;
    if (!folder.empty()) {
        result = NormalizePath(folder.c_str());
    } else {
        std::string env = AbsoluteEnv("TMPDIR");
        // With TMPDIR="/var/tmp//", the result is "/var/tmp" here and "/var/tmp/" after the slash
        // below is added. An unset or relative TMPDIR gives "/tmp/".
        result = PathFromNative(env.empty() ? std::string("/tmp") : StripTrailingSlashes(env));
    }
    if (result.IsEmpty() || result[result.GetLength() - 1] != '/')
        result += '/';
    return result;
}

CString GetPrivateTempFolder() {
    std::string candidate;
    std::string forced = ReadOverride(&FolderOverrides::privateTemp);
    if (!forced.empty()) {
        candidate = NativePath(forced.c_str());
    } else {
        std::string runtime = StripTrailingSlashes(AbsoluteEnv("XDG_RUNTIME_DIR"));
        // The runtime folder is used only when lstat shows a real folder owned by the effective
        // user with no group or other bits. Otherwise the per-user fallback is used, for example
        // "/tmp/quarn-1000" for uid 1000.
        if (!runtime.empty() && IsPrivateFolder(runtime))
            candidate = runtime + "/quarn";
        else
            candidate =
                StripTrailingSlashes(NativePath(GetTempFolder())) + "/quarn-" + std::to_string(::geteuid());
    }
    candidate = StripTrailingSlashes(candidate);
    // The root, or a candidate that strips down to nothing, is never taken as the private folder.
    if (candidate.empty() || candidate == "/")
        return CString();

    // mkdir creates only the last component, so a missing parent makes this fail. An existing
    // entry (EEXIST) is accepted here and tested through the descriptor below.
    if (::mkdir(candidate.c_str(), 0700) != 0 && errno != EEXIST)
        return CString();
    // Check the folder through a descriptor that refuses a link, then tighten what the check found.
    int fd = ::open(candidate.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return CString();
    struct stat st {};
    bool ok =
        ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 022) == 0;
    if (ok && (st.st_mode & 077) != 0)
        ok = ::fchmod(fd, 0700) == 0;
    ::close(fd);
    if (!ok)
        return CString();
    return PathFromNative(candidate) + "/";
}

CString GetConfigFolder() {
    std::string forced = ReadOverride(&FolderOverrides::config);
    // An override names the final folder itself, so "/quarn" is appended only to the environment's
    // base. With XDG_CONFIG_HOME unset and HOME=/home/u, the result is "/home/u/.config/quarn".
    if (!forced.empty())
        return NormalizePath(StripTrailingSlashes(forced).c_str());
    std::string base = StripTrailingSlashes(AbsoluteEnv("XDG_CONFIG_HOME"));
    if (base.empty())
        base = StripTrailingSlashes(HomeFolder()) + "/.config";
    return PathFromNative(base + "/quarn");
}

CString GetDataHome() {
    std::string forced = ReadOverride(&FolderOverrides::data);
    // As with the configuration folder, an override is taken as given; the environment's base is
    // used with no suffix.
    if (!forced.empty())
        return NormalizePath(StripTrailingSlashes(forced).c_str());
    std::string base = StripTrailingSlashes(AbsoluteEnv("XDG_DATA_HOME"));
    if (base.empty())
        base = StripTrailingSlashes(HomeFolder()) + "/.local/share";
    return PathFromNative(base);
}

namespace {

// XDG_DOCUMENTS_DIR as user-dirs.dirs gives it: a line XDG_DOCUMENTS_DIR="$HOME/Documents" (a path of its own
// or one after "$HOME/"); "" when the file or the line is missing or names no absolute folder.
std::string DocumentsFromUserDirs(const std::string& home) {
    // The file lives in the same configuration base GetConfigFolder uses before its "/quarn"
    // suffix.
    std::string config = StripTrailingSlashes(AbsoluteEnv("XDG_CONFIG_HOME"));
    if (config.empty())
        config = home + "/.config";
    std::FILE* f = std::fopen((config + "/user-dirs.dirs").c_str(), "r");
    if (!f)
        return {};
    std::string found;
    char line[4096];
    // Every matching line is examined and each one replaces the previous answer, so the last
    // XDG_DOCUMENTS_DIR line in the file decides. A last line that is not absolute clears an
    // earlier match.
    while (std::fgets(line, sizeof line, f)) {
        std::string text = line;
        const std::string key = "XDG_DOCUMENTS_DIR=";
        const size_t at = text.find_first_not_of(" \t");
        if (at == std::string::npos || text.compare(at, key.size(), key) != 0)
            continue;
        std::string value = text.substr(at + key.size());
        while (!value.empty() && (value.back() == '\n' || value.back() == '\r' || value.back() == ' '))
            value.pop_back();
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // "$HOME/Docs" with home "/home/u" becomes "/home/u/Docs". The 5 characters removed are
        // "$HOME".
        if (value.rfind("$HOME", 0) == 0)
            value = home + value.substr(5);
        found = value.empty() || value[0] != '/' ? std::string() : value;
    }
    std::fclose(f);
    return found;
}

} // namespace

CString GetDocumentsFolder() {
    std::string forced = ReadOverride(&FolderOverrides::documents);
    if (!forced.empty())
        return NormalizePath(StripTrailingSlashes(forced).c_str());
    const std::string home = StripTrailingSlashes(HomeFolder());
    // The candidates are tried in order: the environment variable, then user-dirs.dirs, then
    // ~/Documents. The first one that exists as a folder wins; empty candidates are skipped.
    for (const std::string& candidate :
         {StripTrailingSlashes(AbsoluteEnv("XDG_DOCUMENTS_DIR")),
          StripTrailingSlashes(DocumentsFromUserDirs(home)), home + "/Documents"})
        if (!candidate.empty() && DirectoryExists(candidate.c_str()))
            return PathFromNative(candidate);
    // When no documents folder exists, the home folder stands in, or "/" when home is empty.
    return PathFromNative(home.empty() ? std::string("/") : home);
}

BOOL CreateFolderTree(LPCTSTR path, unsigned mode) {
    if (!path || !*path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string native = StripTrailingSlashes(NativePath(path));
    // For an absolute path the search starts after the leading slash, so the first mkdir is "/a"
    // and not "". The path "/a/b/c" creates "/a", then "/a/b", then "/a/b/c".
    size_t pos = native[0] == '/' ? 1 : 0;
    for (;;) {
        size_t slash = native.find('/', pos);
        std::string part = slash == std::string::npos ? native : native.substr(0, slash);
        // EEXIST is accepted at every level, even when the existing entry is not a folder, so the
        // final stat decides success.
        if (::mkdir(part.c_str(), mode) != 0 && errno != EEXIST) {
            SetLastErrorFromErrno();
            return FALSE;
        }
        if (slash == std::string::npos)
            break;
        pos = slash + 1;
    }
    struct stat st {};
    // stat follows links, so a link to a folder counts as a folder here.
    if (::stat(native.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    return TRUE;
}

void SetProgramPathOverride(const std::string& path) {
    WriteOverride(&FolderOverrides::program, path);
}
void SetTempFolderOverride(const std::string& folder) {
    WriteOverride(&FolderOverrides::temp, folder);
}
void SetConfigFolderOverride(const std::string& folder) {
    WriteOverride(&FolderOverrides::config, folder);
}
void SetDataHomeOverride(const std::string& folder) {
    WriteOverride(&FolderOverrides::data, folder);
}
void SetPrivateTempFolderOverride(const std::string& folder) {
    WriteOverride(&FolderOverrides::privateTemp, folder);
}

void SetDocumentsFolderOverride(const std::string& folder) {
    WriteOverride(&FolderOverrides::documents, folder);
}

void ResetFolderOverrides() {
    // All six fields are cleared under one lock, so a reader sees either the old value of a field
    // or the cleared one.
    auto& o = Overrides();
    std::lock_guard lock(o.mutex);
    o.program.clear();
    o.temp.clear();
    o.config.clear();
    o.data.clear();
    o.privateTemp.clear();
    o.documents.clear();
}

} // namespace platform
