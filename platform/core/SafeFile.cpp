// The type of a data file is looked at twice: by name before the open, so that a device is never opened (an
// open can have effects of its own, and a FIFO would wait for a writer), and on the descriptor after it,
// which is what is read even if the name was changed in between. The open is non-blocking for that moment
// only.
#include "platform/core/SafeFile.h"

#include "platform/core/StreamCookie.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace platform {
namespace {

int RefuseByType(const struct stat& st) {
    return S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
}

void CloseKeepingErrno(int fd) {
    int err = errno;
    ::close(fd);
    errno = err;
}

template <typename Bytes>
bool ReadWhole(const std::string& nativePath, std::uint64_t nMaxBytes, Bytes& bytes, unsigned flags,
               struct stat* pStat) {
    bytes.clear();
    struct stat st {};
    int fd = OpenRegularFile(nativePath, nMaxBytes, flags, &st);
    if (fd < 0)
        return false;
    bytes.resize((size_t)st.st_size);
    size_t done = 0;
    for (;;) {
        // One byte more than allowed tells a file that grew while it was read.
        const bool full = done == bytes.size();
        if (full && done > nMaxBytes)
            break;
        // At the end of the buffer a one-byte read first: a file that has the size its status gave (nearly
        // every one) ends here, without its whole buffer grown, copied and cleared once more.
        char probe = 0;
        ssize_t n = full ? ::read(fd, &probe, 1) : ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            CloseKeepingErrno(fd);
            bytes.clear();
            errno = EIO;
            return false;
        }
        if (n == 0)
            break;
        if (full) {
            std::uint64_t room = nMaxBytes - done;
            bytes.resize(done + (room >= 65536 ? 65536 : (size_t)room + 1));
            bytes[done] = static_cast<typename Bytes::value_type>(probe);
        }
        done += (size_t)n;
    }
    ::close(fd);
    if (done > nMaxBytes) {
        bytes.clear();
        errno = EFBIG;
        return false;
    }
    bytes.resize(done);
    if (pStat)
        *pStat = st;
    return true;
}

} // namespace

int OpenRegularFile(const std::string& nativePath, std::uint64_t nMaxBytes, unsigned flags,
                    struct stat* pStat) {
    if (nativePath.empty()) {
        errno = ENOENT;
        return -1;
    }
    const bool noFollow = (flags & kRegularFileNoFollow) != 0;
    struct stat st {};
    if ((noFollow ? ::lstat(nativePath.c_str(), &st) : ::stat(nativePath.c_str(), &st)) != 0)
        return -1;
    if (S_ISLNK(st.st_mode)) {
        errno = ELOOP;
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        errno = RefuseByType(st);
        return -1;
    }
    int fd = ::open(nativePath.c_str(),
                    O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (noFollow ? O_NOFOLLOW : 0));
    if (fd < 0)
        return -1;
    int err = 0;
    if (::fstat(fd, &st) != 0)
        err = errno;
    else if (!S_ISREG(st.st_mode))
        err = RefuseByType(st);
    else if ((flags & kRegularFileOwnOnly) && st.st_uid != ::geteuid())
        err = EPERM;
    else if ((std::uint64_t)st.st_size > nMaxBytes)
        err = EFBIG;
    if (!err) {
        int fl = ::fcntl(fd, F_GETFL);
        if (fl < 0 || ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) != 0)
            err = errno;
    }
    if (err) {
        ::close(fd);
        errno = err;
        return -1;
    }
    if (pStat)
        *pStat = st;
    return fd;
}

bool ReadRegularFile(const std::string& nativePath, std::uint64_t nMaxBytes, std::string& bytes,
                     unsigned flags, struct stat* pStat) {
    return ReadWhole(nativePath, nMaxBytes, bytes, flags, pStat);
}

bool ReadRegularFile(const std::string& nativePath, std::uint64_t nMaxBytes, std::vector<std::uint8_t>& bytes,
                     unsigned flags, struct stat* pStat) {
    return ReadWhole(nativePath, nMaxBytes, bytes, flags, pStat);
}

MappedFile::MappedFile(MappedFile&& other) noexcept : m_data(other.m_data), m_size(other.m_size) {
    other.m_data = nullptr;
    other.m_size = 0;
}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    if (this != &other) {
        Release();
        m_data = other.m_data;
        m_size = other.m_size;
        other.m_data = nullptr;
        other.m_size = 0;
    }
    return *this;
}

MappedFile::~MappedFile() {
    Release();
}

void MappedFile::Release() noexcept {
    if (m_data)
        ::munmap(const_cast<std::uint8_t*>(m_data), m_size);
    m_data = nullptr;
    m_size = 0;
}

bool MapRegularFile(const std::string& nativePath, std::uint64_t nMaxBytes, MappedFile& mapping) {
    mapping.Release();
    struct stat st {};
    int fd = OpenRegularFile(nativePath, nMaxBytes, 0, &st);
    if (fd < 0)
        return false;
    // The status of the opened file decides, so a name changed between the checks and the open changes nothing.
    if (st.st_uid != 0 || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        CloseKeepingErrno(fd);
        errno = EPERM;
        return false;
    }
    // A status of 0 bytes is an empty file or one whose size only a read finds (as /proc's): nothing to map.
    if (st.st_size == 0) {
        ::close(fd);
        errno = ENODATA;
        return false;
    }
    void* p = ::mmap(nullptr, (size_t)st.st_size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (p == MAP_FAILED) {
        CloseKeepingErrno(fd);
        return false;
    }
    ::close(fd); // the mapping keeps the file
    mapping.m_data = static_cast<const std::uint8_t*>(p);
    mapping.m_size = (size_t)st.st_size;
    return true;
}

FILE* OpenRegularFileStream(const std::string& nativePath, std::uint64_t nMaxBytes, bool textMode) {
    int fd = OpenRegularFile(nativePath, nMaxBytes);
    if (fd < 0)
        return nullptr;
    return detail::OpenDescriptorStream(fd, textMode, "r");
}

bool ResolveSaveTarget(const std::string& nativePath, std::string& target) {
    std::string path = nativePath;
    for (int links = 0; links <= 40; ++links) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            target = path;
            return true;
        }
        std::string text(PATH_MAX, '\0');
        ssize_t n = ::readlink(path.c_str(), text.data(), text.size());
        if (n < 0)
            return false;
        if ((size_t)n >= text.size()) {
            errno = ENAMETOOLONG;
            return false;
        }
        text.resize((size_t)n);
        if (text.empty()) {
            errno = ENOENT;
            return false;
        }
        if (text[0] == '/') {
            path = text;
        } else {
            size_t slash = path.rfind('/');
            path = slash == std::string::npos ? text : path.substr(0, slash + 1) + text;
        }
    }
    errno = ELOOP;
    return false;
}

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

} // namespace platform
