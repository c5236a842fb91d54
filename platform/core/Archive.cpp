// CArchive: a buffer in front of a CFile, with the little-endian encodings written byte by byte (independent
// of the host's byte order) and every read bounded by what the file still holds.

#include "platform/core/Archive.h"

#include <algorithm>
#include <cstring>

namespace {

// Writes the lowest byte first through a 64-bit value, so a negative value yields its two's
// complement bytes: the short -2 as 2 bytes gives FE FF, and the WORD 0x1234 gives 34 12.
template <class T> void PutLE(BYTE* p, T value, int bytes) {
    unsigned long long v = (unsigned long long)value;
    for (int i = 0; i < bytes; ++i)
        p[i] = (BYTE)(v >> (8 * i));
}

// Assembles the bytes lowest first and casts to T, which keeps the low bits: FE FF read as short
// gives -2.
template <class T> T GetLE(const BYTE* p, int bytes) {
    unsigned long long v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= (unsigned long long)p[i] << (8 * i);
    return (T)v;
}

} // namespace

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void*) : m_pFile(pFile), m_nMode(nMode) {
    // Any size below 128, zero and negatives included, becomes 4096.
    if (nBufSize < 128)
        nBufSize = 4096;
    m_buffer.resize((size_t)nBufSize);
    if (pFile)
        m_strFileName = pFile->GetFilePath();
}

CArchive::~CArchive() {
    // Closing flushes pending writes; a failure there is swallowed, with the framework exception
    // deleted, because a destructor must not throw.
    if (m_pFile && !(m_nMode & bNoFlushOnDelete)) {
        try {
            Close();
        } catch (CException* e) {
            e->Delete();
        } catch (...) {
        }
    }
}

void CArchive::CheckLoading() const {
    // A closed or aborted archive has no file and throws genericException before the direction is
    // checked.
    if (!m_pFile)
        AfxThrowArchiveException(CArchiveException::genericException, m_strFileName);
    if (IsStoring())
        AfxThrowArchiveException(CArchiveException::writeOnly, m_strFileName);
}

void CArchive::CheckStoring() const {
    if (!m_pFile)
        AfxThrowArchiveException(CArchiveException::genericException, m_strFileName);
    if (IsLoading())
        AfxThrowArchiveException(CArchiveException::readOnly, m_strFileName);
}

// Makes nBytesNeeded unread bytes contiguous at m_nBufCur: unread bytes move to the front, then
// the file fills the rest. With 4096 bytes, m_nBufCur 4094 and 4 needed, 2 bytes move to offset 0
// and reading goes on at offset 2; an empty read before enough bytes throws endOfFile.
void CArchive::FillBuffer(UINT nBytesNeeded) {
    UINT avail = m_nBufMax - m_nBufCur;
    if (avail >= nBytesNeeded)
        return;
    if (m_nBufCur > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_nBufCur, avail);
        m_nBufCur = 0;
        m_nBufMax = avail;
    }
    if (nBytesNeeded > m_buffer.size())
        m_buffer.resize(nBytesNeeded);
    while (m_nBufMax < nBytesNeeded) {
        // Each read asks for all the free space, so the small reads that follow come from the
        // buffer.
        UINT n = m_pFile->Read(m_buffer.data() + m_nBufMax, (UINT)m_buffer.size() - m_nBufMax);
        if (n == 0)
            AfxThrowArchiveException(CArchiveException::endOfFile, m_strFileName);
        m_nBufMax += n;
    }
}

void CArchive::ReadExact(void* p, UINT n) {
    CheckLoading();
    // Requests that fit the buffer go through FillBuffer; larger ones use Read, whose short count
    // at the end of the file becomes endOfFile here.
    if (n <= m_buffer.size()) {
        FillBuffer(n);
        std::memcpy(p, m_buffer.data() + m_nBufCur, n);
        m_nBufCur += n;
        return;
    }
    if (Read(p, n) != n)
        AfxThrowArchiveException(CArchiveException::endOfFile, m_strFileName);
}

