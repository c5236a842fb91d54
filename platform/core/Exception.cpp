// Exception classes: their descriptions and the errno-to-cause mapping of CFileException. ReportError goes
// through a hook that ui replaces with a message box.

#include "platform/core/Exception.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CException)
IMPLEMENT_DYNAMIC(CUserException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)

namespace {

// Guards the hook below, which SetReportErrorHook writes while ReportError may copy it from
// another thread.
std::mutex g_hookMutex;
// The hook is a function-local static, so it is built on first use, whatever order the program's
// globals are set up in.
platform::ReportErrorHook& Hook() {
    static platform::ReportErrorHook hook;
    return hook;
}

// Copies as much of text as fits in nMaxError bytes, terminator included, and cuts the rest: with
// nMaxError 5, "Out of memory." becomes "Out " plus '\0'. A null buffer or a size of 0 gives FALSE
// and writes nothing.
BOOL CopyMessage(const CString& text, LPTSTR lpszError, UINT nMaxError) {
    if (!lpszError || nMaxError == 0)
        return FALSE;
    // nMaxError is at least 1 here, so nMaxError - 1 cannot wrap and one byte always stays for the
    // terminator.
    size_t n = std::min<size_t>((size_t)text.GetLength(), nMaxError - 1);
    std::memcpy(lpszError, text.GetString(), n);
    lpszError[n] = '\0';
    return TRUE;
}

} // namespace

// Replaces any earlier hook. An empty std::function brings back ReportError's stderr fallback.
void platform::SetReportErrorHook(ReportErrorHook hook) {
    std::lock_guard<std::mutex> lock(g_hookMutex);
    Hook() = std::move(hook);
}

// An exception made with bAutoDelete FALSE, for instance one on the stack, is left alone, so
// calling Delete on it does nothing.
void CException::Delete() {
    if (m_bAutoDelete > 0)
        delete this;
}

// The base class has no text. It clears the buffer and the help context, so a caller that ignores
// the FALSE still reads an empty string.
BOOL CException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
    if (pnHelpContext)
        *pnHelpContext = 0;
    if (lpszError && nMaxError > 0)
        lpszError[0] = '\0';
    return FALSE;
}

// A description longer than 1023 bytes comes back cut, because CopyMessage truncates it to the
// buffer.
CString CException::GetErrorText() const {
    char buffer[1024];
    if (!GetErrorMessage(buffer, sizeof buffer))
        return CString();
    return CString(buffer);
}

// The hook is copied under the lock and called after the lock is released. A hook that shows a
// modal box, or sets a new hook, thus neither holds nor re-takes the mutex.
int CException::ReportError(UINT nType, UINT nMessageID) {
    CString text = GetErrorText();
    platform::ReportErrorHook hook;
    {
        std::lock_guard<std::mutex> lock(g_hookMutex);
        hook = Hook();
    }
    if (hook)
        return hook(text, nType, nMessageID);
    // Without a hook and without a description, only the string id is printed, e.g. "Error 42.".
    if (text.IsEmpty())
        text.Format("Error %u.", nMessageID);
    std::fprintf(stderr, "%s\n", (const char*)text);
    return 1; // IDOK
}

BOOL CMemoryException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
    if (pnHelpContext)
        *pnHelpContext = 0;
    return CopyMessage("Out of memory.", lpszError, nMaxError);
}

BOOL CNotSupportedException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
    if (pnHelpContext)
        *pnHelpContext = 0;
    return CopyMessage("Unsupported operation was attempted.", lpszError, nMaxError);
}

CFileException::CFileException(int cause, LONG lOsError, LPCTSTR lpszArchiveName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszArchiveName) {}

