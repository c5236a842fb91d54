// The bitmap holder of block printing. A bitmap handed in from memory is never copied nor freed here; the
// first draw lays it out in a mapped block of its own (a bitmap file image) and from then on the object owns
// what it draws. Sizes are computed in 64 bits and checked, so a damaged header cannot point the bits outside
// the memory or file it came from.
#include "fbd/blocks/Dib.h"

#include "fbd/blocks/BlockView.h"

#include "platform/core/Exception.h"
#include "platform/core/File.h"
#include "platform/core/Archive.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/GdiObject.h"
#include "platform/os/MemoryMap.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace fbd {

IMPLEMENT_SERIAL(CDib, CObject, 0)

namespace {

constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::size_t kFileHeaderSize = 14;
// Where the bitmap file image starts in a mapped block.
constexpr std::size_t kFileImageOffset = 2;
// Neither a symbol nor any picture of the program comes near this; it keeps a damaged header from asking for
// gigabytes.
constexpr std::int64_t kMaxImageBytes = 64ll * 1024 * 1024;

void PutWord(BYTE* p, WORD v) {
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
}

void PutDword(BYTE* p, DWORD v) {
    PutWord(p, static_cast<WORD>(v));
    PutWord(p + 2, static_cast<WORD>(v >> 16));
}

DWORD GetDword(const BYTE* p) {
    return static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 | static_cast<DWORD>(p[2]) << 16 |
           static_cast<DWORD>(p[3]) << 24;
}

// The info header copied out of the bitmap: it may stand at any address (a resource, or a bitmap file image
// whose header follows the 14-byte file header).
BITMAPINFOHEADER ReadHeader(const BITMAPINFOHEADER* p) {
    BITMAPINFOHEADER header;
    std::memcpy(&header, p, sizeof header);
    return header;
}

} // namespace

CDib::CDib() = default;

CDib::~CDib() {
    Clear();
}

void CDib::Report(UINT nID) {
    ShowBlockMessage(nID, m_pMessageSink);
}

void CDib::ComputeSizes() {
    if (m_pInfoHeader == nullptr)
        AfxThrowNotSupportedException();
    const BITMAPINFOHEADER header = ReadHeader(m_pInfoHeader);
    if (header.biSize != kInfoHeaderSize)
        AfxThrowNotSupportedException();
    std::int64_t size = header.biSizeImage;
    if (size == 0) {
        std::int64_t width = header.biWidth;
        std::int64_t height = std::llabs(static_cast<long long>(header.biHeight));
        std::int64_t rowWords = (width * header.biBitCount + 31) / 32;
        size = height * 4 * rowWords;
    }
    if (size < 0 || size > kMaxImageBytes)
        AfxThrowNotSupportedException();
    m_nImageSize = static_cast<int>(size);
    m_pColourTable = reinterpret_cast<BYTE*>(m_pInfoHeader) + kInfoHeaderSize;
}

void CDib::ColourCountFromBits(int nBitCount) {
    const DWORD used = m_pInfoHeader != nullptr ? ReadHeader(m_pInfoHeader).biClrUsed : 0;
    if (used != 0) {
        m_nColours = static_cast<int>(std::min<DWORD>(used, 1u << 16));
        return;
    }
    switch (nBitCount) {
        case 1:
            m_nColours = 2;
            break;
        case 4:
            m_nColours = 16;
            break;
        case 8:
            m_nColours = 256;
            break;
        case 16:
        case 24:
        case 32:
            m_nColours = 0;
            break;
        default:
            break;
    }
}

BOOL CDib::BuildPalette() {
    if (m_nColours == 0 || m_pColourTable == nullptr)
        return FALSE;
    if (m_hPalette != nullptr) {
        ::DeleteObject(m_hPalette);
        m_hPalette = nullptr;
    }
    std::vector<BYTE> buffer(sizeof(LOGPALETTE) +
                             sizeof(PALETTEENTRY) * static_cast<std::size_t>(m_nColours));
    auto* pal = reinterpret_cast<LOGPALETTE*>(buffer.data());
    pal->palVersion = 0x300;
    pal->palNumEntries = static_cast<WORD>(m_nColours);
    for (int i = 0; i < m_nColours; ++i) {
        const BYTE* quad = m_pColourTable + 4 * i; // blue, green, red, reserved
        pal->palPalEntry[i].peRed = quad[2];
        pal->palPalEntry[i].peGreen = quad[1];
        pal->palPalEntry[i].peBlue = quad[0];
        pal->palPalEntry[i].peFlags = 0;
    }
    m_hPalette = ::CreatePalette(pal);
    return TRUE;
}

