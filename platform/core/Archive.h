// CArchive: MFC's buffered binary stream over a CFile, byte-exact: little-endian integers and IEEE floats
// with no padding, and strings with MFC's length prefix (1 byte below 0xFF, else 0xFF + WORD below 0xFFFE,
// else 0xFF 0xFFFF + DWORD; a 0xFF 0xFFFE marker on reading announces a UTF-16 string). Reading past the end,
// or a length that exceeds what is left of the file, throws CArchiveException* (endOfFile) before any
// allocation.
#pragma once

#include "platform/core/Exception.h"
#include "platform/core/File.h"
#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

#include <vector>

class CDocument;

class CArchive {
public:
    enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2, bNoByteSwap = 4 };

    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
    // Flushes a storing archive that was not closed (errors ignored) unless bNoFlushOnDelete.
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    BOOL IsByteSwapping() const { return FALSE; }
    BOOL IsBufferEmpty() const { return m_nBufCur == m_nBufMax; }
    CFile* GetFile() const { return m_pFile; }
    UINT GetObjectSchema() {
        UINT n = m_nObjectSchema;
        m_nObjectSchema = (UINT)-1;
        return n;
    }
    void SetObjectSchema(UINT nSchema) { m_nObjectSchema = nSchema; }

    // Raw blocks: Read returns the number of bytes read (fewer only at the end of the file), Write all or
    // throws.
    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);
    // Storing: writes the buffer to the file. Loading: gives the unread buffered bytes back to the file
    // (seeks it back), so GetFile()->GetPosition() is the archive's position afterwards.
    void Flush();
    // Flush, then detach from the file (the file stays open).
    void Close();
    // Detach without writing what is buffered.
    void Abort();

    // Ours: file length minus the archive's logical position (loading), i.e. the bytes a reader can still
    // get.
    ULONGLONG GetBytesLeft();
    // Ours: the archive's logical position in the file (file position corrected by the buffered bytes).
    ULONGLONG GetPosition();

    // Text lines as CStdioFile writes them is not what MFC archives do: these read and write raw bytes up to
    // "\n".
    BOOL ReadString(CString& rString);
    LPTSTR ReadString(LPTSTR lpsz, UINT nMax);
    void WriteString(LPCTSTR lpsz);

    // MFC's element counts: WORD, or 0xFFFF + DWORD.
    void WriteCount(DWORD_PTR dwCount);
    DWORD_PTR ReadCount();

    CArchive& operator<<(BYTE by);
    CArchive& operator<<(char ch);
    CArchive& operator<<(signed char ch);
    CArchive& operator<<(WORD w);
    CArchive& operator<<(short w);
    CArchive& operator<<(int i);  // also LONG, BOOL (4 bytes)
    CArchive& operator<<(UINT u); // also DWORD (4 bytes)
    CArchive& operator<<(LONGLONG dwdw);
    CArchive& operator<<(ULONGLONG dwdw);
    CArchive& operator<<(float f);
    CArchive& operator<<(double d);
    // No width is implied by these: say which one is meant.
    CArchive& operator<<(bool) = delete;
    CArchive& operator<<(long) = delete;
    CArchive& operator<<(unsigned long) = delete;

    CArchive& operator>>(BYTE& by);
    CArchive& operator>>(char& ch);
    CArchive& operator>>(signed char& ch);
    CArchive& operator>>(WORD& w);
    CArchive& operator>>(short& w);
    CArchive& operator>>(int& i);
    CArchive& operator>>(UINT& u);
    CArchive& operator>>(LONGLONG& dwdw);
    CArchive& operator>>(ULONGLONG& dwdw);
    CArchive& operator>>(float& f);
    CArchive& operator>>(double& d);
    CArchive& operator>>(bool&) = delete;
    CArchive& operator>>(long&) = delete;
    CArchive& operator>>(unsigned long&) = delete;

    // The document being loaded or saved (set by CDocument's serialisation).
    CDocument* m_pDocument = nullptr;
    CString m_strFileName;

    // String prefixes (public for tests and for readers of the format).
    void WriteStringLength(ULONGLONG nLength);
    // Returns the length in characters; *pbWide tells whether they are 16-bit units.
    ULONGLONG ReadStringLength(bool* pbWide);

private:
    // Makes at least nBytesNeeded unread bytes available in the buffer, or throws endOfFile.
    void FillBuffer(UINT nBytesNeeded);
    void ReadExact(void* p, UINT n);
    void WriteRaw(const void* p, UINT n);
    void CheckLoading() const;
    void CheckStoring() const;

    CFile* m_pFile;
    UINT m_nMode;
    UINT m_nObjectSchema = (UINT)-1;
    std::vector<BYTE> m_buffer;
    UINT m_nBufCur = 0; // next byte to read or write
    UINT m_nBufMax = 0; // loading: end of the valid bytes
    bool m_bClosed = false;
};

CArchive& operator<<(CArchive& ar, const CString& s);
CArchive& operator<<(CArchive& ar, const char* psz);
CArchive& operator>>(CArchive& ar, CString& s);
// POINT and SIZE as two LONGs, RECT as four (left, top, right, bottom); CPoint, CSize, CRect likewise.
CArchive& operator<<(CArchive& ar, const POINT& pt);
CArchive& operator<<(CArchive& ar, const SIZE& sz);
CArchive& operator<<(CArchive& ar, const RECT& rc);
CArchive& operator>>(CArchive& ar, POINT& pt);
CArchive& operator>>(CArchive& ar, SIZE& sz);
CArchive& operator>>(CArchive& ar, RECT& rc);