// Maps an errno value to a cause. Several values share one cause, so m_lOsError keeps the exact
// number. 0 gives none and any value not listed gives genericException: EEXIST gives accessDenied,
// EINTR gives genericException.
int CFileException::OsErrorToException(LONG lOsError) {
    switch (lOsError) {
        case 0:
            return none;
        case ENOENT:
            return fileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return badPath;
        case EMFILE:
        case ENFILE:
            return tooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case EEXIST:
            return accessDenied;
        case EBADF:
            return invalidFile;
        case EBUSY:
        case ETXTBSY:
            return sharingViolation;
        case ENOTEMPTY:
            return removeCurrentDir;
        case ENOSPC:
        case EFBIG:
        case EDQUOT:
            return diskFull;
        case ESPIPE:
        case EOVERFLOW:
            return badSeek;
        case EIO:
            return hardIO;
        case EDEADLK:
        case ENOLCK:
            return lockViolation;
        default:
            return genericException;
    }
}

// The exception is allocated with new and thrown as a pointer. The catcher owns it and frees it
// with Delete, which the CATCH macros do at the end of the handler.
void CFileException::ThrowOsError(LONG lOsError, LPCTSTR lpszFileName) {
    throw new CFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

// Picks a sentence for m_cause and appends the file name when one is set: fileNotFound with
// "a.txt" reads "The file could not be found: a.txt.". Causes not listed, such as
// genericException, get the generic sentence.
BOOL CFileException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
    if (pnHelpContext)
        *pnHelpContext = 0;
    const char* what = "An unexpected file error occurred";
    switch (m_cause) {
        case none:
            what = "No error occurred";
            break;
        case fileNotFound:
            what = "The file could not be found";
            break;
        case badPath:
            what = "The path is not valid";
            break;
        case tooManyOpenFiles:
            what = "Too many files are open";
            break;
        case accessDenied:
            what = "Access was denied";
            break;
        case invalidFile:
            what = "An invalid file handle was used";
            break;
        case removeCurrentDir:
            what = "The folder could not be removed";
            break;
        case directoryFull:
            what = "The folder is full";
            break;
        case badSeek:
            what = "The file position could not be set";
            break;
        case hardIO:
            what = "A hardware input/output error occurred";
            break;
        case sharingViolation:
            what = "The file is in use";
            break;
        case lockViolation:
            what = "The file is locked";
            break;
        case diskFull:
            // A file-size limit (the process's or the file system's) is no full disk: the user can make room
            // for neither by deleting files.
            what = m_lOsError == EFBIG ? "The file would be larger than this system lets the program write"
                                       : "The disk is full";
            break;
        case endOfFile:
            what = "The end of the file was reached";
            break;
        default:
            break;
    }
    CString text;
    if (m_strFileName.IsEmpty())
        text.Format("%s.", what);
    else
        text.Format("%s: %s.", what, m_strFileName);
    return CopyMessage(text, lpszError, nMaxError);
}

CArchiveException::CArchiveException(int cause, LPCTSTR lpszArchiveName)
    : m_cause(cause), m_strFileName(lpszArchiveName) {}

// Uses the same layout as the file message. badIndex, badClass and badSchema share one sentence,
// so a caller that must tell them apart reads m_cause.
BOOL CArchiveException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
    if (pnHelpContext)
        *pnHelpContext = 0;
    const char* what = "An unexpected error occurred while reading or writing the file";
    switch (m_cause) {
        case readOnly:
            what = "Tried to write to an archive opened for loading";
            break;
        case writeOnly:
            what = "Tried to read from an archive opened for storing";
            break;
        case endOfFile:
            what = "Unexpected end of file";
            break;
        case badIndex:
        case badClass:
        case badSchema:
            what = "The file has an unexpected format";
            break;
        case bufferFull:
            what = "The archive buffer is full";
            break;
        default:
            break;
    }
    CString text;
    if (m_strFileName.IsEmpty())
        text.Format("%s.", what);
    else
        text.Format("%s: %s.", what, m_strFileName);
    return CopyMessage(text, lpszError, nMaxError);
}

// Each helper throws a new heap object, which the catcher must Delete.
void AfxThrowMemoryException() {
    throw new CMemoryException();
}
void AfxThrowNotSupportedException() {
    throw new CNotSupportedException();
}
void AfxThrowUserException() {
    throw new CUserException();
}
void AfxThrowFileException(int cause, LONG lOsError, LPCTSTR lpszFileName) {
    throw new CFileException(cause, lOsError, lpszFileName);
}
void AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName) {
    throw new CArchiveException(cause, lpszArchiveName);
}
