// The MFC exception classes. They are thrown as heap pointers (`throw new CFileException(...)`, or the
// AfxThrow... helpers) and the catcher calls Delete(). Only the file, archive, memory and user exceptions
// exist: the layer reports every other failure through return values.
#pragma once

#include "platform/core/Object.h"
#include "platform/core/String.h"

#include <functional>

class CException : public CObject {
    DECLARE_DYNAMIC(CException)
public:
    explicit CException(BOOL bAutoDelete = TRUE) : m_bAutoDelete(bAutoDelete) {}
    ~CException() override = default;

    // Frees a heap exception (one made with new and m_bAutoDelete TRUE); a no-op for others.
    void Delete();
    // Copies the description into lpszError (at most nMaxError bytes with the terminator); FALSE when none.
    virtual BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const;
    // Shows the description in a message box (through the hook that ui installs; stderr until then). When the
    // exception has no description, string nMessageID is shown. Returns the box's answer.
    virtual int ReportError(UINT nType = 0, UINT nMessageID = 0);
    // The description as a string (ours): GetErrorMessage's text or "".
    CString GetErrorText() const;

    BOOL m_bAutoDelete;
};

namespace platform {
// Shows an error text as a message box: ui installs it. Arguments: the text (may be empty), the box type, the
// id of the string to show when the text is empty. Returns the answer (IDOK = 1 when unhandled).
using ReportErrorHook = std::function<int(const CString& text, UINT nType, UINT nMessageID)>;
void SetReportErrorHook(ReportErrorHook hook);
} // namespace platform

class CMemoryException : public CException {
    DECLARE_DYNAMIC(CMemoryException)
public:
    CMemoryException() = default;
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;
};

class CNotSupportedException : public CException {
    DECLARE_DYNAMIC(CNotSupportedException)
public:
    CNotSupportedException() = default;
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;
};

// Thrown after the user has been told already (e.g. a failed dialog data check); carries no text.
class CUserException : public CException {
    DECLARE_DYNAMIC(CUserException)
public:
    CUserException() = default;
};

class CFileException : public CException {
    DECLARE_DYNAMIC(CFileException)
public:
    enum {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
    };

    // lOsError is the operating system's error number (errno here); -1 when none.
    explicit CFileException(int cause = none, LONG lOsError = -1, LPCTSTR lpszArchiveName = nullptr);

    // Throws a CFileException* whose cause matches the OS error number.
    [[noreturn]] static void ThrowOsError(LONG lOsError, LPCTSTR lpszFileName = nullptr);
    static int OsErrorToException(LONG lOsError);
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

class CArchiveException : public CException {
    DECLARE_DYNAMIC(CArchiveException)
public:
    enum {
        none,
        genericException,
        readOnly,
        endOfFile,
        writeOnly,
        badIndex,
        badClass,
        badSchema,
        bufferFull,
    };

    explicit CArchiveException(int cause = none, LPCTSTR lpszArchiveName = nullptr);
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;

    int m_cause;
    CString m_strFileName;
};

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowNotSupportedException();
[[noreturn]] void AfxThrowUserException();
[[noreturn]] void AfxThrowFileException(int cause, LONG lOsError = -1, LPCTSTR lpszFileName = nullptr);
[[noreturn]] void AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName = nullptr);

// The old MFC exception macros. A caught exception is deleted at the end of its handler unless THROW_LAST
// passes it on.
namespace platform {
class ExceptionAutoDelete {
public:
    explicit ExceptionAutoDelete(CException* e) : m_e(e) {}
    ~ExceptionAutoDelete() {
        if (m_e)
            m_e->Delete();
    }
    void Release() { m_e = nullptr; }
    ExceptionAutoDelete(const ExceptionAutoDelete&) = delete;
    ExceptionAutoDelete& operator=(const ExceptionAutoDelete&) = delete;

private:
    CException* m_e;
};
} // namespace platform

#define TRY try {
#define CATCH(class_name, e)                                                                                 \
    }                                                                                                        \
    catch (class_name * e) {                                                                                 \
        ::platform::ExceptionAutoDelete quarn_auto_delete_(e);
#define AND_CATCH(class_name, e) CATCH(class_name, e)
#define END_CATCH }
#define CATCH_ALL(e) CATCH(CException, e)
#define AND_CATCH_ALL(e) CATCH(CException, e)
#define END_CATCH_ALL }
#define THROW(e) throw e
#define THROW_LAST()                                                                                         \
    do {                                                                                                     \
        quarn_auto_delete_.Release();                                                                        \
        throw;                                                                                               \
    } while (0)
