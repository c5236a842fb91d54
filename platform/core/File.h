// Files: CFile (unbuffered, over a POSIX descriptor), CStdioFile (text lines, CR LF on disk in text mode),
// CMemFile (in memory), CMirrorFile (safe save: a temporary beside the target, renamed over it on Close),
// CFileFind and the Win32 find and file calls. Every path goes through platform::NativePath, so
// "dir\\name.ext" and "X.exe" written the Windows way reach the right file; failures throw CFileException*
// where MFC throws.
#pragma once

#include "platform/core/Exception.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"
#include "platform/core/Time.h"
#include "platform/core/WinTypes.h"

#include <cstdio>
#include <sys/types.h>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The file-system form of a path: '\\' and '/' both separate (a '\\' inside a double-byte character is kept),
// repeated separators collapse into one, a final component "X.exe" (any case) names the file "X", a leading
// "./" or "/" is kept, and the GB18030 text becomes UTF-8. Every file-system call of the layer uses it.
std::string NativePath(const char* path);
// The same rules, kept in GB18030 with '/' separators: the form handed back to program code.
CString NormalizePath(const char* path);
// A path from the file system (UTF-8) in the program's text (GB18030).
CString PathFromNative(std::string_view nativePath);
// The last component (after the last '/' or '\\'), and everything before it without the separator ("/" for a
// file in the root, "" when there is no separator).
CString PathFileName(const char* path);
CString PathFolder(const char* path);
// True when something exists at the path (file or folder) / when it is a folder.
bool FileExists(const char* path);
bool DirectoryExists(const char* path);

} // namespace platform

struct CFileStatus {
    CTime m_ctime;
    CTime m_mtime;
    CTime m_atime;
    ULONGLONG m_size;
    BYTE m_attribute;
    BYTE m_padding;
    char m_szFullName[MAX_PATH];
};

class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags : UINT {
        modeRead = 0x00000,
        modeWrite = 0x00001,
        modeReadWrite = 0x00002,
        shareCompat = 0x00000,
        shareExclusive = 0x00010,
        shareDenyWrite = 0x00020,
        shareDenyRead = 0x00030,
        shareDenyNone = 0x00040,
        modeNoInherit = 0x00080,
        modeCreate = 0x01000,
        modeNoTruncate = 0x02000,
        typeText = 0x04000,
        typeBinary = 0x08000,
        osNoBuffer = 0x10000,
        osWriteThrough = 0x20000,
        osRandomAccess = 0x40000,
        osSequentialScan = 0x80000,
    };
    enum Attribute : BYTE {
        normal = 0x00,
        readOnly = 0x01,
        hidden = 0x02,
        system = 0x04,
        volume = 0x08,
        directory = 0x10,
        archive = 0x20,
    };
    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

    static const HANDLE hFileNull;

    CFile();
    // Opens at once; throws CFileException* on failure.
    CFile(LPCTSTR lpszFileName, UINT nOpenFlags);
    ~CFile() override;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // FALSE on failure, with the cause in *pError when given.
    virtual BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);
    // Reads up to nCount bytes; fewer only at the end of the file. Errors throw.
    virtual UINT Read(void* lpBuf, UINT nCount);
    // Writes all nCount bytes or throws (diskFull, accessDenied...).
    virtual void Write(const void* lpBuf, UINT nCount);
    virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetLength() const;
    virtual void SetLength(ULONGLONG dwNewLen);
    virtual ULONGLONG GetPosition() const;
    virtual void Flush();
    // Closes; throws when the close reports an error. Close of a closed file does nothing.
    virtual void Close();
    // Closes and ignores errors.
    virtual void Abort();

    // The name with its extension, the name without it, and the whole path (as given, '/' separators).
    virtual CString GetFileName() const;
    virtual CString GetFileTitle() const;
    virtual CString GetFilePath() const;
    virtual void SetFilePath(LPCTSTR lpszNewName);

    BOOL GetStatus(CFileStatus& rStatus) const;
    // FALSE when nothing exists at the path.
    static BOOL GetStatus(LPCTSTR lpszFileName, CFileStatus& rStatus);
    // Throw CFileException* on failure.
    static void Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName);
    static void Remove(LPCTSTR lpszFileName);

    // Ours: whether a file is open.
    virtual bool IsOpen() const { return m_hFile != hFileNull; }
    // Ours: opens a data file for reading through platform::OpenRegularFile, so only a regular file of at
    // most nMaxBytes is opened and nothing waits on a FIFO or reads a device. FALSE with the cause in
    // *pError: as Open for a missing or unreadable file, genericException for one that is no regular file or
    // is larger (m_lOsError EINVAL or EFBIG).
    BOOL OpenDataFile(LPCTSTR lpszFileName, ULONGLONG nMaxBytes, CFileException* pError = nullptr);

    HANDLE m_hFile;

