// Paths, CFile, CStdioFile, CMemFile, CMirrorFile, CFileFind and the Win32 file calls. Every path is turned
// into its file-system form by platform::NativePath right before the system call, and failures carry errno
// into the CFileException that MFC would throw.

#include "platform/core/File.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/SafeFile.h"
#include "platform/core/StreamCookie.h"

// Run-time class records for the five classes defined here, each naming its base.
IMPLEMENT_DYNAMIC(CFile, CObject)
IMPLEMENT_DYNAMIC(CStdioFile, CFile)
IMPLEMENT_DYNAMIC(CMemFile, CFile)
IMPLEMENT_DYNAMIC(CMirrorFile, CFile)
IMPLEMENT_DYNAMIC(CFileFind, CObject)

// ---------------------------------------------------------------------------------------------------------------
// Paths

namespace {

// True only for a one-byte character that is '/' or '\\'. A backslash that is the second byte of a
// double-byte character does not count, because CharLength reports that character as 2 bytes.
bool IsSeparatorAt(const char* p, size_t remaining) {
    return platform::CharLength(p, remaining) == 1 && (*p == '/' || *p == '\\');
}

// Byte index of the last separator ('/' or a stand-alone '\\'), or npos.
size_t LastSeparator(std::string_view s) {
    size_t last = std::string_view::npos;
    for (size_t i = 0; i < s.size();) {
        if (IsSeparatorAt(s.data() + i, s.size() - i))
            last = i;
        i += (size_t)platform::CharLength(s.data() + i, s.size() - i);
    }
    return last;
}

} // namespace

// Folds every run of '/' and '\\' into one '/', copying multi-byte characters whole, then drops a
// case-insensitive ".exe" ending from the last name. For example, dir, two backslashes and
// Tool.EXE becomes "dir/Tool". A name that is just ".exe" stays, because the name must be longer
// than four bytes. A null path gives an empty string.
CString platform::NormalizePath(const char* path) {
    if (!path)
        return CString();
    std::string_view in(path);
    std::string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size();) {
        int n = CharLength(in.data() + i, in.size() - i);
        if (n == 1 && (in[i] == '/' || in[i] == '\\')) {
            // '/' is never part of a double-byte character, so a '/' at the end is a separator.
            if (out.empty() || out.back() != '/')
                out += '/';
        } else {
            out.append(in, i, (size_t)n);
        }
        i += (size_t)n;
    }
    // "X.exe" names the program file "X".
    size_t sep = LastSeparator(out);
    // sep + 1 is where the last name starts; with no separator, the whole string is the name.
    size_t nameStart = sep == std::string::npos ? 0 : sep + 1;
    size_t nameLength = out.size() - nameStart;
    if (nameLength > 4 && CompareNoCase(std::string_view(out).substr(out.size() - 4), ".exe") == 0)
        out.resize(out.size() - 4);
    return CString(std::move(out));
}

std::string platform::NativePath(const char* path) {
    return ToUtf8(NormalizePath(path));
}

CString platform::PathFromNative(std::string_view nativePath) {
    return FromUtf8(nativePath);
}

// Everything after the last separator, or the whole path when there is none: "a/b.txt" gives
// "b.txt" and "a/" gives "".
CString platform::PathFileName(const char* path) {
    if (!path)
        return CString();
    std::string_view s(path);
    size_t sep = LastSeparator(s);
    return CString(sep == std::string_view::npos ? s : s.substr(sep + 1));
}

// Everything before the last separator: "a/b" gives "a", and "/a" gives "/", so the root is kept.
// "a" has no separator and gives "".
CString platform::PathFolder(const char* path) {
    if (!path)
        return CString();
    std::string_view s(path);
    size_t sep = LastSeparator(s);
    if (sep == std::string_view::npos)
        return CString();
    if (sep == 0)
        return CString("/");
    return CString(s.substr(0, sep));
}

// A null or empty path counts as absent without any stat call. stat follows symbolic links, so a
// dangling link also counts as absent.
bool platform::FileExists(const char* path) {
    struct stat st;
    return path && *path && ::stat(NativePath(path).c_str(), &st) == 0;
}

bool platform::DirectoryExists(const char* path) {
    struct stat st;
    return path && *path && ::stat(NativePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// ---------------------------------------------------------------------------------------------------------------
// CFile

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

// A default CFile holds no descriptor and owns nothing until Open succeeds.
CFile::CFile() : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) {}

// Open fills a local exception, so its fields go into a heap copy, which is thrown for the catcher
// to Delete.
CFile::CFile(LPCTSTR lpszFileName, UINT nOpenFlags) : CFile() {
    CFileException e;
    if (!Open(lpszFileName, nOpenFlags, &e))
        throw new CFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

// Only an owned, still open descriptor is closed here. Abort ignores close's result, so nothing is
// thrown from the destructor.
CFile::~CFile() {
    if (m_hFile != hFileNull && m_bCloseOnDelete)
        CFile::Abort();
}

// Fills the caller's exception instead of throwing. With a null pError the error is simply
// dropped.
void CFile::FillError(CFileException* pError, int err, LPCTSTR lpszFileName) {
    if (!pError)
        return;
    pError->m_lOsError = err;
    pError->m_cause = CFileException::OsErrorToException(err);
    pError->m_strFileName = lpszFileName;
}

// Turns MFC mode bits into open(2) flags. The low two bits choose read, write or read-write; any
// other value reads and writes. modeCreate adds O_CREAT, plus O_TRUNC unless modeNoTruncate is
// set. New files ask for 0666, which the umask narrows. O_CLOEXEC keeps descriptors out of child
// programs. Returns -1 with errno set.
int CFile::OpenDescriptor(const std::string& nativePath, UINT nOpenFlags) {
    int flags = O_CLOEXEC;
    switch (nOpenFlags & 3) {
        case modeRead:
            flags |= O_RDONLY;
            break;
        case modeWrite:
            flags |= O_WRONLY;
            break;
        default:
            flags |= O_RDWR;
            break;
    }
    if (nOpenFlags & modeCreate)
        flags |= O_CREAT | ((nOpenFlags & modeNoTruncate) ? 0 : O_TRUNC);
    // An empty path reports ENOENT before any system call.
    if (nativePath.empty()) {
        errno = ENOENT;
        return -1;
    }
    int fd = ::open(nativePath.c_str(), flags, 0666);
    if (fd < 0)
        return -1;
    struct stat st;
    // open succeeds on a directory opened for reading, so the descriptor is checked and refused
    // with EISDIR. OsErrorToException turns that into accessDenied.
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        errno = EISDIR;
        return -1;
    }
    return fd;
}

// Reopening an open CFile first drops the old descriptor, without flushing or reporting errors.
// The stored name is the normalized path, which GetFilePath returns.
BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    if (m_hFile != hFileNull)
        Abort();
    CString path = platform::NormalizePath(lpszFileName);
    int fd = OpenDescriptor(platform::ToUtf8(path), nOpenFlags);
    if (fd < 0) {
        FillError(pError, errno, path);
        return FALSE;
    }
    SetDescriptor(fd);
    m_bCloseOnDelete = TRUE;
    m_strFileName = path;
    return TRUE;
}

