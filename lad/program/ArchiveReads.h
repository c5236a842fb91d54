// Reading helpers of the program layer's file code: every count and raw block of a project file goes through
// them, so a count is checked against the bytes left before anything is read or allocated for it.
#pragma once

#include "platform/core/Archive.h"

namespace lad {

inline int ReadInt(CArchive& ar) {
    int n;
    ar >> n;
    return n;
}

// A count the file can hold: not negative, and count × the smallest record fits in the bytes left.
inline bool CountFits(CArchive& ar, int nCount, int nMinBytes) {
    return nCount >= 0 && (ULONGLONG)nCount * (ULONGLONG)nMinBytes <= ar.GetBytesLeft();
}

// Reads exactly n bytes, or throws the archive's end-of-file exception.
inline void ReadExactly(CArchive& ar, void* p, UINT n) {
    if (n > 0 && ar.Read(p, n) != n)
        AfxThrowArchiveException(CArchiveException::endOfFile);
}

} // namespace lad