protected:
    int Descriptor() const { return (int)(INT_PTR)m_hFile; }
    void SetDescriptor(int fd) { m_hFile = fd < 0 ? hFileNull : (HANDLE)(INT_PTR)fd; }
    // Opens the descriptor for a native path; returns -1 with errno set on failure.
    static int OpenDescriptor(const std::string& nativePath, UINT nOpenFlags);
    static void FillError(CFileException* pError, int err, LPCTSTR lpszFileName);

    BOOL m_bCloseOnDelete;
    CString m_strFileName; // the path as given, normalised ('/' separators)
};

// Text lines over a stdio stream. In text mode (the default; typeBinary turns it off) "\n" is written as CR
// LF and CR LF reads back as "\n", as the Windows C library does.
class CStdioFile : public CFile {
    DECLARE_DYNAMIC(CStdioFile)
public:
    CStdioFile();
    // Works on an open stream that the caller keeps (not closed by this object).
    explicit CStdioFile(FILE* pOpenStream);
    CStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags);
    ~CStdioFile() override;

    BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;
    // The next line without its line end ("\r\n" or "\n"); FALSE at the end of the file.
    virtual BOOL ReadString(CString& rString);
    // fgets: up to nMax - 1 bytes, the "\n" kept; NULL at the end of the file.
    virtual LPTSTR ReadString(LPTSTR lpsz, UINT nMax);
    virtual void WriteString(LPCTSTR lpsz);

    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    ULONGLONG GetLength() const override;
    void SetLength(ULONGLONG dwNewLen) override;
    ULONGLONG GetPosition() const override;
    void Flush() override;
    void Close() override;
    void Abort() override;
    bool IsOpen() const override { return m_pStream != nullptr; }

    FILE* m_pStream;

protected:
    bool m_bTextMode = true;
};

// A file in memory. Owned buffers grow by nGrowBytes (rounded up) and are freed with free(); an attached
// buffer with nGrowBytes 0 has fixed size, and reads cover the whole buffer. Writing beyond a fixed buffer
// throws CMemoryException*.
class CMemFile : public CFile {
    DECLARE_DYNAMIC(CMemFile)
public:
    explicit CMemFile(UINT nGrowBytes = 1024);
    CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    ~CMemFile() override;

    void Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    // Gives up the buffer: the caller frees an owned one with free(). The file is empty afterwards.
    BYTE* Detach();

    BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;
    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    ULONGLONG GetLength() const override;
    void SetLength(ULONGLONG dwNewLen) override;
    ULONGLONG GetPosition() const override;
    void Flush() override;
    void Close() override;
    void Abort() override;
    bool IsOpen() const override { return true; }

    // Ours: the content (GetLength bytes).
    const BYTE* GetBufferPtr() const { return m_lpBuffer; }

protected:
    void GrowFile(SIZE_T dwNewLen);
    void FreeBuffer();

    BYTE* m_lpBuffer = nullptr;
    SIZE_T m_nBufferSize = 0;
    SIZE_T m_nFileSize = 0;
    SIZE_T m_nPosition = 0;
    UINT m_nGrowBytes;
    BOOL m_bAutoDelete = TRUE; // the buffer is ours to free
};

// Safe save. Opened with modeCreate (and write access), it writes to a new temporary file in the target's
// folder; Close flushes it to disk and renames it over the target (keeping the target's permission bits and,
// where allowed, its owner), so the target is either the old file or the whole new one. A target with other
// names (hard links) keeps its identity: Close writes the complete temporary's bytes into it, after keeping
// its old bytes aside and reserving the room, and puts the old bytes back when the write fails. Abort, or
// destruction without Close, removes the temporary and leaves the target untouched. The target is never
// written before the whole new file is on disk: when no temporary can be made beside it (a folder the user
// may not write, a full disk) Open fails with the cause (accessDenied, diskFull...) and the folder's name in
// *pError. A target that is a folder, read-only,
// or no regular file (a FIFO, a device) is refused at Open. A symbolic link at the target stays: the file it
// names is replaced, in that file's folder. Without modeCreate (or with modeNoTruncate) it works on the file
// itself, as CFile. Opened for reading only, it opens only a regular file and never waits on a FIFO.
class CMirrorFile : public CFile {
    DECLARE_DYNAMIC(CMirrorFile)
public:
    CMirrorFile() = default;
    ~CMirrorFile() override;

    BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;
    void Close() override;
    void Abort() override;

    // Ours: the temporary's native path while one is open ("" otherwise).
    const std::string& GetMirrorPath() const { return m_strMirrorName; }

protected:
    // Ours: makes the temporary from a mkostemp template (ending in "XXXXXX", completed in place); returns
    // its descriptor, or -1 with errno. Tests replace it to fail as a full disk or a closed folder would.
    virtual int CreateMirror(std::string& pathTemplate);
    // Ours: writes new bytes into a target that has other names (pwrite's contract). Tests replace it to fail
    // part-way as a failing disk would.
    virtual ssize_t WriteIntoTarget(int fd, const void* pData, size_t nCount, off_t nOffset);

    std::string m_strMirrorName;
    std::string m_strTargetNative;

private:
    // A target with other names (hard links) keeps its identity: the complete temporary's bytes are written
    // into it, its old bytes kept in a second temporary until the new ones are in and put back when they
    // cannot be. 0, or the errno of the failure (the target then holds its old bytes).
    int ReplaceInPlace(const std::string& temp, const std::string& target);
};

// File search with the Windows wildcards '*' and '?' in the last component ("*.*" matches every name; letters
// match in either case). FindFile selects the matches; each FindNextFile steps to the next one and returns
// FALSE when it has stepped to the last.
class CFileFind : public CObject {
    DECLARE_DYNAMIC(CFileFind)
public:
    CFileFind() = default;
    ~CFileFind() override = default;

    BOOL FindFile(LPCTSTR pstrName = nullptr, DWORD dwUnused = 0);
    BOOL FindNextFile();
    void Close();

    CString GetFileName() const;
    CString GetFilePath() const;
    CString GetFileTitle() const;
    CString GetRoot() const;
    ULONGLONG GetLength() const;
    BOOL GetLastWriteTime(CTime& refTime) const;
    BOOL IsDirectory() const;
    BOOL IsDots() const;
    BOOL IsReadOnly() const;
    BOOL IsHidden() const;

private:
    struct Entry {
        CString name; // GB18030
        ULONGLONG size;
        time_t mtime;
        bool directory;
        bool readOnly;
    };
    const Entry* Current() const;

    CString m_strRoot; // folder of the matches, as given ('/' separators), without a trailing separator
    std::vector<Entry> m_entries;
    size_t m_nNext = 0;
    long m_nCurrent = -1;
};

// Win32 file calls.
#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_HIDDEN 0x00000002
#define FILE_ATTRIBUTE_SYSTEM 0x00000004
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020
#define FILE_ATTRIBUTE_NORMAL 0x00000080
#define INVALID_FILE_ATTRIBUTES ((DWORD)-1)

struct WIN32_FIND_DATA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    char cFileName[MAX_PATH];
    char cAlternateFileName[14];
};
typedef WIN32_FIND_DATA* LPWIN32_FIND_DATA;
typedef WIN32_FIND_DATA WIN32_FIND_DATAA;

// INVALID_HANDLE_VALUE when nothing matches.
HANDLE FindFirstFile(LPCTSTR lpFileName, LPWIN32_FIND_DATA lpFindFileData);
BOOL FindNextFile(HANDLE hFindFile, LPWIN32_FIND_DATA lpFindFileData);
BOOL FindClose(HANDLE hFindFile);
DWORD GetFileAttributes(LPCTSTR lpFileName);
BOOL DeleteFile(LPCTSTR lpFileName);
BOOL CopyFile(LPCTSTR lpExistingFileName, LPCTSTR lpNewFileName, BOOL bFailIfExists);
BOOL MoveFile(LPCTSTR lpExistingFileName, LPCTSTR lpNewFileName);
BOOL CreateDirectory(LPCTSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes);
BOOL RemoveDirectory(LPCTSTR lpPathName);