// Opens through platform::OpenRegularFile with nMaxBytes. OsErrorToException would map EFBIG to
// diskFull; both EINVAL and EFBIG are set to genericException here, so the message does not ask
// the user to free disk space.
BOOL CFile::OpenDataFile(LPCTSTR lpszFileName, ULONGLONG nMaxBytes, CFileException* pError) {
    if (m_hFile != hFileNull)
        Abort();
    CString path = platform::NormalizePath(lpszFileName);
    int fd = platform::OpenRegularFile(platform::ToUtf8(path), nMaxBytes);
    if (fd < 0) {
        int err = errno;
        FillError(pError, err, path);
        if (pError && (err == EINVAL || err == EFBIG))
            pError->m_cause = CFileException::genericException;
        return FALSE;
    }
    SetDescriptor(fd);
    m_bCloseOnDelete = TRUE;
    m_strFileName = path;
    return TRUE;
}

// Loops until nCount bytes have arrived or read returns 0 at end of file, so a short count means
// the end was reached. EINTR is retried; any other error throws. Reading 10 bytes from a 4-byte
// file returns 4.
UINT CFile::Read(void* lpBuf, UINT nCount) {
    if (m_hFile == hFileNull)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    if (nCount == 0)
        return 0;
    char* p = static_cast<char*>(lpBuf);
    UINT total = 0;
    while (total < nCount) {
        ssize_t n = ::read(Descriptor(), p + total, nCount - total);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            CFileException::ThrowOsError(errno, m_strFileName);
        }
        if (n == 0)
            break;
        total += (UINT)n;
    }
    return total;
}

// Writes until every byte is out, resuming after partial writes and EINTR. A write that returns 0
// is reported as a full disk.
void CFile::Write(const void* lpBuf, UINT nCount) {
    if (m_hFile == hFileNull)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    const char* p = static_cast<const char*>(lpBuf);
    while (nCount > 0) {
        ssize_t n = ::write(Descriptor(), p, nCount);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            CFileException::ThrowOsError(errno, m_strFileName);
        }
        if (n == 0)
            AfxThrowFileException(CFileException::diskFull, ENOSPC, m_strFileName);
        p += n;
        nCount -= (UINT)n;
    }
}

// Any nFrom other than current or end seeks from the start. A target position before 0 makes lseek
// fail, which throws badSeek with its errno.
ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom) {
    if (m_hFile == hFileNull)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    int whence = nFrom == current ? SEEK_CUR : (nFrom == end ? SEEK_END : SEEK_SET);
    off_t r = ::lseek(Descriptor(), (off_t)lOff, whence);
    if (r < 0)
        AfxThrowFileException(CFileException::badSeek, errno, m_strFileName);
    return (ULONGLONG)r;
}

// The size comes from fstat on the descriptor, so it includes writes already made through it, and
// the position does not move.
ULONGLONG CFile::GetLength() const {
    if (m_hFile == hFileNull)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    struct stat st;
    if (fstat(Descriptor(), &st) != 0)
        CFileException::ThrowOsError(errno, m_strFileName);
    return (ULONGLONG)st.st_size;
}

// ftruncate both cuts and extends. Growing fills the new range with zero bytes and leaves the
// position where it was.
void CFile::SetLength(ULONGLONG dwNewLen) {
    if (m_hFile == hFileNull)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    if (::ftruncate(Descriptor(), (off_t)dwNewLen) != 0)
        CFileException::ThrowOsError(errno, m_strFileName);
}

ULONGLONG CFile::GetPosition() const {
    if (m_hFile == hFileNull)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    off_t r = ::lseek(Descriptor(), 0, SEEK_CUR);
    if (r < 0)
        CFileException::ThrowOsError(errno, m_strFileName);
    return (ULONGLONG)r;
}

// On a closed file this is a no-op. fdatasync pushes the data to the device. EINVAL, which
// descriptors that cannot be synced report, and EROFS are ignored rather than thrown.
void CFile::Flush() {
    if (m_hFile == hFileNull)
        return;
    if (::fdatasync(Descriptor()) != 0 && errno != EINVAL && errno != EROFS)
        CFileException::ThrowOsError(errno, m_strFileName);
}

// The object is marked closed before close runs, so a throw leaves it closed and the destructor
// does not close the number again. The name is copied first so it can go into the exception. EINTR
// from close is not reported.
void CFile::Close() {
    if (m_hFile == hFileNull)
        return;
    int fd = Descriptor();
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    CString name = m_strFileName;
    m_strFileName.Empty();
    if (::close(fd) != 0 && errno != EINTR)
        CFileException::ThrowOsError(errno, name);
}

// Closes without reporting errors and resets every field. It may also be called on a closed file.
void CFile::Abort() {
    if (m_hFile != hFileNull) {
        ::close(Descriptor());
        m_hFile = hFileNull;
    }
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
}

CString CFile::GetFileName() const {
    return platform::PathFileName(m_strFileName);
}

// The name without its last extension: "a.b.txt" gives "a.b". A leading dot is not taken as an
// extension, so ".profile" stays whole.
CString CFile::GetFileTitle() const {
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    return dot > 0 ? name.Left(dot) : name;
}

CString CFile::GetFilePath() const {
    return m_strFileName;
}

// Only the stored name changes. The open descriptor and the file on disk are untouched.
void CFile::SetFilePath(LPCTSTR lpszNewName) {
    m_strFileName = platform::NormalizePath(lpszNewName);
}

namespace {

// Fills an MFC status from stat: the times as CTime, and the directory bit. readOnly is set when
// access says this process may not write, so it depends on the user running. hidden is set for dot
// names other than "." and "..". The full path is cut to MAX_PATH - 1 bytes, and the given path is
// used as is when realpath fails.
void FillStatus(const struct stat& st, const std::string& native, CFileStatus& rStatus) {
    rStatus.m_ctime = CTime(st.st_ctime);
    rStatus.m_mtime = CTime(st.st_mtime);
    rStatus.m_atime = CTime(st.st_atime);
    rStatus.m_size = (ULONGLONG)st.st_size;
    rStatus.m_attribute = 0;
    rStatus.m_padding = 0;
    if (S_ISDIR(st.st_mode))
        rStatus.m_attribute |= CFile::directory;
    if (::access(native.c_str(), W_OK) != 0)
        rStatus.m_attribute |= CFile::readOnly;
    CString name = platform::PathFileName(native.c_str());
    if (name.GetLength() > 1 && name[0] == '.' && name != "..")
        rStatus.m_attribute |= CFile::hidden;
    char resolved[PATH_MAX];
    CString full = ::realpath(native.c_str(), resolved) ? platform::PathFromNative(resolved)
                                                        : platform::PathFromNative(native);
    size_t n = std::min<size_t>((size_t)full.GetLength(), MAX_PATH - 1);
    std::memcpy(rStatus.m_szFullName, full.GetString(), n);
    rStatus.m_szFullName[n] = '\0';
}

} // namespace

