// Temporary, fsync, rename, fsync of the folder: the order that keeps either the old or the whole new file.
#include "platform/os/AtomicFile.h"

#include "platform/core/File.h"
#include "platform/os/Errors.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

std::mutex& HookMutex() {
    static auto* m = new std::mutex;
    return *m;
}

AtomicWriteHook& Hook() {
    static auto* h = new AtomicWriteHook;
    return *h;
}

bool WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += (size_t)n;
    }
    return true;
}

// The process's umask, read from /proc so that no other thread ever sees it changed; 022 when unreadable.
mode_t CurrentUmask() {
    mode_t mask = 022;
    if (FILE* f = std::fopen("/proc/self/status", "re")) {
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            if (std::strncmp(line, "Umask:", 6) == 0) {
                mask = (mode_t)std::strtoul(line + 6, nullptr, 8);
                break;
            }
        }
        std::fclose(f);
    }
    return mask;
}

} // namespace

bool WriteFileAtomically(const char* path, std::string_view bytes, unsigned mode) {
    if (!path || !*path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    std::string target = NativePath(path);
    while (target.size() > 1 && target.back() == '/')
        target.pop_back();
    size_t slash = target.rfind('/');
    std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);

    mode_t fileMode = (mode_t)mode & ~CurrentUmask() & 07777;
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return false;
        }
        fileMode = st.st_mode & 07777;
    }

    std::string pattern = (folder == "/" ? std::string() : folder) + "/." + name + ".XXXXXX";
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back(0);
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        SetLastErrorFromErrno();
        return false;
    }
    std::string tempPath(temp.data());
    auto fail = [&](int err) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(tempPath.c_str());
        SetLastError(ErrorFromErrno(err));
        return false;
    };

    if (!WriteAll(fd, bytes) || ::fchmod(fd, fileMode) != 0 || ::fsync(fd) != 0)
        return fail(errno);
    if (::close(fd) != 0) {
        fd = -1;
        return fail(errno);
    }
    fd = -1;

    AtomicWriteHook hook;
    {
        std::lock_guard lock(HookMutex());
        hook = Hook();
    }
    if (hook && !hook(tempPath))
        return fail(EIO);

    if (::rename(tempPath.c_str(), target.c_str()) != 0)
        return fail(errno);
    // The rename itself reaches the disk with the folder.
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

void SetAtomicWriteHook(AtomicWriteHook hook) {
    std::lock_guard lock(HookMutex());
    Hook() = std::move(hook);
}

} // namespace platform
