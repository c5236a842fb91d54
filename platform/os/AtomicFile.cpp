// Temporary, fsync, rename, fsync of the folder: the order that keeps either the old or the whole new file.
#include "platform/os/AtomicFile.h"

#include "platform/core/File.h"
#include "platform/core/SafeFile.h"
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

} // namespace

bool WriteFileAtomically(const char* path, std::string_view bytes, unsigned mode, bool durable) {
    if (!path || !*path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    std::string given = NativePath(path);
    while (given.size() > 1 && given.back() == '/')
        given.pop_back();
    // A symbolic link stays a link: the file it names is replaced, from its own folder.
    std::string target;
    if (!ResolveSaveTarget(given, target)) {
        SetLastErrorFromErrno();
        return false;
    }
    size_t slash = target.rfind('/');
    std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);

    mode_t fileMode = (mode_t)mode & ~CurrentUmask() & 07777;
    struct stat st {};
    bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists) {
        // Only a regular file is replaced: never a folder, and never a FIFO or device by a plain file.
        if (!S_ISREG(st.st_mode)) {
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

    if (exists && (st.st_uid != ::geteuid() || st.st_gid != ::getegid()))
        (void)::fchown(fd, st.st_uid, st.st_gid); // where allowed; before fchmod, which it could undo
    if (!WriteAll(fd, bytes) || ::fchmod(fd, fileMode) != 0 || (durable && ::fsync(fd) != 0))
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
    if (!durable)
        return true;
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