// Fails on a closed file. Sizes and times come from the open descriptor, while the readOnly check
// and the full name go through the stored path.
BOOL CFile::GetStatus(CFileStatus& rStatus) const {
    if (m_hFile == hFileNull)
        return FALSE;
    struct stat st;
    if (fstat(Descriptor(), &st) != 0)
        return FALSE;
    FillStatus(st, platform::ToUtf8(m_strFileName), rStatus);
    return TRUE;
}

// A null or empty name, or one that stat cannot reach, gives FALSE without touching rStatus.
BOOL CFile::GetStatus(LPCTSTR lpszFileName, CFileStatus& rStatus) {
    if (!lpszFileName || !*lpszFileName)
        return FALSE;
    std::string native = platform::NativePath(lpszFileName);
    struct stat st;
    if (::stat(native.c_str(), &st) != 0)
        return FALSE;
    FillStatus(st, native, rStatus);
    return TRUE;
}

namespace {

// rename(2) that refuses to replace an existing target, as the Windows call does.
int RenameNoReplace(const std::string& from, const std::string& to) {
    // With RENAME_NOREPLACE, the call fails with EEXIST when the target exists. EINVAL or ENOSYS
    // mean the file system or kernel cannot do this. Then an lstat check stands in, so that even a
    // dangling symbolic link counts as an existing target.
    int r = renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    if (r == 0 || (errno != EINVAL && errno != ENOSYS))
        return r;
    struct stat st;
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from.c_str(), to.c_str());
}

} // namespace

// A null name throws badPath. A failed rename throws with its errno and the old name, so an
// existing target gives accessDenied through EEXIST.
void CFile::Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName) {
    if (!lpszOldName || !lpszNewName)
        AfxThrowFileException(CFileException::badPath, ENOENT, lpszOldName);
    if (RenameNoReplace(platform::NativePath(lpszOldName), platform::NativePath(lpszNewName)) != 0)
        CFileException::ThrowOsError(errno, lpszOldName);
}

// unlink removes a file name, not a folder; a folder gives EISDIR or EPERM, and both become
// accessDenied.
void CFile::Remove(LPCTSTR lpszFileName) {
    if (!lpszFileName)
        AfxThrowFileException(CFileException::badPath, ENOENT, lpszFileName);
    if (::unlink(platform::NativePath(lpszFileName).c_str()) != 0)
        CFileException::ThrowOsError(errno, lpszFileName);
}

// ---------------------------------------------------------------------------------------------------------------
// CStdioFile

CStdioFile::CStdioFile() : m_pStream(nullptr) {}

// Wraps a stream that the caller opened and still owns. With m_bCloseOnDelete FALSE, Close only
// flushes it and the destructor leaves it open.
CStdioFile::CStdioFile(FILE* pOpenStream) : m_pStream(pOpenStream) {
    if (pOpenStream) {
        SetDescriptor(fileno(pOpenStream));
    }
    m_bCloseOnDelete = FALSE;
}

// As in the CFile constructor, the local exception's fields go into a heap copy, which is thrown.
CStdioFile::CStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags) : m_pStream(nullptr) {
    CFileException e;
    if (!Open(lpszFileName, nOpenFlags, &e))
        throw new CFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

// Resetting m_hFile stops the CFile destructor, which runs next, from closing the descriptor that
// belonged to the stream.
CStdioFile::~CStdioFile() {
    if (m_pStream && m_bCloseOnDelete)
        CStdioFile::Abort();
    m_pStream = nullptr;
    m_hFile = hFileNull;
}

// The stdio mode is chosen from the flags. modeCreate gives "w", or "a" with modeNoTruncate.
// Without modeCreate, any writing access gives "a" and reading alone gives "r". A '+' is added
// unless the access is write-only. So modeCreate|modeReadWrite gives "w+", modeWrite alone gives
// "a" and modeRead alone gives "r".
BOOL CStdioFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    if (m_pStream)
        Abort();
    CString path = platform::NormalizePath(lpszFileName);
    // The stdio mode as MFC chooses it: create without truncation and plain writing append.
    char mode[3] = {0, 0, 0};
    UINT access = nOpenFlags & 3;
    if (nOpenFlags & modeCreate)
        mode[0] = (nOpenFlags & modeNoTruncate) ? 'a' : 'w';
    else if (access != modeRead)
        mode[0] = 'a';
    else
        mode[0] = 'r';
    if ((mode[0] == 'r' && access == modeReadWrite) || (mode[0] != 'r' && access != modeWrite))
        mode[1] = '+';
    // OpenDescriptor needs open flags to match the mode: "a" must create a missing file and keep
    // its bytes, which the caller's bits may not ask for.
    UINT flags = nOpenFlags;
    if (mode[0] == 'a')
        flags |= modeCreate | modeNoTruncate; // stdio's "a" creates a missing file
    int fd = OpenDescriptor(platform::ToUtf8(path), flags);
    if (fd < 0) {
        FillError(pError, errno, path);
        return FALSE;
    }
    // The descriptor itself is put in append mode, so each write lands at the end, as stdio's "a"
    // requires.
    if (mode[0] == 'a') {
        int fl = fcntl(fd, F_GETFL);
        if (fl >= 0)
            fcntl(fd, F_SETFL, fl | O_APPEND);
    }
    // typeBinary turns text mode off. m_bTextMode later tells ReadString whether it must strip a
    // CR.
    bool text = !(nOpenFlags & typeBinary);
    FILE* f = platform::detail::OpenDescriptorStream(fd, text, mode);
    m_bTextMode = text;
    if (!f) {
        FillError(pError, errno, path);
        return FALSE;
    }
    m_pStream = f;
    SetDescriptor(fd);
    m_bCloseOnDelete = TRUE;
    m_strFileName = path;
    return TRUE;
}

// Reads one line without its '\n'. Returns TRUE when any byte was read, so an empty line gives
// TRUE and an empty string. A last line without a newline also gives TRUE; only the end of the
// stream gives FALSE.
BOOL CStdioFile::ReadString(CString& rString) {
    rString.Empty();
    if (!m_pStream)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    std::string line;
    bool any = false;
    for (;;) {
        int c = getc(m_pStream);
        if (c == EOF)
            break;
        any = true;
        if (c == '\n')
            break;
        line += (char)c;
    }
    // A read error throws only after clearerr, so the stream can be used again. An errno of 0 is
    // reported as EIO.
    if (ferror(m_pStream)) {
        clearerr(m_pStream);
        CFileException::ThrowOsError(errno ? errno : EIO, m_strFileName);
    }
    // Text mode has turned CR LF into "\n" already; a binary stream still holds the CR.
    if (!m_bTextMode && !line.empty() && line.back() == '\r')
        line.pop_back();
    rString = CString(std::move(line));
    return any;
}