// Returns fewer than nMax bytes only when the file ends; unlike ReadExact it never throws for
// that.
UINT CArchive::Read(void* lpBuf, UINT nMax) {
    CheckLoading();
    BYTE* out = static_cast<BYTE*>(lpBuf);
    UINT done = 0;
    while (done < nMax) {
        UINT avail = m_nBufMax - m_nBufCur;
        if (avail > 0) {
            UINT n = std::min(avail, nMax - done);
            std::memcpy(out + done, m_buffer.data() + m_nBufCur, n);
            m_nBufCur += n;
            done += n;
            continue;
        }
        UINT rest = nMax - done;
        if (rest >= m_buffer.size()) {
            // Large blocks go straight from the file.
            UINT n = m_pFile->Read(out + done, rest);
            if (n == 0)
                break;
            done += n;
            continue;
        }
        // The buffer is empty here, so it restarts at offset 0 before refilling.
        m_nBufCur = m_nBufMax = 0;
        UINT n = m_pFile->Read(m_buffer.data(), (UINT)m_buffer.size());
        if (n == 0)
            break;
        m_nBufMax = n;
    }
    return done;
}

// Appends to the buffer; a block that does not fit first flushes what is pending, which keeps the
// bytes in order, then is written directly when it is at least the buffer's size, or else starts a
// fresh buffer.
void CArchive::WriteRaw(const void* p, UINT n) {
    CheckStoring();
    const BYTE* in = static_cast<const BYTE*>(p);
    if (m_nBufCur + n <= m_buffer.size()) {
        std::memcpy(m_buffer.data() + m_nBufCur, in, n);
        m_nBufCur += n;
        return;
    }
    Flush();
    if (n >= m_buffer.size()) {
        m_pFile->Write(in, n);
        return;
    }
    std::memcpy(m_buffer.data(), in, n);
    m_nBufCur = n;
}

void CArchive::Write(const void* lpBuf, UINT nMax) {
    // A zero-length write does nothing, not even the direction check.
    if (nMax > 0)
        WriteRaw(lpBuf, nMax);
}

void CArchive::Flush() {
    if (!m_pFile)
        return;
    // When loading, the file is moved back over bytes buffered but not consumed, so its position
    // matches what the caller has read.
    if (IsLoading()) {
        UINT unread = m_nBufMax - m_nBufCur;
        if (unread > 0)
            m_pFile->Seek(-(LONGLONG)unread, CFile::current);
        m_nBufCur = m_nBufMax = 0;
    } else {
        if (m_nBufCur > 0) {
            // m_nBufCur is cleared before the write, so a throwing Write leaves nothing for a
            // later Close to write again.
            UINT n = m_nBufCur;
            m_nBufCur = 0;
            m_pFile->Write(m_buffer.data(), n);
        }
    }
}

void CArchive::Close() {
    if (!m_pFile)
        return;
    Flush();
    // Afterwards every read or write throws genericException and the destructor does nothing.
    m_pFile = nullptr;
}

void CArchive::Abort() {
    // Buffered bytes are dropped unwritten and the file is released without a flush.
    m_nBufCur = m_nBufMax = 0;
    m_pFile = nullptr;
}

ULONGLONG CArchive::GetPosition() {
    if (!m_pFile)
        return 0;
    ULONGLONG pos = m_pFile->GetPosition();
    // Loading subtracts unread buffered bytes and storing adds pending ones: after 4096 bytes are
    // read into the buffer with 10 consumed, the file is at 4096 and the archive at 10.
    if (IsLoading())
        return pos - (m_nBufMax - m_nBufCur);
    return pos + m_nBufCur;
}

ULONGLONG CArchive::GetBytesLeft() {
    if (!m_pFile)
        return 0;
    ULONGLONG length = m_pFile->GetLength();
    ULONGLONG pos = GetPosition();
    // Zero, not a wrapped value, when the position is at or past the length.
    return length > pos ? length - pos : 0;
}

// ---------------------------------------------------------------------------------------------------------------
// Lines and counts

