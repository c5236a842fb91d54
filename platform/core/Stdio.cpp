// Stdio streams through fopencookie: the C library keeps its own buffering and formatting (fscanf,
// fprintf...), and the cookie underneath does the Windows text-mode translation. A CR that ends a read chunk
// is held back until the next byte shows whether it starts a CR LF pair; read-ahead bytes are accounted for
// when the stream seeks.

#include "platform/core/Stdio.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/File.h"
#include "platform/core/StreamCookie.h"

namespace {

struct Cookie {
    int fd;
    bool text;
    std::string raw; // text mode: bytes read from the file and not yet delivered start at rawPos
    size_t rawPos = 0;
};

ssize_t RawRead(int fd, char* buf, size_t size) {
    for (;;) {
        ssize_t n = ::read(fd, buf, size);
        if (n < 0 && errno == EINTR)
            continue;
        return n;
    }
}

bool RawWriteAll(int fd, const char* buf, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, buf, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        buf += n;
        size -= (size_t)n;
    }
    return true;
}

// Makes at least `need` undelivered raw bytes available if the file has them; false at the end of the file.
bool Refill(Cookie* k, size_t need) {
    if (k->rawPos > 0) {
        k->raw.erase(0, k->rawPos);
        k->rawPos = 0;
    }
    while (k->raw.size() < need) {
        char chunk[4096];
        ssize_t n = RawRead(k->fd, chunk, sizeof chunk);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        k->raw.append(chunk, (size_t)n);
    }
    return k->raw.size() >= need;
}

ssize_t CookieRead(void* c, char* buf, size_t size) {
    Cookie* k = static_cast<Cookie*>(c);
    if (!k->text)
        return RawRead(k->fd, buf, size);
    size_t out = 0;
    while (out < size) {
        if (k->rawPos >= k->raw.size()) {
            if (out > 0)
                break; // deliver what we have before reading on
            errno = 0;
            if (!Refill(k, 1))
                return errno ? -1 : 0;
        }
        char ch = k->raw[k->rawPos];
        if (ch == '\r') {
            if (k->rawPos + 1 >= k->raw.size()) {
                errno = 0;
                Refill(k, 2);
                if (errno)
                    return -1;
            }
            if (k->rawPos + 1 < k->raw.size() && k->raw[k->rawPos + 1] == '\n') {
                ++k->rawPos; // CR LF -> LF
                continue;
            }
        }
        buf[out++] = ch;
        ++k->rawPos;
    }
    return (ssize_t)out;
}

ssize_t CookieWrite(void* c, const char* buf, size_t size) {
    Cookie* k = static_cast<Cookie*>(c);
    if (!k->text)
        return RawWriteAll(k->fd, buf, size) ? (ssize_t)size : -1;
    std::string out;
    out.reserve(size + size / 8 + 2);
    for (size_t i = 0; i < size; ++i) {
        if (buf[i] == '\n')
            out += '\r';
        out += buf[i];
    }
    return RawWriteAll(k->fd, out.data(), out.size()) ? (ssize_t)size : -1;
}

int CookieSeek(void* c, off64_t* offset, int whence) {
    Cookie* k = static_cast<Cookie*>(c);
    off64_t off = *offset;
    if (whence == SEEK_CUR)
        off -= (off64_t)(k->raw.size() - k->rawPos); // read ahead but not delivered
    off64_t r = lseek64(k->fd, off, whence);
    if (r < 0)
        return -1;
    k->raw.clear();
    k->rawPos = 0;
    *offset = r;
    return 0;
}

int CookieClose(void* c) {
    Cookie* k = static_cast<Cookie*>(c);
    int r = ::close(k->fd);
    delete k;
    return r;
}

} // namespace

FILE* platform::detail::OpenDescriptorStream(int fd, bool textMode, const char* mode) {
    Cookie* k = new Cookie{fd, textMode, std::string(), 0};
    cookie_io_functions_t io{CookieRead, CookieWrite, CookieSeek, CookieClose};
    FILE* f = fopencookie(k, mode, io);
    if (!f) {
        int err = errno;
        ::close(fd);
        delete k;
        errno = err;
    }
    return f;
}

FILE* platform::fopen(const char* path, const char* mode) {
    if (!path || !mode || !*mode) {
        errno = EINVAL;
        return nullptr;
    }
    char kind = mode[0];
    bool plus = std::strchr(mode, '+') != nullptr;
    bool binary = std::strchr(mode, 'b') != nullptr;
    int flags = O_CLOEXEC;
    switch (kind) {
        case 'r':
            flags |= plus ? O_RDWR : O_RDONLY;
            break;
        case 'w':
            flags |= (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
            break;
        case 'a':
            flags |= (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
            break;
        default:
            errno = EINVAL;
            return nullptr;
    }
    std::string native = NativePath(path);
    int fd = ::open(native.c_str(), flags, 0666);
    if (fd < 0)
        return nullptr;
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        errno = EISDIR;
        return nullptr;
    }
    char cleanMode[3] = {kind, plus ? '+' : '\0', '\0'};
    return detail::OpenDescriptorStream(fd, !binary, cleanMode);
}

int platform::_access(const char* path, int mode) {
    if (!path)
        return -1;
    int how = F_OK;
    if (mode & 2)
        how |= W_OK;
    if (mode & 4)
        how |= R_OK;
    return ::access(NativePath(path).c_str(), how) == 0 ? 0 : -1;
}

int platform::remove(const char* path) {
    if (!path)
        return -1;
    return ::remove(NativePath(path).c_str());
}

int platform::rename(const char* oldPath, const char* newPath) {
    if (!oldPath || !newPath)
        return -1;
    return ::rename(NativePath(oldPath).c_str(), NativePath(newPath).c_str());
}