// fgets keeps the '\n' and returns null at the end of the stream. nMax is capped at INT_MAX
// because fgets takes an int size.
LPTSTR CStdioFile::ReadString(LPTSTR lpsz, UINT nMax) {
    if (!m_pStream)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    if (!lpsz || nMax == 0)
        return nullptr;
    char* r = fgets(lpsz, (int)std::min<UINT>(nMax, INT_MAX), m_pStream);
    if (!r && ferror(m_pStream)) {
        clearerr(m_pStream);
        CFileException::ThrowOsError(errno ? errno : EIO, m_strFileName);
    }
    return r;
}

void CStdioFile::WriteString(LPCTSTR lpsz) {
    if (!m_pStream)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    if (!lpsz)
        return;
    if (fputs(lpsz, m_pStream) == EOF)
        CFileException::ThrowOsError(errno ? errno : EIO, m_strFileName);
}

// fread may stop short at the end of the stream; only a set error flag turns that into a throw.
UINT CStdioFile::Read(void* lpBuf, UINT nCount) {
    if (!m_pStream)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    size_t n = fread(lpBuf, 1, nCount, m_pStream);
    if (n < nCount && ferror(m_pStream)) {
        clearerr(m_pStream);
        CFileException::ThrowOsError(errno ? errno : EIO, m_strFileName);
    }
    return (UINT)n;
}

void CStdioFile::Write(const void* lpBuf, UINT nCount) {
    if (!m_pStream)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    if (fwrite(lpBuf, 1, nCount, m_pStream) != nCount)
        CFileException::ThrowOsError(errno ? errno : EIO, m_strFileName);
}

// Returns the position that ftello reads back after the seek, rather than lOff.
ULONGLONG CStdioFile::Seek(LONGLONG lOff, UINT nFrom) {
    if (!m_pStream)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    int whence = nFrom == current ? SEEK_CUR : (nFrom == end ? SEEK_END : SEEK_SET);
    if (fseeko(m_pStream, (off_t)lOff, whence) != 0)
        AfxThrowFileException(CFileException::badSeek, errno, m_strFileName);
    return GetPosition();
}

// Flushes pending writes, notes the position, seeks to the end to read the size, then seeks back,
// so even this const call moves the stream briefly. Failing to read the position or to reach the
// end throws badSeek.
ULONGLONG CStdioFile::GetLength() const {
    if (!m_pStream)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    fflush(m_pStream);
    off_t here = ftello(m_pStream);
    if (here < 0 || fseeko(m_pStream, 0, SEEK_END) != 0)
        AfxThrowFileException(CFileException::badSeek, errno, m_strFileName);
    off_t length = ftello(m_pStream);
    fseeko(m_pStream, here, SEEK_SET);
    return (ULONGLONG)(length < 0 ? 0 : length);
}

// Buffered bytes are flushed first, so they reach the file before ftruncate sets its size.
void CStdioFile::SetLength(ULONGLONG dwNewLen) {
    if (!m_pStream)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    fflush(m_pStream);
    if (::ftruncate(Descriptor(), (off_t)dwNewLen) != 0)
        CFileException::ThrowOsError(errno, m_strFileName);
}

ULONGLONG CStdioFile::GetPosition() const {
    if (!m_pStream)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    off_t r = ftello(m_pStream);
    if (r < 0)
        CFileException::ThrowOsError(errno, m_strFileName);
    return (ULONGLONG)r;
}

void CStdioFile::Flush() {
    if (m_pStream && fflush(m_pStream) != 0)
        CFileException::ThrowOsError(errno ? errno : EIO, m_strFileName);
}

// State is reset before the call, so a throw leaves the object closed. An owned stream is closed;
// a borrowed one is only flushed and stays open for its owner.
void CStdioFile::Close() {
    if (!m_pStream)
        return;
    FILE* f = m_pStream;
    bool own = m_bCloseOnDelete;
    m_pStream = nullptr;
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    CString name = m_strFileName;
    m_strFileName.Empty();
    if (own ? fclose(f) != 0 : fflush(f) != 0)
        CFileException::ThrowOsError(errno ? errno : EIO, name);
}

// Errors from fclose are ignored here, and a borrowed stream is left open.
void CStdioFile::Abort() {
    if (m_pStream && m_bCloseOnDelete)
        fclose(m_pStream);
    m_pStream = nullptr;
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
}

// ---------------------------------------------------------------------------------------------------------------
// CMemFile

CMemFile::CMemFile(UINT nGrowBytes) : m_nGrowBytes(nGrowBytes) {}

// Attach takes the caller's buffer without owning it: m_bAutoDelete becomes FALSE, so FreeBuffer
// does not free it.
CMemFile::CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) : m_nGrowBytes(0) {
    Attach(lpBuffer, nBufferSize, nGrowBytes);
}

CMemFile::~CMemFile() {
    FreeBuffer();
}

// Frees the buffer only if this object owns it (m_bAutoDelete TRUE), then resets the sizes, so the
// file is empty either way.
void CMemFile::FreeBuffer() {
    if (m_lpBuffer && m_bAutoDelete)
        std::free(m_lpBuffer);
    m_lpBuffer = nullptr;
    m_nBufferSize = 0;
    m_nFileSize = 0;
    m_nPosition = 0;
}

// With nGrowBytes 0 the buffer is fixed and its contents are the file, as for reading a block: a
// 100-byte buffer gives a 100-byte file. With nGrowBytes above 0 the file starts empty and writes
// fill the buffer.
void CMemFile::Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) {
    FreeBuffer();
    m_lpBuffer = lpBuffer;
    m_nBufferSize = lpBuffer ? nBufferSize : 0;
    m_nGrowBytes = nGrowBytes;
    m_nFileSize = nGrowBytes == 0 ? m_nBufferSize : 0;
    m_nPosition = 0;
    m_bAutoDelete = FALSE;
}

// Hands the buffer and its ownership to the caller and leaves the object empty. The length is not
// returned, so read GetLength first. m_bAutoDelete becomes TRUE, so a buffer grown later belongs
// to this object.
BYTE* CMemFile::Detach() {
    BYTE* p = m_lpBuffer;
    m_lpBuffer = nullptr;
    m_nBufferSize = 0;
    m_nFileSize = 0;
    m_nPosition = 0;
    m_bAutoDelete = TRUE;
    return p;
}

// A memory file has no name to open, so this always fails with genericException and ENOTSUP.
BOOL CMemFile::Open(LPCTSTR, UINT, CFileException* pError) {
    if (pError) {
        pError->m_cause = CFileException::genericException;
        pError->m_lOsError = ENOTSUP;
    }
    return FALSE;
}