BOOL CArchive::ReadString(CString& rString) {
    // The newline ends the line and is consumed but not kept, and a trailing carriage return is
    // dropped; FALSE comes only when no byte could be read, so an empty line gives TRUE and an
    // empty string.
    rString.Empty();
    std::string line;
    bool any = false;
    BYTE ch;
    while (Read(&ch, 1) == 1) {
        any = true;
        if (ch == '\n')
            break;
        line += (char)ch;
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    rString = CString(std::move(line));
    return any;
}

LPTSTR CArchive::ReadString(LPTSTR lpsz, UINT nMax) {
    if (!lpsz || nMax == 0)
        return nullptr;
    UINT n = 0;
    BYTE ch;
    bool any = false;
    // nMax counts the terminator, so at most nMax - 1 characters are stored; the rest of a longer
    // line stays for the next call.
    while (n + 1 < nMax && Read(&ch, 1) == 1) {
        any = true;
        if (ch == '\n')
            break;
        lpsz[n++] = (char)ch;
    }
    if (n > 0 && lpsz[n - 1] == '\r')
        --n;
    lpsz[n] = '\0';
    return any ? lpsz : nullptr;
}

void CArchive::WriteString(LPCTSTR lpsz) {
    // No line break is added; a null pointer writes nothing.
    if (lpsz)
        Write(lpsz, (UINT)std::strlen(lpsz));
}

void CArchive::WriteCount(DWORD_PTR dwCount) {
    // Below 0xFFFF a WORD; otherwise the escape FFFF and then a DWORD, which escapes to 8 bytes in
    // turn: 70000 is written FF FF 70 11 01 00.
    if (dwCount < 0xFFFF) {
        *this << (WORD)dwCount;
    } else {
        *this << (WORD)0xFFFF;
        if (dwCount < 0xFFFFFFFF) {
            *this << (DWORD)dwCount;
        } else {
            *this << (DWORD)0xFFFFFFFF;
            *this << (ULONGLONG)dwCount;
        }
    }
}

DWORD_PTR CArchive::ReadCount() {
    WORD w;
    *this >> w;
    // Mirrors WriteCount: each all-ones value means a wider field follows.
    if (w != 0xFFFF)
        return w;
    DWORD dw;
    *this >> dw;
    if (dw != 0xFFFFFFFF)
        return dw;
    ULONGLONG q;
    *this >> q;
    return (DWORD_PTR)q;
}

// ---------------------------------------------------------------------------------------------------------------
// Numbers

#define QUARN_ARCHIVE_PUT(T, bytes)                                                                          \
    CArchive& CArchive::operator<<(T v) {                                                                    \
        BYTE b[bytes];                                                                                       \
        PutLE(b, v, bytes);                                                                                  \
        WriteRaw(b, bytes);                                                                                  \
        return *this;                                                                                        \
    }                                                                                                        \
    CArchive& CArchive::operator>>(T& v) {                                                                   \
        BYTE b[bytes];                                                                                       \
        ReadExact(b, bytes);                                                                                 \
        v = GetLE<T>(b, bytes);                                                                              \
        return *this;                                                                                        \
    }

// Each pair writes little-endian through PutLE and reads through ReadExact, so a value cut short
// by the end of the file throws endOfFile.
QUARN_ARCHIVE_PUT(BYTE, 1)
QUARN_ARCHIVE_PUT(char, 1)
QUARN_ARCHIVE_PUT(signed char, 1)
QUARN_ARCHIVE_PUT(WORD, 2)
QUARN_ARCHIVE_PUT(short, 2)
QUARN_ARCHIVE_PUT(int, 4)
QUARN_ARCHIVE_PUT(UINT, 4)
QUARN_ARCHIVE_PUT(LONGLONG, 8)
QUARN_ARCHIVE_PUT(ULONGLONG, 8)

#undef QUARN_ARCHIVE_PUT

CArchive& CArchive::operator<<(float f) {
    uint32_t bits;
    // The float's bit pattern goes out as a 4-byte integer, so the byte order stays little-endian
    // whatever the host.
    std::memcpy(&bits, &f, 4);
    return *this << (UINT)bits;
}

CArchive& CArchive::operator>>(float& f) {
    UINT bits;
    *this >> bits;
    std::memcpy(&f, &bits, 4);
    return *this;
}

CArchive& CArchive::operator<<(double d) {
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    return *this << (ULONGLONG)bits;
}

CArchive& CArchive::operator>>(double& d) {
    ULONGLONG bits;
    *this >> bits;
    std::memcpy(&d, &bits, 8);
    return *this;
}

// ---------------------------------------------------------------------------------------------------------------
// Strings

void CArchive::WriteStringLength(ULONGLONG nLength) {
    // One byte below 0xFF; otherwise FF and then a WORD below 0xFFFE, since 0xFFFE in that place
    // marks a UTF-16 string for ReadStringLength: length 300 is written FF 2C 01.
    if (nLength < 0xFF) {
        *this << (BYTE)nLength;
        return;
    }
    *this << (BYTE)0xFF;
    if (nLength < 0xFFFE) {
        *this << (WORD)nLength;
        return;
    }
    *this << (WORD)0xFFFF;
    if (nLength < 0xFFFFFFFF) {
        *this << (DWORD)nLength;
        return;
    }
    *this << (DWORD)0xFFFFFFFF;
    *this << (ULONGLONG)nLength;
}

ULONGLONG CArchive::ReadStringLength(bool* pbWide) {
    bool wide = false;
    BYTE b;
    *this >> b;
    if (b < 0xFF) {
        if (pbWide)
            *pbWide = false;
        return b;
    }
    WORD w;
    *this >> w;
    // After the FFFE marker a fresh one-byte length follows; its FF escape reads a WORD and joins
    // the common chain below.
    if (w == 0xFFFE) {
        // A UTF-16 string follows, with a prefix of its own.
        wide = true;
        *this >> b;
        if (b < 0xFF) {
            if (pbWide)
                *pbWide = true;
            return b;
        }
        *this >> w;
    }
    if (pbWide)
        *pbWide = wide;
    if (w < 0xFFFF)
        return w;
    DWORD dw;
    *this >> dw;
    if (dw < 0xFFFFFFFF)
        return dw;
    ULONGLONG q;
    *this >> q;
    return q;
}

CArchive& operator<<(CArchive& ar, const CString& s) {
    ar.WriteStringLength((ULONGLONG)s.GetLength());
    // The bytes follow the prefix with no terminator.
    ar.Write(s.GetString(), (UINT)s.GetLength());
    return ar;
}

CArchive& operator<<(CArchive& ar, const char* psz) {
    return ar << CString(psz);
}

CArchive& operator>>(CArchive& ar, CString& s) {
    bool wide = false;
    ULONGLONG n = ar.ReadStringLength(&wide);
    ULONGLONG left = ar.GetBytesLeft();
    // A length beyond the rest of the file is damage: refuse it before allocating anything.
    if (n > left || (wide && n > left / 2) || n > 0x7FFFFFFF)
        AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
    if (!wide) {
        std::string text((size_t)n, '\0');
        if (n > 0 && ar.Read(text.data(), (UINT)n) != (UINT)n)
            AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
        s = CString(std::move(text));
        return ar;
    }
    // n UTF-16 units take 2n bytes, each unit assembled low byte first before conversion.
    std::vector<BYTE> bytes((size_t)n * 2);
    if (n > 0 && ar.Read(bytes.data(), (UINT)bytes.size()) != (UINT)bytes.size())
        AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
    std::vector<char16_t> units((size_t)n);
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = (char16_t)(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    s = platform::FromUtf16(units.data(), units.size());
    return ar;
}

CArchive& operator<<(CArchive& ar, const POINT& pt) {
    // Points, sizes and rectangles go out as 4-byte ints in field order, rectangles as left, top,
    // right, bottom; the readers below take them back in the same order.
    return ar << (int)pt.x << (int)pt.y;
}

CArchive& operator<<(CArchive& ar, const SIZE& sz) {
    return ar << (int)sz.cx << (int)sz.cy;
}

CArchive& operator<<(CArchive& ar, const RECT& rc) {
    return ar << (int)rc.left << (int)rc.top << (int)rc.right << (int)rc.bottom;
}

CArchive& operator>>(CArchive& ar, POINT& pt) {
    int x, y;
    ar >> x >> y;
    pt.x = x;
    pt.y = y;
    return ar;
}

CArchive& operator>>(CArchive& ar, SIZE& sz) {
    int cx, cy;
    ar >> cx >> cy;
    sz.cx = cx;
    sz.cy = cy;
    return ar;
}

CArchive& operator>>(CArchive& ar, RECT& rc) {
    int l, t, r, b;
    ar >> l >> t >> r >> b;
    rc = RECT{l, t, r, b};
    return ar;
}