BOOL CDib::LoadFromMemory(const void* pPackedDib) {
    return LoadFromMemory(pPackedDib, std::numeric_limits<std::size_t>::max());
}

BOOL CDib::LoadFromMemory(const void* pPackedDib, std::size_t nSize) {
    Clear();
    if (pPackedDib == nullptr || nSize < kInfoHeaderSize ||
        GetDword(static_cast<const BYTE*>(pPackedDib)) != 40) {
        Report(IDS_DIB_ALLOT_ERROR);
        return FALSE;
    }
    // The handed memory is only read; the object writes solely into blocks it made itself.
    m_pInfoHeader = static_cast<BITMAPINFOHEADER*>(const_cast<void*>(pPackedDib));
    try {
        ComputeSizes();
    } catch (CException* e) {
        e->Delete();
        Clear();
        Report(IDS_DIB_ALLOT_ERROR);
        return FALSE;
    }
    ColourCountFromBits(ReadHeader(m_pInfoHeader).biBitCount);
    std::uint64_t needed = kInfoHeaderSize + 4ull * static_cast<std::uint64_t>(m_nColours) +
                           static_cast<std::uint64_t>(m_nImageSize);
    if (needed > nSize) {
        Clear();
        Report(IDS_DIB_ALLOT_ERROR);
        return FALSE;
    }
    m_pBits = m_pColourTable + 4 * m_nColours;
    BuildPalette();
    return TRUE;
}

int CDib::SelectPaletteInto(CDC* pDC) {
    if (m_hPalette == nullptr || pDC == nullptr)
        return 0;
    ::SelectPalette(pDC->GetSafeHdc(), m_hPalette, FALSE);
    return static_cast<int>(::RealizePalette(pDC->GetSafeHdc()));
}

BOOL CDib::Draw(CDC* pDC) {
    if (m_pInfoHeader == nullptr || pDC == nullptr)
        return FALSE;
    if (m_hPalette != nullptr)
        ::SelectPalette(pDC->GetSafeHdc(), m_hPalette, TRUE);
    pDC->SetStretchBltMode(COLORONCOLOR);
    if (!CopyToMappedBlock())
        return FALSE; // no memory for the block: the bitmap stays as it was, nothing is drawn
    ::StretchDIBits(pDC->GetSafeHdc(), m_rcDest.x, m_rcDest.y, m_rcDest.cx, m_rcDest.cy, m_rcSrc.x, m_rcSrc.y,
                    m_rcSrc.cx, m_rcSrc.cy, m_pBits, reinterpret_cast<const BITMAPINFO*>(m_pInfoHeader),
                    DIB_RGB_COLORS, SRCAND);
    return TRUE;
}

void CDib::ReleaseMappedBlock() {
    if (m_pMapView != nullptr) {
        ::UnmapViewOfFile(m_pMapView);
        m_pMapView = nullptr;
    }
    if (m_hMapping != nullptr) {
        ::CloseHandle(m_hMapping);
        m_hMapping = nullptr;
    }
}

void CDib::Clear() {
    ReleaseMappedBlock();
    if (m_hPalette != nullptr)
        ::DeleteObject(m_hPalette);
    m_pBits = nullptr;
    m_pInfoHeader = nullptr;
    m_pColourTable = nullptr;
    m_nImageSize = 0;
    m_nColours = 0;
    m_hPalette = nullptr;
    m_rcDest = Area{};
    m_rcSrc = Area{};
    m_own.clear();
    m_ownBits.clear();
}