// Grows the buffer in steps of at least m_nGrowBytes and at least half the current size. Growing
// from 0 bytes with a grow size of 1024 to hold 3000 goes 1024, 2048, 3072. A fixed buffer (grow
// size 0) or a size that would overflow throws CMemoryException.
void CMemFile::GrowFile(SIZE_T dwNewLen) {
    if (dwNewLen <= m_nBufferSize)
        return;
    if (m_nGrowBytes == 0)
        AfxThrowMemoryException();
    SIZE_T newSize = m_nBufferSize;
    while (newSize < dwNewLen) {
        SIZE_T step = std::max<SIZE_T>(m_nGrowBytes, newSize / 2);
        if (newSize > SIZE_MAX - step)
            AfxThrowMemoryException();
        newSize += step;
    }
    BYTE* p = static_cast<BYTE*>(std::realloc(m_lpBuffer, newSize));
    if (!p)
        AfxThrowMemoryException();
    m_lpBuffer = p;
    m_nBufferSize = newSize;
}

// Copies up to the end of the file. A position at or past the end reads 0 bytes.
UINT CMemFile::Read(void* lpBuf, UINT nCount) {
    if (m_nPosition >= m_nFileSize || nCount == 0)
        return 0;
    SIZE_T n = std::min<SIZE_T>(nCount, m_nFileSize - m_nPosition);
    std::memcpy(lpBuf, m_lpBuffer + m_nPosition, n);
    m_nPosition += n;
    return (UINT)n;
}

// A write past the end first zero-fills the gap between the old end and the position. Seeking to
// 10 in a 4-byte file and writing 2 bytes gives a 12-byte file whose bytes 4 to 9 are zero.
void CMemFile::Write(const void* lpBuf, UINT nCount) {
    if (nCount == 0)
        return;
    SIZE_T end = m_nPosition + nCount;
    if (end > m_nBufferSize)
        GrowFile(end);
    if (m_nPosition > m_nFileSize)
        std::memset(m_lpBuffer + m_nFileSize, 0, m_nPosition - m_nFileSize);
    std::memcpy(m_lpBuffer + m_nPosition, lpBuf, nCount);
    m_nPosition = end;
    if (end > m_nFileSize)
        m_nFileSize = end;
}

// Positions past the end are allowed; only a negative result throws badSeek with EINVAL.
ULONGLONG CMemFile::Seek(LONGLONG lOff, UINT nFrom) {
    LONGLONG base = nFrom == current ? (LONGLONG)m_nPosition : (nFrom == end ? (LONGLONG)m_nFileSize : 0);
    LONGLONG pos = base + lOff;
    if (pos < 0)
        AfxThrowFileException(CFileException::badSeek, EINVAL, m_strFileName);
    m_nPosition = (SIZE_T)pos;
    return (ULONGLONG)pos;
}

ULONGLONG CMemFile::GetLength() const {
    return m_nFileSize;
}

// Growing zero-fills the new bytes. Shrinking moves a position that is past the new end back onto
// it.
void CMemFile::SetLength(ULONGLONG dwNewLen) {
    if (dwNewLen > m_nBufferSize)
        GrowFile((SIZE_T)dwNewLen);
    if (dwNewLen > m_nFileSize)
        std::memset(m_lpBuffer + m_nFileSize, 0, (SIZE_T)dwNewLen - m_nFileSize);
    m_nFileSize = (SIZE_T)dwNewLen;
    if (m_nPosition > m_nFileSize)
        m_nPosition = m_nFileSize;
}

ULONGLONG CMemFile::GetPosition() const {
    return m_nPosition;
}

// Nothing is buffered, so there is nothing to flush.
void CMemFile::Flush() {}

// Close and Abort both drop the contents, so call Detach first to keep the buffer.
void CMemFile::Close() {
    FreeBuffer();
}

void CMemFile::Abort() {
    FreeBuffer();
}

// ---------------------------------------------------------------------------------------------------------------
// CMirrorFile

CMirrorFile::~CMirrorFile() {
    // A save that was opened but never closed is thrown away: the temporary is deleted and the
    // target keeps its old bytes.
    if (!m_strMirrorName.empty())
        CMirrorFile::Abort();
}

// mkostemp replaces the trailing XXXXXX of the template in place with a unique name and creates
// that file exclusively with mode 0600. The caller reads the chosen name back from pathTemplate.
int CMirrorFile::CreateMirror(std::string& pathTemplate) {
    return ::mkostemp(pathTemplate.data(), O_CLOEXEC);
}

// ReplaceInPlace writes the new bytes into the target through this call.
ssize_t CMirrorFile::WriteIntoTarget(int fd, const void* pData, size_t nCount, off_t nOffset) {
    return ::pwrite(fd, pData, nCount, nOffset);
}

namespace {

// Copies the first nSize bytes of one descriptor to the same places of another; 0 or the errno.
template <class WriteAt> int CopyBytes(int from, int to, off_t nSize, WriteAt&& writeAt) {
    char buf[65536];
    // pread and pwrite work at offsets, so neither descriptor's file position moves. A read that
    // ends before nSize, because the source shrank, gives EIO. Short writes are resumed and EINTR
    // is retried.
    for (off_t at = 0; at < nSize;) {
        const ssize_t n = ::pread(from, buf, (size_t)std::min<off_t>(sizeof buf, nSize - at), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n == 0 ? EIO : errno;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = writeAt(to, buf + done, (size_t)(n - done), at + done);
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                return w == 0 ? EIO : errno;
            done += w;
        }
        at += n;
    }
    return 0;
}

// The writer for the backup copy, and for putting the old bytes back into the target on restore.
ssize_t PlainWriteAt(int fd, const void* p, size_t n, off_t at) {
    return ::pwrite(fd, p, n, at);
}

// Closes a descriptor when it goes.
struct FdCloser {
    int fd;
    ~FdCloser() {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

// Rewrites a target that has other hard links, so that every name sees the new bytes. The old
// bytes go to a backup beside it and space is reserved. The temporary's bytes are then copied in
// and the file is cut to their size, each step synced. Returns 0 or an errno. The temporary is
// removed here only on success; on failure Close removes it.
int CMirrorFile::ReplaceInPlace(const std::string& temp, const std::string& target) {
    const int src = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
    if (src < 0)
        return errno;
    FdCloser srcCloser{src};
    // O_NOFOLLOW: the target was resolved when the save was opened, so a symbolic link found here
    // now is refused with ELOOP rather than followed.
    const int dst = ::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (dst < 0)
        return errno;
    FdCloser dstCloser{dst};
    struct stat newBytes {};
    struct stat oldBytes {};
    if (::fstat(src, &newBytes) != 0 || ::fstat(dst, &oldBytes) != 0)
        return errno;
    // Only a regular file is rewritten; anything else gives EINVAL.
    if (!S_ISREG(oldBytes.st_mode))
        return EINVAL;

    // The old bytes, kept beside the file until the new ones are in.
    const size_t sep = target.rfind('/');
    // For "dir/a.txt" the backup template is "dir/.a.txt.keeping-XXXXXX", which mkostemp then
    // fills in.
    std::string backup = (sep == std::string::npos ? std::string() : target.substr(0, sep + 1)) + "." +
                         target.substr(sep == std::string::npos ? 0 : sep + 1) + ".keeping-XXXXXX";
    const int old = CreateMirror(backup);
    if (old < 0)
        return errno;
    FdCloser oldCloser{old};
    int err = CopyBytes(dst, old, oldBytes.st_size, PlainWriteAt);
    if (!err && ::fsync(old) != 0 && errno != EINVAL)
        err = errno;
    // Room for the new bytes before the first is written: a full disk refuses the save here, the file as it
    // was. (A file system without reservations goes on: the old bytes come back if the write fails.)
    if (!err && newBytes.st_size > 0 && ::fallocate(dst, FALLOC_FL_KEEP_SIZE, 0, newBytes.st_size) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL)
        err = errno;
    if (err) {
        ::unlink(backup.c_str());
        return err;
    }

    // From here on the target's bytes change, and on any error the restore below runs.
    err = CopyBytes(src, dst, newBytes.st_size, [this](int fd, const void* p, size_t n, off_t at) {
        return WriteIntoTarget(fd, p, n, at);
    });
    // ftruncate cuts the target when the new contents are shorter than the old.
    if (!err && ::ftruncate(dst, newBytes.st_size) != 0)
        err = errno;
    if (!err && ::fsync(dst) != 0 && errno != EINVAL)
        err = errno;
    if (!err) {
        ::unlink(backup.c_str());
        ::unlink(temp.c_str());
        return 0;
    }
    // The old bytes back in place; should even that fail, the kept copy takes this name whole (the other
    // names then hold what the failed write left).
    const bool restored = CopyBytes(old, dst, oldBytes.st_size, PlainWriteAt) == 0 &&
                          ::ftruncate(dst, oldBytes.st_size) == 0 && (::fsync(dst) == 0 || errno == EINVAL);
    // The backup is deleted when the restore worked, or when renaming it over the target failed.
    // Otherwise it now carries the target's name.
    if (restored || ::rename(backup.c_str(), target.c_str()) != 0)
        ::unlink(backup.c_str());
    return err;
}

// Reading opens the file directly, and writes that keep existing bytes open it in place. Only a
// truncating create goes through a temporary ".name.saving-XXXXXX" in the target's folder, which
// Close renames over the target. An interrupted save thus leaves the old file whole.
BOOL CMirrorFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    if (IsOpen())
        Abort();
    if ((nOpenFlags & 3) == modeRead) {
        // A document is read from a regular file only: a FIFO would stall the program, a device never ends.
        if (OpenDataFile(lpszFileName, UINT64_MAX, pError))
            return TRUE;
        // EINVAL from the read open is reported as accessDenied.
        if (pError && pError->m_lOsError == EINVAL)
            pError->m_cause = CFileException::accessDenied;
        return FALSE;
    }
    // A write without modeCreate, or with modeNoTruncate, must keep the existing bytes. It edits
    // the file in place through CFile::Open, with no temporary.
    if (!(nOpenFlags & modeCreate) || (nOpenFlags & modeNoTruncate))
        return CFile::Open(lpszFileName, nOpenFlags, pError);

    CString path = platform::NormalizePath(lpszFileName);
    std::string given = platform::ToUtf8(path);
    // A name ending in '/' has no file part to save.
    if (given.empty() || given.back() == '/') {
        FillError(pError, ENOENT, path);
        return FALSE;
    }
    // A symbolic link stays a link: the file it names is the one replaced, from its own folder.
    std::string target;
    if (!platform::ResolveSaveTarget(given, target)) {
        FillError(pError, errno, path);
        return FALSE;
    }
    size_t sep = target.rfind('/');
    std::string folder = sep == std::string::npos ? std::string() : target.substr(0, sep + 1);
    std::string name = sep == std::string::npos ? target : target.substr(sep + 1);
    // Refuse what a direct open would refuse (a folder, a file we may not write), and anything that is no
    // regular file: a rename would put a plain file in place of a FIFO or a device.
    struct stat existing {};
    // A missing target (ENOENT) means a new file; any other stat error refuses the save.
    bool exists = ::stat(target.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT) {
        FillError(pError, errno, path);
        return FALSE;
    }
    if (exists) {
        int refusal = 0;
        if (S_ISDIR(existing.st_mode))
            refusal = EISDIR;
        else if (!S_ISREG(existing.st_mode))
            refusal = EINVAL;
        else if (::access(target.c_str(), W_OK) != 0)
            refusal = EACCES;
        if (refusal) {
            FillError(pError, refusal, path);
            if (pError)
                pError->m_cause = CFileException::accessDenied;
            return FALSE;
        }
    }
    // The temporary sits in the target's own folder, because rename only replaces a file within
    // one file system.
    std::string temp = folder + "." + name + ".saving-XXXXXX";
    int fd = CreateMirror(temp);
    if (fd < 0) {
        // The target is never written in place: a write failing half-way would leave neither the old file nor
        // the new one. The save is refused, naming the folder that would not take the temporary.
        int err = errno;
        // The folder named in the message: "" gives ".", "dir/" gives "dir" and "/" stays "/".
        std::string where = folder.empty() ? std::string(".") : folder;
        if (where.size() > 1)
            where.pop_back();
        FillError(pError, err, platform::PathFromNative(where));
        return FALSE;
    }
    // mkostemp creates the temporary with 0600. An existing file's owner and bits are copied, so
    // the save does not change them. A new file gets what open with 0666 would give under the
    // current umask.
    if (exists) {
        // The owner where allowed (root saving a user's file), then the permission bits; chown first, as it
        // may clear set-id bits.
        if (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid())
            (void)::fchown(fd, existing.st_uid, existing.st_gid);
        ::fchmod(fd, existing.st_mode & 07777);
    } else {
        ::fchmod(fd, 0666 & ~platform::CurrentUmask());
    }
    // From here writes go to the temporary, while GetFilePath still reports the name the caller
    // gave.
    SetDescriptor(fd);
    m_bCloseOnDelete = TRUE;
    m_strFileName = path;
    m_strMirrorName = temp;
    m_strTargetNative = target;
    return TRUE;
}

// Without a pending temporary this is a plain CFile close. Otherwise the temporary is synced,
// closed and moved onto the target. On any error it is deleted and the error is thrown under the
// caller's name.
void CMirrorFile::Close() {
    if (m_strMirrorName.empty()) {
        CFile::Close();
        return;
    }
    // Every member is cleared before any system call, so a throw leaves the object closed and the
    // destructor deletes nothing a second time.
    std::string temp = m_strMirrorName;
    std::string target = m_strTargetNative;
    CString name = m_strFileName;
    m_strMirrorName.clear();
    m_strTargetNative.clear();
    int fd = Descriptor();
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
    int err = 0;
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        err = errno;
    if (::close(fd) != 0 && !err && errno != EINTR)
        err = errno;
    // A file with other names (hard links) is written in place, so that every name holds the new bytes; a
    // file of one name is replaced by the rename, at once.
    struct stat existing {};
    // An st_nlink above 1 means the target has more than one name, and a rename would give the new
    // bytes to this name alone.
    const bool linked =
        ::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) && existing.st_nlink > 1;
    if (!err && linked)
        err = ReplaceInPlace(temp, target);
    else if (!err && ::rename(temp.c_str(), target.c_str()) != 0)
        err = errno;
    if (err) {
        ::unlink(temp.c_str());
        CFileException::ThrowOsError(err, name);
    }
    // Make the rename itself durable.
    size_t sep = target.rfind('/');
    // The folder to sync is "." for a bare name, "/" for a file in the root, and otherwise the
    // part before the last '/'. Failing to open or sync it is not reported.
    std::string folder = sep == std::string::npos ? "." : (sep == 0 ? "/" : target.substr(0, sep));
    int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

// Closes the temporary and deletes it. The target is not touched before Close, so it keeps its old
// bytes.
void CMirrorFile::Abort() {
    CFile::Abort();
    if (!m_strMirrorName.empty()) {
        ::unlink(m_strMirrorName.c_str());
        m_strMirrorName.clear();
        m_strTargetNative.clear();
    }
}

// ---------------------------------------------------------------------------------------------------------------
// CFileFind

namespace {

// Only '*' and '?' turn a name into a search; any other name is looked up as one path.
bool HasWildcard(std::string_view s) {
    return s.find_first_of("*?") != std::string_view::npos;
}

} // namespace

// Collects every match at once, sorted by name, for FindNextFile to step through. An empty name
// searches "*.*" in the current folder. Without '*' or '?' the path is looked up with stat and
// found as one entry. Returns FALSE when nothing matched. The second argument is ignored.
BOOL CFileFind::FindFile(LPCTSTR pstrName, DWORD) {
    Close();
    CString path = platform::NormalizePath(pstrName && *pstrName ? pstrName : "*.*");
    CString pattern = platform::PathFileName(path);
    CString folder = platform::PathFolder(path);
    if (pattern.IsEmpty())
        return FALSE;
    m_strRoot = folder;
    std::string nativeFolder = folder.IsEmpty() ? std::string(".") : platform::ToUtf8(folder);

    // readOnly here means the mode has no write bit for anyone, unlike CFile::GetStatus, which
    // asks access about this process.
    auto add = [this](const CString& name, const struct stat& st) {
        m_entries.push_back(
            Entry{name, (ULONGLONG)st.st_size, st.st_mtime, S_ISDIR(st.st_mode), (st.st_mode & 0222) == 0});
    };

    if (!HasWildcard(pattern.View())) {
        struct stat st;
        if (::stat(platform::ToUtf8(path).c_str(), &st) != 0)
            return FALSE;
        add(pattern, st);
        return TRUE;
    }

    std::string glob(pattern.View());
    // fnmatch would skip names without a dot for "*.*", so that pattern becomes "*" and lists
    // every name.
    if (glob == "*.*")
        glob = "*";
    DIR* dir = ::opendir(nativeFolder.c_str());
    if (!dir)
        return FALSE;
    while (struct dirent* e = ::readdir(dir)) {
        CString name = platform::PathFromNative(e->d_name);
        // Matching ignores case. "." and ".." match "*" and are listed, so callers skip them with
        // IsDots.
        if (::fnmatch(glob.c_str(), name, FNM_CASEFOLD) != 0)
            continue;
        std::string full = nativeFolder + "/" + e->d_name;
        struct stat st;
        // Entries that stat cannot reach, such as a dangling symbolic link, are left out.
        if (::stat(full.c_str(), &st) != 0)
            continue;
        add(name, st);
    }
    ::closedir(dir);
    // Sorting by name gives a fixed order, whereas readdir's order depends on the file system.
    std::sort(m_entries.begin(), m_entries.end(),
              [](const Entry& a, const Entry& b) { return a.name.Compare(b.name) < 0; });
    return !m_entries.empty();
}

// Makes the next entry current and returns whether another follows, as MFC does. With two entries
// the first call returns TRUE. The second returns FALSE yet leaves the last entry current, so a
// loop must also handle the entry after a FALSE. Past the end it returns FALSE without moving.
BOOL CFileFind::FindNextFile() {
    if (m_nNext >= m_entries.size())
        return FALSE;
    m_nCurrent = (long)m_nNext++;
    return m_nNext < m_entries.size();
}

// After Close no entry is current, and the getters return empty values.
void CFileFind::Close() {
    m_entries.clear();
    m_strRoot.Empty();
    m_nNext = 0;
    m_nCurrent = -1;
}

// Gives null before the first FindNextFile and after Close; debug builds assert on that.
const CFileFind::Entry* CFileFind::Current() const {
    ASSERT(m_nCurrent >= 0);
    if (m_nCurrent < 0 || (size_t)m_nCurrent >= m_entries.size())
        return nullptr;
    return &m_entries[(size_t)m_nCurrent];
}

CString CFileFind::GetFileName() const {
    const Entry* e = Current();
    return e ? e->name : CString();
}

// Joins root and name without a double slash at "/". With no root the bare name is returned.
CString CFileFind::GetFilePath() const {
    const Entry* e = Current();
    if (!e)
        return CString();
    if (m_strRoot.IsEmpty())
        return e->name;
    if (m_strRoot == "/")
        return "/" + e->name;
    return m_strRoot + "/" + e->name;
}

CString CFileFind::GetFileTitle() const {
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    return dot > 0 ? name.Left(dot) : name;
}

CString CFileFind::GetRoot() const {
    return m_strRoot;
}

ULONGLONG CFileFind::GetLength() const {
    const Entry* e = Current();
    return e ? e->size : 0;
}

BOOL CFileFind::GetLastWriteTime(CTime& refTime) const {
    const Entry* e = Current();
    if (!e)
        return FALSE;
    refTime = CTime(e->mtime);
    return TRUE;
}

BOOL CFileFind::IsDirectory() const {
    const Entry* e = Current();
    return e && e->directory;
}

// Matches only the "." and ".." entries, which a wildcard search lists alongside real files.
BOOL CFileFind::IsDots() const {
    const Entry* e = Current();
    return e && e->directory && (e->name == "." || e->name == "..");
}

BOOL CFileFind::IsReadOnly() const {
    const Entry* e = Current();
    return e && e->readOnly;
}

// Unix hidden files: a name starting with '.', other than the dot entries.
BOOL CFileFind::IsHidden() const {
    const Entry* e = Current();
    return e && e->name.GetLength() > 1 && e->name[0] == '.' && !IsDots();
}

// ---------------------------------------------------------------------------------------------------------------
// Win32 file calls

namespace {

// What a Win32 find handle points to: the search, and whether FindNextFile still has an entry to
// give.
struct FindHandle {
    CFileFind find;
    bool more;
};

// Converts seconds since 1970 to a Windows FILETIME, which counts 100-nanosecond steps since 1601,
// 11644473600 seconds earlier. t = 0 gives 116444736000000000, split into low and high 32-bit
// words.
FILETIME ToFileTime(time_t t) {
    ULONGLONG v = ((ULONGLONG)((LONGLONG)t + 11644473600LL)) * 10000000ULL;
    return FILETIME{(DWORD)(v & 0xFFFFFFFFu), (DWORD)(v >> 32)};
}

// The struct is zeroed first, and at most MAX_PATH - 1 bytes are copied, so cFileName ends in
// '\0'. Files other than folders carry FILE_ATTRIBUTE_ARCHIVE, and all three times are the
// last-write time.
void FillFindData(const CFileFind& f, LPWIN32_FIND_DATA d) {
    std::memset(d, 0, sizeof *d);
    d->dwFileAttributes = f.IsDirectory() ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    if (f.IsReadOnly())
        d->dwFileAttributes |= FILE_ATTRIBUTE_READONLY;
    if (f.IsHidden())
        d->dwFileAttributes |= FILE_ATTRIBUTE_HIDDEN;
    CTime t;
    f.GetLastWriteTime(t);
    d->ftLastWriteTime = d->ftCreationTime = d->ftLastAccessTime = ToFileTime(t.GetTime());
    ULONGLONG size = f.GetLength();
    d->nFileSizeHigh = (DWORD)(size >> 32);
    d->nFileSizeLow = (DWORD)(size & 0xFFFFFFFFu);
    CString name = f.GetFileName();
    size_t n = std::min<size_t>((size_t)name.GetLength(), MAX_PATH - 1);
    std::memcpy(d->cFileName, name.GetString(), n);
}

} // namespace

// The handle is a heap FindHandle that FindClose frees. The first entry is made current here, and
// more records whether FindNextFile has another. A failed search sets errno to ENOENT.
HANDLE FindFirstFile(LPCTSTR lpFileName, LPWIN32_FIND_DATA lpFindFileData) {
    auto* h = new FindHandle();
    if (!lpFindFileData || !h->find.FindFile(lpFileName)) {
        delete h;
        errno = ENOENT;
        return INVALID_HANDLE_VALUE;
    }
    h->more = h->find.FindNextFile();
    FillFindData(h->find, lpFindFileData);
    return h;
}

// Once the last entry has been handed out, returns FALSE with errno ENOENT.
BOOL FindNextFile(HANDLE hFindFile, LPWIN32_FIND_DATA lpFindFileData) {
    if (!hFindFile || hFindFile == INVALID_HANDLE_VALUE || !lpFindFileData)
        return FALSE;
    auto* h = static_cast<FindHandle*>(hFindFile);
    if (!h->more) {
        errno = ENOENT;
        return FALSE;
    }
    h->more = h->find.FindNextFile();
    FillFindData(h->find, lpFindFileData);
    return TRUE;
}

BOOL FindClose(HANDLE hFindFile) {
    if (!hFindFile || hFindFile == INVALID_HANDLE_VALUE)
        return FALSE;
    delete static_cast<FindHandle*>(hFindFile);
    return TRUE;
}

// Read-only follows access for this process. A writable regular file has no bits set and is
// reported as FILE_ATTRIBUTE_NORMAL. A missing file gives INVALID_FILE_ATTRIBUTES.
DWORD GetFileAttributes(LPCTSTR lpFileName) {
    if (!lpFileName)
        return INVALID_FILE_ATTRIBUTES;
    std::string native = platform::NativePath(lpFileName);
    struct stat st;
    if (native.empty() || ::stat(native.c_str(), &st) != 0)
        return INVALID_FILE_ATTRIBUTES;
    DWORD attr = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : 0;
    if (::access(native.c_str(), W_OK) != 0)
        attr |= FILE_ATTRIBUTE_READONLY;
    return attr ? attr : FILE_ATTRIBUTE_NORMAL;
}

// A null name gives FALSE; otherwise errno holds unlink's reason for a failure.
BOOL DeleteFile(LPCTSTR lpFileName) {
    return lpFileName && ::unlink(platform::NativePath(lpFileName).c_str()) == 0;
}

// bFailIfExists maps to O_EXCL, which fails when the target exists; otherwise an existing target
// is truncated. A created target gets the source's permission bits, narrowed by the umask, while
// an existing one keeps its own. A directory source fails with EISDIR.
BOOL CopyFile(LPCTSTR lpExistingFileName, LPCTSTR lpNewFileName, BOOL bFailIfExists) {
    if (!lpExistingFileName || !lpNewFileName)
        return FALSE;
    std::string from = platform::NativePath(lpExistingFileName);
    std::string to = platform::NativePath(lpNewFileName);
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return FALSE;
    struct stat st;
    if (fstat(in, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(in);
        errno = EISDIR;
        return FALSE;
    }
    int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (bFailIfExists ? O_EXCL : O_TRUNC),
                     st.st_mode & 07777);
    if (out < 0) {
        ::close(in);
        return FALSE;
    }
    char buf[65536];
    bool ok = true;
    // Copies in 64 KiB blocks, resuming short writes and retrying EINTR. A read or write error
    // stops the copy and gives FALSE.
    for (;;) {
        ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        for (ssize_t done = 0; done < n;) {
            ssize_t w = ::write(out, buf + done, (size_t)(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0) {
                ok = false;
                break;
            }
            done += w;
        }
        if (!ok)
            break;
    }
    ::close(in);
    // close's result counts, because a failure there can mean data did not reach the file.
    if (::close(out) != 0)
        ok = false;
    return ok;
}

// Works like CFile::Rename but reports through the return value, and an existing target makes it
// fail.
BOOL MoveFile(LPCTSTR lpExistingFileName, LPCTSTR lpNewFileName) {
    if (!lpExistingFileName || !lpNewFileName)
        return FALSE;
    return RenameNoReplace(platform::NativePath(lpExistingFileName), platform::NativePath(lpNewFileName)) ==
           0;
}

// Asks for 0777, which the umask narrows. An existing folder fails with EEXIST.
BOOL CreateDirectory(LPCTSTR lpPathName, LPSECURITY_ATTRIBUTES) {
    return lpPathName && ::mkdir(platform::NativePath(lpPathName).c_str(), 0777) == 0;
}

// rmdir removes only an empty folder.
BOOL RemoveDirectory(LPCTSTR lpPathName) {
    return lpPathName && ::rmdir(platform::NativePath(lpPathName).c_str()) == 0;
}