BOOL CDib::CopyToMappedBlock() {
    if (m_pInfoHeader == nullptr || m_pBits == nullptr)
        return FALSE;
    const std::size_t tableBytes = kInfoHeaderSize + 4 * static_cast<std::size_t>(m_nColours);
    const std::size_t total = kFileHeaderSize + tableBytes + static_cast<std::size_t>(m_nImageSize);
    // The file image starts two bytes into the block, so that the info header after the 14-byte file header
    // stands on a 4-byte boundary for the drawing call.
    HANDLE hMapping = ::CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                          static_cast<DWORD>(kFileImageOffset + total), nullptr);
    if (hMapping == nullptr)
        return FALSE;
    auto* view = static_cast<BYTE*>(::MapViewOfFile(hMapping, FILE_MAP_WRITE, 0, 0, 0));
    if (view == nullptr) {
        ::CloseHandle(hMapping);
        return FALSE;
    }
    BYTE* file = view + kFileImageOffset;
    file[0] = 'B';
    file[1] = 'M';
    PutDword(file + 2, static_cast<DWORD>(total));
    PutWord(file + 6, 0);
    PutWord(file + 8, 0);
    PutDword(file + 10, static_cast<DWORD>(kFileHeaderSize + tableBytes));
    std::memcpy(file + kFileHeaderSize, m_pInfoHeader, tableBytes);
    std::memcpy(file + kFileHeaderSize + tableBytes, m_pBits, static_cast<std::size_t>(m_nImageSize));

    // Only now let the old bitmap go: it may live in the previous mapped block.
    const Area dest = m_rcDest, src = m_rcSrc;
    Clear();
    m_rcDest = dest;
    m_rcSrc = src;
    m_hMapping = hMapping;
    m_pMapView = view;
    m_pInfoHeader = reinterpret_cast<BITMAPINFOHEADER*>(file + kFileHeaderSize);
    try {
        ComputeSizes();
    } catch (CException* e) {
        e->Delete();
        Clear();
        return FALSE;
    }
    ColourCountFromBits(ReadHeader(m_pInfoHeader).biBitCount);
    m_pBits = file + kFileHeaderSize + tableBytes;
    BuildPalette();
    return TRUE;
}

BOOL CDib::ReadBitmapFile(CFile* pFile) {
    Clear();
    try {
        BYTE fileHeader[kFileHeaderSize];
        if (pFile == nullptr || pFile->Read(fileHeader, kFileHeaderSize) < kFileHeaderSize ||
            fileHeader[0] != 'B' || fileHeader[1] != 'M')
            AfxThrowArchiveException(CArchiveException::badIndex);
        const DWORD offBits = GetDword(fileHeader + 10);
        // The header block holds the info header and the colour table that precede the bits.
        if (offBits < kFileHeaderSize + kInfoHeaderSize ||
            offBits > kFileHeaderSize + kInfoHeaderSize + 4 * 65536)
            AfxThrowArchiveException(CArchiveException::badIndex);
        m_own.resize(offBits - kFileHeaderSize);
        if (pFile->Read(m_own.data(), static_cast<UINT>(m_own.size())) < m_own.size())
            AfxThrowArchiveException(CArchiveException::endOfFile);
        m_pInfoHeader = reinterpret_cast<BITMAPINFOHEADER*>(m_own.data());
        ComputeSizes();
        ColourCountFromBits(ReadHeader(m_pInfoHeader).biBitCount);
        if (kInfoHeaderSize + 4 * static_cast<std::size_t>(m_nColours) > m_own.size())
            AfxThrowArchiveException(CArchiveException::badIndex);
        BuildPalette();
        m_ownBits.resize(static_cast<std::size_t>(m_nImageSize));
        if (pFile->Read(m_ownBits.data(), static_cast<UINT>(m_ownBits.size())) < m_ownBits.size())
            AfxThrowArchiveException(CArchiveException::endOfFile);
        m_pBits = m_ownBits.data();
        return TRUE;
    } catch (CException* e) {
        e->Delete();
        Clear();
        Report(IDS_DIB_READ_ERROR);
        return FALSE;
    }
}

BOOL CDib::WriteBitmapFile(CFile* pFile) {
    if (m_pInfoHeader == nullptr || pFile == nullptr)
        return FALSE;
    const std::size_t tableBytes = kInfoHeaderSize + 4 * static_cast<std::size_t>(m_nColours);
    BYTE fileHeader[kFileHeaderSize] = {'B', 'M'};
    PutDword(fileHeader + 2, 0);
    PutDword(fileHeader + 10, static_cast<DWORD>(kFileHeaderSize + tableBytes));
    try {
        pFile->Write(fileHeader, kFileHeaderSize);
        pFile->Write(m_pInfoHeader, static_cast<UINT>(tableBytes));
        pFile->Write(m_pBits, static_cast<UINT>(m_nImageSize));
    } catch (CFileException* e) {
        e->Delete();
        Report(IDS_DIB_WRITE_ERROR);
        return FALSE;
    }
    return TRUE;
}

void CDib::Serialize(CArchive& ar) {
    ar.Flush();
    if (ar.IsLoading())
        ReadBitmapFile(ar.GetFile());
    else
        WriteBitmapFile(ar.GetFile());
}

} // namespace fbd
